#pragma once
// The placed GUI element: parent container, render state, hidden
// ("sleeping") flag, pickability, layout in the parent, four timed
// animations (horizontal slide, height, width, fade), the two hit tests of
// the manager, and attach, detach, show and hide.
//
// Origins are virtual units (1024 x 768), rectangles and offsets pixels
// (UIRenderState.h). "x" and "y" set the origin when the parent covers
// exactly the virtual screen, else a pixel offset. A hidden element is not
// drawn, hit-tested or navigated to, but it still updates and receives
// events. Animations count milliseconds of the application's mean frame
// time.

#include "ui/UIBase.h"
#include "ui/UIRenderState.h"

#include <memory>

// The pick mask of an element: a bit grid (nothing fills it yet, so masks
// never restrict hits) and its rectangle in virtual units.
struct UIActivationShape
{
    const uint8_t* grid = nullptr;
    int32_t gridWidth = 0;
    int32_t gridHeight = 0;
    int32_t bytesPerRow = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class UIElement : public UIBase
{
public:
    // The size an element without one gets: far more than the screen.
    static constexpr float kDefaultWidth = 3024.0f;
    static constexpr float kDefaultHeight = 2768.0f;

    UIElement() = default;
    // The GUI manager forgets the element, whatever deletes it.
    ~UIElement() override;

    // Expires when the element is deleted: code that calls out (posts an
    // event, tells a listener) takes it first and checks it afterwards
    // before it touches the element again.
    std::weak_ptr<const char> GetLife() const { return mLife; }

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool SetDefaults() override;
    void Update() override;
    UIDefine* FindDefine(const BLString& name, bool searchParents) override;
    const char* GetClassName() const override { return "UIElement"; }
    bool IsElement() const override { return true; }
    const UIElement* AsElement() const override { return this; }
    UIElement* AsElement() override { return this; }

    virtual void OnSizeChanged() {}
    virtual void ResetState() {}
    virtual void ResetEffects() {}
    virtual void SetParent(UIContainer* parent) { mParent = parent; }
    virtual int32_t FindNextByPriority(int32_t, int32_t&, UIElement*&) { return 0; }
    virtual int32_t FindPreviousByPriority(int32_t, int32_t&, UIElement*&) { return 0; }
    // Draws the element with the parent's derived state; answers the order
    // number of the next drawn primitive (lower numbers are in front).
    virtual int32_t Draw(const UIRenderState& parentState, int32_t order) = 0;
    // Hides what the element put on screen (its bitmaps); run when it is
    // hidden or stops being drawn.
    virtual void HideDrawnObjects() {}
    // The selection hit test; (x, y) in virtual units.
    virtual bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out);
    // The hover hit test: a plain element covering the point answers true
    // with a null area, hiding the sensitive areas behind it.
    virtual bool HitTestSensitive(float x, float y, const UIRenderState& parentState, bool blocked,
                                  UISensitiveAreaBase** out);
    // With a container: its first child; without: in front of the
    // manager's root.
    virtual void Attach(UIContainer* container);
    virtual void Detach();
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void Hide();
    virtual void Show() { mSleeping = false; }
    virtual void LayoutInParent();
    virtual bool GetOption() const { return false; }

    UIContainer* GetParent() const { return mParent; }
    bool IsSleeping() const { return mSleeping; }
    bool CanBePicked() const { return mCanBePicked; }
    void SetCanBePicked(bool pickable) { mCanBePicked = pickable; }
    bool IsAdjustToParent() const { return mAdjustToParent; }
    void SetAdjustToParent(bool adjust) { mAdjustToParent = adjust; }
    int32_t GetAlignH() const { return mAlignH; }
    int32_t GetAlignV() const { return mAlignV; }
    const BLString& GetPickMaskName() const { return mPickMaskName; }

    // Geometry.
    const UIRenderState& GetOwnState() const { return mState; }
    bool IsParentFullScreen() const;
    void SetXPosition(float originX, float offsetX);
    void SetYPosition(float originY, float offsetY);
    void SetPosX(float value, bool addToParentOffset, bool offsetOnly);
    void SetPosY(float value, bool addToParentOffset, bool offsetOnly);
    void SetPos(float x, float y);
    void SetRect(float left, float top, float width, float height);
    void SetWidth(float width);
    void SetHeight(float height);
    void SetSize(float width, float height);
    float GetWidth() const { return mState.GetWidth(); }
    float GetHeight() const { return mState.GetHeight(); }
    void SetRotation(float degrees) { mState.SetRotation(degrees); }
    void SetColor(const BLColor& color) { mState.SetColor(color); }
    // Centred on the screen ("r_xres" x "r_yres" pixels) through the offset.
    void CenterOnScreen();
    void CenterHorizontally();
    void CenterVertically();
    // The state derived along the whole parent chain.
    void GetRenderState(UIRenderState& out) const;
    void DeriveState(const UIRenderState& parentState, UIRenderState& out) const;
    void GetReferencePoint(float& x, float& y) const;

    // Order among siblings; false without a parent or at that end already.
    bool BringToFront();
    bool MoveForward();
    bool MoveBackward();

    // Animations; times in milliseconds.
    void StartMove(float from, float to, float duration, float delay);
    void StartHeightAnimation(float start, float target, float duration, float delay, bool keepTop);
    void StartWidthAnimation(float start, float target, float duration, float delay, bool keepLeft);
    void StartFade(float from, float to, float duration, float delay);
    bool IsMoving() const { return mMove.active; }
    bool IsHeightAnimating() const { return mHeightAnim.active; }
    bool IsWidthAnimating() const { return mWidthAnim.active; }
    bool IsFading() const { return mFade.active; }

protected:
    // Whether the point (virtual units) lies in the derived state and the
    // pick mask.
    bool ContainsPoint(float x, float y, const UIRenderState& derived) const;

    UIContainer* mParent = nullptr;
    UIRenderState mState;
    bool mSleeping = false;
    bool mCanBePicked = true;
    bool mAdjustToParent = false;
    int32_t mAlignH = kUIAlignFit;
    int32_t mAlignV = kUIAlignFit;
    UIActivationShape mPickMask;
    BLString mPickMaskName;

private:
    std::shared_ptr<const char> mLife = std::make_shared<const char>('\0');

    struct Move
    {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float delay = 0.0f;
        float delta = 0.0f;
    };
    struct SizeAnimation
    {
        bool active = false;
        float savedOffset = 0.0f;
        float start = 0.0f;
        float target = 0.0f;
        float duration = 0.0f;
        float delay = 0.0f;
        bool keepEdge = false;
        float delta = 0.0f;
    };
    struct Fade
    {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        float delay = 0.0f;
        float duration = 0.0f;
        float delta = 0.0f;
        float alpha = 1.0f;
    };

    // Runs down a delay; true while it still holds the animation back.
    static bool Delayed(float& delay, float dt);
    void StepHeight(float dt);
    void StepWidth(float dt);
    void StepFade(float dt);

    Move mMove;
    SizeAnimation mHeightAnim;
    SizeAnimation mWidthAnim;
    Fade mFade;
};
