#include "ui/UIManager.h"

bool UIManager::Update()
{
    return true;
}
