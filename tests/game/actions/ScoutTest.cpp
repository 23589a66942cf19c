// Scouting with the laptop: the building scan that keeps a house open to
// view until the scout gets another order, the mine scan that ends with its
// effect, Stop, the reach, the laptop on the ground, and the record with
// the scan effect's own state.

#include "TechnicalWorkFixture.h"
#include "game/actions/EActionScout.h"
#include "game/objects/EOpenHouse.h"

namespace
{

using kit::Vector;
using techwork::WorkPerson;
using Played = std::vector<std::string>;

// The same path is registered in SetUp and looked up again when the laptop on the ground is
// checked, so both uses have to name one prototype.
constexpr const char* kLaptopPath = "mod:Prototypes/Objects/Equipment/scoutlaptop01.k7p";
constexpr uint32_t kHeldFlag = 0x80000000u;

// Fixture for the scout's order. Scout() supplies a person with the laptop in hand and an empty
// record of animations, and RunTo() drives an action update by update to a given state. The tests
// then look at what the action changed outside itself: the house's forced interior, the scan
// effect, the scout's equipment and the laptop object in the scene.
class ScoutTest : public TechnicalWorkTest
{
protected:
    void SetUp() override
    {
        TechnicalWorkTest::SetUp();
        KnowObjectPrototype(kLaptopPath);
    }
    WorkPerson* Scout(const Vector& at = Vector(400.0f, 0.0f, 0.0f))
    {
        WorkPerson* scout = Worker(at);
        scout->SetEquipment(EActionScout::kLaptopEquipment);
        // Tests compare the whole list of played animations, so whatever was recorded while the
        // person was made and equipped has to go first.
        scout->played.clear();
        return scout;
    }
    // Updates until the state is reached; false past the limit.
    static bool RunTo(EActionScout& scout, int32_t state, int32_t limit = 40)
    {
        // The state is checked before each update, so an action already in the wanted state is not
        // moved on. With 0.25 s per update the default limit of 40 covers 10 s, well past the 3.5
        // s a building scan needs.
        for (int32_t n = 0; n < limit; ++n)
        {
            if (scout.GetState() == state)
                return true;
            // An action that is done or has failed gets no further update, and the search counts
            // as missed.
            if (scout.Update() != kActionRunning)
                return false;
        }
        // The loop checks only before updating, so a state reached by the very last update is
        // caught here.
        return scout.GetState() == state;
    }
};

TEST_F(ScoutTest, SetUpNeedsAPersonAndForABuildingScanTheBuilding)
{
    WorkPerson* scout = Scout();
    EOpenHouse* house = AddHouse();
    struct Case
    {
        const char* what;
        EGenericObject* owner;
        EGenericObject* building;
        bool mineScan;
        bool accepted;
    };
    // The owner must be a person in both kinds of scan. A null building is refused by the
    // two-argument set-up, while the mine scan takes no building at all.
    const Case cases[] = {
        {"a building scan", scout, house, false, true},
        {"no building", scout, nullptr, false, false},
        {"a house as owner", house, house, false, false},
        {"a mine scan", scout, nullptr, true, true},
        {"a mine scan of a house", house, nullptr, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActionScout action;
        EXPECT_EQ(c.mineScan ? action.Init(c.owner) : action.Init(c.owner, c.building), c.accepted);
        if (c.accepted)
        {
            // The target holds either the id of the building or the marker kMineScan, which is how
            // the two kinds of scan are told apart.
            EXPECT_EQ(action.GetTarget(), c.mineScan ? EActionScout::kMineScan : house->GetId());
        }
        if (c.accepted && c.mineScan)
        {
            ASSERT_NE(action.GetScanEffect(), nullptr);
            EXPECT_EQ(action.GetScanEffect()->GetName(), "minescan");
            // Set-up only creates the effect. It starts later, when the mine scan itself begins in
            // state 6.
            EXPECT_TRUE(action.GetScanEffect()->IsStopped());
        }
    }
}

TEST_F(ScoutTest, ABuildingScanOpensTheHouseToViewUntilTheScoutGetsAnotherOrder)
{
    WorkPerson* scout = Scout();
    EOpenHouse* house = AddHouse();
    EActionScout* action = scout->PushAction<EActionScout>(0, static_cast<EGenericObject*>(house));
    ASSERT_NE(action, nullptr);
    const int32_t sounds = SoundCount();

    // The sit-down animation is held open, so the action has to wait in state 1 however often it
    // is updated.
    scout->finished = false;
    EXPECT_EQ(scout->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(scout->played, (Played{"scout_sitdown"}));
    EXPECT_EQ(action->GetState(), 1);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->GetState(), 1);
    scout->finished = true;
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->GetState(), 2);
    // The timer stands at zero when sitting down has finished, so the 1.5 s and 3.5 s below do not
    // include the animation.
    EXPECT_FLOAT_EQ(action->GetTimer(), 0.0f);
    // The id is kept rather than the pointer, because the laptop is looked up again after it has
    // been removed.
    const int32_t laptopId = action->GetLaptopId();
    EGenericObject* laptop = mScene->GetGenericObject(laptopId);
    ASSERT_NE(laptop, nullptr);
    EXPECT_EQ(laptop->GetPrototype(), mKnown[kLaptopPath]);
    EXPECT_TRUE(laptop->HasFlags(kHeldFlag));
    EXPECT_FLOAT_EQ(laptop->GetPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(laptop->GetPosition().z, 5.0f);
    // The laptop is either in hand or on the ground: placing the object empties the scout's
    // equipment.
    EXPECT_EQ(scout->GetEquipment(), 0);

    // work after 1.5 s (the 7th update at 1.75), the inside at 3.5 s
    ASSERT_TRUE(RunTo(*action, 4));
    // The limit must be exceeded, not just met: six updates give exactly 1.5 s and the seventh
    // gives 1.75 s.
    EXPECT_GT(action->GetTimer(), 1.5f);
    EXPECT_EQ(scout->played.back(), "scout_work");
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_EQ(house->mInteriorForced, 0);
    ASSERT_TRUE(RunTo(*action, 5));
    EXPECT_GT(action->GetTimer(), 3.5f);
    EXPECT_EQ(house->mInteriorForced, 1);
    EXPECT_TRUE(house->IsInteriorShown());
    // it runs on and on
    for (int32_t n = 0; n < 20; ++n)
        EXPECT_EQ(action->Update(), kActionRunning);
    // The one sound belongs to the start of the work; opening the view and the 20 further updates
    // add none.
    EXPECT_EQ(SoundCount(), sounds + 1);

    // another order: the view closes, the laptop comes back
    scout->played.clear();
    // Clearing the list stops the action and destroys it, so the action pointer must not be used
    // from here on.
    scout->ClearActions();
    EXPECT_EQ(house->mInteriorForced, 0);
    EXPECT_FALSE(house->IsInteriorShown());
    EXPECT_EQ(scout->GetEquipment(), EActionScout::kLaptopEquipment);
    EXPECT_EQ(scout->played, (Played{"scout_standup"}));
    // the action is gone, and the laptop with it
    EXPECT_EQ(mScene->GetGenericObject(laptopId), nullptr);
}

TEST_F(ScoutTest, StopClosesTheEntranceOnlyWhenNobodyIsInside)
{
    for (const bool occupied : {false, true})
    {
        SCOPED_TRACE(occupied ? "occupied" : "empty");
        WorkPerson* scout = Scout();
        EOpenHouse* house = AddHouse();
        WorkPerson* inside = Worker(Vector(0.0f, 0.0f, 0.0f));
        // An occupant is a reason of its own to show the interior, apart from the scan's forcing.
        if (occupied)
            house->AddOtherOccupant(inside);
        EActionScout action;
        ASSERT_TRUE(action.Init(scout, house));
        ASSERT_TRUE(RunTo(action, 5));
        ASSERT_TRUE(house->IsInteriorShown());
        action.Stop(false);
        // The scan gives up its own forcing in both rounds; whether the interior stays visible
        // then depends on the occupant alone.
        EXPECT_EQ(house->mInteriorForced, 0);
        EXPECT_EQ(house->IsInteriorShown(), occupied);
        // This also runs in the empty round, where the person was never added. In the occupied
        // round it takes the person out of the house before the actor is deleted.
        house->RemoveOtherOccupant(inside);
        mScene->DeleteActor(inside);
        mScene->DeleteActor(house);
        mScene->DeleteActor(scout);
    }
}

TEST_F(ScoutTest, StopInTheFirstStateDoesNotStandUp)
{
    WorkPerson* scout = Scout();
    EOpenHouse* house = AddHouse();
    EActionScout action;
    ASSERT_TRUE(action.Init(scout, house));
    // With the hand emptied first, the laptop found afterwards can only have come from Stop.
    scout->SetEquipment(0);
    action.Stop(true);
    EXPECT_TRUE(scout->played.empty());
    EXPECT_EQ(scout->GetEquipment(), EActionScout::kLaptopEquipment);
}

TEST_F(ScoutTest, ABuildingScanFailsWhenTheBuildingGoesOrIsBeyond750)
{
    EOpenHouse* house = AddHouse();
    Box(*house, Vector(0.0f, 0.0f, 0.0f), 50.0f, 300.0f);
    // the gap: the centre distance less both 2-D radii (70.71 and 14.14)
    WorkPerson* near = Scout(Vector(749.0f + 70.710678f + 14.142136f, 0.0f, 0.0f));
    WorkPerson* far = Scout(Vector(0.0f, 751.0f + 70.710678f + 14.142136f, 0.0f));
    EActionScout ok;
    ASSERT_TRUE(ok.Init(near, house));
    EXPECT_EQ(ok.Update(), kActionRunning);
    EActionScout beyond;
    ASSERT_TRUE(beyond.Init(far, house));
    EXPECT_EQ(beyond.Update(), kActionFailed);
    // The first scan was accepted and running, so its failure now shows that the building is
    // looked up again on each update.
    mScene->DeleteActor(house);
    EXPECT_EQ(ok.Update(), kActionFailed);
}

TEST_F(ScoutTest, AMineScanRunsItsEffectThenStandsUpAndEnds)
{
    WorkPerson* scout = Scout(Vector(5000.0f, 5000.0f, 0.0f));
    EActionScout* action = scout->PushAction<EActionScout>(0);
    ASSERT_NE(action, nullptr);
    ParticleEffect* scan = action->GetScanEffect();
    ASSERT_NE(scan, nullptr);
    // a continuous layer: the scan runs until it is finished
    scan->AddLayer(ParticleLayerDesc());
    ASSERT_TRUE(RunTo(*action, 6));
    EXPECT_FALSE(scan->IsStopped());
    EXPECT_EQ(scan->GetStartCount(), 1);
    EXPECT_FLOAT_EQ(scan->GetPosition().x, 5000.0f);
    const int32_t laptopId = action->GetLaptopId();
    ASSERT_NE(mScene->GetGenericObject(laptopId), nullptr);
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_EQ(action->Update(), kActionRunning);
    scan->SetFinished(true);
    scout->played.clear();
    // One update notices the finished effect, stands the scout up, returns the laptop and removes
    // its object. Update is called directly, not through the list, so the action can still be
    // queried afterwards.
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_EQ(scout->played, (Played{"scout_standup"}));
    EXPECT_EQ(scout->GetEquipment(), EActionScout::kLaptopEquipment);
    EXPECT_EQ(mScene->GetGenericObject(laptopId), nullptr);
    EXPECT_EQ(action->GetLaptopId(), -1);
}

TEST_F(ScoutTest, AMineScanReadFromASaveGameRestoresItsEffect)
{
    WorkPerson* scout = Scout();
    EActionScout* action = scout->PushAction<EActionScout>(0);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(RunTo(*action, 6));
    action->GetScanEffect()->SetPosition(Vector(1.0f, 2.0f, 3.0f));
    std::unique_ptr<EActionScout> read = RoundTrip(*action);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), scout);
    EXPECT_EQ(read->GetTarget(), EActionScout::kMineScan);
    EXPECT_EQ(read->GetState(), 6);
    EXPECT_EQ(read->GetLaptopId(), action->GetLaptopId());
    EXPECT_FLOAT_EQ(read->GetTimer(), action->GetTimer());
    ASSERT_NE(read->GetScanEffect(), nullptr);
    // The action read back owns a separate effect; sharing one would tie the two actions together.
    EXPECT_NE(read->GetScanEffect(), action->GetScanEffect());
    EXPECT_EQ(read->GetScanEffect()->GetName(), "minescan");
    EXPECT_EQ(read->GetScanEffect()->IsStopped(), action->GetScanEffect()->IsStopped());

    // a building scan has no effect block content
    EOpenHouse* house = AddHouse();
    EActionScout building;
    ASSERT_TRUE(building.Init(scout, house));
    std::unique_ptr<EActionScout> readBuilding = RoundTrip(building);
    ASSERT_NE(readBuilding, nullptr);
    EXPECT_EQ(readBuilding->GetScanEffect(), nullptr);
    EXPECT_EQ(readBuilding->GetTarget(), house->GetId());

    // Counted while both mine scans still hold their effects, so an equal count afterwards means
    // the refused records left no effect behind.
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    ExpectCutsRefused(*action);
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
}

} // namespace
