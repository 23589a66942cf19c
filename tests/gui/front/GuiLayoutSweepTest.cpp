// Every GUI layout file the sample data ships loads as the page or dialog
// its root names, without a complaint, and every text id the layouts, the
// "Specs" files and the missions name has its text in the shipped language
// file.

#include "FrontEndFixture.h"

#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QorPage.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorRadar.h"
#include "support/VxTest.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>

namespace guitest
{
namespace
{

class SweepPage : public CQorPage
{
public:
    bool Create() override { return true; }
};

class SweepDialog : public CQorSlidingDialog
{
public:
    bool Create() override { return true; }
};

// the game's element classes and the "base" device as in the program, so
// the layouts' own pictures and files load
class GuiLayoutSweepTest : public FrontEndTest
{
};

TEST_F(GuiLayoutSweepTest, EveryShippedLayoutLoads)
{
    namespace fs = std::filesystem;
    const fs::path folder = vxtest::SourceDir() / "data/data/gui";
    int32_t layouts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.path().extension() != ".xml")
            continue;
        ++layouts;
        const std::string text = vxtest::ReadFileBytes(entry.path());
        const std::string path = FSDevice::FromOsPath(entry.path().string()).ToNarrow().GetText();
        mConsole.Forget();
        // the root's name decides: a page or a dialog
        if (text.find("<page") != std::string::npos)
        {
            SweepPage page;
            EXPECT_TRUE(page.Load(path.c_str())) << entry.path() << "\n" << ConsoleText();
        }
        else if (entry.path().filename() == "radar.xml")
        {
            // the radar's layout carries its blip styles, which only the
            // radar reads
            CQorRadar radar;
            EXPECT_TRUE(radar.Load(path.c_str())) << entry.path() << "\n" << ConsoleText();
        }
        else
        {
            SweepDialog dialog;
            EXPECT_TRUE(dialog.Load(path.c_str())) << entry.path() << "\n" << ConsoleText();
        }
        EXPECT_EQ(mConsole.CountStartingWith('?') + mConsole.CountStartingWith('!'), 0u)
            << entry.path() << "\n"
            << ConsoleText();
    }
    // the in-game page at least
    EXPECT_GE(layouts, 1);
}

// A value that names a text: letters, digits and underscores with at least
// one underscore ("ID_BACK", "Title_Achievement_3"); numbers and glyphs
// such as "1." or "^" stand for themselves.
bool LooksLikeTextId(const std::string& value)
{
    static const std::regex id("[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*");
    return std::regex_match(value, id);
}

TEST_F(GuiLayoutSweepTest, EveryTextIdTheDataNamesHasItsText)
{
    namespace fs = std::filesystem;
    StringsMetaList texts;
    const fs::path lang = vxtest::SourceDir() / "data/data/lang/any/strings.xml";
    ASSERT_TRUE(texts.AddFile(BLString(FSDevice::FromOsPath(lang.string()).ToNarrow().GetText())));
    ASSERT_GT(texts.GetCount(), 100);

    // layouts name texts in their text and tooltip attributes; the
    // "Specs" files (campaign, freeplay, achievements ...) name them
    // as ids of their own
    const std::regex layoutText("\\b(?:text|tooltip)=\"([^\"]*)\"");
    const std::regex specId("\"((?:ID|Title|Text|tooltip)_[A-Za-z0-9_]+)\"");
    std::set<std::string> missing;
    int32_t named = 0;
    for (const char* sub : {"data/data/gui", "data/data/specs"})
    {
        for (const auto& entry : fs::recursive_directory_iterator(vxtest::SourceDir() / sub))
        {
            if (entry.path().extension() != ".xml")
                continue;
            const std::string text = vxtest::ReadFileBytes(entry.path());
            const bool layout = std::string(sub) == "data/data/gui";
            const std::regex& pattern = layout ? layoutText : specId;
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            {
                const std::string value = (*it)[1].str();
                if (!LooksLikeTextId(value))
                    continue;
                ++named;
                const BLWString key = BLString(value.c_str()).ToWide();
                if (&texts.Lookup(key) == &key)
                    missing.insert(value + " (" + entry.path().filename().string() + ")");
            }
        }
    }
    EXPECT_GT(named, 100);
    std::string list;
    for (const std::string& id : missing)
        list += "\n  " + id;
    EXPECT_TRUE(missing.empty()) << "ids without a text:" << list;
}

// The missions name their objectives, hints, supervisor lines and failure
// reasons in their code; a player sees the raw id of any the language file
// lacks in the objectives window, the message ticker or the result page.
TEST_F(GuiLayoutSweepTest, EveryTextIdAMissionNamesHasItsText)
{
    namespace fs = std::filesystem;
    StringsMetaList texts;
    const fs::path lang = vxtest::SourceDir() / "data/data/lang/any/strings.xml";
    ASSERT_TRUE(texts.AddFile(BLString(FSDevice::FromOsPath(lang.string()).ToNarrow().GetText())));

    // whole literals only, so that a formatted key ("SUPERV_RES%02i%c")
    // and names of objects or timers ("Timer_Hint02") are not taken
    const std::regex textId(
        "\"((?:HINT|SUPERV|FAIL|TUT|TOO_MANY|M[0-9]{2}[A-Z]?)_[A-Za-z0-9_]*[A-Za-z0-9])\"");
    std::set<std::string> missing;
    std::set<std::string> missions;
    int32_t named = 0;
    for (const auto& entry : fs::directory_iterator(vxtest::SourceDir() / "src/game/missions"))
    {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string text = vxtest::ReadFileBytes(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), textId), end; it != end; ++it)
        {
            const std::string value = (*it)[1].str();
            ++named;
            if (value.size() > 4 && value[0] == 'M' && value[3] == '_')
                missions.insert(value.substr(0, 3));
            const BLWString key = BLString(value.c_str()).ToWide();
            if (&texts.Lookup(key) == &key)
                missing.insert(value + " (" + entry.path().filename().string() + ")");
        }
    }
    // the sweep reaches every campaign mission's objectives
    for (const char* mission : {"M01", "M02", "M03", "M04", "M05"})
        EXPECT_EQ(missions.count(mission), 1u) << mission;
    EXPECT_GT(named, 200);
    std::string list;
    for (const std::string& id : missing)
        list += "\n  " + id;
    EXPECT_TRUE(missing.empty()) << "ids without a text:" << list;
}

// One text per id: two entries for one id leave the player the one the
// reader keeps, whichever that is, and the other one is dead text.
TEST_F(GuiLayoutSweepTest, TheLanguageFileNamesEveryIdOnce)
{
    const std::string text = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/lang/any/strings.xml");
    const std::regex entry("<string name=\"([^\"]+)\"");
    std::set<std::string> seen;
    std::set<std::string> twice;
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it)
    {
        if (!seen.insert((*it)[1].str()).second)
            twice.insert((*it)[1].str());
    }
    EXPECT_GT(seen.size(), 500u);
    std::string list;
    for (const std::string& id : twice)
        list += "\n  " + id;
    EXPECT_TRUE(twice.empty()) << "ids named more than once:" << list;
}

} // namespace
} // namespace guitest
