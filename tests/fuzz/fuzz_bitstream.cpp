// Network messages: a received bit stream decoded (the adaptive Huffman code
// of compressed messages) and read as a memory archive, value after value.

#include "ArchiveRounds.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (NetInstallBitStreamFactory(), true);
    (void)installed;
    NetBitStream received;
    received.WriteBytes(data, static_cast<int>(size));
    std::unique_ptr<NetBitStream> decoded(received.Decompress());
    received.Reset(1);
    EMemoryArchive archive(received);
    EArchiveStringTable table;
    for (int round = 0; round < 64 && vxfuzz::ReadRound(archive, table); ++round)
    {
    }
    return 0;
}
