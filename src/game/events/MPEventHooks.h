#pragma once
// What the multiplayer events ask of the interface above the game: the
// supervisor's video, the message ticker's coloured lines and the
// lobby-finish dialog's two score steps. The interface fills these in when
// it starts and empties them at shutdown; until then each call goes
// nowhere (a ticker line falls back to the controller's plain ticker hook).
// Header only; main thread only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <functional>

struct MPEventHooks
{
    // The supervisor player shows the video (or speaks the voice over a
    // stand-in video when no localised video exists).
    std::function<void(const BLWString& video, const BLWString& voice)> showSupervisorVideo;
    // The ticker's line of the text id (localised there) at the colour, each
    // component 0 to 1.
    std::function<void(const BLWString& textId, float red, float green, float blue)> showTickerMessage;
    // The lobby-finish dialog's steps: the score was published under the
    // highscore key, or it was not.
    std::function<void(const BLString& highscoreKey)> scorePublished;
    std::function<void()> scoreNotPublished;
};

inline MPEventHooks& GetMPEventHooks()
{
    static MPEventHooks hooks;
    return hooks;
}
