#include "game/objects/EGenericObject.h"

#include "game/controller/Game.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EFireObject.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"

BLString EGenericObject::GetPrototypeFileA() const
{
    return mPrototype != nullptr ? mPrototype->GetFileName().ToNarrow() : BLString("");
}

bool EGenericObject::RegisterSelf()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->AddActor(this, false) == this;
}

bool EGenericObject::UpdateStaticFlag()
{
    const EScene* scene = EScene::GetInstance();
    if (scene != nullptr && scene->IsBuildingNetworkCopy())
        return mStatic;
    const QOR::Game* game = QOR::Game::GetInstance();
    const int32_t gameType = game != nullptr ? game->GetGameType() : 0;
    // a running client mirrors the server's objects, static or not
    const bool runningClient = IsClientMatchRunningGameType(gameType);
    const bool unnamed = mName.IsEmpty() || mName.EqualsNoCase(u"unnamed");
    mStatic =
        !IsEditorMode() && !runningClient && mType == kActorObject && mFlags == 0 && !mIsHydrant &&
        !mPhysicsDriven && mFireObjects.empty() && mLightCount == 0 && mHouseId == -1 && unnamed &&
        (mPrototype == nullptr || (mPrototype->GetAnimationCount() == 0 && !mPrototype->IsParticle())) &&
        !mHasLink && mCurrentPath == nullptr;
    return mStatic;
}

int32_t EGenericObject::ClassifyObjectNetState() const
{
    constexpr uint32_t kReplicatedFlags = 0x8000 | 8 | 4 | 0x10 | 0x20 | 0x200 | 0x800 | 0x1000 | 1;
    if (mIsHydrant)
        return kNetNeverSent;
    if ((mFlags & kReplicatedFlags) != 0 || mPhysicsDriven || !mFireObjects.empty() || mHouseId != -1)
        return kNetAlwaysSent;
    if (!mName.IsEmpty() && mName.NotEqualsNoCase(u"unnamed"))
        return kNetAlwaysSent;
    if ((mPrototype != nullptr && mPrototype->GetAnimationCount() > 0) || mEventMark ||
        mCurrentPath != nullptr)
        return kNetAlwaysSent;
    if (mLightCount > 0)
        return mTrafficGroup != -1 ? kNetOnDemandIdle : kNetAlwaysSent;
    return kNetNeverSent;
}

int32_t EGenericObject::GetTerrainClass() const
{
    if (mTerrainClassOverride >= 0)
        return mTerrainClassOverride;
    return mPrototype != nullptr ? mPrototype->GetTerrainClass() : 0;
}

ETerrainType* EGenericObject::GetCurrentTerrainType() const
{
    const ETerrainTable* table = ETerrainTable::GetInstance();
    if (table == nullptr || mPrototype == nullptr)
        return nullptr;
    return table->GetTerrainType(mPrototype->GetTerrainTypeName(mBurnStage));
}

void EGenericObject::UpdateBurningState()
{
    bool burning = false;
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsActive() && fire->IsFireBurning())
            burning = true;
    }
    SetBurning(burning);
}

float EGenericObject::GetMaxFireTemperature() const
{
    float highest = 0.0f;
    bool any = false;
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr)
            continue;
        if (!any || fire->GetTemperature() > highest)
            highest = fire->GetTemperature();
        any = true;
    }
    return highest;
}

// --- Render passes ---

bool EGenericObject::IsOnVisibleCell() const
{
    const EScene* scene = EScene::GetInstance();
    return !mHidden && scene != nullptr && scene->GetGrid().IsCellVisible(mPosition);
}

void EGenericObject::RefreshRenderEffect()
{
    // a unit hidden behind scenery draws over it, so that the player keeps
    // seeing his own units
    if (mEntity != nullptr)
        mEntity->SetAlwaysInForeGround(mOcclusionCounter > 3);
}

void EGenericObject::CollectForRender(EntityCollection& extra)
{
    if (mExtraRenderPass && mEntity != nullptr && !mBoxEmpty &&
        kit::GetMainRenderContext().GetViewFrustum().TouchesBox(kit::BoundingBox(mBoxMin, mBoxMax)))
        extra.Add(mEntity);
    for (EActor* actor : mFireObjects)
    {
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->CollectSmut();
    }
}
