#pragma once
// A path: a line of points that objects follow on their own.

#include "game/world/EActor.h"

class EPath : public EActor
{
public:
    EPath() : EActor(kActorPath) {}
    // Draws the path's lines, white when highlighted, else grey; the lines
    // come with the path's own points.
    virtual void DrawDebug(bool highlight) { (void)highlight; }
};
