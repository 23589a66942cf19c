// Fonts as the program reads them (FreeType itself is Debian's): the user
// texture builder's font (EUserTextureBuilder::LoadFont through the file
// system, then measuring and drawing the service texts into a picture) and
// the kit's text font (kit::Font::Load into its atlas, then measuring), on
// the same bytes. The builder's font name is forgotten before each input,
// so that every input loads its own face.

#include "FuzzSupport.h"
#include "game/scene/EUserTextureBuilder.h"
#include "platform/kit/KitFont.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A 64 x 32 picture of 24 bits, blue, to draw into.
std::vector<uint8_t> Canvas()
{
    constexpr uint32_t kWidth = 64;
    constexpr uint32_t kHeight = 32;
    std::vector<uint8_t> b(54, 0);
    const auto put = [&b](size_t at, uint32_t v, int n)
    {
        for (int k = 0; k < n; ++k)
            b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kWidth, 4);
    put(22, kHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (uint32_t i = 0; i < kWidth * kHeight; ++i)
    {
        b.push_back(200);
        b.push_back(40);
        b.push_back(10);
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static const BLWString canvas = []
    {
        const std::vector<uint8_t> bytes = Canvas();
        return vxfuzz::PutFile("canvas.bmp", bytes.data(), bytes.size());
    }();
    const BLWString url = vxfuzz::PutFile("fuzz.ttf", data, size);
    {
        EUserTextureBuilder builder;
        // a load that fails forgets the name
        builder.LoadFont(BLWString(u"base:missing.ttf"));
        if (builder.LoadFont(url) && builder.LoadBmp(canvas))
        {
            for (int32_t pixels : {1, 12, 40})
            {
                builder.SetFontSize(pixels);
                builder.MeasureText(BLWString(u"Fire 112 \u00C4\u00DF"));
                builder.SetOrientation(pixels % 2);
                builder.SetTextColor(255, 255, 0);
                builder.DrawText(2, 20, BLWString(u"TEC W\u00E4"));
            }
        }
    }
    kit::Font font;
    std::string error;
    const std::vector<uint8_t> bytes(data, data + size);
    if (font.Load(bytes, 16, error))
    {
        font.MeasureText("Vantorix \xC3\xA4 112");
        if (font.GetAtlas().size() != static_cast<size_t>(kit::Font::kAtlasSize) * kit::Font::kAtlasSize)
        {
            std::fprintf(stderr, "a font's atlas has %zu bytes\n", font.GetAtlas().size());
            std::abort();
        }
    }
    else if (error.empty())
    {
        std::fprintf(stderr, "a font that failed to load gave no reason\n");
        std::abort();
    }
    return 0;
}
