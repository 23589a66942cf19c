/*
 * Stores each camera's pose and passes changes on to the kit's main camera only while the camera
 * is active. SetActive merely sets the flag, so the main camera follows at the next setter call or
 * Apply.
 */
#include "render/ECamera.h"

#include "platform/kit/KitCamera.h"
#include "render/CameraManager.h"

#include <cstdio>

namespace
{

int32_t s_cameraCounter = 0;

} // namespace

ECamera::ECamera(const char* name)
{
    if (name != nullptr && name[0] != '\0')
    {
        mName = BLString(name);
        return;
    }
    char text[32];
    // The counter moves only for unnamed cameras: the first two become Camera0 and Camera1.
    std::snprintf(text, sizeof(text), "Camera%d", s_cameraCounter++);
    mName = BLString(text);
}

ECamera::~ECamera()
{
    if (CameraManager* cameras = CameraManager::GetInstance())
        cameras->ForgetCamera(this);
}

void ECamera::SetPosition(const kit::Vector& position)
{
    // Rebuilt from x, y and z, so the caller's fourth component is not carried over.
    mPosition = kit::Vector(position.x, position.y, position.z);
    if (mActive)
        Apply();
}

void ECamera::SetOrientation(float yaw, float pitch, float roll)
{
    mOrientation = kit::Vector(yaw, pitch, roll);
    mRotation = kit::EulerToMatrix(yaw, pitch, roll);
    // the main camera turns where it stands
    if (mActive)
        kit::GetMainCamera().SetRotationMatrix(mRotation);
}

void ECamera::Apply() const
{
    kit::Camera& main = kit::GetMainCamera();
    main.SetRotationMatrix(mRotation);
    main.SetPosition(mPosition);
}
