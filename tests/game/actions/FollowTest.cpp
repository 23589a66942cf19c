// The follow action: civilians near a person take it as their leader and
// walk after it; squad members, gangsters, persons farther away and those
// already following the owner are left alone.

#include "../vehicles/HelicopterTestFixture.h"
#include "OrderLegTestActions.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFollow.h"
#include "game/actions/EActionPush.h"
#include "game/persons/PersonRole.h"

#include <string>
#include <vector>

namespace
{

using kit::Vector;

class FollowTest : public helitest::HelicopterTest
{
protected:
    void SetUp() override
    {
        HelicopterTest::SetUp();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
    }
    EPerson* PersonAt(const Vector& at, int32_t role)
    {
        EPerson* person = AddPerson(at);
        person->SetRole(role);
        return person;
    }
};

TEST_F(FollowTest, CiviliansWithinReachTakeTheOwnerAsLeaderAndWalkAfterIt)
{
    EPerson* leader = PersonAt(Vector(0, 0, 0), kPersonRoleSquad);
    EPerson* other = PersonAt(Vector(2000, 0, 0), kPersonRoleSquad);
    EPerson* near = PersonAt(Vector(100, 0, 0), kPersonRoleCivilian);
    EPerson* already = PersonAt(Vector(0, 120, 0), kPersonRoleCivilian);
    EPerson* takenOver = PersonAt(Vector(-150, 0, 0), kPersonRoleCivilian);
    EPerson* squad = PersonAt(Vector(0, -100, 0), kPersonRoleSquad);
    EPerson* gangster = PersonAt(Vector(60, 60, 0), kPersonRoleGangster);
    EPerson* far = PersonAt(Vector(600, 0, 0), kPersonRoleCivilian);
    already->SetFollowTarget(leader->GetId());
    takenOver->SetFollowTarget(other->GetId());
    near->PushWait(0, 30.0f);

    EActionFollow* follow = leader->PushAction<EActionFollow>(0);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->Update(), kActionRunning);

    for (EPerson* person : {near, takenOver})
    {
        EXPECT_EQ(person->GetFollowTarget(), leader->GetId());
        // before the head: the walk comes first
        ASSERT_TRUE(person->IsCurrentAction("EActionFindPath"));
        const auto* walk = static_cast<const EActionFindPath*>(person->GetCurrentAction());
        EXPECT_EQ(walk->mTargetId, leader->GetId());
        EXPECT_EQ(walk->mApproachKind, 25);
        EXPECT_EQ(walk->mSightRadius, 0.0f);
        EXPECT_EQ(walk->mArrivalGap, 50.0f);
        EXPECT_EQ(walk->mHoldGap, 200.0f);
    }
    EXPECT_EQ(near->GetActionCount(), 2);
    for (EPerson* person : {already, squad, gangster, far})
        EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(squad->GetFollowTarget(), -1);
    EXPECT_EQ(far->GetFollowTarget(), -1);

    // the next frame finds them all following: nothing more is pushed
    follow->Update();
    EXPECT_EQ(near->GetActionCount(), 2);
    EXPECT_EQ(takenOver->GetActionCount(), 1);
}

TEST_F(FollowTest, OnlyPersonsLeadAndTheSavedStateIsTheBaseOnly)
{
    EVehicle* heli = AddHeli(16, Vector(0, 0, 0));
    EXPECT_EQ(heli->PushAction<EActionFollow>(0), nullptr);
    EXPECT_EQ(heli->GetActionCount(), 0);

    EPerson* leader = PersonAt(Vector(0, 0, 0), kPersonRoleSquad);
    EActionFollow* follow = leader->PushAction<EActionFollow>(0);
    ASSERT_NE(follow, nullptr);
    // alone it keeps running
    EXPECT_EQ(follow->Update(), kActionRunning);
    // the saved state is the common part; cut short it is refused
    EMemoryArchive written;
    ASSERT_TRUE(follow->SerializeTo(&written));
    EActionFollow loaded;
    ASSERT_TRUE(loaded.SerializeFrom(archivecuts::Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), leader);
    EActionFollow damaged;
    EXPECT_FALSE(
        damaged.SerializeFrom(archivecuts::Cut(written, static_cast<int32_t>(written.GetSize()) - 1).get()));
}

} // namespace
