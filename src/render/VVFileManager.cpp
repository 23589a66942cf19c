/*
 * Names coming from the kit and the engine are resolved here to files of BLFileSystem and handed
 * out as streams that own those files. A name first passes the texture rules and loses its "@...:"
 * prefix, then is tried on its device or in each data directory in turn, and last by its bare file
 * name in "base:basedata/". Three global flags stop the rules and fallbacks from calling
 * themselves again through Exists and Open. Names that failed are kept in sets which are emptied
 * whenever the answer could have changed. InstallEngineFileManager has to run before the kit can
 * read through the manager.
 */
#include "render/VVFileManager.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/FSDevice.h"
#include "platform/kit/KitFile.h"

#include <cstring>
#include <ctime>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

// Re-entrancy guards: the texture rules, the fallback of Exists and the last
// fallback of Open. Main thread only, like the kit's loaders.
bool gResolving = false;
bool gExistsFallback = false;
bool gOpenFallback = false;
// One buffer serves each rewrite; Open and Exists copy the result into a std::string at once.
char gResolved[1024];

// Built on the first call, so Get gives null rather than an unconstructed pointer when it runs
// before Install.
std::unique_ptr<VVFileManager>& Installed()
{
    static std::unique_ptr<VVFileManager> manager;
    return manager;
}

// The destructor writes false, not the former value, so a guard may only be made while its flag is
// false. The callers test the flag first.
class Guard
{
public:
    explicit Guard(bool& flag) : mFlag(flag) { mFlag = true; }
    ~Guard() { mFlag = false; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& mFlag;
};

BLWString Wide(const std::string& text)
{
    return FSDevice::FromOsPath(text);
}

// A device name stands before the first ':' and has two letters or more, so
// "c:" is a drive, not a device.
bool HasDevice(const std::string& name)
{
    // npos is larger than 2 as well, so it needs its own test. "base:a.dds" has its colon at 4 and
    // names a device, "c:/a.dds" has it at 1 and does not.
    const size_t colon = name.find(':');
    return colon != std::string::npos && colon >= 2;
}

// The name's file name and extension, below "base:basedata/".
std::string BaseDataName(const std::string& name)
{
    // All folders and the device are dropped: "tex:walls\brick.dds" becomes
    // "base:basedata/brick.dds".
    const size_t cut = name.find_last_of("/\\:");
    return "base:basedata/" + (cut == std::string::npos ? name : name.substr(cut + 1));
}

// A device-less name joined to a data directory must stay inside the
// program's folder tree.
bool AllowedPlain(const std::string& name)
{
    // Judges only the form of the name. Parts such as ".." pass here and are left to InTree, which
    // sees the joined path.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
        return false;
    return true;
}

bool InTree(const std::string& path)
{
    return FSDevice::IsInTree(Wide(path), FSDevice::Tree::Program, true);
}

// The stream takes over the opened file and closes it. streamName is what the stream reports as
// its name and may differ from the path.
std::unique_ptr<VVFileInStream> OpenForReading(const std::string& path, const std::string& streamName)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (files == nullptr)
        return nullptr;
    BLFile* file = files->Open(Wide(path), BLFM_READ, true, 0);
    if (file == nullptr)
        return nullptr;
    return std::make_unique<VVFileInStream>(file, streamName);
}

// Without a manager or a stream, bytes stays as it was; a read that fails later leaves it empty.
// An empty file counts as read, with no bytes.
bool ReadThroughManager(const std::string& name, std::vector<uint8_t>& bytes)
{
    VVFileManager* manager = VVFileManager::Get();
    if (manager == nullptr)
        return false;
    std::unique_ptr<VVFileInStream> stream = manager->Open(name.c_str());
    if (stream == nullptr)
        return false;
    const int32_t size = stream->GetSize();
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    bool read = size >= 0 && static_cast<uint64_t>(size) <= kit::kMaxKitFileSize;
    bytes.clear();
    // A compressed file's size is only its header's claim: grow with the bytes
    // that really arrive.
    uint8_t chunk[65536];
    while (read && !stream->IsEof())
    {
        const int32_t n = stream->Read(chunk, static_cast<int32_t>(sizeof(chunk)));
        // The limit is checked before the insert, so bytes never grows past it. A read of 0 ends
        // the loop, as the end flag of a fresh stream is still false even for an empty file.
        if (n < 0 || bytes.size() + static_cast<size_t>(n) > kit::kMaxKitFileSize)
            read = false;
        else if (n == 0)
            break;
        else
            bytes.insert(bytes.end(), chunk, chunk + n);
    }
    stream->Close();
    if (!read)
        bytes.clear();
    return read;
}

} // namespace

bool VFileTime::IsLaterThan(const VFileTime& other) const
{
    // Compares from year down to sequence, so the first differing field decides: day 2 at 00:00:00
    // is later than day 1 at 23:59:59.
    return std::tie(year, month, day, hour, minute, second, sequence) >
           std::tie(other.year, other.month, other.day, other.hour, other.minute, other.second,
                    other.sequence);
}

VVFileInStream::VVFileInStream(BLFile* file, const std::string& name) : mFile(file), mName(name) {}

VVFileInStream::~VVFileInStream()
{
    Close();
}

int32_t VVFileInStream::Read(void* buffer, int32_t bytes)
{
    if (mFile == nullptr)
        return -1;
    const int32_t n = mFile->Read(buffer, bytes);
    // The position decides, not a short read: taking exactly the last byte already sets the flag.
    if (mFile->GetPosition() >= mFile->GetSize())
        mEof = true;
    return n;
}

int32_t VVFileInStream::SetPos(int32_t offset, int32_t origin)
{
    if (mFile == nullptr)
        return -1;
    // the file counts 1 from the end and 2 from the current position
    const int32_t fileOrigin = origin == 1 ? 2 : origin == 2 ? 1 : origin;
    mFile->Seek(offset, fileOrigin);
    // Worked out anew, so seeking back from the end lets a loop on IsEof go on.
    mEof = mFile->GetPosition() >= mFile->GetSize();
    return mFile->GetPosition();
}

int32_t VVFileInStream::GetPos() const
{
    return mFile == nullptr ? -1 : mFile->GetPosition();
}

int32_t VVFileInStream::GetSize() const
{
    return mFile == nullptr ? -1 : mFile->GetSize();
}

void VVFileInStream::Close()
{
    // May be called twice, as the destructor calls it again after an explicit Close. With the file
    // system already gone, the file is deleted directly.
    if (mFile != nullptr)
    {
        if (BLFileSystem* files = BLFileSystem::GetInstance())
            files->Close(mFile);
        else
            delete mFile;
        mFile = nullptr;
    }
    mName.clear();
}

VVFileOutStream::VVFileOutStream(BLFile* file, const std::string& name) : mFile(file), mName(name) {}

VVFileOutStream::~VVFileOutStream()
{
    Close();
}

int32_t VVFileOutStream::Write(const void* buffer, int32_t bytes)
{
    return mFile == nullptr ? -1 : mFile->Write(buffer, bytes);
}

void VVFileOutStream::Close()
{
    if (mFile != nullptr)
    {
        if (BLFileSystem* files = BLFileSystem::GetInstance())
            files->Close(mFile);
        else
            delete mFile;
        mFile = nullptr;
    }
    mName.clear();
}

VVFileManager::VVFileManager()
{
    Touch();
}

bool VVFileManager::IsKnownMissing(const NameSet& names, const char* name)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    const uint64_t changes = files == nullptr ? 0 : files->GetChangeCount();
    // The pointer is compared too, because another file system could stand at the same change
    // count.
    if (files != mMissingFileSystem || changes != mMissingChanges)
    {
        ForgetMissing();
        mMissingFileSystem = files;
        mMissingChanges = changes;
        return false;
    }
    // NameHash is transparent, so the lookup builds no std::string for names that are asked every
    // frame.
    return names.find(std::string_view(name)) != names.end();
}

void VVFileManager::ForgetMissing()
{
    for (NameSet& names : mMissingExists)
        names.clear();
    mMissingOpen.clear();
}

bool VVFileManager::Touch()
{
    ForgetMissing();
    // Shared by all managers, so a manager made within the same second still gets a later stamp.
    static uint64_t sequence = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 100 and 0 become 2000 and 1.
    mTimeStamp = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     ++sequence};
    return true;
}

bool VVFileManager::GetTimeStamp(const char* /*name*/, VFileTime& stamp) const
{
    stamp = mTimeStamp;
    return true;
}

bool VVFileManager::SetDataDirectory(int index, const char* directory)
{
    if (index < 0 || index >= kDataDirectoryCount)
        return false;
    // A name missing below the old directories may exist below the new one.
    ForgetMissing();
    // Null is stored as an empty slot, which Open, Exists and Create skip.
    mDataDirectories[static_cast<size_t>(index)] = directory == nullptr ? "" : directory;
    return true;
}

const char* VVFileManager::GetDataDirectory(int index) const
{
    if (index < 0 || index >= kDataDirectoryCount || mDataDirectories[static_cast<size_t>(index)].empty())
        return nullptr;
    return mDataDirectories[static_cast<size_t>(index)].c_str();
}

const char* VVFileManager::StripPrefix(const char* name)
{
    if (name == nullptr || name[0] != '@')
        return name;
    // Cuts at the first colon, so "@x:base:a.dds" still keeps its device as "base:a.dds". The
    // result points into the given string.
    const char* colon = std::strchr(name, ':');
    return colon == nullptr ? name : colon + 1;
}

const char* VVFileManager::ResolveTextureName(const char* name)
{
    if (name == nullptr || gResolving)
        return name;
    VVFileManager* manager = Get();
    if (manager == nullptr)
        return name;
    // Exists calls ResolveTextureName itself. With gResolving set, that inner call returns the
    // name untouched, which ends the recursion.
    auto missing = [manager](const char* test)
    {
        Guard guard(gResolving);
        return !manager->Exists(test);
    };
    if (const char* at = std::strstr(name, "_c.dds"); at != nullptr && missing(name))
    {
        const size_t keep = static_cast<size_t>(at - name);
        // The 5 bytes are ".dds" and its closing zero. "rock_c.dds" has keep 4 and gives
        // "rock.dds"; a name too long for the buffer is returned unchanged.
        if (keep + 5 < sizeof(gResolved))
        {
            std::memcpy(gResolved, name, keep);
            std::memcpy(gResolved + keep, ".dds", 5);
            return gResolved;
        }
        return name;
    }
    if (std::strstr(name, "_n.dds") != nullptr && missing(name))
        return "NoNormals.dds";
    if (std::strstr(name, "_s.dds") != nullptr && missing(name))
        return "_black.tga";
    return name;
}

std::unique_ptr<VVFileInStream> VVFileManager::Open(const char* fileName, int32_t /*flags*/)
{
    if (fileName == nullptr)
        return nullptr;
    // A nested call during the last fallback skips that fallback for plain names, so its miss is
    // not final and must not be remembered.
    const bool remember = !gOpenFallback;
    if (remember && IsKnownMissing(mMissingOpen, fileName))
        return nullptr;
    auto missing = [this, remember, fileName]() -> std::unique_ptr<VVFileInStream>
    {
        // The name is stored as it was asked, so the next request is answered before the texture
        // rules run.
        if (remember)
            mMissingOpen.emplace(fileName);
        return nullptr;
    };
    const std::string name = StripPrefix(ResolveTextureName(fileName));
    if (HasDevice(name))
    {
        if (auto stream = OpenForReading(name, name))
            return stream;
        const std::string fallback = BaseDataName(name);
        if (auto stream = OpenForReading(fallback, fallback))
            return stream;
        return missing();
    }
    // A refused name gets no fallback either: "c:/a.dds" is not looked for as "a.dds" in the base
    // data.
    if (!AllowedPlain(name))
        return nullptr;
    BLFileSystem* files = BLFileSystem::GetInstance();
    // The order of the slots is the priority: the first directory that holds the file wins.
    for (const std::string& directory : mDataDirectories)
    {
        if (directory.empty() || files == nullptr)
            continue;
        const std::string path = directory + "/" + name;
        if (InTree(path) && files->Exists(Wide(path), true))
            if (auto stream = OpenForReading(path, name))
                return stream;
    }
    if (gOpenFallback)
        return nullptr;
    Guard guard(gOpenFallback);
    if (auto stream = OpenForReading(BaseDataName(name), name))
        return stream;
    return missing();
}

std::unique_ptr<VVFileOutStream> VVFileManager::Create(const char* fileName, int32_t /*flags*/)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (fileName == nullptr || files == nullptr)
        return nullptr;
    // The texture rules are left out here, so that a file is written under the name asked for.
    const std::string name = StripPrefix(fileName);
    std::string path;
    if (HasDevice(name))
        path = name;
    else if (AllowedPlain(name))
    {
        for (const std::string& directory : mDataDirectories)
            if (!directory.empty())
            {
                path = directory + "/" + name;
                break;
            }
        // The path is still empty when no data directory is set.
        if (path.empty() || !InTree(path))
            return nullptr;
    }
    else
        return nullptr;
    BLFile* file = files->Open(Wide(path), BLFM_WRITE, false, 0);
    if (file == nullptr)
        return nullptr;
    return std::make_unique<VVFileOutStream>(file, name);
}

bool VVFileManager::Exists(const char* fileName)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (fileName == nullptr || files == nullptr)
        return false;
    const bool remember = !gExistsFallback;
    // Two sets, because the answers differ: "rock_c.dds" can be missing for the texture rules yet
    // exist for a direct caller, who is given "rock.dds".
    NameSet& missing = mMissingExists[gResolving ? 1 : 0];
    if (remember && IsKnownMissing(missing, fileName))
        return false;
    const std::string name = StripPrefix(ResolveTextureName(fileName));
    bool found = false;
    if (HasDevice(name))
        found = files->Exists(Wide(name), true);
    else if (AllowedPlain(name))
        for (const std::string& directory : mDataDirectories)
        {
            if (directory.empty())
                continue;
            const std::string path = directory + "/" + name;
            if (InTree(path) && files->Exists(Wide(path), true))
            {
                found = true;
                break;
            }
        }
    else
        return false;
    if (found || gExistsFallback)
        return found;
    {
        Guard guard(gExistsFallback);
        // The inner call gets a device name and, with gExistsFallback set, returns after that
        // single test.
        found = Exists(BaseDataName(name).c_str());
    }
    if (!found && remember)
        missing.emplace(fileName);
    return found;
}

VVFileManager* VVFileManager::Get()
{
    return Installed().get();
}

void VVFileManager::Install(std::unique_ptr<VVFileManager> manager)
{
    // Destroys the former manager, so pointers from an earlier Get must not be kept across this
    // call.
    Installed() = std::move(manager);
}

void InstallEngineFileManager()
{
    auto manager = std::make_unique<VVFileManager>();
    for (int i = 0; i < VVFileManager::kDataDirectoryCount; ++i)
        manager->SetDataDirectory(i, nullptr);
    manager->SetDataDirectory(0, "../media/vbase");
    manager->SetDataDirectory(1, "../media");
    VVFileManager::Install(std::move(manager));
    // Reader and probe ask Get on each call, so they follow a manager installed later.
    kit::SetFileReader(ReadThroughManager);
    kit::SetFileProbe(
        [](const std::string& name)
        {
            VVFileManager* files = VVFileManager::Get();
            return files != nullptr && files->Exists(name.c_str());
        });
}
