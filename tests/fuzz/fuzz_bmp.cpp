// The user vehicle textures' pictures: EUserTextureBuilder::LoadBmp on any
// bytes, and a DDS written from what loaded.

#include "FuzzSupport.h"
#include "game/scene/EUserTextureBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    const BLWString url = vxfuzz::PutFile("fuzz.bmp", data, size);
    EUserTextureBuilder builder;
    if (builder.LoadBmp(url))
    {
        // every pixel of a picture that loaded can be read and compressed
        uint32_t sum = 0;
        for (int32_t y = 0; y < builder.GetHeight(); ++y)
            for (int32_t x = 0; x < builder.GetWidth(); ++x)
                sum += builder.GetPixel(x, y);
        (void)sum;
        builder.SaveDds(u"save:fuzz.dds");
    }
    return 0;
}
