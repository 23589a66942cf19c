#pragma once
// The managed bitmaps of the interface, drawn in layer order in the 2D overlay.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class BitmapManager : public BLSingleton<BitmapManager>
{
public:
    BitmapManager() = default;
    virtual ~BitmapManager() = default;
    BitmapManager(const BitmapManager&) = delete;
    BitmapManager& operator=(const BitmapManager&) = delete;

    void DrawAll();
};
