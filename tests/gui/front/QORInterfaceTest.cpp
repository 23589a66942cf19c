// The game GUI root: the element classes and the colour table at start,
// the in-game and front-end sets made and unmade in their orders, the
// console's "DestroyInterface", the map overlay that a campaign mission's
// start hands its outlines to, and the chat lines through the lobby, the
// objectives window and the network's chat events.

#include "../GuiTestFixture.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPChatEvents.h"
#include "game/events/MPEventStream.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/EMemoryArchive.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorButton.h"
#include "gui/front/QorPage.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorMapOverlay.h"
#include "render/TextManager.h"
#include "ui/UIManager.h"

#include <map>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

// Every made test dialog, by name, while it lives; and what happened.
std::map<std::string, int32_t> g_live;
std::vector<std::string> g_log;
// the order in which the root's dialogs were made and destroyed
std::vector<std::string> g_made;
std::vector<std::string> g_destroyed;

class RootDialog : public CQorSlidingDialog
{
public:
    explicit RootDialog(std::string name) : mName(std::move(name))
    {
        ++g_live[mName];
        g_made.push_back(mName);
    }
    ~RootDialog() override
    {
        g_destroyed.push_back(mName);
        // a dialog must have left the tree before it is destroyed
        if (GetParent() != nullptr)
            g_log.push_back("destroyed attached " + mName);
        --g_live[mName];
    }
    bool Create() override { return true; }
    void AddChatLine(const BLWString& sender, const BLWString& text) override
    {
        chat.push_back(sender.ToNarrow().GetText() + std::string(": ") + text.ToNarrow().GetText());
    }
    std::vector<std::string> chat;

private:
    std::string mName;
};

class RootPage : public CQorPage
{
public:
    RootPage() { ++g_live["page"]; }
    ~RootPage() override
    {
        if (GetParent() != nullptr)
            g_log.push_back("destroyed attached page");
        --g_live["page"];
    }
    bool Create() override { return true; }
};

// Hands a dialog of the test's own to the root as a global one for the
// scope (declared after the dialog, so it is taken back first).
class GlobalSlot
{
public:
    GlobalSlot(QorGlobal id, UIElement* dialog) : mId(id) { QORInterface::SetGlobalDialog(id, dialog); }
    ~GlobalSlot() { QORInterface::SetGlobalDialog(mId, nullptr); }
    GlobalSlot(const GlobalSlot&) = delete;
    GlobalSlot& operator=(const GlobalSlot&) = delete;

private:
    QorGlobal mId;
};

QorDialogMaker Sliding(const char* name)
{
    return [name]() -> UIElement* { return new RootDialog(name); };
}

class QORInterfaceTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        g_live.clear();
        g_log.clear();
        g_made.clear();
        g_destroyed.clear();
        QORInterface::SetIngameMaker(QorIngame::kPage, [] { return new RootPage(); });
    }
    void TearDown() override
    {
        QORInterface::DestroyInterface();
        for (int32_t i = 0; i < static_cast<int32_t>(QorIngame::kCount); ++i)
            QORInterface::SetIngameMaker(static_cast<QorIngame>(i), nullptr);
        for (int32_t i = 0; i < static_cast<int32_t>(QorFront::kCount); ++i)
            QORInterface::SetFrontMaker(static_cast<QorFront>(i), nullptr);
        for (int32_t i = 0; i < static_cast<int32_t>(QorGlobal::kCount); ++i)
            QORInterface::SetGlobalDialog(static_cast<QorGlobal>(i), nullptr);
        QORInterface::SetEndScreenMaker(nullptr);
        if (QOR::Game::GetInstance() != nullptr)
            QOR::Game::Destroy();
        EXPECT_TRUE(g_log.empty()) << g_log.front();
        // the root's own dialogs are all gone ("g-" ones are the test's)
        for (const auto& [name, count] : g_live)
            EXPECT_TRUE(count == 0 || name.starts_with("g-")) << name;
        GuiTest::TearDown();
    }
    static RootDialog* Ingame(QorIngame id)
    {
        return static_cast<RootDialog*>(QORInterface::GetIngameDialog(id));
    }
};

TEST_F(QORInterfaceTest, RegistrationTwiceKeepsTheFirstCreator)
{
    // a name taken before the GUI starts keeps its creator
    static BLClassCreator<UIQorButton> early("UIQorBlinkText");
    BLClassFactory* factory = BLClassFactory::GetInstance();
    factory->Unregister(factory->FindCreator("UIQorBlinkText"));
    factory->Register(&early);

    ASSERT_TRUE(QORInterface::RegisterElementClasses());
    NamedRegistration* button = factory->FindCreator("UIQorButton");
    ASSERT_NE(button, nullptr);
    const int32_t count = factory->GetCount();
    ASSERT_TRUE(QORInterface::RegisterElementClasses());
    EXPECT_EQ(factory->FindCreator("UIQorButton"), button);
    EXPECT_EQ(factory->GetCount(), count);
    EXPECT_EQ(factory->FindCreator("UIQorBlinkText"), &early);

    // the built classes answer their own names from their tags
    factory->Unregister(&early);
    ASSERT_TRUE(QORInterface::RegisterElementClasses());
    for (const char* name : {"UIQorButton", "UIQorSimpleButton", "UIQorScrollText", "UIQorBlinkText"})
    {
        UIBase* made = UIManager::CreateElement(name, false);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_STREQ(made->GetClassName(), name);
        EXPECT_STREQ(made->GetInstanceName().GetText(), name);
        UIManager::DestroyElement(made);
    }
    EXPECT_STREQ(QORInterface::GetElementClassName(0), "UIQorButton");
    EXPECT_STREQ(QORInterface::GetElementClassName(22), "UIThermalView");
    EXPECT_EQ(QORInterface::GetElementClassName(23), nullptr);
}

TEST_F(QORInterfaceTest, TheColourTableTakesTheChatColoursAtEachStart)
{
    TextManager::Create();
    TextManager* text = TextManager::GetInstance();
    text->SetPaletteColor(50, BLColor(uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4)));
    ASSERT_TRUE(QORInterface::RegisterElementClasses());
    auto rgba = [text](int32_t index) { return text->GetColor(index)->ToRGBA(); };
    auto of = [](const char* hex)
    {
        BLColor color;
        color.FromString(hex);
        return color.ToRGBA();
    };
    const char* expected[] = {"ffffff", "00a0ff", "7BF731", "ff8000", "ffc080", "ffc000",
                              "ff8080", "80ff80", "8080ff", "d0d0d0", "ffc000", "ff0000"};
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(rgba(i), of(expected[i])) << i;
    EXPECT_EQ(rgba(6), BLColor(uint8_t(0xff), uint8_t(0x80), uint8_t(0x80), uint8_t(255)).ToRGBA());
    // the rest of the table is cleared
    EXPECT_EQ(rgba(50), 0u);

    // a changed setting shows at the next start only
    k7_chatcolor2.SetText("102030:40");
    EXPECT_EQ(rgba(8), of("8080ff"));
    ASSERT_TRUE(QORInterface::RegisterElementClasses());
    EXPECT_EQ(rgba(8), BLColor(uint8_t(0x10), uint8_t(0x20), uint8_t(0x30), uint8_t(0x40)).ToRGBA());
    k7_chatcolor2.SetText("8080ff");
    TextManager::Destroy();
}

// (the tooltip's look is measured in the real program: the off-screen
// end-to-end test of tests/app)
TEST_F(QORInterfaceTest, TheStartStartsTheGuiManagerWithItsCursor)
{
    ASSERT_TRUE(QORInterface::RegisterElementClasses());
    ASSERT_NE(UIManager::GetInstance(), nullptr);
    EXPECT_TRUE(UIManager::GetInstance()->IsStarted());
    EXPECT_NE(UIManager::GetInstance()->GetCursor(), nullptr);
}

TEST_F(QORInterfaceTest, MakingTheInGameSetTwiceLeavesOneSet)
{
    QORInterface::SetIngameMaker(QorIngame::kChatWindow, Sliding("chat"));
    QORInterface::SetIngameMaker(QorIngame::kObjectives, Sliding("objectives"));
    QORInterface::SetIngameMaker(QorIngame::kDerrick, Sliding("derrick"));
    QORInterface::SetIngameMaker(QorIngame::kBaseWindow, Sliding("base"));
    QORInterface::SetIngameMaker(QorIngame::kAchievementWindow, Sliding("achievement"));
    RootDialog notice("g-notice");
    const GlobalSlot slot(QorGlobal::kNotice, &notice);
    QORInterface::SetIngameMaker(QorIngame::kMPAlarm, Sliding("alarm"));
    notice.ShowInstantly();

    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    for (const char* name : {"page", "chat", "objectives", "derrick", "base", "achievement", "alarm"})
        EXPECT_EQ(g_live[name], 1) << name;

    // what was done to each right after it was made
    UIElement* page = QORInterface::GetIngameDialog(QorIngame::kPage);
    EXPECT_TRUE(QORInterface::IsAttached(page));
    RootDialog* chat = Ingame(QorIngame::kChatWindow);
    EXPECT_TRUE(chat->IsAttached());
    EXPECT_EQ(chat->GetProgress(), 0.0f);
    EXPECT_FALSE(chat->IsOpen());
    RootDialog* base = Ingame(QorIngame::kBaseWindow);
    EXPECT_TRUE(base->IsAttached());
    EXPECT_TRUE(base->IsSleeping());
    EXPECT_FALSE(Ingame(QorIngame::kAchievementWindow)->IsAttached());
    RootDialog* alarm = Ingame(QorIngame::kMPAlarm);
    EXPECT_TRUE(alarm->IsAttached());
    EXPECT_TRUE(alarm->IsSleeping());
    // the alarm hides the global message box
    EXPECT_TRUE(notice.IsSleeping());
    // entries that are not built stay empty
    EXPECT_EQ(QORInterface::GetIngameDialog(QorIngame::kMapIcons), nullptr);

    QORInterface::DestroyIngameInterface();
    for (const auto& [name, count] : g_live)
        EXPECT_EQ(count, name == "g-notice" ? 1 : 0) << name;
    // the global message box is not the in-game set's to destroy
    EXPECT_TRUE(notice.IsAttached());
    notice.Close();
}

TEST_F(QORInterfaceTest, TheInGameSetIsMadeAndUnmadeInItsOrders)
{
    const std::pair<QorIngame, const char*> entries[] = {
        {QorIngame::kObjectives, "objectives"},
        {QorIngame::kInfos, "infos"},
        {QorIngame::kNavigator, "navigator"},
        {QorIngame::kDerrick, "derrick"},
        {QorIngame::kActions, "actions"},
        {QorIngame::kChatWindow, "chat"},
        {QorIngame::kPlusaraProgressWindow, "plusara"},
    };
    for (const auto& [id, name] : entries)
        QORInterface::SetIngameMaker(id, Sliding(name));
    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    EXPECT_EQ(g_made, (std::vector<std::string>{"chat", "navigator", "infos", "actions", "objectives",
                                                "derrick", "plusara"}));
    QORInterface::DestroyIngameInterface();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"infos", "actions", "derrick", "objectives", "navigator",
                                                     "chat", "plusara"}));
    for (const auto& [id, name] : entries)
        EXPECT_EQ(QORInterface::GetIngameDialog(id), nullptr) << name;
    EXPECT_EQ(QORInterface::GetIngameDialog(QorIngame::kPage), nullptr);
}

TEST_F(QORInterfaceTest, AnInGamePageThatCannotBeMadeStopsTheSet)
{
    QORInterface::SetIngameMaker(QorIngame::kPage, [] { return nullptr; });
    QORInterface::SetIngameMaker(QorIngame::kChatWindow, Sliding("chat"));
    EXPECT_FALSE(QORInterface::CreateIngameInterface());
    EXPECT_TRUE(mConsole.Has("Unable to initialize IngameGui"));
    EXPECT_EQ(g_live["chat"], 0);
    EXPECT_EQ(QORInterface::GetIngameDialog(QorIngame::kChatWindow), nullptr);
}

TEST_F(QORInterfaceTest, TheGlobalDialogsAreOpenedAndClosedWithTheInGameSet)
{
    RootDialog failed("g-failed");
    RootDialog tutorial("g-tutorial");
    const GlobalSlot failedSlot(QorGlobal::kMissionFailed, &failed);
    const GlobalSlot tutorialSlot(QorGlobal::kTutorialMessage, &tutorial);
    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    EXPECT_TRUE(failed.IsAttached());
    EXPECT_TRUE(failed.IsSleeping());
    tutorial.ShowInstantly();
    QORInterface::DestroyIngameInterface();
    EXPECT_FALSE(failed.IsAttached());
    EXPECT_FALSE(tutorial.IsAttached());
}

// A campaign mission's start hands the scene's three outlines to the
// overlay the in-game set made; between the sets, and after the GUI's end,
// nothing takes them.
TEST_F(QORInterfaceTest, TheInGameSetsMapOverlayTakesTheScenesOutlines)
{
    const bool madeScene = EScene::GetInstance() == nullptr;
    if (madeScene)
        EScene::Create();
    EScene& scene = *EScene::GetInstance();
    const std::vector<EScene::MapPoint> outlines[EScene::kWaypointLists] = {
        {{100.0f, 200.0f}, {400.0f, 600.0f}},
        {},
        {{-50.0f, 75.5f}, {0.0f, 0.0f}, {900.0f, 10.0f}},
    };
    for (int32_t list = 0; list < EScene::kWaypointLists; ++list)
        for (const EScene::MapPoint& point : outlines[list])
            scene.AddWaypoint(list, point);
    ECampaignProgress progress;
    // before the in-game set there is no overlay to hand them to
    progress.RefreshRadarOutlines();
    EXPECT_EQ(CQorMapOverlay::GetInstance(), nullptr);

    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    CQorMapOverlay* overlay = CQorMapOverlay::GetInstance();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(GetSessionHooks().hasMapOverlay);
    EXPECT_TRUE(GetSessionHooks().hasMapOverlay());
    overlay->SetPath(1, {{1.0f, 2.0f, 3.0f}});
    progress.RefreshRadarOutlines();
    for (int32_t list = 0; list < EScene::kWaypointLists; ++list)
    {
        SCOPED_TRACE(list);
        const std::vector<CQorMapOverlay::Point>& path = overlay->GetPath(list);
        ASSERT_EQ(path.size(), outlines[list].size());
        for (size_t i = 0; i < path.size(); ++i)
        {
            EXPECT_FLOAT_EQ(path[i].x, outlines[list][i].x);
            EXPECT_FLOAT_EQ(path[i].y, outlines[list][i].y);
            EXPECT_FLOAT_EQ(path[i].z, 0.0f);
        }
        // the overlay stays inactive: the order stack's factor is unchanged
        EXPECT_FLOAT_EQ(overlay->GetApproachFactor(list), 1.0f);
    }
    EXPECT_FALSE(overlay->IsActive());

    // the set unmade: the hooks answer that there is no overlay
    QORInterface::DestroyIngameInterface();
    EXPECT_FALSE(GetSessionHooks().hasMapOverlay());
    GetSessionHooks().setMapOutline(0, {{1.0f, 1.0f}});
    progress.RefreshRadarOutlines();
    // made again: a fresh overlay, the hooks still in place
    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    ASSERT_NE(CQorMapOverlay::GetInstance(), nullptr);
    EXPECT_TRUE(CQorMapOverlay::GetInstance()->GetPath(0).empty());
    EXPECT_TRUE(CQorMapOverlay::OutlineHooksInstalled());

    EXPECT_TRUE(QORInterface::DestroyInterface());
    EXPECT_EQ(CQorMapOverlay::GetInstance(), nullptr);
    EXPECT_FALSE(GetSessionHooks().hasMapOverlay);
    EXPECT_FALSE(GetSessionHooks().setMapOutline);
    if (madeScene)
        EScene::Destroy();
}

TEST_F(QORInterfaceTest, TheMainMenuSetIsMadeAndUnmade)
{
    QORInterface::SetFrontMaker(QorFront::kMainMenuVideo, Sliding("video"));
    QORInterface::SetFrontMaker(QorFront::kMainMenu, Sliding("menu"));
    QORInterface::SetFrontMaker(QorFront::kOptionsMenu, Sliding("options"));
    RootDialog lobby("g-lobby");
    const GlobalSlot slot(QorGlobal::kLobby, &lobby);
    ASSERT_TRUE(QORInterface::CreateMainMenu());
    // the background layer is attached hidden; the others wait for their
    // first opening
    EXPECT_TRUE(QORInterface::IsAttached(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo)));
    EXPECT_TRUE(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo)->IsSleeping());
    EXPECT_FALSE(QORInterface::IsAttached(QORInterface::GetFrontDialog(QorFront::kMainMenu)));
    static_cast<RootDialog*>(QORInterface::GetFrontDialog(QorFront::kOptionsMenu))->ShowInstantly();
    lobby.ShowInstantly();
    QORInterface::DestroyMainMenu();
    EXPECT_EQ(g_live["menu"] + g_live["video"] + g_live["options"], 0);
    EXPECT_FALSE(lobby.IsAttached());

    // a main menu that cannot be made fails
    QORInterface::SetFrontMaker(QorFront::kMainMenu, [] { return nullptr; });
    EXPECT_FALSE(QORInterface::CreateMainMenu());
    EXPECT_TRUE(mConsole.Has("Unable to initialize Main Menu"));
}

TEST_F(QORInterfaceTest, TheEndScreenOpensOrReportsItsFailure)
{
    QORInterface::SetEndScreenMaker([] { return nullptr; });
    EXPECT_FALSE(QORInterface::CreateEndScreen());
    EXPECT_TRUE(mConsole.Has("?Unable to initialize End Screen"));
    QORInterface::SetEndScreenMaker(Sliding("end"));
    ASSERT_TRUE(QORInterface::CreateEndScreen());
    EXPECT_TRUE(QORInterface::IsAttached(QORInterface::GetEndScreen()));
}

TEST_F(QORInterfaceTest, DestroyInterfaceFromTheConsoleWithDialogsOpen)
{
    ASSERT_TRUE(QORInterface::RegisterElementClasses());
    QORInterface::SetIngameMaker(QorIngame::kChatWindow, Sliding("chat"));
    QORInterface::SetIngameMaker(QorIngame::kObjectives, Sliding("objectives"));
    QORInterface::SetFrontMaker(QorFront::kMainMenu, Sliding("menu"));
    QORInterface::SetFrontMaker(QorFront::kLoadingPage, [] { return new RootPage(); });
    QORInterface::SetEndScreenMaker(Sliding("end"));
    ASSERT_TRUE(QORInterface::CreateIngameInterface());
    ASSERT_TRUE(QORInterface::CreateMainMenu());
    ASSERT_TRUE(QORInterface::CreateEndScreen());
    static_cast<RootDialog*>(QORInterface::GetFrontDialog(QorFront::kMainMenu))->ShowInstantly();
    Ingame(QorIngame::kObjectives)->SnapOpen();
    ASSERT_NE(GetChatHooks().showChatLine, nullptr);
    ASSERT_NE(GetInputHooks().showChatLine, nullptr);

    ASSERT_TRUE(CommandManager::GetInstance()->Execute("DestroyInterface"));
    // every dialog left the tree before it went (the destructors check),
    // and the GUI is shut down with its hooks
    for (const auto& [name, count] : g_live)
        EXPECT_EQ(count, 0) << name;
    EXPECT_EQ(UIManager::GetInstance(), nullptr);
    EXPECT_EQ(GetChatHooks().showChatLine, nullptr);
    EXPECT_EQ(GetInputHooks().showChatLine, nullptr);
    EXPECT_EQ(QORInterface::GetEndScreen(), nullptr);
    // a second teardown finds nothing to do
    EXPECT_TRUE(QORInterface::DestroyInterface());
}

// ---------------------------------------------------------------- chat

class QORInterfaceChatTest : public QORInterfaceTest
{
protected:
    void SetUp() override
    {
        QORInterfaceTest::SetUp();
        QORInterface::SetIngameMaker(QorIngame::kObjectives, Sliding("objectives"));
        QORInterface::SetGlobalDialog(QorGlobal::kLobby, &mLobby);
        QORInterface::SetGlobalDialog(QorGlobal::kLobbyFinish, &mFinish);
        ASSERT_TRUE(QORInterface::CreateIngameInterface());
        mObjectives = Ingame(QorIngame::kObjectives);
        mConsole.Forget();
    }
    static QOR::Game* StartGame(int32_t type)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(type);
        return game;
    }

    RootDialog mLobby{"g-lobby"};
    RootDialog mFinish{"g-finish"};
    RootDialog* mObjectives = nullptr;
};

TEST_F(QORInterfaceChatTest, ShowChatLineReachesTheAttachedChatBoxes)
{
    const BLWString ann(u"Ann");
    // no controller: the console line only
    QORInterface::ShowChatLine(ann, BLWString(u"hello"));
    EXPECT_EQ(mConsole.Lines(), std::vector<std::string>{"QORInterface::ShowChatLine(Ann, hello)"});
    EXPECT_TRUE(mObjectives->chat.empty());

    StartGame(0);
    // the objectives window while the lobby is away
    QORInterface::ShowChatLine(ann, BLWString(u"one"));
    EXPECT_EQ(mObjectives->chat, std::vector<std::string>{"Ann: one"});
    // the lobby takes it instead; the lobby finish too where it is open
    mLobby.ShowInstantly();
    mFinish.ShowInstantly();
    QORInterface::ShowChatLine(ann, BLWString(u"two"));
    EXPECT_EQ(mLobby.chat, std::vector<std::string>{"Ann: two"});
    EXPECT_EQ(mFinish.chat, std::vector<std::string>{"Ann: two"});
    EXPECT_EQ(mObjectives->chat.size(), 1u);
    // a closed objectives window shows nothing
    mLobby.Close();
    mObjectives->Close();
    QORInterface::ShowChatLine(ann, BLWString(u"three"));
    EXPECT_EQ(mObjectives->chat.size(), 1u);
    EXPECT_EQ(mFinish.chat.size(), 2u);
}

TEST_F(QORInterfaceChatTest, AClientSeesItsLineOnlyWhenTheHostSendsItBack)
{
    QOR::Game* game = StartGame(8);
    ASSERT_TRUE(IsClientGameType(game->GetGameType()));
    QORInterface::SendChatLine(BLWString(u"Bob"), BLWString(u"hi all"));
    EXPECT_TRUE(mObjectives->chat.empty());
    EXPECT_FALSE(mConsole.Has("ShowChatLine"));
    ASSERT_EQ(game->GetEventsToServer().GetCount(), 1);
    auto* report = static_cast<MPReportChatEvent*>(game->GetEventsToServer().GetAt(0));
    EXPECT_EQ(report->GetWireId(), 75);
    EXPECT_EQ(report->GetText().ToNarrow(), BLString("hi all"));
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // the host's line comes back through the stream
    EMemoryArchive stream;
    game->GetEventsToClients().Push(new MPChatEvent(BLWString(u"Bob"), BLWString(u"hi all")));
    game->GetEventsToClients().Flush(&stream);
    EMemoryArchive reader;
    std::vector<uint8_t> bytes(static_cast<size_t>((stream.GetSize() + 7) / 8) + 1);
    stream.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    reader.AppendBits(bytes.data(), stream.GetSize());
    EXPECT_EQ(ExecuteMPEventStream(&reader, -1), MPStreamResult::kDone);
    EXPECT_EQ(mObjectives->chat, std::vector<std::string>{"Bob: hi all"});
}

TEST_F(QORInterfaceChatTest, AHostSendsToEveryClientAndShowsIt)
{
    QOR::Game* game = StartGame(7);
    QORInterface::SendChatLine(BLWString(u"Host"), BLWString(u"go"));
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 1);
    auto* chat = static_cast<MPChatEvent*>(game->GetEventsToClients().GetAt(0));
    EXPECT_EQ(chat->GetSender().ToNarrow(), BLString("Host"));
    EXPECT_EQ(chat->GetText().ToNarrow(), BLString("go"));
    EXPECT_EQ(mObjectives->chat, std::vector<std::string>{"Host: go"});

    // a client's report goes out under the name the host knows it by; a
    // sender without a name is dropped
    game->GetPlayerSlot(2)->SetName(BLWString(u"Cleo"));
    MPReportChatEvent named(BLWString(u"from two"));
    named.SetSender(2);
    named.Execute();
    MPReportChatEvent nameless(BLWString(u"from three"));
    nameless.SetSender(3);
    nameless.Execute();
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 2);
    EXPECT_EQ(mObjectives->chat, (std::vector<std::string>{"Host: go", "Cleo: from two"}));

    // a single-player game sends nothing
    game->SetGameType(0);
    QORInterface::SendChatLine(BLWString(u"Host"), BLWString(u"alone"));
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 2);
    EXPECT_EQ(mObjectives->chat.size(), 2u);
}

// The chat events' payloads: wide texts, read back whole or not at all.
TEST(ChatEvents, PayloadsRoundTripAndACutStreamChangesNothing)
{
    auto readerOf = [](EMemoryArchive& written, int32_t bits)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>((written.GetSize() + 7) / 8) + 1);
        written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
        auto reader = std::make_unique<EMemoryArchive>();
        reader->AppendBits(bytes.data(), bits < 0 ? written.GetSize() : bits);
        return reader;
    };
    EMemoryArchive written;
    MPChatEvent out(BLWString(u"Ann \u00e9"), BLWString(u"\u00a7(6) hi"));
    ASSERT_TRUE(out.Write(&written));
    MPChatEvent in;
    ASSERT_TRUE(in.Read(readerOf(written, -1).get()));
    EXPECT_EQ(std::u16string(in.GetSender().GetText()), u"Ann \u00e9");
    EXPECT_EQ(std::u16string(in.GetText().GetText()), u"\u00a7(6) hi");

    // cut inside the second text: the event keeps what it had
    MPChatEvent kept(BLWString(u"old"), BLWString(u"line"));
    EXPECT_FALSE(kept.Read(readerOf(written, written.GetSize() - 8).get()));
    EXPECT_EQ(kept.GetSender().ToNarrow(), BLString("old"));
    EXPECT_EQ(kept.GetText().ToNarrow(), BLString("line"));

    EMemoryArchive report;
    ASSERT_TRUE(MPReportChatEvent(BLWString(u"typed")).Write(&report));
    MPReportChatEvent back;
    ASSERT_TRUE(back.Read(readerOf(report, -1).get()));
    EXPECT_EQ(back.GetText().ToNarrow(), BLString("typed"));
    MPReportChatEvent cut(BLWString(u"before"));
    EXPECT_FALSE(cut.Read(readerOf(report, 16).get()));
    EXPECT_EQ(cut.GetText().ToNarrow(), BLString("before"));

    // empty texts travel as empty texts
    EMemoryArchive blank;
    ASSERT_TRUE(MPChatEvent().Write(&blank));
    MPChatEvent filled(BLWString(u"x"), BLWString(u"y"));
    ASSERT_TRUE(filled.Read(readerOf(blank, -1).get()));
    EXPECT_TRUE(filled.GetSender().IsEmpty());
    EXPECT_TRUE(filled.GetText().IsEmpty());

    // the factory makes both from their ids
    for (const int32_t id : {75, 76})
    {
        const std::unique_ptr<MPEvent> made(CreateMPEvent(id));
        ASSERT_NE(made, nullptr) << id;
        EXPECT_EQ(made->GetWireId(), id);
        EXPECT_EQ(made->HasSender(), id == 75);
    }
}

} // namespace
} // namespace guitest
