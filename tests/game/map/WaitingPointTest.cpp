// Waiting points: defaults of old map records, deactivation of civil and
// gazer points in a game, the waiting list (a stranger, vanished persons),
// the seat look-up, the grid box, the landing-stage marker on land and
// water, undo and redo of editor setters, and the save record.

#include "../SceneTestFixture.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EditorHooks.h"
#include "platform/kit/KitMeshBuffer.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

class WaitingPointTest : public SceneTest
{
protected:
    // Recorder, hooks and terrain table are global and would leak into the next test. They are
    // cleared before the scene goes, since a hook may still refer to a local of the finished test,
    // as the counter in the undo test does.
    void TearDown() override
    {
        SetEditorUndoRecorder(nullptr);
        GetEditorHooks() = EditorHooks();
        ETerrainTable::Destroy();
        SceneTest::TearDown();
    }

    // The kind is written directly to the field before SetPosition, so whatever the setter
    // triggers already sees the final kind.
    EWaitingPoint* MakePoint(int32_t kind, const kit::Vector& at = kit::Vector(0, 0, 0))
    {
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        point->mKind = kind;
        point->SetPosition(at);
        return point;
    }

    // A civilian of behaviour 0 bound to the point.
    EPerson* WaitingCivilian(EWaitingPoint* point)
    {
        // The link runs both ways: the role stores the point's id and the point's list holds the
        // person. Tests check the two sides separately, since deactivation may clear one and keep
        // the other.
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleCivilian);
        // The cast is valid only because the civilian role was set on the line before.
        static_cast<PersonRoleCivilian*>(person->GetRole())->SetWaitingPoint(point);
        point->AddWaiting(person);
        return person;
    }
    // Returns the id of the point the person is bound to, or -1 for none. The person must have the
    // civilian role, as the cast is unchecked.
    static int32_t BoundPoint(const EPerson* person)
    {
        return static_cast<const PersonRoleCivilian*>(person->GetRole())->mWaitingPointRef;
    }

    // A map record of the given version with the fields it carries.
    static std::string Record(const std::string& actorPart, int32_t version)
    {
        std::string bytes = actorPart;
        // Values are appended as they lie in memory, in the machine's own byte order and without
        // padding between them.
        auto put = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
        auto putFloat = [&put](float f) { put(&f, 4); };
        auto putInt = [&put](int32_t i) { put(&i, 4); };
        putInt(version);
        // Direction (0, 1, 0), position (10, 20, 30) and radius 250, present in every version.
        for (float f : {0.0f, 1.0f, 0.0f, 10.0f, 20.0f, 30.0f, 250.0f})
            putFloat(f);
        if (version >= 257)
        {
            // Points are active by default, so storing 0 shows whether the flag was really read.
            const uint8_t active = 0;
            put(&active, 1);
            putInt(4);
        }
        if (version >= 258)
        {
            // Probability, then duration. Version 259 appends the variance of the duration and 260
            // the catchment radius.
            putFloat(0.25f);
            putFloat(8.0f);
        }
        if (version >= 259)
            putFloat(1.5f);
        if (version >= 260)
            putFloat(900.0f);
        return bytes;
    }
    // The leading part that each actor record shares, taken from a blank actor of the same type.
    // Its size also marks where the waiting point's own fields begin.
    std::string ActorPart()
    {
        EActor blank(kActorWaitingPoint);
        return MapRecordOf(blank);
    }

    // Owns the prototypes handed to objects as plain pointers. They are freed with the fixture,
    // after TearDown has run.
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

// Fields that a version does not carry must keep their defaults, and the reader must consume
// exactly the bytes that are there.
TEST_F(WaitingPointTest, MapRecordsOfEveryVersionFillWhatTheyCarry)
{
    const std::string actor = ActorPart();
    struct Case
    {
        int32_t version;
        bool active;
        int32_t kind;
        float probability, duration, variance, catchment;
    };
    // The 256 row shows the defaults: active, kind 0, probability 1, duration 5, variance 3 and
    // catchment radius 100. Each later row replaces those its version stores.
    for (const Case& c :
         {Case{256, true, 0, 1.0f, 5.0f, 3.0f, 100.0f}, Case{257, false, 4, 1.0f, 5.0f, 3.0f, 100.0f},
          Case{258, false, 4, 0.25f, 8.0f, 3.0f, 100.0f}, Case{260, false, 4, 0.25f, 8.0f, 1.5f, 900.0f}})
    {
        SCOPED_TRACE(c.version);
        EWaitingPoint point;
        // Starts at -1 so that the 0 expected below can only come from the read.
        int64_t left = -1;
        ASSERT_TRUE(ReadMapRecord(point, Record(actor, c.version), &left));
        EXPECT_EQ(left, 0);
        EXPECT_FLOAT_EQ(point.GetDirection().y, 1.0f);
        EXPECT_FLOAT_EQ(point.GetPosition().z, 30.0f);
        EXPECT_FLOAT_EQ(point.GetRadius(), 250.0f);
        EXPECT_EQ(point.IsActive(), c.active);
        EXPECT_EQ(point.mKind, c.kind);
        EXPECT_FLOAT_EQ(point.GetProbability(), c.probability);
        EXPECT_FLOAT_EQ(point.mDuration, c.duration);
        EXPECT_FLOAT_EQ(point.mDurationVariance, c.variance);
        EXPECT_FLOAT_EQ(point.GetCatchmentRadius(), c.catchment);
    }

    // the writer writes the 260 layout, which reads back
    EWaitingPoint written;
    ASSERT_TRUE(ReadMapRecord(written, Record(actor, 260)));
    EXPECT_EQ(MapRecordOf(written).substr(actor.size()), Record(actor, 260).substr(actor.size()));

    // newer versions and short records are refused
    EWaitingPoint refused;
    // 261 is one past the newest layout.
    EXPECT_FALSE(ReadMapRecord(refused, Record(actor, 261)));
    EXPECT_TRUE(mConsole->Has("?Invalid waiting point version"));
    EXPECT_FALSE(ReadMapRecord(refused, Record(actor, -1)));
    const std::string full = Record(actor, 260);
    // Two bytes short cuts through the last float, the catchment radius, after everything else
    // could be read.
    EXPECT_FALSE(ReadMapRecord(refused, full.substr(0, full.size() - 2)));
    // Still the default and not the 250 from the record, so a failed read applies nothing, not
    // even the fields before the cut.
    EXPECT_FLOAT_EQ(refused.GetRadius(), 100.0f);
}

// Both points lose their waiting list, but only the gazer's person loses the reference to the
// point; the one at the civil point stays bound to it.
TEST_F(WaitingPointTest, DeactivationInAGameReleasesOnlyGazers)
{
    StartGame(0);
    EWaitingPoint* civil = MakePoint(EWaitingPoint::kCivilWait);
    EWaitingPoint* gazer = MakePoint(EWaitingPoint::kGazerTarget, kit::Vector(2000, 0, 0));
    EPerson* sitting = WaitingCivilian(civil);
    EPerson* watching = WaitingCivilian(gazer);

    civil->SetActive(false);
    EXPECT_EQ(civil->GetWaitingCount(), 0);
    EXPECT_EQ(BoundPoint(sitting), civil->GetId());

    gazer->SetActive(false);
    EXPECT_EQ(gazer->GetWaitingCount(), 0);
    EXPECT_EQ(BoundPoint(watching), -1);

    // reactivation only sets the flag
    gazer->SetActive(true);
    EXPECT_TRUE(gazer->IsActive());
    // The person released earlier does not come back with the activation.
    EXPECT_EQ(gazer->GetWaitingCount(), 0);
}

TEST_F(WaitingPointTest, WaitingListKeepsOrderAndSkipsVanishedActors)
{
    EWaitingPoint* point = MakePoint(EWaitingPoint::kBusStop);
    auto* first = new EPerson();
    auto* second = new EPerson();
    auto* stranger = new EPerson();
    for (EPerson* person : {first, second, stranger})
        ASSERT_EQ(mScene->AddActor(person, false), person);
    point->AddWaiting(first);
    point->AddWaiting(second);

    // Removing someone who never waited reports false and leaves the list as it was.
    EXPECT_FALSE(point->RemoveWaiting(stranger));
    EXPECT_EQ(point->GetWaitingCount(), 2);

    // the first one leaves the scene while waiting
    mScene->RemoveActor(first);
    // The list still has an entry for the first person, but that actor can no longer be found in
    // the scene, so it is passed over and the second one is returned.
    EXPECT_EQ(point->PopFirstWaiting(), second);
    EXPECT_EQ(point->PopFirstWaiting(), nullptr);
}

TEST_F(WaitingPointTest, SeatIsTheObjectWhoseFileEndsInSeat)
{
    // Puts an object into the scene whose prototype has the given file name, since the seat is
    // recognised by that name.
    auto objectWithFile = [this](const char16_t* file, const kit::Vector& at)
    {
        auto* prototype =
            new EPrototype(EPrototype::kTypeObject, BLWString(u"Park"), BLWString(u"bench"), BLWString(file));
        mPrototypes.emplace_back(prototype);
        auto* object = new EObject(prototype);
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetPosition(at);
        return object;
    };
    struct Case
    {
        const char16_t* file;
        bool found;
    };
    // The match ignores case and applies to the end of the file name: "_seat" in a folder does not
    // count, nor does the ending ".k7". "a.k7p" is shorter than the ending looked for, which the
    // comparison has to cope with.
    for (const Case& c : {Case{u"mod:Prototypes/Objects/Park/bench_SEAT.k7p", true},
                          Case{u"mod:Prototypes/Objects/Park/bench_seat.k7p", true},
                          Case{u"mod:Prototypes/Objects/_seat/bench.k7p", false}, Case{u"_seat.k7", false},
                          Case{u"a.k7p", false}})
    {
        SCOPED_TRACE(BLWString(c.file).ToNarrow().GetText());
        // The seat of an earlier case would otherwise be found again by the cases that expect
        // none.
        mScene->Clear();
        EObject* seat = objectWithFile(c.file, kit::Vector(20, 0, 0));
        EWaitingPoint* point = MakePoint(EWaitingPoint::kSeating);
        point->FindSeat();
        EXPECT_EQ(point->GetLinkedObjectId(), c.found ? seat->GetId() : -1);
        EXPECT_EQ(point->HasSeat(), c.found);
    }
}

TEST_F(WaitingPointTest, GridBoxCoversTheLargerRadius)
{
    EWaitingPoint* point = MakePoint(EWaitingPoint::kGazerLocation, kit::Vector(100, 200, 0));
    point->SetRadius(100.0f);
    point->SetCatchmentRadius(2000.0f);
    // the catchment radius takes effect with the next refresh
    point->Refresh();
    // Centre minus or plus the catchment radius: 100 - 2000 = -1900 and 200 + 2000 = 2200. The
    // smaller radius of 100 has no part in it.
    EXPECT_FLOAT_EQ(point->GetBoxMin().x, -1900.0f);
    EXPECT_FLOAT_EQ(point->GetBoxMax().y, 2200.0f);
    EXPECT_FLOAT_EQ(point->GetBoxMin().z, -2000.0f);
    // This spot is 1800 from the point: inside the catchment radius, far outside the radius of
    // 100.
    EXPECT_TRUE(mScene->GetGrid().CollectActorsNearPoint(1900, 200, 0, 10, kActorWaitingPoint));
    EXPECT_EQ(mScene->GetGrid().GetResultCount(), 1);
}

TEST_F(WaitingPointTest, LandingMarkerOnLandAndOnWater)
{
    EWaitingPoint* point = MakePoint(EWaitingPoint::kFmbLandingStage, kit::Vector(-3000, 0, 0));
    point->SetCatchmentRadius(300.0f);

    // all land: every tenth of the 361 samples, no chord
    point->ShowLandingMarker(true, false);
    ASSERT_TRUE(point->GetMarkerMesh());
    // Samples 0, 10 ... 360 make 37 squares of two triangles each, 222 vertices.
    EXPECT_EQ(point->GetMarkerMesh()->GetVertexCount(), 37 * 6);
    // a square of 40, 5 above the ground
    const kit::Vector corner = point->GetMarkerMesh()->GetVertexPosition(0);
    // Sample 0 lies straight along +x at -3000 + 300 = -2700, and the corner is half a side, 20,
    // before it.
    EXPECT_FLOAT_EQ(corner.x, -3000.0f + 300.0f - 20.0f);
    // The ground is looked up under the middle of the square, not under the corner.
    EXPECT_FLOAT_EQ(corner.z, mScene->GetGrid().GetGroundHeight(kit::Vector(-2700, 0, 32000)) + 5.0f);
    // Holding the pointer keeps the first mesh alive, so an equal address later proves that it is
    // the same mesh and not a new one in its place.
    const std::shared_ptr<kit::MeshBuffer> built = point->GetMarkerMesh();

    // inverted: nothing is in water, nothing collected, the mesh stays
    point->ShowLandingMarker(true, true);
    EXPECT_TRUE(point->IsMarkerInverted());
    EXPECT_EQ(point->GetMarkerMesh(), built);

    point->ShowLandingMarker(false, true);
    EXPECT_FALSE(point->GetMarkerMesh());
}

TEST_F(WaitingPointTest, LandingMarkerClosesTheShoreWithAChord)
{
    mDir.Write("terrain.xml", "<terrains><terrain name=\"Water\"><boat value=\"1\"/></terrain></terrains>");
    ETerrainTable* table = ETerrainTable::Create();
    ASSERT_TRUE(table->Load(FSDevice::ToOsPath(PathOf("terrain.xml")).c_str()));
    auto* lake = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
    lake->SetTerrainType(BLString("Water"));
    EPolygon& outline = lake->GetOutline();
    outline.SetRecordUndo(false);
    // The shore at x = 255.9 cuts the circle used below between two tenths: at 50 degrees x = 150
    // + 200 * 0.643 = 278.6 is in the lake, at 60 degrees x = 250 is not.
    outline.AddPoint(255.9f, -1000.0f, 0.0f, false);
    outline.AddPoint(3000.0f, -1000.0f, 0.0f, false);
    outline.AddPoint(3000.0f, 2000.0f, 0.0f, false);
    outline.AddPoint(255.9f, 2000.0f, 0.0f, false);
    // The outline is edited in place and no Refresh follows, so the box has to be set by hand
    // before the lake enters the grid.
    lake->ExtendBoundingBox(255.9f, -1000.0f, -100.0f);
    lake->ExtendBoundingBox(3000.0f, 2000.0f, 100.0f);
    mScene->GetGrid().InsertActor(lake);
    // Has to come after the insertion, as the marking can only cover water that the grid knows.
    mScene->GetGrid().MarkWater();

    // a circle of 200 round (150, 400) whose right part lies in the lake
    EWaitingPoint* point = MakePoint(EWaitingPoint::kFmbLandingStage, kit::Vector(150, 400, 0));
    point->SetCatchmentRadius(200.0f);
    point->ShowLandingMarker(true, true);
    ASSERT_TRUE(point->GetMarkerMesh());
    // the wet tenths 0..50 and 310..360, and 17 along the shore
    EXPECT_EQ(point->GetMarkerMesh()->GetVertexCount(), (12 + 17) * 6);
}

TEST_F(WaitingPointTest, UndoAndRedoExchangeTheEditedValues)
{
    EnterEditor();
    // Static because the recorder below captures nothing and must still reach the list. It
    // outlives the test, hence the clear on the next line.
    static std::vector<std::unique_ptr<EditorUndoRecord>> records;
    records.clear();
    SetEditorUndoRecorder(
        [](EditorUndoRecord* record)
        {
            // The recorder takes ownership of the record.
            records.emplace_back(record);
            return static_cast<int32_t>(records.size());
        });
    int32_t refreshed = 0;
    GetEditorHooks().onWaitingPointEdited = [&refreshed] { ++refreshed; };

    EWaitingPoint* point = MakePoint(EWaitingPoint::kCivilWait);
    // Drops whatever setting up the point recorded, so the single record expected below is that of
    // Move.
    records.clear();
    // Written directly to the field, without a setter. The later checks show that Undo leaves such
    // a value alone.
    point->mDurationVariance = 7.0f;
    point->Move(10.0f, 0.0f, 0.0f);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0]->GetName().GetText(), "Edit WaitingPoint : Move");
    EXPECT_EQ(records[0]->GetMemorySize(), 252);

    point->mDurationVariance = 1.0f;
    records[0]->Undo();
    EXPECT_FLOAT_EQ(point->GetPosition().x, 0.0f);
    // the variance is not part of the snapshot
    EXPECT_FLOAT_EQ(point->mDurationVariance, 1.0f);
    records[0]->Redo();
    EXPECT_FLOAT_EQ(point->GetPosition().x, 10.0f);
    // Counted since the hook was installed, so two is the total over creating, moving, undoing and
    // redoing.
    EXPECT_EQ(refreshed, 2);
    // the editor's sphere follows the point
    ASSERT_TRUE(point->GetSphereObject());
    EXPECT_FLOAT_EQ(point->GetSphereObject()->GetPosition().x, 10.0f);
    // Freed while the point still exists; the static list would otherwise keep its records beyond
    // the scene.
    records.clear();
}

TEST_F(WaitingPointTest, SaveRecordDropsVanishedActorsAndRefusesHugeCounts)
{
    StartGame(0);
    EWaitingPoint* point = MakePoint(EWaitingPoint::kBusStop, kit::Vector(5, 6, 7));
    point->SetRadius(80.0f);
    point->SetProbability(0.75f);
    auto* staying = new EPerson();
    auto* leaving = new EPerson();
    ASSERT_EQ(mScene->AddActor(staying, false), staying);
    ASSERT_EQ(mScene->AddActor(leaving, false), leaving);
    point->AddWaiting(leaving);
    point->AddWaiting(staying);
    // Written while both persons are in the scene, so the bytes name both. The one who has left
    // must be dropped on reading.
    const std::string bytes = SaveRecordOf(*point);
    mScene->RemoveActor(leaving);

    EWaitingPoint back;
    ASSERT_TRUE(ReadSaveRecord(back, bytes));
    EXPECT_EQ(back.mKind, EWaitingPoint::kBusStop);
    EXPECT_FLOAT_EQ(back.GetRadius(), 80.0f);
    EXPECT_FLOAT_EQ(back.GetProbability(), 0.75f);
    EXPECT_FLOAT_EQ(back.GetPosition().y, 6.0f);
    EXPECT_EQ(back.GetWaitingIds(), std::vector<int32_t>{staying->GetId()});

    // a count of waiting actors the bytes cannot hold
    point->mWaiting.assign(50000, staying->GetId());
    // 50000 ids take 200000 bytes. Half of the record keeps the count but lacks many of the ids it
    // announces.
    const std::string many = SaveRecordOf(*point);
    EWaitingPoint refused;
    EXPECT_FALSE(ReadSaveRecord(refused, many.substr(0, many.size() / 2)));
    EXPECT_EQ(refused.GetWaitingCount(), 0);
    // The default kind, although the record says kBusStop: the refused read has changed nothing.
    EXPECT_EQ(refused.mKind, EWaitingPoint::kCivilWait);
}

} // namespace
