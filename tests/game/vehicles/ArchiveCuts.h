#pragma once
// Readers over what a memory archive holds, whole or cut after a number of
// bits, for the record and delta tests of vehicles and their equipment.

#include "ge_baselib/EMemoryArchive.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace archivecuts
{

// A reader from the start of what the archive holds, with the version the
// readers compare.
inline std::unique_ptr<EMemoryArchive> Readable(EMemoryArchive& written, int32_t version = 0)
{
    auto readable = std::make_unique<EMemoryArchive>(*written.GetStream());
    readable->SetVersion(version);
    return readable;
}

// The first bits of a written archive, readable from their start.
inline std::unique_ptr<EMemoryArchive> Cut(EMemoryArchive& written, int32_t bits, int32_t version = 0)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(written.GetSize() + 7) / 8 + 1);
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    EMemoryArchive cut;
    cut.AppendBits(bytes.data(), bits);
    auto readable = std::make_unique<EMemoryArchive>(*cut.GetStream());
    readable->SetVersion(version);
    return readable;
}

} // namespace archivecuts
