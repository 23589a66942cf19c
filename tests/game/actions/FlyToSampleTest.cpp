// The shipped sample of a flight action's saved state: a heli-follow
// record (the fly-to's fields, then the leader) written by the program's own
// writer, compared with its writer and loaded back.

#include "../SceneTestFixture.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionHeliFollow.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterPath.h"
#include "ge_baselib/EArchive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

using kit::Vector;

class FlyToSampleTest : public SceneTest
{
};

TEST_F(FlyToSampleTest, TheSampleRecordMatchesItsWriterAndLoads)
{
    // an action without an owner: it loads in any scene
    EActionHeliFollow follow;
    follow.mLeaderId = 42;
    follow.mState = EActionFlyTo::kStateFlying;
    follow.mTarget = Vector(1500, -200, 0);
    follow.mRouteTarget = std::make_unique<EPositionTarget>(follow.mTarget);
    follow.mPath.SetType(ERouterPath::kTypePolyline);
    follow.mPath.AppendPoint(Vector(0, 0, 1000), 0.0f, 0);
    follow.mPath.AppendPoint(Vector(1500, -200, 1000), 6.15f, 1);
    follow.mLand = true;
    follow.mLandHeading = 0.5f;
    follow.mTravelled = 250.0f;
    follow.mFlightHeight = 1000.0f;
    follow.mApproachPoint = Vector(1500, -200, 1000);
    follow.mApproachDistance = 1263.0f;
    follow.mSearchTick = 17;
    {
        // the file is committed when the archive goes
        EArchive out;
        ASSERT_TRUE(out.Create(PathOf("follow.arc"), nullptr, 0, 1));
        ASSERT_TRUE(follow.SerializeTo(&out));
    }
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "follow.arc");
    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/heli_follow_action.arc";
    EXPECT_TRUE(vxtest::MatchesCommittedSample(golden, bytes));

    mDir.Write("golden.arc", vxtest::ReadFileBytes(golden));
    EArchive in;
    void* header = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(in.Open(PathOf("golden.arc"), &header, &length, 0, false));
    EActionHeliFollow back;
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_EQ(back.GetOwner(), nullptr);
    EXPECT_EQ(back.mLeaderId, 42);
    EXPECT_EQ(back.mState, EActionFlyTo::kStateFlying);
    ASSERT_NE(back.mRouteTarget, nullptr);
    EXPECT_EQ(back.mRouteTarget->GetType(), ERouteTarget::kTypePosition);
    EXPECT_EQ(back.mPath.GetNodeCount(), 2);
    EXPECT_TRUE(back.mLand);
    EXPECT_FLOAT_EQ(back.mLandHeading, 0.5f);
    EXPECT_FLOAT_EQ(back.mTravelled, 250.0f);
    EXPECT_FLOAT_EQ(back.mApproachPoint.x, 1500.0f);
    EXPECT_EQ(back.mSearchTick, 17);
    // without its owner the action fails at once
    EXPECT_EQ(back.Update(), kActionFailed);
}

} // namespace
