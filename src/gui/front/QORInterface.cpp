#include "gui/front/QORInterface.h"

#include "ge_baselib/BLConsole.h"

void QORInterface::RegisterElementClasses()
{
    // Registers the game's own GUI element classes with the class factory;
    // the game has no element class of its own to register.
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
