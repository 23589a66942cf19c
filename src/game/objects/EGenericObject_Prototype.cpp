// The generic object's prototype change and the tear-down of its engine
// side: the entity, the child entities and the fire objects.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPPrototypeEvents.h"
#include "game/map/ELightSource.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/PrototypeLookup.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EditorHooks.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/GameEntities.h"

// Exchanges an object's prototype or just its model, and takes down the engine side that hangs on
// it. A prototype change destroys the entity first, loads the new model, then copies placement,
// grid membership, flags and commands from the prototype. The two model replacements keep the
// prototype and go straight to the loader. All of them release child entities and fire objects
// before loading.
void EGenericObject::ChangePrototype(const BLWString& file)
{
    EPrototype* prototype = protolookup::FindAcceptedPrototype(file);
    if (prototype == nullptr)
        return;
    // The event is queued only after the prototype was accepted, so clients are not told of a
    // change that the server refused. Objects with a negative id are left out.
    if (InServingGame() && GetId() >= 0)
        RunningGame()->QueueEventToClients(new MPChangePrototypeEvent(GetId(), file));

    RemoveAllCommands();
    mTerrainClass = prototype->GetTerrainClass();
    mPrototype = prototype;
    // The argument 1 keeps the target highlight alive across the change.
    DestroyEntity(1);
    ReleaseFireObjectsAndChildren();
    // the new model with the prototype's animations on it
    LoadModel(static_cast<const char*>(nullptr));
    mCurrentAnimation = nullptr;
    StartDefaultAnimation();
    mCurrentAnimation = nullptr;

    mPlacement = prototype->mPlacement;
    mInGrid = prototype->mGridMember;
    mFlags = prototype->GetDefaultObjectFlags();
    // RemoveAllCommands emptied the object above, so the new prototype's commands are assigned
    // afresh.
    for (const BLString& name : prototype->GetCommands())
        AssignCommand(name, 1);
    UpdateKindMarkers();

    mLightStates.clear();
    CreateLights();
}

void EGenericObject::DestroyEntity(uint8_t keepIcon)
{
    if (IsEditorMode())
        SetEntityRemoved(true);
    if (mEntity != nullptr)
    {
        // The links back to this object are cut before the entity is handed over for removal.
        mEntity->SetUserData(nullptr);
        if (BaseGameEntity* entity = AsGameEntity(mEntity))
            entity->SetOwnerEntity(nullptr);
        kit::GetGame().RemoveEntity(mEntity);
        mEntity = nullptr;
    }
    if (keepIcon == 0)
        ClearTargetHighlight();
    for (const auto& light : mLights)
    {
        if (light == nullptr)
            break;
        light->SetEnabled(false);
    }
    // The shadow quads are only hidden, not released; UpdateGroundShadow sets their masks again
    // when it next runs through.
    for (const auto& shadow : {mShadowQuad, mShadowQuad2})
    {
        if (shadow != nullptr)
            shadow->SetVisibleBitmask(0);
    }
    ReleaseFireObjectsAndChildren();
}

void EGenericObject::ReplaceModel(const char* modelFile)
{
    ReleaseFireObjectsAndChildren();
    // the loader sets the prototype's animations up on the new entity
    LoadModel(modelFile);
    mCurrentAnimation = nullptr;
    StartDefaultAnimation();
}

void EGenericObject::ReplaceModelW(const char16_t* modelFile)
{
    ReleaseFireObjectsAndChildren();
    LoadModel(modelFile);
    mCurrentAnimation = nullptr;
    StartDefaultAnimation();
}

void EGenericObject::ReleaseFireObjectsAndChildren()
{
    ReleaseChildEntities();
    ReleaseFireObjects();
}
