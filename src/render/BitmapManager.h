#pragma once
// The managed bitmaps of the interface, drawn in layer order in the 2D
// overlay. A bitmap is loaded by path with two load options and handed out
// as a counted reference; the same path loaded again while a reference
// lives gives the same bitmap. Dropping the last reference drops the
// bitmap, also after the manager is gone. The graphics start-up creates it
// and the application's shutdown deletes it.
// Main thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class ManagedBitmap
{
public:
    ManagedBitmap(const BLWString& path, int32_t option1, int32_t option2)
        : mPath(path), mOption1(option1), mOption2(option2)
    {
    }
    const BLWString& GetPath() const { return mPath; }
    int32_t GetOption1() const { return mOption1; }
    int32_t GetOption2() const { return mOption2; }

private:
    BLWString mPath;
    int32_t mOption1 = 0;
    int32_t mOption2 = 0;
};

class BitmapManager : public BLSingleton<BitmapManager>
{
public:
    BitmapManager() = default;
    virtual ~BitmapManager() = default;

    // The bitmap of the path (the live one when it is still referenced).
    std::shared_ptr<ManagedBitmap> Load(const BLWString& path, int32_t option1, int32_t option2);
    // Drops the reference and clears it; null does nothing.
    void Release(std::shared_ptr<ManagedBitmap>& bitmap);
    // Bitmaps that are still referenced.
    int32_t GetLiveCount() const;

    void DrawAll();

private:
    std::map<std::u16string, std::weak_ptr<ManagedBitmap>> mBitmaps;
};
