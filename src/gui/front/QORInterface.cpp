#include "gui/front/QORInterface.h"

void QORInterface::RegisterElementClasses()
{
    // the element classes come with the game's dialogs
}

void QORInterface::HideHud(bool /*closeSlidingDialogs*/)
{
    mHudHidden = true;
}
