// Bitmap font files as the text manager reads them: the first byte picks
// the file's kind (even: ".fnt", odd: ".def"), the rest is the file. The
// font is loaded, a text with markup drawn, measured and flushed, and the
// bitmaps drawn into a frame record; then every font is unloaded, so that
// no input leaves a font behind.

#include "FuzzSupport.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "render/TextManager.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    if (size == 0)
        return 0;
    if (BitmapManager::GetInstance() == nullptr)
        BitmapManager::Create();
    if (TextManager::GetInstance() == nullptr)
        TextManager::Create();
    const std::string file = (data[0] & 1) != 0 ? "fuzz:font.def" : "fuzz:font.fnt";
    const std::vector<uint8_t> bytes(data + 1, data + size);
    // the page: a DDS header of 64 x 64 (all the headless kit reads)
    std::vector<uint8_t> page(128, 0);
    const uint8_t head[20] = {'D', 'D', 'S', ' ', 124, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 64, 0, 0, 0};
    std::copy(head, head + 20, page.begin());
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& out)
        {
            if (name == file)
                out = bytes;
            else if (name == "fuzz:font.dds" || name == "fuzz:font1.dds")
                out = page;
            else
                return false;
            return true;
        });
    TextManager& texts = *TextManager::GetInstance();
    texts.SetFont(BLWString(u"fuzz:font"));
    texts.SetTextScale(1.0f);
    texts.SetCharSpacing(25.0f);
    const BLWString text(u"A\u00A7(2)b\u00A7{r}c d\\n\u00A7^t^e\u3000f");
    texts.GetTextWidth(text);
    texts.DrawText(3.0f, 4.0f, 1, 30.0f, 0.0f, 0.0f, 640.0f, 480.0f, text);
    texts.FindRegion(5.0f, 5.0f, 0);
    texts.Flush();
    kit::Renderer renderer;
    BitmapManager::GetInstance()->DrawAll(renderer);
    texts.ClearRegions();
    texts.UnloadFonts();
    BitmapManager::GetInstance()->Clear();
    kit::SetFileReader(nullptr);
    kit::GetTextureManager().Clear();
    return 0;
}
