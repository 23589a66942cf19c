/*
 * Reads and writes a plain sequence of binary values through a BLFile, buffered on both sides.
 * Writes go through WriteValue or WriteSized into the gather buffer, which reaches the file when
 * it is full, before a read, or in CloseFile. Reads go through ReadValue or the length readers and
 * draw on a read-ahead piece when the file was opened for reading only. Create or Open must
 * succeed first. Values must be read in the order in which they were written, because the optional
 * type codes are skipped without being compared.
 */
#include "ge_baselib/EArchive.h"

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMemory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

// Values go to the file in the machine's own byte order.
static_assert(std::endian::native == std::endian::little, "archives are little-endian");

namespace
{

// Null counts as an empty text, so the writers store length 0 for it and never touch the pointer.
int32_t TextLength(const char* text)
{
    return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
}

// Counts UTF-16 units, not characters: a character outside the basic plane counts as two.
int32_t TextLength(const char16_t* text)
{
    int32_t n = 0;
    if (text != nullptr)
    {
        while (text[n] != 0)
            ++n;
    }
    return n;
}

// Keeps what is left of the read-ahead piece at its front and fills the rest
// from the file, never asking for more than the file holds (a compressed
// stream asked past its end counts as damaged); a file at its end leaves only
// what was left.
void RefillPiece(BLFile* file, std::vector<uint8_t>& piece, int64_t& at, int32_t capacity)
{
    // With 10 bytes in the piece and at on 7, 3 bytes are left; they move to the front and the
    // file is asked for at most capacity - 3 more. Pointers into the piece are no longer good
    // afterwards.
    const auto left = static_cast<size_t>(static_cast<int64_t>(piece.size()) - at);
    if (left > 0 && at > 0)
        std::memmove(piece.data(), piece.data() + at, left);
    at = 0;
    const auto want =
        static_cast<int32_t>(std::min<int64_t>(capacity - static_cast<int64_t>(left), file->GetBytesLeft()));
    if (want <= 0)
    {
        piece.resize(left);
        return;
    }
    piece.resize(left + static_cast<size_t>(want));
    const int32_t n = file->Read(piece.data() + left, want);
    // A short or failed read cuts the piece to what arrived, so its size never counts bytes that
    // did not come from the file.
    piece.resize(left + static_cast<size_t>(n > 0 ? n : 0));
}

} // namespace

EArchive::EArchive() = default;

EArchive::~EArchive()
{
    // The file is closed first, while the gather buffer still exists to be flushed. A failure here
    // is reported to nobody; a caller who needs the answer calls Close beforehand.
    CloseFile();
    // The list owns the memory behind its values, so each is freed before Clear drops the nodes.
    for (auto* node = mBlocks.First(); node != nullptr; node = mBlocks.Next(node))
        kit::HeapFree(node->mValue);
    mBlocks.Clear();
    kit::HeapFree(mParticleBuffer);
}

// Answers true when no file is open, so a second call does no harm. Otherwise the answer joins
// three things: the last flush, the file's error flag and the close itself. The flush must come
// before the buffer is released, and the error flag must be read while the file object still
// exists.
bool EArchive::CloseFile(bool discard)
{
    if (mFile == nullptr)
        return true;
    // What is still gathered belongs to the file unless it is thrown away.
    const bool flushed = discard || FlushPut();
    mPut.reset();
    mPutUsed = 0;
    mView.clear();
    mView.shrink_to_fit();
    mViewAt = 0;
    mViewing = false;
    mDirectPut = false;
    mDirectTake = false;
    bool ok = flushed && !mFile->HasError();
    if (BLFileSystem* fs = BLFileSystem::GetInstance())
    {
        // The close call stands before "&& ok" so that it runs even when the flush has already
        // failed.
        ok = (discard ? fs->Discard(mFile) : fs->Close(mFile)) && ok;
    }
    else
    {
        ok = (discard ? mFile->Discard() : mFile->Close()) && ok;
        delete mFile;
    }
    // Open and Create refuse while this pointer is set, so clearing it lets the archive be used
    // for another file.
    mFile = nullptr;
    return ok;
}

bool EArchive::Discard()
{
    return CloseFile(true);
}

bool EArchive::Close()
{
    return CloseFile(false);
}

// ---------------------------------------------------------------- raw access

bool EArchive::FlushPut()
{
    if (mPutUsed == 0)
        return true;
    const int32_t n = mPutUsed;
    // Cleared before the write, so a piece that fails is dropped and the next flush does not write
    // it a second time.
    mPutUsed = 0;
    return mFile->Write(mPut.get(), n) == n;
}

// Answers the number of bytes accepted, which is not yet the number in the file: gathered bytes
// count at once, and a later flush may still fail. A value that does not fit behind the gathered
// bytes first pushes them out, which keeps the file in the order of the calls.
int32_t EArchive::WriteRaw(const void* data, int32_t bytes)
{
    if (bytes <= 0)
        return 0;
    if (mPut == nullptr)
        return mFile->Write(data, bytes);
    if (bytes > kPutSize - mPutUsed)
    {
        // The file's own error flag keeps the failure; the value is lost
        // as it would have been had it gone to the file directly.
        if (!FlushPut())
            return 0;
        // The buffer is empty at this point, so a value as large as the buffer can go straight to
        // the file without overtaking anything.
        if (bytes >= kPutSize)
            return mFile->Write(data, bytes);
    }
    std::memcpy(mPut.get() + mPutUsed, data, static_cast<size_t>(bytes));
    mPutUsed += bytes;
    return bytes;
}

int32_t EArchive::ReadRaw(void* data, int32_t bytes)
{
    if (bytes <= 0)
        return 0;
    if (mViewing)
    {
        if (static_cast<int64_t>(mView.size()) - mViewAt < bytes)
            RefillPiece(mFile, mView, mViewAt, kViewSize);
        // Like the file itself: what it has, nothing past its end; a value
        // longer than a piece takes the rest from the file directly.
        const auto n =
            static_cast<int32_t>(std::min<int64_t>(bytes, static_cast<int64_t>(mView.size()) - mViewAt));
        if (n > 0)
            std::memcpy(data, mView.data() + mViewAt, static_cast<size_t>(n));
        mViewAt += n;
        if (n == bytes)
            return n;
        // The piece is used up here and the file's position stands just behind it, so the rest of
        // the value continues there.
        return n + mFile->Read(static_cast<uint8_t*>(data) + n, bytes - n);
    }
    // Reads and writes share one file position. The gathered bytes must be written first, or the
    // read would start where they belong.
    if (mPutUsed > 0 && !FlushPut())
        return 0;
    return mFile->Read(data, bytes);
}

int64_t EArchive::Remaining() const
{
    if (mFile == nullptr)
        return 0;
    // The file has already moved past the whole piece, so its unread part is added: 100 bytes in
    // the piece with 60 taken and 500 left in the file make 540.
    if (mViewing)
        return static_cast<int64_t>(mView.size()) - mViewAt + mFile->GetBytesLeft();
    if (mPutUsed > 0)
    {
        // The gathered writes stand at the file's position.
        const int64_t end = static_cast<int64_t>(mFile->GetPosition()) + mPutUsed;
        // Writes that run past the old end leave nothing to read: position 100 with 20 gathered in
        // a file of 110 bytes gives 110 - 120, held at 0.
        return std::max<int64_t>(static_cast<int64_t>(mFile->GetSize()) - end, 0);
    }
    return mFile->GetBytesLeft();
}

// Delivers bytes as a pointer, without a copy when they fit in the read-ahead piece. The pointer
// then leads into that piece and holds only until the next read refills it; otherwise it leads
// into arrived, which the caller must keep alive.
bool EArchive::TakeBytes(int32_t bytes, std::vector<uint8_t>& arrived, const uint8_t** data)
{
    if (mViewing)
    {
        // A size beyond what is left is refused before anything is consumed.
        if (bytes < 0 || bytes > Remaining())
            return false;
        if (static_cast<int64_t>(mView.size()) - mViewAt < bytes && bytes <= kViewSize)
            RefillPiece(mFile, mView, mViewAt, kViewSize);
        const int64_t have = static_cast<int64_t>(mView.size()) - mViewAt;
        if (have >= bytes)
        {
            *data = mView.data() + mViewAt;
            mViewAt += bytes;
            return true;
        }
        // More than a piece holds: what the piece has, then the rest from
        // the file, which grows its buffer only with what arrives.
        std::vector<uint8_t> rest;
        const uint8_t* from = mView.data() + mViewAt;
        // The piece counts as used up even if the rest does not arrive, so a failure here leaves
        // the archive out of step.
        mViewAt += have;
        if (!mFile->ReadExactly(bytes - static_cast<int32_t>(have), rest))
            return false;
        arrived.assign(from, from + have);
        arrived.insert(arrived.end(), rest.begin(), rest.end());
        *data = arrived.data();
        return true;
    }
    if (mPutUsed > 0 && !FlushPut())
        return false;
    if (!mFile->ReadExactly(bytes, arrived))
        return false;
    *data = arrived.data();
    return true;
}

// The code takes four bytes in front of the value. Create turns codes off and Open takes the
// setting from the file's first byte; writer and reader must agree on it, or every later value is
// displaced by four bytes.
void EArchive::WriteCode(TypeCode code)
{
    if (!mTyped)
        return;
    const int32_t value = code;
    WriteRaw(&value, 4);
}

// The code is read and dropped, so reading a value as another type than it was written goes
// unnoticed.
void EArchive::SkipCode()
{
    if (!mTyped)
        return;
    int32_t code = 0;
    ReadRaw(&code, 4);
}

// Reads a count of units, not bytes. On failure the length is left unset, although the four bytes
// of the count have been consumed.
bool EArchive::ReadLength(int32_t* length, int32_t unitSize)
{
    int32_t n = 0;
    if (ReadRaw(&n, 4) != 4)
        return false;
    // The product is taken in 64 bits because a damaged count could overflow 32: 1,500,000,000
    // units of 2 bytes are 3,000,000,000 bytes. A count of 10 such units with 15 bytes left is
    // refused, before any memory is taken for it.
    if (n < 0 || static_cast<int64_t>(n) * unitSize > Remaining())
        return false;
    *length = n;
    return true;
}

// Answers the value's own size; a type code is not counted. The short path gives the same bytes as
// WriteRaw and serves the common case of a small value in an untyped archive.
int32_t EArchive::WriteValue(TypeCode code, const void* data, int32_t bytes)
{
    if (mFile == nullptr)
        return 0;
    if (mPut != nullptr && !mTyped && bytes <= kPutSize - mPutUsed)
    {
        std::memcpy(mPut.get() + mPutUsed, data, static_cast<size_t>(bytes));
        mPutUsed += bytes;
        return bytes;
    }
    WriteCode(code);
    return WriteRaw(data, bytes);
}

// May answer less than bytes at the end of the file, with only the front of data filled, so a
// caller that cares compares the count.
int32_t EArchive::ReadValue(void* data, int32_t bytes)
{
    if (mFile == nullptr)
        return 0;
    if (mViewing && !mTyped && static_cast<int64_t>(mView.size()) - mViewAt >= bytes)
    {
        std::memcpy(data, mView.data() + mViewAt, static_cast<size_t>(bytes));
        mViewAt += bytes;
        return bytes;
    }
    SkipCode();
    return ReadRaw(data, bytes);
}

// Stores the count of units and then the units. The answer is worked out from count and includes
// the four bytes of the count: three wide units give 2 * 3 + 4 = 10. With count 0, data may be
// null because WriteRaw returns before using it.
int32_t EArchive::WriteSized(TypeCode code, const void* data, int32_t count, int32_t unitSize)
{
    if (mFile == nullptr)
        return 0;
    WriteCode(code);
    WriteRaw(&count, 4);
    WriteRaw(data, unitSize * count);
    return unitSize * count + 4;
}

// False stands for an empty value as well as for a failure. Callers that must tell the two apart
// use ReadLength themselves.
bool EArchive::ReadSizedStart(int32_t* count, int32_t unitSize)
{
    if (mFile == nullptr)
        return false;
    SkipCode();
    return ReadLength(count, unitSize) && *count != 0;
}

// The buffer comes from kit::HeapAlloc and passes to the caller, who releases it with
// kit::HeapFree. zeroTail adds zero bytes behind the data, which ReadText uses for its terminator;
// got does not count them.
void* EArchive::ReadIntoNewBuffer(int32_t bytes, int32_t zeroTail, int32_t* got)
{
    // The bytes are kept only once they have arrived: a compressed file's
    // size is only its header's claim.
    std::vector<uint8_t> arrived;
    const uint8_t* data = nullptr;
    if (!TakeBytes(bytes, arrived, &data))
    {
        *got = 0;
        return nullptr;
    }
    auto* buffer = static_cast<uint8_t*>(kit::HeapAlloc(static_cast<size_t>(bytes) + zeroTail));
    if (buffer == nullptr)
        BLRaiseOutOfMemory(__FILE__, __LINE__);
    if (bytes > 0)
        std::memcpy(buffer, data, static_cast<size_t>(bytes));
    std::memset(buffer + bytes, 0, static_cast<size_t>(zeroTail));
    *got = bytes;
    return buffer;
}

// Answers the bytes of text without the length: five wide units give 10. A stored empty text
// answers 0 and leaves the old text in place; ReadStringCheckedOf is the variant that assigns it.
template <typename String>
int32_t EArchive::ReadStringOf(String* value)
{
    using Unit = typename String::CharType;
    constexpr int32_t kUnit = sizeof(Unit);
    int32_t n = 0;
    if (!ReadSizedStart(&n, kUnit))
        return 0; // the string keeps its text
    std::vector<uint8_t> arrived;
    const uint8_t* data = nullptr;
    if (!TakeBytes(kUnit * n, arrived, &data))
        return 0; // the text did not arrive whole: the string keeps its text
    value->Reset(n);
    Unit* buffer = value->GetBuffer();
    std::memcpy(buffer, data, static_cast<size_t>(kUnit) * static_cast<size_t>(n));
    // The file holds no terminator, since the writers store only the units before it.
    buffer[n] = 0;
    return kUnit * n;
}

template <typename String>
bool EArchive::ReadStringCheckedOf(String* value)
{
    using Unit = typename String::CharType;
    constexpr int32_t kUnit = sizeof(Unit);
    if (value == nullptr)
        return false;
    // An archive without a file (the memory archive) assigns what it read,
    // an empty text as well, and answers 0 only for a text that did not
    // arrive, which it leaves the string without.
    if (mFile == nullptr)
        return ReadString(value) > 0;
    // ReadSizedStart would not do here: it answers false for an empty text, which this method must
    // accept as a success.
    SkipCode();
    int32_t n = 0;
    if (!ReadLength(&n, kUnit))
        return false;
    if (n == 0)
    {
        *value = String();
        return true;
    }
    std::vector<uint8_t> arrived;
    const uint8_t* data = nullptr;
    if (!TakeBytes(kUnit * n, arrived, &data))
        return false;
    value->Reset(n);
    Unit* buffer = value->GetBuffer();
    std::memcpy(buffer, data, static_cast<size_t>(kUnit) * static_cast<size_t>(n));
    buffer[n] = 0;
    return true;
}

bool EArchive::ReadStringChecked(BLWString* value)
{
    return ReadStringCheckedOf(value);
}

bool EArchive::ReadStringChecked(BLString* value)
{
    return ReadStringCheckedOf(value);
}

// ---------------------------------------------------------------- open and create

bool EArchive::Open(const char16_t* path, void** header, int32_t* headerLength, int32_t mode, bool preload)
{
    mPath = BLWString(path);
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr || path == nullptr || mFile != nullptr)
        return false;
    mFile = fs->Open(mPath, mode, true, 0);
    if (mFile == nullptr)
        return false;
    // A compressed file is inflated whole first, so that one whose stream
    // ends before its claimed size is refused here; any other file knows its
    // size and is read ahead piece by piece.
    if (preload && mFile->GetSize() > 0 && mFile->IsCompressed())
        mFile->LoadToMemory();
    // The view must be set up before the first ReadRaw. In the other modes reads go to the file
    // directly, so that they and the writes keep to one position.
    mViewing = mFile->GetMode() == BLFM_READ;
    mViewAt = 0;
    mView.clear();

    uint8_t typed = 0;
    // An empty file fails here, as it has no flag byte.
    if (ReadRaw(&typed, 1) != 1)
    {
        CloseFile();
        return false;
    }
    // Must be known before SkipCode, which otherwise could not tell whether the header has a code
    // in front of it.
    mTyped = typed != 0;
    mDirectTake = mViewing && !mTyped;

    // The header: a block (in a typed file with its code before it).
    SkipCode();
    int32_t n = 0;
    // An empty header is valid, so only a length that cannot be read or does not fit ends the
    // open.
    if (!ReadLength(&n, 1))
    {
        CloseFile();
        return false;
    }
    void* buffer = nullptr;
    if (n > 0)
    {
        int32_t got = 0;
        buffer = ReadIntoNewBuffer(n, 0, &got);
        if (buffer == nullptr)
        {
            CloseFile();
            return false;
        }
    }
    // The caller who asks for the header owns the buffer and frees it with kit::HeapFree; it is
    // null for an empty header.
    if (header != nullptr)
        *header = buffer;
    else
        kit::HeapFree(buffer);
    if (headerLength != nullptr)
        *headerLength = n;
    return true;
}

bool EArchive::Open(const char* path, void** header, int32_t* headerLength, int32_t mode, bool preload)
{
    const BLWString wide(path);
    return Open(wide.GetText(), header, headerLength, mode, preload);
}

// True means that the file was opened. The flag and header may still be only gathered at that
// point, so a write failure can show as late as Close.
bool EArchive::Create(const char16_t* path, const void* header, int32_t headerLength, int32_t mode)
{
    mPath = BLWString(path);
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr || path == nullptr || mFile != nullptr)
        return false;
    mFile = fs->Open(mPath, mode, true, 0);
    if (mFile == nullptr)
        return false;
    mTyped = false;
    mCreated = true;
    // A compressed file keeps one flushed piece of its stream per write.
    if (!mFile->IsCompressed() && mFile->GetMode() != BLFM_READ && mFile->GetDevice() != nullptr)
        mPut.reset(new uint8_t[kPutSize]);
    mDirectPut = mPut != nullptr;
    // An untyped file with a 3-byte header has 1 + 4 + 3 = 8 bytes before its first value: this
    // flag, the header's length and its bytes.
    const uint8_t flag = 0;
    WriteRaw(&flag, 1);
    WriteBlock(header, headerLength);
    return true;
}

bool EArchive::Create(const char* path, const void* header, int32_t headerLength, int32_t mode)
{
    const BLWString wide(path);
    return Create(wide.GetText(), header, headerLength, mode);
}

// ---------------------------------------------------------------- writes

int32_t EArchive::WriteArchive(EMemoryArchive*)
{
    // This and the two calls below touch neither the file nor their argument; 0 says that nothing
    // was moved.
    return 0;
}
int32_t EArchive::AppendArchive(EMemoryArchive*)
{
    return 0;
}
int32_t EArchive::ReadArchive(EMemoryArchive*)
{
    return 0;
}

// The fixed-size writers pass the value's size in the file: four floats of 4 bytes are 16, a 3x3
// matrix is 36. Each size must match the reader of the same name.
int32_t EArchive::WriteFloat4(const float value[4])
{
    return WriteValue(kTypeFloat4, value, 16);
}

int32_t EArchive::WriteMatrix4x4(const float value[16])
{
    return WriteValue(kTypeMatrix4x4, value, 64);
}

int32_t EArchive::WriteMatrix3x3(const float value[9])
{
    return WriteValue(kTypeMatrix3x3, value, 36);
}

// Stored as one byte, 0 or 1, whatever size the compiler gives a bool.
int32_t EArchive::WriteBool(bool value)
{
    const uint8_t byte = value ? 1 : 0;
    return WriteValue(kTypeBool, &byte, 1);
}

// One code covers all four parts. They go out one by one as red, green, blue and alpha, so the
// file does not depend on how BLColor lays out its memory; ReadColor relies on this order.
int32_t EArchive::WriteColor(const BLColor& value)
{
    if (mFile == nullptr)
        return 0;
    WriteCode(kTypeColor);
    const uint8_t bytes[4] = {value.GetRed(), value.GetGreen(), value.GetBlue(), value.GetAlpha()};
    int32_t sum = 0;
    for (uint8_t b : bytes)
        sum += WriteRaw(&b, 1);
    return sum;
}

int32_t EArchive::WriteVector(const float value[3])
{
    return WriteValue(kTypeVector, value, 12);
}

int32_t EArchive::WriteShort(int16_t value)
{
    return WriteValue(kTypeShort, &value, 2);
}

int32_t EArchive::WriteUShort(uint16_t value)
{
    return WriteValue(kTypeUShort, &value, 2);
}

int32_t EArchive::WriteUChar(uint8_t value)
{
    return WriteValue(kTypeUChar, &value, 1);
}

int32_t EArchive::WriteChar(char value)
{
    return WriteValue(kTypeChar, &value, 1);
}

int32_t EArchive::WriteFloat(float value)
{
    return WriteValue(kTypeFloat, &value, 4);
}

// In an untyped archive WriteLong, WriteCount and WriteInt leave the same four bytes; only the
// type code tells them apart.
int32_t EArchive::WriteLong(int32_t value)
{
    return WriteValue(kTypeLong, &value, 4);
}

int32_t EArchive::WriteCount(uint32_t value)
{
    return WriteValue(kTypeCount, &value, 4);
}

int32_t EArchive::WriteInt(int32_t value)
{
    return WriteValue(kTypeInt, &value, 4);
}

// The text is measured up to its first zero unit, so anything behind an embedded zero is not
// stored.
int32_t EArchive::WriteString(const BLWString& value)
{
    static const char16_t kEmpty[] = {0};
    return WriteWideText(value.GetText() != nullptr ? value.GetText() : kEmpty);
}

int32_t EArchive::WriteString(const BLString& value)
{
    return WriteText(value.GetText() != nullptr ? value.GetText() : "");
}

int32_t EArchive::WriteWideText(const char16_t* text)
{
    return WriteSized(kTypeWideText, text, TextLength(text), 2);
}

int32_t EArchive::WriteText(const char* text)
{
    return WriteSized(kTypeText, text, TextLength(text), 1);
}

// Null data or a length of zero or less becomes an empty block, which is the length 0 alone and
// answers 4.
int32_t EArchive::WriteBlock(const void* data, int32_t length)
{
    // A length without its bytes would put every later read out of step.
    return WriteSized(kTypeBlock, data, data != nullptr && length > 0 ? length : 0, 1);
}

// The effect saves its state into a buffer that the archive keeps between calls, and the used part
// goes out as an ordinary block.
int32_t EArchive::WriteParticleEffect(IParticleEffectState* effect)
{
    if (mFile == nullptr || effect == nullptr)
        return 0;
    // A buffer cut down by an earlier read is too small for a full state.
    if (mParticleBufferSize < kParticleBufferSize)
    {
        kit::HeapFree(mParticleBuffer);
        // The size drops to zero with the freed buffer and rises only after the new one exists, so
        // it never claims more room than there is.
        mParticleBufferSize = 0;
        mParticleBuffer = static_cast<uint8_t*>(kit::HeapAlloc(kParticleBufferSize));
        if (mParticleBuffer == nullptr)
            BLRaiseOutOfMemory(__FILE__, __LINE__);
        mParticleBufferSize = kParticleBufferSize;
    }
    const int32_t m = effect->SaveState(mParticleBuffer, mParticleBufferSize);
    if (m < 0 || m > mParticleBufferSize)
    {
        // An empty block keeps the reader in step; the effect's state is lost.
        WriteBlock(nullptr, 0);
        return 0;
    }
    return m + WriteBlock(mParticleBuffer, m);
}

// ---------------------------------------------------------------- reads

int32_t EArchive::ReadFloat4(float value[4])
{
    return ReadValue(value, 16);
}

int32_t EArchive::ReadMatrix4x4(float value[16])
{
    return ReadValue(value, 64);
}

int32_t EArchive::ReadMatrix3x3(float value[9])
{
    return ReadValue(value, 36);
}

// Reads through a byte because any value other than zero counts as true. The caller's bool changes
// only if the byte arrived.
int32_t EArchive::ReadBool(bool* value)
{
    if (mFile == nullptr)
        return 0;
    SkipCode();
    uint8_t byte = 0;
    const int32_t n = ReadRaw(&byte, 1);
    if (n == 1)
        *value = byte != 0;
    return n;
}

int32_t EArchive::ReadColor(BLColor* value)
{
    if (mFile == nullptr)
        return 0;
    SkipCode();
    void (BLColor::*setters[4])(uint8_t) = {&BLColor::SetRed, &BLColor::SetGreen, &BLColor::SetBlue,
                                            &BLColor::SetAlpha};
    // The table above must keep WriteColor's order. A part that does not arrive leaves that
    // channel of the colour as it was.
    int32_t sum = 0;
    for (auto setter : setters)
    {
        uint8_t part = 0;
        const int32_t n = ReadRaw(&part, 1);
        if (n > 0)
            (value->*setter)(part);
        sum += n;
    }
    return sum;
}

int32_t EArchive::ReadVector(float value[3])
{
    return ReadValue(value, 12);
}

int32_t EArchive::ReadShort(int16_t* value)
{
    return ReadValue(value, 2);
}

int32_t EArchive::ReadUShort(uint16_t* value)
{
    return ReadValue(value, 2);
}

int32_t EArchive::ReadUChar(uint8_t* value)
{
    return ReadValue(value, 1);
}

int32_t EArchive::ReadChar(char* value)
{
    return ReadValue(value, 1);
}

int32_t EArchive::ReadFloat(float* value)
{
    return ReadValue(value, 4);
}

int32_t EArchive::ReadLong(int32_t* value)
{
    return ReadValue(value, 4);
}

int32_t EArchive::ReadCount(uint32_t* value)
{
    return ReadValue(value, 4);
}

int32_t EArchive::ReadInt(int32_t* value)
{
    return ReadValue(value, 4);
}

int32_t EArchive::ReadString(BLWString* value)
{
    return ReadStringOf(value);
}

int32_t EArchive::ReadString(BLString* value)
{
    return ReadStringOf(value);
}

// Gives the caller a terminated text to free with kit::HeapFree: a stored text of 5 characters
// takes 6 bytes and answers 5. For an empty text or a failure the answer is 0 and out is not
// touched, so the caller should set it beforehand.
int32_t EArchive::ReadText(char** out)
{
    int32_t n = 0;
    if (!ReadSizedStart(&n, 1))
        return 0;
    int32_t got = 0;
    if (void* buffer = ReadIntoNewBuffer(n, 1, &got))
        *out = static_cast<char*>(buffer);
    return got;
}

int32_t EArchive::ReadBlock(void* buffer, int32_t capacity)
{
    int32_t n = 0;
    if (!ReadSizedStart(&n, 1))
        return 0;
    if (buffer == nullptr || n > capacity)
    {
        // The caller's buffer cannot take it: nothing is copied, but the
        // bytes are passed over so that the next value is read from its place.
        const int64_t have = mViewing ? static_cast<int64_t>(mView.size()) - mViewAt : 0;
        if (n <= have)
        {
            mViewAt += n;
        }
        else
        {
            // With 100 bytes to pass over and 30 left in the piece, the piece is used up and the
            // file moves on by the other 70. Without a view the whole distance falls to the file.
            mViewAt += have;
            mFile->Seek(n - static_cast<int32_t>(have), 2);
        }
        return 0;
    }
    return ReadRaw(buffer, n);
}

// Allocates to the stored size, so no capacity is needed; the caller frees the block with
// kit::HeapFree. An empty block answers 0 and leaves out as it was.
int32_t EArchive::ReadBlock(void** out)
{
    int32_t n = 0;
    if (!ReadSizedStart(&n, 1))
        return 0;
    int32_t got = 0;
    if (void* buffer = ReadIntoNewBuffer(n, 0, &got))
        *out = buffer;
    return got;
}

int32_t EArchive::ReadParticleEffect(IParticleEffectState* effect)
{
    if (mFile == nullptr || effect == nullptr)
        return 0;
    void* block = nullptr;
    const int32_t n = ReadBlock(&block);
    // This also takes in the empty block that WriteParticleEffect stores for a failed save; the
    // effect then keeps its state.
    if (block == nullptr)
        return 0;
    // The old buffer goes only after the new block has arrived whole. The archive now owns the
    // block and records its true size, by which WriteParticleEffect sees whether it must allocate
    // a full one again.
    kit::HeapFree(mParticleBuffer);
    mParticleBuffer = static_cast<uint8_t*>(block);
    mParticleBufferSize = n;
    // A refused state answers 0, but the block has been consumed, so the next value is still read
    // from its place.
    if (effect->LoadState(mParticleBuffer, n) < 0)
        return 0;
    return n;
}

int32_t EArchive::GetSize()
{
    return GetFileSize();
}

// Gathered writes count only where they pass the old end: with size 100 and 20 gathered bytes,
// position 100 gives 120, while position 50 gives 100.
int32_t EArchive::GetFileSize() const
{
    if (mFile == nullptr)
        return 0;
    // The gathered writes stand at the file's position.
    if (mPutUsed > 0)
        return std::max(mFile->GetSize(), mFile->GetPosition() + mPutUsed);
    return mFile->GetSize();
}
