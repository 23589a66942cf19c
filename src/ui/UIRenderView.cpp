/*
 * Renders a scene into a texture and shows that texture as a bitmap in the GUI. OnLoaded builds
 * the targets, camera, context and bitmap and registers the context, whose render loop calls
 * Render; Draw only places the finished bitmap. ReleaseResources undoes all of it and serves
 * reloading, failure and destruction alike. Rendering stops both when the view itself is hidden
 * and when its drawn objects are, and mStoppedByHiding marks the second case so that Draw can
 * resume it.
 */
#include "ui/UIRenderView.h"

#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"

#include <string>

UIRenderView::UIRenderView() = default;

UIRenderView::~UIRenderView()
{
    ReleaseResources();
}

// The order matters: the renderer was given a raw context pointer, so the context is unregistered
// before it is destroyed, and the context was given a raw camera pointer, so the camera goes last.
// Members left null are skipped or harmless to reset, so it may run on a half-built view or twice.
void UIRenderView::ReleaseResources()
{
    if (mContext != nullptr)
        kit::GetRenderer().RemoveContext(mContext.get());
    if (mBitmap != nullptr)
    {
        if (BitmapManager* bitmaps = BitmapManager::GetInstance())
            bitmaps->ReleaseBitmap(mBitmap);
        mBitmap = nullptr;
    }
    mDepthTarget.reset();
    mColorTarget.reset();
    mContext.reset();
    mCamera.reset();
}

bool UIRenderView::OnLoaded()
{
    if (!UIElement::OnLoaded())
        return false;
    // A repeated load starts afresh; otherwise the old context would stay registered while its
    // owner is overwritten.
    ReleaseResources();
    // Fractions are dropped: 255.9 gives 255 pixels, and a width of 4096.5 still passes the limit
    // below as 4096.
    mTargetWidth = static_cast<int32_t>(GetWidth());
    mTargetHeight = static_cast<int32_t>(GetHeight());
    // the size comes from the layout: a target the device cannot hold is
    // refused like a bitmap that cannot be made
    if (!(GetWidth() < static_cast<float>(kMaxTargetSize + 1) &&
          GetHeight() < static_cast<float>(kMaxTargetSize + 1)) ||
        mTargetWidth < 1 || mTargetHeight < 1)
    {
        ConsolePrintf("?%s '%s': Invalid render target size %g x %g", GetClassName(), GetIdText(),
                      static_cast<double>(GetWidth()), static_cast<double>(GetHeight()));
        mTargetWidth = 0;
        mTargetHeight = 0;
        return false;
    }

    // each view's targets carry a number of their own: the backend keeps a
    // target's pixels by its name
    static int32_t made = 0;
    const std::string number = std::to_string(++made);
    kit::TextureManager& textures = kit::GetTextureManager();
    mColorTarget = textures.CreateRenderableTexture("UIRenderView target " + number, mTargetWidth,
                                                    mTargetHeight, kit::TextureFormat::Rgba8);
    mDepthTarget = textures.CreateRenderableTexture("UIRenderView depth " + number, mTargetWidth,
                                                    mTargetHeight, kit::TextureFormat::DepthStencil);

    mCamera = std::make_unique<kit::Camera>();
    mContext = std::make_unique<kit::RenderContext>();
    mContext->SetCamera(mCamera.get());
    mContext->SetFOV(0.0f, mFov);
    mContext->SetSize(mTargetWidth, mTargetHeight);
    mContext->SetClipPlanes(kNearClip, kFarClip);
    mContext->SetRenderFlags(0);
    mContext->SetRenderTargets(mColorTarget, mDepthTarget);
    // The loop captures this, so the context must not outlive the view; the destructor sees to
    // that through ReleaseResources.
    mContext->SetRenderLoop([this] { Render(); });
    mContext->SetRenderingEnabled(!mSleeping);
    kit::GetRenderer().AddContext(mContext.get(), "UIRenderView", kPriority);

    BitmapManager* bitmaps = BitmapManager::GetInstance();
    mBitmap = bitmaps != nullptr ? bitmaps->CreateFromTexture(mColorTarget) : nullptr;
    // The context is already registered here, so failing has to go through ReleaseResources and
    // not just return.
    if (mBitmap == nullptr)
    {
        ConsolePrintf("?%s '%s': Could not create the view's bitmap", GetClassName(), GetIdText());
        ReleaseResources();
        return false;
    }
    mBitmap->SetVisible(!mSleeping);
    return true;
}

void UIRenderView::SetRenderingEnabled(bool enabled)
{
    if (mContext != nullptr)
        mContext->SetRenderingEnabled(enabled);
}

void UIRenderView::Render()
{
    if (mSleeping)
        return;
    kit::GetRenderer().ClearRenderTarget(0);
    RenderContent();
}

// Returns the next free layer: drawn at order 7, the view answers 8. A view that draws nothing
// hands the order back unchanged and uses up no layer.
int32_t UIRenderView::Draw(const UIRenderState& parentState, int32_t order)
{
    if (mSleeping || mBitmap == nullptr)
        return order;
    // drawn again after the dialog holding it was hidden: render again
    if (mStoppedByHiding)
    {
        mStoppedByHiding = false;
        SetRenderingEnabled(true);
    }
    UIRenderState derived;
    DeriveState(parentState, derived);
    derived.DrawBitmap(mBitmap, derived.GetLeft(), derived.GetTop(), GetWidth(), GetHeight(),
                       BLColor::White(), false);
    mBitmap->SetLayer(order);
    return order + 1;
}

void UIRenderView::HideDrawnObjects()
{
    if (mBitmap != nullptr)
        mBitmap->SetVisible(false);
    // The flag is set only if rendering was on, so a view already switched off by Hide is not
    // marked for resuming. A second call finds rendering off and leaves the flag standing.
    if (mContext != nullptr && mContext->IsRenderingEnabled())
    {
        SetRenderingEnabled(false);
        mStoppedByHiding = true;
    }
}

void UIRenderView::Hide()
{
    UIElement::Hide();
    if (mBitmap != nullptr)
        mBitmap->SetVisible(false);
    SetRenderingEnabled(false);
}

void UIRenderView::Show()
{
    UIElement::Show();
    // Rendering is switched on directly below, so the next Draw has nothing left to resume.
    mStoppedByHiding = false;
    if (mBitmap != nullptr)
        mBitmap->SetVisible(true);
    SetRenderingEnabled(true);
}
