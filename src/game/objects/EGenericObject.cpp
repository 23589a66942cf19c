/*
 * Answers what other systems ask about a game object (static or not, how it is replicated,
 * terrain, fire temperatures) and does small changes to its state. UpdateKindMarkers derives flags
 * from the prototype, and UpdateStaticFlag and ClassifyObjectNetState read them with the name,
 * lights, fires and path, so the markers must be current before either runs. The scene, the game
 * and the terrain table are fetched on each call and tested for null.
 */
#include "game/objects/EGenericObject.h"

#include "game/controller/Game.h"
#include "game/map/EWaitingPoint.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EFireObject.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"

namespace
{

// Model names are handed to the engine in at most this many bytes, the
// terminator included.
constexpr int32_t kModelNameBytes = 1024;

// The prototype's terrain type index of a burn stage (1, 2, 4).
int32_t TerrainIndexOfStage(int32_t stage)
{
    switch (stage)
    {
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

} // namespace

BLString EGenericObject::GetPrototypeFileA() const
{
    return mPrototype != nullptr ? mPrototype->GetFileName().ToNarrow() : BLString("");
}

bool EGenericObject::RegisterSelf()
{
    EScene* scene = EScene::GetInstance();
    // Success means that AddActor hands back this very object; another pointer, null included,
    // counts as a refusal.
    return scene != nullptr && scene->AddActor(this, false) == this;
}

bool EGenericObject::UpdateStaticFlag()
{
    const EScene* scene = EScene::GetInstance();
    // Links read back empty while a network copy is built, so the tests below would judge an
    // incomplete object; the stored flag stands instead.
    if (scene != nullptr && scene->IsBuildingNetworkCopy())
        return mStatic;
    const QOR::Game* game = QOR::Game::GetInstance();
    const int32_t gameType = game != nullptr ? game->GetGameType() : 0;
    // a running client mirrors the server's objects, static or not
    const bool runningClient = IsClientMatchRunningGameType(gameType);
    const bool unnamed = mName.IsEmpty() || mName.EqualsNoCase(u"unnamed");
    // One failed condition is enough to make the object non-static. The result is a snapshot: a
    // later change to a tested field, such as a new name or path, shows only after another call.
    mStatic =
        !IsEditorMode() && !runningClient && mType == kActorObject && mFlags == 0 && !mIsRoadBlock &&
        !mIsJumpPad && !mIsHydrant && !mIsAreaLight && !mIsBarrierTape && !mPhysicsDriven &&
        mFireObjects.empty() && mChildModels.empty() && mLightCount == 0 && mHouseId == -1 && unnamed &&
        (mPrototype == nullptr || (mPrototype->GetAnimationCount() == 0 && !mPrototype->IsParticle())) &&
        !mHasLink && mCurrentPath == nullptr;
    return mStatic;
}

int32_t EGenericObject::ClassifyObjectNetState() const
{
    constexpr uint32_t kReplicatedFlags = 0x8000 | 8 | 4 | 0x10 | 0x20 | 0x200 | 0x800 | 0x1000 | 1;
    // The tests run in order and the first hit decides, so a hydrant is never sent even when it
    // has a name or a replicated flag.
    if (mIsHydrant)
        return kNetNeverSent;
    // One bit of the mask suffices. Flag 0x2 is not in it, so an object with that flag alone goes
    // on to the later tests.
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
    // An own class of 0 means unset, so it cannot override the prototype's class with 0.
    if (mTerrainClass != 0)
        return mTerrainClass;
    return mPrototype != nullptr ? mPrototype->GetTerrainClass() : 0;
}

ETerrainType* EGenericObject::GetCurrentTerrainType() const
{
    const ETerrainTable* table = ETerrainTable::GetInstance();
    if (table == nullptr || mPrototype == nullptr)
        return nullptr;
    return table->GetTerrainType(mPrototype->GetTerrainTypeName(TerrainIndexOfStage(mBurnStage)));
}

float EGenericObject::GetAverageFireTemperature() const
{
    if (mFireObjects.empty())
        return 0.0f;
    float sum = 0.0f;
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsActive())
            sum += fire->GetTemperature();
    }
    // Inactive fire objects add nothing to the sum but still count in the divisor: one active at
    // 300 among three gives 100.
    return sum / static_cast<float>(mFireObjects.size());
}

float EGenericObject::GetAverageMaxTemperature() const
{
    float sum = 0.0f;
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->GetMaterialRecord() != nullptr)
            sum += fire->GetMaterialRecord()->mMaxTemperature;
    }
    // An empty list leaves the sum at 0 and takes the second branch, so the division never meets a
    // zero count.
    return sum > 0.1f ? sum / static_cast<float>(mFireObjects.size()) : 0.0f;
}

void EGenericObject::SetCharAmount(float value)
{
    // The field holds the scaled value: 1 is stored as 0.8. Passing the field back in would scale
    // it again, to 0.64.
    mCharAmount = value * 0.8f;
    BuildRenderEffect();
}

kit::Vector EGenericObject::GetDirection() const
{
    const kit::Vector axis = mRotation.Column(0);
    return kit::Vector(axis.x, axis.y, axis.z, 1.0f);
}

bool EGenericObject::RemoveWaitingPoint()
{
    if (mWaitingPoint == nullptr)
        return false;
    EActor* point = mWaitingPoint;
    // Cleared before the removal, so code that the removal runs finds no waiting point here and
    // the pointer does not outlive the actor.
    mWaitingPoint = nullptr;
    if (EScene* scene = EScene::GetInstance())
        scene->RemoveActor(point);
    return true;
}

void EGenericObject::ResetNetworkState()
{
    // Unsent light changes are dropped here, so this must come after the delta has been written.
    ClearNameDirty();
    mCommandsChanged = 0;
    mCommandStatesChanged = 0;
    mLightChanges.clear();
    mAnimationLooped = true;
    mAnimationImmediate = false;
}

bool EGenericObject::LoadModel(const char16_t* modelFile)
{
    // The cast selects the narrow overload; a bare nullptr would fit both overloads and not
    // compile.
    if (modelFile == nullptr)
        return LoadModel(static_cast<const char*>(nullptr));
    BLString narrow = BLWString(modelFile).ToNarrow();
    // Leaves room for the terminator: a name of 1500 bytes is cut to 1023.
    if (narrow.Length() > kModelNameBytes - 1)
        narrow = narrow.Left(kModelNameBytes - 1);
    return LoadModel(narrow.GetText());
}

bool EGenericObject::IsFree() const
{
    if (mType == kActorHouse || mType == kActorOpenHouse)
        return false;
    // The two links mark "none" differently: -1 for the carrier, 0 for the container.
    return mCarrierId == -1 && mContainerId == 0;
}

void EGenericObject::MakeInvisible()
{
    // Set even without an entity, so the hold does not depend on the model being loaded.
    mVisibilityHeld = true;
    if (mEntity != nullptr)
        mEntity->SetVisibleBitmask(0);
}

void EGenericObject::RemoveOverlayEntity()
{
    if (mOverlayEntity == nullptr)
        return;
    kit::GetGame().RemoveEntity(mOverlayEntity);
    mOverlayEntity = nullptr;
}

void EGenericObject::UpdateKindMarkers()
{
    if (mPrototype == nullptr)
        return;
    const BLString name = mPrototype->GetName().ToNarrow();
    const ETerrainType* normal = mPrototype->GetTerrainType(0);
    // Must be set before the road block test, which excludes barrier tape even when its normal
    // terrain type is "Road Block".
    mIsBarrierTape = name.EqualsNoCase("Barrier Tape 2");
    mIsRoadBlock = normal != nullptr && normal->mName.EqualsNoCase("Road Block") && !mIsBarrierTape;
    mIsJumpPad = name.EqualsNoCase("Jump Pad 02");
    // Only the first seven letters count, so "hydrant_03" matches too, while the tape and jump pad
    // names must match in full.
    mIsHydrant = name.Left(7).EqualsNoCase("Hydrant");
    mIsAreaLight = mPrototype->GetFileName().EqualsNoCase(u"mod:Prototypes/Objects/Dummy/arealight.k7p");
}
