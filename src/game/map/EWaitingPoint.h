#pragma once
// A waiting point: where persons wait or gather.

#include "game/world/EActor.h"

class EWaitingPoint : public EActor
{
public:
    EWaitingPoint() : EActor(kActorWaitingPoint) {}

    // Switched off, the point takes no more persons.
    void SetActive(bool active) { mActive = active; }
    bool IsActive() const { return mActive; }

private:
    bool mActive = true;
};
