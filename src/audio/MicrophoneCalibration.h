#pragma once
// The microphone input and its calibration; it opens no microphone. The game
// systems' start-up creates it; the shutdown leaves it to its exit holder,
// which deletes it at process end.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class MicrophoneCalibration : public BLSingleton<MicrophoneCalibration>
{
public:
    MicrophoneCalibration() = default;
    virtual ~MicrophoneCalibration() = default;
};
