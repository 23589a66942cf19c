// The deterministic physics world: bodies fall, come to rest on the terrain,
// take impulses, report touches and answer rays, the same on every run.

#include "platform/physics/RecordingWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Starts from an empty vector, so the result holds just what this one call handed over.
std::vector<phys::Contact> Taken(phys::World& world)
{
    std::vector<phys::Contact> contacts;
    world.TakeContacts(contacts);
    return contacts;
}

constexpr float kStep = 1.0f / 60.0f;

// Four equal corner samples make level ground at the given height. The check on Init is a
// non-fatal EXPECT because a fatal ASSERT can't be used in a function that returns a value.
std::shared_ptr<kit::HeightField> FlatGround(float height)
{
    auto field = std::make_shared<kit::HeightField>();
    EXPECT_TRUE(field->Init(2, 2, 200.0f, -100.0f, -100.0f, {height, height, height, height}));
    return field;
}

// Makes a cube with its centre at the position, so it rests at ground height plus half. The values
// go through unchecked, which lets the invalid-description test pass a zero mass, a negative size
// or a NaN.
phys::BodyDesc BoxDesc(const kit::Vector& position, float half, float mass)
{
    phys::BodyDesc desc;
    phys::Shape shape;
    shape.mKind = phys::Shape::kBox;
    shape.mHalfExtents = kit::Vector(half, half, half);
    shape.mMass = mass;
    desc.mShapes.push_back(shape);
    desc.mPosition = position;
    return desc;
}

// A scripted run: two crates, one pushed sideways and spun.
void Script(phys::RecordingWorld& world)
{
    world.SetTerrain(FlatGround(1.0f));
    const phys::BodyId a = world.CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 5.0f), 0.5f, 10.0f));
    const phys::BodyId b = world.CreateBody(BoxDesc(kit::Vector(3.0f, 0.0f, 2.0f), 0.25f, 2.0f));
    // The impulse acts 0.2 off the crate's centre in y and z, so it turns the crate as well as
    // pushing it.
    world.AddForceAtPosition(b, kit::Vector(20.0f, 5.0f, 0.0f), kit::Vector(3.0f, 0.2f, 2.2f), phys::kImpulse,
                             true);
    // 100 upwards is less than the crate's weight of 10 * 14.715, about 147, so the crate still
    // falls.
    world.AddForce(a, kit::Vector(0.0f, 0.0f, 100.0f), phys::kForce, true);
    // 240 steps of 1/60 make four seconds of simulated time.
    for (int i = 0; i < 240; ++i)
        world.Step(kStep);
}

TEST(PhysWorld, TheSameCallsGiveTheSamePosesAndRecords)
{
    phys::RecordingWorld first;
    phys::RecordingWorld second;
    Script(first);
    Script(second);
    // The bodies are addressed by number, so this relies on a new world giving out the ids 1 and 2
    // in order of creation.
    for (phys::BodyId id : {1, 2})
    {
        const kit::Vector p = first.GetPosition(id);
        const kit::Vector q = second.GetPosition(id);
        // Exact comparison is intended: a difference in the last bit would already mean that the
        // runs are not the same. The orientation below gets a tolerance of zero for the same
        // reason.
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.z, q.z);
        EXPECT_TRUE(first.GetOrientation(id).IsNear(second.GetOrientation(id), 0.0f));
    }
    // A fatal check, because the indexing further down would read past the end of a shorter list.
    // Setting the terrain and the 240 steps add no records.
    ASSERT_EQ(first.GetRecords().size(), second.GetRecords().size());
    // create, create, the off-centre impulse, the force
    ASSERT_EQ(first.GetRecords().size(), 4u);
    EXPECT_EQ(first.GetRecords()[2].mKind, phys::Record::kForceAtPosition);
    EXPECT_EQ(first.GetRecords()[2].mValue, phys::kImpulse);
    EXPECT_EQ(first.GetRecords()[3].mKind, phys::Record::kForce);
}

TEST(PhysWorld, AFallingBoxComesToRestOnTheTerrainAndSleeps)
{
    phys::RecordingWorld world;
    world.SetTerrain(FlatGround(1.0f));
    const phys::BodyId box = world.CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 4.0f), 0.5f, 10.0f));
    ASSERT_NE(box, phys::kNoBody);
    // one step: gravity alone, semi-implicit
    world.Step(kStep);
    // Semi-implicit means that the velocity is updated before the position. One step gives -14.715
    // / 60, about -0.245, with no contact yet, as the box's underside starts 2.5 above the ground.
    EXPECT_NEAR(world.GetLinearVelocity(box).z, -14.715f * kStep, 1e-5f);
    int steps = 1;
    // The limit of 600 steps, ten seconds, turns a box that never falls asleep into a failed check
    // instead of an endless loop.
    while (!world.IsSleeping(box) && steps < 600)
    {
        world.Step(kStep);
        ++steps;
    }
    EXPECT_TRUE(world.IsSleeping(box));
    // Ground at 1 plus the half height of 0.5.
    EXPECT_NEAR(world.GetPosition(box).z, 1.5f, 1e-4f);
    EXPECT_EQ(world.GetLinearVelocity(box).Length(), 0.0f);

    // without terrain a body falls on and on
    phys::RecordingWorld empty;
    const phys::BodyId falling = empty.CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, 1.0f));
    for (int i = 0; i < 60; ++i)
        empty.Step(kStep);
    // Sixty undamped steps would fall 14.715 / 3600 * (1 + 2 + ... + 60), about 7.5, so the bound
    // of 5 leaves room.
    EXPECT_LT(empty.GetPosition(falling).z, -5.0f);
    EXPECT_FALSE(empty.IsSleeping(falling));
}

TEST(PhysWorld, ImpulsesChangeTheVelocityByForceOverMassOnDynamicBodiesOnly)
{
    phys::RecordingWorld world;
    const phys::BodyId box = world.CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, 4.0f));
    world.AddForce(box, kit::Vector(8.0f, 0.0f, 0.0f), phys::kImpulse, true);
    // An impulse is divided by the mass: 8 / 4 = 2.
    EXPECT_FLOAT_EQ(world.GetLinearVelocity(box).x, 2.0f);
    world.AddForce(box, kit::Vector(0.0f, 1.0f, 0.0f), phys::kVelocityChange, true);
    // A velocity change ignores the mass: 1 stays 1, where an impulse would have given 0.25.
    EXPECT_FLOAT_EQ(world.GetLinearVelocity(box).y, 1.0f);
    // off the centre the impulse also turns the body
    world.AddForceAtPosition(box, kit::Vector(0.0f, 4.0f, 0.0f), kit::Vector(0.5f, 0.0f, 0.0f),
                             phys::kImpulse, true);
    // The arm (0.5, 0, 0) crossed with the impulse (0, 4, 0) points along +z, so the spin must be
    // positive there.
    EXPECT_GT(world.GetAngularVelocity(box).z, 0.0f);

    // a sleeping body stays asleep unless the force wakes it
    world.PutToSleep(box);
    world.AddForce(box, kit::Vector(8.0f, 0.0f, 0.0f), phys::kImpulse, false);
    EXPECT_TRUE(world.IsSleeping(box));
    // The box moved at 2 along x before it was put to sleep. Zero here shows both that sleeping
    // cleared that speed and that the impulse without waking was not added.
    EXPECT_EQ(world.GetLinearVelocity(box).x, 0.0f);
    world.AddForce(box, kit::Vector(8.0f, 0.0f, 0.0f), phys::kImpulse, true);
    EXPECT_FALSE(world.IsSleeping(box));

    phys::BodyDesc fixed = BoxDesc(kit::Vector(5.0f, 0.0f, 0.0f), 0.5f, 4.0f);
    fixed.mStatic = true;
    const phys::BodyId wall = world.CreateBody(fixed);
    phys::BodyDesc moved = BoxDesc(kit::Vector(9.0f, 0.0f, 0.0f), 0.5f, 4.0f);
    moved.mKinematic = true;
    const phys::BodyId lift = world.CreateBody(moved);
    // Both descriptions carry a mass of 4, yet neither the impulse nor the step's gravity may give
    // these two any velocity.
    for (phys::BodyId id : {wall, lift})
    {
        world.AddForce(id, kit::Vector(8.0f, 0.0f, 0.0f), phys::kImpulse, true);
        world.Step(kStep);
        EXPECT_EQ(world.GetLinearVelocity(id).Length(), 0.0f);
    }
    // A static body reports no mass, whatever its description said.
    EXPECT_EQ(world.GetMass(wall), 0.0f);
    EXPECT_FLOAT_EQ(world.GetPosition(lift).z, 0.0f);
    // The new position can be read at once, without a Step in between.
    world.MoveKinematic(lift, kit::Vector(9.0f, 0.0f, 3.0f));
    EXPECT_FLOAT_EQ(world.GetPosition(lift).z, 3.0f);
}

TEST(PhysWorld, InvalidDescriptionsMakeNoBody)
{
    phys::RecordingWorld world;
    // A description without any shape. The ones after it each break one thing: a moving body with
    // no mass, a negative half extent and a position that is not a number.
    phys::BodyDesc none;
    EXPECT_EQ(world.CreateBody(none), phys::kNoBody);
    EXPECT_EQ(world.CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, 0.0f)), phys::kNoBody);
    EXPECT_EQ(world.CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), -1.0f, 1.0f)), phys::kNoBody);
    EXPECT_EQ(world.CreateBody(BoxDesc(kit::Vector(std::nanf(""), 0.0f, 0.0f), 0.5f, 1.0f)), phys::kNoBody);
    // a static body needs no mass
    phys::BodyDesc ground = BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, 0.0f);
    ground.mStatic = true;
    EXPECT_NE(world.CreateBody(ground), phys::kNoBody);
    // The refused descriptions must leave nothing behind, so just the static body is counted.
    EXPECT_EQ(world.GetBodyCount(), 1);
}

TEST(PhysWorld, FrozenAxesHoldAndTouchesAreReportedOnce)
{
    phys::RecordingWorld world;
    const phys::BodyId box = world.CreateBody(BoxDesc(kit::Vector(0.0f, 0.0f, 0.0f), 0.5f, 1.0f));
    world.RaiseFlags(box, phys::kFlagFrozen);
    world.Step(kStep);
    EXPECT_EQ(world.GetPosition(box).z, 0.0f);

    // a second box overlapping the first, asking for first touches
    const phys::BodyId other = world.CreateBody(BoxDesc(kit::Vector(0.8f, 0.0f, 0.0f), 0.5f, 1.0f));
    // Frozen as well, so neither box falls or is pushed away and the overlap stays the same from
    // step to step.
    world.RaiseFlags(other, phys::kFlagFrozen);
    world.Step(kStep);
    // The boxes already overlap, but no report flags are set yet, so nothing is recorded.
    EXPECT_TRUE(Taken(world).empty());
    // Asking for reports while the boxes already touch still yields a first-touch record on the
    // next step; the earlier unreported step does not use it up.
    world.SetContactReportFlags(other, phys::kContactNotifyForces | phys::kContactNotifyOnStartTouch);
    world.Step(kStep);
    const std::vector<phys::Contact> contacts = Taken(world);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].mBodyA, box);
    EXPECT_EQ(contacts[0].mBodyB, other);
    // Along x the boxes span -0.5 to 0.5 and 0.3 to 1.3. They share 0.3 to 0.5, and the contact
    // point is the middle, 0.4. The normal points from body A towards body B.
    EXPECT_NEAR(contacts[0].mPoint.x, 0.4f, 1e-5f);
    EXPECT_GT(contacts[0].mNormal.x, 0.99f);
    // still touching: no new report; apart and back: one more
    world.Step(kStep);
    EXPECT_TRUE(Taken(world).empty());
    world.SetPosition(other, kit::Vector(5.0f, 0.0f, 0.0f));
    // This step while apart is needed: it lets the world see the touch end, so that the return
    // counts as a new start.
    world.Step(kStep);
    world.SetPosition(other, kit::Vector(0.8f, 0.0f, 0.0f));
    world.Step(kStep);
    EXPECT_EQ(Taken(world).size(), 1u);
    // the threshold rule drops weak touches
    world.SetContactReportFlags(other,
                                phys::kContactNotifyForces | phys::kContactNotifyOnStartTouchForceThreshold);
    // The boxes are parted and rejoined again below, so the touch would count as a start. It is
    // the threshold of 10 that keeps the resting contact out.
    world.SetContactReportThreshold(other, 10.0f);
    world.SetPosition(other, kit::Vector(5.0f, 0.0f, 0.0f));
    world.Step(kStep);
    world.SetPosition(other, kit::Vector(0.8f, 0.0f, 0.0f));
    world.Step(kStep);
    EXPECT_TRUE(Taken(world).empty());
}

TEST(PhysWorld, RaysHitTheNearerOfTerrainAndBodies)
{
    phys::RecordingWorld world;
    world.SetTerrain(FlatGround(0.0f));
    phys::BodyDesc crate = BoxDesc(kit::Vector(0.0f, 0.0f, 2.0f), 1.0f, 1.0f);
    crate.mStatic = true;
    world.CreateBody(crate);
    kit::Vector impact;
    kit::Vector normal;
    float distance = 0.0f;
    ASSERT_TRUE(world.Raycast(kit::Vector(0.0f, 0.0f, 10.0f), kit::Vector(0.0f, 0.0f, -1.0f), 100.0f, impact,
                              normal, distance));
    // The crate's top is at 2 + 1 = 3, nearer than the ground at 0, and 10 - 3 gives the distance
    // of 7.
    EXPECT_NEAR(impact.z, 3.0f, 1e-4f);
    EXPECT_NEAR(distance, 7.0f, 1e-4f);
    EXPECT_FLOAT_EQ(normal.z, 1.0f);
    // At x 5 the ray passes outside the crate, which spans -1 to 1, and reaches the terrain.
    ASSERT_TRUE(world.Raycast(kit::Vector(5.0f, 0.0f, 10.0f), kit::Vector(0.0f, 0.0f, -1.0f), 100.0f, impact,
                              normal, distance));
    EXPECT_NEAR(impact.z, 0.0f, 1e-3f);
    // With a length of 5 the ray ends at z 5, above the ground, so it must miss.
    EXPECT_FALSE(world.Raycast(kit::Vector(5.0f, 0.0f, 10.0f), kit::Vector(0.0f, 0.0f, -1.0f), 5.0f, impact,
                               normal, distance));
}

} // namespace
