// Pushing an object: who may push, the reach, the force away from the
// person on a physics-driven object only, and the record before and from
// archive version 262.

#include "../vehicles/ArchiveCuts.h"
#include "CarryingFixture.h"
#include "game/actions/EActionPushObject.h"

#include <cmath>
#include <vector>

namespace
{

using kit::Vector;

// Checks the push as a single update that either applies one force to the target or ends without
// one. Init decides who may push and with what force, Update measures the gap and acts, and the
// archive test shows how the force is stored. The object's list of received forces is the evidence
// for whether a push happened and in which direction.
class PushObjectTest : public CarryingTest
{
};

TEST_F(PushObjectTest, OnlyAPersonPushesAndOnlyAnObject)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* ball = AddThing(Vector(50.0f, 0.0f, 0.0f));
    boarding::BoardingVehicle* car = AddVehicle(0, Vector(500.0f, 0.0f, 0.0f));
    EActionPush byPerson;
    EXPECT_TRUE(byPerson.Init(person, ball, 350.0f));
    EXPECT_FLOAT_EQ(byPerson.GetForce(), 350.0f);
    // Without a force argument the action uses 200, the same value a record without a force is
    // read back with.
    EActionPush byDefault;
    EXPECT_TRUE(byDefault.Init(person, ball));
    EXPECT_FLOAT_EQ(byDefault.GetForce(), 200.0f);
    EActionPush byCar;
    EXPECT_FALSE(byCar.Init(car, ball));
    EActionPush atNothing;
    EXPECT_FALSE(atNothing.Init(person, nullptr));
    // When Init refuses, PushAction returns null and leaves nothing in the person's queue.
    EXPECT_EQ(person->PushAction<EActionPush>(0, static_cast<EGenericObject*>(nullptr), 200.0f), nullptr);
    EXPECT_FALSE(person->HasActions());
}

TEST_F(PushObjectTest, APhysicsDrivenObjectNearerThan100GetsThePushAway)
{
    // The first row has a level distance of 141.4, less 14.1 and 28.3, which leaves 99.0 and is in
    // reach; counting the height of 30 would give 102.1. The row at 142.43 leaves just over 100
    // and fails. An object without physics in reach ends as done, but gets no force.
    const struct
    {
        const char* what;
        Vector at;
        bool physics;
        bool missing;
        int32_t result;
        bool pushed;
    } cases[] = {
        // gap: the distance less 14.1 and 28.3
        {"near, physics", Vector(100.0f, 100.0f, 30.0f), true, false, kActionDone, true},
        {"near, no physics", Vector(100.0f, 0.0f, 0.0f), false, false, kActionDone, false},
        {"gap of 100", Vector(142.43f, 0.0f, 0.0f), true, false, kActionFailed, false},
        {"far", Vector(400.0f, 0.0f, 0.0f), true, false, kActionFailed, false},
        {"missing", Vector(50.0f, 0.0f, 0.0f), true, true, kActionFailed, false},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
        carrying::Thing* ball = AddThing(c.at);
        ball->mPhysicsDriven = c.physics;
        EActionPush action;
        ASSERT_TRUE(action.Init(person, ball, 300.0f));
        // The removed ball may no longer be read, so the missing case looks at an empty local list
        // instead.
        std::vector<Vector>* forces = &ball->forces;
        std::vector<Vector> none;
        if (c.missing)
        {
            mScene->RemoveActor(ball);
            forces = &none;
        }
        EXPECT_EQ(action.Update(), c.result) << c.what;
        ASSERT_EQ(forces->size(), c.pushed ? 1u : 0u) << c.what;
        if (c.pushed)
        {
            // level, away from the person
            const Vector& force = (*forces)[0];
            // The object lies on the diagonal, so a force of 300 splits into 300 / sqrt(2) = 212.1
            // on x and on y. Its height of 30 must not show up in z.
            const float s = 300.0f / std::sqrt(2.0f);
            EXPECT_NEAR(force.x, s, 1e-2f);
            EXPECT_NEAR(force.y, s, 1e-2f);
            EXPECT_NEAR(force.z, 0.0f, 1e-4f);
        }
    }
}

TEST_F(PushObjectTest, ArchivesBefore262CarryNoForce)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* ball = AddThing(Vector(50.0f, 0.0f, 0.0f));
    EActionPush action;
    ASSERT_TRUE(action.Init(person, ball, 450.0f));
    int64_t sizes[2] = {0, 0};
    // Version 261 fills sizes[0] and 262 fills sizes[1].
    for (const int32_t version : {262, 261})
    {
        EMemoryArchive written;
        written.SetVersion(version);
        ASSERT_TRUE(action.SerializeTo(&written));
        sizes[version - 261] = static_cast<int64_t>(written.GetSize());
        EActionPush read;
        auto in = archivecuts::Readable(written, version);
        ASSERT_TRUE(read.SerializeFrom(in.get()));
        EXPECT_EQ(read.GetTarget(), ball->GetId());
        // The older record has no force to read, so the 450 given to Init is lost and the default
        // of 200 stands.
        EXPECT_FLOAT_EQ(read.GetForce(), version >= 262 ? 450.0f : 200.0f) << version;
        // The record is cut at each whole byte, from empty to one step short of complete, and
        // reading has to fail each time.
        for (int32_t bits = 0; bits < static_cast<int32_t>(written.GetSize()); bits += 8)
        {
            EActionPush cut;
            auto part = archivecuts::Cut(written, bits, version);
            EXPECT_FALSE(cut.SerializeFrom(part.get())) << version << " " << bits;
        }
    }
    // only the newer record carries the force
    EXPECT_GT(sizes[1], sizes[0]);
    EActionInfo info;
    action.GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), ball->GetId());
}

} // namespace
