#include "game/map/EIconRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// An item that writes `count` vertices of 16 bytes, each holding its tag
// and the vertex index, and records what the renderer asked.
class RecordingItem : public EIconItem
{
public:
    RecordingItem(int32_t tag, int32_t count) : mTag(tag), mCount(count) {}

    int32_t FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                         int32_t* primitiveCount) override
    {
        mFills.push_back({kind, extra});
        uint8_t* vertices = out.Append(mCount);
        for (int32_t k = 0; k < mCount; ++k)
        {
            const int32_t words[4] = {mTag, k, 0, 0};
            std::memcpy(vertices + 16 * k, words, sizeof(words));
        }
        *primitiveCount = mCount / 3;
        return mCount;
    }
    bool IsVisible() override { return mVisible; }
    kit::VertexLayout GetVertexDescriptor() const override
    {
        kit::VertexLayout layout;
        layout.stride = 16;
        layout.positionOffset = 0;
        return layout;
    }
    int32_t GetRenderOrder() const override { return mOrder; }
    int32_t GetRenderSubOrder() const override { return mSubOrder; }
    int32_t OnBatchDrawn() const override
    {
        ++mFilterAsked;
        return 1;
    }
    BLString GetEffectParameters() const override { return mParameters; }
    int32_t GetMaxVertexCount(int32_t kind) const override
    {
        mEstimateKinds.push_back(kind);
        return mEstimate >= 0 ? mEstimate : mCount;
    }

    int32_t mTag;
    int32_t mCount;
    int32_t mEstimate = -1;
    bool mVisible = true;
    int32_t mOrder = 128;
    int32_t mSubOrder = 0;
    BLString mParameters;
    std::vector<std::pair<int32_t, int32_t>> mFills;
    mutable std::vector<int32_t> mEstimateKinds;
    mutable int32_t mFilterAsked = 0;
};

// The tag of vertex `index` in the group's buffer.
int32_t TagAt(const EIconRenderer::Group& group, int32_t index)
{
    int32_t tag = 0;
    std::memcpy(&tag, group.buffer->GetVertexData() + 16 * index, 4);
    return tag;
}

class IconRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit::GetTextureManager().Clear();
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");
    }
    void TearDown() override
    {
        kit::GetShaderLibraryManager().Clear();
        kit::GetTextureManager().Clear();
    }

    EIconRenderer mRenderer;
    const BLString mBlood{"blood.dds"};
    const BLString mSoot{"soot.dds"};
};

TEST_F(IconRendererTest, TheFirstItemOfATextureMakesItsGroup)
{
    RecordingItem first(1, 6);
    first.mParameters = "a=1;";
    RecordingItem second(2, 6);
    mRenderer.Register(&first, mBlood, BLString("dirtspot"), 4, -1);
    mRenderer.Register(&second, BLString("BLOOD.dds"), BLString("other"), 7, 9);
    mRenderer.Register(nullptr, mBlood, BLString("dirtspot"), 0, 0);
    mRenderer.Register(&second, BLString(), BLString("dirtspot"), 0, 0);
    ASSERT_EQ(mRenderer.GetGroupCount(), 1);

    const EIconRenderer::Group* group = mRenderer.FindGroup(mBlood);
    ASSERT_NE(group, nullptr);
    // texture names compare ignoring case; the first registration decides
    EXPECT_EQ(group->items, (std::vector<EIconItem*>{&first, &second}));
    EXPECT_EQ(group->kinds, (std::vector<int32_t>{4, 7}));
    EXPECT_EQ(group->extras, (std::vector<int32_t>{-1, 9}));
    EXPECT_EQ(group->kind, 4);
    EXPECT_EQ(group->capacity, EIconRenderer::kInitialCapacity);
    EXPECT_EQ(group->buffer->GetVertexCount(), 16000);
    EXPECT_EQ(group->buffer->GetLayout().stride, 16);
    ASSERT_NE(group->buffer->GetDefaultTechnique(), nullptr);
    EXPECT_EQ(group->buffer->GetDefaultTechnique()->GetEffectName(), "dirtspot");
    EXPECT_EQ(group->buffer->GetDefaultTechnique()->GetParameterText(), "a=1;");
    EXPECT_EQ(group->buffer->GetChannelTexture(1), kit::GetTextureManager().GetNeutralNormalMap());
    const std::string& name = group->buffer->GetResourceName();
    EXPECT_EQ(name.rfind("<blood.dds_mesh_", 0), 0u) << name;
    EXPECT_EQ(name.back(), '>');
    ASSERT_NE(group->object, nullptr);
    EXPECT_EQ(group->object->GetMeshBuffer(), group->buffer);
    EXPECT_TRUE(group->object->GetPosition().IsNear(kit::Vector(0, 0, 0), 0.0f));
}

TEST_F(IconRendererTest, RenderWritesTheVisibleItemsOneAfterAnother)
{
    RecordingItem hidden(1, 6);
    hidden.mVisible = false;
    hidden.mOrder = 128;
    hidden.mSubOrder = -3;
    RecordingItem a(2, 6);
    a.mSubOrder = -1;
    RecordingItem b(3, 3);
    mRenderer.Register(&hidden, mBlood, BLString("dirtspot"), 5, 11);
    mRenderer.Register(&a, mBlood, BLString("dirtspot"), 6, 12);
    mRenderer.Register(&b, mBlood, BLString("dirtspot"), 7, 13);

    // nothing until a map has been loaded
    mRenderer.Render();
    EXPECT_TRUE(a.mFills.empty());

    mRenderer.SetEnabled(true);
    mRenderer.Render();
    const EIconRenderer::Group& group = *mRenderer.FindGroup(mBlood);
    EXPECT_TRUE(hidden.mFills.empty());
    // each item with its own kind and extra value
    EXPECT_EQ(a.mFills, (std::vector<std::pair<int32_t, int32_t>>{{6, 12}}));
    EXPECT_EQ(b.mFills, (std::vector<std::pair<int32_t, int32_t>>{{7, 13}}));
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(TagAt(group, k), 2) << k;
    for (int32_t k = 6; k < 9; ++k)
        EXPECT_EQ(TagAt(group, k), 3) << k;
    EXPECT_EQ(group.buffer->GetCurrentPrimitiveCount(), 3);
    // the order of the first registered item, visible or not
    EXPECT_EQ(group.object->GetVisibleBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(group.object->GetOrderStage(), 128);
    EXPECT_EQ(group.object->GetOrderSortKey(), -3);
    EXPECT_EQ(hidden.mFilterAsked, 1);
    EXPECT_EQ(a.mFilterAsked, 0);
    // the estimate uses the group's kind
    EXPECT_EQ(a.mEstimateKinds.front(), 5);

    // nothing visible: the group is hidden
    a.mVisible = false;
    b.mVisible = false;
    mRenderer.Render();
    EXPECT_EQ(group.object->GetVisibleBitmask(), 0u);
    EXPECT_EQ(group.buffer->GetCurrentPrimitiveCount(), 0);
}

TEST_F(IconRendererTest, TheBufferGrowsToTwiceTheEstimate)
{
    RecordingItem a(1, 3);
    a.mEstimate = 9000;
    RecordingItem b(2, 3);
    b.mEstimate = 9000;
    mRenderer.Register(&a, mSoot, BLString("dirtspot"), 0, -1);
    mRenderer.Register(&b, mSoot, BLString("dirtspot"), 0, -1);
    mRenderer.SetEnabled(true);
    mRenderer.Render();
    const EIconRenderer::Group& group = *mRenderer.FindGroup(mSoot);
    EXPECT_EQ(group.capacity, 36000);
    EXPECT_EQ(group.buffer->GetVertexCount(), 36000);
    EXPECT_EQ(TagAt(group, 0), 1);
    EXPECT_EQ(TagAt(group, 3), 2);
    EXPECT_EQ(group.buffer->GetCurrentPrimitiveCount(), 2);

    // an estimate no buffer can take draws nothing and keeps the buffer
    b.mEstimate = kit::MeshBuffer::kMaxVertices;
    mRenderer.Render();
    EXPECT_EQ(group.object->GetVisibleBitmask(), 0u);
    EXPECT_EQ(group.buffer->GetCurrentPrimitiveCount(), 0);
    EXPECT_EQ(group.capacity, 36000);
}

TEST_F(IconRendererTest, ItemsWritingBeyondTheirEstimateGrowTheBuffer)
{
    // each item claims 3 and writes 9000: the buffer takes all 18000
    RecordingItem a(1, 9000);
    a.mEstimate = 3;
    RecordingItem b(2, 9000);
    b.mEstimate = 3;
    mRenderer.Register(&a, mSoot, BLString("dirtspot"), 0, -1);
    mRenderer.Register(&b, mSoot, BLString("dirtspot"), 0, -1);
    mRenderer.SetEnabled(true);
    mRenderer.Render();
    const EIconRenderer::Group& group = *mRenderer.FindGroup(mSoot);
    EXPECT_EQ(group.capacity, 18000);
    EXPECT_EQ(TagAt(group, 8999), 1);
    EXPECT_EQ(TagAt(group, 9000), 2);
    EXPECT_EQ(TagAt(group, 17999), 2);
    EXPECT_EQ(group.buffer->GetCurrentPrimitiveCount(), 6000);
}

TEST_F(IconRendererTest, UnregisterTakesTheFirstEntryAndKeepsTheGroup)
{
    RecordingItem a(1, 6);
    RecordingItem b(2, 6);
    mRenderer.Register(&a, mBlood, BLString("dirtspot"), 0, 1);
    mRenderer.Register(&b, mBlood, BLString("dirtspot"), 0, 2);
    mRenderer.Register(&a, mBlood, BLString("dirtspot"), 0, 3);
    // unknown texture or item: nothing
    mRenderer.Unregister(&a, mSoot);
    RecordingItem stranger(9, 6);
    mRenderer.Unregister(&stranger, mBlood);
    mRenderer.Unregister(&a, BLString("Blood.DDS"));
    const EIconRenderer::Group& group = *mRenderer.FindGroup(mBlood);
    EXPECT_EQ(group.items, (std::vector<EIconItem*>{&b, &a}));
    EXPECT_EQ(group.extras, (std::vector<int32_t>{2, 3}));
    mRenderer.Unregister(&a, mBlood);
    mRenderer.Unregister(&b, mBlood);
    ASSERT_EQ(mRenderer.GetGroupCount(), 1);
    EXPECT_TRUE(group.items.empty());

    // the empty group is hidden at the next render
    mRenderer.SetEnabled(true);
    mRenderer.Render();
    EXPECT_EQ(group.object->GetVisibleBitmask(), 0u);

    mRenderer.Clear();
    EXPECT_EQ(mRenderer.GetGroupCount(), 0);
    EXPECT_EQ(mRenderer.FindGroup(mBlood), nullptr);
}

} // namespace
