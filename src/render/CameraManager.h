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
    // Takes the camera off the file; a deleted active camera leaves none
    // active.
    void ForgetCamera(const ECamera* camera);

    // The camera that drives the kit's main camera; a previously active
    // camera keeps its own flag.
    void SetActiveCamera(ECamera* camera);
    ECamera* GetActiveCamera() const { return mActive; }
    // By name or camera (nothing for an unknown name or null): the active
    // camera becomes none, and the camera leaves the file, only marked while
    // ForEachCamera runs. The caller still owns and deletes it.
    void RemoveCamera(const char* name);
    void RemoveCamera(const ECamera* camera);
    // The filed cameras in filing order; removals meanwhile are deferred.
    template <typename F>
    void ForEachCamera(F&& visit)
    {
        ++mIterating;
        for (size_t i = 0; i < mCameras.size(); ++i)
            if (mCameras[i] != nullptr)
                visit(*mCameras[i]);
        if (--mIterating == 0)
            Compact();
    }

private:
    void FileCamera(ECamera* camera);
    void Compact();

    void* mCameraSet = nullptr;
    bool mAttached = false;
    std::vector<ECamera*> mCameras;
    ECamera* mActive = nullptr;
    int32_t mIterating = 0;
};
