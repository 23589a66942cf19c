#pragma once
// The equipment of function type 201: no parts of its own; it steps the
// vehicle's own animations from "up" to "idle" once "up" has finished, and
// from "idle" to "down" while the vehicle may move ("MoveTo" enabled).

#include "game/vehicles/EVehicleFunction.h"

class EVFMovingPart : public EVehicleFunction
{
public:
    EVFMovingPart(EVehicle* vehicle, int32_t type);
    ~EVFMovingPart() override;

    bool Init() override;
    bool Update() override;
    bool UpdateReplica() override;
    bool UpdateParts(const kit::Vector& velocity) override;
    // Release, then the part list emptied.
    void OnDestroyed() override;
};
