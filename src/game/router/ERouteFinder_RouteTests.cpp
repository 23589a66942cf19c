// The route finder's route tests: the map file's block of them.

#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTest.h"
#include "game/world/MapRecordIO.h"

namespace
{

// The smallest record: an empty name (4 + 1), the start flag, no targets
// (4) and the selection (4).
constexpr int64_t kSmallestRouteTest = 4 + 1 + 1 + 4 + 4;

} // namespace

void ERouteFinder::AddRouteTest(std::unique_ptr<ERouteTest> test)
{
    if (test)
        mRouteTests.push_back(std::move(test));
}

void ERouteFinder::ClearRouteTests()
{
    mRouteTests.clear();
}

bool ERouteFinder::WriteRouteTests(BLFile* file) const
{
    if (!maprecord::WriteInt(file, static_cast<int32_t>(mRouteTests.size())))
        return false;
    for (const std::unique_ptr<ERouteTest>& test : mRouteTests)
    {
        if (!test->WriteMapData(file))
            return false;
    }
    return true;
}

bool ERouteFinder::ReadRouteTests(BLFile* file)
{
    ClearRouteTests();
    int32_t count = 0;
    if (!maprecord::ReadInt(file, count) || count < 0 ||
        static_cast<int64_t>(count) * kSmallestRouteTest > maprecord::BytesLeft(file))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        auto test = std::make_unique<ERouteTest>();
        if (!test->ReadMapData(file))
            return false;
        mRouteTests.push_back(std::move(test));
    }
    return true;
}
