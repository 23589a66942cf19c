/*
 * Opens a file through BLFileSystem and then moves plain values between the caller and the device
 * that holds it. Typed reads end in ReadRaw and typed writes in WriteRaw, which hand the file to
 * the FSDevice directly, so BLFile's own position plays no part. Signed and float values travel as
 * the unsigned value with the same bits. Open sets the file and device that these calls depend on,
 * and until it succeeds they all fail.
 */
#include "ge_baselib/BLFileStream.h"

#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"

#include <cstring>
#include <memory>

// The result of Close is lost here, so a writer that must know whether its data was kept has to
// call Close itself.
BLFileStream::~BLFileStream()
{
    Close();
}

bool BLFileStream::OpenRead(const BLWString& path, bool tryMounts, int32_t fileFlags)
{
    return Open(path, BLFM_READ, tryMounts, fileFlags);
}

bool BLFileStream::OpenWrite(const BLWString& path, bool tryMounts, int32_t fileFlags)
{
    return Open(path, BLFM_WRITE, tryMounts, fileFlags);
}

bool BLFileStream::Open(const BLWString& path, int32_t mode, bool tryMounts, int32_t fileFlags)
{
    // This comes before the checks, so an open that is refused still ends the earlier file.
    Close();
    BLFileSystem* fileSystem = BLFileSystem::GetInstance();
    const int32_t length = path.Length();
    if (fileSystem == nullptr || length == 0 || length > kMaxPathLength)
        return false;
    // A colon at index 0 or 1 counts here too: "c:/x" asks for a device named "c".
    const int32_t colon = path.Find(u':');
    const BLWString deviceName = colon >= 0 ? path.Left(colon) : BLWString(u"local");
    // BLFileSystem::Open would send an unknown name to the default device, so it has to be refused
    // here.
    if (fileSystem->GetDevice(deviceName) == nullptr)
        return false;
    mFile = fileSystem->Open(path, mode, tryMounts, fileFlags);
    if (mFile == nullptr)
        return false;
    // The device that really holds the file (a mount may have led to
    // another one).
    mDevice = mFile->GetDevice();
    return true;
}

bool BLFileStream::Close()
{
    mDevice = nullptr;
    if (mFile == nullptr)
        return true;
    // The file system takes mFile by reference, deletes the file and sets the pointer to null, so
    // a second Close answers true.
    return BLFileSystem::GetInstance() != nullptr ? BLFileSystem::GetInstance()->Close(mFile) : false;
}

bool BLFileStream::ReadRaw(void* buffer, int32_t bytes)
{
    if (bytes == 0)
        return mFile != nullptr;
    // A short count is a failure, but nothing moves the device back over the bytes it did deliver.
    return mFile != nullptr && mDevice != nullptr && mDevice->Read(mFile, buffer, bytes) == bytes;
}

bool BLFileStream::WriteRaw(const void* buffer, int32_t bytes)
{
    // Zero bytes succeed on an open file without calling the device, which lets an empty text pass
    // a null pointer.
    if (bytes == 0)
        return mFile != nullptr;
    return mFile != nullptr && mDevice != nullptr && mDevice->Write(mFile, buffer, bytes) == bytes;
}

int64_t BLFileStream::BytesLeftInFile()
{
    if (mFile == nullptr || mDevice == nullptr)
        return -1;
    // The first seek only asks for the position, the next one finds the end and the last one goes
    // back. At position 100 of a 260-byte file the answer is 160.
    const int32_t here = mDevice->Seek(mFile, 0, 2);
    if (here < 0)
        return -1;
    const int32_t end = mDevice->Seek(mFile, 0, 1);
    // Landing anywhere else would make the next read start at the wrong byte, so it counts as a
    // failure.
    if (mDevice->Seek(mFile, here, 0) != here || end < here)
        return -1;
    return end - here;
}

bool BLFileStream::ReadChar(char* out)
{
    return ReadRaw(out, 1);
}

bool BLFileStream::ReadUChar(uint8_t* out)
{
    return ReadRaw(out, 1);
}

bool BLFileStream::ReadShort(int16_t* out)
{
    uint16_t value;
    // The cast keeps the bits: the bytes FF FF arrive as 65535 and become -1.
    if (!ReadUShort(&value))
        return false;
    *out = static_cast<int16_t>(value);
    return true;
}

bool BLFileStream::ReadUShort(uint16_t* out)
{
    uint8_t b[2];
    if (!ReadRaw(b, 2))
        return false;
    *out = BLGetLE16(b);
    return true;
}

bool BLFileStream::ReadInt(int32_t* out)
{
    uint32_t value;
    if (!ReadUInt(&value))
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

bool BLFileStream::ReadUInt(uint32_t* out)
{
    uint8_t b[4];
    if (!ReadRaw(b, 4))
        return false;
    *out = BLGetLE32(b);
    return true;
}

bool BLFileStream::ReadFloat(float* out)
{
    uint32_t bits;
    if (!ReadUInt(&bits))
        return false;
    // The bits are copied, not converted: 0x3F800000 becomes 1.0f.
    std::memcpy(out, &bits, 4);
    return true;
}

bool BLFileStream::ReadString(BLString* out)
{
    int32_t length;
    if (!ReadInt(&length) || length < 0)
        return false;
    const int64_t left = BytesLeftInFile();
    // The four length bytes stay consumed when the text is refused here.
    if (left < 0 || length > left)
        return false;
    // The text is built in a local and moved out only after a full read, so a short read leaves
    // the target alone too.
    BLString text(length);
    char* chars = text.GetBuffer();
    if (!ReadRaw(chars, length))
        return false;
    chars[length] = 0;
    *out = std::move(text);
    return true;
}

bool BLFileStream::ReadString(BLWString* out)
{
    int32_t length;
    if (!ReadInt(&length) || length < 0)
        return false;
    const int64_t left = BytesLeftInFile();
    // The length counts two-byte units. Doubling it in 64 bits keeps 0x40000000 from wrapping, and
    // passing this test proves that 2 * length below fits an int32.
    if (left < 0 || 2 * static_cast<int64_t>(length) > left)
        return false;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[2 * static_cast<size_t>(length) + 1]);
    if (!ReadRaw(bytes.get(), 2 * length))
        return false;
    BLWString text(length);
    char16_t* units = text.GetBuffer();
    // The low byte comes first: the bytes 41 04 give the unit 0x0441.
    for (int32_t i = 0; i < length; ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    units[length] = 0;
    *out = std::move(text);
    return true;
}

bool BLFileStream::WriteChar(char value)
{
    return WriteRaw(&value, 1);
}

bool BLFileStream::WriteUChar(uint8_t value)
{
    return WriteRaw(&value, 1);
}

bool BLFileStream::WriteShort(int16_t value)
{
    return WriteUShort(static_cast<uint16_t>(value));
}

bool BLFileStream::WriteUShort(uint16_t value)
{
    uint8_t b[2];
    BLPutLE16(b, value);
    return WriteRaw(b, 2);
}

bool BLFileStream::WriteInt(int32_t value)
{
    return WriteUInt(static_cast<uint32_t>(value));
}

bool BLFileStream::WriteUInt(uint32_t value)
{
    uint8_t b[4];
    BLPutLE32(b, value);
    return WriteRaw(b, 4);
}

bool BLFileStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteUInt(bits);
}

bool BLFileStream::WriteString(const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > INT32_MAX)
        return false;
    // If the characters fail after the length went out, the length stays in the file.
    return WriteInt(static_cast<int32_t>(length)) && WriteRaw(text, static_cast<int32_t>(length));
}

bool BLFileStream::WriteString(const char16_t* text)
{
    return WriteString(BLWString(text != nullptr ? text : u""));
}

bool BLFileStream::WriteString(const BLString& text)
{
    const int32_t length = text.Length();
    return WriteInt(length) && WriteRaw(text.GetText(), length);
}

bool BLFileStream::WriteString(const BLWString& text)
{
    const int32_t length = text.Length();
    // The byte count must fit an int32, so 1073741823 units is the longest text accepted.
    if (length > INT32_MAX / 2)
        return false;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[2 * static_cast<size_t>(length) + 1]);
    const char16_t* units = text.GetText();
    for (int32_t i = 0; i < length; ++i)
    {
        bytes[2 * i] = static_cast<uint8_t>(units[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    return WriteInt(length) && WriteRaw(bytes.get(), 2 * length);
}
