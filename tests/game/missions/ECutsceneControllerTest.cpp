// The cutscene controller: the cutscene state and its restore (speed,
// clip, timers, HUD and supervisor), the letterbox's slide-in and timed
// phase with a pending end, the black hold, the shake, the camera moves
// (turn, zoom, path run, follow and look-at) with targets that leave the
// scene, the camera shake event and the mission base's letterbox helpers.

#include "game/missions/ECutsceneController.h"
#include "../map/AreaTestFixture.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPCameraEvents.h"
#include "game/events/MPEventIds.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EObject.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace cutscenetest
{

// A core clock that moves when a test writes now and at no other time. The frame delta is fixed at
// 0, so the expected positions in these tests follow from differences between core times or from
// game clock ticks.
class HandTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 0.0;
};

// Points at the running fixture's mLog. The hooks are lambdas without captures and the mission has
// no link to the fixture, so both reach the log through this global. It is null outside SetUp and
// TearDown, and Log then drops the line.
std::vector<std::string>* g_log = nullptr;

void Log(const std::string& line)
{
    if (g_log != nullptr)
        g_log->push_back(line);
}

// Writes the mission callbacks into the same log as the HUD and supervisor hooks, so that one
// comparison of the log checks the order across all of them.
class LogMission : public EMission
{
public:
    void OnCutsceneEnd() override { Log("cutscene end"); }
    void OnCutsceneCameraDone() override { Log("camera done"); }
};

// Runs the controller against a scene camera with a known pose, a fixed screen size and clip
// planes, and a hand-set time. By default the mission stands alone without a game. Tests that need
// pausing, clients or a mission update call GameWithMission first, because it replaces the mission
// and with it the controller.
class CutsceneTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        g_log = &mLog;
        SetCoreTimeSource(&mTime);
        // The render context outlives a test, so its size and clip planes are read here before
        // they are overwritten, and TearDown writes them back.
        kit::GetMainRenderContext().GetSize(mWidth, mHeight);
        kit::GetMainRenderContext().GetClipPlanes(mNear, mFar);
        // Expected bar heights are in pixels of this size: bars that are fully in measure 128, and
        // a closed screen has two bars of 384, half of 768. The planes 10 and 50000 differ from
        // the 100 and 100000 a cutscene sets, so a restore can be told from no change.
        kit::GetMainRenderContext().SetSize(1024, 768);
        kit::GetMainRenderContext().SetClipPlanes(10.0f, 50000.0f);
        SessionHooks& session = GetSessionHooks();
        session.hideHud = [] { Log("hide hud"); };
        session.restoreHud = [] { Log("restore hud"); };
        session.centreCursor = [] { Log("centre cursor"); };
        MissionHooks& hooks = GetMissionHooks();
        hooks.setHudCutscene = [](bool on) { Log(on ? "hud cutscene on" : "hud cutscene off"); };
        hooks.suppressSupervisor = [] { Log("suppress"); };
        hooks.resumeSupervisor = [](float delay)
        { Log("resume " + std::to_string(static_cast<int>(delay))); };
        mMission = std::make_unique<LogMission>();
        mCamera = mScene->GetCamera();
        ASSERT_NE(mCamera, nullptr);
        mCamera->SetPosition(kit::Vector(100.0f, 200.0f, 3000.0f));
        mCamera->SetOrientation(10.0f, 20.0f, 0.0f);
    }
    void TearDown() override
    {
        // The missions go first, while the hooks, the log and the time source are still in place
        // for whatever their destruction calls. The time source and g_log are then cleared because
        // they point at members of this fixture.
        mMission.reset();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        GetMissionHooks() = MissionHooks();
        GetSessionHooks() = SessionHooks();
        kit::GetMainRenderContext().SetSize(mWidth, mHeight);
        kit::GetMainRenderContext().SetClipPlanes(mNear, mFar);
        SetCoreTimeSource(nullptr);
        g_log = nullptr;
        AreaTest::TearDown();
    }

    ECutsceneController& Controller() { return Mission().GetCutsceneController(); }
    EMission& Mission()
    {
        // While mMission is set it is the mission under test; once GameWithMission has reset it,
        // the game's own is. Controller() asks here on each call, so a reference kept across
        // GameWithMission would dangle.
        if (mMission != nullptr)
            return *mMission;
        return *QOR::Game::GetInstance()->GetMission();
    }

    // Moves the core time to the second and runs the controller's frame;
    // with a game its clock takes the steps the time has passed.
    void At(double seconds)
    {
        mTime.now = seconds;
        if (QOR::Game* game = QOR::Game::GetInstance(); game != nullptr && !game->IsPaused())
        {
            // Each tick counts as 0.05 s since mTickStart. At(0.5) with a start of 0 stops after
            // 10 ticks, as 9 give 0.45 and 10 give 0.5. The 1e-6 keeps a rounding error from
            // adding an eleventh. The ticks must come before Update, so that the frame sees both
            // clocks at the same moment. A paused game gets none.
            while (static_cast<double>(game->GetClock().GetTickCount() - mTickBase) * 0.05 <
                   seconds - mTickStart - 1e-6)
                game->GetClock().Tick();
        }
        Controller().Update();
    }

    // A game with the mission as its own; the clock counts from now.
    QOR::Game* GameWithMission()
    {
        // The standalone mission is dropped and a new one handed to the game, so timers or
        // cutscene state set up earlier do not carry over. The fixture keeps no pointer to the new
        // mission; TearDown removes it with SetMission(nullptr).
        QOR::Game* game = StartGame(0);
        mMission.reset();
        game->SetMission(new LogMission());
        mTickBase = game->GetClock().GetTickCount();
        mTickStart = mTime.now;
        return game;
    }

    EObject* Object(float x, float y)
    {
        return Place(new EObject(), kit::Vector(x, y, 0.0f), kit::Vector(x + 10.0f, y + 10.0f, 10.0f));
    }

    // Counts whole lines that are equal, not parts: "hud cutscene on" does not count for "hud
    // cutscene".
    int32_t Count(const std::string& line) const
    {
        int32_t n = 0;
        for (const std::string& entry : mLog)
            n += entry == line ? 1 : 0;
        return n;
    }

    HandTime mTime;
    std::vector<std::string> mLog;
    // Null once a game holds the mission, which is how Mission() tells the two set-ups apart.
    std::unique_ptr<LogMission> mMission;
    ESceneCamera* mCamera = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    float mNear = 0.0f;
    float mFar = 0.0f;
    // The clock's tick count and the core time that belong together as the zero point for At. They
    // have to be set as a pair, otherwise At runs too many or too few ticks.
    uint32_t mTickBase = 0;
    double mTickStart = 0.0;
};

// ---- Cutscene state

TEST_F(CutsceneTest, BeginSavesTheStateOnceAndEndRestoresIt)
{
    k7_gamespeed.SetFloat(2.0f);
    ObjectiveRegistry& timers = Mission().GetTimers();
    // Three timers in different states. Begin must list just the one it paused itself: "Stopped"
    // was never marked and "Held" was already paused. If "Held" were listed as well, the end would
    // resume a timer that the mission had paused on purpose.
    timers.AddOrReplace(BLString("Running"), 1, 30.0f);
    timers.MarkDone(BLString("Running"));
    timers.AddOrReplace(BLString("Stopped"), 1, 30.0f);
    timers.AddOrReplace(BLString("Held"), 1, 30.0f);
    timers.MarkDone(BLString("Held"));
    timers.Pause(BLString("Held"));

    Controller().BeginCutscene(false, true);
    EXPECT_TRUE(Controller().IsCutsceneRunning());
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(Controller().GetSavedGameSpeed(), 2.0f);
    float nearClip = 0.0f;
    float farClip = 0.0f;
    kit::GetMainRenderContext().GetClipPlanes(nearClip, farClip);
    EXPECT_FLOAT_EQ(nearClip, 100.0f);
    EXPECT_FLOAT_EQ(farClip, 100000.0f);
    ASSERT_EQ(Controller().GetPausedTimers().size(), 1u);
    EXPECT_EQ(Controller().GetPausedTimers()[0], BLString("Running"));
    EXPECT_TRUE(timers.Find(BLString("Running"))->IsPaused());
    EXPECT_EQ(mLog, (std::vector<std::string>{"hud cutscene on", "suppress"}));

    // a second begin changes nothing, not even the saved speed
    k7_gamespeed.SetFloat(3.0f);
    // Both flags are the opposite of the first call's, and the speed is now 3. Had this begin been
    // taken, the end would restore 3 instead of 2 and resume the supervisor with 0 instead of 3.
    Controller().BeginCutscene(true, false);
    EXPECT_FLOAT_EQ(Controller().GetSavedGameSpeed(), 2.0f);
    EXPECT_EQ(mLog.size(), 2u);

    mCamera->SetPosition(kit::Vector(5.0f, 5.0f, 5.0f));
    mLog.clear();
    Controller().EndCutscene(true, 0.0f);
    EXPECT_FALSE(Controller().IsCutsceneRunning());
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 2.0f);
    kit::GetMainRenderContext().GetClipPlanes(nearClip, farClip);
    EXPECT_FLOAT_EQ(nearClip, 10.0f);
    EXPECT_FLOAT_EQ(farClip, 50000.0f);
    EXPECT_FALSE(timers.Find(BLString("Running"))->IsPaused());
    // the mission's own pause stays
    EXPECT_TRUE(timers.Find(BLString("Held"))->IsPaused());
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().z, 3000.0f);
    EXPECT_FLOAT_EQ(mCamera->GetOrientation().x, 10.0f);
    EXPECT_EQ(mLog, (std::vector<std::string>{"hud cutscene off", "resume 3", "cutscene end"}));

    // not active: nothing
    mLog.clear();
    Controller().EndCutscene(true, 0.0f);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(CutsceneTest, KeptClipAndAForcedResultLeaveThoseAlone)
{
    // The first flag keeps the clip planes, so the values from SetUp are still there during the
    // cutscene. The second flag chooses the supervisor's delay at the end: 3 when true, 0 when
    // false.
    Controller().BeginCutscene(true, false);
    float nearClip = 0.0f;
    float farClip = 0.0f;
    kit::GetMainRenderContext().GetClipPlanes(nearClip, farClip);
    EXPECT_FLOAT_EQ(nearClip, 10.0f);
    EXPECT_FLOAT_EQ(farClip, 50000.0f);
    Mission().SetLost();
    mLog.clear();
    mCamera->SetPosition(kit::Vector(5.0f, 5.0f, 5.0f));
    Controller().EndCutscene(false, 0.0f);
    // without a restore the camera stays; with a result the HUD is the
    // result's
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, 5.0f);
    EXPECT_EQ(mLog, (std::vector<std::string>{"cutscene end"}));
    // hints right away when not asked for later
    Mission().SetForcedResult(0);
    Controller().BeginCutscene(false, false);
    mLog.clear();
    Controller().EndCutscene(false, 0.0f);
    EXPECT_EQ(mLog, (std::vector<std::string>{"hud cutscene off", "resume 0", "cutscene end"}));
}

TEST_F(CutsceneTest, APausedGameIsSavedAtNormalSpeed)
{
    QOR::Game* game = GameWithMission();
    k7_gamespeed.SetFloat(4.0f);
    game->Pause(false, false);
    // Begun during a pause, the cutscene records speed 1 and not the 4 set before the pause. The
    // end writes that 1 back, so the 4 does not return through the controller.
    Controller().BeginCutscene(false, false);
    EXPECT_FLOAT_EQ(Controller().GetSavedGameSpeed(), 1.0f);
    Controller().EndCutscene(false, 0.0f);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f);
}

TEST_F(CutsceneTest, ABlendedRestoreFliesBackToTheSavedPose)
{
    Controller().BeginCutscene(false, false);
    mCamera->SetPosition(kit::Vector(900.0f, 900.0f, 900.0f));
    // A blend time above 0 queues one camera flight to the saved pose, lasting that time. With 0,
    // as in the other tests, the camera is put back directly and has its old position when the
    // call returns.
    Controller().EndCutscene(true, 2.0f);
    ASSERT_EQ(mScene->GetCameraFlights().size(), 1u);
    const CameraLocation* flight = mScene->GetCameraFlights().front();
    EXPECT_FLOAT_EQ(flight->mPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(flight->mPosition.z, 3000.0f);
    EXPECT_FLOAT_EQ(flight->mRotation.y, 20.0f);
    EXPECT_FLOAT_EQ(flight->mDuration, 2.0f);
}

TEST_F(CutsceneTest, AnEndDuringTheTimedPhaseWaitsAndTakesTheLastRequest)
{
    At(0.0);
    Controller().BeginCutscene(false, true);
    mCamera->SetPosition(kit::Vector(5.0f, 5.0f, 5.0f));
    // Starts a timed phase from 0 to 1 s. An EndCutscene that arrives within it is kept as pending
    // and carried out by the Update that finishes the phase, here At(1.0).
    Controller().EndLetterbox(1.0f, false, 0.0f);
    Controller().EndCutscene(true, 0.0f);
    // the camera is back at once, the rest waits
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, 100.0f);
    EXPECT_TRUE(Controller().IsCutsceneRunning());
    EXPECT_TRUE(Controller().HasPendingEnd());
    // A third position tells the two requests apart. If the first one, which asked for a restore,
    // were run at the end of the phase, x would go back to 100 instead of staying at 7.
    mCamera->SetPosition(kit::Vector(7.0f, 7.0f, 7.0f));
    Controller().EndCutscene(false, 0.0f);
    At(0.5);
    EXPECT_TRUE(Controller().IsCutsceneRunning());
    mLog.clear();
    At(1.0);
    EXPECT_FALSE(Controller().IsCutsceneRunning());
    EXPECT_FALSE(Controller().HasPendingEnd());
    // the last request kept the camera where it was
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, 7.0f);
    // the hints come 3 s later: the flag holds until the end has run
    EXPECT_EQ(mLog,
              (std::vector<std::string>{"restore hud", "hud cutscene off", "resume 3", "cutscene end"}));
}

// ---- Letterbox

TEST_F(CutsceneTest, TheBarsSlideInToTheScaledHeight)
{
    // Twice the fixture's size in both directions, set before the bars are asked for. The height
    // grows evenly over the 2 s: 0.5 / 2 * 256 = 64, 1 / 2 * 256 = 128, and from 2 s on it is held
    // at 256.
    kit::GetMainRenderContext().SetSize(2048, 1536);
    At(0.0);
    Mission().ShowLetterbox(2.0f);
    EXPECT_EQ(mLog, (std::vector<std::string>{"hide hud", "centre cursor"}));
    struct Case
    {
        double time;
        float height;
    };
    // scale 2: 256 pixels at the end
    for (const Case& c :
         {Case{0.0, 0.0f}, Case{0.5, 64.0f}, Case{1.0, 128.0f}, Case{2.0, 256.0f}, Case{3.0, 256.0f}})
    {
        SCOPED_TRACE(c.time);
        At(c.time);
        EXPECT_FLOAT_EQ(Controller().GetBarHeight(), c.height);
        EXPECT_TRUE(Controller().AreBarsShown());
    }
    // ignored while they are in
    Controller().ShowLetterbox(1.0f);
    At(3.5);
    EXPECT_FLOAT_EQ(Controller().GetBarHeight(), 256.0f);
    EXPECT_EQ(Count("hide hud"), 1);
}

TEST_F(CutsceneTest, NoSlideTimeTakesTheDefaultAndAHardwareCursorStays)
{
    // Present for the length of this test, and on, which leaves out the centring of the cursor.
    // The start at 10 s shows that the slide is measured from the call: 64 after half a second and
    // 128 after one, so the default slide lasts 1 s.
    ConsoleVar hardware("ui_hardwarecursor", true);
    At(10.0);
    Mission().ShowLetterbox(0.0f);
    EXPECT_EQ(Count("centre cursor"), 0);
    At(10.5);
    EXPECT_FLOAT_EQ(Controller().GetBarHeight(), 64.0f);
    At(11.0);
    EXPECT_FLOAT_EQ(Controller().GetBarHeight(), 128.0f);
}

TEST_F(CutsceneTest, HideLetterboxShrinksTheBarsAndRestoresTheHud)
{
    At(0.0);
    Mission().ShowLetterbox(0.5f);
    At(1.0);
    // The bars have been at 128 since 0.5 s and now shrink over 2 s, so 64 remain at 2 s. The HUD
    // returns when the phase ends at 3 s, not when it begins. The EndLetterbox that follows, if
    // taken, would close to black within 0.1 s and the bars could not be at 64.
    Mission().HideLetterbox(2.0f);
    // a second timed phase is ignored
    Controller().EndLetterbox(0.1f, true, 0.0f);
    At(2.0);
    EXPECT_FLOAT_EQ(Controller().GetBarHeight(), 64.0f);
    EXPECT_EQ(Count("restore hud"), 0);
    At(3.0);
    EXPECT_FALSE(Controller().AreBarsShown());
    EXPECT_FALSE(Controller().IsTimedPhase());
    EXPECT_EQ(Count("restore hud"), 1);
    EXPECT_FALSE(Controller().IsMaskShown());
}

TEST_F(CutsceneTest, CloseToBlackHoldsAndFadesTheMask)
{
    At(0.0);
    // No bars were shown before, yet the close starts from the full letterbox height: 128 + (384 -
    // 128) * 0.5 = 256 at half a second. At 384 the two bars meet in the middle of the 768 pixels.
    // The hold of 2 s counts from there, and the fade then takes 1.5 s, so at 3.75 s the alpha is
    // 255 * (1 - 0.75 / 1.5) = 127.5.
    Controller().EndLetterbox(1.0f, true, 2.0f);
    struct Case
    {
        double time;
        float bars;
        bool mask;
        float alpha;
        int32_t cameraDone;
        bool phase;
    };
    const Case cases[] = {
        {0.5, 256.0f, false, 0.0f, 0, true}, // half way to half the screen
        {1.0, 384.0f, false, 0.0f, 1, true}, // black: the mission moves the camera
        {2.9, 384.0f, false, 0.0f, 1, true}, // holding
        {3.0, 0.0f, true, 255.0f, 1, true},  // the mask replaces the bars
        {3.75, 0.0f, true, 127.5f, 1, true}, // fading
        {4.5, 0.0f, false, 0.0f, 1, false},  // gone
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        At(c.time);
        EXPECT_FLOAT_EQ(Controller().GetBarHeight(), c.bars);
        EXPECT_EQ(Controller().IsMaskShown(), c.mask);
        // The alpha is compared just while the mask is shown; the 0 in the other rows is a filler
        // and promises nothing about the stored value.
        if (c.mask)
        {
            EXPECT_FLOAT_EQ(Controller().GetMaskAlpha(), c.alpha);
        }
        EXPECT_EQ(Count("camera done"), c.cameraDone);
        EXPECT_EQ(Controller().IsTimedPhase(), c.phase);
    }
    EXPECT_EQ(Count("restore hud"), 1);
    EXPECT_FALSE(Controller().AreBarsShown());
}

TEST_F(CutsceneTest, ANegativeHoldStaysBlack)
{
    At(0.0);
    // With a negative hold the black does not end by itself: the timed phase stays on and the
    // mission gets no "camera done", unlike a hold of 2 s, where it comes as soon as the screen is
    // closed.
    Controller().EndLetterbox(1.0f, true, -2.0f);
    for (double t : {1.0, 5.0, 60.0})
    {
        At(t);
        EXPECT_FLOAT_EQ(Controller().GetBarHeight(), 384.0f);
    }
    EXPECT_EQ(Count("camera done"), 0);
    EXPECT_TRUE(Controller().IsTimedPhase());
}

TEST_F(CutsceneTest, AResultRemovesTheBars)
{
    QOR::Game* game = GameWithMission();
    At(0.0);
    Mission().ShowLetterbox(1.0f);
    At(2.0);
    ASSERT_TRUE(Controller().AreBarsShown());
    Mission().SetWon();
    // No At follows the result, so the bars have to be gone when UpdateMission returns, without
    // another controller frame from the test.
    game->UpdateMission();
    EXPECT_FALSE(Controller().AreBarsShown());
}

// ---- Shake

TEST_F(CutsceneTest, ShakesMergeByTheLargerDurationAndStrength)
{
    // The merged duration is the larger of the time the first shake has already lasted and the new
    // duration, counted from the second call. The first shake's remaining time is not used: in
    // "long first" that would be 7 s, but max(3, 2) = 3 ends the shake at 6 s, before the first
    // would have ended alone. The strength is the larger of the two.
    struct Case
    {
        const char* name;
        float firstDuration, firstStrength;
        double second;
        float secondDuration, secondStrength;
        float duration, strength;
    };
    const Case cases[] = {
        // two 2-second shakes 1.5 s apart: 2 s from the second's start
        {"two short", 2.0f, 10.0f, 1.5, 2.0f, 20.0f, 2.0f, 20.0f},
        // a long one that has lasted 3 s wins over a 2-second one
        {"long first", 10.0f, 30.0f, 3.0, 2.0f, 5.0f, 3.0f, 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller().StopShake();
        mTime.now = 0.0;
        // A fresh controller for each case, so no shake from the case before is merged in. The
        // time goes back to 0 first, because the expected start times are counted from there.
        Controller() = ECutsceneController(&Mission());
        At(0.0);
        Controller().ShakeCamera(c.firstDuration, c.firstStrength, true);
        At(c.second);
        ASSERT_TRUE(Controller().IsShaking());
        Controller().ShakeCamera(c.secondDuration, c.secondStrength, true);
        EXPECT_FLOAT_EQ(Controller().GetShakeDuration(), c.duration);
        EXPECT_FLOAT_EQ(Controller().GetShakeStrength(), c.strength);
        EXPECT_FLOAT_EQ(Controller().GetShakeStart(), static_cast<float>(c.second));
        // The end itself no longer belongs to the shake: 0.05 s earlier it still runs, and exactly
        // at start plus duration it is over.
        At(c.second + c.duration - 0.05);
        EXPECT_TRUE(Controller().IsShaking());
        At(c.second + c.duration);
        EXPECT_FALSE(Controller().IsShaking());
    }
}

TEST_F(CutsceneTest, TheShakeMovesTheCameraByAShrinkingAmount)
{
    At(0.0);
    Controller().ShakeCamera(2.0f, 40.0f, true);
    kit::Vector before = mCamera->GetPosition();
    At(1.0);
    // amplitude (2 - 1) * 40 / 2 = 20 on each axis at most
    const kit::Vector moved = mCamera->GetPosition() - before;
    EXPECT_LE(std::fabs(moved.x), 20.0f);
    EXPECT_LE(std::fabs(moved.y), 20.0f);
    EXPECT_LE(std::fabs(moved.z), 20.0f);
    EXPECT_GT(moved.Length(), 0.0f);
    before = mCamera->GetPosition();
    // The amplitude has reached 0, so this frame adds no offset. It does not bring the camera back
    // either: the displacement from the frame at 1 s stays, and whoever needs the old pose must
    // restore it.
    At(2.0);
    EXPECT_FLOAT_EQ((mCamera->GetPosition() - before).Length(), 0.0f);
}

TEST_F(CutsceneTest, AShakeBegunWhilePausedWaitsForTheGame)
{
    QOR::Game* game = GameWithMission();
    At(0.0);
    game->Pause(false, false);
    Controller().ShakeCamera(1.0f, 50.0f, true);
    const kit::Vector before = mCamera->GetPosition();
    // By core time the 1 s shake would be long over at 3 s. It must neither move the camera nor
    // run out while the game is paused.
    for (double t : {0.5, 1.0, 3.0})
        At(t);
    EXPECT_FLOAT_EQ((mCamera->GetPosition() - before).Length(), 0.0f);
    EXPECT_TRUE(Controller().IsShaking());
    game->Resume();
    // The clock stood still during the pause, so the zero point is moved to the moment of
    // resuming. Without this the next At would make up 3 s in 60 ticks at once and the shake would
    // be over before it could be seen.
    mTickStart = 3.0;
    mTickBase = game->GetClock().GetTickCount();
    At(3.0);
    At(3.5);
    EXPECT_GT((mCamera->GetPosition() - before).Length(), 0.0f);
    At(4.5);
    EXPECT_FALSE(Controller().IsShaking());
}

TEST_F(CutsceneTest, AServerTellsItsClientsUnlessLocal)
{
    QOR::Game* game = GameWithMission();
    game->SetGameType(3);
    // The last argument true means a shake for this machine alone: nothing is queued. With false
    // the same call also queues one event for the clients.
    Controller().ShakeCamera(2.0f, 5.0f, true);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
    Controller().ShakeCamera(2.0f, 5.0f, false);
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 1);
    const auto* event = static_cast<const MPStartCamShakeEvent*>(game->GetEventsToClients().GetAt(0));
    EXPECT_EQ(event->GetWireId(), kMPStartCamShakeEvent);
    EXPECT_FLOAT_EQ(event->mDuration, 2.0f);
    EXPECT_FLOAT_EQ(event->mStrength, 5.0f);
    // a single-player game has no clients
    game->GetEventsToClients().Clear();
    game->SetGameType(0);
    Controller().ShakeCamera(2.0f, 5.0f, false);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
}

TEST_F(CutsceneTest, TheShakeEventRoundTripsAndShakesLocally)
{
    MPStartCamShakeEvent sent(9.0f, 5.0f);
    EMemoryArchive archive;
    ASSERT_TRUE(sent.Write(&archive));
    EXPECT_EQ(archive.GetSize(), 64);
    MPStartCamShakeEvent got;
    EMemoryArchive reader(*archive.GetStream());
    ASSERT_TRUE(got.Read(&reader));
    EXPECT_FLOAT_EQ(got.mDuration, 9.0f);
    EXPECT_FLOAT_EQ(got.mStrength, 5.0f);

    EMemoryArchive bad;
    // Complete in length but not a number, so Read must check the values and not just whether
    // enough data is there. The second archive, by contrast, ends after one valid float.
    bad.WriteFloat(std::numeric_limits<float>::quiet_NaN());
    bad.WriteFloat(1.0f);
    EMemoryArchive badReader(*bad.GetStream());
    EXPECT_FALSE(got.Read(&badReader));
    EMemoryArchive cut;
    cut.WriteFloat(1.0f);
    EMemoryArchive cutReader(*cut.GetStream());
    EXPECT_FALSE(got.Read(&cutReader));
    // a refused read keeps the values
    EXPECT_FLOAT_EQ(got.mDuration, 9.0f);

    // a client shakes and sends nothing back
    QOR::Game* game = GameWithMission();
    game->SetGameType(3);
    // The game type is the one that queued an event for the clients in the test before. Execute
    // must therefore ask for a local shake, otherwise each received event would be sent on again.
    got.Execute();
    EXPECT_TRUE(Controller().IsShaking());
    EXPECT_FLOAT_EQ(Controller().GetShakeDuration(), 9.0f);
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
}

// ---- Camera moves

TEST_F(CutsceneTest, ATurnEndsOnTheFirstFrameAfterItsTimeAtTheTarget)
{
    mCamera->SetOrientation(0.0f, 0.0f, 0.0f);
    At(0.0);
    Controller().BeginCutscene(false, false);
    // 90 degrees at 45 a second take 2 s. The frame at exactly 2 s reaches the target but still
    // counts as turning; the next one ends the turn and must not go on to 2.25 * 45 = 101.25.
    Controller().StartCameraTurn(kit::Vector(90.0f, 0.0f, 0.0f), 45.0f);
    EXPECT_TRUE(Controller().IsTurning());
    struct Case
    {
        double time;
        float yaw;
        bool turning;
    };
    for (const Case& c :
         {Case{0.5, 22.5f, true}, Case{1.0, 45.0f, true}, Case{2.0, 90.0f, true}, Case{2.25, 90.0f, false}})
    {
        SCOPED_TRACE(c.time);
        At(c.time);
        EXPECT_FLOAT_EQ(mCamera->GetOrientation().x, c.yaw);
        // the other axes were done at once
        EXPECT_FLOAT_EQ(mCamera->GetOrientation().y, 0.0f);
        EXPECT_FLOAT_EQ(mCamera->GetOrientation().z, 0.0f);
        EXPECT_EQ(Controller().IsTurning(), c.turning);
    }
    // a rate of 0 starts nothing
    Controller().StartCameraTurn(kit::Vector(10.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_FALSE(Controller().IsTurning());
}

TEST_F(CutsceneTest, AZoomBringsTheCameraNearerAndStays)
{
    EObject* target = Object(1000.0f, 1000.0f);
    At(0.0);
    Controller().BeginCutscene(false, false);
    // The offset puts the camera 1000 units from the object along y. The look-at then zooms in by
    // 100 units a second for 2 s, giving 900 after one second and 800 after two. The gained 200
    // move into the zoom base as -200 and the rate drops to 0, which is why the distance stays at
    // 800 later.
    Controller().SetCameraFollow(target, kit::Vector(0.0f, -1000.0f, 0.0f));
    Controller().SetCameraLookAt(target, true, 100.0f, 2.0f);
    EXPECT_FLOAT_EQ(Controller().GetBlendTime(), 0.0f);
    const kit::Vector at = target->GetPosition();
    struct Case
    {
        double time;
        float distance;
    };
    for (const Case& c : {Case{1.0, 900.0f}, Case{2.0, 800.0f}, Case{3.0, 800.0f}, Case{5.0, 800.0f}})
    {
        SCOPED_TRACE(c.time);
        At(c.time);
        EXPECT_NEAR(mCamera->GetPosition().y, at.y - c.distance, 1e-3f);
        EXPECT_FLOAT_EQ(mCamera->GetPosition().x, at.x);
        EXPECT_NEAR(mCamera->GetViewDistance(), c.distance, 1e-3f);
    }
    // the blend record expired after 2 s
    EXPECT_FLOAT_EQ(Controller().GetBlendTime(), -1.0f);
    EXPECT_FLOAT_EQ(Controller().GetZoomBase(), -200.0f);
    EXPECT_FLOAT_EQ(Controller().GetZoomRate(), 0.0f);
    // looking at it: the camera's x axis points at the object
    const kit::Vector direction = Controller().GetCameraDirection();
    EXPECT_NEAR(direction.y, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(direction.w, 1.0f);
}

TEST_F(CutsceneTest, PathStartsAreRefusedWhileFollowingOrRunning)
{
    EObject* target = Object(1000.0f, 1000.0f);
    At(0.0);
    Controller().BeginCutscene(false, false);
    Controller().SetCameraFollow(target);
    // Refused because a follow target is set; two moves would otherwise both place the camera. The
    // camera's x is still 100 afterwards, so a refused start does not jump to the first point
    // either.
    Controller().StartCameraPathBetween(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(1000.0f, 0.0f, 0.0f),
                                        1.0f);
    EXPECT_FALSE(Controller().IsPathRunning());
    Controller().StartCameraPath("nowhere", 1.0f);
    EXPECT_FALSE(Controller().IsPathRunning());
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, 100.0f);

    // Null releases the follow target, and path starts are accepted again.
    Controller().SetCameraFollow(nullptr);
    mCamera->SetOrientation(0.0f, 30.0f, 0.0f);
    Controller().StartCameraPathBetween(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(1000.0f, 0.0f, 0.0f),
                                        0.5f);
    ASSERT_TRUE(Controller().IsPathRunning());
    // the first point at the camera's height
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().z, 3000.0f);
    const kit::Vector made = Controller().MakePathPoint(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(made.z, 3000.0f);
    EXPECT_FLOAT_EQ(made.w, 1.0f);
    // Refused as well, now because a run is under way. If it replaced the first, y would grow and
    // x would stay at 0.
    Controller().StartCameraPathBetween(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 500.0f, 0.0f), 9.0f);
    // 0.5 world units a millisecond: 500 after one second, along x still
    At(1.0);
    EXPECT_NEAR(mCamera->GetPosition().x, 500.0f, 1e-2f);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().z, 3000.0f);
    At(2.0);
    EXPECT_NEAR(mCamera->GetPosition().x, 1000.0f, 1e-2f);
    EXPECT_TRUE(Controller().IsPathRunning());
    // the segment's end was reached: the next frame takes the last point
    At(2.5);
    EXPECT_FALSE(Controller().IsPathRunning());
    // The closing frame may put the camera a little beyond the last point, so the test fixes a
    // lower bound and then checks that the camera stands still.
    EXPECT_GE(mCamera->GetPosition().x, 1000.0f);
    At(3.0);
    const float stood = mCamera->GetPosition().x;
    At(4.0);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, stood);
}

TEST_F(CutsceneTest, APathOfOnePointStartsNoRun)
{
    At(0.0);
    Controller().BeginCutscene(false, false);
    auto* path = static_cast<EPath*>(mScene->CreatePath());
    ASSERT_NE(path, nullptr);
    path->SetName(BLWString(u"Lonely"));
    // One point gives no segment to move along. The start is dropped before the camera is touched,
    // so x stays at 100 and does not become 50.
    path->GetCentreLine().AddPoint(kit::Vector(50.0f, 50.0f, 0.0f), false);
    Controller().StartCameraPath("Lonely", 1.0f);
    EXPECT_FALSE(Controller().IsPathRunning());
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, 100.0f);
}

TEST_F(CutsceneTest, TargetsThatLeaveTheSceneEndTheirMoves)
{
    EObject* followed = Object(1000.0f, 1000.0f);
    EObject* looked = Object(3000.0f, 1000.0f);
    auto* path = static_cast<EPath*>(mScene->CreatePath());
    ASSERT_NE(path, nullptr);
    path->SetName(BLWString(u"Track"));
    path->GetCentreLine().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
    path->GetCentreLine().AddPoint(kit::Vector(100000.0f, 0.0f, 0.0f), false);
    At(0.0);
    Controller().BeginCutscene(false, false);
    Controller().SetCameraFollow(followed, kit::Vector(0.0f, 0.0f, 500.0f));
    Controller().SetCameraLookAt(looked, false, 0.0f, 0.0f);
    At(0.5);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().x, followed->GetPosition().x);
    mScene->RemoveActor(followed);
    mScene->RemoveActor(looked);
    const kit::Vector stood = mCamera->GetPosition();
    // The controller holds its targets by id and looks them up in its frame. The first Update
    // after the removal finds neither, sets both ids to -1 and leaves the camera where it is.
    At(1.0);
    EXPECT_EQ(Controller().GetFollowId(), -1);
    EXPECT_EQ(Controller().GetLookAtId(), -1);
    EXPECT_FLOAT_EQ((mCamera->GetPosition() - stood).Length(), 0.0f);

    // Possible because the lost follow target has been cleared; a target still set would refuse
    // the start. At 0.1 units a millisecond the 100000 units take 1000 s, so the run can't have
    // ended by arriving when the path is removed half a second later.
    Controller().StartCameraPath("Track", 0.1f);
    ASSERT_TRUE(Controller().IsPathRunning());
    At(1.5);
    mScene->RemoveActor(path);
    At(2.0);
    EXPECT_FALSE(Controller().IsPathRunning());
}

TEST_F(CutsceneTest, SetOrientationAndVerticalMovesActAtOnce)
{
    Controller().SetCameraOrientation(kit::Vector(30.0f, 10.0f, 0.0f));
    EXPECT_FLOAT_EQ(mCamera->GetOrientation().x, 30.0f);
    // False adds to the current height, 3000 + 500 = 3500; true sets the height itself, 1200.
    // Neither call needs a running cutscene or an Update.
    Controller().MoveCameraVertical(500.0f, false);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().z, 3500.0f);
    Controller().MoveCameraVertical(1200.0f, true);
    EXPECT_FLOAT_EQ(mCamera->GetPosition().z, 1200.0f);
}

TEST_F(CutsceneTest, ADisabledPathEntryPlaysNothing)
{
    CameraPathEntry entry;
    entry.mName = BLString("cam");
    entry.mSpeed = 2.0f;
    entry.mDisabled = true;
    // A played entry that began a cutscene would show up in the log as "hud cutscene on", so the
    // empty log and the scene's idle path player together show that the disabled flag stops Play
    // early.
    entry.Play(true);
    EXPECT_TRUE(mLog.empty());
    EXPECT_FALSE(mScene->IsCameraPathPlaying());
}

} // namespace cutscenetest
