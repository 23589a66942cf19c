#pragma once
// The texts of the interface and the fonts they are drawn with; no text is
// drawn, so the overlay pass's flush has nothing to hand over. The graphics
// start-up creates it and the application's shutdown deletes it.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class TextManager : public BLSingleton<TextManager>
{
public:
    TextManager() = default;
    virtual ~TextManager() = default;

    void Flush();
};
