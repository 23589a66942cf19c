// What the game controller reloads when the modification changes.

#include "game/controller/Game.h"
#include "ge_baselib/StringsMetaList.h"

namespace QOR
{

void Game::ReloadModData()
{
    StringsMetaList* strings = StringsMetaList::GetInstance();
    strings->Clear();
    strings->LoadList(BLString("mod:Specs/metastrings.xml"));
}

} // namespace QOR
