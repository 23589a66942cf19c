#pragma once
// A stopping point: where vehicles on a path stop.

#include "game/world/EActor.h"

class EStoppingPoint : public EActor
{
public:
    EStoppingPoint() : EActor(kActorStoppingPoint) {}
    // The editor's display of the area in which vehicles stop; the area
    // comes with the stopping point's own data.
    virtual void DrawArea() {}

    // ---- The path the stopping point names (read by delivery persons)
    // By identifier; -1 none. The delivery person walks it backward.
    int32_t mPathId = -1;
    // ---- end of the named path
};
