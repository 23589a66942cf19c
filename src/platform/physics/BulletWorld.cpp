/*
 * Implements the physics world on the Bullet library. Each body is a BodyData record, found by id,
 * that holds its shapes, motion state and rigid body; Bullet's user pointer leads back to it, so
 * callbacks and contact scans can reach ids, materials and flags. Callers see the frame a body was
 * described in while Bullet works in a centre-of-mass frame, and BodyFrame and SetBodyFrame
 * convert between the two. Step hands over owed smooth impulses, runs the simulation, caps spins
 * and then gathers new touches for TakeContacts. MakeBulletWorld installs the process-wide hooks
 * before it builds a world.
 */
#include "platform/physics/BulletWorld.h"

#include "platform/physics/PhysWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

namespace phys
{

namespace
{

// ---- the allocation counters

struct Counters
{
    // Held for each change and for the copy handed out, so that the totals a reader gets belong
    // together.
    std::mutex lock;
    BulletMemoryCounters values;
};

Counters& GetCounters()
{
    // Not deleted at exit, so a block freed while static objects are being destroyed still finds
    // its counters.
    static Counters* counters = new Counters();
    return *counters;
}

// Each block carries its size in front of what Bullet sees.
constexpr size_t kBlockHeader = 16;

// The caller's block starts 16 bytes into the one from malloc. A request for 100 bytes takes 116,
// stores 100 at the front and returns the address 16 further on, which keeps a 16-byte alignment
// if malloc gave one. A failed malloc returns null and is not counted.
void* CountedAlloc(size_t size)
{
    void* raw = std::malloc(size + kBlockHeader);
    if (raw == nullptr)
        return nullptr;
    *static_cast<size_t*>(raw) = size;
    Counters& counters = GetCounters();
    {
        std::lock_guard<std::mutex> guard(counters.lock);
        BulletMemoryCounters& c = counters.values;
        c.bytesHeld += static_cast<int64_t>(size);
        ++c.blocksHeld;
        ++c.allocations;
        c.highWater = std::max(c.highWater, c.bytesHeld);
    }
    return static_cast<char*>(raw) + kBlockHeader;
}

// Takes blocks made by CountedAlloc and no others: the size is read from the header in front of
// the block, and the address given to free is the header's, not the block's.
void CountedFree(void* block)
{
    if (block == nullptr)
        return;
    void* raw = static_cast<char*>(block) - kBlockHeader;
    const size_t size = *static_cast<size_t*>(raw);
    Counters& counters = GetCounters();
    {
        std::lock_guard<std::mutex> guard(counters.lock);
        counters.values.bytesHeld -= static_cast<int64_t>(size);
        --counters.values.blocksHeld;
    }
    std::free(raw);
}

// ---- conversions

btVector3 ToBt(const kit::Vector& v)
{
    return btVector3(v.x, v.y, v.z);
}

kit::Vector FromBt(const btVector3& v)
{
    return kit::Vector(v.x(), v.y(), v.z());
}

btMatrix3x3 ToBt(const kit::Matrix3& m)
{
    // btMatrix3x3 takes its nine values row by row, so m[0] to m[2] become the first row.
    return btMatrix3x3(m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
}

kit::Matrix3 FromBt(const btMatrix3x3& m)
{
    kit::Matrix3 out;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            out(row, column) = m[row][column];
    }
    return out;
}

// The skin of meshes and height fields: bodies rest this far above them.
constexpr float kContactMargin = 0.01f;
// Points of a pair closer than this count as touching.
constexpr float kTouchDistance = 0.01f;
constexpr float kDefaultMaxAngularVelocity = 7.0f;
// Contact markers: a short line along the normal.
constexpr float kContactMarkerLength = 0.1f;

// A cooked mesh: the vertex and index arrays with Bullet's tree over them.
class BulletMesh : public TriangleMesh
{
public:
    // Its address is what counts, not its value: CreateBody compares it with a mesh's kind before
    // casting down to BulletMesh.
    static const char kKind;

    // Fills the member arrays first, because Bullet's index array keeps pointers into them and
    // does not copy. They must not be resized or assigned again while the shape lives.
    BulletMesh(const std::vector<float>& vertices, const std::vector<uint32_t>& indices)
    {
        mKind = &kKind;
        mVertices = vertices;
        mIndices = indices;
        btIndexedMesh part;
        // Three indices make a triangle and three floats a vertex: a cube given as 36 indices and
        // 24 floats has 12 triangles and 8 vertices, with a stride of 12 bytes in both arrays.
        part.m_numTriangles = static_cast<int>(mIndices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = static_cast<int>(mVertices.size() / 3);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mVertices.data());
        part.m_vertexStride = 3 * sizeof(float);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        mArray.addIndexedMesh(part, PHY_INTEGER);
        mShape = std::make_unique<btBvhTriangleMeshShape>(&mArray, true);
        mShape->setMargin(kContactMargin);
        // contacts on the edges between two triangles take the faces'
        // normals, so that bodies slide over them without bumps
        btGenerateInternalEdgeInfo(mShape.get(), &mEdges);
    }
    btCollisionShape* GetShape() const { return mShape.get(); }

private:
    // Declared before the shape that points at it, so it is destroyed after the shape.
    btTriangleIndexVertexArray mArray;
    std::unique_ptr<btBvhTriangleMeshShape> mShape;
    btTriangleInfoMap mEdges;
};

const char BulletMesh::kKind = 0;

class BulletWorld;

// The record behind a BodyId. Members are destroyed in reverse order, so the rigid body goes
// before its motion state, and both go before the compound and the child shapes that they refer
// to. Keep that order when adding members.
struct BodyData : BodyLabels
{
    // Lets the process-wide contact callback find the materials of the world this body lives in.
    BulletWorld* world = nullptr;
    BodyId id = kNoBody;
    uint32_t flags = 0;
    // The sum of the shapes' masses. It is kept while the body is kinematic and Bullet holds 0, so
    // that ApplyFlags can give it back; a static body has 0.
    float mass = 0.0f;
    btVector3 inertia{0.0f, 0.0f, 0.0f};
    bool isStatic = false;
    // a mesh or height field keeps the body static or kinematic
    bool mustStayStill = false;
    // the centre-of-mass frame in the body's frame
    btTransform centre = btTransform::getIdentity();
    float maxAngularVelocity = kDefaultMaxAngularVelocity;
    // smooth impulses owed to the next step, at the centre of mass
    btVector3 smoothImpulse{0.0f, 0.0f, 0.0f};
    btVector3 smoothAngularImpulse{0.0f, 0.0f, 0.0f};
    // True while the id is in mSmoothPending, so that several smooth impulses before one step add
    // up but list the body once.
    bool smoothPending = false;
    // One entry for each child of the compound, in the same order, so a child's index from a
    // contact can be used here directly.
    std::vector<int32_t> childMaterials;
    std::vector<std::unique_ptr<btCollisionShape>> ownedShapes;
    // Shared references that keep cooked meshes alive as long as the body uses their shapes, even
    // after the caller has dropped them.
    std::vector<std::shared_ptr<const TriangleMesh>> meshes;
    std::vector<std::shared_ptr<const HeightFieldDesc>> fields;
    // Samples in Bullet's order. The terrain shape keeps a pointer to them; when the outer vector
    // grows, the inner ones are moved and their buffers stay where they are.
    std::vector<std::vector<short>> heights;
    std::unique_ptr<btCompoundShape> compound;
    // the compound, or a single mesh or height field (whose inner edges
    // Bullet smooths only when it is the body's own shape)
    btCollisionShape* root = nullptr;
    std::unique_ptr<btTriangleInfoMap> edges;
    // the height field whose inner edges are found at the body's first
    // contact: a 257 x 257 field took a tenth of a program's start under
    // the sanitizers, and a field that nothing touches needs none
    btHeightfieldTerrainShape* edgesOwed = nullptr;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    // The joints this body is an end of. ReleaseBody goes through them, since a constraint must
    // not outlive either of its bodies.
    std::vector<JointId> joints;
};

// Collects Bullet's debug output as our lines.
class DebugCollector : public btIDebugDraw
{
public:
    // Set while GetDebugGeometry runs and null otherwise; with null, whatever Bullet draws is
    // dropped.
    DebugGeometry* out = nullptr;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override
    {
        (void)color;
        if (out != nullptr)
            out->lines.push_back(DebugLine{FromBt(from), FromBt(to), kDebugShapeColor});
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
                          const btVector3& color) override
    {
        (void)distance;
        (void)lifeTime;
        (void)color;
        if (out != nullptr)
            out->lines.push_back(
                DebugLine{FromBt(point), FromBt(point + normal * kContactMarkerLength), kDebugContactColor});
    }
    void reportErrorWarning(const char* text) override { (void)text; }
    void draw3dText(const btVector3& location, const char* text) override
    {
        (void)location;
        (void)text;
    }
    void setDebugMode(int mode) override { mMode = mode; }
    int getDebugMode() const override { return mMode; }

private:
    int mMode = DBG_DrawWireframe | DBG_DrawContactPoints;
};

// Relies on CreateBody having stored a BodyData in the user pointer; a null object or a null
// pointer gives null.
const BodyData* DataOf(const btCollisionObject* object)
{
    return object != nullptr ? static_cast<const BodyData*>(object->getUserPointer()) : nullptr;
}

// Bodies and joints are named by ids that count up from 1. A call with an id that is not found
// changes nothing, so callers may hold on to the id of a released body.
class BulletWorld : public LabelledWorld
{
public:
    BulletWorld();
    ~BulletWorld() override;

    void SetGravity(const kit::Vector& gravity) override
    {
        mGravity = gravity;
        mDynamics->setGravity(ToBt(gravity));
    }
    kit::Vector GetGravity() const override { return mGravity; }

    int32_t GetMaterialCount() const override { return static_cast<int32_t>(mMaterials.size()); }
    bool GetMaterial(int32_t index, Material& out) const override
    {
        if (index < 0 || index >= GetMaterialCount())
            return false;
        out = mMaterials[static_cast<size_t>(index)];
        return true;
    }
    // Contacts look materials up by index as their points are reported, so a change also reaches
    // bodies that already exist. An index out of range is ignored.
    void SetMaterial(int32_t index, const Material& material) override
    {
        if (index >= 0 && index < GetMaterialCount())
            mMaterials[static_cast<size_t>(index)] = material;
    }
    // Returns the new index, or -1 once kMaxMaterials are held. The constructor makes material 0,
    // so the first call returns 1.
    int32_t CreateMaterial(const Material& material) override
    {
        if (mMaterials.size() >= kMaxMaterials)
            return -1;
        mMaterials.push_back(material);
        return GetMaterialCount() - 1;
    }
    // The material a contact uses: the shape's, or material 0.
    const Material& MaterialAt(int32_t index) const
    {
        // Entry 0 is there from the constructor on and no method removes entries, so the fallback
        // can be relied on. With three materials, both -1 and 3 give material 0.
        return index >= 0 && index < GetMaterialCount() ? mMaterials[static_cast<size_t>(index)]
                                                        : mMaterials[0];
    }

    std::shared_ptr<const TriangleMesh> CookTriangleMesh(const std::vector<float>& vertices,
                                                         const std::vector<uint32_t>& indices) override
    {
        if (!IsValidMeshData(vertices, indices))
            return nullptr;
        return std::make_shared<BulletMesh>(vertices, indices);
    }

    BodyId CreateBody(const BodyDesc& desc) override;
    void ReleaseBody(BodyId body) override;
    bool HasBody(BodyId body) const override { return mBodies.count(body) != 0; }
    int32_t GetBodyCount() const override { return static_cast<int32_t>(mBodies.size()); }

    void SetPosition(BodyId body, const kit::Vector& position) override;
    kit::Vector GetPosition(BodyId body) const override;
    void SetOrientation(BodyId body, const kit::Matrix3& rotation) override;
    kit::Matrix3 GetOrientation(BodyId body) const override;
    void MoveKinematic(BodyId body, const kit::Vector& position) override;
    void MoveKinematicOrientation(BodyId body, const kit::Matrix3& rotation) override;

    void SetLinearVelocity(BodyId body, const kit::Vector& velocity) override;
    kit::Vector GetLinearVelocity(BodyId body) const override;
    void SetAngularVelocity(BodyId body, const kit::Vector& velocity) override;
    kit::Vector GetAngularVelocity(BodyId body) const override;
    void SetDamping(BodyId body, float linear, float angular) override;
    void SetMaxAngularVelocity(BodyId body, float value) override;
    float GetMass(BodyId body) const override;

    void AddForce(BodyId body, const kit::Vector& force, int32_t mode, bool wake) override;
    void AddForceAtPosition(BodyId body, const kit::Vector& force, const kit::Vector& position, int32_t mode,
                            bool wake) override;

    bool IsSleeping(BodyId body) const override;
    void WakeUp(BodyId body, float counter = kDefaultWakeCounter) override;
    void PutToSleep(BodyId body) override;
    void SetSleepVelocities(BodyId body, float linear, float angular) override;
    float GetSleepLinearVelocity(BodyId body) const override;
    float GetSleepAngularVelocity(BodyId body) const override;

    void RaiseFlags(BodyId body, uint32_t flags) override;
    void ClearFlags(BodyId body, uint32_t flags) override;
    uint32_t GetFlags(BodyId body) const override;

    JointId CreateHingeJoint(BodyId a, BodyId b, const kit::Vector& anchor, const kit::Vector& axis,
                             float low, float high) override;
    JointId CreateFixedJoint(BodyId a, BodyId b) override;
    void ReleaseJoint(JointId joint) override;
    int32_t GetJointCount() const override { return static_cast<int32_t>(mJoints.size()); }

    void Step(float dt) override;
    void TakeContacts(std::vector<Contact>& out) override
    {
        // Contacts pile up over several steps until they are taken here; the copy leaves both
        // vectors their storage.
        out.assign(mContacts.begin(), mContacts.end());
        mContacts.clear();
    }

    bool Raycast(const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                 kit::Vector& impact, kit::Vector& normal, float& distance,
                 RayShapes shapes = RayShapes::kAll) const override;

    void GetDebugGeometry(DebugGeometry& out) const override;

private:
    struct Joint
    {
        BodyId a = kNoBody;
        BodyId b = kNoBody;
        std::unique_ptr<btTypedConstraint> constraint;
    };
    // A touching pair's first manifold in this step.
    struct Touch
    {
        uint64_t key = 0;
        int32_t manifold = 0;
        // Pair first, manifold index second: after sorting, the manifolds of one pair lie side by
        // side with the lowest index in front.
        bool operator<(const Touch& o) const { return key != o.key ? key < o.key : manifold < o.manifold; }
    };

    BodyData* Find(BodyId body);
    const BodyData* Find(BodyId body) const;
    BodyLabels* FindLabels(BodyId body) override { return Find(body); }
    bool IsDynamic(const BodyData& data) const
    {
        // Follows the flags, so a body stops or starts being dynamic when the kinematic flag is
        // raised or cleared.
        return !data.isStatic && (data.flags & kFlagKinematic) == 0;
    }
    // The body's frame from its centre-of-mass frame and back.
    static btTransform BodyFrame(const BodyData& data)
    {
        // Bullet's transform is the body's frame times centre, so the inverse of centre takes it
        // back. For an unrotated body at x = 10 with its centre of mass at x = 2 inside it, Bullet
        // holds 12 and this gives 10.
        return data.body->getWorldTransform() * data.centre.inverse();
    }
    void SetBodyFrame(BodyData& data, const btTransform& frame);
    void ApplyFlags(BodyData& data, uint32_t oldFlags);
    void ApplyForce(BodyData& data, const btVector3& force, const btVector3* point, int32_t mode, bool wake);
    void FindContacts(float dt);

    kit::Vector mGravity{0.0f, 0.0f, -14.715f};
    std::vector<Material> mMaterials;
    // The dynamics world keeps pointers to these four, so they are declared before it and outlive
    // it.
    btDefaultCollisionConfiguration mConfiguration;
    btCollisionDispatcher mDispatcher{&mConfiguration};
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    std::unique_ptr<btDiscreteDynamicsWorld> mDynamics;
    // Mutable because the const GetDebugGeometry has to point it at the caller's output.
    mutable DebugCollector mDebug;
    // The records sit behind unique_ptr so that their addresses hold when the map grows: Bullet's
    // user pointers lead to them.
    std::unordered_map<BodyId, std::unique_ptr<BodyData>> mBodies;
    BodyId mNextId = 1;
    std::unordered_map<JointId, Joint> mJoints;
    JointId mNextJoint = 1;
    // Ids rather than pointers, so that a body released before the next step is just not found
    // there.
    std::vector<BodyId> mSmoothPending;
    // the pairs that touched in the last step, sorted, and this step's
    std::vector<uint64_t> mTouching;
    std::vector<uint64_t> mNowTouching;
    // This list and mNowTouching are filled afresh in FindContacts; as members they keep their
    // storage from step to step.
    std::vector<Touch> mTouches;
    std::vector<Contact> mContacts;
};

// Gives the same key whichever way round the bodies come. Bodies 7 and 3 give low 3 and high 7, so
// 0x0000000300000007; ReleaseBody takes the two halves apart again.
uint64_t PairKey(BodyId a, BodyId b)
{
    const uint32_t low = static_cast<uint32_t>(std::min(a, b));
    const uint32_t high = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(low) << 32) | high;
}

// The material of the shape a contact point belongs to: the compound's
// child that holds it, found by walking up to the body's own wrapper.
int32_t ContactMaterial(const btCollisionObjectWrapper* wrapper)
{
    const BodyData* data = DataOf(wrapper->getCollisionObject());
    if (data == nullptr || data->childMaterials.empty())
        return 0;
    // Here the body's own shape is its one mesh or height field, so there is one material and no
    // child index to look for.
    if (data->root != data->compound.get())
        return data->childMaterials[0];
    const btCollisionObjectWrapper* child = wrapper;
    // A triangle of a mesh has a wrapper of its own whose index is the triangle's, not the
    // child's. The walk therefore stops at the wrapper directly below the body's outermost one,
    // whose index is the place in the compound.
    while (child->m_parent != nullptr && child->m_parent->m_parent != nullptr)
        child = child->m_parent;
    int32_t index = 0;
    // A wrapper without a parent, or an index outside the list, leaves child 0.
    if (child->m_parent != nullptr && child->m_index >= 0 &&
        child->m_index < static_cast<int32_t>(data->childMaterials.size()))
        index = child->m_index;
    return data->childMaterials[static_cast<size_t>(index)];
}

const Material& MaterialOf(const btCollisionObjectWrapper* wrapper);

// A height field's inner edges, found when a body first touches it (before
// the contact is adjusted by them).
void FindOwedEdges(const btCollisionObjectWrapper* wrapper)
{
    const btCollisionObject* object = wrapper->getCollisionObject();
    auto* data = object != nullptr ? static_cast<BodyData*>(object->getUserPointer()) : nullptr;
    if (data == nullptr || data->edgesOwed == nullptr)
        return;
    btGenerateInternalEdgeInfo(data->edgesOwed, data->edges.get());
    // Cleared so that later contacts of this body return early above and do not build the map
    // again.
    data->edgesOwed = nullptr;
}

// Friction and restitution of a pair are the averages of the two shapes'.
bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* first, int partId0, int index0,
                    const btCollisionObjectWrapper* second, int partId1, int index1)
{
    FindOwedEdges(first);
    FindOwedEdges(second);
    // either side may be a triangle of a mesh or height field
    btAdjustInternalEdgeContacts(point, second, first, partId1, index1);
    // Such a call acts when its first wrapper is a triangle and otherwise returns at once, so for
    // a box against a mesh one of the two does the work.
    btAdjustInternalEdgeContacts(point, first, second, partId0, index0);
    const Material& a = MaterialOf(first);
    const Material& b = MaterialOf(second);
    // Replaces what Bullet combined from the two bodies' own values, which know one material a
    // body and not one a shape. Frictions of 0.4 and 0.8 give 0.6.
    point.m_combinedFriction = (a.dynamicFriction + b.dynamicFriction) * 0.5f;
    point.m_combinedRestitution = (a.restitution + b.restitution) * 0.5f;
    return true;
}

const Material& MaterialOf(const btCollisionObjectWrapper* wrapper)
{
    // Static because the function returns a reference, which must outlive the call.
    static const Material kDefault;
    const BodyData* data = DataOf(wrapper->getCollisionObject());
    if (data == nullptr || data->world == nullptr)
        return kDefault;
    return data->world->MaterialAt(ContactMaterial(wrapper));
}

std::once_flag s_installOnce;

// These hooks are globals of Bullet shared by the worlds of the process, so they are set once,
// however many worlds are made and on whichever threads.
void InstallProcessHooks()
{
    std::call_once(s_installOnce,
                   []
                   {
                       // Must come before Bullet allocates anything: a block from its default
                       // allocator that was later given to CountedFree would have no size header
                       // in front.
                       btAlignedAllocSetCustom(CountedAlloc, CountedFree);
                       // a woken body may sleep after this long below its
                       // thresholds
                       gDeactivationTime = kDefaultWakeCounter;
                       gContactAddedCallback = OnContactAdded;
                   });
}

BulletWorld::BulletWorld() : mMaterials{Material{}}
{
    mDynamics =
        std::make_unique<btDiscreteDynamicsWorld>(&mDispatcher, &mBroadphase, &mSolver, &mConfiguration);
    mDynamics->setGravity(ToBt(mGravity));
    // With continuous collision on, a body that moves further in one step than the threshold set
    // in CreateBody is swept along its path and does not jump through thin shapes.
    mDynamics->getDispatchInfo().m_useContinuous = true;
    mDynamics->getDispatchInfo().m_allowedCcdPenetration = kContactMargin;
    mDynamics->setDebugDrawer(&mDebug);
}

BulletWorld::~BulletWorld()
{
    // Constraints refer to bodies, so the joints go first. Bullet's world holds plain pointers, so
    // both kinds are taken out of it before their owners destroy them.
    for (auto& [id, joint] : mJoints)
        mDynamics->removeConstraint(joint.constraint.get());
    mJoints.clear();
    for (auto& [id, data] : mBodies)
        mDynamics->removeRigidBody(data->body.get());
    mBodies.clear();
    // Destroyed by hand while the things it points to still exist. The debug drawer is declared
    // after it and would otherwise be gone first.
    mDynamics.reset();
}

BodyData* BulletWorld::Find(BodyId body)
{
    auto it = mBodies.find(body);
    return it == mBodies.end() ? nullptr : it->second.get();
}

const BodyData* BulletWorld::Find(BodyId body) const
{
    auto it = mBodies.find(body);
    return it == mBodies.end() ? nullptr : it->second.get();
}

// Builds the whole record before the world hears of it. A refusal halfway, for an unknown shape
// kind or a mesh of another implementation, returns kNoBody, and the unique_ptr frees what was
// made so far.
BodyId BulletWorld::CreateBody(const BodyDesc& desc)
{
    if (!IsValidBodyDesc(desc))
        return kNoBody;
    auto data = std::make_unique<BodyData>();
    data->world = this;
    data->mUserData = desc.mUserData;
    data->mUserKind = desc.mUserKind;
    data->isStatic = desc.mStatic;
    // Static wins over kinematic: a body described as both does not get the flag.
    data->flags = desc.mKinematic && !desc.mStatic ? kFlagKinematic : 0;
    data->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(desc.mShapes.size()));
    data->compound->setMargin(kContactMargin);

    // The masses in the order of the children, as the centre-of-mass computation below expects
    // them.
    std::vector<btScalar> masses;
    masses.reserve(desc.mShapes.size());
    for (const Shape& shape : desc.mShapes)
    {
        // Stays null for a shape the body owns, which is then the last entry of ownedShapes. A
        // cooked mesh belongs to its BulletMesh and sets this instead.
        btCollisionShape* child = nullptr;
        btTransform local(ToBt(shape.mLocalRotation), ToBt(shape.mLocalPosition));
        switch (shape.mKind)
        {
        case Shape::kBox:
            data->ownedShapes.push_back(std::make_unique<btBoxShape>(ToBt(shape.mHalfExtents)));
            break;
        case Shape::kSphere:
            data->ownedShapes.push_back(std::make_unique<btSphereShape>(shape.mRadius));
            break;
        case Shape::kCapsule:
            // along the second local axis, as Bullet's own capsule
            data->ownedShapes.push_back(std::make_unique<btCapsuleShape>(shape.mRadius, shape.mHeight));
            break;
        case Shape::kMesh:
            if (shape.mMesh)
            {
                // Another implementation's mesh has no Bullet shape inside, and the cast below
                // would be wrong for it.
                if (shape.mMesh->GetKind() != &BulletMesh::kKind)
                    return kNoBody;
                const auto* mesh = static_cast<const BulletMesh*>(shape.mMesh.get());
                data->meshes.push_back(shape.mMesh);
                child = mesh->GetShape();
            }
            else
            {
                // a mesh without triangles stands for the box given
                data->ownedShapes.push_back(std::make_unique<btBoxShape>(ToBt(shape.mHalfExtents)));
            }
            data->mustStayStill = true;
            break;
        case Shape::kHeightField:
        {
            const HeightFieldDesc& field = *shape.mHeightField;
            // Bullet's grid runs along +x (width) and +y (length): our
            // columns run along -y, so they are stored the other way round
            std::vector<short> heights(field.samples.size());
            short low = 0;
            short high = 0;
            for (int32_t a = 0; a < field.rows; ++a)
            {
                for (int32_t b = 0; b < field.columns; ++b)
                {
                    const short h = field.samples[static_cast<size_t>(a) * field.columns + b];
                    // With 3 rows and 4 columns, the sample a = 1, b = 0 is read from index 4,
                    // gets j = 3 and is stored at 3 * 3 + 1 = 10.
                    const int32_t j = field.columns - 1 - b;
                    heights[static_cast<size_t>(j) * field.rows + a] = h;
                    // The first sample sets both limits, so a field that lies wholly above 0 does
                    // not keep 0 as its lowest height.
                    low = (a == 0 && b == 0) ? h : std::min(low, h);
                    high = (a == 0 && b == 0) ? h : std::max(high, h);
                }
            }
            data->heights.push_back(std::move(heights));
            data->fields.push_back(shape.mHeightField);
            const float minHeight = low * field.heightScale;
            // A flat field would have a box without height, so the top is kept at least 0.001
            // above the bottom.
            const float maxHeight = std::max(high * field.heightScale, minHeight + 0.001f);
            // The rows run along x and so are the grid's width. The 2 makes the third axis point
            // up, and the heights are handed over as a pointer, which is why they were stored in
            // the record first.
            auto terrain = std::make_unique<btHeightfieldTerrainShape>(
                field.rows, field.columns, data->heights.back().data(), field.heightScale, minHeight,
                maxHeight, 2, false);
            terrain->setLocalScaling(btVector3(field.rowScale, field.columnScale, 1.0f));
            terrain->setMargin(kContactMargin);
            // The record has room for one edge map, so the first height field of a body gets it.
            if (!data->edges)
            {
                data->edges = std::make_unique<btTriangleInfoMap>();
                data->edgesOwed = terrain.get();
            }
            // Bullet centres the grid on its box: move it back to our origin
            const btVector3 shift((field.rows - 1) * 0.5f * field.rowScale,
                                  -(field.columns - 1) * 0.5f * field.columnScale,
                                  (minHeight + maxHeight) * 0.5f);
            // Goes through the local transform, so a rotated field is shifted along its own axes.
            // For 3 rows and 5 columns at a spacing of 2, the shift is 2 along x and -4 along y.
            local.setOrigin(local * shift);
            data->ownedShapes.push_back(std::move(terrain));
            data->mustStayStill = true;
            break;
        }
        default:
            return kNoBody;
        }
        // boxes keep Bullet's own rounding inside their faces (0.04 m),
        // which rests them calmly on triangles
        if (child == nullptr)
            child = data->ownedShapes.back().get();
        data->compound->addChildShape(local, child);
        data->childMaterials.push_back(shape.mMaterial);
        masses.push_back(shape.mMass);
        data->mass += shape.mMass;
    }
    // Bullet does not simulate moving triangle meshes or height fields, so such a body turns
    // kinematic unless it was described as static.
    if (data->mustStayStill && !desc.mStatic)
        data->flags |= kFlagKinematic;
    data->root = data->compound.get();
    const int32_t kind = desc.mShapes.front().mKind;
    if (desc.mShapes.size() == 1 &&
        (kind == Shape::kHeightField || (kind == Shape::kMesh && !data->meshes.empty())))
    {
        // Without the compound around it the shape would lose its local transform. That goes into
        // centre instead, so Bullet places the shape correctly and BodyFrame still gives the frame
        // the caller knows.
        data->root = data->compound->getChildShape(0);
        data->centre = data->compound->getChildTransform(0);
    }

    btTransform frame(ToBt(desc.mRotation), ToBt(desc.mPosition));
    btScalar bodyMass = 0.0f;
    if (!data->isStatic && !data->mustStayStill)
    {
        // the compound is moved so that its centre of mass is the origin
        btTransform principal;
        btVector3 inertia;
        // Finds the centre of mass, the principal axes and the inertia about them. Bullet takes a
        // body's origin as its centre of mass, so the children move the other way: equal masses at
        // x = 0 and x = 4 put the centre at 2 and the children at -2 and 2.
        data->compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        for (int i = 0; i < data->compound->getNumChildShapes(); ++i)
            data->compound->updateChildTransform(
                i, principal.inverse() * data->compound->getChildTransform(i), false);
        // The false above skips this update for the single children; it is done once after the
        // last.
        data->compound->recalculateLocalAabb();
        data->centre = principal;
        data->inertia = inertia;
        bodyMass = data->mass;
    }
    if (data->isStatic)
        data->mass = 0.0f;

    data->motion = std::make_unique<btDefaultMotionState>(frame * data->centre);
    const bool kinematic = (data->flags & kFlagKinematic) != 0;
    // Mass 0 makes Bullet treat the body as immovable by forces. The true mass and inertia stay in
    // the record for the moment the kinematic flag is cleared.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : bodyMass, data->motion.get(), data->root,
                                                  kinematic ? btVector3(0, 0, 0) : data->inertia);
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.05f;
    info.m_linearSleepingThreshold = kDefaultSleepLinearVelocity;
    info.m_angularSleepingThreshold = kDefaultSleepAngularVelocity;
    // These come from the first shape alone; OnContactAdded puts the average for the touching
    // shapes in their place, contact by contact.
    info.m_friction = MaterialAt(desc.mShapes.front().mMaterial).dynamicFriction;
    info.m_restitution = MaterialAt(desc.mShapes.front().mMaterial).restitution;
    data->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *data->body;
    // The callback flag is what makes Bullet call OnContactAdded for this body's contacts; without
    // it shape materials and edge smoothing would depend on the other body having it.
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                           (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    // Bullet does not read the motion state of a sleeping kinematic body, so MoveKinematic would
    // have no effect on one that fell asleep.
    if (kinematic)
        body.setActivationState(DISABLE_DEACTIVATION);
    if (!data->isStatic && !data->mustStayStill)
    {
        btVector3 centre;
        btScalar radius = 0.0f;
        data->compound->getBoundingSphere(centre, radius);
        btVector3 low, high;
        data->compound->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        // Half the smallest side, but at least 0.01. A size of 1 x 2 x 0.2 gives 0.1: a move
        // longer than that in one step is swept, with a sphere of radius 0.08 that fits inside the
        // body.
        const btScalar smallest = std::max(btScalar(0.01f), std::min({size.x(), size.y(), size.z()}) * 0.5f);
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
        body.setDeactivationTime(0.0f);
    }
    const BodyId id = mNextId++;
    data->id = id;
    // Set before the body joins the world, so that contacts and ray tests find the record from the
    // start.
    body.setUserPointer(data.get());
    mDynamics->addRigidBody(&body);
    mBodies.emplace(id, std::move(data));
    return id;
}

void BulletWorld::ReleaseBody(BodyId body)
{
    BodyData* data = Find(body);
    if (data == nullptr)
        return;
    // A copy, because ReleaseJoint erases from data->joints while this loop runs.
    const std::vector<JointId> joints = data->joints;
    for (JointId joint : joints)
        ReleaseJoint(joint);
    mDynamics->removeRigidBody(data->body.get());
    // a released body is never reported again
    mTouching.erase(std::remove_if(mTouching.begin(), mTouching.end(),
                                   [body](uint64_t key) {
                                       return static_cast<BodyId>(key >> 32) == body ||
                                              static_cast<BodyId>(key & 0xFFFFFFFFu) == body;
                                   }),
                    mTouching.end());
    mContacts.erase(std::remove_if(mContacts.begin(), mContacts.end(),
                                   [body](const Contact& contact)
                                   { return contact.mBodyA == body || contact.mBodyB == body; }),
                    mContacts.end());
    // Destroys the record and the rigid body with it, so this has to follow the removal from
    // Bullet's world.
    mBodies.erase(body);
}

// Moves a body at once. The current, the interpolated and the motion state's transform are set
// together: Bullet derives a kinematic body's velocity from the change between steps, so a jump
// made here adds none, unlike MoveKinematic.
void BulletWorld::SetBodyFrame(BodyData& data, const btTransform& frame)
{
    const btTransform centre = frame * data.centre;
    data.body->setWorldTransform(centre);
    data.body->setInterpolationWorldTransform(centre);
    data.motion->setWorldTransform(centre);
    // Refreshes the broadphase box now, so that a raycast before the next step finds the body at
    // its new place.
    if (data.body->getBroadphaseHandle() != nullptr)
        mDynamics->updateSingleAabb(data.body.get());
}

void BulletWorld::SetPosition(BodyId body, const kit::Vector& position)
{
    if (BodyData* data = Find(body); data != nullptr && IsFinite(position))
    {
        // Works on the body's frame, so the position is that of its origin and not of its centre
        // of mass. Velocities are kept, and a sleeping body stays asleep.
        btTransform frame = BodyFrame(*data);
        frame.setOrigin(ToBt(position));
        SetBodyFrame(*data, frame);
    }
}

kit::Vector BulletWorld::GetPosition(BodyId body) const
{
    const BodyData* data = Find(body);
    return data != nullptr ? FromBt(BodyFrame(*data).getOrigin()) : kit::Vector(0.0f, 0.0f, 0.0f);
}

void BulletWorld::SetOrientation(BodyId body, const kit::Matrix3& rotation)
{
    if (BodyData* data = Find(body))
    {
        btTransform frame = BodyFrame(*data);
        // Turns the body about its origin, so a centre of mass elsewhere moves along: one lying 1
        // along x from the origin ends up 1 on the other side after a half turn about z.
        frame.setBasis(ToBt(rotation));
        SetBodyFrame(*data, frame);
    }
}

kit::Matrix3 BulletWorld::GetOrientation(BodyId body) const
{
    const BodyData* data = Find(body);
    return data != nullptr ? FromBt(BodyFrame(*data).getBasis()) : kit::Matrix3();
}

void BulletWorld::MoveKinematic(BodyId body, const kit::Vector& position)
{
    BodyData* data = Find(body);
    if (data == nullptr || (data->flags & kFlagKinematic) == 0 || !IsFinite(position))
        return;
    // the motion state is read at the start of the next step
    btTransform target;
    // Starts from the pending target and not from where the body is now, so a position and an
    // orientation set before the same step are both kept.
    data->motion->getWorldTransform(target);
    target = target * data->centre.inverse();
    target.setOrigin(ToBt(position));
    data->motion->setWorldTransform(target * data->centre);
}

void BulletWorld::MoveKinematicOrientation(BodyId body, const kit::Matrix3& rotation)
{
    BodyData* data = Find(body);
    // Other bodies are left alone: for a dynamic one Bullet writes the motion state and does not
    // read it.
    if (data == nullptr || (data->flags & kFlagKinematic) == 0)
        return;
    btTransform target;
    data->motion->getWorldTransform(target);
    target = target * data->centre.inverse();
    target.setBasis(ToBt(rotation));
    data->motion->setWorldTransform(target * data->centre);
}

void BulletWorld::SetLinearVelocity(BodyId body, const kit::Vector& velocity)
{
    if (BodyData* data = Find(body); data != nullptr && IsDynamic(*data) && IsFinite(velocity))
        data->body->setLinearVelocity(ToBt(velocity));
}

kit::Vector BulletWorld::GetLinearVelocity(BodyId body) const
{
    const BodyData* data = Find(body);
    if (data == nullptr)
        return kit::Vector(0.0f, 0.0f, 0.0f);
    // the velocity of the body's origin, not of its centre of mass
    const btVector3 arm = BodyFrame(*data).getOrigin() - data->body->getCenterOfMassPosition();
    // The centre's velocity plus spin cross arm. For a centre at rest, a spin of 2 about z and an
    // arm of (1, 0, 0), the origin moves at (0, 2, 0).
    return FromBt(data->body->getVelocityInLocalPoint(arm));
}

void BulletWorld::SetAngularVelocity(BodyId body, const kit::Vector& velocity)
{
    if (BodyData* data = Find(body); data != nullptr && IsDynamic(*data) && IsFinite(velocity))
        data->body->setAngularVelocity(ToBt(velocity));
}

kit::Vector BulletWorld::GetAngularVelocity(BodyId body) const
{
    const BodyData* data = Find(body);
    return data != nullptr ? FromBt(data->body->getAngularVelocity()) : kit::Vector(0.0f, 0.0f, 0.0f);
}

namespace
{

// The world's damping is a rate per second (the speed falls as exp(-rate x
// t)); Bullet keeps the fraction of the speed lost per second. For small
// rates the two nearly agree and the rate is handed over as it is; from 1
// on (a ragdoll's 1 and 30) a fraction of 1 would stop the body dead in
// every step, so the fraction becomes 1 - exp(-rate), never 1.
float BulletDamping(float rate)
{
    // Written as a negation so that NaN gives 0 as well.
    if (!(rate > 0.0f))
        return 0.0f;
    if (rate < 1.0f)
        return rate;
    // A rate of 1 gives about 0.632. At 30 the exponential is too small to show in a float and the
    // difference rounds to 1; the cap is the largest float below 1, which keeps the result under
    // it.
    return std::min(1.0f - std::exp(-rate), 0.99999994f);
}

} // namespace

void BulletWorld::SetDamping(BodyId body, float linear, float angular)
{
    if (BodyData* data = Find(body))
        data->body->setDamping(BulletDamping(linear), BulletDamping(angular));
}

void BulletWorld::SetMaxAngularVelocity(BodyId body, float value)
{
    // NaN and negative values are refused. The limit is stored and applied by Step; 0 stops the
    // spin after each step.
    if (BodyData* data = Find(body); data != nullptr && value >= 0.0f)
        data->maxAngularVelocity = value;
}

float BulletWorld::GetMass(BodyId body) const
{
    const BodyData* data = Find(body);
    return data != nullptr ? data->mass : 0.0f;
}

// Shared by the two public force calls, which have already refused non-dynamic bodies and values
// that are not finite. The point is in world space; null means the centre of mass.
void BulletWorld::ApplyForce(BodyData& data, const btVector3& force, const btVector3* point, int32_t mode,
                             bool wake)
{
    btRigidBody& body = *data.body;
    // Without wake, a force on a sleeping body is dropped and not saved for when it wakes.
    if (wake)
    {
        body.activate(true);
        body.setDeactivationTime(0.0f);
    }
    else if (body.getActivationState() == ISLAND_SLEEPING)
        return;
    // Bullet wants the lever from the centre of mass. A zero lever pushes without turning.
    const btVector3 arm = point != nullptr ? *point - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
    const btScalar mass = data.mass;
    // Forces act during the next step, impulses change the velocity at once, and the two modes
    // free of mass are multiplied by it first. At mass 2, a velocity change of 3 becomes an
    // impulse of 6, and the body gains exactly 3.
    switch (mode)
    {
    case kForce:
        body.applyForce(force, arm);
        break;
    case kAcceleration:
        body.applyForce(force * mass, arm);
        break;
    case kImpulse:
        body.applyImpulse(force, arm);
        break;
    case kVelocityChange:
        body.applyImpulse(force * mass, arm);
        break;
    case kSmoothImpulse:
    case kSmoothVelocityChange:
    {
        // spread over the next step
        const btVector3 impulse = mode == kSmoothImpulse ? force : force * mass;
        data.smoothImpulse += impulse;
        // The lever is taken now, so the turning part belongs to the pose at the time of the call,
        // not at the step.
        data.smoothAngularImpulse += arm.cross(impulse);
        if (!data.smoothPending)
        {
            data.smoothPending = true;
            mSmoothPending.push_back(data.id);
        }
        break;
    }
    default:
        break;
    }
}

void BulletWorld::AddForce(BodyId body, const kit::Vector& force, int32_t mode, bool wake)
{
    BodyData* data = Find(body);
    // A value that is not finite would enter the velocity and from there the position, so it is
    // refused here.
    if (data == nullptr || !IsDynamic(*data) || !IsFinite(force))
        return;
    ApplyForce(*data, ToBt(force), nullptr, mode, wake);
}

void BulletWorld::AddForceAtPosition(BodyId body, const kit::Vector& force, const kit::Vector& position,
                                     int32_t mode, bool wake)
{
    BodyData* data = Find(body);
    if (data == nullptr || !IsDynamic(*data) || !IsFinite(force) || !IsFinite(position))
        return;
    const btVector3 point = ToBt(position);
    ApplyForce(*data, ToBt(force), &point, mode, wake);
}

bool BulletWorld::IsSleeping(BodyId body) const
{
    const BodyData* data = Find(body);
    // Static and kinematic bodies report false, as they do not take part in sleeping.
    return data != nullptr && IsDynamic(*data) && data->body->getActivationState() == ISLAND_SLEEPING;
}

void BulletWorld::WakeUp(BodyId body, float counter)
{
    BodyData* data = Find(body);
    if (data == nullptr || !IsDynamic(*data))
        return;
    // Bullet lets a body sleep once its quiet time passes gDeactivationTime, so the count starts
    // at the difference. The default counter equals that limit and starts at 0; with a limit of
    // 0.4, a counter of 1 would start at -0.6 and give 1 second.
    data->body->forceActivationState(ACTIVE_TAG);
    // it may sleep once it spent the counter below its thresholds
    data->body->setDeactivationTime(gDeactivationTime - counter);
}

void BulletWorld::PutToSleep(BodyId body)
{
    BodyData* data = Find(body);
    if (data == nullptr || !IsDynamic(*data))
        return;
    // The velocities are cleared so that the body does not carry on with its old motion when
    // something wakes it.
    data->body->setLinearVelocity(btVector3(0, 0, 0));
    data->body->setAngularVelocity(btVector3(0, 0, 0));
    data->body->forceActivationState(ISLAND_SLEEPING);
}

void BulletWorld::SetSleepVelocities(BodyId body, float linear, float angular)
{
    if (BodyData* data = Find(body))
        data->body->setSleepingThresholds(linear, angular);
}

float BulletWorld::GetSleepLinearVelocity(BodyId body) const
{
    const BodyData* data = Find(body);
    return data != nullptr ? data->body->getLinearSleepingThreshold() : 0.0f;
}

float BulletWorld::GetSleepAngularVelocity(BodyId body) const
{
    const BodyData* data = Find(body);
    return data != nullptr ? data->body->getAngularSleepingThreshold() : 0.0f;
}

// Brings Bullet in line with data.flags after a change. The old flags show whether the kinematic
// bit flipped, which means leaving and rejoining the world; the frozen axes are set again on each
// call.
void BulletWorld::ApplyFlags(BodyData& data, uint32_t oldFlags)
{
    if (data.isStatic)
        return;
    // ClearFlags may just have taken the bit away; a mesh or height field gets it back before
    // anything is compared.
    if (data.mustStayStill)
        data.flags |= kFlagKinematic;
    btRigidBody& body = *data.body;
    const bool wasKinematic = (oldFlags & kFlagKinematic) != 0;
    const bool kinematic = (data.flags & kFlagKinematic) != 0;
    if (wasKinematic != kinematic)
    {
        // the broadphase sorts kinematic and moving bodies apart: the body
        // goes out and in again
        const btTransform frame = body.getWorldTransform();
        mDynamics->removeRigidBody(&body);
        if (kinematic)
        {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            // From the next step on the body takes its place from the motion state, so that must
            // hold where it is now.
            data.motion->setWorldTransform(frame);
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
        else
        {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Has to come before the body is added again: the mass tells Bullet that the body is
            // not static any more, which decides its collision group and whether gravity applies.
            body.setMassProps(data.mass, data.inertia);
            // setMassProps sets the inertia in the body's own axes; this brings the world-space
            // tensor up to date with it.
            body.updateInertiaTensor();
            // Forced, because the plain setter does not leave DISABLE_DEACTIVATION and the body
            // could not sleep again.
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
        }
        mDynamics->addRigidBody(&body);
    }
    // A factor of 0 removes motion along or about that world axis and 1 leaves it. With X and Z
    // frozen, the position factors are (0, 1, 0).
    const auto keep = [&](uint32_t flag) { return (data.flags & flag) != 0 ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(keep(kFlagFrozenPosX), keep(kFlagFrozenPosY), keep(kFlagFrozenPosZ)));
    body.setAngularFactor(btVector3(keep(kFlagFrozenRotX), keep(kFlagFrozenRotY), keep(kFlagFrozenRotZ)));
}

void BulletWorld::RaiseFlags(BodyId body, uint32_t flags)
{
    if (BodyData* data = Find(body))
    {
        const uint32_t old = data->flags;
        data->flags |= flags;
        ApplyFlags(*data, old);
    }
}

void BulletWorld::ClearFlags(BodyId body, uint32_t flags)
{
    if (BodyData* data = Find(body))
    {
        const uint32_t old = data->flags;
        data->flags &= ~flags;
        ApplyFlags(*data, old);
    }
}

uint32_t BulletWorld::GetFlags(BodyId body) const
{
    const BodyData* data = Find(body);
    return data != nullptr ? data->flags : 0;
}

JointId BulletWorld::CreateHingeJoint(BodyId a, BodyId b, const kit::Vector& anchor, const kit::Vector& axis,
                                      float low, float high)
{
    BodyData* first = Find(a);
    BodyData* second = Find(b);
    // The negated comparison refuses a zero axis, which could not be normalised, and one whose
    // length is NaN.
    if (first == nullptr || second == nullptr || a == b || !IsFinite(anchor) || !IsFinite(axis) ||
        !(axis.Length() > 0.0f) || !std::isfinite(low) || !std::isfinite(high))
        return kNoJoint;
    const btVector3 pivot = ToBt(anchor);
    const btVector3 direction = ToBt(axis).normalized();
    const btTransform& ta = first->body->getCenterOfMassTransform();
    const btTransform& tb = second->body->getCenterOfMassTransform();
    // Bullet wants the pivot and the axis in each body's centre-of-mass frame. invXform takes the
    // world point there; the transposed rotation, which is its inverse, does the same for the
    // direction.
    auto hinge = std::make_unique<btHingeConstraint>(
        *first->body, *second->body, ta.invXform(pivot), tb.invXform(pivot),
        ta.getBasis().transpose() * direction, tb.getBasis().transpose() * direction);
    // Angles in radians. Bullet leaves the hinge free when low is above high.
    hinge->setLimit(low, high);
    Joint joint;
    joint.a = a;
    joint.b = b;
    joint.constraint = std::move(hinge);
    // True switches off collisions between the two joined bodies, so these do not push or report
    // each other while linked.
    mDynamics->addConstraint(joint.constraint.get(), true);
    const JointId id = mNextJoint++;
    mJoints.emplace(id, std::move(joint));
    first->joints.push_back(id);
    second->joints.push_back(id);
    return id;
}

JointId BulletWorld::CreateFixedJoint(BodyId a, BodyId b)
{
    BodyData* first = Find(a);
    BodyData* second = Find(b);
    if (first == nullptr || second == nullptr || a == b)
        return kNoJoint;
    const btTransform& ta = first->body->getCenterOfMassTransform();
    const btTransform& tb = second->body->getCenterOfMassTransform();
    // The joint's frame is the first body's own, and in the second it is the first body as seen
    // from there, so the joint holds the pose they have now. With the bodies at x = 1 and x = 4,
    // unrotated, the offset is -3.
    auto fixed = std::make_unique<btFixedConstraint>(*first->body, *second->body, btTransform::getIdentity(),
                                                     tb.inverse() * ta);
    Joint joint;
    joint.a = a;
    joint.b = b;
    joint.constraint = std::move(fixed);
    mDynamics->addConstraint(joint.constraint.get(), true);
    const JointId id = mNextJoint++;
    mJoints.emplace(id, std::move(joint));
    first->joints.push_back(id);
    second->joints.push_back(id);
    return id;
}

void BulletWorld::ReleaseJoint(JointId joint)
{
    auto it = mJoints.find(joint);
    if (it == mJoints.end())
        return;
    mDynamics->removeConstraint(it->second.constraint.get());
    // Both ends forget the id, or a later ReleaseBody would go through stale entries.
    for (BodyId body : {it->second.a, it->second.b})
    {
        if (BodyData* data = Find(body))
            data->joints.erase(std::remove(data->joints.begin(), data->joints.end(), joint),
                               data->joints.end());
    }
    // Comes last, since it destroys the constraint and the body ids used above.
    mJoints.erase(it);
}

void BulletWorld::Step(float dt)
{
    // Refuses NaN as well as 0 and less; dt is a divisor below and in FindContacts.
    if (!(dt > 0.0f))
        return;
    for (BodyId id : mSmoothPending)
    {
        BodyData* data = Find(id);
        if (data == nullptr)
            continue;
        // A force acting for the whole step adds up to the impulse again: 10 over a step of 0.02
        // becomes 500, and 500 * 0.02 is 10. Bullet clears the forces after the step, so it is
        // paid once.
        data->body->applyCentralForce(data->smoothImpulse / dt);
        data->body->applyTorque(data->smoothAngularImpulse / dt);
        data->smoothImpulse.setZero();
        data->smoothAngularImpulse.setZero();
        data->smoothPending = false;
    }
    mSmoothPending.clear();
    // With 0 substeps Bullet takes a single step of exactly dt and carries no remainder over to
    // the next call.
    mDynamics->stepSimulation(dt, 0, dt);
    // Bullet has no per-body limit of the spin
    const btCollisionObjectArray& objects = mDynamics->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        const BodyData* data = DataOf(objects[i]);
        if (body == nullptr || data == nullptr || !body->isActive() || !IsDynamic(*data))
            continue;
        const btScalar spin = body->getAngularVelocity().length();
        // Keeps the direction and cuts the length: a spin of 14 with the default limit of 7 is
        // halved.
        if (spin > data->maxAngularVelocity && spin > 0.0f)
            body->setAngularVelocity(body->getAngularVelocity() * (data->maxAngularVelocity / spin));
    }
    // Runs after the simulation because the solver fills in the impulses that the contact forces
    // are computed from.
    FindContacts(dt);
}

// Compares the pairs that touch now with those of the last step and reports the newly touching
// ones for which either body asks. A pair can have several manifolds, for instance one for each
// child of a compound, and still counts as one touch.
void BulletWorld::FindContacts(float dt)
{
    // every pair that touches now, with its manifolds in order
    mTouches.clear();
    const int manifolds = mDispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* manifold = mDispatcher.getManifoldByIndexInternal(i);
        const BodyData* a = DataOf(manifold->getBody0());
        const BodyData* b = DataOf(manifold->getBody1());
        if (a == nullptr || b == nullptr)
            continue;
        bool touching = false;
        // A manifold exists as soon as two bodies are near each other, so a point closer than
        // kTouchDistance is needed to call it a touch.
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() < kTouchDistance;
        if (touching)
            mTouches.push_back(Touch{PairKey(a->id, b->id), i});
    }
    // Needed twice: the loop below relies on equal keys being adjacent, and the binary search in
    // the next step relies on sorted keys.
    std::sort(mTouches.begin(), mTouches.end());
    mNowTouching.clear();
    for (size_t t = 0; t < mTouches.size();)
    {
        const uint64_t key = mTouches[t].key;
        size_t end = t;
        while (end < mTouches.size() && mTouches[end].key == key)
            ++end;
        // Noted whether or not anybody asks, so a body that starts asking in the middle of a touch
        // gets no late report.
        mNowTouching.push_back(key);
        const bool before = std::binary_search(mTouching.begin(), mTouching.end(), key);
        const btPersistentManifold* first = mDispatcher.getManifoldByIndexInternal(mTouches[t].manifold);
        const BodyData* a = DataOf(first->getBody0());
        const BodyData* b = DataOf(first->getBody1());
        const auto asks = [](const BodyData* data)
        {
            return (data->mContactFlags &
                    (kContactNotifyOnStartTouch | kContactNotifyOnStartTouchForceThreshold)) != 0;
        };
        if (!before && (asks(a) || asks(b)))
        {
            btVector3 force(0, 0, 0);
            for (size_t m = t; m < end; ++m)
            {
                const btPersistentManifold* manifold =
                    mDispatcher.getManifoldByIndexInternal(mTouches[m].manifold);
                // the normals point towards the manifold's first body
                const btScalar sign = DataOf(manifold->getBody0()) == a ? 1.0f : -1.0f;
                for (int p = 0; p < manifold->getNumContacts(); ++p)
                {
                    const btManifoldPoint& point = manifold->getContactPoint(p);
                    // Manifolds of one pair may list the bodies the other way round; the sign
                    // turns their normals so that the pushes add up and do not cancel. Impulses of
                    // 3 and 5 along one normal give 8.
                    force += point.m_normalWorldOnB * (point.getAppliedImpulse() * sign);
                }
            }
            Contact contact;
            contact.mBodyA = a->id;
            contact.mBodyB = b->id;
            if (first->getNumContacts() > 0)
            {
                // One point stands for the whole touch. Its normal points towards mBodyA, which is
                // this manifold's first body.
                const btManifoldPoint& point = first->getContactPoint(0);
                contact.mPoint = FromBt(point.getPositionWorldOnB());
                contact.mNormal = FromBt(point.m_normalWorldOnB);
            }
            // Impulse over time is force: a summed impulse of 8 in a step of 0.02 gives 400.
            contact.mForce = force.length() / dt;
            // with only the threshold rule, weaker touches go unreported
            const auto threshold = [](const BodyData* data)
            {
                // The large value stands for no threshold, so that the minimum below picks the
                // other body's.
                return (data->mContactFlags & kContactNotifyOnStartTouchForceThreshold) != 0
                           ? data->mContactThreshold
                           : 3.4e38f;
            };
            const bool thresholdOnly =
                ((a->mContactFlags | b->mContactFlags) & kContactNotifyOnStartTouch) == 0;
            // A plain start-touch flag on either body reports at any force. With thresholds alone
            // the lower one decides: at 50 and 80, a force of 60 is reported and 40 is not. A
            // touch too weak now is still noted as touching, so it is not reported later if it
            // grows.
            if (!thresholdOnly || contact.mForce >= std::min(threshold(a), threshold(b)))
                mContacts.push_back(contact);
        }
        t = end;
    }
    // mNowTouching is sorted: the touches were
    mTouching.swap(mNowTouching);
}

bool BulletWorld::Raycast(const kit::Vector& origin, const kit::Vector& direction, float maxDistance,
                          kit::Vector& impact, kit::Vector& normal, float& distance, RayShapes shapes) const
{
    if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return false;
    const btVector3 from = ToBt(origin);
    // The ray is maxDistance long when the direction has unit length, which the distance reported
    // below also depends on.
    const btVector3 to = from + ToBt(direction) * maxDistance;
    // the closest hit among the bodies of the asked kinds only
    struct KindFilter : btCollisionWorld::ClosestRayResultCallback
    {
        KindFilter(const btVector3& rayFrom, const btVector3& rayTo, RayShapes kinds)
            : ClosestRayResultCallback(rayFrom, rayTo), wanted(kinds)
        {
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            // Bullet's own collision groups still apply before the kind is looked at.
            if (!ClosestRayResultCallback::needsCollision(proxy))
                return false;
            if (wanted == RayShapes::kAll)
                return true;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const BodyData* data = object != nullptr ? DataOf(object) : nullptr;
            // Decides on the description alone: a kinematic body counts as not static, and an
            // object without a record counts as static. Filtering here, before the shape is
            // tested, keeps an unwanted body from hiding a wanted one behind it.
            const bool isStatic = data == nullptr || data->isStatic;
            return wanted == RayShapes::kStatic ? isStatic : !isStatic;
        }
        RayShapes wanted;
    };
    KindFilter result(from, to, shapes);
    mDynamics->rayTest(from, to, result);
    // On a miss the three outputs keep what the caller had in them.
    if (!result.hasHit())
        return false;
    impact = FromBt(result.m_hitPointWorld);
    normal = FromBt(result.m_hitNormalWorld.normalized());
    // The fraction runs from 0 at the origin to 1 at the far end, so 0.25 of a ray of 20 is 5.
    distance = result.m_closestHitFraction * maxDistance;
    return true;
}

void BulletWorld::GetDebugGeometry(DebugGeometry& out) const
{
    out.lines.clear();
    out.triangles.clear();
    // Points the collector at the caller's object for this one call. It is reset below because
    // that object may be gone by the next time Bullet draws.
    mDebug.out = &out;
    mDynamics->debugDrawWorld();
    mDebug.out = nullptr;
}

} // namespace

BulletMemoryCounters GetBulletMemoryCounters()
{
    Counters& counters = GetCounters();
    // Held while the values are copied, so that another thread's allocation cannot change them
    // halfway.
    std::lock_guard<std::mutex> guard(counters.lock);
    return counters.values;
}

std::unique_ptr<World> MakeBulletWorld()
{
    InstallProcessHooks();
    // Running out of memory turns into null; other exceptions pass through to the caller.
    try
    {
        return std::make_unique<BulletWorld>();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

} // namespace phys
