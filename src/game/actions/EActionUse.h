#pragma once
// EActionUse: a squad person works on an object for a time (disarming a
// mine, working a switch) with a progress bar over the object. A person who
// carries the equipment bag sets it down first ("putobj", "putobj_b") and
// takes it up afterwards. With a duration of 0 the work ends on the second
// working update. A mine (an object) of the person's own height or lower is
// worked kneeling ("disarm_mine"), anything else standing
// ("useobjmidloop"). The used object replicates the user's progress
// (EGenericObject::mUserId). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EquipmentBag.h"

#include <cstdint>
#include <memory>

class EArchive;
class EPerson;
class EScreenMask;

class EActionUse : public EAction
{
    VX_ACTION_CLASS("EActionUse")

    // The start fails beyond this gap to the target.
    static constexpr float kReach = 100.0f;

    EActionUse();
    ~EActionUse() override;

    using EAction::Init;
    // False for a null target.
    bool Init(EGenericObject* owner, EActor* target, float duration);
    // Only on abort: the person idles and takes the bag again.
    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner, the target id (word 0), the elapsed time (word 1) and the
    // duration (word 2); a mission changes the time through SetDuration and
    // SetElapsed.
    void GetInfo(EActionInfo* info) const override;
    // elapsed / duration, at most 1 (0 without a duration).
    float GetUseProgress() const override;

    // The common part, the target id, the one-more-update flag, elapsed,
    // duration, the bag flag, the step and whether the bag lies; a loaded
    // record with a lying bag sets it down again.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTargetId; }
    int32_t GetStep() const { return mStep; }
    float GetElapsed() const { return mElapsed; }
    float GetDuration() const { return mDuration; }
    void SetElapsed(float elapsed) { mElapsed = elapsed; }
    void SetDuration(float duration) { mDuration = duration; }
    bool HasBag() const { return mHasBag; }
    const EquipmentBag& GetBag() const { return mBag; }
    const EScreenMask* GetBarFrame() const { return mFrame.get(); }
    const EScreenMask* GetBarFill() const { return mFill.get(); }

private:
    // The animation for working on the target.
    const char* UseAnimation(const EPerson& person, const EActor& target) const;
    // The bar at the target's projected centre, or hidden off screen.
    void ShowBar(const EActor& target);
    void HideBar();

    int32_t mTargetId = -1;
    bool mKeepOneMore = true;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    bool mHasBag = false;
    std::unique_ptr<EScreenMask> mFill;
    std::unique_ptr<EScreenMask> mFrame;
    int32_t mStep = 0;
    EquipmentBag mBag;
};

// Pushed with the target and the duration; the object interface always
// asks for the duration 0.
template <>
struct EActionPushTraits<EActionUse> : EActionPushDefaults<EActionUse>
{
    static bool Accepts(const EActor* target, float = 0.0f) { return target != nullptr; }
    static bool SetUp(EActionUse& action, EGenericObject* owner, EActor* target, float duration = 0.0f)
    {
        return action.Init(owner, target, duration);
    }
};
