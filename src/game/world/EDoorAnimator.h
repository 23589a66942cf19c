#pragma once
// Swings one door part of a placed object (an open house or a vehicle)
// between closed and its prototype's open angle about the door's axis, over
// a given time along a smooth step. The owner starts it, advances it in its
// own update and saves it with itself.
//
// Pose: the part's entity takes R_owner x R_child x E(axis x k), where k is
// the open angle times the smooth-stepped fraction of the motion and E turns
// Euler angles (z, y, x of the scaled axis, in that order) into a rotation.

#include "ge_baselib/EArchive.h"

#include <cstdint>

class EGenericObject;
class EPrototypeDoor;
struct ChildModelState;
namespace kit
{
class Entity;
}

class EDoorAnimator : public ISerializable
{
public:
    enum State : int32_t
    {
        kClosed = 0,
        kOpening = 1,
        kClosing = 2,
        kOpen = 3,
    };

    EDoorAnimator() = default;
    // The entity is the child record's; none of the three is owned.
    EDoorAnimator(EGenericObject* owner, EPrototypeDoor* door, ChildModelState* child);
    ~EDoorAnimator() override = default;

    // Starts opening over the duration unless it is opening or open already;
    // answers the state it was in.
    int32_t Open(float duration);
    // Starts closing unless it is closing or closed already; answers the
    // state it was in.
    int32_t Close(float duration);
    bool IsMoving() const;

    // One step of the owner's update: advances the motion by the game's
    // frame time at the game speed and poses the part.
    void Update();
    // Poses the part for the stored time without advancing it (after a
    // load).
    void ApplyPose();

    // Saved: open time, close time, elapsed time, state. A cut record or a
    // state outside 0 to 3 is refused and changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    float GetOpenTime() const { return mOpenTime; }
    float GetCloseTime() const { return mCloseTime; }
    float GetElapsed() const { return mElapsed; }
    kit::Entity* GetEntity() const { return mEntity; }
    // The part's entity was made again or removed: the swing poses the new
    // one; null leaves the part unmoved.
    void SetEntity(kit::Entity* entity) { mEntity = entity; }

    // s(t) = t^2 (3 - 2t).
    static float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

private:
    // The share of the motion done, 0 to 1; 1 outside a motion.
    float Fraction() const;
    void PoseAt(float fraction);

    EGenericObject* mOwner = nullptr;
    EPrototypeDoor* mDoor = nullptr;
    ChildModelState* mChild = nullptr;
    kit::Entity* mEntity = nullptr;
    // saved
    float mOpenTime = 1.0f;
    float mCloseTime = 1.0f;
    float mElapsed = 0.0f;
    int32_t mState = kClosed;
};
