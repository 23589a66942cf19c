#pragma once
// Archive files whose header block is larger than a fuzz input may be (the
// save-game header and the recordings' header, 125040 bytes each): a target
// takes the header's first bytes and the body from its input and puts them
// together here as the archive's writer lays a file out (the untyped flag
// byte, the header's length and bytes, then the values).

#include <cstddef>
#include <cstdint>
#include <string>

namespace vxfuzz
{

// The header is the given bytes, cut or filled with zeros to headerSize.
inline std::string ArchiveWithHeader(int32_t headerSize, const uint8_t* header, size_t headerBytes,
                                     const uint8_t* body, size_t bodyBytes)
{
    std::string file(1, '\0');
    for (int k = 0; k < 4; ++k)
        file.push_back(static_cast<char>(static_cast<uint32_t>(headerSize) >> (8 * k)));
    const size_t kept =
        headerBytes < static_cast<size_t>(headerSize) ? headerBytes : static_cast<size_t>(headerSize);
    file.append(reinterpret_cast<const char*>(header), kept);
    file.append(static_cast<size_t>(headerSize) - kept, '\0');
    file.append(reinterpret_cast<const char*>(body), bodyBytes);
    return file;
}

} // namespace vxfuzz
