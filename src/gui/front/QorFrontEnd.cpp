/*
 * Connects the main menu's dialogs with the rest of the program. It keeps the notice and the
 * credits page, which are handed to QORInterface as raw pointers, and fills the hook tables of the
 * input, session and save-game code with small functions. Those functions look their dialog up in
 * QORInterface on each call, so they follow a menu that is made late or replaced and do nothing
 * where none is set. Escape runs through frontEndBack into a table of sub-pages, of which the
 * first attached one takes the key. RemoveFrontEndHooks has to undo what InstallFrontEndHooks
 * filled.
 */
#include "gui/front/QorFrontEnd.h"

#include "game/controller/CQorLobby.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCredits.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorMatchmaking.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorSlidingDialog.h"
#include "platform/kit/KitImage.h"
#include "platform/kit/KitRenderer.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

namespace
{

// Null when no main menu is handed in or the dialog there is of another type, so callers test the
// result before they use it.
CQorMainMenu* MadeMainMenu()
{
    return dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
}

// The renderer's last shown frame, top row first, as blue-green-red-unused.
bool ReadBackBuffer(std::vector<uint8_t>& bgrx, int32_t& width, int32_t& height)
{
    // The outputs are written only after the backend, the read and the size of the picture have
    // been checked, so a failed call leaves the caller's buffer and sizes as they were. The size
    // test needs three bytes per pixel: a 2 x 1 picture must hold at least 6 bytes and becomes 8
    // here.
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
        // Red and blue change places: source bytes 10, 20, 30 are written as 30, 20, 10, 0.
        bgrx[i * 4 + 0] = image.rgb[i * 3 + 2];
        bgrx[i * 4 + 1] = image.rgb[i * 3 + 1];
        bgrx[i * 4 + 2] = image.rgb[i * 3 + 0];
        bgrx[i * 4 + 3] = 0;
    }
    return true;
}

} // namespace

// Made on the first call and kept until the program ends, so the pointer that
// HandInFrontEndGlobals gives to the GUI root does not go stale while the program runs.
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
    // An attached menu is detached at once, without going through its Close. A menu that is made
    // but not attached takes the second branch too, so the page state is hidden in that case as
    // well.
    if (menu != nullptr && QORInterface::IsAttached(menu))
        menu->Detach();
    else if (QORInterface* gui = QORInterface::GetInstance())
        gui->GetMainMenu().Hide();
}

namespace
{

// A text field of the page that takes the keys.
bool HasEditingField(const UIElement& element)
{
    // Searches depth first and stops at the first field being edited, so a field nested in several
    // containers is found too. The element passed in is tested itself before its children.
    if (const UITextEdit* field = element.AsTextEdit(); field != nullptr && field->IsEditing())
        return true;
    const UIContainer* container = element.AsContainer();
    if (container == nullptr)
        return false;
    for (int32_t i = 0; i < container->GetChildCount(); ++i)
        if (const UIElement* child = container->GetChildAt(i); child != nullptr && HasEditingField(*child))
            return true;
    return false;
}

// One row of the Escape table: how to find the page, whether it holds the key back for now, and
// how it goes back. FrontEndBack calls all three without testing them for null, so a row must fill
// each of them.
struct FrontEndSubPage
{
    UIElement* (*page)();
    // a request of its own that keeps the key
    bool (*busy)(UIElement& page);
    void (*back)(UIElement& page);
};

UIElement* GlobalPage(QorGlobal id)
{
    return QORInterface::GetGlobalDialog(id);
}

void CloseSliding(UIElement& page)
{
    // A page of another type is left open, yet FrontEndBack still reports the key as used.
    if (auto* dialog = dynamic_cast<CQorSlidingDialog*>(&page))
        dialog->Close();
}

// Stands in the rows whose page has no pending request, so that the busy column is never empty.
bool NotBusy(UIElement& /*page*/)
{
    return false;
}

// The sub-pages in the order in which Escape asks them. The options menu
// is not one of them but closes on the key as well.
const FrontEndSubPage kFrontEndSubPages[] = {
    {[] { return QORInterface::GetFrontDialog(QorFront::kOptionsMenu); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kModsMenu); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kFreeplayMenu); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kFreeplayHighscore); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kFreeplayPlusaraMenu); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kAchievements); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kCredits); }, NotBusy,
     [](UIElement& page)
     {
         if (auto* credits = dynamic_cast<CQorCredits*>(&page))
             credits->Back();
     }},
    {[] { return GlobalPage(QorGlobal::kCampaignMenu); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kLoadSaveMenu); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kCampaignHighscore); }, NotBusy, CloseSliding},
    {[] { return GlobalPage(QorGlobal::kMatchmaking); },
     [](UIElement& page)
     {
         // While the version check is pending the page stays open and Escape has no effect on it.
         const auto* matchmaking = dynamic_cast<const CQorMatchmaking*>(&page);
         return matchmaking != nullptr && matchmaking->IsVersionCheckPending();
     },
     CloseSliding},
    {[] { return GlobalPage(QorGlobal::kCreateServer); }, NotBusy, CloseSliding},
    // the lobby is left as by its back button
    {[] { return GlobalPage(QorGlobal::kLobby); }, NotBusy,
     [](UIElement& /*page*/)
     {
         if (CQorLobby* lobby = CQorLobby::GetInstance())
             lobby->Leave();
     }},
};

// Returns true when a sub-page is open, even if that page refuses to go back, and false when none
// is. With the options menu and the credits both attached, one press closes the options menu,
// which comes first in the table, and the credits wait for the next press.
bool FrontEndBack()
{
    // The notice is not a row of the table. It is looked at once before the loop, because while it
    // is open it blocks the back step of whichever page is found.
    const UIElement* notice = QORInterface::GetGlobalDialog(QorGlobal::kNotice);
    const bool noticeOpen = notice != nullptr && QORInterface::IsAttached(notice);
    for (const FrontEndSubPage& entry : kFrontEndSubPages)
    {
        UIElement* page = entry.page();
        if (page == nullptr || !QORInterface::IsAttached(page))
            continue;
        // an open question, text field or request keeps the key
        if (!noticeOpen && !HasEditingField(*page) && !entry.busy(*page))
            entry.back(*page);
        // Leaving the loop here limits a key press to one page. Going on after a busy page would
        // close another one behind it.
        return true;
    }
    return false;
}

} // namespace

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
    // Escape: the first open sub-page of the front end goes back, in the
    // order of the table; a busy one keeps the key.
    input.frontEndBack = [] { return FrontEndBack(); };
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
        // The notice is opened with an empty text first, and the real text is then set straight on
        // its text element, which bypasses the text id that ShowMessage would take.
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
            // A detached menu is brought up instantly, an attached one is just shown. The
            // attachment is tested again afterwards, so that the buttons slide out only on a menu
            // that really is attached.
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
        // Credits that are already open are left alone rather than started again.
        if (credits != nullptr && !QORInterface::IsAttached(credits))
            credits->ShowInstantly();
    };
    GetSaveGameHooks().captureThumbnail = [](uint8_t* pixels, int32_t width, int32_t height)
    {
        CQorMainMenu* menu = MadeMainMenu();
        // The caller's buffer is trusted to hold kThumbBytes, so any size other than that of the
        // thumbnail is refused before a byte is written. Success also needs the menu to report
        // exactly that many bytes, so a partial picture counts as a failure.
        if (menu == nullptr || width != CQorMainMenu::kThumbWidth || height != CQorMainMenu::kThumbHeight)
            return false;
        return menu->GetSaveGameThumbnail(pixels, CQorMainMenu::kThumbBytes, nullptr, nullptr, nullptr) ==
               CQorMainMenu::kThumbBytes;
    };
    GetQorSceneCapture().read = ReadBackBuffer;
}

void RemoveFrontEndHooks()
{
    // Mirrors InstallFrontEndHooks entry by entry. A hook added there needs its line here, or it
    // would still be set after the interface is gone.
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
