#pragma once
// AEnvironment: the 3-D listener of the sound device. Positions, velocities
// and orientation vectors are given in game axes (z up) and reach the device
// with y and z exchanged (y up); the getters exchange them back and answer
// the settings in effect (a deferred setting shows after the commit).
// Deferred settings of the listener and of every 3-D buffer are committed by
// Update at the latest 0.2 s of game-clock time after the last commit, and at
// the next frame once someone marked them. Main thread only.

#include "ge_baselib/BLSingleton.h"

namespace snd
{
class Listener;
}

class AEnvironment : public BLSingleton<AEnvironment>
{
public:
    static constexpr double kCommitInterval = 0.2;

    AEnvironment();
    virtual ~AEnvironment();

    // The listener of a 3-D primary buffer on the mixer's device, set to the
    // defaults at once; false (with a line) when it cannot be had.
    bool Initialize();
    // Position and velocity 0, front (0, 0, 1) and top (0, 1, 0) in device
    // axes, distance factor of one world unit in metres, roll-off 5,
    // Doppler 1, all at once.
    void SetupListenerDefaults();

    bool SetPosition(float x, float y, float z, bool immediate);
    bool GetPosition(float& x, float& y, float& z) const;
    bool SetVelocity(float x, float y, float z, bool immediate);
    bool GetVelocity(float& x, float& y, float& z) const;
    bool SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY, float topZ,
                        bool immediate);
    bool GetOrientation(float& frontX, float& frontY, float& frontZ, float& topX, float& topY,
                        float& topZ) const;
    // The device's commit of every deferred 3-D setting.
    bool CommitDeferredSettings();
    void Update();
    void Release();
    bool IsInitialized() const { return mListener != nullptr; }

    // The next Update commits (the samples' distance and velocity setters
    // mark it).
    void MarkCommitPending() { mCommitPending = true; }
    bool IsCommitPending() const { return mCommitPending; }
    double GetLastCommit() const { return mLastCommit; }

private:
    snd::Listener* mListener = nullptr;
    bool mCommitPending = false;
    double mLastCommit = 0.0;
};
