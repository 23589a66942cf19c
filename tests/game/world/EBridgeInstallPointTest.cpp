/*
 * Checks a bridge install point from its map and save records to its geometry, barricades and
 * marker ring. An oriented box, set by SetArea or read from a record, is the source of the two
 * ends, and the command targets, the area test, the barricade outlines and the ring are placed
 * from that same box. The fixture builds on the scene test base, whose scene, temporary directory
 * and console it uses, and adds a terrain table and a lake where a test needs them. Barricades are
 * placed when a game has been started, so those tests call StartGame before SetBarricades.
 */
#include "game/world/EBridgeInstallPoint.h"

#include "WorldRecordHelpers.h"
#include "game/map/EVirtualObject.h"
#include "game/scene/ETerrainTable.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitMeshBuffer.h"

#include <cmath>
#include <vector>

namespace
{

class EBridgeInstallPointTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // The terrain table is global and made by the tests that need it; removing it here stops
        // one test's terrain types from reaching the next.
        ETerrainTable::Destroy();
        SceneTest::TearDown();
    }

    EBridgeInstallPoint* MakePoint(const kit::Vector& halfExtents, const kit::Vector& centre,
                                   const kit::Matrix3& rotation = kit::Matrix3::Identity())
    {
        // The scene creates the point, so tests use the pointer without deleting it.
        auto* point = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
        point->SetArea(halfExtents, centre, rotation);
        return point;
    }

    bool Read(EBridgeInstallPoint& point, const std::string& bytes)
    {
        BLFile* file = OpenRead("bridge.bin", bytes);
        if (file == nullptr)
            return false;
        const bool read = point.ReadMapData(file);
        // Taken before the file is closed. It tells whether the read used up the record exactly,
        // which a plain success would not show. If the file cannot be opened, the old value stays.
        mAtEnd = file->GetPosition() == file->GetSize();
        Close(file);
        return read;
    }

    // A lake: the terrain table's water over x from 255.9 on.
    void AddLake()
    {
        mDir.Write("terrain.xml", "<terrains><terrain name=\"Water\"><boat value=\"1\"/></terrain>"
                                  "<terrain name=\"Barricade\"/></terrains>");
        // The table is loaded before any object names a terrain type from it.
        ETerrainTable* table = ETerrainTable::Create();
        ASSERT_TRUE(table->Load(FSDevice::ToOsPath(PathOf("terrain.xml")).c_str()));
        auto* lake = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        lake->SetTerrainType(BLString("Water"));
        EPolygon& outline = lake->GetOutline();
        outline.SetRecordUndo(false);
        outline.AddPoint(255.9f, -1000.0f, 0.0f, false);
        outline.AddPoint(3000.0f, -1000.0f, 0.0f, false);
        outline.AddPoint(3000.0f, 2000.0f, 0.0f, false);
        outline.AddPoint(255.9f, 2000.0f, 0.0f, false);
        // The box is given by hand with the same x and y limits as the outline, and both are
        // complete before the lake goes into the grid and the water is marked.
        lake->ExtendBoundingBox(255.9f, -1000.0f, -100.0f);
        lake->ExtendBoundingBox(3000.0f, 2000.0f, 100.0f);
        mScene->GetGrid().InsertActor(lake);
        mScene->GetGrid().MarkWater();
    }

    // A marker is a square of two triangles with six vertices of its own. No mesh counts as no
    // markers.
    static int32_t MarkerCount(const EBridgeInstallPoint& point)
    {
        return point.GetMarkerMesh() ? point.GetMarkerMesh()->GetVertexCount() / 6 : 0;
    }

    bool mAtEnd = false;
};

// Leaves w alone; tests that care about it check it separately.
void ExpectNear(const kit::Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

// Writes 22 floats, 88 bytes: half extents, centre (10, 20, 30), an identity rotation and seven
// zeros. Just the x half extent varies, so a test can tell which box was taken over.
std::string BoxBytes(float ex)
{
    RecordBytes b;
    for (float v : {ex, 100.0f, 50.0f, 10.0f, 20.0f, 30.0f})
        b.Float(v);
    for (float v : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        b.Float(v);
    for (int i = 0; i < 7; ++i)
        b.Float(0.0f);
    return b.Str();
}

TEST_F(EBridgeInstallPointTest, MapRecordVersionComesFirstAndOlderVersionsKeepDefaults)
{
    struct Case
    {
        int32_t version;
        std::string tail;
        float radius;
        uint8_t areaA, areaB;
    };
    // Version 257 adds the radius and 258 the two area bytes. Records older than that end earlier,
    // and the fields they lack keep 200, 0 and 0.
    const Case cases[] = {
        {200, "", 200.0f, 0, 0},
        {256, "", 200.0f, 0, 0},
        {257, RecordBytes().Float(350.0f).Str(), 350.0f, 0, 0},
        {258, RecordBytes().Float(350.0f).Byte(3).Byte(4).Str(), 350.0f, 3, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        RecordBytes b;
        b.Int(c.version);
        ActorRecord(b, kActorBridgeInstallPoint, 12, "River");
        EBridgeInstallPoint point;
        ASSERT_TRUE(Read(point, b.Str() + BoxBytes(400.0f) + c.tail));
        // Shows that each version reads its own fields and no more: one field too many would fail,
        // one too few would leave bytes over.
        EXPECT_TRUE(mAtEnd);
        EXPECT_EQ(point.GetId(), 12);
        EXPECT_FLOAT_EQ(point.GetArea().GetExtents().x, 400.0f);
        EXPECT_FALSE(point.GetArea().AreBoundsValid());
        EXPECT_FLOAT_EQ(point.GetMarkerRadius(), c.radius);
        EXPECT_EQ(point.mAreaIdA, c.areaA);
        EXPECT_EQ(point.mAreaIdB, c.areaB);
        // the ends are derived from the box read
        ExpectNear(point.GetEndA(), 460.0f, 420.0f, 30.0f);
    }

    // the writer puts its version before the actor's record
    EBridgeInstallPoint* point = MakePoint(kit::Vector(10, 20, 30), kit::Vector(1, 2, 3));
    point->mAreaIdA = 9;
    BLFile* out = OpenWrite("written.bin");
    ASSERT_TRUE(point->WriteMapData(out));
    Close(out);
    const std::string bytes = mDir.Read("written.bin");
    // The point's own version 258 comes first, then the actor's record, which starts with its
    // version 259. The two numbers are independent.
    EXPECT_EQ(bytes.substr(0, 8), RecordBytes().Int(258).Int(259).Str());
    EBridgeInstallPoint back;
    ASSERT_TRUE(Read(back, bytes));
    EXPECT_TRUE(mAtEnd);
    EXPECT_EQ(back.mAreaIdA, 9);
    ExpectNear(back.GetArea().GetCenter(), 1, 2, 3);
}

TEST_F(EBridgeInstallPointTest, RefusedAndDamagedRecords)
{
    RecordBytes actor;
    ActorRecord(actor, kActorBridgeInstallPoint, 12, "River");
    // One version above the newest known, then records that end inside the box, before the area
    // bytes and before the actor. Fifty bytes of the box are twelve whole floats and half of the
    // next, so the cut falls within the rotation.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"version 259",
         RecordBytes().Int(259).Str() + actor.Str() + BoxBytes(1) + RecordBytes().Float(1).Str()},
        {"box cut short", RecordBytes().Int(258).Str() + actor.Str() + BoxBytes(1).substr(0, 50)},
        {"no area bytes",
         RecordBytes().Int(258).Str() + actor.Str() + BoxBytes(1) + RecordBytes().Float(1).Str()},
        {"no actor", RecordBytes().Int(258).Str()},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        // Dropping earlier output makes the last console line belong to this case.
        mConsole->Forget();
        // not registered: the read changes the actor's identifier
        auto point = std::make_unique<EBridgeInstallPoint>();
        point->SetArea(kit::Vector(10, 20, 30), kit::Vector(1, 2, 3), kit::Matrix3::Identity());
        point->ExtendBoundingBox(0, 0, 0);
        mScene->GetGrid().InsertActor(point.get());
        EXPECT_FALSE(Read(*point, bytes));
        // The records carry an x half extent of 1 and, where present, a radius of 1. Finding 10
        // and 200 shows that values are taken over after the whole record has been read, not piece
        // by piece.
        EXPECT_FLOAT_EQ(point->GetArea().GetExtents().x, 10.0f);
        EXPECT_FLOAT_EQ(point->GetMarkerRadius(), 200.0f);
        // it is back in the grid after the failed read
        EXPECT_GE(point->mCellMinX, 0);
        const std::vector<std::string>& lines = mConsole->Lines();
        // The version message is printed for the unknown version alone; short records fail without
        // it.
        const bool said = !lines.empty() && lines.back() == "?Invalid EBridgeInstallPoint version";
        EXPECT_EQ(said, std::string(what) == "version 259");
    }
}

TEST_F(EBridgeInstallPointTest, EndsAndCommandTargets)
{
    // Each end lies 50 beyond the half extent along the box's x axis and 400 along its y axis.
    // With a half extent of 0 that gives x = 1000 + 50 and 1000 - 50, and y = 2000 + 400.
    EBridgeInstallPoint* point = MakePoint(kit::Vector(0, 100, 50), kit::Vector(1000, 2000, 30));
    ExpectNear(point->GetEndA(), 1050, 2400, 30);
    ExpectNear(point->GetEndB(), 950, 2400, 30);
    EXPECT_FLOAT_EQ(point->GetEndA().w, 1.0f);

    // turned a quarter: the box's x axis points along +y
    kit::Matrix3 quarter;
    MakeRotationZDegrees(90.0f, quarter);
    // The box's y axis now points along world -x, so the local end (150, 400) becomes (-400, 150).
    point->SetArea(kit::Vector(100, 100, 50), kit::Vector(0, 0, 0), quarter);
    ExpectNear(point->GetEndA(), -400, 150, 0);
    ExpectNear(point->GetEndB(), -400, -150, 0);

    // a unit of 2-D radius 100: s = 105 along the box's x axis
    EActor unit(kActorVehicle);
    unit.ExtendBoundingBox(0, 0, 0);
    // The 2-D diagonal is 141.42 * sqrt(2) = 200, hence a radius of 100; the target keeps 5 more
    // than that.
    unit.ExtendBoundingBox(141.4213562f, 141.4213562f, 0);
    // Filled with values the call must replace, including w, so an untouched component would show.
    kit::Vector direction(9, 9, 9, 0);
    // Purpose 23 starts from end A and goes 105 further out: 150 + 105 = 255, still with the 400
    // offset. Purposes 35 and 32 lie on the box's x axis without that offset, at +255 and -255.
    ExpectNear(point->GetCommandTargetPosition(&unit, 23, &direction), -400, 255, 0);
    ExpectNear(direction, 0, 1, 0);
    EXPECT_FLOAT_EQ(direction.w, 1.0f);
    ExpectNear(point->GetCommandTargetPosition(&unit, 35, nullptr), 0, 255, 0);
    ExpectNear(point->GetCommandTargetPosition(&unit, 32, nullptr), 0, -255, 0);
    // without a unit: 0 in the game, 200 in the editor
    ExpectNear(point->GetCommandTargetPosition(nullptr, 23, nullptr), -400, 150, 0);
    EnterEditor();
    // In the editor the distance without a unit is 200, so the target is -(150 + 200) = -350.
    ExpectNear(point->GetCommandTargetPosition(nullptr, 32, nullptr), 0, -350, 0);
    // another purpose is the actor's
    const kit::Vector base = point->GetCommandTargetPosition(nullptr, 1, kit::Vector());
    ExpectNear(base, point->GetCenter().x, point->GetCenter().y, point->GetCenter().z);
    EXPECT_FLOAT_EQ(EBridgeInstallPoint::GetDeckHeight(), 39.0f);
}

TEST_F(EBridgeInstallPointTest, EditorOperations)
{
    EBridgeInstallPoint* point = MakePoint(kit::Vector(10, 100, 50), kit::Vector(0, 0, 0));
    // 10 - 50 would be negative; the half extent is held at 1, which puts end A at 1 + 50 = 51.
    point->ChangeLength(-50.0f);
    EXPECT_FLOAT_EQ(point->GetArea().GetExtents().x, 1.0f);
    ExpectNear(point->GetEndA(), 51, 400, 0);
    point->ChangeLength(99.0f);
    EXPECT_FLOAT_EQ(point->GetArea().GetExtents().x, 100.0f);
    point->Move(kit::Vector(10, 20, 30));
    ExpectNear(point->GetEndA(), 160, 420, 30);
    // Turns about the point's centre (10, 20): the offset (150, 400) becomes (-150, -400), so end
    // A lands on (-140, -380).
    point->Rotate(180.0f);
    ExpectNear(point->GetEndA(), -140, -380, 30);
}

TEST_F(EBridgeInstallPointTest, AreaTestAsksTheRouteFinderForOneBox)
{
    kit::Matrix3 quarter;
    MakeRotationZDegrees(90.0f, quarter);
    EBridgeInstallPoint* point = MakePoint(kit::Vector(300, 100, 40), kit::Vector(1000, 0, 10), quarter);
    std::vector<std::pair<kit::Vector, kit::Vector>> boxes;
    bool blocked = false;
    // The stand-alone test function answers whether the box is blocked, so IsAreaFree returns the
    // opposite. It also records each box, to show that one call asks once.
    ERouteFinder::GetInstance()->SetBoxTest(
        [&](const kit::Vector& halfExtents, const kit::Vector& centre, const kit::Matrix3& rotation,
            int32_t movementClass, int32_t flags)
        {
            boxes.emplace_back(halfExtents, centre);
            EXPECT_TRUE(rotation.IsNear(quarter, 1e-6f));
            EXPECT_EQ(movementClass, 10);
            EXPECT_EQ(flags, 8);
            return blocked;
        });
    EXPECT_TRUE(point->IsAreaFree());
    blocked = true;
    EXPECT_FALSE(point->IsAreaFree());
    ASSERT_EQ(boxes.size(), 2u);
    // Along y the box runs from 325 - 455 = -130 to 325 + 455 = 780. That is the gap widened by
    // 1.3 plus the 650 of the approach, the same ground the two barricades cover.
    ExpectNear(boxes[0].first, 300, 455, 80);
    // 325 along the box's y axis (world -x), 40 down
    ExpectNear(boxes[0].second, 675, 0, -30);
}

TEST_F(EBridgeInstallPointTest, BarricadesOnAndOff)
{
    EBridgeInstallPoint* point = MakePoint(kit::Vector(100, 200, 10), kit::Vector(0, 0, 300));
    // without a game nothing is placed
    point->SetBarricades(true);
    // The flag is set even though nothing could be placed. It is cleared again so that the later
    // call is a real change.
    EXPECT_TRUE(point->AreBarricadesActive());
    EXPECT_EQ(point->GetGapBarricade(), nullptr);
    point->SetBarricades(false);

    // the terrain table knows the barricades' type
    mDir.Write("terrain.xml", "<terrains><terrain name=\"Barricade\"/></terrains>");
    ASSERT_TRUE(ETerrainTable::Create()->Load(FSDevice::ToOsPath(PathOf("terrain.xml")).c_str()));
    StartGame(0);
    point->SetBarricades(true);
    EVirtualObject* gap = point->GetGapBarricade();
    EVirtualObject* approach = point->GetApproachBarricade();
    ASSERT_NE(gap, nullptr);
    ASSERT_NE(approach, nullptr);
    EXPECT_EQ(mScene->GetVirtualObject(gap->GetId()), gap);
    EXPECT_EQ(gap->GetTerrainName(), "Barricade");
    EXPECT_TRUE(ERouteFinder::GetInstance()->Contains(approach));
    // the gap widened by 1.3, 256 + the half height below the centre
    ASSERT_EQ(gap->GetOutline().GetPointCount(), 4);
    const EPolygonPoint* p1 = gap->GetOutline().GetPoint(0);
    // Corner by numbers: y = -200 * 1.3 = -260 and z = 300 - 256 - 10 = 34.
    EXPECT_FLOAT_EQ(p1->x, -100.0f);
    EXPECT_FLOAT_EQ(p1->y, -260.0f);
    EXPECT_FLOAT_EQ(p1->z, 34.0f);
    // the approach: P3, P4, then 650 further along y
    ASSERT_EQ(approach->GetOutline().GetPointCount(), 4);
    EXPECT_FLOAT_EQ(approach->GetOutline().GetPoint(0)->x, 100.0f);
    EXPECT_FLOAT_EQ(approach->GetOutline().GetPoint(0)->y, 260.0f);
    // The approach starts at the gap's far edge, y = 260, and ends at 260 + 650 = 910.
    EXPECT_FLOAT_EQ(approach->GetOutline().GetPoint(2)->y, 910.0f);

    // Kept aside because switching off removes the approach from the scene, after which its
    // pointer must not be used.
    const int32_t approachId = approach->GetId();
    point->SetBarricades(false);
    EXPECT_EQ(point->GetApproachBarricade(), nullptr);
    EXPECT_EQ(mScene->GetVirtualObject(approachId), nullptr);
    // Switching off takes away the approach alone. The point lets go of the gap barricade when it
    // is marked as installed.
    EXPECT_EQ(point->GetGapBarricade(), gap);
    point->MarkInstalled();
    EXPECT_TRUE(point->IsInstalled());
    EXPECT_EQ(point->GetGapBarricade(), nullptr);
    // the gap barricade stays the scene's
    EXPECT_EQ(mScene->GetVirtualObject(gap->GetId()), gap);
    // an installed point gets no barricades
    point->SetBarricades(true);
    EXPECT_EQ(point->GetApproachBarricade(), nullptr);
}

TEST_F(EBridgeInstallPointTest, MarkerRingWithAndWithoutTheAreaTest)
{
    AddLake();
    // end A at (150, 400): the ring reaches from x -50 to 350
    EBridgeInstallPoint* point = MakePoint(kit::Vector(100, 0, 0), kit::Vector(0, 0, 0));
    ExpectNear(point->GetEndA(), 150, 400, 0);

    // The second argument asks for the full ring, without the area test.
    point->SetHighlight(true, true);
    // every tenth of 361 ring points
    EXPECT_EQ(MarkerCount(*point), 37);
    const auto object = point->GetMarkerObject();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetOrderStage(), 0x800000);
    // a marker is a 120 square 50 above the highest ground at its corners
    const auto& mesh = point->GetMarkerMesh();
    // Ring point 0 lies at angle 0, x = 150 + 200 = 350, and the square reaches 60 to each side of
    // it.
    const kit::Vector first = mesh->GetVertexPosition(0);
    EXPECT_FLOAT_EQ(first.x, 350.0f - 60.0f);
    EXPECT_FLOAT_EQ(mesh->GetVertexPosition(2).y, 400.0f + 60.0f);
    float ground = -1e30f;
    for (float dx : {-60.0f, 60.0f})
        for (float dy : {-60.0f, 60.0f})
            ground =
                std::fmax(ground, mScene->GetGrid().GetGroundHeight(kit::Vector(350 + dx, 400 + dy, 32000)));
    EXPECT_FLOAT_EQ(first.z, ground + 50.0f);

    // the same again builds nothing
    point->SetHighlight(true, true);
    EXPECT_EQ(point->GetMarkerObject(), object);

    // with the area test: the wet tenths 0..50 and 310..360, and 17 along
    // the shore from the entry (303) to the exit (57)
    point->SetHighlight(true, false);
    // Changing just the ring kind is enough to force a rebuild, unlike the repeated call above.
    EXPECT_NE(point->GetMarkerObject(), object);
    // At 50 degrees x is 150 + 200 * cos(50) = 278.6, beyond the shore at 255.9; at 60 degrees it
    // is 250, on land. That leaves six tenths on each side.
    EXPECT_EQ(MarkerCount(*point), 12 + 17);

    point->SetHighlight(false, false);
    EXPECT_FALSE(point->GetMarkerObject());
    EXPECT_FALSE(point->AreMarkersShown());

    // wholly on land: no marker, nothing built; wholly in water: no chord
    EBridgeInstallPoint* dry = MakePoint(kit::Vector(100, 0, 0), kit::Vector(-2000, 0, 0));
    dry->SetHighlight(true, false);
    // The shown state records the request, not whether any marker came out of it.
    EXPECT_TRUE(dry->AreMarkersShown());
    EXPECT_FALSE(dry->GetMarkerMesh());
    EBridgeInstallPoint* wet = MakePoint(kit::Vector(100, 0, 0), kit::Vector(1000, 0, 0));
    wet->SetHighlight(true, false);
    // This ring spans x 950 to 1350, inside the lake, so each of the 37 tenths stays and no shore
    // line is added.
    EXPECT_EQ(MarkerCount(*wet), 37);
}

TEST_F(EBridgeInstallPointTest, SaveRecordRoundTripsAndAppliesTheMarkersAgain)
{
    // A running game is needed for real barricades, whose identifiers the record has to carry.
    StartGame(0);
    EBridgeInstallPoint* point = MakePoint(kit::Vector(100, 200, 10), kit::Vector(5, 6, 7));
    point->SetMarkerRadius(300.0f);
    point->SetBarricades(true);
    point->SetInUse(true);
    point->mAreaIdA = 2;
    point->mAreaIdB = 3;
    point->SetHighlight(true, true);

    auto back = std::make_unique<EBridgeInstallPoint>();
    ASSERT_TRUE(SaveRoundTrip(*point, *back));
    EXPECT_TRUE(back->AreBarricadesActive());
    EXPECT_TRUE(back->IsInUse());
    EXPECT_FALSE(back->IsInstalled());
    EXPECT_FLOAT_EQ(back->GetMarkerRadius(), 300.0f);
    EXPECT_EQ(back->mAreaIdA, 2);
    EXPECT_EQ(back->mAreaIdB, 3);
    ExpectNear(back->GetArea().GetCenter(), 5, 6, 7);
    ExpectNear(back->GetEndB(), point->GetEndB().x, point->GetEndB().y, point->GetEndB().z);
    // The record stores identifiers, and loading looks them up in the same scene, so both points
    // end up with the same objects.
    EXPECT_EQ(back->GetGapBarricade(), point->GetGapBarricade());
    EXPECT_EQ(back->GetApproachBarricade(), point->GetApproachBarricade());
    // the ring was built again from the stored flags
    EXPECT_TRUE(back->AreMarkersShown());
    EXPECT_TRUE(back->IsFullRing());
    EXPECT_EQ(MarkerCount(*back), 37);

    // identifiers the scene no longer knows give none
    EMemoryArchive out;
    out.SetVersion(291);
    // Written while the barricades still exist, so the stream holds identifiers that stop
    // resolving once the actors are removed. Loading still succeeds; just the two pointers come
    // out null.
    ASSERT_TRUE(point->SerializeTo(&out));
    mScene->RemoveActor(point->GetGapBarricade());
    mScene->RemoveActor(point->GetApproachBarricade());
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(291);
    auto lost = std::make_unique<EBridgeInstallPoint>();
    ASSERT_TRUE(lost->SerializeFrom(&in));
    EXPECT_EQ(lost->GetGapBarricade(), nullptr);
    EXPECT_EQ(lost->GetApproachBarricade(), nullptr);

    // a record cut short is refused
    EMemoryArchive cut;
    cut.SetVersion(291);
    // Writes the base actor's part and nothing after it, so the read gets through that and fails
    // at the point's own fields.
    EActor(kActorBridgeInstallPoint).SerializeTo(&cut);
    EMemoryArchive cutIn(*cut.GetStream());
    cutIn.SetVersion(291);
    EXPECT_FALSE(lost->SerializeFrom(&cutIn));
}

} // namespace
