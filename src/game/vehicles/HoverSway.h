#pragma once
// The hover sway of a flying vehicle's drawn model, shared by the
// helicopters and the drones. Pitch and roll each move by a fixed step per
// update (not per second, so the period follows the frame rate); a step
// changes sign once its angle has passed the limit on either side. Only the
// engine entity turns, to the Euler rotation (0, pitch, roll) times the
// vehicle's own rotation: physics and routing never see the sway.
//
// A scheme is a value: the steps an equipment starts with and the limits.
// The angles and the current steps live in the equipment, which saves them.

#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMath.h"

struct HoverSway
{
    float mPitchStep;
    float mRollStep;
    float mPitchLimit;
    float mRollLimit;

    // One update of the angles.
    constexpr void Advance(float& pitch, float& pitchStep, float& roll, float& rollStep) const
    {
        pitch += pitchStep;
        if (pitch > mPitchLimit || pitch < -mPitchLimit)
            pitchStep = -pitchStep;
        roll += rollStep;
        if (roll > mRollLimit || roll < -mRollLimit)
            rollStep = -rollStep;
    }

    // The drawn model takes the sway on top of the vehicle's rotation;
    // nothing without an entity.
    static void Turn(kit::Entity* entity, const kit::Matrix3& vehicleRotation, float pitch, float roll)
    {
        if (entity != nullptr)
            entity->SetRotationMatrix(kit::EulerToMatrix(0.0f, pitch, roll) * vehicleRotation);
    }
};
