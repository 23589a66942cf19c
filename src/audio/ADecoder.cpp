/*
 * Turns WAV and Ogg Vorbis files into PCM for a caller that opens a stream, calls Read until it
 * gives 0, and rewinds with StreamReset. The WAV decoder reads straight from its open file. The
 * Ogg decoder copies the file into mCache, closes it, and lets vorbisfile pull bytes back through
 * the four Ogg callbacks. While a short piece decodes, its PCM also gathers in mKept; once
 * complete it becomes mWhole, goes into the shared PieceStore, and mReplaying switches Read,
 * GetTime and SetTime from the library to those bytes. The store's lock must be held for every
 * access to it.
 */
#include "audio/ADecoder.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLSplitPath.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

// The messages below print this with %S, which needs a string even where GetText gives null.
const char16_t* TextOf(const BLWString& s)
{
    return s.GetText() != nullptr ? s.GetText() : u"";
}

BLFile* OpenForReading(const BLWString& url)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    return files != nullptr ? files->Open(url, BLFM_READ, true, 0) : nullptr;
}

// Without a file system the file is deleted here directly, so a decoder destroyed late in the
// shutdown still frees it.
void CloseFile(BLFile*& file)
{
    if (file == nullptr)
        return;
    if (BLFileSystem* files = BLFileSystem::GetInstance())
        files->Close(file);
    else
    {
        delete file;
        file = nullptr;
    }
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 44 AC 00 00
// gives 0x0000AC44, 44100. The top byte is widened to unsigned first, as shifting 0x80 or more by
// 24 would run into the sign bit of an int.
uint32_t Le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// A data length beyond this cannot come from a file of the size: it would
// only size buffers for bytes that are not there.
constexpr int64_t kDataSizeFactor = 64;
constexpr int64_t kDataSizeSlack = 1 << 20;

// The library hands back the pointer given to ov_open_callbacks, which is the decoder itself.
ADecoderOGG* Self(void* source)
{
    return static_cast<ADecoderOGG*>(source);
}

// CacheRead counts bytes where fread counts items; the two agree because vorbisfile asks for items
// of size 1.
size_t OggRead(void* destination, size_t size, size_t count, void* source)
{
    return Self(source)->CacheRead(destination, size, count);
}

int OggSeek(void* source, ogg_int64_t offset, int origin)
{
    return Self(source)->CacheSeek(offset, origin);
}

int OggClose(void* source)
{
    return Self(source)->CacheClose();
}

long OggTell(void* source)
{
    return Self(source)->CacheTell();
}

// The whole first passes of short pieces, for every decoder: a piece opened
// again plays from them. Forgotten as soon as the file system reports a
// change, as its file may be another one now.
struct StoredPiece
{
    BLWString mUrl;
    // Shared with the decoders playing the piece, so dropping it from the store never takes the
    // bytes from under one of them.
    std::shared_ptr<const std::vector<uint8_t>> mBytes;
    int32_t mChannels = 0;
    int32_t mSamplesPerSec = 0;
    // Saved because a decoder opened from the store has no library state to ask for it.
    float mDuration = 0.0f;
    // The store's mClock at the last use; the smallest value marks the piece to drop first.
    uint64_t mUsed = 0;
};

struct PieceStore
{
    std::mutex mLock;
    std::vector<StoredPiece> mPieces;
    // The sum of the sizes of all mPieces; whatever adds or removes a piece must adjust it as
    // well.
    size_t mBytes = 0;
    uint64_t mClock = 0;
    uint64_t mChanges = 0;
    bool mSeenChanges = false;

    // Drops everything when the files changed since the last look.
    void Check()
    {
        // Takes no lock itself: the caller holds mLock already, and locking a std::mutex twice
        // from one thread is undefined. The first call always clears, which costs nothing as the
        // store is still empty then.
        const BLFileSystem* files = BLFileSystem::GetInstance();
        const uint64_t changes = files != nullptr ? files->GetChangeCount() : 0;
        if (mSeenChanges && changes == mChanges)
            return;
        mSeenChanges = true;
        mChanges = changes;
        mPieces.clear();
        mBytes = 0;
    }
};

// Built on first use, so it exists even for a caller that runs during static initialisation.
PieceStore& Store()
{
    static PieceStore store;
    return store;
}

} // namespace

// Picks the type only; the file is not touched, so a missing file shows up in OpenStream and not
// here.
std::unique_ptr<ADecoder> ADecoder::CreateFromURL(const BLWString& url, bool precache)
{
    const BLWSplitPath parts(url);
    if (parts.mExtension.EqualsNoCase(u".wav"))
        return std::make_unique<ADecoderWAV>(precache);
    if (parts.mExtension.EqualsNoCase(u".ogg"))
        return std::make_unique<ADecoderOGG>(precache);
    ConsolePrintf("?ADecoder::CreateFromURL(): not suitable decoder found for extension '%S'",
                  TextOf(parts.mExtension));
    return nullptr;
}

// ---- WAVE ----

ADecoderWAV::~ADecoderWAV()
{
    CloseStream();
}

// The format must hold exactly one %S, for the url. Closing here lets each check in OpenStream
// leave with a single return and still keep the decoder closed.
bool ADecoderWAV::Fail(const char* format, const BLWString& url)
{
    if (s_debuglevel.GetInt() >= 1)
        ConsolePrintf(format, TextOf(url));
    CloseStream();
    return false;
}

bool ADecoderWAV::OpenStream(const BLWString& url)
{
    CloseStream();
    mFile = OpenForReading(url);
    if (mFile == nullptr)
        return Fail("?ADecoderWAV::StreamOpen(): failed to open '%S'", url);

    // The fixed offsets assume that the fmt chunk comes first: RIFF at 0, WAVE at 8, "fmt " at 12,
    // then channels at 22, rate at 24 and bits at 34. 36 bytes reach just past the bits field.
    uint8_t header[kHeaderSize] = {};
    if (mFile->Read(header, kHeaderSize) < kHeaderSize)
        return Fail("?ADecoderWAV::StreamOpen(): '%S' has invalid header size", url);
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0 ||
        std::memcmp(header + 12, "fmt ", 4) != 0)
        return Fail("?ADecoderWAV::StreamOpen(): invalid magic in '%S'", url);

    const int32_t channels = Le16(header + 22);
    const uint32_t rate = Le32(header + 24);
    const int32_t bits = Le16(header + 34);
    if (channels == 0 || channels > kMaxChannels || (bits != 8 && bits != 16) || rate == 0 ||
        rate > static_cast<uint32_t>(kMaxSamplesPerSec))
        return Fail("?ADecoderWAV::StreamOpen(): unsupported format in '%S'", url);

    // the data chunk, byte by byte behind the header
    const char* kDataChunk = "?ADecoderWAV::StreamOpen(): couldn't find 'data' chunk in '%S'";
    // A sliding window of four bytes, so a longer fmt chunk or other chunks before the data are
    // passed over at any alignment. With "xdata" the window is "xdat", then drops the x, takes the
    // last a and matches.
    uint8_t window[4] = {};
    if (mFile->Read(window, 4) < 4)
        return Fail(kDataChunk, url);
    while (std::memcmp(window, "data", 4) != 0)
    {
        uint8_t next = 0;
        if (mFile->Read(&next, 1) < 1)
            return Fail(kDataChunk, url);
        std::memmove(window, window + 1, 3);
        window[3] = next;
    }
    uint8_t length[4] = {};
    if (mFile->Read(length, 4) < 4)
        return Fail(kDataChunk, url);
    // As a signed value, a length of 0x80000000 or more turns negative and is refused along with
    // 0. The bound is worked out in 64 bits, so a big file cannot overflow it: 1000 bytes allow
    // 64000 + 1048576 = 1112576.
    const auto dataSize = static_cast<int32_t>(Le32(length));
    if (dataSize <= 0 || dataSize > kDataSizeFactor * mFile->GetSize() + kDataSizeSlack)
        return Fail(kDataChunk, url);

    mChannels = channels;
    mSamplesPerSec = static_cast<int32_t>(rate);
    mBitsPerSample = bits;
    // The length was read last, so the position is now that of the first sample. StreamReset and
    // Read both count from here.
    mDataStart = mFile->GetPosition();
    mDataSize = dataSize;
    return true;
}

// mDataSize keeps its old value; GetSize and GetReadSize look at mFile before they use it.
int32_t ADecoderWAV::CloseStream()
{
    CloseFile(mFile);
    mChannels = 0;
    mSamplesPerSec = 0;
    mBitsPerSample = 0;
    mDataStart = -1;
    return 0;
}

int32_t ADecoderWAV::StreamReset()
{
    if (mFile == nullptr)
        return -1;
    // Back to the first sample and not to the start of the file, or the header would be played as
    // sound.
    mFile->Seek(mDataStart, 0);
    return 0;
}

int32_t ADecoderWAV::Read(int32_t size, uint8_t* buffer)
{
    if (mFile == nullptr)
        return -1;
    if (size <= 0 || buffer == nullptr)
        return 0;
    // what follows the data chunk is no sound
    const int64_t left = static_cast<int64_t>(mDataStart) + mDataSize - mFile->GetPosition();
    if (left <= 0)
        return 0;
    return mFile->Read(buffer, static_cast<int32_t>(std::min<int64_t>(size, left)));
}

// ---- Ogg Vorbis ----

ADecoderOGG::ADecoderOGG(bool /*precache*/) : ADecoder(true) {}

// Needed even though the members free themselves: the unique_ptr would release only the
// OggVorbis_File struct, not what the library allocated behind it.
ADecoderOGG::~ADecoderOGG()
{
    CloseStream();
}

// Looks for file changes first, so merely asking can empty the store.
size_t ADecoderOGG::GetStoredPieceCount()
{
    PieceStore& store = Store();
    const std::lock_guard<std::mutex> hold(store.mLock);
    store.Check();
    return store.mPieces.size();
}

// Decoders that are replaying go on undisturbed, as each holds its own share of the bytes in
// mWhole.
void ADecoderOGG::ForgetStoredPieces()
{
    PieceStore& store = Store();
    const std::lock_guard<std::mutex> hold(store.mLock);
    store.mPieces.clear();
    store.mBytes = 0;
}

// On a hit there is no mVorbisFile, and mFromStore alone makes IsOpen true. mReplaying then stays
// set until CloseStream, which keeps Read, StreamReset and SetTime away from the library calls;
// code that clears it earlier would hand them a null state.
bool ADecoderOGG::OpenFromStore(const BLWString& url)
{
    PieceStore& store = Store();
    const std::lock_guard<std::mutex> hold(store.mLock);
    store.Check();
    for (StoredPiece& piece : store.mPieces)
    {
        if (!(piece.mUrl == url))
            continue;
        piece.mUsed = ++store.mClock;
        mWhole = piece.mBytes;
        mChannels = piece.mChannels;
        mSamplesPerSec = piece.mSamplesPerSec;
        mBitsPerSample = 16;
        mDuration = piece.mDuration;
        mFromStore = true;
        mReplaying = true;
        mReplayAt = 0;
        return true;
    }
    return false;
}

// Does nothing unless the pass is complete to the byte, so it may be called at any possible end; a
// second call finds mKeeping off and returns.
void ADecoderOGG::PublishKept()
{
    if (!mKeeping || mKept.size() != mKeptBytes || mWhole)
        return;
    // Set before the store is consulted: this decoder can replay the piece even if the store does
    // not take it. The bytes are moved, not copied.
    mWhole = std::make_shared<const std::vector<uint8_t>>(std::move(mKept));
    mKept = {};
    mKeeping = false;
    PieceStore& store = Store();
    const std::lock_guard<std::mutex> hold(store.mLock);
    store.Check();
    // Another decoder may have finished the same piece in the meantime; a second entry would count
    // its bytes twice.
    for (const StoredPiece& piece : store.mPieces)
        if (piece.mUrl == mUrl)
            return;
    // A piece above the whole limit would empty the store and still not fit. With the present
    // constants kept pieces stay below it, 4 MiB against 16 MiB.
    const size_t bytes = mWhole->size();
    if (bytes > kStoredPcmBytes)
        return;
    // With 14 MiB stored and a piece of 4 MiB to add, the least recently used pieces go until at
    // most 12 MiB remain.
    while (store.mBytes + bytes > kStoredPcmBytes && !store.mPieces.empty())
    {
        auto oldest =
            std::min_element(store.mPieces.begin(), store.mPieces.end(),
                             [](const StoredPiece& a, const StoredPiece& b) { return a.mUsed < b.mUsed; });
        store.mBytes -= oldest->mBytes->size();
        store.mPieces.erase(oldest);
    }
    StoredPiece piece;
    piece.mUrl = mUrl;
    piece.mBytes = mWhole;
    piece.mChannels = mChannels;
    piece.mSamplesPerSec = mSamplesPerSec;
    piece.mDuration = GetDuration();
    piece.mUsed = ++store.mClock;
    store.mPieces.push_back(std::move(piece));
    store.mBytes += bytes;
}

// Tries the store first, then loads the file and sets up the library. Whichever step fails, the
// decoder ends up closed.
bool ADecoderOGG::OpenStream(const BLWString& url)
{
    CloseStream();
    if (OpenFromStore(url))
        return true;
    mFile = OpenForReading(url);
    if (mFile == nullptr)
    {
        ConsolePrintf("?ADecoderOGG::OpenStream(): failed to open '%S'", TextOf(url));
        return false;
    }
    const int32_t size = mFile->GetSize();
    // The buffer is sized by what the file claims, so running out of memory is treated as a failed
    // open and not left to the caller.
    try
    {
        mCache = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(size > 0 ? size : 0));
    }
    catch (const std::bad_alloc&)
    {
        ConsolePrintf("?ADecoderOGG::OpenStream(): failed to precache '%S', out of memory", TextOf(url));
        CloseStream();
        return false;
    }
    mFile->Seek(0, 0);
    const int32_t got = size > 0 ? mFile->Read(mCache->data(), size) : 0;
    // a file that delivered fewer bytes than it claimed: only what came
    mCache->resize(static_cast<size_t>(got > 0 ? got : 0));
    // The file is no longer needed: from here on the library's reads and seeks are served from
    // mCache.
    CloseFile(mFile);
    mCachePosition = 0;
    mLibraryReads = 0;

    mVorbisFile = std::make_unique<OggVorbis_File>();
    std::memset(mVorbisFile.get(), 0, sizeof(OggVorbis_File));
    const ov_callbacks callbacks = {OggRead, OggSeek, OggClose, OggTell};
    // The library stores this pointer, so the decoder must stay at its address while open; the
    // deleted copy operations of ADecoder help to keep that true.
    if (ov_open_callbacks(this, mVorbisFile.get(), nullptr, 0, callbacks) != 0)
    {
        ConsolePrintf("?ADecoderOGG::OpenStream(): failed to initialize ogg stream of '%S'", TextOf(url));
        // a failed open has cleaned up the library's state itself
        mVorbisFile.reset();
        CloseStream();
        return false;
    }
    const vorbis_info* info = ov_info(mVorbisFile.get(), -1);
    if (info == nullptr)
    {
        ConsolePrintf("?ADecoderOGG::OpenStream(): failed to retrieve information from '%S'", TextOf(url));
        CloseStream();
        return false;
    }
    mChannels = info->channels;
    mSamplesPerSec = static_cast<int32_t>(info->rate);
    mBitsPerSample = 16;
    mUrl = url;
    // Comes after mChannels is set, which the size of the decoded piece is computed from.
    StartKeeping();
    return true;
}

// Decides whether this pass is worth keeping. Ten seconds of stereo at 44100 make 441000 * 2 * 2 =
// 1764000 bytes, below the 4194304 of kKeptPcmBytes, and are kept; thirty seconds make 5292000 and
// are not. A negative total, the library's answer when it cannot tell, counts as 0 bytes and is
// not kept either.
void ADecoderOGG::StartKeeping()
{
    mReplaying = false;
    mReplayAt = 0;
    mKept.clear();
    const ogg_int64_t frames = ov_pcm_total(mVorbisFile.get(), -1);
    const uint64_t bytes =
        frames > 0 ? static_cast<uint64_t>(frames) * static_cast<uint64_t>(mChannels) * 2u : 0;
    mKeeping = bytes > 0 && bytes <= kKeptPcmBytes;
    mKeptBytes = mKeeping ? static_cast<size_t>(bytes) : 0;
    // Reserved once, so that Read never has to reallocate in the middle of playing.
    if (mKeeping)
        mKept.reserve(mKeptBytes);
}

// Leaves mKeptBytes as it is, since it is consulted only while mKeeping is set. The capacity of
// mKept stays too; CloseStream gives it back.
void ADecoderOGG::StopKeeping()
{
    mKeeping = false;
    mReplaying = false;
    mKept.clear();
}

int32_t ADecoderOGG::CloseStream()
{
    // ov_clear calls the close callback, which ends in CacheClose, so it has to run before the
    // cache is dropped. The checks make closing a decoder that was never opened harmless.
    if (mVorbisFile)
    {
        ov_clear(mVorbisFile.get());
        mVorbisFile.reset();
    }
    CloseFile(mFile);
    mCache.reset();
    mCachePosition = 0;
    StopKeeping();
    mKept.shrink_to_fit();
    mWhole.reset();
    mFromStore = false;
    mDuration = 0.0f;
    mReplayAt = 0;
    mChannels = 0;
    mSamplesPerSec = 0;
    mBitsPerSample = 0;
    return 0;
}

// Three ways back to the start: rewind the replay, switch to replay when the first pass is
// complete, or seek in the library. Publishing is tried here as well as in Read because a looping
// caller may reset right after the last frame, without the further Read that would have returned
// 0.
int32_t ADecoderOGG::StreamReset()
{
    if (!IsOpen())
        return -1;
    if (mReplaying)
    {
        mReplayAt = 0;
        return 0;
    }
    // a first pass that reached the end whole plays on from its bytes
    PublishKept();
    if (mWhole)
    {
        mReplaying = true;
        mReplayAt = 0;
        return 0;
    }
    const int result = ov_raw_seek(mVorbisFile.get(), 0);
    // The pass begins anew, so the bytes gathered so far must go, or they would appear twice in
    // mKept. After a failed seek the position is uncertain and keeping ends.
    if (result == 0 && mKeeping)
        mKept.clear();
    else if (result != 0)
        StopKeeping();
    switch (result)
    {
    case 0:
        break;
    case OV_ENOSEEK:
        ConsolePrintf("!ADecoderOGG::StreamReset(): Bitstream is not seekable.");
        break;
    case OV_EBADLINK:
        ConsolePrintf("!ADecoderOGG::StreamReset(): Invalid stream section supplied to libvorbisfile, or the "
                      "requested link is corrupt.");
        break;
    case OV_EINVAL:
        ConsolePrintf("!ADecoderOGG::StreamReset(): Invalid argument value; possibly called with an "
                      "OggVorbis_File structure that isn't open.");
        break;
    case OV_EFAULT:
        ConsolePrintf(
            "!ADecoderOGG::StreamReset(): Internal logic fault; indicates a bug or heap/stack corruption.");
        break;
    case OV_EREAD:
        ConsolePrintf("!ADecoderOGG::StreamReset(): A read from media returned an error.");
        break;
    default:
        ConsolePrintf("!ADecoderOGG:StreamReset(): unknown error");
        break;
    }
    return 0;
}

int32_t ADecoderOGG::Read(int32_t size, uint8_t* buffer)
{
    if (!IsOpen())
        return -1;
    // the library refuses a request smaller than one frame, which would throw
    // away what this call decoded already: such a rest stays for the next call
    const int32_t frame = mChannels * 2;
    if (mReplaying)
    {
        // Rounded down to whole frames: 4099 bytes of stereo, at 4 bytes a frame, become 4096.
        const size_t wanted = size > 0 ? static_cast<size_t>(size - size % frame) : 0;
        const size_t n = std::min(wanted, mWhole->size() - mReplayAt);
        if (n > 0)
            std::memcpy(buffer, mWhole->data() + mReplayAt, n);
        mReplayAt += n;
        return static_cast<int32_t>(n);
    }
    int32_t done = 0;
    // ov_read may deliver less than asked, hence the loop. It stops when less than a frame of room
    // is left: with a size of 4098 in stereo, the last 2 bytes stay unused.
    while (done < size && size - done >= frame)
    {
        int section = 0;
        ++mLibraryReads;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, matching the
        // mBitsPerSample of 16 set at the open.
        const long result = ov_read(mVorbisFile.get(), reinterpret_cast<char*>(buffer + done),
                                    std::min(kOggReadSlice, size - done), 0, 2, 1, &section);
        if (result == OV_HOLE || result == OV_EBADLINK)
        {
            ConsolePrintf("!ADecoderOGG:Read(): error reading corrupt bitstream");
            return -1;
        }
        if (result < 0)
            return static_cast<int32_t>(result);
        // The end of the piece. What this call decoded before it is still returned, so the caller
        // sees 0 only on the next Read. mReplaying stays off, so the end keeps being reported
        // until StreamReset or SetTime.
        if (result == 0)
        {
            PublishKept();
            break;
        }
        if (mKeeping)
        {
            // more than the headers promised: the piece is not kept
            if (mKept.size() + static_cast<size_t>(result) > mKeptBytes)
                StopKeeping();
            else
                mKept.insert(mKept.end(), buffer + done, buffer + done + result);
        }
        done += static_cast<int32_t>(result);
    }
    return done;
}

bool ADecoderOGG::GetTime(float& seconds)
{
    if (!IsOpen())
        return false;
    if (mReplaying)
    {
        // The position is kept in bytes: 176400 in stereo is 44100 frames, one second at 44100.
        // Dividing in double keeps long positions exact until the final rounding to float.
        const size_t frame = static_cast<size_t>(mChannels) * 2u;
        seconds =
            static_cast<float>(static_cast<double>(mReplayAt / frame) / static_cast<double>(mSamplesPerSec));
        return true;
    }
    seconds = static_cast<float>(ov_time_tell(mVorbisFile.get()));
    return true;
}

// Works on the kept bytes when there are any, and otherwise seeks in the library and decides
// whether the first pass can still be kept.
bool ADecoderOGG::SetTime(float seconds)
{
    if (!IsOpen())
        return false;
    // with the whole piece kept, every seek lands in its bytes
    if (mWhole && !mReplaying && seconds >= 0.0f)
    {
        mReplaying = true;
        mReplayAt = 0;
    }
    if (mReplaying)
    {
        // Written as a negation so that NaN is refused together with negative times.
        if (!(seconds >= 0.0f))
            return false;
        const size_t frame = static_cast<size_t>(mChannels) * 2u;
        // Rounds down to a whole frame: 0.5 s at 22050 is frame 11025, byte 44100 in stereo. A
        // time exactly at the end is accepted, and the next Read then gives 0.
        const double at = std::floor(static_cast<double>(seconds) * static_cast<double>(mSamplesPerSec));
        const size_t frames = mWhole->size() / frame;
        if (at > static_cast<double>(frames))
            return false;
        mReplayAt = static_cast<size_t>(at) * frame;
        return true;
    }
    // a seek to the first sample starts the first pass again (every play
    // does so); any other leaves it, as its bytes would not follow on
    const bool toStart = seconds >= 0.0f && std::floor(static_cast<double>(seconds) *
                                                       static_cast<double>(mSamplesPerSec)) == 0.0;
    const bool done = ov_time_seek(mVorbisFile.get(), seconds) == 0;
    if (done && toStart && mKeeping)
        mKept.clear();
    else
        StopKeeping();
    return done;
}

float ADecoderOGG::GetDuration()
{
    if (mFromStore)
        return mDuration;
    return mVorbisFile ? static_cast<float>(ov_time_total(mVorbisFile.get(), -1)) : 0.0f;
}

// The data source's read: copies what is left of the cache, up to the request, and gives 0 at the
// end.
size_t ADecoderOGG::CacheRead(void* destination, size_t size, size_t count)
{
    if (mFile == nullptr && !mCache)
        return static_cast<size_t>(-1);
    const auto total = mCache ? static_cast<int64_t>(mCache->size()) : 0;
    // A product too large for size_t becomes SIZE_MAX instead of wrapping to a small number; the
    // next step cuts it to what is left. That subtraction cannot go negative, as CacheSeek never
    // lets the position pass the end.
    size_t n = count != 0 && size > SIZE_MAX / count ? SIZE_MAX : size * count;
    n = std::min<size_t>(n, static_cast<size_t>(total - mCachePosition));
    if (n != 0)
        std::memcpy(destination, mCache->data() + mCachePosition, n);
    mCachePosition += static_cast<int64_t>(n);
    // the library takes 0 bytes with errno set for a failed read, and errno
    // may still hold what an earlier call left in it
    errno = 0;
    return n;
}

// A refused seek leaves the position where it was. The end itself is a valid target, after which
// CacheRead gives 0.
int ADecoderOGG::CacheSeek(int64_t offset, int origin)
{
    if (mFile == nullptr && !mCache)
        return -1;
    const auto total = mCache ? static_cast<int64_t>(mCache->size()) : 0;
    switch (origin)
    {
    case SEEK_SET:
        if (offset < 0 || offset > total)
            return -1;
        mCachePosition = offset;
        return 0;
    // vorbisfile probes with an offset of 0 from the current position while opening; an answer of
    // -1 would make it treat the stream as not seekable.
    case SEEK_CUR:
    {
        const int64_t to = mCachePosition + offset;
        if (to < 0 || to > total)
            return -1;
        mCachePosition = to;
        return 0;
    }
    // The library learns the length of the stream by seeking to the end with offset 0 and then
    // calling CacheTell.
    case SEEK_END:
        if (offset < 0 || offset > total)
            return -1;
        mCachePosition = total - offset;
        return 0;
    default:
        return 0;
    }
}

// Only rewinds. The cache belongs to the decoder and is freed in CloseStream, which is what
// triggers this call through ov_clear.
int ADecoderOGG::CacheClose()
{
    if (mFile == nullptr && !mCache)
        return -1;
    mCachePosition = 0;
    return 0;
}

long ADecoderOGG::CacheTell()
{
    if (mFile == nullptr && !mCache)
        return -1;
    // Fits even a 32-bit long, as the cache was sized from an int32_t.
    return static_cast<long>(mCachePosition);
}
