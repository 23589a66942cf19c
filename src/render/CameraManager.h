#pragma once
// The scene cameras by name.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class CameraManager
{
public:
    // The one instance, null before Create and after Destroy.
    static CameraManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static CameraManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    CameraManager() = default;
    virtual ~CameraManager() = default;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    void AttachCameraSet(void* cameraSet);
    bool IsCameraSetAttached() const { return mAttached; }

private:
    static CameraManager* sInstance;
    static bool sDestroyed;
    void* mCameraSet = nullptr;
    bool mAttached = false;
};
