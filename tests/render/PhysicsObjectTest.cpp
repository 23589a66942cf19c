// Physics descriptions: the typed round trip, the differences between the
// plain and the typed reader, copies, file references, the model-bounds
// description and the editor's operations and wireframe.

#include "render/PhysicsObject.h"

#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

// Descriptions store a rotation as nine plain floats; the target must have room for all nine.
void SetMatrix(float* out, const kit::Matrix3& m)
{
    std::copy(m.m, m.m + 9, out);
}

// The way back from nine floats, so that two stored rotations can be compared with a tolerance.
kit::Matrix3 Matrix(const float* m)
{
    kit::Matrix3 out;
    std::copy(m, m + 9, out.m);
    return out;
}

// Two bodies: every geom class, both joint classes, bone joints.
PhysicsObject FullDescription()
{
    // Several tests rely on the figures set here: body 0 has five geoms and two joints, body 1 has
    // one geom. A change to the counts, masses or positions has to be followed there.
    PhysicsObject d;
    d.mEnabled = true;
    d.mUseAlwaysPhysicsGeometry = false;
    d.mFreezed = true;
    d.mStatic = false;
    d.mName = BLWString(u"crate");
    d.mCollisionMode = 3;
    d.mNoMulti = false;
    d.mReferenceBody = 1;
    d.mOffset[0] = 1.5f;
    d.mModelTranslation[2] = -4.0f;
    PhysicsRigidBody& first = d.AddRigidBody();
    first.mName = BLWString(u"torso");
    first.mCollisionMode = 2;
    first.mPosition[1] = 12.0f;
    SetMatrix(first.mRotation, kit::EulerToMatrix(30, 0, 0));
    first.mRollFriction = 0.7f;
    first.mBoneJoints.push_back({1, 2, 3});
    // Classes 1 to 5 at indices 0 to 4. The masses are 2, 4, 6, 8 and 10, together 30, and each
    // geom sits at x = its class, so geom 1 is at x = 2.
    for (int32_t cls = 1; cls <= 5; ++cls)
    {
        PhysicsGeom g;
        g.mClass = cls;
        g.mMass = static_cast<float>(cls) * 2.0f;
        g.mDensity = 0.5f;
        g.mFriction = 0.25f;
        g.mBounce = 0.125f;
        g.mBounceVelocity = 2.0f;
        g.mPosition[0] = static_cast<float>(cls);
        SetMatrix(g.mRotation, kit::EulerToMatrix(10.0f * cls, 20.0f, 5.0f));
        // Size, radius and length are filled in whatever the class, though a class uses only some
        // of them; the comparison below takes that into account.
        g.mSize[0] = 4;
        g.mSize[1] = 5;
        g.mSize[2] = 6;
        g.mRadius = 7;
        g.mLength = 8;
        first.mGeoms.push_back(g);
    }
    // Has to follow the last geom, since the total is worked out from the geoms present.
    first.RecomputeMass();
    PhysicsJoint hinge;
    hinge.mClass = 2;
    hinge.mBody = 1;
    hinge.mAnchor[2] = 9;
    hinge.mBody0Position[0] = 1;
    hinge.mBody1Position[1] = 2;
    SetMatrix(hinge.mBody0Rotation, kit::EulerToMatrix(90, 0, 0));
    SetMatrix(hinge.mBody1Rotation, kit::EulerToMatrix(0, 45, 0));
    hinge.mStopLow = -1;
    hinge.mStopHigh = 1;
    hinge.mAxis1[2] = 1;
    first.mJoints.push_back(hinge);
    PhysicsJoint ball;
    // Unlike the hinge, this joint names no second body but has a second axis and a second pair of
    // stops.
    ball.mClass = 4;
    ball.mAxis1[0] = 1;
    ball.mAxis2[1] = 1;
    ball.mStopLow2 = -0.5f;
    ball.mStopHigh2 = 0.5f;
    ball.mStopLow = -2;
    first.mJoints.push_back(ball);
    // The reference to the first body is not used from here on, because adding a body may move the
    // earlier ones.
    PhysicsRigidBody& second = d.AddRigidBody();
    second.mName = BLWString(u"head");
    PhysicsGeom sphere;
    sphere.mClass = 2;
    sphere.mRadius = 3;
    second.mGeoms.push_back(sphere);
    second.RecomputeMass();
    // Switches off collision for geom 2 of body 0 alone; the other geoms still answer true.
    d.SetCollision(0, 2, false);
    return d;
}

// Checks the fields FullDescription sets, often one element standing for a whole array. A failed
// ASSERT leaves this helper only, and the calling test goes on.
void ExpectSameDescription(const PhysicsObject& a, const PhysicsObject& b)
{
    EXPECT_EQ(a.mEnabled, b.mEnabled);
    EXPECT_EQ(a.mUseAlwaysPhysicsGeometry, b.mUseAlwaysPhysicsGeometry);
    EXPECT_EQ(a.mFreezed, b.mFreezed);
    EXPECT_EQ(a.mStatic, b.mStatic);
    EXPECT_TRUE(std::u16string(a.mName.GetText()) == b.mName.GetText());
    EXPECT_EQ(a.mCollisionMode, b.mCollisionMode);
    EXPECT_EQ(a.mNoMulti, b.mNoMulti);
    EXPECT_EQ(a.mReferenceBody, b.mReferenceBody);
    EXPECT_EQ(a.mOffset[0], b.mOffset[0]);
    EXPECT_EQ(a.mModelTranslation[2], b.mModelTranslation[2]);
    // Runs before the body counts are compared, hence the bound by both sizes.
    for (size_t i = 0; i < a.mBodies.size() && i < b.mBodies.size(); ++i)
    {
        for (size_t k = 0; k < a.mBodies[i].mGeoms.size(); ++k)
            EXPECT_EQ(a.GetCollision(int32_t(i), int32_t(k)), b.GetCollision(int32_t(i), int32_t(k)));
    }
    ASSERT_EQ(a.mBodies.size(), b.mBodies.size());
    for (size_t i = 0; i < a.mBodies.size(); ++i)
    {
        const PhysicsRigidBody& x = a.mBodies[i];
        const PhysicsRigidBody& y = b.mBodies[i];
        EXPECT_TRUE(std::u16string(x.mName.GetText()) == y.mName.GetText());
        EXPECT_EQ(x.mCollisionMode, y.mCollisionMode);
        EXPECT_EQ(x.mPosition[1], y.mPosition[1]);
        EXPECT_TRUE(Matrix(x.mRotation).IsNear(Matrix(y.mRotation), 1e-6f));
        EXPECT_FLOAT_EQ(x.mRollFriction, y.mRollFriction);
        EXPECT_FLOAT_EQ(x.mTotalMass, y.mTotalMass);
        ASSERT_EQ(x.mBoneJoints.size(), y.mBoneJoints.size());
        for (size_t k = 0; k < x.mBoneJoints.size(); ++k)
            EXPECT_EQ(x.mBoneJoints[k].z, y.mBoneJoints[k].z);
        ASSERT_EQ(x.mGeoms.size(), y.mGeoms.size());
        for (size_t k = 0; k < x.mGeoms.size(); ++k)
        {
            const PhysicsGeom& g = x.mGeoms[k];
            const PhysicsGeom& h = y.mGeoms[k];
            EXPECT_EQ(g.mClass, h.mClass);
            EXPECT_EQ(g.mMass, h.mMass);
            EXPECT_EQ(g.mDensity, h.mDensity);
            EXPECT_EQ(g.mFriction, h.mFriction);
            EXPECT_EQ(g.mBounce, h.mBounce);
            EXPECT_EQ(g.mBounceVelocity, h.mBounceVelocity);
            EXPECT_EQ(g.mPosition[0], h.mPosition[0]);
            // through the radian Euler angles
            EXPECT_TRUE(Matrix(g.mRotation).IsNear(Matrix(h.mRotation), 1e-5f)) << "geom " << k;
            // The size is compared for boxes and the radius for classes 2 to 4. For other classes
            // both sides become 0, since a value the class does not use need not survive.
            EXPECT_EQ(g.mClass == 1 ? g.mSize[2] : 0.0f, h.mClass == 1 ? h.mSize[2] : 0.0f);
            EXPECT_EQ(g.mClass >= 2 && g.mClass <= 4 ? g.mRadius : 0.0f,
                      h.mClass >= 2 && h.mClass <= 4 ? h.mRadius : 0.0f);
        }
        ASSERT_EQ(x.mJoints.size(), y.mJoints.size());
        for (size_t k = 0; k < x.mJoints.size(); ++k)
        {
            const PhysicsJoint& j = x.mJoints[k];
            const PhysicsJoint& l = y.mJoints[k];
            EXPECT_EQ(j.mClass, l.mClass);
            EXPECT_EQ(j.mBody, l.mBody);
            EXPECT_EQ(j.mAnchor[2], l.mAnchor[2]);
            EXPECT_EQ(j.mBody0Position[0], l.mBody0Position[0]);
            EXPECT_EQ(j.mBody1Position[1], l.mBody1Position[1]);
            // Joint rotations must come back exactly, with no tolerance, whereas those of geoms
            // pass through angles and lose a little.
            EXPECT_TRUE(Matrix(j.mBody0Rotation).IsNear(Matrix(l.mBody0Rotation), 0.0f));
            EXPECT_TRUE(Matrix(j.mBody1Rotation).IsNear(Matrix(l.mBody1Rotation), 0.0f));
            EXPECT_EQ(j.mStopLow, l.mStopLow);
            EXPECT_EQ(j.mStopHigh, l.mStopHigh);
            // The hinge sets only z and the ball only x, so the sum covers both joints in one
            // line.
            EXPECT_EQ(j.mAxis1[0] + j.mAxis1[2], l.mAxis1[0] + l.mAxis1[2]);
            EXPECT_EQ(j.mAxis2[1], l.mAxis2[1]);
            EXPECT_EQ(j.mStopLow2, l.mStopLow2);
            EXPECT_EQ(j.mStopHigh2, l.mStopHigh2);
        }
    }
}

// A plain XML prototype root parsed from text.
struct PlainRoot
{
    // Owns the parsed tree that Root points into, so the object has to live as long as the element
    // is in use.
    BLXmlDocument document;
    explicit PlainRoot(const std::u16string& text) { document.Parse(text.c_str()); }
    const BLXmlElement* Root() const { return document.RootElement(); }
};

// Counts by difference, because the current frame may already hold lines from earlier drawing. The
// reference sees the lines added by the callback.
size_t LinesDrawn(const std::function<void()>& draw)
{
    const auto& lines = kit::GetRenderer().GetCurrentFrame().lines;
    const size_t before = lines.size();
    draw();
    return lines.size() - before;
}

} // namespace

TEST(PhysicsObject, TheTypedFormKeepsEveryPartOfADescription)
{
    const PhysicsObject written = FullDescription();
    BinaryXMLElement root("Prototype");
    // Both directions take the parent element: writing adds a PhysicsObject child to it, and
    // reading looks for that child again.
    written.WriteBinaryXml(&root);
    const BinaryXMLElement* element = root.FirstChildElement("PhysicsObject");
    ASSERT_NE(element, nullptr);
    // geoms carry their rotation as radian Euler angles only
    const BinaryXMLElement* geom = element->FirstChildElement("RigidBody")->FirstChildElement("Geom");
    EXPECT_NE(geom->GetAttributes().Find(BLWString("YawV")), nullptr);
    EXPECT_EQ(geom->GetAttributes().Find(BLWString("R0")), nullptr);

    PhysicsObject read;
    read.ReadBinaryXml(&root);
    EXPECT_TRUE(read.mLoaded);
    ExpectSameDescription(written, read);
    EXPECT_FALSE(read.GetCollision(0, 2));
    // A geom for which no flag was cleared answers true.
    EXPECT_TRUE(read.GetCollision(0, 1));
}

TEST(PhysicsObject, ThePlainAndTheTypedReadersDifferWhereAttributesAreMissing)
{
    PlainRoot plain(
        u"<Prototype><PhysicsObject><RigidBody>"
        u"<Geom mass=\"10\" class=\"1\"/><Geom mass=\"4\"/>"
        u"<Joint class=\"2\" stopLo=\"-1\" stopHi=\"1\"/><Joint class=\"2\" object=\"x\" body=\"3\"/>"
        u"</RigidBody></PhysicsObject>"
        u"<RouterCollisions><Collision body=\"0\" geom=\"0\" collision=\"2\"/>"
        u"<Collision body=\"0\" geom=\"7\" collision=\"0\"/></RouterCollisions></Prototype>");
    PhysicsObject fromXml;
    fromXml.ReadXml(plain.Root());

    // The same two geoms and the same first joint as in the text above, so the differences below
    // come from the readers and not from the data.
    BinaryXMLElement root("Prototype");
    auto* element = new BinaryXMLElement("PhysicsObject");
    auto* body = new BinaryXMLElement("RigidBody");
    auto* box = new BinaryXMLElement("Geom");
    box->SetAttribute("mass", 10.0f);
    box->SetAttribute("class", 1);
    auto* unclassed = new BinaryXMLElement("Geom");
    unclassed->SetAttribute("mass", 4.0f);
    auto* joint = new BinaryXMLElement("Joint");
    joint->SetAttribute("class", 2);
    joint->SetAttribute("stopLo", -1.0f);
    joint->SetAttribute("stopHi", 1.0f);
    body->LinkEndChild(box);
    body->LinkEndChild(unclassed);
    body->LinkEndChild(joint);
    element->LinkEndChild(body);
    root.LinkEndChild(element);
    PhysicsObject typed;
    typed.ReadBinaryXml(&root);

    ASSERT_EQ(fromXml.mBodies.size(), 1u);
    ASSERT_EQ(typed.mBodies.size(), 1u);
    const PhysicsRigidBody& x = fromXml.mBodies[0];
    const PhysicsRigidBody& t = typed.mBodies[0];
    // friction: twice the mass in XML, the start value typed
    EXPECT_FLOAT_EQ(x.mGeoms[0].mFriction, 20.0f);
    EXPECT_FLOAT_EQ(t.mGeoms[0].mFriction, 1.0f);
    // a geom without class: dropped in XML, a box typed
    ASSERT_EQ(x.mGeoms.size(), 1u);
    ASSERT_EQ(t.mGeoms.size(), 2u);
    EXPECT_EQ(t.mGeoms[1].mClass, 1);
    EXPECT_FLOAT_EQ(t.mTotalMass, 14.0f);
    // roll friction from the total mass
    EXPECT_FLOAT_EQ(x.mRollFriction, 10.0f / 40.0f);
    EXPECT_FLOAT_EQ(t.mRollFriction, 14.0f / 40.0f);
    // stops without a second body: read typed only; a joint naming an
    // object keeps its start values
    ASSERT_EQ(x.mJoints.size(), 2u);
    EXPECT_EQ(x.mJoints[0].mStopLow, 0.0f);
    EXPECT_EQ(t.mJoints[0].mStopLow, -1.0f);
    // The body=\"3\" beside the object name is passed over, so the index stays at -1.
    EXPECT_EQ(x.mJoints[1].mBody, -1);
    // "collision" is true only when exactly 1; entries beyond the geoms
    // change nothing
    EXPECT_FALSE(fromXml.GetCollision(0, 0));
    // The entry for geom 7 says 0, but the body has only one geom, so the entry is ignored and the
    // answer stays true.
    EXPECT_TRUE(fromXml.GetCollision(0, 7));
    EXPECT_EQ(fromXml.mRouterCollisions.size(), 1u);
}

TEST(PhysicsObject, AssignCopiesDeeplyAndRecountsTheMasses)
{
    PhysicsObject source = FullDescription();
    source.mLoaded = true;
    source.mBodies[0].mTotalMass = 999.0f; // stale
    PhysicsObject copy;
    // The target already has a body; finding two afterwards, not three, shows that Assign replaces
    // instead of adding.
    copy.AddRigidBody();
    copy.Assign(source);
    EXPECT_TRUE(copy.mLoaded);
    ASSERT_EQ(copy.mBodies.size(), 2u);
    // 30 from the geoms, not the stale 999 of the source.
    EXPECT_FLOAT_EQ(copy.mBodies[0].mTotalMass, 2.0f + 4.0f + 6.0f + 8.0f + 10.0f);
    // Changed only after the copy was made, so the copy must keep its own 2.
    source.mBodies[0].mGeoms[0].mMass = 50.0f;
    EXPECT_FLOAT_EQ(copy.mBodies[0].mGeoms[0].mMass, 2.0f);
    EXPECT_FALSE(copy.GetCollision(0, 2));
}

TEST(PhysicsObject, SettingTheReferenceFileDropsTheBodiesButKeepsTheCollisionFlags)
{
    PhysicsObject d = FullDescription();
    d.SetReferenceFile(BLWString(u"mod:Prototypes/Persons/PersonPhysics.k7p"));
    EXPECT_TRUE(d.mBodies.empty());
    // The flags are kept apart from the bodies and outlive them.
    EXPECT_FALSE(d.mRouterCollisions.empty());
    // the same name in another case changes nothing
    d.AddRigidBody();
    d.SetReferenceFile(BLWString(u"MOD:prototypes/persons/personphysics.k7p"));
    // The body just added is still there; a name taken as new would have dropped it.
    EXPECT_EQ(d.mBodies.size(), 1u);
    // no reference: one box of 100 on each side, mass 10
    d.SetReferenceFile(BLWString(u""));
    // The default body takes the place of the one added above, it does not join it.
    ASSERT_EQ(d.mBodies.size(), 1u);
    ASSERT_EQ(d.mBodies[0].mGeoms.size(), 1u);
    EXPECT_EQ(d.mBodies[0].mGeoms[0].mClass, 1);
    EXPECT_EQ(d.mBodies[0].mGeoms[0].mSize[1], 100.0f);
    EXPECT_EQ(d.mBodies[0].mTotalMass, 10.0f);
    EXPECT_TRUE(d.mFileRef.IsEmpty());
}

TEST(PhysicsObject, ModelBoundsGiveOneBodyOfTheRequestedClass)
{
    auto model = std::make_shared<kit::Model>();
    kit::BoundingBox box;
    box.Inflate(kit::Vector(-10, -20, 0));
    // The box spans 40 x 40 x 50 with its centre at (10, 0, 25). A new box starts out empty, so
    // the origin is not drawn in.
    box.Inflate(kit::Vector(30, 20, 50));
    model->SetCollisionBoundingBox(box);
    kit::Entity entity;
    entity.SetModel(model);
    // The box takes the extents as its edges. The sphere gets radius 50, as much as the box is
    // high; cylinder and capsule get radius 40 and length 50. Class 5 gets no measures and stays
    // at height 0, and the unknown class 9 becomes a box.
    const struct
    {
        int32_t requested, made;
        float radius, length, width;
        float centreZ;
    } cases[] = {{1, 1, 0, 0, 40, 25},  {2, 2, 50, 0, 0, 25}, {3, 3, 40, 50, 0, 25},
                 {4, 4, 40, 50, 0, 25}, {5, 5, 0, 0, 0, 0},   {9, 1, 0, 0, 40, 25}};
    for (const auto& c : cases)
    {
        // Starts from a full description, so bodies left over from before would show in the count.
        PhysicsObject d = FullDescription();
        d.CreateFromModelBounds(&entity, c.requested);
        EXPECT_TRUE(d.mLoaded);
        ASSERT_EQ(d.mBodies.size(), 1u);
        const PhysicsGeom& g = d.mBodies[0].mGeoms.at(0);
        EXPECT_EQ(g.mClass, c.made);
        EXPECT_EQ(g.mRadius, c.radius);
        EXPECT_EQ(g.mLength, c.length);
        EXPECT_EQ(g.mSize[0], c.width);
        EXPECT_EQ(g.mPosition[2], c.centreZ);
        EXPECT_EQ(d.mBodies[0].mTotalMass, 10.0f);
    }
    // a box without extent: loaded, no body
    kit::BoundingBox flat;
    flat.Inflate(kit::Vector(5, 5, 5));
    model->SetCollisionBoundingBox(flat);
    PhysicsObject d = FullDescription();
    d.CreateFromModelBounds(&entity, 1);
    EXPECT_TRUE(d.mLoaded);
    // The old bodies are gone although no new one was made.
    EXPECT_TRUE(d.mBodies.empty());
}

TEST(PhysicsObjectEditing, TheReferencePointAndRotation)
{
    PhysicsObject d = FullDescription();
    // FullDescription names body 1; body 0 has the offset, position and rotation worth checking.
    d.mReferenceBody = 0;
    const kit::Vector before = d.GetReferencePosition();
    // The offset (1.5, 0, 0) plus the body's position (0, 12, 0).
    EXPECT_TRUE(before.IsNear(kit::Vector(1.5f, 12, 0), 0.0f));
    // a geom's place in the model: turned by the body's rotation
    const kit::Vector geom = d.GetGeomPosition(0, 1);
    EXPECT_TRUE(
        geom.IsNear(kit::EulerToMatrix(30, 0, 0) * kit::Vector(2, 0, 0) + kit::Vector(0, 12, 0), 1e-5f));
    // A body past the end, a geom past the end and a negative body all give the zero vector.
    for (const auto& [body, index] : {std::pair{2, 0}, std::pair{0, 5}, std::pair{-1, 0}})
        EXPECT_TRUE(d.GetGeomPosition(body, index).IsNear(kit::Vector(0, 0, 0), 0.0f));

    d.SetReferencePosition(kit::Vector(100, 200, 300));
    EXPECT_TRUE(d.GetReferencePosition().IsNear(kit::Vector(100, 200, 300), 1e-4f));
    // the other body kept its distance
    EXPECT_TRUE(kit::Vector(d.mBodies[1].mPosition[0], d.mBodies[1].mPosition[1], d.mBodies[1].mPosition[2])
                    .IsNear(kit::Vector(100 - 1.5f, 200 - 12, 300), 1e-4f));

    // its own rotation again changes nothing
    const PhysicsObject unchanged = d;
    // What reaches the other bodies is the difference between the new and the old rotation, here
    // none.
    d.SetReferenceRotation(d.GetReferenceRotation());
    ExpectSameDescription(unchanged, d);
    EXPECT_EQ(d.mBodies[1].mPosition[1], unchanged.mBodies[1].mPosition[1]);

    // a quarter turn about the vertical carries the other body around
    const kit::Matrix3 turned = kit::EulerToMatrix(120, 0, 0);
    // The turn is about the body's own position, without the description's offset.
    const kit::Vector pivot(d.mBodies[0].mPosition[0], d.mBodies[0].mPosition[1], d.mBodies[0].mPosition[2]);
    const kit::Vector other(d.mBodies[1].mPosition[0], d.mBodies[1].mPosition[1], d.mBodies[1].mPosition[2]);
    d.SetReferenceRotation(turned);
    EXPECT_TRUE(d.GetReferenceRotation().IsNear(turned, 1e-6f));
    const kit::Matrix3 quarter = kit::EulerToMatrix(90, 0, 0);
    EXPECT_TRUE(kit::Vector(d.mBodies[1].mPosition[0], d.mBodies[1].mPosition[1], d.mBodies[1].mPosition[2])
                    .IsNear(pivot + quarter * (other - pivot), 1e-3f));
    // Body 1 was not rotated before, so the quarter turn is all it has.
    EXPECT_TRUE(Matrix(d.mBodies[1].mRotation).IsNear(quarter, 1e-5f));

    // a reference index naming no body
    d.mReferenceBody = 5;
    // Without a reference body not even the offset of 1.5 is returned, and the two setters below
    // must leave everything as it is.
    EXPECT_TRUE(d.GetReferencePosition().IsNear(kit::Vector(0, 0, 0), 0.0f));
    EXPECT_TRUE(d.GetReferenceRotation().IsNear(kit::Matrix3::Identity(), 0.0f));
    const PhysicsObject kept = d;
    d.SetReferencePosition(kit::Vector(1, 1, 1));
    d.SetReferenceRotation(quarter);
    ExpectSameDescription(kept, d);
}

TEST(PhysicsObjectEditing, WireframeFiguresAndFilters)
{
    PhysicsObject d = FullDescription();
    // body 0: box, sphere, cylinder, capsule, mesh; body 1: sphere
    const size_t box = 12;
    // Comes to 228 lines. The cylinder has 30 and the capsule 130, so the whole description gives
    // 12 + 228 + 30 + 130 + 228 = 628; the mesh geom draws nothing.
    const size_t sphere = 10 * 12 + 9 * 12;
    const size_t cylinder = 10 * 3;
    const size_t capsule = 10 * (6 + 7);
    const kit::Vector at(0, 0, 0);
    // An index of -1 stands for all bodies or all geoms, and an index past the end draws nothing.
    const struct
    {
        int32_t body, geom;
        size_t lines;
    } cases[] = {
        {-1, -1, box + sphere + cylinder + capsule + sphere},
        {0, 0, box},
        {0, 1, sphere},
        {0, 2, cylinder},
        {0, 3, capsule},
        {0, 4, 0},
        {1, 0, sphere},
        {1, 5, 0},
        {2, -1, 0},
        {-1, 1, sphere}, // the second geom of body 0 only: body 1 has one geom
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesDrawn([&] { d.DrawWireframe(at, c.body, c.geom, 0xFF00FF00u, 2.0f); }), c.lines)
            << c.body << "/" << c.geom;

    // a box's corners: drawn relative to the reference point, in its colour
    PhysicsObject single;
    PhysicsRigidBody& body = single.AddRigidBody();
    body.mPosition[0] = 10;
    PhysicsGeom g;
    // Full edge lengths, so the corners lie 1, 2 and 3 from the centre.
    g.mSize[0] = 2;
    g.mSize[1] = 4;
    g.mSize[2] = 6;
    body.mGeoms.push_back(g);
    const auto& lines = kit::GetRenderer().GetCurrentFrame().lines;
    const size_t first = lines.size();
    single.DrawWireframe(kit::Vector(100, 0, 0), -1, -1, 0xFF0000FFu, 1.0f);
    ASSERT_EQ(lines.size() - first, 12u);
    kit::BoundingBox drawn;
    for (size_t i = first; i < lines.size(); ++i)
    {
        drawn.Inflate(lines[i].start);
        drawn.Inflate(lines[i].end);
        EXPECT_EQ(lines[i].color, 0xFF0000FFu);
    }
    // The body is at x = 10 but is itself the reference, so its place drops out: the box is
    // centred on 100, not 110, and reaches from 99 to 101.
    EXPECT_TRUE(drawn.min.IsNear(kit::Vector(99, -2, -3), 1e-5f));
    EXPECT_TRUE(drawn.max.IsNear(kit::Vector(101, 2, 3), 1e-5f));
    EXPECT_EQ(LinesDrawn([&] { PhysicsObject().DrawWireframe(at, -1, -1, 0, 1.0f); }), 0u);
}
