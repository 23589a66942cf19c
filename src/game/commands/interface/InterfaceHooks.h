#pragma once
// What the command interface's free functions ask of the in-game HUD and
// the tutorial boxes above the game: the HUD installs these when the game
// starts and empties them at shutdown. Until then no dialog exists, so
// every function that drives one does nothing and every question answers
// false, 0 or "not shown". Header only, so that the GUI can install them
// without the game linking it.
//
// Dialogs are named by HudDialog; a hook that takes one does nothing for a
// dialog that does not exist (dialogExists false).

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>
#include <vector>

enum class HudDialog : int32_t
{
    Radar,
    Navigator,
    InfoBar,
    CommandBar,
    Objectives,
    FireDeptList,
    AmbulanceList,
    PoliceList,
    THWList,
    VehicleInfo,
    BaseWindow,
    HelpText,
    MainMenu,
    PopUpMenu,
    MessageTicker,
    Count
};

// The command bar's state that the helpers select and press: its command
// and equipment buttons by command name, the selected indexes (-1 none),
// the equipment group's mark, the option byte and the current command.
struct HudCommandBar
{
    struct Button
    {
        BLString mCommand;
        bool mActive = false;
    };
    std::vector<Button> mCommandButtons;
    std::vector<Button> mEquipmentButtons;
    // The bar shows an extra first equipment button: equipment indexes
    // from scripts count from the one after it.
    bool mExtraFirstButton = false;
    int32_t mSelectedCommand = -1;
    int32_t mSelectedEquipment = -1;
    bool mEquipmentGroupMarked = false;
    uint8_t mOption = 0;
    // Empty while there is none.
    BLString mCurrentCommand;
};

// A vehicle list or the vehicle information panel: its entries by vehicle
// name with their values, the selected entry (-1 none); the panel also has
// six slots and two buttons.
struct HudVehicleList
{
    static constexpr int32_t kInfoSlots = 6;
    struct Entry
    {
        BLString mName;
        int32_t mValue = 0;
    };
    std::vector<Entry> mEntries;
    int32_t mSelected = -1;
    bool mSlotFilled[kInfoSlots] = {};
    bool mButtonBlinking[2] = {};
    uint8_t mButton1State = 0;
};

// The base window's state that the helpers read and set.
struct HudBaseWindow
{
    // The mode StartOpening was given last (0: never).
    int32_t mOpeningMode = 0;
    int32_t mState = 0;
    bool mBlinking = false;
    bool mButtonsActive = false;
    bool mKeepOpen = false;
    bool mBusy = false;
};

// One entry of the objectives dialog's message list.
struct HudObjectiveMessage
{
    BLWString mText;
    int32_t mHours = 0;
    int32_t mMinutes = 0;
    int32_t mSeconds = 0;
    float mColor[4] = {};
    int32_t mTag = 0;
    int32_t mKey = 0;
    // 0 open, 1 solved, 2 failed.
    int32_t mState = 0;
    int32_t mValue = 0;
};

struct InterfaceHooks
{
    // ---- Dialogs
    std::function<bool(HudDialog)> dialogExists;
    // The element's Show (true) or Hide (false).
    std::function<void(HudDialog, bool visible)> setVisible;
    std::function<bool(HudDialog)> isHidden;
    // The sliding dialog's SlideOpen with the delay, SlideClose, SetClosed
    // and ShowInstantly; IsOpen.
    std::function<void(HudDialog, float delay)> slideOpen;
    std::function<void(HudDialog)> slideClose;
    std::function<void(HudDialog)> setClosed;
    std::function<void(HudDialog)> showInstantly;
    std::function<bool(HudDialog)> isOpen;

    // ---- HUD state
    // The lock that makes the vehicle-list keys and unit hot keys do
    // nothing.
    std::function<void(bool locked)> setVehicleListsLocked;
    // Only blinking buttons react to the mouse (true) / all buttons again.
    std::function<void(bool locked)> lockToBlinkingButtons;
    // The HUD's default layout again.
    std::function<void()> resetHudLayout;
    // Hides the in-game dialogs (closing sliding ones when asked) /
    // shows them again.
    std::function<void(bool closeSlidingDialogs)> hideHud;
    std::function<void()> restoreHud;
    // The objectives dialog's option byte.
    std::function<void(uint8_t value)> setObjectivesOption;
    // The message ticker: a text for the player (-1: every player) in the
    // colour.
    std::function<void(const BLWString& text, int32_t player, float red, float green, float blue)>
        addTickerMessage;

    // ---- Radar, command bar, vehicle lists, base window and the rest of
    // the HUD's state (each null or answering null when the dialog does
    // not exist)
    std::function<void(const BLString& picture)> setRadarMap;
    std::function<HudCommandBar*()> commandBar;
    // The fire brigade list, the ambulance list or the vehicle information
    // panel.
    std::function<HudVehicleList*(HudDialog)> vehicleList;
    std::function<HudBaseWindow*()> baseWindow;
    // The open and close buttons of the navigator or the base window.
    std::function<void(HudDialog, bool blinking)> setBlinking;
    // The pop-up order menu's button of the command blinks or stops; false
    // when the menu has no button for it.
    std::function<bool(const char* command, bool blinking)> blinkCommand;
    // The command bar's press action for the equipment command.
    std::function<void(const BLString& command)> pressEquipment;
    std::function<void(const BLWString& text)> setObjectivesText;
    std::function<void(float value)> setTickerValue;
    // The vehicle lists close by themselves after 15 seconds off them.
    std::function<void(bool on)> setVehicleListsAutoClose;
    std::function<void(bool hidden)> setCursorHidden;
    // The objectives dialog's message list: a new entry; the entry of the
    // key marked with its state and value (false: no such entry).
    std::function<void(const HudObjectiveMessage& message)> addObjectiveMessage;
    std::function<bool(int32_t key, int32_t state, int32_t value)> markObjectiveMessage;
    // The colour of the freeplay message the radar marks.
    std::function<void(const float color[4])> setRadarMessageColor;
    // The navigator's points text.
    std::function<void(const BLWString& text)> setPointsText;

    // ---- Tutorial instruction box
    std::function<void()> hideInstruction;
    // Attaches the box when it is not, sets its text by identifier and
    // shows it; answers the text's height.
    std::function<float(const char* textId)> showInstructionText;
    std::function<void(float height)> setInstructionHeight;
    std::function<void(float x)> setInstructionX;
    std::function<void(float y)> setInstructionY;

    // ---- Tutorial message box, overlay and notice
    // Sized to the text and centred horizontally; at the top when it is not
    // negative, else centred vertically too. A null title shows empty.
    std::function<void(const char* textId, const char* titleId, float top)> showTutorialMessage;
    std::function<void()> closeTutorialMessage;
    std::function<bool()> isTutorialMessageShown;
    // Attaches the overlay when needed and shows (true) or hides its
    // backdrop bitmap.
    std::function<void(bool shown)> setOverlayBackdrop;
    // Opens the notice with the text and the option value; its answer byte
    // is cleared.
    std::function<void(const char* textId, int32_t value)> openNotice;
    std::function<void()> closeNotice;
    std::function<bool()> isNoticeAttached;
    std::function<bool()> noticeAnswer;
};

inline InterfaceHooks& GetInterfaceHooks()
{
    static InterfaceHooks hooks;
    return hooks;
}

// The dialog exists (its hook is installed and answers so).
inline bool HudDialogExists(HudDialog dialog)
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return hooks.dialogExists && hooks.dialogExists(dialog);
}
