// The generic object's physics: binding the prototype's description to the
// entity's bodies, switching the simulation on and off, following the
// bodies, forces, force fields, blasts and the contact report.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPPhysicsEvents.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/CurrentSceneGrid.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EForceField.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "platform/physics/PhysWorld.h"
#include "render/PhysicsObject.h"
#include "render/VxPhysXEntity.h"

#include <cmath>
#include <vector>

namespace
{

// The simple body of a network person without ragdoll.
constexpr float kSimplePersonMass = 500.0f;
constexpr float kSimplePersonWidth = 14.0f;
constexpr float kSimplePersonHeight = 14.0f;
constexpr float kSimplePersonLength = 55.0f;
// A person further below the terrain fell through it and comes back above.
constexpr float kFallenBelowTerrain = 100.0f;
constexpr float kReturnAboveTerrain = 50.0f;
// Forces weaker than this push nothing.
constexpr float kMinimumPush = 1000.0f;

// With no game running the type reads as 0, so callers need no null check of their own before
// comparing types.
int32_t GameType()
{
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetGameType() : 0;
}

// Relies on the entity's user data being the EGenericObject that owns it. The cast is unchecked,
// so any other kind of pointer stored there would be misread. A contact side without an entity
// yields null.
EGenericObject* OwnerOf(const VxPhysXEntity* entity)
{
    return entity != nullptr ? static_cast<EGenericObject*>(entity->GetUserData()) : nullptr;
}

// The contact report of animated bodies (games only).
void ReportContact(const PhysicsContactRecord* record)
{
    if (record == nullptr || QOR::Game::GetInstance() == nullptr)
        return;
    EGenericObject* objects[2] = {OwnerOf(record->mEntities[0]), OwnerOf(record->mEntities[1])};
    for (EGenericObject* object : objects)
    {
        // Only an object switched on through SetBodiesAnimated notes the hit. The other side of
        // the same contact may be reported to the mission without being flagged.
        if (object != nullptr && object->mBodiesAnimated)
            object->mContactHit = true;
    }
    if (EMission* mission = RunningMission())
    {
        // Only the contact point is scaled by kBLFromPhysics; normal and force are handed over
        // unconverted. Either object may be null here, when that side has no entity or no owner.
        const phys::Contact& contact = record->mContact;
        mission->OnCollision(objects[0], objects[1], contact.mPoint * kBLFromPhysics, contact.mNormal,
                             contact.mForce);
    }
}

// A null string would reach the %S format of ConsolePrintf, so an unset name becomes an empty
// text.
const char16_t* Text(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

} // namespace

// Builds the bodies in the state mPhysicsDriven has at the time of the call, so callers set that
// flag first. Outside the grid, without a prototype or without a physics entity nothing is built.
void EGenericObject::BindPhysicsBodies(kit::Entity* entity)
{
    VxPhysXEntity* physics = AsPhysicsEntity(entity);
    if (physics == nullptr || mPrototype == nullptr || !mInGrid)
        return;
    // Held by reference: bounds made for an unloaded description are written into the prototype
    // itself, not into a copy belonging to this object.
    PhysicsObject& description = mPrototype->mPhysics;
    if (!description.mLoaded)
        description.CreateFromModelBounds(entity, 1);
    // Static wins over driven. A description marked static clears mPhysicsDriven before it is used
    // for the scenery flag and for CreatePhysics below.
    mPhysicsStatic = description.mStatic;
    if (mPhysicsStatic)
        mPhysicsDriven = false;

    // houses and plain objects that nothing drives are the fixed scenery
    // the ground traces meet; vehicles and persons never are
    physics->SetFixedScenery((mType == kActorHouse || mType == kActorOpenHouse || mType == kActorObject) &&
                             !mPhysicsDriven);
    if (mType != kActorPerson)
        physics->CreatePhysics(description, false, mPhysicsDriven, mPosition, mRotation);
    else if (InNetworkGame() && k7_mp_noragdolls.GetBool())
    {
        // one box the size of a standing person keeps the traffic small
        PhysicsObject simple;
        // A local description is shaped here, so the prototype's full ragdoll description stays as
        // it was.
        simple.CreateFromModelBounds(entity, 1);
        if (!simple.mBodies.empty() && !simple.mBodies.front().mGeoms.empty())
        {
            PhysicsGeom& geom = simple.mBodies.front().mGeoms.front();
            geom.mMass = kSimplePersonMass;
            geom.mSize[0] = kSimplePersonWidth;
            geom.mSize[1] = kSimplePersonHeight;
            geom.mSize[2] = kSimplePersonLength;
            simple.mBodies.front().RecomputeMass();
        }
        // The box replaces the prototype's description, its static flag included: mPhysicsStatic
        // is cleared so that EnablePhysics can drive this person later.
        simple.mEnabled = false;
        simple.mStatic = false;
        mPhysicsStatic = false;
        physics->CreatePhysics(simple, false, mPhysicsDriven, mPosition, mRotation);
    }
    else
    {
        physics->CreatePhysics(description, true, mPhysicsDriven, mPosition, mRotation);
        if (physics->HasBoneMappingFailed())
            ConsolePrintf("PhysXEntity: Fehler bei Zuordnung Physik-Bodies <-> Skeleton f\xFCr Objekt %S "
                          "(Prototyp %S).",
                          Text(GetName()), Text(mPrototype->GetName()));
    }
    // Freshly built bodies need the contact report registered again, so the current flag is simply
    // applied once more.
    SetBodiesAnimated(mBodiesAnimated, -1.0f);
}

void EGenericObject::EnablePhysics()
{
    if (InNetworkGame() && k7_mp_nophysics.GetBool())
        return;
    VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    // An object already driven skips its own bodies, so repeated calls do not rebuild them.
    // Children, occupants and the client event below are still handled on every call.
    if (!mPhysicsStatic && !mPhysicsDriven && physics != nullptr)
    {
        // bodies built for an undriven object stand on the model's mesh and
        // cannot move: build them again as driven
        if (physics->UsesMeshCollision())
        {
            // The order matters: ResetPhysics clears mPhysicsDriven, so it is set to true only
            // afterwards, and before BindPhysicsBodies, which reads it to choose driven bodies and
            // to keep the object out of the fixed scenery.
            ResetPhysics();
            mPhysicsDriven = true;
            BindPhysicsBodies(mEntity);
        }
        physics->EnablePhysics();
        // The entity has the last word: if it did not become active, the object counts as undriven
        // again, even though the flag was set for the rebuild.
        mPhysicsDriven = physics->IsPhysicsActive();
        // Starting as settled makes SyncFromPhysics wait until the bodies really move, and then
        // tell the mission once before it takes over their position.
        mPhysicsSettled = true;
    }
    for (auto& [id, child] : mChildModels)
    {
        (void)id;
        VxPhysXEntity* childPhysics = AsPhysicsEntity(child.mEntity);
        if (childPhysics != nullptr && child.mEnabled && !childPhysics->IsDescribedStatic())
            childPhysics->EnablePhysics();
    }
    if (mType == kActorOpenHouse)
    {
        EScene* scene = EScene::GetInstance();
        // Iterates over a copy of the ids, so a change to mOccupantIds during an occupant's own
        // EnablePhysics cannot invalidate the loop.
        for (int32_t occupantId : std::vector<int32_t>(mOccupantIds))
        {
            if (EGenericObject* occupant = scene != nullptr ? scene->GetGenericObject(occupantId) : nullptr)
                occupant->EnablePhysics();
        }
    }
    if (InServingGame())
        QueueToClients(new MPEnablePhysicsEvent(GetId(), mPosition, mRotation));
}

void EGenericObject::DisablePhysics()
{
    VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    if (!mPhysicsStatic && mPhysicsDriven && physics != nullptr)
    {
        // With mUseAlwaysPhysicsGeometry the existing bodies are kept and merely switched off;
        // otherwise they are released and built again as undriven ones.
        const bool keepGeometry = mPrototype != nullptr && mPrototype->mPhysics.mUseAlwaysPhysicsGeometry;
        if (!keepGeometry)
        {
            // The counterpart of the rebuild in EnablePhysics. With the flag false,
            // BindPhysicsBodies marks a house or plain object as fixed scenery again.
            ResetPhysics();
            mPhysicsDriven = false;
            BindPhysicsBodies(mEntity);
        }
        physics->DisablePhysics();
        // a ragdoll's bones go back to the animation
        physics->ResumeSkeletalAnimation();
        mPhysicsDriven = physics->IsPhysicsActive();
    }
    for (auto& [id, child] : mChildModels)
    {
        (void)id;
        VxPhysXEntity* childPhysics = AsPhysicsEntity(child.mEntity);
        if (childPhysics != nullptr && child.mEnabled)
            childPhysics->DisablePhysics();
    }
    if (mType == kActorOpenHouse)
    {
        EScene* scene = EScene::GetInstance();
        for (int32_t occupantId : std::vector<int32_t>(mOccupantIds))
        {
            if (EGenericObject* occupant = scene != nullptr ? scene->GetGenericObject(occupantId) : nullptr)
                occupant->DisablePhysics();
        }
    }
    if (InServingGame())
        QueueToClients(new MPDisablePhysicsEvent(GetId(), mPosition, mRotation));
    // Comes last, when mPhysicsDriven has its final value, and runs even if this object's own
    // physics was already off.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(this);
}

// Leaves the entity without bodies, so a caller that wants to go on using it must follow with
// BindPhysicsBodies. mPhysicsStatic is not touched.
void EGenericObject::ResetPhysics()
{
    VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    if (physics == nullptr)
        return;
    physics->ReleasePhysics();
    mPhysicsDriven = false;
}

void EGenericObject::SetKinematic(bool on)
{
    if (on == mKinematic)
        return;
    // The wish is remembered even when there is no physics entity to switch. The transform is
    // committed before the entity changes its mode.
    mKinematic = on;
    CommitTransform();
    VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    if (physics == nullptr)
        return;
    // SyncFromPhysics skips kinematic bodies. When the mode is left again, this flag sends it
    // through the settled branch first, so the object keeps its logical position until the bodies
    // move.
    if (on)
        mPhysicsSettled = true;
    physics->SetKinematic(on);
}

int32_t EGenericObject::GetRagdollRestCount() const
{
    // only a ragdoll entity counts its ticks at rest
    const VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    return physics != nullptr && physics->IsRagdoll() ? physics->GetRestFrames() : 0;
}

float EGenericObject::GetRagdollMass() const
{
    const VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    return physics != nullptr && physics->IsRagdoll() ? physics->GetTotalMass() : 0.0f;
}

// Copies the bodies' transform into the object while they move. Two states alternate: settled,
// where nothing is copied, and moving, where position and rotation are taken over on each call
// until the bodies rest.
void EGenericObject::SyncFromPhysics()
{
    VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    if (mPhysicsStatic || physics == nullptr || !mPhysicsDriven ||
        physics->GetMode() == VxPhysXEntity::kModeKinematic)
        return;

    if (mPhysicsSettled)
    {
        // at rest the logic may move the object; the entity follows it
        if (!physics->IsResting())
        {
            // The mission hears of the change from rest to motion once, because the flag is
            // cleared right after. Copying the position starts with the next call.
            if (EMission* mission = RunningMission())
                mission->OnPhysicsEvent(this);
            mPhysicsSettled = false;
        }
        return;
    }

    const kit::Vector& at = physics->GetPosition();
    mPosition = kit::Vector(at.x, at.y, at.z, 1.0f);
    if (mType == kActorPerson)
    {
        SceneGrid* grid = GetSceneGrid();
        const float terrain =
            grid != nullptr ? grid->GetTerrainHeight(mPosition.x, mPosition.y) : mPosition.z;
        // Example: with terrain at 200, a person at 99 is lifted to 250, while one at exactly 100
        // is left alone. The bodies are moved too, otherwise the next call would read the old
        // height back. Without a grid, terrain equals the person's own height and nothing happens.
        if (mPosition.z < terrain - kFallenBelowTerrain)
        {
            mPosition.z = terrain + kReturnAboveTerrain;
            physics->SetPosition(mPosition);
        }
    }
    mRotation = physics->GetRotationMatrix();
    CommitTransform();
    // Checked after the copy, so the final resting transform is still taken over before copying
    // stops.
    if (physics->IsResting())
        mPhysicsSettled = true;

    if (mInWater)
    {
        SceneGrid* grid = GetSceneGrid();
        // Positive when the object is below the height the grid reports, negative when above it.
        const float depth = (grid != nullptr ? grid->GetGroundHeight(mPosition) : 0.0f) - mPosition.z;
        // The first factor is 0.5 at depth 0, reaches 1.0 at depth 20 and falls to 0 at depth -20.
        physics->ApplyBuoyancy(depth * 0.025f + 0.5f, -0.025f);
        // A dive position counts as set as soon as one coordinate differs from kUnsetPosition by
        // more than the tolerance.
        if (std::fabs(mDivePosition.x - kUnsetPosition.x) > 0.0001f ||
            std::fabs(mDivePosition.y - kUnsetPosition.y) > 0.0001f ||
            std::fabs(mDivePosition.z - kUnsetPosition.z) > 0.0001f)
        {
            // The pull equals the remaining distance, so it weakens on approach: 300 units away
            // gives an impulse of 300, 10 units away one of 10. Height is left to the buoyancy.
            kit::Vector force = mDivePosition - physics->GetPosition();
            force.z = 0.0f;
            physics->AddForce(force, phys::kImpulse);
        }
    }
}

// Without a physics entity the call returns before mBodiesAnimated changes. ReportContact reads
// that flag to decide whose hit is noted.
void EGenericObject::SetBodiesAnimated(bool on, float blend)
{
    VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    if (physics == nullptr)
        return;
    mBodiesAnimated = on;
    // the contact report goes with the animated bodies
    physics->SetContactReport(on, ReportContact, -1.0f);
    for (auto& [id, child] : mChildModels)
    {
        (void)id;
        VxPhysXEntity* childPhysics = AsPhysicsEntity(child.mEntity);
        if (childPhysics != nullptr && child.mEnabled)
            childPhysics->SetContactReport(on, ReportContact, blend);
    }
}

// An object that is still undriven after the step below drops the force, and nothing is sent to
// the clients.
void EGenericObject::ApplyForceToAllBodies(const kit::Vector& force)
{
    // the server sent the force: the bodies must be driven to take it
    if (IsClientGameType(GameType()) && QOR::Game::GetInstance() != nullptr)
        EnablePhysics();
    VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    if (!mPhysicsDriven || physics == nullptr)
        return;
    if (InServingGame())
        QueueToClients(new MPApplyForceEvent(GetId(), force));
    physics->AddForce(force, phys::kImpulse);
}

void EGenericObject::ApplyForce(uint32_t body, const kit::Vector& position, const kit::Vector& force)
{
    VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
    if (!mPhysicsDriven || physics == nullptr)
        return;
    const size_t bodies = mPrototype != nullptr ? mPrototype->mPhysics.mBodies.size() : 0;
    if (body >= bodies)
        ConsolePrintf("?EGenericObject::ApplyForce: Parameter bodyNum out of range.");
    if (InServingGame())
        QueueToClients(new MPApplyBodyForceEvent(GetId(), body, position, force));
    // the entity ignores an index beyond its own bodies
    physics->AddForceAtPosition(body, position, force, phys::kImpulse);
}

void EGenericObject::PushByForceField(const EForceField& field)
{
    // The force depends on the object's position in the field. A length of 999 is dropped, 1000 is
    // passed on; dropping it here also saves the network event.
    const kit::Vector force = field.ComputeForceAt(mPosition);
    if (force.Length() < kMinimumPush)
        return;
    ApplyForceToAllBodies(force);
}

void EGenericObject::ApplyBlast(const EMaterial& material)
{
    // The field is centred under the object, at the bottom of its bounding box, so units standing
    // on the same ground are pushed from their foot level.
    const EForceField field(kit::Vector(mPosition.x, mPosition.y, GetBoxMin().z), material.mBlastRadius,
                            material.mBlastForce, 1, EForceField::kFallOffQuadratic, 1.0f, 1);
    ApplyForceField(field);
}

void EGenericObject::ApplyForceField(const EForceField& field)
{
    SceneGrid* grid = GetSceneGrid();
    if (grid == nullptr)
        return;
    const kit::Vector& centre = field.GetPosition();
    const float radius = field.GetFieldRadius();

    // a person falling over may query the grid: walk a copy
    grid->CollectActorsNearPoint(centre.x, centre.y, centre.z, radius, kActorVehicle | kActorPerson);
    const std::vector<EActor*> units = grid->GetResults();
    for (EActor* actor : units)
    {
        auto* unit = static_cast<EGenericObject*>(actor);
        if (!unit->mPhysicsDriven && unit->GetType() == kActorPerson)
        {
            // thrown off its feet whatever the force: it falls as a ragdoll
            unit->ClearActions();
            // May leave the person undriven, for instance when k7_mp_nophysics is set in a network
            // game; the check below then skips the push.
            unit->EnablePhysics();
        }
        if (!unit->mPhysicsDriven)
            continue;
        unit->PushByForceField(field);
    }

    // plain objects are pushed only when physics already drives them
    grid->CollectActorsNearPoint(centre.x, centre.y, centre.z, radius, kActorObject);
    const std::vector<EActor*> objects = grid->GetResults();
    for (EActor* actor : objects)
    {
        // The object the blast comes from is left out, so it does not push itself.
        auto* object = static_cast<EGenericObject*>(actor);
        if (object != this && object->mPhysicsDriven)
            object->PushByForceField(field);
    }
}
