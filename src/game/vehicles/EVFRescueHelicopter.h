#pragma once
// The technical rescue helicopter's equipment (function type 102, "TEC
// FGrT BH"): the helicopter's stretcher rope with the stretchers
// "fgr_t_stretcher01" / "fgr_t_stretcher02", and a second rope from the lift
// arm that lets an engineer down or lifts persons being evacuated. The
// persons hang 115 below the second rope's end, the strap at it. Main
// thread only.

#include "game/vehicles/EVFTwinRopeHelicopter.h"

class EVFRescueHelicopter final : public EVFTwinRopeHelicopter
{
public:
    // The second rope's target lies this far above the point given.
    static constexpr float kRope2TargetRise = 100.0f;
    // The persons hang this far below the second rope's end.
    static constexpr float kRope2PersonDrop = 115.0f;

    EVFRescueHelicopter(EVehicle* vehicle, int32_t type);
    ~EVFRescueHelicopter() override;

    const char* GetEmptyStretcherModel() const override;
    const char* GetFullStretcherModel() const override;

    // The rope lets the person down to 100 above the target.
    void SetRope2Target(const kit::Vector& target, EPerson* person);
    // The rope comes up to the vehicle's position with both persons.
    void RaiseRope2(EPerson* personA, EPerson* personB);
    // Within 40 of the target height.
    bool IsRope2AtTarget() const override;
    void UpdateRopes() override;
    // The first seated person with the command "Repair" fits at the
    // position (its radius plus 45 to each side) where persons may walk.
    bool CanLetDownEngineerAt(EGenericObject* surface, const kit::Vector& position) const;

protected:
    bool IsRope2Action() const override;
    float Rope2Speed(bool lengthen) const override;
};
