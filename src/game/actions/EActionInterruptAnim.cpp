/*
 * Plays an animation as an action: Init records what to play and what to go back to, Update starts
 * it on the first call and then polls for the end, and Stop puts the owner back. The way back is
 * settled in Init, as a remembered name or the idle flag, so Stop need not look at what is
 * playing. The pending start and the elapsed time are saved with it, so a loaded action goes on
 * where it was.
 */
#include "game/actions/EActionInterruptAnim.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Without a game the tick counts as 0, so elapsed time stands still and a duration cannot run out.
float TickTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

bool IsEmpty(const BLString& text)
{
    return text.GetText() == nullptr || text.GetText()[0] == '\0';
}

} // namespace

bool EActionInterruptAnim::Init(EGenericObject* owner, const BLString& animation, bool idleAfter)
{
    EAction::Init(owner);
    mAnim = animation;
    if (IsEmpty(animation))
        return false;
    if (owner != nullptr && !idleAfter)
    {
        // Must be read here, because the first Update replaces the running animation.
        const BLString running = owner->GetCurrentAnimationName();
        if (!IsEmpty(running))
            mReturnAnim = running;
    }
    mIdleAfter = idleAfter && EActor::AsPerson(owner) != nullptr;
    return true;
}

bool EActionInterruptAnim::Init(EGenericObject* owner, const BLString& animation, float duration,
                                bool idleAfter)
{
    if (!Init(owner, animation, idleAfter))
        return false;
    mDuration = duration;
    return true;
}

int32_t EActionInterruptAnim::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    // The start tick counts too: with a duration of 1.0 and ticks of 0.25, the fourth call reaches
    // 1.0 and ends the action.
    mElapsed += TickTime();
    if (mStartAnim)
    {
        if (!mOwner->PrototypeHasAnimation(mAnim))
            return kActionDone;
        mOwner->PlayAnimation(mAnim, 1, 0, 0);
        mStartAnim = false;
        return kActionRunning;
    }
    // The duration is an upper limit; an animation that finishes sooner still ends the action
    // below.
    if (mDuration > 0.0f && mElapsed >= mDuration)
        return kActionDone;
    return mOwner->IsAnimationFinished() ? kActionDone : kActionRunning;
}

void EActionInterruptAnim::Stop(bool aborted)
{
    (void)aborted;
    if (mOwner == nullptr)
        return;
    if (!IsEmpty(mReturnAnim))
        mOwner->PlayAnimation(mReturnAnim, 1, 0, 0);
    else if (EPerson* person = mIdleAfter ? EActor::AsPerson(mOwner) : nullptr)
        person->PlayIdleAnimation();
}

void EActionInterruptAnim::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetText(0, mAnim);
    info->SetText(1, mReturnAnim);
    info->SetFlag(2, mIdleAfter);
}

void EActionInterruptAnim::WriteFields(EArchive* archive) const
{
    archive->WriteString(mAnim);
    archive->WriteString(mReturnAnim);
    archive->WriteBool(mStartAnim);
    archive->WriteBool(mIdleAfter);
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mElapsed);
}

bool EActionInterruptAnim::ReadFields(EArchive* archive)
{
    BLString anim;
    BLString returnAnim;
    bool startAnim = true;
    bool idleAfter = false;
    float duration = 0.0f;
    float elapsed = 0.0f;
    // Same order as WriteFields. The chain stops at the first failed read, before a member is
    // touched.
    if (!archive->ReadStringChecked(&anim) || !archive->ReadStringChecked(&returnAnim) ||
        !maprecord::ReadBool(archive, startAnim) || !maprecord::ReadBool(archive, idleAfter) ||
        !maprecord::ReadFloat(archive, duration) || !maprecord::ReadFloat(archive, elapsed))
        return false;
    mAnim = anim;
    mReturnAnim = returnAnim;
    mStartAnim = startAnim;
    mIdleAfter = idleAfter;
    mDuration = duration;
    mElapsed = elapsed;
    return true;
}

bool EActionInterruptAnim::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    WriteFields(archive);
    return true;
}

bool EActionInterruptAnim::SerializeFrom(EArchive* archive)
{
    return EAction::SerializeFrom(archive) && ReadFields(archive);
}
