// The loading page on the shipped layout and the sample campaign: progress
// steps and the pause at full progress, the start, the campaign missions'
// briefings from the table, the freeplay pictures, the picture cycle, the
// network game's start rule and the hooks the controller uses; and the
// Plusara progress window's pause and map alternation.

#include "CampaignScreensFixture.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/missions/EMission.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorPlusaraProgressWindow.h"
#include "render/BitmapManager.h"
#include "support/NarrowText.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <string>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// The element's place in its (full-screen) parent.
float PosX(const UIElement* element)
{
    // Only the element's own state is read, so the sum equals a screen position just as long as
    // the parent stands at the origin. The layout place and the offset are added because the
    // expected values in the tests are the two together.
    return element->GetOwnState().GetX() + element->GetOwnState().GetOffsetX();
}

float PosY(const UIElement* element)
{
    return element->GetOwnState().GetY() + element->GetOwnState().GetOffsetY();
}

std::string PictureOf(const UIStaticBitmap* bitmap)
{
    // A missing element and an element without a picture both give the empty string, so a failed
    // expectation prints a name instead of stopping on a null pointer.
    return bitmap != nullptr && bitmap->GetBitmap() != nullptr ? Narrow(bitmap->GetBitmap()->GetName()) : "";
}

class LoadingPageTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        mStrings = StringsMetaList::Create();
        mStrings->AddFile(BLString("base:lang/any/strings.xml"));
        // The page asks for a frame through this service while loading blocks the normal loop.
        // Here the request is only counted, so a test can tell a drawn progress step from a
        // skipped one.
        GetQorAppServices().renderFrameNow = [this] { ++mFrames; };
        mPage = CQorLoadingPage::Get();
        // The page is borrowed from the GUI and not owned here. A fatal failure at this point
        // skips the test body, but TearDown still runs.
        ASSERT_NE(mPage, nullptr) << "made by the GUI root with the front end";
    }
    void TearDown() override
    {
        // The lambda holds this fixture's address and the services outlive the fixture, so it has
        // to go before the object does.
        GetQorAppServices().renderFrameNow = nullptr;
        if (QORInterface::IsAttached(mPage))
            mPage->Detach();
        // TheSpokenBriefingPlaysUnlessSilent creates the sound and leaves its destruction to this
        // line. The other tests of this fixture do not create it, hence the check.
        if (EGameSound::GetInstance() != nullptr)
            EGameSound::Destroy();
        StringsMetaList::Destroy();
        CampaignScreensTest::TearDown();
    }
    static QOR::Game& Game() { return *QOR::Game::GetInstance(); }

    StringsMetaList* mStrings = nullptr;
    CQorLoadingPage* mPage = nullptr;
    int32_t mFrames = 0;
};

TEST_F(LoadingPageTest, SmallStepsAreSkippedFullProgressIsShownAndPausesTheGame)
{
    // before the page shows, progress goes nowhere
    GetSceneAppHooks().setLoadingProgress(0.5f);
    EXPECT_EQ(mFrames, 0);
    // Opening attaches the page with an empty bar. The request for 0.5 made just before left no
    // trace, as the zero width below shows.
    GetSessionHooks().openLoadingScreen(1, 0);
    ASSERT_TRUE(QORInterface::IsAttached(mPage));
    ASSERT_TRUE(GetSessionHooks().isLoadingScreenOpen());
    const float full = mPage->GetBarFullWidth();
    ASSERT_GT(full, 0.0f);
    UIStaticBitmap* bar = mPage->GetProgressBar();
    EXPECT_EQ(bar->GetWidth(), 0.0f);
    EXPECT_EQ(bar->GetImageWidth(), 1.0f) << "an empty bar still shows one pixel of its picture";

    struct Step
    {
        float fraction;
        float shown;
        int32_t frames;
    };
    // The frames column is a running total. From 0.25 the step to 0.255 is too small and draws
    // nothing, and so is 0.995 to 0.999. Yet 0.995 to 1.0, also a small step, is drawn, because
    // full progress is exempt from the threshold. A second 1.0 draws once more and raises the
    // total from 3 to 4.
    const Step steps[] = {
        {0.005f, 0.0f, 0},   {0.25f, 0.25f, 1}, {0.255f, 0.25f, 1}, {0.995f, 0.995f, 2},
        {0.999f, 0.995f, 2}, {1.0f, 1.0f, 3},   {1.0f, 1.0f, 4},
    };
    for (const Step& step : steps)
    {
        GetSceneAppHooks().setLoadingProgress(step.fraction);
        EXPECT_FLOAT_EQ(mPage->GetLastProgress(), step.shown) << step.fraction;
        EXPECT_FLOAT_EQ(bar->GetWidth(), full * step.shown) << step.fraction;
        EXPECT_FLOAT_EQ(bar->GetImageWidth(), std::max(1.0f, full * step.shown)) << "cropped, not stretched";
        EXPECT_EQ(mFrames, step.frames) << step.fraction;
        // The exact comparison with 1.0f works because the shown values are the table's literals.
        // At 0.995 the game must still run.
        EXPECT_EQ(Game().IsPaused(), step.shown == 1.0f) << step.fraction;
    }

    // the start keys do nothing before the page is ready
    GetInputHooks().startFromLoadingPage();
    EXPECT_TRUE(QORInterface::IsAttached(mPage));
    // From here on the page accepts a start: the same hook that did nothing a moment ago now
    // closes the page and ends the pause.
    GetSessionHooks().setLoadingFinished();
    EXPECT_FALSE(mPage->GetStartButton(false)->IsDisabled());
    EXPECT_TRUE(mPage->GetStartButton(true)->IsBlinking());
    GetInputHooks().startFromLoadingPage();
    EXPECT_FALSE(QORInterface::IsAttached(mPage));
    EXPECT_FALSE(Game().IsPaused()) << "the start lets the game run";
    EXPECT_FALSE(GetInputHooks().isLoadingPageShown());
}

TEST_F(LoadingPageTest, APageClosedWithoutAStartLeavesNoPauseBehind)
{
    GetSessionHooks().openLoadingScreen(1, 0);
    GetSceneAppHooks().setLoadingProgress(1.0f);
    ASSERT_TRUE(Game().IsPaused());
    GetSessionHooks().closeLoadingScreen();
    EXPECT_FALSE(QORInterface::IsAttached(mPage));
    EXPECT_FALSE(Game().IsPaused());

    // a pause the page did not take stays
    Game().Pause(false, false);
    // The game is already paused when the page reaches full progress this time. The page must
    // therefore remember whether the pause is its own, and closing it may undo only that one.
    GetSessionHooks().openLoadingScreen(1, 0);
    GetSceneAppHooks().setLoadingProgress(1.0f);
    GetSessionHooks().closeLoadingScreen();
    EXPECT_TRUE(Game().IsPaused());
    // The page left this pause alone, so the test ends it itself.
    Game().Resume();
}

TEST_F(LoadingPageTest, CampaignMissionsTakeTheirBriefingFromTheTable)
{
    struct Case
    {
        int32_t mission;
        float markerX, markerY, infoX, infoY;
        const char* briefing;
        const char* infoId;
        const char* picture;
    };
    // The ids and picture names are written out because they do not all follow from the mission
    // number: mission 10 reads ID_10a_INFO, and mission 20 shows the tutorial picture instead of
    // an m20.
    const Case cases[] = {
        {8, 400, 456, 130, 401, "ID_08", "ID_08_INFO", "m08"},
        {10, 252, 292, 272, 292, "ID_10", "ID_10a_INFO", "m10"},
        {11, 540, 147, 260, 147, "ID_11", "ID_11_INFO", "m11"},
        {20, 246, 225, 266, 225, "ID_20", "ID_20_INFO", "tutorial"},
    };
    for (const Case& c : cases)
    {
        // The page is not closed between the cases, so each call must also replace everything the
        // mission before it had set. The last argument keeps the spoken briefing silent.
        mPage->SetMission(c.mission, -1, true);
        ASSERT_TRUE(QORInterface::IsAttached(mPage));
        const UIRenderState& marker = mPage->GetMarker()->GetOwnState();
        EXPECT_EQ(marker.GetX() + marker.GetOffsetX(), c.markerX) << c.mission;
        EXPECT_EQ(marker.GetY() + marker.GetOffsetY(), c.markerY) << c.mission;
        EXPECT_FALSE(mPage->GetMarker()->IsSleeping());
        EXPECT_FALSE(mPage->GetInfoBox()->IsSleeping());
        EXPECT_EQ(PosX(mPage->GetInfoBox()), c.infoX) << c.mission;
        EXPECT_EQ(PosY(mPage->GetInfoBox()), c.infoY) << c.mission;
        // The text sits 12 to the right of and 21 below the box corner. For mission 8 the box at
        // 130, 401 puts the text at 142, 422.
        EXPECT_EQ(PosX(mPage->GetInfoText()), c.infoX + 12.0f) << c.mission;
        EXPECT_EQ(PosY(mPage->GetInfoText()), c.infoY + 21.0f) << c.mission;
        EXPECT_EQ(Narrow(mPage->GetBriefing()->GetTextId()), c.briefing);
        // the info text from the string table, less the character after
        // the backslash's "n"
        const BLWString info = mStrings->Lookup(BLWString(c.infoId));
        // Without real text the id would be compared with itself further down, and the checks
        // would pass while proving nothing.
        ASSERT_NE(Narrow(info), c.infoId) << "the sample strings have the text";
        const std::string expected = Narrow(CQorLoadingPage::ApplyBackslashRule(info));
        EXPECT_EQ(Narrow(mPage->GetInfoText()->GetText()), expected) << c.mission;
        EXPECT_EQ(expected.find("\\n "), std::string::npos);
        // The spacing is chosen by the length after the backslash rule. A raw text of 55
        // characters that loses one is measured as 54 and gets -60, not -65.
        EXPECT_EQ(mPage->GetInfoText()->GetCharSpaceH(),
                  CQorLoadingPage::InfoSpacingFor(static_cast<int32_t>(expected.size())));
        const std::string base = std::string("base:gui/Loading/bg_") + c.picture;
        EXPECT_EQ(PictureOf(mPage->GetBackground()), base + ".dds");
        EXPECT_EQ(PictureOf(mPage->GetMissionBackground()), base + "_01.dds");
        EXPECT_EQ(mPage->GetImageIndex(), 1);
        EXPECT_EQ(mPage->GetBriefingVoice(), -1) << "silent";
    }
}

TEST_F(LoadingPageTest, FreeplayMapsShowTheirPictureWithoutMarkerOrInfo)
{
    // Map 2 has a picture name of its own, while map 7 falls back to the bare prefix. The folder
    // is spelled in lower case here, unlike in the campaign names, and the comparison is
    // case-sensitive.
    const std::pair<int32_t, const char*> cases[] = {
        {2, "base:gui/loading/bg_fp2"},
        {7, "base:gui/loading/bg_"},
    };
    for (const auto& [map, base] : cases)
    {
        // Silence is not requested here, so the missing voice checked below comes from the map
        // being a freeplay one.
        mPage->SetMission(map, 0, false);
        EXPECT_EQ(PictureOf(mPage->GetBackground()), std::string(base) + ".dds") << map;
        EXPECT_EQ(PictureOf(mPage->GetMissionBackground()), std::string(base) + "_01.dds") << map;
        EXPECT_TRUE(mPage->GetMarker()->IsSleeping());
        EXPECT_TRUE(mPage->GetInfoBox()->IsSleeping());
        EXPECT_EQ(mPage->GetBriefingVoice(), -1) << "no spoken briefing for freeplay";
    }
}

TEST_F(LoadingPageTest, TheSpokenBriefingPlaysUnlessSilent)
{
    // The sound must exist before the first check. Otherwise the -1 could come from the missing
    // sound and not from the silent flag.
    EGameSound::Create();
    mPage->SetMission(3, -1, true);
    EXPECT_EQ(mPage->GetBriefingVoice(), -1);
    mPage->SetMission(3, -1, false);
    EXPECT_GT(mPage->GetBriefingVoice(), 0);
    mPage->Detach();
    EXPECT_EQ(mPage->GetBriefingVoice(), -1) << "closing forgets the briefing";
}

TEST_F(LoadingPageTest, ThePictureCyclesThroughItsFourVariantsEveryFiveSeconds)
{
    mPage->SetMission(5, -1, true);
    // Two seconds are less than one picture's time, so variant 01 must still be up after this
    // update.
    mClock.meanDelta = 2.0f;
    mPage->Update();
    EXPECT_EQ(PictureOf(mPage->GetMissionBackground()), "base:gui/Loading/bg_m05_01.dds");
    for (const char* next : {"02", "03", "04", "01", "02"})
    {
        mClock.meanDelta = 5.01f;
        mPage->Update();
        EXPECT_EQ(PictureOf(mPage->GetMissionBackground()),
                  std::string("base:gui/Loading/bg_m05_") + next + ".dds");
        // The timer restarts at its full length and the overshoot is dropped. In the first round
        // 2.0 + 5.01 seconds have passed, yet the picture moves one variant and the full time is
        // set again. The variant after 04 is 01.
        EXPECT_FLOAT_EQ(mPage->GetImageTime(), CQorLoadingPage::kImageSeconds);
    }
}

TEST_F(LoadingPageTest, TextRulesKeepShortNamesAndTextsWhole)
{
    // The index moves first and its two digits replace those before the extension. The last six
    // characters hold digits and extension, so the five of x.dds are left whole, although the
    // index still wraps from 7 to 1.
    int32_t index = 1;
    EXPECT_EQ(Narrow(CQorLoadingPage::NextPicture(BLWString(u"a_01.dds"), index)), "a_02.dds");
    EXPECT_EQ(index, 2);
    index = 7;
    EXPECT_EQ(Narrow(CQorLoadingPage::NextPicture(BLWString(u"x.dds"), index)), "x.dds")
        << "shorter than six";
    EXPECT_EQ(index, 1);

    // In these literals the break is two characters, a backslash and an n, not a newline. The rule
    // drops the one character that follows the pair. The second and third texts check that nothing
    // is read past the end.
    const std::pair<const char16_t*, const char*> texts[] = {
        {u"Bridge\\n North", "Bridge\\nNorth"},
        {u"Bridge\\n", "Bridge\\n"},
        {u"end\\", "end\\"},
        {u"no slash", "no slash"},
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(Narrow(CQorLoadingPage::ApplyBackslashRule(BLWString(text))), expected);

    // The pairs stand on both sides of each cut: 54 and 55, then 64 and 65. Longer texts get
    // tighter spacing.
    const std::pair<int32_t, float> spacing[] = {
        {0, -60.0f}, {54, -60.0f}, {55, -65.0f}, {64, -65.0f}, {65, -70.0f}};
    for (const auto& [length, space] : spacing)
        EXPECT_EQ(CQorLoadingPage::InfoSpacingFor(length), space) << length;
}

TEST_F(LoadingPageTest, InANetworkGameTheHostStartsWhenEveryMapIsLoaded)
{
    GetSessionHooks().openLoadingScreen(1, 3);
    Game().SetGameType(1);
    EPlayerInfo* host = Game().GetPlayerSlot(0);
    EPlayerInfo* guest = Game().GetPlayerSlot(1);
    host->SetConnected(true);
    host->SetName(BLWString(u"Host"));
    guest->SetConnected(true);
    guest->SetName(BLWString(u"Guest"));
    guest->SetLastHeard(1e12);
    mClock.meanDelta = 0.02f;

    mPage->Update();
    EXPECT_TRUE(mPage->GetStartButton(false)->IsDisabled()) << "this machine's map is not loaded";
    // The two machines finish one after the other, with an update after each, because the button
    // is judged anew in Update. One loaded map is not enough while another connected player is
    // still loading.
    host->SetMapLoaded();
    mPage->Update();
    EXPECT_TRUE(mPage->GetStartButton(false)->IsDisabled()) << "the guest's map is not loaded";
    guest->SetMapLoaded();
    mPage->Update();
    EXPECT_FALSE(mPage->GetStartButton(false)->IsDisabled());
    EXPECT_TRUE(Narrow(mPage->GetBriefing()->GetText()).empty()) << "a network game's briefing goes";
    // The page is still open here, so the game type goes back before TearDown closes it.
    Game().SetGameType(0);
}

// ---------------------------------------------------------------- Plusara

class CountingMission : public EMission
{
public:
    // A count instead of a flag lets the test tell one report from two.
    void OnPlusaraWindowClosed() override { ++closed; }
    int32_t closed = 0;
};

TEST_F(LoadingPageTest, PlusaraWindowPausesTheMissionAndAlternatesItsMaps)
{
    auto* mission = new CountingMission();
    Game().SetMission(mission);
    CQorPlusaraProgressWindow window;
    window.ShowProgress(1);
    ASSERT_TRUE(window.IsAttached()) << ConsoleText();
    ASSERT_NE(window.GetText(0), nullptr) << ConsoleText();
    EXPECT_TRUE(Game().IsPaused());
    EXPECT_EQ(Narrow(window.GetText(0)->GetTextId()), "ID_PR_PROGRESS_PROJECT");
    EXPECT_EQ(Narrow(window.GetText(3)->GetTextId()), "ID_PR_PROGRESS_2");
    // Each map gives one character, its digit when shown and a dash when asleep, so a single
    // comparison covers all four. "--2-" means map 2 and no other.
    auto shownMaps = [&]
    {
        std::string shown;
        for (int32_t i = 0; i < 4; ++i)
            shown += window.GetMap(i)->IsSleeping() ? '-' : static_cast<char>('0' + i);
        return shown;
    };
    EXPECT_EQ(shownMaps(), "0---");
    // 0.75 s of the controller's frames: the stage's map at the next one
    Frames(window, 0.76f);
    EXPECT_EQ(shownMaps(), "0---");
    Frames(window, 0.02f);
    EXPECT_EQ(shownMaps(), "--2-");
    Frames(window, 0.76f);
    EXPECT_EQ(shownMaps(), "0---");

    // another stage: the overview alternates with no map, text 3 stays
    window.ShowProgress(5);
    // The window is still open when the second stage is set. The alternation starts again with the
    // overview, but this text keeps the id it got for stage 1.
    EXPECT_EQ(Narrow(window.GetText(3)->GetTextId()), "ID_PR_PROGRESS_2");
    EXPECT_EQ(shownMaps(), "0---");
    Frames(window, 0.78f);
    // Stage 5 has no map of its own, so its half of the alternation is empty, and the overview
    // returns after the next interval.
    EXPECT_EQ(shownMaps(), "----");
    Frames(window, 0.76f);
    EXPECT_EQ(shownMaps(), "0---");

    // The press goes straight to the button without a pointer position. It must detach the window,
    // end the pause and tell the mission exactly once.
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, window.GetContinueButton()));
    EXPECT_FALSE(window.IsAttached());
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_EQ(mission->closed, 1);
    Game().SetMission(nullptr);
}

} // namespace
} // namespace guitest
