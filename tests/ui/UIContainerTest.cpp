// Containers: the child factory with "if" blocks and refused children,
// drawing and hit-test order, clipping away, events, the update pass and
// the look-ups.

#include "UITestFixture.h"

namespace uitest
{
namespace
{

// An element that handles events of one kind, and may leave its container
// while it does.
class TestListener : public TestBitmap
{
public:
    // Counts the event before it may leave, so a departing listener is still counted. RemoveChild
    // only unlinks the element and does not destroy it, which is why handles can still be read
    // afterwards.
    bool OnEvent(const UIEvent& event) override
    {
        ++seen;
        if (leaveOnEvent && mParent != nullptr)
            mParent->RemoveChild(this);
        return event.GetType() == handles;
    }
    // The default of -1 matches none of the event types the test sends (5, 7 and 9), so a listener
    // refuses all of them until a test sets it.
    int32_t handles = -1;
    int32_t seen = 0;
    bool leaveOnEvent = false;
};

class TestEvent : public UIEvent
{
public:
    explicit TestEvent(int32_t type) : mType(type) {}
    int32_t GetType() const override { return mType; }

private:
    int32_t mType;
};

// An element node of the tag with the attributes (name, value pairs).
std::unique_ptr<BLXmlElement> Node(const char* tag,
                                   std::initializer_list<std::pair<const char*, const char*>> attrs)
{
    // Callers pass the result on as *Node(...), a temporary that is gone at the end of the
    // statement, so they rely on InsertEndChild storing a copy of it.
    auto node = std::make_unique<BLXmlElement>(tag);
    for (const auto& a : attrs)
        node->SetAttribute(a.first, a.second);
    return node;
}

// Joins the ids in child order, front to back. The comma depends on the text gathered so far, so
// leading children without an id leave no trace: ids "" and "b" give "b", not ",b".
std::string ChildIds(const UIContainer& box)
{
    std::string ids;
    for (int32_t i = 0; i < box.GetChildCount(); ++i)
        ids += std::string(ids.empty() ? "" : ",") + box.GetChildAt(i)->GetIdText();
    return ids;
}

class UIContainerTest : public UITest
{
protected:
    // The screen rectangle stands in for a parent: tests hand it to Draw and HitTest as the state
    // to clip against.
    UIContainerTest() { mScreen.SetRect(0.0f, 0.0f, 1024.0f, 768.0f); }

    UIRenderState mScreen;
};

TEST_F(UIContainerTest, FirstChildIsDrawnInFrontAndHitFirst)
{
    auto box = LoadAs<TestBox>("<TestBox id=\"root\" width=\"1024\" height=\"768\">"
                               "<TestBitmap id=\"A\" x=\"100\" y=\"100\" width=\"200\" height=\"200\"/>"
                               "<TestBitmap id=\"B\" x=\"150\" y=\"150\" width=\"200\" height=\"200\"/>"
                               "<TestBitmap id=\"C\" x=\"400\" y=\"400\" width=\"50\" height=\"50\"/>"
                               "</TestBox>");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ChildIds(*box), "A,B,C");
    // Draw takes the first free layer and returns the next one. Three visible children use -30000,
    // -29999 and -29998, which leaves -29997; the lowest layer is the front one.
    EXPECT_EQ(box->Draw(mScreen, -30000), -29997);
    int32_t expected = -30000;
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* child = static_cast<TestBitmap*>(box->GetChildAt(i));
        EXPECT_EQ(child->Bitmap().GetLayer(), expected++);
        EXPECT_TRUE(child->Bitmap().IsVisible());
    }

    struct Case
    {
        float x, y;
        const char* id;
    };
    // A covers 100 to 300 and B 150 to 350 on both axes. At 200,200 both match and A wins as the
    // earlier child; 320,320 is past A and so finds B. At 10,10 there is only the container, which
    // does not report itself when a result is asked for.
    for (const Case& c :
         {Case{200, 200, "A"}, Case{320, 320, "B"}, Case{420, 420, "C"}, Case{10, 10, nullptr}})
    {
        UIElement* hit = nullptr;
        EXPECT_EQ(box->HitTest(c.x, c.y, mScreen, &hit), c.id != nullptr);
        if (c.id != nullptr)
        {
            ASSERT_NE(hit, nullptr);
            EXPECT_STREQ(hit->GetIdText(), c.id);
        }
    }
    // the container's own rectangle answers a test without result
    EXPECT_TRUE(box->HitTest(10.0f, 10.0f, mScreen, nullptr));
    // 2000 lies beyond the width of 1024, so even the test without a result fails.
    EXPECT_FALSE(box->HitTest(2000.0f, 10.0f, mScreen, nullptr));

    // a hidden child is neither drawn nor hit; the next one is
    box->GetChildAt(0)->Hide();
    UIElement* hit = nullptr;
    // 200,200 is inside both A and B, and with A hidden the search goes on to B.
    EXPECT_TRUE(box->HitTest(200.0f, 200.0f, mScreen, &hit));
    EXPECT_STREQ(hit->GetIdText(), "B");
    // The hidden child uses up no layer: B and C take 0 and 1, and Draw returns 2.
    EXPECT_EQ(box->Draw(mScreen, 0), 2);
}

TEST_F(UIContainerTest, IfBlocksSelectContentByPlatform)
{
    struct Case
    {
        const char* platform; // null: no attribute
        bool loads;
        const char* children;
        std::vector<std::string> lines;
    };
    // Platform names are compared without regard to case. A known but different platform skips the
    // block silently, an unknown one skips it with a message, and a missing attribute makes the
    // whole container fail.
    const Case cases[] = {
        {"win", true, "first,inside,last", {}},
        {"WIN", true, "first,inside,last", {}},
        {"xbox", true, "first,last", {}},
        {"mac", true, "first,last", {"?UITestBox 'root': Invalid platform 'mac' in tag 'if'"}},
        {nullptr, false, "", {"?UITestBox 'root': Missing attribute 'platform' in tag 'if'"}},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        auto root = Node("TestBox", {{"id", "root"}});
        root->InsertEndChild(*Node("TestBitmap", {{"id", "first"}}));
        // The block sits between two plain children, so the expected order shows that its content
        // is put in at the block's own place and that the block itself does not become a child.
        auto block = c.platform != nullptr ? Node("if", {{"platform", c.platform}}) : Node("if", {});
        block->InsertEndChild(*Node("TestBitmap", {{"id", "inside"}}));
        root->InsertEndChild(*block);
        root->InsertEndChild(*Node("TestBitmap", {{"id", "last"}}));

        TestBox box;
        EXPECT_EQ(box.LoadFromElement(*root), c.loads) << (c.platform ? c.platform : "none");
        if (c.loads)
        {
            EXPECT_EQ(ChildIds(box), c.children);
        }
        // Comparing the whole list also proves that the cases with an empty list logged nothing.
        // This needs the Forget at the start of each pass.
        EXPECT_EQ(mConsole.Lines(), c.lines);
    }
}

TEST_F(UIContainerTest, RefusedChildrenAreDroppedAndUnknownTagsFailTheContainer)
{
    struct Case
    {
        const char* child;
        bool loads;
        std::vector<std::string> lines;
    };
    // A known tag that fails to load, or that the container does not allow, is dropped and loading
    // continues. Only a tag that no class answers to makes the container fail.
    const Case cases[] = {
        {"<TestBitmap id=\"bad\" bogus=\"1\"/>", true, {"?Unknown attribute 'bogus' in UITestBitmap 'bad'"}},
        {"<TestBitmap/>", true, {"UITestBitmap: missing id"}},
        {"<Define width=\"3\"/>", true, {"UIDefine: missing id"}},
        {"<TestThing id=\"t\"/>", true, {"?UITestBox 'root': Subelement UITestThing not allowed"}},
        {"<Nonsense id=\"n\"/>", false, {"?Invalid node 'Nonsense' in UITestBox 'root'"}},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        // The bad child stands between two good ones, so "a,b" shows that reading went on after
        // it.
        auto box = LoadAs<TestBox>(std::string("<TestBox id=\"root\"><TestBitmap id=\"a\"/>") + c.child +
                                   "<TestBitmap id=\"b\"/></TestBox>");
        EXPECT_EQ(box != nullptr, c.loads) << c.child;
        if (box != nullptr)
        {
            EXPECT_EQ(ChildIds(*box), "a,b") << c.child;
            // The Define without an id must not be kept as a define either, although it never
            // counts as a child.
            EXPECT_EQ(box->GetDefineCount(), 0);
        }
        EXPECT_EQ(mConsole.Lines(), c.lines) << c.child;
    }
}

TEST_F(UIContainerTest, AClippedAwayContainerHidesItsBitmapsOnce)
{
    auto root = LoadAs<TestBox>("<TestBox id=\"root\" width=\"1024\" height=\"768\">"
                                "<TestBox id=\"inner\" width=\"300\" height=\"300\">"
                                "<TestBitmap id=\"p\" width=\"100\" height=\"100\"/></TestBox></TestBox>");
    ASSERT_NE(root, nullptr);
    auto* inner = static_cast<TestBox*>(root->GetChildAt(0));
    auto* picture = static_cast<TestBitmap*>(inner->GetChildAt(0));

    // The picture has to be drawn once first; otherwise there would be nothing visible to hide
    // when the container moves away.
    root->Draw(mScreen, 0);
    EXPECT_TRUE(picture->Bitmap().IsVisible());
    EXPECT_EQ(picture->hideCount, 0);

    // moved off the parent's rectangle: empty derived rectangle
    inner->SetPosX(2000.0f, false, true);
    // The clipped container and its content take no layer, so the start value comes back
    // unchanged.
    EXPECT_EQ(root->Draw(mScreen, 0), 0);
    EXPECT_FALSE(picture->Bitmap().IsVisible());
    EXPECT_EQ(picture->hideCount, 1);
    EXPECT_FALSE(inner->WasDrawn());
    // Hiding happens on the change from drawn to not drawn. The container is already marked as not
    // drawn here, so a second pass must not hide the picture again.
    root->Draw(mScreen, 0);
    EXPECT_EQ(picture->hideCount, 1);

    inner->SetPosX(0.0f, false, true);
    EXPECT_EQ(root->Draw(mScreen, 0), 1);
    EXPECT_TRUE(picture->Bitmap().IsVisible());
    EXPECT_TRUE(inner->WasDrawn());
}

TEST_F(UIContainerTest, ChildrenBounds)
{
    TestBox empty;
    // Width and height start at -1 so that the zeros below can only come from the call.
    float x = 0, y = 0, w = -1, h = -1;
    empty.GetChildrenBounds(x, y, w, h);
    // Without children the corner keeps the large start value of the search for the smallest x and
    // y, so callers have to look at the size before using the position.
    EXPECT_EQ(x, 100000000.0f);
    EXPECT_EQ(y, 100000000.0f);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);

    auto box =
        LoadAs<TestBox>("<TestBox id=\"root\" width=\"1024\" height=\"768\"><TestBitmap id=\"a\" x=\"10\" "
                        "y=\"20\" left=\"5\" "
                        "width=\"30\" height=\"40\"/><TestBitmap id=\"b\" x=\"100\" y=\"5\" width=\"10\" "
                        "height=\"10\" sleeping=\"1\"/></TestBox>");
    ASSERT_NE(box, nullptr);
    // a spans 15 to 45 across (x 10 plus left 5) and 20 to 60 down; b spans 100 to 110 and 5 to
    // 15. The union starts at 15,5 and measures 95 by 55. The sleeping child counts as well.
    box->GetChildrenBounds(x, y, w, h);
    EXPECT_EQ(x, 15.0f);
    EXPECT_EQ(y, 5.0f);
    EXPECT_EQ(w, 110.0f - 15.0f);
    EXPECT_EQ(h, 60.0f - 5.0f);
}

TEST_F(UIContainerTest, EventsTravelFrontToBackUntilHandled)
{
    TestBox root;
    auto* a = new TestListener();
    auto* b = new TestListener();
    auto* c = new TestListener();
    root.AddChild(a);
    root.AddChild(b);
    root.AddChild(c);
    b->handles = 5;
    b->Hide();

    EXPECT_FALSE(root.OnEvent(TestEvent(7)));
    // Nobody handles type 7, so each of the three listeners sees it once.
    EXPECT_EQ(a->seen + b->seen + c->seen, 3);

    // hidden children take part; the first handler ends the travel
    EXPECT_TRUE(root.OnEvent(TestEvent(5)));
    // b has now seen types 7 and 5, while c has seen only 7 because b handled the 5 in front of
    // it.
    EXPECT_EQ(b->seen, 2);
    EXPECT_EQ(c->seen, 1);

    // a child leaving during its handling does not cut the travel short
    a->leaveOnEvent = true;
    EXPECT_FALSE(root.OnEvent(TestEvent(9)));
    EXPECT_EQ(c->seen, 2);
    EXPECT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ(a->GetParent(), nullptr);
    // a has left the tree, so no container will destroy it and the test has to.
    delete a;
}

TEST_F(UIContainerTest, UpdatePassSkipsChildrenDestroyedOrAddedDuringIt)
{
    TestBox root;
    auto* first = new TestBitmap();
    auto* second = new TestBitmap();
    root.AddChild(first);
    root.AddChild(second);
    TestBitmap* added = nullptr;
    // The callback runs at every update of first, so added doubles as a flag that lets the tree
    // change only once. Captures are by reference because added is set later, inside the pass.
    first->onUpdate = [&](TestBitmap&)
    {
        if (added != nullptr)
            return;
        // second is still waiting for its turn in the running pass. It is unlinked before it is
        // destroyed, so the pass must not reach it through a stale pointer.
        root.RemoveChild(second);
        UIManager::DestroyElement(second);
        added = new TestBitmap();
        root.AddChild(added);
    };
    root.Update();
    EXPECT_EQ(first->updateCount, 1);
    // A child added during a pass gets its first update in the next one.
    EXPECT_EQ(added->updateCount, 0);
    root.Update();
    EXPECT_EQ(added->updateCount, 1);
    EXPECT_EQ(root.GetChildCount(), 2);
}

TEST_F(UIContainerTest, ClearDestroysChildrenAndDefines)
{
    auto box = LoadAs<TestBox>("<TestBox id=\"root\"><Define id=\"d\" width=\"1\"/><TestBox id=\"inner\">"
                               "<TestBitmap id=\"deep\"/></TestBox></TestBox>");
    ASSERT_NE(box, nullptr);
    UIElement* inner = box->GetChildAt(0);
    // The look-up ignores case and goes down through nested containers.
    UIBase* deep = box->FindById(BLString("DEEP"));
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(box->IsAncestorOf(inner));
    EXPECT_TRUE(box->IsAncestorOf(deep->AsElement()));
    // A container does not count as its own ancestor.
    EXPECT_FALSE(inner->AsContainer()->IsAncestorOf(inner));
    EXPECT_FALSE(box->IsAncestorOf(nullptr));

    // Clear destroys the children, so inner and deep are dangling from here on and must not be
    // used again.
    box->Clear();
    EXPECT_EQ(box->GetChildCount(), 0);
    EXPECT_EQ(box->GetDefineCount(), 0);
    // Clear resets the container's own id too, not only its content.
    EXPECT_STREQ(box->GetIdText(), "");
    EXPECT_EQ(box->FindDefine(BLString("d"), true), nullptr);
}

} // namespace
} // namespace uitest
