// Flip-books: frames found by number, the frame rate from "fps" or
// "duration", stepping by the smoothed running time, loops and their end,
// hiding and showing, patterns refused, and the frames going with the
// element.

#include "UITestFixture.h"

#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitTexture.h"
#include "support/TestPictures.h"
#include "support/VxTest.h"
#include "ui/UIBitmapAnim.h"

#include <set>

namespace uitest
{
namespace
{

class UIBitmapAnimTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        mMadeFileSystem = BLFileSystem::GetInstance() == nullptr;
        if (mMadeFileSystem)
            BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        kit::GetTextureManager().Clear();
        // the kit reads the frames the test wrote
        kit::SetFileReader(
            [this](const std::string& name, std::vector<uint8_t>& bytes)
            {
                if (mWritten.count(name) == 0)
                    return false;
                bytes = vxtest::DdsHeader(16, 16);
                return true;
            });
        BitmapManager::Create();
    }
    void TearDown() override
    {
        BitmapManager::Destroy();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
        mLocal.reset();
        if (mMadeFileSystem)
            BLFileSystem::Destroy();
        UITest::TearDown();
    }

    // Writes the frames of the numbers under the prefix; answers the
    // pattern's device path with "%d" (or the conversion given).
    std::string Frames(const std::string& prefix, std::initializer_list<int> numbers,
                       const char* conversion = "%d")
    {
        for (int n : numbers)
        {
            char digits[16];
            std::snprintf(digits, sizeof digits, conversion, n);
            const std::string file = prefix + digits + ".dds";
            mDir.Write(file, "frame");
            mWritten.insert(DevicePath(file));
        }
        return DevicePath(prefix + conversion + ".dds");
    }
    std::string DevicePath(const std::string& file) const
    {
        return FSDevice::FromOsPath((mDir.Path() / file).string()).ToNarrow().GetText();
    }

    std::unique_ptr<UIBitmapAnim> Anim(const std::string& pattern, const std::string& attributes)
    {
        return LoadAs<UIBitmapAnim>("<BitmapAnim id='a' width='16' height='16' nameformat='" + pattern +
                                    "' " + attributes + "/>");
    }
    // Draws at the time and answers the frame shown.
    int32_t DrawAt(UIBitmapAnim& anim, double time)
    {
        mClock.time = time;
        UIRenderState screen;
        screen.SetRect(0.0f, 0.0f, 1024.0f, 768.0f);
        anim.Draw(screen, 0);
        EXPECT_EQ(anim.GetBitmap(), anim.GetFrameBitmap(anim.GetFrame()));
        return anim.GetFrame();
    }

    vxtest::TempDir mDir;
    std::set<std::string> mWritten;
    std::unique_ptr<FSDeviceLocal> mLocal;
    bool mMadeFileSystem = false;
};

TEST_F(UIBitmapAnimTest, FramesByNumberAndTheRateFromFpsOrDuration)
{
    struct Case
    {
        const char* name;
        std::string pattern;
        std::string attributes;
        int32_t frames; // 0: loading fails
        float fps;
        float duration;
    };
    const std::vector<Case> cases = {
        {"1 to 8, duration 2", Frames("a", {1, 2, 3, 4, 5, 6, 7, 8}), "duration='2'", 8, 4.0f, 2.0f},
        {"fps wins over duration", Frames("a", {}), "fps='10' duration='2'", 8, 10.0f, 0.8f},
        {"from 0, two digits", Frames("b", {0, 1, 2}, "%02d"), "fps='3'", 3, 3.0f, 1.0f},
        {"a gap ends the frames", Frames("c", {1, 2, 3, 5}), "fps='1'", 3, 1.0f, 3.0f},
        {"neither 0 nor 1", Frames("d", {2, 3}), "fps='1'", 0, 0.0f, 0.0f},
        {"no rate", Frames("a", {}), "", 0, 0.0f, 0.0f},
        {"a text conversion", DevicePath("a%s.dds"), "fps='1'", 0, 0.0f, 0.0f},
        {"no conversion", DevicePath("a1.dds"), "fps='1'", 0, 0.0f, 0.0f},
        {"two conversions", DevicePath("a%d%d.dds"), "fps='1'", 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<UIBitmapAnim> anim = Anim(c.pattern, c.attributes);
        if (c.frames == 0)
        {
            EXPECT_EQ(anim, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(anim, nullptr) << c.name;
        EXPECT_EQ(anim->GetFrameCount(), c.frames) << c.name;
        EXPECT_FLOAT_EQ(anim->GetFps(), c.fps) << c.name;
        EXPECT_FLOAT_EQ(anim->GetDuration(), c.duration) << c.name;
    }
}

TEST_F(UIBitmapAnimTest, LoopsEndOnTheLastFrameForGood)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        std::vector<int32_t> shown; // one draw every 0.25 s at 4 fps
    };
    const std::vector<Case> cases = {
        {"three passes", "maxloops='3'", {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 3, 3}},
        {"no loop", "loop='false'", {0, 1, 2, 3, 3, 3, 3}},
        {"no limit", "", {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
    };
    const std::string pattern = Frames("l", {1, 2, 3, 4});
    for (const Case& c : cases)
    {
        std::unique_ptr<UIBitmapAnim> anim = Anim(pattern, "fps='4' " + c.attributes);
        ASSERT_NE(anim, nullptr) << c.name;
        std::vector<int32_t> shown;
        for (size_t i = 0; i < c.shown.size(); ++i)
            shown.push_back(DrawAt(*anim, 10.0 + 0.25 * static_cast<double>(i)));
        EXPECT_EQ(shown, c.shown) << c.name;
        const bool ends = !c.attributes.empty();
        EXPECT_EQ(anim->IsFinished(), ends) << c.name;
        // hidden and shown again: only an unfinished animation starts over
        anim->Hide();
        anim->Show();
        EXPECT_EQ(DrawAt(*anim, 20.0), ends ? 3 : 0) << c.name;
        EXPECT_EQ(DrawAt(*anim, 20.25), ends ? 3 : 1) << c.name;
        // an explicit restart does start a finished one at its first frame
        anim->ResetEffects();
        EXPECT_EQ(anim->GetFrame(), 0) << c.name;
    }
}

TEST_F(UIBitmapAnimTest, StepsDropTheFractionAndAStallWrapsOnce)
{
    std::unique_ptr<UIBitmapAnim> anim = Anim(Frames("s", {1, 2, 3, 4, 5, 6, 7, 8}), "fps='4'");
    ASSERT_NE(anim, nullptr);
    // draws 0.35 s apart: one frame each, 0.1 s lost every time
    std::vector<int32_t> shown;
    for (int i = 0; i < 5; ++i)
        shown.push_back(DrawAt(*anim, 1.0 + 0.35 * i));
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // less than a frame's time: nothing moves, the time is not taken
    EXPECT_EQ(DrawAt(*anim, 2.6), 4);
    EXPECT_EQ(DrawAt(*anim, 2.65), 5);
    // a stall of a day lands where the frame count says, counted as one pass
    EXPECT_EQ(DrawAt(*anim, 2.65 + 86400.0 + 0.5), (5 + 86400 * 4 + 2) % 8);
    EXPECT_FALSE(anim->IsFinished());
}

TEST_F(UIBitmapAnimTest, TheFramesGoWithTheElement)
{
    const std::string pattern = Frames("r", {1, 2, 3});
    const int32_t before = BitmapManager::GetInstance()->GetBitmapCount();
    {
        std::unique_ptr<UIBitmapAnim> anim = Anim(pattern, "fps='4' image='" + DevicePath("r1.dds") + "'");
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), before + 4);
        DrawAt(*anim, 1.0);
        // the image of the layout was the bitmap part's own and is gone
        EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), before + 3);
        EXPECT_TRUE(anim->GetBitmap()->IsVisible());
    }
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), before);
}

} // namespace
} // namespace uitest
