// The name entries after a qualifying result and the online request: blank
// names, the publish button's rules, the name sent and the name stored,
// the default name on reopening, and the service's answer through a
// loopback stub of the HTTP layer (records, damaged answers, silence).

#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EHighscores.h"
#include "game/missions/EMission.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLBaseSettings.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorNewCampaignHighscore.h"
#include "gui/front/QorNewHighscore.h"
#include "gui/front/QorNewHighscoreRequest.h"
#include "gui/front/QorShowLocalCampaignHighscore.h"
#include "gui/front/QorShowLocalHighscore.h"
#include "net/GVerDaxLayer.h"
#include "net/NetAppHooks.h"
#include "support/HttpStub.h"
#include "support/NarrowText.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <chrono>
#include <string>
#include <thread>

namespace guitest
{
namespace
{

using nettest::HttpStub;

using vxtest::Narrow;

// Works on process-wide state: console variables, net hooks, the layer and shared dialogs.
// Whatever SetUp or a test changes there has to be put back in TearDown, or it leaks into the next
// test.
class HighscoreEntryTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        mOldName = k7_playername.GetWideText();
        mOldUser = s_username.GetWideText();
        mOldHost = hs_service_host.GetText();
        k7_playername.SetWideText(u"");
        s_username.SetWideText(u"tester");
        // With an empty host no address is built, so a test sends nothing until UseStub names a
        // stub.
        hs_service_host.SetText("");
        // the layer's own reply deadline never runs out: only the polls end
        // a silent exchange
        GetNetAppHooks().coreTime = [] { return 100.0; };
        // Counts the waits between polls. The real 2 ms pause stays in so that the loopback reply
        // has time to arrive before the polls run out.
        highscorerequest::SetSleeper(
            [this](int32_t)
            {
                ++mSleeps;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
        GVerDaxLayer::Create();
        for (UIElement* dialog : Dialogs())
        {
            // Attached but hidden, so whatever Shown reports later was opened by the test itself.
            dialog->Attach(nullptr);
            dialog->Hide();
        }
    }
    void TearDown() override
    {
        for (UIElement* dialog : Dialogs())
        {
            // A test may leave a dialog attached or not, so only those still attached are
            // detached.
            if (QORInterface::IsAttached(dialog))
                dialog->Detach();
        }
        // The online list is global. Without this a later test expecting a null list could find an
        // old one.
        DestroyOnlineFreeplayHighscores();
        GVerDaxLayer::Destroy();
        // The sleeper captures this fixture, so it must be gone before the fixture is destroyed.
        highscorerequest::SetSleeper(nullptr);
        GetNetAppHooks() = NetAppHooks();
        // Cleared here as well as in the test body, because a failed ASSERT can leave a test early
        // with a cheat still on.
        for (ConsoleVar* cheat : {&cheat_alwaysclassified, &cheat_developerkeys, &cheat_mastermode})
            cheat->SetBool(false);
        hs_service_host.SetText(mOldHost);
        k7_playername.SetWideText(mOldName);
        s_username.SetWideText(mOldUser);
        CampaignScreensTest::TearDown();
    }

    // Each name entry comes with the local list that follows it, since closing an entry opens that
    // list.
    static std::vector<UIElement*> Dialogs()
    {
        return {&GetQorNewHighscore(), &GetQorNewCampaignHighscore(), &GetQorShowLocalHighscore(),
                &GetQorShowLocalCampaignHighscore()};
    }

    // A running freeplay of the sub-mode; the game owns it.
    EFreeplay* Freeplay(int32_t subMode)
    {
        auto* freeplay = new EFreeplay();
        // The sub-mode decides whether publishing is offered, so it is set before a dialog is
        // shown.
        freeplay->SetSubMode(subMode);
        return freeplay;
    }
    // The stub has to outlive the requests sent to its host, so tests declare it before they send.
    void UseStub(const HttpStub& stub) { hs_service_host.SetText(stub.Host().c_str()); }

    // The entry's name typed anew: the field emptied, then one character at
    // a time as the keyboard hands them over.
    static void Type(UITextEdit* edit, const char16_t* text)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(edit, nullptr);
        edit->SetText(BLWString());
        // Going through OnChar keeps the field's own character filter in play: typing Ann followed
        // by a double quote leaves Ann.
        for (const char16_t* c = text; *c != u'\0'; ++c)
            edit->OnChar(*c);
    }
    static void Enter(UITextEdit* edit) { edit->OnKey(UITextEdit::kKeyReturn); }
    // A null element counts as hidden, so EXPECT_FALSE(Shown(x)) also holds when x is missing.
    static bool Shown(const UIElement* element) { return element != nullptr && !element->IsSleeping(); }

    BLWString mOldName;
    BLWString mOldUser;
    BLString mOldHost;
    // Raised by every request that has to wait, so a test that measures one exchange sets it to
    // zero first.
    int32_t mSleeps = 0;
};

// The body is captured by value, so the responder does not depend on the caller's string staying
// alive.
HttpStub::Responder Answer(const std::string& body)
{
    return HttpStub::Serving([body](const std::string&) { return body; });
}

TEST_F(HighscoreEntryTest, BlankNamesHoldBackNextAndPublish)
{
    struct Case
    {
        const char16_t* name;
        bool blank;
    };
    // A name is blank when it holds nothing but spaces and underscores. One letter is enough to
    // end that: " a_" counts as a name.
    const Case cases[] = {{u"", true}, {u"   _", true}, {u"___", true}, {u" a_", false}, {u"Ann", false}};
    // Sub-mode 1 allows publishing, which leaves the name as the only thing that decides about the
    // button.
    Freeplay(1);
    CQorNewHighscore& entry = GetQorNewHighscore();
    EHighscores table;
    entry.ShowNewHighscore(&table, 1200, 60, false);
    // rfind with position 0 is a prefix test: 1200 points must begin the text as "1.200 ",
    // whatever follows.
    EXPECT_EQ(Narrow(entry.GetScoreText()->GetText()).rfind("1.200 ", 0), 0u);
    for (const Case& c : cases)
    {
        Type(entry.GetNameEdit(), c.name);
        entry.Update();
        // The free function and the dialog's buttons are held to the same expected value, so the
        // two cannot drift apart.
        EXPECT_EQ(IsBlankHighscoreName(BLWString(c.name)), c.blank) << Narrow(BLWString(c.name));
        EXPECT_EQ(entry.GetNextButton()->IsDisabled(), c.blank) << Narrow(BLWString(c.name));
        // The two buttons react differently to a blank name: Next is disabled, while Publish is
        // hidden and stops blinking.
        EXPECT_EQ(Shown(entry.GetPublishButton()), !c.blank) << Narrow(BLWString(c.name));
        EXPECT_EQ(entry.GetPublishButton()->IsBlinking(), !c.blank);
    }
}

TEST_F(HighscoreEntryTest, PublishIsOfferedOnlyInAChallengeWithoutCheats)
{
    struct Case
    {
        int32_t subMode;
        bool offered;
    };
    // Going by the titles of the result list, 1 and 4 are the challenges, 0 and 3 the open
    // freeplays, and 2 has no title.
    const Case cases[] = {{0, false}, {1, true}, {4, true}, {3, false}, {2, false}};
    for (const Case& c : cases)
    {
        Freeplay(c.subMode);
        CQorNewHighscore& entry = GetQorNewHighscore();
        EHighscores table;
        entry.ShowNewHighscore(&table, 500, 30, false);
        // A name that is not blank, so a hidden button can only come from the sub-mode.
        Type(entry.GetNameEdit(), u"Ann");
        entry.Update();
        EXPECT_EQ(Shown(entry.GetPublishButton()), c.offered) << c.subMode;
        EXPECT_EQ(entry.IsPublishAllowed(), c.offered) << c.subMode;
        // The dialog is shared between the cases and the table lives for one pass only, so the
        // dialog is closed before both change.
        entry.Hide();
    }
}

TEST_F(HighscoreEntryTest, EnterInEndlessFreeplaySendsNothingAndStaysOpen)
{
    // A valid answer stands ready, so the empty request list below shows that nothing was asked,
    // not that nothing was answered.
    HttpStub stub(Answer("ACK:{1,Ann,5000,3600,2024-01-31 12:00:00}\r\n"));
    UseStub(stub);
    Freeplay(0);
    CQorNewHighscore& entry = GetQorNewHighscore();
    EHighscores table;
    entry.ShowNewHighscore(&table, 500, 30, false);
    Type(entry.GetNameEdit(), u"Ann");
    Enter(entry.GetNameEdit());
    // Two separate states: Enter records the wish to publish, but sub-mode 0 does not allow it, so
    // nothing counts as published.
    EXPECT_TRUE(entry.IsPublishRequested());
    EXPECT_FALSE(entry.WasPublished());
    EXPECT_TRUE(Shown(&entry));
    EXPECT_TRUE(stub.Requests().empty());
    EXPECT_EQ(table.GetCount(), 0);
    // the name is remembered all the same
    EXPECT_EQ(Narrow(k7_playername.GetWideText()), "Ann");
}

TEST_F(HighscoreEntryTest, TheServiceGetsTheNameWithoutRecordCharactersTheTableKeepsIt)
{
    // Comma and braces delimit the records of an answer such as {1,Ann,5000}. In a name they
    // become a dot and parentheses, so the name cannot break a record apart.
    EXPECT_EQ(std::string(HighscoreNameForService(BLWString(u"Fire,Brigade{1}")).GetText()),
              "Fire.Brigade(1)");
    // the service answers nothing usable: the result goes to the local list
    HttpStub stub(Answer("NACK:busy\r\n"));
    UseStub(stub);
    Freeplay(1);
    CQorNewHighscore& entry = GetQorNewHighscore();
    EHighscores table;
    entry.ShowNewHighscore(&table, 700, 90, false);
    Type(entry.GetNameEdit(), u"Fire,Brigade{1}");
    entry.Update();
    Enter(entry.GetNameEdit());
    EXPECT_TRUE(entry.WasPublished());
    // Has to be an ASSERT, because the next line reads the second request by index.
    ASSERT_EQ(stub.Requests().size(), 2u) << "HEAD and GET";
    const std::string get = stub.Requests()[1];
    EXPECT_EQ(get.rfind("GET /vx4100_highscores/requesthighscore.php?highscore=", 0), 0u) << get;
    EXPECT_EQ(GetOnlineFreeplayHighscores(), nullptr);
    ASSERT_EQ(table.GetCount(), 1);
    // The replacement applies to the sent copy only; the local entry keeps the name as typed.
    EXPECT_EQ(Narrow(table.GetEntry(0).mName), "Fire,Brigade{1}");
    EXPECT_FALSE(Shown(&entry));
    EXPECT_TRUE(Shown(&GetQorShowLocalHighscore()));
}

TEST_F(HighscoreEntryTest, APublishedResultShowsTheOnlineListAndIsStoredLocally)
{
    HttpStub stub(
        Answer("ACK:{1,Ann,5000,3600,2024-01-31 12:00:00}{2,Bob,4000,1800,2024-01-30 08:15:00}\r\n"));
    UseStub(stub);
    Freeplay(1);
    CQorNewHighscore& entry = GetQorNewHighscore();
    EHighscores table;
    entry.ShowNewHighscore(&table, 4500, 90, false);
    Type(entry.GetNameEdit(), u"Cid");
    entry.Update();
    Enter(entry.GetNameEdit());
    ASSERT_NE(GetOnlineFreeplayHighscores(), nullptr);
    // Both rows come from the service. Cid is not among them and is found in the local table
    // alone.
    EXPECT_EQ(GetOnlineFreeplayHighscores()->GetCount(), 2);
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_EQ(Narrow(table.GetEntry(0).mName), "Cid");
    const QorHighscoreRows& rows = GetQorShowLocalHighscore().GetRows();
    // Rows count from zero, so row 1 is second place. Bob there proves the online list is on
    // screen, as the local table holds one entry, Cid. Row 2 has no record and sleeps.
    EXPECT_EQ(Narrow(rows.texts[1][QorHighscoreRows::kName]->GetText()), "Bob");
    EXPECT_TRUE(rows.texts[2][QorHighscoreRows::kName]->IsSleeping());
}

TEST_F(HighscoreEntryTest, ReopeningKeepsTheTypedNameUnlessTheKindOfGameChanged)
{
    Freeplay(1);
    CQorNewHighscore& entry = GetQorNewHighscore();
    EHighscores table;
    k7_playername.SetWideText(u"Last");
    entry.ShowNewHighscore(&table, 500, 30, false);
    EXPECT_EQ(Narrow(entry.GetNameEdit()->GetText()), "Last");
    // The cursor stands behind the default name: four letters, position 4.
    EXPECT_EQ(entry.GetNameEdit()->GetCursor(), 4);
    Type(entry.GetNameEdit(), u"Typed");
    entry.Hide();
    entry.ShowNewHighscore(&table, 500, 30, false);
    // Reopened in the same kind of game, the field keeps what was typed and does not fall back to
    // "Last".
    EXPECT_EQ(Narrow(entry.GetNameEdit()->GetText()), "Typed");

    // a network game: the players' names
    QOR::Game* game = QOR::Game::GetInstance();
    // Changing the game type makes the dialog discard "Typed" on the next opening and take the
    // name from player slot 0.
    game->SetGameType(3);
    game->GetPlayerSlot(0)->SetName(BLWString(u"Host"));
    entry.Hide();
    entry.ShowNewHighscore(&table, 500, 30, false);
    EXPECT_EQ(Narrow(entry.GetNameEdit()->GetText()), "Host");
    EXPECT_EQ(entry.GetMessageText()->GetTextId(), BLWString(u"ID_MULTIPLAYER_NEWHIGHSCORE_MESSAGE"));
    // The game is a singleton, so the type is set back for whatever runs next.
    game->SetGameType(0);
}

TEST_F(HighscoreEntryTest, PublishingOnlyCutsTheNameAndHidesTheMessage)
{
    Freeplay(1);
    CQorNewHighscore& entry = GetQorNewHighscore();
    k7_playername.SetWideText(u"A name of twenty-two c");
    // The last argument selects publishing only. No table is handed over, since nothing is stored
    // locally in this mode.
    entry.ShowNewHighscore(nullptr, 500, 30, true);
    // The 22 characters of the default name are cut to the first 17.
    EXPECT_EQ(Narrow(entry.GetNameEdit()->GetText()), "A name of twenty-");
    EXPECT_FALSE(Shown(entry.GetMessageText()));
    // a double quote cannot be typed
    Type(entry.GetNameEdit(), u"Ann\"");
    EXPECT_EQ(Narrow(entry.GetNameEdit()->GetText()), "Ann");
}

TEST_F(HighscoreEntryTest, ACheatDisablesCampaignPublishingAndTheRequestSendsNothing)
{
    HttpStub stub(Answer("ACK:{1,Ann,5000,3600,2024-01-31 12:00:00}\r\n"));
    UseStub(stub);
    mProgress->SetCurrentMissionIndex(1);
    CQorNewCampaignHighscore& entry = GetQorNewCampaignHighscore();
    entry.ShowNewCampaignHighscore();
    Type(entry.GetNameEdit(), u"Ann");
    entry.Update();
    EXPECT_FALSE(entry.GetPublishButton()->IsDisabled());
    cheat_alwaysclassified.SetBool(true);
    // The cheat takes effect at the next Update; the dialog need not be reopened.
    entry.Update();
    EXPECT_TRUE(entry.GetPublishButton()->IsDisabled());
    // Storing the result locally stays possible with a cheat on.
    EXPECT_FALSE(entry.GetNextButton()->IsDisabled());
    // Called directly, past the disabled button: the request function checks the cheats itself and
    // returns before it logs or sends.
    SendCampaignHighscoreRequest(BLString("abc"));
    EXPECT_TRUE(stub.Requests().empty());
    EXPECT_FALSE(mConsole.Has("Highscores: sending request"));

    // without the cheat the same request goes out
    cheat_alwaysclassified.SetBool(false);
    SendCampaignHighscoreRequest(BLString("abc"));
    ASSERT_EQ(stub.Requests().size(), 2u);
    // The " HTTP" behind abc pins the end of the value, so extra characters in the address would
    // fail the check.
    EXPECT_EQ(stub.Requests()[1].rfind("GET /vx4200_highscores/requesthighscore.php?highscore=abc HTTP", 0),
              0u);
    EXPECT_TRUE(mConsole.Has("Highscores: sending request"));
    // The logged reply has lost its "ACK:" mark and the line end.
    EXPECT_TRUE(mConsole.Has("Highscores: received reply {1,Ann,5000,3600,2024-01-31 12:00:00}"));
    ASSERT_NE(mProgress->GetRankingTable(), nullptr);
    EXPECT_EQ(mProgress->GetRankingTable()->GetCount(), 1);
}

TEST_F(HighscoreEntryTest, CampaignNextStoresTheResultAndShowsTheLocalList)
{
    mProgress->SetCurrentMissionIndex(1);
    CQorNewCampaignHighscore& entry = GetQorNewCampaignHighscore();
    entry.ShowNewCampaignHighscore();
    Type(entry.GetNameEdit(), u"Dana");
    entry.Update();
    ASSERT_FALSE(entry.GetNextButton()->IsDisabled());
    Release(entry.GetNextButton());
    EXPECT_FALSE(Shown(&entry));
    EXPECT_TRUE(Shown(&GetQorShowLocalCampaignHighscore()));
    EXPECT_EQ(Narrow(k7_playername.GetWideText()), "Dana");
    // A fresh object read from storage shows that the result was saved, not merely held in the
    // running progress.
    ECampaignHighscores stored;
    stored.LoadForMission(1);
    ASSERT_EQ(stored.GetCount(), 1);
    EXPECT_EQ(Narrow(stored.GetEntry(0).mName), "Dana");
}

TEST_F(HighscoreEntryTest, TheAddressEncodesWhatIsNotPlain)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Letters, digits and - _ . ~ pass unchanged. Any other byte becomes a percent sign and two
    // upper-case hex digits: a space is 0x20, so "a b" gives "a%20b". The byte 0xE9 covers values
    // above 127, which must not be sign-extended.
    const Case cases[] = {{"abcxyz", "abcxyz"}, {"A-z_0.9~", "A-z_0.9~"},     {"a b", "a%20b"},
                          {"{,}", "%7B%2C%7D"}, {"a&b=c/d", "a%26b%3Dc%2Fd"}, {"\xe9", "%E9"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(highscorerequest::PercentEncode(BLString(c.in)).GetText()), c.out) << c.in;
    hs_service_host.SetText("scores.example:8080");
    // The host goes in as it stands, port included; only the value behind highscore= is encoded.
    EXPECT_EQ(std::string(highscorerequest::CampaignAddress(BLString("x y")).GetText()),
              "scores.example:8080/vx4200_highscores/requesthighscore.php?highscore=x%20y");
    // no host: no address, nothing sent
    hs_service_host.SetText("");
    EXPECT_TRUE(highscorerequest::FreeplayAddress(BLString("abc")).IsEmpty());
}

// The answers of the service as the freeplay and the campaign take them.
TEST_F(HighscoreEntryTest, AnswersFillTheOnlineListsOrDropThem)
{
    std::string eleven;
    // One record more than a list keeps, so the eleventh must be dropped and ten remain.
    for (int i = 1; i <= 11; ++i)
        eleven += "{" + std::to_string(i) + ",P" + std::to_string(i) + ",100,60,2024-01-31 12:00:00}";
    struct Case
    {
        const char* name;
        std::string body;
        bool hold;
        // Says whether a list exists afterwards at all; rows is compared only if it does.
        bool valid;
        int32_t rows;
    };
    // Text without any record gives a valid, empty list, while an answer with nothing behind
    // "ACK:" gives none. A record with too few fields spoils the answer, but one with a short date
    // is kept.
    const Case cases[] = {
        {"two records", "ACK:{1,Ann,5000,3600,2024-01-31 12:00:00}{2,Bob,4000,1800,2024-01-30 08:15:00}\r\n",
         false, true, 2},
        {"three fields", "ACK:{1,Ann,5000}\r\n", false, false, 0},
        {"empty", "ACK:\r\n", false, false, 0},
        {"no records", "ACK:nothing yet\r\n", false, true, 0},
        {"short date", "ACK:{1,Ann,5000,3600,2024-01-31}\r\n", false, true, 1},
        {"eleven records", "ACK:" + eleven + "\r\n", false, true, 10},
        {"refused", "NACK:no\r\n", false, false, 0},
        {"silent", "", true, false, 0},
    };
    Freeplay(1);
    for (const Case& c : cases)
    {
        const std::string body = c.body;
        const bool hold = c.hold;
        HttpStub stub(
            [body, hold](const std::string& request, int) -> HttpStub::Answer
            {
                // HEAD is answered in every case, so the silent case gets as far as GET and hangs
                // there.
                if (request.rfind("HEAD", 0) == 0)
                    return {{"HTTP/1.1 200 OK\r\n\r\n"}, false};
                if (hold)
                    return {{}, true};
                return {{"HTTP/1.1 200 OK\r\n\r\n" + body}, false};
            });
        UseStub(stub);
        // a list from before: an answer that fails drops it
        ASSERT_NO_FATAL_FAILURE(SendFreeplayHighscoreRequest(BLString("abc")));
        // The first request has already raised the counter; only the second one is measured.
        mSleeps = 0;
        // A new layer for each request, so that an exchange still held open cannot affect the next
        // one.
        GVerDaxLayer::Destroy();
        GVerDaxLayer::Create();
        SendFreeplayHighscoreRequest(BLString("abc"));
        const EHighscores* online = GetOnlineFreeplayHighscores();
        EXPECT_EQ(online != nullptr, c.valid) << c.name;
        if (online != nullptr)
        {
            EXPECT_EQ(online->GetCount(), c.rows) << c.name;
            if (online->GetCount() > 0 && std::string(c.name) == "short date")
            {
                EXPECT_EQ(online->GetEntry(0).mDate, BLFileTime(0)) << "a date too short is left open";
            }
        }
        if (c.hold)
        {
            EXPECT_EQ(mSleeps, highscorerequest::kMaxPolls) << "the polls end a silent exchange";
        }
        else
        {
            EXPECT_LT(mSleeps, highscorerequest::kMaxPolls) << c.name;
        }

        GVerDaxLayer::Destroy();
        GVerDaxLayer::Create();
        // The campaign request takes the same answers and must agree with the freeplay on validity
        // and row count.
        SendCampaignHighscoreRequest(BLString("abc"));
        const ECampaignHighscores* ranking = mProgress->GetRankingTable();
        EXPECT_EQ(ranking != nullptr, c.valid) << c.name;
        if (ranking != nullptr)
        {
            EXPECT_EQ(ranking->GetCount(), c.rows) << c.name;
        }
        // Renewed once more before the stub goes out of scope, so the layer keeps no connection to
        // it.
        GVerDaxLayer::Destroy();
        GVerDaxLayer::Create();
    }
}

} // namespace
} // namespace guitest
