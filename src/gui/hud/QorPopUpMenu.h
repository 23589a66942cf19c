#pragma once
// The HUD's pop-up command menu: ten command slots of "base:gui/popupdialog.xml"
// that nothing fills, so it never shows a command. What the game needs of
// it is the default mouse-cursor picture it holds, which the controller
// sets whenever it returns to the plain cursor, and that it closes on
// request. One instance at a time, reached through GetInstance; the game
// reaches it through hooks that InstallHooks sets. Main thread only.

#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <array>
#include <cstdint>
#include <map>

class ECommand;
class UIElement;

class CQorPopUpMenu : public CQorSlidingDialog
{
public:
    static constexpr int32_t kSlotCount = 10;
    static constexpr const char* kLayout = "base:gui/popupdialog.xml";
    static constexpr const char* kDefaultCursor = "base:gui/icons/cursor/default.dds";
    static constexpr const char* kReadyCursor = "base:gui/Icons/cursor/cursor_ready01.dds";

    // Loads its layout at once, then leaves the tree again.
    CQorPopUpMenu();
    ~CQorPopUpMenu() override;
    CQorPopUpMenu(const CQorPopUpMenu&) = delete;
    CQorPopUpMenu& operator=(const CQorPopUpMenu&) = delete;

    static CQorPopUpMenu* GetInstance();
    // The controller's cursor, pop-up and frame hooks that concern the menu;
    // without an instance the default cursor is still set.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();
    // The mouse cursor takes the default picture.
    static void ShowDefaultCursor();

    // UIBase
    const char* GetClassName() const override { return "CQorPopUpMenu"; }
    // UIElement
    void Detach() override;
    void Show() override;
    void Hide() override;
    // UIDialog: loads the layout once; true afterwards.
    bool Create() override;

    const BLWString& GetDefaultCursorPath() const { return mDefaultCursor; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(mEntries.size()); }
    bool IsMenuOpen() const { return mOpen; }
    // The button of the listed command of that name (any case) blinks or
    // stops; false when the menu lists no such command.
    bool BlinkCommand(const BLString& name, bool blinking);
    UIElement* GetSlotButton(int32_t i) const { return mButtons[static_cast<size_t>(i)]; }
    UIElement* GetSlotBitmap(int32_t i) const { return mBitmaps[static_cast<size_t>(i)]; }

private:
    std::map<int32_t, ECommand*> mEntries;
    std::array<UIElement*, kSlotCount> mButtons{};
    std::array<UIElement*, kSlotCount> mBitmaps{};
    BLWString mDefaultCursor;
    BLWString mReadyCursor;
    bool mOpen = false;
    bool mCreated = false;
};
