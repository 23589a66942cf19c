// The mission result dialogs over the shipped layouts: the formats of the
// rating, the better result stored in the campaign progress, the opening
// after the base window's slide, the way on through the medal reward with
// its 3-D medal and its achievements, the failed dialog's repeat, and the
// award notice and dialogs.

#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EAwards.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/MissionHooks.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/EntityPreview.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAwardGranting.h"
#include "gui/front/QorMedalReward.h"
#include "gui/front/QorMissionFailed.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/front/QorNoticeAwardMP.h"
#include "gui/front/QorTrophy.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorTransevacMenu.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGame.h"
#include "render/BitmapManager.h"
#include "render/GameEntities.h"
#include "support/NarrowText.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <cstdio>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

template <typename T>
T* Find(UIContainer& dialog, const char* id)
{
    // The result is null when the id is absent and also when the element has another type, so a
    // non-null result proves both.
    return dynamic_cast<T*>(dialog.FindById(BLString(id)));
}

std::string TextOf(UIContainer& dialog, const char* id)
{
    UIStaticText* text = Find<UIStaticText>(dialog, id);
    // The marker names the id in a failure message and keeps an absent text apart from one that
    // exists but is empty.
    return text != nullptr ? Narrow(text->GetText()) : "<missing " + std::string(id) + ">";
}

std::string IconOf(UIContainer& dialog, const char* id)
{
    UIStaticBitmap* bitmap = Find<UIStaticBitmap>(dialog, id);
    return bitmap != nullptr && bitmap->GetBitmap() != nullptr ? Narrow(bitmap->GetBitmap()->GetName()) : "";
}

bool Shown(UIContainer& dialog, const char* id)
{
    const UIElement* element = Find<UIElement>(dialog, id);
    // An absent element counts as not shown, just like a sleeping one.
    return element != nullptr && !element->IsSleeping();
}

// ---------------------------------------------------------------- formats

TEST(MissionResultFormats, EfficiencyTimeAndRatingIconsFollowTheirCuts)
{
    // From 1.0 upwards the percentage is written without decimals, below it with two: 0.876543
    // becomes 87.65%, and 1.2 becomes 120% without being capped.
    const struct
    {
        float efficiency;
        const char* text;
    } efficiencies[] = {
        {1.0f, "100%"}, {1.2f, "120%"}, {0.876543f, "87.65%"}, {0.5f, "50.00%"}, {0.0f, "0.00%"}};
    for (const auto& c : efficiencies)
        EXPECT_EQ(Narrow(qorresult::FormatEfficiency(c.efficiency)), c.text) << c.efficiency;

    // Twenty ticks make a second and the remainder is dropped. 74500 / 20 = 3725 seconds, which is
    // 1 hour, 2 minutes and 5 seconds, while 19 ticks are still zero seconds.
    const struct
    {
        int32_t ticks;
        const char* text;
    } times[] = {
        {74500, "01:02:05"}, {0, "00:00:00"}, {19, "00:00:00"}, {20 * 3600 * 10 + 20 * 59, "10:00:59"}};
    for (const auto& c : times)
        EXPECT_EQ(Narrow(qorresult::FormatTime(c.ticks)), c.text) << c.ticks;

    // The cuts belong to the lower icon: 0.30 is still bad and 0.70 still medium. Ratings below 0
    // or above 1 get the icon of the nearer end.
    const struct
    {
        float rating;
        const char* icon;
    } icons[] = {{0.30f, qorresult::kIconBad},    {0.31f, qorresult::kIconMedium},
                 {0.70f, qorresult::kIconMedium}, {0.71f, qorresult::kIconGood},
                 {0.0f, qorresult::kIconBad},     {-2.0f, qorresult::kIconBad},
                 {1.5f, qorresult::kIconGood}};
    for (const auto& c : icons)
        EXPECT_STREQ(qorresult::RatingIcon(c.rating), c.icon) << c.rating;
}

TEST(MissionResultFormats, ThousandsSeparatorsAtMostTwo)
{
    // The points are set from the right, and after two of them the leading group simply grows:
    // 1234567890 becomes 1234.567.890. Three digits or fewer, and the empty text, stay as they
    // are.
    const struct
    {
        const char16_t* in;
        const char* out;
    } cases[] = {{u"1500", "1.500"},
                 {u"999", "999"},
                 {u"1000", "1.000"},
                 {u"1000000", "1.000.000"},
                 {u"1234567", "1.234.567"},
                 {u"123456", "123.456"},
                 {u"1234567890", "1234.567.890"},
                 {u"", ""}};
    for (const auto& c : cases)
    {
        BLWString text(c.in);
        // The text is changed in place, so the input is built again from the literal for the
        // failure message.
        CQorMedalReward::FormatThousands(text);
        EXPECT_EQ(Narrow(text), c.out) << Narrow(BLWString(c.in));
    }
}

// ---------------------------------------------------------------- the world

// A mission whose failure has a reason and a clip.
class FailingMission : public EMission
{
public:
    // This is a string id, not the text itself. The failed dialog's test reads the same id back
    // from the reason element.
    BLString GetFailReasonText() override { return BLString("ID_TEST_FAILED_REASON"); }
    BLWString GetFailVideo() override { return BLWString(u"SUPERV_TEST_FAILED"); }
};

// The fixture gives the dialogs a world to rate: a scene with scoring values, the first campaign
// mission as the current one, and an attached base window. The screens and achievements that the
// dialogs ask for are recorded through hooks instead of being opened.
class MissionResultTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the setup would go on with a half-built world.
        if (HasFatalFailure())
            return;
        EScene::Create();
        ERouteFinder::Create();
        mMission = new FailingMission();
        QOR::Game::GetInstance()->SetMission(mMission);
        // the time counts fully from 0 to 10 minutes; the medals' limits
        EScene* scene = EScene::GetInstance();
        scene->SetScoringValue(15, 10);
        scene->SetScoringValue(16, 20);
        scene->SetScoringValue(17, 100);
        // Values 21 to 23 are the bronze, silver and gold limits that the reward dialog prints.
        // They lie far apart, so 700000 points are safely silver: above 5000 and below 1000000.
        scene->SetScoringValue(21, 1000);
        scene->SetScoringValue(22, 5000);
        scene->SetScoringValue(23, 1000000);
        // Order 0 is a place in the campaign, while mIndex is the number that the progress and the
        // mission calls take. The two must not be mixed up.
        mFirst = mProgress->FindMissionByOrder(0)->mIndex;
        mProgress->SetCurrentMissionIndex(mFirst);
        // The progress and the mission each hold the current number, and both have to name the
        // same mission. Tests that change one change the other too.
        mMission->SetMissionNumber(mFirst);
        // The result dialogs wait for this window's slide, so it has to be attached before one of
        // them is asked to show.
        mBase.Attach(nullptr);
        qorresult::ResultHooks& hooks = qorresult::GetResultHooks();
        // Every call adds an entry, so a test can check which screen came next and also that no
        // second one followed.
        hooks.showNewCampaignHighscore = [this] { mNext.push_back("new high score"); };
        hooks.showLocalCampaignHighscore = [this](int32_t rank)
        { mNext.push_back("list " + std::to_string(rank)); };
        GetMissionHooks().showAchievement = [this](int32_t number) { mAnnounced.push_back(number); };
    }
    void TearDown() override
    {
        // Assigning fresh hooks drops the lambdas, which hold this fixture's address and would
        // otherwise outlive it.
        qorresult::GetResultHooks() = qorresult::ResultHooks();
        GetMissionHooks().showAchievement = nullptr;
        // The dialogs are members and are destroyed only after TearDown. They have to leave the UI
        // while it still exists, that is, before the base TearDown. A dialog that was never shown
        // has no parent and is skipped.
        for (UIElement* dialog : std::initializer_list<UIElement*>{&mSucceeded, &mFailed, &mReward, &mBase})
        {
            if (dialog->GetParent() != nullptr)
                dialog->Detach();
        }
        EScene::Destroy();
        CampaignScreensTest::TearDown();
        ERouteFinder::Destroy();
    }

    // The base window slides (opening), and ends its slide.
    void StartBaseSlide() { mBase.StartOpening(2); }
    // Two seconds of frames are enough for the slide in either direction; the failed dialog's test
    // uses it for the closing one as well.
    void EndBaseSlide() { Frames(mBase, 2.0f); }
    // Opens the succeeded dialog as the game's tick asks for it.
    void OpenSucceeded(int32_t ticks)
    {
        // The tick is set before the dialog opens because the rating takes the mission's time from
        // it.
        QOR::Game::GetInstance()->SetTick(ticks);
        mSucceeded.ShowInstantly();
        mSucceeded.Hide();
        // The request only marks the dialog as pending. Update opens it, at once if the base
        // window stands still, or in a later Update once the slide is over.
        mSucceeded.RequestShow();
        mSucceeded.Update();
    }

    FailingMission* mMission = nullptr;
    int32_t mFirst = -1;
    CQorBaseWindow mBase;
    CQorMissionSucceeded mSucceeded;
    CQorMissionFailed mFailed;
    CQorMedalReward mReward;
    std::vector<std::string> mNext;
    std::vector<int32_t> mAnnounced;
};

// ---------------------------------------------------------------- progress

TEST_F(MissionResultTest, AnEqualScoreStoresAndWritesNothing)
{
    Played(mFirst, 5000, 80.0f, 2);
    mProgress->SetCurrentMissionIndex(mFirst);
    MissionRating result;
    result.mScore = 5000;
    // Efficiency and medal are both better than the stored ones on purpose: the score alone
    // decides, so at 5000 against 5000 nothing is taken over.
    result.mTotal = 0.99f;
    result.mMedal = 1;
    EXPECT_FALSE(qorresult::StoreBetterResult(result));
    EXPECT_EQ(mProgress->GetScore(mFirst), 5000);
    EXPECT_FLOAT_EQ(mProgress->GetEfficiency(mFirst), 80.0f);
    EXPECT_EQ(mProgress->GetMedal(mFirst), 2);
    EXPECT_FALSE(ProgressSaved());
}

TEST_F(MissionResultTest, ABetterScoreKeepsABetterStoredMedalAndReplacesNone)
{
    // Medals count from 1 for gold to 3 for bronze, with 0 for none, so the smaller number is the
    // better medal. A bronze after a gold leaves 1, a gold after a bronze gives 1, and a bronze
    // after no medal gives 3.
    const struct
    {
        int32_t storedMedal;
        int32_t newMedal;
        int32_t kept;
    } cases[] = {{1, 3, 1}, {2, 3, 2}, {0, 3, 3}, {3, 1, 1}, {2, 2, 2}, {2, 0, 0}};
    for (const auto& c : cases)
    {
        Played(mFirst, 5000, 50.0f, c.storedMedal);
        // the progress keeps the larger score: a fresh mission each case
        mProgress->ResetProgress(false, false, true);
        // Without the reset the 6000 points of the previous case would still stand. The new 6000
        // would then be an equal score, and StoreBetterResult would refuse it.
        Played(mFirst, 5000, 50.0f, c.storedMedal);
        mProgress->SetCurrentMissionIndex(mFirst);
        MissionRating result;
        result.mScore = 6000;
        result.mTotal = 0.876543f;
        result.mMedal = c.newMedal;
        EXPECT_TRUE(qorresult::StoreBetterResult(result));
        EXPECT_EQ(mProgress->GetScore(mFirst), 6000);
        // The result holds a fraction and the progress a percentage, so 0.876543 is stored as
        // about 87.6543. The tolerance covers float rounding.
        EXPECT_NEAR(mProgress->GetEfficiency(mFirst), 87.6543f, 1e-3f);
        EXPECT_EQ(mProgress->GetMedal(mFirst), c.kept) << c.storedMedal << " then " << c.newMedal;
    }
    EXPECT_TRUE(ProgressSaved());
}

// ---------------------------------------------------------------- succeeded

TEST_F(MissionResultTest, TheSucceededDialogOpensAfterTheSlideWithItsRating)
{
    StartBaseSlide();
    ASSERT_TRUE(mBase.IsSlidingNow());
    // 74500 ticks: past the time's maximum, so no time rating and no points
    OpenSucceeded(74500);
    // While the base window slides, the dialog has to stay both pending and asleep, even though it
    // has already had an Update.
    EXPECT_TRUE(mSucceeded.IsPending());
    EXPECT_TRUE(mSucceeded.IsSleeping());
    EndBaseSlide();
    // The end of the slide does not open the dialog by itself; its own next Update notices that
    // the base window has come to rest.
    mSucceeded.Update();
    EXPECT_FALSE(mSucceeded.IsPending());
    ASSERT_FALSE(mSucceeded.IsSleeping());
    EXPECT_TRUE(QOR::Game::GetInstance()->IsPaused());
    // Opening puts the base window to sleep and pauses the game, so neither goes on behind the
    // result.
    EXPECT_TRUE(mBase.IsSleeping());

    EXPECT_EQ(TextOf(mSucceeded, "textTime"), "01:02:05");
    EXPECT_EQ(TextOf(mSucceeded, "textEfficiency"), "0.00%");
    EXPECT_EQ(IconOf(mSucceeded, "bmpTimeEval"), qorresult::kIconBad);
    EXPECT_EQ(IconOf(mSucceeded, "bmpPersonDmgEval"), qorresult::kIconGood);
    auto* timeScale = Find<UIStaticBitmap>(mSucceeded, "bmpTimeScale");
    auto* personScale = Find<UIStaticBitmap>(mSucceeded, "bmpPersonDmgScale");
    ASSERT_NE(timeScale, nullptr);
    ASSERT_GT(mSucceeded.GetBarWidth(), 1.0f);
    // An empty bar has no width, but its picture part keeps one pixel. The undamaged rating next
    // to it fills the whole bar width.
    EXPECT_FLOAT_EQ(timeScale->GetWidth(), 0.0f);
    EXPECT_FLOAT_EQ(timeScale->GetImageWidth(), 1.0f) << "a 1-pixel image part";
    EXPECT_FLOAT_EQ(personScale->GetWidth(), mSucceeded.GetBarWidth());
    for (const char* hidden : {"btnMainMenu", "btnNextMission", "btnRepeat", "textMedal"})
        EXPECT_FALSE(Shown(mSucceeded, hidden)) << hidden;
    EXPECT_TRUE(Shown(mSucceeded, "btnContinue"));

    // the first result of the mission is stored: no medal
    EXPECT_EQ(mProgress->GetScore(mFirst), 0);
    // A first result is stored and written even with 0 points, unlike an equal score for a mission
    // that has been played before.
    EXPECT_EQ(mProgress->GetMedal(mFirst), 0);
    EXPECT_TRUE(ProgressSaved());
    EXPECT_FALSE(mSucceeded.HasMedal());

    // without a medal Continue leads to the campaign high scores
    const bool qualifies = mProgress->GetMissionHighscores().Qualifies(0);
    // The table is asked before the press, so the expected way on is fixed by the list as the
    // dialog finds it. The whole vector is compared, so a second screen would fail the test too.
    Release(Find<UIElement>(mSucceeded, "btnContinue"));
    EXPECT_EQ(mNext, std::vector<std::string>{qualifies ? "new high score" : "list -1"});
    EXPECT_TRUE(mSucceeded.IsSleeping());
}

// ---------------------------------------------------------------- medal reward

class MedalRewardTest : public MissionResultTest
{
protected:
    void SetUp() override
    {
        MissionResultTest::SetUp();
        // The base SetUp may have stopped early, and the steps below need the world it builds.
        if (HasFatalFailure())
            return;
        // The medal is a real entity in the world, so its class must be registered before a model
        // can be shown.
        ASSERT_TRUE(GameEntityClassesRegistered());
        // the models through the devices, as the program reads them
        InstallKitFileReader();
        EAchievements::Create();
        // The table is emptied first, so that the texts compared in these tests, such as "Silver"
        // and "Bronze:", come from this one file.
        StringsMetaList::GetInstance()->Clear();
        ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:lang/any/strings.xml")));
        // The dialog is opened once and hidden again, so it is attached but asleep when the
        // succeeded dialog hands over to it.
        mReward.ShowInstantly();
        mReward.Hide();
    }
    void TearDown() override
    {
        EAchievements::Destroy();
        StringsMetaList::GetInstance()->Clear();
        kit::SetFileReader(nullptr);
        MissionResultTest::TearDown();
        // The base TearDown detaches the reward dialog, which takes its medal out of the world.
        // Removed entities are freed in a separate step, so this call has to come last.
        kit::GetGame().FreeRemovedEntities();
    }
};

TEST_F(MedalRewardTest, ASilverResultShowsItsMedalLimitsAndGoesOn)
{
    // no time used: full time rating, 100000 points and 600000 for the ten
    // minutes left
    OpenSucceeded(0);
    // No slide was started, so the single Update in OpenSucceeded is enough to open the dialog.
    ASSERT_FALSE(mSucceeded.IsSleeping());
    EXPECT_EQ(mSucceeded.GetResult().mScore, 700000);
    // 700000 points reach the silver limit of 5000 but not the gold limit of 1000000, so the medal
    // is 2.
    EXPECT_EQ(mSucceeded.GetResult().mMedal, 2);
    EXPECT_EQ(TextOf(mSucceeded, "textEfficiency"), "100%");
    EXPECT_EQ(mProgress->GetMedal(mFirst), 2);

    // With a medal, Continue goes to the reward dialog first. The high scores have to wait for
    // that dialog's own Continue, so no screen is recorded yet.
    Release(Find<UIElement>(mSucceeded, "btnContinue"));
    EXPECT_TRUE(mSucceeded.IsSleeping());
    ASSERT_FALSE(mReward.IsSleeping());
    EXPECT_TRUE(mNext.empty());
    EXPECT_EQ(TextOf(mReward, "textScore"), "700.000 points");
    EXPECT_EQ(TextOf(mReward, "textRewardDesc"), "Silver");
    EXPECT_EQ(TextOf(mReward, "textRequiredScoreBronze1"), "Bronze:");
    EXPECT_EQ(TextOf(mReward, "textRequiredScoreBronze2"), "1.000 points");
    EXPECT_EQ(TextOf(mReward, "textRequiredScoreSilver2"), "5.000 points");
    EXPECT_EQ(TextOf(mReward, "textRequiredScoreGold2"), "1.000.000 points");

    // the medal waits out of sight and turns in the preview
    kit::Entity* medal = mReward.GetMedalEntity();
    ASSERT_NE(medal, nullptr) << ConsoleText();
    // The medal has to be live in the world to be drawn, but must not appear in the mission's
    // view. It is parked far away, and the preview element shows it by using it as its source.
    EXPECT_FLOAT_EQ(medal->GetPosition().x, CQorMedalReward::kOutOfSight);
    EXPECT_TRUE(kit::GetGame().IsLive(medal));
    ASSERT_NE(mReward.GetPreview(), nullptr);
    EXPECT_FALSE(mReward.GetPreview()->IsSleeping());
    EXPECT_EQ(mReward.GetPreview()->GetSourceEntity(), medal);

    Release(Find<UIElement>(mReward, "btnContinue"));
    EXPECT_TRUE(mReward.IsSleeping());
    EXPECT_EQ(mNext.size(), 1u);
    // the medal leaves the world with the dialog
    EXPECT_FALSE(kit::GetGame().IsLive(medal));
    // The dialog forgets its pointer together with the entity, which is freed later in TearDown.
    EXPECT_EQ(mReward.GetMedalEntity(), nullptr);
}

TEST_F(MedalRewardTest, TheNextMedalReplacesTheFirstInTheWorld)
{
    mReward.ShowMedal(1.0f, 1.0f, 1.0f, 1.0f, 3.0f, 1500, 3);
    kit::Entity* bronze = mReward.GetMedalEntity();
    ASSERT_NE(bronze, nullptr) << ConsoleText();
    EXPECT_EQ(TextOf(mReward, "textScore"), "1.500 points");
    // The second medal is shown without hiding the dialog in between, so ShowMedal itself must
    // remove the entity of the first.
    mReward.ShowMedal(1.0f, 1.0f, 1.0f, 1.0f, 3.0f, 999, 1);
    EXPECT_EQ(TextOf(mReward, "textScore"), "999 points");
    EXPECT_EQ(TextOf(mReward, "textRewardDesc"), "Gold");
    // The old pointer is only handed to IsLive here and is not dereferenced, since the entity has
    // already left the world.
    EXPECT_FALSE(kit::GetGame().IsLive(bronze));
    ASSERT_NE(mReward.GetMedalEntity(), nullptr);
    EXPECT_TRUE(kit::GetGame().IsLive(mReward.GetMedalEntity()));
    // a medal value outside 1..3 shows no medal and no reward text
    mReward.ShowMedal(1.0f, 1.0f, 1.0f, 1.0f, 3.0f, 10, 7);
    // Medal 7 also has to clear what the gold call left behind, both the entity and the word
    // "Gold".
    EXPECT_EQ(mReward.GetMedalEntity(), nullptr);
    EXPECT_EQ(TextOf(mReward, "textRewardDesc"), "");
}

TEST_F(MedalRewardTest, MedalAchievementsUnlockOnceByTheBaseMissionsCounts)
{
    std::vector<int32_t> base;
    for (int32_t order = 0; order < mProgress->GetCampaignLength(); ++order)
        base.push_back(mProgress->FindMissionByOrder(order)->mIndex);
    // The table below is built around exactly twelve base missions; with another number its
    // expectations would not hold.
    ASSERT_EQ(base.size(), 12u);

    // Six golds give 13 and eleven give no more. Twelve missions with medals in turn contain four
    // golds, too few for 13, but every mission has a medal, which gives 14. Twelve golds add 15
    // and 16. Number 17 needs more than kHighScore points, since the last case, exactly at that
    // value, does not get it.
    const struct
    {
        const char* name;
        int32_t missions;
        int32_t medalCycle; // 1 all gold, 3 gold, silver, bronze in turn
        int32_t score;
        std::vector<int32_t> announced;
    } cases[] = {
        {"six gold", 6, 1, 5000, {13}},
        {"eleven gold above the points", 11, 1, 120000, {13}},
        {"twelve of each kind", 12, 3, 5000, {14}},
        {"twelve gold above the points", 12, 1, 120000, {13, 14, 15, 16, 17}},
        {"twelve gold at the points", 12, 1, CQorMedalReward::kHighScore, {13, 14, 15, 16}},
    };
    for (const auto& c : cases)
    {
        // Progress and achievements both start fresh for each case. An achievement unlocked by an
        // earlier case would not be announced again and would be missing from the list.
        mProgress->ResetProgress(false, false, true);
        EAchievements::Destroy();
        EAchievements::Create();
        mAnnounced.clear();
        // A cycle of 3 runs through 1, 2, 3, 1 and so on, so twelve missions get four medals of
        // each kind.
        for (int32_t i = 0; i < c.missions; ++i)
            Played(base[static_cast<size_t>(i)], c.score, 90.0f, c.medalCycle == 1 ? 1 : i % 3 + 1);
        CQorMedalReward::CheckMedalAchievements();
        EXPECT_EQ(mAnnounced, c.announced) << c.name;
        // a second check announces nothing again
        CQorMedalReward::CheckMedalAchievements();
        // The list is not cleared between the two checks, so a repeated announcement would appear
        // as an extra entry.
        EXPECT_EQ(mAnnounced, c.announced) << c.name;
        for (int32_t number : c.announced)
            EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(static_cast<uint32_t>(number))) << c.name;
    }
}

// ---------------------------------------------------------------- layouts

// Each shipped result and award dialog, opened: at the middle of each of
// its texts and buttons the pointer finds that element (a button becomes
// the hovered one), not the panel or frame drawn behind them.
TEST_F(MedalRewardTest, ThePanelsLieBehindTheTextsAndButtonsTheyHold)
{
    EAward award;
    award.mText = BLWString(u"ID_TEST_AWARD");
    award.mModel = BLWString(u"base:gui/Awards/award_frame.dds");
    CQorNoticeAwardMP notice;
    CQorAwardGranting granting;
    CQorTrophy trophy;
    // nothing stays hovered when the dialogs go
    struct HotReset
    {
        // Locals are destroyed in reverse order, so this runs before the three dialogs declared
        // above it are destroyed, and also when the test ends early.
        ~HotReset() { UIManager::GetInstance()->ResetHot(); }
    } hotReset;
    // After the last mission the granting dialog offers Continue instead of the next mission, and
    // btnContinue is the part looked for below.
    mProgress->SetCurrentMissionIndex(mProgress->GetFinalMission());
    mMission->SetMissionNumber(mProgress->GetFinalMission());
    OpenSucceeded(0);
    mFailed.ShowInstantly();
    mReward.ShowMedal(1.0f, 1.0f, 1.0f, 1.0f, 3.0f, 1500, 3);
    notice.ShowNotice();
    granting.ShowAward(award, 2);
    trophy.ShowTrophy(award);
    const struct
    {
        const char* name;
        UIContainer* dialog;
        std::vector<const char*> parts;
    } cases[] = {
        {"succeeded", &mSucceeded, {"textTitle", "textTime", "bmpTimeEval", "textEfficiency", "btnContinue"}},
        {"failed", &mFailed, {"textTitle", "textReason", "btnRepeat", "btnMainMenu"}},
        {"medal reward", &mReward, {"textScore", "textRequiredScoreGold2", "btnContinue"}},
        {"award notice", &notice, {"textMessage", "btnOk"}},
        {"granting", &granting, {"bmpAwardBackground", "textAward", "btnContinue"}},
        {"trophy", &trophy, {"bmpAwardBackground", "textAward", "btnClose"}},
    };
    UIManager* manager = UIManager::GetInstance();
    for (const auto& c : cases)
    {
        // each in front in turn, as it is when it shows alone
        c.dialog->BringToFront();
        for (const char* id : c.parts)
        {
            UIElement* part = Find<UIElement>(*c.dialog, id);
            // A hidden part is reported and skipped, so the remaining parts and dialogs are still
            // checked in the same run.
            if (part == nullptr || part->IsSleeping())
            {
                ADD_FAILURE() << c.name << ": " << id << " is not shown";
                continue;
            }
            UIRenderState state;
            part->GetRenderState(state);
            float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
            // The rectangle comes from the computed render state, so it is in screen coordinates,
            // which the hit test takes.
            state.GetScreenRect(x, y, width, height);
            manager->HitTestHot(x + width * 0.5f, y + height * 0.5f);
            // The topmost hit may be a child of the part, such as a button's label, so the search
            // climbs the parents. If it reaches null without meeting the part, something else lies
            // in front.
            const UIElement* found = manager->GetUnderCursor();
            while (found != nullptr && found != part)
                found = found->GetParent();
            EXPECT_EQ(found, part) << c.name << ": " << id << " lies under "
                                   << (manager->GetUnderCursor() != nullptr
                                           ? manager->GetUnderCursor()->GetId().GetText()
                                           : "nothing");
            // Texts and bitmaps are not selectable and cannot become the hovered element, so for
            // them the hit alone is checked.
            if (part->AsSelectable() != nullptr)
            {
                EXPECT_EQ(manager->GetHot(), part->AsSelectable()) << c.name << ": " << id;
            }
        }
    }
    // These three are locals and unknown to the fixture's TearDown, so they are detached here
    // before they go out of scope.
    trophy.Detach();
    granting.Detach();
    notice.Detach();
}

// ---------------------------------------------------------------- failed

TEST_F(MissionResultTest, TheFailedDialogClosesTheBaseWindowFirstAndRepeatsTheMission)
{
    // The base window is brought to rest in its open state first. The slide seen after the request
    // can then only be the closing one.
    mBase.StartOpening(2);
    EndBaseSlide();
    ASSERT_FALSE(mBase.IsSlidingNow());
    mFailed.ShowInstantly();
    mFailed.Hide();
    mFailed.RequestShow();
    EXPECT_TRUE(mBase.IsSlidingNow()) << "the base window is made to close";
    // The dialog gets an Update in the middle of the slide and has to stay asleep; only the one
    // after the slide may open it.
    mFailed.Update();
    EXPECT_TRUE(mFailed.IsSleeping());
    EndBaseSlide();
    mFailed.Update();
    ASSERT_FALSE(mFailed.IsSleeping());
    EXPECT_FALSE(mFailed.IsPending());
    EXPECT_TRUE(QOR::Game::GetInstance()->IsPaused());
    ASSERT_NE(mFailed.GetReasonText(), nullptr);
    EXPECT_EQ(Narrow(mFailed.GetReasonText()->GetTextId()), "ID_TEST_FAILED_REASON");

    Release(Find<UIElement>(mFailed, "btnRepeat"));
    EXPECT_TRUE(mFailed.IsSleeping());
    EXPECT_FALSE(QOR::Game::GetInstance()->IsPaused());
    // Repeat does not load at once; it leaves the index of the same mission as the pending load
    // and lets the game run again.
    EXPECT_EQ(QOR::Game::GetInstance()->GetPendingLoadIndex(), static_cast<uint32_t>(mFirst));
}

// ---------------------------------------------------------------- awards

TEST_F(MissionResultTest, TwoAwardReportsShowOneNoticeForFourSecondsAndOkClosesAtOnce)
{
    CQorNoticeAwardMP notice;
    notice.ShowNotice();
    ASSERT_TRUE(notice.IsAttached()) << ConsoleText();
    Run(notice, 2.0f, 0.25f);
    // The second report comes while the notice is still open and must not restart its time. 2.0 +
    // 1.75 = 3.75 seconds keep it open, and 4.25 close it. With a restarted clock only 2.25
    // seconds would have passed by then, and it would still be attached.
    notice.ShowNotice();
    Run(notice, 1.75f, 0.25f);
    EXPECT_TRUE(notice.IsAttached()) << "3.75 s after the first report";
    Run(notice, 0.5f, 0.25f);
    EXPECT_FALSE(notice.IsAttached()) << "closed four seconds after the first report";

    // A report after the notice has closed opens it again, and the OK button ends it without any
    // time passing.
    notice.ShowNotice();
    ASSERT_NE(notice.GetOkButton(), nullptr);
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, notice.GetOkButton()));
    EXPECT_FALSE(notice.IsAttached());
}

TEST_F(MissionResultTest, GrantingMarksTheAwardAndOffersOnlyContinueAfterTheLastMission)
{
    EAward award;
    award.mText = BLWString(u"ID_TEST_AWARD");
    award.mModel = BLWString(u"base:gui/Awards/award_frame.dds");
    const struct
    {
        bool last;
        bool nextShown;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases)
    {
        const int32_t current = c.last ? mProgress->GetFinalMission() : mFirst;
        mProgress->SetCurrentMissionIndex(current);
        mMission->SetMissionNumber(current);
        // This checks the setup: only in the last case may the progress have no mission to follow,
        // because the choice of buttons depends on it.
        ASSERT_EQ(mProgress->GetMissionAfterCurrent() == -1, c.last);
        CQorAwardGranting granting;
        granting.ShowAward(award, 2);
        ASSERT_NE(granting.GetContinueButton(), nullptr) << ConsoleText();
        // The buttons exclude each other: either next mission and main menu are shown, or Continue
        // alone.
        EXPECT_EQ(!granting.GetNextMissionButton()->IsSleeping(), c.nextShown);
        EXPECT_EQ(!granting.GetMainMenuButton()->IsSleeping(), c.nextShown);
        EXPECT_EQ(!granting.GetContinueButton()->IsSleeping(), !c.nextShown);
        EXPECT_EQ(Narrow(granting.GetAwardText()->GetTextId()), "ID_TEST_AWARD");
        granting.Detach();
    }
    // The 2 given to ShowAward is the number of the flag that is set and saved in the progress.
    EXPECT_TRUE(mProgress->GetMedalFlag(2));
    EXPECT_TRUE(ProgressSaved());

    CQorTrophy trophy;
    trophy.ShowTrophy(award);
    ASSERT_TRUE(trophy.GetParent() != nullptr);
    ASSERT_NE(trophy.GetCloseButton(), nullptr);
    UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, trophy.GetCloseButton()));
    EXPECT_EQ(trophy.GetParent(), nullptr);
}

TEST_F(MissionResultTest, ATransportMissionIsHandedToTheTransportMenuOverItsPicture)
{
    const ECampaignMissionEntry* transport = nullptr;
    for (const ECampaignMissionEntry& entry : mProgress->GetMissions())
    {
        // The loop does not stop at the first match, so the last fitting mission of the table is
        // used. Special missions are passed over.
        if (entry.mTransEvac && !entry.mSpecialMission)
            transport = &entry;
    }
    ASSERT_NE(transport, nullptr) << "the sample campaign has no transport mission";
    // OpenTransportMenu finds the in-game menu through these hooks, so they have to be installed
    // before the first call.
    QORInterface::InstallHudHooks();
    QOR::Game* game = QOR::Game::GetInstance();

    // with the in-game set's menu: the squad is chosen first
    {
        CQorTransevacMenu menu;
        menu.ShowInstantly();
        menu.Hide();
        ASSERT_NE(menu.GetBackground(), nullptr) << ConsoleText();
        qorresult::OpenTransportMenu(transport->mIndex);
        EXPECT_TRUE(menu.IsShown());
        EXPECT_EQ(menu.GetMissionIndex(), transport->mIndex);
        EXPECT_EQ(menu.GetInitialBudget(), transport->mTransEvacBudget);
        ASSERT_NE(menu.GetBackground()->GetBitmap(), nullptr);
        char picture[64];
        // The number is padded to two digits, so a mission 8 would give bg_m08.dds.
        std::snprintf(picture, sizeof(picture), "base:gui/loading/bg_m%02d.dds", transport->mIndex);
        EXPECT_EQ(Narrow(menu.GetBackground()->GetBitmap()->GetName()), picture);
        // While the menu is open nothing may be requested yet, as the player still has to choose
        // the squad.
        EXPECT_EQ(game->GetPendingLoadIndex(), 0u);
        // Detaching the menu and ending its scope leaves the hooks without a menu, which is the
        // state the second call needs.
        menu.Detach();
    }
    // without one the mission starts through the start request
    qorresult::OpenTransportMenu(transport->mIndex);
    EXPECT_EQ(game->GetPendingLoadIndex(), static_cast<uint32_t>(transport->mIndex));
    // The request has noted which mission comes next, but the load itself is not pending yet.
    EXPECT_FALSE(game->IsPendingLoad());
    QORInterface::RemoveHudHooks();
}

} // namespace
} // namespace guitest
