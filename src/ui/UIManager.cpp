#include "ui/UIManager.h"

#include <new>

UIManager* UIManager::sInstance = nullptr;
bool UIManager::sDestroyed = false;

UIManager* UIManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) UIManager();
        sDestroyed = false;
    }
    return sInstance;
}

void UIManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void UIManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

bool UIManager::Update()
{
    return true;
}
