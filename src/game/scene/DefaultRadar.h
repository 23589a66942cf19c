#pragma once
// The radar's save-game state while no in-game radar exists: whether the
// radar is open and its three camera bookmarks. The save-game body carries
// the radar's record whatever runs; without the HUD's radar the running
// program keeps it here, so that a loaded game writes back what it read.
//
// Record, in archive order: Bool open; then for each bookmark 0, 1, 2 its
// position, orientation and extra value as three-float vectors and Bool
// valid. A new radar is closed, its bookmarks invalid at the origin with
// the extra value (0, 0, 1). Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;

class DefaultRadar
{
public:
    static constexpr int32_t kBookmarkCount = 3;

    struct Bookmark
    {
        kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
        kit::Vector mOrientation{0.0f, 0.0f, 0.0f, 1.0f};
        kit::Vector mExtra{0.0f, 0.0f, 1.0f, 1.0f};
        bool mValid = false;
    };

    // Back to a new radar's state.
    void Reset();

    bool SerializeTo(EArchive* archive) const;
    // A record that does not arrive whole changes nothing and answers false.
    bool SerializeFrom(EArchive* archive);

    bool mOpen = false;
    Bookmark mBookmarks[kBookmarkCount];
};
