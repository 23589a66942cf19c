// The route finder's blocks: ERouteFinder::ReadRouteTests on a map file (the
// route tests of the map chunk) and ERouteFinder::SerializeFrom on an
// archive file (the router block of a save game). The first byte picks the
// reader (even: map, odd: archive file) and whether the archive file is
// preloaded (its next bit); the rest is the source. The finder belongs to no
// scene: every saved search names an object that is not there and is read
// and dropped.

#include "FuzzSupport.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouteTest.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    const uint8_t selector = data[0];
    ++data;
    --size;
    ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr)
        router = ERouteFinder::Create();
    router->Clear();
    if (selector % 2 == 0)
    {
        if (BLFile* file = vxfuzz::OpenFile("fuzz.map", data, size))
        {
            router->ReadRouteTests(file);
            vxfuzz::CloseFile(file);
        }
    }
    else
    {
        EArchive archive;
        if (vxfuzz::OpenArchive(archive, data, size, selector / 2 % 2 != 0))
            router->SerializeFrom(&archive);
    }
    // what the editor and a test route ask of the tests read
    for (const std::unique_ptr<ERouteTest>& test : router->GetRouteTests())
    {
        for (int32_t i = 0; i < test->GetTargetCount(); ++i)
        {
            if (const ERouteTarget* target = test->GetTarget(i))
                target->GetHeuristic(test->GetStartPosition());
            test->GetPath(i);
        }
    }
    router->Update();
    return 0;
}
