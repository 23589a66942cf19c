/*
 * Checks how icon items sharing a texture are gathered into one group with one vertex buffer, and
 * how a highlight marker builds the quad it puts there. Most renderer tests register recording
 * items, enable the renderer, render, and then read back the buffer, the draw object and what the
 * items were asked. The marker's geometry, fading and visibility are tested by calling it
 * directly, without a renderer. The last test joins both halves through a scene: the marker
 * registers itself, its atlas is read from disk, and its destruction empties the group. Render
 * context size, mouse, texture manager and shader libraries are shared global state, so the
 * fixtures set them up and put them back or clear them.
 */
#include "game/map/EIconRenderer.h"
#include "game/map/EHighlightMarker.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitDeviceCallbacks.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "support/VxTest.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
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

    // The triangle count is rounded down, so a count that is no multiple of three is allowed: 800
    // vertices report 266 triangles. The arguments are logged before anything is written, so an
    // empty mFills proves the item was never asked to fill.
    int32_t FillVertices(EIconVertexWriter& out, int32_t kind, int32_t extra,
                         int32_t* primitiveCount) override
    {
        mFills.push_back({kind, extra});
        uint8_t* vertices = out.Append(mCount);
        for (int32_t k = 0; k < mCount; ++k)
        {
            // Four 32-bit words make up the 16 bytes of one vertex. This must stay equal to the
            // stride in GetVertexDescriptor and to the step in TagAt, or the tags are read from
            // the wrong places.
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
    // Only counts the call. The counter is mutable because the interface makes this method const,
    // and the tests use it to learn which item of a group was asked.
    int32_t OnBatchDrawn() const override
    {
        ++mFilterAsked;
        return 1;
    }
    BLString GetEffectParameters() const override { return mParameters; }
    // Returns mEstimate when it is zero or more, otherwise the true count. A test can thus make an
    // item claim fewer or more vertices than FillVertices then writes, for example claim 3 and
    // write 9000.
    int32_t GetMaxVertexCount(int32_t kind) const override
    {
        mEstimateKinds.push_back(kind);
        return mEstimate >= 0 ? mEstimate : mCount;
    }

    int32_t mTag;
    int32_t mCount;
    // Negative means no override: the estimate is then mCount.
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
    // The index is not checked, so callers must stay within the buffer's vertex count. It works
    // only for groups filled by RecordingItem, since the 16-byte step is fixed here.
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

    // Built anew for each test and destroyed after TearDown. The items are mostly locals of the
    // test body that die earlier without being unregistered, so the renderer still holds their
    // pointers at that point and its destructor must not call them.
    EIconRenderer mRenderer;
    const BLString mBlood{"blood.dds"};
    const BLString mSoot{"soot.dds"};
};

// Two good registrations are followed by two that must be ignored, one without an item and one
// without a texture. The group therefore ends with two entries, and its technique, parameters and
// kind come from the first.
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
    // Items, kinds and extras are parallel lists: index 1 of each belongs to the second
    // registration. The group's single kind is a separate value, which stays at the first item's
    // 4.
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
    // A search from the back limited to position 0 is a starts-with test. The part between this
    // prefix and the closing bracket is left open, so only the spelling of the first registered
    // texture name is fixed.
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
    // Differs from the sub-order of the visible items, so that the sort key checked below shows
    // which item the group took its order from.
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

    // Stands in for the map load: without it Render returns with no item filled, as the check
    // above shows.
    mRenderer.SetEnabled(true);
    mRenderer.Render();
    const EIconRenderer::Group& group = *mRenderer.FindGroup(mBlood);
    EXPECT_TRUE(hidden.mFills.empty());
    // each item with its own kind and extra value
    EXPECT_EQ(a.mFills, (std::vector<std::pair<int32_t, int32_t>>{{6, 12}}));
    EXPECT_EQ(b.mFills, (std::vector<std::pair<int32_t, int32_t>>{{7, 13}}));
    // The hidden item leaves no gap. The first visible one takes vertices 0 to 5 and the next
    // follows directly at 6 to 8, giving 2 + 1 = 3 triangles.
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(TagAt(group, k), 2) << k;
    for (int32_t k = 6; k < 9; ++k)
        EXPECT_EQ(TagAt(group, k), 3) << k;
    EXPECT_EQ(group.buffer->GetCurrentPrimitiveCount(), 3);
    // the order of the first registered item, visible or not
    EXPECT_EQ(group.object->GetVisibleBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(group.object->GetOrderStage(), 128);
    EXPECT_EQ(group.object->GetOrderSortKey(), -3);
    // One render asks just the first registered item, although it is hidden, and not the visible
    // one after it.
    EXPECT_EQ(hidden.mFilterAsked, 1);
    EXPECT_EQ(a.mFilterAsked, 0);
    // the estimate uses the group's kind
    EXPECT_EQ(a.mEstimateKinds.front(), 5);

    // nothing visible: the group is hidden
    a.mVisible = false;
    // With both items hidden the group must also drop its old triangle count, or the three
    // triangles of the last render would still be drawn.
    b.mVisible = false;
    mRenderer.Render();
    EXPECT_EQ(group.object->GetVisibleBitmask(), 0u);
    EXPECT_EQ(group.buffer->GetCurrentPrimitiveCount(), 0);
}

// Two estimates of 9000 add up to 18000, which is more than the initial 16000, so the buffer is
// made for 2 x 18000 = 36000. The items really write only three vertices each, which shows that
// the estimate alone drives this growth.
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

// The estimates sum to 6 and ask for no growth, so the need shows only once the items have
// written. The buffer then grows to exactly the 18000 written, not to twice that as it does for
// estimates.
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

// The same item may be registered twice under one texture, and each Unregister removes one entry.
// The differing extras 1, 2 and 3 show which one went: after the first removal 2 and 3 remain, in
// their old order.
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
    // The reference stays usable while entries are removed, because a group that runs empty is
    // kept. It is not used after Clear, which drops the groups themselves.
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

TEST_F(IconRendererTest, TwoEffectsOnOneTextureShareTheFirstTechnique)
{
    RecordingItem corona(1, 6);
    corona.mParameters = "a=1;";
    RecordingItem glow(2, 6);
    glow.mParameters = "b=2;";
    mRenderer.Register(&corona, mBlood, BLString("lightcorona"), 1, 0);
    // Taken before the second registration, so the comparison below would notice a technique that
    // was replaced by an equal one.
    const auto technique = mRenderer.FindGroup(mBlood)->buffer->GetDefaultTechnique();
    mRenderer.Register(&glow, mBlood, BLString("lightglow"), 2, 0);
    const EIconRenderer::Group& group = *mRenderer.FindGroup(mBlood);
    EXPECT_EQ(group.buffer->GetDefaultTechnique(), technique);
    EXPECT_EQ(technique->GetEffectName(), "lightcorona");
    EXPECT_EQ(technique->GetParameterText(), "a=1;");
    EXPECT_EQ(group.kind, 1);
}

TEST_F(IconRendererTest, AnItemWritingBeyondItsEstimateNeverRunsPastTheBuffer)
{
    // a four-point lit window writes 12 vertices against an estimate of 4;
    // twenty more items each write one vertex more than they claim, so the
    // estimates leave the buffer at its first capacity and what is written
    // does not fit it
    RecordingItem window(1, 12);
    window.mEstimate = 4;
    mRenderer.Register(&window, mSoot, BLString("lightpolygon"), 0, -1);
    // The renderer keeps raw item pointers, so each item lives in its own allocation: when the
    // vector grows, only the owning pointers move and the registered addresses stay valid.
    std::vector<std::unique_ptr<RecordingItem>> others;
    for (int32_t k = 0; k < 20; ++k)
    {
        others.push_back(std::make_unique<RecordingItem>(k + 2, 800));
        others.back()->mEstimate = 799;
        mRenderer.Register(others.back().get(), mSoot, BLString("lightpolygon"), 0, -1);
    }
    mRenderer.SetEnabled(true);
    mRenderer.Render();
    const EIconRenderer::Group& group = *mRenderer.FindGroup(mSoot);
    ASSERT_GE(group.capacity, 12 + 20 * 800);
    EXPECT_EQ(group.buffer->GetVertexCount(), group.capacity);
    for (int32_t k = 0; k < 12; ++k)
        EXPECT_EQ(TagAt(group, k), 1) << k;
    EXPECT_EQ(TagAt(group, 12), 2);
    // Tags start at 2, so the last of the twenty items has tag 21. Its vertices run from 12 + 19 x
    // 800 = 15212 to 16011, and checking both ends shows that nothing was cut off or shifted.
    EXPECT_EQ(TagAt(group, 12 + 19 * 800), 21);
    EXPECT_EQ(TagAt(group, 12 + 20 * 800 - 1), 21);
    // Each item counts its triangles by itself: 12 / 3 = 4, and 800 / 3 rounded down is 266, so
    // the sum is 5324. Dividing the 16012 vertices as a whole would give 5337.
    EXPECT_EQ(group.buffer->GetCurrentPrimitiveCount(), 4 + 20 * 266);

    // the next frame fits what was made room for
    const int32_t capacity = group.capacity;
    mRenderer.Render();
    EXPECT_EQ(group.capacity, capacity);
    EXPECT_EQ(TagAt(group, 12 + 20 * 800 - 1), 21);
}

// Release must empty the vertex buffers but leave the group's capacity, because restore needs it
// to build a buffer of the same size. One group has grown and one is still at its initial size, so
// both cases are covered.
TEST_F(IconRendererTest, TheDeviceTakesTheVerticesAndGivesTheCapacityBack)
{
    kit::DeviceCallbacks& device = kit::GetDeviceCallbacks();
    RecordingItem a(1, 6);
    a.mEstimate = 9000;
    RecordingItem b(2, 6);
    b.mEstimate = 9000;
    mRenderer.Register(&a, mSoot, BLString("dirtspot"), 0, -1);
    mRenderer.Register(&b, mSoot, BLString("dirtspot"), 0, -1);
    RecordingItem spot(3, 6);
    mRenderer.Register(&spot, mBlood, BLString("dirtspot"), 0, -1);
    mRenderer.SetEnabled(true);
    mRenderer.Render();
    const EIconRenderer::Group& soot = *mRenderer.FindGroup(mSoot);
    const EIconRenderer::Group& blood = *mRenderer.FindGroup(mBlood);
    ASSERT_EQ(soot.capacity, 36000);

    device.onReleaseResources.TriggerCallbacks();
    EXPECT_EQ(soot.buffer->GetVertexCount(), 0);
    EXPECT_EQ(blood.buffer->GetVertexCount(), 0);
    // The logs are emptied between release and restore. A size of one afterwards then means
    // exactly one fill, made by the restore itself, as the test does not call Render again.
    a.mFills.clear();
    spot.mFills.clear();

    // restored: the capacity comes back and the icons are drawn at once
    device.onRestoreResources.TriggerCallbacks();
    EXPECT_EQ(soot.capacity, 36000);
    EXPECT_EQ(soot.buffer->GetVertexCount(), 36000);
    EXPECT_EQ(blood.buffer->GetVertexCount(), EIconRenderer::kInitialCapacity);
    EXPECT_EQ(a.mFills.size(), 1u);
    EXPECT_EQ(spot.mFills.size(), 1u);
    EXPECT_EQ(TagAt(soot, 0), 1);
    EXPECT_EQ(TagAt(soot, 6), 2);
    EXPECT_EQ(TagAt(blood, 0), 3);

    // a renderer that is gone is no longer told
    const int32_t handlers = device.onRestoreResources.GetHandlerCount();
    {
        EIconRenderer other;
        // The constructor adds one handler and the destructor takes it away at the end of this
        // block. A handler left behind would be called on a renderer that no longer exists.
        EXPECT_EQ(device.onRestoreResources.GetHandlerCount(), handlers + 1);
    }
    EXPECT_EQ(device.onRestoreResources.GetHandlerCount(), handlers);
    EXPECT_EQ(device.onReleaseResources.GetHandlerCount(), handlers);
}

// The highlight in a 1024 x 768 view with the cursor far away.
class HighlightMarkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The render context outlives the test, so its size is remembered here and put back in
        // TearDown.
        kit::GetMainRenderContext().GetSize(mOldWidth, mOldHeight);
        kit::GetMainRenderContext().SetSize(1024, 768);
        // More than 100 pixels from the icon, so the cursor does not fade it unless a test moves
        // the mouse closer.
        Mouse().SetPosition(5000.0f, 5000.0f);
        mMarker.mScreenX = 512.0f;
        mMarker.mScreenY = 384.0f;
        // Show resets the alpha to zero, so the alpha has to be set after it. In the other order
        // the marker would stay invisible.
        mMarker.Show();
        mMarker.mAlpha = 1.0f;
    }
    void TearDown() override
    {
        kit::GetMainRenderContext().SetSize(mOldWidth, mOldHeight);
        Mouse().SetPosition(0.0f, 0.0f);
    }
    static kit::Mouse& Mouse() { return kit::GetInputDeviceManager().GetMouse(); }

    // Mirrors the 24 bytes the marker writes: position at 0, colour at 12 and texture coordinates
    // at 16. Fill copies field by field from those offsets, so padding in this struct would do no
    // harm.
    struct Vertex
    {
        float position[3];
        uint8_t colour[4];
        float uv[2];
    };
    // Runs the marker's FillVertices into a fresh writer and unpacks the bytes. It also checks on
    // each call that one quad comes out as six vertices in two triangles, so the tests need not
    // repeat that.
    std::vector<Vertex> Fill()
    {
        EIconVertexWriter out(EHighlightMarker::kVertexBytes);
        int32_t triangles = 0;
        EXPECT_EQ(mMarker.FillVertices(out, 7, 9, &triangles), 6);
        EXPECT_EQ(triangles, 2);
        std::vector<Vertex> vertices(static_cast<size_t>(out.GetCount()));
        for (size_t k = 0; k < vertices.size(); ++k)
        {
            const uint8_t* at = out.GetData() + k * EHighlightMarker::kVertexBytes;
            std::memcpy(vertices[k].position, at, 12);
            std::memcpy(vertices[k].colour, at + 12, 4);
            std::memcpy(vertices[k].uv, at + 16, 8);
        }
        return vertices;
    }

    int32_t mOldWidth = 0;
    int32_t mOldHeight = 0;
    EHighlightMarker mMarker;
};

TEST_F(HighlightMarkerTest, TheQuadCoversItsAtlasCellInClipSpace)
{
    // The atlas has 16 columns and 4 rows, so frame 35 = 2 x 16 + 3 is column 3, row 2. Its cell
    // starts at u = 3 x 0.0625 = 0.1875 and v = 2 x 0.25 = 0.5.
    mMarker.mFrame = 35;
    const std::vector<Vertex> vertices = Fill();
    ASSERT_EQ(vertices.size(), 6u);
    // corners (0, 0), (0, 1), (1, 0), (1, 0), (0, 1), (1, 1) of column 3, row 2
    const float corners[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (size_t k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        const float u = corners[k][0];
        const float v = corners[k][1];
        EXPECT_FLOAT_EQ(vertices[k].uv[0], 0.1875f + u * 0.0625f);
        EXPECT_FLOAT_EQ(vertices[k].uv[1], 0.5f + v * 0.25f);
        // The icon is 64 pixels wide and high around its screen position, so it starts at 512 - 32
        // = 480 and 384 - 32 = 352.
        const float x = 480.0f + u * 64.0f;
        const float y = 352.0f + v * 64.0f;
        // Pixels become clip space from -1 to 1, with y turned over because screen y grows
        // downwards. The left edge 480 gives -0.0625, and the top edge 352 gives about 0.083.
        EXPECT_FLOAT_EQ(vertices[k].position[0], x / 1024.0f * 2.0f - 1.0f);
        EXPECT_FLOAT_EQ(vertices[k].position[1], 1.0f - y / 768.0f * 2.0f);
        EXPECT_EQ(vertices[k].position[2], 0.0f);
        EXPECT_EQ(vertices[k].colour[0], 255);
        EXPECT_EQ(vertices[k].colour[3], 255);
    }
    mMarker.mFrame = 0;
    // Vertex 5 is the far corner of the quad, so for frame 0 it holds the size of one cell.
    EXPECT_EQ(Fill()[5].uv[0], 0.0625f);
    EXPECT_EQ(Fill()[5].uv[1], 0.25f);
}

// The factor rises linearly from 0.25 at the cursor to 1 at 100 pixels, is multiplied by the
// marker's alpha, and the byte is cut off, not rounded: 0.7 x 255 = 178.5 gives 178. The distance
// is a straight line, so offsets 36 and 48 count as 60. Offsets of 0.4 and 0.6 still give 63, the
// value right under the cursor, so fractions of a pixel do not count.
TEST_F(HighlightMarkerTest, TheIconFadesUnderTheCursor)
{
    struct Case
    {
        float dx;
        float dy;
        float alpha;
        int32_t expected;
    };
    const Case cases[] = {
        // 0.25 + 0.75 x 60 / 100 = 0.7
        {60.0f, 0.0f, 1.0f, 178},
        {0.0f, -60.0f, 1.0f, 178},
        {36.0f, 48.0f, 1.0f, 178},
        // a quarter right under it
        {0.0f, 0.0f, 1.0f, 63},
        {0.4f, 0.6f, 1.0f, 63},
        {99.0f, 0.0f, 1.0f, 253},
        // 100 pixels away and more: untouched
        {100.0f, 0.0f, 1.0f, 255},
        {80.0f, 60.0f, 0.5f, 127},
        {60.0f, 0.0f, 0.5f, 89},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Mouse().SetPosition(512.0f + c.dx, 384.0f + c.dy);
        mMarker.mAlpha = c.alpha;
        EXPECT_EQ(Fill()[0].colour[3], c.expected);
    }
}

// Half the icon's size is 32 pixels, and the limit itself still counts as visible: -32 passes and
// -33 fails, as do 768 + 32 and 768 + 33. Afterwards the position is put back in the middle, so
// that alpha and Hide are each the only reason for the marker to vanish.
TEST_F(HighlightMarkerTest, ItIsVisibleWhileShownLitAndWithinHalfItsSizeOfTheScreen)
{
    struct Case
    {
        float x;
        float y;
        bool visible;
    };
    const Case cases[] = {
        {-31.0f, 384.0f, true},           {-33.0f, 384.0f, false},         {1024.0f + 32.0f, 384.0f, true},
        {1024.0f + 33.0f, 384.0f, false}, {512.0f, -32.0f, true},          {512.0f, -33.0f, false},
        {512.0f, 768.0f + 32.0f, true},   {512.0f, 768.0f + 33.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        mMarker.mScreenX = c.x;
        mMarker.mScreenY = c.y;
        EXPECT_EQ(mMarker.IsVisible(), c.visible);
    }
    mMarker.mScreenX = 512.0f;
    mMarker.mScreenY = 384.0f;
    EXPECT_TRUE(mMarker.IsVisible());
    mMarker.mAlpha = 0.0f;
    EXPECT_FALSE(mMarker.IsVisible());
    mMarker.mAlpha = 1.0f;
    mMarker.Hide();
    EXPECT_FALSE(mMarker.IsVisible());
    // showing starts from nothing
    mMarker.Show();
    // Being shown is not enough: with the alpha still at zero the marker stays invisible until
    // something raises it.
    EXPECT_TRUE(mMarker.mShown);
    EXPECT_EQ(mMarker.mAlpha, 0.0f);
    EXPECT_FALSE(mMarker.IsVisible());
}

// The scene's renderer and the program's folder tree with the shipped
// highlight atlas in its media folder, read through the devices.
class HighlightTextureTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
        const std::string atlas = "gui/icons/highlighting/highlighting_01.dds";
        // Copied into the test's own folder tree, so the texture is found through the devices and
        // not by a direct path to the source folder.
        WriteFile("game/media/" + atlas, vxtest::ReadFileBytes(vxtest::SourceDir() / "data/media" / atlas));
        // the media folder as shipped: the path climbs out of its Textures
        // folder, which the disk must have
        ASSERT_TRUE(std::filesystem::is_directory(vxtest::SourceDir() / "data/media/Textures"));
        std::filesystem::create_directories(Path("game/media/Textures"));
        kit::GetTextureManager().Clear();
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");
        // Lets the texture code read files through the devices, so it must follow MakeDevices and
        // come before the marker asks for its atlas. TearDown removes the reader before the folder
        // tree goes.
        InstallKitFileReader();
        mScene = EScene::Create();
        ASSERT_NE(mScene, nullptr);
    }
    void TearDown() override
    {
        EScene::Destroy();
        kit::SetFileReader(nullptr);
        kit::GetShaderLibraryManager().Clear();
        kit::GetTextureManager().Clear();
        FileSystemTest::TearDown();
    }

    EScene* mScene = nullptr;
};

TEST_F(HighlightTextureTest, TheMarkerRegistersItsAtlasWhichIsReadFromTheMediaFolder)
{
    // The constructor registers the marker with the scene's icon renderer, which is why no
    // Register call appears here and why the scene must exist first.
    auto marker = std::make_unique<EHighlightMarker>();
    EIconRenderer& renderer = *mScene->GetIconRenderer();
    const EIconRenderer::Group* group = renderer.FindGroup(marker->mTexture);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->items, (std::vector<EIconItem*>{marker.get()}));
    EXPECT_EQ(group->extras, (std::vector<int32_t>{-1}));
    EXPECT_EQ(group->kinds, (std::vector<int32_t>{0}));
    // The same layout that HighlightMarkerTest unpacks by hand, with no normal: an offset of -1
    // marks a channel the vertex does not have.
    EXPECT_EQ(group->layout.stride, 24);
    EXPECT_EQ(group->layout.colorOffset, 12);
    EXPECT_EQ(group->layout.texCoordOffset, 16);
    EXPECT_EQ(group->layout.normalOffset, -1);
    EXPECT_EQ(group->buffer->GetDefaultTechnique()->GetEffectName(), "highlighting");
    // "base:Textures/../gui/..." folds into the media folder's gui tree
    const auto texture = group->buffer->GetChannelTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetFilename(), "base:Textures/../gui/icons/highlighting/highlighting_01.dds");
    EXPECT_EQ(texture->GetTextureWidth(), 64);
    EXPECT_EQ(texture->GetTextureHeight(), 16);

    // shown in the order of the highlights once a map is loaded
    int32_t width = 0, height = 0;
    // This fixture does not save the render context size, so the test does it itself and restores
    // it at its end. A fatal assertion placed in between would return early and leave the changed
    // size to later tests.
    kit::GetMainRenderContext().GetSize(width, height);
    kit::GetMainRenderContext().SetSize(1024, 768);
    marker->Show();
    marker->mAlpha = 1.0f;
    marker->mScreenX = 100.0f;
    marker->mScreenY = 100.0f;
    renderer.SetEnabled(true);
    renderer.Render();
    EXPECT_EQ(group->object->GetVisibleBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(group->object->GetOrderStage(), 0x800000);
    EXPECT_EQ(group->object->GetOrderSortKey(), -1);
    EXPECT_EQ(group->buffer->GetCurrentPrimitiveCount(), 2);

    // gone: the group stays, empty, and is hidden at the next render
    marker.reset();
    // The marker's destructor has unregistered it, so no dangling pointer is left for the next
    // render. The group belongs to the renderer and can still be read.
    EXPECT_TRUE(group->items.empty());
    renderer.Render();
    EXPECT_EQ(group->object->GetVisibleBitmask(), 0u);
    kit::GetMainRenderContext().SetSize(width, height);
}

} // namespace
