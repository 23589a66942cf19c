// The local search's save record: a computing search round trips its whole
// state (graph, open list, corner registry, moves, reached keys, sizes,
// collision box, water volume), a finished one writes only its base part,
// loaded node identifiers never collide with later ones, and damaged
// records (lying counts, repeated or unknown nodes, a water volume that is
// not water, records cut anywhere) fail with their lines and leave nothing
// behind.

#include "LocalSearchTestFixture.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace localsearchtest
{
namespace
{

// Lets a test put a search into a final status.
class StatusSearch : public ERouterLocalSearch
{
public:
    using ERouterLocalSearch::ERouterLocalSearch;
    // Writes the field directly, so none of the search's own steps for ending run and its graph
    // and open list stay filled. The test of finished searches relies on that.
    void SetStatus(int32_t status) { mStatus = status; }
};

// A record written value by value, in the stored layout, so that a test can
// put into it what the writer never would.
struct HandNode
{
    // Takes just the identifier and the neighbours; the other fields keep sound defaults, so a
    // damaging case changes one of them and nothing else.
    HandNode(int32_t nodeId, std::vector<int32_t> nodeNeighbours)
        : id(nodeId), neighbours(std::move(nodeNeighbours))
    {
    }
    int32_t id = 1;
    std::vector<int32_t> neighbours;
    int32_t volume = 0;
    // -1 stands for no object.
    int32_t object = -1;
    // An offset added to a position derived from the identifier, not the position itself. A NaN
    // put here survives the addition and so reaches the record.
    float x = 0.0f;
    // When set, it is written in place of the true length while the neighbours that follow stay as
    // they are, so the count lies about the data. The optional counts of the record below work the
    // same way.
    std::optional<int32_t> neighbourCount;
};
struct HandItem
{
    // The defaults name the two nodes of the default record. Neither is checked on writing, so a
    // test can name a node that the record does not hold.
    int32_t start = 1;
    int32_t target = 2;
    float priority = 10.0f;
};
struct HandRecord
{
    // The smallest sound graph: node 1 leads to node 2, and node 2 leads nowhere. The start
    // identifier and the default item refer to these two.
    std::vector<HandNode> nodes{{1, {2}}, {2, {}}};
    std::optional<int32_t> nodeCount;
    int32_t startId = 1;
    // The inner braces make one default item, from node 1 to node 2, so the list is not empty. A
    // test that wants no open items has to clear it.
    std::vector<HandItem> items{{}};
    std::optional<int32_t> itemCount;
    // corner index, node identifier
    std::vector<std::pair<int32_t, int32_t>> corners;
    std::optional<int32_t> cornerCount;
    std::vector<int32_t> moves;
    std::optional<int32_t> moveCount;
    // Move identifier first, then the identifier of its parent; 0 as the parent ends the chain.
    // Nothing here prevents a cycle, which one of the tests needs.
    std::vector<std::pair<int32_t, int32_t>> parents;
    std::optional<int32_t> parentCount;
    // There is no list of keys to go with it, so an unset count is written as 0 and a larger one
    // promises keys that do not follow.
    std::optional<int32_t> reachedCount;
    int32_t bestMoveId = 0;
    int32_t bestDepth = 0;
    // -1 loads as a search without a water volume. Another value has to be the identifier of a
    // water volume in the loading environment, or the load fails.
    int32_t waterVolumeId = -1;
    float stepLength = 20.0f;
    float manoeuvreLength = 250.0f;
};

// Writes a default curve. Straight items still carry two curves in the stored layout, so both have
// to be written to keep the later values in their places.
void WriteCurve(EArchive& archive)
{
    ERouterCurve().SerializeTo(&archive);
}

void WritePlacement(EArchive& archive, const Vector& position)
{
    // Vector has a fourth component; copying the three coordinates keeps it out of the record.
    const float v[3] = {position.x, position.y, position.z};
    archive.WriteVector(v);
    archive.WriteFloat(0.0f);
    archive.WriteUChar(0);
}

// The writes follow the order in which the loader reads, so a value added to or dropped from the
// real record has to be changed here as well, or the later values shift. The function returns void
// because the fatal ASSERT macros need that. Such a failure leaves this function but not its
// caller.
void WriteHandRecord(EArchive& archive, ERouterLocalSearch& base, const HandRecord& r)
{
    // The qualified call runs the base class's writer alone and bypasses the override, which would
    // append the real graph. What follows it is then under the test's control.
    ASSERT_TRUE(base.ERouterSearch::SerializeTo(&archive));
    archive.WriteInt(0);
    archive.WriteInt(0);
    archive.WriteInt(0);
    // With nodeCount set to 0x3fffffff that number is written, yet the loop below still writes the
    // two nodes there are. Without it the true size goes out.
    archive.WriteInt(r.nodeCount.value_or(static_cast<int32_t>(r.nodes.size())));
    for (const HandNode& node : r.nodes)
    {
        archive.WriteInt(node.id);
        archive.WriteInt(node.neighbourCount.value_or(static_cast<int32_t>(node.neighbours.size())));
        for (int32_t neighbour : node.neighbours)
            archive.WriteInt(neighbour);
        archive.WriteInt(node.volume);
        archive.WriteBool(false);
        archive.WriteInt(-1);
        archive.WriteInt(0);
        // Spreads the nodes along x by identifier: node 1 lies at 100 and node 2 at 200 when their
        // offsets are 0.
        const float position[3] = {node.x + static_cast<float>(node.id) * 100.0f, 0.0f, 0.0f};
        archive.WriteVector(position);
        archive.WriteFloat(0.0f);
        archive.WriteBool(false);
        archive.WriteInt(node.object);
    }
    archive.WriteInt(r.startId);
    archive.WriteInt(r.itemCount.value_or(static_cast<int32_t>(r.items.size())));
    for (const HandItem& item : r.items)
    {
        // A straight item makes do with the default curves written at its end.
        archive.WriteInt(ERouterLocalSearch::kItemStraight);
        WritePlacement(archive, Vector(0, 0, 0));
        archive.WriteInt(0);
        archive.WriteInt(item.start);
        archive.WriteInt(item.target);
        archive.WriteInt(2);
        archive.WriteFloat(0.0f);
        // The same value goes out twice because the item stores its cost and its priority as
        // separate floats.
        archive.WriteFloat(item.priority);
        archive.WriteFloat(item.priority);
        archive.WriteUChar(1);
        WriteCurve(archive);
        WriteCurve(archive);
    }
    archive.WriteInt(r.cornerCount.value_or(static_cast<int32_t>(r.corners.size())));
    for (const auto& [corner, nodeId] : r.corners)
    {
        // The entry's key comes first and differs between entries by the corner index alone, so
        // entries with different indices stay apart. The node it leads to follows the key.
        archive.WriteInt(0);
        archive.WriteInt(corner);
        archive.WriteBool(false);
        archive.WriteInt(-1);
        archive.WriteInt(nodeId);
    }
    WritePlacement(archive, Vector(0, 0, 0));
    archive.WriteInt(r.moveCount.value_or(static_cast<int32_t>(r.moves.size())));
    for (int32_t id : r.moves)
    {
        archive.WriteInt(id);
        archive.WriteUChar(1);
        // Every move gets the same straight line from x = 0 to x = 100, and the two placements
        // after it repeat its ends, so the move agrees with itself.
        ERouterCurve line;
        line.SetLine(Vector(0, 0, 0), Vector(50, 0, 0), Vector(100, 0, 0));
        line.SerializeTo(&archive);
        WritePlacement(archive, Vector(0, 0, 0));
        WritePlacement(archive, Vector(100, 0, 0));
    }
    archive.WriteInt(r.parentCount.value_or(static_cast<int32_t>(r.parents.size())));
    for (const auto& [id, parent] : r.parents)
    {
        archive.WriteInt(id);
        archive.WriteInt(parent);
    }
    // No keys are written after this count, so 0 is the one value that leaves the following floats
    // where the loader expects them.
    archive.WriteInt(r.reachedCount.value_or(0));
    archive.WriteFloat(15.0f);
    archive.WriteFloat(11.0f);
    archive.WriteInt(r.bestMoveId);
    archive.WriteFloat(1e30f);
    archive.WriteInt(r.bestDepth);
    for (int i = 0; i < 4; ++i)
        archive.WriteBool(true);
    archive.WriteFloat(r.manoeuvreLength);
    archive.WriteFloat(10.0f);
    archive.WriteFloat(12.0f);
    ECollisionBox box;
    ASSERT_TRUE(box.SerializeTo(&archive));
    archive.WriteInt(r.waterVolumeId);
    archive.WriteFloat(r.stepLength);
}

class LocalSearchSaveTest : public LocalSearchTest
{
protected:
    // The base fixture has to be set up first, as the objects and the environment used here come
    // from it.
    void SetUp() override
    {
        LocalSearchTest::SetUp();
        // a box in the way of the route from the origin to (400, 0), a
        // container beside it and a pond
        mBox = PlaceBox(Vector(200, 0, 0), Vector(40, 40, 40));
        mEnv->AddObject(mBox);
        // Unlike the box, the container is not added to the environment. The tests need its
        // identifier for a passage node, not a collision volume.
        mContainer = PlaceBox(Vector(0, 600, 0), Vector(40, 40, 40));
        mPond = MakeArea(-2000, -2000, 500, "Slow");
        mEnv->AddVirtualObject(mPond);
        mTargetPoint = std::make_unique<EPositionTarget>(Vector(400, 0, 0));
    }

    // Dereferences the collision object unchecked, so the box still has to be in the environment.
    // A test that removes the box must take the identifier before that.
    int32_t BoxVolumeId() const { return mEnv->GetCollisionObject(mBox)->GetId(); }
    // Looks up the first volume built for the pond and gives 0 when there is none.
    int32_t PondVolumeId() const
    {
        const auto* volumes = mEnv->GetVolumes(mPond);
        return volumes != nullptr && !volumes->empty() ? volumes->front()->GetId() : 0;
    }

    // A search in the middle of its work: start node, target node, corner
    // nodes beside the box with their registry entries and items, a
    // passage node of the container, a reached key, its collision box and
    // water volume.
    Search& Running()
    {
        // The fixture owns the search through mSearch, so the returned reference lasts until
        // mSearch is reset.
        Search& search = MakeSearch(*mTargetPoint);
        Node* start = search.CreateStartNode();
        search.ConnectToTargets(start, true);
        // At this point the target node is the start node's first neighbour. It has to be picked
        // before the passage node is linked below, since the neighbours are a collection of
        // identifiers and the first could then be another.
        const Node* target = search.GetNode(*start->mNeighbours.begin());
        // An item from the start node to the target made by hand, as if the search had just tried
        // it and met the box. AddObstacleNodes takes its start and target from it to place the
        // nodes round the obstacle.
        const Item blocked(At(Vector(0, 0, 0), 0.0f, 1), 0, *start, *target, 2, 0.0f, 1, *mTargetPoint);
        search.AddObstacleNodes(blocked, mEnv->GetCollisionObject(mBox));
        Node* passage = search.CreatePassageNode(Vector(0, 560, 0), 10, mContainer->GetId());
        // Links the passage node from the start node, so that the record also holds a neighbour
        // that came neither from the target nor from the box.
        start->mNeighbours.insert(passage->mId);
        search.GetReached().insert(target->GetKey());
        // The box's own volume serves as the search's collision box, so the round trip can
        // recognise it by the box's volume identifier.
        search.SetCollisionBox(BoxOf(mEnv->GetCollisionObject(mBox)));
        search.SetWaterVolumeId(PondVolumeId());
        return search;
    }

    // The environment is set before reading because the water volume's identifier is looked up in
    // it during the load. The search is handed back even when the load fails, so that tests can
    // check what was left in it.
    std::unique_ptr<Search> Load(const std::string& bytes, bool& ok)
    {
        auto loaded = std::make_unique<Search>();
        loaded->SetEnvironment(mEnv.get());
        ok = ReadSaveRecord(*loaded, bytes);
        return loaded;
    }

    // The base part names the mover when one is given.
    std::string HandWritten(const HandRecord& record, EGenericObject* mover = nullptr)
    {
        // This search supplies the base part and nothing else; its graph stays empty and the rest
        // of the record comes from the hand-made values.
        Search base(mover, Vector(0, 0, 0), kit::Matrix3(), mTargetPoint.get(), 0);
        {
            // The inner scope ends the archive's life before the file is read back below, so the
            // bytes read are those of a closed file.
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("hand.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            WriteHandRecord(archive, base, record);
        }
        return vxtest::ReadFileBytes(mDir.Path() / "hand.vsg");
    }

    bool HasLine(const std::string& line) const
    {
        const std::vector<std::string>& lines = mConsole->Lines();
        // Compares whole lines. A plain "failed" line is therefore not matched by one that goes on
        // with "at node 1", and the cases can tell the two apart.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    static void ExpectEmpty(const Search& search, const std::string& what)
    {
        EXPECT_TRUE(search.GetNodes().empty()) << what;
        EXPECT_TRUE(search.GetOpenList().empty()) << what;
        EXPECT_TRUE(search.GetMoves().empty()) << what;
        EXPECT_TRUE(search.GetParents().empty()) << what;
        EXPECT_TRUE(search.GetCornerNodes().empty()) << what;
        EXPECT_EQ(search.GetStartNode(), nullptr) << what;
        // A failed load must also leave the computing status, or a caller would go on driving a
        // search that has no graph.
        EXPECT_NE(search.GetStatus(), ERouterSearch::kStatusComputing) << what;
    }

    EObject* mBox = nullptr;
    EObject* mContainer = nullptr;
    EVirtualObject* mPond = nullptr;
    std::unique_ptr<EPositionTarget> mTargetPoint;
};

TEST_F(LocalSearchSaveTest, ComputingSearchRoundTripsItsWholeState)
{
    Search& search = Running();
    // These three checks keep the round trip from passing on empty containers, where a part
    // missing from the record would go unnoticed.
    ASSERT_GT(search.GetCornerNodes().size(), 0u);
    ASSERT_GT(search.GetOpenList().size(), 2u);
    ASSERT_NE(search.GetWaterVolumeId(), Search::kNone);
    const std::string saved = SaveRecordOf(search);

    bool ok = false;
    std::unique_ptr<Search> loaded = Load(saved, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(loaded->GetStatus(), ERouterSearch::kStatusComputing);
    // the same record comes out again: nothing was lost or changed
    EXPECT_EQ(SaveRecordOf(*loaded), saved);

    // Equal sizes together with a look-up of each original identifier below show that both graphs
    // hold exactly the same nodes.
    ASSERT_EQ(loaded->GetNodes().size(), search.GetNodes().size());
    for (const auto& [id, node] : search.GetNodes())
    {
        const Node* copy = loaded->GetNode(id);
        ASSERT_NE(copy, nullptr) << id;
        EXPECT_EQ(copy->mNeighbours, node->mNeighbours) << id;
        EXPECT_EQ(copy->GetKey(), node->GetKey()) << id;
        EXPECT_EQ(copy->mChain, node->mChain) << id;
        EXPECT_FLOAT_EQ(copy->mPosition.x, node->mPosition.x) << id;
        EXPECT_FLOAT_EQ(copy->mPosition.y, node->mPosition.y) << id;
        EXPECT_EQ(copy->mHasHeading, node->mHasHeading) << id;
    }
    ASSERT_NE(loaded->GetStartNode(), nullptr);
    EXPECT_EQ(loaded->GetStartNode()->mId, search.GetStartNode()->mId);
    EXPECT_EQ(loaded->GetCornerNodes(), search.GetCornerNodes());
    EXPECT_EQ(loaded->GetReached(), search.GetReached());
    EXPECT_EQ(loaded->GetWaterVolumeId(), PondVolumeId());
    EXPECT_EQ(loaded->GetCollisionBox().GetId(), BoxVolumeId());
    // The expanded corners are not part of the record, so a loaded search starts without them and
    // may expand a corner again.
    EXPECT_TRUE(loaded->GetExpandedCorners().empty());

    // the open list gives its items in the same order
    Item a;
    Item b;
    // Popping empties both lists, so this has to come after the comparisons above. The last check
    // makes sure that the loaded list holds no further items.
    while (search.PopItem(a))
    {
        ASSERT_TRUE(loaded->PopItem(b));
        EXPECT_EQ(b.mStart, a.mStart);
        EXPECT_EQ(b.mTarget, a.mTarget);
        EXPECT_EQ(b.mType, a.mType);
        EXPECT_FLOAT_EQ(b.mPriority, a.mPriority);
    }
    EXPECT_FALSE(loaded->PopItem(b));
}

TEST_F(LocalSearchSaveTest, AVolumeThatIsGoneKeepsItsKeysApartAndAGoneContainerLoadsAsNone)
{
    Search& search = Running();
    const int32_t boxVolume = BoxVolumeId();
    const int32_t containerId = mContainer->GetId();
    // Tells whether a node carries the volume or the object. Because either match is enough,
    // callers pass -2 for the one they do not ask about, a value that is not the -1 used for none.
    const auto names = [&](const Search& s, int32_t volume, int32_t object)
    {
        return std::any_of(s.GetNodes().begin(), s.GetNodes().end(),
                           [&](const auto& entry) {
                               return entry.second->mVolumeId == volume || entry.second->mObjectId == object;
                           });
    };
    ASSERT_TRUE(names(search, boxVolume, -2));
    ASSERT_TRUE(names(search, -2, containerId));
    // With a single corner entry no collapse could show, so at least two are needed.
    ASSERT_GT(search.GetCornerNodes().size(), 1u);
    // The record has to be made while both objects still exist, since it is their identifiers in
    // it that are to lead nowhere on loading.
    const std::string saved = SaveRecordOf(search);
    // the box leaves the environment (a load builds the volumes anew) and
    // the container the scene
    mEnv->RemoveObject(mBox);
    ASSERT_EQ(mEnv->GetVolumeById(boxVolume), nullptr);
    mScene->RemoveActor(mContainer);
    // The scene has given up the actor, so the pointer is cleared; its identifier was copied
    // above.
    mContainer = nullptr;

    bool ok = false;
    std::unique_ptr<Search> loaded = Load(saved, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(loaded->GetNodes().size(), search.GetNodes().size());
    // the volume's identifier stays (looking it up finds nothing), so no
    // corner entry collapses into another; the container is gone
    EXPECT_TRUE(names(*loaded, boxVolume, -2));
    EXPECT_FALSE(names(*loaded, -2, containerId));
    EXPECT_EQ(loaded->GetCornerNodes().size(), search.GetCornerNodes().size());
    EXPECT_EQ(loaded->GetReached().size(), search.GetReached().size());
}

TEST_F(LocalSearchSaveTest, FinishedSearchWritesOnlyItsBasePart)
{
    for (int32_t status : {0, 1, 3, 4})
    {
        StatusSearch search(nullptr, Vector(0, 0, 0), kit::Matrix3(), mTargetPoint.get(), 0);
        search.SetEnvironment(mEnv.get());
        // Gives the search a graph and an open item, so an empty loaded search shows that these
        // were left out of the record, not that there was nothing to write.
        search.ConnectToTargets(search.CreateStartNode(), true);
        ASSERT_FALSE(search.GetOpenList().empty());
        search.SetStatus(status);
        const std::string saved = SaveRecordOf(search);
        {
            // Writes the same search through the base class alone, at the same version. Equal
            // bytes then prove that the full writer added nothing for this status.
            EArchive archive;
            ASSERT_TRUE(archive.Create(PathOf("base.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            ASSERT_TRUE(search.ERouterSearch::SerializeTo(&archive));
        }
        EXPECT_EQ(saved, vxtest::ReadFileBytes(mDir.Path() / "base.vsg")) << status;

        bool ok = false;
        std::unique_ptr<Search> loaded = Load(saved, ok);
        ASSERT_TRUE(ok) << status;
        EXPECT_EQ(loaded->GetStatus(), status);
        EXPECT_TRUE(loaded->GetNodes().empty()) << status;
        EXPECT_TRUE(loaded->GetOpenList().empty()) << status;
    }
}

TEST_F(LocalSearchSaveTest, LoadedNodeIdentifiersNeverCollideWithLaterNodes)
{
    // Lies 1000 above the counter, so loading has to raise it. With the counter at 50 the nodes
    // are 1050 and 1051; after the load it must be at least 1051, and the next node made must get
    // more than that. Without the raise, later nodes would in time take an identifier already in
    // the graph.
    const int32_t high = Search::GetNodeIdCounter() + 1000;
    HandRecord record;
    record.nodes = {{high, {high + 1}}, {high + 1, {}}};
    record.startId = high;
    record.items = {{high, high + 1, 5.0f}};
    bool ok = false;
    std::unique_ptr<Search> loaded = Load(HandWritten(record), ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(loaded->GetStartNode(), nullptr);
    EXPECT_EQ(loaded->GetStartNode()->mId, high);
    EXPECT_GE(Search::GetNodeIdCounter(), high + 1);
    const Node* later = loaded->CreateNode(Vector(1, 2, 3));
    EXPECT_GT(later->mId, high + 1);
    EXPECT_EQ(loaded->GetNodes().size(), 3u);
}

TEST_F(LocalSearchSaveTest, UnknownStartNodeLoadsAsNone)
{
    HandRecord record;
    // The record holds nodes 1 and 2, so 77 names neither. Unlike an item's unknown node, which
    // fails the load, this leaves the start node null and the rest intact.
    record.startId = 77;
    bool ok = false;
    std::unique_ptr<Search> loaded = Load(HandWritten(record), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(loaded->GetStartNode(), nullptr);
    EXPECT_EQ(loaded->GetNodes().size(), 2u);
}

TEST_F(LocalSearchSaveTest, DamagedRecordsFailWithTheirLinesAndLeaveNothing)
{
    // Positive, so a test for negative counts does not catch it, and far above what these short
    // records can hold. The loader has to measure it against the bytes that are left.
    const int32_t huge = 0x3fffffff;
    struct Case
    {
        const char* what;
        std::function<void(HandRecord&)> damage;
        // Each of these lines must appear, but others may as well. A damaged item reports twice:
        // once from the item and once from the search with the item's index.
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"node count beyond the record",
         [&](HandRecord& r) { r.nodeCount = huge; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"negative node count",
         [](HandRecord& r) { r.nodeCount = -1; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"neighbour count beyond the record",
         [&](HandRecord& r) { r.nodes[1].neighbourCount = huge; },
         {"?ERouterLocalSearch::SerializeFrom failed at node 1"}},
        {"a node identifier twice",
         [](HandRecord& r) { r.nodes[1].id = 1; },
         {"?ERouterLocalSearch::SerializeFrom failed at node 1"}},
        {"node identifier 0",
         [](HandRecord& r) { r.nodes[0].id = 0; },
         {"?ERouterLocalSearch::SerializeFrom failed at node 0"}},
        {"item count beyond the record",
         [&](HandRecord& r) { r.itemCount = huge; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"item from an unknown node",
         [](HandRecord& r) {
             // Appended after the sound default item, so the failure comes at index 1, when one
             // item has already been read and has to be dropped again.
             r.items.push_back({9, 2, 1.0f});
         },
         {"?SearchItem::SerializeFrom failed with !mStart",
          "?ERouterLocalSearch::SerializeFrom failed at item 1"}},
        {"item to an unknown node",
         [](HandRecord& r) { r.items[0].target = 9; },
         {"?SearchItem::SerializeFrom failed with !mTarget",
          "?ERouterLocalSearch::SerializeFrom failed at item 0"}},
        {"corner count beyond the record",
         [&](HandRecord& r) { r.cornerCount = huge; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"corner entry of an unknown node",
         [](HandRecord& r) {
             // The first entry is sound and the second names a missing node, so the load fails
             // with a corner already registered.
             r.corners = {{0, 2}, {1, 9}};
         },
         {"?ERouterLocalSearch::SerializeFrom failed because of !node"}},
        {"move count beyond the record",
         [&](HandRecord& r) { r.moveCount = huge; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"parent count beyond the record",
         [&](HandRecord& r) { r.parentCount = huge; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"reached count beyond the record",
         [&](HandRecord& r) { r.reachedCount = huge; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"water volume that is a box",
         [&](HandRecord& r) { r.waterVolumeId = BoxVolumeId(); },
         {"?ERouterLocalSearch::SerializeFrom failed because of !mWaterVolume"}},
        {"water volume that is not there",
         [](HandRecord& r) { r.waterVolumeId = 987654; },
         {"?ERouterLocalSearch::SerializeFrom failed because of !mWaterVolume"}},
        {"node position not a number",
         [](HandRecord& r) { r.nodes[1].x = std::nanf(""); },
         {"?ERouterLocalSearch::SerializeFrom failed at node 1"}},
        {"manoeuvre length not a number",
         [](HandRecord& r) { r.manoeuvreLength = INFINITY; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"step length 0",
         [](HandRecord& r) { r.stepLength = 0.0f; },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
        {"step length not a number",
         [](HandRecord& r) { r.stepLength = std::nanf(""); },
         {"?ERouterLocalSearch::SerializeFrom failed"}},
    };
    for (const Case& c : cases)
    {
        // A fresh record for each case, so that damage does not carry over to the next.
        HandRecord record;
        c.damage(record);
        const std::string bytes = HandWritten(record);
        // Forgets the earlier output just before the load, so the lines found below come from this
        // case and not from one with the same message.
        mConsole->Forget();
        bool ok = true;
        std::unique_ptr<Search> loaded = Load(bytes, ok);
        EXPECT_FALSE(ok) << c.what;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(HasLine(line)) << c.what << ": " << line;
        ExpectEmpty(*loaded, c.what);
    }

    // the undamaged record loads
    HandRecord sound;
    // Uses a known corner node and a real water volume, the sound counterparts of two damaged
    // cases. Its success shows that the hand-written layout itself is accepted and that the
    // failures above come from the damage.
    sound.corners = {{0, 2}};
    sound.waterVolumeId = PondVolumeId();
    bool ok = false;
    std::unique_ptr<Search> loaded = Load(HandWritten(sound), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(loaded->GetNodes().size(), 2u);
    EXPECT_EQ(loaded->GetOpenList().size(), 1u);
}

TEST_F(LocalSearchSaveTest, RecordCutAnywhereFailsCleanly)
{
    const std::string saved = SaveRecordOf(Running());
    // The bytes are all that is needed from here on, so the fixture's search is let go before the
    // many loads.
    mSearch.reset();
    // Cuts at every byte from one short of the whole down to a single byte, so the end falls
    // inside each value as well as between values. The complete and the empty record are left out.
    for (size_t length = saved.size() - 1; length > 0; --length)
    {
        bool ok = true;
        std::unique_ptr<Search> loaded = Load(saved.substr(0, length), ok);
        EXPECT_FALSE(ok) << length;
        // A new search already has the computing status and keeps it when the base part fails.
        // ExpectEmpty demands another status, so it cannot be used for these lengths.
        if (loaded->GetStatus() == ERouterSearch::kStatusComputing)
        {
            // the base part did not arrive: nothing else was read
            EXPECT_TRUE(loaded->GetNodes().empty()) << length;
        }
        else
        {
            ExpectEmpty(*loaded, std::to_string(length));
        }
    }
}

TEST_F(LocalSearchSaveTest, RecordWithDamagedBytesLoadsWholeOrNotAtAll)
{
    const std::string saved = SaveRecordOf(Running());
    mSearch.reset();
    BLRandom random;
    // The fixed seed makes the same 300 damaged records on each run, so a failing round number can
    // be reproduced.
    random.Seed(4100);
    int32_t refused = 0;
    for (int round = 0; round < 300; ++round)
    {
        std::string damaged = saved;
        for (int flips = 0; flips < 3; ++flips)
        {
            // The places may coincide and the new byte may equal the old one, so a round changes
            // three bytes at most and perhaps none. That is why neither success nor failure is
            // demanded of a single round.
            const size_t at = random.NextIntBelow(static_cast<uint32_t>(damaged.size()));
            damaged[at] = static_cast<char>(random.NextIntBelow(256));
        }
        bool ok = false;
        std::unique_ptr<Search> loaded = Load(damaged, ok);
        // Counts refusals that came after the base part was read; a search still computing after a
        // failure stopped before its graph.
        if (!ok && loaded->GetStatus() != ERouterSearch::kStatusComputing)
        {
            ExpectEmpty(*loaded, std::to_string(round));
            ++refused;
        }
        // a loaded graph is one the search can walk: items name its nodes
        for (const Item& item : loaded->GetOpenList())
        {
            // Damage that still yields a readable record is accepted as long as the items' nodes
            // exist, since the search looks both up when it drives an item.
            EXPECT_NE(loaded->GetNode(item.mStart), nullptr) << round;
            EXPECT_NE(loaded->GetNode(item.mTarget), nullptr) << round;
        }
    }
    // Guards the test itself: without a refusal the check for an empty search would not have run
    // in any round.
    EXPECT_GT(refused, 0);
}

// A mover off the middle of a wall across its way to (400, 0) and a clock that
// stands still, so that a budget of 0 drives one item per call.
class LocalSearchResumeTest : public LocalSearchSaveTest
{
protected:
    void SetUp() override
    {
        LocalSearchSaveTest::SetUp();
        // The wall takes the place of the single box, so BoxVolumeId cannot be used in the tests
        // of this class.
        mEnv->RemoveObject(mBox);
        // three boxes across x = 300, from y -150 to 150
        for (float y : {-100.0f, 0.0f, 100.0f})
            mEnv->AddObject(PlaceBox(Vector(300, y, 0), Vector(40, 100, 60), "Wall"));
        // At y = 37 the wall's ends at 150 and -150 lie 113 and 187 to the sides. The ways round
        // them differ in length, which helps to keep the items' priorities from tying.
        mMover = PlaceBox(Vector(0, 37, 0), Vector(20, 10, 10));
        mMover->SetTerrainClass(kCar);
        mEnv->AddObject(mMover);
    }

    std::unique_ptr<Search> Start()
    {
        auto search = std::make_unique<Search>(mMover, Vector(0, 37, 0), kit::Matrix3(), mTargetPoint.get(),
                                               0, mEnv.get());
        search->SetClock([] { return 0.0; });
        return search;
    }

    // Until the search ends; false when it does not within the calls.
    static bool RunToEnd(Search& search)
    {
        // The limit turns a search that does not end into a failed check instead of a hanging
        // test. Each call drives one item, given the standing clock set by the caller.
        for (int i = 0; i < 20000 && search.GetStatus() == ERouterSearch::kStatusComputing; ++i)
            search.Compute(0.0);
        return search.GetStatus() != ERouterSearch::kStatusComputing;
    }

    EObject* mMover = nullptr;
};

TEST_F(LocalSearchResumeTest, SavedMidSearchGoesOnWithTheSameItemsAndArrives)
{
    std::unique_ptr<Search> uninterrupted = Start();
    ASSERT_EQ(uninterrupted->GetStatus(), ERouterSearch::kStatusComputing);
    // past the wall's first blocked item, with corner nodes in the graph
    for (int i = 0; i < 3 && uninterrupted->GetStatus() == ERouterSearch::kStatusComputing; ++i)
        uninterrupted->Compute(0.0);
    ASSERT_EQ(uninterrupted->GetStatus(), ERouterSearch::kStatusComputing);
    ASSERT_GT(uninterrupted->GetOpenList().size(), 1u);
    ASSERT_FALSE(uninterrupted->GetCornerNodes().empty());
    // no two items share a priority, so the heap's order is the whole order
    std::set<float> priorities;
    for (const Item& item : uninterrupted->GetOpenList())
        priorities.insert(item.mPriority);
    // A set drops repeated values, so equal sizes mean that no priority occurs twice. With ties,
    // the two searches could rightly take different items.
    ASSERT_EQ(priorities.size(), uninterrupted->GetOpenList().size());

    bool ok = false;
    std::unique_ptr<Search> resumed = Load(SaveRecordOf(*uninterrupted), ok);
    ASSERT_TRUE(ok);
    // The clock is not taken over from the saved search, so the loaded one needs its own standing
    // clock for a budget of 0 to mean one item per call again.
    resumed->SetClock([] { return 0.0; });
    // The record names the mover by its identifier, and the load has to find the same object again
    // for the search to go on.
    ASSERT_EQ(resumed->GetObject(), mMover);
    // Both references point at the lists' current first items, so they are compared before the
    // next Compute changes the lists.
    const Item& next = uninterrupted->GetOpenList().front();
    const Item& resumedNext = resumed->GetOpenList().front();
    EXPECT_EQ(resumedNext.mStart, next.mStart);
    EXPECT_EQ(resumedNext.mTarget, next.mTarget);
    EXPECT_FLOAT_EQ(resumedNext.mPriority, next.mPriority);

    // the next call drives that item in both
    uninterrupted->Compute(0.0);
    resumed->Compute(0.0);
    // Equal totals after one more call require that the count of iterations done before the save
    // was restored, too.
    EXPECT_EQ(resumed->GetIterations(), uninterrupted->GetIterations());
    EXPECT_EQ(resumed->GetMoves().size(), uninterrupted->GetMoves().size());
    EXPECT_EQ(resumed->GetBestMoveId(), uninterrupted->GetBestMoveId());

    // both arrive; the resumed one forgot which corners it expanded, so its
    // route may differ
    ASSERT_TRUE(RunToEnd(*uninterrupted));
    ASSERT_TRUE(RunToEnd(*resumed));
    EXPECT_EQ(uninterrupted->GetStatus(), ERouterSearch::kStatusFound);
    EXPECT_EQ(resumed->GetStatus(), ERouterSearch::kStatusFound);
    ERouterPath path;
    ASSERT_EQ(resumed->GetResult(path), ERouterSearch::kStatusFound);
    ASSERT_GT(path.GetNodeCount(), 1);
    const Vector end = path.GetNode(path.GetNodeCount() - 1).mPosition;
    // The route may differ from the uninterrupted one, so its end is compared with the target
    // point, within 5 units, and not with the other path.
    EXPECT_NEAR(end.x, 400.0f, 5.0f);
    EXPECT_NEAR(end.y, 0.0f, 5.0f);
}

TEST_F(LocalSearchResumeTest, CyclicParentsAndHugeDepthEndCleanly)
{
    const struct
    {
        const char* what;
        // Pairs of a move and its parent. In the first case the walk back from move 2 goes to 1,
        // then to 2 again, and would not end by itself; in the second, move 1 leads to itself.
        std::vector<std::pair<int32_t, int32_t>> parents;
        int32_t depth;
    } cases[] = {
        {"two moves naming each other", {{1, 2}, {2, 1}}, 2},
        {"a move its own parent", {{1, 1}, {2, 1}}, 2},
        {"a depth far beyond the moves", {{1, 0}, {2, 1}}, 0x7fffffff},
    };
    for (const auto& c : cases)
    {
        HandRecord record;
        // Without open items the first Compute has nothing to drive and must end the search, which
        // leaves the best move and its parents as the source of the result.
        record.items.clear();
        record.moves = {1, 2};
        record.parents = c.parents;
        record.bestMoveId = 2;
        // In the last case the chain is sound, 2 to 1 to 0, but the depth claims 0x7fffffff moves.
        // Room or steps taken on the word of the depth would be far beyond the two moves.
        record.bestDepth = c.depth;
        bool ok = false;
        std::unique_ptr<Search> loaded = Load(HandWritten(record, mMover), ok);
        // The load accepts these records: cyclic parents and a false depth are not refused there,
        // so the walk that builds the path has to cope with them.
        ASSERT_TRUE(ok) << c.what;
        loaded->SetClock([] { return 0.0; });
        loaded->Compute(0.0);
        EXPECT_NE(loaded->GetStatus(), ERouterSearch::kStatusComputing) << c.what;
        ERouterPath path;
        // The returned status is not checked, as the test asks for an end and a short path, not
        // for a particular result.
        loaded->GetResult(path);
        // the chain holds each move once at most
        EXPECT_LT(path.GetNodeCount(), 64) << c.what;
    }
}

} // namespace
} // namespace localsearchtest
