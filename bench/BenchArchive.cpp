// The memory archive: typed records (ints, floats, short texts) written and
// read back, beside memcpy into a growing buffer with a malloc per text.

#include "BenchSupport.h"

#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitMemory.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

// Measures writing and reading one fixed list of typed records through EMemoryArchive, beside
// plain memcpy into a byte vector. Records() builds the list once, and both sides walk it in the
// same order. The read benchmarks first fill an archive or buffer with the matching write routine,
// then time only the reading. Fields have no tags, so each reader must take them in the order its
// writer put them. Throughput is reported against the nominal kTargetBytes.
constexpr size_t kTargetBytes = 100 * 1000 * 1000;

// The index in Records() is taken modulo 8, so the entry count and that 8 must change together. No
// text is empty, so text[0] in the read loops is a real character.
const char* const kTexts[] = {"engine", "Proto_1234",    "ladder truck", "x",
                              "fire",   "rescue unit 7", "hose",         "crane"};

// One record: int, float, short, text, unsigned char.
struct Record
{
    int32_t mInt;
    float mFloat;
    int16_t mShort;
    const char* mText;
    uint8_t mByte;
};

// Filled on the first call and unchanged afterwards, so both sides see identical data and the
// reference stays valid. The texts are string literals, so the stored pointers never dangle.
const std::vector<Record>& Records()
{
    static std::vector<Record> records;
    if (records.empty())
    {
        uint32_t seed = 4100;
        size_t bytes = 0;
        while (bytes < kTargetBytes)
        {
            // A linear congruential step in wrapping 32-bit arithmetic. From 4100 the first seed
            // is 1811954157, which gives int 226494269, float 4157 / 7 (about 593.86), short
            // 27648, text index 1 ("Proto_1234") and byte 237.
            seed = seed * 1103515245u + 12345u;
            const Record r{static_cast<int32_t>(seed >> 3), static_cast<float>(seed % 10000) / 7.0f,
                           static_cast<int16_t>(seed >> 16), kTexts[(seed >> 8) % 8],
                           static_cast<uint8_t>(seed)};
            // Counts the peer's layout: int, float, short, 4-byte text length, the text and one
            // byte. "Proto_1234" makes a record of 25 bytes. The texts average just under 7
            // characters, so the list ends at roughly 4.6 million records, the last one passing
            // the target by at most 27 bytes.
            bytes += 4 + 4 + 2 + 4 + std::strlen(r.mText) + 1;
            records.push_back(r);
        }
    }
    return records;
}

// Shared by both archive benchmarks. The order of these calls is the format that OursRead relies
// on.
void WriteOurs(EMemoryArchive& archive)
{
    for (const Record& r : Records())
    {
        archive.WriteInt(r.mInt);
        archive.WriteFloat(r.mFloat);
        archive.WriteShort(r.mShort);
        archive.WriteText(r.mText);
        archive.WriteUChar(r.mByte);
    }
}

void OursWrite(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new archive for each iteration, so each one writes the full list from an empty start.
        auto archive = std::make_unique<EMemoryArchive>();
        WriteOurs(*archive);
        benchmark::DoNotOptimize(archive->GetSize());
        {
            // The guard is declared before the reset and ends after it, so destroying the archive
            // stays off the clock.
            const bench::Paused paused(state);
            archive.reset();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTargetBytes));
}

void OursRead(benchmark::State& state)
{
    EMemoryArchive archive;
    WriteOurs(archive);
    const size_t count = Records().size();
    for (auto _ : state)
    {
        // The same archive is read again in each iteration, so its stream is reset before the
        // first ReadInt.
        archive.GetStream()->Reset(1);
        int64_t sum = 0;
        for (size_t i = 0; i < count; ++i)
        {
            int32_t a = 0;
            float f = 0;
            int16_t s = 0;
            char* text = nullptr;
            uint8_t b = 0;
            archive.ReadInt(&a);
            archive.ReadFloat(&f);
            archive.ReadShort(&s);
            archive.ReadText(&text);
            archive.ReadUChar(&b);
            // Folding the values into a sum that is later passed to DoNotOptimize keeps the reads
            // from being dropped. The int is a seed shifted right by 3, at most 536870911, so the
            // addition fits in int before it widens to 64 bits.
            sum += a + s + b + text[0];
            // ReadText hands back a heap text that the caller must release with kit::HeapFree;
            // this is the counterpart of the malloc and free in PeerRead.
            kit::HeapFree(text);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTargetBytes));
}

// The peer: values memcpy'd into a buffer that grows by doubling, each text
// as a length and its bytes from a malloc'd copy.
void PeerWriteInto(std::vector<uint8_t>& buffer)
{
    // Opens the whole capacity as writable size, so a buffer that has been filled before needs no
    // new allocation. From here on `used`, not size(), marks the end of the data.
    buffer.resize(buffer.capacity());
    size_t used = 0;
    auto put = [&](const void* data, size_t n)
    {
        // Doubles, or takes the exact need when that is larger. From an empty buffer the first
        // record's puts of 4, 4, 2, 4 and 10 bytes grow it to 4, 8, 16, 16 and 32.
        if (used + n > buffer.size())
            buffer.resize(std::max(buffer.size() * 2, used + n));
        std::memcpy(buffer.data() + used, data, n);
        used += n;
    };
    for (const Record& r : Records())
    {
        put(&r.mInt, 4);
        put(&r.mFloat, 4);
        put(&r.mShort, 2);
        const uint32_t n = static_cast<uint32_t>(std::strlen(r.mText));
        // The copy adds one malloc and free per text. It includes the terminator, but just the n
        // characters go into the buffer, behind their length.
        char* copy = static_cast<char*>(std::malloc(n + 1));
        std::memcpy(copy, r.mText, n + 1);
        put(&n, 4);
        put(copy, n);
        std::free(copy);
        put(&r.mByte, 1);
    }
    // Cuts the size back to the bytes written. The capacity stays, which is what the next call
    // reopens.
    buffer.resize(used);
}

void PeerWrite(benchmark::State& state)
{
    // The buffer is kept between runs, as the archive's block pool keeps
    // its blocks: neither side pays for fresh pages.
    std::vector<uint8_t> buffer;
    // An untimed first fill, so the timed calls find the buffer already grown.
    PeerWriteInto(buffer);
    for (auto _ : state)
    {
        PeerWriteInto(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTargetBytes));
}

void PeerRead(benchmark::State& state)
{
    std::vector<uint8_t> buffer;
    PeerWriteInto(buffer);
    const size_t count = Records().size();
    for (auto _ : state)
    {
        const uint8_t* p = buffer.data();
        const uint8_t* end = p + buffer.size();
        auto get = [&](void* out, size_t n)
        {
            // Compares against the bytes left rather than forming p + n, which could point past
            // the buffer. A short buffer ends the program instead of giving a figure.
            if (static_cast<size_t>(end - p) < n)
                std::abort();
            std::memcpy(out, p, n);
            p += n;
        };
        int64_t sum = 0;
        for (size_t i = 0; i < count; ++i)
        {
            int32_t a = 0;
            float f = 0;
            int16_t s = 0;
            uint32_t n = 0;
            uint8_t b = 0;
            get(&a, 4);
            get(&f, 4);
            get(&s, 2);
            get(&n, 4);
            // The length was read just before, so the text gets its exact size plus room for the
            // terminator, which the buffer does not hold.
            char* text = static_cast<char*>(std::malloc(n + 1));
            get(text, n);
            text[n] = 0;
            get(&b, 1);
            sum += a + s + b + text[0];
            std::free(text);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTargetBytes));
}

} // namespace

void bench::RegisterArchive()
{
    // Registration runs before any benchmark does, so the stream factory is in place for the
    // archives here and for the CreateStream calls in the message benchmarks.
    NetInstallBitStreamFactory();
    // The final 1 fixes one iteration per repetition, since a single pass already handles 100 MB.
    Add("archive_write_100MB/ours", OursWrite, 1);
    Add("archive_write_100MB/memcpy", PeerWrite, 1);
    Add("archive_read_100MB/ours", OursRead, 1);
    Add("archive_read_100MB/memcpy", PeerRead, 1);
    // The names must match the registered ones exactly: the closing table skips a goal whose
    // benchmark it cannot find. A goal of 2.0 lets ours take up to twice the peer's CPU time.
    AddGoal("memory archive write 100 MB typed values vs memcpy+malloc", "archive_write_100MB/ours",
            "archive_write_100MB/memcpy", 2.0);
    AddGoal("memory archive read 100 MB typed values vs memcpy+malloc", "archive_read_100MB/ours",
            "archive_read_100MB/memcpy", 2.0);
}
