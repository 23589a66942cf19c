#include "ge_baselib/BLXmlDocument.h"

#include "FileSystemTestTree.h"
#include "XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using vxtest::Compact;
using vxtest::N;
using vxtest::Utf16Le;

class BLXmlFileTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices();
    }
};

} // namespace

TEST_F(BLXmlFileTest, SavedDocumentIsUtf16WithByteOrderMarkAndLineFeedsOnly)
{
    BLXmlDocument document(u"save:settings.cfg");
    document.AppendChild(new BLXmlDeclaration("1.0", "", ""));
    BLXmlNode* root = document.AppendChild(new BLXmlElement("config"));
    root->AppendChild(new BLXmlElement("first"));
    root->AppendChild(new BLXmlElement("second"));
    ASSERT_TRUE(document.SaveFile());
    const std::string expected = "\xFF\xFE" + Utf16Le("<?xml version=\"1.0\" ?>\n"
                                                      "<config>\n"
                                                      "    <first />\n"
                                                      "    <second />\n"
                                                      "</config>\n");
    EXPECT_EQ(ReadUrl("save:settings.cfg").value_or(""), expected);

    BLXmlDocument loaded(u"save:settings.cfg");
    ASSERT_TRUE(loaded.LoadFile());
    EXPECT_EQ(Compact(loaded), Compact(document));
    EXPECT_EQ(N(loaded.Value()), "save:settings.cfg");
}

TEST_F(BLXmlFileTest, GoldenRoundTripKeepsEverythingButWhatTheDialectDrops)
{
    const std::string source = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                               "<!-- units -->\n"
                               "<units>\n"
                               "  <unit name=\"Fire  engine\" id=\"7\" note='a \"b\" &amp; c'>\n"
                               "     Heavy    pump\n\t truck \xE9\n"
                               "  </unit>\n"
                               "  <unit name=\"Ladder\"/>\n"
                               "</units>\n";
    WriteFile("game/data/specs/units.xml", source);
    BLXmlDocument first;
    ASSERT_TRUE(first.LoadFile("base:specs/units.xml"));
    ASSERT_TRUE(first.SaveFile("save:units.xml"));
    BLXmlDocument second;
    ASSERT_TRUE(second.LoadFile("save:units.xml"));
    // The encoding and the runs of white space in text are gone; all else
    // is the same.
    EXPECT_EQ(Compact(second),
              "<?xml version=\"1.0\" ?><!-- units --><units><unit name=\"Fire  engine\" id=\"7\" "
              "note='a &quot;b&quot; &amp; c'>Heavy pump truck \xE9</unit><unit name=\"Ladder\" "
              "/></units>");
    BLXmlElement* unit = second.RootElement()->FirstChildElement("UNIT");
    ASSERT_NE(unit, nullptr);
    int32_t id = 0;
    EXPECT_NE(unit->Attribute("id", &id), nullptr);
    EXPECT_EQ(id, 7);
    // Saving the reloaded document gives the same bytes again.
    ASSERT_TRUE(second.SaveFile("save:units2.xml"));
    EXPECT_EQ(ReadUrl("save:units2.xml"), ReadUrl("save:units.xml"));
}

TEST_F(BLXmlFileTest, EncodingIsDecidedByTheFirstTwoBytes)
{
    struct Case
    {
        std::string mBytes;
        std::string mCompact;
        bool mOk;
    };
    const std::string bigEndian = "\xFE\xFF" + std::string("\0<\0a\0/\0>", 8);
    const Case cases[] = {
        {"\xFF\xFE" + Utf16Le("<a x=\"\xE9\"/>"), "<a x=\"\xE9\" />", true},
        {bigEndian, "<a />", true},
        // Without the mark, UTF-16 reads as narrow text that ends at the first
        // NUL byte: one empty unknown node and no error.
        {Utf16Le("<a/>"), "<>", true},
        {"<a>caf\xE9</a>", "<a>caf\xE9</a>", true},
        // Only the mark: nothing to parse.
        {"\xFF\xFE", "", false},
        // Cut at an odd byte: still UTF-16, up to the last whole character;
        // a high surrogate whose partner was cut goes with the half unit.
        {"\xFF\xFE" + Utf16Le("<a x=\"\xE9\"/>") + "\n", "<a x=\"\xE9\" />", true},
        {bigEndian + std::string("\0", 1), "<a />", true},
        {"\xFF\xFE" + Utf16Le("<a/>") + "\x3D\xD8\xDE", "<a />", true},
        {"\xFF\xFE" + Utf16Le("<a><b/></a>").substr(0, 19), "<a><b /></a>", false},
    };
    for (const Case& c : cases)
    {
        WriteFile("home/in.xml", c.mBytes);
        BLXmlDocument document;
        EXPECT_EQ(document.LoadFile((mRoot / "home/in.xml").string().c_str()), c.mOk) << c.mCompact;
        EXPECT_EQ(Compact(document), c.mCompact);
    }
}

TEST_F(BLXmlFileTest, FailuresOfLoadAndSave)
{
    // A missing file records error 2.
    BLXmlDocument missing;
    EXPECT_FALSE(missing.LoadFile("base:nothing.xml"));
    EXPECT_EQ(missing.ErrorCode(), 2);
    EXPECT_EQ(N(missing.ErrorText()), "Failed to open file");

    // An empty file gives false and leaves the error state as it was.
    WriteFile("game/data/empty.xml", "");
    BLXmlDocument empty;
    EXPECT_FALSE(empty.LoadFile(u"base:empty.xml"));
    EXPECT_FALSE(empty.Error());

    // The error state is never cleared: a good file after a failed load
    // still reports failure.
    WriteFile("game/data/good.xml", "<a/>");
    EXPECT_FALSE(missing.LoadFile("base:good.xml"));
    EXPECT_NE(missing.RootElement(), nullptr);

    // Loading replaces the children; a damaged file keeps what was read.
    WriteFile("game/data/bad.xml", "<config><a/><b></config>");
    BLXmlDocument bad;
    EXPECT_FALSE(bad.LoadFile("base:bad.xml"));
    EXPECT_EQ(bad.ErrorCode(), 6);
    ASSERT_NE(bad.RootElement(), nullptr);
    EXPECT_NE(bad.RootElement()->FirstChildElement("a"), nullptr);

    // A path that cannot be written: false, and no error recorded.
    BLXmlDocument document;
    document.AppendChild(new BLXmlElement("a"));
    EXPECT_FALSE(document.SaveFile("save:no/such/folder/../../../../../outside.xml"));
    EXPECT_FALSE(document.Error());
}

// The saved bytes of every kind of node, pinned: the mark, then each unit's
// low and high byte (a unit above 255 included), indents, entities, control
// characters and the declaration without its encoding. A document whose
// print is larger than one write to the file comes out whole.
TEST_F(BLXmlFileTest, SavedBytesOfEveryNodeKind)
{
    BLXmlDocument document(u"save:kinds.xml");
    document.Parse(u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>"
                   u"<!--head & tail--><!DOCTYPE x>"
                   u"<a one=\"1 &lt; 2\" q='say \"hi\"'><b>x &amp; y&#x41;\u20AC</b>"
                   u"<c><d e=\"&#x09;\"/>mixed</c><f>t&#x09;ab</f></a>");
    ASSERT_EQ(document.ErrorCode(), 0);
    ASSERT_TRUE(document.SaveFile());
    const std::u16string printed = u"<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                                   u"<!--head & tail-->\n"
                                   u"<!DOCTYPE x>\n"
                                   u"<a one=\"1 &lt; 2\" q='say &quot;hi&quot;'>\n"
                                   u"    <b>x &amp; yA\u20AC</b>\n"
                                   u"    <c>\n"
                                   u"        <d e=\"&#x09;\" />mixed\n"
                                   u"    </c>\n"
                                   u"    <f>t&#x09;ab</f>\n"
                                   u"</a>\n";
    std::string expected = "\xFF\xFE";
    for (char16_t unit : printed)
    {
        expected += static_cast<char>(unit & 0xFF);
        expected += static_cast<char>(unit >> 8);
    }
    EXPECT_EQ(ReadUrl("save:kinds.xml").value_or(""), expected);

    const std::string text(600000, 'x');
    BLXmlDocument big(u"save:big.xml");
    big.AppendChild(new BLXmlElement("big"))->AppendChild(new BLXmlText(text.c_str()));
    ASSERT_TRUE(big.SaveFile());
    EXPECT_EQ(ReadUrl("save:big.xml").value_or(""), "\xFF\xFE" + Utf16Le("<big>" + text + "</big>\n"));
}
