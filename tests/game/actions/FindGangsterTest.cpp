// The police drone's search: take-off, the climb profile (0.4 at first, 8
// from 150 up, levelled 400 above the ground), the first patrol, the search
// for the nearest hidden gangster (the first of equal ones), uncovering
// within 100 and following within 200, the end of a hunt, patrolling for
// good, the mission's notices, and the saved state.

#include "DroneFlightFixture.h"
#include "game/actions/EActionFindGangster.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>

namespace
{

using dronetest::AnimatedVehicle;

class SearchMission : public EMission
{
public:
    void OnGangsterFound(EGenericObject* object) override { found.push_back(object); }
    void OnGangsterLost() override { ++lost; }

    std::vector<EGenericObject*> found;
    int32_t lost = 0;
};

class FindGangsterTest : public dronetest::DroneFlightTest
{
protected:
    void SetUp() override
    {
        DroneFlightTest::SetUp();
        mSearch = new SearchMission();
        mGame->SetMission(mSearch); // deletes the fixture's
        mMission = mSearch;
        k7_tickspersecond.SetInt(2);
        mGame->GetClock().Tick();
    }
    AnimatedVehicle* AddDrone(const kit::Vector& at) { return AddVehicle(303, at); }
    // A gangster hidden at the point (he keeps it as his hiding position).
    EPerson* AddHiddenGangster(const kit::Vector& at)
    {
        EPerson* gangster = AddPerson(at);
        gangster->SetRole(kPersonRoleGangster);
        gangster->Hide();
        return gangster;
    }
    // Runs the search until it reaches the state (at most the limit).
    static bool RunTo(EActionFindGangster& search, int32_t state, int32_t limit = 400)
    {
        for (int32_t n = 0; n < limit && search.GetState() != state; ++n)
            EXPECT_EQ(search.Update(), kActionRunning);
        return search.GetState() == state;
    }
    // Puts the search at the head of the drone's list with nothing else.
    static void OnlySearch(EGenericObject& drone, EActionFindGangster* search)
    {
        EActionList& list = drone.GetActionList();
        for (int32_t i = list.GetCount() - 1; i >= 0; --i)
        {
            if (list.GetAt(i) != search)
                list.Remove(list.GetAt(i));
        }
    }
    // Every shortened record is refused.
    static void ExpectCutRecordsFail(EActionFindGangster& action)
    {
        EMemoryArchive written;
        ASSERT_TRUE(action.SerializeTo(&written));
        const int32_t bits = written.GetSize();
        std::vector<uint8_t> bytes(static_cast<size_t>(bits + 7) / 8 + 1);
        written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
        for (int32_t cut = 0; cut < bits; cut += 7)
        {
            EMemoryArchive part;
            part.AppendBits(bytes.data(), cut);
            EMemoryArchive readable(*part.GetStream());
            EActionFindGangster fresh;
            EXPECT_FALSE(fresh.SerializeFrom(&readable)) << cut << " of " << bits << " bits";
        }
    }

    SearchMission* mSearch = nullptr;
};

} // namespace

TEST_F(FindGangsterTest, TheDroneTakesOffClimbsSoftlyAndLevels400AboveTheGround)
{
    AnimatedVehicle* drone = AddDrone(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* search = drone->PushAction<EActionFindGangster>(4);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetFlightState(), 0);
    drone->finished = false;
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStateLiftOff);
    EXPECT_EQ(drone->GetPlacement(), EGenericObject::kPlacementFree);
    EXPECT_EQ(drone->played, std::vector<std::string>{"start"});
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStateLiftOff);
    drone->finished = true;
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(drone->played.back(), "fly");
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStateClimb);

    // the climb: 0.4 first, growing, 8 from 150 above the start
    std::vector<float> steps;
    float last = drone->GetPosition().z;
    while (search->GetState() == EActionFindGangster::kStateClimb && steps.size() < 200)
    {
        EXPECT_EQ(search->Update(), kActionRunning);
        steps.push_back(drone->GetPosition().z - last);
        last = drone->GetPosition().z;
    }
    ASSERT_GT(steps.size(), 10u);
    EXPECT_NEAR(steps[0], 0.4f, 1e-4f);
    for (size_t i = 1; i + 1 < steps.size(); ++i)
    {
        EXPECT_GE(steps[i], steps[i - 1] - 1e-4f) << i;
        EXPECT_LE(steps[i], 8.0f + 1e-4f) << i;
    }
    EXPECT_NEAR(steps[steps.size() - 2], 8.0f, 1e-4f);
    // levelled exactly 400 above the ground (flat at 0)
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStateLevelled);
    EXPECT_NEAR(drone->GetPosition().z, 400.0f, 1e-3f);
    EXPECT_EQ(EActionFindGangster::ClimbStep(150.0f), 8.0f);
    EXPECT_NEAR(EActionFindGangster::ClimbStep(75.0f), (0.5f * 0.95f + 0.05f) * 8.0f, 1e-5f);

    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(drone->GetPlacement(), EGenericObject::kPlacementCustom);
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStateFirstPatrol);
}

TEST_F(FindGangsterTest, WithNobodyHidingTheDronePatrolsForGood)
{
    AnimatedVehicle* drone = AddDrone(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* search = drone->PushAction<EActionFindGangster>(4);
    ASSERT_TRUE(RunTo(*search, EActionFindGangster::kStateFirstPatrol));
    // the first patrol: a flight and a wait, then the search
    OnlySearch(*drone, search);
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStateSearch);
    ASSERT_EQ(drone->GetActionCount(), 3);
    const auto* flight = dynamic_cast<const EActionFindPath*>(drone->GetActionList().GetAt(0));
    ASSERT_NE(flight, nullptr);
    const auto* wait = dynamic_cast<const EActionWait*>(drone->GetActionList().GetAt(1));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetDuration(), 1.0f);
    EXPECT_EQ(drone->GetActionList().GetAt(2), search);

    // nobody hides: patrol, and no search any more
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStatePatrol);
    for (int32_t n = 0; n < 5; ++n)
    {
        OnlySearch(*drone, search);
        EXPECT_EQ(search->Update(), kActionRunning);
        EXPECT_EQ(search->GetState(), EActionFindGangster::kStatePatrol);
        EXPECT_EQ(drone->GetActionCount(), 3);
    }
    // a gangster hiding later is not looked for
    AddHiddenGangster(kit::Vector(100.0f, 0.0f, 0.0f));
    OnlySearch(*drone, search);
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStatePatrol);
    EXPECT_TRUE(mSearch->found.empty());
    EXPECT_EQ(mSearch->lost, 0);
}

TEST_F(FindGangsterTest, TheNearestHiddenGangsterIsHuntedUncoveredWithin100AndFollowedWithin200)
{
    AnimatedVehicle* drone = AddDrone(kit::Vector(0.0f, 0.0f, 0.0f));
    // equal distances: the first met stays chosen; a visible, a carried and
    // a far one are not
    EPerson* first = AddHiddenGangster(kit::Vector(600.0f, 0.0f, 0.0f));
    AddHiddenGangster(kit::Vector(-600.0f, 0.0f, 0.0f));
    AddHiddenGangster(kit::Vector(2000.0f, 0.0f, 0.0f));
    EPerson* visible = AddPerson(kit::Vector(50.0f, 0.0f, 0.0f));
    visible->SetRole(kPersonRoleGangster);
    EPerson* carried = AddHiddenGangster(kit::Vector(20.0f, 0.0f, 0.0f));
    carried->mCarrierId = visible->GetId();
    auto* search = drone->PushAction<EActionFindGangster>(4);
    ASSERT_TRUE(RunTo(*search, EActionFindGangster::kStateFirstPatrol));
    OnlySearch(*drone, search);
    EXPECT_EQ(search->Update(), kActionRunning); // the first patrol
    OnlySearch(*drone, search);
    drone->SetTransformRaw(kit::Vector(0.0f, 0.0f, 400.0f), kit::Matrix3());
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStateHunt);
    EXPECT_EQ(search->GetTargetId(), first->GetId());

    // far: it flies towards his hiding place, 400 above the ground
    EXPECT_EQ(search->Update(), kActionRunning);
    const auto* flight = dynamic_cast<const EActionFindPath*>(drone->GetCurrentAction());
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(first->IsHidden());

    // 150 away: not yet uncovered; 90 away: uncovered and the mission told
    OnlySearch(*drone, search);
    drone->SetTransformRaw(kit::Vector(450.0f, 0.0f, 400.0f), kit::Matrix3());
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_TRUE(first->IsHidden());
    OnlySearch(*drone, search);
    drone->SetTransformRaw(kit::Vector(510.0f, 0.0f, 400.0f), kit::Matrix3());
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_FALSE(first->IsHidden());
    EXPECT_TRUE(search->HasFound());
    EXPECT_EQ(mSearch->found, std::vector<EGenericObject*>{first});

    // visible and within 200: followed to 400 above him, no flight pushed
    OnlySearch(*drone, search);
    first->SetTransformRaw(kit::Vector(650.0f, 0.0f, 0.0f), kit::Matrix3());
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(drone->GetActionCount(), 1);
    EXPECT_NEAR(drone->GetPosition().x, 650.0f, 1.0f);
    EXPECT_EQ(mSearch->found.size(), 1u);

    // visible but 250 away: flown towards
    first->SetTransformRaw(kit::Vector(760.0f, 0.0f, 0.0f), kit::Matrix3());
    drone->SetTransformRaw(kit::Vector(510.0f, 0.0f, 400.0f), kit::Matrix3());
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_NE(dynamic_cast<const EActionFindPath*>(drone->GetCurrentAction()), nullptr);

    // in a container: the hunt ends; the drone waits and tells the mission
    OnlySearch(*drone, search);
    first->SetContainer(drone);
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(search->GetState(), EActionFindGangster::kStatePatrol);
    EXPECT_EQ(search->Update(), kActionRunning);
    EXPECT_EQ(mSearch->lost, 1);
    const auto* wait = dynamic_cast<const EActionWait*>(drone->GetCurrentAction());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetDuration(), 2.0f);
}

TEST_F(FindGangsterTest, TheSavedStateRoundTripsAndDamagedOnesAreRefused)
{
    AnimatedVehicle* drone = AddDrone(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* search = drone->PushAction<EActionFindGangster>(4);
    ASSERT_TRUE(RunTo(*search, EActionFindGangster::kStateClimb));
    search->Update();
    EMemoryArchive written;
    ASSERT_TRUE(search->SerializeTo(&written));
    EMemoryArchive readable(*written.GetStream());
    EActionFindGangster loaded;
    ASSERT_TRUE(loaded.SerializeFrom(&readable));
    EXPECT_EQ(loaded.GetState(), EActionFindGangster::kStateClimb);
    EXPECT_EQ(loaded.GetTargetId(), -1);
    EXPECT_FALSE(loaded.HasFound());
    EXPECT_EQ(loaded.GetStartHeight(), search->GetStartHeight());
    EXPECT_EQ(loaded.GetElapsed(), search->GetElapsed());
    EXPECT_GT(loaded.GetElapsed(), 0.0f);
    // the drone reads the elapsed time as the search's priority
    EXPECT_EQ(loaded.GetSearchPriority(), loaded.GetElapsed());
    ExpectCutRecordsFail(*search);
}
