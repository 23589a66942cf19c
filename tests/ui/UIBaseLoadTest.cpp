// Loading elements from layouts: ids, attributes and nested nodes with their
// context lines, "call" with defines, value conventions, and input that
// nests too deep or reads as no number.

#include "UITestFixture.h"

#include <climits>
#include <vector>

namespace uitest
{
namespace
{

// Accepts nested "item" nodes (and reads nothing from them).
class TestNodeElement : public TestBitmap
{
public:
    // Messages quote this name and not the layout's tag: the tests load "<TestNode ...>" and
    // expect 'UITestNode' in the lines.
    const char* GetClassName() const override { return "UITestNode"; }
    bool AcceptNode(UILoadContext& context) override
    {
        // CompareNoCase gives 0 for equal texts, so "item" and "ITEM" both pass. Other names go on
        // to UIElement, whose refusal of 'sub' is what the nested node test relies on.
        if (BLWString::CompareNoCase(context.GetNewest(), u"item") == 0)
            return true;
        return UIElement::AcceptNode(context);
    }
};

// A style sheet stand-in: the one kind loaded without an id.
class TestStyleSheet : public TestBox
{
public:
    const char* GetClassName() const override { return "UITestSheet"; }
    // This answer is what lets "<stylesheet/>" load without an id, while TestBitmap fails for the
    // same omission.
    bool IsStyleSheet() const override { return true; }
};

using UIBaseLoadTest = UITest;

TEST_F(UIBaseLoadTest, MissingIdFailsExceptForStyleSheets)
{
    // "width" is a valid attribute here, so the missing id alone makes the load fail and answer
    // null.
    EXPECT_EQ(LoadAs<TestBitmap>("<TestBitmap width=\"5\"/>"), nullptr);
    EXPECT_EQ(mConsole.Lines(), std::vector<std::string>{"UITestBitmap: missing id"});

    // The console gathers lines over several loads. Without this the first message would still be
    // there when the list is expected to be empty.
    mConsole.Forget();
    auto sheet = LoadAs<TestStyleSheet>("<stylesheet/>");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(UIBaseLoadTest, IdIsReadAndMatchedWithoutCase)
{
    // The ids sit at three depths: the box itself, its children, and a bitmap inside the inner
    // box. The search therefore has to test its starting point as well as descend into containers.
    auto box =
        LoadAs<TestBox>("<TestBox id=\"Root\"><TestBox id=\"Inner\"><TestBitmap id=\"DeepOne\"/></TestBox>"
                        "<TestBitmap id=\"second\"/></TestBox>");
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetIdText(), "Root");
    struct Case
    {
        const char* id;
        const char* found;
    };
    for (const Case& c : {Case{"deepone", "DeepOne"}, Case{"ROOT", "Root"}, Case{"SECOND", "second"},
                          Case{"inner", "Inner"}, Case{"none", nullptr}})
    {
        UIBase* found = box->FindById(BLString(c.id));
        // A null "found" marks the id that must not be there. The other branch uses ASSERT_NE,
        // since a null result would be dereferenced on the line after it.
        if (c.found == nullptr)
        {
            EXPECT_EQ(found, nullptr) << c.id;
        }
        else
        {
            ASSERT_NE(found, nullptr) << c.id;
            // The id keeps the spelling of the layout although the lookup ignores case: asking for
            // "deepone" answers "DeepOne".
            EXPECT_STREQ(found->GetIdText(), c.found);
        }
    }
}

TEST_F(UIBaseLoadTest, UnknownAttributeNamesTheMostDerivedClass)
{
    // One bad attribute fails the whole element, even with a valid id and width before it.
    EXPECT_EQ(LoadAs<TestBitmap>("<TestBitmap id=\"a\" width=\"5\" bogus=\"1\"/>"), nullptr);
    EXPECT_EQ(mConsole.Lines(), std::vector<std::string>{"?Unknown attribute 'bogus' in UITestBitmap 'a'"});
}

TEST_F(UIBaseLoadTest, NestedNodesCarryTheirContextIntoMessages)
{
    // "id" is the element's own attribute only
    EXPECT_EQ(LoadAs<TestNodeElement>("<TestNode id=\"n\"><item id=\"x\"/></TestNode>"), nullptr);
    // Every node open around the fault gives one line between "Context:" and the dashes. Here the
    // single "item" is open when its "id" is refused.
    EXPECT_EQ(mConsole.Lines(), (std::vector<std::string>{"?Unknown attribute 'id' in UITestNode 'n'",
                                                          "Context:", "   'item'", "--------"}));

    // layout attributes are not read inside nested nodes either
    mConsole.Forget();
    // "width" would be accepted on the element itself. Two open nodes mean two context lines, even
    // though both have the same name.
    EXPECT_EQ(LoadAs<TestNodeElement>("<TestNode id=\"n\"><item><item width=\"3\"/></item></TestNode>"),
              nullptr);
    EXPECT_EQ(mConsole.Lines(), (std::vector<std::string>{"?Unknown attribute 'width' in UITestNode 'n'",
                                                          "Context:", "   'item'", "   'item'", "--------"}));

    // a refused node prints the older entries only
    mConsole.Forget();
    // 'sub' is named in the message but not listed below it, because it was refused before it
    // became part of the context.
    EXPECT_EQ(LoadAs<TestNodeElement>("<TestNode id=\"n\"><item><sub/></item></TestNode>"), nullptr);
    EXPECT_EQ(mConsole.Lines(), (std::vector<std::string>{"?Invalid node 'sub' in UITestNode 'n'",
                                                          "Context:", "   'item'", "--------"}));

    mConsole.Forget();
    EXPECT_EQ(LoadAs<TestBitmap>("<TestBitmap id=\"b\"><item/></TestBitmap>"), nullptr);
    // The refused node is the outermost one, so there are no older entries and the whole
    // "Context:" block is left out.
    EXPECT_EQ(mConsole.Lines(), std::vector<std::string>{"?Invalid node 'item' in UITestBitmap 'b'"});

    mConsole.Forget();
    EXPECT_NE(LoadAs<TestNodeElement>("<TestNode id=\"n\"><item/><ITEM><item/></ITEM></TestNode>"), nullptr);
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(UIBaseLoadTest, CallAppliesDefinesInOrderSkippingEmptyNames)
{
    struct Case
    {
        const char* call;
        float width;
        float height;
    };
    // Later defines overwrite earlier ones. "a;;b;" sets width 10, then b makes it 30 by 20; "b;a"
    // sets 30 by 20, then a changes the width to 10. ";;" names nothing, so the element keeps 7 by
    // 8. "A" finds define a without regard to case and leaves the height at 8.
    const Case cases[] = {
        {"a;;b;", 30.0f, 20.0f}, {"b;a", 10.0f, 20.0f}, {"", 7.0f, 8.0f},
        {";;", 7.0f, 8.0f},      {"A", 10.0f, 8.0f},
    };
    for (const Case& c : cases)
    {
        // The element has a size of its own, so each case shows which values the defines replaced
        // and which they left alone.
        const std::string xml = std::string("<TestBox id=\"root\"><Define id=\"a\" width=\"10\"/>"
                                            "<Define id=\"b\" width=\"30\" height=\"20\"/>"
                                            "<TestBitmap id=\"e\" width=\"7\" height=\"8\" call=\"") +
                                c.call + "\"/></TestBox>";
        auto box = LoadAs<TestBox>(xml);
        ASSERT_NE(box, nullptr) << c.call;
        // Defines are kept apart from the children: the box holds two defines but counts the
        // bitmap as its one child.
        ASSERT_EQ(box->GetChildCount(), 1) << c.call;
        EXPECT_EQ(box->GetDefineCount(), 2);
        EXPECT_FLOAT_EQ(box->GetChildAt(0)->GetWidth(), c.width) << c.call;
        EXPECT_FLOAT_EQ(box->GetChildAt(0)->GetHeight(), c.height) << c.call;
    }
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(UIBaseLoadTest, DefinesAreFoundInOuterContainers)
{
    // "e" sits in the inner box and calls one define from each level, so a search that stopped at
    // the nearest container would fail on "wide".
    auto box = LoadAs<TestBox>("<TestBox id=\"root\"><Define id=\"wide\" width=\"50\"/>"
                               "<TestBox id=\"inner\"><Define id=\"tall\" height=\"60\"/>"
                               "<TestBitmap id=\"e\" call=\"wide;tall\"/></TestBox></TestBox>");
    ASSERT_NE(box, nullptr);
    auto* e = dynamic_cast<UIElement*>(box->FindById(BLString("e")));
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->GetWidth(), 50.0f);
    EXPECT_FLOAT_EQ(e->GetHeight(), 60.0f);
    // the inner container's own define hides nothing of the outer one, and
    // a search without parents stays inside
    auto* inner = dynamic_cast<UIContainer*>(box->FindById(BLString("inner")));
    ASSERT_NE(inner, nullptr);
    // With false the search covers this container's own defines; with true it goes on to the
    // parents, where "WIDE" matches "wide".
    EXPECT_EQ(inner->FindDefine(BLString("wide"), false), nullptr);
    EXPECT_NE(inner->FindDefine(BLString("WIDE"), true), nullptr);
    ASSERT_NE(inner->FindDefine(BLString("tall"), false), nullptr);
    // A define keeps its values as text and answers "60", not a number. The attribute name is
    // matched without case too.
    EXPECT_STREQ(BLWString(inner->FindDefine(BLString("tall"), false)->GetAttribute(u"HEIGHT")).ToNarrow(),
                 "60");
}

TEST_F(UIBaseLoadTest, FailedCallsDropTheCallerAndLeaveDefinesUsable)
{
    struct Case
    {
        const char* defines;
        const char* call;
        std::vector<std::string> lines;
    };
    // In the second case a calls b and b calls a again, so the message names 'a', the define met
    // while still in use. In the third the define itself loads, and its bad attribute is reported
    // against the element 'bad' that called it.
    const Case cases[] = {
        {"<Define id=\"self\" call=\"self\"/>", "self", {"?Recursive UIDefine 'self' detected"}},
        {"<Define id=\"a\" call=\"b\"/><Define id=\"b\" width=\"4\" call=\"a\"/>",
         "a",
         {"?Recursive UIDefine 'a' detected"}},
        {"<Define id=\"d\" bogus=\"1\"/>", "d", {"?Unknown attribute 'bogus' in UITestBitmap 'bad'"}},
        {"", "zz", {"?Unknown define 'zz' called in UITestBitmap 'bad'"}},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        // The failing element comes first and two callers of "ok" follow, so damage left by the
        // failure would show in the later siblings.
        const std::string xml =
            std::string("<TestBox id=\"root\">") + c.defines +
            "<Define id=\"ok\" width=\"9\"/><TestBitmap id=\"bad\" call=\"" + c.call +
            "\"/><TestBitmap id=\"good\" call=\"ok\"/><TestBitmap id=\"again\" call=\"ok\"/>"
            "</TestBox>";
        auto box = LoadAs<TestBox>(xml);
        ASSERT_NE(box, nullptr) << c.call;
        EXPECT_EQ(mConsole.Lines(), c.lines) << c.call;
        EXPECT_EQ(box->FindById(BLString("bad")), nullptr) << c.call;
        // The root box survives the failed child. Index 0 is now "good" and index 1 is "again",
        // each with the 9 from "ok".
        ASSERT_EQ(box->GetChildCount(), 2) << c.call;
        EXPECT_FLOAT_EQ(box->GetChildAt(0)->GetWidth(), 9.0f);
        EXPECT_FLOAT_EQ(box->GetChildAt(1)->GetWidth(), 9.0f);
        // no define stays marked as in use after the failure
        for (const char* name : {"self", "a", "b", "d", "ok"})
        {
            // Each case declares just some of these names, so a define that is not found passes.
            // One that is found must have had its in-use mark taken off, or a later call would be
            // reported as recursive.
            const UIDefine* define = box->FindDefine(BLString(name), false);
            EXPECT_TRUE(define == nullptr || !define->IsInUse()) << name;
        }
    }
}

TEST_F(UIBaseLoadTest, DefineStoresEveryPairButIdAndRefusesNestedNodes)
{
    auto define = LoadAs<UIDefine>("<Define id=\"d\" color=\"ff0000\" call=\"x\" width=\"\"/>");
    ASSERT_NE(define, nullptr);
    // The id is held separately and takes no slot, which puts "call" at index 1, between "color"
    // and "width".
    ASSERT_EQ(define->GetAttributeCount(), 3);
    BLWString name, value;
    define->GetAttributeAt(1, name, value);
    EXPECT_STREQ(name.ToNarrow(), "call");
    EXPECT_STREQ(value.ToNarrow(), "x");
    ASSERT_NE(define->GetAttribute(u"width"), nullptr);
    // A stored pair without text answers a pointer to the terminator, and a name that was not
    // stored answers null. Callers can tell the two apart, but must check for null before reading.
    EXPECT_EQ(define->GetAttribute(u"width")[0], u'\0');
    EXPECT_EQ(define->GetAttribute(u"height"), nullptr);

    // the document keeps one attribute of a name; pairs of one name given
    // to the define are both kept, the first answering
    UILoadContext context;
    // The pair goes straight to the define, past the XML document, and differs from the stored
    // "color" in case. The count rises from 3 to 4, yet the lookup still gives the older value.
    EXPECT_TRUE(define->ProcessAttribute(context, u"Color", u"00ff00"));
    ASSERT_EQ(define->GetAttributeCount(), 4);
    EXPECT_STREQ(BLWString(define->GetAttribute(u"COLOR")).ToNarrow(), "ff0000");
    define->Clear();
    EXPECT_EQ(define->GetAttributeCount(), 0);
    // After Clear the id text is an empty string, not null, so it can still be read.
    EXPECT_STREQ(define->GetIdText(), "");

    EXPECT_EQ(LoadAs<UIDefine>("<Define id=\"n\" a=\"1\"><inner/></Define>"), nullptr);
    EXPECT_TRUE(mConsole.Has("?Invalid node 'inner' in UIDefine 'n'"));
    mConsole.Forget();
    EXPECT_EQ(LoadAs<UIDefine>("<Define a=\"1\"/>"), nullptr);
    EXPECT_EQ(mConsole.Lines(), std::vector<std::string>{"UIDefine: missing id"});
}

TEST_F(UIBaseLoadTest, BooleansReadTheirWordsAndWarnOnOthers)
{
    struct Case
    {
        const char16_t* text;
        bool value;
        bool warns;
    };
    // The words match without case but are not trimmed: "yes " with its trailing blank is no valid
    // word. Unknown texts such as "2" read as false and leave one warning.
    const Case cases[] = {
        {u"TRUE", true, false},   {u"Yes", true, false}, {u"ON", true, false},   {u"1", true, false},
        {u"false", false, false}, {u"NO", false, false}, {u"Off", false, false}, {u"0", false, false},
        {u"2", false, true},      {u"", false, true},    {u"yes ", false, true},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        EXPECT_EQ(UIBase::ParseBool(c.text), c.value) << BLWString(c.text).ToNarrow().GetText();
        if (c.warns)
        {
            EXPECT_EQ(mConsole.Lines(),
                      std::vector<std::string>{"!Invalid boolean value '" +
                                               std::string(BLWString(c.text).ToNarrow()) + "'"});
        }
        else
        {
            EXPECT_TRUE(mConsole.Lines().empty());
        }
    }
}

TEST_F(UIBaseLoadTest, AlignmentWordsAndNames)
{
    struct Case
    {
        const char16_t* text;
        int32_t value;
    };
    // Horizontal and vertical words share one number, as "left" and "top" both give 0. An unknown
    // word such as "sideways" falls back to 1, the same as "center".
    const Case cases[] = {
        {u"min", 0}, {u"LEFT", 0}, {u"top", 0},   {u"center", 1}, {u"Middle", 1}, {u"sideways", 1},
        {u"", 1},    {u"max", 2},  {u"Right", 2}, {u"BOTTOM", 2}, {u"fit", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIBase::ParseAlignment(c.text), c.value) << BLWString(c.text).ToNarrow().GetText();
    const char* names[] = {"min", "center", "max", "fit", "?", "?"};
    // The names run over 0 to 3. Step 4 tests the first number above the range, and step 5 is
    // turned into -1 to test below it; both must give "?".
    for (int32_t v = 0; v < 6; ++v)
        EXPECT_STREQ(UIBase::AlignmentName(v == 5 ? -1 : v), names[v]);
}

TEST_F(UIBaseLoadTest, NumbersThatAreNoNumbersReadZero)
{
    struct Case
    {
        const char16_t* text;
        float value;
    };
    // 1e40 is beyond the largest float, about 3.4e38, and gives 0 instead of infinity, while 1e30
    // fits and is kept. "7px" shows that text after a leading number is ignored.
    const Case floats[] = {
        {u"12.5", 12.5f}, {u"-3", -3.0f},  {u"abc", 0.0f},   {u"nan", 0.0f},   {u"inf", 0.0f},
        {u"-INF", 0.0f},  {u"1e40", 0.0f}, {u"-1e40", 0.0f}, {u"1e30", 1e30f}, {u"7px", 7.0f},
    };
    for (const Case& c : floats)
        EXPECT_EQ(UIBase::ParseFloat(c.text), c.value) << BLWString(c.text).ToNarrow().GetText();

    // Integers out of range stop at the nearest limit, unlike floats, which fall back to 0. Text
    // without digits gives 0 for both.
    EXPECT_EQ(UIBase::ParseInt(u"99999999999"), INT_MAX);
    EXPECT_EQ(UIBase::ParseInt(u"-99999999999"), INT_MIN);
    EXPECT_EQ(UIBase::ParseInt(u"x"), 0);

    // and in a layout
    auto e =
        LoadAs<TestBitmap>("<TestBitmap id=\"e\" x=\"nan\" width=\"1e40\" height=\"inf\" rotation=\"NaN\"/>");
    // A bad number does not fail the load as an unknown attribute does: the element exists, with 0
    // in place of each value.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetOwnState().GetX(), 0.0f);
    EXPECT_EQ(e->GetWidth(), 0.0f);
    EXPECT_EQ(e->GetHeight(), 0.0f);
    EXPECT_EQ(e->GetOwnState().GetRotation(), 0.0f);
}

// Element tags nested n deep inside the root box.
std::string NestedBoxes(int32_t depth)
{
    std::string xml;
    // All opening tags come before all closing ones, so a depth of 2 gives b0 around b1. The
    // numbered ids let a message tell which level failed.
    for (int32_t i = 0; i < depth; ++i)
        xml += "<TestBox id=\"b" + std::to_string(i) + "\">";
    for (int32_t i = 0; i < depth; ++i)
        xml += "</TestBox>";
    return xml;
}

int32_t TreeDepth(const UIContainer& box)
{
    // Only containers count: elements for which AsContainer gives null are passed over, and a box
    // without inner boxes has depth 1.
    int32_t deepest = 0;
    for (int32_t i = 0; i < box.GetChildCount(); ++i)
        if (const UIContainer* child = box.GetChildAt(i)->AsContainer())
            deepest = std::max(deepest, TreeDepth(*child));
    return deepest + 1;
}

TEST_F(UIBaseLoadTest, LayoutsNestedBeyondTheLimitAreRefused)
{
    // within the limit everything loads
    auto fits = LoadAs<TestBox>(NestedBoxes(UIBase::kMaxLoadDepth + 1));
    ASSERT_NE(fits, nullptr);
    // Levels count from 0 at the root, so a limit of 64 lets through 65 boxes, b0 to b64.
    EXPECT_EQ(TreeDepth(*fits), UIBase::kMaxLoadDepth + 1);
    EXPECT_TRUE(mConsole.Lines().empty());

    // one level more: the box at the limit refuses its child and is
    // dropped as a failed child is, once
    auto deep = LoadAs<TestBox>(NestedBoxes(UIBase::kMaxLoadDepth + 2));
    ASSERT_NE(deep, nullptr);
    // With 66 boxes b64 refuses b65 and fails, and b63 drops it. That leaves b0 to b63, a depth of
    // 64, one less than the layout that just fits.
    EXPECT_EQ(TreeDepth(*deep), UIBase::kMaxLoadDepth);
    EXPECT_EQ(mConsole.Lines(),
              std::vector<std::string>{"?UITestBox 'b64': Layout nested deeper than 64 levels"});

    // far deeper input ends the same way, without recursing further
    mConsole.Forget();
    auto deeper = LoadAs<TestBox>(NestedBoxes(600));
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(TreeDepth(*deeper), UIBase::kMaxLoadDepth);
    // One message for 600 levels shows that the outer boxes do not report the failure again as
    // loading unwinds.
    EXPECT_EQ(mConsole.CountStartingWith('?'), 1u);

    // nested nodes count as well, and fail the element
    mConsole.Forget();
    std::string nodes = "<TestNode id=\"n\">";
    for (int32_t i = 0; i < 200; ++i)
        nodes += "<item>";
    for (int32_t i = 0; i < 200; ++i)
        nodes += "</item>";
    nodes += "</TestNode>";
    // All the "item" nodes belong to a single element, so there is no inner child to drop and the
    // load as a whole answers null.
    EXPECT_EQ(LoadAs<TestNodeElement>(nodes), nullptr);
    EXPECT_EQ(mConsole.Lines(),
              std::vector<std::string>{"?UITestNode 'n': Layout nested deeper than 64 levels"});
}

TEST_F(UIBaseLoadTest, NestedIfBlocksBeyondTheLimitFailTheContainer)
{
    BLXmlElement root("TestBox");
    root.SetAttribute("id", "root");
    auto block = std::make_unique<BLXmlElement>("if");
    block->SetAttribute("platform", "win");
    BLXmlElement leaf("TestBitmap");
    leaf.SetAttribute("id", "leaf");
    block->InsertEndChild(leaf);
    // Each pass wraps the block in one more "if". With the one made above that is 101 nested
    // blocks around the leaf, well past the limit of 64.
    for (int32_t i = 0; i < 100; ++i)
    {
        auto outer = std::make_unique<BLXmlElement>("if");
        outer->SetAttribute("platform", "win");
        // The insert has to come before the move below, since that assignment destroys the old
        // block.
        outer->InsertEndChild(*block);
        block = std::move(outer);
    }
    root.InsertEndChild(*block);
    TestBox box;
    // The "if" blocks are no elements of their own, so their depth is charged to the box that
    // holds them, and the box itself fails.
    EXPECT_FALSE(box.LoadFromElement(root));
    EXPECT_EQ(mConsole.Lines(),
              std::vector<std::string>{"?UITestBox 'root': Layout nested deeper than 64 levels"});
}

} // namespace
} // namespace uitest
