// The generic object's construction, InitInstance and destruction.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/ConfigManager.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitShader.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

namespace
{

// The draw order of the selection markers: under the units, after the
// ground.
constexpr int32_t kSelectionMarkerOrder = 0x800000;

bool ReadingSaveGame()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsReadingSaveGame();
}

} // namespace

void EGenericObject::RegisterProfilingElements()
{
    // The flag is shared by all objects, so the first one constructed registers the names and
    // later ones return at once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (const char* name :
         {"Placement", "GenObjUpdate_PhysX", "GenObjUpdate_Placement", "GenObjUpdate_Sounds",
          "GenObjUpdatePhysXActor_UpdateObject", "GenObjUpdatePhysXActor_UpdateActors"})
        kit::GetProfiling().AddElement(name);
}

EGenericObject::EGenericObject(int32_t type, uint8_t creationFlag) : EActor(type), mCreationFlag(creationFlag)
{
    RegisterProfilingElements();
    mRoutePath = std::make_unique<ERouterPath>();
}

EGenericObject::EGenericObject(int32_t type, EPrototype* prototype, uint8_t creationFlag)
    : EGenericObject(type, creationFlag)
{
    // Without a prototype the object stays as the delegated constructor left it, with a route path
    // but no lights or commands.
    if (prototype == nullptr)
        return;
    mPrototype = prototype;
    mPlacement = prototype->mPlacement;
    mFlags = prototype->GetDefaultObjectFlags();
    mInGrid = prototype->mGridMember;
    mPrototypePhysics = prototype->mPhysics.mEnabled;
    mPhysicsDriven = prototype->mPhysicsDriven;
    mEffectFile = prototype->mEffectFile;
    mTerrainClass = prototype->GetTerrainClass();
    for (const BLString& name : prototype->GetCommands())
        AssignCommand(name, 1);

    // The burn stage has to be set before CreateLights, which keeps only lights whose burn status
    // shares a bit with it. The dirty mark is cleared first too, because CreateLights sets it when
    // it makes lights.
    mBurnStage = 1;
    mLightsDirty = false;
    CreateLights();
    mRotation = kit::Matrix3();
    mTerrainClass = prototype->GetTerrainClass();
    UpdateKindMarkers();
}

void EGenericObject::InitInstance()
{
    // A model that is already loaded is kept.
    if (mEntity == nullptr)
        LoadModel(static_cast<const char*>(nullptr));

    if (DetailLevel() > 0 && k7_fakeshadow.GetBool() && mPrototype != nullptr && mPrototype->mFakeShadow &&
        !mPrototype->IsParticle() && !ReadingSaveGame())
        UpdateGroundShadow(1.0f);

    // Only squad units get selection markers, and only when a game exists.
    if (QOR::Game::GetInstance() != nullptr && IsSquadUnit())
    {
        CreateSelectionMarker();
        if (mSelectionMarkerMesh != nullptr)
        {
            // Both markers share one mesh and start with an empty visibility mask, so creating
            // them shows nothing yet.
            for (std::shared_ptr<kit::MeshBufferObject>* marker : {&mSelectionMarker, &mSelectionMarker2})
            {
                *marker = kit::MeshBufferObject::Create(mSelectionMarkerMesh);
                (*marker)->SetOrder(kSelectionMarkerOrder, 0);
                (*marker)->SetVisibleBitmask(0);
            }
        }
    }

    if (mPrototype != nullptr && mPrototype->IsParticle())
    {
        const Emitter* emitter = AsEmitter(mEntity);
        if (const ParticleEffect* effect = emitter != nullptr ? emitter->GetParticleEffect() : nullptr)
        {
            // The layers' starting values are kept as the base for later scaling. The order of the
            // five values matters: the Scale methods read index 0 as birth rate, 1 and 2 as
            // speeds, 3 and 4 as sizes.
            mParticleLayerBase.resize(static_cast<size_t>(effect->GetLayerCount()));
            for (int32_t i = 0; i < effect->GetLayerCount(); ++i)
            {
                const ParticleLayerDesc& layer = effect->GetLayer(i)->GetDesc();
                mParticleLayerBase[static_cast<size_t>(i)] = {
                    layer.mBirthRate, layer.mStartSpeed, layer.mEndSpeed, layer.mStartSize, layer.mEndSize};
            }
        }
    }

    // The constructor copies the prototype's flags straight into mFlags without calling
    // OnFlagsChanged, so an object that starts invisible has its mask cleared here, once the
    // entity exists.
    if ((mFlags & kObjectFlagInvisible) != 0 && mEntity != nullptr)
        mEntity->SetVisibleBitmask(0);

    mEditorLift = 0.0f;
    mMarkerColourMode = 0;
    mSavedByteD = 0;

    // While a save game is being read, the maximum temperature is not computed here.
    if (!ReadingSaveGame())
        mAverageMaxTemperature = GetAverageMaxTemperature();
}

EGenericObject::~EGenericObject()
{
    mRoutePath.reset();
    // The links are undone through ids looked up in the scene, so that no container or content
    // keeps the id of a destroyed object.
    UnlinkContainment();
    // the light sources go; their remembered states are off
    for (auto& state : mLightStates)
        state.second = 0;
    ReleaseRenderObjects();

    EScene* scene = EScene::GetInstance();
    if (mSelectionMask != 0 && scene != nullptr)
        scene->DeselectAll(this);

    const ObjectHooks& hooks = GetObjectHooks();
    // The info object is cleared only if it is this one and both hooks are set; calling an unset
    // hook must be avoided.
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == this)
        hooks.setInfoObject(nullptr, true);

    // The drone highlight is dropped before the rebuild, so BuildRenderEffect finds neither the
    // flag nor the technique. The entity still exists at this point.
    mDroneHighlight = false;
    mDroneHighlightTechnique.reset();
    BuildRenderEffect();

    ReleaseChildEntities();
    if (mEntity != nullptr)
    {
        // The owner is cleared before the entity is handed over for removal, so it keeps no
        // pointer to this object.
        if (BaseGameEntity* entity = AsGameEntity(mEntity))
            entity->SetOwnerEntity(nullptr);
        kit::GetGame().RemoveEntity(mEntity);
        mEntity = nullptr;
    }

    if (scene != nullptr)
    {
        for (int32_t id : mOccupantIds)
        {
            // Occupants are held by id, so one that no longer exists comes back as null and is
            // skipped. Persons forget the house through their own method; for others the id is set
            // to -1.
            EGenericObject* occupant = scene->GetGenericObject(id);
            if (EPerson* person = EActor::AsPerson(occupant))
                person->ForgetHouse();
            else if (occupant != nullptr)
                occupant->mHouseId = -1;
        }
    }
    mOccupantIds.clear();

    RemoveWaitingPoint();
    ReleaseFireObjects();
}

void EGenericObject::UnlinkContainment()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // RemoveContained erases this object's id from the container's list and resets mContainerId.
    if (EGenericObject* container = GetContainer())
        container->RemoveContained(this);
    // The contents' ids are reset directly, because RemoveContained would erase from the list
    // while this loop walks it.
    for (int32_t id : mContainedIds)
    {
        if (EGenericObject* contained = scene->GetGenericObject(id))
            contained->mContainerId = 0;
    }
    mContainedIds.clear();
}

void EGenericObject::ReleaseRenderObjects()
{
    mSelectionMarker.reset();
    mSelectionMarker2.reset();
    if (BaseGameEntity* overlay = AsGameEntity(mOverlayEntity))
        overlay->SetOwnerEntity(nullptr);
    RemoveOverlayEntity();
    mShadowQuad.reset();
    mShadowQuad2.reset();
    mShadowMesh.reset();
    mSelectionMarkerMesh.reset();
}

void EGenericObject::ReleaseFireObjects()
{
    std::vector<EActor*> fires;
    // The loop runs over a local list, so a change to mFireObjects during the removal cannot upset
    // it.
    fires.swap(mFireObjects);
    EScene* scene = EScene::GetInstance();
    for (EActor* actor : fires)
    {
        // the fire object must not call back into this half-destroyed owner
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->SetOwner(nullptr);
        // With no scene to remove the actor from, it is deleted directly. With one, the scene
        // removes it first and the delete here follows only in the editor.
        if (scene == nullptr)
        {
            delete actor;
            continue;
        }
        scene->RemoveActor(actor);
        if (IsEditorMode())
            delete actor;
    }
}
