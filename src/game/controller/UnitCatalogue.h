#pragma once
// The orderable units, read from the unit folders.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class UnitCatalogue
{
public:
    // The one instance, null before Create and after Destroy.
    static UnitCatalogue* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static UnitCatalogue* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    UnitCatalogue() = default;
    virtual ~UnitCatalogue() = default;
    UnitCatalogue(const UnitCatalogue&) = delete;
    UnitCatalogue& operator=(const UnitCatalogue&) = delete;

    void ScanUnitFolders();
    void Shutdown();

private:
    static UnitCatalogue* sInstance;
    static bool sDestroyed;
};
