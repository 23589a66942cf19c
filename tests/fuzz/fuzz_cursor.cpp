// The hardware cursor's ".cur" files: kit::DecodeCursorFile on any bytes.

#include "FuzzSupport.h"
#include "platform/kit/KitCursor.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    kit::CursorImage image;
    std::string error;
    if (kit::DecodeCursorFile(bytes, image, error))
    {
        // a decoded picture is whole, within its limits, its hotspot inside
        if (image.width < 1 || image.width > kit::CursorImage::kMaxSize || image.height < 1 ||
            image.height > kit::CursorImage::kMaxSize || image.hotspotX >= image.width ||
            image.hotspotY >= image.height ||
            image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
            std::abort();
        uint32_t sum = 0;
        for (uint8_t value : image.rgba)
            sum += value;
        (void)sum;
    }
    else if (error.empty())
    {
        std::abort();
    }
    return 0;
}
