/*
 * Runs a rope rescue as a state machine in which Update makes at most one transition per tick.
 * Helicopter and person are looked up afresh by Update, and the states after the first allow for a
 * person who has gone. The winch sample belongs to this action: it is started and stopped along
 * with the rope's movement, and both Stop and the destructor end it. From state 2 on the
 * helicopter takes no orders, so either state 11 or Stop has to give them back.
 */
#include "game/actions/EActionEvacuatePerson.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/actions/HelicopterRopeSteps.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

// A destroyed action must not leave the winch sample running, whichever way it ended.
EActionEvacuatePerson::~EActionEvacuatePerson()
{
    helirope::StopWinch(mSoundHandle);
}

bool EActionEvacuatePerson::Init(EGenericObject* owner, EGenericObject* person)
{
    EAction::Init(owner);
    if (EActor::AsPerson(person) == nullptr)
        return false;
    mPerson = person->GetId();
    mState = 1;
    mTimer = 0.0f;
    return true;
}

int32_t EActionEvacuatePerson::Update()
{
    mTimer += TickSeconds();
    // Two views of the same owner: the rope functions need the rescue helicopter class, the doors
    // and transport places the general vehicle. If either is missing the action fails in any
    // state.
    auto* rope = dynamic_cast<EVFRescueHelicopter*>(helirope::HelicopterOf(mOwner, kHelicopterType));
    EVehicle* helicopter = EActor::AsVehicle(mOwner);
    if (rope == nullptr || helicopter == nullptr)
        return kActionFailed;
    EScene* scene = EScene::GetInstance();
    EPerson* person = scene != nullptr && mPerson != -1 ? scene->GetPerson(mPerson) : nullptr;

    switch (mState)
    {
    case 1:
        // Tested before anything has been changed, so a refusal here has nothing to undo. A gap of
        // exactly 30 still passes.
        if (person == nullptr || helicopter->GetDistance(person) > kHoverReach ||
            helicopter->GetFreeTransportPlaces() == 0 || helicopter->GetNumTransported() != 0)
            return kActionFailed;
        mTimer = 0.0f;
        mState = 2;
        helicopter->PlayAnimOpenDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        helicopter->SetCommandable(false, 1);
        // The wait is pushed when the person is idle or busy with something interruptible;
        // otherwise his current action goes on.
        if (const EAction* head = person->GetActionList().GetHead();
            head == nullptr || head->IsInterruptible())
            person->PushAction<EActionWait>(4, kPersonWait);
        break;
    case 2:
        if (mTimer >= helirope::kDoorPause)
        {
            helirope::PlayOperator(*rope, "out");
            mState = 3;
        }
        break;
    case 3:
        if (helirope::OperatorDone(*rope))
        {
            kit::Vector point = helirope::VehiclePoint(*helicopter, rope->mRope2Offset);
            // Just the height depends on the person; x and y stay those of the rope's point on the
            // helicopter, even if he stands a little to the side.
            if (person != nullptr)
                point.z = person->GetPosition().z + helirope::kRopeAboveGround;
            else if (scene != nullptr)
                point.z = scene->GetGrid().GetGroundHeight(
                    kit::Vector(point.x, point.y, point.z + helirope::kGroundProbe, 1.0f));
            helirope::RestartWinch(mSoundHandle, *helicopter);
            rope->SetRope2Target(point, nullptr);
            mState = 4;
        }
        break;
    case 4:
        if (!rope->IsRope2AtTarget())
            break;
        helirope::StopWinch(mSoundHandle);
        // He may have been hurt, led off or removed while the rope came down, so his condition is
        // tested again before he is seated.
        if (person == nullptr || person->mLifeState > kPersonHealthy || person->mCarried != 0)
        {
            rope->RaiseRope2(nullptr, nullptr);
            helirope::RestartWinch(mSoundHandle, *helicopter);
            // State 5 is left out because nobody has to finish sitting down.
            mState = 6;
            break;
        }
        helirope::SeatPerson(*person, helirope::VehiclePoint(*helicopter, rope->mRope2Offset),
                             helirope::TurnedRotation(helicopter->GetRotation(), kSeatTurn));
        person->mRescueState = kRescueOnRope;
        mState = 5;
        break;
    case 5:
        // An animation other than sitdown also counts as finished, so a replaced animation cannot
        // hold the rope down for good.
        if (person == nullptr || person->IsAnimationFinished() ||
            !(person->GetCurrentAnimationName() == BLString("sitdown")))
        {
            rope->RaiseRope2(person, nullptr);
            helirope::RestartWinch(mSoundHandle, *helicopter);
            mState = 6;
        }
        break;
    case 6:
        // Moves on without any other effect; state 7 asks the same question again a tick later and
        // does the work.
        if (rope->IsRope2AtTarget())
            mState = 7;
        break;
    case 7:
        if (!rope->IsRope2AtTarget())
            break;
        helirope::StopWinch(mSoundHandle);
        rope->mRope2PersonAId = -1;
        rope->mRope2PersonBId = -1;
        // An empty rope from state 4 comes through here too, so the same conditions decide again
        // whether there is someone to load.
        if (person != nullptr && person->mLifeState == kPersonHealthy && person->mCarried == 0)
        {
            helicopter->AddTransported(person);
            person->SetContainer(helicopter);
            person->PlayIdleAnimation();
            helirope::LowerRopeCount(*person);
            person->SetPlacement(EGenericObject::kPlacementCustom);
            person->PlayIdleAnimation();
            person->mRescueState = kRescueTakenIn;
            if (person->GetRoleType() == kPersonRoleDrowning)
                person->SetRole(kPersonRoleCivilian);
        }
        rope->HideRope2();
        helirope::PlayOperator(*rope, "in");
        mState = 8;
        break;
    case 8:
        if (helirope::OperatorDone(*rope))
            mState = 9;
        break;
    case 9:
        helicopter->PlayAnimCloseDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        mTimer = 0.0f;
        mState = 10;
        break;
    case 10:
        if (mTimer > helirope::kDoorPause)
            mState = 11;
        break;
    case 11:
        helicopter->SetCommandable(true, 0);
        // With state 0 a later Stop touches neither the rope nor the helicopter's orders.
        mState = 0;
        return kActionDone;
    default:
        break;
    }
    return kActionRunning;
}

void EActionEvacuatePerson::Stop(bool aborted)
{
    (void)aborted;
    helirope::StopWinch(mSoundHandle);
    if (mOwner == nullptr)
        return;
    // seated on the rope and not yet loaded: he would hang in the air
    if (mState >= 5 && mState <= 7)
    {
        const EScene* scene = EScene::GetInstance();
        if (EPerson* person = scene != nullptr && mPerson != -1 ? scene->GetPerson(mPerson) : nullptr)
            helirope::SetDownBelow(*person);
        if (auto* rope = dynamic_cast<EVFRescueHelicopter*>(helirope::HelicopterOf(mOwner, kHelicopterType)))
        {
            rope->mRope2PersonAId = -1;
            rope->mRope2PersonBId = -1;
            rope->HideRope2();
        }
    }
    // State 1 has not yet taken the orders away, and 0 means state 11 has already given them back.
    if (mState > 1)
        mOwner->SetCommandable(true, 0);
}

void EActionEvacuatePerson::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mPerson);
}

bool EActionEvacuatePerson::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mPerson);
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    archive->WriteInt(mEngineer);
    archive->WriteInt(mEngineerId);
    archive->WriteInt(mSoundHandle);
    return true;
}

bool EActionEvacuatePerson::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t person = 0;
    int32_t state = 0;
    float timer = 0.0f;
    int32_t engineer = -1;
    int32_t engineerId = 0;
    int32_t sound = 0;
    in.Int(person);
    in.Int(state);
    in.Float(timer);
    in.Int(engineer);
    // Older records end with the engineer; both fields then keep their 0, so no winch is started.
    if (archive->GetVersion() >= kFirstVersionWithEngineerId)
    {
        in.Int(engineerId);
        in.Int(sound);
    }
    if (!in.Ok())
        return false;
    mPerson = person;
    mState = state;
    mTimer = timer;
    const EScene* scene = EScene::GetInstance();
    mEngineer = engineer != -1 && scene != nullptr && scene->GetPerson(engineer) != nullptr ? engineer : -1;
    mEngineerId = engineerId;
    // The stored handle is not reused; a value other than 0 just tells that the winch was running.
    // A sample this action still holds is stopped first, then a new one supplies the handle.
    helirope::StopWinch(mSoundHandle);
    if (sound != 0 && mOwner != nullptr)
        mSoundHandle = helirope::StartWinch(*mOwner);
    return true;
}
