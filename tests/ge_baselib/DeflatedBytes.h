#pragma once

// A zlib stream of the bytes, sync-flushed and not finished, as compressed
// files hold it: for tests that write compressed files by hand.

#include "ge_baselib/BLFile.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

namespace vxtest
{

inline std::string Deflated(const std::string& bytes)
{
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_SYNC_FLUSH), Z_OK);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// A damaged compressed file of fileBytes bytes: a header that claims the
// most deflate could make of them, a stream that holds only `start`, then
// zeros, which no stream continues.
inline std::string ClaimingFile(const std::string& start, int64_t fileBytes)
{
    const auto le32 = [](uint32_t v)
    {
        std::string b(4, '\0');
        for (int k = 0; k < 4; ++k)
            b[static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
        return b;
    };
    const auto claim = static_cast<uint32_t>((fileBytes - BLFile::kHeaderSize) * BLFile::kMaxInflateRatio);
    std::string file = le32(BLFile::kHeaderMagicStart) + le32(BLFF_COMPRESSED) + le32(claim) + le32(0) +
                       le32(BLFile::kHeaderMagicEnd) + Deflated(start);
    file.resize(static_cast<size_t>(fileBytes), '\0');
    return file;
}

} // namespace vxtest
