#include "gui/front/QorFrontEnd.h"

#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorCredits.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSettings.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitRenderer.h"
#include "ui/UIStaticText.h"

namespace
{

CQorMainMenu* MadeMainMenu()
{
    return dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
}

// The renderer's last shown frame, top row first, as blue-green-red-unused.
bool ReadBackBuffer(std::vector<uint8_t>& bgrx, int32_t& width, int32_t& height)
{
    const kit::RenderBackend* backend = kit::GetRenderer().GetBackend();
    kit::Image image;
    if (backend == nullptr || !backend->ReadBackBuffer(image) || image.width <= 0 || image.height <= 0 ||
        image.rgb.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        return false;
    width = image.width;
    height = image.height;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    bgrx.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i)
    {
        bgrx[i * 4 + 0] = image.rgb[i * 3 + 2];
        bgrx[i * 4 + 1] = image.rgb[i * 3 + 1];
        bgrx[i * 4 + 2] = image.rgb[i * 3 + 0];
        bgrx[i * 4 + 3] = 0;
    }
    return true;
}

} // namespace

CQorNotice& GetQorNotice()
{
    static CQorNotice notice;
    return notice;
}

CQorCredits& GetQorCredits()
{
    static CQorCredits credits;
    return credits;
}

void HandInFrontEndGlobals()
{
    // an owner's own choice (a test's dialog) stays
    if (QORInterface::GetGlobalDialog(QorGlobal::kNotice) == nullptr)
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, &GetQorNotice());
    if (QORInterface::GetGlobalDialog(QorGlobal::kCredits) == nullptr)
        QORInterface::SetGlobalDialog(QorGlobal::kCredits, &GetQorCredits());
}

void CloseMainMenu()
{
    CQorMainMenu* menu = MadeMainMenu();
    if (menu != nullptr && QORInterface::IsAttached(menu))
        menu->Detach();
    else if (QORInterface* gui = QORInterface::GetInstance())
        gui->GetMainMenu().Hide();
}

void InstallFrontEndHooks()
{
    InputHooks& input = GetInputHooks();
    input.isMainMenuActive = []
    {
        const CQorMainMenu* menu = MadeMainMenu();
        return menu != nullptr && QORInterface::IsAttached(menu);
    };
    input.slideBackMainMenu = []
    {
        if (CQorMainMenu* menu = MadeMainMenu())
            menu->Close();
    };
    // the credits page goes back to the menu on Escape
    input.frontEndBack = []
    {
        // an open options, modifications or freeplay menu closes (not under
        // a notice)
        const UIElement* notice = QORInterface::GetGlobalDialog(QorGlobal::kNotice);
        for (UIElement* menu : {QORInterface::GetFrontDialog(QorFront::kOptionsMenu),
                                QORInterface::GetGlobalDialog(QorGlobal::kModsMenu),
                                QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu)})
        {
            if (menu == nullptr || !QORInterface::IsAttached(menu))
                continue;
            if (notice == nullptr || !QORInterface::IsAttached(notice))
                static_cast<CQorSlidingDialog*>(menu)->Close();
            return true;
        }
        // the campaign menu goes back (or keeps the key while it slides)
        if (auto* campaign =
                dynamic_cast<CQorCampaignMenu*>(QORInterface::GetGlobalDialog(QorGlobal::kCampaignMenu));
            campaign != nullptr && QORInterface::IsAttached(campaign))
        {
            campaign->Close();
            return true;
        }
        // the load and save menu goes back to the campaign menu
        if (auto* loadSave =
                dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kLoadSaveMenu));
            loadSave != nullptr && QORInterface::IsAttached(loadSave))
        {
            loadSave->Close();
            return true;
        }
        auto* credits = dynamic_cast<CQorCredits*>(QORInterface::GetGlobalDialog(QorGlobal::kCredits));
        return credits != nullptr && credits->Back();
    };
    input.hideMainMenuPage = []
    {
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->GetMainMenu().Hide();
    };
    // the text is shown as it stands, never looked up as a text id
    input.showPatchNotice = [](const BLWString& text)
    {
        auto* notice = dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
        if (notice == nullptr)
            return;
        notice->ShowMessage(BLWString(), true, false, nullptr);
        if (UIStaticText* message = notice->GetMessageText())
            message->SetText(text);
    };
    SessionHooks& session = GetSessionHooks();
    session.isAlternativeEdition = [] { return IsVx4200Mode(); };
    // a campaign mission's start lets the menus' backdrop go at once
    session.releaseMainMenuVideo = []
    {
        if (auto* layer =
                dynamic_cast<CQorMainMenuVideo*>(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo)))
            layer->HideCounted(true);
    };
    // the campaign's end: the menu with its buttons out under the credits,
    // which bring them back when they close
    session.showMenuWithCredits = []
    {
        if (CQorMainMenu* menu = MadeMainMenu())
        {
            if (!QORInterface::IsAttached(menu))
                menu->ShowInstantly();
            else
                menu->Show();
            if (QORInterface::IsAttached(menu))
                menu->SlideButtonsOut();
        }
        else if (QORInterface* gui = QORInterface::GetInstance())
            gui->ShowMainMenu();
        auto* credits = dynamic_cast<CQorCredits*>(QORInterface::GetGlobalDialog(QorGlobal::kCredits));
        if (credits != nullptr && !QORInterface::IsAttached(credits))
            credits->ShowInstantly();
    };
    GetSaveGameHooks().captureThumbnail = [](uint8_t* pixels, int32_t width, int32_t height)
    {
        CQorMainMenu* menu = MadeMainMenu();
        if (menu == nullptr || width != CQorMainMenu::kThumbWidth || height != CQorMainMenu::kThumbHeight)
            return false;
        return menu->GetSaveGameThumbnail(pixels, CQorMainMenu::kThumbBytes, nullptr, nullptr, nullptr) ==
               CQorMainMenu::kThumbBytes;
    };
    GetQorSceneCapture().read = ReadBackBuffer;
}

void RemoveFrontEndHooks()
{
    InputHooks& input = GetInputHooks();
    input.isMainMenuActive = nullptr;
    input.slideBackMainMenu = nullptr;
    input.frontEndBack = nullptr;
    input.hideMainMenuPage = nullptr;
    input.showPatchNotice = nullptr;
    SessionHooks& session = GetSessionHooks();
    session.isAlternativeEdition = nullptr;
    session.releaseMainMenuVideo = nullptr;
    session.showMenuWithCredits = nullptr;
    GetSaveGameHooks().captureThumbnail = nullptr;
    GetQorSceneCapture().read = nullptr;
}
