// A loudspeaker clearing an open house: the civilians inside walk out to
// points 200 to 400 in front of the entrance, hostages stay silently, those
// who cannot walk stay with a console line, the announcement plays, a wide
// entrance is not evacuated; the set-up's house rules (vehicles only, open
// houses, a plain house in "MISSION02"); the saved state.

#include "StreetActionsFixture.h"
#include "game/actions/EActionEvacuate.h"
#include "game/actions/EActionPush.h"
#include "game/controller/SessionHooks.h"
#include "game/objects/EHouse.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>

namespace
{

// Lets a vehicle call people out of a house and checks who gets a walking order, whether the
// announcement sounds and what a single Update returns. Inside fills the house, the push runs the
// set-up's rules, and Update is then called directly on the pushed action. Sounds are compared
// with a count taken just before the update, console lines with a console emptied in SetUp. The
// session hooks outlive a test, so TearDown resets what RunCampaignMission installed.
class EvacuateTest : public StreetActionsTest
{
protected:
    void SetUp() override
    {
        StreetActionsTest::SetUp();
        // The goals are drawn at random; a fixed seed makes each run draw the same ones.
        BLSRand(11);
        mConsole->Forget();
    }
    void TearDown() override
    {
        GetSessionHooks().campaignCurrentMission = nullptr;
        GetSessionHooks().campaignEntryName = nullptr;
        StreetActionsTest::TearDown();
    }
    // A civilian of the behaviour inside the house.
    boarding::BoardingPerson* Inside(EOpenHouse& house, int32_t behaviour = 0)
    {
        auto* person = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f), behaviour);
        // Being inside comes from this link, not from the position. Behaviours 0 and 1 walk out
        // when called, 2 is the hostage.
        person->SetHouse(&house);
        return person;
    }
    // The campaign runs the mission of that name.
    static void RunCampaignMission(const char16_t* name)
    {
        GetSessionHooks().campaignCurrentMission = [] { return 3; };
        // The hook keeps the pointer and not a copy of the text, so the name must live until
        // TearDown clears the hook. The literals passed here do. The number 3 only has to agree
        // between the two hooks.
        GetSessionHooks().campaignEntryName = [name](int32_t number)
        { return number == 3 ? BLWString(name) : BLWString(); };
    }
};

TEST_F(EvacuateTest, CiviliansWalkOutInFrontOfTheEntranceOthersStay)
{
    EOpenHouse* house = AddHouse();
    auto* civilian = Inside(*house);
    auto* second = Inside(*house, 1);
    auto* hostage = Inside(*house, 2);
    auto* injured = Inside(*house);
    injured->mLifeState = kPersonInjured;
    auto* led = Inside(*house);
    led->mCarried = 1;
    auto* gangster = Inside(*house);
    gangster->SetRole(kPersonRoleGangster);
    auto* truck = AddVehicle(0, kit::Vector(500.0f, 0.0f, 0.0f));
    auto* evacuate = truck->PushAction<EActionEvacuate>(0, house);
    ASSERT_NE(evacuate, nullptr);
    EXPECT_EQ(evacuate->GetHouseId(), house->GetId());
    const int32_t sounds = SoundCount();

    EXPECT_EQ(evacuate->Update(), kActionDone);
    EXPECT_EQ(SoundCount(), sounds + 1) << "the announcement";
    // Four of the six occupants stay, but the hostage does so without a line: the injured, the led
    // person and the gangster make 3.
    EXPECT_EQ(ConsoleCount("Evacuate: Person not civilian"), 3);
    for (auto* person : {civilian, second})
    {
        kit::Vector goal;
        ASSERT_TRUE(LastOrderTarget(*person, goal));
        // the entrance's outside point is (160, 0), the house's centre the
        // origin: the goal lies 200 to 400 away, not behind the entrance
        const float dx = goal.x - Outside().x;
        const float dy = goal.y - Outside().y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        EXPECT_GE(distance, 199.9f);
        EXPECT_LT(distance, 400.0f);
        // The outside point is at x 160, so the goal's x is at least 159. The margin of 1 and the
        // 199.9 above leave room for rounding.
        EXPECT_GE(dx, -1.0f);
    }
    for (auto* person : {hostage, injured, led, gangster})
    {
        kit::Vector goal;
        EXPECT_FALSE(LastOrderTarget(*person, goal));
        EXPECT_TRUE(person->GetActionList().IsEmpty());
    }
}

TEST_F(EvacuateTest, AHouseWithOnlyAHostageSendsNobodyButTheAnnouncementPlays)
{
    EOpenHouse* house = AddHouse();
    auto* hostage = Inside(*house, 2);
    auto* truck = AddVehicle(0, kit::Vector(500.0f, 0.0f, 0.0f));
    auto* evacuate = truck->PushAction<EActionEvacuate>(0, house);
    ASSERT_NE(evacuate, nullptr);
    const int32_t sounds = SoundCount();
    // Sending nobody still counts as done, and the hostage remains an occupant.
    EXPECT_EQ(evacuate->Update(), kActionDone);
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_TRUE(hostage->GetActionList().IsEmpty());
    EXPECT_EQ(ConsoleCount("Evacuate"), 0);
    EXPECT_TRUE(house->HasOccupants());
}

TEST_F(EvacuateTest, AWideEntranceIsNotEvacuatedAndAVanishedHouseFails)
{
    EOpenHouse* raised = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 300.0f);
    // The height of 300 is meant to give an entrance that is not narrow; without that the rest
    // would prove nothing.
    ASSERT_FALSE(raised->HasNarrowEntrance());
    auto* civilian = Inside(*raised);
    auto* truck = AddVehicle(0, kit::Vector(500.0f, 0.0f, 0.0f));
    auto* evacuate = truck->PushAction<EActionEvacuate>(0, raised);
    ASSERT_NE(evacuate, nullptr);
    // A wide entrance ends as done with no order given, unlike the vanished house below, which
    // fails.
    EXPECT_EQ(evacuate->Update(), kActionDone);
    EXPECT_TRUE(civilian->GetActionList().IsEmpty());

    EOpenHouse* gone = AddHouse(kit::Vector(2000.0f, 0.0f, 0.0f));
    auto* late = truck->PushAction<EActionEvacuate>(0, gone);
    ASSERT_NE(late, nullptr);
    mScene->RemoveActor(gone);
    const int32_t sounds = SoundCount();
    EXPECT_EQ(late->Update(), kActionFailed);
    EXPECT_EQ(SoundCount(), sounds + 1) << "the announcement comes before the look-up";
}

TEST_F(EvacuateTest, TheSetUpTakesOpenHousesForVehiclesAndPlainHousesOnlyInMission02)
{
    EOpenHouse* open = AddHouse();
    auto* plain = Add(new EHouse(), kit::Vector(3000.0f, 0.0f, 0.0f));
    auto* truck = AddVehicle(0, kit::Vector(500.0f, 0.0f, 0.0f));
    auto* officer = AddOfficer(kit::Vector(600.0f, 0.0f, 0.0f));

    // without a house: nothing to do, not even the announcement
    auto* none = truck->PushAction<EActionEvacuate>(0, static_cast<EActor*>(nullptr));
    ASSERT_NE(none, nullptr);
    // A missing house is accepted by the push and kept as -1, and the update then ends at once.
    EXPECT_EQ(none->GetHouseId(), -1);
    const int32_t sounds = SoundCount();
    EXPECT_EQ(none->Update(), kActionDone);
    EXPECT_EQ(SoundCount(), sounds);
    truck->ClearActions();

    EXPECT_EQ(officer->PushAction<EActionEvacuate>(0, open), nullptr) << "a person has no loudspeaker";
    EXPECT_EQ(truck->PushAction<EActionEvacuate>(0, plain), nullptr);
    RunCampaignMission(u"Mission01");
    EXPECT_EQ(truck->PushAction<EActionEvacuate>(0, plain), nullptr);
    // The name is in lower case on purpose: the comparison with the mission's name ignores case.
    RunCampaignMission(u"mission02");
    auto* onPlain = truck->PushAction<EActionEvacuate>(0, plain);
    ASSERT_NE(onPlain, nullptr);
    // Set-up and update check the house separately, so a plain house that passes the first in this
    // mission still fails in the second.
    EXPECT_EQ(onPlain->Update(), kActionFailed) << "only open houses are evacuated";
}

TEST_F(EvacuateTest, InfoAndSavedState)
{
    EOpenHouse* house = AddHouse();
    auto* truck = AddVehicle(0, kit::Vector(500.0f, 0.0f, 0.0f));
    auto* evacuate = truck->PushAction<EActionEvacuate>(0, house);
    ASSERT_NE(evacuate, nullptr);
    EActionInfo info;
    evacuate->GetInfo(&info);
    EXPECT_EQ(info.mOwner, truck);
    EXPECT_EQ(info.GetInt(0), house->GetId());
    const auto copy = RoundTrip<EActionEvacuate>(*evacuate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetHouseId(), house->GetId());
    EXPECT_FALSE(ReadsCutShortRecord<EActionEvacuate>(*evacuate));
}

} // namespace
