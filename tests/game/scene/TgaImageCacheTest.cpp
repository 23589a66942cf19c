/*
 * Exercises the image cache on TGA files that are built in memory, written to a temporary folder
 * and requested by path. Accepted images are compared pixel by pixel with the generator's pattern,
 * while refused or missing files must come back as empty images, not as null. Both outcomes are
 * cached, so a second request yields the same pointer. One test lets a second thread read cached
 * images while the main thread adds more, which needs the returned pointers to stay valid as the
 * cache grows. The sample textures are compared byte for byte with freshly generated ones.
 */
#include "game/scene/TgaImageCache.h"
#include "../SceneTestFixture.h"
#include "../TgaTestFiles.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{

class TgaImageCacheTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mCache = TgaImageCache::Create();
    }
    void TearDown() override
    {
        TgaImageCache::Destroy();
        SceneTest::TearDown();
    }

    // The file has to be written before the request, because a failed read is cached too and a
    // later file of the same name would not be looked at. The returned image belongs to the cache.
    const TgaImage* AcquireFile(const std::string& name, const std::string& bytes)
    {
        mDir.Write(name, bytes);
        return mCache->Acquire(PathOf(name));
    }

    TgaImageCache* mCache = nullptr;
};

TEST_F(TgaImageCacheTest, ReadsBothDepthsAndBothRowOrders)
{
    struct Case
    {
        int32_t bits;
        uint8_t descriptor;
    };
    // Bit 0x20 of the descriptor marks a top-down file. The value 0x28 also has other bits set, so
    // a reader must mask this bit and not compare the whole byte.
    for (const Case& c : {Case{24, 0x00}, Case{24, 0x20}, Case{32, 0x00}, Case{32, 0x28}})
    {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, descriptor " << int(c.descriptor));
        TgaSpec spec;
        spec.bits = c.bits;
        spec.descriptor = c.descriptor;
        spec.width = 3;
        spec.height = 2;
        // Depth and descriptor go into the name, because a repeated name would return the image
        // cached for the previous case.
        const TgaImage* image = AcquireFile(
            "image" + std::to_string(c.bits) + "_" + std::to_string(c.descriptor) + ".tga", MakeTga(spec));
        ASSERT_FALSE(image->IsEmpty());
        EXPECT_EQ(image->GetWidth(), 3);
        EXPECT_EQ(image->GetHeight(), 2);
        EXPECT_EQ(image->GetBytesPerPixel(), c.bits / 8);
        const bool topDown = (c.descriptor & 0x20) != 0;
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
            {
                // row 0 is the top: the stored first row unless the file is bottom-up
                const int32_t stored = topDown ? y : 1 - y;
                uint32_t expected = TgaPattern(x, stored);
                // A 24-bit file stores no alpha, so its pixels are expected fully opaque while the
                // colour bits stay as generated.
                if (c.bits == 24)
                    expected = (expected & 0x00FFFFFFu) | 0xFF000000u;
                EXPECT_EQ(image->GetPixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(TgaImageCacheTest, ImageIdFieldAndColourMapAreSkipped)
{
    // Both optional parts lie between the header and the pixels. If the reader failed to add the
    // 17 ID bytes or the colour map to the pixel offset, every pixel would be shifted.
    TgaSpec spec;
    spec.id = "made by the tests";
    spec.colorMapEntries = 5;
    const TgaImage* image = AcquireFile("with_id.tga", MakeTga(spec));
    ASSERT_FALSE(image->IsEmpty());
    EXPECT_EQ(image->GetPixel(0, 0), TgaPattern(0, 0));
    EXPECT_EQ(image->GetPixel(1, 1), TgaPattern(1, 1));
}

TEST_F(TgaImageCacheTest, RefusedFilesAreCachedEmptyWithOneLine)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    TgaSpec rle;
    rle.type = 10;
    TgaSpec sixteen;
    sixteen.bits = 16;
    TgaSpec big;
    big.width = 4000;
    big.height = 4000;
    TgaSpec withId;
    // The ID claims 200 bytes, but the file is cut after the 18-byte header and 100 more, so the
    // pixel data would start beyond the end.
    withId.id = std::string(200, 'x');
    const std::vector<Case> cases = {
        {"rle.tga", MakeTga(rle)},
        {"sixteen.tga", MakeTga(sixteen)},
        {"short_pixels.tga", MakeTga(TgaSpec(), 15)},
        // 64 MB promised, a few bytes there: refused before allocating
        {"promises_more.tga", MakeTga(big, 64)},
        // the ID field eats the pixels
        {"id_too_long.tga", MakeTga(withId).substr(0, 18 + 100)},
        {"short_header.tga", std::string(10, '\0')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mConsole->Forget();
        const TgaImage* image = AcquireFile(c.name, c.bytes);
        EXPECT_TRUE(image->IsEmpty());
        EXPECT_EQ(image->GetWidth(), 0);
        EXPECT_EQ(image->GetHeight(), 0);
        EXPECT_TRUE(mConsole->Has("Didn't found TGA with filename"));
        // cached: asking again reads nothing and says nothing
        mConsole->Forget();
        // The same pointer and a silent console together show that the refusal itself was cached.
        EXPECT_EQ(mCache->Acquire(PathOf(c.name)), image);
        EXPECT_FALSE(mConsole->Has("Didn't found TGA"));
    }
    EXPECT_TRUE(mCache->Acquire(PathOf("missing.tga"))->IsEmpty());
}

TEST_F(TgaImageCacheTest, LookUpsIgnoreCaseAndClearEmpties)
{
    const TgaImage* image = AcquireFile("Decal_C.tga", MakeTga(TgaSpec()));
    BLWString other = PathOf("Decal_C.tga");
    other.ToLower();
    EXPECT_EQ(mCache->Acquire(other), image);
    other.ToUpper();
    EXPECT_EQ(mCache->Acquire(other), image);
    EXPECT_EQ(mCache->GetCount(), 1);
    // Releasing an image does not evict it; the count stays at 1 until Clear() empties the cache.
    mCache->Release(image);
    EXPECT_EQ(mCache->GetCount(), 1);
    mCache->Clear();
    EXPECT_EQ(mCache->GetCount(), 0);
}

// The painter reads cached images on its own thread while the main thread
// goes on adding images.
TEST_F(TgaImageCacheTest, ReadersOnAnotherThreadWhileImagesAreAdded)
{
    std::vector<BLWString> cached;
    std::vector<const TgaImage*> images;
    for (int32_t i = 0; i < 4; ++i)
    {
        images.push_back(AcquireFile("early" + std::to_string(i) + ".tga", MakeTga(TgaSpec())));
        cached.push_back(PathOf("early" + std::to_string(i) + ".tga"));
    }
    // All files are on disk before the thread starts, so during the race the main thread does
    // nothing but call Acquire().
    for (int32_t i = 0; i < 40; ++i)
        mDir.Write("late" + std::to_string(i) + ".tga", MakeTga(TgaSpec()));

    std::atomic<bool> done{false};
    std::atomic<int64_t> sum{0};
    std::atomic<int32_t> mismatches{0};
    std::thread painter(
        [&]
        {
            while (!done.load())
            {
                for (size_t i = 0; i < cached.size(); ++i)
                {
                    // Each early image must keep its address while 40 others are added.
                    // Differences are counted in an atomic and judged on the main thread after the
                    // join, and the sum gives the pixel reads a use.
                    const TgaImage* image = mCache->Acquire(cached[i]);
                    if (image != images[i])
                        ++mismatches;
                    for (int32_t y = 0; y < image->GetHeight(); ++y)
                        for (int32_t x = 0; x < image->GetWidth(); ++x)
                            sum += image->GetPixel(x, y) & 0xFF;
                }
            }
        });
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_FALSE(mCache->Acquire(PathOf("late" + std::to_string(i) + ".tga"))->IsEmpty());
    // Must come before join(), since the painter loops until it sees the flag. The final count is
    // 4 early plus 40 late images.
    done = true;
    painter.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(mCache->GetCount(), 44);
}

// The sample textures under data/ are made here and must read.
TEST_F(TgaImageCacheTest, SampleTexturesStillRead)
{
    struct Sample
    {
        const char* path;
        int32_t width;
        int32_t height;
    };
    for (const Sample& sample : {Sample{"data/media/Textures/Detailpoly/detail_c.tga", 8, 8},
                                 Sample{"data/media/Textures/Detailpoly/detail_n.tga", 8, 8},
                                 Sample{"data/media/Textures/Decals/sample_c.tga", 16, 8},
                                 Sample{"data/media/Textures/Decals/sample_n.tga", 16, 8}})
    {
        SCOPED_TRACE(sample.path);
        const std::filesystem::path file = vxtest::SourceDir() / sample.path;
        TgaSpec spec;
        spec.width = sample.width;
        spec.height = sample.height;
        const std::string made = MakeTga(spec);
        // With VX_REGENERATE set, the stored samples are overwritten first, so the comparison
        // below then passes by construction. Without it, any difference between generator and
        // stored file fails.
        if (std::getenv("VX_REGENERATE") != nullptr)
        {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary | std::ios::trunc) << made;
        }
        const std::string stored = vxtest::ReadFileBytes(file);
        EXPECT_EQ(stored, made);
        const TgaImage* image = mCache->Acquire(FSDevice::FromOsPath(file.string()));
        EXPECT_EQ(image->GetWidth(), sample.width);
        EXPECT_EQ(image->GetHeight(), sample.height);
    }
}

} // namespace
