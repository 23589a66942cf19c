/*
 * Starts the waving animation on the first update, then counts a timer down by the tick length
 * until it falls below zero. The first-tick flag is saved with the timer, so an action loaded
 * halfway goes on counting without starting the animation again.
 */
#include "game/actions/EActionWaveHelp.h"

#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionWaveHelp::Init(EGenericObject* owner, float seconds)
{
    EAction::Init(owner);
    mTimeLeft = seconds;
    // Set again here so that an action initialised a second time also starts its animation.
    mFirstTick = true;
    return true;
}

int32_t EActionWaveHelp::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (mFirstTick)
    {
        mFirstTick = false;
        if (person == nullptr)
            return kActionDone;
        person->PlayAnimation(BLString("wavehelp"), 1, 0, 0);
    }
    mTimeLeft -= TickSeconds();
    if (mTimeLeft < 0.0f)
    {
        if (person != nullptr)
            person->PlayIdleAnimation();
        return kActionDone;
    }
    return kActionRunning;
}

void EActionWaveHelp::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetFloat(0, mTimeLeft);
}

bool EActionWaveHelp::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mTimeLeft);
    archive->WriteBool(mFirstTick);
    return true;
}

bool EActionWaveHelp::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Locals take the values first; a record that is cut short leaves both members unchanged.
    float timeLeft = 0.0f;
    bool firstTick = true;
    if (!maprecord::ReadFloat(archive, timeLeft) || !maprecord::ReadBool(archive, firstTick))
        return false;
    mTimeLeft = timeLeft;
    mFirstTick = firstTick;
    return true;
}
