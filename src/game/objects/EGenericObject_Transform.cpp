// Transforms: the setters of the logical transform, the commit that drags
// everything along, the bounds, the water check, the drawn-transform
// interpolation between simulation ticks and the carried person.

#include "game/controller/Game.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/ChildModelState.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLScratchList.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// The selection markers float this far above the object.
constexpr float kMarkerHeight = 15.0f;
// A ground shadow fades out over this depth below the object.
constexpr float kShadowFadeDepth = 128.0f;
// Added to the object's height for the shadow quads; without it, a quad on flat ground at that
// height would lie in the ground's own plane.
constexpr float kShadowLift = 0.2f;
// Bounds of an object without a usable model box reach this far.
constexpr float kBoundsMargin = 64.0f;
// A carried person whose height changes more than this in one step jumps.
constexpr float kCarryJumpHeight = 100.0f;
// Interpolation extrapolates at most this many steps ahead.
constexpr float kMaxInterpolation = 2.0f;
// How far below a water area's lowest outline point an object still counts
// as in it: ground heights are traced down a line 64000 long, and on flat
// ground at the outline's height they come back a hundredth or two below it.
constexpr float kWaterFloorSlack = 1.0f;

// Compares exactly, without a tolerance. w is left out, so vectors that differ only in w count as
// the same.
bool SameXYZ(const kit::Vector& a, const kit::Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Zero for equal matrices. For a small turn about a coordinate axis the sum is about twice the
// angle, so the limit of 0.001 in InterpolateTransform is near 0.0005 radians.
float RotationDifference(const kit::Matrix3& a, const kit::Matrix3& b)
{
    float sum = 0.0f;
    for (int32_t k = 0; k < 9; ++k)
        sum += std::fabs(a.m[k] - b.m[k]);
    return sum;
}

// Null both for an entity that is no emitter and for an emitter without an effect, so callers need
// one test for the two cases.
ParticleEffect* EffectOf(kit::Entity* entity)
{
    const Emitter* emitter = AsEmitter(entity);
    return emitter != nullptr ? emitter->GetParticleEffect() : nullptr;
}

// Puts the entity (and an emitter's effect) at a drawn transform.
void PlaceEntity(kit::Entity* entity, const kit::Vector& position, const kit::Matrix3& rotation)
{
    if (ParticleEffect* effect = EffectOf(entity))
    {
        effect->SetPosition(position);
        effect->SetRotation(rotation);
    }
    entity->SetPosition(position);
    entity->SetRotationMatrix(rotation);
}

// The acting player's bit in a game, bit 0 otherwise.
bool IsSelectedHere(const EGenericObject* object)
{
    return QOR::Game::GetInstance() != nullptr ? object->IsSelected()
                                               : (object->GetSelectionMask() & 1u) != 0;
}

} // namespace

// --- setters ---

void EGenericObject::SetPosition(const kit::Vector& position)
{
    SetPositionXYZ(position.x, position.y, position.z);
}

// Ends a running interpolation, so the object is no longer drawn between two steps. The sync comes
// before the grid because it rebuilds the box that decides the cells. w keeps its value.
void EGenericObject::SetPositionXYZ(float x, float y, float z)
{
    mInterpolating = false;
    const kit::Vector old = mPosition;
    mPosition.x = x;
    mPosition.y = y;
    mPosition.z = z;
    SyncEntityTransform();
    mPlacementDirty = true;
    ReinsertIntoGrid();
    // Contents get the same shift as the house and so keep their place in it.
    DragHouseContents(mPosition - old);
}

void EGenericObject::MoveBy(const kit::Vector& delta)
{
    SetPositionXYZ(mPosition.x + delta.x, mPosition.y + delta.y, mPosition.z + delta.z);
}

void EGenericObject::SetRotation(const kit::Matrix3& rotation)
{
    // The old rotation is kept because TurnHouseContents needs it to work out how far the house
    // has turned.
    const kit::Matrix3 old = mRotation;
    mRotation = rotation;
    SyncEntityTransform();
    mPlacementDirty = true;
    ReinsertIntoGrid();
    TurnHouseContents(old);
}

void EGenericObject::SetHeightOffset(float offset)
{
    // Contents are lifted by the change and not to the new value: a house going from 0 to 50 takes
    // an object at 10 to 60.
    const float change = offset - mHeightOffset;
    mHeightOffset = offset;
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(this);
    UpdateAttachments();
    mPlacementDirty = true;
    LiftHouseContents(change);
}

// Of the three setters for both parts, this one leaves the placement to a later update,
// SetTransformRaw commits at once and SetTransformAndPlace runs the placement at once. None of
// them calls the methods that drag a house's contents.
void EGenericObject::SetTransform(const kit::Vector& position, const kit::Matrix3& rotation)
{
    mInterpolating = false;
    mPosition = position;
    mRotation = rotation;
    CheckVirtualAreas();
    SyncEntityTransform();
    mPlacementDirty = true;
    ReinsertIntoGrid();
}

void EGenericObject::SetTransformRaw(const kit::Vector& position, const kit::Matrix3& rotation)
{
    mInterpolating = false;
    mPosition = position;
    mRotation = rotation;
    CommitTransform();
}

void EGenericObject::SetTransformAndPlace(const kit::Vector& position, const kit::Matrix3& rotation)
{
    mInterpolating = false;
    mPosition = position;
    mRotation = rotation;
    mPlacementDirty = true;
    UpdatePlacement();
}

// --- the commit and what follows the transform ---

void EGenericObject::CommitTransform()
{
    CheckVirtualAreas();
    SyncEntityTransform();
    ReinsertIntoGrid();

    const bool boxEmpty = mBoxMin.x == mBoxMax.x && mBoxMin.y == mBoxMax.y && mBoxMin.z == mBoxMax.z;
    // an empty box retries the placement on the next update
    mPlacementDirty = boxEmpty;
    // UpdateHouseMembership uses the scene without a check of its own and relies on the one made
    // here.
    const EScene* scene = EScene::GetInstance();
    if (!boxEmpty && IsEditorMode() && scene != nullptr && !scene->IsLoadingMap())
        UpdateHouseMembership();

    UpdateShadowPlacement();
    if (mWaitingPoint != nullptr)
        mWaitingPoint->SetPosition(mPosition);
    if (IsEditorMode() && mPlacement != kPlacementPhysics)
        mEditorLiftApplied = false;
}

// Call it with fresh bounds. The insert runs only after a removal that took place; otherwise the
// actor would be entered a second time.
void EGenericObject::ReinsertIntoGrid()
{
    // particle objects stay out of the grid
    if (mPrototype == nullptr || !mPrototype->mGridMember || mPrototype->IsParticle())
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // the removal answers false while the box still covers the same cells
    if (scene->GetGrid().RemoveActor(this, false))
        scene->GetGrid().InsertActor(this);
}

void EGenericObject::UpdateShadowPlacement()
{
    if (mShadowQuad == nullptr)
        return;
    // Height of the object above the ground, which is looked up from 10 above the object. At 32
    // the shadow has strength 0.75, at 128 it reaches 0. Without a scene the value stays 0, which
    // gives full strength.
    float depth = 0.0f;
    if (EScene* scene = EScene::GetInstance())
        depth = mPosition.z -
                scene->GetGrid().GetGroundHeight(kit::Vector(mPosition.x, mPosition.y, mPosition.z + 10.0f));
    UpdateGroundShadow(1.0f - depth / kShadowFadeDepth);
    // an object sunk deeper than its own height casts none
    const bool buried = depth < 0.0f && -depth > mBoxMax.z - mBoxMin.z;
    const kit::Vector at(mPosition.x, mPosition.y, mPosition.z + kShadowLift);
    for (const std::shared_ptr<kit::MeshBufferObject>* quad : {&mShadowQuad, &mShadowQuad2})
    {
        if (*quad == nullptr)
            continue;
        (*quad)->SetVisibleBitmask(buried ? 0u : 0xffffffffu);
        (*quad)->SetPosition(at);
    }
}

// Persons and objects are filed differently: a person goes through SetHouse, while an object's id
// is kept in the house's mOccupantIds. mHouseId is -1 outside any house and is written last,
// because its old value leads to the previous house.
void EGenericObject::UpdateHouseMembership()
{
    EScene* scene = EScene::GetInstance();
    if (mType != kActorObject && mType != kActorPerson)
        return;
    EOpenHouse* house = FindContainingOpenHouse();
    EOpenHouse* previous = mHouseId != -1 ? scene->GetOpenHouse(mHouseId) : nullptr;
    if (house == nullptr)
    {
        if (previous != nullptr)
        {
            if (EPerson* person = EActor::AsPerson(this))
                person->SetHouse(nullptr);
            else
                std::erase(previous->mOccupantIds, GetId());
        }
        mHouseId = -1;
        return;
    }
    // Still in the same house: returning here keeps the id from being added a second time.
    if (mHouseId == house->GetId())
        return;
    if (EPerson* person = EActor::AsPerson(this))
    {
        person->SetHouse(house);
    }
    else
    {
        // an object moved from one house into another leaves the first
        if (previous != nullptr)
            std::erase(previous->mOccupantIds, GetId());
        house->mOccupantIds.push_back(GetId());
    }
    mHouseId = house->GetId();
}

// Every way out makes one SetInWater call, so the state is also cleared when the object has left
// the water.
void EGenericObject::CheckVirtualAreas()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
    {
        SetInWater(false);
        return;
    }
    SceneGrid& grid = scene->GetGrid();
    // A quick way out while a Game exists: no water within the object's flat radius. Without a
    // Game the search of the areas below always runs.
    if (QOR::Game::GetInstance() != nullptr &&
        grid.GetWaterCoverage(mPosition.x, mPosition.y, GetRadius2D()) == 0)
    {
        SetInWater(false);
        return;
    }
    if (!grid.CollectActorsNearActor(this, 0.0f, kActorVirtualObject))
    {
        SetInWater(false);
        return;
    }
    // SetInWater may be replaced: walk a copy of the shared results
    BLScratchList<EActor*> areas;
    areas.CopyFrom(grid.GetResults());
    for (EActor* actor : areas)
    {
        const EVirtualObject* area = EActor::AsVirtualObject(actor);
        if (area == nullptr || !area->IsWater())
            continue;
        const EPolygon& polygon = area->GetOutline();
        // With a flat outline at 100 and an area height of 50, positions from 99 to 160 count as
        // in the water: 1 of slack below and 10 above the top.
        if (polygon.IsPointInside(mPosition.x, mPosition.y) &&
            polygon.GetBoundsMin().z - kWaterFloorSlack <= mPosition.z &&
            mPosition.z <= area->GetHeight() + polygon.GetBoundsMax().z + 10.0f)
        {
            SetInWater(true);
            return;
        }
    }
    SetInWater(false);
}

void EGenericObject::SyncEntityTransform()
{
    // while the simulation drives the object, it moves the entity
    const bool simulated = mPhysicsDriven && !mPhysicsStatic && !mPhysicsSettled;
    if (!simulated && mEntity != nullptr)
    {
        PlaceEntity(mEntity, mPosition, mRotation);
        mEntity->UpdateEntityChangedStatus();
    }
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(this);
    // The bounds come before the overlay, which is set on top of the new box.
    UpdateBounds();
    for (EActor* actor : mFireObjects)
    {
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->SetTransform(mPosition, mRotation);
    }
    UpdateAttachments();
    UpdateOverlayPosition();
}

void EGenericObject::UpdateBounds()
{
    const kit::Model* model = mEntity != nullptr ? mEntity->GetModel() : nullptr;
    kit::BoundingBox box(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 0.0f));
    if (model != nullptr && model->GetCollisionBoundingBox().IsValid())
        box = model->GetCollisionBoundingBox();
    // A box without any size is treated like a missing model and grows by 64 on each side. For an
    // unturned object that gives edges of 128, a radius of about 110.9 and a flat radius of about
    // 90.5.
    if (model == nullptr || SameXYZ(box.min, box.max))
    {
        box.min -= kit::Vector(kBoundsMargin, kBoundsMargin, kBoundsMargin);
        box.max += kit::Vector(kBoundsMargin, kBoundsMargin, kBoundsMargin);
    }
    ResetBoundingBox();
    ExtendBoundingBox(mRotation * box.min + mPosition);
    ExtendBoundingBox(mRotation * box.max + mPosition);
    // With fixed bounds the box still follows the object, but the centre and the radii are not
    // worked out again here.
    if (mFixedBounds)
        return;
    const kit::Vector extent = mBoxMax - mBoxMin;
    // the middle computed as the model set-up computes it, to the last bit:
    // a loaded game that sets up the model again keeps the saved centre
    const kit::Vector centre((mBoxMin.x + mBoxMax.x) * 0.5f, (mBoxMin.y + mBoxMax.y) * 0.5f,
                             (mBoxMin.z + mBoxMax.z) * 0.5f, 1.0f);
    SetBounds(centre, extent.Length() * 0.5f, std::sqrt(extent.x * extent.x + extent.y * extent.y) * 0.5f);
}

void EGenericObject::SetBounds(const kit::Vector& centre, float radius, float radius2D)
{
    mBoundCenter = centre;
    mBoundRadius = radius;
    mBoundRadius2D = radius2D;
}

void EGenericObject::UpdateOverlayPosition()
{
    if (mOverlayEntity == nullptr)
        return;
    const kit::Vector centre = GetCenter();
    mOverlayEntity->SetPosition(kit::Vector(centre.x, centre.y, mBoxMax.z));
}

void EGenericObject::GetAnchorOffset(kit::Vector& out) const
{
    out = kit::Vector(35.0f, 0.0f, 0.0f, 1.0f);
}

// Works from the prototype's child and the logical transform, not from the entity as drawn between
// ticks. An unknown id gives the origin, which a caller cannot tell from a child that really sits
// there.
kit::Vector EGenericObject::GetChildPosition(int32_t id) const
{
    const EPrototypeChild* child = mPrototype != nullptr ? mPrototype->FindChildById(id) : nullptr;
    if (child == nullptr)
        return kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    kit::Vector position = mRotation * child->mPosition + mPosition;
    position.w = child->mPosition.w;
    return position;
}

bool EGenericObject::GetChildFlag(int32_t id) const
{
    // An id without a child model reads as false, the same as a child that is not enabled.
    const auto found = mChildModels.find(id);
    return found != mChildModels.end() && found->second.mEnabled;
}

// Pausing acts on the object itself only while it has a path. Resuming clears the flag alone; the
// kinematic state and the path lock are not undone here.
void EGenericObject::SetPathPaused(bool paused)
{
    mPathPaused = paused;
    if (paused && mCurrentPath != nullptr)
    {
        SetKinematic(true);
        SetPathLock();
    }
}

void EGenericObject::PlaceSelectionMarker(const kit::Vector& point)
{
    const kit::Vector at(point.x, point.y, point.z + kMarkerHeight);
    for (const std::shared_ptr<kit::MeshBufferObject>* marker : {&mSelectionMarker, &mSelectionMarker2})
    {
        if (*marker != nullptr)
            (*marker)->SetPosition(at);
    }
}

// --- editor: an open house drags its contents ---

namespace
{

// The generic objects an open house holds, each once.
std::vector<EGenericObject*> HouseContents(const EGenericObject* house)
{
    std::vector<EGenericObject*> contents;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return contents;
    for (int32_t id : house->mOccupantIds)
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object != nullptr && object != house &&
            std::find(contents.begin(), contents.end(), object) == contents.end())
            contents.push_back(object);
    }
    return contents;
}

bool DragsContents(const EGenericObject* object)
{
    return object->GetType() == kActorOpenHouse && IsEditorMode();
}

} // namespace

void EGenericObject::DragHouseContents(const kit::Vector& delta)
{
    if (!DragsContents(this))
        return;
    for (EGenericObject* object : HouseContents(this))
    {
        // Selected contents are skipped here and in the two methods below, so a selected object
        // gets no shift, turn or lift from its house.
        if (IsSelectedHere(object))
            continue;
        object->MoveBy(delta);
        object->UpdatePlacement();
    }
}

void EGenericObject::TurnHouseContents(const kit::Matrix3& oldRotation)
{
    if (!DragsContents(this))
        return;
    // The transpose of a rotation is its inverse. With both turns about the same axis, a house
    // going from 30 to 90 degrees turns its contents by 60 around its own position.
    const kit::Matrix3 undo = oldRotation.Transposed();
    for (EGenericObject* object : HouseContents(this))
    {
        if (IsSelectedHere(object))
            continue;
        const kit::Vector offset = object->GetPosition() - mPosition;
        const kit::Vector turned = undo * (mRotation * offset);
        // Both results are worked out before the setters run, as those overwrite the object's
        // position and rotation.
        const kit::Matrix3 rotation = object->GetRotation() * mRotation * undo;
        object->SetPositionXYZ(mPosition.x + turned.x, mPosition.y + turned.y, mPosition.z + turned.z);
        object->SetRotation(rotation);
        object->UpdatePlacement();
    }
}

void EGenericObject::LiftHouseContents(float change)
{
    if (!DragsContents(this))
        return;
    for (EGenericObject* object : HouseContents(this))
    {
        if (!IsSelectedHere(object))
            object->SetHeightOffset(object->GetHeightOffset() + change);
    }
}

// --- movement steps and their interpolation ---

void EGenericObject::MoveTo(const kit::Vector& position, const kit::Matrix3& rotation, bool place)
{
    mInterpolating = true;
    mStoodStill = false;
    // On a standstill mPrevPosition is kept, and mStoodStill lets the interpolation end at 1
    // instead of running on past 2.
    if (!SameXYZ(position, mPosition))
        mPrevPosition = mPosition;
    else
        mStoodStill = true;
    mPrevRotationQuat = kit::Quaternion::FromMatrix(mRotation);

    // One step is used up and a small remainder carried over, which evens out frames that do not
    // match the ticks: 1.2 becomes 0.2, 0.3 becomes -0.7 and restarts at 0, and 1.8 becomes 0.8
    // and is cut to 0.5.
    mInterpolation -= 1.0f;
    if (mInterpolation < -0.5f)
        mInterpolation = 0.0f;
    if (mInterpolation > 0.5f)
        mInterpolation = 0.5f;

    // The commit can put the entity at the logical transform, so the drawn one is saved here and
    // put back at the end. Otherwise the object would show at its target before the interpolation
    // got there.
    kit::Vector drawnPosition;
    kit::Matrix3 drawnRotation;
    if (mEntity != nullptr)
    {
        drawnPosition = mEntity->GetPosition();
        drawnRotation = mEntity->GetRotationMatrix();
    }

    mPosition = kit::Vector(position.x, position.y, position.z, mPosition.w);
    mRotation = rotation;
    if (place)
    {
        mPlacementDirty = true;
        UpdatePlacement();
    }
    else
    {
        CommitTransform();
    }

    // Worked out after the commit or placement, so a change that the placement makes to the
    // position or rotation is part of the step.
    mRotationQuat = kit::Quaternion::FromMatrix(mRotation);
    const kit::Vector step = mPosition - mPrevPosition;
    mMoveStepLength = step.Length();
    mMoveDirection = step.Normalized();

    // the step shows only through InterpolateTransform
    if (mEntity != nullptr)
        PlaceEntity(mEntity, drawnPosition, drawnRotation);
}

void EGenericObject::InterpolateTransform(float dt)
{
    if (!mInterpolating || mPhysicsDriven || mEntity == nullptr)
        return;
    const QOR::Game* game = QOR::Game::GetInstance();
    // Without a Game the tick length comes from the two settings: 10 ticks per second at speed 2
    // give 1 / 10 / 2 = 0.05 seconds.
    const float tick = game != nullptr
                           ? game->GetTickInterval()
                           : 1.0f / static_cast<float>(k7_tickspersecond.GetInt()) / k7_gamespeed.GetFloat();
    // Counts in ticks: 0 stands for the previous position, 1 for the logical one, and more than 1
    // carries on in the same direction when the next step is late. With a step of 30, a value of
    // 1.5 draws the object 45 from the previous position.
    mInterpolation += dt / tick;
    const float f = std::min(mInterpolation, kMaxInterpolation);

    bool changed = false;
    kit::Vector delta(0.0f, 0.0f, 0.0f);
    const kit::Vector drawn = mEntity->GetPosition();
    if (!SameXYZ(drawn, mPosition))
    {
        // up to two steps of extrapolation
        const kit::Vector next = mPrevPosition + mMoveDirection * (mMoveStepLength * f);
        mEntity->SetPosition(next);
        delta = next - drawn;
        changed = true;
    }
    if (RotationDifference(mRotation, mEntity->GetRotationMatrix()) > 0.001f)
    {
        // The turn is capped at 1, so a late step extrapolates the position but not the rotation.
        mEntity->SetRotationMatrix(
            kit::Quaternion::Slerp(mPrevRotationQuat, mRotationQuat, std::min(f, 1.0f)).ToMatrix());
        changed = true;
    }
    // The next step has not come in time, or there was no movement to show. Clearing
    // mInterpolating makes later calls return at the top until MoveTo starts again.
    if (mInterpolation > kMaxInterpolation || (mStoodStill && mInterpolation >= 1.0f))
    {
        // snap to the logical transform
        mMoveStepLength = 0.0f;
        mPrevPosition = mPosition;
        mPrevRotationQuat = kit::Quaternion::FromMatrix(mRotation);
        mRotationQuat = mPrevRotationQuat;
        mInterpolation = 0.0f;
        mInterpolating = false;
        mEntity->SetPosition(mPosition);
        mEntity->SetRotationMatrix(mRotation);
        delta = kit::Vector(0.0f, 0.0f, 0.0f);
        changed = true;
    }
    if (!changed)
        return;
    UpdateChildEntityPositions(delta);
    mEntity->UpdateEntityChangedStatus();
}

void EGenericObject::UpdateChildEntityPositions(const kit::Vector& delta)
{
    (void)delta;
    if (mEntity == nullptr)
        return;
    // Children are placed from the entity's drawn transform and their own local one, not by adding
    // up shifts, so no error builds up over many frames. The entity must therefore have been moved
    // before this is called.
    const kit::Vector& at = mEntity->GetPosition();
    const kit::Matrix3& turn = mEntity->GetRotationMatrix();
    for (auto& entry : mChildModels)
    {
        ChildModelState& child = entry.second;
        if (child.mEntity == nullptr)
            continue;
        const kit::Vector position = turn * child.mLocalPosition + at;
        const kit::Matrix3 rotation = turn * child.mLocalRotation;
        // For an emitter child the effect is moved and the entity left alone; without an effect
        // nothing happens.
        if (child.mEmitter)
        {
            if (ParticleEffect* effect = EffectOf(child.mEntity))
            {
                effect->SetPosition(position);
                effect->SetRotation(rotation);
            }
        }
        else
        {
            child.mEntity->SetPosition(position);
            child.mEntity->SetRotationMatrix(rotation);
        }
    }
    const kit::Vector marker(at.x, at.y, at.z + kMarkerHeight);
    for (const std::shared_ptr<kit::MeshBufferObject>* object : {&mSelectionMarker, &mSelectionMarker2})
    {
        if (*object != nullptr)
            (*object)->SetPosition(marker);
    }
    for (const std::shared_ptr<kit::MeshBufferObject>* object : {&mShadowQuad, &mShadowQuad2})
    {
        if (*object != nullptr)
            (*object)->SetPosition(at);
    }
}

// --- the carried person ---

void EGenericObject::UpdateCarriedPerson(const kit::Vector& position, const kit::Matrix3& rotation)
{
    if (mCarriedPersonId == -1)
        return;
    EScene* scene = EScene::GetInstance();
    EPerson* person = scene != nullptr ? scene->GetPerson(mCarriedPersonId) : nullptr;
    if (person == nullptr || person->IsHidden())
        return;
    // The offset is in the carrier's own frame and is turned by the rotation below. The later
    // cases overrule the earlier ones: a carrier that can dive and is in water uses -30 whoever is
    // carried.
    kit::Vector offset(58.0f, 0.0f, 0.0f);
    const EPrototype* prototype = person->GetPrototype();
    if (prototype != nullptr && prototype->GetType() == EPrototype::kTypePerson &&
        static_cast<const EPersonPrototype*>(prototype)->mGender == 2)
        offset = kit::Vector(43.0f, 0.0f, 35.0f);
    const EPerson* carrier = EActor::AsPerson(this);
    if (carrier != nullptr && carrier->CanDive() && mInWater)
        offset = kit::Vector(-30.0f, 0.0f, 0.0f);
    const kit::Vector at = rotation * offset + position;

    // Read before the next line overwrites it, because the test for a jump compares the two
    // heights.
    const float previousHeight = person->GetHeightOffset();
    person->mHeightOffset = position.z;
    // From 20 to 130 is a change of 110, so SetTransform ends the interpolation and the person
    // jumps. For a change of up to 100, MoveTo lets the drawn person glide.
    if (std::fabs(previousHeight - position.z) > kCarryJumpHeight)
        person->SetTransform(at, rotation);
    else
        person->MoveTo(at, rotation, true);
    // The marker goes above the position passed in, not above the person's shifted one.
    if (person->IsSelected())
        person->PlaceSelectionMarker(position);
}
