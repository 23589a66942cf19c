#pragma once
// The scene cameras by name. It holds the scene's camera set once the game
// systems' start-up attached it. The graphics start-up creates it and the
// application's shutdown deletes it.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "render/ECamera.h"

#include <cstdint>
#include <memory>
#include <vector>

class CameraManager : public BLSingleton<CameraManager>
{
public:
    CameraManager() = default;
    virtual ~CameraManager() = default;

    void AttachCameraSet(void* cameraSet);
    bool IsCameraSetAttached() const { return mAttached; }

    // A new camera of the kind, filed under the name unless a camera holds
    // that name already (names ignore case). The caller owns the camera in
    // both cases; deleting it takes it off the file.
    template <typename T = ECamera>
    std::unique_ptr<T> CreateCamera(const char* name)
    {
        std::unique_ptr<T> camera = std::make_unique<T>(name);
        FileCamera(camera.get());
        return camera;
    }
    // Null when no camera is filed under the name.
    ECamera* FindCamera(const char* name) const;
    void ForgetCamera(const ECamera* camera);

private:
    void FileCamera(ECamera* camera);

    void* mCameraSet = nullptr;
    bool mAttached = false;
    std::vector<ECamera*> mCameras;
};
