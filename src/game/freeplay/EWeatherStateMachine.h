#pragma once
// The freeplay weather-state machine.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EWeatherStateMachine : public BLSingleton<EWeatherStateMachine>
{
public:
    EWeatherStateMachine() = default;
    virtual ~EWeatherStateMachine() = default;
    EWeatherStateMachine(const EWeatherStateMachine&) = delete;
    EWeatherStateMachine& operator=(const EWeatherStateMachine&) = delete;
};
