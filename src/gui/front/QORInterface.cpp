/*
 * Builds, opens and tears down the game's dialogs from tables that give each one its layout, kind
 * and maker. RegisterElementClasses starts the UI manager, CreateMainMenu and
 * CreateIngameInterface make the two dialog sets, and DestroyInterface undoes them along with the
 * hooks. Heap dialogs sit in g_front, g_ingame and g_endScreen and are destroyed here, while
 * g_globals holds borrowed pointers that are only detached. The same slots serve the chat, which
 * passes each line to the dialogs attached at that moment.
 */
#include "gui/front/QORInterface.h"

#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/events/MPChatEvents.h"
#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLConsole.h"
#include "gui/front/EntityPreview.h"
#include "gui/front/QorAchievementWindow.h"
#include "gui/front/QorBlinkText.h"
#include "gui/front/QorButton.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorCreditsBox.h"
#include "gui/front/QorDownload.h"
#include "gui/front/QorEndScreen.h"
#include "gui/front/QorFreeplayMPScore.h"
#include "gui/front/QorFreeplayResult.h"
#include "gui/front/QorFrontEnd.h"
#include "gui/front/QorFullscreenVideo.h"
#include "gui/front/QorGamefiles.h"
#include "gui/front/QorLoadSaveMenu.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorLoadingSavegame.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuInGame.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorMedalReward.h"
#include "gui/front/QorMissionFailed.h"
#include "gui/front/QorMissionList.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/front/QorModList.h"
#include "gui/front/QorModListElement.h"
#include "gui/front/QorModsMenu.h"
#include "gui/front/QorMultiplayerDialogs.h"
#include "gui/front/QorNoticeAwardMP.h"
#include "gui/front/QorOptionsMenu.h"
#include "gui/front/QorPage.h"
#include "gui/front/QorPlusaraProgressWindow.h"
#include "gui/front/QorSaveGameHooks.h"
#include "gui/front/QorSaveGameList.h"
#include "gui/front/QorScrollText.h"
#include "gui/front/QorServerList.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorShowLocalHighscore.h"
#include "gui/front/QorSimpleButton.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/front/QorVoiceMenu.h"
#include "gui/front/QorWindowBG.h"
#include "gui/front/ThermalView.h"
#include "gui/hud/HelptextWindow.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorCameraUnderHeliIcon.h"
#include "gui/hud/QorDerrickWindow.h"
#include "gui/hud/QorFreeplayPopups.h"
#include "gui/hud/QorGameSpeedWindow.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorMPAlarm.h"
#include "gui/hud/QorMapOverlay.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorOrderMenu.h"
#include "gui/hud/QorPage.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorPopUpMenu.h"
#include "gui/hud/QorRadar.h"
#include "gui/hud/QorSquadList.h"
#include "gui/hud/QorThermalViewDialog.h"
#include "gui/hud/QorTransevacMenu.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "gui/hud/QorTutorialMessage.h"
#include "gui/hud/QorTutorialNotice.h"
#include "gui/hud/QorTutorialOverlay.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "gui/hud/VehicleInfo.h"
#include "render/TextManager.h"
#include "ui/GuiFrame.h"
#include "ui/UIManager.h"

#include <array>

namespace
{

// ---------------------------------------------------------------- tables

// What is done to a dialog right after it is made (or, for a global one,
// when the in-game set is made).
enum class After : int32_t
{
    // The dialog is made but neither attached nor shown by Apply.
    kNothing,
    kShowInstantly,
    // Only a sliding dialog can snap closed; any other kind would simply stay shown.
    kShowSnapClosed,
    // A sliding dialog is closed through its own Close; any other kind is detached instead.
    kShowClose,
    kShowHide,
    // Unlike kShowHide, this never runs the dialog's show step: it is attached and hidden at once.
    kAttachHide,
    // Besides hiding the dialog itself, this value makes CreateIngameInterface hide the global
    // kNotice dialog.
    kShowSnapClosedHide,
};

// One element class of the game: its name and its creator (null while the
// class is not built; it is then skipped).
struct ElementClassRow
{
    // This name answers GetElementClassName, while the string inside the creator's lambda goes to
    // the class creator. The two are written separately in each row and must agree.
    const char* name;
    // A plain function pointer: the lambdas capture nothing, and a class creator comes into being
    // only when its row's function is called.
    NamedRegistration* (*creator)();
};

// Each class gets its own instantiation and so its own static creator. A repeated call returns the
// same object and ignores the name passed to it.
template <typename T>
NamedRegistration* Creator(const char* name)
{
    // made on the first registration only; it lives until the program ends
    static BLClassCreator<T> creator(name);
    return &creator;
}

// clang-format off
const std::array<ElementClassRow, QORInterface::kElementClassCount> kElementClasses = {{
    {"UIQorButton", [] { return Creator<UIQorButton>("UIQorButton"); }},
    {"UIQorSimpleButton", [] { return Creator<UIQorSimpleButton>("UIQorSimpleButton"); }},
    {"UIQorVehicleList", [] { return Creator<UIQorVehicleList>("UIQorVehicleList"); }},
    {"UIQorVehicleListElement", [] { return Creator<UIQorVehicleListElement>("UIQorVehicleListElement"); }},
    {"UIQorWindowBgBitmap", [] { return Creator<UIQorWindowBgBitmap>("UIQorWindowBgBitmap"); }},
    {"UIQorWindowBgCenterBitmap", [] { return Creator<UIQorWindowBgCenterBitmap>("UIQorWindowBgCenterBitmap"); }},
    {"UIQorWindowBgContents", [] { return Creator<UIQorWindowBgContents>("UIQorWindowBgContents"); }},
    {"UIQorWindowBG", [] { return Creator<UIQorWindowBG>("UIQorWindowBG"); }},
    {"UIQorScrollText", [] { return Creator<UIQorScrollText>("UIQorScrollText"); }},
    {"UIQorModList", [] { return Creator<UIQorModList>("UIQorModList"); }},
    {"UIQorModListElement", [] { return Creator<UIQorModListElement>("UIQorModListElement"); }},
    {"UIQorCreditsBox", [] { return Creator<UIQorCreditsBox>("UIQorCreditsBox"); }},
    {"UIQorMissionList", [] { return Creator<UIQorMissionList>("UIQorMissionList"); }},
    {"UIQorMissionListElement", [] { return Creator<UIQorMissionListElement>("UIQorMissionListElement"); }},
    {"UIQorSaveGameList", [] { return Creator<UIQorSaveGameList>("UIQorSaveGameList"); }},
    {"UIQorSaveGameListElement", [] { return Creator<UIQorSaveGameListElement>("UIQorSaveGameListElement"); }},
    {"UIQorServerList", [] { return Creator<UIQorServerList>("UIQorServerList"); }},
    {"UIQorServerListElement", [] { return Creator<UIQorServerListElement>("UIQorServerListElement"); }},
    {"UIQorSquadList", [] { return Creator<UIQorSquadList>("UIQorSquadList"); }},
    {"UIQorSquadListElement", [] { return Creator<UIQorSquadListElement>("UIQorSquadListElement"); }},
    {"UIQorBlinkText", [] { return Creator<UIQorBlinkText>("UIQorBlinkText"); }},
    {"UIEntityPreview", [] { return Creator<UIEntityPreview>("UIEntityPreview"); }},
    {"UIThermalView", [] { return Creator<UIThermalView>("UIThermalView"); }},
}};

// The text colour table's entries 0 to 11; null: the chat colour setting
// of the entry.
const std::array<const char*, QORInterface::kColorCount> kColors = {
    "ffffff", "00a0ff", "7BF731", "ff8000", "ffc080", "ffc000", nullptr, nullptr, nullptr, nullptr,
    "ffc000", "ff0000",
};

// There is no maker here, unlike in HeapRow: a global dialog lives elsewhere and reaches g_globals
// as a pointer.
struct GlobalRow
{
    const char* layout;
    // SlidingGlobal, ShowInstantly and Apply cast the dialog by this value without a check, so it
    // must be true of the object put in the slot.
    QorDialogKind kind;
};

// The row number is the QorGlobal value, so rows and enumerators must keep the same order. Too
// many rows do not compile, but too few do: the rest would be filled with zeros and have a null
// layout.
const std::array<GlobalRow, static_cast<size_t>(QorGlobal::kCount)> kGlobals = {{
    {"base:gui/FullscreenVideo/FullscreenVideo.xml", QorDialogKind::kSliding},
    {"base:gui/Notice/Notice.xml", QorDialogKind::kSliding},
    {"base:gui/Notice/NoticeAwardMP.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Notice.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/mods/modsmenu.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Freeplay/freeplaymenu.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Freeplay/freeplayplusaramenu.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Freeplay/FreeplayHighscore.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Voice/voicemenu.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Credits/credits.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Achievements/achievements.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Campaign/campaignmenu.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/Campaign/campaignhighscore.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/LoadSave/loadsavemenu.xml", QorDialogKind::kSliding},
    {"base:gui/Multiplayer/matchmaking.xml", QorDialogKind::kSliding},
    {"base:gui/Multiplayer/createserver.xml", QorDialogKind::kSliding},
    {"base:gui/Multiplayer/lobby.xml", QorDialogKind::kSliding},
    {"base:gui/Multiplayer/lobby_finish.xml", QorDialogKind::kSliding},
    {"base:gui/MainMenu/loadingsavegame.xml", QorDialogKind::kSliding},
    {"base:gui/MissionResult/MissionFailed.xml", QorDialogKind::kSliding},
    {"base:gui/MissionResult/MissionSucceeded.xml", QorDialogKind::kSliding},
    {"base:gui/MissionResult/FreeplayFinished.xml", QorDialogKind::kModal},
    {"base:gui/MissionResult/FreeplayFailed.xml", QorDialogKind::kModal},
    {"base:gui/MissionResult/FreeplayRanking.xml", QorDialogKind::kModal},
    {"base:gui/MissionResult/PublishScore.xml", QorDialogKind::kModal},
    {"base:gui/MissionResult/NewHighscore.xml", QorDialogKind::kModal},
    {"base:gui/MissionResult/NewCampaignHighscore.xml", QorDialogKind::kModal},
    {"base:gui/MissionResult/ShowLocalHighscore.xml", QorDialogKind::kModal},
    {"base:gui/MissionResult/ShowLocalCampaignHighscore.xml", QorDialogKind::kModal},
    {"base:gui/Freeplay/Earning.xml", QorDialogKind::kSliding},
    {"base:gui/Freeplay/FreeplayBuySell.xml", QorDialogKind::kSliding},
    {"base:gui/Freeplay/FreeplayQuit.xml", QorDialogKind::kModal},
    {"base:gui/Tutorial/tutorialmessage.xml", QorDialogKind::kPlain},
    {"base:gui/Tutorial/tutorialoverlay.xml", QorDialogKind::kPlain},
    {"base:gui/Tutorial/TutorialInstruction.xml", QorDialogKind::kPlain},
}};

// Describes a dialog that this code makes and destroys itself. The row number is the dialog's id,
// in QorFront or QorIngame order.
struct HeapRow
{
    // Empty for a dialog that takes no layout file of its own, such as the actions, which use the
    // info bar's buttons.
    const char* layout;
    // A maker set from outside must return an object of this kind too, because the casts follow
    // the row and not the object.
    QorDialogKind kind;
    // what CreateIngameInterface does right after making it
    After after;
    // null while the dialog is not built: the entry is skipped
    UIElement* (*make)();
};

// The row order is also the order in which CreateMainMenu makes the dialogs. It does not read the
// After column of these rows; it attaches and hides the video itself.
const std::array<HeapRow, static_cast<size_t>(QorFront::kCount)> kFront = {{
    {"base:gui/MainMenu/mainmenu_video.xml", QorDialogKind::kPlain, After::kNothing, []() -> UIElement* { return new CQorMainMenuVideo(); }},
    {"base:gui/loading/loading.xml", QorDialogKind::kPage, After::kNothing, []() -> UIElement* { return new CQorLoadingPage(); }},
    {"base:gui/loading/download.xml", QorDialogKind::kPage, After::kNothing, []() -> UIElement* { return new CQorDownload(); }},
    {"base:gui/MainMenu/mainmenu.xml", QorDialogKind::kSliding, After::kNothing, []() -> UIElement* { return new CQorMainMenu(); }},
    {"base:gui/MainMenu/mainmenuingame.xml", QorDialogKind::kSliding, After::kNothing, []() -> UIElement* { return new CQorMainMenuInGame(); }},
    {"base:gui/MainMenu/Options/Optionsmenu.xml", QorDialogKind::kSliding, After::kNothing, []() -> UIElement* { return new CQorOptionsMenu(); }},
}};

// The four vehicle browsers take their organisations "Ambulance", "Fire
// Dept", "Police" and "THW" in this order from their makers.
const std::array<HeapRow, static_cast<size_t>(QorIngame::kCount)> kIngame = {{
    {"base:gui/IngamePage.xml", QorDialogKind::kPage, After::kShowInstantly, []() -> UIElement* { return new UIQorPage(); }},
    {"base:gui/popupdialog.xml", QorDialogKind::kSliding, After::kNothing, []() -> UIElement* { return new CQorPopUpMenu(); }},
    {"base:gui/ChatWindow/ChatWindow.xml", QorDialogKind::kSliding, After::kShowSnapClosed, nullptr},
    {"base:gui/Navigator/navigator.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new CQorNavigator(); }},
    {"base:gui/AchievementWindow/achievementwindow.xml", QorDialogKind::kSliding, After::kShowClose, []() -> UIElement* { return new CQorAchievementWindow(); }},
    {"base:gui/OrderMenu/Ordermenu.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new CQorOrderMenu(); }},
    {"base:gui/infobar/infobar.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new CQorInfos(); }},
    // its Create takes its buttons from the info bar's children
    {"", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new CQorActions(); }},
    {"base:gui/Supervisor/Supervisor.xml", QorDialogKind::kSliding, After::kShowSnapClosed, nullptr},
    // and then the global message box hides
    {"base:gui/Supervisor/MPAlarm.xml", QorDialogKind::kSliding, After::kShowSnapClosedHide, []() -> UIElement* { return new CQorMPAlarm(); }},
    {"base:gui/BaseWindow/BaseWindow.xml", QorDialogKind::kPlain, After::kAttachHide, []() -> UIElement* { return new CQorBaseWindow(); }},
    {"", QorDialogKind::kObject, After::kNothing, nullptr},
    {"", QorDialogKind::kObject, After::kNothing, nullptr},
    {"base:gui/Objectives/objectives.xml", QorDialogKind::kSliding, After::kShowSnapClosed, nullptr},
    {"", QorDialogKind::kObject, After::kNothing, nullptr},
    {"", QorDialogKind::kObject, After::kNothing, nullptr},
    {"base:gui/HelptextWindow/HelptextWindow.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new HelptextWindow(); }},
    {"base:gui/VehicleBrowser/VehicleInfo.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new VehicleInfo(); }},
    {"base:gui/VehicleBrowser/VehicleBrowser.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new VehicleBrowser(BLWString(u"Ambulance")); }},
    {"base:gui/VehicleBrowser/VehicleBrowser.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new VehicleBrowser(BLWString(u"Fire Dept")); }},
    {"base:gui/VehicleBrowser/VehicleBrowser.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new VehicleBrowser(BLWString(u"Police")); }},
    {"base:gui/VehicleBrowser/VehicleBrowser.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new VehicleBrowser(BLWString(u"THW")); }},
    {"base:gui/radar/radar.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new CQorRadar(); }},
    {"base:gui/derrick/derrick.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new CQorDerrickWindow(); }},
    // loaded when it first opens, as the Plusara window below
    {"base:gui/Gamefiles/gamefiles.xml", QorDialogKind::kSliding, After::kNothing, []() -> UIElement* { return new CQorGamefiles(); }},
    {"base:gui/thermalview/thermalview.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new CQorThermalViewDialog(); }},
    {"base:gui/MissionResult/FreeplayMPScore.xml", QorDialogKind::kPlain, After::kAttachHide, []() -> UIElement* { return new CQorFreeplayMPScore(); }},
    {"base:gui/MissionResult/MedalReward.xml", QorDialogKind::kSliding, After::kShowHide, []() -> UIElement* { return new CQorMedalReward(); }},
    {"base:gui/Tutorial/TutorialNotice.xml", QorDialogKind::kSliding, After::kNothing, []() -> UIElement* { return new CQorTutorialNotice(); }},
    {"base:gui/GameSpeedWindow/GameSpeedWindow.xml", QorDialogKind::kSliding, After::kShowSnapClosed, []() -> UIElement* { return new CQorGameSpeedWindow(); }},
    {"base:gui/TransEvacMenu/TransEvacMenu.xml", QorDialogKind::kSliding, After::kShowHide, []() -> UIElement* { return new CQorTransevacMenu(); }},
    {"base:gui/PausePage.xml", QorDialogKind::kModal, After::kAttachHide, []() -> UIElement* { return new CQorPausePage(); }},
    {"base:gui/CameraUnderHeliIcon/cameraUnderHeli.xml", QorDialogKind::kSliding, After::kShowClose, []() -> UIElement* { return new CQorCameraUnderHeliIcon(); }},
    // loaded when it first opens: loading its texts here would change the
    // text manager's state that the tooltip reads
    {"base:gui/PlusaraProgressWindow/plusaraProgressWindow.xml", QorDialogKind::kSliding, After::kNothing, []() -> UIElement* { return new CQorPlusaraProgressWindow(); }},
    {"base:gui/TaskPanel/TaskPanel.xml", QorDialogKind::kSliding, After::kShowSnapClosed, nullptr},
}};
// clang-format on

// One step of making or unmaking the in-game set: a heap dialog of the set,
// or a global dialog (`after` says what is done to it).
struct Step
{
    // Chooses the array that id indexes: true for g_globals, false for g_ingame. The same number
    // means different dialogs in the two.
    bool global;
    int32_t id;
    // Read for global steps only; a heap dialog takes its value from its kIngame row.
    After after;
};

constexpr Step Heap(QorIngame id)
{
    // kNothing is a mere filler here. To change what happens to a heap dialog after it is made,
    // change its kIngame row.
    return {false, static_cast<int32_t>(id), After::kNothing};
}

// The default serves kIngameUnmade, whose steps only detach and never look at this value.
constexpr Step Global(QorGlobal id, After after = After::kNothing)
{
    return {true, static_cast<int32_t>(id), after};
}

// CreateIngameInterface's order: the in-game dialogs with the global ones
// opened among them.
constexpr Step kIngameMade[] = {
    Heap(QorIngame::kPage),
    Heap(QorIngame::kPopUpMenu),
    Heap(QorIngame::kChatWindow),
    Heap(QorIngame::kNavigator),
    Heap(QorIngame::kAchievementWindow),
    Heap(QorIngame::kOrderMenu),
    Heap(QorIngame::kInfos),
    Heap(QorIngame::kActions),
    Heap(QorIngame::kSupervisor),
    Heap(QorIngame::kMPAlarm),
    Heap(QorIngame::kBaseWindow),
    Heap(QorIngame::kTipsScroller),
    Heap(QorIngame::kMapIcons),
    Heap(QorIngame::kObjectives),
    Heap(QorIngame::kMessageTicker),
    Heap(QorIngame::kQuestBox),
    Heap(QorIngame::kHelptextWindow),
    Heap(QorIngame::kVehicleInfo),
    Heap(QorIngame::kVehicleBrowser0),
    Heap(QorIngame::kVehicleBrowser1),
    Heap(QorIngame::kVehicleBrowser2),
    Heap(QorIngame::kVehicleBrowser3),
    Heap(QorIngame::kRadar),
    Heap(QorIngame::kDerrick),
    Heap(QorIngame::kGamefiles),
    Heap(QorIngame::kThermalView),
    Global(QorGlobal::kEarning, After::kShowHide),
    Global(QorGlobal::kBuySell, After::kShowHide),
    Heap(QorIngame::kFreeplayMPScore),
    Heap(QorIngame::kMedalReward),
    Global(QorGlobal::kMissionFailed, After::kShowHide),
    Global(QorGlobal::kMissionSucceeded, After::kShowHide),
    Global(QorGlobal::kFreeplayFinished, After::kAttachHide),
    Global(QorGlobal::kFreeplayFailed, After::kAttachHide),
    Global(QorGlobal::kFreeplayRanking, After::kAttachHide),
    Global(QorGlobal::kPublishScore, After::kAttachHide),
    Global(QorGlobal::kNewHighscore, After::kAttachHide),
    Global(QorGlobal::kNewCampaignHighscore, After::kAttachHide),
    Global(QorGlobal::kShowLocalHighscore, After::kAttachHide),
    Global(QorGlobal::kShowLocalCampaignHighscore, After::kAttachHide),
    Heap(QorIngame::kTutorialNotice),
    Heap(QorIngame::kGameSpeedWindow),
    Heap(QorIngame::kTransevacMenu),
    Heap(QorIngame::kPausePage),
    Global(QorGlobal::kFreeplayQuit, After::kAttachHide),
    Heap(QorIngame::kHeliCameraIcon),
    Heap(QorIngame::kPlusaraProgressWindow),
    Heap(QorIngame::kTaskPanel),
};

// DestroyIngameInterface's order: heap dialogs are detached and destroyed,
// global ones only detached. The derrick window, which the set makes, is
// destroyed with the radar's neighbours so that no rebuild leaks one.
constexpr Step kIngameUnmade[] = {
    Heap(QorIngame::kInfos),
    Heap(QorIngame::kActions),
    Heap(QorIngame::kMessageTicker),
    Heap(QorIngame::kPopUpMenu),
    Heap(QorIngame::kVehicleInfo),
    Heap(QorIngame::kVehicleBrowser0),
    Heap(QorIngame::kVehicleBrowser1),
    Heap(QorIngame::kVehicleBrowser2),
    Heap(QorIngame::kVehicleBrowser3),
    Heap(QorIngame::kTipsScroller),
    Heap(QorIngame::kRadar),
    Heap(QorIngame::kDerrick),
    Heap(QorIngame::kThermalView),
    Heap(QorIngame::kGamefiles),
    Heap(QorIngame::kPausePage),
    Heap(QorIngame::kFreeplayMPScore),
    Heap(QorIngame::kMedalReward),
    Heap(QorIngame::kObjectives),
    Heap(QorIngame::kMapIcons),
    Heap(QorIngame::kBaseWindow),
    Heap(QorIngame::kTutorialNotice),
    Global(QorGlobal::kMissionFailed),
    Global(QorGlobal::kMissionSucceeded),
    Global(QorGlobal::kFreeplayFinished),
    Global(QorGlobal::kFreeplayFailed),
    Global(QorGlobal::kFreeplayRanking),
    Global(QorGlobal::kPublishScore),
    Global(QorGlobal::kNewHighscore),
    Global(QorGlobal::kNewCampaignHighscore),
    Global(QorGlobal::kShowLocalHighscore),
    Global(QorGlobal::kShowLocalCampaignHighscore),
    Global(QorGlobal::kEarning),
    Global(QorGlobal::kBuySell),
    Global(QorGlobal::kFreeplayQuit),
    Heap(QorIngame::kNavigator),
    Heap(QorIngame::kAchievementWindow),
    Heap(QorIngame::kOrderMenu),
    Global(QorGlobal::kIngameNotice),
    Global(QorGlobal::kNoticeAwardMP),
    Global(QorGlobal::kTutorialMessage),
    Global(QorGlobal::kTutorialOverlay),
    Global(QorGlobal::kTutorialInstruction),
    Heap(QorIngame::kTransevacMenu),
    Heap(QorIngame::kQuestBox),
    Heap(QorIngame::kChatWindow),
    Heap(QorIngame::kSupervisor),
    Heap(QorIngame::kMPAlarm),
    Heap(QorIngame::kHelptextWindow),
    Heap(QorIngame::kGameSpeedWindow),
    Heap(QorIngame::kHeliCameraIcon),
    Heap(QorIngame::kPlusaraProgressWindow),
    Heap(QorIngame::kTaskPanel),
    Heap(QorIngame::kPage),
};

// The global dialogs that DestroyMainMenu detaches, in its order.
constexpr QorGlobal kFrontGlobalsDetached[] = {
    QorGlobal::kLoadingSavegame, QorGlobal::kModsMenu,
    QorGlobal::kFreeplayMenu,    QorGlobal::kFreeplayPlusaraMenu,
    QorGlobal::kVoiceMenu,       QorGlobal::kMatchmaking,
    QorGlobal::kCreateServer,    QorGlobal::kLobby,
    QorGlobal::kCredits,         QorGlobal::kAchievements,
    QorGlobal::kCampaignMenu,    QorGlobal::kLoadSaveMenu,
    QorGlobal::kNotice,
};

// ---------------------------------------------------------------- state

std::array<UIElement*, static_cast<size_t>(QorGlobal::kCount)> g_globals{};
// A filled slot survives a second CreateMainMenu, which makes only the dialogs whose slots are
// empty.
std::array<UIElement*, static_cast<size_t>(QorFront::kCount)> g_front{};
// A heap dialog listed in kIngameMade must be in kIngameUnmade too. Otherwise its slot would still
// be filled at the next build, and the new pointer would overwrite the only reference to the old
// dialog.
std::array<UIElement*, static_cast<size_t>(QorIngame::kCount)> g_ingame{};
// Makers that take the place of the tables' own. Tearing the interface down leaves them set, so
// they also serve the next build.
std::array<QorDialogMaker, static_cast<size_t>(QorFront::kCount)> g_frontMakers{};
std::array<QorDialogMaker, static_cast<size_t>(QorIngame::kCount)> g_ingameMakers{};
// At most one end screen is held; CreateEndScreen replaces it and DestroyInterface destroys it.
UIElement* g_endScreen = nullptr;
// While this is empty, CreateEndScreen makes a CQorEndScreen.
QorDialogMaker g_endScreenMaker;

// Turns an id into an array index without a range check; kCount itself is already one past the
// end.
template <typename E>
constexpr size_t Index(E id)
{
    return static_cast<size_t>(id);
}

UIElement* MakeDialog(const QorDialogMaker& replaced, UIElement* (*own)())
{
    // A replacement maker has the last word: when it returns null, the table's own maker is not
    // tried.
    if (replaced)
        return replaced();
    // Null here means that the dialog has no maker at all. Callers that must tell this from a
    // maker that failed ask HasMaker.
    return own != nullptr ? own() : nullptr;
}

bool HasMaker(const QorDialogMaker& replaced, UIElement* (*own)())
{
    // Tests only whether a maker is present and runs none, so asking has no side effect.
    return replaced != nullptr || own != nullptr;
}

void ShowInstantly(UIElement& element, QorDialogKind kind)
{
    // Sliding dialogs and pages have a ShowInstantly of their own, reached by an unchecked cast on
    // the kind. Every other kind is attached and then shown through the plain element calls.
    if (kind == QorDialogKind::kSliding)
        static_cast<CQorSlidingDialog&>(element).ShowInstantly();
    else if (kind == QorDialogKind::kPage)
        static_cast<CQorPage&>(element).ShowInstantly();
    else
    {
        element.Attach(nullptr);
        element.Show();
    }
}

// Brings a new heap dialog, or a global one taking part in the in-game set, into its starting
// state. The kind decides which calls exist for it, the After value which of them run.
void Apply(UIElement& element, QorDialogKind kind, After after)
{
    // Null for every kind but kSliding, so the cases below test this pointer instead of the kind.
    auto* sliding = kind == QorDialogKind::kSliding ? static_cast<CQorSlidingDialog*>(&element) : nullptr;
    switch (after)
    {
    case After::kNothing:
        break;
    case After::kShowInstantly:
        ShowInstantly(element, kind);
        break;
    case After::kShowSnapClosed:
    case After::kShowSnapClosedHide:
        // Showing comes first even though the dialog ends up closed: SnapClosed then acts on a
        // dialog that has already been through its show step.
        ShowInstantly(element, kind);
        if (sliding != nullptr)
            sliding->SnapClosed();
        // The two cases share their first steps; hiding comes last so that neither the showing nor
        // the snapping can undo it.
        if (after == After::kShowSnapClosedHide)
            element.Hide();
        break;
    case After::kShowClose:
        ShowInstantly(element, kind);
        // Close is the dialog's own way out, whereas SnapClosed above is the direct one. A kind
        // without Close leaves the tree through Detach.
        if (sliding != nullptr)
            sliding->Close();
        else
            element.Detach();
        break;
    case After::kShowHide:
        // The full show step runs before the hiding, which is what sets this case apart from
        // kAttachHide.
        ShowInstantly(element, kind);
        element.Hide();
        break;
    case After::kAttachHide:
        element.Attach(nullptr);
        element.Hide();
        break;
    }
}

void DetachIfAttached(UIElement* element)
{
    // Detach is called only on an element that has a parent, so teardown may run over dialogs that
    // were never opened or have already left the tree.
    if (element != nullptr && QORInterface::IsAttached(element))
        element->Detach();
}

// Detached first, then destroyed; the slot is cleared.
void DestroyHeld(UIElement*& slot)
{
    // The slot is emptied before anything else, so code that runs during the detaching or
    // destroying and asks for this dialog gets null, not a dialog on its way out. A second call on
    // the same slot finds null and does nothing.
    UIElement* element = slot;
    slot = nullptr;
    if (element == nullptr)
        return;
    DetachIfAttached(element);
    UIManager::DestroyElement(element);
}

CQorSlidingDialog* SlidingGlobal(QorGlobal id)
{
    // One null result covers both an empty slot and a row of another kind, so callers need a
    // single test, and the cast is reached only for kSliding rows.
    UIElement* element = g_globals[Index(id)];
    return element != nullptr && kGlobals[Index(id)].kind == QorDialogKind::kSliding
               ? static_cast<CQorSlidingDialog*>(element)
               : nullptr;
}

void InstallChatHooks()
{
    // The lambdas hold no dialog pointers. They call static methods that look the slots up for
    // each line, so the hooks stay valid while dialogs are destroyed and rebuilt. Installing them
    // again just overwrites them with the same functions.
    ChatHooks& hooks = GetChatHooks();
    hooks.showChatLine = [](const BLWString& sender, const BLWString& text)
    { QORInterface::ShowChatLine(sender, text); };
    hooks.sendChatLine = [](const BLWString& sender, const BLWString& text)
    { QORInterface::SendChatLine(sender, text); };
    // the controller's own lines (award reports)
    GetInputHooks().showChatLine = [](const BLWString& sender, const BLWString& text)
    { QORInterface::ShowChatLine(sender, text); };
}

const char16_t* TextOf(const BLWString& text)
{
    // Keeps a null pointer away from the "%S" arguments of ConsolePrintf. The result points into
    // the given string and must not be used after it is gone.
    return text.GetText() != nullptr ? text.GetText() : u"";
}

} // namespace

// ---------------------------------------------------------------- start

bool QORInterface::RegisterElementClasses()
{
    // Registering comes before the UI framework starts, so the element classes are known by the
    // time any dialog is made.
    BLClassFactory* factory = BLClassFactory::GetInstance();
    for (const ElementClassRow& row : kElementClasses)
    {
        if (row.creator != nullptr)
            factory->Register(row.creator());
    }

    // the text colours: the chat colours are read once, at this start
    if (TextManager* text = TextManager::GetInstance())
    {
        // The palette is emptied and then filled again from entry 0, so a repeated start leaves no
        // old entries behind. Without a text manager the colours are skipped and the start goes
        // on.
        text->ClearPalette();
        const ConsoleVar* chat[4] = {&k7_chatcolor0, &k7_chatcolor1, &k7_chatcolor2, &k7_chatcolor3};
        for (int32_t i = 0; i < kColorCount; ++i)
        {
            // A fresh colour for each entry, so that a text which does not parse cannot take over
            // the colour of the entry before it.
            BLColor color;
            const char* fixed = kColors[static_cast<size_t>(i)];
            // The null entries of kColors are exactly 6 to 9, which map to chat[0] to chat[3]:
            // entry 8 reads k7_chatcolor2. A null entry anywhere else would index outside the four
            // settings, so moving one means changing this offset too.
            const char* setting = fixed == nullptr ? chat[i - 6]->GetText().GetText() : nullptr;
            // A setting may have a null text; it is passed on as an empty string so that
            // FromString never receives null.
            color.FromString(fixed != nullptr ? fixed : setting != nullptr ? setting : "");
            text->SetPaletteColor(i, color);
        }
    }

    // The framework must be up before the manager is started and given its tooltip. On failure the
    // method ends here, with the classes and colours already registered.
    if (!InitUIFramework())
    {
        ConsolePrintf("User Interface unable to initialize");
        return false;
    }
    UIManager::GetInstance()->Start();
    // the tooltip's look: 24 pixels from the cursor, black at 3/4 behind;
    // its font has cells wide enough for the narrowing char spacing
    UIManager::GetInstance()->SetupTooltip(
        BLWString(u"base:/Fonts/tooltip_10"), BLColor(1.0f, 1.0f, 1.0f, 1.0f), 10.0f, -60.0f, 24.0f, 24.0f,
        BLWString(u"base:gui/white4x4.dds"), BLColor(0.0f, 0.0f, 0.0f, 0.75f), 3.0f, 0.0f);
    return true;
}

const char* QORInterface::GetElementClassName(int32_t index)
{
    // Any index outside the table gives null, so a caller can count up from 0 until null to list
    // the names. A row without a creator still gives its name.
    return index >= 0 && index < kElementClassCount ? kElementClasses[static_cast<size_t>(index)].name
                                                    : nullptr;
}

// ---------------------------------------------------------------- front end

bool QORInterface::CreateMainMenu()
{
    // The global slots are filled before the loop below makes the menus, so GetGlobalDialog can
    // already answer while they are being built.
    HandInFrontEndGlobals();
    // the settings menus of the front end (a test's own dialog stays)
    if (g_globals[Index(QorGlobal::kModsMenu)] == nullptr)
        g_globals[Index(QorGlobal::kModsMenu)] = &GetQorModsMenu();
    if (g_globals[Index(QorGlobal::kVoiceMenu)] == nullptr)
        g_globals[Index(QorGlobal::kVoiceMenu)] = &GetQorVoiceMenu();
    // The hooks installed in this method outlast DestroyMainMenu; only DestroyInterface takes them
    // away again.
    InstallFrontEndHooks();
    // the campaign's screens: the menu and the loading page's hooks
    if (GetGlobalDialog(QorGlobal::kCampaignMenu) == nullptr)
        SetGlobalDialog(QorGlobal::kCampaignMenu, &GetQorCampaignMenu());
    // the save games' front-end screens
    if (GetGlobalDialog(QorGlobal::kLoadSaveMenu) == nullptr)
        SetGlobalDialog(QorGlobal::kLoadSaveMenu, &GetQorLoadSaveMenu());
    if (GetGlobalDialog(QorGlobal::kLoadingSavegame) == nullptr)
        SetGlobalDialog(QorGlobal::kLoadingSavegame, &GetQorLoadingSavegame());
    InstallSaveGameGuiHooks();
    CQorLoadingPage::InstallHooks();
    // the high-score pages and the achievements page
    HandInHighscoreDialogs();
    // the multiplayer dialogs and what the lobby and the queries ask of them
    HandInMultiplayerDialogs();
    InstallMultiplayerHooks();
    // the freeplay's menus and what the controller asks of its dialogs
    HandInFreeplayMenus();
    InstallFreeplayDialogHooks();
    if (UIElement* video = g_globals[Index(QorGlobal::kFullscreenVideo)])
    {
        // Shown once and hidden at once, the same treatment as After::kShowHide. An empty slot
        // skips it.
        ShowInstantly(*video, kGlobals[Index(QorGlobal::kFullscreenVideo)].kind);
        video->Hide();
    }
    for (size_t i = 0; i < kFront.size(); ++i)
    {
        // A dialog that already exists is kept as it is, so a second call, for instance after a
        // failed one, adds only what is lacking.
        if (g_front[i] != nullptr)
            continue;
        g_front[i] = MakeDialog(g_frontMakers[i], kFront[i].make);
        // The video has the first row, so it is attached before the other front dialogs are even
        // made. The others stay unattached here.
        if (i == Index(QorFront::kMainMenuVideo) && g_front[i] != nullptr)
        {
            g_front[i]->Attach(nullptr);
            g_front[i]->Hide();
        }
    }
    // a main menu that is not built yet is skipped; one that cannot be
    // made fails
    const size_t menu = Index(QorFront::kMainMenu);
    // The test comes after the loop, so on failure the other front dialogs already exist;
    // DestroyMainMenu clears them as usual.
    if (HasMaker(g_frontMakers[menu], kFront[menu].make) && g_front[menu] == nullptr)
    {
        ConsolePrintf("Unable to initialize Main Menu");
        return false;
    }
    return true;
}

void QORInterface::DestroyMainMenu()
{
    // Every front slot is destroyed in this method, the two menus last. Empty slots are skipped,
    // so the call also works after a partial build or a second time.
    DestroyHeld(g_front[Index(QorFront::kLoadingPage)]);
    DestroyHeld(g_front[Index(QorFront::kDownload)]);
    DestroyHeld(g_front[Index(QorFront::kOptionsMenu)]);
    DestroyHeld(g_front[Index(QorFront::kMainMenuVideo)]);
    // The global slots keep their pointers after the detaching, so the next CreateMainMenu finds
    // the same dialogs and does not replace them.
    for (QorGlobal id : kFrontGlobalsDetached)
        DetachIfAttached(g_globals[Index(id)]);
    // the high-score pages
    DetachIfAttached(g_globals[Index(QorGlobal::kFreeplayHighscore)]);
    DetachIfAttached(g_globals[Index(QorGlobal::kCampaignHighscore)]);
    // The menus go after the global dialogs have been detached, so none of the pages listed above
    // is still in the tree when they are destroyed.
    DestroyHeld(g_front[Index(QorFront::kMainMenuInGame)]);
    DestroyHeld(g_front[Index(QorFront::kMainMenu)]);
}

// ---------------------------------------------------------------- in game

bool QORInterface::CreateIngameInterface()
{
    // Starting from an emptied set makes this method usable as a rebuild. The loop below writes
    // into the slots without looking at what they held and relies on this call.
    DestroyIngameInterface();
    // The hooks may go in before any dialog exists, because ShowChatLine checks each slot before
    // using it.
    InstallChatHooks();
    // the tutorial's three plain dialogs (a test's own choice stays)
    if (g_globals[Index(QorGlobal::kTutorialMessage)] == nullptr)
        g_globals[Index(QorGlobal::kTutorialMessage)] = &CQorTutorialMessage::Get();
    // The tutorial dialogs have no step in kIngameMade, so filling their slots does not open them;
    // kIngameUnmade detaches them if something else did.
    if (g_globals[Index(QorGlobal::kTutorialOverlay)] == nullptr)
        g_globals[Index(QorGlobal::kTutorialOverlay)] = &CQorTutorialOverlay::Get();
    if (g_globals[Index(QorGlobal::kTutorialInstruction)] == nullptr)
        g_globals[Index(QorGlobal::kTutorialInstruction)] = &CQorTutorialInstruction::Get();
    // the freeplay's pop-ups (a test's own dialog stays)
    if (g_globals[Index(QorGlobal::kEarning)] == nullptr)
        g_globals[Index(QorGlobal::kEarning)] = &GetQorEarningPopup();
    if (g_globals[Index(QorGlobal::kBuySell)] == nullptr)
        g_globals[Index(QorGlobal::kBuySell)] = &GetQorBuySellPopup();
    // the mission results and the award notice (a test's own dialog stays)
    if (g_globals[Index(QorGlobal::kMissionFailed)] == nullptr)
        g_globals[Index(QorGlobal::kMissionFailed)] = &GetQorMissionFailed();
    if (g_globals[Index(QorGlobal::kMissionSucceeded)] == nullptr)
        g_globals[Index(QorGlobal::kMissionSucceeded)] = &GetQorMissionSucceeded();
    // The award notice has no step in kIngameMade either: here it is only made known, and it is
    // attached when it is needed.
    if (g_globals[Index(QorGlobal::kNoticeAwardMP)] == nullptr)
        g_globals[Index(QorGlobal::kNoticeAwardMP)] = &GetQorNoticeAwardMP();
    // the high-score entries and lists
    HandInHighscoreDialogs();
    // the freeplay's result dialogs and quit menu
    HandInFreeplayDialogs();
    InstallFreeplayDialogHooks();
    for (const Step& step : kIngameMade)
    {
        // The id is an index into g_globals or g_ingame depending on the step, so it must not be
        // used before step.global has been looked at.
        const size_t i = static_cast<size_t>(step.id);
        if (step.global)
        {
            // A global dialog that nobody handed in is passed over without an error.
            if (g_globals[i] != nullptr)
                Apply(*g_globals[i], kGlobals[i].kind, step.after);
            continue;
        }
        // The dialog is stored before Apply runs on it, so code reached while it opens can already
        // find it through GetIngameDialog.
        g_ingame[i] = MakeDialog(g_ingameMakers[i], kIngame[i].make);
        // The page is the one dialog the set cannot do without. It is the first step, so a failure
        // ends the build before any other heap dialog or the map overlay is made.
        if (i == Index(QorIngame::kPage) && g_ingame[i] == nullptr)
        {
            ConsolePrintf("Unable to initialize IngameGui");
            return false;
        }
        // Rows without a maker, such as the chat window's, end up here unless SetIngameMaker has
        // supplied one, and so does a maker that returned null.
        if (g_ingame[i] == nullptr)
            continue;
        Apply(*g_ingame[i], kIngame[i].kind, kIngame[i].after);
        // Of the table's rows only the MP alarm has this value, so the notice is hidden right
        // after the alarm has been set up. The notice may be absent.
        if (kIngame[i].after == After::kShowSnapClosedHide)
        {
            if (UIElement* notice = g_globals[Index(QorGlobal::kNotice)])
                notice->Hide();
        }
    }
    // the map overlay is no dialog: it lives beside the set
    CQorMapOverlay::CreateInstance();
    CQorMapOverlay::InstallOutlineHooks();
    return true;
}

void QORInterface::DestroyIngameInterface()
{
    // CreateIngameInterface calls this method even before the first overlay is made, so this call
    // also runs when there is no overlay.
    CQorMapOverlay::DestroyInstance();
    for (const Step& step : kIngameUnmade)
    {
        // Follows kIngameUnmade and not the making order reversed. The page, made first, comes
        // last there, so it outlives the other heap dialogs of the set.
        const size_t i = static_cast<size_t>(step.id);
        if (step.global)
            DetachIfAttached(g_globals[i]);
        else
            DestroyHeld(g_ingame[i]);
    }
}

bool QORInterface::DestroyInterface()
{
    // The manager is stopped before any dialog goes; the instance itself stays until the end,
    // since the steps below still detach and destroy elements.
    if (UIManager* manager = UIManager::GetInstance())
        manager->Stop();
    // The in-game set goes before the front end, and the end screen, which belongs to neither,
    // after both.
    DestroyIngameInterface();
    DestroyMainMenu();
    DestroyHeld(g_endScreen);
    // the GUI manager's end deletes what its tree still holds: a global
    // dialog is not its to delete (a manager that was never started has
    // detached nothing)
    for (UIElement* dialog : g_globals)
        DetachIfAttached(dialog);
    // Assigning a default object clears both chat functions in one step.
    GetChatHooks() = ChatHooks();
    // Only this one member is cleared, because it is the only input hook that InstallChatHooks
    // sets.
    GetInputHooks().showChatLine = nullptr;
    RemoveFrontEndHooks();
    RemoveSaveGameGuiHooks();
    CQorLoadingPage::RemoveHooks();
    RemoveMultiplayerHooks();
    RemoveFreeplayDialogHooks();
    RemoveHighscoreHooks();
    CQorFullscreenVideo::RemoveHooks();
    CQorMapOverlay::RemoveOutlineHooks();
    // the extra HUD dialogs stay their owners'
    if (QORInterface* gui = GetInstance())
        gui->ClearExtraDialogs();
    // Comes last: by now the heap dialogs are destroyed and the global ones detached, so the GUI's
    // end finds none of them in its tree.
    ShutdownGui();
    // No step above reports a failure, so the result is always true.
    return true;
}

bool QORInterface::CreateEndScreen()
{
    // A replacement maker that returns null makes the call fail; the built-in screen is not used
    // in its stead.
    UIElement* screen = g_endScreenMaker ? g_endScreenMaker() : new CQorEndScreen();
    if (screen == nullptr)
    {
        ConsolePrintf("?Unable to initialize End Screen");
        return false;
    }
    // The new screen is made before the old one is destroyed, so a failed call leaves the old
    // screen in place.
    DestroyHeld(g_endScreen);
    g_endScreen = screen;
    // The plain kind means attach and show through the element itself, with no sliding or page
    // step.
    ShowInstantly(*screen, QorDialogKind::kPlain);
    return true;
}

// ---------------------------------------------------------------- chat

void QORInterface::ShowChatLine(const BLWString& sender, const BLWString& text)
{
    // The line is logged before the game test, so it appears on the console even when no game
    // exists and no dialog receives it.
    ConsolePrintf("QORInterface::ShowChatLine(%S, %S)", TextOf(sender), TextOf(text));
    if (QOR::Game::GetInstance() == nullptr)
        return;
    CQorSlidingDialog* lobby = SlidingGlobal(QorGlobal::kLobby);
    // An attached lobby takes the line away from the HUD boxes below. The finish page is asked
    // separately, so with both attached both receive it.
    const bool lobbyAttached = lobby != nullptr && IsAttached(lobby);
    if (lobbyAttached)
        lobby->AddChatLine(sender, text);
    CQorSlidingDialog* finish = SlidingGlobal(QorGlobal::kLobbyFinish);
    if (finish != nullptr && IsAttached(finish))
        finish->AddChatLine(sender, text);
    UIElement* objectives = g_ingame[Index(QorIngame::kObjectives)];
    // The cast rests on the kSliding kind of the objectives row. That row has no maker of its own,
    // so the slot is filled only through SetIngameMaker, whose object must be a sliding dialog.
    if (objectives != nullptr && IsAttached(objectives) && !lobbyAttached)
        static_cast<CQorSlidingDialog*>(objectives)->AddChatLine(sender, text);
    // the HUD's chat window shows the latest lines of a running match
    UIElement* chatWindow = g_ingame[Index(QorIngame::kChatWindow)];
    // Being attached is enough, being visible is not required: a window that was hidden but not
    // detached still collects lines.
    if (chatWindow != nullptr && IsAttached(chatWindow) && !lobbyAttached)
        static_cast<CQorSlidingDialog*>(chatWindow)->AddChatLine(sender, text);
}

void QORInterface::SendChatLine(const BLWString& sender, const BLWString& text)
{
    QOR::Game* game = QOR::Game::GetInstance();
    // an empty or over-long line would not be relayed
    if (game == nullptr || !IsSendableChatLine(text))
        return;
    const int32_t type = game->GetGameType();
    // The sender argument is not used on a client. Nothing is shown locally here either: the line
    // appears once it comes back from the server, so showing it now would double it.
    if (IsClientGameType(type))
    {
        // the server names the sender and sends the line back to everyone
        game->QueueEventToServer(new MPReportChatEvent(text));
        return;
    }
    // The host queues the line for the clients and shows it itself, because it gets no copy back.
    // A game that is neither client nor host drops the line.
    if (IsHostGameType(type))
    {
        game->QueueEventToClients(new MPChatEvent(sender, text));
        ShowChatLine(sender, text);
    }
}

// ---------------------------------------------------------------- access

UIElement* QORInterface::GetGlobalDialog(QorGlobal id)
{
    // Null until a dialog has been handed in; it stays set after the dialog is detached.
    return g_globals[Index(id)];
}

void QORInterface::SetGlobalDialog(QorGlobal id, UIElement* dialog)
{
    // The pointer is borrowed. The dialog replaced is neither detached nor destroyed, and the
    // owner must clear the slot before deleting its dialog, since every teardown reads it. A
    // dialog set before a build is kept in place of the built-in one.
    g_globals[Index(id)] = dialog;
}

UIElement* QORInterface::GetFrontDialog(QorFront id)
{
    return g_front[Index(id)];
}

UIElement* QORInterface::GetIngameDialog(QorIngame id)
{
    // Null before the set is built, after it is destroyed and for a dialog without a maker, so
    // callers must test the result. The pointer does not survive a rebuild.
    return g_ingame[Index(id)];
}

UIElement* QORInterface::GetEndScreen()
{
    return g_endScreen;
}

void QORInterface::SetFrontMaker(QorFront id, QorDialogMaker maker)
{
    // Takes effect the next time the slot is empty and CreateMainMenu runs; a dialog already made
    // stays. An empty maker brings back the table's own.
    g_frontMakers[Index(id)] = std::move(maker);
}

void QORInterface::SetIngameMaker(QorIngame id, QorDialogMaker maker)
{
    // Used from the next CreateIngameInterface on, which rebuilds the whole set. The object must
    // fit the kind in the dialog's row, and it will be destroyed through
    // UIManager::DestroyElement.
    g_ingameMakers[Index(id)] = std::move(maker);
}

void QORInterface::SetEndScreenMaker(QorDialogMaker maker)
{
    // Read at the next CreateEndScreen; the screen now held is left alone.
    g_endScreenMaker = std::move(maker);
}

const char* QORInterface::GetGlobalLayout(QorGlobal id)
{
    return kGlobals[Index(id)].layout;
}

const char* QORInterface::GetFrontLayout(QorFront id)
{
    return kFront[Index(id)].layout;
}

const char* QORInterface::GetIngameLayout(QorIngame id)
{
    // Empty for the actions and for the kObject rows. The four vehicle browsers share one layout,
    // so a path does not identify a dialog.
    return kIngame[Index(id)].layout;
}

QorDialogKind QORInterface::GetGlobalKind(QorGlobal id)
{
    return kGlobals[Index(id)].kind;
}

QorDialogKind QORInterface::GetIngameKind(QorIngame id)
{
    // Comes from the table and not from the object, so it can be asked before the dialog exists.
    return kIngame[Index(id)].kind;
}

bool QORInterface::IsAttached(const UIElement* element)
{
    // Only tells that the element has a parent. A hidden dialog counts as attached, and null
    // counts as not attached.
    return element != nullptr && element->GetParent() != nullptr;
}

// ---------------------------------------------------------------- HUD

void QORInterface::ShowMainMenu()
{
    // the page state follows the real menu where it is made
    // an open menu is only shown: its opening steps run once per opening
    if (auto* menu = dynamic_cast<CQorMainMenu*>(g_front[Index(QorFront::kMainMenu)]))
    {
        // The cast above is a checked one, because a replacement maker may have made a menu of
        // another class. In that case, as with no menu at all, only the page's shown flag is set.
        // A menu that is attached but hidden takes the Show path.
        if (IsAttached(menu))
            menu->Show();
        else
            menu->ShowInstantly();
    }
    else
        mMainMenu.Show();
}
