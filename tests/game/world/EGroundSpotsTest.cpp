/*
 * Checks the three kinds of ground decal, EBloodSpot, EBurnedSpot and ETrackPrint, through their
 * life: placing, updating, filling vertices, drawing in batches and saving. The tests often set
 * public fields directly to reach a state, then call Update, FillVertices or a save round trip and
 * compare the result with hand-computed numbers. Time comes from the game clock once StartGame has
 * been called; otherwise an update advances 0.05 s, so expected update counts are seconds times
 * 20. A spot is registered with the scene's icon renderer, which groups spots by texture, and the
 * tests look into those groups to see who is registered.
 */
#include "game/world/EGroundSpots.h"
#include "../SceneTestFixture.h"
#include "WorldRecordHelpers.h"
#include "WorldTestGround.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/SceneAppHooks.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace
{

// One written vertex, read back through a layout.
struct Vertex
{
    kit::Vector position;
    // Blood and burned spots carry their alpha in byte 3; a print writes its shade into all four
    // bytes.
    uint8_t colour[4] = {};
    float u = 0.0f;
    float v = 0.0f;
    kit::Vector normal;
    // Comes from the layout's second texture coordinate slot, which is where the spots store the
    // tangent.
    kit::Vector tangent;
};

// Decodes vertex `index` from a raw buffer using the offsets of `layout`. The layout must be the
// one the bytes were written with: the burned spot orders its fields differently from the other
// two, so fixed offsets would mix up colour and texture coordinates.
Vertex ReadVertex(const uint8_t* bytes, const kit::VertexLayout& layout, int32_t index)
{
    const uint8_t* at = bytes + static_cast<size_t>(index) * static_cast<size_t>(layout.stride);
    // The floats are copied out with memcpy because the byte buffer may not be read through a
    // float pointer.
    auto xyz = [&](int32_t offset)
    {
        float f[3];
        std::memcpy(f, at + offset, sizeof(f));
        return kit::Vector(f[0], f[1], f[2]);
    };
    Vertex out;
    out.position = xyz(layout.positionOffset);
    std::memcpy(out.colour, at + layout.colorOffset, 4);
    std::memcpy(&out.u, at + layout.texCoordOffset, 4);
    std::memcpy(&out.v, at + layout.texCoordOffset + 4, 4);
    out.normal = xyz(layout.normalOffset);
    out.tangent = xyz(layout.texCoord2Offset);
    return out;
}

// The six vertices a spot writes, with their layout.
std::vector<Vertex> Fill(EIconItem& spot, int32_t* triangles = nullptr)
{
    // The writer gets its stride from the spot itself, so the same helper serves the different
    // layouts.
    EIconVertexWriter writer(spot.GetVertexDescriptor().stride);
    // Starts at a value no real count can have, so a FillVertices that leaves the output untouched
    // shows up in the caller's triangle check.
    int32_t primitives = -1;
    const int32_t count = spot.FillVertices(writer, 0, -1, &primitives);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value and so does not compile
    // in a function that returns a vector.
    EXPECT_EQ(count, writer.GetCount());
    if (triangles != nullptr)
        *triangles = primitives;
    std::vector<Vertex> out;
    for (int32_t k = 0; k < count; ++k)
        out.push_back(ReadVertex(writer.GetData(), spot.GetVertexDescriptor(), k));
    return out;
}

// Adds to the scene fixture a camera with a known view, an optional sloped ground, and helpers
// that count updates and registrations. Spots are mostly locals of a test body, so they are
// destroyed, and unregistered, before TearDown runs.
class GroundSpotsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");
        // the main view looks along +x from x = -1000
        kit::GetMainCamera().SetPosition(kit::Vector(-1000.0f, 0.0f, 100.0f));
        // The position and the direction together decide the IsVisible results: a spot at x = 500
        // lies in front of the camera, one at x = -5000 behind it.
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3());
    }
    void TearDown() override
    {
        ClearGround();
        kit::GetShaderLibraryManager().Clear();
        // The hooks are global. Putting defaults back keeps the upscale hook that one test
        // installs from changing the effect parameters seen by the next.
        GetSceneAppHooks() = SceneAppHooks();
        SceneTest::TearDown();
    }

    // z = 100 + 0.01 x over the world
    static void InstallSlope()
    {
        // Neighbouring columns differ by 4 over a spacing of 400, which gives the slope of 0.01.
        // The three rows are equal, so the height does not depend on y.
        InstallPhysicsGround(3, 3, 400.0f, -400.0f, -400.0f, {-2, 2, 6, -2, 2, 6, -2, 2, 6});
    }
    // The expected terrain height on that slope. The tests add the lift of the spot kind to it:
    // 0.4 for blood, 2 for burned spots, 4 for prints.
    static float SlopeHeight(float x) { return 100.0f + 0.01f * x; }

    // The scene takes over the new person. The returned pointer is good until the scene removes
    // the person or is cleared, so tests must not use it after that.
    EPerson* AddPerson(const kit::Vector& position)
    {
        auto* person = new EPerson();
        person->SetPosition(position);
        mScene->AddActor(person, false);
        return person;
    }

    // Updates until the state differs from `state`; the number of updates,
    // or -1 after `limit`.
    template <typename Spot>
    static int32_t UpdatesWhileIn(Spot& spot, int32_t state, int32_t limit)
    {
        for (int32_t n = 1; n <= limit; ++n)
        {
            // An update that returns false would mean the spot had finished, which must not happen
            // while a state is being timed. The check is not fatal because this function returns a
            // value.
            EXPECT_TRUE(spot.Update());
            // The update that leaves the state is counted too, which is why a 60 s lifetime is
            // expected to take 1201 updates and not 1200.
            if (spot.mState != state)
                return n;
        }
        return -1;
    }

    // Gives null when the renderer has no group for the texture. A group stays behind with an
    // empty item list once its spots have gone, so null and empty are different findings.
    const EIconRenderer::Group* GroupOf(const BLString& texture) const
    {
        return mScene->GetIconRenderer()->FindGroup(texture);
    }
    // Counts by address how often the item is registered. A missing group counts as 0, so callers
    // can test for "not registered" without knowing whether the group exists; a result above 1
    // would reveal a double registration.
    static int32_t Count(const EIconRenderer::Group* group, const EIconItem* item)
    {
        return group == nullptr
                   ? 0
                   : static_cast<int32_t>(std::count(group->items.begin(), group->items.end(), item));
    }
};

// --- blood spots ---

TEST_F(GroundSpotsTest, BloodSpotWhoseOwnerStaysWaitsForIt)
{
    EPerson* owner = AddPerson(kit::Vector(500, 0, 0));
    EBloodSpot spot;
    spot.Place(owner, kit::Vector(500, 2, 0), 32.0f, 60.0f, false);
    EXPECT_EQ(spot.mOwnerId, owner->GetId());
    // The target is 2.5 times the radius passed in: 2.5 x 32 = 80. The spot starts at size 2
    // because the last argument, which makes it full size at once, is false.
    EXPECT_FLOAT_EQ(spot.mTargetSize, 80.0f);
    EXPECT_FLOAT_EQ(spot.mSize, 2.0f);
    EXPECT_FLOAT_EQ(spot.mLifetime, 60.0f);

    // no game: every update is one tick of 0.05 s
    ASSERT_TRUE(spot.Update());
    EXPECT_EQ(spot.mState, EBloodSpot::kGrowing);
    // One tick adds 5 x 0.05 = 0.25 to the size and 0.1 x 0.05 = 0.005 to the alpha.
    EXPECT_FLOAT_EQ(spot.mSize, 2.25f);
    EXPECT_FLOAT_EQ(spot.mAlpha, 0.005f);
    EXPECT_FLOAT_EQ(spot.mTime, 0.05f);

    // grows 5 a second to 80 (15.6 s) and fades in over 10 s, then waits
    const int32_t grown = UpdatesWhileIn(spot, EBloodSpot::kGrowing, 1000);
    // (80 - 2) / 0.25 = 312 steps. The tolerance of 2 absorbs the rounding that builds up when
    // many small floats are added.
    EXPECT_NEAR(grown, 312, 2);
    EXPECT_EQ(spot.mState, EBloodSpot::kWaitingForOwner);
    EXPECT_GE(spot.mSize, 80.0f);
    // Growth ends at the first step that reaches the target, so the size may pass 80 by a little,
    // but by no more than about one step of 0.25.
    EXPECT_LT(spot.mSize, 80.3f);
    EXPECT_FLOAT_EQ(spot.mAlpha, 1.0f);
    // the owner stays within 5: the spot waits, its clock stands still
    const float clock = spot.mTime;
    // 3000 updates are 150 s, far more than the lifetime of 60 s, so a clock that ran on while the
    // owner waits could not go unnoticed. The result -1 says the state never changed.
    EXPECT_EQ(UpdatesWhileIn(spot, EBloodSpot::kWaitingForOwner, 3000), -1);
    EXPECT_FLOAT_EQ(spot.mTime, clock);

    // the owner walks away: the lifetime starts
    owner->SetPosition(kit::Vector(520, 2, 0));
    ASSERT_TRUE(spot.Update());
    EXPECT_EQ(spot.mState, EBloodSpot::kLifetime);
    // The lifetime is measured from the moment the owner left, not from placing; the time spent
    // growing does not shorten it.
    EXPECT_FLOAT_EQ(spot.mWaitStart, spot.mTime);
    EXPECT_NEAR(UpdatesWhileIn(spot, EBloodSpot::kLifetime, 5000), 1201, 2);
    EXPECT_EQ(spot.mState, EBloodSpot::kFading);
    // fades out at 0.1 a second, then reports itself finished
    int32_t fading = 0;
    // Only updates that return true are counted. The limit turns a fade that never ends into a
    // failed test instead of a hang. From alpha 1 the fade needs 1 / 0.005 = 200 steps.
    while (spot.Update())
        ASSERT_LT(++fading, 1000);
    EXPECT_NEAR(fading, 201, 2);
    EXPECT_FLOAT_EQ(spot.mAlpha, 0.0f);
}

TEST_F(GroundSpotsTest, BloodSpotWhoseOwnerWalksAwayWhileGrowingStopsGrowing)
{
    EPerson* owner = AddPerson(kit::Vector(500, 0, 0));
    EBloodSpot spot;
    spot.Place(owner, kit::Vector(500, 0, 0), 32.0f, 60.0f, false);
    // Ten ticks bring the alpha to 10 x 0.005 = 0.05 and the size to 2 + 10 x 0.25 = 4.5. Both
    // must keep these values once the owner has gone.
    for (int32_t k = 0; k < 10; ++k)
        ASSERT_TRUE(spot.Update());
    EXPECT_NEAR(spot.mAlpha, 0.05f, 1e-5f);
    // A distance of 6 is just past the limit of 5.
    owner->SetPosition(kit::Vector(500, 6, 0));
    // steps "owner gone" and "finished waiting" run in the same update
    ASSERT_TRUE(spot.Update());
    EXPECT_EQ(spot.mState, EBloodSpot::kLifetime);
    EXPECT_NEAR(spot.mAlpha, 0.05f, 1e-5f);
    EXPECT_NEAR(spot.mSize, 4.5f, 1e-4f);

    // an owner that is deleted counts as gone
    EPerson* second = AddPerson(kit::Vector(0, 0, 0));
    EBloodSpot other;
    other.Place(second, kit::Vector(0, 0, 0), 32.0f, 60.0f, false);
    // The spot knows its owner by identifier, so a removed person is simply no longer found; the
    // spot goes on to its lifetime without touching the deleted object.
    mScene->RemoveActor(second);
    ASSERT_TRUE(other.Update());
    EXPECT_EQ(other.mState, EBloodSpot::kLifetime);
}

TEST_F(GroundSpotsTest, BloodSpotWithoutOwnerGrowsThenRunsItsLifetime)
{
    EBloodSpot spot;
    spot.Place(nullptr, kit::Vector(500, 0, 0), 32.0f, 60.0f, false);
    EXPECT_EQ(spot.mOwnerId, -1);
    struct Phase
    {
        int32_t state;
        int32_t updates;
    };
    // growing 312 (15.6 s), one to start the lifetime, 60 s, then the fade
    const Phase phases[] = {
        {EBloodSpot::kGrowing, 313}, {EBloodSpot::kWaitingForOwner, 1}, {EBloodSpot::kLifetime, 1201}};
    // One spot runs through the whole table, so the rows must stand in the order in which it
    // passes the states. A row out of order would end after a single update, because the spot
    // would not be in the state being timed.
    for (const Phase& phase : phases)
    {
        EXPECT_NEAR(UpdatesWhileIn(spot, phase.state, 5000), phase.updates, 2) << phase.state;
        if (phase.state == EBloodSpot::kGrowing)
        {
            EXPECT_FLOAT_EQ(spot.mAlpha, 1.0f);
            EXPECT_GE(spot.mSize, 80.0f);
        }
    }
    EXPECT_EQ(spot.mState, EBloodSpot::kFading);
    int32_t fading = 0;
    while (spot.Update())
        ASSERT_LT(++fading, 1000);
    EXPECT_NEAR(fading, 201, 2);
}

TEST_F(GroundSpotsTest, BloodSpotTakesItsStepFromTheGameClock)
{
    QOR::Game* game = StartGame(0);
    // 40 ticks of 0.05 s put the clock at 2 s. Placing must copy that time; starting from 0 would
    // make the first update count the two seconds before the spot existed.
    for (int32_t k = 0; k < 40; ++k)
        game->GetClock().Tick();
    EBloodSpot spot;
    // The target is 2.5 x 8 = 20, and the last argument lets the spot start there. The alpha still
    // begins at 0 and has to fade in.
    spot.Place(nullptr, kit::Vector(500, 0, 0), 8.0f, 60.0f, true);
    EXPECT_NEAR(spot.mTime, 2.0f, 1e-4f);
    // grown at once: the size is the target already
    EXPECT_FLOAT_EQ(spot.mSize, 20.0f);
    for (int32_t k = 0; k < 20; ++k)
        game->GetClock().Tick();
    // A single update covers the 20 ticks since placing: 1 s at 0.1 a second gives alpha 0.1. The
    // step follows the elapsed game time, not the number of updates.
    ASSERT_TRUE(spot.Update());
    EXPECT_NEAR(spot.mAlpha, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(spot.mSize, 20.0f);
    EXPECT_NEAR(spot.mTime, 3.0f, 1e-5f);
    // a clock that went back counts one tick
    spot.mTime = 100.0f;
    ASSERT_TRUE(spot.Update());
    // The negative difference of 3 - 100 is replaced by one tick, so the alpha gains 0.005. The
    // spot's time is then set back to the clock's 3 s and does not continue from 100.
    EXPECT_NEAR(spot.mAlpha, 0.105f, 1e-5f);
    EXPECT_NEAR(spot.mTime, 3.0f, 1e-5f);
}

// In the editor a spot lasts as long as its owner bleeds: Update copies the owner's position and
// returns false as soon as one of the bleeding conditions fails. The spot is placed away from the
// owner to show that the position really comes from the owner.
TEST_F(GroundSpotsTest, BloodSpotInTheEditorFollowsItsBleedingOwner)
{
    EnterEditor();
    EPerson* owner = AddPerson(kit::Vector(100, 200, 0));
    owner->mLifeState = 1;
    owner->mLeavesBloodSpots = true;
    owner->mInjuryKind = 2;
    EBloodSpot spot;
    spot.Place(owner, kit::Vector(0, 0, 0), 32.0f, 60.0f, true);
    ASSERT_TRUE(spot.Update());
    EXPECT_TRUE(spot.mPosition.IsNear(kit::Vector(100, 200, 0), 0.0f));
    owner->SetPosition(kit::Vector(300, 200, 0));
    ASSERT_TRUE(spot.Update());
    EXPECT_TRUE(spot.mPosition.IsNear(kit::Vector(300, 200, 0), 0.0f));

    struct Case
    {
        const char* what;
        std::function<void(EPerson&)> change;
    };
    const Case cases[] = {
        {"healthy", [](EPerson& p) { p.mLifeState = 0; }},
        {"no blood", [](EPerson& p) { p.mLeavesBloodSpots = false; }},
        {"kind 4", [](EPerson& p) { p.mInjuryKind = 4; }},
        {"kind 0", [](EPerson& p) { p.mInjuryKind = 0; }},
        {"entity removed", [](EPerson& p) { p.SetEntityRemoved(true); }},
    };
    // A fresh person and spot for each row keep one change from affecting the next. The update
    // before the change must succeed, so the later false can only come from the condition named in
    // the row.
    for (const Case& c : cases)
    {
        EPerson* bleeding = AddPerson(kit::Vector(0, 0, 0));
        bleeding->mLifeState = 2;
        bleeding->mLeavesBloodSpots = true;
        bleeding->mInjuryKind = 3;
        EBloodSpot other;
        other.Place(bleeding, kit::Vector(0, 0, 0), 32.0f, 60.0f, true);
        EXPECT_TRUE(other.Update()) << c.what;
        c.change(*bleeding);
        EXPECT_FALSE(other.Update()) << c.what;
    }
    // no owner, or an owner that is gone
    EBloodSpot lonely;
    lonely.Place(nullptr, kit::Vector(0, 0, 0), 32.0f, 60.0f, true);
    EXPECT_FALSE(lonely.Update());
    // the editor's clear deletes the owner
    mScene->Clear();
    EXPECT_FALSE(spot.Update());
}

TEST_F(GroundSpotsTest, BloodSpotTexturesAreDrawnAtRandomAndRegistered)
{
    // A fixed seed makes the random draws, and with them the set of textures found, the same in
    // each run.
    BLSRand(7);
    std::set<std::string> textures;
    for (int32_t k = 0; k < 60; ++k)
    {
        // The texture is drawn and the spot registered by the constructor, before any Place. The
        // object dies at the end of the loop body, which is what the check for empty groups
        // further down relies on.
        EBloodSpot spot;
        textures.insert(spot.mTexture.GetText());
        const EIconRenderer::Group* group = GroupOf(spot.mTexture);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(Count(group, &spot), 1);
        EXPECT_EQ(group->buffer->GetDefaultTechnique()->GetEffectName(), "dirtspot");
    }
    EXPECT_EQ(textures, (std::set<std::string>{"bloodspot01.dds", "bloodspot02.dds", "bloodspot03.dds"}));
    // every spot unregistered when it was destroyed
    for (const std::string& texture : textures)
        EXPECT_TRUE(GroupOf(BLString(texture.c_str()))->items.empty()) << texture;

    // the turn is a whole number of degrees about the vertical
    EBloodSpot turned;
    turned.Place(nullptr, kit::Vector(0, 0, 0), 32.0f, 60.0f, false);
    // The heading is in radians and is converted so that it can be compared with its nearest whole
    // number. The small tolerance covers the way through sine and cosine.
    const float degrees = HeadingFromVector(turned.mAxisV) * 180.0f / kBLPi;
    EXPECT_NEAR(degrees, std::round(degrees), 1e-3f);
    // The two axes must stay perpendicular and level, or the quad would be skewed or tilted before
    // the ground heights are applied.
    EXPECT_NEAR(turned.mAxisU.Dot(turned.mAxisV), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(turned.mAxisU.z, 0.0f);
}

TEST_F(GroundSpotsTest, BloodSpotResetAndDeactivate)
{
    EBloodSpot spot;
    spot.Place(nullptr, kit::Vector(500, 0, 0), 32.0f, 60.0f, true);
    // Alpha and state are moved away from their starting values, and the size is already at its
    // target of 80, so the checks after Reset cannot pass by chance.
    spot.mAlpha = 0.7f;
    spot.mState = EBloodSpot::kLifetime;
    EXPECT_TRUE(spot.IsVisible());
    spot.Deactivate();
    EXPECT_FALSE(spot.IsVisible());
    spot.Reset();
    EXPECT_TRUE(spot.mActive);
    EXPECT_FLOAT_EQ(spot.mSize, 2.0f);
    EXPECT_FLOAT_EQ(spot.mAlpha, 0.0f);
    EXPECT_EQ(spot.mState, EBloodSpot::kGrowing);
    // behind the camera
    spot.mPosition = kit::Vector(-5000, 0, 0);
    EXPECT_FALSE(spot.IsVisible());
}

// --- burned spots ---

TEST_F(GroundSpotsTest, BurnedSpotLastsItsLifetimeThenFadesOverTenSeconds)
{
    QOR::Game* game = StartGame(0);
    game->GetClock().Tick();
    EBurnedSpot spot;
    // Unlike a blood spot, a burned spot is not registered by its constructor; Place does that.
    EXPECT_EQ(GroupOf(spot.mTexture), nullptr);
    spot.Place(nullptr, kit::Vector(500, 0, 0), 30.0f, 180.0f, false);
    EXPECT_EQ(Count(GroupOf(spot.mTexture), &spot), 1);
    // The game clock stood at one tick when the spot was placed, and both the start and the
    // current time take that value.
    EXPECT_FLOAT_EQ(spot.mStart, 0.05f);
    EXPECT_FLOAT_EQ(spot.mTime, 0.05f);
    EXPECT_FLOAT_EQ(spot.mAlpha, 1.0f);
    EXPECT_TRUE(spot.mOrientation.IsNear(kit::Matrix3::Identity(), 0.0f));

    // The clock is ticked before the update because the spot reads its time from the running game;
    // each call therefore gives it 0.05 s more.
    auto step = [&]
    {
        game->GetClock().Tick();
        return spot.Update();
    };
    int32_t lifetime = 0;
    while (spot.mState == EBurnedSpot::kLifetime)
    {
        ASSERT_TRUE(step());
        ASSERT_LT(++lifetime, 5000);
    }
    // 180 s / 0.05 s = 3600 updates at full alpha, followed by 10 s / 0.05 s = 200 updates of
    // fading.
    EXPECT_NEAR(lifetime, 3600, 2);
    EXPECT_FLOAT_EQ(spot.mAlpha, 1.0f);
    int32_t fading = 0;
    while (step())
        ASSERT_LT(++fading, 1000);
    EXPECT_NEAR(fading, 200, 2);
    EXPECT_FLOAT_EQ(spot.mAlpha, 0.0f);
}

// An owned spot in the editor has no running clock; its Update reports whether the owner still
// counts as burned out. For the house this depends on the burn stage (4 passes, 2 does not), for
// the car on mDestroyed, and an owner whose entity is removed fails as well.
TEST_F(GroundSpotsTest, BurnedSpotInTheEditorLastsWhileItsOwnerIsBurnedOut)
{
    EnterEditor();
    auto* house = new EOpenHouse();
    house->SetPosition(kit::Vector(10, 20, 30));
    house->SetBurnStage(4);
    mScene->AddActor(house, false);
    auto* car = new EVehicle();
    car->mDestroyed = true;
    car->SetPosition(kit::Vector(-10, -20, 0));
    car->SetBurnStage(1);
    mScene->AddActor(car, false);

    EBurnedSpot houseSpot;
    houseSpot.Place(house, kit::Vector(0, 0, 0), house->GetRadius2D(), 180.0f, false);
    EXPECT_EQ(houseSpot.mOwnerId, house->GetId());
    EBurnedSpot carSpot;
    carSpot.Place(car, kit::Vector(0, 0, 0), 1.4f * car->GetRadius2D(), 180.0f, false);
    // 5000 updates would be 250 s at one tick each, well past the 180 s lifetime, so a lifetime
    // that ran here would have ended.
    for (int32_t k = 0; k < 5000; ++k)
    {
        ASSERT_TRUE(houseSpot.Update());
        ASSERT_TRUE(carSpot.Update());
    }
    // the lifetime does not run in the editor; the spot follows its owner
    EXPECT_EQ(houseSpot.mState, EBurnedSpot::kLifetime);
    EXPECT_FLOAT_EQ(houseSpot.mTime, 0.0f);
    EXPECT_TRUE(houseSpot.mPosition.IsNear(kit::Vector(10, 20, 30), 0.0f));
    EXPECT_TRUE(carSpot.mPosition.IsNear(kit::Vector(-10, -20, 0), 0.0f));

    car->mDestroyed = false;
    EXPECT_FALSE(carSpot.Update());
    house->SetBurnStage(2);
    EXPECT_FALSE(houseSpot.Update());
    house->SetBurnStage(4);
    house->SetEntityRemoved(true);
    EXPECT_FALSE(houseSpot.Update());
    house->SetEntityRemoved(false);
    // The condition is evaluated afresh in each update: a spot that has returned false can return
    // true again when its owner qualifies once more.
    EXPECT_TRUE(houseSpot.Update());
    // the owner is kept by identifier: once it is gone the spot goes too
    mScene->Clear();
    EXPECT_FALSE(houseSpot.Update());

    // without an owner the lifetime runs in the editor too
    EBurnedSpot lonely;
    // A lifetime of 1 s takes 20 updates. After 25 the spot has begun to fade but is far from the
    // end of its 10 s fade, so Update still returns true.
    lonely.Place(nullptr, kit::Vector(0, 0, 0), 10.0f, 1.0f, false);
    for (int32_t k = 0; k < 25; ++k)
        ASSERT_TRUE(lonely.Update());
    EXPECT_EQ(lonely.mState, EBurnedSpot::kFading);
}

// The screen resolution reaches the effect as parameter text taken from the upscale hook. Without
// a hook the text is empty and OnBatchDrawn returns 1; with one, both results change.
// GetEffectParameters asks the hook when called, since the same spot gives different answers
// before and after it is set.
TEST_F(GroundSpotsTest, BurnedSpotEffectParametersFollowTheUpscaleTarget)
{
    EBurnedSpot spot;
    EXPECT_TRUE(spot.GetEffectParameters().IsEmpty());
    EXPECT_EQ(spot.OnBatchDrawn(), 1);
    GetSceneAppHooks().upscaleResolution = [](int32_t& width, int32_t& height)
    {
        width = 960;
        height = 540;
        return true;
    };
    EXPECT_STREQ(spot.GetEffectParameters().GetText(), "gScreenResolution=960,540;");
    EXPECT_EQ(spot.OnBatchDrawn(), 0x10000000);
    // The hook is already set when Place registers the spot, and the technique of the texture's
    // group must carry the same text as the spot.
    spot.Place(nullptr, kit::Vector(500, 0, 0), 10.0f, 180.0f, false);
    EXPECT_EQ(GroupOf(spot.mTexture)->buffer->GetDefaultTechnique()->GetParameterText(),
              "gScreenResolution=960,540;");
}

// --- prints ---

TEST_F(GroundSpotsTest, PrintShadeRunsOutWhileItIsNeverDrawn)
{
    // no game: the print runs on its own tick clock
    ETrackPrint print;
    print.Place(kit::Vector(500, 0, 0), kit::Vector(540, 0, 0), 8.0f, BLString("footsteps.dds"), 10.0f, true);
    EXPECT_FLOAT_EQ(print.mStart, 0.0f);
    EXPECT_EQ(print.mShade, 255);
    EXPECT_EQ(Count(GroupOf(BLString("footsteps.dds")), &print), 1);
    struct Row
    {
        int32_t updates;
        int32_t shade;
    };
    // 255 x (1 - t / 10), truncated
    const Row rows[] = {{1, 253}, {100, 127}, {200, 0}};
    int32_t done = 0;
    for (const Row& row : rows)
    {
        for (; done < row.updates; ++done)
            ASSERT_TRUE(print.Update());
        EXPECT_NEAR(print.mShade, row.shade, 1) << row.updates;
        // Update stores the shade it computes, so asking again without moving the clock must give
        // the same number.
        EXPECT_EQ(print.ComputeShade(), print.mShade);
    }
    // shade 0: finished at the next update
    EXPECT_FALSE(print.Update());
}

TEST_F(GroundSpotsTest, PrintTakesTheGameClockWhenAGameRuns)
{
    QOR::Game* game = StartGame(0);
    for (int32_t k = 0; k < 100; ++k)
        game->GetClock().Tick();
    ETrackPrint print;
    print.Place(kit::Vector(500, 0, 0), kit::Vector(540, 0, 0), 8.0f, BLString("skidmarks.dds"), 10.0f, true);
    // 100 ticks are 5 s on the game clock. Another 100 bring it to 10 s, which is an age of 5 s,
    // half the lifetime, and so a shade of 127.
    EXPECT_NEAR(print.mStart, 5.0f, 1e-4f);
    for (int32_t k = 0; k < 100; ++k)
        game->GetClock().Tick();
    ASSERT_TRUE(print.Update());
    EXPECT_NEAR(print.mTime, 10.0f, 1e-4f);
    EXPECT_NEAR(print.mShade, 127, 1);
    // a clock before the start still gives full shade, never more
    print.mTime = 0.0f;
    // With the start at 5 and the time at 0 the formula gives 255 x 1.5 = 382, which would not fit
    // into a colour byte; the result is held at 255.
    EXPECT_EQ(print.ComputeShade(), 255);
    // A lifetime of 0 gives shade 0 even with the clock still before the start, where the check
    // above gave 255.
    print.mLifetime = 0.0f;
    EXPECT_EQ(print.ComputeShade(), 0);
}

// --- quads ---

TEST_F(GroundSpotsTest, SpotsOnOpenGroundFollowTheTerrainAtEachCorner)
{
    InstallSlope();
    SceneGrid& grid = mScene->GetGrid();
    // The fields are set by hand because Place would turn the quad by a random angle. The
    // untouched axes keep the corners parallel to x and y, so their coordinates can be written
    // down.
    EBloodSpot blood;
    blood.mPosition = kit::Vector(1000, 500, SlopeHeight(1000));
    blood.mSize = 10.0f;
    blood.mAlpha = 0.5f;
    int32_t triangles = 0;
    const std::vector<Vertex> vertices = Fill(blood, &triangles);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(triangles, 2);
    // corners A (0, 0), B (1, 0), C (0, 1), D (1, 1); written A B C D C B
    struct Corner
    {
        float x, y, u, v;
    };
    // mSize is half the side: 1000 - 10 = 990 and 1000 + 10 = 1010. The order A B C, D C B makes
    // two triangles that share the edge between B and C.
    const Corner corners[6] = {{990, 490, 0, 0},  {1010, 490, 1, 0}, {990, 510, 0, 1},
                               {1010, 510, 1, 1}, {990, 510, 0, 1},  {1010, 490, 1, 0}};
    for (int32_t k = 0; k < 6; ++k)
    {
        const Vertex& vertex = vertices[static_cast<size_t>(k)];
        const Corner& c = corners[k];
        EXPECT_TRUE(vertex.position.IsNear(kit::Vector(c.x, c.y, SlopeHeight(c.x) + 0.4f), 1e-3f)) << k;
        EXPECT_EQ(vertex.u, c.u) << k;
        EXPECT_EQ(vertex.v, c.v) << k;
        // An alpha of 0.5 becomes 127.5 and is truncated to 127; the colour itself stays white.
        const uint8_t white[4] = {255, 255, 255, 127};
        EXPECT_EQ(std::memcmp(vertex.colour, white, 4), 0) << k;
        const kit::Vector normal = grid.GetCornerRecord(c.x, c.y).normal;
        EXPECT_TRUE(vertex.normal.IsNear(normal, 0.0f)) << k;
        EXPECT_TRUE(vertex.tangent.IsNear(TangentFromNormal(normal), 0.0f)) << k;
        // The ground rises by 0.01 along x, so its normal leans to about -0.01. The bound rules
        // out a plain upward normal.
        EXPECT_LT(vertex.normal.x, -0.005f) << k;
    }

    // the burned spot: 2 above, square turned by its orientation
    EBurnedSpot burned;
    burned.mPosition = kit::Vector(1000, 500, SlopeHeight(1000));
    burned.mSize = 10.0f;
    MakeRotationZDegrees(90.0f, burned.mOrientation);
    const std::vector<Vertex> scorched = Fill(burned);
    ASSERT_EQ(scorched.size(), 6u);
    // u = R (0, 10, 0) = (-10, 0, 0), v = R (10, 0, 0) = (0, 10, 0): A = P - u - v
    EXPECT_TRUE(scorched[0].position.IsNear(kit::Vector(1010, 490, SlopeHeight(1010) + 2.0f), 1e-3f));
    EXPECT_TRUE(scorched[3].position.IsNear(kit::Vector(990, 510, SlopeHeight(990) + 2.0f), 1e-3f));
    // The alpha was not set here: a burned spot that was never placed is already opaque.
    EXPECT_EQ(scorched[0].colour[3], 255);
}

TEST_F(GroundSpotsTest, SpotsOnARoofLieFlatAtTheRoof)
{
    InstallSlope();
    // a deck at z 300 over x, y 1000 ... 1400
    auto model = std::make_shared<kit::Model>();
    // The deck is given in model space as two triangles over a 400 by 400 square; the entity's
    // position moves it to 1000 ... 1400 in the world.
    ASSERT_TRUE(model->SetGeometry("deck",
                                   {kit::Vector(0, 0, 300), kit::Vector(400, 0, 300),
                                    kit::Vector(400, 400, 300), kit::Vector(0, 400, 300)},
                                   {0, 1, 2, 0, 2, 3}, {}));
    kit::Entity entity;
    entity.SetModel(model);
    entity.SetPosition(kit::Vector(1000, 1000, 0));
    EOpenHouse house;
    house.SetEntity(&entity);
    // Two opposite corners span the box from the ground up to the deck. The box is built by hand
    // because the house is not added to the scene, only inserted into the grid.
    house.ExtendBoundingBox(1000, 1000, 0);
    house.ExtendBoundingBox(1400, 1400, 300);
    mScene->GetGrid().InsertActor(&house);

    EBloodSpot blood;
    blood.mPosition = kit::Vector(1200, 1100, 300);
    blood.mSize = 20.0f;
    // All corners lie within the deck, and the terrain there is only about 112 high, so 300.4 can
    // come from the roof alone: 300 plus the lift of 0.4.
    for (const Vertex& vertex : Fill(blood))
        EXPECT_FLOAT_EQ(vertex.position.z, 300.4f);
    EBurnedSpot burned;
    burned.mPosition = kit::Vector(1200, 1100, 300);
    burned.mSize = 20.0f;
    for (const Vertex& vertex : Fill(burned))
        EXPECT_FLOAT_EQ(vertex.position.z, 302.0f);
    // a print takes the ground under each corner from its own end's height
    ETrackPrint print;
    print.Place(kit::Vector(1200, 1100, 300), kit::Vector(1300, 1100, 300), 5.0f, BLString("footsteps.dds"),
                10.0f, false);
    for (const Vertex& vertex : Fill(print))
        EXPECT_FLOAT_EQ(vertex.position.z, 304.0f);

    // just below the roof's reach the terrain decides again
    blood.mPosition = kit::Vector(1200, 1100, 200);
    for (const Vertex& vertex : Fill(blood))
        EXPECT_NEAR(vertex.position.z, SlopeHeight(vertex.position.x) + 0.4f, 1e-3f);
    // The grid holds a pointer to a house that lives on this function's stack, so the house has to
    // be taken out before it is destroyed.
    mScene->GetGrid().RemoveActor(&house, true);
}

TEST_F(GroundSpotsTest, PrintStripRunsBetweenItsPoints)
{
    InstallSlope();
    ETrackPrint print;
    print.Place(kit::Vector(1000, 500, 110), kit::Vector(1100, 500, 111), 5.0f, BLString("footsteps.dds"),
                10.0f, false);
    // Without a game the print started at 0, so this is half of its 10 s lifetime and the shade
    // becomes 127. No Update is called, so the shade must be worked out while the vertices are
    // filled.
    print.mTime = 5.0f;
    int32_t triangles = 0;
    const std::vector<Vertex> vertices = Fill(print, &triangles);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(triangles, 2);
    // w = (d x up) x 5 = (0, -5, 0); corners A - w, A + w, B - w, B + w
    struct Corner
    {
        float x, y, u, v;
    };
    // The width of 5 goes to either side of the line, giving y = 505 and 495. The v coordinate
    // runs over one full texture length and is shifted by half of it, from 0.5 to 1.5, as long as
    // the alternate flag is off.
    const Corner corners[6] = {{1000, 505, 0, 0.5f}, {1000, 495, 1, 0.5f}, {1100, 505, 0, 1.5f},
                               {1100, 495, 1, 1.5f}, {1100, 505, 0, 1.5f}, {1000, 495, 1, 0.5f}};
    for (int32_t k = 0; k < 6; ++k)
    {
        const Vertex& vertex = vertices[static_cast<size_t>(k)];
        const Corner& c = corners[k];
        EXPECT_TRUE(vertex.position.IsNear(kit::Vector(c.x, c.y, SlopeHeight(c.x) + 4.0f), 1e-3f)) << k;
        EXPECT_EQ(vertex.u, c.u) << k;
        EXPECT_EQ(vertex.v, c.v) << k;
        for (uint8_t byte : vertex.colour)
            EXPECT_EQ(byte, 127) << k;
    }
    // drawing sets the shade too
    EXPECT_EQ(print.mShade, 127);
    // the alternate flag keeps the texture unshifted
    print.mAlternate = true;
    EXPECT_EQ(Fill(print)[0].v, 0.0f);
    // the view test: the middle of the strip, radius 250
    EXPECT_TRUE(print.IsVisible());
    // Both ends are moved, because the test uses the point halfway between them: it now lies at x
    // = -5000, too far behind the camera for the radius of 250 to matter.
    print.mStartPoint = kit::Vector(-5000, 0, 0);
    print.mEndPoint = kit::Vector(-5000, 100, 0);
    EXPECT_FALSE(print.IsVisible());
}

TEST_F(GroundSpotsTest, VertexLayoutsAndRenderOrders)
{
    EBloodSpot blood;
    EBurnedSpot burned;
    ETrackPrint print;
    struct Row
    {
        const char* what;
        EIconItem* spot;
        int32_t colour, texCoord, normal, tangent, subOrder;
    };
    // The parts fill the 48 bytes exactly: position 12, colour 4, texture coordinates 8, normal
    // 12, tangent 12. The burned spot keeps its colour at the end, at 44, which moves its other
    // parts forward by 4.
    const Row rows[] = {{"blood", &blood, 12, 16, 24, 36, -2},
                        {"burned", &burned, 44, 12, 20, 32, -1},
                        {"print", &print, 12, 16, 24, 36, -3}};
    for (const Row& row : rows)
    {
        const kit::VertexLayout layout = row.spot->GetVertexDescriptor();
        EXPECT_EQ(layout.stride, 48) << row.what;
        EXPECT_EQ(layout.positionOffset, 0) << row.what;
        EXPECT_EQ(layout.colorOffset, row.colour) << row.what;
        EXPECT_EQ(layout.texCoordOffset, row.texCoord) << row.what;
        EXPECT_EQ(layout.normalOffset, row.normal) << row.what;
        EXPECT_EQ(layout.texCoord2Offset, row.tangent) << row.what;
        EXPECT_EQ(row.spot->GetRenderOrder(), 128) << row.what;
        EXPECT_EQ(row.spot->GetRenderSubOrder(), row.subOrder) << row.what;
        EXPECT_EQ(row.spot->GetMaxVertexCount(0), 6) << row.what;
    }

    // one batch per texture, ordered by its spots' values
    InstallSlope();
    // The heights match the slope, 105 at x = 500 and 106 at x = 600, and the spots stand in front
    // of the camera so that they are drawn.
    blood.Place(nullptr, kit::Vector(500, 0, 105), 8.0f, 60.0f, true);
    // The blood spot was placed at full size but with alpha 0; it is made opaque here so that the
    // alpha byte in the batch can be checked against 255.
    blood.mAlpha = 1.0f;
    burned.Place(nullptr, kit::Vector(600, 0, 106), 10.0f, 180.0f, false);
    print.Place(kit::Vector(500, 0, 105), kit::Vector(540, 0, 105), 8.0f, BLString("footsteps.dds"), 10.0f,
                true);
    EIconRenderer& renderer = *mScene->GetIconRenderer();
    renderer.SetEnabled(true);
    renderer.Render();
    for (const auto& [texture, subOrder] : std::vector<std::pair<BLString, int32_t>>{
             {blood.mTexture, -2}, {burned.mTexture, -1}, {BLString("footsteps.dds"), -3}})
    {
        const EIconRenderer::Group* group = GroupOf(texture);
        ASSERT_NE(group, nullptr) << texture.GetText();
        EXPECT_EQ(group->object->GetOrderStage(), 128) << texture.GetText();
        EXPECT_EQ(group->object->GetOrderSortKey(), subOrder) << texture.GetText();
        EXPECT_EQ(group->object->GetVisibleBitmask(), 0xFFFFFFFFu) << texture.GetText();
        // The three spots use different textures, so each group holds one quad, which is two
        // triangles.
        EXPECT_EQ(group->buffer->GetCurrentPrimitiveCount(), 2) << texture.GetText();
    }
    // the batch holds the blood spot's quad
    const EIconRenderer::Group* group = GroupOf(blood.mTexture);
    const Vertex first = ReadVertex(group->buffer->GetVertexData(), group->layout, 0);
    // Place has turned the blood spot by a random angle, so the corner's x is not known
    // beforehand. The expected height is therefore computed from the x the vertex carries.
    EXPECT_NEAR(first.position.z, SlopeHeight(first.position.x) + 0.4f, 1e-3f);
    EXPECT_EQ(first.colour[3], 255);
}

// --- save records ---

TEST_F(GroundSpotsTest, SaveRecordsRoundTrip)
{
    EBloodSpot blood;
    blood.Place(nullptr, kit::Vector(1, 2, 3), 32.0f, 45.0f, false);
    blood.mSize = 12.0f;
    blood.mAlpha = 0.25f;
    blood.mTime = 7.0f;
    blood.mWaitStart = 6.0f;
    blood.mState = EBloodSpot::kLifetime;
    blood.mOwnerId = 42;
    blood.mActive = false;
    EBloodSpot bloodCopy;
    // Remembered before loading, because the copy drew its texture at random and could not be
    // compared with a fixed name afterwards.
    const BLString ownTexture = bloodCopy.mTexture;
    ASSERT_TRUE(SaveRoundTrip(blood, bloodCopy));
    EXPECT_FLOAT_EQ(bloodCopy.mLifetime, 45.0f);
    EXPECT_FLOAT_EQ(bloodCopy.mTargetSize, 80.0f);
    EXPECT_FLOAT_EQ(bloodCopy.mSize, 12.0f);
    EXPECT_FLOAT_EQ(bloodCopy.mAlpha, 0.25f);
    EXPECT_FLOAT_EQ(bloodCopy.mTime, 7.0f);
    EXPECT_FLOAT_EQ(bloodCopy.mWaitStart, 6.0f);
    EXPECT_EQ(bloodCopy.mState, EBloodSpot::kLifetime);
    EXPECT_TRUE(bloodCopy.mPosition.IsNear(kit::Vector(1, 2, 3), 0.0f));
    EXPECT_TRUE(bloodCopy.mAxisU.IsNear(blood.mAxisU, 0.0f));
    EXPECT_TRUE(bloodCopy.mAxisV.IsNear(blood.mAxisV, 0.0f));
    EXPECT_EQ(bloodCopy.mOwnerId, 42);
    EXPECT_FALSE(bloodCopy.mActive);
    // the texture is not saved: the loaded spot keeps its own
    EXPECT_TRUE(bloodCopy.mTexture.EqualsNoCase(ownTexture));

    EBurnedSpot burned;
    burned.Place(nullptr, kit::Vector(4, 5, 6), 20.0f, 180.0f, false);
    burned.mTime = 30.0f;
    burned.mStart = 10.0f;
    burned.mAlpha = 0.5f;
    burned.mState = EBurnedSpot::kFading;
    MakeRotationZDegrees(30.0f, burned.mOrientation);
    EBurnedSpot burnedCopy;
    // The copy gets a name of its own, which loading has to replace with the saved one. Burned
    // spots save their texture; blood spots do not.
    burnedCopy.mTexture = "burned_spot09.dds";
    ASSERT_TRUE(SaveRoundTrip(burned, burnedCopy));
    EXPECT_FLOAT_EQ(burnedCopy.mLifetime, 180.0f);
    EXPECT_FLOAT_EQ(burnedCopy.mSize, 20.0f);
    EXPECT_FLOAT_EQ(burnedCopy.mAlpha, 0.5f);
    EXPECT_FLOAT_EQ(burnedCopy.mTime, 30.0f);
    EXPECT_FLOAT_EQ(burnedCopy.mStart, 10.0f);
    EXPECT_EQ(burnedCopy.mState, EBurnedSpot::kFading);
    EXPECT_TRUE(burnedCopy.mPosition.IsNear(kit::Vector(4, 5, 6), 0.0f));
    EXPECT_TRUE(burnedCopy.mOrientation.IsNear(burned.mOrientation, 0.0f));
    EXPECT_TRUE(burnedCopy.mTexture.EqualsNoCase(burned.mTexture));
    // loading registers it under the loaded texture
    EXPECT_EQ(Count(GroupOf(burned.mTexture), &burnedCopy), 1);

    ETrackPrint print;
    print.Place(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), 8.0f, BLString("skidmarks.dds"), 10.0f, true);
    print.mTime = 4.0f;
    print.mStart = 1.0f;
    ETrackPrint printCopy;
    ASSERT_TRUE(SaveRoundTrip(print, printCopy));
    EXPECT_FLOAT_EQ(printCopy.mLifetime, 10.0f);
    EXPECT_FLOAT_EQ(printCopy.mTime, 4.0f);
    EXPECT_FLOAT_EQ(printCopy.mStart, 1.0f);
    EXPECT_STREQ(printCopy.mTexture.GetText(), "skidmarks.dds");
    EXPECT_EQ(Count(GroupOf(BLString("skidmarks.dds")), &printCopy), 1);
    // a loaded print has no strip: it draws nothing, and still runs out
    EXPECT_FALSE(printCopy.IsVisible());
    EIconVertexWriter writer(kGroundSpotVertexBytes);
    int32_t triangles = -1;
    // Called directly and not through Fill, so that the return value, the writer's count and the
    // triangle count can each be checked for 0. Starting `triangles` at -1 proves that it was
    // written.
    EXPECT_EQ(printCopy.FillVertices(writer, 0, -1, &triangles), 0);
    EXPECT_EQ(writer.GetCount(), 0);
    EXPECT_EQ(triangles, 0);
    // The age is 4 - 1 = 3 s, and 255 x (1 - 3 / 10) = 178.5 is truncated to 178. The remaining 7
    // s are 140 updates.
    EXPECT_NEAR(printCopy.mShade, 178, 1);
    int32_t updates = 0;
    while (printCopy.Update())
        ASSERT_LT(++updates, 1000);
    EXPECT_NEAR(updates, 140, 2);
}

TEST_F(GroundSpotsTest, CutSaveRecordsAreRefusedAndChangeNothing)
{
    // Each record cut after every bit: the read fails and the spot keeps
    // what it had.
    auto cutEverywhere = [](auto& from, auto make, auto unchanged)
    {
        EMemoryArchive out;
        out.SetVersion(291);
        ASSERT_TRUE(from.SerializeTo(&out));
        const uint32_t bits = out.GetStream()->GetBitLength();
        // The full length is left out on purpose: an uncut record would load, and the loop expects
        // each read to fail.
        for (uint32_t cut = 0; cut < bits; ++cut)
        {
            EMemoryArchive cutOut;
            cutOut.SetVersion(291);
            // Copying moves the read position of the source, so it is rewound before each cut;
            // otherwise the next copy would not begin at the first bit.
            out.GetStream()->SeekRead(0);
            cutOut.GetStream()->WriteStream(*out.GetStream(), cut);
            EMemoryArchive in(*cutOut.GetStream());
            in.SetVersion(291);
            // A new target for each cut, so that values from one failed read cannot hide in the
            // next.
            auto target = make();
            ASSERT_FALSE(target->SerializeFrom(&in)) << cut << " of " << bits;
            unchanged(*target);
        }
    };

    EBloodSpot blood;
    blood.Place(nullptr, kit::Vector(1, 2, 3), 32.0f, 45.0f, false);
    blood.mOwnerId = 5;
    cutEverywhere(
        blood, [] { return std::make_unique<EBloodSpot>(); },
        [](const EBloodSpot& spot)
        {
            // These are the values of a new spot. The record holds 45, 80 and 5 in the first
            // three, so a partly applied read would show.
            EXPECT_FLOAT_EQ(spot.mLifetime, 60.0f);
            EXPECT_FLOAT_EQ(spot.mTargetSize, 48.0f);
            EXPECT_EQ(spot.mOwnerId, -1);
            EXPECT_TRUE(spot.mActive);
        });

    EBurnedSpot burned;
    burned.Place(nullptr, kit::Vector(4, 5, 6), 20.0f, 180.0f, false);
    cutEverywhere(
        burned, [] { return std::make_unique<EBurnedSpot>(); },
        [this](const EBurnedSpot& spot)
        {
            EXPECT_FLOAT_EQ(spot.mLifetime, 60.0f);
            EXPECT_FLOAT_EQ(spot.mSize, 0.0f);
            // A refused record must not register the spot either, since registration belongs to a
            // completed load or to Place.
            EXPECT_EQ(Count(GroupOf(spot.mTexture), &spot), 0);
        });

    ETrackPrint print;
    print.Place(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), 8.0f, BLString("skidmarks.dds"), 10.0f, true);
    cutEverywhere(
        print, [] { return std::make_unique<ETrackPrint>(); },
        [this](const ETrackPrint& spot)
        {
            EXPECT_FLOAT_EQ(spot.mLifetime, 1.0f);
            EXPECT_TRUE(spot.mTexture.IsEmpty());
            // The group does exist, because the saved print itself is registered in it; the count
            // looks for the copy's address alone.
            EXPECT_EQ(Count(GroupOf(BLString("skidmarks.dds")), &spot), 0);
        });
}

TEST_F(GroundSpotsTest, ASecondPlaceRegistersOnce)
{
    ETrackPrint print;
    print.Place(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), 8.0f, BLString("footsteps.dds"), 10.0f, true);
    print.Place(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), 8.0f, BLString("footsteps.dds"), 10.0f, false);
    EXPECT_EQ(Count(GroupOf(BLString("footsteps.dds")), &print), 1);
    // another texture moves the registration
    print.Place(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), 8.0f, BLString("skidmarks.dds"), 10.0f, true);
    // The footsteps group may still exist after the move; what matters is that this print is no
    // longer among its items. A leftover entry would draw the print a second time with the old
    // texture.
    EXPECT_EQ(Count(GroupOf(BLString("footsteps.dds")), &print), 0);
    EXPECT_EQ(Count(GroupOf(BLString("skidmarks.dds")), &print), 1);
    EBurnedSpot burned;
    burned.Place(nullptr, kit::Vector(0, 0, 0), 10.0f, 180.0f, false);
    burned.Place(nullptr, kit::Vector(0, 0, 0), 10.0f, 180.0f, false);
    EXPECT_EQ(Count(GroupOf(burned.mTexture), &burned), 1);
}

TEST_F(GroundSpotsTest, EveryTextureOfTheSpotsIsInTheSampleData)
{
    // "base:" reads the repository's media folder
    const std::filesystem::path media = vxtest::SourceDir() / "data" / "media";
    kit::GetTextureManager().Clear();
    kit::SetFileReader(
        [&](const std::string& name, std::vector<uint8_t>& bytes)
        {
            const std::string prefix = "base:";
            // rfind with start position 0 can only match at the beginning, so this tests for the
            // prefix. Names without it are reported as not found.
            if (name.rfind(prefix, 0) != 0)
                return false;
            std::ifstream file(media / name.substr(prefix.size()), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            // Opening a missing file sets the fail bit, so the stream is neither good nor at its
            // end and the reader returns false.
            return file.good() || file.eof();
        });
    // Keeps the spots alive, and so registered, until their groups have been checked.
    std::vector<std::unique_ptr<EIconItem>> spots;
    std::vector<BLString> textures;
    // blood spots draw their texture when made: enough of them draw all three
    BLSRand(11);
    for (int32_t k = 0; k < 30; ++k)
        spots.push_back(std::make_unique<EBloodSpot>());
    for (int32_t k = 1; k <= 3; ++k)
    {
        textures.push_back(BLString::Formatted("bloodspot0%i.dds", k));
        auto burned = std::make_unique<EBurnedSpot>();
        // The texture has to be set before Place, which registers the spot under the name it finds
        // there. Choosing the names by hand covers all three without depending on random draws.
        burned->mTexture = BLString::Formatted("burned_spot0%i.dds", k);
        burned->Place(nullptr, kit::Vector(0, 0, 0), 10.0f, 180.0f, false);
        textures.push_back(burned->mTexture);
        spots.push_back(std::move(burned));
    }
    for (const char* name : {"footsteps.dds", "skidmarks.dds"})
    {
        auto print = std::make_unique<ETrackPrint>();
        print->Place(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), 5.0f, BLString(name), 10.0f, true);
        textures.push_back(print->mTexture);
        spots.push_back(std::move(print));
    }
    for (const BLString& texture : textures)
    {
        const EIconRenderer::Group* group = GroupOf(texture);
        // Both pointer checks are fatal because the lines after them dereference the pointers.
        ASSERT_NE(group, nullptr) << texture.GetText();
        const std::shared_ptr<kit::Texture> loaded = group->buffer->GetChannelTexture(0);
        ASSERT_NE(loaded, nullptr) << texture.GetText();
        EXPECT_EQ(loaded->GetTextureWidth(), 4) << texture.GetText();
    }
    kit::SetFileReader(nullptr);
    kit::GetTextureManager().Clear();
}

} // namespace
