// The generic object's engine entity, its child models, the fire objects
// its prototype gives it, the overlay entity, and hiding and showing.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPObjectChildEvents.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConfigManager.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

// Used by LoadModel and SetUpStageEntity when the wanted model cannot be made, so that the object
// still gets an entity to carry its position and owner.
constexpr const char* kEmptyModel = "mod:Models/Objects/Misc/empty.MODEL";
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The object flag bit of a person that someone holds.
constexpr uint32_t kHeldFlag = 0x80000000u;
// Category of an object's main entity, and of the child entities of a
// flying unit.
constexpr int32_t kCategoryMain = 1;
constexpr int32_t kCategoryFlyingChild = 4;

// This asks whether a game instance exists, which is a different question from IsEditorMode. The
// answer decides how UpdateChildList treats its entries and whether Hide parks the object.
bool InGame()
{
    return QOR::Game::GetInstance() != nullptr;
}

std::string Narrow(const BLWString& text)
{
    // The narrow copy is local, so its characters are copied into a std::string before it goes.
    // The null test is needed because building a std::string from a null pointer is undefined.
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? std::string(narrow.GetText()) : std::string();
}

const char16_t* Text(const BLWString& text)
{
    // Keeps a null pointer away from the %S of the console messages.
    return text.GetText() != nullptr ? text.GetText() : u"";
}

// The model file name with ".MODEL" appended unless it ends in it (in any
// case).
std::string WithModelSuffix(const char* file)
{
    std::string name(file);
    static const std::string kSuffix = ".MODEL";
    // The length test comes first because the loop below subtracts the suffix length from the
    // name's: "car" has 3 characters against 6, and the unsigned index would wrap. "car" becomes
    // "car.MODEL", while "car.Model" is returned unchanged.
    bool has = name.size() >= kSuffix.size();
    for (size_t k = 0; has && k < kSuffix.size(); ++k)
    {
        const char c = name[name.size() - kSuffix.size() + k];
        has = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == kSuffix[k];
    }
    return has ? name : name + kSuffix;
}

// Removes an entity that the object made and forgets its owner first.
void DropEntity(kit::Entity*& entity)
{
    // Null is accepted, so callers can drop without testing. The pointer is taken by reference and
    // cleared at the end, which leaves the caller's field empty rather than pointing at a removed
    // entity.
    if (entity == nullptr)
        return;
    entity->SetUserData(nullptr);
    if (BaseGameEntity* game = AsGameEntity(entity))
        game->SetOwnerEntity(nullptr);
    kit::GetGame().RemoveEntity(entity);
    entity = nullptr;
}

ParticleEffect* EffectOf(kit::Entity* entity)
{
    // Gives null for an entity that is not an emitter, and callers also test the result for an
    // emitter without an effect.
    const Emitter* emitter = AsEmitter(entity);
    return emitter != nullptr ? emitter->GetParticleEffect() : nullptr;
}

void SetOwnerWords(kit::Entity* entity, EGenericObject* owner, int32_t category)
{
    entity->SetUserData(owner);
    if (BaseGameEntity* game = AsGameEntity(entity))
    {
        // The owner type is copied from the object at this moment. A category of 0 means that the
        // entity's category is left as it is.
        game->SetOwnerType(owner->GetType());
        if (category != 0)
            game->SetCategory(category);
    }
}

const EPrototypeChild* FindChild(const std::vector<std::unique_ptr<EPrototypeChild>>& list, int32_t id)
{
    // Null slots in the list are skipped. The returned pointer still belongs to the list, so it
    // must not be kept beyond it.
    for (const auto& child : list)
    {
        if (child != nullptr && child->mId == id)
            return child.get();
    }
    return nullptr;
}

} // namespace

// ---- Entity ----

bool EGenericObject::LoadModel(const char* modelFile)
{
    // The old entity goes first, so for a while mEntity is null and the child entities have no
    // parent; they are hung on the new entity further down.
    DropEntity(mEntity);
    if (IsEditorMode() && mPrototype != nullptr)
        mPrototype->CreatePersistentModel();

    const BLSurfaceSettings surface =
        mPrototype != nullptr ? mPrototype->GetSurfaceSettings() : BLSurfaceSettings{};
    const BLWString prototypeModel = mPrototype != nullptr ? mPrototype->mModelName : BLWString(u"");
    bool emitter = false;
    kit::Entity* entity = nullptr;
    // A given file name wins over the prototype and gets the suffix added if needed. Without one,
    // a particle prototype yields an emitter, and any other case uses the prototype's model name
    // just as it stands.
    if (modelFile != nullptr)
        entity = CreateGameEntity(kBLEntityPhysics, mPosition, WithModelSuffix(modelFile).c_str(), nullptr,
                                  &surface);
    else if (mPrototype != nullptr && mPrototype->IsParticle())
    {
        // An emitter takes its file through a parameter string, not as a model name. For a file
        // called smoke the string reads EmitterFile="smoke".
        const std::string parameters = "EmitterFile=\"" + Narrow(prototypeModel) + "\"";
        entity = CreateGameEntity(kBLEntityEmitter, mPosition, nullptr, parameters.c_str(), nullptr);
        emitter = true;
    }
    else
        entity =
            CreateGameEntity(kBLEntityPhysics, mPosition, Narrow(prototypeModel).c_str(), nullptr, &surface);

    // An entity can exist and still have no vertices, which counts as a missing model too.
    // Emitters are exempt, as they are made without a model file.
    if (entity == nullptr || (!emitter && entity->GetModelVertexCount() == 0))
    {
        ConsolePrintf("!Model not found: %S", Text(prototypeModel));
        DropEntity(entity);
        entity = CreateGameEntity(kBLEntityPhysics, mPosition, kEmptyModel, nullptr, &surface);
        emitter = false;
    }
    mEntity = entity;
    if (mEntity != nullptr)
    {
        if (!emitter && NoVisTest())
            mEntity->SetExcludeFromVisTest(true);
        SetOwnerWords(mEntity, this, kCategoryMain);
        mEntity->SetPosition(mPosition);
        mEntity->SetRotationMatrix(mRotation);
        if (emitter)
            mEntity->SetTraceAccuracy(0);
        else
        {
            // Animations are set up before StartDefaultAnimation is called near the end, which
            // needs them on the new entity.
            if (mPrototype != nullptr)
                mPrototype->CreateAnimations(mEntity, false);
            mEntity->SetTraceAccuracy(GetMainTraceAccuracy());
            mEntity->SetAmbientColor(kWhite);
        }
    }

    // Nothing plays on the new entity yet. The pointer is cleared so that it does not name an
    // animation of the entity that was dropped.
    mCurrentAnimation = nullptr;
    if (mEntity != nullptr && mType == kActorPerson)
    {
        const auto* person = dynamic_cast<const EPersonPrototype*>(mPrototype);
        if (person != nullptr && person->mGender == 2)
            mEntity->SetScaling(kit::Vector(0.7f, 0.7f, 0.7f));
    }

    if (mEntity != nullptr)
    {
        mEntity->SetThinkFunctionStatus(false);
        mEntity->SetPreThinkFunctionStatus(false);
        mEntity->UpdateEntityChangedStatus();
    }

    // the box and radii from the model's extent; an entity without a model
    // (only when even the empty model could not be made) leaves them
    const kit::Model* model = mEntity != nullptr ? mEntity->GetModel() : nullptr;
    // With mFixedBounds set, the box and radii that the object already has survive a change of
    // model.
    if (model != nullptr && !mFixedBounds)
    {
        const kit::BoundingBox& box = model->GetCollisionBoundingBox();
        const kit::Vector a = mRotation * box.min + mPosition;
        const kit::Vector b = mRotation * box.max + mPosition;
        // The old box must be emptied first, or the new corners would only widen it. Extending by
        // both corners also sorts them: after a quarter turn a.x can be greater than b.x.
        ResetBoundingBox();
        ExtendBoundingBox(a);
        ExtendBoundingBox(b);
        mBoundCenter = kit::Vector((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f);
        const kit::Vector d = b - a;
        // The radii are half the diagonal, with and without the height. A difference of (3, 4, 12)
        // gives 6.5 and 2.5. The signs of d do not matter, since each part is squared.
        mBoundRadius = 0.5f * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        mBoundRadius2D = 0.5f * std::sqrt(d.x * d.x + d.y * d.y);
    }

    // child entities made on the old entity hang on the new one now
    for (auto& [id, child] : mChildModels)
    {
        (void)id;
        // Emitters are passed over here just as in UpdateChildEntry, which gives an owner entity
        // to mesh children only.
        if (BaseGameEntity* game = AsGameEntity(child.mEntity); game != nullptr && !child.mEmitter)
            game->SetOwnerEntity(mEntity);
    }
    // Runs after the position, rotation and new entity are in place, because a child made here is
    // placed from them and owned by mEntity.
    UpdateChildModels();

    // while a map or a save game is read, the records bring the fire objects
    // and the burn stage
    const EScene* scene = EScene::GetInstance();
    const bool loadingMap = scene != nullptr && (scene->IsLoadingMap() || scene->IsReadingSaveGame() ||
                                                 scene->IsLoadingSaveGame());
    if (!loadingMap && mPrototype != nullptr)
        RebuildFireObjects();

    for (const auto& shadow : {mShadowQuad, mShadowQuad2})
    {
        if (shadow != nullptr)
            shadow->SetVisibleBitmask(0xFFFFFFFFu);
    }

    StartDefaultAnimation();
    if (!emitter)
        BindPhysicsBodies(mEntity);
    // a new model shows the stage the object is in (the same-stage test of
    // SetBurnStage would skip it); the burned spot and the harm to occupants
    // happened when the stage was reached
    if (mBurnStage != 1 && !loadingMap)
        ApplyBurnStage(mBurnStage, 0, true);

    // An object without a prototype casts shadows; with one, the prototype decides.
    if (BaseGameEntity* game = AsGameEntity(mEntity))
        game->SetCastShadows(mPrototype == nullptr || mPrototype->mCastShadow);
    BuildRenderEffect();
    if (IsEditorMode())
        SetEntityRemoved(false);
    // The result is true even if no entity could be made at all, so code that needs the entity
    // must test mEntity.
    return true;
}

// Given a model, this replaces the main entity; given null, it keeps the entity and sets its state
// afresh. In contrast to LoadModel it leaves the bounds, fire objects, shadows and burn stage
// alone, and it does not start an animation.
void EGenericObject::SetUpStageEntity(const BLWString* model)
{
    if (model != nullptr)
    {
        DropEntity(mEntity);
        const BLSurfaceSettings surface =
            mPrototype != nullptr ? mPrototype->GetSurfaceSettings() : BLSurfaceSettings{};
        // Created at the origin, since the code after this block moves whichever entity is current
        // to the object's position.
        kit::Entity* entity = CreateGameEntity(kBLEntityPhysics, kit::Vector(0.0f, 0.0f, 0.0f),
                                               Narrow(*model).c_str(), nullptr, &surface);
        // The same test as in LoadModel: no entity, or one without vertices, is replaced by the
        // empty model.
        if (entity == nullptr || entity->GetModelVertexCount() == 0)
        {
            ConsolePrintf("!Model not found: %S", Text(*model));
            DropEntity(entity);
            entity = CreateGameEntity(kBLEntityPhysics, kit::Vector(0.0f, 0.0f, 0.0f), kEmptyModel, nullptr,
                                      &surface);
        }
        mEntity = entity;
        // child entities hang on the new entity
        for (auto& [id, child] : mChildModels)
        {
            (void)id;
            if (BaseGameEntity* game = AsGameEntity(child.mEntity); game != nullptr && !child.mEmitter)
                game->SetOwnerEntity(mEntity);
        }
    }
    // Cleared before the null test, so that the pointer is also dropped when there is no entity
    // left to animate.
    mCurrentAnimation = nullptr;
    if (mEntity == nullptr)
        return;
    if (NoVisTest())
        mEntity->SetExcludeFromVisTest(true);
    SetOwnerWords(mEntity, this, kCategoryMain);
    mEntity->SetPosition(mPosition);
    mEntity->SetRotationMatrix(mRotation);
    mEntity->SetThinkFunctionStatus(false);
    mEntity->SetPreThinkFunctionStatus(false);
    if (mPrototype != nullptr)
        mPrototype->CreateAnimations(mEntity, false);
    mEntity->SetTraceAccuracy(GetMainTraceAccuracy());
    mEntity->SetAmbientColor(kWhite);
    mEntity->UpdateEntityChangedStatus();
}

// Takes the entities away but keeps the entries, so each child's on or off setting survives and
// UpdateChildModels can make the entities again. ReleaseChildEntities, by contrast, forgets the
// entries too.
void EGenericObject::RemoveChildEntities()
{
    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        RemoveChildEntity(state);
    }
    RefreshChildEntityList();
}

// Persons are decided first: polygons while the held bit is set, their box otherwise. In the
// editor everything else uses polygons. In the game an actor of type kActorObject does so only if
// its prototype has mCollision, and gets 0 otherwise, also when it has no prototype; other types
// use polygons.
int32_t EGenericObject::GetMainTraceAccuracy() const
{
    if (mType == kActorPerson)
        return (mFlags & kHeldFlag) != 0 ? kit::kTracePolygons : kit::kTraceCustomBox;
    if (IsEditorMode() || mType != kActorObject || (mPrototype != nullptr && mPrototype->mCollision))
        return kit::kTracePolygons;
    return 0;
}

// A null file name makes LoadModel take the prototype's own model. The steps after it depend on
// the new entity, and the route finder comes last so that it is told once the object has been
// placed.
void EGenericObject::ReloadModel()
{
    LoadModel(static_cast<const char*>(nullptr));
    RefreshRenderEffect();
    CreateLights();
    // the new entity where the object stands
    SetTransformAndPlace(mPosition, mRotation);
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(this);
}

// Replaces any overlay the object has; a null prototype just removes it. mOverlayPrototype is kept
// even if the entity cannot be made.
void EGenericObject::CreateOverlayEntity(EPrototype* prototype)
{
    mOverlayPrototype = prototype;
    RemoveOverlayEntity();
    if (prototype == nullptr)
        return;
    mOverlayEntity = CreateGameEntity(kBLEntityPhysics, kit::Vector(0.0f, 0.0f, 0.0f),
                                      Narrow(prototype->mModelName).c_str(), nullptr, nullptr);
    if (mOverlayEntity == nullptr)
        return;
    if (BaseGameEntity* game = AsGameEntity(mOverlayEntity))
        game->SetOwnerEntity(mEntity);
    mOverlayEntity->SetAlwaysInForeGround(true);
    // Clears one bit and keeps the others: a mask of 0xFF becomes 0xFD.
    mOverlayEntity->SetVisibleBitmask(mOverlayEntity->GetVisibleBitmask() & ~2u);
    mOverlayEntity->SetTraceAccuracy(0);
    mOverlayEntity->SetUpdateOnAnimation(false);
    // Passing 0 leaves the overlay's category untouched, so it is not marked as the object's main
    // entity.
    SetOwnerWords(mOverlayEntity, this, 0);
    mOverlayEntity->SetAmbientColor(kWhite);
    UpdateOverlayPosition();
}

// Removes the overlay entity and forgets its prototype. The main entity in mEntity is not touched.
void EGenericObject::RemoveEntity()
{
    mOverlayPrototype = nullptr;
    RemoveOverlayEntity();
}

// ---- Fire objects ----

void EGenericObject::RebuildFireObjects()
{
    EScene* scene = EScene::GetInstance();
    // The old fires are released before the test below, so without a scene or a prototype the
    // object does not keep fires that no longer fit it.
    ReleaseFireObjects();
    if (scene == nullptr || mPrototype == nullptr)
        return;
    const auto& descriptions = mPrototype->GetFireChildren();
    // One slot for each description, in the same order. A fire that could not be made leaves its
    // slot null, and the size still equals that of GetFireChildren. UpdateAttachments compares the
    // two sizes and would otherwise rebuild all the fires on every call.
    mFireObjects.assign(descriptions.size(), nullptr);
    for (size_t k = 0; k < descriptions.size(); ++k)
    {
        const EPrototypeFireChild& d = *descriptions[k];
        EFireObject* fire = EActor::AsFireObject(scene->CreateFireObject(false));
        if (fire == nullptr)
            continue;
        mFireObjects[k] = fire;
        fire->SetOuterRadius(d.mOuterRadius);
        fire->SetInnerRadius(d.mInnerRadius);
        fire->SetMaterial(d.mMaterial.GetText() != nullptr ? d.mMaterial.GetText() : "");
        fire->SetOwner(this);
        fire->SetInHouse(d.mInHouse);
        for (const auto& effect : d.mSmallFires)
            fire->AddSmallFireEffect(effect->mName.GetText(), effect->mOffset, effect->mRotation);
        for (const auto& effect : d.mLargeFires)
            fire->AddLargeFireEffect(effect->mName.GetText(), effect->mOffset, effect->mRotation);
        fire->SetUnlinked(d.mUnlink);
        // A first place at the object itself; PlaceFireObjects at the end moves each fire to its
        // offset.
        fire->SetTransform(mPosition, mRotation);
        // Must be set before PlaceFireObjects runs, as that finds the description of each fire by
        // this id.
        fire->SetFireChildId(d.mId);
        fire->SetName(d.mName);
        // The patch is used only if the number of points fits its size: 4 by 3 needs exactly 12.
        // Both sides are known to be positive before they are turned into size_t, and the product
        // is taken in that type to avoid an int overflow.
        if (d.mSmutWidth > 0 && d.mSmutHeight > 0 &&
            d.mSmutPoints.size() == static_cast<size_t>(d.mSmutWidth) * static_cast<size_t>(d.mSmutHeight))
            fire->SetSmutPatch(d.mSmutPoints.data(), d.mSmutWidth, d.mSmutHeight);
        // mFireStates holds what the last map record read or written remembered. A fire with no
        // entry keeps the state it was created with, and an inactive one is not lit even if it is
        // stored as burning.
        const auto state = mFireStates.find(d.mId);
        if (state != mFireStates.end())
        {
            fire->SetActive(state->second.first);
            if (state->second.first && state->second.second)
                fire->Ignite();
        }
    }
    PlaceFireObjects();
}

void EGenericObject::PlaceFireObjects()
{
    if (mPrototype == nullptr)
        return;
    for (EActor* actor : mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        const EPrototypeFireChild* d =
            fire != nullptr ? mPrototype->FindFireChildById(fire->GetFireChildId()) : nullptr;
        // The offset is turned with the object and then moved. With the object at (10, 5, 0) and a
        // quarter turn that takes x to y, an offset of (1, 0, 0) ends at (10, 6, 0). The fire
        // takes over the object's rotation unchanged.
        if (d != nullptr)
            fire->SetTransform(mRotation * d->mPosition + mPosition, mRotation);
    }
}

// ---- Child models ----

void EGenericObject::UpdateChildModels()
{
    // The null test here also protects SpawnSeparateChild, which uses mPrototype without one. The
    // false passed on below means that a prototype child without an entry is not switched on by an
    // update.
    if (mPrototype == nullptr || (mChildModels.empty() && mFireObjects.empty()))
        return;
    UpdateChildList(mPrototype->GetChildren(), mChildModels, false);
}

// Brings the entries and their entities in line with the list. In a game, entries are added only
// when newEnabled is true, and entries unknown to the list stay. Without a game the entries are
// made to mirror the list: strangers are erased and each missing child gets an entry, enabled or
// not.
void EGenericObject::UpdateChildList(const std::vector<std::unique_ptr<EPrototypeChild>>& list,
                                     ChildModelMap& entries, bool newEnabled)
{
    if (InGame())
    {
        EScene* scene = EScene::GetInstance();
        // The flag is read here but not set; ReadMapData opens and closes it around its call. Left
        // open, each update would spawn another set of objects.
        if (!mSeparateChildrenMade && scene != nullptr)
        {
            for (const auto& child : list)
            {
                if (child == nullptr || !child->mInstantiate)
                    continue;
                const auto entry = entries.find(child->mId);
                // An existing entry decides for itself; newEnabled speaks for children that have
                // none.
                const bool wanted = entry != entries.end() ? entry->second.mEnabled : newEnabled;
                if (wanted)
                    SpawnSeparateChild(*child);
            }
        }
        for (const auto& child : list)
        {
            // Children with mInstantiate are objects of their own in a game, so they get no child
            // entity here. Without a game they are not skipped, and the second branch shows them
            // as ordinary child entities.
            if (child == nullptr || child->mInstantiate)
                continue;
            auto entry = entries.find(child->mId);
            if (entry == entries.end())
            {
                if (!newEnabled)
                    continue;
                entry = entries.emplace(child->mId, NewChildState(child->mId, true)).first;
            }
            UpdateChildEntry(*child, entry->second);
        }
    }
    else
    {
        for (auto entry = entries.begin(); entry != entries.end();)
        {
            if (FindChild(list, entry->first) == nullptr)
            {
                // Erasing the entry does not remove its entity, so the entity is dropped first;
                // otherwise it would stay in the world with nothing pointing to it. The iterator
                // then comes from erase, because the old one is no longer valid.
                DropEntity(entry->second.mEntity);
                entry = entries.erase(entry);
            }
            else
                ++entry;
        }
        for (const auto& child : list)
        {
            if (child == nullptr)
                continue;
            auto entry = entries.find(child->mId);
            if (entry == entries.end())
                entry = entries.emplace(child->mId, NewChildState(child->mId, newEnabled)).first;
            UpdateChildEntry(*child, entry->second);
        }
    }
    RefreshChildEntityList();
}

// Describes the child but makes no entity; UpdateChildEntry does that when the child is to be
// shown.
ChildModelState EGenericObject::NewChildState(int32_t id, bool enabled)
{
    ChildModelState state;
    state.mId = id;
    state.mEnabled = enabled;
    state.mVisible = true;
    return state;
}

// Turns a child into a full object of the scene, placed by the same formula as a child entity.
// Nothing ties it to the parent's later moves: MoveChildEntity handles entries with entities, not
// these objects.
void EGenericObject::SpawnSeparateChild(const EPrototypeChild& child)
{
    EScene* scene = EScene::GetInstance();
    EPrototype* prototype = child.GetPrototype();
    if (scene == nullptr || prototype == nullptr)
        return;
    auto* object = static_cast<EGenericObject*>(scene->CreateObject(prototype, -1));
    if (object == nullptr)
        return;
    object->mPlacement = 5;
    object->SetName(child.mName);
    object->SetTransformAndPlace(mRotation * child.mPosition + mPosition, mRotation * child.mRotation);
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(object);
    // In an open house the new object becomes an occupant, unless its name is "notinhouse" in any
    // case. The tie is stored on both sides, the house id in the object and the object's id in the
    // house, and the two must agree.
    if (mPrototype->GetType() == EPrototype::kTypeOpenHouse && !child.mName.EqualsNoCase(u"notinhouse"))
    {
        object->mHouseId = GetId();
        if (std::find(mOccupantIds.begin(), mOccupantIds.end(), object->GetId()) == mOccupantIds.end())
            mOccupantIds.push_back(object->GetId());
    }
}

bool EGenericObject::IsChildShown(const EPrototypeChild& child, const ChildModelState& state) const
{
    // The burn stage works as a bit tested against the child's mask. A child with mask 6 shows in
    // stages 2 and 4 but not in stage 1, as 6 & 1 is 0. A mask of 0 never shows.
    return state.mEnabled && (child.mBurnStatus & mBurnStage) != 0;
}

void EGenericObject::MoveChildEntity(const EPrototypeChild& child, ChildModelState& state)
{
    // The local pose is stored even if there is no entity to move, so it is up to date when the
    // early return below is taken.
    state.mLocalPosition = child.mPosition;
    state.mLocalRotation = child.mRotation;
    const kit::Vector position = mRotation * state.mLocalPosition + mPosition;
    const kit::Matrix3 rotation = mRotation * state.mLocalRotation;
    if (state.mEntity == nullptr)
        return;
    // For an emitter the particle effect is moved, not the entity; a mesh child is moved through
    // the entity itself.
    if (state.mEmitter)
    {
        if (ParticleEffect* effect = EffectOf(state.mEntity))
        {
            effect->SetPosition(position);
            effect->SetRotation(rotation);
        }
    }
    else
    {
        state.mEntity->SetPosition(position);
        state.mEntity->SetRotationMatrix(rotation);
    }
    state.mStageMask = child.mBurnStatus;
}

void EGenericObject::RemoveChildEntity(ChildModelState& state)
{
    // The player is paused while its entity still exists, and only then is the entity dropped.
    state.mAnimationPlayer.PauseAll();
    DropEntity(state.mEntity);
    // Reset because the flag describes the entity that has just gone. UpdateChildEntry sets it
    // again only when it makes an emitter.
    state.mEmitter = false;
}

// Safe to call repeatedly: a child that is not to be shown loses its entity, a missing entity is
// made, and an existing one is just moved and given its visibility again. It changes the state but
// not the map around it, so callers may loop over the entries.
void EGenericObject::UpdateChildEntry(const EPrototypeChild& child, ChildModelState& state)
{
    if (!IsChildShown(child, state))
    {
        RemoveChildEntity(state);
        return;
    }
    state.mLocalPosition = child.mPosition;
    state.mLocalRotation = child.mRotation;
    if (state.mEntity == nullptr)
    {
        const EPrototype* prototype = child.GetPrototype();
        const BLWString modelName = prototype != nullptr ? prototype->mModelName : BLWString(u"");
        if (prototype != nullptr && prototype->IsParticle())
        {
            const std::string parameters = "EmitterFile=\"" + Narrow(modelName) + "\"";
            // Made at the unset position and moved to its real place by MoveChildEntity below, as
            // is the mesh child in the other branch.
            state.mEntity =
                CreateGameEntity(kBLEntityEmitter, kUnsetPosition, nullptr, parameters.c_str(), nullptr);
            state.mEmitter = state.mEntity != nullptr;
        }
        else if (prototype != nullptr && !modelName.IsEmpty())
        {
            const BLSurfaceSettings surface = prototype->GetSurfaceSettings();
            state.mEntity = CreateGameEntity(kBLEntityPhysics, kUnsetPosition, Narrow(modelName).c_str(),
                                             nullptr, &surface);
            if (state.mEntity != nullptr)
            {
                if (BaseGameEntity* game = AsGameEntity(state.mEntity))
                    game->SetOwnerEntity(mEntity);
                if (NoVisTest())
                    state.mEntity->SetExcludeFromVisTest(true);
            }
        }
        // Also reached if the child has no prototype or its model name is empty. Turning the entry
        // off keeps later updates from trying and reporting again, and WriteMapData then leaves
        // the child out of the record. SetChildEnabledById can switch it on for another try.
        if (state.mEntity == nullptr)
        {
            state.mEnabled = false;
            ConsolePrintf("?Could not load child model %s", Narrow(modelName).c_str());
            return;
        }
        SetOwnerWords(state.mEntity, this,
                      PrototypeListsCommand(mPrototype, "fly") ? kCategoryFlyingChild : 0);
        state.mEntity->SetTraceAccuracy(IsEditorMode() || mType != kActorObject ||
                                                (mPrototype != nullptr && mPrototype->mCollision)
                                            ? kit::kTracePolygons
                                            : 0);
        state.mEntity->SetAmbientColor(kWhite);
    }
    MoveChildEntity(child, state);
    ParticleEffect* effect = state.mEmitter ? EffectOf(state.mEntity) : nullptr;
    // Set on every pass from mVisible, which HideParts clears and Show sets. A child whose entity
    // is made while the object is hidden therefore stays invisible until Show.
    state.mEntity->SetVisibleBitmask(state.mVisible ? 1u : 0u);
    state.mEntity->SetTraceAccuracy(state.mVisible ? kit::kTracePolygons : 0);
    if (effect != nullptr)
        effect->SetEnabled(state.mVisible);
}

// The list is a flat copy of the entity pointers in mChildModels. It must be rebuilt after child
// entities are made or dropped, or it would hold pointers to removed ones.
void EGenericObject::RefreshChildEntityList()
{
    mChildEntities.clear();
    for (const auto& [id, state] : mChildModels)
    {
        (void)id;
        if (state.mEntity != nullptr)
            mChildEntities.push_back(state.mEntity);
    }
}

// Drops the entities together with the entries, so which children were switched on or off is lost
// as well.
void EGenericObject::ReleaseChildEntities()
{
    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        DropEntity(state.mEntity);
    }
    mChildModels.clear();
    mChildEntities.clear();
}

// Lets children and fires follow the object after a move. Fires whose number does not match the
// prototype's are made anew first, which restores their stored states.
void EGenericObject::UpdateAttachments()
{
    if (mChildModels.empty() && mFireObjects.empty())
        return;
    if (mPrototype != nullptr)
    {
        MoveChildList(mPrototype->GetChildren(), mChildModels, false);
        if (mPrototype->GetFireChildren().size() != mFireObjects.size())
            RebuildFireObjects();
    }
    PlaceFireObjects();
}

void EGenericObject::MoveChildList(const std::vector<std::unique_ptr<EPrototypeChild>>& list,
                                   ChildModelMap& entries, bool newEnabled)
{
    // Without a game the full update runs instead, as the entries must mirror the prototype's list
    // there.
    if (!InGame())
    {
        UpdateChildList(list, entries, newEnabled);
        return;
    }
    const bool fast = k7_fastchildupdate.GetBool();
    for (auto& [id, state] : entries)
    {
        const EPrototypeChild* child = FindChild(list, id);
        // An entry that the list does not know is left as it is. Separate objects are skipped too,
        // except in the fast mode.
        if (child == nullptr || (child->mInstantiate && !fast))
            continue;
        // The fast mode runs the full update of each entry and can make a missing entity. The
        // other path only moves entities that exist or removes those that the burn stage or the
        // setting no longer shows.
        if (fast)
            UpdateChildEntry(*child, state);
        else if (state.mEntity != nullptr)
        {
            if (IsChildShown(*child, state))
                MoveChildEntity(*child, state);
            else
                RemoveChildEntity(state);
        }
    }
    RefreshChildEntityList();
}

int32_t EGenericObject::GetChildIdByEntity(const kit::Entity* entity) const
{
    // Entries without an entity hold null, so a null argument would match the first of them and
    // return a wrong id. The answer for no match is 0.
    if (entity == nullptr)
        return 0;
    for (const auto& [id, state] : mChildModels)
    {
        if (state.mEntity == entity)
            return id;
    }
    return 0;
}

void EGenericObject::SetChildEnabledById(int32_t id, bool on)
{
    QOR::Game* game = QOR::Game::GetInstance();
    // Sent only by a serving game and for an object with a real id, since clients need the id to
    // find the object. The event is queued whether or not the setting changes.
    if (game != nullptr && IsServingGameType(game->GetGameType()) && GetId() != -1)
        game->QueueEventToClients(new MPChildEnabledEvent(GetId(), id, on));
    const auto entry = mChildModels.find(id);
    if (entry != mChildModels.end())
        entry->second.mEnabled = on;
    else
        mChildModels.emplace(id, NewChildState(id, on));
    // The update makes or drops the child's entity, so the animation can be started only after it.
    UpdateChildModels();
    // the update may have dropped the entry (the editor keeps only the
    // prototype's children)
    const auto again = mChildModels.find(id);
    if (again != mChildModels.end())
        PlayChildAnimation(again->second, BLString(""));
}

void EGenericObject::SetChildEnabled(const EPrototypeChild* child, bool on)
{
    if (child != nullptr)
        SetChildEnabledById(child->mId, on);
}

bool EGenericObject::IsChildEnabled(const EPrototypeChild* child) const
{
    if (child == nullptr)
        return false;
    const auto entry = mChildModels.find(child->mId);
    // A child without an entry counts as off, which agrees with the false that UpdateChildModels
    // passes for new children.
    return entry != mChildModels.end() && entry->second.mEnabled;
}

void EGenericObject::PauseChildEffect(const EPrototypeChild* child)
{
    if (child == nullptr)
        return;
    const auto entry = mChildModels.find(child->mId);
    // Mesh children have no effect to pause, so they and unknown children are passed over.
    if (entry == mChildModels.end() || !entry->second.mEmitter)
        return;
    if (ParticleEffect* effect = EffectOf(entry->second.mEntity))
        effect->Pause();
}

void EGenericObject::PlayChildAnimation(ChildModelState& state, const BLString& name)
{
    if (!state.mEnabled)
    {
        if (state.mEntity != nullptr)
            state.mEntity->SetAnimConfig(nullptr);
        return;
    }
    const EPrototypeChild* child = mPrototype != nullptr ? mPrototype->FindChildById(state.mId) : nullptr;
    EPrototype* prototype = child != nullptr ? child->GetPrototype() : nullptr;
    // Testing the prototype first also covers a missing child, because the prototype is null
    // whenever the child is; child may then be used in the next test.
    if (prototype == nullptr || child->mInstantiate || state.mEntity == nullptr)
        return;
    // Animations and player are set up at the first play. As long as the player has its entity,
    // later calls go straight to choosing the animation.
    if (!state.mAnimationPlayer.HasEntity())
    {
        prototype->CreateAnimations(state.mEntity, false);
        state.mAnimationPlayer.Reset();
        state.mAnimationPlayer.Init(state.mEntity, prototype->HasAnimationKind(EAnimationPlayer::kKindVertex),
                                    prototype->HasAnimationKind(EAnimationPlayer::kKindSkeletal));
    }
    // An empty name falls back to the animation the parent is playing, so that the child moves
    // along with it, and then to the default of the child's own prototype.
    BLString animationName = name;
    if (animationName.IsEmpty())
        animationName =
            mCurrentAnimation != nullptr ? mCurrentAnimation->mName : prototype->GetDefaultAnimation();
    const PrototypeAnimation* animation = prototype->GetAnimations().FindValue(animationName);
    // A name that the child's prototype does not have changes nothing, so whatever was playing
    // goes on.
    if (animation == nullptr)
        return;
    // For an actor of type kActorObject with mode 1 the start is drawn at random, so that copies
    // of the same object do not move in step. A draw of 16384 starts at about 0.5; other cases
    // start at 0.
    const float start =
        mType == kActorObject && animation->mMode == 1 ? static_cast<float>(BLRand()) / 32767.0f : 0.0f;
    state.mAnimationPlayer.Play(animation, false, start);
}

// ---- Hiding ----

void EGenericObject::HideParts()
{
    EActor::Hide();
    if (mEntity != nullptr)
    {
        mEntity->SetVisibleBitmask(0);
        mEntity->SetTraceAccuracy(0);
    }
    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        // Set even for a child without an entity: if one is made before Show is called,
        // UpdateChildEntry reads this flag and keeps it invisible.
        state.mVisible = false;
        if (state.mEntity == nullptr)
            continue;
        state.mEntity->SetVisibleBitmask(0);
        state.mEntity->SetTraceAccuracy(0);
        if (ParticleEffect* effect = state.mEmitter ? EffectOf(state.mEntity) : nullptr)
            effect->SetEnabled(false);
    }
    for (EActor* actor : mFireObjects)
    {
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->SetVisible(false);
    }
    for (const auto& shadow : {mShadowQuad, mShadowQuad2})
    {
        if (shadow != nullptr)
            shadow->SetVisibleBitmask(0);
    }
    if (mWaitingPoint != nullptr)
        mWaitingPoint->SetActive(false);
    EScene* scene = EScene::GetInstance();
    // The same conditions as at the end of Show, which inserts the object again. If they differed,
    // an object could be left out of the grid or entered when it had not been removed.
    if (IsEditorMode() && scene != nullptr && mPrototype != nullptr && mPrototype->mCollision &&
        !mPrototype->IsParticle())
        scene->GetGrid().RemoveActor(this, true);
}

void EGenericObject::Hide()
{
    // The test is more than a shortcut: a second run would store the hidden place in
    // mPlacedPosition, and Show could no longer bring the object back.
    if (IsHidden())
        return;
    HideParts();
    // Must be saved before the object is parked, as the move overwrites mPosition.
    mPlacedPosition = mPosition;
    if (InGame())
    {
        // parked at the hidden place with the current rotation
        SetTransformRaw(kUnsetPosition, mRotation);
    }
    if (ERouteFinder* router = ERouteFinder::GetInstance())
    {
        router->UpdateObject(this);
        router->RemoveObject(this);
    }
}

// Here the object stays where it is and mPlacedPosition is not changed. Show then does not find it
// at the hidden place and skips the move back.
void EGenericObject::HideKeepPosition()
{
    HideParts();
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->RemoveObject(this);
}

void EGenericObject::Show()
{
    if (!IsHidden())
        return;
    EActor::Show();
    // Tells whether the object is still parked by Hide, comparing x and y to within 0.01 and
    // ignoring the height. An object that was moved elsewhere while hidden, or was hidden in
    // place, keeps its present position.
    if (InGame() && std::fabs(mPosition.x - kUnsetPosition.x) <= 0.01f &&
        std::fabs(mPosition.y - kUnsetPosition.y) <= 0.01f)
    {
        SetPosition(mPlacedPosition);
        // The placement must be worked out again, since the object has jumped back from the hidden
        // place.
        mPlacementDirty = true;
        if (mEntity != nullptr)
            mEntity->SetPosition(mPosition);
    }
    if (mEntity != nullptr)
    {
        mEntity->SetVisibleBitmask(0xFFFFFFFFu);
        if (mPrototype != nullptr && !mPrototype->mCastShadow)
        {
            if (BaseGameEntity* game = AsGameEntity(mEntity))
                game->SetCastShadows(false);
        }
        // persons answer traces by their box here, held or not
        const int32_t accuracy = mType == kActorPerson ? kit::kTraceCustomBox : GetMainTraceAccuracy();
        // An emitter keeps accuracy 0, as LoadModel gave it, whatever the type of the object.
        mEntity->SetTraceAccuracy(AsEmitter(mEntity) != nullptr ? 0 : accuracy);
    }
    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        // Set before the entity test, so that children without an entity are visible again once
        // UpdateChildEntry makes one.
        state.mVisible = true;
        if (state.mEntity == nullptr)
            continue;
        state.mEntity->SetVisibleBitmask(1);
        state.mEntity->SetTraceAccuracy(kit::kTracePolygons);
        if (ParticleEffect* effect = state.mEmitter ? EffectOf(state.mEntity) : nullptr)
            effect->SetEnabled(true);
    }
    for (EActor* actor : mFireObjects)
    {
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->SetVisible(true);
    }
    for (const auto& shadow : {mShadowQuad, mShadowQuad2})
    {
        if (shadow != nullptr)
            shadow->SetVisibleBitmask(0xFFFFFFFFu);
    }
    if (mWaitingPoint != nullptr)
        mWaitingPoint->SetActive(true);
    if (!mEffectFile.IsEmpty())
        BuildRenderEffect();
    EScene* scene = EScene::GetInstance();
    if (IsEditorMode() && scene != nullptr && mPrototype != nullptr && mPrototype->mCollision &&
        !mPrototype->IsParticle())
        scene->GetGrid().InsertActor(this);
    ERouteFinder* router = ERouteFinder::GetInstance();
    // The hiding methods take the object out of the route finder. The test keeps it from being
    // added twice if it has been entered again in the meantime.
    if (router != nullptr && !router->Contains(this))
        router->AddObject(this);
}
