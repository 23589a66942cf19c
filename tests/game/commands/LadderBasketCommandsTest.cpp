// The turntable ladder basket commands issued through the game controller:
// which ladder, house and person states let a person board the basket and
// the steps his order takes, the basket moves of the ladder and of the
// person in its basket, and the ladder's rescue at a house.

#include "game/commands/LadderBasketCommands.h"
#include "RopeAndCraneCommandsFixture.h"
#include "game/actions/EActionBasketDown.h"
#include "game/actions/EActionInstallAndSaveWithDLK.h"
#include "game/vehicles/EVFTurntableLadder.h"

#include <functional>
#include <vector>

namespace
{

using groupcommandtest::GroupCommandTest;

// Every test starts from the same scene: a wide house with an injured person waiting at its
// window, a turntable ladder truck and a squad member on the ground. A test sets the state fields
// directly, issues a command, and then compares the class names of the actions queued on the truck
// and on the person.
class LadderBasketCommandsTest : public GroupCommandTest
{
public:
    // The order matters, because the ladder is taken from the truck's equipment and the waiting
    // person is tied to the house made before him. The cast to the ladder type is unchecked, so
    // the truck has to be created with the ladder's function type.
    void SetUp() override
    {
        GroupCommandTest::SetUp();
        mEnter = new ECommandEnterBasket();
        mDown = new ECommandBasketDown();
        mUp = new ECommandBasketUp();
        mSave = new ECommandSave();
        mHouse = AddHouse(true);
        mTruck = AddVehicle(EVFTurntableLadder::kFunctionType, {}, kit::Vector(600.0f, 0.0f, 0.0f));
        mLadder = static_cast<EVFTurntableLadder*>(mTruck->GetEquipment());
        ASSERT_NE(mLadder, nullptr);
        mWaiting = AddVictim(kPersonInjured, kit::Vector(1000.0f, 0.0f, 400.0f));
        mWaiting->SetHouse(mHouse);
        // Being inside the house is not enough to be the one at the window. This second link makes
        // him the waiting person, and a later test puts another person in the same house without
        // it and expects a refusal.
        SetWaiting(*mHouse, *mWaiting, u"window_victim");
        mFirefighter = AddPerson(kPersonRoleSquad, {"Extinguish"}, kit::Vector(400.0f, 200.0f, 0.0f));
    }

    // The ladder set up, still and empty, docked at the house, the basket
    // raised or not.
    void Dock(bool raised)
    {
        mLadder->mInstalled = 1;
        mLadder->mBasketUp = raised ? 1 : 0;
        // Docking is recorded on both sides: the ladder holds the house's id, and the house holds
        // a flag and the truck's id. Both have to agree, since an order may start from the truck,
        // the house or the waiting person.
        mLadder->mTargetId = mHouse->GetId();
        mHouse->mLadderInstalled = 1;
        mHouse->mLadderVehicleId = mTruck->GetId();
    }

    ECommandEnterBasket* mEnter = nullptr;
    ECommandBasketDown* mDown = nullptr;
    ECommandBasketUp* mUp = nullptr;
    ECommandSave* mSave = nullptr;
    EOpenHouse* mHouse = nullptr;
    EVehicle* mTruck = nullptr;
    EVFTurntableLadder* mLadder = nullptr;
    EPerson* mWaiting = nullptr;
    EPerson* mFirefighter = nullptr;
};

TEST_F(LadderBasketCommandsTest, EnterBasketNeedsAStillEmptySetUpLadderAtAnOccupiedHouse)
{
    struct Case
    {
        const char* name;
        // The fixture is passed in rather than captured, so that a change reaches the objects that
        // SetUp has just made for its own row.
        std::function<void(LadderBasketCommandsTest&)> change;
        bool accepted;
    };
    // Each row alters one thing in the docked and ready state, so an unexpected result points at a
    // single condition. The last two rows differ only in the width of the house's entrance: inside
    // a wide house the person is refused, behind a narrow one he may board.
    const std::vector<Case> cases = {
        {"docked and ready", [](LadderBasketCommandsTest&) {}, true},
        {"not set up", [](LadderBasketCommandsTest& t) { t.mLadder->mInstalled = 0; }, false},
        {"basket moving", [](LadderBasketCommandsTest& t) { t.mLadder->mBasketMoving = 1; }, false},
        {"basket occupied",
         [](LadderBasketCommandsTest& t)
         {
             EPerson* other = t.AddPerson(kPersonRoleSquad, {});
             t.mLadder->mBasketPersonId = other->GetId();
         },
         false},
        {"served object is no house", [](LadderBasketCommandsTest& t) { t.mLadder->mTargetId = -1; }, false},
        {"nobody in the house", [](LadderBasketCommandsTest& t) { t.mWaiting->SetHouse(nullptr); }, false},
        {"person sits in a vehicle",
         [](LadderBasketCommandsTest& t) { t.mFirefighter->SetVehicle(t.AddVehicle(0, {})); }, false},
        {"person in another wide house",
         [](LadderBasketCommandsTest& t)
         { t.mFirefighter->SetHouse(t.AddHouse(true, kit::Vector(-2000.0f, 0.0f, 0.0f))); },
         false},
        {"person behind a narrow entrance",
         [](LadderBasketCommandsTest& t)
         { t.mFirefighter->SetHouse(t.AddHouse(false, kit::Vector(-2000.0f, 0.0f, 0.0f))); },
         true},
    };
    for (const Case& c : cases)
    {
        // The test framework has already run SetUp once and will run TearDown once after the body.
        // Calling them in this order gives each row a fresh scene and keeps the pairs balanced.
        TearDown();
        SetUp();
        // This follows SetUp, which makes a new house and ladder, and precedes the change, which
        // may break one of the links set here.
        Dock(false);
        c.change(*this);
        EXPECT_EQ(Issue(mEnter, mFirefighter, mTruck), c.accepted) << c.name;
        // A refused order has to leave the person's list empty, not merely return false.
        EXPECT_EQ(mFirefighter->GetActionList().GetCount() > 0, c.accepted) << c.name;
    }
}

TEST_F(LadderBasketCommandsTest, EnterBasketFindsTheLadderThroughTheHouseAndTheWaitingPerson)
{
    Dock(false);
    // the waiting person or the house lead to the docked ladder
    for (EGenericObject* target :
         {static_cast<EGenericObject*>(mWaiting), static_cast<EGenericObject*>(mHouse)})
    {
        // The list is emptied so that the count below shows what this target queued, not what the
        // previous one left.
        mFirefighter->GetActionList().Clear();
        EXPECT_TRUE(Issue(mEnter, mFirefighter, target)) << target->GetId();
        ASSERT_GT(mFirefighter->GetActionList().GetCount(), 0);
    }
    // another person in the house is not the one waiting at the window
    EPerson* other = AddVictim(kPersonInjured, kit::Vector(1000.0f, 50.0f, 400.0f));
    other->SetHouse(mHouse);
    EXPECT_FALSE(Issue(mEnter, mFirefighter, other));
    // a house without a docked ladder, and the house the person is in
    mHouse->mLadderInstalled = 0;
    EXPECT_FALSE(Issue(mEnter, mFirefighter, mHouse));
    // The ladder flag is restored so that the last refusal rests only on the person already being
    // in the house he is sent to.
    mHouse->mLadderInstalled = 1;
    mFirefighter->SetHouse(mHouse);
    EXPECT_FALSE(Issue(mEnter, mFirefighter, mHouse));
}

TEST_F(LadderBasketCommandsTest, APersonInTheDockedHouseSendsTheBasketUpFirst)
{
    Dock(false);
    mFirefighter->SetHouse(mHouse);
    ASSERT_TRUE(Issue(mEnter, mFirefighter, mTruck));
    // The order is given to the person, yet it also queues an action on the truck, so both lists
    // have to be looked at.
    EXPECT_EQ(Classes(*mTruck), "EActionBasketUp");
    const std::string classes = Classes(*mFirefighter);
    // he boards at the window, and with the basket down at the start he
    // goes in again for the waiting person, lifts him and boards again
    EXPECT_NE(classes.find("EActionEnterBasket"), std::string::npos) << classes;
    // These searches show that a step is present, not where it stands. Only the check on the last
    // boarding fixes a position.
    EXPECT_NE(classes.find("EActionEnterHouse"), std::string::npos) << classes;
    EXPECT_NE(classes.find("EActionLiftPerson"), std::string::npos) << classes;
    EXPECT_EQ(classes.find("EActionArrestPerson"), std::string::npos) << classes;
    // The last boarding has to end exactly where the string ends. Its name has 18 characters, so
    // in a list of 60 characters it would have to start at 42.
    EXPECT_EQ(classes.rfind("EActionEnterBasket") + std::string("EActionEnterBasket").size(), classes.size())
        << classes;
}

TEST_F(LadderBasketCommandsTest, APersonOnTheGroundBringsARaisedBasketDown)
{
    Dock(true);
    // a healthy waiting person is arrested, not lifted, but only with the
    // basket down at the start: raised, the person just boards
    mWaiting->mLifeState = kPersonHealthy;
    ASSERT_TRUE(Issue(mEnter, mFirefighter, mTruck));
    EXPECT_EQ(Classes(*mTruck), "EActionBasketDown");
    auto* down = ActionAt<EActionBasketDown>(*mTruck, 0);
    ASSERT_NE(down, nullptr);
    const std::string classes = Classes(*mFirefighter);
    EXPECT_NE(classes.find("EActionEnterBasket"), std::string::npos) << classes;
    EXPECT_EQ(classes.find("EActionEnterHouse"), std::string::npos) << classes;

    // The first order filled both lists, so both are emptied before the second one is compared.
    mTruck->GetActionList().Clear();
    mFirefighter->GetActionList().Clear();
    // The queued lowering was just cleared and will not happen, so the lowered basket is set by
    // hand.
    mLadder->mBasketUp = 0;
    ASSERT_TRUE(Issue(mEnter, mFirefighter, mTruck));
    EXPECT_EQ(Classes(*mTruck), "") << "the basket is already down";
    const std::string second = Classes(*mFirefighter);
    EXPECT_NE(second.find("EActionArrestPerson"), std::string::npos) << second;
    EXPECT_EQ(second.find("EActionLiftPerson"), std::string::npos) << second;
}

TEST_F(LadderBasketCommandsTest, BasketUpOnlyForADockedLadderWhoseBasketIsAway)
{
    mUp->SetTargetMarker(-1);
    // Set up is not the same as docked: the ladder stands installed here but serves no house.
    mLadder->mInstalled = 1;
    // not docked at a house
    EXPECT_FALSE(Issue(mUp, mTruck, mTruck));
    Dock(false);
    // This flag belongs to the house and is separate from the ladder's own raised flag, which Dock
    // left at 0. The refusal therefore comes from the house's flag alone.
    mHouse->mBasketAtHouse = 1;
    EXPECT_FALSE(Issue(mUp, mTruck, mTruck)) << "the basket is at the window already";
    mHouse->mBasketAtHouse = 0;
    EXPECT_FALSE(Issue(mUp, mTruck, mHouse)) << "only the ladder itself";
    ASSERT_TRUE(Issue(mUp, mTruck, mTruck));
    EXPECT_EQ(Classes(*mTruck), "EActionBasketUp");
}

TEST_F(LadderBasketCommandsTest, BasketDownByTheLadderOrByThePersonInTheBasket)
{
    Dock(true);
    mClick = kit::Vector(700.0f, 300.0f, 0.0f, 1.0f);
    mHouse->mBasketAtHouse = 1;
    EXPECT_FALSE(Issue(mDown, mTruck, mTruck)) << "the basket is at the window";
    mHouse->mBasketAtHouse = 0;
    mLadder->mBasketMoving = 1;
    EXPECT_FALSE(Issue(mDown, mTruck, mTruck));
    mLadder->mBasketMoving = 0;
    ASSERT_TRUE(Issue(mDown, mTruck, mTruck));
    EXPECT_EQ(Classes(*mTruck), "EActionBasketDown");

    // the person in the basket, with no target
    mTruck->GetActionList().Clear();
    mFirefighter->SetVehicle(mTruck);
    // The person in the basket is recorded twice, as a passenger of the truck and by id on the
    // ladder. The test sets both before he gives the order.
    mLadder->mBasketPersonId = mFirefighter->GetId();
    EXPECT_TRUE(mDown->CheckGroupVisibility(mFirefighter));
    EXPECT_FALSE(Issue(mDown, mFirefighter, mTruck)) << "the person gives no target";
    ASSERT_TRUE(Issue(mDown, mFirefighter, nullptr));
    // When the person gives the order, the action goes into his own list, not the truck's.
    EXPECT_EQ(Classes(*mFirefighter), "EActionBasketDown");
    mLadder->mBasketUp = 0;
    // With the basket down, the command is neither offered to him nor accepted from him.
    EXPECT_FALSE(mDown->CheckGroupVisibility(mFirefighter));
    EXPECT_FALSE(Issue(mDown, mFirefighter, nullptr));
}

TEST_F(LadderBasketCommandsTest, SaveRefusesAHeldOrHiddenWaitingPerson)
{
    struct Case
    {
        const char* name;
        std::function<void(LadderBasketCommandsTest&)> change;
        bool byPerson;
        bool byHouse;
    };
    // Each row is tried with the person and then with the house as target. Only the narrow house
    // tells them apart: the person may still be clicked, the house may not.
    const std::vector<Case> cases = {
        {"free", [](LadderBasketCommandsTest&) {}, true, true},
        {"held", [](LadderBasketCommandsTest& t) { t.mWaiting->SetFlags(0x80000000u); }, false, false},
        {"hidden", [](LadderBasketCommandsTest& t) { t.mWaiting->Hide(); }, false, false},
        {"narrow house",
         [](LadderBasketCommandsTest& t)
         {
             EOpenHouse* narrow = t.AddHouse(false, kit::Vector(-2000.0f, 0.0f, 0.0f));
             t.mWaiting->SetHouse(narrow);
             SetWaiting(*narrow, *t.mWaiting, u"window_victim");
             // The fixture's house is replaced so that the order on the house below goes to the
             // narrow one.
             t.mHouse = narrow;
         },
         true, false},
    };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        c.change(*this);
        EXPECT_EQ(Issue(mSave, mTruck, mWaiting), c.byPerson) << c.name;
        EXPECT_EQ(Issue(mSave, mTruck, mHouse), c.byHouse) << c.name;
    }
}

TEST_F(LadderBasketCommandsTest, SaveDrivesUpAndRescuesAtTheHouse)
{
    ASSERT_TRUE(Issue(mSave, mTruck, mWaiting));
    // The rescue has to be the last action, whatever approach comes before it, so it is fetched by
    // count minus one. Though the person was clicked, its target is the house he waits in.
    auto* save = ActionAt<EActionInstallAndSaveWithDLK>(*mTruck, mTruck->GetActionList().GetCount() - 1);
    ASSERT_NE(save, nullptr) << Classes(*mTruck);
    EXPECT_EQ(save->GetTargetId(), mHouse->GetId());

    // set up with the basket raised: the basket comes down and the supports
    // go in before the drive
    mTruck->GetActionList().Clear();
    mLadder->mInstalled = 1;
    mLadder->mBasketUp = 1;
    ASSERT_TRUE(Issue(mSave, mTruck, mHouse));
    const std::string classes = Classes(*mTruck);
    // A position of 0 means that the list begins with these two steps in this order. Merely
    // containing them would also allow a drive with the supports still out.
    EXPECT_EQ(classes.find("EActionBasketDown EActionDeinstall"), 0u) << classes;
    EXPECT_EQ(classes.rfind("EActionInstallAndSaveWithDLK") +
                  std::string("EActionInstallAndSaveWithDLK").size(),
              classes.size())
        << classes;

    // another vehicle type is refused
    EVehicle* pump = AddVehicle(8, {});
    EXPECT_FALSE(Issue(mSave, pump, mHouse));
    // The actor check fails without a target, so the other vehicle type is ruled out whatever is
    // clicked.
    EXPECT_FALSE(mSave->CheckActor(pump));
    EXPECT_TRUE(mSave->CheckActor(mTruck));
}

} // namespace
