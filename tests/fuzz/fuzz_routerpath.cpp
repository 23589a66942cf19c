// Route path records: ERouterPath::SerializeFrom on an archive file (a save
// game) and on a memory archive (a network delta). The first byte picks the
// source (odd: archive file, even: memory archive) and whether the archive
// file is preloaded; the rest is the source. Records are read one after
// another into the same path until one fails.

#include "FuzzSupport.h"
#include "game/router/ERouterPath.h"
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
    ERouterPath path;
    vxfuzz::ReadRecords({nullptr, [&](EArchive* archive) { return path.SerializeFrom(archive); }},
                        selector % 2 != 0 ? 1 : 2, selector / 2 % 2 != 0, -1, data, size, kMaxRecords);
    // what the movement actions ask of a path they read
    const float length = path.GetLength();
    for (const float d : {-1.0f, 0.0f, length * 0.5f, length, length + 10.0f})
    {
        path.GetPositionAtDistance(d);
        path.GetDirectionAtDistance(d);
        path.GetMoveFlagsAtDistance(d);
        path.GetLookAheadLimit(d, 50.0f);
        path.GetSegmentStartDistance(path.FindNodeAtDistance(d));
    }
    ERouterPath copy;
    copy.AppendPath(path, true);
    copy.FindFirstDifference(path);
    return 0;
}
