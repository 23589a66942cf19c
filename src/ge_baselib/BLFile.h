#pragma once
// BLFile: the program's one file object. BLFileSystem::Open creates it, lets
// the device that owns the path open the real file and then applies the
// file's flags. The file keeps the logical size and position, can hold a whole
// copy of its data in memory, and adds two optional encodings on top of the
// device's raw bytes:
//
// - compressed: a zlib stream (deflate level 9) whose every Write ends with a
//   sync flush; the stream is never finished, so the end of the data is known
//   only from the size in the header;
// - scrambled: every stored byte is swap(b) XOR k(p), swap exchanging the two
//   halves of the byte and k(p) the low byte of the data position times a
//   constant. This only keeps data from a casual look; it protects nothing.
//
// A file with either encoding starts with a 20-byte header (little-endian):
// magic 0x1337C0D3, flags word, uncompressed size (written when a compressed
// file is closed; 0 otherwise), 0, magic 0xECC83F2C.
//
// A file opened for writing replaces the old one only when it is closed
// without error (see FSDeviceLocal). Every failed operation sets the error
// flag, which is never cleared. Main thread only: the scratch buffers are
// shared.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <memory>
#include <vector>

class FSDevice;
class FSFileData;
class FSFileMapping;

enum BLFileMode : int32_t
{
    BLFM_READ = 0,
    BLFM_WRITE = 1,
    BLFM_APPEND = 2,
};

enum BLFileFlags : int32_t
{
    BLFF_COMPRESSED = 1,
    BLFF_SCRAMBLED = 2,
};

class BLFile
{
public:
    static constexpr uint32_t kHeaderMagicStart = 0x1337C0D3u;
    static constexpr uint32_t kHeaderMagicEnd = 0xECC83F2Cu;
    static constexpr int32_t kHeaderSize = 20;
    static constexpr int32_t kHeaderSizeOffset = 8;
    static constexpr int32_t kBufferSize = 65536;
    // Deflate cannot expand data by more than this factor, so a header that
    // claims more than the compressed bytes times this is damaged.
    static constexpr int64_t kMaxInflateRatio = 1032;
    // The most a reader sets aside ahead of data that has not arrived yet.
    static constexpr int32_t kReadStep = 1 << 20;

    // Only BLFileSystem::Open makes files: no device data, error flag set.
    BLFile(FSDevice* device, int32_t mode);
    BLFile(const BLFile&) = delete;
    BLFile& operator=(const BLFile&) = delete;

    // Writes the size into a compressed file's header, ends the stream, lets
    // the device close (and, for a write, commit) the file and drops the
    // memory copy. Harmless twice. True when the file ended without error.
    virtual bool Close();
    // Ends the file like Close, but a file opened for writing throws away
    // what was written: the old file, if any, stays as it was. True when the
    // file ended without any other error.
    bool Discard();
    // Set by Discard: the device must not commit the written data.
    bool IsDiscarded() const { return mDiscarded; }
    // Called once after the device opened the file, with the flags the
    // device reported. False (error flag set) when the stream cannot start.
    virtual bool ApplyFlags(int32_t flags, int32_t mode);
    // Stores the position without moving the device.
    virtual void SetPosition(int32_t position) { mPosition = position; }
    // Closes the file first.
    virtual ~BLFile();
    // origin 0: from the start; 1: from the end (a compressed file counts the
    // offset back from its size, any other file adds it to its end); 2: from
    // the current position. Answers the new position.
    virtual int32_t Seek(int32_t offset, int32_t origin);
    virtual int32_t Read(void* buffer, int32_t bytes);
    virtual int32_t Write(const void* buffer, int32_t bytes);
    // Reads up to size bytes and cuts them after the first line feed; see
    // BLFile_Text.cpp.
    virtual int32_t ReadLine(char* buffer, int32_t size);
    virtual int32_t ReadLineW(char16_t* buffer, int32_t count);
    virtual int32_t ReadStringZ(BLWString& text);
    virtual int32_t ReadTextZW(char16_t* buffer, int32_t count);
    virtual int32_t WriteText(const char* text);
    virtual int32_t WriteTextW(const char16_t* text);
    virtual int32_t WriteString(const BLWString& text);
    virtual int32_t WriteTextWZ(const char16_t* text);
    virtual bool IsCompressed() const { return mCompressed; }
    virtual bool IsScrambled() const { return mScrambled; }

    // Reads the whole file into memory (decompressed and unscrambled) so that
    // Read and Seek work on the copy. Only for an open, error-free file read
    // with BLFM_READ whose size is above 0. A file that delivers less than its
    // size is damaged: false and the error flag.
    bool LoadToMemory();
    // Reads `bytes` bytes from the position into `out`, for readers that
    // keep a whole record of a length they read or a whole file. A count
    // beyond GetBytesLeft() is refused before anything is allocated. While
    // the size is only claimed (IsSizeClaimed), `out` grows with the data
    // that really arrives, never more than kReadStep ahead of it, so a
    // damaged header cannot make a reader allocate what the file does not
    // hold. True when every byte came; otherwise false with `out` empty.
    bool ReadExactly(int32_t bytes, std::vector<uint8_t>& out);
    // A view of the open file (read-only in BLFM_READ), or null when the
    // device cannot map it.
    std::unique_ptr<FSFileMapping> Map();

    bool HasError() const { return mError; }
    int32_t GetSize() const { return mSize; }
    int32_t GetPosition() const { return mPosition; }
    int32_t GetMode() const { return mMode; }
    FSDevice* GetDevice() const { return mDevice; }
    const BLWString& GetName() const { return mName; }
    bool HasMemoryCopy() const { return mMemory != nullptr; }
    // True while GetSize() is only a claim: a compressed file read from its
    // stream knows its size from the header alone until the data arrives.
    bool IsSizeClaimed() const { return mCompressed && mMode == BLFM_READ && mMemory == nullptr; }
    // The bytes between the position and the end of the data, 0 past it;
    // for a file whose size is claimed, the most it may still deliver.
    int64_t GetBytesLeft() const;

    // For devices.
    void SetError() { mError = true; }
    void ClearError() { mError = false; }
    void SetName(const BLWString& name) { mName = name; }
    void SetSize(int32_t size) { mSize = size; }
    FSFileData* GetDeviceData() const { return mDeviceData; }
    void SetDeviceData(FSFileData* data) { mDeviceData = data; }

    // The scrambling of one run of bytes whose first byte sits at data
    // position `position`.
    static void Scramble(uint8_t* bytes, int32_t count, uint32_t position);
    static void Unscramble(uint8_t* bytes, int32_t count, uint32_t position);

private:
    friend class FSDevice;
    struct Stream;

    // The device is going away: its data for the file is dropped (a write
    // is not committed) and every later operation fails.
    void LoseDevice();

    int32_t ReadCompressed(void* buffer, int32_t bytes);
    int32_t WriteCompressed(const void* buffer, int32_t bytes);
    int32_t WriteScrambled(const void* buffer, int32_t bytes);
    int32_t SeekCompressed(int64_t target);
    void Advance(int32_t bytes);

    BLWString mName;
    FSFileData* mDeviceData = nullptr;
    int32_t mSize = 0;
    int32_t mPosition = 0;
    bool mError = true;
    std::unique_ptr<uint8_t[]> mBuffer; // compressed files only
    std::unique_ptr<Stream> mStream;    // compressed files only, null until the stream started
    int32_t mCompressedCount = 0;
    std::unique_ptr<uint8_t[]> mMemory;
    bool mCompressed = false;
    bool mScrambled = false;
    bool mDiscarded = false;
    FSDevice* mDevice;
    int32_t mMode;
};
