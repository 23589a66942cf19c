#pragma once
// The voice control's view of the in-game HUD: the transport menu of the
// moment (through TransevacVoiceHud), the navigator's four department
// switches and the HUD's ordering lock, the vehicle browsers' open state
// and their closing, the base window's closing and the radar's camera
// bookmarks. A dialog that is not on the screen answers as closed; the
// vehicle info dialog still answers as the base class does. Main thread
// only.

#include "gui/hud/QorTransevacMenu.h"

class HudVoice : public TransevacVoiceHud
{
public:
    bool IsBrowserOpen(Service service) override;
    void CloseBrowsers() override;
    void OpenBrowser(Service service) override;
    bool AreServiceSwitchesLocked() override;

    bool IsBaseWindowOpen() override;
    void CloseBaseWindow() override;

    bool FlyToBookmark(int32_t slot) override;
    void SetBookmark(int32_t slot) override;
    bool DeleteBookmark(int32_t slot) override;
};
