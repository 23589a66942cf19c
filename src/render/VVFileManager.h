#pragma once
// The engine's files through the program's devices. Every texture, model and
// shader the kit opens goes through BLFileSystem (mounts and mod overlays
// included) with the texture naming fallbacks applied, and every file reports
// one time stamp, which Touch moves on so that a mod switch reloads textures.
//
// Choices of this file manager:
// - Open, Exists and Create join a data directory and a name with "/".
// - Create without a device writes below the first non-empty data directory.
// - A name that Open or Exists did not find is remembered as missing and not
//   looked for again until the file system reports a change (a file written,
//   a mount or device changed), a data directory is set or Touch runs (a mod
//   switch). Textures a model names but the data lacks are asked every frame.
// - A name without a device stays inside the program's folder tree: an
//   absolute or drive-prefixed name, or a joined path that leaves the tree, is
//   neither found nor created (names come from mods' models and prototypes).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

class BLFile;

// The kit's file time.
struct VFileTime
{
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    uint64_t sequence = 0; // orders two stamps taken within one second

    bool operator==(const VFileTime&) const = default;
    bool IsLaterThan(const VFileTime& other) const;
};

class VVFileInStream
{
public:
    VVFileInStream(BLFile* file, const std::string& name);
    ~VVFileInStream();
    VVFileInStream(const VVFileInStream&) = delete;
    VVFileInStream& operator=(const VVFileInStream&) = delete;

    // Bytes read, -1 without a file; sets the end flag at the file's end.
    int32_t Read(void* buffer, int32_t bytes);
    // Origin 0 start, 1 current, 2 end; the new position, -1 without a file.
    int32_t SetPos(int32_t offset, int32_t origin);
    int32_t GetPos() const;
    int32_t GetSize() const;
    bool IsEof() const { return mEof; }
    const char* GetFileName() const { return mName.c_str(); }
    // Closes the file and clears the name.
    void Close();

private:
    bool mEof = false;
    BLFile* mFile = nullptr;
    std::string mName;
};

class VVFileOutStream
{
public:
    VVFileOutStream(BLFile* file, const std::string& name);
    ~VVFileOutStream();
    VVFileOutStream(const VVFileOutStream&) = delete;
    VVFileOutStream& operator=(const VVFileOutStream&) = delete;

    int32_t Write(const void* buffer, int32_t bytes);
    void Flush() {}
    const char* GetFileName() const { return mName.c_str(); }
    void Close();

private:
    BLFile* mFile = nullptr;
    std::string mName;
};

class VVFileManager
{
public:
    static constexpr int kDataDirectoryCount = 8;

    VVFileManager();
    virtual ~VVFileManager() = default;

    const char* GetName() const { return "VVFileManager"; }
    std::unique_ptr<VVFileInStream> Open(const char* name, int32_t flags = 0);
    std::unique_ptr<VVFileOutStream> Create(const char* name, int32_t flags = 0);
    bool Exists(const char* name);
    bool GetTimeStamp(const char* name, VFileTime& stamp) const;
    int GetDataDirectoryCount() const { return kDataDirectoryCount; }
    bool SetDataDirectory(int index, const char* directory);
    // Null for an empty directory or an index out of range.
    const char* GetDataDirectory(int index) const;

    // Every file's stamp becomes the local time now. Always true.
    bool Touch();

    // The texture naming fallbacks; a rewritten name stays valid until the
    // next rewrite.
    static const char* ResolveTextureName(const char* name);
    // "@...:rest" -> "rest"; any other name unchanged.
    static const char* StripPrefix(const char* name);

    // The program's manager, made by the render start-up (null before).
    static VVFileManager* Get();
    static void Install(std::unique_ptr<VVFileManager> manager);

private:
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

    // Whether the name is remembered as missing; forgets every name first
    // when the file system changed since.
    bool IsKnownMissing(const NameSet& names, const char* name);
    void ForgetMissing();

    std::array<std::string, kDataDirectoryCount> mDataDirectories;
    VFileTime mTimeStamp;
    // Exists' missing names, asked directly and by the texture rules (which
    // do not apply the rules again), and Open's.
    NameSet mMissingExists[2];
    NameSet mMissingOpen;
    const void* mMissingFileSystem = nullptr;
    uint64_t mMissingChanges = 0;
};

// Makes the program's manager with the render start-up's data directories
// ("../media/vbase", "../media") and routes the kit's file reads through it.
void InstallEngineFileManager();
