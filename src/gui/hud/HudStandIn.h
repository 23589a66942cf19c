#pragma once
// What stands in for the in-game HUD's dialogs and the tutorial boxes until
// they are built: it keeps the state that the command interface's helpers
// set and read (which dialogs are shown and open, the locks, the ticker's
// messages, the instruction box, the tutorial message box, overlay and
// notice), so that the helpers work and the HUD finds the values there.
// Every dialog exists while the stand-in does. The game's start creates it
// and the game systems' shutdown deletes it; its hooks reach the instance
// of the moment and answer "no dialog" without one. Main thread only.

#include "game/commands/interface/InterfaceHooks.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class HudStandIn : public BLSingleton<HudStandIn>
{
public:
    // The height of one line of an instruction text.
    static constexpr float kLineHeight = 16.0f;

    struct Dialog
    {
        bool mExists = true;
        bool mVisible = true;
        bool mOpen = false;
        // The delay of the last slide open (-1: none yet).
        float mOpenDelay = -1.0f;
        bool mShownInstantly = false;
    };
    struct TickerMessage
    {
        BLWString mText;
        int32_t mPlayer = -1;
        float mColor[3] = {};
    };
    struct InstructionBox
    {
        bool mAttached = false;
        bool mVisible = false;
        BLString mTextId;
        float mHeight = 0.0f;
        float mX = 0.0f;
        float mY = 0.0f;
    };
    struct MessageBox
    {
        bool mShown = false;
        BLString mTextId;
        BLString mTitleId;
        float mTop = 0.0f;
    };
    struct Notice
    {
        bool mAttached = false;
        BLString mTextId;
        int32_t mValue = 0;
        bool mAnswer = false;
    };

    HudStandIn() = default;
    virtual ~HudStandIn() = default;

    static void InstallInterfaceHooks();
    static void RemoveInterfaceHooks();
    static bool InterfaceHooksInstalled();

    Dialog& GetDialog(HudDialog dialog) { return mDialogs[static_cast<size_t>(dialog)]; }
    const std::vector<TickerMessage>& GetTickerMessages() const { return mTicker; }
    InstructionBox& GetInstructionBox() { return mInstruction; }
    MessageBox& GetMessageBox() { return mMessageBox; }
    Notice& GetNotice() { return mNotice; }
    // The player pressed the notice's first button.
    void PressNoticeOk() { mNotice.mAnswer = true; }
    bool IsVehicleListsLocked() const { return mVehicleListsLocked; }
    bool IsLockedToBlinkingButtons() const { return mLockedToBlinking; }
    int32_t GetLayoutResets() const { return mLayoutResets; }
    uint8_t GetObjectivesOption() const { return mObjectivesOption; }
    bool IsOverlayBackdropShown() const { return mOverlayBackdrop; }
    // The radar, the command bar, the vehicle lists and the base window.
    const BLString& GetRadarMap() const { return mRadarMap; }
    HudCommandBar& GetCommandBar() { return mCommandBar; }
    // The fire brigade list, the ambulance list or the vehicle information
    // panel; null for another dialog.
    HudVehicleList* GetVehicleList(HudDialog dialog);
    HudBaseWindow& GetBaseWindow() { return mBaseWindow; }
    bool IsBlinking(HudDialog dialog) const { return mBlinking[static_cast<size_t>(dialog)]; }
    // The pop-up order menu's buttons by command, and which of them blink.
    std::vector<BLString>& GetPopupCommands() { return mPopupCommands; }
    bool IsCommandBlinking(const BLString& command) const;
    const std::vector<BLString>& GetPressedEquipment() const { return mPressed; }
    const BLWString& GetObjectivesText() const { return mObjectivesText; }
    float GetTickerValue() const { return mTickerValue; }
    bool IsVehicleListsAutoClose() const { return mAutoClose; }
    bool IsCursorHidden() const { return mCursorHidden; }
    std::vector<HudObjectiveMessage>& GetObjectiveMessages() { return mObjectiveMessages; }
    const float* GetRadarMessageColor() const { return mRadarMessageColor; }
    const BLWString& GetPointsText() const { return mPointsText; }

private:
    // The instruction box shows the text: attached when it was not.
    float ShowInstructionText(const char* textId);

    Dialog mDialogs[static_cast<size_t>(HudDialog::Count)];
    std::vector<TickerMessage> mTicker;
    InstructionBox mInstruction;
    MessageBox mMessageBox;
    Notice mNotice;
    bool mVehicleListsLocked = false;
    bool mLockedToBlinking = false;
    int32_t mLayoutResets = 0;
    uint8_t mObjectivesOption = 1;
    bool mOverlayBackdrop = false;
    BLString mRadarMap;
    HudCommandBar mCommandBar;
    HudVehicleList mFireDeptList;
    HudVehicleList mAmbulanceList;
    HudVehicleList mVehicleInfo;
    HudBaseWindow mBaseWindow;
    bool mBlinking[static_cast<size_t>(HudDialog::Count)] = {};
    std::vector<BLString> mPopupCommands;
    std::vector<BLString> mBlinkingCommands;
    std::vector<BLString> mPressed;
    BLWString mObjectivesText;
    float mTickerValue = 0.0f;
    bool mAutoClose = false;
    bool mCursorHidden = false;
    std::vector<HudObjectiveMessage> mObjectiveMessages;
    float mRadarMessageColor[4] = {};
    BLWString mPointsText;
};
