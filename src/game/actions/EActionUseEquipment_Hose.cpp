// Coupling and uncoupling fire hoses with the use-equipment action: the
// supply reservation, the coupling at hydrants and hose-connector
// vehicles, the search for a better supply and the release of the
// reservations.

#include "game/actions/EActionCool.h"
#include "game/actions/EActionExtinguish.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUseEquipment.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFirehose.h"
#include "ge_baselib/BLWString.h"

#include <cmath>
#include <vector>

namespace
{

// Straight-line distance with height included; the w part plays no role.
float Distance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The hose connectors of a vehicle with that function; null otherwise.
EVFHoseConnectors* ConnectorsOf(EActor* actor)
{
    EVehicle* vehicle = EActor::AsVehicle(actor);
    if (vehicle == nullptr || vehicle->GetFunctionType() != EFirehose::kHoseConnectorFunction)
        return nullptr;
    // The function type has to be checked before this static_cast, which does no check of its own.
    // A vehicle of that type without equipment gives null as well.
    return static_cast<EVFHoseConnectors*>(vehicle->GetEquipment());
}

// A hydrant that nobody reserved or coupled.
bool IsFreeHydrant(const EGenericObject& object)
{
    // A marker above 0 is the identifier of the person who reserved the object. Both 0, set when a
    // hose is uncoupled, and -1, set when a reservation is released, count as free.
    return object.mIsHydrant && object.mHoseMarker <= 0 && !object.mHasLink;
}

// The object is the supply whose end has the identifier: the object itself
// or one of its hose connectors.
bool IsSupplyOf(EGenericObject& supply, int32_t sourceId)
{
    if (sourceId < 0)
        return false;
    if (supply.GetId() == sourceId)
        return true;
    const EVFHoseConnectors* connectors = ConnectorsOf(&supply);
    for (int32_t k = 0; connectors != nullptr && k < EVFHoseConnectors::kConnectorCount; ++k)
    {
        const EGenericObject* connector = connectors->GetConnector(k);
        if (connector != nullptr && connector->GetId() == sourceId)
            return true;
    }
    return false;
}

// Every generic object of the scene, by identifier (the pushes may change
// the scene's maps).
std::vector<int32_t> SceneObjectIds(const EScene& scene)
{
    std::vector<int32_t> ids;
    const EScene::ActorMap& objects = scene.GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
        ids.push_back(node->mKey);
    return ids;
}

} // namespace

// Marks the supply with the owner's identifier, so that the tests for a free supply pass it over.
// CoupleHose later recognises a connector by the same mark. A target with nothing free is left
// alone, and the caller is not told.
void EActionUseEquipment::ReserveSupply(EGenericObject& target)
{
    if (IsFreeHydrant(target))
    {
        target.mHoseMarker = mOwner->GetId();
        return;
    }
    EVFHoseConnectors* connectors = ConnectorsOf(&target);
    if (connectors == nullptr || !connectors->HasFreeConnector())
        return;
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
    {
        EGenericObject* connector = connectors->GetConnector(k);
        // One connector per call is marked: the free one with the lowest index, not the nearest.
        if (connector != nullptr && connector->mHoseMarker <= 0)
        {
            connector->mHoseMarker = mOwner->GetId();
            return;
        }
    }
}

// Toggles the person's hose at the target. An object without a hose gets one, the person's own
// hose there is removed, and somebody else's hose leads to FindBetterSupply. At a hose-connector
// vehicle, a hose the person already holds is removed; otherwise a reserved or free connector is
// coupled. A target that is neither object nor vehicle changes nothing and counts as done.
int32_t EActionUseEquipment::CoupleHose(EGenericObject* target)
{
    EScene* scene = EScene::GetInstance();
    EPerson* person = OwnerPerson();
    if (target == nullptr || scene == nullptr || person == nullptr)
        return kActionFailed;

    if (target->GetType() == kActorObject)
    {
        EFirehose* hose = scene->GetFirehose(target->GetFirehoseId());
        if (hose == nullptr)
        {
            if (person->GetDistance(target) > kHydrantReach)
                return kActionFailed;
            scene->AddFirehose(person, target, -1);
            return kActionDone;
        }
        if (person->GetDistance(target) > kHoseReach)
            return kActionFailed;
        if (hose->GetPersonId() == person->GetId())
        {
            // Drops the reservation along with the hose; left in place, the mark would keep
            // IsFreeHydrant from offering the object to others.
            target->mHoseMarker = 0;
            scene->RemoveFirehose(hose->GetId());
            return kActionDone;
        }
        return FindBetterSupply();
    }

    EVFHoseConnectors* connectors = ConnectorsOf(target);
    if (EActor::AsVehicle(target) != nullptr)
    {
        if (connectors == nullptr)
            return kActionFailed;
        if (EFirehose* held = scene->GetFirehose(person->GetFirehoseId()))
        {
            EGenericObject* supply = held->GetSource();
            // The reach is measured to the supply at the far end of the held hose, not to the
            // target vehicle.
            if (supply == nullptr || person->GetDistance(supply) > kHoseReach)
                return kActionFailed;
            scene->RemoveFirehose(held->GetId());
            return kActionDone;
        }
        EGenericObject* connector = nullptr;
        // The connector that ReserveSupply marked for this person is preferred; the loop condition
        // stops at the first match.
        for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount && connector == nullptr; ++k)
        {
            EGenericObject* candidate = connectors->GetConnector(k);
            if (candidate != nullptr && candidate->mHoseMarker == person->GetId())
                connector = candidate;
        }
        if (connector == nullptr)
            connector = connectors->GetConnector(connectors->FindNearestFreeConnector(person->GetPosition()));
        if (connector != nullptr && person->GetDistance(connector) <= kConnectorReach)
        {
            // The vehicle's own actions are cleared before the hose is attached, so that none of
            // them carries on with the hose coupled.
            target->ClearActions();
            scene->AddFirehose(person, connector, -1);
            if (EGameSound* sound = EGameSound::GetInstance())
            {
                const kit::Vector& at = person->GetPosition();
                sound->PlaySample3D(BLWString(kCouplingSound), at.x, at.y, at.z, false);
            }
            return kActionDone;
        }
        return FindBetterSupply();
    }
    return kActionDone;
}

// Picks the free supply with the lowest cost for the fire the person is working on, then pushes
// the walk there and a new use-equipment action on it. Fails without such a fire, without a free
// supply, or when the winner is the supply already in use. Returning done ends this action and
// leaves the work to the pushed ones.
int32_t EActionUseEquipment::FindBetterSupply()
{
    EScene* scene = EScene::GetInstance();
    EPerson* person = OwnerPerson();
    if (scene == nullptr || person == nullptr)
        return kActionFailed;

    int32_t fireId = 0;
    EActionList& list = person->GetActionList();
    // The first extinguish or cool action with a positive target decides which fire counts.
    for (int32_t k = 0; k < list.GetCount() && fireId <= 0; ++k)
    {
        EAction* action = list.GetAt(k);
        if (action == nullptr)
            continue;
        int32_t id = 0;
        if (action->IsClass("EActionExtinguish"))
            id = static_cast<EActionExtinguish*>(action)->GetTargetId();
        else if (action->IsClass("EActionCool"))
            id = static_cast<EActionCool*>(action)->GetTargetId();
        else
            continue;
        if (id > 0)
            fireId = id;
    }
    if (fireId <= 0)
        return kActionFailed;
    const EGenericObject* fire = scene->GetGenericObject(fireId);
    if (fire == nullptr)
        return kActionFailed;

    EGenericObject* winner = nullptr;
    float best = 0.0f;
    for (int32_t id : SceneObjectIds(*scene))
    {
        EGenericObject* candidate = scene->GetGenericObject(id);
        if (candidate == nullptr)
            continue;
        const EVFHoseConnectors* connectors = ConnectorsOf(candidate);
        if (!IsFreeHydrant(*candidate) && (connectors == nullptr || !connectors->HasFreeConnector()))
            continue;
        // The distance to the fire counts double, which favours supplies near the fire. One 100
        // from the fire and 250 from the person costs 450, one 200 from the fire and 100 from the
        // person costs 500, so the first wins although the person has farther to go.
        const float cost = 2.0f * Distance(candidate->GetPosition(), fire->GetPosition()) +
                           Distance(candidate->GetPosition(), person->GetPosition());
        // best means nothing until there is a winner; on equal cost the earlier candidate stays.
        if (winner == nullptr || cost < best)
        {
            winner = candidate;
            best = cost;
        }
    }
    if (winner == nullptr)
        return kActionFailed;
    // the supply at the far end of the hose the person holds (a hydrant, or
    // the vehicle of a connector) is no better
    if (const EFirehose* held = scene->GetFirehose(person->GetFirehoseId()))
    {
        if (IsSupplyOf(*winner, held->GetSourceId()))
            return kActionFailed;
    }
    const kit::Vector goal = winner->GetPosition();
    person->PushAction<EActionUseEquipment>(1, winner, mValue, 1.0f);
    person->GoToGroundPoint(1, goal, false);
    return kActionDone;
}

// Clears the marks that mReserverId left on supplies across the scene. A mark stays while a hose
// is coupled there, so a supply in use is not freed. A negative mReserverId means there is nothing
// to release.
void EActionUseEquipment::ReleaseReservations()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || mReserverId < 0)
        return;
    for (int32_t id : SceneObjectIds(*scene))
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object == nullptr)
            continue;
        if (object->mHoseMarker == mReserverId && scene->GetFirehose(object->GetFirehoseId()) == nullptr)
            object->mHoseMarker = -1;
        EVFHoseConnectors* connectors = ConnectorsOf(object);
        if (connectors == nullptr)
            continue;
        for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
        {
            EGenericObject* connector = connectors->GetConnector(k);
            if (connector != nullptr && connector->mHoseMarker == mReserverId &&
                scene->GetFirehose(connector->GetFirehoseId()) == nullptr)
            {
                connector->mHoseMarker = -1;
                // At most one connector per vehicle is released in a call, matching the one that
                // ReserveSupply marks.
                break;
            }
        }
    }
}
