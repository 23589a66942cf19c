#pragma once
// The scene cameras by name.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class CameraManager : public BLSingleton<CameraManager>
{
public:
    CameraManager() = default;
    virtual ~CameraManager() = default;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    void AttachCameraSet(void* cameraSet);
    bool IsCameraSetAttached() const { return mAttached; }

private:
    void* mCameraSet = nullptr;
    bool mAttached = false;
};
