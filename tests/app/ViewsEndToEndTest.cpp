// The 3-D views in the running program, started off-screen in a child of
// its own as the program runs: on the sample map a police drone made active
// opens the HUD's thermal view window by itself, whose view renders into
// its target and is drawn in its rectangle over the frame of the window's
// background; an entity preview made by the element factory shows a copy
// of a sample model.
//
//   build/test/tests/app_tests --gtest_filter='ViewsEndToEnd.*'

#include "ChildProgram.h"
#include "app/GameApp.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/CommandManager.h"
#include "gui/front/EntityPreview.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorWindowBG.h"
#include "gui/front/ThermalView.h"
#include "gui/hud/QorThermalViewDialog.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysFolders.h"
#include "support/VxTest.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace
{

namespace fs = std::filesystem;

constexpr int32_t kMapSquadCar = 4201;

} // namespace

TEST(ViewsEndToEnd, AnActiveDroneOpensTheThermalViewAndAPreviewShowsItsModel)
{
    EXPECT_EQ(apptest::RunChild("ViewsChild.ThermalViewAndPreview", "", "1024x768"), 0);
}

namespace
{

// The drone's search, held in its searching state: the drone's camera is
// on while it runs.
class Search : public EAction
{
    VX_ACTION_CLASS("EActionFindGangster")

public:
    int32_t Update() override { return kActionRunning; }
    int32_t GetFlightState() const override { return EVFPoliceDrone::kSearchState; }
    float GetSearchPriority() const override { return 0.0f; }
};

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
};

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
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            for (const kit::ContextDraw& context : Presented().contexts)
                if (context.name == "UIRenderView" && context.loopPasses.size() == 3)
                    return true;
            return false;
        },
        6));
    UIRenderState state;
    view->GetRenderState(state);
    bool drawn = false;
    for (const kit::Quad2D& quad : Presented().quads)
    {
        if (!quad.renderTarget || quad.texture.rfind("UIRenderView target ", 0) != 0)
            continue;
        drawn = true;
        EXPECT_NEAR(quad.x2 - quad.x1, view->GetWidth(), 1.0f);
        EXPECT_NEAR(quad.y2 - quad.y1, view->GetHeight(), 1.0f);
    }
    EXPECT_TRUE(drawn) << "the view's picture is on screen";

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

    // a preview made by the factory shows a copy of the drone's model
    UIBase* made = UIManager::CreateElement("UIEntityPreview", false);
    auto* preview = dynamic_cast<UIEntityPreview*>(made);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(drone->GetEntity(), nullptr);
    // (its layout gives it a size)
    dialog->AddChild(preview);
    BLXmlDocument document;
    document.Parse(u"<EntityPreview id='preview' x='0' y='0' width='128' height='96'/>");
    ASSERT_TRUE(preview->LoadFromElement(*document.RootElement()));
    preview->SetEntity(drone->GetEntity(), false, 0);
    ASSERT_TRUE(RunFrames(3));
    bool previewed = false;
    for (const kit::ContextDraw& context : Presented().contexts)
    {
        if (context.name != "UIRenderView" || context.loopEntities.size() != 2)
            continue;
        previewed = context.loopEntities[0].model == UIEntityPreview::kPlaneModel &&
                    context.loopEntities[1].model == drone->GetEntity()->GetModel()->GetFileName();
    }
    EXPECT_TRUE(previewed) << "the backdrop and the model drawn into the preview";
    dialog->RemoveChild(preview);
    UIManager::DestroyElement(preview);
}
