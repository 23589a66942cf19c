#pragma once
// EActionThrow: an officer holding a flash grenade throws it at a point.
// Two animations ("throwgrenade01", "throwgrenade02"); at the release a
// plain object "grenade" is made from the flash grenade prototype at the
// hand, handed to physics and launched at the point (at most 1000 away;
// inside a house a flat throw, else a 45-degree lob); its fuse
// (EActionFlashExplosion, 4 s) starts. The grenade stays in the scene.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>

class EArchive;
class EObject;
class EPerson;
struct EActionInfo;

class EActionThrow : public EAction
{
    VX_ACTION_CLASS("EActionThrow")

    static constexpr const char16_t* kGrenadePrototype = u"mod:Prototypes/Objects/Equipment/flashgrenade.k7p";
    static constexpr int32_t kEquipmentFlashGrenade = 32;
    static constexpr float kMaxThrow = 1000.0f;
    static constexpr float kHandOffset = 5.0f;
    static constexpr float kFuse = 4.0f;

    enum State : int32_t
    {
        kStateStart = 0,
        kStateWindUp = 1,
        kStateRelease = 2,
        kStateFinish = 3,
    };

    using EAction::Init;
    // Stores the point; true.
    bool Init(EGenericObject* owner, float x, float y, float z);
    // 2 for an owner that is no person, a thrower without a flash grenade
    // and a missing grenade prototype.
    int32_t Update() override;
    // A person owner plays its idle animation.
    void Stop(bool aborted) override;
    // The owner, then the point (floats, words 0 to 2) and the grenade
    // (word 3).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then point, state, elapsed and grenade.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetTargetPoint() const { return mTargetPoint; }
    int32_t GetState() const { return mState; }
    float GetElapsed() const { return mElapsed; }
    int32_t GetGrenadeId() const { return mGrenade; }

    // ---- The launch that every thrown object shares ----
    // A plain object made from the prototype, named and added to the scene;
    // null without the prototype or a scene.
    static EObject* MakeThrownObject(const char16_t* prototypePath, const char16_t* name);
    // Places the object 5 units from the start towards the target, hands it
    // to physics with free bodies, updates its collision volumes in the
    // route finder and sets placement 5. When its physics is enabled the
    // distance is cut to maxDistance (same direction) and the impulse (the
    // flat throw or the 45-degree lob) is applied to body 0; true. False
    // when its physics is not enabled (it stays at its start point).
    static bool LaunchThrownObject(EObject& object, const kit::Vector& start, const kit::Vector& target,
                                   float maxDistance, bool flat);
    // Puts the action (owned from here on) on the thrown object, also while
    // its physics runs: not when a mode of 4 or 5 meets a head that is not
    // interruptible; then the set-up (false takes it out again); recorded
    // when the object records its actions. False when it was not placed.
    static bool PutOnThrownObject(EGenericObject& object, int32_t mode, EAction* action,
                                  const std::function<bool(EAction& action)>& setUp);

private:
    // Makes and launches the grenade; false without the prototype.
    bool Release(EPerson& thrower);

    // saved
    int32_t mGrenade = -1;
    kit::Vector mTargetPoint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mState = kStateStart;
    float mElapsed = 0.0f;
};
