// The game object handle's operations on what surrounds its object: the
// hose it holds, a person's equipment and contamination, vehicle details,
// paths and the router, the action list, and the objects, triggers, areas
// and paths around it.
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectList.h"
#include "game/commands/interface/PathObject.h"

#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVFWaterThrower.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EFirehose.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"

#include <cmath>
#include <functional>

namespace
{
// The vehicle functions these operations look at.
constexpr int32_t kFunctionWaterThrower = 18;
constexpr int32_t kFunctionHoseConnectors = 200;
// Equipment values that are no equipment in hand.
constexpr int32_t kEquipmentNoneA = 4096;
constexpr int32_t kEquipmentNoneB = 0x200000;
// Objects, vehicles and persons: what a trigger test looks for.
constexpr int32_t kTriggerTestMask = kActorObject | kActorVehicle | kActorPerson;
// What a nearest-object search starts from.
constexpr float kFarAway = 1e30f;

// Without a game this answers false, so the action queries further down then ask the object itself
// instead of its mCurrentActionKind.
bool IsClient()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsClientGameType(game->GetGameType());
}

// The kinds the neighbourhood searches hand out.
bool IsNeighbourKind(const EActor* actor)
{
    // The type is compared whole, not as a bit test, so a kind that is not listed here drops out
    // even when the caller's type mask asked for it.
    const int32_t type = actor->GetType();
    return type == kActorObject || type == kActorHouse || type == kActorVehicle || type == kActorPerson ||
           type == kActorOpenHouse;
}

// The hits of the grid around the object, copied out so that nothing that
// runs while they are walked can refill the shared array.
std::vector<EActor*> Neighbours(EGenericObject& object, float margin, uint32_t typeMask)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return {};
    SceneGrid& grid = scene->GetGrid();
    // The mask narrows the grid's own search. The loop below then drops null entries, the object
    // itself and kinds IsNeighbourKind refuses, so a mask that includes triggers still yields
    // none.
    grid.CollectActorsNearActor(&object, margin, static_cast<int32_t>(typeMask));
    std::vector<EActor*> hits;
    for (EActor* hit : grid.GetResults())
        if (hit != nullptr && hit != &object && IsNeighbourKind(hit))
            hits.push_back(hit);
    return hits;
}

// The first scene actor of the map of the type whose name equals the
// text; visit stops at the first true.
bool AnyNamed(int32_t type, const char* name, const std::function<bool(EActor&)>& visit)
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* map = scene != nullptr ? scene->GetMapOfKind(type) : nullptr;
    if (map == nullptr || name == nullptr)
        return false;
    const BLWString wide(name);
    // Several actors may share a name. A match whose visit answers false does not end the walk, so
    // the next one of that name gets its turn; a null name was already turned away above.
    for (const auto* node = map->First(); node != nullptr; node = map->Next(node))
        if (node->mValue != nullptr && node->mValue->GetName().EqualsNoCase(wide) && visit(*node->mValue))
            return true;
    return false;
}

bool HasId(const std::vector<int32_t>& ids, int32_t id)
{
    for (int32_t each : ids)
        if (each == id)
            return true;
    return false;
}

// The trigger tests and finds the actor among its hits.
bool TriggerFinds(ETrigger& trigger, int32_t id)
{
    // Test has to run before the ids are read, so that the answer belongs to this call.
    // IsFoundByTrigger skips this step on purpose of reading what an earlier test left.
    trigger.Test(kTriggerTestMask);
    return HasId(trigger.GetInsideIds(), id);
}
} // namespace

// ---- Fire hose

int32_t GameObject::GetHoseId() const
{
    // RemoveHoses reads 0 as holding no hose, so an invalid handle looks the same as an object
    // without one.
    return IsValid() ? mObject->GetFirehoseId() : 0;
}

// Gives the other end of the hose. If the object has id 7 and the hose's source id is 7, the
// result is the hose's person; for another id it is the source. With no hose the handle comes back
// empty.
GameObject GameObject::GetHoseSource() const
{
    const EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr)
        return GameObject();
    const EFirehose* hose = scene->GetFirehose(mObject->GetFirehoseId());
    if (hose == nullptr)
        return GameObject();
    // the end that is not this object
    if (hose->GetSourceId() == mObject->GetId())
        return GameObject(hose->GetPerson());
    return GameObject(hose->GetSource());
}

// Both arrays stay untouched when the handle, the scene, the hose or the joint is missing. Nothing
// is returned to tell so, hence a caller should fill them with known values first.
void GameObject::GetHoseEntry(int32_t index, float out[3], float out2[3]) const
{
    const EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr || out == nullptr || out2 == nullptr)
        return;
    const EFirehose* hose = scene->GetFirehose(mObject->GetFirehoseId());
    // The points land in locals first, so a joint that is refused cannot leave the caller's arrays
    // half written.
    kit::Vector a;
    kit::Vector b;
    if (hose == nullptr || !hose->GetJointWaypoints(index, a, b))
        return;
    out[0] = a.x;
    out[1] = a.y;
    out[2] = a.z;
    out2[0] = b.x;
    out2[1] = b.y;
    out2[2] = b.z;
}

// An invalid handle, a missing scene and a missing hose all give 0.
int32_t GameObject::GetHoseSegmentAt(float x, float y) const
{
    const EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr)
        return 0;
    const EFirehose* hose = scene->GetFirehose(mObject->GetFirehoseId());
    return hose != nullptr ? hose->GetSegmentAt(x, y) : 0;
}

// Hoses can hang on an object in two ways: on the connectors of a vehicle with that function, and
// by the object's own hose id. Both are cleared, and a person then gives up its equipment as well.
void GameObject::RemoveHoses()
{
    EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr)
        return;
    if (EVehicle* vehicle = EActor::AsVehicle(mObject))
    {
        if (vehicle->GetFunctionType() == kFunctionHoseConnectors)
        {
            const auto* connectors = dynamic_cast<const EVFHoseConnectors*>(vehicle->GetEquipment());
            // The null test sits in the loop condition, so equipment of another class gives zero
            // passes. Unused connectors are skipped before their hose id is asked for.
            for (int32_t k = 0; connectors != nullptr && k < EVFHoseConnectors::kConnectorCount; ++k)
                if (connectors->IsConnectorUsed(k))
                    scene->RemoveFirehose(connectors->GetConnector(k)->GetFirehoseId());
        }
    }
    if (mObject->GetFirehoseId() != 0)
        scene->RemoveFirehose(mObject->GetFirehoseId());
    // This does not depend on a hose having been found: a person loses its equipment on each call
    // that gets this far.
    if (EPerson* person = EActor::AsPerson(mObject))
        person->RemoveEquipment();
}

// ---- Person equipment and contamination

int32_t GameObject::GetEquipment() const
{
    // The raw value is passed on, including the two that HasEquipment counts as empty hands. Test
    // with HasEquipment rather than comparing this result with 0.
    const EPerson* person = IsValid() ? EActor::AsPerson(mObject) : nullptr;
    return person != nullptr ? person->GetEquipment() : 0;
}

bool GameObject::HasEquipment() const
{
    const EPerson* person = IsValid() ? EActor::AsPerson(mObject) : nullptr;
    if (person == nullptr)
        return false;
    const int32_t equipment = person->GetEquipment();
    // Three values mean empty hands: 0, 4096 and 0x200000. A value of 1, for example, answers
    // true.
    return equipment != 0 && equipment != kEquipmentNoneA && equipment != kEquipmentNoneB;
}

void GameObject::SetEquipment(int32_t equipment)
{
    if (EPerson* person = IsValid() ? EActor::AsPerson(mObject) : nullptr)
        person->SetEquipment(equipment);
}

void GameObject::SetContaminationArea(int32_t kind, float radius)
{
    // Not limited to persons: whatever object the handle holds becomes the source.
    if (IsValid())
        mObject->SetContaminationSource(kind, radius, -1);
}

void GameObject::ClearContaminationArea()
{
    if (IsValid())
        mObject->ClearContaminationSource();
}

void GameObject::ContaminatePersonsInRadius(int32_t kind, float radius)
{
    EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr)
        return;
    const kit::Vector centre = mObject->GetPosition();
    SceneGrid& grid = scene->GetGrid();
    // The grid is asked for the square around the circle. With centre (10, 20) and radius 5 it
    // starts at (5, 15) and measures 10 by 10, so its corners reach beyond the radius and need the
    // distance test below.
    grid.CollectActorsInRect(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius,
                             kActorPerson);
    // The results are copied because the array belongs to the grid and another query made during
    // the loop would refill it. Unlike Neighbours, nothing here leaves out the object itself.
    const std::vector<EActor*> hits = grid.GetResults();
    for (EActor* hit : hits)
    {
        EPerson* person = EActor::AsPerson(hit);
        if (person == nullptr)
            continue;
        const kit::Vector offset = person->GetPosition() - centre;
        // The distance counts height too. With radius 5, an offset of (4, 4, 0) is about 5.66 away
        // and is passed over, though it lies inside the square; an offset of exactly 5 still
        // counts.
        if (std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z) <= radius)
            person->TryContaminate(kind, -1);
    }
}

// ---- Object and vehicle details

bool GameObject::IsWaterThrowerOn() const
{
    const EVehicle* vehicle = IsValid() ? EActor::AsVehicle(mObject) : nullptr;
    if (vehicle == nullptr || vehicle->GetFunctionType() != kFunctionWaterThrower)
        return false;
    // The cast is checked as well as the function type, so a vehicle whose equipment is missing or
    // of another class answers false.
    const auto* thrower = dynamic_cast<const EVFWaterThrower*>(vehicle->GetEquipment());
    return thrower != nullptr && thrower->mActive != 0;
}

bool GameObject::GetStoredFlag() const
{
    return IsValid() && mObject->mSavedByteB != 0;
}

bool GameObject::GetLinkedActorFlag() const
{
    return IsValid() && mObject->mBridgeInstallPoint != nullptr &&
           mObject->mBridgeInstallPoint->IsInstalled();
}

bool GameObject::GetLinkedActorState() const
{
    // An invalid handle answers true here, while a valid object without an install point answers
    // false. GetLinkedActorFlag answers false in both cases.
    if (!IsValid())
        return true;
    return mObject->mBridgeInstallPoint != nullptr && mObject->mBridgeInstallPoint->IsInUse();
}

int32_t GameObject::GetLinkedActorId() const
{
    // The missing case is -1 here, not the 0 that GetHoseId uses.
    if (!IsValid() || mObject->mBridgeInstallPoint == nullptr)
        return -1;
    return mObject->mBridgeInstallPoint->GetId();
}

bool GameObject::AttractsOnlookers() const
{
    return IsValid() && mObject->mOnlookersOnHurt;
}

void GameObject::SetAttractsOnlookers(bool value)
{
    if (IsValid())
        mObject->mOnlookersOnHurt = value;
}

bool GameObject::HasWaitingPoint() const
{
    return IsValid() && mObject->mWaitingPoint != nullptr;
}

bool GameObject::CreateWaitingPoint()
{
    return IsValid() && mObject->CreateWaitingPoint() != nullptr;
}

bool GameObject::SetWaitingPointRadii(float radius, float catchmentRadius)
{
    if (!IsValid())
        return false;
    // The point is obtained through CreateWaitingPoint, so callers need not create one before
    // setting the radii. Nothing is set when that yields null.
    EWaitingPoint* point = mObject->CreateWaitingPoint();
    if (point == nullptr)
        return false;
    point->SetRadius(radius);
    point->SetCatchmentRadius(catchmentRadius);
    return true;
}

bool GameObject::RemoveWaitingPoint()
{
    return IsValid() && mObject->RemoveWaitingPoint();
}

bool GameObject::HasLink() const
{
    // Both are needed: a link name alone, or the flag alone, does not count as a link.
    return IsValid() && !mObject->mLinkName.IsEmpty() && mObject->mHasLink;
}

bool GameObject::IsPhysicsEnabled() const
{
    return IsValid() && mObject->IsPhysicsDriven();
}

bool GameObject::IsHydrant() const
{
    return IsValid() && mObject->mIsHydrant;
}

bool GameObject::IsJumpPad() const
{
    return IsValid() && mObject->mIsJumpPad;
}

bool GameObject::IsRoadBlock() const
{
    return IsValid() && mObject->mIsRoadBlock;
}

bool GameObject::IsBarrierTape() const
{
    return IsValid() && mObject->mIsBarrierTape;
}

// ---- Movement, paths and router

void GameObject::SetPath(const char* name, float speed, bool forward)
{
    if (!IsValid())
        return;
    const EScene* scene = EScene::GetInstance();
    EPath* path = name != nullptr && scene != nullptr ? scene->FindPathByName(name) : nullptr;
    // A name that matches no path shows up here as a null pointer. The assignment below still goes
    // ahead with that null, which is also the path ClearPath hands over, so a misspelt name does
    // not leave the call without effect.
    ConsolePrintf("setpath %s (%p) %s", name != nullptr ? name : "(none)", static_cast<void*>(path),
                  forward ? "forward" : "backward");
    mObject->AssignPath(path, forward ? 1 : 0, speed, 0);
}

void GameObject::SetPath(const PathObject* path, float speed, bool forward)
{
    if (!IsValid())
        return;
    // The path handle is checked before its pointer is taken. A null or invalid one becomes a null
    // target and is assigned like an unknown name in the other overload.
    EPath* target = path != nullptr && path->IsValid() ? path->GetPath() : nullptr;
    // The name is held in a local so that the text pointer given to the print stays valid for the
    // whole call.
    const BLString name = target != nullptr ? target->GetNameA() : BLString("(none)");
    ConsolePrintf("setpath %s (%p) %s", name.GetText(), static_cast<void*>(target),
                  forward ? "forward" : "backward");
    mObject->AssignPath(target, forward ? 1 : 0, speed, 0);
}

void GameObject::ClearPath()
{
    if (IsValid())
        mObject->AssignPath(nullptr, 1, 0.0f, 0);
}

PathObject GameObject::GetPath() const
{
    if (!IsValid())
        return PathObject();
    // The current path is stored as a more general actor, so it is converted first; a failed
    // conversion gives the same empty handle as having no path.
    EPath* path = EActor::AsPath(mObject->mCurrentPath);
    return path != nullptr ? PathObject(path) : PathObject();
}

bool GameObject::IsOnPath(const char* name) const
{
    if (!IsValid() || mObject->mCurrentPath == nullptr)
        return false;
    // A null name asks whether the object is on a path at all. Otherwise the names are compared
    // without regard to case.
    return name == nullptr || mObject->mCurrentPath->GetNameA().EqualsNoCase(name);
}

bool GameObject::GetPathDirection() const
{
    // Forward is the answer for an invalid handle, so true does not prove that there is an object.
    return IsValid() ? mObject->mPathForward : true;
}

bool GameObject::HasContainmentVolume() const
{
    // The prototype may be null, so it is tested before it is asked.
    return IsValid() && mObject->GetPrototype() != nullptr && mObject->GetPrototype()->HasContainerVolume();
}

void GameObject::SetPathPaused(bool paused)
{
    if (IsValid())
        mObject->SetPathPaused(paused);
}

bool GameObject::IsPathPaused() const
{
    return IsValid() && mObject->mPathPaused;
}

void GameObject::SetSpeed(float speed, float step)
{
    if (IsValid())
        mObject->SetSpeed(speed, step);
}

void GameObject::SetBaseSpeed(float speed)
{
    if (IsValid())
        mObject->SetMoveSpeed(speed);
}

float GameObject::GetMaxSpeed() const
{
    // This is the move speed, the counterpart of SetBaseSpeed. GetSpeed reads a separate field, so
    // the two can differ.
    return IsValid() ? mObject->GetMoveSpeed() : 0.0f;
}

float GameObject::GetSpeed() const
{
    return IsValid() ? mObject->mReplicatedSpeed : 0.0f;
}

void GameObject::SetInBridgeArea(bool inside)
{
    // The bridge area state is the object's in-water state: this sets it and IsInBridgeArea reads
    // mInWater. Code that changes one meaning changes the other.
    if (IsValid())
        mObject->SetInWater(inside);
}

bool GameObject::IsInBridgeArea() const
{
    return IsValid() && mObject->mInWater;
}

bool GameObject::GetLinkPosition(float* x, float* y, float* z) const
{
    if (!IsValid() || !mObject->mHasLink)
        return false;
    EActor* linked = mObject->FindLinkedObject();
    if (linked == nullptr)
        return false;
    const kit::Vector position = linked->GetCenter();
    if (x != nullptr)
        *x = position.x;
    if (y != nullptr)
        *y = position.y;
    if (z != nullptr)
        *z = position.z;
    return false;
}

bool GameObject::IsConnected(const GameObject* other) const
{
    (void)other;
    return false;
}

void GameObject::SetStoredValue(int32_t value)
{
    // Just the low eight bits are kept: 300 is stored as 44 and -1 as 255.
    if (IsValid())
        mObject->mReplicatedByte = static_cast<uint8_t>(value);
}

// ---- Action list

void GameObject::ClearActions()
{
    if (IsValid())
        mObject->ClearActions();
}

bool GameObject::IsCurrentAction(const char* name) const
{
    if (!IsValid() || name == nullptr)
        return false;
    // On a client the name is turned into its registered kind and compared with
    // mCurrentActionKind; elsewhere the object compares the name itself. IsWaiting and HasActions
    // split the same way.
    if (IsClient())
        return mObject->mCurrentActionKind == EActionTypeRegistry::GetInstance()->FindByName(name);
    return mObject->IsCurrentAction(name);
}

bool GameObject::IsPreparingAim() const
{
    // Going through IsCurrentAction brings its validity test and its client branch along.
    return IsCurrentAction("EActionPrepareAim");
}

bool GameObject::IsWaiting() const
{
    if (!IsValid())
        return false;
    if (IsClient())
        return mObject->IsWaitingKind();
    return mObject->IsCurrentAction("EActionWait");
}

bool GameObject::HasActions() const
{
    if (!IsValid())
        return false;
    // Kind 0 stands for no action here.
    if (IsClient())
        return mObject->mCurrentActionKind != 0;
    return mObject->HasActions();
}

bool GameObject::IsIdle() const
{
    // An invalid handle is neither idle nor busy: this and HasActions both answer false. Negating
    // one therefore does not replace the other.
    return IsValid() && !HasActions();
}

int32_t GameObject::GetActionCount() const
{
    // A client gets 0 even while an action is running, so use HasActions, which covers that case,
    // to learn whether there is one.
    if (!IsValid() || IsClient())
        return 0;
    return mObject->GetActionCount();
}

bool GameObject::CanInterruptActions() const
{
    // HasActions must come first: it checks the handle, and only then may mObject be used. An
    // object without actions answers false, as there is nothing to interrupt.
    return HasActions() && mObject->CanTakeOrders();
}

// ---- Neighbourhood, areas and triggers

ObjectList<GameObject>& GameObject::GetObjectsNear(ObjectList<GameObject>& out, float margin,
                                                   uint32_t typeMask) const
{
    // The null name switches the name filter off, so both functions share one search.
    return GetObjectsNearByName(out, margin, nullptr, typeMask);
}

ObjectList<GameObject>& GameObject::GetObjectsNearByName(ObjectList<GameObject>& out, float margin,
                                                         const char* name, uint32_t typeMask) const
{
    if (!IsValid())
    {
        // The caller's list is resized to nothing rather than left as it was, so entries of an
        // earlier search are not mistaken for results.
        out.Allocate(0);
        return out;
    }
    std::vector<EGenericObject*> kept;
    const BLWString wide(name != nullptr ? name : "");
    for (EActor* hit : Neighbours(*mObject, margin, typeMask))
        if (name == nullptr || hit->GetName().EqualsNoCase(wide))
            kept.push_back(EActor::AsGenericObject(hit));
    // The hits are gathered first because the list is sized once, before its slots are filled.
    // Each slot gets a newly allocated handle that is left to the list; nothing here deletes it.
    out.Allocate(static_cast<int32_t>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        out.SetAt(static_cast<int32_t>(i), new GameObject(kept[i]));
    return out;
}

GameObject GameObject::GetNearestObject(float margin, uint32_t typeMask) const
{
    if (!IsValid())
        return GameObject();
    EActor* best = nullptr;
    float bestGap = kFarAway;
    for (EActor* hit : Neighbours(*mObject, margin, typeMask))
    {
        const float gap = mObject->GetDistance(hit);
        // The comparison is strict, so among equal gaps the first hit stays: with 8, 3 and 3 the
        // second entry wins. The start value lies far above ordinary distances, so the first hit
        // normally replaces it.
        if (gap < bestGap)
        {
            bestGap = gap;
            best = hit;
        }
    }
    return best != nullptr ? GameObject(EActor::AsGenericObject(best)) : GameObject();
}

GameObject GameObject::GetNearestObjectBeyond(float margin, float minGap, uint32_t typeMask) const
{
    if (!IsValid())
        return GameObject();
    EActor* best = nullptr;
    float bestGap = kFarAway;
    for (EActor* hit : Neighbours(*mObject, margin, typeMask))
    {
        const float gap = mObject->GetDistance(hit);
        // The lower bound is exclusive. With gaps 2, 5 and 9 and minGap 2, the one at 2 is refused
        // and the one at 5 is chosen. If none lies beyond it, the handle comes back empty.
        if (gap < bestGap && gap > minGap)
        {
            bestGap = gap;
            best = hit;
        }
    }
    return best != nullptr ? GameObject(EActor::AsGenericObject(best)) : GameObject();
}

bool GameObject::IsInsideTrigger(const GameObject& trigger) const
{
    // the trigger handle is asked too: a stale one would name freed memory
    if (!IsValid() || !trigger.ObjectHandle::IsValid())
        return false;
    // A valid handle that holds something other than a trigger converts to null and answers false.
    ETrigger* actor = EActor::AsTrigger(trigger.GetActorPointer());
    return actor != nullptr && TriggerFinds(*actor, mObject->GetId());
}

bool GameObject::IsInsideTrigger(const char* name) const
{
    if (!IsValid())
        return false;
    const int32_t id = mObject->GetId();
    // One hit among the triggers of that name is enough. They are tested in map order and the walk
    // ends at the first that finds the object, so the ones after it are not tested by this call.
    return AnyNamed(kActorTrigger, name,
                    [id](EActor& actor)
                    {
                        ETrigger* trigger = EActor::AsTrigger(&actor);
                        return trigger != nullptr && TriggerFinds(*trigger, id);
                    });
}

bool GameObject::IsFoundByTrigger(const char* name) const
{
    if (!IsValid())
        return false;
    bool found = false;
    const int32_t id = mObject->GetId();
    // the first trigger of the name decides
    AnyNamed(kActorTrigger, name,
             [id, &found](EActor& actor)
             {
                 const ETrigger* trigger = EActor::AsTrigger(&actor);
                 // No Test is run, so this reads the ids the trigger already holds. The object may
                 // have moved since then; IsInsideTrigger is the call that tests anew.
                 found = trigger != nullptr && HasId(trigger->GetInsideIds(), id);
                 // Answering true ends the walk after one trigger whatever was found. The real
                 // answer travels in found, which is why the result of AnyNamed is ignored.
                 return true;
             });
    return found;
}

bool GameObject::IsInsideVirtualObject(const char* name) const
{
    if (!IsValid())
        return false;
    const int32_t id = mObject->GetId();
    const int32_t type = mObject->GetType();
    return AnyNamed(kActorVirtualObject, name,
                    [id, type](EActor& actor)
                    {
                        EVirtualObject* area = EActor::AsVirtualObject(&actor);
                        if (area == nullptr)
                            return false;
                        // The area collects afresh on each call, narrowed to the object's own
                        // type, as other kinds cannot hold its id. If the object is not among
                        // them, the next area of the same name is tried.
                        area->CollectInside(type);
                        for (const EActor* inside : area->GetInside())
                            if (inside->GetId() == id)
                                return true;
                        return false;
                    });
}

bool GameObject::IsNearPathPoint(const char* name, float range) const
{
    const EScene* scene = EScene::GetInstance();
    if (!IsValid() || name == nullptr || scene == nullptr)
        return false;
    const EPath* path = scene->FindPathByName(name);
    if (path == nullptr)
        return false;
    const bool forward = mObject->mPathForward;
    const int32_t type = path->GetKind();
    // The path's own lane is used when the travel direction agrees with the path's kind. A forward
    // object on a kPathForward path gets it; the same object on a kPathBackward path gets the
    // opposite lane, and so does a path of some other kind.
    const bool ownLane = (forward && type == kPathForward) || (!forward && type == kPathBackward);
    const EPolygon& lane = ownLane ? path->GetLane() : path->GetOppositeLane();
    // The test looks at the lane's first point alone, so an object further along the path can be
    // out of range. A lane without points answers false.
    const EPolygon::PointNode* first = lane.GetPoints().GetHead();
    if (first == nullptr)
        return false;
    kit::Vector position;
    GetPosition(position);
    const float dx = position.x - first->mItem->x;
    const float dy = position.y - first->mItem->y;
    // Height is left out, unlike in ContaminatePersonsInRadius. Offsets of 3 and 4 give a distance
    // of 5, which a range of 5 still accepts.
    return std::sqrt(dx * dx + dy * dy) <= range;
}

bool GameObject::EnableTrigger()
{
    // A trigger is reached through the handle's actor pointer and not through mObject, so the base
    // class's validity test is the one that applies. DisableTrigger does the same.
    ETrigger* trigger = ObjectHandle::IsValid() ? EActor::AsTrigger(mActor) : nullptr;
    if (trigger == nullptr)
        return false;
    trigger->mEnabled = true;
    return true;
}

bool GameObject::DisableTrigger()
{
    ETrigger* trigger = ObjectHandle::IsValid() ? EActor::AsTrigger(mActor) : nullptr;
    if (trigger == nullptr)
        return false;
    // Just the flag changes; the ids the trigger has collected stay, so IsFoundByTrigger can still
    // report them.
    trigger->mEnabled = false;
    return true;
}
