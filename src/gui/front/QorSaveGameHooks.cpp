/*
 * Connects the game controller's save and input callbacks to the dialogs of the interface. Each
 * lambda looks its dialog up when called, so it works with whatever is registered at that moment
 * and does nothing, or answers false, when the dialog is absent. The save notice is the exception:
 * it is remembered between showing and closing.
 */
#include "gui/front/QorSaveGameHooks.h"

#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorGamefiles.h"
#include "gui/front/QorMainMenuInGame.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorPauseMenuHooks.h"

namespace
{

CQorGamefiles* Gamefiles()
{
    return dynamic_cast<CQorGamefiles*>(QORInterface::GetIngameDialog(QorIngame::kGamefiles));
}

// The notice the save shows: the in-game one while the in-game set has
// one, else the main menu's.
CQorNotice* g_saveNotice = nullptr;

CQorNotice* SaveNotice()
{
    // The in-game notice alone is not enough; the in-game page must exist too, otherwise the main
    // menu's notice is used.
    if (auto* ingame = dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kIngameNotice));
        ingame != nullptr && QORInterface::GetIngameDialog(QorIngame::kPage) != nullptr)
        return ingame;
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

} // namespace

void InstallSaveGameGuiHooks()
{
    SaveGameHooks& save = GetSaveGameHooks();
    save.showSaveNotice = [](const char* textId)
    {
        // Remembered so that closing reaches the notice that was opened, even if the choice in
        // SaveNotice would come out differently by then.
        g_saveNotice = SaveNotice();
        if (g_saveNotice == nullptr)
            return;
        g_saveNotice->ShowMessage(BLWString(textId != nullptr ? textId : ""), false, true, nullptr);
        // drawn at once: the writing keeps the frame loop waiting
        if (GetQorAppServices().renderFrameNow)
            GetQorAppServices().renderFrameNow();
    };
    save.closeSaveNotice = []
    {
        CQorNotice* notice = g_saveNotice;
        // Forgotten before detaching, so a second close does nothing. The attached test covers a
        // notice that has been closed in the meantime.
        g_saveNotice = nullptr;
        if (notice != nullptr && QORInterface::IsAttached(notice))
            notice->Detach();
    };

    InputHooks& input = GetInputHooks();
    input.isSaveFilesDialogShown = []
    {
        const CQorGamefiles* files = Gamefiles();
        // The dialog must be both attached and awake to count as shown.
        return files != nullptr && QORInterface::IsAttached(files) && !files->IsSleeping();
    };
    input.slideOutSaveFilesDialog = []
    {
        if (CQorGamefiles* files = Gamefiles())
            files->Close();
    };
    input.openInGameMenu = []
    {
        auto* menu =
            dynamic_cast<CQorMainMenuInGame*>(QORInterface::GetFrontDialog(QorFront::kMainMenuInGame));
        if (menu == nullptr)
            return;
        // Acts as a toggle: an attached menu is closed, otherwise it is opened.
        if (QORInterface::IsAttached(menu))
            menu->Close();
        else
            menu->ShowInstantly();
    };
    input.loadGame = [](const char* path) { return LoadGame(BLString(path != nullptr ? path : "")); };
    InstallQorPauseMenuHooks();
}

void RemoveSaveGameGuiHooks()
{
    GetSaveGameHooks().showSaveNotice = nullptr;
    GetSaveGameHooks().closeSaveNotice = nullptr;
    // Only the pointer is dropped; a notice still on screen is not detached here.
    g_saveNotice = nullptr;
    InputHooks& input = GetInputHooks();
    input.isSaveFilesDialogShown = nullptr;
    input.slideOutSaveFilesDialog = nullptr;
    input.openInGameMenu = nullptr;
    input.loadGame = nullptr;
    RemoveQorPauseMenuHooks();
}

bool SaveGameGuiHooksInstalled()
{
    const InputHooks& input = GetInputHooks();
    const SaveGameHooks& save = GetSaveGameHooks();
    // True only when all six callbacks are filled. The pause-menu hooks installed alongside are
    // not part of the answer.
    return input.isSaveFilesDialogShown && input.slideOutSaveFilesDialog && input.openInGameMenu &&
           input.loadGame && save.showSaveNotice && save.closeSaveNotice;
}
