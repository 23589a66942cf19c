#pragma once
// What the vehicle damage tests share: a scene with a running game and a
// mission that writes down the hooks it is told, the shared test actions
// (leave car, delete owner, use path), the particle manager, vehicle
// prototypes the test owns and persons of a role.

#include "../SceneTestFixture.h"
#include "../actions/OrderLegTestActions.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <memory>
#include <string>
#include <vector>

namespace vehicledamage
{

using HookLog = std::vector<std::string>;

// Writes every vehicle and person hook down; the explosion and the car-fire
// effect answer what the test sets.
class RecordingMission : public EMission
{
public:
    bool CanExplode(EGenericObject* vehicle) override
    {
        (void)vehicle;
        ++mExplodeAsked;
        return mAllowExplosion;
    }
    bool CanExtinguish(EGenericObject* vehicle) override
    {
        mLog.push_back("extinguished " + std::to_string(vehicle->GetId()));
        return true;
    }
    BLString GetCarFireEffect(EVehicle* vehicle) override
    {
        (void)vehicle;
        return mCarFireEffect;
    }
    void OnVehicleDamaged(EVehicle* vehicle, EActor* source, int32_t kind) override
    {
        (void)source;
        mLog.push_back("hit " + std::to_string(vehicle->GetId()) + " kind " + std::to_string(kind));
    }
    void OnVehicleDamage(EVehicle* vehicle) override
    {
        mLog.push_back("damaged " + std::to_string(vehicle->GetId()));
    }
    void OnVehicleDestroyed(EVehicle* vehicle) override
    {
        mLog.push_back("destroyed " + std::to_string(vehicle->GetId()));
    }
    void OnPersonInjured(EGenericObject* person) override { mLog.push_back("injured " + Name(person)); }
    void OnPersonDied(EPerson* person) override { mLog.push_back("died " + Name(person)); }

    static std::string Name(const EGenericObject* object)
    {
        const BLString name = object->GetName().ToNarrow();
        return name.GetText() != nullptr ? name.GetText() : "";
    }

    HookLog mLog;
    bool mAllowExplosion = true;
    int32_t mExplodeAsked = 0;
    BLString mCarFireEffect;
};

class VehicleDamageTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        // the wreck's model is an engine entity of the game's classes
        ASSERT_TRUE(GameEntityClassesRegistered());
        kit::GetModelManager().AddModel(EVehicle::kDefaultWreckModel, mWreckModel);
        if (ParticleManager::GetInstance() == nullptr)
        {
            ParticleManager::Create();
            mOwnParticles = true;
        }
        mGame = StartGame(0);
        mMission = new RecordingMission();
        mGame->SetMission(mMission);
    }
    void TearDown() override
    {
        // the scene's actors go before the prototypes they point at
        mScene->Clear();
        SceneTest::TearDown();
        if (mOwnParticles)
            ParticleManager::Destroy();
        mPrototypes.clear();
    }

    EVehiclePrototype* Prototype(int32_t type, float smoke = 1.5f)
    {
        mPrototypes.push_back(std::make_unique<EVehiclePrototype>(
            BLWString(u"vehicles"), BLWString(u"Unit"), BLWString(u"mod:Prototypes/Vehicles/unit.k7p")));
        mPrototypes.back()->mTaskType = type;
        mPrototypes.back()->mSmokeLevelDuration = smoke;
        mPrototypes.back()->mPassengerCount = 4;
        mPrototypes.back()->mTransportCount = 4;
        return mPrototypes.back().get();
    }
    EVehicle* AddVehicle(int32_t type, float smoke = 1.5f)
    {
        auto* vehicle = new EVehicle(Prototype(type, smoke));
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        return vehicle;
    }
    EPerson* AddPerson(const char16_t* name, int32_t role, int32_t lifeState = kPersonHealthy)
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetName(BLWString(name));
        person->SetRole(role);
        person->mLifeState = lifeState;
        return person;
    }
    // The vehicle's car fire at that intensity.
    static void Burn(EVehicle& vehicle, float intensity)
    {
        vehicle.SetDefect(true);
        vehicle.mFireIntensity = intensity;
    }
    int32_t Counter(const char* name) const { return mMission->GetCounter(name); }
    bool InScene(int32_t id) const { return mScene->GetActor(id) != nullptr; }

    QOR::Game* mGame = nullptr;
    RecordingMission* mMission = nullptr;
    bool mOwnParticles = false;
    // the default wreck's model
    std::shared_ptr<kit::Model> mWreckModel = std::make_shared<kit::Model>();
    std::vector<std::unique_ptr<EVehiclePrototype>> mPrototypes;
};

} // namespace vehicledamage
