// The running program with everything the wiring installs: the application
// object started as main starts it, headless, on the staged sample data.
//
// Start-up takes the process (its working folder, its single-instance lock,
// its singletons), so each test runs it in a child: this test program,
// linked into a program folder of its own (bin/ beside hard-linked copies
// of the staged data/ and media/, so that the child's save games stay
// there), started with VX_WIRING_CHILD set and a filter that picks the
// child's half below. The child's half runs only in such a child.
//
// The sample map data/data/maps/ordersample.k7m (a road entry point for
// every squad vehicle, a police officer and a squad car) is made here by
// the running program's own writers; after an intended change of a format:
//   VX_WRITE_SAMPLES=1 VX_SOURCE_DIR=$PWD VX_STAGE_DIR=$PWD/build/test/stage
//   build/test/tests/app_tests --gtest_filter='WiringEndToEnd.TheSampleMap*'

#include "ChildProgram.h"
#include "app/GameApp.h"
#include "app/GameWiring.h"
#include "audio/VoiceToken.h"
#include "audio/VoiceTokenQueue.h"
#include "game/actions/ActionHudHooks.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "game/controller/EOrder.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/events/MPChatEvents.h"
#include "game/missions/TutorialHooks.h"
#include "game/objects/CommandBarHooks.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/EActorTypes.h"
#include "game/world/ESceneCamera.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/FSDevice.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCreateServer.h"
#include "gui/front/QorLobbyDialog.h"
#include "gui/front/QorMatchmaking.h"
#include "gui/front/QorServerList.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/HudHelpers.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorChatWindow.h"
#include "gui/hud/QorMessageTicker.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorRadar.h"
#include "gui/hud/QorSupervisor.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "input/InputManager.h"
#include "net/EVersionCheck.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitRenderer.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "platform/system/SysFolders.h"
#include "render/CameraManager.h"
#include "support/HeldPort.h"
#include "support/HttpStub.h"
#include "support/SampleGround.h"
#include "support/VxTest.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Runs the child's test of that name in a program folder of its own; its
// exit status.
int RunChild(const std::string& test, const std::string& input = "", const std::string& desktop = "320x200")
{
    return apptest::RunChild("WiringChild." + test, input, desktop);
}

} // namespace

TEST(WiringEndToEnd, TheSampleMapIsWhatTheProgramWrites)
{
    EXPECT_EQ(RunChild("MakesTheSampleMap"), 0);
}

TEST(WiringEndToEnd, TheProgramOrdersMovesSavesAndLoads)
{
    EXPECT_EQ(RunChild("PlaysTheSampleMap"), 0);
}

TEST(WiringEndToEnd, EveryInstalledRowIsFilledAfterStartUp)
{
    EXPECT_EQ(RunChild("InstalledRowsAreFilled"), 0);
}

TEST(WiringEndToEnd, TheGuiRootKeepsOneInGameSetThroughStartInterfaceAndMission)
{
    EXPECT_EQ(RunChild("GuiRootKeepsOneInGameSet"), 0);
}

TEST(WiringEndToEnd, TheVersionChecksMatchmakingServerBecomesTheMasterServerAddress)
{
    EXPECT_EQ(RunChild("VersionCheckAnswersTheMasterServer"), 0);
}

TEST(WiringEndToEnd, TheRadarNavigatorAndPausePageServeTheRunningMap)
{
    // the HUD's pixel-sized dialogs whole on the screen
    EXPECT_EQ(RunChild("HudServesTheRunningMap", "", "1024x768"), 0);
}

TEST(WiringEndToEnd, TheOrderMenuOpensABrowserWhoseRowOpensTheVehicleInfo)
{
    EXPECT_EQ(RunChild("OrdersThroughTheHud", "", "1024x768"), 0);
}

// F5, the quicksave key, down for one frame once the map runs.
constexpr const char* kQuicksaveInput = "100:F5";

TEST(WiringEndToEnd, TheQuicksaveKeySavesAGameThatLoadsBack)
{
    EXPECT_EQ(RunChild("QuicksaveKeySavesTheGame", kQuicksaveInput), 0);
}

// The key script's G, middle click and H, each down for one frame, then
// Scroll Lock, the overlay switch.
constexpr const char* kProbeInput = "100:G,110:MouseMiddle,120:H,130:ScrollLock";

TEST(WiringEndToEnd, ScriptedKeysAndClicksReachBoundActionsAndFixedCallbacks)
{
    EXPECT_EQ(RunChild("ScriptedInputReachesActions", kProbeInput), 0);
}

// ---- The child's half.

namespace
{

constexpr const char16_t* kSquadCar = u"mod:Prototypes/Vehicles/Police/stw.k7p";
constexpr const char16_t* kOfficer = u"mod:Prototypes/Persons/Police/officer.k7p";
constexpr const char* kSampleMap = "data/data/maps/ordersample.k7m";
constexpr int32_t kMapOfficer = 4200;
constexpr int32_t kMapSquadCar = 4201;

class WiringChild : public apptest::ChildGameTest
{
protected:
    static EScene& Scene() { return *EScene::GetInstance(); }

    static bool Near(const EGenericObject* object, float x, float y, float within)
    {
        return object != nullptr &&
               std::hypot(object->GetPosition().x - x, object->GetPosition().y - y) <= within;
    }

    static std::string Where(const EGenericObject* object)
    {
        if (object == nullptr)
            return "(gone)";
        return std::to_string(object->GetPosition().x) + ", " + std::to_string(object->GetPosition().y) +
               " with " + std::to_string(object->GetActionCount()) + " actions" +
               (object->GetActionCount() > 0
                    ? std::string(" (") +
                          const_cast<EGenericObject*>(object)->GetActionList().GetAt(0)->GetClassName() + ")"
                    : std::string());
    }

    static bool Idle(EGenericObject* object) { return object != nullptr && object->GetActionCount() == 0; }

    // Selects the unit alone and issues the command at the ground point
    // through the controller, the way the command bar hands over a click
    // (the bar's clicked position is the one hook a test stands in for).
    static bool SendByCommand(ECommand* command, EGenericObject* unit, const kit::Vector& point)
    {
        if (!unit->HasCommand(command))
            unit->AssignCommand(command->GetName(), 1);
        unit->mCommandable = true;
        Scene().ClearSelection(false);
        if (!Scene().AddToSelection(unit, false))
            return false;
        CommandBarHooks& bar = GetCommandBarHooks();
        const CommandBarHooks saved = bar;
        bar.clickedPosition = [point] { return point; };
        const bool issued = QOR::Game::GetInstance()->IssueCommand(command, nullptr, 0, false, true);
        bar = saved;
        Scene().ClearSelection(false);
        return issued;
    }

    // The body of a save game: what follows the flag byte, the header's
    // length and the header (whose time and comment are the moment's).
    static std::string Body(const fs::path& file)
    {
        const std::string bytes = vxtest::ReadFileBytes(file);
        if (bytes.size() < 5)
            return std::string();
        uint32_t length = 0;
        for (int k = 0; k < 4; ++k)
            length |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[1 + k])) << (8 * k);
        return bytes.size() < 5 + length ? std::string() : bytes.substr(5 + length);
    }

    static fs::path SaveFile(const std::string& name)
    {
        return fs::path(sys::ProgramFile()).parent_path().parent_path() / "data" / (name + ".vsg");
    }
};

} // namespace

TEST_F(WiringChild, MakesTheSampleMap)
{
    EScene& scene = Scene();
    scene.Clear();
    auto* entry = new EntryExitPoint();
    entry->mKind = EntryExitPoint::kEntry;
    entry->mMode = EntryExitPoint::kLand;
    entry->mVehicleType = 500;
    entry->mPosition = kit::Vector(1000.0f, 4000.0f, 0.0f);
    entry->mDirection = kit::Vector(1.0f, 0.0f, 0.0f);
    entry->mLength = 800.0f;
    scene.AddEntryExitPoint(entry);
    const auto place = [&scene](const char16_t* file, int32_t id, const kit::Vector& at)
    {
        EPrototype* prototype = EPrototypeManager::GetInstance()->GetPrototype(BLWString(file));
        ASSERT_NE(prototype, nullptr);
        EGenericObject* object = EActor::AsGenericObject(scene.CreateObject(prototype, id));
        ASSERT_NE(object, nullptr);
        object->SetTransformRaw(at, kit::Matrix3());
    };
    place(kOfficer, kMapOfficer, kit::Vector(3000.0f, 3000.0f, 0.0f));
    place(kSquadCar, kMapSquadCar, kit::Vector(3600.0f, 2600.0f, 0.0f));
    // the terrain where they stand
    std::fill(scene.GetHeights().begin(), scene.GetHeights().end(), vxtest::kSampleGroundHeight);

    // the map file: tag, container version, the scene chunk, the conditions
    // chunk and the two shadow values
    const fs::path made = fs::path(SaveFile("ordersample")).replace_extension(".k7m");
    BLFileSystem* files = BLFileSystem::GetInstance();
    BLFile* file = files->Open(FSDevice::FromOsPath(made.string()), BLFM_WRITE, false, 0);
    ASSERT_NE(file, nullptr);
    const bool written = file->Write("QORM", 4) == 4 && maprecord::WriteInt(file, 259) &&
                         scene.SaveMap(file) && Conditions::GetInstance()->WriteMapChunk(file) &&
                         maprecord::WriteInt(file, 64) && maprecord::WriteInt(file, 64);
    files->Close(file);
    ASSERT_TRUE(written);
    scene.Clear();
    EXPECT_TRUE(
        vxtest::MatchesCommittedSample(vxtest::SourceDir() / kSampleMap, vxtest::ReadFileBytes(made)));
}

TEST_F(WiringChild, InstalledRowsAreFilled)
{
    for (const WiringRow& row : GetWiringTable())
    {
        if (row.mState == WiringState::Installed)
        {
            ASSERT_NE(row.mIsFilled, nullptr) << row.mName << " " << row.mParts;
            EXPECT_TRUE(row.mIsFilled()) << row.mName << " (" << row.mParts << "), installed by "
                                         << row.mProvider << ", is empty after the start-up";
        }
        else if (row.mState == WiringState::EditorOnly)
        {
            ASSERT_NE(row.mIsFilled, nullptr) << row.mName;
            EXPECT_FALSE(row.mIsFilled()) << row.mName << " is filled outside the editor";
        }
    }
    // every action name of the registry's table has its class
    const EActionTypeRegistry* actions = EActionTypeRegistry::GetInstance();
    ASSERT_NE(actions, nullptr);
    for (int32_t id = 1; id <= kActionTypeCount; ++id)
    {
        EXPECT_NE(actions->GetCreator(static_cast<uint8_t>(id)), nullptr)
            << actions->GetName(static_cast<uint8_t>(id)) << " has no class";
    }
    // the scene camera drives the main view
    ESceneCamera* camera = Scene().GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(CameraManager::GetInstance()->GetActiveCamera(), camera);
    camera->SetPosition(kit::Vector(1234.0f, -567.0f, 890.0f));
    EXPECT_FLOAT_EQ(kit::GetMainCamera().GetPosition().x, 1234.0f);
    EXPECT_FLOAT_EQ(kit::GetMainCamera().GetPosition().y, -567.0f);
    // the same rows run on the sample map, then in a freeplay on the first
    // freeplay map
    const auto expectFilled = [](const char* where)
    {
        for (const WiringRow& row : GetWiringTable())
        {
            if (row.mState == WiringState::Installed)
            {
                EXPECT_TRUE(row.mIsFilled()) << row.mName << " (" << row.mParts << ") is empty " << where;
            }
        }
    };
    ASSERT_TRUE(Run("mission ordersample"));
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 20; }));
    expectFilled("in a mission");
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    // the freeplay's start brings back the hidden window of its incidents
    CQorObjectives* incidents = CQorObjectives::GetInstance();
    ASSERT_NE(incidents, nullptr);
    incidents->Hide();
    ASSERT_TRUE(game->StartFreeplay(0, BLWString(u"4100_fp1")));
    EXPECT_FALSE(incidents->IsSleeping());
    frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 20; }));
    ASSERT_TRUE(game->IsFreeplay());
    expectFilled("in a freeplay");
}

TEST_F(WiringChild, PlaysTheSampleMap)
{
    // the console's mission command loads the map and closes the main menu
    ASSERT_TRUE(Run("mission ordersample"));
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(Scene().GetEntryExitPoints().GetCount(), 1);
    const EntryExitPoint& entry = **Scene().GetEntryExitPoints().begin();
    ASSERT_NE(Scene().GetGenericObject(kMapOfficer), nullptr);
    ASSERT_NE(Scene().GetVehicle(kMapSquadCar), nullptr);

    // 1. a squad car with an officer, ordered as the vehicle dialog orders
    // it; it arrives at the entry point and drives in
    EOrder order;
    order.mPrototype = BLWString(kSquadCar);
    order.mCrew.push_back(BLWString(kOfficer));
    order.mSeats = 4;
    order.mSpeed = 90.0f;
    order.mCost = 1000;
    order.mTimeLeft = 2.0f;
    game->GetOrderStack().Push(order);
    ASSERT_EQ(game->GetOrderStack().GetOrders().size(), 1u) << "the order was refused";
    // with the in-game page the travel time is the map overlay's approach
    // factor (1.0) over the speed / 3.5, not the time the order came with
    EXPECT_FLOAT_EQ(game->GetOrderStack().GetOrders().front().mTimeLeft,
                    static_cast<float>(1.0 / (90.0 / 3.5)));

    EVehicle* ordered = nullptr;
    const auto arrived = [&]
    {
        const EScene::ActorMap* vehicles = Scene().GetMapOfKind(kActorVehicle);
        for (auto* node = vehicles != nullptr ? vehicles->First() : nullptr; node != nullptr;
             node = vehicles->Next(node))
        {
            EVehicle* vehicle = EActor::AsVehicle(node->mValue);
            if (vehicle != nullptr && vehicle->GetId() != kMapSquadCar)
                ordered = vehicle;
        }
        return ordered != nullptr;
    };
    ASSERT_TRUE(FramesUntil(arrived)) << "no vehicle arrived";
    EXPECT_TRUE(game->GetOrderStack().GetOrders().empty());
    ASSERT_NE(ordered->GetPrototype(), nullptr);
    EXPECT_TRUE(ordered->GetPrototype()->GetFileName().EqualsNoCase(BLWString(kSquadCar)));
    // frames run in real time: a slow frame can let the car drive its first
    // steps in along the entry direction before the frame that finds it
    EXPECT_TRUE(Near(ordered, entry.mPosition.x, entry.mPosition.y, 10.0f))
        << ordered->GetPosition().x << ", " << ordered->GetPosition().y;
    EXPECT_FALSE(ordered->IsHidden());
    EXPECT_EQ(ordered->GetNumPassengers(), 1);
    // its arrival is announced in the voice set of its prototype
    const EVoiceTable::Request& voice = EVoiceTable::GetInstance()->GetLastRequest();
    EXPECT_STREQ(voice.mGroup.GetText(), "VehicleArrived");
    EXPECT_FALSE(voice.mSpeaker.IsEmpty());
    const int32_t orderedId = ordered->GetId();
    const float inX = entry.mPosition.x + entry.mDirection.x * entry.mLength;
    const float inY = entry.mPosition.y + entry.mDirection.y * entry.mLength;
    ASSERT_TRUE(FramesUntil(
        [&] {
            return Near(Scene().GetVehicle(orderedId), inX, inY, 60.0f) &&
                   Idle(Scene().GetVehicle(orderedId));
        }))
        << "the car did not drive in: " << Where(Scene().GetVehicle(orderedId));

    // 2. the officer and the squad car of the map are each selected and
    // sent by the controller's command path, as a click on the ground with
    // "MoveTo" sends them; they go along the route finder's routes and arrive
    EGenericObject* officer = Scene().GetGenericObject(kMapOfficer);
    EGenericObject* car = Scene().GetGenericObject(kMapSquadCar);
    ECommand* moveTo =
        ECommandManager::GetInstance() != nullptr ? ECommandManager::GetInstance()->GetMoveTo() : nullptr;
    ASSERT_NE(moveTo, nullptr) << "the start-up registered no MoveTo";
    EXPECT_TRUE(SendByCommand(moveTo, officer, kit::Vector(3000.0f, 3600.0f, 0.0f)));
    EXPECT_TRUE(SendByCommand(moveTo, car, kit::Vector(3000.0f, 2400.0f, 0.0f)));
    EXPECT_GT(officer->GetActionCount(), 0);
    EXPECT_GT(car->GetActionCount(), 0);
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            return Near(Scene().GetGenericObject(kMapOfficer), 3000.0f, 3600.0f, 60.0f) &&
                   Idle(Scene().GetGenericObject(kMapOfficer)) &&
                   Near(Scene().GetGenericObject(kMapSquadCar), 3000.0f, 2400.0f, 150.0f) &&
                   Idle(Scene().GetGenericObject(kMapSquadCar));
        }))
        << "the officer: " << Where(Scene().GetGenericObject(kMapOfficer))
        << "; the squad car: " << Where(Scene().GetGenericObject(kMapSquadCar));

    // 3. the console's save, the world wiped, the console's load
    std::map<int32_t, kit::Vector> before;
    for (auto* node = Scene().GetGenericObjects().First(); node != nullptr;
         node = Scene().GetGenericObjects().Next(node))
        before[node->mKey] = EActor::AsGenericObject(node->mValue)->GetPosition();
    ASSERT_GE(before.size(), 4u);
    ASSERT_TRUE(Run("serto wiring_a"));
    ASSERT_TRUE(Run("wipescene"));
    ASSERT_EQ(Scene().GetGenericObject(kMapOfficer), nullptr);
    ASSERT_TRUE(Run("serfrom wiring_a"));
    std::map<int32_t, kit::Vector> after;
    for (auto* node = Scene().GetGenericObjects().First(); node != nullptr;
         node = Scene().GetGenericObjects().Next(node))
        after[node->mKey] = EActor::AsGenericObject(node->mValue)->GetPosition();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [id, position] : before)
    {
        ASSERT_EQ(after.count(id), 1u) << id;
        EXPECT_EQ(after[id].x, position.x) << id;
        EXPECT_EQ(after[id].y, position.y) << id;
        EXPECT_EQ(after[id].z, position.z) << id;
    }
    ASSERT_NE(Scene().GetVehicle(orderedId), nullptr);

    // save -> load -> save: a load renews the grid's query stamps and the
    // controller's tick accumulator, so the saves to compare are two taken
    // right after a load; the first one has the same length
    ASSERT_TRUE(Run("serto wiring_b"));
    ASSERT_TRUE(Run("serfrom wiring_b"));
    ASSERT_TRUE(Run("serto wiring_c"));
    const std::string a = Body(SaveFile("wiring_a"));
    const std::string b = Body(SaveFile("wiring_b"));
    const std::string c = Body(SaveFile("wiring_c"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(b == c) << "the saves differ after a load";
}

namespace
{

std::vector<std::string> g_probeCalls;

void ProbeAction(float value)
{
    g_probeCalls.push_back("action " + std::to_string(static_cast<int>(value)));
}

void ProbeFixed(float value)
{
    g_probeCalls.push_back("fixed " + std::to_string(static_cast<int>(value)));
}

} // namespace

TEST_F(WiringChild, QuicksaveKeySavesTheGame)
{
    ASSERT_TRUE(Run("mission ordersample"));
    BLFileSystem* files = BLFileSystem::GetInstance();
    ASSERT_NE(files, nullptr);
    const BLWString quicksave(u"save:quicksave.vsg");
    ASSERT_FALSE(files->Exists(quicksave, false));
    // the scripted F5 goes down and up; the release saves
    ASSERT_TRUE(FramesUntil([&] { return files->Exists(quicksave, false); })) << "F5 wrote no quicksave";
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->GetScreenMessage() == BLWString(u"Quicksave!"));
    EXPECT_GT(game->GetScreenMessageTime(), 0.0f);

    std::map<int32_t, kit::Vector> before;
    for (auto* node = Scene().GetGenericObjects().First(); node != nullptr;
         node = Scene().GetGenericObjects().Next(node))
        before[node->mKey] = EActor::AsGenericObject(node->mValue)->GetPosition();
    ASSERT_GE(before.size(), 2u);
    // what the load key asks the front end for: the quicksave, read back
    ASSERT_TRUE(::LoadGame(quicksave));
    ASSERT_NE(Scene().GetGenericObject(kMapOfficer), nullptr);
    for (const auto& [id, position] : before)
    {
        const EGenericObject* object = Scene().GetGenericObject(id);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_NEAR(object->GetPosition().x, position.x, 1.0f) << id;
        EXPECT_NEAR(object->GetPosition().y, position.y, 1.0f) << id;
    }
}

TEST_F(WiringChild, ScriptedInputReachesActions)
{
    InputManager* input = InputManager::GetInstance();
    ASSERT_NE(input, nullptr);
    input->RegisterAction(BLString("InputProbe"), ProbeAction);
    // the console's bind command, in the empty context
    ASSERT_TRUE(Run("bind InputProbe Keyboard0.G Mouse0.Button2"));
    ASSERT_TRUE(input->HardBind(BLString("Keyboard0.H"), ProbeFixed));
    ASSERT_TRUE(GetSceneAppHooks().overlaysHidden);
    EXPECT_FALSE(GetSceneAppHooks().overlaysHidden());
    ASSERT_TRUE(FramesUntil([] { return g_probeCalls.size() >= 6; }));
    // Scroll Lock's frame hides the overlays, the compass among them
    EXPECT_TRUE(FramesUntil([] { return GetSceneAppHooks().overlaysHidden(); }));
    EXPECT_EQ(g_probeCalls, (std::vector<std::string>{"action 1", "action -1", "action 1", "action -1",
                                                      "fixed 1", "fixed -1"}));
    ASSERT_TRUE(Run("unbind InputProbe"));
    EXPECT_EQ(input->GetControlForAction(BLString("InputProbe")), nullptr);
}

TEST_F(WiringChild, VersionCheckAnswersTheMasterServer)
{
    nettest::HttpStub stub(nettest::HttpStub::Serving(
        [](const std::string& request)
        {
            if (request.find("&cmd=recentversion ") != std::string::npos)
                return std::string("ACK:0,1\r\n");
            if (request.find("&cmd=matchmakingserver ") != std::string::npos)
                return std::string("ACK:127.0.0.7\r\n");
            return std::string("NACK:unknown\r\n");
        }));
    version_check_endpoint1.SetText((stub.Host() + "/verDax.php").c_str());
    master_server_addr.SetText("127.0.0.1");
    // the controller's frame runs while no full-screen page covers the game
    ASSERT_TRUE(Run("mission ordersample"));
    EVersionCheck* check = EVersionCheck::GetInstance();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Start(), EVersionCheck::kNotStarted);
    // the controller's frame steps the check and takes its server
    EXPECT_TRUE(FramesUntil([&] { return !check->IsRunning(); }));
    EXPECT_EQ(std::string(master_server_addr.GetText().GetText()), "127.0.0.7");
    EXPECT_FALSE(check->HasMatchmakingServer()) << "taken in the frame that found it";
    EXPECT_FALSE(check->HasNewerVersion());
    version_check_endpoint1.SetText("");
}

// The game GUI root of the running program: one in-game set whose page is
// loaded from the data and on screen; "StartInterface" and a mission's
// start make the set anew in place of the old one.
TEST_F(WiringChild, GuiRootKeepsOneInGameSet)
{
    UIManager* manager = UIManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsStarted());
    auto pageShown = [] { return QORInterface::IsAttached(QORInterface::GetIngameDialog(QorIngame::kPage)); };
    EXPECT_TRUE(pageShown());
    EXPECT_TRUE(GetChatHooks().showChatLine != nullptr && GetChatHooks().sendChatLine != nullptr);
    const int32_t children = manager->GetRoot().GetChildCount();
    EXPECT_GE(children, 1);
    for (int32_t i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(Run("StartInterface"));
        EXPECT_TRUE(pageShown());
        EXPECT_EQ(manager->GetRoot().GetChildCount(), children);
    }
    // the mission's start closes the main menu the program opened at start
    const UIElement* menu = QORInterface::GetFrontDialog(QorFront::kMainMenu);
    const int32_t menuOpen = QORInterface::IsAttached(menu) ? 1 : 0;
    ASSERT_TRUE(Run("mission ordersample"));
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 5; }));
    EXPECT_TRUE(pageShown());
    EXPECT_FALSE(QORInterface::IsAttached(menu));
    EXPECT_EQ(manager->GetRoot().GetChildCount(), children - menuOpen);
}

namespace
{

// Input from now on through the headless kit's script: each item's frame
// counts from the next frame.
bool ScriptInput(const std::vector<std::pair<int, std::string>>& items)
{
    auto* backend = dynamic_cast<kit::HeadlessBackend*>(kit::GetRenderer().GetBackend());
    if (backend == nullptr)
        return false;
    const int64_t now = kit::GetRenderer().GetPolledFrameCount();
    std::string script;
    for (const auto& [frame, key] : items)
        script += (script.empty() ? "" : ",") + std::to_string(now + frame) + ":" + key;
    return backend->SetInputScript(script);
}

// The screen rectangle of an element (pixels).
void ScreenRect(const UIElement* element, float& x, float& y, float& width, float& height)
{
    UIRenderState state;
    element->GetRenderState(state);
    state.GetScreenRect(x, y, width, height);
}

std::string Pixel(float x, float y)
{
    return "Move=" + std::to_string(static_cast<int>(std::lround(x))) + ";" +
           std::to_string(static_cast<int>(std::lround(y)));
}

} // namespace

TEST_F(WiringChild, HudServesTheRunningMap)
{
    ASSERT_TRUE(Run("mission ordersample"));
    ASSERT_TRUE(FramesUntil([] { return Scene().GetVehicle(kMapSquadCar) != nullptr; }));
    ASSERT_EQ(UIVirtualToScreenX(1024.0f), 1024.0f);
    CQorRadar* radar = CQorRadar::GetInstance();
    ASSERT_NE(radar, nullptr);
    // the command bar is made once the navigator exists
    ASSERT_NE(CQorNavigator::GetInstance(), nullptr);
    EXPECT_TRUE(CQorNavigator::GetInstance()->IsCreated());
    ASSERT_NE(CQorActions::GetInstance(), nullptr);
    EXPECT_NE(CQorActions::GetInstance()->GetButton(0), nullptr);

    // the picture beside the map and the map's extent
    const std::string picture = BLString(radar->GetMapImagePath().ToNarrow()).GetText();
    EXPECT_NE(picture.find("ordersample.dds"), std::string::npos) << picture;
    ASSERT_GT(radar->GetDrawWidth(), 0.0f);

    // the mission's HUD set-up opens the radar; closed, its open button
    // opens it again
    EXPECT_TRUE(radar->IsOpen());
    radar->SnapClosed();
    ASSERT_FALSE(radar->IsOpen());
    UIBase* openButton = radar->FindById(BLString("btnOpen"));
    ASSERT_NE(openButton, nullptr);
    float bx = 0.0f, by = 0.0f, bw = 0.0f, bh = 0.0f;
    ScreenRect(openButton->AsElement(), bx, by, bw, bh);
    ASSERT_TRUE(ScriptInput({{1, Pixel(bx + bw * 0.5f, by + bh * 0.5f)}, {3, "MouseLeft"}}));
    ASSERT_TRUE(FramesUntil([radar] { return radar->IsOpen() && !radar->IsSliding(); }));

    // the squad car's blip where the projection puts it, drawn there
    const EVehicle* car = Scene().GetVehicle(kMapSquadCar);
    const int32_t style = CQorRadar::StyleOf(*car);
    ASSERT_NE(style, CQorRadar::kNoStyle);
    float u = 0.0f, v = 0.0f;
    radar->WorldToRadar(car->GetPosition().x, car->GetPosition().y, u, v);
    ASSERT_TRUE(FramesUntil(
        [radar, style]
        {
            for (const CQorRadar::Blip& blip : radar->GetBlips())
                if (blip.style == style)
                    return true;
            return false;
        }));
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 3; }));
    float mx = 0.0f, my = 0.0f, mw = 0.0f, mh = 0.0f;
    ScreenRect(radar->GetMapButton(), mx, my, mw, mh);
    // the open radar at the right edge: the map 27 and 22 pixels inside it
    EXPECT_EQ(mx, 1024.0f - 259.0f + 27.0f);
    EXPECT_EQ(my, 22.0f);
    // measured on the screen: the blip's element centred on the projected
    // point, the map picture filling the map's place
    const float expectX = mx + u;
    const float expectY = my + v;
    bool blipPlaced = false;
    for (const CQorRadar::Blip& blip : radar->GetBlips())
    {
        if (blip.style != style || blip.element == nullptr || blip.element->IsSleeping())
            continue;
        float ex = 0.0f, ey = 0.0f, ew = 0.0f, eh = 0.0f;
        ScreenRect(blip.element, ex, ey, ew, eh);
        blipPlaced = blipPlaced || (std::fabs(ex + ew * 0.5f - expectX) <= 1.0f &&
                                    std::fabs(ey + eh * 0.5f - expectY) <= 1.0f);
    }
    EXPECT_TRUE(blipPlaced) << "no blip at " << expectX << ", " << expectY;
    UIBase* mapPicture = radar->FindById(BLString("radar_map"));
    ASSERT_NE(mapPicture, nullptr);
    auto* bitmap = dynamic_cast<UIStaticBitmap*>(mapPicture);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_NE(bitmap->GetBitmap(), nullptr);
    float px0 = 0.0f, py0 = 0.0f, pw = 0.0f, ph = 0.0f;
    ScreenRect(bitmap, px0, py0, pw, ph);
    EXPECT_EQ(px0, mx);
    EXPECT_EQ(py0, my);
    EXPECT_EQ(pw, 224.0f);

    // the view marker: the camera's ground point with the marker's offset
    // turned by the yaw
    const kit::Vector focus = Scene().GetCamera()->GetLookAtPoint();
    float fu = 0.0f, fv = 0.0f;
    radar->WorldToRadar(focus.x, focus.y, fu, fv);
    float dx = 0.0f, dy = 0.0f, dw = 0.0f, dh = 0.0f;
    ScreenRect(radar->GetViewMarker(), dx, dy, dw, dh);
    EXPECT_LE(std::hypot(dx - (mx + fu), dy - (my + fv)), 16.0f * std::sqrt(2.0f) + 1.5f);

    // holding the left button on the map moves the camera to the point
    const float px = mx + radar->GetDrawOffsetX() + radar->GetDrawWidth() * 0.25f;
    const float py = my + radar->GetDrawOffsetY() + radar->GetDrawHeight() * 0.75f;
    float wx = 0.0f, wy = 0.0f;
    ASSERT_TRUE(radar->ButtonToWorld(px - mx, py - my, wx, wy));
    std::vector<std::pair<int, std::string>> drag = {{1, Pixel(px, py)}};
    for (int i = 3; i < 12; ++i)
        drag.emplace_back(i, "MouseLeft");
    ASSERT_TRUE(ScriptInput(drag));
    frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 14; }));
    const kit::Vector moved = Scene().GetCamera()->GetLookAtPoint();
    EXPECT_LT(std::hypot(moved.x - wx, moved.y - wy), std::hypot(focus.x - wx, focus.y - wy))
        << "camera at " << moved.x << ", " << moved.y << "; wanted " << wx << ", " << wy;
    EXPECT_LT(std::hypot(moved.x - wx, moved.y - wy), (radar->GetDrawWidth() > 0.0f ? 300.0f : 0.0f));

    // the pause key shows the pause page over the whole screen; a click
    // anywhere resumes
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_TRUE(ScriptInput({{2, "P"}}));
    ASSERT_TRUE(FramesUntil([game] { return game->IsPaused(); }));
    CQorPausePage* page = CQorPausePage::GetInstance();
    ASSERT_NE(page, nullptr);
    frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 2; }));
    EXPECT_FALSE(page->IsSleeping());
    float cx = 0.0f, cy = 0.0f, cw = 0.0f, ch = 0.0f;
    ScreenRect(page->GetClickDetector(), cx, cy, cw, ch);
    EXPECT_EQ(cx, 0.0f);
    EXPECT_EQ(cy, 0.0f);
    EXPECT_EQ(cw, 1024.0f);
    EXPECT_EQ(ch, 768.0f);
    ASSERT_TRUE(ScriptInput({{1, Pixel(cw * 0.5f, ch * 0.3f)}, {3, "MouseLeft"}}));
    ASSERT_TRUE(FramesUntil([game] { return !game->IsPaused(); }));
    EXPECT_TRUE(page->IsSleeping());
}

// ---- The HUD's message windows in the running program.
TEST(WiringEndToEnd, TheHudsMessageWindowsShowTickerIncidentsAndChat)
{
    EXPECT_EQ(RunChild("HudMessageWindowsWork"), 0);
}

// On the sample map: an incident makes the closed objectives window peek
// out, a message for everybody scrolls left on its ticker line, a chat line
// arrives in its chat box and in the chat window, a line typed on the kit's
// keyboard in a network game is shown, the pause page borrows the chat
// lines, and a mission's start closes the objectives window and navigator.
TEST_F(WiringChild, HudMessageWindowsWork)
{
    ASSERT_TRUE(Run("mission ordersample"));
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 5; }));
    CQorObjectives* objectives = CQorObjectives::GetInstance();
    CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
    ASSERT_NE(objectives, nullptr);
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(ticker->GetText(), nullptr) << "the ticker's line lives in the objectives window";
    EXPECT_EQ(QORInterface::GetIngameDialog(QorIngame::kObjectives), objectives);
    EXPECT_NE(CQorSupervisor::GetInstance(), nullptr);
    EXPECT_NE(CQorChatWindow::GetInstance(), nullptr);
    // the mission's HUD set-up opens the window; the freeplay's set-up
    // below starts from a closed one
    EXPECT_TRUE(objectives->IsOpen());
    objectives->SnapClosed();

    // the freeplay's incident entry
    objectives->SetupFreeplay();
    ASSERT_TRUE(GetSessionHooks().addIncidentEntry);
    GetSessionHooks().addIncidentEntry(BLWString(u"ID_FIRE"), kit::Vector(100.0f, 200.0f, 0.0f), -1, 1);
    ASSERT_EQ(objectives->GetEntryCount(), 1);
    ASSERT_TRUE(FramesUntil([&] { return !objectives->IsSliding(); }));
    EXPECT_FLOAT_EQ(objectives->GetPosY(), CQorObjectives::kPeekY);

    // an action's message for every player
    AddTickerMessageForPlayer(BLWString(u"NO_FREE_POSITION_AT_LANDINGSTAGE"), -1);
    ASSERT_EQ(ticker->GetMessages().size(), 1u);
    // the ticker numbers every message it ever took, so the first one of
    // this play need not be number 0
    const int32_t posted = ticker->GetMessages().front().id;
    ASSERT_TRUE(FramesUntil([&] { return ticker->IsMessageStarted(posted); }));
    EXPECT_EQ(ticker->GetDisplayed().ToNarrow(), BLString("No free position at the landing stage"));
    const float left = ticker->GetTextLeft();
    frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 10; }));
    EXPECT_LT(ticker->GetTextLeft(), left) << "the line moves left";

    // a chat line from the network reaches the objectives window's chat box
    QORInterface::ShowChatLine(BLWString(u"Ann"), BLWString(u"hello"));
    const BLString line = objectives->GetChatLine(CQorObjectives::kChatLines - 1).ToNarrow();
    ASSERT_NE(line.GetText(), nullptr);
    EXPECT_NE(std::string(line.GetText()).find("Ann\x1c> \xa7(6)\x1bhello"), std::string::npos);
    // and the chat window on the HUD shows it
    CQorChatWindow* chat = CQorChatWindow::GetInstance();
    auto lineText = [chat](int32_t index)
    {
        const BLString narrow = chat->GetLine(index)->GetText().ToNarrow();
        return std::string(narrow.GetText() != nullptr ? narrow.GetText() : "");
    };
    ASSERT_EQ(chat->GetLineCount(), 1);
    EXPECT_FALSE(chat->IsSleeping());
    const std::string shown = lineText(0);
    EXPECT_NE(shown.find("hello"), std::string::npos) << shown;

    // in a network game the chat key opens the chat window's field (the
    // objectives window only peeks); the typed line, confirmed, is the
    // host's own line in the window
    QOR::Game* game = QOR::Game::GetInstance();
    game->SetGameType(3);
    ASSERT_TRUE(ScriptInput({{1, "T"}, {4, "Type=fire at the mill"}, {60, "Return"}}));
    frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return chat->GetLineCount() == 2 || ++frames > 150; }));
    {
        const BLString t = chat->GetInput()->GetText().ToNarrow();
        ASSERT_EQ(chat->GetLineCount(), 2)
            << "editing " << chat->GetInput()->IsEditing() << " sleeping " << chat->GetInput()->IsSleeping()
            << " text '" << (t.GetText() ? t.GetText() : "") << "' type " << game->GetGameType();
    }
    const std::string typed = lineText(1);
    EXPECT_NE(typed.find("fire at the mill"), std::string::npos) << typed;
    EXPECT_TRUE(chat->GetInput()->GetText().IsEmpty());
    game->SetGameType(0);

    // Escape leaves the field (the field keeps the keys while it has them);
    // the pause page borrows the chat lines and gives them back
    UIElement* content = chat->GetContent();
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(ScriptInput({{1, "Escape"}, {4, "P"}}));
    frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return game->IsPaused() || ++frames > 100; }));
    {
        const BLString t = chat->GetInput()->GetText().ToNarrow();
        ASSERT_TRUE(game->IsPaused())
            << "editing " << chat->GetInput()->IsEditing() << " text '" << (t.GetText() ? t.GetText() : "")
            << "' menu " << (GetSessionHooks().isMainMenuOpen && GetSessionHooks().isMainMenuOpen());
    }
    CQorPausePage* page = CQorPausePage::GetInstance();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsAncestorOf(content));
    EXPECT_FALSE(content->IsSleeping());
    ASSERT_TRUE(ScriptInput({{1, Pixel(160.0f, 60.0f)}, {3, "MouseLeft"}}));
    ASSERT_TRUE(FramesUntil([game] { return !game->IsPaused(); }));
    EXPECT_TRUE(chat->IsAncestorOf(content));
    EXPECT_FALSE(page->IsAncestorOf(content));
    EXPECT_EQ(chat->GetLineCount(), 2);

    // the scripts' ticker message and objectives text reach the windows
    const size_t queued = ticker->GetMessages().size();
    script::AddTickerMessage("NO_FREE_POSITION_AT_LANDINGSTAGE", 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(ticker->GetMessages().size(), queued + 1);
    script::SetObjectivesText("M01_OBJECTIVE_1");
    auto* mainText = dynamic_cast<UIStaticText*>(objectives->FindById(BLString("ob_maintext")));
    ASSERT_NE(mainText, nullptr);
    EXPECT_EQ(mainText->GetTextId(), BLWString(u"M01_OBJECTIVE_1"));

    // a mission's start closes the objectives window and the navigator
    // with it when asked, and names the mission in its title
    ASSERT_TRUE(GetSessionHooks().closeObjectivesDialog && GetSessionHooks().setObjectivesTitle);
    GetSessionHooks().setObjectivesTitle(BLWString(u"ID_01"));
    GetSessionHooks().closeObjectivesDialog(true);
    ASSERT_TRUE(
        FramesUntil([&] { return !objectives->IsSliding() && !CQorNavigator::GetInstance()->IsSliding(); }));
    EXPECT_FALSE(objectives->IsOpen());
    EXPECT_FALSE(CQorNavigator::GetInstance()->IsOpen());
}
// ---- The multiplayer dialogs in the running program: a host opens a local
// network game from the create-server dialog, its lobby starts the server,
// and the matchmaking dialog finds that game by the game's own padded query
// over loopback (the host asks itself: one game controller per process).

TEST(WiringEndToEnd, AHostedLanGameIsFoundByAPaddedQuery)
{
    EXPECT_EQ(RunChild("HostedGameIsFound"), 0);
}

TEST_F(WiringChild, HostedGameIsFound)
{
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    // a port of its own for the queries, held until the server's start
    // opens the game's query socket on it
    vxtest::HeldPort queryPort(true);
    match_making_port.SetInt(queryPort.Port());
    game_server_port.SetInt(0);
    k7_playername.SetWideText(u"");

    auto* create = dynamic_cast<CQorCreateServer*>(QORInterface::GetGlobalDialog(QorGlobal::kCreateServer));
    auto* lobby = dynamic_cast<CQorLobbyDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kLobby));
    auto* matchmaking =
        dynamic_cast<CQorMatchmaking*>(QORInterface::GetGlobalDialog(QorGlobal::kMatchmaking));
    ASSERT_TRUE(create != nullptr && lobby != nullptr && matchmaking != nullptr);
    create->ShowInstantly();
    ASSERT_TRUE(create->IsAttached());
    create->SetVisibility(0);
    create->SelectMap(1);
    create->GetPlayerNameEdit()->SetText(BLWString(u"Host"));
    create->GetServerNameEdit()->SetText(BLWString(u"Station 7"));
    ASSERT_TRUE(create->CreateGame());
    // the panels slide out, the lobby opens and starts the server
    const bool started = FramesUntil([&] { return lobby->IsAttached() && game->HasServer(); });
    ASSERT_TRUE(started) << "create " << create->IsAttached() << " lobby " << lobby->IsAttached() << " type "
                         << game->GetGameType() << " server " << game->HasServer() << " pending "
                         << create->IsNavigationPending();
    queryPort.Release();
    EXPECT_FALSE(create->IsAttached());
    EXPECT_EQ(game->GetGameType(), 7);
    EXPECT_TRUE(lobby->GetConnectingBox()->IsSleeping());

    matchmaking->ShowInstantly();
    ASSERT_TRUE(matchmaking->IsAttached());
    EXPECT_EQ(matchmaking->GetMode(), 0);
    game->SendGameServerQuery(BLString(QOR::Game::kDiscoveryRequest), BLString("127.0.0.1"));
    ASSERT_TRUE(FramesUntil([&] { return matchmaking->GetList()->GetCount() > 0; }));
    const ServerEntry* entry = matchmaking->GetList()->GetEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->mServerName.ToNarrow().GetText()), "Station 7");
    EXPECT_EQ(entry->mGameMode, 3);
    EXPECT_EQ(entry->mMaxPlayers, 4);
    EXPECT_EQ(entry->mPlayerCount, 1);
    EXPECT_FALSE(entry->mRunning);
    EXPECT_GE(entry->mPing, 0);
    // the map's title from the string tables
    EXPECT_NE(std::string(entry->mMapTitle.ToNarrow().GetText()), "4100_fp2.k7m");
    matchmaking->Detach();
    lobby->OnEvent(UIKindEvent(kUIEventPress, lobby->GetBackButton()));
    EXPECT_FALSE(game->HasServer());
    EXPECT_EQ(game->GetGameType(), 0);
}

// Clicks only: the order menu's open button and its police button open the
// police browser at its open place, the squad car's row there opens the
// vehicle info dialog with the car's seats and default crew, an officer's
// button adds a third, the order button pushes the order and a right click
// on the map sends it.
TEST_F(WiringChild, OrdersThroughTheHud)
{
    ASSERT_TRUE(Run("mission ordersample"));
    ASSERT_TRUE(FramesUntil([] { return Scene().GetVehicle(kMapSquadCar) != nullptr; }));
    QOR::Game* game = QOR::Game::GetInstance();
    CQorOrderMenu* menu = CQorOrderMenu::GetInstance();
    VehicleBrowser* police = FindVehicleBrowser(BLWString(u"Police"));
    VehicleInfo* info = VehicleInfo::GetInstance();
    ASSERT_TRUE(menu != nullptr && police != nullptr && info != nullptr);
    ASSERT_TRUE(police->GetList()->HasEntries());
    // a click plays out whole (the button back up, the pointer away) before
    // the next script replaces it: a replaced script leaves the button held
    const auto click = [this](const UIBase* element)
    {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        ScreenRect(element->AsElement(), x, y, w, h);
        const int64_t end = kit::GetRenderer().GetPolledFrameCount() + 6;
        return ScriptInput(
                   {{1, Pixel(x + w * 0.5f, y + h * 0.5f)}, {3, "MouseLeft"}, {5, Pixel(2.0f, 2.0f)}}) &&
               FramesUntil([end] { return kit::GetRenderer().GetPolledFrameCount() > end; });
    };
    const auto settled = [](const CQorSlidingDialog* dialog)
    { return dialog->IsOpen() && !dialog->IsSliding(); };

    // the menu starts slid out: its open button brings it in
    ASSERT_FALSE(menu->IsOpen());
    ASSERT_TRUE(click(menu->GetOpenButton()));
    ASSERT_TRUE(FramesUntil([&] { return settled(menu); }));
    ASSERT_TRUE(click(menu->GetDepartmentButton(1)));
    ASSERT_TRUE(FramesUntil([&] { return settled(police); }))
        << "the police browser did not open: button state " << menu->GetDepartmentButton(1)->GetState()
        << ", orders pending " << game->HasPendingAircraftOrders() << ", open " << police->IsOpen()
        << ", sliding " << police->IsSliding() << ", menu open " << menu->IsOpen();
    EXPECT_EQ(police->GetPosX(), 0.0f);

    auto* row = dynamic_cast<UIQorVehicleListElement*>(police->GetList()->GetRow(0));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(click(row->GetSelectButton()));
    ASSERT_TRUE(FramesUntil([&] { return settled(info); })) << "the info dialog did not open";
    EXPECT_EQ(info->GetPosX(), 0.0f);
    EXPECT_EQ(info->GetActiveCrewCount(), 2) << "the squad car's two officers";
    // the squad car's four seats: its two officers, two empty ones
    for (int32_t seat = 0; seat < VehicleInfo::kActiveCrewButtons; ++seat)
        EXPECT_EQ(info->GetSeatType(seat), seat < 2 ? 0 : -1) << seat;

    // an officer more by his crew type's button, then the order
    ASSERT_TRUE(click(info->GetPotentialCrewButton(0)));
    ASSERT_EQ(info->GetActiveCrewCount(), 3) << "the crew button's click did not reach the dialog";
    EXPECT_EQ(info->GetSeatType(2), 0);
    // the order waits in the stack for its destination on the map
    const EOrderStack& stack = game->GetOrderStack();
    ASSERT_NE(info->GetOrderButton()->GetState(), 0) << "the order button is disabled";
    ASSERT_TRUE(stack.GetPendingAircraft().empty());
    ASSERT_TRUE(click(info->GetOrderButton()));
    ASSERT_EQ(stack.GetPendingAircraft().size(), 1u) << "the order button's click pushed no order";
    EXPECT_TRUE(game->HasPendingAircraftOrders());
    const EOrder& order = stack.GetPendingAircraft().back();
    EXPECT_EQ(order.mPrototype, BLWString(kSquadCar));
    EXPECT_EQ(order.mCrew, std::vector<BLWString>(3, BLWString(kOfficer)));

    // while it waits the navigator is in its pending-target mode: the HUD
    // reacts only to blinking buttons and the radar's map blinks
    CQorNavigator* navigator = CQorNavigator::GetInstance();
    ASSERT_NE(navigator, nullptr);
    UIGeneralButton* radarMap = CQorRadar::GetInstance()->GetMapButton();
    ASSERT_NE(radarMap, nullptr);
    EXPECT_TRUE(navigator->IsPendingTargetMode());
    EXPECT_TRUE(UIManager::GetInstance()->IsLockedToBlinking());
    EXPECT_TRUE(radarMap->IsBlinking());

    // a right click on the map gives it its destination: it joins the stack
    ASSERT_TRUE(ScriptInput({{1, Pixel(600.0f, 400.0f)}, {3, "MouseRight"}, {5, Pixel(2.0f, 2.0f)}}));
    ASSERT_TRUE(FramesUntil([&] { return stack.GetPendingAircraft().empty(); }))
        << "the map click placed no destination";
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    EXPECT_FALSE(info->IsOpen());
    ASSERT_EQ(stack.GetOrders().size(), 1u);
    EXPECT_EQ(stack.GetOrders().front().mPrototype, BLWString(kSquadCar));
    EXPECT_FALSE(navigator->IsPendingTargetMode());
    EXPECT_FALSE(UIManager::GetInstance()->IsLockedToBlinking());
    EXPECT_FALSE(radarMap->IsBlinking());
}

TEST(WiringEndToEnd, SpokenSentencesReachTheHudsDialogs)
{
    EXPECT_EQ(RunChild("VoiceReachesTheHud"), 0);
}

namespace
{

// The spoken tokens as the voice capture hands them over; how many still
// wait.
int32_t Say(std::initializer_list<std::pair<int32_t, int32_t>> tokens)
{
    for (const auto& [kind, value] : tokens)
        VoiceTokenQueue::GetInstance()->Push(VoiceToken::Create(kind, value));
    return VoiceTokenQueue::GetInstance()->Count();
}

} // namespace

TEST_F(WiringChild, VoiceReachesTheHud)
{
    ASSERT_TRUE(Run("mission ordersample"));
    ASSERT_TRUE(FramesUntil([] { return Scene().GetVehicle(kMapSquadCar) != nullptr; }));
    ASSERT_NE(VoiceTokenQueue::GetInstance(), nullptr);
    constexpr int32_t W = VoiceToken::kWord;
    VehicleBrowser* police = FindVehicleBrowser(BLWString(u"Police"));
    ASSERT_NE(police, nullptr);
    const auto policeOpen = [police] { return police->IsAttached() && police->IsOpen(); };
    EXPECT_FALSE(policeOpen());

    // "police" opens the police browser through the navigator; "close"
    // slides it out again
    EXPECT_EQ(Say({{W, VoiceToken::kPolice}}), 0);
    ASSERT_TRUE(FramesUntil(policeOpen, 200));
    EXPECT_EQ(Say({{W, VoiceToken::kClose}}), 0);
    ASSERT_TRUE(FramesUntil([&] { return !policeOpen(); }, 200));

    // the radar keeps the camera bookmarks that "camera set 2" stores and
    // "camera delete 2" clears; "camera 2" flies to a stored one only
    CQorRadar* radar = CQorRadar::GetInstance();
    ASSERT_NE(radar, nullptr);
    EXPECT_FALSE(radar->GetBookmark(1).valid);
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {VoiceToken::kCameraSlot, 2}}), 0);
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {W, VoiceToken::kSet}, {VoiceToken::kCameraSlot, 2}}), 0);
    EXPECT_TRUE(radar->GetBookmark(1).valid);
    EXPECT_FALSE(radar->GetBookmark(0).valid);
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {W, VoiceToken::kDelete}, {VoiceToken::kCameraSlot, 2}}), 0);
    EXPECT_FALSE(radar->GetBookmark(1).valid);

    // "police", then the squad car's type: the browser's row opens the
    // vehicle info dialog; "send to" parks the order for its target and
    // leaves the dialog
    constexpr int32_t kSquadCarType = 9;
    VehicleInfo* info = VehicleInfo::GetInstance();
    ASSERT_NE(info, nullptr);
    const auto infoOpen = [info] { return info->IsAttached() && info->IsOpen() && !info->IsSliding(); };
    EXPECT_EQ(Say({{W, VoiceToken::kPolice}}), 0);
    ASSERT_TRUE(FramesUntil(policeOpen, 200));
    EXPECT_EQ(Say({{VoiceToken::kVehicle, kSquadCarType}}), 0);
    ASSERT_TRUE(FramesUntil(infoOpen, 200)) << "the spoken unit opened no vehicle info";
    ASSERT_EQ(info->GetActiveCrewCount(), 2);
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_TRUE(game->GetOrderStack().GetPendingAircraft().empty());
    Say({{W, VoiceToken::kSendTo}});
    ASSERT_EQ(game->GetOrderStack().GetPendingAircraft().size(), 1u) << "the spoken order was not placed";
    EXPECT_EQ(game->GetOrderStack().GetPendingAircraft().front().mPrototype, BLWString(kSquadCar));
    EXPECT_TRUE(CQorNavigator::GetInstance()->IsPendingTargetMode());
    EXPECT_TRUE(FramesUntil([info] { return !info->IsOpen(); }, 200));

    // the grid cell C 3 (from 2400 to 3600 each way) is the spoken target:
    // the order is charged and its squad car comes onto the map and drives
    // there
    Say({{VoiceToken::kLetter, 2}, {VoiceToken::kNumber, 3}});
    EXPECT_TRUE(game->GetOrderStack().GetPendingAircraft().empty()) << "the spoken target took no order";
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    int32_t ordered = -1;
    const auto arrived = [&]
    {
        const EScene::ActorMap* vehicles = Scene().GetMapOfKind(kActorVehicle);
        for (auto* node = vehicles != nullptr ? vehicles->First() : nullptr; node != nullptr;
             node = vehicles->Next(node))
        {
            const EVehicle* vehicle = EActor::AsVehicle(node->mValue);
            if (vehicle != nullptr && vehicle->GetId() != kMapSquadCar)
                ordered = vehicle->GetId();
        }
        return ordered != -1;
    };
    ASSERT_TRUE(FramesUntil(arrived, 200)) << "the spoken order brought no vehicle";
    EXPECT_EQ(Scene().GetVehicle(ordered)->GetNumPassengers(), 2);
    // it stops inside the cell, 1200 units wide, where its route ends
    ASSERT_TRUE(FramesUntil(
        [&] {
            return Near(Scene().GetVehicle(ordered), 3000.0f, 3000.0f, 600.0f) &&
                   Idle(Scene().GetVehicle(ordered));
        }))
        << "the ordered car did not reach the spoken cell: " << Where(Scene().GetVehicle(ordered));

    // "main menu" opens the in-game menu by the navigator's menu button, and
    // saying it again leaves the menu open
    auto* menu = dynamic_cast<CQorSlidingDialog*>(QORInterface::GetFrontDialog(QorFront::kMainMenuInGame));
    ASSERT_NE(menu, nullptr);
    const auto menuOpen = [menu] { return menu->IsAttached() && menu->IsOpen(); };
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(Say({{W, VoiceToken::kMainMenu}}), 0);
    ASSERT_TRUE(FramesUntil(menuOpen, 200)) << "the spoken main menu opened nothing";
    EXPECT_EQ(Say({{W, VoiceToken::kMainMenu}}), 0);
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 30; }));
    EXPECT_TRUE(menuOpen()) << "the spoken main menu closed the menu again";
}

TEST(WiringEndToEnd, TheScriptsRowsReachTheHudsOwnDialogs)
{
    EXPECT_EQ(RunChild("ScriptRowsReachTheHud"), 0);
}

// What a mission script and the tutorial set lands in the running HUD's
// dialogs, not in a copy of their state.
TEST_F(WiringChild, ScriptRowsReachTheHud)
{
    ASSERT_TRUE(Run("mission ordersample"));
    ASSERT_TRUE(FramesUntil([] { return Scene().GetVehicle(kMapSquadCar) != nullptr; }));
    const InterfaceHooks& hooks = GetInterfaceHooks();
    CQorRadar* radar = CQorRadar::GetInstance();
    CQorNavigator* navigator = CQorNavigator::GetInstance();
    ASSERT_NE(radar, nullptr);
    ASSERT_NE(navigator, nullptr);
    for (HudDialog dialog :
         {HudDialog::Radar, HudDialog::Navigator, HudDialog::InfoBar, HudDialog::CommandBar,
          HudDialog::Objectives, HudDialog::PoliceList, HudDialog::VehicleInfo})
        EXPECT_TRUE(HudDialogExists(dialog)) << static_cast<int>(dialog);

    script::HideRadar();
    EXPECT_TRUE(radar->IsSleeping());
    EXPECT_TRUE(hooks.isHidden(HudDialog::Radar));
    script::ShowRadar();
    EXPECT_FALSE(radar->IsSleeping());

    // the tutorial hides the navigator's slide buttons; its end shows them
    auto* openButton = dynamic_cast<UIElement*>(navigator->FindById(BLString("btnOpen")));
    ASSERT_NE(openButton, nullptr);
    GetTutorialHooks().setSlideButtons(HudDialog::Navigator, false, false);
    EXPECT_TRUE(openButton->IsSleeping());
    GetTutorialHooks().restoreTutorialButtons();
    EXPECT_FALSE(openButton->IsSleeping());

    script::CloseAndLockVehicleLists();
    EXPECT_TRUE(IsOrderingLocked());
    script::UnlockVehicleLists();
    EXPECT_FALSE(IsOrderingLocked());
    script::SetTickerValue(2.5f);
    ASSERT_NE(CQorMessageTicker::GetInstance(), nullptr);
    EXPECT_FLOAT_EQ(CQorMessageTicker::GetInstance()->GetFloatOption(), 2.5f);

    // the police list as the scripts see it is the browser's rows; a
    // selection follows its row's name
    VehicleBrowser* police = FindVehicleBrowser(BLWString(u"Police"));
    ASSERT_NE(police, nullptr);
    navigator->OpenPolice();
    ASSERT_TRUE(FramesUntil([police] { return police->IsAttached() && police->IsOpen(); }, 200));
    ASSERT_NE(police->GetList(), nullptr);
    HudVehicleList* view = hooks.vehicleList(HudDialog::PoliceList);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(static_cast<int32_t>(view->mEntries.size()), police->GetList()->GetItemCount());
    ASSERT_FALSE(view->mEntries.empty());
    const BLString first = view->mEntries.front().mName;
    EXPECT_EQ(first, police->GetList()->GetEntry(0)->unit->mId.ToNarrow());
    view->mSelected = 0;
    EXPECT_EQ(hooks.vehicleList(HudDialog::PoliceList)->mSelected, 0);
    script::SetVehicleListsAutoClose(false);
    EXPECT_FALSE(police->IsAutoClose());
    script::SetVehicleListsAutoClose(true);
    EXPECT_TRUE(police->IsAutoClose());
}

TEST(WiringEndToEnd, ABaseKeyWaitsWhileTheModalPausePageIsUp)
{
    EXPECT_EQ(RunChild("BaseKeyWaitsForTheModalDialog", "", "1024x768"), 0);
}

TEST_F(WiringChild, BaseKeyWaitsForTheModalDialog)
{
    ASSERT_TRUE(Run("mission ordersample"));
    ASSERT_TRUE(FramesUntil([] { return Scene().GetVehicle(kMapSquadCar) != nullptr; }));
    ASSERT_TRUE(Run("bind ui.SwitchBasePolice Keyboard0.O"));
    VehicleBrowser* police = FindVehicleBrowser(BLWString(u"Police"));
    CQorNavigator* navigator = CQorNavigator::GetInstance();
    CQorPausePage* page = CQorPausePage::GetInstance();
    ASSERT_TRUE(police != nullptr && navigator != nullptr && page != nullptr);
    const auto policeOpen = [police] { return police->IsAttached() && police->IsOpen(); };
    const auto click = [this](const UIElement* element)
    {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        ScreenRect(element, x, y, w, h);
        const int64_t end = kit::GetRenderer().GetPolledFrameCount() + 6;
        return ScriptInput(
                   {{1, Pixel(x + w * 0.5f, y + h * 0.5f)}, {3, "MouseLeft"}, {5, Pixel(2.0f, 2.0f)}}) &&
               FramesUntil([end] { return kit::GetRenderer().GetPolledFrameCount() > end; });
    };
    const auto pressKey = [this]
    {
        const int64_t end = kit::GetRenderer().GetPolledFrameCount() + 12;
        return ScriptInput({{1, "O"}}) &&
               FramesUntil([end] { return kit::GetRenderer().GetPolledFrameCount() > end; });
    };
    ASSERT_TRUE(FramesUntil([navigator] { return navigator->IsOpen() && !navigator->IsSliding(); }));

    // the pause button brings up the pause page, a modal dialog: the key
    // does nothing behind it
    ASSERT_TRUE(click(navigator->GetSpeedButton(0)));
    ASSERT_TRUE(FramesUntil([page] { return page->GetParent() != nullptr && !page->IsSleeping(); }));
    ASSERT_TRUE(GetInputHooks().isGuiModal());
    ASSERT_TRUE(pressKey());
    EXPECT_FALSE(policeOpen());

    // a click on the page resumes the game; the key then opens the browser
    ASSERT_TRUE(click(page->GetClickDetector()));
    ASSERT_TRUE(FramesUntil([page] { return page->IsSleeping() || page->GetParent() == nullptr; }));
    EXPECT_FALSE(GetInputHooks().isGuiModal());
    ASSERT_TRUE(pressKey());
    EXPECT_TRUE(FramesUntil(policeOpen, 200));
}
