#pragma once
// The game's GUI root: it registers the game's element classes, sets the
// text colours and the tooltip's look, makes and unmakes every game dialog
// and passes chat lines to the dialogs that show them.
//
// Dialogs that live for the whole run are global objects: their owners
// hand them in (SetGlobalDialog) and the root only attaches and detaches
// them. The front end's and the in-game dialogs are made on the heap by the
// root from the tables of QORInterface.cpp, in the tables' order, and held
// until they are destroyed; a table entry whose dialog is not built yet has
// no maker and is skipped. Every other part of the program reaches a
// dialog through the root's accessors; there is no look-up by name.
//
// The instance (Create/Destroy, made by the game's start) holds the
// front-end page states that the frame loop reads until the real pages
// replace them, and the start-up video queue. Main thread only; nothing is
// locked.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "gui/front/GamePages.h"
#include "gui/front/StartupVideoQueue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class EGenericObject;
class UIElement;

// How a table's dialog is built: the sliding dialog, the page, the modal
// dialog, the plain non-modal dialog, or an object that is no dialog.
enum class QorDialogKind : int32_t
{
    kSliding,
    kPage,
    kModal,
    kPlain,
    kObject,
};

// The dialogs that exist for the whole run, in construction order.
enum class QorGlobal : int32_t
{
    kFullscreenVideo,
    kIngameNotice,
    kNoticeAwardMP,
    kNotice,
    kModsMenu,
    kFreeplayMenu,
    kFreeplayPlusaraMenu,
    kFreeplayHighscore,
    kVoiceMenu,
    kCredits,
    kAchievements,
    kCampaignMenu,
    kCampaignHighscore,
    kLoadSaveMenu,
    kMatchmaking,
    kCreateServer,
    kLobby,
    kLobbyFinish,
    kLoadingSavegame,
    kMissionFailed,
    kMissionSucceeded,
    kFreeplayFinished,
    kFreeplayFailed,
    kFreeplayRanking,
    kPublishScore,
    kNewHighscore,
    kNewCampaignHighscore,
    kShowLocalHighscore,
    kShowLocalCampaignHighscore,
    kEarning,
    kBuySell,
    kFreeplayQuit,
    kTutorialMessage,
    kTutorialOverlay,
    kTutorialInstruction,
    kCount,
};

// The front end's heap dialogs, in the order CreateMainMenu makes them.
enum class QorFront : int32_t
{
    kMainMenuVideo,
    kLoadingPage,
    kDownload,
    kMainMenu,
    kMainMenuInGame,
    kOptionsMenu,
    kCount,
};

// The in-game heap dialogs and objects, in the order
// CreateIngameInterface makes them.
enum class QorIngame : int32_t
{
    kPage,
    kPopUpMenu,
    kChatWindow,
    kNavigator,
    kAchievementWindow,
    kOrderMenu,
    kInfos,
    kActions,
    kSupervisor,
    kMPAlarm,
    kBaseWindow,
    kTipsScroller,
    kMapIcons,
    kObjectives,
    kMessageTicker,
    kQuestBox,
    kHelptextWindow,
    kVehicleInfo,
    kVehicleBrowser0,
    kVehicleBrowser1,
    kVehicleBrowser2,
    kVehicleBrowser3,
    kRadar,
    kDerrick,
    kGamefiles,
    kThermalView,
    kFreeplayMPScore,
    kMedalReward,
    kTutorialNotice,
    kGameSpeedWindow,
    kTransevacMenu,
    kPausePage,
    kHeliCameraIcon,
    kPlusaraProgressWindow,
    kTaskPanel,
    kCount,
};

// A maker of one heap dialog: a new dialog of the table entry's kind, or
// null when it cannot be made.
using QorDialogMaker = std::function<UIElement*()>;

class QORInterface : public BLSingleton<QORInterface>
{
public:
    // The game element classes, in registration order.
    static constexpr int32_t kElementClassCount = 23;
    // The text colour table's entries that the root sets.
    static constexpr int32_t kColorCount = 12;

    QORInterface() = default;
    virtual ~QORInterface() = default;

    // The game GUI's start-up: the game's element classes for the class
    // factory (a name registered already keeps its first creator), the text
    // colour table, the framework (InitUIFramework), the GUI manager's start
    // and the tooltip's look. False, with "User Interface unable to
    // initialize", when the framework does not start.
    static bool RegisterElementClasses();
    // The names of the game element classes in registration order.
    static const char* GetElementClassName(int32_t index);
    // The front end's dialogs (made, not yet loaded); false with "Unable to
    // initialize Main Menu" when the main menu's maker fails.
    static bool CreateMainMenu();
    static void DestroyMainMenu();
    // Destroys the in-game set there is, then makes it anew; false with
    // "Unable to initialize IngameGui" when the in-game page cannot be
    // made, and nothing more is made then.
    static bool CreateIngameInterface();
    static void DestroyIngameInterface();
    // Tears the whole game GUI down (the console command "DestroyInterface"
    // and the program's end); every dialog is detached before it is
    // destroyed. True.
    static bool DestroyInterface();
    // The end screen, opened; false with "?Unable to initialize End Screen"
    // when it cannot be made.
    static bool CreateEndScreen();

    // One chat line from the sender (the single character U+0001 is the
    // system's own): printed to the console, then, while a game controller
    // exists, added to the lobby's and the lobby finish's chat where they
    // are attached and to the objectives window's while the lobby is not.
    static void ShowChatLine(const BLWString& sender, const BLWString& text);
    // A line the local player typed: a client reports it to the server
    // (it shows when the server sends it back); a host sends it to every
    // client and shows it; otherwise nothing.
    static void SendChatLine(const BLWString& sender, const BLWString& text);

    // ---- The dialogs.
    // The global dialog, or null while its owner has not handed it in.
    static UIElement* GetGlobalDialog(QorGlobal id);
    // The owner of a global dialog hands it in (null takes it back); the
    // dialog stays the owner's.
    static void SetGlobalDialog(QorGlobal id, UIElement* dialog);
    static UIElement* GetFrontDialog(QorFront id);
    static UIElement* GetIngameDialog(QorIngame id);
    static UIElement* GetEndScreen();
    // Replaces the maker of a table entry (null: the table's own).
    static void SetFrontMaker(QorFront id, QorDialogMaker maker);
    static void SetIngameMaker(QorIngame id, QorDialogMaker maker);
    static void SetEndScreenMaker(QorDialogMaker maker);
    // The layout file of a table entry ("" for the objects that have none).
    static const char* GetGlobalLayout(QorGlobal id);
    static const char* GetFrontLayout(QorFront id);
    static const char* GetIngameLayout(QorIngame id);
    static QorDialogKind GetGlobalKind(QorGlobal id);
    static QorDialogKind GetIngameKind(QorIngame id);
    // Whether the element is in the tree.
    static bool IsAttached(const UIElement* element);

    // ---- The HUD as a whole (QorInterfaceHud.cpp). The in-game dialogs
    // that do not exist are skipped.
    // Hides the HUD and remembers which dialogs were visible and, when
    // sliding out, which sliding dialogs were open and slid out.
    void HideHud(bool slideOut);
    bool IsHudHidden() const { return mHudHidden; }
    // Shows what HideHud hid; with `slideIn` the dialogs it slid out slide
    // in again one after another, 0.5 s apart (with `withObjectives` only
    // the objectives window, the radar and the navigator, and the
    // objectives window once more).
    void RestoreHud(bool slideIn, bool withObjectives);
    // The extra dialogs that hide and show with the HUD and the pause.
    void HideExtraDialogs();
    void ShowExtraDialogs();
    void AddExtraDialog(UIElement* dialog);
    void ClearExtraDialogs() { mExtraDialogs.clear(); }
    const std::vector<UIElement*>& GetExtraDialogs() const { return mExtraDialogs; }
    // The HUD's common start of a game, and its arrangements for a
    // campaign mission, a freeplay and a freeplay of missions.
    void ResetHud();
    void SetupCampaignHud();
    void SetupFreeplayHud();
    void SetupFreeplayMissionsHud();
    // A game object goes: the info bar and the vehicle browsers forget it.
    void OnObjectRemoved(EGenericObject* object);
    // New vehicles highlighted in the vehicle browsers (only while the
    // setting allows it).
    void SetHighlightNewVehicles(bool on);
    bool GetHighlightNewVehicles() const { return mHighlightNewVehicles; }
    // Set by a tutorial-style mission start, cleared when the next mission
    // loads.
    void SetFirstStart(bool on) { mFirstStart = on; }
    bool IsFirstStart() const { return mFirstStart; }
    // The game's hooks to the HUD's operations and the result dialogs, and
    // their removal.
    static void InstallHudHooks();
    static void RemoveHudHooks();
    static bool HudHooksInstalled();

    // What HideHud remembered (for the tests and the restore).
    enum HudFlag : int32_t
    {
        kWasPage,
        kWasNavigator,
        kWasBaseWindow,
        kWasGameSpeed,
        kWasInfos,
        kWasActions,
        kWasRadar,
        kWasObjectives,
        kWasContextMenu,
        kWasThermalView,
        kWasSupervisor,
        kWasOrderMenu,
        kOpenNavigator,
        kOpenBrowser0,
        kOpenBrowser1,
        kOpenBrowser2,
        kOpenBrowser3,
        kOpenInfos,
        kOpenRadar,
        kOpenObjectives,
        kOpenThermalView,
        kHudFlagCount,
    };
    bool GetHudFlag(HudFlag flag) const { return mHudFlags[flag]; }
    // Opens the main menu (the page state alone while it is not made).
    void ShowMainMenu();

    MainMenuPage& GetMainMenu() { return mMainMenu; }
    VideoDialog& GetVideoDialog() { return mVideoDialog; }
    StartupVideoQueue& GetStartupVideos() { return mStartupVideos; }

private:
    MainMenuPage mMainMenu;
    VideoDialog mVideoDialog;
    StartupVideoQueue mStartupVideos;
    bool mHudHidden = false;
    std::array<bool, kHudFlagCount> mHudFlags{};
    std::vector<UIElement*> mExtraDialogs;
    bool mHighlightNewVehicles = false;
    bool mFirstStart = false;
};
