// Texture pictures: kit::DecodeImage on any bytes (PNG, JPEG, DDS, and TGA
// through the base library's reader, installed as the program installs it),
// and the TGA image cache's own reader (TgaImage::Load) on the same file.
// Whatever decodes holds exactly its width x height pixels, within the
// largest size either reader accepts.

#include "FuzzSupport.h"
#include "game/scene/TgaImageCache.h"
#include "ge_baselib/BLSystemUtils.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitMemory.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static const bool installed = []
    {
        // as the program's start-up installs it
        InstallKitTgaReader();
        return true;
    }();
    (void)installed;
    const BLWString url = vxfuzz::PutFile("fuzz.tga", data, size);
    const std::vector<uint8_t> bytes(data, data + size);
    kit::DecodedImage decoded;
    if (kit::DecodeImage(url.ToNarrow().GetText(), bytes, decoded))
    {
        if (decoded.width <= 0 || decoded.height <= 0 || decoded.width > 16384 || decoded.height > 16384)
            Fail("a decoded picture has a size outside 1 .. 16384");
        if (decoded.rgba.size() !=
            static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height) * 4)
            Fail("a decoded picture's pixels do not match its size");
    }
    TgaImage image;
    if (image.Load(url))
    {
        if (image.GetWidth() < 0 || image.GetHeight() < 0 ||
            image.IsEmpty() != (static_cast<int64_t>(image.GetWidth()) * image.GetHeight() == 0))
            Fail("a TGA image's pixels do not match its size");
        uint32_t sum = 0;
        for (int32_t y = 0; y < image.GetHeight(); ++y)
            for (int32_t x = 0; x < image.GetWidth(); ++x)
                sum += image.GetPixel(x, y);
        (void)sum;
    }
    else if (!image.IsEmpty() || image.GetWidth() != 0)
        Fail("a TGA image that failed to load kept pixels");
    return 0;
}
