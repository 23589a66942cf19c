/*
 * Turns sound files into device buffers and keeps the resulting samples and streams in maps keyed
 * by one running id. A sample request first tries to duplicate the buffer of a loaded sample of
 * the same file; otherwise it opens a decoder, creates a buffer of the decoded size and fills it.
 * Release takes an entry out of its map before freeing it, under iteration locks when everything
 * is released. Streams that have an event also sit in a second map, which the frame update polls
 * for one raised notification.
 */
#include "audio/AManager.h"

#include "audio/ADecoder.h"
#include "audio/AHelper.h"
#include "audio/AMixer.h"
#include "audio/ASample.h"
#include "audio/AStream.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "platform/sound/SoundDevice.h"
#include "platform/system/SysProcess.h"

#include <cstdarg>
#include <cstring>
#include <vector>

namespace
{

BLSingletonExitHolder<AManager> g_managerHolder;

// The manager's lines appear only while s_debuglevel is 1 or more.
void DebugLine(const char* format, ...)
{
    if (s_debuglevel.GetInt() < 1)
        return;
    va_list args;
    va_start(args, format);
    const BLString text = BLString::FormattedV(format, args);
    va_end(args);
    ConsolePrintf("%s", text.GetText());
}

uint32_t Code(snd::Result result)
{
    return static_cast<uint32_t>(result);
}

// Each flag adds its own capability bit, so ASC_3D|ASC_VOLUME gives kCaps3D|kCapsVolume and no
// flags give 0.
uint32_t CapsOfFlags(int32_t flags)
{
    uint32_t caps = 0;
    if ((flags & ASC_3D) != 0)
        caps |= snd::kCaps3D;
    if ((flags & ASC_FX) != 0)
        caps |= snd::kCapsEffects;
    if ((flags & ASC_FREQUENCY) != 0)
        caps |= snd::kCapsFrequency;
    if ((flags & ASC_PAN) != 0)
        caps |= snd::kCapsPan;
    if ((flags & ASC_VOLUME) != 0)
        caps |= snd::kCapsVolume;
    return caps;
}

ADecoderFormat FormatOf(const ADecoder& decoder)
{
    ADecoderFormat format;
    format.mChannels = decoder.GetChannels();
    format.mSamplesPerSec = decoder.GetSamplesPerSec();
    format.mBitsPerSample = decoder.GetBitsPerSample();
    return format;
}

// The 3-D defaults of a new sample, applied at once.
snd::Buffer3DParams SampleDefaults()
{
    snd::Buffer3DParams params;
    params.mPosition = {};
    params.mVelocity = {};
    // A 360 degree cone takes in every direction, so the sound has no facing and the outside
    // volume of 0 does not come into play.
    params.mInsideConeAngle = 360;
    params.mOutsideConeAngle = 360;
    params.mConeOrientation = {0.0f, 0.0f, 1.0f};
    params.mConeOutsideVolume = 0;
    params.mMinDistance = 1250.0f;
    params.mMaxDistance = 640000.0f;
    params.mMode = snd::kModeNormal;
    return params;
}

} // namespace

AManager::AManager() = default;

// Releases without looking at mInitialized, because Shutdown skips its releases when the manager
// is not marked initialised.
AManager::~AManager()
{
    ReleaseAllStreams();
    ReleaseAllSamples();
}

// The pointer is looked up on each call rather than stored, since AMixer::Release destroys the
// device and a kept pointer would dangle.
snd::Device* AManager::GetDevice()
{
    const AMixer* mixer = AMixer::GetInstance();
    return mixer != nullptr ? mixer->GetDevice() : nullptr;
}

void AManager::Shutdown()
{
    if (!mInitialized)
        return;
    ReleaseAllStreams();
    ReleaseAllSamples();
    mInitialized = false;
}

bool AManager::Update()
{
    ++mUpdates;
    PollStreams();
    return true;
}

// ---- samples ----

ASample* AManager::CreateSample(const BLWString& url, int32_t flags)
{
    if (GetDevice() == nullptr)
        return nullptr;
    const char16_t* path = url.GetText();

    // The walk stops at the first match, which may itself be a duplicate. A 3-D request needs a
    // 3-D source, because SampleDupeBuffer rejects a copy without kCaps3D; a 2-D request may take
    // either kind. Samples with ASC_FX are never used as a source.
    ASample* source = nullptr;
    for (auto* node = mSamples.First(); node != nullptr; node = mSamples.Next(node))
    {
        ASample* candidate = node->mValue;
        if (candidate->GetUrl().EqualsNoCase(url) && (candidate->GetFlags() & ASC_FX) == 0 &&
            ((flags & ASC_3D) == 0 || (candidate->GetFlags() & ASC_3D) != 0))
        {
            source = candidate;
            break;
        }
    }

    std::unique_ptr<snd::Buffer> buffer;
    snd::Buffer* buffer3D = nullptr;
    bool duplicate = false;
    // A failed duplication is not fatal: duplicate stays false and the file is decoded as if no
    // source had been found.
    if (source != nullptr)
    {
        duplicate = SampleDupeBuffer(*source, flags, buffer, buffer3D);
        if (!duplicate)
            DebugLine("?AManager::CreateSample(): failed to dupe sample '%S'", path);
    }
    if (!duplicate)
    {
        std::unique_ptr<ADecoder> decoder = ADecoder::CreateFromURL(url, false);
        if (decoder == nullptr)
        {
            DebugLine("?AManager::CreateSample(): no decoder found for '%S'", path);
            return nullptr;
        }
        if (!decoder->OpenStream(url))
        {
            DebugLine("?AManager::CreateSample(): failed to decode file '%S'", path);
            return nullptr;
        }
        const int32_t size = decoder->GetSize();
        if (size <= 0)
        {
            DebugLine("?AManager::CreateSample(): decoder supports streaming only for '%S'", path);
            return nullptr;
        }
        if (!SampleCreateBuffer(FormatOf(*decoder), size, flags, buffer, buffer3D))
        {
            DebugLine("?AManager::CreateSample(): failed to create sound buffer for '%S'", path);
            return nullptr;
        }
        if (!SampleReloadBuffer(buffer.get(), decoder.get()))
        {
            DebugLine("?AManager::CreateSample(): failed to load sample data of '%S'", path);
            SampleReleaseBuffer(buffer, buffer3D);
            return nullptr;
        }
    }

    // Runs for duplicates as well as for freshly decoded buffers, so that a copy does not start
    // with the position or distances of its source. Failures are only logged, and the sample is
    // still created.
    if ((flags & ASC_3D) != 0 && buffer3D != nullptr)
    {
        snd::Buffer3DParams current;
        snd::Result result = buffer3D->GetAllParameters(current);
        if (snd::Failed(result))
            DebugLine("!ASample::CreateSample(): failed to get all 3d paramters, sample '%S' [0x%08X]", path,
                      Code(result));
        result = buffer3D->SetAllParameters(SampleDefaults(), snd::kApplyImmediate);
        if (snd::Failed(result))
            DebugLine("!ASample::CreateSample(): failed to set all 3d paramters, sample '%S' [0x%08X]", path,
                      Code(result));
    }

    // Streams draw from the same counter, so a sample 1, a stream 2 and a sample 3 can follow one
    // another. The id is used up even if the insert fails.
    const int32_t id = ++mNextId;
    auto* sample = new ASample(id, url, duplicate, std::move(buffer), flags);
    if (mSamples.Insert(id, sample) == nullptr)
    {
        delete sample;
        return nullptr;
    }
    return sample;
}

// Expects a sample that is not null. The map entry goes first so that no lookup can return a freed
// sample, and the 3-D pointer is cleared before the buffer is freed.
void AManager::DestroySample(ASample* sample)
{
    mSamples.Remove(sample->GetId());
    sample->m3DBuffer = nullptr;
    sample->mBuffer.reset();
    delete sample;
}

void AManager::ReleaseSample(ASample*& sample)
{
    if (sample == nullptr)
        return;
    DestroySample(sample);
    sample = nullptr;
}

void AManager::ReleaseAllSamples()
{
    // DestroySample removes the entry of the node being visited; the lock defers that removal, so
    // Next still has a valid node to continue from.
    BLMapTree<int32_t, ASample*>::ScopedIterationLock lock(mSamples);
    for (auto* node = mSamples.First(); node != nullptr; node = mSamples.Next(node))
        DestroySample(node->mValue);
}

void AManager::RestoreAllSamples()
{
    BLMapTree<int32_t, ASample*>::ScopedIterationLock lock(mSamples);
    for (auto* node = mSamples.First(); node != nullptr; node = mSamples.Next(node))
    {
        // A duplicate shares decoded memory with its source, so decoding the file again for it
        // would only repeat the work. A failed restore does not stop the walk.
        if (!node->mValue->IsDuplicate())
            SampleRestore(node->mValue);
    }
}

ASample* AManager::FindSampleById(int32_t id) const
{
    return mSamples.FindValue(id);
}

void AManager::ForEachSample(const std::function<void(ASample&)>& fn) const
{
    for (auto* node = mSamples.First(); node != nullptr; node = mSamples.Next(node))
        fn(*node->mValue);
}

// On success buffer owns the new buffer and buffer3D is a second, non-owning pointer to it, or
// null without ASC_3D. On failure both are null.
bool AManager::SampleCreateBuffer(const ADecoderFormat& format, int32_t size, int32_t flags,
                                  std::unique_ptr<snd::Buffer>& buffer, snd::Buffer*& buffer3D)
{
    buffer.reset();
    buffer3D = nullptr;
    snd::Device* device = GetDevice();
    if (device == nullptr)
        return false;
    snd::BufferDesc desc;
    desc.mCaps = snd::kCapsStatic | CapsOfFlags(flags);
    desc.mBytes = size > 0 ? static_cast<uint32_t>(size) : 0u;
    desc.mFormat = AHelper::BuildWaveFormat(format);
    const snd::Result result = device->CreateBuffer(desc, buffer);
    if (snd::Failed(result))
    {
        DebugLine("?AManager::SampleCreateBuffer(): CreateSoundBuffer failed [0x%08X]", Code(result));
        buffer.reset();
        return false;
    }
    if ((flags & ASC_3D) != 0)
    {
        if ((buffer->GetCaps() & snd::kCaps3D) == 0)
        {
            DebugLine("?AManager::SampleCreateBuffer(): failed to query 3d interface [0x%08X]",
                      Code(snd::kErrNoInterface));
            buffer.reset();
            return false;
        }
        buffer3D = buffer.get();
    }
    return true;
}

// No capabilities are passed to the device here; flags only decide whether 3-D support is checked
// and buffer3D filled in.
bool AManager::SampleDupeBuffer(const ASample& source, int32_t flags, std::unique_ptr<snd::Buffer>& buffer,
                                snd::Buffer*& buffer3D)
{
    buffer.reset();
    buffer3D = nullptr;
    snd::Device* device = GetDevice();
    if (device == nullptr || source.GetBuffer() == nullptr)
        return false;
    const snd::Result result = device->DuplicateBuffer(*source.GetBuffer(), buffer);
    if (snd::Failed(result))
    {
        DebugLine("?AManager::SampleDupeBuffer(): failed to duplicate buffer [0x%08X]", Code(result));
        buffer.reset();
        return false;
    }
    if ((flags & ASC_3D) != 0)
    {
        if ((buffer->GetCaps() & snd::kCaps3D) == 0)
        {
            DebugLine("?AManager::SampleDupeBuffer(): failed to query 3d interface [0x%08X]",
                      Code(snd::kErrNoInterface));
            buffer.reset();
            return false;
        }
        buffer3D = buffer.get();
    }
    return true;
}

bool AManager::SampleReloadBuffer(snd::Buffer* buffer, ADecoder* decoder)
{
    if (buffer == nullptr || decoder == nullptr)
        return false;
    void* memory = nullptr;
    uint32_t bytes = 0;
    // kLockEntireBuffer makes the lock cover the whole buffer, so offset and size are 0 and no
    // second region is asked for. From here on, each way out must unlock.
    snd::Result result = buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, snd::kLockEntireBuffer);
    if (snd::Failed(result))
    {
        DebugLine("?AManager::SampleReloadBuffer(): SoundBuffer::Lock failed [0x%08X]", Code(result));
        return false;
    }
    decoder->StreamReset();
    const int32_t read = decoder->Read(static_cast<int32_t>(bytes), static_cast<uint8_t*>(memory));
    // Closed before the result is checked, so a failed read leaves no open stream either. The
    // caller has to open the decoder again to read more.
    decoder->CloseStream();
    if (read < 0)
    {
        buffer->Unlock(memory, bytes, nullptr, 0);
        DebugLine("?AManager::SampleReloadBuffer(): failed to decode stream [0x%08X]",
                  static_cast<uint32_t>(read));
        return false;
    }
    snd::Format format;
    buffer->GetFormat(format);
    // 8-bit PCM is unsigned with its middle at 128, while 16-bit samples are signed around 0.
    const uint8_t silence = format.mBitsPerSample == 8 ? 128 : 0;
    // Limiting the count to the buffer keeps bytes - covered from wrapping below zero. With 1000
    // bytes locked and 600 read, the last 400 are filled; with 1000 or more read the fill length
    // is 0.
    const uint32_t covered = static_cast<uint32_t>(read) < bytes ? static_cast<uint32_t>(read) : bytes;
    std::memset(static_cast<uint8_t*>(memory) + covered, silence, bytes - covered);
    buffer->Unlock(memory, bytes, nullptr, 0);
    return true;
}

bool AManager::SampleRestore(ASample* sample)
{
    if (sample == nullptr || sample->GetBuffer() == nullptr)
        return false;
    snd::Buffer* buffer = sample->GetBuffer();
    if (sample->IsBufferLost())
    {
        // the device may keep refusing; the wait is bounded
        int32_t attempt = 0;
        snd::Result result = buffer->Restore();
        while (result == snd::kErrBufferLost)
        {
            // The first Restore ran before the loop, so the function gives up after 100 tries and
            // 99 waits of 10 ms, about one second during which the calling thread is blocked.
            if (++attempt >= kRestoreAttempts)
                return false;
            sys::SleepMs(kRestoreWaitMs);
            result = buffer->Restore();
        }
    }
    const char16_t* path = sample->GetUrl().GetText();
    // Restoring brings back the memory, not its contents, so the file is decoded again. This also
    // happens when the buffer was not lost.
    std::unique_ptr<ADecoder> decoder = ADecoder::CreateFromURL(sample->GetUrl(), false);
    if (decoder == nullptr)
    {
        DebugLine("?AManager::SampleRestore(): couldn't find suitable decoder for '%S'", path);
        return false;
    }
    if (!decoder->OpenStream(sample->GetUrl()))
    {
        DebugLine("?AManager::SampleRestore(): failed to open decoder stream '%S'", path);
        return false;
    }
    if (decoder->GetSize() <= 0)
    {
        DebugLine("?AManager::SampleRestore(): decoder supports streaming only for '%S'", path);
        return false;
    }
    if (!SampleReloadBuffer(buffer, decoder.get()))
    {
        DebugLine("?AManager::SampleRestore(): failed to load sample data of '%S'", path);
        return false;
    }
    if ((sample->GetFlags() & ASC_VOLUME) != 0)
    {
        // Sets the category volume as it stands now, 3-D or 2-D by the sample's kind. Without an
        // AHelper instance the full volume 1.0 is used.
        const AHelper* helper = AHelper::GetInstance();
        const int32_t category = sample->Is3D() ? AHelper::kCategory3D : AHelper::kCategory2D;
        const float volume = helper != nullptr ? helper->GetCategoryVolume(category) : 1.0f;
        sample->SetVolume(AHelper::VolumeToMillibel(volume));
    }
    return true;
}

void AManager::SampleReleaseBuffer(std::unique_ptr<snd::Buffer>& buffer, snd::Buffer*& buffer3D)
{
    buffer3D = nullptr;
    buffer.reset();
}

// ---- streams ----

AStream* AManager::CreateStream(const BLWString& url, int32_t flags)
{
    // The id is spent before Prepare, so a stream that fails to prepare leaves a gap in the
    // numbering.
    const int32_t id = ++mNextId;
    auto* stream = new AStream(id, url, flags);
    if (!stream->Prepare())
    {
        delete stream;
        return nullptr;
    }
    // every stream starts silent and stopped; its owner starts it
    stream->SetVolume(snd::kVolumeMin);
    if (mStreams.Insert(id, stream) == nullptr)
    {
        delete stream;
        return nullptr;
    }
    if (stream->HasEvent())
        mStreamEvents.Insert(id, stream);
    return stream;
}

// Both maps must let go of the stream before it is deleted; a pointer left in mStreamEvents would
// be read by the next PollStreams.
void AManager::DestroyStream(AStream* stream)
{
    mStreams.Remove(stream->GetId());
    mStreamEvents.Remove(stream->GetId());
    stream->Close();
    delete stream;
}

void AManager::ReleaseStream(AStream*& stream)
{
    if (stream == nullptr)
        return;
    DestroyStream(stream);
    stream = nullptr;
}

void AManager::ReleaseAllStreams()
{
    // DestroyStream removes from both maps, so both are locked; the lock on mStreams is what keeps
    // the visited node usable for Next.
    BLMapTree<int32_t, AStream*>::ScopedIterationLock lock(mStreams);
    BLMapTree<int32_t, AStream*>::ScopedIterationLock eventLock(mStreamEvents);
    for (auto* node = mStreams.First(); node != nullptr; node = mStreams.Next(node))
        DestroyStream(node->mValue);
}

// Case is ignored, and when several streams have the same url the one with the lowest id is
// returned.
AStream* AManager::FindStreamByUrl(const BLWString& url) const
{
    for (auto* node = mStreams.First(); node != nullptr; node = mStreams.Next(node))
    {
        if (node->mValue->GetUrl().EqualsNoCase(url))
            return node->mValue;
    }
    return nullptr;
}

AStream* AManager::FindStreamById(int32_t id) const
{
    return mStreams.FindValue(id);
}

void AManager::PollStreams()
{
    // Every registered notification is looked at in key order; the first
    // one raised is taken (and only that one is reset). A stream that a
    // failed refill closed has no notification left and is passed over.
    AStream* signalled = nullptr;
    for (auto* node = mStreamEvents.First(); node != nullptr; node = mStreamEvents.Next(node))
    {
        AStream* stream = node->mValue;
        if (stream == nullptr || !stream->HasEvent())
            continue;
        if (stream->PollEvent())
        {
            signalled = stream;
            break;
        }
    }
    // Handled after the walk, so changes the stream makes to the maps cannot disturb the
    // iteration. If streams 3 and 7 are both raised in one frame, 3 is handled now and 7 stays
    // raised for a later update.
    if (signalled != nullptr)
        signalled->HandleNotification();
}

// ---- stand-ins ----

void AManager::StopGroup(int32_t /*group*/)
{
    // the sample groups of the shutdown hold no samples: channels are
    // released by AHelper
}

int32_t AManager::PlaySample2D(const BLWString& url, bool /*loop*/, int32_t handle)
{
    // Dropping the front before the push keeps the log at 16: the seventeenth url pushes out the
    // first. The handle comes back unchanged, so a negative one is not exchanged for a new handle
    // as in AHelper.
    if (mPlayedSamples.size() >= kSampleLogSize)
        mPlayedSamples.pop_front();
    mPlayedSamples.push_back(url);
    return handle;
}
