// The route finder's pending searches and its per-frame time slice, driven by
// scripted searches of the test's own: shares by weight with a standing and
// an advancing clock, the budget running out, the minimum turn and the round
// that goes on from frame to frame, replacement, polling, cancelling and the
// order of the active list.

#include "game/router/ERouteFinder.h"

#include "../SceneTestFixture.h"
#include "game/objects/EObject.h"
#include "game/router/ERouterSearch.h"
#include "game/router/RouterSettings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

using kit::Matrix3;
using kit::Vector;

// What the scripted searches saw, shared by a test's searches.
struct Script
{
    // game-clock seconds
    double now = 100.0;
    // the order of the Compute calls (by tag) and the budgets handed over
    std::vector<int32_t> order;
    std::vector<double> budgets;
    std::vector<int32_t> deleted;
};

// A search of a given weight that uses `cost` seconds of the clock per
// Compute and finishes with `finishWith` after `computesLeft` calls.
class ScriptedSearch : public ERouterSearch
{
public:
    ScriptedSearch(Script& script, int32_t tag, EGenericObject* object, int32_t weight, double cost = 0.0)
        : ERouterSearch(kKindLocal, object, Vector(), Matrix3(), nullptr, 0), mScript(script), mTag(tag),
          mCost(cost)
    {
        mWeight = weight;
    }
    ~ScriptedSearch() override { mScript.deleted.push_back(mTag); }

    void Compute(double budget) override
    {
        mScript.order.push_back(mTag);
        mScript.budgets.push_back(budget);
        mScript.now += mCost;
        if (--computesLeft == 0)
        {
            mStatus = finishWith;
            mPath = ERouterPath(ERouterPath::kTypePolyline);
            mPath.AppendPoint(Vector(0, 0, 0), 0.0f, 0);
            mPath.AppendPoint(Vector(30, 40, 0), 0.0f, 1);
        }
    }
    int32_t GetResult(ERouterPath& path) override { return ReportResult(path); }

    int32_t computesLeft = 1000;
    int32_t finishWith = kStatusFound;

private:
    Script& mScript;
    int32_t mTag;
    double mCost;
};

class RouteFinderSchedulerTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mRouter = ERouteFinder::GetInstance();
        mRouter->SetClock([this] { return mScript.now; });
    }

    EObject* NewObject()
    {
        auto* object = new EObject();
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }

    // A new search for a new object; the finder owns it.
    ScriptedSearch* Request(int32_t tag, int32_t weight, double cost = 0.0, EGenericObject* object = nullptr)
    {
        if (object == nullptr)
            object = NewObject();
        auto search = std::make_unique<ScriptedSearch>(mScript, tag, object, weight, cost);
        ScriptedSearch* raw = search.get();
        mRouter->StartSearch(object, std::move(search));
        return raw;
    }

    std::vector<int32_t> ActiveWeights() const
    {
        std::vector<int32_t> weights;
        for (const ERouterSearch* search : mRouter->GetActiveSearches())
            weights.push_back(search->GetWeight());
        return weights;
    }

    Script mScript;
    ERouteFinder* mRouter = nullptr;
};

constexpr double kBudget = static_cast<double>(0.012f);

TEST_F(RouteFinderSchedulerTest, SharesFollowTheWeightsWithAStandingAndAnAdvancingClock)
{
    // a standing clock (fixed step): every search gets its share of the
    // whole budget among itself and the searches after it
    Request(1, 5);
    Request(2, 5);
    Request(3, 2);
    mRouter->Update();
    ASSERT_EQ(mScript.order, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(mScript.budgets[0], kBudget / 12.0 * 5.0);
    EXPECT_DOUBLE_EQ(mScript.budgets[1], kBudget / 7.0 * 5.0);
    EXPECT_DOUBLE_EQ(mScript.budgets[2], kBudget / 2.0 * 2.0);

    // a clock that advances by what each search used: the time used is
    // charged, not the share
    mRouter->Clear();
    mScript = Script();
    Request(1, 5, 0.001);
    Request(2, 5, 0.004);
    Request(3, 2, 0.0);
    mRouter->Update();
    ASSERT_EQ(mScript.order, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(mScript.budgets[0], kBudget / 12.0 * 5.0);
    EXPECT_NEAR(mScript.budgets[1], (kBudget - 0.001) / 7.0 * 5.0, 1e-12);
    EXPECT_NEAR(mScript.budgets[2], (kBudget - 0.005) / 2.0 * 2.0, 1e-12);
}

TEST_F(RouteFinderSchedulerTest, ABudgetUsedUpStopsTheFrameBeforeTheTail)
{
    // each call takes 5 ms: after the third the budget is spent; no frame is
    // charged beyond its budget plus its last call
    for (int32_t tag = 1; tag <= 4; ++tag)
        Request(tag, 5, 0.005);
    const double started = mScript.now;
    mRouter->Update();
    EXPECT_EQ(mScript.order, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_LE(mScript.now - started, kBudget + 0.005);
    EXPECT_EQ(mRouter->GetActiveSearches().size(), 4u);

    // the next frame goes on where this one stopped, round to the head
    mScript.order.clear();
    mRouter->Update();
    EXPECT_EQ(mScript.order, (std::vector<int32_t>{4, 1, 2}));

    // one search alone that overruns is still called once per frame
    mRouter->Clear();
    mScript = Script();
    Request(9, 1, 0.050);
    mRouter->Update();
    mRouter->Update();
    EXPECT_EQ(mScript.order, (std::vector<int32_t>{9, 9}));
}

TEST_F(RouteFinderSchedulerTest, ShortSharesGetAMinimumTurnAndTheRoundGoesOnNextFrame)
{
    // Many searches: each one's share of the budget is below the minimum
    // turn, so each gets the turn; each call uses a little more than it, so
    // a frame serves the turns that start within the budget (the last one
    // runs over).
    constexpr double kTurn = static_cast<double>(ERouteFinder::kMinimumTurn);
    constexpr double kCost = kTurn + 1e-6;
    const auto perFrame = static_cast<int32_t>(std::ceil(kBudget / kCost));
    ASSERT_GE(perFrame, 2);
    const int32_t count = 2 * perFrame + 2;
    ASSERT_LT(kBudget / (5.0 * count) * 5.0, kTurn);
    std::vector<ScriptedSearch*> searches;
    for (int32_t tag = 1; tag <= count; ++tag)
        searches.push_back(Request(tag, 5, kCost));
    const auto tags = [](int32_t from, int32_t to)
    {
        std::vector<int32_t> out;
        for (int32_t tag = from; tag <= to; ++tag)
            out.push_back(tag);
        return out;
    };
    const double started = mScript.now;
    mRouter->Update();
    EXPECT_EQ(mScript.order, tags(1, perFrame));
    for (double budget : mScript.budgets)
        EXPECT_DOUBLE_EQ(budget, kTurn);
    EXPECT_LT(mScript.now - started, kBudget + kCost);
    EXPECT_EQ(mRouter->GetNextTurn(), searches[perFrame]);

    // the search whose turn is next goes: the round starts at the one after
    // it; one that ends in its turn leaves the round, the others go on
    mRouter->CancelSearch(searches[perFrame]->GetObject());
    searches[perFrame + 2]->computesLeft = 1;
    mScript.order.clear();
    mRouter->Update();
    EXPECT_EQ(mScript.order, tags(perFrame + 2, 2 * perFrame + 1));
    EXPECT_EQ(mRouter->GetActiveSearches().size(), static_cast<size_t>(count - 2));
    // round the tail to the head
    mScript.order.clear();
    mRouter->Update();
    std::vector<int32_t> wrapped{count};
    for (int32_t tag : tags(1, perFrame - 1))
        wrapped.push_back(tag);
    EXPECT_EQ(mScript.order, wrapped);

    // few searches keep their shares by weight; each is served once a frame
    mRouter->Clear();
    mScript = Script();
    Request(1, 5);
    Request(2, 1);
    mRouter->Update();
    mRouter->Update();
    EXPECT_EQ(mScript.order, (std::vector<int32_t>{1, 2, 1, 2}));
    EXPECT_DOUBLE_EQ(mScript.budgets[0], kBudget / 6.0 * 5.0);
    EXPECT_DOUBLE_EQ(mScript.budgets[1], kBudget);
    EXPECT_EQ(mRouter->GetNextTurn(), mRouter->GetActiveSearches()[0]);
}

TEST_F(RouteFinderSchedulerTest, ANewRequestReplacesThePendingSearchOfTheObject)
{
    EObject* car = NewObject();
    Request(1, 5, 0.0, car);
    Request(2, 5, 0.0, car);
    EXPECT_EQ(mScript.deleted, (std::vector<int32_t>{1}));
    EXPECT_EQ(mRouter->GetSearchCount(), 1);
    ASSERT_EQ(mRouter->GetActiveSearches().size(), 1u);
    mRouter->Update();
    EXPECT_EQ(mScript.order, (std::vector<int32_t>{2}));
    EXPECT_DOUBLE_EQ(mScript.budgets[0], kBudget);
}

TEST_F(RouteFinderSchedulerTest, AFinishedSearchWaitsForOnePoll)
{
    EObject* heli = NewObject();
    ScriptedSearch* quick = Request(1, 5, 0.0, heli);
    quick->computesLeft = 1;
    ScriptedSearch* slow = Request(2, 5);
    mRouter->Update();
    // out of the active list at once, its result kept
    ASSERT_EQ(mRouter->GetActiveSearches().size(), 1u);
    EXPECT_EQ(mRouter->GetActiveSearches()[0], slow);
    EXPECT_EQ(mRouter->GetSearch(heli), quick);
    EXPECT_TRUE(mScript.deleted.empty());

    ERouterPath path;
    EXPECT_EQ(mRouter->GetSearchResult(heli, path), ERouterSearch::kStatusFound);
    EXPECT_EQ(path.GetNodeCount(), 2);
    EXPECT_FLOAT_EQ(path.GetLength(), 50.0f);
    EXPECT_EQ(mScript.deleted, (std::vector<int32_t>{1}));
    // taken once
    ERouterPath again;
    EXPECT_EQ(mRouter->GetSearchResult(heli, again), 0);
    EXPECT_EQ(again.GetNodeCount(), 0);

    // a poll while computing leaves the search and the caller's path
    EXPECT_EQ(mRouter->GetSearchResult(slow->GetObject(), path), ERouterSearch::kStatusComputing);
    EXPECT_EQ(mRouter->GetSearch(slow->GetObject()), slow);
    EXPECT_EQ(path.GetNodeCount(), 2);

    // a search that failed answers its status and goes the same way
    EObject* stuck = NewObject();
    ScriptedSearch* failing = Request(3, 2, 0.0, stuck);
    failing->computesLeft = 1;
    failing->finishWith = ERouterSearch::kStatusNoFlightZone;
    mRouter->Update();
    EXPECT_EQ(mRouter->GetSearchResult(stuck, path), ERouterSearch::kStatusNoFlightZone);
    EXPECT_EQ(mRouter->GetSearch(stuck), nullptr);
}

TEST_F(RouteFinderSchedulerTest, ActiveSearchesDescendByWeightAndKeepRequestOrder)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> requests;
        std::vector<int32_t> expected;
    } cases[] = {
        {"five behind five and two", {5, 2, 5}, {5, 5, 2}},
        {"heavier to the head", {2, 1, 5}, {5, 2, 1}},
        {"lighter to the tail", {5, 5, 1}, {5, 5, 1}},
        {"equal weights keep their order", {2, 2, 2}, {2, 2, 2}},
    };
    for (const auto& c : cases)
    {
        mRouter->Clear();
        mScript = Script();
        for (size_t i = 0; i < c.requests.size(); ++i)
            Request(static_cast<int32_t>(i), c.requests[i]);
        EXPECT_EQ(ActiveWeights(), c.expected) << c.name;
    }
    // among equal weights the earlier request is served first
    mRouter->Clear();
    mScript = Script();
    Request(10, 5);
    Request(11, 2);
    Request(12, 5);
    mRouter->Update();
    EXPECT_EQ(mScript.order, (std::vector<int32_t>{10, 12, 11}));
    // null is ignored
    mRouter->AddSearch(nullptr);
    EXPECT_EQ(mRouter->GetActiveSearches().size(), 3u);
}

TEST_F(RouteFinderSchedulerTest, CancellingAndRemovingTheObjectDeleteTheSearch)
{
    EObject* walker = NewObject();
    EObject* runner = NewObject();
    Request(1, 5, 0.0, walker);
    Request(2, 5, 0.0, runner);

    mRouter->CancelSearch(walker);
    EXPECT_EQ(mScript.deleted, (std::vector<int32_t>{1}));
    ERouterPath path;
    EXPECT_EQ(mRouter->GetSearchResult(walker, path), 0);
    // nothing happens for an object without a search
    mRouter->CancelSearch(walker);
    mRouter->CancelSearch(nullptr);

    // the scene's removal unregisters the object: its search goes with it
    mScene->RemoveActor(runner);
    EXPECT_EQ(mScript.deleted, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(mRouter->GetSearchCount(), 0);
    EXPECT_TRUE(mRouter->GetActiveSearches().empty());
    mRouter->Update();
    EXPECT_TRUE(mScript.order.empty());

    // also a search asked for while the object was hidden
    EObject* hidden = NewObject();
    hidden->Hide();
    ASSERT_TRUE(hidden->IsHidden());
    Request(3, 5, 0.0, hidden);
    mScene->RemoveActor(hidden);
    EXPECT_EQ(mScript.deleted, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(mRouter->GetSearchCount(), 0);
}

TEST_F(RouteFinderSchedulerTest, DebugDrawingFollowsTheSetting)
{
    struct DrawnSearch : ScriptedSearch
    {
        using ScriptedSearch::ScriptedSearch;
        void DebugDraw() override { ++drawn; }
        int32_t drawn = 0;
    };
    EObject* object = NewObject();
    auto search = std::make_unique<DrawnSearch>(mScript, 1, object, 5);
    DrawnSearch* drawn = search.get();
    mRouter->StartSearch(object, std::move(search));
    ConsoleVar* debug = &k7_rf_debug;
    debug->SetBool(false);
    mRouter->DebugDraw();
    EXPECT_EQ(drawn->drawn, 0);
    // any value but 0 draws (the controller's key cycles 0, 1, 2)
    for (int32_t value : {1, 2})
    {
        debug->SetInt(value);
        mRouter->DebugDraw();
    }
    EXPECT_EQ(drawn->drawn, 2);
    debug->SetBool(false);
}

TEST_F(RouteFinderSchedulerTest, ClearDeletesEverySearchAndTheFormationCount)
{
    Request(1, 5);
    Request(2, 2);
    mRouter->AddFormation();
    mRouter->AddFormation();
    EXPECT_EQ(mRouter->GetFormationCount(), 2);
    mScene->Clear();
    EXPECT_EQ(mScript.deleted.size(), 2u);
    EXPECT_EQ(mRouter->GetSearchCount(), 0);
    EXPECT_TRUE(mRouter->GetActiveSearches().empty());
    EXPECT_EQ(mRouter->GetFormationCount(), 0);
    // an empty frame only counts
    const int32_t updates = mRouter->GetUpdateCount();
    mRouter->Update();
    EXPECT_EQ(mRouter->GetUpdateCount(), updates + 1);
}

} // namespace
