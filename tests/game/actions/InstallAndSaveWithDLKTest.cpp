// Installing the turntable ladder for a rescue: the order of supports,
// basket and trace box, the served building, the reach check, the first
// passenger's queue (arrest of a healthy linked person, lift of an injured
// one), the hint when nobody is aboard, an installed ladder, and the saved
// record with a damaged state.

#include "BasketFixture.h"

#include "game/actions/EActionInstall.h"
#include "game/actions/EActionInstallAndSaveWithDLK.h"
#include "game/actions/EActionPush.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"

#include <algorithm>
#include <string>
#include <vector>

using baskettest::BasketTest;
using baskettest::WindowHouse;

namespace
{

class InstallAndSaveTest : public BasketTest
{
protected:
    void SetUp() override
    {
        BasketTest::SetUp();
        // The truck stands at the origin, so a house's coordinates roughly give its distance from
        // the ladder.
        mTruck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        // A fatal failure in SetUp keeps the test body from running, so no test works with a null
        // truck or ladder.
        ASSERT_NE(mTruck, nullptr);
        mLadder = &Ladder(mTruck);
        mTruck->SetNumSeats(2, true);
    }
    // Runs the action until it ends, each basket animation finished as soon
    // as it started; its result.
    int32_t RunRescue(EActionInstallAndSaveWithDLK& action)
    {
        // The limit stops an action that never finishes. It then returns kActionRunning, which
        // fails the caller's comparison with kActionDone.
        for (int32_t k = 0; k < 50; ++k)
        {
            // The parts are placed before the action runs, because the reach is measured from
            // where the ladder's base stands.
            mLadder->PlaceParts();
            const int32_t result = action.Update();
            // Pausing after the update ends an animation that this update started, so the next
            // round finds it finished.
            mLadder->GetBasket()->PauseAnimations();
            if (result != kActionRunning)
                return result;
        }
        return kActionRunning;
    }
    // The classes of the person's queue other than the legs of its walks.
    static std::vector<std::string> Steps(const EGenericObject& object)
    {
        std::vector<std::string> names;
        // The cast is only there to reach the list, which is read and not changed.
        EActionList& list = const_cast<EGenericObject&>(object).GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
        {
            const std::string name = list.GetAt(i)->GetClassName();
            if (name != "EActionFindPath" && name != "EActionMove" && name != "EActionLeaveHouse")
                names.push_back(name);
        }
        return names;
    }

    EVehicle* mTruck = nullptr;
    EVFTurntableLadder* mLadder = nullptr;
};

// The passenger's queue is filled but never run here, so all of its steps can still be read in
// order when the action ends.
TEST_F(InstallAndSaveTest, ThePassengerGoesUpForTheLinkedPersonAndBack)
{
    struct Case
    {
        const char* name;
        int32_t lifeState;
        const char* secure;
    };
    const Case cases[] = {{"healthy: arrested", kPersonHealthy, "EActionArrestPerson"},
                          {"injured: lifted", kPersonInjured, "EActionLiftPerson"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases use the same truck. An installed ladder ends the action at once, so without
        // the reset the second case would queue nothing.
        mLadder->mInstalled = 0;
        // From the origin the house is about 781 away (600 along x, 500 up), which is within
        // reach; the house at 1400 in a later test is about 1487 away and is not.
        WindowHouse* house = AddHouse(kit::Vector(600.0f, 0.0f, 500.0f));
        EPerson* inside = AddPerson();
        inside->SetName(BLWString(u"window_person"));
        inside->mLifeState = c.lifeState;
        house->mHasLink2 = true;
        // The house is linked to the person by name only, so this must be the same text as the
        // name given to the person above.
        house->mLinkName2 = BLWString(u"window_person");
        EPerson* crew = AddPerson();
        ASSERT_TRUE(mTruck->AddPassenger(crew));

        EActionInstallAndSaveWithDLK action;
        // The action is a local object and not in the truck's list, so only RunRescue advances it.
        ASSERT_TRUE(action.Init(mTruck, house->GetId()));
        EXPECT_FALSE(action.IsInterruptible());
        EXPECT_EQ(RunRescue(action), kActionDone);
        EXPECT_EQ(action.GetState(), EActionInstallAndSaveWithDLK::kDone);
        EXPECT_EQ(mLadder->mInstalled, 1);
        EXPECT_EQ(mLadder->GetTargetId(), house->GetId());
        EXPECT_EQ(house->mLadderInstalled, 1);
        EXPECT_EQ(house->mLadderVehicleId, mTruck->GetId());
        // The second basket entry is the way back: up with the basket, into the house, secure the
        // person, then into the basket again.
        EXPECT_EQ(Steps(*crew),
                  (std::vector<std::string>{"EActionLeaveCar", "EActionEnterBasket", "EActionEnterHouse",
                                            c.secure, "EActionEnterBasket"}));
        EXPECT_TRUE(mMission->hints.empty());
        // The crew member still sits in the truck, as the queued leaving has not run. The seat is
        // freed before the person is taken out of the scene.
        mTruck->RemovePassenger(crew);
        mScene->RemoveActor(crew);
        mScene->RemoveActor(inside);
        mScene->RemoveActor(house);
    }
}

// The house has no link here, so the queue stops after entering: nobody to secure and no return to
// the basket.
TEST_F(InstallAndSaveTest, WithoutALinkedPersonThePassengerStopsInTheBuilding)
{
    WindowHouse* house = AddHouse(kit::Vector(600.0f, 0.0f, 500.0f));
    EPerson* crew = AddPerson();
    ASSERT_TRUE(mTruck->AddPassenger(crew));
    EActionInstallAndSaveWithDLK action;
    ASSERT_TRUE(action.Init(mTruck, house->GetId()));
    EXPECT_EQ(RunRescue(action), kActionDone);
    EXPECT_EQ(Steps(*crew),
              (std::vector<std::string>{"EActionLeaveCar", "EActionEnterBasket", "EActionEnterHouse"}));
}

TEST_F(InstallAndSaveTest, AnInstalledLadderEndsAtOnceAndAFarBuildingFails)
{
    WindowHouse* near = AddHouse(kit::Vector(600.0f, 0.0f, 500.0f));
    WindowHouse* far = AddHouse(kit::Vector(1400.0f, 0.0f, 500.0f));
    EActionInstallAndSaveWithDLK action;
    ASSERT_TRUE(action.Init(mTruck, far->GetId()));
    // The very first update has to fail, and no building may be marked as served by then.
    EXPECT_EQ(action.Update(), kActionFailed);
    EXPECT_EQ(mLadder->GetTargetId(), -1);

    mLadder->mInstalled = 1;
    EActionInstallAndSaveWithDLK again;
    ASSERT_TRUE(again.Init(mTruck, near->GetId()));
    // The ladder is already set up, so the action is done at once and does not take the near house
    // as its target.
    EXPECT_EQ(again.Update(), kActionDone);
    EXPECT_EQ(mLadder->GetTargetId(), -1);

    // a person owner, or a building gone, fails
    EActionInstallAndSaveWithDLK byPerson;
    ASSERT_TRUE(byPerson.Init(AddPerson(), near->GetId()));
    // The initialisation accepts a person as owner; it is the update that finds no ladder to work
    // with.
    EXPECT_EQ(byPerson.Update(), kActionFailed);
    EActionInstallAndSaveWithDLK gone;
    // No object has this identifier, so it stands for a building that disappeared after the order
    // was given.
    ASSERT_TRUE(gone.Init(mTruck, 987654));
    EXPECT_EQ(gone.Update(), kActionFailed);
}

TEST_F(InstallAndSaveTest, WithoutPassengersTheLadderIsInstalledAlone)
{
    WindowHouse* house = AddHouse(kit::Vector(600.0f, 0.0f, 500.0f));
    EActionInstallAndSaveWithDLK action;
    ASSERT_TRUE(action.Init(mTruck, house->GetId()));
    EXPECT_EQ(RunRescue(action), kActionDone);
    EXPECT_EQ(mLadder->mInstalled, 1);
    // nobody aboard to send up: the player is told to use the ladder
    EXPECT_EQ(mMission->hints, (std::vector<BLWString>{BLWString(u"HINT_USE_DLK")}));
    // the truck itself as target serves no building
    mLadder->mInstalled = 0;
    EActionInstallAndSaveWithDLK own;
    ASSERT_TRUE(own.Init(mTruck, mTruck->GetId()));
    EXPECT_EQ(RunRescue(own), kActionDone);
    // The run before served the house, so -1 also shows that the old target was dropped.
    EXPECT_EQ(mLadder->GetTargetId(), -1);
}

TEST_F(InstallAndSaveTest, TheRecordRoundTripsAndAStrayStateStartsAgain)
{
    WindowHouse* house = AddHouse(kit::Vector(600.0f, 0.0f, 500.0f));
    EActionInstallAndSaveWithDLK action;
    ASSERT_TRUE(action.Init(mTruck, house->GetId()));
    // One update moves the action past its first state, so the record holds a state that a newly
    // made action does not have.
    ASSERT_EQ(action.Update(), kActionRunning);
    EActionInfo info;
    action.GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), house->GetId());
    const std::string saved = SaveRecordOf(action);
    EActionInstallAndSaveWithDLK loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, saved));
    EXPECT_EQ(loaded.GetTargetId(), house->GetId());
    EXPECT_EQ(loaded.GetState(), EActionInstallAndSaveWithDLK::kBasketDown);
    EXPECT_EQ(SaveRecordOf(loaded), saved);
    // Each shorter length, from nothing at all up to one byte missing, must be refused.
    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        EActionInstallAndSaveWithDLK damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, saved.substr(0, cut))) << cut;
    }
    // the state is the record's last int32: 7 and -1 start again at 0
    for (const int32_t stray : {7, -1, 3})
    {
        std::string bytes = saved;
        // The four bytes are written lowest first: 7 becomes 07 00 00 00 and -1 becomes four times
        // FF.
        for (int32_t k = 0; k < 4; ++k)
            bytes[bytes.size() - 4 + static_cast<size_t>(k)] = static_cast<char>((stray >> (8 * k)) & 0xFF);
        EActionInstallAndSaveWithDLK strayed;
        ASSERT_TRUE(ReadSaveRecord(strayed, bytes));
        // The load succeeds for all three values. 3 is a state of the action and is kept, while 7
        // and -1 are out of range and become 0.
        EXPECT_EQ(strayed.GetState(), stray == 3 ? 3 : 0) << stray;
    }
}

} // namespace
