#pragma once
// The managed bitmaps of the interface, drawn in layer order in the 2D
// overlay; it holds no bitmap. The graphics start-up creates it and the
// application's shutdown deletes it.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class BitmapManager : public BLSingleton<BitmapManager>
{
public:
    BitmapManager() = default;
    virtual ~BitmapManager() = default;

    void DrawAll();
};
