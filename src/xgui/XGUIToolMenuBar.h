#pragma once
// The toolkit's one application menu bar, over the right half of the top
// edge: "&Game" with "&Quit[Ctrl+Q]", and "&Tools", where the tool windows
// put their show/hide items. It exists while the toolkit runs, and the
// frame hooks run only while it does. Showing or hiding the whole editor
// GUI goes through its SetVisible, which tells the input layer whether the
// toolkit takes the keyboard and mouse.

#include "ge_baselib/BLSingleton.h"
#include "xgui/XGUIEvent.h"

#include <cstdint>

class XGUIMenu;
class XGUIMenuItem;
class XGUIMenubar;

class XGUIToolMenuBar : public BLSingleton<XGUIToolMenuBar>
{
public:
    // The bar attached to the desktop with its two menus; the desktop's
    // visibility as it is applied once.
    XGUIToolMenuBar();
    // Takes the bar (and its menus) off the desktop.
    ~XGUIToolMenuBar();
    XGUIToolMenuBar(const XGUIToolMenuBar&) = delete;
    XGUIToolMenuBar& operator=(const XGUIToolMenuBar&) = delete;

    // Only on a change: the desktop shown or hidden, the input layer told,
    // its devices refreshed.
    void SetVisible(bool visible);
    bool IsVisible() const { return mDesktopShown; }

    XGUIMenubar* GetMenubar() const { return mMenubar; }
    XGUIMenu* GetGameMenu() const { return mGameMenu; }
    XGUIMenu* GetToolsMenu() const { return mToolsMenu; }
    XGUIMenuItem* GetQuitItem() const { return mQuitItem; }

private:
    // The quit item's choice asks the program to quit.
    class QuitListener : public XGUIListener
    {
    public:
        explicit QuitListener(XGUIToolMenuBar& owner) : mOwner(owner) {}
        bool OnEvent(const XGUIEvent& event) override;

    private:
        XGUIToolMenuBar& mOwner;
    };

    void ApplyVisibility(bool visible);

    QuitListener mListener{*this};
    XGUIMenubar* mMenubar = nullptr;
    XGUIMenu* mGameMenu = nullptr;
    XGUIMenu* mToolsMenu = nullptr;
    XGUIMenuItem* mQuitItem = nullptr;
    bool mDesktopShown = false;
};
