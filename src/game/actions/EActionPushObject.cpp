/*
 * Looks up the target, applies a single level force to it and ends, all within one update. The
 * target is held by identifier, since it may vanish or move between Init and Update.
 */
#include "game/actions/EActionPushObject.h"

#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

bool EActionPush::Init(EGenericObject* owner, EGenericObject* target, float force)
{
    EAction::Init(owner);
    if (target == nullptr || EActor::AsPerson(owner) == nullptr)
        return false;
    mTarget = target->GetId();
    mForce = force;
    return true;
}

int32_t EActionPush::Update()
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mTarget) : nullptr;
    // The negated comparison fails at exactly 100 and also for a distance that is not a number.
    if (mOwner == nullptr || object == nullptr || !(mOwner->GetDistance(object) < kReach))
        return kActionFailed;
    if (object->IsPhysicsDriven())
    {
        const kit::Vector& from = object->GetPosition();
        const kit::Vector& to = mOwner->GetPosition();
        // Leaving out z keeps the push level. With the object at (0, 0), the owner at (3, 4) and
        // force 200, the direction is (0.6, 0.8) and the force (-120, -160, 0).
        const kit::Vector towardsOwner = kit::Vector(to.x - from.x, to.y - from.y, 0.0f).Normalized();
        object->ApplyForceToAllBodies(towardsOwner * -mForce);
    }
    return kActionDone;
}

void EActionPush::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
}

bool EActionPush::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTarget);
    if (archive->GetVersion() >= kForceVersion)
        archive->WriteFloat(mForce);
    return true;
}

bool EActionPush::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t target = -1;
    float force = kDefaultForce;
    in.Int(target);
    // Has to be the same version test as in SerializeTo, or later reads would be out of step.
    if (archive->GetVersion() >= kForceVersion)
        in.Float(force);
    if (!in.Ok())
        return false;
    mTarget = target;
    mForce = force;
    return true;
}
