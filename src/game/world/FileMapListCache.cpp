#include "game/world/FileMapListCache.h"

void FileMapListCache::Startup()
{
    // the lists are read when a menu asks for them
}
