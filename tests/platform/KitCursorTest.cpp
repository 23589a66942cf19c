#include "platform/kit/KitCursor.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitInput.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

using vxtest::CursorFile;

TEST(KitCursorTest, DecodesDepthsAndTheMask)
{
    struct Case
    {
        uint32_t bits;
        uint8_t red;
        uint8_t alpha;
    };
    // 32-bit colour bytes of 0x40 carry their own alpha; 1 bit indexes the
    // table with 0b01000000 patterns (pixel 1 white, the others black)
    const Case cases[] = {{32, 0x40, 0x40}, {24, 0x40, 255}, {8, 0, 255}, {4, 0, 255}, {1, 0, 255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bits);
        kit::CursorImage image;
        std::string error;
        ASSERT_TRUE(kit::DecodeCursorFile(CursorFile(5, 3, c.bits, 1, 2), image, error)) << error;
        EXPECT_EQ(image.width, 5);
        EXPECT_EQ(image.height, 3);
        EXPECT_EQ(image.hotspotX, 1);
        EXPECT_EQ(image.hotspotY, 2);
        ASSERT_EQ(image.rgba.size(), 5u * 3u * 4u);
        // second row, first pixel
        const size_t p = (5 + 0) * 4;
        EXPECT_EQ(image.rgba[p], c.red);
        EXPECT_EQ(image.rgba[p + 3], c.alpha);
        if (c.bits < 32)
        {
            // the mask's transparent top row
            EXPECT_EQ(image.rgba[3], 0);
        }
    }
    // 1 bit: 0x40 sets the second pixel of each byte: the table's white
    kit::CursorImage image;
    std::string error;
    ASSERT_TRUE(kit::DecodeCursorFile(CursorFile(5, 3, 1, 0, 0), image, error));
    EXPECT_EQ(image.rgba[(5 + 1) * 4], 0xFF);
}

TEST(KitCursorTest, DamagedFilesAreRefused)
{
    const std::vector<uint8_t> good = CursorFile(4, 4, 8, 0, 0);
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
        int width; // 16 or 32 bits written, 0: cut the file at "at"
    };
    const Case cases[] = {
        {"too short", 5, 0, 0},
        {"an icon, not a cursor", 2, 1, 16},
        {"no entries", 4, 0, 16},
        {"more entries than the file holds", 4, 5000, 16},
        {"offset past the end", 18, 0xFFFFFFF0u, 32},
        {"offset inside the directory", 18, 4, 32},
        {"size past the end", 14, 0x7FFFFFFFu, 32},
        {"size below a header", 14, 20, 32},
        {"header size too small", 22, 12, 32},
        {"header size past the data", 22, 5000, 32},
        {"width 0", 26, 0, 32},
        {"width 257", 26, 257, 32},
        {"huge width", 26, 0x7FFFFFFFu, 32},
        {"odd height", 30, 7, 32},
        {"height 514", 30, 514, 32},
        {"bit depth 16", 36, 16, 16},
        {"bit depth 0", 36, 0, 16},
        {"compressed", 38, 1, 32},
        {"colour table larger than the depth", 54, 300, 32},
        {"hotspot outside", 10, 4, 16},
        {"rows cut", 22 + 40 + 1024 + 4, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        if (c.width == 0)
            bytes.resize(c.at);
        else if (c.width == 16)
            Put16(bytes, c.at, c.value);
        else
            Put32(bytes, c.at, c.value);
        kit::CursorImage image;
        image.width = 99;
        std::string error;
        EXPECT_FALSE(kit::DecodeCursorFile(bytes, image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 99);
    }
}

class SystemCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::GetSystemCursor().Reset();
        kit::GetInputDeviceManager().GetMouse().SetPosition(0.0f, 0.0f);
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                const auto found = mFiles.find(name);
                if (found == mFiles.end())
                    return false;
                bytes = found->second;
                return true;
            });
    }
    void TearDown() override
    {
        kit::GetSystemCursor().Reset();
        kit::SetFileReader(nullptr);
    }
    std::map<std::string, std::vector<uint8_t>> mFiles;
};

TEST_F(SystemCursorTest, LoadsSetsAndForgetsCursors)
{
    kit::SystemCursor& cursor = kit::GetSystemCursor();
    mFiles["a.cur"] = CursorFile(8, 8, 32, 3, 4);
    mFiles["bad.cur"] = std::vector<uint8_t>(10, 0);
    std::string error;
    EXPECT_EQ(cursor.LoadFromFile("none.cur", &error), 0u);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    EXPECT_EQ(cursor.LoadFromFile("bad.cur", &error), 0u);
    EXPECT_NE(error.find("damaged"), std::string::npos);
    const uint32_t a = cursor.LoadFromFile("a.cur");
    ASSERT_NE(a, 0u);
    EXPECT_EQ(cursor.GetLoadCount(), 3);
    EXPECT_EQ(cursor.GetImage(a)->hotspotX, 3);
    EXPECT_EQ(cursor.Set(a), 0u);
    EXPECT_EQ(cursor.GetCurrent(), a);
    // an unknown cursor shows the arrow
    EXPECT_EQ(cursor.Set(a + 7), a);
    EXPECT_EQ(cursor.GetCurrent(), 0u);
    cursor.Set(a);
    EXPECT_TRUE(cursor.Destroy(a));
    EXPECT_FALSE(cursor.Destroy(a));
    EXPECT_EQ(cursor.GetCurrent(), 0u);
    EXPECT_EQ(cursor.GetLiveCount(), 0);
}

TEST_F(SystemCursorTest, DisplayCountAndPointer)
{
    kit::SystemCursor& cursor = kit::GetSystemCursor();
    EXPECT_TRUE(cursor.IsShown());
    EXPECT_EQ(cursor.Show(false), -1);
    EXPECT_EQ(cursor.Show(false), -2);
    EXPECT_FALSE(cursor.IsShown());
    EXPECT_EQ(cursor.Show(true), -1);
    EXPECT_EQ(cursor.Show(true), 0);
    EXPECT_TRUE(cursor.IsShown());

    kit::GetInputDeviceManager().GetMouse().SetPosition(12.7f, 30.2f);
    int32_t x = 0;
    int32_t y = 0;
    cursor.GetPosition(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 30);
    cursor.SetPosition(100, 50);
    EXPECT_EQ(kit::GetInputDeviceManager().GetMouse().GetX(), 100.0f);
    cursor.GetPosition(x, y);
    EXPECT_EQ(y, 50);

    const int32_t shift = kit::FindKeyCode("LShift");
    kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(shift, true);
    EXPECT_TRUE(cursor.IsKeyDownNow(shift));
    kit::GetInputDeviceManager().GetKeyboard().SetKeyDown(shift, false);
    EXPECT_FALSE(cursor.IsKeyDownNow(shift));
}

// An output that writes down what it is asked.
class RecordingOutput : public kit::CursorOutput
{
public:
    void SetCursor(uint32_t id, const kit::CursorImage* image) override
    {
        calls.push_back("set " + std::to_string(id) + (image != nullptr ? " picture" : ""));
    }
    void ForgetCursor(uint32_t id) override { calls.push_back("forget " + std::to_string(id)); }
    void ShowCursor(bool shown) override { calls.push_back(shown ? "show" : "hide"); }
    void WarpPointer(int32_t x, int32_t y) override
    {
        calls.push_back("warp " + std::to_string(x) + "," + std::to_string(y));
    }
    bool ReadKeyNow(int32_t /*code*/, bool& down) override
    {
        down = shiftDown;
        return true;
    }
    std::vector<std::string> calls;
    bool shiftDown = false;
};

TEST_F(SystemCursorTest, AnOutputShowsWhatTheKitRecords)
{
    kit::SystemCursor& cursor = kit::GetSystemCursor();
    mFiles["a.cur"] = CursorFile(8, 8, 32, 3, 4);
    const uint32_t a = cursor.LoadFromFile("a.cur");
    cursor.Set(a);
    cursor.Show(false);
    RecordingOutput output;
    // a new output is told the current state at once
    cursor.SetOutput(&output);
    cursor.Show(false);
    cursor.Show(true);
    cursor.Show(true);
    cursor.SetPosition(7, 9);
    cursor.Destroy(a);
    const std::vector<std::string> expected = {"set " + std::to_string(a) + " picture",
                                               "hide",
                                               "show",
                                               "warp 7,9",
                                               "set 0",
                                               "forget " + std::to_string(a)};
    EXPECT_EQ(output.calls, expected);
    // the output knows the key's state better than the kit keyboard
    output.shiftDown = true;
    EXPECT_TRUE(cursor.IsKeyDownNow(kit::FindKeyCode("LShift")));
    cursor.SetOutput(nullptr);
    EXPECT_FALSE(cursor.IsKeyDownNow(kit::FindKeyCode("LShift")));
}

} // namespace
