/*
 * Ties a scene object to the pose of a person's equipment. Init frees the object's placement and
 * keeps just its identifier; Update looks the object up again before placing it, so a deleted
 * object leads to a skipped placement and not to a stale pointer. The first update hides the
 * equipment and moves on to step 1, and later updates repeat the placing. The step and the object
 * are what a record needs to resume.
 */
#include "game/actions/EActionEquipmentToObject.h"

#include "game/actions/EActionRemoveEquipment.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Three axis-parallel lines through the point.
void DrawCross(const kit::Vector& at)
{
    const auto& draw = GetWorldHooks().drawLine3D;
    if (!draw)
        return;
    // With a length of 500 this is 250, so the line along x runs from at.x - 250 to at.x + 250.
    const float half = EActionEquipmentToObject::kCrossLength * 0.5f;
    const kit::Vector axes[3] = {kit::Vector(half, 0.0f, 0.0f), kit::Vector(0.0f, half, 0.0f),
                                 kit::Vector(0.0f, 0.0f, half)};
    for (const kit::Vector& axis : axes)
    {
        kit::Vector from = at - axis;
        kit::Vector to = at + axis;
        from.w = 1.0f;
        to.w = 1.0f;
        draw(from, to, 255, 100, 100, 255, 1.0f);
    }
}

} // namespace

bool EActionEquipmentToObject::Init(EGenericObject* owner, EGenericObject* object)
{
    EAction::Init(owner);
    // A refusal here leaves the object's placement and height as they were.
    if (EActor::AsPerson(owner) == nullptr || object == nullptr)
        return false;
    mStep = 0;
    mObjectId = object->GetId();
    mTimer = 0.0f;
    object->SetPlacement(EGenericObject::kPlacementFree);
    object->SetHeightOffset(0.0f);
    return true;
}

int32_t EActionEquipmentToObject::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return kActionRunning;
    const float tick = TickSeconds();
    mTimer += tick;
    // Runs once and then falls through, so the object is already placed in the tick that hides the
    // equipment. A record saved at step 1 resumes past this block and does not hide it again.
    if (mStep == 0)
    {
        person->HideEquipment();
        mStep = 1;
        mTimer = tick;
    }
    if (mStep != 1)
        return kActionRunning;
    kit::Vector position;
    kit::Matrix3 rotation;
    EActionRemoveEquipment::EquipmentPose(*person, position, rotation);
    const EScene* scene = EScene::GetInstance();
    EGenericObject* object = scene != nullptr ? scene->GetGenericObject(mObjectId) : nullptr;
    if (object != nullptr)
    {
        object->SetPosition(position);
        object->SetHeightOffset(position.z);
        DrawCross(position);
        object->SetRotation(rotation);
    }
    return kActionRunning;
}

void EActionEquipmentToObject::GetInfo(EActionInfo* info) const
{
    if (info != nullptr)
        info->mOwner = mOwner;
}

bool EActionEquipmentToObject::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mStep);
    archive->WriteInt(mObjectId);
    return true;
}

bool EActionEquipmentToObject::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t step = 0;
    int32_t object = -1;
    in.Int(step);
    in.Int(object);
    if (!in.Ok())
        return false;
    mStep = step;
    mObjectId = object;
    return true;
}
