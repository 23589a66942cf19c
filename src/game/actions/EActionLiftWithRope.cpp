/*
 * Runs the stretcher lift as a state machine: each Update does at most one state's work and leaves
 * the next state in mState. The person is kept as an identifier and looked up again on each
 * update, so his disappearance is noticed between steps. The waiting states share one timer, and
 * the moving states share one winch sound handle, which Stop and the destructor also release.
 * Saving writes the same fields, so a loaded lift goes on in the state it had reached.
 */
#include "game/actions/EActionLiftWithRope.h"

#include "game/actions/HelicopterRopeSteps.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

EActionLiftWithRope::~EActionLiftWithRope()
{
    // EActionList::Clear deletes actions without calling Stop, so the looping winch sample has to
    // be ended here too.
    helirope::StopWinch(mSoundHandle);
}

bool EActionLiftWithRope::Init(EGenericObject* owner, EGenericObject* person)
{
    EAction::Init(owner);
    if (EActor::AsPerson(person) == nullptr)
        return false;
    mPerson = person->GetId();
    mState = 1;
    mTimer = 0.0f;
    mPermit = 0;
    return true;
}

int32_t EActionLiftWithRope::Update()
{
    // Time adds up in every state, so a state that leads into a timed pause must set the timer to
    // zero first, as 1 and 16 do.
    mTimer += TickSeconds();
    auto* rope = dynamic_cast<EVFRescueHelicopter*>(helirope::HelicopterOf(mOwner, kHelicopterType));
    EVehicle* helicopter = EActor::AsVehicle(mOwner);
    if (rope == nullptr || helicopter == nullptr)
        return kActionFailed;
    const EScene* scene = EScene::GetInstance();
    EPerson* person = scene != nullptr && mPerson != -1 ? scene->GetPerson(mPerson) : nullptr;
    // until he lies on the stretcher the lift is about him
    if (person == nullptr && mState < 10)
        return kActionFailed;

    // The test above lets states 1 to 9 use the person without a check; from 10 on the pointer may
    // be null.
    switch (mState)
    {
    case 1:
        if (helicopter->GetDistance(person) > kHoverReach)
            return kActionFailed;
        mTimer = 0.0f;
        // Leaves state 1 in the same update that takes the orders away, so Stop's test for a state
        // above 1 matches the time the helicopter is locked.
        mState = 2;
        helicopter->PlayAnimOpenDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        helirope::RestartWinch(mSoundHandle, *helicopter);
        rope->LowerRope(person->GetPosition());
        helicopter->SetCommandable(false, 0);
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
            mState = 4;
        break;
    case 4:
        if (rope->IsRopeAtTarget() && rope->IsRope2AtTarget())
        {
            rope->mRope2PersonAId = -1;
            helirope::StopWinch(mSoundHandle);
            mState = 5;
        }
        break;
    case 6:
        // An uncarried person passes through 7, 8 and 9 and so reaches 10 three updates later than
        // a carried one.
        mState = person->GetCarrierId() == -1 ? 7 : 10;
        break;
    case 5:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
        ++mState;
        break;
    case 10:
        // He may have vanished since state 9; the stretcher is raised either way.
        if (person != nullptr)
        {
            if (person->GetRoleType() == kPersonRoleDrowning)
                person->SetRole(kPersonRoleCivilian);
            rope->AttachRopePerson(person);
            person->SetPlacement(EGenericObject::kPlacementCustom);
            person->Hide();
            person->PlayInjuredAnimation();
            person->SetLinkedVehicle(helicopter);
        }
        rope->RaiseRopeAboveVehicle();
        helirope::RestartWinch(mSoundHandle, *helicopter);
        mState = 11;
        break;
    case 13:
        rope->RaiseRope2(nullptr, nullptr);
        helirope::RestartWinch(mSoundHandle, *helicopter);
        mState = 14;
        break;
    case 14:
        // Both must have arrived, as loading the person and hiding the ropes happen together in
        // this one step.
        if (rope->IsRopeAtTarget() && rope->IsRope2AtTarget())
        {
            if (person != nullptr)
                helicopter->AddTransported(person);
            else
                rope->AttachRopePerson(nullptr);
            rope->mRope2PersonAId = -1;
            rope->mRope2PersonBId = -1;
            rope->HideRope2();
            helirope::PlayOperator(*rope, "in");
            rope->HideRope();
            helirope::StopWinch(mSoundHandle);
            mState = 15;
        }
        break;
    case 15:
        if (helirope::OperatorDone(*rope))
            mState = 16;
        break;
    case 16:
        helicopter->PlayAnimCloseDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        mTimer = 0.0f;
        mState = 17;
        break;
    case 17:
        if (mTimer > helirope::kDoorPause)
            mState = 18;
        break;
    case 18:
        helicopter->SetCommandable(true, 0);
        // EActionList calls Stop on a finished action; with state 0 that call leaves the
        // helicopter's orders alone.
        mState = 0;
        return kActionDone;
    default:
        break;
    }
    return kActionRunning;
}

void EActionLiftWithRope::Stop(bool aborted)
{
    (void)aborted;
    helirope::StopWinch(mSoundHandle);
    if (mState > 1 && mOwner != nullptr)
        mOwner->SetCommandable(true, 0);
}

void EActionLiftWithRope::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mPerson);
    // The record receives the address of the permit itself, so a write through it changes this
    // action. The cast is needed because GetInfo is const, and the address is good only as long as
    // the action lives.
    info->SetIntRef(1, const_cast<int32_t*>(&mPermit));
}

bool EActionLiftWithRope::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads in exactly this order. The engineer identifier stays last because older
    // records end before it.
    archive->WriteInt(mPerson);
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    archive->WriteInt(mPermit);
    archive->WriteInt(mEngineer);
    archive->WriteInt(mSoundHandle);
    archive->WriteInt(mEngineerId);
    return true;
}

bool EActionLiftWithRope::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Everything is read into locals first, so a short record leaves this class's own fields as
    // they were.
    saverecord::Reader in(archive);
    int32_t person = 0;
    int32_t state = 0;
    float timer = 0.0f;
    int32_t permit = 0;
    int32_t engineer = -1;
    int32_t sound = 0;
    int32_t engineerId = 0;
    in.Int(person);
    in.Int(state);
    in.Float(timer);
    in.Int(permit);
    in.Int(engineer);
    in.Int(sound);
    // A record of version 273 ends with the sound, and the identifier stays 0.
    if (archive->GetVersion() >= kFirstVersionWithEngineerId)
        in.Int(engineerId);
    if (!in.Ok())
        return false;
    mPerson = person;
    mState = state;
    mTimer = timer;
    mPermit = permit;
    const EScene* scene = EScene::GetInstance();
    // An engineer the scene does not know at this moment is dropped to -1.
    mEngineer = engineer != -1 && scene != nullptr && scene->GetPerson(engineer) != nullptr ? engineer : -1;
    mEngineerId = engineerId;
    helirope::StopWinch(mSoundHandle);
    // The saved handle means nothing in a new session; only its being non-zero counts, and a new
    // sample is started for it.
    if (sound != 0 && mOwner != nullptr)
        mSoundHandle = helirope::StartWinch(*mOwner);
    return true;
}
