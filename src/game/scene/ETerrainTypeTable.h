#pragma once
// The terrain types (ETerrainType records) read from the terrain description file.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>
#include <string>

class ETerrainTypeTable
{
public:
    // The one instance, null before Create and after Destroy.
    static ETerrainTypeTable* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static ETerrainTypeTable* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    ETerrainTypeTable() = default;
    virtual ~ETerrainTypeTable() = default;
    ETerrainTypeTable(const ETerrainTypeTable&) = delete;
    ETerrainTypeTable& operator=(const ETerrainTypeTable&) = delete;

    bool Load(const char* path);
    const std::string& GetPath() const { return mPath; }

private:
    static ETerrainTypeTable* sInstance;
    static bool sDestroyed;
    std::string mPath;
};
