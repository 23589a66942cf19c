#pragma once
// The fire drone's scan picture: a disc on the ground under the drone, a fan
// of scan lines trailing a sweeping ray, the ray reaching up to the drone,
// and a looping scan sound; and the highlights of the objects in range (a
// glow by fire state that flares as the ray passes, a blinking sign over
// warming objects). The look comes from "mod:Specs/firedroneeffects.xml".
//
// The drone's vehicle function makes one effect per scanning drone, anchors
// it every update and deactivates it when the scan stops; the scene's world
// tick calls Update and UpdateSound of every effect in its list. The
// function keeps one highlight per object in range and updates it with the
// effect's ray angle. Main thread only.

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <memory>

class EGenericObject;
class EVehicle;
namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

// The settings record, loaded on first use. Lengths are world units,
// angles degrees, times seconds.
struct FireDroneEffects
{
    float mRadius = 0.0f;
    float mDuration = 0.0f;
    BLColor mColorBg;
    BLColor mColorScan;
    BLColor mColorRayDown;
    float mAngleBefore = 0.0f;
    float mAngleAfter = 0.0f;
    // cool, warn, burn
    BLColor mGlowColor[3];
    float mGlowMin = 0.0f;
    float mSignWidth = 0.0f;
    float mSignHeight = 0.0f;
    BLColor mSignColor[3];
    float mStep1 = 0.0f;
    float mStep2 = 0.0f;
    float mBlinkDuration[3] = {};
    float mBlinkIntensity[3] = {};
    bool mLoaded = false;

    // The process's record.
    static FireDroneEffects& Get();
    // True at once when loaded; otherwise reads the file. A missing file or
    // one without a root says so and leaves the record as it was (not
    // loaded: the next use tries again).
    static bool Load();
    static float GetRadius();
    // Back to the values before any load (white colours, zero numbers).
    static void Reset();
};

// The sound calls of the scan, installed as the sound layer's by default;
// tests put their own in.
struct DroneScanSound
{
    std::function<int32_t(const BLWString& url, const kit::Vector& position, bool loop)> play;
    std::function<void(int32_t handle)> stop;
    std::function<void(int32_t handle, const kit::Vector& position)> move;
};
DroneScanSound& GetDroneScanSound();
// The sound layer's calls back in place.
void ResetDroneScanSound();

class EDroneScanEffect
{
public:
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr int32_t kRings = 4;
    static constexpr int32_t kSegments = 24;
    static constexpr int32_t kScanVertices = kRings * kSegments * 6;
    // bytes of a vertex: position, texture coordinate, colour (b, g, r, a)
    static constexpr int32_t kVertexSize = 24;

    explicit EDroneScanEffect(const EVehicle* drone);
    ~EDroneScanEffect();
    EDroneScanEffect(const EDroneScanEffect&) = delete;
    EDroneScanEffect& operator=(const EDroneScanEffect&) = delete;

    // Places the picture under the drone once, when not active yet.
    void Anchor();
    void Deactivate() { mActive = false; }
    // Once per world tick: the fade, the sweep and the three meshes.
    void Update();
    void UpdateSound();
    float GetRayAngle() const { return mRayAngle; }

    int32_t GetDroneId() const { return mDroneId; }
    bool IsActive() const { return mActive; }
    float GetFade() const { return mFade; }
    float GetElapsed() const { return mElapsed; }
    float GetDroneHeight() const { return mDroneHeight; }
    int32_t GetSound() const { return mSound; }
    const std::shared_ptr<kit::MeshBuffer>& GetBgMesh() const { return mBgMesh; }
    const std::shared_ptr<kit::MeshBuffer>& GetScanMesh() const { return mScanMesh; }
    const std::shared_ptr<kit::MeshBuffer>& GetRayMesh() const { return mRayMesh; }
    const std::shared_ptr<kit::MeshBufferObject>& GetBgObject() const { return mBgObject; }
    const std::shared_ptr<kit::MeshBufferObject>& GetScanObject() const { return mScanObject; }
    const std::shared_ptr<kit::MeshBufferObject>& GetRayObject() const { return mRayObject; }

private:
    void SetVisible(bool visible);

    int32_t mDroneId;
    float mDroneHeight = 0.0f;
    bool mActive = false;
    float mFade = 0.0f;
    float mElapsed = 0.0f;
    float mRayAngle = 0.0f;
    std::shared_ptr<kit::MeshBuffer> mBgMesh;
    std::shared_ptr<kit::MeshBuffer> mScanMesh;
    std::shared_ptr<kit::MeshBuffer> mRayMesh;
    std::shared_ptr<kit::MeshBufferObject> mBgObject;
    std::shared_ptr<kit::MeshBufferObject> mScanObject;
    std::shared_ptr<kit::MeshBufferObject> mRayObject;
    int32_t mSound = -1;
};

class EDroneScanHighlight
{
public:
    // Highlight states: 0 cool, 1 and 2 a warming object below and above
    // the second blink step, 3 a warming person, 4 burning.
    enum State : int32_t
    {
        kCool = 0,
        kWarmLow = 1,
        kWarmHigh = 2,
        kWarmPerson = 3,
        kBurning = 4,
    };

    EDroneScanHighlight(EGenericObject* object, const kit::Vector& dronePosition);
    ~EDroneScanHighlight();
    EDroneScanHighlight(const EDroneScanHighlight&) = delete;
    EDroneScanHighlight& operator=(const EDroneScanHighlight&) = delete;

    void Update(float rayAngle);
    // The flare as the ray passes: 1 on the ray, falling to 0 over the
    // "after" angle behind it and the "before" angle ahead of it.
    float GetFactor(float rayAngle) const;

    int32_t GetObjectId() const { return mObjectId; }
    // The state of the last Update (-1 before one).
    int32_t GetState() const { return mState; }
    float GetHeatTimer() const { return mHeatTimer; }
    float GetBlinkPhase() const { return mBlinkPhase; }
    const std::shared_ptr<kit::MeshBuffer>& GetSignMesh() const { return mSignMesh; }
    const std::shared_ptr<kit::MeshBufferObject>& GetSignObject() const { return mSignObject; }

private:
    int32_t mObjectId;
    kit::Vector mCentre;
    float mBlinkPhase = 0.0f;
    float mHeatTimer = 0.0f;
    int32_t mState = -1;
    std::shared_ptr<kit::MeshBuffer> mSignMesh;
    std::shared_ptr<kit::MeshBufferObject> mSignObject;
};
