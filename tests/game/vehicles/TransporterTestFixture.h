/*
 * Builds the scene that transporter tests run in and records what the trucks do there. SetUp
 * registers prototypes, writes and scans unit files, then replaces two outside services with
 * lambdas: one stores queued transfer events, the other answers free-spot searches from members
 * that a test can change at any moment. A test then places trucks, stages and vehicles through the
 * helpers and reads the results from the recorded vectors, the mission or the scene. Both lambdas
 * capture the fixture, so TearDown unhooks them before it takes the scene apart.
 */
#pragma once
// What the boat transporter and low loader tests share: the running game
// on flat ground of the boat tests, the carried vehicles (a fire boat and a
// wheel loader) as units of the catalogue, the two dummy prototypes under
// the paths the trucks look them up by, truck prototypes whose first three
// children are the carried vehicle and the two ramp poses, a landing stage,
// a free-spot search that the test steers, a mission that notes what it is
// told and the transfer events a serving machine queues.

#include "BoatTestFixture.h"
#include "game/controller/UnitCatalogue.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/vehicles/EVFBoatTransporter.h"
#include "game/vehicles/EVFFireBoat.h"
#include "game/vehicles/EVFLowLoader.h"
#include "game/vehicles/EVFWheelLoader.h"

#include <string>
#include <vector>

namespace transportertest
{

// Keeps ids rather than pointers, so a test can still compare the lists after a reported object
// has left the scene. Boats go to mCreated and wheel loaders to mAdded, each in the order of the
// calls, and a repeated call shows up as a repeated id.
class NotingMission : public EMission
{
public:
    void OnBoatUnloaded(EGenericObject* object) override { mCreated.push_back(object->GetId()); }
    void OnWheelLoaderUnloaded(EGenericObject* unit) override { mAdded.push_back(unit->GetId()); }
    std::vector<int32_t> mCreated;
    std::vector<int32_t> mAdded;
};

// One call of the queueEvent hook, flattened to ids. The object is -1 when the hook was given a
// null object.
struct QueuedEvent
{
    int32_t truck;
    TransferEvent event;
    int32_t object;
};

// The carried vehicles' rest poses on the truck and the two ramp poses, in
// the truck's frame (it faces +x; the ramp runs out behind it).
inline const kit::Vector kCarriedAt(-100.0f, 0.0f, 150.0f);
// From the upper to the lower pose the vehicle moves 180 further back (-420 to -600) and drops 80
// to the truck's own ground level.
inline const kit::Vector kUpperAt(-420.0f, 0.0f, 80.0f);
inline const kit::Vector kLowerAt(-600.0f, 0.0f, 0.0f);
inline constexpr const char* kFireBoatPath = "mod:Prototypes/Vehicles/Test/fmb.k7p";
inline constexpr const char* kWheelLoaderPath = "mod:Prototypes/Vehicles/Test/rl.k7p";
inline constexpr const char* kCarriedModel = "mod:Models/Vehicles/Test/carried.model";
inline constexpr float kStageRadius = 1000.0f;

class TransporterTest : public boattest::BoatTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the steps below use the game, the scene and the helpers it
        // provides.
        BoatTest::SetUp();
        mMission = new NotingMission();
        QOR::Game::GetInstance()->SetMission(mMission);
        // A box of 400 by 160 by 100 whose underside lies at z 0, so a vehicle's position is also
        // the height of its underside. All prototypes from MakeVehiclePrototype share it.
        AddBoxModel(kCarriedModel, kit::Vector(-200.0f, -80.0f, 0.0f), kit::Vector(200.0f, 80.0f, 100.0f));
        mFireBoat = MakeVehiclePrototype(kFireBoatPath, u"FMB", EVFFireBoat::kFunctionType);
        mWheelLoader = MakeVehiclePrototype(kWheelLoaderPath, u"RL", EVFWheelLoader::kFunctionType);
        // The dummies get task type 0 instead of a vehicle function type. Their paths are fixed by
        // the trucks' lookup and must not be changed to test paths.
        mBoatDummy =
            MakeVehiclePrototype("mod:Prototypes/Vehicles/Fire Department/fmb_anim.k7p", u"fmb_anim", 0);
        mDozerDummy =
            MakeVehiclePrototype("mod:Prototypes/Vehicles/TEC/fgr_rb_dozer.k7p", u"fgr_rb_dozer", 0);
        // the ramp poses are plain markers
        mMarker = MakeObjectPrototype("mod:Prototypes/Vehicles/Test/ramp_marker.k7p", u"marker",
                                      boattest::kPontoonModel);
        mCatalogue = UnitCatalogue::Create();
        // Both unit files must be on disk before ScanUnits runs. The prototype paths in them are
        // the ones registered above, which ties each unit to its prototype.
        WriteUnit("FMB", kFireBoatPath, 90);
        WriteUnit("RL", kWheelLoaderPath, 45);
        mCatalogue->ScanUnits();
        GetTransporterHooks().queueEvent = [this](EVehicle* truck, TransferEvent event, EVehicle* object) {
            mEvents.push_back({truck->GetId(), event, object != nullptr ? object->GetId() : -1});
        };
        // The requested radius is noted even when the search is set to fail, so a test can count
        // refused attempts too. On failure the position stays untouched; on success it is moved by
        // mSpotShift, so a request at (500, 0, 0) with a shift of (100, 0, 0) ends at (600, 0, 0).
        ERouteFinder::GetInstance()->SetFreeSpotSearch(
            [this](EActor*, kit::Vector& position, float radius, int32_t)
            {
                mSpotRadii.push_back(radius);
                if (!mFreeSpot)
                    return false;
                position = position + mSpotShift;
                return true;
            });
        InstallFlatGround(0.0f);
    }

    void TearDown() override
    {
        // Unhooked before the scene is cleared, so nothing that happens during clearing can still
        // write into this fixture's vectors.
        GetTransporterHooks().queueEvent = nullptr;
        if (ERouteFinder* finder = ERouteFinder::GetInstance())
            finder->SetFreeSpotSearch(nullptr);
        // Scene objects were made from the fixture's prototypes, so they go before the catalogue
        // and the base teardown.
        mScene->Clear();
        UnitCatalogue::Destroy();
        BoatTest::TearDown();
    }

    // Returns a raw pointer that stays valid after the move, since only ownership passes to
    // mPrototypes while the object keeps its address. Know gets the same pointer under the path.
    EVehiclePrototype* MakeVehiclePrototype(const std::string& path, const char16_t* name, int32_t type)
    {
        auto prototype =
            std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(name), BLWString(path.c_str()));
        prototype->mModelName = BLWString(kCarriedModel);
        prototype->mTaskType = type;
        EVehiclePrototype* raw = prototype.get();
        Know(path, raw);
        mPrototypes.push_back(std::move(prototype));
        return raw;
    }

    // The id serves as both folder name and unit id. A file written after SetUp has missed the
    // scan there, so a test adding a unit has to scan again.
    void WriteUnit(const std::string& id, const std::string& prototype, int32_t speed) const
    {
        WriteData("Units/Vehicles/Fire Department/" + id + "/unit.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<unit id=\"" + id +
                      "\"><campaign><missions value=\"0\"><prototype name=\"" + prototype +
                      "\"/><speed value=\"" + std::to_string(speed) +
                      "\"/><space value=\"3\"/><loadspace value=\"2\"/></missions></campaign></unit>\n");
    }

    // A truck prototype of the type whose first three children are the
    // carried vehicle and the two ramp poses under the names given.
    EVehiclePrototype* MakeTransporter(int32_t type, const std::vector<const char16_t*>& names)
    {
        // The running size of mPrototypes keeps paths distinct: with five entries the truck
        // becomes transporter5.k7p, and storing it makes the next one transporter6.k7p.
        const std::string path =
            "mod:Prototypes/Vehicles/Test/transporter" + std::to_string(mPrototypes.size()) + ".k7p";
        auto truck =
            std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"truck"), BLWString(path.c_str()));
        truck->mModelName = BLWString(boattest::kTruckModel);
        truck->mTaskType = type;
        const kit::Vector at[] = {kCarriedAt, kUpperAt, kLowerAt};
        for (size_t k = 0; k < names.size(); ++k)
        {
            // Only the first child is a real vehicle: the fire boat for the boat transporter type,
            // the wheel loader for any other type. Later children are markers, of which just the
            // name and position matter.
            EPrototype* child =
                k == 0 ? (type == EVFBoatTransporter::kFunctionType ? static_cast<EPrototype*>(mFireBoat)
                                                                    : mWheelLoader)
                       : mMarker;
            EPrototypeChild* record = truck->AddChild(child);
            record->mName = BLWString(names[k]);
            record->mFileName = child->GetFileName();
            // Names beyond the third have no pose in the table and sit at the truck's origin.
            record->SetPosition(k < 3 ? at[k] : kit::Vector(0.0f, 0.0f, 0.0f));
        }
        EVehiclePrototype* raw = truck.get();
        Know(path, raw);
        mPrototypes.push_back(std::move(truck));
        return raw;
    }

    // The child names follow a pattern: the bare name for the carried vehicle, then the same name
    // with 1 for the upper and 2 for the lower ramp pose. A failed creation is reported as a test
    // failure and returned as null.
    EVehicle* AddTransporter(int32_t type, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        const bool boat = type == EVFBoatTransporter::kFunctionType;
        EVehiclePrototype* prototype = boat ? MakeTransporter(type, {u"FMB", u"FMB1", u"FMB2"})
                                            : MakeTransporter(type, {u"RL", u"RL1", u"RL2"});
        EVehicle* truck = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
        EXPECT_NE(truck, nullptr);
        if (truck != nullptr)
        {
            truck->SetPosition(at);
            truck->UpdatePlacement();
        }
        return truck;
    }

    // The truck must already have its equipment, and of the class asked for; the cast checks the
    // actual type rather than trusting the caller.
    static EVFTransporter& Transporter(EVehicle* truck)
    {
        auto* equipment = dynamic_cast<EVFTransporter*>(truck->GetEquipment());
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }
    static EVFBoatTransporter& BoatTransporter(EVehicle* truck)
    {
        auto* equipment = dynamic_cast<EVFBoatTransporter*>(truck->GetEquipment());
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }
    static EVFLowLoader& LowLoader(EVehicle* truck)
    {
        auto* equipment = dynamic_cast<EVFLowLoader*>(truck->GetEquipment());
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }

    // An active boat-transporter landing stage at the point, pointing along
    // the direction.
    EWaitingPoint* AddStage(const kit::Vector& at, const kit::Vector& direction, float radius = kStageRadius)
    {
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        point->SetPosition(at);
        point->SetDirection(direction);
        point->SetRadius(radius);
        point->mKind = EWaitingPoint::kTfmbLandingStage;
        // The same radius serves as the point's own radius and its catchment radius, so one
        // argument scales both.
        point->SetCatchmentRadius(radius);
        point->SetActive(true);
        return point;
    }

    EVehicle* AddVehicleOf(EPrototype* prototype, const kit::Vector& at)
    {
        EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr)
        {
            vehicle->SetPosition(at);
            vehicle->UpdatePlacement();
        }
        return vehicle;
    }

    // The vehicles of the scene made from the prototype.
    std::vector<EVehicle*> VehiclesOf(const EPrototype* prototype) const
    {
        std::vector<EVehicle*> out;
        const EScene::ActorMap& objects = mScene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
        {
            // AsVehicle gives null for objects that are not vehicles, and those are skipped.
            // Prototypes are compared by address, so an equal-looking copy does not match.
            EVehicle* vehicle = EActor::AsVehicle(node->mValue);
            if (vehicle != nullptr && vehicle->GetPrototype() == prototype)
                out.push_back(vehicle);
        }
        return out;
    }

    // Counts console lines holding the message, at most one per line. Comparing the count before
    // and after a step shows whether that step logged it.
    size_t DoorLines() const
    {
        size_t count = 0;
        for (const std::string& line : mConsole->Lines())
            count += line.find("no door found for animation with door-type 3") != std::string::npos ? 1 : 0;
        return count;
    }

    static bool CarriedInvisible(const EGenericObject* object)
    {
        return object->HasFlags(EVFTransporter::kCarriedInvisibleFlag);
    }

    NotingMission* mMission = nullptr;
    UnitCatalogue* mCatalogue = nullptr;
    EVehiclePrototype* mFireBoat = nullptr;
    EVehiclePrototype* mWheelLoader = nullptr;
    EVehiclePrototype* mBoatDummy = nullptr;
    EVehiclePrototype* mDozerDummy = nullptr;
    EPrototype* mMarker = nullptr;
    std::vector<QueuedEvent> mEvents;
    // One entry per free-spot search, in call order, including those that were refused.
    std::vector<float> mSpotRadii;
    // With these defaults every search succeeds at exactly the position asked for.
    bool mFreeSpot = true;
    kit::Vector mSpotShift{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace transportertest
