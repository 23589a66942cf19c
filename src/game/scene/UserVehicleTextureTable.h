#pragma once
// The user vehicle textures: vehicle textures with service texts written over them.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class UserVehicleTextureTable
{
public:
    // The one instance, null before Create and after Destroy.
    static UserVehicleTextureTable* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static UserVehicleTextureTable* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    UserVehicleTextureTable() = default;
    virtual ~UserVehicleTextureTable() = default;
    UserVehicleTextureTable(const UserVehicleTextureTable&) = delete;
    UserVehicleTextureTable& operator=(const UserVehicleTextureTable&) = delete;

    void Clear();

private:
    static UserVehicleTextureTable* sInstance;
    static bool sDestroyed;
};
