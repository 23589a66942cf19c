#include "render/TextManager.h"

#include <new>

TextManager* TextManager::sInstance = nullptr;
bool TextManager::sDestroyed = false;

TextManager* TextManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) TextManager();
        sDestroyed = false;
    }
    return sInstance;
}

void TextManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void TextManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void TextManager::Flush()
{
    // no text is queued yet
}
