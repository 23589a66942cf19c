// Virtual objects: activation and rebuilds, what CollectInside counts
// (touching edges, hidden actors, heights), the random target point, the
// terrain by name, the map record by version, the save record and the
// network delta.

#include "AreaTestFixture.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "ge_baselib/BLRandom.h"

#include <vector>

namespace
{

class VirtualObjectTest : public AreaTest
{
protected:
    // Builds an area in the scene and brings it up to date in one go: both branches below end in a
    // call that rebuilds it, so the tests query the result without a Refresh of their own.
    EVirtualObject* MakeArea(std::initializer_list<std::pair<float, float>> points, float height = 512.0f)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        EPolygon outline;
        Outline(outline, points);
        area->SetOutline(outline);
        // 512 is the height a new area already has, as the first test reads from its box. It has
        // an exact float value, so comparing with != is reliable here.
        if (height != 512.0f)
            area->SetHeight(height);
        else
            area->UpdateRouter();
        return area;
    }
    EVirtualObject* Square1000() { return MakeArea({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}); }
    // The counter belongs to the shared route finder and is not reset here, so tests must compare
    // differences, not absolute values.
    int32_t RouterUpdates() const { return ERouteFinder::GetInstance()->GetVirtualObjectUpdateCount(); }
};

// Rebuilds are observed through the router's update counter: one for the first Refresh, none for a
// second Refresh without changes, one more for SetHeight.
TEST_F(VirtualObjectTest, TheFirstRebuildActivatesAndFewerThanThreePointsDeactivate)
{
    auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
    EXPECT_FALSE(area->IsActive());
    EPolygon outline;
    Square(outline, 0, 0, 1000, 1000);
    area->SetOutline(outline);
    // Read after SetOutline, so that the difference measures the Refresh alone.
    const int32_t before = RouterUpdates();
    area->Refresh();
    EXPECT_TRUE(area->IsActive());
    EXPECT_EQ(RouterUpdates(), before + 1);
    EXPECT_FLOAT_EQ(area->GetBoxMax().z, 512.0f);
    // nothing moved: no rebuild
    area->Refresh();
    EXPECT_EQ(RouterUpdates(), before + 1);
    // the height forces one
    area->SetHeight(100.0f);
    // One update from the first Refresh and one from SetHeight; the Refresh between them added
    // none.
    EXPECT_EQ(RouterUpdates(), before + 2);
    EXPECT_FLOAT_EQ(area->GetBoxMax().z, 100.0f);

    // two points: inactive, out of the grid, nothing collected
    Place(new EObject(), kit::Vector(10, 10, 0), kit::Vector(20, 20, 50));
    // This diagonal still runs through the object just placed at 10..20, so an empty result below
    // comes from the inactive area and not from a lack of candidates.
    Outline(outline, {{0, 0}, {1000, 1000}});
    area->SetOutline(outline);
    area->Refresh();
    EXPECT_FALSE(area->IsActive());
    area->CollectInside(kActorObject);
    EXPECT_TRUE(area->GetInside().empty());
    // (500, 500) is the middle of the former square. The area would still be listed in this cell
    // if the rebuild had not taken it out of the grid.
    EXPECT_TRUE(
        mScene->GetGrid().GetCellActors(SceneGrid::CellIndex(500), SceneGrid::CellIndex(500)).empty());
}

// Each case puts one person's box against the square 0..1000 with the default height of 512 and
// asks whether the area collects it.
TEST_F(VirtualObjectTest, CollectInsideCountsTouchingEdgesAndSkipsHiddenActors)
{
    struct Case
    {
        const char* what;
        kit::Vector lo, hi;
        bool hidden;
        bool found;
    };
    // The rejected boxes fail for different reasons: "beside it" starts one unit past the edge at
    // 1000, "around the outline" has no corner inside and crosses no edge, and "above" begins at
    // 600, over the top at 512.
    const Case cases[] = {
        {"inside", {400, 400, 0}, {500, 500, 100}, false, true},
        {"hidden inside", {400, 400, 0}, {500, 500, 100}, true, false},
        // touches the outline's corner (1000, 1000) with its own corner
        {"touching a corner", {1000, 1000, 0}, {1100, 1100, 100}, false, true},
        // its left edge lies on the outline's right edge (parallel edges
        // never count); its bottom edge starts on it
        {"flush along an edge", {1000, 400, 0}, {1100, 500, 100}, false, true},
        {"beside it", {1001, 400, 0}, {1100, 500, 100}, false, false},
        {"around the outline", {-100, -100, 0}, {1100, 1100, 100}, false, false},
        {"above", {400, 400, 600}, {500, 500, 700}, false, false},
    };
    EVirtualObject* area = Square1000();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* person = Place(new EPerson(), c.lo, c.hi);
        if (c.hidden)
            person->Hide();
        // The call has to start from an empty list: "inside" leaves a person in it, and the next
        // case expects to find nothing.
        area->CollectInside(kActorPerson);
        EXPECT_EQ(!area->GetInside().empty(), c.found);
        // The person must be gone before the next round, otherwise "hidden inside" would find the
        // visible one left from "inside".
        mScene->GetGrid().RemoveActor(person, true);
        mScene->RemoveActor(person);
        (void)0;
    }
}

// The legs cover 1000 * 10 + 10 * 990 = 19900 of the box's 1000000 square units, about two
// percent. Random points therefore often miss the outline, and the area has to fall back to its
// first point.
TEST_F(VirtualObjectTest, AThinLShapeGivesATargetInsideOrItsFirstPoint)
{
    // an L of 10-unit legs in a 1000 square box: most draws miss
    EVirtualObject* area = MakeArea({{0, 0}, {1000, 0}, {1000, 10}, {10, 10}, {10, 1000}, {0, 1000}});
    // The box is replaced by hand to give it a floor of -40. Each target must then come back with
    // z = -40, which shows that the height is taken from the box and not from the outline or the
    // vector passed in.
    area->ResetBoundingBox();
    area->ExtendBoundingBox(0, 0, -40);
    area->ExtendBoundingBox(1000, 1000, 500);
    int32_t inside = 0;
    int32_t fallback = 0;
    // A fixed seed repeats the same draws in each run, which the two counts at the end rely on.
    BLSRand(7);
    for (int32_t i = 0; i < 200; ++i)
    {
        const kit::Vector at = area->GetCommandTargetPosition(nullptr, EVirtualObject::kTargetRandomInside,
                                                              kit::Vector(0, 0, 0));
        EXPECT_FLOAT_EQ(at.z, -40.0f);
        // (0, 0) is the first outline point, and a target exactly on it is counted as the
        // fallback.
        if (at.x == 0.0f && at.y == 0.0f)
            ++fallback;
        else
        {
            EXPECT_TRUE(area->GetOutline().IsPointInside(at.x, at.y)) << at.x << " " << at.y;
            ++inside;
        }
    }
    // Both outcomes have to occur, or one of the two branches above would have gone unchecked.
    EXPECT_GT(inside, 0);
    EXPECT_GT(fallback, 0);
}

TEST_F(VirtualObjectTest, TerrainByNameAndTheEditorKeepsItsSelectionShown)
{
    EVirtualObject* area = Square1000();
    area->SetTerrainType(BLString("Water"));
    EXPECT_EQ(area->GetTerrainName(), BLString("Water"));
    EXPECT_TRUE(area->IsWater());
    // unknown and empty names change nothing
    area->SetTerrainType(BLString("Lava"));
    area->SetTerrainType(BLString());
    EXPECT_EQ(area->GetTerrainName(), BLString("Water"));

    // With an editor present and this area selected, SetActive(false) is expected to leave the
    // area active.
    GetEditorHooks().editorExists = [] { return true; };
    GetEditorHooks().selectedVirtualObject = [area]() -> EActor* { return area; };
    area->SetActive(false);
    EXPECT_TRUE(area->IsActive());
    // The editor still exists here, so the lost selection alone makes the same call work.
    GetEditorHooks().selectedVirtualObject = []() -> EActor* { return nullptr; };
    area->SetActive(false);
    EXPECT_FALSE(area->IsActive());
    area->SetActive(true);
    EXPECT_TRUE(area->IsActive());
}

// The record is the actor part, the version, the height, the terrain name, the outline, three flag
// bytes and the dust file name. The older layouts are pieced together from slices of a current
// record.
TEST_F(VirtualObjectTest, MapRecordByVersion)
{
    EVirtualObject* area = Square1000();
    area->SetName(BLWString(u"pond"));
    area->SetHeight(300.0f);
    area->SetTerrainType(BLString("Water"));
    area->mFootprints = true;
    area->mSnowEffects = true;
    area->mDustEffects = true;
    area->mDustEffectFile = BLString("mod:/Emitters/dust.xml");
    const std::string record = MapRecordOf(*area);

    EVirtualObject copy;
    bool atEnd = false;
    ASSERT_TRUE(ReadMapRecord(copy, record, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_FLOAT_EQ(copy.GetHeight(), 300.0f);
    EXPECT_EQ(copy.GetTerrainName(), BLString("Water"));
    EXPECT_TRUE(copy.mFootprints && copy.mSnowEffects && copy.mDustEffects);
    EXPECT_EQ(copy.mDustEffectFile, BLString("mod:/Emitters/dust.xml"));
    EXPECT_TRUE(copy.IsActive());
    // Writing the copy again must give the same bytes, which also covers what is not compared one
    // by one, such as the name and the outline.
    EXPECT_EQ(MapRecordOf(copy), record);

    // older versions stop before their later fields
    EActor base(kActorVirtualObject);
    // A plain actor of the same type and name writes the same leading part, so its size tells
    // where the area's own fields begin. The name has to match because its length counts.
    base.SetName(BLWString(u"pond"));
    const size_t actorBytes = MapRecordOf(base).size();
    const std::string head = record.substr(0, actorBytes);
    // Four bytes, the five letters of "Water" and one more byte: 10 in all.
    const size_t terrainBytes = 4 + 5 + 1;
    // The outline starts 18 bytes after the actor part (8 for version and height, 10 for the
    // terrain) and ends 30 bytes before the end: 3 flags and 4 + 22 + 1 for the file name.
    const std::string outline = record.substr(actorBytes + 8 + terrainBytes,
                                              record.size() - actorBytes - 8 - terrainBytes - 3 -
                                                  (4 + std::string("mod:/Emitters/dust.xml").size() + 1));
    struct Case
    {
        int32_t version;
        bool footprints, snow, dust;
    };
    // 257 added the terrain name, 258 the footprints byte and 259 the snow byte; fields a version
    // lacks must stay false.
    for (const Case& c : {Case{256, false, false, false}, Case{257, false, false, false},
                          Case{258, true, false, false}, Case{259, true, true, false}})
    {
        SCOPED_TRACE(c.version);
        RecordBytes body;
        body.Int(c.version).Float(150.0f);
        if (c.version >= 257)
            body.Narrow("Street");
        std::string bytes = head + body.Str() + outline;
        if (c.version >= 258)
            bytes += RecordBytes().Byte(1).Str();
        if (c.version >= 259)
            bytes += RecordBytes().Byte(1).Str();
        EVirtualObject old;
        ASSERT_TRUE(ReadMapRecord(old, bytes, &atEnd));
        // Reading a field the version lacks would run past the bytes, and skipping one it has
        // would leave some over. Success together with atEnd rules out both.
        EXPECT_TRUE(atEnd);
        EXPECT_FLOAT_EQ(old.GetHeight(), 150.0f);
        EXPECT_EQ(old.mFootprints, c.footprints);
        EXPECT_EQ(old.mSnowEffects, c.snow);
        EXPECT_EQ(old.mDustEffects, c.dust);
        EXPECT_EQ(old.GetOutline().GetPointCount(), 4);
    }

    // a damaged outline fails the record and leaves the object
    EVirtualObject damaged;
    damaged.SetName(BLWString(u"before"));
    // The outline begins at actorBytes + 18, so this cut leaves just two bytes of it.
    EXPECT_FALSE(ReadMapRecord(damaged, record.substr(0, actorBytes + 20)));
    // The actor part with the name "pond" was complete, yet it must not be applied: a record is
    // taken as a whole or not at all.
    EXPECT_EQ(damaged.GetName(), BLWString(u"before"));
    EXPECT_EQ(damaged.GetOutline().GetPointCount(), 0);
}

TEST_F(VirtualObjectTest, SaveRecordRoundTrip)
{
    EVirtualObject* area = Square1000();
    area->SetHeight(220.0f);
    area->SetTerrainType(BLString("Road"));
    area->mFootprints = true;
    area->mDustEffects = true;
    area->mDustEffectFile = BLString("dust.xml");
    // the record carries the identifier: the copy stays out of the scene
    EVirtualObject copy;
    ASSERT_TRUE(SaveRoundTrip(*area, copy));
    EXPECT_FLOAT_EQ(copy.GetHeight(), 220.0f);
    EXPECT_EQ(copy.GetTerrainName(), BLString("Road"));
    EXPECT_TRUE(copy.mFootprints);
    // The one flag left unset; it would show flags that were swapped or merged in the record.
    EXPECT_FALSE(copy.mSnowEffects);
    EXPECT_TRUE(copy.mDustEffects);
    EXPECT_EQ(copy.mDustEffectFile, BLString("dust.xml"));
    EXPECT_TRUE(copy.IsActive());
    // The box is not just the default one of 512: it has been rebuilt from the height that was
    // read.
    EXPECT_FLOAT_EQ(copy.GetBoxMax().z, 220.0f);
}

// The server compares itself with `last`, the state it sent most recently. A delta must reach the
// client and also update `last`, after which nothing is left to send.
TEST_F(VirtualObjectTest, TheDeltaCarriesTerrainAndActivity)
{
    StartGame(0);
    EVirtualObject* server = Square1000();
    server->SetTerrainType(BLString("Road"));
    EVirtualObject last;
    last.SetTerrainType(BLString("Road"));
    // Three points are enough for an active area, so `last` starts out active like the server.
    Outline(last.GetOutline(), {{0, 0}, {1000, 0}, {1000, 1000}});
    last.Refresh();
    server->SetNetCopy(&last);
    EVirtualObject* client = Square1000();
    client->SetTerrainType(BLString("Road"));

    // With 0 as second argument NetWriteDelta writes nothing and only reports: 0 when nothing
    // differs from `last`, 2 after either of the changes below.
    const auto check = [&]
    {
        EMemoryArchive probe;
        const int32_t priority = server->NetWriteDelta(&probe, 0);
        EXPECT_EQ(probe.GetSize(), 0);
        return priority;
    };
    const auto send = [&]
    {
        EMemoryArchive out;
        const int32_t result = server->NetWriteDelta(&out, 1);
        EMemoryArchive in(*out.GetStream());
        client->NetReadDelta(&in);
        EXPECT_FALSE(in.HasReadFailed());
        return result;
    };
    // Brings client and `last` level with the server first, so that later results come from one
    // change each.
    send();
    EXPECT_EQ(check(), 0);

    server->SetTerrainType(BLString("TLRed"));
    EXPECT_EQ(check(), 2);
    // Read after the server's own change, because server and client share one route finder. The
    // single update counted below is then the client's.
    const int32_t terrainUpdates = ERouteFinder::GetInstance()->GetTerrainUpdateCount();
    EXPECT_EQ(send(), 1);
    EXPECT_EQ(client->GetTerrainName(), BLString("TLRed"));
    EXPECT_EQ(last.GetTerrainName(), BLString("TLRed"));
    EXPECT_EQ(ERouteFinder::GetInstance()->GetTerrainUpdateCount(), terrainUpdates + 1);
    EXPECT_EQ(check(), 0);

    server->SetActive(false);
    EXPECT_EQ(check(), 2);
    EXPECT_EQ(send(), 1);
    EXPECT_FALSE(client->IsActive());
    EXPECT_FALSE(last.IsActive());
    EXPECT_EQ(check(), 0);
    // `last` is a local and ends with this function while the server remains in the scene, so the
    // pointer has to be cleared first.
    server->SetNetCopy(nullptr);
}

} // namespace
