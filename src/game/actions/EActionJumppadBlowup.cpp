/*
 * Drives the two-phase inflation of a jump pad and keeps the open house's jump-pad marks in step
 * with it. Init creates the cushion and claims the house, Update waits for space and plays the
 * animation, and Stop gives the claim back after an abort. Cushion and house are kept as
 * identifiers and looked up again when needed, so Update and Stop have to cope with either being
 * gone. The marks on the house are shared with other pads, which is why they are compared with
 * this action's cushion before being cleared.
 */
#include "game/actions/EActionJumppadBlowup.h"

#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"

#include <vector>

bool EActionJumppadBlowup::Init(EGenericObject* owner, EGenericObject* house)
{
    // The base set-up runs before the owner is tested, so a null owner still passes through
    // EAction::Init.
    if (!EAction::Init(owner) || owner == nullptr)
        return false;
    EOpenHouse* openHouse = EActor::AsOpenHouse(house);
    if (openHouse == nullptr)
        return false;
    mHouse = openHouse->GetId();

    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype =
        prototypes != nullptr ? prototypes->GetPrototype(BLWString(kCushionPrototype)) : nullptr;
    // Returning true with mCushion still at -1 accepts the action; the first Update then finds no
    // cushion and ends it as failed.
    if (scene == nullptr || prototype == nullptr)
        return true;
    auto* cushion = new EObject(prototype);
    // If the scene does not hand back the same object it has not taken it over, so it is deleted
    // here and mCushion stays -1.
    if (scene->AddActor(cushion, false) != cushion)
    {
        delete cushion;
        return true;
    }
    cushion->SetTerrainClass(kCushionTerrainClass);
    cushion->Hide();
    cushion->SetPlacement(EGenericObject::kPlacementFree);
    cushion->SetRotation(owner->GetRotation());
    cushion->SetPosition(owner->GetPosition());
    cushion->SetHeightOffset(owner->GetPosition().z);
    // The router is told after rotation, position and height are set, so that it works with the
    // final placement.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(cushion);
    mCushion = cushion->GetId();
    // a house with a ready cushion keeps it; this pad fails on its update
    if (openHouse->mJumpPadState != kHouseReady)
    {
        openHouse->mJumpPadState = kHouseInflating;
        openHouse->mJumpPadId = mCushion;
    }
    return true;
}

EOpenHouse* EActionJumppadBlowup::FindHouse() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetOpenHouse(mHouse) : nullptr;
}

EGenericObject* EActionJumppadBlowup::FindCushion() const
{
    // A negative identifier means that no cushion was made, and the scene is not asked for it.
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mCushion >= 0 ? scene->GetGenericObject(mCushion) : nullptr;
}

void EActionJumppadBlowup::Stop(bool aborted)
{
    // A normal end must leave the marks alone, because Update has just set them to ready for the
    // house to use.
    if (!aborted)
        return;
    EOpenHouse* house = FindHouse();
    if (house != nullptr && mCushion >= 0 && house->mJumpPadId == mCushion)
    {
        house->mJumpPadState = 0;
        house->mJumpPadId = 0;
    }
}

int32_t EActionJumppadBlowup::Update()
{
    EGenericObject* pad = mOwner;
    if (pad == nullptr)
        return kActionFailed;
    // -1 means nothing to restore. A loaded time of 0.5 puts the pad at 0.49 once, and the reset
    // to -1 keeps later updates from rewinding it.
    if (mRestoreAnimTime > -1.0f)
    {
        pad->SetAnimationTime(mRestoreAnimTime - 0.01f, false);
        mRestoreAnimTime = -1.0f;
    }

    if (mState == kWaiting)
    {
        // Tested on each waiting update, since another pad may have made the house ready after
        // Init.
        const EOpenHouse* house = FindHouse();
        if (house != nullptr && house->mJumpPadState == kHouseReady)
            return kActionFailed;
        EGenericObject* cushion = FindCushion();
        if (cushion == nullptr)
            return kActionFailed;
        ERouteFinder* router = ERouteFinder::GetInstance();
        if (router != nullptr)
        {
            std::vector<ECollisionObject*> hits;
            // The hit list itself is not used; a collision just leaves mState at kWaiting, so the
            // test repeats on the next update with no time limit. Without a router there is no
            // wait at all.
            if (router->FindCollisions(cushion, cushion->GetPosition(), cushion->GetRotation(), hits, 0,
                                       0.0f))
                return kActionRunning;
        }
        pad->SetInGrid(true);
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            const kit::Vector& at = pad->GetPosition();
            sound->PlaySample3D(BLWString(kInflateSound), at.x, at.y, at.z, false);
        }
        if (router != nullptr)
        {
            router->AddObject(pad);
            router->UpdateObject(pad);
        }
        pad->PlayAnimation(BLString("blowup"), 1, 0, 0);
        // Returning here means the finished test below first runs on the next update, after the
        // animation has been started.
        mState = kInflating;
        return kActionRunning;
    }

    if (!pad->IsAnimationFinished())
        return kActionRunning;
    // Looked up afresh because the cushion can disappear during the animation; the action then
    // ends with the same result but evacuates nobody.
    EGenericObject* cushion = FindCushion();
    if (cushion == nullptr)
        return kActionDoneRemoveOwner;
    cushion->Show();
    if (EOpenHouse* house = FindHouse())
    {
        // State and identifier are written before the evacuation starts, so the house already
        // names this cushion when its occupants are sent out.
        house->mJumpPadState = kHouseReady;
        house->mJumpPadId = mCushion;
        house->EvacuateByJumpPad(cushion);
    }
    return kActionDoneRemoveOwner;
}

void EActionJumppadBlowup::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetObjectId(0, mHouse);
}

bool EActionJumppadBlowup::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mCushion);
    archive->WriteInt(mState);
    archive->WriteInt(mHouse);
    // Written in every state, with 0 standing in when there is no owner. The order of these four
    // values must match SerializeFrom.
    archive->WriteFloat(mOwner != nullptr ? mOwner->GetAnimationTime() : 0.0f);
    return true;
}

bool EActionJumppadBlowup::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Values go into locals first, so a failed read leaves this class's own fields unchanged.
    int32_t cushion = -1;
    int32_t state = 0;
    int32_t house = -1;
    float animTime = -1.0f;
    if (!maprecord::ReadInt(archive, cushion) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadInt(archive, house))
        return false;
    // An archive of version 277 skips this read and animTime stays -1, which makes Update leave
    // the pad's animation as it is.
    if (archive->GetVersion() >= kFirstVersionWithAnimTime && !maprecord::ReadFloat(archive, animTime))
        return false;
    mCushion = cushion;
    mState = state;
    mHouse = house;
    mRestoreAnimTime = animTime;
    return true;
}
