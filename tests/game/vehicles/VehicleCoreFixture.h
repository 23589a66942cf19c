/*
 * Lets a test read a vehicle's update as an ordered list of strings and gives it a scene to run
 * that update in. The vehicle owns the log and hands a reference to its equipment, so entries from
 * both land in one list in the order they ran. The fixture owns the prototypes and passes out raw
 * pointers, while actors go into the scene and leave through it. Tear-down therefore has to empty
 * the scene before it drops the prototypes.
 */
#pragma once
// What the vehicle core tests share: a scene, vehicle prototypes the test
// owns, and a vehicle and an equipment that write the steps of their
// update into one log.

#include "../SceneTestFixture.h"
#include "game/persons/EPerson.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"

#include <memory>
#include <string>
#include <vector>

namespace vehiclecore
{

using StepLog = std::vector<std::string>;

// An equipment whose per-frame operations only write themselves down.
class LoggingEquipment : public EVehicleFunction
{
public:
    LoggingEquipment(EVehicle* vehicle, int32_t type, StepLog& log)
        : EVehicleFunction(vehicle, type), mLog(log)
    {
    }
    bool Update() override
    {
        mLog.push_back("equipment");
        return true;
    }
    bool UpdateReplica() override
    {
        mLog.push_back("equipment replica");
        return true;
    }
    void OnLoaded() override { mLog.push_back("equipment loaded"); }

private:
    StepLog& mLog;
};

// A vehicle whose update steps write themselves down.
class LoggingVehicle : public EVehicle
{
public:
    explicit LoggingVehicle(EPrototype* prototype = nullptr) : EVehicle(prototype)
    {
        // Replaces the equipment set up by the base constructor. mLog already exists when this
        // body runs, so the reference given to the equipment is valid.
        mEquipment = std::make_unique<LoggingEquipment>(this, 0, mLog);
    }
    void UpdateTrain() override { mLog.push_back("train"); }
    void UpdateCarFire() override { mLog.push_back("car fire"); }
    void UpdateCarFireEffect() override { mLog.push_back("car fire effect"); }
    void UpdateRepair() override { mLog.push_back("repair"); }
    void ApplyDamage(float amount) override
    {
        // Writes the pending amount as it stands during the call, so "damage 100 pending 0" shows
        // that the update cleared it before applying the damage.
        mLog.push_back("damage " + std::to_string(static_cast<int>(amount)) + " pending " +
                       std::to_string(static_cast<int>(mPendingDamage)));
        // A plain subtraction keeps the energy predictable: 5000 less 1000 leaves 4000.
        mEnergy -= amount;
    }
    void UpdateHazardLights() override { mLog.push_back("hazard lights"); }
    void UpdateSiren() override { mLog.push_back("siren"); }
    void SetBrakeLights(uint8_t on) override { mLog.push_back("brake lights " + std::to_string(on)); }

    StepLog mLog;
};

class VehicleCoreTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // the scene's actors go before the prototypes they point at
        mScene->Clear();
        SceneTest::TearDown();
        mPrototypes.clear();
    }

    EVehiclePrototype* Prototype(int32_t type, const char16_t* file = u"mod:Prototypes/Vehicles/pump.k7p")
    {
        // The vector holds owning pointers, so a prototype handed out earlier keeps its address
        // when the vector grows.
        mPrototypes.push_back(
            std::make_unique<EVehiclePrototype>(BLWString(u"vehicles"), BLWString(u"Pump"), BLWString(file)));
        mPrototypes.back()->mTaskType = type;
        return mPrototypes.back().get();
    }

    template <typename T>
    T* Add(T* actor)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }

    EPerson* AddPerson(const char16_t* name)
    {
        EPerson* person = Add(new EPerson());
        person->SetName(BLWString(name));
        return person;
    }

    int32_t FireObjectCount() const
    {
        // Walks the whole actor map instead of looking up one id, so a duplicate fire object would
        // show in the count.
        int32_t count = 0;
        const EScene::ActorMap& actors = mScene->GetActors();
        for (const EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
            count += node->mValue->GetType() == kActorFireObject ? 1 : 0;
        return count;
    }

    std::vector<std::unique_ptr<EVehiclePrototype>> mPrototypes;
};

} // namespace vehiclecore
