// A local network match of four programs, a host and three clients joining
// by address in turn, each the real program with its own folders, played
// past its start: the first client buys a squad car and orders it out (the
// host charges its own price, whatever the client's order says), the car
// comes in on every machine, the first client sends it up the road by the
// controller's command path and all four see it arrive there; the second
// client types a chat line into the HUD's chat window and every program
// shows it exactly once, through the chat hooks the program installs (a
// client shows the host's broadcast, the host shows what it sends out).
// Meanwhile the host plays two networked samples, a 2-D one and a 3-D one
// at the road's exit: every client's audio layer starts each once, on its
// own channel under the host's even handle, and lets both go when the host
// stops them. The clients leave and the host closes.

#include "LanMatch.h"
#include "audio/AHelper.h"
#include "audio/ASample.h"
#include "game/commands/ECommandManager.h"
#include "game/events/MPChatEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/objects/CommandBarHooks.h"
#include "game/sound/EGameSound.h"
#include "game/world/DataChecksum.h"
#include "game/world/EntryExitPoint.h"
#include "gui/front/QorMultiplayerParts.h"
#include "gui/hud/QorChatWindow.h"
#include "ui/UIStaticText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A batch of the test program may hold the other network runs' own helpers
// of these names: the names here are this file's.
namespace matchsteps
{

using lanmatch::ClientName;
using lanmatch::DescribeVehicles;
using lanmatch::HasMark;
using lanmatch::kClientAddress;
using lanmatch::kClients;
using lanmatch::kClientVariable;
using lanmatch::kMarksVariable;
using lanmatch::kPortsVariable;
using lanmatch::kSquadCarUnit;
using lanmatch::MatchChild;
using lanmatch::Narrow;
using lanmatch::SetMark;
using lanmatch::SquadCar;
using lanmatch::SquadCarEntry;
using lanmatch::VehicleOf;
using lanmatch::VehiclesOf;

// The drive-in stretch of the entry point the host adds, and how much
// farther up the road the first client sends its car.
constexpr float kDriveIn = 400.0f;
constexpr float kFurther = 1200.0f;
// how near the point a car counts as there
constexpr float kArrived = 150.0f;

// the lines of the chat step: the second client's, then the host's own,
// which comes after any copy of the first on every stream
constexpr const char16_t* kClientLine = u"squad car is on the hill";
constexpr const char16_t* kClosingLine = u"noted";

// the host's networked samples, both looping until it stops them; nothing
// else in the match plays these files
constexpr const char16_t* kSample2D = u"mod:Audio/FX/misc/spacebeep.wav";
constexpr const char16_t* kSample3D = u"mod:Audio/FX/misc/73_ecg_flatline.wav";

bool AllClientsMarked(const std::string& mark)
{
    for (int k = 1; k <= kClients; ++k)
        if (!HasMark(mark + "-" + std::to_string(k)))
            return false;
    return true;
}

// The handles the host's two plays answered, which it leaves in a mark
// (written whole under another name first, so a reader never sees half).
void WriteSampleHandles(int32_t flat, int32_t spatial)
{
    const std::filesystem::path part = lanmatch::Mark("samples.part");
    std::ofstream(part) << flat << " " << spatial;
    std::filesystem::rename(part, lanmatch::Mark("samples"));
}

bool ReadSampleHandles(int32_t* flat, int32_t* spatial)
{
    std::ifstream in(lanmatch::Mark("samples"));
    return static_cast<bool>(in >> *flat >> *spatial);
}

// The url the audio layer plays under the handle, empty when none.
std::string PlayedUnder(int32_t handle)
{
    const AHelper* channels = AHelper::GetInstance();
    const AHelper::Soundsample* channel = channels != nullptr ? channels->GetChannel(handle) : nullptr;
    return channel != nullptr ? Narrow(channel->GetUrl()) : std::string();
}

// The map's land exit, where its road leaves it; null when it has none.
const EntryExitPoint* LandExit()
{
    const EntryExitPoint* exit = nullptr;
    for (const EntryExitPoint* point : EScene::GetInstance()->GetEntryExitPoints())
        if (point->mKind == EntryExitPoint::kExit && point->mMode == EntryExitPoint::kLand)
            exit = point;
    return exit;
}

// The point up the road that the car is sent to: every program finds it
// from the map's exit alone.
kit::Vector MovePoint()
{
    const EntryExitPoint* exit = LandExit();
    const float inward = -(kDriveIn + kFurther);
    return kit::Vector(exit->mPosition.x + exit->mDirection.x * inward,
                       exit->mPosition.y + exit->mDirection.y * inward, exit->mPosition.z, 1.0f);
}

float GroundDistance(const EGenericObject* object, const kit::Vector& point)
{
    const kit::Vector at = object->GetPosition();
    return std::hypot(at.x - point.x, at.y - point.y);
}

std::string Where(const EGenericObject* object)
{
    if (object == nullptr)
        return "gone";
    const kit::Vector at = object->GetPosition();
    return "at " + std::to_string(at.x) + ", " + std::to_string(at.y) + " with " +
           std::to_string(object->GetActionCount()) + " actions";
}

class MatchStepsChild : public MatchChild
{
protected:
    // Every frame also notes the samples this program's audio layer started
    // since the last one (ListenToChannels).
    bool Play(const std::function<bool()>& condition, int limit = kFrameLimit)
    {
        return MatchChild::Play(
            [&]
            {
                ListenToChannels();
                return condition();
            },
            limit);
    }

    // The audio layer's channels as they stand: a channel holding a sample
    // it did not hold at the last look has started a play, whose url is
    // noted.
    void ListenToChannels()
    {
        AHelper* channels = AHelper::GetInstance();
        if (channels == nullptr)
            return;
        mChannelSamples.resize(static_cast<size_t>(channels->GetChannelCount()), 0);
        for (int32_t i = 0; i < channels->GetChannelCount(); ++i)
        {
            const AHelper::Soundsample* channel = channels->GetChannelAt(i);
            const int32_t id = channel->mSample != nullptr ? channel->mSample->GetId() : 0;
            if (id != 0 && id != mChannelSamples[static_cast<size_t>(i)])
                mStarted.push_back(Narrow(channel->GetUrl()));
            mChannelSamples[static_cast<size_t>(i)] = id;
        }
    }

    int TimesStarted(const char16_t* url) const
    {
        return static_cast<int>(std::count(mStarted.begin(), mStarted.end(), Narrow(BLWString(url))));
    }

    std::string Started() const
    {
        std::string urls;
        for (const std::string& url : mStarted)
            urls += url + "\n";
        return urls;
    }

    // The chat lines this program shows from here on, as the hooks the
    // program installs carry them: a received broadcast through the show
    // hook; on the host, its own sending, which shows the line here as it
    // goes out.
    void RecordChat()
    {
        ChatHooks& hooks = GetChatHooks();
        ASSERT_TRUE(hooks.showChatLine && hooks.sendChatLine) << "the program installed no chat hooks";
        auto show = hooks.showChatLine;
        hooks.showChatLine = [this, show](const BLWString& sender, const BLWString& text)
        {
            mShown.push_back(Narrow(sender) + ": " + Narrow(text));
            show(sender, text);
        };
        auto send = hooks.sendChatLine;
        hooks.sendChatLine = [this, send](const BLWString& sender, const BLWString& text)
        {
            if (mGame->IsServing())
                mShown.push_back(Narrow(sender) + ": " + Narrow(text));
            send(sender, text);
        };
    }

    int TimesShown(const std::string& line) const
    {
        return static_cast<int>(std::count(mShown.begin(), mShown.end(), line));
    }

    // How many lines of the HUD's chat window hold the text.
    static int ChatWindowLines(const char16_t* text)
    {
        const CQorChatWindow* window = CQorChatWindow::GetInstance();
        if (window == nullptr)
            return -1;
        const std::string wanted = Narrow(BLWString(text));
        int found = 0;
        for (int32_t i = 0; i < window->GetLineCount(); ++i)
            if (Narrow(window->GetLine(i)->GetText()).find(wanted) != std::string::npos)
                ++found;
        return found;
    }

    std::string Shown() const
    {
        std::string lines;
        for (const std::string& line : mShown)
            lines += line + "\n";
        return lines;
    }

    // Both lines of the chat step shown here, each once, in the HUD's chat
    // window too.
    void ExpectChatShownOnce()
    {
        const std::string line = ClientName(2) + ": " + Narrow(BLWString(kClientLine));
        ASSERT_TRUE(Play([&] { return TimesShown("Host: " + Narrow(BLWString(kClosingLine))) > 0; }))
            << "shown here:\n"
            << Shown();
        EXPECT_EQ(TimesShown(line), 1) << Shown();
        EXPECT_EQ(TimesShown("Host: " + Narrow(BLWString(kClosingLine))), 1) << Shown();
        EXPECT_EQ(ChatWindowLines(kClientLine), 1);
    }

    std::vector<std::string> mShown;
    std::vector<int32_t> mChannelSamples;
    std::vector<std::string> mStarted;
};

TEST(MatchEndToEnd, FourProgramsMoveAnOrderedCarAndChat)
{
    lanmatch::PlayMatchPrograms("MatchStepsChild.Host", "MatchStepsChild.Client");
}

TEST_F(MatchStepsChild, Host)
{
    HostUntilEveryClientIsReady();
    ASSERT_FALSE(HasFatalFailure());
    Press(mLobby, mLobby->GetStartButton());
    StartFromLoadingPage();
    RecordChat();
    const int32_t budget = lanmatch::Budget();

    // the sample map has no entry point, only a land exit where its road
    // leaves it: the host's scene gains an entry there, so that ordered
    // vehicles come in along the road (only the host places them)
    const EntryExitPoint* exit = LandExit();
    ASSERT_NE(exit, nullptr);
    auto* entry = new EntryExitPoint();
    entry->mKind = EntryExitPoint::kEntry;
    entry->mMode = EntryExitPoint::kLand;
    entry->mPosition = exit->mPosition;
    entry->mDirection = kit::Vector(-exit->mDirection.x, -exit->mDirection.y, 0.0f, 1.0f);
    entry->mLength = kDriveIn;
    EScene::GetInstance()->AddEntryExitPoint(entry);

    // once every client listens, the networked samples as game code plays
    // them: consecutive even handles, both on this machine's channels
    ASSERT_TRUE(FramesUntil([] { return AllClientsMarked("listening"); }));
    EGameSound& sound = *EGameSound::GetInstance();
    const int32_t flat = sound.PlaySample2D(BLWString(kSample2D), true);
    const int32_t spatial = sound.PlaySample3D(BLWString(kSample3D), exit->mPosition.x, exit->mPosition.y,
                                               exit->mPosition.z, true);
    ASSERT_GT(flat, 0);
    EXPECT_EQ(flat % 2, 0);
    EXPECT_EQ(spatial, flat + 2);
    EXPECT_EQ(PlayedUnder(flat), Narrow(BLWString(kSample2D)));
    EXPECT_EQ(PlayedUnder(spatial), Narrow(BLWString(kSample3D)));
    WriteSampleHandles(flat, spatial);

    // the first client's car comes, paid at the host's prices: the purchase
    // into the base and the order
    const VehicleSettings* car = SquadCar();
    const EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_TRUE(car != nullptr && freeplay != nullptr);
    ASSERT_TRUE(FramesUntil([] { return VehicleOf(1) != nullptr; }))
        << "the ordered car did not come; budget " << lanmatch::Budget() << " of " << budget << "\n"
        << DescribeVehicles();
    EXPECT_EQ(budget - lanmatch::Budget(),
              VehicleBuyPrice(car->mPrice, freeplay->GetParameters().mBuyFactor) + car->mPrice);
    ASSERT_EQ(VehiclesOf(1).size(), 1u);

    // sent up the road by its player: here it drives there and ends its
    // drive at the point
    const kit::Vector point = MovePoint();
    const int32_t carId = VehicleOf(1)->GetId();
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            const EVehicle* moved = EScene::GetInstance()->GetVehicle(carId);
            return moved != nullptr && GroundDistance(moved, point) < kArrived &&
                   moved->GetActionCount() == 0;
        }))
        << "the car did not arrive here: " << Where(EScene::GetInstance()->GetVehicle(carId));
    SetMark("arrived-0");

    // the second client's line, then the host's own
    ASSERT_TRUE(
        FramesUntil([&] { return TimesShown(ClientName(2) + ": " + Narrow(BLWString(kClientLine))) > 0; }))
        << "shown here:\n"
        << Shown();
    GetChatHooks().sendChatLine(mGame->GetLocalPlayerName(), BLWString(kClosingLine));
    ExpectChatShownOnce();

    // once every client has heard both samples the host stops them
    ASSERT_TRUE(FramesUntil([] { return AllClientsMarked("heard"); }));
    sound.StopSample(flat);
    sound.StopSample(spatial);
    SetMark("stopped");

    // the clients leave; the host then closes its game
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            for (int k = 1; k <= kClients; ++k)
                if (mGame->GetPlayerSlot(k)->IsConnected())
                    return false;
            return true;
        }))
        << "the clients did not leave";
    mGame->LeaveGame(false);
    EXPECT_FALSE(mGame->HasServer());
}

TEST_F(MatchStepsChild, Client)
{
    JoinAsClient();
    ASSERT_FALSE(HasFatalFailure());
    const int client = mClient;
    ReadyForTheMatch();
    ASSERT_FALSE(HasFatalFailure());
    RecordChat();
    ListenToChannels();
    SetMark("listening-" + std::to_string(client));
    ASSERT_TRUE(Play([&] { return mGame->GetTick() >= 60 && mGame->GetServerTick() >= 60; }));

    if (client == 1)
    {
        // the squad car ordered at a price of the client's own choosing,
        // which the host ignores
        BuyAndOrderSquadCar(1);
        ASSERT_FALSE(HasFatalFailure());
    }
    // the car arrives here, with its prototype's commands
    ASSERT_TRUE(Play([] { return VehicleOf(1) != nullptr; })) << "the ordered car did not come here\n"
                                                              << DescribeVehicles();
    EVehicle* car = VehicleOf(1);
    const int32_t carId = car->GetId();
    ECommand* moveTo = ECommandManager::GetInstance()->GetMoveTo();
    ASSERT_NE(moveTo, nullptr);
    EXPECT_TRUE(car->HasCommand(moveTo));
    const kit::Vector point = MovePoint();

    if (client == 1)
    {
        // selected and sent as a click on the ground with "MoveTo" sends
        // it, once it stands still where it came in
        ASSERT_TRUE(Play(
            [&]
            {
                const EVehicle* here = EScene::GetInstance()->GetVehicle(carId);
                return here != nullptr && here->CanTakeOrders() && here->IsCommandable();
            }))
            << "the car takes no orders here";
        EScene* scene = EScene::GetInstance();
        scene->ClearSelection(false);
        ASSERT_TRUE(scene->AddToSelection(car, false));
        CommandBarHooks& bar = GetCommandBarHooks();
        const CommandBarHooks saved = bar;
        bar.clickedPosition = [point] { return point; };
        const bool issued = mGame->IssueCommand(moveTo, nullptr, 0, false, true);
        bar = saved;
        ASSERT_TRUE(issued) << "the order was not given";
    }
    ASSERT_TRUE(Play(
        [&]
        {
            const EVehicle* moved = EScene::GetInstance()->GetVehicle(carId);
            return moved != nullptr && GroundDistance(moved, point) < kArrived;
        }))
        << "the car did not arrive here: " << Where(EScene::GetInstance()->GetVehicle(carId));
    SetMark("arrived-" + std::to_string(client));

    // the second client chats once every program has seen the car arrive
    if (client == 2)
    {
        ASSERT_TRUE(Play(
            [&]
            {
                for (int k = 0; k <= kClients; ++k)
                    if (!HasMark("arrived-" + std::to_string(k)))
                        return false;
                return true;
            }));
        CQorChatWindow* window = CQorChatWindow::GetInstance();
        ASSERT_NE(window, nullptr);
        window->OpenInput(1.0f);
        window->GetInput()->SetText(BLWString(kClientLine));
        window->ConfirmInput();
        // the writer's own line waits for the host's broadcast
        EXPECT_EQ(TimesShown(ClientName(2) + ": " + Narrow(BLWString(kClientLine))), 0);
    }
    ExpectChatShownOnce();

    // the host's samples play here under its handles, each started once,
    // the 3-D one where the host played it; the host's stops end them
    int32_t flat = 0;
    int32_t spatial = 0;
    ASSERT_TRUE(Play([&] { return ReadSampleHandles(&flat, &spatial); }));
    ASSERT_TRUE(Play(
        [&]
        {
            return PlayedUnder(flat) == Narrow(BLWString(kSample2D)) &&
                   PlayedUnder(spatial) == Narrow(BLWString(kSample3D));
        }))
        << "under " << flat << ": " << PlayedUnder(flat) << "; under " << spatial << ": "
        << PlayedUnder(spatial) << "\nstarted here:\n"
        << Started();
    EXPECT_EQ(TimesStarted(kSample2D), 1) << Started();
    EXPECT_EQ(TimesStarted(kSample3D), 1) << Started();
    const kit::Vector at = AHelper::GetInstance()->GetSamplePosition(spatial);
    const EntryExitPoint* exit = LandExit();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(at.x == exit->mPosition.x && at.y == exit->mPosition.y && at.z == exit->mPosition.z)
        << at.x << ", " << at.y << ", " << at.z;
    SetMark("heard-" + std::to_string(client));
    ASSERT_TRUE(
        Play([&] { return HasMark("stopped") && PlayedUnder(flat).empty() && PlayedUnder(spatial).empty(); }))
        << "still playing: " << PlayedUnder(flat) << " " << PlayedUnder(spatial);
    EXPECT_EQ(TimesStarted(kSample2D), 1) << Started();
    EXPECT_EQ(TimesStarted(kSample3D), 1) << Started();
    SetMark("chat-" + std::to_string(client));

    // every client leaves once all have seen the chat
    ASSERT_TRUE(Play([] { return HasMark("chat-1") && HasMark("chat-2") && HasMark("chat-3"); }));
    mGame->LeaveGame(false);
    EXPECT_EQ(mGame->GetGameType(), 0);
}

} // namespace matchsteps
