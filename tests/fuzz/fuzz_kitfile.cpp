// The kit's file reader as the program installs it: kit::ReadWholeFile
// through the program's devices on any bytes, plain or behind a flag header
// (compressed, scrambled). What the kit reads of a file is what a plain
// read of the same file through the file system gives first.

#include "FuzzSupport.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLKitFiles.h"
#include "platform/kit/KitFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static const bool installed = (InstallKitFileReader(), true);
    (void)installed;
    const BLWString url = vxfuzz::PutFile("fuzz.kit", data, size);
    std::vector<uint8_t> bytes;
    if (!kit::ReadWholeFile(url.ToNarrow().GetText(), bytes))
    {
        if (!bytes.empty())
        {
            std::fprintf(stderr, "a file that failed to read left bytes behind\n");
            std::abort();
        }
        return 0;
    }
    // the same bytes as the file system's own reads, piece by piece
    BLFileSystem* fs = BLFileSystem::GetInstance();
    BLFile* file = fs->Open(url, BLFM_READ, true, 0);
    if (file == nullptr)
    {
        std::fprintf(stderr, "a file the kit read does not open\n");
        std::abort();
    }
    std::vector<uint8_t> again;
    uint8_t piece[97];
    for (int32_t got = 0; (got = file->Read(piece, sizeof piece)) > 0;)
        again.insert(again.end(), piece, piece + got);
    fs->Close(file);
    // the kit stops at the size the file states, which a damaged compressed
    // file may read past; what it read is the file's beginning
    if (bytes.size() > again.size() || !std::equal(bytes.begin(), bytes.end(), again.begin()))
    {
        std::fprintf(stderr,
                     "the kit read %zu bytes that are not the file's first ones (the file holds %zu)\n",
                     bytes.size(), again.size());
        std::abort();
    }
    return 0;
}
