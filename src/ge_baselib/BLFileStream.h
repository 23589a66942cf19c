#pragma once
// BLFileStream: plain values read and written straight through the device
// that holds an open file, bypassing the BLFile reading layer (no memory
// copy, no decompression). 1-, 2- and 4-byte values go as their bytes in
// little-endian order; texts as an int32 length (characters or UTF-16 units)
// followed by the characters, no terminator. Every operation reports a short
// read or write through its result only. Main thread only.

#include "ge_baselib/BLStream.h"

#include <cstdint>

class BLFile;
class FSDevice;

class BLFileStream : public BLStream
{
public:
    // Paths longer than this are refused.
    static constexpr int32_t kMaxPathLength = 1023;

    BLFileStream() = default;
    // Closes the file.
    ~BLFileStream() override;

    // The device is named by the text before the first ':' of the path, or
    // "local" when there is none; an unknown device fails the open. The whole
    // path then goes to BLFileSystem::Open. An open file is closed first.
    bool OpenRead(const BLWString& path, bool tryMounts, int32_t fileFlags);
    bool OpenWrite(const BLWString& path, bool tryMounts, int32_t fileFlags);
    // True when the file ended without error.
    bool Close();
    bool IsOpen() const { return mFile != nullptr; }
    BLFile* GetFile() const { return mFile; }

    bool ReadChar(char* out);
    bool ReadUChar(uint8_t* out);
    bool ReadShort(int16_t* out);
    bool ReadUShort(uint16_t* out);
    bool ReadInt(int32_t* out);
    bool ReadUInt(uint32_t* out);
    bool ReadFloat(float* out);
    // A negative length, or one longer than the bytes left in the file, is
    // refused before anything is allocated; the target is then unchanged.
    bool ReadString(BLString* out);
    bool ReadString(BLWString* out);

    bool WriteChar(char value);
    bool WriteUChar(uint8_t value);
    bool WriteShort(int16_t value);
    bool WriteUShort(uint16_t value);
    bool WriteInt(int32_t value);
    bool WriteUInt(uint32_t value);
    bool WriteFloat(float value);
    // Null writes the empty text.
    bool WriteString(const char* text);
    bool WriteString(const char16_t* text);
    bool WriteString(const BLString& text);
    bool WriteString(const BLWString& text);

private:
    bool Open(const BLWString& path, int32_t mode, bool tryMounts, int32_t fileFlags);
    bool ReadRaw(void* buffer, int32_t bytes);
    bool WriteRaw(const void* buffer, int32_t bytes);
    // Bytes between the device's position and the end of the file; -1 when
    // the device cannot tell.
    int64_t BytesLeftInFile();

    BLFile* mFile = nullptr;
    FSDevice* mDevice = nullptr;
};
