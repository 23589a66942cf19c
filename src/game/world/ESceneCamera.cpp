/*
 * Moves and aims the strategy view's camera and stores it in save games. Position and angles go
 * through the setters of ECamera, while the look-at methods read the viewing direction back from
 * its rotation. The height and pitch limits start from the settings and are replaced by those of a
 * loaded record; the methods here only carry them and do not apply them.
 */
#include "game/world/ESceneCamera.h"

#include "game/world/WorldSettings.h"

#include <cmath>

ESceneCamera::ESceneCamera(const char* name)
    : ECamera(name), mMinHeight(k7_mincamz.GetFloat()), mMaxHeight(k7_maxcamz.GetFloat()),
      mMinPitch(k7_mincampitch.GetFloat()), mMaxPitch(k7_maxcampitch.GetFloat())
{
}

// Pitch and roll are left out, so a tilted camera moves forward without changing height. At yaw 90
// the offset (10, 0, 0) becomes (0, 10, 0).
void ESceneCamera::MoveByHeading(float x, float y, float z)
{
    const float yaw = mOrientation.x * kit::kDegToRad;
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    SetPosition(kit::Vector(mPosition.x + c * x - s * y, mPosition.y + s * x + c * y, mPosition.z + z));
}

void ESceneCamera::Turn(float yaw, float pitch, float roll)
{
    SetOrientation(mOrientation.x + yaw, mOrientation.y + pitch, mOrientation.z + roll);
}

kit::Vector ESceneCamera::GetLookAtPoint() const
{
    const kit::Vector point = mPosition + mRotation.Column(0) * mViewDistance;
    // Rebuilt so that the fourth component is 1, whatever the sum above left there.
    return kit::Vector(point.x, point.y, point.z, 1.0f);
}

// The reverse of GetLookAtPoint: the rotation stays and only the position changes.
void ESceneCamera::LookAt(const kit::Vector& point)
{
    SetPosition(point - mRotation.Column(0) * mViewDistance);
}

// Reading clears the flag, so one change is reported to one caller. It starts set, so the first
// call answers true.
bool ESceneCamera::ConsumeChanged()
{
    const bool changed = mChanged;
    mChanged = false;
    return changed;
}

bool ESceneCamera::SerializeTo(EArchive* archive)
{
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    const float angles[3] = {mOrientation.x, mOrientation.y, mOrientation.z};
    archive->WriteString(mName);
    archive->WriteBool(mActive);
    // Holds a place in the record; SerializeFrom reads it and drops it, so it must stay for the
    // later fields to line up.
    archive->WriteFloat(0.0f);
    archive->WriteVector(position);
    archive->WriteVector(angles);
    archive->WriteFloat(mViewDistance);
    archive->WriteFloat(mMinHeight);
    archive->WriteFloat(mMaxHeight);
    archive->WriteFloat(mMinPitch);
    archive->WriteFloat(mMaxPitch);
    return true;
}

// Reads into locals in the order SerializeTo writes, and touches the members only once every read
// has succeeded.
bool ESceneCamera::SerializeFrom(EArchive* archive)
{
    BLString name = mName;
    bool active = false;
    float ignored = 0.0f;
    float position[3] = {};
    float angles[3] = {};
    float limits[5] = {};
    bool ok = archive->ReadString(&name) > 0 && archive->ReadBool(&active) > 0 &&
              archive->ReadFloat(&ignored) > 0 && archive->ReadVector(position) > 0 &&
              archive->ReadVector(angles) > 0;
    // View distance, lowest and highest height, lowest and highest pitch, in that order. After a
    // failed read the && skips the rest.
    for (float& value : limits)
        ok = ok && archive->ReadFloat(&value) > 0;
    if (!ok)
        return false;
    mName = name;
    mActive = active;
    mViewDistance = limits[0];
    mMinHeight = limits[1];
    mMaxHeight = limits[2];
    mMinPitch = limits[3];
    mMaxPitch = limits[4];
    SetPosition(kit::Vector(position[0], position[1], position[2]));
    SetOrientation(angles[0], angles[1], angles[2]);
    return true;
}
