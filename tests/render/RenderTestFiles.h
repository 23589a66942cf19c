#pragma once
// The files of a render test: the kit reads textures and fonts by name
// through its file reader, which this fixture points at files the test
// writes into memory. The texture cache is emptied around each test, and
// the bitmap and text managers exist for its length.

#include "platform/kit/KitFile.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "render/TextManager.h"
#include "support/TestPictures.h"
#include "support/VxTest.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace rendertest
{

class RenderFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::GetTextureManager().Clear();
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                ++mReads[Lower(name)];
                const auto found = mFiles.find(Lower(name));
                if (found == mFiles.end())
                    return false;
                bytes = found->second;
                return true;
            });
        BitmapManager::Create();
        TextManager::Create();
    }
    void TearDown() override
    {
        TextManager::Destroy();
        BitmapManager::Destroy();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
    }

    // Names are kept without regard to case, as the devices find files.
    static std::string Lower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    }
    void AddFile(const std::string& name, std::vector<uint8_t> bytes)
    {
        mFiles[Lower(name)] = std::move(bytes);
    }
    void AddText(const std::string& name, const std::string& text)
    {
        mFiles[Lower(name)] = std::vector<uint8_t>(text.begin(), text.end());
    }
    void AddPicture(const std::string& name, uint32_t width, uint32_t height)
    {
        mFiles[Lower(name)] = vxtest::DdsHeader(width, height);
    }
    // The fonts of the repository's data/, below "base:Fonts/" as the
    // program finds them.
    void AddSampleFonts()
    {
        const std::filesystem::path fonts = vxtest::SourceDir() / "data" / "data" / "Fonts";
        for (const auto& entry : std::filesystem::directory_iterator(fonts))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            AddFile("base:Fonts/" + entry.path().filename().string(),
                    std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        }
    }
    void RemoveFile(const std::string& name) { mFiles.erase(Lower(name)); }
    int32_t ReadsOf(const std::string& name) const
    {
        const auto found = mReads.find(Lower(name));
        return found != mReads.end() ? found->second : 0;
    }

    static BitmapManager& Bitmaps() { return *BitmapManager::GetInstance(); }
    static TextManager& Texts() { return *TextManager::GetInstance(); }

    std::map<std::string, std::vector<uint8_t>> mFiles;
    std::map<std::string, int32_t> mReads;
};

// A ".def" record: code, left, top, right, bottom.
inline void AppendDefGlyph(std::vector<uint8_t>& bytes, uint16_t code, int16_t left, int16_t top,
                           int16_t right, int16_t bottom)
{
    for (const int32_t v : {int32_t(code), int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)})
    {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
}

inline std::string Narrow(const BLWString& text)
{
    return text.GetText() != nullptr ? BLString(text.GetText()).GetText() : "";
}

} // namespace rendertest
