#pragma once
// Archives: every object that goes into a save game, a replay or a network
// message writes and reads itself through one, one virtual operation per
// value type.
//
// - EArchive, the file archive: values byte by byte into a BLFile, little-
//   endian, wide text as UTF-16LE units. A file starts with a typed flag
//   byte, then the caller's header as a block, then the values; nothing
//   marks where a value begins or where the file ends. The program writes
//   untyped files only; typed files (a 4-byte type code before each value)
//   are read, the codes skipped unchecked.
// - EMemoryArchive (EMemoryArchive.h): values packed into a bit stream for
//   network messages.
//
// Writers and readers must call the same operations in the same order.
//
// Every length read from a file or a stream is checked against what remains
// before anything is allocated or copied: a damaged archive makes the read
// fail (result 0, or -1 where noted) and nothing is allocated. Buffers that
// the archives hand out come from the engine heap (kit::HeapFree releases
// them). Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class BLColor;
class BLFile;
class BLString;
class EArchive;
class EMemoryArchive;

// Everything that saves itself. SerializeTo and SerializeFrom call the
// archive's operations in the same order and answer success.
class ISerializable
{
public:
    virtual ~ISerializable() = default;
    virtual bool SerializeTo(EArchive* archive) = 0;
    virtual bool SerializeFrom(EArchive* archive) = 0;
    // Does nothing here; kept for the classes that give it a meaning.
    virtual void OnSerializeContext(void* context) { (void)context; }
};

// What the archives need of a running particle effect; the render layer's
// effects implement it.
class IParticleEffectState
{
public:
    virtual ~IParticleEffectState() = default;
    // Writes the state into the buffer and answers the bytes written; -1 when
    // it does not fit in capacity bytes (nothing may be written past them).
    virtual int32_t SaveState(void* buffer, int32_t capacity) = 0;
    // Restores the state from size bytes; the bytes consumed, or -1 when the
    // record is damaged. The buffer stays the caller's.
    virtual int32_t LoadState(const void* data, int32_t size) = 0;
};

class EArchive
{
public:
    // The type codes of a typed archive file.
    enum TypeCode : int32_t
    {
        kTypeChar = 0,
        kTypeFloat = 1,
        kTypeInt = 2,
        kTypeCount = 3,
        kTypeText = 4,
        kTypeVector = 5,
        kTypeBool = 6,
        kTypeMatrix3x3 = 7,
        kTypeMatrix4x4 = 8,
        kTypeUChar = 9,
        kTypeUShort = 10,
        kTypeShort = 11,
        kTypeLong = 12,
        kTypeWideText = 13,
        kTypeBlock = 14,
        kTypeFloat4 = 15,
        kTypeColor = 16,
    };

    // Bytes of the buffer that particle effects save into.
    static constexpr int32_t kParticleBufferSize = 4000000;
    // The program-wide "no position".
    static constexpr float kInvalidPosition[3] = {-65500.0f, 65500.0f, -65500.0f};
    static constexpr int16_t kInvalidPositionMarker = -32768;

    // Closed and untyped.
    EArchive();
    // Closes the file and releases the scratch blocks and the particle buffer.
    virtual ~EArchive();
    EArchive(const EArchive&) = delete;
    EArchive& operator=(const EArchive&) = delete;

    // Opens an archive file for reading (mode 0) and reads its header into a
    // new buffer (null for an empty header) whose length goes to
    // *headerLength. False when the file cannot be opened or its flag or
    // header is damaged; the path is stored either way.
    virtual bool Open(const char16_t* path, void** header, int32_t* headerLength, int32_t mode, bool preload);
    virtual bool Open(const char* path, void** header, int32_t* headerLength, int32_t mode, bool preload);
    // Creates an archive file (mode 1) and writes the untyped flag and the
    // header. The file is committed when the archive is destroyed or packed.
    virtual bool Create(const char16_t* path, const void* header, int32_t headerLength, int32_t mode);
    virtual bool Create(const char* path, const void* header, int32_t headerLength, int32_t mode);
    // Rewrites a created archive file as a compressed file; see EArchive_Pack.cpp.
    virtual bool Pack();
    // Closes the file at once; a created archive's file is thrown away
    // instead of committed, so the file it would have replaced stays as it
    // was. The archive is closed afterwards. True when nothing else failed.
    bool Discard();
    // Closes the file at once, committing a created archive's file; false
    // when that failed (the file it would have replaced then stays).
    bool Close();

    // The file archive answers bytes, the memory archive bits.
    virtual int32_t WriteArchive(EMemoryArchive* other);
    virtual int32_t WriteFloat4(const float value[4]);
    virtual int32_t WriteParticleEffect(IParticleEffectState* effect);
    virtual int32_t WriteMatrix4x4(const float value[16]);
    virtual int32_t WriteMatrix3x3(const float value[9]);
    virtual int32_t WriteBool(bool value);
    virtual int32_t WriteColor(const BLColor& value);
    virtual int32_t WriteVector(const float value[3]);
    virtual int32_t WriteShort(int16_t value);
    virtual int32_t WriteUShort(uint16_t value);
    virtual int32_t WriteUChar(uint8_t value);
    virtual int32_t WriteChar(char value);
    virtual int32_t WriteFloat(float value);
    virtual int32_t WriteLong(int32_t value);
    virtual int32_t WriteCount(uint32_t value);
    virtual int32_t WriteInt(int32_t value);
    // A string without a buffer is written as the empty text.
    virtual int32_t WriteString(const BLWString& value);
    virtual int32_t WriteString(const BLString& value);
    virtual int32_t WriteWideText(const char16_t* text);
    virtual int32_t WriteText(const char* text);
    // A null pointer or a negative length is written as an empty block.
    virtual int32_t WriteBlock(const void* data, int32_t length);

    virtual int32_t ReadArchive(EMemoryArchive* other);
    virtual int32_t ReadFloat4(float value[4]);
    virtual int32_t ReadParticleEffect(IParticleEffectState* effect);
    virtual int32_t ReadMatrix4x4(float value[16]);
    virtual int32_t ReadMatrix3x3(float value[9]);
    virtual int32_t ReadBool(bool* value);
    virtual int32_t ReadColor(BLColor* value);
    virtual int32_t ReadVector(float value[3]);
    // File archive: an empty text leaves the string as it was.
    virtual int32_t ReadString(BLWString* value);
    virtual int32_t ReadString(BLString* value);
    virtual int32_t ReadShort(int16_t* value);
    virtual int32_t ReadUShort(uint16_t* value);
    virtual int32_t ReadUChar(uint8_t* value);
    virtual int32_t ReadChar(char* value);
    virtual int32_t ReadFloat(float* value);
    virtual int32_t ReadLong(int32_t* value);
    virtual int32_t ReadCount(uint32_t* value);
    virtual int32_t ReadInt(int32_t* value);
    // Like ReadString, but tells an empty text from one that could not be
    // read: true for a whole text (an empty one empties the string), false
    // for a damaged or missing one, which leaves the string as it was.
    bool ReadStringChecked(BLWString* value);
    bool ReadStringChecked(BLString* value);
    // A new terminated buffer through *out.
    virtual int32_t ReadText(char** out);
    // Into the caller's buffer of capacity bytes: a stored length above the
    // capacity copies nothing and answers 0.
    virtual int32_t ReadBlock(void* buffer, int32_t capacity);
    // A new buffer of the block's length through *out.
    virtual int32_t ReadBlock(void** out);
    virtual int32_t AppendArchive(EMemoryArchive* other);
    // File archive: the open file's size in bytes; memory archive: bits.
    virtual int32_t GetSize();

    // The same as the virtual operations of the same type, answering the
    // same, but written and read in place while a file archive gathers its
    // writes or reads from its read-ahead piece (an untyped file, the value
    // whole in the piece): the hot records (objects, the route finder's
    // searches) go through these, and every other case (the memory archive,
    // a typed file, a value at a piece's end, a failed file) takes the
    // virtual operation.
    int32_t PutInt(int32_t value) { return PutDirect(&value, 4) ? 4 : WriteInt(value); }
    int32_t PutCount(uint32_t value) { return PutDirect(&value, 4) ? 4 : WriteCount(value); }
    int32_t PutFloat(float value) { return PutDirect(&value, 4) ? 4 : WriteFloat(value); }
    int32_t PutShort(int16_t value) { return PutDirect(&value, 2) ? 2 : WriteShort(value); }
    int32_t PutUChar(uint8_t value) { return PutDirect(&value, 1) ? 1 : WriteUChar(value); }
    int32_t PutChar(char value) { return PutDirect(&value, 1) ? 1 : WriteChar(value); }
    int32_t PutBool(bool value)
    {
        const uint8_t byte = value ? 1 : 0;
        return PutDirect(&byte, 1) ? 1 : WriteBool(value);
    }
    int32_t PutVector(const float value[3]) { return PutDirect(value, 12) ? 12 : WriteVector(value); }
    int32_t PutFloat4(const float value[4]) { return PutDirect(value, 16) ? 16 : WriteFloat4(value); }
    int32_t PutMatrix3x3(const float value[9]) { return PutDirect(value, 36) ? 36 : WriteMatrix3x3(value); }
    int32_t TakeInt(int32_t* value) { return TakeDirect(value, 4) ? 4 : ReadInt(value); }
    int32_t TakeCount(uint32_t* value) { return TakeDirect(value, 4) ? 4 : ReadCount(value); }
    int32_t TakeFloat(float* value) { return TakeDirect(value, 4) ? 4 : ReadFloat(value); }
    int32_t TakeShort(int16_t* value) { return TakeDirect(value, 2) ? 2 : ReadShort(value); }
    int32_t TakeUChar(uint8_t* value) { return TakeDirect(value, 1) ? 1 : ReadUChar(value); }
    int32_t TakeChar(char* value) { return TakeDirect(value, 1) ? 1 : ReadChar(value); }
    int32_t TakeBool(bool* value)
    {
        uint8_t byte = 0;
        if (!TakeDirect(&byte, 1))
            return ReadBool(value);
        *value = byte != 0;
        return 1;
    }
    int32_t TakeVector(float value[3]) { return TakeDirect(value, 12) ? 12 : ReadVector(value); }
    int32_t TakeFloat4(float value[4]) { return TakeDirect(value, 16) ? 16 : ReadFloat4(value); }
    int32_t TakeMatrix3x3(float value[9]) { return TakeDirect(value, 36) ? 36 : ReadMatrix3x3(value); }

    // Consecutive counts; the results summed.
    int32_t WriteCounts(uint32_t a, uint32_t b);
    int32_t WriteCounts(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    int32_t ReadCounts(uint32_t* a, uint32_t* b);
    int32_t ReadCounts(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d);
    // A count kept in a pointer-sized slot: an id the caller resolves later.
    int32_t ReadCountInto(void** slot);
    // A coarse position: three shorts z, y, x (whole units, cut to 16 bits), or
    // only the marker -32768 for the invalid position.
    int32_t WritePosition(const float position[3]);
    int32_t ReadPosition(float position[3]);
    // The open file's size in bytes, 0 without a file.
    int32_t GetFileSize() const;
    // Bytes between the read position and the end of the open file (see
    // Remaining); 0 without a file. An empty text and a text that could not
    // be read both answer 0 from ReadString: a reader tells them apart here.
    int64_t GetBytesLeft() const { return mFile != nullptr ? Remaining() : 0; }

    // Numbered scratch blocks, released with the archive at the latest.
    int32_t AllocBlock(int32_t size);
    bool FreeBlock(int32_t id);
    // The buffer of a scratch block, or null.
    void* GetBlock(int32_t id) const;

    bool IsTyped() const { return mTyped; }
    // The version of the records inside: the writer sets it, the reader of a
    // save game fills it from the file, and embedded records compare it to
    // know which of their fields are present. 0 until somebody sets it.
    int32_t GetVersion() const { return mVersion; }
    void SetVersion(int32_t version) { mVersion = version; }
    bool IsCreated() const { return mCreated; }
    // A reader that finds the content damaged (a value that cannot be read,
    // a count or an index it refuses) marks the archive, so that whoever
    // reads a chain of records from it (a network message holds one delta
    // per object) stops there and drops the rest. Only that caller clears
    // the mark.
    void MarkReadFailed() { mReadFailed = true; }
    bool HasReadFailed() const { return mReadFailed; }
    void ClearReadFailed() { mReadFailed = false; }
    const BLWString& GetPath() const { return mPath; }

protected:
    // Closes the file (committing a written one unless discard is set);
    // false when that failed.
    bool CloseFile(bool discard = false);

    // saved in the file
    bool mTyped = false;
    // presentation (never saved)
    BLFile* mFile = nullptr;
    BLWString mPath;
    BLMapTree<int32_t, void*> mBlocks;
    uint8_t* mParticleBuffer = nullptr;
    int32_t mParticleBufferSize = 0;
    bool mCreated = false;
    int32_t mVersion = 0;
    bool mReadFailed = false;

private:
    // Values written to an uncompressed file gather here and reach the file
    // in pieces of kPutSize bytes (a compressed file gets every write as it
    // comes, each being one flushed piece of its stream): a save game of
    // many megabytes goes to the system in few calls.
    static constexpr int32_t kPutSize = 1 << 20;
    std::unique_ptr<uint8_t[]> mPut;
    int32_t mPutUsed = 0;
    // A file opened for reading is read ahead in pieces of kViewSize bytes;
    // the values are taken from the piece, mViewAt being its read position.
    static constexpr int32_t kViewSize = 65536;
    std::vector<uint8_t> mView;
    int64_t mViewAt = 0;
    bool mViewing = false;

    // Set while values may go straight into the gathered writes (a created,
    // untyped file with its buffer) or come straight from the read-ahead
    // piece (an untyped file opened for reading).
    bool mDirectPut = false;
    bool mDirectTake = false;

    bool PutDirect(const void* data, int32_t bytes)
    {
        if (!mDirectPut || bytes > kPutSize - mPutUsed)
            return false;
        std::memcpy(mPut.get() + mPutUsed, data, static_cast<size_t>(bytes));
        mPutUsed += bytes;
        return true;
    }
    bool TakeDirect(void* data, int32_t bytes)
    {
        if (!mDirectTake || static_cast<int64_t>(mView.size()) - mViewAt < bytes)
            return false;
        std::memcpy(data, mView.data() + mViewAt, static_cast<size_t>(bytes));
        mViewAt += bytes;
        return true;
    }

    // Hands the gathered writes to the file; false when it took fewer.
    bool FlushPut();
    // The next `bytes` bytes of the file, whole or not at all (see
    // BLFile::ReadExactly): *data points into the read-ahead piece, or into
    // `arrived` when they came from the file.
    bool TakeBytes(int32_t bytes, std::vector<uint8_t>& arrived, const uint8_t** data);
    // The type code of a typed file before a value.
    void WriteCode(TypeCode code);
    void SkipCode();
    int32_t WriteRaw(const void* data, int32_t bytes);
    int32_t ReadRaw(void* data, int32_t bytes);
    // Bytes between the read position and the end of the file; for a
    // compressed file read from its stream only the header's claim, so the
    // reads keep what they read only once it has arrived.
    int64_t Remaining() const;
    // A length read ahead of a text or a block; false when it cannot be read
    // or does not fit the bytes that remain.
    bool ReadLength(int32_t* length, int32_t unitSize);
    // A fixed-size value behind its type code; 0 without a file.
    int32_t WriteValue(TypeCode code, const void* data, int32_t bytes);
    int32_t ReadValue(void* data, int32_t bytes);
    // A length of count units and then the units, behind the type code.
    int32_t WriteSized(TypeCode code, const void* data, int32_t count, int32_t unitSize);
    // The type code and length before a text or a block; false when there is
    // nothing to read (no file, a damaged or a zero length).
    bool ReadSizedStart(int32_t* count, int32_t unitSize);
    // A new heap buffer with the bytes read into it and zeroTail zeroed bytes
    // behind them; null (and *got 0) when the file did not deliver them all.
    void* ReadIntoNewBuffer(int32_t bytes, int32_t zeroTail, int32_t* got);
    template <typename String>
    int32_t ReadStringOf(String* value);
    template <typename String>
    bool ReadStringCheckedOf(String* value);
};
