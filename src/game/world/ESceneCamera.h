#pragma once
// The camera through which the scene is seen: a game camera with the
// viewing distance and the height and pitch limits of the strategy view,
// moves and turns relative to its heading, and its save-game record. The
// scene makes one, named "SceneCamera".

#include "ge_baselib/EArchive.h"
#include "render/ECamera.h"

class ESceneCamera : public ECamera
{
public:
    // The limits come from k7_mincamz, k7_maxcamz, k7_mincampitch and
    // k7_maxcampitch.
    explicit ESceneCamera(const char* name = nullptr);

    void MoveByHeading(const kit::Vector& offset) { MoveByHeading(offset.x, offset.y, offset.z); }
    // The offset turned about the vertical axis by the yaw only.
    void MoveByHeading(float x, float y, float z);
    void Turn(const kit::Vector& delta) { Turn(delta.x, delta.y, delta.z); }
    void Turn(float yaw, float pitch, float roll);

    // The point mViewDistance ahead along the viewing direction (the
    // rotation's first column).
    kit::Vector GetLookAtPoint() const;
    // Places the camera mViewDistance before the point.
    void LookAt(const kit::Vector& point);
    // Whether the camera was placed from outside since the last call.
    bool ConsumeChanged();
    void MarkChanged() { mChanged = true; }

    // The save-game record. A record cut short changes nothing and fails.
    bool SerializeTo(EArchive* archive);
    bool SerializeFrom(EArchive* archive);

    float GetViewDistance() const { return mViewDistance; }
    void SetViewDistance(float distance) { mViewDistance = distance; }
    float GetMinHeight() const { return mMinHeight; }
    float GetMaxHeight() const { return mMaxHeight; }
    void SetMinHeight(float height) { mMinHeight = height; }
    void SetMaxHeight(float height) { mMaxHeight = height; }
    float GetMinPitch() const { return mMinPitch; }
    float GetMaxPitch() const { return mMaxPitch; }
    void SetMinPitch(float pitch) { mMinPitch = pitch; }
    void SetMaxPitch(float pitch) { mMaxPitch = pitch; }
    // The second angle used instead of the camera's own when a target lies
    // near the map's outer boundary; the camera's own while none is set.
    float GetAlternativePitch() const
    {
        return mHasAlternativePitch ? mAlternativePitch : GetOrientation().y;
    }
    void SetAlternativePitch(float pitch)
    {
        mAlternativePitch = pitch;
        mHasAlternativePitch = true;
    }

private:
    float mViewDistance = 2500.0f;
    float mMinHeight = 0.0f;
    float mMaxHeight = 0.0f;
    float mMinPitch = 0.0f;
    float mMaxPitch = 0.0f;
    float mAlternativePitch = 0.0f;
    bool mHasAlternativePitch = false;
    bool mChanged = true;
};
