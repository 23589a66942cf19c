#pragma once
// One row of the multiplayer lobby's player list (index = player number).
// On the wire: bool in use; only when in use the wide name and bool ready.

#include "ge_baselib/BLWString.h"

class EMemoryArchive;

struct LobbyPlayerRow
{
    bool mInUse = false;
    BLWString mName;
    bool mReady = false;

    // Equal when in use, ready and name are (the name unit by unit).
    bool SameAs(const LobbyPlayerRow& other) const;
    void Write(EMemoryArchive* archive) const;
    // False for a damaged record; the row is then unchanged.
    bool Read(EMemoryArchive* archive);
};
