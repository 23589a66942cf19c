#include "game/commands/ECommand.h"

#include "game/commands/ECommandManager.h"

namespace
{

// Registrations so far; the first command gets 1.
int32_t g_registrationCount = 0;

} // namespace

ECommand::ECommand(const char* name) : mName(name)
{
    Init();
}

ECommand::~ECommand()
{
    if (!mRegistered)
        return;
    // the manager's own destruction finds no instance here
    if (ECommandManager* manager = ECommandManager::GetInstance())
        manager->Unregister(this);
}

void ECommand::Init()
{
    mId = ++g_registrationCount;
    ECommandManager* manager = ECommandManager::GetInstance();
    if (manager == nullptr)
        return;
    manager->Register(this);
    mRegistered = true;
}
