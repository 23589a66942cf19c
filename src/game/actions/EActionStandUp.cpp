/*
 * Gets an owner back on its feet: takes it off physics, moves it to a free spot nearby, plays the
 * stand-up animation and, once the set time has passed, the idle one. While mRepeatPlacement is
 * set, as Init leaves it, each update does the placing and the animation again; an action restored
 * with the flag off only runs its timer down.
 */
#include "game/actions/EActionStandUp.h"

#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

bool EActionStandUp::Init(EGenericObject* owner, float seconds)
{
    EAction::Init(owner);
    mSeconds = seconds;
    mRepeatPlacement = true;
    return true;
}

int32_t EActionStandUp::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mRepeatPlacement)
    {
        // Physics is switched off first so that the position set below is not left to the
        // simulation.
        if (mOwner->IsPhysicsDriven())
            mOwner->DisablePhysics();
        kit::Vector spot = mOwner->GetPosition();
        const ERouteFinder* finder = ERouteFinder::GetInstance();
        if (finder != nullptr && finder->FindFreePosition(mOwner, spot, kSearchRadius, kMargin, 0, nullptr))
        {
            mOwner->SetPosition(spot);
            mOwner->SetPlacement(kPlacement);
        }
        else
        {
            // With no free spot, or no route finder, the owner stays where it is and keeps its
            // placement; the stand-up animation still plays.
            const EPrototype* prototype = mOwner->GetPrototype();
            ConsolePrintf("?Could not find free position in action 'StandUp' for person %s of prototype %s",
                          mOwner->GetName().ToNarrow().GetText(),
                          prototype != nullptr ? prototype->GetName().ToNarrow().GetText() : "");
        }
        mOwner->PlayAnimation(BLString("standup3"), 1, 0, 0);
    }
    // The tick is added before the test: counting from 0, a time of 1 with ticks of 0.25 ends on
    // the fourth update, and a time of 0 on the first.
    mElapsed += TickSeconds();
    if (mElapsed >= mSeconds)
    {
        mOwner->PlayAnimation(BLString("idle"), 1, 0, 0);
        return kActionDone;
    }
    return kActionRunning;
}

bool EActionStandUp::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mSeconds);
    archive->WriteFloat(mElapsed);
    archive->WriteBool(mRepeatPlacement);
    return true;
}

bool EActionStandUp::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    float seconds = 0.0f;
    float elapsed = 0.0f;
    bool repeat = false;
    if (!maprecord::ReadFloat(archive, seconds) || !maprecord::ReadFloat(archive, elapsed) ||
        !maprecord::ReadBool(archive, repeat))
        return false;
    // Taken over only once all three values have been read.
    mSeconds = seconds;
    mElapsed = elapsed;
    mRepeatPlacement = repeat;
    return true;
}
