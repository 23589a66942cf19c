// Walking with a hose: the find-path to the destination and, in front of
// it, the joints' walking points by the side of the hose the destination
// lies on, queued so that they run from the nozzle back to the source.

#include "FireFightFixture.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionMoveWithHose.h"

#include <string>

using firetest::FireFightTest;
using squadtest::SquadPerson;

namespace
{

// Each test pushes the walking action on a unit, updates it once by hand and reads back the
// find-paths it has queued behind itself, so nothing has to walk. ShapeHose gives the hose known
// bends by loading a hand-written save record into it, and Walk turns the queue into points and
// flags. Both sides share kWaypoints: the record puts the points into the hose and the assertions
// look them up by index.
class MoveWithHoseTest : public FireFightTest
{
protected:
    // Lays the hose out as three segments: start (0, 0), joint 1 (1000, 0),
    // joint 2 (1000, 1000), with the joints' walking points before and
    // after each.
    void ShapeHose(EFirehose& hose)
    {
        // The fields must be written in exactly the order in which SerializeFrom reads them,
        // because the record has no names to match on.
        EMemoryArchive written;
        auto vector = [&written](float x, float y)
        {
            const float v[3] = {x, y, 0.0f};
            written.WriteVector(v);
        };
        // The hose's present id, source and person go back in unchanged, so loading bends the hose
        // without cutting its ties to the unit.
        written.WriteInt(hose.GetId());
        written.WriteUChar(0);
        vector(0.0f, 0.0f);
        vector(1000.0f, 0.0f);
        vector(1000.0f, 1000.0f);
        vector(1000.0f, 1500.0f);
        written.WriteInt(hose.GetSourceId());
        written.WriteInt(hose.GetPersonId());
        vector(0.0f, 0.0f);
        for (int32_t i = 0; i < EFirehose::kSegments * EFirehose::kPointsPerSegment; ++i)
            vector(0.0f, 0.0f);
        vector(1000.0f, 1500.0f);
        for (int32_t i = 0; i < 4; ++i)
            vector(1.0f, 0.0f);
        for (const kit::Vector& point : kWaypoints)
            vector(point.x, point.y);
        written.WriteInt(2);
        for (int32_t i = 0; i < 3; ++i)
        {
            vector(1.0f, 0.0f);
            const kit::Matrix3 identity;
            written.WriteMatrix3x3(identity.m);
        }
        written.WriteUChar(0);
        // Reading needs a second archive over the same stream, and its version must be set before
        // SerializeFrom, which depends on it for the layout.
        EMemoryArchive readable(*written.GetStream());
        readable.SetVersion(kFirehoseSaveFirstWithFresh);
        ASSERT_TRUE(hose.SerializeFrom(&readable));
        ASSERT_EQ(hose.GetState(), 2);
    }

    // The points the queued find-paths go to, after the head.
    static std::vector<kit::Vector> Walk(EGenericObject& unit, std::vector<uint32_t>* flags = nullptr)
    {
        std::vector<kit::Vector> points;
        EActionList& list = unit.GetActionList();
        // Index 0 is the moving action itself, still at the head after its update, so the walk
        // starts at 1.
        for (int32_t i = 1; i < list.GetCount(); ++i)
        {
            auto* path = dynamic_cast<EActionFindPath*>(list.GetAt(i));
            EXPECT_NE(path, nullptr);
            // An entry of another type is reported and left out, so the result also comes up short
            // in the callers' size check.
            if (path == nullptr)
                continue;
            kit::Vector point;
            path->GetOrderTarget(point);
            points.push_back(point);
            if (flags != nullptr)
                flags->push_back(path->mSetupFlags);
        }
        return points;
    }

    // joint 1 before and after, joint 2 before and after
    const kit::Vector kWaypoints[4] = {kit::Vector(900.0f, 0.0f, 0.0f), kit::Vector(1000.0f, 100.0f, 0.0f),
                                       kit::Vector(1000.0f, 900.0f, 0.0f),
                                       kit::Vector(1100.0f, 1000.0f, 0.0f)};
};

TEST_F(MoveWithHoseTest, TheJointsOnTheWayAreWalkedFromTheNozzleBackToTheSource)
{
    struct Case
    {
        const char* what;
        kit::Vector destination;
        std::vector<int32_t> waypoints;
    };
    // The unit stands at the nozzle end, (1000, 1500). A destination at (500, -10) is 10 off the
    // first segment, so both joints lie on the way back: (1100, 1000), (1000, 900), (1000, 100),
    // (900, 0). At (1010, 500), 10 off the second segment, only joint 2 is passed, hence {3, 2}.
    // Beyond joint 2 there is no joint to round.
    const Case cases[] = {
        {"on the first segment", kit::Vector(500.0f, -10.0f, 0.0f), {3, 2, 1, 0}},
        {"behind the start", kit::Vector(-300.0f, 0.0f, 0.0f), {3, 2, 1, 0}},
        {"on the second segment", kit::Vector(1010.0f, 500.0f, 0.0f), {3, 2}},
        {"beyond the second joint", kit::Vector(1000.0f, 2000.0f, 0.0f), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptying the scene drops the unit and hose of the previous case, so no queue or shape
        // carries over.
        mScene->Clear();
        SquadPerson* unit = AddSquad(kit::Vector(1000.0f, 1500.0f, 0.0f));
        EFirehose* hose = GiveHose(unit, AddObject(kit::Vector(0.0f, 0.0f, 0.0f), false));
        ASSERT_NE(hose, nullptr);
        ShapeHose(*hose);
        auto* action =
            unit->PushAction<EActionMoveWithHose>(0, c.destination.x, c.destination.y, c.destination.z);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->Update(), 1);
        std::vector<uint32_t> flags;
        const std::vector<kit::Vector> walk = Walk(*unit, &flags);
        // One more than the waypoints, for the destination, which closes the walk. Being fatal,
        // this check also guards the indexing below.
        ASSERT_EQ(walk.size(), c.waypoints.size() + 1);
        for (size_t i = 0; i < c.waypoints.size(); ++i)
        {
            EXPECT_TRUE(walk[i].IsNear(kWaypoints[c.waypoints[i]], 0.01f)) << i;
            // The set-up flags tell the two kinds of leg apart: 1 on a joint's point, 2 on the
            // destination.
            EXPECT_EQ(flags[i], 1u) << i;
        }
        EXPECT_TRUE(walk.back().IsNear(c.destination, 0.01f));
        EXPECT_EQ(flags.back(), 2u);
    }
}

TEST_F(MoveWithHoseTest, WithoutAHoseOnlyTheDestinationIsWalkedAndAnObjectIsApproached)
{
    SquadPerson* unit = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    auto* action = unit->PushAction<EActionMoveWithHose>(0, 300.0f, 40.0f, 0.0f);
    ASSERT_NE(action, nullptr);
    // A walk to bare coordinates has no target object, which shows as -1.
    EXPECT_EQ(action->GetTargetId(), -1);
    EXPECT_EQ(action->Update(), 1);
    const std::vector<kit::Vector> walk = Walk(*unit);
    ASSERT_EQ(walk.size(), 1u);
    EXPECT_TRUE(walk[0].IsNear(kit::Vector(300.0f, 40.0f, 0.0f), 0.01f));
    EActionInfo info;
    action->GetInfo(&info);
    EXPECT_FLOAT_EQ(info.GetFloat(0), 300.0f);
    EXPECT_FLOAT_EQ(info.GetFloat(1), 40.0f);
    // Without this the first walk would still be queued and the count of 2 further down would not
    // hold.
    unit->ClearActions();

    EObject* crate = AddObject(kit::Vector(800.0f, 0.0f, 0.0f), false);
    auto* toObject = unit->PushAction<EActionMoveWithHose>(0, static_cast<EActor*>(crate));
    ASSERT_NE(toObject, nullptr);
    EXPECT_EQ(toObject->GetTargetId(), crate->GetId());
    // For an object, the destination is the spot that the object itself offers this unit, not its
    // centre.
    EXPECT_TRUE(toObject->GetDestination().IsNear(crate->GetCommandTargetPosition(unit, 8, nullptr), 0.01f));
    EXPECT_EQ(toObject->Update(), 1);
    ASSERT_EQ(unit->GetActionCount(), 2);
    EXPECT_STREQ(unit->GetActionList().GetAt(1)->GetClassName(), "EActionFindPath");
    // The cast gives the null a pointer type, so the set-up for an object is the one that refuses
    // it and nothing is pushed.
    EXPECT_EQ(unit->PushAction<EActionMoveWithHose>(0, static_cast<EActor*>(nullptr)), nullptr);

    // the record
    std::unique_ptr<EActionMoveWithHose> read = RoundTrip(*toObject);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTargetId(), crate->GetId());
    // A tolerance of zero: the coordinates must survive the record without rounding.
    EXPECT_TRUE(read->GetDestination().IsNear(toObject->GetDestination(), 0.0f));
    ExpectCutRecordsFail(*toObject);
}

} // namespace
