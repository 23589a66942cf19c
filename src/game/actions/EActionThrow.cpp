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
        if ((thrower->GetEquipment() & kEquipmentFlashGrenade) == 0)
            return kActionFailed;
        thrower->PlayAnimation(BLString("throwgrenade01"), 1, 0, 0);
        mElapsed = 0.0f;
        mState = kStateWindUp;
        return kActionRunning;
    case kStateWindUp:
        if (thrower->IsAnimationFinished())
        {
            thrower->PlayAnimation(BLString("throwgrenade02"), 1, 0, 0);
            mState = kStateRelease;
        }
        return kActionRunning;
    case kStateRelease:
        if (!Release(*thrower))
            return kActionFailed;
        mState = kStateFinish;
        return kActionRunning;
    case kStateFinish:
        return thrower->IsAnimationFinished() ? kActionDone : kActionRunning;
    default:
        return kActionFailed;
    }
}

bool EActionThrow::Release(EPerson& thrower)
{
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype =
        prototypes != nullptr ? prototypes->GetPrototype(BLWString(kGrenadePrototype)) : nullptr;
    EScene* scene = EScene::GetInstance();
    if (prototype == nullptr || scene == nullptr)
        return false;

    auto* grenade = new EObject(prototype);
    grenade->InitInstance();
    grenade->SetName(BLWString(u"grenade"));
    scene->AddActor(grenade, false);

    kit::Vector hand;
    thrower.GetRightHandTransform(&hand, nullptr);
    kit::Vector d = mTargetPoint - hand;
    const kit::Vector n = d.Normalized();
    grenade->SetPosition(hand + n * kHandOffset);
    grenade->EnablePhysics();
    grenade->SetBodiesAnimated(true, -1.0f);
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(grenade);
    grenade->SetPlacement(EGenericObject::kPlacementPhysics);

    if (grenade->IsPhysicsDriven())
    {
        if (d.Length() > kMaxThrow)
            d = n * kMaxThrow;
        const VxPhysXEntity* body = AsPhysicsEntity(grenade->GetEntity());
        const float mass = body != nullptr ? body->GetTotalMass() : 0.0f;
        kit::Vector impulse(0.0f, 0.0f, 0.0f);
        if (const PhysicsManager* physics = PhysicsManager::GetInstance())
            impulse = thrower.GetHouse() != nullptr ? physics->GetThrowImpulseFlat(d, mass)
                                                    : physics->GetThrowImpulse(d, mass);
        grenade->ApplyForce(0, grenade->GetPosition(), impulse);
    }
    else
    {
        ConsolePrintf("?grenade has no/wrong physics object");
    }

    // the fuse goes on even while physics drives the grenade
    const EAction* head = grenade->GetCurrentAction();
    if (head == nullptr || head->IsInterruptible())
    {
        auto* fuse = new EActionFlashExplosion();
        if (grenade->GetActionList().Insert(4, fuse))
        {
            if (fuse->Init(grenade, kFuse))
                ActionPush::RecordIfRecorded(*grenade, *fuse, 4);
            else
                grenade->GetActionList().Remove(fuse);
        }
    }
    mGrenade = grenade->GetId();
    return true;
}

void EActionThrow::Stop(bool aborted)
{
    (void)aborted;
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
    if (!maprecord::ReadVector(archive, point) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadFloat(archive, elapsed) || !maprecord::ReadInt(archive, grenade))
    {
        ConsolePrintf("?EActionThrow::SerializeFrom failed");
        return false;
    }
    mTargetPoint = kit::Vector(point[0], point[1], point[2], 1.0f);
    mState = state;
    mElapsed = elapsed;
    mGrenade = grenade;
    return true;
}
