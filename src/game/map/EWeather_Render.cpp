// The weather's render pass: a render context of its own in the renderer
// node's list that draws only the weather meshes and the crosshair.

#include "game/map/EWeather.h"
#include "game/scene/EScene.h"
#include "game/world/ECrosshair.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"

#include <string>

namespace
{

// Builds a render context that takes its view from a reference context, or from the main one when
// none is given, and registers it with the renderer. The context's render loop is RenderWeather,
// which gathers the meshes that are shown at that moment from the scene and submits them in one
// call. Registration lasts from Init to DeInit, which the constructor and destructor run.
constexpr const char* kContextName = "weather";
constexpr uint32_t kAllFilterBits = 0xFFFFFFFFu;

} // namespace

WeatherRenderComponent::WeatherRenderComponent(EScene* scene, kit::RenderContext* reference)
    : mScene(scene), mReference(reference)
{
    Init();
}

WeatherRenderComponent::~WeatherRenderComponent()
{
    DeInit();
    mCollection.Clear();
}

void WeatherRenderComponent::Init()
{
    // A second call changes nothing while a context exists. Size, clip planes and field of view
    // are read once here, so taking new values from the reference needs DeInit first.
    if (mContext)
        return;
    const kit::RenderContext& reference = mReference != nullptr ? *mReference : kit::GetMainRenderContext();
    int32_t width = 0;
    int32_t height = 0;
    reference.GetSize(width, height);
    float nearClip = 0.0f;
    float farClip = 0.0f;
    reference.GetClipPlanes(nearClip, farClip);
    float fovX = 0.0f;
    float fovY = 0.0f;
    reference.GetFinalFOV(fovX, fovY);

    // the node's view and targets, so that the weather is depth-tested
    // against the scene it draws over
    mContext = std::make_unique<kit::RenderContext>();
    mContext->SetCamera(&reference.GetCamera());
    mContext->SetFOV(fovX, fovY);
    mContext->SetSize(width, height);
    mContext->SetClipPlanes(nearClip, farClip);
    mContext->SetRenderFlags(0);
    mContext->SetRenderFilterMask(kRenderFilter);
    // The loop captures this, so the component must stay alive at the same address while the
    // context is registered.
    mContext->SetRenderLoop([this] { RenderWeather(); });
    kit::GetRenderer().AddContext(mContext.get(), kContextName, kPriority, kit::Renderer::kNodeList);
}

void WeatherRenderComponent::DeInit()
{
    if (!mContext)
        return;
    // The renderer was given a raw pointer, so the context leaves its list before being destroyed.
    kit::GetRenderer().RemoveContext(mContext.get());
    mContext.reset();
}

void WeatherRenderComponent::RenderWeather()
{
    // Cleared before the scene test, so no mesh pointers from the previous call stay behind even
    // without a scene.
    mCollection.Clear();
    if (mScene == nullptr)
        return;
    for (WeatherDropLayer* layer : {static_cast<WeatherDropLayer*>(&mScene->GetRain()),
                                    static_cast<WeatherDropLayer*>(&mScene->GetHail()),
                                    static_cast<WeatherDropLayer*>(&mScene->GetMeteor())})
    {
        if (layer->IsActive())
            mCollection.Add(layer->GetMeshObject());
    }
    if (mScene->GetSnow().IsVisible())
        mCollection.Add(mScene->GetSnow().GetMeshObject());
    if (mScene->GetStorm().IsVisible())
        mCollection.Add(mScene->GetStorm().GetMeshObject());
    // The crosshair can be absent, so it is looked up anew on each call.
    const ECrosshair* crosshair = mScene->FindCrosshair();
    if (crosshair != nullptr && crosshair->GetShown() != 0)
        mCollection.Add(crosshair->GetMeshObject().get());
    if (mCollection.GetCount() > 0)
        kit::GetRenderer().RenderMeshBufferObjects(mCollection.GetObjects(), kAllFilterBits);
}
