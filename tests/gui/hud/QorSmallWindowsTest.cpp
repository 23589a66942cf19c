// The game speed window, the camera-under-helicopter icon and the thermal
// view window over their shipped layouts: the speed pictures fading in and
// out on a frame clock, the normal speed's picture leaving by itself, a
// click on the icon selecting its helicopter, and the thermal view's
// buttons.

#include "HudLayoutFixture.h"
#include "gui/hud/QorCameraUnderHeliIcon.h"
#include "gui/hud/QorGameSpeedWindow.h"
#include "gui/hud/QorThermalViewDialog.h"

#include "game/controller/GameHooks.h"
#include "game/missions/TutorialHooks.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/OverheadIconHooks.h"
#include "gui/front/ThermalView.h"
#include "gui/hud/HudScriptHooks.h"
#include "platform/kit/KitCamera.h"
#include "render/BitmapManager.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <string>

namespace guitest
{
namespace
{

// Each test gets a closed but attached window and starts at speed 1. The speed lives in the global
// k7_gamespeed, so the fixture saves and restores it around each test; otherwise one test's speed
// would leak into the next.
class QorGameSpeedWindowTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mSpeed = k7_gamespeed.GetFloat();
        // Set before the window is built, because the first test expects a last shown speed of 1
        // before any call to the window.
        k7_gamespeed.SetFloat(1.0f);
        mWindow = std::make_unique<CQorGameSpeedWindow>();
        // as the HUD makes it
        mWindow->ShowInstantly();
        mWindow->SnapClosed();
        ASSERT_TRUE(mWindow->IsAttached()) << ConsoleText();
        ASSERT_NE(mWindow->GetIcon(), nullptr);
    }
    void TearDown() override
    {
        // mWindow is dereferenced here without a null check, so a test that drops its window must
        // put another one in its place before it ends.
        if (mWindow->IsAttached())
            mWindow->Detach();
        mWindow.reset();
        k7_gamespeed.SetFloat(mSpeed);
        HudLayoutTest::TearDown();
    }
    // The name of the bitmap the icon holds now, also while the window is closed. Without a bitmap
    // it is empty, so a comparison fails instead of crashing.
    std::string Picture() const
    {
        const ManagedBitmap* bitmap = mWindow->GetIcon()->GetBitmap();
        return bitmap != nullptr ? std::string(BLWString(bitmap->GetName()).ToNarrow().GetText())
                                 : std::string();
    }
    // Not the same as IsOpen, which already turns false when a fade-out begins. A window that has
    // faded out stays attached but sleeps.
    bool Visible() const { return mWindow->IsAttached() && !mWindow->IsSleeping(); }

    float mSpeed = 1.0f;
    std::unique_ptr<CQorGameSpeedWindow> mWindow;
};

TEST_F(QorGameSpeedWindowTest, ClosedAtCreationThenAChangeWhileVisibleFadesOutBeforeTheNewPicture)
{
    EXPECT_FALSE(mWindow->IsOpen());
    EXPECT_FALSE(Visible());
    EXPECT_EQ(mWindow->GetLastShownSpeed(), 1);

    mWindow->ShowSpeed();
    Run(*mWindow, 0.2f, 0.02f);
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_TRUE(Visible());
    // The number in the file name is one below the speed: speed 1 shows speed0.dds, speed 3 shows
    // speed2.dds.
    EXPECT_EQ(Picture(), "base:gui/GameSpeedWindow/speed0.dds");

    // speed 3 while the speed-1 picture shows: out first, the old picture kept
    k7_gamespeed.SetFloat(3.0f);
    mWindow->OnSpeedChanged();
    EXPECT_FALSE(mWindow->IsOpen());
    EXPECT_EQ(Picture(), "base:gui/GameSpeedWindow/speed0.dds");
    // The last shown speed follows the picture, not k7_gamespeed: it stays 1 until the old picture
    // has gone, although the game already runs at 3.
    EXPECT_EQ(mWindow->GetLastShownSpeed(), 1);

    // closed: the new picture at its texture's size fades in
    Run(*mWindow, 0.2f, 0.02f);
    EXPECT_EQ(Picture(), "base:gui/GameSpeedWindow/speed2.dds");
    EXPECT_EQ(mWindow->GetLastShownSpeed(), 3);
    Run(*mWindow, 0.2f, 0.02f);
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(mWindow->GetIcon()->GetWidth(), 64.0f);
    // Speed 3 has no countdown running, so nothing will close the window by itself.
    EXPECT_FLOAT_EQ(mWindow->GetCountdown(), 0.0f);

    // the same speed again changes nothing
    mWindow->OnSpeedChanged();
    // A change would have turned IsOpen false at once, as the step from 1 to 3 did above, so no
    // frames need to run before this check.
    EXPECT_TRUE(mWindow->IsOpen());
}

TEST_F(QorGameSpeedWindowTest, OnlyTheNormalSpeedLeavesByItselfAndAPauseFadesOut)
{
    // One speed, its picture, and whether the window still stands 20 seconds after ShowSpeed.
    struct Case
    {
        float speed;
        const char* picture;
        bool openAfter20s;
    };
    for (const Case c : {Case{1.0f, "base:gui/GameSpeedWindow/speed0.dds", false},
                         Case{2.0f, "base:gui/GameSpeedWindow/speed1.dds", true},
                         Case{3.0f, "base:gui/GameSpeedWindow/speed2.dds", true}})
    {
        k7_gamespeed.SetFloat(c.speed);
        // ShowSpeed sets its picture at once, even over an open one: the third case replaces
        // speed1.dds with speed2.dds without a frame in between. OnSpeedChanged would fade the old
        // picture out first.
        mWindow->ShowSpeed();
        EXPECT_EQ(Picture(), c.picture) << c.speed;
        Run(*mWindow, 9.8f, 0.1f);
        EXPECT_TRUE(mWindow->IsOpen()) << c.speed;
        // 9.8 s and 10.2 s make 20 s in all. The normal speed's window is still open at the first
        // check and gone at the second, so its time ends between the two.
        Run(*mWindow, 10.2f, 0.1f);
        EXPECT_EQ(mWindow->IsOpen(), c.openAfter20s) << c.speed;
        EXPECT_EQ(Visible(), c.openAfter20s) << c.speed;
    }

    // a paused game runs at a tiny speed: the window goes
    k7_gamespeed.SetFloat(2.0f);
    mWindow->OnSpeedChanged();
    // The loop leaves speed 3 on show, so these 0.3 s must cover both the fade-out of the old
    // picture and the fade-in of the new one.
    Run(*mWindow, 0.3f, 0.02f);
    ASSERT_TRUE(mWindow->IsOpen());
    k7_gamespeed.SetFloat(0.001f);
    mWindow->OnSpeedChanged();
    Run(*mWindow, 0.3f, 0.02f);
    EXPECT_FALSE(mWindow->IsOpen());
    EXPECT_FALSE(Visible());
    // The speed is kept as a whole number, so 0.001 counts as 0, for which no picture opens.
    EXPECT_EQ(mWindow->GetLastShownSpeed(), 0);
    // and a larger speed than 3 keeps the last picture
    k7_gamespeed.SetFloat(5.0f);
    mWindow->OnSpeedChanged();
    // speed1.dds is left from speed 2, shown before the pause; neither the pause nor speed 5
    // replaced it.
    EXPECT_EQ(Picture(), "base:gui/GameSpeedWindow/speed1.dds");
}

TEST_F(QorGameSpeedWindowTest, TheGameReachesTheWindowOfTheMomentThroughItsHook)
{
    CQorGameSpeedWindow::InstallHooks();
    ASSERT_TRUE(CQorGameSpeedWindow::HooksInstalled());
    k7_gamespeed.SetFloat(2.0f);
    GetGameHooks().refreshGameSpeedWindow();
    // Already 2 without a frame run: the window was closed, so there was no old picture to fade
    // out first.
    EXPECT_EQ(mWindow->GetLastShownSpeed(), 2);
    EXPECT_TRUE(Visible());
    mWindow->Detach();
    mWindow.reset();
    k7_gamespeed.SetFloat(3.0f);
    GetGameHooks().refreshGameSpeedWindow(); // no window: nothing happens
    CQorGameSpeedWindow::RemoveHooks();
    EXPECT_FALSE(CQorGameSpeedWindow::HooksInstalled());
    // TearDown calls into mWindow, so it needs an object again.
    mWindow = std::make_unique<CQorGameSpeedWindow>();
}

// Keeps one icon with its hooks installed, so a test can drive it through the hook table as well
// as directly. The hooks are removed before the icon is destroyed.
class QorCameraUnderHeliIconTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mIcon = std::make_unique<CQorCameraUnderHeliIcon>();
        CQorCameraUnderHeliIcon::InstallHooks();
        // the HUD makes it and detaches it until a helicopter shows it
        mIcon->ShowInstantly();
        ASSERT_NE(mIcon->GetButton(), nullptr) << ConsoleText();
        mIcon->Close();
    }
    void TearDown() override
    {
        CQorCameraUnderHeliIcon::RemoveHooks();
        if (mIcon->IsAttached())
            mIcon->Detach();
        mIcon.reset();
        HudLayoutTest::TearDown();
    }
    // Adds a commandable vehicle of function type 16 to the scene at the given x. The check inside
    // is an EXPECT because gtest's ASSERT macros only work in functions returning void.
    EVehicle* Helicopter(float x)
    {
        auto* vehicle = new EVehicle(mPrototype.get());
        vehicle->SetFunctionType(16);
        vehicle->mCommandable = true;
        vehicle->SetPosition(kit::Vector(x, 0.0f, 0.0f));
        EXPECT_EQ(EScene::GetInstance()->AddActor(vehicle, false), vehicle);
        return vehicle;
    }

    std::unique_ptr<CQorCameraUnderHeliIcon> mIcon;
    std::unique_ptr<EVehiclePrototype> mPrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("phc"), BLWString("mod:Prototypes/Vehicles/phc.k7p"));
};

TEST_F(QorCameraUnderHeliIconTest, TheHelicoptersShowPlaceAndHideItThroughTheHooks)
{
    OverheadIconHooks& hooks = GetOverheadIconHooks();
    ASSERT_TRUE(CQorCameraUnderHeliIcon::HooksInstalled());
    EXPECT_FALSE(hooks.isShown());
    // -1 stands for no helicopter.
    EXPECT_EQ(hooks.helicopterId(), -1);

    hooks.setPosition(300.0f - 24.0f, 0.0f);
    hooks.slideIn();
    hooks.setHelicopterId(17);
    EXPECT_TRUE(hooks.isShown());
    EXPECT_FALSE(hooks.isHiding());
    // 300 - 24 = 276: the position arrives unchanged, and sliding in does not move it.
    EXPECT_FLOAT_EQ(mIcon->GetPosX(), 276.0f);
    EXPECT_FLOAT_EQ(mIcon->GetPosY(), 0.0f);
    EXPECT_EQ(hooks.helicopterId(), 17);

    hooks.hide();
    EXPECT_FALSE(hooks.isShown());
    hooks.show();
    EXPECT_TRUE(hooks.isShown());

    // the tutorial hides and shows the icon's window too
    InstallHudScriptHooks();
    // The tutorial's calls go through another hook table but act on the same icon, so the overhead
    // icon's hooks can read the result.
    GetTutorialHooks().hideCameraIconWindow();
    EXPECT_FALSE(hooks.isShown());
    GetTutorialHooks().showCameraIconWindow();
    EXPECT_TRUE(hooks.isShown());
    RemoveHudScriptHooks();
}

TEST_F(QorCameraUnderHeliIconTest, AClickSelectsExactlyItsHelicopterAndNothingWithoutOne)
{
    EScene* scene = EScene::GetInstance();
    EVehicle* other = Helicopter(0.0f);
    EVehicle* marked = Helicopter(500.0f);
    // Another helicopter is selected first, so both outcomes show: an ignored click leaves it
    // selected, and an accepted one must replace it rather than add to it.
    scene->AddToSelection(other, false);
    mIcon->ShowInstantly();

    // no helicopter: the click is not the icon's and the selection stays
    EXPECT_FALSE(mIcon->OnEvent(UIReleaseEvent(mIcon->GetButton(), 0)));
    ASSERT_EQ(scene->GetSelection().size(), 1u);
    EXPECT_EQ(scene->GetSelection()[0], static_cast<EGenericObject*>(other));

    mIcon->SetObjectId(marked->GetId());
    EXPECT_TRUE(mIcon->OnEvent(UIReleaseEvent(mIcon->GetButton(), 0)));
    ASSERT_EQ(scene->GetSelection().size(), 1u);
    EXPECT_EQ(scene->GetSelection()[0], static_cast<EGenericObject*>(marked));

    // a press is no click
    scene->ClearSelection(false);
    // The icon still holds the marked helicopter's id, so only the kind of event can keep the
    // selection empty.
    EXPECT_FALSE(mIcon->OnEvent(UIKindEvent(kUIEventPress, mIcon->GetButton())));
    EXPECT_TRUE(scene->GetSelection().empty());
}

class QorThermalViewDialogTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        // A copy, because the test moves the global main camera; TearDown writes it back.
        mMainCamera = kit::GetMainCamera();
        mWindow = std::make_unique<CQorThermalViewDialog>();
        // as the HUD makes it: shown at once, then closed
        mWindow->ShowInstantly();
        mWindow->SnapClosed();
        ASSERT_TRUE(mWindow->IsAttached()) << ConsoleText();
        ASSERT_NE(mWindow->GetView(), nullptr) << ConsoleText();
        // Checked here because Shown dereferences the element it finds; a failed ASSERT in SetUp
        // keeps the test body from running.
        for (const char* id : {"btnOpen", "btnClose", "btnView"})
            ASSERT_NE(Element(id), nullptr) << id;
    }
    void TearDown() override
    {
        if (mWindow->IsAttached())
            mWindow->Detach();
        mWindow.reset();
        // The scene is emptied while mPrototype still exists, since the drone's vehicle was built
        // from it; fixture members are destroyed only after TearDown.
        EScene::GetInstance()->Clear();
        kit::GetMainCamera() = mMainCamera;
        HudLayoutTest::TearDown();
    }
    UIElement* Element(const char* id) { return FindChildAs<UIElement>(*mWindow, id); }
    bool Release(const char* id) { return mWindow->OnEvent(UIReleaseEvent(Element(id), 0)); }
    // A police drone in flight at the point.
    EVehicle* Drone(const kit::Vector& at)
    {
        // The task type must be on the prototype before the vehicle is built from it;
        // DroneFunction is then expected to find the police drone. The two flags set below put it
        // in flight without simulating a launch.
        mPrototype->mTaskType = EVFPoliceDrone::kType;
        auto* vehicle = new EVehicle(mPrototype.get());
        EXPECT_EQ(EScene::GetInstance()->AddActor(vehicle, false), vehicle);
        vehicle->SetTransformRaw(at, kit::Matrix3());
        EVFPoliceDrone* drone = UIThermalView::DroneFunction(vehicle);
        EXPECT_NE(drone, nullptr);
        if (drone != nullptr)
        {
            drone->mLaunched = true;
            drone->mSearching = true;
        }
        return vehicle;
    }
    // The window at rest after its slide, its buttons as they stand.
    void Settle() { Run(*mWindow, 0.3f, 0.02f); }
    bool Shown(const char* id) { return !Element(id)->IsSleeping(); }

    std::unique_ptr<CQorThermalViewDialog> mWindow;
    std::unique_ptr<EVehiclePrototype> mPrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("drone"), BLWString("mod:Prototypes/Vehicles/drone.k7p"));
    kit::Camera mMainCamera;
};

TEST_F(QorThermalViewDialogTest, ItsButtonsSlideItAndTheViewButtonFliesToTheDroneLeavingItOpen)
{
    // the headline, and the places of the slide at the right edge
    auto* text = FindChildAs<UIStaticText>(*mWindow, "text");
    ASSERT_NE(text, nullptr) << ConsoleText();
    EXPECT_EQ(std::string(BLWString(text->GetTextId()).ToNarrow().GetText()), "ID_HEADLINE_THERMALVIEW");
    EXPECT_FALSE(mWindow->IsOpen());
    // Places are measured from the right edge of a 1024 wide screen, so a larger distance from the
    // right means a smaller x.
    EXPECT_FLOAT_EQ(mWindow->GetPosX(), 1024.0f - CQorThermalViewDialog::kClosedFromRight);
    EXPECT_FLOAT_EQ(mWindow->GetPosY(), CQorThermalViewDialog::kTop);

    // the open button: in, the close button and the view shown
    EXPECT_TRUE(Release("btnOpen"));
    Settle();
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_FLOAT_EQ(mWindow->GetPosX(), 1024.0f - CQorThermalViewDialog::kOpenFromRight);
    EXPECT_FALSE(Shown("btnOpen"));
    EXPECT_TRUE(Shown("btnClose"));
    EXPECT_FALSE(mWindow->GetView()->IsSleeping());

    // the view button: a camera flight towards the drone; the window stays
    kit::GetMainCamera().SetPosition(kit::Vector(0, 0, 3000));
    kit::GetMainCamera().SetOrientation(kit::Vector(0, 45, 0));
    Drone(kit::Vector(1000, 2000, 400));
    EScene* scene = EScene::GetInstance();
    // With no flight before the click, the count of 1 afterwards can only come from the view
    // button. The count shows that a flight began, not where it leads.
    ASSERT_TRUE(scene->GetCameraFlights().empty());
    EXPECT_TRUE(Release("btnView"));
    EXPECT_EQ(scene->GetCameraFlights().size(), 1u);
    // Gives a slide time to finish, so a window that wrongly began to close would be caught by the
    // checks below.
    Settle();
    EXPECT_TRUE(mWindow->IsOpen());
    EXPECT_TRUE(Shown("btnClose"));
    EXPECT_FALSE(mWindow->GetView()->IsSleeping());

    // the close button: out, the view hidden
    EXPECT_TRUE(Release("btnClose"));
    Settle();
    EXPECT_FALSE(mWindow->IsOpen());
    EXPECT_FLOAT_EQ(mWindow->GetPosX(), 1024.0f - CQorThermalViewDialog::kClosedFromRight);
    EXPECT_TRUE(Shown("btnOpen"));
    EXPECT_FALSE(Shown("btnClose"));
    EXPECT_TRUE(mWindow->GetView()->IsSleeping());
}

} // namespace
} // namespace guitest
