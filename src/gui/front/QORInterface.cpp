#include "gui/front/QORInterface.h"

void QORInterface::RegisterElementClasses()
{
    // Registers the game's own GUI element classes with the class factory;
    // the game has no element class of its own to register.
}

void QORInterface::HideHud(bool /*closeSlidingDialogs*/)
{
    mHudHidden = true;
}
