/*
 * Feeds the render settings, the hook work of a drawn frame and the visibility questions of the
 * game into the renderer node and its post-processors. Run calls OnRenderHook three times per
 * drawn frame: for the node's context, then for presenting, then for the overlay. The setters
 * write into mNode or one of its post-processors, and most of them do nothing while that target
 * does not exist. Occlusion answers come from mOcclusion, optionally tested against a frustum that
 * TakeCameraSnapshot keeps for part of a frame.
 */
#include "app/EngineApp.h"

#include "app/RenderSettings.h"
#include "game/scene/EScene.h"
#include "game/world/ECrosshair.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "render/TextManager.h"

namespace
{
constexpr int32_t kSunShadowMapSize = 2048;
}

// Dispatches on both context and hook, so a hook raised for any other context is ignored. Run
// raises kHookPresent before kHookOverlay, which puts the upscaled picture down first and the
// overlay on top of it.
void EngineApp_cl::OnRenderHook(uint32_t hook, const kit::RenderContext* context)
{
    if (mNode && context == &mNode->context && hook == kHookNodeOcclusion)
    {
        if (mOcclusion)
            mOcclusion->Issue();
        return;
    }
    if (context != &kit::GetMainRenderContext())
        return;
    if (hook == kHookOverlay)
    {
        // The queries issued in the node's hook earlier in this frame are collected here, against
        // the node's current frustum.
        if (mOcclusion && mNode)
            mOcclusion->Collect(mNode->context.GetViewFrustum());
        DrawOverlay();
    }
    else if (hook == kHookPresent && mUpscaleTechnique)
    {
        // held: its names keep their room from frame to frame
        static kit::Quad2D quad{
            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, "upscale color target", "", true};
        // The size is read again on each frame, so the quad follows a change of r_xres or r_yres,
        // while its texture coordinates stay at 0 to 1.
        quad.x2 = static_cast<float>(r_xres.GetInt());
        quad.y2 = static_cast<float>(r_yres.GetInt());
        quad.technique = mUpscaleTechnique->GetEffectName();
        kit::GetRenderer().Draw2DQuad(quad);
    }
}

// Must run before the contexts are rendered, as the bitmask decides whether the mesh is drawn in
// this frame: all bits set shows it, 0 hides it.
void EngineApp_cl::CollectCrosshair()
{
    const EScene* scene = EScene::GetInstance();
    const ECrosshair* crosshair = scene != nullptr ? scene->FindCrosshair() : nullptr;
    if (crosshair == nullptr)
        return;
    crosshair->GetMeshObject()->SetVisibleBitmask(crosshair->GetShown() != 0 ? 0xFFFFFFFFu : 0u);
}

void EngineApp_cl::OnVideoChanged()
{
    // a headless output has no window style to update
}

void EngineApp_cl::DrawOverlay()
{
    // Scroll Lock flips the overlay on every frame it is held
    if (kit::GetInputDeviceManager().GetKeyboard().IsKeyDown(kit::kKeyCodeScrollLock))
        mOverlayHidden = !mOverlayHidden;
    if (mOverlayHidden)
        return;
    if (TextManager* texts = TextManager::GetInstance())
        texts->Flush();
    if (BitmapManager* bitmaps = BitmapManager::GetInstance())
        bitmaps->DrawAll(kit::GetRenderer());
    DrawDebugOverlay();
}

float EngineApp_cl::GetSunIntensity() const
{
    return mNode ? mNode->sunIntensity : mLightIntensityScale;
}

// Does nothing when all four values already match, which also leaves mSunGlare as it was; a real
// change resets the glare to 0.
void EngineApp_cl::ApplySunSettings(float intensity)
{
    if (!mNode)
        return;
    const float offset = r_shadowoffs.GetFloat();
    if (mNode->sunIntensity == intensity && mNode->sunShadowOffset == offset &&
        mNode->sunShadowDistance == mShadowDistance && mNode->sunShadowMapSize == kSunShadowMapSize)
        return;
    mLightIntensityScale = intensity;
    mNode->sunIntensity = intensity;
    mNode->sunShadowDistance = mShadowDistance;
    mNode->sunShadowMapSize = kSunShadowMapSize;
    mNode->sunShadowOffset = offset;
    mSunGlare = 0.0f;
}

// The caller has checked mNode. Without a time of day the sun falls back to white at a curve
// intensity of 1.
void EngineApp_cl::UpdateSunLight()
{
    if (mTimeOfDay)
        mNode->UpdateTimeOfDay(*mTimeOfDay);
    uint32_t curve = 0xFFFFFFFFu;
    float curveIntensity = 1.0f;
    if (mTimeOfDay)
    {
        curve = mTimeOfDay->GetSunColor();
        curveIntensity = mTimeOfDay->GetSunCurveIntensity();
    }
    uint32_t color = 0;
    float total = 0.0f;
    ComputeSunLight(curve, curveIntensity, mLightIntensityScale, mSunGlare, color, total);
    mNode->SetSunLight(color, total);
}

void EngineApp_cl::RebuildHazeShader()
{
    if (!mNode)
        return;
    int32_t width = 0;
    int32_t height = 0;
    mNode->context.GetSize(width, height);
    // The size is written into the technique's settings, so a new size needs a rebuild. For 1280
    // by 720 with speeds 0.5 and 0.25 the text is
    // "screenResolution=1280,720;hazeFactorSpeed=0.500000,0.250000;".
    const BLString settings = BLString::Formatted("screenResolution=%d,%d;hazeFactorSpeed=%.6f,%.6f;", width,
                                                  height, r_haze_speed.GetFloat(), r_haze_distort.GetFloat());
    // A failed creation leaves the pointer null, and HasHazePass then reports false.
    mHazeTechnique = kit::GetShaderLibraryManager().CreateTechnique("hazeparticle", settings.GetText());
    if (mHazeTechnique)
        mHazeTechnique->SetTexture(1, kit::GetTextureManager().Load2DTexture("base:textures/hazemap.tga"));
}

void EngineApp_cl::SetAntiAliasStrength(float strength)
{
    if (mNode)
    {
        if (PostProcessor* aa = mNode->Find(PostProcessKind::AntiAlias))
            aa->antiAlias.strength = strength;
    }
}

bool EngineApp_cl::SetGamma(float gamma)
{
    if (kit::GetRenderer().SetGamma(gamma, gamma, gamma))
        return true;
    ConsolePrintf("!failed to set gamma %.4f", gamma);
    return false;
}

// Copies the console variables once; a later change to them reaches the pass only through another
// call.
void EngineApp_cl::ApplySsaoSettings()
{
    if (!mNode)
        return;
    if (PostProcessor* ssao = mNode->Find(PostProcessKind::Ssao))
    {
        ssao->ssao.offset = r_ssao_offs.GetFloat();
        ssao->ssao.radiusFactor = r_ssao_rfactor.GetFloat();
        ssao->ssao.range = r_ssao_range.GetFloat();
    }
}

void EngineApp_cl::SetDepthFog(bool enable, uint32_t color, float start, float end)
{
    PostProcessor* fog = mNode ? mNode->Find(PostProcessKind::DepthFog) : nullptr;
    if (fog == nullptr)
        return;
    mDepthFogEnabled = enable;
    fog->active = enable;
    kit::GetRenderer().SetLinearDepthFog(enable, color, start, end);
    // The time of day receives the colour and range even when the fog is being switched off.
    if (mTimeOfDay)
    {
        mTimeOfDay->fogColor = color;
        mTimeOfDay->fogStart = start;
        mTimeOfDay->fogEnd = end;
    }
}

void EngineApp_cl::SetGlow(bool active, float bias, float exponent, float scale, int32_t blurOffset)
{
    PostProcessor* glow = mNode ? mNode->Find(PostProcessKind::Glow) : nullptr;
    if (glow == nullptr)
        return;
    mGlowActive = active;
    glow->active = active;
    // switched off, the glow keeps the parameters it had
    if (active)
        glow->glow = GlowParameters{bias, exponent, scale, blurOffset};
}

void EngineApp_cl::SetToneMapping(float saturation, float contrast, float brightness)
{
    ToneMappingParameters tone;
    tone.saturation = saturation;
    tone.contrast = contrast;
    tone.brightness = brightness;
    if (mNode)
    {
        if (PostProcessor* post = mNode->Find(PostProcessKind::ToneMapping))
            post->toneMapping = tone;
    }
    // Kept even without a node or a tone mapping pass, so GetToneMapping returns the last values
    // set.
    mToneMapping = tone;
}

// The snapshot counts until OnFinishScene or the next OnUpdateScene clears the flag; after that
// IsOccluded passes no frustum.
void EngineApp_cl::TakeCameraSnapshot()
{
    mSnapshotTaken = true;
    const kit::RenderContext& view = mNode ? mNode->context : kit::GetMainRenderContext();
    mSnapshot = view.GetViewFrustum();
}

bool EngineApp_cl::IsOccluded(const void* owner, const kit::BoundingBox& box)
{
    // Without occlusion queries everything counts as visible.
    if (!mOcclusion)
        return false;
    return mOcclusion->IsOccluded(owner, box, mSnapshotTaken ? &mSnapshot : nullptr);
}

bool EngineApp_cl::IsPointOccluded(const void* owner, const kit::Vector& point)
{
    // A point is tested as a cube with sides of 16: (100, 50, 0) becomes the box from (92, 42, -8)
    // to (108, 58, 8).
    const kit::Vector half(8.0f, 8.0f, 8.0f);
    return IsOccluded(owner, kit::BoundingBox(point - half, point + half));
}
