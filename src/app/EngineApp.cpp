#include "app/EngineApp.h"

#include "app/GameVisibilityCollector.h"
#include "app/GameWiring.h"
#include "app/RenderSettings.h"
#include "app/Screenshot.h"
#include "audio/AManager.h"
#include "ge_baselib/BLBaseInit.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "input/InputManager.h"
#include "platform/kit/KitError.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitMemory.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitResources.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "platform/kit/KitThreadManager.h"
#include "platform/system/SysDir.h"
#include "platform/system/SysFolders.h"
#include "platform/system/SysPath.h"
#include "render/BitmapManager.h"
#include "render/CameraManager.h"
#include "render/GameClock.h"
#include "render/ParticleManager.h"
#include "render/PhysicsManager.h"
#include "render/RenderUtil.h"
#include "render/ScratchTexturePool.h"
#include "render/TextManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

EngineApp_cl* g_app = nullptr;

namespace
{

bool g_running = false;

const char* const kShaderLibraries[] = {"shaders/FixedFunctionShaders", "shaders/vx_base",
                                        "shaders/PostProcess"};

// cyan, red in the lowest byte
constexpr uint32_t kProfilingTextColor = 0xFFFFFF00u;

// The kit's reports go to the console (and the log) with the severity as
// the line's first character.
bool OnKitError(kit::ErrorKind kind, const char* message)
{
    switch (kind)
    {
    case kit::ErrorKind::Warning:
        ConsolePrintf("!%s", message);
        break;
    case kit::ErrorKind::Error:
        ConsolePrintf("?%s", message);
        break;
    default:
        ConsolePrintf("|%s", message);
        break;
    }
    return false;
}

std::string ToUtf8(const BLWString& text)
{
    return sys::Utf16ToUtf8(std::u16string_view(text.GetText()));
}

// The data folder ("../data/" beside the program folder) must exist.
bool CheckDataFolder(std::string& problem)
{
    std::string folder = ToUtf8(fs_execdir.GetWideText()) + ToUtf8(fs_basepath.GetWideText());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (sys::IsFolder(folder))
        return true;
    problem = "the data folder \"" + sys::NormalizeLexically(folder) +
              (sys::IsTaken(folder) ? "\" is not a folder" : "\" is missing");
    return false;
}

// The user folder must be a folder the program can write to.
bool CheckUserFolder(std::string& problem)
{
    std::string folder = ToUtf8(fs_savepath.GetWideText());
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string keepsNothing = ": no log, settings or screenshots are kept";
    int error = 0;
    if (folder.empty())
    {
        std::string base;
        const std::string why = sys::UserDataFolderProblem(&base);
        std::string user = sys::NormalizeLexically(base + "/" + ToUtf8(fs_savesubfolder.GetWideText()));
        while (user.size() > 1 && user.back() == '/')
            user.pop_back();
        problem = base.empty() ? "no user folder can be had (" + why + ")" + keepsNothing
                               : "the user folder \"" + user + "\" cannot be created (\"" + base +
                                     "\": " + why + ")" + keepsNothing;
    }
    else if (!sys::IsTaken(folder) && !sys::MakeFolders(folder, 0700, &error))
        problem = "the user folder \"" + folder + "\" cannot be created (" + std::strerror(error) + ")" +
                  keepsNothing;
    else if (!sys::IsFolder(folder))
        problem = "the user folder \"" + folder + "\" is not a folder" + keepsNothing;
    else if (!sys::IsWritableFolder(folder))
        problem = "the user folder \"" + folder + "\" is not writable" + keepsNothing;
    else
        return true;
    return false;
}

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
    StartBaseLibrary();
    if (!CheckProgramFolders())
        return false;
    mFrameTimes.Reset();
    // kit failures reach the console and the log from here on
    kit::SetErrorCallback(OnKitError);
    // the kit's drawing backends decode TGA textures with the base library's reader
    InstallKitTgaReader();

    // the detail and upscale settings of a fresh configuration get their
    // medium values before anything reads them
    ApplyDetailDefaults();
    mUpscaleFactor =
        ComputeUpscaleFactor(r_manual_init.GetBool(), r_upscale.GetFloat(), start_upscale.GetInt());

    kit::VideoMode desktop;
    if (!SelectBackend(desktop))
        return false;
    const ResolutionChoice resolution = ChooseResolution(desktop);
    if (!StartEngine(resolution))
        return false;
    mCoreTimer.Start();

    // the window exists now: its icon, then its style
    mWindowSetupInProgress = true;
    OnWindowCreated();
    mWindowSetupInProgress = false;

    SetUpThreads();
    ApplyTextureFilterMode();
    SetTextureLODBias(r_tex_mipbias.GetFloat());
    SetUpMainContext(resolution);

    // the time-of-day handler and the shader libraries the passes use
    mTimeOfDay = std::make_unique<GameTimeOfDay>();
    for (const char* library : kShaderLibraries)
        kit::GetShaderLibraryManager().LoadShaderLibrary(library);

    CreateRenderSingletons();
    kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/DeferredShading");
    BuildRenderPipeline();
    mWorldShown = true;
    kit::GetProfiling().SetTextColor(kProfilingTextColor);

    // the devices last: they find the window and the render singletons
    InitInput();
    InstallMarkupHooks();
    InitAudio();
    InitPhysics();

    if (InputManager* input = InputManager::GetInstance())
        input->HardBind(BLString("Keyboard0.PrintScreen"), TakeScreenshot);
    return true;
}

void EngineApp_cl::StartBaseLibrary()
{
    // console, log, working folder, the single-instance lock (a second copy
    // ends inside), devices and settings; once per process
    if (IsRunning())
        return;
    SetRunning(true);
    BaseInit();
}

bool EngineApp_cl::SelectBackend(kit::VideoMode& desktop)
{
    // the desktop is what the backend that will run reports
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
    if (!renderer.GetCurrentAdapterMode(desktop))
    {
        desktop.width = 1024;
        desktop.height = 768;
    }
    return true;
}

ResolutionChoice EngineApp_cl::ChooseResolution(const kit::VideoMode& desktop)
{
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
    // the GUI's view covers the whole output
    r_xres_view.SetInt(resolution.x);
    r_yres_view.SetInt(resolution.y);
    r_xres_view_offset.SetInt(0);
    r_yres_view_offset.SetInt(0);
    return resolution;
}

bool EngineApp_cl::CheckProgramFolders()
{
    // without its data the program cannot start; without a user folder it
    // runs but keeps nothing, and says so where the user sees it
    std::string problem;
    if (!CheckDataFolder(problem))
    {
        SetStartupError(problem);
        return false;
    }
    if (!CheckUserFolder(problem))
        std::fprintf(stderr, "vantorix4100: %s\n", problem.c_str());
    return true;
}

bool EngineApp_cl::StartEngine(const ResolutionChoice& resolution)
{
    kit::VideoConfig config;
    config.width = resolution.x;
    config.height = resolution.y;
    config.fullscreen = resolution.fullscreen;
    config.vsync = r_vsync.GetBool();
    config.backBuffers = r_triplebuffer.GetBool() ? 2 : 1;
    config.title = s_appname.GetText().GetText();
    kit::Renderer& renderer = kit::GetRenderer();
    if (renderer.InitEngine(config))
        return true;
    SetStartupError(renderer.GetLastError());
    if (renderer.IsOutputRefused())
        ForgetStoredResolution();
    return false;
}

void EngineApp_cl::ForgetStoredResolution()
{
    // the stored values that chose the size go back to their defaults, so
    // the settings saved at shutdown let the next start succeed
    const bool manual = r_manual_init.GetBool();
    ConsoleVar& x = manual ? r_force_xres : start_resolution_x;
    ConsoleVar& y = manual ? r_force_yres : start_resolution_y;
    const BLWString file = ConfigManager::GetConfigPath();
    SetStartupError(GetStartupError() + " (set by " + x.GetName() + " " + x.GetText().GetText() + " and " +
                    y.GetName() + " " + y.GetText().GetText() + " in the settings file \"" +
                    sys::NormalizeLexically(sys::Utf16ToUtf8(std::u16string_view(file.GetText()))) +
                    "\"; both go back to 0 for the next start)");
    x.SetInt(0);
    y.SetInt(0);
}

void EngineApp_cl::SetUpThreads()
{
    const int32_t processors = kit::ThreadManager::GetNumberOfProcessors();
    const int32_t workers = ComputeWorkerThreads(processors);
    ConsolePrintf("system has %d hw threads, using %d", processors, workers);
    kit::GetThreadManager().SetThreadCount(workers);
    mMultiProcessor = processors > 1;
}

void EngineApp_cl::SetUpMainContext(const ResolutionChoice& resolution)
{
    // 45 degrees vertical, the horizontal angle from the aspect ratio
    kit::RenderContext& main = kit::GetMainRenderContext();
    main.SetSize(resolution.x, resolution.y);
    main.SetFOV(0.0f, 45.0f);
    kit::GetRenderer().AddContext(&main, "main", 0.0f);
}

void EngineApp_cl::CreateRenderSingletons()
{
    ConsolePrintf("Init GFX...");
    GameClock::Instance();
    RenderUtil::GetInstance();
    BitmapManager::Create();
    ParticleManager::Create();
    CameraManager::Create();
    TextManager::Create();
    // a video-mode change drops the borrowed render targets
    ScratchTexturePool::Instance().Register();
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->InitGraphics(start_effectdetail.GetInt());
    // the rest of the program reads frame times and settings from here on
    g_app = this;
    SetCoreTimeSource(this);
}

void EngineApp_cl::BuildRenderPipeline()
{
    // the headless device offers render targets of independent bit depths,
    // so HDR is what the setting asks
    CreateUpscaleTargets();
    CreateRendererNode(r_hdr.GetBool());
    SetUpShadows();
    ApplySunSettings(1.0f);
    kit::GetRenderer().AddContext(&mNode->context, "renderer node", kPriorityRendererNode,
                                  kit::Renderer::kNodeList);

    const RenderPlan plan =
        ComputeRenderPlan(start_postdetail.GetInt(), start_effectdetail.GetInt(), start_antialias.GetInt(),
                          r_second_gbuffer.GetBool(), r_occlusion_test.GetBool(), r_tonemap.GetBool());
    mSecondGBufferPass = plan.secondGBuffer;
    if (mSecondGBufferPass)
        mNode->Add(PostProcessKind::SecondGBuffer)->priority = kPrioritySecondGBuffer;
    if (plan.occlusionQueries)
        mOcclusion = std::make_unique<OcclusionQueries>();
    mGlowActive = false;
    if (plan.glow)
        AddGlow();
    if (plan.ssao)
        AddSsao();
    if (plan.antiAlias)
        AddAntiAlias();
    AddDepthFog();
    if (plan.haze)
        RebuildHazeShader();
    AddToneMapping(plan.toneMapping);

    kit::GetRenderer().SaveGamma();
    SetGamma(r_gamma.GetFloat());
}

void EngineApp_cl::GetUpscaleSize(int32_t& width, int32_t& height) const
{
    // r_upscale may hold any float: the product is clamped before it
    // becomes an int
    width = ClampToInt(mUpscaleFactor * static_cast<float>(r_xres.GetInt()));
    height = ClampToInt(mUpscaleFactor * static_cast<float>(r_yres.GetInt()));
}

void EngineApp_cl::CreateUpscaleTargets()
{
    // the 3D view renders at the upscale factor's share of the output and
    // is stretched onto the screen by the present technique
    int32_t width = 0;
    int32_t height = 0;
    GetUpscaleSize(width, height);
    kit::TextureManager& textures = kit::GetTextureManager();
    mUpscaleColor =
        textures.CreateRenderableTexture("upscale color target", width, height, kit::TextureFormat::Rgba8);
    mUpscaleDepth = textures.CreateRenderableTexture("upscale depth target", width, height,
                                                     kit::TextureFormat::DepthStencil);
    ShareMainView(mUpscaleContext, width, height);
    kit::GetRenderer().AddContext(&mUpscaleContext, "upscale", kPriorityUpscale);
    mUpscaleTechnique = kit::GetShaderLibraryManager().CreateTechnique("upscale_present", "");
    if (mUpscaleTechnique)
    {
        mUpscaleTechnique->SetFilterMode(ComputeUpscaleFilter(mUpscaleFactor));
        mUpscaleTechnique->SetTexture(0, mUpscaleColor);
    }
}

void EngineApp_cl::ShareMainView(kit::RenderContext& context, int32_t width, int32_t height) const
{
    const kit::RenderContext& main = kit::GetMainRenderContext();
    float fovX = 0.0f;
    float fovY = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    main.GetFOV(fovX, fovY);
    main.GetClipPlanes(nearClip, farClip);
    context.SetCamera(&main.GetCamera());
    context.SetFOV(fovX, fovY);
    context.SetClipPlanes(nearClip, farClip);
    context.SetSize(width > 0 ? width : 1, height > 0 ? height : 1);
}

void EngineApp_cl::CreateRendererNode(bool hdr)
{
    // the node draws the scene into the upscale target
    int32_t width = 0;
    int32_t height = 0;
    GetUpscaleSize(width, height);
    mNode = std::make_unique<RendererNode>();
    mNode->hdr = hdr;
    ShareMainView(mNode->context, width, height);
    mNode->mainContextFlags = kMainContextFlags;
    kit::RenderContext& main = kit::GetMainRenderContext();
    main.SetRenderFlags(kMainContextFlags);
    // the scene view's visibility collector answers for the main context
    mCollector = std::make_unique<GameVisibilityCollector>(GameVisibilityCollector::kKindScene);
    mCollector->Bind(main);
}

void EngineApp_cl::SetUpShadows()
{
    const ShadowChoice shadows = ComputeShadows(start_shadowdetail.GetInt(), mShadowDistance);
    mShadowDistance = shadows.distance;
    mNode->shadows = shadows.enabled;
    mNode->shadowDistance = shadows.distance;
    mNode->shadowQuality = shadows.quality;
}

void EngineApp_cl::AddGlow()
{
    // made with its start parameters, then switched off until the weather
    // or the map switches it on
    PostProcessor* glow = mNode->Add(PostProcessKind::Glow);
    glow->glow = GlowParameters{};
    glow->active = false;
}

void EngineApp_cl::AddSsao()
{
    PostProcessor* ssao = mNode->Add(PostProcessKind::Ssao);
    ComputeSsaoSettings(start_postdetail.GetInt(), ssao->ssao.sampleSetting, ssao->ssao.filterSetting);
    ApplySsaoSettings();
}

void EngineApp_cl::AddAntiAlias()
{
    PostProcessor* aa = mNode->Add(PostProcessKind::AntiAlias);
    aa->antiAlias.strength = r_aa_strength.GetFloat();
}

void EngineApp_cl::AddDepthFog()
{
    // always made, drawn after the node's scene and off until a map's
    // weather switches it on
    PostProcessor* fog = mNode->Add(PostProcessKind::DepthFog);
    fog->priority = kPriorityDepthFog;
    fog->active = false;
    mDepthFogEnabled = false;
}

void EngineApp_cl::AddToneMapping(bool toneMapping)
{
    if (!toneMapping)
    {
        mNode->Add(PostProcessKind::Copy);
        return;
    }
    PostProcessor* tone = mNode->Add(PostProcessKind::ToneMapping);
    tone->toneMapping = ToneMappingParameters{};
    mToneMapping = tone->toneMapping;
}

void EngineApp_cl::ResetRenderObjects()
{
    mUpscaleTechnique.reset();
    mNode.reset();
    mTimeOfDay.reset();
    mUpscaleColor.reset();
    mUpscaleDepth.reset();
    mOcclusion.reset();
    mCollector.reset();
    mSecondGBufferPass = false;
    mHazeTechnique.reset();
}

void EngineApp_cl::DeInitApp()
{
    kit::Renderer& renderer = kit::GetRenderer();

    // the render objects: the present technique, the gamma the desktop had,
    // the node, the shader libraries and the upscale targets
    mUpscaleTechnique.reset();
    if (renderer.IsInitialized())
        renderer.RestoreGamma();
    if (mNode)
        renderer.RemoveContext(&mNode->context);
    for (const char* library : kShaderLibraries)
        kit::GetShaderLibraryManager().ReleaseShaderLibrary(library);
    renderer.RemoveContext(&mUpscaleContext);
    ResetRenderObjects();

    DestroyRenderSingletons();

    // the kit's caches, then the engine; the kit's purge takes every kind
    // of resource in one pass
    renderer.RemoveAllContexts();
    kit::PurgeAllResourceManagers();
    renderer.DeInitEngine();

    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyAll();
    ParticleManager::Destroy();

    // the devices in the reverse order of their start
    ShutdownPhysics();
    DestroyAudio();
    RemoveMarkupHooks();
    if (InputManager::GetInstance() != nullptr)
        DestroyInput();
    kit::GetThreadManager().SetThreadCount(0);

    kit::SetErrorCallback(nullptr);
    kit::SetTgaReader(nullptr);

    // the base library last: console and log close here
    if (IsBaseInitialised())
        BaseShutdown();
    SetRunning(false);
}

void EngineApp_cl::DestroyRenderSingletons()
{
    // only the application that made them (a failed start-up made none)
    if (g_app != this)
        return;
    ConsolePrintf("Destroy GFX...");
    ScratchTexturePool::Instance().Deregister();
    ScratchTexturePool::Instance().ReleaseAll();
    TextManager::Destroy();
    CameraManager::Destroy();
    BitmapManager::Destroy();
    RenderUtil::Destroy();
    if (GetCoreTimeSource() == this)
        SetCoreTimeSource(nullptr);
    GameClock::Destroy();
}
