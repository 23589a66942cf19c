/*
 * Lets a carrier put down the person it carries, in a way that depends on the carrier. Init notes
 * the person, and Update finds both again each time and hands over to one of three routines: a
 * diver on land drops the person in one update, while the other two play animations over several
 * updates and share mState. All three part the pair through Release and refresh the info bar when
 * they finish.
 */
#include "game/actions/EActionUnloadPerson.h"

#include "game/actions/EActionEnterCar.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EGroundSpots.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

EActionUnloadPerson::EActionUnloadPerson()
{
    mInterruptible = false;
}

bool EActionUnloadPerson::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    // Refuses an owner that carries nobody, so a pushed action starts with a real person
    // identifier.
    if (owner == nullptr || owner->mCarriedPersonId == -1)
        return false;
    mPersonId = owner->mCarriedPersonId;
    mState = 0;
    return true;
}

int32_t EActionUnloadPerson::Update()
{
    const EScene* scene = EScene::GetInstance();
    // Looked up at each update and not kept as a pointer, because the person may leave the scene
    // while an animation runs.
    EPerson* person = scene != nullptr ? scene->GetPerson(mPersonId) : nullptr;
    if (mOwner == nullptr || person == nullptr)
        return kActionFailed;
    const EPerson* owner = EActor::AsPerson(mOwner);
    // Comes before the command tests, so a diver out of the water drops the person even when its
    // prototype lists one of the commands.
    if (owner != nullptr && owner->CanDive() && !mOwner->mInWater)
        return DiverDrop(*person);
    if (PrototypeListsCommand(mOwner->GetPrototype(), "putinjuredup"))
        return PutInjuredUp(*person);
    if (PrototypeListsCommand(mOwner->GetPrototype(), "paramedicput"))
        return ParamedicPut(*person);
    return kActionRunning;
}

void EActionUnloadPerson::Release(EPerson& person)
{
    // Both sides of the link are cut here. The owner is not tested, so callers must come through
    // Update, which has done it.
    mOwner->RemoveContained(&person);
    person.SetCarrier(nullptr, false);
}

void EActionUnloadPerson::RefreshInfoBar()
{
    const ObjectHooks& hooks = GetObjectHooks();
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == mOwner)
        hooks.setInfoObject(mOwner, false);
}

int32_t EActionUnloadPerson::DiverDrop(EPerson& person)
{
    Release(person);
    if (EPerson* diver = EActor::AsPerson(mOwner))
        diver->PlayIdleAnimation();

    // The offset points along the owner's own x axis; its w of 0 marks a direction, not a point.
    // Just its x and y are used below, added to the person's position and not the diver's, because
    // the height comes from the ground.
    const kit::Vector ahead = mOwner->GetRotation() * kit::Vector(kDiverDropDistance, 0.0f, 0.0f, 0.0f);
    const kit::Vector& from = person.GetPosition();
    kit::Vector target(from.x + ahead.x, from.y + ahead.y, from.z, 1.0f);
    if (EScene* scene = EScene::GetInstance())
        target.z =
            scene->GetGrid().GetGroundHeight(kit::Vector(target.x, target.y, target.z + kGroundProbeLift));
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // The search works on a copy, so that after a failure the person can still be put at the plain
    // target.
    kit::Vector spot = target;
    if (finder == nullptr ||
        !finder->FindFreePosition(&person, spot, kFreeSpotRadius, kFreeSpotMargin, 0, nullptr))
    {
        ConsolePrintf("UnloadPerson: Diver: Not enough space.");
        spot = target;
    }
    person.SetTransformAndPlace(spot, person.GetRotation());
    person.PlayInjuredAnimation();
    RefreshInfoBar();
    return kActionFailed;
}

int32_t EActionUnloadPerson::PutInjuredUp(EPerson& person)
{
    if (mState == 0)
    {
        // The person is not moved in this routine, so its present position is the drop position.
        // Outdoors both sides of the comparison are null and the test passes.
        const EOpenHouse* there =
            EGenericObject::FindOpenHouseAt(person.GetPosition(), false, person.GetEntity());
        if (there != person.GetHouse())
        {
            ConsolePrintf("?drop position is not in the same house");
            return kActionFailed;
        }
        const ERouteFinder* finder = ERouteFinder::GetInstance();
        // Both checks run before any animation or state change, so a refused drop leaves the
        // person carried. Without a finder the collision check is left out.
        if (finder != nullptr && finder->HasCollision(&person, person.GetPosition(), person.GetRotation(),
                                                      kBlockedMode, kBlockedFlags))
        {
            ConsolePrintf("?drop position is blocked");
            return kActionFailed;
        }
        mOwner->PlayAnimation(BLString("putinjuredup"), 1, 0, 0);
        person.PlayAnimation(BLString("putinjuredup02"), 1, 0, 0);
        // Injury kinds 1, 2 and 3 leave a spot; 0 and 4 do not. As the state moves on to 1 below,
        // a single spot is laid for each drop.
        if (person.mLeavesBloodSpots && person.mInjuryKind >= 1 && person.mInjuryKind <= 3)
        {
            if (EScene* scene = EScene::GetInstance())
            {
                auto* spot = new EBloodSpot();
                spot->Place(&person, person.GetPosition(), kBloodSpotSize, kBloodSpotLifetime, false);
                scene->AddBloodSpot(spot);
            }
        }
        mState = 1;
        return kActionRunning;
    }
    // The person's animation may end before the owner's. It then goes over to a lying animation at
    // once and does not wait for the owner.
    if (person.IsAnimationFinished())
    {
        if (person.mLifeState >= kPersonDying)
            person.PlayAnimation(BLString("unconscious01"), 1, 0, 0);
        else
            person.PlayInjuredAnimation();
    }
    // The pair stays linked until the owner has finished.
    if (!mOwner->IsAnimationFinished())
        return kActionRunning;
    Release(person);
    RefreshInfoBar();
    return kActionDone;
}

int32_t EActionUnloadPerson::ParamedicPut(EPerson& person)
{
    switch (mState)
    {
    case 0:
        mOwner->PlayAnimation(BLString("paramedicput"), 0, 0, 0);
        mState = 1;
        return kActionRunning;
    case 1:
    {
        // The put animation has to end before the person appears on the ground.
        if (!mOwner->IsAnimationFinished())
            return kActionRunning;
        const kit::Vector& at = mOwner->GetPosition();
        kit::Vector target(at.x, at.y, at.z, 1.0f);
        if (EScene* scene = EScene::GetInstance())
            target.z = scene->GetGrid().GetGroundHeight(kit::Vector(at.x, at.y, at.z + kGroundProbeLift));
        const ERouteFinder* finder = ERouteFinder::GetInstance();
        // The target is passed in as the ground point under the owner and comes back as the free
        // spot used for the placement below.
        if (finder == nullptr ||
            !finder->FindFreePosition(&person, target, kFreeSpotRadius, kFreeSpotMargin, 0, nullptr))
        {
            ConsolePrintf("?no free position found to unload person");
            mState = 2;
            return kActionRunning;
        }
        if (const EPrototype* prototype = mOwner->GetPrototype())
        {
            // The owner changes to the prototype without the patient; an equal file name means
            // there is nothing to change. Update chooses the routine by the present prototype, so
            // the new one must list "paramedicput" too for state 2 to be reached.
            const BLWString file = EActionEnterCar::PrototypeWithoutPatient(prototype->GetFileName());
            if (!(file == prototype->GetFileName()))
                mOwner->ChangePrototype(file);
        }
        mOwner->PlayAnimation(BLString("paramedicget"), 0, 1, 0);
        if (person.mLifeState >= kPersonDying)
            person.PlayAnimation(BLString("unconscious03"), 0, 1, 0);
        else
            person.PlayInjuredAnimation();
        // The link is cut before the person is placed. The person takes the owner's rotation here,
        // whereas a diver's drop keeps the person's own.
        Release(person);
        person.SetTransformAndPlace(target, mOwner->GetRotation());
        mState = 2;
        return kActionRunning;
    }
    // State 2, and any other number a record may hold: wait for the owner's last animation, then
    // let it idle.
    default:
        if (!mOwner->IsAnimationFinished())
            return kActionRunning;
        if (EPerson* owner = EActor::AsPerson(mOwner))
            owner->PlayIdleAnimation();
        RefreshInfoBar();
        return kActionDone;
    }
}

void EActionUnloadPerson::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mPersonId);
}

bool EActionUnloadPerson::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mPersonId);
    // Written as an unsigned count, which suits the states 0 to 2; SerializeFrom must read it as a
    // count too, after the identifier.
    archive->WriteCount(static_cast<uint32_t>(mState));
    return true;
}

bool EActionUnloadPerson::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t personId = 0;
    uint32_t state = 0;
    in.Int(personId);
    in.Count(state);
    if (!in.Ok())
        return false;
    // Reached just when both values were read, so the identifier and the state always belong to
    // the same record.
    mPersonId = personId;
    mState = static_cast<int32_t>(state);
    return true;
}
