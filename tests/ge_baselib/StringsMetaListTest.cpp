/*
 * Checks a table of texts by key that is filled from XML files, which are named one by one or in a
 * list file. The fixture writes two string files, a text file and a list that names them beside
 * some faulty entries. Keys match without regard to case, the first definition of a key stays, and
 * a key without a text stands for itself. Files are recorded even when they fail to load, so that
 * Reload can try them again.
 */
#include "ge_baselib/StringsMetaList.h"

#include "FileSystemTestTree.h"
#include "ge_baselib/CommandManager.h"

namespace
{

// XML files are read as Latin-1 when they carry no byte-order mark.
const char kFirst[] = "<strings>\n"
                      "  <string name=\"Hello\">Hallo  Welt</string>\n"
                      "  <string name=\"shared\">from first</string>\n"
                      "  <string name=\"empty\"/>\n"
                      "  <string name=\"nested\"><b>bold</b></string>\n"
                      "  <string name=\"format\">100%s %n %d</string>\n"
                      "  <string>no key</string>\n"
                      "</strings>\n";
// Only a "strings" element at the top counts.
const char kSecond[] =
    "<?xml version=\"1.0\" ?>\n<root><strings><string name=\"inner\">no</string></strings></root>\n"
    "<strings>\n"
    "  <string name=\"SHARED\">from second</string>\n"
    "  <string name=\"second\">zwei</string>\n"
    "</strings>\n";

std::string Text(const BLWString& w)
{
    return w.ToNarrow().GetText();
}

} // namespace

class StringsMetaListTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        mLocal = std::make_unique<FSDeviceLocal>();
        WriteFile("texts/first.xml", kFirst);
        WriteFile("texts/second.XML", kSecond);
        WriteFile("texts/notes.txt", "<strings><string name=\"txt\">never</string></strings>");
        // The list mixes good entries with a nameless one, a missing file, a foreign element, an
        // upper-case extension and a file that is not XML.
        WriteFile("texts/meta.xml", "<list>\n"
                                    "  <file name=\"" +
                                        P("texts/first.xml") +
                                        "\"/>\n"
                                        "  <file/>\n"
                                        "  <file name=\"" +
                                        P("texts/missing.xml") +
                                        "\"/>\n"
                                        "  <other name=\"ignored.xml\"/>\n"
                                        "  <file name=\"" +
                                        P("texts/second.XML") +
                                        "\"/>\n"
                                        "  <file name=\"" +
                                        P("texts/notes.txt") +
                                        "\"/>\n"
                                        "</list>\n");
    }

    std::string P(const std::string& relative) const { return Path(relative).string(); }
    // Lookup can return a reference to its argument, so Text must make its copy while the
    // temporary key still lives, that is within this expression.
    std::string Look(const char16_t* key) const { return Text(mList.Lookup(BLWString(key))); }

    StringsMetaList mList;
};

TEST_F(StringsMetaListTest, FirstDefinitionWinsAcrossFiles)
{
    mList.LoadList(BLString(P("texts/meta.xml").c_str()));
    EXPECT_TRUE(mConsole->Has("Loading strings meta list..."));
    EXPECT_TRUE(mConsole->Has("Loaded " + P("texts/first.xml")));
    EXPECT_TRUE(mConsole->Has("Failed to load " + P("texts/missing.xml")));
    EXPECT_TRUE(mConsole->Has("Loaded " + P("texts/notes.txt")));
    // The four are first.xml, missing.xml, second.XML and notes.txt: a failed file counts, while
    // the nameless entry and the foreign element do not.
    EXPECT_EQ(mList.GetFileCount(), 4);

    // The file has two blanks between the words; a run of white space shrinks to one.
    EXPECT_EQ(Look(u"hello"), "Hallo Welt");
    // The second file defines the same key as "SHARED", which neither replaces the text nor makes
    // a second entry.
    EXPECT_EQ(Look(u"Shared"), "from first");
    EXPECT_EQ(Look(u"second"), "zwei");
    EXPECT_EQ(Look(u"inner"), "inner");
    // An empty element maps to the empty text, not to its key.
    EXPECT_EQ(Look(u"empty"), "");
    // Data text stays text; nothing formats it.
    EXPECT_EQ(Look(u"format"), "100%s %n %d");
    // A first child that is no text is passed over; a .txt file is only
    // recorded.
    EXPECT_EQ(Look(u"nested"), "nested");
    // The console called this file loaded, yet its strings were not read, so the key comes back.
    EXPECT_EQ(Look(u"txt"), "txt");

    const BLWString key(u"no such key");
    // Comparing addresses shows that a miss returns the caller's own object and no copy. Such a
    // result lives no longer than the key passed in.
    EXPECT_EQ(&mList.Lookup(key), &key);
}

TEST_F(StringsMetaListTest, AMissingIdIsReportedOnceAndPlainTextNever)
{
    mList.LoadList(BLString(P("texts/meta.xml").c_str()));
    // Drops the lines written while loading, so that the count below covers the lookups alone.
    mConsole->Forget();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Look(u"ID_NO_SUCH_TEXT"), "ID_NO_SUCH_TEXT");
        EXPECT_EQ(Look(u"id_no_such_text"), "id_no_such_text");
        // texts that stand for themselves: numbers, glyphs, words
        EXPECT_EQ(Look(u"1."), "1.");
        EXPECT_EQ(Look(u"^"), "^");
        EXPECT_EQ(Look(u"Plain words"), "Plain words");
        EXPECT_EQ(Look(u"hello"), "Hallo Welt");
    }
    // Six lookups of the id in two spellings leave one line, and the other misses leave none.
    ASSERT_EQ(mConsole->Lines().size(), 1u);
    EXPECT_EQ(mConsole->Lines()[0], "!StringsMetaList: no text for the id 'ID_NO_SUCH_TEXT'");
}

TEST_F(StringsMetaListTest, ReloadReadsTheRecordedFilesAgain)
{
    EXPECT_TRUE(mList.AddFile(BLString(P("texts/second.XML").c_str())));
    EXPECT_TRUE(mList.AddFile(BLString(P("texts/notes.txt").c_str())));
    // The result is false, but the file is recorded all the same, which gives the count of 3 below
    // and lets a later Reload find it.
    EXPECT_FALSE(mList.AddFile(BLString(P("texts/missing.xml").c_str())));
    EXPECT_EQ(Look(u"shared"), "from second");

    WriteFile("texts/second.XML", "<strings><string name=\"second\">neu</string></strings>");
    // False because missing.xml still cannot be read; the other files are loaded nevertheless.
    EXPECT_FALSE(mList.Reload());
    EXPECT_EQ(Look(u"second"), "neu");
    // The new second.XML no longer defines this key. Reload empties the table first, otherwise
    // "from second" would still be there.
    EXPECT_EQ(Look(u"shared"), "shared");
    EXPECT_EQ(mList.GetFileCount(), 3);

    // A damaged file fails whole.
    WriteFile("texts/missing.xml", "<strings><string name=\"early\">da</string><string name=\"late\">cut");
    EXPECT_FALSE(mList.Reload());
    // "early" stands complete before the cut, but nothing from a file that fails to parse is kept.
    EXPECT_EQ(Look(u"early"), "early");
    EXPECT_EQ(Look(u"second"), "neu");

    mList.Clear();
    EXPECT_EQ(mList.GetCount(), 0);
    EXPECT_EQ(mList.GetFileCount(), 0);
    // With no files recorded there is nothing that could fail.
    EXPECT_TRUE(mList.Reload());
}

TEST_F(StringsMetaListTest, ReloadStringsCommandUsesTheInstance)
{
    StringsMetaList* list = StringsMetaList::GetInstance();
    list->AddFile(BLString(P("texts/first.xml").c_str()));
    WriteFile("texts/first.xml", "<strings><string name=\"hello\">again</string></strings>");
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("reloadstrings"));
    EXPECT_EQ(Text(list->Lookup(BLWString(u"HELLO"))), "again");
    StringsMetaList::Destroy();
    EXPECT_EQ(StringsMetaList::GetExisting(), nullptr);
    // The command still succeeds when no instance exists.
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("reloadstrings"));
}
