// Letting go of a dragged object: the first update's release and turn, the
// wait for the animation, the free spot tried at 50, 100, 200 and 500 in
// this order, a vanished object, and the record.

#include "CarryingFixture.h"
#include "game/actions/EActionStopPulling.h"

#include <string>
#include <vector>

namespace
{

using kit::Vector;

class StopPullingTest : public CarryingTest
{
protected:
    // A rescuer at the origin dragging a crate that lies at (0, 80).
    void Drag()
    {
        // The crate lies 80 away along y. This gives the direction (0, 1, 0) that the rescuer must
        // turn to, and the base to which the free-spot radii are added.
        mPerson = Worker(Vector(0.0f, 0.0f, 0.0f));
        mCrate = AddThing(Vector(0.0f, 80.0f, 0.0f));
        // Dragging is stored on both sides, as the person's pulled object and as the crate's
        // carrier. Letting go has to clear both.
        mPerson->SetPulledObject(mCrate->GetId());
        mCrate->SetCarrier(mPerson, false);
    }
    techwork::WorkPerson* mPerson = nullptr;
    carrying::Thing* mCrate = nullptr;
};

TEST_F(StopPullingTest, TheRescuerLetsGoTurnsAndPutsTheObjectDown)
{
    Drag();
    auto* action = mPerson->PushAction<EActionStopPulling>(0);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTarget(), mCrate->GetId());
    // Keeps the animation running, so that what the first update does at once can be told from
    // what waits for its end.
    mPerson->finished = false;
    EXPECT_EQ(action->Update(), kActionRunning);
    // Both links are gone after the first update, while the animation is still playing.
    EXPECT_EQ(mPerson->mPulledObjectId, -1);
    EXPECT_EQ(mCrate->GetCarrierId(), -1);
    EXPECT_TRUE(Near(mPerson->GetRotation().Column(0), Vector(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(mPerson->played, (std::vector<std::string>{"putheavyobj"}));
    EXPECT_FALSE(action->IsFirst());
    // nothing more while the animation runs
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_TRUE(mSearches.empty());
    mPerson->finished = true;
    EXPECT_EQ(action->Update(), kActionDone);
    EXPECT_EQ(mPerson->played.back(), "idle");
    EXPECT_EQ(mPerson->mIdlePlaying, 1);
    ASSERT_EQ(mSearches.size(), 1u);
    // The first radius succeeds here, so no wider search follows.
    EXPECT_FLOAT_EQ(mSearches[0].radius, 50.0f);
}

TEST_F(StopPullingTest, TheFreeSpotIsTriedAtFourRadiiInOrder)
{
    // Each case names the radius that succeeds, the radii expected up to it and the final place.
    // Success at 200 means tries at 50, 100 and 200, and the crate at y 80 + 200 = 280. With -1 no
    // radius matches, all four are tried and the crate stays at 80.
    const struct
    {
        const char* what;
        float succeedsAt;
        std::vector<float> tried;
        Vector at;
    } cases[] = {
        {"50", 50.0f, {50.0f}, Vector(0.0f, 130.0f, 0.0f)},
        {"200", 200.0f, {50.0f, 100.0f, 200.0f}, Vector(0.0f, 280.0f, 0.0f)},
        {"500", 500.0f, {50.0f, 100.0f, 200.0f, 500.0f}, Vector(0.0f, 580.0f, 0.0f)},
        {"none", -1.0f, {50.0f, 100.0f, 200.0f, 500.0f}, Vector(0.0f, 80.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty scene and an empty search list, since Drag adds a new
        // person and crate every time.
        mScene->Clear();
        mSearches.clear();
        Drag();
        const float succeedsAt = c.succeedsAt;
        mFreePlace = [this, succeedsAt](EActor*, Vector& position)
        {
            // The radius is taken from the newest recorded search, so this relies on the fixture
            // recording a search before it asks this function.
            const float radius = mSearches.back().radius;
            if (radius != succeedsAt)
                return false;
            position.y += radius;
            return true;
        };
        EActionStopPulling action;
        ASSERT_TRUE(action.Init(mPerson));
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(action.Update(), kActionDone);
        std::vector<float> tried;
        for (const boarding::FreeSearch& search : mSearches)
        {
            tried.push_back(search.radius);
            EXPECT_FLOAT_EQ(search.margin, 0.5f);
            EXPECT_EQ(search.objectId, mCrate->GetId());
        }
        EXPECT_EQ(tried, c.tried) << c.what;
        EXPECT_TRUE(Near(mCrate->GetPosition(), c.at)) << c.what;
    }
    // Drops the function, which holds a pointer to this test.
    mFreePlace = nullptr;
}

TEST_F(StopPullingTest, AVanishedObjectLeavesOnlyTheAnimation)
{
    Drag();
    EActionStopPulling action;
    ASSERT_TRUE(action.Init(mPerson));
    // The crate goes after Init, so the action still holds an id that no longer leads to an
    // object.
    mScene->RemoveActor(mCrate);
    EXPECT_EQ(action.Update(), kActionRunning);
    EXPECT_EQ(mPerson->mPulledObjectId, -1);
    EXPECT_EQ(action.Update(), kActionDone);
    // Without the object there is no free-spot search and no closing idle animation either.
    EXPECT_EQ(mPerson->played, (std::vector<std::string>{"putheavyobj"}));
    EXPECT_TRUE(mSearches.empty());
    // nobody dragged: nothing to let go of
    EActionStopPulling idle;
    ASSERT_TRUE(idle.Init(mPerson));
    EXPECT_EQ(idle.GetTarget(), -1);
}

TEST_F(StopPullingTest, TheRecordKeepsFirstAndTarget)
{
    Drag();
    EActionStopPulling action;
    ASSERT_TRUE(action.Init(mPerson));
    auto read = RoundTrip(action);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsFirst());
    EXPECT_EQ(read->GetTarget(), mCrate->GetId());
    // The update flips the first flag, so the two round trips cover both of its values.
    action.Update();
    read = RoundTrip(action);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsFirst());
    ExpectCutsRefused(action);
    EActionInfo info;
    action.GetInfo(&info);
    EXPECT_EQ(info.mOwner, mPerson);
    EXPECT_EQ(info.GetObjectId(0), mCrate->GetId());
}

} // namespace
