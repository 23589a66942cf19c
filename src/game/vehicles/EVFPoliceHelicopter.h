#pragma once
// The special-unit helicopter's equipment (function type 301, "Police
// SEKHC"): a second rope on which the special-unit police slide down, let
// out at 600 and hauled in at 1800 per second, its end swinging sideways
// while a person hangs on it. Its stretcher rope is never drawn and its
// strap never placed. Main thread only.

#include "game/vehicles/EVFTwinRopeHelicopter.h"

class EVFPoliceHelicopter final : public EVFTwinRopeHelicopter
{
public:
    static constexpr float kRope2LetOutSpeed = 600.0f;
    static constexpr float kRope2HaulInSpeed = 1800.0f;
    // The second rope counts as arrived within this height difference.
    static constexpr float kRope2Arrival = 20.0f;
    // RaiseRope2's target lies this far above the vehicle.
    static constexpr float kRope2RaiseAbove = 100.0f;
    // The person hangs this far below the second rope's end.
    static constexpr float kRope2PersonDrop = 40.0f;
    static constexpr float kRope1HalfWidth = 1.5f;

    EVFPoliceHelicopter(EVehicle* vehicle, int32_t type);
    ~EVFPoliceHelicopter() override;

    // The stretcher rope stays hidden; the second rope shows or hides.
    void SetRopeVisible(bool visible) override;

    // The rope lets the person down to the target height.
    void SetRope2Target(const kit::Vector& target, EPerson* person);
    // The rope goes up to 100 above the vehicle, without a person.
    void RaiseRope2();
    // Within 20 of the target height.
    bool IsRope2AtTarget() const override;
    void UpdateRopes() override;
    // The sideways swing of the rope end at the length: max(0, 100 - 0.1
    // length) x sin(0.01 length), across the vehicle.
    static float SwingOffset(float length);

protected:
    bool IsRope2Action() const override;
    float Rope2Speed(bool lengthen) const override;
};
