// The local search's debug view: the graph walked once per node from the
// start, required headings, the open items with the heap's top standing
// out and their curves, the status texts, and a finished search that shows
// only its status.

#include "LocalSearchTestFixture.h"
#include "game/router/RouterDebugDraw.h"

#include <gtest/gtest.h>

namespace localsearchtest
{
namespace
{

// Records what is drawn; the screen is the x/y plane, large enough for the
// fixtures.
class Recorder : public IRouterDebugDraw
{
public:
    struct Line
    {
        Vector a;
        Vector b;
        uint32_t color;
        float width;
    };
    struct Text
    {
        Vector at;
        std::string text;
    };
    void DrawLine(const Vector& start, const Vector& end, uint32_t color, float width) override
    {
        lines.push_back({start, end, color, width});
    }
    void DrawText3D(const Vector& position, const std::string& text, uint32_t) override
    {
        texts.push_back({position, text});
    }
    bool Project2D(const Vector& world, float& x, float& y) const override
    {
        x = world.x + 5000.0f;
        y = world.y + 5000.0f;
        return true;
    }
    Vector GetCameraPosition() const override { return Vector(0, 0, 1000); }
    void GetScreenSize(int32_t& width, int32_t& height) const override
    {
        width = 10000;
        height = 10000;
    }
    std::vector<Line> Of(uint32_t color) const
    {
        std::vector<Line> out;
        for (const Line& line : lines)
        {
            if (line.color == color)
                out.push_back(line);
        }
        return out;
    }
    std::vector<Line> lines;
    std::vector<Text> texts;
};

const uint32_t kEdge = RouterDebugColor(192, 0, 192, 255);
const uint32_t kHeading = RouterDebugColor(255, 255, 0, 255);
const uint32_t kItem = RouterDebugColor(128, 128, 255, 255);
const uint32_t kFirstCurve = RouterDebugColor(128, 255, 128, 255);
const uint32_t kSecondCurve = RouterDebugColor(255, 128, 128, 255);

class StatusSearch : public ERouterLocalSearch
{
public:
    using ERouterLocalSearch::ERouterLocalSearch;
    void SetStatus(int32_t status) { mStatus = status; }
};

class LocalSearchDebugTest : public LocalSearchTest
{
};

TEST_F(LocalSearchDebugTest, RunningSearchDrawsItsGraphItemsAndStatus)
{
    const EPositionTarget target(Vector(400, 0, 0));
    Search& search = MakeSearch(target);
    Node* start = search.CreateStartNode();
    // start -> a -> b -> a (a cycle), start -> b, b -> a node the graph
    // lost; start -> far -> farther off screen (not drawn, so farther is
    // not walked) -> c
    Node* a = search.CreateNode(Vector(100, 100, 0));
    Node* b = search.CreateHeadingNode(Vector(200, 100, 0), 0.0f);
    Node* far = search.CreateNode(Vector(-90000, 0, 0));
    Node* farther = search.CreateNode(Vector(-95000, 0, 0));
    Node* c = search.CreateNode(Vector(300, 300, 0));
    start->mNeighbours = {a->mId, b->mId, far->mId};
    a->mNeighbours = {b->mId};
    b->mNeighbours = {a->mId, 987654};
    far->mNeighbours = {farther->mId};
    farther->mNeighbours = {c->mId};
    // items: a straight one, a one-curve one and a two-curve one
    const Item straight(At(Vector(0, 0, 0), 0.0f, 0), 0, *start, *a, 2, 0.0f, 1, target);
    ERouterCurve bend;
    bend.SetCubic(Vector(0, 0, 0), Vector(50, 0, 0), Vector(150, 100, 0), Vector(200, 100, 0));
    ERouterCurve back;
    back.SetLine(Vector(200, 100, 0), Vector(150, 100, 0), Vector(100, 100, 0));
    const Item curve(At(Vector(0, 0, 0), 0.0f, 0), 0, *start, *b, 2, 0.0f, 1, target, bend);
    const Item twoCurves(At(Vector(0, 0, 0), 0.0f, 0), 0, *start, *a, 2, 0.0f, 1, target, bend, back);
    search.PushItem(straight);
    search.PushItem(curve);
    search.PushItem(twoCurves);

    Recorder draw;
    search.DebugDraw(&draw);

    // each node is walked once: start's three edges, a -> b, b -> a
    const std::vector<Recorder::Line> edges = draw.Of(kEdge);
    EXPECT_EQ(edges.size(), 5u);
    for (const Recorder::Line& edge : edges)
    {
        EXPECT_FLOAT_EQ(edge.a.z, 2.0f);
        EXPECT_FLOAT_EQ(edge.b.z, 2.0f);
        EXPECT_FLOAT_EQ(edge.width, 1.0f);
    }
    // b's heading, once per edge that reaches it (start -> b, a -> b)
    const std::vector<Recorder::Line> headings = draw.Of(kHeading);
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_NEAR(headings[0].b.x - headings[0].a.x, 100.0f, 1e-3f);
    EXPECT_NEAR(headings[0].b.y - headings[0].a.y, 0.0f, 1e-3f);

    // one line per item, the heap's top four wide
    const std::vector<Recorder::Line> items = draw.Of(kItem);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].width, 4.0f);
    EXPECT_FLOAT_EQ(items[1].width, 1.0f);
    EXPECT_FLOAT_EQ(items[2].width, 1.0f);
    // twenty chords per curve: two first curves and one second curve
    EXPECT_EQ(draw.Of(kFirstCurve).size(), 40u);
    const std::vector<Recorder::Line> second = draw.Of(kSecondCurve);
    ASSERT_EQ(second.size(), 20u);
    EXPECT_NEAR(second.front().a.x, 200.0f, 1e-3f);
    EXPECT_NEAR(second.back().b.x, 100.0f, 1e-3f);

    ASSERT_EQ(draw.texts.size(), 1u);
    EXPECT_EQ(draw.texts[0].text, "computing");
    EXPECT_FLOAT_EQ(draw.texts[0].at.x, 0.0f);
}

TEST_F(LocalSearchDebugTest, FinishedSearchDrawsOnlyItsStatus)
{
    const EPositionTarget target(Vector(400, 0, 0));
    const struct
    {
        int32_t status;
        const char* text;
    } cases[] = {{0, "failed"},  {1, "failed canceled"},    {2, ""},
                 {3, "success"}, {4, "success with limit"}, {5, "computing"}};
    for (const auto& c : cases)
    {
        StatusSearch search(nullptr, Vector(30, 40, 0), kit::Matrix3(), &target, 0);
        search.SetEnvironment(mEnv.get());
        search.ConnectToTargets(search.CreateStartNode(), true);
        // the graph goes when the search ends; items may be left over
        const std::vector<Item> left = search.GetOpenList().Items();
        ASSERT_FALSE(left.empty());
        search.ReleaseNodes();
        for (const Item& item : left)
            search.PushItem(item);
        search.SetStatus(c.status);

        Recorder draw;
        search.DebugDraw(&draw);
        EXPECT_TRUE(draw.lines.empty()) << c.status;
        ASSERT_EQ(draw.texts.size(), 1u) << c.status;
        EXPECT_EQ(draw.texts[0].text, c.text) << c.status;
        EXPECT_FLOAT_EQ(draw.texts[0].at.y, 40.0f) << c.status;
    }
}

} // namespace
} // namespace localsearchtest
