#pragma once
// A start entry point: where the player's vehicles enter the map.

#include "game/world/EActor.h"

class EStartEntryPoint : public EActor
{
public:
    EStartEntryPoint() : EActor(kActorStartEntryPoint) {}

    // The editor's display of the point.
    void SetShowInEditor(bool show) { mShowInEditor = show; }
    bool IsShownInEditor() const { return mShowInEditor; }

private:
    bool mShowInEditor = true;
};
