/*
 * Lets a person work on a vehicle through six steps: kneel, set the bag down, work, kneel again,
 * take the bag up, finish. This action doesn't raise the energy itself; step 0 sets the vehicle's
 * mRepairing flag, and step 3 watches mEnergy until it passes the maximum. The vehicle is kept by
 * id and looked up again on each use, so no pointer to it outlives an update. Update takes the
 * vehicle's commands away and leaves giving them back to Stop.
 */
#include "game/actions/EActionRepair.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"

// A null owner is accepted here and stored as id -1; Update then fails because it finds no person.
bool EActionRepair::Init(EGenericObject* owner, EGenericObject* vehicle)
{
    EAction::Init(owner);
    if (vehicle == nullptr)
        return false;
    mOwnerId = owner != nullptr ? owner->GetId() : -1;
    mVehicleId = vehicle->GetId();
    mStep = 0;
    return true;
}

bool EActionRepair::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                   int32_t value2)
{
    (void)value1;
    (void)value2;
    return Init(owner, object);
}

EVehicle* EActionRepair::FindVehicle() const
{
    EScene* scene = EScene::GetInstance();
    // Gives null as well when there is no scene or when the id belongs to something other than a
    // vehicle.
    return scene != nullptr ? EActor::AsVehicle(scene->GetGenericObject(mVehicleId)) : nullptr;
}

void EActionRepair::RefreshInfoBar() const
{
    ObjectHooks& hooks = GetObjectHooks();
    // The hooks may be unset, so both are tested before use. Nothing happens while the bar shows
    // another object.
    if (mOwner != nullptr && hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == mOwner)
        hooks.setInfoObject(mOwner, true);
}

// Undoes what step 0 of Update did to the vehicle and the person. No step of Update clears
// mRepairing or the repair target, so a finished repair depends on this call as much as an aborted
// one.
void EActionRepair::Stop(bool aborted)
{
    (void)aborted;
    EVehicle* vehicle = FindVehicle();
    if (vehicle == nullptr)
        return;
    vehicle->mRepairing = 0;
    // Civil vehicles and wrecks are left out: they must not become commandable through the end of
    // a repair.
    if (!vehicle->IsCivilVehicle() && vehicle->mDestroyed == 0)
        vehicle->SetCommandable(true, 0);
    EPerson* person = EActor::AsPerson(mOwner);
    if (person != nullptr)
        person->ClearRepairTarget();
    mBag.TakeUp(person);
    mVehicleId = -1;
    RefreshInfoBar();
}

int32_t EActionRepair::Update()
{
    EVehicle* vehicle = FindVehicle();
    EPerson* person = EActor::AsPerson(mOwner);
    // Tested in every step, so a repair under way fails as soon as the vehicle can no longer be
    // found.
    if (vehicle == nullptr || person == nullptr)
        return kActionFailed;

    switch (mStep)
    {
    case 0:
        // A gap of exactly 100 is still accepted. The distance is tested in this step alone; later
        // steps don't measure it again.
        if (person->GetDistance(vehicle) > kReach)
            return kActionFailed;
        vehicle->mRepairing = 1;
        vehicle->SetCommandable(false, 0);
        person->PlayAnimation(BLString("putobj"), 1, 0, 0);
        person->SetRepairTarget(vehicle->GetId());
        RefreshInfoBar();
        mStep = 1;
        // Cleared so that step 2 starts the sound for this repair; a handle left from an earlier
        // run would suppress it.
        mSoundHandle = 0;
        return kActionRunning;
    case 1:
        if (person->IsAnimationFinished())
        {
            person->PlayAnimation(BLString("putobj_b"), 1, 0, 0);
            // The bag goes down between the two halves of the movement, when "putobj" has ended
            // and "putobj_b" brings the person up again.
            mBag.SetDown(*person);
            mStep = 2;
        }
        return kActionRunning;
    case 2:
        if (person->IsAnimationFinished())
        {
            person->PlayAnimation(BLString("useobjmidloop"), 1, 0, 0);
            mStep = 3;
            if (mSoundHandle == 0)
            {
                if (EGameSound* sound = EGameSound::GetInstance())
                {
                    const kit::Vector& at = person->GetPosition();
                    mSoundHandle = sound->PlaySample3D(BLWString(kSound), at.x, at.y, at.z, false);
                }
            }
        }
        return kActionRunning;
    case 3:
        // Comes before the energy test, so the update that completes the repair still scores. A
        // game type that is not a host's adds nothing.
        if (QOR::Game* game = RunningGame())
        {
            if (IsHostGameType(game->GetGameType()))
            {
                if (EPlayerInfo* player = game->GetPlayerSlot(person->GetOwner()))
                    player->AddScore(kScoreCategory);
            }
        }
        // The energy must exceed the maximum, not just reach it: with a maximum of 100 the work
        // goes on at 100 and ends at 100.5.
        if (vehicle->mEnergy > vehicle->mMaxEnergy)
        {
            person->PlayAnimation(BLString("putobj"), 1, 0, 0);
            mStep = 4;
        }
        return kActionRunning;
    // Mirrors step 1: the bag is taken up at the lowest point of the movement, and step 5 waits
    // for the person to stand.
    case 4:
        if (person->IsAnimationFinished())
        {
            person->PlayAnimation(BLString("putobj_b"), 1, 0, 0);
            mBag.TakeUp(person);
            mStep = 5;
        }
        return kActionRunning;
    case 5:
        return person->IsAnimationFinished() ? kActionDone : kActionRunning;
    default:
        return kActionRunning;
    }
}

bool EActionRepair::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mUnused1);
    archive->WriteFloat(mUnused2);
    archive->WriteInt(mStep);
    archive->WriteBool(mUnusedFlag);
    archive->WriteInt(mOwnerId);
    archive->WriteInt(mVehicleId);
    archive->WriteBool(mBag.IsDown());
    return true;
}

bool EActionRepair::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    float unused1 = 0.0f;
    float unused2 = 0.0f;
    int32_t step = 0;
    bool unusedFlag = false;
    int32_t ownerId = -1;
    int32_t vehicleId = -1;
    bool bagDown = false;
    // The reads run in the order of SerializeTo and stop at the first failure. A step outside 0..5
    // is refused too, because Update has no way on from it. Nothing is assigned before all of this
    // has passed.
    if (!maprecord::ReadFloat(archive, unused1) || !maprecord::ReadFloat(archive, unused2) ||
        !maprecord::ReadInt(archive, step) || !maprecord::ReadBool(archive, unusedFlag) ||
        !maprecord::ReadInt(archive, ownerId) || !maprecord::ReadInt(archive, vehicleId) ||
        !maprecord::ReadBool(archive, bagDown) || step < 0 || step > 5)
        return false;
    mUnused1 = unused1;
    mUnused2 = unused2;
    mStep = step;
    mUnusedFlag = unusedFlag;
    mOwnerId = ownerId;
    mVehicleId = vehicleId;
    // Done last, since it changes the bag's state and not just fields; a refused record must not
    // do that. It needs the owner to be a person already.
    if (bagDown)
    {
        if (EPerson* person = EActor::AsPerson(mOwner))
            mBag.SetDown(*person);
    }
    return true;
}
