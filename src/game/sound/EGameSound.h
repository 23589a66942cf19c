#pragma once
// The game sound front end: the one entry through which game code plays and
// stops sound samples, and the keeper of the sample handles. Even handles are
// networked (a host mirrors them to its clients), odd handles stay on this
// machine; one counter serves both, so consecutive plays give 2, 5, 6, 9 ...
//
// Every play goes to the sample channels (AHelper) under the handle taken
// here; the 2-D plays are also noted in the audio manager's log of played
// samples. While no sample channels run (no audio layer, or one that was
// never started) a play answers its handle without a sound and a replay
// answers false.
//
// Networked calls: without a game controller they take no handle and answer
// 0 (false for the replays); with the category's volume (2-D or 3-D) at 0
// or below they answer 0 as well, take no handle and send nothing. Once the
// local play succeeded, a serving machine (game types 3, 7, 9, 12) queues
// the matching sound event to its clients; replays and stops are mirrored
// only for even handles. The local calls never send anything and leave the
// checks to the sample channels.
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

    // Counter back to 1; the sample channels' own automatic handles restart
    // at -1000, so they never meet the handles given here.
    void Reset();
    // 2 x counter and 2 x counter + 1; each raises the counter by one.
    int32_t NextNetworkHandle();
    int32_t NextLocalHandle();
    static bool IsNetworkHandle(int32_t handle) { return handle % 2 == 0; }
    int32_t GetCounter() const { return mCounter; }

    // Networked calls: the handle of the started sample, or 0 (false).
    int32_t PlaySample2D(const BLWString& url, bool loop);
    int32_t PlaySample3D(const BLWString& url, float x, float y, float z, bool loop);
    int32_t PlaySample3DAt(const BLWString& url, const kit::Vector& point);
    bool ReplaySample3D(int32_t handle, float x, float y, float z, bool loop);
    bool ReplaySample3DAt(int32_t handle, const kit::Vector& point, bool loop);
    // The url once at the point, then the follow-up on the same channel.
    // Only the game controller is asked for, not the volume.
    int32_t PlaySample3DAndReplace(const BLWString& url, const BLWString& followUrl, float x, float y,
                                   float z);
    // Stops locally; a serving machine tells its clients of an even handle.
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

    // ---- What a client does with the host's sound events: the same plays
    // under the host's handle, nothing taken from the counter and nothing
    // sent.
    int32_t PlayMirrored2D(const BLWString& url, bool loop, int32_t handle);
    int32_t PlayMirrored3D(const BLWString& url, const kit::Vector& point, bool loop, int32_t handle);
    int32_t PlayMirrored3DAndReplace(const BLWString& url, const BLWString& followUrl,
                                     const kit::Vector& point, int32_t handle);

private:
    int32_t mCounter = 1;
};
