/*
 * Plays one fully decoded sound through a single buffer and keeps its own copy of the 3-D
 * settings. The plain controls pass straight to that buffer; the 3-D setters store the game-axis
 * value first, then hand it to the device, where a deferred one waits for the listener's commit.
 * Play, Pause and Continue share mPlayFlags and mPausePosition, so a paused sound resumes at its
 * old place with its old looping. Play also has AManager bring back a lost buffer before it
 * starts.
 */
#include "audio/ASample.h"

#include "audio/AEnvironment.h"
#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "platform/sound/SoundDevice.h"

#include <cmath>

namespace
{

// Game axes (z up) to device axes (y up).
snd::Vec3 ToDevice(float x, float y, float z)
{
    // The exchange undoes itself: (1, 2, 3) becomes (1, 3, 2), and a second pass gives (1, 2, 3)
    // again.
    return {x, z, y};
}

uint32_t ApplyOf(bool immediate)
{
    return immediate ? snd::kApplyImmediate : snd::kApplyDeferred;
}

// Without an AEnvironment nothing is marked, and the deferred value waits for some other commit.
void MarkCommit(bool mark)
{
    if (!mark)
        return;
    if (AEnvironment* environment = AEnvironment::GetInstance())
        environment->MarkCommitPending();
}

} // namespace

ASample::ASample(int32_t id, const BLWString& url, bool duplicate, std::unique_ptr<snd::Buffer> buffer,
                 int32_t flags)
    : mId(id), mFlags(flags), mDuplicate(duplicate), mUrl(url), mBuffer(std::move(buffer))
{
    // The parameter has been moved from by now, so the tests must use mBuffer. With either the
    // flag or the buffer's own capability missing, m3DBuffer stays null and the 3-D setters
    // refuse.
    if ((flags & ASC_3D) != 0 && mBuffer != nullptr && (mBuffer->GetCaps() & snd::kCaps3D) != 0)
        m3DBuffer = mBuffer.get();
    snd::Buffer3DParams params;
    if (m3DBuffer != nullptr && !snd::Failed(m3DBuffer->GetAllParameters(params)))
    {
        m3DMode = params.mMode == snd::kModeNormal         ? kModeNormal
                  : params.mMode == snd::kModeHeadRelative ? kModeHeadRelative
                                                           : kModeListener;
        mMinDistance = params.mMinDistance;
        mMaxDistance = params.mMaxDistance;
    }
}

// Defined here because unique_ptr needs the complete snd::Buffer to delete it, and the header only
// forward-declares that type.
ASample::~ASample() = default;

bool ASample::Play(bool loop)
{
    if (mBuffer == nullptr)
        return false;
    if (const AHelper* helper = AHelper::GetInstance())
    {
        if (helper->GetCategoryVolume(AHelper::kCategory2D) <= 0.0f)
            return false;
    }
    // The sound data must come back as well as the memory, so this goes through the manager;
    // without one the sample does not start.
    if (IsBufferLost())
    {
        AManager* manager = AManager::GetInstance();
        if (manager == nullptr || !manager->SampleRestore(this))
            return false;
    }
    mPlayFlags = loop ? 1 : 0;
    return !snd::Failed(mBuffer->Play((mPlayFlags & 1) != 0));
}

bool ASample::Stop()
{
    return mBuffer != nullptr && !snd::Failed(mBuffer->Stop());
}

bool ASample::Pause()
{
    if (mBuffer == nullptr)
        return false;
    // A byte offset, read before the stop. 0 doubles as "nothing kept", so after a pause at the
    // very start Continue skips the move.
    uint32_t play = 0;
    if (snd::Failed(mBuffer->GetCurrentPosition(&play, nullptr)))
        play = 0;
    mPausePosition = static_cast<int32_t>(play);
    return !snd::Failed(mBuffer->Stop());
}

bool ASample::Continue()
{
    if (mBuffer == nullptr)
        return false;
    // The wish can only add looping: with mLoop false, a loop given to Play still holds.
    if (mLoop)
        mPlayFlags |= 1;
    const bool played = !snd::Failed(mBuffer->Play((mPlayFlags & 1) != 0));
    if (mPausePosition != 0)
    {
        mBuffer->SetCurrentPosition(static_cast<uint32_t>(mPausePosition));
        mPausePosition = 0;
    }
    return played;
}

bool ASample::Rewind()
{
    return mBuffer != nullptr && !snd::Failed(mBuffer->SetCurrentPosition(0));
}

bool ASample::IsPlaying() const
{
    uint32_t status = 0;
    return mBuffer != nullptr && !snd::Failed(mBuffer->GetStatus(status)) &&
           (status & snd::kStatusPlaying) != 0;
}

bool ASample::IsBufferLost() const
{
    uint32_t status = 0;
    return mBuffer != nullptr && !snd::Failed(mBuffer->GetStatus(status)) && (status & snd::kStatusLost) != 0;
}

bool ASample::SetVolume(int32_t volume)
{
    return mBuffer != nullptr && !snd::Failed(mBuffer->SetVolume(volume));
}

bool ASample::GetVolume(int32_t& volume) const
{
    return mBuffer != nullptr && !snd::Failed(mBuffer->GetVolume(volume));
}

bool ASample::SetFrequency(uint32_t frequency)
{
    return mBuffer != nullptr && !snd::Failed(mBuffer->SetFrequency(frequency));
}

bool ASample::GetFrequency(uint32_t& frequency) const
{
    return mBuffer != nullptr && !snd::Failed(mBuffer->GetFrequency(frequency));
}

bool ASample::SetPan(int32_t pan)
{
    return mBuffer != nullptr && !snd::Failed(mBuffer->SetPan(pan));
}

bool ASample::GetPan(int32_t& pan) const
{
    return mBuffer != nullptr && !snd::Failed(mBuffer->GetPan(pan));
}

bool ASample::Set3DMode(int32_t mode)
{
    if (m3DBuffer == nullptr)
        return false;
    // Stored before the device answers, so Get3DMode reports the wish even if the call fails. A
    // value outside the three modes is kept too, but reaches the device as normal.
    m3DMode = mode;
    if (mode == kModeListener)
    {
        // the device's disabled mode is never used: a sample attached to the
        // listener stays normal and is moved with the camera
        mFollowListener = true;
        m3DBuffer->SetMode(snd::kModeNormal, snd::kApplyImmediate);
        return !snd::Failed(m3DBuffer->SetMode(snd::kModeNormal, snd::kApplyDeferred));
    }
    mFollowListener = false;
    const uint32_t platform = mode == kModeHeadRelative ? snd::kModeHeadRelative : snd::kModeNormal;
    return !snd::Failed(m3DBuffer->SetMode(platform, snd::kApplyDeferred));
}

bool ASample::SetPosition(float x, float y, float z, bool immediate)
{
    if (m3DBuffer == nullptr)
        return false;
    // GetPosition reads this copy, so it answers the new place while the device value is still
    // deferred or was refused. Unlike the distance and velocity setters, nothing here marks a
    // commit.
    mPosition[0] = x;
    mPosition[1] = y;
    mPosition[2] = z;
    return !snd::Failed(m3DBuffer->SetPosition(ToDevice(x, y, z), ApplyOf(immediate)));
}

bool ASample::SetMinDistance(float distance, bool mark)
{
    if (m3DBuffer == nullptr)
        return false;
    mMinDistance = distance;
    const bool done = !snd::Failed(m3DBuffer->SetMinDistance(distance, snd::kApplyDeferred));
    MarkCommit(mark);
    return done;
}

bool ASample::SetMaxDistance(float distance, bool mark)
{
    if (m3DBuffer == nullptr)
        return false;
    mMaxDistance = distance;
    const bool done = !snd::Failed(m3DBuffer->SetMaxDistance(distance, snd::kApplyDeferred));
    MarkCommit(mark);
    return done;
}

bool ASample::SetVelocity(float x, float y, float z, bool mark)
{
    if (m3DBuffer == nullptr)
        return false;
    mVelocity[0] = x;
    mVelocity[1] = y;
    mVelocity[2] = z;
    const bool done = !snd::Failed(m3DBuffer->SetVelocity(ToDevice(x, y, z), snd::kApplyDeferred));
    MarkCommit(mark);
    return done;
}

void ASample::GetPosition(float& x, float& y, float& z) const
{
    x = mPosition[0];
    y = mPosition[1];
    z = mPosition[2];
}

void ASample::GetVelocity(float& x, float& y, float& z) const
{
    x = mVelocity[0];
    y = mVelocity[1];
    z = mVelocity[2];
}

int32_t ASample::GetPlayPosition() const
{
    uint32_t play = 0;
    if (mBuffer == nullptr || snd::Failed(mBuffer->GetCurrentPosition(&play, nullptr)))
        return -1;
    return static_cast<int32_t>(play);
}

float ASample::GetDuration() const
{
    snd::Format format;
    if (mBuffer == nullptr || snd::Failed(mBuffer->GetFormat(format)))
        return 0.0f;
    // 16 bits, 2 channels and 44100 samples per second give 176400 bytes per second, so a buffer
    // of 352800 bytes lasts 2 seconds. A zero in any format field ends in the 0 answer below
    // instead of a division by zero.
    const double bytesPerSecond = static_cast<double>(format.mBitsPerSample) * format.mChannels *
                                  static_cast<double>(format.mSamplesPerSec) / 8.0;
    if (!(bytesPerSecond > 0.0))
        return 0.0f;
    return static_cast<float>(static_cast<double>(mBuffer->GetSize()) / bytesPerSecond);
}
