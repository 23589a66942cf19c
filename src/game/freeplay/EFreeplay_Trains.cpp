// The freeplay controller's trains, gates and the map's set-up at start:
// what it makes of the map's objects by their names.

#include "game/controller/GameQueries.h"
#include "game/freeplay/EFPObserverFactory.h"
#include "game/freeplay/EFPObserverTrain.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/ETrigger.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"

namespace
{

// The name begins with the prefix, letter case ignored.
bool NameBegins(const BLWString& name, const char16_t* prefix)
{
    // A name shorter than the prefix fails before any text is compared; a name equal to the prefix
    // passes.
    const int32_t length = static_cast<int32_t>(std::char_traits<char16_t>::length(prefix));
    return name.Length() >= length && name.Left(length).EqualsNoCase(prefix);
}

// The type id is what permits the static_cast. Null and observers of another type give null, so a
// caller can hand in any element of GetObservers() and test only the result.
EFPObserverTrain* AsTrain(EFPObserver* observer)
{
    return observer != nullptr && observer->GetTypeId() == EFPObserver::kTypeTrain
               ? static_cast<EFPObserverTrain*>(observer)
               : nullptr;
}

// The actors of the kind in identifier order, looked up again by the
// caller (a step may change the scene).
std::vector<int32_t> IdsOfKind(const EScene& scene, int32_t kind)
{
    // Only keys are kept, no actor pointers, so each caller looks the actor up and tests it for
    // null. A scene without a map of the kind gives an empty list.
    std::vector<int32_t> ids;
    if (const EScene::ActorMap* map = scene.GetMapOfKind(kind))
    {
        for (const EScene::ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
            ids.push_back(node->mKey);
    }
    return ids;
}

} // namespace

// ---- Trains ----

void EFreeplay::CreateTrainObservers()
{
    // Reset ahead of the early return: without a scene no train counts, and ClaimRandomCrossing
    // stops at its zero test.
    mTrainCount = 0;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (const int32_t id : IdsOfKind(*scene, kActorVehicle))
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr || !NameBegins(vehicle->GetName(), u"train"))
            continue;
        const BLWString& name = vehicle->GetName();
        // 5 is the length of "train", which NameBegins has just confirmed, so the count cannot go
        // negative. "Train_07" gives "_07", and plain "train" gives an empty suffix.
        const BLWString suffix = name.Right(name.Length() - 5);
        // Vehicles with the same suffix share one observer: the lowest identifier creates it and
        // the others are passed over. "train_a", "Train_A" and "train_b" make two observers and a
        // count of 2.
        bool known = false;
        for (EFPObserver* observer : GetObservers())
        {
            const EFPObserverTrain* train = AsTrain(observer);
            known = known || (train != nullptr && train->GetSuffix().EqualsNoCase(suffix));
        }
        if (known)
            continue;
        AddObserver(std::make_unique<EFPObserverTrain>(*vehicle, suffix, mParameters.mTrainCycle));
        ++mTrainCount;
    }
}

// Draws an index among the counted trains, then walks the observers to the train at that place and
// lets it choose the crossing. Trains with a watched id of -1 are not counted in the walk, so the
// result is null when the index reaches past the remaining ones: with three counted and one of
// them at -1, index 2 finds nothing.
EGenericObject* EFreeplay::ClaimRandomCrossing()
{
    // Also keeps the modulo below from dividing by zero.
    if (mTrainCount == 0)
        return nullptr;
    const int32_t index = BLRand() % mTrainCount;
    int32_t seen = 0;
    for (EFPObserver* observer : GetObservers())
    {
        EFPObserverTrain* train = AsTrain(observer);
        if (train == nullptr || train->GetWatchedId() == -1)
            continue;
        if (seen++ == index)
            return train->BreakRandomCrossing();
    }
    return nullptr;
}

// Collects the gates train by train and crossing by crossing, gate A before gate B. Trains with a
// watched id of -1 and missing gates are left out, so positions in the result do not tell the
// crossing.
std::vector<EGenericObject*> EFreeplay::ListTrainObjects() const
{
    std::vector<EGenericObject*> objects;
    for (EFPObserver* observer : GetObservers())
    {
        const EFPObserverTrain* train = AsTrain(observer);
        if (train == nullptr || train->GetWatchedId() == -1)
            continue;
        for (int32_t i = 0; i < EFPObserverTrain::kCrossings; ++i)
        {
            for (EGenericObject* gate : {train->GetGateA(i), train->GetGateB(i)})
            {
                if (gate != nullptr)
                    objects.push_back(gate);
            }
        }
    }
    return objects;
}

// ---- Gates ----

void EFreeplay::BuildGateList()
{
    // A rebuild replaces the list, and without a scene it ends up empty.
    mGates.clear();
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // Gathered once before the walk over the actors, since every gate object searches the same
    // triggers.
    const std::vector<int32_t> triggers = IdsOfKind(*scene, kActorTrigger);
    scene->ForEachActor(
        [&](EActor* actor)
        {
            const EGenericObject* object = EActor::AsGenericObject(actor);
            if (object == nullptr || !NameBegins(object->GetName(), u"gate"))
                return;
            // Pairs the object with the first trigger, in identifier order, that has the same name
            // in any letter case: object "Gate_1" and trigger "gate_1" make one entry. The return
            // leaves only the lambda, so the walk goes on with the next actor. An object without
            // such a trigger gets no entry.
            for (const int32_t id : triggers)
            {
                const ETrigger* trigger = scene->GetTrigger(id);
                if (trigger == nullptr || !trigger->GetName().EqualsNoCase(object->GetName()))
                    continue;
                Gate gate;
                gate.mTriggerName = trigger->GetName();
                // The id is kept instead of the pointer; UpdateGates looks the object up at each
                // call.
                gate.mGateId = object->GetId();
                mGates.push_back(gate);
                return;
            }
        });
}

// Only records the hit. The animation is left to UpdateGates, so several hits between two updates
// count as one.
void EFreeplay::OnGateTrigger(const BLWString& triggerName, EGenericObject* object)
{
    (void)object;
    // BuildGateList takes only names with this prefix, so other triggers need no search.
    if (!NameBegins(triggerName, u"gate"))
        return;
    for (Gate& gate : mGates)
    {
        if (gate.mTriggerName.EqualsNoCase(triggerName))
        {
            gate.mHit = true;
            return;
        }
    }
}

// Compares the hits since the last call with the state of each gate and plays an animation only on
// a change. Hit before updates 1 and 2 but not before 3, a closed gate opens at 1, stays open at 2
// and closes at 3.
void EFreeplay::UpdateGates()
{
    const EScene* scene = EScene::GetInstance();
    for (Gate& gate : mGates)
    {
        EGenericObject* object =
            scene != nullptr && gate.mGateId >= 0 ? scene->GetGenericObject(gate.mGateId) : nullptr;
        if (object != nullptr && gate.mHit && !gate.mOpen)
        {
            object->PlayAnimation(BLString("open"), 1, 0, 0);
            gate.mOpen = true;
        }
        else if (object != nullptr && !gate.mHit && gate.mOpen)
        {
            object->PlayAnimation(BLString("close"), 1, 0, 0);
            gate.mOpen = false;
        }
        // Cleared even when the object was not found, so a hit counts for one update only and a
        // gate stays open only while new hits arrive.
        gate.mHit = false;
    }
}

bool EFreeplay::SerializeGatesTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    // SerializeGatesFrom reads the fields in exactly this order; a change here has to be made
    // there too.
    archive->WriteCount(static_cast<uint32_t>(mGates.size()));
    for (const Gate& gate : mGates)
    {
        archive->WriteBool(gate.mOpen);
        archive->WriteBool(gate.mHit);
        archive->WriteString(gate.mTriggerName);
        archive->WriteInt(gate.mGateId);
    }
    return true;
}

bool EFreeplay::SerializeGatesFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader in(archive);
    uint32_t count = 0;
    // two flags, an empty name's count and the id at least
    in.CountOf(count, 10);
    // Entries gather in a local list, so a damaged record leaves mGates as it was.
    std::vector<Gate> read;
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        Gate gate;
        in.Bool(gate.mOpen);
        in.Bool(gate.mHit);
        in.Text(gate.mTriggerName);
        in.Int(gate.mGateId);
        read.push_back(gate);
    }
    if (!in.Ok())
    {
        ConsolePrintf("?EFreeplay::SerializeFrom: damaged gate list");
        return false;
    }
    mGates = std::move(read);
    return true;
}

// ---- The map's set-up ----

void EFreeplay::DisableMultiplayerSpawnPoints()
{
    EScene* scene = EScene::GetInstance();
    // Acts only in multiplayer: a name beginning with "nomp" takes the point out of such matches,
    // while single-player games keep it.
    if (scene == nullptr || !IsMultiplayer())
        return;
    for (const int32_t id : IdsOfKind(*scene, kActorSpawnPoint))
    {
        ESpawnPoint* point = EActor::AsSpawnPoint(scene->GetActor(id));
        if (point != nullptr && NameBegins(point->GetName(), u"nomp"))
            point->SetActive(false, false);
    }
}

void EFreeplay::DisableTrafficTriggers()
{
    EScene* scene = EScene::GetInstance();
    // Clients leave the triggers as they are; only the other games switch them off.
    if (scene == nullptr || InClientGame())
        return;
    for (const int32_t id : IdsOfKind(*scene, kActorTrigger))
    {
        ETrigger* trigger = scene->GetTrigger(id);
        if (trigger != nullptr && NameBegins(trigger->GetName(), u"traffic"))
            trigger->mEnabled = false;
    }
}

void EFreeplay::CreateContaminationObservers()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || InClientGame())
        return;
    // Houses come first, then open houses; both kinds are looked up as generic objects below.
    std::vector<int32_t> sites = IdsOfKind(*scene, kActorHouse);
    const std::vector<int32_t> open = IdsOfKind(*scene, kActorOpenHouse);
    sites.insert(sites.end(), open.begin(), open.end());
    const std::vector<int32_t> objects = IdsOfKind(*scene, kActorObject);
    const std::vector<int32_t> triggers = IdsOfKind(*scene, kActorTrigger);
    for (const int32_t id : sites)
    {
        EGenericObject* house = scene->GetGenericObject(id);
        if (house == nullptr || !NameBegins(house->GetName(), u"industry_contam"))
            continue;
        // A site needs an object and a trigger with its own full name, letter case ignored, and
        // the lowest identifier wins in both searches. House "industry_contam1" pairs with object
        // and trigger "industry_contam1", not with "industry_contam2".
        EGenericObject* object = nullptr;
        for (const int32_t candidate : objects)
        {
            EGenericObject* found = scene->GetGenericObject(candidate);
            if (found != nullptr && found->GetName().EqualsNoCase(house->GetName()))
            {
                object = found;
                break;
            }
        }
        ETrigger* trigger = nullptr;
        for (const int32_t candidate : triggers)
        {
            ETrigger* found = scene->GetTrigger(candidate);
            if (found != nullptr && found->GetName().EqualsNoCase(house->GetName()))
            {
                trigger = found;
                break;
            }
        }
        // Both partners are required, since they are passed by reference; a site lacking one gets
        // no observer.
        if (object != nullptr && trigger != nullptr)
            AddObserver(EFPObserverFactory::CreateContamination(*house, *object, *trigger, 1));
    }
}

void EFreeplay::SwitchVehicleLightsOn()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (const int32_t id : IdsOfKind(*scene, kActorVehicle))
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        // Vehicles without light states are passed over.
        if (vehicle != nullptr && !vehicle->mLightStates.empty())
            vehicle->SwitchAllLightsOn();
    }
}
