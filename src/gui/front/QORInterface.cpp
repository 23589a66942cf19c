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
