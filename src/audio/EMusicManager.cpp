#include "audio/EMusicManager.h"

bool EMusicManager::Update()
{
    return true;
}
