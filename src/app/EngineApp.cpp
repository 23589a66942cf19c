#include "app/EngineApp.h"

#include "app/RenderSettings.h"
#include "app/Screenshot.h"
#include "audio/AManager.h"
#include "ge_baselib/BLBaseInit.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConsoleVar.h"
#include "input/InputManager.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitResources.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitThreadManager.h"
#include "render/BitmapManager.h"
#include "render/CameraManager.h"
#include "render/GameClock.h"
#include "render/ParticleManager.h"
#include "render/PhysicsManager.h"
#include "render/RenderUtil.h"
#include "render/TextManager.h"

EngineApp_cl* g_app = nullptr;

namespace
{

bool g_running = false;

// The main render context's flags once the renderer node draws the scene.
constexpr uint32_t kMainContextFlags = 0x156813;

const char* const kShaderLibraries[] = {"shaders/FixedFunctionShaders", "shaders/vx_base",
                                        "shaders/PostProcess"};

} // namespace

bool IsRunning()
{
    return g_running;
}

void RequestQuit()
{
    g_running = false;
}

void SetRunning(bool running)
{
    g_running = running;
}

EngineApp_cl::EngineApp_cl()
{
    mFrameTimes.Reset();
}

EngineApp_cl::~EngineApp_cl()
{
    if (GetCoreTimeSource() == this)
        SetCoreTimeSource(nullptr);
}

bool EngineApp_cl::IsInitialized() const
{
    return kit::GetRenderer().IsInitialized();
}

bool EngineApp_cl::InitApp()
{
    // 1. The base library: console, log, working folder, the single-instance
    // lock (a second copy ends inside), devices and settings.
    if (!IsRunning())
    {
        SetRunning(true);
        BaseInit();
    }

    // 2.
    mFrameTimes.Reset();

    // 3.-4.
    ApplyDetailDefaults();
    mUpscaleFactor =
        ComputeUpscaleFactor(r_manual_init.GetBool(), r_upscale.GetFloat(), start_upscale.GetInt());

    // 5. The desktop, as the backend that will run reports it.
    kit::Renderer& renderer = kit::GetRenderer();
    if (renderer.GetBackend() == nullptr)
    {
        std::string error;
        std::unique_ptr<kit::RenderBackend> backend = kit::Renderer::CreateBackendFromEnvironment(error);
        if (!backend)
        {
            SetStartupError(error);
            return false;
        }
        renderer.SetBackend(std::move(backend));
    }
    kit::VideoMode desktop;
    if (!renderer.GetCurrentAdapterMode(desktop))
    {
        desktop.width = 1024;
        desktop.height = 768;
    }

    // 6.
    ResolutionInput in;
    in.manualInit = r_manual_init.GetBool();
    in.fullscreen = r_fullscreen.GetBool();
    in.maximize = r_maximize.GetBool();
    in.startX = start_resolution_x.GetInt();
    in.startY = start_resolution_y.GetInt();
    in.forceX = r_force_xres.GetInt();
    in.forceY = r_force_yres.GetInt();
    in.desktopX = in.screenX = desktop.width;
    in.desktopY = in.screenY = desktop.height;
    const ResolutionChoice resolution = ComputeResolution(in);
    r_fullscreen.SetBool(resolution.fullscreen);
    r_maximize.SetBool(resolution.maximize);
    r_xres.SetInt(resolution.x);
    r_yres.SetInt(resolution.y);
    r_xres_view.SetInt(resolution.x);
    r_yres_view.SetInt(resolution.y);
    r_xres_view_offset.SetInt(0);
    r_yres_view_offset.SetInt(0);

    // 7.-8.
    kit::VideoConfig config;
    config.width = resolution.x;
    config.height = resolution.y;
    config.fullscreen = resolution.fullscreen;
    config.vsync = r_vsync.GetBool();
    config.backBuffers = r_triplebuffer.GetBool() ? 2 : 1;
    config.title = s_appname.GetText().GetText();
    if (!renderer.InitEngine(config))
    {
        SetStartupError(renderer.GetLastError());
        return false;
    }

    // 10.
    mCoreTimer.Start();

    // 11.
    mWindowSetupInProgress = true;
    OnWindowCreated();
    mWindowSetupInProgress = false;

    // 13.
    const int32_t processors = kit::ThreadManager::GetNumberOfProcessors();
    const int32_t workers = ComputeWorkerThreads(processors);
    ConsolePrintf("system has %d hw threads, using %d", processors, workers);
    kit::GetThreadManager().SetThreadCount(workers);
    mMultiProcessor = processors > 1;

    // 14.
    SetTextureLODBias(r_tex_mipbias.GetFloat());

    // 16.
    kit::RenderContext& main = kit::GetMainRenderContext();
    main.SetSize(resolution.x, resolution.y);
    main.SetFOV(0.0f, 45.0f);
    renderer.AddContext(&main, "main", 0.0f);

    // 17.-18.
    mTimeOfDay = std::make_unique<GameTimeOfDay>();
    for (const char* library : kShaderLibraries)
        kit::GetShaderLibraryManager().LoadShaderLibrary(library);

    // 19. The render singletons.
    ConsolePrintf("Init GFX...");
    GameClock::Instance();
    RenderUtil::GetInstance();
    BitmapManager::Create();
    ParticleManager::Create();
    CameraManager::Create();
    TextManager::Create();
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->InitGraphics(start_effectdetail.GetInt());
    g_app = this;
    SetCoreTimeSource(this);

    // 20.-40.
    kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/DeferredShading");
    BuildRenderPipeline();
    mWorldShown = true;

    // 41.
    InitInput();
    InitAudio();
    InitPhysics();

    // 42.
    if (InputManager* input = InputManager::GetInstance())
        input->HardBind(BLString("Keyboard0.PrintScreen"), TakeScreenshot);
    return true;
}

void EngineApp_cl::BuildRenderPipeline()
{
    kit::Renderer& renderer = kit::GetRenderer();
    kit::RenderContext& main = kit::GetMainRenderContext();
    const int32_t xres = r_xres.GetInt();
    const int32_t yres = r_yres.GetInt();

    // 21. The headless device offers independent render-target depths.
    const bool hdr = r_hdr.GetBool();

    // 22.-24. The upscale pipeline.
    const int32_t width = static_cast<int32_t>(mUpscaleFactor * static_cast<float>(xres));
    const int32_t height = static_cast<int32_t>(mUpscaleFactor * static_cast<float>(yres));
    kit::TextureManager& textures = kit::GetTextureManager();
    mUpscaleColor =
        textures.CreateRenderableTexture("upscale color target", width, height, kit::TextureFormat::Rgba8);
    mUpscaleDepth = textures.CreateRenderableTexture("upscale depth target", width, height,
                                                     kit::TextureFormat::DepthStencil);
    float fovX = 0.0f;
    float fovY = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    main.GetFOV(fovX, fovY);
    main.GetClipPlanes(nearClip, farClip);
    mUpscaleContext.SetCamera(&main.GetCamera());
    mUpscaleContext.SetFOV(fovX, fovY);
    mUpscaleContext.SetClipPlanes(nearClip, farClip);
    mUpscaleContext.SetSize(width > 0 ? width : 1, height > 0 ? height : 1);
    renderer.AddContext(&mUpscaleContext, "upscale", kPriorityUpscale);
    mUpscaleTechnique = kit::GetShaderLibraryManager().CreateTechnique("upscale_present", "");
    if (mUpscaleTechnique)
    {
        mUpscaleTechnique->SetFilterMode(ComputeUpscaleFilter(mUpscaleFactor));
        mUpscaleTechnique->SetTexture(0, mUpscaleColor);
    }

    // 25. The renderer node draws the scene into the upscale target.
    mNode = std::make_unique<RendererNode>();
    mNode->hdr = hdr;
    mNode->context.SetCamera(&main.GetCamera());
    mNode->context.SetFOV(fovX, fovY);
    mNode->context.SetClipPlanes(nearClip, farClip);
    mNode->context.SetSize(width > 0 ? width : 1, height > 0 ? height : 1);
    mNode->mainContextFlags = kMainContextFlags;

    // 26.
    const ShadowChoice shadows = ComputeShadows(start_shadowdetail.GetInt(), mShadowDistance);
    mShadowDistance = shadows.distance;
    mNode->shadows = shadows.enabled;
    mNode->shadowDistance = shadows.distance;
    mNode->shadowQuality = shadows.quality;

    // 27.-28.
    ApplySunSettings(1.0f);
    renderer.AddContext(&mNode->context, "renderer node", kPriorityRendererNode, kit::Renderer::kNodeList);

    const RenderPlan plan =
        ComputeRenderPlan(start_postdetail.GetInt(), start_effectdetail.GetInt(), start_antialias.GetInt(),
                          r_second_gbuffer.GetBool(), r_occlusion_test.GetBool(), r_tonemap.GetBool());

    // 29.-30.
    mSecondGBufferPass = plan.secondGBuffer;
    if (mSecondGBufferPass)
        mNode->Add("second gbuffer")->priority = kPrioritySecondGBuffer;
    if (plan.occlusionQueries)
        mOcclusion = std::make_unique<OcclusionQueries>();

    // 31.-32.
    mGlowActive = false;
    const int32_t post = start_postdetail.GetInt();
    if (plan.glow)
    {
        PostProcessor* glow = mNode->Add("glow");
        glow->values[0] = 0.05f;
        glow->values[1] = 1.5f;
        glow->values[2] = 0.333f;
        glow->active = false;
    }
    if (plan.ssao)
    {
        PostProcessor* ssao = mNode->Add("ssao");
        ssao->values[0] = 48.0f;
        ComputeSsaoSettings(post, ssao->settings[0], ssao->settings[3]);
        ssao->settings[1] = 2;
        ssao->settings[2] = 1;
        ApplySsaoSettings();
    }

    // 33.
    if (plan.antiAlias)
    {
        PostProcessor* aa = mNode->Add("antialias");
        aa->values[0] = r_aa_strength.GetFloat();
        aa->values[1] = 1.0f;
        aa->values[2] = 0.0f;
        aa->values[3] = 0.2f;
        aa->values[4] = 0.0f;
    }

    // 34.
    PostProcessor* fog = mNode->Add("depth fog");
    fog->priority = kPriorityDepthFog;
    fog->active = false;
    mDepthFogEnabled = false;

    // 35.
    if (plan.haze)
        RebuildHazeShader();

    // 36.
    if (plan.toneMapping)
    {
        PostProcessor* tone = mNode->Add("tonemap");
        tone->settings[0] = 1;
        tone->values[0] = 0.8f;
        tone->values[1] = 1.4f;
        mToneMapping[0] = 0.8f;
        mToneMapping[1] = 1.4f;
        mToneMapping[2] = 0.0f;
    }
    else
    {
        mNode->Add("copy");
    }

    // 37.
    renderer.SaveGamma();
    SetGamma(r_gamma.GetFloat());
}

void EngineApp_cl::ResetRenderObjects()
{
    mUpscaleTechnique.reset();
    mNode.reset();
    mTimeOfDay.reset();
    mUpscaleColor.reset();
    mUpscaleDepth.reset();
    mOcclusion.reset();
    mSecondGBufferPass = false;
    mHazeTechnique.reset();
}

void EngineApp_cl::DeInitApp()
{
    kit::Renderer& renderer = kit::GetRenderer();

    // 2.-4.
    mUpscaleTechnique.reset();
    if (renderer.IsInitialized())
        renderer.RestoreGamma();
    if (mNode)
        renderer.RemoveContext(&mNode->context);
    for (const char* library : kShaderLibraries)
        kit::GetShaderLibraryManager().ReleaseShaderLibrary(library);
    renderer.RemoveContext(&mUpscaleContext);
    ResetRenderObjects();

    // 5. The render singletons, each once.
    if (g_app == this)
    {
        ConsolePrintf("Destroy GFX...");
        TextManager::Destroy();
        CameraManager::Destroy();
        BitmapManager::Destroy();
        RenderUtil::Destroy();
        if (GetCoreTimeSource() == this)
            SetCoreTimeSource(nullptr);
        GameClock::Destroy();
    }

    // 6.-7.
    renderer.RemoveAllContexts();
    kit::PurgeAllResourceManagers();
    kit::PurgeAllResourceManagers();
    renderer.DeInitEngine();

    // 8.
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyAll();
    ParticleManager::Destroy();

    // 9.
    ShutdownPhysics();
    DestroyAudio();
    if (InputManager::GetInstance() != nullptr)
        DestroyInput();
    kit::GetThreadManager().SetThreadCount(0);

    // 11.
    if (IsBaseInitialised())
        BaseShutdown();
    SetRunning(false);
}
