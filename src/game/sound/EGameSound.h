#pragma once
// EGameSound: the one entry through which game code plays and stops sound
// samples. Networked calls take even handles, local calls odd ones, from
// one shared counter. So far only the calls the game makes exist; the audio
// layer's channels and the events to the clients come with the sound layer.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class EGameSound : public BLSingletonOnFirstUse<EGameSound>
{
public:
    virtual ~EGameSound() = default;

    // A 3-D sample at the position; its handle, or 0 without a game
    // controller.
    int32_t PlaySample3D(const BLWString& url, float x, float y, float z, bool loop);
    // Stops a sample on this machine only.
    void StopSampleLocal(int32_t handle);

    int32_t NextNetworkHandle() { return 2 * mCounter++; }
    int32_t NextLocalHandle() { return 2 * mCounter++ + 1; }
    static bool IsNetworkHandle(int32_t handle) { return handle % 2 == 0; }

private:
    friend class BLSingleton<EGameSound>;
    EGameSound() = default;

    int32_t mCounter = 1;
};
