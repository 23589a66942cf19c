/*
 * Joins the HUD's message windows to the rest of the game by filling hook tables with small
 * functions, and takes those functions out again. Game code calls a hook, the hook looks up the
 * window's current instance, and the call is passed on, or dropped when there is none; the save
 * hooks and the action messages have fallbacks instead. InstallHudMessageHooks makes the ticker
 * and the notice, registers the makers of four windows, then fills the tables;
 * RemoveHudMessageHooks empties the tables before it destroys what it made. A hook added to
 * InstallGameSide needs its counterpart in RemoveGameSide and in HudMessageHooksInstalled.
 */
#include "gui/hud/HudMessageHooks.h"

#include "game/actions/ActionHudHooks.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/CQorLobby.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPEventHooks.h"
#include "game/events/MPFreeplayEvents.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/HudHelpers.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorChatWindow.h"
#include "gui/hud/QorIngameNotice.h"
#include "gui/hud/QorMessageTicker.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorSupervisor.h"
#include "gui/hud/QorTaskPanel.h"
#include "gui/hud/SupervisorPlayer.h"
#include "ui/UITextEdit.h"

#include <algorithm>
#include <iterator>

namespace
{

// Owned here: made by the first installation, kept by a repeated one, deleted by the removal.
// QORInterface gets the bare pointer, so its slot must be cleared before the object goes.
CQorIngameNotice* g_ingameNotice = nullptr;
bool g_installed = false;

// The chat field that has the keyboard, or null.
UITextEdit* EditingChatField()
{
    // The objectives window is asked before the chat window, so its field wins if both are being
    // edited. A field that exists but is not being edited does not count.
    if (CQorObjectives* objectives = CQorObjectives::GetInstance())
    {
        if (UITextEdit* input = objectives->GetInput(); input != nullptr && input->IsEditing())
            return input;
    }
    if (CQorChatWindow* window = CQorChatWindow::GetInstance())
    {
        if (UITextEdit* input = window->GetInput(); input != nullptr && input->IsEditing())
            return input;
    }
    return nullptr;
}

// The lambdas capture nothing and look their window up on each call, so a window may be made or
// destroyed after the installation without leaving a dangling pointer in a hook.
void InstallGameSide()
{
    GetActionHudHooks().addMessageForPlayer =
        [](const BLWString& textId, int32_t player, float red, float green, float blue)
    {
        // With no ticker the message is still posted through PostTickerMessage, which takes the
        // player last, after the colours, while the hook takes it second.
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->AddMessageForPlayer(textId, player, red, green, blue);
        else
            PostTickerMessage(textId, red, green, blue, player);
    };

    InputHooks& input = GetInputHooks();
    input.addTickerMessage = [](const BLWString& text)
    {
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->AddMessageAt(text, 1.0f, 1.0f, 1.0f);
    };
    input.openChatLine = []
    {
        // the objectives window, when the player has it open, writes in its
        // own chat tab; otherwise the chat window on the HUD opens its field
        CQorObjectives* objectives = CQorObjectives::GetInstance();
        CQorChatWindow* window = CQorChatWindow::GetInstance();
        // With both windows present, the objectives window gets the input only when it is open and
        // not just peeking; otherwise the chat window gets it. With no chat window the objectives
        // window is used whatever its state, and with neither nothing happens.
        if (objectives != nullptr &&
            (window == nullptr || (objectives->IsOpen() && !objectives->IsPeeking())))
            objectives->OpenChatInput(1.0f);
        else if (window != nullptr)
            window->OpenInput(1.0f);
    };
    input.chatTakesEscape = []
    {
        // Returns true when an edited field took the key and false when there was none, so the
        // caller can tell the two apart. The draft is emptied before editing stops, so StopEditing
        // finds no text in the field.
        UITextEdit* field = EditingChatField();
        if (field == nullptr)
            return false;
        field->SetText(BLWString());
        field->StopEditing();
        field->Hide();
        return true;
    };
    input.isOrderingLocked = [] { return IsOrderingLocked(); };
    input.refreshObjectives = []
    {
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->Refresh();
    };

    SessionHooks& session = GetSessionHooks();
    session.clearObjectives = [](const BLWString&)
    {
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->SetMainText("");
    };
    // a freeplay's start: the window that lists the incidents comes back
    // when it was hidden
    session.showIncidentList = []
    {
        CQorObjectives* objectives = CQorObjectives::GetInstance();
        if (objectives != nullptr && objectives->IsSleeping())
            objectives->Show();
    };
    session.stopSupervisor = [](bool sessionEnd)
    {
        if (CQorSupervisor* window = CQorSupervisor::GetInstance())
            window->StopVideo();
        // With sessionEnd false only the video stops. With true the player, ticker, chat,
        // objectives tabs and task panel are reset too, so that the old session's content does not
        // carry over into the next.
        if (!sessionEnd)
            return;
        if (SupervisorPlayer* player = SupervisorPlayer::GetInstance())
            player->Clear();
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->Clear();
        if (CQorChatWindow* window = CQorChatWindow::GetInstance())
            window->Clear();
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->ResetTabs();
        if (CQorTaskPanel* panel = CQorTaskPanel::GetInstance())
            panel->Reset();
    };
    // the campaign quest's task panel
    session.showTaskPanel = [](int32_t state, float seconds)
    {
        if (CQorTaskPanel* panel = CQorTaskPanel::GetInstance())
            panel->ShowState(state, seconds);
    };
    session.openTaskPanelWindow = []
    {
        if (CQorTaskPanel* panel = CQorTaskPanel::GetInstance())
            panel->StartOpening();
    };
    // the scripts' ticker messages and objectives title reach the windows
    // (over the HUD stand-in's rows)
    InterfaceHooks& scripts = GetInterfaceHooks();
    scripts.addTickerMessage = [](const BLWString& textId, int32_t player, float red, float green, float blue)
    {
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->PostMessage(textId, red, green, blue, player);
    };
    scripts.setObjectivesText = [](const BLWString& text)
    {
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->SetMainText(text.ToNarrow().GetText());
    };
    // the scripts' freeplay messages join the incident list
    scripts.addObjectiveMessage = [](const HudObjectiveMessage& message)
    {
        CQorObjectives* objectives = CQorObjectives::GetInstance();
        if (objectives == nullptr)
            return;
        // The two types name their fields differently: mColor lands in position and mTag in
        // objectId. std::copy does no bounds check, so position must hold at least as many
        // elements as mColor.
        ObjectiveEntry entry;
        entry.textId = message.mText;
        entry.hour = message.mHours;
        entry.minute = message.mMinutes;
        entry.second = message.mSeconds;
        std::copy(std::begin(message.mColor), std::end(message.mColor), std::begin(entry.position));
        entry.objectId = message.mTag;
        entry.key = message.mKey;
        objectives->AddEntry(std::move(entry));
    };
    scripts.markObjectiveMessage = [](int32_t key, int32_t state, int32_t value)
    {
        CQorObjectives* objectives = CQorObjectives::GetInstance();
        // Only state 1 marks the entry as solved; 0, 2 or any other value passes false. The result
        // is also false when there is no objectives window.
        return objectives != nullptr && objectives->SetEntryState(key, state == 1, value);
    };
    session.setObjectivesTitle = [](const BLWString& textId)
    {
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->SetMainText(textId.ToNarrow().GetText());
    };
    // a mission's start closes the window as its sliding close does, not as
    // its close button: the objectives stay in it for whoever slides it in
    session.closeObjectivesDialog = [](bool navigator)
    {
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->SlideClosed();
        if (CQorNavigator* bar = navigator ? CQorNavigator::GetInstance() : nullptr)
            bar->SlideOut();
    };
    session.addIncidentEntry =
        [](const BLWString& textId, const kit::Vector& position, int32_t objectId, int32_t runningNumber)
    {
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
        {
            // AddEntry takes four floats here, so a position such as (10, 0, 25) is passed as {10,
            // 0, 25, 1}.
            const float at[4] = {position.x, position.y, position.z, 1.0f};
            objectives->AddEntry(textId, at, objectId, runningNumber);
        }
    };
    session.finishIncidentEntry = [](int32_t runningNumber, bool solved, int32_t credits)
    {
        // runningNumber is the number addIncidentEntry gave to AddEntry. The scripts'
        // markObjectiveMessage passes its key to the same SetEntryState, so keys and running
        // numbers must not overlap if the right entry is to be marked.
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->SetEntryState(runningNumber, solved, credits);
    };

    GameHooks& game = GetGameHooks();
    // Ticker, supervisor video and chat lines are halted or lent here and released in
    // resumeInterface below. A step added to one needs its reverse in the other, or it outlasts
    // the pause.
    game.pauseInterface = []
    {
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->SetHalted(true);
        if (CQorSupervisor* window = CQorSupervisor::GetInstance())
            window->PauseVideo();
        if (CQorChatWindow* window = CQorChatWindow::GetInstance())
            window->LendToPausePage();
    };
    game.resumeInterface = []
    {
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->SetHalted(false);
        if (CQorSupervisor* window = CQorSupervisor::GetInstance())
            window->ResumeVideo();
        if (CQorChatWindow* window = CQorChatWindow::GetInstance())
            window->TakeBackFromPausePage();
    };

    NavigatorNeighbours& neighbours = GetNavigatorNeighbours();
    // The navigator's pair touches only the video, while pauseInterface also halts the ticker and
    // lends the chat lines.
    neighbours.pauseSupervisorVideo = []
    {
        if (CQorSupervisor* window = CQorSupervisor::GetInstance())
            window->PauseVideo();
    };
    neighbours.resumeSupervisorVideo = []
    {
        if (CQorSupervisor* window = CQorSupervisor::GetInstance())
            window->ResumeVideo();
    };
    PausePageChatHooks& pausePage = GetPausePageChatHooks();
    pausePage.lendChatBox = [](UIElement*)
    {
        // only a page shown for a pause borrows the lines (the GUI root
        // shows it once when it makes it)
        const QOR::Game* game = QOR::Game::GetInstance();
        CQorChatWindow* window = CQorChatWindow::GetInstance();
        // pauseInterface makes the same loan without this test, so LendToPausePage can be reached
        // twice for one pause: by the game's hook and by the page's.
        if (window != nullptr && game != nullptr && game->IsPaused())
            window->LendToPausePage();
    };
    pausePage.takeChatBoxBack = []
    {
        if (CQorChatWindow* window = CQorChatWindow::GetInstance())
            window->TakeBackFromPausePage();
    };

    SaveGameHooks& save = GetSaveGameHooks();
    save.objectives.write = [](EArchive* archive)
    {
        CQorObjectives* objectives = CQorObjectives::GetInstance();
        // Without a window an entry list is still written, an empty one, so the archive keeps this
        // section and the read side has something to consume.
        return objectives != nullptr ? objectives->WriteState(archive)
                                     : CQorObjectives::WriteEntries(archive, {});
    };
    save.objectives.read = [](EArchive* archive)
    {
        CQorObjectives* objectives = CQorObjectives::GetInstance();
        // Without a window the entries are read into scratch and dropped, so that they are
        // consumed from the archive even though nothing shows them.
        std::deque<ObjectiveEntry> scratch;
        return objectives != nullptr ? objectives->ReadState(archive)
                                     : CQorObjectives::ReadEntries(archive, scratch);
    };
    save.messageTicker.write = [](EArchive* archive)
    {
        CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
        // Without a live ticker a temporary one, in its default state, writes the section; the
        // reader below likewise loads into a temporary that is gone at the end of the statement.
        return ticker != nullptr ? ticker->SerializeTo(archive) : CQorMessageTicker().SerializeTo(archive);
    };
    save.messageTicker.read = [](EArchive* archive)
    {
        CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
        return ticker != nullptr ? ticker->SerializeFrom(archive)
                                 : CQorMessageTicker().SerializeFrom(archive);
    };
    save.setMissionTexts = [](const BLString& objectivesTextId, const BLWString&)
    {
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->SetMainText(objectivesTextId.GetText());
    };

    MPEventHooks& events = GetMPEventHooks();
    events.showTickerMessage = [](const BLWString& textId, float red, float green, float blue)
    {
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->AddMessageLocal(textId, red, green, blue);
    };
    events.showSupervisorVideo = [](const BLWString& video, const BLWString& voice)
    {
        if (SupervisorPlayer* player = SupervisorPlayer::GetInstance())
            player->ShowVideo(video, voice);
    };

    GetLobbyViewHooks().formatChatLine = [](const BLWString& sender, const BLWString& text)
    { return FormatChatLine(sender, text); };

    // the base window's frame drives the ticker and the objectives' rows
    GetBaseWindowNeighbours().updateTickerAndObjectives = []
    {
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->Update();
        if (CQorObjectives* objectives = CQorObjectives::GetInstance())
            objectives->UpdateContent();
    };
}

void RemoveGameSide()
{
    // the network front of the ticker stays for a program without a HUD
    GetActionHudHooks().addMessageForPlayer =
        [](const BLWString& textId, int32_t player, float red, float green, float blue)
    { PostTickerMessage(textId, red, green, blue, player); };
    InputHooks& input = GetInputHooks();
    input.addTickerMessage = nullptr;
    input.openChatLine = nullptr;
    input.chatTakesEscape = nullptr;
    input.refreshObjectives = nullptr;
    input.isOrderingLocked = nullptr;
    SessionHooks& session = GetSessionHooks();
    session.clearObjectives = nullptr;
    session.showIncidentList = nullptr;
    session.stopSupervisor = nullptr;
    session.addIncidentEntry = nullptr;
    session.finishIncidentEntry = nullptr;
    session.showTaskPanel = nullptr;
    session.openTaskPanelWindow = nullptr;
    GetInterfaceHooks().addTickerMessage = nullptr;
    GetInterfaceHooks().setObjectivesText = nullptr;
    GetInterfaceHooks().addObjectiveMessage = nullptr;
    GetInterfaceHooks().markObjectiveMessage = nullptr;
    session.setObjectivesTitle = nullptr;
    session.closeObjectivesDialog = nullptr;
    GetNavigatorNeighbours().pauseSupervisorVideo = nullptr;
    GetNavigatorNeighbours().resumeSupervisorVideo = nullptr;
    // Assigning a fresh struct resets the whole table at once, as is done for BaseWindowNeighbours
    // below. The other tables are cleared hook by hook and keep whatever else was put in them.
    GetPausePageChatHooks() = PausePageChatHooks();
    GameHooks& game = GetGameHooks();
    game.pauseInterface = nullptr;
    game.resumeInterface = nullptr;
    SaveGameHooks& save = GetSaveGameHooks();
    save.objectives = SceneArchivePart();
    save.messageTicker = SceneArchivePart();
    save.setMissionTexts = nullptr;
    MPEventHooks& events = GetMPEventHooks();
    events.showTickerMessage = nullptr;
    events.showSupervisorVideo = nullptr;
    GetLobbyViewHooks().formatChatLine = nullptr;
    GetBaseWindowNeighbours() = BaseWindowNeighbours();
}

} // namespace

void InstallHudMessageHooks()
{
    CQorMessageTicker::Create();
    // A second installation keeps the notice it finds, so the pointer QORInterface holds stays
    // good; the makers and hooks below are merely set again.
    if (g_ingameNotice == nullptr)
        g_ingameNotice = new CQorIngameNotice();
    QORInterface::SetGlobalDialog(QorGlobal::kIngameNotice, g_ingameNotice);
    // The makers return a new window each time they run and keep no pointer to it, so this code
    // does not delete these windows; the removal only withdraws the makers.
    QORInterface::SetIngameMaker(QorIngame::kObjectives, []() -> UIElement* { return new CQorObjectives(); });
    QORInterface::SetIngameMaker(QorIngame::kSupervisor, []() -> UIElement* { return new CQorSupervisor(); });
    QORInterface::SetIngameMaker(QorIngame::kChatWindow, []() -> UIElement* { return new CQorChatWindow(); });
    QORInterface::SetIngameMaker(QorIngame::kTaskPanel, []() -> UIElement* { return new CQorTaskPanel(); });
    InstallGameSide();
    g_installed = true;
}

void RemoveHudMessageHooks()
{
    // The hooks go first, so no game call can reach the ticker through them while the rest is
    // taken down.
    RemoveGameSide();
    QORInterface::SetIngameMaker(QorIngame::kObjectives, nullptr);
    QORInterface::SetIngameMaker(QorIngame::kSupervisor, nullptr);
    QORInterface::SetIngameMaker(QorIngame::kChatWindow, nullptr);
    QORInterface::SetIngameMaker(QorIngame::kTaskPanel, nullptr);
    // The slot is cleared only while it still holds this notice, so a different dialog put there
    // since stays.
    if (QORInterface::GetGlobalDialog(QorGlobal::kIngameNotice) == g_ingameNotice)
        QORInterface::SetGlobalDialog(QorGlobal::kIngameNotice, nullptr);
    // The notice is detached before it is deleted, so that no parent keeps a pointer to freed
    // memory.
    if (g_ingameNotice != nullptr && g_ingameNotice->IsAttached())
        g_ingameNotice->Detach();
    delete g_ingameNotice;
    g_ingameNotice = nullptr;
    CQorMessageTicker::Destroy();
    g_installed = false;
}

bool HudMessageHooksInstalled()
{
    const SaveGameHooks& save = GetSaveGameHooks();
    // True only when the flag is set and each hook tested here holds a function; one missing hook,
    // say finishIncidentEntry set to null elsewhere, gives false. It tests presence, not whose
    // function it is.
    return g_installed && GetActionHudHooks().addMessageForPlayer && GetInputHooks().addTickerMessage &&
           GetInterfaceHooks().addTickerMessage && GetInterfaceHooks().setObjectivesText &&
           GetInterfaceHooks().addObjectiveMessage && GetInterfaceHooks().markObjectiveMessage &&
           GetInputHooks().openChatLine && GetInputHooks().chatTakesEscape &&
           GetInputHooks().refreshObjectives && GetInputHooks().isOrderingLocked &&
           GetSessionHooks().clearObjectives && GetSessionHooks().showIncidentList &&
           GetSessionHooks().stopSupervisor && GetSessionHooks().addIncidentEntry &&
           GetSessionHooks().finishIncidentEntry && GetSessionHooks().showTaskPanel &&
           GetSessionHooks().openTaskPanelWindow && GetSessionHooks().setObjectivesTitle &&
           GetSessionHooks().closeObjectivesDialog && GetNavigatorNeighbours().pauseSupervisorVideo &&
           GetNavigatorNeighbours().resumeSupervisorVideo && GetPausePageChatHooks().lendChatBox &&
           GetPausePageChatHooks().takeChatBoxBack && GetGameHooks().pauseInterface &&
           GetGameHooks().resumeInterface && save.objectives.IsInstalled() &&
           save.messageTicker.IsInstalled() && save.setMissionTexts && GetMPEventHooks().showTickerMessage &&
           GetMPEventHooks().showSupervisorVideo && GetLobbyViewHooks().formatChatLine &&
           GetBaseWindowNeighbours().updateTickerAndObjectives;
}
