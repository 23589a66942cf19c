#pragma once
// EActionTurnTo: the owner turns on the spot until it faces another object
// or a point.
//
// - The turn time is given as the time of a half turn (180 degrees); the
//   first Update scales it to the angle actually to turn. 0 turns at once.
// - A target object is looked up in the first Update only (gone: failed);
//   after that its position then is the point to face.
// - A vehicle that turns at once needs room where it stands (a free position
//   within 10): without one it keeps its old rotation.
// - A smooth turn checks every step against the router's collision volumes:
//   it moves only when free, waits while only the softer test (flags 2) is
//   free, and ends where it is when both collide. The helicopter kinds ease
//   in and out.
// - While it runs the owner is marked as moving under its own control; Stop
//   clears the mark (and a person idles) unless the turn ended normally in
//   front of a find-path, move, leave-house or enter-house action.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionTurnTo : public EAction
{
    VX_ACTION_CLASS("EActionTurnTo")

    using EAction::Init;
    // Towards the object's position (looked up again in the first Update).
    // Never refuses a given object; a null object is refused.
    bool InitToObject(EGenericObject* owner, EGenericObject* target, float halfTurnTime);
    // Towards the point. Never refuses.
    bool InitToPoint(EGenericObject* owner, float x, float y, float z, float halfTurnTime) override;
    // The object form pushed by class name: an instant turn.
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;

    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; words 0 to 2 the point (floats), word 3 the target object.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the point (vector), the target object, the
    // first-update flag, the start and target rotations (four floats each),
    // the turn time and the elapsed time.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetTargetPoint() const { return mTargetPoint; }
    int32_t GetTargetId() const { return mTargetId; }
    bool IsFirstUpdatePending() const { return mFirstUpdate; }
    float GetTurnTime() const { return mTurnTime; }
    float GetElapsed() const { return mElapsed; }

private:
    // The first Update's preparation; answers a result to end with, or -1
    // to go on turning.
    int32_t Begin(const kit::Vector& offset);
    int32_t TurnAtOnce(const kit::Vector& offset);
    int32_t TurnStep();

    // saved
    kit::Vector mTargetPoint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mTargetId = -1;
    bool mFirstUpdate = true;
    kit::Quaternion mStartRotation;
    kit::Quaternion mTargetRotation;
    float mTurnTime = 0.0f;
    float mElapsed = 0.0f;
};

// Pushed towards an object (required) or a point, each with the half-turn
// time (0 by default: at once).
template <>
struct EActionPushTraits<EActionTurnTo> : EActionPushDefaults<EActionTurnTo>
{
    static bool Accepts(const EGenericObject* target, float = 0.0f) { return target != nullptr; }
    static bool Accepts(float, float, float, float = 0.0f) { return true; }
    static bool SetUp(EActionTurnTo& action, EGenericObject* owner, EGenericObject* target,
                      float halfTurnTime = 0.0f)
    {
        return action.InitToObject(owner, target, halfTurnTime);
    }
    static bool SetUp(EActionTurnTo& action, EGenericObject* owner, float x, float y, float z,
                      float halfTurnTime = 0.0f)
    {
        return action.InitToPoint(owner, x, y, z, halfTurnTime);
    }
};
