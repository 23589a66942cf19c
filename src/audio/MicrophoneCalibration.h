#pragma once
// The microphone input and its calibration.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class MicrophoneCalibration : public BLSingleton<MicrophoneCalibration>
{
public:
    MicrophoneCalibration() = default;
    virtual ~MicrophoneCalibration() = default;
    MicrophoneCalibration(const MicrophoneCalibration&) = delete;
    MicrophoneCalibration& operator=(const MicrophoneCalibration&) = delete;
};
