// The render state: the virtual screen, combination down the tree,
// containment, and the placement of bitmaps. The fixture's view is twice
// the virtual screen, so every GUI unit is two pixels.

#include "UITestFixture.h"

#include <cmath>

namespace uitest
{
namespace
{

class UIRenderStateTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        SetScreen(2048, 1536);
    }

    // (x, y) is the origin, and left and top are relative to it. The absolute left edge is origin
    // + offset + left, which is the sum to use when checking the numbers in these tests.
    static UIRenderState State(float x, float y, float left, float top, float width, float height)
    {
        UIRenderState s;
        s.SetPosition(x, y);
        s.SetRect(left, top, width, height);
        return s;
    }

    // Shared by the rows of a table within one test, so it still carries the previous row's
    // placement when the next row draws.
    ManagedBitmap mBitmap{BLWString(u"b"), 1, 2};
};

TEST_F(UIRenderStateTest, VirtualScreenScalesEachAxis)
{
    EXPECT_EQ(UIVirtualToScreenX(512.0f), 1024.0f);
    EXPECT_EQ(UIVirtualToScreenY(384.0f), 768.0f);
    EXPECT_EQ(UIScreenToVirtualX(1024.0f), 512.0f);
    EXPECT_EQ(UIScreenToVirtualY(768.0f), 384.0f);

    SetScreen(1280, 1024);
    // The two factors are independent and the aspect ratio is not kept: 1280 / 1024 = 1.25 across,
    // 1024 / 768 = 1.33 down.
    EXPECT_EQ(UIVirtualToScreenX(1024.0f), 1280.0f);
    EXPECT_EQ(UIVirtualToScreenY(768.0f), 1024.0f);

    // no view yet: nothing divides by zero
    SetScreen(0, 0);
    EXPECT_EQ(UIScreenToVirtualX(100.0f), 0.0f);
    EXPECT_EQ(UIVirtualToScreenY(100.0f), 0.0f);
}

TEST_F(UIRenderStateTest, CombineClipsToTheParentAndAccumulates)
{
    UIRenderState parent = State(100.0f, 0.0f, 0.0f, 0.0f, 200.0f, 200.0f);
    parent.SetOffset(5.0f, 0.0f);
    parent.SetRotation(10.0f);
    UIRenderState child = State(0.0f, 10.0f, 150.0f, 0.0f, 100.0f, 50.0f);
    child.SetOffset(1.0f, 2.0f);
    child.SetRotation(20.0f);
    child.ExtendBounds(0.0f, 0.0f, 5.0f, 5.0f);
    // Origins, offsets and rotations are added, while the rectangle is cut to the parent's. The
    // child is changed in place, so a second call would add the parent again.
    child.Combine(parent);

    EXPECT_EQ(child.GetX(), 100.0f);
    EXPECT_EQ(child.GetY(), 10.0f);
    EXPECT_EQ(child.GetOffsetX(), 6.0f);
    EXPECT_EQ(child.GetOffsetY(), 2.0f);
    // parent spans [105, 305) absolute, the child [256, 356): 49 remain
    float left = 0, top = 0, width = 0, height = 0;
    child.GetRect(left, top, width, height);
    // The rectangle stays relative to the origin: the cut takes the right edge and left keeps its
    // 150. Vertically the child spans [12, 62) inside [0, 200), so its height is whole. Rotation
    // plays no part in the cut.
    EXPECT_EQ(left, 150.0f);
    EXPECT_EQ(width, 49.0f);
    EXPECT_EQ(top, 0.0f);
    EXPECT_EQ(height, 50.0f);
    EXPECT_FLOAT_EQ(child.GetRotation(), 30.0f);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    child.GetBounds(minX, minY, maxX, maxY);
    // Combining discards the bounds gathered before it. The empty state is an inverted pair,
    // minimum high and maximum low, so the next ExtendBounds replaces both.
    EXPECT_EQ(minX, UIRenderState::kNoBounds);
    EXPECT_EQ(maxY, -UIRenderState::kNoBounds);

    // a child wholly outside comes out empty (negative sizes are kept)
    UIRenderState outside = State(0.0f, 0.0f, 400.0f, 0.0f, 10.0f, 10.0f);
    // The child starts at 100 + 5 + 400 = 505 and the parent ends at 305, so the width comes out
    // as 305 - 505 = -200. Code that reads a size must therefore test for emptiness, not for zero.
    outside.Combine(parent);
    EXPECT_TRUE(outside.IsEmpty());
    EXPECT_LT(outside.GetWidth(), 0.0f);
}

TEST_F(UIRenderStateTest, ColoursModulateDownTheTree)
{
    struct Case
    {
        BLColor own;
        BLColor parent;
        BLColor derived;
    };
    auto c = [](int r, int g, int b, int a)
    { return BLColor(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)); };
    // Each channel, alpha included, is own x parent / 255: 128 x 128 / 255 = 64.25 gives 64. In
    // the last row the parent's alpha of 0 makes the child transparent but leaves its red, green
    // and blue alone.
    const Case cases[] = {
        {c(255, 255, 255, 255), c(128, 128, 128, 128), c(128, 128, 128, 128)},
        {c(128, 128, 128, 128), c(128, 128, 128, 128), c(64, 64, 64, 64)},
        {c(255, 0, 10, 200), c(255, 255, 255, 0), c(255, 0, 10, 0)},
    };
    for (const Case& k : cases)
    {
        UIRenderState parent = State(0, 0, 0, 0, 10, 10);
        parent.SetColor(k.parent);
        UIRenderState child = State(0, 0, 0, 0, 10, 10);
        child.SetColor(k.own);
        child.Combine(parent);
        EXPECT_EQ(child.GetColor(), k.derived);
    }
}

TEST_F(UIRenderStateTest, ContainsTruncatesTheOffsetAndRefusesEmptyStates)
{
    UIRenderState s = State(0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f);
    // Cut to 10, the offset gives the half-open span [10, 20). With the fraction kept it would be
    // [10.7, 20.7), and the results for 10.0 and 20.0 would both turn round.
    s.SetOffset(10.7f, 0.0f);
    struct Case
    {
        float x;
        bool inside;
    };
    for (const Case& c : {Case{9.9f, false}, Case{10.0f, true}, Case{19.9f, true}, Case{20.0f, false}})
        EXPECT_EQ(s.Contains(c.x, 5.0f), c.inside) << c.x;

    // origin and rectangle are one unit, whatever the view's pixels
    UIRenderState moved = State(50.0f, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(moved.Contains(55.0f, 5.0f));
    // The span is [50, 60) in units. An origin doubled into pixels would give [100, 110) and
    // wrongly take this point.
    EXPECT_FALSE(moved.Contains(105.0f, 5.0f));

    // One side of zero is enough to make a state empty, and then even its own corner is not
    // inside.
    UIRenderState flat = State(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f);
    EXPECT_FALSE(flat.Contains(0.0f, 0.0f));
    EXPECT_TRUE(flat.IsEmpty());
}

TEST_F(UIRenderStateTest, BitmapsAreClippedWithTheirTextureRectangle)
{
    mBitmap.SetBaseSize(64.0f, 32.0f);
    struct Case
    {
        const char* name;
        float x, y, w, h; // image, relative to the origin
        bool noClip;
        bool visible;
        float px, py, pw, ph; // drawn
        float sl, st, sr, sb; // texture rectangle
    };
    // The texture is cut in the same proportion as the image. An image from 50 to 150 loses its
    // right half at 100, so the texture ends at 64 / 2 = 32. One from -50 to 50 loses its upper
    // half, so the texture starts at 32 / 2 = 16.
    const Case cases[] = {
        {"inside", 10, 20, 50, 50, false, true, 10, 20, 50, 50, 0, 0, 64, 32},
        {"half outside right", 50, 0, 100, 100, false, true, 50, 0, 50, 100, 0, 0, 32, 32},
        {"half outside above", 0, -50, 100, 100, false, true, 0, 0, 100, 50, 0, 16, 64, 32},
        {"wholly outside", 200, 0, 10, 10, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"larger, no clip", -50, -50, 300, 300, true, true, -50, -50, 300, 300, 0, 0, 64, 32},
    };
    for (const Case& c : cases)
    {
        UIRenderState s = State(0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 100.0f);
        if (c.noClip)
            s.SetNoClip();
        // Starts as the opposite of what is expected, so the draw itself has to show or hide the
        // bitmap.
        mBitmap.SetVisible(!c.visible);
        s.DrawBitmap(&mBitmap, c.x, c.y, c.w, c.h, BLColor::White(), false);
        EXPECT_EQ(mBitmap.IsVisible(), c.visible) << c.name;
        // A hidden bitmap has no placement to compare, so the zeros in that row are not checked.
        if (!c.visible)
            continue;
        float px = 0, py = 0, pw = 0, ph = 0, sl = 0, st = 0, sr = 0, sb = 0;
        mBitmap.GetPosition(&px, &py);
        mBitmap.GetSize(pw, ph);
        // Measured in the base size set above, so the view's factor of two does not apply to it.
        mBitmap.GetSourceRect(sl, st, sr, sb);
        // clipped in units, placed in pixels
        EXPECT_EQ(px, 2.0f * c.px) << c.name;
        EXPECT_EQ(py, 2.0f * c.py) << c.name;
        EXPECT_EQ(pw, 2.0f * c.pw) << c.name;
        EXPECT_EQ(ph, 2.0f * c.ph) << c.name;
        EXPECT_EQ(sl, c.sl) << c.name;
        EXPECT_EQ(st, c.st) << c.name;
        EXPECT_EQ(sr, c.sr) << c.name;
        EXPECT_EQ(sb, c.sb) << c.name;
        float bw = 0, bh = 0;
        // Drawing also extends the state's bounds by the clipped image, in units and not pixels.
        // The state is new for each row, so the bounds hold one image.
        s.GetBoundsSize(bw, bh);
        EXPECT_EQ(bw, c.pw) << c.name;
        EXPECT_EQ(bh, c.ph) << c.name;
    }
}

TEST_F(UIRenderStateTest, BitmapsArePlacedOnTheScreenFromOriginAndOffset)
{
    mBitmap.SetBaseSize(10.0f, 10.0f);
    // origin (100, 100), offset (5, 0), image at (0.5, 0.25): (105.5,
    // 100.25) units are (211, 200.5) px; rotation and colour go to the
    // bitmap
    UIRenderState s = State(100.0f, 100.0f, 0.0f, 0.0f, 50.0f, 50.0f);
    s.SetOffset(5.0f, 0.0f);
    s.SetRotation(45.0f);
    s.SetColor(BLColor(uint8_t(128), uint8_t(255), uint8_t(255), uint8_t(255)));
    // The last argument asks for snapping, which comes after scaling: 105.5 units are 211 whole
    // pixels and stay, while 200.5 loses its half. Snapping in units first would have given 210.
    s.DrawBitmap(&mBitmap, 0.5f, 0.25f, 20.0f, 20.0f,
                 BLColor(uint8_t(255), uint8_t(0), uint8_t(255), uint8_t(128)), true);
    float px = 0, py = 0, pw = 0, ph = 0;
    mBitmap.GetPosition(&px, &py);
    mBitmap.GetSize(pw, ph);
    // snapped in pixels: the fraction removed from the position leaves
    // the size
    EXPECT_EQ(px, 211.0f);
    EXPECT_EQ(py, 200.0f);
    EXPECT_EQ(pw, 40.0f);
    EXPECT_EQ(ph, 40.0f);
    EXPECT_EQ(mBitmap.GetRotation(), 45.0f);
    // The state's colour times the colour passed in, channel by channel: the state's red of 128
    // and the image's alpha of 128 both survive against 255, and green becomes 0.
    EXPECT_EQ(mBitmap.GetColorRef(), BLColor(uint8_t(128), uint8_t(0), uint8_t(255), uint8_t(128)));

    // an empty state hides the bitmap
    UIRenderState flat = State(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 50.0f);
    flat.DrawBitmap(&mBitmap, 0.0f, 0.0f, 10.0f, 10.0f, BLColor::White(), false);
    EXPECT_FALSE(mBitmap.IsVisible());
}

TEST_F(UIRenderStateTest, ChildrenOfASlidDialogAreDrawnWhereTheyAreHit)
{
    // a full-screen dialog slid by its offset; its children are placed by
    // their origins (as under a full-screen parent) or by offsets, all in
    // GUI units
    UIRenderState dialog = State(0.0f, 0.0f, 0.0f, 0.0f, 1024.0f, 768.0f);
    // The slid dialog spans [40, 1064) by [500, 1268), so the children below lie wholly inside it
    // and keep their full 48 units.
    dialog.SetOffset(40.0f, 500.0f);
    struct Case
    {
        const char* name;
        float originX, originY, offsetX, offsetY;
        float unitX, unitY;
    };
    const Case cases[] = {
        {"by origin", 300.0f, 20.0f, 0.0f, 0.0f, 340.0f, 520.0f},
        {"by offset", 0.0f, 0.0f, 300.0f, 20.0f, 340.0f, 520.0f},
        {"both", 100.0f, 10.0f, 10.0f, 6.0f, 150.0f, 516.0f},
    };
    for (const Case& c : cases)
    {
        UIRenderState child = State(c.originX, c.originY, 0.0f, 0.0f, 48.0f, 48.0f);
        child.SetOffset(c.offsetX, c.offsetY);
        // Has to come before drawing and hit testing, since it brings the dialog's offset into the
        // child. In the last row x is 100 + 10 + 40 = 150.
        child.Combine(dialog);
        // Image positions are relative to the origin, so the child's own left and top are passed,
        // not absolute ones.
        child.DrawBitmap(&mBitmap, child.GetLeft(), child.GetTop(), 48.0f, 48.0f, BLColor::White(), false);
        ASSERT_TRUE(mBitmap.IsVisible()) << c.name;
        float px = 0, py = 0, pw = 0, ph = 0;
        mBitmap.GetPosition(&px, &py);
        mBitmap.GetSize(pw, ph);
        EXPECT_EQ(px, 2.0f * c.unitX) << c.name;
        EXPECT_EQ(py, 2.0f * c.unitY) << c.name;
        EXPECT_EQ(pw, 96.0f) << c.name;
        EXPECT_EQ(ph, 96.0f) << c.name;
        float rx = 0, ry = 0, rw = 0, rh = 0;
        // Answers in GUI units despite the name, so the result can go straight to Contains, while
        // the bitmap above is in pixels.
        child.GetScreenRect(rx, ry, rw, rh);
        EXPECT_EQ(rx, c.unitX) << c.name;
        EXPECT_EQ(ry, c.unitY) << c.name;
        EXPECT_TRUE(child.Contains(rx, ry)) << c.name;
        // The far edges are exclusive: 47 units in is still a hit, 48 is not.
        EXPECT_TRUE(child.Contains(rx + 47.0f, ry + 47.0f)) << c.name;
        EXPECT_FALSE(child.Contains(rx - 1.0f, ry)) << c.name;
        EXPECT_FALSE(child.Contains(rx + 48.0f, ry)) << c.name;
    }
}

TEST_F(UIRenderStateTest, PointsScreenRectAndIntersections)
{
    UIRenderState s = State(100.0f, 50.0f, 3.0f, 4.0f, 10.0f, 20.0f);
    s.SetOffset(7.0f, 8.0f);
    float x = 0, y = 0, w = 0, h = 0;
    s.GetScreenRect(x, y, w, h);
    // Origin, rectangle and offset summed: 100 + 3 + 7 across, 50 + 4 + 8 down.
    EXPECT_EQ(x, 110.0f);
    EXPECT_EQ(y, 62.0f);
    EXPECT_EQ(w, 10.0f);
    EXPECT_EQ(h, 20.0f);

    // the point transform answers its input; the inverse undoes R x T
    float tx = 0, ty = 0;
    s.TransformPoint(3.0f, 4.0f, tx, ty);
    EXPECT_EQ(tx, 3.0f);
    EXPECT_EQ(ty, 4.0f);
    s.SetRotation(90.0f);
    // (1, 0) x R = (cos, -sin) = (0, -1); + T = (100, 49)
    s.InverseTransformPoint(100.0f, 49.0f, tx, ty);
    // T is the origin alone, without the offset of (7, 8). The tolerance is there because the
    // cosine of 90 degrees is not exactly 0 in floating point.
    EXPECT_NEAR(tx, 1.0f, 1e-4f);
    EXPECT_NEAR(ty, 0.0f, 1e-4f);

    // Takes the larger start and the smaller end: 10 - 20 = -10 across, 10 - 30 = -20 down.
    // Rectangles that do not meet give negative sizes, which callers have to check for.
    UIRenderState::Intersect(0, 0, 10, 10, 20, 30, 5, 5, x, y, w, h);
    EXPECT_EQ(x, 20.0f);
    EXPECT_EQ(y, 30.0f);
    EXPECT_EQ(w, -10.0f);
    EXPECT_EQ(h, -20.0f);

    UIRenderState b;
    b.ExtendBounds(512.0f, 384.0f, 4.0f, 6.0f);
    // Takes a position and a size and only widens the bounds. The right edge stays at 512 + 4 =
    // 516 because 510 + 1 is less, while the bottom grows from 390 to 391.
    b.ExtendBounds(510.0f, 390.0f, 1.0f, 1.0f);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    b.GetBounds(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 510.0f);
    EXPECT_EQ(minY, 384.0f);
    EXPECT_EQ(maxX, 516.0f);
    EXPECT_EQ(maxY, 391.0f);

    // the no-clip rectangle: four times the virtual screen about it
    b.SetNoClip();
    b.GetRect(x, y, w, h);
    EXPECT_EQ(x, -2048.0f);
    EXPECT_EQ(y, -1536.0f);
    EXPECT_EQ(w, 4096.0f);
    EXPECT_EQ(h, 3072.0f);
}

} // namespace
} // namespace uitest
