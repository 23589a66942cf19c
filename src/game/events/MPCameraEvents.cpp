/*
 * Carries a camera shake across the network as two floats, duration first and strength second, an
 * order that Write and Read must share. Execute hands both values to the cutscene controller of
 * the running mission and does nothing when no mission runs.
 */
#include "game/events/MPCameraEvents.h"

#include "game/controller/GameQueries.h"
#include "game/events/MPEventIds.h"
#include "game/missions/EMission.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>

MPStartCamShakeEvent::MPStartCamShakeEvent() : MPEvent(kMPStartCamShakeEvent) {}

MPStartCamShakeEvent::MPStartCamShakeEvent(float duration, float strength)
    : MPEvent(kMPStartCamShakeEvent), mDuration(duration), mStrength(strength)
{
}

void MPStartCamShakeEvent::Execute()
{
    if (EMission* mission = RunningMission())
        mission->GetCutsceneController().ShakeCamera(mDuration, mStrength, true);
}

bool MPStartCamShakeEvent::Write(EMemoryArchive* archive)
{
    archive->WriteFloat(mDuration);
    archive->WriteFloat(mStrength);
    return true;
}

bool MPStartCamShakeEvent::Read(EMemoryArchive* archive)
{
    float duration = 0.0f;
    float strength = 0.0f;
    if (archive->ReadFloat(&duration) <= 0 || archive->ReadFloat(&strength) <= 0)
        return false;
    // NaN and infinity are refused while the values are still in locals, so a failed Read leaves
    // both fields as they were.
    if (!std::isfinite(duration) || !std::isfinite(strength))
        return false;
    mDuration = duration;
    mStrength = strength;
    return true;
}
