#pragma once
// A camera pose: one record type for the scene's named camera locations and
// for the flights of the scene camera queued towards them. A location uses
// only the name, the position and the rotation; the other fields come into
// play once the record is queued as a flight.

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

struct CameraPose
{
    // empty for flights that are not made from a location
    BLString mName;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    // Euler angles in degrees: yaw, pitch, roll
    kit::Vector mRotation{0.0f, 0.0f, 0.0f, 1.0f};
    // seconds of a flight
    float mDuration = 0.0f;
    // added to the target angles so that each angle turns the short way;
    // set when the flight starts
    kit::Vector mAngleOffsets{0.0f, 0.0f, 0.0f, 1.0f};
    // fractions of the duration spent accelerating and braking, each at
    // most 0.5
    float mEaseIn = 0.0f;
    float mEaseOut = 0.0f;
    // the two shares were given (every queued flight has it set)
    bool mSharesExplicit = false;
    // the flight queue deletes the record after the flight; a location
    // queued as a flight stays the scene's
    bool mOwned = false;
};
