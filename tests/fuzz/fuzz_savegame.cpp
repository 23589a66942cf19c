// The save-game header as the pages that list save games read it
// (ReadSaveGameHeader) and its record's own reader (SaveGameHeader::
// FromBytes). The first byte picks the input's shape: bit 0 clear, the rest
// is the whole archive file; bit 0 set, the rest is the header block's first
// bytes (the block is filled up with zeros to its size) in a well-formed
// archive file. A header that reads has a comment that ends within its
// units and a thumbnail that fits its room.

#include "FuzzSupport.h"
#include "HeaderFiles.h"
#include "game/controller/Game.h"

#include <cstdio>
#include <cstdlib>

namespace
{

void Check(const SaveGameHeader& header)
{
    bool ended = false;
    for (char16_t unit : header.comment)
        ended = ended || unit == 0;
    if (!ended)
    {
        std::fprintf(stderr, "a save game's comment does not end within its units\n");
        std::abort();
    }
    // a thumbnail fits its room (the pages that list save games read
    // width x height x bytes per pixel of it)
    if (header.thumbWidth < 0 || header.thumbWidth > SaveGameHeader::kThumbWidth || header.thumbHeight < 0 ||
        header.thumbHeight > SaveGameHeader::kThumbHeight || header.thumbBytesPerPixel < 0 ||
        header.thumbBytesPerPixel > SaveGameHeader::kThumbBytesPerPixel ||
        header.thumbnail.size() != static_cast<size_t>(SaveGameHeader::kThumbBytes))
    {
        std::fprintf(stderr, "a save game's thumbnail has dimensions %d x %d x %d\n", header.thumbWidth,
                     header.thumbHeight, header.thumbBytesPerPixel);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    const bool wrapped = (data[0] & 1) != 0;
    ++data;
    --size;
    SaveGameHeader direct;
    if (direct.FromBytes(data, static_cast<int32_t>(size)))
        Check(direct);
    BLWString url;
    if (wrapped)
    {
        const std::string file = vxfuzz::ArchiveWithHeader(SaveGameHeader::kSize, data, size, data, 0);
        url = vxfuzz::PutFile("fuzz.sav", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    }
    else
        url = vxfuzz::PutFile("fuzz.sav", data, size);
    SaveGameHeader header;
    if (ReadSaveGameHeader(url, header))
        Check(header);
    return 0;
}
