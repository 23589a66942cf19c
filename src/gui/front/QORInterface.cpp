#include "gui/front/QORInterface.h"

#include <new>

QORInterface* QORInterface::sInstance = nullptr;

QORInterface* QORInterface::Create()
{
    if (sInstance == nullptr)
        sInstance = new (std::nothrow) QORInterface();
    return sInstance;
}

void QORInterface::Destroy()
{
    delete sInstance;
    sInstance = nullptr;
}

void QORInterface::RegisterElementClasses()
{
    // the element classes come with the game's dialogs
}

void QORInterface::HideHud(bool /*closeSlidingDialogs*/)
{
    mHudHidden = true;
}
