#pragma once
// The cache of file and map lists shown by the menus.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class FileMapListCache
{
public:
    // The one instance, null before Create and after Destroy.
    static FileMapListCache* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static FileMapListCache* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    FileMapListCache() = default;
    virtual ~FileMapListCache() = default;
    FileMapListCache(const FileMapListCache&) = delete;
    FileMapListCache& operator=(const FileMapListCache&) = delete;

    void Startup();

private:
    static FileMapListCache* sInstance;
    static bool sDestroyed;
};
