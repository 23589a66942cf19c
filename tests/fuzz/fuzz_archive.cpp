// Archive files and the archive string table: EArchive::Open (with and
// without preloading, chosen by the input's length) and rounds of every kind
// of value until the file runs dry.

#include "ArchiveRounds.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    const BLWString url = vxfuzz::PutFile("fuzz.arc", data, size);
    EArchive archive;
    void* header = nullptr;
    int32_t length = 0;
    if (!archive.Open(url.GetText(), &header, &length, BLFM_READ, size % 2 == 0))
        return 0;
    kit::HeapFree(header);
    EArchiveStringTable table;
    for (int round = 0; round < 64 && vxfuzz::ReadRound(archive, table); ++round)
    {
    }
    return 0;
}
