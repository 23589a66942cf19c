// Message compression: 1 KiB messages of small integers and repeated
// identifiers through the adaptive Huffman code, beside zlib's Huffman-only
// raw deflate.

#include "BenchSupport.h"

#include "net/NetBitStream.h"
#include "net/NetHuffmanCodec.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

// Times packing and unpacking 64 fixed messages of 1 KiB, one message at a time. Messages() builds
// the plain bytes once; our side copies them into NetBitStream objects, while the zlib side packs
// them straight from the vectors. The decompress benchmarks do their packing before the loop and
// abort if a message does not come back at its full length. An iteration handles the whole set, so
// items per second means messages per second.
constexpr int kMessages = 64;
constexpr size_t kMessageBytes = 1024;

const std::vector<std::vector<uint8_t>>& Messages()
{
    static std::vector<std::vector<uint8_t>> messages;
    if (messages.empty())
    {
        uint32_t seed = 4100;
        auto next = [&]()
        {
            // The upper 16 bits are returned because the low bits of such a generator repeat after
            // very short cycles, which would show in the small remainders taken below.
            seed = seed * 1103515245u + 12345u;
            return seed >> 16;
        };
        for (int m = 0; m < kMessages; ++m)
        {
            std::vector<uint8_t> bytes;
            while (bytes.size() < kMessageBytes)
            {
                // About one item in four is an identifier from "unit_0" to "unit_11"; the others
                // are a value below 32 followed by a zero byte, like a small 16-bit integer in
                // little-endian order.
                if (next() % 4 == 0)
                {
                    const std::string id = "unit_" + std::to_string(next() % 12);
                    bytes.insert(bytes.end(), id.begin(), id.end());
                }
                else
                {
                    const uint32_t value = next() % 32;
                    bytes.push_back(static_cast<uint8_t>(value));
                    bytes.push_back(0);
                }
            }
            // The last item can run past the end: seven characters added at 1023 bytes make 1030.
            // Cutting to exactly 1024 is what lets the decompress benchmarks test for a fixed
            // length.
            bytes.resize(kMessageBytes);
            messages.push_back(std::move(bytes));
        }
    }
    return messages;
}

// One stream per message, in the same order. Each raw pointer from CreateStream goes straight into
// a unique_ptr, so the returned vector owns the streams.
std::vector<std::unique_ptr<NetBitStream>> OurStreams()
{
    std::vector<std::unique_ptr<NetBitStream>> streams;
    for (const auto& bytes : Messages())
    {
        std::unique_ptr<NetBitStream> stream(CreateStream());
        stream->WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
        streams.emplace_back(std::move(stream));
    }
    return streams;
}

void OursCompress(benchmark::State& state)
{
    const auto streams = OurStreams();
    for (auto _ : state)
    {
        for (const auto& stream : streams)
        {
            // Compress returns a new stream that the caller owns. It is freed at the end of each
            // pass, so its creation and release are part of the measured time.
            std::unique_ptr<NetBitStream> packed(stream->Compress());
            benchmark::DoNotOptimize(packed->GetBitLength());
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void OursDecompress(benchmark::State& state)
{
    std::vector<std::unique_ptr<NetBitStream>> packed;
    // The temporary vector lives until this loop ends, and the packed streams are separate objects
    // that outlast it.
    for (const auto& stream : OurStreams())
        packed.emplace_back(stream->Compress());
    for (auto _ : state)
    {
        for (const auto& stream : packed)
        {
            // The previous iteration has read this stream, so it is reset before it is unpacked
            // again.
            stream->Reset(1);
            std::unique_ptr<NetBitStream> plain(stream->Decompress());
            // The length is in bits: 1024 * 8 = 8192.
            if (plain == nullptr || plain->GetBitLength() != kMessageBytes * 8)
                std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

// Keeps one zlib state for many messages. Pack resets it each time, so messages stay independent
// without setting the state up again. The negative window size selects raw deflate with no header
// or checksum, and Z_HUFFMAN_ONLY turns off the search for repeated strings.
struct Deflater
{
    z_stream mZ{};
    Deflater() { deflateInit2(&mZ, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_HUFFMAN_ONLY); }
    ~Deflater() { deflateEnd(&mZ); }
    size_t Pack(const uint8_t* in, size_t size, uint8_t* out, size_t room)
    {
        deflateReset(&mZ);
        mZ.next_in = const_cast<uint8_t*>(in);
        mZ.avail_in = static_cast<uInt>(size);
        mZ.next_out = out;
        mZ.avail_out = static_cast<uInt>(room);
        // The whole message goes through in one call, and Z_STREAM_END comes back only if all
        // output fitted into `room`. The 4096 bytes the callers give are ample for 1 KiB.
        if (deflate(&mZ, Z_FINISH) != Z_STREAM_END)
            std::abort();
        return room - mZ.avail_out;
    }
};

// The unpacking side, reset per message in the same way. Its window size must be negative too, or
// zlib would look for a header that Deflater does not write.
struct Inflater
{
    z_stream mZ{};
    Inflater() { inflateInit2(&mZ, -15); }
    ~Inflater() { inflateEnd(&mZ); }
    size_t Unpack(const uint8_t* in, size_t size, uint8_t* out, size_t room)
    {
        inflateReset(&mZ);
        mZ.next_in = const_cast<uint8_t*>(in);
        mZ.avail_in = static_cast<uInt>(size);
        mZ.next_out = out;
        mZ.avail_out = static_cast<uInt>(room);
        if (inflate(&mZ, Z_FINISH) != Z_STREAM_END)
            std::abort();
        return room - mZ.avail_out;
    }
};

void ZlibCompress(benchmark::State& state)
{
    Deflater deflater;
    uint8_t out[4096];
    for (auto _ : state)
    {
        for (const auto& bytes : Messages())
            benchmark::DoNotOptimize(deflater.Pack(bytes.data(), bytes.size(), out, sizeof out));
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void ZlibDecompress(benchmark::State& state)
{
    Deflater deflater;
    Inflater inflater;
    std::vector<std::vector<uint8_t>> packed;
    for (const auto& bytes : Messages())
    {
        std::vector<uint8_t> out(4096);
        // Pack runs first, into the full 4096 bytes; its return value then trims the vector to the
        // packed length.
        out.resize(deflater.Pack(bytes.data(), bytes.size(), out.data(), out.size()));
        packed.push_back(std::move(out));
    }
    uint8_t plain[4096];
    for (auto _ : state)
    {
        for (const auto& bytes : packed)
        {
            if (inflater.Unpack(bytes.data(), bytes.size(), plain, sizeof plain) != kMessageBytes)
                std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

} // namespace

void bench::RegisterMessages()
{
    // The program's one codec, as the network's start-up makes it.
    NetHuffmanCodec::Create();
    // With no iteration count given, Add lets the benchmark library choose one from a minimum
    // time, which suits these short passes.
    Add("message_compress_64x1KiB/ours", OursCompress);
    Add("message_compress_64x1KiB/zlib_huffman", ZlibCompress);
    Add("message_decompress_64x1KiB/ours", OursDecompress);
    Add("message_decompress_64x1KiB/zlib_huffman", ZlibDecompress);
    AddGoal("message compress, 1 KiB messages vs zlib Huffman-only", "message_compress_64x1KiB/ours",
            "message_compress_64x1KiB/zlib_huffman", 3.0);
    AddGoal("message decompress, 1 KiB messages vs zlib Huffman-only", "message_decompress_64x1KiB/ours",
            "message_decompress_64x1KiB/zlib_huffman", 3.0);
}
