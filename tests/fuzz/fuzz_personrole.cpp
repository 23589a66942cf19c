// The person roles' records: each role's map bytes (ReadMapData, with the
// role version 256 or 257) and its save record (SerializeFrom) from an
// archive file or a received message. The first byte picks the role (its
// value modulo 5, plus 1), the source (the next factor 3), whether the
// archive file is preloaded and the role version; the rest is the source.
// Records are read one after another into the same role until one fails.

#include "FuzzSupport.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLFile.h"

namespace
{

constexpr int kMaxRecords = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    static const bool world = []
    {
        EScene::Create();
        ERouteFinder::Create();
        return true;
    }();
    (void)world;
    const uint8_t selector = data[0];
    ++data;
    --size;
    int32_t type = 1 + selector % 5;
    const int source = selector / 5 % 3;
    const bool preload = selector / 15 % 2 != 0;
    const uint32_t version = selector / 30 % 2 != 0 ? 256 : kPersonRoleInfoVersion;
    {
        EPerson person;
        person.SetRole(type, true);
        PersonRoleInfo* role = person.GetRole();
        vxfuzz::ReadRecords({[&](BLFile* file) { return role->ReadMapData(file, version); },
                             [&](EArchive* archive) { return role->SerializeFrom(archive); }},
                            source, preload, -1, data, size, kMaxRecords);
        // what the person asks of its role next
        (void)role->GetSpeed();
        (void)person.SetBehaviour(role->GetBehaviour());
    }
    return 0;
}
