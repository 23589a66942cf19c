// The radar over its shipped layout: the style records the layout fills,
// the letterboxed projection and its inverse, merging and pooling of blips,
// blinking of pings and spots, the vehicle filter, bookmarks and the save
// state with a damaged block.

#include "gui/hud/QorRadar.h"
#include "HudLayoutFixture.h"

#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/incidents/EFPEventCarAccident.h"
#include "game/map/EPolygon.h"
#include "game/map/EWaitingPoint.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitCamera.h"
#include "render/Transform2D.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace guitest
{
namespace
{

class QorRadarTest : public HudLayoutTest
{
protected:
    void SetUp() override
    {
        HudLayoutTest::SetUp();
        mRadar = std::make_unique<CQorRadar>();
        mRadar->ShowInstantly();
        ASSERT_TRUE(mRadar->IsAttached()) << ConsoleText();
        // one world unit is one radar unit
        mRadar->SetWorldBounds(224.0f, 224.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        if (mRadar->IsAttached())
            mRadar->Detach();
        mRadar.reset();
        HudLayoutTest::TearDown();
    }
    EVehicle* Vehicle(int32_t functionType, float x, float y)
    {
        auto* vehicle = new EVehicle(mPrototype.get());
        vehicle->SetFunctionType(functionType);
        vehicle->SetPosition(kit::Vector(x, y, 0.0f));
        EXPECT_EQ(EScene::GetInstance()->AddActor(vehicle, false), vehicle);
        return vehicle;
    }
    // A refresh pass after `seconds` more.
    void RefreshAt(double time)
    {
        mClock.time = time;
        mRadar->Refresh();
    }
    int32_t Count(int32_t style) const
    {
        int32_t n = 0;
        for (const CQorRadar::Blip& blip : mRadar->GetBlips())
            n += blip.style == style ? 1 : 0;
        return n;
    }
    const CQorRadar::Blip* First(int32_t style) const
    {
        for (const CQorRadar::Blip& blip : mRadar->GetBlips())
            if (blip.style == style)
                return &blip;
        return nullptr;
    }

    EPerson* Person(int32_t role, float x, float y)
    {
        auto* person = new EPerson(mCivilian.get());
        person->SetRole(role);
        person->SetPosition(kit::Vector(x, y, 0.0f));
        EXPECT_EQ(EScene::GetInstance()->AddActor(person, false), person);
        return person;
    }

    std::unique_ptr<CQorRadar> mRadar;
    std::unique_ptr<EPersonPrototype> mCivilian = std::make_unique<EPersonPrototype>(
        BLWString("persons"), BLWString("civilian"), BLWString("mod:Prototypes/Persons/civilian.k7p"));
    std::unique_ptr<EVehiclePrototype> mPrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("rtw"), BLWString("mod:Prototypes/Vehicles/rtw.k7p"));
};

TEST_F(QorRadarTest, TheLayoutFillsTheStylesAsTheTagsAreAccepted)
{
    const CQorRadar::BlipStyle& ambulance = mRadar->GetStyle(CQorRadar::kAmbulanceVehicle);
    EXPECT_EQ(ambulance.width, 6.0f);
    EXPECT_EQ(BLString(ambulance.image.ToNarrow()).GetText(), std::string("base:gui/white4x4.dds"));
    EXPECT_EQ(mRadar->GetStyle(CQorRadar::kFireDeptVehicle).colour.GetRed(), 255);
    EXPECT_EQ(mRadar->GetStyle(CQorRadar::kFireDeptVehicle).colour.GetGreen(), 0x20);
    // the flags Create sets
    EXPECT_TRUE(mRadar->GetStyle(CQorRadar::kMissionSpot).freeplayOnly);
    EXPECT_TRUE(mRadar->GetStyle(CQorRadar::kTfmbSpot).persistent);
    EXPECT_TRUE(mRadar->GetStyle(CQorRadar::kFgrbSpot).persistent);
    EXPECT_FALSE(mRadar->GetStyle(CQorRadar::kFire).merge);
    EXPECT_TRUE(mRadar->GetStyle(CQorRadar::kInjured).merge);

    struct Case
    {
        const char16_t* tag;
        int32_t style;
    };
    const Case cases[] = {
        {u"ambulancevehicle", CQorRadar::kAmbulanceVehicle},
        {u"FGRBSPOT", CQorRadar::kFgrbSpot},
        {u"fire", CQorRadar::kFire},
        {u"Fire", CQorRadar::kNoStyle},
        {u"PING", CQorRadar::kNoStyle},
        {u"teammateperson", CQorRadar::kTeammatePerson},
        {u"radar", CQorRadar::kNoStyle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQorRadar::StyleOfNode(c.tag), c.style) << BLWString(c.tag).ToNarrow().GetText();

    // sizes below 1 are stored as 1
    CQorRadar small;
    UILoadContext context;
    context.Push(u"mark");
    EXPECT_TRUE(small.ProcessAttribute(context, u"Width", u"0.25"));
    EXPECT_TRUE(small.ProcessAttribute(context, u"imagecolor", u"00ff00"));
    EXPECT_EQ(small.GetStyle(CQorRadar::kMark).width, 1.0f);
    EXPECT_EQ(small.GetStyle(CQorRadar::kMark).colour.GetGreen(), 255);
    EXPECT_EQ(small.GetStyle(CQorRadar::kMark).colour.GetRed(), 0);
}

TEST_F(QorRadarTest, WideAndTallWorldsAreLetterboxedAndTheCornersLandOnTheDrawnRectangle)
{
    struct Case
    {
        float maxX, maxY, minX, minY;
        float width, height, offsetX, offsetY;
    };
    const Case cases[] = {
        // twice as wide as high: full width, a band in the middle
        {2000.0f, 1000.0f, 0.0f, 0.0f, 224.0f, 112.0f, 0.0f, 56.0f},
        // twice as high as wide
        {500.0f, 3000.0f, -500.0f, 1000.0f, 112.0f, 224.0f, 56.0f, 0.0f},
        // square
        {100.0f, 100.0f, -100.0f, -100.0f, 224.0f, 224.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        mRadar->SetWorldBounds(c.maxX, c.maxY, c.minX, c.minY);
        EXPECT_FLOAT_EQ(mRadar->GetDrawWidth(), c.width);
        EXPECT_FLOAT_EQ(mRadar->GetDrawHeight(), c.height);
        EXPECT_FLOAT_EQ(mRadar->GetDrawOffsetX(), c.offsetX);
        EXPECT_FLOAT_EQ(mRadar->GetDrawOffsetY(), c.offsetY);
        // the clip covers the drawn rectangle
        EXPECT_FLOAT_EQ(mRadar->GetClip()->GetWidth(), c.width);
        EXPECT_FLOAT_EQ(mRadar->GetClip()->GetHeight(), c.height);

        float u = 0.0f;
        float v = 0.0f;
        mRadar->WorldToRadar(c.minX, c.maxY, u, v);
        EXPECT_FLOAT_EQ(u, c.offsetX);
        EXPECT_FLOAT_EQ(v, c.offsetY);
        mRadar->WorldToRadar(c.maxX, c.minY, u, v);
        EXPECT_FLOAT_EQ(u, c.offsetX + c.width);
        EXPECT_FLOAT_EQ(v, c.offsetY + c.height);

        // the way back from the map button's pixels; the letterbox bands
        // are off the map
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_TRUE(mRadar->ButtonToWorld(c.offsetX + c.width * 0.25f, c.offsetY + c.height * 0.75f, x, y));
        EXPECT_NEAR(x, c.minX + (c.maxX - c.minX) * 0.25f, 0.01f);
        EXPECT_NEAR(y, c.maxY - (c.maxY - c.minY) * 0.75f, 0.01f);
        if (c.offsetY > 0.0f)
        {
            EXPECT_FALSE(mRadar->ButtonToWorld(100.0f, c.offsetY - 1.0f, x, y));
        }
        if (c.offsetX > 0.0f)
        {
            EXPECT_FALSE(mRadar->ButtonToWorld(c.offsetX - 1.0f, 100.0f, x, y));
        }
        EXPECT_FALSE(mRadar->ButtonToWorld(c.offsetX + c.width, c.offsetY, x, y));
    }
}

TEST_F(QorRadarTest, CloseVehiclesOfAStyleShareABlipAndEveryFireHasItsOwn)
{
    struct Case
    {
        float secondX;
        int32_t blips;
    };
    for (const Case c : {Case{103.0f, 1}, Case{105.0f, 2}})
    {
        EVehicle* first = Vehicle(20, 100.0f, 100.0f);
        EVehicle* second = Vehicle(21, c.secondX, 100.0f);
        RefreshAt(mClock.time + 1.0);
        EXPECT_EQ(Count(CQorRadar::kAmbulanceVehicle), c.blips) << c.secondX;
        // the scene deletes them
        EScene::GetInstance()->RemoveActor(first);
        EScene::GetInstance()->RemoveActor(second);
        // gone at the next pass, their elements kept for the next blips
        RefreshAt(mClock.time + 1.0);
        EXPECT_EQ(Count(CQorRadar::kAmbulanceVehicle), 0);
        EXPECT_EQ(static_cast<int32_t>(mRadar->GetStyle(CQorRadar::kAmbulanceVehicle).pool.size()), c.blips);
    }

    mRadar->AddBlip(kit::Vector(50.0f, 50.0f, 0.0f), CQorRadar::kFire, false);
    mRadar->AddBlip(kit::Vector(51.0f, 50.0f, 0.0f), CQorRadar::kFire, false);
    EXPECT_EQ(Count(CQorRadar::kFire), 2);
}

TEST_F(QorRadarTest, APingBlinksForTenSecondsAndGoesAtTheNextPass)
{
    mClock.time = 100.0;
    mRadar->AddPing(112.0f, 112.0f);
    ASSERT_EQ(Count(CQorRadar::kPing), 1);
    const CQorRadar::Blip* ping = First(CQorRadar::kPing);
    ASSERT_NE(ping->element, nullptr);
    // centred on the point (the map's middle)
    EXPECT_FLOAT_EQ(ping->x, 112.0f);
    EXPECT_FLOAT_EQ(ping->y, 112.0f);

    struct Phase
    {
        double after;
        bool shown;
    };
    for (const Phase phase :
         {Phase{0.5, true}, Phase{1.2, false}, Phase{1.6, true}, Phase{6.1, true}, Phase{7.2, false}})
    {
        RefreshAt(100.0 + phase.after);
        ASSERT_EQ(Count(CQorRadar::kPing), 1) << phase.after;
        EXPECT_EQ(!First(CQorRadar::kPing)->element->IsSleeping(), phase.shown) << phase.after;
    }
    // the blinking ends after 10 s; the pass after that removes it
    RefreshAt(110.5);
    EXPECT_EQ(Count(CQorRadar::kPing), 0);
    EXPECT_EQ(mRadar->GetStyle(CQorRadar::kPing).pool.size(), 1u);
}

TEST_F(QorRadarTest, AVisibleSpotBlinksAsLongAsItStaysVisible)
{
    const kit::Vector spot(40.0f, 60.0f, 0.0f);
    mClock.time = 10.0;
    mRadar->AddTfmbSpot(spot);
    mRadar->SetTfmbSpotVisible(spot, false);
    ASSERT_EQ(Count(CQorRadar::kTfmbSpot), 1);
    EXPECT_TRUE(First(CQorRadar::kTfmbSpot)->element->IsSleeping());
    // a hidden spot stays through the passes
    RefreshAt(20.0);
    ASSERT_EQ(Count(CQorRadar::kTfmbSpot), 1);
    EXPECT_TRUE(First(CQorRadar::kTfmbSpot)->element->IsSleeping());

    mRadar->SetTfmbSpotVisible(spot, true);
    EXPECT_TRUE(First(CQorRadar::kTfmbSpot)->blinking);
    // long after ten seconds it still alternates
    RefreshAt(20.0 + 30.5);
    EXPECT_FALSE(First(CQorRadar::kTfmbSpot)->element->IsSleeping());
    RefreshAt(20.0 + 31.2);
    EXPECT_TRUE(First(CQorRadar::kTfmbSpot)->element->IsSleeping());
    // another place's spot is not this one
    mRadar->SetTfmbSpotVisible(kit::Vector(41.0f, 60.0f, 0.0f), false);
    EXPECT_TRUE(First(CQorRadar::kTfmbSpot)->blinking);
}

TEST_F(QorRadarTest, TheVehicleFilterHidesSquadVehiclesButNotAGetawayCar)
{
    Vehicle(7, 30.0f, 30.0f);
    Vehicle(28, 150.0f, 150.0f);
    RefreshAt(1.0);
    EXPECT_EQ(Count(CQorRadar::kFireDeptVehicle), 1);
    EXPECT_EQ(Count(CQorRadar::kGangster), 1);

    UIBase* found = mRadar->FindById(BLString("radar_vehicles"));
    UIGeneralButton* filter = found != nullptr ? found->AsGeneralButton() : nullptr;
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(mRadar->OnEvent(UIKindEvent(kUIEventPress, filter)));
    EXPECT_FALSE(mRadar->GetFilter(0));
    RefreshAt(2.0);
    EXPECT_EQ(Count(CQorRadar::kFireDeptVehicle), 0);
    EXPECT_EQ(Count(CQorRadar::kGangster), 1);

    EXPECT_TRUE(mRadar->OnEvent(UIKindEvent(kUIEventPress, filter)));
    RefreshAt(3.0);
    EXPECT_EQ(Count(CQorRadar::kFireDeptVehicle), 1);
}

TEST_F(QorRadarTest, MissionSpotsOnlyInFreeplayAndAClickWithoutCtrlPingsNothing)
{
    mRadar->AddMissionSpot(kit::Vector(10.0f, 10.0f, 0.0f));
    EXPECT_EQ(Count(CQorRadar::kMissionSpot), 0);
    QOR::Game::GetInstance()->SetFreeplay(true);
    mRadar->AddMissionSpot(kit::Vector(10.0f, 10.0f, 0.0f));
    EXPECT_EQ(Count(CQorRadar::kMissionSpot), 1);
    QOR::Game::GetInstance()->ClearFreeplay();

    // a single-player press on the map starts a camera drag, never a ping
    UIGeneralButton* map = mRadar->GetMapButton();
    ASSERT_NE(map, nullptr);
    mRadar->OnEvent(UIKindEvent(kUIEventPress, map));
    EXPECT_EQ(Count(CQorRadar::kPing), 0);
}

TEST_F(QorRadarTest, BookmarksAndTheSavedStateRoundTripAndADamagedBlockChangesNothing)
{
    EXPECT_FALSE(mRadar->GoToBookmark(3));
    EXPECT_FALSE(mRadar->SetBookmark(3));
    EXPECT_FALSE(mRadar->ClearBookmark(3));
    EXPECT_FALSE(mRadar->GoToBookmark(1));
    ASSERT_TRUE(mRadar->SetBookmark(1));
    EXPECT_TRUE(mRadar->GetBookmark(1).valid);
    EXPECT_TRUE(mRadar->GoToBookmark(1));
    EXPECT_FALSE(EScene::GetInstance()->GetCameraFlights().empty());

    const bool open = mRadar->IsOpen();
    EMemoryArchive archive;
    ASSERT_TRUE(mRadar->WriteState(&archive));

    CQorRadar read;
    read.ShowInstantly();
    if (open)
        read.SnapClosed();
    ASSERT_TRUE(read.ReadState(&archive));
    EXPECT_EQ(read.IsOpen(), open);
    EXPECT_FALSE(read.IsSliding());
    EXPECT_FALSE(read.GetBookmark(0).valid);
    EXPECT_TRUE(read.GetBookmark(1).valid);
    EXPECT_FALSE(read.GetBookmark(2).valid);
    EXPECT_FLOAT_EQ(read.GetBookmark(1).extra.z, 1.0f);
    EXPECT_TRUE(read.ClearBookmark(1));
    EXPECT_FALSE(read.ClearBookmark(1));

    // a block that ends inside the second bookmark: nothing of the radar
    // changes, not even the open state read first
    EMemoryArchive cut;
    cut.WriteBool(!open);
    const float vector[3] = {1.0f, 2.0f, 3.0f};
    for (int32_t i = 0; i < 3; ++i)
        cut.WriteVector(vector);
    cut.WriteBool(true);
    cut.WriteVector(vector);
    EXPECT_FALSE(mRadar->ReadState(&cut));
    EXPECT_EQ(mRadar->IsOpen(), open);
    EXPECT_FALSE(mRadar->GetBookmark(0).valid);
    EXPECT_TRUE(mRadar->GetBookmark(1).valid);
    read.Detach();
}

TEST_F(QorRadarTest, ABoatAtTheHeadOfTheSelectionShowsItsLandingStages)
{
    auto* stage = new EWaitingPoint();
    stage->mKind = EWaitingPoint::kTfmbLandingStage + 1;
    stage->SetPosition(kit::Vector(60.0f, 60.0f, 0.0f));
    ASSERT_EQ(EScene::GetInstance()->AddActor(stage, false), stage);
    struct Case
    {
        int32_t functionType;
        int32_t spots;
    };
    double time = 1.0;
    // a landing stage's spot is persistent: the case that shows it comes last
    for (const Case c : {Case{7, 0}, Case{13, 0}, Case{12, 1}})
    {
        EVehicle* boat = Vehicle(c.functionType, 10.0f, 10.0f);
        EScene::GetInstance()->ClearSelection(false);
        ASSERT_TRUE(EScene::GetInstance()->AddToSelection(boat, false));
        RefreshAt(time += 1.0);
        EXPECT_EQ(Count(CQorRadar::kTfmbSpot), c.spots) << c.functionType;
        EScene::GetInstance()->ClearSelection(false);
        EScene::GetInstance()->RemoveActor(boat);
        RefreshAt(time += 1.0);
    }
}

TEST_F(QorRadarTest, OnALetterboxedMapBlipsSitAtTheirPointInsideTheClip)
{
    // twice as wide as high: the drawn band starts 56 pixels down
    mRadar->SetWorldBounds(2000.0f, 1000.0f, 0.0f, 0.0f);
    mRadar->AddBlip(kit::Vector(0.0f, 1000.0f, 0.0f), CQorRadar::kMark, false);
    mRadar->AddBlip(kit::Vector(1000.0f, 500.0f, 0.0f), CQorRadar::kPing, false);
    const CQorRadar::Blip* corner = First(CQorRadar::kMark);
    const CQorRadar::Blip* middle = First(CQorRadar::kPing);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(middle, nullptr);
    EXPECT_FLOAT_EQ(corner->y, 56.0f);
    // the clip starts at the band: the corner's blip is centred on the
    // clip's corner, the middle one on the clip's middle
    EXPECT_FLOAT_EQ(mRadar->GetClip()->GetOwnState().GetOffsetY(), 56.0f);
    EXPECT_FLOAT_EQ(corner->element->GetOwnState().GetOffsetX(), -3.0f);
    EXPECT_FLOAT_EQ(corner->element->GetOwnState().GetOffsetY(), -3.0f);
    EXPECT_FLOAT_EQ(middle->element->GetOwnState().GetOffsetX(), 112.0f - 5.0f);
    EXPECT_FLOAT_EQ(middle->element->GetOwnState().GetOffsetY(), 56.0f - 5.0f);
}

// The marker's picture turns about its top-left corner the way the bitmap
// manager draws it; wherever the camera looks, the middle of the turned
// picture is the camera's point on the map.
TEST_F(QorRadarTest, TheViewMarkersMiddleStaysOnTheCamerasPointAsTheCameraTurns)
{
    ESceneCamera* camera = EScene::GetInstance()->GetCamera();
    ASSERT_NE(camera, nullptr);
    mRadar->SnapOpen();
    float mx = 0.0f, my = 0.0f, mw = 0.0f, mh = 0.0f;
    UIRenderState map;
    mRadar->GetMapButton()->GetRenderState(map);
    map.GetScreenRect(mx, my, mw, mh);
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f, 30.0f, -45.0f})
    {
        SCOPED_TRACE(yaw);
        camera->SetOrientation(yaw, -40.0f, 0.0f);
        camera->LookAt(kit::Vector(120.0f, 100.0f, 0.0f));
        mRadar->Update();
        const kit::Vector focus = camera->GetLookAtPoint();
        float fu = 0.0f, fv = 0.0f;
        mRadar->WorldToRadar(focus.x, focus.y, fu, fv);
        UIRenderState marker;
        mRadar->GetViewMarker()->GetRenderState(marker);
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        marker.GetScreenRect(x, y, w, h);
        ASSERT_FLOAT_EQ(w, 32.0f);
        EXPECT_FLOAT_EQ(marker.GetRotation(), yaw < 0.0f ? yaw + 360.0f : yaw);
        // as the bitmap manager turns a picture
        Transform2D turn;
        turn.Translate(-x, -y);
        turn.Rotate(-marker.GetRotation());
        turn.Translate(x, y);
        float cx = 0.0f, cy = 0.0f;
        turn.TransformPoint(x + w * 0.5f, y + h * 0.5f, cx, cy);
        EXPECT_NEAR(cx, mx + fu, 0.01f);
        EXPECT_NEAR(cy, my + fv, 0.01f);
    }
}

// Inside the map's camera bounds the marker follows the camera; looking
// outside them, it stays where it was.
TEST_F(QorRadarTest, TheViewMarkerFollowsTheCameraOnlyInsideTheCameraBounds)
{
    ESceneCamera* camera = EScene::GetInstance()->GetCamera();
    ASSERT_NE(camera, nullptr);
    EPolygon& bounds = EScene::GetInstance()->GetMapInnerBoundary();
    for (const auto& [x, y] : {std::pair{20.0f, 20.0f}, {200.0f, 20.0f}, {200.0f, 200.0f}, {20.0f, 200.0f}})
        ASSERT_NE(bounds.AddPoint(x, y, 0.0f, false), nullptr);
    mRadar->SnapOpen();
    camera->SetOrientation(0.0f, -40.0f, 0.0f);
    auto markerAt = [this](float x, float y)
    {
        EScene::GetInstance()->GetCamera()->LookAt(kit::Vector(x, y, 0.0f));
        mRadar->Update();
        const UIRenderState& state = mRadar->GetViewMarker()->GetOwnState();
        return std::pair{state.GetOffsetX(), state.GetOffsetY()};
    };
    struct Case
    {
        float x, y;
        bool follows;
    };
    const Case cases[] = {{100.0f, 100.0f, true},
                          {210.0f, 100.0f, false},
                          {100.0f, 10.0f, false},
                          {190.0f, 190.0f, true},
                          {5.0f, 5.0f, false}};
    std::pair<float, float> last = markerAt(60.0f, 60.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const std::pair<float, float> now = markerAt(c.x, c.y);
        float u = 0.0f, v = 0.0f;
        mRadar->WorldToRadar(c.x, c.y, u, v);
        if (c.follows)
        {
            // at yaw 0 the picture's corner lies 16 up and left of the point
            EXPECT_NEAR(now.first, u - 16.0f, 0.01f);
            EXPECT_NEAR(now.second, v - 16.0f, 0.01f);
        }
        else
            EXPECT_EQ(now, last);
        last = now;
    }
    bounds.Clear();
}

// Dragging on the map: the camera looks at the point under the mouse, or,
// off the camera bounds, at the nearest point of their outline, from where
// the camera control keeps its margin of 1500 inside; on a map without
// bounds (or with a stray point or two) every point is inside. The camera
// keeps its height, and the view marker stays put until the frame update
// has taken the move.
TEST_F(QorRadarTest, TheCameraMovesToThePointOrTheNearestPointOfTheCameraBounds)
{
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene->GetCamera();
    ASSERT_NE(camera, nullptr);
    QOR::Game* game = QOR::Game::GetInstance();
    mRadar->SetWorldBounds(10000.0f, 10000.0f, 0.0f, 0.0f);
    mRadar->SnapOpen();
    EPolygon& bounds = scene->GetMapInnerBoundary();
    struct Case
    {
        const char* name;
        // corners of the outline used, of the square 0..10000
        int32_t corners;
        float x, y;
        float lookX, lookY;
    };
    const Case cases[] = {
        {"inside", 4, 5000.0f, 4000.0f, 5000.0f, 4000.0f},
        {"outside near an edge", 4, 12000.0f, 5000.0f, 8500.0f, 5000.0f},
        {"outside near a corner", 4, 11000.0f, -3000.0f, 8500.0f, 1500.0f},
        {"no bounds", 0, 9800.0f, 9900.0f, 9800.0f, 9900.0f},
        {"two stray points", 2, 9800.0f, 9900.0f, 9800.0f, 9900.0f},
    };
    const std::pair<float, float> square[] = {
        {0.0f, 0.0f}, {10000.0f, 0.0f}, {10000.0f, 10000.0f}, {0.0f, 10000.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bounds.Clear();
        for (int32_t i = 0; i < c.corners; ++i)
            ASSERT_NE(bounds.AddPoint(square[i].first, square[i].second, 0.0f, false), nullptr);
        camera->SetOrientation(0.0f, -40.0f, 0.0f);
        camera->LookAt(kit::Vector(3000.0f, 3000.0f, 0.0f));
        game->UpdateCameraControl(1.0f, true);
        game->SetCameraMovedByRadar(false);
        mRadar->Update();
        const float height = camera->GetPosition().z;
        const UIRenderState& marker = mRadar->GetViewMarker()->GetOwnState();
        const std::pair<float, float> before{marker.GetOffsetX(), marker.GetOffsetY()};

        EXPECT_TRUE(mRadar->MoveCameraTo(c.x, c.y));
        const kit::Vector look = camera->GetLookAtPoint();
        EXPECT_NEAR(look.x, c.lookX, 0.5f);
        EXPECT_NEAR(look.y, c.lookY, 0.5f);
        EXPECT_NEAR(camera->GetPosition().z, height, 0.01f);
        EXPECT_TRUE(game->IsCameraMovedByRadar());

        // the marker waits for the frame update, then follows
        mRadar->Update();
        EXPECT_EQ(std::pair(marker.GetOffsetX(), marker.GetOffsetY()), before);
        game->SetCameraMovedByRadar(false);
        mRadar->Update();
        float u = 0.0f, v = 0.0f;
        mRadar->WorldToRadar(look.x, look.y, u, v);
        EXPECT_NEAR(marker.GetOffsetX(), u - 16.0f, 0.01f);
        EXPECT_NEAR(marker.GetOffsetY(), v - 16.0f, 0.01f);
    }
    bounds.Clear();
}

TEST_F(QorRadarTest, FleeingPersonsAndTheObservedOnesTakeTheirStyles)
{
    struct Case
    {
        int32_t role;
        bool fleeing;
        int32_t observer;
        int32_t style;
    };
    const Case cases[] = {
        {kPersonRoleGangster, true, -1, CQorRadar::kGangster},
        {kPersonRoleGangster, false, 11, CQorRadar::kMissionSpot},
        {kPersonRoleGangster, false, 16, CQorRadar::kNoStyle},
        {kPersonRoleGangster, false, -1, CQorRadar::kNoStyle},
        {kPersonRoleAnimal, false, 41, CQorRadar::kGangster},
        {kPersonRoleAnimal, false, 7, CQorRadar::kNoStyle},
        {kPersonRoleCivilian, true, -1, CQorRadar::kGangster},
        {kPersonRoleCivilian, false, 16, CQorRadar::kMissionSpot},
        {kPersonRoleCivilian, false, 12, CQorRadar::kNoStyle},
        {kPersonRoleSquad, true, 16, CQorRadar::kNoStyle},
    };
    for (const Case& c : cases)
    {
        EPerson person(mCivilian.get());
        person.SetRole(c.role);
        person.mIncidentRole = c.observer;
        person.ShowEscapeIcon(c.fleeing);
        // a squad person of no department has no style of its own
        EXPECT_EQ(CQorRadar::StyleOf(person), c.style) << c.role << " " << c.fleeing << " " << c.observer;
    }
}

TEST_F(QorRadarTest, InFreeplayWrecksUsableIncidentObjectsAndWatchedOnesAreMissionSpots)
{
    QOR::Game::GetInstance()->SetFreeplay(true);
    Vehicle(7, 20.0f, 20.0f)->mDestroyed = 1;
    auto addObject = [](float x, bool linked, uint32_t flags, int32_t observer)
    {
        auto* object = new EGenericObject(kActorObject);
        object->SetPosition(kit::Vector(x, 100.0f, 0.0f));
        object->mHasLink = linked;
        object->mFlags = flags;
        object->mIncidentRole = observer;
        EXPECT_EQ(EScene::GetInstance()->AddActor(object, false), object);
    };
    addObject(60.0f, true, kObjectFlagUsable, -1);  // a linked usable object
    addObject(90.0f, false, kObjectFlagUsable, 5);  // watched by type 5
    addObject(120.0f, false, 0, 30);                // watched by type 30
    addObject(150.0f, true, 0, -1);                 // linked but not usable
    addObject(180.0f, false, kObjectFlagUsable, 7); // another watcher
    RefreshAt(1.0);
    EXPECT_EQ(Count(CQorRadar::kFireDeptVehicle), 0);
    EXPECT_EQ(Count(CQorRadar::kMissionSpot), 4);
    std::vector<float> xs;
    for (const CQorRadar::Blip& blip : mRadar->GetBlips())
        if (blip.style == CQorRadar::kMissionSpot)
            xs.push_back(blip.x);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{20.0f, 60.0f, 90.0f, 120.0f}));
    QOR::Game::GetInstance()->ClearFreeplay();
}

// A mission that shows every healthy civilian as one to rescue.
class HighlightingMission : public EMission
{
public:
    bool CheckUnit(EGenericObject* unit) override
    {
        const auto* person = dynamic_cast<EPerson*>(unit);
        return person != nullptr && person->IsCivilian() && person->mLifeState == 0;
    }
};

TEST_F(QorRadarTest, TargetMarksTheMissionsHighlightAndHeldPersons)
{
    EVehicle marked(mPrototype.get());
    marked.SetFunctionType(7);
    marked.mIncidentVehicle = 1;
    EVehicle incident(mPrototype.get());
    incident.SetFunctionType(7);
    incident.mEventMark = true;
    // the mission's target mark counts in a campaign too, the incident's
    // mark only while a freeplay runs
    EXPECT_EQ(CQorRadar::StyleOf(marked), CQorRadar::kMissionSpot);
    EXPECT_EQ(CQorRadar::StyleOf(incident), CQorRadar::kFireDeptVehicle);
    QOR::Game::GetInstance()->SetFreeplay(true);
    EXPECT_EQ(CQorRadar::StyleOf(incident), CQorRadar::kMissionSpot);
    QOR::Game::GetInstance()->ClearFreeplay();

    EPerson healthy(mCivilian.get());
    healthy.SetRole(kPersonRoleCivilian);
    EPerson held(mCivilian.get());
    held.SetRole(kPersonRoleCivilian);
    held.mLifeState = 1;
    EPerson injured(mCivilian.get());
    injured.SetRole(kPersonRoleCivilian);
    injured.mLifeState = 1;
    EXPECT_EQ(CQorRadar::StyleOf(healthy), CQorRadar::kNoStyle);
    EXPECT_EQ(CQorRadar::StyleOf(injured), CQorRadar::kInjured);
    for (uint32_t flag :
         {static_cast<uint32_t>(kObjectFlagInvisible), static_cast<uint32_t>(kObjectFlagBlocked)})
    {
        held.mFlags = flag;
        EXPECT_EQ(CQorRadar::StyleOf(held), CQorRadar::kNoStyle) << std::hex << flag;
    }

    QOR::Game::GetInstance()->SetMission(new HighlightingMission());
    EXPECT_EQ(CQorRadar::StyleOf(healthy), CQorRadar::kInjured);
    // on the map, as the persons' pass finds it
    Person(kPersonRoleCivilian, 40.0f, 40.0f);
    RefreshAt(1.0);
    ASSERT_EQ(Count(CQorRadar::kInjured), 1);
    EXPECT_EQ(First(CQorRadar::kInjured)->x, 40.0f);
}

TEST_F(QorRadarTest, ObjectsBlockingATrappedPersonShowAsInjured)
{
    struct Case
    {
        bool blocker;
        uint32_t flags;
        bool campaign;
        bool freeplay;
    };
    const uint32_t pull = kObjectFlagPullable;
    const Case cases[] = {
        {true, pull, true, true},
        {true, 0, false, false},
        {false, pull, false, false},
        // a recoverable or bulldozer-carried blocker is only marked in freeplay
        {true, pull | kObjectFlagRecoverable, false, true},
        {true, pull | kObjectFlagCarryableByBulldozer, false, true},
    };
    // a campaign map without such things skips the objects' pass
    mMission->SetCounter("Injured Persons Blocked", 1);
    float x = 20.0f;
    std::vector<float> campaign;
    std::vector<float> freeplay;
    for (const Case& c : cases)
    {
        auto* object = new EGenericObject(kActorObject);
        object->SetPosition(kit::Vector(x, 60.0f, 0.0f));
        object->mHasLink = c.blocker;
        object->mLinkName = BLWString(u"trapped");
        object->mFlags = c.flags;
        ASSERT_EQ(EScene::GetInstance()->AddActor(object, false), object);
        if (c.campaign)
            campaign.push_back(x);
        if (c.freeplay)
            freeplay.push_back(x);
        x += 30.0f;
    }
    auto shown = [this]
    {
        std::vector<float> xs;
        for (const CQorRadar::Blip& blip : mRadar->GetBlips())
            if (blip.style == CQorRadar::kInjured)
                xs.push_back(blip.x);
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    RefreshAt(1.0);
    EXPECT_EQ(shown(), campaign);

    // the injured filter hides them in a campaign
    UIBase* found = mRadar->FindById(BLString("radar_injuries"));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(mRadar->OnEvent(UIKindEvent(kUIEventPress, found->AsGeneralButton())));
    RefreshAt(2.0);
    EXPECT_EQ(shown(), std::vector<float>{});

    QOR::Game::GetInstance()->SetFreeplay(true);
    RefreshAt(3.0);
    EXPECT_EQ(shown(), freeplay);
    QOR::Game::GetInstance()->ClearFreeplay();
}

// An incident pointing to the objects it was given.
class TargetingIncident : public EFreeplayEvent
{
public:
    void GetTargetLists(std::vector<EGenericObject*>& first,
                        std::vector<EGenericObject*>& second) const override
    {
        first = mFirst;
        second = mSecond;
    }
    std::vector<EGenericObject*> mFirst;
    std::vector<EGenericObject*> mSecond;
};

TEST_F(QorRadarTest, TheRunningIncidentsTargetsAreMissionSpotsTenOfEachList)
{
    QOR::Game::GetInstance()->SetFreeplay(true);
    auto* freeplay = new EFreeplay(); // the game's mission from here on
    auto object = [](float x, float y)
    {
        auto* made = new EGenericObject(kActorObject);
        made->SetPosition(kit::Vector(x, y, 0.0f));
        EXPECT_EQ(EScene::GetInstance()->AddActor(made, false), made);
        return made;
    };
    auto running = std::make_unique<TargetingIncident>();
    running->SetActive(true);
    running->SetRunningNumber(1);
    // twelve in the first list, one empty entry among them
    running->mFirst.push_back(nullptr);
    for (int32_t i = 0; i < 12; ++i)
        running->mFirst.push_back(object(10.0f + 15.0f * static_cast<float>(i), 30.0f));
    running->mSecond.push_back(object(100.0f, 200.0f));
    // not started yet, and started but without a number
    auto waiting = std::make_unique<TargetingIncident>();
    waiting->SetRunningNumber(2);
    waiting->mFirst.push_back(object(100.0f, 100.0f));
    auto unnumbered = std::make_unique<TargetingIncident>();
    unnumbered->SetActive(true);
    unnumbered->mSecond.push_back(object(100.0f, 150.0f));
    freeplay->AddEvent(std::move(waiting));
    freeplay->AddEvent(std::move(running));
    freeplay->AddEvent(std::move(unnumbered));

    const std::vector<EGenericObject*> targets = freeplay->CollectEventTargets();
    ASSERT_EQ(targets.size(), 11u);
    EXPECT_EQ(targets.front()->GetPosition().x, 10.0f);
    EXPECT_EQ(targets[9]->GetPosition().x, 145.0f);
    EXPECT_EQ(targets.back()->GetPosition().y, 200.0f);

    RefreshAt(1.0);
    EXPECT_EQ(Count(CQorRadar::kMissionSpot), 11);
    QOR::Game::GetInstance()->ClearFreeplay();
}

// A car accident started in a freeplay: the wreck that takes the pool
// car's place is a mission spot at the car's place, the hidden pool car and
// its driver inside show nothing.
TEST_F(QorRadarTest, ACarAccidentsWreckIsAMissionSpotWhereThePoolCarStood)
{
    QOR::Game::GetInstance()->SetFreeplay(true);
    new EFreeplay(); // the game's mission from here on
    // the screen shows a view along x from beyond the map: nothing of it is
    // on screen, so the accident may start
    kit::Camera view;
    view.SetPosition(kit::Vector(1000.0f, 100.0f, 0.0f));
    view.SetOrientation(kit::Vector(0.0f, 0.0f, 0.0f));
    kit::RenderContext& screen = kit::GetMainRenderContext();
    kit::Camera* shown = &screen.GetCamera();
    screen.SetCamera(&view);

    EVehicle* car = Vehicle(0, 100.0f, 60.0f);
    car->SetName(BLWString(u"ccar7"));
    EPerson* driver = Person(kPersonRoleCivilian, 100.0f, 60.0f);
    driver->SetName(BLWString(u"driver7"));
    driver->SetVehicle(car);
    driver->Hide();
    car->SetFlags(EVehicle::kPersonEnclosedFlag);
    car->mDriverName = BLWString(u"driver7");

    EFPEventCarAccident accident;
    accident.Prepare();
    RefreshAt(1.0);
    EXPECT_EQ(Count(CQorRadar::kMissionSpot), 0) << "the pool car waits hidden";
    kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    EGenericObject* focus = nullptr;
    ASSERT_EQ(accident.Trigger(position, focus, false), 2);

    RefreshAt(2.0);
    ASSERT_EQ(Count(CQorRadar::kMissionSpot), 1);
    float u = 0.0f, v = 0.0f;
    mRadar->WorldToRadar(100.0f, 60.0f, u, v);
    EXPECT_FLOAT_EQ(First(CQorRadar::kMissionSpot)->x, u);
    EXPECT_FLOAT_EQ(First(CQorRadar::kMissionSpot)->y, v);
    EXPECT_EQ(Count(CQorRadar::kInjured), 0) << "the injured driver is still inside";

    screen.SetCamera(shown == &kit::GetMainCamera() ? nullptr : shown);
    QOR::Game::GetInstance()->ClearFreeplay();
}

} // namespace
} // namespace guitest
