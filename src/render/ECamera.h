#pragma once
// A camera of the game: a name, whether it drives the engine's main camera,
// a position and an orientation (yaw, pitch, roll in degrees) with its
// rotation matrix. While active, setting the position or the orientation
// moves the kit's main camera too. Cameras are filed by name with the camera manager, which
// forgets a camera when it is deleted.

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

class ECamera
{
public:
    // An empty name gives "Camera" followed by a running number.
    explicit ECamera(const char* name = nullptr);
    virtual ~ECamera();
    ECamera(const ECamera&) = delete;
    ECamera& operator=(const ECamera&) = delete;

    virtual void Update() {}
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    const BLString& GetName() const { return mName; }

    virtual void SetPosition(const kit::Vector& position);
    void SetPosition(float x, float y, float z) { SetPosition(kit::Vector(x, y, z)); }
    void SetOrientation(const kit::Vector& angles) { SetOrientation(angles.x, angles.y, angles.z); }
    virtual void SetOrientation(float yaw, float pitch, float roll);
    // The matrix turned into angles.
    void SetOrientation(const kit::Matrix3& rotation) { SetOrientation(kit::MatrixToEuler(rotation)); }
    const kit::Vector& GetPositionRef() const { return mPosition; }
    kit::Vector GetPosition() const { return mPosition; }
    // Yaw, pitch and roll in x, y, z.
    const kit::Vector& GetOrientation() const { return mOrientation; }
    kit::Matrix3 GetRotationMatrix() const { return mRotation; }

    // Through the virtual setters, so that a derived camera's limits hold.
    void MoveBy(float x, float y, float z) { SetPosition(mPosition + kit::Vector(x, y, z)); }
    void MoveBy(const kit::Vector& delta) { MoveBy(delta.x, delta.y, delta.z); }
    void RotateBy(float yaw, float pitch, float roll)
    {
        SetOrientation(mOrientation.x + yaw, mOrientation.y + pitch, mOrientation.z + roll);
    }
    void RotateBy(const kit::Vector& delta) { RotateBy(delta.x, delta.y, delta.z); }
    // The kit's main camera takes this camera's rotation and position.
    void Apply() const;

protected:
    BLString mName;
    bool mActive = false;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRotation;
};
