#pragma once
// EWaterJet: the stream of water a fire fighter's hose, a water cannon, the
// police water thrower or the turntable ladder throws from its nozzle to a
// target point. While switched on it walks a ballistic path of points 50
// units apart, grows from 150 units to its full length within a fraction
// of a second, stops at the first object it hits, keeps a splash at its end
// and sprays along it, and rebuilds an eight-blade tube mesh that the
// "waterstream" shader animates.
//
// The owner creates the jet with itself as owner, sets nozzle, rotation,
// target and elevation each frame, switches it on and off, calls Update
// and UpdateShaderTime each frame, and reads what the jet hit. A full-grown
// jet whose inputs did not change costs nothing but its shader time.
// Main thread only.

#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class EGenericObject;
class ParticleEffect;

namespace kit
{
class MeshBuffer;
class MeshBufferObject;
class Technique;
} // namespace kit

class EWaterJet
{
public:
    static constexpr int32_t kMaxPoints = 100;
    static constexpr float kStepLength = 50.0f;
    static constexpr int32_t kVerticesPerSegment = 48;

    // The defaults; the splash effect is made at once and stopped.
    explicit EWaterJet(EGenericObject* owner);
    virtual ~EWaterJet();
    EWaterJet(const EWaterJet&) = delete;
    EWaterJet& operator=(const EWaterJet&) = delete;

    // Nozzle and target: all four components kept; the path is marked for
    // recomputing when x, y or z changed.
    void SetStart(const kit::Vector& start);
    void SetTarget(const kit::Vector& target);
    // Degrees; marks the path when the value changed.
    void SetElevation(float degrees);
    // The nozzle's orientation; its second axis is the tube's side. Does not
    // mark the path.
    void SetRotation(const kit::Matrix3& rotation);
    // Nothing when unchanged. On: the mesh shows, the shader time restarts
    // and the growth starts at the game's current time. Off: the mesh hides
    // and every effect stops; the path stays as it was.
    void SetActive(bool on);

    // Path, effects and mesh, once per frame.
    void Update();
    // While active the shader time advances by the frame time times the
    // game speed and goes to the technique as "gTime".
    virtual void UpdateShaderTime();

    bool IsActive() const { return mActive; }
    EGenericObject* GetOwner() const { return mOwner; }
    const kit::Vector& GetStart() const { return mStart; }
    const kit::Vector& GetTarget() const { return mTarget; }
    const kit::Matrix3& GetRotation() const { return mRotation; }
    float GetElevation() const { return mElevation; }
    // What the last recomputation hit; null for nothing. Valid for this
    // frame only (the object may go away before the next). Virtual so that
    // the owners' tests can name what a stream hits.
    virtual EGenericObject* GetHitObject() const { return mHitObject; }
    bool IsOutOfReach() const { return mOutOfReach; }
    int32_t GetPointCount() const { return mPointCount; }
    const kit::Vector& GetPoint(int32_t index) const { return mPoints[static_cast<size_t>(index)]; }
    // The collision trace along the path; on by default. A change marks the
    // path for recomputing.
    void SetTraceEnabled(bool on)
    {
        if (on != mTraceEnabled)
            mDirty = true;
        mTraceEnabled = on;
    }
    bool IsTraceEnabled() const { return mTraceEnabled; }
    // Tube half-width at the nozzle and what it gains over the whole path.
    void SetWidths(float startWidth, float widthGrowth)
    {
        mStartWidth = startWidth;
        mWidthGrowth = widthGrowth;
    }
    float GetStartWidth() const { return mStartWidth; }
    float GetWidthGrowth() const { return mWidthGrowth; }
    float GetShaderTime() const { return mShaderTime; }
    bool IsDirty() const { return mDirty; }

    // For the tests and debug views.
    ParticleEffect* GetSplash() const { return mSplash; }
    const std::vector<ParticleEffect*>& GetSprays() const { return mSprays; }
    kit::MeshBuffer* GetMesh() const { return mMesh.get(); }
    kit::MeshBufferObject* GetMeshObject() const { return mMeshObject.get(); }

private:
    // The path's height at horizontal distance d from the nozzle: a parabola
    // that leaves the nozzle at the elevation and has dropped by `drop` below
    // that line at distance `reach`; a straight line without reach.
    float HeightAt(float d, float reach, float tanElevation, float drop) const;
    // Walks the path in steps of `step` (50 units on the ground) out to the
    // reach, tracing each step, and fills the points and the hit object.
    void WalkPath(const kit::Vector& step, float reach, float distance, float tanElevation, float drop);
    // Whether a traced hit on the object ends the path: never the owner, an
    // object it holds, or an object drawn with the owner's entities.
    bool StopsPath(const EGenericObject* object) const;
    void AppendPoint(const kit::Vector& point);
    void PlaceEffects(float reach, float distance);
    void BuildMesh();
    void StopEffects();

    std::array<kit::Vector, kMaxPoints> mPoints{};
    kit::Vector mStart{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mTarget{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRotation;
    ParticleEffect* mSplash = nullptr;
    std::vector<ParticleEffect*> mSprays;
    EGenericObject* mOwner = nullptr;
    float mElevation = 0.1f;
    bool mActive = false;
    int32_t mPointCount = 0;
    bool mTraceEnabled = true;
    float mShaderTime = 0.0f;
    float mStartTime = 0.0f;
    bool mDirty = true;
    EGenericObject* mHitObject = nullptr;
    bool mOutOfReach = false;
    float mStartWidth = 0.0f;
    float mWidthGrowth = 200.0f;
    std::shared_ptr<kit::MeshBuffer> mMesh;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    std::shared_ptr<kit::Technique> mTechnique;
};
