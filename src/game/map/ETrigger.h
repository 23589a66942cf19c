#pragma once
// A trigger: an area that tells the mission when objects enter it.

#include "game/world/EActor.h"

class ETrigger : public EActor
{
public:
    ETrigger() : EActor(kActorTrigger) {}

    // The third of the trigger's saved flags (after enabled and mesh
    // visible): set in the editor, read by the map's conditions.
    bool GetFlag3() const { return mFlag3; }
    void SetFlag3(bool flag) { mFlag3 = flag; }

private:
    // saved
    bool mFlag3 = false;
};
