#pragma once
// A fire object: one spot that heats, ignites, burns and goes out; objects,
// persons and vehicles own theirs, free ones stand in the map.

#include "game/world/EActor.h"

class EFireObject : public EActor
{
public:
    EFireObject() : EActor(kActorFireObject) {}

    // The fire object stands in the scene's fire list.
    bool IsRegistered() const { return mRegistered; }
    void SetRegistered(bool registered) { mRegistered = registered; }

private:
    bool mRegistered = false;
};
