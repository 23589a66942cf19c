/*
 * Puts a person into a ladder's basket and waits for the basket to travel. Update finds the
 * vehicle by its id on each call, lets the vehicle's own actions finish, and then either watches a
 * move already ordered or checks the conditions and calls StepIn, which orders it. The ladder's
 * raised flag, compared with the value noted in StepIn, tells when the move is over. After a load,
 * the first update that finds the vehicle idle rebuilds both move flags from the ladder before it
 * uses them.
 */
#include "game/actions/EActionEnterBasket.h"

#include "game/actions/EActionBasketDown.h"
#include "game/actions/EActionBasketUp.h"

#include "game/actions/EActionPush.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

EPerson* PersonById(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && id >= 0 ? scene->GetPerson(id) : nullptr;
}

// The person it leads; a person linked to itself leads nobody.
EPerson* FollowerOf(const EPerson& person)
{
    return person.mLinkedPersonId != person.GetId() ? PersonById(person.mLinkedPersonId) : nullptr;
}

float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool EActionEnterBasket::Init(EGenericObject* owner, EGenericObject* vehicle)
{
    EAction::Init(owner);
    if (vehicle == nullptr)
        return false;
    mVehicle = vehicle->GetId();
    mMoveOrdered = false;
    mBasketWasUp = false;
    mFlagsPending = false;
    return true;
}

int32_t EActionEnterBasket::Update()
{
    EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? EActor::AsVehicle(scene->GetGenericObject(mVehicle)) : nullptr;
    EPerson* person = EActor::AsPerson(mOwner);
    if (vehicle == nullptr || person == nullptr)
        return kActionFailed;
    // Covers the basket move that StepIn pushed as well, so the raised flag is compared after that
    // action has gone.
    if (vehicle->HasActions())
        return kActionRunning;
    if (vehicle->GetFunctionType() != kLadderType)
        return kActionFailed;
    auto& ladder = static_cast<EVFTurntableLadder&>(*vehicle->GetEquipment());
    if (mFlagsPending)
    {
        // the vehicle's own actions are over: a move the person ordered has
        // ended unless the basket still moves
        mFlagsPending = false;
        mMoveOrdered = ladder.GetBasketPersonId() == person->GetId();
        const bool raised = ladder.mBasketUp != 0;
        // At rest and raised, was-up becomes false, so the comparison below finds true against
        // false and the action is done; still moving and raised, it becomes true and the action
        // goes on waiting.
        mBasketWasUp = ladder.mBasketMoving != 0 ? raised : !raised;
    }

    const EObject* basket = ladder.GetBasket();
    // A ladder without a basket gives 201, just past the reach, so the distance tests treat it as
    // too far away.
    const float distance =
        basket != nullptr ? Distance2D(person->GetPosition(), basket->GetPosition()) : kReach + 1.0f;
    EOpenHouse* house = person->GetHouse();
    const bool company = PersonById(person->mCarriedPersonId) != nullptr || FollowerOf(*person) != nullptr;
    if (house != nullptr && company && distance > kReach)
    {
        person->GoToObject(1, house, kHouseTargetKind, 0, 50, 200);
        return kActionRunning;
    }

    // Must come before the checks below: once the person has stepped in, the basket is occupied by
    // the owner itself and the occupancy test would fail the action.
    if (mMoveOrdered)
        return (ladder.mBasketUp != 0) != mBasketWasUp ? kActionDone : kActionRunning;

    if (vehicle->mDestroyed != 0 || ladder.mInstalled == 0)
        return kActionFailed;
    if (ladder.mBasketMoving != 0)
        return kActionRunning;
    if (basket == nullptr || distance > kReach || ladder.GetBasketPerson() != nullptr)
        return kActionFailed;
    StepIn(*person, *vehicle, ladder);
    return kActionRunning;
}

void EActionEnterBasket::StepIn(EPerson& person, EVehicle& vehicle, EVFTurntableLadder& ladder)
{
    if (person.GetHouse() != nullptr)
    {
        person.SetHouse(nullptr);
        EPerson* other = PersonById(person.mCarriedPersonId);
        if (other == nullptr)
            other = FollowerOf(person);
        // One companion is taken along out of the house: the carried person, or else the one led.
        if (other != nullptr)
        {
            other->SetHouse(nullptr);
            if (other->mLifeState < kPersonInjured)
                other->PlayIdleAnimation();
        }
    }

    // Read before the move is pushed, as the end of the action is judged against this value.
    mBasketWasUp = ladder.mBasketUp != 0;
    mMoveOrdered = true;
    ladder.SetBasketPerson(&person);
    person.SetPlacement(EGenericObject::kPlacementFree);
    // it now stands in this vehicle's basket; bound to the vehicle, its
    // volumes do not block the ladder's own moves
    person.SetVehicle(&vehicle);
    person.SetLinkedVehicle(&vehicle);
    // the basket goes the other way, after whatever the vehicle does now
    if (mBasketWasUp)
        vehicle.PushAction<EActionBasketDown>(0, 0.0f, 0.0f, 0.0f);
    else
        vehicle.PushAction<EActionBasketUp>(0);
}

void EActionEnterBasket::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVehicle);
}

bool EActionEnterBasket::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mVehicle);
    return true;
}

bool EActionEnterBasket::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t vehicle = -1;
    if (!maprecord::ReadInt(archive, vehicle))
        return false;
    mVehicle = vehicle;
    mMoveOrdered = false;
    mBasketWasUp = false;
    // Leaves the reading of the ladder to Update, which looks the vehicle up by id.
    mFlagsPending = true;
    return true;
}
