// The "local" device: the operating system's files through platform/system.
// Writes replace the old file only on a clean close (a temporary file renamed
// into place), appends work in place.

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/FSDevice.h"
#include "platform/system/SysFile.h"
#include "platform/system/SysPath.h"

#include <climits>
#include <cstring>

namespace
{

struct LocalFileData : FSFileData
{
    sys::File file;
};

LocalFileData* DataOf(const BLFile* file)
{
    return static_cast<LocalFileData*>(file->GetDeviceData());
}

bool DebugMessages()
{
    return s_debuglevel.GetInt() >= 1;
}

struct Header
{
    uint32_t flags = 0;
    uint32_t size = 0;
};

// Reads the flag header at the file's current place. False when 20 bytes did
// not come or a magic word does not match.
bool ReadHeader(sys::File& file, Header& header)
{
    uint8_t bytes[BLFile::kHeaderSize];
    if (file.Read(bytes, sizeof bytes) != BLFile::kHeaderSize)
        return false;
    if (BLGetLE32(bytes) != BLFile::kHeaderMagicStart || BLGetLE32(bytes + 16) != BLFile::kHeaderMagicEnd)
        return false;
    header.flags = BLGetLE32(bytes + 4);
    header.size = BLGetLE32(bytes + 8);
    return true;
}

bool WriteHeader(sys::File& file, int32_t flags)
{
    uint8_t bytes[BLFile::kHeaderSize] = {};
    BLPutLE32(bytes, BLFile::kHeaderMagicStart);
    BLPutLE32(bytes + 4, static_cast<uint32_t>(flags));
    BLPutLE32(bytes + 16, BLFile::kHeaderMagicEnd);
    return file.Write(bytes, sizeof bytes) == BLFile::kHeaderSize;
}

class LocalMapping : public FSFileMapping
{
public:
    explicit LocalMapping(std::unique_ptr<sys::FileMapping> view) : mView(std::move(view)) {}
    void* GetAddress() const override { return mView->Address(); }
    size_t GetSize() const override { return mView->Size(); }

private:
    std::unique_ptr<sys::FileMapping> mView;
};

constexpr int32_t kEncodings = BLFF_COMPRESSED | BLFF_SCRAMBLED;

// The logical size of a file read with the given header: the size the
// header holds for a compressed file, the bytes behind the header for a
// scrambled one. Refuses a compressed size that deflate could not have made
// from the bytes on disk: such a header is damaged, and nobody may trust it.
bool SizeBehindHeader(const Header& header, int64_t disk, int32_t& size)
{
    if ((header.flags & BLFF_COMPRESSED) == 0)
    {
        size = static_cast<int32_t>(disk - BLFile::kHeaderSize);
        return true;
    }
    const auto claimed = static_cast<int32_t>(header.size);
    if (claimed < 0 || claimed > (disk - BLFile::kHeaderSize) * BLFile::kMaxInflateRatio)
    {
        if (DebugMessages())
            ConsolePrintf("!Failed to open compressed file.");
        return false;
    }
    size = claimed;
    return true;
}

// Reading: an existing file. A file that starts with a flag header naming
// an encoding is read behind the header with its flags; any other file is
// plain and read from its first byte.
bool OpenForRead(BLFile* file, sys::File& os, const BLWString& path, int32_t* flags)
{
    if (!os.Open(FSDevice::ToOsPath(path), sys::FileMode::Read))
        return false;
    const int64_t disk = os.Size();
    if (disk < 0 || disk > INT32_MAX)
        return false;
    Header header;
    int32_t size;
    if (!ReadHeader(os, header) || (header.flags & kEncodings) == 0)
    {
        if (os.Seek(0, sys::SeekOrigin::Begin) != 0)
            return false;
        *flags = 0;
        size = static_cast<int32_t>(disk);
    }
    else
    {
        *flags = static_cast<int32_t>(header.flags);
        if (!SizeBehindHeader(header, disk, size))
            return false;
    }
    file->SetName(path);
    file->SetSize(size);
    return true;
}

// Writing and appending open (or create) the file the same way and report
// a failure with the operating system's error code.
bool OpenForChange(sys::File& os, const BLWString& path, int32_t mode)
{
    const sys::FileMode osMode = mode == BLFM_WRITE ? sys::FileMode::Write : sys::FileMode::Append;
    if (os.Open(FSDevice::ToOsPath(path), osMode))
        return true;
    if (DebugMessages())
        ConsolePrintf("?FSDeviceLocal: could not create file %S (error %08x)!", path.GetText(),
                      static_cast<unsigned>(os.LastError()));
    return false;
}

// Writing: the new file starts with the flag header when it is encoded.
bool StartWrite(sys::File& os, int32_t flags)
{
    if ((flags & kEncodings) == 0 || WriteHeader(os, flags))
        return true;
    os.Close(false);
    return false;
}

// Appending: the file's positions continue behind its data. An existing
// file's header is never rewritten: flags append only to a new file or to
// one made with the same flags.
bool StartAppend(BLFile* file, sys::File& os, const BLWString& path, int32_t flags)
{
    const int64_t disk = os.Size();
    if (disk < 0 || disk > INT32_MAX)
        return false;
    int32_t dataStart = 0;
    if ((flags & kEncodings) != 0)
    {
        Header header;
        if (disk == 0)
        {
            if (!WriteHeader(os, flags))
                return false;
        }
        else if (!ReadHeader(os, header) || header.flags != static_cast<uint32_t>(flags))
        {
            if (DebugMessages())
                ConsolePrintf("?FSDeviceLocal: could not append to %S: its flags differ", path.GetText());
            return false;
        }
        dataStart = BLFile::kHeaderSize;
    }
    const int64_t end = os.Seek(0, sys::SeekOrigin::End);
    if (end < 0)
        return false;
    // Appended data continues the file's positions, which the scrambling
    // keys depend on.
    const auto position = static_cast<int32_t>(end - dataStart);
    file->SetSize(position);
    file->SetPosition(position);
    return true;
}

} // namespace

FSDeviceLocal::FSDeviceLocal() : FSDevice(BLWString(u"local")) {}

bool FSDeviceLocal::Exists(const BLWString& path)
{
    return sys::FileExists(ToOsPath(path));
}

bool FSDeviceLocal::Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags)
{
    auto data = std::make_unique<LocalFileData>();
    bool opened = false;
    switch (mode)
    {
    case BLFM_READ:
        opened = OpenForRead(file, data->file, path, flags);
        break;
    case BLFM_WRITE:
        opened = OpenForChange(data->file, path, mode) && StartWrite(data->file, *flags);
        break;
    case BLFM_APPEND:
        opened = OpenForChange(data->file, path, mode) && StartAppend(file, data->file, path, *flags);
        break;
    default:
        break;
    }
    if (!opened)
        return false;

    file->SetDeviceData(data.release());
    file->ClearError();
    return true;
}

std::unique_ptr<FSFileMapping> FSDeviceLocal::Map(BLFile* file)
{
    LocalFileData* data = DataOf(file);
    if (data == nullptr)
        return nullptr;
    auto view = sys::FileMapping::Create(data->file, file->GetMode() != BLFM_READ);
    if (view == nullptr)
        return nullptr;
    return std::make_unique<LocalMapping>(std::move(view));
}

bool FSDeviceLocal::Delete(const BLWString& path)
{
    return sys::DeleteFile(ToOsPath(path));
}

void FSDeviceLocal::Close(BLFile* file)
{
    LocalFileData* data = DataOf(file);
    if (data == nullptr)
        return;
    // A write that went wrong anywhere leaves the old file as it was; so
    // does a discarded one, which is no error.
    if (file->IsDiscarded())
        data->file.Close(false);
    else if (!data->file.Close(!file->HasError()))
        file->SetError();
    delete data;
    file->SetDeviceData(nullptr);
}

int32_t FSDeviceLocal::Read(BLFile* file, void* buffer, int32_t bytes)
{
    LocalFileData* data = DataOf(file);
    if (data == nullptr || file->HasError() ||
        (file->GetMode() != BLFM_READ && file->GetMode() != BLFM_APPEND) || bytes < 0)
    {
        file->SetError();
        return 0;
    }
    const int64_t n = data->file.Read(buffer, static_cast<size_t>(bytes));
    if (n < 0)
    {
        file->SetError();
        return 0;
    }
    return static_cast<int32_t>(n);
}

int32_t FSDeviceLocal::Write(BLFile* file, const void* buffer, int32_t bytes)
{
    LocalFileData* data = DataOf(file);
    if (data == nullptr || file->HasError() ||
        (file->GetMode() != BLFM_WRITE && file->GetMode() != BLFM_APPEND) || bytes < 0)
    {
        file->SetError();
        return 0;
    }
    const int64_t n = data->file.Write(buffer, static_cast<size_t>(bytes));
    if (n < 0)
    {
        file->SetError();
        return 0;
    }
    return static_cast<int32_t>(n);
}

int32_t FSDeviceLocal::Seek(BLFile* file, int32_t offset, int32_t origin)
{
    LocalFileData* data = DataOf(file);
    if (data == nullptr)
        return -1;
    const sys::SeekOrigin from = origin == 0
                                     ? sys::SeekOrigin::Begin
                                     : (origin == 1 ? sys::SeekOrigin::End : sys::SeekOrigin::Current);
    const int64_t answer = data->file.Seek(offset, from);
    if (answer < 0 || answer > INT32_MAX)
        return -1;
    return static_cast<int32_t>(answer);
}

bool FSDeviceLocal::Resolve(const BLWString& path, BLWString& real)
{
    const std::string os = ToOsPath(path);
    std::string resolved;
    if (!sys::FileExists(os) || !sys::ResolveExisting(os, resolved))
        return false;
    real = FromOsPath(resolved);
    return true;
}

int32_t FSDeviceLocal::GetFileFlags(const BLWString& path, int32_t mode, int32_t flags)
{
    if (mode != BLFM_READ)
        return flags;
    sys::File file;
    Header header;
    if (!file.Open(ToOsPath(path), sys::FileMode::Read) || !ReadHeader(file, header))
        return 0;
    return static_cast<int32_t>(header.flags);
}

FSFinder* FSDeviceLocal::FindFirst(const BLWString& pattern)
{
    auto* finder = new FSFinderLocal;
    if (finder->FindFirst(pattern))
        return finder;
    delete finder;
    return nullptr;
}

BLWString FSDeviceLocal::GetRealPath(const BLWString& path)
{
    return path;
}

bool FSDeviceLocal::CreateDirectory(const BLWString& path)
{
    return sys::CreateFolder(ToOsPath(path));
}

bool FSDeviceLocal::RemoveDirectory(const BLWString& path)
{
    return sys::RemoveFolder(ToOsPath(path));
}

bool FSDeviceLocal::CopyFile(const BLWString& source, const BLWString& target)
{
    return sys::CopyFile(ToOsPath(source), ToOsPath(target));
}
