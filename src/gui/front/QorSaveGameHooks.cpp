#include "gui/front/QorSaveGameHooks.h"

#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorGamefiles.h"
#include "gui/front/QorMainMenuInGame.h"

namespace
{

CQorGamefiles* Gamefiles()
{
    return dynamic_cast<CQorGamefiles*>(QORInterface::GetIngameDialog(QorIngame::kGamefiles));
}

} // namespace

void InstallSaveGameGuiHooks()
{
    InputHooks& input = GetInputHooks();
    input.isSaveFilesDialogShown = []
    {
        const CQorGamefiles* files = Gamefiles();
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
        if (QORInterface::IsAttached(menu))
            menu->Close();
        else
            menu->ShowInstantly();
    };
    input.loadGame = [](const char* path) { return LoadGame(BLString(path != nullptr ? path : "")); };
}

void RemoveSaveGameGuiHooks()
{
    InputHooks& input = GetInputHooks();
    input.isSaveFilesDialogShown = nullptr;
    input.slideOutSaveFilesDialog = nullptr;
    input.openInGameMenu = nullptr;
    input.loadGame = nullptr;
}

bool SaveGameGuiHooksInstalled()
{
    const InputHooks& input = GetInputHooks();
    return input.isSaveFilesDialogShown && input.slideOutSaveFilesDialog && input.openInGameMenu &&
           input.loadGame;
}
