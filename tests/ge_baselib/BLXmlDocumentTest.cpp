#include "ge_baselib/BLXmlDocument.h"

#include "XmlText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace
{

using vxtest::Compact;
using vxtest::N;
using vxtest::W;

std::string Printed(const BLXmlNode& node, int32_t depth = 0)
{
    BLXmlString out;
    EXPECT_TRUE(node.Print(out, depth));
    return N(out.GetText());
}

// Parses narrow text into the document and returns its error code.
int32_t ParseInto(BLXmlDocument& document, const std::string& text)
{
    const std::u16string wide = W(text);
    document.Parse(wide.c_str());
    return document.ErrorCode();
}

// A text and the compact form of the document parsed from it.
struct CompactCase
{
    const char* mInput;
    const char* mCompact;
};

// Each text parses without error to its compact form.
void ExpectCompactForms(std::span<const CompactCase> cases)
{
    for (const CompactCase& c : cases)
    {
        BLXmlDocument document;
        EXPECT_EQ(ParseInto(document, c.mInput), 0) << c.mInput;
        EXPECT_EQ(Compact(document), c.mCompact) << c.mInput;
    }
}

struct AllocationLimit
{
    explicit AllocationLimit(int32_t count) { BLXmlSetAllocationLimit(count); }
    ~AllocationLimit() { BLXmlSetAllocationLimit(-1); }
};

} // namespace

TEST(BLXmlString, GrowsByDoublingAndReadsAsEmptyWithoutBuffer)
{
    BLXmlString s;
    EXPECT_FALSE(s.HasBuffer());
    EXPECT_EQ(N(s.GetText()), "");
    EXPECT_EQ(s.Length(), 0);
    EXPECT_TRUE(s.Append(u'a'));
    EXPECT_EQ(s.GetCapacity(), 2);
    EXPECT_TRUE(s.Append(u'b'));
    EXPECT_EQ(s.GetCapacity(), 4);
    EXPECT_TRUE(s.Append(u"cdef", 4));
    // length 2 + count 4 + 2 = 8 is above 4: grows to twice that.
    EXPECT_EQ(s.GetCapacity(), 16);
    EXPECT_EQ(N(s.GetText()), "abcdef");
    EXPECT_EQ(s.Find(u'c'), 2);
    EXPECT_EQ(s.Find(u'c', 3), -1);
    EXPECT_EQ(s.Find(u'a', 6), -1);
    // Appending itself copies before the buffer moves.
    EXPECT_TRUE(s.Append(s));
    EXPECT_EQ(N(s.GetText()), "abcdefabcdef");
    EXPECT_TRUE(s.FromUtf16(u"xyz", 6));
    EXPECT_EQ(N(s.GetText()), "xyz");
}

TEST(BLXmlString, ComparisonsIgnoreCaseAndFailWithoutBuffer)
{
    const BLXmlString a(u"Config");
    EXPECT_TRUE(a.Equals(BLXmlString("CONFIG")));
    EXPECT_FALSE(a.Equals(BLXmlString("Configs")));
    EXPECT_TRUE(a.Less(BLXmlString("configs")));
    EXPECT_TRUE(BLXmlString("b").Greater(BLXmlString("A")));
    const BLXmlString none;
    EXPECT_FALSE(none.Equals(none));
    EXPECT_FALSE(none.Less(a));
    EXPECT_FALSE(a.Greater(none));
    // Narrow text widens byte by byte.
    EXPECT_EQ(BLXmlString("\xE9").GetAt(0), u'\u00E9');
}

TEST(BLXmlParse, ExamplesFromTheDialect)
{
    const CompactCase cases[] = {
        // End tags ignore case.
        {"<Root><Child/></ROOT>", "<Root><Child /></Root>"},
        // Only the lower-case keyword is a declaration; the other becomes an
        // unknown node holding what stands between the brackets.
        // (A document's compact form ends with its first element.)
        {"<?XML version=\"1.0\"?><a/><b/>", "<?XML version=\"1.0\"?><a />"},
        // References: hexadecimal decoded, decimal left, unknown entity kept.
        {"<a>&#x41;&#65;&foo;</a>", "<a>A&amp;#65;&amp;foo;</a>"},
        // Condensed text.
        {"<a>  a\n\tb  </a>", "<a>a b</a>"},
        // Attribute values stay as written.
        {"<a v=\"  a\n\tb  \"/>", "<a v=\"  a&#x0A;&#x09;b  \" />"},
        // A decoded tab is never condensed.
        {"<a>x&#x09;y</a>", "<a>x&#x09;y</a>"},
        // Unquoted values run to white space, '/' or '>' and take no entities.
        {"<a v=x&amp;y w=1/>", "<a v=\"x&amp;amp;y\" w=\"1\" />"},
        // A repeated attribute replaces the earlier value in place.
        {"<a x=\"1\" y=\"2\" x=\"3\"/>", "<a x=\"3\" y=\"2\" />"},
        // CDATA and document types are opaque unknown nodes.
        {"<!DOCTYPE x><a/>", "<!DOCTYPE x><a />"},
        {"<a><![CDATA[b]]></a>", "<a><![CDATA[b]]></a>"},
        // Entity names are matched without regard to case.
        {"<a>&LT;&Amp;</a>", "<a>&lt;&amp;</a>"},
    };
    ExpectCompactForms(cases);
}

TEST(BLXmlParse, CommentEntityReadsAsAmpersandAndPrintsUnencoded)
{
    BLXmlDocument document;
    ASSERT_EQ(ParseInto(document, "<!--a &amp; b--><r/>"), 0);
    BLXmlNode* comment = document.FirstChild();
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Type(), BLXmlNode::kComment);
    EXPECT_EQ(N(comment->Value()), "a & b");
    const std::string printed = Printed(document);
    EXPECT_EQ(printed, "<!--a & b-->\n<r />\n");
    BLXmlDocument again;
    ASSERT_EQ(ParseInto(again, printed), 0);
    EXPECT_EQ(N(again.FirstChild()->Value()), "a & b");
}

TEST(BLXmlParse, DeclarationEncodingIsReadButNeverPrinted)
{
    BLXmlDocument document;
    ASSERT_EQ(ParseInto(document, "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\n<r/>"), 0);
    BLXmlDeclaration* declaration = document.FirstChild()->ToDeclaration();
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(N(declaration->Version()), "1.0");
    EXPECT_EQ(N(declaration->Encoding()), "UTF-16");
    EXPECT_EQ(N(declaration->Standalone()), "yes");
    EXPECT_EQ(Printed(document), "<?xml version=\"1.0\" standalone=\"yes\" ?>\n<r />\n");
    EXPECT_EQ(Compact(document), "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\" ?><r />");
}

TEST(BLXmlParse, AttributeWithDoubleQuotePrintsInSingleQuotes)
{
    BLXmlElement element("e");
    element.SetAttribute("v", "say \"it's\"");
    EXPECT_EQ(Printed(element), "<e v='say &quot;it&apos;s&quot;' />");
    BLXmlDocument document;
    ASSERT_EQ(ParseInto(document, Printed(element)), 0);
    EXPECT_EQ(N(document.RootElement()->Attribute("V")), "say \"it's\"");
}

TEST(BLXmlParse, TextLayoutOfASavedDocument)
{
    BLXmlDocument document;
    document.AppendChild(new BLXmlDeclaration("1.0", "", ""));
    auto* root = static_cast<BLXmlElement*>(document.AppendChild(new BLXmlElement("config")));
    root->AppendChild(new BLXmlElement("a"));
    root->AppendChild(new BLXmlElement("b"));
    auto* c = static_cast<BLXmlElement*>(root->AppendChild(new BLXmlElement("c")));
    c->AppendChild(new BLXmlText("x < y"));
    EXPECT_EQ(Printed(document), "<?xml version=\"1.0\" ?>\n"
                                 "<config>\n"
                                 "    <a />\n"
                                 "    <b />\n"
                                 "    <c>x &lt; y</c>\n"
                                 "</config>\n");
}

TEST(BLXmlParse, MixedContentPrintsTextWithoutIndentAndOthersOnTheirOwnLine)
{
    BLXmlDocument document;
    ASSERT_EQ(ParseInto(document, "<a>one<b>two</b>three<!--c--><?pi?></a>"), 0);
    EXPECT_EQ(Printed(document), "<a>one\n    <b>two</b>three\n    <!--c-->\n    <?pi?>\n</a>\n");
}

TEST(BLXmlParse, PlatformBlocks)
{
    const CompactCase cases[] = {
        // Lifted: the if element ends at once and keeps its attribute; its
        // content follows it.
        {"<r><if platform=\"WINDOWS\"><a/><b/></if><c/></r>",
         "<r><if platform=\"WINDOWS\" /><a /><b /><c /></r>"},
        // The value only has to begin with the letters, in any case.
        {"<r><IF platform=\"windowsXP\"><a/></IF></r>", "<r><IF platform=\"windowsXP\" /><a /></r>"},
        // Any other platform: the block's elements are dropped; the text after
        // its last tag becomes the if element's text.
        {"<r><if platform=\"LINUX\"><a/>tail</if><c/></r>", "<r><if platform=\"LINUX\">tail</if><c /></r>"},
        {"<r><if platform=\"LINUX\"></if><c/></r>", "<r><if platform=\"LINUX\" /><c /></r>"},
        // A nested block with attributes does not deepen the level: its end
        // tag ends the outer block, and the inner block then runs to the
        // outer end tag, taking <c/> with it.
        {"<r><if platform=\"WINDOWS\"><a/><if platform=\"OTHER\"><b/></if><c/></if></r>",
         "<r><if platform=\"WINDOWS\" /><a /><if platform=\"OTHER\" /></r>"},
        // A nested if without attributes does.
        {"<r><if platform=\"WINDOWS\"><a/><if><b/></if><c/></if></r>",
         "<r><if platform=\"WINDOWS\" /><a /><if><b /></if><c /></r>"},
        // Platform counts only as the first attribute of an if element.
        {"<r><if x=\"1\" platform=\"LINUX\"><a/></if></r>",
         "<r><if x=\"1\" platform=\"LINUX\"><a /></if></r>"},
        {"<r><other platform=\"LINUX\"><a/></other></r>", "<r><other platform=\"LINUX\"><a /></other></r>"},
    };
    ExpectCompactForms(cases);
}

TEST(BLXmlParse, PlatformBlockWithoutEndFailsWithError4)
{
    BLXmlDocument top;
    EXPECT_EQ(ParseInto(top, "<if platform=\"WINDOWS\"><a/>"), 4);
    BLXmlDocument skipped;
    EXPECT_EQ(ParseInto(skipped, "<if platform=\"OTHER\"><a/>"), 4);
    BLXmlDocument inside;
    EXPECT_EQ(ParseInto(inside, "<r><if platform=\"WINDOWS\"><a/></r>"), 6);
}

TEST(BLXmlParse, ParseNeverWritesIntoTheCallersText)
{
    // A constant text in read-only memory: lifting in place would crash.
    static const char16_t kText[] = u"<r><if platform=\"WINDOWS\"><a/></if><b/></r>";
    const std::u16string before(kText);
    BLXmlDocument document;
    const char16_t* end = document.Parse(kText);
    EXPECT_FALSE(document.Error());
    EXPECT_EQ(std::u16string(kText), before);
    // The position handed back lies in the caller's text.
    EXPECT_EQ(end, kText + before.size());
    EXPECT_EQ(Compact(document), "<r><if platform=\"WINDOWS\" /><a /><b /></r>");

    // An element parsed on its own works on a copy too, and its end maps back.
    static const char16_t kElement[] = u"<r><if platform=\"WINDOWS\"><a/></if></r>  tail";
    BLXmlElement element(u"");
    const char16_t* after = element.Parse(kElement);
    EXPECT_EQ(after, kElement + std::u16string(kElement).find(u"  tail"));
    EXPECT_EQ(Compact(element), "<r><if platform=\"WINDOWS\" /><a /></r>");
}

TEST(BLXmlParse, PlatformBlockEndIsFoundWithoutRegardToCase)
{
    // Searching in place must give what the upper-cased copy gave.
    std::u16string text = u"<a/><iF><b/></If>x</IF>rest";
    const char16_t* hit = BLXml::FindPlatformBlockEnd(text.c_str() + 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(static_cast<size_t>(hit - text.c_str()), text.find(u"IF>rest"));
    EXPECT_EQ(BLXml::FindPlatformBlockEnd(u"x<if>"), nullptr);
    std::u16string lift = u"><a/></if>z";
    ASSERT_TRUE(BLXml::LiftPlatformBlock(lift.data() + 1));
    EXPECT_EQ(N(lift.c_str()), "></if><a/>z");
}

TEST(BLXmlParse, ManyPlatformBlocksParseInLinearWork)
{
    // The units one parse of `blocks` alternating platform blocks copies,
    // searches and moves besides its one pass; every block's elements must
    // come out in place.
    auto parseBlocks = [](int blocks)
    {
        std::string text = "<r>";
        for (int i = 0; i < blocks; ++i)
            text += i % 2 == 0 ? "<if platform=\"WINDOWS\"><a/></if>" : "<if platform=\"OTHER\"><b/></if>";
        text += "</r>";
        const int64_t before = BLXml::SideWorkUnits();
        BLXmlDocument document;
        EXPECT_EQ(ParseInto(document, text), 0);
        const int64_t units = BLXml::SideWorkUnits() - before;
        int count = 0;
        for (BLXmlNode* n = document.RootElement()->FirstChild(); n != nullptr; n = n->NextSibling())
            ++count;
        EXPECT_EQ(count, blocks + blocks / 2);
        return units;
    };
    const int64_t small = parseBlocks(1000);
    const int64_t large = parseBlocks(2000);
    // Twice the blocks take at most twice the work; a copy, search or move
    // of the rest of the text per block would take four times as much.
    EXPECT_GT(small, 0);
    EXPECT_LE(large, 2 * small);
}

TEST(BLXmlErrors, EveryCodeFromADamagedDocument)
{
    struct Case
    {
        const char* mInput;
        int32_t mCode;
    };
    const Case cases[] = {
        {"<a.b/>", 4},         // a dot ends the name; what follows is no attribute
        {"<r><a.b/></r>", 6},  // the same inside an element
        {"<a", 5},             // the name runs to the end
        {"<a b=\"c\"", 4},     // a complete attribute, then the end
        {"<a b=\"c\" ", 7},    // an attribute and a space
        {"<a b c=\"1\"/>", 4}, // no '=': the attribute fails, then the element
        {"<a>", 6},            // closed start tag, then the end
        {"<a><b></a>", 6},     // a child fails: the parent reports 6
        {"<a/x>", 8},          // '/' not followed by '>'
        {"<a></b>", 9},        // wrong end tag
        {"<a></a >", 9},       // no space allowed in an end tag
    };
    for (const Case& c : cases)
    {
        BLXmlDocument document;
        EXPECT_EQ(ParseInto(document, c.mInput), c.mCode) << c.mInput;
        EXPECT_TRUE(document.Error()) << c.mInput;
        EXPECT_EQ(N(document.ErrorText()), N(BLXmlDocument::ErrorTextOf(c.mCode))) << c.mInput;
    }

    BLXmlDocument empty;
    EXPECT_EQ(empty.Parse(u""), nullptr);
    EXPECT_EQ(empty.ErrorCode(), 13);
    EXPECT_EQ(N(empty.ErrorText()), "Error document empty.");
    BLXmlDocument none;
    EXPECT_EQ(none.Parse(nullptr), nullptr);
    EXPECT_EQ(none.ErrorCode(), 13);
}

TEST(BLXmlErrors, NodeParseErrorsRecordOnTheOwningDocumentOnly)
{
    BLXmlDocument document;
    BLXmlNode* unknown = document.AppendChild(new BLXmlUnknown());
    EXPECT_EQ(unknown->Parse(u"x"), nullptr);
    EXPECT_EQ(document.ErrorCode(), 10);
    EXPECT_EQ(N(document.ErrorText()), "Error parsing Unknown.");
    BLXmlNode* comment = document.AppendChild(new BLXmlComment());
    EXPECT_EQ(comment->Parse(u"<!- x -->"), nullptr);
    EXPECT_EQ(document.ErrorCode(), 11);
    EXPECT_EQ(N(document.ErrorText()), "Error parsing Comment.");
    BLXmlNode* declaration = document.AppendChild(new BLXmlDeclaration());
    EXPECT_EQ(declaration->Parse(u"<?XML?>"), nullptr);
    EXPECT_EQ(document.ErrorCode(), 12);
    EXPECT_EQ(N(document.ErrorText()), "Error parsing Declaration.");

    // A node of no document records nothing and still fails.
    BLXmlComment loose;
    EXPECT_EQ(loose.Parse(u"nothing"), nullptr);
    // A declaration that runs out of text fails without an error.
    BLXmlDocument quiet;
    BLXmlNode* open = quiet.AppendChild(new BLXmlDeclaration());
    EXPECT_EQ(open->Parse(u"<?xml version=\"1.0\""), nullptr);
    EXPECT_FALSE(quiet.Error());
}

TEST(BLXmlErrors, AllocationFailureRecordsCode3)
{
    {
        BLXmlDocument document;
        const std::u16string text = u"<a/>";
        AllocationLimit limit(1); // the working copy, then nothing
        document.Parse(text.c_str());
        EXPECT_EQ(document.ErrorCode(), 3);
        EXPECT_EQ(N(document.ErrorText()), "Memory allocation failed.");
    }
    {
        BLXmlDocument document;
        const std::u16string text = u"<a/>";
        AllocationLimit limit(0); // not even the working copy
        document.Parse(text.c_str());
        EXPECT_EQ(document.ErrorCode(), 3);
    }
    // Every allocation point of a real document fails cleanly: the parse
    // stops with an error and nothing leaks or crashes.
    const std::u16string text = u"<?xml version=\"1.0\"?><r a=\"1\" b='x'><!--c--><e f=\"&amp;\">t u</e>"
                                u"<if platform=\"WINDOWS\"><g/></if><?pi?></r>";
    int succeeded = 0;
    for (int32_t n = 0; n < 200; ++n)
    {
        BLXmlDocument document;
        {
            AllocationLimit limit(n);
            document.Parse(text.c_str());
        }
        if (!document.Error())
        {
            ++succeeded;
            EXPECT_EQ(Compact(document),
                      "<?xml version=\"1.0\" ?><r a=\"1\" b=\"x\"><!--c--><e f=\"&amp;\">t "
                      "u</e><if platform=\"WINDOWS\" /><g /><?pi?></r>");
        }
    }
    EXPECT_GT(succeeded, 0);
}

TEST(BLXmlErrors, NodesParsedBeforeAnErrorStayAndTheStateIsNeverCleared)
{
    BLXmlDocument document;
    EXPECT_EQ(ParseInto(document, "<config><a x=\"1\"/><b>text</b><c y=\"1\" z></c></config>"), 6);
    BLXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(N(root->Value()), "config");
    ASSERT_NE(root->FirstChildElement("a"), nullptr);
    EXPECT_EQ(N(root->FirstChildElement("a")->Attribute("x")), "1");
    ASSERT_NE(root->FirstChildElement("b"), nullptr);
    EXPECT_NE(root->FirstChildElement("c"), nullptr);
    // A later good parse leaves the recorded error in place.
    ParseInto(document, "<d/>");
    EXPECT_TRUE(document.Error());
    EXPECT_EQ(document.ErrorCode(), 6);
}

TEST(BLXmlErrors, EntityAtTheEndOfTheTextStopsAtTheTerminator)
{
    // Each text ends right inside a reference; the decoder must not step over
    // the terminator (the sanitizers see the read past the copy).
    const char* texts[] = {"<a v=\"&#x41", "<a v=\"&#x4", "<a v=\"&#x", "<a v=\"&am", "<a>&#x41", "<a>&"};
    for (const char* text : texts)
    {
        BLXmlDocument document;
        ParseInto(document, text);
        EXPECT_TRUE(document.Error()) << text;
    }
    char16_t out = 0;
    const char16_t ref[] = u"&#x41";
    EXPECT_EQ(BLXml::DecodeEntity(ref, &out), ref + 5);
    EXPECT_EQ(out, u'A');
    const char16_t full[] = u"&#x41;z";
    EXPECT_EQ(BLXml::DecodeEntity(full, &out), full + 6);
    const char16_t amp[] = u"&am";
    EXPECT_EQ(BLXml::DecodeEntity(amp, &out), amp + 1);
    EXPECT_EQ(out, u'&');
}

TEST(BLXmlNesting, DepthLimitFailsWithError6InsteadOfOverflowingTheStack)
{
    auto nested = [](int levels)
    {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<a>";
        for (int i = 0; i < levels; ++i)
            text += "</a>";
        return text;
    };
    BLXmlDocument atLimit;
    EXPECT_EQ(ParseInto(atLimit, nested(BLXml::kMaxDepth)), 0);
    BLXmlDocument overLimit;
    EXPECT_EQ(ParseInto(overLimit, nested(BLXml::kMaxDepth + 1)), 6);
    // What was read before the limit stays.
    EXPECT_NE(overLimit.RootElement(), nullptr);
    BLXmlDocument far;
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a x=\"1\">";
    EXPECT_EQ(ParseInto(far, deep), 6);
}

TEST(BLXmlNesting, DeepProgrammaticTreesCopyPrintAndDeleteWithoutRecursion)
{
    const int kLevels = 100000;
    auto* document = new BLXmlDocument();
    BLXmlNode* node = document;
    for (int i = 0; i < kLevels; ++i)
        node = node->AppendChild(new BLXmlElement("d"));
    node->AppendChild(new BLXmlText("leaf"));

    BLXmlString compact;
    document->WriteToString(compact);
    EXPECT_EQ(compact.Length(), kLevels * 3 + 4 + kLevels * 4);
    // The printed form indents every level, so only a part of the chain.
    BLXmlNode* middle = document->FirstChild();
    for (int i = 0; i < kLevels - 2000; ++i)
        middle = middle->FirstChild();
    BLXmlString printed;
    EXPECT_TRUE(middle->Print(printed, 0));
    EXPECT_EQ(printed.GetAt(printed.Length() - 1), u'>');
    EXPECT_EQ(printed.Find(u'l'), 2000 * 3 + 1999 + (1999 * 2000 / 2) * 4);

    BLXmlNode* copy = document->Clone();
    ASSERT_NE(copy, nullptr);
    BLXmlString copied;
    copy->WriteToString(copied);
    EXPECT_TRUE(copied.Equals(compact));
    delete copy;
    delete document;
}

TEST(BLXmlTree, InsertReplaceRemoveAndWalk)
{
    BLXmlDocument document;
    BLXmlElement* root = static_cast<BLXmlElement*>(document.AppendChild(new BLXmlElement("root")));
    BLXmlNode* one = root->InsertEndChild(BLXmlElement("one"));
    BLXmlNode* two = root->InsertEndChild(BLXmlElement("two"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(root->InsertChildBefore(one, BLXmlElement("zero")), nullptr);
    EXPECT_NE(root->InsertChildAfter(two, BLXmlText("three")), nullptr);
    EXPECT_EQ(Compact(document), "<root><zero /><one /><two />three</root>");
    EXPECT_NE(root->ReplaceChild(one, BLXmlElement("uno")), nullptr);
    EXPECT_EQ(Compact(*root), "<root><zero /><uno /><two />three</root>");

    BLXmlElement stranger("x");
    EXPECT_EQ(root->InsertChildBefore(&stranger, BLXmlElement("y")), nullptr);
    EXPECT_EQ(root->InsertChildAfter(nullptr, BLXmlElement("y")), nullptr);
    EXPECT_EQ(root->ReplaceChild(&stranger, BLXmlElement("y")), nullptr);
    EXPECT_FALSE(root->RemoveChild(&stranger));

    EXPECT_EQ(N(root->FirstChildElement()->Value()), "zero");
    EXPECT_EQ(N(root->FirstChildElement("TWO")->Value()), "two");
    EXPECT_EQ(root->FirstChildElement()->NextSiblingElement("two"), root->FirstChildElement("two"));
    EXPECT_EQ(root->FirstChildElement("two")->NextSiblingElement(), nullptr);
    EXPECT_EQ(root->LastChild("zero"), root->FirstChild());
    EXPECT_EQ(root->FirstChild("three"), root->LastChild());
    EXPECT_EQ(root->LastChild()->PreviousSibling("ZERO"), root->FirstChild());
    EXPECT_EQ(root->ChildAfter(nullptr), root->FirstChild());
    EXPECT_EQ(root->ChildAfter(u"two", nullptr), root->FirstChild("two"));
    EXPECT_EQ(root->ChildAfter(u"two", root->FirstChild("two")), nullptr);
    EXPECT_EQ(root->LastChild()->OwnerDocument(), &document);
    EXPECT_EQ(stranger.OwnerDocument(), nullptr);

    EXPECT_TRUE(root->RemoveChild(root->FirstChild("two")));
    EXPECT_EQ(Compact(*root), "<root><zero /><uno />three</root>");
    root->DeleteChildren();
    EXPECT_EQ(root->FirstChild(), nullptr);
    EXPECT_EQ(root->LastChild(), nullptr);
}

TEST(BLXmlTree, AttributesKeepOrderAndConvert)
{
    BLXmlElement element("e");
    element.SetAttribute("a", "1");
    element.SetAttribute("b", u"two");
    element.SetAttribute(u"c", u"3");
    element.SetAttribute("d", -42);
    element.SetAttribute("A", "first");
    EXPECT_EQ(Compact(element), "<e a=\"first\" b=\"two\" c=\"3\" d=\"-42\" />");
    int32_t value = 7;
    EXPECT_NE(element.Attribute("D", &value), nullptr);
    EXPECT_EQ(value, -42);
    EXPECT_EQ(element.Attribute("missing", &value), nullptr);
    EXPECT_EQ(value, 0);
    element.SetAttribute("empty", "");
    ASSERT_NE(element.Attribute("empty"), nullptr);
    EXPECT_EQ(N(element.Attribute("empty")), "");

    BLXmlAttribute* first = element.FirstAttribute();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Previous(), nullptr);
    EXPECT_EQ(N(first->Next()->Name()), "b");
    EXPECT_EQ(element.LastAttribute()->Next(), nullptr);
    first->SetDoubleValue(2.5);
    EXPECT_EQ(N(first->Value()), "2.500000");
    EXPECT_DOUBLE_EQ(first->DoubleValue(), 2.5);
    first->SetIntValue(12);
    EXPECT_EQ(first->IntValue(), 12);

    element.RemoveAttribute("b");
    element.RemoveAttribute("nothing");
    EXPECT_EQ(Compact(element), "<e a=\"12\" c=\"3\" d=\"-42\" empty=\"\" />");
}

TEST(BLXmlTree, CloneCopiesValuesUserWordsAndTheDocumentError)
{
    BLXmlDocument document(u"base:file.xml");
    ASSERT_EQ(ParseInto(document, "<?xml version=\"1.0\"?><!--c--><r a=\"1\"><b>t</b><?u?></r><x"), 5);
    document.RootElement()->SetUserData(77);
    BLXmlNode* copy = document.Clone();
    ASSERT_NE(copy, nullptr);
    BLXmlDocument* copied = copy->ToDocument();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(N(copied->Value()), "base:file.xml");
    EXPECT_EQ(Compact(*copied), Compact(document));
    EXPECT_EQ(copied->RootElement()->GetUserData(), 77u);
    EXPECT_TRUE(copied->Error());
    EXPECT_EQ(copied->ErrorCode(), 0);
    EXPECT_EQ(N(copied->ErrorText()), "Failed to read Element name");
    delete copy;
}

TEST(BLXmlRoundTrip, PrintedDocumentsReadBackIdentical)
{
    const char* documents[] = {
        "<?xml version=\"1.0\"?><config><k7_gamespeed value=\"1.000000\"/><name "
        "value=\"Jos&#x09;&amp;&lt;\"/>"
        "</config>",
        "<a><b c=\"x'y\">some text &amp; more</b><!--comment--><c><d><e/></d></c><f>1</f></a>",
        "<root q='say \"hi\"'><x>\xE9\xFC</x></root>",
        "<r>text<e/>tail<?pi x?></r>",
    };
    for (const char* text : documents)
    {
        BLXmlDocument first;
        ASSERT_EQ(ParseInto(first, text), 0) << text;
        const std::string printed = Printed(first);
        BLXmlDocument second;
        ASSERT_EQ(ParseInto(second, printed), 0) << printed;
        EXPECT_EQ(Compact(second), Compact(first)) << printed;
        EXPECT_EQ(Printed(second), printed);
    }
}

TEST(BLXmlHelpers, MatchTextAndWideToNarrowCopy)
{
    EXPECT_TRUE(BLXml::MatchText(u"<!--x", u"<!--", false));
    EXPECT_TRUE(BLXml::MatchText(u"</ROOT>", u"</root>", false));
    EXPECT_FALSE(BLXml::MatchText(u"<?XML", u"<?xml", true));
    EXPECT_FALSE(BLXml::MatchText(u"<!-", u"<!--", false));
    EXPECT_FALSE(BLXml::MatchText(u"", u"<", false));
    EXPECT_FALSE(BLXml::MatchText(nullptr, u"<", false));

    char buffer[4];
    EXPECT_EQ(BLXml::WideToNarrowCopy(u"abcdef", buffer, sizeof(buffer)), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(BLXml::WideToNarrowCopy(u"\u20ACx", buffer, sizeof(buffer)), 2u);
    EXPECT_STREQ(buffer, "?x");
    EXPECT_EQ(BLXml::WideToNarrowCopy(u"abc", buffer, 0), 0u);
}

// The text readers size their result in a first pass and copy runs in a
// second: entities that swallow the end marker, condensing around entities,
// empty values, end tags in another case and repeated attribute names.
TEST(BLXmlDocument, TextReadingEdgeCases)
{
    struct Case
    {
        const char* mInput;
        int32_t mCode;
        const char* mCompact;
    };
    const Case cases[] = {
        {"<a b=\"x&amp;y\" c='&lt;&#x41;&gt;'/>", 0, "<a b=\"x&amp;y\" c=\"&lt;A&gt;\" />"},
        // the six-character reference takes the closing quote with it
        {"<a b=\"&#x41\" c=\"d\"/>", 4, "<a b=\"A c=\" />"},
        {"<a b=\"\" c=''/>", 0, "<a b=\"\" c=\"\" />"},
        {"<a>  one &amp;   two  &lt; </a>", 0, "<a>one &amp; two &lt;</a>"},
        {"<a>x&#x42;\ty\n\nz</a>", 0, "<a>xB y z</a>"},
        // a repeated name keeps its place and takes the later value
        {"<Abc d=\"1\" d=\"2\" e=\"3\">t</aBC>", 0, "<Abc d=\"2\" e=\"3\">t</Abc>"},
        {"<a><!----><!-- c &amp; --></a>", 0, "<a><!----><!-- c &amp; --></a>"},
        {"<a b=unquoted c = \"x\" >y</A>", 0, "<a b=\"unquoted\" c=\"x\">y</a>"},
        {"<ab>y</abc>", 9, "<ab>y</ab>"},
        {"<abc>y</ab>", 9, "<abc>y</abc>"},
    };
    for (const Case& c : cases)
    {
        BLXmlDocument document;
        EXPECT_EQ(ParseInto(document, c.mInput), c.mCode) << c.mInput;
        EXPECT_EQ(Compact(document), c.mCompact) << c.mInput;
    }
    // An empty value has no buffer, as a value never read has none.
    BLXmlDocument document;
    ASSERT_EQ(ParseInto(document, "<a b=\"\"/>"), 0);
    const BLXmlAttribute* b = document.RootElement()->FirstAttribute();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->ValueString().HasBuffer());
}

// The block cache (off in sanitizer builds unless turned on, as here):
// documents parsed with it read as without it, blocks go back and come out
// again whole, and a thread that ends leaves its blocks to the others.
TEST(BLXmlDocument, BlockCacheRecyclesBlocksAcrossDocumentsAndThreads)
{
    struct CacheOn
    {
        CacheOn() { BLXmlSetBlockCache(true); }
        ~CacheOn() { BLXmlSetBlockCache(false); }
    } cacheOn;

    std::string text = "<?xml version=\"1.0\"?><list>";
    for (int i = 0; i < 500; ++i)
        text += "<item id=\"" + std::to_string(i) + "\" name=\"n" +
                std::string(static_cast<size_t>(i % 40), 'x') + "\">text " + std::to_string(i) + "</item>";
    text += "</list>";
    std::string expected;
    {
        BLXmlDocument plain;
        BLXmlSetBlockCache(false);
        ASSERT_EQ(ParseInto(plain, text), 0);
        expected = Compact(plain);
        BLXmlSetBlockCache(true);
    }

    // parsed on a thread that then ends; freed on this one
    auto* fromThread = new BLXmlDocument();
    std::thread([&] { ParseInto(*fromThread, text); }).join();
    EXPECT_EQ(Compact(*fromThread), expected);
    delete fromThread;
    for (int round = 0; round < 3; ++round)
    {
        BLXmlDocument document;
        ASSERT_EQ(ParseInto(document, text), 0);
        EXPECT_EQ(Compact(document), expected);
    }

    // Every size up to past the largest class, filled to its last byte;
    // freed blocks come back (last freed first) and blocks of any size free.
    std::vector<void*> blocks;
    for (size_t size = 0; size <= 300; ++size)
    {
        auto* block = static_cast<uint8_t*>(BLXmlAlloc(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        std::memset(block, static_cast<int>(size), size);
        blocks.push_back(block);
    }
    for (size_t size = 0; size <= 300; ++size)
    {
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(static_cast<uint8_t*>(blocks[size])[i], static_cast<uint8_t>(size));
    }
    void* small = blocks[20];
    BLXmlFree(small);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(small));
#endif
    EXPECT_EQ(BLXmlAlloc(30), small); // the same 32-byte class
    for (void* block : blocks)
        BLXmlFree(block);
    BLXmlFree(nullptr);
}

// A parsed tree lives in its document's block list. A node that leaves the
// document (adopted by another tree through AppendChild) keeps what it was
// parsed into, whichever of the two trees goes first; the sanitizer build
// reports any block read after its list went, and the leak checker any list
// that never goes.
TEST(BLXmlArena, NodesMovedOutOfAParsedDocumentOutliveItInEitherOrder)
{
    const std::string source = "<r><unit name=\"Fire engine\" id=\"7\"><crew>4 men</crew><!--note--></unit>"
                               "<stay/>tail text</r>";
    enum class Into
    {
        kParsedDocument,
        kBuiltDocument,
        kLooseElement,
    };
    struct Case
    {
        const char* mName;
        const char* mMoved; // the first child element of the root of that name, or the root's text
        Into mInto;
        bool mSourceFirst;
        const char* mSourceAfter;
        const char* mTargetAfter;
    };
    const Case cases[] = {
        {"subtree into a parsed document", "unit", Into::kParsedDocument, true, "<r><stay />tail text</r>",
         "<t><old /><unit name=\"Fire engine\" id=\"7\"><crew>4 men</crew><!--note--></unit></t>"},
        {"subtree, target freed first", "unit", Into::kParsedDocument, false, "<r><stay />tail text</r>",
         "<t><old /><unit name=\"Fire engine\" id=\"7\"><crew>4 men</crew><!--note--></unit></t>"},
        {"subtree into a built document", "unit", Into::kBuiltDocument, true, "<r><stay />tail text</r>",
         "<b><unit name=\"Fire engine\" id=\"7\"><crew>4 men</crew><!--note--></unit></b>"},
        {"text into a loose element", nullptr, Into::kLooseElement, true,
         "<r><unit name=\"Fire engine\" "
         "id=\"7\"><crew>4 men</crew><!--note--></unit><stay /></r>",
         "<keep>tail text</keep>"},
        {"leaf, target freed first", "stay", Into::kLooseElement, false,
         "<r><unit name=\"Fire engine\" id=\"7\"><crew>4 men</crew><!--note--></unit>tail text</r>",
         "<keep><stay /></keep>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto* from = new BLXmlDocument();
        ASSERT_EQ(ParseInto(*from, source), 0);
        BLXmlElement* root = from->RootElement();
        BLXmlNode* moved = c.mMoved != nullptr ? static_cast<BLXmlNode*>(root->FirstChildElement(c.mMoved))
                                               : root->LastChild();
        ASSERT_NE(moved, nullptr);

        BLXmlDocument* targetDocument = nullptr;
        BLXmlNode* target = nullptr;
        switch (c.mInto)
        {
        case Into::kParsedDocument:
            targetDocument = new BLXmlDocument();
            ASSERT_EQ(ParseInto(*targetDocument, "<t><old/></t>"), 0);
            target = targetDocument->RootElement();
            break;
        case Into::kBuiltDocument:
            targetDocument = new BLXmlDocument();
            target = targetDocument->AppendChild(new BLXmlElement("b"));
            break;
        case Into::kLooseElement:
            target = new BLXmlElement("keep");
            break;
        }
        EXPECT_EQ(target->AppendChild(moved), moved);
        EXPECT_EQ(moved->Parent(), target);
        EXPECT_EQ(Compact(*from), c.mSourceAfter);
        BLXmlNode* targetOwner = targetDocument != nullptr ? static_cast<BLXmlNode*>(targetDocument) : target;
        if (c.mSourceFirst)
        {
            delete from;
            EXPECT_EQ(Compact(*targetOwner), c.mTargetAfter);
            delete targetOwner;
        }
        else
        {
            EXPECT_EQ(Compact(*targetOwner), c.mTargetAfter);
            delete targetOwner;
            EXPECT_EQ(Compact(*from), c.mSourceAfter);
            delete from;
        }
    }
}

// A node is never owned twice: appending it elsewhere moves it, and a node
// cannot become its own descendant.
TEST(BLXmlArena, AppendChildMovesAndRefusesLoops)
{
    BLXmlDocument document;
    ASSERT_EQ(ParseInto(document, "<r><a><b/></a><c/></r>"), 0);
    BLXmlElement* root = document.RootElement();
    BLXmlElement* a = root->FirstChildElement("a");
    BLXmlElement* b = a->FirstChildElement("b");
    BLXmlElement* c = root->FirstChildElement("c");
    EXPECT_EQ(c->AppendChild(a), a);
    EXPECT_EQ(Compact(document), "<r><c><a><b /></a></c></r>");
    EXPECT_EQ(b->AppendChild(c), nullptr);
    EXPECT_EQ(a->AppendChild(a), nullptr);
    EXPECT_EQ(root->AppendChild(b), b);
    EXPECT_EQ(Compact(document), "<r><c><a /></c><b /></r>");
    EXPECT_EQ(a->FirstChild(), nullptr);
    EXPECT_EQ(b->PreviousSibling(), c);
    EXPECT_EQ(root->AppendChild(nullptr), nullptr);

    // Heap nodes and attributes mixed into the parsed tree go with it.
    auto* h = new BLXmlElement("h");
    EXPECT_EQ(h->AppendChild(c), c);
    EXPECT_EQ(root->AppendChild(h), h);
    EXPECT_TRUE(b->SetAttribute("added", "heap"));
    EXPECT_EQ(Compact(document), "<r><b added=\"heap\" /><h><c><a /></c></h></r>");
    // A parsed node behind the heap one: the document's end frees the heap
    // node with the parsed ones below it and goes on to the parsed node.
    EXPECT_EQ(root->AppendChild(b), b);
    EXPECT_EQ(Compact(document), "<r><h><c><a /></c></h><b added=\"heap\" /></r>");
}

// Values that grow after the parse move to blocks of their own and give
// their first block back; removed nodes give theirs back at once; a
// document parsed again reuses its pages.
TEST(BLXmlArena, GrowingValuesRemovalAndReuse)
{
    BLXmlDocument document;
    ASSERT_EQ(ParseInto(document, "<r a=\"1\" b=\"2\"><e>x</e><f/></r>"), 0);
    BLXmlArena* arena = document.ParseArena(); // shared: kept as it is
    ASSERT_NE(arena, nullptr);
    const int64_t parsed = arena->LiveBlocks();
    EXPECT_GT(parsed, 0);

    BLXmlElement* root = document.RootElement();
    const std::string longText(300, 'v');
    struct Growth
    {
        const char* mName;
        std::function<void()> mGrow;
    };
    const Growth growths[] = {
        {"element name", [&] { root->FirstChildElement("e")->SetValue("a-much-longer-element-name"); }},
        {"attribute value", [&] { EXPECT_TRUE(root->SetAttribute("a", longText.c_str())); }},
        {"attribute by number", [&] { root->LastAttribute()->SetIntValue(-123456789); }},
        {"text", [&] { root->FirstChildElement()->FirstChild()->SetValue(longText.c_str()); }},
    };
    for (const Growth& g : growths)
    {
        SCOPED_TRACE(g.mName);
        const int64_t before = arena->LiveBlocks();
        g.mGrow();
        // the arena block went back; the heap holds the new value
        EXPECT_EQ(arena->LiveBlocks(), before - 1);
    }
    EXPECT_EQ(Compact(document), "<r a=\"" + longText + "\" b=\"-123456789\"><a-much-longer-element-name>" +
                                     longText + "</a-much-longer-element-name><f /></r>");

    BLXmlNode* f = root->FirstChildElement("f");
#if defined(__SANITIZE_ADDRESS__)
    const void* freed = f;
#endif
    const int64_t beforeRemoval = arena->LiveBlocks();
    EXPECT_TRUE(root->RemoveChild(f));
    EXPECT_EQ(arena->LiveBlocks(), beforeRemoval - 2); // the node and its name
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(freed));
#endif

    // Parsed again and again after its tree went, the document keeps to the
    // pages it has: their number never grows, and settles at one page for a
    // tree that fits in one.
    std::string big = "<list>";
    for (int i = 0; i < 400; ++i)
        big += "<item id=\"" + std::to_string(i) + "\">text " + std::to_string(i) + "</item>";
    big += "</list>";
    int32_t pages = INT32_MAX;
    for (int round = 0; round < 8; ++round)
    {
        document.DeleteChildren();
        EXPECT_EQ(arena->LiveBlocks(), 0);
        ASSERT_EQ(ParseInto(document, big), 0);
        EXPECT_EQ(Compact(document), big);
        EXPECT_LE(arena->PageCount(), pages);
        pages = arena->PageCount();
    }
    EXPECT_EQ(pages, 1);
}
