/*
 * Takes a snapshot of a blood spot on the server, carries it over the wire and builds a new spot
 * from it on the client. The snapshot holds plain values, so the event does not depend on the
 * original spot afterwards.
 */
#include "game/events/MPSpotEvents.h"

#include "game/events/MPEventIds.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EGroundSpots.h"
#include "ge_baselib/EMemoryArchive.h"

MPAddBloodspotEvent::MPAddBloodspotEvent() : MPEvent(kMPAddBloodspotEvent) {}

// The flag comes from an exact comparison: size 5.0 with target 5.0 gives 1, size 2.0 with target
// 5.0 gives 0.
MPAddBloodspotEvent::MPAddBloodspotEvent(const EBloodSpot& spot)
    : MPEvent(kMPAddBloodspotEvent), mOwnerId(spot.mOwnerId), mPosition(spot.mPosition),
      mTargetSize(spot.mTargetSize), mLifetime(spot.mLifetime),
      mFullSize(spot.mSize == spot.mTargetSize ? 1 : 0)
{
}

void MPAddBloodspotEvent::Execute()
{
    EScene* scene = EScene::GetInstance();
    // Tested before the allocation, since without a scene nothing would take over the new spot.
    if (scene == nullptr)
        return;
    auto* spot = new EBloodSpot();
    // For a target size of 5.0 Place receives 2.0. Passing the target itself would make the spot
    // 2.5 times too large.
    spot->Place(scene->GetPerson(mOwnerId), mPosition, mTargetSize / 2.5f, mLifetime, mFullSize != 0);
    scene->AddBloodSpot(spot);
}

bool MPAddBloodspotEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mOwnerId);
    archive->WriteFloat(mPosition.x);
    archive->WriteFloat(mPosition.y);
    archive->WriteFloat(mPosition.z);
    archive->WriteFloat(mPosition.w);
    archive->WriteFloat(mTargetSize);
    archive->WriteFloat(mLifetime);
    archive->WriteUChar(mFullSize);
    return true;
}

bool MPAddBloodspotEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mOwnerId) > 0 && archive->ReadFloat(&mPosition.x) > 0 &&
           archive->ReadFloat(&mPosition.y) > 0 && archive->ReadFloat(&mPosition.z) > 0 &&
           archive->ReadFloat(&mPosition.w) > 0 && archive->ReadFloat(&mTargetSize) > 0 &&
           archive->ReadFloat(&mLifetime) > 0 && archive->ReadUChar(&mFullSize) > 0;
}
