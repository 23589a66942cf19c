/*
 * Simulates and draws a hose that runs from a source object to the equipment in a person's hands.
 * Update() does the work: it fixes the start, picks a state from 0 to 2 that says how many joints
 * lie on the ground, lays joints as the hose grows, bends a curve between neighbouring joints and
 * writes each curve as a ribbon facing the camera. The ends are held as ids and looked up in the
 * scene on use. Joints, directions and curve points carry over between updates, so they are part
 * of the saved record. The id counter and the running texture coordinate are shared by all hoses.
 */
#include "game/world/EFirehose.h"

#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

int32_t g_hoseIdCounter = 0;
float g_hoseTextureV = 0.0f;

const kit::Vector kForward(1.0f, 0.0f, 0.0f);

// The ground under a point as the hose lies on it: the grid's ground from
// 50 units above the point, and 3.5 units above that.
float HoseGroundAt(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    // Without a scene the point keeps its own height, without the lift.
    if (scene == nullptr)
        return point.z;
    return scene->GetGrid().GetGroundHeight(kit::Vector(point.x, point.y, point.z + 50.0f)) + 3.5f;
}

// The heading of a direction in degrees: the angle between it and the x
// axis, negative towards -y. A zero direction has heading 0.
float HeadingDegrees(const kit::Vector& v)
{
    // The length includes z, so the result is the heading in the plane only for a flat vector: (1,
    // 0, 1) gives 45, not 0. LayOutSource() flattens its direction first.
    const float length = v.Length();
    if (!(length > 0.0f))
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos has no result.
    const float cosine = std::clamp(v.x / length, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 180.0f / kit::kPi;
    // acos gives 0 to 180 only, so the sign of y picks the side: (0, -1, 0) has an angle of 90 and
    // returns -90.
    return v.y < 0.0f ? -angle : angle;
}

// The cubic Hermite curve from p0 (tangent t0) to p1 (tangent t1).
struct HermiteCurve
{
    HermiteCurve(const kit::Vector& p0, const kit::Vector& p1, const kit::Vector& t0, const kit::Vector& t1)
        : a(p0 * 2.0f - p1 * 2.0f + t0 + t1), b(p1 * 3.0f - p0 * 3.0f - t0 * 2.0f - t1), c(t0), d(p0)
    {
    }
    // At(0) is p0 and At(1) is p1, while Derivative() gives t0 and t1 there. Two curves that share
    // a joint and its direction therefore meet without a kink.
    kit::Vector At(float s) const { return a * (s * s * s) + b * (s * s) + c * s + d; }
    kit::Vector Derivative(float s) const { return a * (3.0f * s * s) + b * (2.0f * s) + c; }

    kit::Vector a, b, c, d;
};

// An exact comparison on purpose of use: even the smallest move of a joint makes Update() rebuild
// the curve.
bool SamePoint(const kit::Vector& a, const kit::Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool IsHoseConnectorVehicle(EGenericObject* object)
{
    const EVehicle* vehicle = EActor::AsVehicle(object);
    return vehicle != nullptr && vehicle->GetFunctionType() == EFirehose::kHoseConnectorFunction;
}

void ToFloats(const kit::Vector& v, float out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

kit::Vector FromFloats(const float in[3])
{
    return kit::Vector(in[0], in[1], in[2]);
}

// A connector's placement in the record: (1, 0, 0) and the identity when
// the entity is missing.
void WriteConnector(EArchive* archive, const kit::Entity* entity)
{
    // A missing entity still writes a full placement, so the record has the same length and the
    // reader needs no flag.
    float position[3] = {1.0f, 0.0f, 0.0f};
    kit::Matrix3 rotation;
    if (entity != nullptr)
    {
        ToFloats(entity->GetPosition(), position);
        rotation = entity->GetRotationMatrix();
    }
    archive->WriteVector(position);
    archive->WriteMatrix3x3(rotation.m);
}

struct ConnectorPlacement
{
    float position[3] = {1.0f, 0.0f, 0.0f};
    kit::Matrix3 rotation;
};

bool ReadConnector(EArchive* archive, ConnectorPlacement& out)
{
    // Both reads must succeed; after a failed position the rotation is not read.
    return archive->ReadVector(out.position) > 0 && archive->ReadMatrix3x3(out.rotation.m) > 0;
}

void PlaceConnector(kit::Entity* entity, const ConnectorPlacement& placement)
{
    if (entity == nullptr)
        return;
    entity->SetPosition(FromFloats(placement.position));
    entity->SetRotationMatrix(placement.rotation);
}

} // namespace

int32_t EFirehose::TakeNextId()
{
    // a counter raised to the last identifier starts again from 1
    if (g_hoseIdCounter == std::numeric_limits<int32_t>::max())
        g_hoseIdCounter = 0;
    // Raised before use, so the first id of a counter at 0 is 1 and -1 stays free to mean no hose.
    return ++g_hoseIdCounter;
}

// Only ever raises the counter. A given id, in the constructor or from a record, does not move the
// counter by itself; raising it to that id keeps TakeNextId() from giving the same one out next.
void EFirehose::RaiseIdCounter(int32_t id)
{
    g_hoseIdCounter = std::max(g_hoseIdCounter, id);
}

int32_t EFirehose::GetIdCounter()
{
    return g_hoseIdCounter;
}

// Sets the counter as it is, also downwards, unlike RaiseIdCounter().
void EFirehose::SetIdCounter(int32_t value)
{
    g_hoseIdCounter = value;
}

float EFirehose::GetTextureV()
{
    return g_hoseTextureV;
}

void EFirehose::SetTextureV(float v)
{
    g_hoseTextureV = v;
}

// A negative id asks for a new one, while zero or more is taken as given. The joint connectors and
// the ribbons start hidden, and Update() shows those the current state needs.
EFirehose::EFirehose(int32_t id) : mId(id >= 0 ? id : TakeNextId())
{
    const kit::Vector origin(0.0f, 0.0f, 0.0f);
    for (kit::Entity*& connector : mJointConnectors)
    {
        connector = CreateGameEntity(kBLEntityBaseGame, origin, kJointConnectorModel, nullptr, nullptr);
        if (connector != nullptr)
            connector->SetVisibleBitmask(0);
    }
    mSourceConnector = CreateGameEntity(kBLEntityBaseGame, origin, kSourceConnectorModel, nullptr, nullptr);

    kit::VertexLayout layout;
    // The layout must match what WriteRibbon() copies: three floats of position at 0, two of
    // texture at 12 and four colour bytes at 20.
    layout.stride = kVertexBytes;
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    layout.colorOffset = 20;
    for (int32_t i = 0; i < kSegments; ++i)
    {
        auto mesh = std::make_shared<kit::MeshBuffer>();
        // If this fails, the segment's mesh and object stay null. The other methods test for that,
        // so the hose lives on without this piece.
        if (!mesh->AllocateVertices(layout, kVerticesPerSegment))
            continue;
        mesh->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
        mesh->SetChannelTexture(0, kDiffuseTexture);
        mesh->SetChannelTexture(1, kNormalTexture);
        mesh->SetChannelTexture(2, kSpecularTexture);
        mesh->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique(kTechnique, ""));
        mMeshes[i] = mesh;
        mMeshObjects[i] = kit::MeshBufferObject::Create(mesh);
        mMeshObjects[i]->SetOrder(kRenderStage, kRenderSortKey);
        mMeshObjects[i]->SetVisibleBitmask(0);
    }
}

// Hides the ribbons, frees both ends and removes the connector entities from the game, which this
// hose created and owns.
EFirehose::~EFirehose()
{
    for (const auto& object : mMeshObjects)
    {
        if (object != nullptr)
            object->SetVisibleBitmask(0);
    }
    // only the links of ends that still exist and still name this hose
    if (EPerson* person = GetPerson(); person != nullptr && person->GetFirehoseId() == mId)
        person->SetFirehoseId(-1);
    if (EGenericObject* source = GetSource(); source != nullptr && source->GetFirehoseId() == mId)
        source->SetFirehoseId(-1);
    for (kit::Entity* connector : {mJointConnectors[0], mJointConnectors[1], mSourceConnector})
    {
        if (connector != nullptr)
            kit::GetGame().RemoveEntity(connector);
    }
    for (int32_t i = 0; i < kSegments; ++i)
    {
        // The object goes before the mesh it was created from.
        mMeshObjects[i].reset();
        mMeshes[i].reset();
    }
}

// Links both sides: the hose keeps the person's id and the person the hose's. Null drops only the
// hose's side, and the person linked before is not touched.
void EFirehose::SetPerson(EPerson* person)
{
    mPersonId = person != nullptr ? person->GetId() : -1;
    if (person != nullptr)
        person->SetFirehoseId(mId);
}

void EFirehose::SetSource(EGenericObject* source)
{
    mSourceId = source != nullptr ? source->GetId() : -1;
    if (source != nullptr)
        source->SetFirehoseId(mId);
}

// Looked up afresh on each call, so a person who has left the scene reads as null and no stale
// pointer is kept.
EPerson* EFirehose::GetPerson() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mPersonId >= 0 ? scene->GetPerson(mPersonId) : nullptr;
}

EGenericObject* EFirehose::GetSource() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mSourceId >= 0 ? scene->GetGenericObject(mSourceId) : nullptr;
}

// Sets the point where the hose leaves its source. Update() calls it only in state 0, so the start
// stays fixed once a joint lies on the ground.
void EFirehose::PlaceStart(EGenericObject* source, const kit::Vector& forward)
{
    if (IsHoseConnectorVehicle(source))
    {
        // the front end of the vehicle's box along its own x axis
        const float length = source->GetBoxMax().x - source->GetBoxMin().x;
        mStart = source->GetPosition() + source->GetRotation() * kForward * length;
        return;
    }
    kit::Vector boxMin = source->GetBoxMin();
    kit::Vector boxMax = source->GetBoxMax();
    const kit::Entity* entity = source->GetEntity();
    // A valid collision box of the model takes precedence over the object's own box.
    if (entity != nullptr && entity->GetModel() != nullptr &&
        entity->GetModel()->GetCollisionBoundingBox().IsValid())
    {
        boxMin = entity->GetModel()->GetCollisionBoundingBox().min;
        boxMax = entity->GetModel()->GetCollisionBoundingBox().max;
    }
    // For a box 40 long and 100 high the hose starts 34 ahead of the source and 60 above its
    // position.
    mStart = source->GetPosition() + forward * ((boxMax.x - boxMin.x) * 0.85f);
    mStart.z += 0.6f * (boxMax.z - boxMin.z);
}

void EFirehose::LayOutSource(EGenericObject* source, kit::Vector& d)
{
    // This changes the caller's vector too: Update() stores it as the direction at joint 0, so the
    // hose leaves the source level.
    d.z = 0.0f;
    const float angle = HeadingDegrees(d);
    if (kit::Entity* entity = source->GetEntity())
    {
        // Replaces the entity's whole rotation by a turn about the z axis, which drops any tilt.
        kit::Matrix3 heading;
        MakeRotationZDegrees(angle, heading);
        entity->SetRotationMatrix(heading);
    }
    if (mSourceConnector == nullptr)
        return;
    kit::Vector at;
    // At a connector vehicle the piece sits 4 units behind the start. At other sources it is
    // placed from the source's position, 19 ahead and 45 up.
    if (IsHoseConnectorVehicle(source))
        at = mStart - source->GetRotation() * kForward * 4.0f;
    else
    {
        at = source->GetPosition() + d * 19.0f;
        at.z += 45.0f;
    }
    mSourceConnector->SetPosition(at);
    mSourceConnector->SetOrientation(kit::Vector(angle, 0.0f, 0.0f));
}

void EFirehose::BuildCurve(int32_t segment)
{
    const kit::Vector& p0 = mJoints[segment];
    const kit::Vector& p1 = mJoints[segment + 1];
    // The tangents grow with the distance between the joints, so short pieces do not loop, and the
    // cap keeps long ones from bulging.
    const float m = std::min((p1 - p0).Length(), kMaxTangentLength);
    const HermiteCurve curve(p0, p1, mJointDirections[segment] * m, mJointDirections[segment + 1] * m);
    kit::Vector* points = &mCurve[segment * kPointsPerSegment];
    for (int32_t j = 0; j < kPointsPerSegment; ++j)
    {
        // Runs from 0 to 1 with both ends included, so the last point of a segment and the first
        // of the next lie at the same joint.
        const float s = static_cast<float>(j) / static_cast<float>(kPointsPerSegment - 1);
        kit::Vector point = curve.At(s);
        // a sag of a tenth of the tangent length in the middle, none at the
        // ends; never below the ground
        point.z += ((s - 0.5f) * (s - 0.5f) - 0.25f) * m * 0.4f;
        point.z = std::max(point.z, HoseGroundAt(point));
        points[j] = point;
    }
}

// Writes two vertices for each curve point, one on either side, as a triangle strip. The earlier
// segment's curve must be built already, because the first point here takes its direction from it.
void EFirehose::WriteRibbon(int32_t segment, const kit::Vector& camera)
{
    const std::shared_ptr<kit::MeshBuffer>& mesh = mMeshes[segment];
    if (mesh == nullptr)
        return;
    // Without the lock nothing is written and the segment keeps its present visibility.
    uint8_t* out = mesh->LockVertices(0, kVerticesPerSegment);
    if (out == nullptr)
        return;
    const kit::Vector* points = &mCurve[segment * kPointsPerSegment];
    const uint8_t colour[4] = {255, 255, 255, 255};
    auto put = [&](const kit::Vector& p, float u)
    {
        const float values[5] = {p.x, p.y, p.z, u, g_hoseTextureV};
        std::memcpy(out, values, sizeof(values));
        std::memcpy(out + 20, colour, sizeof(colour));
        out += kVertexBytes;
    };
    for (int32_t j = 0; j < kPointsPerSegment; ++j)
    {
        const kit::Vector& p = points[j];
        kit::Vector previous;
        if (j > 0)
            previous = points[j - 1];
        else if (segment == 0)
            previous = mStart;
        else
            previous = mCurve[(segment - 1) * kPointsPerSegment + kPointsPerSegment - 2];
        // The last point has no successor and uses the joint at its end, so its direction comes
        // from the point before it.
        const kit::Vector next = j + 1 < kPointsPerSegment ? points[j + 1] : mJoints[segment + 1];
        // At right angles both to the line of sight and to the hose, which turns the flat ribbon
        // towards the camera.
        const kit::Vector side = (p - camera).Cross(next - previous).Normalized();
        put(p - side * kHalfWidth, 0.0f);
        put(p + side * kHalfWidth, 1.0f);
        // The texture repeats every ten points. The value runs on through the segments and from
        // one hose to the next.
        g_hoseTextureV += 0.1f;
    }
    mesh->UnlockVertices();
    if (mMeshObjects[segment] != nullptr)
        mMeshObjects[segment]->SetVisibleBitmask(0xFFFFFFFFu);
}

void EFirehose::HideSegments(int32_t fromSegment)
{
    for (int32_t i = std::max(fromSegment, 0); i < kSegments; ++i)
    {
        if (mMeshObjects[i] != nullptr)
            mMeshObjects[i]->SetVisibleBitmask(0);
    }
}

// Order matters here: the state is chosen from the joints of the last update, then new joints are
// laid, then changed curves are built, and the ribbons are written last.
void EFirehose::Update()
{
    EPerson* person = GetPerson();
    EGenericObject* source = GetSource();
    // With an end missing nothing changes, and the hose stays as it was last drawn.
    if (person == nullptr || source == nullptr)
        return;
    mFresh = false;
    kit::Vector d = (source->GetRotation() * kForward).Normalized();
    if (mState == 0)
        PlaceStart(source, d);

    kit::Entity* equipment = person->GetEquipmentEntity();
    if (equipment == nullptr)
    {
        // The ribbons are hidden while the person holds no equipment, but state and joints are
        // kept for when it returns.
        HideSegments(0);
        return;
    }
    // The hose ends 10 units behind the equipment along its own x axis.
    mEnd = equipment->GetPosition() + equipment->GetRotationMatrix() * kit::Vector(-10.0f, 0.0f, 0.0f);

    const int32_t previousState = mState;
    // A reset lays the hose out anew as a single piece. It skips the distance tests, which would
    // read joints from before the reset.
    if (mReset)
    {
        mState = 0;
        mReset = false;
    }
    else
    {
        // exactly 600 keeps the state unless the last test applies
        const float length = (mEnd - mStart).Length();
        if (length < kSegmentLength)
            mState = 0;
        if (length > kSegmentLength)
            mState = 1;
        // Joint 1 is still that of the last update. If it lies 500 from the start, an end 1050 out
        // is 550 from it and state 1 stays; at 1150 it is 650 away and a second joint is due. This
        // test comes last, so it overrides the two above.
        if ((mEnd - mJoints[1]).Length() > kSegmentLength)
            mState = 2;
    }
    // Must come before the direction is stored for joint 0, as it flattens d.
    if (mState == 0)
        LayOutSource(source, d);

    // Copied before the joints are overwritten; the comparison below decides by them which curves
    // to rebuild.
    kit::Vector oldJoints[4];
    kit::Vector oldDirections[4];
    std::copy(std::begin(mJoints), std::end(mJoints), oldJoints);
    std::copy(std::begin(mJointDirections), std::end(mJointDirections), oldDirections);

    mJoints[0] = mStart;
    mJointDirections[0] = d;
    const kit::Vector g = equipment->GetDirection();

    // The hose has grown: a new joint is laid at four fifths of the curve from the last joint to
    // the end and dropped to the ground. Its direction is the curve's own there, so the hose keeps
    // its shape as it is split. Going from state 1 to 2, k is 1 and joint 2 is laid.
    if (mState > previousState)
    {
        const int32_t k = previousState;
        const float length = std::min((mEnd - mJoints[k]).Length(), kMaxTangentLength);
        const HermiteCurve curve(mJoints[k], mEnd, mJointDirections[k] * length, g * length);
        kit::Vector joint = curve.At(0.8f);
        joint.z = HoseGroundAt(joint);
        mJoints[k + 1] = joint;
        mJointDirections[k + 1] = curve.Derivative(0.8f).Normalized();
    }

    // Two ground points on the hose's line around the newest joint, 100 before and 150 after it.
    // Joint 1 fills entries 0 and 1, joint 2 entries 2 and 3.
    if (mState >= 1)
    {
        const int32_t k = mState;
        kit::Vector before = mJoints[k] - mJointDirections[k] * 100.0f;
        before.z = HoseGroundAt(before);
        kit::Vector after = mJoints[k] + mJointDirections[k] * 150.0f;
        after.z = HoseGroundAt(after);
        mWaypoints[2 * (k - 1)] = before;
        mWaypoints[2 * (k - 1) + 1] = after;
        // With one joint the second pair repeats the point after it, so joint 2's entries hold a
        // usable place.
        if (k == 1)
        {
            mWaypoints[2] = after;
            mWaypoints[3] = after;
        }
    }
    else
    {
        for (kit::Vector& waypoint : mWaypoints)
            waypoint = mStart;
    }

    // The end follows the last laid joint, and the joints after that fall together with it. In
    // state 1, joint 2 is thus the moving end, which IsBeyondReach() relies on. State 2 puts the
    // end at index 3, the last one.
    mJoints[mState + 1] = mEnd;
    mJointDirections[mState + 1] = g;
    for (int32_t j = mState + 2; j < 4; ++j)
        mJoints[j] = mEnd;

    for (int32_t i = 0; i < kSegments; ++i)
    {
        // A segment whose far joint and direction have not changed keeps its points, which saves a
        // ground query for each of them.
        if (!SamePoint(mJoints[i + 1], oldJoints[i + 1]) ||
            !SamePoint(mJointDirections[i + 1], oldDirections[i + 1]))
            BuildCurve(i);
    }

    const EScene* scene = EScene::GetInstance();
    const ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    const kit::Vector eye = camera != nullptr ? camera->GetPosition() : kit::Vector(0.0f, 0.0f, 0.0f);
    // Written on every update, even for unchanged curves, because the ribbon turns with the
    // camera. State 0 has one segment, state 2 has three.
    for (int32_t i = 0; i <= mState; ++i)
    {
        WriteRibbon(i, eye);
        // the texture repeats: dropping whole units keeps the precision
        if (g_hoseTextureV > kMaxTextureV)
            g_hoseTextureV -= std::floor(g_hoseTextureV);
    }
    HideSegments(mState + 1);

    for (int32_t j = 0; j < 2; ++j)
    {
        kit::Entity* connector = mJointConnectors[j];
        if (connector == nullptr)
            continue;
        // Connector j belongs to joint j + 1. It is moved in every state but shown only where that
        // joint has been laid.
        const kit::Vector& direction = mJointDirections[j + 1];
        connector->SetPosition(mJoints[j + 1] + direction * 5.0f);
        connector->SetOrientation(kit::Vector(HeadingDegrees(direction), 0.0f, 0.0f));
        connector->SetVisibleBitmask(j < mState ? 0xFFFFFFFFu : 0u);
    }
}

// Tells which piece a ground position lies along: 1 up to the first joint, 2 up to the second, 0
// for neither or for a hose without joints. Only the position along the line counts, not the
// distance from it.
int32_t EFirehose::GetSegmentAt(float x, float y) const
{
    if (mState == 0)
        return 0;
    EScene* scene = EScene::GetInstance();
    const float z = scene != nullptr ? scene->GetGrid().GetGroundHeight(kit::Vector(x, y, 32000.0f)) : 0.0f;
    const kit::Vector p(x, y, z);
    const kit::Vector first = mJoints[1] - mStart;
    const float firstLength = first.LengthSquared();
    // The fraction of the way to joint 1. With the joint 500 out, a point at 250 gives 0.5 and
    // segment 1, while one at 600 gives 1.2 and goes on to the next test. Points behind the start
    // are negative and also count as 1.
    if (firstLength > 0.0f && (p - mStart).Dot(first) / firstLength < 1.0f)
        return 1;
    if (mState == 2)
    {
        const kit::Vector second = mJoints[2] - mJoints[1];
        const float secondLength = second.LengthSquared();
        if (secondLength > 0.0f && (p - mJoints[1]).Dot(second) / secondLength < 1.0f)
            return 2;
    }
    return 0;
}

// The index counts joints from 1. For any other index a and b are left as they were.
bool EFirehose::GetJointWaypoints(int32_t index, kit::Vector& a, kit::Vector& b) const
{
    if (index != 1 && index != 2)
        return false;
    a = mWaypoints[2 * (index - 1)];
    b = mWaypoints[2 * (index - 1) + 1];
    return true;
}

bool EFirehose::IsBeyondReach(const kit::Vector& point) const
{
    // Measured from joint 2, which is the hose's end in state 1 and the second laid joint in state
    // 2. A hose without joints sets no limit.
    return mState > 0 && (point - mJoints[2]).Length() > kSegmentLength;
}

// A holder without a hose, or whose hose the scene does not know, is not limited and gets false.
bool EFirehose::IsBeyondReachOf(const EGenericObject* holder, const kit::Vector& point)
{
    const EScene* scene = EScene::GetInstance();
    if (holder == nullptr || scene == nullptr || holder->GetFirehoseId() == -1)
        return false;
    const EFirehose* hose = scene->GetFirehose(holder->GetFirehoseId());
    return hose != nullptr && hose->IsBeyondReach(point);
}

// The order of the fields is the record's format, and SerializeFrom() must read them in the same
// order.
bool EFirehose::SerializeTo(EArchive* archive)
{
    float v[3];
    archive->WriteInt(mId);
    archive->WriteUChar(mReset ? 1 : 0);
    for (const kit::Vector& joint : mJoints)
    {
        ToFloats(joint, v);
        archive->WriteVector(v);
    }
    // An end that no longer exists is saved as -1, so its old id cannot be matched to another
    // object on loading.
    archive->WriteInt(GetSource() != nullptr ? mSourceId : -1);
    archive->WriteInt(GetPerson() != nullptr ? mPersonId : -1);
    ToFloats(mStart, v);
    archive->WriteVector(v);
    for (const kit::Vector& point : mCurve)
    {
        ToFloats(point, v);
        archive->WriteVector(v);
    }
    ToFloats(mEnd, v);
    archive->WriteVector(v);
    for (const kit::Vector& direction : mJointDirections)
    {
        ToFloats(direction, v);
        archive->WriteVector(v);
    }
    for (const kit::Vector& waypoint : mWaypoints)
    {
        ToFloats(waypoint, v);
        archive->WriteVector(v);
    }
    archive->WriteInt(mState);
    WriteConnector(archive, mSourceConnector);
    WriteConnector(archive, mJointConnectors[0]);
    WriteConnector(archive, mJointConnectors[1]);
    // Stays at the very end, as records from before this field stop here.
    archive->WriteUChar(mFresh ? 1 : 0);
    return true;
}

bool EFirehose::SerializeFrom(EArchive* archive)
{
    // The whole record is read aside; only a record that arrived whole and
    // holds a state the hose knows replaces the hose's.
    struct Scratch
    {
        int32_t id = -1;
        uint8_t reset = 1;
        float joints[4][3] = {};
        int32_t sourceId = -1;
        int32_t personId = -1;
        float start[3] = {};
        float curve[kSegments * kPointsPerSegment][3] = {};
        float end[3] = {};
        float directions[4][3] = {};
        float waypoints[4][3] = {};
        int32_t state = 0;
        ConnectorPlacement connectors[3];
        uint8_t fresh = 1;
    };
    // On the heap because of the size of the curve array.
    auto scratch = std::make_unique<Scratch>();
    Scratch& s = *scratch;
    // After the first failed read ok stays false and no further field is read.
    bool ok = archive->ReadInt(&s.id) > 0 && archive->ReadUChar(&s.reset) > 0;
    for (auto& joint : s.joints)
        ok = ok && archive->ReadVector(joint) > 0;
    ok = ok && archive->ReadInt(&s.sourceId) > 0 && archive->ReadInt(&s.personId) > 0 &&
         archive->ReadVector(s.start) > 0;
    for (auto& point : s.curve)
        ok = ok && archive->ReadVector(point) > 0;
    ok = ok && archive->ReadVector(s.end) > 0;
    for (auto& direction : s.directions)
        ok = ok && archive->ReadVector(direction) > 0;
    for (auto& waypoint : s.waypoints)
        ok = ok && archive->ReadVector(waypoint) > 0;
    ok = ok && archive->ReadInt(&s.state) > 0;
    for (ConnectorPlacement& connector : s.connectors)
        ok = ok && ReadConnector(archive, connector);
    // Older records lack this value, and it then keeps its default of 1.
    if (ok && archive->GetVersion() >= kFirehoseSaveFirstWithFresh)
        ok = archive->ReadUChar(&s.fresh) > 0;
    // The state is used as an index into joints, curves and meshes, so a value outside 0 to 2 must
    // not get in. On false the hose is unchanged, but the archive has been read on.
    if (!ok || s.state < 0 || s.state > 2)
        return false;

    mId = s.id;
    mReset = s.reset != 0;
    for (int32_t j = 0; j < 4; ++j)
    {
        mJoints[j] = FromFloats(s.joints[j]);
        mJointDirections[j] = FromFloats(s.directions[j]);
        mWaypoints[j] = FromFloats(s.waypoints[j]);
    }
    mStart = FromFloats(s.start);
    // The points are needed as saved: Update() rebuilds only segments whose far joint has moved,
    // so a hose at rest is drawn from these.
    for (int32_t i = 0; i < kSegments * kPointsPerSegment; ++i)
        mCurve[i] = FromFloats(s.curve[i]);
    mEnd = FromFloats(s.end);
    mState = s.state;
    mFresh = s.fresh != 0;
    // the ends as the scene has them now; one it does not know is none
    const EScene* scene = EScene::GetInstance();
    // Persons and objects must be in the scene before the hose is read, or its ends are lost. Only
    // the hose's side is set here; the ends' own hose ids are not.
    mSourceId = scene != nullptr && s.sourceId >= 0 && scene->GetGenericObject(s.sourceId) != nullptr
                    ? s.sourceId
                    : -1;
    mPersonId =
        scene != nullptr && s.personId >= 0 && scene->GetPerson(s.personId) != nullptr ? s.personId : -1;
    // Same order as in SerializeTo(): the source first, then the two joints. Visibility is left to
    // the next Update().
    PlaceConnector(mSourceConnector, s.connectors[0]);
    PlaceConnector(mJointConnectors[0], s.connectors[1]);
    PlaceConnector(mJointConnectors[1], s.connectors[2]);
    return true;
}
