#pragma once
// The single-line text input field: a prompt before the text, a blinking
// cursor image, a background of up to four images per selection state (a
// whole image, or a left cap, a stretched middle and a right cap), an
// optional maximum length and characters that cannot be typed. While it is
// edited it holds the GUI manager's keyboard capture, which hands it typed
// characters and keys.
//
// The display is the prompt, the character 27 and the text: markup works
// in the prompt, while the typed text is always shown as typed.
//
// Events (source the field): 3 after typing changed the text, 11 on
// Enter, 12 on Escape. Enter and Escape do not stop editing.

#include "ui/UISelectable.h"

class BitmapFont;
class ManagedBitmap;

struct UITextEditPart
{
    ManagedBitmap* mImage = nullptr;
    float mWidth = -1.0f;
    float mHeight = -1.0f;
    BLString mActivationMask;
};

struct UITextEditLook
{
    ManagedBitmap* mImage = nullptr;
    UITextEditPart mLeft;
    UITextEditPart mMiddle;
    UITextEditPart mRight;
    BLColor mColor = BLColor::Clear();
};

struct UITextEditState
{
    BLWString mText;
    int32_t mCursor = 0;
    bool mReplaceOnInput = true;
    bool mEditing = false;
};

class UITextEdit : public UISelectable
{
public:
    // The input layer's key codes the field acts on.
    static constexpr int32_t kKeyBackspace = 70;
    static constexpr int32_t kKeyTab = 71;
    static constexpr int32_t kKeyReturn = 75;
    static constexpr int32_t kKeyDelete = 84;
    static constexpr int32_t kKeyHome = 85;
    static constexpr int32_t kKeyEnd = 86;
    static constexpr int32_t kKeyEscape = 89;
    static constexpr int32_t kKeyLeft = 92;
    static constexpr int32_t kKeyRight = 93;
    static constexpr int32_t kKeyPadEnter = 157;
    // The cursor shows this long from the start of every blink period.
    static constexpr double kBlinkOn = 0.4;
    static constexpr double kBlinkPeriod = 0.75;

    UITextEdit();
    ~UITextEdit() override;
    UITextEdit(const UITextEdit&) = delete;
    UITextEdit& operator=(const UITextEdit&) = delete;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool AcceptNode(UILoadContext& context) override;
    bool LoadElement(const BLXmlElement& element) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UITextEdit"; }
    bool IsTextEdit() const override { return true; }
    const UITextEdit* AsTextEdit() const override { return this; }
    UITextEdit* AsTextEdit() override { return this; }

    // UIElement
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;

    // UISelectable
    void BeforeStateChange() override;
    void OnStateChanged(int32_t oldState) override;
    void Press(int32_t button) override;
    void Release(int32_t button) override;
    void OnChar(char16_t character) override;
    void OnKey(int32_t keyCode) override;
    void OnOtherPressed(UIElement* element) override;

    void StartEditing();
    void StopEditing();
    bool IsEditing() const { return mEditing; }
    // Invalid characters become the replacement; no length cut, no event.
    void SetText(const BLWString& text);
    void SetTextById(const BLWString& id);
    const BLWString& GetText() const { return mText; }
    void SetPrompt(const BLWString& prompt);
    const BLWString& GetDisplay() const { return mDisplay; }
    // Cuts a longer text; the cursor stays inside it.
    void SetMaxTextLength(int32_t length);
    void SetInvalidChars(const BLWString& chars);
    void SetReplacementChar(char16_t character) { mReplacementChar = character; }
    void EnableReplaceOnInput() { mReplaceOnInput = true; }
    void DisableReplaceOnInput() { mReplaceOnInput = false; }
    bool IsReplaceOnInput() const { return mReplaceOnInput; }
    void EnableTabbing() { mTabbing = true; }
    void DisableTabbing() { mTabbing = false; }
    bool IsTabbing() const { return mTabbing; }
    void LockEditing() { mLocked = true; }
    void SaveState(UITextEditState& state) const;
    void RestoreState(const UITextEditState& state);
    float CursorWidthFor(float height) const { return height * mCursorWidth / mCursorHeight; }

    // The cursor's place for the text index, in element coordinates.
    void CursorPosition(int32_t index, float& x, float& y);
    // The text index whose cursor place is nearest to x.
    int32_t IndexAt(float x);
    void SetCursor(int32_t index);
    int32_t GetCursor() const { return mCursor; }
    float GetCursorX() const { return mCursorX; }
    float GetScroll() const { return mScroll; }
    double GetBlinkStart() const { return mBlinkStart; }
    ManagedBitmap* GetCursorImage() const { return mCursorImage; }
    const UITextEditLook& GetLook(int32_t state) const { return mStates[state]; }

private:
    void RebuildDisplay();
    void ReplaceCursor();
    // The font set up in the text manager; null without one.
    BitmapFont* PrepareFont() const;
    bool LoadImage(ManagedBitmap*& image, const char16_t* name);
    void HideBackground();

    BLWString mText;
    BLWString mPrompt;
    BLWString mDisplay;
    BLWString mFont;
    BLColor mTextColor = BLColor::White();
    float mTextHeight = 1.0f;
    float mCharSpaceH = 0.0f;
    int32_t mTextHAlign = kUIAlignMin;
    int32_t mTextVAlign = kUIAlignCenter;
    float mMarginLeft = 0.0f;
    float mMarginTop = 0.0f;
    float mMarginRight = 0.0f;
    float mMarginBottom = 0.0f;
    int32_t mMaxTextLength = 0;
    bool mReplaceOnInput = true;
    bool mEditing = false;
    bool mLocked = false;
    BLWString mInvalidChars;
    char16_t mReplacementChar = u'_';
    bool mTabbing = false;
    UITextEditLook mStates[kStateCount];
    ManagedBitmap* mCursorImage = nullptr;
    BLColor mCursorColor = BLColor::White();
    float mCursorWidth = -1.0f;
    float mCursorHeight = -1.0f;
    int32_t mCursor = 0;
    float mCursorX = 0.0f;
    float mCursorY = 0.0f;
    float mScroll = 0.0f;
    double mBlinkStart = 0.0;
};
