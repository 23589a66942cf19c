// The voice-command rules over a HUD double and a small scene: each spoken
// sentence's replies and the calls it makes on the HUD, the selection, the
// vehicles' orders and the camera.

#include "gui/hud/VoiceRules.h"
#include "../game/SceneTestFixture.h"
#include "app/StartupRegistrations.h"
#include "audio/VoiceTokenQueue.h"
#include "game/actions/EAction.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/CommandActions.h"
#include "game/objects/CommandBarHooks.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Tokens pushed into the VoiceTokenQueue singleton run the installed voice rules, and the tests
// read the results from four records: mHeard for played samples, mHud.mCalls for dialog calls,
// mTargets for clicked ground points and mExecuted for ordered units. The fixture's SetUp routes
// the command actions, the command bar hooks and the rules into these records, and TearDown takes
// them out again. Say pushes one sentence, or part of one, and returns the tokens still queued: 0
// when the rules have used up or dropped the words, more while a sentence waits for its next word.
class MoveCommand : public ECommand
{
public:
    explicit MoveCommand(const char* name) : ECommand(name) {}
    bool CheckTarget(EGenericObject*, EActor*, int32_t) override { return true; }
    void Execute(EGenericObject* unit, EActor*, int32_t) override { mExecuted.push_back(unit->GetId()); }
    std::vector<int32_t> mExecuted;
};

// Update reports running on each call, so an action of this type never finishes by itself and a
// unit that received one stays busy.
class IdleAction : public EAction
{
public:
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionVoiceTestIdle"; }
    int32_t Update() override { return kActionRunning; }
};

class FreeUnits : public ICommandActions
{
public:
    bool IsFreeForOrders(EGenericObject*) override { return true; }
    // The command name is ignored: whatever is asked for, the unit gets an idle action. It goes
    // into the unit's list first and is initialised with the unit after that.
    EAction* InsertExecuteCommand(EGenericObject* unit, const char*, int32_t mode) override
    {
        auto* action = new IdleAction();
        unit->GetActionList().Insert(mode, action);
        action->Init(unit);
        return action;
    }
};

// The HUD's dialogs as switches, with every call written down.
class HudDouble : public VoiceHud
{
public:
    bool IsTransportMenuOpen() override { return mMenuOpen; }
    void SetTransportTab(const char* service) override { Call("tab ", service); }
    // The switch mMenuKnows decides the answer, but the question is logged even when the answer is
    // false, so expected call lists also contain refused attempts.
    bool TransportPick(const char* name) override { return Answer("pick ", name, mMenuKnows); }
    bool TransportAddVehicle(const char* name) override { return Answer("add ", name, true); }
    bool TransportRemoveVehicle(const char* name) override { return Answer("remove ", name, true); }
    bool TransportAddCrew(const char* name) override { return Answer("menu add ", name, mMenuKnows); }
    bool IsVehicleInfoOpen() override { return mInfoOpen; }
    bool PlaceOrderWaiting() override { return Answer("wait", "", mInfoOpen); }
    bool VehicleInfoKnowsCrew(const char* name) override { return Answer("crew? ", name, mInfoKnows); }
    bool VehicleInfoAddCrew(const char* name) override { return Answer("info add ", name, mInfoKnows); }
    void CloseVehicleInfo() override { Call("close info", ""); }
    // The plain state queries, this one and the two for the transport menu and the vehicle info,
    // leave no entry in mCalls. Expected lists need not change when the rules look at the dialogs
    // more often.
    bool IsBrowserOpen(Service service) override { return service == mOpenBrowser; }
    bool BrowserSelect(Service, const char* unit) override { return Answer("browse ", unit, true); }
    void CloseBrowsers() override { Call("close browsers", ""); }
    void OpenBrowser(Service service) override { Call("open browser ", std::to_string(service).c_str()); }
    void EnterPendingTargetMode() override { Call("pending mode", ""); }
    // Slots here count from 0 and index mMarks directly, so 0 to 2 are the valid values. The
    // spoken numbers count from 1: "camera 2" arrives as slot 1 and is logged as "goto 1".
    bool FlyToBookmark(int32_t slot) override
    {
        return Answer("goto ", std::to_string(slot).c_str(), mMarks[slot]);
    }
    void SetBookmark(int32_t slot) override
    {
        Call("set ", std::to_string(slot).c_str());
        mMarks[slot] = true;
    }
    bool DeleteBookmark(int32_t slot) override
    {
        // The old state is read before it is cleared, because the answer tells whether there was a
        // bookmark to delete. A second delete of the same slot is logged again but answers false.
        const bool was = mMarks[slot];
        mMarks[slot] = false;
        return Answer("delete ", std::to_string(slot).c_str(), was);
    }

    bool mMenuOpen = false;
    bool mMenuKnows = true;
    bool mInfoOpen = false;
    bool mInfoKnows = false;
    int32_t mOpenBrowser = -1;
    bool mMarks[3] = {};
    std::vector<std::string> mCalls;

private:
    // The prefix brings its own trailing space, so "set " and "1" become "set 1", while "wait"
    // with an empty name stays "wait".
    void Call(const char* what, const char* name) { mCalls.push_back(std::string(what) + name); }
    bool Answer(const char* what, const char* name, bool answer)
    {
        Call(what, name);
        return answer;
    }
};

// One token before it is created: the kind is a VoiceToken constant, and the meaning of the value
// depends on it, such as a column index for a letter or a row for a number.
struct Spoken
{
    int32_t kind;
    int32_t value;
};

std::string Narrow(const BLWString& text)
{
    return BLString(text).GetText();
}

class VoiceRulesTest : public SceneTest
{
protected:
    // The scene comes first because the game, the mission and the voice grid build on it. The
    // installed lambdas and the pointer to mUnits refer to this fixture, so TearDown has to
    // withdraw them before the fixture is gone.
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        mGame->SetMission(new EMission());
        ECommandManager::Create();
        mMove = new MoveCommand("MoveTo");
        SetCommandActions(&mUnits);
        GetCommandBarHooks().setClickedPosition = [this](const kit::Vector& p) { mTargets.push_back(p); };
        GetCommandBarHooks().clickedPosition = [this]
        { return mTargets.empty() ? kit::Vector() : mTargets.back(); };
        // Cells are 100 units wide from the origin, 26 each way. Column c and row 7 therefore span
        // 200 to 300 in x and 600 to 700 in y.
        mScene->SetVoiceGrid(kit::Vector(0, 0, 0), 100.0f, 26, 26);
        VoiceTokenQueue::Create();
        voice::InstallRules([this] { return mHudPresent ? &mHud : nullptr; },
                            [this](const std::vector<BLWString>& samples)
                            {
                                // The samples of one playback are joined with " + ", so one entry
                                // in mHeard is one reply, however many files it strings together.
                                std::string heard;
                                for (const BLWString& sample : samples)
                                    heard += (heard.empty() ? "" : " + ") + Narrow(sample);
                                mHeard.push_back(heard);
                            });
        // Camera control is off by default here, so a cell spoken with nothing selected is
        // refused; the camera test switches it on for itself.
        k7_voicecamctrl.SetBool(false);
    }
    // The rules go before the queue they were installed on, and the hooks are reset because their
    // lambdas capture this fixture. The command manager goes last, after the scene whose vehicles
    // were assigned its command.
    void TearDown() override
    {
        voice::RemoveRules();
        VoiceTokenQueue::Destroy();
        k7_voicecamctrl.SetBool(false);
        GetCommandBarHooks() = CommandBarHooks();
        SetCommandActions(nullptr);
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }

    // Makes a vehicle that the rules can find by number and order about: commandable, with
    // "MoveTo" assigned and a box two units on a side. Numbers may repeat, which the tests use.
    // All vehicles share mPrototype, which the fixture keeps until after the scene's TearDown.
    EVehicle* AddVehicle(int32_t number, bool select = false)
    {
        auto* vehicle = new EVehicle(mPrototype.get());
        vehicle->mCommandable = true;
        vehicle->SetBaseSlot(number);
        vehicle->AssignCommand(BLString("MoveTo"), 1);
        vehicle->ExtendBoundingBox(kit::Vector(-1, -1, 0));
        vehicle->ExtendBoundingBox(kit::Vector(1, 1, 2));
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        if (select)
        {
            EXPECT_TRUE(mScene->AddToSelection(vehicle, false));
        }
        return vehicle;
    }
    // Pushes the words and answers how many tokens still wait.
    int32_t Say(std::initializer_list<Spoken> words)
    {
        // Words are pushed one at a time, as speech arrives, so a rule can act or refuse in the
        // middle of the list; the count is taken after the last word.
        for (const Spoken& word : words)
            VoiceTokenQueue::GetInstance()->Push(VoiceToken::Create(word.kind, word.value));
        return VoiceTokenQueue::GetInstance()->Count();
    }
    static std::string Speech(int32_t n) { return Narrow(voice::SpeechFile(n)); }

    QOR::Game* mGame = nullptr;
    MoveCommand* mMove = nullptr;
    FreeUnits mUnits;
    HudDouble mHud;
    bool mHudPresent = true;
    std::vector<kit::Vector> mTargets;
    std::vector<std::string> mHeard;
    std::unique_ptr<EVehiclePrototype> mPrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("pump"), BLWString("mod:pump.k7p"));
};

// Short kind names let a sentence read as pairs. Letters count from 0 and numbers from 1, so {L,
// 2}, {N, 7} is cell c7.
constexpr int32_t W = VoiceToken::kWord;
constexpr int32_t L = VoiceToken::kLetter;
constexpr int32_t N = VoiceToken::kNumber;
constexpr int32_t V = VoiceToken::kVehicle;
constexpr int32_t C = VoiceToken::kCrew;
constexpr int32_t P = VoiceToken::kLocation;
constexpr int32_t S = VoiceToken::kCameraSlot;

// Both vehicles carry number 7 and the one added first must win, without any sound. The unknown
// number 9 is answered by a sample and leaves the earlier selection as it was.
TEST_F(VoiceRulesTest, SelectTakesTheLowestIdentifierWithTheNumberAndAnswersAnUnknownNumber)
{
    EVehicle* first = AddVehicle(7);
    AddVehicle(7);
    EXPECT_EQ(Say({{W, VoiceToken::kSelect}, {N, 7}}), 0);
    ASSERT_EQ(mScene->GetSelection().size(), 1u);
    EXPECT_EQ(mScene->GetSelection()[0], first);
    EXPECT_TRUE(mHeard.empty());

    EXPECT_EQ(Say({{W, VoiceToken::kSelect}, {N, 9}}), 0);
    EXPECT_EQ(mHeard, std::vector<std::string>{"mod:Audio/FX/voices/speech/Woman/call161.wav"});
    EXPECT_EQ(mScene->GetSelection()[0], first);
}

// The refused cases sit just past the limits: row 27 of 26, column index 10 where 9 is the last,
// and row 0 where rows start at 1. The others fail on the number of selected vehicles, since a
// cell order needs exactly one while camera control is off.
TEST_F(VoiceRulesTest, GridCellMovesTheOneSelectedVehicleOrRefusesWithTheError)
{
    const std::string error = "mod:Audio/FX/misc/error.wav";
    struct Case
    {
        const char* name;
        int32_t gridSize;
        int32_t column;
        int32_t row;
        int32_t selected;
        bool moves;
        std::vector<std::string> heard;
    } cases[] = {
        {"c7 with one selected",
         26,
         2,
         7,
         1,
         true,
         {"mod:Audio/FX/voices/Speech/Man/call66.wav + mod:Audio/FX/voices/Speech/Man/call105.wav + "
          "mod:Audio/FX/voices/Speech/Man/call108.wav + mod:Audio/FX/voices/Speech/Man/call138.wav"}},
        {"z27 on 26 x 26", 26, 25, 27, 1, false, {error}},
        {"k1 on 10 x 10", 10, 10, 1, 1, false, {error}},
        {"row 0", 26, 0, 0, 1, false, {error}},
        {"two selected", 26, 0, 1, 2, false, {error}},
        {"none selected, no camera control", 26, 0, 1, 0, false, {error}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Vehicles from earlier cases stay in the scene, so the selection must be emptied here or
        // the count for the next case would be wrong.
        mScene->ClearSelection(false);
        mHeard.clear();
        mMove->mExecuted.clear();
        mTargets.clear();
        mScene->SetVoiceGrid(kit::Vector(0, 0, 0), 100.0f, c.gridSize, c.gridSize);
        for (int32_t i = 0; i < c.selected; ++i)
            AddVehicle(12, true);
        // Refused sentences are used up too: a bad cell must not stay queued and spoil the next
        // sentence.
        EXPECT_EQ(Say({{L, c.column}, {N, c.row}}), 0);
        EXPECT_EQ(mHeard, c.heard);
        EXPECT_EQ(mMove->mExecuted.size(), c.moves ? 1u : 0u);
        if (c.moves)
        {
            ASSERT_FALSE(mTargets.empty());
            // The target is the middle of c7: x is (2 + 0.5) * 100 = 250, and y is (7 - 1 + 0.5) *
            // 100 = 650.
            EXPECT_FLOAT_EQ(mTargets.back().x, 250.0f);
            EXPECT_FLOAT_EQ(mTargets.back().y, 650.0f);
        }
        EXPECT_TRUE(mScene->GetCameraFlights().empty());
    }
}

TEST_F(VoiceRulesTest, CameraFallbackFliesOnceAndThenFindsTheCameraAlreadyThere)
{
    k7_voicecamctrl.SetBool(true);
    ESceneCamera* camera = mScene->GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetOrientation(kit::Vector(0, 0, 0));
    camera->SetPosition(kit::Vector(0, 0, 0));
    // With no vehicle selected and camera control on, cell e5 becomes a camera flight instead of
    // an error.
    EXPECT_EQ(Say({{L, 4}, {N, 5}}), 0);
    EXPECT_TRUE(mHeard.empty());
    ASSERT_EQ(mScene->GetCameraFlights().size(), 1u);

    // the camera now stands where the flight ends: nothing moves, still done
    kit::Vector centre;
    // This call counts columns from 1, unlike the letter token, so letter 4 is column 5 here and
    // the centre lies at 450, 450.
    ASSERT_TRUE(mScene->GetVoiceGridCellCentre(5, 5, &centre));
    const kit::Vector direction = kit::EulerToMatrix(camera->GetOrientation()).Column(0);
    // The camera is put 2000 units back from the centre along its view direction, then 30 units
    // off in x, so the rule must accept a near match and not just the exact spot.
    camera->SetPosition(kit::Vector(centre.x - 2000.0f * direction.x + 30.0f,
                                    centre.y - 2000.0f * direction.y, centre.z - 2000.0f * direction.z));
    mScene->ClearCameraFlights();
    EXPECT_EQ(Say({{L, 4}, {N, 5}}), 0);
    EXPECT_TRUE(mScene->GetCameraFlights().empty());
    EXPECT_TRUE(mHeard.empty());

    // a locked camera: the error
    mScene->SetCameraLocked(true);
    // Cell b1 lies away from where the camera stands, so a flight would be needed and the lock is
    // what refuses it.
    EXPECT_EQ(Say({{L, 1}, {N, 1}}), 0);
    EXPECT_EQ(mHeard, std::vector<std::string>{"mod:Audio/FX/misc/error.wav"});
    EXPECT_TRUE(mScene->GetCameraFlights().empty());
}

TEST_F(VoiceRulesTest, CameraBookmarksAndTheCameraWordsRefusals)
{
    // "Camera set" is unfinished without a slot, so both words wait; the slot in the next call
    // completes the sentence.
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {W, VoiceToken::kSet}}), 2);
    EXPECT_EQ(Say({{S, 2}}), 0);
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {S, 2}}), 0);
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {W, VoiceToken::kDelete}, {S, 2}}), 0);
    // The bookmark is already gone: the HUD is asked again and answers false, so just the camera
    // word's own reply 118 is heard, without the 126 of a real deletion.
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {W, VoiceToken::kDelete}, {S, 2}}), 0);
    // Slot 0 is below the first spoken slot and a vehicle type is no slot at all. Both sentences
    // end after reply 118, and neither reaches the HUD.
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {S, 0}}), 0);
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {V, 3}}), 0);
    EXPECT_EQ(mHeard,
              (std::vector<std::string>{Speech(118), Speech(120), Speech(118), Speech(123), Speech(118),
                                        Speech(126), Speech(118), Speech(118), Speech(118)}));
    EXPECT_EQ(mHud.mCalls, (std::vector<std::string>{"set 1", "goto 1", "delete 1", "delete 1"}));

    // the camera word behind another word fails and takes the sentence
    mHeard.clear();
    EXPECT_EQ(Say({{C, 0}}), 0); // no dialog open: refused at once
    mHud.mMenuOpen = true;
    EXPECT_EQ(Say({{C, 0}}), 1);
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}}), 0);
    // The single entry is the crew word's reply. The camera word's usual 118 is missing, which
    // shows that it was refused and not begun as a new sentence.
    EXPECT_EQ(mHeard, (std::vector<std::string>{Speech(30) + " + " + Speech(42)}));
}

TEST_F(VoiceRulesTest, HeadsThatCannotBeginASentence)
{
    mHudPresent = true;
    EXPECT_EQ(Say({{N, 4}}), 0);
    EXPECT_EQ(Say({{S, 1}}), 0);
    // a location at the head is evaluated at once; unknown and 0 silently
    mScene->AddVoiceLocation(BLString("harbour"), kit::Vector(300, 300, 0), 5);
    // A vehicle is selected before the unknown locations are spoken, so their silence comes from
    // the location and not from a missing selection.
    AddVehicle(3, true);
    EXPECT_EQ(Say({{P, 0}}), 0);
    EXPECT_EQ(Say({{P, 9}}), 0);
    EXPECT_TRUE(mHeard.empty());
    EXPECT_EQ(Say({{P, 5}}), 0);
    EXPECT_EQ(mHeard, (std::vector<std::string>{Speech(103) + " + " + Speech(132)}));
    // One execution in total: location 5 moved the vehicle, while 0 and 9 gave no order.
    EXPECT_EQ(mMove->mExecuted.size(), 1u);
    // send-to behind another sentence fails at its arrival with the rest
    mHud.mInfoOpen = true;
    EXPECT_EQ(Say({{W, VoiceToken::kCamera}, {W, VoiceToken::kSendTo}}), 0);
    // Each of these word codes, spoken alone, must leave nothing queued; the streamed number names
    // the code that fails.
    for (int32_t word : {12, 13, 14, 15, 16, 20, 23, 24})
        EXPECT_EQ(Say({{W, word}}), 0) << word;
}

TEST_F(VoiceRulesTest, TransportMenuAndBrowserPickVehicleTypesAndCrew)
{
    mHud.mMenuOpen = true;
    EXPECT_EQ(Say({{V, 15}}), 1);
    EXPECT_EQ(Say({{W, VoiceToken::kAddVehicle}}), 0);
    EXPECT_EQ(Say({{C, 12}}), 1);
    // The crew member is offered to the vehicle info first. It refuses because mInfoKnows is
    // false, so the transport menu is asked next and accepts, which gives the two add calls in the
    // list below.
    EXPECT_EQ(Say({{W, VoiceToken::kAddCrew}}), 0);
    // Crew 99 and vehicle type 28 lie outside the tables, so they are dropped with no reply and no
    // HUD call.
    EXPECT_EQ(Say({{C, 99}}), 0);
    EXPECT_EQ(Say({{V, 28}}), 0);
    EXPECT_EQ(mHeard, (std::vector<std::string>{Speech(16) + " + " + Speech(42), Speech(45),
                                                Speech(169) + " + " + Speech(42), Speech(43)}));
    EXPECT_EQ(mHud.mCalls, (std::vector<std::string>{"pick FLIGHT", "add FLIGHT", "pick DOG LEADER",
                                                     "info add DOG LEADER", "menu add DOG LEADER"}));

    // without the menu the type completes at once in its open browser, when
    // the catalogue has the unit; this scene's catalogue has none
    mHud.mMenuOpen = false;
    mHud.mOpenBrowser = VoiceHud::kPolice;
    mHeard.clear();
    EXPECT_EQ(Say({{V, 15}}), 0);
    EXPECT_TRUE(mHeard.empty());
}

// The recogniser's two lines, through the console's token channel: the
// vehicle with the number is selected, then moved to the cell's centre by
// "MoveTo", and its four-sample confirmation is heard.
TEST_F(VoiceRulesTest, SpokenSelectThenCellMovesThatVehicle)
{
    // A second vehicle with another number makes sure the selection goes by number and does not
    // just take whatever is there.
    AddVehicle(4);
    EVehicle* numbered = AddVehicle(12);
    ASSERT_TRUE(RunVoiceTokenLine(BLString("selecttoken 12")));
    ASSERT_EQ(mScene->GetSelection().size(), 1u);
    EXPECT_EQ(mScene->GetSelection()[0], numbered);
    ASSERT_TRUE(RunVoiceTokenLine(BLString("postoken c7")));
    EXPECT_EQ(mMove->mExecuted, std::vector<int32_t>{numbered->GetId()});
    kit::Vector centre;
    ASSERT_TRUE(mScene->GetVoiceGridCellCentre(3, 7, &centre));
    ASSERT_FALSE(mTargets.empty());
    EXPECT_FLOAT_EQ(mTargets.back().x, centre.x);
    EXPECT_FLOAT_EQ(mTargets.back().y, centre.y);
    // One reply for two lines: the selection succeeds silently and the move alone is confirmed.
    ASSERT_EQ(mHeard.size(), 1u);
    EXPECT_NE(mHeard[0].find("Man/call66.wav + "), std::string::npos);
    EXPECT_EQ(VoiceTokenQueue::GetInstance()->Count(), 0);
}

// Valid entries are checked next to indices outside the tables, negative ones included for
// vehicles: names come back empty and a crew reply as 0. Type 15 has reply 16 in the menu and 17
// in a browser, so the two lookups must not be swapped.
TEST(VoiceRuleTables, AreNeverReadPastTheirEnds)
{
    EXPECT_STREQ(voice::VehicleAbbreviation(27), "SEKHC");
    EXPECT_STREQ(voice::VehicleAbbreviation(28), "");
    EXPECT_STREQ(voice::VehicleAbbreviation(-1), "");
    EXPECT_EQ(voice::VehicleBrowserReply(15), 17);
    EXPECT_EQ(voice::VehicleMenuReply(15), 16);
    EXPECT_EQ(voice::VehicleService(27), VoiceHud::kPolice);
    EXPECT_STREQ(voice::CrewName(6), "SHARP SHOOTER");
    EXPECT_STREQ(voice::CrewName(13), "");
    EXPECT_EQ(voice::CrewReply(12), 169);
    EXPECT_EQ(voice::CrewReply(99), 0);
    // Numbers below ten are padded to two digits, so 5 becomes speech05, while 128 is written as
    // it is.
    EXPECT_EQ(Narrow(voice::SpeechFile(5)), "mod:Audio/FX/voices/Speech/speech05.wav");
    EXPECT_EQ(Narrow(voice::SpeechFile(128)), "mod:Audio/FX/voices/Speech/speech128.wav");
}

} // namespace
