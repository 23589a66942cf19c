/*
 * Builds an Ogg clip in memory from a synthetic picture stream, a sine tone or both, and can save
 * it to disk. The picture stream is encoded completely first, then the sound, so their pages are
 * not yet in playing order. Header pages are gathered apart from data pages, and each data page is
 * kept with its time. At the end the data pages of both streams are sorted by time and put after
 * the headers. Saving encodes the whole clip before the file is opened, so a refused setting
 * leaves an existing file untouched.
 */
#include "VideoClipWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace videoclip
{
namespace
{

// One finished data page with its sort key, held back until both streams are encoded.
struct TimedPage
{
    double mTime = 0.0;
    int mOrder = 0; // keeps the streams' own order among equal times
    std::string mBytes;
};

// Copies the page, because an ogg_page only points into the stream's own buffers, which later
// calls on that stream reuse.
std::string PageBytes(const ogg_page& page)
{
    std::string bytes(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    return bytes;
}

} // namespace

std::string EncodeClip(const ClipSpec& spec)
{
    // Ogg wants the first page of every stream before any other page, so both encoders add to this
    // string and to the next one separately.
    std::string heads; // the first pages of every stream
    std::string setup; // the remaining header pages
    std::vector<TimedPage> pages;
    int order = 0;

    ogg_stream_state videoStream{};
    th_enc_ctx* encoder = nullptr;
    th_info info;
    th_info_init(&info);
    if (spec.mVideo)
    {
        info.frame_width = static_cast<uint32_t>(spec.mFrameWidth);
        info.frame_height = static_cast<uint32_t>(spec.mFrameHeight);
        info.pic_width = static_cast<uint32_t>(spec.mPicWidth > 0 ? spec.mPicWidth : spec.mFrameWidth);
        info.pic_height = static_cast<uint32_t>(spec.mPicHeight > 0 ? spec.mPicHeight : spec.mFrameHeight);
        info.pic_x = static_cast<uint32_t>(spec.mPicX);
        info.pic_y = static_cast<uint32_t>(spec.mPicY);
        info.fps_numerator = static_cast<uint32_t>(spec.mFps);
        info.fps_denominator = 1;
        info.aspect_numerator = 0;
        info.aspect_denominator = 0;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = spec.mChroma == Chroma::k444 ? TH_PF_444 : TH_PF_420;
        info.target_bitrate = 0;
        info.quality = 48;
        encoder = th_encode_alloc(&info);
        if (encoder == nullptr)
            return {};
        // The serial number tells the streams apart in the file, so it must differ from the one
        // the sound stream uses below.
        ogg_stream_init(&videoStream, 0x5649);
        th_comment comment;
        th_comment_init(&comment);
        ogg_packet packet;
        bool first = true;
        while (th_encode_flushheader(encoder, &comment, &packet) > 0)
        {
            ogg_stream_packetin(&videoStream, &packet);
            ogg_page page;
            if (first)
            {
                // Flushing right after the first packet gives the identification header a page of
                // its own, as Ogg requires.
                while (ogg_stream_flush(&videoStream, &page) != 0)
                    heads += PageBytes(page);
                first = false;
            }
        }
        // This flush ends the header pages, so the first picture starts on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&videoStream, &page) != 0)
            setup += PageBytes(page);
        th_comment_clear(&comment);

        // 4:2:0 halves the colour planes both ways: a 64x48 frame has 32x24 chroma samples, while
        // 4:4:4 keeps 64x48.
        const int chromaWidth = spec.mChroma == Chroma::k444 ? spec.mFrameWidth : spec.mFrameWidth / 2;
        const int chromaHeight = spec.mChroma == Chroma::k444 ? spec.mFrameHeight : spec.mFrameHeight / 2;
        std::vector<unsigned char> luma(static_cast<size_t>(spec.mFrameWidth * spec.mFrameHeight));
        // 128 is neutral chroma, so a clip without bands stays grey whatever its luma.
        std::vector<unsigned char> chroma(static_cast<size_t>(chromaWidth * chromaHeight), 128);
        std::vector<unsigned char> cr(chroma);
        if (spec.mBands)
        {
            // BT.601 in studio range (Y 16 to 235, Cb and Cr 16 to 240), as
            // Theora stores it
            const auto band = [](int x, int width) { return std::min(3, x * 4 / width); };
            // Adding 0.5 before the truncating cast rounds to the nearest level.
            const auto clamp = [](double v)
            { return static_cast<unsigned char>(std::clamp(v + 0.5, 0.0, 255.0)); };
            for (int y = 0; y < spec.mFrameHeight; ++y)
                for (int x = 0; x < spec.mFrameWidth; ++x)
                {
                    const unsigned char* c = kBandColours[band(x, spec.mFrameWidth)];
                    // Pure red gives 16 + 219 * 0.299 = 81.48, stored as 81; white gives 235.
                    luma[static_cast<size_t>(y * spec.mFrameWidth + x)] =
                        clamp(16.0 + 219.0 / 255.0 * (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]));
                }
            for (int y = 0; y < chromaHeight; ++y)
                for (int x = 0; x < chromaWidth; ++x)
                {
                    const unsigned char* c = kBandColours[band(x, chromaWidth)];
                    const size_t at = static_cast<size_t>(y * chromaWidth + x);
                    // Pure red gives Cb 128 - 224 * 0.168736 = 90.2, stored as 90, and Cr 128 +
                    // 112 = 240.
                    chroma[at] =
                        clamp(128.0 + 224.0 / 255.0 * (-0.168736 * c[0] - 0.331264 * c[1] + 0.5 * c[2]));
                    cr[at] = clamp(128.0 + 224.0 / 255.0 * (0.5 * c[0] - 0.418688 * c[1] - 0.081312 * c[2]));
                }
        }
        for (int n = 0; n < spec.mFrames; ++n)
        {
            // Only the ramp repaints the luma: frame 0 is 40, frame 31 is 195 and frame 32 is 40
            // again. Bands were painted once before the loop.
            if (!spec.mBands)
                std::fill(luma.begin(), luma.end(), static_cast<unsigned char>(FrameLuma(n)));
            th_ycbcr_buffer buffer;
            buffer[0] = {spec.mFrameWidth, spec.mFrameHeight, spec.mFrameWidth, luma.data()};
            buffer[1] = {chromaWidth, chromaHeight, chromaWidth, chroma.data()};
            buffer[2] = {chromaWidth, chromaHeight, chromaWidth, cr.data()};
            if (th_encode_ycbcr_in(encoder, buffer) != 0)
                break;
            // The flag on the last frame makes the encoder mark its final packet as the end of the
            // stream.
            while (th_encode_packetout(encoder, n + 1 == spec.mFrames ? 1 : 0, &packet) > 0)
                ogg_stream_packetin(&videoStream, &packet);
            // pageout hands over a page only once enough data has gathered, so the last frame also
            // flushes what remains.
            while (ogg_stream_pageout(&videoStream, &page) != 0 ||
                   (n + 1 == spec.mFrames && ogg_stream_flush(&videoStream, &page) != 0))
                pages.push_back(
                    {th_granule_time(encoder, ogg_page_granulepos(&page)), order++, PageBytes(page)});
        }
        // The encoder has to live until here, since th_granule_time needs it to turn page
        // positions into seconds.
        th_encode_free(encoder);
        ogg_stream_clear(&videoStream);
    }
    th_info_clear(&info);

    if (spec.mAudio)
    {
        vorbis_info vi;
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, spec.mChannels, spec.mRate, 0.3f) != 0)
        {
            vorbis_info_clear(&vi);
            return {};
        }
        vorbis_comment vc;
        vorbis_comment_init(&vc);
        vorbis_dsp_state vd;
        vorbis_block vb;
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        ogg_stream_state audioStream;
        ogg_stream_init(&audioStream, 0x4155);
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&vd, &vc, &id, &comments, &codebooks);
        ogg_page page;
        ogg_stream_packetin(&audioStream, &id);
        while (ogg_stream_flush(&audioStream, &page) != 0)
            heads += PageBytes(page);
        ogg_stream_packetin(&audioStream, &comments);
        ogg_stream_packetin(&audioStream, &codebooks);
        while (ogg_stream_flush(&audioStream, &page) != 0)
            setup += PageBytes(page);

        const int total = static_cast<int>(spec.mAudioSeconds * static_cast<float>(spec.mRate));
        int done = 0;
        bool ended = false;
        while (!ended)
        {
            // At 22050 samples this makes 21 blocks of 1024 and one of 546; the next pass gets 0
            // and ends the stream.
            const int count = std::min(1024, total - done);
            if (count > 0)
            {
                float** buffer = vorbis_analysis_buffer(&vd, count);
                for (int i = 0; i < count; ++i)
                {
                    // The phase comes from the sample's index in the whole clip, so the tone runs
                    // on without a jump between blocks.
                    const float value =
                        spec.mAmplitude *
                        static_cast<float>(std::sin(2.0 * M_PI * 440.0 * (done + i) / spec.mRate));
                    for (int c = 0; c < spec.mChannels; ++c)
                        buffer[c][i] = value;
                }
                vorbis_analysis_wrote(&vd, count);
                done += count;
            }
            else
            {
                // Writing zero samples tells Vorbis that the input is over, which lets it release
                // its last blocks and mark the final packet.
                vorbis_analysis_wrote(&vd, 0);
            }
            while (vorbis_analysis_blockout(&vd, &vb) == 1)
            {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&vd, &packet) != 0)
                {
                    ogg_stream_packetin(&audioStream, &packet);
                    // The end-of-stream packet forces out the last, partly filled page.
                    while (ogg_stream_pageout(&audioStream, &page) != 0 ||
                           (packet.e_o_s != 0 && ogg_stream_flush(&audioStream, &page) != 0))
                    {
                        pages.push_back(
                            {vorbis_granule_time(&vd, ogg_page_granulepos(&page)), order++, PageBytes(page)});
                        if (ogg_page_eos(&page) != 0)
                            ended = true;
                    }
                }
            }
            // Stops the loop after the end was declared even if no page carried the end mark.
            if (count <= 0 && !ended)
                ended = true;
        }
        ogg_stream_clear(&audioStream);
        // The block and the analysis state refer to the settings in vi, so vi is cleared last.
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }

    // The order counter runs on from pictures to sound, so at equal times a picture page precedes
    // a sound page.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const TimedPage& a, const TimedPage& b)
                     { return a.mTime != b.mTime ? a.mTime < b.mTime : a.mOrder < b.mOrder; });
    std::string out = heads + setup;
    for (const TimedPage& page : pages)
        out += page.mBytes;
    return out;
}

// A keepBytes of 0, or one not below the clip's size, writes the whole clip. With neither stream
// switched on the clip is empty and the result is false.
bool WriteClip(const std::string& path, const ClipSpec& spec, size_t keepBytes)
{
    std::string bytes = EncodeClip(spec);
    if (bytes.empty())
        return false;
    if (keepBytes > 0 && keepBytes < bytes.size())
        bytes.resize(keepBytes);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write; its
    // result also reveals errors in flushing buffered data.
    return std::fclose(file) == 0 && written;
}

} // namespace videoclip
