#pragma once
// The wheel loader (function type 100, "TEC FGrR RL"): it keeps the bucket's
// state for the bucket and pick-up actions and the route search, a thud
// effect, takes commands again whenever its action list runs empty, and
// deletes the persons it scooped up when it is destroyed. It has no network
// state. Main thread only.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>

class EGenericObject;
class ParticleEffect;

class EVFWheelLoader : public EVehicleFunction
{
public:
    static constexpr int32_t kFunctionType = 100;
    // The thud effect Init makes.
    static constexpr const char* kThudEffect = "thud03";
    // The point HasRoomAhead tests lies this much beyond both radii.
    static constexpr float kRoomAheadGap = 50.0f;
    static constexpr float kRoomAheadMargin = 8.0f;

    EVFWheelLoader(EVehicle* vehicle, int32_t type);
    // Destroys the thud effect.
    ~EVFWheelLoader() override;

    // mReserved, the thud effect's state (nothing without an effect), the
    // vehicle's animation time.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // Bucket up and still; a new, stopped thud effect. Always true.
    bool Init() override;
    // Commandable again every frame its action list is empty.
    bool Update() override;
    bool UpdateReplica() override { return true; }
    // The persons in the transport places that it scooped up leave the
    // places, the selection and the scene; then the part list is emptied.
    void OnDestroyed() override;
    // Nothing: the wheel loader has no rope.
    virtual void SetRopeVisible(int32_t index, bool visible);

    bool IsBucketMoving() const { return mBucketMoving; }
    void SetBucketMoving(bool moving) { mBucketMoving = moving; }
    bool IsBucketUp() const { return mBucketUp; }
    void SetBucketUp(bool up) { mBucketUp = up; }
    // The named effect, stopped at once, in place of the current one.
    void PlayEffect(const char* name);
    ParticleEffect* GetThudEffect() const { return mThudEffect; }
    // Whether the object fits ahead of the wheel loader: near the point
    // ahead by both 2-D radii plus 50, within the object's 2-D radius or
    // else twice that.
    bool HasRoomAhead(EGenericObject* object) const;

    // saved; read by nothing else
    bool mReserved = false;

private:
    void DestroyThud();

    bool mBucketMoving = false;
    bool mBucketUp = true;
    // presentation, with its own state in the save record
    ParticleEffect* mThudEffect = nullptr;
};
