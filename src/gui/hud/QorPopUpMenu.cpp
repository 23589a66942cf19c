/*
 * Holds the menu's button and picture slots, a map of commands in key order and the cursor paths,
 * and connects them to the controller through hooks. The constructor loads the layout and leaves
 * the tree at once; Show reveals as many buttons as there are entries, and Detach empties the
 * entries, so a closed menu lists nothing. The hooks look the instance up at each call and keep no
 * pointer, so they can be installed before a menu exists and stay after it is gone.
 */
#include "gui/hud/QorPopUpMenu.h"

#include "game/commands/ECommand.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/InputHooks.h"
#include "ge_baselib/BLString.h"
#include "ui/UIGeneralButton.h"

#include <cstdio>

namespace
{

CQorPopUpMenu* g_menu = nullptr;

UIElement* FindSlot(UIElement& dialog, const char* format, int32_t index)
{
    char id[32];
    std::snprintf(id, sizeof(id), format, index);
    UIBase* found = dialog.FindById(BLString(id));
    return found != nullptr ? found->AsElement() : nullptr;
}

void HideMenu()
{
    if (CQorPopUpMenu* menu = CQorPopUpMenu::GetInstance(); menu != nullptr && menu->IsAttached())
        menu->Detach();
}

} // namespace

CQorPopUpMenu::CQorPopUpMenu()
    : mDefaultCursor(BLWString(kDefaultCursor)), mReadyCursor(BLWString(kReadyCursor))
{
    g_menu = this;
    Create();
    mEntries.clear();
    if (IsAttached())
        Detach();
}

CQorPopUpMenu::~CQorPopUpMenu()
{
    if (g_menu == this)
        g_menu = nullptr;
}

CQorPopUpMenu* CQorPopUpMenu::GetInstance()
{
    return g_menu;
}

bool CQorPopUpMenu::Create()
{
    // A repeated call keeps the slots found the first time and does not load the layout again.
    if (mCreated)
        return true;
    if (!Load(kLayout))
        return false;
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        mButtons[static_cast<size_t>(i)] = FindSlot(*this, "button%d", i);
        mBitmaps[static_cast<size_t>(i)] = FindSlot(*this, "bmpButton%d", i);
    }
    mCreated = true;
    return true;
}

void CQorPopUpMenu::Detach()
{
    mEntries.clear();
    CQorSlidingDialog::Detach();
    mOpen = false;
}

void CQorPopUpMenu::Show()
{
    CQorSlidingDialog::Show();
    // With three entries, buttons 0 to 2 show and 3 to 9 hide; the pictures hide in either case.
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        UIElement* button = mButtons[static_cast<size_t>(i)];
        UIElement* bitmap = mBitmaps[static_cast<size_t>(i)];
        if (button != nullptr)
        {
            if (i < GetEntryCount())
                button->Show();
            else
                button->Hide();
        }
        if (bitmap != nullptr)
            bitmap->Hide();
    }
}

void CQorPopUpMenu::Hide()
{
    CQorSlidingDialog::Hide();
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        if (mButtons[static_cast<size_t>(i)] != nullptr)
            mButtons[static_cast<size_t>(i)]->Hide();
        if (mBitmaps[static_cast<size_t>(i)] != nullptr)
            mBitmaps[static_cast<size_t>(i)]->Hide();
    }
}

// The slot is the entry's position, not its key: keys 4, 9 and 20 stand in slots 0, 1 and 2.
// Entries with a null command still take a slot. A match past the tenth entry returns true
// although no button blinks.
bool CQorPopUpMenu::BlinkCommand(const BLString& name, bool blinking)
{
    // the menu's buttons stand in the order of its entries
    int32_t slot = 0;
    for (const auto& [order, command] : mEntries)
    {
        (void)order;
        if (command != nullptr && command->GetName().EqualsNoCase(name))
        {
            if (slot < kSlotCount)
                if (auto* button = dynamic_cast<UIGeneralButton*>(mButtons[static_cast<size_t>(slot)]))
                    button->SetBlinking(blinking, false);
            return true;
        }
        ++slot;
    }
    return false;
}

void CQorPopUpMenu::ShowDefaultCursor()
{
    const auto& set = GetClickHooks().setCursorImage;
    if (!set)
        return;
    const CQorPopUpMenu* menu = GetInstance();
    // The local string keeps the text alive while the hook reads its pointer.
    const BLString path(menu != nullptr ? BLString(menu->mDefaultCursor) : BLString(kDefaultCursor));
    set(path.GetText(), -1);
}

void CQorPopUpMenu::InstallHooks()
{
    ClickHooks& clicks = GetClickHooks();
    clicks.showDefaultCursor = [] { ShowDefaultCursor(); };
    clicks.closePopupIfOutside = [] { HideMenu(); };
    clicks.closePopupUnlessPinned = [] { HideMenu(); };
    InputHooks& input = GetInputHooks();
    input.isPopupMenuShown = []
    { return GetInstance() != nullptr && GetInstance()->IsAttached() && !GetInstance()->IsSleeping(); };
    input.hidePopupMenu = [] { HideMenu(); };
    input.setPopupCursor = [] { ShowDefaultCursor(); };
    GetFrameHooks().popupMenuExists = [] { return GetInstance() != nullptr; };
}

void CQorPopUpMenu::RemoveHooks()
{
    ClickHooks& clicks = GetClickHooks();
    clicks.showDefaultCursor = nullptr;
    clicks.closePopupIfOutside = nullptr;
    clicks.closePopupUnlessPinned = nullptr;
    InputHooks& input = GetInputHooks();
    input.isPopupMenuShown = nullptr;
    input.hidePopupMenu = nullptr;
    input.setPopupCursor = nullptr;
    GetFrameHooks().popupMenuExists = nullptr;
}

bool CQorPopUpMenu::HooksInstalled()
{
    // One hook answers for the whole set, since InstallHooks and RemoveHooks change them together.
    return static_cast<bool>(GetClickHooks().showDefaultCursor);
}
