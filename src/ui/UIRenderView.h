#pragma once
// An element that shows a 3-D picture rendered into a texture: it owns a
// render context with its own camera, a colour target with alpha and a
// depth-stencil target of the element's whole-pixel size, registers the
// context with the renderer so that it is rendered every frame while the
// element is shown, and draws the colour target in its rectangle.
//
// The view itself only clears its targets (transparent black); what is
// rendered comes from subclasses through RenderContent. Hiding the element
// switches the context's rendering off, so hidden views cost nothing.
// Layouts name the size, so a view larger than kMaxTargetSize a side, or
// smaller than a pixel, is refused at set-up.

#include "ui/UIElement.h"

#include <memory>

namespace kit
{
class Camera;
class RenderContext;
class Texture;
} // namespace kit

class UIRenderView : public UIElement
{
public:
    // The largest render target side a layout may ask for.
    static constexpr int32_t kMaxTargetSize = 4096;
    static constexpr float kPriority = 100.0f;
    static constexpr float kNearClip = 5.0f;
    static constexpr float kFarClip = 32000.0f;

    UIRenderView();
    ~UIRenderView() override;

    // UIBase
    bool OnLoaded() override;
    const char* GetClassName() const override { return "UIRenderView"; }

    // UIElement
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;
    void Hide() override;
    void Show() override;

    // The render step the renderer runs for the context each frame: while
    // shown, the targets are cleared and the content rendered.
    void Render();

    int32_t GetTargetWidth() const { return mTargetWidth; }
    int32_t GetTargetHeight() const { return mTargetHeight; }
    float GetFov() const { return mFov; }
    kit::Camera* GetCamera() const { return mCamera.get(); }
    kit::RenderContext* GetContext() const { return mContext.get(); }
    const std::shared_ptr<kit::Texture>& GetColorTarget() const { return mColorTarget; }
    const std::shared_ptr<kit::Texture>& GetDepthTarget() const { return mDepthTarget; }
    ManagedBitmap* GetBitmap() const { return mBitmap; }

protected:
    // What the view shows, drawn after the clear inside the render step.
    virtual void RenderContent() {}
    // Switches the context's rendering for the frames to come.
    void SetRenderingEnabled(bool enabled);

    float mFov = 45.0f;

private:
    void ReleaseResources();

    int32_t mTargetWidth = 0;
    int32_t mTargetHeight = 0;
    std::shared_ptr<kit::Texture> mColorTarget;
    std::shared_ptr<kit::Texture> mDepthTarget;
    std::unique_ptr<kit::Camera> mCamera;
    std::unique_ptr<kit::RenderContext> mContext;
    ManagedBitmap* mBitmap = nullptr;
    // the rendering was switched off because a hidden parent stopped
    // drawing the view; the next draw switches it on again
    bool mStoppedByHiding = false;
};
