/*
 * Opens, updates and closes the menu and turns its button events into game actions. Create loads
 * the layout and keeps plain pointers to the buttons, which Update switches on and off and OnEvent
 * compares with an event's source. ShowInstantly takes things over from the running game (music,
 * pause, button lock, background layer) and Detach hands them back, so a step added to one usually
 * needs its counterpart in the other. Questions span two events: the button's release stores a
 * button in mPendingNoticeButton and opens the notice, and the notice's closing event reads that
 * field to choose the action.
 */
#include "gui/front/QorMainMenuInGame.h"

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/ASample.h"
#include "audio/AStream.h"
#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/scene/EScene.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorGamefiles.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorPauseMenuHooks.h"
#include "gui/hud/QorSupervisor.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UISelectable.h"

#include <cstring>

namespace
{

constexpr const char* kTheme = "base:Audio/Soundtracks/01_maintheme.ogg";

// The result dialogs during which the menu does not open.
constexpr QorGlobal kResultGlobals[] = {
    QorGlobal::kMissionSucceeded, QorGlobal::kMissionFailed,      QorGlobal::kNewCampaignHighscore,
    QorGlobal::kFreeplayFinished, QorGlobal::kShowLocalHighscore, QorGlobal::kShowLocalCampaignHighscore,
};

// Attachment and sleep are separate states, so both are tested. Null counts as not visible, which
// lets callers pass a dialog lookup straight in.
bool Visible(const UIElement* element)
{
    return element != nullptr && QORInterface::IsAttached(element) && !element->IsSleeping();
}

// Takes plain UIElement pointers: a null one, or one that is no UISelectable, fails the cast and
// is left as it is.
void SetEnabled(UIElement* element, bool enabled)
{
    auto* selectable = dynamic_cast<UISelectable*>(element);
    if (selectable == nullptr)
        return;
    if (enabled)
        selectable->Enable();
    else
        selectable->Disable();
}

void SetShown(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

// Gives -1 with no game or no mission. That value differs from kTutorialMission and fails the
// number >= 0 test in front of a restart.
int32_t MissionNumber()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr ? mission->GetMissionNumber() : -1;
}

// Both results must be 0 for the mission to count as running. Without a game or a mission the
// answer is false, which makes Close ask the quit question.
bool MissionRunning()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // a forced result wins over the mission's own
    return mission != nullptr && mission->GetForcedResult() == 0 && mission->GetResult() == 0;
}

// The supervisor's window while it is on screen.
CQorSupervisor* ActiveSupervisor()
{
    CQorSupervisor* supervisor = CQorSupervisor::GetInstance();
    return supervisor != nullptr && QORInterface::IsAttached(supervisor) ? supervisor : nullptr;
}

bool NetworkGame()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

} // namespace

// The notice is one global dialog that other screens use too, hence the owner check in OnEvent
// before an answer is taken.
CQorNotice* CQorMainMenuInGame::Notice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

bool CQorMainMenuInGame::IsResultDialogVisible()
{
    for (QorGlobal id : kResultGlobals)
    {
        if (Visible(QORInterface::GetGlobalDialog(id)))
            return true;
    }
    // The medal reward is an in-game dialog and not a global one, so it cannot stand in
    // kResultGlobals. Another dialog of that kind has to be added by hand both here and in
    // HideResultDialogs.
    return Visible(QORInterface::GetIngameDialog(QorIngame::kMedalReward));
}

void CQorMainMenuInGame::HideResultDialogs()
{
    for (QorGlobal id : kResultGlobals)
    {
        if (UIElement* dialog = QORInterface::GetGlobalDialog(id); Visible(dialog))
            dialog->Hide();
    }
    if (UIElement* medal = QORInterface::GetIngameDialog(QorIngame::kMedalReward); Visible(medal))
        medal->Hide();
}

// Searches only the kept button pointers, with a case-sensitive comparison. The panel and its
// picture are not found this way, and after ForgetChildren the result is null for each id.
UIElement* CQorMainMenuInGame::GetButton(const char* id) const
{
    for (UIElement* button :
         {mSaveGames, mLoadGames, mMenu, mQuit, mBack2Game, mRestart, mTutContinue, mTutSkip, mTutCancel})
    {
        if (button != nullptr && std::strcmp(button->GetIdText(), id) == 0)
            return button;
    }
    return nullptr;
}

// ---------------------------------------------------------------- opening

namespace
{

// the training's continue, skip and cancel buttons (y 20 to 144) with the
// panel's margin below them
constexpr float kTutorialPanelHeight = 164.0f;

} // namespace

// Fails only when the layout cannot be loaded. A child missing from the layout leaves a null
// pointer, which SetShown, SetEnabled and GetButton skip.
bool CQorMainMenuInGame::Create()
{
    if (!Load(kLayout))
        return false;
    auto find = [this](const char* id) { return dynamic_cast<UIElement*>(FindById(BLString(id))); };
    mSaveGames = find("savegames");
    mLoadGames = find("loadgames");
    mMenu = find("menu");
    mQuit = find("quit");
    mBack2Game = find("back2game");
    mRestart = find("restart");
    mTutContinue = find("tut_continue");
    mTutSkip = find("tut_skip");
    mTutCancel = find("tut_cancel");
    SetShown(mTutCancel, false);
    SetShown(mTutContinue, false);
    SetShown(mTutSkip, false);
    mPanel = find("mainmenuingame");
    mPanelPicture = find("bmpMainMenuInGame");
    // Read before any resize, because ShowInstantly overwrites the panel's height and falls back
    // on this value outside the tutorial. Without a panel it is 0, which the resize there takes as
    // no height to set.
    mPanelHeight = mPanel != nullptr ? mPanel->GetHeight() : 0.0f;
    if (mPanel != nullptr)
        mPanel->CenterOnScreen();
    Show();
    return true;
}

// A visible result dialog turns the call away before anything has been taken over, so there is
// nothing to undo in that case.
void CQorMainMenuInGame::ShowInstantly()
{
    if (IsResultDialogVisible())
        return;
    // the game's picture for a save's thumbnail, while the screen still
    // shows the game and not this menu
    if (auto* menu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu)))
        menu->CaptureForSave();
    if (UIManager* manager = UIManager::GetInstance())
        manager->RefreshHot();
    // The game's music is paused and not stopped, so that Detach can let it go on with ResumeAll.
    // The theme plays on a stream of its own.
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PauseAll();
    if (AManager* audio = AManager::GetInstance())
    {
        // Releases a theme still held from an earlier opening; otherwise the assignment below
        // would drop the only pointer this menu has to that stream.
        StopMusic();
        mMusic = audio->CreateStream(BLWString(kTheme), ASC_VOLUME);
        if (mMusic != nullptr)
        {
            mMusic->Play(true);
            const AHelper* helper = AHelper::GetInstance();
            // The category volume is converted because the stream is set in millibels. Without a
            // helper the volume is taken as 1.0.
            const float volume =
                helper != nullptr ? helper->GetCategoryVolume(AHelper::kCategoryMusic) : 1.0f;
            mMusic->SetVolume(AHelper::VolumeToMillibel(volume));
        }
    }
    if (UIManager* manager = UIManager::GetInstance())
    {
        // The lock is read before it is lifted, since Detach locks the buttons again only when
        // this is true.
        mSavedButtonLock = manager->IsLockedToBlinking();
        manager->UnlockButtons();
    }
    Show();
    if (CQorSupervisor* supervisor = ActiveSupervisor())
        supervisor->PauseVideo();
    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        // A network game runs on behind the menu, and a game that is already paused is not paused
        // a second time.
        if (!IsNetworkGameType(game->GetGameType()) && !game->IsPaused())
            game->Pause(false, true);
    }
    CQorSlidingDialog::ShowInstantly();
    // Take does nothing while the hold exists, so opening twice still needs a single Release.
    mBackgroundHold.Take();
    // a tutorial instruction on screen waits behind the menu
    if (CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get(); instruction.IsPending())
        instruction.Hide();
    if (MissionNumber() == kTutorialMission)
    {
        for (UIElement* button : {mBack2Game, mMenu, mQuit, mLoadGames, mSaveGames, mRestart})
            SetShown(button, false);
        for (UIElement* button : {mTutCancel, mTutContinue, mTutSkip})
            SetShown(button, true);
    }
    // the training's three buttons take the upper part of the panel: the
    // panel ends 20 below the last, as it begins 20 above the first
    const float height = MissionNumber() == kTutorialMission ? kTutorialPanelHeight : mPanelHeight;
    // In the tutorial the last button ends at 144, and 20 more gives the 164 used here. Panel and
    // picture get the same height so that the frame keeps fitting its contents.
    for (UIElement* part : {mPanel, mPanelPicture})
        if (part != nullptr && height > 0.0f)
            part->SetHeight(height);
    // Centred again, because the height may have changed since Create placed the panel.
    if (mPanel != nullptr)
        mPanel->CenterOnScreen();
}

// ---------------------------------------------------------------- update

void CQorMainMenuInGame::Update()
{
    CQorSlidingDialog::Update();
    // The base class is updated in any case; the buttons matter only while the menu is attached.
    if (!IsAttached())
        return;
    // In a network game the way back stays open whatever the mission's result. The quit button is
    // not touched by this method in either kind of game.
    if (NetworkGame())
    {
        for (UIElement* button : {mLoadGames, mSaveGames, mMenu, mRestart})
            SetEnabled(button, false);
        SetEnabled(mBack2Game, true);
        return;
    }
    for (UIElement* button : {mLoadGames, mSaveGames, mMenu})
        SetEnabled(button, true);
    // Set anew in each update, as the mission can get its result while the menu is up. From then
    // on there is no game to go back to.
    SetEnabled(mBack2Game, MissionRunning());
}

// ---------------------------------------------------------------- closing

void CQorMainMenuInGame::StopMusic()
{
    // The stream goes back to the audio manager that created it. The pointer is cleared even
    // without a manager, so a second call does nothing.
    if (mMusic != nullptr)
    {
        if (AManager* audio = AManager::GetInstance())
            audio->ReleaseStream(mMusic);
    }
    mMusic = nullptr;
}

// The elements come from the loaded layout and are not deleted here. With the pointers null,
// OnEvent matches no button and the SetEnabled calls in Update have no effect.
void CQorMainMenuInGame::ForgetChildren()
{
    mSaveGames = nullptr;
    mLoadGames = nullptr;
    mMenu = nullptr;
    mQuit = nullptr;
    mBack2Game = nullptr;
    mRestart = nullptr;
    mTutContinue = nullptr;
    mTutSkip = nullptr;
    mTutCancel = nullptr;
}

void CQorMainMenuInGame::Clear()
{
    // The pointers go first, so that nothing the base class does while clearing can reach a button
    // through them.
    ForgetChildren();
    CQorSlidingDialog::Clear();
}

void CQorMainMenuInGame::Detach()
{
    // A second call returns here, so the game and its music are not resumed twice for one opening.
    if (!IsAttached())
        return;
    // the grab stays for the save dialog this menu hands over to: taken
    // again now, it would show this menu
    auto* menu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
    if (menu != nullptr && !mOpeningGamefiles)
        menu->InvalidateCapture();
    // The callback may be unset, which counts as not quitting. When the program is quitting, the
    // game and its music are not resumed and only the theme is released.
    const QorAppServices& app = GetQorAppServices();
    const bool quitting = app.wantsToQuit && app.wantsToQuit();
    // the pause page keeps the game and the supervisor's video paused
    const bool pausePage = IsPausePageVisible();
    if (!quitting)
    {
        if (!pausePage)
        {
            QOR::Game* game = QOR::Game::GetInstance();
            if (game != nullptr && !IsNetworkGameType(game->GetGameType()))
                game->Resume();
        }
        // This runs under the pause page too, which holds back the game and the video but not the
        // music. The theme is released before the game's music goes on, so that the two do not
        // sound together.
        StopMusic();
        if (EMusicManager* music = EMusicManager::GetInstance())
            music->ResumeAll();
    }
    else
        StopMusic();
    if (CQorSupervisor* supervisor = !pausePage ? ActiveSupervisor() : nullptr)
        supervisor->ResumeVideo();
    CQorSlidingDialog::Detach();
    mBackgroundHold.Release();
    // Puts back only a lock that was found at opening. A menu opened with free buttons leaves them
    // free.
    if (mSavedButtonLock)
    {
        if (UIManager* manager = UIManager::GetInstance())
            manager->LockToBlinkingButtons();
    }
    // The instruction is tested afresh: one that stopped pending while the menu was open does not
    // come back.
    if (CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get(); instruction.IsPending())
        instruction.Show();
}

void CQorMainMenuInGame::Close()
{
    if (MissionRunning())
        Detach();
    else
        AskQuit();
}

// ---------------------------------------------------------------- questions

void CQorMainMenuInGame::AskQuit()
{
    CQorNotice* notice = Notice();
    // An attached notice is already showing something. Giving up before mPendingNoticeButton is
    // written keeps an open question's answer from being tied to another action.
    if (notice == nullptr || QORInterface::IsAttached(notice))
        return;
    // The question reads the same in both cases, but the stored button decides what OK does:
    // mTutCancel leads to the main menu, mQuit asks for the program's end. It is chosen by the
    // mission and not by the event, since Close gets here without a button.
    mPendingNoticeButton = MissionNumber() == kTutorialMission ? mTutCancel : mQuit;
    // blocking: no button behind may take the player on with the question
    // still standing
    notice->ShowQuestion(BLWString(u"ID_REALLY_QUIT"), true, this, BLWString());
}

void CQorMainMenuInGame::AskRestart()
{
    CQorNotice* notice = Notice();
    if (notice == nullptr || QORInterface::IsAttached(notice))
        return;
    // Nothing is restarted yet. OnEvent does that when the notice closes with OK and finds this
    // button stored.
    mPendingNoticeButton = mRestart;
    notice->ShowQuestion(BLWString(u"ID_RESTART_MISSION"), false, this, BLWString());
}

// Static, so it leaves the menu's own state alone: the theme stream and the background hold are
// released by the Detach that OnEvent calls after it. The singletons may be missing, and each is
// tested by itself.
void CQorMainMenuInGame::EndGame()
{
    EMusicManager* music = EMusicManager::GetInstance();
    EScene* scene = EScene::GetInstance();
    if (music != nullptr)
        music->StopAll();
    if (scene != nullptr)
        scene->StopAllSounds();
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->HideHud(false);
    if (music != nullptr)
        music->StopAll();
    if (scene != nullptr)
        scene->StopAllSounds();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->EndSession();
    // The scene is reset after EndSession, so the session ends with the scene's contents still in
    // place.
    if (scene != nullptr)
        scene->Reset();
}

void CQorMainMenuInGame::OpenGamefiles(bool saving)
{
    // A result dialog left on screen would also make a later ShowInstantly of this menu return at
    // once.
    HideResultDialogs();
    // Raised just around Detach, which reads it to keep the captured picture for the save's
    // thumbnail. Other ways of closing drop the capture.
    mOpeningGamefiles = true;
    Detach();
    mOpeningGamefiles = false;
    auto* files = dynamic_cast<CQorGamefiles*>(QORInterface::GetIngameDialog(QorIngame::kGamefiles));
    if (files == nullptr)
        return;
    if (!QORInterface::IsAttached(files))
        files->ShowInstantly();
    files->Show();
    files->SnapOpen();
    if (saving)
        files->OpenForSaving();
    else
        files->OpenForLoading();
    // A dialog that was attached before keeps its old place among its siblings, so it is moved to
    // the front explicitly.
    if (UIContainer* parent = files->GetParent())
        parent->MoveChildToFront(files);
}

// ---------------------------------------------------------------- events

bool CQorMainMenuInGame::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    // Buttons act on release. The null test matters because a button missing from the layout is a
    // null pointer too and would match an event without a source.
    if (kind == kUIEventRelease && source != nullptr)
    {
        if (source == mBack2Game || source == mTutContinue)
        {
            if (mSavedButtonLock)
            {
                if (UIManager* manager = UIManager::GetInstance())
                    manager->LockToBlinkingButtons();
            }
            Detach();
            return true;
        }
        if (source == mQuit || source == mTutCancel)
        {
            AskQuit();
            return true;
        }
        if (source == mSaveGames || source == mLoadGames)
        {
            OpenGamefiles(source == mSaveGames);
            return true;
        }
        if (source == mMenu)
        {
            // Only the question is asked here. The answer arrives later as kUIEventDialogClosed,
            // with mMenu still stored.
            mPendingNoticeButton = mMenu;
            if (CQorNotice* notice = Notice())
                notice->ShowQuestion(BLWString(u"ID_QUIT_MISSION"), false, this, BLWString());
            return true;
        }
        if (source == mTutSkip)
        {
            // Skipping asks nothing. The first argument of SetPendingLoad is a mission number, as
            // in the restart below, so mission 1 is queued once the session has ended and this
            // menu is gone.
            EndGame();
            Detach();
            if (QOR::Game* game = QOR::Game::GetInstance())
                game->SetPendingLoad(1, false);
            return true;
        }
        if (source == mRestart)
        {
            AskRestart();
            return true;
        }
        return CQorSlidingDialog::OnEvent(event);
    }
    // Swallowed here, so the base class does not get to see these two kinds.
    if (kind == kUIEventDialogOpened || kind == kUIEventStateChanged)
        return true;
    if (kind == kUIEventDialogClosed && source != nullptr)
    {
        CQorNotice* notice = Notice();
        if (source != notice)
        {
            // a front-end screen closed over the menu
            for (QorGlobal id : {QorGlobal::kModsMenu, QorGlobal::kFreeplayMenu, QorGlobal::kMatchmaking,
                                 QorGlobal::kCredits, QorGlobal::kCampaignMenu, QorGlobal::kLoadSaveMenu})
            {
                if (source == QORInterface::GetGlobalDialog(id))
                {
                    Show();
                    return true;
                }
            }
            // The options menu is a front dialog and not a global one, so it cannot join the list
            // above.
            if (source == QORInterface::GetFrontDialog(QorFront::kOptionsMenu))
            {
                Show();
                return true;
            }
            return CQorSlidingDialog::OnEvent(event);
        }
        // The notice cannot be null here, as it equals the source tested above. An answer to
        // another owner's question, or one with no button stored, is reported as not handled.
        if (notice->GetOwner() != this || mPendingNoticeButton == nullptr)
            return false;
        Show();
        UIElement* pending = mPendingNoticeButton;
        // Any answer but OK ends here, with the menu shown again and the game untouched.
        if (!notice->IsAnsweredOk())
            return true;
        // The tutorial's cancel has the same outcome as the menu button: the session ends, the
        // main menu opens, and Detach then releases the theme and the background hold.
        if (pending == mMenu || pending == mTutCancel)
        {
            EndGame();
            if (QORInterface* gui = QORInterface::GetInstance())
                gui->ShowMainMenu();
            else if (auto* menu =
                         dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu)))
                menu->ShowInstantly();
            Detach();
        }
        else if (pending == mQuit)
        {
            // The callback may be unset, and then nothing happens. The menu stays attached; a
            // Detach that follows learns from wantsToQuit whether the program is ending.
            if (GetQorAppServices().requestQuit)
                GetQorAppServices().requestQuit();
        }
        else if (pending == mRestart)
        {
            Hide();
            if (EMusicManager* music = EMusicManager::GetInstance())
                music->StopAll();
            if (EScene* scene = EScene::GetInstance())
                scene->StopAllSounds();
            // Detach is not called on this path, so the theme has to be released by hand.
            StopMusic();
            // Kept signed until it has been tested: -1 turned into a uint32_t would be 4294967295
            // and be queued as a mission. Restarting mission 7 queues 7.
            const int32_t number = MissionNumber();
            if (QOR::Game* game = QOR::Game::GetInstance(); game != nullptr && number >= 0)
                game->SetPendingLoad(static_cast<uint32_t>(number), false);
        }
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}
