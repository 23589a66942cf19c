/*
 * Lifts the owner a little each tick until it reaches the ground, then hands persons and vehicles
 * back to their own placement.
 */
#include "game/actions/EActionAppear.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>

bool EActionAppear::Init(EGenericObject* owner, float speed)
{
    EAction::Init(owner);
    mSpeed = speed;
    return true;
}

int32_t EActionAppear::Update()
{
    EScene* scene = EScene::GetInstance();
    if (mOwner == nullptr || scene == nullptr)
        return kActionDone;
    const kit::Vector position = mOwner->GetPosition();
    const float ground = scene->GetGrid().GetGroundHeight(kit::Vector(position.x, position.y, kProbeHeight));
    const float frame = TickSeconds();
    const float step = frame * mSpeed;
    // The cap stops the last step at the ground. With ground 0, offset -3 and a step of 2, the
    // heights are -1 and then 0, not 1.
    const float height = std::min(mOwner->GetHeightOffset() + step, ground);
    // the offset first: placing at free height takes the height from it
    mOwner->SetHeightOffset(height);
    mOwner->MoveTo(kit::Vector(position.x, position.y, height), mOwner->GetRotation(), true);
    // The tick time cancels out, leaving the speed / 50, so a speed of 100 gives 2. The test
    // avoids dividing by zero in a tick without duration.
    mOwner->mReplicatedSpeed = frame > 0.0f ? step / (frame * 50.0f) : 0.0f;
    if (height < ground)
        return kActionRunning;
    // Other types stay at the free height just set.
    const int32_t type = mOwner->GetType();
    if (type == kActorPerson || type == kActorVehicle)
        mOwner->SetPlacement(EGenericObject::kPlacementCustom);
    mOwner->mReplicatedSpeed = 0.0f;
    return kActionDone;
}

void EActionAppear::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mSpeed);
}

bool EActionAppear::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mSpeed);
    return true;
}

bool EActionAppear::SerializeFrom(EArchive* archive)
{
    float speed = 0.0f;
    // The base part comes first in the record, so it must be read before the speed.
    if (!EAction::SerializeFrom(archive) || !maprecord::ReadFloat(archive, speed))
        return false;
    mSpeed = speed;
    return true;
}
