// Frames of bone and flesh pieces: the framework's multi-image and the
// game's window background share one layout, so every case runs for both
// classes: sums, minimal size, rows and columns, background and contents
// insets, the layout at set-up, and what loading refuses.

#include "../GuiTestFixture.h"

#include "gui/front/QORInterface.h"
#include "gui/front/QorWindowBG.h"
#include "ui/UIManager.h"

#include <vector>

namespace guitest
{
namespace
{

// Position and size of an element, compared exactly. The cases use sizes and weights whose results
// are whole numbers, so no tolerance is needed.
struct Rect
{
    float x, y, w, h;
    bool operator==(const Rect&) const = default;
};

// Lets GoogleTest print the rectangles of a failed comparison in readable form, also inside a
// vector.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

Rect RectOf(const UIElement& e)
{
    return {e.GetOwnState().GetOffsetX(), e.GetOwnState().GetOffsetY(), e.GetWidth(), e.GetHeight()};
}

// A piece tag: kind, size and the rest of its attributes.
std::string Piece(const char* kind, int id, int w, int h, const std::string& more = "")
{
    // The extra attributes go last in the tag, so a caller passes them as finished text such as
    // amount='300'.
    return "<" + std::string(kind) + " id='p" + std::to_string(id) + "' width='" + std::to_string(w) +
           "' height='" + std::to_string(h) + "' " + more + "/>";
}

// The parameter is the tag name. Load puts "UI" in front of it to get the class name for the
// factory, so "MultiImage" is made as UIMultiImage.
class FrameTest : public GuiTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Load creates its frames by class name, so the classes have to be registered before a
        // test body runs.
        ASSERT_TRUE(QORInterface::RegisterElementClasses());
    }

    // The frame of the class under test made by the factory and loaded from
    // the body; null when loading fails.
    UIMultiImage* Load(const std::string& attributes, const std::string& body)
    {
        const std::string tag = GetParam();
        UIBase* made = UIManager::CreateElement(("UI" + tag).c_str(), false);
        auto* frame = dynamic_cast<UIMultiImage*>(made);
        EXPECT_NE(frame, nullptr);
        if (frame == nullptr)
        {
            UIManager::DestroyElement(made);
            return nullptr;
        }
        // The fixture takes ownership before loading, so a frame that fails to load is still
        // destroyed. This also destroys the frame of the previous call: a pointer returned by Load
        // is valid just until the next one.
        mFrame.reset(frame);
        if (!frame->LoadFromElement(
                Parse("<" + tag + " id='f' " + attributes + ">" + body + "</" + tag + ">")))
        {
            mFrame.reset();
            return nullptr;
        }
        return frame;
    }

    // Reads the frame held by the fixture, so a successful Load has to come first. The rectangles
    // are in piece order, which the expected lists rely on.
    std::vector<Rect> Rects(UIMultiImage::Group group) const
    {
        std::vector<Rect> out;
        for (int32_t i = 0; i < mFrame->GetPieceCount(group); ++i)
            out.push_back(RectOf(*mFrame->GetPiece(group, i)));
        return out;
    }

    struct Destroy
    {
        // Elements made by the factory go back through UIManager, so the default delete of
        // unique_ptr must not be used.
        void operator()(UIMultiImage* frame) const { UIManager::DestroyElement(frame); }
    };
    std::unique_ptr<UIMultiImage, Destroy> mFrame;
};

TEST_P(FrameTest, TopRowsShareTheFreeLengthByWeight)
{
    struct Case
    {
        const char* name;
        std::string row;
        float width;
        // The width the frame reports after the layout. It differs from the width asked when the
        // bones need more: 30 asked gives 60 used.
        float usedWidth;
        std::vector<Rect> rects;
    };
    // Bones keep their width, and what remains is shared among the flesh pieces as free length
    // times amount over the sum of amounts; a flesh without an amount weighs 100. In the first
    // case 460 - 3 * 20 = 400 is free, giving 400 * 100 / 400 = 100 and 300. In the negative case
    // the free length is 200 - 2 * 20 = 160, all of it for the other flesh. With an amount of 0
    // nothing is shared, and the pieces stand side by side at their own sizes, ending at 47.
    const std::vector<Case> cases = {
        {"weights 100 and 300 share 400",
         Piece("bone", 1, 20, 10) + Piece("flesh", 2, 5, 10) + Piece("bone", 3, 20, 10) +
             Piece("flesh", 4, 5, 10, "amount='300'") + Piece("bone", 5, 20, 10),
         460.0f,
         460.0f,
         {{0, 0, 20, 10}, {20, 0, 100, 10}, {120, 0, 20, 10}, {140, 0, 300, 10}, {440, 0, 20, 10}}},
        {"bone, flesh, bone at 200",
         Piece("bone", 1, 32, 10) + Piece("flesh", 2, 4, 10) + Piece("bone", 3, 32, 10),
         200.0f,
         200.0f,
         {{0, 0, 32, 10}, {32, 0, 136, 10}, {168, 0, 32, 10}}},
        {"below the bones' 60 the frame is 60 wide",
         Piece("bone", 1, 20, 10) + Piece("bone", 2, 20, 10) + Piece("bone", 3, 20, 10),
         30.0f,
         60.0f,
         {{0, 0, 20, 10}, {20, 0, 20, 10}, {40, 0, 20, 10}}},
        {"a negative amount takes no share and keeps its size",
         Piece("bone", 1, 20, 10) + Piece("flesh", 2, 7, 10, "amount='-5'") + Piece("flesh", 3, 5, 10) +
             Piece("bone", 4, 20, 10),
         200.0f,
         200.0f,
         {{0, 0, 20, 10}, {20, 0, 7, 10}, {27, 0, 160, 10}, {187, 0, 20, 10}}},
        {"no weight at all leaves gaps",
         Piece("bone", 1, 20, 10) + Piece("flesh", 2, 7, 10, "amount='0'") + Piece("bone", 3, 20, 10),
         200.0f,
         200.0f,
         {{0, 0, 20, 10}, {20, 0, 7, 10}, {27, 0, 20, 10}}},
    };
    for (const Case& c : cases)
    {
        // No size is given in the tag, so the explicit Layout call below is what places the
        // pieces.
        UIMultiImage* frame = Load("", "<topRow>" + c.row + "</topRow>");
        ASSERT_NE(frame, nullptr) << c.name << ConsoleText();
        frame->Layout(c.width, 10.0f);
        EXPECT_EQ(frame->GetFrameWidth(), c.usedWidth) << c.name;
        EXPECT_EQ(Rects(UIMultiImage::kTopRow), c.rects) << c.name;
    }
}

TEST_P(FrameTest, RowsColumnsBackgroundAndContentsOfAWholeFrame)
{
    // The corner pieces differ in size on purpose: the bottom right one is 24 wide against 16 at
    // the top right, which shows below which of them a width or an inset is taken from.
    const std::string body =
        "<topRow>" + Piece("bone", 1, 16, 16) + Piece("flesh", 2, 8, 16) + Piece("bone", 3, 16, 16) +
        "</topRow><bottomRow>" + Piece("bone", 4, 16, 20) + Piece("flesh", 5, 8, 20) +
        Piece("bone", 6, 24, 20) + "</bottomRow><leftColumn>" + Piece("flesh", 7, 10, 4) +
        "</leftColumn><rightColumn>" + Piece("bone", 8, 12, 10) + Piece("flesh", 9, 12, 4) +
        "</rightColumn><background id='bg'/>"
        "<contents id='c' topOffset='5' leftOffset='6' bottomOffset='7' rightOffset='8'/>";
    UIMultiImage* frame = Load("width='100' height='80'", body);
    ASSERT_NE(frame, nullptr) << ConsoleText();

    float minWidth = 0.0f, minHeight = 0.0f;
    frame->GetMinimalSize(minWidth, minHeight);
    // The wider of the two rows decides: 16 + 16 = 32 at the top, 16 + 24 = 40 at the bottom.
    // Flesh adds nothing, as it can shrink.
    EXPECT_EQ(minWidth, 40.0f);  // the bottom row's bones
    // 16 + 10 + 20 = 46; the left column has no bone and needs just 16 + 20 = 36.
    EXPECT_EQ(minHeight, 46.0f); // the right column's bone between the last top and bottom pieces

    // laid out at set-up, both sizes given
    EXPECT_EQ(Rects(UIMultiImage::kTopRow),
              (std::vector<Rect>{{0, 0, 16, 16}, {16, 0, 68, 16}, {84, 0, 16, 16}}));
    // The flesh gets 100 - 16 - 24 = 60, and the row stands on the lower edge at 80 - 20 = 60.
    EXPECT_EQ(Rects(UIMultiImage::kBottomRow),
              (std::vector<Rect>{{0, 60, 16, 20}, {16, 60, 60, 20}, {76, 60, 24, 20}}));
    EXPECT_EQ(Rects(UIMultiImage::kLeftColumn), (std::vector<Rect>{{0, 16, 10, 44}}));
    // The columns fill the height between the corners, 80 - 16 - 20 = 44. The right one stands
    // against the right edge at 100 - 12 = 88, and its flesh gets 44 - 10 = 34.
    EXPECT_EQ(Rects(UIMultiImage::kRightColumn), (std::vector<Rect>{{88, 16, 12, 10}, {88, 26, 12, 34}}));
    // the background's insets come from the corner pieces
    const UIFrameInsets& insets = frame->GetBackground()->GetInsets();
    // The right inset is 24, from the last bone of the bottom row, not 16 from that of the top
    // row.
    EXPECT_EQ((Rect{insets.left, insets.top, insets.right, insets.bottom}), (Rect{16, 16, 24, 20}));
    // The size is the frame less the insets: 100 - 16 - 24 = 60 by 80 - 16 - 20 = 44.
    EXPECT_EQ(RectOf(*frame->GetBackground()), (Rect{16, 16, 60, 44}));
    // The contents box follows its own four offsets and ignores the pieces: 100 - 6 - 8 = 86 by 80
    // - 5 - 7 = 68.
    EXPECT_EQ(RectOf(*frame->GetContents()), (Rect{6, 5, 86, 68}));
    // Each frame class makes its own class of background. The parameter is a plain char pointer,
    // so one side is made a std::string to compare the text and not the addresses.
    EXPECT_STREQ(frame->GetBackground()->GetClassName(), GetParam() == std::string("MultiImage")
                                                             ? "UIMultiImageCenterBitmap"
                                                             : "UIQorWindowBgCenterBitmap");

    // flesh keeps its texture's own image size, every piece rounds
    const UIMultiImageBitmap* flesh = frame->GetPiece(UIMultiImage::kTopRow, 1);
    const UIMultiImageBitmap* bone = frame->GetPiece(UIMultiImage::kTopRow, 0);
    EXPECT_TRUE(flesh->IsFullSize());
    EXPECT_FALSE(bone->IsFullSize());
    EXPECT_TRUE(flesh->IsRoundingScreenCoordinates() && bone->IsRoundingScreenCoordinates());

    // the contents box gets exactly the size asked; the height is raised
    // to the minimum
    frame->SetContentSize(50.0f, 30.0f);
    // The width is 50 + 6 + 8 = 64. The height would be 30 + 5 + 7 = 42, below the minimum of 46,
    // so the frame takes 46 and the contents box grows to 46 - 12 = 34.
    EXPECT_EQ(frame->GetFrameWidth(), 64.0f);
    EXPECT_EQ(frame->GetFrameHeight(), 46.0f);
    EXPECT_EQ(RectOf(*frame->GetContents()), (Rect{6, 5, 50, 34}));
}

TEST_P(FrameTest, InsetsGivenStayAndTheLayoutWaitsForBothSizes)
{
    const std::string top = "<topRow>" + Piece("bone", 1, 16, 16) + Piece("flesh", 2, 8, 16) + "</topRow>";
    // a flesh piece last in the bottom row gives no right inset
    const std::string bottom =
        "<bottomRow>" + Piece("bone", 3, 16, 6) + Piece("flesh", 4, 8, 6) + "</bottomRow>";
    UIMultiImage* frame = Load("width='30'", top + bottom + "<background id='bg' leftOffset='3'/>");
    ASSERT_NE(frame, nullptr) << ConsoleText();
    const UIFrameInsets& insets = frame->GetBackground()->GetInsets();
    // The left inset of 3 from the tag wins over the 16 the corner would give, while top and
    // bottom are still filled in from the pieces.
    EXPECT_EQ((Rect{insets.left, insets.top, insets.right, insets.bottom}), (Rect{3, 16, 0, 6}));
    // "width" alone: nothing laid out yet
    EXPECT_EQ(frame->GetFrameWidth(), 30.0f);
    // Before the first layout a piece stands at the origin with the size from its tag.
    EXPECT_EQ(RectOf(*frame->GetPiece(UIMultiImage::kTopRow, 1)), (Rect{0, 0, 8, 16}));
    frame->Layout(30.0f, 40.0f);
    EXPECT_EQ(RectOf(*frame->GetPiece(UIMultiImage::kTopRow, 1)), (Rect{16, 0, 14, 16}));
    // 30 - 3 - 0 = 27 wide and 40 - 16 - 6 = 18 high.
    EXPECT_EQ(RectOf(*frame->GetBackground()), (Rect{3, 16, 27, 18}));
}

TEST_P(FrameTest, LoadingRefusesWhatTheFrameCannotTake)
{
    struct Case
    {
        const char* name;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"amount on a bone", "<topRow>" + Piece("bone", 1, 8, 8, "amount='100'") + "</topRow>"},
        {"a piece without id", "<topRow><flesh width='8' height='8'/></topRow>"},
        {"a background without id", "<background image=''/>"},
        {"an unknown group", "<middleRow>" + Piece("bone", 1, 8, 8) + "</middleRow>"},
        {"a piece outside a group", Piece("bone", 1, 8, 8)},
        {"a group nested in a group",
         "<topRow><leftColumn>" + Piece("bone", 1, 8, 8) + "</leftColumn></topRow>"},
    };
    for (const Case& c : cases)
    {
        // Earlier cases leave their messages in the console, so it is emptied first; otherwise the
        // check for a message could pass on an old one.
        mConsole.Forget();
        EXPECT_EQ(Load("width='10' height='10'", c.body), nullptr) << c.name;
        EXPECT_FALSE(mConsole.Lines().empty()) << c.name;
    }
    // ordinary children sit beside the pieces
    UIMultiImage* frame =
        Load("", "<topRow>" + Piece("flesh", 1, 8, 8, "amount='2'") + "</topRow><Box id='b'/>");
    ASSERT_NE(frame, nullptr) << ConsoleText();
    // The piece counts as a child of the frame along with the box, which makes two.
    EXPECT_EQ(frame->GetChildCount(), 2);
    EXPECT_EQ(frame->GetPiece(UIMultiImage::kTopRow, 0)->GetAmount(), 2.0f);
}

// These strings serve both as tag names and as the base of the class names, so a further frame
// class needs its registered name without the "UI".
INSTANTIATE_TEST_SUITE_P(BothClasses, FrameTest, ::testing::Values("MultiImage", "QorWindowBG"));

} // namespace
} // namespace guitest
