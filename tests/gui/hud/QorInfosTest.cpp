// The info bar over the shipped layout and small scenes written by the
// test: its slide, the close countdown, what it shows for the selection,
// the state bar and status icons by life state, contamination and energy,
// and the portrait table.

#include "gui/hud/QorInfos.h"
#include "../GuiTestFixture.h"

#include "game/controller/Game.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/FSDeviceMod.h"
#include "gui/front/QorSettings.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "support/VxTest.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

// Runs the info bar inside a small world made anew for every test: a file system over a temporary
// folder, a scene, a game with a mission, and actors added by the Vehicle and Person helpers. An
// object reaches the bar in two ways: a test selects actors and lets the frames of Run pick them
// up, or it calls ShowObject and then UpdateStatus without any frame. Many tests walk a table of
// cases over one bar and one scene, so the actors of earlier cases are still there in later ones.
// SetUp builds the layers from the file system upwards, and TearDown also puts back the settings
// that outlive a test.
class QorInfosTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        // Kept so that TearDown can put the setting back for the tests that follow.
        mExecDir = fs_execdir.GetWideText();
        std::filesystem::create_directories(mDir.Path() / "bin");
        std::filesystem::create_directories(mDir.Path() / "data/gui/infobar");
        // The layout is copied, so a test can delete or add files without touching the source
        // tree.
        std::filesystem::copy_file(vxtest::SourceDir() / "data/data/gui/infobar/infobar.xml",
                                   mDir.Path() / "data/gui/infobar/infobar.xml");
        // The base device is made after this line, so that "base:" paths lead into the data folder
        // beside the temporary bin folder.
        fs_execdir.SetWideText(FSDevice::FromOsPath((mDir.Path() / "bin").string() + "/"));
        mBase = std::make_unique<FSDeviceBase>();
        // pictures load through the devices, as in the program
        kit::GetTextureManager().Clear();
        InstallKitFileReader();
        BitmapManager::Create();
        EScene::Create();
        ERouteFinder::Create();
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(0);
        // The game is given the mission, and the fixture keeps only a plain pointer for switching
        // cut-scene mode; it never deletes it.
        mMission = new EMission();
        game->SetMission(mMission);
        // With this on, the frames take the shown object from the scene's selection. One test
        // turns it off, so both SetUp and TearDown set it.
        k7_poll_selinfo.SetBool(true);
        // The bar is made but not shown; each test shows it when its own files and scene are
        // ready.
        mBar = std::make_unique<CQorInfos>();
    }
    void TearDown() override
    {
        // Tests may end with a bar that was detached or never shown.
        if (mBar->IsAttached())
            mBar->Detach();
        mBar.reset();
        BitmapManager::Destroy();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
        EScene::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        // The base device goes before the folder setting it was made with is put back, and the
        // local device and file system follow.
        mBase.reset();
        fs_execdir.SetWideText(mExecDir);
        mLocal.reset();
        BLFileSystem::Destroy();
        k7_poll_selinfo.SetBool(true);
        GuiTest::TearDown();
    }

    // The bar made closed, as the in-game set makes it, and set sliding
    // open (the next frames move it).
    void StartOpening()
    {
        mBar->ShowInstantly();
        ASSERT_TRUE(mBar->IsAttached()) << ConsoleText();
        // Starting from the closed end makes ToggleOpen an opening; without it the toggle's
        // direction would depend on the state the bar was made in.
        mBar->SnapClosed();
        mBar->ToggleOpen();
        ASSERT_TRUE(mBar->IsOpen());
    }
    void Open()
    {
        StartOpening();
        // Half a second is well beyond the slide's 0.15 s, so the bar stands fully open
        // afterwards.
        Run(*mBar, 0.5f, 0.05f);
    }
    EVehicle* Vehicle(int32_t functionType, bool select, EVehiclePrototype* prototype = nullptr)
    {
        // Without a prototype argument the vehicle is an mEngine, so two such calls give two
        // vehicles of one prototype.
        auto* vehicle = new EVehicle(prototype != nullptr ? prototype : mEngine.get());
        vehicle->mCommandable = true;
        vehicle->SetFunctionType(functionType);
        // AddActor hands back the same pointer when the scene has accepted the actor; the helper
        // keeps no ownership of it.
        EXPECT_EQ(EScene::GetInstance()->AddActor(vehicle, false), vehicle);
        if (select)
        {
            EXPECT_TRUE(EScene::GetInstance()->AddToSelection(vehicle, false));
        }
        return vehicle;
    }
    EPerson* Person(int32_t role, bool select)
    {
        auto* person = new EPerson(mCivilian.get());
        person->SetRole(role);
        // The person joins the scene before it can be selected, and the tests take its id only
        // after this call.
        EXPECT_EQ(EScene::GetInstance()->AddActor(person, false), person);
        if (select)
        {
            EXPECT_TRUE(EScene::GetInstance()->AddToSelection(person, false));
        }
        return person;
    }
    bool Shown(const char* path) const
    {
        // The path joins element ids with slashes, starting below the bar. A missing element fails
        // the test and counts as hidden, so a misspelt path cannot pass as one that is merely
        // asleep.
        UIElement* element = mBar->FindElement(path);
        EXPECT_NE(element, nullptr) << path;
        return element != nullptr && !element->IsSleeping();
    }
    float Height(const char* path) const
    {
        UIElement* element = mBar->FindElement(path);
        // No element has a height of -1, so a missing one cannot match an expected height.
        return element != nullptr ? element->GetHeight() : -1.0f;
    }
    std::string Detail() const { return BLString(mBar->GetDetailText()).GetText(); }

    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<FSDeviceBase> mBase;
    BLWString mExecDir;
    EMission* mMission = nullptr;
    // The actors are built on plain pointers to these prototypes. As members they outlive the
    // scene, which TearDown destroys before the fixture itself goes.
    std::unique_ptr<EVehiclePrototype> mEngine = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("lf"), BLWString("mod:Prototypes/Vehicles/lf.k7p"));
    std::unique_ptr<EVehiclePrototype> mVan = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("van"), BLWString("mod:Prototypes/Vehicles/van.k7p"));
    std::unique_ptr<EPersonPrototype> mCivilian = std::make_unique<EPersonPrototype>(
        BLWString("persons"), BLWString("civilian"), BLWString("mod:Prototypes/Persons/civilian.k7p"));
    std::unique_ptr<CQorInfos> mBar;
};

TEST_F(QorInfosTest, CreateLoadsTheLayoutAndSetsTheSlide)
{
    mBar->ShowInstantly();
    ASSERT_TRUE(mBar->IsAttached()) << ConsoleText();
    // The bar is centred at (1024 - 383) / 2 = 320.5. Open, its top is at 555; closed, it is at
    // 710, so 58 units stay visible and the closed offset is 155.
    EXPECT_FLOAT_EQ(mBar->GetOpenX(), (1024.0f - 383.0f) / 2.0f);
    EXPECT_FLOAT_EQ(mBar->GetOpenY(), 768.0f - 213.0f);
    EXPECT_FLOAT_EQ(mBar->GetOpenY() + mBar->GetClosedOffsetY(), 768.0f - 58.0f);
    EXPECT_FLOAT_EQ(mBar->GetDuration(), 0.15f);
    // These parts must be asleep before any object was shown, including btnClose, although the bar
    // has not been opened or closed yet.
    for (const char* hidden :
         {"btnClose", "dlg/selection/selected", "dlg/selection/selstate", "dlg/info/selstate",
          "dlg/selection/dead", "dlg/transports", "dlg/passengers/seat0"})
        EXPECT_FALSE(Shown(hidden)) << hidden;

    // Only the temporary copy is removed. The bar already shown has its layout; the new one has to
    // fail in Create and report it on the console.
    std::filesystem::remove(mDir.Path() / "data/gui/infobar/infobar.xml");
    CQorInfos missing;
    EXPECT_FALSE(missing.Create());
    EXPECT_NE(ConsoleText().find("?infobar.xml failed"), std::string::npos) << ConsoleText();
}

// With nothing shown the open bar closes after 4 s of frame time outside
// cut-scenes; a shown object freezes the countdown, a manual close ends it.
TEST_F(QorInfosTest, AnEmptyBarClosesAfterFourSeconds)
{
    // A pending countdown and an open bar are separate results: with an object the countdown stays
    // pending but stands still, and in a cut-scene it is not armed at all.
    const struct
    {
        const char* what;
        float seconds;
        bool selectAtTwo;
        bool closeAtTwo;
        bool cutscene;
        bool open;
        bool pending;
    } cases[] = {
        // the first frame arms the countdown, the later ones run it
        {"3.9 s", 3.9f, false, false, false, true, true},
        {"4.3 s", 4.3f, false, false, false, false, false},
        {"an object at 2 s", 6.0f, true, false, false, true, true},
        {"closed by hand at 2 s", 6.0f, false, true, false, false, false},
        {"in a cut-scene", 6.0f, false, false, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The case before may have left its vehicle selected, which would hold the countdown from
        // the start.
        EScene::GetInstance()->ClearSelection(false);
        mMission->SetCutsceneMode(c.cutscene);
        mBar = std::make_unique<CQorInfos>();
        // StartOpening and not Open, because Open would spend half a second of frames that the
        // case's time does not count.
        StartOpening();
        // All cases share the first two seconds; what happens then tells them apart.
        Run(*mBar, 2.0f, 0.1f);
        if (c.selectAtTwo)
            Vehicle(5, true);
        if (c.closeAtTwo)
        {
            // The toggle closes the bar, and the half second lets the slide finish. That time is
            // part of the case's total.
            mBar->ToggleOpen();
            Run(*mBar, 0.5f, 0.05f);
        }
        // What remains of the total: 6.0 - 2.5 = 3.5 s after a manual close, and 4.3 - 2.0 = 2.3 s
        // for a case without one.
        Run(*mBar, c.seconds - (c.closeAtTwo ? 2.5f : 2.0f), 0.1f);
        EXPECT_EQ(mBar->IsOpen(), c.open);
        EXPECT_EQ(mBar->IsClosePending(), c.pending);
        // The next case replaces mBar, so the old bar leaves the screen before it is destroyed.
        mBar->Detach();
    }
}

TEST_F(QorInfosTest, TheBarFollowsASelectionOfOnePrototype)
{
    Open();
    EVehicle* first = Vehicle(5, true);
    Vehicle(5, true);
    // The run is as long as its step, so a single frame has to pick up the selection.
    Run(*mBar, 0.1f, 0.1f);
    // Two vehicles of one prototype are shown through the one selected first.
    EXPECT_EQ(mBar->GetInfoObject(), first);
    EXPECT_TRUE(Shown("dlg/transports"));
    // A person among the vehicles makes the selection mixed, and the bar then shows no object at
    // all.
    Person(kPersonRoleCivilian, true);
    Run(*mBar, 0.1f, 0.1f);
    EXPECT_EQ(mBar->GetInfoObject(), nullptr);
    EXPECT_FALSE(Shown("dlg/selection/selected"));
}

TEST_F(QorInfosTest, ACarriedPersonShowsItsCarrierWithTheCarriedOneBeside)
{
    Open();
    EPerson* medic = Person(kPersonRoleSquad, false);
    EPerson* victim = Person(kPersonRoleCivilian, true);
    victim->mLifeState = 1;
    victim->mCarried = 1;
    // The link is stored on both sides: the carried person names its carrier and the carrier names
    // whom it carries. Setting one side alone would leave the pair inconsistent.
    victim->mCarrierPersonId = medic->GetId();
    medic->mCarriedPersonId = victim->GetId();
    // The carried victim is passed in, and its own details appear in the info part beside its
    // carrier.
    mBar->ShowObject(victim);
    EXPECT_TRUE(Shown("dlg/info"));
    EXPECT_TRUE(Shown("dlg/info/selectedinfo"));
    EXPECT_EQ(Detail(), "ID_NOT_CLASSIFIED");
    EXPECT_FALSE(Shown("dlg/info/selstate"));
    // Classifying the victim has no effect on the display by itself; the next ShowObject brings up
    // the state bar.
    victim->mClassified = 1;
    mBar->ShowObject(victim);
    EXPECT_TRUE(Shown("dlg/info/selstate"));
}

// The state bar and the transport indicator of a person by life state,
// classification, life ratio and contamination.
TEST_F(QorInfosTest, ThePersonsBarAndTransportIndicator)
{
    Open();
    // A full bar is 60 high. For patients it follows life out of 1000, so 740 gives 44.4. The
    // transport limit includes 0.75 itself, and contamination blocks transport even at 0.9. The
    // unhurt person's bar follows energy, 500 out of 1000 giving 30, although life is full. A dead
    // person gets the full height in spite of a life of 0.
    const struct
    {
        const char* what;
        int32_t role;
        int32_t lifeState;
        bool classified;
        float life;
        bool contaminated;
        bool bar;
        float height;
        bool transportable;
        const char* detail;
    } cases[] = {
        {"an unclassified injured civilian", kPersonRoleCivilian, 1, false, 500.0f, false, false, 0.0f, false,
         "ID_VICTIM_UNKNOWN"},
        {"a patient at 0.74", kPersonRoleCivilian, 1, true, 740.0f, false, true, 0.74f * 60.0f, false, ""},
        {"a patient at 0.75", kPersonRoleCivilian, 1, true, 750.0f, false, true, 0.75f * 60.0f, true, ""},
        {"a contaminated patient", kPersonRoleCivilian, 1, true, 900.0f, true, true, 0.9f * 60.0f, false, ""},
        {"an unhurt person", kPersonRoleSquad, 0, true, 1000.0f, false, true, 0.5f * 60.0f, false, ""},
        {"a dead person", kPersonRoleCivilian, 3, true, 0.0f, false, true, 60.0f, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPerson* person = Person(c.role, false);
        person->mLifeState = c.lifeState;
        person->mClassified = c.classified ? 1 : 0;
        person->mLife = c.life;
        // Energy is the same in every case and differs from each life value, so the height shows
        // which of the two the bar was taken from.
        person->mEnergy = 500.0f;
        person->mContaminated[kContaminationChemical] = c.contaminated ? 1 : 0;
        mBar->ShowObject(person);
        // No frames run here, so the status has to be refreshed by hand after the object was set.
        mBar->UpdateStatus();
        EXPECT_EQ(Detail(), c.detail);
        EXPECT_EQ(Shown("dlg/selection/selstate"), c.bar);
        if (c.bar)
        {
            EXPECT_NEAR(Height("dlg/selection/selstate"), c.height, 0.01f);
        }
        // The indicator is checked only for classified injured persons, where exactly one of its
        // on and off pictures is awake.
        if (c.lifeState == 1 && c.classified)
        {
            EXPECT_EQ(Shown("dlg/selection/transprtwon"), c.transportable);
            EXPECT_EQ(Shown("dlg/selection/transprtwoff"), !c.transportable);
            EXPECT_TRUE(Shown("dlg/selection/transprtw"));
        }
        EXPECT_EQ(Shown("dlg/selection/contam"), c.contaminated);
        EXPECT_EQ(Shown("dlg/selection/dead"), c.lifeState == 3);
    }
}

TEST_F(QorInfosTest, AVehiclesRepairIconsAndBar)
{
    Open();
    // The heights are energy out of 5000 times 60. At exactly 10 % a civil vehicle shows the
    // full-height defect bar, while 11 % gives the ordinary 6.6. For the squad vehicle, 500 still
    // brings the repair icon and 499 no longer does, so that limit belongs to the repairable side.
    const struct
    {
        const char* what;
        int32_t functionType;
        float energy;
        bool repair;
        float height;
    } cases[] = {
        {"a squad vehicle at 10 %", 5, 500.0f, true, 0.1f * 60.0f},
        {"a civil vehicle at 10 %: red defect bar", 0, 500.0f, true, 60.0f},
        {"a civil vehicle at 11 %", 0, 550.0f, true, 0.11f * 60.0f},
        {"a squad vehicle below 10 %", 5, 499.0f, false, 499.0f / 5000.0f * 60.0f},
        {"a whole vehicle", 5, 5000.0f, false, 60.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehicle* vehicle = Vehicle(c.functionType, false);
        vehicle->mEnergy = c.energy;
        mBar->ShowObject(vehicle);
        mBar->UpdateStatus();
        EXPECT_EQ(Shown("dlg/selection/transrep"), c.repair);
        EXPECT_EQ(Shown("dlg/selection/transrepon"), c.repair);
        EXPECT_NEAR(Height("dlg/selection/selstate"), c.height, 0.01f);
    }
}

// Clicking a seat makes its person leave, except from a helicopter in the
// air; a person taken out of a transport place waits 10 s.
TEST_F(QorInfosTest, ASeatClickLetsThePersonOutOfALandedHelicopter)
{
    Open();
    // The actions are those expected in the person's list, in order; an empty list means that the
    // click left the person seated. The last member's default lets the first rows leave it out.
    const struct
    {
        const char* what;
        bool landed;
        bool transport;
        std::vector<std::string> actions;
        bool placeholder = false;
    } cases[] = {
        {"a crew seat in flight", false, false, {}},
        {"a transport place in flight", false, true, {}},
        {"a crew seat after landing", true, false, {"EActionLeaveCar"}},
        {"a transport place after landing", true, true, {"EActionLeaveCar", "EActionWait"}},
        {"a placeholder in a crew seat", true, false, {}, true},
        {"a placeholder in a transport place", true, true, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVehicle* heli = Vehicle(16, false);
        heli->mLanded = c.landed;
        // Both kinds of place are set up in every case, so the flag in the table alone decides
        // where the person sits.
        heli->SetNumSeats(2, true);
        heli->SetNumTransportPlaces(2, true);
        EPerson* person = Person(kPersonRoleSquad, false);
        // A dummy person only fills the place, and a click must not order it out even after
        // landing.
        person->SetDummy(c.placeholder);
        ASSERT_TRUE(c.transport ? heli->AddTransported(person) : heli->AddPassenger(person));
        mBar->ShowObject(heli);
        mBar->UpdateStatus();
        // The vehicle is new and empty, so its one person sits in the first place of the row.
        UIElement* seat = mBar->FindElement(c.transport ? "dlg/transports/seat0" : "dlg/passengers/seat0");
        ASSERT_NE(seat, nullptr);
        // The click counts as handled even when nobody may leave.
        EXPECT_TRUE(mBar->OnEvent(UIReleaseEvent(seat, kUIButtonLeft)));
        // The class names are compared as a whole list, so an extra action or a wrong order fails
        // too.
        std::vector<std::string> actions;
        for (int32_t i = 0; i < person->GetActionList().GetCount(); ++i)
            actions.emplace_back(person->GetActionList().GetAt(i)->GetClassName());
        EXPECT_EQ(actions, c.actions);
    }
}

// The seats' looks: one picture on every state for those who cannot be let
// out, the three pictures of a seat for the others; a transport place's
// person with a portrait name but no unit in this mission takes the
// generic three.
TEST_F(QorInfosTest, SeatLooksFollowWhoSitsThere)
{
    // This spelling differs from the layout's folder by a capital letter. On a case-sensitive file
    // system it is a second folder; elsewhere the call finds the existing one and does nothing.
    std::filesystem::create_directories(mDir.Path() / "data/gui/Infobar");
    for (const char* name : {"icon_infobar_on.dds", "icon_infobar_ov.dds", "icon_infobar_cl.dds"})
        std::filesystem::copy_file(vxtest::SourceDir() / "data/media/gui/Infobar" / name,
                                   mDir.Path() / "data/gui/Infobar" / name);
    // The key is the path that mCivilian was made with, so the record applies to every person made
    // by the helper.
    const std::filesystem::path portraits = mDir.Write(
        "portraits.xml", "<portraits><portrait prototype='mod:Prototypes/Persons/civilian.k7p' big='medic' "
                         "text='MEDIC'/></portraits>");
    Open();
    const std::string on = "base:gui/Infobar/icon_infobar_on.dds";
    const std::string over = "base:gui/Infobar/icon_infobar_ov.dds";
    const std::string pressed = "base:gui/Infobar/icon_infobar_cl.dds";
    // The fourth and the sixth row differ only in the portrait: an injured person in a transport
    // place has the one fixed picture without it and the three pictures with it.
    const struct
    {
        const char* what;
        bool transport;
        bool portrait;
        bool placeholder;
        int32_t lifeState;
        bool dog;
        // the looks of the normal, highlighted and pressed states
        std::vector<std::string> looks;
    } cases[] = {
        {"a crew member", false, false, false, 0, false, {on, over, pressed}},
        {"a placeholder in a crew seat", false, false, true, 0, false, {on, on, on}},
        {"an injured crew member", false, false, false, 1, false, {on, on, on}},
        {"a carried patient without a portrait", true, false, false, 1, false, {on, on, on}},
        {"a carried person without a portrait", true, false, false, 0, false, {on, over, pressed}},
        {"a carried person with a portrait name but no unit",
         true,
         true,
         false,
         1,
         false,
         {on, over, pressed}},
        // the dog's own picture lives in the modification, which this test has not
        {"a rescue dog in a transport place", true, false, false, 0, true, {"", "", ""}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Loading from a path that does not exist empties the table, so the portrait of another
        // case cannot carry over.
        mBar->LoadPortraits(c.portrait ? BLString(FSDevice::FromOsPath(portraits.string())).GetText()
                                       : "nowhere:portraits.xml");
        EVehicle* vehicle = Vehicle(5, false);
        vehicle->SetNumSeats(2, true);
        vehicle->SetNumTransportPlaces(2, true);
        EPerson* person = Person(kPersonRoleSquad, false);
        person->SetDummy(c.placeholder);
        person->mLifeState = c.lifeState;
        // Written in every case, the false ones too, so the result does not hang on what the role
        // held before.
        person->GetRole()->mIsRescueDog = c.dog ? 1 : 0;
        ASSERT_TRUE(c.transport ? vehicle->AddTransported(person) : vehicle->AddPassenger(person));
        mBar->ShowObject(vehicle);
        mBar->UpdateStatus();
        // The looks belong to UIGeneralButton, so the element found by path is cast; a seat of
        // another type fails at the assertion below.
        auto* seat = dynamic_cast<UIGeneralButton*>(
            mBar->FindElement(c.transport ? "dlg/transports/seat0" : "dlg/passengers/seat0"));
        ASSERT_NE(seat, nullptr);
        EXPECT_FALSE(seat->IsSleeping());
        std::vector<std::string> looks;
        for (int32_t state : {kUIStateNormal, kUIStateHighlighted, kUIStatePressed})
        {
            const ManagedBitmap* image = seat->GetLook(state).mImage;
            // A state without a picture is listed as an empty name, which is what the dog's row
            // expects for all three.
            looks.emplace_back(image != nullptr ? BLString(image->GetName()).GetText() : "");
        }
        EXPECT_EQ(looks, c.looks);
    }
}

// The monitor of a treated patient: a beating heart scrolls two curves
// that show only inside the window; a flat line shows one curve.
TEST_F(QorInfosTest, TheMonitorOfATreatedPatient)
{
    // The medic is set by hand and nothing is selected; with polling on, the frames below would
    // follow the empty selection instead.
    k7_poll_selinfo.SetBool(false);
    Open();
    const struct
    {
        const char* what;
        float life;
        bool curve0;
        bool curve1;
    } cases[] = {
        {"a beating heart", 500.0f, false, true},
        {"a flat line", 0.0f, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPerson* medic = Person(kPersonRoleSquad, false);
        EPerson* patient = Person(kPersonRoleCivilian, false);
        patient->mClassified = 1;
        patient->mLifeState = 1;
        patient->mLife = c.life;
        // The medic is the object shown, and the monitor finds the patient through this id.
        medic->SetPatient(patient->GetId());
        mBar->SetInfoObject(medic, true);
        // Thirty frames move the curves far enough to show both the scrolling and the step back.
        Run(*mBar, 3.0f, 0.1f);
        ASSERT_TRUE(Shown("dlg/info/ekg"));
        EXPECT_EQ(Shown("dlg/info/ekg/0"), c.curve0);
        EXPECT_EQ(Shown("dlg/info/ekg/1"), c.curve1);
        const float x1 = mBar->FindElement("dlg/info/ekg/1")->GetOwnState().GetLeft();
        const float x0 = mBar->FindElement("dlg/info/ekg/0")->GetOwnState().GetLeft();
        // For the beating heart, 55 * 3 = 165, so x0 = -921.6 - 165 + 409.6 = -677 and x1 = -677 +
        // 512 = -165. At these places only the second curve is awake.
        if (c.life > 0.0f)
        {
            // 3 s at 55 a second from -921.6, raised by steps of 409.6
            EXPECT_NEAR(x0, -921.6f - 165.0f + 409.6f, 0.5f);
            EXPECT_NEAR(x1, x0 + 512.0f, 0.01f);
        }
        else
        {
            EXPECT_FLOAT_EQ(mBar->GetEcgA(), -409.6f);
            // The bound is -409.6 less a small tolerance: the first curve must stand at least 512
            // to the right of the beating heart's starting point.
            EXPECT_GT(x0, -921.6f + 512.0f - 0.01f);
        }
    }
}

TEST_F(QorInfosTest, AtomicContaminationWinsOverChemical)
{
    Open();
    EPerson* person = Person(kPersonRoleCivilian, false);
    person->mClassified = 1;
    // Both kinds are set at once, and the offset and the file name must both be those of the
    // atomic one.
    person->mContaminated[kContaminationAtomic] = 1;
    person->mContaminated[kContaminationChemical] = 1;
    mBar->ShowObject(person);
    mBar->UpdateStatus();
    ASSERT_TRUE(Shown("dlg/selection/contam"));
    EXPECT_FLOAT_EQ(mBar->FindElement("dlg/selection/contam")->GetOwnState().GetOffsetX(), 10.0f);
    EXPECT_EQ(std::string(BLString(mBar->GetContamFile(false)).GetText()), "mod:Textures/contam_atomic.dds");
}

// In a network game another player's unit gives the info line its owner's
// name; the own unit, a unit without a name and a single
// player game do not.
TEST_F(QorInfosTest, AnotherPlayersUnitNamesItsOwner)
{
    // a portrait whose picture exists, so that the person gets a name
    const std::string picture =
        BLString(
            FSDevice::FromOsPath((vxtest::SourceDir() / "data/media/gui/Infobar/civil_male.dds").string()))
            .GetText();
    const std::filesystem::path portraits = mDir.Write(
        "portraits.xml", "<portraits><portrait prototype='mod:Prototypes/Persons/civilian.k7p' big='" +
                             picture + "' text='MEDIC'/></portraits>");
    Open();
    QOR::Game* game = QOR::Game::GetInstance();
    // Only the slots 1 and 2 get names. The player is in slot 2 during the network cases, so "Ben"
    // would appear if the own unit were named by mistake.
    game->SetPlayerName(1, BLWString(u"Anna"));
    game->SetPlayerName(2, BLWString(u"Ben"));
    // Each row after the first changes one condition that takes the owner's name away. In the
    // third the owner is still "Anna", but without a portrait the person has no name to add it to.
    // In the last the owner differs from the local player, yet the game type rules the name out.
    const struct
    {
        const char* what;
        int32_t gameType;
        int32_t localPlayer;
        int32_t owner;
        bool named;
        const char* ownerName;
    } cases[] = {
        {"a unit of the other player", 1, 2, 1, true, "Anna"},
        {"a unit of the player's own", 1, 2, 2, true, ""},
        {"a unit of the other player without a name", 1, 2, 1, false, ""},
        {"a unit of a slot outside the four", 1, 2, 7, true, ""},
        {"a single player game", 0, 0, 1, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The missing path clears the table for the nameless person, as the bar keeps its
        // portraits from case to case.
        mBar->LoadPortraits(c.named ? BLString(FSDevice::FromOsPath(portraits.string())).GetText()
                                    : "nowhere:portraits.xml");
        game->SetGameType(c.gameType);
        game->SetLocalPlayerIndex(c.localPlayer);
        EPerson* person = Person(kPersonRoleSquad, false);
        person->SetOwner(c.owner);
        mBar->ShowObject(person);
        EXPECT_EQ(BLString(mBar->GetOwnerName()).GetText(), std::string(c.ownerName));
        // the next object starts without an owner
        mBar->ShowObject(nullptr);
        EXPECT_TRUE(mBar->GetOwnerName().IsEmpty());
    }
    game->SetGameType(0);
    game->SetLocalPlayerIndex(0);
}

TEST_F(QorInfosTest, ThePortraitTableKeepsTheFirstRecordOfAKey)
{
    const std::filesystem::path file =
        mDir.Write("portraits.xml", "<portraits>"
                                    "<portrait unit='LF' text='NOKEY'/>"
                                    "<portrait prototype='mod:a.k7p' text='FIRST'/>"
                                    "<portrait prototype='MOD:A.K7P' text='SECOND'/>"
                                    "<note prototype='mod:b.k7p'/>"
                                    "<portrait prototype='FIREHOSE' unit='Hose'/>"
                                    "</portraits>");
    mBar->LoadPortraits(BLString(FSDevice::FromOsPath(file.string())).GetText());
    // Two of the six elements count: the one without a prototype has no key, the upper-case one
    // repeats a key, since case is ignored, and the note is no portrait. That leaves "mod:a.k7p"
    // and "FIREHOSE".
    EXPECT_EQ(mBar->GetPortraitCount(), 2);
    // The lookup ignores case as well, and the text of the first record shows that the second did
    // not replace it.
    const CQorInfos::PortraitRecord* first = mBar->FindPortrait(BLWString("mod:A.k7p"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(BLString(first->mNameTextId).GetText()), "ID_NAME_FIRST");
    EXPECT_EQ(mBar->FindPortrait(BLWString("mod:b.k7p")), nullptr);
    // an unknown unit names the record but gives no folder or tooltip
    const CQorInfos::PortraitRecord* hose = mBar->FindPortrait(BLWString(CQorInfos::EquipmentKey(0x100)));
    ASSERT_NE(hose, nullptr);
    // This record has no text, so its name id is built from the unit: "ID_NAME_" and "Hose".
    EXPECT_EQ(std::string(BLString(hose->mNameTextId).GetText()), "ID_NAME_Hose");
    EXPECT_TRUE(hose->mUnitFolder.IsEmpty());
    // A value without an equipment key gives an empty string and not a null pointer.
    EXPECT_STREQ(CQorInfos::EquipmentKey(0x3), "");
}

// The save game keeps whether the bar is open; the loaded state snaps in and
// the open and close buttons follow it.
TEST_F(QorInfosTest, TheSaveGameKeepsWhetherTheBarIsOpen)
{
    CQorInfos::InstallHooks();
    // The entry is read from the hook table after InstallHooks, and the test saves and loads
    // through it as the save game would.
    const SceneArchivePart& part = GetSaveGameHooks().infoBar;
    ASSERT_TRUE(part.IsInstalled());
    mBar->ShowInstantly();
    ASSERT_TRUE(mBar->IsAttached()) << ConsoleText();
    // Both states are tried, since a reader that always opened or always closed the bar would pass
    // one of them.
    for (const bool saved : {true, false})
    {
        SCOPED_TRACE(saved ? "saved open" : "saved closed");
        // Every round starts closed, whatever the one before left, so the toggle below can only
        // open.
        mBar->SnapClosed();
        if (saved)
        {
            mBar->ToggleOpen();
            Run(*mBar, 0.5f, 0.05f);
        }
        EMemoryArchive archive;
        ASSERT_TRUE(part.write(&archive));
        // the bar is turned the other way before the game is loaded
        mBar->ToggleOpen();
        Run(*mBar, 0.5f, 0.05f);
        // Checks the premise: if the bar already stood as saved, the read below would prove
        // nothing.
        ASSERT_NE(mBar->IsOpen(), saved);
        ASSERT_TRUE(part.read(&archive));
        EXPECT_EQ(mBar->IsOpen(), saved);
        EXPECT_EQ(Shown("btnClose"), saved);
        EXPECT_EQ(Shown("btnOpen"), !saved);
        // already in place: no slide follows
        EXPECT_FLOAT_EQ(mBar->GetPosY(), mBar->GetOpenY() + (saved ? 0.0f : mBar->GetClosedOffsetY()));
        // a save body that ends before the flag fails and changes nothing
        EXPECT_FALSE(part.read(&archive));
        EXPECT_EQ(mBar->IsOpen(), saved);
    }

    // without a bar a closed flag is written and a read one dropped
    mBar->Detach();
    // The hooks stay installed without a bar and must still handle the flag, so that whatever
    // follows in a save body is read from the right place.
    mBar.reset();
    EMemoryArchive alone;
    ASSERT_TRUE(part.write(&alone));
    bool open = true;
    ASSERT_GT(alone.ReadBool(&open), 0);
    EXPECT_FALSE(open);
    // The flag written by the hook was read off above, so the archive now holds this one alone.
    alone.WriteBool(true);
    EXPECT_TRUE(part.read(&alone));
    // The dropped flag was still taken out of the archive, so a second read finds nothing and
    // fails.
    EXPECT_FALSE(part.read(&alone));
    // TearDown calls through mBar, so there has to be a bar again, even one never shown.
    mBar = std::make_unique<CQorInfos>();

    // The fixture's TearDown does not remove the bar's hooks, so each test that installs them does
    // so itself.
    CQorInfos::RemoveHooks();
    EXPECT_FALSE(GetSaveGameHooks().infoBar.IsInstalled());
    EXPECT_FALSE(CQorInfos::HooksInstalled());
}

// Reading the modification's tables again reads the portraits again, also
// once the campaign has chained its share behind the bar's.
TEST_F(QorInfosTest, TheModificationsTablesReloadThePortraits)
{
    // Gives the "mod:" paths a device over the temporary folder. It is local to the test and so
    // gone before TearDown takes down the file system.
    FSDeviceMod mod;
    // The bar's hook goes in before the campaign is created, so that the campaign finds it there
    // and chains its own share to it.
    CQorInfos::InstallHooks();
    mBar->ShowInstantly();
    ASSERT_TRUE(mBar->IsAttached()) << ConsoleText();
    EXPECT_EQ(mBar->GetPortraitCount(), 0);
    // Destroys the campaign even when a failed assertion leaves the test early. It also runs after
    // the explicit Destroy further down, so that call may come twice.
    struct Drop
    {
        ~Drop() { ECampaignProgress::Destroy(); }
    } drop;
    ECampaignProgress::Create();
    // A reload replaces the table and does not add to it: after the second file "mod:a.k7p" is
    // gone and the count is 1. A record with a key but no text counts too, which makes the first
    // file 2. A file that has disappeared leaves an empty table.
    const struct
    {
        const char* what;
        const char* file;
        const char* present;
        const char* gone;
        int32_t count;
    } cases[] = {
        {"a first table",
         "<p><portrait prototype='mod:a.k7p' text='A'/><portrait prototype='ROADBLOCK'/></p>", "mod:a.k7p",
         "mod:b.k7p", 2},
        {"a changed table", "<p><portrait prototype='mod:b.k7p' text='B'/></p>", "mod:b.k7p", "mod:a.k7p", 1},
        {"the table removed", nullptr, nullptr, "mod:b.k7p", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.file != nullptr)
            mDir.Write("data/Specs/portraits.xml", c.file);
        else
            std::filesystem::remove(mDir.Path() / "data/Specs/portraits.xml");
        // The hook can be empty, so it is tested before the call.
        ASSERT_TRUE(GetSessionHooks().reloadModTables);
        GetSessionHooks().reloadModTables();
        EXPECT_EQ(mBar->GetPortraitCount(), c.count);
        if (c.present != nullptr)
        {
            EXPECT_NE(mBar->FindPortrait(BLWString(c.present)), nullptr);
        }
        EXPECT_EQ(mBar->FindPortrait(BLWString(c.gone)), nullptr);
    }

    // the campaign gone, the bar's share stays
    ECampaignProgress::Destroy();
    // A key that no earlier file had, so finding it proves that the reload without the campaign
    // read the file again.
    mDir.Write("data/Specs/portraits.xml", "<p><portrait prototype='mod:c.k7p'/></p>");
    ASSERT_TRUE(GetSessionHooks().reloadModTables);
    GetSessionHooks().reloadModTables();
    EXPECT_NE(mBar->FindPortrait(BLWString("mod:c.k7p")), nullptr);
    CQorInfos::RemoveHooks();
    // The bar's share was the last one left, so removing it leaves the hook empty.
    EXPECT_FALSE(GetSessionHooks().reloadModTables);
}

} // namespace
} // namespace guitest
