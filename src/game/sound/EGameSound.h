#pragma once
// The game sound front end: the one entry through which game code plays and
// stops sound samples, and the keeper of the sample handles. Even handles are
// networked (a host mirrors them to its clients), odd handles stay on this
// machine; one counter serves both, so consecutive plays give 2, 5, 6, 9 ...
//
// For now only the 2-D plays reach the audio manager (which keeps a log of
// them while no output device exists); the other calls take their handle and
// answer it, but the sample goes nowhere, and a stop only ends the handle's
// channel in the audio layer (AHelper). The
// events that mirror the networked calls to the clients are not sent yet
// either; the network's sound events bring them. The guards that need no
// audio layer are in place: without a game controller the networked calls
// take no handle and answer 0 (false for the replays).
//
// The game controller makes it when missing (CreateGameSound, Game.h);
// an exit holder deletes it at process end. Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EGameSound : public BLSingleton<EGameSound>
{
public:
    EGameSound();
    virtual ~EGameSound() = default;

    // Counter back to 1.
    void Reset();
    // 2 x counter and 2 x counter + 1; each raises the counter by one.
    int32_t NextNetworkHandle();
    int32_t NextLocalHandle();
    static bool IsNetworkHandle(int32_t handle) { return handle % 2 == 0; }
    int32_t GetCounter() const { return mCounter; }

    // Networked calls: a new even handle, or 0 (false) without a game
    // controller. The replays answer false while no audio layer keeps the
    // samples.
    int32_t PlaySample2D(const BLWString& url, bool loop);
    int32_t PlaySample3D(const BLWString& url, float x, float y, float z, bool loop);
    int32_t PlaySample3DAt(const BLWString& url, const kit::Vector& point);
    bool ReplaySample3D(int32_t handle, float x, float y, float z, bool loop);
    bool ReplaySample3DAt(int32_t handle, const kit::Vector& point, bool loop);
    int32_t PlaySample3DAndReplace(const BLWString& url, const BLWString& followUrl, float x, float y,
                                   float z);
    void StopSample(int32_t handle);
    // Moves a playing sample (w is taken as 1); false without a game
    // controller.
    bool SetSamplePosition(int32_t handle, const kit::Vector& position, bool immediate);

    // Local calls: a new odd handle; nothing is ever mirrored.
    int32_t PlaySample2DLocal(const BLWString& url, bool loop);
    // The url, then one to three follow-ups on the same channel (empty
    // follow-ups are left out).
    int32_t PlaySample2DChain(const BLWString& url, const BLWString& follow1,
                              const BLWString& follow2 = BLWString(), const BLWString& follow3 = BLWString());
    int32_t PlaySample3DLocal(const BLWString& url, float x, float y, float z, bool loop);
    int32_t PlaySample3DLocalAt(const BLWString& url, const kit::Vector& point);
    int32_t PlaySample3DAndReplaceLocal(const BLWString& url, const BLWString& followUrl, float x, float y,
                                        float z);
    bool ReplaySample3DLocal(int32_t handle, float x, float y, float z, bool loop);
    bool ReplaySample3DLocalAt(int32_t handle, const kit::Vector& point, bool loop);
    void StopSampleLocal(int32_t handle);

private:
    int32_t mCounter = 1;
};
