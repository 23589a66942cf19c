/*
 * Drives the scene's Tick() with hand-set clocks and checks what a frame does to the objects, the
 * environment, the editor display and the events for clients. A typical test adds actors through
 * the fixture, sets a time, a selection or display flags, ticks, and reads the outcome from a call
 * log, the renderer's frame record, an event queue or the actors themselves. Three clocks are
 * involved: the core time steps the objects, the core frame delta steps the environment, and the
 * kit timer paces the autosave. Hooks, clock sources and console variables are global state, so
 * what a test installs has to be undone before the next one runs.
 */
#include "../SceneTestFixture.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPSceneEvents.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/ESunLight.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVoiceGrid.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EDetailPolygon.h"
#include "game/world/EDroneScanEffect.h"
#include "game/world/EGroundSpots.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"
#include "render/CoreTime.h"
#include "render/Terrain.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// TearDown resets k7_gamespeed but none of these three, so a test that flips one has to set it
// back itself before it ends.
extern ConsoleVar k7_showmousepos;
extern ConsoleVar k7_ambientsound;
extern ConsoleVar k7_doocclusion;
// The renderer's debug switch belongs to the application, which registers
// it; the tick finds it by name.
ConsoleVar r_debug("r_debug", false, 0);

namespace
{

// The core timer as the tick reads it: a time in seconds and a frame step.
class TestCoreTime : public ICoreTime
{
public:
    // The two readings are independent: SetMs moves mNow and leaves mDelta alone, so a test can
    // step the objects while the frame delta stays 0, or the reverse.
    double GetCoreTime() const override { return mNow; }
    float GetFrameDelta() const override { return mDelta; }
    double mNow = 0.0;
    float mDelta = 0.0f;
};

// What the recording objects were asked, in order: "<name> <call> <dt>".
using CallLog = std::vector<std::string>;

// A person that records its per-frame calls and may run something in its
// first call.
class RecordingPerson : public EPerson
{
public:
    // The log is borrowed, not owned. All recorders of a test share the fixture's log, which is
    // what makes the order of calls across persons visible.
    RecordingPerson(CallLog* log, const char* name) : mLog(log), mTag(name) {}
    // The entry is pushed before the callback runs, so a callback that removes this very person
    // still leaves a record of the call. The base method is not called.
    void InterpolateTransform(float dt) override
    {
        mLog->push_back(mTag + " interpolate " + std::to_string(dt));
        if (mOnInterpolate)
            mOnInterpolate();
    }
    void FrameHook() override { mLog->push_back(mTag + " hook"); }
    // Belongs to the editor's pass over the objects: the editor test below sees sync entries and
    // no interpolate, hook or display, while the in-game logs hold no sync.
    void SyncFromPhysics() override
    {
        mLog->push_back(mTag + " sync");
        if (mOnSync)
            mOnSync();
    }
    void UpdateDisplay(float dt) override { mLog->push_back(mTag + " display " + std::to_string(dt)); }

    // Must outlive the person, as each recorded call writes through it.
    CallLog* mLog;
    std::string mTag;
    // Both callbacks start empty and are tested before use, since calling an empty std::function
    // throws.
    std::function<void()> mOnInterpolate;
    std::function<void()> mOnSync;
};

// std::to_string prints a float with six decimals, so 0.05f becomes "0.050000". Comparing these
// strings hides rounding noise below about a millionth of a second, which a direct float
// comparison would trip over.
std::string Dt(float dt)
{
    return std::to_string(dt);
}

} // namespace

// Fixture that adds a controllable core clock, a shared call log and an editor flag word to
// SceneTest, and puts the global hooks it touches back afterwards.
class SceneTickTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SetCoreTimeSource(&mClock);
        // Speed 1 at 20 ticks a second fixes the longest object step at 1 / 20 = 0.05 s, the
        // number the step tests count on.
        k7_gamespeed.SetFloat(1.0f);
        k7_tickspersecond.SetInt(20);
        // Starts a fresh frame record, so that Frame() does not show what was drawn before the
        // test.
        kit::GetRenderer().UpdateScreen();
    }
    void TearDown() override
    {
        // The clock is a member of this fixture, so the global pointer to it has to be cleared
        // before the fixture is destroyed.
        SetCoreTimeSource(nullptr);
        // The autosave test installs a source that reads a local variable by reference. That
        // variable is gone once the test body has returned.
        kit::GetTimer().SetClockSource(nullptr);
        // Application hooks often capture test locals by reference, so they are replaced by empty
        // ones before SceneTest::TearDown can reach them.
        GetSceneAppHooks() = SceneAppHooks();
        k7_gamespeed.SetFloat(1.0f);
        SceneTest::TearDown();
    }

    // A running game with a mission, so that the objects are updated.
    QOR::Game* StartMission(int32_t type)
    {
        // Game types used in these tests: 0 is a local game, 3 a serving host and 1 the host's
        // lobby, in which the tick stops early.
        QOR::Game* game = StartGame(type);
        game->SetMission(new EMission());
        return game;
    }
    void SetMs(int32_t ms)
    {
        // For example 1210 ms is stored as 1.21 s. The check makes sure the way back to whole
        // milliseconds loses nothing, so a step is exactly the difference of two SetMs values. A
        // failed ASSERT leaves this helper, not the calling test.
        mClock.mNow = ms / 1000.0;
        ASSERT_EQ(GetCoreTimeMs(), ms);
    }
    // The order of these calls is the order in which the objects are updated, and the tag in the
    // log equals the actor's name.
    RecordingPerson* AddRecorder(const char* name)
    {
        auto* person = new RecordingPerson(&mLog, name);
        person->SetName(BLWString(name));
        // EXPECT is needed here because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one. The comparison shows that the scene took this
        // very object.
        EXPECT_EQ(mScene->AddActor(person, false), person);
        return person;
    }
    // Returns the derived type, so a test can go on setting fields of the concrete actor. The name
    // matters in editor tests, where filters and labels work on it.
    template <typename T>
    T* Add(T* actor, const char16_t* name = u"")
    {
        actor->SetName(BLWString(name));
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }
    // Tests call UpdateScreen() right before Tick(), so that the current record holds the drawing
    // of that one tick.
    static const kit::FrameRecord& Frame() { return kit::GetRenderer().GetCurrentFrame(); }
    // Positions are compared exactly. That works because the expected coordinates are whole
    // pixels, which a float holds without rounding.
    static bool HasText(const std::string& text, float x, float y)
    {
        for (const kit::Text2D& t : Frame().texts)
            if (t.text == text && t.x == x && t.y == y)
                return true;
        return false;
    }
    // Editor mode with a display-flag word.
    void EnterEditorWithFlags(uint32_t flags)
    {
        EnterEditor();
        mFlags = flags;
        // The hook reads mFlags anew at each call, so a test switches filters between ticks by
        // assigning mFlags, without installing the hook again.
        GetEditorHooks().displayFlags = [this] { return mFlags; };
    }

    TestCoreTime mClock;
    CallLog mLog;
    uint32_t mFlags = 0;
};

// Pins the object step as the elapsed time limited by a cap, with the same step for all objects of
// one tick.
TEST_F(SceneTickTest, FramesOf200And10MsStepTheObjectsByTheCappedTime)
{
    StartMission(0);
    AddRecorder("a");
    AddRecorder("b");
    AddRecorder("c");
    ASSERT_EQ(mScene->GetUpdateTable().GetCount(), 3);
    // Asking one past the last entry gives null.
    ASSERT_EQ(mScene->GetUpdateTable().GetAt(3), nullptr);

    // the first tick only starts the clock: no time has passed
    SetMs(1000);
    mScene->Tick();
    EXPECT_TRUE(mLog.empty());

    // 200 ms at speed 1 and 20 ticks a second: capped at 0.05 s; each of the
    // three is updated once, in table order
    SetMs(1200);
    mScene->Tick();
    // The three calls of one object come together before the next object starts, so the log is
    // grouped by object and not by kind of call.
    const CallLog expected = {"a interpolate " + Dt(0.05f), "a hook", "a display " + Dt(0.05f),
                              "b interpolate " + Dt(0.05f), "b hook", "b display " + Dt(0.05f),
                              "c interpolate " + Dt(0.05f), "c hook", "c display " + Dt(0.05f)};
    EXPECT_EQ(mLog, expected);

    // 10 ms: the whole step
    mLog.clear();
    // 1210 - 1200 = 10 ms. The 150 ms that the cap cut off the step before are dropped, not
    // carried over; otherwise this step would again come out at 0.05 s.
    SetMs(1210);
    mScene->Tick();
    // Three persons with three calls each. ASSERT guards the access to the first entry below.
    ASSERT_EQ(mLog.size(), 9u);
    EXPECT_EQ(mLog[0], "a interpolate " + Dt(0.01f));

    // no time passed: nothing, and the last time stays, so the next step
    // covers the whole 30 ms
    mLog.clear();
    // The clock still stands at 1210 ms, so the elapsed time is zero.
    mScene->Tick();
    EXPECT_TRUE(mLog.empty());
    SetMs(1240);
    mScene->Tick();
    ASSERT_EQ(mLog.size(), 9u);
    EXPECT_EQ(mLog[0], "a interpolate " + Dt(0.03f));

    // at double speed the cap is 0.025 s
    mLog.clear();
    // The cap shrinks with the speed: 1 / (20 * 2) = 0.025 s. The 200 ms from 1240 to 1440 are
    // well above it.
    k7_gamespeed.SetFloat(2.0f);
    SetMs(1440);
    mScene->Tick();
    EXPECT_EQ(mLog[0], "a interpolate " + Dt(0.025f));
}

// Walks through the conditions for object updates one by one: a game controller, a mission, and a
// game type that is running.
TEST_F(SceneTickTest, ObjectsAreUpdatedOnlyWhileAMissionRunsInARunningGame)
{
    AddRecorder("a");
    SetMs(0);
    mScene->Tick();
    // Time moves on between the ticks, so the empty log comes from the missing controller and not
    // from a step of zero length.
    SetMs(100);
    mScene->Tick();
    EXPECT_TRUE(mLog.empty()) << "no game controller";

    QOR::Game* game = StartGame(0);
    SetMs(200);
    mScene->Tick();
    EXPECT_TRUE(mLog.empty()) << "no mission";

    // the host's lobby is no running game type: the tick stops early
    game->SetMission(new EMission());
    game->SetGameType(1);
    // the scene made its terrain
    Terrain* terrain = Terrain::GetInstance();
    ASSERT_NE(terrain, nullptr);
    // The activation count serves as a probe for how far a tick got: it rises by one when the
    // environment part runs and stays put when the tick stops early.
    const int32_t activations = terrain->GetActivationCount();
    SetMs(300);
    mScene->Tick();
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(terrain->GetActivationCount(), activations);

    game->SetGameType(0);
    SetMs(400);
    mScene->Tick();
    EXPECT_EQ(terrain->GetActivationCount(), activations + 1);
    // The log was never cleared, so three entries after the ticks at 400 and 450 mean that one of
    // the two updated the person. The first starts the object clock, the second makes the step.
    SetMs(450);
    mScene->Tick();
    EXPECT_EQ(mLog.size(), 3u);
}

// Objects may leave the scene from inside the walk over the update table; the walk must neither
// skip nor repeat any of those that stay.
TEST_F(SceneTickTest, AnUpdateMayRemoveOtherObjectsAndItself)
{
    StartMission(0);
    RecordingPerson* a = AddRecorder("a");
    RecordingPerson* b = AddRecorder("b");
    RecordingPerson* c = AddRecorder("c");
    RecordingPerson* d = AddRecorder("d");
    AddRecorder("e");
    // a removes b, which is not reached afterwards; c removes itself and gets
    // no further call; d removes a, which was updated already, so that e
    // moves to the front of the table and must not be reached twice
    a->mOnInterpolate = [this, b] { mScene->RemoveActor(b); };
    c->mOnInterpolate = [this, c] { mScene->RemoveActor(c); };
    d->mOnInterpolate = [this, a] { mScene->RemoveActor(a); };
    // The first tick starts the clock, so no callback runs in it. The second makes a step of 50
    // ms, exactly the cap.
    SetMs(0);
    mScene->Tick();
    SetMs(50);
    mScene->Tick();

    const std::string step = Dt(0.05f);
    // a has its three calls because it is removed only later, by d. b has none, c has just the
    // call in which it removed itself, and d and e have three each, which makes ten entries.
    const CallLog expected = {"a interpolate " + step,
                              "a hook",
                              "a display " + step,
                              "c interpolate " + step,
                              "d interpolate " + step,
                              "d hook",
                              "d display " + step,
                              "e interpolate " + step,
                              "e hook",
                              "e display " + step};
    EXPECT_EQ(mLog, expected);
    // Five were added and a, b and c have gone, which leaves d and e.
    EXPECT_EQ(mScene->GetUpdateTable().GetCount(), 2);

    // the next walk finds the table as the removals left it
    d->mOnInterpolate = nullptr;
    // With its callback cleared, d no longer asks for the removal of a, which has already left the
    // scene.
    mLog.clear();
    SetMs(100);
    mScene->Tick();
    // Two persons remain, with three calls each.
    EXPECT_EQ(mLog.size(), 6u);
}

// Checks when a host of type 3 queues the time of day: the scene's time is compared with the time
// last sent, not with that of the previous tick.
TEST_F(SceneTickTest, AServingHostSendsTheTimeOfDayWhenItMovedAMinute)
{
    QOR::Game* game = StartMission(3);
    MPEventQueue& queue = game->GetEventsToClients();
    // One tick's time of day and whether it is expected to be sent. The rows depend on each other,
    // as a sent row becomes the reference for those after it.
    struct Step
    {
        SceneTime time;
        bool sent;
    };
    // sent times start at 0:00:00; the difference goes the shorter way
    // round midnight
    const Step steps[] = {
        {{0, 0, 59}, false},  {{0, 1, 0}, true},  {{0, 1, 59}, false}, {{12, 1, 0}, true},
        {{23, 59, 30}, true}, {{0, 0, 40}, true}, {{0, 1, 39}, false}, {{0, 0, 10}, false},
        {{23, 59, 0}, false}, {{0, 1, 40}, true},
    };
    // The difference is signed, and only a forward move of 60 s or more is sent. From 23:59:30 to
    // 0:00:40 it is 40 - 86370 = -86330, plus 86400 gives 70: sent. From 0:00:40 to 23:59:00 it is
    // 86300, minus 86400 gives -100: a step back, not sent. The last row, 0:01:40, is 60 s past
    // 0:00:40 and goes out.
    int32_t ms = 0;
    for (const Step& step : steps)
    {
        // Emptied for each step, so the count below is that of a single tick.
        queue.Clear();
        mScene->SetTimeOfDay(step.time.hours, step.time.minutes, step.time.seconds);
        SetMs(ms += 50);
        mScene->Tick();
        // Also guards the access to the first event, which exists only when one was sent.
        ASSERT_EQ(queue.GetCount(), step.sent ? 1 : 0) << step.time.hours << ":" << step.time.minutes;
        if (!step.sent)
            continue;
        auto* event = static_cast<MPUpdateSceneTimeEvent*>(queue.GetAt(0));
        EXPECT_EQ(event->GetWireId(), kMPUpdateSceneTimeEvent);
        // The event carries the absolute time of day and not the difference.
        EXPECT_EQ(SceneTime({event->mHours, event->mMinutes, event->mSeconds}), step.time);
    }

    // a local game sends nothing
    game->SetGameType(0);
    queue.Clear();
    // 8:00 lies hours past the last sent 0:01:40 and would go out on a serving host, so the game
    // type alone keeps the queue empty.
    mScene->SetTimeOfDay(8, 0, 0);
    SetMs(ms += 50);
    mScene->Tick();
    EXPECT_EQ(queue.GetCount(), 0);
}

// Sends the event through a memory archive and back, then feeds it broken input.
TEST_F(SceneTickTest, TheTimeEventTravelsAndMovesTheClientsClock)
{
    MPUpdateSceneTimeEvent sent(14, 30, 5);
    EMemoryArchive out;
    ASSERT_TRUE(sent.Write(&out));
    // Hours, minutes and seconds travel as three 32-bit integers, 96 bits in all.
    EXPECT_EQ(out.GetStream()->GetBitLength(), 3u * 32u);
    MPUpdateSceneTimeEvent received;
    EMemoryArchive in(*out.GetStream());
    ASSERT_TRUE(received.Read(&in));
    mScene->SetTimeOfDay(10, 0, 0);
    // Execute() takes no scene, yet the fixture's scene has to show the new time afterwards.
    received.Execute();
    EXPECT_EQ(mScene->GetTimeOfDay(), SceneTime({14, 30, 5}));

    // cut short, or a time off the clock: refused, the event unchanged
    for (const auto& [hours, minutes, seconds, count] :
         {std::tuple{1, 2, 3, 2}, std::tuple{24, 0, 0, 3}, std::tuple{0, 60, 0, 3}, std::tuple{0, 0, -1, 3}})
    {
        EMemoryArchive bad;
        // The fourth number of a row is how many values get written. The first row holds a valid
        // time but writes two of its three integers; the others are complete but out of range with
        // hour 24, minute 60 and second -1.
        const int32_t values[3] = {hours, minutes, seconds};
        for (int32_t k = 0; k < count; ++k)
            bad.WriteInt(values[k]);
        EMemoryArchive badIn(*bad.GetStream());
        // 7, 8, 9 appear in none of the bad rows, so a field that was overwritten would show. In
        // the first row the hour can be read and is valid, and it must still not reach the event:
        // all three values have to pass before any is stored.
        MPUpdateSceneTimeEvent event(7, 8, 9);
        EXPECT_FALSE(event.Read(&badIn)) << hours << " " << minutes << " " << seconds;
        EXPECT_EQ(event.mHours, 7);
        EXPECT_EQ(event.mSeconds, 9);
    }
}

// Runs a tick with neither a game nor the editor: terrain, weather, ground prints and scan effects
// still have to move on.
TEST_F(SceneTickTest, WithoutGameAndEditorTheEnvironmentStillRuns)
{
    Terrain* terrain = Terrain::GetInstance();
    ASSERT_NE(terrain, nullptr);
    // The environment steps by this frame delta. The core time stays at 0 throughout the test and
    // plays no part.
    mClock.mDelta = 0.02f;
    // a print that has faded out and one that has not
    auto* faded = new ETrackPrint();
    faded->mShade = 0;
    mScene->GetTrackPrints().emplace_back(faded);
    mScene->GetTrackPrints().emplace_back(new ETrackPrint());
    mScene->GetTrackPrints().back()->mShade = 200;
    EVehicle* drone = Add(new EVehicle());
    // The effect is a local that the scene knows by pointer, so it has to be taken out again
    // before the test returns.
    EDroneScanEffect effect(drone);
    mScene->AddDroneScanEffect(&effect);

    // the storm starts shown and drifts with the wind while shown; a flash
    // whose start lies ahead ends at the thunder's next update
    mScene->GetWind().SetStrength(1.0f);
    mScene->GetWind().SetDirection(0.0f);
    WeatherStorm& storm = mScene->GetStorm();
    ASSERT_TRUE(storm.IsVisible());
    WeatherFlash& flash = mScene->GetFlash();
    // The flash is triggered while the source says 1000. Afterwards the source goes back to 900,
    // which puts the start 100 ticks into the future.
    flash.SetTickSource([] { return 1000u; });
    flash.SetIntensity(0.5f);
    flash.TriggerFlash(100);
    flash.SetTickSource([] { return 900u; });

    mScene->Tick();
    EXPECT_EQ(terrain->GetActivationCount(), 1);
    EXPECT_FALSE(storm.IsVisible());
    EXPECT_FALSE(flash.IsFlashActive());
    // Only the print with shade 0 has gone; the one with 200 stays.
    EXPECT_EQ(mScene->GetTrackPrints().size(), 1u);
    EXPECT_FLOAT_EQ(effect.GetElapsed(), 0.02f);
    mScene->RemoveDroneScanEffect(&effect);

    storm.SetIntensity(0.5f);
    mScene->Tick();
    EXPECT_TRUE(storm.IsVisible());
    // One step of 0.02 s moves the scroll by 0.02 * 0.4 = 0.008, to 0.992. Two ticks have run, so
    // just one of them moved it.
    EXPECT_FLOAT_EQ(storm.GetScroll0().x, 1.0f - 0.02f * 0.4f);
}

// Uses three finished spots in a row per list. A removal loop that stepped over the neighbour of
// an erased entry would drop the first and third and leave the second.
TEST_F(SceneTickTest, SpotListsWhoseSpotsAllFinishedAreEmptyAfterOneTick)
{
    for (int32_t k = 0; k < 3; ++k)
    {
        auto* print = new ETrackPrint();
        print->mShade = 0;
        mScene->GetTrackPrints().emplace_back(print);
        auto* burned = new EBurnedSpot();
        // The fading state together with an alpha of 0 marks the end of a spot's life; a track
        // print needs just a shade of 0.
        burned->mState = EBurnedSpot::kFading;
        burned->mAlpha = 0.0f;
        mScene->GetBurnedSpots().emplace_back(burned);
        auto* blood = new EBloodSpot();
        blood->mState = EBloodSpot::kFading;
        blood->mAlpha = 0.0f;
        mScene->GetBloodSpots().emplace_back(blood);
    }
    mScene->Tick();
    EXPECT_TRUE(mScene->GetTrackPrints().empty());
    EXPECT_TRUE(mScene->GetBurnedSpots().empty());
    EXPECT_TRUE(mScene->GetBloodSpots().empty());
}

// Checks the display flags that hide actors by kind and those that hide them by the beginning of
// their name.
TEST_F(SceneTickTest, EditorFiltersHideKindsAndNamePrefixes)
{
    EPerson* plain = Add(new EPerson(), u"walker");
    EPerson* s2 = Add(new EPerson(), u"s2_guard");
    // The capital S is deliberate: the prefix test for s1 must ignore case.
    EPerson* s1 = Add(new EPerson(), u"S1_crowd");
    EVehicle* car = Add(new EVehicle(), u"s2_car");
    EObject* bench = Add(new EObject(), u"bench");

    struct Case
    {
        uint32_t flags;
        bool plainHidden, s2Hidden, s1Hidden, carHidden, benchHidden;
    };
    const Case cases[] = {
        {0, false, false, false, false, false},
        // bit 4: every person, whatever its name
        {1u << 4, true, true, true, false, false},
        // bit 31: names beginning with s2, of every kind
        {1u << 31, false, true, false, true, false},
        // bit 20: names beginning with s1
        {1u << 20, false, false, true, false, false},
        {(1u << 5) | (1u << 7), false, false, false, true, true},
    };
    // All rows run on the same actors, so each one also shows that what the row before had hidden
    // comes back. The guard s2, for example, is hidden in rows two and three and visible in row
    // four.
    EnterEditorWithFlags(0);
    for (const Case& c : cases)
    {
        mFlags = c.flags;
        mScene->Tick();
        EXPECT_EQ(plain->IsHidden(), c.plainHidden) << c.flags;
        EXPECT_EQ(s2->IsHidden(), c.s2Hidden) << c.flags;
        EXPECT_EQ(s1->IsHidden(), c.s1Hidden) << c.flags;
        EXPECT_EQ(car->IsHidden(), c.carHidden) << c.flags;
        EXPECT_EQ(bench->IsHidden(), c.benchHidden) << c.flags;
    }
}

TEST_F(SceneTickTest, EditorObjectsPauseAnimationsAndShowOverlaysAndUpperParts)
{
    EOpenHouse* house = Add(new EOpenHouse());
    EPerson* person = Add(new EPerson());
    // The three bits are set and cleared together, so the test pins their joint effect and not
    // which bit does what.
    EnterEditorWithFlags((1u << 25) | (1u << 24) | (1u << 0));
    // A local that the person points to after the first tick. The tick with flags 0 sets that
    // pointer back to null before the prototype goes out of scope.
    EPrototype overlay(EPrototype::kTypePerson, BLWString(u""), BLWString(u"overlay"), BLWString(u""));
    GetEditorHooks().overlayModel = [&overlay] { return &overlay; };
    mScene->Tick();
    EXPECT_TRUE(house->AreAnimationsPaused());
    EXPECT_EQ(person->GetOverlayPrototype(), &overlay);

    mFlags = 0;
    mScene->Tick();
    EXPECT_FALSE(person->AreAnimationsPaused());
    EXPECT_EQ(person->GetOverlayPrototype(), nullptr);
}

// Four actors give three labels: a plain object called Unnamed gets none, while a person of that
// name gets one because it has a target text.
TEST_F(SceneTickTest, EditorLabelsShowNamesAndTargetTexts)
{
    EnterEditorWithFlags(0);
    EObject* bench = Add(new EObject(), u"bench");
    bench->SetPosition(kit::Vector(100, 200, 5));
    bench->ResetBoundingBox();
    bench->ExtendBoundingBox(kit::Vector(0, 0, 0));
    bench->ExtendBoundingBox(kit::Vector(10, 10, 30));
    Add(new EObject(), u"Unnamed");
    EPerson* walker = Add(new EPerson(), u"Unnamed");
    // The second target text appears after "!->" in the label; the first one, left empty, appears
    // after "->".
    walker->mTargetTexts[1] = BLWString(u"gate");
    EVehicle* car = Add(new EVehicle(), u"car");

    kit::GetRenderer().UpdateScreen();
    mScene->Tick();
    std::vector<std::string> labels;
    for (const kit::Text3D& label : Frame().labels)
        labels.push_back(label.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"bench", "\"Unnamed\" ->\"\" !->\"gate\"", "car"}));
    // The label floats at the top of the box: position height 5 plus box top 30 gives 35.
    EXPECT_FLOAT_EQ(Frame().labels[0].position.z, 35.0f);
    EXPECT_EQ(Frame().labels[0].color, BLColor(uint8_t(0), uint8_t(0), uint8_t(255), uint8_t(255)).ToRGBA());

    // bit 30 hides the labels; bit 7 hides objects and their labels
    mFlags = 1u << 7;
    kit::GetRenderer().UpdateScreen();
    mScene->Tick();
    // The bench has lost its label, so the walker and the car remain and the car moves up to index
    // 1.
    ASSERT_EQ(Frame().labels.size(), 2u);
    EXPECT_EQ(Frame().labels[1].text, "car");
    mFlags = 1u << 30;
    kit::GetRenderer().UpdateScreen();
    mScene->Tick();
    EXPECT_TRUE(Frame().labels.empty());
    (void)car;
}

// The interval check is strict: more than 600 s must have passed since the last save or the last
// tick with autosave off.
TEST_F(SceneTickTest, AutosaveRunsOnlyWhenOnAndAtMostEvery600Seconds)
{
    double now = 5000.0;
    // The source reads the local by reference, so adding to it moves the timer without waiting.
    kit::GetTimer().SetClockSource([&now] { return now; });
    EnterEditorWithFlags(0);
    bool enabled = false;
    std::vector<std::u16string> saved;
    GetEditorHooks().autosaveEnabled = [&enabled] { return enabled; };
    GetEditorHooks().saveMap = [&saved](const BLWString& path)
    {
        saved.emplace_back(path.GetText());
        return true;
    };

    // off: nothing, however long
    mScene->Tick();
    // Ticks with the option off still move the reference point. This one puts it at 7000, so the
    // 2000 s before it do not count later.
    now += 2000.0;
    mScene->Tick();
    EXPECT_TRUE(saved.empty());

    // on: the interval counts from the last tick that had it off
    enabled = true;
    // 7600 - 7000 = 600, which is not yet more than the interval.
    now += 600.0;
    mScene->Tick();
    EXPECT_TRUE(saved.empty()) << "600 s exactly is not more than 600 s";
    // 7601 - 7000 = 601, so the map is saved.
    now += 1.0;
    mScene->Tick();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], u"mod:/Maps/autosave.k7m");
    // 2601 is 2000 + 600 + 1, the seconds since the clock source was installed at 5000.
    EXPECT_TRUE(mConsole->Has("Autosave map to mod:/Maps/autosave.k7m done! (2601)"))
        << mConsole->Lines().back();
    // Counts from the save at 7601: 599 s are too few, and the 2 s added below make it 601.
    now += 599.0;
    mScene->Tick();
    EXPECT_EQ(saved.size(), 1u);
    now += 2.0;
    mScene->Tick();
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(SceneTickTest, TheFirstTickHandsTheTimeToTheSunOnce)
{
    // Set before the hook is installed, so the list records what the ticks tell and not this call.
    mScene->SetTimeOfDay(6, 30, 0);
    std::vector<int32_t> told;
    GetSceneAppHooks().timeOfDay = [&told](const float*, const kit::Vector&, const kit::Vector&,
                                           const int32_t* hours, const int32_t*, const int32_t*)
    { told.push_back(*hours); };
    mScene->Tick();
    EXPECT_EQ(told, (std::vector<int32_t>{6}));
    EXPECT_EQ(mScene->GetSun()->GetHours(), 6);
    mScene->Tick();
    EXPECT_EQ(told.size(), 1u);
}

// The highlight needs a game but no mission, and it follows the selection of the acting player.
TEST_F(SceneTickTest, ASelectedPontoonHighlightsFreeBridgeInstallPoints)
{
    QOR::Game* game = StartGame(0);
    // One entry per install point and tick, in the order the points were created. Hidden points
    // are reported as well, with false.
    std::vector<bool> markers;
    GetSceneAppHooks().setRadarMarker = [&markers](const kit::Vector&, bool shown)
    { markers.push_back(shown); };
    auto* free = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
    auto* installed = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
    installed->MarkInstalled();
    EVehicle* pontoon = Add(new EVehicle());
    // Function type 2 is what makes the vehicle count as a pontoon here.
    pontoon->SetFunctionType(2);

    mScene->Tick();
    EXPECT_FALSE(free->AreMarkersShown());
    EXPECT_EQ(markers, (std::vector<bool>{false, false}));

    mScene->AddToSelectionOf(game->GetActingPlayerIndex(), pontoon, false);
    markers.clear();
    mScene->Tick();
    EXPECT_TRUE(free->AreMarkersShown());
    EXPECT_TRUE(free->IsFullRing());
    EXPECT_FALSE(installed->AreMarkersShown());
    EXPECT_EQ(markers, (std::vector<bool>{true, false}));

    // a pontoon busy with its bridge is not ready
    pontoon->mPontoonState[1] = 1;
    // The pontoon is still selected, so its changed state alone takes the highlight away.
    mScene->Tick();
    EXPECT_FALSE(free->AreMarkersShown());
}

// Which waiting points light up depends on the combination of selected boats, not on any boat
// being selected.
TEST_F(SceneTickTest, BoatsHighlightTheWaitingPointsOfTheirKind)
{
    QOR::Game* game = StartGame(0);
    auto* kind6 = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    kind6->mKind = 6;
    auto* kind7 = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    kind7->mKind = 7;
    auto* other = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    other->mKind = 3;
    // Shown beforehand, so that a tick which touched this kind and hid it would be noticed.
    other->ShowLandingMarker(true, true);
    EVehicle* fireBoat = Add(new EVehicle());
    fireBoat->SetFunctionType(12);
    EVehicle* transporter = Add(new EVehicle());
    transporter->SetFunctionType(13);
    transporter->mRampDown = true;

    // Kind 6 shows when exactly one of the two boats is selected. Kind 7 follows the fire boat
    // alone, and its marker is inverted when the transporter is selected too. transporterFlag is
    // compared only while kind 7 shows, so its value in the third row has no effect.
    struct Case
    {
        bool fireBoat, transporter;
        bool show6, show7, transporterFlag;
    };
    const Case cases[] = {
        {false, false, false, false, false},
        {true, false, true, true, false},
        {false, true, true, false, true},
        // both selected: kind 6 wants exactly one of them
        {true, true, false, true, true},
    };
    const int32_t slot = game->GetActingPlayerIndex();
    for (const Case& c : cases)
    {
        // Each row builds its selection from nothing, as the selection would otherwise grow from
        // row to row.
        mScene->ClearSelectionOf(slot, false);
        if (c.fireBoat)
            mScene->AddToSelectionOf(slot, fireBoat, false);
        if (c.transporter)
            mScene->AddToSelectionOf(slot, transporter, false);
        mScene->Tick();
        EXPECT_EQ(kind6->IsMarkerShown(), c.show6) << c.fireBoat << c.transporter;
        EXPECT_EQ(kind7->IsMarkerShown(), c.show7) << c.fireBoat << c.transporter;
        if (c.show7)
        {
            EXPECT_EQ(kind7->IsMarkerInverted(), c.transporterFlag);
        }
        // other kinds are left alone
        EXPECT_TRUE(other->IsMarkerShown());
    }

    // a disabled point is hidden
    kind7->SetActive(false);
    mScene->ClearSelectionOf(slot, false);
    // The fire boat alone showed kind 7 in the second row, so it is the disabling that hides the
    // point now.
    mScene->AddToSelectionOf(slot, fireBoat, false);
    mScene->Tick();
    EXPECT_FALSE(kind7->IsMarkerShown());
}

// Covers which houses lose their light mode when a ladder vehicle or a rescuer is selected, and
// which of them the pass does not visit at all.
TEST_F(SceneTickTest, OpenHouseLightsGoOutUnlessSkipped)
{
    QOR::Game* game = StartGame(0);
    const int32_t slot = game->GetActingPlayerIndex();
    // the entrance up a floor (200) or on the ground (50)
    auto makePrototype = [](float entranceHeight, const char16_t* path)
    {
        auto prototype =
            std::make_unique<EOpenHousePrototype>(BLWString(u""), BLWString(u"House"), BLWString(path));
        EPrototypeDoor door;
        door.mId = 1;
        door.mEntrance = true;
        door.SetPosition(kit::Vector(100.0f, 0.0f, entranceHeight));
        prototype->AddDoor(door);
        return prototype;
    };
    // These prototypes die at the end of the test body, before TearDown runs, so the houses that
    // point to them have to be cleared from the scene first.
    const auto upstairs = makePrototype(200.0f, u"upstairs.k7p");
    const auto ground = makePrototype(50.0f, u"ground.k7p");
    auto addHouse = [this](EPrototype* prototype, uint8_t ladderInstalled, uint32_t flags, int32_t jumpPad)
    {
        EOpenHouse* house = Add(new EOpenHouse(prototype));
        house->mLadderInstalled = ladderInstalled;
        house->mFlags = flags;
        house->mJumpPadState = jumpPad;
        // Starts at 1, so a house that was visited and not skipped can be told by its 0.
        house->SetHouseLightMode(1);
        return house;
    };
    // The houses differ in one point each: a ground entrance, the ladder's target, flag bit 6, a
    // jump pad state of 2, and nothing special.
    EOpenHouse* narrow = addHouse(ground.get(), 0, 0, 0);
    EOpenHouse* aimedAt = addHouse(upstairs.get(), 1, 0, 0);
    EOpenHouse* bit6 = addHouse(upstairs.get(), 0, 1u << 6, 0);
    EOpenHouse* waiting = addHouse(upstairs.get(), 0, 0, 2);
    EOpenHouse* calm = addHouse(upstairs.get(), 0, 0, 0);
    EVehicle* ladder = Add(new EVehicle());
    ladder->SetFunctionType(6);
    // The ladder refers to its house by id and not by pointer.
    ladder->mLadderTargetId = aimedAt->GetId();
    EPerson* rescuer = Add(new EPerson());
    rescuer->GetRole()->mType = 8;
    // a house with a ground entrance is never visited: its light stays
    auto lightOf = [](EOpenHouse* house, int32_t visited)
    { return house->HasGroundEntrance() ? 1 : visited; };

    // the ladder alone: the aimed-at house and the bit-6 house keep their
    // light, the narrow one is never touched
    mScene->AddToSelectionOf(slot, ladder, false);
    mScene->Tick();
    // Its ground entrance keeps this house out of the pass, whatever is selected.
    EXPECT_EQ(narrow->GetHouseLightMode(), 1);
    EXPECT_EQ(aimedAt->GetHouseLightMode(), 1);
    EXPECT_EQ(bit6->GetHouseLightMode(), 1);
    EXPECT_EQ(waiting->GetHouseLightMode(), lightOf(waiting, 0));
    EXPECT_EQ(calm->GetHouseLightMode(), lightOf(calm, 0));

    // two selected: no house is visited
    for (EOpenHouse* house : {aimedAt, bit6, waiting, calm})
        house->SetHouseLightMode(1);
    // The ladder stays selected and the rescuer joins it, so the selection has two members.
    mScene->AddToSelectionOf(slot, rescuer, false);
    mScene->Tick();
    EXPECT_EQ(calm->GetHouseLightMode(), 1);

    // the rescuer alone keeps the light of houses without a jump pad
    mScene->ClearSelectionOf(slot, false);
    mScene->AddToSelectionOf(slot, rescuer, false);
    mScene->Tick();
    EXPECT_EQ(calm->GetHouseLightMode(), 1);
    // The one house with a jump pad state other than 0, so the rescuer does not protect its light.
    EXPECT_EQ(waiting->GetHouseLightMode(), lightOf(waiting, 0));
    EXPECT_EQ(aimedAt->GetHouseLightMode(), 1);
    // the houses go before their prototypes
    mScene->Clear();
}

// A trigger marks an object that both stands in its volume and passes the filter made of its
// detect flags and target name.
TEST_F(SceneTickTest, EditorTriggersMarkTheFirstObjectThatPassesTheirFilter)
{
    EnterEditorWithFlags(0);
    auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
    trigger->SetName(BLWString(u"gate"));
    EPolygon outline;
    outline.SetRecordUndo(false);
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}})
        outline.AddPoint(x, y, 0.0f, false);
    trigger->SetOutline(outline);
    trigger->SetHeight(100.0f);
    // Called after outline and height are set, as the volume is built from both.
    trigger->RebuildVolume();
    // persons standing in the grid with boxes of 20 around their feet
    const auto standAt = [this](EPerson* person, float x, float y)
    {
        // The box is given in world coordinates and the actor's position is left alone, so these
        // checks rest on the box and the grid entry. For the visitor the box spans 40 to 60 in x
        // and y, well inside the square of 100.
        person->ResetBoundingBox();
        person->ExtendBoundingBox(x - 10.0f, y - 10.0f, 0.0f);
        person->ExtendBoundingBox(x + 10.0f, y + 10.0f, 80.0f);
        mScene->GetGrid().InsertActor(person);
    };
    EPerson* inside = Add(new EPerson(), u"visitor");
    standAt(inside, 50.0f, 50.0f);
    EPerson* outside = Add(new EPerson(), u"gate");
    // Carries the trigger's own name but has its box at 490 to 510, far outside the volume, so a
    // match by name alone must not mark it.
    standAt(outside, 500.0f, 50.0f);

    struct Case
    {
        // Bits 1 and 2 together stand for objects and vehicles, 4 for persons, and 8 adds the
        // match by name. VISITOR finds visitor, so the match ignores case.
        int32_t mode;
        const char16_t* target;
        bool marked;
    };
    const Case cases[] = {
        {4, u"", true},            // persons
        {3, u"", false},           // objects and vehicles only
        {4 | 8, u"VISITOR", true}, // persons named like the target
        {4 | 8, u"other", false},
        {8, u"", false}, // named like the trigger: the one named so is outside
    };
    const uint32_t highlight = BLColor(uint8_t(100), uint8_t(255), uint8_t(255), uint8_t(255)).ToRGBA();
    for (const Case& c : cases)
    {
        trigger->mDetectFlags = c.mode;
        trigger->mTargetName = BLWString(c.target);
        kit::GetRenderer().UpdateScreen();
        mScene->Tick();
        bool found = false;
        // Colour and line width together identify the mark among the other boxes that the editor
        // may draw.
        for (const kit::Box3D& box : Frame().boxes)
            found |= box.color == highlight && box.width == 4.0f;
        EXPECT_EQ(found, c.marked) << c.mode;
    }

    // a trigger whose mesh the editor hides draws nothing
    trigger->mDetectFlags = 4;
    // With detect flags 4 the visitor was marked in the first row, so the empty frame is due to
    // bit 10.
    mFlags = 1u << 10;
    kit::GetRenderer().UpdateScreen();
    mScene->Tick();
    EXPECT_TRUE(Frame().boxes.empty());
}

TEST_F(SceneTickTest, TheVoiceGridShowsInTheEditorAndHidesInGame)
{
    EVoiceGrid* grid = mScene->GetVoiceGrid();
    EnterEditorWithFlags(0);
    bool option = true;
    GetEditorHooks().voiceGridEnabled = [&option] { return option; };
    mScene->Tick();
    EXPECT_TRUE(grid->IsVisible());

    // in the editor with a game controller the feedback hides it, and the
    // editor's step after it shows it again
    StartGame(0);
    mScene->Tick();
    EXPECT_TRUE(grid->IsVisible());
    // Dropping the editor hooks leaves just the game controller, whose step hides the grid with no
    // editor step after it.
    GetEditorHooks() = EditorHooks();
    mScene->Tick();
    EXPECT_FALSE(grid->IsVisible());
}

TEST_F(SceneTickTest, TheCompassShowsTheCameraHeading)
{
    EnterEditorWithFlags(0);
    // The compass centre lies 100 pixels in from the right and bottom edges: 1000 - 100 = 900 and
    // 800 - 100 = 700. The letters sit 50 pixels around it, so N is at 850.
    kit::GetMainRenderContext().SetSize(1000, 800);
    // looking along +x: "N" lies 50 pixels before the centre on the x axis
    mScene->GetCamera()->SetOrientation(0.0f, 30.0f, 0.0f);
    kit::GetRenderer().UpdateScreen();
    mScene->Tick();
    EXPECT_TRUE(HasText("N", 850.0f, 700.0f));
    EXPECT_TRUE(HasText("S", 950.0f, 700.0f));
    EXPECT_TRUE(HasText("W", 900.0f, 750.0f));
    EXPECT_TRUE(HasText("E", 900.0f, 650.0f));
    EXPECT_EQ(Frame().triangles.size(), 4u);

    // hidden with the application's overlays
    GetSceneAppHooks().overlaysHidden = [] { return true; };
    kit::GetRenderer().UpdateScreen();
    mScene->Tick();
    EXPECT_FALSE(HasText("N", 850.0f, 700.0f));
}

TEST_F(SceneTickTest, TheMouseReadoutPrintsThePointAndTheObjectUnderIt)
{
    k7_showmousepos.SetBool(true);
    EnterEditorWithFlags(0);
    GetEditorHooks().mousePosition = [](float& x, float& y)
    {
        x = 10.0f;
        y = 20.0f;
        return true;
    };
    GetEditorHooks().pickWorldPosition = [](float x, float y, kit::Vector& out)
    {
        // For the mouse at 10, 20 this gives 105, -74 and 2.9. The readout shows 105 -74 2, so the
        // height is cut off and not rounded.
        out = kit::Vector(x * 10.5f, y * -3.7f, 2.9f);
        return true;
    };
    kit::GetRenderer().UpdateScreen();
    mScene->Tick();
    EXPECT_TRUE(HasText("105 -74 2", 400.0f, 20.0f));
    k7_showmousepos.SetBool(false);
    kit::GetRenderer().UpdateScreen();
    mScene->Tick();
    EXPECT_TRUE(Frame().texts.empty() || !HasText("105 -74 2", 400.0f, 20.0f));
}

// Detail polygons depend on the editor mode as well as on a filter bit; the other kinds follow
// their filter bits alone.
TEST_F(SceneTickTest, EditorDisplayOfSimpleActorsFollowsTheModeAndTheFilters)
{
    EnterEditorWithFlags(0);
    int32_t mode = 0;
    GetEditorHooks().mode = [&mode] { return mode; };
    auto* polygon = static_cast<EDetailPolygon*>(mScene->CreateDetailPolygon());
    auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
    // a triangle: fewer points never make a virtual object active
    area->GetOutline().SetRecordUndo(false);
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, 100.0f}})
        area->GetOutline().AddPoint(x, y, 0.0f, false);
    auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
    auto* waiting = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    auto* entry = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
    // Switched off on purpose: the first tick has to turn it on again, as no mode or flag in the
    // table hides entry points.
    entry->SetShowInEditor(false);

    struct Case
    {
        int32_t mode;
        uint32_t flags;
        bool polygon, area, trigger, waiting;
    };
    // Modes 0x10000 and 0x800 show detail polygons unless bit 8 is set. Bits 9, 10 and 11 hide
    // virtual objects, triggers and waiting points in that order, and leave the polygon alone.
    const Case cases[] = {
        {0, 0, false, true, true, true},
        {0x10000, 0, true, true, true, true},
        {0x800, 0, true, true, true, true},
        // bit 8 keeps detail polygons off even in their mode
        {0x800, 1u << 8, false, true, true, true},
        {0x10000, (1u << 9) | (1u << 10) | (1u << 11), true, false, false, false},
    };
    for (const Case& c : cases)
    {
        mode = c.mode;
        mFlags = c.flags;
        mScene->Tick();
        EXPECT_EQ(polygon->IsVisible(), c.polygon) << c.mode << " " << c.flags;
        EXPECT_EQ(area->IsActive(), c.area) << c.flags;
        EXPECT_EQ(trigger->IsMeshVisible(), c.trigger) << c.flags;
        EXPECT_EQ(waiting->IsShownInEditor(), c.waiting) << c.flags;
        EXPECT_TRUE(entry->IsShownInEditor());
    }
}

TEST_F(SceneTickTest, AnEditorCallThatRemovesObjectsEndsTheirPass)
{
    EnterEditorWithFlags(0);
    RecordingPerson* a = AddRecorder("a");
    RecordingPerson* b = AddRecorder("b");
    RecordingPerson* c = AddRecorder("c");
    // a takes c out of the scene, b takes itself out: c is not visited, b
    // gets nothing after its own removal (persons hidden by bit 4)
    mFlags = 1u << 4;
    a->mOnSync = [this, c] { mScene->RemoveActor(c); };
    b->mOnSync = [this, b] { mScene->RemoveActor(b); };
    mScene->Tick();
    EXPECT_EQ(mLog, (CallLog{"a sync", "b sync"}));
    // The filter is applied after the sync call: a stays in the scene and gets hidden, while b
    // left during its sync and is no longer touched.
    EXPECT_TRUE(a->IsHidden());
    EXPECT_FALSE(b->IsHidden());
    EXPECT_EQ(mScene->GetGenericObjects().GetCount(), 1);
    // the editor keeps what it removed
    delete b;
    delete c;
}

TEST_F(SceneTickTest, TheRendererDebugSwitchDrawsTheGridsDebugView)
{
    int32_t lines = 0;
    // The hook counts into a local, and TearDown does not reset the world hooks, so it has to be
    // cleared before the test returns.
    GetWorldHooks().drawLine3D = [&lines](const kit::Vector&, const kit::Vector&, uint8_t, uint8_t, uint8_t,
                                          uint8_t, float) { ++lines; };
    mScene->Tick();
    EXPECT_EQ(lines, 0);
    r_debug.SetBool(true);
    mScene->Tick();
    r_debug.SetBool(false);
    GetWorldHooks().drawLine3D = nullptr;
    // one line per grid corner
    EXPECT_EQ(lines, SceneGrid::kWidth * SceneGrid::kWidth);
}

TEST_F(SceneTickTest, AmbientSoundFollowsItsSwitch)
{
    EAmbientSoundManager* sounds = mScene->GetAmbientSounds();
    ASSERT_NE(sounds, nullptr);
    mScene->Tick();
    EXPECT_EQ(sounds->GetUpdateCount(), 1);
    // Taken after the first tick, so that stops from the scene's start do not count.
    const int32_t stops = sounds->GetStopCount();
    k7_ambientsound.SetBool(false);
    mScene->Tick();
    k7_ambientsound.SetBool(true);
    // With the switch off the manager is not updated but stopped, once for the one tick.
    EXPECT_EQ(sounds->GetUpdateCount(), 1);
    EXPECT_EQ(sounds->GetStopCount(), stops + 1);
}

TEST_F(SceneTickTest, TheOcclusionPassRunsInGameWhileSwitchedOn)
{
    SceneAppHooks& app = GetSceneAppHooks();
    app.hasOcclusionQueries = [] { return true; };
    // Reports everything as occluded, so each pass that reaches the vehicle must raise its
    // counter.
    app.isOccluded = [](const void*, const kit::BoundingBox&) { return true; };
    // The visible area has to cover the vehicle's box of 50 to 150, as the pass would otherwise
    // have no reason to look at it.
    ASSERT_TRUE(mScene->GetGrid().UpdateVisibleArea(
        kit::Vector(-1000.0f, -1000.0f, 0.0f), kit::Vector(1000.0f, -1000.0f, 0.0f),
        kit::Vector(1000.0f, 1000.0f, 0.0f), kit::Vector(-1000.0f, 1000.0f, 0.0f)));
    kit::Entity entity;
    EVehicle* vehicle = new EVehicle();
    vehicle->SetFunctionType(1);
    vehicle->SetPosition(kit::Vector(100.0f, 100.0f, 0.0f));
    vehicle->ExtendBoundingBox(kit::Vector(50.0f, 50.0f, 0.0f), kit::Vector(150.0f, 150.0f, 100.0f));
    // The entity is a local, so the vehicle is removed from the scene before the test ends.
    vehicle->SetEntity(&entity);
    Add(vehicle);
    mScene->GetGrid().InsertActor(vehicle);

    // without a game controller there is no pass
    mScene->Tick();
    EXPECT_EQ(vehicle->mOcclusionCounter, 0);
    StartGame(0);
    mScene->Tick();
    EXPECT_EQ(vehicle->mOcclusionCounter, 1);
    // switched off, the counter stays as it is
    k7_doocclusion.SetBool(false);
    mScene->Tick();
    k7_doocclusion.SetBool(true);
    // A pass would have raised the counter again, to 2.
    EXPECT_EQ(vehicle->mOcclusionCounter, 1);
    mScene->RemoveActor(vehicle);
}

TEST_F(SceneTickTest, TheVisibleAreaFollowsAMovedCameraAndAStillOneIsNotTracedAgain)
{
    // flat ground at height 0 under the whole map, counting the rays
    int32_t rays = 0;
    BLWorldHooks& hooks = GetWorldHooks();
    // The previous hook is put back at the end, because the new one counts into a local variable.
    const auto kept = hooks.physicsRaycast;
    hooks.physicsRaycast = [&rays](const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                                   kit::Vector& impact, kit::Vector& normal, float& distance)
    {
        ++rays;
        // Level and upward rays never meet the ground, and leaving here also avoids a division by
        // zero below.
        if (direction.z >= 0.0f)
            return false;
        // Distance along the ray to height 0: from a height of 3000 with a direction z of -0.5 it
        // is 3000 / 0.5 = 6000.
        distance = -origin.z / direction.z;
        impact = origin + direction * distance;
        normal = kit::Vector(0.0f, 0.0f, 1.0f);
        return distance <= maxDistance;
    };
    kit::GetMainRenderContext().SetSize(1000, 800);
    ESceneCamera* camera = mScene->GetCamera();
    camera->SetActive(true);
    camera->SetOrientation(0.0f, 60.0f, 0.0f);
    camera->SetPosition(kit::Vector(-8000.0f, -8000.0f, 3000.0f));
    auto rect = [this]
    {
        std::vector<int32_t> r(4);
        mScene->GetGrid().GetVisibleRect(r[0], r[1], r[2], r[3]);
        return r;
    };

    mScene->Tick();
    // One trace of the visible area takes four rays, so the count rises in steps of four.
    EXPECT_EQ(rays, 4);
    const std::vector<int32_t> first = rect();
    EXPECT_NE(first, std::vector<int32_t>(4, 0));
    // a still camera keeps its area without a ray
    mScene->Tick();
    mScene->Tick();
    EXPECT_EQ(rays, 4);
    EXPECT_EQ(rect(), first);

    // moved, the area is traced again and follows it; so does a turn
    camera->SetPosition(kit::Vector(8000.0f, 8000.0f, 3000.0f));
    mScene->Tick();
    EXPECT_EQ(rays, 8);
    const std::vector<int32_t> moved = rect();
    // The camera moved by 16000 along both axes, so the lower bounds of the rectangle must grow in
    // both.
    EXPECT_GT(moved[0], first[0]);
    EXPECT_GT(moved[1], first[1]);
    mScene->Tick();
    EXPECT_EQ(rays, 8);
    // The position stays the same here; the turn alone must cause a new trace.
    camera->SetOrientation(90.0f, 60.0f, 0.0f);
    mScene->Tick();
    EXPECT_EQ(rays, 12);
    EXPECT_NE(rect(), moved);
    camera->SetActive(false);
    hooks.physicsRaycast = kept;
}
