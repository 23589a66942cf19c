// The arrest and escort commands issued as a player would: arrests over
// roles, mode-word bits and the mission's permission, leading away with the
// hose taken back and gloves fetched first, driving off gangsters and
// civilians (also out of a ladder basket), releasing the led person, and
// the megaphone's catch and release of followers.

#include "MedicalCommandsTestFixture.h"

#include "game/actions/EActionArrestPerson.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/world/EFirehose.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{

using persontest::PersonCommandTest;

// Single bits of a person's mEquipment, passed to Unit or assigned directly. Assigning one
// replaces everything else the person had.
constexpr int32_t kHandcuffs = 0x800000;
constexpr int32_t kGloves = 0x200000;
constexpr int32_t kMegaphone = 0x4000;

// A head action that may not be interrupted.
class BusyAction : public EAction
{
public:
    // Being uninterruptible is what makes the player's orders bounce off the unit that has this
    // action at its head.
    BusyAction() { SetInterruptible(false); }
    uint8_t GetTypeId() const override { return 0; }
    // This name is what Classes prints, so the expectation in the catch test has to match it
    // letter by letter.
    const char* GetClassName() const override { return "EActionBusyForArrestTest"; }
    // Reports that it is still running on each update, so it does not finish by itself.
    int32_t Update() override { return kActionRunning; }
};

class ArrestCommandsTest : public PersonCommandTest
{
protected:
    // The collision test set in one of the tests captures a local vector by reference. Taking it
    // out of the shared route finder here keeps a test that ends early from leaving a callback to
    // a dead variable behind. The finder may be absent, hence the null check.
    void TearDown() override
    {
        if (ERouteFinder* finder = ERouteFinder::GetInstance())
            finder->SetCollisionTest(nullptr);
        PersonCommandTest::TearDown();
    }
    // The arrest the unit queued last; null without one.
    static const EActionArrestPerson* Arrest(EGenericObject& unit)
    {
        // Walks from the tail, so the latest arrest wins when several are queued. On an empty list
        // the index starts at -1 and the loop is skipped.
        EActionList& list = unit.GetActionList();
        for (int32_t i = list.GetCount() - 1; i >= 0; --i)
            if (auto* arrest = dynamic_cast<EActionArrestPerson*>(list.GetAt(i)))
                return arrest;
        return nullptr;
    }
    // Builds a house with a box of 200 by 200 and a height of 300 centred on the point:
    // House(2000, 0) covers x 1900 to 2100 and y -100 to 100. Tests use this to put persons
    // clearly inside or outside.
    EOpenHouse* House(float x, float y)
    {
        auto* house = new EOpenHouse();
        Place(house, kit::Vector(x - 100.0f, y - 100.0f, 0.0f), kit::Vector(x + 100.0f, y + 100.0f, 300.0f));
        house->SetTransformRaw(kit::Vector(x, y, 0.0f), kit::Matrix3());
        return house;
    }
    // Inserts the action at position 0, because it is the head of the list that decides whether a
    // unit can be interrupted.
    static void Busy(EGenericObject& object)
    {
        auto* busy = new BusyAction();
        object.GetActionList().Insert(0, busy);
        busy->Init(&object);
    }
};

TEST_F(ArrestCommandsTest, ArrestOverRolesModeWordAndTheMissionsPermission)
{
    EPerson* officer = Unit({"Arrest"}, kHandcuffs);
    struct Case
    {
        const char* what;
        int32_t role;
        int32_t lifeState;
        int32_t modeWord;
        bool missionAllows;
        bool accepted;
    };
    // A healthy gangster is accepted with mode word 2 as well as 1, so the word does not matter
    // for him. For a civilian it does not help either: even 5, which is 4 and 1 together, is
    // refused, and only the mission's permission lets the arrest through.
    const Case cases[] = {
        {"sound gangster", kPersonRoleGangster, kPersonHealthy, 2, false, true},
        {"sound gangster after a role change", kPersonRoleGangster, kPersonHealthy, 1, false, true},
        {"injured gangster", kPersonRoleGangster, kPersonInjured, 2, false, false},
        {"civilian", kPersonRoleCivilian, kPersonHealthy, 2, false, false},
        {"civilian with both bits", kPersonRoleCivilian, kPersonHealthy, 5, false, false},
        {"civilian the mission allows", kPersonRoleCivilian, kPersonHealthy, 1, true, true},
        // the generic rules want a healthy target before the command asks
        {"injured civilian the mission allows", kPersonRoleCivilian, kPersonInjured, 2, true, false},
        {"squad member", kPersonRoleSquad, kPersonHealthy, 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Arrest searches the whole list, so an arrest left from an earlier row would look like a
        // success in a refused one.
        officer->ClearActions();
        // Set in each row, so a permission granted to one civilian does not carry over to the next
        // case.
        mMission->mAllowArrest = c.missionAllows;
        EPerson* person = Person(c.role, kit::Vector(400.0f, 0.0f, 0.0f));
        person->mLifeState = c.lifeState;
        person->mAvoidanceFlags = c.modeWord;
        EXPECT_EQ(Issue("Arrest", person), c.accepted);
        const EActionArrestPerson* arrest = Arrest(*officer);
        // Checks both directions: an accepted order must queue an arrest, and a refused one must
        // queue none.
        ASSERT_EQ(arrest != nullptr, c.accepted);
        if (arrest != nullptr)
        {
            EXPECT_EQ(Classes(*officer), "EActionFindPath EActionArrestPerson");
            EXPECT_EQ(arrest->GetTargetId(), person->GetId());
            // Only a gangster is arrested with a fight; the civilian the mission allows is taken
            // without one.
            EXPECT_EQ(arrest->GetFight(), c.role == kPersonRoleGangster);
        }
        // The next row puts its person on the same spot, so this one has to go first.
        mScene->RemoveActor(person);
    }
}

TEST_F(ArrestCommandsTest, ArrestNeedsAFreeOfficerWithHandcuffs)
{
    EPerson* gangster = Person(kPersonRoleGangster, kit::Vector(400.0f, 0.0f, 0.0f));
    struct Case
    {
        // The text is more than a trace label here: the last check of the loop compares it to
        // single out one row.
        const char* what;
        std::function<void(EPerson&)> stage;
        bool accepted;
    };
    // Car and led person are created before the table because the stages capture them by reference
    // and run later, in the loop.
    EVehicle* car = Vehicle(kit::Vector(-2000.0f, 0.0f, 0.0f));
    EPerson* led = Person(kPersonRoleCivilian, kit::Vector(0.0f, 300.0f, 0.0f));
    const Case cases[] = {
        {"with handcuffs", [](EPerson&) {}, true},
        {"without handcuffs", [](EPerson& p) { p.mEquipment = kGloves; }, false},
        {"leading a person", [&](EPerson& p) { p.mLinkedPersonId = led->GetId(); }, false},
        {"in a vehicle", [&](EPerson& p) { p.SetVehicle(car); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Issue names no unit, so the officers of earlier rows have to be out of the selection
        // before the next one is created.
        mScene->ClearSelection(false);
        EPerson* officer = Unit({"Arrest"}, kHandcuffs);
        // The state is changed after the unit is complete, so each row differs from the accepted
        // first one in a single point.
        c.stage(*officer);
        EXPECT_EQ(Issue("Arrest", gangster), c.accepted);
        // Missing handcuffs do not rule the officer out as an actor; the order fails at a later
        // check. Leading someone or sitting in a vehicle already fails here. The conversion to
        // std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(Command("Arrest")->CheckActor(officer),
                  c.accepted || c.what == std::string("without handcuffs"));
    }
}

TEST_F(ArrestCommandsTest, LeadAwayOverRolesAndModeWordBits)
{
    EPerson* officer = Unit({"LeadAway"});
    struct Case
    {
        const char* what;
        int32_t role;
        int32_t modeWord;
        bool accepted;
    };
    // Bit 1 alone keeps a civilian from being led away, but bit 4 beside it lifts that: 1 is
    // refused while 5, which is 4 + 1, is accepted. With 2 neither bit is set and he may be led.
    // The other roles are refused with that same 2, so there the role decides.
    const Case cases[] = {
        {"civilian", kPersonRoleCivilian, 2, true},
        {"civilian with the role-change bit", kPersonRoleCivilian, 1, false},
        {"civilian with both bits", kPersonRoleCivilian, 5, true},
        {"gangster", kPersonRoleGangster, 2, false},
        {"animal", kPersonRoleAnimal, 2, false},
        {"squad member", kPersonRoleSquad, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        officer->ClearActions();
        EPerson* person = Person(c.role, kit::Vector(400.0f, 0.0f, 0.0f));
        person->mAvoidanceFlags = c.modeWord;
        EXPECT_EQ(Issue("LeadAway", person), c.accepted);
        const EActionArrestPerson* arrest = Arrest(*officer);
        ASSERT_EQ(arrest != nullptr, c.accepted);
        if (arrest != nullptr)
        {
            EXPECT_EQ(Classes(*officer), "EActionFindPath EActionArrestPerson");
            // Leading away queues the same action class as an arrest, so this flag is what sets
            // the two apart.
            EXPECT_FALSE(arrest->GetFight());
        }
        mScene->RemoveActor(person);
    }
    // an officer pulling something can lead nobody away
    officer->ClearActions();
    // Only the id is set, with no real towing under way; that is enough for CheckActor to refuse
    // the officer.
    officer->mPulledObjectId = Vehicle(kit::Vector(0.0f, 900.0f, 0.0f))->GetId();
    EXPECT_FALSE(Command("LeadAway")->CheckActor(officer));
    // A civilian as in the accepted rows, so the refusal can only be due to the pulled object.
    EXPECT_FALSE(Issue("LeadAway", Person(kPersonRoleCivilian, kit::Vector(400.0f, 0.0f, 0.0f))));
}

TEST_F(ArrestCommandsTest, LeadAwayFetchesGlovesAndSetsDownACarriedPersonFirst)
{
    struct Case
    {
        const char* what;
        int32_t equipment;
        bool hasGetGloves;
        bool carries;
        const char* queued;
    };
    // Gloves are fetched only when the officer lacks them and also has the GetGloves command.
    // Without that command he goes with bare hands and is not refused. A carried person is set
    // down before the walk begins.
    const Case cases[] = {
        {"empty hands, can fetch gloves", 0, true, false,
         "EActionGetEquipment EActionFindPath EActionArrestPerson"},
        {"empty hands, no gloves to fetch", 0, false, false, "EActionFindPath EActionArrestPerson"},
        {"gloves on", kGloves, true, false, "EActionFindPath EActionArrestPerson"},
        {"gloves on, carrying", kGloves, true, true,
         "EActionUnloadPerson EActionFindPath EActionArrestPerson"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->ClearSelection(false);
        EPerson* officer =
            c.hasGetGloves ? Unit({"LeadAway", "GetGloves"}, c.equipment) : Unit({"LeadAway"}, c.equipment);
        if (c.carries)
        {
            EPerson* carried = Person(kPersonRoleCivilian, kit::Vector(0.0f, 0.0f, 0.0f));
            carried->mLifeState = kPersonInjured;
            // Carrying is recorded here on the officer by id; the carried person's own fields are
            // left alone apart from his life state.
            officer->mCarriedPersonId = carried->GetId();
        }
        EPerson* person = Person(kPersonRoleCivilian, kit::Vector(400.0f, 0.0f, 0.0f));
        EXPECT_TRUE(Issue("LeadAway", person));
        // The order of the names matters as much as their presence: gloves and unloading have to
        // come before the walk to the target.
        EXPECT_EQ(Classes(*officer), c.queued);
    }
}

TEST_F(ArrestCommandsTest, LeadAwayRefusesWhenTheCarriedPersonCouldNotStand)
{
    EPerson* officer = Unit({"LeadAway"}, kGloves);
    EPerson* carried = Person(kPersonRoleCivilian, kit::Vector(0.0f, 0.0f, 0.0f));
    officer->mCarriedPersonId = carried->GetId();
    EPerson* person = Person(kPersonRoleCivilian, kit::Vector(400.0f, 0.0f, 0.0f));
    // Accepted with nothing in the way, so the refusals that follow are caused by the one thing
    // each of them changes.
    EXPECT_TRUE(Issue("LeadAway", person));

    // blocked where he is
    std::vector<int32_t> tested;
    // The callback answers true, meaning blocked, only for mode 0x10000 with margin 10. A question
    // with other values would come back as free and the order would be accepted, so the refusal
    // also pins down how the command asks.
    ERouteFinder::GetInstance()->SetCollisionTest(
        [&tested](EActor* object, const kit::Vector&, const kit::Matrix3&, int32_t mode, int32_t margin)
        {
            tested.push_back(object->GetId());
            return mode == 0x10000 && margin == 10;
        });
    officer->ClearActions();
    EXPECT_FALSE(Issue("LeadAway", person));
    // The refusal comes before anything is queued, so the officer does not even start to set the
    // person down.
    EXPECT_EQ(Classes(*officer), "");
    // Exactly one question was asked, and it was about the carried person, not about the officer
    // or the person to be led.
    EXPECT_EQ(tested, std::vector<int32_t>{carried->GetId()});

    // recorded in a house he does not stand in
    ERouteFinder::GetInstance()->SetCollisionTest(nullptr);
    // The box covers x 2900 to 3100, while the carried person stands at the origin and so is
    // outside the house recorded for him.
    EOpenHouse* house = House(3000.0f, 0.0f);
    carried->SetHouse(house);
    EXPECT_FALSE(Issue("LeadAway", person));
    // Removing the record makes the same order pass again, which shows that the house was the only
    // obstacle.
    carried->SetHouse(nullptr);
    EXPECT_TRUE(Issue("LeadAway", person));
}

TEST_F(ArrestCommandsTest, AnOfficerWithALaidHoseWalksItBackBeforeLeadingAway)
{
    // The unit has GetGloves but no gloves, so the glove step has to show up in the queue as well,
    // after the hose has been dealt with.
    EPerson* officer = Unit({"LeadAway", "GetGloves"}, 256, kit::Vector(1000.0f, 0.0f, 0.0f));
    auto* hydrant = new EObject();
    Place(hydrant, kit::Vector(-10.0f, -10.0f, 0.0f), kit::Vector(10.0f, 10.0f, 50.0f));
    // The hydrant is a plain object with this flag set by hand, which has to happen before the
    // hose is laid to it.
    hydrant->mIsHydrant = true;
    EFirehose* hose = mScene->AddFirehose(officer, hydrant, -1);
    ASSERT_NE(hose, nullptr);
    const int32_t hoseId = officer->GetFirehoseId();
    // A positive id means that the officer really holds the hose; otherwise the longer queue below
    // would have no cause.
    ASSERT_GT(hoseId, 0);
    EPerson* person = Person(kPersonRoleCivilian, kit::Vector(1400.0f, 0.0f, 0.0f));

    ASSERT_TRUE(Issue("LeadAway", person, 3));
    // back along the hose, uncouple, gloves, then an ordinary walk
    EXPECT_EQ(
        Classes(*officer),
        "EActionMoveWithHose EActionUseEquipment EActionGetEquipment EActionFindPath EActionArrestPerson");
    // The order only queues the way back and the uncoupling. Until those actions run the hose
    // stays with the officer under the same id.
    EXPECT_EQ(officer->GetFirehoseId(), hoseId);

    // coupled to a vehicle that has no connector for it: the list is
    // cleared and nothing more is queued
    mScene->ClearSelection(false);
    EPerson* second = Unit({"LeadAway", "GetGloves"}, 256, kit::Vector(-1000.0f, 0.0f, 0.0f));
    EVehicle* pump = Vehicle(kit::Vector(-2000.0f, 0.0f, 0.0f));
    ASSERT_NE(mScene->AddFirehose(second, pump, -1), nullptr);
    // The order itself counts as accepted; it is while carrying it out that the command gives up,
    // which is why the list ends up empty.
    EXPECT_TRUE(Issue("LeadAway", person));
    EXPECT_EQ(Classes(*second), "");
}

TEST_F(ArrestCommandsTest, DriveAwayFightsGangstersAndLeadsOthersAway)
{
    EPerson* officer = Unit({"DriveAwayPerson"});
    struct Case
    {
        const char* what;
        int32_t role;
        std::function<void(EPerson&)> stage;
        const char* queued;
    };
    // One column serves two checks: an empty string means that the target is refused, any other
    // text is the expected queue. A gangster is fought first and turned to afterwards, while a
    // civilian is turned to first and then led away.
    const Case cases[] = {
        {"gangster", kPersonRoleGangster, nullptr, "EActionFindPath EActionFistFight EActionTurnTo"},
        {"civilian", kPersonRoleCivilian, nullptr, "EActionFindPath EActionTurnTo EActionArrestPerson"},
        {"animal", kPersonRoleAnimal, nullptr, ""},
        {"squad member", kPersonRoleSquad, nullptr, ""},
        {"drowning person", kPersonRoleDrowning, nullptr, ""},
        {"injured civilian", kPersonRoleCivilian, [](EPerson& p) { p.mLifeState = kPersonInjured; }, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        officer->ClearActions();
        EPerson* person = Person(c.role, kit::Vector(400.0f, 0.0f, 0.0f));
        // An empty std::function throws when called, so rows without a stage have to be skipped.
        if (c.stage)
            c.stage(*person);
        // Asks the command directly and not through Issue, so the answer is its own and not that
        // of the generic rules for orders.
        EXPECT_EQ(Command("DriveAwayPerson")->CheckTarget(officer, person, 0), *c.queued != '\0');
        // Execute runs for the refused rows too; for those the queue is not compared afterwards.
        Command("DriveAwayPerson")->Execute(officer, person, 0);
        if (*c.queued != '\0')
        {
            EXPECT_EQ(Classes(*officer), c.queued);
            // The gangster's queue holds a fist fight and no arrest, so the pointer is null for
            // him and the check applies to the civilian only.
            if (const EActionArrestPerson* arrest = Arrest(*officer))
            {
                EXPECT_FALSE(arrest->GetFight());
            }
        }
        mScene->RemoveActor(person);
    }
    // the equipment that leaves the hands free enough
    for (const auto& [equipment, accepted] : {std::pair{4096, true}, {kGloves, true}, {kHandcuffs, false}})
    {
        // Replaces the whole equipment. The handcuffs that Arrest demands are the very thing that
        // rules this command out.
        officer->mEquipment = equipment;
        EXPECT_EQ(Issue("DriveAwayPerson", Person(kPersonRoleCivilian, kit::Vector(400.0f, 0.0f, 0.0f))),
                  accepted)
            << equipment;
    }
}

TEST_F(ArrestCommandsTest, DriveAwayThroughHouseEntrancesAndOutOfTheBasket)
{
    EPerson* officer = Unit({"DriveAwayPerson"});
    EOpenHouse* house = House(2000.0f, 0.0f);
    EPerson* inside = Person(kPersonRoleCivilian, kit::Vector(2000.0f, 0.0f, 0.0f));
    // It is this link that marks him as being inside; standing within the box is only his
    // position.
    inside->SetHouse(house);
    // a house without an entrance door counts as narrow: walked into
    EXPECT_TRUE(house->HasNarrowEntrance());
    EXPECT_TRUE(Issue("DriveAwayPerson", inside));
    // One walk leads to the house and a second one, after entering, to the person inside.
    EXPECT_EQ(Classes(*officer),
              "EActionFindPath EActionEnterHouse EActionFindPath EActionTurnTo EActionArrestPerson");

    // from the raised basket docked at the house
    mScene->ClearSelection(false);
    EVehicle* ladder = Vehicle(kit::Vector(1500.0f, 0.0f, 0.0f));
    ladder->SetFunctionType(EVFTurntableLadder::kFunctionType);
    auto function = std::make_unique<EVFTurntableLadder>(ladder, EVFTurntableLadder::kFunctionType);
    // The raw pointer is taken before the unique_ptr moves into the ladder. The object itself
    // stays where it is, so the pointer remains valid for as long as the ladder keeps its
    // function.
    EVFTurntableLadder* turntable = function.get();
    ladder->mEquipment = std::move(function);
    EPerson* basketOfficer = Unit({"DriveAwayPerson"}, 0, kit::Vector(1500.0f, 0.0f, 0.0f));
    // Being in a vehicle makes an officer unfit for Arrest; here it is the docked and raised
    // basket that makes the order possible from inside one.
    basketOfficer->SetVehicle(ladder);
    turntable->mTargetId = house->GetId();
    // Being docked is not enough: the target is set, but the basket is not yet up.
    EXPECT_FALSE(Issue("DriveAwayPerson", inside));
    turntable->mBasketUp = 1;
    ASSERT_TRUE(Issue("DriveAwayPerson", inside));
    // Compared with the order from the ground the first walk is missing, because the basket leads
    // straight into the house.
    EXPECT_EQ(Classes(*basketOfficer), "EActionEnterHouse EActionFindPath EActionTurnTo EActionArrestPerson");
    // a person outside the docked house is out of the basket's reach
    basketOfficer->ClearActions();
    // This person stands at x 1600, outside the house that begins at 1900. He is only 100 away
    // from the ladder, so nearness does not help.
    EXPECT_FALSE(Issue("DriveAwayPerson", Person(kPersonRoleCivilian, kit::Vector(1600.0f, 0.0f, 0.0f))));
    turntable->mTargetId = -1;
    // The basket is still up, but with -1 it is docked at no house, so the person who was accepted
    // a moment ago is refused.
    EXPECT_FALSE(Issue("DriveAwayPerson", inside));
    inside->SetHouse(nullptr);
}

TEST_F(ArrestCommandsTest, ReleaseBySelfOrByTheLedPersonButNeverMarkSelf)
{
    EPerson* officer = Unit({"ReleaseArrested"});
    EPerson* led = Person(kPersonRoleGangster, kit::Vector(0.0f, 50.0f, 0.0f));
    EPerson* other = Person(kPersonRoleGangster, kit::Vector(0.0f, 500.0f, 0.0f));
    ECommand* release = Command("ReleaseArrested");
    // nobody led: nothing to release
    EXPECT_FALSE(release->CheckGroupVisibility(officer));
    EXPECT_FALSE(Issue("ReleaseArrested", officer));

    for (EPerson* target : {officer, led})
    {
        SCOPED_TRACE(target == officer ? "self" : "led person");
        officer->ClearActions();
        // Both sides of the link are set by hand, and anew for each target, because the release in
        // the first pass undoes it.
        officer->mLinkedPersonId = led->GetId();
        led->mCarried = 1;
        EXPECT_TRUE(release->CheckGroupVisibility(officer));
        // Another gangster does not qualify: besides the officer himself only the person he leads
        // is a valid target.
        EXPECT_FALSE(release->CheckTarget(officer, other, 0));
        // The officer can be ordered to release on himself, yet the marker check refuses him; the
        // led person passes both.
        EXPECT_EQ(release->CheckTargetForMarker(officer, target, 0), target != officer);
        ASSERT_TRUE(Issue("ReleaseArrested", target));
        EXPECT_EQ(Classes(*officer), "EActionUnlinkPerson");
        // The led person is already free once the order has been given, although the unlink action
        // is still waiting in the officer's list.
        EXPECT_EQ(led->mCarried, 0);
    }
}

TEST_F(ArrestCommandsTest, CatchLocksTheCommandsAndTagsTheUnitUnlessItsHeadIsBusy)
{
    EPerson* officer = Unit({"CatchPerson", "UncatchPerson", "PutInCar", "MoveTo", "LeadAway"}, kMegaphone);
    ECommand* catchCommand = Command("CatchPerson");
    ECommand* uncatch = Command("UncatchPerson");
    EXPECT_TRUE(catchCommand->CheckActor(officer));
    // Releasing followers is unavailable until a catch has been ordered; the same check turns true
    // further down.
    EXPECT_FALSE(uncatch->CheckActor(officer));
    // only on the unit itself
    EXPECT_FALSE(Issue("CatchPerson", Person(kPersonRoleCivilian, kit::Vector(300.0f, 0.0f, 0.0f))));

    ASSERT_TRUE(Issue("CatchPerson", officer));
    ASSERT_EQ(Classes(*officer), "EActionTag");
    // The assertion above has established the class of the action, so the static cast to
    // EActionTag is sound.
    EXPECT_STREQ(static_cast<EActionTag*>(officer->GetActionList().GetHead())->GetTag().GetText(), "magneto");
    // A catch locks itself and LeadAway but leaves moving, loading into a car and the release
    // open. The first element is spelled as std::pair because the type of the list is deduced from
    // it; the bare braces after it then convert to that type.
    for (const auto& [name, enabled] : {std::pair{"CatchPerson", false},
                                        {"LeadAway", false},
                                        {"UncatchPerson", true},
                                        {"PutInCar", true},
                                        {"MoveTo", true}})
        EXPECT_EQ(officer->IsCommandEnabled(BLString(name)) != 0, enabled) << name;
    EXPECT_TRUE(uncatch->CheckActor(officer));

    // a unit whose head may not be interrupted takes no orders from the
    // player; run directly, the command still locks but queues no tag
    mScene->ClearSelection(false);
    EPerson* busy = Unit({"CatchPerson", "UncatchPerson", "MoveTo"}, kMegaphone);
    Busy(*busy);
    EXPECT_FALSE(Issue("CatchPerson", busy));
    // The command has no objection to the busy unit. The refusal just before came from the path
    // that the player's orders take.
    ASSERT_TRUE(catchCommand->CheckTarget(busy, busy, 0));
    catchCommand->Execute(busy, busy, 0);
    // The busy action is still alone in the list, neither replaced nor followed by a tag.
    EXPECT_EQ(Classes(*busy), "EActionBusyForArrestTest");
    EXPECT_EQ(busy->IsCommandEnabled(BLString("CatchPerson")), 0);
}

TEST_F(ArrestCommandsTest, CatchNeedsTheMegaphoneAndFreeHands)
{
    EPerson* led = Person(kPersonRoleCivilian, kit::Vector(0.0f, 300.0f, 0.0f));
    EVehicle* car = Vehicle(kit::Vector(-2000.0f, 0.0f, 0.0f));
    struct Case
    {
        const char* what;
        int32_t equipment;
        std::function<void(EPerson&)> stage;
        bool actor;
        bool accepted;
    };
    // The two answers differ only for the unit in a vehicle: it passes as an actor and is refused
    // when the target is checked. With Arrest a vehicle already fails at the actor check.
    const Case cases[] = {
        {"megaphone", kMegaphone, nullptr, true, true},
        {"gloves", kGloves, nullptr, false, false},
        {"leading", kMegaphone, [&](EPerson& p) { p.mLinkedPersonId = led->GetId(); }, false, false},
        {"carrying", kMegaphone, [&](EPerson& p) { p.mCarriedPersonId = led->GetId(); }, false, false},
        {"pulling", kMegaphone, [&](EPerson& p) { p.mPulledObjectId = car->GetId(); }, false, false},
        {"in a vehicle", kMegaphone, [&](EPerson& p) { p.SetVehicle(car); }, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->ClearSelection(false);
        EPerson* officer = Unit({"CatchPerson"}, c.equipment);
        if (c.stage)
            c.stage(*officer);
        EXPECT_EQ(Command("CatchPerson")->CheckActor(officer), c.actor);
        // Officer and target are the same because a catch is ordered on the unit itself.
        EXPECT_EQ(Command("CatchPerson")->CheckTarget(officer, officer, 0), c.accepted);
    }
}

TEST_F(ArrestCommandsTest, UncatchFreesEveryFollowerAndStopsOnlyWalkersAndWaiters)
{
    EPerson* officer = Unit({"CatchPerson", "UncatchPerson", "PutInCar", "MoveTo"}, kMegaphone);
    ASSERT_TRUE(Issue("CatchPerson", officer));
    // The officer is made to follow himself, so the release has to clear his own entry as well as
    // those of the others.
    officer->SetFollowTarget(officer->GetId());

    EPerson* waiting = Person(kPersonRoleCivilian, kit::Vector(200.0f, 0.0f, 0.0f));
    EPerson* walking = Person(kPersonRoleCivilian, kit::Vector(0.0f, 200.0f, 0.0f));
    EPerson* busy = Person(kPersonRoleCivilian, kit::Vector(-200.0f, 0.0f, 0.0f));
    EPerson* stranger = Person(kPersonRoleCivilian, kit::Vector(0.0f, -200.0f, 0.0f));
    // The stranger is left out on purpose. He later follows one of the followers, which must not
    // make him count as the officer's.
    for (EPerson* follower : {waiting, walking, busy})
        follower->SetFollowTarget(officer->GetId());
    GameObject(waiting).PushWait(0, 5.0f);
    const GameObject destination(stranger);
    GameObject(walking).PushFindPathToObject(0, &destination, 0.0f, 50.0f);
    // Makes sure that the walk really was queued; otherwise the empty list expected after the
    // release would prove nothing.
    ASSERT_EQ(Classes(*walking), "EActionFindPath");
    // Stands for an action that is neither walking nor waiting and so has to survive the release.
    GameObject(busy).PushTag(0, "digging");
    GameObject(stranger).PushWait(0, 5.0f);
    stranger->SetFollowTarget(waiting->GetId());

    ASSERT_TRUE(Issue("UncatchPerson", officer));
    for (EPerson* follower : {officer, waiting, walking, busy})
        EXPECT_EQ(follower->GetFollowTarget(), -1);
    EXPECT_EQ(Classes(*waiting), "");
    EXPECT_EQ(Classes(*walking), "");
    // He is freed from following like the others but keeps what he was doing.
    EXPECT_EQ(Classes(*busy), "EActionTag");
    EXPECT_EQ(stranger->GetFollowTarget(), waiting->GetId());
    // He has the same kind of wait that was cleared for the first follower. It stays because he
    // does not follow the officer.
    EXPECT_EQ(Classes(*stranger), "EActionWait");
    // the lock is lifted: catching again, releasing not
    EXPECT_NE(officer->IsCommandEnabled(BLString("CatchPerson")), 0);
    // Back to the state before the catch, when there was nothing to release.
    EXPECT_FALSE(Command("UncatchPerson")->CheckActor(officer));
}

} // namespace
