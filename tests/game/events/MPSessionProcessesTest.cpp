// A short multiplayer session of four processes on loopback, each with its
// own folders: a host and three clients. The lobby fills, the match starts,
// the networked samples the host plays reach every client under the host's
// even handles, client 3 leaves and the others show it, the host stops and
// the clients show that the server closed. Every process ends by itself; the
// parent gives them a wall-clock limit. The processes are this test program
// itself, run with one child test and its role in the environment; they
// meet through small files in a folder of the parent's.

#include "../sound/SoundTestFixture.h"
#include "MPChildProcesses.h"
#include "game/controller/InputHooks.h"
#include "game/controller/QueryHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "ge_baselib/StringsMetaList.h"
#include "net/EMPServer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kRoleVariable = "VX_MP_SESSION_ROLE";
constexpr const char* kFolderVariable = "VX_MP_SESSION_DIR";
// what one process may take before it gives up
constexpr auto kChildLimit = std::chrono::seconds(60);

using mpchild::Note;
using mpchild::ReadNote;

class MPSessionChild : public soundgame::SoundGameTest
{
protected:
    void SetUp() override
    {
        const char* role = std::getenv(kRoleVariable);
        const char* folder = std::getenv(kFolderVariable);
        if (role == nullptr || folder == nullptr)
            GTEST_SKIP() << "runs in the processes that MPSessionProcesses starts";
        mRole = std::atoi(role);
        mFolder = folder;
        SoundGameTest::SetUp();
        WriteSound("Audio/FX/bell.wav");
        WriteSound("Audio/FX/loop.wav");
        StringsMetaList::Create();
        mGame = QOR::Game::Create();
        mDivider = k7_nettickdivider.GetInt();
        k7_nettickdivider.SetInt(1);
        GetInputHooks().showChatLine = [this](const BLWString&, const BLWString& line)
        { mLines.push_back(std::string(line.ToNarrow().GetText())); };
        GetQueryHooks().showMessageBox = [this](const char* textId) { mBoxes.push_back(textId); };
        mStart = Clock::now();
    }
    void TearDown() override
    {
        if (mRole < 0)
            return;
        if (mGame != nullptr)
        {
            mGame->StopClient();
            mGame->StopServer();
        }
        GetInputHooks() = InputHooks();
        GetQueryHooks() = QueryHooks();
        k7_nettickdivider.SetInt(mDivider);
        game_server_port.SetInt(58282);
        StringsMetaList::Destroy();
        SoundGameTest::TearDown();
    }

    // Runs the network until the condition holds; false at the limit.
    bool RunUntil(const std::function<bool()>& done)
    {
        while (!done())
        {
            if (Clock::now() - mStart > kChildLimit)
                return false;
            mGame->PumpNetworkNow();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool Saw(const std::vector<std::string>& seen, const std::string& text) const
    {
        for (const std::string& one : seen)
        {
            if (one.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string Me() const { return "client" + std::to_string(mRole); }

    void RunHost();
    void RunClient();

    int32_t mRole = -1;
    fs::path mFolder;
    QOR::Game* mGame = nullptr;
    int32_t mDivider = 3;
    std::vector<std::string> mLines;
    std::vector<std::string> mBoxes;
    Clock::time_point mStart;
};

void MPSessionChild::RunHost()
{
    game_server_port.SetInt(0);
    mGame->SetLocalPlayerName(BLWString(u"Host"));
    ASSERT_TRUE(mGame->StartServer(BLWString(u"Host")));
    Note(mFolder, "port", std::to_string(mGame->GetServer()->GetPort()));

    // the lobby fills, then the match starts
    ASSERT_TRUE(RunUntil(
        [&]
        {
            for (int32_t slot = 1; slot <= 3; ++slot)
            {
                if (!mGame->GetPlayerSlot(slot)->HasName())
                    return false;
            }
            return true;
        }));
    // a unit of the client that will leave
    int32_t leaving = -1;
    for (int32_t slot = 1; slot <= 3; ++slot)
    {
        if (mGame->GetPlayerSlot(slot)->GetName() == BLWString(u"client3"))
            leaving = slot;
    }
    ASSERT_NE(leaving, -1);
    EScene* scene = EScene::GetInstance() != nullptr ? EScene::GetInstance() : EScene::Create();
    auto* unit = new EPerson(nullptr);
    ASSERT_EQ(scene->AddActor(unit, false), unit);
    unit->SetOwner(leaving);
    mGame->StartMatch();
    ASSERT_TRUE(mGame->IsServing());

    EGameSound& sound = *EGameSound::GetInstance();
    const int32_t bell = sound.PlaySample2D(BLWString(u"mod:Audio/FX/bell.wav"), true);
    const int32_t loop = sound.PlaySample3D(BLWString(u"mod:Audio/FX/loop.wav"), 12.0f, 34.0f, 0.0f, true);
    ASSERT_GT(bell, 0);
    ASSERT_GT(loop, 0);
    Note(mFolder, "sounds", std::to_string(bell) + " " + std::to_string(loop));

    // client 3 leaves; the host shows it and its clients are told
    ASSERT_TRUE(RunUntil([&] { return Saw(mLines, "ID_MULTIPLAY_LEAVE"); }));
    // its unit passed to a player still here
    EXPECT_NE(unit->GetOwner(), leaving);
    EXPECT_TRUE(mGame->GetPlayerSlot(unit->GetOwner())->IsConnected());
    ASSERT_TRUE(RunUntil(
        [&] { return ReadNote(mFolder, "client1-saw-leave") && ReadNote(mFolder, "client2-saw-leave"); }));
    mGame->StopServer();
    Note(mFolder, "host-done");
}

void MPSessionChild::RunClient()
{
    std::string port;
    ASSERT_TRUE(RunUntil([&] { return ReadNote(mFolder, "port", &port) && !port.empty(); }));
    game_server_port.SetInt(std::atoi(port.c_str()));
    mGame->SetLocalPlayerName(BLWString(Me().c_str()));
    ASSERT_TRUE(mGame->StartClient(BLString("127.0.0.1")));
    ASSERT_TRUE(RunUntil([&] { return mGame->GetGameType() == 6; })) << "the match never started";
    // the seat follows the order of arrival
    EXPECT_GE(mGame->GetLocalPlayerIndex(), 1);
    EXPECT_LE(mGame->GetLocalPlayerIndex(), 3);

    // the host's samples arrive under its handles
    std::string sounds;
    ASSERT_TRUE(RunUntil([&] { return ReadNote(mFolder, "sounds", &sounds); }));
    int32_t bell = 0;
    int32_t loop = 0;
    ASSERT_EQ(std::sscanf(sounds.c_str(), "%d %d", &bell, &loop), 2);
    AHelper* channels = AHelper::GetInstance();
    ASSERT_TRUE(RunUntil(
        [&] { return channels->GetChannel(bell) != nullptr && channels->GetChannel(loop) != nullptr; }));
    EXPECT_TRUE(channels->GetChannel(bell)->GetUrl() == BLWString(u"mod:Audio/FX/bell.wav"));
    EXPECT_TRUE(channels->GetChannel(loop)->GetUrl() == BLWString(u"mod:Audio/FX/loop.wav"));
    EXPECT_EQ(bell % 2, 0);
    EXPECT_EQ(loop % 2, 0);
    Note(mFolder, Me() + "-heard");

    if (mRole == 3)
    {
        // the others have heard too before this one leaves
        ASSERT_TRUE(RunUntil(
            [&] { return ReadNote(mFolder, "client1-heard") && ReadNote(mFolder, "client2-heard"); }));
        mGame->StopClient();
        Note(mFolder, "client3-left");
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return Saw(mLines, "ID_MULTIPLAY_LEAVE"); }));
    Note(mFolder, Me() + "-saw-leave");
    ASSERT_TRUE(RunUntil([&] { return Saw(mBoxes, "ID_MULTIPLAYER_SERVERCLOSED"); }));
    Note(mFolder, Me() + "-closed");
}

TEST_F(MPSessionChild, Run)
{
    if (mRole == 0)
        RunHost();
    else
        RunClient();
}

TEST(MPSessionProcesses, AHostAndThreeClientsRunAShortSessionAndEndByThemselves)
{
    if (std::getenv(kRoleVariable) != nullptr)
        GTEST_SKIP() << "a child does not start children";
    std::random_device seed;
    const fs::path folder = fs::temp_directory_path() /
                            ("vx-mp-session-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
    fs::create_directories(folder);

    std::vector<pid_t> children;
    const mpchild::Reaper reaper(children);
    for (int32_t role = 0; role <= 3; ++role)
    {
        const pid_t pid = mpchild::Spawn("MPSessionChild.Run", {{kRoleVariable, std::to_string(role)},
                                                                {kFolderVariable, folder.string()}});
        ASSERT_GT(pid, 0) << role;
        children.push_back(pid);
    }
    // every process ends by itself well within the limit
    const std::vector<int> status =
        mpchild::WaitAll(children, Clock::now() + kChildLimit + std::chrono::seconds(30));
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (status[i] == -1)
            ADD_FAILURE() << "process " << i << " did not end within the limit";
        else
            EXPECT_TRUE(mpchild::EndedWell(status[i])) << "process " << i << " failed";
    }
    children.clear();
    for (const char* note :
         {"client1-heard", "client2-heard", "client3-heard", "client3-left", "client1-saw-leave",
          "client2-saw-leave", "host-done", "client1-closed", "client2-closed"})
        EXPECT_TRUE(ReadNote(folder, note)) << note;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
