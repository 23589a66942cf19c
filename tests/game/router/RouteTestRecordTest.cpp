// Route tests: the record of one test and the route finder's map block of
// them, with cut and oversized records, and the block through the scene's
// installed map part.

#include "game/router/ERouteTest.h"

#include "../SceneTestFixture.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/scene/ScenePartHooks.h"
#include "ge_baselib/BLMath.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

using kit::Matrix3;
using kit::Vector;

// These tests write route tests to bytes and read them back at three levels: a single record, the
// route finder's block of records, and the chunk that the scene's map part carries. A record is
// refused as a whole and leaves its object as it was. A block clears the route finder's tests
// first and keeps the records read before a failure. ReadBlock turns a byte string into an open
// file for a block reader, and FullTest supplies the filled record that most cases start from.
class RouteTestRecordTest : public SceneTest
{
protected:
    // The hooks go before the base fixture is taken down, so none is left installed for the next
    // test. This runs after every test, including those that installed nothing and the last one,
    // which has already removed them itself.
    void TearDown() override
    {
        ERouteFinder::RemoveSceneParts();
        SceneTest::TearDown();
    }

    // A test with a start and three targets, the second selected.
    static std::unique_ptr<ERouteTest> FullTest(const char* name)
    {
        // With a start and three position targets, the record has every optional part filled. All
        // coordinates are whole numbers, which floats hold exactly, so the read-back can be
        // compared with a tolerance of 0.
        auto test = std::make_unique<ERouteTest>();
        test->SetName(BLString(name));
        test->SetStart(Vector(10, 20, -780, 1), MatrixFromEuler(Vector(90, 0, 0)));
        test->AddTarget(Vector(100, 0, -780, 1));
        test->AddTarget(Vector(200, 50, -770, 1));
        test->AddTarget(Vector(-300, 75, -760, 1));
        // Index 1 is neither the last target (2) nor "none" (-2), so a reader that worked the
        // selection out from the targets instead of loading it would be noticed.
        test->SetSelected(1);
        return test;
    }

    // The bytes the route finder's block reader gets.
    template <typename F>
    bool ReadBlock(const std::string& bytes, F&& read, int64_t* left = nullptr)
    {
        BLFile* in = OpenRead("block.bin", bytes);
        const bool ok = read(in);
        // The position has to be taken while the file is still open. A result of 0 means the
        // reader consumed exactly the bytes it was given; a positive one means it stopped early.
        if (left != nullptr)
            *left = static_cast<int64_t>(bytes.size()) - in->GetPosition();
        Close(in);
        return ok;
    }
};

TEST_F(RouteTestRecordTest, AnEmptyRecordHoldsNameFlagCountAndSelection)
{
    ERouteTest test;
    test.SetName(BLString("north gate"));
    const std::string bytes = MapRecordOf(test);
    // The sum is 24 bytes: a 4-byte length, 10 characters and 1 closing byte for the name, 1 byte
    // for the start flag, 4 for the target count and 4 for the selection. With the flag at 0, no
    // start data follows it.
    EXPECT_EQ(bytes.size(), 4u + 10u + 1u + 1u + 4u + 4u);
    EXPECT_EQ(bytes, RecordBytes().Narrow("north gate").Byte(0).Int(0).Int(-2).Str());
}

TEST_F(RouteTestRecordTest, ARecordRoundTripsWithEmptyPathsAndTheStoredSelection)
{
    std::unique_ptr<ERouteTest> full = FullTest("sample");
    // The highlight is set so that the read-back can show it is not part of the record.
    full->SetHighlighted(true);
    const std::string bytes = MapRecordOf(*full);
    // The start adds 16 bytes of position and 36 of rotation (nine floats), and each target adds
    // 16, which makes 120 in all. There is no room in this sum for paths or the highlight.
    EXPECT_EQ(bytes.size(), 4u + 6u + 1u + 1u + 16u + 36u + 4u + 3u * 16u + 4u);

    ERouteTest back;
    int64_t left = -1;
    ASSERT_TRUE(ReadMapRecord(back, bytes, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back.GetName(), "sample");
    ASSERT_TRUE(back.HasStart());
    EXPECT_TRUE(back.GetStartPosition().IsNear(Vector(10, 20, -780, 1), 0.0f));
    EXPECT_EQ(back.GetStartPosition().w, 1.0f);
    EXPECT_TRUE(back.GetStartRotation().IsNear(MatrixFromEuler(Vector(90, 0, 0)), 0.0f));
    ASSERT_EQ(back.GetTargetCount(), 3);
    const Vector expected[] = {Vector(100, 0, -780, 1), Vector(200, 50, -770, 1), Vector(-300, 75, -760, 1)};
    for (int32_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(back.GetTarget(i), nullptr);
        EXPECT_EQ(back.GetTarget(i)->GetType(), ERouteTarget::kTypePosition);
        EXPECT_TRUE(back.GetTarget(i)->GetPosition(0)->IsNear(expected[i], 0.0f)) << i;
        // Paths are not stored, yet each target must come back with a path object of its own,
        // empty until a search fills it.
        ASSERT_NE(back.GetPath(i), nullptr);
        EXPECT_EQ(back.GetPath(i)->GetType(), ERouterPath::kTypeEmpty);
        EXPECT_EQ(back.GetPath(i)->GetNodeCount(), 0);
    }
    EXPECT_EQ(back.GetSelected(), 1);
    EXPECT_FALSE(back.IsHighlighted());
    // Writing the loaded test again must give the same bytes, which also covers fields that have
    // no check of their own above.
    EXPECT_EQ(MapRecordOf(back), bytes);

    // the stored selection wins over the last target's, also "none"
    full->SetSelected(ERouteTest::kNoSelection);
    ERouteTest none;
    ASSERT_TRUE(ReadMapRecord(none, MapRecordOf(*full)));
    EXPECT_EQ(none.GetTargetCount(), 3);
    EXPECT_EQ(none.GetSelected(), -2);
}

TEST_F(RouteTestRecordTest, CutAndOversizedRecordsAreRefusedAndChangeNothing)
{
    const std::string bytes = MapRecordOf(*FullTest("kept"));
    ERouteTest test;
    test.SetName(BLString("before"));
    // One target and no start make a state that differs from the "kept" record in name, target
    // count, selection and start, so a partial load would show in at least one of the checks
    // below.
    test.AddTarget(Vector(1, 2, 3, 1));
    // Every proper prefix is tried, from no bytes at all up to one byte short. The same object is
    // used throughout, so a change made by one cut would also fail the later ones.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        EXPECT_FALSE(ReadMapRecord(test, bytes.substr(0, cut))) << cut;
        EXPECT_EQ(test.GetName(), "before") << cut;
        EXPECT_EQ(test.GetTargetCount(), 1) << cut;
        EXPECT_EQ(test.GetSelected(), 0) << cut;
        EXPECT_FALSE(test.HasStart()) << cut;
    }
    // a target count beyond the bytes left, or below 0
    for (int32_t count : {0x7fffffff, 2, -1})
    {
        // After the count there are 20 bytes: one target of 16 and a selection of 4. A count of 2
        // would need 32 bytes for its targets alone, so it is refused just like the huge and the
        // negative one.
        const std::string claimed =
            RecordBytes().Narrow("x").Byte(0).Int(count).Float(1).Float(2).Float(3).Float(1).Int(0).Str();
        EXPECT_FALSE(ReadMapRecord(test, claimed)) << count;
        EXPECT_EQ(test.GetName(), "before");
    }
}

TEST_F(RouteTestRecordTest, ATargetOfAnotherKindFailsTheWrite)
{
    ERouteTest test;
    test.AddTarget(Vector(5, 5, 5, 1));
    // The record has room only for plain positions, so a sphere target cannot be written. It comes
    // second to show that the failure arises partway, after a good target.
    test.AddTargetForTest(std::make_unique<ESphereTarget>());
    BLFile* out = OpenWrite("record.bin");
    EXPECT_FALSE(test.WriteMapData(out));
    Close(out);
    // name, flag, count and the first target are written by then
    EXPECT_EQ(vxtest::ReadFileBytes(mDir.Path() / "record.bin").size(), 4u + 1u + 1u + 4u + 16u);

    test.RemoveAllTargets();
    EXPECT_EQ(test.GetTargetCount(), 0);
    // Paths go together with their targets, so index 0 is out of range now and gives null instead
    // of a stale path.
    EXPECT_EQ(test.GetPath(0), nullptr);
    EXPECT_EQ(test.GetSelected(), -2);
}

TEST_F(RouteTestRecordTest, TheMapBlockReplacesTheTestsAndFailsWhole)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    router->AddRouteTest(FullTest("first"));
    router->AddRouteTest(std::make_unique<ERouteTest>());
    BLFile* out = OpenWrite("block.bin");
    ASSERT_TRUE(router->WriteRouteTests(out));
    Close(out);
    const std::string block = vxtest::ReadFileBytes(mDir.Path() / "block.bin");
    EXPECT_EQ(block.substr(0, 4), RecordBytes().Int(2).Str());

    // reading deletes the tests there were
    router->AddRouteTest(FullTest("old"));
    // Starting at -1 keeps a value that was never set from passing as 0 bytes left.
    int64_t left = -1;
    ASSERT_TRUE(ReadBlock(
        block, [&](BLFile* in) { return router->ReadRouteTests(in); }, &left));
    EXPECT_EQ(left, 0);
    ASSERT_EQ(router->GetRouteTests().size(), 2u);
    EXPECT_EQ(router->GetRouteTests()[0]->GetName(), "first");
    EXPECT_EQ(router->GetRouteTests()[0]->GetTargetCount(), 3);
    EXPECT_EQ(router->GetRouteTests()[1]->GetTargetCount(), 0);

    // a block cut inside its second record keeps no half-read test
    EXPECT_FALSE(
        ReadBlock(block.substr(0, block.size() - 3), [&](BLFile* in) { return router->ReadRouteTests(in); }));
    // The second record is an empty test of 14 bytes, so taking 3 off cuts into its selection, the
    // last field. The first record was complete by then and stays; "false" from the reader
    // therefore does not mean that the list is empty.
    ASSERT_EQ(router->GetRouteTests().size(), 1u);
    EXPECT_EQ(router->GetRouteTests()[0]->GetName(), "first");

    // a count the bytes cannot hold, or below 0, is refused before reading
    for (int32_t count : {0x10000000, -5})
    {
        // Only the 4-byte count at the front is replaced; the records behind it are good. The list
        // ends up empty because the earlier tests are dropped even when the count is refused.
        const std::string claimed = RecordBytes().Int(count).Str() + block.substr(4);
        EXPECT_FALSE(ReadBlock(claimed, [&](BLFile* in) { return router->ReadRouteTests(in); })) << count;
        EXPECT_TRUE(router->GetRouteTests().empty()) << count;
    }
    // one record more than there is: the block fails at the missing one
    const std::string oneMore = RecordBytes().Int(3).Str() + block.substr(4);
    // Three is a believable count for the 133 bytes that follow, so it passes the check up front,
    // and the failure comes only after both real records have been read and kept.
    EXPECT_FALSE(ReadBlock(oneMore, [&](BLFile* in) { return router->ReadRouteTests(in); }));
    EXPECT_EQ(router->GetRouteTests().size(), 2u);

    // the scene clears them with the map
    ASSERT_TRUE(ReadBlock(block, [&](BLFile* in) { return router->ReadRouteTests(in); }));
    mScene->Clear();
    EXPECT_TRUE(router->GetRouteTests().empty());
}

TEST_F(RouteTestRecordTest, TheSceneReachesTheBlockThroughItsMapPart)
{
    ScenePartHooks& parts = GetScenePartHooks();
    ERouteFinder::InstallSceneParts();
    // All three hooks must be set together: the writer, the reader and the router part itself.
    ASSERT_TRUE(parts.writeRouterMapChunk && parts.readRouterMapChunk && parts.router.IsInstalled());
    ERouteFinder* router = ERouteFinder::GetInstance();
    router->AddRouteTest(FullTest("through the scene"));
    BLFile* out = OpenWrite("chunk.bin");
    ASSERT_TRUE(parts.writeRouterMapChunk(out));
    Close(out);
    const std::string chunk = vxtest::ReadFileBytes(mDir.Path() / "chunk.bin");
    // The list is emptied first, so the test found after reading can only have come from the
    // chunk.
    router->ClearRouteTests();
    ASSERT_TRUE(ReadBlock(chunk, [&](BLFile* in) { return parts.readRouterMapChunk(in); }));
    ASSERT_EQ(router->GetRouteTests().size(), 1u);
    EXPECT_EQ(router->GetRouteTests()[0]->GetName(), "through the scene");

    // a whole map carries them; the scene's clear empties them first
    BLFile* map = OpenWrite("map.bin");
    ASSERT_TRUE(mScene->SaveMap(map));
    Close(map);
    const std::string bytes = mDir.Read("map.bin");
    mScene->Clear();
    EXPECT_TRUE(router->GetRouteTests().empty());
    BLFile* in = OpenRead("load.bin", bytes);
    EXPECT_TRUE(mScene->LoadMap(in));
    Close(in);
    ASSERT_EQ(router->GetRouteTests().size(), 1u);
    EXPECT_EQ(router->GetRouteTests()[0]->GetTargetCount(), 3);

    ERouteFinder::RemoveSceneParts();
    // The "or" inside EXPECT_FALSE demands that every one of the three hooks is gone, not just one
    // of them.
    EXPECT_FALSE(parts.writeRouterMapChunk || parts.readRouterMapChunk || parts.router.IsInstalled());
}

} // namespace
