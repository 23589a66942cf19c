/*
 * Flattens a bush with a wheel loader in timed steps, each in an update of its own: a distance
 * check, the start of the animation and sound, the dust, and the flattening. The timer doubles as
 * a marker, since a negative value means that bulldozing has not begun. The mission is told when
 * the dust rises and is asked for permission only at the flattening. Target, timer and both flags
 * are saved, so a loaded action repeats none of the steps already taken.
 */
#include "game/actions/EActionPlanate.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFWheelLoader.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

namespace
{

// Null unless the owner is a vehicle of function 100 whose equipment really is an EVFWheelLoader;
// the dynamic_cast checks the latter.
EVFWheelLoader* WheelLoaderOf(EGenericObject* owner)
{
    EVehicle* vehicle = EActor::AsVehicle(owner);
    if (vehicle == nullptr || vehicle->GetFunctionType() != EActionPlanate::kWheelLoaderFunction)
        return nullptr;
    return dynamic_cast<EVFWheelLoader*>(vehicle->GetEquipment());
}

} // namespace

EActionPlanate::EActionPlanate()
{
    mInterruptible = false;
}

bool EActionPlanate::Init(EGenericObject* owner, EGenericObject* bush)
{
    EAction::Init(owner);
    if (bush == nullptr)
        return false;
    EVehicle* vehicle = EActor::AsVehicle(owner);
    if (vehicle == nullptr || vehicle->GetFunctionType() != kWheelLoaderFunction)
        return false;
    mInterruptible = false;
    mFirst = true;
    mTarget = bush->GetId();
    return true;
}

int32_t EActionPlanate::Update()
{
    EScene* scene = EScene::GetInstance();
    EGenericObject* bush = scene != nullptr ? scene->GetGenericObject(mTarget) : nullptr;
    if (bush == nullptr || mOwner == nullptr)
        return kActionFailed;
    if (mFirst)
    {
        // Cleared before the check, so the distance is measured once. A gap of exactly 200 still
        // passes, and later movement is not checked.
        mFirst = false;
        return mOwner->GetDistance(bush) > kReach ? kActionFailed : kActionRunning;
    }
    EVFWheelLoader* loader = WheelLoaderOf(mOwner);
    // Returning before the timer code means that the countdown stands still while there is no
    // loader equipment.
    if (loader == nullptr)
        return kActionRunning;

    if (mTimer < 0.0f)
    {
        mOwner->PlayAnimation(BLString("none"), 1, 0, 0);
        mOwner->PlayAnimation(BLString("bulldoze"), 1, 0, 0);
        mTimer = 0.0f;
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            const kit::Vector& at = mOwner->GetPosition();
            sound->PlaySample3D(BLWString(kSound), at.x, at.y, at.z, false);
        }
        return kActionRunning;
    }

    mTimer += TickSeconds();
    // Both limits must be exceeded, not just met. With ticks of 0.25 the dust rises at 1.25 and
    // the bush is flattened at 2.25. The return at the end of this block keeps the two steps
    // apart: a single tick of 2.5 raises the dust now and flattens in the next update.
    if (mTimer > kDustDelay && mDustStarted == 0)
    {
        if (loader->GetThudEffect() == nullptr)
            loader->PlayEffect(EVFWheelLoader::kThudEffect);
        if (ParticleEffect* dust = loader->GetThudEffect())
        {
            dust->Start();
            // A copy, so raising it by kDustHeight moves the dust and not the bush.
            kit::Vector at = bush->GetPosition();
            at.z += kDustHeight;
            dust->SetPosition(at);
            BroadcastParticleEffect(dust);
        }
        mDustStarted = 1;
        if (EMission* mission = RunningMission())
            mission->OnPlanate(bush->GetId(), mOwner->GetId());
        return kActionRunning;
    }
    if (mTimer > kFlattenDelay)
    {
        // Must stay ahead of the mission's answer; moved below it, a bush that the mission keeps
        // would still count as bulldozable.
        bush->ClearFlags(kBulldozableFlag);
        EMission* mission = RunningMission();
        if (mission != nullptr && !mission->CanPlanate(bush->GetId(), mOwner->GetId()))
            return kActionDone;
        if (QOR::Game* game = RunningGame())
            game->OnActorRemoved(bush);
        bush->ReplaceModel(kFlatModel);
        bush->SetTerrainClass(kTerrainClass);
        bush->ResetPhysics();
        // The scene needs no null check here, because a bush that was found can only have come
        // from it. Grid and router drop the bush, while the object itself is not deleted here.
        scene->GetGrid().RemoveActor(bush, true);
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->RemoveObject(bush);
        return kActionDone;
    }
    return kActionRunning;
}

void EActionPlanate::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
    info->SetInt(1, mDustStarted);
}

bool EActionPlanate::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTarget);
    archive->WriteInt(mDustStarted);
    archive->WriteFloat(mTimer);
    archive->WriteBool(mFirst);
    return true;
}

bool EActionPlanate::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t target = -1;
    int32_t dustStarted = 0;
    float timer = -1.0f;
    bool first = true;
    // Members are set after all four reads have succeeded. A timer of 1.5 with the dust flag at 1
    // goes on to the flattening without raising dust again.
    if (!maprecord::ReadInt(archive, target) || !maprecord::ReadInt(archive, dustStarted) ||
        !maprecord::ReadFloat(archive, timer) || !maprecord::ReadBool(archive, first))
        return false;
    mTarget = target;
    mDustStarted = dustStarted;
    mTimer = timer;
    mFirst = first;
    return true;
}
