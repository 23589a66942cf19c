#include "game/world/FileMapListCache.h"

void FileMapListCache::Startup()
{
    // The start-up step reads nothing: a list is read when a menu asks for it.
}
