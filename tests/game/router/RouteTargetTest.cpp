// Route targets: reach tests, distance estimates with the height penalty,
// approach points, clones, records and the factory by kind. The collision
// environment's volumes, distances and traces are doubled through the route
// finder's hooks.

#include "game/router/ERouteTarget.h"

#include "../SceneTestFixture.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

// Builds the facing argument of the reach tests: a turn about the vertical axis, in radians, which
// the headings of the targets are compared with. TurnZ(0.17f) faces about 9.7 degrees away from
// heading 0.
Matrix3 TurnZ(float radians)
{
    return Matrix3::FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), radians);
}

// A box volume that stands for a virtual object's prism.
class AreaVolume : public ECollisionBox
{
public:
    // The nearest-volume hook of the fixture skips kind 3, and an object target does not copy such
    // a volume either. The box has no owner, since only its kind and its place in an object's
    // volume list matter here.
    AreaVolume(const Vector& half, const Vector& centre)
        : ECollisionBox(half, centre, Matrix3(), Vector(), Matrix3(), nullptr, false)
    {
        mKind = 3;
    }
};

// One call of the hit trace hook with its arguments as they arrived. The sight tests read these to
// check where the line runs, and that nothing is traced when a cheaper test has already failed.
struct TraceCall
{
    Vector from;
    Vector to;
    int32_t column = 0;
    int32_t mask = 0;
    const EActor* ignoredA = nullptr;
    const EActor* ignoredB = nullptr;
};

// Stands in for the collision environment. A test places objects, gives them volumes through
// mVolumes, and the three hooks set in SetUp answer from that map and from mTraceHits. An object
// without an entry counts as one without volumes, which is a case of its own for both targets and
// movers.
class RouteTargetTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ERouteFinder* finder = ERouteFinder::GetInstance();
        // The hook hands out raw pointers while mVolumes keeps the ownership, so they hold only
        // until the object's entry is erased. Looking up an unknown object adds an empty entry,
        // which reads the same as having no volumes.
        finder->SetVolumeQuery(
            [this](const EActor* object, std::vector<ECollisionObject*>& out)
            {
                for (auto& volume : mVolumes[object])
                    out.push_back(volume.get());
            });
        // the environment's answer: the nearest of the object's volumes
        // where they stand, area volumes left out
        finder->SetNearestVolumeSearch(
            [this](const EActor* object, const Vector& point, Vector& offset, float* distance)
            {
                // The offset and the distance are written only when a volume was found. An object
                // with no volumes, or with area volumes alone, gives false and leaves the caller's
                // values as they were.
                bool found = false;
                float best = 0.0f;
                for (auto& volume : mVolumes[object])
                {
                    if (volume->GetKind() == 3)
                        continue;
                    const Vector v = volume->GetBox().GetOffsetFromBox(point);
                    if (!found || v.Length() < best)
                    {
                        found = true;
                        best = v.Length();
                        offset = v;
                    }
                }
                if (found && distance != nullptr)
                    *distance = best;
                // Counted for every query, also one that finds nothing, so that a test can prove
                // the environment was not asked at all.
                ++mDistanceQueries;
                return found;
            });
        finder->SetHitTrace(
            [this](const Vector& from, const Vector& to, int32_t column, int32_t mask, const EActor* a,
                   const EActor* b, EActor*& hit, Vector& point)
            {
                // The call is recorded before it is answered. The answer depends on mTraceHits
                // alone: no actor is named and the point is the end of the line, even when a hit
                // is reported, so a target can go only by the returned flag.
                mTraces.push_back({from, to, column, mask, a, b});
                hit = nullptr;
                point = to;
                return mTraceHits;
            });
    }

    // An object standing at the position whose actor box reaches half
    // either way; registered in the scene.
    EObject* Place(const Vector& position, const Vector& half, const Matrix3& rotation = Matrix3())
    {
        auto* object = new EObject();
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetPosition(position);
        object->SetRotation(rotation);
        // The box is given in world coordinates and is not turned with the rotation. A test that
        // needs a box centre away from the position calls SetBox again afterwards, as the sight
        // tests do.
        SetBox(*object, position, half);
        return object;
    }
    static void SetBox(EActor& actor, const Vector& centre, const Vector& half)
    {
        // The old box has to go first, because extending it would otherwise join the new corners
        // to it.
        actor.ResetBoundingBox();
        actor.ExtendBoundingBox(centre - half, centre + half);
    }
    // A registered box volume of the object at its position.
    ECollisionBox& AddVolume(EActor* object, const Vector& half, const Vector& centre,
                             const Matrix3& rotation = Matrix3())
    {
        // Each box is held through its own pointer, so a returned reference stays good when
        // further volumes are added to the same object. The object is passed as the owner of the
        // box, unlike for an area volume.
        mVolumes[object].push_back(
            std::make_unique<ECollisionBox>(half, centre, rotation, Vector(), Matrix3(), object, false));
        return *mVolumes[object].back();
    }

    // A save record written by hand.
    std::string Record(const std::function<void(EArchive&)>& write)
    {
        {
            // The inner block ends the archive's life before the file is read back, so that the
            // bytes are complete. With a writer that writes nothing the result is the bare file
            // header, which the test of cut records uses as its starting length.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("made.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            write(archive);
        }
        return vxtest::ReadFileBytes(mDir.Path() / "made.vsg");
    }
    // Reads the record into a fresh target of the kind, as an owner does.
    std::unique_ptr<ERouteTarget> Load(int32_t kind, const std::string& bytes)
    {
        // Null stands for both an unknown kind and a refused record. Tests that expect a refusal
        // therefore pass a kind the factory knows, so that null can only come from the reading.
        std::unique_ptr<ERouteTarget> target = CreateRouteTarget(kind);
        if (target == nullptr || !ReadSaveRecord(*target, bytes))
            return nullptr;
        return target;
    }

    // Keyed by the object's address, in the order the volumes were added. Targets copy their boxes
    // in that order, and the tests index the copies by it.
    std::map<const EActor*, std::vector<std::unique_ptr<ECollisionBox>>> mVolumes;
    std::vector<TraceCall> mTraces;
    // The answer to every trace: false leaves the line of sight free, true blocks it.
    bool mTraceHits = false;
    int32_t mDistanceQueries = 0;
};

// ---- Points ----

TEST_F(RouteTargetTest, PointIsReachedWithinItsSquaredRadiusAndTheMoversHeight)
{
    // a mover 10 high
    EObject* mover = Place(Vector(0, 0, 0), Vector(2, 2, 5));
    // Two separate tests: the squared ground distance against 25, the limit included, and the
    // height difference against the mover's height. So (3, -4, 0) arrives with 9 + 16 = 25 and
    // 5.01 fails with 25.1. The point 10 above arrives although 100 is more than 25, because
    // height does not count in the radius. Above and below are treated alike.
    const EPositionTarget target(Vector(0, 0, 0));
    EXPECT_EQ(target.GetRadiusSq(), 25.0f);
    const struct
    {
        Vector at;
        bool reached;
    } cases[] = {
        {Vector(5, 0, 0), true},       {Vector(5.01f, 0, 0), false}, {Vector(3, -4, 0), true},
        {Vector(0, 0, 10), true},      {Vector(0, 0, -10), true},    {Vector(0, 0, 10.5f), false},
        {Vector(0.1f, 0, -11), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(target.IsReached(mover, c.at, Matrix3()), c.reached) << c.at.x << " " << c.at.z;

    EPositionTarget wide(Vector(0, 0, 0));
    // The radius is set squared: 400 means 20 units, and 20.01 squared is already past it.
    wide.SetRadiusSq(0, 400.0f);
    EXPECT_TRUE(wide.IsReached(mover, Vector(0, 20, 0), Matrix3()));
    EXPECT_FALSE(wide.IsReached(mover, Vector(0, 20.01f, 0), Matrix3()));
}

// Ten degrees are 0.1745 radians, which lies between the first two cases, 0.17 and 0.175. The
// difference is taken round the circle: 0.05 against 6.2 is 0.05 + (6.283 - 6.2) = 0.133, about
// 7.6 degrees, and arrives from either side.
TEST_F(RouteTargetTest, HeadingsMatchBelowTenDegrees)
{
    EObject* mover = Place(Vector(0, 0, 0), Vector(2, 2, 5));
    const struct
    {
        float target;
        float placement;
        bool reached;
    } cases[] = {
        {0.0f, 0.17f, true}, {0.0f, 0.175f, false}, {0.05f, 6.2f, true},
        {6.2f, 0.05f, true}, {3.0f, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        // A heading of 0 is a real heading, not the mark of none. Whether there is one depends on
        // the constructor used, which is why HasHeading is checked for the zero cases too. The
        // position (1, 1, 0) is well within the radius, so the heading alone decides.
        const EPositionTarget target(Vector(0, 0, 0), c.target);
        EXPECT_TRUE(target.HasHeading(0));
        EXPECT_EQ(target.IsReached(mover, Vector(1, 1, 0), TurnZ(c.placement)), c.reached)
            << c.target << " against " << c.placement;
    }
    // without a heading any orientation arrives
    EXPECT_TRUE(EPositionTarget(Vector(0, 0, 0)).IsReached(mover, Vector(1, 1, 0), TurnZ(3.0f)));
}

TEST_F(RouteTargetTest, SphereIsReachedStrictlyBelowTheMoversGroundRadiusPlusItsOwn)
{
    // ground radius 5
    EObject* mover = Place(Vector(0, 0, 0), Vector(3, 4, 50));
    // The mover's ground radius is the length of its half extents in the plane, sqrt(9 + 16) = 5;
    // its half height of 50 is left out. The limit is 5 + 10 = 15: from 85.01 the distance is
    // 14.99 and arrives, from 85 it is exactly 15 and does not. This is stricter than a point,
    // whose limit is included. The turned first case shows that the facing plays no part.
    const ESphereTarget sphere(Vector(100, 0, 0), 10.0f);
    EXPECT_TRUE(sphere.IsReached(mover, Vector(85.01f, 0, 0), TurnZ(2.0f)));
    EXPECT_FALSE(sphere.IsReached(mover, Vector(85, 0, 0), Matrix3()));
    // in 3-D: no height test of its own, but height counts in the distance
    EXPECT_TRUE(sphere.IsReached(mover, Vector(100, 0, 14.9f), Matrix3()));
    // Straight above the centre the same limit of 15 holds, although the mover is 100 high and a
    // point's height test would let it pass.
    EXPECT_FALSE(sphere.IsReached(mover, Vector(100, 0, 15), Matrix3()));
}

// The penalty is ten times the height difference, added once that difference is past a limit. For
// the point, 150 below costs 150 + 1500 = 1650, while 100 below still costs the plain 100. A
// sphere measures to its surface and its limit is twice its radius: 150 below a radius of 100
// gives 50, and 250 below gives 150 + 2500 = 2650. Inside the sphere the estimate is 0, not
// negative.
TEST_F(RouteTargetTest, EstimatesAddTheHeightPenalty)
{
    const EPositionTarget point(Vector(0, 0, 0));
    const ESphereTarget sphere(Vector(0, 0, 0), 100.0f);
    // From z -110 the upper point is 110 away and the lower one 130. The expected 1210 is the
    // upper point's 110 + 10 x 110. From z -250 the lower point is 10 away and the answer is that
    // plain distance.
    EMultiPositionTarget list({Vector(0, 0, 0), Vector(0, 0, -240)});
    const struct
    {
        const ERouteTarget* target;
        Vector from;
        float estimate;
    } cases[] = {
        {&point, Vector(0, 0, -150), 1650.0f},
        {&point, Vector(0, 0, -100), 100.0f},
        {&point, Vector(30, 40, 0), 50.0f},
        {&sphere, Vector(0, 0, -150), 50.0f},
        {&sphere, Vector(0, 0, -250), 2650.0f},
        {&sphere, Vector(0, 0, -50), 0.0f},
        {&sphere, Vector(300, 0, 0), 200.0f},
        // the lower point is near but pays nothing; the upper one pays
        {&list, Vector(0, 0, -250), 10.0f},
        {&list, Vector(0, 0, -110), 1210.0f},
    };
    for (const auto& c : cases)
    {
        // The two calls have to agree in every case, penalty included.
        EXPECT_FLOAT_EQ(c.target->GetHeuristic(c.from), c.estimate) << c.target->GetType() << " " << c.from.z;
        EXPECT_FLOAT_EQ(c.target->GetDistance(c.from), c.estimate);
    }
}

// ---- Lists of points ----

TEST_F(RouteTargetTest, AnEmptyListIsNeverReachedAndEstimatesFarAway)
{
    EObject* mover = Place(Vector(0, 0, 0), Vector(2, 2, 5));
    const EMultiPositionTarget empty(std::vector<Vector>{});
    EXPECT_EQ(empty.GetPositionCount(), 0);
    EXPECT_FALSE(empty.IsReached(mover, Vector(0, 0, 0), Matrix3()));
    // The huge estimate makes an empty list lose against any real distance without a special case
    // in the comparison. The position of an empty list is null, so a caller has to check the count
    // or the pointer before using it.
    EXPECT_FLOAT_EQ(empty.GetHeuristic(Vector(0, 0, 0)), 1e30f);
    EXPECT_EQ(empty.GetPosition(0), nullptr);
}

TEST_F(RouteTargetTest, ListTriesItsPointsInOrderWithTheirOwnRadiiAndHeadings)
{
    EObject* mover = Place(Vector(0, 0, 0), Vector(2, 2, 5));
    EMultiPositionTarget plain({Vector(0, 0, 0), Vector(100, 0, 0)});
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_FALSE(plain.HasHeading(i));
    // The second point is tried after the first has failed: (104, 3) lies 16 + 9 = 25 from (100,
    // 0), just on the default limit. Without headings the facing of 4.0 does not matter.
    EXPECT_TRUE(plain.IsReached(mover, Vector(104, 3, 0), TurnZ(4.0f)));
    EXPECT_FALSE(plain.IsReached(mover, Vector(110, 0, 0), Matrix3()));
    // Changes the second point alone. It now reaches 10 units, the first one still 5, so (110, 0)
    // arrives and (10, 0) does not.
    plain.SetRadiusSq(1, 100.0f);
    EXPECT_TRUE(plain.IsReached(mover, Vector(110, 0, 0), Matrix3()));
    EXPECT_FALSE(plain.IsReached(mover, Vector(10, 0, 0), Matrix3()));
    plain.SetRadiusSqAll(144.0f);
    EXPECT_TRUE(plain.IsReached(mover, Vector(12, 0, 0), Matrix3()));

    // the first point wants heading 0, the second has none; both lie at
    // the same place
    EMultiPositionTarget headed({Vector(0, 0, 0), Vector(0, 0, 0), Vector(50, 0, 0)}, {0.0f, 2.0f, 1.0f},
                                {true, false, true});
    // The flag decides, not the value: the second point was given 2.0 but has no heading.
    EXPECT_TRUE(headed.HasHeading(0));
    EXPECT_FALSE(headed.HasHeading(1));
    EXPECT_TRUE(headed.HasHeading(2));
    EXPECT_FLOAT_EQ(headed.GetHeading(2), 1.0f);
    // Facing 3.0 fails the first point's heading of 0, and the search goes on to the second point
    // at the same place, which takes any facing. At (50, 0, 0) there is no such second chance: 3.0
    // fails against 1.0, and 1.1 passes with a difference of about 5.7 degrees.
    EXPECT_TRUE(headed.IsReached(mover, Vector(0, 0, 0), TurnZ(3.0f)));
    EXPECT_FALSE(headed.IsReached(mover, Vector(50, 0, 0), TurnZ(3.0f)));
    EXPECT_TRUE(headed.IsReached(mover, Vector(50, 0, 0), TurnZ(1.1f)));
    // headings that are not one per position are left out
    EMultiPositionTarget uneven({Vector(0, 0, 0), Vector(50, 0, 0)}, {1.0f}, {true});
    // Headings and flags are dropped together. A record that kept one heading for two positions
    // would be refused on loading, so the round trip below shows that the target really holds
    // none.
    EXPECT_FALSE(uneven.HasHeading(0));
    EXPECT_TRUE(uneven.IsReached(mover, Vector(0, 0, 0), TurnZ(3.0f)));
    EXPECT_NE(Load(3, SaveRecordOf(uneven)), nullptr);
    // a point too high for the mover does not count, whatever its radius
    EMultiPositionTarget high({Vector(0, 0, 30)});
    // The radius is now 1000 units, but the point lies 30 up and the mover is only 10 high.
    high.SetRadiusSqAll(1e6f);
    EXPECT_FALSE(high.IsReached(mover, Vector(0, 0, 0), Matrix3()));
}

// ---- Objects ----

TEST_F(RouteTargetTest, ObjectWithoutVolumesStandsAsATenUnitBox)
{
    EObject* crate = Place(Vector(100, 50, 0), Vector(20, 20, 20));
    // The type of the third argument picks the constructor: a float is the approach factor and
    // leaves heading mode 0, an integer is the heading mode and leaves the factor 0.75. Dropping
    // the f from such a literal would therefore change its meaning.
    const EObjectTarget target(crate, 10.0f, 0.8f);
    EXPECT_EQ(target.GetObjectId(), crate->GetId());
    ASSERT_EQ(target.GetBoxes().size(), 1u);
    const OrientedBox& box = target.GetBoxes()[0].GetBox();
    EXPECT_TRUE(box.GetExtents().IsNear(Vector(5, 5, 5), 0.0f));
    EXPECT_TRUE(box.GetCenter().IsNear(Vector(100, 50, 0), 0.0f));
    EXPECT_TRUE(target.GetPosition(0)->IsNear(Vector(100, 50, 0), 0.0f));
    EXPECT_EQ(target.GetHeadingMode(0), 0);
    EXPECT_FLOAT_EQ(target.GetApproachFactor(), 0.8f);
    EXPECT_FLOAT_EQ(EObjectTarget(crate, 10.0f, 2).GetApproachFactor(), 0.75f);
    EXPECT_EQ(EObjectTarget(crate, 10.0f, 2).GetHeadingMode(0), 2);
}

TEST_F(RouteTargetTest, ObjectTargetCopiesItsBodyVolumesButNotItsArea)
{
    EObject* house = Place(Vector(0, 0, 0), Vector(30, 30, 10));
    // The area volume is put between two body volumes on purpose: the copies must close the gap
    // and keep the order, so the box of half width 20 is first and the one of half width 5 second.
    AddVolume(house, Vector(10, 20, 5), Vector(-10, 0, 5));
    mVolumes[house].push_back(std::make_unique<AreaVolume>(Vector(50, 50, 5), Vector(0, 0, 0)));
    AddVolume(house, Vector(10, 5, 5), Vector(10, 0, 5));
    const EObjectTarget target(house, 10.0f, 0);
    ASSERT_EQ(target.GetBoxes().size(), 2u);
    EXPECT_TRUE(target.GetBoxes()[0].GetBox().GetExtents().IsNear(Vector(10, 20, 5), 0.0f));
    EXPECT_TRUE(target.GetBoxes()[1].GetBox().GetExtents().IsNear(Vector(10, 5, 5), 0.0f));
}

TEST_F(RouteTargetTest, ObjectIsReachedByTheGroundCircleOrByTheMoversPlacedVolumes)
{
    // a box 20 wide around (100, 0, 5)
    EObject* crate = Place(Vector(100, 0, 0), Vector(10, 10, 5));
    AddVolume(crate, Vector(10, 10, 5), Vector(100, 0, 5));
    // the mover's actor box is small, its volume a long box along its own
    // x axis; it stands elsewhere, turned, so that the placed test has to
    // carry the point into its frame
    const Matrix3 standing = TurnZ(kBLPi / 2);
    EObject* mover = Place(Vector(0, 500, 0), Vector(2, 2, 2), standing);
    // Where the mover stands, the quarter turn lays the long side of this volume along the world's
    // y axis. Placed with no rotation it lies along x and reaches 15 ahead, and placed with the
    // quarter turn only 2. A test that used the volume as it stands would mix up the second and
    // third cases.
    AddVolume(mover, Vector(15, 2, 2), Vector(0, 500, 2), standing);
    // The near face of the crate is at x 90. The mover's ground radius is sqrt(4 + 4) = 2.83, so
    // its circle arrives below 32.83 from the face: 58 is 32 away, 57 is 33. From x 55 the gap is
    // 35, and only the volume can still close it.
    const EObjectTarget target(crate, 30.0f, 0);

    const struct
    {
        Vector at;
        Matrix3 facing;
        bool reached;
        const char* why;
    } cases[] = {
        {Vector(58, 0, 0), Matrix3(), true, "ground circle: 32 < 2.83 + 30"},
        {Vector(55, 0, 5), Matrix3(), true, "the volume reaches x 70, 20 short of the box"},
        {Vector(55, 0, 5), TurnZ(kBLPi / 2), false, "turned, the volume is 33 short"},
        {Vector(400, 0, 0), Matrix3(), false, "too far for the box's sphere"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(target.IsReached(mover, c.at, c.facing), c.reached) << c.why;

    // The cases above have already used the environment, so the count starts afresh. A point this
    // far off must be turned down by the rough sphere test before any distance is asked for.
    mDistanceQueries = 0;
    EXPECT_FALSE(target.IsReached(mover, Vector(400, 0, 0), Matrix3()));
    EXPECT_EQ(mDistanceQueries, 0);

    // a mover without volumes has its ground circle only
    EObject* walker = Place(Vector(0, -300, 0), Vector(2, 2, 2));
    // The same points as above tell the two ways apart: x 58 passes by the circle, x 57 just
    // misses it, and x 55, which the mover with the long volume could reach, fails here because
    // the query finds no volume.
    EXPECT_TRUE(target.IsReached(walker, Vector(58, 0, 0), Matrix3()));
    EXPECT_FALSE(target.IsReached(walker, Vector(57, 0, 0), Matrix3()));
    EXPECT_FALSE(target.IsReached(walker, Vector(55, 0, 5), Matrix3()));
}

TEST_F(RouteTargetTest, ApproachPointsStopShortOfTheGoal)
{
    const ESphereTarget sphere(Vector(0, 0, 0), 10.0f);
    // The point keeps 0.8 x 10 + 2 = 10 from the centre, on the line towards the start.
    EXPECT_TRUE(sphere.GetApproachPoint(Vector(100, 0, 0), 2.0f).IsNear(Vector(10, 0, 0), 1e-4f));
    // a start within 0.8 x radius + the mover's radius is the centre
    EXPECT_TRUE(sphere.GetApproachPoint(Vector(9.9f, 0, 0), 2.0f).IsNear(Vector(0, 0, 0), 0.0f));
    // With radius 0 the centre itself is returned; the mover's radius of 2 is not kept as a
    // distance on its own.
    EXPECT_TRUE(ESphereTarget(Vector(5, 5, 5), 0.0f)
                    .GetApproachPoint(Vector(100, 0, 0), 2.0f)
                    .IsNear(Vector(5, 5, 5), 0.0f));

    EObject* crate = Place(Vector(100, 0, 0), Vector(10, 10, 10));
    AddVolume(crate, Vector(10, 10, 10), Vector(100, 0, 0));
    AddVolume(crate, Vector(10, 10, 10), Vector(100, 100, 0));
    const EObjectTarget target(crate, 20.0f, 0.75f);
    // 90 from the nearest box; it keeps 15 + 2 of it
    const Vector a = target.GetApproachPoint(Vector(0, 0, 0), 2.0f);
    // The face of the first box is at x 90 and 0.75 x 20 + 2 = 17 is kept from it, which gives 73.
    EXPECT_TRUE(a.IsNear(Vector(73, 0, 0), 1e-4f)) << a.x << " " << a.y;
    EXPECT_EQ(a.w, 1.0f);
    // the nearer second box decides
    const Vector b = target.GetApproachPoint(Vector(100, 200, 0), 2.0f);
    // The second box ends at y 110, so 110 + 17 = 127. The line runs to the nearest box, not to
    // the object's position.
    EXPECT_TRUE(b.IsNear(Vector(100, 127, 0), 1e-4f)) << b.x << " " << b.y;
    // from inside or close by, the object's position
    EXPECT_TRUE(target.GetApproachPoint(Vector(95, 0, 0), 2.0f).IsNear(Vector(100, 0, 0), 0.0f));
    // Only 15 from the face and so already inside the 17 to be kept: no point in front is worked
    // out and the goal is the object's position.
    EXPECT_TRUE(target.GetApproachPoint(Vector(75, 0, 0), 2.0f).IsNear(Vector(100, 0, 0), 0.0f));
    EXPECT_TRUE(EObjectTarget(crate, 0.0f, 0.75f)
                    .GetApproachPoint(Vector(0, 0, 0), 2.0f)
                    .IsNear(Vector(100, 0, 0), 0.0f));
}

// ---- Objects in sight ----

TEST_F(RouteTargetTest, SightTargetTracesBetweenTheBoxCentresIgnoringBothObjects)
{
    EObject* window = Place(Vector(100, 0, 0), Vector(10, 10, 10));
    SetBox(*window, Vector(100, 0, 10), Vector(10, 10, 10));
    EObject* mover = Place(Vector(0, 0, 0), Vector(2, 2, 2));
    SetBox(*mover, Vector(0, 0, 2), Vector(2, 2, 2));
    const ESightObjectTarget target(window, 16, 30.0f);
    EXPECT_EQ(target.GetType(), 5);
    EXPECT_FLOAT_EQ(target.GetApproachFactor(), 0.8f);

    EXPECT_TRUE(target.IsReached(mover, Vector(70, 0, 0), Matrix3()));
    ASSERT_EQ(mTraces.size(), 1u);
    // The line starts at the mover's box centre carried to the tested place, 2 above it, and ends
    // at the centre of the window's actor box, 10 above its position. Both ends lie inside the two
    // objects, which is why both must be ignored: the line would otherwise be stopped by its own
    // ends.
    EXPECT_TRUE(mTraces[0].from.IsNear(Vector(70, 0, 2), 0.0f));
    EXPECT_TRUE(mTraces[0].to.IsNear(Vector(100, 0, 10), 0.0f));
    EXPECT_EQ(mTraces[0].column, 16);
    EXPECT_EQ(mTraces[0].mask, 0x205E);
    EXPECT_EQ(mTraces[0].ignoredA, mover);
    EXPECT_EQ(mTraces[0].ignoredB, window);

    // Still in range, so now the blocked line alone makes the difference.
    mTraceHits = true;
    EXPECT_FALSE(target.IsReached(mover, Vector(70, 0, 0), Matrix3()));
    // out of the object test's reach nothing is traced
    mTraces.clear();
    EXPECT_FALSE(target.IsReached(mover, Vector(0, 0, 0), Matrix3()));
    EXPECT_TRUE(mTraces.empty());

    // the approach point stands only where the window can be seen
    mTraceHits = false;
    const Vector seen = target.GetApproachPoint(mover, Vector(0, 0, 0), 2.0f);
    EXPECT_TRUE(seen.IsNear(Vector(69, 0, 0), 1e-4f)) << seen.x;
    mTraceHits = true;
    EXPECT_TRUE(target.GetApproachPoint(mover, Vector(0, 0, 0), 2.0f).IsNear(Vector(100, 0, 0), 0.0f));
}

TEST_F(RouteTargetTest, TargetOutlivesItsObjectWithTheCopiesItTook)
{
    EObject* crate = Place(Vector(100, 0, 0), Vector(10, 10, 10));
    SetBox(*crate, Vector(100, 0, 10), Vector(10, 10, 10));
    AddVolume(crate, Vector(10, 10, 10), Vector(100, 0, 10));
    EObject* mover = Place(Vector(0, 0, 0), Vector(2, 2, 2));
    ESightObjectTarget sight(crate, 16, 30.0f, 1);
    const EObjectTarget plain(crate, 30.0f, 0.6f);
    // The volumes go before the object, so that from here on nothing is left to ask and a correct
    // answer can only come from the boxes the targets copied when they were made.
    mVolumes.erase(crate);
    mScene->RemoveActor(crate);

    EXPECT_EQ(sight.GetObject(), nullptr);
    // The copied box begins at x 90, which is 25 away and within 30.
    EXPECT_TRUE(plain.IsReached(mover, Vector(65, 0, 10), Matrix3()));
    // the line of sight ends at the stored position
    EXPECT_TRUE(sight.IsReached(mover, Vector(65, 0, 10), Matrix3()));
    ASSERT_EQ(mTraces.size(), 1u);
    // The crate's actor box centre was 10 higher. It could only be asked of the living object, so
    // the stored position takes its place, and there is no longer an object to ignore.
    EXPECT_TRUE(mTraces[0].to.IsNear(Vector(100, 0, 0), 0.0f));
    EXPECT_EQ(mTraces[0].ignoredB, nullptr);

    // clones keep the boxes, the position and the settings
    const auto copy = plain.Clone();
    const auto* object = dynamic_cast<const EObjectTarget*>(copy.get());
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetBoxes().size(), 1u);
    EXPECT_TRUE(object->GetBoxes()[0].GetBox().GetCenter().IsNear(Vector(100, 0, 10), 0.0f));
    EXPECT_TRUE(object->GetPosition(0)->IsNear(Vector(100, 0, 0), 0.0f));
    EXPECT_FLOAT_EQ(object->GetApproachFactor(), 0.6f);
    const auto sightCopy = sight.Clone();
    EXPECT_EQ(sightCopy->GetType(), 5);
    EXPECT_EQ(sightCopy->GetHeadingMode(0), 1);
    EXPECT_TRUE(sightCopy->IsReached(mover, Vector(65, 0, 10), Matrix3()));
    // and are saved without following the gone object
    auto back = Load(5, SaveRecordOf(sight));
    ASSERT_NE(back, nullptr);
    const auto& loaded = static_cast<const ESightObjectTarget&>(*back);
    ASSERT_EQ(loaded.GetBoxes().size(), 1u);
    EXPECT_EQ(loaded.GetBoxes()[0].GetOwner(), nullptr);
    EXPECT_EQ(loaded.GetObject(), nullptr);
}

// ---- Clones ----

TEST_F(RouteTargetTest, ClonesKeepWhatTheyAreAndObjectClonesLookAgain)
{
    EPositionTarget point(Vector(1, 2, 3), 1.5f);
    // Set away from the default of 25, so that a clone that only ran the constructor again would
    // be noticed. The list below changes just one of its two radii for the same reason.
    point.SetRadiusSq(0, 400.0f);
    auto pointCopy = point.Clone();
    EXPECT_EQ(pointCopy->GetType(), 1);
    EXPECT_TRUE(pointCopy->GetPosition(0)->IsNear(Vector(1, 2, 3), 0.0f));
    EXPECT_TRUE(pointCopy->HasHeading(0));
    EXPECT_FLOAT_EQ(pointCopy->GetHeading(0), 1.5f);
    EXPECT_FLOAT_EQ(static_cast<EPositionTarget&>(*pointCopy).GetRadiusSq(), 400.0f);

    EMultiPositionTarget list({Vector(0, 0, 0), Vector(9, 9, 9)}, {0.5f, 1.0f}, {false, true});
    list.SetRadiusSq(1, 2500.0f);
    auto listCopy = list.Clone();
    auto& listBack = static_cast<EMultiPositionTarget&>(*listCopy);
    EXPECT_EQ(listBack.GetPositionCount(), 2);
    EXPECT_FALSE(listBack.HasHeading(0));
    EXPECT_TRUE(listBack.HasHeading(1));
    EXPECT_FLOAT_EQ(listBack.GetRadiusSq(0), 25.0f);
    EXPECT_FLOAT_EQ(listBack.GetRadiusSq(1), 2500.0f);

    // an object clone takes the object's volumes and position as they are now
    EObject* car = Place(Vector(0, 0, 0), Vector(5, 5, 5));
    const EObjectTarget target(car, 150.0f, 0);
    car->SetPosition(Vector(300, 0, 0));
    AddVolume(car, Vector(7, 7, 7), Vector(300, 0, 0));
    auto carCopy = target.Clone();
    const auto& carBack = static_cast<const EObjectTarget&>(*carCopy);
    EXPECT_TRUE(carBack.GetPosition(0)->IsNear(Vector(300, 0, 0), 0.0f));
    ASSERT_EQ(carBack.GetBoxes().size(), 1u);
    EXPECT_TRUE(carBack.GetBoxes()[0].GetBox().GetExtents().IsNear(Vector(7, 7, 7), 0.0f));
    EXPECT_FLOAT_EQ(carBack.GetApproachFactor(), 0.75f);
    EXPECT_FLOAT_EQ(carBack.GetRadius(), 150.0f);
}

// ---- Records ----

TEST_F(RouteTargetTest, FactoryMakesEmptyTargetsOfKindsOneToFive)
{
    for (int32_t kind = 1; kind <= 5; ++kind)
    {
        auto target = CreateRouteTarget(kind);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetType(), kind);
        // An empty list has no position and would give a null pointer, so its count is checked
        // first. The other kinds start at the origin.
        EXPECT_TRUE(target->GetPositionCount() == 0 ||
                    target->GetPosition(0)->IsNear(Vector(0, 0, 0, 1), 0.0f));
    }
    // 0 is also what an owner writes for no target, so the caller has to tell that case apart
    // before it takes null for an error.
    EXPECT_EQ(CreateRouteTarget(0), nullptr);
    EXPECT_EQ(CreateRouteTarget(6), nullptr);
    EXPECT_EQ(CreateRouteTarget(-1), nullptr);
}

TEST_F(RouteTargetTest, EveryKindRoundTripsThroughItsRecord)
{
    EObject* crate = Place(Vector(10, 20, 0), Vector(5, 5, 5));
    AddVolume(crate, Vector(4, 6, 8), Vector(10, 20, 8), TurnZ(0.3f));
    EPositionTarget point(Vector(1, 2, 3), 0.25f);
    point.SetRadiusSq(0, 2500.0f);
    EMultiPositionTarget list({Vector(1, 1, 1), Vector(2, 2, 2)}, {0.5f, 1.0f}, {true, false});
    list.SetRadiusSq(0, 400.0f);
    ESphereTarget sphere(Vector(5, 6, 7), 42.0f);
    EObjectTarget object(crate, 30.0f, 2);
    ESightObjectTarget sight(crate, 16, 650.0f);
    ERouteTarget* targets[] = {&point, &sphere, &list, &object, &sight};
    for (ERouteTarget* target : targets)
    {
        const std::string bytes = SaveRecordOf(*target);
        auto back = Load(target->GetType(), bytes);
        ASSERT_NE(back, nullptr) << target->GetType();
        // the same record again
        EXPECT_EQ(SaveRecordOf(*back), bytes) << target->GetType();
        EXPECT_EQ(back->GetPositionCount(), target->GetPositionCount());
        EXPECT_EQ(back->HasHeading(0), target->HasHeading(0));
        EXPECT_EQ(back->GetHeadingMode(0), target->GetHeadingMode(0));
        // Far below the targets, so that the height penalty takes part in the comparison and a
        // lost radius or position would show.
        const Vector far(500, 100, -300);
        EXPECT_FLOAT_EQ(back->GetHeuristic(far), target->GetHeuristic(far));
    }
    // the object is found again by its identifier
    auto sightBack = Load(5, SaveRecordOf(sight));
    auto& loaded = static_cast<ESightObjectTarget&>(*sightBack);
    // The record holds the identifier, not the object. It resolves here because the crate is still
    // in the scene, while a removed object leaves null.
    EXPECT_EQ(loaded.GetObject(), crate);
    EXPECT_EQ(loaded.GetSightClass(), 16);
    ASSERT_EQ(loaded.GetBoxes().size(), 1u);
    EXPECT_TRUE(loaded.GetBoxes()[0].GetBox().GetExtents().IsNear(Vector(4, 6, 8), 0.0f));
    EXPECT_FLOAT_EQ(loaded.GetApproachFactor(), 0.8f);
    // a kind-5 clone without heading mode goes back to the factor 0.8
    auto changed = Record(
        [&](EArchive& a)
        {
            // In order: the kind, the object's identifier, the number of boxes, the position, the
            // radius, the heading mode, the approach factor and the sight class as a single byte.
            // Writing it by hand gives a factor of 0.6 together with heading mode 0, where a sight
            // target made with its three-argument constructor has 0.8.
            a.WriteInt(5);
            a.WriteInt(crate->GetId());
            a.WriteInt(0);
            const float p[3] = {10, 20, 0};
            a.WriteVector(p);
            a.WriteFloat(30.0f);
            a.WriteInt(0);
            a.WriteFloat(0.6f);
            a.WriteUChar(16);
        });
    auto sixty = Load(5, changed);
    ASSERT_NE(sixty, nullptr);
    EXPECT_FLOAT_EQ(static_cast<ESightObjectTarget&>(*sixty).GetApproachFactor(), 0.6f);
    auto clone = sixty->Clone();
    const auto& cloned = static_cast<const ESightObjectTarget&>(*clone);
    // Loading keeps the 0.6 of the record, but cloning does not carry it over.
    EXPECT_FLOAT_EQ(cloned.GetApproachFactor(), 0.8f);
    EXPECT_EQ(cloned.GetSightClass(), 16);
    // The record had no boxes. The one found here comes from the crate's registered volume, looked
    // up while cloning.
    EXPECT_EQ(cloned.GetBoxes().size(), 1u);
}

TEST_F(RouteTargetTest, CutRecordsOfEveryKindAreRefused)
{
    EObject* crate = Place(Vector(10, 20, 0), Vector(5, 5, 5));
    EMultiPositionTarget list({Vector(1, 1, 1), Vector(2, 2, 2)}, {0.5f, 1.0f}, {true, false});
    EPositionTarget point(Vector(1, 2, 3));
    ESphereTarget sphere(Vector(5, 6, 7), 42.0f);
    ESightObjectTarget sight(crate, 16, 30.0f);
    // Cuts start right behind the file header, so the first one leaves no body at all. A shorter
    // cut would damage the archive itself and no longer test the reading of the target.
    const size_t header = Record([](EArchive&) {}).size();
    ERouteTarget* targets[] = {&point, &sphere, &list, &sight};
    for (ERouteTarget* target : targets)
    {
        const std::string bytes = SaveRecordOf(*target);
        // Runs through each shorter length up to one byte less than the whole, so cuts in the
        // middle of a number are covered as well as cuts between fields.
        for (size_t length = header; length < bytes.size(); ++length)
            EXPECT_EQ(Load(target->GetType(), bytes.substr(0, length)), nullptr)
                << target->GetType() << " cut at " << length;
    }
}

TEST_F(RouteTargetTest, DamagedAndInconsistentRecordsAreRefused)
{
    const float p[3] = {1, 2, 3};
    const auto list = [&](int32_t positions, int32_t headings, int32_t flags, int32_t radii)
    {
        // The counts are copied into the writer, because it is run only after this call has
        // returned.
        return [=](EArchive& a)
        {
            a.WriteInt(3);
            a.WriteInt(positions);
            for (int32_t i = 0; i < positions; ++i)
                a.WriteVector(p);
            a.WriteInt(headings);
            for (int32_t i = 0; i < headings; ++i)
                a.WriteFloat(0.5f);
            a.WriteInt(flags);
            for (int32_t i = 0; i < flags; ++i)
                a.WriteBool(true);
            a.WriteInt(radii);
            for (int32_t i = 0; i < radii; ++i)
                a.WriteFloat(25.0f);
        };
    };
    // The two good forms come first: headings and flags for each position, or none of either. They
    // prove that the writer builds the right layout, so the refusals below are due to the counts
    // and not to a mistake in it.
    ASSERT_NE(Load(3, Record(list(2, 2, 2, 2))), nullptr);
    ASSERT_NE(Load(3, Record(list(2, 0, 0, 2))), nullptr);
    const struct
    {
        const char* name;
        int32_t kind;
        std::function<void(EArchive&)> write;
    } cases[] = {
        {"radii not one per position", 3, list(2, 0, 0, 1)},
        {"headings shorter than the positions", 3, list(2, 1, 1, 2)},
        {"headings without flags", 3, list(2, 2, 0, 2)},
        {"flags without headings", 3, list(2, 0, 2, 2)},
        {"negative count", 3, list(-1, 0, 0, 0)},
        {"count beyond the record", 3,
         [](EArchive& a)
         {
             a.WriteInt(3);
             // A hundred million positions are claimed and only one more number follows. The count
             // has to be turned down against what is left in the record.
             a.WriteInt(100000000);
             a.WriteInt(0);
         }},
        {"another kind than the owner's", 1,
         [&](EArchive& a)
         {
             // A sphere's record read into a point target: the kind inside the record must match
             // the target that reads it.
             a.WriteInt(2);
             a.WriteVector(p);
             a.WriteFloat(10.0f);
             a.WriteFloat(0.0f);
         }},
        {"box count beyond the record", 4,
         [&](EArchive& a)
         {
             a.WriteInt(4);
             a.WriteInt(-1);
             // Fifty million boxes with a single vector behind them. The count itself is refused,
             // before any box is read.
             a.WriteInt(50000000);
             a.WriteVector(p);
         }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Load(c.kind, Record(c.write)), nullptr) << c.name;
    // Checked before the next record is loaded, since that one does print this message. It shows
    // that none of the cases above got as far as a broken box.
    EXPECT_FALSE(mConsole->Has("EObjectTarget::SerializeFrom failed (2)"));

    // a box that cannot be read is named on the console
    const std::string badBox = Record(
        [&](EArchive& a)
        {
            a.WriteInt(4);
            a.WriteInt(-1);
            a.WriteInt(1);
            // a box whose outline claims a huge corner count
            a.WriteInt(1);
            a.WriteInt(0);
            a.WriteInt(-1);
            // The sixty numbers that follow are far too few for a million corners, but they keep
            // the record from simply ending here. The box count of 1 is fine, so the failure comes
            // from inside the box.
            a.WriteInt(1000000);
            for (int i = 0; i < 60; ++i)
                a.WriteFloat(0.0f);
        });
    EXPECT_EQ(Load(4, badBox), nullptr);
    EXPECT_TRUE(mConsole->Has("EObjectTarget::SerializeFrom failed (2)"));
}

// The committed sample: the five kinds one after another in a save-game
// file, each behind the kind its owner writes, and the 0 of no target at the
// end; made by the writers here. To regenerate it after an intended change
// of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='RouteTarget*Sample*'
TEST_F(RouteTargetTest, TheCommittedSampleRecordsLoad)
{
    const std::filesystem::path committed = vxtest::SourceDir() / "data/saverecords/route-targets.bin";
    // Boxes take their identifiers from a counter shared by the whole program, so the test notes
    // its state and puts it back at the end for the tests that follow.
    const int32_t savedCounter = ECollisionObject::GetIdCounter();
    if (vxtest::RegeneratingSamples())
    {
        // A fixed start makes the file the same no matter which tests ran before. The object
        // target is made ahead of the sight target, so its box gets 301, which is checked after
        // loading; swapping the two would change the sample.
        ECollisionObject::ResetIdCounter(300);
        EObject* crate = Place(Vector(100, 50, 0), Vector(5, 5, 5));
        EPositionTarget point(Vector(1, 2, 3), 0.5f);
        point.SetRadiusSq(0, 2500.0f);
        ESphereTarget sphere(Vector(10, 20, 30), 150.0f);
        EMultiPositionTarget list({Vector(0, 0, 0), Vector(40, 0, 0)}, {0.0f, 3.0f}, {false, true});
        list.SetRadiusSq(1, 400.0f);
        EObjectTarget object(crate, 30.0f, 1);
        ESightObjectTarget sight(crate, 16, 650.0f);
        {
            EArchive archive;
            ASSERT_TRUE(archive.Create(PathOf("targets.vsg").GetText(), nullptr, 0, 1));
            for (ERouteTarget* target : std::vector<ERouteTarget*>{&point, &sphere, &list, &object, &sight})
            {
                // The owner's kind goes in front of the target's own record, because a reader
                // needs it to make the right target before that target can read itself.
                archive.WriteInt(target->GetType());
                ASSERT_TRUE(target->SerializeTo(&archive));
            }
            archive.WriteInt(0);
        }
        vxtest::WriteCommittedSample(committed, vxtest::ReadFileBytes(mDir.Path() / "targets.vsg"));
    }
    const std::string bytes = vxtest::ReadFileBytes(committed);
    ASSERT_FALSE(bytes.empty());
    mDir.Write("read.vsg", bytes);
    EArchive archive;
    ASSERT_TRUE(archive.Open(PathOf("read.vsg").GetText(), nullptr, nullptr, 0, false));
    std::vector<std::unique_ptr<ERouteTarget>> targets;
    for (;;)
    {
        int32_t kind = -1;
        // Reading gives back the number of bytes, so anything but 4 means the file ended early.
        // Without this check a sample lacking its closing 0 would not stop the loop properly.
        ASSERT_EQ(archive.ReadInt(&kind), 4);
        if (kind == 0)
            break;
        targets.push_back(CreateRouteTarget(kind));
        ASSERT_NE(targets.back(), nullptr) << kind;
        ASSERT_TRUE(targets.back()->SerializeFrom(&archive)) << kind;
    }
    // Each reader has to take exactly what its writer wrote. One that took a byte too many or too
    // few would upset the records after it or leave a rest here.
    EXPECT_EQ(archive.GetBytesLeft(), 0);
    ECollisionObject::ResetIdCounter(savedCounter);
    ASSERT_EQ(targets.size(), 5u);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(targets[static_cast<size_t>(i)]->GetType(), i + 1);
    EXPECT_FLOAT_EQ(static_cast<EPositionTarget&>(*targets[0]).GetRadiusSq(), 2500.0f);
    // 360 below: past twice the radius, so the height counts
    EXPECT_FLOAT_EQ(targets[1]->GetHeuristic(Vector(10, 20, -330)), 210.0f + 3600.0f);
    // 250 below the centre is 100 from the surface of a sphere of radius 150. That is still under
    // twice the radius, 300, so nothing is added.
    EXPECT_FLOAT_EQ(targets[1]->GetHeuristic(Vector(10, 20, -220)), 100.0f);
    EXPECT_TRUE(targets[2]->HasHeading(1));
    EXPECT_FALSE(targets[2]->HasHeading(0));
    const auto& object = static_cast<EObjectTarget&>(*targets[3]);
    EXPECT_EQ(object.GetHeadingMode(0), 1);
    ASSERT_EQ(object.GetBoxes().size(), 1u);
    // The identifier comes from the file and not from the counter, which stands elsewhere in an
    // ordinary run.
    EXPECT_EQ(object.GetBoxes()[0].GetId(), 301);
    EXPECT_TRUE(object.GetBoxes()[0].GetBox().GetCenter().IsNear(Vector(100, 50, 0), 0.0f));
    EXPECT_EQ(static_cast<ESightObjectTarget&>(*targets[4]).GetSightClass(), 16);
    EXPECT_FLOAT_EQ(static_cast<ESightObjectTarget&>(*targets[4]).GetApproachFactor(), 0.8f);
}

} // namespace
