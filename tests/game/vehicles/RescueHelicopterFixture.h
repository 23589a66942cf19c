/*
 * Builds helicopters with "liftarm" children on top of the base helicopter fixture and gives typed
 * access to their equipment. SetUp writes box models and registers the prototypes, after which
 * AddTwin fills a fresh helicopter prototype with arms and has the scene create the vehicle from
 * it. Twin, Rescue and Police then cast that vehicle's equipment, and SetHead can put one of the
 * test actions at the head of its action list. ModelOf and HasModel tell by file name which model
 * an entity shows.
 */
#pragma once
// What the tests of the helicopters with a second rope share: the
// helicopter fixture with the rescue stretcher models, a lift arm object
// prototype, the strap prototype on the "mod:" device, test actions under
// the names of the second rope's actions, and helicopters of type 102 or
// 301 whose prototype has "liftarm" children.

#include "HelicopterTestFixture.h"

#include "game/objects/EObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/vehicles/EVFPoliceHelicopter.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <string>
#include <vector>

namespace helitest
{

// Update reports running on each call, so the action never finishes by itself and a test decides
// how long it stays at the head of the list.
class TestLetDownEngineer final : public EAction
{
    VX_ACTION_CLASS("EActionLetDownEngineer")
    int32_t Update() override { return kActionRunning; }
};
class TestLetDownPolice final : public EAction
{
    VX_ACTION_CLASS("EActionLetDownPolice")
    int32_t Update() override { return kActionRunning; }
};
class TestEvacuatePerson final : public EAction
{
    VX_ACTION_CLASS("EActionEvacuatePerson")
    int32_t Update() override { return kActionRunning; }
};
// Any action that moves no rope.
class TestOtherAction final : public EAction
{
    VX_ACTION_CLASS("EActionWait")
    int32_t Update() override { return kActionRunning; }
};

// A "liftarm" child: where it sits on the vehicle and how it is turned.
struct LiftArmChild
{
    kit::Vector position;
    float heading;
};

class TwinRopeTest : public HelicopterTest
{
protected:
    // These paths carry no device, as WriteData takes them; the strap and lift arm paths are
    // repeated behind "mod:" in SetUp, so a renamed model has to change in both places.
    static constexpr const char* kRescueEmpty = "Models/Objects/ObjectChildren/fgr_t_stretcher01.model";
    static constexpr const char* kRescueFull = "Models/Objects/ObjectChildren/fgr_t_stretcher02.model";
    static constexpr const char* kStrapModel = "Models/Objects/ObjectChildren/fgr_t_strap01.model";
    static constexpr const char* kLiftArmModel = "Models/Objects/ObjectChildren/fgr_t_liftarm01.model";
    static constexpr const char* kStrapFile = "Prototypes/Objects/ObjectChildren/fgr_t_strap01.k7p";

    void SetUp() override
    {
        HelicopterTest::SetUp();
        WriteData(kRescueEmpty, prototest::BoxGltf(22.0f, 9.0f, 3.0f));
        WriteData(kRescueFull, prototest::BoxGltf(22.0f, 9.0f, 6.0f));
        WriteData(kStrapModel, prototest::BoxGltf(6.0f, 6.0f, 2.0f));
        WriteData(kLiftArmModel, prototest::BoxGltf(30.0f, 4.0f, 4.0f));
        // Read once, here: a test without the strap prototype must clear the flag before SetUp
        // runs, for instance in a derived fixture's constructor. The strap model is written either
        // way.
        if (mWithStrap)
        {
            const std::string strapFile = std::string("mod:") + kStrapFile;
            EPrototype* strap = Own(std::make_unique<EPrototype>(
                EPrototype::kTypeObject, BLWString(u""), BLWString(u"Strap"), BLWString(strapFile.c_str())));
            strap->mModelName = BLWString(u"mod:Models/Objects/ObjectChildren/fgr_t_strap01.model");
            strap->mPlacement = 0;
            Know(strapFile, strap);
        }
        const std::string armFile = "mod:Prototypes/Objects/ObjectChildren/fgr_t_liftarm01.k7p";
        mLiftArm = Own(std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""),
                                                    BLWString(u"Liftarm"), BLWString(armFile.c_str())));
        mLiftArm->mModelName = BLWString(u"mod:Models/Objects/ObjectChildren/fgr_t_liftarm01.model");
        Know(armFile, mLiftArm);
    }

    // A helicopter of the type whose prototype has these "liftarm"
    // children, at the point facing along x.
    EVehicle* AddTwin(int32_t type, const kit::Vector& at,
                      const std::vector<LiftArmChild>& arms = {{kit::Vector(-10, 80, 35), 0.0f}})
    {
        // The arms go into the prototype before CreateObject, because the vehicle is made from it.
        // An empty list gives a helicopter without arms.
        EVehiclePrototype* prototype = HeliPrototype(type);
        prototype->mPassengerCount = 3;
        int32_t id = 1;
        for (const LiftArmChild& arm : arms)
        {
            EPrototypeChild* child = prototype->AddChild(mLiftArm);
            child->mId = id++;
            // The id has already been raised here, so the child with mId 1 sees 2 and is named
            // "liftarm", the one with mId 2 sees 3 and is named "LiftArm". Two arms thus cover
            // both spellings.
            child->mName = BLWString(id % 2 == 0 ? u"liftarm" : u"LiftArm");
            child->SetPosition(arm.position);
            child->SetRotation(kit::EulerToMatrix(arm.heading, 0.0f, 0.0f));
        }
        EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr)
            Place(*vehicle, at);
        return vehicle;
    }

    // The cast goes by the equipment's real class, so ask for the class that belongs to the type
    // given to AddTwin.
    static EVFTwinRopeHelicopter& Twin(EVehicle* vehicle)
    {
        auto* equipment =
            vehicle != nullptr ? dynamic_cast<EVFTwinRopeHelicopter*>(vehicle->GetEquipment()) : nullptr;
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }
    static EVFRescueHelicopter& Rescue(EVehicle* vehicle)
    {
        auto* equipment =
            vehicle != nullptr ? dynamic_cast<EVFRescueHelicopter*>(vehicle->GetEquipment()) : nullptr;
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }
    static EVFPoliceHelicopter& Police(EVehicle* vehicle)
    {
        auto* equipment =
            vehicle != nullptr ? dynamic_cast<EVFPoliceHelicopter*>(vehicle->GetEquipment()) : nullptr;
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }

    static std::string ModelOf(const kit::Entity* entity)
    {
        // Without an entity or a model the name stays empty, and HasModel is then false for any
        // non-empty part.
        std::string name =
            entity != nullptr && entity->GetModel() != nullptr ? entity->GetModel()->GetFileName() : "";
        // The parameter is an unsigned char because tolower is undefined for negative values other
        // than EOF.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return name;
    }
    // The name is lower case by now, so the part must be too: "fgr_t_stretcher02" can match,
    // kRescueFull with its capitals cannot.
    static bool HasModel(const kit::Entity* entity, const char* part)
    {
        return ModelOf(entity).find(part) != std::string::npos;
    }

    // Set by SetUp and owned by mOwned, so it is valid until TearDown; each AddTwin call shares it
    // among its children.
    EPrototype* mLiftArm = nullptr;
    // the strap prototype is there
    bool mWithStrap = true;
};

} // namespace helitest
