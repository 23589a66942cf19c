/*
 * Runs the taking hold as a state machine that Update steps through. The first step checks the gap
 * and hands over to TakeHold, which either ties the object to the owner for dragging or starts
 * lifting an animal's body; the later steps wait for the owner's animation before they move on.
 * The target is kept as an identifier and looked up at each update, so no pointer to it is held
 * between updates.
 */
#include "game/actions/EActionPull.h"

#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EVoiceTable.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

void PlayOnce(EGenericObject& object, const char* animation)
{
    object.PlayAnimation(BLString(animation), 0, 1, 0);
}

} // namespace

// Kind and distance of the target are not judged here but in Update and TakeHold, when the
// action's turn comes.
bool EActionPull::Init(EGenericObject* owner, EGenericObject* target)
{
    EAction::Init(owner);
    if (target == nullptr)
        return false;
    mTarget = target->GetId();
    mState = kTakeHold;
    return true;
}

kit::Matrix3 EActionPull::FacingTurn(const EGenericObject& owner, const EGenericObject& object)
{
    const kit::Vector& to = object.GetPosition();
    const kit::Vector& at = owner.GetPosition();
    // The eye point takes the owner's x and y but the object's z, which keeps the line of sight
    // level. An owner at (0, 0, 10) and an object at (30, 40, 90) give a look from (0, 0, 90) to
    // (30, 40, 90), without any tilt.
    return kit::MatrixLookAt(kit::Vector(at.x, at.y, to.z, 1.0f), to, kit::Vector(0.0f, 0.0f, 1.0f));
}

float EActionPull::Gap(const EGenericObject& owner, const EGenericObject& object)
{
    kit::Vector offset;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router != nullptr && router->GetNearestVolumeDistance(&object, owner.GetPosition(), offset, nullptr))
        return offset.Length();
    // Positions 120 apart and an owner's radius of 25 give 95, which is within kReach. The result
    // is negative when the object's position lies inside the radius; that counts as within reach
    // too.
    const kit::Vector apart = object.GetPosition() - owner.GetPosition();
    return apart.Length() - owner.GetRadius2D();
}

int32_t EActionPull::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mTarget) : nullptr;
    switch (mState)
    {
    case kTakeHold:
        // nothing happens until the object exists again
        if (object == nullptr)
            return kActionRunning;
        if (Gap(*mOwner, *object) > kReach)
            return kActionDone;
        return TakeHold(*object);
    case kFinishHold:
        return mOwner->IsAnimationFinished() ? kActionDone : kActionRunning;
    case kLiftAnimal:
        if (mOwner->IsAnimationFinished() && scene != nullptr)
        {
            // The body leaves the scene only after the lifting animation. The state moves on in
            // the same step, so the removal is not repeated.
            if (EPerson* animal = scene->GetPerson(mTarget))
            {
                scene->RemoveActor(animal);
                if (EActor::AsPerson(mOwner) != nullptr)
                    PlayOnce(*mOwner, "putobj2_b");
                mState = kPutAnimalAway;
            }
        }
        return kActionRunning;
    case kPutAnimalAway:
        if (!mOwner->IsAnimationFinished())
            return kActionRunning;
        if (EPerson* person = EActor::AsPerson(mOwner))
            person->PlayIdleAnimation();
        return kActionDone;
    default:
        return kActionRunning;
    }
}

int32_t EActionPull::TakeHold(EGenericObject& object)
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (person != nullptr && EActor::AsPerson(&object) != nullptr)
    {
        // only a firefighter without shears takes a contaminated animal away
        const EPerson* animal = EActor::AsPerson(&object);
        if (person->CanOnlyExtinguish() && animal->mContaminated[kContaminationChemical] != 0 &&
            animal->GetRoleType() == kPersonRoleAnimal)
        {
            PlayOnce(*person, "putobj2");
            mState = kLiftAnimal;
            return kActionRunning;
        }
        return kActionDone;
    }
    mOwner->SetRotation(FacingTurn(*mOwner, object));
    if (EPrototype* prototype = mOwner->GetPrototype())
        prototype->SetAnimationMode(BLString("dragheavyobj"), 1);
    PlayOnce(*mOwner, "getheavyobj");
    // The tie is set on both sides, and kFinishHold ends the action without undoing it.
    mOwner->SetPulledObject(object.GetId());
    object.SetCarrier(mOwner, false);
    EMission* mission = RunningMission();
    if (mission != nullptr)
        mission->OnPulled(&object);
    // Pulling detaches the object from the one it is linked to. With mHasLink cleared, a second
    // pull neither reports the linked object again nor touches its flag.
    if (object.mLinkName.Length() > 0 && object.mHasLink)
    {
        if (EGenericObject* linked = EActor::AsGenericObject(object.FindLinkedObject()))
        {
            if (mission != nullptr)
                mission->OnPullAttached(linked);
            linked->ClearFlags(kHeldFlag);
            object.mHasLink = false;
        }
    }
    if (person != nullptr)
    {
        if (EVoiceTable* voices = EVoiceTable::GetInstance())
            voices->PlayVoice3D("push", person->mGender, person->GetVoiceSet(), person->GetPosition());
    }
    mState = kFinishHold;
    return kActionRunning;
}

void EActionPull::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
}

bool EActionPull::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTarget);
    archive->WriteInt(mState);
    return true;
}

bool EActionPull::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Same order as in SerializeTo. A restored kFinishHold goes on waiting for the animation;
    // TakeHold does not run again.
    saverecord::Reader in(archive);
    int32_t target = -1;
    int32_t state = kTakeHold;
    in.Int(target);
    in.Int(state);
    if (!in.Ok())
        return false;
    mTarget = target;
    mState = state;
    return true;
}
