/*
 * Writes an order to an archive and reads it back, with both methods keeping the same field order;
 * a change to one needs the same change in the other. Reading fills a separate order and copies it
 * over at the end, so a failure part way leaves the target as it was.
 */
#include "game/controller/EOrder.h"

#include "game/controller/EOrderStack.h"
#include "game/controller/OrderStackWorld.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

bool EOrder::SerializeTo(EArchive* archive) const
{
    const float target[3] = {mTarget[0], mTarget[1], mTarget[2]};
    // Each write runs only if those before it succeeded, so the first refusal stops the record.
    bool ok = archive->WriteInt(mSeats) > 0 && archive->WriteInt(mTransportPlaces) > 0 &&
              archive->WriteFloat(mTimeLeft) > 0 && archive->WriteFloat(mSpeed) > 0 &&
              archive->WriteInt(mCost) > 0;
    // Strings pass with 0 here, while numbers and the count need a positive result.
    ok = ok && archive->WriteString(mPrototype) >= 0 &&
         archive->WriteCount(static_cast<uint32_t>(mCrew.size())) > 0;
    for (const BLWString& name : mCrew)
        ok = ok && archive->WriteString(name) >= 0;
    // The flag tells the reader whether a vehicle record follows.
    ok = ok && archive->WriteBool(mHasTarget) > 0 && archive->WriteVector(target) > 0 &&
         archive->WriteInt(mPlayer) > 0 && archive->WriteBool(mWaitingVehicle != nullptr) > 0;
    if (ok && mWaitingVehicle != nullptr)
        ok = mWaitingVehicle->SerializeTo(archive);
    return ok;
}

bool EOrder::SerializeFrom(EArchive* archive, bool allowWaitingVehicle)
{
    EOrder read;
    uint32_t crewCount = 0;
    if (archive->ReadInt(&read.mSeats) <= 0 || archive->ReadInt(&read.mTransportPlaces) <= 0 ||
        archive->ReadFloat(&read.mTimeLeft) <= 0 || archive->ReadFloat(&read.mSpeed) <= 0 ||
        archive->ReadInt(&read.mCost) <= 0)
        return false;
    // an order without a vehicle prototype (or one cut short in its name) is
    // no order
    if (archive->ReadString(&read.mPrototype) <= 0 || archive->ReadCount(&crewCount) <= 0)
        return false;
    // names are read one by one as they arrive: the count cannot make the
    // reader allocate ahead of the data
    for (uint32_t index = 0; index < crewCount; ++index)
    {
        BLWString name;
        if (archive->ReadString(&name) <= 0)
            return false;
        read.mCrew.push_back(name);
    }
    float target[3] = {0.0f, 0.0f, 0.0f};
    bool hasVehicle = false;
    if (archive->ReadBool(&read.mHasTarget) <= 0 || archive->ReadVector(target) <= 0 ||
        archive->ReadInt(&read.mPlayer) <= 0 || archive->ReadBool(&hasVehicle) <= 0)
        return false;
    // The fourth component is not in the record and keeps its default of 1.
    read.mTarget[0] = target[0];
    read.mTarget[1] = target[1];
    read.mTarget[2] = target[2];
    if (hasVehicle)
    {
        if (!allowWaitingVehicle)
        {
            ConsolePrintf("?Order with a waiting vehicle from a client refused; the rest of the message is "
                          "discarded");
            // The vehicle's record is still unread, so whatever follows it can no longer be
            // located; failing the archive stops further reading from the wrong place.
            archive->MarkReadFailed();
            return false;
        }
        // the vehicle lives in the scene; its record here only names it
        EVehicle scratch;
        // The record must be read in full even though just its id is used, since that moves the
        // archive on to the data after this order.
        if (!scratch.SerializeFrom(archive))
            return false;
        IOrderStackWorld* world = EOrderStack::GetWorld();
        // The pointer refers to the scene's vehicle, not to the scratch one, which ends with this
        // block. Without a world or a match it is null, and the read still succeeds.
        read.mWaitingVehicle = world != nullptr ? world->FindVehicle(scratch.GetId()) : nullptr;
        if (read.mWaitingVehicle == nullptr)
            ConsolePrintf("?Waiting vehicle %d of an order is not in the scene; the order goes on without it",
                          scratch.GetId());
    }
    // The unit id is not in the record; without this line the assignment below would replace the
    // one held here with an empty string.
    read.mUnitId = mUnitId;
    *this = read;
    return true;
}
