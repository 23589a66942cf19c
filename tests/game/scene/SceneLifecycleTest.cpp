// The scene's construction defaults, clearing and reset, its lifecycle
// commands, the clock with its network catch-up, the environment values,
// the boundaries, the radar bounds and the water current.

#include "../SceneTestFixture.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionAim.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/map/ESunLight.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/SceneAppHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EFireObject.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/CommandManager.h"

#include <cmath>

namespace
{

// Takes a scene through construction, clearing, reset and destruction, and checks the clock,
// bounds, render values and console commands along the way. FillScene adds actors and a boundary
// point, and ExpectEmpty confirms that the scene's maps and lists are empty after a clear, reset
// or wipe. Several tests start a game or enter the editor first, because the scene behaves
// differently there. Commands go through Run, whose result tells whether the command was accepted,
// and effects outside the scene are observed through replaceable hooks.
class SceneLifecycleTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // Tests install lambdas that capture their own locals by reference. Those locals are gone
        // by now, so the hooks are replaced before the base tears down the rest.
        GetSceneAppHooks() = SceneAppHooks();
        SceneTest::TearDown();
    }
    static bool Run(const char* line) { return CommandManager::GetInstance()->Execute(BLString(line)); }
    // Adds nine actors, three of each kind, so that clearing has to cope with several entries per
    // map. A fatal assertion in here ends only this helper, not the test that called it.
    void FillScene()
    {
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NE(mScene->CreateDecal(), nullptr);
            ASSERT_NE(mScene->CreatePath(), nullptr);
            ASSERT_NE(mScene->CreateFireObject(false), nullptr);
        }
        mScene->GetMapBoundary().AddPoint(0.0f, 0.0f, 0.0f, false);
    }
    // Besides the actor maps this checks the update table, the network queue and the fire list,
    // which could otherwise still refer to actors that are gone.
    void ExpectEmpty() const
    {
        EXPECT_EQ(mScene->GetActors().GetCount(), 0);
        for (int32_t type : {kActorDecal, kActorPath, kActorFireObject, kActorObject})
        {
            // A kind without a map of its own gives null and is passed over.
            if (const EScene::ActorMap* map = mScene->GetMapOfKind(type))
            {
                EXPECT_EQ(map->GetCount(), 0) << type;
            }
        }
        EXPECT_EQ(mScene->GetUpdateTable().GetCount(), 0);
        EXPECT_EQ(mScene->GetNetworkQueue().GetCount(), 0);
        EXPECT_EQ(mScene->GetFireList().GetCount(), 0);
        EXPECT_EQ(mScene->GetMapBoundary().GetPointCount(), 0);
    }
    static SceneTime T(int32_t h, int32_t m, int32_t s) { return SceneTime{h, m, s}; }
};

TEST_F(SceneLifecycleTest, ConstructionDefaults)
{
    EXPECT_EQ(mScene->GetTimeOfDay(), T(12, 0, 0));
    EXPECT_EQ(mScene->GetTimeSpeed(), 1);
    EXPECT_FALSE(mScene->IsTimeTransition());
    EXPECT_EQ(mScene->GetNextActorId(), 0);
    // 513 * 513 = 263169, one height for each point of a square grid.
    ASSERT_EQ(mScene->GetHeights().size(), 263169u);
    for (uint16_t h : mScene->GetHeights())
        ASSERT_EQ(h, 20000);
    EXPECT_EQ(mScene->GetTerrainWidth(), 513);
    EXPECT_STREQ(mScene->GetAmbientGradient().GetText(), "default.tga");
    EXPECT_FLOAT_EQ(mScene->GetBasePosition().x, 219.0f);
    EXPECT_FLOAT_EQ(mScene->GetBasePosition().y, 70.0f);
    EXPECT_FLOAT_EQ(mScene->GetToneContrast(), 1.4f);
    EXPECT_FLOAT_EQ(mScene->GetGlowScale(), 0.333f);
    EXPECT_FALSE(mScene->IsBoundsEnabled());
    const ESceneCamera* camera = mScene->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(camera->GetName().GetText(), "SceneCamera");
    EXPECT_FLOAT_EQ(camera->GetPosition().z, 1800.0f);
    EXPECT_FLOAT_EQ(camera->GetOrientation().x, 90.0f);
    EXPECT_FLOAT_EQ(camera->GetOrientation().y, 50.0f);
}

TEST_F(SceneLifecycleTest, ClearInGameKeepsTheCounterAndClearTwiceIsFine)
{
    FillScene();
    const int32_t next = mScene->GetNextActorId();
    mScene->SetTimeOfDay(8, 30, 0);
    mScene->Clear();
    ExpectEmpty();
    // Clear keeps both the counter and the time of day, whereas Reset restarts them.
    EXPECT_EQ(mScene->GetNextActorId(), next);
    EXPECT_EQ(mScene->GetTimeOfDay(), T(8, 30, 0));
    mScene->Clear();
    ExpectEmpty();
}

TEST_F(SceneLifecycleTest, ClearInTheEditorDeletesTheActorsRemoveKept)
{
    EnterEditor();
    FillScene();
    // under the sanitizers, an actor that stays alive is reported as a leak
    mScene->Clear();
    ExpectEmpty();
}

// An object's waiting point is an actor of its own; the clear takes actors
// by identifier, so the point may go before or after its object.
TEST_F(SceneLifecycleTest, ClearTakesObjectsAndTheirWaitingPointsInEitherOrder)
{
    // The second pass reuses the scene that the first one emptied, this time in editor mode.
    for (const bool editor : {false, true})
    {
        if (editor)
            EnterEditor();
        // the point below its object's identifier, then one above
        auto* lower = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        ASSERT_NE(lower, nullptr);
        auto* first = new EObject();
        ASSERT_EQ(mScene->AddActor(first, false), first);
        // Clearing goes by identifier, so these order checks make sure that each arrangement is
        // really covered: a point below its object and a point above it.
        ASSERT_LT(lower->GetId(), first->GetId());
        auto* second = new EObject();
        ASSERT_EQ(mScene->AddActor(second, false), second);
        auto* higher = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        ASSERT_NE(higher, nullptr);
        ASSERT_GT(higher->GetId(), second->GetId());
        for (auto [object, point] : {std::pair{first, lower}, std::pair{second, higher}})
        {
            // The link runs both ways, a pointer in the object and an identifier in the point, so
            // whichever goes first leaves the other with a reference it must not follow.
            object->mWaitingPoint = point;
            point->SetLinkedObjectId(object->GetId());
        }
        // under the sanitizers, a point touched after it went is reported
        mScene->Clear();
        ExpectEmpty();
        // Waiting points are not among the kinds that ExpectEmpty looks at, so their map is
        // checked here.
        EXPECT_EQ(mScene->GetMapOfKind(kActorWaitingPoint)->GetCount(), 0) << editor;
    }
}

// The scene's end in a running game: the singleton is cleared before the
// scene is deleted, so the actors go without finding it. Under the
// sanitizers an actor touched after it went, or one left behind, is
// reported.
TEST_F(SceneLifecycleTest, DestroyingASceneOfUnitsFiresAndRunningActionsIsClean)
{
    StartGame(0);
    // objects before their fires: the lower identifiers go first
    auto* crate = new EObject();
    ASSERT_EQ(mScene->AddActor(crate, false), crate);
    auto* person = new EPerson();
    ASSERT_EQ(mScene->AddActor(person, false), person);
    person->InitInstance();
    auto* vehicle = new EVehicle();
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    vehicle->InitInstance();
    ASSERT_NE(person->GetOwnFireObject(), nullptr);
    ASSERT_NE(vehicle->GetOwnFireObject(), nullptr);
    for (EGenericObject* owner : {static_cast<EGenericObject*>(crate), static_cast<EGenericObject*>(vehicle)})
    {
        for (int k = 0; k < 2; ++k)
        {
            auto* fire = EActor::AsFireObject(mScene->CreateFireObject(false));
            ASSERT_NE(fire, nullptr);
            // Owner and fire refer to each other, so destruction has to cope with links in both
            // directions.
            fire->SetOwner(owner);
            owner->mFireObjects.push_back(fire);
        }
    }
    auto* burning = EActor::AsFireObject(mScene->CreateFireObject(false));
    ASSERT_NE(burning, nullptr);
    burning->SetTemperature(500.0f);
    // A negative result means the list did not take the fire; the flag is set only on success so
    // that it agrees with the list.
    if (mScene->FireListAppend(burning) >= 0)
        burning->SetRegistered(true);
    EWaitingPoint* point = crate->CreateWaitingPoint();
    ASSERT_NE(point, nullptr);
    // the person aims at the vehicle and waits; the vehicle waits
    ASSERT_NE(person->PushAction<EActionAim>(0, vehicle), nullptr);
    ASSERT_NE(person->PushAction<EActionWait>(0, 5.0f), nullptr);
    ASSERT_NE(vehicle->PushAction<EActionWait>(0, 5.0f), nullptr);
    // One update starts the actions, so the scene is destroyed while they are running and not
    // merely queued.
    EXPECT_EQ(person->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(vehicle->GetActionList().Update(), kActionRunning);
    // The selection and a group also refer to units when the scene ends.
    ASSERT_TRUE(mScene->AddToSelectionOf(0, person, false));
    mScene->AddToGroup(vehicle, 3);
    // Three units, four attached fires, the burning one and the waiting point make nine, so the
    // bound also needs an actor beyond those created here directly.
    ASSERT_GE(mScene->GetActors().GetCount(), 10);
    // every owner stands before its fires in identifier order: it goes first
    for (EGenericObject* owner : {static_cast<EGenericObject*>(crate), static_cast<EGenericObject*>(vehicle)})
    {
        for (EActor* fire : owner->mFireObjects)
            EXPECT_LT(owner->GetId(), fire->GetId());
    }

    EScene::Destroy();
    EXPECT_EQ(EScene::GetInstance(), nullptr);
    EXPECT_TRUE(EScene::IsDestroyed());
    // a second end does nothing
    EScene::Destroy();
    EScene::DestroyAtExit();
    // The base TearDown still runs after this test, and the fixture's pointer would otherwise
    // refer to the deleted scene.
    mScene = nullptr;
}

// In a running scene an object that goes still takes its point along.
TEST_F(SceneLifecycleTest, AnObjectThatGoesTakesItsWaitingPointAlong)
{
    StartGame(0);
    auto* object = new EObject();
    ASSERT_EQ(mScene->AddActor(object, false), object);
    EWaitingPoint* point = object->CreateWaitingPoint();
    ASSERT_NE(point, nullptr);
    // The identifier is saved beforehand because the point goes with its object; afterwards it may
    // only be looked up, not touched.
    const int32_t pointId = point->GetId();
    ASSERT_EQ(mScene->GetWaitingPoint(pointId), point);
    mScene->RemoveActor(object);
    EXPECT_EQ(mScene->GetWaitingPoint(pointId), nullptr);
    EXPECT_EQ(mScene->GetActors().GetCount(), 0);
}

TEST_F(SceneLifecycleTest, ResetRestartsIdentifiersAndTheClockAndLoadsTheEditorsDefaultMap)
{
    FillScene();
    mScene->SetTimeOfDay(3, 4, 5);
    mScene->SetTimeSpeed(10);
    mScene->Reset();
    ExpectEmpty();
    EXPECT_EQ(mScene->GetTimeOfDay(), T(12, 0, 0));
    EXPECT_EQ(mScene->GetTimeSpeed(), 1);
    EXPECT_EQ(mScene->GetSun()->GetHours(), 12);
    // Identifiers start at 1: the counter reads 0 on a new scene, and the first actor after a
    // reset gets 1.
    EXPECT_EQ(mScene->CreateDecal()->GetId(), 1);

    int loads = 0;
    SceneTime shown;
    EnterEditor();
    GetEditorHooks().loadDefaultMap = [&]
    {
        ++loads;
        // the default map sets its own time
        mScene->SetTimeOfDay(9, 0, 0);
    };
    GetEditorHooks().onTimeOfDay = [&shown](int32_t h, int32_t m, int32_t s) { shown = SceneTime{h, m, s}; };
    mScene->Reset();
    EXPECT_EQ(loads, 1);
    // The editor has to be shown the time the map set, 9:00, not the 12:00 of the reset itself, so
    // the report must follow the load.
    EXPECT_EQ(shown, T(9, 0, 0));
}

TEST_F(SceneLifecycleTest, WipeSceneMidGameThenTheSceneIsUsedAgain)
{
    StartGame(0);
    FillScene();
    EXPECT_TRUE(Run("wipescene"));
    ExpectEmpty();
    // The second wipe runs on a scene that is already empty and must succeed as well.
    EXPECT_TRUE(Run("wipescene"));
    EActor* decal = mScene->CreateDecal();
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(mScene->GetActor(decal->GetId()), decal);
    // Ticking after the wipes checks that the emptied scene can still update with a new actor in
    // it.
    mScene->Tick();
    mScene->Clear();
    ExpectEmpty();
}

TEST_F(SceneLifecycleTest, StopAllSoundsStopsTheMusic)
{
    EMusicManager* music = EMusicManager::Create();
    mScene->StopAllSounds();
    // The scene finds the music through its singleton, so creating the manager is enough for the
    // call to reach it.
    EXPECT_EQ(music->GetStopCount(), 1);
    EMusicManager::Destroy();
    // without the sound layer nothing is reached
    mScene->StopAllSounds();
}

TEST_F(SceneLifecycleTest, TimeDifferenceTakesTheShorterWayRound)
{
    struct Case
    {
        SceneTime a, b;
        int32_t expected;
    };
    // The difference is a minus b in seconds, wrapped when it exceeds half a day: 10 - 86390 =
    // -86380, plus 86400 gives 20. Exactly half a day, 43200, is not wrapped and keeps its sign,
    // so swapping the times gives -43200.
    for (const Case& c : {Case{T(0, 0, 10), T(23, 59, 50), 20}, Case{T(23, 59, 50), T(0, 0, 10), -20},
                          Case{T(18, 0, 0), T(6, 0, 0), 43200}, Case{T(6, 0, 0), T(18, 0, 0), -43200},
                          Case{T(10, 0, 30), T(10, 0, 0), 30}, Case{T(12, 0, 0), T(12, 0, 0), 0}})
        EXPECT_EQ(TimeDifference(c.a, c.b), c.expected);
}

TEST_F(SceneLifecycleTest, AdvanceClockCountsFractionsAndCarriesOverMidnight)
{
    for (int i = 0; i < 2; ++i)
    {
        // Twice 0.4 makes 0.8, which is not yet a whole second. The third step reaches 1.2, so the
        // clock moves by one second and 0.2 is carried on.
        mScene->AdvanceClock(0.4f);
        EXPECT_EQ(mScene->GetTimeOfDay(), T(12, 0, 0));
    }
    mScene->AdvanceClock(0.4f);
    EXPECT_EQ(mScene->GetTimeOfDay(), T(12, 0, 1));
    EXPECT_NEAR(mScene->GetSecondFraction(), 0.2f, 1e-4f);
    // The sun keeps its own copy of the time, which has to follow the clock.
    EXPECT_EQ(mScene->GetSun()->GetSeconds(), 1);

    mScene->SetTimeOfDay(23, 59, 59);
    mScene->AdvanceClock(2.0f);
    EXPECT_EQ(mScene->GetTimeOfDay(), T(0, 0, 1));
    // At speed 60 one real second is a game minute, which takes 0:00:01 to 0:01:01.
    mScene->SetTimeSpeed(60);
    mScene->AdvanceClock(1.0f);
    EXPECT_EQ(mScene->GetTimeOfDay(), T(0, 1, 1));
}

TEST_F(SceneLifecycleTest, AClientAheadWaitsAndOneBehindJumps)
{
    mScene->SetTimeOfDay(10, 0, 30);
    // The local clock is 30 seconds ahead. It is not turned back but held until the target catches
    // up.
    mScene->SetTargetTimeOfDay(10, 0, 0);
    EXPECT_TRUE(mScene->IsTimeTransition());
    EXPECT_EQ(mScene->GetTimeOfDay(), T(10, 0, 30));
    // the target moves on while the local clock waits
    mScene->AdvanceClock(29.0f);
    EXPECT_EQ(mScene->GetTimeOfDay(), T(10, 0, 30));
    EXPECT_EQ(mScene->GetTargetTime(), T(10, 0, 29));
    // The target moves from 10:00:29 to 10:00:31 and passes the held 10:00:30, so the wait ends
    // and the local clock takes the target's time.
    mScene->AdvanceClock(2.0f);
    EXPECT_FALSE(mScene->IsTimeTransition());
    EXPECT_EQ(mScene->GetTimeOfDay(), T(10, 0, 31));

    // Here the local clock is a minute behind, so it takes the target at once and no transition
    // begins.
    mScene->SetTimeOfDay(9, 59, 0);
    mScene->SetTargetTimeOfDay(10, 0, 0);
    EXPECT_FALSE(mScene->IsTimeTransition());
    EXPECT_EQ(mScene->GetTimeOfDay(), T(10, 0, 0));
}

TEST_F(SceneLifecycleTest, SetTimeTakesOnlyAWholeHourOfTheDay)
{
    mScene->SetTimeOfDay(7, 15, 20);
    // Covers both ends just outside 0 to 23, text, a missing argument, trailing characters and a
    // fraction. A refused command must leave the whole time as it was.
    for (const char* line : {"settime 24", "settime -1", "settime x", "settime", "settime 5x", "settime 1.5"})
    {
        EXPECT_FALSE(Run(line)) << line;
        EXPECT_EQ(mScene->GetTimeOfDay(), T(7, 15, 20)) << line;
    }
    EXPECT_TRUE(Run("settime 23"));
    // Only the hour is replaced; minutes and seconds stay.
    EXPECT_EQ(mScene->GetTimeOfDay(), T(23, 15, 20));
    // Zero is a valid hour and must not be mistaken for the result of a failed conversion.
    EXPECT_TRUE(Run("settime 0"));
    EXPECT_EQ(mScene->GetTimeOfDay().hours, 0);
}

TEST_F(SceneLifecycleTest, RenderSettersApplyAtOnceOnlyInTheEditor)
{
    int tones = 0;
    float saturation = 0.0f;
    // Starts at a value the test never sets, so a hook that was not called would show.
    float blur = -1.0f;
    GetSceneAppHooks().setToneMapping = [&](float s, float, float)
    {
        ++tones;
        saturation = s;
    };
    GetSceneAppHooks().setBloom = [&](bool, float, float, float, float b) { blur = b; };
    // Outside the editor the setter only stores the value, as the unchanged call count shows.
    mScene->SetToneSaturation(0.5f);
    EXPECT_EQ(tones, 0);
    EXPECT_FLOAT_EQ(mScene->GetToneSaturation(), 0.5f);
    EnterEditor();
    mScene->SetToneContrast(2.0f);
    EXPECT_EQ(tones, 1);
    // Changing the contrast also passes on the saturation stored earlier, because the hook
    // receives the tone values together.
    EXPECT_FLOAT_EQ(saturation, 0.5f);
    mScene->SetGlowBlurOffset(3.0f);
    EXPECT_FLOAT_EQ(blur, 3.0f);
}

TEST_F(SceneLifecycleTest, RadarBoundsForSixteenAndFifteenSectors)
{
    float b[4];
    // A sector spans 2048 units, so 16 of them make 32768, split evenly into 16384 on either side
    // of the origin.
    ComputeRadarBounds(16, 16, b);
    EXPECT_EQ(std::vector<float>(b, b + 4), (std::vector<float>{16384, 16384, -16384, -16384}));
    // An odd count cannot be halved: 15 sectors split into 8 and 7, that is 16384 and 14336. The
    // larger part is positive in the first and third values, but negative in the second and
    // fourth.
    ComputeRadarBounds(15, 15, b);
    EXPECT_EQ(std::vector<float>(b, b + 4), (std::vector<float>{16384, 14336, -14336, -16384}));
    std::vector<float> sent;
    GetSceneAppHooks().setRadarWorldBounds = [&](float a, float c, float d, float e) { sent = {a, c, d, e}; };
    // The scene passes the same four numbers to the hook in the same order.
    mScene->UpdateRadarBounds(15, 15);
    EXPECT_EQ(sent, (std::vector<float>{16384, 14336, -14336, -16384}));
}

TEST_F(SceneLifecycleTest, CurrentFactorAlongAcrossAndAgainst)
{
    // Until a current is set, the factor is 1 in this direction of travel.
    EXPECT_FLOAT_EQ(mScene->GetCurrentFactor(kit::Vector(0.0f, 5.0f, 0.0f)), 1.0f);
    mScene->SetCurrent(kit::Vector(1.0f, 0.0f, 0.0f), 1.5f, 0.5f);
    // Only the direction counts: a vector of length 3 along the current gives exactly the full
    // 1.5.
    EXPECT_NEAR(mScene->GetCurrentFactor(kit::Vector(3.0f, 0.0f, 0.0f)), 1.5f, 1e-4f);
    EXPECT_NEAR(mScene->GetCurrentFactor(kit::Vector(0.0f, 2.0f, 0.0f)), 1.0f, 1e-3f);
    EXPECT_NEAR(mScene->GetCurrentFactor(kit::Vector(-1.0f, 0.0f, 0.0f)), 0.5f, 1e-3f);
    // The factor changes evenly with the angle: 45 degrees lies halfway between 1.5 along and 1.0
    // across, hence 1.25. Scaling by the cosine would give about 1.35.
    EXPECT_NEAR(mScene->GetCurrentFactor(kit::Vector(1.0f, 1.0f, 0.0f)), 1.25f, 1e-3f);
}

TEST_F(SceneLifecycleTest, BoundsWithNoTwoAndThreeInnerPoints)
{
    EPolygon& outer = mScene->GetMapBoundary();
    EPolygon& inner = mScene->GetMapInnerBoundary();
    // disabled: everywhere inside
    outer.AddPoint(0.0f, 0.0f, 0.0f, false);
    outer.AddPoint(100.0f, 0.0f, 0.0f, false);
    outer.AddPoint(100.0f, 100.0f, 0.0f, false);
    outer.AddPoint(0.0f, 100.0f, 0.0f, false);
    EXPECT_TRUE(mScene->IsInsideBounds(500.0f, 500.0f));
    mScene->SetBoundsEnabled(true);
    EXPECT_TRUE(mScene->IsInsideBounds(50.0f, 50.0f));
    EXPECT_FALSE(mScene->IsInsideBounds(500.0f, 500.0f));
    // two inner points are ignored in favour of the outer boundary
    inner.AddPoint(400.0f, 400.0f, 0.0f, false);
    inner.AddPoint(600.0f, 400.0f, 0.0f, false);
    EXPECT_EQ(&mScene->GetEffectiveBounds(), &outer);
    // This point lies outside the outer square but inside the triangle that the third inner point
    // is about to complete, so the same query gives both answers.
    EXPECT_FALSE(mScene->IsInsideBounds(500.0f, 450.0f));
    inner.AddPoint(500.0f, 600.0f, 0.0f, false);
    EXPECT_EQ(&mScene->GetEffectiveBounds(), &inner);
    EXPECT_TRUE(mScene->IsInsideBounds(500.0f, 450.0f));
    // Once it has three points, the inner boundary replaces the outer one instead of adding to it,
    // so a point inside the square no longer counts.
    EXPECT_FALSE(mScene->IsInsideBounds(50.0f, 50.0f));
    // no points: everywhere inside
    mScene->Clear();
    EXPECT_TRUE(mScene->IsInsideBounds(-9000.0f, 9000.0f));
}

TEST_F(SceneLifecycleTest, SaveGameNamesStayInsideTheBaseFolder)
{
    struct Case
    {
        const char* name;
        const char* path; // null: refused
    };
    // Empty and blank names fall back to "test", and a subfolder is allowed. Names that climb
    // upwards, start at a root or carry a drive or other prefix are refused; the rest get the
    // "base:" prefix and the ".vsg" ending.
    for (const Case& c :
         {Case{"", "base:test.vsg"}, Case{"  ", "base:test.vsg"}, Case{"quick", "base:quick.vsg"},
          Case{"saves/one", "base:saves/one.vsg"}, Case{"../secret", nullptr}, Case{"a/../../b", nullptr},
          Case{"/etc/passwd", nullptr}, Case{"save:x", nullptr}, Case{"C:\\x", nullptr},
          Case{"\\\\host\\x", nullptr}})
    {
        BLString path("unchanged");
        EXPECT_EQ(MakeSaveGamePath(BLString(c.name), &path), c.path != nullptr) << c.name;
        if (c.path != nullptr)
        {
            EXPECT_STREQ(path.GetText(), c.path) << c.name;
        }
    }
}

TEST_F(SceneLifecycleTest, SerToAndSerFromReachTheSaveGameAndReportItsResult)
{
    // nothing to load: the load's own refusal
    EXPECT_FALSE(Run("serfrom missing_save"));
    bool refused = false;
    // All lines are searched because the console may hold others. The path in the message shows
    // that the command's argument went through the same prefix and ending.
    for (const std::string& line : mConsole->Lines())
        refused = refused || line == "Can't open file 'base:missing_save.vsg'";
    EXPECT_TRUE(refused);

    // no world parts to write: the save starts and fails
    mConsole->Forget();
    EXPECT_FALSE(Run("serto"));
    bool started = false;
    for (const std::string& line : mConsole->Lines())
        started = started || line == "Serialize->GetDefaultSaveGameComment";
    EXPECT_TRUE(started);

    // names that leave the base folder reach neither
    mConsole->Forget();
    EXPECT_FALSE(Run("serto ../x"));
    EXPECT_FALSE(Run("serfrom /tmp/x"));
    // Each refused command prints one line beginning with a question mark, and no line mentions
    // "Serialize", so the save code was not entered.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 2u);
    for (const std::string& line : mConsole->Lines())
        EXPECT_EQ(line.find("Serialize"), std::string::npos) << line;
}

} // namespace
