// The route finder's save block: pending street searches round trip and
// rejoin the active list by weight; unknown kinds, unresolved and repeated
// identifiers, searches naming nodes the network lacks, oversized counts and
// cut blocks. And the street search request through the finder.

#include "game/router/ERouteFinder.h"

#include "StreetNetworkTestFixture.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterStreetSearch.h"
#include "game/scene/ScenePartHooks.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

class RouteFinderSaveTest : public StreetNetworkTest
{
protected:
    void SetUp() override
    {
        StreetNetworkTest::SetUp();
        mRouter = ERouteFinder::GetInstance();
        mRouter->SetClock([] { return 5.0; });
        // nodes at x = 0, 1000, 2000, 3000 and a branch to (1000, 2000)
        mStreet = Lay({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}}, 200.0f);
        mRouter->UpdateStreet(mStreet, true);
        mRouter->UpdateStreet(Lay({{1000, 0, 0}, {1000, 2000, 0}}, 200.0f), true);

        // the walker comes first: its identifier is the smaller
        mWalker = new EPerson();
        ASSERT_EQ(mScene->AddActor(mWalker, false), mWalker);
        mWalker->SetRole(kPersonRoleCivilian);
        mWalker->SetTerrainClass(kTerrainCar);
        mCar = new EObject();
        ASSERT_EQ(mScene->AddActor(mCar, false), mCar);
        mCar->SetTerrainClass(kTerrainCar);
    }
    void TearDown() override
    {
        ERouteFinder::RemoveSceneParts();
        StreetNetworkTest::TearDown();
    }

    void RequestStreetSearch(EGenericObject* object, const Vector& from, const Vector& to, int32_t flags = 0)
    {
        const EPositionTarget target(to);
        mRouter->StartStreetSearch(object, from, Matrix3(), &target, flags, 0, 0);
    }

    // Both objects with a pending street search, the walker's from the far
    // end.
    void RequestBoth()
    {
        RequestStreetSearch(mWalker, Vector(3100, 0, 0), Vector(1000, 2100, 0));
        RequestStreetSearch(mCar, Vector(-100, 0, 0), Vector(3100, 0, 0), 0x40000);
        ASSERT_EQ(mRouter->GetSearchCount(), 2);
    }

    void CancelAll()
    {
        mRouter->CancelSearch(mWalker);
        mRouter->CancelSearch(mCar);
    }

    std::vector<int32_t> ActiveWeights() const
    {
        std::vector<int32_t> weights;
        for (const ERouterSearch* search : mRouter->GetActiveSearches())
            weights.push_back(search->GetWeight());
        return weights;
    }

    // Where the block's values start in a save file.
    size_t HeaderBytes()
    {
        const std::string empty = SaveRecordOf(mNothing);
        return empty.size();
    }
    static void PatchInt(std::string& bytes, size_t offset, int32_t value)
    {
        std::memcpy(&bytes[offset], &value, 4);
    }

    struct Nothing
    {
        bool SerializeTo(EArchive*) { return true; }
    } mNothing;

    ERouteFinder* mRouter = nullptr;
    EStreet* mStreet = nullptr;
    EPerson* mWalker = nullptr;
    EObject* mCar = nullptr;
};

TEST_F(RouteFinderSaveTest, AStreetSearchRunsThroughTheFinderInItsFirstSlice)
{
    RequestStreetSearch(mCar, Vector(-100, 0, 0), Vector(1000, 2100, 0));
    ASSERT_NE(mRouter->GetSearch(mCar), nullptr);
    EXPECT_EQ(mRouter->GetSearch(mCar)->GetKind(), ERouterSearch::kKindStreet);
    ERouterPath path;
    EXPECT_EQ(mRouter->GetSearchResult(mCar, path), ERouterSearch::kStatusComputing);
    mRouter->Update();
    EXPECT_TRUE(mRouter->GetActiveSearches().empty());
    EXPECT_EQ(mRouter->GetSearchResult(mCar, path), ERouterSearch::kStatusFound);
    EXPECT_EQ(path.GetType(), ERouterPath::kTypeCurveForward);
    EXPECT_GE(path.GetNodeCount(), 3);
    EXPECT_EQ(mRouter->GetSearchResult(mCar, path), 0);

    // no street near the start: final at once, outside the active list,
    // and its result waits for the poll all the same
    const EPositionTarget target(Vector(1000, 0, 0));
    mRouter->StartStreetSearch(mCar, Vector(0, 0, 0), Matrix3(), &target, 0,
                               ERouterStreetSearch::kWaterStreets, 0);
    EXPECT_TRUE(mRouter->GetActiveSearches().empty());
    EXPECT_EQ(mRouter->GetSearchCount(), 1);
    EXPECT_EQ(mRouter->GetSearchResult(mCar, path), ERouterSearch::kStatusNoPath);
    EXPECT_EQ(mRouter->GetSearchCount(), 0);
}

TEST_F(RouteFinderSaveTest, PendingStreetSearchesRoundTripAndRejoinByWeight)
{
    RequestBoth();
    mRouter->AddFormation();
    mRouter->AddFormation();
    mRouter->AddFormation();
    EXPECT_EQ(ActiveWeights(), (std::vector<int32_t>{5, 2}));
    const std::string bytes = SaveRecordOf(*mRouter);
    // formation count, entry count, then the walker's entry (the smaller
    // identifier) first
    const size_t at = HeaderBytes();
    int32_t values[4] = {};
    std::memcpy(values, bytes.data() + at, sizeof values);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], mWalker->GetId());
    EXPECT_EQ(values[3], ERouterSearch::kKindStreet);

    CancelAll();
    EXPECT_EQ(mRouter->GetSearchCount(), 0);
    std::string sevenFormations = bytes;
    PatchInt(sevenFormations, at, 7);
    ASSERT_TRUE(ReadSaveRecord(*mRouter, sevenFormations));
    EXPECT_EQ(mRouter->GetFormationCount(), 7);
    EXPECT_EQ(mRouter->GetSearchCount(), 2);
    EXPECT_EQ(ActiveWeights(), (std::vector<int32_t>{5, 2}));
    ASSERT_NE(mRouter->GetSearch(mCar), nullptr);
    EXPECT_EQ(mRouter->GetSearch(mCar)->GetFlags(), 0x40000);
    EXPECT_EQ(mRouter->GetSearch(mWalker)->GetWeight(), 2);

    // they go on where they were
    mRouter->Update();
    ERouterPath path;
    EXPECT_EQ(mRouter->GetSearchResult(mCar, path), ERouterSearch::kStatusFound);
    EXPECT_GT(path.GetNodeCount(), 2);
    EXPECT_EQ(mRouter->GetSearchResult(mWalker, path), ERouterSearch::kStatusFound);

    // a finished search that waits for its poll is saved and stays out of
    // the active list when read
    RequestStreetSearch(mCar, Vector(-100, 0, 0), Vector(3100, 0, 0));
    mRouter->Update();
    const std::string finished = SaveRecordOf(*mRouter);
    CancelAll();
    ASSERT_TRUE(ReadSaveRecord(*mRouter, finished));
    EXPECT_EQ(mRouter->GetSearchCount(), 1);
    EXPECT_TRUE(mRouter->GetActiveSearches().empty());
    EXPECT_EQ(mRouter->GetSearchResult(mCar, path), ERouterSearch::kStatusFound);
}

TEST_F(RouteFinderSaveTest, UnresolvedAndRepeatedIdentifiersAreReadAndDropped)
{
    RequestBoth();
    const std::string bytes = SaveRecordOf(*mRouter);
    const size_t firstId = HeaderBytes() + 8;

    const struct
    {
        const char* name;
        int32_t id;
        const char* line;
        // the weight of the search the car keeps
        int32_t weight;
    } cases[] = {
        {"unresolved", 9999, "?ERouteFinder::SerializeFrom: no object 9999 for a saved search", 5},
        {"repeated", -2, "?ERouteFinder::SerializeFrom: a second search for object", 2},
    };
    for (const auto& c : cases)
    {
        std::string patched = bytes;
        // the walker's entry names the car (read after it) or nobody
        PatchInt(patched, firstId, c.id == -2 ? mCar->GetId() : c.id);
        CancelAll();
        mConsole->Forget();
        ASSERT_TRUE(ReadSaveRecord(*mRouter, patched)) << c.name;
        EXPECT_TRUE(mConsole->Has(c.line)) << c.name;
        // the stream stayed in step: the entry after it was read
        EXPECT_EQ(mRouter->GetSearchCount(), 1) << c.name;
        EXPECT_EQ(mRouter->GetSearch(mWalker), nullptr) << c.name;
        ASSERT_NE(mRouter->GetSearch(mCar), nullptr) << c.name;
        EXPECT_EQ(ActiveWeights(), std::vector<int32_t>{c.weight}) << c.name;
    }
}

TEST_F(RouteFinderSaveTest, DamagedBlocksFailCleanly)
{
    RequestBoth();
    const std::string bytes = SaveRecordOf(*mRouter);
    const size_t at = HeaderBytes();

    // kinds the finder cannot make (the local and helicopter searches come
    // later) fail the block like an unknown one
    for (int32_t kind : {0, 1, 3, 7})
    {
        std::string patched = bytes;
        PatchInt(patched, at + 12, kind);
        CancelAll();
        EXPECT_FALSE(ReadSaveRecord(*mRouter, patched)) << kind;
        EXPECT_EQ(mRouter->GetSearchCount(), 0) << kind;
    }
    // counts beyond what follows, or below 0
    for (int32_t count : {0x7fffffff, 3, -1})
    {
        std::string patched = bytes;
        PatchInt(patched, at + 4, count);
        CancelAll();
        EXPECT_FALSE(ReadSaveRecord(*mRouter, patched)) << count;
        EXPECT_LE(mRouter->GetSearchCount(), 2) << count;
        EXPECT_EQ(mRouter->GetActiveSearches().size(), static_cast<size_t>(mRouter->GetSearchCount()));
    }
    // every cut fails; what was read before stays, nothing half-read lives
    for (size_t cut = at; cut < bytes.size(); cut += 3)
    {
        CancelAll();
        EXPECT_FALSE(ReadSaveRecord(*mRouter, bytes.substr(0, cut))) << cut;
        EXPECT_LE(mRouter->GetSearchCount(), 1) << cut;
    }

    // a search naming nodes that the network no longer has fails its read
    CancelAll();
    mRouter->RemoveStreet(mStreet, true);
    EXPECT_FALSE(ReadSaveRecord(*mRouter, bytes));
    EXPECT_EQ(mRouter->GetSearchCount(), 0);
}

TEST_F(RouteFinderSaveTest, TheSceneReachesTheBlockThroughItsSavePart)
{
    ERouteFinder::InstallSceneParts();
    const ScenePartHooks& parts = GetScenePartHooks();
    RequestBoth();
    struct Part
    {
        const SceneArchivePart& part;
        bool SerializeTo(EArchive* archive) { return part.write(archive); }
        bool SerializeFrom(EArchive* archive) { return part.read(archive); }
    } router{parts.router};
    const std::string bytes = SaveRecordOf(router);
    EXPECT_EQ(bytes, SaveRecordOf(*mRouter));
    CancelAll();
    ASSERT_TRUE(ReadSaveRecord(router, bytes));
    EXPECT_EQ(mRouter->GetSearchCount(), 2);
}

} // namespace
