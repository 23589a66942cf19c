/*
 * Counts tick time up to a limit and then sets off the owner. Update decides between waiting,
 * ending quietly and exploding; Explode lights the house below, marks the culprit on the fires,
 * blows up the owner and queues its hiding. The culprit id travels with the action so that the
 * fires can be traced back to it.
 */
#include "game/actions/EActionBomb.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchive.h"

#include <vector>

namespace
{

// Returns 0 without a running game, so the countdown then stands still.
float TickTime()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

} // namespace

bool EActionBomb::Init(EGenericObject* owner, float bombTime, int32_t culprit)
{
    EAction::Init(owner);
    mBombTime = bombTime;
    mCulprit = culprit;
    mElapsed = 0.0f;
    return true;
}

int32_t EActionBomb::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    mElapsed += TickTime();
    if (mOwner->IsHidden())
        return kActionDone;
    // The limit itself still waits: with a bomb time of 3 and ticks of 0.5, the update that
    // reaches 3.0 keeps running and the one at 3.5 explodes.
    if (mElapsed <= mBombTime)
        return kActionRunning;
    // The action may be deleted when this returns, so only a constant follows it.
    Explode();
    return kActionDone;
}

void EActionBomb::Explode()
{
    // an open house right below catches fire
    const kit::Vector at = mOwner->GetPosition();
    BLTraceHit hit;
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr &&
        TraceWorldLine(at, kit::Vector(at.x, at.y, at.z - kHouseDepth, 1.0f), kBLTraceEngine, &hit, -1,
                       mOwner->GetEntity()) &&
        hit.entity != nullptr)
    {
        EGenericObject* house = scene->FindGenericObjectByEntity(hit.entity);
        if (house != nullptr && house->GetType() == kActorOpenHouse)
        {
            // Runs over a copy, so the loop stays valid even if igniting changes the house's own
            // list.
            for (EActor* actor : std::vector<EActor*>(house->mFireObjects))
            {
                EFireObject* fire = EActor::AsFireObject(actor);
                if (fire == nullptr)
                    continue;
                fire->Ignite();
                // Only a fire with no culprit (-1) takes this one; a fire already assigned to 7
                // keeps 7.
                if (fire->GetCulpritId() == -1)
                    fire->SetCulpritId(mCulprit);
            }
        }
    }

    // The bomb's own fires take the culprit whatever they held before, and they get it ahead of
    // the explosion and the ignition. No copy is needed, as nothing is lit in this loop.
    for (EActor* actor : mOwner->mFireObjects)
    {
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->SetCulpritId(mCulprit);
    }
    mOwner->Explode();
    // The list is fetched again after the explosion and copied, so fires are lit as the list
    // stands now.
    for (EActor* actor : std::vector<EActor*>(mOwner->mFireObjects))
    {
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->Ignite();
    }

    // gone 5 s later; the wait's abort may delete this action when it does
    // not run from its list: nothing of it is touched after the push
    EGenericObject* bomb = mOwner;
    // The hiding is queued only if the wait was accepted; otherwise the bomb would vanish without
    // the delay.
    if (bomb->PushAction<EActionWait>(4, kHideAfter) != nullptr)
        bomb->PushAction<EActionShowHide>(0, true, false, 0);

    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->SetLoseDelay(kFreeplayLoseDelay);
}

bool EActionBomb::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mBombTime);
    archive->WriteFloat(mElapsed);
    archive->WriteInt(mCulprit);
    return true;
}

bool EActionBomb::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    // Locals keep the countdown unchanged when a read fails halfway.
    float bombTime = 0.0f;
    float elapsed = 0.0f;
    int32_t culprit = -1;
    if (!maprecord::ReadFloat(archive, bombTime) || !maprecord::ReadFloat(archive, elapsed) ||
        !maprecord::ReadInt(archive, culprit))
    {
        ConsolePrintf("?EActionBomb::SerializeFrom failed");
        return false;
    }
    mBombTime = bombTime;
    mElapsed = elapsed;
    mCulprit = culprit;
    return true;
}
