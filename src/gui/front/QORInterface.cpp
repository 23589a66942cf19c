#include "gui/front/QORInterface.h"

#include "ge_baselib/BLConsole.h"
#include "ui/UIManager.h"

bool QORInterface::RegisterElementClasses()
{
    // The game has no element class of its own to register yet; the
    // framework starts here.
    if (!InitUIFramework())
    {
        ConsolePrintf("User Interface unable to initialize");
        return false;
    }
    UIManager::GetInstance()->Start();
    // the tooltip's look: 24 pixels from the cursor, black at 3/4 behind
    UIManager::GetInstance()->SetupTooltip(BLWString(u"base:/Fonts/arial_10"), BLColor::White(), 10.0f,
                                           -60.0f, 24.0f, 24.0f, BLWString(u"base:gui/white4x4.dds"),
                                           BLColor(uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(191)), 3.0f,
                                           0.0f);
    return true;
}

void QORInterface::HideHud(bool /*closeSlidingDialogs*/)
{
    mHudHidden = true;
}

void QORInterface::ShowChatLine(const BLWString& sender, const BLWString& text)
{
    ConsolePrintf("QORInterface::ShowChatLine(%S, %S)", sender.GetText() != nullptr ? sender.GetText() : u"",
                  text.GetText() != nullptr ? text.GetText() : u"");
}
