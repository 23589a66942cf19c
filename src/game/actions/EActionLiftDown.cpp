/*
 * Moves an owner vertically by one clamped step per Update, with everything standing in its box.
 * Update computes the new height, lets CarryRiders shift the riders by the same difference, and
 * then moves the owner itself. Both moves go through MoveToHeight, so free-placed objects and
 * others share one path. No progress is stored: the height is read back from the owner on each
 * update, so a reloaded action continues from wherever the owner stands.
 */
#include "game/actions/EActionLiftDown.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <vector>

namespace
{

bool IsFree(const EGenericObject& object)
{
    return object.GetPlacement() == EGenericObject::kPlacementFree;
}

// The height the object stands at: its height offset at free height, else
// its z.
float HeightOf(const EGenericObject& object)
{
    return IsFree(object) ? object.GetHeightOffset() : object.GetPosition().z;
}

// Moves the object to the point, keeping its rotation; at free height the
// offset goes first, since placing takes the height from it.
void MoveToHeight(EGenericObject& object, const kit::Vector& point)
{
    if (IsFree(object))
        object.SetHeightOffset(point.z);
    object.MoveTo(point, object.GetRotation(), true);
}

// The bounds are inclusive, so a rider whose point lies exactly on the top face of the box still
// counts.
bool Contains(const EActor& box, const kit::Vector& point)
{
    const kit::Vector& lo = box.GetBoxMin();
    const kit::Vector& hi = box.GetBoxMax();
    return lo.x <= point.x && point.x <= hi.x && lo.y <= point.y && point.y <= hi.y && lo.z <= point.z &&
           point.z <= hi.z;
}

} // namespace

// Does not check the owner; Update ends at once when there is none.
bool EActionLiftDown::Init(EGenericObject* owner, float targetHeight, float speed, int32_t down)
{
    EAction::Init(owner);
    mTargetHeight = targetHeight;
    mSpeed = speed;
    mDown = down != 0;
    return true;
}

void EActionLiftDown::CarryRiders(float delta)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(mOwner, kRiderMargin, kRiderTypes))
        return;
    // a copy: moving a rider re-places it, which may query the grid again
    const std::vector<EActor*> found = grid.GetResults();
    for (EActor* actor : found)
    {
        // The grid's margin only gathers candidates; the exact box test below decides who rides.
        EGenericObject* rider = EActor::AsGenericObject(actor);
        if (rider == nullptr)
            continue;
        kit::Vector point = rider->GetPosition();
        point.z = HeightOf(*rider);
        if (!Contains(*mOwner, point))
            continue;
        point.z += delta;
        MoveToHeight(*rider, point);
    }
}

int32_t EActionLiftDown::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    const float frame = TickSeconds();
    const float step = frame * mSpeed;
    const float height = HeightOf(*mOwner);
    // Clamping makes the last step shorter. Moving down from 103 to 100 with a step of 4 gives
    // max(100, 99) = 100, and the riders get -3, not -4.
    const float next =
        mDown ? std::max(mTargetHeight, height - step) : std::min(mTargetHeight, height + step);
    // Riders go first because they are tested against the owner's box, which must still be where
    // they stand on it.
    CarryRiders(next - height);
    kit::Vector position = mOwner->GetPosition();
    position.z = next;
    MoveToHeight(*mOwner, position);
    const bool arrived = mDown ? mTargetHeight >= next : next >= mTargetHeight;
    if (arrived)
    {
        mOwner->mReplicatedSpeed = 0.0f;
        return kActionDone;
    }
    // This works out to speed / 50: speed 100 and a tick of 0.04 s give 4 / 2 = 2. A tick of zero
    // length would divide by zero, hence the test.
    mOwner->mReplicatedSpeed = frame > 0.0f ? step / (frame * 50.0f) : 0.0f;
    return kActionRunning;
}

void EActionLiftDown::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mSpeed);
}

bool EActionLiftDown::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mSpeed);
    archive->WriteFloat(mTargetHeight);
    archive->WriteBool(mDown);
    return true;
}

bool EActionLiftDown::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    float speed = 0.0f;
    float targetHeight = 0.0f;
    bool down = false;
    // The read order must match SerializeTo; locals keep the three fields unchanged when a read
    // fails.
    if (!maprecord::ReadFloat(archive, speed) || !maprecord::ReadFloat(archive, targetHeight) ||
        !maprecord::ReadBool(archive, down))
        return false;
    mSpeed = speed;
    mTargetHeight = targetHeight;
    mDown = down;
    return true;
}
