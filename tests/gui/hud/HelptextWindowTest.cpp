// The help text window: the help names of persons and vehicles, the word
// wrapping with its break characters and written "\n" sequences, and the
// window's paging over its shipped layout.

#include "gui/hud/HelptextWindow.h"
#include "HudLayoutFixture.h"

#include "game/commands/ECommandManager.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/hud/QorInfos.h"
#include "support/NarrowText.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

#include <string>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Every character is 10 units wide.
float TenEach(const BLWString& text)
{
    return 10.0f * static_cast<float>(text.Length());
}

std::vector<std::string> Wrap(const char16_t* text, float width)
{
    std::vector<std::string> lines;
    for (const BLWString& line : HelptextWindow::WrapText(BLWString(text), width, TenEach))
        lines.push_back(Narrow(line));
    return lines;
}

class HelptextWindowTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        ECommandManager::Create()->CreateAll();
    }
    void TearDown() override
    {
        // the commands' states are read while the selection goes
        EScene::GetInstance()->ClearSelection(false);
        ECommandManager::Destroy();
        HudLayoutTest::TearDown();
    }
    // A squad member with the commands, the role's flags and the equipment.
    std::unique_ptr<EPerson> Person(std::initializer_list<const char*> commands, int32_t equipment = 0)
    {
        auto person = std::make_unique<EPerson>();
        person->SetRole(kPersonRoleSquad);
        for (const char* command : commands)
            person->AssignCommand(BLString(command), 1);
        if (equipment != 0)
            person->SetEquipment(equipment);
        return person;
    }
};

TEST_F(HelptextWindowTest, PersonsGetTheirHelpNamesWithTheEquipmentForm)
{
    struct Case
    {
        std::vector<const char*> commands;
        int32_t equipment;
        bool aimedShot;
        const char* name;
        const char* purpose;
        const char* equipmentId;
    };
    const Case cases[] = {
        {{"UseRoadBlock"},
         0,
         false,
         "ID_NAME_POLICEMAN",
         "ID_PURPOSE_POLICEMAN_REDIRECTSIGN",
         "ID_NAME_REDIRECTSIGN"},
        {{"UseRoadBlock"},
         0x4000,
         false,
         "ID_NAME_POLICEMAN",
         "ID_PURPOSE_POLICEMAN_MEGAPHONE",
         "ID_NAME_MEGAPHONE"},
        // the rifle default is not used: no equipment test applies
        {{}, 0, true, "ID_NAME_SHARP SHOOTER", "ID_PURPOSE_SHARP SHOOTER", " "},
        {{"Extinguish", "GetShears"},
         0x100,
         false,
         "ID_NAME_FIREFIGHTER",
         "ID_PURPOSE_FIREFIGHTER_FIRE HOSE",
         "ID_NAME_FIRE HOSE"},
        {{"Extinguish"},
         0,
         false,
         "ID_NAME_FIREFIGHTERABC",
         "ID_PURPOSE_FIREFIGHTERABC_GLOVES",
         "ID_NAME_GLOVES"},
        // a held value without a help name empties the texts
        {{"UseRoadBlock"}, 0x400, false, "ID_NAME_POLICEMAN", " ", " "},
        {{}, 0, false, "", "", ""},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<EPerson> person = Person({}, c.equipment);
        for (const char* command : c.commands)
            person->AssignCommand(BLString(command), 1);
        person->GetRole()->mCanAimedShot = c.aimedShot ? 1 : 0;
        const HelptextWindow::HelpEntry entry = HelptextWindow::PersonEntry(*person);
        EXPECT_EQ(Narrow(entry.name), c.name) << c.purpose;
        EXPECT_EQ(Narrow(entry.purpose), c.purpose) << c.purpose;
        EXPECT_EQ(Narrow(entry.equipment), c.equipmentId) << c.purpose;
        const std::string purpose = c.purpose;
        const std::string controls =
            purpose.rfind("ID_PURPOSE_", 0) == 0 ? "ID_CONTROLS_" + purpose.substr(11) : purpose;
        EXPECT_EQ(Narrow(entry.controls), controls) << c.purpose;
    }
}

TEST_F(HelptextWindowTest, VehiclesGetTheirCodesAndTheCarriedEquipmentList)
{
    HelptextWindow::HelpEntry entry = HelptextWindow::VehicleEntry(24, 0x80000 | 0x200000 | 0x1);
    EXPECT_EQ(Narrow(entry.name), "ID_NAME_RTW");
    EXPECT_EQ(Narrow(entry.purpose), "ID_PURPOSE_RTW");
    EXPECT_EQ(Narrow(entry.controls), "ID_CONTROLS_RTW");
    const StringsMetaList* strings = StringsMetaList::GetInstance();
    const std::string hose = Narrow(strings->Lookup(BLWString(u"ID_NAME_FIRE HOSE")));
    const std::string block = Narrow(strings->Lookup(BLWString(u"ID_NAME_ROAD BLOCK")));
    EXPECT_EQ(Narrow(entry.equipment), hose + ", " + block);
    // the list's order is the table's, not the bits'
    EXPECT_EQ(Narrow(HelptextWindow::CarriedEquipment(0x40000 | 0x20000)),
              Narrow(strings->Lookup(BLWString(u"ID_NAME_CHAIN SAW"))) + ", " +
                  Narrow(strings->Lookup(BLWString(u"ID_NAME_JAWS OF LIFE"))));
    EXPECT_EQ(Narrow(HelptextWindow::CarriedEquipment(0)), "");

    struct Code
    {
        int32_t type;
        const char* code;
    };
    for (const Code c : {Code{1, "FGRR"}, Code{13, "TFMB"}, Code{303, "SEKD"}, Code{411, "FWD"}, Code{9, ""},
                         Code{19, ""}, Code{-1, ""}})
        EXPECT_STREQ(HelptextWindow::VehicleHelpCode(c.type), c.code) << c.type;
}

TEST_F(HelptextWindowTest, WrappingBreaksAtTheBreakCharactersAndWrittenLineEnds)
{
    struct Case
    {
        const char16_t* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {u"one two three", 80.0f, {"one two ", "three"}},
        // a first word wider than the box gives an empty first line
        {u"enormousword next", 50.0f, {"", "enormousword ", "next"}},
        // a line feed ends the line and is not kept
        {u"ab\ncd", 200.0f, {"ab", "cd"}},
        // a written \n inside a word ends the line after it
        {u"one two\\nthree four", 300.0f, {"one two\\n", "three four"}},
        // a word of just that sequence ends the line including it
        {u"one \\n two", 300.0f, {"one \\n ", "two"}},
        {u"a,b.c!d?e-f|g:h;i", 300.0f, {"a,b.c!d?e-f|g:h;i"}},
        {u"", 100.0f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.width), c.lines) << Narrow(BLWString(c.text));

    // the first page skips an empty first line
    const std::vector<BLWString> lines = {BLWString(u""), BLWString(u"x "), BLWString(u"y")};
    EXPECT_EQ(Narrow(HelptextWindow::PageText(lines, 0)), "x y");
    EXPECT_EQ(HelptextWindow::PageCount(0), 1);
    EXPECT_EQ(HelptextWindow::PageCount(12), 1);
    EXPECT_EQ(HelptextWindow::PageCount(13), 2);
    EXPECT_EQ(HelptextWindow::PageCount(30), 3);
}

TEST_F(HelptextWindowTest, AThirtyLinePurposePagesThroughThreePages)
{
    HelptextWindow window;
    window.ShowInstantly();
    window.SnapClosed();
    ASSERT_NE(window.GetButton("btnTextNext"), nullptr) << ConsoleText();
    // one word a line: a word takes 300 of the box's 495
    window.SetMeasure(
        [](const BLWString& text)
        {
            float width = 0.0f;
            bool inWord = false;
            for (int32_t i = 0; i < text.Length(); ++i)
            {
                const bool letter = text.GetText()[i] != u' ';
                width += letter && !inWord ? 300.0f : 0.0f;
                inWord = letter;
            }
            return width;
        });
    ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:lang/any/strings.xml")));
    // the scene owns the policeman
    EPerson* policeman = Person({"UseRoadBlock"}).release();
    EScene::GetInstance()->AddActor(policeman, false);
    EScene::GetInstance()->AddToSelection(policeman, false);

    // the shipped purpose text has 33 words: 33 lines
    window.ShowHelp(nullptr, false);
    EXPECT_EQ(Narrow(window.GetPersonEntry().purpose), "ID_PURPOSE_POLICEMAN_REDIRECTSIGN");
    EXPECT_EQ(window.GetPurposeLines().size(), 33u);
    ASSERT_EQ(window.GetPages(), 3);
    UIStaticText* counter = window.GetText("pageinfo");
    ASSERT_NE(counter, nullptr);
    const std::string pageText = Narrow(StringsMetaList::GetInstance()->Lookup(BLWString(u"ID_PAGE_TEXT")));
    EXPECT_EQ(Narrow(counter->GetText()), pageText + " 1 / 3");
    UIGeneralButton* next = window.GetButton("btnTextNext")->AsGeneralButton();
    UIGeneralButton* prev = window.GetButton("btnTextPrev")->AsGeneralButton();
    EXPECT_TRUE(prev->IsDisabled());
    EXPECT_FALSE(next->IsDisabled());

    window.OnEvent(UIReleaseEvent(next, 0));
    EXPECT_FALSE(prev->IsDisabled());
    window.OnEvent(UIReleaseEvent(next, 0));
    EXPECT_EQ(Narrow(counter->GetText()), pageText + " 3 / 3");
    EXPECT_TRUE(next->IsDisabled());
    window.OnEvent(UIReleaseEvent(prev, 0));
    EXPECT_EQ(window.GetPage(), 1);

    // the controls tab starts at its first page
    window.OnEvent(UIReleaseEvent(window.GetButton("btnControls"), 0));
    EXPECT_EQ(window.GetTab(), 1);
    EXPECT_EQ(window.GetPage(), 0);
    EXPECT_TRUE(window.GetButton("btnControls")->AsGeneralButton()->IsDisabled());
    EXPECT_TRUE(prev->IsDisabled());

    // the first opening neither paused nor resumes; it is over after closing
    EXPECT_TRUE(window.IsFirstOpening());
    window.OnEvent(UIReleaseEvent(window.GetButton("btnBack"), 0));
    EXPECT_FALSE(window.IsFirstOpening());
    EXPECT_TRUE(window.IsSleeping());

    window.Detach();
    StringsMetaList::GetInstance()->Clear();
}

// The info bar's help button opens this window on the first selected
// object; the click goes on to the bar's own handling.
TEST_F(HelptextWindowTest, TheInfoBarsHelpButtonDescribesTheSelection)
{
    HelptextWindow window;
    window.ShowInstantly();
    window.SnapClosed();
    ASSERT_TRUE(StringsMetaList::GetInstance()->AddFile(BLString("base:lang/any/strings.xml")));
    EPerson* policeman = Person({"UseRoadBlock"}).release();
    EScene::GetInstance()->AddActor(policeman, false);
    EScene::GetInstance()->AddToSelection(policeman, false);
    CQorInfos bar;
    bar.ShowInstantly();
    ASSERT_TRUE(bar.IsAttached()) << ConsoleText();
    UIElement* help = bar.FindElement("btnHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Narrow(window.GetPersonEntry().purpose), "");

    bar.OnEvent(UIReleaseEvent(help, 0));
    EXPECT_EQ(Narrow(window.GetPersonEntry().purpose), "ID_PURPOSE_POLICEMAN_REDIRECTSIGN");
    bar.Detach();
    window.Detach();
    StringsMetaList::GetInstance()->Clear();
}

} // namespace
} // namespace guitest
