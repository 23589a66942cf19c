// The recovery truck's trip in a campaign, end to end and headless: on a
// small map (an inner boundary inside the outer one, the truck's start entry
// point between them) a recovery truck takes a car in, drives out to its
// start entry point, is parked there hidden, delivers the car (it leaves
// the game), waits its base time, shows itself again and drives back to
// where it was called to; it takes orders again from its base on.
// Only the controller's frames run the actions.

#include "../objects/KindTestFixture.h"
#include "../world/WorldTestGround.h"
#include "game/actions/EActionLoadUp.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/map/EPolygon.h"
#include "game/map/EStartEntryPoint.h"
#include "game/missions/EMission.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "render/CoreTime.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

constexpr const char* kTruckFile = "Prototypes/Vehicles/Police/stw.k7p";
constexpr const char* kCarFile = "Prototypes/Vehicles/Civil/civilcar.k7p";

const SampleFile kUsed[] = {
    {kTruckFile, "data/data/prototypes/vehicles/police/stw.k7p"},
    {"Models/Vehicles/Police/stw.model", "data/data/models/vehicles/police/stw.model"},
    {kCarFile, "data/data/prototypes/vehicles/civil/civilcar.k7p"},
    {"Models/Vehicles/Civil/car.model", "data/data/models/vehicles/civil/car.model"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
};

constexpr int32_t kTruckId = 30;
constexpr int32_t kCarId = 31;
constexpr int32_t kRecoveryTruck = 4;
constexpr float kBaseWait = 3.0f;

// the map: the inner boundary a square of 4000, the outer one of 8000
constexpr float kInner = 2000.0f;
constexpr float kOuter = 4000.0f;
const Vector kGate(2600.0f, 0.0f, 0.0f);
const Vector kCalledTo(0.0f, 0.0f, 0.0f);

// 20 ticks per second, one tick a frame; the router's clock moves a fixed
// step on every read
constexpr int64_t kFrameMs = 50;
constexpr double kClockStep = 0.006;
constexpr int32_t kFrameLimit = 6000;

class ManualTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
    float GetFrameDelta() const override { return 0.0f; }
    int64_t mMs = 0;
};

class TripMission final : public EMission
{
public:
    void OnLoadedUp(EGenericObject* object) override { loaded.push_back(object->GetId()); }
    std::vector<int32_t> loaded;
};

void Square(EPolygon& polygon, float half)
{
    polygon.Clear();
    polygon.AddPoint(Vector(-half, -half, 0), false);
    polygon.AddPoint(Vector(half, -half, 0), false);
    polygon.AddPoint(Vector(half, half, 0), false);
    polygon.AddPoint(Vector(-half, half, 0), false);
}

float Distance2D(const Vector& a, const Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class RecoveryTripTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        ScanCommittedSamples(kUsed);
        InstallFlatGround(0.0f);
        SetCoreTimeSource(&mTime);
        ERouteFinder::Create();
        ERouteFinder::GetInstance()->SetClock(
            [this]()
            {
                mClockTime += kClockStep;
                return mClockTime;
            });
        Square(mScene->GetMapBoundary(), kOuter);
        Square(mScene->GetMapInnerBoundary(), kInner);
    }

    void TearDown() override
    {
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->SetClock(ERouteFinder::Clock());
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mScene->Clear();
        mScene->GetMapBoundary().Clear();
        mScene->GetMapInnerBoundary().Clear();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        SetCoreTimeSource(nullptr);
        ClearGround();
        KindTest::TearDown();
    }

    EVehicle* Place(const char* file, int32_t id, const Vector& at)
    {
        EPrototype* prototype = EPrototypeManager::GetInstance()->GetPrototype(Mod(file));
        EXPECT_NE(prototype, nullptr);
        if (prototype == nullptr)
            return nullptr;
        EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(prototype, id));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr)
            vehicle->SetTransformRaw(at, kit::Matrix3());
        return vehicle;
    }

    void Frame()
    {
        mTime.mMs += kFrameMs;
        mGame->UpdateFrame(1);
    }

    ManualTime mTime;
    double mClockTime = 0.0;
    QOR::Game* mGame = nullptr;
};

TEST_F(RecoveryTripTest, TheTruckTowsTheCarToItsBaseAndComesBackToWhereItWasCalled)
{
    // the truck: the squad car's prototype made a recovery truck
    auto* truckPrototype =
        dynamic_cast<EVehiclePrototype*>(EPrototypeManager::GetInstance()->GetPrototype(Mod(kTruckFile)));
    ASSERT_NE(truckPrototype, nullptr);
    truckPrototype->mTaskType = kRecoveryTruck;
    auto* gate = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
    gate->mPosition = kGate;
    gate->SetDirection(Vector(1.0f, 0.0f, 0.0f));
    EVehicle* truck = Place(kTruckFile, kTruckId, kCalledTo);
    EVehicle* car = Place(kCarFile, kCarId, Vector(0.0f, 240.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(truck->GetFunctionType(), kRecoveryTruck);
    truck->mStartObjectId = gate->GetId();
    truck->mHomePosition = kCalledTo;
    truck->mReturnDelay = kBaseWait;
    truck->SetCommandable(true, 0);
    ASSERT_TRUE(truck->IsInsideMapBounds());

    mGame = QOR::Game::Create();
    mGame->SetGameType(0);
    auto* mission = new TripMission();
    mGame->SetMission(mission);
    mGame->UpdateFrame(1);

    ASSERT_NE(truck->PushAction<EActionLoadUp>(0, car), nullptr);

    // what the frames show of the trip
    int32_t loadedFrame = -1;
    int32_t parkedFrame = -1;
    int32_t deliveredFrame = -1;
    int32_t shownFrame = -1;
    int32_t doneFrame = -1;
    bool commandableOnTheWay = false;
    Vector parkedAt;
    float farthest = 0.0f;
    for (int32_t frame = 1; frame <= kFrameLimit && doneFrame < 0; ++frame)
    {
        Frame();
        truck = mScene->GetVehicle(kTruckId);
        ASSERT_NE(truck, nullptr) << "the truck left the game at frame " << frame;
        if (loadedFrame < 0 && !truck->GetContainedIds().empty())
            loadedFrame = frame;
        if (loadedFrame >= 0 && parkedFrame < 0 && truck->IsHidden())
        {
            parkedFrame = frame;
            // (a hidden object keeps where it was placed aside)
            parkedAt = truck->mPlacedPosition;
        }
        if (deliveredFrame < 0 && mScene->GetGenericObject(kCarId) == nullptr)
            deliveredFrame = frame;
        if (parkedFrame >= 0 && shownFrame < 0 && !truck->IsHidden())
            shownFrame = frame;
        if (loadedFrame >= 0 && parkedFrame < 0 && truck->GetCommandable() != 0)
            commandableOnTheWay = true;
        if (!truck->IsHidden())
            farthest = std::max(farthest, Distance2D(truck->GetPosition(), kCalledTo));
        if (shownFrame >= 0 && truck->GetActionCount() == 0)
            doneFrame = frame;
    }

    // the car went in and the mission heard of it
    ASSERT_GT(loadedFrame, 0);
    EXPECT_EQ(mission->loaded, std::vector<int32_t>{kCarId});
    // out to the start entry point beyond the inner boundary, parked on it
    // and hidden, taking no orders on the way
    ASSERT_GT(parkedFrame, loadedFrame) << "the truck never reached its base";
    EXPECT_FALSE(commandableOnTheWay);
    EXPECT_FLOAT_EQ(parkedAt.x, kGate.x);
    EXPECT_FLOAT_EQ(parkedAt.y, kGate.y);
    EXPECT_GT(farthest, kInner);
    // the car was delivered there: it left the game, nothing stays inside
    ASSERT_GT(deliveredFrame, loadedFrame);
    EXPECT_GE(deliveredFrame, parkedFrame);
    EXPECT_TRUE(truck->GetContainedIds().empty());
    // the base time passed before it showed itself again
    ASSERT_GT(shownFrame, parkedFrame);
    EXPECT_GE((shownFrame - parkedFrame) * kFrameMs, static_cast<int64_t>(kBaseWait * 1000.0f));
    // and it drove back to where it was called to and takes orders again
    ASSERT_GT(doneFrame, shownFrame) << "the truck did not come back: at " << truck->GetPosition().x << ", "
                                     << truck->GetPosition().y;
    EXPECT_LT(Distance2D(truck->GetPosition(), kCalledTo), 300.0f);
    EXPECT_TRUE(truck->IsInsideMapBounds());
    EXPECT_FALSE(truck->IsHidden());
    EXPECT_NE(truck->GetCommandable(), 0);
}

} // namespace
