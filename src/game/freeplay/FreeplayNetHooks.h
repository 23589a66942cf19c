#pragma once
// What a serving host's freeplay controller tells its clients: the points
// of a solved incident, the end of an incident and an incident's failure
// message. The multiplayer layer installs these at start-up and empties
// them at shutdown; until then the clients are told nothing. Header only;
// main thread only.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

struct EWeatherSettings;

struct FreeplayNetHooks
{
    // The points after a solved incident, what it earned and its text id.
    std::function<void(int32_t points, int32_t credits, const BLWString& textId)> sendScore;
    // An incident finished: its running number, solved or not, what it
    // earned and its class name.
    std::function<void(int32_t runningNumber, bool solved, int32_t credits, const BLWString& className)>
        sendFinish;
    // The failure message of the incident's text id.
    std::function<void(const BLWString& textId)> sendEventFailed;
    // ---- The weather: a state entered (its name and wind direction), and
    // the special state's settings before the host switches to it.
    std::function<void(const BLWString& stateName, float windDirection)> sendWeatherChange;
    std::function<void(const EWeatherSettings& settings)> sendSpecialWeather;
    // ---- end of the weather
    // The match ends: the freeplay's points and the title and reason text
    // ids of the result dialog.
    std::function<void(int32_t points, const BLWString& titleId, const BLWString& reasonId)>
        sendMatchFinished;
};

inline FreeplayNetHooks& GetFreeplayNetHooks()
{
    static FreeplayNetHooks hooks;
    return hooks;
}
