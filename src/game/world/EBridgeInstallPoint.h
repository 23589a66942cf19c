#pragma once
// A bridge install point: where a pontoon bridge can be laid.

#include "game/world/EActor.h"

class EBridgeInstallPoint : public EActor
{
public:
    EBridgeInstallPoint() : EActor(kActorBridgeInstallPoint) {}
};
