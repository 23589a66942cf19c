// Fonts as the program reads them (FreeType itself is Debian's): the user
// texture builder's font (EUserTextureBuilder::LoadFont through the file
// system, then measuring and drawing the service texts into a picture) and
// the kit's text font (kit::Font::Load into its atlas, then measuring), on
// the same bytes. The builder's font name is forgotten before each input,
// so that every input loads its own face.

#include "Canvas.h"
#include "FuzzSupport.h"
#include "game/scene/EUserTextureBuilder.h"
#include "platform/kit/KitFont.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static const BLWString canvas = []
    {
        const std::vector<uint8_t> bytes = vxfuzz::CanvasBmp();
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
