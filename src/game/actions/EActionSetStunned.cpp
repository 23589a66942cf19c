/*
 * Steps a person through a flash stun, one state per stage. Init picks the animation to return to
 * and the delay; each Update adds one tick length to mElapsed and compares it with the length of
 * the current state, so the timer goes back to zero on entering the delay and stunned states.
 * SerializeTo and SerializeFrom carry all four members, so a loaded action goes on in the middle
 * of a stage.
 */
#include "game/actions/EActionSetStunned.h"

#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"

namespace
{

float TickTime()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

float GameTime()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetGameTime() : 0.0f;
}

} // namespace

bool EActionSetStunned::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    const BLString running = owner != nullptr ? owner->GetCurrentAnimationName() : BLString();
    mResumeAnimation =
        running.GetText() != nullptr && running.GetText()[0] != '\0' ? running : BLString("idle");
    mElapsed = 0.0f;
    mState = kStateStart;
    mDelay = BLRand01();
    return true;
}

int32_t EActionSetStunned::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return kActionFailed;
    mElapsed += TickTime();
    switch (mState)
    {
    case kStateStart:
        person->mStunned = 1;
        // At game time 100 with a delay of 0.4 the mark lasts until 110.9, while the stages end at
        // about 110.4, so a running action clears it first.
        person->mStunnedUntil = GameTime() + kUntilMargin + mDelay;
        mElapsed = 0.0f;
        mState = kStateDelay;
        return kActionRunning;
    case kStateDelay:
        if (mElapsed >= mDelay)
        {
            person->PlayAnimation(BLString("getblended"), 1, 0, 0);
            mElapsed = 0.0f;
            mState = kStateStunned;
        }
        return kActionRunning;
    case kStateStunned:
        if (mElapsed >= kStunnedTime)
            mState = kStateRecover;
        return kActionRunning;
    default:
        person->mStunned = 0;
        person->PlayAnimation(mResumeAnimation, 1, 0, 0);
        return kActionDone;
    }
}

bool EActionSetStunned::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteString(mResumeAnimation);
    archive->WriteFloat(mDelay);
    archive->WriteFloat(mElapsed);
    archive->WriteInt(mState);
    return true;
}

bool EActionSetStunned::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    BLString resume;
    float delay = 0.0f;
    float elapsed = 0.0f;
    int32_t state = 0;
    // The reads must follow the order of SerializeTo. The state is checked because Update's
    // default case would take an unknown value as recovery; the four members change only after
    // every check has passed.
    if (!archive->ReadStringChecked(&resume) || !maprecord::ReadFloat(archive, delay) ||
        !maprecord::ReadFloat(archive, elapsed) || !maprecord::ReadInt(archive, state) ||
        state < kStateStart || state > kStateRecover)
    {
        ConsolePrintf("?EActionSetStunned::SerializeFrom failed");
        return false;
    }
    mResumeAnimation = resume;
    mDelay = delay;
    mElapsed = elapsed;
    mState = state;
    return true;
}
