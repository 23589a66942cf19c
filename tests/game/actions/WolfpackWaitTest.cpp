// The wolf pack's wait in its den: walking in, counting only the wolves
// whose head action is the wait (a wolf still walking in does not count),
// setting off along the path once the pack is complete, the den gone, the
// set-up's refusals and the saved state.

#include "CombatTestFixture.h"
#include "game/actions/EActionUsePath.h"
#include "game/actions/EActionWolfpackWait.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"

#include <string>
#include <vector>

namespace wolfpacktest
{

using combattest::CombatPerson;
using combattest::CombatTest;
using combattest::CombatVehicle;

// These tests build a square den, put wolves in or outside it and update their waits one by one,
// so the order of the Update calls decides which wolf sees a complete pack. What counts is the
// action at the head of a wolf's list, not where the wolf stands. A walk pushed in front of the
// wait therefore hides that wolf from the others until the walk is removed. Once complete, a wait
// queues the journey behind itself and ends one update later.
class WolfpackWaitTest : public CombatTest
{
protected:
    // The square den (0, 0)..(1000, 1000).
    EVirtualObject* AddDen()
    {
        auto* den = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        EPolygon outline;
        outline.SetRecordUndo(false);
        const float corners[4][2] = {{0.0f, 0.0f}, {1000.0f, 0.0f}, {1000.0f, 1000.0f}, {0.0f, 1000.0f}};
        for (const auto& [x, y] : corners)
            outline.AddPoint(x, y, 0.0f, false);
        den->SetOutline(outline);
        den->UpdateRouter();
        return den;
    }
    CombatPerson* AddWolf(float x, float y) { return AddPerson(kit::Vector(x, y, 0.0f), kPersonRoleAnimal); }
    // The path runs from x = 3000 to 8000, well outside the den. The lane lies at y = 50 in that
    // direction; the opposite lane lies at y = -50 with its points in reverse order. The start of
    // the lane, (3000, 50), is the goal expected of a departing wolf.
    EPath* AddPath()
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->GetCentreLine().AddPoint(kit::Vector(3000, 0, 0), false);
        path->GetCentreLine().AddPoint(kit::Vector(8000, 0, 0), false);
        path->GetLane().AddPoint(kit::Vector(3000, 50, 0), false);
        path->GetLane().AddPoint(kit::Vector(8000, 50, 0), false);
        path->GetOppositeLane().AddPoint(kit::Vector(8000, -50, 0), false);
        path->GetOppositeLane().AddPoint(kit::Vector(3000, -50, 0), false);
        return path;
    }
    // Names are listed from the head of the queue, so index 0 is the current action.
    static std::vector<std::string> Classes(EGenericObject& object)
    {
        std::vector<std::string> names;
        const EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.emplace_back(list.GetAt(i)->GetClassName());
        return names;
    }
};

TEST_F(WolfpackWaitTest, APackOfThreeWaitsForTheThirdAndSetsOff)
{
    EVirtualObject* den = AddDen();
    CombatPerson* first = AddWolf(200.0f, 500.0f);
    CombatPerson* second = AddWolf(400.0f, 500.0f);
    // At x = 2000 this wolf is outside the den, which ends at 1000, so it has to walk in.
    CombatPerson* late = AddWolf(2000.0f, 500.0f);
    EPath* path = AddPath();
    late->AssignPath(path, 1, 0.0f, 0);
    ASSERT_EQ(late->mCurrentPath, path);
    // Set after the path is assigned, so that this value is the one the queued path action has to
    // pick up.
    late->mPathSpeed = 7.0f;
    std::vector<EActionWolfpackWait*> waits;
    for (CombatPerson* wolf : {first, second, late})
    {
        waits.push_back(wolf->PushAction<EActionWolfpackWait>(0, den, 3));
        ASSERT_NE(waits.back(), nullptr);
    }

    // the late wolf walks in first
    EXPECT_EQ(waits[2]->Update(), kActionRunning);
    EXPECT_TRUE(waits[2]->IsGoingToDen());
    // The walk went in at the head and pushed the wait back, which is why this wolf does not count
    // yet.
    EXPECT_FALSE(late->IsCurrentAction("EActionWolfpackWait"));
    kit::Vector goal;
    ASSERT_TRUE(late->GetCurrentAction()->GetOrderTarget(goal));
    EXPECT_FLOAT_EQ(goal.x, den->GetCenter().x);
    EXPECT_FLOAT_EQ(goal.y, den->GetCenter().y);

    // inside already but still walking: two are not a pack
    Place(*late, kit::Vector(600.0f, 500.0f, 0.0f), 10.0f, 180.0f);
    for (int32_t round = 0; round < 2; ++round)
    {
        EXPECT_EQ(waits[0]->Update(), kActionRunning);
        EXPECT_EQ(waits[1]->Update(), kActionRunning);
    }
    EXPECT_FALSE(waits[0]->IsGoingToDen());
    EXPECT_FALSE(waits[0]->IsFinished());
    // Two updates have run, but the idle animation was started once and not again on the second.
    EXPECT_EQ(first->idles, 1);

    // the walk ends; the third wolf arrives and completes the pack
    late->GetActionList().RemoveHead();
    ASSERT_TRUE(late->IsCurrentAction("EActionWolfpackWait"));
    // The update that completes the pack still answers running. It sets the finished flag and
    // queues the departure; the next update reports done.
    EXPECT_EQ(waits[2]->Update(), kActionRunning);
    EXPECT_TRUE(waits[2]->IsFinished());
    const std::vector<std::string> queued = Classes(*late);
    ASSERT_EQ(queued.size(), 4u);
    EXPECT_EQ(queued[0], "EActionWolfpackWait");
    EXPECT_EQ(queued[2], "EActionWait");
    EXPECT_EQ(queued[3], "EActionUsePath");
    // The second action is checked by its target and not by its class: it leads to the start of
    // the lane.
    ASSERT_TRUE(late->GetActionList().GetAt(1)->GetOrderTarget(goal));
    EXPECT_FLOAT_EQ(goal.x, 3000.0f);
    EXPECT_FLOAT_EQ(goal.y, 50.0f);
    auto* pause = dynamic_cast<EActionWait*>(late->GetActionList().GetAt(2));
    ASSERT_NE(pause, nullptr);
    // The pause varies between 0 and 1 second, so the test checks the range and not a fixed value.
    EXPECT_GE(pause->GetDuration(), 0.0f);
    EXPECT_LE(pause->GetDuration(), 1.0f);
    auto* use = dynamic_cast<EActionUsePath*>(late->GetActionList().GetAt(3));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->GetPathId(), path->GetId());
    EXPECT_TRUE(use->GetPathFlag());
    // The 7 given to the wolf above has been carried over into the path action.
    EXPECT_FLOAT_EQ(use->GetSpeed(), 7.0f);
    // done on the next tick
    EXPECT_EQ(waits[2]->Update(), kActionDone);

    // a wolf without a path sees the pack too and queues nothing
    EXPECT_EQ(waits[0]->Update(), kActionRunning);
    EXPECT_TRUE(waits[0]->IsFinished());
    EXPECT_EQ(Classes(*first), (std::vector<std::string>{"EActionWolfpackWait"}));
}

TEST_F(WolfpackWaitTest, FailsWithoutItsDenAndRefusesWrongSetUps)
{
    EVirtualObject* den = AddDen();
    CombatPerson* wolf = AddWolf(200.0f, 200.0f);
    CombatPerson* other = AddWolf(300.0f, 200.0f);
    CombatVehicle* car = AddVehicle(kit::Vector(500.0f, 500.0f, 0.0f));
    // Three refusals: an owner that is no person, a den that is a person, and no den at all.
    EXPECT_EQ(car->PushAction<EActionWolfpackWait>(0, den, 2), nullptr);
    EXPECT_EQ(wolf->PushAction<EActionWolfpackWait>(0, other, 2), nullptr);
    EXPECT_EQ(wolf->PushAction<EActionWolfpackWait>(0, nullptr, 2), nullptr);
    EXPECT_FALSE(wolf->HasActions());

    auto* wait = wolf->PushAction<EActionWolfpackWait>(0, den, 2);
    ASSERT_NE(wait, nullptr);
    // The other wolf stands in the den too but has no wait, so one of the two needed is counted
    // and the action goes on.
    EXPECT_EQ(wait->Update(), kActionRunning);
    EActionInfo info;
    wait->GetInfo(&info);
    EXPECT_EQ(info.mOwner, wolf);
    EXPECT_EQ(info.GetObjectId(0), den->GetId());
    EXPECT_EQ(info.GetInt(1), 2);

    const std::string record = SaveRecordOf(*wait);
    EActionWolfpackWait copy;
    ASSERT_TRUE(ReadSaveRecord(copy, record));
    EXPECT_EQ(copy.GetDenId(), den->GetId());
    EXPECT_EQ(copy.GetPackSize(), 2);
    EXPECT_FALSE(copy.IsFinished());
    EXPECT_FALSE(copy.IsGoingToDen());
    const size_t common = CommonRecordSize(*wait);
    // The wait's own fields take ten bytes after the common part, so a change to what is saved has
    // to change this number as well.
    EXPECT_EQ(record.size(), common + 10);
    // With so few bytes each cut length is tried, from none of the ten up to nine.
    for (size_t cut = common; cut < record.size(); ++cut)
    {
        EActionWolfpackWait shortened;
        EXPECT_FALSE(ReadSaveRecord(shortened, record.substr(0, cut))) << cut;
    }

    // The den is removed while the wait is still queued; the action must find that out by itself
    // on its next update.
    mScene->RemoveActor(den);
    EXPECT_EQ(wait->Update(), kActionFailed);
}

} // namespace wolfpacktest
