#include "render/BitmapManager.h"

void BitmapManager::DrawAll()
{
    // no bitmap exists yet
}
