#pragma once
// The button with one look per selection state, a blink look, sounds and
// per-state child elements, and the toggle button with its two faces.
//
// A look (UIButtonState) is an image, a text and child elements, read from
// the state nodes "disabled", "normal", "highlighted", "pressed" and
// "blinking". A look without an image, text or children shows the normal
// look's. A state's sound plays when the button rises into the state
// (normal to highlighted, highlighted to pressed), never on the way back.
//
// Blinking (SetBlinking) guides the player: in the normal state the
// highlighted look pulses with |sin t| over the normal look, and the blink
// look shows during the first second of every two (t is the application's
// running time). A press, ResetEffects and ResetState stop it. While the
// GUI manager is locked to blinking buttons only blinking or lock-exempt
// buttons can be pressed.
//
// Images are the button's own: they are released when replaced and when
// the button goes.

#include "ui/UIContainer.h"
#include "ui/UISelectable.h"

#include <functional>

class ManagedBitmap;

// Plays a button's state sound once as a 2-D sound. The default goes to
// the audio helper; tests put their own in (null restores the default).
void UISetButtonSoundPlayer(std::function<void(const BLWString& sample)> player);

// The look of one state.
struct UIButtonState
{
    UIButtonState();
    ~UIButtonState();
    UIButtonState(const UIButtonState&) = delete;
    UIButtonState& operator=(const UIButtonState&) = delete;

    // Replaces the image by the texture (a name equal to the current one's,
    // any case, keeps it; an empty name only releases). False when the
    // texture cannot be loaded.
    bool SetImage(const BLWString& name);
    void ReleaseImage();
    void HideImage() const;
    // Back to the defaults of placement, size, image, text layout and
    // children's placement; colours, text, font and sound stay.
    void ResetLayout();

    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = -1.0f;
    float mHeight = -1.0f;
    ManagedBitmap* mImage = nullptr;
    BLColor mImageColor;
    bool mImageFullSize = false;
    float mImageWidth = -1.0f;
    float mImageHeight = -1.0f;
    BLWString mTextId;
    BLWString mText;
    BLWString mFont;
    float mTextHeight = 1.0f;
    float mCharSpaceH = 0.0f;
    BLColor mTextColor;
    int32_t mTextHAlign = kUIAlignCenter;
    int32_t mTextVAlign = kUIAlignCenter;
    float mMarginLeft = 0.0f;
    float mMarginTop = 0.0f;
    float mMarginRight = 0.0f;
    float mMarginBottom = 0.0f;
    bool mWordWrap = false;
    BLWString mSound;
    UIContainer mChildren;
};

class UIGeneralButton : public UISelectable
{
public:
    // The index of the blink look among the looks.
    static constexpr int32_t kBlinkLook = kStateCount;

    UIGeneralButton();
    ~UIGeneralButton() override;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool AcceptNode(UILoadContext& context) override;
    bool ProcessSubElement(UILoadContext& context, const BLXmlElement& element) override;
    bool LoadElement(const BLXmlElement& element) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIGeneralButton"; }
    bool IsGeneralButton() const override { return true; }
    const UIGeneralButton* AsGeneralButton() const override { return this; }
    UIGeneralButton* AsGeneralButton() override { return this; }

    // UIElement
    void SetParent(UIContainer* parent) override;
    void ResetState() override;
    void ResetEffects() override { mBlinking = false; }
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;
    bool GetOption() const override { return mOption; }

    // UISelectable
    void BeforeStateChange() override;
    void OnStateChanged(int32_t oldState) override;
    void Press(int32_t button) override;
    void Release(int32_t button) override { ReleaseSelectable(button); }

    // Draws one look into (x, y, width, height) of the element; answers
    // the next order number.
    virtual int32_t DrawState(UIButtonState& look, const UIRenderState& parentState, int32_t order, float x,
                              float y, float width, float height);
    virtual void SetOption(bool option) { mOption = option; }

    void SetBlinking(bool on, bool keepPhase);
    bool IsBlinking() const { return mBlinking; }
    void SetLockExempt(bool exempt) { mLockExempt = exempt; }
    bool IsLockExempt() const { return mLockExempt; }
    // Whether the manager's lock to blinking buttons leaves this one out.
    bool IsLockedOut() const;
    void SetBlinkLookState(int32_t state) { mBlinkLookState = state; }
    int32_t GetBlinkLookState() const { return mBlinkLookState; }

    // The state's image becomes the texture, drawn at the look's image
    // size; Fitted sizes it to the element. False when it cannot load.
    bool SetStateImage(const BLWString& name, int32_t state);
    bool SetStateImageFitted(const BLWString& name, int32_t state);
    void SetImageAllStates(const BLWString& name);
    // The text of all four states (their text ids stay).
    void SetText(const BLWString& text);
    // The normal look's texture size; false without an image.
    bool GetImageSize(float& width, float& height) const;

    // The looks: the four states, then the blink look.
    UIButtonState& GetLook(int32_t index) { return mLooks[index]; }
    const UIButtonState& GetLook(int32_t index) const { return mLooks[index]; }

protected:
    // The look of a state node's name ("blinking" included), or null.
    UIButtonState* LookOfNode(const char16_t* name);
    // Reads one look attribute; false with its message when it fails, and
    // `known` false for a name that is no look attribute.
    bool ProcessLookAttribute(UIButtonState& look, const char16_t* name, const char16_t* value, bool& known);

    bool mBlinking = false;
    bool mLockExempt = false;
    int32_t mBlinkLookState = kUIStateHighlighted;
    UIButtonState mLooks[kStateCount + 1];
    bool mOption = true;
};

// A face of the toggle button, for its unchecked ("false") and checked
// ("true") values.
struct UIToggleFace
{
    UIToggleFace() = default;
    ~UIToggleFace();
    UIToggleFace(const UIToggleFace&) = delete;
    UIToggleFace& operator=(const UIToggleFace&) = delete;

    bool SetImage(const BLWString& name);
    void ReleaseImage();
    void HideImage() const;
    // Every field back to its default.
    void Reset();

    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = -1.0f;
    float mHeight = -1.0f;
    ManagedBitmap* mImage = nullptr;
    BLColor mImageColor;
    float mImageWidth = -1.0f;
    float mImageHeight = -1.0f;
    BLWString mTextId;
    BLWString mText;
    BLWString mFont;
    float mTextHeight = 1.0f;
    float mCharSpaceH = 0.0f;
    BLColor mTextColor;
    int32_t mTextHAlign = kUIAlignCenter;
    int32_t mTextVAlign = kUIAlignCenter;
    float mMarginLeft = 0.0f;
    float mMarginTop = 0.0f;
    float mMarginRight = 0.0f;
    float mMarginBottom = 0.0f;
    bool mSkipDefaultPaint = false;
};

class UIToggleButton : public UIGeneralButton
{
public:
    UIToggleButton() = default;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool AcceptNode(UILoadContext& context) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIToggleButton"; }
    bool IsToggleButton() const override { return true; }
    const UIToggleButton* AsToggleButton() const override { return this; }
    UIToggleButton* AsToggleButton() override { return this; }

    // UIElement
    void ResetState() override;
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;

    // A left press flips the value before the button's own press runs, so
    // a toggle locked out by the manager still flips (without a click).
    void Press(int32_t button) override;

    // Hides the current face's image, then sets the value; no event.
    void SetChecked(bool checked);
    bool IsChecked() const { return mChecked; }
    UIToggleFace& GetFace(bool checked) { return checked ? mFaceChecked : mFaceUnchecked; }
    UIToggleFace& GetCurrentFace() { return GetFace(mChecked); }

private:
    bool mChecked = false;
    UIToggleFace mFaceUnchecked;
    UIToggleFace mFaceChecked;
};
