#pragma once
// Sound files made by the tests: WAVE files byte by byte (with room for
// damage) and Ogg Vorbis tones encoded with Debian's vorbis encoder. The
// committed samples under data/media/Sounds are made by these writers.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundtest
{

inline void Put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The PCM bytes of a sine tone: 8-bit unsigned or 16-bit signed, every
// channel the same.
inline std::string TonePcm(uint32_t channels, uint32_t rate, uint32_t bits, uint32_t frames, double frequency,
                           double amplitude)
{
    std::string pcm;
    constexpr double kPi = 3.14159265358979323846;
    for (uint32_t i = 0; i < frames; ++i)
    {
        const double v = amplitude * std::sin(2.0 * kPi * frequency * i / rate);
        for (uint32_t c = 0; c < channels; ++c)
        {
            if (bits == 8)
                pcm += static_cast<char>(static_cast<uint8_t>(std::lround(128.0 + v * 127.0)));
            else
                Put16(pcm, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
        }
    }
    return pcm;
}

struct WavSpec
{
    uint32_t channels = 1;
    uint32_t rate = 22050;
    uint32_t bits = 16;
    uint32_t fmtLength = 16; // 18 adds the extra-size word
    std::string before;      // whole chunks between fmt and data
    int64_t dataLength = -1; // -1: the PCM's own length
    std::string after;       // whole chunks behind the data
};

inline std::string Chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

inline std::string MakeWav(const WavSpec& spec, const std::string& pcm)
{
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, spec.channels);
    Put32(fmt, spec.rate);
    Put32(fmt, spec.rate * spec.channels * spec.bits / 8);
    Put16(fmt, spec.channels * spec.bits / 8);
    Put16(fmt, spec.bits);
    if (spec.fmtLength == 18)
        Put16(fmt, 0);
    std::string data("data");
    Put32(data,
          static_cast<uint32_t>(spec.dataLength >= 0 ? spec.dataLength : static_cast<int64_t>(pcm.size())));
    data += pcm;
    const std::string body = "WAVE" + Chunk("fmt ", fmt) + spec.before + data + spec.after;
    return Chunk("RIFF", body);
}

// A mono or stereo sine tone, encoded at quality 0.4 with a fixed serial
// number (the same bytes on every run with the same library).
inline std::string EncodeOggTone(int channels, long rate, long frames, double frequency)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0)
        return {};
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5eed);

    std::string out;
    ogg_page og;
    auto writePage = [&out](const ogg_page& page)
    {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    ogg_packet header;
    ogg_packet comment;
    ogg_packet code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og) != 0)
        writePage(og);

    constexpr double kPi = 3.14159265358979323846;
    constexpr long kBlock = 1024;
    long done = 0;
    bool ended = false;
    while (!ended)
    {
        const long n = std::min(kBlock, frames - done);
        if (n > 0)
        {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
            {
                const auto v = static_cast<float>(0.5 * std::sin(2.0 * kPi * frequency * (done + i) / rate));
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = v;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        else
            vorbis_analysis_wrote(&vd, 0);
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0)
            {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &og) != 0)
                {
                    writePage(og);
                    if (ogg_page_eos(&og) != 0)
                        ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace soundtest
