// The supervisor player and its window over the shipped layout, with clips
// the video tool writes: the queue's order, pausing, a hint during a
// cut-scene, the window's video and its clearing, and the video sent to
// the clients of a serving host.

#include "gui/hud/SupervisorPlayer.h"
#include "../GuiTestFixture.h"

#include "VideoClipWriter.h"
#include "audio/AHelper.h"
#include "audio/AudioInit.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/Game.h"
#include "game/events/MPSoundEvents.h"
#include "game/missions/ECutsceneController.h"
#include "game/missions/EMission.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/FSDeviceLang.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/hud/QorMessageTicker.h"
#include "gui/hud/QorSupervisor.h"
#include "platform/system/SysFolders.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIEvents.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticVideo.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Runs the supervisor player and its window frame by frame on a hand-driven clock, over a
// temporary folder holding the layout and short generated clips. Messages enter the player's
// queue; Frames updates the window and then the player, which starts the next message when nothing
// plays. The game type decides whether a video displaces the turn window and is sent to clients.
// The game, player and file system are process-wide, so SetUp and TearDown must mirror each other.
// The voice tests put a silent sound layer underneath, and a last test compares the shipped text
// ids with the voice files.
class SupervisorPlayerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        // The program folder is a process-wide setting, so its old value is kept for TearDown to
        // restore.
        mExecDir = fs_execdir.GetWideText();
        namespace fs = std::filesystem;
        fs::create_directories(mDir.Path() / "bin");
        fs::create_directories(mDir.Path() / "data/gui/Supervisor");
        fs::copy_file(vxtest::SourceDir() / "data/data/gui/Supervisor/Supervisor.xml",
                      mDir.Path() / "data/gui/Supervisor/Supervisor.xml");
        // The program folder becomes bin inside the temporary folder, with data beside it; this is
        // set before the base device is created.
        fs_execdir.SetWideText(FSDevice::FromOsPath((mDir.Path() / "bin").string() + "/"));
        mBase = std::make_unique<FSDeviceBase>();
        videoclip::ClipSpec spec;
        // At 25 frames a second, 10 frames last 0.4 seconds, the same as the sound track below.
        spec.mFrames = 10;
        spec.mAudioSeconds = 0.4f;
        ASSERT_TRUE(videoclip::WriteClip((mDir.Path() / "clip.ogv").string(), spec));
        mClip = FSDevice::FromOsPath((mDir.Path() / "clip.ogv").string());

        // Each step of Frames advances the game by a twentieth of a second, independent of real
        // time.
        mClock.meanDelta = 0.05f;
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        mMission = new EMission();
        // The mission is handed to the game; the fixture keeps a plain pointer and does not delete
        // it.
        mGame->SetMission(mMission);
        mPlayer = SupervisorPlayer::Create();
        mWindow = std::make_unique<CQorSupervisor>();
        mWindow->ShowInstantly();
        ASSERT_TRUE(mWindow->IsAttached()) << ConsoleText();
        // Tests start from a closed window that is not sliding, so any movement they see is one
        // they caused.
        mWindow->SnapClosed();
        ASSERT_NE(mWindow->GetVideo(), nullptr);
    }
    void TearDown() override
    {
        // Hooks set by a test capture its local variables by reference, and those are gone by now,
        // so the hooks are cleared before anything else is taken down.
        GetInterfaceHooks() = InterfaceHooks();
        // The window leaves the interface first, then the player, the game and the file devices
        // go, in the reverse order of their creation.
        mWindow->Detach();
        mWindow.reset();
        SupervisorPlayer::Destroy();
        QOR::Game::Destroy();
        mBase.reset();
        fs_execdir.SetWideText(mExecDir);
        mLocal.reset();
        BLFileSystem::Destroy();
        GuiTest::TearDown();
    }

    // The loop runs at least one step for any positive time, so Frames(0.05f) is exactly one
    // frame. The window is updated before the player, which therefore decides on the window's
    // state of the same frame.
    void Frames(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += mClock.meanDelta)
        {
            mClock.time += mClock.meanDelta;
            mWindow->Update();
            mPlayer->Update();
        }
    }
    // Gives the queue from front to back as kind and text id; a message without a text leaves just
    // the kind and a space.
    std::vector<std::string> QueuedTexts() const
    {
        std::vector<std::string> texts;
        for (const SupervisorPlayer::Message& message : mPlayer->GetQueue())
            texts.push_back((message.kind == SupervisorPlayer::kHint ? "hint " : "video ") +
                            Narrow(message.textId));
        return texts;
    }

    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<FSDeviceBase> mBase;
    BLWString mExecDir;
    BLWString mClip;
    // These three are not owned here: the game and the player end through their static Destroy
    // calls in TearDown.
    QOR::Game* mGame = nullptr;
    EMission* mMission = nullptr;
    SupervisorPlayer* mPlayer = nullptr;
    std::unique_ptr<CQorSupervisor> mWindow;
};

// A hint is inserted behind the hints already waiting but ahead of every video. HINT_3 arrives
// after SUPERV_B and still lands third, in front of SUPERV_A.
TEST_F(SupervisorPlayerTest, HintsOvertakeWaitingSupervisorMessagesInTheirOrder)
{
    mPlayer->Play(BLWString(u"SUPERV_A"));
    mPlayer->PlayHint(BLWString(u"HINT_1"), BLWString(u"lang:one.wav"));
    mPlayer->PlayHint(BLWString(u"HINT_2"), BLWString(u"lang:two.wav"));
    mPlayer->Play(BLWString(u"SUPERV_B"));
    mPlayer->PlayHint(BLWString(u"HINT_3"), BLWString(u"lang:three.wav"));
    // An empty id queues nothing, as the five entries checked next show.
    mPlayer->Play(BLWString());
    EXPECT_EQ(QueuedTexts(), (std::vector<std::string>{"hint HINT_1", "hint HINT_2", "hint HINT_3",
                                                       "video SUPERV_A", "video SUPERV_B"}));
    // Index 3 is the first video behind the three hints; its clip and voice paths are both built
    // from the text id.
    const SupervisorPlayer::Message& video = mPlayer->GetQueue()[3];
    EXPECT_EQ(Narrow(video.video), "lang:Supervisor/SUPERV_A.ogv");
    EXPECT_EQ(Narrow(video.speech), "lang:Audio/FX/voices/Supervisor/SUPERV_A.wav");
    // This still queues a video, at the very end, but with an empty text id.
    mPlayer->PlayWithoutText(BLWString(u"SUPERV_C"));
    EXPECT_EQ(QueuedTexts().back(), "video ");
    EXPECT_EQ(mPlayer->GetQueuedHints(), 3u);

    // one message a frame while nothing plays: the hints (without sound
    // they end at once) in their order
    Frames(0.05f);
    EXPECT_EQ(Narrow(mPlayer->GetCurrentHint()), "HINT_1");
    Frames(0.05f);
    EXPECT_EQ(Narrow(mPlayer->GetCurrentHint()), "HINT_2");
    // Six messages were queued and each of the two frames took one, which leaves four.
    EXPECT_EQ(mPlayer->GetQueue().size(), 4u);
}

TEST_F(SupervisorPlayerTest, APausedPlayerWaitsAndResumesAfterTheDelay)
{
    mPlayer->PlayHint(BLWString(u"HINT_1"), BLWString());
    // While suppressed the player keeps its queue but starts nothing, however many frames pass.
    mPlayer->Suppress();
    Frames(1.0f);
    EXPECT_TRUE(mPlayer->IsPaused());
    EXPECT_EQ(mPlayer->GetQueue().size(), 1u);
    mPlayer->Resume(SupervisorPlayer::kDelayAfterCutscene);
    // The pause is lifted at once, yet the delay still holds the queue back.
    EXPECT_FALSE(mPlayer->IsPaused());
    // After 2.5 seconds the hint must still wait, and after 3.5 in total it must be gone, so the
    // test brackets the delay without depending on the exact frame.
    Frames(2.5f);
    EXPECT_EQ(mPlayer->GetQueue().size(), 1u) << "the delay after a cut-scene";
    Frames(1.0f);
    EXPECT_TRUE(mPlayer->GetQueue().empty());
}

TEST_F(SupervisorPlayerTest, AHintDuringACutsceneShowsAtOnceInTheInstruction)
{
    std::vector<std::string> shown;
    // The start value lies outside the expected result, so a hook that is never called cannot pass
    // the check.
    float x = -1.0f;
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.showInstructionText = [&](const char* textId)
    {
        shown.emplace_back(textId);
        return 20.0f;
    };
    hooks.setInstructionX = [&](float value) { x = value; };
    mPlayer->Play(BLWString(u"SUPERV_A"));
    mMission->GetCutsceneController().BeginCutscene();
    // No frame runs in this test: PlayHint itself calls the hooks during a cut-scene and bypasses
    // the queue, leaving the waiting video where it was.
    mPlayer->PlayHint(BLWString(u"HINT_CUT"), BLWString(u"lang:cut.wav"));
    EXPECT_EQ(shown, std::vector<std::string>{"HINT_CUT"});
    // Half the 1024 wide screen minus 310 puts the text at 202.
    EXPECT_FLOAT_EQ(x, 1024.0f / 2.0f - 310.0f);
    EXPECT_EQ(Narrow(mPlayer->GetCurrentHint()), "HINT_CUT");
    EXPECT_EQ(QueuedTexts(), std::vector<std::string>{"video SUPERV_A"}) << "nothing queued";
    // a voice-only hint shows no text
    mPlayer->PlayHint(BLWString(), BLWString(u"lang:cut.wav"));
    EXPECT_EQ(shown.size(), 1u);
    mMission->GetCutsceneController().EndCutscene();
}

TEST_F(SupervisorPlayerTest, TheWindowPlaysTheVideoAndSlidesOutAfterIt)
{
    mWindow->PlayVideo(mClip, -1);
    ASSERT_TRUE(mWindow->IsVideoPlaying()) << ConsoleText();
    EXPECT_TRUE(mWindow->IsBusy());
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_FALSE(mWindow->IsSleeping());
    // The two buttons swap: the open button sleeps while the window is open, the close button
    // while it is closed.
    EXPECT_TRUE(mWindow->GetOpenButton()->IsSleeping());
    EXPECT_FALSE(mWindow->GetCloseButton()->IsSleeping());
    EXPECT_FLOAT_EQ(mWindow->GetVideo()->GetPreDecodeTime(), CQorSupervisor::kReadAhead);
    Frames(0.5f);
    // The open place is measured from the right and bottom edges of a 1024 by 768 screen, so it
    // follows the constants and not the layout's own position.
    EXPECT_FLOAT_EQ(mWindow->GetPosX(), 1024.0f - CQorSupervisor::kOpenFromRight);
    EXPECT_FLOAT_EQ(mWindow->GetPosY(), 768.0f - CQorSupervisor::kFromBottom);
    // the clip is 10 frames at 25 a second: it ends, the window slides out
    Frames(1.5f);
    EXPECT_FALSE(mWindow->IsVideoPlaying());
    EXPECT_FALSE(mWindow->IsOpen());
    EXPECT_FALSE(mWindow->GetOpenButton()->IsSleeping());
    EXPECT_TRUE(mWindow->GetCloseButton()->IsSleeping());

    // the close button stops a video at once
    mWindow->PlayVideo(mClip, -1);
    ASSERT_TRUE(mWindow->IsVideoPlaying());
    // The release event goes straight to the window, with no mouse position involved; no frame is
    // needed for the video to stop.
    mWindow->OnEvent(UIReleaseEvent(mWindow->GetCloseButton(), 0));
    EXPECT_FALSE(mWindow->IsVideoPlaying());
    EXPECT_FALSE(mWindow->IsOpen());
}

TEST_F(SupervisorPlayerTest, InANetworkGameTheVideoTakesTheOpenTurnWindowsPlaceAndGivesItBack)
{
    // a turn window without a layout: open while it is shown
    struct TurnWindow : CQorSlidingDialog
    {
        // Creation succeeds without loading anything, which lets the dialog attach without a
        // layout file.
        bool Create() override { return true; }
    };
    TurnWindow alarm;
    alarm.Attach(nullptr);
    alarm.Show();
    ASSERT_TRUE(alarm.IsOpen());
    // The window asks this function for the turn window. It captures a local by reference, so it
    // has to be cleared before the test returns.
    mWindow->SetAlarmQuery([&alarm]() -> CQorSlidingDialog* { return &alarm; });

    // With this game type the video replaces the open turn window: the supervisor appears in place
    // and the other dialog is put to sleep until the clip ends.
    mGame->SetGameType(3);
    mWindow->PlayVideo(mClip, -1);
    ASSERT_TRUE(mWindow->IsVideoPlaying()) << ConsoleText();
    // in its place at once, without sliding
    EXPECT_FALSE(mWindow->IsSliding());
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_FLOAT_EQ(mWindow->GetPosX(), 1024.0f - CQorSupervisor::kOpenFromRight);
    EXPECT_TRUE(alarm.IsSleeping());
    // the clip ends: the window goes and the turn window is back
    Frames(3.0f);
    EXPECT_FALSE(mWindow->IsVideoPlaying());
    EXPECT_FALSE(mWindow->IsOpen());
    EXPECT_FALSE(alarm.IsSleeping());

    // in single player the turn window is not the supervisor's concern
    mGame->SetGameType(0);
    mWindow->PlayVideo(mClip, -1);
    EXPECT_TRUE(mWindow->IsSliding());
    EXPECT_FALSE(alarm.IsSleeping());
    mWindow->StopVideo();
    // The query is dropped while alarm still exists, because the window lives on into TearDown and
    // must not reach a destroyed dialog.
    mWindow->SetAlarmQuery(nullptr);
    alarm.Detach();
}

TEST_F(SupervisorPlayerTest, ClearingDuringAVideoClosesTheWindowAndDropsTheQueue)
{
    mPlayer->Play(BLWString(u"SUPERV_A"));
    mPlayer->PlayHint(BLWString(u"HINT_1"), BLWString());
    mWindow->PlayVideo(mClip, -1);
    ASSERT_TRUE(mWindow->IsVideoPlaying());
    EXPECT_TRUE(mPlayer->IsPlaying());
    // Suppressing first shows that Clear also lifts a pause, besides emptying the queue.
    mPlayer->Suppress();
    mPlayer->Clear();
    EXPECT_TRUE(mPlayer->GetQueue().empty());
    EXPECT_FALSE(mPlayer->IsPaused());
    // -1 stands for no voice being spoken.
    EXPECT_EQ(mPlayer->GetCurrentSpeech(), -1);
    EXPECT_FALSE(mWindow->IsVideoPlaying());
    EXPECT_FALSE(mWindow->IsOpen());
    // No frame has run since Clear, so the window was put to sleep directly and did not slide out
    // as it does after a finished clip.
    EXPECT_TRUE(mWindow->IsSleeping()) << "closed at once";
    EXPECT_FALSE(mPlayer->IsPlaying());
}

TEST_F(SupervisorPlayerTest, AServingHostSendsThePlayingVideoToItsClients)
{
    mGame->SetGameType(3);
    // A reference to the game's live queue, so the later count includes anything the second call
    // would add.
    const MPEventQueue& queue = mGame->GetEventsToClients();
    mPlayer->ShowVideo(mClip, BLWString(u"lang:voice.wav"));
    ASSERT_TRUE(mWindow->IsVideoPlaying());
    // The event is queued inside ShowVideo, before any frame runs.
    ASSERT_EQ(queue.GetCount(), 1);
    EXPECT_NE(dynamic_cast<const MPPlaySupervisorVideo*>(queue.GetAt(0)), nullptr);
    // The first video is stopped so that the next check cannot mistake it for the missing one.
    mWindow->StopVideo();
    // a missing video without a voice to speak is dropped, and nothing goes out
    mPlayer->ShowVideo(BLWString(u"base:none.ogv"), BLWString());
    EXPECT_FALSE(mWindow->IsVideoPlaying());
    EXPECT_EQ(queue.GetCount(), 1);
}

// A tenth of a second of silence as a mono 16-bit WAVE file.
std::string ShortWave()
{
    // Appends the lowest bytes of a value, least significant first, whatever the byte order of the
    // machine: put(out, 16, 4) writes 16, 0, 0, 0.
    auto put = [](std::string& out, uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // 2205 frames at 22050 a second last exactly 0.1 seconds, the length the result clip test
    // expects.
    const uint32_t frames = 2205;
    std::string body = "WAVEfmt ";
    put(body, 16, 4);
    put(body, 1, 2);
    put(body, 1, 2);
    put(body, 22050, 4);
    // Bytes per second are 22050 frames times 2 bytes, and the next field is the 2 bytes of one
    // mono 16-bit frame. These must agree with the rate and sample size around them.
    put(body, 44100, 4);
    put(body, 2, 2);
    put(body, 16, 2);
    body += "data";
    put(body, frames * 2, 4);
    body += std::string(frames * 2, '\0');
    std::string out = "RIFF";
    // The size counts what follows the field itself, which is the whole body: 36 bytes of headers
    // and 4410 of samples make 4446.
    put(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

// With the sound layer on its null output.
class SupervisorVoiceTest : public SupervisorPlayerTest
{
protected:
    void SetUp() override
    {
        // The variable is set before the sound layer starts, so that it opens the null output.
        mOutput.emplace("VX_SOUND_OUTPUT", std::string("null"));
        ASSERT_TRUE(InitAudio());
        // Sound has to exist before the base SetUp creates the player and the window, and TearDown
        // ends it only after they are gone.
        EGameSound::Create();
        SupervisorPlayerTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(mDir.Path() / "media/video");
        videoclip::ClipSpec spec;
        spec.mFrames = 10;
        // The clips carry no sound of their own, so a sound attached to the video can only be the
        // separate voice.
        spec.mAudio = false;
        for (const char* name : {"international_01.ogv", "international_02.ogv", "international_03.ogv"})
            ASSERT_TRUE(videoclip::WriteClip((mDir.Path() / "media/video" / name).string(), spec));
        mDir.Write("voice.wav", ShortWave());
        mVoice = FSDevice::FromOsPath((mDir.Path() / "voice.wav").string());
    }
    void TearDown() override
    {
        SupervisorPlayerTest::TearDown();
        EGameSound::Destroy();
        DestroyAudio();
    }

    // Optional, so that SetUp can choose the moment it takes effect. It is destroyed with the
    // fixture, after TearDown, and thus covers DestroyAudio too.
    std::optional<vxtest::ScopedEnv> mOutput;
    BLWString mVoice;
};

TEST_F(SupervisorVoiceTest, AMissingLocalisedVideoSpeaksOverAnInternationalClip)
{
    // No file exists under this name, which sends the player to one of the international clips.
    mPlayer->ShowVideo(BLWString(u"lang:Supervisor/SUPERV_NONE.ogv"), mVoice);
    ASSERT_TRUE(mWindow->IsVideoPlaying()) << ConsoleText();
    const std::string source = Narrow(mWindow->GetVideo()->GetSource());
    // rfind with position 0 tests for a prefix; the number of the clip is left open because any of
    // the three may be chosen.
    EXPECT_EQ(source.rfind("base:../media/video/international_0", 0), 0u) << source;
    // the voice plays with the clip and stops with it
    const int32_t voice = mWindow->GetVideo()->GetStopSound();
    EXPECT_GT(voice, 0);
    EXPECT_EQ(voice % 2, 1) << "a local sample";
    mPlayer->Clear();
    EXPECT_FALSE(mWindow->IsVideoPlaying());
}

// The result dialogs' clips, from the language folder beside the program:
// a clip whose video the player's language lacks falls back to its voice
// (volume category 4) over one of the three international clips, which
// stops with the voice's length and takes the voice with it; a clip with
// its video plays that alone; "UNKNOWN" plays nothing. Each named clip is
// announced on the ticker in white.
TEST_F(SupervisorVoiceTest, AResultClipWithoutItsVideoSpeaksOverAnInternationalClipForTheVoicesLength)
{
    // SUPERV_VOICE gets a voice and no video, while SUPERV_VIDEO below gets a video and no voice,
    // so each case can take just one of the two paths.
    mDir.Write("data/lang/any/Audio/FX/voices/Supervisor/SUPERV_VOICE.wav", ShortWave());
    videoclip::ClipSpec spec;
    spec.mFrames = 10;
    spec.mAudio = false;
    std::filesystem::create_directories(mDir.Path() / "data/lang/any/Supervisor");
    ASSERT_TRUE(
        videoclip::WriteClip((mDir.Path() / "data/lang/any/Supervisor/SUPERV_VIDEO.ogv").string(), spec));
    // the language device reads below the program's folder from its own
    // working folder, as the program runs
    const std::string oldFolder = sys::WorkingFolder();
    const BLWString oldLanguage = s_language.GetWideText();
    ASSERT_TRUE(sys::SetWorkingFolder((mDir.Path() / "bin").string()));
    // The language is chosen before the language device is created, and the folder names above
    // match it.
    s_language.SetWideText(u"any");
    auto lang = std::make_unique<FSDeviceLang>();
    // "UNKNOWN" has a text as well, so an empty ticker proves that the clip was refused and not
    // that its text was missing.
    mDir.Write("data/lang/any/strings.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>\n"
                                            "  <string name=\"SUPERV_VOICE\">The voice alone</string>\n"
                                            "  <string name=\"SUPERV_VIDEO\">The clip</string>\n"
                                            "  <string name=\"UNKNOWN\">Unknown</string>\n</strings>\n");
    StringsMetaList* strings = StringsMetaList::Create();
    ASSERT_TRUE(strings->AddFile(BLString("lang:strings.xml")));
    CQorMessageTicker* ticker = CQorMessageTicker::Create();
    AHelper* audio = AHelper::GetInstance();
    ASSERT_NE(audio, nullptr);
    UIStaticVideo* video = mWindow->GetVideo();

    const struct
    {
        const char16_t* clip;
        bool checkUnknown;
        // "" plays nothing; "voice" the international clip with the voice
        const char* plays;
    } cases[] = {
        {u"SUPERV_VOICE", true, "voice"},
        {u"SUPERV_VIDEO", true, "lang:Supervisor/SUPERV_VIDEO.ogv"},
        {u"UNKNOWN", true, ""},
        {u"unknown", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Narrow(BLWString(c.clip)));
        // A video, a visible element or a ticker message left by the previous case could satisfy
        // the checks of the next one. Hiding the element also lets the cases that play nothing
        // expect it still asleep.
        if (video->IsPlaying())
            video->StopVideo();
        video->Hide();
        ticker->Clear();
        qorresult::PlaySupervisorClip(video, BLWString(c.clip), c.checkUnknown, true);
        // As a std::string the value is compared by its characters and not by its address.
        const std::string plays = c.plays;
        if (plays.empty())
        {
            EXPECT_TRUE(video->IsSleeping());
            EXPECT_FALSE(video->IsPlaying());
            EXPECT_TRUE(ticker->GetMessages().empty());
            continue;
        }
        // Exactly one message for each clip that plays, whether it is the real video or the
        // replacement.
        ASSERT_EQ(ticker->GetMessages().size(), 1u);
        const CQorMessageTicker::Message& message = ticker->GetMessages().front();
        EXPECT_EQ(message.text, strings->Lookup(BLWString(c.clip)));
        EXPECT_TRUE(message.color[0] == 1.0f && message.color[1] == 1.0f && message.color[2] == 1.0f);
        ASSERT_TRUE(video->IsPlaying()) << ConsoleText();
        const std::string source = Narrow(video->GetSource());
        if (plays != "voice")
        {
            EXPECT_EQ(source, plays);
            // A clip with its own video has no time limit and no sound to stop, so it runs to its
            // own end.
            EXPECT_FLOAT_EQ(video->GetTimeLimit(), 0.0f);
            EXPECT_EQ(video->GetStopSound(), -1);
            continue;
        }
        EXPECT_TRUE(source == "base:../media/video/international_01.ogv" ||
                    source == "base:../media/video/international_02.ogv" ||
                    source == "base:../media/video/international_03.ogv")
            << source;
        const int32_t voice = video->GetStopSound();
        ASSERT_GT(voice, 0);
        ASSERT_NE(audio->GetChannel(voice), nullptr);
        // The voice must play in the video category, so that it follows that volume and not the
        // one for ordinary sounds.
        EXPECT_EQ(audio->GetChannel(voice)->mCategory, AHelper::kCategoryVideo);
        // the tenth of a second the voice lasts
        EXPECT_NEAR(video->GetTimeLimit(), 0.1f, 0.005f);
        EXPECT_NEAR(video->GetTimeLimit(), audio->GetSampleDuration(voice), 1e-6f);
    }
    // Nothing may still be playing from the language folder when its device is removed below.
    if (video->IsPlaying())
        video->StopVideo();
    CQorMessageTicker::Destroy();
    // The texts go before the language device they were read through, then the language and the
    // working folder return to their old values.
    StringsMetaList::Destroy();
    lang.reset();
    s_language.SetWideText(oldLanguage);
    ASSERT_TRUE(sys::SetWorkingFolder(oldFolder));
}

} // namespace
} // namespace guitest

// Every hint and supervisor line of the shipped language file has a voice
// the game can open: a message without one would give the next message its
// turn at once.
TEST(SupervisorVoiceSamples, EveryHintAndSupervisorLineOfTheShippedTextsHasAVoice)
{
    const std::filesystem::path lang = vxtest::SourceDir() / "data/data/lang/any";
    const std::string texts = vxtest::ReadFileBytes(lang / "strings.xml");
    // Without this check a missing or unreadable file would look like a file without any lines.
    ASSERT_FALSE(texts.empty());
    // the voice files of a folder by their lower-case names, as the game's
    // file layer finds them whatever their case
    const auto voices = [&](const char* folder)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(lang / "Audio/fx/voices" / folder))
        {
            // Names are lowered here and the ids are lowered below, so both sides of the
            // comparison ignore case.
            std::string name = entry.path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const std::string bytes = vxtest::ReadFileBytes(entry.path());
            // A header as built by ShortWave takes 44 bytes, so a file must be longer to hold any
            // samples. The marks are checked at 0 and 8 because the size field lies between them.
            if (bytes.size() > 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
                names.insert(name);
        }
        return names;
    };
    // SUPERV_ and ID_SUPERV_ need separate rows: the search text includes the opening quote, so
    // the first prefix does not match ids that start with ID_.
    const struct
    {
        const char* prefix;
        std::set<std::string> voices;
    } kinds[] = {
        {"HINT_", voices("Hints")}, {"SUPERV_", voices("Supervisor")}, {"ID_SUPERV_", voices("Supervisor")}};
    for (const auto& kind : kinds)
    {
        int seen = 0;
        const std::string start = std::string("name=\"") + kind.prefix;
        // Searching on from at + 1 moves past the current match, so the loop ends after the last
        // one.
        for (size_t at = texts.find(start); at != std::string::npos; at = texts.find(start, at + 1))
        {
            // The six characters of name=" are skipped, and the id runs from there to the closing
            // quote.
            const size_t from = at + 6;
            std::string id = texts.substr(from, texts.find('"', from) - from);
            ++seen;
            std::transform(id.begin(), id.end(), id.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_EQ(kind.voices.count(id + ".wav"), 1u) << id;
        }
        // A prefix that matches nothing would otherwise pass without a single voice being checked.
        EXPECT_GT(seen, 0) << kind.prefix;
    }
}
