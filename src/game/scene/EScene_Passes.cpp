// The scene's per-frame passes for the renderer and the editor: occlusion
// marking of the player's units, the render lists, the visible object
// entities, the editor's overlays, the decal visibility groups and the
// ambient sound emitters; and the generic-object identifier look-up.

#include "game/controller/Game.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/EStoppingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EDecal.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitVisibilityObject.h"

#include <algorithm>
#include <vector>

// Each pass walks one of the scene's actor maps, or the results of a grid query, and hands what it
// finds to a consumer: the renderer, a render collection, a visibility object or the ambient sound
// manager. UpdateOcclusion carries state from call to call in the units' mOcclusionCounter, and
// GroupDecalVisibility marks finished decals through mQueryStamp; the render lists are emptied and
// filled anew. The grid keeps one shared result array, so results have to be used or copied before
// the next query. RebuildAmbientPolys takes the polygons out of the grid and leaves it to
// RebuildAmbientEmitters to put them back.
extern ConsoleVar k7_showpaths;

namespace
{

// The editor's view flags that hide overlays.
constexpr uint32_t kViewHideStoppingPoints = 0x1;
constexpr uint32_t kViewHideEditorMarkers = 0x1000;
constexpr uint32_t kViewHidePaths = 0x2000;

// Generic objects that CollectVisibleObjectEntities gathers: objects,
// houses, vehicles, persons and open houses.
constexpr int32_t kVisibleObjectMask =
    kActorObject | kActorHouse | kActorVehicle | kActorPerson | kActorOpenHouse;
// The editor marker: a box of 60 units, a line of 40 along the up axis and
// one of 10 along the forward axis.
constexpr float kMarkerHalfSize = 30.0f;
constexpr float kMarkerUpLength = 40.0f;
constexpr float kMarkerForwardLength = 10.0f;
constexpr uint32_t kMarkerSelectedColour = 0xFF00FF00u;
constexpr uint32_t kMarkerColour = 0xFFFFFFFFu;

// The decal grouping's mark, which the next grid query that finds the decal
// renews.
constexpr int32_t kGroupedMark = -1;
constexpr float kDecalGroupMargin = 500.0f;
// The frustum test of the group's shared visibility object.
constexpr uint32_t kDecalGroupTestFlags = 257;

// A cutscene of the running mission or a camera flight: no unit is marked
// hidden then.
bool IsCutsceneState(const EScene& scene)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return (mission != nullptr && mission->IsCutsceneMode()) || scene.GetCurrentCameraFlight() != nullptr;
}

// A unit that takes no part loses its mark.
void ResetOcclusion(EGenericObject* object)
{
    // Only a count above 3 shows as hidden, so only that is reset and needs the render effect
    // refreshed. A count of 1 to 3 stays as it is.
    if (object->mOcclusionCounter > 3)
    {
        object->mOcclusionCounter = 0;
        object->RefreshRenderEffect();
    }
}

// A unit that takes part counts towards hidden or visible; crossing 3
// either way refreshes its render effect.
void MarkOcclusion(EGenericObject* object, const SceneAppHooks& hooks)
{
    // only an object with an entity can be hidden
    bool hidden = false;
    // Without an entity or without the query hook the unit counts as visible, so an old mark still
    // wears off.
    if (object->GetEntity() != nullptr && hooks.isOccluded)
        hidden = hooks.isOccluded(object, kit::BoundingBox(object->GetBoxMin(), object->GetBoxMax()));
    // The state before the count changes is kept, to tell below whether this call crossed the
    // limit: 3 to 4 hides the unit and 4 to 3 shows it again.
    const bool wasHidden = object->mOcclusionCounter > 3;
    if (hidden)
    {
        // Four hidden results in a row take a count of 0 to 4 and set the mark, so a brief cover
        // does not make it flicker. The cap at 4 lets a single visible result bring it to 3 and
        // lift the mark at once.
        object->mOcclusionCounter = std::min(object->mOcclusionCounter + 1, 4);
        object->mOcclusionPoint = object->GetCenter();
    }
    else
    {
        object->mOcclusionCounter = std::max(object->mOcclusionCounter - 1, 0);
        object->mOcclusionPoint = EGenericObject::OffMapPoint();
    }
    if (wasHidden != (object->mOcclusionCounter > 3))
        object->RefreshRenderEffect();
}

// The object's visible engine entity, if any.
void AddVisible(EntityCollection* collection, kit::Entity* entity)
{
    if (entity != nullptr && !entity->IsInvisible())
        collection->Add(entity);
}

void AddVisible(EntityCollection* collection, const std::vector<kit::Entity*>& entities)
{
    for (kit::Entity* entity : entities)
        AddVisible(collection, entity);
}

void DrawEditorMarker(const EGenericObject* object)
{
    kit::Renderer& renderer = kit::GetRenderer();
    const kit::Vector& position = object->GetPosition();
    const uint32_t colour = object->IsSelected() ? kMarkerSelectedColour : kMarkerColour;
    const kit::Vector half(kMarkerHalfSize, kMarkerHalfSize, kMarkerHalfSize);
    renderer.DrawBoundingBox(kit::BoundingBox(position - half, position + half), colour, 1.0f);
    const kit::Matrix3& rotation = object->GetRotation();
    renderer.DrawSingleLine(position, position + rotation.Column(2) * kMarkerUpLength, colour, 1.0f);
    renderer.DrawSingleLine(position, position + rotation.Column(0) * kMarkerForwardLength, colour, 1.0f);
}

} // namespace

void EScene::UpdateOcclusion()
{
    const SceneAppHooks& hooks = GetSceneAppHooks();
    if (!hooks.hasOcclusionQueries || !hooks.hasOcclusionQueries())
        return;
    const bool cutscene = IsCutsceneState(*this);

    {
        ActorMap::ScopedIterationLock lock(mVehicles);
        for (ActorMap::Node* node = mVehicles.First(); node != nullptr; node = mVehicles.Next(node))
        {
            EVehicle* vehicle = EActor::AsVehicle(node->mValue);
            // A unit whose entity is off the visible cells is passed over and keeps its count
            // until it comes back. One without an entity goes on, so that its count can fall or be
            // reset.
            if (vehicle == nullptr || (vehicle->GetEntity() != nullptr && !vehicle->IsOnVisibleCell()))
                continue;
            // A vehicle takes part only if it is not civil, not destroyed, selectable and has more
            // than a tenth of its energy, and no cutscene runs. With a maximum of 200, an energy
            // of 20 is too little and 21 is enough.
            const bool takesPart = !vehicle->IsCivilVehicle() && vehicle->mDestroyed == 0 &&
                                   vehicle->mSelectable && vehicle->mEnergy > 0.1f * vehicle->mMaxEnergy &&
                                   !cutscene;
            if (takesPart)
                MarkOcclusion(vehicle, hooks);
            else
                ResetOcclusion(vehicle);
        }
    }

    ActorMap::ScopedIterationLock lock(mPersons);
    for (ActorMap::Node* node = mPersons.First(); node != nullptr; node = mPersons.Next(node))
    {
        EPerson* person = EActor::AsPerson(node->mValue);
        if (person == nullptr || (person->GetEntity() != nullptr && !person->IsOnVisibleCell()))
            continue;
        const bool takesPart = person->GetRoleType() == kPersonRoleSquad && person->mInsideCount < 1 &&
                               person->mSelectable && !cutscene;
        if (takesPart)
            MarkOcclusion(person, hooks);
        else
            ResetOcclusion(person);
    }
}

void EScene::CollectRenderLists()
{
    if (mIconRenderer != nullptr)
        mIconRenderer->Render();
    // the collections are the renderer's lists of this frame
    mExtraRenderCollection.Clear();
    {
        ActorMap::ScopedIterationLock lock(mGenericObjects);
        for (ActorMap::Node* node = mGenericObjects.First(); node != nullptr;
             node = mGenericObjects.Next(node))
        {
            if (EGenericObject* object = EActor::AsGenericObject(node->mValue))
                object->CollectForRender(mExtraRenderCollection);
        }
    }
    // the liquids in view join the water list
    mLiquidCollection.Clear();
    ActorMap::ScopedIterationLock lock(mLiquids);
    for (ActorMap::Node* node = mLiquids.First(); node != nullptr; node = mLiquids.Next(node))
    {
        if (ELiquid* liquid = EActor::AsLiquid(node->mValue))
            liquid->PreRender();
    }
}

bool EScene::CollectVisibleObjectEntities(EntityCollection* collection)
{
    // False means that there was nothing to gather from: no collection, or a query that failed.
    // The collection is not emptied here, so the entities are added to those the caller already
    // put in.
    if (collection == nullptr || !mGrid.CollectActorsInVisibleArea(kVisibleObjectMask))
        return false;
    for (EActor* actor : mGrid.GetResults())
    {
        switch (actor->GetType())
        {
        case kActorObject:
        case kActorHouse:
        {
            const auto* object = static_cast<const EGenericObject*>(actor);
            const EPrototype* prototype = object->GetPrototype();
            // A prototype with any default object flag set keeps the object and its child entities
            // out; the break leaves the switch, and the walk goes on. An object without a
            // prototype is still gathered.
            if (prototype != nullptr && prototype->GetDefaultObjectFlags() != 0)
                break;
            AddVisible(collection, object->GetEntity());
            AddVisible(collection, object->mChildEntities);
            break;
        }
        case kActorVehicle:
        {
            const auto* vehicle = static_cast<const EVehicle*>(actor);
            AddVisible(collection, vehicle->GetEntity());
            AddVisible(collection, vehicle->mChildEntities);
            for (const auto* parts :
                 {&vehicle->mDoorParts, &vehicle->mWheelParts, &vehicle->mSuperstructureParts})
            {
                for (const auto& [key, part] : *parts)
                {
                    (void)key;
                    AddVisible(collection, part.mEntity);
                }
            }
            AddVisible(collection, vehicle->mEquipmentEntities);
            break;
        }
        case kActorPerson:
        {
            const auto* person = static_cast<const EPerson*>(actor);
            AddVisible(collection, person->GetEntity());
            AddVisible(collection, person->mAttachmentEntities[0]);
            AddVisible(collection, person->mAttachmentEntities[1]);
            break;
        }
        case kActorOpenHouse:
        {
            const auto* house = static_cast<const EOpenHouse*>(actor);
            AddVisible(collection, house->GetEntity());
            AddVisible(collection, house->mChildEntities);
            for (const auto* parts : {&house->mWallModels, &house->mDoorModels})
            {
                for (const auto& [id, part] : *parts)
                {
                    (void)id;
                    AddVisible(collection, part.mEntity);
                }
            }
            AddVisible(collection, house->mCeilingModel.mEntity);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

void EScene::DrawEditorOverlays()
{
    const bool editor = IsEditorMode();
    const EditorHooks& hooks = GetEditorHooks();
    const uint32_t viewFlags = editor && hooks.viewFlags ? hooks.viewFlags() : 0u;
    if (editor)
    {
        // an overlay may not remove actors, but the maps are locked all the
        // same while virtual calls run over them
        for (ActorMap* map : {&mPersons, &mVehicles, &mOpenHouses})
        {
            ActorMap::ScopedIterationLock lock(*map);
            for (ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
            {
                if (EGenericObject* object = EActor::AsGenericObject(node->mValue))
                    object->DrawEditorOverlay();
            }
        }
        if ((viewFlags & kViewHideEditorMarkers) == 0)
        {
            for (ActorMap::Node* node = mObjects.First(); node != nullptr; node = mObjects.Next(node))
            {
                const EObject* object = EActor::AsObject(node->mValue);
                if (object != nullptr && object->GetPrototype() != nullptr &&
                    object->GetPrototype()->IsParticle())
                    DrawEditorMarker(object);
            }
        }
        if ((viewFlags & kViewHideStoppingPoints) == 0)
        {
            ActorMap::ScopedIterationLock lock(mStoppingPoints);
            for (ActorMap::Node* node = mStoppingPoints.First(); node != nullptr;
                 node = mStoppingPoints.Next(node))
            {
                if (EStoppingPoint* point = EActor::AsStoppingPoint(node->mValue))
                    point->DrawAreas();
            }
        }
    }

    bool drawPaths = false;
    // In the editor the paths need the hide flag clear and a page that shows them; without a page
    // hook the page counts as showing them. In the game the console variable alone decides, once a
    // game instance exists.
    if (editor)
        drawPaths = (viewFlags & kViewHidePaths) == 0 && (!hooks.pageShowsPaths || hooks.pageShowsPaths());
    else
        drawPaths = QOR::Game::GetInstance() != nullptr && k7_showpaths.GetBool();
    if (!drawPaths)
        return;
    ActorMap::ScopedIterationLock lock(mPaths);
    for (ActorMap::Node* node = mPaths.First(); node != nullptr; node = mPaths.Next(node))
    {
        if (EPath* path = EActor::AsPath(node->mValue))
            path->DebugDraw(false);
    }
}

void EScene::GroupDecalVisibility()
{
    for (ActorMap::Node* node = mDecals.First(); node != nullptr; node = mDecals.Next(node))
    {
        EDecal* decal = EActor::AsDecal(node->mValue);
        // A decal that is already marked, as the centre of a group or as a neighbour, is passed
        // over, so the first unmarked decal in map order becomes a centre and takes the others in.
        if (decal == nullptr || decal->mQueryStamp == kGroupedMark)
            continue;
        if (!mGrid.CollectActorsNearActor(decal, kDecalGroupMargin, kActorDecal))
            continue;
        // the shared result array is refilled by the next query: copy it
        std::vector<EDecal*> found;
        for (EActor* actor : mGrid.GetResults())
        {
            if (EDecal* other = EActor::AsDecal(actor))
                found.push_back(other);
        }

        // The box grows in world coordinates from the decal's own box. With the decal at x 100 and
        // a local box from -10 to 10 it starts at 90 to 110; a neighbour at 400 with -20 to 20
        // stretches it to 420, and relative to the position it becomes -10 to 320.
        const kit::Vector& position = decal->GetPosition();
        kit::BoundingBox box(position + decal->GetLocalBox().min, position + decal->GetLocalBox().max);
        for (const EDecal* other : found)
        {
            box.Inflate(other->GetPosition() + other->GetLocalBox().min);
            box.Inflate(other->GetPosition() + other->GetLocalBox().max);
        }
        // relative to the decal's position, without its rotation
        decal->SetVisibilityBox(kit::BoundingBox(box.min - position, box.max - position));
        // Asked for after the new box is set. The shared pointer held here keeps the object alive
        // while the neighbours swap theirs for it. If there is none, no decal is marked and the
        // group is tried again at the next call.
        const std::shared_ptr<kit::VisibilityObject> group = decal->GetVisibilityObject();
        if (group == nullptr)
            continue;
        for (EDecal* other : found)
        {
            // A decal from an earlier group is not filtered out: if the query returns it, it
            // changes over to this group.
            other->SetVisibilityObject(group);
            other->mQueryStamp = kGroupedMark;
        }
        decal->mQueryStamp = kGroupedMark;
        group->SetVisTestFlags(kDecalGroupTestFlags);
    }
}

void EScene::RebuildAmbientEmitters()
{
    // The manager and the grid are both emptied before the polygons are added, since the masks
    // given to the grid come from the sounds registered in this run.
    mAmbientSounds->Clear();
    mAmbientSounds->LoadFireSounds();
    mGrid.ClearAmbientBits();
    for (ActorMap::Node* node = mAmbientPolygons.First(); node != nullptr; node = mAmbientPolygons.Next(node))
    {
        const EAmbientPolygon* polygon = EActor::AsAmbientPolygon(node->mValue);
        if (polygon == nullptr || polygon->IsHidden())
            continue;
        // Polygons with the same sound share its mask: the first one adds the sound and the later
        // ones find it. A mask of -1 means that there is no sound, and the polygon stays out of
        // the grid.
        int32_t mask = -1;
        if (!mAmbientSounds->GetSoundMask(polygon->GetSoundName(), &mask))
            mask = mAmbientSounds->AddSound(polygon->GetSoundName());
        if (mask != -1)
            mGrid.AddAmbientPolygon(polygon, mask);
    }
}

void EScene::RebuildAmbientPolys()
{
    for (ActorMap::Node* node = mAmbientPolygons.First(); node != nullptr; node = mAmbientPolygons.Next(node))
    {
        const EAmbientPolygon* polygon = EActor::AsAmbientPolygon(node->mValue);
        int32_t mask = 0;
        // The masks have to be looked up here, while the manager still knows the sounds;
        // RebuildAmbientEmitters clears them at its start. A polygon whose sound has no mask is
        // passed over.
        if (polygon != nullptr && mAmbientSounds->GetSoundMask(polygon->GetSoundName(), &mask))
            mGrid.RemoveAmbientPolygon(polygon, mask);
    }
    RebuildAmbientEmitters();
}

int32_t EScene::GetGenericObjectId(const EGenericObject* object) const
{
    if (object == nullptr)
        return -1;
    // an object is filed under its own identifier: the walk is for one
    // whose identifier changed while it was registered
    if (mGenericObjects.FindValue(object->GetId()) == object)
        return object->GetId();
    for (ActorMap::Node* node = mGenericObjects.First(); node != nullptr; node = mGenericObjects.Next(node))
    {
        // The key is returned, not the object's current identifier. An object filed under 12 that
        // now calls itself 40 is not found under 40, and the walk gives 12.
        if (node->mValue == object)
            return node->mKey;
    }
    return -1;
}
