// A unit that follows or chases a person on the other side of an open
// house's wall plans via the entrance; at the end of that route a narrow
// entrance is walked through with the house actions, put in front of the
// find-path (which then plans again), and a wide one (the ladder's window)
// ends the following there.

#include "FindPathFollowTestFixture.h"
#include "game/actions/EActionEnterHouse.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeChild.h"

#include <memory>
#include <vector>

namespace
{

using findpathfollowtest::FollowingTest;
using findpathfollowtest::StraightRoute;

class FindPathHouseEntranceTest : public FollowingTest
{
protected:
    void TearDown() override
    {
        FollowingTest::TearDown();
        mHousePrototypes.clear();
    }

    // An open house far off the route whose entrance door stands at the
    // height: on the ground it is narrow, a floor up it is wide.
    EOpenHouse* AddHouse(float entranceHeight)
    {
        auto prototype = std::make_unique<EOpenHousePrototype>(
            BLWString(u""), BLWString(u"Test house"), BLWString(u"mod:Prototypes/OpenHouses/Test/house.k7p"));
        EPrototypeDoor door;
        door.mId = 21;
        door.mEntrance = true;
        door.SetPosition(kit::Vector(100.0f, 0.0f, entranceHeight));
        prototype->AddDoor(door);
        auto* house = new EOpenHouse(prototype.get());
        mHousePrototypes.push_back(std::move(prototype));
        EXPECT_EQ(mScene->AddActor(house, false), house);
        house->SetTransformRaw(kit::Vector(0.0f, 3000.0f, 0.0f), kit::Matrix3());
        return house;
    }

    std::vector<std::unique_ptr<EOpenHousePrototype>> mHousePrototypes;
};

TEST_F(FindPathHouseEntranceTest, ANarrowEntranceIsPassedWithTheHouseActionsAndAWideOneEndsTheFollowing)
{
    struct Case
    {
        const char* what;
        bool followerInside;
        float entranceHeight;
        const char* pushed;
    };
    const Case cases[] = {
        {"out of the follower's house through its door", true, 0.0f, "EActionLeaveHouse"},
        {"out of the follower's house by the window", true, 150.0f, nullptr},
        {"into the followed person's house through its door", false, 0.0f, "EActionEnterHouse"},
        {"into the followed person's house by the window", false, 150.0f, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EOpenHouse* house = AddHouse(c.entranceHeight);
        ASSERT_EQ(house->HasNarrowEntrance(), c.entranceHeight == 0.0f);
        auto* follower = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), 4.0f, 5.0f);
        auto* followed = AddPerson(kit::Vector(300.0f, 0.0f, 0.0f), 4.0f, 5.0f);
        followed->SetRole(kPersonRoleCivilian);
        (c.followerInside ? follower : followed)->SetHouse(house);
        auto action = Following(follower, StraightRoute(kit::Vector(0.0f, 0.0f, 0.0f), 300.0f),
                                kit::Vector(300.0f, 0.0f, 0.0f));
        action->mApproachKind = 24;
        action->mTargetId = followed->GetId();
        action->mArrivalGap = 10.0f;
        action->mViaEntrance = true;
        // the last step reaches the end of the route to the entrance
        Travelled(*action, 295.0f);
        SetBox(follower, follower->GetPosition(), 5.0f);

        const int32_t result = action->ProcessNormal();
        if (c.pushed == nullptr)
        {
            EXPECT_EQ(result, kActionDone);
            EXPECT_EQ(follower->GetActionCount(), 0);
        }
        else
        {
            EXPECT_EQ(result, kActionRunning);
            EXPECT_EQ(action->mState, EActionFindPath::kStatePlan)
                << "it plans again behind the house action";
            ASSERT_EQ(follower->GetActionCount(), 1);
            EAction* pushed = follower->GetCurrentAction();
            EXPECT_TRUE(pushed->IsClass(c.pushed));
            EActionInfo info;
            pushed->GetInfo(&info);
            EXPECT_EQ(info.GetObjectId(0), house->GetId());
            EXPECT_FALSE(pushed->IsInterruptible());
        }
        follower->GetActionList().Clear();
        follower->SetHouse(nullptr);
        followed->SetHouse(nullptr);
        mScene->RemoveActor(follower);
        mScene->RemoveActor(followed);
        mScene->RemoveActor(house);
    }
}

} // namespace
