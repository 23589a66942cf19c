// Two HUD windows in the real program, each run in a child of its own.
//
// The chat window on the off-screen OpenGL backend: the sample map runs as
// the host of a network match (its server on free loopback ports), the
// chat key and a line typed on the kit's keyboard open the chat window's
// field and send the line, which the window then shows; the line's text
// colour is measured inside the line's own rectangle in a screenshot, and
// is absent there before. Without a usable EGL driver that run is skipped.
//
// The quest task panel on the headless backend: a campaign mission on the
// sample freeplay map, whose quest's calls reach the panel: the current
// task, a task's special message once the budget reaches its mark, and the
// finished quest opening the panel with its solved message.

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "gui/hud/QorChatWindow.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorTaskPanel.h"
#include "platform/kit/KitRenderer.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "support/HeldPort.h"
#include "support/OffscreenGL.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace hudchattest
{

namespace fs = std::filesystem;

using apptest::kHeight;
using apptest::kWidth;
// the chat key, the typed line and its confirmation, at frames both past
// the map's start and the match's
constexpr int64_t kChatKey = 120;
constexpr const char* kTyped = "fire at the mill";
constexpr const char* kChatScript = "120:T,124:Type=fire at the mill,170:Return";

// Runs the child's test off-screen in a program folder of its own with the
// input script; its exit status and standard error.
int RunOffscreenChild(const std::string& test, const std::string& input, std::string& errors)
{
    apptest::ProgramHome home;
    std::string why;
    const fs::path binary = apptest::CopyProgramWithSelf(home.dir.Path() / "program", why);
    if (binary.empty())
    {
        ADD_FAILURE() << why;
        return -1;
    }
    std::map<std::string, std::string> env = apptest::ChildRunEnv(home, "offscreen", kWidth, kHeight, input);
    env.insert({{apptest::kChildVariable, "1"}});
    const int status = apptest::WaitExitWithin(
        apptest::SpawnProgram(binary.string(), env, {"--gtest_filter=HudChatChild." + test}, home.Errors()),
        std::chrono::seconds(1200));
    errors = vxtest::ReadFileBytes(home.Errors());
    return status;
}

TEST(HudChatAndQuestEndToEnd, ALineTypedInTheChatWindowIsSentAndShown)
{
    std::string errors;
    const int status = RunOffscreenChild("TypesAChatLine", kChatScript, errors);
    if (status != 0 && vxtest::SaysOffscreenCannotStart(errors))
        return vxtest::EndWithoutOffscreen(errors);
    EXPECT_EQ(status, 0) << errors;
}

TEST(HudChatAndQuestEndToEnd, ACampaignQuestsCallsReachTheTaskPanel)
{
    EXPECT_EQ(apptest::RunChild("HudChatChild.QuestShowsInTheTaskPanel", "", "1024x768"), 0);
}

// ---- The children's half.

void ScreenRect(const UIElement* element, float& x, float& y, float& width, float& height)
{
    UIRenderState state;
    element->GetRenderState(state);
    state.GetScreenRect(x, y, width, height);
}

using Shot = apptest::Picture;

// The pixels of the rectangle that pass the test: how many, and the
// leftmost and rightmost column holding one.
struct Ink
{
    int count = 0;
    int left = -1;
    int right = -1;
};

template <typename Test>
Ink InkIn(const Shot& shot, float x, float y, float width, float height, Test test)
{
    Ink ink;
    for (int py = std::max(0, static_cast<int>(y)); py < std::min(shot.height, static_cast<int>(y + height));
         ++py)
        for (int px = std::max(0, static_cast<int>(x));
             px < std::min(shot.width, static_cast<int>(x + width)); ++px)
        {
            if (!test(shot.At(px, py)))
                continue;
            ++ink.count;
            ink.left = ink.left < 0 ? px : std::min(ink.left, px);
            ink.right = std::max(ink.right, px);
        }
    return ink;
}

// The first chat colour ("k7_chatcolor0", ff8080) of the line's text: the
// thin letters cover a pixel in part, over the window's see-through panel
// and the sunlit green ground behind it, so red above green and blue.
bool ChatPink(const uint8_t* p)
{
    return p[0] >= 90 && p[0] >= p[1] + 20 && p[0] >= p[2] + 20;
}

// The sender's name in the default white, covered in part: grey and bright.
bool Letter(const uint8_t* p)
{
    const int low = std::min({p[0], p[1], p[2]});
    return low >= 90 && std::max({p[0], p[1], p[2]}) - low <= 30;
}

class HudChatChild : public apptest::ChildGameTest
{
protected:
    static int64_t Frame() { return kit::GetRenderer().GetPolledFrameCount(); }

    bool RunToFrame(int64_t frame)
    {
        return FramesUntil([frame] { return Frame() >= frame; }) && Frame() == frame;
    }

    // The screenshot of the last shown frame, as the renderer writes it.
    static bool TakeShot(const std::string& name, Shot& shot)
    {
        return apptest::TakeScreenShot(name, shot, kWidth, kHeight);
    }
};

TEST_F(HudChatChild, TypesAChatLine)
{
    // the host's match on the sample map
    // ports of its own, held while the match runs (nothing is sent to the
    // query port; the game server's listener takes its connections)
    const vxtest::HeldPort queryPort(true);
    const vxtest::HeldPort serverPort(false);
    match_making_port.SetInt(queryPort.Port());
    game_server_port.SetInt(serverPort.Port());
    ASSERT_NE(match_making_port.GetInt(), 0);
    ASSERT_NE(game_server_port.GetInt(), 0);
    ASSERT_TRUE(Run("mission ordersample"));
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    game->SetLocalPlayerName(BLWString(u"Host"));
    ASSERT_TRUE(Run("startserver Host"));
    ASSERT_TRUE(Run("startmatch"));
    ASSERT_TRUE(game->IsHost());
    ASSERT_TRUE(IsNetworkGameType(game->GetGameType()));
    // the mission's HUD set-up opens the objectives window, which would
    // take the chat key for its own chat tab: it is closed as its close
    // button closes it
    CQorObjectives* objectives = CQorObjectives::GetInstance();
    ASSERT_NE(objectives, nullptr);
    if (objectives->IsOpen())
        objectives->ToggleOpen();
    CQorChatWindow* chat = CQorChatWindow::GetInstance();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->GetInput(), nullptr);
    ASSERT_LT(Frame(), kChatKey - 20);
    ASSERT_TRUE(RunToFrame(kChatKey - 1));
    ASSERT_FALSE(objectives->IsOpen());
    EXPECT_EQ(chat->GetLineCount(), 0);
    EXPECT_FALSE(chat->IsOpen());
    Shot before;
    ASSERT_TRUE(TakeShot("before", before));

    // the chat key opens the field, which takes the typed letters
    ASSERT_TRUE(FramesUntil([&] { return Frame() > kChatKey + 4 && chat->GetInput()->IsEditing(); }, 60));
    // the confirmed line is sent and shown as the host's own line
    ASSERT_TRUE(FramesUntil([&] { return chat->GetLineCount() == 1; }, 200))
        << "editing " << chat->GetInput()->IsEditing() << " text '"
        << chat->GetInput()->GetText().ToNarrow().GetText() << "'";
    const BLString shown = chat->GetLine(0)->GetText().ToNarrow();
    ASSERT_NE(shown.GetText(), nullptr);
    // the chat key's own letter is not typed into the line
    EXPECT_EQ(std::string(shown.GetText()), std::string("<\x1bHost\x1c> \xa7(6)\x1b") + kTyped + "\x1c");
    EXPECT_TRUE(chat->GetInput()->GetText().IsEmpty());
    ASSERT_TRUE(FramesUntil([&] { return !chat->IsSliding() && chat->GetInput()->IsSleeping(); }, 200));
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames > 3; }));
    EXPECT_TRUE(chat->IsOpen());
    EXPECT_FALSE(game->IsPaused());
    Shot after;
    ASSERT_TRUE(TakeShot("after", after));

    // the sender's name stands at the line's left edge and the text in the
    // first chat colour right of it, as wide as the 16 letters typed; the
    // line's rectangle held neither before
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    ScreenRect(chat->GetLine(0), x, y, w, h);
    ASSERT_GT(w, 200.0f);
    ASSERT_GT(h, 5.0f);
    const Ink name = InkIn(after, x, y, w, h, Letter);
    const Ink text = InkIn(after, x, y, w, h, ChatPink);
    EXPECT_GT(name.count, 20) << "the line at " << x << ", " << y << " (" << w << " x " << h << ")";
    EXPECT_NEAR(name.left, x, 3.0f);
    EXPECT_GT(text.count, 60);
    EXPECT_GT(text.left, name.left + 20) << "the sender's name comes first";
    EXPECT_GT(text.left, name.right);
    EXPECT_GT(text.right - text.left, 60);
    EXPECT_LT(text.right, x + w * 0.5f);
    EXPECT_EQ(InkIn(before, x, y, w, h, ChatPink).count, 0);
    EXPECT_LT(InkIn(before, x, y, w, h, Letter).count, name.count / 4);
}

TEST_F(HudChatChild, QuestShowsInTheTaskPanel)
{
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progress->GetNextMissionIndex(), 1);
    QOR::Game* game = QOR::Game::GetInstance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->StartFreeplay(EFreeplay::kMissions, BLWString(u"4100_fp1.k7m")));
    EFreeplay* freeplay = EFreeplay::GetController();
    ASSERT_NE(freeplay, nullptr);
    ASSERT_EQ(freeplay->GetIncidentEntries().size(), 3u);
    // the player starts the game from the loading page
    InputHooks& input = GetInputHooks();
    if (input.isLoadingPageShown && input.isLoadingPageShown() && input.startFromLoadingPage)
        input.startFromLoadingPage();
    CQorTaskPanel* panel = CQorTaskPanel::GetInstance();
    ASSERT_NE(panel, nullptr);
    auto text = [panel] { return std::string(panel->GetText()->GetTextId().ToNarrow().GetText()); };

    // the first task of the sample mission, as long as it is not done
    ASSERT_TRUE(FramesUntil([&] { return panel->GetState() == CQorTaskPanel::kCurrentTask; }, 600));
    ASSERT_NE(panel->GetText(), nullptr);
    EXPECT_EQ(text(), "ID_FP_MISSION01_TASK1");
    ASSERT_TRUE(FramesUntil([&] { return panel->IsOpen() && !panel->IsSliding(); }));
    EXPECT_EQ(panel->GetTimeLeft(), 0.0f);

    // the vehicle bought: the upgrade task is current, and its special
    // message comes once the budget reaches 80000
    freeplay->GetIncidentEntries()[0].finished = true;
    ASSERT_TRUE(FramesUntil([&] { return text() == "ID_FP_MISSION01_TASK2"; }, 600));
    EXPECT_EQ(panel->GetState(), CQorTaskPanel::kCurrentTask);
    freeplay->SetBudget(80000);
    ASSERT_TRUE(FramesUntil([&] { return panel->GetState() == CQorTaskPanel::kSpecialMessage; }, 600));
    EXPECT_TRUE(freeplay->GetIncidentEntries()[1].mSpecialMessageGiven);
    EXPECT_GT(panel->GetTimeLeft(), 50.0f);
    EXPECT_LE(panel->GetTimeLeft(), 60.0f);

    // every task done: the quest is solved, and the panel tells so
    for (EFreeplay::IncidentEntry& task : freeplay->GetIncidentEntries())
        task.finished = true;
    ASSERT_TRUE(FramesUntil([&] { return panel->GetState() == CQorTaskPanel::kAllDone; }, 600));
    EXPECT_TRUE(freeplay->IsCampaignFinished());
    EXPECT_TRUE(progress->IsQuestComplete(1));
    EXPECT_EQ(text(), "ID_TASKPANEL_ALLDONE");
    EXPECT_GT(panel->GetTimeLeft(), 140.0f);
    ASSERT_TRUE(FramesUntil([&] { return panel->IsOpen() && !panel->IsSliding(); }));
}

} // namespace hudchattest
