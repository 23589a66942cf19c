/*
 * Runs single passes of the scene on small hand-built scenes and compares counters, collections
 * and recorded draws with exact expected values. The fixture puts objects into the scene and its
 * grid, supplies entities it owns itself, and answers occlusion queries from a table the tests
 * fill in. Recording doubles take the place of real units, paths and stopping points, so a test
 * can tell how often a pass called them. The application hooks and the main render context are
 * global, so set-up and tear-down put them back around each test. Most occlusion tests need the
 * same order: start a game, install the hooks, make cells visible, place units, then run the pass.
 */
#include "../SceneTestFixture.h"
#include "../world/WorldTestGround.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/EStoppingPoint.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EDecal.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitVisibilityObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Global state that outlives a test, so the overlay test turns it back off right after the one
// draw that needs it.
extern ConsoleVar k7_showpaths;

namespace
{

// Doubles that count their render effect refreshes and overlays.
template <typename Base>
class Recording : public Base
{
public:
    // Counts the call and still runs the real refresh, so a test can check the entity's state as
    // well as the number of refreshes.
    void RefreshRenderEffect() override
    {
        ++refreshes;
        Base::RefreshRenderEffect();
    }
    // Unlike the refresh, this does not forward to the base. The overlay test counts boxes and
    // lines in the frame exactly, and drawing by the base class could add to them.
    void DrawEditorOverlay() override { ++overlays; }
    int32_t refreshes = 0;
    int32_t overlays = 0;
};
using RecordingVehicle = Recording<EVehicle>;
using RecordingPerson = Recording<EPerson>;
using RecordingOpenHouse = Recording<EOpenHouse>;

// Draws nothing and keeps the selection argument of each call, so the size of the list is the
// number of draws and its entries tell how the path was drawn.
class RecordingPath : public EPath
{
public:
    void DebugDraw(bool selected) override { draws.push_back(selected); }
    std::vector<bool> draws;
};

class RecordingStoppingPoint : public EStoppingPoint
{
public:
    // The overridden method is const, which is why the counter has to be mutable.
    void DrawAreas() const override { ++areas; }
    mutable int32_t areas = 0;
};

// Shared ground for the tests below. Objects passed to the scene are cleared by it, while their
// entities belong to the fixture; objects hold plain pointers to those entities, so the scene must
// be emptied first.
class ScenePassesTest : public SceneTest
{
protected:
    // The passes read the main view's frustum: every test starts from the
    // view as the program first has it, whatever earlier tests left there.
    void SetUp() override
    {
        SceneTest::SetUp();
        kit::GetMainRenderContext() = kit::RenderContext();
    }
    // The order matters. The hooks go first because the occlusion hook captures this fixture. The
    // scene is cleared before the entities its objects point at are freed, and the base comes last
    // because the scene is still needed until then.
    void TearDown() override
    {
        GetSceneAppHooks() = SceneAppHooks();
        mScene->Clear();
        mEntities.clear();
        SceneTest::TearDown();
    }

    // The renderer's occlusion answers by owner; an owner that is not
    // listed is seen.
    void InstallOcclusion()
    {
        SceneAppHooks& hooks = GetSceneAppHooks();
        hooks.hasOcclusionQueries = [] { return true; };
        // The query is counted before the look-up, so owners missing from the table count too.
        // Tests use the total to prove that a pass asked nothing at all.
        hooks.isOccluded = [this](const void* owner, const kit::BoundingBox&)
        {
            ++mQueries;
            const auto it = mHidden.find(owner);
            return it != mHidden.end() && it->second;
        };
    }

    // The cells around the origin (x and y within -1000 ... 1000) visible.
    void ShowOriginArea()
    {
        // A failed ASSERT in a helper only leaves the helper; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(mScene->GetGrid().UpdateVisibleArea(
            kit::Vector(-1000.0f, -1000.0f, 0.0f), kit::Vector(1000.0f, -1000.0f, 0.0f),
            kit::Vector(1000.0f, 1000.0f, 0.0f), kit::Vector(-1000.0f, 1000.0f, 0.0f)));
    }

    // The list holds pointers to the entities, so when it grows the entities themselves stay where
    // they are and pointers handed out earlier remain valid.
    kit::Entity* NewEntity()
    {
        mEntities.push_back(std::make_unique<kit::Entity>());
        return mEntities.back().get();
    }

    // Registers the object at the position with a box of 100 units and an
    // entity, and enters it into the grid.
    template <typename T>
    T* Place(T* object, float x, float y, bool withEntity = true)
    {
        // Position, box and entity are complete before the object is registered and entered into
        // the grid. For x = 100 the box runs from 50 to 150, and its height from 0 to 100.
        object->SetPosition(kit::Vector(x, y, 0.0f, 1.0f));
        object->ExtendBoundingBox(kit::Vector(x - 50.0f, y - 50.0f, 0.0f),
                                  kit::Vector(x + 50.0f, y + 50.0f, 100.0f));
        if (withEntity)
            object->SetEntity(NewEntity());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns the object.
        EXPECT_EQ(mScene->AddActor(object, false), object);
        mScene->GetGrid().InsertActor(object);
        return object;
    }

public:
    // Public because the case table further down calls it through a ScenePassesTest reference from
    // inside a derived test class, where protected access would not compile. Function type 1 makes
    // the vehicle one that takes part in the occlusion pass; the civil case resets it to 0.
    RecordingVehicle* SquadVehicle(float x = 0.0f, float y = 0.0f)
    {
        auto* vehicle = Place(new RecordingVehicle(), x, y);
        vehicle->SetFunctionType(1);
        return vehicle;
    }
    // The role must differ from the civilian one for the person to take part in the occlusion
    // pass.
    RecordingPerson* SquadPerson(float x = 0.0f, float y = 0.0f)
    {
        auto* person = Place(new RecordingPerson(), x, y);
        person->SetRole(2);
        return person;
    }

public:
    // Keyed by the address of the owner. An entry set to false counts as seen, just like a missing
    // one, so a test can flip a unit back without erasing it.
    std::map<const void*, bool> mHidden;
    int32_t mQueries = 0;
    std::vector<std::unique_ptr<kit::Entity>> mEntities;
};

// --- occlusion ---

TEST_F(ScenePassesTest, OcclusionCountsToFourAndBackRefreshingAtTheCrossingOfThree)
{
    StartGame(0);
    InstallOcclusion();
    ShowOriginArea();
    RecordingVehicle* vehicle = SquadVehicle(100.0f, 100.0f);
    mHidden[vehicle] = true;

    // hidden: counts 1, 2, 3, 4, 4; only the step from 3 to 4 refreshes
    const int32_t hiddenCounts[] = {1, 2, 3, 4, 4};
    // Running totals, not refreshes per pass: the second 1 means that staying at the cap of 4
    // causes no further refresh.
    const int32_t hiddenRefreshes[] = {0, 0, 0, 1, 1};
    for (int32_t i = 0; i < 5; ++i)
    {
        mScene->UpdateOcclusion();
        EXPECT_EQ(vehicle->mOcclusionCounter, hiddenCounts[i]) << i;
        EXPECT_EQ(vehicle->refreshes, hiddenRefreshes[i]) << i;
    }
    // Reaching 4 marks the unit: its centre is stored as the occlusion point and its entity is put
    // in the foreground. Both are undone below once the unit has been seen again.
    EXPECT_TRUE(vehicle->mOcclusionPoint.IsNear(vehicle->GetCenter(), 0.001f));
    EXPECT_TRUE(vehicle->GetEntity()->GetAlwaysInForeGround());

    // seen again: 3 refreshes at once, then down to 0 without more
    mHidden[vehicle] = false;
    const int32_t seenCounts[] = {3, 2, 1, 0, 0};
    for (int32_t i = 0; i < 5; ++i)
    {
        mScene->UpdateOcclusion();
        EXPECT_EQ(vehicle->mOcclusionCounter, seenCounts[i]) << i;
        // The total is 2 from the first pass on: one refresh from the step 3 to 4 and one from the
        // step 4 to 3. The steps 2, 1 and 0 add none.
        EXPECT_EQ(vehicle->refreshes, 2) << i;
    }
    EXPECT_TRUE(vehicle->mOcclusionPoint.IsNear(EGenericObject::OffMapPoint(), 0.001f));
    EXPECT_FALSE(vehicle->GetEntity()->GetAlwaysInForeGround());
}

// Each unit starts marked at 4 and hidden. One that takes part stays at the cap of 4; one that
// does not falls to 0 in a single pass, where a unit merely seen again would go to 3.
TEST_F(ScenePassesTest, UnitsThatTakeNoPartLoseTheirMark)
{
    StartGame(0);
    InstallOcclusion();
    ShowOriginArea();
    struct Case
    {
        const char* what;
        // The units are made inside the loop rather than with the table, so that only the unit of
        // the current case is in the scene. The common return type lets vehicles and persons share
        // one table.
        std::function<EGenericObject*(ScenePassesTest&)> make;
        bool takesPart;
    };
    const Case cases[] = {
        {"squad vehicle above a tenth of its energy",
         [](ScenePassesTest& t)
         {
             auto* v = t.SquadVehicle();
             // Just above the limit, with the exact tenth as the next case: the limit itself is
             // excluded. With a maximum of 1000, a vehicle at 100.1 takes part and one at 100 does
             // not.
             v->mEnergy = v->mMaxEnergy * 0.1001f;
             return v;
         },
         true},
        {"squad vehicle at a tenth of its energy",
         [](ScenePassesTest& t)
         {
             auto* v = t.SquadVehicle();
             v->mEnergy = v->mMaxEnergy * 0.1f;
             return v;
         },
         false},
        {"civil vehicle",
         [](ScenePassesTest& t)
         {
             auto* v = t.SquadVehicle();
             v->SetFunctionType(0);
             return v;
         },
         false},
        {"wrecked squad vehicle",
         [](ScenePassesTest& t)
         {
             auto* v = t.SquadVehicle();
             v->mDestroyed = 1;
             return v;
         },
         false},
        {"squad vehicle that cannot be selected",
         [](ScenePassesTest& t)
         {
             auto* v = t.SquadVehicle();
             v->mSelectable = false;
             return v;
         },
         false},
        {"squad person", [](ScenePassesTest& t) { return t.SquadPerson(); }, true},
        {"squad person that cannot be selected",
         [](ScenePassesTest& t)
         {
             auto* p = t.SquadPerson();
             p->mSelectable = false;
             return p;
         },
         false},
        {"civilian",
         [](ScenePassesTest& t)
         {
             auto* p = t.SquadPerson();
             p->SetRole(kPersonRoleCivilian);
             return p;
         },
         false},
        {"squad person inside a vehicle",
         [](ScenePassesTest& t)
         {
             auto* p = t.SquadPerson();
             p->mInsideCount = 1;
             return p;
         },
         false},
    };
    for (const Case& c : cases)
    {
        EGenericObject* object = c.make(*this);
        object->mOcclusionCounter = 4;
        mHidden[object] = true;
        mScene->UpdateOcclusion();
        EXPECT_EQ(object->mOcclusionCounter, c.takesPart ? 4 : 0) << c.what;
        // Takes the unit out of the scene so that the next case runs on its own.
        mScene->RemoveActor(object);
    }
}

TEST_F(ScenePassesTest, DuringACutsceneOrCameraFlightNobodyIsMarkedAndMarkedUnitsAreReset)
{
    QOR::Game* game = StartGame(0);
    // The cutscene mode is switched on the mission, so the game needs one before the test can use
    // it.
    game->SetMission(new EMission());
    InstallOcclusion();
    ShowOriginArea();
    RecordingVehicle* marked = SquadVehicle();
    // One unit on each side of the mark. Both are hidden, so a counter that fails to rise during
    // the cutscene is due to the cutscene and not to the unit being seen.
    marked->mOcclusionCounter = 4;
    RecordingPerson* counting = SquadPerson();
    counting->mOcclusionCounter = 2;
    mHidden[marked] = true;
    mHidden[counting] = true;

    game->GetMission()->SetCutsceneMode(true);
    mScene->UpdateOcclusion();
    EXPECT_EQ(marked->mOcclusionCounter, 0);
    EXPECT_EQ(marked->refreshes, 1);
    // below the mark a counter stays where it was
    EXPECT_EQ(counting->mOcclusionCounter, 2);
    EXPECT_EQ(mQueries, 0);

    game->GetMission()->SetCutsceneMode(false);
    // Counting resumes from the values left behind: the reset unit goes from 0 to 1, the other
    // from 2 to 3. One more pass gives 2 and 4, which swaps their roles for the camera flight.
    mScene->UpdateOcclusion();
    EXPECT_EQ(marked->mOcclusionCounter, 1);
    EXPECT_EQ(counting->mOcclusionCounter, 3);
    mScene->UpdateOcclusion();
    ASSERT_EQ(counting->mOcclusionCounter, 4);
    ASSERT_EQ(counting->refreshes, 1);

    // a camera flight counts as a cutscene
    mScene->AddCameraFlight(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 60.0f, 0.0f), 10.0f, false,
                            false);
    // A short camera step is run before the pass, and the assertion below makes sure the flight
    // has really become the current one.
    mScene->UpdateCamera(0.01f);
    ASSERT_NE(mScene->GetCurrentCameraFlight(), nullptr);
    // The passes between the cutscene and the flight did ask the renderer, so the count is
    // compared with its value from here and not with 0.
    const int32_t queries = mQueries;
    mScene->UpdateOcclusion();
    // The unit marked since the cutscene drops from 4 to 0 with its second refresh, while the one
    // at 2 is below the mark and keeps its count.
    EXPECT_EQ(counting->mOcclusionCounter, 0);
    EXPECT_EQ(counting->refreshes, 2);
    EXPECT_EQ(marked->mOcclusionCounter, 2);
    EXPECT_EQ(mQueries, queries);
}

TEST_F(ScenePassesTest, OcclusionLeavesCountersAloneWithoutQueriesOrOffTheVisibleCells)
{
    StartGame(0);
    ShowOriginArea();
    RecordingVehicle* vehicle = SquadVehicle();
    vehicle->mOcclusionCounter = 4;
    mHidden[vehicle] = true;

    // a renderer without occlusion queries: nothing happens
    mScene->UpdateOcclusion();
    EXPECT_EQ(vehicle->mOcclusionCounter, 4);
    // Here the hooks exist but report no query support. The second hook would answer "seen", so a
    // pass that asked it anyway would lower the counter to 3 and be noticed.
    GetSceneAppHooks().hasOcclusionQueries = [] { return false; };
    GetSceneAppHooks().isOccluded = [](const void*, const kit::BoundingBox&) { return false; };
    mScene->UpdateOcclusion();
    EXPECT_EQ(vehicle->mOcclusionCounter, 4);

    // with queries, a unit with an entity on a cell out of view is skipped;
    // one without an entity takes part but is never hidden
    InstallOcclusion();
    // 5000 lies well outside the visible area of 1000 around the origin. The unit is listed as
    // hidden and already at 4, so its unchanged counter shows only that it was not reset or
    // counted down.
    RecordingVehicle* away = SquadVehicle(5000.0f, 5000.0f);
    away->mOcclusionCounter = 4;
    mHidden[away] = true;
    RecordingVehicle* bare = Place(new RecordingVehicle(), 5000.0f, 5000.0f, false);
    bare->SetFunctionType(1);
    bare->mOcclusionCounter = 4;
    mScene->UpdateOcclusion();
    EXPECT_EQ(away->mOcclusionCounter, 4);
    // The unit without an entity is processed although its cell is out of view: it steps from 4 to
    // 3, which crosses the mark and costs one refresh.
    EXPECT_EQ(bare->mOcclusionCounter, 3);
    EXPECT_EQ(bare->refreshes, 1);
    EXPECT_EQ(vehicle->mOcclusionCounter, 4);
}

// --- decal visibility groups ---

class DecalGroupTest : public ScenePassesTest
{
protected:
    void SetUp() override
    {
        ScenePassesTest::SetUp();
        InstallFlatGround(0.0f);
    }
    // Mirrors the set-up: the ground goes while the scene still exists, and the base then clears
    // the decals.
    void TearDown() override
    {
        ClearGround();
        ScenePassesTest::TearDown();
    }

    // A 64 x 64 decal at (x, y), registered and in the grid.
    EDecal* Decal(float x, float y)
    {
        // Size and position are set before the rebuild. A decal at x = 200 reaches from 168 to
        // 232, which is where the box limits in the tests come from.
        EDecal* decal = EActor::AsDecal(mScene->CreateDecal());
        EXPECT_NE(decal, nullptr);
        decal->SetWidth(64.0f);
        decal->SetHeight(64.0f);
        decal->SetPosition(kit::Vector(x, y, 0.0f, 1.0f));
        decal->Rebuild();
        return decal;
    }
    // Membership is judged by the member's mesh object inside the owner's visibility object. An
    // owner without a visibility object has no group, so the answer is false.
    static bool InGroupOf(const EDecal* member, const EDecal* owner)
    {
        return owner->GetVisibilityObject() != nullptr &&
               owner->GetVisibilityObject()->Contains(member->GetMeshObject().get());
    }
};

// The decals are created in the order A, B, C, and the test expects the first of them to own the
// group.
TEST_F(DecalGroupTest, ThreeCloseDecalsShareTheGroupOfTheLowestId)
{
    EDecal* a = Decal(0.0f, 0.0f);
    EDecal* b = Decal(200.0f, 0.0f);
    EDecal* c = Decal(0.0f, 300.0f);
    // far from every other decal: no group
    EDecal* d = Decal(6000.0f, 6000.0f);
    // Holding the shared pointer keeps the old visibility object alive, so the later comparison
    // cannot be fooled by a new object at the same address.
    const std::shared_ptr<kit::VisibilityObject> ownOfD = d->GetVisibilityObject();
    ASSERT_NE(ownOfD, nullptr);

    mScene->GroupDecalVisibility();

    for (const EDecal* decal : {a, b, c})
    {
        EXPECT_TRUE(InGroupOf(decal, a));
        // A stamp of -1 is what a decal has after being put into a group; the lone decal D must
        // end with another value.
        EXPECT_EQ(decal->mQueryStamp, -1);
    }
    EXPECT_EQ(a->GetVisibilityObject()->GetVisTestFlags(), 257u);
    EXPECT_EQ(a->GetVisibilityObject()->GetObjectCount(), 3);
    // the box, relative to A, reaches both corners of B and C
    const kit::BoundingBox& box = a->GetMeshObject()->GetVisibilityBoundingBox();
    // A reaches to -32 on its own near side, B to 200 + 32 = 232 in x, and C to 300 + 32 = 332 in
    // y.
    EXPECT_LE(box.min.x, -32.0f);
    EXPECT_GE(box.max.x, 232.0f);
    EXPECT_GE(box.max.y, 332.0f);

    EXPECT_EQ(d->GetVisibilityObject(), ownOfD);
    EXPECT_EQ(ownOfD->GetObjectCount(), 1);
    EXPECT_NE(d->mQueryStamp, -1);
    EXPECT_EQ(ownOfD->GetVisTestFlags(), kit::VisibilityObject::kTestFrustum);
}

TEST_F(DecalGroupTest, ADecalFoundByTwoQueriesEndsInTheLastGroup)
{
    // A's query reaches B but not C; C's query reaches B but not A
    EDecal* a = Decal(0.0f, 0.0f);
    // B is 560 from A and 540 from C, while A and C are 1100 apart, so only B lies within reach of
    // both.
    EDecal* b = Decal(560.0f, 0.0f);
    EDecal* c = Decal(1100.0f, 0.0f);

    mScene->GroupDecalVisibility();

    EXPECT_TRUE(InGroupOf(a, a));
    // The group of C is formed after that of A and takes B over, so B is in one group and not in
    // both.
    EXPECT_FALSE(InGroupOf(b, a));
    EXPECT_TRUE(InGroupOf(b, c));
    EXPECT_TRUE(InGroupOf(c, c));
    EXPECT_NE(a->GetVisibilityObject(), c->GetVisibilityObject());
    // A's box still covers B
    EXPECT_GE(a->GetMeshObject()->GetVisibilityBoundingBox().max.x, 592.0f);
    // C's box reaches back to B's far corner, relative to C
    EXPECT_LE(c->GetMeshObject()->GetVisibilityBoundingBox().min.x, 528.0f - 1100.0f);
    // A counts as grouped as well, although its only partner has moved on to C.
    for (const EDecal* decal : {a, b, c})
        EXPECT_EQ(decal->mQueryStamp, -1);
}

// --- ambient emitters ---

class AmbientEmitterTest : public ScenePassesTest
{
protected:
    // A square ambient polygon of the sound from (x, y) to (x + 512, y + 512).
    EAmbientPolygon* Polygon(float x, float y, const char* sound, bool hidden = false)
    {
        EAmbientPolygon* polygon = EActor::AsAmbientPolygon(mScene->CreateAmbientPolygon());
        EXPECT_NE(polygon, nullptr);
        EPolygon& outline = polygon->GetPolygon();
        outline.AddPoint(kit::Vector(x, y, 0.0f), false);
        outline.AddPoint(kit::Vector(x + 512.0f, y, 0.0f), false);
        outline.AddPoint(kit::Vector(x + 512.0f, y + 512.0f, 0.0f), false);
        outline.AddPoint(kit::Vector(x, y + 512.0f, 0.0f), false);
        polygon->SetSoundName(BLWString(sound));
        if (hidden)
            polygon->Hide();
        return polygon;
    }
    // Reads the bits of the one cell that holds the point. The tests probe 256 units into a
    // polygon of 512, at its centre and away from the edges.
    int32_t BitsAt(float x, float y) const
    {
        return mScene->GetGrid().GetAmbientBits(SceneGrid::CellIndex(x), SceneGrid::CellIndex(y));
    }
};

TEST_F(AmbientEmitterTest, RebuiltFromThePolygonsLeavingHiddenOnesOut)
{
    Polygon(0.0f, 0.0f, "surf.wav");
    Polygon(2000.0f, 0.0f, "traffic.wav");
    Polygon(4000.0f, 0.0f, "SURF.WAV");
    Polygon(6000.0f, 0.0f, "birds.wav", true);
    // a stale bit that the rebuild clears
    mScene->GetGrid().AddAmbientPolygon(Polygon(8000.0f, 0.0f, "gone.wav", true), 0x80);

    mScene->RebuildAmbientEmitters();

    const EAmbientSoundManager* sounds = mScene->GetAmbientSounds();
    // Four names went in, two sounds come out: the hidden polygon adds none, and the two spellings
    // of surf differ only in case and count as one.
    ASSERT_EQ(sounds->GetSoundCount(), 2);
    EXPECT_EQ(sounds->GetSoundName(0), BLWString("surf.wav"));
    EXPECT_EQ(sounds->GetSoundName(1), BLWString("traffic.wav"));
    // Sound number n has the bit 1 << n, so surf as number 0 gives 1 and traffic as number 1 gives
    // 2.
    EXPECT_EQ(BitsAt(256.0f, 256.0f), 1);
    EXPECT_EQ(BitsAt(2256.0f, 256.0f), 2);
    // the second polygon of a name shares its bit
    EXPECT_EQ(BitsAt(4256.0f, 256.0f), 1);
    EXPECT_EQ(BitsAt(6256.0f, 256.0f), 0);
    EXPECT_EQ(BitsAt(8256.0f, 256.0f), 0);
    // A point in the gap between the first polygon, which ends at 512, and the second, which
    // starts at 2000.
    EXPECT_EQ(BitsAt(1256.0f, 256.0f), 0);
}

TEST_F(AmbientEmitterTest, RebuildingThePolysDropsAPolygonHiddenSince)
{
    EAmbientPolygon* surf = Polygon(0.0f, 0.0f, "surf.wav");
    Polygon(2000.0f, 0.0f, "traffic.wav");
    mScene->RebuildAmbientEmitters();
    ASSERT_EQ(BitsAt(256.0f, 256.0f), 1);

    surf->Hide();
    // The sounds are numbered anew as well, not just the cells cleared: with surf gone, traffic
    // moves from number 1 to 0 and its bit from 2 to 1.
    mScene->RebuildAmbientPolys();
    EXPECT_EQ(BitsAt(256.0f, 256.0f), 0);
    // traffic is now the first sound
    EXPECT_EQ(BitsAt(2256.0f, 256.0f), 1);
    EXPECT_EQ(mScene->GetAmbientSounds()->GetSoundCount(), 1);
}

TEST_F(AmbientEmitterTest, AThirtyThirdSoundGetsNoBit)
{
    for (int32_t i = 0; i < 33; ++i)
    {
        const std::string name = "sound" + std::to_string(i) + ".wav";
        // Polygons 512 wide at steps of 600 leave gaps of 88 units, so they do not overlap. The
        // first starts at -16000 and the last at -16000 + 32 * 600 = 3200.
        Polygon(-16000.0f + static_cast<float>(i) * 600.0f, 0.0f, name.c_str());
    }
    mScene->RebuildAmbientEmitters();
    EXPECT_EQ(mScene->GetAmbientSounds()->GetSoundCount(), 32);
    // Number 31 uses the top bit of the 32-bit mask. The cast is needed because the grid returns
    // the mask as a signed value.
    EXPECT_EQ(BitsAt(-16000.0f + 31 * 600.0f + 256.0f, 256.0f), static_cast<int32_t>(0x80000000u));
    // The sound past the limit is dropped from the list and from the grid alike, and does not wrap
    // round to the bit of the first sound.
    EXPECT_EQ(BitsAt(-16000.0f + 32 * 600.0f + 256.0f, 256.0f), 0);
}

// --- visible object entities ---

TEST_F(ScenePassesTest, VisibleObjectEntitiesOfEachKind)
{
    EntityCollection collection;
    // Nothing collected gives false. This is checked first without a visible area and then with
    // visible cells that hold no objects.
    EXPECT_FALSE(mScene->CollectVisibleObjectEntities(&collection));
    ShowOriginArea();
    EXPECT_FALSE(mScene->CollectVisibleObjectEntities(&collection));

    EPrototype plain(0, BLWString(), BLWString(u"plain.k7p"), EPrototype::LoadMode::kNoLoad);
    EPrototype flagged(0, BLWString(), BLWString(u"flagged.k7p"), EPrototype::LoadMode::kNoLoad);
    // This default flag keeps an object out of the collection together with its child entities,
    // even though it stands in view.
    flagged.SetDefaultObjectFlags(0x10);

    auto* object = Place(new EObject(&plain), 0.0f, 0.0f);
    // The empty slot checks that a null child is passed over; the same is done below for a wheel
    // of the vehicle and a door of the open house.
    object->mChildEntities = {NewEntity(), nullptr};
    auto* skipped = Place(new EHouse(&flagged), 100.0f, 0.0f);
    skipped->mChildEntities = {NewEntity()};
    auto* house = Place(new EHouse(), 200.0f, 0.0f);
    auto* vehicle = Place(new EVehicle(), 0.0f, 200.0f);
    vehicle->mChildEntities = {NewEntity()};
    // One part of each kind is filled, at a different index each time, so that a loop covering
    // only the first slot would miss entities.
    vehicle->mDoorParts[1].mEntity = NewEntity();
    vehicle->mWheelParts[2].mEntity = NewEntity();
    vehicle->mSuperstructureParts[3].mEntity = NewEntity();
    vehicle->mWheelParts[4].mEntity = nullptr;
    vehicle->mEquipmentEntities = {NewEntity()};
    // an entity hidden from every render context is left out
    kit::Entity* invisible = NewEntity();
    invisible->SetVisibleBitmask(0);
    vehicle->mEquipmentEntities.push_back(invisible);
    auto* person = Place(new EPerson(), 200.0f, 200.0f);
    person->mAttachmentEntities[0] = NewEntity();
    person->mAttachmentEntities[1] = NewEntity();
    auto* openHouse = Place(new EOpenHouse(), -200.0f, 0.0f);
    openHouse->mChildEntities = {NewEntity()};
    openHouse->mWallModels[4].mEntity = NewEntity();
    openHouse->mDoorModels[5].mEntity = NewEntity();
    openHouse->mDoorModels[6].mEntity = nullptr;
    openHouse->mCeilingModel.mEntity = NewEntity();
    auto* far = Place(new EObject(), 8000.0f, 8000.0f);

    ASSERT_TRUE(mScene->CollectVisibleObjectEntities(&collection));

    const std::vector<kit::Entity*> expected = {
        object->GetEntity(),
        object->mChildEntities[0],
        house->GetEntity(),
        vehicle->GetEntity(),
        vehicle->mChildEntities[0],
        vehicle->mDoorParts[1].mEntity,
        vehicle->mWheelParts[2].mEntity,
        vehicle->mSuperstructureParts[3].mEntity,
        vehicle->mEquipmentEntities[0],
        person->GetEntity(),
        person->mAttachmentEntities[0],
        person->mAttachmentEntities[1],
        openHouse->GetEntity(),
        openHouse->mChildEntities[0],
        openHouse->mWallModels[4].mEntity,
        openHouse->mDoorModels[5].mEntity,
        openHouse->mCeilingModel.mEntity,
    };
    // The exact count catches extra entries that are not named below, such as a null pointer or an
    // entity of a part that should be empty.
    EXPECT_EQ(collection.GetCount(), static_cast<int32_t>(expected.size()));
    for (kit::Entity* entity : expected)
        EXPECT_TRUE(collection.Contains(entity));
    EXPECT_FALSE(collection.Contains(skipped->GetEntity()));
    EXPECT_FALSE(collection.Contains(skipped->mChildEntities[0]));
    EXPECT_FALSE(collection.Contains(invisible));
    EXPECT_FALSE(collection.Contains(far->GetEntity()));
    // the objects go before the prototypes they point at
    mScene->Clear();
}

// --- render lists ---

TEST_F(ScenePassesTest, RenderListsCollectFlaggedObjectsAndLiquidsInView)
{
    auto* flagged = Place(new EObject(), 0.0f, 0.0f);
    flagged->mTranslucent = true;
    auto* unflagged = Place(new EObject(), 100.0f, 0.0f);
    auto* noEntity = Place(new EObject(), 200.0f, 0.0f, false);
    // Flagged like the first object but without an entity, so it has nothing to contribute to the
    // list.
    noEntity->mTranslucent = true;

    // the application keeps a water render list: the liquids join it
    GetSceneAppHooks().keepsWaterRenderList = [] { return true; };
    EPolygon square;
    square.SetRecordUndo(false);
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}})
        square.AddPoint(x, y, 0.0f, false);
    ELiquid* shown = EActor::AsLiquid(mScene->CreateLiquid());
    shown->SetPolygon(square, true);
    // Uses the same square as the visible liquid, so only the visibility switch can explain why it
    // is left out.
    ELiquid* off = EActor::AsLiquid(mScene->CreateLiquid());
    off->SetPolygon(square, true);
    off->SetVisible(false);
    // never built: nothing to draw
    mScene->CreateLiquid();

    // the frustum of the main context before any camera moves sees every box
    // that is valid
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        // The same scene is collected twice: the counts must still be 1 in the second frame, which
        // shows that results do not pile up from frame to frame.
        mScene->CollectRenderLists();
        EXPECT_EQ(mScene->GetExtraRenderCollection().GetCount(), 1) << frame;
        EXPECT_TRUE(mScene->GetExtraRenderCollection().Contains(flagged->GetEntity()));
        EXPECT_FALSE(mScene->GetExtraRenderCollection().Contains(unflagged->GetEntity()));
        EXPECT_EQ(mScene->GetLiquidCollection().GetCount(), 1) << frame;
        EXPECT_TRUE(mScene->GetLiquidCollection().Contains(shown->GetMeshObject()));
    }
}

// --- editor overlays ---

TEST_F(ScenePassesTest, EditorOverlaysDrawOnlyInTheEditorAndObeyTheViewFlags)
{
    auto* person = Place(new RecordingPerson(), 0.0f, 0.0f);
    auto* vehicle = Place(new RecordingVehicle(), 100.0f, 0.0f);
    auto* house = Place(new RecordingOpenHouse(), 200.0f, 0.0f);
    auto* point = new RecordingStoppingPoint();
    mScene->AddActor(point, false);
    auto* path = new RecordingPath();
    mScene->AddActor(path, false);
    EPrototype marker(0, BLWString(), BLWString(u"emitter.k7p"), EPrototype::LoadMode::kNoLoad);
    // A prototype marked as a particle is what gives its object a marker. The crate placed beside
    // it has no such mark and must not add a box.
    marker.SetParticle(true);
    auto* marked = Place(new EObject(&marker), 300.0f, 0.0f);
    EPrototype model(0, BLWString(), BLWString(u"crate.k7p"), EPrototype::LoadMode::kNoLoad);
    Place(new EObject(&model), 400.0f, 0.0f);

    // in game without k7_showpaths nothing is drawn
    StartGame(0);
    mScene->DrawEditorOverlays();
    EXPECT_EQ(person->overlays + vehicle->overlays + house->overlays + point->areas, 0);
    EXPECT_TRUE(path->draws.empty());
    k7_showpaths.SetBool(true);
    mScene->DrawEditorOverlays();
    k7_showpaths.SetBool(false);
    // The path is the only overlay the console variable brings up in game, and it is drawn as not
    // selected.
    EXPECT_EQ(path->draws, std::vector<bool>{false});
    // The game has to be gone before the editor is entered, since the same scene is now checked in
    // the other mode.
    QOR::Game::Destroy();

    EnterEditor();
    uint32_t flags = 0;
    // Captures the variable by reference, so assigning to it later changes what the next draw sees
    // without installing the hook again.
    GetEditorHooks().viewFlags = [&flags] { return flags; };
    // The frame record may already hold draws, so the checks below measure what is added to these
    // sizes.
    const size_t boxesBefore = kit::GetRenderer().GetCurrentFrame().boxes.size();
    const size_t linesBefore = kit::GetRenderer().GetCurrentFrame().lines.size();
    mScene->DrawEditorOverlays();
    EXPECT_EQ(person->overlays, 1);
    EXPECT_EQ(vehicle->overlays, 1);
    EXPECT_EQ(house->overlays, 1);
    EXPECT_EQ(point->areas, 1);
    // One draw from the game with the console variable set and one from this pass.
    EXPECT_EQ(path->draws.size(), 2u);
    // one marker: a 60-unit box around the object and its two axis lines
    const kit::FrameRecord& frame = kit::GetRenderer().GetCurrentFrame();
    // The marker object stands at (300, 0, 0), so the box spans 270 to 330 in x and 30 units to
    // each side in y and z. The lines end 40 units up and 10 units along x.
    ASSERT_EQ(frame.boxes.size(), boxesBefore + 1);
    EXPECT_TRUE(frame.boxes.back().box.min.IsNear(kit::Vector(270.0f, -30.0f, -30.0f), 0.001f));
    EXPECT_TRUE(frame.boxes.back().box.max.IsNear(kit::Vector(330.0f, 30.0f, 30.0f), 0.001f));
    ASSERT_EQ(frame.lines.size(), linesBefore + 2);
    EXPECT_TRUE(frame.lines[linesBefore].end.IsNear(kit::Vector(300.0f, 0.0f, 40.0f), 0.001f));
    EXPECT_TRUE(frame.lines[linesBefore + 1].end.IsNear(kit::Vector(310.0f, 0.0f, 0.0f), 0.001f));

    EXPECT_EQ(frame.boxes.back().color, 0xFFFFFFFFu);
    // the local player's selection draws the marker in the selection colour
    marked->Select(0);
    mScene->DrawEditorOverlays();
    // The frame is held by reference and collects across passes, so the second marker follows the
    // first and their colours can be compared.
    ASSERT_EQ(frame.boxes.size(), boxesBefore + 2);
    EXPECT_EQ(frame.boxes.back().color, 0xFF00FF00u);
    EXPECT_NE(frame.boxes.back().color, frame.boxes[boxesBefore].color);

    // markers, stopping points and paths each have their view flag
    flags = 0x1000 | 0x1 | 0x2000;
    mScene->DrawEditorOverlays();
    // Persons obey none of these three flags and are drawn a third time, while points, paths and
    // markers keep their earlier counts.
    EXPECT_EQ(person->overlays, 3);
    EXPECT_EQ(point->areas, 2);
    EXPECT_EQ(path->draws.size(), 3u);
    EXPECT_EQ(frame.boxes.size(), boxesBefore + 2);
    // the editor's page may keep the paths hidden too
    flags = 0;
    // With the flags back at 0 the page alone holds the paths back: their count stays at 3, while
    // the stopping point is drawn again.
    GetEditorHooks().pageShowsPaths = [] { return false; };
    mScene->DrawEditorOverlays();
    EXPECT_EQ(path->draws.size(), 3u);
    EXPECT_EQ(point->areas, 3);
    // the objects go before the prototypes they point at
    mScene->Clear();
}

// --- identifier look-up ---

TEST_F(ScenePassesTest, GenericObjectIdIsItsKeyOrMinusOne)
{
    auto* object = Place(new EObject(), 0.0f, 0.0f);
    // Lives on the stack and is never added to the scene, so the look-up has to report it as
    // unknown.
    EObject stranger;
    EXPECT_EQ(mScene->GetGenericObjectId(object), object->GetId());
    EXPECT_GE(object->GetId(), 0);
    EXPECT_EQ(mScene->GetGenericObjectId(&stranger), -1);
    EXPECT_EQ(mScene->GetGenericObjectId(nullptr), -1);
}

} // namespace
