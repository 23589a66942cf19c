// The local search's storage: the open list's heap of (priority, slot)
// pairs, which must pop and list items exactly as a heap of the items would
// (the save record writes them in heap order), the flat map and set of the
// graph, the node blocks made in slabs and the room a finished search
// hands on.

#include "LocalSearchTestFixture.h"
#include "ge_baselib/BLRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace localsearchtest
{
namespace
{

class LocalSearchStorageTest : public LocalSearchTest
{
};

ERouterCurve Cubic(float x)
{
    ERouterCurve curve;
    curve.SetCubic(Vector(x, 0, 0), Vector(x + 10, 5, 0), Vector(x + 20, -5, 1), Vector(x + 30, 0, 2));
    return curve;
}

// Everything a caller sees of a curve, to the bit: points, w included,
// length, and the point and derivative inside (which use the deltas).
void ExpectSameCurve(const ERouterCurve& a, const ERouterCurve& b, const char* what)
{
    ASSERT_EQ(a.GetDegree(), b.GetDegree()) << what;
    EXPECT_EQ(std::memcmp(&a.GetControlPoint(0), &b.GetControlPoint(0),
                          sizeof(Vector) * (ERouterCurve::kMaxDegree + 1)),
              0)
        << what;
    EXPECT_EQ(a.GetLength(), b.GetLength()) << what;
    const Vector p = a.GetPoint(0.37f);
    const Vector q = b.GetPoint(0.37f);
    const Vector dp = a.GetDerivative(0.61f);
    const Vector dq = b.GetDerivative(0.61f);
    EXPECT_EQ(std::memcmp(&p, &q, sizeof(Vector)), 0) << what;
    EXPECT_EQ(std::memcmp(&dp, &dq, sizeof(Vector)), 0) << what;
}

// Two items are the same when every field, curves included, agrees.
void ExpectSameItem(const Item& a, const Item& b, const char* what)
{
    EXPECT_EQ(a.mType, b.mType) << what;
    EXPECT_EQ(a.mParentMove, b.mParentMove) << what;
    EXPECT_EQ(a.mStart, b.mStart) << what;
    EXPECT_EQ(a.mTarget, b.mTarget) << what;
    EXPECT_EQ(a.mDepth, b.mDepth) << what;
    EXPECT_EQ(a.mCostBefore, b.mCostBefore) << what;
    EXPECT_EQ(a.mCost, b.mCost) << what;
    EXPECT_EQ(a.mPriority, b.mPriority) << what;
    EXPECT_EQ(a.mDirection, b.mDirection) << what;
    EXPECT_EQ(a.mStartPlacement.mPosition.x, b.mStartPlacement.mPosition.x) << what;
    EXPECT_EQ(a.mStartPlacement.mHeading, b.mStartPlacement.mHeading) << what;
    EXPECT_EQ(a.mStartPlacement.mDirection, b.mStartPlacement.mDirection) << what;
    ExpectSameCurve(a.mCurve1, b.mCurve1, what);
    ExpectSameCurve(a.mCurve2, b.mCurve2, what);
}

TEST_F(LocalSearchStorageTest, OpenListKeepsTheOrderOfAHeapOfItems)
{
    // Priorities from a few values, so that many tie: the heap of pairs must
    // still take and list them exactly as a heap of the items does.
    BLSRand(4711);
    Search::OpenList list;
    std::vector<Item> reference;
    const auto after = [](const Item& a, const Item& b) { return a.mPriority > b.mPriority; };
    int32_t made = 0;
    for (int32_t step = 0; step < 2000; ++step)
    {
        if (BLRand() % 3 != 0 || reference.empty())
        {
            Item item;
            item.mParentMove = ++made;
            item.mPriority = static_cast<float>(BLRand() % 12) * 0.5f;
            item.mType = BLRand() % 4;
            item.mStartPlacement =
                At(Vector(static_cast<float>(made), 0, 0), 0.25f, Search::kDirectionForward);
            if (item.mType == Search::kItemCurve || item.mType == Search::kItemTwoCurves)
                item.mCurve1 = Cubic(static_cast<float>(made));
            if (item.mType == Search::kItemTwoCurves)
                item.mCurve2 = Cubic(static_cast<float>(-made));
            list.Push(item);
            reference.push_back(item);
            std::push_heap(reference.begin(), reference.end(), after);
        }
        else
        {
            std::pop_heap(reference.begin(), reference.end(), after);
            const Item expected = reference.back();
            reference.pop_back();
            Item taken;
            ASSERT_TRUE(list.Pop(taken));
            ASSERT_EQ(taken.mParentMove, expected.mParentMove) << "pop " << step;
            ExpectSameItem(taken, expected, "popped");
        }
        ASSERT_EQ(list.size(), reference.size());
    }
    const std::vector<Item> listed = list.Items();
    ASSERT_EQ(listed.size(), reference.size());
    for (size_t i = 0; i < listed.size(); ++i)
        ExpectSameItem(listed[i], reference[i], "listed in heap order");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().mParentMove, reference.front().mParentMove);
    size_t walked = 0;
    for (const Item& item : list)
        EXPECT_EQ(item.mParentMove, reference[walked++].mParentMove);
    EXPECT_EQ(walked, reference.size());

    list.clear();
    Item none;
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.Pop(none));
}

TEST_F(LocalSearchStorageTest, OpenListGivesBackEveryCurveAsItWasPushed)
{
    // Every degree, odd control points (w other than 1, far and near ones)
    // and a point curve come back to the bit; default ones as default ones.
    ERouterCurve point;
    point.SetLine(Vector(5, 5, 0), Vector(5, 5, 0), Vector(5, 5, 0));
    ERouterCurve quartic;
    quartic.SetQuartic(Vector(0, 0, 0), Vector(10, 20, 0), Vector(30, 20, 1), Vector(40, 0, 1),
                       Vector(50, -3, 2));
    ERouterCurve line;
    line.SetLine(Vector(0, 0, 0), Vector(0.1f, 1e-3f, 0, 0.5f), Vector(1e6f, -7, 3));
    struct Case
    {
        const char* what;
        ERouterCurve first;
        ERouterCurve second;
    };
    const Case cases[] = {
        {"two default curves", ERouterCurve(), ERouterCurve()},
        {"one curve", Cubic(1), ERouterCurve()},
        {"two curves", Cubic(2), Cubic(3)},
        {"a default first curve before a second", ERouterCurve(), Cubic(4)},
        {"a point curve of length 0", point, ERouterCurve()},
        {"a quartic after a line", quartic, line},
    };
    Search::OpenList list;
    float priority = 1.0f;
    for (const Case& c : cases)
    {
        Item item;
        item.mPriority = priority++;
        item.mCurve1 = c.first;
        item.mCurve2 = c.second;
        list.Push(item);
    }
    for (const Case& c : cases)
    {
        Item taken;
        ASSERT_TRUE(list.Pop(taken)) << c.what;
        ExpectSameCurve(taken.mCurve1, c.first, c.what);
        ExpectSameCurve(taken.mCurve2, c.second, c.what);
    }
}

TEST_F(LocalSearchStorageTest, FlatMapKeepsKeyOrderAndTheFirstEntryOfAKey)
{
    ERouterFlatMap<int32_t, int32_t> map;
    // ascending identifiers with gaps, then some below, between and a
    // repeated one
    for (const int32_t key : {1, 2, 3, 7, 8, 20, -4, 5, 0, 3})
        map.emplace(key, key * 10);
    EXPECT_EQ(map.size(), 9u);
    std::vector<int32_t> keys;
    for (const auto& [key, value] : map)
    {
        keys.push_back(key);
        EXPECT_EQ(value, key * 10);
    }
    EXPECT_EQ(keys, (std::vector<int32_t>{-4, 0, 1, 2, 3, 5, 7, 8, 20}));
    EXPECT_FALSE(map.emplace(7, 0).second) << "an existing entry stays";
    EXPECT_EQ(map.at(7), 70);
    // keys that a look-up by distance from the first would hit wrongly
    for (const int32_t missing :
         {4, 6, 9, 19, 21, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()})
    {
        EXPECT_EQ(map.count(missing), 0u) << missing;
        EXPECT_TRUE(map.find(missing) == map.end()) << missing;
    }
    EXPECT_THROW((void)map.at(4), std::out_of_range);
    map[4] = 44;
    EXPECT_EQ(map.at(4), 44);
    EXPECT_EQ(map.find(5)->second, 50);

    ERouterFlatMap<int32_t, int32_t> same;
    for (const auto& [key, value] : map)
        same.emplace(key, value);
    EXPECT_TRUE(same == map);
    same[4] = 45;
    EXPECT_FALSE(same == map);
    const size_t room = map.capacity();
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.capacity(), room) << "clearing keeps the room";
}

TEST_F(LocalSearchStorageTest, FlatSetOrdersNodeKeysLikeAnOrderedSet)
{
    ERouterFlatSet<Search::NodeKey> set;
    const Search::NodeKey none{};
    const Search::NodeKey corner{7, 2, 1, Search::kNone};
    const Search::NodeKey otherSide{7, 2, 0, Search::kNone};
    const Search::NodeKey passage{Search::kNone, 3, 0, 12};
    EXPECT_TRUE(set.insert(corner).second);
    EXPECT_TRUE(set.insert(none).second);
    EXPECT_TRUE(set.insert(passage).second);
    EXPECT_TRUE(set.insert(otherSide).second);
    EXPECT_FALSE(set.insert(corner).second);
    ASSERT_EQ(set.size(), 4u);
    const std::vector<Search::NodeKey> ordered(set.begin(), set.end());
    EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end()));
    EXPECT_EQ(ordered.back(), corner);
    EXPECT_EQ(set.count(otherSide), 1u);
    EXPECT_EQ(set.count(Search::NodeKey{7, 3, 1, Search::kNone}), 0u);
}

TEST(RouterArrayStoreTest, RequestsAreServedByTheirClassAndGivenBlocksAreUsedAgain)
{
    ERouterArrayStore::Release();
    // four classes to each doubling from 64 bytes up; larger than the
    // largest kept class is served as asked
    const struct
    {
        size_t bytes;
        size_t served;
    } cases[] = {{1, 64},
                 {64, 64},
                 {65, 80},
                 {128, 128},
                 {129, 160},
                 {1000, 1024},
                 {1025, 1280},
                 {3000, 3072},
                 {ERouterArrayStore::kLargestKept, ERouterArrayStore::kLargestKept},
                 {ERouterArrayStore::kLargestKept + 1, ERouterArrayStore::kLargestKept + 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ERouterArrayStore::ClassBytes(c.bytes), c.served) << c.bytes;

    void* a = ERouterArrayStore::Take(100);
    void* b = ERouterArrayStore::Take(200);
    std::memset(a, 1, ERouterArrayStore::ClassBytes(100));
    ERouterArrayStore::Give(a, 100);
    ERouterArrayStore::Give(b, 200);
    EXPECT_EQ(ERouterArrayStore::GetKeptBlockCount(), 2u);
    EXPECT_EQ(ERouterArrayStore::GetKeptBytes(),
              ERouterArrayStore::ClassBytes(100) + ERouterArrayStore::ClassBytes(200));
    EXPECT_EQ(ERouterArrayStore::Take(97), a) << "the same class serves the request";
    EXPECT_EQ(ERouterArrayStore::Take(224), b);
    EXPECT_EQ(ERouterArrayStore::GetKeptBytes(), 0u);
    ERouterArrayStore::Give(a, 97);
    ERouterArrayStore::Give(b, 224);

    // the store keeps no more than its limit; the rest goes to the heap
    std::vector<void*> many;
    const size_t block = 256 * 1024;
    for (size_t kept = 0; kept <= ERouterArrayStore::kMostKeptBytes + block; kept += block)
        many.push_back(ERouterArrayStore::Take(block));
    for (void* m : many)
        ERouterArrayStore::Give(m, block);
    EXPECT_LE(ERouterArrayStore::GetKeptBytes(), ERouterArrayStore::kMostKeptBytes);
    EXPECT_GT(ERouterArrayStore::GetGivenSinceTrim(), 0u)
        << "what the store did not keep counts for the trim";
    ERouterArrayStore::Release();
    EXPECT_EQ(ERouterArrayStore::GetKeptBytes(), 0u);
    EXPECT_EQ(ERouterArrayStore::GetKeptBlockCount(), 0u);
}

TEST(RouterArrayStoreTest, TheHeapIsTrimmedOnlyAfterAPeakWentBack)
{
    ERouterArrayStore::TrimAfterPeak();
    ERouterArrayStore::NoteGivenToHeap(ERouterArrayStore::kTrimAfterBytes);
    ERouterArrayStore::TrimAfterPeak();
    EXPECT_EQ(ERouterArrayStore::GetGivenSinceTrim(), 0u);
    ERouterArrayStore::NoteGivenToHeap(ERouterArrayStore::kTrimAfterBytes - 1);
    EXPECT_FALSE(ERouterArrayStore::TrimAfterPeak());
    EXPECT_EQ(ERouterArrayStore::GetGivenSinceTrim(), ERouterArrayStore::kTrimAfterBytes - 1);
    ERouterArrayStore::NoteGivenToHeap(1);
#if defined(__GLIBC__)
    EXPECT_TRUE(ERouterArrayStore::TrimAfterPeak());
#else
    ERouterArrayStore::TrimAfterPeak();
#endif
    EXPECT_EQ(ERouterArrayStore::GetGivenSinceTrim(), 0u);
}

TEST(RouterArrayStoreTest, ArraysGrowAndShrinkThroughTheStore)
{
    ERouterArrayStore::Release();
    ERouterFlatMap<int32_t, int32_t> map;
    for (int32_t i = 1; i <= 5000; ++i)
        map.emplace(i, -i);
    const size_t room = map.capacity();
    ERouterFlatMap<int32_t, int32_t>().swap(map);
    EXPECT_GT(ERouterArrayStore::GetKeptBlockCount(), 0u) << "the outgrown and the last room are kept";
    const size_t kept = ERouterArrayStore::GetKeptBytes();
    // a second map of the same size grows through the blocks the first gave back
    for (int32_t i = 1; i <= 5000; ++i)
        map.emplace(i, i);
    EXPECT_EQ(map.capacity(), room);
    EXPECT_EQ(map.at(4321), 4321);
    EXPECT_LT(ERouterArrayStore::GetKeptBytes(), kept);
    ERouterFlatMap<int32_t, int32_t>().swap(map);
    EXPECT_EQ(ERouterArrayStore::GetKeptBytes(), kept);
    ERouterArrayStore::Release();
}

TEST_F(LocalSearchStorageTest, NodeBlocksComeFromSlabsAndAreUsedAgain)
{
    const EPositionTarget target(Vector(1000, 0, 0));
    Search& search = MakeSearch(target);
    std::vector<Node*> made;
    for (int32_t i = 0; i < 300; ++i)
        made.push_back(search.CreateNode(Vector(static_cast<float>(i), 0, 0)));
    for (const Node* node : made)
    {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(node) % alignof(Node), 0u);
        EXPECT_EQ(search.GetNode(node->mId), node);
    }
    std::sort(made.begin(), made.end());
    EXPECT_TRUE(std::adjacent_find(made.begin(), made.end()) == made.end()) << "every node its own block";

    const size_t nodes = search.GetNodes().size();
    const size_t free = Search::GetFreeNodeBlockCount();
    search.ReleaseGraph();
    EXPECT_EQ(Search::GetFreeNodeBlockCount(), free + nodes);
    search.CreateNode(Vector(0, 0, 0));
    EXPECT_EQ(Search::GetFreeNodeBlockCount(), free + nodes - 1);
}

TEST_F(LocalSearchStorageTest, TheSlabsOfAPeakOfNodesGoBackWhenItsSearchEnds)
{
    const EPositionTarget target(Vector(1000, 0, 0));
    Search& search = MakeSearch(target);
    const size_t freeBefore = Search::GetFreeNodeBlockCount();
    constexpr int32_t kPeak = 40000;
    for (int32_t i = 0; i < kPeak; ++i)
        search.CreateNode(Vector(static_cast<float>(i), 0, 0));
    const size_t freeAtPeak = Search::GetFreeNodeBlockCount();
    search.ReleaseGraph();
    Search::GiveBackStorage();
    // the slabs made for the peak held only its nodes: they are gone, the
    // free list holds about what it held before
    EXPECT_LT(Search::GetFreeNodeBlockCount(), freeAtPeak + kPeak);
    EXPECT_LE(Search::GetFreeNodeBlockCount(), freeBefore + 16);

    // blocks are made and used again as before
    std::vector<Node*> made;
    for (int32_t i = 0; i < 3000; ++i)
        made.push_back(search.CreateNode(Vector(static_cast<float>(i), 1, 0)));
    for (const Node* node : made)
        EXPECT_EQ(search.GetNode(node->mId), node);
    std::sort(made.begin(), made.end());
    EXPECT_TRUE(std::adjacent_find(made.begin(), made.end()) == made.end());
    search.ReleaseGraph();
}

// A box of the given size and terrain, its outline built.
class NamedBox : public ECollisionBox
{
public:
    NamedBox(const char* terrain, const Vector& halfExtents, const Vector& centre)
        : ECollisionBox(halfExtents, centre, Matrix3(), Vector(0, 0, 0), Matrix3(), nullptr, false)
    {
        mTerrainName = BLString(terrain);
        GetFootprint();
    }
};

void ExpectSameOutline(const ERouterPolygon& a, const ERouterPolygon& b)
{
    ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
    for (int32_t i = 0; i < a.GetVertexCount(); ++i)
    {
        EXPECT_TRUE(a.GetVertex(i).IsNear(b.GetVertex(i), 0.0f)) << i;
        EXPECT_TRUE(a.GetEdge(i).IsNear(b.GetEdge(i), 0.0f)) << i;
        EXPECT_EQ(a.GetAvoidance(i), b.GetAvoidance(i)) << i;
    }
    EXPECT_EQ(a.GetArea(), b.GetArea());
}

TEST_F(LocalSearchStorageTest, AFinishedSearchHandsOnItsRoomButNothingElse)
{
    const EPositionTarget target(Vector(1000, 0, 0));
    {
        Search& search = MakeSearch(target);
        // the search's own volume, as the router copies it in from its
        // object's registered box
        const NamedBox own("Asphalt", Vector(40, 20, 10), Vector(5, 5, 10));
        search.SetCollisionBox(own);
        ExpectSameOutline(search.GetCollisionBox().GetOutline(), own.GetOutline());
        EXPECT_STREQ(search.GetCollisionBox().GetTerrainName().GetText(), "Asphalt");
        Node* from = search.CreateNode(Vector(0, 0, 0));
        Node* to = search.CreateNode(Vector(100, 0, 0));
        for (int32_t i = 0; i < 50; ++i)
        {
            search.PushItem(Item(search.GetStartPlacement(), 0, *from, *to, 1, static_cast<float>(i),
                                 Search::kDirectionForward, target, Cubic(static_cast<float>(i))));
            Search::SearchMove move;
            move.mCurve = Cubic(static_cast<float>(i));
            search.RegisterMove(i, move);
        }
        search.GetReached().insert(Search::NodeKey{3, 1, 0, Search::kNone});
        mSearch.reset();
    }
    // Every later search, whichever spare room it takes, starts empty.
    for (int32_t i = 0; i < 3; ++i)
    {
        Search next;
        EXPECT_TRUE(next.GetNodes().empty());
        EXPECT_TRUE(next.GetOpenList().empty());
        EXPECT_TRUE(next.GetMoves().empty());
        EXPECT_TRUE(next.GetParents().empty());
        EXPECT_TRUE(next.GetReached().empty());
        EXPECT_TRUE(next.GetCornerNodes().empty());
        EXPECT_TRUE(next.GetExpandedCorners().empty());
        Search::SearchMove move;
        EXPECT_EQ(next.RegisterMove(0, move), 1) << "move identifiers start again at 1";
        // no outline and no terrain of the search before
        EXPECT_EQ(next.GetCollisionBox().GetOutline().GetVertexCount(), 0);
        EXPECT_TRUE(next.GetCollisionBox().GetTerrainName().IsEmpty());
        // and a box copied in arrives whole in the room handed on
        const NamedBox other(i == 1 ? "" : "Gravel road", Vector(10.0f + i, 30, 5), Vector(-7, 3, 5));
        next.SetCollisionBox(other);
        ExpectSameOutline(next.GetCollisionBox().GetOutline(), other.GetOutline());
        EXPECT_STREQ(next.GetCollisionBox().GetTerrainName().GetText(), other.GetTerrainName().GetText());
    }
}

TEST_F(LocalSearchStorageTest, ABigSearchDoesNotHandItsWholeRoomOn)
{
    // A search that waits for many frames holds whatever room it took: a
    // big finished search's room is given back, not handed on.
    const EPositionTarget target(Vector(1000, 0, 0));
    {
        Search& search = MakeSearch(target);
        Node* from = search.CreateNode(Vector(0, 0, 0));
        for (int32_t i = 0; i < 5000; ++i)
        {
            Node* to = search.CreateNode(Vector(static_cast<float>(i), 10, 0));
            search.PushItem(Item(search.GetStartPlacement(), 0, *from, *to, 1, static_cast<float>(i),
                                 Search::kDirectionForward, target, Cubic(static_cast<float>(i))));
        }
        mSearch.reset();
    }
    for (int32_t i = 0; i < 10; ++i)
    {
        Search next;
        EXPECT_LT(next.GetNodes().capacity(), 5000u);
        EXPECT_LT(next.GetOpenList().capacity(), 5000u);
    }
}

// A map with integer keys answers every look-up as a plain search of its
// entries would, whatever runs and gaps its keys have.
void ExpectSameAnswers(const ERouterFlatMap<int32_t, int32_t>& map, const std::map<int32_t, int32_t>& plain,
                       const char* what)
{
    ASSERT_EQ(map.size(), plain.size()) << what;
    if (plain.empty())
    {
        EXPECT_EQ(map.count(0), 0u) << what;
        return;
    }
    std::vector<int32_t> probes = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                   0};
    // every key around each stored one: the gaps and the ends of each run
    for (const auto& [key, value] : plain)
    {
        for (int64_t near = int64_t{key} - 3; near <= int64_t{key} + 3; ++near)
        {
            if (near >= std::numeric_limits<int32_t>::min() && near <= std::numeric_limits<int32_t>::max())
                probes.push_back(static_cast<int32_t>(near));
        }
    }
    for (const int32_t key : probes)
    {
        const auto want = plain.find(key);
        const auto got = map.find(key);
        if (want == plain.end())
        {
            EXPECT_TRUE(got == map.end()) << what << ": key " << key << " is not there";
            EXPECT_EQ(map.count(key), 0u) << what << ": key " << key;
            continue;
        }
        ASSERT_TRUE(got != map.end()) << what << ": key " << key << " is there";
        EXPECT_EQ(got->first, key) << what;
        EXPECT_EQ(got->second, want->second) << what << ": key " << key;
    }
    // the keys are kept as runs of consecutive keys, as few as there can be
    size_t runs = 0;
    int64_t previous = 0;
    for (const auto& [key, value] : plain)
    {
        if (runs == 0 || key != previous + 1)
            ++runs;
        previous = key;
    }
    EXPECT_EQ(map.RunCount(), runs) << what;
}

TEST_F(LocalSearchStorageTest, FlatMapFindsIdentifiersBetweenGapsAsThePlainSearchDoes)
{
    BLSRand(4100);
    ERouterFlatMap<int32_t, int32_t> map;
    std::map<int32_t, int32_t> plain;
    // identifiers handed out in ascending order by several searches in
    // turn: each map sees runs with gaps where the others took theirs
    int32_t next = 1000;
    for (int32_t slice = 0; slice < 60; ++slice)
    {
        const int32_t run = 1 + BLRand() % 20;
        for (int32_t i = 0; i < run; ++i, ++next)
        {
            map.emplace(next, next * 3);
            plain.emplace(next, next * 3);
        }
        next += BLRand() % 4 == 0 ? 1 : 1 + BLRand() % 50;
        if (slice % 10 == 9)
            ExpectSameAnswers(map, plain, "ascending runs");
    }
    // now and then one below or between the others: a gap filled, a run
    // joined to the next, a key below the first, an existing key again
    const int32_t first = plain.begin()->first;
    for (const int32_t key : {first - 1, first - 5, first + 3, next - 1, next + 7})
    {
        map.emplace(key, -key);
        plain.emplace(key, -key);
    }
    for (int32_t i = 0; i < 40; ++i)
    {
        const int32_t key = first + BLRand() % (next - first);
        map[key] = key;
        plain.emplace(key, 0).first->second = key;
        ExpectSameAnswers(map, plain, "inserts between");
    }

    // a loaded search reads its nodes in key order into a fresh map and
    // takes that map's place
    ERouterFlatMap<int32_t, int32_t> loaded;
    std::map<int32_t, int32_t> loadedPlain;
    for (const int32_t key : {5, 6, 7, 40, 41, 90, 1 << 30})
    {
        loaded.emplace(key, key);
        loadedPlain.emplace(key, key);
    }
    map.swap(loaded);
    plain.swap(loadedPlain);
    ExpectSameAnswers(map, plain, "after a load");
    ExpectSameAnswers(loaded, loadedPlain, "the map given up");
    // and goes on with later identifiers
    map.emplace((1 << 30) + 1, 1);
    plain.emplace((1 << 30) + 1, 1);
    map.emplace(std::numeric_limits<int32_t>::max(), 2);
    plain.emplace(std::numeric_limits<int32_t>::max(), 2);
    ExpectSameAnswers(map, plain, "after a load and more nodes");

    // a cleared map keeps nothing of its runs
    map.clear();
    plain.clear();
    ExpectSameAnswers(map, plain, "cleared");
    for (const int32_t key : {std::numeric_limits<int32_t>::min(), -1, 0, 1, 3})
    {
        map.emplace(key, key);
        plain.emplace(key, key);
    }
    ExpectSameAnswers(map, plain, "reused");
}

TEST_F(LocalSearchStorageTest, SearchesMakingNodesInTurnFindOnlyTheirOwn)
{
    Search first;
    Search second;
    std::map<int32_t, const Node*> mine;
    std::map<int32_t, const Node*> theirs;
    for (int32_t slice = 0; slice < 12; ++slice)
    {
        Search& maker = slice % 3 == 1 ? second : first;
        auto& made = slice % 3 == 1 ? theirs : mine;
        for (int32_t i = 0; i <= slice; ++i)
        {
            const Node* node = maker.CreateNode(Vector(static_cast<float>(slice), static_cast<float>(i), 0));
            made.emplace(node->mId, node);
        }
    }
    const int32_t low = std::min(mine.begin()->first, theirs.begin()->first) - 2;
    const int32_t high = Search::GetNodeIdCounter() + 2;
    for (int32_t id = low; id <= high; ++id)
    {
        const auto own = mine.find(id);
        EXPECT_EQ(first.GetNode(id), own != mine.end() ? own->second : nullptr) << id;
        const auto other = theirs.find(id);
        EXPECT_EQ(second.GetNode(id), other != theirs.end() ? other->second : nullptr) << id;
    }
    EXPECT_EQ(first.GetNodes().RunCount(), 5u) << "slices one after the other make one run";
    EXPECT_EQ(second.GetNodes().RunCount(), 4u);
}

} // namespace
} // namespace localsearchtest
