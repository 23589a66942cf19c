#pragma once
// The toolkit tests' world: a renderer whose frame record the tests read, a
// captured console, and the files of the toolkit (its bitmaps at 16 x 16,
// a 64 x 32 picture and the font "base:Fonts/T": A 8 x 16, B 4 x 16, space
// 8, line height 16, also as the desktop's font) served by the kit's file
// reader.

#include "ge_baselib/ConsoleCapture.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "support/TestPictures.h"
#include "xgui/XGUIDrawLayer.h"
#include "xgui/XGUIPainter.h"
#include "xgui/XGUIRenderer.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace xguitest
{

inline void AppendGlyph(std::vector<uint8_t>& bytes, uint16_t code, uint16_t left, uint16_t top,
                        uint16_t right, uint16_t bottom)
{
    for (const uint16_t v : {code, left, top, right, bottom})
    {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
}

class XGUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::GetTextureManager().Clear();
        for (const char* path : XGUIPainter::kBitmapPaths)
            mFiles[path] = vxtest::DdsHeader(16, 16);
        mFiles["pic.tga"] = vxtest::DdsHeader(64, 32);
        std::vector<uint8_t> def;
        AppendGlyph(def, 'A', 0, 0, 8, 16);
        AppendGlyph(def, 'B', 8, 0, 12, 16);
        AppendGlyph(def, ' ', 16, 0, 24, 16);
        mFiles["base:fonts/t.def"] = def;
        mFiles["base:fonts/t.dds"] = vxtest::DdsHeader(64, 64);
        // the desktop's own font is the same
        mFiles["base:fonts/arial12.def"] = def;
        mFiles["base:fonts/arial12.dds"] = vxtest::DdsHeader(64, 64);
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                std::string lower = name;
                for (char& c : lower)
                    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                const auto found = mFiles.find(lower);
                if (found == mFiles.end())
                    return false;
                bytes = found->second;
                return true;
            });
        XGUIRenderer::Create();
        XGUIDrawLayer::Get().Begin(&mRenderer);
    }

    void TearDown() override
    {
        XGUIPainter::Destroy();
        XGUIRenderer::Destroy();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
    }

    // What was drawn since the last call.
    const kit::FrameRecord& Drawn()
    {
        mLast = mRenderer.GetCurrentFrame();
        mRenderer.UpdateScreen();
        return mLast;
    }

    std::map<std::string, std::vector<uint8_t>> mFiles;
    kit::Renderer mRenderer;
    kit::FrameRecord mLast;
    vxtest::ConsoleCapture mConsole;
};

} // namespace xguitest
