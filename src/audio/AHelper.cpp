/*
 * Plays sounds over a fixed pool of channels, reached through integer handles that mHandles maps
 * to channel indices. A play takes the first free channel, loads a sample through AManager,
 * registers the handle and starts the sample; Update then sets volumes, moves queues on and frees
 * channels that have gone silent. Handles without a channel live in three side maps (position,
 * base volume, applied volume), and many by-handle calls fall back to these. Init must run before
 * the first play, since the pool is empty until then. PauseSounds and Suspend share mPending, the
 * mark of a channel waiting to go on.
 */
#include "audio/AHelper.h"

#include "audio/AEnvironment.h"
#include "audio/AManager.h"
#include "audio/ASample.h"
#include "audio/AudioSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/CommandManager.h"
#include "platform/kit/KitRenderer.h"
#include "platform/sound/SoundDevice.h"
#include "render/ECamera.h"

#include <cmath>
#include <new>

namespace
{

BLSingletonExitHolder<AHelper> g_helperHolder;

constexpr const char16_t* kPrecacheFile = u"base:/Specs/audioprecache.xml";
constexpr uint32_t kDebugColor = 0xFFFFFFFFu;

// The negated comparison also catches NaN, which compares false with everything and so becomes 0.
// Examples: -0.5 gives 0, 0.3 stays, 1.7 gives 1.
float Clamp01(float volume)
{
    return !(volume >= 0.0f) ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

// Answers true even when no helper exists, so the command then counts as handled and does nothing.
bool PauseSoundsCommand(const BLString& /*args*/)
{
    if (AHelper* helper = AHelper::GetInstance())
        helper->PauseSounds(true);
    return true;
}

bool ResumeSoundsCommand(const BLString& /*args*/)
{
    if (AHelper* helper = AHelper::GetInstance())
        helper->PauseSounds(false);
    return true;
}

ConsoleCommand k7_pausesounds("k7_pausesounds", PauseSoundsCommand);
ConsoleCommand k7_resumesounds("k7_resumesounds", ResumeSoundsCommand);

} // namespace

// ---- the channel record ----

AHelper::Soundsample::~Soundsample()
{
    Release();
}

// Drops the sample held before asking for the new one, so a record never holds two and a failed
// load leaves it free. The other fields keep their values; clearing them is the job of Reset.
bool AHelper::Soundsample::Load(const BLWString& url, int32_t flags)
{
    Release();
    AManager* manager = AManager::GetInstance();
    if (manager == nullptr)
        return false;
    mSample = manager->CreateSample(url, flags);
    return mSample != nullptr;
}

void AHelper::Soundsample::Release()
{
    if (mSample == nullptr)
        return;
    // Samples go back through the manager that created them. Once the manager is gone only the
    // pointer is dropped.
    if (AManager* manager = AManager::GetInstance())
        manager->ReleaseSample(mSample);
    mSample = nullptr;
}

// Puts back what one play may have changed, so the next user of the channel starts from defaults.
// Without it a channel once used by LoadSample would pass mAutoRelease = false on, and Update
// would not free the next sound played there. The sample itself is not touched, so callers pair
// this with Release.
void AHelper::Soundsample::Reset()
{
    mAutoRelease = true;
    mPending = false;
    mHasQueue = false;
    for (BLWString& path : mQueue)
        path = BLWString();
    mBaseVolume = 1.0f;
    mCategory = kCategory2D;
}

bool AHelper::Soundsample::SetVolumeLinear(float volume)
{
    return mSample != nullptr && mSample->SetVolume(VolumeToMillibel(volume));
}

BLWString AHelper::Soundsample::GetUrl() const
{
    return mSample != nullptr ? mSample->GetUrl() : BLWString();
}

// ---- conversions ----

int32_t AHelper::VolumeToMillibel(float volume)
{
    // Written as a negated test so that NaN lands on the minimum too. It also keeps zero and
    // negative values away from the logarithm below.
    if (!(volume >= 0.00001f))
        return snd::kVolumeMin;
    if (volume >= 1.0f)
        return snd::kVolumeMax;
    // Every halving of the volume takes off 600 millibels (6 dB): 0.5 gives about -600 and 0.25
    // about -1200. The cast cuts towards zero.
    return static_cast<int32_t>(600.0 * std::log(static_cast<double>(volume)) / std::log(2.0));
}

float AHelper::MillibelToVolume(int32_t millibel)
{
    if (millibel < snd::kVolumeMin)
        return 0.0f;
    // Inverse of the logarithm in VolumeToMillibel: -600 gives 0.5, -1200 gives 0.25. Zero and
    // above fall through to full volume.
    if (millibel < 0)
        return static_cast<float>(std::pow(2.0, static_cast<double>(millibel) / 600.0));
    return 1.0f;
}

snd::Format AHelper::BuildWaveFormat(const ADecoderFormat& format)
{
    return snd::MakePcmFormat(static_cast<uint16_t>(format.mChannels),
                              static_cast<uint32_t>(format.mSamplesPerSec),
                              static_cast<uint16_t>(format.mBitsPerSample));
}

BLString AHelper::FormatSampleFlags(int32_t flags)
{
    BLString text;
    if ((flags & ASC_3D) != 0)
        text += "ASC_3D|";
    if ((flags & ASC_FX) != 0)
        text += "ASC_FX|";
    if ((flags & ASC_FREQUENCY) != 0)
        text += "ASC_FREQUENCY|";
    if ((flags & ASC_VOLUME) != 0)
        text += "ASC_VOLUME|";
    if ((flags & ASC_PAN) != 0)
        text += "ASC_PAN|";
    if (text.IsEmpty())
        return BLString("ASC_NONE");
    // Each name was added with a separator behind it, so the last character is cut off:
    // "ASC_3D|ASC_VOLUME|" becomes "ASC_3D|ASC_VOLUME". The empty case has to return earlier, as
    // there would be nothing to cut.
    return text.Left(text.Length() - 1);
}

// ---- life ----

AHelper::AHelper()
{
    // The levels start from the console variables; later changes arrive through the volume
    // setters.
    mCategoryVolume[kCategory2D] = a_2dvolume.GetFloat();
    mCategoryVolume[kCategory3D] = a_3dvolume.GetFloat();
    mCategoryVolume[kCategoryVoice] = a_voicevolume.GetFloat();
    mCategoryVolume[kCategoryMusic] = a_musicvolume.GetFloat();
    mCategoryVolume[kCategoryVideo] = a_videovolume.GetFloat();
}

AHelper::~AHelper()
{
    // Shutdown leaves the precached records alone, so they outlast a Shutdown and a new Init and
    // are dropped only here.
    Shutdown();
    mPrecached.clear();
}

bool AHelper::Init()
{
    // Gives samples of an earlier Init back before the pool is rebuilt, so calling Init again is
    // allowed; every handle given out before becomes invalid.
    ReleaseAll();
    mSampleChannels.clear();
    for (int32_t i = 0; i < kChannelCount; ++i)
    {
        std::unique_ptr<Soundsample> channel(new (std::nothrow) Soundsample());
        if (channel == nullptr)
        {
            // An incomplete pool is thrown away whole. With no channels FindFreeChannel answers
            // -1, and the plays return 0.
            mSampleChannels.clear();
            return false;
        }
        mSampleChannels.push_back(std::move(channel));
    }
    mNextHandle = 0;
    mHandles.Clear();
    mFrontEndSounds.clear();
    mBaseVolumes.clear();
    mAppliedVolumes.clear();
    return true;
}

void AHelper::Shutdown()
{
    // Destroying the channels releases their samples through AManager, so this should run while
    // the manager still exists.
    mSampleChannels.clear();
    mHandles.Clear();
    mFrontEndSounds.clear();
    mBaseVolumes.clear();
    mAppliedVolumes.clear();
}

// ---- handles and channels ----

int32_t AHelper::FindFreeChannel() const
{
    for (size_t i = 0; i < mSampleChannels.size(); ++i)
    {
        // A null mSample is the only sign of a free channel; pending and silent channels still
        // count as taken.
        if (mSampleChannels[i]->mSample == nullptr)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t AHelper::RegisterHandle(int32_t handle, int32_t channel)
{
    // A negative handle asks for a new one. The counter is raised before use, so the first handle
    // after Init is 1 and 0 stays free as the plays' answer for failure. A handle of 0 or more is
    // kept as the caller gave it.
    if (handle < 0)
        handle = ++mNextHandle;
    mHandles.Insert(handle, channel);
    return handle;
}

int32_t AHelper::GetChannelIndex(int32_t handle) const
{
    const auto* node = mHandles.Find(handle);
    return node != nullptr ? node->mValue : -1;
}

AHelper::Soundsample* AHelper::GetChannelAt(int32_t index)
{
    // Takes the -1 of GetChannelIndex as well, so an unknown handle turns into a null channel
    // without a test in between.
    if (index < 0 || index >= static_cast<int32_t>(mSampleChannels.size()))
        return nullptr;
    return mSampleChannels[static_cast<size_t>(index)].get();
}

AHelper::Soundsample* AHelper::GetChannel(int32_t handle)
{
    Soundsample* channel = GetChannelAt(GetChannelIndex(handle));
    // A channel without a sample counts as none. Callers rely on this and use mSample of the
    // result without testing it.
    return channel != nullptr && channel->mSample != nullptr ? channel : nullptr;
}

const AHelper::Soundsample* AHelper::GetChannel(int32_t handle) const
{
    return const_cast<AHelper*>(this)->GetChannel(handle);
}

void AHelper::UnregisterChannel(int32_t channel)
{
    for (auto* node = mHandles.First(); node != nullptr; node = mHandles.Next(node))
    {
        if (node->mValue == channel)
        {
            // The walk ends with the removal, so it never steps on from an entry that is gone.
            mHandles.RemoveEntry(node);
            return;
        }
    }
}

// ---- plays ----

int32_t AHelper::PlaySample2D(const BLWString& url, bool loop, int32_t handle)
{
    // With the 2-D category turned down to zero the sound is not started at all and takes no
    // channel. Raising the volume later does not bring it back.
    if (mCategoryVolume[kCategory2D] <= 0.0f)
        return 0;
    const int32_t index = FindFreeChannel();
    // A handle already in use is refused, so its running sound is left as it is. Negative handles
    // pass, because RegisterHandle replaces them before they reach the map.
    if (index < 0 || mHandles.Find(handle) != nullptr)
        return 0;
    Soundsample& channel = *mSampleChannels[static_cast<size_t>(index)];
    if (!channel.Load(url, ASC_VOLUME))
        return 0;
    channel.mCategory = kCategory2D;
    channel.SetVolumeLinear(mCategoryVolume[kCategory2D]);
    channel.mSample->SetLoop(loop);
    handle = RegisterHandle(handle, index);
    if (mSuspended)
    {
        // During a suspension a loop is kept for later: mPending lets PauseSounds(false) continue
        // it. A one-shot is stopped instead, and the first Update after the suspension frees its
        // channel.
        if (loop)
            channel.mPending = true;
        else
            channel.mSample->Stop();
        return handle;
    }
    return channel.mSample->Play(loop) ? handle : 0;
}

int32_t AHelper::PlaySample2DSequence(const BLWString& first, const BLWString& second, const BLWString& third,
                                      const BLWString& fourth, int32_t handle)
{
    const int32_t index = FindFreeChannel();
    if (index < 0)
        return 0;
    Soundsample& channel = *mSampleChannels[static_cast<size_t>(index)];
    if (!channel.Load(first, ASC_VOLUME))
        return 0;
    channel.mCategory = kCategory2D;
    channel.SetVolumeLinear(mCategoryVolume[kCategory2D]);
    channel.mHasQueue = true;
    channel.mQueue[0] = second;
    // The queue ends at its first empty path, as AdvanceQueue2D stops there. With second given,
    // third empty and fourth given, the fourth is dropped rather than moved up.
    channel.mQueue[1] = second.IsEmpty() ? BLWString() : third;
    channel.mQueue[2] = second.IsEmpty() || third.IsEmpty() ? BLWString() : fourth;
    handle = RegisterHandle(handle, index);
    if (mSuspended)
    {
        channel.mPending = true;
        return handle;
    }
    return channel.mSample->Play(false) ? handle : 0;
}

int32_t AHelper::PlaySample3D(const BLWString& url, float x, float y, float z, bool loop, int32_t handle)
{
    const int32_t index = FindFreeChannel();
    if (index < 0)
        return 0;
    // a handle already in use keeps its channel; a second channel under it
    // could never be freed
    if (mHandles.Find(handle) != nullptr)
        return 0;
    Soundsample& channel = *mSampleChannels[static_cast<size_t>(index)];
    if (!channel.Load(url, ASC_3D | ASC_VOLUME))
        return 0;
    handle = RegisterHandle(handle, index);
    channel.mCategory = kCategory3D;
    // Starts silent, because the distance to the listener has not been tested yet. ApplyVolume
    // raises it in the next Update if it lies within soundMaxDistance.
    channel.mSample->SetVolume(snd::kVolumeMin);
    channel.mSample->SetLoop(loop);
    channel.mSample->SetPosition(x, y, z, true);
    if (mSuspended)
    {
        channel.mPending = true;
        return handle;
    }
    if (!channel.mSample->Play(loop))
    {
        ConsolePrintf("?AManager::failed to execute PlaySample3D");
        return 0;
    }
    return handle;
}

int32_t AHelper::PlaySample3D(const BLWString& url, const kit::Vector& point, int32_t handle)
{
    return PlaySample3D(url, point.x, point.y, point.z, false, handle);
}

int32_t AHelper::PlaySample3DThenLoop(const BLWString& first, const BLWString& second, float x, float y,
                                      float z, int32_t handle)
{
    const int32_t played = PlaySample3D(first, x, y, z, false, handle);
    if (played == 0)
        return 0;
    // The queue is attached after the start. When Update finds the first sample finished,
    // ReplayQueued3D loads the second into the same channel and loops it where the first one was,
    // so the handle stays valid throughout.
    if (Soundsample* channel = GetChannel(played))
    {
        channel->mHasQueue = true;
        channel->mQueue[0] = second;
    }
    return played;
}

bool AHelper::ReplaySample3D(int32_t handle, float x, float y, float z, bool loop)
{
    if (handle <= 0)
        return false;
    // Works on a sample that is still loaded, such as one from LoadSample, whose channel is not
    // freed when it falls silent. An auto-released handle is gone once Update has seen its sound
    // end.
    Soundsample* channel = GetChannel(handle);
    if (channel == nullptr)
        return false;
    channel->mCategory = kCategory3D;
    const bool set = channel->mSample->SetVolume(snd::kVolumeMin);
    channel->mSample->SetLoop(loop);
    if (!set || !channel->mSample->SetPosition(x, y, z, true))
    {
        ConsolePrintf("?AManager::failed to execute PlaySample3D");
        return false;
    }
    if (mSuspended)
    {
        // False means here that nothing sounds yet, not that the request is lost: the channel is
        // pending and PauseSounds(false) continues it after the suspension.
        channel->mPending = true;
        return false;
    }
    if (!channel->mSample->Play(loop))
    {
        ConsolePrintf("?AManager::failed to execute PlaySample3D");
        return false;
    }
    return true;
}

bool AHelper::ReplaySample3D(int32_t handle, const kit::Vector& point, bool loop)
{
    return ReplaySample3D(handle, point.x, point.y, point.z, loop);
}

int32_t AHelper::LoadSample(const BLWString& url)
{
    const int32_t index = FindFreeChannel();
    if (index < 0)
        return 0;
    Soundsample& channel = *mSampleChannels[static_cast<size_t>(index)];
    // Prefers a 3-D sample and falls back to a plain one. The second Load starts by releasing, so
    // the failed first try leaves nothing behind.
    if (!channel.Load(url, ASC_3D | ASC_VOLUME) && !channel.Load(url, ASC_VOLUME))
        return 0;
    // Keeps Update from freeing the channel while it is silent, which it is from the start as
    // nothing is played here. The caller has to give it back with ReleaseSample, or the channel
    // stays taken until ReleaseAll, Init or Shutdown.
    channel.mAutoRelease = false;
    channel.mCategory = kCategory2D;
    channel.SetVolumeLinear(mCategoryVolume[kCategory2D]);
    const int32_t handle = ++mNextHandle;
    mHandles.Insert(handle, index);
    return handle;
}

// ---- by handle ----

void AHelper::ReleaseSample(int32_t handle)
{
    const int32_t index = GetChannelIndex(handle);
    if (index < 0)
        return;
    // The index was read beforehand, as the handle no longer leads to the channel after this.
    mHandles.Remove(handle);
    if (Soundsample* channel = GetChannelAt(index))
    {
        channel->Release();
        channel->Reset();
    }
}

void AHelper::ReleaseAll()
{
    for (auto& channel : mSampleChannels)
    {
        // The channels themselves stay in the pool and can be used again at once; only their
        // samples and settings go.
        channel->Release();
        channel->Reset();
    }
    mHandles.Clear();
    mFrontEndSounds.clear();
    mBaseVolumes.clear();
    mAppliedVolumes.clear();
}

void AHelper::StopSample(int32_t handle)
{
    if (Soundsample* channel = GetChannel(handle))
    {
        channel->mSample->Stop();
        // Without clearing both marks the sound could come back: Update would start the next
        // queued sample, or a resume would continue this one. Cleared, an auto-released channel is
        // freed by the next Update.
        channel->mHasQueue = false;
        channel->mPending = false;
    }
}

void AHelper::StopSampleOnly(int32_t handle)
{
    // Leaves queue and pending mark as they are, so for a queued sound this acts as a skip: Update
    // sees the silent channel and starts the next sample.
    if (Soundsample* channel = GetChannel(handle))
        channel->mSample->Stop();
}

void AHelper::ResumeSample(int32_t handle)
{
    if (mSuspended)
        return;
    if (Soundsample* channel = GetChannel(handle))
        channel->mSample->Continue();
}

bool AHelper::IsSampleActive(int32_t handle, float x, float y, float z) const
{
    float sx = 0.0f;
    float sy = 0.0f;
    float sz = 0.0f;
    if (const Soundsample* channel = GetChannel(handle))
    {
        // A channel has to be playing to be active, so a paused sound is not. A front-end handle
        // counts as active for as long as it is in the map.
        if (!channel->mSample->IsPlaying())
            return false;
        channel->mSample->GetPosition(sx, sy, sz);
    }
    else
    {
        const auto found = mFrontEndSounds.find(handle);
        if (found == mFrontEndSounds.end())
            return false;
        sx = found->second.x;
        sy = found->second.y;
        sz = found->second.z;
    }
    // The point (0, 0, 0) means no distance test. A real query exactly at the origin is therefore
    // answered without regard to distance.
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return true;
    const float dx = sx - x;
    const float dy = sy - y;
    const float dz = sz - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < soundMaxDistance.GetFloat();
}

void AHelper::SetSamplePosition(int32_t handle, float x, float y, float z, bool immediate)
{
    if (Soundsample* channel = GetChannel(handle))
    {
        channel->mSample->SetPosition(x, y, z, immediate);
        return;
    }
    const auto found = mFrontEndSounds.find(handle);
    // Moves a known front-end handle only; an unknown one is not added, which is left to
    // StartSample.
    if (found != mFrontEndSounds.end())
        found->second = kit::Vector(x, y, z, 1.0f);
}

kit::Vector AHelper::GetSamplePosition(int32_t handle) const
{
    if (const Soundsample* channel = GetChannel(handle))
    {
        kit::Vector at(0.0f, 0.0f, 0.0f, 1.0f);
        channel->mSample->GetPosition(at.x, at.y, at.z);
        return at;
    }
    const auto found = mFrontEndSounds.find(handle);
    return found != mFrontEndSounds.end() ? found->second : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

void AHelper::SetSampleVolume(int32_t handle, float volume)
{
    if (Soundsample* channel = GetChannel(handle))
    {
        // Only stored here. It is heard when ApplyVolume next runs, from Update or
        // UpdateSampleVolume, and it is not clamped, unlike the value kept for a front-end handle.
        channel->mBaseVolume = volume;
        return;
    }
    if (handle != 0)
        mBaseVolumes[handle] = Clamp01(volume);
}

float AHelper::GetSampleVolume(int32_t handle) const
{
    if (const Soundsample* channel = GetChannel(handle))
        return channel->mBaseVolume;
    const auto found = mBaseVolumes.find(handle);
    return found != mBaseVolumes.end() ? found->second : 1.0f;
}

void AHelper::SetSampleCategory(int32_t handle, int32_t category)
{
    if (Soundsample* channel = GetChannel(handle))
        channel->mCategory = category;
}

float AHelper::GetSampleDuration(int32_t handle) const
{
    const Soundsample* channel = GetChannel(handle);
    return channel != nullptr ? channel->mSample->GetDuration() : 0.0f;
}

void AHelper::UpdateSampleVolume(int32_t handle)
{
    if (Soundsample* channel = GetChannel(handle))
    {
        // A pending channel keeps its device volume until it goes on; Update skips it in the same
        // way.
        if (!channel->mPending)
            ApplyVolume(*channel);
        return;
    }
    // A front-end handle has no device volume, so its base volume is taken over as the applied one
    // without category or distance. GetAppliedVolume answers 0 until this has run once.
    if (handle != 0)
        mAppliedVolumes[handle] = GetSampleVolume(handle);
}

float AHelper::GetAppliedVolume(int32_t handle) const
{
    if (const Soundsample* channel = GetChannel(handle))
    {
        int32_t volume = snd::kVolumeMin;
        // Reads back what the sample really has, so category volume and distance cut-off are
        // included, unlike in GetSampleVolume.
        channel->mSample->GetVolume(volume);
        return MillibelToVolume(volume);
    }
    const auto found = mAppliedVolumes.find(handle);
    return found != mAppliedVolumes.end() ? found->second : 0.0f;
}

void AHelper::ApplyVolume(Soundsample& channel)
{
    ASample& sample = *channel.mSample;
    if ((sample.GetFlags() & ASC_3D) != 0)
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        const AEnvironment* environment = AEnvironment::GetInstance();
        // Without a listener position the distance is measured from the world origin.
        if (environment == nullptr || !environment->GetPosition(x, y, z))
            x = y = z = 0.0f;
        float sx = 0.0f;
        float sy = 0.0f;
        float sz = 0.0f;
        sample.GetPosition(sx, sy, sz);
        const float dx = sx - x;
        const float dy = sy - y;
        const float dz = sz - z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > soundMaxDistance.GetFloat())
        {
            sample.SetVolume(snd::kVolumeMin);
            return;
        }
    }
    // a channel outside the categories plays at its base volume alone
    const bool known = channel.mCategory >= 0 && channel.mCategory < kCategoryCount;
    channel.SetVolumeLinear(channel.mBaseVolume * (known ? mCategoryVolume[channel.mCategory] : 1.0f));
}

// ---- categories ----

void AHelper::SetCategoryWritten(int32_t category, float volume, bool write)
{
    // The category is not checked, so it must be a valid index. The value is stored before the
    // variable is written, and the callback's own call, made without the write, ends the round
    // trip.
    mCategoryVolume[category] = volume;
    if (!write)
        return;
    ConsoleVar* vars[] = {&a_2dvolume, &a_3dvolume, &a_voicevolume, &a_musicvolume, &a_videovolume};
    // the variable's callback comes back here without the write
    vars[category]->SetFloat(volume);
}

// Brings a new level to the loaded channels at once, pending ones included. Distance is not looked
// at here; for 3-D channels the next ApplyVolume decides that again.
void AHelper::ApplyCategory(int32_t category)
{
    const float volume = mCategoryVolume[category];
    for (auto* node = mHandles.First(); node != nullptr; node = mHandles.Next(node))
    {
        Soundsample* channel = GetChannelAt(node->mValue);
        if (channel != nullptr && channel->mSample != nullptr && channel->mCategory == category)
            channel->SetVolumeLinear(volume * channel->mBaseVolume);
    }
}

void AHelper::Set2DVolume(float volume, bool write)
{
    SetCategoryWritten(kCategory2D, volume, write);
    ApplyCategory(kCategory2D);
}

void AHelper::Set3DVolume(float volume, bool write)
{
    SetCategoryWritten(kCategory3D, volume, write);
    ApplyCategory(kCategory3D);
}

void AHelper::SetVoiceVolume(float volume, bool write)
{
    SetCategoryWritten(kCategoryVoice, volume, write);
    ApplyCategory(kCategoryVoice);
}

void AHelper::SetMusicVolume(float volume, bool write)
{
    // Does not go through ApplyCategory, so a channel set to the music category follows at its
    // next ApplyVolume.
    SetCategoryWritten(kCategoryMusic, volume, write);
}

void AHelper::SetVideoVolume(float volume, bool write)
{
    SetCategoryWritten(kCategoryVideo, volume, write);
}

// Changes the stored level alone: no console variable is written and no channel touched. Channels
// pick it up at their next ApplyVolume, and an index outside the categories is ignored.
void AHelper::SetCategoryVolume(int32_t category, float volume)
{
    if (category >= 0 && category < kCategoryCount)
        mCategoryVolume[category] = volume;
}

float AHelper::GetCategoryVolume(int32_t category) const
{
    return category >= 0 && category < kCategoryCount ? mCategoryVolume[category] : 0.0f;
}

// ---- pause, suspension, listener ----

void AHelper::PauseSounds(bool pause)
{
    for (auto* node = mHandles.First(); node != nullptr; node = mHandles.Next(node))
    {
        Soundsample* channel = GetChannelAt(node->mValue);
        if (channel == nullptr || channel->mSample == nullptr)
            continue;
        if (pause)
        {
            if (channel->mSample->IsPlaying())
            {
                channel->mSample->Pause();
                // Marks only what was playing, so a resume does not start sounds that were already
                // silent. The mark also makes Update pass over the channel; otherwise it would
                // take the paused sound for a finished one and free it.
                channel->mPending = true;
            }
        }
        else if (channel->mPending)
        {
            if (!mSuspended)
                channel->mSample->Continue();
            channel->mPending = false;
        }
    }
    mSoundsPaused = pause;
}

void AHelper::Suspend(bool on)
{
    // Has to change before PauseSounds(false) runs, which continues channels only while no
    // suspension is on.
    mSuspended = on;
    if (!on)
    {
        PauseSounds(false);
        return;
    }
    for (auto* node = mHandles.First(); node != nullptr; node = mHandles.Next(node))
    {
        Soundsample* channel = GetChannelAt(node->mValue);
        if (channel == nullptr || channel->mSample == nullptr || !channel->mSample->IsPlaying())
            continue;
        channel->mSample->Stop();
        // Loops wait for the end of the suspension. A stopped one-shot gets no mark, so the next
        // working Update frees it or moves its queue on. A sound paused earlier is not playing and
        // keeps the mark it has.
        if (channel->mSample->GetLoop())
            channel->mPending = true;
    }
    // front-end handles have no channel to hold them: they end
    mFrontEndSounds.clear();
    mBaseVolumes.clear();
    mAppliedVolumes.clear();
}

void AHelper::SetListener(const kit::Vector& position, const kit::Vector& front, const kit::Vector& top,
                          bool immediate)
{
    AEnvironment* environment = AEnvironment::GetInstance();
    if (environment == nullptr)
        return;
    // With immediate false both settings are deferred and take effect together at the next commit
    // of AEnvironment.
    environment->SetPosition(position.x, position.y, position.z, immediate);
    environment->SetOrientation(front.x, front.y, front.z, top.x, top.y, top.z, immediate);
}

void AHelper::FollowCamera(const ECamera& camera)
{
    const kit::Vector position = camera.GetPosition();
    const kit::Matrix3 rotation = camera.GetRotationMatrix();
    // Column 0 of the camera rotation serves as the front vector and column 2 as the top.
    const kit::Vector front = rotation.Column(0);
    SetListener(position, front, rotation.Column(2), false);
    const AManager* manager = AManager::GetInstance();
    if (manager == nullptr)
        return;
    manager->ForEachSample(
        [&](ASample& sample)
        {
            // Sounds that follow the listener are placed one front vector ahead of the camera: at
            // (10, 0, 0) looking along (1, 0, 0) they go to (11, 0, 0). The walk covers the
            // manager's samples, not just those in this pool's channels.
            if (sample.Is3D() && sample.IsPlaying() && sample.Get3DMode() == ASample::kModeListener &&
                sample.GetFollowListener())
                sample.SetPosition(position.x + front.x, position.y + front.y, position.z + front.z, false);
        });
}

// ---- precache ----

bool AHelper::Precache()
{
    BLXmlDocument document;
    if (!document.LoadFile(kPrecacheFile))
        return false;
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
        return false;
    for (const BLXmlElement* element = root->FirstChildElement("sample"); element != nullptr;
         element = element->NextSiblingElement("sample"))
    {
        const char16_t* path = element->Attribute("filepath");
        const BLWString url(path != nullptr ? path : u"");
        // Precached records stand outside the pool: they take up no channel, have no handle and
        // are not visited by Update. They hold their samples until the helper is destroyed.
        std::unique_ptr<Soundsample> record(new (std::nothrow) Soundsample());
        // Running out of memory ends the loading but still answers true; what was loaded so far is
        // kept.
        if (record == nullptr)
            return true;
        if (record->Load(url, ASC_3D | ASC_VOLUME))
        {
            ConsolePrintf("AHelper::Soundsample 3D precache: %S", url.GetText());
            record->SetVolumeLinear(mCategoryVolume[kCategory3D]);
        }
        else if (record->Load(url, ASC_VOLUME))
        {
            ConsolePrintf("AHelper::Soundsample 2D precache: %S", url.GetText());
            record->SetVolumeLinear(mCategoryVolume[kCategory2D]);
        }
        else
        {
            ConsolePrintf("?AHelper::Soundsample precache FAILED: %S", url.GetText());
            continue;
        }
        mPrecached.push_back(std::move(record));
    }
    return true;
}

// ---- the frame ----

bool AHelper::ReplayQueued3D(int32_t index)
{
    Soundsample& channel = *mSampleChannels[static_cast<size_t>(index)];
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    channel.mSample->GetPosition(x, y, z);
    // Position and path are taken out first: the sample goes with Release, and Reset empties the
    // queue.
    const BLWString next = channel.mQueue[0];
    channel.Release();
    channel.mHasQueue = false;
    // Reset also puts the base volume back to 1, so a volume set for the first sample does not
    // carry over to the loop.
    channel.Reset();
    if (!channel.Load(next, ASC_3D | ASC_VOLUME))
        return false;
    channel.mCategory = kCategory3D;
    channel.mSample->SetVolume(snd::kVolumeMin);
    channel.mSample->SetLoop(true);
    channel.mSample->SetPosition(x, y, z, true);
    if (mSuspended)
    {
        channel.mPending = true;
        return false;
    }
    if (!channel.mSample->Play(true))
    {
        ConsolePrintf("?AManager::failed to replace sample");
        return false;
    }
    return true;
}

bool AHelper::AdvanceQueue2D(int32_t index)
{
    Soundsample& channel = *mSampleChannels[static_cast<size_t>(index)];
    const BLWString next = channel.mQueue[0];
    channel.Release();
    // Moves the queue up by one. With b, c, d waiting, b is loaded and c, d remain; then c is
    // loaded and d remains; then d is loaded and mHasQueue drops, so Update frees the channel when
    // d ends. Unlike ReplayQueued3D there is no Reset, so the base volume stays for the whole
    // sequence.
    if (!channel.mQueue[1].IsEmpty())
    {
        channel.mQueue[0] = channel.mQueue[1];
        if (!channel.mQueue[2].IsEmpty())
        {
            channel.mQueue[1] = channel.mQueue[2];
            channel.mQueue[2] = BLWString();
        }
        else
            channel.mQueue[1] = BLWString();
    }
    else
        channel.mHasQueue = false;
    if (!channel.Load(next, ASC_VOLUME))
        return false;
    channel.mCategory = kCategory2D;
    channel.SetVolumeLinear(mCategoryVolume[kCategory2D]);
    if (mSuspended)
    {
        channel.mPending = true;
        return false;
    }
    if (!channel.mSample->Play(false))
    {
        ConsolePrintf("?AManager::failed to replace sample");
        return false;
    }
    return true;
}

void AHelper::DrawDebug(float listenerX, float listenerY, float listenerZ) const
{
    kit::Renderer& renderer = kit::GetRenderer();
    renderer.DrawText2D(40.0f, 12.0f,
                        BLString::Formatted("Audio Debug:  listener pos = (%.2f, %.2f, %.2f)", listenerX,
                                            listenerY, listenerZ)
                            .GetText(),
                        kDebugColor);
    float y = 32.0f;
    for (size_t i = 0; i < mSampleChannels.size(); ++i)
    {
        const Soundsample& channel = *mSampleChannels[i];
        // Free channels take no line, so the list has no gaps; the number printed is still the
        // channel index.
        if (channel.mSample == nullptr)
            continue;
        int32_t volume = snd::kVolumeMin;
        channel.mSample->GetVolume(volume);
        const BLString line = BLString::Formatted(
            "%d:  %s cat=%d vol=%.2f realvol=%.2f url=%S", static_cast<int32_t>(i),
            channel.mPending ? "<paused>" : "", channel.mCategory, static_cast<double>(channel.mBaseVolume),
            static_cast<double>(MillibelToVolume(volume)), channel.mSample->GetUrl().GetText());
        renderer.DrawText2D(50.0f, y, line.GetText(), kDebugColor);
        y += 16.0f;
    }
}

void AHelper::Update()
{
    ++mUpdates;
    if (mSuspended)
        return;
    float lx = 0.0f;
    float ly = 0.0f;
    float lz = 0.0f;
    const AEnvironment* environment = AEnvironment::GetInstance();
    if (environment == nullptr || !environment->GetPosition(lx, ly, lz))
        lx = ly = lz = 0.0f;
    if (a_debug.GetBool())
        DrawDebug(lx, ly, lz);

    BLMapTree<int32_t, int32_t>::ScopedIterationLock lock(mHandles);
    for (size_t i = 0; i < mSampleChannels.size(); ++i)
    {
        Soundsample& channel = *mSampleChannels[i];
        // A pending channel is silent on purpose and must not reach the test for finished sounds
        // below.
        if (channel.mSample == nullptr || channel.mPending)
            continue;
        ApplyVolume(channel);
        // Silence is the sign that a sound has ended. Channels from LoadSample are kept all the
        // same, until they are released by handle.
        if (channel.mSample->IsPlaying() || !channel.mAutoRelease)
            continue;
        const auto index = static_cast<int32_t>(i);
        decltype(mHandles.First()) registered = nullptr;
        // The map is keyed by handle, so finding the handle of a channel takes a walk over its
        // values. A channel that no handle leads to is left alone.
        for (auto* node = mHandles.First(); node != nullptr; node = mHandles.Next(node))
        {
            if (node->mValue == index)
            {
                registered = node;
                break;
            }
        }
        if (registered == nullptr)
            continue;
        if (channel.mHasQueue)
        {
            if ((channel.mSample->GetFlags() & ASC_3D) != 0)
                ReplayQueued3D(index);
            else
                AdvanceQueue2D(index);
            // The handle stays registered to this channel, so the caller goes on controlling the
            // queued sample with the handle it already has.
            continue;
        }
        mHandles.RemoveEntry(registered);
        channel.Release();
        channel.Reset();
    }
}

// ---- front-end handles ----

void AHelper::StartSample(int32_t handle, const kit::Vector& position)
{
    // Handle 0 stands for no sound, and nothing is recorded during a suspension, in line with
    // Suspend, which clears these maps. Starting a known handle again only replaces its position.
    if (handle == 0 || mSuspended)
        return;
    mFrontEndSounds[handle] = position;
}

void AHelper::EndSample(int32_t handle)
{
    // Serves both kinds of handle: a channel is stopped here and freed by a later Update if it is
    // auto-released, while for a front-end handle this does nothing and the erasures below end it.
    StopSample(handle);
    mFrontEndSounds.erase(handle);
    mBaseVolumes.erase(handle);
    mAppliedVolumes.erase(handle);
}
