// The weather's render pass.

#include "game/SceneTestFixture.h"
#include "game/map/EWeather.h"
#include "game/scene/SceneAppHooks.h"
#include "game/world/ECrosshair.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"

#include <gtest/gtest.h>

namespace
{

class WeatherRenderTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mCameraAt = kit::GetMainCamera().GetPosition();
    }
    // the main camera is shared with every later test: put it back
    void TearDown() override
    {
        kit::GetMainCamera().SetPosition(mCameraAt);
        SceneTest::TearDown();
    }
    // The weather context's record of one render of the node's list.
    const kit::ContextDraw* RenderNodeList()
    {
        kit::Renderer& renderer = kit::GetRenderer();
        const size_t before = renderer.GetCurrentFrame().contexts.size();
        renderer.RenderContexts(0.0f, 3.4e38f, kit::Renderer::kNodeList);
        const auto& contexts = renderer.GetCurrentFrame().contexts;
        for (size_t i = before; i < contexts.size(); ++i)
        {
            if (contexts[i].name == "weather")
                return &contexts[i];
        }
        return nullptr;
    }

    kit::Vector mCameraAt;
};

TEST_F(WeatherRenderTest, ThePassSitsAfterTheSceneAndSharesTheNodesView)
{
    kit::RenderContext node;
    node.SetSize(640, 480);
    node.SetFOV(70.0f, 50.0f);
    node.SetClipPlanes(10.0f, 20000.0f);
    WeatherRenderComponent pass(mScene, &node);
    kit::RenderContext* context = pass.GetContext();
    ASSERT_NE(context, nullptr);
    float priority = 0.0f;
    ASSERT_TRUE(kit::GetRenderer().GetContextPriority(context, priority));
    EXPECT_EQ(priority, 10002570.0f);
    EXPECT_EQ(context->GetRenderFilterMask(), 0x8000000u);
    EXPECT_EQ(context->GetRenderFlags(), 0u);
    EXPECT_EQ(&context->GetCamera(), &node.GetCamera());
    int32_t width = 0;
    int32_t height = 0;
    context->GetSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    float nearClip = 0.0f;
    float farClip = 0.0f;
    context->GetClipPlanes(nearClip, farClip);
    EXPECT_EQ(nearClip, 10.0f);
    EXPECT_EQ(farClip, 20000.0f);
    // switching it off does nothing; DeInit takes it away
    pass.SetActive(false);
    EXPECT_NE(pass.GetContext(), nullptr);
    pass.DeInit();
    EXPECT_EQ(pass.GetContext(), nullptr);
    EXPECT_FALSE(kit::GetRenderer().GetContextPriority(context, priority));
}

TEST_F(WeatherRenderTest, TheSceneMakesThePassLastOnTheApplicationsNode)
{
    kit::RenderContext node;
    node.SetSize(320, 200);
    GetSceneAppHooks().rendererNodeContext = [&node] { return &node; };
    EScene::Destroy();
    mScene = EScene::Create();
    GetSceneAppHooks() = SceneAppHooks();
    ASSERT_NE(mScene->GetWeatherRenderer(), nullptr);
    int32_t width = 0;
    int32_t height = 0;
    mScene->GetWeatherRenderer()->GetContext()->GetSize(width, height);
    EXPECT_EQ(width, 320);
    // the scene takes its pass with it
    kit::RenderContext* context = mScene->GetWeatherRenderer()->GetContext();
    EScene::Destroy();
    float priority = 0.0f;
    EXPECT_FALSE(kit::GetRenderer().GetContextPriority(context, priority));
    mScene = EScene::Create();
}

TEST_F(WeatherRenderTest, TheCollectionHoldsWhatIsShownInItsOrder)
{
    WeatherRenderComponent* pass = mScene->GetWeatherRenderer();
    ASSERT_NE(pass, nullptr);
    // nothing shown: the storm starts shown until its first update
    EWind calm;
    mScene->GetStorm().Update(0.0f, calm);
    pass->RenderWeather();
    EXPECT_EQ(pass->GetCollection().GetCount(), 0);

    mScene->GetRain().SetIntensity(0.5f);
    mScene->GetMeteor().SetIntensity(0.5f);
    mScene->GetSnow().SetIntensity(0.5f);
    mScene->GetStorm().SetIntensity(0.5f);
    ECrosshair* crosshair = mScene->GetCrosshair();
    ASSERT_NE(crosshair, nullptr);
    crosshair->SetShown(1);
    pass->RenderWeather();
    std::vector<kit::MeshBufferObject*> expected;
    for (kit::MeshBufferObject* object :
         {mScene->GetRain().GetMeshObject(), mScene->GetMeteor().GetMeshObject(),
          mScene->GetSnow().GetMeshObject(), mScene->GetStorm().GetMeshObject(),
          crosshair->GetMeshObject().get()})
    {
        if (object != nullptr)
            expected.push_back(object);
    }
    EXPECT_EQ(pass->GetCollection().GetObjects(), expected);
    EXPECT_TRUE(pass->GetCollection().Contains(mScene->GetStorm().GetMeshObject()));
    EXPECT_FALSE(pass->GetCollection().Contains(mScene->GetHail().GetMeshObject()) &&
                 mScene->GetHail().GetMeshObject() != nullptr);

    // a hidden crosshair and a calm storm drop out at the next render
    crosshair->SetShown(0);
    mScene->GetStorm().SetIntensity(0.0f);
    pass->RenderWeather();
    EXPECT_FALSE(pass->GetCollection().Contains(mScene->GetStorm().GetMeshObject()));
    EXPECT_FALSE(pass->GetCollection().Contains(crosshair->GetMeshObject().get()));
}

TEST_F(WeatherRenderTest, RenderingTheNodeListRunsThePassOverTheWeatherMeshes)
{
    kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 1000.0f));
    EWind calm;
    mScene->GetStorm().SetIntensity(0.5f);
    mScene->GetStorm().Update(0.0f, calm);
    const kit::ContextDraw* drawn = RenderNodeList();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->priority, 10002570.0f);
    EXPECT_EQ(drawn->view.filterMask, 0x8000000u);
    EXPECT_TRUE(mScene->GetWeatherRenderer()->GetCollection().Contains(mScene->GetStorm().GetMeshObject()));
    EXPECT_GE(drawn->meshObjects, 1);
    EXPECT_EQ(drawn->entities, 0);

    mScene->GetStorm().SetIntensity(0.0f);
    const int32_t withStorm = drawn->meshObjects;
    drawn = RenderNodeList();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->meshObjects, withStorm - 1);
}

} // namespace
