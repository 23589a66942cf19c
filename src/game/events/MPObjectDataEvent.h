#pragma once
// The replicated object states of one server tick: one record per changed
// actor, each its identifier and then the actor's own delta
// (EActor::NetWriteDelta), with no length between them.
//
// MPObjectDataEvent (1)
//   uint32 n   byte count of the records
//   n bytes    the records' bits, then zero bits up to a whole byte
//
// A delta carries no length, so a reader cannot skip a record it cannot
// read: the first unknown identifier, and the first delta whose read
// fails, end that tick's records. The next tick carries fresh deltas.

#include "game/events/MPEvent.h"

#include <cstdint>
#include <vector>

class EMemoryArchive;

class MPObjectDataEvent : public MPEvent
{
public:
    MPObjectDataEvent();
    // The records written so far into the archive (all its bits).
    explicit MPObjectDataEvent(EMemoryArchive* records);
    const char* GetName() const override { return "MPObjectDataEvent"; }
    // Reads record after record into the scene's actors (see above).
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    // A block that cannot be read whole leaves the event empty.
    bool Read(EMemoryArchive* archive) override;

    int32_t GetBitCount() const { return mBitCount; }
    const std::vector<uint8_t>& GetBytes() const { return mBytes; }
    // Records run by the last Execute (for the tests and the log).
    int32_t GetRecordsRead() const { return mRecordsRead; }

private:
    int32_t mBitCount = 0;
    std::vector<uint8_t> mBytes;
    int32_t mRecordsRead = 0;
};
