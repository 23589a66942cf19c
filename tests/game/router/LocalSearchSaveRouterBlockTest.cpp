// The route finder's save block with local searches: a computing one comes
// back for its object with its graph, in the active list and over the
// finder's environment; a finished one waits for its poll; a damaged one
// fails the block and is not kept.

#include "LocalSearchTestFixture.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"

#include <gtest/gtest.h>

namespace localsearchtest
{
namespace
{

class LocalSearchSaveRouterBlockTest : public LocalSearchTest
{
protected:
    void SetUp() override
    {
        LocalSearchTest::SetUp();
        mRouter = ERouteFinder::GetInstance();
        ASSERT_NE(mRouter, nullptr);
        mRouter->SetClock([] { return 5.0; });
        mCar = PlaceBox(Vector(0, 0, 0), Vector(40, 20, 20));
        mTargetPoint = std::make_unique<EPositionTarget>(Vector(400, 0, 0));
    }

    // A computing search of the car with its start and target nodes and
    // the first items queued; extra lets a test spoil it.
    void Request(const std::function<void(Search&)>& extra = nullptr)
    {
        auto search = std::make_unique<Search>(mCar, Vector(0, 0, 0), kit::Matrix3(), mTargetPoint.get(), 0);
        search->SetEnvironment(&mRouter->GetEnvironment());
        search->ConnectToTargets(search->CreateStartNode(), true);
        if (extra)
            extra(*search);
        mRouter->StartSearch(mCar, std::move(search));
    }

    const Search* CarSearch() const { return static_cast<const Search*>(mRouter->GetSearch(mCar)); }

    ERouteFinder* mRouter = nullptr;
    EObject* mCar = nullptr;
    std::unique_ptr<EPositionTarget> mTargetPoint;
};

TEST_F(LocalSearchSaveRouterBlockTest, ComputingSearchComesBackForItsObject)
{
    Request();
    ASSERT_NE(CarSearch(), nullptr);
    const size_t nodes = CarSearch()->GetNodes().size();
    const size_t items = CarSearch()->GetOpenList().size();
    ASSERT_GT(items, 0u);
    const std::string saved = SaveRecordOf(*mRouter);
    mRouter->CancelSearch(mCar);
    ASSERT_EQ(mRouter->GetSearchCount(), 0);

    ASSERT_TRUE(ReadSaveRecord(*mRouter, saved));
    const Search* loaded = CarSearch();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetKind(), ERouterSearch::kKindLocal);
    EXPECT_EQ(loaded->GetStatus(), ERouterSearch::kStatusComputing);
    EXPECT_EQ(loaded->GetObject(), mCar);
    EXPECT_EQ(loaded->GetEnvironment(), &mRouter->GetEnvironment());
    EXPECT_EQ(loaded->GetNodes().size(), nodes);
    EXPECT_EQ(loaded->GetOpenList().size(), items);
    ASSERT_EQ(mRouter->GetActiveSearches().size(), 1u);
    EXPECT_EQ(mRouter->GetActiveSearches().front(), loaded);
}

TEST_F(LocalSearchSaveRouterBlockTest, DamagedLocalSearchFailsTheBlockAndIsNotKept)
{
    // an item towards a node the search does not have
    Request(
        [](Search& search)
        {
            Item stray = search.GetOpenList().front();
            stray.mTarget = 999999;
            search.PushItem(stray);
        });
    const std::string saved = SaveRecordOf(*mRouter);
    mRouter->CancelSearch(mCar);

    EXPECT_FALSE(ReadSaveRecord(*mRouter, saved));
    EXPECT_TRUE(mConsole->Has("SearchItem::SerializeFrom failed with !mTarget"));
    EXPECT_EQ(mRouter->GetSearchCount(), 0);
    EXPECT_TRUE(mRouter->GetActiveSearches().empty());
}

} // namespace
} // namespace localsearchtest
