#pragma once
// The key codes the toolkit reads (the kit's), the modifier bits of a
// hotkey, the key-name map of captions and hotkeys, and the default colours
// of the widget classes (0xAARRGGBB).

#include <cstdint>

class BLString;

namespace xgui
{

inline constexpr int32_t kKeyMouseLeft = 0;
inline constexpr int32_t kKeyMouseRight = 1;
inline constexpr int32_t kKeyMouseMiddle = 2;
inline constexpr int32_t kKeyShiftLeft = 64;
inline constexpr int32_t kKeyShiftRight = 65;
inline constexpr int32_t kKeyCtrlLeft = 66;
inline constexpr int32_t kKeyCtrlRight = 67;
inline constexpr int32_t kKeyAltLeft = 68;
inline constexpr int32_t kKeyAltRight = 69;
inline constexpr int32_t kKeyTab = 71;
inline constexpr int32_t kKeyEnter = 75;
inline constexpr int32_t kKeyEsc = 89;
inline constexpr int32_t kKeyUp = 90;
inline constexpr int32_t kKeyDown = 91;
inline constexpr int32_t kKeyLeft = 92;
inline constexpr int32_t kKeyRight = 93;

inline constexpr int32_t kShiftBit = 0x10000;
inline constexpr int32_t kCtrlBit = 0x20000;
inline constexpr int32_t kAltBit = 0x40000;

// The double-click time in milliseconds (the platform has no setting).
inline constexpr uint32_t kDoubleClickMs = 500;

// Fills the map with its 54 names ("esc", "f1" ... "f12", "0" ... "9", "a"
// ... "z", ",", ".", "-", "+", "enter"); a name already there keeps its code.
void FillKeyNames();
// Empties it (at program exit).
void ClearKeyNames();
int32_t GetKeyNameCount();
// The code of the lower-case name; false when the map has none.
bool FindKeyName(const BLString& name, int32_t& code);

namespace color
{
inline constexpr uint32_t kButton = 0xffc0d0e0u;
inline constexpr uint32_t kButtonText = 0xff000000u;
inline constexpr uint32_t kCheckbox = 0xffe0f0ffu;
inline constexpr uint32_t kCheckboxText = 0xff000000u;
inline constexpr uint32_t kWindow = 0xffa0b0c0u;
inline constexpr uint32_t kWindowText = 0xff000000u;
inline constexpr uint32_t kTitleFocused = 0xffd0e0f0u;
inline constexpr uint32_t kTitleUnfocused = 0xff405060u;
inline constexpr uint32_t kMenuBar = 0xffc0d0e0u;
inline constexpr uint32_t kMenu = 0xffc0d0e0u;
inline constexpr uint32_t kMenuItem = 0xffe0f0ffu;
inline constexpr uint32_t kMenuItemText = 0xff000000u;
inline constexpr uint32_t kMenuSeparator = 0xffc0c8d0u;
inline constexpr uint32_t kScrollBar = 0xffa0b0c0u;
inline constexpr uint32_t kScrollThumb = 0xff7090b0u;
inline constexpr uint32_t kColumnList = 0xffb0c0d0u;
inline constexpr uint32_t kColumnListText = 0xff000000u;
inline constexpr uint32_t kColumnListSelection = 0x50506070u;
inline constexpr uint32_t kTreeView = 0xffb0c0d0u;
inline constexpr uint32_t kTreeViewSelection = 0xff000050u;
inline constexpr uint32_t kListBox = 0xffb0c0d0u;
inline constexpr uint32_t kListBoxText = 0xff000000u;
inline constexpr uint32_t kListBoxSelection = 0xff000050u;
inline constexpr uint32_t kListBoxSelectionText = 0xffffffffu;
inline constexpr uint32_t kDropList = 0xffb0c0d0u;
inline constexpr uint32_t kDropListPopup = 0xa0000050u;
inline constexpr uint32_t kEditBox = 0xffb0c0d0u;
inline constexpr uint32_t kEditBoxText = 0xff000000u;
inline constexpr uint32_t kStateBox = 0xffa0b0c0u;
inline constexpr uint32_t kStateBoxText = 0xff000000u;
inline constexpr uint32_t kToggleButton = 0xffa0b0c0u;
inline constexpr uint32_t kToggleButtonText = 0xff000000u;
inline constexpr uint32_t kDesktop = 0u;
inline constexpr uint32_t kElement = 0xff808080u;
} // namespace color

} // namespace xgui

// Channels R, G, B less (more) n; when one would leave 0 ... 255, all
// three move back by that amount, so their differences stay. Alpha passes.
uint32_t ColorDarken(uint32_t color, int32_t n);
uint32_t ColorBrighten(uint32_t color, int32_t n);
