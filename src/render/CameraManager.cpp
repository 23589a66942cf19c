#include "render/CameraManager.h"

void CameraManager::AttachCameraSet(void* cameraSet)
{
    mCameraSet = cameraSet;
    mAttached = true;
}
