/*
 * Steps a person through the throw, with mState choosing the one step that each Update takes, and
 * launches the grenade between the start and the end of the second animation. MakeThrownObject,
 * LaunchThrownObject and PutOnThrownObject are static and use no state of the action, so other
 * throws can call them. Release runs them in that order: the object is in the scene before physics
 * takes it over, and gets its fuse last. From then on the fuse belongs to the grenade's own action
 * list and no longer depends on this action.
 */
#include "game/actions/EActionThrow.h"

#include "game/actions/EActionFlashExplosion.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"
#include "render/PhysicsManager.h"
#include "render/VxPhysXEntity.h"

namespace
{

float TickTime()
{
    // Without a running game the tick is 0 and the elapsed time stands still.
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

} // namespace

bool EActionThrow::Init(EGenericObject* owner, float x, float y, float z)
{
    EAction::Init(owner);
    mTargetPoint = kit::Vector(x, y, z, 1.0f);
    mState = kStateStart;
    mElapsed = 0.0f;
    return true;
}

int32_t EActionThrow::Update()
{
    EPerson* thrower = EActor::AsPerson(mOwner);
    if (thrower == nullptr)
        return kActionFailed;
    mElapsed += TickTime();
    switch (mState)
    {
    case kStateStart:
        // The equipment is tested as a bit mask: 33 (32 + 1) passes, 31 does not. It is asked for
        // only here, so a change of equipment during the wind-up does not stop the throw.
        if ((thrower->GetEquipment() & kEquipmentFlashGrenade) == 0)
            return kActionFailed;
        thrower->PlayAnimation(BLString("throwgrenade01"), 1, 0, 0);
        mElapsed = 0.0f;
        mState = kStateWindUp;
        return kActionRunning;
    case kStateWindUp:
        if (thrower->IsAnimationFinished())
        {
            // The release comes with the next Update, without waiting for this animation; only
            // kStateFinish waits for its end.
            thrower->PlayAnimation(BLString("throwgrenade02"), 1, 0, 0);
            mState = kStateRelease;
        }
        return kActionRunning;
    case kStateRelease:
        // This fails only when no grenade could be made; one that physics does not take still
        // counts as thrown.
        if (!Release(*thrower))
            return kActionFailed;
        mState = kStateFinish;
        return kActionRunning;
    case kStateFinish:
        return thrower->IsAnimationFinished() ? kActionDone : kActionRunning;
    // A state outside the enum, which a read record could bring in, ends the action instead of
    // leaving it running.
    default:
        return kActionFailed;
    }
}

EObject* EActionThrow::MakeThrownObject(const char16_t* prototypePath, const char16_t* name)
{
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype =
        prototypes != nullptr ? prototypes->GetPrototype(BLWString(prototypePath)) : nullptr;
    EScene* scene = EScene::GetInstance();
    // Both are checked before the object is created, so the early return leaves nothing behind to
    // free.
    if (prototype == nullptr || scene == nullptr)
        return nullptr;
    auto* object = new EObject(prototype);
    object->InitInstance();
    object->SetName(BLWString(name));
    scene->AddActor(object, false);
    return object;
}

bool EActionThrow::LaunchThrownObject(EObject& object, const kit::Vector& start, const kit::Vector& target,
                                      float maxDistance, bool flat)
{
    // The distance is measured from the start point, not from the shifted object. From (0, 0, 0)
    // to (1500, 0, 0) with a maximum of 1000 the object is set at (5, 0, 0) and d is cut to (1000,
    // 0, 0); a target 600 away keeps its 600.
    kit::Vector d = target - start;
    const kit::Vector n = d.Normalized();
    object.SetPosition(start + n * kHandOffset);
    object.EnablePhysics();
    object.SetBodiesAnimated(true, -1.0f);
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(&object);
    object.SetPlacement(EGenericObject::kPlacementPhysics);
    if (!object.IsPhysicsDriven())
        return false;
    if (d.Length() > maxDistance)
        d = n * maxDistance;
    const VxPhysXEntity* body = AsPhysicsEntity(object.GetEntity());
    const float mass = body != nullptr ? body->GetTotalMass() : 0.0f;
    // Without a physics manager the impulse stays zero, and the launch is still reported as done.
    kit::Vector impulse(0.0f, 0.0f, 0.0f);
    if (const PhysicsManager* physics = PhysicsManager::GetInstance())
        impulse = flat ? physics->ComputeFlatThrowVelocity(d, mass) : physics->ComputeThrowVelocity(d, mass);
    object.ApplyForce(0, object.GetPosition(), impulse);
    return true;
}

bool EActionThrow::PutOnThrownObject(EGenericObject& object, int32_t mode, EAction* action,
                                     const std::function<bool(EAction& action)>& setUp)
{
    const EAction* head = object.GetCurrentAction();
    // An empty list has no head and lets every mode through to the insert. The action is already
    // owned here, so a refusal has to delete it; callers must not touch it after a false result.
    if ((mode == 4 || mode == 5) && head != nullptr && !head->IsInterruptible())
    {
        delete action;
        return false;
    }
    // a refused insert has deleted the action
    if (!object.GetActionList().Insert(mode, action))
        return false;
    if (!setUp(*action))
    {
        object.GetActionList().Remove(action);
        return false;
    }
    // Reached only after insert and set-up have both succeeded, so a refused action is not
    // recorded.
    ActionPush::RecordIfRecorded(object, *action, mode);
    return true;
}

bool EActionThrow::Release(EPerson& thrower)
{
    EObject* grenade = MakeThrownObject(kGrenadePrototype, u"grenade");
    if (grenade == nullptr)
        return false;

    kit::Vector hand;
    thrower.GetRightHandTransform(&hand, nullptr);
    // A failed launch is only reported: the grenade stays in the scene and its fuse is put on all
    // the same.
    if (!LaunchThrownObject(*grenade, hand, mTargetPoint, kMaxThrow, thrower.GetHouse() != nullptr))
        ConsolePrintf("?grenade has no/wrong physics object");

    // the fuse goes on even while physics drives the grenade
    PutOnThrownObject(*grenade, 4, new EActionFlashExplosion(),
                      [grenade](EAction& action)
                      { return static_cast<EActionFlashExplosion&>(action).Init(grenade, kFuse); });
    mGrenade = grenade->GetId();
    return true;
}

void EActionThrow::Stop(bool aborted)
{
    (void)aborted;
    // Done for an aborted throw and a finished one alike, so the person does not stay in the
    // throwing pose.
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->PlayIdleAnimation();
}

void EActionThrow::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTargetPoint.x);
    info->SetFloat(1, mTargetPoint.y);
    info->SetFloat(2, mTargetPoint.z);
    info->SetObjectId(3, mGrenade);
}

bool EActionThrow::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    const float point[3] = {mTargetPoint.x, mTargetPoint.y, mTargetPoint.z};
    archive->WriteVector(point);
    archive->WriteInt(mState);
    archive->WriteFloat(mElapsed);
    archive->WriteInt(mGrenade);
    return true;
}

bool EActionThrow::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    float point[3] = {0.0f, 0.0f, 0.0f};
    int32_t state = 0;
    float elapsed = 0.0f;
    int32_t grenade = -1;
    // The reads follow the order of SerializeTo and stop at the first one that fails. The members
    // are set only after all four have succeeded.
    if (!maprecord::ReadVector(archive, point) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadFloat(archive, elapsed) || !maprecord::ReadInt(archive, grenade))
    {
        ConsolePrintf("?EActionThrow::SerializeFrom failed");
        return false;
    }
    // Only x, y and z are saved; w is set to 1 again as in Init.
    mTargetPoint = kit::Vector(point[0], point[1], point[2], 1.0f);
    mState = state;
    mElapsed = elapsed;
    mGrenade = grenade;
    return true;
}
