// The full-screen video dialog on the shipped layout and clips the video
// tool writes: the 480p or 720p choice by the machine, the frames drawn
// until the video ends, a quit request or a left-button release, and the
// m08 pre-decode, and the campaign's player (a mission's video, the outro)
// that the dialog's hooks give the controller. Frames are the test's own (the application's services).

#include "gui/front/QorFullscreenVideo.h"
#include "../GuiTestFixture.h"
#include "VideoClipWriter.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "platform/kit/KitTimer.h"
#include "support/VxTest.h"
#include "ui/UIStaticVideo.h"

#include <memory>
#include <string>

namespace guitest
{
namespace
{

// The dialog on the shipped layout file, read from the source tree.
class SourceLayoutVideo : public CQorFullscreenVideo
{
protected:
    const char* GetLayoutPath() const override { return mPath.c_str(); }

private:
    std::string mPath = (vxtest::SourceDir() / "data/data/gui/FullscreenVideo/FullscreenVideo.xml").string();
};

class QorFullscreenVideoTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        mMadeFileSystem = BLFileSystem::GetInstance() == nullptr;
        if (mMadeFileSystem)
            BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        mDialog = std::make_unique<SourceLayoutVideo>();
        QORInterface::SetGlobalDialog(QorGlobal::kFullscreenVideo, mDialog.get());
        CQorFullscreenVideo::InstallHooks(mDialog.get());
        mDialog->ShowInstantly();
        mDialog->Hide();
        ASSERT_NE(mDialog->GetVideo(), nullptr);
        ASSERT_NE(mDialog->GetBack(), nullptr);

        videoclip::ClipSpec spec;
        spec.mFrames = 10;
        spec.mAudioSeconds = 0.4f;
        for (const char* name :
             {"intro_480p.ogg", "intro_720p.ogg", "outro_480p.ogg", "outro_720p.ogg", "plain.ogv"})
            ASSERT_TRUE(videoclip::WriteClip(mDir.Str() + "/" + name, spec));

        QorAppServices& app = GetQorAppServices();
        app.isMultiProcessor = [this] { return mMultiProcessor; };
        app.wantsToQuit = [this] { return mQuitAfter > 0 && mFrames >= mQuitAfter; };
        app.resetRawFrameTime = [this] { ++mRawResets; };
        app.renderFrameNow = [this]
        {
            ++mFrames;
            mClock.meanDelta = 0.04f;
            mDialog->Update();
            if (mFrames == mClickAt && GetClickHooks().fullscreenVideoPlaying())
                GetClickHooks().stopFullscreenVideo();
        };
    }

    void TearDown() override
    {
        GetQorAppServices() = QorAppServices();
        CQorFullscreenVideo::RemoveHooks();
        QORInterface::SetGlobalDialog(QorGlobal::kFullscreenVideo, nullptr);
        if (mDialog->IsAttached())
            mDialog->Detach();
        mDialog.reset();
        mLocal.reset();
        if (mMadeFileSystem)
            BLFileSystem::Destroy();
        GuiTest::TearDown();
    }

    BLWString Path(const char* name) const { return BLWString((mDir.Str() + "/" + name).c_str()); }

    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    bool mMadeFileSystem = false;
    std::unique_ptr<SourceLayoutVideo> mDialog;
    bool mMultiProcessor = false;
    int mFrames = 0;
    int mQuitAfter = 0;
    int mClickAt = 0;
    int mRawResets = 0;
};

TEST_F(QorFullscreenVideoTest, PlaysTheVariantForTheMachineUntilTheEnd)
{
    struct Case
    {
        const char* path;
        bool multiProcessor;
        const char* played;
    };
    const Case cases[] = {
        {"intro_480p.ogg", true, "intro_720p.ogg"},
        {"intro_480p.ogg", false, "intro_480p.ogg"},
        {"outro_720p.ogg", false, "outro_480p.ogg"},
        {"outro_720p.ogg", true, "outro_720p.ogg"},
        {"plain.ogv", true, "plain.ogv"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + (c.multiProcessor ? " on two threads" : " on one"));
        mMultiProcessor = c.multiProcessor;
        mFrames = 0;
        k7_gamespeed.SetFloat(3.0f);
        PlayFullscreenVideo(Path(c.path));
        EXPECT_EQ(mDialog->GetFileName(), Path(c.played));
        // ten frames of 0.04 s, and the frames until the player closed
        EXPECT_GE(mFrames, 10);
        EXPECT_LT(mFrames, 30);
        EXPECT_FALSE(mDialog->IsPlaying());
        EXPECT_TRUE(mDialog->IsSleeping());
        EXPECT_TRUE(mDialog->IsAttached());
        EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f); // not set back
    }
    EXPECT_EQ(mRawResets, 5);
}

// The program's frames drawn out of turn measure no raw frame time: the
// video advances by the engine timer's step and still ends by itself.
TEST_F(QorFullscreenVideoTest, WithoutARawFrameTimeTheEngineTimerAdvancesTheVideo)
{
    double now = 0.0;
    kit::Timer& timer = kit::GetTimer();
    timer.SetClockSource([&now] { return now; });
    timer.SetSlowMotion(false);
    GetQorAppServices().renderFrameNow = [&]
    {
        ++mFrames;
        mClock.meanDelta = 0.0f;
        now += 0.04;
        timer.Update();
        mDialog->Update();
        if (mFrames == 100)
            mDialog->Close(); // a video that stands still fails, not hangs
    };
    PlayFullscreenVideo(Path("plain.ogv"));
    timer.SetClockSource(nullptr);
    EXPECT_GE(mFrames, 10);
    EXPECT_LT(mFrames, 30);
    EXPECT_FALSE(mDialog->IsPlaying());
}

TEST_F(QorFullscreenVideoTest, EmptyPathOrMissingFileDrawsNoFrame)
{
    PlayFullscreenVideo(BLWString());
    EXPECT_EQ(mFrames, 0);
    EXPECT_EQ(mRawResets, 0);
    PlayFullscreenVideo(Path("missing_480p.ogg"));
    EXPECT_EQ(mFrames, 0);
    EXPECT_TRUE(mDialog->IsSleeping());
}

TEST_F(QorFullscreenVideoTest, QuitRequestOrLeftReleaseEndsTheLoop)
{
    mQuitAfter = 1;
    PlayFullscreenVideo(Path("intro_480p.ogg"));
    EXPECT_EQ(mFrames, 1);
    EXPECT_FALSE(mDialog->IsPlaying()); // hiding stopped it

    mQuitAfter = 0;
    mFrames = 0;
    mClickAt = 3;
    PlayFullscreenVideo(Path("intro_480p.ogg"));
    EXPECT_EQ(mFrames, 3);
    EXPECT_FALSE(mDialog->IsPlaying());
    // nothing plays now: the controller's click goes on as usual
    EXPECT_FALSE(GetClickHooks().fullscreenVideoPlaying());
    EXPECT_FALSE(GetInputHooks().skipVideo());
}

TEST_F(QorFullscreenVideoTest, SkipKeyStopsThePlayingVideoOnly)
{
    mDialog->SetVideo(Path("intro_480p.ogg"));
    mDialog->Show();
    ASSERT_TRUE(mDialog->IsPlaying());
    EXPECT_TRUE(GetInputHooks().skipVideo());
    EXPECT_FALSE(mDialog->IsPlaying());
    EXPECT_TRUE(mDialog->IsAttached());
    EXPECT_FALSE(mDialog->IsSleeping());
    mDialog->Hide();
}

// The campaign's start video and outro play through the session hook the
// dialog installs: the machine's variant, until it ends or is skipped by
// the skip key or a left release; gone with the dialog's hooks.
TEST_F(QorFullscreenVideoTest, TheCampaignsPlayerPlaysUntilTheEndOrASkip)
{
    ASSERT_TRUE(GetSessionHooks().playFullscreenVideo);
    struct Case
    {
        const char* name;
        int skipKeyAt;
        int clickAt;
        int framesAtLeast;
        int framesAtMost;
    };
    const Case cases[] = {
        {"to its end", 0, 0, 10, 29},
        {"skipped by the key", 4, 0, 4, 4},
        {"skipped by a click", 0, 2, 2, 2},
    };
    bool skipped = false;
    int skipKeyAt = 0;
    GetQorAppServices().renderFrameNow = [&]
    {
        ++mFrames;
        mClock.meanDelta = 0.04f;
        mDialog->Update();
        if (mFrames == skipKeyAt)
            skipped = GetInputHooks().skipVideo();
        if (mFrames == mClickAt && GetClickHooks().fullscreenVideoPlaying())
            GetClickHooks().stopFullscreenVideo();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mFrames = 0;
        skipped = false;
        skipKeyAt = c.skipKeyAt;
        mClickAt = c.clickAt;
        GetSessionHooks().playFullscreenVideo(Path("outro_720p.ogg"));
        EXPECT_EQ(mDialog->GetFileName(), Path("outro_480p.ogg"));
        EXPECT_GE(mFrames, c.framesAtLeast);
        EXPECT_LE(mFrames, c.framesAtMost);
        EXPECT_EQ(skipped, c.skipKeyAt != 0);
        EXPECT_FALSE(mDialog->IsPlaying());
        EXPECT_TRUE(mDialog->IsSleeping());
    }
    // an entry without a video plays nothing
    mFrames = 0;
    GetSessionHooks().playFullscreenVideo(BLWString());
    EXPECT_EQ(mFrames, 0);

    CQorFullscreenVideo::RemoveHooks();
    EXPECT_FALSE(GetSessionHooks().playFullscreenVideo);
}

TEST_F(QorFullscreenVideoTest, OnlyTheExactM08PathIsPreDecoded)
{
    struct Case
    {
        const char16_t* path;
        float preDecode;
    };
    const Case cases[] = {
        {u"base:../media/video/m08_720p.ogg", 0.75f},
        {u"base:../media/video/m08_480p.ogg", 0.0f},
        {u"base:../media/video/m08_720p.ogv", 0.0f},
    };
    for (const Case& c : cases)
    {
        mDialog->SetVideo(BLWString(c.path));
        EXPECT_FLOAT_EQ(mDialog->GetVideo()->GetPreDecodeTime(), c.preDecode);
    }
}

} // namespace
} // namespace guitest
