#pragma once
// EActionDrop: a unit sets down everything it carries, undoing the pick-up.
// - A wheel loader (function 100) lays the objects in its bucket down in
//   front of it, one per laydown cycle of more than 1.2 seconds of game
//   time; when no place in front is free it ends and keeps the rest. The
//   action is then not interruptible.
// - A fire boat (function 12) unloads at the landing point of the landing
//   stage it lies at; without a stage it ends at once. Flotsam it sets
//   down takes its dummy passengers with it.
// - Any other owner (a person) puts the loaded objects down beside itself,
//   and a person sets down the object in its hands as a new object of
//   that prototype 50 ahead.
// Other vehicles cannot drop (the set-up refuses). Never fails.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVehicle;
struct EActionInfo;

class EActionDrop : public EAction
{
    VX_ACTION_CLASS("EActionDrop")

    static constexpr int32_t kWheelLoader = 100;
    static constexpr int32_t kFireBoat = 12;
    static constexpr float kLoaderGap = 50.0f;
    static constexpr float kLoaderMargin = 8.0f;
    static constexpr float kGroundProbe = 100.0f;
    static constexpr float kLaydownSeconds = 1.2f;
    static constexpr float kLaydownRaise = 50.0f;
    static constexpr int32_t kSearchTerrainClass = 2;
    static constexpr float kNearRadius = 100.0f;
    static constexpr float kFarRadius = 200.0f;
    static constexpr float kNearMargin = 0.5f;
    static constexpr float kLandingShare = -0.8f;
    static constexpr float kLandingRaise = 50.0f;
    static constexpr float kHandAhead = 50.0f;
    static constexpr uint32_t kRecoverableFlag = 2048u;
    static constexpr uint32_t kFlotsamFlag = 4096u;

    static constexpr const char16_t* kScoopSound = u"mod:Audio/FX/Vehicles/caterpillar02.wav";
    static constexpr const char16_t* kDropSound = u"mod:Audio/FX/Vehicles/Dropdown01.wav";
    static constexpr const char16_t* kObjectFolder = u"mod:Prototypes/Objects/";

    // The prototype file of an object carried in the hands: the extension
    // after the last dot becomes "k7p"; a name without a dot stays.
    static BLWString HandObjectPrototype(const BLWString& name);

    // A person, a fire boat or a wheel loader; nothing else.
    bool Init(EGenericObject* owner) override;
    // Only on abort: the bucket stays raised (the owner's "pickup" held 0.1
    // seconds before its end).
    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner and the dropped count (word 0).
    void GetInfo(EActionInfo* info) const override;
    // The common part, the dropped count, the step (int32 each), the start
    // time (float); a record cut short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetDropped() const { return mDropped; }
    int32_t GetStep() const { return mStep; }
    float GetStartTime() const { return mStartTime; }

private:
    // One object of the bucket: kNextObject when it is down and the next
    // may follow in this update, else the update's result.
    static constexpr int32_t kNextObject = -1;
    int32_t LayDown(EVehicle& loader, EGenericObject& object);
    void SetDown(EGenericObject& object, const kit::Vector& point);
    void SetDownHandObject(EPerson& person) const;

    // saved
    int32_t mDropped = 0;
    int32_t mStep = 0;
    float mStartTime = 0.0f;
};
