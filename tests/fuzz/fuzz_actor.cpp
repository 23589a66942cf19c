// The actor base records: EActor::ReadMapData on a map file,
// EActor::SerializeFrom on an archive file (a save game) and on a memory
// archive (a network copy), and EActor::NetReadDelta on received messages.
// The first byte picks the reader (its value modulo 4: map, archive file,
// memory archive, delta); the next bit of it picks the archive's version
// (before or since the network rounds), whether the archive file is
// preloaded and whether the actor has a network copy. The rest is the
// source. Records and deltas are read one after another into the same
// actor, until one fails or the message runs dry.

#include "FuzzSupport.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

constexpr int kMaxRecords = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    const uint8_t selector = data[0];
    ++data;
    --size;
    const bool flag = selector / 4 % 2 != 0;
    const int32_t version = flag ? kActorSaveFirstWithNetRounds : kActorSaveFirstWithNetRounds - 1;
    // a blank actor, which takes the type of the record it reads
    EActor actor(kActorUnknown);
    const int source = selector % 4;
    if (source < 3)
    {
        vxfuzz::ReadRecords({[&](BLFile* file) { return actor.ReadMapData(file); },
                             [&](EArchive* archive) { return actor.SerializeFrom(archive); }},
                            source, flag, version, data, size, kMaxRecords);
    }
    else
    {
        // every message of a session shares the program's string table
        EArchiveStringTable::Create()->Clear();
        EActor copy(kActorObject);
        if (flag)
            actor.SetNetCopy(&copy);
        const auto archive = vxfuzz::ReceivedArchive(data, size);
        for (int i = 0; i < kMaxRecords && vxfuzz::HasBitsLeft(*archive); ++i)
            actor.NetReadDelta(archive.get());
        actor.SetNetCopy(nullptr);
    }
    actor.GetNameA();
    actor.GetCenter();
    actor.GetRadius();
    return 0;
}
