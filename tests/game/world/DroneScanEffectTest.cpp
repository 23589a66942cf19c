// The fire drone's scan picture: its settings file, the fade, the sweep,
// the sound, and the highlights' flare, states and signs.

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EDroneScanEffect.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "render/CoreTime.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Mixes valid entries with ones the reader must skip: the weather and mystery elements, the
// colours for sky and hot, and the levels 3 and -1. The skipped entries carry odd values such as 9
// or 1, so one that leaked into a neighbouring field would show up in the checks. Lengths are
// written in units of 50: radius 20 becomes 1000, and a sign of 2 by 1 becomes 100 by 50.
const char kSettings[] = "<firedroneeffects>\n"
                         "  <general><radar radius=\"20\"/><weather/></general>\n"
                         "  <radar>\n"
                         "    <timing duration=\"2\"/>\n"
                         "    <color element=\"bg\" r=\"0\" g=\"255\" b=\"0\" a=\"200\"/>\n"
                         "    <color element=\"scan\" r=\"0\" g=\"255\" b=\"64\" a=\"255\"/>\n"
                         "    <color element=\"raydown\" r=\"255\" g=\"255\" b=\"255\" a=\"128\"/>\n"
                         "    <color element=\"sky\" r=\"1\" g=\"1\" b=\"1\" a=\"1\"/>\n"
                         "  </radar>\n"
                         "  <highlighting>\n"
                         "    <angle before=\"30\" after=\"90\"/>\n"
                         "    <color state=\"cool\" r=\"0\" g=\"0\" b=\"255\" a=\"255\"/>\n"
                         "    <color state=\"warn\" r=\"255\" g=\"200\" b=\"0\" a=\"255\"/>\n"
                         "    <color state=\"burn\" r=\"255\" g=\"0\" b=\"0\" a=\"255\"/>\n"
                         "    <color state=\"hot\" r=\"9\" g=\"9\" b=\"9\" a=\"9\"/>\n"
                         "    <intensity min=\"0.25\"/>\n"
                         "  </highlighting>\n"
                         "  <signs>\n"
                         "    <size width=\"2\" height=\"1\"/>\n"
                         "    <blinklevels step1=\"100\" step2=\"200\"/>\n"
                         "    <blinking level=\"0\" duration=\"1\" intensity=\"0.5\"/>\n"
                         "    <blinking level=\"1\" duration=\"0.5\" intensity=\"1\"/>\n"
                         "    <blinking level=\"2\" duration=\"0\" intensity=\"1\"/>\n"
                         "    <blinking level=\"3\" duration=\"9\" intensity=\"9\"/>\n"
                         "    <color level=\"0\" r=\"255\" g=\"255\" b=\"0\" a=\"255\"/>\n"
                         "    <color level=\"1\" r=\"255\" g=\"128\" b=\"0\" a=\"200\"/>\n"
                         "    <color level=\"2\" r=\"255\" g=\"0\" b=\"0\" a=\"100\"/>\n"
                         "    <color level=\"-1\" r=\"1\" g=\"1\" b=\"1\" a=\"1\"/>\n"
                         "  </signs>\n"
                         "  <mystery/>\n"
                         "</firedroneeffects>\n";

// Gives every frame the same length, so that fades and angles can be worked out by hand; the clock
// itself stands at 0 and only the delta moves the picture.
class FixedFrames : public ICoreTime
{
public:
    double GetCoreTime() const override { return 0.0; }
    float GetFrameDelta() const override { return delta; }
    float delta = 0.1f;
};

// Records the sound calls as text in the order they arrive, so one comparison checks the kind, the
// order and the number of calls. nextHandle is what the next play call returns.
struct SoundLog
{
    std::vector<std::string> calls;
    int32_t nextHandle = 42;
};

// A generic object whose fire state the test sets.
class TestObject : public EObject
{
public:
    bool IsHeating() const override { return heating; }
    float GetMaxFireTemperature() const override { return temperature; }
    bool heating = false;
    float temperature = 0.0f;
};

// A person whose warming the test sets.
class TestPerson : public EPerson
{
public:
    bool IsHeating() const override { return heating; }
    bool heating = false;
};

// Answers every heat query with the number the test set, whatever state the object is really in.
class ForcingMission : public EMission
{
public:
    int32_t GetHeatGlowState(int32_t) override { return forced; }
    int32_t forced = 0;
};

// Reads the raw vertex bytes, with the alpha at byte 23 of each vertex. A change of the vertex
// layout has to be followed here, or the alpha checks read some other byte.
uint8_t AlphaOf(const kit::MeshBuffer& mesh, int32_t vertex)
{
    return mesh.GetVertexData()[vertex * EDroneScanEffect::kVertexSize + 23];
}

// The index counts floats from the start of the vertex; 0, 1 and 2 are used here for x, y and z.
float FloatAt(const kit::MeshBuffer& mesh, int32_t vertex, int32_t index)
{
    float value = 0.0f;
    // The offset is in bytes, hence index * 4. Copying the four bytes avoids reading a float
    // through a pointer of another type.
    std::memcpy(&value, mesh.GetVertexData() + vertex * EDroneScanEffect::kVertexSize + index * 4, 4);
    return value;
}

class DroneScanTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        s_debuglevel.SetInt(0);
        MakeDevices(true);
        // The settings are shared by the whole program and are read only once, so values left by
        // an earlier test would keep this test's file from being read.
        FireDroneEffects::Reset();
        mScene = EScene::Create();
        ASSERT_NE(mScene, nullptr);
        // The source is a member of this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        SetCoreTimeSource(&mFrames);
        // Logs only the x position, cut to a whole number: a drone at x = 100 gives "100" in the
        // text. The handle is read from mSound at the time of the call, so a test can change it
        // between two sounds.
        GetDroneScanSound().play = [this](const BLWString& url, const kit::Vector& p, bool loop)
        {
            mSound.calls.push_back("play " + std::string(url.ToNarrow().GetText()) + " " +
                                   std::to_string(static_cast<int>(p.x)) + (loop ? " loop" : ""));
            return mSound.nextHandle;
        };
        GetDroneScanSound().stop = [this](int32_t handle)
        { mSound.calls.push_back("stop " + std::to_string(handle)); };
        // The position is left out of the log; a move entry shows only which handle was moved.
        GetDroneScanSound().move = [this](int32_t handle, const kit::Vector&)
        { mSound.calls.push_back("move " + std::to_string(handle)); };
        // Drops what the set-up itself printed, since tests compare the whole list of console
        // lines.
        mConsole->Forget();
    }
    void TearDown() override
    {
        // The three sound callbacks hold this fixture's pointer and must not outlive it.
        ResetDroneScanSound();
        SetCoreTimeSource(nullptr);
        k7_gamespeed.SetFloat(1.0f);
        EScene::Destroy();
        QOR::Game::Destroy();
        FireDroneEffects::Reset();
        FileSystemTest::TearDown();
    }
    // Only writes the file. A test that reads FireDroneEffects directly calls Load itself, while
    // the effect tests rely on the effect to bring the settings in.
    void WriteSettings(const std::string& text = kSettings) const
    {
        WriteFile("game/data/specs/firedroneeffects.xml", text);
    }
    // The position is set before the drone enters the scene. The test never deletes the drone; the
    // returned pointer is for use while the actor is in the scene.
    EVehicle* AddDrone(const kit::Vector& position)
    {
        auto* drone = new EVehicle();
        drone->SetPosition(position);
        EXPECT_EQ(mScene->AddActor(drone, false), drone);
        return drone;
    }
    // Returns the concrete type rather than EObject or EPerson, so that a test can go on setting
    // heating and temperature.
    template <class T>
    T* AddObject(T* object, const kit::Vector& position)
    {
        object->SetPosition(position);
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }

    EScene* mScene = nullptr;
    FixedFrames mFrames;
    SoundLog mSound;
};

} // namespace

TEST_F(DroneScanTest, SettingsAreReadWithUnknownElementsAndBadLevelsIgnored)
{
    // Without a file Load fails with one console line and leaves the defaults in place; the
    // background colour then is opaque white.
    EXPECT_FALSE(FireDroneEffects::Load());
    EXPECT_EQ(mConsole->Lines(), std::vector<std::string>{"?Could not load firedroneeffects.xml"});
    EXPECT_FALSE(FireDroneEffects::Get().mLoaded);
    EXPECT_EQ(FireDroneEffects::Get().mColorBg.ToRGBA(), 0xFFFFFFFFu);

    WriteSettings(kSettings);
    ASSERT_TRUE(FireDroneEffects::Load());
    const FireDroneEffects& fx = FireDroneEffects::Get();
    EXPECT_TRUE(fx.mLoaded);
    EXPECT_FLOAT_EQ(fx.mRadius, 1000.0f);
    EXPECT_FLOAT_EQ(FireDroneEffects::GetRadius(), 1000.0f);
    EXPECT_FLOAT_EQ(fx.mDuration, 2.0f);
    EXPECT_EQ(fx.mColorBg.ToRGBA(), BLColor(uint8_t(0), uint8_t(255), uint8_t(0), uint8_t(200)).ToRGBA());
    EXPECT_EQ(fx.mColorScan.GetBlue(), 64);
    EXPECT_EQ(fx.mColorRayDown.GetAlpha(), 128);
    EXPECT_FLOAT_EQ(fx.mAngleBefore, 30.0f);
    EXPECT_FLOAT_EQ(fx.mAngleAfter, 90.0f);
    EXPECT_EQ(fx.mGlowColor[0].GetBlue(), 255);
    EXPECT_EQ(fx.mGlowColor[1].GetGreen(), 200);
    EXPECT_EQ(fx.mGlowColor[2].GetRed(), 255);
    EXPECT_EQ(fx.mGlowColor[2].GetGreen(), 0);
    EXPECT_FLOAT_EQ(fx.mGlowMin, 0.25f);
    EXPECT_FLOAT_EQ(fx.mSignWidth, 100.0f);
    EXPECT_FLOAT_EQ(fx.mSignHeight, 50.0f);
    EXPECT_FLOAT_EQ(fx.mStep1, 100.0f);
    EXPECT_FLOAT_EQ(fx.mStep2, 200.0f);
    EXPECT_FLOAT_EQ(fx.mBlinkDuration[0], 1.0f);
    EXPECT_FLOAT_EQ(fx.mBlinkDuration[1], 0.5f);
    EXPECT_FLOAT_EQ(fx.mBlinkDuration[2], 0.0f);
    EXPECT_FLOAT_EQ(fx.mBlinkIntensity[0], 0.5f);
    EXPECT_FLOAT_EQ(fx.mBlinkIntensity[2], 1.0f);
    EXPECT_EQ(fx.mSignColor[0].ToRGBA(),
              BLColor(uint8_t(255), uint8_t(255), uint8_t(0), uint8_t(255)).ToRGBA());
    EXPECT_EQ(fx.mSignColor[2].GetAlpha(), 100);

    // loaded once: a changed file is not read again
    WriteSettings("<firedroneeffects><radar><timing duration=\"9\"/></radar></firedroneeffects>");
    EXPECT_TRUE(FireDroneEffects::Load());
    EXPECT_FLOAT_EQ(FireDroneEffects::Get().mDuration, 2.0f);

    // a level that is no number counts as 0; out-of-range channels are held
    FireDroneEffects::Reset();
    mConsole->Forget();
    WriteSettings("<f><signs><blinking level=\"x\" duration=\"3\"/>"
                  "<color level=\"1\" r=\"300\" g=\"-20\" b=\"128\"/></signs></f>");
    ASSERT_TRUE(FireDroneEffects::Load());
    EXPECT_FLOAT_EQ(FireDroneEffects::Get().mBlinkDuration[0], 3.0f);
    EXPECT_EQ(FireDroneEffects::Get().mSignColor[1].GetRed(), 255);
    EXPECT_EQ(FireDroneEffects::Get().mSignColor[1].GetGreen(), 0);
    EXPECT_EQ(FireDroneEffects::Get().mSignColor[1].GetBlue(), 128);
    // a missing channel reads 0
    EXPECT_EQ(FireDroneEffects::Get().mSignColor[1].GetAlpha(), 0);
    // Bad numbers and missing attributes are not reported; the values are replaced silently.
    EXPECT_TRUE(mConsole->Lines().empty());

    FireDroneEffects::Reset();
    // The file exists and can be opened but holds only a comment, which gives a different message
    // from a missing file.
    WriteSettings("<!-- nothing here -->");
    EXPECT_FALSE(FireDroneEffects::Load());
    EXPECT_EQ(mConsole->Lines().back(), "?No root element found in firedroneeffects.xml");
}

TEST_F(DroneScanTest, ThePictureFadesInAndOutAndTheSoundStopsAtZero)
{
    WriteSettings();
    EVehicle* drone = AddDrone(kit::Vector(100.0f, 200.0f, 505.0f));
    EDroneScanEffect effect(drone);
    // Before Anchor an update leaves the fade at 0 and the picture hidden, and no sound is
    // started.
    effect.Update();
    EXPECT_FLOAT_EQ(effect.GetFade(), 0.0f);
    EXPECT_EQ(effect.GetBgObject()->GetVisibleBitmask(), 0u);
    effect.UpdateSound();
    EXPECT_TRUE(mSound.calls.empty());

    effect.Anchor();
    ASSERT_TRUE(effect.IsActive());
    // no ground under the drone: the picture lies 5 units above 0
    EXPECT_FLOAT_EQ(effect.GetDroneHeight(), 500.0f);
    // The drone flies at z = 505 and the picture lies at z = 5, which leaves the height of 500
    // checked above.
    EXPECT_FLOAT_EQ(effect.GetScanObject()->GetPosition().z, 5.0f);
    EXPECT_FLOAT_EQ(effect.GetRayObject()->GetPosition().x, 100.0f);

    // 0.4 s to full: 0.1 s frames give a quarter each; the disc grows with
    // the square root of the fade
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float fade : expected)
    {
        effect.Update();
        effect.UpdateSound();
        EXPECT_NEAR(effect.GetFade(), fade, 1e-5f);
        // At a fade of 0.25 the root is 0.5, so the edge of the disc lies at 500 of 1000. Growing
        // with the root makes the area, not the radius, follow the fade.
        EXPECT_NEAR(FloatAt(*effect.GetBgMesh(), 2, 0), std::sqrt(fade) * 1000.0f, 0.01f);
        // The fade is cut to a byte before it scales the colour's alpha of 200: 0.25 gives 63, and
        // 200 * 63 / 255 gives 49. Rounding in another place would shift the result by one.
        EXPECT_EQ(AlphaOf(*effect.GetBgMesh(), 0), 200 * static_cast<int>(fade * 255.0f) / 255);
        EXPECT_EQ(effect.GetBgObject()->GetVisibleBitmask(), 1u);
    }
    // Five sound updates give one play and five moves, so the update that starts the loop also
    // moves it. The looped sound must not be started again while it runs.
    EXPECT_EQ(mSound.calls,
              (std::vector<std::string>{"play mod:Audio/FX/vehicles/firedrone_scan.wav 100 loop", "move 42",
                                        "move 42", "move 42", "move 42", "move 42"}));
    EXPECT_EQ(effect.GetSound(), 42);

    // twice the game speed fades out twice as fast
    mSound.calls.clear();
    // Deactivate does not hide the picture at once. One frame takes 0.1 * 2 / 0.4 = 0.5 off the
    // fade, so the first update leaves half and the second reaches 0. The sound is still moved at
    // half and stopped at 0; the extra UpdateSound shows that it is stopped only once.
    effect.Deactivate();
    k7_gamespeed.SetFloat(2.0f);
    effect.Update();
    EXPECT_NEAR(effect.GetFade(), 0.5f, 1e-5f);
    effect.UpdateSound();
    effect.Update();
    EXPECT_FLOAT_EQ(effect.GetFade(), 0.0f);
    EXPECT_EQ(effect.GetRayObject()->GetVisibleBitmask(), 0u);
    effect.UpdateSound();
    effect.UpdateSound();
    EXPECT_EQ(mSound.calls, (std::vector<std::string>{"move 42", "stop 42"}));
    EXPECT_EQ(effect.GetSound(), -1);

    // a sound layer that refuses: silent until faded out, then stopped
    mSound.calls.clear();
    // 0 is kept like any other handle: it is moved and stopped, and the play call is not repeated
    // on the next update. Only -1 stands for no sound.
    mSound.nextHandle = 0;
    k7_gamespeed.SetFloat(1.0f);
    EDroneScanEffect quiet(drone);
    quiet.Anchor();
    quiet.Update();
    quiet.UpdateSound();
    quiet.UpdateSound();
    quiet.Deactivate();
    quiet.Update();
    quiet.UpdateSound();
    EXPECT_EQ(mSound.calls,
              (std::vector<std::string>{"play mod:Audio/FX/vehicles/firedrone_scan.wav 100 loop", "move 0",
                                        "move 0", "stop 0"}));

    // the drone gone: the picture keeps its last shape, no sound starts
    mSound.calls.clear();
    EDroneScanEffect orphan(drone);
    orphan.Anchor();
    // The drone leaves after Anchor but before the first update. The fade still rises, since it
    // depends on the effect being active and not on the drone.
    mScene->RemoveActor(drone);
    orphan.Update();
    orphan.UpdateSound();
    EXPECT_GT(orphan.GetFade(), 0.0f);
    EXPECT_TRUE(mSound.calls.empty());
}

TEST_F(DroneScanTest, TheRayFallsOverEachSweepAndTheScanLinesTrailIt)
{
    WriteSettings();
    EVehicle* drone = AddDrone(kit::Vector(0.0f, 0.0f, 105.0f));
    EDroneScanEffect effect(drone);
    effect.Anchor();
    // Starts above a full turn of about 6.28, so the first comparison in the loop holds too.
    float previous = 7.0f;
    // 2 s a sweep: 20 frames of 0.1 s
    for (int frame = 1; frame < 20; ++frame)
    {
        effect.Update();
        // A frame covers 0.1 / 2 = 0.05 of the sweep and the angle runs downwards: frame 1 gives
        // 0.95 of a turn, frame 10 half a turn.
        const float expected = (1.0f - static_cast<float>(frame) * 0.05f) * 6.2831855f;
        EXPECT_NEAR(effect.GetRayAngle(), expected, 1e-3f) << frame;
        EXPECT_LT(effect.GetRayAngle(), previous);
        previous = effect.GetRayAngle();
    }
    effect.Update();
    // This is frame 21, or 1.05 sweeps. The whole sweep is dropped and 0.05 remains, which gives
    // the same angle as frame 1.
    effect.Update();
    // past a full sweep the ray starts again from the top
    EXPECT_NEAR(effect.GetRayAngle(), 0.95f * 6.2831855f, 1e-3f);

    // the first corner of the inner ring lies on the ray at a tenth of the
    // radius, fully lit; the fan's far edge (Q = 1) is dark
    const kit::MeshBuffer& scan = *effect.GetScanMesh();
    const float angle = effect.GetRayAngle();
    EXPECT_NEAR(FloatAt(scan, 0, 0), 100.0f * std::cos(angle), 0.05f);
    EXPECT_NEAR(FloatAt(scan, 0, 1), 100.0f * std::sin(angle), 0.05f);
    EXPECT_EQ(AlphaOf(scan, 0), 255);
    // segment 23's corner (1, 0) has Q = 1
    EXPECT_EQ(AlphaOf(scan, 23 * 6 + 1), 0);
    // the ray reaches from the ground up to the drone
    const kit::MeshBuffer& ray = *effect.GetRayMesh();
    EXPECT_FLOAT_EQ(FloatAt(ray, 0, 2), 0.0f);
    // The mesh is relative to the picture at z = 5, so a drone at 105 puts the upper end of the
    // ray at 100.
    EXPECT_FLOAT_EQ(FloatAt(ray, 2, 2), 100.0f);
    // Each segment takes six vertices, and 24 segments of six, four times over, make 576.
    EXPECT_EQ(scan.GetVertexCount(), 576);

    // without a sweep time the ray stands at 0
    FireDroneEffects::Get().mDuration = 0.0f;
    effect.Update();
    EXPECT_FLOAT_EQ(effect.GetRayAngle(), 0.0f);
}

TEST_F(DroneScanTest, TheFlareRisesBeforeTheRayAndFadesBehindIt)
{
    WriteSettings();
    ASSERT_TRUE(FireDroneEffects::Load());
    // the object lies at heading 90 degrees from the drone
    TestObject* object = AddObject(new TestObject(), kit::Vector(10.0f, 110.0f, 0.0f));
    // The object is 100 units along y from the drone's point, which gives the heading of 90
    // degrees; the height of 300 plays no part. Creating the highlight also sets the flag on the
    // object.
    EDroneScanHighlight highlight(object, kit::Vector(10.0f, 10.0f, 300.0f));
    EXPECT_TRUE(object->HasDroneHighlight());
    // The table is in degrees while GetFactor takes radians.
    const float degree = 3.1415927f / 180.0f;
    // The ray turns towards smaller angles, so a ray at 105 has yet to reach the object at 90, and
    // one at 45 has passed it. The factor falls evenly to 0 across the window on its side: 15 of
    // 30 degrees ahead gives 0.5, and so does 45 of 90 behind. At -10 the ray is 100 degrees past,
    // beyond the 90 allowed.
    const struct
    {
        float ray;
        float before;
        float after;
        float factor;
    } cases[] = {
        {90, 30, 90, 1.0f},       // on the ray
        {45, 30, 90, 0.5f},       // 45 degrees behind the ray (it passed)
        {105, 30, 90, 0.5f},      // 15 degrees before the ray reaches it
        {120.5f, 30, 90, 0.0f},   // outside the before window
        {-10, 30, 90, 0.0f},      // outside the after window
        {45, 30, 0, 0.0f},        // no after angle: no flare behind
        {105, 0, 90, 0.0f},       // no before angle: no flare ahead
        {105, 30, -5, 0.5f},      // the other side still flares
        {45, 30, -5, 0.0f},       // a negative angle gives no flare either
        {90 + 360, 30, 90, 1.0f}, // a ray angle beyond a full turn
    };
    for (const auto& c : cases)
    {
        // GetFactor takes the angles from the settings on each call, so one highlight serves all
        // the cases.
        FireDroneEffects::Get().mAngleBefore = c.before;
        FireDroneEffects::Get().mAngleAfter = c.after;
        EXPECT_NEAR(highlight.GetFactor(c.ray * degree), c.factor, 1e-4f)
            << c.ray << " " << c.before << " " << c.after;
    }
    // A highlight may outlive its object. With the object out of the scene the factor is 0 even
    // for a ray that pointed straight at it.
    mScene->RemoveActor(object);
    EXPECT_FLOAT_EQ(highlight.GetFactor(90 * degree), 0.0f);
}

TEST_F(DroneScanTest, StatesChooseTheGlowAndTheSign)
{
    WriteSettings();
    ASSERT_TRUE(FireDroneEffects::Load());
    TestObject* object = AddObject(new TestObject(), kit::Vector(0.0f, 100.0f, 0.0f));
    // The glow is checked through this shader's GlowColor constant, so the object needs one before
    // the first update.
    object->mSurfaceShader = std::make_shared<kit::Technique>("surface", "");
    TestPerson* person = AddObject(new TestPerson(), kit::Vector(100.0f, 0.0f, 0.0f));
    // Held by pointer so that it can be destroyed in the middle of the test, while the person's
    // highlight lives on.
    auto objectLight = std::make_unique<EDroneScanHighlight>(object, kit::Vector(0.0f, 0.0f, 0.0f));
    EDroneScanHighlight personLight(person, kit::Vector(0.0f, 0.0f, 0.0f));
    // far from the ray: only the minimum glow
    const float farRay = 3.1415927f * 1.5f;

    objectLight->Update(farRay);
    EXPECT_EQ(objectLight->GetState(), EDroneScanHighlight::kCool);
    EXPECT_EQ(objectLight->GetSignObject()->GetVisibleBitmask(), 0u);
    std::array<float, 4> glow{};
    ASSERT_TRUE(object->mSurfaceShader->GetConstant("GlowColor", glow));
    EXPECT_FLOAT_EQ(glow[2], 1.0f);
    EXPECT_FLOAT_EQ(glow[0], 0.0f);
    // The minimum of 0.25 is turned into a byte first: 0.25 * 255 = 63.75 is cut to 63, so the
    // glow is slightly below a quarter.
    EXPECT_FLOAT_EQ(glow[3], 63.0f / 255.0f);
    // on the ray the glow is full
    objectLight->Update(3.1415927f / 2.0f);
    ASSERT_TRUE(object->mSurfaceShader->GetConstant("GlowColor", glow));
    EXPECT_FLOAT_EQ(glow[3], 1.0f);

    // warming below the second step: level 0, blinking at half intensity
    object->heating = true;
    // 150 lies between the steps 100 and 200 and gives the low state; 250 further down is past the
    // second step and gives the high one.
    object->temperature = 150.0f;
    objectLight->Update(farRay);
    EXPECT_EQ(objectLight->GetState(), EDroneScanHighlight::kWarmLow);
    EXPECT_EQ(objectLight->GetSignObject()->GetVisibleBitmask(), 1u);
    ASSERT_TRUE(object->mSurfaceShader->GetConstant("GlowColor", glow));
    EXPECT_FLOAT_EQ(glow[1], 200.0f / 255.0f);
    // phase 0.05 of a 1 s blink: floor(255 (1 - (1 - cos(0.1 pi)) 0.25)) = 251
    EXPECT_NEAR(objectLight->GetBlinkPhase(), 0.05f, 1e-6f);
    // The factor 0.25 is half of 1 - 0.5, the part that the blink intensity takes away. The alpha
    // thus swings between full at phase 0 and half at phase 0.5.
    EXPECT_EQ(AlphaOf(*objectLight->GetSignMesh(), 0), 255 * 251 / 255);
    EXPECT_FLOAT_EQ(FloatAt(*objectLight->GetSignMesh(), 2, 1), -100.0f);
    EXPECT_FLOAT_EQ(FloatAt(*objectLight->GetSignMesh(), 0, 2), 50.0f);

    object->temperature = 250.0f;
    objectLight->Update(farRay);
    EXPECT_EQ(objectLight->GetState(), EDroneScanHighlight::kWarmHigh);

    // a warming person shows level 2, which does not blink
    person->heating = true;
    personLight.Update(farRay);
    EXPECT_EQ(personLight.GetState(), EDroneScanHighlight::kWarmPerson);
    EXPECT_EQ(AlphaOf(*personLight.GetSignMesh(), 3), 100);

    // it stopped warming: the sign stays for one second of ticks
    object->heating = false;
    int32_t ticks = 0;
    // The delay is counted in Update calls, not in frame time, so it follows k7_tickspersecond
    // even though a frame here lasts 0.1 s. The limit of 100 ends the loop if the state never
    // changes back.
    while (objectLight->GetState() != EDroneScanHighlight::kCool && ticks < 100)
    {
        objectLight->Update(farRay);
        ++ticks;
    }
    EXPECT_GE(ticks, k7_tickspersecond.GetInt() - 1);
    EXPECT_LE(ticks, k7_tickspersecond.GetInt() + 1);
    EXPECT_EQ(objectLight->GetSignObject()->GetVisibleBitmask(), 0u);

    // burning wins over warming and hides the sign
    object->heating = true;
    object->SetBurning(true);
    objectLight->Update(farRay);
    EXPECT_EQ(objectLight->GetState(), EDroneScanHighlight::kBurning);
    EXPECT_EQ(objectLight->GetSignObject()->GetVisibleBitmask(), 0u);
    ASSERT_TRUE(object->mSurfaceShader->GetConstant("GlowColor", glow));
    EXPECT_FLOAT_EQ(glow[0], 1.0f);
    EXPECT_FLOAT_EQ(glow[1], 0.0f);

    // the mission's word comes first; a state it makes up shows no sign
    QOR::Game* game = QOR::Game::Create();
    auto* mission = new ForcingMission();
    game->SetMission(mission);
    // The object is still burning, yet the state is 3 and the sign is back, so the mission's
    // answer replaces the object's own condition. With 7 the number is passed on unchanged, but no
    // sign belongs to it.
    mission->forced = 3;
    objectLight->Update(farRay);
    EXPECT_EQ(objectLight->GetState(), 3);
    EXPECT_EQ(objectLight->GetSignObject()->GetVisibleBitmask(), 1u);
    mission->forced = 7;
    objectLight->Update(farRay);
    EXPECT_EQ(objectLight->GetState(), 7);
    EXPECT_EQ(objectLight->GetSignObject()->GetVisibleBitmask(), 0u);

    // the highlight switches the object's scan glow off when it goes
    objectLight.reset();
    EXPECT_FALSE(object->HasDroneHighlight());
    EXPECT_TRUE(person->HasDroneHighlight());
}

TEST_F(DroneScanTest, ShippedSettingsLoad)
{
    // Takes the file from the source tree, so an edit to the real settings is checked here. It is
    // copied into the test tree because Load reads from there.
    WriteSettings(vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/firedroneeffects.xml"));
    ASSERT_TRUE(FireDroneEffects::Load());
    EXPECT_TRUE(mConsole->Lines().empty());
    const FireDroneEffects& fx = FireDroneEffects::Get();
    EXPECT_FLOAT_EQ(fx.mRadius, 25.0f * 50.0f);
    // Apart from the radius only signs are checked, so the values can be tuned. Zeros would be
    // accepted by Load but would stop the sweep or remove the flare on one side.
    EXPECT_GT(fx.mDuration, 0.0f);
    EXPECT_GT(fx.mAngleBefore, 0.0f);
    EXPECT_GT(fx.mAngleAfter, 0.0f);
    EXPECT_GT(fx.mSignWidth, 0.0f);
    for (int level = 0; level < 3; ++level)
        EXPECT_GT(fx.mBlinkDuration[level], 0.0f) << level;
}
