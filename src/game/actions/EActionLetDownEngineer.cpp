/*
 * Lowers one engineer from a hovering helicopter on its second rope, driven by a state number that
 * Update advances. Door, operator, rope and person run on their own, so most states merely poll
 * one of them and move on when it is finished. The engineer is known by id between calls and is
 * looked up afresh each time. States 3 to 5 are the stretch in which he has left his seat but is
 * not yet released, and both the vanished-person branch and Stop rely on exactly that range.
 */
#include "game/actions/EActionLetDownEngineer.h"

#include "game/actions/HelicopterRopeSteps.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Offsets relative to the helicopter: the door seat, the point the rope hangs from, and the
// person's shift from that point. Their fourth component is 0, whereas the world positions built
// below use 1.
const kit::Vector kSeat(10.0f, 45.0f, 0.0f, 0.0f);
const kit::Vector kRopePoint(-10.0f, 80.0f, 35.0f, 0.0f);
const kit::Vector kOnRope(-15.0f, -10.0f, 0.0f, 0.0f);

EPerson* PersonById(int32_t id)
{
    // Both 0 and -1 stand for nobody, so neither is passed to the scene.
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 && id != 0 ? scene->GetPerson(id) : nullptr;
}

EPerson* FirstEngineer(const EVehicle& helicopter)
{
    // Goes by seat order; empty seats and ids without a person are passed over.
    for (int32_t id : helicopter.mSeats)
    {
        EPerson* person = PersonById(id);
        if (person != nullptr && person->HasCommand(BLString(EActionLetDownEngineer::kEngineerCommand)))
            return person;
    }
    return nullptr;
}

} // namespace

EActionLetDownEngineer::~EActionLetDownEngineer()
{
    // Covers an action destroyed without a Stop, whose winch sample would otherwise go on playing.
    helirope::StopWinch(mSoundHandle);
}

bool EActionLetDownEngineer::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    // Stop reads any state above 1 as having taken the helicopter's orders away, so the start
    // value must not be higher.
    mState = 1;
    mTimer = 0.0f;
    return true;
}

int32_t EActionLetDownEngineer::Update()
{
    // Runs on in every state; the door states set it to zero so that the pause counts from the
    // door's start.
    mTimer += TickSeconds();
    EVehicle* helicopter = EActor::AsVehicle(mOwner);
    auto* rope = dynamic_cast<EVFRescueHelicopter*>(helirope::HelicopterOf(mOwner, kHelicopterType));
    if (helicopter == nullptr || rope == nullptr)
        return kActionFailed;
    EPerson* person = PersonById(mPerson);
    // a vanished engineer is skipped: the rope comes up empty
    if (person == nullptr && mState >= 3 && mState <= 5)
    {
        rope->mRope2PersonAId = -1;
        rope->RaiseRope2(nullptr, nullptr);
        helirope::RestartWinch(mSoundHandle, *helicopter);
        mState = 6;
        return kActionRunning;
    }

    switch (mState)
    {
    case 1:
        helicopter->PlayAnimOpenDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        mTimer = 0.0f;
        mState = 2;
        helicopter->SetCommandable(false, 0);
        break;
    case 2:
    {
        if (mTimer < helirope::kDoorPause)
            break;
        EPerson* engineer = FirstEngineer(*helicopter);
        // The timer is already past the pause, so the search repeats on every Update until an
        // engineer is aboard or the action is stopped.
        if (engineer == nullptr)
            break;
        // Stored before the state changes, since later Updates and Stop find him only through this
        // id.
        mPerson = engineer->GetId();
        helicopter->RemovePassenger(engineer);
        engineer->SetCommandable(false, 0);
        helirope::SeatPerson(*engineer, helirope::VehiclePoint(*helicopter, kSeat),
                             helirope::TurnedRotation(helicopter->GetRotation(), kSeatTurn));
        helirope::PlayOperator(*rope, "out");
        mState = 3;
        break;
    }
    case 3:
        // Both the person's movement and the operator's must be over before the rope takes his
        // weight.
        if (person->IsAnimationFinished() && helirope::OperatorDone(*rope))
        {
            person->PlayAnimation(BLString("engineer_roping"), 1, 0, 0);
            const kit::Vector ropePoint = helirope::VehiclePoint(*helicopter, kRopePoint);
            // Turned with the helicopter so that he hangs on the same side of the rope at any
            // heading. Without rotation and with the rope point at (100, 200, 300), he is placed
            // at (85, 190, 300).
            const kit::Vector offset = helicopter->GetRotation() * kOnRope;
            person->SetTransform(
                kit::Vector(ropePoint.x + offset.x, ropePoint.y + offset.y, ropePoint.z + offset.z, 1.0f),
                helicopter->GetRotation());
            // The rope drops straight down, so x and y stay those of the rope point and only the
            // height is replaced. Without a scene the rope point's own height is kept.
            kit::Vector target = ropePoint;
            if (EScene* scene = EScene::GetInstance())
                target.z = scene->GetGrid().GetGroundHeight(
                    kit::Vector(ropePoint.x, ropePoint.y, ropePoint.z + helirope::kGroundProbe, 1.0f));
            target.z += helirope::kRopeAboveGround;
            rope->SetRope2Target(target, person);
            helirope::RestartWinch(mSoundHandle, *helicopter);
            mState = 4;
        }
        break;
    case 4:
        if (rope->IsRope2AtTarget())
        {
            person->PlayIdleAnimation();
            helirope::StopWinch(mSoundHandle);
            mState = 5;
        }
        break;
    // Releases him from the rope before raising it, so that it goes up without him. From state 6
    // on he is on his own, and Stop no longer moves him.
    case 5:
        rope->mRope2PersonAId = -1;
        person->SetContainer(nullptr);
        person->SetPlacement(EGenericObject::kPlacementCustom);
        person->SetCommandable(true, 0);
        helirope::LowerRopeCount(*person);
        person->SetHeightOffset(0.0f);
        rope->RaiseRope2(nullptr, nullptr);
        helirope::RestartWinch(mSoundHandle, *helicopter);
        mState = 6;
        break;
    // The same query as in state 4, but the target is now the raised position.
    case 6:
        if (rope->IsRope2AtTarget())
        {
            rope->HideRope2();
            helirope::PlayOperator(*rope, "in");
            helirope::StopWinch(mSoundHandle);
            mState = 7;
        }
        break;
    case 7:
        if (helirope::OperatorDone(*rope))
            mState = 8;
        break;
    case 8:
        helicopter->PlayAnimCloseDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        mTimer = 0.0f;
        mState = 9;
        break;
    case 9:
        if (mTimer > helirope::kDoorPause)
            mState = 10;
        break;
    case 10:
        helicopter->SetCommandable(true, 0);
        return kActionDone;
    // An unknown state number changes nothing and keeps the action running until it is stopped.
    default:
        break;
    }
    return kActionRunning;
}

void EActionLetDownEngineer::Stop(bool aborted)
{
    (void)aborted;
    helirope::StopWinch(mSoundHandle);
    if (mOwner == nullptr)
        return;
    // taken from his seat and not yet down: he would stay hanging
    if (mState >= 3 && mState <= 5)
    {
        if (EPerson* person = PersonById(mPerson))
            helirope::SetDownBelow(*person);
        // Both person ids are cleared before hiding, so the rope keeps no link to the engineer who
        // was just set down.
        if (auto* rope = dynamic_cast<EVFRescueHelicopter*>(helirope::HelicopterOf(mOwner, kHelicopterType)))
        {
            rope->mRope2PersonAId = -1;
            rope->mRope2PersonBId = -1;
            rope->HideRope2();
        }
    }
    // it took the helicopter's orders away when it opened the door
    if (mState > 1)
        mOwner->SetCommandable(true, 0);
}

bool EActionLetDownEngineer::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    helirope::WriteLetDownRecord(archive, mState, mTimer, mPerson, mSoundHandle);
    return true;
}

bool EActionLetDownEngineer::SerializeFrom(EArchive* archive)
{
    // The base part has to be read first, in the order it was written; if it fails, the record
    // after it is not touched. The owner is passed along because restarting the winch needs a
    // helicopter to play it on.
    return EAction::SerializeFrom(archive) &&
           helirope::ReadLetDownRecord(archive, mOwner, mState, mTimer, mPerson, mSoundHandle);
}
