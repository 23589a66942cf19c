// The 3-D views in the running program, started in a child of its own as
// the program runs: off-screen on OpenGL where the machine has it, on the
// headless backend otherwise (where only the frame records are checked).
// On the sample map a police drone made active opens the HUD's thermal view
// window by itself, whose view renders into its target and is drawn in its
// rectangle over the frame of the window's background: the thermal picture
// is coloured from cold to hot and moves, and with the drone's camera off
// the view shows moving grey noise. A frame of coloured pieces is drawn at
// two sizes, and an entity preview made by the element factory shows a
// copy of a sample model, transparent around it. The pictures are measured
// in screenshots, several a step, none at a fixed frame of an animation.
//
//   build/test/tests/app_tests --gtest_filter='ViewsEndToEnd.*'

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "app/GameApp.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/EntityPreview.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorWindowBG.h"
#include "gui/front/ThermalView.h"
#include "gui/hud/QorThermalViewDialog.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGLBackend.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "platform/system/SysFolders.h"
#include "support/OffscreenGL.h"
#include "support/VxTest.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int32_t kMapSquadCar = 4201;
using apptest::kHeight;
using apptest::kWidth;

// Whether this machine draws off-screen with OpenGL.
bool OffscreenAvailable()
{
    std::unique_ptr<kit::RenderBackend> backend =
        kit::CreateOffscreenBackend(std::make_unique<kit::HeadlessBackend>());
    kit::VideoConfig config;
    config.width = 64;
    config.height = 64;
    const bool opened = backend->Open(config);
    backend->Close();
    return opened;
}

} // namespace

TEST(ViewsEndToEnd, AnActiveDroneOpensTheThermalViewAndAPreviewShowsItsModel)
{
    const bool pictures = OffscreenAvailable();
    if (!pictures)
        vxtest::NoteWithoutOffscreen("the off-screen backend does not open");
    apptest::ChildProgram child;
    ASSERT_TRUE(child.Start("ViewsChild.ThermalViewAndPreview", "", "1024x768",
                            {{"VX_KIT_BACKEND", pictures ? "offscreen" : "headless"}}));
    EXPECT_EQ(child.Finish(), 0);
}

namespace
{

// The drone's search: its camera is on while the search is in its
// searching state, off while it only flies.
class Search : public EAction
{
    VX_ACTION_CLASS("EActionFindGangster")

public:
    int32_t Update() override { return kActionRunning; }
    int32_t GetFlightState() const override { return state; }
    float GetSearchPriority() const override { return 0.0f; }

    int32_t state = EVFPoliceDrone::kSearchState;
};

using Shot = apptest::Picture;

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Rect ScreenRect(const UIElement* element)
{
    UIRenderState state;
    element->GetRenderState(state);
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    state.GetScreenRect(x, y, w, h);
    return Rect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(w),
                static_cast<int>(h)};
}

bool Near(const uint8_t* p, int r, int g, int b, int within)
{
    return std::abs(p[0] - r) <= within && std::abs(p[1] - g) <= within && std::abs(p[2] - b) <= within;
}

// The pixels of the rectangle shrunk by `inset` on each side that pass the
// test, and how many there are.
int CountIn(const Shot& shot, const Rect& rect, int inset, const std::function<bool(const uint8_t*)>& test,
            int* area = nullptr)
{
    int count = 0;
    int all = 0;
    for (int y = std::max(0, rect.y + inset); y < std::min(shot.height, rect.y + rect.height - inset); ++y)
        for (int x = std::max(0, rect.x + inset); x < std::min(shot.width, rect.x + rect.width - inset); ++x)
        {
            ++all;
            count += test(shot.At(x, y)) ? 1 : 0;
        }
    if (area != nullptr)
        *area = all;
    return count;
}

// The standard deviation of the red channel in the rectangle.
double RedDeviation(const Shot& shot, const Rect& rect, int inset)
{
    double sum = 0.0;
    double squares = 0.0;
    int area = 0;
    CountIn(
        shot, rect, inset,
        [&](const uint8_t* p)
        {
            sum += p[0];
            squares += static_cast<double>(p[0]) * p[0];
            return true;
        },
        &area);
    if (area == 0)
        return 0.0;
    const double mean = sum / area;
    return std::sqrt(std::max(squares / area - mean * mean, 0.0));
}

// Pixels of the rectangle that differ between two shots.
int Changed(const Shot& a, const Shot& b, const Rect& rect, int inset)
{
    int changed = 0;
    for (int y = std::max(0, rect.y + inset); y < std::min(a.height, rect.y + rect.height - inset); ++y)
        for (int x = std::max(0, rect.x + inset); x < std::min(a.width, rect.x + rect.width - inset); ++x)
            changed += Near(a.At(x, y), b.At(x, y)[0], b.At(x, y)[1], b.At(x, y)[2], 2) ? 0 : 1;
    return changed;
}

// Grey, or coloured the way the thermal ramp colours (green never above
// both red and blue).
bool IsGrey(const uint8_t* p)
{
    return std::abs(p[0] - p[1]) <= 3 && std::abs(p[1] - p[2]) <= 3;
}

bool IsThermalColour(const uint8_t* p)
{
    return !IsGrey(p) && p[1] <= std::max(p[0], p[2]);
}

class ViewsChild : public apptest::ChildGameTest
{
protected:
    bool RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            if (!mApp.Run())
                return false;
        return true;
    }

    // The last presented frame's context of the views and the quads drawn
    // from render targets.
    static const kit::FrameRecord& Presented() { return kit::GetRenderer().GetLastPresentedFrame(); }

    static bool Pictures()
    {
        const char* backend = std::getenv("VX_KIT_BACKEND");
        return backend != nullptr && std::string(backend) == "offscreen";
    }

    // The screenshot of the last shown frame, as the renderer writes it.
    static bool TakeShot(const std::string& name, Shot& shot)
    {
        return apptest::TakeScreenShot(name, shot, kWidth, kHeight);
    }

    // Shots a few frames apart (the thermal view draws one frame in three).
    bool Shots(const std::string& name, int count, std::vector<Shot>& shots)
    {
        shots.assign(static_cast<size_t>(count), Shot());
        for (int i = 0; i < count; ++i)
        {
            if (!RunFrames(4) || !TakeShot(name + std::to_string(i), shots[static_cast<size_t>(i)]))
                return false;
        }
        return true;
    }

    // The last rendered loop of the view whose target is given.
    static const kit::ContextDraw* LoopOf(const std::string& target)
    {
        for (const kit::ContextDraw& context : Presented().contexts)
            if (context.target == target)
                return &context;
        return nullptr;
    }
};

// Loads an element made by the factory from one XML element under the
// parent; null with a failure when either fails.
UIElement* Make(UIContainer& parent, const char* className, const char16_t* xml)
{
    auto* element = dynamic_cast<UIElement*>(UIManager::CreateElement(className, false));
    if (element == nullptr)
    {
        ADD_FAILURE() << "no " << className;
        return nullptr;
    }
    parent.AddChild(element);
    BLXmlDocument document;
    document.Parse(xml);
    if (!element->LoadFromElement(*document.RootElement()))
    {
        ADD_FAILURE() << className << " does not load";
        parent.RemoveChild(element);
        UIManager::DestroyElement(element);
        return nullptr;
    }
    return element;
}

// The frame's corners in their pieces' colours, the edges between them in
// theirs (the sample window style).
void ExpectFrameColours(const Shot& shot, const Rect& frame, const char* size)
{
    const int right = frame.x + frame.width - 8;
    const int bottom = frame.y + frame.height - 8;
    const int middleX = frame.x + frame.width / 2;
    const int middleY = frame.y + frame.height / 2;
    EXPECT_TRUE(Near(shot.At(frame.x + 8, frame.y + 8), 200, 40, 40, 8)) << size << ": top left";
    EXPECT_TRUE(Near(shot.At(right, frame.y + 8), 40, 200, 40, 8)) << size << ": top right";
    EXPECT_TRUE(Near(shot.At(frame.x + 8, bottom), 40, 40, 200, 8)) << size << ": bottom left";
    EXPECT_TRUE(Near(shot.At(right, bottom), 200, 200, 40, 8)) << size << ": bottom right";
    EXPECT_TRUE(Near(shot.At(middleX, frame.y + 8), 120, 120, 120, 8)) << size << ": top edge";
    EXPECT_TRUE(Near(shot.At(middleX, bottom), 120, 120, 120, 8)) << size << ": bottom edge";
    EXPECT_TRUE(Near(shot.At(frame.x + 8, middleY), 90, 90, 90, 8)) << size << ": left edge";
    EXPECT_TRUE(Near(shot.At(right, middleY), 90, 90, 90, 8)) << size << ": right edge";
}

} // namespace

TEST_F(ViewsChild, ThermalViewAndPreview)
{
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("mission ordersample"));
    EScene& scene = *EScene::GetInstance();
    EVehicle* drone = scene.GetVehicle(kMapSquadCar);
    ASSERT_NE(drone, nullptr);

    auto* dialog =
        dynamic_cast<CQorThermalViewDialog*>(QORInterface::GetIngameDialog(QorIngame::kThermalView));
    ASSERT_NE(dialog, nullptr) << "the HUD has its thermal view window";
    ASSERT_TRUE(
        FramesUntil([&] { return QORInterface::IsAttached(dialog) && dialog->GetView() != nullptr; }));
    UIThermalView* view = dialog->GetView();
    EXPECT_TRUE(view->IsSleeping()) << "no drone yet";

    // the squad car becomes a police drone in flight with its camera on,
    // before the HUD's first frame: the new window is no window the player
    // closed, so it opens
    drone->SetFunctionType(EVFPoliceDrone::kType);
    EVFPoliceDrone* function = UIThermalView::DroneFunction(drone);
    ASSERT_NE(function, nullptr);
    function->mLaunched = true;
    auto* search = new Search();
    search->Init(drone);
    ASSERT_TRUE(drone->GetActionList().Insert(0, search));
    ASSERT_TRUE(
        FramesUntil([&] { return dialog->IsOpen() && !dialog->IsSliding() && view->GetFade() >= 1.0f; }))
        << "the window opens by itself and the picture fades in: open " << dialog->IsOpen() << ", sliding "
        << dialog->IsSliding() << ", view hidden " << view->IsSleeping() << ", fade " << view->GetFade()
        << ", suppressed " << view->IsAutoOpenSuppressed() << ", found "
        << (UIThermalView::FindDrone() == drone) << ", launched " << function->mLaunched << ", searching "
        << function->mSearching;

    // the view rendered into its target and is drawn in its rectangle
    const std::string target = view->GetColorTarget()->GetFilename();
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            const kit::ContextDraw* loop = LoopOf(target);
            return loop != nullptr && loop->loopPasses.size() == 3;
        },
        6));
    bool drawn = false;
    for (const kit::Quad2D& quad : Presented().quads)
    {
        if (!quad.renderTarget || quad.texture != target)
            continue;
        drawn = true;
        EXPECT_NEAR(quad.x2 - quad.x1, view->GetWidth(), 1.0f);
        EXPECT_NEAR(quad.y2 - quad.y1, view->GetHeight(), 1.0f);
    }
    EXPECT_TRUE(drawn) << "the view's picture is on screen";
    const Rect viewRect = ScreenRect(view);
    std::vector<Shot> shots;
    if (Pictures())
    {
        // a person and another vehicle of the map right under the drone:
        // warm in the picture
        int placed = 0;
        for (const int32_t kind : {kActorPerson, kActorVehicle})
        {
            const EScene::ActorMap* actors = scene.GetMapOfKind(kind);
            for (const auto* node = actors != nullptr ? actors->First() : nullptr; node != nullptr;
                 node = actors->Next(node))
            {
                auto* object = dynamic_cast<EGenericObject*>(node->mValue);
                if (object == nullptr || object == drone || object->GetEntity() == nullptr ||
                    (object->GetEntity()->GetVisibleBitmask() & 1u) == 0)
                    continue;
                object->SetPosition(drone->GetPosition());
                ++placed;
                break;
            }
        }
        ASSERT_GT(placed, 0) << "the sample map has persons or vehicles in the world";

        // the thermal picture fills the view, coloured by heat, and moves
        ASSERT_TRUE(Shots("thermal", 4, shots));
        int area = 0;
        int warm = 0;
        for (const Shot& shot : shots)
        {
            EXPECT_GT(CountIn(shot, viewRect, 3, IsThermalColour, &area), area * 9 / 10)
                << "the thermal colours in the view";
            warm =
                std::max(warm, CountIn(shot, viewRect, 3, [](const uint8_t* p) { return p[0] > p[2] + 30; }));
        }
        EXPECT_GT(warm, 8) << "warm things are red over blue";
        int moved = 0;
        for (size_t i = 1; i < shots.size(); ++i)
            moved = std::max(moved, Changed(shots[0], shots[i], viewRect, 3));
        EXPECT_GT(moved, area / 20) << "the picture's grain moves";
    }

    // the drone's camera off: the picture fades out to noise
    search->state = EVFPoliceDrone::kFlyingState;
    ASSERT_TRUE(FramesUntil([&] { return view->GetFade() <= 0.0f; }));
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            const kit::ContextDraw* loop = LoopOf(target);
            return loop != nullptr && loop->loopPasses.size() == 4;
        },
        6));
    EXPECT_EQ(LoopOf(target)->loopPasses[0].technique, "thermalview_noise");
    EXPECT_TRUE(dialog->IsOpen()) << "the drone is still active";
    if (Pictures())
    {
        ASSERT_TRUE(Shots("noise", 4, shots));
        int area = 0;
        for (const Shot& shot : shots)
        {
            EXPECT_GT(CountIn(shot, viewRect, 3, IsGrey, &area), area * 95 / 100) << "grey noise";
            EXPECT_GT(RedDeviation(shot, viewRect, 3), 40.0) << "noise, not a flat grey";
        }
        int moved = 0;
        for (size_t i = 1; i < shots.size(); ++i)
            moved = std::max(moved, Changed(shots[0], shots[i], viewRect, 3));
        EXPECT_GT(moved, area / 2) << "the noise moves";
    }

    // the window's background frame at the window's size, and again larger
    auto* frame = dynamic_cast<UIQorWindowBG*>(dialog->FindById(BLString("thermalviewbackground")));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameWidth(), 259.0f);
    const UIMultiImageBitmap* topRight = frame->GetPiece(UIMultiImage::kTopRow, 2);
    EXPECT_EQ(topRight->GetOwnState().GetOffsetX(), 259.0f - 16.0f);
    frame->Layout(400.0f, 300.0f);
    EXPECT_EQ(topRight->GetOwnState().GetOffsetX(), 400.0f - 16.0f);
    EXPECT_EQ(frame->GetPiece(UIMultiImage::kTopRow, 1)->GetWidth(), 400.0f - 32.0f);
    EXPECT_EQ(frame->GetBackground()->GetWidth(), 400.0f - 32.0f);

    // a board of the test's own in front of the HUD, away from the pointer
    // and the window: a frame of the sample window style, and a preview
    // made by the factory over an opaque green backing
    auto* board =
        dynamic_cast<UIContainer*>(Make(UIManager::GetInstance()->GetRoot(), "UIBox",
                                        u"<Box id='board' x='40' y='420' width='600' height='330'/>"));
    ASSERT_NE(board, nullptr);
    UIManager::GetInstance()->GetRoot().RemoveChild(board);
    UIManager::GetInstance()->GetRoot().AddChildFront(board);
    auto* ownFrame = dynamic_cast<UIQorWindowBG*>(Make(
        *board, "UIQorWindowBG",
        u"<QorWindowBG id='ownframe' x='0' y='0' width='259' height='220'>"
        u"<topRow><bone id='tl' image='base:gui/frames/corner_tl.dds' width='16' height='16'/>"
        u"<flesh id='t' image='base:gui/frames/edge_h.dds' width='8' height='16'/>"
        u"<bone id='tr' image='base:gui/frames/corner_tr.dds' width='16' height='16'/></topRow>"
        u"<bottomRow><bone id='bl' image='base:gui/frames/corner_bl.dds' width='16' height='16'/>"
        u"<flesh id='b' image='base:gui/frames/edge_h.dds' width='8' height='16'/>"
        u"<bone id='br' image='base:gui/frames/corner_br.dds' width='16' height='16'/></bottomRow>"
        u"<leftColumn><flesh id='l' image='base:gui/frames/edge_v.dds' width='16' height='8'/></leftColumn>"
        u"<rightColumn><flesh id='r' image='base:gui/frames/edge_v.dds' width='16' height='8'/>"
        u"</rightColumn></QorWindowBG>"));
    ASSERT_NE(ownFrame, nullptr);
    // (in front of its backing)
    UIElement* made = Make(*board, "UIEntityPreview",
                           u"<EntityPreview id='preview' x='436' y='16' width='128' height='96'/>");
    auto* preview = dynamic_cast<UIEntityPreview*>(made);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(Make(*board, "UIStaticBitmap",
                   u"<StaticBitmap id='backing' image='base:gui/frames/corner_tr.dds' x='420' y='0' "
                   u"width='160' height='128'/>"),
              nullptr);

    // the preview shows a copy of the drone's model over the backdrop
    const Rect boardRect = ScreenRect(board);
    ASSERT_NE(drone->GetEntity(), nullptr);
    preview->SetEntity(drone->GetEntity(), false, 0);
    ASSERT_TRUE(RunFrames(3));
    bool previewed = false;
    const kit::ContextDraw* loop = LoopOf(preview->GetColorTarget()->GetFilename());
    if (loop != nullptr && loop->loopEntities.size() == 2)
        previewed = loop->loopEntities[0].model == UIEntityPreview::kPlaneModel &&
                    loop->loopEntities[1].model == drone->GetEntity()->GetModel()->GetFileName();
    EXPECT_TRUE(previewed) << "the backdrop and the model drawn into the preview";

    if (Pictures())
    {
        // a sample model small enough for the view's orbit, turning without
        // the backdrop: transparent around the model
        kit::Entity* buoy = CreateGameEntity(kBLEntityBaseGame, kit::Vector(0, 0, 0),
                                             "base:models/objects/misc/buoy01.model", nullptr, nullptr);
        ASSERT_NE(buoy, nullptr);
        buoy->SetVisibleBitmask(0);
        preview->SetEntity(nullptr, false, 0);
        preview->SetEntity(buoy, true, 8);
        ASSERT_TRUE(Shots("board", 3, shots));
        const Rect previewRect = ScreenRect(preview);
        const Rect backing{previewRect.x - 16, previewRect.y - 16, previewRect.width + 32,
                           previewRect.height + 32};
        const auto green = [](const uint8_t* p) { return Near(p, 40, 200, 40, 8); };
        int model = 0;
        for (const Shot& shot : shots)
        {
            const int right = previewRect.x + previewRect.width - 3;
            const int bottom = previewRect.y + previewRect.height - 3;
            EXPECT_TRUE(green(shot.At(previewRect.x + 2, previewRect.y + 2)) &&
                        green(shot.At(right, bottom)) && green(shot.At(previewRect.x + 2, bottom)) &&
                        green(shot.At(right, previewRect.y + 2)))
                << "the backing shows through the preview's corners";
            int inside = 0;
            int ring = 0;
            const int greenInside = CountIn(shot, previewRect, 0, green, &inside);
            const int greenAll = CountIn(shot, backing, 2, green, &ring);
            model = std::max(model, inside - greenInside);
            EXPECT_EQ(ring - inside - (greenAll - greenInside), 0)
                << "nothing of the model outside the preview";
        }
        EXPECT_GT(model, 100) << "the model's pixels in the preview";
        preview->SetEntity(nullptr, false, 0);
        kit::GetGame().RemoveEntity(buoy);

        // the frame of coloured pieces at its size, then larger
        const auto frameRect = [&]
        {
            const Rect placed = ScreenRect(ownFrame);
            return Rect{placed.x, placed.y, static_cast<int>(ownFrame->GetFrameWidth()),
                        static_cast<int>(ownFrame->GetFrameHeight())};
        };
        EXPECT_EQ(frameRect().x, boardRect.x);
        EXPECT_EQ(frameRect().width, 259);
        ExpectFrameColours(shots.back(), frameRect(), "259 x 220");
        ownFrame->SetSize(400.0f, 300.0f);
        ownFrame->Layout(400.0f, 300.0f);
        ASSERT_TRUE(Shots("frame", 1, shots));
        EXPECT_EQ(frameRect().height, 300);
        ExpectFrameColours(shots.back(), frameRect(), "400 x 300");
        EXPECT_TRUE(Near(shots.back().At(frameRect().x + 251, frameRect().y + 8), 120, 120, 120, 8))
            << "the top edge runs on where the smaller frame's corner was";
    }
    UIManager::GetInstance()->GetRoot().RemoveChild(board);
    UIManager::DestroyElement(board);
}
