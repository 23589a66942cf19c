// Route search records with their targets: ERouterSearch::SerializeFrom on
// an archive file (a save game) and on a memory archive. The first byte
// picks the source (bit 0: archive file, else memory archive), whether the
// archive file is preloaded (bit 1) and the search's kind (the rest, modulo
// 3, plus 1; a street and a helicopter search read their own fields after
// the base record);
// the rest is the source. Records are read one after another
// into the same search until one fails; then the target that was read is
// asked what a search asks of it.

#include "FuzzSupport.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterHeliSearch.h"
#include "game/router/ERouterSearch.h"
#include "game/router/ERouterStreetSearch.h"
#include "ge_baselib/EMemoryArchive.h"

#include <memory>

namespace
{

constexpr int kMaxRecords = 16;

// The base's records with nothing to compute.
class ReadSearch : public ERouterSearch
{
public:
    using ERouterSearch::ERouterSearch;
    void Compute(double) override {}
    int32_t GetResult(ERouterPath& path) override { return ReportResult(path); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    const uint8_t selector = data[0];
    ++data;
    --size;
    const int32_t kind = selector / 4 % 3 + 1;
    std::unique_ptr<ERouterSearch> read;
    if (kind == ERouterSearch::kKindStreet)
        read = std::make_unique<ERouterStreetSearch>();
    else if (kind == ERouterSearch::kKindHelicopter)
        read = std::make_unique<ERouterHeliSearch>();
    else
        read = std::make_unique<ReadSearch>(kind);
    ERouterSearch& search = *read;
    vxfuzz::ReadRecords({nullptr, [&](EArchive* archive) { return search.SerializeFrom(archive); }},
                        selector % 2 != 0 ? 1 : 2, selector / 2 % 2 != 0, -1, data, size, kMaxRecords);
    ERouterPath path;
    search.Compute(0.0);
    search.GetResult(path);
    if (const ERouteTarget* target = search.GetTarget())
    {
        const kit::Vector point(10.0f, -20.0f, 300.0f);
        target->GetHeuristic(point);
        target->GetDistance(point);
        for (int32_t i = 0; i < target->GetPositionCount() && i < 64; ++i)
        {
            target->GetPosition(i);
            target->HasHeading(i);
            target->GetHeading(i);
            target->GetHeadingMode(i);
        }
        const std::unique_ptr<ERouteTarget> clone = target->Clone();
        if (clone != nullptr)
            clone->GetHeuristic(point);
    }
    return 0;
}
