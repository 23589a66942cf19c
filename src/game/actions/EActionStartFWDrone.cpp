/*
 * Runs the launch in phases: the first Update starts the opening animation, later ones wait for it
 * to end, and the last one does the whole hand-over in a single call to Launch. Init looks up the
 * docked child model beforehand, so Launch needs only its identifier to learn where the drone sits
 * and what to hide. Launch then moves the drone from the launcher's contained list into the scene
 * and gives it its own action. The archive carries just the phase, so a restored action goes on
 * waiting or starting where it was.
 */
#include "game/actions/EActionStartFWDrone.h"

#include "game/actions/EActionDroneFlyUp.h"
#include "game/actions/EActionLoadUpIntoVehicle.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnload.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFFireDrone.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

bool EActionStartFWDrone::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    mState = kStateStart;
    // A null owner or a launcher without a dock child gives -1, which Launch takes as no model:
    // nothing is hidden and the offset stays zero.
    const EPrototypeChild* child =
        owner != nullptr ? EActionLoadUpIntoVehicle::FindDockChild(*owner) : nullptr;
    mDroneModel = child != nullptr ? child->mId : -1;
    return true;
}

int32_t EActionStartFWDrone::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mState == kStateStart)
    {
        // The state moves on together with the animation start, so it is started once and its end
        // is first asked for in the next Update.
        mState = kStateAnimating;
        mOwner->PlayAnimation(BLString("x_start"), 1, 0, 0);
        return kActionRunning;
    }
    if (mState != kStateAnimating || !mOwner->IsAnimationFinished())
        return kActionRunning;
    Launch();
    return kActionDone;
}

void EActionStartFWDrone::Launch()
{
    // the unload pushed below in mode 4 takes this action out of the list,
    // which keeps it only until its step has returned: nothing after the
    // push reads the action's own fields
    EGenericObject* launcher = mOwner;
    launcher->PlayAnimation(BLString("x_idle"), 1, 0, 0);

    kit::Vector offset(0.0f, 0.0f, 0.0f, 1.0f);
    auto model = mOwner->GetChildModels().find(mDroneModel);
    if (mDroneModel >= 0 && model != mOwner->GetChildModels().end())
    {
        ChildModelState& state = model->second;
        // The offset is taken before the entity is looked at, so a model without an entity still
        // gives the drone its place.
        offset = state.mLocalPosition;
        if (state.mEntity != nullptr)
        {
            state.mVisible = false;
            state.mEntity->SetVisibleBitmask(0);
            state.mEntity->SetTraceAccuracy(0);
            const Emitter* emitter = state.mEmitter ? AsEmitter(state.mEntity) : nullptr;
            if (ParticleEffect* effect = emitter != nullptr ? emitter->GetParticleEffect() : nullptr)
                effect->SetEnabled(false);
        }
    }

    EScene* scene = EScene::GetInstance();
    const std::vector<int32_t>& contained = mOwner->GetContainedIds();
    // The empty test must come before front(), which is undefined on an empty vector. Only the
    // first contained object counts: a fire drone in second place is not launched.
    EVehicle* drone = scene != nullptr && !contained.empty() ? scene->GetVehicle(contained.front()) : nullptr;
    if (drone == nullptr || drone->GetFunctionType() != kFireDroneType)
        return;

    launcher->PushAction<EActionUnload>(4, -1);
    launcher->RemoveContained(drone);
    drone->SetOwner(launcher->GetOwner());
    drone->SetCommandable(false, 0);
    drone->SetPlacement(EGenericObject::kPlacementFree);
    drone->SetInGrid(false);
    if (drone->IsHidden())
        drone->Show();

    const kit::Matrix3& rotation = launcher->GetRotation();
    // The offset is turned as a direction (w 0) and the launcher's position is added by hand. With
    // an unturned launcher at (100, 200, 10) and an offset of (0, 0, 5) the drone starts at (100,
    // 200, 15), and 15 is also its height offset.
    const kit::Vector turned = rotation * kit::Vector(offset.x, offset.y, offset.z, 0.0f);
    const kit::Vector& at = launcher->GetPosition();
    const kit::Vector position(turned.x + at.x, turned.y + at.y, turned.z + at.z, 1.0f);
    drone->SetHeightOffset(position.z);
    drone->SetTransformAndPlace(position, rotation);
    drone->PushAction<EActionDroneFlyUp>(4);
    // Clearing has to come first; the other way round the drone would be dropped from the
    // selection again.
    scene->ClearSelection(true);
    scene->AddToSelection(drone, false);
    // Other or no equipment makes the cast null; the drone then flies all the same, just without
    // the launched mark.
    if (auto* function = dynamic_cast<EVFFireDrone*>(drone->GetEquipment()))
        function->mLaunched = true;
}

bool EActionStartFWDrone::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteCount(static_cast<uint32_t>(mState));
    return true;
}

bool EActionStartFWDrone::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    uint32_t state = 0;
    in.Count(state);
    if (!in.Ok())
        return false;
    mState = static_cast<int32_t>(state);
    mDroneModel = -1;
    return true;
}
