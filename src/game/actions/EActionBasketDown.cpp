/*
 * Lowers the ladder as a state machine that makes at most one small movement per update, in the
 * reverse order of raising it. Update finds the vehicle and ladder afresh each time, starts the
 * winch loop once and then runs the current state; a state that finds its goal reached only moves
 * on to the next. Prepare serves the first state, and LetOut empties the basket after the last
 * retraction. The sound handle belongs to the action and is released by the destructor or replaced
 * on loading.
 */
#include "game/actions/EActionBasketDown.h"

#include "game/actions/EActionBasket.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnlinkPerson.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>

namespace
{

// A walk that takes the walker the part of its distance further away from
// the object.
void WalkFurtherFrom(EGenericObject& walker, const EGenericObject& from, float part)
{
    // The goal lies on the line from the object through the walker: with a part of 0.06, a walker
    // 200 away is sent to a point 212 away. Setting w to 1 makes the goal a point whatever the
    // vector arithmetic left there.
    const kit::Vector& at = walker.GetPosition();
    const kit::Vector away = at - from.GetPosition();
    kit::Vector goal = at + away * part;
    goal.w = 1.0f;
    walker.GoToGroundPoint(0, goal, false);
}

} // namespace

EActionBasketDown::EActionBasketDown()
{
    mInterruptible = false;
}

EActionBasketDown::~EActionBasketDown()
{
    basketaction::StopLoop(mSound);
}

bool EActionBasketDown::Init(EGenericObject* owner, float x, float y, float z)
{
    EAction::Init(owner);
    mState = 0;
    mSound = 0;
    mStartSound = true;
    mExitPoint = kit::Vector(x, y, z, 1.0f);
    return true;
}

// Both kinds of owner lead to the same vehicle here. The result is null for a person outside a
// vehicle, and Update then ends the action through the missing ladder.
EVehicle* EActionBasketDown::FindVehicle() const
{
    if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
        return vehicle;
    const EPerson* person = EActor::AsPerson(mOwner);
    return person != nullptr ? person->GetVehicle() : nullptr;
}

int32_t EActionBasketDown::Update()
{
    EVehicle* vehicle = FindVehicle();
    EVFTurntableLadder* ladder = basketaction::LadderOf(vehicle);
    if (ladder == nullptr)
        return kActionDone;
    if (mStartSound)
    {
        mSound = basketaction::StartLoop(basketaction::kDownSound, vehicle);
        mStartSound = false;
    }

    switch (mState)
    {
    case 0:
        // Prepare runs on each update of this state, not just on the first, so whatever is added
        // to it must bear repetition. If each step is applied in full, an extension of 35 goes to
        // 33, 31 and 29, and the fourth update changes the state.
        Prepare(*vehicle, *ladder);
        if (ladder->mExtension > kTurnExtension)
            ladder->Extend(kExtendStep);
        else
            mState = 1;
        return kActionRunning;
    case 1:
        // turned from 0 in steps of 2 only, the ladder comes back to exactly
        // 0; a last step shorter than 2 gets there from anywhere else
        if (ladder->mYaw > 0.0f)
            ladder->RotateYaw(-std::min(kTurnStep, ladder->mYaw));
        else if (ladder->mYaw < 0.0f)
            ladder->RotateYaw(std::min(kTurnStep, -ladder->mYaw));
        else
            mState = 2;
        return kActionRunning;
    case 2:
        // A raised ladder has a negative pitch, so positive steps bring it down to the horizontal
        // at 0.
        if (ladder->mPitch < 0.0f)
            ladder->RotatePitch(kElevateStep);
        else
            mState = 3;
        return kActionRunning;
    case 3:
        if (ladder->mExtension > 0.0f)
        {
            ladder->Extend(kExtendStep);
            return kActionRunning;
        }
        ladder->mBasketMoving = 0;
        if (EPerson* person = ladder->GetBasketPerson())
        {
            const int32_t result = LetOut(*vehicle, *ladder, *person);
            // LetOut answers running when the person is out, which falls through to state 4. A
            // failure is returned at once and leaves the person in the basket, with the moving
            // flag already cleared.
            if (result != kActionRunning)
                return result;
        }
        mState = 4;
        return kActionRunning;
    case 4:
        return kActionDone;
    default:
        return kActionFailed;
    }
}

void EActionBasketDown::Prepare(EVehicle& vehicle, EVFTurntableLadder& ladder)
{
    EGenericObject* served = ladder.GetTarget();
    if (served != nullptr)
        basketaction::SetArrived(served, false);
    ladder.mBasketMoving = 1;
    ladder.mBasketUp = 0;
    ladder.mUsingCannon = 0;
    EPerson* person = ladder.GetBasketPerson();
    if (person == nullptr)
        return;
    // Applies only when the vehicle itself owns the action and there is no served object. A person
    // who owns the action keeps its orders, as does one whose current action is not interruptible.
    if (served == nullptr && mOwner == &vehicle)
    {
        // the person rides down on the vehicle's order: it stops what it
        // was told to do
        person->PlayIdleAnimation();
        const EAction* head = person->GetActionList().GetHead();
        if (head == nullptr || head->IsInterruptible())
            person->PushAction<EActionWait>(4, 0.0f);
    }
    person->SetHouse(nullptr);
}

// Moves the basket person, and anyone it leads, from the vehicle to the ground. The free place is
// searched for before anything is changed, so a failure leaves person, link and ladder as they
// were.
int32_t EActionBasketDown::LetOut(EVehicle& vehicle, EVFTurntableLadder& ladder, EPerson& person)
{
    kit::Vector spot = vehicle.GetCommandTargetPosition(&person, kExitKind, nullptr);
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr || !finder->FindFreePosition(&person, spot, kExitRadius, kExitMargin, 0, nullptr))
    {
        ConsolePrintf("?no position found to remove person from DLK");
        return kActionFailed;
    }
    person.SetPlacement(EGenericObject::kPlacementCustom);
    person.SetPosition(spot);
    person.SetVehicle(nullptr);
    // Only a person who owns the action has an exit point of its own to walk to; on a vehicle's
    // order the person is just set down.
    if (&person == mOwner)
        person.GoToGroundPoint(0, mExitPoint, false);

    const EScene* scene = EScene::GetInstance();
    // An identifier of -1 means nobody is led. A led person the scene no longer finds is treated
    // the same way, and then no unlink is queued.
    EPerson* led =
        scene != nullptr && person.mLinkedPersonId != -1 ? scene->GetPerson(person.mLinkedPersonId) : nullptr;
    if (led != nullptr)
    {
        const kit::Matrix3& rotation = person.GetRotation();
        led->SetRotation(rotation);
        kit::Vector anchor;
        led->GetAnchorOffset(anchor);
        // The led person's anchor offset is turned by the leader's rotation and added to the
        // leader's new position. Without a rotation, a leader at (100, 50, 0) and an offset of (0,
        // 10, 0) give (100, 60, 0). This needs the leader to be placed first.
        kit::Vector at = person.GetPosition() + rotation * anchor;
        at.w = 1.0f;
        led->SetPlacement(EGenericObject::kPlacementCustom);
        led->SetPosition(at);
        if (led->IsSelected())
            led->PlaceSelectionMarker(at);
        person.PushAction<EActionUnlinkPerson>(0);
    }

    ladder.SetBasketPerson(nullptr);
    if (const EGenericObject* served = ladder.GetTarget())
    {
        // The distances are measured from the new ground positions, so both people must be placed
        // before this. At 300 from the served object the basket person walks 18 further and the
        // led person 30.
        WalkFurtherFrom(person, *served, kBasketPersonFurther);
        if (led != nullptr)
            WalkFurtherFrom(*led, *served, kLedPersonFurther);
    }
    return kActionRunning;
}

bool EActionBasketDown::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mState);
    archive->WriteInt(mSound);
    archive->WriteBool(mStartSound);
    // Only x, y and z are stored; loading sets w to 1 again, as Init does.
    const float exit[3] = {mExitPoint.x, mExitPoint.y, mExitPoint.z};
    archive->WriteVector(exit);
    return true;
}

bool EActionBasketDown::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t state = 0;
    int32_t sound = 0;
    bool startSound = false;
    float exit[3] = {0.0f, 0.0f, 0.0f};
    // Reading stops at the first failure, before any of this class's own members is changed. The
    // order must match SerializeTo.
    if (!maprecord::ReadInt(archive, state) || !maprecord::ReadInt(archive, sound) ||
        !maprecord::ReadBool(archive, startSound) || !maprecord::ReadVector(archive, exit))
        return false;
    mState = state;
    mStartSound = startSound;
    mExitPoint = kit::Vector(exit[0], exit[1], exit[2], 1.0f);
    // the saved handle named a sample of the session that wrote the record
    basketaction::StopLoop(mSound);
    // A record with handle 0 starts nothing here. If its start flag is still set, the next update
    // starts the loop.
    mSound = sound != 0 ? basketaction::StartLoop(basketaction::kDownSound, mOwner) : 0;
    return true;
}
