/*
 * Checks the sound decoders from the choice by extension, through opening and reading, to the
 * refusal of damaged files. Each test writes a made-up WAV or Ogg file into a temporary folder,
 * opens it by its URL and compares the decoded bytes, format, times and console messages with what
 * was written. The fixture supplies the file system, the local device, the debug level and the
 * console capture that these paths depend on. The Ogg tests also watch a store of decoded pieces
 * that outlives a single decoder, so it is emptied before each test and wherever a fresh decode is
 * wanted.
 */
#include "audio/ADecoder.h"

#include "audio/SoundFixtures.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/FSDevice.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using soundtest::Chunk;
using soundtest::MakeWav;
using soundtest::TonePcm;
using soundtest::WavSpec;

// The file system with the local device over a temporary folder.
class ADecoderTest : public ::testing::Test
{
protected:
    // The debug level is raised first, because the decoders' messages are expected only from level
    // 1 on. The file system must exist before the local device is made over it. Emptying the
    // stored pieces keeps a piece decoded by an earlier test from serving this one, and the last
    // step drops whatever the set-up itself printed, so a test starts with no console lines.
    void SetUp() override
    {
        mDebugLevel = s_debuglevel.GetInt();
        s_debuglevel.SetInt(1);
        mConsole.emplace();
        // An instance that already exists is used and left alone; TearDown destroys the file
        // system only if it was made here.
        mMadeFileSystem = BLFileSystem::GetInstance() == nullptr;
        if (mMadeFileSystem)
            BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        ADecoderOGG::ForgetStoredPieces();
        mConsole->Forget();
    }

    // Undoes SetUp in reverse: the device goes before the file system it was made over, and the
    // console capture ends after both, so their messages are still caught.
    void TearDown() override
    {
        mLocal.reset();
        if (mMadeFileSystem)
            BLFileSystem::Destroy();
        mConsole.reset();
        s_debuglevel.SetInt(mDebugLevel);
    }

    BLWString Url(const std::string& name) const
    {
        return FSDevice::FromOsPath((mDir.Path() / name).string());
    }
    // Writes the bytes below the temporary folder and returns the URL under which a decoder opens
    // them.
    BLWString Write(const std::string& name, const std::string& bytes) const
    {
        mDir.Write(name, bytes);
        return Url(name);
    }
    // Keeps the low byte of each UTF-16 unit. That is enough to compare ASCII paths with console
    // text; other characters would come out changed.
    static std::string NarrowOf(const BLWString& url)
    {
        std::string out;
        for (int32_t i = 0; i < url.Length(); ++i)
            out += static_cast<char>(url.GetText()[i]);
        return out;
    }

    // Every byte the decoder gives, read in pieces of the size.
    static std::string ReadAll(ADecoder& decoder, int32_t piece)
    {
        std::string out;
        std::vector<uint8_t> buffer(static_cast<size_t>(piece));
        // Reading ends at 0, the end of the data, and also at a negative result, the error of a
        // closed decoder. The bound of 100000 turns makes a decoder that never reports its end
        // fail a comparison instead of hanging the test.
        for (int guard = 0; guard < 100000; ++guard)
        {
            const int32_t n = decoder.Read(piece, buffer.data());
            if (n <= 0)
                break;
            out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
        }
        return out;
    }

    // Declared first and so destroyed last: the files stay on disk until the other members are
    // gone.
    vxtest::TempDir mDir;
    std::optional<vxtest::ConsoleCapture> mConsole;
    std::unique_ptr<FSDeviceLocal> mLocal;
    bool mMadeFileSystem = false;
    // The level found by SetUp, put back by TearDown so that other tests in the process see no
    // change.
    int32_t mDebugLevel = 0;
};

TEST_F(ADecoderTest, DecoderIsChosenByTheExtensionWithoutCase)
{
    struct Case
    {
        const char16_t* url;
        int kind; // 0 none, 1 WAVE, 2 Ogg
        const char* line;
    };
    // Only the text after the last dot counts. In "base:sounds.wav/x.ogg.txt" neither the folder's
    // ".wav" nor the inner ".ogg" may pick a decoder, and a name without a dot is reported with an
    // empty extension.
    const Case cases[] = {
        {u"base:sounds/a.wav", 1, nullptr},
        {u"base:sounds/B.WAV", 1, nullptr},
        {u"mod:c.Ogg", 2, nullptr},
        {u"base:sounds/d.mp3", 0,
         "?ADecoder::CreateFromURL(): not suitable decoder found for extension '.mp3'"},
        {u"base:sounds/plain", 0, "?ADecoder::CreateFromURL(): not suitable decoder found for extension ''"},
        {u"base:sounds.wav/x.ogg.txt", 0, "extension '.txt'"},
    };
    for (const Case& c : cases)
    {
        mConsole->Forget();
        for (bool precache : {false, true})
        {
            std::unique_ptr<ADecoder> d = ADecoder::CreateFromURL(BLWString(c.url), precache);
            // Creating a decoder does not open the URL, so these names need no files behind them.
            // An unknown extension gives null.
            EXPECT_EQ(d == nullptr, c.kind == 0);
            EXPECT_EQ(dynamic_cast<ADecoderWAV*>(d.get()) != nullptr, c.kind == 1);
            EXPECT_EQ(dynamic_cast<ADecoderOGG*>(d.get()) != nullptr, c.kind == 2);
            if (d != nullptr)
            {
                EXPECT_EQ(d->GetPrecache(), c.kind == 2 || precache) << "Ogg files are always read whole";
            }
        }
        // The lines of both precache turns are gathered by now, so a refused URL may have printed
        // its message twice; a search for the text allows for that.
        if (c.line != nullptr)
            EXPECT_TRUE(mConsole->Has(c.line)) << c.line;
        else
            EXPECT_TRUE(mConsole->Lines().empty());
    }
}

TEST_F(ADecoderTest, WaveFilesOpenAndReadTheirDataChunkOnly)
{
    const std::string pcm8 = TonePcm(1, 11025, 8, 300, 440.0, 0.5);
    const std::string pcm16 = TonePcm(2, 22050, 16, 500, 440.0, 0.5);
    // The length is given because the literal holds zero bytes that would otherwise end it: 4 for
    // "INFO", 4 for "ISFT", 4 for the length field and 6 for the text make 18.
    const std::string list = Chunk("LIST", std::string("INFOISFT\x06\0\0\0vx4100", 18));
    struct Case
    {
        const char* name;
        WavSpec spec;
        const std::string* pcm;
        int32_t dataStart;
    };
    // The samples start at 44 with a 16-byte format chunk: 12 bytes of RIFF header, 8 + 16 for the
    // format chunk and 8 for the data chunk's own header. An 18-byte format chunk moves them to
    // 46, and a LIST chunk ahead of the data adds its whole size. A chunk behind the data moves
    // nothing, but must not be read as sound.
    const Case cases[] = {
        {"plain16.wav", {2, 22050, 16, 16, "", -1, ""}, &pcm16, 44},
        {"plain8.wav", {1, 11025, 8, 16, "", -1, ""}, &pcm8, 44},
        {"fmt18.wav", {2, 22050, 16, 18, "", -1, ""}, &pcm16, 46},
        {"list.wav", {2, 22050, 16, 16, list, -1, ""}, &pcm16, 44 + static_cast<int32_t>(list.size())},
        {"tail.wav", {1, 11025, 8, 16, "", -1, Chunk("LIST", "trailing chunk")}, &pcm8, 44},
        {"odd.wav", {1, 11025, 8, 16, "", -1, ""}, &pcm8, 44},
    };
    for (const Case& c : cases)
    {
        const BLWString url = Write(c.name, MakeWav(c.spec, *c.pcm));
        ADecoderWAV d(false);
        ASSERT_TRUE(d.OpenStream(url)) << c.name;
        EXPECT_EQ(d.GetChannels(), static_cast<int32_t>(c.spec.channels));
        EXPECT_EQ(d.GetSamplesPerSec(), static_cast<int32_t>(c.spec.rate));
        EXPECT_EQ(d.GetBitsPerSample(), static_cast<int32_t>(c.spec.bits));
        // Silence is the middle of the range: 128 for unsigned 8-bit samples, 0 for signed 16-bit
        // ones.
        EXPECT_EQ(d.GetSilenceByte(), c.spec.bits == 8 ? 128 : 0);
        EXPECT_EQ(d.GetDataStart(), c.dataStart) << c.name;
        EXPECT_EQ(d.GetSize(), static_cast<int32_t>(c.pcm->size()));
        EXPECT_EQ(d.GetReadSize(), static_cast<int32_t>(c.pcm->size()));
        // 333 does not divide the data: 2000 bytes of 16-bit stereo take six full pieces and a
        // last one of 2 bytes, so the short read at the end is covered too.
        EXPECT_EQ(ReadAll(d, 333), *c.pcm) << c.name << ": the data chunk and nothing behind it";
        EXPECT_EQ(d.StreamReset(), 0);
        EXPECT_EQ(ReadAll(d, 100000), *c.pcm) << "again from the first sample";
        // The wave decoder offers no seeking and no times. The calls must refuse, and the duration
        // is 0 rather than an error value.
        EXPECT_EQ(d.Seek(0), -1);
        float t = 0;
        EXPECT_FALSE(d.GetTime(t));
        EXPECT_FALSE(d.SetTime(1.0f));
        EXPECT_EQ(d.GetDuration(), 0.0f);
        // Closing clears the format. The size turns to -1, which tells a closed decoder from an
        // open one of size 0, and both reset and read then fail with -1.
        d.CloseStream();
        EXPECT_EQ(d.GetChannels(), 0);
        EXPECT_EQ(d.GetSize(), -1);
        EXPECT_EQ(d.StreamReset(), -1);
        uint8_t b = 0;
        EXPECT_EQ(d.Read(1, &b), -1);
    }
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(mConsole->Lines().empty()) << mConsole->Lines().front();
}

TEST_F(ADecoderTest, DamagedWaveFilesAreRefusedCleanly)
{
    const std::string pcm = TonePcm(1, 22050, 16, 100, 440.0, 0.5);
    const std::string good = MakeWav({}, pcm);
    // Overwrites bytes of the good file in place without changing its length, so that each damaged
    // file differs from it in one field only.
    auto with = [&](size_t at, const std::string& bytes)
    {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // Builds the bytes of a 2- or 4-byte header field for use with the lambda above.
    auto word = [](uint32_t v, int size)
    {
        std::string s;
        if (size == 2)
            soundtest::Put16(s, v);
        else
            soundtest::Put32(s, v);
        return s;
    };
    // '@' stands for the path
    const char* kHeader = "?ADecoderWAV::StreamOpen(): '@' has invalid header size";
    const char* kMagic = "?ADecoderWAV::StreamOpen(): invalid magic in '@'";
    const char* kFormat = "?ADecoderWAV::StreamOpen(): unsupported format in '@'";
    const char* kData = "?ADecoderWAV::StreamOpen(): couldn't find 'data' chunk in '@'";
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // In the good file the channels lie at 22, the rate at 24, the bits at 34 and the data length
    // at 40. The header needs 36 bytes: 35 fail as a header, while exactly 36 pass that check and
    // fail for want of a data chunk. In "nodata.wav" the second "junk" stands where a chunk length
    // belongs, and "cutlength.wav" ends 2 bytes into the length field. The last case is one byte
    // above 64 times the file's 244 bytes plus 1 MiB, or 1064193.
    const Case cases[] = {
        {"empty.wav", "", kHeader},
        {"short.wav", good.substr(0, 35), kHeader},
        {"riff.wav", with(0, "RIFX"), kMagic},
        {"wave.wav", with(8, "WAVF"), kMagic},
        {"fmt.wav", with(12, "fmt_"), kMagic},
        {"nochannels.wav", with(22, word(0, 2)), kFormat},
        {"ninechannels.wav", with(22, word(9, 2)), kFormat},
        {"bits12.wav", with(34, word(12, 2)), kFormat},
        {"bits0.wav", with(34, word(0, 2)), kFormat},
        {"rate0.wav", with(24, word(0, 4)), kFormat},
        {"fastrate.wav", with(24, word(192001, 4)), kFormat},
        {"nodata.wav", good.substr(0, 36) + "junkjunk", kData},
        {"headeronly.wav", good.substr(0, 36), kData},
        {"emptydata.wav", MakeWav({}, ""), kData},
        {"cutlength.wav", good.substr(0, 42), kData},
        {"negative.wav", with(40, word(0x80000000u, 4)), kData},
        {"huge.wav", with(40, word(0x7FFFFFFFu, 4)), kData},
        {"beyond.wav", with(40, word(64u * 244 + (1u << 20) + 1, 4)), kData},
    };
    for (const Case& c : cases)
    {
        const BLWString url = Write(c.name, c.bytes);
        mConsole->Forget();
        ADecoderWAV d(false);
        EXPECT_FALSE(d.OpenStream(url)) << c.name;
        // Exactly one message per refusal: a failed check must end the opening, not fall through
        // to the next one.
        ASSERT_EQ(mConsole->Lines().size(), 1u) << c.name;
        std::string expected = c.message;
        // The path is known only once the file is written, so the placeholder is replaced here.
        expected.replace(expected.find('@'), 1, NarrowOf(url));
        EXPECT_EQ(mConsole->Lines()[0], expected) << c.name;
        // A refused file leaves the decoder as if closed, with no part of the header it had
        // already read showing through.
        EXPECT_EQ(d.GetChannels(), 0);
        EXPECT_EQ(d.GetSize(), -1);
        EXPECT_EQ(d.StreamReset(), -1);
        // the decoder can be opened again
        EXPECT_TRUE(d.OpenStream(Write("good.wav", good))) << c.name;
    }
    mConsole->Forget();
    ADecoderWAV missing(false);
    EXPECT_FALSE(missing.OpenStream(Url("missing.wav")));
    EXPECT_TRUE(
        mConsole->Has("?ADecoderWAV::StreamOpen(): failed to open '" + NarrowOf(Url("missing.wav")) + "'"));

    // quiet below debug level 1
    s_debuglevel.SetInt(0);
    mConsole->Forget();
    ADecoderWAV quiet(false);
    // Four bytes are too short for a header, so at level 1 this would print the invalid header
    // message; at level 0 the refusal stays but the message goes.
    EXPECT_FALSE(quiet.OpenStream(Write("quiet.wav", "RIFF")));
    EXPECT_FALSE(quiet.OpenStream(Url("missing.wav")));
    EXPECT_TRUE(mConsole->Lines().empty());
}

TEST_F(ADecoderTest, WaveCutShortWithinTheBoundReadsWhatIsThere)
{
    const std::string pcm = TonePcm(1, 22050, 16, 50, 440.0, 0.5);
    WavSpec spec;
    // The header claims 10000 bytes while only 100 follow. That is far below the bound on claimed
    // lengths, so the file opens instead of being refused.
    spec.dataLength = 10000;
    const BLWString url = Write("cut.wav", MakeWav(spec, pcm));
    ADecoderWAV d(false);
    ASSERT_TRUE(d.OpenStream(url));
    EXPECT_EQ(d.GetSize(), 10000) << "the caller fills the rest with silence";
    std::vector<uint8_t> buffer(10000, 0xAA);
    // A read gives the bytes that exist, 100 of the 10000 asked for. The next one returns 0, the
    // end of the data, and not the -1 of a closed decoder.
    EXPECT_EQ(d.Read(10000, buffer.data()), 100);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 100), pcm);
    EXPECT_EQ(d.Read(10000, buffer.data()), 0);
}

TEST_F(ADecoderTest, OggDecodesToItsLengthInSlices)
{
    struct Case
    {
        int channels;
        long rate;
        long frames;
    };
    // One second of mono makes 22050 * 2 = 44100 bytes; the stereo case makes 30000 * 4 = 120000.
    // Both are longer than the 10000 bytes read first.
    const Case cases[] = {{1, 22050, 22050}, {2, 44100, 30000}};
    for (const Case& c : cases)
    {
        const std::string ogg = soundtest::EncodeOggTone(c.channels, c.rate, c.frames, 440.0);
        ASSERT_FALSE(ogg.empty());
        const BLWString url = Write("tone" + std::to_string(c.channels) + ".ogg", ogg);
        std::unique_ptr<ADecoder> d = ADecoder::CreateFromURL(url, false);
        auto* ogd = dynamic_cast<ADecoderOGG*>(d.get());
        ASSERT_NE(ogd, nullptr);
        ASSERT_TRUE(d->OpenStream(url));
        EXPECT_EQ(d->GetChannels(), c.channels);
        EXPECT_EQ(d->GetSamplesPerSec(), c.rate);
        EXPECT_EQ(d->GetBitsPerSample(), 16);
        EXPECT_EQ(d->GetSize(), 0) << "streamed only";
        EXPECT_EQ(d->GetReadSize(), 4096);
        EXPECT_NEAR(d->GetDuration(), static_cast<float>(c.frames) / c.rate, 1e-3);

        std::vector<uint8_t> first(10000);
        ASSERT_EQ(d->Read(10000, first.data()), 10000);
        // The library gives at most 4096 bytes at a time here, so two reads reach only 8192 and
        // filling 10000 takes at least three.
        EXPECT_GE(ogd->GetLibraryReadCount(), 3);
        // a size that is not whole frames reads the whole frames in it
        const std::string rest = ReadAll(*d, 7777);
        // Both frame sizes, 2 and 4 bytes, fit 7776 bytes into a piece of 7777. The odd byte must
        // not be lost or shift the samples, so the total has to come out exact: for mono, 10000 +
        // 34100 = 44100.
        EXPECT_EQ(10000 + rest.size(), static_cast<size_t>(c.frames * c.channels * 2)) << c.rate;
        float t = 0;
        ASSERT_TRUE(d->GetTime(t));
        EXPECT_NEAR(t, static_cast<float>(c.frames) / c.rate, 1e-3);

        // the decoded tone is there: 440 Hz by its zero crossings
        std::string all(first.begin(), first.end());
        all += rest;
        // The codec is lossy, so the samples cannot be compared with the source; the pitch can. A
        // tone crosses zero twice per cycle: about 880 crossings in one second of mono give 880 /
        // 2 * 22050 / 22050 = 440 Hz. Only the first channel is looked at.
        size_t crossings = 0;
        int16_t previous = 0;
        const size_t frames = all.size() / (2 * c.channels);
        for (size_t i = 0; i < frames; ++i)
        {
            int16_t v = 0;
            // Copied out because the byte string gives no promise of alignment for a 16-bit value.
            std::memcpy(&v, all.data() + i * 2 * c.channels, 2);
            if (i > 0 && (previous < 0) != (v < 0))
                ++crossings;
            previous = v;
        }
        EXPECT_NEAR(crossings / 2.0 * c.rate / frames, 440.0, 5.0);

        EXPECT_EQ(d->StreamReset(), 0);
        std::vector<uint8_t> again(10000);
        ASSERT_EQ(d->Read(10000, again.data()), 10000);
        // After the reset the same bytes must come again, so no decoder state of the first pass
        // may leak into the second.
        EXPECT_EQ(again, first);
        EXPECT_TRUE(d->SetTime(0.25f));
        ASSERT_TRUE(d->GetTime(t));
        EXPECT_NEAR(t, 0.25f, 1e-3);
        EXPECT_EQ(d->Seek(0), -1);
        d->CloseStream();
        EXPECT_EQ(d->GetChannels(), 0);
    }
    EXPECT_EQ(mConsole->CountStartingWith('?') + mConsole->CountStartingWith('!'), 0u);
}

// A short piece loops from the bytes of its first whole pass: the second
// pass is the first again without asking the library, time and seeks follow
// the kept bytes; a reset or a seek before the end of the first pass goes
// through the library as before.
TEST_F(ADecoderTest, AShortOggLoopsFromItsFirstPassBytes)
{
    // 11025 stereo frames at 22050 Hz last half a second and decode to 44100 bytes.
    const std::string ogg = soundtest::EncodeOggTone(2, 22050, 11025, 440.0);
    ASSERT_FALSE(ogg.empty());
    const BLWString url = Write("loop.ogg", ogg);
    ADecoderOGG d(false);
    ASSERT_TRUE(d.OpenStream(url));
    const std::string first = ReadAll(d, 4000);
    ASSERT_EQ(first.size(), 11025u * 4u);
    // ReadAll has run into the end, which completes the kept bytes, but the switch to them happens
    // only at the next reset.
    EXPECT_FALSE(d.IsReplayingKeptBytes());
    // The count after one full decode. The loops below must leave it unchanged, which proves that
    // they replay the kept bytes.
    const int32_t libraryReads = d.GetLibraryReadCount();

    for (int pass = 0; pass < 3; ++pass)
    {
        ASSERT_EQ(d.StreamReset(), 0);
        EXPECT_TRUE(d.IsReplayingKeptBytes());
        float t = -1.0f;
        ASSERT_TRUE(d.GetTime(t));
        EXPECT_FLOAT_EQ(t, 0.0f);
        // odd pieces: whole frames only, as from the library
        std::vector<uint8_t> piece(4001);
        // A stereo 16-bit frame has 4 bytes, so 4001 is cut to 4000. Without that cut the next
        // read would start in the middle of a frame.
        ASSERT_EQ(d.Read(4001, piece.data()), 4000);
        EXPECT_EQ(std::string(piece.begin(), piece.begin() + 4000), first.substr(0, 4000));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(piece.data()), 4000) + ReadAll(d, 777), first);
        ASSERT_TRUE(d.GetTime(t));
        EXPECT_NEAR(t, 0.5f, 1e-4);
    }
    EXPECT_EQ(d.GetLibraryReadCount(), libraryReads) << "the loops asked the library";

    // a seek inside the kept bytes, and past their end
    ASSERT_TRUE(d.SetTime(0.25f));
    std::vector<uint8_t> quarter(400);
    ASSERT_EQ(d.Read(400, quarter.data()), 400);
    // 0.25 s * 22050 is 5512.5, cut to frame 5512; at 4 bytes a frame the read starts at byte
    // 22048.
    EXPECT_EQ(std::string(quarter.begin(), quarter.end()), first.substr(5512u * 4u, 400));
    EXPECT_FALSE(d.SetTime(2.0f));
    EXPECT_NEAR(d.GetDuration(), 0.5f, 1e-3);

    // reset halfway through the first pass: decoded again, then kept whole
    ADecoderOGG::ForgetStoredPieces();
    // The store was emptied first, since this piece was decoded whole above and would otherwise
    // open from there with no first pass left to interrupt. Opening needs no CloseStream before
    // it.
    ASSERT_TRUE(d.OpenStream(url));
    EXPECT_FALSE(d.IsOpenFromStore());
    std::vector<uint8_t> half(20000);
    ASSERT_EQ(d.Read(20000, half.data()), 20000);
    // Only 20000 of the 44100 bytes were decoded, so there is nothing whole to replay. Keeping
    // starts over, and the full pass that follows makes the next reset replay.
    ASSERT_EQ(d.StreamReset(), 0);
    EXPECT_FALSE(d.IsReplayingKeptBytes());
    EXPECT_EQ(ReadAll(d, 4096), first);
    ASSERT_EQ(d.StreamReset(), 0);
    EXPECT_TRUE(d.IsReplayingKeptBytes());
    EXPECT_EQ(ReadAll(d, 4096), first);

    // a seek during the first pass gives up keeping: loops use the library
    ADecoderOGG::ForgetStoredPieces();
    ASSERT_TRUE(d.OpenStream(url));
    ASSERT_TRUE(d.SetTime(0.1f));
    // This pass reaches the end but began at 0.1 s, so its bytes lack the start and must not be
    // taken for the whole piece.
    ReadAll(d, 4096);
    ASSERT_EQ(d.StreamReset(), 0);
    EXPECT_FALSE(d.IsReplayingKeptBytes());
    const int32_t before = d.GetLibraryReadCount();
    EXPECT_EQ(ReadAll(d, 4096), first);
    EXPECT_GT(d.GetLibraryReadCount(), before);
    EXPECT_EQ(mConsole->CountStartingWith('?') + mConsole->CountStartingWith('!'), 0u);
}

// A short piece decoded whole once is opened again from the store: the same
// samples, format, duration, times and loops, without the file or the
// library. A pass cut short or left by a seek is not stored, and a change
// through the file system drops what was stored.
TEST_F(ADecoderTest, AShortOggOpenedAgainPlaysFromTheStore)
{
    const std::string ogg = soundtest::EncodeOggTone(2, 22050, 11025, 440.0);
    ASSERT_FALSE(ogg.empty());
    const BLWString url = Write("store.ogg", ogg);
    std::string first;
    float duration = 0.0f;
    {
        ADecoderOGG d(false);
        ASSERT_TRUE(d.OpenStream(url));
        EXPECT_FALSE(d.IsOpenFromStore());
        std::vector<uint8_t> part(8000);
        ASSERT_EQ(d.Read(8000, part.data()), 8000);
        d.CloseStream();
        // 8000 of the 44100 bytes were decoded before the close.
        EXPECT_EQ(ADecoderOGG::GetStoredPieceCount(), 0u) << "a pass cut short";
        ASSERT_TRUE(d.OpenStream(url));
        ASSERT_TRUE(d.SetTime(0.1f));
        ReadAll(d, 4096);
        ASSERT_EQ(d.StreamReset(), 0);
        EXPECT_EQ(ADecoderOGG::GetStoredPieceCount(), 0u) << "a pass left by a seek";
        // as a stream plays: a reset and a seek to the start, then the pass
        ASSERT_TRUE(d.OpenStream(url));
        EXPECT_FALSE(d.IsOpenFromStore());
        std::vector<uint8_t> start(4000);
        ASSERT_EQ(d.Read(4000, start.data()), 4000);
        ASSERT_EQ(d.StreamReset(), 0);
        // A seek to 0 straight after a reset leaves the position at the start, so the pass still
        // counts as whole, unlike the seek to 0.1 s above.
        ASSERT_TRUE(d.SetTime(0.0f));
        first = ReadAll(d, 4096);
        EXPECT_EQ(first.substr(0, 4000), std::string(start.begin(), start.end()));
        ASSERT_EQ(first.size(), 11025u * 4u);
        duration = d.GetDuration();
        // The piece is stored as soon as the pass reaches its end, while the decoder is still
        // open. The closing brace then destroys that decoder, so what is opened next can rely only
        // on the store.
        EXPECT_EQ(ADecoderOGG::GetStoredPieceCount(), 1u);
    }

    ADecoderOGG again(false);
    ASSERT_TRUE(again.OpenStream(url));
    EXPECT_TRUE(again.IsOpenFromStore());
    EXPECT_EQ(again.GetChannels(), 2);
    EXPECT_EQ(again.GetSamplesPerSec(), 22050);
    EXPECT_EQ(again.GetBitsPerSample(), 16);
    EXPECT_EQ(again.GetSize(), 0) << "still streamed";
    EXPECT_FLOAT_EQ(again.GetDuration(), duration);
    float t = -1.0f;
    ASSERT_TRUE(again.GetTime(t));
    EXPECT_FLOAT_EQ(t, 0.0f);
    // 3001 is cut to 3000 bytes, whole frames, just as when the library decodes.
    EXPECT_EQ(ReadAll(again, 3001), first);
    ASSERT_TRUE(again.GetTime(t));
    EXPECT_NEAR(t, 0.5f, 1e-4);
    ASSERT_EQ(again.StreamReset(), 0);
    EXPECT_EQ(ReadAll(again, 4096), first) << "the loop";
    ASSERT_TRUE(again.SetTime(0.25f));
    std::vector<uint8_t> quarter(400);
    ASSERT_EQ(again.Read(400, quarter.data()), 400);
    EXPECT_EQ(std::string(quarter.begin(), quarter.end()), first.substr(5512u * 4u, 400));
    // The count is still 0 after a full pass, a loop and a seek, so the library was not asked even
    // once by this decoder.
    EXPECT_EQ(again.GetLibraryReadCount(), 0);
    again.CloseStream();
    // Closing cuts the decoder off from the stored piece: it reads as closed, although the piece
    // can still be in the store.
    EXPECT_EQ(again.Read(400, quarter.data()), -1);
    EXPECT_FALSE(again.GetTime(t));

    // the file written anew through the file system: another piece
    const std::string mono = soundtest::EncodeOggTone(1, 11025, 5000, 220.0);
    // The write goes through BLFileSystem because a change made there is what drops the stored
    // piece. The new sound differs in channels, rate and length, so old samples or an old format
    // would show at once.
    BLFile* file = BLFileSystem::GetInstance()->Open(url, BLFM_WRITE, false, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->Write(mono.data(), static_cast<int32_t>(mono.size())), static_cast<int32_t>(mono.size()));
    BLFileSystem::GetInstance()->Close(file);
    EXPECT_EQ(ADecoderOGG::GetStoredPieceCount(), 0u);
    ASSERT_TRUE(again.OpenStream(url));
    EXPECT_FALSE(again.IsOpenFromStore());
    EXPECT_EQ(again.GetChannels(), 1);
    EXPECT_EQ(ReadAll(again, 4096).size(), 5000u * 2u);
    EXPECT_EQ(mConsole->CountStartingWith('?') + mConsole->CountStartingWith('!'), 0u);
}

TEST_F(ADecoderTest, DamagedOggFilesAreRefusedOrEndCleanly)
{
    // long enough that the sound's pages lie well behind the set-up header
    const std::string ogg = soundtest::EncodeOggTone(1, 22050, 88200, 440.0);
    ASSERT_GT(ogg.size(), 6000u);
    // XOR with a nonzero value changes each byte touched, whatever it was, so the damage is
    // certain. The range is clipped at the end of the file.
    auto flipped = [&](size_t from, size_t count)
    {
        std::string s = ogg;
        for (size_t i = from; i < from + count && i < s.size(); ++i)
            s[i] = static_cast<char>(s[i] ^ 0x5A);
        return s;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        bool opens;
    };
    // Damage within the first bytes hits the headers, and the file must not open. Damage three
    // quarters of the way in leaves the headers whole: the file opens and merely gives less sound.
    // The last case is a proper wave file under an Ogg name.
    const Case cases[] = {
        {"empty.ogg", "", false},
        {"text.ogg", "this is not an ogg file at all", false},
        {"head.ogg", ogg.substr(0, 100), false},
        {"headers.ogg", flipped(30, 20), false},
        {"cut.ogg", ogg.substr(0, ogg.size() * 3 / 4), true},
        {"middle.ogg", flipped(ogg.size() * 3 / 4, 200), true},
        {"wav.ogg", MakeWav({}, TonePcm(1, 22050, 16, 100, 440.0, 0.5)), false},
    };
    for (const Case& c : cases)
    {
        const BLWString url = Write(c.name, c.bytes);
        mConsole->Forget();
        ADecoderOGG d(false);
        const bool opened = d.OpenStream(url);
        EXPECT_EQ(opened, c.opens) << c.name;
        if (!opened)
        {
            EXPECT_TRUE(mConsole->Has("?ADecoderOGG::OpenStream(): failed to initialize ogg stream of '" +
                                      NarrowOf(url) + "'"))
                << c.name;
            EXPECT_EQ(d.StreamReset(), -1);
            uint8_t b = 0;
            EXPECT_EQ(d.Read(1, &b), -1);
            continue;
        }
        // decodes up to the damage, without reading past the file
        const std::string pcm = ReadAll(d, 4096);
        // The undamaged piece would give 88200 * 2 = 176400 bytes; some must be missing, but the
        // loss is no error and the decoder can still be reset.
        EXPECT_LT(pcm.size(), 88200u * 2) << c.name;
        EXPECT_EQ(d.StreamReset(), 0);
    }
    mConsole->Forget();
    ADecoderOGG missing(false);
    EXPECT_FALSE(missing.OpenStream(Url("missing.ogg")));
    EXPECT_TRUE(
        mConsole->Has("?ADecoderOGG::OpenStream(): failed to open '" + NarrowOf(Url("missing.ogg")) + "'"));
    mConsole->Forget();
    EXPECT_EQ(missing.StreamReset(), -1);
    EXPECT_TRUE(mConsole->Lines().empty()) << "a closed decoder resets without a word";
}

TEST_F(ADecoderTest, TheLibraryReadsTheCachedBytes)
{
    ADecoderOGG d(false);
    char buffer[16] = {};
    // The return type is unsigned, so the failure is the largest size_t rather than a negative
    // count. This happens before a file is opened; at the end of the bytes a read gives 0.
    EXPECT_EQ(d.CacheRead(buffer, 1, 4), static_cast<size_t>(-1)) << "no file and no cache";
    EXPECT_EQ(d.CacheSeek(0, SEEK_SET), -1);
    EXPECT_EQ(d.CacheTell(), -1);
    EXPECT_EQ(d.CacheClose(), -1);

    const std::string ogg = soundtest::EncodeOggTone(1, 22050, 2000, 440.0);
    ASSERT_TRUE(d.OpenStream(Write("small.ogg", ogg)));
    const auto size = static_cast<int64_t>(ogg.size());
    struct Case
    {
        int64_t offset;
        int origin;
        int result;
        long position; // after the call; the position before is 10
    };
    // The end itself is a valid position, one byte past it is not, and a refused seek leaves the
    // position where it was. With SEEK_END the offset counts backwards from the end, unlike fseek:
    // the file's size leads to 0, and -1 would lie past the end. From position 10, size - 10 just
    // reaches the end and size - 9 does not.
    const Case cases[] = {
        {0, SEEK_SET, 0, 0},
        {-1, SEEK_SET, -1, 10},
        {size, SEEK_SET, 0, static_cast<long>(size)},
        {size + 1, SEEK_SET, -1, 10},
        {5, SEEK_CUR, 0, 15},
        {-11, SEEK_CUR, -1, 10},
        {size - 10, SEEK_CUR, 0, static_cast<long>(size)},
        {size - 9, SEEK_CUR, -1, 10},
        {0, SEEK_END, 0, static_cast<long>(size)},
        {size, SEEK_END, 0, 0},
        {-1, SEEK_END, -1, 10},
        {3, 7, 0, 10}, // an origin it does not know: nothing moves
    };
    for (const Case& c : cases)
    {
        // Puts the position back to 10 so that the cases do not depend on each other.
        ASSERT_EQ(d.CacheSeek(10, SEEK_SET), 0);
        EXPECT_EQ(d.CacheSeek(c.offset, c.origin), c.result) << c.offset << " " << c.origin;
        EXPECT_EQ(d.CacheTell(), c.position) << c.offset << " " << c.origin;
    }
    ASSERT_EQ(d.CacheSeek(4, SEEK_END), 0);
    // 2 * 8 asks for 16 bytes, but 4 remain. The result counts bytes, not elements as fread does,
    // which would give 2 here.
    EXPECT_EQ(d.CacheRead(buffer, 2, 8), 4u) << "no further than the end";
    EXPECT_EQ(std::string(buffer, 4), ogg.substr(ogg.size() - 4));
    EXPECT_EQ(d.CacheRead(buffer, 1, 1), 0u);
    EXPECT_EQ(d.CacheClose(), 0);
    // After the close the position reads 0, not the -1 of a decoder that was never opened.
    EXPECT_EQ(d.CacheTell(), 0);
}

// The committed sample sounds: made by the writers above.
TEST_F(ADecoderTest, CommittedSampleSoundsMatchTheirWriters)
{
    const std::filesystem::path folder = vxtest::SourceDir() / "data/media/Sounds";
    struct Case
    {
        const char* name;
        uint32_t bits;
    };
    for (const Case& c : {Case{"tone440_8bit.wav", 8}, Case{"tone440_16bit.wav", 16}})
    {
        WavSpec spec;
        spec.bits = c.bits;
        // Only the bits are set in the spec; its defaults must go on describing 22050 Hz mono, as
        // the tone is made here.
        const std::string made = MakeWav(spec, TonePcm(1, 22050, c.bits, 11025, 440.0, 0.5));
        EXPECT_TRUE(vxtest::MatchesCommittedSample(folder / c.name, made));
        ADecoderWAV d(false);
        ASSERT_TRUE(d.OpenStream(FSDevice::FromOsPath((folder / c.name).string())));
        // 11025 samples make 11025 bytes at 8 bits and 22050 bytes at 16 bits.
        EXPECT_EQ(d.GetSize(), static_cast<int32_t>(11025 * c.bits / 8));
    }
    // the encoder's bytes may differ between library builds: the committed
    // tone must decode to its length
    if (vxtest::RegeneratingSamples())
        vxtest::WriteCommittedSample(folder / "tone440.ogg",
                                     soundtest::EncodeOggTone(1, 22050, 11025, 440.0));
    ADecoderOGG d(false);
    ASSERT_TRUE(d.OpenStream(FSDevice::FromOsPath((folder / "tone440.ogg").string())));
    EXPECT_EQ(ReadAll(d, 4096).size(), 11025u * 2);
}

} // namespace
