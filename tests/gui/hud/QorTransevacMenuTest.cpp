// The transport and evacuation menu and its squad list over their shipped
// layout, with a small campaign, a transport-aid file and six units of the
// test's own: the table's reading rules, the pre-fill within the slots and
// the budget, clicks on department buttons, rows and slots, the blinking
// budget, sending, the rows' looks and the wheel.

#include "gui/hud/QorTransevacMenu.h"
#include "HudLayoutFixture.h"
#include "gui/hud/QorSquadList.h"

#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/ModReloadHooks.h"
#include "game/vehicles/EVFTransEvac.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QorBlinkText.h"
#include "render/BitmapManager.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

const uint8_t kFull = 255;
const uint8_t kNone = 0;
const BLColor kWhite(kFull, kFull, kFull, kFull);
const BLColor kRed(kFull, kNone, kNone, kFull);

using vxtest::Narrow;

// The "mod" device over a temporary folder: reads only.
class TempModDevice : public FSDeviceForward
{
public:
    // The local device is borrowed, not owned: the fixture passes its own mLocal, so this device
    // has to be destroyed before the base fixture tears that one down.
    TempModDevice(FSDevice* local, std::filesystem::path root)
        : FSDeviceForward(BLWString(u"mod")), mLocal(local), mRoot(std::move(root))
    {
    }
    bool Exists(const BLWString& path) override { return mLocal->Exists(Real(path)); }
    bool Open(BLFile* file, const BLWString& path, int32_t mode, int32_t* flags) override
    {
        // The mode is checked first, so a request to write fails before the local device is
        // touched. Tests change files through mTemp instead.
        return mode != BLFM_WRITE && mLocal->Open(file, Real(path), mode, flags);
    }
    bool Delete(const BLWString&) override { return false; }
    bool Resolve(const BLWString&, BLWString&) override { return false; }
    int32_t GetFileFlags(const BLWString&, int32_t, int32_t flags) override { return flags; }
    BLWString GetRealPath(const BLWString& path) override { return Real(path); }

protected:
    FSDevice* GetInner() const override { return mLocal; }

private:
    // Leading slashes are stripped because joining a std::filesystem path with a rooted one drops
    // the folder on the left. "/Specs/campaign.xml" becomes "Specs/campaign.xml" and lands under
    // mRoot; unstripped, it would point outside the temporary folder.
    BLWString Real(const BLWString& path) const
    {
        std::string relative = Narrow(path);
        while (!relative.empty() && (relative[0] == '/' || relative[0] == '\\'))
            relative.erase(0, 1);
        return FSDevice::FromOsPath((mRoot / relative).string());
    }

    FSDevice* mLocal;
    std::filesystem::path mRoot;
};

// Missions 1 (budget 2500), 2 (a special mission, the default budget),
// 3 (no unit is listed for it), 4 (budget 20000) and 5 (only the
// ambulance is listed).
constexpr const char* kCampaign = R"(<campaign>
  <mission name="M1" index="1" order="0" hasCampaign="1" transevac="1" transevacBudget="2500"/>
  <mission name="M2" index="2" order="1" hasCampaign="1" transevac="1" specialMission="1"/>
  <mission name="M3" index="3" order="2" hasCampaign="1" transevac="1"/>
  <mission name="M4" index="4" order="3" hasCampaign="1" transevac="1" transevacBudget="20000"/>
  <mission name="M5" index="5" order="4" hasCampaign="1" transevac="1" final="1"/>
</campaign>)";

// Mission 1: three pumps (room for two) and a fire fighter; mission 4: more
// pumps and FF2 than there are slots, the patrol car listed but not
// available; a second mission 1 that is dropped; mission 5's ambulance
// not available.
constexpr const char* kTransAid = R"(<transaid>
  <mission id="1"><person id="FF1" count="1"/><vehicle id="PUMP" count="3"/></mission>
  <mission id="4">
    <vehicle id="PUMP" count="2147483647"/><vehicle id="PATROL" count="-1"/>
    <person id="FF2" count="2147483647"/>
  </mission>
  <mission id="1"><vehicle id="LADDER" count="1"/></mission>
  <mission id="5"><vehicle id="RTW" count="-1"/></mission>
</transaid>)";

// One unit of the test's catalogue. SetUp turns each row into a unit document: missions is the
// space-separated list of mission numbers that offer the unit, and space becomes the seat count
// when the unit is a vehicle.
struct UnitRow
{
    const char16_t* id;
    bool vehicle;
    int32_t department;
    int32_t price;
    int32_t space;
    const char16_t* missions;
};

// In catalogue order: the fire department's two vehicles and three
// persons, the police's patrol car and an ambulance.
const std::vector<UnitRow> kUnits = {
    {u"PUMP", true, 0, 1000, 6, u"1 2 4"},    {u"LADDER", true, 0, 1200, 0, u"1 2 4"},
    {u"PATROL", true, 1, 10000, 2, u"1 2 4"}, {u"FF1", false, 0, 100, 1, u"1 2 4"},
    {u"FF2", false, 0, 250, 1, u"1 2 4"},     {u"FF3", false, 0, 1, 1, u"1 2 4"},
    {u"RTW", true, 2, 500, 4, u"5"},
};

class QorTransevacMenuTest : public HudLayoutTest
{
protected:
    // The order matters: both files are written before anything loads them, the "mod" device
    // exists before the campaign is loaded, and the catalogue is filled before the menu is made.
    // The menu comes last because tests look at its transport-aid table without a further load.
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        // The separator is a global text, so its old value is kept for TearDown. With "." fixed
        // here, amounts such as "2.500,-" can be compared whatever the language texts hold.
        mSeparator = s_thousands_separator.GetText().GetText();
        s_thousands_separator.SetText(".");
        mTemp.Write("Specs/campaign.xml", kCampaign);
        mTemp.Write("Specs/transaid.xml", kTransAid);
        mMod = std::make_unique<TempModDevice>(mLocal.get(), mTemp.Path());
        ASSERT_TRUE(ECampaignProgress::Create()->LoadCampaign()) << ConsoleText();
        UnitCatalogue* catalogue = UnitCatalogue::Create();
        for (const UnitRow& unit : kUnits)
        {
            // Price and space are nested in the missions element. For the pump this gives missions
            // "1 2 4" with price 1000 and space 6. Every unit shares the one prototype path, which
            // the helicopter test registers later.
            BLWString xml(u"<unit id=\"");
            xml += BLWString(unit.id);
            xml += BLWString(u"\"><campaign><missions value=\"");
            xml += BLWString(unit.missions);
            xml += BLWString::Formatted(u"\"><price value=\"%d\"/><space value=\"%d\"/>", unit.price,
                                        unit.space);
            xml += BLWString(u"<prototype name=\"mod:Prototypes/x.k7p\"/></missions></campaign></unit>");
            BLXmlDocument document;
            ASSERT_NE(document.Parse(xml.GetText()), nullptr);
            // No unit.xml is written to the temporary folder: the document is parsed from memory
            // and the path is merely handed to the loader with it.
            const BLWString path =
                BLWString(unit.vehicle ? u"mod:Units/Vehicles/" : u"mod:Units/Personnel/") +
                BLWString(unit.id) + BLWString(u"/unit.xml");
            if (unit.vehicle)
                catalogue->LoadVehicle(document, path, unit.department);
            else
                catalogue->LoadPersonnel(document, path, unit.department);
        }
        // Four vehicles and three persons must make seven. A unit the loader turned down would
        // otherwise show up later as puzzling row numbers and budgets.
        ASSERT_EQ(catalogue->GetVehicles().size() + catalogue->GetPersonnel().size(), kUnits.size());
        mMenu = std::make_unique<CQorTransevacMenu>();
        // as the HUD makes it
        mMenu->ShowInstantly();
        // Hidden but still attached is the state each test starts from, which is why calls made
        // before Open find the menu closed.
        mMenu->Hide();
        ASSERT_TRUE(mMenu->IsAttached()) << ConsoleText();
        ASSERT_NE(mMenu->GetSquadList(), nullptr);
        ASSERT_NE(mMenu->GetSendButton(), nullptr);
        ASSERT_NE(mMenu->GetRemainingBudgetText(), nullptr);
    }
    // Undoes SetUp in reverse. The hooks go first so that none can reach a destroyed menu, and the
    // menu goes before the catalogue, whose records it hands out by pointer. The call to
    // RemoveHooks also runs after tests that installed nothing.
    void TearDown() override
    {
        CQorTransevacMenu::RemoveHooks();
        if (mMenu->IsAttached())
            mMenu->Detach();
        mMenu.reset();
        UnitCatalogue::Destroy();
        ECampaignProgress::Destroy();
        // The device forwards to the base fixture's local device, so it must be gone before
        // HudLayoutTest::TearDown runs.
        mMod.reset();
        s_thousands_separator.SetText(mSeparator.c_str());
        HudLayoutTest::TearDown();
    }
    // Opening replaces the order: a second Open with another mission pre-fills from an empty squad
    // and that mission's full budget, as the pre-fill test shows by going from mission 1 to
    // mission 4.
    void Open(int32_t mission)
    {
        mMenu->ShowWithBackground(mission);
        mMenu->SetMission(mission);
    }
    UIQorSquadList& List() { return *mMenu->GetSquadList(); }
    // Names of all entries for the selected department, including those scrolled out of view: the
    // list displays four rows but can hold five.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < List().GetItemCount(); ++i)
            names.push_back(Narrow(List().GetEntry(i)->GetName()));
        return names;
    }
    UIQorSquadListElement& Row(int32_t row)
    {
        auto* element = dynamic_cast<UIQorSquadListElement*>(List().GetRow(row));
        EXPECT_NE(element, nullptr);
        return *element;
    }
    // A left press on the row's picture, as the GUI sends it to the menu.
    void ClickRow(int32_t row) { mMenu->OnEvent(UIKindEvent(kUIEventPress, Row(row).GetSelectButton())); }
    // Slots and the send button act on the release, whereas rows and department buttons act on the
    // press. Sending the wrong kind of event would test nothing.
    void Release(UIBase* source) { mMenu->OnEvent(UIReleaseEvent(source, 0)); }
    // Names in slot order, so comparing the whole vector also checks that the remaining vehicles
    // move down after a removal.
    std::vector<std::string> Vehicles() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < mMenu->GetVehicleCount(); ++i)
            names.push_back(Narrow(mMenu->GetVehicleRecord(i)->GetName()));
        return names;
    }
    // An empty string means the look has no image. That is the case for a slot filled with one of
    // the test's units, whose documents name no picture, and it tells such a slot from one showing
    // the empty-slot image.
    static std::string Picture(const UIGeneralButton* button, int32_t state)
    {
        const ManagedBitmap* image = button->GetLook(state).mImage;
        return image != nullptr ? Narrow(image->GetName()) : std::string();
    }
    std::string Text(const UIStaticText* text) const { return Narrow(text->GetText()); }

    vxtest::TempDir mTemp;
    // Declared before mMenu so that, even without the explicit resets in TearDown, members would
    // be destroyed in the order menu, device, folder.
    std::unique_ptr<TempModDevice> mMod;
    std::unique_ptr<CQorTransevacMenu> mMenu;
    std::string mSeparator;
};

TEST_F(QorTransevacMenuTest, TheTransAidTableKeepsFileOrderVehiclesFirstAndTheFirstMissionOfAnIndex)
{
    const TransAidTable& table = mMenu->GetTransAid();
    // The file has four mission elements with the ids 1, 4, 1 and 5. The second 1 adds neither a
    // key nor its LADDER entry, which leaves three keys.
    ASSERT_EQ(table.size(), 3u);
    const std::vector<TransAidEntry>& first = table.at(1);
    ASSERT_EQ(first.size(), 2u);
    // The file lists the fire fighter before the pumps, yet the vehicle comes first: entries are
    // grouped by kind, and file order holds within each kind.
    EXPECT_TRUE(first[0].isVehicle);
    EXPECT_EQ(Narrow(first[0].unit), "PUMP");
    EXPECT_EQ(first[0].count, 3);
    EXPECT_FALSE(first[1].isVehicle);
    EXPECT_EQ(Narrow(first[1].unit), "FF1");
    ASSERT_EQ(table.at(4).size(), 3u);
    // Counts are stored as read. The -1 marks a unit as listed but not available, and the largest
    // 32-bit value is not cut down here; the slots limit it later, during the pre-fill.
    EXPECT_EQ(table.at(4)[1].count, -1);
    EXPECT_EQ(table.at(4)[0].count, 2147483647);

    struct Case
    {
        const char* name;
        const char* content;
        size_t missions;
        int32_t index;
        size_t entries;
    };
    // A missing id or count does not drop an entry and a missing mission id reads as 0, so the
    // first case yields key 0 with two entries. Unknown elements are skipped, but their mission
    // keeps its key with an empty list. Damaged content gives no missions at all, not even the 5
    // that was already legible.
    const std::vector<Case> cases = {
        {"attributes left out", "<t><mission><vehicle/><person id=\"FF1\"/></mission></t>", 1, 0, 2},
        {"other elements skipped", "<t><m id=\"3\"/><mission id=\"5\"><truck id=\"X\"/></mission></t>", 1, 5,
         0},
        {"damaged", "<t><mission id=\"5\"><vehicle", 0, 0, 0},
        {"empty", "", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = mTemp.Write("table.xml", c.content);
        const TransAidTable read =
            ReadTransAidTable(FSDevice::FromOsPath(file.string()).ToNarrow().GetText());
        ASSERT_EQ(read.size(), c.missions);
        if (c.missions != 0)
        {
            ASSERT_EQ(read.count(c.index), 1u);
            EXPECT_EQ(read.at(c.index).size(), c.entries);
            // None of the cases gives a count, so each entry must have the default of 0.
            for (const TransAidEntry& entry : read.at(c.index))
                EXPECT_EQ(entry.count, 0);
        }
    }
    // A missing file gives an empty table, the same result as an empty one.
    EXPECT_TRUE(ReadTransAidTable("mod:Specs/missing.xml").empty());

    // the modification switch reads the table again
    CQorTransevacMenu::InstallHooks();
    // The file has to change before the hook is called. The reload replaces the table instead of
    // merging into it: the keys 1, 4 and 5 are gone, and mission 9 has a key although it lists no
    // unit.
    mTemp.Write("Specs/transaid.xml", "<transaid><mission id=\"9\"/></transaid>");
    GetModReloadHooks().loadTransAid();
    EXPECT_EQ(mMenu->GetTransAid().size(), 1u);
    EXPECT_EQ(mMenu->GetTransAid().count(9), 1u);
}

TEST_F(QorTransevacMenuTest, ThePreFillStopsAtTheBudgetAndAtTheSlots)
{
    Open(1);
    EXPECT_TRUE(mMenu->IsShown());
    EXPECT_EQ(mMenu->GetMissionIndex(), 1);
    EXPECT_EQ(mMenu->GetInitialBudget(), 2500);
    // two of the three pumps fit the budget, then the fire fighter
    EXPECT_EQ(Vehicles(), (std::vector<std::string>{"PUMP", "PUMP"}));
    ASSERT_EQ(mMenu->GetCrewCount(), 1);
    EXPECT_EQ(Narrow(mMenu->GetCrewRecord(0)->GetName()), "FF1");
    EXPECT_EQ(mMenu->GetCrewRecord(1), nullptr);
    // 2500 less two pumps at 1000 leaves 500, too little for the third. That refusal does not end
    // the pre-fill: the fire fighter at 100 still fits, which leaves 400.
    EXPECT_EQ(mMenu->GetRemainingBudget(), 400);
    EXPECT_EQ(Text(mMenu->GetCurrentBudgetText()), "2.500,-");
    EXPECT_EQ(Text(mMenu->GetRemainingBudgetText()), "400,-");
    EXPECT_EQ(Picture(mMenu->GetVehicleSlot(1), 1), "");
    EXPECT_EQ(Narrow(mMenu->GetVehicleSlot(1)->GetTooltip()), "ID_TOOLTIP_PUMP");
    // Slot 2 is the first one after the two pumps and therefore shows the empty-slot picture.
    EXPECT_EQ(Picture(mMenu->GetVehicleSlot(2), 1), Narrow(mMenu->GetEmptyVehicleImage()));
    EXPECT_EQ(Narrow(mMenu->GetEmptyVehicleImage()), "base:gui/TransEvacMenu/slot_vehicle_empty.dds");
    EXPECT_EQ(Picture(mMenu->GetCrewSlot(1), 0), Narrow(mMenu->GetEmptyCrewImage()));

    // counts far beyond the slots end as soon as they are full
    Open(4);
    // Stopping at full slots is what keeps a count of 2147483647 from looping on. The patrol car
    // with its count of -1 adds nothing, and the sum confirms it: 20000 less 8 pumps (8000) and 12
    // FF2 (3000) is 9000.
    EXPECT_EQ(mMenu->GetVehicleCount(), CQorTransevacMenu::kVehicleSlots);
    EXPECT_EQ(mMenu->GetCrewCount(), CQorTransevacMenu::kCrewSlots);
    EXPECT_EQ(mMenu->GetRemainingBudget(), 20000 - 8 * 1000 - 12 * 250);
}

TEST_F(QorTransevacMenuTest, DepartmentsWithUnitsAreEnabledAndTheFirstIsSelected)
{
    Open(1);
    EXPECT_EQ(Narrow(mMenu->GetSelectedDepartment()), "Fire Dept");
    // Button groups are not numbered like the catalogue's departments: the police units are loaded
    // as department 1, but their button is group 2. The ambulance belongs to mission 5 alone, so
    // its button stays off here.
    const std::vector<bool> enabled = {true, false, true, false};
    for (int32_t group = 0; group < CQorTransevacMenu::kDepartmentCount; ++group)
    {
        SCOPED_TRACE(group);
        EXPECT_EQ(!mMenu->GetDepartmentButton(group)->IsDisabled(), enabled[static_cast<size_t>(group)]);
        EXPECT_EQ(mMenu->GetDepartmentButton(group)->IsChecked(), group == 0);
    }
    // a click on "Police" (group 2) fills the list with its patrol car
    mMenu->OnEvent(UIKindEvent(kUIEventPress, mMenu->GetDepartmentButton(2)));
    EXPECT_EQ(Narrow(mMenu->GetSelectedDepartment()), "Police");
    EXPECT_TRUE(mMenu->GetDepartmentButton(2)->IsChecked());
    EXPECT_FALSE(mMenu->GetDepartmentButton(0)->IsChecked());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"PATROL"}));

    // nothing listed: "Dummy", every department off, an empty list
    Open(3);
    // "Dummy" stands for no selection. Having opened mission 1 before matters: its checked button,
    // its rows and its budget must all be gone.
    EXPECT_EQ(Narrow(mMenu->GetSelectedDepartment()), "Dummy");
    for (int32_t group = 0; group < CQorTransevacMenu::kDepartmentCount; ++group)
    {
        EXPECT_TRUE(mMenu->GetDepartmentButton(group)->IsDisabled());
        EXPECT_FALSE(mMenu->GetDepartmentButton(group)->IsChecked());
    }
    EXPECT_EQ(List().GetItemCount(), 0);
    // Mission 3 names no transevacBudget, so the default of 10000 applies, as it does for mission
    // 2.
    EXPECT_EQ(mMenu->GetInitialBudget(), 10000);
}

TEST_F(QorTransevacMenuTest, RowClicksAddAndASlotClickRemovesMovingTheOthersDown)
{
    // Mission 2 has no transport-aid entry, so the squad starts empty with the full 10000 and the
    // sums below come from the clicks alone.
    Open(2);
    // Vehicles are listed before persons, each in catalogue order. The row numbers clicked in this
    // and other tests depend on it: 0 is PUMP, 1 LADDER, 2 FF1, 3 FF2 and 4 FF3.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"PUMP", "LADDER", "FF1", "FF2", "FF3"}));
    ClickRow(0);
    ClickRow(1);
    ClickRow(0);
    ClickRow(2);
    EXPECT_EQ(Vehicles(), (std::vector<std::string>{"PUMP", "LADDER", "PUMP"}));
    EXPECT_EQ(mMenu->GetCrewCount(), 1);
    // The same row may be ordered repeatedly: 1000 + 1200 + 1000 for the vehicles and 100 for the
    // fire fighter leave 6700.
    EXPECT_EQ(mMenu->GetRemainingBudget(), 10000 - 3200 - 100);

    // Removing the first of three vehicles refunds its 1000, taking the budget from 6700 to 7700.
    // The later ones move down a slot, so the slots' tooltips must follow and slot 2 must look
    // empty again.
    Release(mMenu->GetVehicleSlot(0));
    EXPECT_EQ(Vehicles(), (std::vector<std::string>{"LADDER", "PUMP"}));
    EXPECT_EQ(mMenu->GetRemainingBudget(), 10000 - 2200 - 100);
    EXPECT_EQ(Text(mMenu->GetRemainingBudgetText()), "7.700,-");
    EXPECT_EQ(Narrow(mMenu->GetVehicleSlot(0)->GetTooltip()), "ID_TOOLTIP_LADDER");
    EXPECT_EQ(Narrow(mMenu->GetVehicleSlot(1)->GetTooltip()), "ID_TOOLTIP_PUMP");
    EXPECT_EQ(Narrow(mMenu->GetVehicleSlot(2)->GetTooltip()), "");
    EXPECT_EQ(Picture(mMenu->GetVehicleSlot(2), 1), Narrow(mMenu->GetEmptyVehicleImage()));

    // an empty slot does nothing; the crew slot gives its person back
    Release(mMenu->GetVehicleSlot(5));
    EXPECT_EQ(mMenu->GetVehicleCount(), 2);
    Release(mMenu->GetCrewSlot(0));
    EXPECT_EQ(mMenu->GetCrewCount(), 0);
    // The person's price of 100 comes back as well: 7700 + 100.
    EXPECT_EQ(mMenu->GetRemainingBudget(), 7800);
}

TEST_F(QorTransevacMenuTest, ARefusedAddBlinksTheRemainingBudgetAndAnAcceptedOneStopsIt)
{
    Open(1);
    ASSERT_EQ(mMenu->GetRemainingBudget(), 400);
    const UnitCatalogue& units = *UnitCatalogue::GetInstance();
    // The ladder costs 1200 with 400 left. A refusal changes neither squad nor budget; its visible
    // effect is the blinking, set to run for five seconds.
    EXPECT_FALSE(mMenu->AddVehicle(units.FindVehicle(BLWString(u"LADDER"))));
    EXPECT_TRUE(mMenu->GetRemainingBudgetText()->IsBlinking());
    EXPECT_FLOAT_EQ(mMenu->GetRemainingBudgetText()->GetBlinkTimeLeft(), 5.0f);
    EXPECT_EQ(mMenu->GetVehicleCount(), 2);
    EXPECT_EQ(mMenu->GetRemainingBudget(), 400);
    // A null record is refused like a unit that is too dear, and so is the result of looking up an
    // unknown name.
    EXPECT_FALSE(mMenu->AddVehicle(nullptr));
    // settings for the mission are needed
    EXPECT_FALSE(mMenu->AddCrew(units.FindPersonnel(BLWString(u"nobody"))));

    // FF3 costs 1, so it fits into the 400, and accepting it ends the blinking at once instead of
    // letting the five seconds run out.
    EXPECT_TRUE(mMenu->AddCrew(units.FindPersonnel(BLWString(u"FF3"))));
    EXPECT_FALSE(mMenu->GetRemainingBudgetText()->IsBlinking());
    EXPECT_EQ(mMenu->GetRemainingBudget(), 399);
}

TEST_F(QorTransevacMenuTest, SendingANormalMissionAsksTheControllerToStartIt)
{
    Open(1);
    CQorTransevacMenu::InstallHooks();
    // The input hook follows the menu's visibility: true while it is open, false as soon as
    // sending has hidden it.
    EXPECT_TRUE(GetInputHooks().isUnitTransportMenuShown());
    Release(mMenu->GetSendButton());
    EXPECT_FALSE(mMenu->IsShown());
    EXPECT_FALSE(GetInputHooks().isUnitTransportMenuShown());
    const QOR::Game* game = QOR::Game::GetInstance();
    // For a normal mission the pending load index is the mission's own number. Compare the special
    // mission, where it stays 0.
    EXPECT_EQ(game->GetPendingLoadIndex(), 1u);
    EXPECT_TRUE(game->IsPendingLoad());
    // the squad stays for the helicopter of the mission
    EXPECT_EQ(mMenu->GetVehicleCount(), 2);
}

TEST_F(QorTransevacMenuTest, SendingASpecialMissionResumesTheGameWithTheOrderCleared)
{
    Open(2);
    CQorTransevacMenu::InstallHooks();
    ASSERT_TRUE(CQorTransevacMenu::HooksInstalled());
    ClickRow(0);
    ClickRow(3);
    const GameHooks& hooks = GetGameHooks();
    ASSERT_TRUE(hooks.hasTransportMenu());
    TransportVehicleOrder vehicle;
    // The game pulls the order through hooks by slot index. The vehicle's prototype path and seats
    // come from its unit document, and an index past the last ordered vehicle returns false, which
    // ends the walk.
    ASSERT_TRUE(hooks.transportVehicleOrder(0, vehicle));
    EXPECT_EQ(Narrow(vehicle.mPrototype), "mod:Prototypes/x.k7p");
    EXPECT_EQ(vehicle.mSeats, 6);
    EXPECT_FALSE(hooks.transportVehicleOrder(1, vehicle));
    BLWString person;
    ASSERT_TRUE(hooks.transportPersonOrder(0, person));
    EXPECT_EQ(Narrow(person), "FF2");

    QOR::Game* game = QOR::Game::GetInstance();
    // The game is paused beforehand so that sending has something to resume; without this the
    // check for a running game would prove nothing.
    game->Pause(false, false);
    ASSERT_TRUE(game->IsPaused());
    Release(mMenu->GetSendButton());
    EXPECT_FALSE(game->IsPaused());
    // A special mission is played in the scene already running, so no load may be pending.
    EXPECT_EQ(game->GetPendingLoadIndex(), 0u);
    EXPECT_EQ(mMenu->GetVehicleCount(), 0);
    EXPECT_EQ(mMenu->GetCrewCount(), 0);
    // The hook reads the menu's current order, so once sending has cleared it the first index
    // fails too.
    EXPECT_FALSE(hooks.transportVehicleOrder(0, vehicle));
    EXPECT_FALSE(mMenu->IsShown());
}

TEST_F(QorTransevacMenuTest, ASpecialMissionsSquadRidesInTheFirstTransportHelicopterOfTheScene)
{
    // the pump's prototype, and a helicopter set up before the menu exists
    // for the game (it takes no order then)
    const bool madePrototypes = EPrototypeManager::GetInstance() == nullptr;
    if (madePrototypes)
        EPrototypeManager::Create();
    // The prototype lives on the stack and the directory gets its address. The path it is filed
    // under must equal the one in the unit documents, because that is how an ordered pump finds
    // it.
    EVehiclePrototype pump(BLWString("vehicles"), BLWString("pump"), BLWString("mod:Prototypes/x.k7p"));
    EPrototypeManager::GetInstance()
        ->GetDirectory(pump.GetType(), BLWString(u"known"))
        .Insert(BLWString("mod:Prototypes/x.k7p"), &pump);
    EVehiclePrototype heliPrototype(BLWString("vehicles"), BLWString("heli"),
                                    BLWString("mod:Prototypes/heli.k7p"));
    // The scene takes the helicopter over through AddActor; it is removed below by the scene's
    // Reset, not deleted here.
    auto* heli = new EVehicle(&heliPrototype);
    heli->SetFunctionType(EVFTransEvac::kType);
    ASSERT_EQ(EScene::GetInstance()->AddActor(heli, false), heli);
    auto* evac = dynamic_cast<EVFTransEvac*>(heli->GetEquipment());
    ASSERT_NE(evac, nullptr);
    // The starting count of 0 shows that the two vehicles found later came from sending the order
    // and not from the set-up.
    ASSERT_EQ(evac->CountVehicles(), 0);

    Open(2);
    CQorTransevacMenu::InstallHooks();
    ClickRow(0);
    ClickRow(0);
    Release(mMenu->GetSendButton());
    EXPECT_EQ(evac->CountVehicles(), 2);
    ASSERT_NE(evac->GetVehicle(0), nullptr);
    // The pump on board refers to the very prototype registered above, so the order's path was
    // resolved through the manager's directory.
    EXPECT_EQ(evac->GetVehicle(0)->GetPrototype(), &pump);
    EXPECT_EQ(mMenu->GetVehicleCount(), 0);

    // The scene goes first, since its helicopter and the pumps aboard point at prototypes on this
    // stack. The directory is cleared next, before the pump's address stops being valid.
    EScene::GetInstance()->Reset();
    EPrototypeManager::GetInstance()->GetDirectory(pump.GetType(), BLWString(u"known")).Clear();
    if (madePrototypes)
        EPrototypeManager::Destroy();
}

TEST_F(QorTransevacMenuTest, TheVoiceControlAddsAndRemovesByNameWhileTheMenuIsOpen)
{
    // Fails because the menu is closed: the same unit is accepted once mission 2 is open.
    EXPECT_FALSE(mMenu->AddVehicleByName(BLWString(u"PUMP")));
    Open(2);
    // Names are matched without regard to case, here and in the removals and lookups below.
    EXPECT_TRUE(mMenu->AddVehicleByName(BLWString(u"pump")));
    EXPECT_TRUE(mMenu->AddCrewByName(BLWString(u"FF1")));
    // not in the list of the selected department
    EXPECT_FALSE(mMenu->AddVehicleByName(BLWString(u"PATROL")));
    // ContainsName asks about the list of the selected department, not the order: FF3 was not
    // ordered and is found, while PATROL belongs to another department.
    EXPECT_TRUE(mMenu->ContainsName(BLWString(u"ff3")));
    EXPECT_FALSE(mMenu->ContainsName(BLWString(u"PATROL")));
    EXPECT_TRUE(mMenu->RemoveCrewByName(BLWString(u"ff1")));
    // The one FF1 has already been given back, so a second removal finds nothing and leaves the
    // count at 0.
    EXPECT_FALSE(mMenu->RemoveCrewByName(BLWString(u"ff1")));
    EXPECT_EQ(mMenu->GetCrewCount(), 0);
    EXPECT_EQ(mMenu->GetVehicleCount(), 1);
    mMenu->Hide();
    // The pump is still in the order, as the count above shows, so this refusal comes from the
    // menu being hidden.
    EXPECT_FALSE(mMenu->RemoveVehicleByName(BLWString(u"PUMP")));
    EXPECT_FALSE(mMenu->ContainsName(BLWString(u"PUMP")));
}

TEST_F(QorTransevacMenuTest, TheVoiceHudReachesTheOpenMenu)
{
    // The voice object is given no menu; it finds the open one by itself and reports failure while
    // there is none.
    TransevacVoiceHud voice;
    EXPECT_FALSE(voice.IsTransportMenuOpen());
    EXPECT_FALSE(voice.TransportAddVehicle("PUMP"));
    Open(2);
    EXPECT_TRUE(voice.IsTransportMenuOpen());
    voice.SetTransportTab("Police");
    EXPECT_EQ(Narrow(mMenu->GetSelectedDepartment()), "Police");
    // Picking depends on the tab just chosen: the police list has the patrol car but no pump.
    EXPECT_TRUE(voice.TransportPick("PATROL"));
    EXPECT_FALSE(voice.TransportPick("PUMP"));
    EXPECT_TRUE(voice.TransportAddVehicle("PATROL"));
    EXPECT_TRUE(voice.TransportRemoveVehicle("PATROL"));
    voice.SetTransportTab("Fire Dept");
    EXPECT_TRUE(voice.TransportAddCrew("FF2"));
    EXPECT_TRUE(voice.TransportRemoveCrew("FF2"));
    // Ordered once more so that the squad is not empty when sending; otherwise the count of 0 at
    // the end would say nothing about the order being cleared.
    EXPECT_TRUE(voice.TransportAddCrew("FF2"));
    voice.TransportSend();
    EXPECT_FALSE(voice.IsTransportMenuOpen());
    EXPECT_EQ(QOR::Game::GetInstance()->GetPendingLoadIndex(), 0u) << "a special mission starts nothing";
    EXPECT_EQ(mMenu->GetCrewCount(), 0);
}

// ---------------------------------------------------------------- rows

TEST_F(QorTransevacMenuTest, RowsShowPriceColoursAgainstTheBudgetAndTheCrewCapacity)
{
    Open(2);
    const BLColor white = kWhite;
    const BLColor red = kRed;
    // the pump seats six, the ladder none
    UIStaticBitmap* slots = Row(0).GetSlotsPicture();
    ASSERT_NE(slots, nullptr);
    EXPECT_FALSE(slots->IsSleeping());
    ASSERT_NE(slots->GetBitmap(), nullptr);
    // The seat count goes into the picture's name with two digits, so six seats give slots_06.
    EXPECT_EQ(Narrow(slots->GetBitmap()->GetName()), "base:/Gui/VehicleBrowser/slots_06.dds");
    EXPECT_TRUE(Row(1).GetSlotsPicture()->IsSleeping());
    // A person's row has no seats picture either, although FF1's space is 1.
    EXPECT_TRUE(Row(2).GetSlotsPicture()->IsSleeping());
    EXPECT_EQ(Text(Row(0).GetPriceText()), "1.000,-");
    EXPECT_EQ(Narrow(Row(0).GetSelectButton()->GetTooltip()), "ID_TOOLTIP_PUMP");

    // the patrol car costs 10,000: white at a budget of 10,000, red at 9,999
    mMenu->OnEvent(UIKindEvent(kUIEventPress, mMenu->GetDepartmentButton(2)));
    ASSERT_EQ(Rows(), (std::vector<std::string>{"PATROL"}));
    EXPECT_EQ(Text(Row(0).GetPriceText()), "10.000,-");
    // A price equal to the remaining budget still counts as affordable.
    EXPECT_EQ(Row(0).GetPriceText()->GetTextColor(), white);
    mMenu->OnEvent(UIKindEvent(kUIEventPress, mMenu->GetDepartmentButton(0)));
    // By name, a person can be added only from the selected department's list, hence the switch to
    // the fire department first. FF3 costs 1, which moves the budget just below the patrol car's
    // price.
    ASSERT_TRUE(mMenu->AddCrewByName(BLWString(u"FF3")));
    ASSERT_EQ(mMenu->GetRemainingBudget(), 9999);
    mMenu->OnEvent(UIKindEvent(kUIEventPress, mMenu->GetDepartmentButton(2)));
    EXPECT_EQ(Row(0).GetPriceText()->GetTextColor(), red);
    // Too dear is not the same as unavailable: the row turns red but can still be clicked.
    EXPECT_FALSE(Row(0).GetSelectButton()->IsDisabled());
}

TEST_F(QorTransevacMenuTest, AnUnavailableUnitIsDisabledWithItsTooltipAndAWhitePrice)
{
    Open(4);
    ASSERT_EQ(mMenu->GetRemainingBudget(), 9000);
    mMenu->OnEvent(UIKindEvent(kUIEventPress, mMenu->GetDepartmentButton(2)));
    ASSERT_EQ(Rows(), (std::vector<std::string>{"PATROL"}));
    EXPECT_TRUE(List().GetEntry(0)->notAvailable);
    EXPECT_TRUE(Row(0).GetSelectButton()->IsDisabled());
    EXPECT_EQ(Narrow(Row(0).GetSelectButton()->GetTooltip()), "ID_TOOLTIP_SQUADNOTAVAILABLE");
    // At 10000 against the remaining 9000 this price would be red; being unavailable overrides
    // that and keeps it white.
    EXPECT_EQ(Row(0).GetPriceText()->GetTextColor(), kWhite);
    // and it is marked again after every refill
    List().SetAvailableByName(BLWString(u"patrol"), true);
    EXPECT_FALSE(Row(0).GetSelectButton()->IsDisabled());
    EXPECT_EQ(Row(0).GetPriceText()->GetTextColor(), kRed);
    mMenu->OnEvent(UIKindEvent(kUIEventPress, mMenu->GetDepartmentButton(0)));
    mMenu->OnEvent(UIKindEvent(kUIEventPress, mMenu->GetDepartmentButton(2)));
    EXPECT_TRUE(Row(0).GetSelectButton()->IsDisabled());
}

TEST_F(QorTransevacMenuTest, TheLastDepartmentFilledAndSelectedStillMarksItsUnavailableUnits)
{
    // The ambulance is the sole unit of mission 5, so one department is both the first with units
    // and the last filled. Its mark has to survive that order of steps without any click on a
    // department.
    Open(5);
    ASSERT_EQ(Narrow(mMenu->GetSelectedDepartment()), "Ambulance");
    ASSERT_EQ(Rows(), (std::vector<std::string>{"RTW"}));
    EXPECT_TRUE(List().GetEntry(0)->notAvailable);
    EXPECT_TRUE(Row(0).GetSelectButton()->IsDisabled());
}

TEST_F(QorTransevacMenuTest, TheWheelScrollsOnlyOverTheList)
{
    Open(2);
    ASSERT_EQ(List().GetItemCount(), 5);
    // Five entries over four visible rows leave one step to scroll, so the first visible row can
    // be 0 or 1.
    ASSERT_EQ(List().GetDisplayCount(), 4);
    // The event's source decides: over the send button the list neither takes the wheel nor moves.
    // Over a row's picture, 1001 moves one row down and 1000 one row up.
    EXPECT_FALSE(List().OnEvent(UIWheelEvent(kUIEventGame1001, 1.0f, mMenu->GetSendButton())));
    EXPECT_EQ(List().GetFirstVisible(), 0);
    EXPECT_TRUE(List().OnEvent(UIWheelEvent(kUIEventGame1001, 1.0f, Row(1).GetSelectButton())));
    EXPECT_EQ(List().GetFirstVisible(), 1);
    EXPECT_TRUE(List().OnEvent(UIWheelEvent(kUIEventGame1000, 1.0f, Row(0).GetSelectButton())));
    EXPECT_EQ(List().GetFirstVisible(), 0);
}

// The send button carries its label in the shipped texts, in each look the
// pointer gives it.
TEST_F(QorTransevacMenuTest, TheSendButtonIsLabelledInEveryLook)
{
    // The strings are loaded before a second menu is made. The fixture's own menu was created in
    // SetUp, before this file was added, so it is not the one examined.
    StringsMetaList* strings = StringsMetaList::Create();
    strings->AddFile(BLString("base:lang/any/strings.xml"));
    CQorTransevacMenu labelled;
    ASSERT_TRUE(labelled.Create()) << ConsoleText();
    ASSERT_NE(labelled.GetSendButton(), nullptr);
    // Each look has its own text id, text and font, so a label set for the normal look alone would
    // vanish under the pointer.
    for (int32_t state : {kUIStateNormal, kUIStateHighlighted, kUIStatePressed})
    {
        SCOPED_TRACE(state);
        const auto& look = labelled.GetSendButton()->GetLook(state);
        EXPECT_EQ(Narrow(look.mTextId), "ID_TRANSEVAC_SEND");
        EXPECT_EQ(Narrow(look.mText), "Send");
        EXPECT_FALSE(look.mFont.IsEmpty());
    }
    StringsMetaList::Destroy();
}

} // namespace
} // namespace guitest
