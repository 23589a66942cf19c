#pragma once
// EFirehose: the hose a firefighter drags from a water source (a hydrant or
// a hose-connector vehicle) to his nozzle.
//
// - It lies on the ground as up to three Hermite segments of 20 points. Once
//   the firefighter is more than 600 units from the last fixed joint (the
//   source first), a joint is fixed on the ground at 0.8 of the way along
//   the curve towards him and a new segment starts there; he walks back
//   along the joints' waypoints. Coming back within 600 units of the source
//   brings the hose back to one segment.
// - Each segment is a camera-facing ribbon 7 units wide (a strip of 40
//   vertices of 24 bytes: position, u v, colour); the texture's v runs on
//   over all hoses from frame to frame so that the texture flows.
// - It holds its person and source by identifier and looks them up in the
//   scene whenever it uses them: a hose whose person or source is gone does
//   nothing, and on destruction it clears the hose links only of the objects
//   that still exist and still name it.
// - The scene owns hoses in its hose map (EScene_Hoses.cpp); identifiers of
//   new hoses come from one counter for the whole process, which a save game
//   read raises above the identifiers it loaded.
// Main thread only.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

class EGenericObject;
class EPerson;
namespace kit
{
class Entity;
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

// The first save-game archive version whose hose record ends with the fresh
// byte.
inline constexpr int32_t kFirehoseSaveFirstWithFresh = 263;

class EFirehose : public ISerializable
{
public:
    static constexpr int32_t kSegments = 3;
    static constexpr int32_t kPointsPerSegment = 20;
    static constexpr int32_t kVerticesPerSegment = 2 * kPointsPerSegment;
    static constexpr int32_t kVertexBytes = 24;
    // The length of hose after which a joint is fixed.
    static constexpr float kSegmentLength = 600.0f;
    // Tangents and sag never take more than this length.
    static constexpr float kMaxTangentLength = 400.0f;
    static constexpr float kHalfWidth = 3.5f;
    // Above this the running texture coordinate drops its whole part.
    static constexpr float kMaxTextureV = 1024.0f;
    static constexpr int32_t kRenderStage = 8;
    static constexpr int32_t kRenderSortKey = -1999;
    static constexpr const char* kSourceConnectorModel =
        "mod:/Models/Objects/Equipment/firehose_connector01.MODEL";
    static constexpr const char* kJointConnectorModel =
        "mod:/Models/Objects/Equipment/firehose_connector02.MODEL";
    static constexpr const char* kDiffuseTexture = "base:textures/firehose_c.dds";
    static constexpr const char* kNormalTexture = "base:textures/firehose_n.dds";
    static constexpr const char* kSpecularTexture = "base:textures/firehose_s.dds";
    static constexpr const char* kTechnique = "InitialPass_Diff_Nrm_Spec";
    // The vehicle function whose vehicle carries hose connectors.
    static constexpr int32_t kHoseConnectorFunction = 200;

    // A negative identifier takes the next value of the process's counter.
    explicit EFirehose(int32_t id);
    ~EFirehose() override;
    EFirehose(const EFirehose&) = delete;
    EFirehose& operator=(const EFirehose&) = delete;

    // The next identifier of the counter (the counter moves on).
    static int32_t TakeNextId();
    // After a load: later identifiers come out above this one.
    static void RaiseIdCounter(int32_t id);
    // The last identifier handed out (0 before the first).
    static int32_t GetIdCounter();
    static void SetIdCounter(int32_t value);

    // Stores the object and, when there is one, sets its hose link to this
    // hose; null unlinks the hose from its end.
    void SetPerson(EPerson* person);
    void SetSource(EGenericObject* source);
    // The ends, looked up in the scene; null when gone.
    EPerson* GetPerson() const;
    EGenericObject* GetSource() const;
    int32_t GetPersonId() const { return mPersonId; }
    int32_t GetSourceId() const { return mSourceId; }
    int32_t GetId() const { return mId; }

    // The layout of one frame. Nothing happens without both ends.
    void Update();

    // The segment on which the point of the ground at (x, y) lies before
    // that segment's far joint: 1 or 2, else 0 (always 0 with one segment).
    int32_t GetSegmentAt(float x, float y) const;
    // Joint 1's or joint 2's waypoints: a before the joint (towards the
    // source), b after it. False, a and b untouched, for another index.
    bool GetJointWaypoints(int32_t index, kit::Vector& a, kit::Vector& b) const;
    // The hose has more than one segment and the point is more than 600
    // units from joint 2.
    bool IsBeyondReach(const kit::Vector& point) const;
    // The tether of a unit: whether the hose the object holds (in the
    // running scene) puts the point beyond its reach; false for an object
    // without a hose.
    static bool IsBeyondReachOf(const EGenericObject* holder, const kit::Vector& point);

    // The save-game record. A record cut short changes nothing and fails.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The running texture coordinate of every hose's ribbons.
    static float GetTextureV();
    static void SetTextureV(float v);

    // 0 one segment, 1 two, 2 three.
    int32_t GetState() const { return mState; }
    bool IsReset() const { return mReset; }
    bool IsFresh() const { return mFresh; }
    const kit::Vector& GetStartPoint() const { return mStart; }
    const kit::Vector& GetEndPoint() const { return mEnd; }
    const kit::Vector& GetJoint(int32_t index) const { return mJoints[Clamp(index, 4)]; }
    const kit::Vector& GetJointDirection(int32_t index) const { return mJointDirections[Clamp(index, 4)]; }
    // Point j (0 to 19) of segment i (0 to 2).
    const kit::Vector& GetCurvePoint(int32_t segment, int32_t point) const
    {
        return mCurve[Clamp(segment, kSegments) * kPointsPerSegment + Clamp(point, kPointsPerSegment)];
    }
    kit::Entity* GetSourceConnector() const { return mSourceConnector; }
    kit::Entity* GetJointConnector(int32_t index) const { return mJointConnectors[Clamp(index, 2)]; }
    const std::shared_ptr<kit::MeshBuffer>& GetSegmentMesh(int32_t index) const
    {
        return mMeshes[Clamp(index, kSegments)];
    }
    const std::shared_ptr<kit::MeshBufferObject>& GetSegmentObject(int32_t index) const
    {
        return mMeshObjects[Clamp(index, kSegments)];
    }

private:
    static int32_t Clamp(int32_t index, int32_t count)
    {
        return index < 0 ? 0 : (index >= count ? count - 1 : index);
    }
    // The start point from the source while the hose has one segment.
    void PlaceStart(EGenericObject* source, const kit::Vector& forward);
    // The source connector and the source's heading (one segment only); d
    // loses its z here.
    void LayOutSource(EGenericObject* source, kit::Vector& d);
    // Segment i's 20 points from its joints.
    void BuildCurve(int32_t segment);
    // Segment i's ribbon towards the camera.
    void WriteRibbon(int32_t segment, const kit::Vector& camera);
    void HideSegments(int32_t fromSegment);

    // saved
    int32_t mId;
    int32_t mPersonId = -1;
    int32_t mSourceId = -1;
    kit::Vector mStart{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mCurve[kSegments * kPointsPerSegment];
    kit::Vector mEnd{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mJoints[4] = {kit::Vector(0, 0, 0, 0), kit::Vector(0, 0, 0, 0), kit::Vector(0, 0, 0, 0),
                              kit::Vector(0, 0, 0, 0)};
    kit::Vector mJointDirections[4] = {kit::Vector(0, 0, 0, 0), kit::Vector(0, 0, 0, 0),
                                       kit::Vector(0, 0, 0, 0), kit::Vector(0, 0, 0, 0)};
    // joint 1 before, joint 1 after, joint 2 before, joint 2 after
    kit::Vector mWaypoints[4] = {kit::Vector(0, 0, 0, 0), kit::Vector(0, 0, 0, 0), kit::Vector(0, 0, 0, 0),
                                 kit::Vector(0, 0, 0, 0)};
    int32_t mState = 0;
    bool mReset = true;
    bool mFresh = true;
    // presentation (connector placements are saved)
    kit::Entity* mJointConnectors[2] = {nullptr, nullptr};
    kit::Entity* mSourceConnector = nullptr;
    std::shared_ptr<kit::MeshBuffer> mMeshes[kSegments];
    std::shared_ptr<kit::MeshBufferObject> mMeshObjects[kSegments];
};
