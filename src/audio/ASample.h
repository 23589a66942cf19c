#pragma once
// ASample: a whole sound file decoded into one static sound buffer. Made and
// released only by the audio manager (AManager::CreateSample,
// AManager::ReleaseSample); a duplicate shares the decoded bytes of an
// earlier sample of the same file.
//
// Positions and velocities are given and kept in game axes (z up); they reach
// the sound layer with the second and third component exchanged (y up).
// Every operation answers false (or does nothing) without a buffer; the 3-D
// ones also without 3-D control. Main thread only.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <memory>

namespace snd
{
class Buffer;
}

// The creation flags of samples and streams, one bit per capability.
enum ASampleFlags : int32_t
{
    ASC_NONE = 0,
    ASC_3D = 1,
    ASC_FX = 2,
    ASC_FREQUENCY = 4,
    ASC_PAN = 8,
    ASC_VOLUME = 16,
};

class ASample
{
public:
    // The 3-D modes: attached to the listener (kept normal on the device and
    // moved by AHelper::FollowCamera), normal, relative to the listener.
    enum Mode3D : int32_t
    {
        kModeListener = 0,
        kModeNormal = 1,
        kModeHeadRelative = 2,
    };

    // The mode and the distances are read from the buffer's 3-D settings
    // (mode 0 and distances 0 without 3-D control).
    ASample(int32_t id, const BLWString& url, bool duplicate, std::unique_ptr<snd::Buffer> buffer,
            int32_t flags);
    virtual ~ASample();
    ASample(const ASample&) = delete;
    ASample& operator=(const ASample&) = delete;

    int32_t GetId() const { return mId; }
    int32_t GetFlags() const { return mFlags; }
    bool Is3D() const { return m3DBuffer != nullptr; }
    bool IsDuplicate() const { return mDuplicate; }
    const BLWString& GetUrl() const { return mUrl; }
    snd::Buffer* GetBuffer() const { return mBuffer.get(); }

    // Refused while the 2-D category volume is 0 or below; a lost buffer is
    // restored and reloaded first. Plays from the current cursor.
    bool Play(bool loop);
    bool Stop();
    // Keeps the play cursor (0 when it cannot be read) and stops.
    bool Pause();
    // Plays again (looping when the loop wish is set) and, when a cursor was
    // kept, moves there and forgets it.
    bool Continue();
    bool Rewind();
    bool IsPlaying() const;
    bool IsBufferLost() const;

    // Hundredths of a decibel, -10000 silent to 0 full.
    bool SetVolume(int32_t volume);
    bool GetVolume(int32_t& volume) const;
    bool SetFrequency(uint32_t frequency);
    bool GetFrequency(uint32_t& frequency) const;
    bool SetPan(int32_t pan);
    bool GetPan(int32_t& pan) const;

    bool Set3DMode(int32_t mode);
    int32_t Get3DMode() const { return m3DMode; }
    bool GetFollowListener() const { return mFollowListener; }
    bool SetPosition(float x, float y, float z, bool immediate);
    // Deferred; with mark the listener commits at its next update.
    bool SetMinDistance(float distance, bool mark);
    bool SetMaxDistance(float distance, bool mark);
    bool SetVelocity(float x, float y, float z, bool mark);
    void GetPosition(float& x, float& y, float& z) const;
    float GetMinDistance() const { return mMinDistance; }
    float GetMaxDistance() const { return mMaxDistance; }
    void GetVelocity(float& x, float& y, float& z) const;

    // The device's play cursor in bytes; -1 when it cannot be read.
    int32_t GetPlayPosition() const;
    int32_t GetPausePosition() const { return mPausePosition; }
    int32_t GetPlayFlags() const { return mPlayFlags; }
    // Seconds of sound in the buffer; 0 when it cannot be told.
    float GetDuration() const;

    // The owner's wish to loop, read when the sample is continued.
    void SetLoop(bool loop) { mLoop = loop; }
    bool GetLoop() const { return mLoop; }

private:
    friend class AManager;

    int32_t mId = 0;
    int32_t mFlags = 0;
    bool mDuplicate = false;
    BLWString mUrl;
    std::unique_ptr<snd::Buffer> mBuffer;
    // the buffer again when it has 3-D control, else null
    snd::Buffer* m3DBuffer = nullptr;
    int32_t m3DMode = kModeListener;
    float mPosition[3] = {};
    float mMinDistance = 0.0f;
    float mMaxDistance = 0.0f;
    float mVelocity[3] = {};
    int32_t mPlayFlags = 0;
    bool mLoop = false;
    int32_t mPausePosition = 0;
    bool mFollowListener = false;
};
