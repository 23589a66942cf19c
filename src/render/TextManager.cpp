#include "render/TextManager.h"

void TextManager::Flush()
{
    // no text is queued yet
}
