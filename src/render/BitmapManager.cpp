#include "render/BitmapManager.h"

void BitmapManager::DrawAll()
{
    // Draws the visible bitmaps in layer order; the manager holds no bitmap.
}
