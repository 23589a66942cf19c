/*
 * Takes a drone from its landed state to cruising height, one state at a time, a single state
 * being handled per Update. The start state notes the height that Climb later measures from, the
 * wait state holds until the rotor animation ends, and Climb itself moves on to the last state
 * when it reaches the cruising height. Orders are accepted again only in that last state, so an
 * action ended earlier does not reach that step.
 */
#include "game/actions/EActionDroneFlyUp.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

namespace
{

float FrameTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

float GroundHeight(const kit::Vector& at)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGrid().GetGroundHeight(at) : 0.0f;
}

} // namespace

void EActionDroneFlyUp::TakeDroneKind()
{
    const EVehicle* vehicle = EActor::AsVehicle(mOwner);
    mLargeDrone = vehicle != nullptr && vehicle->GetFunctionType() == kLargeDroneType;
}

bool EActionDroneFlyUp::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    mState = kStateStart;
    mStartHeight = 0.0f;
    mTime = 0.0f;
    const EVehicle* vehicle = EActor::AsVehicle(owner);
    if (vehicle == nullptr || vehicle->GetEquipment() == nullptr)
        return false;
    // Looks at mOwner, not at the parameter, so the base Init has to come first.
    TakeDroneKind();
    return true;
}

int32_t EActionDroneFlyUp::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    mTime += FrameTime();
    switch (mState)
    {
    case kStateStart:
        mState = kStateWaitForStart;
        mTime = 0.0f;
        mOwner->SetPlacement(EGenericObject::kPlacementFree);
        mOwner->SetInGrid(false);
        mStartHeight = mOwner->GetPosition().z;
        mOwner->PlayAnimation(BLString("start"), 1, 0, 0);
        return kActionRunning;
    case kStateWaitForStart:
        if (mOwner->IsAnimationFinished())
        {
            mOwner->PlayAnimation(BLString("fly"), 1, 0, 0);
            mState = kStateClimb;
        }
        return kActionRunning;
    case kStateClimb:
        Climb();
        return kActionRunning;
    // Reached one update after Climb hits the cruising height, since Climb's own update still
    // reports running.
    case kStateDone:
    default:
        mOwner->SetPlacement(EGenericObject::kPlacementCustom);
        mOwner->SetCommandable(true, 0);
        return kActionDone;
    }
}

void EActionDroneFlyUp::Climb()
{
    const kit::Vector position = mOwner->GetPosition();
    const float risen = position.z - mStartHeight;
    const float minClimb = GetMinClimb();
    float step = GetClimbStep();
    // The share grows from 5 % to all of the step. A large drone climbs 16 * 0.05 = 0.8 at the
    // start and 16 * 0.525 = 8.4 once it has risen 150 of 300. Without the fixed share the first
    // step would be zero and the drone would never leave the ground.
    if (risen < minClimb)
        step *= kEaseStart + (1.0f - kEaseStart) * risen / minClimb;
    float height = position.z + step;
    // Ground is sampled anew at each step. Over ground at 200 a large drone stops at 1200: from
    // 1190 the step gives 1206, which is cut to 1200.
    const float cruise = GroundHeight(position) + GetCruiseHeight();
    if (height > cruise)
    {
        height = cruise;
        mState = kStateDone;
    }
    mOwner->SetHeightOffset(height);
    mOwner->MoveTo(kit::Vector(position.x, position.y, height, 1.0f), mOwner->GetRotation(), true);
}

bool EActionDroneFlyUp::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteCount(mState);
    archive->WriteFloat(mStartHeight);
    archive->WriteFloat(mTime);
    return true;
}

bool EActionDroneFlyUp::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    uint32_t state = 0;
    float startHeight = 0.0f;
    float time = 0.0f;
    // Same order as SerializeTo; the values go to locals so that a bad record leaves the members
    // alone.
    in.Count(state);
    in.Float(startHeight);
    in.Float(time);
    // a state the action never takes is a damaged record
    if (!in.Ok() || state > kStateDone)
        return false;
    mState = state;
    mStartHeight = startHeight;
    mTime = time;
    TakeDroneKind();
    return true;
}
