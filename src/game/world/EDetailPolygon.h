#pragma once
// A detail polygon: a detail texture laid over the terrain along or inside
// an outline.

#include "game/world/EActor.h"

class EDetailPolygon : public EActor
{
public:
    EDetailPolygon() : EActor(kActorDetailPolygon) {}

    // The editor's drawing of the outline.
    void SetOutlineVisible(bool visible) { mOutlineVisible = visible; }
    bool IsOutlineVisible() const { return mOutlineVisible; }

private:
    bool mOutlineVisible = false;
};
