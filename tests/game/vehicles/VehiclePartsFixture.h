#pragma once
// What the vehicle part tests share: the prototype test tree, a game of a
// chosen type with a core time whose frame length the test sets, box models
// made in code (a door model may carry vertex sequences), part prototypes,
// and vehicle prototypes with the doors and wheels a test lists, built
// through the prototype's own API.

#include "../scene/PrototypeTestFixture.h"
#include "game/controller/Game.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "render/CoreTime.h"

#include <memory>
#include <string>
#include <vector>

namespace vehicleparts
{

// One door of a test vehicle.
struct DoorSpec
{
    int32_t id = 0;
    // 1 crew, 2 second entry, 3 load
    int32_t type = 1;
    // 0 rotating, 1 animated
    int32_t action = 0;
    int32_t group = 0;
    const char16_t* name = u"Door";
    kit::Vector position{0.0f, 0.0f, 0.0f};
    bool animated = false;
};

// One wheel of a test vehicle.
struct WheelSpec
{
    int32_t id = 0;
    kit::Vector position{0.0f, 0.0f, 0.0f};
    int32_t burnMask = 7;
    bool excluded = false;
};

// A core time whose frame length the test sets.
class PartsCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return frame; }
    double now = 0.0;
    float frame = 0.0f;
};

// A vehicle whose burn stage a test can set without the stage's effects.
class PartsVehicle : public EVehicle
{
public:
    using EVehicle::EVehicle;
    void SetStageOnly(int32_t stage) { mBurnStage = stage; }
};

} // namespace vehicleparts

class VehiclePartsTest : public PrototypeTest
{
protected:
    static constexpr const char* kBodyModel = "mod:Models/Vehicles/Test/body.model";
    static constexpr const char* kDoorModel = "mod:Models/Vehicles/Test/door.model";
    static constexpr const char* kAnimatedDoorModel = "mod:Models/Vehicles/Test/hatch.model";
    static constexpr const char* kWheelModel = "mod:Models/Vehicles/Test/wheel.model";

    void SetUp() override
    {
        PrototypeTest::SetUp();
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
        SetCoreTimeSource(&mTime);
        QOR::Game::Create()->SetGameType(0);
        QOR::Game::GetInstance()->GetClock().Reset();
        // a body 300 high: rocking amplitude 3
        AddBoxModel(kBodyModel, kit::Vector(-200.0f, -100.0f, 0.0f), kit::Vector(200.0f, 100.0f, 300.0f), {});
        AddBoxModel(kDoorModel, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(80.0f, 4.0f, 120.0f), {});
        // the first "Open", "close" and "closed" win over the later ones
        AddBoxModel(kAnimatedDoorModel, kit::Vector(-40.0f, -2.0f, 0.0f), kit::Vector(40.0f, 2.0f, 120.0f),
                    {{"Open", "idle", "close"}, {"open", "closed", "CLOSE"}});
        AddBoxModel(kWheelModel, kit::Vector(-30.0f, -10.0f, -30.0f), kit::Vector(30.0f, 10.0f, 30.0f), {});
        mDoor = MakePart(u"Door", kDoorModel);
        mHatch = MakePart(u"Hatch", kAnimatedDoorModel);
        mWheel = MakePart(u"Wheel", kWheelModel);
    }

    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        SetCoreTimeSource(nullptr);
        mPrototypes.clear();
        PrototypeTest::TearDown();
    }

    static void AddBoxModel(const std::string& name, const kit::Vector& lo, const kit::Vector& hi,
                            const std::vector<std::vector<std::string>>& sets)
    {
        std::vector<kit::Vector> corners;
        for (int32_t k = 0; k < 8; ++k)
            corners.emplace_back((k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y,
                                 (k & 4) != 0 ? hi.z : lo.z);
        const std::vector<int32_t> triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        auto model = std::make_shared<kit::Model>();
        EXPECT_TRUE(model->SetGeometry(name, corners, triangles, {kit::Surface{}}));
        for (const auto& names : sets)
        {
            auto set = std::make_shared<kit::AnimSequenceSet>();
            for (const std::string& sequenceName : names)
            {
                auto sequence = std::make_shared<kit::AnimSequence>();
                sequence->mName = sequenceName;
                sequence->mKind = kit::AnimKind::Vertex;
                sequence->mLength = 1.0f;
                set->mSequences.push_back(sequence);
            }
            model->AddSequenceSet(set);
        }
        kit::GetModelManager().AddModel(name, model);
    }

    EPrototype* MakePart(const char16_t* name, const char* model)
    {
        const BLWString path =
            BLWString(u"mod:Prototypes/Vehicles/Test/") + BLWString(name) + BLWString(u".k7p");
        auto part =
            std::make_unique<EPrototype>(EPrototype::kTypeVehiclePart, BLWString(u""), BLWString(name), path);
        part->mModelName = BLWString(model);
        mPrototypes.push_back(std::move(part));
        return mPrototypes.back().get();
    }

    // A vehicle prototype of the type with the doors and wheels.
    EVehiclePrototype* MakeVehiclePrototype(int32_t type, const std::vector<vehicleparts::DoorSpec>& doors,
                                            const std::vector<vehicleparts::WheelSpec>& wheels = {})
    {
        const BLWString path = BLWString(u"mod:Prototypes/Vehicles/Test/truck") +
                               BLWString(std::to_string(mPrototypes.size()).c_str()) + BLWString(u".k7p");
        auto vehicle = std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"Truck"), path);
        vehicle->mModelName = BLWString(kBodyModel);
        vehicle->mTaskType = type;
        for (const vehicleparts::DoorSpec& spec : doors)
        {
            EPrototypeDoor door(spec.animated ? mHatch : mDoor);
            door.mId = spec.id;
            door.mDoorType = spec.type;
            door.mActionType = spec.action;
            door.mGroupId = spec.group;
            door.mName = BLWString(spec.name);
            door.SetPosition(spec.position);
            vehicle->AddDoor(door);
        }
        for (const vehicleparts::WheelSpec& spec : wheels)
        {
            EPrototypeVehicleWheel wheel(mWheel);
            wheel.mId = spec.id;
            wheel.mBurnStatus = spec.burnMask;
            wheel.mInstantiate = spec.excluded;
            wheel.SetPosition(spec.position);
            vehicle->AddWheel(wheel);
        }
        auto* raw = vehicle.get();
        mPrototypes.push_back(std::move(vehicle));
        return raw;
    }

    // A vehicle of the prototype, registered (its model and parts built) and
    // placed.
    vehicleparts::PartsVehicle* MakeVehicle(EVehiclePrototype* prototype,
                                            const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f),
                                            const kit::Matrix3& rotation = kit::Matrix3())
    {
        auto* vehicle = new vehicleparts::PartsVehicle(prototype);
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        vehicle->SetTransformRaw(at, rotation);
        vehicle->UpdateAttachments();
        return vehicle;
    }

    static kit::Entity* PartEntity(const EGenericObject::ChildModelMap& parts, int32_t key)
    {
        const auto found = parts.find(key);
        return found != parts.end() ? found->second.mEntity : nullptr;
    }

    vehicleparts::PartsCoreTime mTime;
    EPrototype* mDoor = nullptr;
    EPrototype* mHatch = nullptr;
    EPrototype* mWheel = nullptr;
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};
