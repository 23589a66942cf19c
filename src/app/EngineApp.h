#pragma once
// The program's application base on the engine kit: render set-up and
// tear-down, the frame loop with its core timer and frame-time statistics,
// the render passes and their hooks, and the game's hooks as virtual
// operations that GameApp_cl fills.
//
// The one application object lives in the entry point's frame; g_app points
// at it from render set-up on and is never cleared.

#include "app/CoreTimer.h"
#include "app/FrameTimes.h"
#include "app/RenderPipeline.h"
#include "render/CoreTime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kit
{
struct VideoMode;
}
struct ResolutionChoice;
class GameVisibilityCollector;
class PhysicsManager;

class EngineApp_cl;
extern EngineApp_cl* g_app;

// The running flag: set by the base start of render set-up, cleared by a
// quit request, a close of the output and the base shutdown.
bool IsRunning();
void RequestQuit();
void SetRunning(bool running);

class EngineApp_cl : public ICoreTime
{
public:
    EngineApp_cl();
    ~EngineApp_cl() override;
    EngineApp_cl(const EngineApp_cl&) = delete;
    EngineApp_cl& operator=(const EngineApp_cl&) = delete;

    // Render and engine set-up; false when the kit cannot start (the reason
    // is kept for GetStartupError).
    virtual bool InitApp();
    virtual void DeInitApp();
    // One frame; false when the program is to end.
    virtual bool Run();
    virtual void OnUpdateScene();
    virtual void OnFinishScene();

    // The game's hooks.
    virtual bool GameTick() { return true; }
    virtual void PreRenderHook() {}
    virtual void BetweenStepsHook() {}
    virtual void OnWindowCreated() {}
    virtual void DrawDebugOverlay() {}

    // The kit's render hooks: the renderer node's context (0x20), the main
    // context after the scene (0x800000) and before presenting (0x200000).
    static constexpr uint32_t kHookNodeOcclusion = 0x20;
    static constexpr uint32_t kHookOverlay = 0x800000;
    static constexpr uint32_t kHookPresent = 0x200000;
    void OnRenderHook(uint32_t hook, const kit::RenderContext* context);
    void OnVideoChanged();

    // ICoreTime
    double GetCoreTime() const override { return mCoreTimer.GetTime(); }
    float GetFrameDelta() const override { return mFrameTimes.frameDelta; }
    float GetMeanFrameDelta() const override { return mFrameTimes.averageDelta; }
    double GetRunningTime() const override { return mFrameTimes.totalTime; }
    double GetSmoothedRunningTime() const override { return mFrameTimes.totalAverageTime; }
    // The raw frame time reads 0 until the next frame measures it.
    void ResetRawFrameTime() { mFrameTimes.frameDelta = 0.0f; }

    CoreTimer& GetCoreTimer() { return mCoreTimer; }
    const FrameTimes& GetFrameTimes() const { return mFrameTimes; }
    void AddPhysicsTime(float seconds) { mFrameTimes.physicsTime += seconds; }
    // The kit has started.
    bool IsInitialized() const;
    const std::string& GetStartupError() const { return mStartupError; }

    void SetWorldShown(bool shown);
    bool IsWorldShown() const { return mWorldShown; }
    bool IsSkipRenderOnce() const { return mSkipRenderOnce; }
    void SetAnimationSpeed(float speed) { mAnimationSpeed = speed; }
    float GetUpscaleFactor() const { return mUpscaleFactor; }
    bool IsMultiProcessor() const { return mMultiProcessor; }

    // Render settings applied while running.
    void SetTextureLODBias(float bias) { mTextureLodBias = bias; }
    float GetTextureLODBias() const { return mTextureLodBias; }
    void RebuildHazeShader();
    void ApplySunSettings(float intensity);
    float GetSunIntensity() const;
    void SetAntiAliasStrength(float strength);
    bool SetGamma(float gamma);
    void ApplySsaoSettings();
    void SetDepthFog(bool enable, uint32_t color, float start, float end);
    void SetGlow(bool active, float bias, float exponent, float scale, int32_t blurOffset);
    void SetToneMapping(float saturation, float contrast, float brightness);
    const ToneMappingParameters& GetToneMapping() const { return mToneMapping; }
    // The screen flash (thunder, flash grenades): added to the frame's
    // brightness; 0 is none.
    void SetFlashValue(float value) { mFlashValue = value; }
    float GetFlashValue() const { return mFlashValue; }
    void SetSunGlare(float glare) { mSunGlare = glare; }

    // Visibility.
    void TakeCameraSnapshot();
    bool IsOccluded(const void* owner, const kit::BoundingBox& box);
    bool IsPointOccluded(const void* owner, const kit::Vector& point);

    // The 2D overlay, and the reduced frame of callers that block the loop.
    void DrawOverlay();
    void UpdateOverlayOnlyFrame();

    RendererNode* GetRendererNode() const { return mNode.get(); }
    GameTimeOfDay* GetTimeOfDay() const { return mTimeOfDay.get(); }
    kit::RenderContext& GetUpscaleContext() { return mUpscaleContext; }
    const std::shared_ptr<kit::Technique>& GetUpscaleTechnique() const { return mUpscaleTechnique; }
    // The upscaling target's colour texture, into which the 3D view is
    // rendered; null without upscaling.
    const std::shared_ptr<kit::Texture>& GetUpscaleTexture() const { return mUpscaleColor; }
    bool HasSecondGBufferPass() const { return mSecondGBufferPass; }
    bool HasHazePass() const { return mHazeTechnique != nullptr; }
    const std::shared_ptr<kit::Technique>& GetHazeTechnique() const { return mHazeTechnique; }
    bool HasOcclusionQueries() const { return mOcclusion != nullptr; }
    // The scene view's collector, bound to the main render context; null
    // before render set-up.
    const GameVisibilityCollector* GetVisibilityCollector() const { return mCollector.get(); }
    bool IsDepthFogEnabled() const { return mDepthFogEnabled; }
    bool IsGlowActive() const { return mGlowActive; }
    bool IsOverlayHidden() const { return mOverlayHidden; }

protected:
    // The entry point's failure report: the reason of a failed start-up.
    void SetStartupError(const std::string& reason) { mStartupError = reason; }

private:
    // Render set-up, in the order InitApp runs it.
    void StartBaseLibrary();
    bool CheckProgramFolders();
    bool SelectBackend(kit::VideoMode& desktop);
    ResolutionChoice ChooseResolution(const kit::VideoMode& desktop);
    bool StartEngine(const ResolutionChoice& resolution);
    void ForgetStoredResolution();
    void SetUpThreads();
    void SetUpMainContext(const ResolutionChoice& resolution);
    void CreateRenderSingletons();
    // The render pipeline, one function per pass.
    void BuildRenderPipeline();
    void GetUpscaleSize(int32_t& width, int32_t& height) const;
    void ShareMainView(kit::RenderContext& context, int32_t width, int32_t height) const;
    void CreateUpscaleTargets();
    void CreateRendererNode(bool hdr);
    void SetUpShadows();
    void AddGlow();
    void AddSsao();
    void AddAntiAlias();
    void AddDepthFog();
    void AddToneMapping(bool toneMapping);

    void ResetRenderObjects();
    void DestroyRenderSingletons();

    // The update half of a frame, in the order OnUpdateScene runs it.
    void AdvanceClocks();
    bool RunFrameSteps();
    void UpdateParticlesAndSun();
    void AnimateEntities();
    void SimulateWorld(PhysicsManager* physics);
    void PrepareRender();
    void UpdateSunLight();
    // Lets the scene's crosshair into this frame's drawing only while it is
    // shown.
    void CollectCrosshair();

    CoreTimer mCoreTimer;
    FrameTimes mFrameTimes;
    std::string mStartupError;

    float mUpscaleFactor = 1.0f;
    float mAnimationSpeed = 1.0f;
    bool mMultiProcessor = false;
    bool mWorldShown = false;
    bool mSkipRenderOnce = false;
    bool mWindowSetupInProgress = false;
    float mSunGlare = 0.0f;
    float mShadowDistance = 3500.0f;
    float mLightIntensityScale = 1.0f;
    float mTextureLodBias = 0.0f;
    ToneMappingParameters mToneMapping;
    bool mPhysicsThreaded = false;
    bool mOverlayHidden = false;
    bool mDepthFogEnabled = false;
    float mFlashValue = 0.0f;
    bool mGlowActive = false;
    bool mSnapshotTaken = false;
    kit::Frustum mSnapshot;

    kit::RenderContext mUpscaleContext;
    std::shared_ptr<kit::Texture> mUpscaleColor;
    std::shared_ptr<kit::Texture> mUpscaleDepth;
    std::shared_ptr<kit::Technique> mUpscaleTechnique;
    std::unique_ptr<RendererNode> mNode;
    std::unique_ptr<GameTimeOfDay> mTimeOfDay;
    std::unique_ptr<OcclusionQueries> mOcclusion;
    std::unique_ptr<GameVisibilityCollector> mCollector;
    bool mSecondGBufferPass = false;
    std::shared_ptr<kit::Technique> mHazeTechnique;
};
