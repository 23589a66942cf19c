#pragma once
// What the game's sound parts ask of the application above them. The
// application fills these in when it starts and empties them when it shuts
// down; an empty hook answers as said below. Header only, so that the
// application can install them without linking the game.

#include <functional>

struct SoundHooks
{
    // A quit was asked for: the ambient sounds are left as they are. Empty:
    // the application runs.
    std::function<bool()> isQuitting;
};

inline SoundHooks& GetSoundHooks()
{
    static SoundHooks hooks;
    return hooks;
}
