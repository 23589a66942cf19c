#pragma once
// The voice-control grid's overlay: the lettered columns and numbered rows
// over the map that voice commands name. So far only its visibility is kept.

#include "ge_baselib/BLSingleton.h"

class EVoiceGrid : public BLSingleton<EVoiceGrid>
{
public:
    EVoiceGrid() = default;
    virtual ~EVoiceGrid() = default;

    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }

private:
    bool mVisible = false;
};
