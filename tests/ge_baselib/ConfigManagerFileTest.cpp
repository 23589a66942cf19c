/*
 * Writes settings files below the test tree, lets ConfigManager load or save them, and checks the
 * variables, the bytes on disk and the console lines. The fixture sets a module name of its own,
 * which decides the file name, and registers variables of different kinds and flags. Loading
 * applies the complete elements it can read and remembers whether the file was damaged; the next
 * save uses that mark to put the old file aside before writing a new one. Tests about damage
 * therefore load first and save afterwards.
 */
#include "ge_baselib/ConfigManager.h"

#include "FileSystemTestTree.h"
#include "ge_baselib/ConsoleVar.h"

namespace
{

// The file as text: UTF-16LE after FF FE, narrowed.
std::string Decode(const std::string& bytes)
{
    // Starts behind the two mark bytes and ignores an odd last byte. Just the low byte of each
    // unit survives, so this suits the ASCII text used here; input shorter than four bytes gives
    // an empty string.
    std::string out;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        out.push_back(
            static_cast<char>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return out;
}

// Adds a zero high byte to each character, so "a" becomes FF FE 61 00. Correct for ASCII text
// only.
std::string Encode(const std::string& text)
{
    std::string out("\xff\xfe", 2);
    for (char c : text)
    {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

} // namespace

class ConfigFileTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        mLocal = std::make_unique<FSDeviceLocal>();
        // The module name is global state: it must be read before it is replaced, and TearDown()
        // puts it back for other tests.
        mOldModule = s_modulename.GetWideText();
        s_modulename.SetWideText(u"cfgtest");
    }
    void TearDown() override
    {
        s_modulename.SetWideText(mOldModule);
        FileSystemTest::TearDown();
    }

    std::string CfgRelative() const { return "xdg/Palomir Games/Vantorix 4100/cfgtest.cfg"; }
    void WriteCfg(const std::string& bytes) { WriteFile(CfgRelative(), bytes); }

    static ConfigManager& Registry() { return *ConfigManager::GetInstance(); }

    // The declaration order differs from the name order, so the sorting of the saved file can be
    // seen. cfgt_local lacks the persistent flag and must be neither saved nor loaded; r_xres has
    // the flag and is saved, yet loading leaves it alone.
    ConsoleVar mText{"cfgt_text", "start", ConsoleVar::kFlagPersistent};
    ConsoleVar mNumber{"cfgt_number", 3, ConsoleVar::kFlagPersistent};
    ConsoleVar mSwitch{"cfgt_switch", false, ConsoleVar::kFlagPersistent};
    ConsoleVar mForced{"cfgt_forced", "mine", ConsoleVar::kFlagPersistent};
    ConsoleVar mLocalOnly{"cfgt_local", "keep", 0};
    ConsoleVar mXres{"r_xres", 1024, ConsoleVar::kFlagPersistent};
    BLWString mOldModule;
};

TEST_F(ConfigFileTest, PathIsTheUserFolderAndTheModuleName)
{
    // The comparison is on exact text, so the doubled slash before the file name is part of what
    // is expected.
    const std::string expected = Path("xdg").string() + "/Palomir Games/Vantorix 4100//cfgtest.cfg";
    EXPECT_EQ(U(ConfigManager::GetConfigPath()), expected);
}

TEST_F(ConfigFileTest, SavedSettingsLoadBack)
{
    // The user folder is made by the save device; here by hand.
    std::filesystem::create_directories(Path("xdg/Palomir Games/Vantorix 4100"));
    mText.SetText("two \"words\" & <more>");
    mNumber.SetInt(42);
    mSwitch.SetText("on");
    // A forced value covers the variable's own value for a time. The file must receive "mine", not
    // "imposed".
    mForced.ForceValue("imposed");
    Registry().SaveConfig();

    const std::string text = Decode(ReadFile(CfgRelative()));
    EXPECT_EQ(ReadFile(CfgRelative()).substr(0, 2), "\xff\xfe");
    // rfind() with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<config>\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 10), "</config>\n");
    const size_t forced = text.find("    <var name=\"cfgt_forced\" value=\"mine\" />\n");
    const size_t number = text.find("    <var name=\"cfgt_number\" value=\"42\" />\n");
    // The switch is saved with the text it was given, "on", not in a normalised form.
    const size_t sw = text.find("    <var name=\"cfgt_switch\" value=\"on\" />\n");
    // A value that contains double quotes is written between single quotes, with its inner quotes
    // escaped as well.
    const size_t txt =
        text.find("    <var name=\"cfgt_text\" value='two &quot;words&quot; &amp; &lt;more&gt;' />\n");
    // The number and switch entries need no check of their own: npos is the largest size_t, so a
    // missing one fails the order comparisons below.
    EXPECT_NE(forced, std::string::npos) << text;
    EXPECT_NE(txt, std::string::npos) << text;
    // In name order.
    EXPECT_LT(forced, number);
    EXPECT_LT(number, sw);
    EXPECT_LT(sw, txt);
    EXPECT_EQ(text.find("cfgt_local"), std::string::npos);
    EXPECT_NE(text.find("<var name=\"r_xres\" value=\"1024\" />"), std::string::npos);
    // A save must not leave a dot-named file beside the settings.
    EXPECT_FALSE(FileThere("xdg/Palomir Games/Vantorix 4100/.cfgtest.cfg"));

    // The force is lifted first, then the saved variables are moved off their saved values, so
    // that only the load can bring those back.
    mForced.RestoreValue();
    mText.SetText("changed");
    mNumber.SetInt(0);
    mSwitch.SetBool(false);
    mForced.SetText("changed");
    mXres.SetInt(640);
    Registry().LoadConfig();
    EXPECT_STREQ(mText.GetText().GetText(), "two \"words\" & <more>");
    EXPECT_EQ(mNumber.GetInt(), 42);
    EXPECT_TRUE(mSwitch.GetBool());
    EXPECT_STREQ(mForced.GetText().GetText(), "mine");
    // The resolution is never taken from the file.
    EXPECT_EQ(mXres.GetInt(), 640);
    EXPECT_TRUE(mConsole->Has("cfg: cfgt_number = 42"));
    // The listing printed by a load covers variables that are not persistent too.
    EXPECT_TRUE(mConsole->Has("cfg: cfgt_local = keep"));
}

TEST_F(ConfigFileTest, MissingFileAppliesAndReportsNothing)
{
    Registry().LoadConfig();
    EXPECT_STREQ(mText.GetText().GetText(), "start");
    // A missing file is a normal state: no line starting with ? or ! appears, though the variables
    // are still listed.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
    EXPECT_EQ(mConsole->CountStartingWith('!'), 0u);
    EXPECT_TRUE(mConsole->Has("cfg: cfgt_text = start"));
}

TEST_F(ConfigFileTest, DamagedFileAppliesWhatCameBeforeTheDamage)
{
    // The entries after the first are each odd in one way: not persistent, unknown, without a
    // name, without a value. None of them may stop the reading, which the last one proves by still
    // taking effect, and in a different letter case.
    const std::string head = "<?xml version=\"1.0\" ?>\n<config>\n"
                             "    <var name=\"cfgt_number\" value=\"7\" />\n"
                             "    <var name=\"cfgt_local\" value=\"not persistent\" />\n"
                             "    <var name=\"unknown_var\" value=\"x\" />\n"
                             "    <var value=\"no name\" />\n"
                             "    <var name=\"CFGT_SWITCH\" />\n";
    // Cut inside the last value: that element must not empty the variable.
    WriteCfg(Encode(head + "    <var name=\"cfgt_text\" value=\"half"));
    // Set to true beforehand so that the false expected below can come only from the entry without
    // a value.
    mSwitch.SetBool(true);
    Registry().LoadConfig();
    EXPECT_EQ(mNumber.GetInt(), 7);
    EXPECT_STREQ(mLocalOnly.GetText().GetText(), "keep");
    // A var without a value counts as the empty text.
    EXPECT_FALSE(mSwitch.GetBool());
    EXPECT_STREQ(mText.GetText().GetText(), "start");

    // The first two strings need explicit lengths because they contain zero bytes, which would
    // otherwise end them early. Only the text variable is checked in the loop, since the third
    // input has a complete element that sets the number.
    const std::string garbage[] = {
        std::string("\xff\xfe\x00", 3),
        std::string("\xff\xfe<\x00", 4),
        Encode("<config><var name=\"cfgt_number\" value=\"9\"/><var name=\"cfgt_text\" value=\"x\"/"),
        "\x01\x02\x03 not xml at all <<<>>>",
        Encode(std::string(5000, '<')),
        "",
    };
    for (const std::string& bytes : garbage)
    {
        mNumber.SetInt(1);
        mText.SetText("start");
        WriteCfg(bytes);
        Registry().LoadConfig();
        EXPECT_STREQ(mText.GetText().GetText(), "start");
    }
    // The complete element before the cut one applies.
    WriteCfg(Encode("<config><var name=\"cfgt_number\" value=\"9\"/><var name=\"cfgt_text\" value=\"x\"/"));
    Registry().LoadConfig();
    EXPECT_EQ(mNumber.GetInt(), 9);
    // Cut after a complete last element (the root's end tag missing): the
    // last setting is whole and applies too.
    mText.SetText("start");
    // The final > makes the difference: value="x"/ above was dropped, while value="whole"/> counts
    // as complete. The number changes from 9 to 11 so that a leftover value cannot pass.
    WriteCfg(
        Encode("<config><var name=\"cfgt_number\" value=\"11\"/><var name=\"cfgt_text\" value=\"whole\"/>"));
    Registry().LoadConfig();
    EXPECT_EQ(mNumber.GetInt(), 11);
    EXPECT_STREQ(mText.GetText().GetText(), "whole");
}

TEST_F(ConfigFileTest, NoUserFolderMeansNoSettingsFile)
{
    // A data home below a plain file can never be made.
    WriteFile("blocker", "file");
    vxtest::ScopedEnv xdg("XDG_DATA_HOME", Path("blocker/share").string());
    EXPECT_TRUE(ConfigManager::GetConfigPath().IsEmpty());
    Registry().SaveConfig();
    // With an empty folder, a path built by plain joining would end up in the root directory; both
    // spellings are checked.
    EXPECT_FALSE(std::filesystem::exists("/cfgtest.cfg"));
    EXPECT_FALSE(std::filesystem::exists("//cfgtest.cfg"));
    mNumber.SetInt(5);
    Registry().LoadConfig();
    EXPECT_EQ(mNumber.GetInt(), 5);
}

TEST_F(ConfigFileTest, DamagedFileIsKeptBesideTheNewOneAtTheNextSave)
{
    const std::string damaged = CfgRelative() + ".damaged";
    const std::string good = Encode("<config><var name=\"cfgt_number\" value=\"4\"/></config>");
    struct Case
    {
        std::string bytes;
        bool damaged;
    };
    // A missing end tag of the root is damage even though the setting before it applies, and so is
    // an existing but empty file.
    const Case cases[] = {
        {good, false},
        {Encode("<config><var name=\"cfgt_number\" value=\"4\"/><var name=\"cfgt_text\" value=\"x"), true},
        {Encode("<config><var name=\"cfgt_number\" value=\"4\"/>"), true},
        {"\x01\x02 not xml <<<", true},
        {"", true},
    };
    for (const Case& c : cases)
    {
        // Removes the copy from the previous round, so that its presence below is decided by this
        // input alone.
        std::filesystem::remove(Path(damaged));
        WriteCfg(c.bytes);
        mConsole->Forget();
        Registry().LoadConfig();
        EXPECT_EQ(Registry().WasDamagedOnLoad(), c.damaged) << c.bytes;
        Registry().SaveConfig();
        EXPECT_EQ(FileThere(damaged), c.damaged) << c.bytes;
        if (c.damaged)
        {
            EXPECT_EQ(ReadFile(damaged), c.bytes);
            // The save clears the mark, so a further save does not put the new, whole file aside
            // as damaged.
            EXPECT_FALSE(Registry().WasDamagedOnLoad());
            // The console was cleared before the load, so load and save together may print just
            // one warning.
            ASSERT_EQ(mConsole->CountStartingWith('!'), 1u) << c.bytes;
            EXPECT_TRUE(mConsole->Has("!The settings file ")) << c.bytes;
            EXPECT_TRUE(mConsole->Has("cfgtest.cfg was damaged; it is kept as ")) << c.bytes;
            EXPECT_TRUE(mConsole->Has("cfgtest.cfg.damaged")) << c.bytes;
        }
        // the new file is whole and holds the running values
        EXPECT_NE(Decode(ReadFile(CfgRelative())).find("<var name=\"cfgt_number\" value=\"4\" />"),
                  std::string::npos);
    }

    // one copy, replaced by the next damaged file; a second save keeps nothing
    WriteCfg("first damage");
    Registry().LoadConfig();
    Registry().SaveConfig();
    WriteCfg("second damage");
    Registry().LoadConfig();
    Registry().SaveConfig();
    EXPECT_EQ(ReadFile(damaged), "second damage");
    Registry().SaveConfig();
    EXPECT_EQ(ReadFile(damaged), "second damage");
    EXPECT_FALSE(FileThere("xdg/Palomir Games/Vantorix 4100/.cfgtest.cfg.damaged"));
}

TEST_F(ConfigFileTest, Utf16FileCutAtAnOddByteKeepsItsWholeSettings)
{
    const std::string whole = Encode("<config><var name=\"cfgt_number\" value=\"12\"/>"
                                     "<var name=\"cfgt_text\" value=\"kept\"/></config>\n");
    // The cut takes half of the final line break. Both elements and the root's end tag are whole,
    // so dropping the odd byte loses no setting.
    WriteCfg(whole.substr(0, whole.size() - 1));
    Registry().LoadConfig();
    EXPECT_EQ(mNumber.GetInt(), 12);
    EXPECT_STREQ(mText.GetText().GetText(), "kept");
}

TEST_F(ConfigFileTest, OnlyARegularFileWithinTheLimitIsReadAndOnlyWhatWasReadIsKept)
{
    const std::string damaged = CfgRelative() + ".damaged";
    const std::string head = Encode("<config><var name=\"cfgt_number\" value=\"8\"/></config>");
    // over the limit: nothing of it is read, and the save moves it aside whole
    const std::string large = head + std::string(ConfigManager::kMaxFileBytes, ' ');
    WriteCfg(large);
    mNumber.SetInt(3);
    Registry().LoadConfig();
    EXPECT_EQ(mNumber.GetInt(), 3);
    EXPECT_TRUE(Registry().WasDamagedOnLoad());
    EXPECT_TRUE(mConsole->Has("cfgtest.cfg is larger than 1024 KB; it is not read"));
    Registry().SaveConfig();
    EXPECT_EQ(ReadFile(damaged), large);
    EXPECT_NE(Decode(ReadFile(CfgRelative())).find("<var name=\"cfgt_number\" value=\"3\" />"),
              std::string::npos);

    // a link to a device: never opened, nothing kept, the link replaced by a file
    std::filesystem::remove(Path(damaged));
    // create_symlink() fails when the name already exists, so the file from the previous step has
    // to go first.
    std::filesystem::remove(Path(CfgRelative()));
    // This device never reaches an end, so reading it to the end of the file would not finish.
    std::filesystem::create_symlink("/dev/zero", Path(CfgRelative()));
    mConsole->Forget();
    Registry().LoadConfig();
    EXPECT_TRUE(Registry().WasDamagedOnLoad());
    EXPECT_TRUE(mConsole->Has("cfgtest.cfg is no regular file; it is not read"));
    Registry().SaveConfig();
    EXPECT_FALSE(FileThere(damaged));
    // symlink_status() looks at the entry itself instead of following it, so a link that was still
    // there would not pass as a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path(CfgRelative()))));
}

TEST_F(ConfigFileTest, AValueItsVariableCannotHoldIsRefusedWithALineNamingIt)
{
    // The same text "nan" goes to a number and to a text variable, which shows that the variable's
    // type decides whether a value is refused.
    WriteCfg(Encode("<config><var name=\"cfgt_number\" value=\"nan\"/><var name=\"cfgt_text\" value=\"nan\"/>"
                    "<var name=\"cfgt_switch\" value=\"1e999\"/></config>"));
    mNumber.SetInt(3);
    Registry().LoadConfig();
    // the number keeps its value; text and boolean take any text
    EXPECT_EQ(mNumber.GetInt(), 3);
    EXPECT_STREQ(mNumber.GetText().GetText(), "3");
    EXPECT_STREQ(mText.GetText().GetText(), "nan");
    // One warning for three entries: the text and the switch accept theirs silently.
    EXPECT_EQ(mConsole->CountStartingWith('!'), 1u);
    EXPECT_TRUE(mConsole->Has(
        "!Setting cfgt_number: the value \"nan\" in the settings file is not a number; it keeps 3"));
    // A refused value is not damage to the file, so the next save has no reason to keep a copy.
    EXPECT_FALSE(Registry().WasDamagedOnLoad());
}
