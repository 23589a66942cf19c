// The freeplay's trains on small hand-made scenes: what the observer takes
// from the map by name, the run cycle, the crossings closing around
// occupied areas and opening again, civilians held at the triggers, the
// train driving through what blocks it, broken crossings and their repair,
// its record; the controller's gates and the map's set-up at start.

#include "FreeplayRulesFixture.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/freeplay/EFPObserverFactory.h"
#include "game/freeplay/EFPObserverTrain.h"
#include "game/map/ELightSource.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/ETerrainTable.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"
#include "support/VxTest.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace freeplaytraintest
{

using freeplayrules::FreeplayRulesTest;

// Shared scene for the observer tests. The observer looks up its gates, lights, areas and triggers
// by name while it is being constructed, so a test creates the map objects first and the observer
// last. An object added afterwards would not be part of the crossing.
class FreeplayTrainTest : public FreeplayRulesTest
{
protected:
    void SetUp() override
    {
        FreeplayRulesTest::SetUp();
        // Cycles are given in seconds and counted in ticks, so the tick numbers in the tests rest
        // on this rate. A cycle of 2 s is 40 ticks and its run starts on tick 41.
        k7_tickspersecond.SetInt(20);
        // the terrain kinds the gate areas switch between
        mDir.Write("terrain.xml", vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/terrain.xml"));
        // The table is filled before a test makes its areas, because these name their terrain by
        // text: "Road" when made, "Barricade" once the gate has closed.
        ASSERT_TRUE(ETerrainTable::Create()->Load(PathOf("terrain.xml").ToNarrow().GetText()));
        // the crossing lights: the three lamps of a signal
        for (int32_t type : {5, 6, 7})
        {
            // All lamps built from mLamp share these three sources. LampOf() reads only the one of
            // type 5, so the tests see the state of the signal through that source.
            PrototypeLight* light = mLamp.AddLight(nullptr);
            light->mLightType = type;
            light->mBurnStatus = 7;
        }
    }
    void TearDown() override
    {
        // The scene is emptied first, while the terrain table and the base fixture's set-up still
        // exist for the actors that go with it. The base class is torn down last, in the reverse
        // order of SetUp().
        mScene->Clear();
        EFPObserverFactory::ClearCreators();
        ETerrainTable::Destroy();
        FreeplayRulesTest::TearDown();
    }

    // Puts the actor's box of 40 around (x, y) into the scene grid.
    void StandAt(EActor* actor, float x, float y)
    {
        // The actor leaves the grid before its box changes and enters again afterwards, so that
        // the grid files it under the new box. Only the box moves, not the actor's position. At
        // (2000, 0) it covers x 1980 to 2020, well inside crossing area A, which covers 1900 to
        // 2100.
        mScene->GetGrid().RemoveActor(actor, true);
        actor->ResetBoundingBox();
        actor->ExtendBoundingBox(x - 20.0f, y - 20.0f, 0.0f);
        actor->ExtendBoundingBox(x + 20.0f, y + 20.0f, 100.0f);
        mScene->GetGrid().InsertActor(actor);
    }
    // The square of 200 around (x, y).
    static void Square(EPolygon& outline, float x, float y)
    {
        // The corners go round in one direction, starting at the lowest x and y. Around (3000,
        // -300) they are (2900, -400), (3100, -400), (3100, -200) and (2900, -200).
        outline.SetRecordUndo(false);
        for (const auto& [dx, dy] :
             {std::pair{-100.0f, -100.0f}, {100.0f, -100.0f}, {100.0f, 100.0f}, {-100.0f, 100.0f}})
            outline.AddPoint(x + dx, y + dy, 0.0f, false);
    }
    std::string Save(const std::function<bool(EArchive*)>& write)
    {
        {
            // The inner scope ends the archive's life before the file is read back, so the
            // returned bytes are the finished record and not a half-written one.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("record.vsg").GetText(), nullptr, 0, 1));
            EXPECT_TRUE(write(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "record.vsg");
    }
    // False covers both an archive that does not open and a record the reader refuses. The tests
    // of cut records accept either.
    bool Load(const std::string& bytes, const std::function<bool(EArchive*)>& read)
    {
        mDir.Write("load.vsg", bytes);
        EArchive archive;
        if (!archive.Open(PathOf("load.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        return read(&archive);
    }
    EVehicle* Vehicle(const char16_t* name, float x = 0.0f, float y = 0.0f)
    {
        EVehicle* vehicle = MakeVehicle();
        vehicle->SetName(BLWString(name));
        vehicle->SetPosition(kit::Vector(x, y, 0.0f));
        return vehicle;
    }
    // The scene takes the object and answers with the same pointer when it accepts it. The fixture
    // never deletes it; TearDown() clears the scene instead.
    EObject* Object(const char16_t* name, EPrototype* prototype = nullptr)
    {
        auto* object = new EObject(prototype);
        object->SetName(BLWString(name));
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    EObject* Lamp(const char16_t* name) { return Object(name, &mLamp); }
    // The terrain and the outline are set before UpdateRouter(), so the router learns of the
    // finished area. The square reaches 100 to each side of (x, y), and StandAt() uses the same
    // coordinates to occupy it.
    EVirtualObject* Area(const char16_t* name, float x, float y)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        area->SetTerrainType(BLString("Road"));
        EPolygon outline;
        Square(outline, x, y);
        area->SetOutline(outline);
        area->UpdateRouter();
        return area;
    }
    // The volume is rebuilt last because it depends on the outline and the height set just before.
    // A trigger made here is enabled until an observer or the controller switches it off, which
    // several tests rely on.
    ETrigger* Trigger(const char16_t* name, float x = 0.0f, float y = 0.0f)
    {
        auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
        trigger->SetName(BLWString(name));
        EPolygon outline;
        Square(outline, x, y);
        trigger->SetOutline(outline);
        trigger->SetHeight(200.0f);
        trigger->RebuildVolume();
        return trigger;
    }
    // The nodes fill the lane in the given order and the opposite lane in reverse, shifted by 100
    // in y. For nodes at x 9000, 1000 and -1000 with y 0, the opposite lane runs through (-1000,
    // 100), (1000, 100) and (9000, 100). The order matters, since the train derives its direction
    // from it.
    EPath* Path(const char16_t* name, std::vector<kit::Vector> nodes)
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        for (const kit::Vector& node : nodes)
            path->GetLane().AddPoint(node, false);
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
            path->GetOppositeLane().AddPoint(kit::Vector(node->x, node->y + 100.0f, node->z), false);
        return path;
    }
    // Answers -1 when the object has no source of type 5, so a missing light cannot pass for a
    // lamp that is off. The tests meet three states: 0 at an open crossing, 3 while it blinks for
    // a run, and 2 while it is broken.
    static int32_t LampOf(const EGenericObject* light)
    {
        for (const auto& source : light->GetLights())
        {
            if (source != nullptr && source->GetLightType() == 5)
                return source->GetLamp();
        }
        return -1;
    }
    // Looks only at the head of the list, the action being carried out now. An action kept behind
    // it does not count, and an empty list gives false.
    static bool Running(const EActionList& list, const char* className)
    {
        return list.GetHead() != nullptr && std::string(list.GetHead()->GetClassName()) == className;
    }

    // A train "train1" of a locomotive and a car on a rail path running
    // west, with crossing 0 complete: gates, lights, areas (A at x 2000,
    // B at x 3000) and two triggers.
    struct Line
    {
        // These are plain pointers to actors the scene holds. They become invalid once a test
        // deletes the actor or clears the scene.
        EVehicle* locomotive;
        EVehicle* car;
        EPath* rail;
        EObject* gateA;
        EObject* gateB;
        EObject* lightA;
        EObject* lightB;
        EVirtualObject* areaA;
        EVirtualObject* areaB;
        ETrigger* triggerA;
        ETrigger* triggerB;
    };
    Line MakeLine()
    {
        Line line{};
        line.rail =
            Path(u"train1", {kit::Vector(9000, 0, 0), kit::Vector(1000, 0, 0), kit::Vector(-1000, 0, 0)});
        line.locomotive = Vehicle(u"train1", 9000.0f, 0.0f);
        // The car's name differs from the locomotive's in case only, and it still belongs to the
        // same train.
        line.car = Vehicle(u"Train1", 9400.0f, 0.0f);
        // After the side letter comes the crossing's digit and then the train's suffix.
        // "railgate_a01" is therefore side A of crossing 0 for train "1", while "railgate_a11"
        // would be crossing 1 of the same train.
        line.gateA = Object(u"railgate_a01");
        line.gateB = Object(u"railgate_b01");
        line.lightA = Lamp(u"railgatelight_a01");
        line.lightB = Lamp(u"railgatelight_b01");
        line.areaA = Area(u"railgatearea_a01", 2000.0f, 0.0f);
        line.areaB = Area(u"railgatearea_b01", 3000.0f, 0.0f);
        // Both triggers carry the same name, as a trigger has no side letter. The first one found
        // becomes A and the next one B, so the order of these two lines decides which is which.
        line.triggerA = Trigger(u"railtrigger_01", 2000.0f, 300.0f);
        line.triggerB = Trigger(u"railtrigger_01", 3000.0f, -300.0f);
        return line;
    }
    // The suffix "1" has to match the names given in MakeLine(), or the scan finds no crossing.
    // The default cycle of 1 s is 20 ticks, so the run starts on tick 21.
    std::unique_ptr<EFPObserverTrain> Observe(const Line& line, float cycle = 1.0f)
    {
        return std::make_unique<EFPObserverTrain>(*line.locomotive, BLWString(u"1"), cycle);
    }
    // Update() answers 0 while the observer lives and 1 when it is done, so a train that ends
    // early fails here. The assertion leaves only this helper; the calling test carries on.
    static void Tick(EFPObserverTrain& train, int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i)
            ASSERT_EQ(train.Update(), 0);
    }
    // The locomotive's move beyond the path ends.
    static void FinishRun(EFPObserverTrain& train, Line& line)
    {
        // The path has to be cleared before the finished move is reported. While the locomotive
        // still follows its path, the observer takes the end of a move for an ordinary one and the
        // run goes on.
        line.locomotive->mCurrentPath = nullptr;
        line.locomotive->ClearActions();
        EActionInfo info;
        info.mOwner = line.locomotive;
        train.OnActionFinished("EActionMove", info);
    }

    // The lamps are built from this prototype. As a fixture member it outlives them, because
    // TearDown() clears the scene before the fixture itself is destroyed.
    EPrototype mLamp{EPrototype::kTypeObject, BLWString(u""), BLWString(u"lamp"),
                     BLWString(u"mod:Prototypes/Objects/lamp.k7p")};
};

// ---- What the train takes from the map ----

TEST_F(FreeplayTrainTest, TheScanSortsTheCrossingObjectsByPrefixSideAndNumber)
{
    Begin();
    EVehicle* locomotive = Vehicle(u"train");
    EObject* gateA = Object(u"railgate_a3");
    EObject* gateB = Object(u"RailGate_B3");
    Object(u"railgate_a12"); // no crossing 12
    Object(u"railgate_c9");  // any letter but a is side B
    EObject* lightA = Lamp(u"railgatelight_a3");
    EVirtualObject* areaB = Area(u"railgatearea_x3", 0.0f, 0.0f);
    ETrigger* first = Trigger(u"railtrigger_3");
    Trigger(u"railtrigger_3");
    ETrigger* third = Trigger(u"railtrigger_3");
    ETrigger* other = Trigger(u"railtrigger_10");
    EFPObserverTrain train(*locomotive, BLWString(u""), 25.0f);

    EXPECT_EQ(train.GetTypeId(), EFPObserver::kTypeTrain);
    EXPECT_EQ(train.GetWatchedId(), locomotive->GetId());
    EXPECT_EQ(train.GetGateA(3), gateA);
    EXPECT_EQ(train.GetGateB(3), gateB);
    // Lights, areas and triggers are kept as ids, with 0 for one that was not found. The area's
    // side letter is x, so it counts as side B and side A stays 0.
    EXPECT_EQ(train.GetLightAId(3), lightA->GetId());
    EXPECT_EQ(train.GetAreaBId(3), areaB->GetId());
    EXPECT_EQ(train.GetAreaAId(3), 0);
    // "railgate_c9" gives crossing 9 a gate on side B and none on side A. That is why it is
    // missing from the count of crossings below.
    EXPECT_NE(train.GetGateB(9), nullptr);
    EXPECT_EQ(train.GetGateA(9), nullptr);
    // crossings with a side-A gate: 3 only
    EXPECT_EQ(train.GetCrossingCount(), 1);
    // the first trigger fills A, each later one B
    EXPECT_EQ(train.GetTriggerAId(3), first->GetId());
    // Three triggers share the name. The first takes A, the second takes B and the third replaces
    // it there, so only the first and the last remain reachable by id.
    EXPECT_EQ(train.GetTriggerBId(3), third->GetId());
    // The scan itself switches the triggers off. They come on only while the crossings are active,
    // so nobody is stopped between two runs.
    EXPECT_FALSE(first->mEnabled);
    EXPECT_FALSE(third->mEnabled);
    EXPECT_TRUE(other->mEnabled) << "crossing 10 does not exist";
}

TEST_F(FreeplayTrainTest, TheControllerMakesOneTrainPerSuffixAndEachKeepsItsOwnCrossings)
{
    EFreeplay* freeplay = Begin();
    Path(u"train1", {kit::Vector(5000, 0, 0), kit::Vector(0, 0, 0)});
    // the second train's gates come first in the scene
    EObject* secondA = Object(u"railgate_a02");
    EObject* secondB = Object(u"railgate_b02");
    EVehicle* locomotive = Vehicle(u"TRAIN1", 100.0f, 0.0f);
    EVehicle* car = Vehicle(u"train1", 500.0f, 0.0f);
    EVehicle* other = Vehicle(u"train2");
    EObject* firstA = Object(u"railgate_a11");
    EObject* firstB = Object(u"railgate_b11");
    Vehicle(u"bus");
    freeplay->CreateTrainObservers();

    // Four vehicles give two trains: "TRAIN1" and "train1" are the same one, "train2" is the
    // other, and "bus" is none. The first vehicle found of each name becomes the watched
    // locomotive.
    EXPECT_EQ(freeplay->GetTrainCount(), 2);
    const std::vector<EFPObserver*> observers = freeplay->GetObservers();
    ASSERT_EQ(observers.size(), 2u);
    auto* first = static_cast<EFPObserverTrain*>(observers[0]);
    auto* second = static_cast<EFPObserverTrain*>(observers[1]);
    EXPECT_EQ(first->GetWatchedId(), locomotive->GetId());
    EXPECT_EQ(U(first->GetSuffix()), "1");
    EXPECT_EQ(first->GetCarCount(), 2) << "names differing in case are one train";
    EXPECT_EQ(first->GetCarId(1), car->GetId());
    EXPECT_EQ(first->GetGateA(1), firstA);
    EXPECT_EQ(first->GetGateB(1), firstB);
    EXPECT_EQ(second->GetWatchedId(), other->GetId());
    EXPECT_EQ(second->GetGateA(0), secondA) << "another train's names are passed over, not the end";
    EXPECT_EQ(second->GetGateB(0), secondB);
    // the path runs west: the cars wait 8000 east of where they stood
    EXPECT_FLOAT_EQ(first->GetDirection().x, 1.0f);
    // The direction points from the path's second node to its first, here +x, so the train waits
    // behind its start. The locomotive goes from 100 to 8100 and the car from 500 to 8500, which
    // keeps their distance of 400.
    EXPECT_FLOAT_EQ(locomotive->GetPosition().x, 8100.0f);
    EXPECT_FLOAT_EQ(car->GetPosition().x, 8500.0f);
    EXPECT_EQ(locomotive->GetPlacement(), EGenericObject::kPlacementCustom);
    // the minimap's list: every gate of both
    const std::vector<EGenericObject*> listed = freeplay->ListTrainObjects();
    // The list follows the trains and then the sides, not the scene: the gates of train 2 were
    // created first and still come last.
    EXPECT_EQ(listed, (std::vector<EGenericObject*>{firstA, firstB, secondA, secondB}));
}

TEST_F(FreeplayTrainTest, AFaultyRailPathIsLoggedAndLeavesTheTrainWhereItStands)
{
    Begin();
    struct Case
    {
        std::vector<kit::Vector> nodes; // none: no path at all
        int32_t collisionMode;
        const char* log;
    };
    const Case cases[] = {
        {{}, 1, "?Freeplay: Train path is missing!"},
        {{kit::Vector(5, 0, 0)}, 1, "?Freeplay: Train path has got only one node!"},
        {{kit::Vector(0, 5000, 0), kit::Vector(0, 0, 0)},
         EPath::kCollisionUseRouter,
         "?Freeplay: Train path has collision mode USE-RF, that's wrong!"},
    };
    int32_t n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.log);
        // Each case gets a name of its own, "train1" to "train3", because the vehicles and paths
        // of earlier cases stay in the scene and would otherwise be found again.
        const BLWString name = BLWString(u"train") + BLWString(std::to_string(++n).c_str());
        EPath* path = c.nodes.empty() ? nullptr : Path(name.GetText(), c.nodes);
        if (path != nullptr)
            path->mCollisionMode = c.collisionMode;
        EVehicle* locomotive = Vehicle(name.GetText(), 300.0f, 0.0f);
        // The console is emptied right before the observer is made, so a message found afterwards
        // comes from this constructor.
        mConsole->Forget();
        EFPObserverTrain train(*locomotive, BLWString(std::to_string(n).c_str()), 25.0f);
        EXPECT_TRUE(mConsole->Has(c.log));
        // With fewer than two nodes there is no direction to move the train in, so it keeps its
        // place.
        if (c.nodes.size() < 2)
        {
            EXPECT_FLOAT_EQ(locomotive->GetPosition().x, 300.0f);
            continue;
        }
        // The wrong collision mode is logged and also set to 1, and the path is used all the same.
        // Its nodes run from y 5000 to 0, so the train is parked 8000 the other way, at y 8000.
        EXPECT_EQ(path->mCollisionMode, 1);
        EXPECT_FLOAT_EQ(locomotive->GetPosition().y, 8000.0f);
    }
}

// ---- The cycle ----

TEST_F(FreeplayTrainTest, RunsStartACycleAfterTheLastRunEnded)
{
    Begin();
    Line line = MakeLine();
    auto train = Observe(line, 2.0f);
    // cycle 2 s at 20 ticks: the 41st tick starts the run
    Tick(*train, 40);
    EXPECT_FALSE(train->IsRunning());
    EXPECT_FALSE(train->AreCrossingsActive());
    EXPECT_FALSE(line.triggerA->mEnabled);
    Tick(*train, 1);
    ASSERT_TRUE(train->IsRunning());
    EXPECT_TRUE(train->AreCrossingsActive());
    EXPECT_TRUE(line.triggerA->mEnabled);
    EXPECT_TRUE(line.triggerB->mEnabled);
    EXPECT_EQ(line.locomotive->mCurrentPath, line.rail);
    EXPECT_EQ(line.car->GetContainer(), line.locomotive) << "coupled";
    EXPECT_FLOAT_EQ(line.car->mEnergy, 10000000.0f);
    EXPECT_FLOAT_EQ(line.locomotive->mMaxEnergy, 10000000.0f);

    // at the end of the path the locomotive leaves it 5000 beyond its end
    EXPECT_EQ(train->OnPathEnd(line.rail, line.locomotive), 3);
    // Answer 3 tells the caller to take the locomotive off its path, as ReportRailEnd() does in
    // FreeplayTrainRunTest. From there this move action carries it on. The last node is at x -1000
    // and the train runs towards -x, so the target is -1000 - 5000 = -6000.
    ASSERT_TRUE(Running(line.locomotive->GetActionList(), "EActionMove"));
    kit::Vector target;
    ASSERT_TRUE(line.locomotive->GetActionList().GetHead()->GetOrderTarget(target));
    EXPECT_FLOAT_EQ(target.x, -6000.0f);
    EXPECT_EQ(train->OnPathEnd(line.rail, line.car), 0) << "only the locomotive's end counts";
    // a move that ends while the locomotive still follows the path is not the end
    EActionInfo info;
    info.mOwner = line.locomotive;
    train->OnActionFinished("EActionMove", info);
    EXPECT_TRUE(train->IsRunning());

    // The run is made longer than the cycle of 40 ticks to show that its length does not count. It
    // ends at tick 41 + 100 = 141, and the next one starts at 182, not sooner.
    Tick(*train, 100);
    FinishRun(*train, line);
    EXPECT_FALSE(train->IsRunning());
    EXPECT_FALSE(train->AreCrossingsActive());
    const int32_t ended = train->GetRunEndTick();
    EXPECT_EQ(ended, train->GetTickCounter());
    Tick(*train, 40);
    EXPECT_FALSE(train->IsRunning());
    Tick(*train, 1);
    EXPECT_TRUE(train->IsRunning());

    // a train whose locomotive has gone is done
    mScene->DeleteActor(line.locomotive);
    // Update() is called directly because Tick() insists on the answer 0.
    EXPECT_EQ(train->Update(), 1);
}

TEST_F(FreeplayTrainTest, GatesCloseEveryTenthTickOnlyWhereTheirAreaIsClear)
{
    Begin();
    Line line = MakeLine();
    auto train = Observe(line);
    EPerson* waiting = MakePerson(0);
    // The person's box lies inside area A only. Area B begins at x 2900, so the two sides of one
    // crossing can be told apart.
    StandAt(waiting, 2000.0f, 0.0f);
    Tick(*train, 21);
    ASSERT_TRUE(train->AreCrossingsActive());
    // tick 21 .. 29: nothing yet
    Tick(*train, 8);
    // The crossings are active from tick 21, but lights and gates are handled only when the tick
    // counter is a multiple of ten. Until tick 30 nothing shows.
    EXPECT_EQ(LampOf(line.lightA), 0);
    EXPECT_FALSE(train->IsGateBClosed(0));
    Tick(*train, 1);
    // tick 30: both blink; the person keeps gate A open, B closes
    EXPECT_EQ(LampOf(line.lightA), 3);
    EXPECT_EQ(LampOf(line.lightB), 3);
    EXPECT_FALSE(train->IsGateAClosed(0));
    EXPECT_TRUE(train->IsGateBClosed(0));
    EXPECT_EQ(line.areaB->GetTerrainName(), BLString("Barricade"));
    // The terrain changes together with its own gate, not with the crossing as a whole, so area A
    // remains a road while its gate is held open.
    EXPECT_EQ(line.areaA->GetTerrainName(), BLString("Road"));
    // the person walks off: A closes at the next tenth tick, with its sounds
    StandAt(waiting, 6000.0f, 0.0f);
    // These nine ticks lead to tick 39. The area has been free since tick 30, yet the gate waits
    // for tick 40.
    Tick(*train, 9);
    EXPECT_FALSE(train->IsGateAClosed(0));
    Tick(*train, 1);
    EXPECT_TRUE(train->IsGateAClosed(0));

    // the end of the run opens both sides and puts the road back
    FinishRun(*train, line);
    // No tick passes between the end of the run and these checks: opening does not wait for the
    // next tenth tick as closing does.
    EXPECT_FALSE(train->IsGateAClosed(0));
    EXPECT_FALSE(train->IsGateBClosed(0));
    EXPECT_EQ(LampOf(line.lightA), 0);
    EXPECT_EQ(LampOf(line.lightB), 0);
    EXPECT_EQ(line.areaB->GetTerrainName(), BLString("Road"));
    EXPECT_FALSE(line.triggerA->mEnabled);
}

TEST_F(FreeplayTrainTest, AnIncompleteCrossingNeverClosesNorBreaks)
{
    Begin();
    struct Case
    {
        const char* what;
        bool gateB;
        bool areaA;
    };
    const Case cases[] = {{"one gate only", false, true}, {"side A without its area", true, false}};
    int32_t n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The suffixes are "5" and "6", so each case has a train, path and crossing of its own in
        // the shared scene.
        const std::u16string suffix(1, static_cast<char16_t>(u'5' + n++));
        Path((u"train" + suffix).c_str(), {kit::Vector(5000, 0, 0), kit::Vector(0, 0, 0)});
        EVehicle* locomotive = Vehicle((u"train" + suffix).c_str());
        Object((u"railgate_a0" + suffix).c_str());
        if (c.gateB)
            Object((u"railgate_b0" + suffix).c_str());
        if (c.areaA)
            Area((u"railgatearea_a0" + suffix).c_str(), 2000.0f, 0.0f);
        Area((u"railgatearea_b0" + suffix).c_str(), 3000.0f, 0.0f);
        EFPObserverTrain train(*locomotive, BLWString(suffix.c_str()), 1.0f);
        // A fixed seed makes the random choice repeatable.
        BLSRand(5);
        EGenericObject* broken = train.BreakRandomCrossing();
        // Breaking a crossing needs both gates but not both areas. The case without area A can
        // therefore be broken, and only the one with a single gate gives null.
        EXPECT_EQ(broken == nullptr, !c.gateB);
        if (broken != nullptr)
        {
            // a broken crossing: its gates stay open during the run
            Tick(train, 60);
            EXPECT_TRUE(train.IsRunning());
            EXPECT_FALSE(train.IsGateAClosed(0));
            EXPECT_FALSE(train.IsGateBClosed(0));
            continue;
        }
        // The run starts on tick 21 as usual. With its only crossing incomplete the train has none
        // to activate, but it drives all the same.
        Tick(train, 60);
        EXPECT_TRUE(train.IsRunning());
        EXPECT_FALSE(train.AreCrossingsActive());
        EXPECT_FALSE(train.IsGateAClosed(0));
        // nor is it repaired: a use of its gate changes nothing
        EGenericObject* gate =
            mScene->FindObjectByName(BLWString((u"railgate_a0" + suffix).c_str()).ToNarrow().GetText());
        ASSERT_NE(gate, nullptr);
        // The flag is set by hand because this gate was never broken. A repair would clear it, so
        // finding it still set shows that the use was ignored.
        gate->SetFlags(kObjectFlagUsable);
        train.OnUseFinished(nullptr, gate);
        EXPECT_NE(gate->mFlags & kObjectFlagUsable, 0u);
    }
}

TEST_F(FreeplayTrainTest, ASideWithoutItsAreaStaysOpenWhileTheOtherCloses)
{
    Begin();
    Line line = MakeLine();
    // The area goes before the observer is made, so the scan finds none for side A.
    mScene->DeleteActor(line.areaA);
    auto train = Observe(line);
    // The run starts at tick 21 and the gates are tried at 30, 40 and 50. Gate A stays open
    // through all three.
    Tick(*train, 50);
    EXPECT_FALSE(train->IsGateAClosed(0));
    EXPECT_TRUE(train->IsGateBClosed(0));
    EXPECT_EQ(LampOf(line.lightA), 3) << "it blinks all the same";
}

// ---- Civilians at the crossing ----

TEST_F(FreeplayTrainTest, CiviliansStopAtTheTriggerAndWalkOnWhenTheCrossingOpens)
{
    Begin();
    Line line = MakeLine();
    auto train = Observe(line);
    EPerson* civilian = MakePerson(0);
    EPerson* unit = MakePerson(0);
    // Being commandable marks this person as a unit of the player, which the crossing does not
    // stop.
    unit->SetCommandable(true, 0);
    EPerson* hurt = MakePerson(0);
    hurt->mLifeState = 1;
    for (EPerson* person : {civilian, unit, hurt})
    {
        // Each person gets something to do first, so the test can see whether it was interrupted
        // and whether it is still there afterwards.
        ASSERT_NE(person->PushAction<EActionWait>(0, 100.0f), nullptr);
        StandAt(person, 2000.0f, 300.0f);
    }
    // A trigger reports a person again and again while he stands in it. The second round shows
    // that he is not stopped twice, which would leave a third action in the list. No run has
    // started yet: the observer holds whoever is reported, and it is the disabled triggers that
    // keep the crossing free between runs.
    for (int32_t twice = 0; twice < 2; ++twice)
    {
        for (EPerson* person : {civilian, unit, hurt})
            train->OnTrigger("RailTrigger_01", person);
    }
    EXPECT_TRUE(Running(civilian->GetActionList(), "EActionNOP"));
    EXPECT_EQ(civilian->GetActionList().GetCount(), 2u) << "held once, the walk kept behind";
    EXPECT_TRUE(Running(unit->GetActionList(), "EActionWait")) << "the player's units pass";
    EXPECT_TRUE(Running(hurt->GetActionList(), "EActionWait"));
    train->OnTrigger("traffic_01", MakePerson(0));

    // a run ends: the held civilian waits a tenth of a second, then walks on
    Tick(*train, 21);
    FinishRun(*train, line);
    // The action that held him is replaced by the short wait, so the count stays at two: the wait
    // of 0.1 s in front and his own of 100 s behind it.
    ASSERT_TRUE(Running(civilian->GetActionList(), "EActionWait"));
    EXPECT_FLOAT_EQ(static_cast<EActionWait*>(civilian->GetActionList().GetHead())->GetDuration(), 0.1f);
    EXPECT_EQ(civilian->GetActionList().GetCount(), 2u);
}

TEST_F(FreeplayTrainTest, TheTrainDrivesThroughWhatBlocksIt)
{
    Begin();
    Line line = MakeLine();
    auto train = Observe(line);
    EVehicle* parked = Vehicle(u"car");
    EPerson* walker = MakePerson(0);
    struct Case
    {
        const char* what;
        EGenericObject* mover;
        EActor* obstacle;
        int32_t flags;
        int32_t answer;
    };
    // Answer 1 lets the train go on and 0 leaves the matter to the caller. Set flags give 1
    // without harming the vehicle. The order of the cases matters: what a hit does to the vehicle
    // or the person is not undone, so the two hits come last.
    const Case cases[] = {
        {"another mover", parked, walker, 0, 0},      {"nothing", line.locomotive, nullptr, 0, 1},
        {"flags set", line.locomotive, parked, 2, 1}, {"a car of the train", line.locomotive, line.car, 0, 1},
        {"a vehicle", line.locomotive, parked, 0, 1}, {"a person", line.locomotive, walker, 0, 1},
    };
    int32_t hits = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(train->OnMoveBlocked(c.mover, c.obstacle, c.flags), c.answer);
        // Counts the real hits on the parked vehicle so far. It is 0 for the first four cases, 1
        // from the fifth, and still 1 in the sixth, as the vehicle remains destroyed.
        hits += c.obstacle == parked && c.mover == line.locomotive && c.flags == 0 ? 1 : 0;
        EXPECT_EQ(parked->mDestroyed != 0, hits > 0);
        EXPECT_EQ(line.car->mDestroyed, 0);
        // This looks at the current case only, so it holds because the person is hit in the last
        // one.
        EXPECT_EQ(walker->mLifeState != kPersonHealthy, c.obstacle == walker && c.mover == line.locomotive);
    }
}

// ---- Broken crossings ----

TEST_F(FreeplayTrainTest, ACrossingIsBrokenOnlyWhileItsGatesAreOpenAndRepairedByTenSecondsOfUse)
{
    EFreeplay* freeplay = Begin();
    auto incident = std::make_unique<freeplayrules::ScoredIncident>(u"EFPEventRailwayCrossingFailure");
    // The controller takes the incident over in AddEvent(), so the plain pointer is kept to look
    // at it later.
    freeplayrules::ScoredIncident* failure = incident.get();
    freeplay->AddEvent(std::move(incident));
    Activate(*failure, 4, 600.0f);

    // no train: nothing, and no number drawn
    BLSRand(77);
    // This is the first number after seed 77. Seeding again and drawing it after the claim proves
    // that the claim drew none, so a game without trains keeps its random sequence.
    const int32_t expected = BLRand();
    BLSRand(77);
    EXPECT_EQ(freeplay->ClaimRandomCrossing(), nullptr);
    EXPECT_EQ(BLRand(), expected);

    Line line = MakeLine();
    freeplay->CreateTrainObservers();
    auto* train = static_cast<EFPObserverTrain*>(freeplay->GetObservers().at(0));
    // refused while a run's crossings are active, and while a gate is closed
    // ("TrainCycle" 25 s: the run starts at tick 501, gate B closes at 510)
    Tick(*train, 510);
    ASSERT_TRUE(train->AreCrossingsActive());
    ASSERT_TRUE(train->IsGateBClosed(0));
    // Both reasons for a refusal hold here. The end of the run removes them together, and the same
    // call then succeeds.
    EXPECT_EQ(freeplay->ClaimRandomCrossing(), nullptr);
    FinishRun(*train, line);
    ASSERT_FALSE(train->AreCrossingsActive());
    EXPECT_EQ(freeplay->ClaimRandomCrossing(), line.gateA);
    EXPECT_TRUE(train->IsGateABroken(0));
    EXPECT_TRUE(train->IsGateBBroken(0));
    // The flag lets a unit work on the gate. It is set on both gates, since a use of either one
    // repairs the crossing.
    EXPECT_NE(line.gateA->mFlags & kObjectFlagUsable, 0u);
    EXPECT_NE(line.gateB->mFlags & kObjectFlagUsable, 0u);
    EXPECT_EQ(LampOf(line.lightA), 2);

    // during the next run both sides stay open and blink as broken
    Tick(*train, 510);
    // The run ended at tick 510 and the next one started at 510 + 501 = 1011. This is tick 1020,
    // the first tenth tick of that run, at which a sound crossing would have closed.
    EXPECT_TRUE(train->AreCrossingsActive());
    EXPECT_FALSE(train->IsGateAClosed(0));
    EXPECT_FALSE(train->IsGateBClosed(0));
    EXPECT_EQ(LampOf(line.lightB), 2);

    // a unit uses gate B: the use takes 10 s, its end repairs the pair
    float duration = 3.0f;
    EActionInfo info;
    info.SetObjectId(0, line.gateB->GetId());
    // The duration is handed over by reference, so the observer can change the length of the use
    // before it begins: 3 s become 10 s.
    info.SetFloatRef(2, &duration);
    freeplay->OnActionStart("EActionUse", info);
    EXPECT_FLOAT_EQ(duration, 10.0f);
    EPerson* unit = MakePerson(0);
    // Despite its name, this call reports the end of a use here, and the controller passes it on
    // to the train whose gate it is.
    freeplay->OnMineDisarmed(unit, line.gateB);
    EXPECT_FALSE(train->IsGateABroken(0));
    EXPECT_FALSE(train->IsGateBBroken(0));
    EXPECT_EQ(line.gateA->mFlags & kObjectFlagUsable, 0u);
    // The lamp goes out although the run is still on. Within ten ticks the repaired crossing takes
    // part in the run again, as FreeplayTrainRunTest checks.
    EXPECT_EQ(LampOf(line.lightA), 0);
    EXPECT_FALSE(failure->IsActive()) << "the incident is solved";
}

// ---- The record ----

TEST_F(FreeplayTrainTest, ATrainMidRunComesBackFromItsRecordAndADamagedOneIsRefused)
{
    Begin();
    Line line = MakeLine();
    auto train = Observe(line, 3.0f);
    // A cycle of 3 s is 60 ticks: the run starts on tick 61 and the gates close on tick 70. This
    // is the earliest moment at which the record holds both a run and closed gates.
    Tick(*train, 70);
    ASSERT_TRUE(train->IsRunning());
    ASSERT_TRUE(train->IsGateAClosed(0));
    const std::string saved = Save([&](EArchive* archive) { return train->SerializeTo(archive); });

    // The observer is made from its type id alone and knows nothing of the train until it reads
    // the record.
    std::unique_ptr<EFPObserver> loaded = EFPObserverFactory::Create(EFPObserver::kTypeTrain);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(Load(saved, [&](EArchive* archive) { return loaded->SerializeFrom(archive); }));
    auto* back = static_cast<EFPObserverTrain*>(loaded.get());
    EXPECT_EQ(back->GetWatchedId(), line.locomotive->GetId());
    EXPECT_EQ(U(back->GetSuffix()), "1");
    EXPECT_FLOAT_EQ(back->GetCycle(), 3.0f);
    EXPECT_TRUE(back->IsRunning());
    EXPECT_TRUE(back->AreCrossingsActive());
    EXPECT_EQ(back->GetTickCounter(), 70);
    EXPECT_EQ(back->GetCarCount(), 2);
    EXPECT_EQ(back->GetCarId(1), line.car->GetId());
    EXPECT_FLOAT_EQ(back->GetParkPosition(1).x, train->GetParkPosition(1).x);
    EXPECT_FLOAT_EQ(back->GetDirection().x, 1.0f);
    // The scene is still the one the record was written in, so the gates, triggers and areas must
    // come back as the very same objects.
    EXPECT_EQ(back->GetGateB(0), line.gateB);
    EXPECT_EQ(back->GetTriggerBId(0), line.triggerB->GetId());
    EXPECT_EQ(back->GetAreaAId(0), line.areaA->GetId());
    EXPECT_TRUE(back->IsGateAClosed(0));
    EXPECT_TRUE(back->IsGateBClosed(0));

    // cut short anywhere: refused, and the observer keeps what it had
    for (const size_t keep : {size_t(9), saved.size() / 2, saved.size() - 1})
    {
        // The cuts fall near the start, in the middle and one byte before the end. The last one
        // shows that the observer takes nothing over until the whole record has been read.
        SCOPED_TRACE(keep);
        EFPObserverTrain fresh;
        fresh.SetTypeId(EFPObserver::kTypeTrain);
        EXPECT_FALSE(
            Load(saved.substr(0, keep), [&](EArchive* archive) { return fresh.SerializeFrom(archive); }));
        EXPECT_EQ(fresh.GetCarCount(), 0);
        EXPECT_FALSE(fresh.IsRunning());
        fresh.ForgetObject();
    }
}

// ---- Gates ----

TEST_F(FreeplayTrainTest, AGateIsOpenOnlyWhileItsTriggerFiresEveryTick)
{
    EFreeplay* freeplay = Begin();
    EObject* gate = Object(u"Gate_Depot");
    Trigger(u"gate_depot");
    Object(u"gate_lonely"); // no trigger of its name
    // A gate is listed only when a trigger of the same name exists, with case ignored:
    // "Gate_Depot" finds "gate_depot", and "gate_lonely" is left out.
    freeplay->BuildGateList();
    ASSERT_EQ(freeplay->GetGates().size(), 1u);
    EXPECT_EQ(freeplay->GetGates()[0].mGateId, gate->GetId());
    EXPECT_FALSE(freeplay->GetGates()[0].mOpen);

    std::vector<bool> open;
    for (int32_t tick = 0; tick < 6; ++tick)
    {
        // The trigger fires on ticks 0, 2 and 4. OnTrigger() only marks the gate as hit;
        // UpdateGates() then opens or closes it by that mark and clears it, so one tick without a
        // hit closes the gate again.
        if (tick % 2 == 0)
            freeplay->OnTrigger(BLWString(u"gate_depot"), MakePerson(0));
        freeplay->UpdateGates();
        open.push_back(freeplay->GetGates()[0].mOpen);
        EXPECT_FALSE(freeplay->GetGates()[0].mHit);
    }
    EXPECT_EQ(open, (std::vector<bool>{true, false, true, false, true, false}));

    // the list's record, and a cut one refused
    freeplay->OnTrigger(BLWString(u"gate_depot"), nullptr);
    // The hit was reported without a person and counts all the same, so the record made next holds
    // an open gate.
    freeplay->UpdateGates();
    const std::string saved = Save([&](EArchive* archive) { return freeplay->SerializeGatesTo(archive); });
    // the gate closes; the record opens it again, a cut one changes nothing
    freeplay->UpdateGates();
    ASSERT_FALSE(freeplay->GetGates()[0].mOpen);
    EXPECT_FALSE(Load(saved.substr(0, saved.size() - 2),
                      [&](EArchive* archive) { return freeplay->SerializeGatesFrom(archive); }));
    // The gate was closed before the cut record was read, and the full record would open it. That
    // it is still closed shows that a refused record changes nothing.
    EXPECT_FALSE(freeplay->GetGates()[0].mOpen);
    ASSERT_TRUE(Load(saved, [&](EArchive* archive) { return freeplay->SerializeGatesFrom(archive); }));
    ASSERT_EQ(freeplay->GetGates().size(), 1u);
    EXPECT_TRUE(freeplay->GetGates()[0].mOpen);
    EXPECT_EQ(freeplay->GetGates()[0].mGateId, gate->GetId());
    EXPECT_EQ(U(freeplay->GetGates()[0].mTriggerName), "gate_depot");
}

// ---- The map's set-up ----

std::unique_ptr<EFPObserver> MakeSite(EGenericObject& house, EGenericObject& object, ETrigger& trigger,
                                      int32_t kind);

// Keeps the ids of one call of the creator instead of pointers, as the scene is cleared between
// the cases.
struct SiteCall
{
    int32_t house;
    int32_t object;
    int32_t trigger;
    int32_t kind;
};
// A global, because MakeSite() is a free function and has no access to the fixture. Each case
// empties it before it starts.
std::vector<SiteCall> g_sites;

// A minimal observer of type 2 that never finishes, enough to show that the controller adds what
// the creator returns.
class Site : public EFPObserver
{
public:
    explicit Site(int32_t watched) : EFPObserver(2, watched) {}
    int32_t Update() override { return 0; }
};

std::unique_ptr<EFPObserver> MakeSite(EGenericObject& house, EGenericObject& object, ETrigger& trigger,
                                      int32_t kind)
{
    g_sites.push_back({house.GetId(), object.GetId(), trigger.GetId(), kind});
    return std::make_unique<Site>(house.GetId());
}

TEST_F(FreeplayTrainTest, TheSetUpSwitchesOffNompSpawnPointsAndTrafficTriggersAndFindsContaminatedSites)
{
    struct Case
    {
        int32_t gameType;
        int32_t subMode;
        bool spawnOn;
        bool trafficOn;
        size_t sites;
    };
    // game type 4 is a client of a network game
    const Case cases[] = {
        {0, EFreeplay::kEndless, true, false, 1},         {0, EFreeplay::kChallenge, true, false, 1},
        {0, EFreeplay::kNetworkEndless, false, false, 1}, {0, EFreeplay::kNetworkChallenge, false, false, 1},
        {4, EFreeplay::kNetworkEndless, false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMode * 10 + c.gameType);
        // The cases reuse the same names, so the actors of the last case have to go or they would
        // be found as well.
        mScene->Clear();
        g_sites.clear();
        ASSERT_TRUE(EFPObserverFactory::SetCreator(0, nullptr));
        EFPObserverFactory::SetContaminationCreator(MakeSite);
        EFreeplay* freeplay = Begin(c.gameType, c.subMode);
        auto* nomp = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        nomp->SetName(BLWString(u"nomp_bus"));
        auto* open = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        open->SetName(BLWString(u"bus"));
        ETrigger* traffic = Trigger(u"Traffic_North");
        // The name does not begin with "traffic", so this trigger stays enabled in every case.
        ETrigger* gateway = Trigger(u"northgate");
        auto* house = new EHouse(nullptr);
        ASSERT_EQ(mScene->AddActor(house, false), house);
        // A site is a house, an object and a trigger that share one name. All three are needed, so
        // the second house below makes no site.
        house->SetName(BLWString(u"industry_contam_1"));
        EObject* tank = Object(u"industry_contam_1");
        ETrigger* zone = Trigger(u"industry_contam_1");
        auto* lonely = new EHouse(nullptr);
        ASSERT_EQ(mScene->AddActor(lonely, false), lonely);
        lonely->SetName(BLWString(u"industry_contam_2")); // no object nor trigger of its name

        freeplay->DisableMultiplayerSpawnPoints();
        freeplay->DisableTrafficTriggers();
        freeplay->CreateContaminationObservers();
        // The two settings depend on different things. The sub-mode decides about the "nomp" spawn
        // point, which is off in both network modes, while game type 4 leaves the traffic trigger
        // on and makes no site.
        EXPECT_EQ(nomp->IsActive(), c.spawnOn);
        EXPECT_TRUE(open->IsActive());
        EXPECT_EQ(traffic->mEnabled, c.trafficOn);
        EXPECT_TRUE(gateway->mEnabled);
        ASSERT_EQ(g_sites.size(), c.sites);
        if (c.sites == 1)
        {
            EXPECT_EQ(g_sites[0].house, house->GetId());
            EXPECT_EQ(g_sites[0].object, tank->GetId());
            EXPECT_EQ(g_sites[0].trigger, zone->GetId());
            EXPECT_EQ(g_sites[0].kind, 1);
            ASSERT_EQ(freeplay->GetObservers().size(), 1u);
            EXPECT_EQ(freeplay->GetObservers()[0]->GetTypeId(), 2);
        }
        // Each case starts a game of its own, so this one is taken down here. The mission is
        // released before the game that holds it is destroyed.
        mGame->SetMission(nullptr);
        QOR::Game::Destroy();
    }
}

TEST_F(FreeplayTrainTest, VehiclesWithALightRecordAreLitAtStart)
{
    EFreeplay* freeplay = Begin();
    // The vehicles are built from the lamp prototype only to have light sources that can be
    // switched.
    auto* lit = new EVehicle(&mLamp);
    ASSERT_EQ(mScene->AddActor(lit, false), lit);
    auto* dark = new EVehicle(&mLamp);
    ASSERT_EQ(mScene->AddActor(dark, false), dark);
    lit->SetLightState(1, 0);
    // Without a light record the vehicle must stay dark, even though it has the same sources as
    // the other one.
    dark->mLightStates.clear();
    freeplay->SwitchVehicleLightsOn();
    for (const auto& [vehicle, on] : {std::pair{lit, true}, {dark, false}})
    {
        // Without this check a vehicle with no sources would pass, since the loop below would have
        // nothing to compare.
        ASSERT_FALSE(vehicle->GetLights().empty());
        for (const auto& source : vehicle->GetLights())
            EXPECT_EQ(source->IsEnabled(), on);
    }
}

} // namespace freeplaytraintest
