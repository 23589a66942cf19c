#pragma once
// A bridge install point: where a pontoon bridge can be laid. An oriented
// box over the gap (half extents, centre, rotation) gives the two landing
// ends; the scene grid's area map writes the area of each end.

#include "game/world/EActor.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EBridgeInstallPoint : public EActor
{
public:
    // Command purposes whose target positions are the two ends' approach
    // spots.
    static constexpr int32_t kPurposeEndA = 23;
    static constexpr int32_t kPurposeApproachA = 35;
    static constexpr int32_t kPurposeApproachB = 32;

    EBridgeInstallPoint() : EActor(kActorBridgeInstallPoint) {}

    // Copies the box and derives the ends.
    void SetArea(const kit::Vector& halfExtents, const kit::Vector& centre, const kit::Matrix3& rotation);
    // The ends lie 50 units beyond the box's two x faces, shifted 400 units
    // along its y axis.
    void ComputeEndPoints();
    const kit::Vector& GetEndA() const { return mEndA; }
    const kit::Vector& GetEndB() const { return mEndB; }

    // Purposes 23, 35 and 32 stand at the ends; the rest is the actor's.
    kit::Vector GetCommandTargetPosition(const EActor* other, int32_t mode,
                                         const kit::Vector& hint) const override;

    // written by the scene grid's area map
    uint8_t mAreaIdA = 0;
    uint8_t mAreaIdB = 0;

private:
    kit::Vector mHalfExtents{0.0f, 0.0f, 0.0f};
    kit::Vector mCentre{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    kit::Vector mEndA{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mEndB{0.0f, 0.0f, 0.0f, 1.0f};
};
