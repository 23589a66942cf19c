#pragma once
// The freeplay weather-state machine; it changes no weather.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EWeatherStateMachine : public BLSingleton<EWeatherStateMachine>
{
public:
    EWeatherStateMachine() = default;
    virtual ~EWeatherStateMachine() = default;
};
