/*
 * Reads, writes, edits and draws the description of a physics object: rigid bodies with their
 * geoms and joints. Both readers go through Reader, which hides whether an element is plain XML or
 * typed binary, and share ReadContent. A description may instead name a file, whose content is
 * read as plain XML and, for the binary reader, kept in a one-entry cache. The collision switches
 * are read after the bodies, because SetCollision checks its indices against them. The editing
 * methods move the bodies together with the reference body, and DrawWireframe places the shapes
 * relative to it.
 */
#include "render/PhysicsObject.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMath.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "render/RenderUtil.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{

// Packs body and geom into one map key: body 2, geom 5 gives 2 x 1024 + 5 = 2053.
constexpr int32_t kGeomsPerBody = 1024;

// The last description read through a file reference.
struct FileRefCache
{
    BLWString mName;
    std::unique_ptr<PhysicsObject> mDescription;
};
// One entry for the whole process, filled only by ReadBinaryXml. It is not compared with the file
// again, so a changed file is seen only after ClearFileRefCache or after another reference has
// taken the entry.
FileRefCache& GetFileRefCache()
{
    static FileRefCache cache;
    return cache;
}

// One element in either form. Plain XML: an absent value reads as 0 where
// the reader does not test for it; typed: an absent (or differently typed)
// value leaves the field.
struct Reader
{
    // One pointer is set and the other null. Both null means no element, which ends the First and
    // Next loops; such a reader may only be tested, since its other methods would go to the null
    // binary.
    const BLXmlElement* xml = nullptr;
    const BinaryXMLElement* binary = nullptr;

    bool Present(const char* name) const
    {
        if (xml != nullptr)
            return xml->Attribute(name) != nullptr;
        return binary->GetAttributes().Find(BLWString(name)) != nullptr;
    }
    void Float(const char* name, float& out) const
    {
        if (xml != nullptr)
            out = static_cast<float>(BLWtof(xml->Attribute(name)));
        else
            binary->GetAttribute(name, out);
    }
    void Int(const char* name, int32_t& out) const
    {
        if (xml != nullptr)
            out = BLWtoi(xml->Attribute(name));
        else
            binary->GetAttribute(name, out);
    }
    // Starts from the current value, so an absent typed attribute keeps the flag, while an absent
    // plain one reads as 0 and clears it. A value other than 0 counts as true.
    void Bool(const char* name, bool& out) const
    {
        int32_t value = out ? 1 : 0;
        Int(name, value);
        out = value != 0;
    }
    // Only when present, in both forms.
    void FloatIf(const char* name, float& out) const
    {
        if (Present(name))
            Float(name, out);
    }
    void BoolIf(const char* name, bool& out) const
    {
        if (Present(name))
            Bool(name, out);
    }
    void Text(const char* name, BLWString& out) const
    {
        if (xml != nullptr)
        {
            const char16_t* text = xml->Attribute(name);
            out = BLWString(text != nullptr ? text : u"");
        }
        else
            binary->GetAttribute(name, out);
    }
    void Floats(const char* const* names, int32_t count, float* out) const
    {
        for (int32_t k = 0; k < count; ++k)
            Float(names[k], out[k]);
    }
    Reader First(const char* name) const
    {
        if (xml != nullptr)
            return Reader{xml->FirstChildElement(name), nullptr};
        return Reader{nullptr, binary->FirstChildElement(name)};
    }
    Reader Next(const char* name) const
    {
        if (xml != nullptr)
            return Reader{xml->NextSiblingElement(name), nullptr};
        return Reader{nullptr, binary->NextSiblingElement(name)};
    }
    explicit operator bool() const { return xml != nullptr || binary != nullptr; }
};

// A name's position in its table is the index of the float it fills, for reading and writing
// alike, so reordering a table changes what existing descriptions mean.
const char* const kXyz[3] = {"x", "y", "z"};
const char* const kModelTrans[3] = {"modelTransX", "modelTransY", "modelTransZ"};
const char* const kR[9] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"};
const char* const kR0[9] = {"R00", "R01", "R02", "R03", "R04", "R05", "R06", "R07", "R08"};
const char* const kR1[9] = {"R10", "R11", "R12", "R13", "R14", "R15", "R16", "R17", "R18"};
const char* const kBody0[3] = {"body0X", "body0Y", "body0Z"};
const char* const kBody1[3] = {"body1X", "body1Y", "body1Z"};
const char* const kAxis[3] = {"ax", "ay", "az"};
const char* const kAxis1[3] = {"ax1", "ay1", "az1"};
const char* const kAxis2[3] = {"ax2", "ay2", "az2"};
const char* const kBoneJoint[3] = {"boneJointX", "boneJointY", "boneJointZ"};

void StoreMatrix(const kit::Matrix3& m, float* out)
{
    for (int32_t k = 0; k < 9; ++k)
        out[k] = m.m[k];
}

// The kit's Euler angles in radians.
kit::Matrix3 RadEulerToMatrix(float yaw, float pitch, float roll)
{
    // EulerToMatrix takes degrees: a yaw of pi/2 goes in as 90.
    return kit::EulerToMatrix(yaw * kit::kRadToDeg, pitch * kit::kRadToDeg, roll * kit::kRadToDeg);
}
kit::Matrix3 ToMatrix(const float* m)
{
    kit::Matrix3 matrix;
    std::copy(m, m + 9, matrix.m);
    return matrix;
}
kit::Vector MatrixToRadEuler(const float* m)
{
    return kit::MatrixToRadEuler(ToMatrix(m));
}

// Three forms, told apart by their first attribute: a full matrix (R0 to R8), kit Euler angles in
// radians (YawV), and Yaw, Pitch, Roll, which RenderUtil converts first. The matrix wins if
// several are present. WriteBinaryXml writes the YawV form. A geom with no rotation at all goes
// through the last branch with three zeros.
void ReadGeomRotation(const Reader& r, PhysicsGeom& geom)
{
    if (r.Present("R0"))
    {
        r.Floats(kR, 9, geom.mRotation);
        return;
    }
    float a[3] = {};
    if (r.Present("YawV"))
    {
        r.Float("YawV", a[0]);
        r.Float("PitchV", a[1]);
        r.Float("RollV", a[2]);
        StoreMatrix(RadEulerToMatrix(a[0], a[1], a[2]), geom.mRotation);
        return;
    }
    r.Float("Yaw", a[0]);
    r.Float("Pitch", a[1]);
    r.Float("Roll", a[2]);
    float euler[3] = {};
    RenderUtil::GetInstance()->AnglesToEngineEuler(a[0], a[1], a[2], euler);
    StoreMatrix(RadEulerToMatrix(euler[0], euler[1], euler[2]), geom.mRotation);
}

// Bodies are appended to those already in out. The order inside a body matters: a geom's default
// friction needs its mass, and the default roll friction needs the mass of all geoms, so it comes
// after their loop. The Enabled flag, the file reference and the collision switches are left to
// the callers.
void ReadContent(const Reader& element, PhysicsObject& out)
{
    const bool plain = element.xml != nullptr;
    element.Text("name", out.mName);
    element.Int("collMode", out.mCollisionMode);
    element.BoolIf("noMulti", out.mNoMulti);
    element.BoolIf("freezed", out.mFreezed);
    element.BoolIf("static", out.mStatic);
    element.Int("refBody", out.mReferenceBody);
    element.Floats(kXyz, 3, out.mOffset);
    element.Floats(kModelTrans, 3, out.mModelTranslation);
    for (Reader b = element.First("RigidBody"); b; b = b.Next("RigidBody"))
    {
        PhysicsRigidBody body;
        if (b.Present("name"))
            b.Text("name", body.mName);
        b.Int("collMode", body.mCollisionMode);
        b.Floats(kXyz, 3, body.mPosition);
        b.Floats(kR, 9, body.mRotation);
        for (Reader j = b.First("BoneJoint"); j; j = j.Next("BoneJoint"))
        {
            float p[3] = {};
            j.Floats(kBoneJoint, 3, p);
            body.mBoneJoints.push_back({p[0], p[1], p[2]});
        }
        for (Reader g = b.First("Geom"); g; g = g.Next("Geom"))
        {
            PhysicsGeom geom;
            // A plain geom without a class ends up with 0 and is skipped below; a typed one keeps
            // the class a new PhysicsGeom has.
            if (plain)
                geom.mClass = 0;
            g.Int("class", geom.mClass);
            g.FloatIf("mass", geom.mMass);
            g.FloatIf("density", geom.mDensity);
            g.FloatIf("bounce", geom.mBounce);
            g.FloatIf("bounceVel", geom.mBounceVelocity);
            // An explicit friction wins, even 0. Otherwise plain XML derives it from the mass read
            // just above, so mass 10 gives friction 20; the typed form keeps the field's initial
            // value.
            if (g.Present("friction"))
                g.Float("friction", geom.mFriction);
            else if (plain)
                geom.mFriction = 2.0f * geom.mMass;
            g.Floats(kXyz, 3, geom.mPosition);
            ReadGeomRotation(g, geom);
            if (geom.mClass == 1)
            {
                g.Float("width", geom.mSize[0]);
                g.Float("height", geom.mSize[1]);
                g.Float("length", geom.mSize[2]);
            }
            else if (geom.mClass == 2)
                g.Float("radius", geom.mRadius);
            else if (geom.mClass == 3 || geom.mClass == 4)
            {
                g.Float("radius", geom.mRadius);
                g.Float("length", geom.mLength);
            }
            // Dropped before it counts, so neither its mass nor its place enters the body. The
            // geom indices used by the collision switches therefore count only the geoms that were
            // kept.
            if (geom.mClass == 0)
                continue;
            body.mTotalMass += geom.mMass;
            body.mGeoms.push_back(geom);
        }
        // With no value given, a body of mass 10 gets 10 / 40 = 0.25.
        if (b.Present("rollfriction"))
            b.Float("rollfriction", body.mRollFriction);
        else
            body.mRollFriction = body.mTotalMass / 40.0f;
        for (Reader j = b.First("Joint"); j; j = j.Next("Joint"))
        {
            PhysicsJoint joint;
            j.Int("class", joint.mClass);
            // A joint with an "object" attribute takes only its class from the element; the rest
            // stays at its initial values, but the joint is still added.
            if (!j.Present("object"))
            {
                // In plain XML a missing body means -1, no second body. It has to be tested for,
                // because Int would read the absent value as 0, which is the first body.
                if (plain && !j.Present("body"))
                    joint.mBody = -1;
                else
                    j.Int("body", joint.mBody);
                if (joint.mClass == 2)
                    j.Floats(kAxis, 3, joint.mAxis1);
                else if (joint.mClass == 4)
                {
                    j.Floats(kAxis1, 3, joint.mAxis1);
                    j.Floats(kAxis2, 3, joint.mAxis2);
                    j.Float("stopLo2", joint.mStopLow2);
                    j.Float("stopHi2", joint.mStopHigh2);
                }
                // The presence of x stands for the whole anchor block: without it the anchor and
                // both body frames keep their initial values.
                const bool anchored = j.Present("x");
                if (anchored)
                {
                    j.Floats(kXyz, 3, joint.mAnchor);
                    j.Floats(kBody0, 3, joint.mBody0Position);
                    j.Floats(kR0, 9, joint.mBody0Rotation);
                }
                if (joint.mBody != -1 && anchored)
                {
                    j.Floats(kBody1, 3, joint.mBody1Position);
                    j.Floats(kR1, 9, joint.mBody1Rotation);
                }
                // A plain joint without a body keeps its initial stops, where Float would set
                // absent ones to 0. The typed form can try in either case, as an absent value
                // changes nothing.
                if (joint.mBody != -1 || !plain)
                {
                    j.Float("stopLo", joint.mStopLow);
                    j.Float("stopHi", joint.mStopHigh);
                }
            }
            body.mJoints.push_back(joint);
        }
        out.mBodies.push_back(std::move(body));
    }
}

// Runs after the bodies are in place, since SetCollision ignores an index with no matching geom.
// The list hangs under root beside PhysicsObject, not in it. Only the value 1 switches a collision
// on, and a repeated pair takes the last value.
void ReadRouterCollisions(const Reader& root, PhysicsObject& out)
{
    const Reader list = root.First("RouterCollisions");
    if (!list)
        return;
    for (Reader c = list.First("Collision"); c; c = c.Next("Collision"))
    {
        int32_t body = 0, geom = 0, collision = 0;
        c.Int("body", body);
        c.Int("geom", geom);
        c.Int("collision", collision);
        out.SetCollision(body, geom, collision == 1);
    }
}

// The content of the first "PhysicsObject" of a plain XML file.
bool ReadReferencedFile(const BLWString& fileName, PhysicsObject& out)
{
    BLXmlDocument document;
    if (!document.LoadFile(fileName.GetText()))
        return false;
    const BLXmlElement* root = document.RootElement();
    const BLXmlElement* element = root != nullptr ? root->FirstChildElement("PhysicsObject") : nullptr;
    if (element == nullptr)
        return false;
    // Only the content is taken: the file's own Enabled flag, FileRef and collision list are not
    // read, so references do not chain.
    ReadContent(Reader{element, nullptr}, out);
    return true;
}

void SetFloats(BinaryXMLElement* e, const char* const* names, int32_t count, const float* values)
{
    for (int32_t k = 0; k < count; ++k)
        e->SetAttribute(names[k], values[k]);
}

} // namespace

// Needed after a geom's mass changes, since mTotalMass is stored, not summed on demand.
// mRollFriction is not derived anew.
void PhysicsRigidBody::RecomputeMass()
{
    mTotalMass = 0.0f;
    for (const PhysicsGeom& geom : mGeoms)
        mTotalMass += geom.mMass;
}

// A null entity changes nothing. At the other early exits the description has been reset and
// marked loaded but has no body, so a caller has to allow for an empty mBodies.
void PhysicsObject::CreateFromModelBounds(const kit::Entity* entity, int32_t geomClass)
{
    if (entity == nullptr)
        return;
    Reset();
    mLoaded = true;
    const kit::Model* model = entity->GetModel();
    if (model == nullptr)
        return;
    const kit::BoundingBox& box = model->GetCollisionBoundingBox();
    if (!box.IsValid())
        return;
    const kit::Vector extent = box.Extent();
    // The negated test also turns away a NaN.
    if (!(extent.Length() > 0.0f))
        return;
    const kit::Vector centre = box.Center();
    PhysicsRigidBody& body = AddRigidBody();
    PhysicsGeom geom;
    geom.mMass = 10.0f;
    switch (geomClass)
    {
    case 2:
        geom.mClass = 2;
        geom.mRadius = std::max({extent.x, extent.y, extent.z});
        break;
    case 3:
    case 4:
        geom.mClass = geomClass;
        geom.mRadius = std::max(extent.x, extent.y);
        geom.mLength = extent.z;
        break;
    case 5:
        // Class 5 gets neither a size nor the box centre; its position stays as a new PhysicsGeom
        // has it.
        geom.mClass = 5;
        break;
    default:
        geom.mClass = 1;
        geom.mSize[0] = extent.x;
        geom.mSize[1] = extent.y;
        geom.mSize[2] = extent.z;
        break;
    }
    if (geom.mClass != 5)
    {
        geom.mPosition[0] = centre.x;
        geom.mPosition[1] = centre.y;
        geom.mPosition[2] = centre.z;
    }
    body.mGeoms.push_back(geom);
    // Pushing a geom directly does not update the total, so it is set to match the one geom's
    // mass.
    body.mTotalMass = 10.0f;
}

// The self test is needed because Reset would wipe the source before the copy. The copy overwrites
// the file reference too, which is why ReadBinaryXml puts its own back. The totals are summed from
// the geoms, whatever the source held.
void PhysicsObject::Assign(const PhysicsObject& source)
{
    if (&source == this)
        return;
    Reset();
    *this = source;
    for (PhysicsRigidBody& body : mBodies)
        body.RecomputeMass();
}

// A name differing only in case changes nothing. A new name drops the bodies and loads nothing:
// they come with a later read. Going from a reference to an empty name gives one body with a geom
// of size 100 and total mass 10.
void PhysicsObject::SetReferenceFile(const BLWString& fileName)
{
    if (mFileRef.EqualsNoCase(fileName))
        return;
    mFileRef = fileName;
    mBodies.clear();
    if (!fileName.IsEmpty())
        return;
    PhysicsRigidBody& body = AddRigidBody();
    PhysicsGeom box;
    box.mSize[0] = box.mSize[1] = box.mSize[2] = 100.0f;
    body.mGeoms.push_back(box);
    body.mTotalMass = 10.0f;
}

// mNoMulti and mStatic go to true, not false; ReadContent changes them only when their attributes
// are present. mLoaded is not touched.
void PhysicsObject::Reset()
{
    mEnabled = false;
    mUseAlwaysPhysicsGeometry = true;
    mFreezed = false;
    mStatic = true;
    mFileRef = BLWString(u"");
    mName = BLWString(u"");
    mCollisionMode = 0;
    mNoMulti = true;
    mReferenceBody = 0;
    for (int32_t k = 0; k < 3; ++k)
        mOffset[k] = mModelTranslation[k] = 0.0f;
    mRouterCollisions.clear();
    mBodies.clear();
}

// Collision is on unless switched off: a pair without an entry gives true. A negative body gives
// false.
bool PhysicsObject::GetCollision(int32_t body, int32_t geom) const
{
    if (body < 0)
        return false;
    const auto found = mRouterCollisions.find(body * kGeomsPerBody + geom);
    return found == mRouterCollisions.end() || found->second;
}

// Indices that name no geom are ignored, so the bodies have to be there first. The last test keeps
// the keys apart: body 0, geom 1024 would get the key of body 1, geom 0.
void PhysicsObject::SetCollision(int32_t body, int32_t geom, bool collision)
{
    if (body < 0 || body >= static_cast<int32_t>(mBodies.size()) || geom < 0 ||
        geom >= static_cast<int32_t>(mBodies[static_cast<size_t>(body)].mGeoms.size()) ||
        geom >= kGeomsPerBody)
        return;
    mRouterCollisions[body * kGeomsPerBody + geom] = collision;
}

// Use the reference before adding the next body, as growing the list may move its elements.
PhysicsRigidBody& PhysicsObject::AddRigidBody()
{
    mBodies.emplace_back();
    return mBodies.back();
}

int32_t PhysicsObject::GetGeomCount() const
{
    int32_t count = 0;
    for (const PhysicsRigidBody& body : mBodies)
        count += static_cast<int32_t>(body.mGeoms.size());
    return count;
}

void PhysicsObject::ClearFileRefCache()
{
    GetFileRefCache() = FileRefCache();
}

// An index past the end falls back to 0. A negative one stays, and the reference methods answer it
// with the origin, the identity or no change; the same happens to 0 when there are no bodies.
void PhysicsObject::ClampReferenceBody()
{
    if (mReferenceBody >= static_cast<int32_t>(mBodies.size()))
        mReferenceBody = 0;
}

void PhysicsObject::ReadXml(const BLXmlElement* root)
{
    mLoaded = true;
    const BLXmlElement* element = root != nullptr ? root->FirstChildElement("PhysicsObject") : nullptr;
    if (element == nullptr)
        return;
    const Reader r{element, nullptr};
    // Read before the copy below is made: the copy carries both flags and mFileRef through the
    // reading of the file's content, which does not set them.
    r.BoolIf("Enabled", mEnabled);
    r.BoolIf("UseAlwayPhysicsGeometry", mUseAlwaysPhysicsGeometry);
    mFileRef = BLWString(u"");
    if (const char16_t* reference = element->Attribute("FileRef"))
    {
        mFileRef = BLWString(reference);
        // a file that cannot be read leaves the description as it was
        PhysicsObject referenced = *this;
        if (ReadReferencedFile(mFileRef, referenced))
            *this = std::move(referenced);
    }
    else
        ReadContent(r, *this);
    ReadRouterCollisions(Reader{root, nullptr}, *this);
    ClampReferenceBody();
}

void PhysicsObject::ReadBinaryXml(const BinaryXMLElement* root)
{
    mLoaded = true;
    const BinaryXMLElement* element = root != nullptr ? root->FirstChildElement("PhysicsObject") : nullptr;
    if (element == nullptr)
        return;
    const Reader r{nullptr, element};
    element->GetAttribute("FileRef", mFileRef);
    if (!mFileRef.IsEmpty())
    {
        FileRefCache& cache = GetFileRefCache();
        // A hit saves parsing the file. The names are compared without case, and the element's own
        // spelling is kept aside because Assign overwrites mFileRef with the cached one.
        if (cache.mDescription != nullptr && cache.mName.EqualsNoCase(mFileRef))
        {
            const BLWString reference = mFileRef;
            Assign(*cache.mDescription);
            mFileRef = reference;
        }
        else
        {
            // Works on a copy, so a file that cannot be read leaves both the description and the
            // cache as they were.
            PhysicsObject referenced = *this;
            if (ReadReferencedFile(mFileRef, referenced))
            {
                *this = referenced;
                cache.mName = mFileRef;
                // Stored before this element's flags and collision switches are read, so they do
                // not get into the shared entry.
                cache.mDescription = std::make_unique<PhysicsObject>(referenced);
            }
        }
        mLoaded = true;
        r.Bool("Enabled", mEnabled);
        r.Bool("UseAlwayPhysicsGeometry", mUseAlwaysPhysicsGeometry);
    }
    else
    {
        r.Bool("Enabled", mEnabled);
        r.Bool("UseAlwayPhysicsGeometry", mUseAlwaysPhysicsGeometry);
        ReadContent(r, *this);
    }
    ReadRouterCollisions(Reader{nullptr, root}, *this);
    ClampReferenceBody();
}

// With a file reference the element holds just that name and the two flags: the bodies in memory
// are not written, and a later read takes them from the file.
void PhysicsObject::WriteBinaryXml(BinaryXMLElement* root) const
{
    if (root == nullptr)
        return;
    auto* element = new BinaryXMLElement("PhysicsObject");
    if (!mFileRef.IsEmpty())
        element->SetAttribute("FileRef", mFileRef);
    else
    {
        element->SetAttribute("version", u"0.1");
        element->SetAttribute("name", mName);
        element->SetAttribute("collMode", mCollisionMode);
        element->SetAttribute("noMulti", mNoMulti);
        element->SetAttribute("freezed", mFreezed);
        element->SetAttribute("static", mStatic);
        element->SetAttribute("refBody", mReferenceBody);
        SetFloats(element, kXyz, 3, mOffset);
        SetFloats(element, kModelTrans, 3, mModelTranslation);
        for (const PhysicsRigidBody& body : mBodies)
        {
            auto* b = new BinaryXMLElement("RigidBody");
            b->SetAttribute("name", body.mName);
            b->SetAttribute("collMode", body.mCollisionMode);
            SetFloats(b, kXyz, 3, body.mPosition);
            SetFloats(b, kR, 9, body.mRotation);
            b->SetAttribute("rollfriction", body.mRollFriction);
            for (const PhysicsRigidBody::Point& p : body.mBoneJoints)
            {
                auto* j = new BinaryXMLElement("BoneJoint");
                const float v[3] = {p.x, p.y, p.z};
                SetFloats(j, kBoneJoint, 3, v);
                b->LinkEndChild(j);
            }
            for (const PhysicsGeom& geom : body.mGeoms)
            {
                auto* g = new BinaryXMLElement("Geom");
                g->SetAttribute("class", geom.mClass);
                g->SetAttribute("mass", geom.mMass);
                g->SetAttribute("density", geom.mDensity);
                g->SetAttribute("friction", geom.mFriction);
                g->SetAttribute("bounce", geom.mBounce);
                g->SetAttribute("bounceVel", geom.mBounceVelocity);
                SetFloats(g, kXyz, 3, geom.mPosition);
                // The geom's matrix goes out as three radian angles, the form ReadGeomRotation
                // recognises by YawV; the body's matrix above is written in full.
                const kit::Vector euler = MatrixToRadEuler(geom.mRotation);
                g->SetAttribute("YawV", euler.x);
                g->SetAttribute("PitchV", euler.y);
                g->SetAttribute("RollV", euler.z);
                if (geom.mClass == 1)
                {
                    g->SetAttribute("width", geom.mSize[0]);
                    g->SetAttribute("height", geom.mSize[1]);
                    g->SetAttribute("length", geom.mSize[2]);
                }
                else if (geom.mClass == 2)
                    g->SetAttribute("radius", geom.mRadius);
                else if (geom.mClass == 3 || geom.mClass == 4)
                {
                    g->SetAttribute("radius", geom.mRadius);
                    g->SetAttribute("length", geom.mLength);
                }
                b->LinkEndChild(g);
            }
            for (const PhysicsJoint& joint : body.mJoints)
            {
                auto* j = new BinaryXMLElement("Joint");
                j->SetAttribute("class", joint.mClass);
                if (joint.mClass == 2)
                    SetFloats(j, kAxis, 3, joint.mAxis1);
                else if (joint.mClass == 4)
                {
                    SetFloats(j, kAxis1, 3, joint.mAxis1);
                    SetFloats(j, kAxis2, 3, joint.mAxis2);
                    j->SetAttribute("stopLo2", joint.mStopLow2);
                    j->SetAttribute("stopHi2", joint.mStopHigh2);
                }
                SetFloats(j, kXyz, 3, joint.mAnchor);
                j->SetAttribute("stopLo", joint.mStopLow);
                j->SetAttribute("stopHi", joint.mStopHigh);
                // A joint without a second body leaves these out; its anchor and stops are written
                // in either case.
                if (joint.mBody >= 0)
                {
                    j->SetAttribute("body", joint.mBody);
                    SetFloats(j, kBody0, 3, joint.mBody0Position);
                    SetFloats(j, kR0, 9, joint.mBody0Rotation);
                    SetFloats(j, kBody1, 3, joint.mBody1Position);
                    SetFloats(j, kR1, 9, joint.mBody1Rotation);
                }
                b->LinkEndChild(j);
            }
            element->LinkEndChild(b);
        }
    }
    root->LinkEndChild(element);
    // The readers take the first PhysicsObject under root, so the flags go there; in a root that
    // had none before, it is the element just linked.
    if (BinaryXMLElement* first = root->FirstChildElement("PhysicsObject"))
    {
        first->SetAttribute("Enabled", mEnabled);
        first->SetAttribute("UseAlwayPhysicsGeometry", mUseAlwaysPhysicsGeometry);
    }
    // Each geom gets an entry, also those never switched, which GetCollision reports as on. The
    // list is written beside the element, where ReadRouterCollisions looks for it, and with a file
    // reference too.
    auto* collisions = new BinaryXMLElement("RouterCollisions");
    for (size_t b = 0; b < mBodies.size(); ++b)
    {
        for (size_t g = 0; g < mBodies[b].mGeoms.size(); ++g)
        {
            auto* c = new BinaryXMLElement("Collision");
            c->SetAttribute("body", static_cast<int32_t>(b));
            c->SetAttribute("geom", static_cast<int32_t>(g));
            c->SetAttribute("collision", GetCollision(static_cast<int32_t>(b), static_cast<int32_t>(g)));
            collisions->LinkEndChild(c);
        }
    }
    root->LinkEndChild(collisions);
}

// ---- Editing

namespace
{

kit::Vector ToVector(const float* v)
{
    return kit::Vector(v[0], v[1], v[2]);
}

void StoreVector(const kit::Vector& v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Lines of one frame's wireframe.
struct WireLines
{
    uint32_t color;
    float width;
    void Line(const kit::Vector& from, const kit::Vector& to) const
    {
        kit::GetRenderer().DrawSingleLine(from, to, color, width);
    }
};

// A corner's number holds its signs: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5 is (+, -,
// +). Each corner is turned and moved by the geom first and by the body second, so the body's
// rotation also turns the geom's offset.
void DrawBox(const WireLines& lines, const PhysicsGeom& geom, const kit::Matrix3& bodyRotation,
             const kit::Vector& bodyAt)
{
    const kit::Matrix3 geomRotation = ToMatrix(geom.mRotation);
    const kit::Vector geomAt = ToVector(geom.mPosition);
    kit::Vector corners[8];
    for (int32_t k = 0; k < 8; ++k)
    {
        const kit::Vector local((k & 1) ? geom.mSize[0] * 0.5f : -geom.mSize[0] * 0.5f,
                                (k & 2) ? geom.mSize[1] * 0.5f : -geom.mSize[1] * 0.5f,
                                (k & 4) ? geom.mSize[2] * 0.5f : -geom.mSize[2] * 0.5f);
        corners[k] = bodyRotation * (geomRotation * local + geomAt) + bodyAt;
    }
    // corners differing in exactly one bit share an edge
    for (int32_t a = 0; a < 8; ++a)
    {
        // Going only from a clear bit to a set one draws each of the 12 edges once.
        for (int32_t bit = 1; bit < 8; bit <<= 1)
        {
            if ((a & bit) == 0)
                lines.Line(corners[a], corners[a | bit]);
        }
    }
}

// Ten meridians, 36 degrees apart, run from the bottom pole through 12 points in equal steps of
// height. With radius 6 the heights are -5, -4 and so on up to 6: at height 0 the distance from
// the axis is 6, and the last point is the top pole.
void DrawSphere(const WireLines& lines, float radius, const kit::Matrix3& rotation, const kit::Vector& centre)
{
    const kit::Vector pole = rotation * kit::Vector(0.0f, 0.0f, -radius) + centre;
    kit::Vector previous[12];
    for (int32_t meridian = 0; meridian < 10; ++meridian)
    {
        const float angle = static_cast<float>(meridian) * 36.0f * kit::kDegToRad;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        kit::Vector points[12];
        for (int32_t k = 0; k < 12; ++k)
        {
            const float z = -radius + static_cast<float>(k + 1) * radius / 6.0f;
            // The max keeps a rounding error near the pole from giving sqrt a negative number.
            const float d = std::sqrt(std::max(radius * radius - z * z, 0.0f));
            points[k] = rotation * kit::Vector(d * c, d * s, z) + centre;
        }
        lines.Line(pole, points[0]);
        for (int32_t k = 1; k < 12; ++k)
            lines.Line(points[k - 1], points[k]);
        if (meridian > 0)
        {
            for (int32_t k = 0; k < 12; ++k)
                lines.Line(previous[k], points[k]);
        }
        std::copy(points, points + 12, previous);
    }
}

// The rings of a cylinder or capsule: heights and radii, pairs mirrored.
void DrawRound(const WireLines& lines, const PhysicsGeom& geom, const kit::Matrix3& rotation,
               const kit::Vector& centre)
{
    // mLength is the straight part without the caps. A capsule of radius 10 and length 20 has its
    // main rings at z = 10 and -10, cap rings at 13.3 either way with radius about 9.4 and at 16.6
    // with about 7.5, and its poles at 20 and -20.
    const float r = geom.mRadius;
    const float half = geom.mLength * 0.5f;
    struct Ring
    {
        float z, radius;
    };
    std::vector<Ring> rings;
    // The order counts: even entries lie above, odd ones below, and the profile lines further down
    // name the rings by index.
    rings.push_back({half, r});
    rings.push_back({-half, r});
    const bool capsule = geom.mClass == 4;
    if (capsule)
    {
        for (const float step : {0.33f, 0.66f})
        {
            const float ringRadius = std::sqrt(std::max(r * r - (step * r) * (step * r), 0.0f));
            rings.push_back({half + step * r, ringRadius});
            rings.push_back({-(half + step * r), ringRadius});
        }
    }
    const kit::Vector top = rotation * kit::Vector(0.0f, 0.0f, half + r) + centre;
    const kit::Vector bottom = rotation * kit::Vector(0.0f, 0.0f, -(half + r)) + centre;
    std::vector<kit::Vector> previous(rings.size());
    // Eleven positions for ten segments: step 0 only fills previous, and step 10, at 360 degrees,
    // closes the rings.
    for (int32_t step = 0; step <= 10; ++step)
    {
        const float angle = static_cast<float>(step) * 36.0f * kit::kDegToRad;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        std::vector<kit::Vector> points(rings.size());
        for (size_t k = 0; k < rings.size(); ++k)
            points[k] = rotation * kit::Vector(rings[k].radius * c, rings[k].radius * s, rings[k].z) + centre;
        if (step > 0)
        {
            for (size_t k = 0; k < rings.size(); ++k)
                lines.Line(previous[k], points[k]);
            if (capsule)
            {
                // the profile from the top pole through the rings to the
                // bottom pole: +0.66, +0.33, +half, -half, -0.33, -0.66
                lines.Line(top, points[4]);
                lines.Line(points[4], points[2]);
                lines.Line(points[2], points[0]);
                lines.Line(points[0], points[1]);
                lines.Line(points[1], points[3]);
                lines.Line(points[3], points[5]);
                lines.Line(points[5], bottom);
            }
            else
                lines.Line(points[0], points[1]);
        }
        previous = std::move(points);
    }
}

} // namespace

// The geom's offset is turned by the body before the body's position is added: with the body at
// (10, 0, 0), turned 180 degrees about z, an offset of (5, 0, 0) ends at (5, 0, 0). A bad index
// gives the origin, which looks like a real position.
kit::Vector PhysicsObject::GetGeomPosition(int32_t body, int32_t geom) const
{
    if (body < 0 || body >= static_cast<int32_t>(mBodies.size()))
        return kit::Vector(0.0f, 0.0f, 0.0f);
    const PhysicsRigidBody& b = mBodies[static_cast<size_t>(body)];
    if (geom < 0 || geom >= static_cast<int32_t>(b.mGeoms.size()))
        return kit::Vector(0.0f, 0.0f, 0.0f);
    return ToMatrix(b.mRotation) * ToVector(b.mGeoms[static_cast<size_t>(geom)].mPosition) +
           ToVector(b.mPosition);
}

// mOffset is added as it is, not turned with the body.
kit::Vector PhysicsObject::GetReferencePosition() const
{
    if (mReferenceBody < 0 || mReferenceBody >= static_cast<int32_t>(mBodies.size()))
        return kit::Vector(0.0f, 0.0f, 0.0f);
    return ToVector(mBodies[static_cast<size_t>(mReferenceBody)].mPosition) + ToVector(mOffset);
}

// The old reference is taken before the loop, which moves the reference body as well. With that
// body at (10, 0, 0), offset (0, 0, 5) and target (100, 0, 0), the body goes to (100, 0, -5), so
// its position plus the offset is the target. The other bodies keep their distances to it.
void PhysicsObject::SetReferencePosition(const kit::Vector& target)
{
    if (mReferenceBody < 0 || mReferenceBody >= static_cast<int32_t>(mBodies.size()))
        return;
    const kit::Vector reference = GetReferencePosition();
    for (PhysicsRigidBody& body : mBodies)
        StoreVector(target + (ToVector(body.mPosition) - reference), body.mPosition);
}

kit::Matrix3 PhysicsObject::GetReferenceRotation() const
{
    if (mReferenceBody < 0 || mReferenceBody >= static_cast<int32_t>(mBodies.size()))
        return kit::Matrix3::Identity();
    return ToMatrix(mBodies[static_cast<size_t>(mReferenceBody)].mRotation);
}

// The bodies turn as one rigid group around the reference body's position, without mOffset. The
// transpose stands for the inverse, which holds only for a pure rotation matrix. Going from 30 to
// 90 degrees about z makes turn 60 degrees; it has to be worked out before the old rotation is
// overwritten.
void PhysicsObject::SetReferenceRotation(const kit::Matrix3& rotation)
{
    if (mReferenceBody < 0 || mReferenceBody >= static_cast<int32_t>(mBodies.size()))
        return;
    PhysicsRigidBody& reference = mBodies[static_cast<size_t>(mReferenceBody)];
    const kit::Matrix3 turn = rotation * ToMatrix(reference.mRotation).Transposed();
    StoreMatrix(rotation, reference.mRotation);
    const kit::Vector pivot = ToVector(reference.mPosition);
    for (size_t i = 0; i < mBodies.size(); ++i)
    {
        // It already has its new rotation; turning it again would take the 90 degrees of the
        // example to 150.
        if (static_cast<int32_t>(i) == mReferenceBody)
            continue;
        PhysicsRigidBody& body = mBodies[i];
        StoreVector(pivot + turn * (ToVector(body.mPosition) - pivot), body.mPosition);
        StoreMatrix(turn * ToMatrix(body.mRotation), body.mRotation);
    }
}

// A negative body or geom means all of them: body -1 with geom 2 draws the third geom of each body
// that has one. The reference position appears at origin and the bodies keep their places around
// it.
void PhysicsObject::DrawWireframe(const kit::Vector& origin, int32_t body, int32_t geom, uint32_t color,
                                  float width) const
{
    const int32_t bodies = static_cast<int32_t>(mBodies.size());
    if (bodies == 0 || body >= bodies)
        return;
    const WireLines lines{color, width};
    const kit::Vector reference = GetReferencePosition();
    for (int32_t b = body < 0 ? 0 : body; b < (body < 0 ? bodies : body + 1); ++b)
    {
        const PhysicsRigidBody& rigid = mBodies[static_cast<size_t>(b)];
        const int32_t geoms = static_cast<int32_t>(rigid.mGeoms.size());
        if (geom >= geoms)
            continue;
        const kit::Matrix3 bodyRotation = ToMatrix(rigid.mRotation);
        const kit::Vector bodyAt = origin + (ToVector(rigid.mPosition) - reference);
        for (int32_t g = geom < 0 ? 0 : geom; g < (geom < 0 ? geoms : geom + 1); ++g)
        {
            const PhysicsGeom& shape = rigid.mGeoms[static_cast<size_t>(g)];
            const kit::Vector centre = bodyRotation * ToVector(shape.mPosition) + bodyAt;
            switch (shape.mClass)
            {
            case 1:
                // The box gets the body's frame and applies the geom's own inside; the other
                // shapes get the finished centre.
                DrawBox(lines, shape, bodyRotation, bodyAt);
                break;
            case 2:
                // A ball's own rotation would only turn the lines, not the shape, so the body's is
                // enough.
                DrawSphere(lines, shape.mRadius, bodyRotation, centre);
                break;
            case 3:
            case 4:
                DrawRound(lines, shape, bodyRotation * ToMatrix(shape.mRotation), centre);
                break;
            // Other classes, 5 among them, draw nothing.
            default:
                break;
            }
        }
    }
}
