#pragma once
// The scene cameras by name. It holds the scene's camera set once the game
// systems' start-up attached it. The graphics start-up creates it and the
// application's shutdown deletes it.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class CameraManager : public BLSingleton<CameraManager>
{
public:
    CameraManager() = default;
    virtual ~CameraManager() = default;

    void AttachCameraSet(void* cameraSet);
    bool IsCameraSetAttached() const { return mAttached; }

private:
    void* mCameraSet = nullptr;
    bool mAttached = false;
};
