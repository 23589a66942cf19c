#include "ge_baselib/BLFile.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/FSDevice.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <zlib.h>

namespace
{

// Any odd 8-bit value spreads the key over all 256 positions; the value is
// ours and must never change, or older scrambled files no longer read.
constexpr uint32_t kScrambleMultiplier = 0xA7;

uint8_t ScrambleKey(uint32_t position)
{
    return static_cast<uint8_t>(position * kScrambleMultiplier);
}

uint8_t SwapNibbles(uint8_t b)
{
    return static_cast<uint8_t>((b << 4) | (b >> 4));
}

// Serves skipping and scrambled writes. One per thread, so a file used on
// another thread cannot spoil a write in progress here.
uint8_t* Scratch()
{
    thread_local std::unique_ptr<uint8_t[]> scratch(new uint8_t[BLFile::kBufferSize]);
    return scratch.get();
}

const uint8_t* Zeros()
{
    static const std::unique_ptr<uint8_t[]> zeros(new uint8_t[BLFile::kBufferSize]());
    return zeros.get();
}

bool DebugMessages()
{
    return s_debuglevel.GetInt() >= 1;
}

} // namespace

// What a file opened for writing has produced but not yet handed to the
// device, and for a compressed file its zlib stream. Every small write (an
// archive writes value by value; a compressed stream's every write ends with
// a sync flush of a few bytes) is collected here in its final form (scrambled
// and compressed as it would have gone to the device) and reaches the device
// once kBufferSize bytes have gathered, before the device is asked to read,
// move or map the file, and when the file is closed. The device receives the
// same bytes in the same order, in fewer calls.
struct BLFile::Stream
{
    z_stream z{};
    std::vector<uint8_t> pending;

    // False when the device took fewer bytes than it was given.
    bool WritePending(BLFile* file, FSDevice* device)
    {
        if (pending.empty())
            return true;
        const auto size = static_cast<int32_t>(pending.size());
        const bool ok = device != nullptr && device->Write(file, pending.data(), size) == size;
        pending.clear();
        return ok;
    }
};

BLFile::BLFile(FSDevice* device, int32_t mode) : mDevice(device), mMode(mode)
{
    if (mDevice != nullptr)
        mDevice->AttachFile(this);
}

BLFile::~BLFile()
{
    BLFile::Close();
    if (mDevice != nullptr)
        mDevice->DetachFile(this);
}

void BLFile::LoseDevice()
{
    delete mDeviceData;
    mDeviceData = nullptr;
    mDevice = nullptr;
    mError = true;
}

void BLFile::Scramble(uint8_t* bytes, int32_t count, uint32_t position)
{
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = SwapNibbles(bytes[i]) ^ ScrambleKey(position + static_cast<uint32_t>(i));
}

void BLFile::Unscramble(uint8_t* bytes, int32_t count, uint32_t position)
{
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = SwapNibbles(bytes[i] ^ ScrambleKey(position + static_cast<uint32_t>(i)));
}

bool BLFile::ApplyFlags(int32_t flags, int32_t mode)
{
    mCompressed = (flags & BLFF_COMPRESSED) != 0;
    mScrambled = (flags & BLFF_SCRAMBLED) != 0;
    mMode = mode;
    if (!mCompressed)
        return !mError;

    if (mode == BLFM_APPEND)
    {
        // BLFileSystem::Open refuses this before the device touches the
        // file; a file made some other way is refused here all the same.
        if (DebugMessages())
        {
            ConsolePrintf("!Mode APPEND not allowed on compressed files.");
            ConsolePrintf("!Failed to open compressed file.");
        }
        mError = true;
        return false;
    }

    mBuffer.reset(new uint8_t[kBufferSize]);
    auto stream = std::make_unique<Stream>();
    const int result = mode == BLFM_READ ? inflateInit(&stream->z) : deflateInit(&stream->z, 9);
    if (result != Z_OK)
    {
        if (DebugMessages())
            ConsolePrintf("!Failed to open compressed file.");
        mBuffer.reset();
        mError = true;
        return false;
    }
    mStream = std::move(stream);
    mCompressedCount = 0;
    return !mError;
}

void BLFile::Advance(int32_t bytes)
{
    mPosition += bytes;
    if (mPosition > mSize && mMode != BLFM_READ)
        mSize = mPosition;
}

int32_t BLFile::Read(void* buffer, int32_t bytes)
{
    if ((mMode != BLFM_READ && mMode != BLFM_APPEND) || mDevice == nullptr || bytes < 0 ||
        (buffer == nullptr && bytes > 0))
    {
        mError = true;
        return 0;
    }
    if (mMemory != nullptr && buffer != mMemory.get())
    {
        // A position moved outside the copy by Seek delivers nothing.
        if (mPosition < 0 || mPosition >= mSize)
            return 0;
        const int32_t n = std::min(bytes, mSize - mPosition);
        std::memcpy(buffer, mMemory.get() + mPosition, static_cast<size_t>(n));
        mPosition += n;
        return n;
    }
    if (mCompressed)
        return ReadCompressed(buffer, bytes);
    if (mStream != nullptr && !mStream->WritePending(this, mDevice))
    {
        mError = true;
        return 0;
    }

    // A device never gets to claim more than it was asked for: the count
    // bounds the unscrambling and the position, which must stay inside the
    // caller's buffer.
    const int32_t n = std::min(mDevice->Read(this, buffer, bytes), bytes);
    if (n <= 0)
        return 0;
    if (mScrambled)
        Unscramble(static_cast<uint8_t*>(buffer), n, static_cast<uint32_t>(mPosition));
    mPosition += n;
    return n;
}

int32_t BLFile::ReadCompressed(void* buffer, int32_t bytes)
{
    if (mStream == nullptr)
    {
        mError = true;
        return 0;
    }
    z_stream& z = mStream->z;
    z.next_out = static_cast<Bytef*>(buffer);
    z.avail_out = static_cast<uInt>(bytes);
    int result = Z_OK;
    while (z.avail_out > 0 && result == Z_OK)
    {
        if (z.avail_in == 0)
        {
            const int32_t n = std::min(mDevice->Read(this, mBuffer.get(), kBufferSize), kBufferSize);
            if (n > 0)
            {
                if (mScrambled)
                    Unscramble(mBuffer.get(), n, static_cast<uint32_t>(mCompressedCount));
                mCompressedCount += n;
            }
            z.next_in = mBuffer.get();
            z.avail_in = n > 0 ? static_cast<uInt>(n) : 0;
        }
        result = inflate(&z, Z_SYNC_FLUSH);
    }
    const int32_t produced = bytes - static_cast<int32_t>(z.avail_out);
    if (result != Z_OK && result != Z_STREAM_END)
    {
        if (DebugMessages())
            ConsolePrintf("!Failed to read data of compressed file %S.", mName.GetText());
        mError = true;
    }
    mPosition += produced;
    return produced;
}

int32_t BLFile::Write(const void* buffer, int32_t bytes)
{
    if ((mMode != BLFM_WRITE && mMode != BLFM_APPEND) || mDevice == nullptr || bytes < 0 ||
        (buffer == nullptr && bytes > 0))
    {
        mError = true;
        return 0;
    }
    if (bytes == 0)
        return 0;
    if (mCompressed)
        return WriteCompressed(buffer, bytes);
    if (mStream == nullptr)
        mStream = std::make_unique<Stream>();
    std::vector<uint8_t>& pending = mStream->pending;
    if (static_cast<int64_t>(pending.size()) + bytes > kBufferSize && !mStream->WritePending(this, mDevice))
    {
        mError = true;
        return 0;
    }
    if (bytes >= kBufferSize)
    {
        // a large write goes to the device at once
        if (mScrambled)
            return WriteScrambled(buffer, bytes);
        const int32_t n = mDevice->Write(this, buffer, bytes);
        if (n > 0)
            Advance(n);
        return n > 0 ? n : 0;
    }
    if (pending.capacity() < static_cast<size_t>(kBufferSize))
        pending.reserve(static_cast<size_t>(kBufferSize));
    const size_t at = pending.size();
    const auto* in = static_cast<const uint8_t*>(buffer);
    pending.insert(pending.end(), in, in + bytes);
    if (mScrambled)
        Scramble(pending.data() + at, bytes, static_cast<uint32_t>(mPosition));
    Advance(bytes);
    return bytes;
}

int32_t BLFile::WriteCompressed(const void* buffer, int32_t bytes)
{
    if (mStream == nullptr)
    {
        mError = true;
        return 0;
    }
    z_stream& z = mStream->z;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    z.avail_in = static_cast<uInt>(bytes);
    bool failed = false;
    do
    {
        z.next_out = mBuffer.get();
        z.avail_out = kBufferSize;
        // Z_BUF_ERROR only says that this flush had nothing left to do.
        const int result = deflate(&z, Z_SYNC_FLUSH);
        if (result != Z_OK && result != Z_BUF_ERROR)
        {
            failed = true;
            break;
        }
        const int32_t produced = kBufferSize - static_cast<int32_t>(z.avail_out);
        if (produced > 0)
        {
            if (mScrambled)
                Scramble(mBuffer.get(), produced, static_cast<uint32_t>(mCompressedCount));
            mStream->pending.insert(mStream->pending.end(), mBuffer.get(), mBuffer.get() + produced);
            mCompressedCount += produced;
            if (static_cast<int32_t>(mStream->pending.size()) >= kBufferSize &&
                !mStream->WritePending(this, mDevice))
            {
                failed = true;
                break;
            }
        }
        if (result == Z_BUF_ERROR)
            break;
    } while (z.avail_in > 0 || z.avail_out == 0);

    if (failed)
    {
        if (DebugMessages())
            ConsolePrintf("!Failed to write data in compressed file.");
        mError = true;
    }
    const int32_t consumed = bytes - static_cast<int32_t>(z.avail_in);
    Advance(consumed);
    return consumed;
}

int32_t BLFile::WriteScrambled(const void* buffer, int32_t bytes)
{
    const auto* in = static_cast<const uint8_t*>(buffer);
    uint8_t* scratch = Scratch();
    int32_t total = 0;
    while (total < bytes)
    {
        const int32_t chunk = std::min(bytes - total, kBufferSize);
        std::memcpy(scratch, in + total, static_cast<size_t>(chunk));
        Scramble(scratch, chunk, static_cast<uint32_t>(mPosition));
        const int32_t n = mDevice->Write(this, scratch, chunk);
        if (n <= 0)
            break;
        Advance(n);
        total += n;
        if (n < chunk)
            break;
    }
    return total;
}

int32_t BLFile::Seek(int32_t offset, int32_t origin)
{
    int64_t target;
    if (origin == 0)
        target = offset;
    else if (origin == 1)
        target = static_cast<int64_t>(mSize) - offset;
    else
        target = static_cast<int64_t>(mPosition) + offset;

    if (mMemory != nullptr)
    {
        mPosition = static_cast<int32_t>(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX));
        return mPosition;
    }
    if (mDevice == nullptr || mDeviceData == nullptr)
    {
        mError = true;
        return 0;
    }
    if (mCompressed)
        return SeekCompressed(target);

    // The device counts in disk bytes: a scrambled file's data starts after
    // the header. From the end, the device adds the offset to the disk end.
    const int32_t header = mScrambled ? kHeaderSize : 0;
    const int32_t deviceOffset = origin == 0 ? offset + header : offset;
    if (mStream != nullptr && !mStream->WritePending(this, mDevice))
    {
        mError = true;
        return mPosition;
    }
    const int32_t answer = mDevice->Seek(this, deviceOffset, origin);
    if (answer < 0)
        return mPosition; // the device did not move
    mPosition = answer - header;
    return mPosition;
}

int32_t BLFile::SeekCompressed(int64_t target)
{
    if (mStream == nullptr)
    {
        mError = true;
        return 0;
    }
    if (target == mPosition)
        return mPosition;

    if (mMode != BLFM_READ)
    {
        if (target < mPosition)
        {
            if (DebugMessages())
                ConsolePrintf("!Can't rewind compressed file in write mode.");
            mError = true;
            return 0;
        }
        while (target > mPosition && !mError)
        {
            const int32_t piece = static_cast<int32_t>(std::min<int64_t>(target - mPosition, kBufferSize));
            if (Write(Zeros(), piece) != piece)
                break;
        }
        return mPosition;
    }

    if (target < mPosition)
    {
        // Back to the start of the stream, then forward again.
        z_stream& z = mStream->z;
        inflateReset(&z);
        z.next_in = mBuffer.get();
        z.avail_in = 0;
        mCompressedCount = 0;
        mDevice->Seek(this, kHeaderSize, 0);
        mPosition = 0;
    }
    uint8_t* scratch = Scratch();
    while (target > mPosition && !mError)
    {
        const int32_t piece = static_cast<int32_t>(std::min<int64_t>(target - mPosition, kBufferSize));
        if (Read(scratch, piece) <= 0)
            break;
    }
    return mPosition;
}

bool BLFile::Close()
{
    // What is still collected reaches the file before it ends; a discarded
    // file or one that failed is not committed, so its rest is dropped.
    if (mStream != nullptr && mDeviceData != nullptr && !mDiscarded && !mError &&
        !mStream->WritePending(this, mDevice))
    {
        if (mCompressed && DebugMessages())
            ConsolePrintf("!Failed to write data in compressed file.");
        mError = true;
    }
    if (mStream != nullptr && !mCompressed)
    {
        mStream.reset();
    }
    else if (mStream != nullptr)
    {
        if (mDeviceData != nullptr && mDevice != nullptr && mMode != BLFM_READ && !mDiscarded)
        {
            uint8_t size[4];
            const auto u = static_cast<uint32_t>(mSize);
            size[0] = static_cast<uint8_t>(u);
            size[1] = static_cast<uint8_t>(u >> 8);
            size[2] = static_cast<uint8_t>(u >> 16);
            size[3] = static_cast<uint8_t>(u >> 24);
            if (mDevice->Seek(this, kHeaderSizeOffset, 0) != kHeaderSizeOffset ||
                mDevice->Write(this, size, 4) != 4)
                mError = true;
        }
        // A stream that was only ever sync-flushed is still "busy" to zlib,
        // which deflateEnd reports as Z_DATA_ERROR; the data is complete all
        // the same, so only a broken stream counts as a failure.
        const int result = mMode == BLFM_READ ? inflateEnd(&mStream->z) : deflateEnd(&mStream->z);
        if (result == Z_STREAM_ERROR)
            mError = true;
        mStream.reset();
        mBuffer.reset();
    }
    if (mDeviceData != nullptr)
    {
        if (mDevice == nullptr)
            mError = true;
        else
            mDevice->Close(this);
    }
    mMemory.reset();
    return !mError;
}

bool BLFile::Discard()
{
    mDiscarded = true;
    return Close();
}

bool BLFile::LoadToMemory()
{
    if (mDeviceData == nullptr || mError || mMode != BLFM_READ || mSize <= 0)
        return false;
    // The whole file, also when some of it was read already.
    if (mPosition != 0 && Seek(0, 0) != 0)
        return false;

    // A compressed file's size comes from its header; the copy grows with what
    // the stream really delivers, so a damaged header cannot make it allocate
    // much more than the file holds.
    const int32_t size = mSize;
    int32_t capacity = mCompressed ? std::min(size, 1 << 20) : size;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[static_cast<size_t>(capacity)]);
    int32_t got = 0;
    while (got < size)
    {
        if (got == capacity)
        {
            const int32_t grown =
                static_cast<int32_t>(std::min<int64_t>(size, static_cast<int64_t>(capacity) * 2));
            std::unique_ptr<uint8_t[]> bigger(new uint8_t[static_cast<size_t>(grown)]);
            std::memcpy(bigger.get(), copy.get(), static_cast<size_t>(got));
            copy = std::move(bigger);
            capacity = grown;
        }
        const int32_t n = Read(copy.get() + got, capacity - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (got != size)
    {
        mError = true;
        return false;
    }
    mMemory = std::move(copy);
    mPosition = 0;
    return true;
}

int64_t BLFile::GetBytesLeft() const
{
    const int64_t left = static_cast<int64_t>(mSize) - mPosition;
    return left > 0 ? left : 0;
}

bool BLFile::ReadExactly(int32_t bytes, std::vector<uint8_t>& out)
{
    out.clear();
    if (bytes < 0 || bytes > GetBytesLeft())
        return false;
    if (!IsSizeClaimed())
    {
        out.resize(static_cast<size_t>(bytes));
        if (Read(out.data(), bytes) == bytes)
            return true;
        out.clear();
        return false;
    }
    // The buffer doubles with what the stream delivers, starting at one step.
    int32_t got = 0;
    while (got < bytes)
    {
        const int64_t ahead = std::max<int64_t>(kReadStep, got);
        const auto capacity = static_cast<int32_t>(std::min<int64_t>(bytes, got + ahead));
        out.resize(static_cast<size_t>(capacity));
        const int32_t n = Read(out.data() + got, capacity - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (got == bytes)
        return true;
    out.clear();
    out.shrink_to_fit();
    return false;
}

std::unique_ptr<FSFileMapping> BLFile::Map()
{
    if (mDevice == nullptr || mDeviceData == nullptr)
        return nullptr;
    // the view shows everything written so far
    if (mStream != nullptr && !mStream->WritePending(this, mDevice))
    {
        mError = true;
        return nullptr;
    }
    return mDevice->Map(this);
}
