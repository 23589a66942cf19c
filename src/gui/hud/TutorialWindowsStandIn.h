#pragma once
// What stands in for the windows the tutorial drives until the HUD builds
// them: the command bar's highlighted command, the window of the
// camera-under-helicopter icon, and the sliding windows' "btnOpen" and
// "btnClose" buttons. It installs TutorialHooks and keeps the state here
// for the HUD and for tests; supervisor messages without their text line
// play through the supervisor player. Whether the game's notice dialog
// "Dialog_Notice" was last closed with OK is the notice's own answer
// (CQorNotice, the global notice dialog); without one it is not. Main
// thread only.

#include "game/commands/interface/InterfaceHooks.h"

#include <cstdint>
#include <string>

class TutorialWindowsStandIn
{
public:
    struct State
    {
        std::string mHighlightedCommand;
        int32_t mHighlights = 0;
        bool mCameraIconWindowHidden = false;
        // the buttons of the info bar, navigator and objectives window
        bool mSlideButtonsShown = false;
        bool mNavigatorButtonsEnabled = false;
        std::u16string mLastMessageWithoutText;
        int32_t mTutorialNoticeResets = 0;
        // the tutorial notice was shown at once this many times
        int32_t mTutorialNoticeShown = 0;
        // per sliding window: its "btnOpen" and "btnClose" shown
        bool mOpenButtonShown[static_cast<size_t>(HudDialog::Count)] = {};
        bool mCloseButtonShown[static_cast<size_t>(HudDialog::Count)] = {};
        bool mObjectivesRestored = false;
    };

    static State& Get();
    static void Reset();

    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();
};
