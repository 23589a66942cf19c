#pragma once
// What the water cannon and water thrower tests share: the prototype test
// tree with a game controller and a mission that can refuse "Extinguish",
// the shared test actions, a cannon part
// prototype with a box model (80 long, 30 high), vehicle prototypes with and
// without the child "cannon", burning crates and persons that record the
// hits they take.

#include "../actions/OrderLegTestActions.h"
#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/map/EWaterJet.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVFWaterThrower.h"
#include "game/vehicles/EVehicle.h"
#include "net/NetBitStream.h"

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace cannontest
{

// Refuses "Extinguish" by any unit on the listed targets.
class CannonMission : public EMission
{
public:
    bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target) override
    {
        (void)unit;
        mAsked.push_back(command);
        return !(command == BLString("Extinguish") && target != nullptr &&
                 mRefused.count(target->GetId()) != 0);
    }

    std::set<int32_t> mRefused;
    std::vector<BLString> mAsked;
};

// A person that writes down the hits it takes.
class HitPerson : public EPerson
{
public:
    explicit HitPerson(EPrototype* prototype) : EPerson(prototype) {}
    void OnDanger(int32_t type, float amount, EActor* source) override
    {
        mHits.push_back({type, amount, source != nullptr ? source->GetId() : -1});
    }
    struct Hit
    {
        int32_t kind;
        float amount;
        int32_t sourceId;
    };
    std::vector<Hit> mHits;
};

class CannonTest : public PrototypeTest
{
protected:
    static constexpr float kCannonHalfLength = 40.0f;
    static constexpr float kCannonHalfHeight = 15.0f;

    void SetUp() override
    {
        PrototypeTest::SetUp();
        // memory archives for the records and the network state
        NetInstallBitStreamFactory();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        mMission = new CannonMission();
        mGame->SetMission(mMission);
        WriteData("Models/Vehicles/van.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/van.model"));
        WriteData("Models/Persons/civilian.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/persons/civilian.model"));
        WriteData("Models/Objects/crate.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/crate.model"));
        WriteData("Models/Vehicles/cannon.model",
                  prototest::BoxGltf(kCannonHalfLength, 10.0f, kCannonHalfHeight));

        mCannonPart = Own(std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Cannon"),
                                                       Mod("Prototypes/Vehicles/Parts/testcannon.k7p")));
        mCannonPart->mModelName = BLWString(u"mod:Models/Vehicles/cannon.model");
        Know("mod:Prototypes/Vehicles/Parts/testcannon.k7p", mCannonPart);

        mCrate = Own(std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Crate"),
                                                  Mod("Prototypes/Objects/crate.k7p")));
        mCrate->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        Know("mod:Prototypes/Objects/crate.k7p", mCrate);
    }

    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        PrototypeTest::TearDown();
        mOwned.clear();
    }

    // Takes the test's own prototypes out of the manager's index, so that a
    // rescan (which deletes what the index holds) leaves them alone.
    void ForgetKnown()
    {
        EPrototypeManager* manager = EPrototypeManager::GetInstance();
        for (const auto& [name, type] : mKnownTypes)
        {
            if (auto* entry = manager->GetDirectory(type, BLWString(u"known")).Find(BLWString(name.c_str())))
                entry->mValue = nullptr;
        }
        mKnownTypes.clear();
    }

    template <typename T>
    T* Own(std::unique_ptr<T> prototype)
    {
        T* raw = prototype.get();
        mOwned.push_back(std::move(prototype));
        return raw;
    }

    // A vehicle prototype of the type with the named children at the rest
    // positions (none: no child).
    EVehiclePrototype* VehiclePrototype(int32_t type, const std::vector<std::string>& children,
                                        const kit::Vector& rest = kit::Vector(50.0f, 0.0f, 120.0f))
    {
        const std::string file = "mod:Prototypes/Vehicles/test" + std::to_string(mOwned.size()) + ".k7p";
        auto* prototype = Own(std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"Cannon car"),
                                                                  BLWString(file.c_str())));
        prototype->mModelName = BLWString(u"mod:Models/Vehicles/van.model");
        prototype->mTaskType = type;
        float offset = 0.0f;
        for (const std::string& name : children)
        {
            EPrototypeChild* child = prototype->AddChild(mCannonPart);
            child->mName = BLWString(name.c_str());
            child->SetPosition(rest + kit::Vector(offset, 0.0f, 0.0f));
            offset += 10.0f;
        }
        Know(file, prototype);
        return prototype;
    }

    // A vehicle of the prototype at the origin, facing along x.
    EVehicle* AddVehicle(EPrototype* prototype, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr)
            vehicle->SetTransformRaw(at, kit::Matrix3());
        return vehicle;
    }

    template <typename T>
    static T* Equipment(EVehicle* vehicle)
    {
        return vehicle != nullptr ? dynamic_cast<T*>(vehicle->GetEquipment()) : nullptr;
    }

    // A crate at the point, burning when asked.
    EObject* AddCrate(const kit::Vector& at, bool burning)
    {
        EObject* crate = EActor::AsObject(mScene->CreateObject(mCrate, -1));
        EXPECT_NE(crate, nullptr);
        if (crate == nullptr)
            return nullptr;
        crate->SetTransformRaw(at, kit::Matrix3());
        crate->SetBurning(burning);
        return crate;
    }

    EPersonPrototype* PersonPrototype(int32_t role)
    {
        const std::string file = "mod:Prototypes/Persons/p" + std::to_string(mOwned.size()) + ".k7p";
        auto* prototype = Own(std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"Person"),
                                                                 BLWString(file.c_str())));
        prototype->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
        prototype->mRole = role;
        Know(file, prototype);
        return prototype;
    }

    HitPerson* AddPerson(int32_t role, const kit::Vector& at)
    {
        auto* person = new HitPerson(PersonPrototype(role));
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->InitInstance();
        person->SetTransformRaw(at, kit::Matrix3());
        return person;
    }

    // The heading of a rotation's facing axis in degrees, -180 .. 180.
    static float Yaw(const kit::Matrix3& rotation)
    {
        const kit::Vector facing = rotation.Column(0);
        return std::atan2(facing.y, facing.x) * kit::kRadToDeg;
    }

    QOR::Game* mGame = nullptr;
    CannonMission* mMission = nullptr;
    EPrototype* mCannonPart = nullptr;
    EPrototype* mCrate = nullptr;
    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

} // namespace cannontest
