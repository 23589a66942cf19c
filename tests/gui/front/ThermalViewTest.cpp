// The thermal view with test drones: the drone followed, the camera flight
// to it, the window opening by itself and staying closed for a drone the
// player closed it for, the fade, the noise screen, the window closing
// after 3 seconds without a drone, the warm things drawn, the post passes
// and the flicker.

#include "../GuiTestFixture.h"

#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLWorldQuery.h"
#include "gui/front/QORInterface.h"
#include "gui/front/ThermalView.h"
#include "gui/hud/QorThermalViewDialog.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "render/GameEntities.h"
#include "support/TestPictures.h"
#include "support/VxTest.h"
#include "ui/UIBox.h"
#include "ui/UIManager.h"

#include <limits>
#include <memory>

namespace guitest
{
namespace
{

// Drives the thermal view frame by frame over a real scene and checks what the renderer recorded,
// without drawing to a screen. The fixture puts the view into a sliding dialog under a HUD box,
// and its helpers place drones and persons in the scene. A test then changes the drone flags or
// the view's timers, calls Frame and reads the view's state or the recorded passes and entities.
// Scene, renderer, main camera and file reader are shared through global accessors, so SetUp and
// TearDown must stay paired.
class ThermalViewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(GameEntityClassesRegistered());
        BitmapManager::Create();
        mScene = EScene::Create();
        ASSERT_NE(mScene, nullptr);
        // The techniques checked by name in the tests, such as thermalview_pp1, need this library
        // loaded before the first frame.
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/thermal.shaderlib");
        // the noise pictures
        kit::SetFileReader(
            [cube = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL")](
                const std::string& name, std::vector<uint8_t>& bytes)
            {
                // Each model name gets the same cube bytes, so tests can invent names and
                // recognise an entity by them. The lambda holds its own copy of the bytes, because
                // it is called long after SetUp has returned.
                if (name.ends_with(".model"))
                {
                    bytes.assign(cube.begin(), cube.end());
                    return true;
                }
                // Other names are refused, so a test that needs a new picture has to add it here.
                if (name != UIThermalView::kPerlinNoise && name != UIThermalView::kAlphaNoise)
                    return false;
                bytes = vxtest::DdsHeader(8, 8);
                return true;
            });
        // Taken by value, because the flight test moves the main camera and TearDown has to put
        // the old one back.
        mMainCamera = kit::GetMainCamera();
        // the window as the HUD holds it, with the view inside
        mDialog = new CQorThermalViewDialog();
        mHud.AddChild(mDialog);
        mDialog->SetRect(0, 0, 280, 240);
        mView = new UIThermalView();
        mDialog->AddChild(mView);
        // The size given here is the one expected of the pass targets later; change both together.
        ASSERT_TRUE(mView->LoadFromElement(Parse("<ThermalView id='view' width='240' height='180'/>")))
            << ConsoleText();
        // The view steps its times once in three frames, so 0.1 s a frame makes steps of 0.3 s.
        // The expected fades and flicker timers rest on this value.
        mClock.meanDelta = 0.1f;
    }
    void TearDown() override
    {
        // The HUD box is a member and outlives the dialog, so the dialog is taken out before it is
        // destroyed.
        mHud.RemoveChild(mDialog);
        UIManager::DestroyElement(mDialog);
        // Actors go before the prototypes: each was constructed from a raw prototype pointer that
        // only the fixture's vectors keep alive.
        mScene->Clear();
        mPrototypes.clear();
        mPersonPrototypes.clear();
        EScene::Destroy();
        kit::GetGame().Clear();
        kit::GetShaderLibraryManager().Clear();
        kit::SetFileReader(nullptr);
        kit::GetTextureManager().Clear();
        kit::GetMainCamera() = mMainCamera;
        BitmapManager::Destroy();
        GuiTest::TearDown();
    }

    // Adds a drone to the scene, which then holds it, and returns it for later changes. Launched
    // or searching can be switched afterwards through Drone().
    EVehicle* AddDrone(const kit::Vector& at, float priority, bool launched, bool searching)
    {
        auto prototype = std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"Drone"),
                                                             BLWString(u"mod:Prototypes/Vehicles/drone.k7p"));
        // Set before the vehicle is constructed from the prototype, since DroneFunction below must
        // find the police drone part.
        prototype->mTaskType = EVFPoliceDrone::kType;
        auto* vehicle = new EVehicle(prototype.get());
        // Moving the unique_ptr leaves the prototype at its address, so the pointer given to the
        // vehicle stays valid, also when the vector grows.
        mPrototypes.push_back(std::move(prototype));
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        vehicle->SetTransformRaw(at, kit::Matrix3());
        EVFPoliceDrone* drone = UIThermalView::DroneFunction(vehicle);
        EXPECT_NE(drone, nullptr);
        drone->mThermalViewPriority = priority;
        drone->mLaunched = launched;
        drone->mSearching = searching;
        return vehicle;
    }
    // A person at the point with a drawn entity of the visible mask.
    EPerson* AddPerson(const kit::Vector& at, uint32_t mask)
    {
        auto prototype = std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"Person"),
                                                            BLWString(u"mod:Prototypes/Persons/p.k7p"));
        auto* person = new EPerson(prototype.get());
        mPersonPrototypes.push_back(std::move(prototype));
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetTransformRaw(at, kit::Matrix3());
        GiveEntity(*person, at, "person.model", mask);
        return person;
    }
    void GiveEntity(EGenericObject& object, const kit::Vector& at, const char* model, uint32_t mask)
    {
        // An object that already has an entity keeps it; the model and point are then ignored and
        // only the mask is set.
        if (object.GetEntity() == nullptr)
            object.SetEntity(CreateGameEntity(kBLEntityBaseGame, at, model, nullptr, nullptr));
        ASSERT_NE(object.GetEntity(), nullptr);
        object.GetEntity()->SetVisibleBitmask(mask);
    }
    // Only for vehicles made by AddDrone: the result of DroneFunction is dereferenced unchecked.
    static EVFPoliceDrone& Drone(EVehicle* vehicle) { return *UIThermalView::DroneFunction(vehicle); }

    // One frame of the GUI: the view updates, and on a rendered frame the
    // renderer runs its loop; answers the loop's record or none.
    bool Frame(kit::ContextDraw* out = nullptr)
    {
        mHud.Update();
        kit::Renderer& renderer = kit::GetRenderer();
        // The frame's record keeps growing, so only contexts added after this count belong to this
        // call. Without it an earlier loop would be reported again.
        const size_t before = renderer.GetCurrentFrame().contexts.size();
        renderer.RenderContexts(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        const auto& contexts = renderer.GetCurrentFrame().contexts;
        for (size_t i = before; i < contexts.size(); ++i)
        {
            if (contexts[i].name != "UIRenderView")
                continue;
            // Written only on a rendered frame. A test that passes the same record in a loop
            // therefore ends up with the last rendered one.
            if (out != nullptr)
                *out = contexts[i];
            return true;
        }
        return false;
    }

    EScene* mScene = nullptr;
    UIBox mHud;
    CQorThermalViewDialog* mDialog = nullptr;
    UIThermalView* mView = nullptr;
    std::vector<std::unique_ptr<EVehiclePrototype>> mPrototypes;
    std::vector<std::unique_ptr<EPersonPrototype>> mPersonPrototypes;
    kit::Camera mMainCamera;
};

TEST_F(ThermalViewTest, TheDroneWithTheHighestPriorityIsFollowed)
{
    // An empty scene gives null, not a default drone.
    EXPECT_EQ(UIThermalView::FindDrone(), nullptr);
    EVehicle* low = AddDrone(kit::Vector(100, 0, 400), 5.0f, true, true);
    EVehicle* high = AddDrone(kit::Vector(0, 200, 400), 1100.0f, true, true);
    EVehicle* tie = AddDrone(kit::Vector(0, 300, 400), 1100.0f, true, true);
    EXPECT_EQ(UIThermalView::FindDrone(), high); // the first of equals
    // Raised above 1100, so the next call must pick it: the choice follows the current priorities
    // and no earlier result is kept.
    Drone(low).mThermalViewPriority = 2000.0f;
    EXPECT_EQ(UIThermalView::FindDrone(), low);
    (void)tie;

    // 500 above it, turned with it
    high->SetTransformRaw(kit::Vector(10, 20, 30), kit::EulerToMatrix(90, 0, 0));
    mView->FollowDrone(*high);
    EXPECT_EQ(mView->GetCameraPosition().z, 530.0f);
    // The drone's turn comes first and the fixed 90 degrees second. Matrix products do not
    // commute, so swapping them would give another view.
    const kit::Matrix3 expected = kit::EulerToMatrix(90, 0, 0) * kit::EulerToMatrix(0, 90, 0);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(mView->GetCameraRotation().Column(c).x, expected.Column(c).x, 1e-5f);
        EXPECT_NEAR(mView->GetCameraRotation().Column(c).y, expected.Column(c).y, 1e-5f);
        EXPECT_NEAR(mView->GetCameraRotation().Column(c).z, expected.Column(c).z, 1e-5f);
    }
}

TEST_F(ThermalViewTest, TheFlightToTheDroneSkipsTheParkingPointAndACameraThere)
{
    // The fixture creates no game controller, so this test makes its own and destroys it at the
    // end.
    QOR::Game* game = QOR::Game::Create();
    kit::GetMainCamera().SetPosition(kit::Vector(0, 0, 3000));
    kit::GetMainCamera().SetOrientation(kit::Vector(0, 45, 0));
    EVehicle* drone = AddDrone(kit::Vector(-65495, 65508, 0), 0.0f, true, true);
    mView->FlyCameraToDrone();
    EXPECT_EQ(mScene->GetCameraFlights().size(), 0u) << "at the parking point";

    drone->SetTransformRaw(kit::Vector(1000, 2000, 400), kit::Matrix3());
    mView->FlyCameraToDrone();
    EXPECT_EQ(mScene->GetCameraFlights().size(), 1u);
    // A second call for the same drone leaves one flight, not two.
    mView->FlyCameraToDrone(); // flights queued before are dropped
    EXPECT_EQ(mScene->GetCameraFlights().size(), 1u);

    // a camera within 50 of the point 2000 behind the drone stays
    mScene->ClearCameraFlights();
    // The point is found by going back 2000 along the first column of the camera's own rotation,
    // so it depends on the camera's orientation as well as on the drone.
    const kit::Vector behind =
        kit::Vector(1000, 2000, 400) - kit::EulerToMatrix(kit::Vector(0, 45, 0)).Column(0) * 2000.0f;
    // 30 away is inside the limit of 50. The queue was emptied above, so a count of 0 shows that
    // this call added nothing.
    kit::GetMainCamera().SetPosition(behind + kit::Vector(30, 0, 0));
    mView->FlyCameraToDrone();
    EXPECT_EQ(mScene->GetCameraFlights().size(), 0u);
    (void)game;
    QOR::Game::Destroy();
}

TEST_F(ThermalViewTest, TheWindowOpensForAnActiveDroneUnlessThePlayerClosedIt)
{
    // the window as its layout leaves it: closed, the view hidden
    mDialog->SetSlide(0, 0, 100, 0, 0.0f, false);
    mDialog->SnapClosed();
    mView->Hide();
    EVehicle* drone = AddDrone(kit::Vector(0, 0, 400), 0.0f, false, false);
    Frame();
    EXPECT_TRUE(mView->IsSleeping()) << "no drone is active";
    EXPECT_FALSE(mView->IsAutoOpenSuppressed());
    // Launched alone makes the drone active; searching is still false.
    Drone(drone).mLaunched = true;
    Frame();
    EXPECT_FALSE(mView->IsSleeping());
    // Either state will do, since opening may still be sliding after one frame.
    EXPECT_TRUE(mDialog->IsOpen() || mDialog->IsSliding());

    // closed by the player: stays closed while the drone flies on
    mDialog->SlideOut();
    mView->Hide();
    // Several frames, so that both rendered and skipped ones pass without the window coming back.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(mView->IsSleeping());
    EXPECT_TRUE(mView->IsAutoOpenSuppressed());
    // landed, then started again: open
    Drone(drone).mLaunched = false;
    // One frame without an active drone lifts the block but opens nothing; the next launch does
    // that.
    Frame();
    EXPECT_FALSE(mView->IsAutoOpenSuppressed());
    EXPECT_TRUE(mView->IsSleeping());
    Drone(drone).mLaunched = true;
    Frame();
    EXPECT_FALSE(mView->IsSleeping());
}

TEST_F(ThermalViewTest, OneFrameInThreeFadingInWithTheCameraAndNoiseWithout)
{
    // Launched but not searching: the drone is active while its camera is off.
    EVehicle* drone = AddDrone(kit::Vector(0, 0, 400), 0.0f, true, false);
    mView->Show();
    std::vector<bool> rendered;
    kit::ContextDraw draw;
    for (int i = 0; i < 6; ++i)
        rendered.push_back(Frame(&draw));
    // The first frame renders, then each third one. The record in draw is thus from the fourth
    // frame.
    EXPECT_EQ(rendered, (std::vector<bool>{true, false, false, true, false, false}));

    // camera off: the noise screen, then the three passes
    EXPECT_EQ(mView->GetFade(), 0.0f);
    ASSERT_EQ(draw.loopPasses.size(), 4u);
    EXPECT_EQ(draw.loopPasses[0].technique, "thermalview_noise");
    EXPECT_EQ(draw.loopPasses[0].source, UIThermalView::kAlphaNoise);
    const std::array<float, 4> offset = draw.loopPasses[0].constants.at("offset");
    EXPECT_TRUE(offset[0] >= 0.0f && offset[0] <= 1.0f && offset[1] >= 0.0f && offset[1] <= 1.0f);
    // The passes form a chain checked by target names: noise into the view's target, that into a
    // second, that into a third, and the last back into the view's target. No pass reads the
    // target it writes.
    const std::string view = draw.loopPasses[0].target;
    EXPECT_EQ(draw.loopPasses[1].technique, "thermalview_pp1");
    EXPECT_EQ(draw.loopPasses[1].source, view);
    EXPECT_EQ(draw.loopPasses[2].source, draw.loopPasses[1].target);
    EXPECT_NE(draw.loopPasses[1].target, draw.loopPasses[2].target);
    EXPECT_EQ(draw.loopPasses[3].technique, "thermalview_pp3");
    EXPECT_EQ(draw.loopPasses[3].source, draw.loopPasses[2].target);
    EXPECT_EQ(draw.loopPasses[3].target, view);
    // every target of the view's size: the backend draws them by name
    for (const kit::LoopPassDraw& pass : draw.loopPasses)
    {
        EXPECT_EQ(pass.width, 240);
        EXPECT_EQ(pass.height, 180);
    }
    // the grain of the last pass
    EXPECT_EQ(draw.loopPasses[3].samplers.count(0), 1u);
    EXPECT_EQ(draw.view.fovX, 40.0f);

    // camera on: the picture fades in by 3 frames' time a rendered frame
    Drone(drone).mSearching = true;
    std::vector<float> fades;
    // Twelve frames hold four rendered ones. The fade goes 0.3, 0.6, 0.9 and then stops at 1
    // instead of reaching 1.2, which is why the last value is compared exactly.
    for (int i = 0; i < 12; ++i)
        if (Frame(&draw))
            fades.push_back(mView->GetFade());
    ASSERT_EQ(fades.size(), 4u);
    EXPECT_NEAR(fades[0], 0.3f, 1e-5f);
    EXPECT_NEAR(fades[2], 0.9f, 1e-5f);
    EXPECT_EQ(fades[3], 1.0f);
    ASSERT_EQ(draw.loopPasses.size(), 3u); // no noise
    EXPECT_EQ(draw.loopPasses[2].constants.at("visibility")[0], 1.0f);
}

TEST_F(ThermalViewTest, WithoutAnActiveDroneTheWindowClosesAfter3Seconds)
{
    EVehicle* drone = AddDrone(kit::Vector(0, 0, 400), 0.0f, true, false);
    mDialog->SetSlide(0, 0, 100, 0, 0.0f, false);
    mDialog->SnapOpen();
    mView->Show();
    ASSERT_TRUE(mDialog->IsOpen());
    // an active drone keeps the off time at 0
    for (int i = 0; i < 9; ++i)
        Frame();
    EXPECT_EQ(mView->GetOffTime(), 0.0f);
    Drone(drone).mLaunched = false;
    // 0.375 s of off time a rendered frame: the eighth reaches 3 s
    mClock.meanDelta = 0.125f;
    int rendered = 0;
    while (!mView->IsSleeping() && rendered < 20)
        rendered += Frame() ? 1 : 0;
    EXPECT_EQ(rendered, 8);
    EXPECT_FALSE(mDialog->IsOpen());
    // Closing by timeout does not count as the player's closing, so a later launch may open the
    // window again.
    EXPECT_FALSE(mView->IsAutoOpenSuppressed());
}

TEST_F(ThermalViewTest, WarmThingsWithinRangeAtTheirLightness)
{
    // the followed drone 500 below the camera; the other drone is a vehicle
    EVehicle* followed = AddDrone(kit::Vector(0, 0, 0), 10.0f, true, true);
    EVehicle* other = AddDrone(kit::Vector(600, 0, 0), 0.0f, true, true);
    EVehicle* far = AddDrone(kit::Vector(3000, 0, 0), 0.0f, true, true);
    // The followed drone gets a visible entity too, so its absence from the list shows that it is
    // left out for being followed.
    GiveEntity(*followed, followed->GetPosition(), "followed.model", 1u);
    // Mask 3 contains bit 1 and is drawn, while the person with mask 2 lacks that bit and is not.
    GiveEntity(*other, other->GetPosition(), "other.model", 3u);
    GiveEntity(*far, far->GetPosition(), "far.model", 1u);
    AddPerson(kit::Vector(300, 0, 0), 1u);
    AddPerson(kit::Vector(0, 2000, 0), 1u);
    AddPerson(kit::Vector(-300, 0, 0), 2u); // not seen by the world's cameras
    mView->Show();
    kit::ContextDraw draw;
    ASSERT_TRUE(Frame(&draw));
    // With the camera at height 500, the near person is about 583 away and the other drone about
    // 781. The person at 2000 and the drone at 3000 are out of range. Persons come before
    // vehicles, though the drones were added first.
    ASSERT_EQ(draw.loopEntities.size(), 2u) << "one person, one vehicle";
    EXPECT_EQ(draw.loopEntities[0].model, "person.model");
    EXPECT_EQ(draw.loopEntities[0].technique, "thermalview");
    EXPECT_EQ(draw.loopEntities[0].constants.at("lightness")[0], 0.7f);
    EXPECT_EQ(draw.loopEntities[1].model, "other.model");
    EXPECT_EQ(draw.loopEntities[1].constants.at("lightness")[0], 0.4f);
    EXPECT_EQ(mView->GetFollowedDrone(), followed);
}

TEST_F(ThermalViewTest, FlickerPeaksAtOneAndTheTimerRestartsBetween3And13)
{
    struct Case
    {
        float timer;
        float flicker;
    };
    // The flicker is a triangle over the timer: 0 at 0, 0.04 at 1, 0 again at 2 and never negative
    // outside. Halfway up or down, at 0.5 and 1.5, it is 0.02.
    for (const Case& c : {Case{1.0f, 0.04f}, Case{0.0f, 0.0f}, Case{2.0f, 0.0f}, Case{0.5f, 0.02f},
                          Case{1.5f, 0.02f}, Case{-0.5f, 0.0f}, Case{2.5f, 0.0f}})
        EXPECT_NEAR(UIThermalView::Flicker(c.timer), c.flicker, 1e-6f) << c.timer;

    AddDrone(kit::Vector(0, 0, 400), 0.0f, true, true);
    mView->Show();
    mView->SetFlickerTimer(1.3f);
    kit::ContextDraw draw;
    ASSERT_TRUE(Frame(&draw));
    // the pass used the timer before the step: 1.3 -> 0.028
    EXPECT_NEAR(draw.loopPasses.back().constants.at("visibility")[1], 0.028f, 1e-5f);
    // The pass drew 0.04 * (2 - 1.3) = 0.028, and only then did the timer step down by 3 * 0.1 to
    // 1.0.
    EXPECT_NEAR(mView->GetFlickerTimer(), 1.0f, 1e-5f);
    mView->SetFlickerTimer(0.1f);
    // Exactly one of these three frames renders. It takes the timer from 0.1 to below 0 and
    // restarts it; a second step could already bring a fresh value of 3 under the lower bound.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_GE(mView->GetFlickerTimer(), 3.0f);
    EXPECT_LE(mView->GetFlickerTimer(), 13.0f);
}

} // namespace
} // namespace guitest
