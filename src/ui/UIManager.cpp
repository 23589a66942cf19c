#include "ui/UIManager.h"

#include "input/InputManager.h"

UIManager::UIManager()
{
    if (InputManager* input = InputManager::GetInstance())
        input->SetActiveContext(BLString("ui"));
}

bool UIManager::Update()
{
    return true;
}
