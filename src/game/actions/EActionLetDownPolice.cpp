/*
 * Empties a police helicopter one passenger at a time on its second rope. States 1 to 3 form a
 * loop that seats a person at the door, lowers him and brings the rope back up, and it repeats
 * while anybody is left in the seats; states 4 and 5 then close the door and return the orders.
 * mPerson names only the one currently on his way down. The winch sample starts with the first
 * round and plays on through the whole loop.
 */
#include "game/actions/EActionLetDownPolice.h"

#include "game/actions/HelicopterRopeSteps.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFPoliceHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

namespace
{

// The seat is an offset from the helicopter, but the rope offset is turned by the seated person's
// rotation.
const kit::Vector kSeat(10.0f, 45.0f, 0.0f, 0.0f);
const kit::Vector kRopeOffset(-20.0f, -20.0f, 0.0f, 0.0f);

EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 && id != 0 ? scene->GetPerson(id) : nullptr;
}

// Answers two questions for Update: who goes next, and whether the loop has to run again. Seats
// whose id finds no person do not count.
EPerson* FirstPassenger(const EVehicle& helicopter)
{
    for (int32_t id : helicopter.mSeats)
    {
        if (EPerson* person = PersonById(id))
            return person;
    }
    return nullptr;
}

} // namespace

EActionLetDownPolice::~EActionLetDownPolice()
{
    helirope::StopWinch(mSoundHandle);
}

bool EActionLetDownPolice::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    // Stop takes any state above 0 to mean that the door was opened and the orders were taken
    // away.
    mState = 0;
    mTimer = 0.0f;
    mSoundHandle = 0;
    return true;
}

int32_t EActionLetDownPolice::Update()
{
    mTimer += TickSeconds();
    EVehicle* helicopter = EActor::AsVehicle(mOwner);
    auto* rope = dynamic_cast<EVFPoliceHelicopter*>(helirope::HelicopterOf(mOwner, kHelicopterType));
    if (helicopter == nullptr || rope == nullptr)
        return kActionFailed;

    switch (mState)
    {
    case 0:
        helicopter->PlayAnimOpenDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        mTimer = 0.0f;
        mState = 1;
        helicopter->SetCommandable(false, 0);
        break;
    case 1:
    {
        // The timer is reset with the door in state 0 but not when the loop returns here, so only
        // the first passenger waits; the next ones find the pause long over.
        if (mTimer < helirope::kDoorPause)
            break;
        // A handle below 1 means no sample is playing. Later rounds find the first one still
        // running and do not start another on top of it.
        if (mSoundHandle < 1)
            mSoundHandle = helirope::StartWinch(*helicopter);
        EPerson* person = FirstPassenger(*helicopter);
        if (person == nullptr)
            break;
        mPerson = person->GetId();
        // Taken out of his seat now, so that FirstPassenger in state 3 reports only those who are
        // still to come.
        helicopter->RemovePassenger(person);
        person->SetCommandable(false, 0);
        helirope::SeatPerson(*person, helirope::VehiclePoint(*helicopter, kSeat),
                             helirope::TurnedRotation(helicopter->GetRotation(), kSeatTurn));
        person->PlayAnimation(BLString("roping"), 1, 0, 0);
        // Starts part of the way into the animation instead of at its beginning, as he is already
        // sitting at the door.
        person->SetAnimationTime(helirope::kSitDownShare * person->GetAnimationLength(), false);
        // Has to follow SeatPerson, because it uses the position and rotation he has at the door.
        // For an unrotated person at (100, 200, 300) the rope goes down at x 80 and y 180, with
        // the height taken from the ground below.
        const kit::Vector offset = person->GetRotation() * kRopeOffset;
        const kit::Vector& at = person->GetPosition();
        kit::Vector point(at.x + offset.x, at.y + offset.y, at.z, 1.0f);
        if (EScene* scene = EScene::GetInstance())
            point.z = scene->GetGrid().GetGroundHeight(
                kit::Vector(point.x, point.y, point.z + helirope::kGroundProbe, 1.0f));
        point.z += helirope::kRopeAboveGround;
        rope->SetRope2Target(point, person);
        mState = 2;
        break;
    }
    case 2:
        if (rope->IsRope2AtTarget())
        {
            // Should he have vanished meanwhile, the rope still goes up and the loop carries on.
            if (EPerson* person = PersonById(mPerson))
                person->PlayIdleAnimation();
            rope->RaiseRope2();
            mState = 3;
        }
        break;
    case 3:
    {
        if (!rope->IsRope2AtTarget())
            break;
        // Found out before he is released, since it decides both whether he must step aside and
        // where the state machine goes next.
        const bool othersAboard = FirstPassenger(*helicopter) != nullptr;
        EPerson* person = PersonById(mPerson);
        if (person != nullptr && person->GetActionList().IsEmpty())
        {
            person->SetContainer(nullptr);
            person->SetPlacement(EGenericObject::kPlacementCustom);
            kit::Vector place = person->GetPosition();
            if (const ERouteFinder* finder = ERouteFinder::GetInstance())
            {
                // Tries the radii in their given order and stops at the first that yields a free
                // place.
                for (float radius : kFreeRadii)
                {
                    if (finder->FindFreePosition(person, place, radius, kFreeMargin, 0, nullptr))
                        break;
                }
            }
            person->SetPosition(place);
            // Sends him off along the world's x axis so the next one does not come down on top of
            // him. The last passenger may stay where he landed.
            if (othersAboard)
                person->GoToGroundPoint(4, kit::Vector(place.x - kMakeRoom, place.y, place.z, 1.0f), false);
            person->SetCommandable(true, 0);
            helirope::LowerRopeCount(*person);
            person->SetHeightOffset(0.0f);
            rope->RaiseRope2();
        }
        // Cleared before the next round, so that a Stop in state 1 has no link to the one already
        // on the ground.
        mPerson = -1;
        if (othersAboard)
        {
            mState = 1;
            break;
        }
        helicopter->PlayAnimCloseDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        mTimer = 0.0f;
        mState = 4;
        if (mSoundHandle > 0)
        {
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->StopSampleLocal(mSoundHandle);
        }
        // Zeroed even when there is no sound object, so Stop and the destructor are not left with
        // an old handle.
        mSoundHandle = 0;
        break;
    }
    case 4:
        if (mTimer > helirope::kDoorPause)
            mState = 5;
        break;
    case 5:
        helicopter->SetCommandable(true, 0);
        return kActionDone;
    default:
        break;
    }
    return kActionRunning;
}

void EActionLetDownPolice::Stop(bool aborted)
{
    (void)aborted;
    helirope::StopWinch(mSoundHandle);
    if (mOwner == nullptr)
        return;
    // taken from his seat and not yet down: he would stay hanging
    if (mState == 2 || mState == 3)
    {
        if (EPerson* person = PersonById(mPerson))
            helirope::SetDownBelow(*person);
        if (auto* rope = dynamic_cast<EVFPoliceHelicopter*>(helirope::HelicopterOf(mOwner, kHelicopterType)))
        {
            // Both ids are cleared before hiding, so the rope holds on to nobody.
            rope->mRope2PersonAId = -1;
            rope->mRope2PersonBId = -1;
            rope->HideRope2();
        }
        mPerson = -1;
    }
    // it took the helicopter's orders away when it opened the door
    if (mState > 0)
        mOwner->SetCommandable(true, 0);
}

bool EActionLetDownPolice::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // Writes the four values through the shared helper; the matching read helper expects them
    // after the base part, in the same order.
    helirope::WriteLetDownRecord(archive, mState, mTimer, mPerson, mSoundHandle);
    return true;
}

bool EActionLetDownPolice::SerializeFrom(EArchive* archive)
{
    // Short-circuits, so the record is not read when the base part fails.
    return EAction::SerializeFrom(archive) &&
           helirope::ReadLetDownRecord(archive, mOwner, mState, mTimer, mPerson, mSoundHandle);
}
