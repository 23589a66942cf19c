// The values that the multiplayer lobby sets.

#include "game/controller/Game.h"

// Sets the lobby's player name and map versions, with a test for visible text that treats only the
// space character as blank, so a lone tab counts as text.
bool HasNonBlank(const BLWString& text)
{
    const int32_t length = text.Length();
    for (int32_t i = 0; i < length; ++i)
        if (text.GetAt(i) != u' ')
            return true;
    return false;
}

namespace QOR
{

void Game::SetLocalPlayerName(const BLWString& name)
{
    mLocalPlayerName = name.TrimLeftCopy(u' ');
    mLocalPlayerName.TrimRight(u' ');
}

void Game::SetMapVersions(int32_t ordinary, int32_t flagA, int32_t flagB)
{
    mMapVersions[0] = ordinary;
    mMapVersions[1] = flagA;
    mMapVersions[2] = flagB;
}

int32_t Game::GetMapVersion(int32_t index) const
{
    // Any index outside 0 to 2 gives 0.
    return index >= 0 && index < 3 ? mMapVersions[index] : 0;
}

} // namespace QOR
