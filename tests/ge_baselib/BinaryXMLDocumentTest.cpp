/*
 * Checks binary XML trees along three routes: saved to and loaded from files, read from and
 * written to memory, and changed node by node in code. Le32 and Str build the expected bytes by
 * hand and Image turns a tree into its bytes, so many tests compare whole images rather than
 * single fields. The document record is a name, a child count and the children; a child puts a
 * kind word in front, and an element adds its attributes at the end. Tests on BinaryXMLFileTest
 * need the devices its SetUp makes, while the plain ones work in memory.
 */
#include "ge_baselib/BinaryXMLDocument.h"

#include "FileSystemTestTree.h"
#include "XmlText.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BLXmlString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Gives the four bytes of a value, lowest first. Going through uint32_t makes negative values
// shift as plain bits: -2 becomes FE FF FF FF.
std::string Le32(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
}

// A string record of Latin-1 text.
std::string Str(const std::string& text)
{
    // The length counts characters, not bytes, and no terminator follows: "xy" is 02 00 00 00 78
    // 00 79 00.
    return Le32(static_cast<int32_t>(text.size())) + vxtest::Utf16Le(text);
}

// Sizes the buffer with GetSize and expects Write to fill exactly that many bytes, so each use
// also checks that the two agree.
std::string Image(const BinaryXMLNode& node)
{
    std::string bytes(static_cast<size_t>(node.GetSize()), '\0');
    EXPECT_EQ(node.Write(bytes.data(), static_cast<int32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Joins the names of the direct children with commas, in sibling order, so one comparison covers
// both order and membership.
std::string Names(const BinaryXMLNode& node)
{
    std::string out;
    for (const BinaryXMLNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
    {
        if (!out.empty())
            out += ',';
        out += BLString(child->GetName().GetText()).GetText();
    }
    return out;
}

class BinaryXMLFileTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // The base class must be set up first. The devices let names such as "base:testdoc.k7p"
        // reach the test tree, here as game/data/testdoc.k7p.
        MakeDevices();
    }
};

} // namespace

TEST_F(BinaryXMLFileTest, EmptyDocumentIsFortyBytesAndLoadsBack)
{
    BinaryXMLDocument document("base:testdoc.k7p");
    ASSERT_TRUE(document.Save());
    const std::string expected = Str("base:testdoc.k7p") + Le32(0);
    // The name has 16 characters: 4 bytes of length, 32 of text and 4 for the child count of zero
    // make 40.
    ASSERT_EQ(expected.size(), 40u);
    EXPECT_EQ(ReadFile("game/data/testdoc.k7p"), expected);

    BinaryXMLDocument loaded("base:testdoc.k7p");
    // This child is not in the file, so finding no children after the load shows that loading
    // replaces the old tree instead of adding to it.
    loaded.LinkEndChild(new BinaryXMLElement("stale"));
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.FirstChild(), nullptr);
    EXPECT_EQ(loaded.GetChildCount(), 0);

    // With neither a name nor a path given there is no file to use, and both calls report failure.
    BinaryXMLDocument nameless;
    EXPECT_FALSE(nameless.Save());
    EXPECT_FALSE(nameless.Load());
}

TEST_F(BinaryXMLFileTest, TheNameStoredInTheFileReplacesTheDocumentsName)
{
    BinaryXMLDocument document("base:first.k7p");
    document.LinkEndChild(new BinaryXMLElement("Prototype"));
    ASSERT_TRUE(document.Save());
    // The bytes are copied under another file name but still hold "base:first.k7p". The path given
    // to Load only picks the file; the name comes from the record.
    WriteFile("game/data/second.k7p", ReadFile("game/data/first.k7p"));
    BinaryXMLDocument loaded;
    ASSERT_TRUE(loaded.Load(u"base:second.k7p"));
    EXPECT_EQ(BLString(loaded.GetName().GetText()), "base:first.k7p");
    ASSERT_NE(loaded.RootElement(), nullptr);
    EXPECT_EQ(BLString(loaded.RootElement()->GetName().GetText()), "Prototype");
}

TEST_F(BinaryXMLFileTest, FileOneByteLongerOrShorterThanItsRecordFails)
{
    BinaryXMLDocument document("base:doc.k7p");
    BinaryXMLElement* root = static_cast<BinaryXMLElement*>(document.LinkEndChild(new BinaryXMLElement("r")));
    root->SetAttribute("a", 1);
    ASSERT_TRUE(document.Save());
    const std::string image = ReadFile("game/data/doc.k7p");
    // The record must end exactly where the file ends. One extra zero byte is refused, and the
    // shorter copy loses the last byte of the value of "a", which is the last thing written.
    WriteFile("game/data/long.k7p", image + '\0');
    WriteFile("game/data/short.k7p", image.substr(0, image.size() - 1));
    BinaryXMLDocument reader;
    EXPECT_FALSE(reader.Load("base:long.k7p"));
    EXPECT_FALSE(reader.Load("base:short.k7p"));
    EXPECT_FALSE(reader.Load("base:missing.k7p"));
    // The same reader has just failed three times, so a failed load must not stop a later one from
    // working.
    EXPECT_TRUE(reader.Load("base:doc.k7p"));
}

TEST_F(BinaryXMLFileTest, TypedAttributesSurviveSaveAndLoadInOrder)
{
    BinaryXMLDocument document("save:attributes.k7p");
    // Names and values are given both narrow and wide, to show that either form reaches the same
    // stored attribute.
    auto* e = static_cast<BinaryXMLElement*>(document.LinkEndChild(new BinaryXMLElement(u"element")));
    e->SetAttribute("a1", "narrow");
    e->SetAttribute("a2", u"wide \u20AC");
    e->SetAttribute("a3", BLWString(u"blwstring"));
    e->SetAttribute("a4", BLString("blstring \xE9"));
    e->SetAttribute("a5", 8);
    e->SetAttribute(u"a6", 9);
    e->SetAttribute("a7", 10.1f);
    e->SetAttribute(u"a8", 11.11f);
    e->SetAttribute("a9", 12.12);
    e->SetAttribute(u"a10", 13.13);
    e->SetAttribute("a11", true);
    e->SetAttribute("A5", 18); // an existing name changes in place
    ASSERT_TRUE(document.Save());

    BinaryXMLDocument loaded("save:attributes.k7p");
    ASSERT_TRUE(loaded.Load());
    // The element was saved as "element", so this look-up also shows that case does not matter in
    // names.
    const BinaryXMLElement* r = loaded.FirstChildElement("ELEMENT");
    ASSERT_NE(r, nullptr);
    // Twelve calls set attributes, but "A5" matched "a5", so eleven remain.
    EXPECT_EQ(r->GetAttributeCount(), 11);
    std::string order;
    for (const BinaryXMLAttribute* a = r->FirstAttribute(); a != nullptr; a = a->Next())
        order += BLString(a->GetName().GetText()).GetText() + std::string(" ");
    // The order is that of insertion, not of the alphabet: a10 comes after a9. The name a5 also
    // keeps its first spelling after being set as "A5".
    EXPECT_EQ(order, "a1 a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 ");

    BLString narrow;
    BLWString wide;
    int32_t i = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    EXPECT_TRUE(r->GetAttribute("a1", narrow));
    EXPECT_EQ(narrow, "narrow");
    EXPECT_TRUE(r->GetAttribute("a2", wide));
    EXPECT_EQ(wide, u"wide \u20AC");
    EXPECT_TRUE(r->GetAttribute(u"a3", wide));
    EXPECT_EQ(wide, u"blwstring");
    EXPECT_TRUE(r->GetAttribute("a4", narrow));
    EXPECT_EQ(narrow, "blstring \xE9");
    EXPECT_TRUE(r->GetAttribute("a5", i));
    EXPECT_EQ(i, 18);
    EXPECT_TRUE(r->GetAttribute(u"A6", i));
    EXPECT_EQ(i, 9);
    EXPECT_TRUE(r->GetAttribute("a7", f));
    // Exact comparison is right here, because the value is stored as its own four bytes and never
    // passes through text.
    EXPECT_EQ(f, 10.1f);
    EXPECT_TRUE(r->GetAttribute("a8", f));
    EXPECT_EQ(f, 11.11f);
    EXPECT_TRUE(r->GetAttribute("a9", d));
    EXPECT_EQ(d, 12.12);
    EXPECT_TRUE(r->GetAttribute(u"a10", d));
    EXPECT_EQ(d, 13.13);
    EXPECT_TRUE(r->GetAttribute("a11", b));
    EXPECT_TRUE(b);

    // No conversion between types; a failed get leaves the output alone.
    f = -1.0f;
    // The outputs are set to -1 first, so a getter that wrote to its argument before failing would
    // be noticed.
    EXPECT_FALSE(r->GetAttribute("a5", f));
    EXPECT_EQ(f, -1.0f);
    i = -1;
    EXPECT_FALSE(r->GetAttribute("a7", i));
    EXPECT_FALSE(r->GetAttribute("a1", i));
    EXPECT_FALSE(r->GetAttribute("missing", i));
    EXPECT_EQ(i, -1);
    d = -1.0;
    // Even a float read as a double is refused, although no precision would be lost.
    EXPECT_FALSE(r->GetAttribute("a7", d));
    EXPECT_EQ(d, -1.0);
    EXPECT_FALSE(r->GetAttribute("a5", wide));
    // Still holds the value read from "a3", the last successful wide read.
    EXPECT_EQ(wide, u"blwstring");
}

TEST_F(BinaryXMLFileTest, RemovingEveryAttributeLeavesAnEmptySetThatStillSaves)
{
    BinaryXMLDocument document("save:removed.k7p");
    auto* e = static_cast<BinaryXMLElement*>(document.LinkEndChild(new BinaryXMLElement("e")));
    e->SetAttribute("a1", 1);
    e->SetAttribute("a7", 7);
    e->SetAttribute("a13", 13);
    // Takes away the last attribute, then the new last, then the only one left under a different
    // case. The fourth name matches nothing and must change nothing.
    e->RemoveAttribute("a13");
    e->RemoveAttribute("a7");
    e->RemoveAttribute("A1");
    e->RemoveAttribute("none");
    EXPECT_EQ(e->GetAttributeCount(), 0);
    EXPECT_EQ(e->FirstAttribute(), nullptr);
    // An element without attributes still writes a count of zero, which the load needs to find the
    // end of the record.
    ASSERT_TRUE(document.Save());
    BinaryXMLDocument loaded("save:removed.k7p");
    ASSERT_TRUE(loaded.Load());
    ASSERT_NE(loaded.RootElement(), nullptr);
    EXPECT_EQ(loaded.RootElement()->GetAttributeCount(), 0);
}

TEST(BinaryXML, ChildOperationsKeepOrderAndCount)
{
    BinaryXMLDocument document("doc");
    // The insert calls get temporaries that are gone after the statement, so the returned pointer
    // is to a copy inside the tree. That copy is what the later calls use as a reference.
    BinaryXMLNode* e1 = document.InsertEndChild(BinaryXMLElement("element1"));
    BinaryXMLNode* e2 = document.InsertEndChild(BinaryXMLElement("element2"));
    ASSERT_NE(e1, nullptr);
    ASSERT_NE(e2, nullptr);
    EXPECT_NE(e1->InsertEndChild(BinaryXMLElement("element3")), nullptr);
    EXPECT_NE(document.InsertBeforeChild(e1, BinaryXMLElement("element4")), nullptr);
    EXPECT_NE(document.InsertBeforeChild(e1, BinaryXMLElement("element5")), nullptr);
    BinaryXMLNode* e6 = document.InsertAfterChild(e2, BinaryXMLElement("element6"));
    ASSERT_NE(e6, nullptr);
    EXPECT_NE(document.InsertAfterChild(e6, BinaryXMLElement("element7")), nullptr);
    // The node behind e2 leaves the tree here, so e2 is no longer used below.
    EXPECT_NE(document.ReplaceChild(e2, BinaryXMLElement("element8")), nullptr);
    EXPECT_TRUE(document.RemoveChild(document.FirstChild("element7")));
    // Step by step: 1,2; then 4,1,2; then 4,5,1,2; then 6 and 7 go behind 2; 8 takes the place of
    // 2; and 7 is removed.
    EXPECT_EQ(Names(document), "element4,element5,element1,element8,element6");
    EXPECT_EQ(document.GetChildCount(), 5);
    EXPECT_EQ(BLString(document.FirstChild()->GetName().GetText()), "element4");
    EXPECT_EQ(BLString(document.LastChild()->GetName().GetText()), "element6");
    EXPECT_EQ(Names(*e1), "element3");

    // References that are not children are refused.
    BinaryXMLElement stranger("x");
    EXPECT_EQ(document.InsertBeforeChild(&stranger, BinaryXMLElement("y")), nullptr);
    // A null reference child is refused as well; it does not mean the start or the end of the
    // list.
    EXPECT_EQ(document.InsertAfterChild(nullptr, BinaryXMLElement("y")), nullptr);
    EXPECT_EQ(document.ReplaceChild(&stranger, BinaryXMLElement("y")), nullptr);
    EXPECT_FALSE(document.RemoveChild(&stranger));
    EXPECT_EQ(document.GetChildCount(), 5);

    // Look-ups by name.
    BinaryXMLNode* second = document.InsertBeforeChild(e1, BinaryXMLElement("ELEMENT1"));
    // Two children now match "element1" without regard to case. The first and last look-ups must
    // tell them apart by position.
    EXPECT_EQ(document.FirstChild("element1"), second);
    EXPECT_EQ(document.LastChild("element1"), e1);
    EXPECT_EQ(document.FirstChild("not existant"), nullptr);
    EXPECT_EQ(e1->PreviousSibling("element1"), second);
    EXPECT_EQ(second->NextSibling(u"Element1"), e1);
    // Null starts the walk, the previous child continues it, and a null result ends it, so the
    // call can drive a loop.
    EXPECT_EQ(document.IterateChildren(nullptr), document.FirstChild());
    EXPECT_EQ(document.IterateChildren("element1", second), e1);
    EXPECT_EQ(document.IterateChildren("element1", e1), nullptr);
    EXPECT_EQ(document.LastChild()->NextSiblingElement(), nullptr);
    // element8 is followed directly by element6, which is the last child.
    EXPECT_EQ(document.FirstChildElement("element8")->NextSiblingElement(), document.LastChild());
    EXPECT_EQ(e1->FirstChild()->GetDocument(), &document);
    // A node outside any tree has no document above it, while element3 finds its document from two
    // levels down.
    EXPECT_EQ(stranger.GetDocument(), nullptr);
}

TEST(BinaryXML, ByteLayoutPutsAttributesAfterChildren)
{
    BinaryXMLDocument document("d");
    auto* e = static_cast<BinaryXMLElement*>(document.LinkEndChild(new BinaryXMLElement("e")));
    e->LinkEndChild(new BinaryXMLElement("c"));
    e->LinkEndChild(new BinaryXMLDocument("n"));
    e->SetAttribute("i", -2);
    e->SetAttribute("f", 1.5f);
    e->SetAttribute("g", 0.25);
    e->SetAttribute("t", "xy");
    // Types 1 to 4 are integer, float, double and text. 1.5f is 0x3FC00000, stored as 00 00 C0 3F,
    // and 0.25 ends in D0 3F. The literals with zero bytes need their explicit lengths, or the
    // string would stop at the first zero. Element c has two zero counts, for children and
    // attributes; the node of kind 0 has only the first.
    const std::string expected = Str("d") + Le32(1) +                     // document
                                 Le32(1) + Str("e") + Le32(2) +           // element e
                                 Le32(1) + Str("c") + Le32(0) + Le32(0) + // element c, no attributes
                                 Le32(0) + Str("n") + Le32(0) +           // a node of kind 0
                                 Le32(4) +                                // e's attributes
                                 Str("i") + Le32(1) + Le32(-2) +          //
                                 Str("f") + Le32(2) + std::string("\x00\x00\xC0\x3F", 4) + Str("g") +
                                 Le32(3) + std::string("\0\0\0\0\0\0\xD0\x3F", 8) + //
                                 Str("t") + Le32(4) + Str("xy");
    EXPECT_EQ(document.GetSize(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(Image(document), expected);

    BinaryXMLDocument read;
    // Loads the bytes built by hand, not the output of Write, so an error shared by reading and
    // writing cannot hide.
    EXPECT_TRUE(read.LoadFromMemory(expected.data(), static_cast<int32_t>(expected.size())));
    EXPECT_EQ(Image(read), expected);
    // The kind-0 child reads back as a document node.
    ASSERT_NE(read.RootElement(), nullptr);
    EXPECT_EQ(read.RootElement()->LastChild()->GetKind(), BinaryXMLNode::kDocument);

    // Writing into too little room fails.
    std::string small(expected.size() - 1, '\0');
    // One byte too few gives -1, never a partial byte count.
    EXPECT_EQ(document.Write(small.data(), static_cast<int32_t>(small.size())), -1);
}

// A load takes the tree below the document from the document's block list:
// every node, attribute and text is one block in use there, given back when
// it goes, however it goes (a name or value that grows, a value that changes
// type, a removed attribute or child). A document loaded again keeps to the
// pages it has.
TEST(BinaryXML, LoadedTreesLiveInTheDocumentsBlockList)
{
    BinaryXMLDocument source("d");
    auto* unit = static_cast<BinaryXMLElement*>(source.LinkEndChild(new BinaryXMLElement("unit")));
    unit->SetAttribute("name", "Fire engine");
    unit->SetAttribute("crew", 4);
    unit->SetAttribute("speed", 1.5f);
    unit->LinkEndChild(new BinaryXMLElement("ladder"));
    unit->LinkEndChild(new BinaryXMLDocument("inner"));
    const std::string image = Image(source);

    BinaryXMLDocument read("old name");
    ASSERT_TRUE(read.LoadFromMemory(image.data(), static_cast<int32_t>(image.size())));
    EXPECT_EQ(Image(read), image);
    const BLXmlArena* list = read.GetLoadList();
    ASSERT_NE(list, nullptr);
    // unit, ladder and inner: node and name; each attribute: the attribute,
    // its name and its text (the empty text for a number). The document's
    // own name is not the list's.
    EXPECT_EQ(list->LiveBlocks(), 3 * 2 + 3 * 3);
    // The second attribute is "crew", a number, so its text is empty but not null.
    EXPECT_EQ(read.RootElement()->FirstAttribute()->Next()->GetText().GetText(), std::u16string(u""));

    // The same changes on both trees.
    for (BinaryXMLDocument* document : {&source, &read})
    {
        auto* e = document->RootElement();
        // The heap-built tree gets the same edits and serves as the reference for the loaded one,
        // so the way blocks are kept must not show in the written image.
        e->SetName(BLWString(u"a-much-longer-unit-name"));
        e->SetAttribute("crew", "four men");
        e->RemoveAttribute("speed");
        EXPECT_TRUE(e->RemoveChild(e->FirstChild("ladder")));
        // an attribute of another element is not this set's to remove
        BinaryXMLElement stranger("s");
        stranger.SetAttribute("name", 1);
        e->GetAttributes().Remove(stranger.FirstAttribute());
        EXPECT_EQ(e->GetAttributeCount(), 2);
        EXPECT_EQ(stranger.GetAttributeCount(), 1);
    }
    EXPECT_EQ(Image(read), Image(source));
    // unit: node (its name moved to the heap); name: attribute, name and
    // text; crew: attribute and name; inner: node and name
    EXPECT_EQ(list->LiveBlocks(), 1 + 3 + 2 + 2);
    // Deleting the children must give back the attribute blocks as well as the node blocks, or the
    // count would stay above zero.
    read.DeleteChildren();
    EXPECT_EQ(list->LiveBlocks(), 0);

    // Loaded again and again, the document keeps its list and its pages.
    BinaryXMLDocument big("big");
    // 300 elements with two attributes each are meant to overflow the first page, which the last
    // check of the test confirms.
    for (int i = 0; i < 300; ++i)
    {
        auto* item = static_cast<BinaryXMLElement*>(big.LinkEndChild(new BinaryXMLElement("item")));
        item->SetAttribute("id", i);
        item->SetAttribute("text", BLWString::Formatted(u"text %d", i));
    }
    const std::string bigImage = Image(big);
    int32_t pages = 0;
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(read.LoadFromMemory(bigImage.data(), static_cast<int32_t>(bigImage.size())));
        // The pointer taken after the very first load must still be the one in use, so a reload
        // may not swap in a new list.
        EXPECT_EQ(read.GetLoadList(), list);
        EXPECT_EQ(read.GetChildCount(), 300);
        EXPECT_EQ(BLString(read.GetName().GetText()), "big");
        if (round == 0)
            pages = list->PageCount();
        // The first round sets the page count. Later rounds load the same image over the old tree,
        // so any growth would mean that blocks were not reused.
        EXPECT_LE(list->PageCount(), pages);
    }
    EXPECT_GT(pages, 1); // the first load needed more than the first page
}

TEST(BinaryXML, DamagedImagesAreRefusedCleanly)
{
    BinaryXMLDocument document("doc");
    auto* e = static_cast<BinaryXMLElement*>(document.LinkEndChild(new BinaryXMLElement("e")));
    e->SetAttribute("t", "text");
    e->SetAttribute("d", 1.0);
    e->LinkEndChild(new BinaryXMLElement("child"));
    const std::string image = Image(document);
    // Every truncation fails; what was read stays, every node and attribute
    // with its texts (empty when not read).
    for (size_t n = 0; n < image.size(); ++n)
    {
        // n runs from 0 to one less than the full size, so each proper prefix is tried, the empty
        // one included.
        BinaryXMLDocument read;
        EXPECT_FALSE(read.LoadFromMemory(image.data(), static_cast<int32_t>(n))) << n;
        // Walks the partial tree with its own stack. Nodes come out in no special order, which is
        // enough because each is checked by itself.
        std::vector<const BinaryXMLNode*> nodes = {&read};
        while (!nodes.empty())
        {
            const BinaryXMLNode* node = nodes.back();
            nodes.pop_back();
            EXPECT_NE(node->GetName().GetText(), nullptr) << n;
            // Gives null for a document node, which has no attributes to look at.
            if (const BinaryXMLElement* element = node->ToElement())
            {
                for (const BinaryXMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
                {
                    EXPECT_NE(a->GetName().GetText(), nullptr) << n;
                    EXPECT_NE(a->GetText().GetText(), nullptr) << n;
                }
            }
            for (const BinaryXMLNode* child = node->FirstChild(); child != nullptr;
                 child = child->NextSibling())
                nodes.push_back(child);
        }
    }
    // Counts and lengths far beyond the data fail before anything is made.
    const std::string bad[] = {
        Le32(0x7FFFFFFF),                                                     // name length
        Le32(-1),                                                             // negative name length
        Str("d") + Le32(0x40000000),                                          // child count
        Str("d") + Le32(-5),                                                  // negative child count
        Str("d") + Le32(1) + Le32(1) + Str("e") + Le32(0) + Le32(0x10000000), // attribute count
        Str("d") + Le32(1) + Le32(1) + Str("e") + Le32(0) + Le32(1) + Str("a") + Le32(4) +
            Le32(0x7FFFFFF0), // text length
    };
    // Each entry is valid up to its last word, so the refusal must come from that count or length.
    // Two bytes per character make 0x7FFFFFFF characters more than an int32_t can hold, so the
    // size check must not overflow.
    for (const std::string& bytes : bad)
    {
        BinaryXMLDocument read;
        EXPECT_FALSE(read.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size())));
    }
    // Unknown kinds are only their kind word; unknown attribute types carry
    // no value.
    const std::string odd =
        Str("d") + Le32(3) + Le32(7) + Le32(1) + Str("e") + Le32(0) + Le32(1) + Str("a") + Le32(9) + Le32(-3);
    BinaryXMLDocument read;
    ASSERT_TRUE(read.LoadFromMemory(odd.data(), static_cast<int32_t>(odd.size())));
    // The image announces three children, of kinds 7, 1 and -3. The first and last are skipped
    // after their four bytes, and only "e" becomes a node.
    EXPECT_EQ(read.GetChildCount(), 1);
    // The unknown type number is kept on the attribute as read.
    EXPECT_EQ(read.RootElement()->FirstAttribute()->GetType(), 9);
}

TEST(BinaryXML, NestingBeyondTheLimitFailsToLoad)
{
    auto nested = [](int levels)
    {
        std::string head = Str("d") + Le32(1);
        std::string tail;
        for (int i = 0; i < levels; ++i)
        {
            // Each element holds the next one as its only child, and the innermost holds none.
            // Attribute counts come after the children, so they gather in the tail, one zero for
            // each level.
            head += Le32(1) + Str("e") + Le32(i + 1 < levels ? 1 : 0);
            tail += Le32(0);
        }
        return head + tail;
    };
    // The limit counts elements below the document: kMaxDepth of them load, and one more fails.
    const std::string ok = nested(BinaryXMLNode::kMaxDepth);
    BinaryXMLDocument atLimit;
    EXPECT_TRUE(atLimit.LoadFromMemory(ok.data(), static_cast<int32_t>(ok.size())));
    const std::string over = nested(BinaryXMLNode::kMaxDepth + 1);
    BinaryXMLDocument overLimit;
    EXPECT_FALSE(overLimit.LoadFromMemory(over.data(), static_cast<int32_t>(over.size())));
    // A depth that could exhaust the stack must be stopped by the same limit and come back as an
    // ordinary failure.
    const std::string far = nested(100000);
    BinaryXMLDocument farOver;
    EXPECT_FALSE(farOver.LoadFromMemory(far.data(), static_cast<int32_t>(far.size())));
}

TEST(BinaryXML, DeepProgrammaticTreesSizeWriteCopyAndDeleteWithoutRecursion)
{
    // The depth limit applies to loading. A tree built in code can go deeper, so sizing, writing,
    // copying, converting and deleting must not use one stack frame for each level.
    const int kLevels = 100000;
    auto* document = new BinaryXMLDocument("deep");
    BinaryXMLNode* node = document;
    for (int i = 0; i < kLevels; ++i)
        node = node->LinkEndChild(new BinaryXMLElement("e"));
    static_cast<BinaryXMLElement*>(node)->SetAttribute("leaf", 1);
    const int32_t size = document->GetSize();
    // The document takes 16 bytes, with a name of four characters. Each element takes 18: kind 4,
    // name 6, child count 4 and attribute count 4. The attribute "leaf" adds 20, which makes
    // 1800036 in all.
    EXPECT_EQ(size, (4 + 8 + 4) + kLevels * (4 + (4 + 2 + 4) + 4) + (4 + 2 * 4 + 4 + 4));
    const std::string image = Image(*document);
    BinaryXMLNode* copy = document->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Image(*copy), image);
    BLXmlDocument xml;
    EXPECT_TRUE(document->ToXml(&xml));
    // Both deletions are part of the test, as each takes down a chain of 100000 nodes.
    delete copy;
    delete document;
}

TEST(BinaryXML, ToXmlWritesAttributesAsText)
{
    BinaryXMLDocument document("base:proto.k7p");
    auto* e = static_cast<BinaryXMLElement*>(document.LinkEndChild(new BinaryXMLElement(u"Proto\u20AC")));
    e->SetAttribute("i", 42);
    e->SetAttribute("f", 0.5f);
    e->SetAttribute("d", 2.25);
    e->SetAttribute("t", u"w\u20AC");
    e->LinkEndChild(new BinaryXMLElement("child"));
    e->LinkEndChild(new BinaryXMLDocument("inner"));
    BLXmlDocument xml;
    EXPECT_TRUE(document.ToXml(&xml));
    EXPECT_EQ(BLString(xml.Value()), "base:proto.k7p");
    BLXmlString out;
    xml.WriteToString(out);
    // The element name is narrowed on the way, so the euro sign turns into a question mark, while
    // the attribute value keeps it. Both number types are written with six decimals, and the
    // nested document adds no text of its own.
    EXPECT_EQ(BLWString(out.GetText()),
              u"<Proto? i=\"42\" f=\"0.500000\" d=\"2.250000\" t=\"w\u20AC\"><child /></Proto?>");
    ASSERT_NE(xml.RootElement(), nullptr);
    ASSERT_NE(xml.RootElement()->LastChild(), nullptr);
    // The nested document is still in the converted tree, as a document node whose value is its
    // name, though the printed text does not show it.
    EXPECT_EQ(xml.RootElement()->LastChild()->Type(), BLXmlNode::kDocument);
    EXPECT_EQ(BLString(xml.RootElement()->LastChild()->Value()), "inner");

    // An attribute of an unknown type makes the result false; the rest goes on.
    const std::string odd = Str("d") + Le32(1) + Le32(1) + Str("e") + Le32(0) + Le32(2) + Str("a") + Le32(9) +
                            Str("b") + Le32(1) + Le32(3);
    BinaryXMLDocument read;
    // Type 9 carries no value, so the record of "b" starts right after the type word. Loading
    // accepts this; only the conversion below reports it.
    ASSERT_TRUE(read.LoadFromMemory(odd.data(), static_cast<int32_t>(odd.size())));
    BLXmlDocument converted;
    EXPECT_FALSE(read.ToXml(&converted));
    ASSERT_NE(converted.RootElement(), nullptr);
    // The attribute that cannot be turned into text is left out, and the one after it is still
    // converted.
    EXPECT_EQ(converted.RootElement()->Attribute("a"), nullptr);
    EXPECT_EQ(BLString(converted.RootElement()->Attribute("b")), "3");
}
