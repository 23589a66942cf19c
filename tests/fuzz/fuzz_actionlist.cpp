// Action lists in save games: EActionList::SerializeFrom on an archive file
// and on a memory archive. The first byte picks the source (odd: archive
// file, even: memory archive) and whether the archive file is preloaded; the
// rest is the source. Lists are read one after another into the same list
// until one fails; then the list runs a step and saves itself again.

#include "FuzzActions.h"
#include "FuzzSupport.h"
#include "game/actions/EActionList.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

constexpr int kMaxRecords = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    vxfuzz::RegisterFuzzActions();
    const uint8_t selector = data[0];
    ++data;
    --size;
    EActionList list;
    vxfuzz::ReadRecords({nullptr, [&](EArchive* archive) { return list.SerializeFrom(archive); }},
                        selector % 2 != 0 ? 1 : 2, selector / 2 % 2 != 0, -1, data, size, kMaxRecords);
    list.Update();
    EMemoryArchive out;
    list.SerializeTo(&out);
    list.AbortAll(true);
    list.Clear();
    return 0;
}
