/*
 * Fills two tables of callbacks, InterfaceHooks and TutorialHooks, with lambdas that turn a
 * script's request into calls on the GUI's dialogs. FindHudDialog resolves a HudDialog to a
 * vehicle browser or an in-game dialog, and a dynamic_cast narrows the result where a subclass's
 * method is needed. The lambdas capture nothing and look their target up on each call, so the
 * tables hold no pointer to a dialog. For the command bar and the vehicle lists, a script view
 * stored in the dialog is refreshed from live data before its address is handed out.
 */
#include "gui/hud/HudScriptHooks.h"

#include "game/commands/ECommand.h"
#include "game/controller/UnitCatalogue.h"
#include "game/missions/TutorialHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/HudHelpers.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorCameraUnderHeliIcon.h"
#include "gui/hud/QorMessageTicker.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorPopUpMenu.h"
#include "gui/hud/QorRadar.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/SupervisorPlayer.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "ui/UIManager.h"

namespace
{

// The department of a vehicle list dialog, or null for another dialog.
const char16_t* DepartmentOf(HudDialog dialog)
{
    // These strings are the keys FindVehicleBrowser is asked with, so they have to match the
    // spelling the browsers are registered under.
    switch (dialog)
    {
    case HudDialog::FireDeptList:
        return u"Fire Dept";
    case HudDialog::AmbulanceList:
        return u"Ambulance";
    case HudDialog::PoliceList:
        return u"Police";
    case HudDialog::THWList:
        return u"THW";
    default:
        return nullptr;
    }
}

// Gives kCount for a dialog without an in-game id here, such as MessageTicker or the four
// department lists. FindHudDialog reads kCount as "no dialog" and must not pass it on as an id.
QorIngame IngameOf(HudDialog dialog)
{
    switch (dialog)
    {
    case HudDialog::Radar:
        return QorIngame::kRadar;
    case HudDialog::Navigator:
        return QorIngame::kNavigator;
    case HudDialog::InfoBar:
        return QorIngame::kInfos;
    case HudDialog::CommandBar:
        return QorIngame::kActions;
    case HudDialog::Objectives:
        return QorIngame::kObjectives;
    case HudDialog::VehicleInfo:
        return QorIngame::kVehicleInfo;
    case HudDialog::BaseWindow:
        return QorIngame::kBaseWindow;
    case HudDialog::HelpText:
        return QorIngame::kHelptextWindow;
    case HudDialog::MainMenu:
        return QorIngame::kPausePage;
    case HudDialog::PopUpMenu:
        return QorIngame::kPopUpMenu;
    default:
        return QorIngame::kCount;
    }
}

// Null has two meanings here: the dialog does not exist, or it exists but does not slide. Rows
// that treat a plain dialog differently therefore ask FindHudDialog again after a null from here.
CQorSlidingDialog* Sliding(HudDialog dialog)
{
    return dynamic_cast<CQorSlidingDialog*>(FindHudDialog(dialog));
}

// The dynamic_cast also turns a missing dialog into null, so one test by the caller covers both a
// missing dialog and one of another class.
template <class T>
T* Made(HudDialog dialog)
{
    return dynamic_cast<T*>(FindHudDialog(dialog));
}

// The script's view of a list follows the list's rows, named by the units'
// ids in the catalogue; the selection stays on its name while the row is
// there.
void FollowRows(HudVehicleList& view, std::vector<BLString> names)
{
    // The selected name is copied before anything is rebuilt, because mSelected is an index into
    // the old rows and means nothing for the new ones. The range test covers -1 and an index past
    // the end.
    BLString selected;
    if (view.mSelected >= 0 && view.mSelected < static_cast<int32_t>(view.mEntries.size()))
        selected = view.mEntries[static_cast<size_t>(view.mSelected)].mName;
    std::vector<HudVehicleList::Entry> entries;
    entries.reserve(names.size());
    // Stays -1 when the selected name is no longer among the rows. Example: old rows A=1, B=2 with
    // index 1 selected and new names C, A, B give C=0, A=1, B=2, and the selection moves to index
    // 2 with B.
    view.mSelected = -1;
    for (BLString& name : names)
    {
        int32_t value = 0;
        for (const HudVehicleList::Entry& old : view.mEntries)
            if (old.mName == name)
                value = old.mValue;
        // Both this comparison and the value lookup above need the name intact, so they come
        // before the push_back that moves it away. entries.size() is still the index this row is
        // about to get.
        if (!selected.IsEmpty() && name == selected)
            view.mSelected = static_cast<int32_t>(entries.size());
        entries.push_back(HudVehicleList::Entry{std::move(name), value});
    }
    // The old rows are replaced only after the loop, since it reads their values. A name that
    // drops out loses its value and starts again at 0 if it comes back.
    view.mEntries = std::move(entries);
}

// Rebuilds the rows on every call, so pointers or indexes into mEntries taken from an earlier call
// may no longer fit. The view itself belongs to the browser. A dialog without a department gives
// null, as does a department whose browser is not found.
HudVehicleList* BrowserView(HudDialog dialog)
{
    const char16_t* department = DepartmentOf(dialog);
    VehicleBrowser* browser = department != nullptr ? FindVehicleBrowser(BLWString(department)) : nullptr;
    if (browser == nullptr)
        return nullptr;
    std::vector<BLString> names;
    // Rows without an entry or a unit are skipped, so an index in the script view counts only the
    // rows that have a unit and can be lower than the row's index in the list. Without a list the
    // view becomes empty and its selection -1.
    if (UIQorVehicleList* list = browser->GetList())
        for (int32_t i = 0; i < list->GetItemCount(); ++i)
            if (const VehicleEntry* entry = list->GetEntry(i); entry != nullptr && entry->unit != nullptr)
                names.push_back(entry->unit->mId.ToNarrow());
    FollowRows(browser->GetScriptView(), std::move(names));
    return &browser->GetScriptView();
}

// The rows come from the crew in VehicleInfo's shared record, not from the panel itself, but the
// panel must exist because it owns the view. Crew entries with an empty unit name get no row.
HudVehicleList* InfoPanelView()
{
    VehicleInfo* info = Made<VehicleInfo>(HudDialog::VehicleInfo);
    if (info == nullptr)
        return nullptr;
    std::vector<BLString> names;
    for (const VehicleCrewType& crew : VehicleInfo::GetRecord().mCrew)
        if (!crew.mUnitName.IsEmpty())
            names.push_back(crew.mUnitName.ToNarrow());
    FollowRows(info->GetScriptView(), std::move(names));
    return &info->GetScriptView();
}

// The command bar's buttons as the scripts name them: its listed commands
// in button order, and the current command.
HudCommandBar* CommandBarView()
{
    CQorActions* bar = Made<CQorActions>(HudDialog::CommandBar);
    if (bar == nullptr)
        return nullptr;
    HudCommandBar& view = bar->GetScriptView();
    std::vector<HudCommandBar::Button> buttons;
    for (const auto& [position, command] : bar->GetListedCommands())
    {
        (void)position;
        if (command == nullptr)
            continue;
        // A button starts inactive and takes over the active flag of the old button with the same
        // command name. The flag thus follows the command when its position changes, and goes when
        // the command leaves the bar.
        HudCommandBar::Button button{command->GetName(), false};
        for (const HudCommandBar::Button& old : view.mCommandButtons)
            if (old.mCommand == button.mCommand)
                button.mActive = old.mActive;
        buttons.push_back(std::move(button));
    }
    view.mCommandButtons = std::move(buttons);
    // The selection is kept as an index, unlike in FollowRows. With four buttons left, index 3
    // stays and index 4 becomes -1. The cast to a signed type lets -1 pass the comparison
    // unchanged; against an unsigned size it would count as a huge number.
    if (view.mSelectedCommand >= static_cast<int32_t>(view.mCommandButtons.size()))
        view.mSelectedCommand = -1;
    // Read afresh on each call, so the name follows the bar's current command; it is empty when
    // the bar has none.
    view.mCurrentCommand =
        bar->GetCurrentCommand() != nullptr ? bar->GetCurrentCommand()->GetName() : BLString();
    return &view;
}

// Accepts a null dialog and a dialog without the named child and does nothing in both cases, which
// lets SetSlideButtons pass on its lookup untested.
void ShowButton(UIElement* dialog, const char* id, bool shown)
{
    if (dialog == nullptr)
        return;
    auto* button = dynamic_cast<UIElement*>(dialog->FindById(BLString(id)));
    if (button == nullptr)
        return;
    if (shown)
        button->Show();
    else
        button->Hide();
}

void SetSlideButtons(HudDialog dialog, bool openShown, bool closeShown)
{
    UIElement* made = FindHudDialog(dialog);
    ShowButton(made, "btnOpen", openShown);
    ShowButton(made, "btnClose", closeShown);
}

void SetNavigatorButtonsEnabled(bool enabled)
{
    if (CQorNavigator* navigator = Made<CQorNavigator>(HudDialog::Navigator))
    {
        if (enabled)
            navigator->EnableAll();
        else
            navigator->DisableAll();
    }
}

// Fills the rows that address any dialog by its HudDialog value. A dialog that is not found makes
// an action do nothing, while isHidden answers true and isOpen false.
void InstallDialogRows(InterfaceHooks& hooks)
{
    // the message ticker is no element of its own: it writes into the
    // dialog that hosts it
    hooks.dialogExists = [](HudDialog dialog)
    {
        // The ticker needs its own test because FindHudDialog gives null for MessageTicker. For
        // the same reason setVisible and the slide rows have no effect on it.
        return dialog == HudDialog::MessageTicker ? CQorMessageTicker::GetInstance() != nullptr
                                                  : FindHudDialog(dialog) != nullptr;
    };
    hooks.setVisible = [](HudDialog dialog, bool visible)
    {
        UIElement* made = FindHudDialog(dialog);
        if (made == nullptr)
            return;
        if (visible)
            made->Show();
        else
            made->Hide();
    };
    hooks.isHidden = [](HudDialog dialog)
    {
        const UIElement* made = FindHudDialog(dialog);
        return made == nullptr || made->IsSleeping();
    };
    hooks.slideOpen = [](HudDialog dialog, float delay)
    {
        // A dialog that cannot slide is shown at once, and the delay is not used for it.
        if (CQorSlidingDialog* made = Sliding(dialog))
            made->SlideIn(delay);
        else if (UIElement* plain = FindHudDialog(dialog))
            plain->Show();
    };
    hooks.slideClose = [](HudDialog dialog)
    {
        if (CQorSlidingDialog* made = Sliding(dialog))
            made->SlideOut();
        else if (UIElement* plain = FindHudDialog(dialog))
            plain->Hide();
    };
    // closed at once, without the slide
    hooks.setClosed = [](HudDialog dialog)
    {
        if (CQorSlidingDialog* made = Sliding(dialog))
        {
            // SlideOut comes first to start the normal closing, and SnapClosed then ends it
            // without the movement.
            made->SlideOut();
            made->SnapClosed();
        }
        else if (UIElement* plain = FindHudDialog(dialog))
            plain->Hide();
    };
    hooks.showInstantly = [](HudDialog dialog)
    {
        CQorSlidingDialog* made = Sliding(dialog);
        if (made == nullptr)
            return;
        // attaching again would make its children a second time
        if (made->IsAttached())
        {
            made->Show();
            made->SnapOpen();
        }
        else
            made->ShowInstantly();
    };
    hooks.isOpen = [](HudDialog dialog)
    {
        if (const CQorSlidingDialog* made = Sliding(dialog))
            return made->IsOpen();
        const UIElement* plain = FindHudDialog(dialog);
        // A plain dialog has no open state of its own, so it counts as open while it has a parent
        // and is not asleep.
        return plain != nullptr && plain->GetParent() != nullptr && !plain->IsSleeping();
    };
}

// Fills the rows that concern one particular part of the HUD. Values are handed straight to the
// object that keeps them, so a value set while that object does not exist is dropped and not
// applied later.
void InstallStateRows(InterfaceHooks& hooks)
{
    // the scripts' lock is the HUD's ordering lock
    hooks.setVehicleListsLocked = [](bool locked) { SetOrderingLocked(locked); };
    hooks.lockToBlinkingButtons = [](bool locked)
    {
        if (CQorNavigator* navigator = Made<CQorNavigator>(HudDialog::Navigator))
            navigator->LockHudToBlinking(locked);
    };
    hooks.resetHudLayout = []
    {
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->ResetHud();
    };
    hooks.setObjectivesOption = [](uint8_t value)
    {
        if (CQorObjectives* objectives = Made<CQorObjectives>(HudDialog::Objectives))
            objectives->SetOptionByte(value);
    };
    hooks.setRadarMap = [](const BLString& picture)
    {
        if (CQorRadar* radar = Made<CQorRadar>(HudDialog::Radar))
            radar->SetMapImage(BLWString(picture.GetText()));
    };
    // The pointer leads into the command bar itself, so it is good only while that dialog lives.
    // Scripts should fetch it anew, which also refreshes the buttons.
    hooks.commandBar = []() -> HudCommandBar* { return CommandBarView(); };
    hooks.vehicleList = [](HudDialog dialog) -> HudVehicleList*
    { return dialog == HudDialog::VehicleInfo ? InfoPanelView() : BrowserView(dialog); };
    // the open and close buttons of the navigator blink; the base window's
    // own row keeps its blinking
    hooks.setBlinking = [](HudDialog dialog, bool blinking)
    {
        if (dialog != HudDialog::Navigator)
            return;
        if (CQorNavigator* navigator = Made<CQorNavigator>(HudDialog::Navigator))
            navigator->SetOpenButtonsBlinking(blinking);
    };
    hooks.blinkCommand = [](const char* command, bool blinking)
    {
        CQorPopUpMenu* menu = Made<CQorPopUpMenu>(HudDialog::PopUpMenu);
        // The null test on the command stands before the BLString is built from it. The answer is
        // false without a menu or a command, otherwise whatever the menu reports.
        return menu != nullptr && command != nullptr && menu->BlinkCommand(BLString(command), blinking);
    };
    // a press of the named button: its command becomes the bar's current one
    hooks.pressEquipment = [](const BLString& command)
    {
        CQorActions* bar = Made<CQorActions>(HudDialog::CommandBar);
        if (bar == nullptr)
            return;
        for (const auto& [position, listed] : bar->GetListedCommands())
        {
            (void)position;
            // The name is compared without regard to case and the first match wins. A command the
            // bar does not list changes nothing.
            if (listed != nullptr && listed->GetName().EqualsNoCase(command))
            {
                bar->SetCurrentCommand(listed);
                return;
            }
        }
    };
    hooks.setTickerValue = [](float value)
    {
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->SetFloatOption(value);
    };
    hooks.setVehicleListsAutoClose = [](bool on)
    {
        // Reaches the browsers that exist at this moment; the setting is not remembered here for
        // one made later.
        for (VehicleBrowser* browser : VehicleBrowser::GetAll())
            browser->SetAutoClose(on);
    };
    hooks.setCursorHidden = [](bool hidden)
    {
        UIManager* ui = UIManager::GetInstance();
        MouseCursor* cursor = ui != nullptr ? ui->GetCursor() : nullptr;
        if (cursor == nullptr)
            return;
        if (hidden)
            cursor->Hide();
        else
            cursor->Show();
    };
    hooks.setRadarMessageColor = [](const float color[4])
    {
        if (CQorRadar* radar = Made<CQorRadar>(HudDialog::Radar))
            radar->SetMessageColor(color);
    };
    hooks.setPointsText = [](const BLWString& text)
    {
        if (CQorNavigator* navigator = Made<CQorNavigator>(HudDialog::Navigator))
            navigator->SetPointsText(text);
    };
}

// Fills the rows the tutorial missions use. They share the lookup helpers above but live in a
// separate table, so they have their own installed check.
void InstallTutorialRows(TutorialHooks& hooks)
{
    hooks.playSupervisorWithoutText = [](const BLWString& key)
    {
        if (SupervisorPlayer* player = SupervisorPlayer::GetInstance())
            player->Play(key);
    };
    hooks.isNoticeAccepted = []
    {
        // The notice is a global dialog, not one of the in-game set, so it is not looked up
        // through FindHudDialog. Without a notice the answer is no.
        const auto* notice =
            dynamic_cast<const CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
        return notice != nullptr && notice->IsAnsweredOk();
    };
    hooks.highlightCommand = [](const BLString& command)
    {
        if (CQorActions* bar = Made<CQorActions>(HudDialog::CommandBar))
            bar->HighlightCommandByName(command.GetText());
    };
    hooks.clearCommandHighlight = []
    {
        if (CQorActions* bar = Made<CQorActions>(HudDialog::CommandBar))
        {
            // Commands and equipment are highlighted through separate indexes, and -1 clears each;
            // resetting one would leave the other as it is.
            bar->SetHighlightedIndex(-1);
            bar->SetHighlightedEquipmentIndex(-1);
        }
    };
    hooks.hideCameraIconWindow = []
    {
        if (CQorCameraUnderHeliIcon* icon = CQorCameraUnderHeliIcon::GetInstance())
            icon->Hide();
    };
    hooks.showCameraIconWindow = []
    {
        // Showing requires the icon to be attached, while hiding does not. A tutorial step can
        // therefore ask for the icon when it is not in use without bringing it up.
        if (CQorCameraUnderHeliIcon* icon = CQorCameraUnderHeliIcon::GetInstance();
            icon != nullptr && icon->IsAttached())
            icon->Show();
    };
    hooks.restoreTutorialButtons = []
    {
        // Brings back both slide buttons on the info bar, the navigator and the objectives window,
        // whatever setSlideButtons did to them before, and then enables the navigator's buttons.
        for (HudDialog dialog : {HudDialog::InfoBar, HudDialog::Navigator, HudDialog::Objectives})
            SetSlideButtons(dialog, true, true);
        SetNavigatorButtonsEnabled(true);
    };
    hooks.isSupervisorBusy = []
    {
        const SupervisorPlayer* player = SupervisorPlayer::GetInstance();
        // A hint still waiting in the queue counts as busy even when nothing is playing, so a
        // script that waits on this does not go on between two hints.
        return player != nullptr && (player->GetQueuedHints() > 0 || player->IsPlaying());
    };
    hooks.setSlideButtons = [](HudDialog dialog, bool openShown, bool closeShown)
    { SetSlideButtons(dialog, openShown, closeShown); };
    hooks.setNavigatorButtonsEnabled = [](bool enabled) { SetNavigatorButtonsEnabled(enabled); };
    hooks.restoreObjectivesWindow = []
    {
        if (CQorObjectives* objectives = Made<CQorObjectives>(HudDialog::Objectives))
            objectives->RestoreCollapsed();
    };
}

} // namespace

// Departments are tried first because IngameOf has no id for them. The result can be null at any
// time, so callers test it on each use instead of keeping it.
UIElement* FindHudDialog(HudDialog dialog)
{
    if (const char16_t* department = DepartmentOf(dialog))
        return FindVehicleBrowser(BLWString(department));
    const QorIngame id = IngameOf(dialog);
    return id != QorIngame::kCount ? QORInterface::GetIngameDialog(id) : nullptr;
}

// Overwrites its own rows and leaves the others in both tables alone, so calling it twice does no
// harm. A row added to one of the three functions here also belongs in RemoveHudScriptHooks and in
// the matching installed check.
void InstallHudScriptHooks()
{
    InstallDialogRows(GetInterfaceHooks());
    InstallStateRows(GetInterfaceHooks());
    InstallTutorialRows(GetTutorialHooks());
}

// Clears row by row instead of resetting the tables, because other dialogs fill further rows of
// the same tables and those must stay.
void RemoveHudScriptHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.dialogExists = nullptr;
    hooks.setVisible = nullptr;
    hooks.isHidden = nullptr;
    hooks.slideOpen = nullptr;
    hooks.slideClose = nullptr;
    hooks.setClosed = nullptr;
    hooks.showInstantly = nullptr;
    hooks.isOpen = nullptr;
    hooks.setVehicleListsLocked = nullptr;
    hooks.lockToBlinkingButtons = nullptr;
    hooks.resetHudLayout = nullptr;
    hooks.setObjectivesOption = nullptr;
    hooks.setRadarMap = nullptr;
    hooks.commandBar = nullptr;
    hooks.vehicleList = nullptr;
    hooks.setBlinking = nullptr;
    hooks.blinkCommand = nullptr;
    hooks.pressEquipment = nullptr;
    hooks.setTickerValue = nullptr;
    hooks.setVehicleListsAutoClose = nullptr;
    hooks.setCursorHidden = nullptr;
    hooks.setRadarMessageColor = nullptr;
    hooks.setPointsText = nullptr;
    TutorialHooks& tutorial = GetTutorialHooks();
    tutorial.playSupervisorWithoutText = nullptr;
    tutorial.isNoticeAccepted = nullptr;
    tutorial.highlightCommand = nullptr;
    tutorial.clearCommandHighlight = nullptr;
    tutorial.hideCameraIconWindow = nullptr;
    tutorial.showCameraIconWindow = nullptr;
    tutorial.restoreTutorialButtons = nullptr;
    tutorial.isSupervisorBusy = nullptr;
    tutorial.setSlideButtons = nullptr;
    tutorial.setNavigatorButtonsEnabled = nullptr;
    tutorial.restoreObjectivesWindow = nullptr;
}

// True only when all the rows of InstallDialogRows and InstallStateRows are filled. It tests that
// they are filled, not by whom: HudStandIn::InstallInterfaceHooks fills the same rows and makes
// this true as well.
bool HudScriptHooksInstalled()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return hooks.dialogExists && hooks.setVisible && hooks.isHidden && hooks.slideOpen && hooks.slideClose &&
           hooks.setClosed && hooks.showInstantly && hooks.isOpen && hooks.setVehicleListsLocked &&
           hooks.lockToBlinkingButtons && hooks.resetHudLayout && hooks.setObjectivesOption &&
           hooks.setRadarMap && hooks.commandBar && hooks.vehicleList && hooks.setBlinking &&
           hooks.blinkCommand && hooks.pressEquipment && hooks.setTickerValue &&
           hooks.setVehicleListsAutoClose && hooks.setCursorHidden && hooks.setRadarMessageColor &&
           hooks.setPointsText;
}

// Covers the rows of InstallTutorialRows only; the tutorial notice's rows are not part of the
// answer.
bool HudTutorialHooksInstalled()
{
    const TutorialHooks& hooks = GetTutorialHooks();
    return hooks.playSupervisorWithoutText && hooks.isNoticeAccepted && hooks.highlightCommand &&
           hooks.clearCommandHighlight && hooks.hideCameraIconWindow && hooks.showCameraIconWindow &&
           hooks.restoreTutorialButtons && hooks.isSupervisorBusy && hooks.setSlideButtons &&
           hooks.setNavigatorButtonsEnabled && hooks.restoreObjectivesWindow;
}
