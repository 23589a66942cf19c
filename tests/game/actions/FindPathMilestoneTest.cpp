// The movement milestone, end to end and headless: a map written with the
// program's own writers (flat ground, a wall of static boxes, no streets, a
// person and a squad car on one side) is loaded through the controller;
// both are ordered to points behind the wall with the movement order that
// aborts everything (mode 4) and the controller's frames run with a router
// clock that moves a fixed step on every read. The time-sliced local search
// routes them, they walk and drive round the wall and arrive; a save taken
// mid-route and read back reaches the same arrival.

#include "../objects/KindTestFixture.h"
#include "../world/WorldTestGround.h"
#include "game/actions/EActionFindPath.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionFactory.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterSearch.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "ge_baselib/EArchive.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

constexpr const char* kMapFile = "Maps/milestone.k7m";
constexpr const char* kWallFile = "mod:Prototypes/Objects/Test/wallbox.k7p";
constexpr const char* kPersonFile = "Prototypes/Persons/Samples/civilian.k7p";
constexpr const char* kSquadFile = "Prototypes/Vehicles/Police/stw.k7p";

const SampleFile kUsed[] = {
    {kPersonFile, "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
    {kSquadFile, "data/data/prototypes/vehicles/police/stw.k7p"},
    {"Models/Vehicles/Police/stw.model", "data/data/models/vehicles/police/stw.model"},
};

constexpr int32_t kPersonId = 10;
constexpr int32_t kSquadId = 20;

// The wall: three boxes of 60 x 200 across x = 1000, from y -300 to 300.
constexpr float kWallX = 1000.0f;
constexpr float kWallHalfDepth = 30.0f;
constexpr float kWallHalfLength = 300.0f;

// The router's clock moves this far on every read.
constexpr double kClockStep = 0.006;
// 20 ticks per second, one tick a frame.
constexpr int64_t kFrameMs = 50;
constexpr int32_t kFrameLimit = 3000;

// A save-body part of a subsystem this test leaves out (the sun, the
// ambient emitters, the radar): its tag alone.
SceneArchivePart TagOnlyPart(int32_t tag)
{
    return {[tag](EArchive* archive) { return archive->WriteInt(tag) > 0; },
            [tag](EArchive* archive)
            {
                int32_t read = 0;
                return archive->ReadInt(&read) > 0 && read == tag;
            }};
}

// The core timer, moved by hand in whole milliseconds.
class MilestoneTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
    float GetFrameDelta() const override { return 0.0f; }
    int64_t mMs = 0;
};

// A mission that only lets the ticks run.
class QuietMission : public EMission
{
public:
    QuietMission() { SetMissionNumber(kMissionNumber); }
    static constexpr int32_t kMissionNumber = 20;
};

// What a unit did over a run.
struct Trace
{
    EGenericObject* unit = nullptr;
    Vector start;
    std::vector<Vector> positions;
    std::unique_ptr<ERouteTarget> target;
    // the kinds of the unit's searches in the order they came
    std::vector<int32_t> searchKinds;
    int32_t searchFrames = 0;
    int32_t firstRoutedFrame = -1;
    int32_t firstMovedFrame = -1;
    int32_t arrivedFrame = -1;
    int32_t arrivedTick = -1;
    bool crossedWall = false;
    bool movedUnrouted = false;
};

// Whether the step from a to b passes through the wall's line.
bool CrossesWall(const Vector& a, const Vector& b)
{
    for (const float x : {kWallX - kWallHalfDepth, kWallX + kWallHalfDepth})
    {
        if ((a.x - x) * (b.x - x) > 0.0f || a.x == b.x)
            continue;
        const float t = (x - a.x) / (b.x - a.x);
        const float y = a.y + t * (b.y - a.y);
        if (std::fabs(y) <= kWallHalfLength)
            return true;
    }
    const bool inside = std::fabs(b.x - kWallX) <= kWallHalfDepth && std::fabs(b.y) <= kWallHalfLength;
    return inside;
}

float Distance2D(const Vector& a, const Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class FindPathMilestoneTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps"));
        ScanCommittedSamples(kUsed);
        // a box that nothing may pass, known to the manager under its file
        mWallBox = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""),
                                                BLWString(u"Wall box"), BLWString(kWallFile));
        WriteData("Models/Objects/wallbox.model", prototest::BoxGltf(kWallHalfDepth, 100.0f, 75.0f));
        mWallBox->mModelName = BLWString(u"mod:Models/Objects/wallbox.model");
        for (int32_t stage = 0; stage < EPrototype::kBurnStageCount; ++stage)
            mWallBox->SetTerrainTypeName(stage, BLString("Barricade"));
        Know(kWallFile, mWallBox.get());

        ASSERT_TRUE(
            MissionFactory::Register(QuietMission::kMissionNumber, [] { return new QuietMission(); }));
        // the save names the mission to start again by the campaign's number
        GetSessionHooks().campaignCurrentMission = [] { return QuietMission::kMissionNumber; };
        ERouteFinder::Create();
        // the route finder's own map chunk and save block
        ERouteFinder::InstallSceneParts();
        ScenePartHooks& parts = GetScenePartHooks();
        parts.sun = TagOnlyPart(25);
        parts.ambientEmitters = TagOnlyPart(40);
        parts.radar = TagOnlyPart(41);
        InstallFlatGround(0.0f);
        SetCoreTimeSource(&mTime);
        ERouteFinder::GetInstance()->SetClock(
            [this]()
            {
                mClockTime += kClockStep;
                // the reads of the route finder's slice (its step is the
                // last the frame log names)
                if (!mFrameLog.empty() && mFrameLog.back() == "route finder")
                    ++mClockReads;
                return mClockTime;
            });
    }

    void TearDown() override
    {
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->SetClock(ERouteFinder::Clock());
        if (QOR::Game* game = QOR::Game::GetInstance())
        {
            game->SetFrameLog(nullptr);
            game->SetMission(nullptr);
        }
        mScene->Clear();
        ERouteFinder::RemoveSceneParts();
        MissionFactory::Clear();
        GetSessionHooks() = SessionHooks();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        SetCoreTimeSource(nullptr);
        ClearGround();
        KindTest::TearDown();
    }

    // The map: the wall, the person and the squad car west of it.
    void MakeMap()
    {
        int32_t id = 100;
        for (const float y : {-200.0f, 0.0f, 200.0f})
        {
            EGenericObject* box = EActor::AsGenericObject(mScene->CreateObject(mWallBox.get(), id++));
            ASSERT_NE(box, nullptr);
            box->SetPosition(Vector(kWallX, y, 0.0f));
        }
        EPrototype* civilian = EPrototypeManager::GetInstance()->GetPrototype(Mod(kPersonFile));
        ASSERT_NE(civilian, nullptr);
        EPerson* person = EActor::AsPerson(mScene->CreateObject(civilian, kPersonId));
        ASSERT_NE(person, nullptr);
        person->SetPosition(Vector(0.0f, -100.0f, 0.0f));
        EPrototype* squad = EPrototypeManager::GetInstance()->GetPrototype(Mod(kSquadFile));
        ASSERT_NE(squad, nullptr);
        EVehicle* car = EActor::AsVehicle(mScene->CreateObject(squad, kSquadId));
        ASSERT_NE(car, nullptr);
        car->SetTransformRaw(Vector(0.0f, 100.0f, 0.0f), kit::Matrix3());
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    // The map read through the controller, a mission running on it and the
    // first frame taking the timer's start.
    void LoadMap()
    {
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        mConsole->Forget();
        ASSERT_TRUE(mGame->LoadMap(Mod(kMapFile)));
        EXPECT_EQ(mConsole->CountStartingWith('?'), 0u) << ::testing::PrintToString(mConsole->Lines());
        mGame->SetMission(MissionFactory::Create(QuietMission::kMissionNumber));
        ASSERT_NE(mGame->GetMission(), nullptr);
        mGame->UpdateFrame(1);
        mGame->SetFrameLog(&mFrameLog);
    }

    void Frame()
    {
        mTime.mMs += kFrameMs;
        mGame->UpdateFrame(1);
    }

    static EActionFindPath* FindPathOf(EGenericObject* unit)
    {
        return unit->GetActionCount() > 0 ? dynamic_cast<EActionFindPath*>(unit->GetCurrentAction())
                                          : nullptr;
    }

    // Notes what the frame did to the unit.
    void Observe(Trace& trace, int32_t frame) const
    {
        EGenericObject* unit = trace.unit;
        ERouteFinder* router = ERouteFinder::GetInstance();
        const ERouterSearch* search = router->GetSearch(unit);
        if (search != nullptr)
        {
            if (trace.searchKinds.empty() || trace.searchKinds.back() != search->GetKind())
                trace.searchKinds.push_back(search->GetKind());
            ++trace.searchFrames;
        }
        EActionFindPath* action = FindPathOf(unit);
        if (action != nullptr && trace.target == nullptr && action->mTarget != nullptr)
            trace.target = action->mTarget->Clone();
        const bool routed = action == nullptr || action->mState == EActionFindPath::kStateFollow;
        if (routed && trace.firstRoutedFrame < 0 && action != nullptr)
            trace.firstRoutedFrame = frame;
        const Vector& at = unit->GetPosition();
        const Vector& before = trace.positions.empty() ? trace.start : trace.positions.back();
        if (Distance2D(at, before) > 1e-3f)
        {
            if (trace.firstMovedFrame < 0)
                trace.firstMovedFrame = frame;
            if (trace.firstRoutedFrame < 0)
                trace.movedUnrouted = true;
            trace.crossedWall = trace.crossedWall || CrossesWall(before, at);
        }
        trace.positions.push_back(at);
        if (trace.arrivedFrame < 0 && unit->GetActionCount() == 0 && search == nullptr)
        {
            trace.arrivedFrame = frame;
            trace.arrivedTick = mGame->GetTick();
        }
    }

    // Frames until both units are done; the most clock steps the router
    // charged in one frame go to maxSteps. Answers the frames run.
    int32_t RunToArrival(Trace& person, Trace& car, int32_t& maxSteps, int32_t firstFrame = 0,
                         const std::function<void(int32_t)>& eachFrame = nullptr)
    {
        int32_t frame = firstFrame;
        while ((person.arrivedFrame < 0 || car.arrivedFrame < 0) && frame < kFrameLimit)
        {
            // the router measures from its first read of the frame to its
            // last
            mClockReads = 0;
            mFrameLog.clear();
            Frame();
            maxSteps = std::max(maxSteps, mClockReads - 1);
            ++frame;
            Observe(person, frame);
            Observe(car, frame);
            if (eachFrame)
                eachFrame(frame);
        }
        return frame;
    }

    void ExpectArrived(const Trace& trace, const Vector& goal, const char* who) const
    {
        SCOPED_TRACE(who);
        EXPECT_GE(trace.arrivedFrame, 0);
        EXPECT_FALSE(trace.crossedWall);
        ASSERT_NE(trace.target, nullptr);
        EXPECT_TRUE(trace.target->IsReached(trace.unit, trace.unit->GetPosition(), trace.unit->GetRotation()))
            << trace.unit->GetPosition().x << ", " << trace.unit->GetPosition().y;
        EXPECT_GT(trace.unit->GetPosition().x, kWallX + kWallHalfDepth);
        EXPECT_LT(Distance2D(trace.unit->GetPosition(), goal), 400.0f);
    }

    std::string SaveBody()
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(OsPath("midroute.vsg").GetText(), nullptr, 0, 1));
            EXPECT_TRUE(mScene->SerializeTo(&archive)) << ::testing::PrintToString(mConsole->Lines());
        }
        return ReadFile("midroute.vsg");
    }

    bool LoadBody(const std::string& bytes)
    {
        WriteFile("reload.vsg", bytes);
        EArchive archive;
        if (!archive.Open(OsPath("reload.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        return mScene->SerializeFrom(&archive);
    }

    std::unique_ptr<EPrototype> mWallBox;
    MilestoneTime mTime;
    QOR::Game* mGame = nullptr;
    double mClockTime = 0.0;
    int32_t mClockReads = 0;
    std::vector<std::string> mFrameLog;
};

const Vector kPersonGoal(2000.0f, -100.0f, 0.0f);
const Vector kSquadGoal(2200.0f, 100.0f, 0.0f);

TEST_F(FindPathMilestoneTest, APersonAndACarOrderedBehindAWallArriveAndASaveMidRouteArrivesAlike)
{
    MakeMap();
    LoadMap();
    EPerson* person = mScene->GetPerson(kPersonId);
    EVehicle* car = mScene->GetVehicle(kSquadId);
    ASSERT_NE(person, nullptr);
    ASSERT_NE(car, nullptr);
    ERouteFinder* router = ERouteFinder::GetInstance();
    ASSERT_EQ(router->GetSearchCount(), 0);
    Trace walker;
    walker.unit = person;
    walker.start = person->GetPosition();
    Trace driver;
    driver.unit = car;
    driver.start = car->GetPosition();

    person->GoToPosition(4, nullptr, kPersonGoal, false);
    car->GoToPosition(4, nullptr, kSquadGoal, false);
    ASSERT_NE(FindPathOf(person), nullptr);
    ASSERT_NE(FindPathOf(car), nullptr);

    // mid-route: both follow their routes, the car a good way along
    std::string saved;
    int32_t savedAtFrame = -1;
    double savedClock = 0.0;
    int32_t maxSteps = 0;
    const int32_t updatesBefore = router->GetUpdateCount();
    const int32_t frames = RunToArrival(
        walker, driver, maxSteps, 0,
        [&](int32_t frame)
        {
            EActionFindPath* a = FindPathOf(person);
            EActionFindPath* b = FindPathOf(car);
            if (saved.empty() && a != nullptr && b != nullptr && a->mState == EActionFindPath::kStateFollow &&
                b->mState == EActionFindPath::kStateFollow && b->mTravelled > 200.0f)
            {
                saved = SaveBody();
                savedAtFrame = frame;
                savedClock = mClockTime;
            }
        });
    ASSERT_LT(frames, kFrameLimit);
    // the router ran once a frame
    EXPECT_EQ(router->GetUpdateCount() - updatesBefore, frames);

    // each search took several frames, none charged more than the frame's
    // budget, one minimum turn and the item that ran over it
    EXPECT_GE(walker.searchFrames, 3);
    EXPECT_GE(driver.searchFrames, 3);
    // (every read of the clock costs a step: the last turn begun within the
    // budget lasts at least the minimum turn, then the item that ran over
    // it and the router's own reads round the turn)
    const auto budgetSteps = static_cast<int32_t>(ERouteFinder::kFrameBudget / kClockStep + 1e-6);
    const auto turnSteps = static_cast<int32_t>(std::ceil(ERouteFinder::kMinimumTurn / kClockStep - 1e-6));
    EXPECT_LE(maxSteps, budgetSteps + turnSteps + 3);
    // no streets: the car's street request fell back to a local search
    EXPECT_EQ(driver.searchKinds,
              (std::vector<int32_t>{ERouterSearch::kKindStreet, ERouterSearch::kKindLocal}));
    EXPECT_EQ(walker.searchKinds, std::vector<int32_t>{ERouterSearch::kKindLocal});

    // both stood still until routed, went round the wall and arrived
    for (const Trace* trace : {&walker, &driver})
    {
        EXPECT_FALSE(trace->movedUnrouted);
        EXPECT_GE(trace->firstMovedFrame, trace->firstRoutedFrame);
        EXPECT_GT(trace->firstRoutedFrame, 1);
        // round the wall's end, not through it
        float widest = 0.0f;
        for (const Vector& at : trace->positions)
            widest = std::max(widest, std::fabs(at.y));
        EXPECT_GT(widest, kWallHalfLength);
    }
    ExpectArrived(walker, kPersonGoal, "person");
    ExpectArrived(driver, kSquadGoal, "squad car");
    EXPECT_EQ(router->GetSearchCount(), 0);

    // the save taken mid-route reaches the same arrival
    ASSERT_FALSE(saved.empty());
    const Vector personEnd = person->GetPosition();
    const Vector carEnd = car->GetPosition();
    ASSERT_TRUE(LoadBody(saved)) << ::testing::PrintToString(mConsole->Lines());
    mClockTime = savedClock;
    person = mScene->GetPerson(kPersonId);
    car = mScene->GetVehicle(kSquadId);
    ASSERT_NE(person, nullptr);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(FindPathOf(person), nullptr);
    ASSERT_NE(FindPathOf(car), nullptr);
    Trace walkerAgain;
    walkerAgain.unit = person;
    walkerAgain.start = person->GetPosition();
    walkerAgain.firstRoutedFrame = savedAtFrame;
    Trace driverAgain;
    driverAgain.unit = car;
    driverAgain.start = car->GetPosition();
    driverAgain.firstRoutedFrame = savedAtFrame;
    int32_t maxStepsAgain = 0;
    const int32_t framesAgain = RunToArrival(walkerAgain, driverAgain, maxStepsAgain, savedAtFrame);
    ASSERT_LT(framesAgain, kFrameLimit);
    EXPECT_FALSE(walkerAgain.crossedWall);
    EXPECT_FALSE(driverAgain.crossedWall);
    // in the same tick (the controller owes the loaded game its next tick at
    // once, so the frames may differ by one)
    EXPECT_EQ(walkerAgain.arrivedTick, walker.arrivedTick);
    EXPECT_EQ(driverAgain.arrivedTick, driver.arrivedTick);
    EXPECT_NEAR(person->GetPosition().x, personEnd.x, 1.0f);
    EXPECT_NEAR(person->GetPosition().y, personEnd.y, 1.0f);
    EXPECT_NEAR(car->GetPosition().x, carEnd.x, 1.0f);
    EXPECT_NEAR(car->GetPosition().y, carEnd.y, 1.0f);
    EXPECT_EQ(router->GetSearchCount(), 0);
}

} // namespace
