// Force fields and force volumes: the force, the records, the editor
// drawing and the undo steps.

#include "game/world/EForceField.h"
#include "game/world/EForceVolume.h"
#include "game/world/SceneGrid.h"

#include "WorldRecordHelpers.h"
#include "platform/kit/KitMeshBuffer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// The undo records live in a static list, so a test that leaves records behind or the recorder set
// would affect the next one; TearDown clears both.
class ForceTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // The recorder goes first, so that nothing done later in the teardown can add to the list,
        // and the records go before the base class takes its own things down.
        SetEditorUndoRecorder(nullptr);
        sRecords.clear();
        SceneTest::TearDown();
    }

    // Stands in for the editor's history.
    static void RecordUndo()
    {
        SetEditorUndoRecorder(
            [](EditorUndoRecord* record)
            {
                // The list takes ownership of the raw pointer. The lambda captures nothing, which
                // is why it can reach only a static list.
                sRecords.emplace_back(record);
                // The new size is returned, so the first record gets 1 and not 0.
                return static_cast<int32_t>(sRecords.size());
            });
    }

    // Returns what ReadMapData returned, and false also when the file could not be opened. In that
    // case mAtEnd keeps its old value, so look at it only after a successful read.
    template <typename T>
    bool Read(T& actor, const std::string& bytes)
    {
        BLFile* file = OpenRead("force.bin", bytes);
        if (file == nullptr)
            return false;
        const bool read = actor.ReadMapData(file);
        // Taken even after a refused read, and before Close, as the position is asked of the open
        // file.
        mAtEnd = file->GetPosition() == file->GetSize();
        Close(file);
        return read;
    }

    // Oldest record first; tests index it in the order in which the setters were called.
    static inline std::vector<std::unique_ptr<EditorUndoRecord>> sRecords;
    bool mAtEnd = false;
};

// The common set-up for the force tests: centre (100, 0, 0), radius 10, force 8 along +z. A point
// at x 105 is therefore at t = 5 / 10 = 0.5, and x 110 is exactly on the rim.
std::unique_ptr<EForceField> Field(int32_t type, int32_t forceType, float factor)
{
    auto field = std::make_unique<EForceField>();
    field->SetShown(false);
    field->SetPosition(kit::Vector(100, 0, 0));
    field->SetRadius(10.0f);
    field->SetForce(8.0f);
    field->SetType(type);
    field->SetForceType(forceType);
    field->SetForceFactor(factor);
    field->SetDirection(kit::Vector(0, 0, 1));
    return field;
}

TEST_F(ForceTest, ComputeForceAtOverTypesAndFallOffs)
{
    struct Case
    {
        const char* what;
        int32_t type;
        int32_t forceType;
        float factor;
        kit::Vector point;
        kit::Vector expected;
    };
    // Fall-off 1 scales by 1 - t and fall-off 2 by its square. At t 0.5 factor 1 leaves that
    // alone, factor 0 halves it and factor 0.5 takes 0.75 of it: 8 * 0.25 * 0.75 = 1.5. In the
    // radial case the offset (0, -4, 3) has length 5, so the unit vector (0, -0.8, 0.6) times 8
    // gives (0, -6.4, 4.8). Type 5 is expected to act like type 1, and the centre has no direction
    // to push in, so it gives zero.
    const Case cases[] = {
        {"directional, no fall-off", 0, 0, 1.0f, {103, 0, 0}, {0, 0, 8}},
        {"linear, factor 1, t 0.5", 0, 1, 1.0f, {105, 0, 0}, {0, 0, 4}},
        {"quadratic, factor 1, t 0.5", 0, 2, 1.0f, {105, 0, 0}, {0, 0, 2}},
        {"linear, factor 0, t 0.5", 0, 1, 0.0f, {105, 0, 0}, {0, 0, 2}},
        {"quadratic, factor 0.5, t 0.5", 0, 2, 0.5f, {105, 0, 0}, {0, 0, 1.5f}},
        {"unknown fall-off is none", 0, 7, 0.0f, {105, 0, 0}, {0, 0, 8}},
        {"rim, linear", 0, 1, 1.0f, {110, 0, 0}, {0, 0, 0}},
        {"rim, no fall-off is inside", 0, 0, 1.0f, {110, 0, 0}, {0, 0, 8}},
        {"beyond the rim", 0, 0, 1.0f, {110.01f, 0, 0}, {0, 0, 0}},
        {"radial, away from the centre", 1, 0, 1.0f, {100, -4, 3}, {0, -6.4f, 4.8f}},
        {"radial, linear", 5, 1, 1.0f, {100, 5, 0}, {0, 4, 0}},
        {"radial, centre", 1, 0, 1.0f, {100, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto field = Field(c.type, c.forceType, c.factor);
        const kit::Vector f = field->ComputeForceAt(c.point);
        EXPECT_NEAR(f.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(f.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(f.z, c.expected.z, 1e-4f);
        // w is expected to be 1 in each case, including those where the force is zero.
        EXPECT_FLOAT_EQ(f.w, 1.0f);
    }
    // the direction is used as stored: (0, 0, 2) pushes twice as hard
    const auto field = Field(0, 0, 1.0f);
    field->SetDirection(kit::Vector(0, 0, 2));
    EXPECT_FLOAT_EQ(field->ComputeForceAt(kit::Vector(100, 0, 0)).z, 16.0f);
}

TEST_F(ForceTest, AFieldWithoutRadiusPushesNothingAnywhere)
{
    struct Case
    {
        const char* what;
        float radius;
        kit::Vector point;
    };
    // With radius 0 the centre has distance 0, so t would be 0 / 0. With a NaN radius each ordered
    // comparison is false, so a plain "distance > radius" test would not turn the point away.
    const Case cases[] = {
        {"radius 0, the centre", 0.0f, {100, 0, 0}},
        {"radius -0, the centre", -0.0f, {100, 0, 0}},
        {"radius 0, beside the centre", 0.0f, {100, 0.001f, 0}},
        {"negative radius, the centre", -5.0f, {100, 0, 0}},
        {"no number, the centre", std::nanf(""), {100, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Both types and all three fall-offs run, since a bad t could enter the result through the
        // fall-off and a zero offset through the radial direction.
        for (int32_t type : {0, 1})
        {
            for (int32_t forceType : {0, 1, 2})
            {
                SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(type) + ", fall-off " +
                             std::to_string(forceType));
                const auto field = Field(type, forceType, 0.5f);
                field->SetRadius(c.radius);
                // as for a point beyond the rim: nothing, and a number
                const kit::Vector f = field->ComputeForceAt(c.point);
                // Compared exactly on purpose: NaN equals nothing and fails here, while a negative
                // zero still passes.
                EXPECT_EQ(f.x, 0.0f);
                EXPECT_EQ(f.y, 0.0f);
                EXPECT_EQ(f.z, 0.0f);
                EXPECT_FLOAT_EQ(f.w, 1.0f);
            }
        }
    }
}

TEST_F(ForceTest, ForceFieldRecordVersions)
{
    // Builds the record by hand in file order: version, position, radius, type, direction, its
    // variation, force, its variation, fall-off, factor, duration, volume name. A change of that
    // order in the reader has to show up here.
    auto record = [](int32_t version)
    {
        RecordBytes b;
        ActorRecord(b, kActorForceField, 4, "Blast");
        b.Int(version).Float(1).Float(2).Float(3).Float(50).Int(1).Float(0).Float(0).Float(2);
        b.Float(0.5f).Float(300).Float(0.25f).Int(2).Float(0.75f).Int(1);
        // The name is narrow up to version 256 and wide from 257 on; 255, 256 and 257 below cover
        // both sides of that step.
        if (version <= 256)
            b.Narrow("Volume");
        else
            b.Wide("Volume");
        return b.Str();
    };
    for (int32_t version : {255, 256, 257})
    {
        SCOPED_TRACE(version);
        EForceField field;
        ASSERT_TRUE(Read(field, record(version)));
        // The name is the last field, so a reader that took the wrong string width would not stop
        // exactly at the end.
        EXPECT_TRUE(mAtEnd);
        EXPECT_EQ(field.GetId(), 4);
        EXPECT_FLOAT_EQ(field.GetPosition().z, 3.0f);
        // With the centre at x 1 this radius gives the 51 expected of the box further down.
        EXPECT_FLOAT_EQ(field.GetFieldRadius(), 50.0f);
        EXPECT_EQ(field.GetFieldType(), 1);
        EXPECT_FLOAT_EQ(field.GetDirection().z, 2.0f);
        EXPECT_FLOAT_EQ(field.GetDirectionVariation(), 0.5f);
        EXPECT_FLOAT_EQ(field.GetForce(), 300.0f);
        EXPECT_FLOAT_EQ(field.GetForceVariation(), 0.25f);
        EXPECT_EQ(field.GetForceType(), 2);
        EXPECT_FLOAT_EQ(field.GetForceFactor(), 0.75f);
        EXPECT_EQ(field.GetDuration(), 1);
        EXPECT_EQ(field.GetForceVolume().ToNarrow(), "Volume");
        // drawn in the editor's way: the box is the sphere's
        EXPECT_FLOAT_EQ(field.GetBoxMax().x, 51.0f);
        ASSERT_TRUE(field.GetSphereObject());
        EXPECT_EQ(field.GetSphereObject()->GetMeshBuffer()->GetVertexCount(), 600);
        // a radial field hides its cone
        EXPECT_EQ(field.GetConeObject()->GetVisibleBitmask(), 0u);
    }

    // a newer version and a cut record are refused and change nothing
    for (const std::string& bytes : {record(258), record(257).substr(0, record(257).size() - 3)})
    {
        EForceField field;
        // A marker value. In the cut record the damage lies in the trailing name, after the force
        // of 300, so a reader that stored fields as it went would have lost the 5 by then.
        field.SetForce(5.0f);
        // Empties the console first, so that the check below sees only lines the read itself
        // printed.
        mConsole->Forget();
        EXPECT_FALSE(Read(field, bytes));
        EXPECT_FLOAT_EQ(field.GetForce(), 5.0f);
        EXPECT_TRUE(field.GetForceVolume().IsEmpty());
        EXPECT_TRUE(mConsole->Lines().empty());
    }
}

TEST_F(ForceTest, DefaultFieldWritesSavesAndReadsDefinedValues)
{
    EForceField fresh;
    EXPECT_TRUE(fresh.IsShown());
    EXPECT_EQ(fresh.GetReserved(), 0);
    const std::string bytes = MapRecordOf(fresh);
    // Everything is zero or empty except the version and the force factor, which starts at 1.
    RecordBytes expected;
    expected.Int(257).Float(0).Float(0).Float(0).Float(0).Int(0).Float(0).Float(0).Float(0).Float(0).Float(0);
    expected.Float(0).Int(0).Float(1).Int(0).Wide("");
    // Only the tail is compared, as the actor's own part comes before it. The record must be at
    // least as long as the expected bytes, or the subtraction wraps and substr throws.
    EXPECT_EQ(bytes.substr(bytes.size() - expected.Str().size()), expected.Str());

    // The target starts with other values throughout, so a default that was not written or not
    // read back would show as 9, 7, 11 or hidden.
    EForceField back(kit::Vector(9, 9, 9), 7.0f, 7.0f);
    back.SetShown(false);
    back.SetReserved(11);
    ASSERT_TRUE(SaveRoundTrip(fresh, back));
    EXPECT_TRUE(back.IsShown());
    EXPECT_EQ(back.GetReserved(), 0);
    EXPECT_FLOAT_EQ(back.GetForceFactor(), 1.0f);
    EXPECT_FLOAT_EQ(back.GetPosition().x, 0.0f);

    EForceField placed(kit::Vector(1, 2, 3), 40.0f, 250.0f);
    placed.SetForceVolume(BLWString(u"Hall"));
    placed.SetDuration(1);
    placed.SetReserved(-2);
    placed.SetShown(false);
    EForceField copy;
    ASSERT_TRUE(SaveRoundTrip(placed, copy));
    // No direction was set on the placed field: the +z comes from the constructor with a position,
    // whereas a default field has a zero direction.
    EXPECT_FLOAT_EQ(copy.GetDirection().z, 1.0f);
    EXPECT_FLOAT_EQ(copy.GetFieldRadius(), 40.0f);
    EXPECT_EQ(copy.GetForceVolume().ToNarrow(), "Hall");
    EXPECT_EQ(copy.GetDuration(), 1);
    EXPECT_EQ(copy.GetReserved(), -2);
    EXPECT_FALSE(copy.IsShown());
}

// A save record carries the writer's grid cells; a field read over one that
// stands in the grid must move in the grid and leave nothing behind when it
// goes.
TEST_F(ForceTest, SaveRecordReadOverAFieldInTheGridKeepsTheGridTrue)
{
    const SceneGrid& grid = mScene->GetGrid();
    // Returns a copy of the cell's list, so each call shows the grid as it is at that moment.
    const auto actorsAt = [&grid](float x, float y)
    { return grid.GetCellActors(SceneGrid::CellIndex(x), SceneGrid::CellIndex(y)); };
    EForceField far(kit::Vector(-9000, -9000, 0), 50.0f, 10.0f);
    auto field = std::make_unique<EForceField>(kit::Vector(9000, 9000, 0), 50.0f, 10.0f);
    // Kept for its identity only; it is compared while the field still lives, before the reset
    // below.
    const EActor* placed = field.get();
    ASSERT_EQ(actorsAt(9000, 9000).size(), 1u);
    ASSERT_TRUE(SaveRoundTrip(far, *field));
    EXPECT_TRUE(actorsAt(9000, 9000).empty());
    // The far field entered this cell first, so it holds index 0 and the field that was read over
    // holds index 1.
    ASSERT_EQ(actorsAt(-9000, -9000).size(), 2u);
    EXPECT_EQ(actorsAt(-9000, -9000)[1], placed);
    // The field has to leave the cell it moved to. Were it looked up in its old cell, the grid
    // would keep a pointer to a destroyed actor.
    field.reset();
    EXPECT_EQ(actorsAt(-9000, -9000).size(), 1u);
    EXPECT_TRUE(actorsAt(9000, 9000).empty());
}

TEST_F(ForceTest, ForceFieldSettersRecordUndoStepsThatExchange)
{
    EForceField field(kit::Vector(0, 0, 0), 10.0f, 100.0f);
    // No recorder is set yet, so this changes the force from 100 to 200 without a step. That 200,
    // not the constructor's 100, is what the undo must bring back.
    field.SetForce(200.0f);
    EXPECT_TRUE(sRecords.empty());
    RecordUndo();
    field.SetForce(300.0f);
    field.SetForceVolume(BLWString(u"V"));
    ASSERT_EQ(sRecords.size(), 2u);
    EXPECT_EQ(sRecords[0]->GetName(), "Edit ForceField : Force");
    EXPECT_EQ(sRecords[1]->GetName(), "Edit ForceField : ForceVolume");
    EXPECT_GT(sRecords[0]->GetMemorySize(), 0);
    // Steps are undone newest first, as an editor would do it.
    sRecords[1]->Undo();
    EXPECT_TRUE(field.GetForceVolume().IsEmpty());
    sRecords[0]->Undo();
    EXPECT_FLOAT_EQ(field.GetForce(), 200.0f);
    // The same record serves both ways: undoing puts 200 in the field and leaves the record with
    // the 300 that redo needs.
    sRecords[0]->Redo();
    EXPECT_FLOAT_EQ(field.GetForce(), 300.0f);
    // the cone follows the force: its apex is the force
    EXPECT_FLOAT_EQ(field.GetConeObject()->GetMeshBuffer()->GetVertexPosition(4).z, 300.0f);
}

// An L-shaped outline: six points, four triangles.
void LShape(EPolygon& outline, bool clockwise)
{
    // Counter-clockwise as listed, with the inward corner at (100, 100); reversed, the list starts
    // at (0, 200).
    std::vector<std::pair<float, float>> points = {{0, 0},     {200, 0},   {200, 100},
                                                   {100, 100}, {100, 200}, {0, 200}};
    if (clockwise)
        std::reverse(points.begin(), points.end());
    outline.SetRecordUndo(false);
    for (const auto& [x, y] : points)
        outline.AddPoint(x, y, 10.0f, false);
}

TEST_F(ForceTest, ForceVolumePrismOnAConcaveOutline)
{
    // Kept outside the loop so that the walls of both windings can be compared afterwards.
    std::vector<std::vector<kit::Vector>> walls;
    for (bool clockwise : {false, true})
    {
        SCOPED_TRACE(clockwise);
        EForceVolume volume;
        EPolygon outline;
        LShape(outline, clockwise);
        volume.SetPolygon(outline);
        const auto& mesh = volume.GetPrismMesh();
        ASSERT_TRUE(mesh);
        // N 6, T 4: 6 (N + T) vertices, 2 (N + T) triangles
        ASSERT_EQ(mesh->GetVertexCount(), 60);
        // Four triangles for each cap and two for each of the six walls: 4 + 4 + 12 = 20. The
        // vertices follow that order: 0 to 11 top, 12 to 23 bottom, 24 to 59 walls. The top lies
        // at 60 because the points are at 10 and the default height is 50.
        EXPECT_EQ(mesh->GetCurrentPrimitiveCount(), 20);
        // the top cap lies at the height, the bottom cap at the points
        for (int32_t i = 0; i < 12; ++i)
            EXPECT_FLOAT_EQ(mesh->GetVertexPosition(i).z, 60.0f);
        for (int32_t i = 12; i < 24; ++i)
            EXPECT_FLOAT_EQ(mesh->GetVertexPosition(i).z, 10.0f);
        // the bottom cap turns the top cap's triangles over
        EXPECT_FLOAT_EQ(mesh->GetVertexPosition(13).x, mesh->GetVertexPosition(2).x);
        // Vertex 13 is the second corner of the first bottom triangle and 2 the third of the first
        // top one. Swapping two corners reverses the winding, so the bottom cap faces down.
        EXPECT_FLOAT_EQ(mesh->GetVertexPosition(13).y, mesh->GetVertexPosition(2).y);
        walls.emplace_back();
        for (int32_t i = 24; i < 60; ++i)
            walls.back().push_back(mesh->GetVertexPosition(i));
        EXPECT_FLOAT_EQ(volume.GetBoxMax().z, 60.0f);
        // the cone stands at the centroid (the mean of the points)
        EXPECT_NEAR(volume.GetConeObject()->GetPosition().x, 100.0f, 1e-3f);
        // Both means are 600 / 6 = 100. The centroid by area would be about 83.3, so this tells
        // the two apart.
        EXPECT_NEAR(volume.GetConeObject()->GetPosition().y, 100.0f, 1e-3f);
    }
    // the walls run counter-clockwise whatever the stored order: the first
    // one from (0, 0) up, over to (200, 0)
    ASSERT_EQ(walls.size(), 2u);
    // Compared index by index, so both windings must also start at the same edge, not just run the
    // same way round.
    for (size_t i = 0; i < walls[0].size(); ++i)
    {
        EXPECT_FLOAT_EQ(walls[0][i].x, walls[1][i].x);
        EXPECT_FLOAT_EQ(walls[0][i].y, walls[1][i].y);
        EXPECT_FLOAT_EQ(walls[0][i].z, walls[1][i].z);
    }
    EXPECT_FLOAT_EQ(walls[0][0].x, 0.0f);
    EXPECT_FLOAT_EQ(walls[0][0].z, 60.0f);
    EXPECT_FLOAT_EQ(walls[0][1].z, 10.0f);
    EXPECT_FLOAT_EQ(walls[0][2].x, 200.0f);
    EXPECT_FLOAT_EQ(walls[0][2].y, 0.0f);
}

TEST_F(ForceTest, ForceVolumeSettersAndTheGrid)
{
    EForceVolume volume;
    // Unlike the force field, the volume stores a unit direction, so its length cannot scale the
    // force.
    volume.SetDirection(kit::Vector(0, 0, 5));
    EXPECT_FLOAT_EQ(volume.GetDirection().z, 1.0f);
    // A zero vector has no unit form and must stay zero rather than become NaN.
    volume.SetDirection(kit::Vector(0, 0, 0));
    EXPECT_FLOAT_EQ(volume.GetDirection().z, 0.0f);
    EXPECT_EQ(volume.GetDrawnStamp(), -1);

    EPolygon triangle;
    triangle.SetRecordUndo(false);
    triangle.AddPoint(0, 0, 0, false);
    triangle.AddPoint(300, 0, 0, false);
    EPolygonPoint* last = triangle.AddPoint(0, 300, 0, false);
    volume.SetPolygon(triangle);
    ASSERT_TRUE(volume.GetPrismObject());
    // (10, 10) lies inside the triangle, so its cell must list the volume.
    EXPECT_EQ(mScene->GetGrid().GetCellActors(SceneGrid::CellIndex(10), SceneGrid::CellIndex(10)).size(), 1u);

    // two points: no drawing and out of the grid; three again: drawn
    triangle.RemovePoint(last);
    volume.SetPolygon(triangle);
    EXPECT_FALSE(volume.GetPrismObject());
    EXPECT_TRUE(mScene->GetGrid().GetCellActors(SceneGrid::CellIndex(10), SceneGrid::CellIndex(10)).empty());
    triangle.AddPoint(0, 300, 0, false);
    volume.SetPolygon(triangle);
    EXPECT_TRUE(volume.GetPrismObject());

    // Set only now, so that the polygon changes above leave no records and the count of two covers
    // just the height and the position.
    RecordUndo();
    volume.SetHeight(120.0f);
    volume.SetPosition(kit::Vector(5, 5, 5));
    ASSERT_EQ(sRecords.size(), 2u);
    EXPECT_EQ(sRecords[0]->GetName(), "Edit ForceVolume : Height");
    EXPECT_FLOAT_EQ(volume.GetPrismObject()->GetPosition().x, 5.0f);
    // Undone while the later position step still stands; each record touches only its own value.
    sRecords[0]->Undo();
    EXPECT_FLOAT_EQ(volume.GetHeight(), 50.0f);
    EXPECT_EQ(volume.GetOutline().GetPointCount(), 3);
    // The undo has rebuilt the mesh. The vertex is at 50 and not 55 although the volume stands at
    // z 5: the position belongs to the drawn object, not to the vertices.
    EXPECT_FLOAT_EQ(volume.GetPrismMesh()->GetVertexPosition(0).z, 50.0f);

    // nothing is drawn while a game runs
    StartGame(0);
    EForceVolume inGame;
    inGame.SetPolygon(triangle);
    // The same three points were drawn above, so only the running game can account for the missing
    // prism.
    EXPECT_FALSE(inGame.GetPrismObject());
}

TEST_F(ForceTest, ForceVolumeRecords)
{
    EForceVolume volume;
    EPolygon outline;
    LShape(outline, false);
    volume.SetPolygon(outline);
    volume.SetHeight(70.0f);
    volume.SetDirection(kit::Vector(1, 0, 0));
    volume.SetForce(12.0f);
    volume.SetPosition(kit::Vector(4, 5, 6));
    const std::string bytes = MapRecordOf(volume);

    EForceVolume back;
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_TRUE(mAtEnd);
    EXPECT_EQ(back.GetOutline().GetPointCount(), 6);
    EXPECT_FLOAT_EQ(back.GetHeight(), 70.0f);
    EXPECT_FLOAT_EQ(back.GetDirection().x, 1.0f);
    EXPECT_FLOAT_EQ(back.GetForce(), 12.0f);
    EXPECT_FLOAT_EQ(back.GetPosition().z, 6.0f);
    EXPECT_TRUE(back.GetPrismObject());

    // the version follows the actor's record; 257 is refused
    RecordBytes prefix;
    // Rebuilds the actor part that an unnamed volume writes, just to measure it. Its id and name
    // must match the volume's defaults, or the offset misses the version.
    ActorRecord(prefix, kActorForceVolume, -1, "Unnamed");
    const size_t versionAt = prefix.Str().size();
    std::string newer = bytes;
    // Replaces the four bytes of the version in place and leaves the rest of the record valid, so
    // the version alone is the reason for the refusal.
    newer.replace(versionAt, 4, RecordBytes().Int(257).Str());
    for (const std::string& bad : {newer, bytes.substr(0, bytes.size() - 2)})
    {
        EForceVolume refused;
        EXPECT_FALSE(Read(refused, bad));
        EXPECT_EQ(refused.GetOutline().GetPointCount(), 0);
        // 50 is the default height. Reading 70 here would mean that part of a refused record had
        // been kept.
        EXPECT_FLOAT_EQ(refused.GetHeight(), 50.0f);
    }

    EForceVolume saved;
    // Hidden beforehand, so that the shown state checked below can only come from the record.
    saved.SetShown(false);
    ASSERT_TRUE(SaveRoundTrip(volume, saved));
    EXPECT_EQ(saved.GetOutline().GetPointCount(), 6);
    EXPECT_TRUE(saved.IsShown());
    EXPECT_FLOAT_EQ(saved.GetForce(), 12.0f);
    // no redraw after a save game: the stamp is the outline's counter
    EXPECT_EQ(saved.GetDrawnStamp(), saved.GetOutline().GetChangeCounter());
    // Unlike the map record above, which does give a prism, a save record restores the outline
    // without drawing it.
    EXPECT_FALSE(saved.GetPrismObject());
}

} // namespace
