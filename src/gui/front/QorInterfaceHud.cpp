// The HUD as a whole: hiding it for a cut-scene, a result dialog or a menu
// and bringing back exactly what was there, the set-ups of the game modes,
// and the hooks through which the game reaches them.

#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMissionFailed.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/front/QorNewCampaignHighscore.h"
#include "gui/front/QorNoticeAwardMP.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorShowLocalCampaignHighscore.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorTransevacMenu.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "ui/UIManager.h"

#include <array>

namespace
{

using Flag = QORInterface::HudFlag;

// The four browsers in a fixed order. kBrowserOpen is read with the same index, so both lists must
// keep the same order and length: the browser at index 2 here is remembered as open under entry 2
// there.
constexpr std::array<QorIngame, 4> kBrowsers = {QorIngame::kVehicleBrowser0, QorIngame::kVehicleBrowser1,
                                                QorIngame::kVehicleBrowser2, QorIngame::kVehicleBrowser3};
constexpr std::array<Flag, 4> kBrowserOpen = {QORInterface::kOpenBrowser0, QORInterface::kOpenBrowser1,
                                              QORInterface::kOpenBrowser2, QORInterface::kOpenBrowser3};
// The thermal view's vehicle.
constexpr const char16_t* kThermalVehicle = u"SEKDF";
// The mission whose map has the thermal view.
constexpr int32_t kThermalMission = 12;
// RestoreHud adds this to its running delay after each dialog that slides back. With the
// objectives, the radar and the navigator all remembered as visible and open, and withObjectives
// off, their slides get the delays 0, 0.5 and 1.0.
constexpr float kStagger = 0.5f;

// The callers take null to mean that the dialog does not exist and skip it, so the HUD also works
// with only some of its dialogs present.
UIElement* Dialog(QorIngame id)
{
    return QORInterface::GetIngameDialog(id);
}

// The cast is unchecked at run time, so the kind is asked first: a dialog registered as sliding
// must really derive from CQorSlidingDialog. Any other kind gives null, the same answer as for a
// missing dialog.
CQorSlidingDialog* Sliding(QorIngame id)
{
    return QORInterface::GetIngameKind(id) == QorDialogKind::kSliding
               ? static_cast<CQorSlidingDialog*>(QORInterface::GetIngameDialog(id))
               : nullptr;
}

// Not the opposite of Hidden: for a null element both answer false, so a missing dialog is neither
// hidden and remembered nor brought back.
bool Visible(const UIElement* element)
{
    return element != nullptr && !element->IsSleeping();
}

bool Hidden(const UIElement* element)
{
    return element != nullptr && element->IsSleeping();
}

void ShowIf(UIElement* element)
{
    if (element != nullptr)
        element->Show();
}

void HideIf(UIElement* element)
{
    if (element != nullptr)
        element->Hide();
}

void SnapOpen(QorIngame id)
{
    if (CQorSlidingDialog* dialog = Sliding(id))
        dialog->SnapOpen();
}

// Showing wakes the dialog, snapping open puts it in place without an animation. For a dialog that
// is not of the sliding kind the second step does nothing, so the call is still valid and just
// shows it.
void ShowSnapOpen(QorIngame id)
{
    ShowIf(Dialog(id));
    SnapOpen(id);
}

// Hook calls can come while the manager is missing, not started or without a cursor; the request
// is then dropped, not kept for later.
void ShowCursor(bool visible)
{
    UIManager* manager = UIManager::GetInstance();
    if (manager == nullptr || !manager->IsStarted() || manager->GetCursor() == nullptr)
        return;
    if (visible)
        manager->GetCursor()->Show();
    else
        manager->GetCursor()->Hide();
}

// Gives null both when the dialog is missing and when it is of another type, so one null test
// covers both. The checked cast needs the complete type T, which is why the headers of the result
// and notice dialogs are included above.
template <typename T>
T* Global(QorGlobal id)
{
    return dynamic_cast<T*>(QORInterface::GetGlobalDialog(id));
}

void HideAndSnapClosed(CQorSlidingDialog* dialog)
{
    if (dialog == nullptr)
        return;
    dialog->Hide();
    dialog->SnapClosed();
}

} // namespace

// ---------------------------------------------------------------- hiding

void QORInterface::HideHud(bool slideOut)
{
    // The counterpart of RestoreHud. What must come back is recorded in mHudFlags, in two kinds:
    // the kWas flags for dialogs that were visible and the kOpen flags for those that also slid
    // out. Dialogs hidden without a flag are either shown again in every case or stay away.
    mHudHidden = true;
    // Each hide starts from empty flags, so they describe only what the latest call found. A
    // dialog that is already asleep now gets no flag.
    mHudFlags.fill(false);
    auto& flags = mHudFlags;
    // a visible dialog hides and is remembered
    const auto hideVisible = [&flags](UIElement* element, Flag flag)
    {
        // A sleeping or missing dialog leaves its flag false. That keeps RestoreHud from waking
        // something that was not on screen before the hide.
        if (!Visible(element))
            return false;
        element->Hide();
        flags[flag] = true;
        return true;
    };
    // the same, and an open sliding dialog slides out when asked
    const auto hideSliding = [&](QorIngame id, Flag visibleFlag, Flag openFlag)
    {
        CQorSlidingDialog* dialog = Sliding(id);
        // The slide is tried only for a dialog that was visible until now. One that was asleep
        // keeps its position and gets neither flag, even if it is open.
        if (!hideVisible(dialog, visibleFlag))
            return;
        // Without slideOut no open flag is set. After HideHud(false) even a RestoreHud that asks
        // for slides therefore finds nothing to slide and only shows the dialogs.
        if (slideOut && dialog->IsOpen())
        {
            dialog->SlideOut();
            flags[openFlag] = true;
        }
    };

    hideVisible(Dialog(QorIngame::kPage), kWasPage);
    hideSliding(QorIngame::kNavigator, kWasNavigator, kOpenNavigator);
    hideVisible(Dialog(QorIngame::kBaseWindow), kWasBaseWindow);
    hideVisible(Dialog(QorIngame::kGameSpeedWindow), kWasGameSpeed);

    // The vehicle info slides out whatever slideOut says and has no flag, so RestoreHud does not
    // bring it back.
    if (CQorSlidingDialog* info = Sliding(QorIngame::kVehicleInfo))
        info->SlideOut();
    for (size_t i = 0; i < kBrowsers.size(); ++i)
    {
        CQorSlidingDialog* browser = Sliding(kBrowsers[i]);
        if (browser == nullptr)
            continue;
        // A browser is hidden without a look at whether it was visible, since RestoreHud shows all
        // the browsers that exist. Only the open state is worth remembering here, and again only
        // when sliding was asked for.
        browser->Hide();
        if (slideOut && browser->IsOpen())
        {
            browser->SlideOut();
            flags[kBrowserOpen[i]] = true;
        }
    }
    HideIf(Dialog(QorIngame::kHelptextWindow));

    hideSliding(QorIngame::kInfos, kWasInfos, kOpenInfos);
    hideVisible(Dialog(QorIngame::kActions), kWasActions);
    hideSliding(QorIngame::kRadar, kWasRadar, kOpenRadar);
    hideSliding(QorIngame::kObjectives, kWasObjectives, kOpenObjectives);
    hideVisible(Dialog(QorIngame::kPopUpMenu), kWasContextMenu);
    hideSliding(QorIngame::kThermalView, kWasThermalView, kOpenThermalView);
    // Hidden without a flag: the menu does not return with the HUD and has to be opened anew.
    if (Visible(Dialog(QorIngame::kTransevacMenu)))
        Dialog(QorIngame::kTransevacMenu)->Hide();

    ShowCursor(false);

    hideVisible(Dialog(QorIngame::kSupervisor), kWasSupervisor);
    hideVisible(Dialog(QorIngame::kOrderMenu), kWasOrderMenu);

    // The alarm and the two result dialogs are closed as well as hidden and leave no flag.
    // RestoreHud does not touch them; the result dialogs come back through the missionResultDue
    // hook, the alarm through the freeplay set-up of a network game.
    if (CQorSlidingDialog* alarm = Sliding(QorIngame::kMPAlarm))
    {
        alarm->SnapClosed();
        alarm->Hide();
    }
    if (auto* succeeded = Global<CQorMissionSucceeded>(QorGlobal::kMissionSucceeded))
    {
        succeeded->Hide();
        succeeded->SnapClosed();
    }
    if (auto* failed = Global<CQorMissionFailed>(QorGlobal::kMissionFailed))
    {
        failed->Hide();
        failed->SnapClosed();
    }
    HideIf(Dialog(QorIngame::kHeliCameraIcon));
    HideExtraDialogs();
}

void QORInterface::RestoreHud(bool slideIn, bool withObjectives)
{
    mHudHidden = false;
    auto& flags = mHudFlags;
    // The running start delay of the slides. It grows only when a dialog really slides back, so
    // the ones that are skipped leave no gap in the sequence.
    float delay = 0.0f;
    // remembered and hidden now: forgotten and shown
    const auto showRemembered = [&flags](UIElement* element, Flag flag)
    {
        // A flag without a sleeping dialog changes nothing: if something else woke the dialog in
        // the meantime, the result is false and the callers skip its slide too. The flag then
        // stays set until the next HideHud clears it.
        if (!flags[flag] || !Hidden(element))
            return false;
        flags[flag] = false;
        element->Show();
        return true;
    };
    // an open dialog that slid out slides in after the running delay
    const auto slideBack = [&](CQorSlidingDialog* dialog, Flag openFlag, bool allowed)
    {
        // The open flag is used up only by a slide that starts. When slideIn is off or the caller
        // does not allow the slide, the dialog stays where it is and the delay is unchanged.
        if (!slideIn || !flags[openFlag] || !allowed || dialog == nullptr)
            return false;
        dialog->SlideIn(delay);
        flags[openFlag] = false;
        delay += kStagger;
        return true;
    };

    if (CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get(); Visible(&instruction))
        instruction.Hide();
    showRemembered(Dialog(QorIngame::kPage), kWasPage);
    showRemembered(Dialog(QorIngame::kBaseWindow), kWasBaseWindow);
    showRemembered(Dialog(QorIngame::kActions), kWasActions);

    CQorSlidingDialog* objectives = Sliding(QorIngame::kObjectives);
    // The objectives are handled by hand, not through showRemembered and slideBack, because they
    // take the first place in the sequence and may be sent in a second time when withObjectives is
    // set.
    if (flags[kWasObjectives] && Hidden(objectives))
    {
        objectives->Hide();
        objectives->Show();
        flags[kWasObjectives] = false;
        if (slideIn && flags[kOpenObjectives])
        {
            objectives->SlideIn(0.0f);
            flags[kOpenObjectives] = false;
            // Set, not added: the objectives started at 0, so the next dialog that slides starts
            // at 0.5, the one after it at 1.0.
            delay = kStagger;
            if (withObjectives)
                objectives->SlideIn(kStagger);
        }
    }

    CQorSlidingDialog* radar = Sliding(QorIngame::kRadar);
    // The slide hangs on the dialog having been woken just now. A radar that was asleep before the
    // hide, or is awake already, is passed over together with the objectives slide tied to it.
    if (showRemembered(radar, kWasRadar))
    {
        slideBack(radar, kOpenRadar, true);
        if (withObjectives && objectives != nullptr)
            objectives->SlideIn(0.0f);
    }
    showRemembered(Dialog(QorIngame::kPopUpMenu), kWasContextMenu);

    CQorSlidingDialog* thermal = Sliding(QorIngame::kThermalView);
    // Unlike the radar, the thermal view is shown on its flag alone, without asking whether it
    // still sleeps. That is why SetupFreeplayHud clears this flag once it has made its own choice.
    if (flags[kWasThermalView] && thermal != nullptr)
    {
        thermal->Show();
        flags[kWasThermalView] = false;
        // With withObjectives set, the thermal view, the infos and the browsers are shown but not
        // slid in; the radar and the navigator still slide.
        slideBack(thermal, kOpenThermalView, !withObjectives);
    }

    CQorSlidingDialog* navigator = Sliding(QorIngame::kNavigator);
    if (showRemembered(navigator, kWasNavigator))
    {
        slideBack(navigator, kOpenNavigator, true);
        if (withObjectives && objectives != nullptr)
            objectives->SlideIn(kStagger);
    }

    if (flags[kWasGameSpeed] && Dialog(QorIngame::kGameSpeedWindow) != nullptr)
    {
        Dialog(QorIngame::kGameSpeedWindow)->Show();
        flags[kWasGameSpeed] = false;
    }

    CQorSlidingDialog* infos = Sliding(QorIngame::kInfos);
    if (showRemembered(infos, kWasInfos))
        slideBack(infos, kOpenInfos, !withObjectives);

    for (size_t i = 0; i < kBrowsers.size(); ++i)
    {
        CQorSlidingDialog* browser = Sliding(kBrowsers[i]);
        if (browser == nullptr)
            continue;
        // HideHud kept no visible flag for the browsers, so all that exist are woken. Those
        // remembered as open come in one after the other: if the first starts at 1.5, the next
        // starts at 2.0.
        browser->Show();
        slideBack(browser, kBrowserOpen[i], !withObjectives);
    }

    for (const auto& [id, flag] :
         {std::pair{QorIngame::kSupervisor, kWasSupervisor}, std::pair{QorIngame::kOrderMenu, kWasOrderMenu}})
    {
        if (flags[flag] && Dialog(id) != nullptr)
        {
            Dialog(id)->Show();
            flags[flag] = false;
        }
    }
    ShowExtraDialogs();
    // The icon was hidden without a flag, so it is woken in every case and, if it is attached,
    // told to close straight away.
    if (CQorSlidingDialog* icon = Sliding(QorIngame::kHeliCameraIcon))
    {
        icon->Show();
        if (icon->IsAttached())
            icon->Close();
    }
    ShowCursor(true);
}

// ---------------------------------------------------------------- extras

void QORInterface::HideExtraDialogs()
{
    // Nothing is remembered about the single elements. ShowExtraDialogs wakes the whole list,
    // including an element that was asleep before this call, so only elements that belong on
    // screen together with the HUD should be added.
    for (UIElement* dialog : mExtraDialogs)
        HideIf(dialog);
}

void QORInterface::ShowExtraDialogs()
{
    for (UIElement* dialog : mExtraDialogs)
        ShowIf(dialog);
}

void QORInterface::AddExtraDialog(UIElement* dialog)
{
    // The list keeps the bare pointer, so the element must outlive its entry; RemoveHudHooks
    // clears the list. Duplicates are not filtered, and an element added twice is just hidden and
    // shown twice.
    if (dialog != nullptr)
        mExtraDialogs.push_back(dialog);
}

// ---------------------------------------------------------------- set-ups

void QORInterface::ResetHud()
{
    // The common start of the three mode set-ups, which call it first and then change what their
    // mode needs. It leaves alone the objectives, the vehicle info, the order menu, the supervisor
    // and the thermal view, so a set-up has to deal with those itself. The flags from HideHud are
    // not reset either.
    if (auto* infos = dynamic_cast<CQorInfos*>(Dialog(QorIngame::kInfos)))
    {
        infos->SetInfoObject(nullptr, false);
        infos->Show();
        infos->SnapOpen();
    }
    ShowSnapOpen(QorIngame::kActions);
    if (auto* navigator = dynamic_cast<CQorNavigator*>(Dialog(QorIngame::kNavigator)))
    {
        navigator->Show();
        navigator->SnapOpen();
        navigator->SetCountdownText("");
        navigator->SetCountdownColor(1.0f, 1.0f, 1.0f);
    }
    ShowIf(Dialog(QorIngame::kRadar));
    if (auto* base = dynamic_cast<CQorBaseWindow*>(Dialog(QorIngame::kBaseWindow)))
    {
        base->Show();
        base->ResetForGameStart();
    }
    HideIf(Dialog(QorIngame::kPopUpMenu));
    for (QorIngame id : kBrowsers)
    {
        // The browsers are awake but closed after a reset, the state from which the player opens
        // them.
        if (CQorSlidingDialog* browser = Sliding(id))
        {
            browser->SnapClosed();
            browser->Show();
        }
    }
    HideIf(Dialog(QorIngame::kTransevacMenu));
    HideAndSnapClosed(Global<CQorMissionSucceeded>(QorGlobal::kMissionSucceeded));
    HideIf(Dialog(QorIngame::kFreeplayMPScore));
    if (CQorSlidingDialog* alarm = Sliding(QorIngame::kMPAlarm))
    {
        alarm->Hide();
        alarm->SnapClosed();
    }
    HideAndSnapClosed(Global<CQorMissionFailed>(QorGlobal::kMissionFailed));
    if (UIManager* manager = UIManager::GetInstance())
    {
        manager->ResetEffects();
        manager->UnlockButtons();
    }
    if (auto* navigator = dynamic_cast<CQorNavigator*>(Dialog(QorIngame::kNavigator)))
        navigator->HideCountdownBackground(true);
}

void QORInterface::SetupFreeplayHud()
{
    // Must come first: the reset hides the alarm and closes the browsers, and would undo the
    // choices made below if it ran later.
    ResetHud();
    auto* base = dynamic_cast<CQorBaseWindow*>(Dialog(QorIngame::kBaseWindow));
    if (base != nullptr)
        base->GetTipsScroller().ShowText(BLWString(u"FREEPLAY_TIPS"));
    if (auto* objectives = dynamic_cast<CQorObjectives*>(Dialog(QorIngame::kObjectives)))
    {
        objectives->SetupFreeplay();
        const EFreeplay* freeplay = EFreeplay::GetController();
        // Without a freeplay controller the objectives are treated as not wanted, the same as when
        // the controller says so.
        if (freeplay != nullptr && freeplay->IsShowObjectives())
            objectives->SlideOut();
        else
            objectives->SlideIn(0.0f);
    }
    ShowIf(Dialog(QorIngame::kOrderMenu));
    // ResetHud does not wake the objectives, so they may still be asleep from an earlier HideHud;
    // the slide above would then run unseen.
    if (Hidden(Dialog(QorIngame::kObjectives)))
        Dialog(QorIngame::kObjectives)->Show();
    if (auto* info = dynamic_cast<VehicleInfo*>(Dialog(QorIngame::kVehicleInfo)))
        info->EnterFreeplayLayout();
    ShowSnapOpen(QorIngame::kRadar);
    // The browsers are filled with the highlight choice last stored by SetHighlightNewVehicles, so
    // a change made before this set-up still counts.
    for (QorIngame id : kBrowsers)
    {
        if (auto* browser = dynamic_cast<VehicleBrowser*>(Dialog(id)))
            browser->Refill(mHighlightNewVehicles);
    }
    if (auto* navigator = dynamic_cast<CQorNavigator*>(Dialog(QorIngame::kNavigator)))
        navigator->SetupFreeplay();

    if (CQorSlidingDialog* thermal = Sliding(QorIngame::kThermalView))
    {
        const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
        // No catalogue, no such vehicle and a vehicle that is not available all end the same way:
        // the thermal view is hidden.
        const VehicleUnit* unit =
            catalogue != nullptr ? catalogue->FindVehicle(BLWString(kThermalVehicle)) : nullptr;
        if (unit != nullptr && UnitCatalogue::IsUnitAvailable(unit))
        {
            thermal->Show();
            thermal->SlideOut();
        }
        else
            thermal->Hide();
    }
    // The choice has just been made. A flag left from an earlier HideHud would let RestoreHud show
    // the view even where the vehicle is not available.
    mHudFlags[kWasThermalView] = false;

    const QOR::Game* game = QOR::Game::GetInstance();
    // ResetHud hid the alarm for every mode; only a network game wakes it again, closed, so that
    // it is ready to open.
    if (game != nullptr && IsNetworkGameType(game->GetGameType()))
    {
        if (CQorSlidingDialog* alarm = Sliding(QorIngame::kMPAlarm))
        {
            alarm->Show();
            alarm->SnapClosed();
        }
    }
}

void QORInterface::SetupFreeplayMissionsHud()
{
    // Freeplay missions mix both modes: the tips come from freeplay, while the vehicle info and
    // the navigator use the campaign layout. The thermal view is left as it is found.
    ResetHud();
    if (auto* base = dynamic_cast<CQorBaseWindow*>(Dialog(QorIngame::kBaseWindow)))
        base->GetTipsScroller().ShowText(BLWString(u"FREEPLAY_TIPS"));
    if (auto* objectives = dynamic_cast<CQorObjectives*>(Dialog(QorIngame::kObjectives)))
        objectives->SetupFreeplayCampaign();
    SnapOpen(QorIngame::kNavigator);
    HideIf(Dialog(QorIngame::kOrderMenu));
    SnapOpen(QorIngame::kRadar);
    ShowIf(Dialog(QorIngame::kRadar));
    // The layout is a lasting state of the dialog. After a freeplay game it would stay in place
    // unless a set-up of another mode leaves it.
    if (auto* info = dynamic_cast<VehicleInfo*>(Dialog(QorIngame::kVehicleInfo)))
        info->LeaveFreeplayLayout();
    if (auto* navigator = dynamic_cast<CQorNavigator*>(Dialog(QorIngame::kNavigator)))
        navigator->SetupCampaign();
}

void QORInterface::SetupCampaignHud()
{
    // Reached through the refreshInterfaceForMission hook. The mission should be set in the game
    // by then, because its number decides about the thermal view below.
    ResetHud();
    ShowSnapOpen(QorIngame::kRadar);
    if (auto* objectives = dynamic_cast<CQorObjectives*>(Dialog(QorIngame::kObjectives)))
    {
        objectives->SetupCampaign();
        objectives->Show();
        objectives->SnapOpen();
    }
    ShowSnapOpen(QorIngame::kNavigator);
    HideIf(Dialog(QorIngame::kSupervisor));
    const QOR::Game* game = QOR::Game::GetInstance();
    // Without a game or a mission the pointer is null and the thermal view is hidden, the same as
    // for a mission with another number.
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    if (mission != nullptr && mission->GetMissionNumber() == kThermalMission)
        ShowSnapOpen(QorIngame::kThermalView);
    else
        HideIf(Dialog(QorIngame::kThermalView));
    HideIf(Dialog(QorIngame::kOrderMenu));
    if (auto* info = dynamic_cast<VehicleInfo*>(Dialog(QorIngame::kVehicleInfo)))
        info->LeaveFreeplayLayout();
    if (auto* navigator = dynamic_cast<CQorNavigator*>(Dialog(QorIngame::kNavigator)))
        navigator->SetupCampaign();
}

// ---------------------------------------------------------------- game notices

void QORInterface::OnObjectRemoved(EGenericObject* object)
{
    // The infos dialog holds a plain pointer to the object it describes. It is let go here, before
    // the object is gone, and only if it is this very object; the removal of others leaves the
    // display unchanged.
    auto* infos = dynamic_cast<CQorInfos*>(Dialog(QorIngame::kInfos));
    if (infos != nullptr && object != nullptr && infos->GetInfoObject() == object)
        infos->SetInfoObject(nullptr, true);
}

void QORInterface::SetHighlightNewVehicles(bool on)
{
    // The setting has the last word: on with the setting off stores false. The result is kept
    // because SetupFreeplayHud refills the browsers with it later.
    mHighlightNewVehicles = on && k7_highlightnewvehicles.GetBool();
    for (QorIngame id : kBrowsers)
    {
        if (auto* browser = dynamic_cast<VehicleBrowser*>(Dialog(id)))
            browser->Refill(mHighlightNewVehicles);
    }
}

// ---------------------------------------------------------------- hooks

namespace
{

// The interface is looked up at each call and not captured when the hooks are installed. A hook
// that fires without an interface therefore does nothing, and no stored pointer can go stale.
template <typename F>
void OnGui(F&& step)
{
    if (QORInterface* gui = QORInterface::GetInstance())
        step(*gui);
}

} // namespace

void QORInterface::InstallHudHooks()
{
    // The game calls the interface only through these functions. Each hook set here must be
    // cleared in RemoveHudHooks, or the game would keep calling into a HUD that is being taken
    // down.
    SessionHooks& session = GetSessionHooks();
    session.hideHud = [] { OnGui([](QORInterface& gui) { gui.HideHud(false); }); };
    session.restoreHud = [] { OnGui([](QORInterface& gui) { gui.RestoreHud(false, false); }); };
    session.resetHudDialogs = [] { OnGui([](QORInterface& gui) { gui.ResetHud(); }); };
    session.showFreeplayHud = [](bool missions)
    {
        OnGui(
            [missions](QORInterface& gui)
            {
                if (missions)
                    gui.SetupFreeplayMissionsHud();
                else
                    gui.SetupFreeplayHud();
            });
    };
    session.setOptionalHudDialogs = [](bool flag)
    { OnGui([flag](QORInterface& gui) { gui.SetHighlightNewVehicles(flag); }); };
    session.missionResultDue = [](int32_t result)
    {
        // 1 stands for success and 2 for failure; any other value opens no dialog.
        if (result == 1)
        {
            if (auto* dialog = Global<CQorMissionSucceeded>(QorGlobal::kMissionSucceeded))
                dialog->RequestShow();
        }
        else if (result == 2)
        {
            if (auto* dialog = Global<CQorMissionFailed>(QorGlobal::kMissionFailed))
                dialog->RequestShow();
        }
    };

    qorresult::ResultHooks& results = qorresult::GetResultHooks();
    results.showNewCampaignHighscore = []
    {
        if (auto* entry = Global<CQorNewCampaignHighscore>(QorGlobal::kNewCampaignHighscore))
            entry->ShowNewCampaignHighscore();
    };
    results.showLocalCampaignHighscore = [](int32_t rank)
    {
        if (auto* list = Global<CQorShowLocalCampaignHighscore>(QorGlobal::kShowLocalCampaignHighscore))
            list->ShowList(rank, false);
    };
    // a transport mission: the squad is chosen over the mission's picture
    // first; without the menu the mission starts at once
    results.openTransportMenu = [](int32_t missionIndex)
    {
        // With the menu present the mission is not started here; the menu is given the index and
        // takes over. Without it the same index goes to the game as the pending load.
        if (CQorTransevacMenu* menu = CQorTransevacMenu::GetInstance())
        {
            menu->ShowWithBackground(missionIndex);
            menu->SetMission(missionIndex);
        }
        else if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetPendingLoad(static_cast<uint32_t>(missionIndex), false);
    };

    GameHooks& game = GetGameHooks();
    game.hideListedElements = [] { OnGui([](QORInterface& gui) { gui.HideExtraDialogs(); }); };
    game.showListedElements = [] { OnGui([](QORInterface& gui) { gui.ShowExtraDialogs(); }); };
    game.refreshInterfaceForMission = [] { OnGui([](QORInterface& gui) { gui.SetupCampaignHud(); }); };

    GetInputHooks().showAwardNotice = []
    {
        if (auto* notice = Global<CQorNoticeAwardMP>(QorGlobal::kNoticeAwardMP))
            notice->ShowNotice();
    };
    // a saved game read: the HUD of its mode again
    GetSaveGameHooks().refreshHud = []
    { OnGui([](QORInterface& gui) { gui.SetHighlightNewVehicles(true); }); };
    GetObjectHooks().releaseObject = [](EGenericObject* object)
    { OnGui([object](QORInterface& gui) { gui.OnObjectRemoved(object); }); };
}

void QORInterface::RemoveHudHooks()
{
    // The mirror of InstallHudHooks, hook by hook. A hook added there needs its line here.
    SessionHooks& session = GetSessionHooks();
    session.hideHud = nullptr;
    session.restoreHud = nullptr;
    session.resetHudDialogs = nullptr;
    session.showFreeplayHud = nullptr;
    session.setOptionalHudDialogs = nullptr;
    session.missionResultDue = nullptr;
    qorresult::ResultHooks& results = qorresult::GetResultHooks();
    results.showNewCampaignHighscore = nullptr;
    results.showLocalCampaignHighscore = nullptr;
    results.openTransportMenu = nullptr;
    GameHooks& game = GetGameHooks();
    game.hideListedElements = nullptr;
    game.showListedElements = nullptr;
    game.refreshInterfaceForMission = nullptr;
    GetInputHooks().showAwardNotice = nullptr;
    GetSaveGameHooks().refreshHud = nullptr;
    GetObjectHooks().releaseObject = nullptr;
    // The extra dialogs are bare pointers, so they are dropped together with the hooks that would
    // hide and show them.
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->ClearExtraDialogs();
}

bool QORInterface::HudHooksInstalled()
{
    const SessionHooks& session = GetSessionHooks();
    // Tests a selection of the hooks, not the whole set. That is enough as long as installing and
    // removing treat them all in one go.
    return session.hideHud && session.restoreHud && session.resetHudDialogs && session.showFreeplayHud &&
           session.missionResultDue && GetGameHooks().refreshInterfaceForMission &&
           GetGameHooks().hideListedElements && GetInputHooks().showAwardNotice &&
           qorresult::GetResultHooks().showNewCampaignHighscore &&
           qorresult::GetResultHooks().openTransportMenu;
}
