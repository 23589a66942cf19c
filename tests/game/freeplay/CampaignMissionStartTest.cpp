// The campaign's steps on the running game: a mission started by its index
// through the frame hook (the front end's calls in their order, the budget
// by the difficulty, the mission number), an unknown index refused, the way
// out of the campaign, and the ranking total with its titles and the score
// file.

#include "game/controller/FrameHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionFactory.h"
#include "game/scene/EModManager.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace campaignmissionstarttest
{

// Runs campaign missions on a real game controller while the front end is replaced by recorders.
// SetUp writes a three-mission campaign file and loads it, StartGame adds the controller and the
// mission classes, and RecordFrontEnd makes the session hooks append text to mCalls, so that a
// start can be checked as an ordered list. Hooks, settings, mission classes and singletons are
// global, and TearDown has to put all of them back. The ranking tests need neither game nor
// recorders: they set totals and compare or replace the raw bytes of the score file.
std::string Narrow(const BLWString& text)
{
    // The null check matters because building a std::string from a null pointer is undefined.
    return text.GetText() != nullptr ? text.ToNarrow().GetText() : "";
}

// Fixture with one loaded campaign. The game is left to the tests that need it, as leaving the
// campaign and ranking totals work without one.
class CampaignMissionStartTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since the devices and the campaign file below go into the
        // tree it sets up.
        FileSystemTest::SetUp();
        MakeDevices(true);
        k7_mod.SetWideText(u"");
        // Each entry has a trait of its own: 3 has a script, a video and the campaign flag, 4 has
        // the order 99999 and no video, and 5 is the tutorial-style one without a budget.
        WriteFile(
            "game/data/Specs/campaign.xml",
            "<?xml version=\"1.0\"?>\n<campaign>"
            "<mission index=\"3\" order=\"0\" map=\"mod:/Maps/none.k7m\" script=\"mod:/Scripts/m3.script\""
            " video=\"mod:/Video/m3.ogg\" budget=\"5000\" hasCampaign=\"1\"/>"
            "<mission index=\"4\" order=\"99999\" map=\"mod:/Maps/none.k7m\" budget=\"7000\"/>"
            "<mission index=\"5\" order=\"5\" map=\"mod:/Maps/none.k7m\" tutorial=\"1\"/>"
            "</campaign>\n");
        mProgress = ECampaignProgress::Create();
        ASSERT_TRUE(mProgress->LoadCampaign());
        mDifficulty = k7_difficulty.GetInt();
    }
    void TearDown() override
    {
        k7_difficulty.SetInt(mDifficulty);
        // Null replaces the creators that StartGame registers, since the factory's table outlives
        // the fixture.
        MissionFactory::Register(3, nullptr);
        MissionFactory::Register(4, nullptr);
        MissionFactory::Register(5, nullptr);
        // The recorders hold a pointer to this fixture and must not outlive it. Clearing them
        // before the objects below are destroyed also keeps teardown from adding notes.
        GetSessionHooks() = SessionHooks();
        GetGameHooks() = GameHooks();
        ECampaignProgress::Destroy();
        QOR::Game::Destroy();
        EScene::Destroy();
        k7_mod.SetWideText(u"");
        FileSystemTest::TearDown();
    }

    // The front end's steps recorded in one list.
    void RecordFrontEnd()
    {
        SessionHooks& h = GetSessionHooks();
        // Each hook gets its own copy of this small lambda, so the hooks stay usable after
        // RecordFrontEnd returns. What they share is the fixture's mCalls.
        const auto note = [this](std::string call) { mCalls.push_back(std::move(call)); };
        h.releaseMainMenuVideo = [note] { note("release menu video"); };
        h.runApplicationFrame = [note] { note("frame"); };
        h.stopSupervisor = [note](bool end) { note("stop supervisor " + std::to_string(end)); };
        h.restoreHud = [note] { note("restore hud"); };
        h.hideHud = [note] { note("hide hud"); };
        h.holdNavigator = [note](bool held) { note("hold navigator " + std::to_string(held)); };
        h.playFullscreenVideo = [note](const BLWString& file) { note("video " + Narrow(file)); };
        h.showMissionLoading = [note](int32_t index) { note("loading " + std::to_string(index)); };
        h.setLoadingTitle = [note](const BLWString& id) { note("loading title " + Narrow(id)); };
        h.showCursor = [note](bool visible) { note("cursor " + std::to_string(visible)); };
        h.freezeCursor = [note] { note("freeze cursor"); };
        h.unfreezeCursor = [note] { note("unfreeze cursor"); };
        h.setObjectivesTitle = [note](const BLWString& id) { note("objectives title " + Narrow(id)); };
        h.showTips = [note](const BLWString& id) { note("tips " + Narrow(id)); };
        // This hook answers a question and leaves no note, so it never appears in the expected
        // lists.
        h.hasMapOverlay = [] { return true; };
        // Only the slot and the number of points are noted; the coordinates are not compared.
        h.setMapOutline = [note](int32_t slot, const std::vector<std::pair<float, float>>& points)
        { note("outline " + std::to_string(slot) + " " + std::to_string(points.size())); };
        h.closeObjectivesDialog = [note](bool navigator)
        { note("close objectives " + std::to_string(navigator)); };
        h.setOptionalHudDialogs = [note](bool flag) { note("optional dialogs " + std::to_string(flag)); };
        h.setLoadingFinished = [note] { note("loading ready"); };
        h.showMenuWithCredits = [note] { note("menu with credits"); };
    }
    QOR::Game* StartGame()
    {
        NetInstallBitStreamFactory();
        QOR::Game* game = QOR::Game::Create();
        // Without a registered class a start makes no mission object, so all three indexes of the
        // campaign file need one.
        for (int32_t number : {3, 4, 5})
            MissionFactory::Register(number, [] { return new EMission(); });
        return game;
    }
    static std::vector<uint8_t> ScoreBytes()
    {
        BLFileSystem* files = BLFileSystem::GetInstance();
        BLFile* file = files->Open(BLWString(ECampaignProgress::kScoreFile), BLFM_READ, false, 0);
        // The buffer is larger than the 12 bytes expected, so surplus bytes in the file would show
        // in the comparison. An absent file and an empty one both come back as an empty vector.
        std::vector<uint8_t> bytes(64);
        const int32_t read = file != nullptr ? file->Read(bytes.data(), 64) : 0;
        files->Close(file);
        bytes.resize(read > 0 ? static_cast<size_t>(read) : 0u);
        return bytes;
    }
    // Replaces the score file with chosen bytes. An ASSERT that fails in here ends only the
    // helper, and the calling loop goes on.
    static void WriteScore(const std::vector<uint8_t>& bytes)
    {
        BLFileSystem* files = BLFileSystem::GetInstance();
        BLFile* file = files->Open(BLWString(ECampaignProgress::kScoreFile), BLFM_WRITE, false, 0);
        ASSERT_NE(file, nullptr);
        file->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        ASSERT_TRUE(files->Close(file));
    }
    // Lays out three words with the lowest byte first whatever the host's own order: 0x01020304
    // becomes 04 03 02 01. Three words make 12 bytes.
    static std::vector<uint8_t> Words(uint32_t a, uint32_t b, uint32_t c)
    {
        std::vector<uint8_t> bytes;
        for (uint32_t word : {a, b, c})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
        return bytes;
    }

    ECampaignProgress* mProgress = nullptr;
    std::vector<std::string> mCalls;
    // The starting value of 1 is what TearDown writes back if loading the campaign fails before
    // SetUp has stored the real setting.
    int32_t mDifficulty = 1;
};

TEST_F(CampaignMissionStartTest, TheFrameHookStartsTheMissionBehindItsLoadingPage)
{
    QOR::Game* game = StartGame();
    EScene* scene = EScene::Create();
    ASSERT_NE(scene, nullptr);
    // Slots 0 and 2 get points and slot 1 is left empty. The expected list shows every one of the
    // three slots being sent, the empty one with 0 points.
    scene->AddWaypoint(0, {1.0f, 2.0f});
    scene->AddWaypoint(2, {3.0f, 4.0f});
    scene->AddWaypoint(2, {5.0f, 6.0f});
    // Recording starts only now, so nothing called while the game and the scene were created can
    // enter the list.
    RecordFrontEnd();
    k7_difficulty.SetInt(1);
    // A speed other than 1 is set on purpose, so that the check at the end proves the start resets
    // it.
    k7_gamespeed.SetFloat(3.0f);
    ASSERT_TRUE(GetFrameHooks().startCampaignMission);
    GetFrameHooks().startCampaignMission(3, true);

    // the end of the old game and the new mission's load stop the supervisor
    // with the session
    const std::vector<std::string> expected = {
        "release menu video",
        "stop supervisor 1",
        "frame",
        "stop supervisor 0",
        "restore hud",
        "hold navigator 1",
        "video mod:/Video/m3.ogg",
        "hold navigator 0",
        "loading 3",
        "loading title ID_03",
        "cursor 0",
        "stop supervisor 1",
        "objectives title ID_03",
        "tips M03_TIPS",
        "outline 0 1",
        "outline 1 0",
        "outline 2 2",
        "restore hud",
        "close objectives 0",
        "optional dialogs 1",
        "loading ready",
    };
    // The complete sequence is compared, so a step left out, added or moved fails. Among other
    // things it pins that the navigator is held before the video and let go after it, and that the
    // loading page is up before the objectives are titled.
    EXPECT_EQ(mCalls, expected);
    EXPECT_TRUE(mConsole->Has("Load mission mod:/Scripts/m3.script"));
    EXPECT_EQ(mProgress->GetCurrentMissionIndex(), 3);
    ASSERT_NE(game->GetMission(), nullptr);
    EXPECT_EQ(game->GetMission()->GetMissionNumber(), 3);
    EXPECT_EQ(game->GetMission()->GetBudget(), 5000);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f);
    EXPECT_FALSE(game->IsPaused());
}

TEST_F(CampaignMissionStartTest, TheEasyDifficultyDoublesTheBudgetAndOrder99999ClosesTheNavigator)
{
    QOR::Game* game = StartGame();
    RecordFrontEnd();
    // Difficulty 0 doubles the file's budget, 5000 to 10000 and 7000 to 14000, while 2 leaves 5000
    // as it is. Mission 4 differs from 3 in the flag given when the objectives dialog is closed.
    const std::vector<std::tuple<int32_t, int32_t, int32_t, std::string>> cases = {
        {3, 0, 10000, "close objectives 0"},
        {3, 2, 5000, "close objectives 0"},
        {4, 0, 14000, "close objectives 1"},
    };
    for (const auto& [index, difficulty, budget, close] : cases)
    {
        // Puts both numbers in one trace value: 40 is mission 4 at difficulty 0.
        SCOPED_TRACE(index * 10 + difficulty);
        mCalls.clear();
        k7_difficulty.SetInt(difficulty);
        // the session hook starts a mission as the `mission` command does
        GetSessionHooks().startCampaignMission(index);
        ASSERT_NE(game->GetMission(), nullptr);
        EXPECT_EQ(game->GetMission()->GetBudget(), budget);
        EXPECT_NE(std::find(mCalls.begin(), mCalls.end(), close), mCalls.end());
        // Started through the session hook, the optional dialogs get 0; the frame hook called with
        // true gave 1.
        EXPECT_NE(std::find(mCalls.begin(), mCalls.end(), "optional dialogs 0"), mCalls.end());
    }
    // a mission without a video plays none
    EXPECT_EQ(std::count_if(mCalls.begin(), mCalls.end(),
                            [](const std::string& c) { return c.rfind("video", 0) == 0; }),
              0);
}

// The load clears the HUD's first-start flag; only a mission marked as a
// tutorial-style start then prepares the HUD for it, once, after the
// mission's own start.
TEST_F(CampaignMissionStartTest, OnlyATutorialStyleMissionPreparesTheHudAfterTheLoadClearedIt)
{
    QOR::Game* game = StartGame();
    RecordFrontEnd();
    // The two hooks belong to different tables but write to the same list, which is what makes
    // their order comparable.
    GetSessionHooks().clearFirstStart = [this] { mCalls.emplace_back("clear first start"); };
    GetGameHooks().prepareTutorialStart = [this] { mCalls.emplace_back("prepare tutorial start"); };
    for (const auto& [index, prepared] : {std::pair{5, true}, std::pair{3, false}, std::pair{4, false}})
    {
        SCOPED_TRACE(index);
        mCalls.clear();
        GetSessionHooks().startCampaignMission(index);
        ASSERT_NE(game->GetMission(), nullptr);
        EXPECT_EQ(game->GetMission()->GetMissionNumber(), index);
        const auto clear = std::find(mCalls.begin(), mCalls.end(), "clear first start");
        const auto prepare = std::find(mCalls.begin(), mCalls.end(), "prepare tutorial start");
        // This must hold before positions are compared; with no such call the iterator would be
        // the end of the list.
        ASSERT_NE(clear, mCalls.end());
        EXPECT_EQ(std::count(mCalls.begin(), mCalls.end(), "prepare tutorial start"), prepared ? 1 : 0);
        if (prepared)
        {
            // Checked only when the HUD was prepared, as otherwise the second iterator is the end
            // and its position says nothing about order.
            EXPECT_LT(clear - mCalls.begin(), prepare - mCalls.begin());
        }
    }
}

TEST_F(CampaignMissionStartTest, AnUnknownIndexIsRefusedAfterTheFirstStep)
{
    QOR::Game* game = StartGame();
    RecordFrontEnd();
    // -1 lies below every index and 7 has no entry. Both get as far as releasing the menu's video
    // and stop there, leaving the current mission at -1.
    for (int32_t index : {-1, 7})
    {
        mCalls.clear();
        EXPECT_FALSE(mProgress->StartMission(index, false));
        EXPECT_EQ(mCalls, (std::vector<std::string>{"release menu video"}));
    }
    EXPECT_EQ(mProgress->GetCurrentMissionIndex(), -1);
    EXPECT_EQ(game->GetMission(), nullptr);
}

TEST_F(CampaignMissionStartTest, LeavingTheCampaign)
{
    RecordFrontEnd();
    mProgress->PlayOutro();
    // The cursor is frozen for the length of the outro and released before the menu opens. The two
    // ways out below play no video, and StopForMenu does not open the menu itself.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"freeze cursor", "hide hud",
                                                "video base:../media/video/outro_720p.ogg", "unfreeze cursor",
                                                "menu with credits"}));
    mCalls.clear();
    mProgress->ReturnToMenu();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"hide hud", "menu with credits"}));
    mCalls.clear();
    mProgress->StopForMenu();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"freeze cursor", "hide hud"}));
}

TEST_F(CampaignMissionStartTest, TheTotalsRankTitleAndStars)
{
    // The limits belong to the higher title: 149999 still has the lowest one and 150000 the next.
    // Stars start again with each title, from 3 at 29999999 to 0 at 30000000. Negative totals get
    // the lowest title, and the largest int still has one.
    const std::vector<std::tuple<int32_t, const char16_t*, int32_t>> cases = {
        {-5, u"Deputy Group Leader", 0},
        {0, u"Deputy Group Leader", 0},
        {149999, u"Deputy Group Leader", 0},
        {150000, u"Group Leader", 0},
        {450000, u"Group Leader", 3},
        {7250000, u"Captain of District", 2},
        {29999999, u"Chief of State", 3},
        {30000000, u"Minister of Vantorix Management", 0},
        {2147483647, u"Minister of Vantorix Management", 0},
    };
    for (const auto& [total, title, stars] : cases)
    {
        mProgress->SetRankingTotal(total);
        EXPECT_EQ(mProgress->GetRankingTotal(), total);
        BLWString gotTitle;
        // Starts at a value no title gives, so a call that leaves the stars unset is noticed.
        int32_t gotStars = -1;
        EXPECT_TRUE(mProgress->GetRankTitle(gotTitle, gotStars));
        EXPECT_EQ(gotTitle, BLWString(title)) << total;
        EXPECT_EQ(gotStars, stars) << total;
    }
}

TEST_F(CampaignMissionStartTest, TheScoreFileHoldsThreeWordsAndIsReadOnlyOnThisComputer)
{
    const uint32_t machine = MachineFingerprint();
    const uint32_t check = ECampaignProgress::kScoreCheckConstant;
    mProgress->SetRankingTotal(0);
    // Setting the total writes the file at once. The words are the fingerprint, the total XORed
    // with it, and the sum of those two XORed with the constant. For a total of 0 the second word
    // equals the fingerprint, so the sum is twice that, wrapped to 32 bits.
    EXPECT_EQ(ScoreBytes(), Words(machine, machine, (machine * 2u) ^ check));
    mProgress->SetRankingTotal(-2);
    // -2 is taken as the unsigned 0xFFFFFFFE before the XOR, so a negative total survives the
    // round trip.
    const uint32_t total = static_cast<uint32_t>(-2) ^ machine;
    EXPECT_EQ(ScoreBytes(), Words(machine, total, (machine + total) ^ check));

    // a new record reads the total back at its start
    ECampaignProgress::Destroy();
    mProgress = ECampaignProgress::Create();
    // Creating the record reads nothing: the total stays 0 until Load is called.
    EXPECT_EQ(mProgress->GetRankingTotal(), 0);
    ASSERT_TRUE(mProgress->Load());
    EXPECT_EQ(mProgress->GetRankingTotal(), -2);

    // files it does not take: another computer's, a wrong check word, a
    // short or a long file, a missing file
    const uint32_t other = machine ^ 0x10000u;
    // One bit of the fingerprint is changed and the other two words are computed to match it, so
    // only the comparison with this computer can refuse the file.
    const uint32_t otherTotal = 5000u ^ other;
    // All three words are right here and one byte is cut off, leaving 11. The longer one has 13,
    // so the size must be exactly 12.
    std::vector<uint8_t> shorter = Words(machine, 5000u ^ machine, (machine + (5000u ^ machine)) ^ check);
    shorter.pop_back();
    std::vector<uint8_t> longer = Words(machine, 5000u ^ machine, (machine + (5000u ^ machine)) ^ check);
    longer.push_back(0);
    const std::vector<std::vector<uint8_t>> refused = {
        Words(other, otherTotal, (other + otherTotal) ^ check),
        Words(machine, 5000u ^ machine, (machine + (5000u ^ machine)) ^ check ^ 1u),
        shorter,
        longer,
        {},
    };
    for (const std::vector<uint8_t>& bytes : refused)
    {
        WriteScore(bytes);
        // Setting 77 saves it over the bytes just written, which is why they are written again
        // before the load. The 77 must then still be there after the refusal.
        mProgress->SetRankingTotal(77);
        WriteScore(bytes);
        EXPECT_FALSE(mProgress->LoadRankingTotal());
        EXPECT_EQ(mProgress->GetRankingTotal(), 77);
    }
    ASSERT_TRUE(BLFileSystem::GetInstance()->Delete(BLWString(ECampaignProgress::kScoreFile), false));
    EXPECT_FALSE(mProgress->LoadRankingTotal());
    EXPECT_EQ(mProgress->GetRankingTotal(), 77);
}

} // namespace campaignmissionstarttest
