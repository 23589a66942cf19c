#pragma once
// A camera pose record: one type serves the scene's named camera locations
// and the queued camera flights. A location holds name, position and
// rotation; the other fields matter once the record is queued as a flight.

#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

struct CameraLocation
{
    // empty for flights made by EScene::AddCameraFlight
    BLString mName;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    // yaw, pitch, roll in degrees
    kit::Vector mRotation{0.0f, 0.0f, 0.0f, 1.0f};
    // seconds of a flight
    float mDuration = 0.0f;
    // added to the target angles when the flight starts, so that each angle
    // turns the short way round
    kit::Vector mAngleOffsets{0.0f, 0.0f, 0.0f, 1.0f};
    // fractions of the duration spent accelerating and braking, at most 0.5
    float mEaseIn = 0.0f;
    float mEaseOut = 0.0f;
    bool mSharesExplicit = false;
    // the scene deletes the record after its flight
    bool mOwned = false;
};
