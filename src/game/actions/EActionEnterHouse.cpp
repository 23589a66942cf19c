/*
 * Moves a person through the entrance of an open house to a free place inside, over as many ticks
 * as that takes. Each update looks up the house and the owner afresh, then passes the same gates
 * in order: the one-time distance check, the way in from a ladder basket, the refusal test, the
 * door wait, the choice of a target, one step, the arrival. The three flags remember which
 * one-time stages are done, and they are saved with the target so that a loaded game goes on
 * mid-walk. Finding places and stepping are left to the housewalk helpers.
 */
#include "game/actions/EActionEnterHouse.h"

#include "game/actions/EActionHouseWalk.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUpdateEnteredHouse.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

namespace
{

using housewalk::FreePlaceTry;

// Insert mode: right behind the head.
constexpr int32_t kAfterHead = 2;
// The fire axe opens locked doors by force; its carrier gets no door hint.
constexpr int32_t kFireAxe = 512;
constexpr int32_t kRoleSquad = 2;

EPerson* PersonById(int32_t id)
{
    // An id of -1 stands for nobody and is answered without asking the scene.
    const EScene* scene = EScene::GetInstance();
    return id != -1 && scene != nullptr ? scene->GetPerson(id) : nullptr;
}

// The turntable ladder whose basket the person stands in; null when it is
// in no vehicle or in one without a ladder.
EVFTurntableLadder* BasketLadderOf(const EPerson& person)
{
    EVehicle* vehicle = person.GetVehicle();
    EVehicleFunction* function = vehicle != nullptr ? vehicle->GetEquipment() : nullptr;
    if (function == nullptr || function->GetType() != EVFTurntableLadder::kFunctionType)
        return nullptr;
    // The cast is unchecked and relies on the function type compared just above.
    return static_cast<EVFTurntableLadder*>(function);
}

} // namespace

EActionEnterHouse::EActionEnterHouse()
{
    mInterruptible = false;
}

bool EActionEnterHouse::Init(EGenericObject* owner, EGenericObject* house)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr || EActor::AsOpenHouse(house) == nullptr)
        return false;
    mHouse = house->GetId();
    // Re-arms the one-time stages. mTarget needs no reset, because Update assigns it before the
    // first step while mWalkStarted is false.
    mDoorOpened = false;
    mWalkStarted = false;
    mCheckDistance = true;
    return true;
}

bool EActionEnterHouse::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                       int32_t value2)
{
    (void)value1;
    (void)value2;
    return Init(owner, object);
}

bool EActionEnterHouse::InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg)
{
    return Init(owner, EActor::AsOpenHouse(leg.mObject));
}

int32_t EActionEnterHouse::Update()
{
    const EScene* scene = EScene::GetInstance();
    EOpenHouse* house = scene != nullptr ? scene->GetOpenHouse(mHouse) : nullptr;
    EPerson* owner = EActor::AsPerson(mOwner);
    if (house == nullptr || owner == nullptr)
        return kActionFailed;

    if (mCheckDistance)
    {
        owner->SetKinematic(true);
        const kit::Vector outside = house->GetEntrancePosition(true);
        // The limit itself still passes: a person at 50.0 may enter, one at 50.1 fails the action.
        if (owner->GetDistanceToPoint(outside) > kMaxDistance)
        {
            ConsolePrintf("?ActionEnterHouse: Entrance door is too far away to enter house at %.0f/%.0f",
                          static_cast<double>(outside.x), static_cast<double>(outside.y));
            return kActionFailed;
        }
        // Cleared for good once passed, since the walk itself takes the person away from the
        // outside point.
        mCheckDistance = false;
    }

    // Comes before the refusal test and the door wait, so neither a locked entrance nor a fire
    // holds up a person in a basket.
    if (BasketLadderOf(*owner) != nullptr)
        return EnterFromBasket(*owner, *house);
    // Tested on every tick, so an entrance that gets locked during the walk still fails the
    // action.
    if (IsRefused(*owner, *house))
        return kActionFailed;
    if (housewalk::WaitForDoor(*owner, *house, mDoorOpened))
        return kActionRunning;
    mDoorOpened = false;

    if (!mWalkStarted)
    {
        mTarget = house->GetEntrancePosition(false);
        housewalk::TurnTowards(*owner, mTarget);
        // The owner stands at the inside point only for the search and is moved back before the
        // result is looked at, so it is at its old position whether or not a place was found.
        const kit::Vector back = owner->GetPosition();
        owner->SetPosition(mTarget);
        kit::Vector place = mTarget;
        const bool found = housewalk::FindFreePlace(
            *owner, place, {FreePlaceTry{30.0f, 0.5f}, FreePlaceTry{100.0f, 2.0f}}, housewalk::kInsideFlags);
        owner->SetPosition(back);
        if (!found)
            return kActionFailed;
        mTarget = place;
        // Pushed after mTarget has become the free place, and under mWalkStarted, without which
        // every tick of the walk would queue another one.
        owner->PushAction<EActionUpdateEnteredHouse>(kAfterHead, mTarget, house);
        owner->UpdateMoveAnimation(false, false);
        mWalkStarted = true;
    }

    const kit::Vector at = housewalk::Step(*owner, mTarget);
    // An exact comparison without tolerance: the walk ends only when Step returns the very
    // coordinates of mTarget.
    if (at.x != mTarget.x || at.y != mTarget.y || at.z != mTarget.z)
        return kActionRunning;
    return Arrive(*owner, *house);
}

int32_t EActionEnterHouse::EnterFromBasket(EPerson& owner, EOpenHouse& house)
{
    // Not null here, as Update has just made the same lookup. The pointer is kept because the
    // lookup finds nothing once the owner's vehicle is cleared below.
    EVFTurntableLadder* ladder = BasketLadderOf(owner);
    if (ladder->mBasketMoving != 0)
        return kActionRunning;
    kit::Vector place = house.GetEntrancePosition(false);
    owner.PushAction<EActionUpdateEnteredHouse>(kAfterHead, place, &house);
    const kit::Vector back = owner.GetPosition();
    owner.SetPosition(place);
    if (!housewalk::FindFreePlace(owner, place, {FreePlaceTry{30.0f, 2.0f}, FreePlaceTry{100.0f, 3.0f}},
                                  housewalk::kInsideFlags))
    {
        // House, vehicle and basket are changed only after a successful search, so the position is
        // all that has to be put back on the person.
        owner.SetPosition(back);
        housewalk::UpdateHouseByPosition(owner);
        return kActionDone;
    }
    owner.SetPosition(place);
    owner.SetPlacement(EGenericObject::kPlacementCustom);
    owner.SetHouse(&house);
    owner.SetVehicle(nullptr);
    // A led person takes precedence; a carried one is looked at only when nobody is led, and gets
    // the house but no position here.
    if (EPerson* follower = PersonById(owner.mLinkedPersonId))
    {
        const kit::Matrix3 rotation = owner.GetRotation();
        kit::Vector anchor;
        follower->GetAnchorOffset(anchor);
        // The anchor is turned by the owner's rotation and added to its place. Without rotation,
        // an anchor of (0, 40, 0) and a place of (100, 200, 0) put the follower at (100, 240, 0).
        const kit::Vector offset = rotation * anchor;
        follower->SetRotation(rotation);
        follower->SetPosition(kit::Vector(place.x + offset.x, place.y + offset.y, place.z + offset.z, 1.0f));
        follower->SetPlacement(EGenericObject::kPlacementCustom);
        if (follower->IsSelected())
            follower->PlaceSelectionMarker(follower->GetPosition());
        follower->SetHouse(&house);
    }
    else if (EPerson* carried = PersonById(owner.mCarriedPersonId))
    {
        carried->SetHouse(&house);
    }
    ladder->SetBasketPerson(nullptr);
    house.UpdateEntrance();
    return kActionDone;
}

bool EActionEnterHouse::IsRefused(EPerson& owner, EOpenHouse& house) const
{
    if (house.IsEntranceLocked())
    {
        // The axe only silences the hint; its carrier is refused at a locked entrance all the
        // same.
        if ((owner.GetEquipment() & kFireAxe) == 0)
            housewalk::PlayHint(kDoorClosedHint, owner);
        return true;
    }
    // Fire stops role 2 alone, and of that role only those who have neither the extinguish-only
    // trait nor firefighter commands.
    if (house.IsBurning() && owner.GetRoleType() == kRoleSquad && !owner.CanOnlyExtinguish() &&
        !owner.HasFirefighterCommands())
    {
        housewalk::PlayHint(kNoGoHint, owner);
        return true;
    }
    return false;
}

int32_t EActionEnterHouse::Arrive(EPerson& owner, EOpenHouse& house)
{
    kit::Vector place = owner.GetPosition();
    if (housewalk::FindFreePlace(owner, place, {FreePlaceTry{30.0f, 2.0f}, FreePlaceTry{100.0f, 3.0f}},
                                 housewalk::kInsideFlags))
    {
        owner.SetPosition(place);
        return kActionDone;
    }
    ConsolePrintf("?ActionEnterHouse: No free position found behind entrance door.");
    place = house.GetEntrancePosition(true);
    // The second search is made from outside the entrance, so the owner is moved there first.
    owner.SetPosition(place);
    if (!housewalk::FindFreePlace(owner, place, {FreePlaceTry{30.0f, 2.0f}, FreePlaceTry{100.0f, 3.0f}},
                                  housewalk::kInsideFlags))
    {
        ConsolePrintf("?ActionEnterHouse: No free position found before house.");
        // Back on the target, so that the next tick resumes from inside and not from the outside
        // point.
        owner.SetPosition(mTarget);
        return kActionRunning;
    }
    owner.SetTransformAndPlace(place, owner.GetRotation());
    housewalk::UpdateHouseByPosition(owner);
    return kActionFailed;
}

void EActionEnterHouse::Stop(bool aborted)
{
    housewalk::StopWalking(mOwner, aborted);
}

void EActionEnterHouse::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mHouse);
}

bool EActionEnterHouse::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads in this same order, which differs from the order of the members. Two
    // swapped flags would load without an error.
    archive->WriteInt(mHouse);
    archive->WriteBool(mDoorOpened);
    archive->WriteBool(mCheckDistance);
    archive->WriteBool(mWalkStarted);
    saverecord::WriteVector(archive, mTarget);
    return true;
}

bool EActionEnterHouse::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    // Read into locals first, so a short record leaves this class's members as they were.
    int32_t house = 0;
    bool doorOpened = false;
    bool checkDistance = true;
    bool walkStarted = false;
    kit::Vector target(0.0f, 0.0f, 0.0f, 1.0f);
    in.Int(house);
    in.Bool(doorOpened);
    in.Bool(checkDistance);
    in.Bool(walkStarted);
    in.Vector(target);
    if (!in.Ok())
        return false;
    mHouse = house;
    mDoorOpened = doorOpened;
    mCheckDistance = checkDistance;
    mWalkStarted = walkStarted;
    mTarget = target;
    return true;
}
