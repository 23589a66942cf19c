/*
 * Serves whole-file reads and existence checks through a replaceable reader and probe, and checks
 * the references found inside files. ReadWholeFile goes to the installed reader, or to C stdio
 * when there is none; FileExists asks the probe first and falls back to a full read. Reader and
 * probe are function-local statics, so they exist at their first use. Install the probe after the
 * reader, because SetFileReader clears it.
 */
#include "platform/kit/KitFile.h"

#include <cstdio>

namespace kit
{

namespace
{

FileReader& Reader()
{
    static FileReader reader;
    return reader;
}

uint64_t g_readerChanges = 0;

FileProbe& Probe()
{
    static FileProbe probe;
    return probe;
}

bool ReadPlainFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr)
        return false;
    bool ok = false;
    if (std::fseek(f, 0, SEEK_END) == 0)
    {
        const long size = std::ftell(f);
        // ftell gives -1 on failure, which the first test rejects before the cast.
        if (size >= 0 && static_cast<uint64_t>(size) <= kMaxKitFileSize && std::fseek(f, 0, SEEK_SET) == 0)
        {
            bytes.resize(static_cast<size_t>(size));
            // An empty file counts as read; no fread is made for it.
            ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        }
    }
    std::fclose(f);
    if (!ok)
        bytes.clear();
    return ok;
}

} // namespace

void SetFileReader(FileReader reader)
{
    Reader() = std::move(reader);
    Probe() = nullptr;
    ++g_readerChanges;
}

uint64_t GetFileReaderChangeCount()
{
    return g_readerChanges;
}

void SetFileProbe(FileProbe probe)
{
    Probe() = std::move(probe);
}

bool FileExists(const std::string& name)
{
    if (name.empty())
        return false;
    if (Probe())
        return Probe()(name);
    std::vector<uint8_t> bytes;
    return ReadWholeFile(name, bytes);
}

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (name.empty())
        return false;
    if (Reader())
        return Reader()(name, bytes);
    return ReadPlainFile(name, bytes);
}

std::string FolderOf(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    if (slash == std::string::npos)
    {
        // "base:model.gltf": the device is the folder.
        const size_t colon = name.find(':');
        return colon == std::string::npos ? std::string() : name.substr(0, colon + 1);
    }
    return name.substr(0, slash + 1);
}

bool IsContainedReference(const std::string& reference)
{
    if (reference.empty() || reference[0] == '/' || reference[0] == '\\')
        return false;
    if (reference.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // Each pass tests one whole component: "a/../b" gives "a", then "..", and is refused, while
    // "a..b" passes.
    while (start <= reference.size())
    {
        size_t end = reference.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = reference.size();
        if (reference.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace kit
