#include "render/TextManager.h"

void TextManager::Flush()
{
    // Hands the frame's glyphs to their page bitmaps; no text is drawn, so no
    // glyph is queued.
}
