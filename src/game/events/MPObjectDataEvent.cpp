/*
 * Packs one tick's actor records into whole bytes, sends them as a counted block and replays them
 * into the scene's actors. The sender builds the event from an archive of records; the receiver
 * fills it through Read and then runs Execute, which walks the bits until a record cannot be read.
 */
#include "game/events/MPObjectDataEvent.h"

#include "game/events/MPEventIds.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "ge_baselib/EMemoryArchive.h"

#include <utility>

MPObjectDataEvent::MPObjectDataEvent() : MPEvent(kMPObjectDataEvent) {}

MPObjectDataEvent::MPObjectDataEvent(EMemoryArchive* records) : MPEvent(kMPObjectDataEvent)
{
    if (records == nullptr)
        return;
    mBitCount = records->GetSize();
    // Rounds up to whole bytes: 33 bits take 5 bytes and leave 7 spare bits, too few for Execute
    // to mistake for another identifier.
    mBytes.assign(static_cast<size_t>((mBitCount + 7) / 8), 0);
    if (!mBytes.empty())
        records->CopyTo(mBytes.data(), static_cast<int32_t>(mBytes.size()));
}

void MPObjectDataEvent::Execute()
{
    mRecordsRead = 0;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || mBytes.empty())
        return;
    EMemoryArchive records;
    records.AppendBits(mBytes.data(), static_cast<int32_t>(mBytes.size() * 8));
    for (;;)
    {
        int32_t id = -1;
        // fewer than 32 bits left: the zero bits of the last byte
        if (records.ReadInt(&id) <= 0)
            return;
        EActor* actor = scene->GetActor(id);
        if (actor == nullptr)
            return;
        // Cleared for each record, so that the check below speaks for this delta alone.
        records.ClearReadFailed();
        actor->NetReadDelta(&records);
        if (records.HasReadFailed())
            return;
        ++mRecordsRead;
    }
}

bool MPObjectDataEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(static_cast<int32_t>(mBytes.size()));
    for (const uint8_t byte : mBytes)
        archive->WriteUChar(byte);
    return true;
}

bool MPObjectDataEvent::Read(EMemoryArchive* archive)
{
    mBytes.clear();
    mBitCount = 0;
    int32_t count = 0;
    if (archive->ReadInt(&count) <= 0 || count < 0)
        return false;
    // the bytes are taken as they arrive: a count that the message does
    // not hold allocates nothing ahead
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < count; ++i)
    {
        uint8_t byte = 0;
        if (archive->ReadUChar(&byte) <= 0)
            return false;
        bytes.push_back(byte);
    }
    mBytes = std::move(bytes);
    // The exact bit count does not travel: 33 bits sent come back as 40.
    mBitCount = count * 8;
    return true;
}
