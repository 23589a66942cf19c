/*
 * Carries a time of day as three integers and makes it the scene's target time. Read checks the
 * range, so Execute passes the values on as they are.
 */
#include "game/events/MPSceneEvents.h"

#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EMemoryArchive.h"

MPUpdateSceneTimeEvent::MPUpdateSceneTimeEvent() : MPEvent(kMPUpdateSceneTimeEvent) {}

MPUpdateSceneTimeEvent::MPUpdateSceneTimeEvent(int32_t hours, int32_t minutes, int32_t seconds)
    : MPEvent(kMPUpdateSceneTimeEvent), mHours(hours), mMinutes(minutes), mSeconds(seconds)
{
}

void MPUpdateSceneTimeEvent::Execute()
{
    if (EScene* scene = EScene::GetInstance())
        scene->SetTargetTimeOfDay(mHours, mMinutes, mSeconds);
}

bool MPUpdateSceneTimeEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mHours);
    archive->WriteInt(mMinutes);
    archive->WriteInt(mSeconds);
    return true;
}

bool MPUpdateSceneTimeEvent::Read(EMemoryArchive* archive)
{
    // Locals keep the old time whole when a value is missing or out of range; 23:59:60, for
    // example, changes none of the fields.
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    if (archive->ReadInt(&hours) <= 0 || archive->ReadInt(&minutes) <= 0 || archive->ReadInt(&seconds) <= 0)
        return false;
    // a time no clock shows: the event is refused, not run at midnight
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
    {
        // All three reads have succeeded by now, so the archive has to be told that the event is
        // bad.
        archive->MarkReadFailed();
        return false;
    }
    mHours = hours;
    mMinutes = minutes;
    mSeconds = seconds;
    return true;
}
