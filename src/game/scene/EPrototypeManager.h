#pragma once
// The prototype manager: prototypes indexed by folder and type, loaded on first request.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class EPrototypeManager
{
public:
    // The one instance, null before Create and after Destroy.
    static EPrototypeManager* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static EPrototypeManager* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    EPrototypeManager() = default;
    virtual ~EPrototypeManager() = default;
    EPrototypeManager(const EPrototypeManager&) = delete;
    EPrototypeManager& operator=(const EPrototypeManager&) = delete;

    void ScanFolders();
    void PrecacheList(const char16_t* path);
    static constexpr int32_t kTypeCount = 7;
    int32_t GetTypeCount() const { return kTypeCount; }
    int32_t GetDirectoryCount(int32_t type) const;

private:
    static EPrototypeManager* sInstance;
    static bool sDestroyed;
};
