#pragma once
// The physics description of an object prototype: rigid bodies made of
// simple geoms, joints between bodies, bone anchor points, a few
// object-wide switches, and per geom whether the route finder treats it as
// an obstacle. It is read and written with the prototype file, as the
// elements "PhysicsObject" and "RouterCollisions" under the prototype's
// root; a description can instead name another prototype file ("FileRef")
// whose description it uses. The typed (BinaryXML) form is written and
// read; the plain XML form is only read. Main thread only.

#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>
#include <vector>

class BLXmlElement;
class BinaryXMLElement;
namespace kit
{
class Entity;
}

struct PhysicsGeom
{
    // 1 box, 2 sphere, 3 cylinder, 4 capsule, 5 the model's collision mesh.
    int32_t mClass = 1;
    float mMass = 10.0f;
    float mDensity = 1.0f;
    float mFriction = 1.0f;
    float mBounce = 0.0f;
    float mBounceVelocity = 0.1f;
    float mRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float mPosition[3] = {};
    // width, height, length (boxes)
    float mSize[3] = {};
    float mRadius = 0.0f;
    float mLength = 0.0f;
};

struct PhysicsJoint
{
    int32_t mClass = 0;
    int32_t mBody = -1;
    float mAnchor[3] = {};
    float mBody0Position[3] = {};
    float mBody0Rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float mBody1Position[3] = {};
    float mBody1Rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float mStopLow = 0.0f;
    float mStopHigh = 0.0f;
    float mAxis1[3] = {};
    float mAxis2[3] = {};
    float mStopLow2 = 0.0f;
    float mStopHigh2 = 0.0f;
};

struct PhysicsRigidBody
{
    BLWString mName;
    // derived: the sum of the geoms' masses
    float mTotalMass = 0.0f;
    int32_t mCollisionMode = 0;
    float mPosition[3] = {};
    float mRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float mRollFriction = 0.1f;
    std::vector<PhysicsGeom> mGeoms;
    struct Point
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    std::vector<Point> mBoneJoints;
    std::vector<PhysicsJoint> mJoints;

    void RecomputeMass();
};

class PhysicsObject
{
public:
    PhysicsObject() = default;

    // Every field but the read flag back to its start value.
    void Reset();
    // Reset, then a deep copy of every field of the source (the read flag
    // included), the bodies' total masses recomputed from their geoms.
    void Assign(const PhysicsObject& source);
    // What a prototype does before it reads: Reset.
    void Clear() { Reset(); }
    // Plain XML, from the prototype's root; sets the read flag.
    void ReadXml(const BLXmlElement* root);
    // Typed form, from the prototype's root; sets the read flag.
    void ReadBinaryXml(const BinaryXMLElement* root);
    // Appends "PhysicsObject" and "RouterCollisions" to the root.
    void WriteBinaryXml(BinaryXMLElement* root) const;
    // The XML form of a prototype carries no physics description.
    void WriteXml(BLXmlElement* /*root*/) const {}

    // False for a negative body; true for a pair without entry.
    bool GetCollision(int32_t body, int32_t geom) const;
    // Ignored unless both indices name an existing geom.
    void SetCollision(int32_t body, int32_t geom, bool collision);
    PhysicsRigidBody& AddRigidBody();
    // The number of geoms over all bodies.
    int32_t GetGeomCount() const;
    // A description of one body with one geom of that class (mass 10) from
    // the entity model's collision box: a box of its size, a sphere, a
    // cylinder or capsule about its height, or the model mesh. Resets first
    // and sets the read flag; no body without a model or with a box of no
    // extent. Nothing without an entity.
    void CreateFromModelBounds(const kit::Entity* entity, int32_t geomClass);

    // Refers to another prototype file's description: the same name
    // (without regard to case) changes nothing; otherwise the bodies go,
    // and an empty name leaves one body with one 100 x 100 x 100 box of
    // total mass 10. The router collision flags stay.
    void SetReferenceFile(const BLWString& fileName);

    // Editing (the prototype physics editor). The reference point is the
    // reference body's position plus the offset; (0, 0, 0) and the identity
    // while the reference body index names no body.
    // The geom's position in the model: turned by its body's rotation and
    // moved by its body's position; (0, 0, 0) for indices naming no geom.
    kit::Vector GetGeomPosition(int32_t body, int32_t geom) const;
    kit::Vector GetReferencePosition() const;
    // Moves every body so that the reference point lands on the target.
    void SetReferencePosition(const kit::Vector& target);
    kit::Matrix3 GetReferenceRotation() const;
    // Gives the reference body the rotation and turns the other bodies
    // rigidly about it.
    void SetReferenceRotation(const kit::Matrix3& rotation);
    // The description as lines over a model drawn at the origin: every body
    // for a negative body index, every geom of a drawn body for a negative
    // geom index; an index naming nothing draws nothing for it. Boxes,
    // spheres, cylinders and capsules; model-mesh geoms draw nothing.
    void DrawWireframe(const kit::Vector& origin, int32_t body, int32_t geom, uint32_t color,
                       float width) const;

    // The process-wide cache of the last description read through a file
    // reference; emptied by tests.
    static void ClearFileRefCache();

    // saved
    bool mLoaded = false;
    bool mEnabled = false;
    bool mUseAlwaysPhysicsGeometry = true;
    bool mFreezed = false;
    bool mStatic = true;
    BLWString mFileRef;
    BLWString mName;
    int32_t mCollisionMode = 0;
    bool mNoMulti = true;
    int32_t mReferenceBody = 0;
    float mOffset[3] = {};
    float mModelTranslation[3] = {};
    // key: body index * 1024 + geom index
    std::map<int32_t, bool> mRouterCollisions;
    std::vector<PhysicsRigidBody> mBodies;

private:
    void ClampReferenceBody();
};
