// Start entry points: the map record (radius 100 after any read, refused
// versions, a cut record), the save record, the grid box, a point placed on
// a roof, the editor sphere and undo and redo of the editor's setters.

#include "../SceneTestFixture.h"
#include "../world/WorldTestGround.h"
#include "game/map/EStartEntryPoint.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EditorHooks.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

class StartEntryPointTest : public SceneTest
{
protected:
    void TearDown() override
    {
        SetEditorUndoRecorder(nullptr);
        sRecords.clear();
        ClearGround();
        SceneTest::TearDown();
    }

    // The record after the actor's part: version, direction, position.
    static std::string Record(const std::string& actorPart, int32_t version)
    {
        RecordBytes bytes;
        bytes.Int(version);
        for (float f : {0.0f, -1.0f, 0.0f, 150.0f, -250.0f, 40.0f})
            bytes.Float(f);
        return actorPart + bytes.Str();
    }
    std::string ActorPart()
    {
        EActor blank(kActorStartEntryPoint);
        return MapRecordOf(blank);
    }

    // Records the editor's undo steps.
    static void RecordUndoSteps()
    {
        sRecords.clear();
        SetEditorUndoRecorder(
            [](EditorUndoRecord* record)
            {
                sRecords.emplace_back(record);
                return static_cast<int32_t>(sRecords.size());
            });
    }

    static std::vector<std::unique_ptr<EditorUndoRecord>> sRecords;
};

std::vector<std::unique_ptr<EditorUndoRecord>> StartEntryPointTest::sRecords;

TEST_F(StartEntryPointTest, MapRecordsTakeRadius100AndRefuseNewerVersions)
{
    const std::string actor = ActorPart();
    // whatever radius the point had, a read gives it 100
    EStartEntryPoint point(Vector(0, 0, 0), 35.0f);
    int64_t left = -1;
    ASSERT_TRUE(ReadMapRecord(point, Record(actor, 256), &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(point.GetRadius(), 100.0f);
    EXPECT_FLOAT_EQ(point.GetDirection().y, -1.0f);
    EXPECT_FLOAT_EQ(point.GetPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(point.GetPosition().z, 40.0f);
    // the heading of (0, -1) is three quarters of a turn
    EXPECT_NEAR(point.GetHeading(), 1.5f * kit::kPi, 1e-5f);
    // the grid box follows the radius
    EXPECT_FLOAT_EQ(point.GetBoxMin().x, 50.0f);
    EXPECT_FLOAT_EQ(point.GetBoxMax().y, -150.0f);
    EXPECT_FLOAT_EQ(point.GetBoxMin().z, -60.0f);

    // the writer writes what it read, without a radius: the version, then
    // six floats
    const std::string written = MapRecordOf(point);
    const std::string expected = Record(actor, 256);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(written.substr(actor.size()), expected.substr(actor.size()));

    // newer versions (unsigned) and cut records are refused; the point keeps
    // what it had
    for (int32_t version : {257, 1000, -1})
    {
        SCOPED_TRACE(version);
        EStartEntryPoint refused(Vector(1, 2, 3), 35.0f);
        mConsole->Forget();
        EXPECT_FALSE(ReadMapRecord(refused, Record(actor, version)));
        EXPECT_TRUE(mConsole->Has("?Invalid startentry point version"));
        EXPECT_EQ(refused.GetRadius(), 35.0f);
        EXPECT_FLOAT_EQ(refused.GetPosition().x, 1.0f);
    }
    const std::string full = Record(actor, 256);
    EStartEntryPoint cut(Vector(1, 2, 3), 35.0f);
    EXPECT_FALSE(ReadMapRecord(cut, full.substr(0, full.size() - 3)));
    EXPECT_FLOAT_EQ(cut.GetPosition().x, 1.0f);
    EXPECT_EQ(cut.GetRadius(), 35.0f);
}

TEST_F(StartEntryPointTest, ThePointIsFoundInTheGridWithinItsRadius)
{
    auto* point = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
    point->Move(1000.0f, 500.0f, 0.0f);
    SceneGrid& grid = mScene->GetGrid();
    EXPECT_TRUE(grid.CollectActorsNearPoint(1095.0f, 500.0f, 0.0f, 1.0f, kActorStartEntryPoint));
    EXPECT_EQ(grid.GetResultCount(), 1);
    EXPECT_FALSE(grid.CollectActorsNearPoint(1300.0f, 500.0f, 0.0f, 1.0f, kActorStartEntryPoint));
    // moved away, it leaves its old cells
    point->Move(-3000.0f, 0.0f, 0.0f);
    EXPECT_FALSE(grid.CollectActorsNearPoint(1000.0f, 500.0f, 0.0f, 1.0f, kActorStartEntryPoint));
    EXPECT_TRUE(grid.CollectActorsNearPoint(-2000.0f, 500.0f, 0.0f, 1.0f, kActorStartEntryPoint));
}

TEST_F(StartEntryPointTest, SetPositionStandsThePointOnARoof)
{
    // flat terrain at 0 and a house with a roof at 300 over 1000 ... 1400
    InstallFlatGround(0.0f);
    mScene->GetGrid().RetraceAll();
    auto model = std::make_shared<kit::Model>();
    ASSERT_TRUE(model->SetGeometry(
        "roof", {Vector(0, 0, 300), Vector(400, 0, 300), Vector(400, 400, 300), Vector(0, 400, 300)},
        {0, 1, 2, 0, 2, 3}, {}));
    kit::Entity entity;
    entity.SetModel(model);
    entity.SetPosition(Vector(1000, 1000, 0));
    EOpenHouse house;
    house.SetEntity(&entity);
    house.ExtendBoundingBox(1000, 1000, 0);
    house.ExtendBoundingBox(1400, 1400, 300);
    mScene->GetGrid().InsertActor(&house);

    EStartEntryPoint point;
    // given just below the roof: the probe from 150 above finds the roof
    point.SetPosition(Vector(1200, 1100, 200));
    EXPECT_NEAR(point.GetPosition().z, 300.0f, 0.01f);
    EXPECT_FLOAT_EQ(point.GetPosition().x, 1200.0f);
    EXPECT_FLOAT_EQ(point.GetBoxMax().z, 400.0f);
    // beside the house the terrain
    point.SetPosition(Vector(600, 1100, 200));
    EXPECT_NEAR(point.GetPosition().z, 0.0f, 0.01f);
    // below the roof with the probe under it too: the terrain
    point.SetPosition(Vector(1200, 1100, 100));
    EXPECT_NEAR(point.GetPosition().z, 0.0f, 0.01f);

    mScene->GetGrid().RemoveActor(&house, true);
    house.SetEntity(nullptr);
}

TEST_F(StartEntryPointTest, UndoAndRedoOfMoveExchangeThePosition)
{
    EnterEditor();
    auto* point = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
    point->Move(0.0f, 0.0f, 10.0f);
    RecordUndoSteps();

    point->Move(250.0f, -50.0f, 0.0f);
    point->SetDirection(Vector(0, 1, 0));
    ASSERT_EQ(sRecords.size(), 2u);
    EXPECT_STREQ(sRecords[0]->GetName().GetText(), "Edit StartEntryPoint : Move");
    EXPECT_STREQ(sRecords[1]->GetName().GetText(), "Edit StartEntryPoint : Direction");
    EXPECT_EQ(sRecords[0]->GetMemorySize(), 236);
    // the snapshot is never shown in the editor
    EXPECT_FALSE(static_cast<EStartEntryPointUndoStep*>(sRecords[0].get())->GetSnapshot().IsShownInEditor());

    sRecords[0]->Undo();
    EXPECT_FLOAT_EQ(point->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(point->GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(point->GetPosition().z, 10.0f);
    ASSERT_TRUE(point->GetSphereObject());
    EXPECT_FLOAT_EQ(point->GetSphereObject()->GetPosition().x, 0.0f);
    EXPECT_TRUE(mScene->GetGrid().CollectActorsNearPoint(0.0f, 0.0f, 10.0f, 1.0f, kActorStartEntryPoint));

    sRecords[0]->Redo();
    EXPECT_FLOAT_EQ(point->GetPosition().x, 250.0f);
    EXPECT_FLOAT_EQ(point->GetPosition().y, -50.0f);
    EXPECT_FLOAT_EQ(point->GetSphereObject()->GetPosition().x, 250.0f);
    EXPECT_FALSE(mScene->GetGrid().CollectActorsNearPoint(0.0f, 0.0f, 10.0f, 1.0f, kActorStartEntryPoint));

    // the direction's step brings the old direction back
    sRecords[1]->Undo();
    EXPECT_FLOAT_EQ(point->GetDirection().x, 1.0f);
    EXPECT_FLOAT_EQ(point->GetDirection().y, 0.0f);

    // every setter names its step; outside the editor none is recorded
    point->SetPosition(Vector(0, 0, 0));
    point->MoveToFloor();
    point->MoveCenterToFloor();
    ASSERT_EQ(sRecords.size(), 5u);
    EXPECT_STREQ(sRecords[2]->GetName().GetText(), "Edit StartEntryPoint : Position");
    EXPECT_STREQ(sRecords[3]->GetName().GetText(), "Edit StartEntryPoint : MoveToFloor");
    EXPECT_STREQ(sRecords[4]->GetName().GetText(), "Edit StartEntryPoint : MoveCenterToFloor");
    GetEditorHooks() = EditorHooks();
    point->Move(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(sRecords.size(), 5u);
}

TEST_F(StartEntryPointTest, TheEditorSphereIsGreenAndGoesWhenHidden)
{
    // outside the editor no sphere is made
    EStartEntryPoint game(Vector(10, 20, 30), 100.0f);
    EXPECT_FALSE(game.GetSphereObject());

    EnterEditor();
    EStartEntryPoint point(Vector(10, 20, 30), 60.0f);
    ASSERT_TRUE(point.GetSphereMesh());
    ASSERT_EQ(point.GetSphereMesh()->GetVertexCount(), 600);
    const uint8_t* vertex = point.GetSphereMesh()->LockVertices(0, 1);
    ASSERT_NE(vertex, nullptr);
    float xyz[3];
    std::memcpy(xyz, vertex, 12);
    const std::vector<uint8_t> colour(vertex + 12, vertex + 16);
    point.GetSphereMesh()->UnlockVertices();
    // the first vertex is the sphere's top
    EXPECT_NEAR(xyz[2], 60.0f, 1e-3f);
    EXPECT_EQ(colour, (std::vector<uint8_t>{100, 255, 100, 64}));
    EXPECT_EQ(point.GetSphereObject()->GetVisibleBitmask(), 0xFFFFFFFFu);

    point.SetShowInEditor(false);
    EXPECT_FALSE(point.GetSphereObject());
    EXPECT_FALSE(point.GetSphereMesh());
    point.SetShowInEditor(true);
    ASSERT_TRUE(point.GetSphereObject());
    EXPECT_FLOAT_EQ(point.GetSphereObject()->GetPosition().y, 20.0f);
}

TEST_F(StartEntryPointTest, SaveRecordKeepsDirectionAndPosition)
{
    EStartEntryPoint point(Vector(-40, 80, 12), 100.0f);
    point.SetDirection(Vector(0.6f, 0.8f, 0.0f));
    point.SetName(BLWString(u"west gate"));
    const std::string bytes = SaveRecordOf(point);

    EStartEntryPoint back;
    ASSERT_TRUE(ReadSaveRecord(back, bytes));
    EXPECT_FLOAT_EQ(back.GetDirection().x, 0.6f);
    EXPECT_FLOAT_EQ(back.GetDirection().y, 0.8f);
    EXPECT_FLOAT_EQ(back.GetPosition().x, -40.0f);
    EXPECT_FLOAT_EQ(back.GetPosition().z, 12.0f);
    EXPECT_TRUE(back.GetName() == BLWString(u"west gate"));
    // read outside a save-game load, the point refreshes its box
    EXPECT_FLOAT_EQ(back.GetBoxMax().x, 60.0f);

    // a cut record is refused and leaves the point as it was
    EStartEntryPoint cut(Vector(5, 5, 5), 100.0f);
    EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, bytes.size() - 6)));
    EXPECT_FLOAT_EQ(cut.GetPosition().x, 5.0f);
}

} // namespace
