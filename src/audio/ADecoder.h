#pragma once
// ADecoder: turns a sound file, named by a device path, into little-endian
// interleaved PCM (8-bit unsigned with silence 128, 16-bit signed with
// silence 0). CreateFromURL picks the decoder by the extension; the caller
// then opens the same path with OpenStream. Two decoders:
//
// - ADecoderWAV reads RIFF WAVE files with uncompressed PCM from the file.
//   Its open refuses formats it cannot describe (0 or more than 8 channels,
//   other than 8 or 16 bits, a rate of 0 or above 192000) and data lengths
//   that no file of its size can hold (above 64 times the file's size plus
//   1 MiB; a length within that bound is kept, and a file cut short simply
//   reads fewer bytes). Read stops at the end of the data chunk. Its
//   messages are printed only while s_debuglevel is 1 or more.
// - ADecoderOGG reads Ogg Vorbis through vorbisfile from a copy of the whole
//   file held in memory, in slices of at most kOggReadSlice bytes; a Read
//   gives whole frames only. It can only be streamed: GetSize is 0. Its
//   messages are always printed. A short piece's whole first pass is kept
//   in a store shared by all decoders (keyed by the URL, forgotten when the
//   file system reports a change): the piece opened again plays from those
//   bytes without reading the file or setting the library up.
//
// A failed open leaves the decoder closed; it may be opened again. Main
// thread only (or one thread per decoder; the store of kept pieces is
// locked).

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class BLFile;
struct OggVorbis_File;

class ADecoder
{
public:
    explicit ADecoder(bool precache) : mPrecache(precache) {}
    virtual ~ADecoder() = default;
    ADecoder(const ADecoder&) = delete;
    ADecoder& operator=(const ADecoder&) = delete;

    // ".wav" and ".ogg" in any case; otherwise a line naming the extension
    // and null.
    static std::unique_ptr<ADecoder> CreateFromURL(const BLWString& url, bool precache);

    virtual bool OpenStream(const BLWString& url) = 0;
    virtual int32_t CloseStream() = 0;
    // 0: the next Read starts at the first sample again; -1: nothing open.
    virtual int32_t StreamReset() = 0;
    virtual int32_t Seek(int32_t /*position*/) { return -1; }
    // Bytes of PCM written (0 at the end) or a negative error.
    virtual int32_t Read(int32_t size, uint8_t* buffer) = 0;
    // Total PCM bytes; 0 or -1 when the decoder cannot tell before decoding.
    virtual int32_t GetSize() = 0;
    virtual int32_t GetReadSize() = 0;
    virtual bool GetTime(float& seconds) = 0;
    virtual bool SetTime(float seconds) = 0;
    virtual float GetDuration() = 0;

    int32_t GetChannels() const { return mChannels; }
    int32_t GetSamplesPerSec() const { return mSamplesPerSec; }
    int32_t GetBitsPerSample() const { return mBitsPerSample; }
    bool GetPrecache() const { return mPrecache; }
    // The byte of silence of the open format.
    uint8_t GetSilenceByte() const { return mBitsPerSample == 8 ? 128 : 0; }

protected:
    int32_t mChannels = 0;
    int32_t mSamplesPerSec = 0;
    int32_t mBitsPerSample = 0;
    bool mPrecache = false;
};

class ADecoderWAV : public ADecoder
{
public:
    static constexpr int32_t kHeaderSize = 36;
    static constexpr int32_t kMaxChannels = 8;
    static constexpr int32_t kMaxSamplesPerSec = 192000;

    explicit ADecoderWAV(bool precache) : ADecoder(precache) {}
    ~ADecoderWAV() override;

    bool OpenStream(const BLWString& url) override;
    int32_t CloseStream() override;
    int32_t StreamReset() override;
    int32_t Read(int32_t size, uint8_t* buffer) override;
    int32_t GetSize() override { return mFile != nullptr ? mDataSize : -1; }
    int32_t GetReadSize() override { return mFile != nullptr ? mDataSize : -1; }
    bool GetTime(float& /*seconds*/) override { return false; }
    bool SetTime(float /*seconds*/) override { return false; }
    float GetDuration() override { return 0.0f; }

    int32_t GetDataStart() const { return mDataStart; }

private:
    // Closes the file and answers false (the open's failure).
    bool Fail(const char* format, const BLWString& url);

    BLFile* mFile = nullptr;
    int32_t mDataStart = -1;
    int32_t mDataSize = -1;
};

class ADecoderOGG : public ADecoder
{
public:
    static constexpr int32_t kOggReadSlice = 4096;

    // Every Ogg file is read into memory whole, whatever was asked.
    explicit ADecoderOGG(bool precache);
    ~ADecoderOGG() override;

    bool OpenStream(const BLWString& url) override;
    int32_t CloseStream() override;
    int32_t StreamReset() override;
    int32_t Read(int32_t size, uint8_t* buffer) override;
    int32_t GetSize() override { return 0; }
    int32_t GetReadSize() override { return kOggReadSlice; }
    bool GetTime(float& seconds) override;
    bool SetTime(float seconds) override;
    float GetDuration() override;

    // A piece decoding to at most this many bytes keeps them on its first
    // pass: a loop then plays them again without the library, whose seek
    // back to the start would set its decoder up anew each time.
    static constexpr size_t kKeptPcmBytes = 4u << 20;

    // How many times Read asked the library for bytes since the open.
    int32_t GetLibraryReadCount() const { return mLibraryReads; }
    // Whether Read now gives the kept bytes of a whole first pass.
    bool IsReplayingKeptBytes() const { return mReplaying; }
    // Whether the open came from the store of kept pieces.
    bool IsOpenFromStore() const { return mFromStore; }

    // The kept pieces together hold at most this many bytes; the piece used
    // longest ago goes first.
    static constexpr size_t kStoredPcmBytes = 16u << 20;
    static size_t GetStoredPieceCount();
    static void ForgetStoredPieces();

    // The data source of the library, over the cached bytes; each answers
    // -1 while the decoder holds neither a file nor a cache.
    size_t CacheRead(void* destination, size_t size, size_t count);
    int CacheSeek(int64_t offset, int origin);
    int CacheClose();
    long CacheTell();

private:
    void StartKeeping();
    void StopKeeping();
    // A whole first pass goes to the store; Read and the seeks use it.
    void PublishKept();
    bool OpenFromStore(const BLWString& url);
    bool IsOpen() const { return mVorbisFile != nullptr || mFromStore; }

    BLFile* mFile = nullptr;
    std::unique_ptr<OggVorbis_File> mVorbisFile;
    std::unique_ptr<std::vector<uint8_t>> mCache;
    int64_t mCachePosition = 0;
    int32_t mLibraryReads = 0;
    // the first pass's bytes while it runs from the start without a seek
    std::vector<uint8_t> mKept;
    size_t mKeptBytes = 0; // what the whole piece decodes to
    bool mKeeping = false;
    bool mReplaying = false;
    size_t mReplayAt = 0;
    // the whole piece, once kept; shared with the store
    std::shared_ptr<const std::vector<uint8_t>> mWhole;
    BLWString mUrl;
    float mDuration = 0.0f;
    bool mFromStore = false;
};
