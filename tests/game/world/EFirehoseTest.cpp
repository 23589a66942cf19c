/*
 * Drives a fire hose through a scene and checks its shape, its drawing and its saved record. A
 * test lays the hose from a source to a person holding the nozzle, moves the nozzle and runs one
 * Update per move. The hose carries its state from frame to frame, so the order of the moves
 * decides which joints are fixed and the results depend on it. The expected places of the joints
 * are worked out apart from the hose, from the Hermite formula. The record tests write a hose of
 * three segments to a memory archive and read it back whole, under an older version, cut short or
 * with a changed state.
 */
#include "game/world/EFirehose.h"
#include "FirehoseTestFixture.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMeshBuffer.h"

#include <cmath>
#include <cstring>

namespace
{

// The ground as the hose lies on it: the flat ground at 0, 3.5 above.
constexpr float kHoseGround = 3.5f;

// The x of a Hermite curve at s = 0.8 along a straight line from x0 to x1
// with both tangents of the given length along +x.
float HermiteX08(float x0, float x1, float tangent)
{
    // The Hermite weights at s = 0.8: 2s³ - 3s² + 1 = 0.104 for the start, s³ - 2s² + s = 0.032
    // for its tangent, -2s³ + 3s² = 0.896 for the end and s³ - s² = -0.128 for its tangent. With
    // tangents of 400 the two tangent terms add up to 12.8 - 51.2 = -38.4, so a curve from 0 to
    // 700 gives 627.2 - 38.4 = 588.8.
    return 0.104f * x0 + 0.032f * tangent + 0.896f * x1 - 0.128f * tangent;
}

// A missing object counts as hidden, so a segment that has no mesh object does not stop the count.
bool Visible(const std::shared_ptr<kit::MeshBufferObject>& object)
{
    return object != nullptr && object->GetVisibleBitmask() != 0;
}

int32_t VisibleSegments(const EFirehose& hose)
{
    int32_t n = 0;
    for (int32_t i = 0; i < EFirehose::kSegments; ++i)
        n += Visible(hose.GetSegmentObject(i)) ? 1 : 0;
    return n;
}

// One vertex in the form the tests compare: 12 bytes of position, 8 of texture coordinates and 4
// of colour, 24 in all.
struct RibbonVertex
{
    kit::Vector position;
    float u = 0.0f;
    float v = 0.0f;
    uint8_t colour[4] = {};
};

// Unpacks vertex number index from the raw bytes of the mesh. The index is not checked, so callers
// must keep it below the vertex count. The curve point j owns the vertices 2j and 2j + 1.
RibbonVertex ReadVertex(const kit::MeshBuffer& mesh, int32_t index)
{
    const uint8_t* bytes = mesh.GetVertexData() + static_cast<size_t>(index) * EFirehose::kVertexBytes;
    float f[5];
    // Copying the bytes out makes no demand on how the buffer is aligned, which a cast to float*
    // would. The five floats fill bytes 0 to 19, so the colour starts at 20.
    std::memcpy(f, bytes, sizeof(f));
    RibbonVertex out;
    out.position = kit::Vector(f[0], f[1], f[2]);
    out.u = f[3];
    out.v = f[4];
    std::memcpy(out.colour, bytes + 20, 4);
    return out;
}

// Holds the one hose of a test with its two ends. The pointers are plain and go stale once the
// scene drops the objects, so tests that clear the scene in a loop set them anew in each pass.
class EFirehoseTest : public FirehoseTest
{
protected:
    // A source at (0, 0, 3.5) facing +x (no box, so the hose starts at the
    // source) and a person holding the hose's nozzle end at x = 10.
    void LayHose()
    {
        mSource = MakeSource(kit::Vector(0.0f, 0.0f, kHoseGround));
        mPerson = MakePerson();
        mHose = mScene->AddFirehose(mPerson, mSource, -1);
        // A failed ASSERT leaves this helper and not the test that called it, so the test would go
        // on with a null mHose.
        ASSERT_NE(mHose, nullptr);
        // The first Update. It leaves the hose in state 0 with its reset flag cleared, which the
        // tests take as their start.
        MoveTo(10.0f);
    }
    // The nozzle end to (x, 0, 3.5), facing +x, and one frame.
    void MoveTo(float x, float y = 0.0f)
    {
        HoldNozzleAt(mPerson, kit::Vector(x, y, kHoseGround));
        mHose->Update();
    }

    EObject* mSource = nullptr;
    EPerson* mPerson = nullptr;
    EFirehose* mHose = nullptr;
};

// Checks both sides of the 600 limit. Source and nozzle share one height and y = 0, so the
// nozzle's x is the very distance the hose measures.
TEST_F(EFirehoseTest, AJointIsFixedOnlyPast600Units)
{
    struct Case
    {
        float distance;
        int32_t state;
    };
    for (const Case c : {Case{599.0f, 0}, Case{601.0f, 1}})
    {
        SCOPED_TRACE(c.distance);
        // Each case needs a new hose, since the state reached by one case would be the starting
        // point of the next.
        LayHose();
        EXPECT_EQ(mHose->GetState(), 0);
        EXPECT_FALSE(mHose->IsReset());
        EXPECT_FALSE(mHose->IsFresh());
        MoveTo(c.distance);
        EXPECT_EQ(mHose->GetState(), c.state);
        // State n stands for n fixed joints and therefore n + 1 visible segments.
        EXPECT_EQ(VisibleSegments(*mHose), c.state + 1);
        // Connector 0 sits at joint 1 and connector 1 at joint 2, so the connector index is one
        // less than the joint's.
        EXPECT_EQ(mHose->GetJointConnector(0)->GetVisibleBitmask() != 0, c.state == 1);
        EXPECT_EQ(mHose->GetJointConnector(1)->GetVisibleBitmask(), 0u);
        if (c.state == 1)
        {
            // 0.8 of the way along the curve from the source, on the ground
            const kit::Vector joint = mHose->GetJoint(1);
            // 0.896 * 601 - 38.4 = 500.1, so the new joint lies about 101 units behind the nozzle.
            EXPECT_NEAR(joint.x, HermiteX08(0.0f, 601.0f, 400.0f), 1e-2f);
            EXPECT_NEAR(joint.y, 0.0f, 1e-4f);
            EXPECT_NEAR(joint.z, kHoseGround, 1e-4f);
            EXPECT_TRUE(mHose->GetJointDirection(1).IsNear(kit::Vector(1, 0, 0), 1e-5f));
            // its connector 5 units further along the hose
            EXPECT_TRUE(
                mHose->GetJointConnector(0)->GetPosition().IsNear(joint + kit::Vector(5, 0, 0), 1e-3f));
            // the joint after it follows the nozzle
            EXPECT_TRUE(mHose->GetJoint(2).IsNear(kit::Vector(601.0f, 0.0f, kHoseGround), 1e-3f));
        }
        else
        {
            // Without a fixed joint, joint 1 is itself the nozzle end.
            EXPECT_TRUE(mHose->GetJoint(1).IsNear(kit::Vector(599.0f, 0.0f, kHoseGround), 1e-3f));
        }
        mScene->RemoveFirehose(mHose->GetId());
        mScene->Clear();
    }
}

// The limit is strict both ways: a hose grows above 600 and shrinks below 600. At exactly 600 it
// keeps what it had, which is why the same x gives state 0 on the way out and state 1 on the way
// back.
TEST_F(EFirehoseTest, Exactly600KeepsTheStateAndComingBackShrinksTheHose)
{
    LayHose();
    const float steps[][2] = {
        // nozzle x, state afterwards
        {600.0f, 0.0f}, {700.0f, 1.0f}, {600.0f, 1.0f}, {599.0f, 0.0f}, {300.0f, 0.0f},
    };
    // The steps run on one hose and in this order, as each expected state builds on the one
    // before.
    for (const auto& step : steps)
    {
        MoveTo(step[0]);
        EXPECT_EQ(mHose->GetState(), static_cast<int32_t>(step[1])) << step[0];
    }
    EXPECT_EQ(VisibleSegments(*mHose), 1);
}

TEST_F(EFirehoseTest, AFarJumpFromOneSegmentFixesOnlyTheFirstJoint)
{
    LayHose();
    MoveTo(1300.0f);
    // 1300 from the old end as well: the last test wins
    EXPECT_EQ(mHose->GetState(), 2);
    // Joint 1 is placed 0.8 of the way to the new nozzle position: 0.896 * 1300 - 38.4 = 1126.4.
    // It thus lies more than 600 from the source after a single large step.
    EXPECT_NEAR(mHose->GetJoint(1).x, HermiteX08(0.0f, 1300.0f, 400.0f), 1e-2f);
    EXPECT_EQ(VisibleSegments(*mHose), 3);
    EXPECT_NE(mHose->GetJointConnector(1)->GetVisibleBitmask(), 0u);
}

TEST_F(EFirehoseTest, SegmentsAndReachFollowTheState)
{
    LayHose();
    // one segment: nothing lies before a joint, nothing is out of reach
    MoveTo(300.0f);
    // The answer 0 means that no fixed joint lies ahead of the point, whatever its x.
    for (float x : {-500.0f, 0.0f, 100.0f, 5000.0f})
        EXPECT_EQ(mHose->GetSegmentAt(x, 0.0f), 0) << x;
    EXPECT_FALSE(mHose->IsBeyondReach(kit::Vector(9000.0f, 0.0f, 0.0f)));
    kit::Vector a, b;
    ASSERT_TRUE(mHose->GetJointWaypoints(1, a, b));
    EXPECT_TRUE(a.IsNear(mHose->GetStartPoint(), 0.0f));
    EXPECT_TRUE(b.IsNear(mHose->GetStartPoint(), 0.0f));

    // two segments
    MoveTo(700.0f);
    ASSERT_EQ(mHose->GetState(), 1);
    const float x1 = HermiteX08(0.0f, 700.0f, 400.0f);
    EXPECT_NEAR(mHose->GetJoint(1).x, x1, 1e-2f);
    // With joint 1 fixed at 588.8, a point before it gets 1, the number of the joint ahead, and a
    // point past it gets 0.
    EXPECT_EQ(mHose->GetSegmentAt(100.0f, 0.0f), 1);
    EXPECT_EQ(mHose->GetSegmentAt(x1 - 1.0f, 50.0f), 1);
    EXPECT_EQ(mHose->GetSegmentAt(x1 + 1.0f, 0.0f), 0);
    // joint 2 is the nozzle end
    EXPECT_TRUE(mHose->IsBeyondReach(kit::Vector(700.0f + 601.0f, 0.0f, kHoseGround)));
    // Reach is measured from joint 2, which still moves with the nozzle here, so the limit lies at
    // 700 + 600 = 1300 and not 600 from the source.
    EXPECT_FALSE(mHose->IsBeyondReach(kit::Vector(700.0f + 599.0f, 0.0f, kHoseGround)));
    ASSERT_TRUE(mHose->GetJointWaypoints(1, a, b));
    // The waypoints lie 100 before and 150 past the joint along the hose: 488.8 and 738.8 for a
    // joint at 588.8.
    EXPECT_TRUE(a.IsNear(kit::Vector(x1 - 100.0f, 0.0f, kHoseGround), 1e-2f));
    EXPECT_TRUE(b.IsNear(kit::Vector(x1 + 150.0f, 0.0f, kHoseGround), 1e-2f));
    kit::Vector c, d;
    ASSERT_TRUE(mHose->GetJointWaypoints(2, c, d));
    // Joint 2 is not fixed yet and has no waypoints of its own, so both answers are the point past
    // joint 1.
    EXPECT_TRUE(c.IsNear(b, 0.0f));
    EXPECT_TRUE(d.IsNear(b, 0.0f));

    // three segments: joint 2 is fixed 0.8 of the way from joint 1
    MoveTo(1250.0f);
    ASSERT_EQ(mHose->GetState(), 2);
    // The same curve, now begun at joint 1: 0.896 * (1250 - 588.8) - 38.4 = 554.0, which puts
    // joint 2 at about 1142.8.
    const float x2 = x1 + HermiteX08(0.0f, 1250.0f - x1, 400.0f);
    EXPECT_NEAR(mHose->GetJoint(2).x, x2, 1e-2f);
    EXPECT_EQ(mHose->GetSegmentAt(300.0f, 0.0f), 1);
    EXPECT_EQ(mHose->GetSegmentAt(x1 + 10.0f, 0.0f), 2);
    EXPECT_EQ(mHose->GetSegmentAt(x2 + 10.0f, 0.0f), 0);
    // Joint 2 no longer follows the nozzle, so reach now counts from 1142.8 although the nozzle is
    // at 1250.
    EXPECT_TRUE(mHose->IsBeyondReach(kit::Vector(x2 + 601.0f, 0.0f, kHoseGround)));
    EXPECT_FALSE(mHose->IsBeyondReach(kit::Vector(x2 + 599.0f, 0.0f, kHoseGround)));
    kit::Vector e, f;
    ASSERT_TRUE(mHose->GetJointWaypoints(1, e, f));
    // A tolerance of zero asks for the same values as before: fixing joint 2 must not move joint 1
    // or its waypoints.
    EXPECT_TRUE(e.IsNear(a, 0.0f));
    EXPECT_TRUE(f.IsNear(b, 0.0f));
    ASSERT_TRUE(mHose->GetJointWaypoints(2, c, d));
    EXPECT_TRUE(c.IsNear(kit::Vector(x2 - 100.0f, 0.0f, kHoseGround), 1e-2f));
    EXPECT_TRUE(d.IsNear(kit::Vector(x2 + 150.0f, 0.0f, kHoseGround), 1e-2f));
    // Joints 0 and 3 are the ends of the hose and have no waypoints, so the call reports failure.
    EXPECT_FALSE(mHose->GetJointWaypoints(3, c, d));
    EXPECT_FALSE(mHose->GetJointWaypoints(0, c, d));
}

// The hose hangs in a parabola whose depth is a tenth of the 400 units between its ends, and
// points that would fall below the lying height are lifted to it.
TEST_F(EFirehoseTest, A400UnitSegmentSags40AndNeverBelowTheGround)
{
    // high above the ground the whole sag shows; near it the ground stops it
    for (const float height : {100.0f, 20.0f})
    {
        SCOPED_TRACE(height);
        mSource = MakeSource(kit::Vector(0.0f, 0.0f, height));
        mPerson = MakePerson();
        mHose = mScene->AddFirehose(mPerson, mSource, -1);
        ASSERT_NE(mHose, nullptr);
        HoldNozzleAt(mPerson, kit::Vector(400.0f, 0.0f, height));
        mHose->Update();
        ASSERT_EQ(mHose->GetState(), 0);
        // straight, with equal tangents of 400: the curve itself is a line
        for (int32_t j = 0; j < EFirehose::kPointsPerSegment; ++j)
        {
            // 20 points span 19 steps, so j = 0 and j = 19 fall exactly on the two ends.
            const float s = static_cast<float>(j) / 19.0f;
            const kit::Vector p = mHose->GetCurvePoint(0, j);
            EXPECT_NEAR(p.x, 400.0f * s, 1e-2f) << j;
            // The parabola is 0 at s = 0 and s = 1 and -0.25 * 160 = -40 at s = 0.5.
            const float sag = ((s - 0.5f) * (s - 0.5f) - 0.25f) * 160.0f;
            // From height 20 the middle would hang at about 20 - 39.9 = -19.9, so the ground value
            // of 3.5 takes its place.
            EXPECT_NEAR(p.z, std::fmax(height + sag, kHoseGround), 1e-3f) << j;
            EXPECT_GE(p.z, kHoseGround) << j;
        }
        EXPECT_NEAR(mHose->GetCurvePoint(0, 0).z, height, 1e-4f);
        EXPECT_NEAR(mHose->GetCurvePoint(0, 19).z, height, 1e-4f);
        if (height == 100.0f)
        {
            // No point falls on s = 0.5. Points 9 and 10 lie evenly about it at 9/19 and 10/19,
            // where the sag is 39.89 and not the full 40.
            EXPECT_NEAR(100.0f - mHose->GetCurvePoint(0, 9).z, 39.9f, 0.05f);
            EXPECT_NEAR(100.0f - mHose->GetCurvePoint(0, 10).z, 39.9f, 0.05f);
        }
        else
        {
            EXPECT_FLOAT_EQ(mHose->GetCurvePoint(0, 9).z, kHoseGround);
        }
        mScene->Clear();
    }
}

// Compares two kinds of source, each with a hose and a person of its own, because the start and
// the connector are worked out differently for each.
TEST_F(EFirehoseTest, TheStartPointComesFromTheSourceKind)
{
    // a hose-connector vehicle turned to face +y, its box 300 long along x
    auto* vehicle = new EVehicle();
    vehicle->SetFunctionType(EFirehose::kHoseConnectorFunction);
    vehicle->SetPosition(kit::Vector(1000.0f, 0.0f, kHoseGround));
    vehicle->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    // The two corners give a box 1150 - 850 = 300 long. Turned by 90 degrees, that length points
    // along +y, hence the expected start at y = 300.
    vehicle->ExtendBoundingBox(850.0f, -100.0f, 0.0f);
    vehicle->ExtendBoundingBox(1150.0f, 100.0f, 120.0f);
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    // a hydrant whose model's collision box is 100 long and 50 high
    auto model = std::make_shared<kit::Model>();
    // The start uses 0.85 * 100 = 85 of this length and 0.6 * 50 = 30 of this height.
    model->SetCollisionBoundingBox(kit::BoundingBox(kit::Vector(-50, -20, 0), kit::Vector(50, 20, 50)));
    kit::GetModelManager().AddModel("hydrant_for_test.model", model);
    kit::Entity* entity =
        kit::GetGame().CreateEntity("BaseGameEntity_cl", kit::Vector(), "hydrant_for_test.model", "");
    ASSERT_NE(entity, nullptr);
    EObject* hydrant = MakeSource(kit::Vector(-500.0f, 200.0f, kHoseGround));
    hydrant->SetEntity(entity);

    struct Case
    {
        EGenericObject* source;
        kit::Vector start;
        kit::Vector connector;
        float heading;
    };
    const Case cases[] = {
        // the front end of the vehicle's box along its x axis; the connector
        // 4 units back from there
        {vehicle, kit::Vector(1000.0f, 300.0f, kHoseGround), kit::Vector(1000.0f, 296.0f, kHoseGround),
         90.0f},
        // 85 % of the model's length ahead, 60 % of its height up; the
        // connector 19 ahead of the source and 45 up
        {hydrant, kit::Vector(-415.0f, 200.0f, kHoseGround + 30.0f),
         kit::Vector(-481.0f, 200.0f, kHoseGround + 45.0f), 0.0f},
    };
    for (const Case& c : cases)
    {
        EPerson* person = MakePerson();
        EFirehose* hose = mScene->AddFirehose(person, c.source, -1);
        ASSERT_NE(hose, nullptr);
        // The nozzle stays 50 units from the start, far below 600, so no joint is fixed and only
        // the source's end is under test.
        HoldNozzleAt(person, c.start + kit::Vector(0.0f, 50.0f, 0.0f));
        hose->Update();
        EXPECT_TRUE(hose->GetStartPoint().IsNear(c.start, 1e-3f)) << c.start.x;
        EXPECT_TRUE(hose->GetJoint(0).IsNear(c.start, 1e-3f));
        ASSERT_NE(hose->GetSourceConnector(), nullptr);
        EXPECT_TRUE(hose->GetSourceConnector()->GetPosition().IsNear(c.connector, 1e-3f)) << c.start.x;
        EXPECT_TRUE(hose->GetSourceConnector()->GetRotationMatrix().IsNear(
            kit::EulerToMatrix(c.heading, 0, 0), 1e-5f));
    }
    // the hydrant's entity was turned to its heading
    EXPECT_TRUE(entity->GetRotationMatrix().IsNear(kit::Matrix3(), 1e-6f));
    // The hydrant still refers to the entity, so the scene is emptied before the entity is
    // removed.
    mScene->Clear();
    kit::GetGame().RemoveEntity(entity);
}

// Checks the strip of vertex pairs built along the curve, and the texture value that is shared by
// all hoses and runs on from frame to frame.
TEST_F(EFirehoseTest, TheRibbonFacesTheCameraAndItsTextureFlows)
{
    mScene->GetCamera()->SetPosition(kit::Vector(200.0f, -300.0f, 800.0f));
    LayHose();
    // Set after LayHose, whose own Update already moves the shared value on. The next Update then
    // starts at exactly 1023 and crosses 1024 on its way.
    EFirehose::SetTextureV(1023.0f);
    MoveTo(400.0f, 100.0f);
    const std::shared_ptr<kit::MeshBuffer>& mesh = mHose->GetSegmentMesh(0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetLayout().stride, 24);
    EXPECT_EQ(mesh->GetLayout().texCoordOffset, 12);
    EXPECT_EQ(mesh->GetLayout().colorOffset, 20);
    EXPECT_EQ(mesh->GetVertexCount(), 40);
    EXPECT_EQ(mesh->GetPrimitiveType(), kit::PrimitiveType::TriangleStrip);
    EXPECT_EQ(mHose->GetSegmentObject(0)->GetOrderStage(), EFirehose::kRenderStage);
    EXPECT_EQ(mHose->GetSegmentObject(0)->GetOrderSortKey(), EFirehose::kRenderSortKey);
    const kit::Vector camera = mScene->GetCamera()->GetPosition();
    for (int32_t j = 0; j < EFirehose::kPointsPerSegment; ++j)
    {
        const RibbonVertex left = ReadVertex(*mesh, 2 * j);
        const RibbonVertex right = ReadVertex(*mesh, 2 * j + 1);
        const kit::Vector p = mHose->GetCurvePoint(0, j);
        // 7 wide about the curve point, across the line of sight
        EXPECT_NEAR((right.position - left.position).Length(), 7.0f, 1e-3f) << j;
        EXPECT_TRUE(((left.position + right.position) * 0.5f).IsNear(p, 1e-3f)) << j;
        const kit::Vector side = (right.position - left.position).Normalized();
        // The edge from left to right stands at a right angle to the line from the camera to the
        // curve point, so the ribbon never shows its thin side.
        EXPECT_NEAR(side.Dot((p - camera).Normalized()), 0.0f, 1e-4f) << j;
        EXPECT_EQ(left.u, 0.0f);
        EXPECT_EQ(right.u, 1.0f);
        EXPECT_EQ(left.v, right.v);
        // Within a frame v runs on past 1024, up to 1024.9 at the last point, so the texture does
        // not jump inside the segment. The tolerance leaves room for rounding, as floats near 1024
        // are about 0.0001 apart and the steps add up.
        EXPECT_NEAR(left.v, 1023.0f + 0.1f * static_cast<float>(j), 2e-3f) << j;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(left.colour[k], 255) << j;
    }
    // past 1024 the running v drops its whole part
    EXPECT_GE(EFirehose::GetTextureV(), 0.0f);
    // 1023 + 20 * 0.1 is 1025, a whole number, so rounding may leave the rest near 0 or just under
    // 1. For that reason a range is checked and not a value.
    EXPECT_LT(EFirehose::GetTextureV(), 1.0f);
    // below it the value runs on from frame to frame
    const float v = EFirehose::GetTextureV();
    MoveTo(410.0f, 100.0f);
    // One visible segment of 20 points moves v on by 20 * 0.1 = 2 per frame.
    EXPECT_NEAR(EFirehose::GetTextureV(), v + 2.0f, 1e-3f);
}

TEST_F(EFirehoseTest, NoNozzleHidesTheHoseAndMissingEndsStopIt)
{
    LayHose();
    MoveTo(300.0f);
    MoveTo(700.0f);
    ASSERT_EQ(VisibleSegments(*mHose), 2);
    mPerson->RemoveEquipment();
    mHose->Update();
    EXPECT_EQ(VisibleSegments(*mHose), 0);
    // Hiding leaves the state alone: the segments vanish while joint 1 stays fixed.
    EXPECT_EQ(mHose->GetState(), 1);

    // the person leaves the scene while the hose stays
    mPerson->SetEquipment(256);
    // Kept apart because mHose may not be used after the hose is removed, and the checks below
    // still need its id.
    const int32_t hoseId = mHose->GetId();
    mScene->RemoveActor(mPerson);
    mPerson = nullptr;
    EXPECT_EQ(mHose->GetPerson(), nullptr);
    const kit::Vector end = mHose->GetEndPoint();
    mHose->Update();
    // Without a person, Update leaves the end point exactly where the last frame put it.
    EXPECT_TRUE(mHose->GetEndPoint().IsNear(end, 0.0f));
    // removing the hose touches only the source, which still names it
    EXPECT_EQ(mSource->GetFirehoseId(), hoseId);
    mScene->RemoveFirehose(hoseId);
    EXPECT_EQ(mScene->GetFirehose(hoseId), nullptr);
    EXPECT_EQ(mSource->GetFirehoseId(), -1);
    EXPECT_EQ(mSource->mHoseMarker, 0);
}

// Adds a hose whose joints are both fixed, so that the record holds values other than the defaults
// for each of them.
class EFirehoseRecordTest : public EFirehoseTest
{
protected:
    // The hose in three segments, written.
    void WriteThreeSegments(EMemoryArchive& out)
    {
        LayHose();
        MoveTo(300.0f);
        MoveTo(700.0f);
        ASSERT_EQ(mHose->GetState(), 1);
        MoveTo(1250.0f, 80.0f);
        ASSERT_EQ(mHose->GetState(), 2);
        out.SetVersion(291);
        ASSERT_TRUE(mHose->SerializeTo(&out));
    }
};

// Compares two hoses with zero tolerance, since the record stores the floats themselves and
// nothing may be rounded. The fresh flag is left to the callers, as it depends on the version
// read.
void ExpectSameHose(const EFirehose& a, const EFirehose& b)
{
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetState(), b.GetState());
    EXPECT_EQ(a.IsReset(), b.IsReset());
    EXPECT_EQ(a.GetPersonId(), b.GetPersonId());
    EXPECT_EQ(a.GetSourceId(), b.GetSourceId());
    EXPECT_TRUE(a.GetStartPoint().IsNear(b.GetStartPoint(), 0.0f));
    EXPECT_TRUE(a.GetEndPoint().IsNear(b.GetEndPoint(), 0.0f));
    for (int32_t j = 0; j < 4; ++j)
    {
        EXPECT_TRUE(a.GetJoint(j).IsNear(b.GetJoint(j), 0.0f)) << j;
        EXPECT_TRUE(a.GetJointDirection(j).IsNear(b.GetJointDirection(j), 0.0f)) << j;
    }
    for (int32_t i = 0; i < EFirehose::kSegments; ++i)
        for (int32_t j = 0; j < EFirehose::kPointsPerSegment; ++j)
            EXPECT_TRUE(a.GetCurvePoint(i, j).IsNear(b.GetCurvePoint(i, j), 0.0f)) << i << " " << j;
    for (int32_t index : {1, 2})
    {
        kit::Vector a1, a2, b1, b2;
        ASSERT_TRUE(a.GetJointWaypoints(index, a1, a2));
        ASSERT_TRUE(b.GetJointWaypoints(index, b1, b2));
        EXPECT_TRUE(a1.IsNear(b1, 0.0f));
        EXPECT_TRUE(a2.IsNear(b2, 0.0f));
    }
    EXPECT_TRUE(a.GetSourceConnector()->GetPosition().IsNear(b.GetSourceConnector()->GetPosition(), 0.0f));
    EXPECT_TRUE(a.GetSourceConnector()->GetRotationMatrix().IsNear(
        b.GetSourceConnector()->GetRotationMatrix(), 0.0f));
    for (int32_t j = 0; j < 2; ++j)
    {
        EXPECT_TRUE(
            a.GetJointConnector(j)->GetPosition().IsNear(b.GetJointConnector(j)->GetPosition(), 0.0f));
        EXPECT_TRUE(a.GetJointConnector(j)->GetRotationMatrix().IsNear(
            b.GetJointConnector(j)->GetRotationMatrix(), 0.0f));
    }
}

TEST_F(EFirehoseRecordTest, TheRecordRoundTrips)
{
    EMemoryArchive out;
    WriteThreeSegments(out);
    EMemoryArchive in(*out.GetStream());
    // Only the stream is handed over, so the reading archive must be given the version as well.
    in.SetVersion(291);
    // The id 77 must give way to the one in the record, which ExpectSameHose checks.
    EFirehose loaded(77);
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    ExpectSameHose(*mHose, loaded);
    EXPECT_FALSE(loaded.IsFresh());
    // reading links no end: the ends keep naming the hose they hold
    EXPECT_EQ(mPerson->GetFirehoseId(), mHose->GetId());
}

TEST_F(EFirehoseRecordTest, OldRecordsHaveNoFreshByteAndGoneEndsReadAsNone)
{
    EMemoryArchive out;
    WriteThreeSegments(out);
    // the written fresh byte (0) is left unread
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(kFirehoseSaveFirstWithFresh - 1);
    // The person goes after the writing and before the reading, so the record names an id that the
    // scene can no longer resolve.
    mScene->RemoveActor(mPerson);
    mPerson = nullptr;
    EFirehose loaded(3);
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    // The record holds 0 for this flag, so a true value can only come from the default for old
    // versions.
    EXPECT_TRUE(loaded.IsFresh());
    EXPECT_EQ(loaded.GetPersonId(), -1);
    EXPECT_EQ(loaded.GetSourceId(), mSource->GetId());
}

// A failed read must leave the hose as it was. SerializeFrom therefore has to read and check the
// whole record before it changes a member, as even a cut in the last byte must leave no trace.
TEST_F(EFirehoseRecordTest, ADamagedRecordChangesNothing)
{
    EMemoryArchive out;
    WriteThreeSegments(out);
    const uint32_t bits = out.GetStream()->GetBitLength();
    EFirehose target(5);
    const kit::Vector connector = target.GetSourceConnector()->GetPosition();
    // cut at every byte and at the last bits
    for (uint32_t cut = 0; cut < bits; cut += (bits - cut > 16 ? 8 : 1))
    {
        EMemoryArchive cutOut;
        // The copy of the pass before has moved the read position, so the record is rewound first.
        out.GetStream()->SeekRead(0);
        cutOut.GetStream()->WriteStream(*out.GetStream(), cut);
        EMemoryArchive in(*cutOut.GetStream());
        in.SetVersion(291);
        ASSERT_FALSE(target.SerializeFrom(&in)) << "cut after " << cut << " of " << bits;
        // The same target serves all passes, so anything that one failed read left behind would
        // show up here.
        EXPECT_EQ(target.GetId(), 5);
        EXPECT_EQ(target.GetState(), 0);
        EXPECT_TRUE(target.IsReset());
        EXPECT_TRUE(target.GetJoint(1).IsNear(kit::Vector(0, 0, 0), 0.0f));
        EXPECT_TRUE(target.GetSourceConnector()->GetPosition().IsNear(connector, 0.0f));
    }
    // a state the hose does not know is refused as well
    for (const int32_t state : {-1, 3})
    {
        EMemoryArchive bad;
        bad.SetVersion(291);
        EFirehose source(9);
        // the record of a fresh hose with the state replaced
        source.SerializeTo(&bad);
        // The record is copied field by field with just the state exchanged, so a refusal can be
        // put down to the state alone. The reads must follow the order in which SerializeTo
        // writes: a field added to the record has to be added here too, or the state would land in
        // the wrong place.
        EMemoryArchive rewritten;
        rewritten.SetVersion(291);
        bad.GetStream()->SeekRead(0);
        EMemoryArchive reader(*bad.GetStream());
        reader.SetVersion(291);
        int32_t id = 0;
        uint8_t reset = 0;
        float v[3];
        reader.ReadInt(&id);
        rewritten.WriteInt(id);
        reader.ReadUChar(&reset);
        rewritten.WriteUChar(reset);
        for (int k = 0; k < 4; ++k)
        {
            reader.ReadVector(v);
            rewritten.WriteVector(v);
        }
        int32_t ends[2];
        reader.ReadInt(&ends[0]);
        reader.ReadInt(&ends[1]);
        rewritten.WriteInt(ends[0]);
        rewritten.WriteInt(ends[1]);
        // 70 vectors in a row lie between the two end ids and the state.
        for (int k = 0; k < 1 + 60 + 1 + 4 + 4; ++k)
        {
            reader.ReadVector(v);
            rewritten.WriteVector(v);
        }
        int32_t oldState = 0;
        reader.ReadInt(&oldState);
        rewritten.WriteInt(state);
        float m[9];
        for (int k = 0; k < 3; ++k)
        {
            reader.ReadVector(v);
            rewritten.WriteVector(v);
            reader.ReadMatrix3x3(m);
            rewritten.WriteMatrix3x3(m);
        }
        // The last byte is the fresh flag. The variable reset merely carries it across.
        reader.ReadUChar(&reset);
        rewritten.WriteUChar(reset);
        EMemoryArchive in(*rewritten.GetStream());
        in.SetVersion(291);
        EXPECT_FALSE(target.SerializeFrom(&in)) << state;
        // The refused record has the id 9 at its very start, so an id of 5 shows that not even the
        // first field was taken over.
        EXPECT_EQ(target.GetId(), 5);
    }
}

} // namespace
