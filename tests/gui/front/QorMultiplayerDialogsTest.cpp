// The multiplayer dialogs over their shipped layouts and a game controller:
// matchmaking (its mode, the queries it sends, when Enter is possible, the
// sort buttons), create server (the settings' clamps and variables, Back,
// creating the game), the lobby's dialog (start and kick buttons, the text
// lines, the chat) and the lobby finish (its messages and score steps).

#include "FrontEndFixture.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/InputHooks.h"
#include "game/controller/QueryHooks.h"
#include "game/events/MPChatEvents.h"
#include "game/events/MPEventHooks.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/events/MPLobbyEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EModManager.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLBaseSettings.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCreateServer.h"
#include "gui/front/QorFrontEnd.h"
#include "gui/front/QorLobbyDialog.h"
#include "gui/front/QorLobbyFinish.h"
#include "gui/front/QorMatchmaking.h"
#include "gui/front/QorMultiplayerDialogs.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorServerList.h"
#include "gui/front/QorSettings.h"
#include "net/NetBitStream.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "support/HeldPort.h"
#include "ui/UIDualButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <string>
#include <vector>

namespace guitest
{
namespace
{

// Narrows each UTF-16 unit to one char, so codes below 256 come through as a single byte and
// higher ones lose their upper bits. The row names in the lobby tests depend on this: the sign
// with code 0xA7 compares as the one byte \xa7, not as its two UTF-8 bytes.
std::string MpText(const BLWString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out.push_back(static_cast<char>(text.GetAt(i)));
    return out;
}

std::string MpText(const UIStaticText* text)
{
    return text != nullptr ? MpText(text->GetText()) : std::string("<none>");
}

// Builds an entry that can be entered: neither mRunning nor mPassword is set here, and the tests
// that need a running or locked game set the flag on the returned copy. Mode 3 is what the lobby's
// text shows as ID_GAMEMODE_FREEPLAY, and the lower-case nation lets a test see that the details
// box prints it in capitals.
FoundServer MpServer(const char* address, const char* name, int32_t ping)
{
    FoundServer server;
    server.mAddress = address;
    server.mServerName = name;
    server.mGameMode = 3;
    server.mPing = ping;
    server.mPlayers = "Host";
    server.mNation = "de";
    server.mPlayerCount = 1;
    server.mMaxPlayers = 4;
    server.mMap = "4100_fp1.k7m";
    return server;
}

// Fixture for all the tests below. The dialogs, the console variables, the sort keys and the game
// controller are global, so whatever a test changes would reach the next one; SetUp puts them into
// a known state and TearDown undoes it.
class MultiplayerDialogsTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        NetInstallBitStreamFactory();
        sock::SetListenAddress(sock::kLoopback);
        // Recording starts before the game and the lobby exist, so nothing they send while being
        // created is missed by Sent().
        sock::StartRecording();
        // The sort keys are static and outlive any one list. The latency test expects rising pings
        // right after adding servers, which holds only from the default keys.
        UIQorServerList::ResetSortKeys();
        // The order matters: TearDown restores these by index, so a variable added here has to go
        // to the same place in its vars array.
        mSaved = {k7_matchmakingmode.GetText(),         k7_createserver_visibility.GetText(),
                  k7_createserver_gamemode.GetText(),   k7_createserver_numplayers.GetText(),
                  k7_createserver_servername.GetText(), v4100_multiplay_map.GetText(),
                  game_server_port.GetText(),           match_making_port.GetText(),
                  master_server_addr.GetText(),         master_server_port.GetText()};
        // Kept apart from mSaved and as wide text, because a name can hold characters that the
        // narrow strings in mSaved are not meant for.
        mSavedPlayer = k7_playername.GetWideText();
        game_server_port.SetInt(0);
        // held while the test runs: the game's socket, bound to the
        // loopback address, gets what is sent there before the hold
        match_making_port.SetInt(mQueryPort.Port());
        // The refresh test recognises the master query by this address, written there as the
        // number 0x0A090909, so the two must be changed together.
        master_server_addr.SetText("10.9.9.9");
        master_server_port.SetInt(54322);
        k7_mod.SetWideText(u"");
        // The scene, the route finder, the game and the lobby are created in this order and
        // destroyed in the reverse one, so that none is torn down before those created after it.
        EScene::Create();
        ERouteFinder::Create();
        mGame = QOR::Game::Create();
        // Type 0 is the state without a multiplayer game. The tests compare against it to show
        // that a refused Enter or CreateGame left the controller alone.
        mGame->SetGameType(0);
        CQorLobby::Create();
        HandInFrontEndGlobals();
        HandInMultiplayerDialogs();
        InstallMultiplayerHooks();
    }
    void TearDown() override
    {
        // The dialogs are global objects that live on after the test. They are detached first,
        // while the lobby, the game and the scene still exist, and the check skips those a test
        // has already closed.
        for (CQorSlidingDialog* dialog : {static_cast<CQorSlidingDialog*>(&GetQorMatchmaking()),
                                          static_cast<CQorSlidingDialog*>(&GetQorCreateServer()),
                                          static_cast<CQorSlidingDialog*>(&GetQorLobbyDialog()),
                                          static_cast<CQorSlidingDialog*>(&GetQorLobbyFinish()),
                                          static_cast<CQorSlidingDialog*>(&GetQorNotice())})
        {
            if (dialog->IsAttached())
                dialog->Detach();
        }
        RemoveMultiplayerHooks();
        // A test may have stored a lambda here that refers to its own local variables. Replacing
        // the hooks drops it before a later test could call into a dead stack frame.
        GetOnlineScoreHooks() = OnlineScoreHooks();
        for (QorGlobal id : {QorGlobal::kMatchmaking, QorGlobal::kCreateServer, QorGlobal::kLobby,
                             QorGlobal::kLobbyFinish, QorGlobal::kNotice, QorGlobal::kCredits})
            QORInterface::SetGlobalDialog(id, nullptr);
        CQorLobby::Destroy();
        // A test can end while still hosting or joined, so the game is left before the controller
        // itself is destroyed.
        mGame->LeaveGame(true);
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        EScene::Destroy();
        sock::StopRecording();
        UIQorServerList::ResetSortKeys();
        // Same variables in the same order as mSaved in SetUp; the loop below pairs them by index.
        // Bounding it by mSaved.size() means that nothing is overwritten if SetUp ended before the
        // values were saved.
        ConsoleVar* vars[] = {&k7_matchmakingmode,         &k7_createserver_visibility,
                              &k7_createserver_gamemode,   &k7_createserver_numplayers,
                              &k7_createserver_servername, &v4100_multiplay_map,
                              &game_server_port,           &match_making_port,
                              &master_server_addr,         &master_server_port};
        for (size_t i = 0; i < mSaved.size(); ++i)
            vars[i]->SetText(mSaved[i]);
        k7_playername.SetWideText(mSavedPlayer);
        k7_mod.SetWideText(u"");
        FrontEndTest::TearDown();
    }

    // Sets the variable before opening, since the dialog takes its mode from it when shown. The
    // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value;
    // callers therefore get the dialog even when attaching failed, with the console text in the
    // failure message.
    CQorMatchmaking& OpenMatchmaking(int32_t mode)
    {
        k7_matchmakingmode.SetInt(mode);
        CQorMatchmaking& dialog = GetQorMatchmaking();
        dialog.ShowInstantly();
        EXPECT_TRUE(dialog.IsAttached()) << ConsoleText();
        return dialog;
    }
    // The datagrams sent since the last look, as (address, query text
    // after the 4 header bytes).
    std::vector<std::pair<uint32_t, std::string>> Sent()
    {
        std::vector<std::pair<uint32_t, std::string>> sent;
        // A datagram shorter than the header still counts, with an empty text. Without the length
        // check substr(4) would throw on it.
        for (const sock::RecordedDatagram& datagram : sock::TakeRecordedDatagrams())
            sent.emplace_back(datagram.mTo.mIp, datagram.mBytes.size() >= 4 ? datagram.mBytes.substr(4) : "");
        return sent;
    }
    // Gives <closed> for a notice that is not attached, so one string comparison covers both
    // whether the notice is open and what it says.
    std::string NoticeText() const
    {
        const CQorNotice& notice = GetQorNotice();
        return notice.IsAttached() ? MpText(notice.GetMessageText()) : std::string("<closed>");
    }

    // Borrowed pointer: Game::Create() and Game::Destroy() manage the object, and the fixture must
    // not delete it.
    QOR::Game* mGame = nullptr;
    // Being a member, the port is already held when SetUp reads its number, and it is released
    // after TearDown has destroyed the game.
    vxtest::HeldPort mQueryPort{true};
    std::vector<BLString> mSaved;
    BLWString mSavedPlayer;
};

// ---------------------------------------------------------------- matchmaking

TEST_F(MultiplayerDialogsTest, TheMatchmakingModeIsHeldToItsTwoValuesAndShared)
{
    struct Case
    {
        int32_t setting;
        int32_t mode;
        const char* text;
    };
    // The setting is clamped, not reset to a default: 5 falls to 1 and -3 rises to 0, while 0 and
    // 1 pass unchanged.
    const Case cases[] = {{5, 1, "ID_MULTIPLAYER_INTERNET"},
                          {-3, 0, "ID_MULTIPLAYER_LAN"},
                          {0, 0, "ID_MULTIPLAYER_LAN"},
                          {1, 1, "ID_MULTIPLAYER_INTERNET"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting);
        CQorMatchmaking& dialog = OpenMatchmaking(c.setting);
        EXPECT_EQ(dialog.GetMode(), c.mode);
        // The clamped value is written back to the variable, and the create-server visibility
        // follows it, so both pages agree on local or internet.
        EXPECT_EQ(k7_matchmakingmode.GetInt(), c.mode);
        EXPECT_EQ(k7_createserver_visibility.GetInt(), c.mode);
        EXPECT_EQ(MpText(dialog.GetModeText()), c.text);
        // the internet waits for the version check behind the notice
        EXPECT_EQ(NoticeText(), c.mode == 1 ? "ID_WAIT_WHILE_UPDATING" : "<closed>");
        // A short run is enough for the version check to end and take its notice with it. In local
        // mode there was no notice, and the same checks confirm that none appears late.
        Run(dialog, 0.1f, 0.05f);
        EXPECT_EQ(NoticeText(), "<closed>");
        EXPECT_FALSE(dialog.IsVersionCheckPending());
        dialog.Detach();
    }
}

TEST_F(MultiplayerDialogsTest, TheLocalNetworkIsAskedAtOnceAndTheInternetOnlyByRefresh)
{
    // the local query: a broadcast padded to 1024 bytes
    CQorMatchmaking& lan = OpenMatchmaking(0);
    const std::vector<std::pair<uint32_t, std::string>> local = Sent();
    ASSERT_EQ(local.size(), 1u);
    // All bits set is the limited broadcast address, so the query goes to the whole local network
    // and not to one host.
    EXPECT_EQ(local[0].first, 0xFFFFFFFFu);
    // Sent() has already cut off the 4 header bytes, so the whole datagram is 1028 bytes long.
    EXPECT_EQ(local[0].second.size(), 1024u);
    // Calling rfind with position 0 can match at the start alone, which makes this a test for the
    // prefix.
    EXPECT_EQ(local[0].second.rfind("game=VX4100;", 0), 0u) << local[0].second.substr(0, 40);
    lan.Detach();

    mClock.time = 100.0;
    CQorMatchmaking& dialog = OpenMatchmaking(1);
    Run(dialog, 0.1f, 0.05f);
    EXPECT_TRUE(Sent().empty());
    // Put in before the refresh so that the emptied list further down proves something; a list
    // that had been empty all along would pass as well.
    dialog.AddServer(MpServer("10.0.0.1:58282", "Early", 10));
    dialog.Refresh();
    // the master server is asked once; the list starts empty again
    const std::vector<std::pair<uint32_t, std::string>> master = Sent();
    ASSERT_EQ(master.size(), 1u);
    EXPECT_EQ(master[0].first, 0x0A090909u);
    EXPECT_NE(master[0].second.find("game=VX4100"), std::string::npos) << master[0].second;
    EXPECT_EQ(dialog.GetList()->GetCount(), 0);
    dialog.AddServer(MpServer("10.0.0.2:58282", "Found", 10));
    // Too soon after the first refresh: no query goes out, and the list is kept too, so Found is
    // still there. A refused refresh that cleared the list would leave the player with nothing and
    // no answer on its way.
    mClock.time += 1.5;
    dialog.Refresh();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(dialog.GetList()->GetCount(), 1);
    // Now 2.1 seconds after the refresh that was sent. Together with the refusal at 1.5 this
    // places the waiting time between the two, and shows that the refused attempt did not start it
    // again.
    mClock.time += 0.6;
    dialog.Refresh();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(dialog.GetList()->GetCount(), 0);
}

TEST_F(MultiplayerDialogsTest, EnterNeedsAnOpenSelectedGameAndAName)
{
    CQorMatchmaking& dialog = OpenMatchmaking(0);
    FoundServer running = MpServer("10.0.0.1:58282", "Running", 10);
    running.mRunning = true;
    FoundServer locked = MpServer("10.0.0.2:58282", "Locked", 20);
    locked.mPassword = true;
    FoundServer open = MpServer("10.0.0.3:58282", "Open", 30);
    // The servers come in through the query hook, the way answers from the network do, and not
    // through the dialog's own AddServer().
    for (const FoundServer& server : {running, locked, open})
        GetQueryHooks().addServer(server);
    ASSERT_EQ(dialog.GetList()->GetCount(), 3);

    struct Case
    {
        const char* server;
        const char16_t* name;
        bool enter;
        bool password;
    };
    // One case for each reason: a running game is closed to new players, a locked one can be
    // entered and turns on the password field, a name of spaces counts as no name, and without a
    // selection there is nothing to enter.
    const Case cases[] = {
        {"Running", u"Anna", false, false}, {"Locked", u"Anna", true, true}, {"Open", u"Anna", true, false},
        {"Open", u"   ", false, false},     {"Open", u"", false, false},     {nullptr, u"Anna", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.server != nullptr ? c.server : "none");
        int32_t index = -1;
        // The row is looked up by name because the list does not keep the order of adding. The
        // running game is added first and has the lowest ping, yet it ends up in row 2, as the end
        // of this test relies on.
        for (int32_t i = 0; i < dialog.GetList()->GetCount(); ++i)
            if (c.server != nullptr && MpText(dialog.GetList()->GetEntry(i)->mServerName) == c.server)
                index = i;
        // each case comes to its game from no selection, with a password
        // typed
        dialog.GetList()->ClearSelection();
        // The dialog notices a changed selection when it runs, so the empty selection needs a run
        // of its own. Otherwise two cases in a row on the same game would look like no change.
        Run(dialog, 0.05f, 0.05f);
        // Typed while nothing is selected. The next run, with the game selected, then decides
        // whether the text stays: pw survives for the locked game and is emptied for the running
        // and open ones.
        dialog.GetPasswordEdit()->SetText(BLWString(u"pw"));
        if (index >= 0)
            dialog.GetList()->SetSelection(index);
        dialog.GetPlayerNameEdit()->SetText(BLWString(c.name));
        Run(dialog, 0.05f, 0.05f);
        // With no selection index is still -1, and the dialog reports the same value.
        EXPECT_EQ(dialog.GetShownSelection(), index);
        EXPECT_EQ(dialog.GetEnterButton()->IsDisabled(), !c.enter);
        EXPECT_EQ(dialog.GetDetailsBox()->IsSleeping(), index < 0);
        if (index >= 0)
        {
            EXPECT_EQ(dialog.GetPasswordEdit()->IsDisabled(), !c.password);
            EXPECT_EQ(dialog.GetPasswordTitle()->IsSleeping(), !c.password);
            // a field that is not needed is emptied
            EXPECT_EQ(MpText(dialog.GetPasswordEdit()->GetText()), c.password ? "pw" : "");
            // The entry holds de; the dialog prints it in capitals after the label.
            EXPECT_EQ(MpText(dialog.GetNationalityText()), "ID_MULTIPLAYER_NATIONALITY DE");
        }
    }
    // the running game can be selected but not entered
    dialog.GetList()->SetSelection(2);
    dialog.GetPlayerNameEdit()->SetText(BLWString(u"Anna"));
    EXPECT_TRUE(dialog.GetList()->GetSelectedEntry()->mRunning);
    // Enter() is called directly, past the button, and without a run after the selection. It
    // therefore has to check the running flag itself and cannot lean on the button's disabled
    // state.
    EXPECT_FALSE(dialog.Enter());
    EXPECT_EQ(mGame->GetGameType(), 0);
}

TEST_F(MultiplayerDialogsTest, ARememberedNameCannotCarryASeparatorIntoTheLobby)
{
    // with a right-to-left override and a DEL
    k7_playername.SetWideText(u"Anna;x=\x01\u202E\x7F");
    CQorMatchmaking& dialog = OpenMatchmaking(0);
    // the field's filter turns what it cannot take into its replacement
    EXPECT_EQ(MpText(dialog.GetPlayerNameEdit()->GetText()), "Anna_x____");

    GetQueryHooks().addServer(MpServer("127.0.0.1:58282", "Open", 10));
    dialog.GetList()->SetSelection(0);
    // a name that reaches the field unfiltered is refused by the lobby with
    // its notice, and the player stays here
    dialog.GetPlayerNameEdit()->SetInvalidChars(BLWString(u""));
    dialog.GetPlayerNameEdit()->SetText(BLWString(u"Anna;x"));
    EXPECT_FALSE(dialog.Enter());
    EXPECT_EQ(NoticeText(), "ID_MULTIPLAYER_INVALIDNAME");
    EXPECT_TRUE(dialog.IsAttached());
    EXPECT_EQ(mGame->GetGameType(), 0);

    // a good name joins: the lobby takes the entry and opens
    dialog.GetPlayerNameEdit()->SetText(BLWString(u"Anna"));
    dialog.GetPasswordEdit()->SetText(BLWString(u"Secret"));
    EXPECT_TRUE(dialog.Enter());
    EXPECT_FALSE(GetQorMatchmaking().IsAttached());
    EXPECT_TRUE(GetQorLobbyDialog().IsAttached());
    // A joined player has type 8, while a host has type 7 in the create-server test.
    EXPECT_EQ(mGame->GetGameType(), 8);
    EXPECT_EQ(MpText(mGame->GetLocalPlayerName()), "Anna");
    EXPECT_EQ(MpText(GetQorLobbyDialog().GetLine(1)->GetText()), "ID_MP_SERVERNAME  Open");
    EXPECT_EQ(MpText(GetQorLobbyDialog().GetLine(2)->GetText()), "ID_MP_GAMEMODE  ID_GAMEMODE_FREEPLAY");
}

// The name a player types is held to the 32 characters the lobby keeps, in
// both dialogs that ask for it; the other fields are not limited by it.
TEST_F(MultiplayerDialogsTest, ThePlayerNameFieldsTakeNoMoreThanTheLobbyKeeps)
{
    k7_playername.SetWideText(u"");
    CQorMatchmaking& matchmaking = OpenMatchmaking(0);
    CQorCreateServer& create = GetQorCreateServer();
    create.ShowInstantly();
    ASSERT_TRUE(create.IsAttached()) << ConsoleText();
    UITextEdit* fields[] = {matchmaking.GetPlayerNameEdit(), create.GetPlayerNameEdit(),
                            matchmaking.GetPasswordEdit()};
    for (UITextEdit* field : fields)
    {
        ASSERT_NE(field, nullptr);
        // The field may hold text already, and the count of 40 typed characters has to start from
        // nothing.
        field->SetText(BLWString(u""));
        field->StartEditing();
        // The letters run from a to z and then from a to n, 40 in all. The first 32 are the
        // alphabet followed by abcdef, so a cut in the wrong place would show in the text and not
        // just in the length.
        for (int i = 0; i < 40; ++i)
            field->OnChar(static_cast<char16_t>(u'a' + i % 26));
    }
    const std::string expected = "abcdefghijklmnopqrstuvwxyzabcdef";
    EXPECT_EQ(MpText(fields[0]->GetText()), expected);
    EXPECT_EQ(MpText(fields[1]->GetText()), expected);
    // The password field takes all 40, which shows that the limit belongs to the name fields and
    // is not a general one of the edit control.
    EXPECT_EQ(fields[2]->GetText().Length(), 40);
    // the 32 typed characters all reach the lobby
    GetQueryHooks().addServer(MpServer("127.0.0.1:58282", "Open", 10));
    matchmaking.GetList()->SetSelection(0);
    // The game chosen here is open, so the long password typed above is taken out before entering.
    fields[2]->SetText(BLWString(u""));
    create.Detach();
    EXPECT_TRUE(matchmaking.Enter());
    EXPECT_EQ(MpText(mGame->GetLocalPlayerName()), expected);
}

// Both halves on one controller, one after the other: the hello a joining
// player's Enter prepares, then the host's lobby made by create server
// admitting it or not.
TEST_F(MultiplayerDialogsTest, AProtectedGameTakesItsPasswordInAnyCaseAndRefusesAnother)
{
    struct Case
    {
        const char16_t* typed;
        bool admitted;
    };
    // Case is ignored, so sEcReT matches the host's Secret, but the length is not: Secre, a mere
    // beginning of it, is refused.
    const Case cases[] = {{u"sEcReT", true}, {u"Secret", true}, {u"Secre", false}, {u"", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(MpText(BLWString(c.typed)));
        // the joining player's half
        CQorMatchmaking& matchmaking = OpenMatchmaking(0);
        FoundServer locked = MpServer("127.0.0.1:58282", "Locked", 10);
        locked.mPassword = true;
        matchmaking.AddServer(locked);
        matchmaking.GetList()->SetSelection(0);
        // The run lets the dialog see the locked game and open its password field. The password is
        // typed afterwards, because a field that is not needed gets emptied.
        Run(matchmaking, 0.05f, 0.05f);
        ASSERT_FALSE(matchmaking.GetPasswordEdit()->IsDisabled());
        matchmaking.GetPlayerNameEdit()->SetText(BLWString(u"Anna"));
        matchmaking.GetPasswordEdit()->SetText(BLWString(c.typed));
        // Enter succeeds with a wrong password as well; the joining side does not know the right
        // one, and the decision falls in AdmitPlayer() on the host's side.
        ASSERT_TRUE(matchmaking.Enter());
        MPHelloEvent hello;
        // The hello has to be filled while the controller still holds the joined game. LeaveGame()
        // comes after it, and the saved event then carries the typed password over to the host's
        // half.
        QOR::FillHello(*mGame, &hello);
        GetQorLobbyDialog().Detach();
        mGame->LeaveGame(true);

        // the host's half
        CQorCreateServer& create = GetQorCreateServer();
        create.ShowInstantly();
        create.SetVisibility(0);
        create.GetPlayerNameEdit()->SetText(BLWString(u"Host"));
        create.GetPasswordEdit()->SetText(BLWString(u"Secret"));
        ASSERT_TRUE(create.CreateGame());
        create.Detach();
        // Slot 0 is the host's. Slot 1 is connected but has no name yet, which is the state
        // AdmitPlayer() starts from: a player who is let in gets the name from the hello, so
        // HasName() tells the outcome.
        mGame->GetPlayerSlot(0)->SetConnected(true);
        mGame->GetPlayerSlot(0)->SetName(BLWString(u"Host"));
        mGame->GetPlayerSlot(1)->SetConnected(true);
        QOR::AdmitPlayer(*mGame, 1, hello);
        EXPECT_EQ(mGame->GetPlayerSlot(1)->HasName(), c.admitted);
        // Clears the slots before the next case, so that a name given in this round cannot pass
        // for an admission in the next one.
        mGame->ResetPlayers();
        mGame->LeaveGame(true);
    }
}

TEST_F(MultiplayerDialogsTest, TheLatencyButtonTwiceReversesThePingOrder)
{
    CQorMatchmaking& dialog = OpenMatchmaking(0);
    // Added out of order on purpose; the first check then shows that the list sorts by rising ping
    // without any button being pressed.
    for (int32_t ping : {30, 10, 20})
        dialog.AddServer(MpServer(("10.0.0." + std::to_string(ping)).c_str(), "S", ping));
    auto pings = [&]
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < dialog.GetList()->GetCount(); ++i)
            out.push_back(dialog.GetList()->GetEntry(i)->mPing);
        return out;
    };
    EXPECT_EQ(pings(), (std::vector<int32_t>{10, 20, 30}));
    // Ping already leads the order, so choosing it again turns the direction round instead of
    // setting it anew. A second press brings the first order back.
    dialog.SortBy(UIQorServerList::kSortPing);
    EXPECT_EQ(pings(), (std::vector<int32_t>{30, 20, 10}));
    dialog.SortBy(UIQorServerList::kSortPing);
    EXPECT_EQ(pings(), (std::vector<int32_t>{10, 20, 30}));
    // another key leads with its own direction
    dialog.SortBy(UIQorServerList::kSortServerName);
    EXPECT_EQ(UIQorServerList::GetPrimarySortKey(), UIQorServerList::kSortServerName);
    EXPECT_EQ(UIQorServerList::GetPrimaryDirection(), 0);
}

// ---------------------------------------------------------------- create server

TEST_F(MultiplayerDialogsTest, CreateServerHoldsItsSettingsToTheirRanges)
{
    struct Case
    {
        int32_t players;
        int32_t mode;
        int32_t visibility;
        int32_t map;
        int32_t expectedPlayers;
        int32_t expectedMode;
        int32_t expectedVisibility;
        int32_t expectedMap;
    };
    // The players are clamped to 2 to 4, so 9 gives 4 and 1 gives 2. The other lists behave
    // differently: modes 7 and 0 both become 3 while 4 is kept, and map 7 goes back to the first
    // map, not to the last.
    const Case cases[] = {
        {9, 7, 5, 7, 4, 3, 1, 0},
        {1, 4, -2, 2, 2, 4, 0, 2},
        {3, 3, 0, -1, 3, 3, 0, 0},
        {2, 0, 1, 1, 2, 3, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.players);
        k7_createserver_numplayers.SetInt(c.players);
        k7_createserver_gamemode.SetInt(c.mode);
        k7_createserver_visibility.SetInt(c.visibility);
        v4100_multiplay_map.SetInt(c.map);
        CQorCreateServer& dialog = GetQorCreateServer();
        dialog.ShowInstantly();
        ASSERT_TRUE(dialog.IsAttached()) << ConsoleText();
        EXPECT_EQ(dialog.GetNumPlayers(), c.expectedPlayers);
        // The corrected value also replaces the bad one in the variable, so whoever reads the
        // variable next gets a number in range.
        EXPECT_EQ(k7_createserver_numplayers.GetInt(), c.expectedPlayers);
        EXPECT_EQ(MpText(dialog.GetNumPlayersText()),
                  "ID_MULTIPLAYER_NUMBER_OF_PLAYERS_" + std::to_string(c.expectedPlayers));
        EXPECT_EQ(dialog.GetGameMode(), c.expectedMode);
        EXPECT_EQ(k7_createserver_gamemode.GetInt(), c.expectedMode);
        EXPECT_EQ(dialog.GetVisibility(), c.expectedVisibility);
        EXPECT_EQ(dialog.GetMapIndex(), c.expectedMap);
        EXPECT_EQ(v4100_multiplay_map.GetInt(), c.expectedMap);
        // Maps are counted from 0 but their titles from 1: index 2 shows ID_FP_TITLE_MAP3.
        EXPECT_EQ(MpText(dialog.GetMapText()), "ID_FP_TITLE_MAP" + std::to_string(c.expectedMap + 1));
        dialog.Detach();
    }
}

TEST_F(MultiplayerDialogsTest, ABlankNameKeepsCreateOffAndBackKeepsWhatWasChosen)
{
    k7_playername.SetWideText(u"   ");
    k7_createserver_numplayers.SetInt(3);
    CQorCreateServer& dialog = GetQorCreateServer();
    dialog.ShowInstantly();
    Run(dialog, 0.05f, 0.05f);
    EXPECT_TRUE(dialog.GetCreateButton()->IsDisabled());
    // Called directly, CreateGame() has to refuse the blank name by itself; the disabled button
    // does not protect this path.
    EXPECT_FALSE(dialog.CreateGame());
    EXPECT_EQ(mGame->GetGameType(), 0);

    dialog.GetServerNameEdit()->SetText(BLWString(u"Station 7"));
    dialog.SetVisibility(0);
    // The typed server name reaches its variable while the dialog runs, before Back or Create is
    // pressed. That is why it can still be there when the page is opened again.
    Run(dialog, 0.05f, 0.05f);
    EXPECT_EQ(MpText(k7_createserver_servername.GetWideText()), "Station 7");
    // Back slides out, then the matchmaking dialog opens in the chosen
    // visibility
    dialog.OnEvent(UIKindEvent(kUIEventPress, dialog.FindById(BLString("CreateServerBtnBack"))));
    // The press just notes where to go. The next page opens once the slide has ended, so the run
    // below has to last longer than the slide.
    EXPECT_TRUE(dialog.IsNavigationPending());
    Run(dialog, 1.0f, 0.05f);
    EXPECT_FALSE(dialog.IsAttached());
    ASSERT_TRUE(GetQorMatchmaking().IsAttached());
    EXPECT_EQ(GetQorMatchmaking().GetMode(), 0);
    GetQorMatchmaking().Detach();

    // Opened a second time, the dialog has to take the server name, the players and the visibility
    // from what was kept earlier.
    dialog.ShowInstantly();
    EXPECT_EQ(MpText(dialog.GetServerNameEdit()->GetText()), "Station 7");
    EXPECT_EQ(dialog.GetNumPlayers(), 3);
    EXPECT_EQ(dialog.GetVisibility(), 0);
}

TEST_F(MultiplayerDialogsTest, CreatingAGameFillsTheLobbyAsItsHost)
{
    k7_playername.SetWideText(u"");
    CQorCreateServer& dialog = GetQorCreateServer();
    dialog.ShowInstantly();
    dialog.SelectMap(2);
    dialog.SetVisibility(0);
    // a name that reaches the field unfiltered is refused with the lobby's
    // notice, and nothing is hosted
    dialog.GetPlayerNameEdit()->SetInvalidChars(BLWString(u""));
    // The equals sign is refused by the lobby just like the semicolon in the matchmaking test.
    dialog.GetPlayerNameEdit()->SetText(BLWString(u"a=b"));
    EXPECT_FALSE(dialog.CreateGame());
    EXPECT_EQ(NoticeText(), "ID_MULTIPLAYER_INVALIDNAME");
    EXPECT_EQ(mGame->GetGameType(), 0);
    EXPECT_FALSE(dialog.IsNavigationPending());

    dialog.GetPlayerNameEdit()->SetText(BLWString(u"Host"));
    dialog.GetServerNameEdit()->SetText(BLWString(u""));
    // The press hosts the game at once: the type is already 7 before any run. The lobby's dialog
    // has to wait until this one has slid out.
    dialog.OnEvent(UIKindEvent(kUIEventPress, dialog.GetCreateButton()));
    EXPECT_EQ(MpText(k7_playername.GetWideText()), "Host");
    EXPECT_EQ(mGame->GetGameType(), 7);
    // Map index 2 gives the file with number 3, the same step by one as in the map titles.
    EXPECT_EQ(MpText(mGame->GetMapFileName()), "4100_fp3.k7m");
    // Visibility 0 is the local network, and the lobby takes it over as its LAN-only flag.
    EXPECT_TRUE(CQorLobby::GetInstance()->IsLanOnly());
    Run(dialog, 1.0f, 0.05f);
    EXPECT_FALSE(dialog.IsAttached());
    CQorLobbyDialog& lobby = GetQorLobbyDialog();
    ASSERT_TRUE(lobby.IsAttached());
    // a blank server name is the player's
    EXPECT_EQ(MpText(lobby.GetLine(1)), "ID_MP_SERVERNAME  Host");
    // A host has no ready button. The start button is shown in its place, but it stays disabled as
    // long as no other player is there.
    EXPECT_TRUE(lobby.GetReadyButton()->IsSleeping());
    EXPECT_FALSE(lobby.GetStartButton()->IsSleeping());
    EXPECT_TRUE(lobby.GetStartButton()->IsDisabled());
}

// ---------------------------------------------------------------- lobby

class LobbyDialogTest : public MultiplayerDialogsTest
{
protected:
    // Hosts a game without going through the create-server dialog. The lobby is opened before its
    // dialog is shown, since the dialog's text lines come from the lobby. The game stays hosted
    // afterwards, so a test that calls this again has to leave the game first.
    CQorLobbyDialog& HostLobby(const char16_t* serverName)
    {
        LobbyHostSettings settings;
        settings.mPlayerName = BLWString(u"Host");
        settings.mServerName = BLWString(serverName);
        settings.mLanOnly = true;
        settings.mMapName = BLWString(u"4100_fp1.k7m");
        EXPECT_TRUE(CQorLobby::GetInstance()->OpenAsHost(settings));
        CQorLobbyDialog& dialog = GetQorLobbyDialog();
        dialog.ShowInstantly();
        // The server comes up during the lobby's updates and not inside OpenAsHost(). The limit of
        // five keeps a server that never starts from hanging the test; the check below then
        // reports it.
        for (int i = 0; i < 5 && !mGame->HasServer(); ++i)
            CQorLobby::GetInstance()->Update();
        EXPECT_TRUE(mGame->HasServer());
        return dialog;
    }
};

TEST_F(LobbyDialogTest, StartWaitsForAClientThatIsReadyAndKickNeedsARow)
{
    CQorLobbyDialog& dialog = HostLobby(u"Station");
    CQorLobby& lobby = *CQorLobby::GetInstance();
    lobby.Update();
    dialog.Update();
    // alone: no start
    EXPECT_TRUE(dialog.GetStartButton()->IsDisabled());
    EXPECT_FALSE(dialog.GetNoOtherPlayers()->IsSleeping());
    // The host's own row has the part \xa7(10) in front of the \x1b. The row of the client below
    // starts with the \x1b alone.
    EXPECT_EQ(MpText(dialog.GetRowName(0)), "\xa7(10)\x1bHost");
    EXPECT_FALSE(dialog.GetRowGreen(0)->IsSleeping());
    EXPECT_TRUE(dialog.GetRowName(1)->IsSleeping());

    mGame->GetPlayerSlot(1)->SetConnected(true);
    mGame->GetPlayerSlot(1)->SetName(BLWString(u"Anna"));
    lobby.Update();
    dialog.Update();
    // The literal is split because a hex escape takes in all hex digits that follow. Written as
    // one, the A of Anna would become part of the escape; the H of Host is no hex digit, so that
    // name needs no split.
    EXPECT_EQ(MpText(dialog.GetRowName(1)), "\x1b"
                                            "Anna");
    EXPECT_FALSE(dialog.GetRowRed(1)->IsSleeping());
    EXPECT_TRUE(dialog.GetRowGreen(1)->IsSleeping());
    EXPECT_TRUE(dialog.GetNoOtherPlayers()->IsSleeping());
    EXPECT_TRUE(dialog.GetStartButton()->IsDisabled());

    // Executed locally with slot 1 as its sender, the event acts as if it had come in from that
    // client.
    MPLobbyReadyStateEvent ready(true);
    ready.SetSender(1);
    ready.Execute();
    lobby.Update();
    // The button and the row's light have changed without a call to the dialog's own Update().
    EXPECT_FALSE(dialog.GetStartButton()->IsDisabled());
    EXPECT_FALSE(dialog.GetRowGreen(1)->IsSleeping());

    // a kick without a row does nothing
    dialog.Kick();
    EXPECT_TRUE(mGame->GetPlayerSlot(1)->IsConnected());
    EXPECT_TRUE(dialog.GetKickButton()->IsDisabled());
    // Row 2 has no player, so selecting it must not turn the kick button on. Row 1 holds Anna and
    // does.
    dialog.SelectRow(2);
    EXPECT_TRUE(dialog.GetKickButton()->IsDisabled());
    dialog.SelectRow(1);
    EXPECT_FALSE(dialog.GetKickButton()->IsDisabled());
    EXPECT_FALSE(dialog.GetRowHighlight(1)->IsSleeping());

    // the start button starts the match for both and closes the lobby
    dialog.OnEvent(UIKindEvent(kUIEventPress, dialog.GetStartButton()));
    EXPECT_EQ(lobby.GetMatchPlayers(), 2);
    EXPECT_FALSE(dialog.IsAttached());
    EXPECT_NE(mGame->GetGameType(), 7);
}

TEST_F(LobbyDialogTest, TheServerLineTakesTheNameCutOrThePlayers)
{
    struct Case
    {
        std::u16string server;
        std::string line;
    };
    // A name of blanks counts as missing and the player's name takes its place, while 40
    // characters are cut to 32.
    const Case cases[] = {{u"", "ID_MP_SERVERNAME  Host"},
                          {u"  ", "ID_MP_SERVERNAME  Host"},
                          {std::u16string(40, u'x'), "ID_MP_SERVERNAME  " + std::string(32, 'x')}};
    for (const Case& c : cases)
    {
        CQorLobbyDialog& dialog = HostLobby(c.server.c_str());
        EXPECT_EQ(MpText(dialog.GetLine(1)), c.line);
        EXPECT_EQ(MpText(dialog.GetLine(0)), "ID_STATIC_PLAYERNAME  Host");
        // HostLobby() sets no number of players, so the 4 shown here is the lobby's default.
        EXPECT_EQ(MpText(dialog.GetLine(3)), "ID_MP_PLAYERCOUNT   4");
        dialog.Detach();
        // The game is left in each round so that OpenAsHost() starts from a free controller in the
        // next one.
        mGame->LeaveGame(true);
    }
}

TEST_F(LobbyDialogTest, TheChatShowsExactlyTheLastElevenLines)
{
    CQorLobbyDialog& dialog = HostLobby(u"Station");
    EXPECT_EQ(MpText(dialog.GetChatBox()), "");
    for (int32_t i = 1; i <= 12; ++i)
        QORInterface::ShowChatLine(BLWString(u"Anna"), BLWString(std::to_string(i).c_str()));
    std::string expected;
    for (int32_t i = 2; i <= 12; ++i)
        expected += "Anna: " + std::to_string(i) + " \n";
    EXPECT_EQ(MpText(dialog.GetChatBox()), expected);

    // the host's own line goes to every client and into its own chat; an
    // empty field sends nothing
    mGame->GetEventsToClients().Clear();
    dialog.GetChatEdit()->SetText(BLWString(u""));
    dialog.SendChat();
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);
    dialog.GetChatEdit()->SetText(BLWString(u"hello"));
    dialog.OnEvent(UIKindEvent(kUIEventTextEdit11, dialog.GetChatEdit()));
    // One queued event is enough for all clients, since the queue is addressed to them together.
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    EXPECT_EQ(MpText(dialog.GetChatEdit()->GetText()), "");
    // The field stays in editing after sending, so the next line can be typed straight away.
    EXPECT_TRUE(dialog.GetChatEdit()->IsEditing());
    // Index 10 is the last of the eleven lines, so the newest one stands at the end. The stored
    // line lacks the space and line break that the box adds.
    EXPECT_EQ(MpText(CQorLobby::GetInstance()->GetChatLine(10)), "Host: hello");
}

TEST_F(LobbyDialogTest, LeavingReturnsTheHostToCreateServer)
{
    CQorLobbyDialog& dialog = HostLobby(u"Station");
    // Unlike Back on the create-server page, this takes effect at once: no run is needed before
    // the dialog is gone, the next page is open and the server is closed.
    dialog.OnEvent(UIKindEvent(kUIEventPress, dialog.GetBackButton()));
    EXPECT_FALSE(dialog.IsAttached());
    EXPECT_TRUE(GetQorCreateServer().IsAttached());
    EXPECT_EQ(mGame->GetGameType(), 0);
    EXPECT_FALSE(mGame->HasServer());
}

// Escape (the front end's back) leaves each multiplayer page the way its
// back button does, but not while one of its text fields takes the keys.
TEST_F(LobbyDialogTest, EscapeGoesBackFromEachPageUnlessAFieldIsBeingEdited)
{
    InstallFrontEndHooks();
    // The hook's return value tells whether the front end used the key; false passes it on to the
    // game.
    const auto escape = [] { return GetInputHooks().frontEndBack(); };

    CQorCreateServer& create = GetQorCreateServer();
    create.ShowInstantly();
    Run(create, 0.05f, 0.05f);
    create.GetServerNameEdit()->StartEditing();
    // True although nothing happens: the key is used up by the page while the field is edited. If
    // it were false, Escape would reach the game behind the dialog.
    EXPECT_TRUE(escape());
    EXPECT_FALSE(create.IsNavigationPending());
    create.GetServerNameEdit()->StopEditing();
    EXPECT_TRUE(escape());
    EXPECT_TRUE(create.IsNavigationPending());
    Run(create, 1.0f, 0.05f);
    EXPECT_FALSE(create.IsAttached());
    CQorMatchmaking& matchmaking = GetQorMatchmaking();
    ASSERT_TRUE(matchmaking.IsAttached());

    Run(matchmaking, 0.1f, 0.05f);
    matchmaking.GetPlayerNameEdit()->StartEditing();
    EXPECT_TRUE(escape());
    // Runs as long as a slide out would take, so a navigation wrongly started by the key would
    // have closed the page by now.
    Run(matchmaking, 1.0f, 0.05f);
    EXPECT_TRUE(matchmaking.IsAttached());
    matchmaking.GetPlayerNameEdit()->StopEditing();
    EXPECT_TRUE(escape());
    Run(matchmaking, 1.0f, 0.05f);
    EXPECT_FALSE(matchmaking.IsAttached());
    // nothing open: the key goes on to the game
    EXPECT_FALSE(escape());

    // the lobby's chat takes the keys while it is open; without it the
    // host leaves for the create-server page
    CQorLobbyDialog& lobby = HostLobby(u"Station");
    // The chat is in editing as soon as the lobby opens, without a call to StartEditing(). The
    // first Escape therefore stays in the lobby, and it takes the end of editing for the second
    // one to leave it.
    ASSERT_TRUE(lobby.GetChatEdit()->IsEditing());
    EXPECT_TRUE(escape());
    EXPECT_TRUE(lobby.IsAttached());
    lobby.GetChatEdit()->StopEditing();
    EXPECT_TRUE(escape());
    EXPECT_FALSE(lobby.IsAttached());
    EXPECT_TRUE(create.IsAttached());
    EXPECT_FALSE(mGame->HasServer());
    EXPECT_EQ(mGame->GetGameType(), 0);
    RemoveFrontEndHooks();
}

// ---------------------------------------------------------------- lobby finish

class LobbyFinishTest : public MultiplayerDialogsTest
{
protected:
    // CanPublishScore() takes no arguments and looks at the current mission, so each case has to
    // set up a freeplay of its own before asking.
    void RunFreeplay(int32_t subMode)
    {
        // the freeplay makes itself the game's mission
        auto* freeplay = new EFreeplay();
        freeplay->SetSubMode(subMode);
    }
};

TEST_F(LobbyFinishTest, TheMessageFollowsTheModeAndTheModification)
{
    struct Case
    {
        const char16_t* mod;
        int32_t subMode;
        bool canPublish;
        const char* opened;
        const char* notPublished;
    };
    // Two things decide: the sub-mode, where 1 and 4 can publish and 3 cannot, and the
    // modification. MyMod rules publishing out even with sub-mode 1, which would be allowed
    // without it.
    const Case cases[] = {
        {u"", 1, true, "ID_MULTIPLAYER_WAIT_FOR_PUBLISHING_SCORE", "ID_MULTIPLAYER_SCORE_NOT_PUBLISHED"},
        {u"", 4, true, "ID_MULTIPLAYER_WAIT_FOR_PUBLISHING_SCORE", "ID_MULTIPLAYER_SCORE_NOT_PUBLISHED"},
        {u"", 3, false, "ID_FREEPLAY_MISSION_FINISHED", "ID_FREEPLAY_MISSION_FINISHED"},
        {u"MyMod", 1, false, "ID_FREEPLAY_MISSION_FINISHED", "ID_FREEPLAY_MISSION_FINISHED"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMode);
        k7_mod.SetWideText(c.mod);
        RunFreeplay(c.subMode);
        EXPECT_EQ(CQorLobbyFinish::CanPublishScore(), c.canPublish);
        CQorLobbyFinish& finish = GetQorLobbyFinish();
        finish.ShowInstantly();
        ASSERT_TRUE(finish.IsAttached()) << ConsoleText();
        EXPECT_EQ(MpText(finish.GetMessage()), c.opened);
        // Where a score can be published, the waiting text turns into the failure text. In the
        // other cases the call must leave the plain finish message alone, since no score was ever
        // awaited.
        finish.ScoreNotPublished();
        EXPECT_EQ(MpText(finish.GetMessage()), c.notPublished);
        finish.Detach();
    }
}

TEST_F(LobbyFinishTest, APublishedScoreOpensAHiddenDialogAndReachesTheOnlineRequest)
{
    std::vector<std::string> published;
    // Stands in for the online request and notes each score. It refers to the local vector, so it
    // must not outlive the test; TearDown replaces the hooks.
    GetOnlineScoreHooks().publishScore = [&](const BLString& score) { published.push_back(score.GetText()); };
    mGame->SetGameType(6);
    MPPublishScoreEvent event(BLString("score-key"));
    // The dialog has not been opened in this test, so being attached afterwards is the work of the
    // event itself.
    event.Execute();
    CQorLobbyFinish& finish = GetQorLobbyFinish();
    ASSERT_TRUE(finish.IsAttached());
    EXPECT_EQ(MpText(finish.GetMessage()), "ID_MULTIPLAYER_SCORE_PUBLISHED");
    EXPECT_EQ(published, std::vector<std::string>{"score-key"});
    // a client passes nothing on
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    // the host tells the clients
    finish.Detach();
    // Type 3 makes the controller the host's side, in contrast to the client's type 6 above.
    // Passing the score on depends on this alone: a client that did so too would send the news
    // round again.
    mGame->SetGameType(3);
    finish.ScorePublished(BLString("k2"));
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    // Checks the kind of the queued event as well, since a count of one would also be met by some
    // other message.
    EXPECT_NE(dynamic_cast<const MPPublishScoreEvent*>(mGame->GetEventsToClients().GetAt(0)), nullptr);
}

TEST_F(LobbyFinishTest, AnEmptyChatSendsNothing)
{
    // As a host the game queues its chat for the clients, which gives the test something to count.
    mGame->SetGameType(3);
    CQorLobbyFinish& finish = GetQorLobbyFinish();
    finish.ShowInstantly();
    finish.GetChatEdit()->SetText(BLWString(u""));
    finish.OnEvent(UIKindEvent(kUIEventTextEdit11, finish.GetChatEdit()));
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);
    finish.GetChatEdit()->SetText(BLWString(u"gg"));
    // Sends directly, while the empty text above went through the field's event; both ways end in
    // the same queue. Afterwards the field is empty, so the same line cannot be sent twice by
    // mistake.
    finish.SendChat();
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    EXPECT_EQ(MpText(finish.GetChatEdit()->GetText()), "");
}

} // namespace
} // namespace guitest
