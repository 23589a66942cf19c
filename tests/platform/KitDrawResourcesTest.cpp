#include "platform/kit/KitFile.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitResources.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace
{

using vxtest::Bytes;

std::vector<uint8_t> Tga(int w, int h)
{
    std::vector<uint8_t> b(18 + static_cast<size_t>(w) * h * 4, 0);
    b[2] = 2;
    b[12] = static_cast<uint8_t>(w);
    b[13] = static_cast<uint8_t>(w >> 8);
    b[14] = static_cast<uint8_t>(h);
    b[15] = static_cast<uint8_t>(h >> 8);
    b[16] = 32;
    return b;
}

} // namespace

TEST(KitDrawTextures, ImageSizesFromHeadersAndRefusals)
{
    int32_t w = 0;
    int32_t h = 0;
    auto png = Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                      'I',  'H', 'D', 'R', 0,    0,    1,    0,    0, 0, 0, 64});
    ASSERT_TRUE(kit::ReadImageSize(png, w, h));
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 64);
    ASSERT_TRUE(kit::ReadImageSize(Tga(3, 2), w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // DDS: "DDS ", the header size 124, height, then width
    std::vector<uint8_t> dds(128, 0);
    const uint8_t head[20] = {'D', 'D', 'S', ' ', 124, 0, 0, 0, 7, 0x10, 8, 0, 16, 0, 0, 0, 32, 0, 0, 0};
    std::copy(head, head + 20, dds.begin());
    ASSERT_TRUE(kit::ReadImageSize(dds, w, h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    dds.pop_back();
    EXPECT_FALSE(kit::ReadImageSize(dds, w, h));

    png.pop_back();
    w = h = -7;
    EXPECT_FALSE(kit::ReadImageSize(png, w, h));
    EXPECT_EQ(w, -7);
    EXPECT_FALSE(kit::ReadImageSize(Tga(0, 2), w, h));
    EXPECT_FALSE(kit::ReadImageSize(Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 1}), w, h));
    EXPECT_FALSE(kit::ReadImageSize(Bytes({'B', 'M'}), w, h));
}

TEST(KitDrawTextures, LoadedOncePerNameAndPurgedWhenUnused)
{
    std::map<std::string, std::vector<uint8_t>> files{{"tex/a.tga", Tga(4, 8)}};
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& out)
        {
            auto it = files.find(name);
            if (it == files.end())
                return false;
            out = it->second;
            return true;
        });
    kit::TextureManager manager;
    auto a = manager.Load2DTexture("tex/a.tga");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTextureWidth(), 4);
    EXPECT_EQ(manager.Load2DTexture("TEX\\A.TGA"), a);
    EXPECT_EQ(manager.Load2DTexture("tex/missing.tga"), nullptr);

    files["tex/a.tga"] = Tga(16, 16);
    EXPECT_EQ(manager.ReloadModifiedResources(), 1);
    EXPECT_EQ(a->GetTextureHeight(), 16);

    EXPECT_EQ(manager.PurgeUnusedResources(), 0);
    a.reset();
    EXPECT_EQ(manager.PurgeUnusedResources(), 1);
    EXPECT_EQ(manager.GetLoadedCount(), 0);
    EXPECT_EQ(manager.CreateRenderableTexture("rt", 0, 10, kit::TextureFormat::Rgba8), nullptr);
    kit::SetFileReader(nullptr);

    ASSERT_NE(kit::FindResourceManager("textures"), nullptr);
    EXPECT_STREQ(kit::FindResourceManager("MODELS")->GetName(), "Models");
    EXPECT_EQ(kit::FindResourceManager("Sounds"), nullptr);
}

TEST(KitDrawTextures, AMissIsAskedForOnceUntilForgotten)
{
    std::map<std::string, std::vector<uint8_t>> files;
    int32_t reads = 0;
    const auto reader = [&](const std::string& name, std::vector<uint8_t>& out)
    {
        ++reads;
        auto it = files.find(name);
        if (it == files.end())
            return false;
        out = it->second;
        return true;
    };
    kit::SetFileReader(reader);
    kit::TextureManager manager;
    EXPECT_EQ(manager.Load2DTexture("tex/late.tga"), nullptr);
    EXPECT_EQ(manager.Load2DTexture("TEX\\LATE.TGA"), nullptr);
    EXPECT_EQ(reads, 1);
    // what is not an image is a miss as well
    files["tex/bad.tga"] = {1, 2, 3};
    EXPECT_EQ(manager.Load2DTexture("tex/bad.tga"), nullptr);
    EXPECT_EQ(manager.Load2DTexture("tex/bad.tga"), nullptr);
    EXPECT_EQ(reads, 2);

    // the file turns up: each way of forgetting finds it
    files["tex/late.tga"] = Tga(2, 2);
    EXPECT_EQ(manager.Load2DTexture("tex/late.tga"), nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> forgets{
        {"forget", [&] { manager.ForgetMisses(); }},
        {"purge", [&] { manager.PurgeUnusedResources(); }},
        {"reload", [&] { manager.ReloadModifiedResources(); }},
        {"clear", [&] { manager.Clear(); }},
        {"new reader", [&] { kit::SetFileReader(reader); }},
    };
    for (const auto& [what, forget] : forgets)
    {
        SCOPED_TRACE(what);
        manager.Clear();
        files.erase("tex/late.tga");
        EXPECT_EQ(manager.Load2DTexture("tex/late.tga"), nullptr);
        files["tex/late.tga"] = Tga(2, 2);
        const int32_t before = reads;
        EXPECT_EQ(manager.Load2DTexture("tex/late.tga"), nullptr);
        EXPECT_EQ(reads, before);
        forget();
        auto late = manager.Load2DTexture("tex/late.tga");
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->GetTextureWidth(), 2);
    }
    kit::SetFileReader(nullptr);
}

// A DDS header: magic, size 124, then height before width.
static std::vector<uint8_t> DdsHeader(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> b(128, 0);
    const auto put = [&b](size_t at, uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    };
    b[0] = 'D';
    b[1] = 'D';
    b[2] = 'S';
    b[3] = ' ';
    put(4, 124);
    put(12, height);
    put(16, width);
    return b;
}

TEST(KitDrawTextures, DdsSizesAndOneTextureRefreshedByName)
{
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_TRUE(kit::ReadImageSize(DdsHeader(64, 32), w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    auto badSize = DdsHeader(64, 32);
    badSize[4] = 100;
    EXPECT_FALSE(kit::ReadImageSize(badSize, w, h));
    EXPECT_FALSE(kit::ReadImageSize(DdsHeader(0, 32), w, h));
    auto cut = DdsHeader(64, 32);
    cut.resize(19);
    EXPECT_FALSE(kit::ReadImageSize(cut, w, h));

    std::map<std::string, std::vector<uint8_t>> files{{"mod:tex/a.dds", DdsHeader(8, 8)},
                                                      {"mod:tex/b.dds", DdsHeader(4, 4)}};
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& out)
        {
            auto it = files.find(name);
            if (it == files.end())
                return false;
            out = it->second;
            return true;
        });
    kit::TextureManager manager;
    auto a = manager.Load2DTexture("mod:tex/a.dds");
    auto b = manager.Load2DTexture("mod:tex/b.dds");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    files["mod:tex/a.dds"] = DdsHeader(128, 16);
    files["mod:tex/b.dds"] = DdsHeader(256, 256);
    EXPECT_TRUE(manager.IsLoaded("MOD:tex\\A.dds"));
    EXPECT_TRUE(manager.RefreshTexture("MOD:tex\\A.dds"));
    EXPECT_EQ(a->GetTextureWidth(), 128);
    EXPECT_EQ(a->GetTextureHeight(), 16);
    // only the texture named is read again
    EXPECT_EQ(b->GetTextureWidth(), 4);
    EXPECT_FALSE(manager.RefreshTexture("mod:tex/never.dds"));
    EXPECT_FALSE(manager.IsLoaded("mod:tex/never.dds"));
    files.erase("mod:tex/a.dds");
    EXPECT_FALSE(manager.RefreshTexture("mod:tex/a.dds"));
    EXPECT_EQ(a->GetTextureWidth(), 128);
    kit::SetFileReader(nullptr);
}

// A 32-bit uncompressed DDS row of the given red values.
std::vector<uint8_t> DdsRow(const std::vector<uint8_t>& reds)
{
    std::vector<uint8_t> bytes(128, 0);
    auto put = [&](size_t at, uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            bytes[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
    };
    bytes[0] = 'D';
    bytes[1] = 'D';
    bytes[2] = 'S';
    bytes[3] = ' ';
    put(4, 124);
    put(8, 0x100F);
    put(12, 1);
    put(16, static_cast<uint32_t>(reds.size()));
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0x00FF0000u);
    put(96, 0x0000FF00u);
    put(100, 0x000000FFu);
    put(104, 0xFF000000u);
    for (uint8_t red : reds)
    {
        bytes.push_back(0);
        bytes.push_back(0);
        bytes.push_back(red);
        bytes.push_back(255);
    }
    return bytes;
}

TEST(KitDrawLights, ColourAnimationsRunAlongTheirCurve)
{
    const std::vector<uint8_t> curve = DdsRow({255, 128, 0, 64});
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& out)
        {
            if (name != "curve.dds")
                return false;
            out = curve;
            return true;
        });
    auto rgb = [](uint32_t color) {
        return std::vector<uint32_t>{color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu};
    };
    struct Step
    {
        float delta;
        std::vector<uint32_t> color;
    };
    // base (200, 100, 40) over 4 seconds: a second a pixel, repeating
    const std::vector<Step> steps = {
        {1.0f, {100, 50, 20}}, {2.0f, {50, 25, 10}}, {1.0f, {200, 100, 40}}, {2.5f, {0, 0, 0}}};
    auto light = kit::LightSource::Create(kit::LightType::Point, kit::Vector(), 100.0f, 1.0f);
    light->StartColorAnimation(200, 100, 40, "curve.dds", 4.0f, 0.0f);
    ASSERT_TRUE(light->IsColorAnimationRunning());
    EXPECT_EQ(rgb(light->GetColor()), (std::vector<uint32_t>{200, 100, 40}));
    for (const Step& step : steps)
    {
        light->Handle(step.delta);
        EXPECT_EQ(rgb(light->GetColor()), step.color) << step.delta;
    }
    // a phase starts part way; without a picture the base colour stays
    light->StartColorAnimation(200, 100, 40, "curve.dds", 4.0f, 0.5f);
    EXPECT_EQ(rgb(light->GetColor()), (std::vector<uint32_t>{0, 0, 0}));
    light->StartColorAnimation(10, 20, 30, "nowhere.dds", 4.0f, 0.0f);
    EXPECT_FALSE(light->IsColorAnimationRunning());
    light->Handle(1.0f);
    EXPECT_EQ(rgb(light->GetColor()), (std::vector<uint32_t>{10, 20, 30}));
    kit::SetFileReader(nullptr);
}

TEST(KitDrawShaders, TechniquesNeedALoadedLibraryAndKeepTheirParameters)
{
    kit::ShaderLibraryManager shaders;
    EXPECT_EQ(shaders.CreateTechnique("hazeparticle", ""), nullptr);
    EXPECT_TRUE(shaders.LoadShaderLibrary("shaders/vx_base"));
    EXPECT_TRUE(shaders.LoadShaderLibrary("Shaders/VX_Base"));
    EXPECT_EQ(shaders.GetLoadedCount(), 1);
    auto technique = shaders.CreateTechnique("hazeparticle", "screenResolution=640,480;");
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->GetParameterText(), "screenResolution=640,480;");
    std::array<float, 4> value{};
    EXPECT_FALSE(technique->GetConstant("tint", value));
    technique->SetConstant("tint", 1, 2, 3, 4);
    ASSERT_TRUE(technique->GetConstant("tint", value));
    EXPECT_EQ(value[3], 4.0f);
    shaders.ReleaseShaderLibrary("SHADERS/vx_base");
    EXPECT_EQ(shaders.GetLoadedCount(), 0);
}

TEST(KitDrawMeshes, LocksCheckRangesAndPrimitiveCountsFollowTheType)
{
    kit::MeshBuffer buffer;
    kit::VertexLayout layout;
    layout.stride = 20;
    layout.positionOffset = 0;
    layout.texCoordOffset = 16; // 16 + 8 > 20
    EXPECT_FALSE(buffer.AllocateVertices(layout, 6));
    layout.texCoordOffset = 12;
    ASSERT_TRUE(buffer.AllocateVertices(layout, 6));
    EXPECT_FALSE(buffer.AllocateVertices(layout, -1));
    EXPECT_EQ(buffer.GetVertexCount(), 6);

    EXPECT_EQ(buffer.LockVertices(4, 3), nullptr);
    EXPECT_EQ(buffer.LockVertices(-1, 1), nullptr);
    ASSERT_NE(buffer.LockVertices(0, 6), nullptr);
    EXPECT_EQ(buffer.LockVertices(0, 1), nullptr); // already locked
    buffer.UnlockVertices();
    EXPECT_EQ(buffer.GetCurrentPrimitiveCount(), 2);

    ASSERT_TRUE(buffer.AllocateIndices(9));
    buffer.SetPrimitiveType(kit::PrimitiveType::IndexedTriangleList);
    EXPECT_EQ(buffer.GetCurrentPrimitiveCount(), 3);
    buffer.SetPrimitiveCount(1);
    EXPECT_EQ(buffer.GetCurrentPrimitiveCount(), 1);
    buffer.SetPrimitiveCount(10);
    EXPECT_EQ(buffer.GetCurrentPrimitiveCount(), 3);
    // a strip of six vertices holds four triangles, of fewer than three none
    buffer.SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    buffer.SetPrimitiveCount(-1);
    EXPECT_EQ(buffer.GetCurrentPrimitiveCount(), 4);
    buffer.SetPrimitiveCount(2);
    EXPECT_EQ(buffer.GetCurrentPrimitiveCount(), 2);
    kit::MeshBuffer shortStrip;
    ASSERT_TRUE(shortStrip.AllocateVertices(layout, 2));
    shortStrip.SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    EXPECT_EQ(shortStrip.GetCurrentPrimitiveCount(), 0);
    // an indexed strip counts its indices: nine give seven triangles, at
    // most what is asked
    buffer.SetPrimitiveType(kit::PrimitiveType::IndexedTriangleStrip);
    buffer.SetPrimitiveCount(-1);
    EXPECT_EQ(buffer.GetCurrentPrimitiveCount(), 7);
    buffer.SetPrimitiveCount(5);
    EXPECT_EQ(buffer.GetCurrentPrimitiveCount(), 5);
    ASSERT_TRUE(shortStrip.AllocateIndices(1));
    shortStrip.SetPrimitiveType(kit::PrimitiveType::IndexedTriangleStrip);
    EXPECT_EQ(shortStrip.GetCurrentPrimitiveCount(), 0);
    buffer.SetPrimitiveType(kit::PrimitiveType::IndexedTriangleList);
    buffer.SetPrimitiveCount(10);
    uint16_t* indices = buffer.LockIndices(8, 1);
    ASSERT_NE(indices, nullptr);
    indices[0] = 5;
    buffer.UnlockIndices();
    EXPECT_EQ(buffer.GetIndex(8), 5);
    EXPECT_EQ(buffer.GetIndex(9), 0);
    EXPECT_FALSE(buffer.SetBaseTexture("no/such.tga"));
    EXPECT_EQ(buffer.GetBaseTexture(), nullptr);
}

TEST(KitDrawMeshes, ObjectsListInStageThenKeyThenCreationOrder)
{
    auto buffer = std::make_shared<kit::MeshBuffer>();
    const int32_t before = kit::GetMeshBufferObjectCount();
    auto late = kit::MeshBufferObject::Create(buffer);
    late->SetOrder(2, 0);
    auto b = kit::MeshBufferObject::Create(buffer);
    b->SetOrder(1, 5);
    auto a = kit::MeshBufferObject::Create(buffer);
    a->SetOrder(1, 5);
    auto first = kit::MeshBufferObject::Create(buffer);
    first->SetOrder(1, -3);
    std::vector<kit::MeshBufferObject*> order;
    kit::GetMeshBufferObjects(order);
    ASSERT_EQ(order.size(), static_cast<size_t>(before + 4));
    std::vector<kit::MeshBufferObject*> ours;
    for (auto* o : order)
        if (o == late.get() || o == a.get() || o == b.get() || o == first.get())
            ours.push_back(o);
    EXPECT_EQ(ours, (std::vector<kit::MeshBufferObject*>{first.get(), b.get(), a.get(), late.get()}));
    late.reset();
    EXPECT_EQ(kit::GetMeshBufferObjectCount(), before + 3);

    // the list follows every change made since it was last asked for: a new
    // order, an object gone, an object made
    const auto ourOrder = [&](std::initializer_list<const kit::MeshBufferObject*> mine)
    {
        kit::GetMeshBufferObjects(order);
        std::vector<const kit::MeshBufferObject*> seen;
        for (auto* o : order)
            if (std::find(mine.begin(), mine.end(), o) != mine.end())
                seen.push_back(o);
        return seen;
    };
    EXPECT_EQ(ourOrder({first.get(), a.get(), b.get()}),
              (std::vector<const kit::MeshBufferObject*>{first.get(), b.get(), a.get()}));
    first->SetOrder(3, 0);
    EXPECT_EQ(ourOrder({first.get(), a.get(), b.get()}),
              (std::vector<const kit::MeshBufferObject*>{b.get(), a.get(), first.get()}));
    b.reset();
    auto second = kit::MeshBufferObject::Create(buffer);
    second->SetOrder(1, 6);
    auto zeroth = kit::MeshBufferObject::Create(buffer);
    zeroth->SetOrder(0, 0);
    EXPECT_EQ(ourOrder({first.get(), a.get(), second.get(), zeroth.get()}),
              (std::vector<const kit::MeshBufferObject*>{zeroth.get(), a.get(), second.get(), first.get()}));
    EXPECT_EQ(order.size(), static_cast<size_t>(before + 4));
    EXPECT_EQ(kit::GetLiveMeshBufferObjects().size(), order.size());
}

TEST(KitDrawMeshes, TheWorldBoxFollowsTheObjectsBoxPositionAndTurn)
{
    auto object = kit::MeshBufferObject::Create(std::make_shared<kit::MeshBuffer>());
    EXPECT_FALSE(object->GetWorldVisibilityBox().IsValid());
    const kit::BoundingBox box(kit::Vector(-1.0f, -2.0f, 0.0f), kit::Vector(3.0f, 2.0f, 1.0f));
    const auto expectBox = [&](const kit::BoundingBox& want)
    {
        const kit::BoundingBox& got = object->GetWorldVisibilityBox();
        EXPECT_EQ(got.min.x, want.min.x);
        EXPECT_EQ(got.min.y, want.min.y);
        EXPECT_EQ(got.min.z, want.min.z);
        EXPECT_EQ(got.max.x, want.max.x);
        EXPECT_EQ(got.max.y, want.max.y);
        EXPECT_EQ(got.max.z, want.max.z);
    };
    object->SetVisibilityBoundingBox(box);
    expectBox(box);
    object->SetPosition(kit::Vector(10.0f, 0.0f, 5.0f));
    expectBox(box.Transformed(kit::Matrix3(), kit::Vector(10.0f, 0.0f, 5.0f)));
    const kit::Matrix3 turn = kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), 0.5f);
    object->SetRotation(turn);
    expectBox(box.Transformed(turn, kit::Vector(10.0f, 0.0f, 5.0f)));
    const kit::BoundingBox other(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(1.0f, 1.0f, 1.0f));
    object->SetVisibilityBoundingBox(other);
    expectBox(other.Transformed(turn, kit::Vector(10.0f, 0.0f, 5.0f)));
}
