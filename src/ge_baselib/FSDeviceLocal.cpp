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

} // namespace

FSDeviceLocal::FSDeviceLocal() : FSDevice(BLWString(u"local")) {}

bool FSDeviceLocal::Exists(const BLWString& path)
{
    return sys::FileExists(ToOsPath(path));
}

bool FSDeviceLocal::Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags)
{
    auto data = std::make_unique<LocalFileData>();
    const std::string os = ToOsPath(path);

    if (mode == BLFM_READ)
    {
        if (!data->file.Open(os, sys::FileMode::Read))
            return false;
        const int64_t disk = data->file.Size();
        if (disk < 0 || disk > INT32_MAX)
            return false;
        Header header;
        int32_t size;
        if (!ReadHeader(data->file, header) || (header.flags & (BLFF_COMPRESSED | BLFF_SCRAMBLED)) == 0)
        {
            // A plain file, read from its first byte.
            if (data->file.Seek(0, sys::SeekOrigin::Begin) != 0)
                return false;
            *flags = 0;
            size = static_cast<int32_t>(disk);
        }
        else
        {
            *flags = static_cast<int32_t>(header.flags);
            if ((header.flags & BLFF_COMPRESSED) != 0)
            {
                // A size that deflate could not have produced from the bytes
                // on disk is a damaged header: refused before anyone trusts it.
                const auto claimed = static_cast<int32_t>(header.size);
                if (claimed < 0 || claimed > (disk - BLFile::kHeaderSize) * BLFile::kMaxInflateRatio)
                {
                    if (DebugMessages())
                        ConsolePrintf("!Failed to open compressed file.");
                    return false;
                }
                size = claimed;
            }
            else
                size = static_cast<int32_t>(disk - BLFile::kHeaderSize);
        }
        file->SetName(path);
        file->SetSize(size);
    }
    else if (mode == BLFM_WRITE || mode == BLFM_APPEND)
    {
        const sys::FileMode osMode = mode == BLFM_WRITE ? sys::FileMode::Write : sys::FileMode::Append;
        if (!data->file.Open(os, osMode))
        {
            if (DebugMessages())
                ConsolePrintf("?FSDeviceLocal: could not create file %S (error %08x)!", path.GetText(),
                              static_cast<unsigned>(data->file.LastError()));
            return false;
        }
        const bool flagged = (*flags & (BLFF_COMPRESSED | BLFF_SCRAMBLED)) != 0;
        if (mode == BLFM_WRITE)
        {
            if (flagged && !WriteHeader(data->file, *flags))
            {
                data->file.Close(false);
                return false;
            }
        }
        else
        {
            const int64_t disk = data->file.Size();
            if (disk < 0 || disk > INT32_MAX)
                return false;
            int32_t dataStart = 0;
            if (flagged)
            {
                // An existing file's header is never rewritten: flags append
                // only to a new file or to one made with the same flags.
                Header header;
                if (disk == 0)
                {
                    if (!WriteHeader(data->file, *flags))
                        return false;
                }
                else if (!ReadHeader(data->file, header) || header.flags != static_cast<uint32_t>(*flags))
                {
                    if (DebugMessages())
                        ConsolePrintf("?FSDeviceLocal: could not append to %S: its flags differ",
                                      path.GetText());
                    return false;
                }
                dataStart = BLFile::kHeaderSize;
            }
            const int64_t end = data->file.Seek(0, sys::SeekOrigin::End);
            if (end < 0)
                return false;
            // Appended data continues the file's positions, which the
            // scrambling keys depend on.
            const auto position = static_cast<int32_t>(end - dataStart);
            file->SetSize(position);
            file->SetPosition(position);
        }
    }
    else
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
    // A write that went wrong anywhere leaves the old file as it was.
    if (!data->file.Close(!file->HasError()))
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
