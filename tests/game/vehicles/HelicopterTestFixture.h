#pragma once
// What the helicopter tests share: the prototype test tree with a running
// game on flat ground at height 0, an audio layer whose channels the tests
// start by hand, stretcher models on the "mod:" device, helicopter
// prototypes of a type (optionally with a searchlight), persons, test
// actions under the rope and follow actions' names that the tests put at the
// head of a vehicle's list, a recording camera-under-helicopter icon and a
// recording collision environment for the spot tests.

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "../world/WorldTestGround.h"
#include "ArchiveCuts.h"
#include "audio/AHelper.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/OverheadIconHooks.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitCamera.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace helitest
{

// The rope and follow actions as the head of a vehicle's list.
class TestLiftWithRope final : public EAction
{
    VX_ACTION_CLASS("EActionLiftWithRope")
    int32_t Update() override { return kActionRunning; }
};
class TestLetDownOnRope final : public EAction
{
    VX_ACTION_CLASS("EActionLetDownOnRope")
    int32_t Update() override { return kActionRunning; }
};
// Its info record names the followed object in its first word.
class TestHeliFollow final : public EAction
{
    VX_ACTION_CLASS("EActionHeliFollow")
public:
    int32_t Update() override { return kActionRunning; }
    void GetInfo(EActionInfo* info) const override
    {
        info->Clear();
        info->SetObjectId(0, mFollowedId);
    }
    int32_t mFollowedId = -1;
};

// The icon dialog as the HUD keeps it, with the calls it received.
struct RecordingIcon
{
    bool shown = false;
    bool hiding = false;
    int32_t helicopterId = -1;
    float left = 0.0f;
    float top = -1.0f;
    std::vector<std::string> calls;

    void Install()
    {
        OverheadIconHooks& hooks = GetOverheadIconHooks();
        hooks.isShown = [this] { return shown; };
        hooks.isHiding = [this] { return hiding; };
        hooks.slideIn = [this]
        {
            calls.emplace_back("slideIn");
            shown = true;
        };
        hooks.show = [this]
        {
            calls.emplace_back("show");
            shown = true;
            hiding = false;
        };
        hooks.hide = [this]
        {
            calls.emplace_back("hide");
            hiding = true;
        };
        hooks.bringToFront = [this] { calls.emplace_back("front"); };
        hooks.setPosition = [this](float x, float y)
        {
            left = x;
            top = y;
        };
        hooks.helicopterId = [this] { return helicopterId; };
        hooks.setHelicopterId = [this](int32_t id) { helicopterId = id; };
    }
    static void Uninstall() { GetOverheadIconHooks() = OverheadIconHooks(); }
};

// The route finder's answers for the spot tests, with what was asked.
struct RecordingEnvironment
{
    // speed factor by movement class; 1 for the others
    std::function<float(int32_t movementClass, const kit::Vector& position)> speed;
    // collision of the object's volumes at the rotation
    std::function<bool(const kit::Matrix3& rotation)> collides;
    // whether an object has volumes
    bool hasVolumes = true;
    struct Test
    {
        kit::Vector position;
        kit::Matrix3 rotation;
        float margin;
        int32_t movementClass;
    };
    std::vector<Test> tests;

    void Install(ERouteFinder& finder)
    {
        finder.SetSpeedFactorQuery([this](int32_t movementClass, const kit::Vector& position)
                                   { return speed ? speed(movementClass, position) : 1.0f; });
        finder.SetClassCollisionTest(
            [this](EActor*, const kit::Vector& position, const kit::Matrix3& rotation, int32_t, float margin,
                   int32_t movementClass)
            {
                tests.push_back({position, rotation, margin, movementClass});
                return collides ? collides(rotation) : false;
            });
        finder.SetVolumeQuery(
            [this](const EActor*, std::vector<ECollisionObject*>& out)
            {
                // the answer is only counted, never read
                if (hasVolumes)
                    out.push_back(nullptr);
            });
    }
    static void Uninstall(ERouteFinder& finder)
    {
        finder.SetSpeedFactorQuery(nullptr);
        finder.SetClassCollisionTest(nullptr);
        finder.SetVolumeQuery(nullptr);
    }
};

class HelicopterTest : public PrototypeTest
{
protected:
    static constexpr const char* kEmptyStretcher = "Models/Objects/ObjectChildren/rhc_stretcher_empty.model";
    static constexpr const char* kFullStretcher = "Models/Objects/ObjectChildren/rhc_stretcher_full.model";

    void SetUp() override
    {
        PrototypeTest::SetUp();
        NetInstallBitStreamFactory();
        InstallFlatGround(0.0f);
        mFinder = ERouteFinder::Create();
        mEnvironment.Install(*mFinder);
        if (AHelper::GetInstance() == nullptr)
            mAudio = AHelper::Create();
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        mMission = new EMission();
        mGame->SetMission(mMission);
        WriteData("Models/Vehicles/van.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/van.model"));
        WriteData("Models/Persons/civilian.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/persons/civilian.model"));
        WriteData(kEmptyStretcher, prototest::BoxGltf(20.0f, 8.0f, 3.0f));
        WriteData(kFullStretcher, prototest::BoxGltf(20.0f, 8.0f, 6.0f));
        mIcon.Install();
        mMainCamera = kit::GetMainCamera();
        mTicks = k7_tickspersecond.GetInt();
    }

    void TearDown() override
    {
        mScene->Clear();
        RecordingIcon::Uninstall();
        QOR::Game::Destroy();
        if (mAudio != nullptr)
            AHelper::Destroy();
        RecordingEnvironment::Uninstall(*mFinder);
        ERouteFinder::Destroy();
        ClearGround();
        kit::GetMainCamera() = mMainCamera;
        k7_tickspersecond.SetInt(mTicks);
        PrototypeTest::TearDown();
        mOwned.clear();
    }

    template <typename T>
    T* Own(std::unique_ptr<T> prototype)
    {
        T* raw = prototype.get();
        mOwned.push_back(std::move(prototype));
        return raw;
    }

    // A helicopter prototype of the type; with a searchlight (a light of
    // type 4) when asked.
    EVehiclePrototype* HeliPrototype(int32_t type, bool searchlight = false)
    {
        const std::string file = "mod:Prototypes/Vehicles/heli" + std::to_string(mOwned.size()) + ".k7p";
        auto* prototype = Own(
            std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"Heli"), BLWString(file.c_str())));
        prototype->mModelName = BLWString(u"mod:Models/Vehicles/van.model");
        prototype->mTaskType = type;
        prototype->mTransportCount = 2;
        if (searchlight)
        {
            PrototypeLight* light = prototype->AddLight(nullptr);
            light->mLightType = 4;
            light->mBurnStatus = 7;
        }
        Know(file, prototype);
        return prototype;
    }

    // A helicopter of the type at the point facing along x, its box 60 high
    // standing on the point.
    EVehicle* AddHeli(int32_t type, const kit::Vector& at, bool searchlight = false)
    {
        EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(HeliPrototype(type, searchlight), -1));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr)
            Place(*vehicle, at);
        return vehicle;
    }
    static void Place(EVehicle& vehicle, const kit::Vector& at)
    {
        vehicle.SetTransformRaw(at, kit::Matrix3());
        vehicle.ResetBoundingBox();
        vehicle.ExtendBoundingBox(at - kit::Vector(50.0f, 30.0f, 0.0f),
                                  at + kit::Vector(50.0f, 30.0f, 60.0f));
    }
    static EVFHelicopter& Heli(EVehicle* vehicle)
    {
        auto* equipment =
            vehicle != nullptr ? dynamic_cast<EVFHelicopter*>(vehicle->GetEquipment()) : nullptr;
        EXPECT_NE(equipment, nullptr);
        return *equipment;
    }

    EPerson* AddPerson(const kit::Vector& at)
    {
        const std::string file = "mod:Prototypes/Persons/p" + std::to_string(mOwned.size()) + ".k7p";
        auto* prototype = Own(std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"Person"),
                                                                 BLWString(file.c_str())));
        prototype->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
        Know(file, prototype);
        auto* person = new EPerson(prototype);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->InitInstance();
        person->SetTransformRaw(at, kit::Matrix3());
        return person;
    }

    // The action at the head of the vehicle's list (none: an empty list).
    template <typename T>
    T* SetHead(EVehicle* vehicle)
    {
        vehicle->GetActionList().Clear();
        auto* action = new T();
        action->Init(vehicle);
        EXPECT_TRUE(vehicle->GetActionList().Insert(0, action));
        return action;
    }

    // Both cameras at the point looking along x, 90 degrees wide on a 1024
    // x 768 screen.
    void LookAlongX(const kit::Vector& at)
    {
        kit::GetMainCamera().SetPosition(at);
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3());
        kit::GetMainRenderContext().SetCamera(nullptr);
        kit::GetMainRenderContext().SetSize(1024, 768);
        kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
        mScene->GetCamera()->SetPosition(at);
        mScene->GetCamera()->SetOrientation(0.0f, 0.0f, 0.0f);
    }

    // A started rotor sound plays (no output device plays it by itself).
    void Play(int32_t handle, const kit::Vector& at) { AHelper::GetInstance()->StartSample(handle, at); }

    ERouteFinder* mFinder = nullptr;
    RecordingEnvironment mEnvironment;
    RecordingIcon mIcon;
    AHelper* mAudio = nullptr;
    QOR::Game* mGame = nullptr;
    EMission* mMission = nullptr;
    kit::Camera mMainCamera;
    int32_t mTicks = 0;
    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

} // namespace helitest
