#pragma once
// The chat window of a multiplayer match: the latest chat lines on the HUD
// and an input field to write one. With no new lines, one line goes every
// 25 seconds; while the game is paused the lines move to the pause page and
// come back afterwards. It fades in and out.
//
// One instance, made with the in-game interface and reached through
// GetInstance. Main thread only.

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <deque>
#include <functional>

class UIContainer;
class UIStaticText;
class UITextEdit;

class CQorChatWindow : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/ChatWindow/ChatWindow.xml";
    static constexpr const char* kLineFont = "base:Fonts/arial_10";
    static constexpr float kFadeTime = 0.15f;
    static constexpr float kLineLife = 25.0f;

    CQorChatWindow();
    ~CQorChatWindow() override;

    static CQorChatWindow* GetInstance();

    // UIBase
    const char* GetClassName() const override { return "CQorChatWindow"; }
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    // UIElement
    void Show() override;
    // The layout's elements and the lines go with it.
    void Detach() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog
    void SlideOut() override;
    void Close() override;
    // A chat line of the running match: AddLine.
    void AddChatLine(const BLWString& sender, const BLWString& text) override { AddLine(sender, text); }

    // A line from the sender; the oldest lines go until it fits.
    void AddLine(const BLWString& sender, const BLWString& text);
    void RemoveOldestLine();
    // Above 0, in a network game: the input field opens.
    void OpenInput(float value);
    // The input field's confirm and cancel.
    void ConfirmInput();
    void CancelInput();
    void LendToPausePage();
    void TakeBackFromPausePage();
    // At a game's end: no lines, the input emptied and hidden, closed.
    void Clear() override;

    // The height of a line of the text in the line font at the width; the
    // default lets the text element break it.
    void SetLineMeasure(std::function<float(const BLWString& text, float width)> measure)
    {
        mLineMeasure = std::move(measure);
    }

    // The pause page that borrows the lines; the default asks the GUI root.
    void SetPausePageQuery(std::function<UIContainer*()> query) { mPausePage = std::move(query); }

    int32_t GetLineCount() const { return static_cast<int32_t>(mLines.size()); }
    UIStaticText* GetLine(int32_t index) const { return mLines[static_cast<size_t>(index)]; }
    float GetNextTop() const { return mNextTop; }
    UITextEdit* GetInput() const { return mInput; }
    UIElement* GetBackground() const { return mBackground; }
    UIElement* GetContent() const { return mContent; }
    const BLColor& GetActiveColour() const { return mActive; }
    const BLColor& GetInactiveColour() const { return mInactive; }

private:
    void PlaceLines();
    void SetBackground(bool active);
    UIContainer* PausePageBox() const;
    UIElement* PausePageContent() const;

    std::deque<UIStaticText*> mLines;
    float mNextTop = 0.0f;
    float mLastChange = 0.0f;
    BLColor mActive = BLColor::White();
    BLColor mInactive = BLColor::White();

    UIContainer* mTextBox = nullptr;
    UITextEdit* mInput = nullptr;
    UIElement* mBackground = nullptr;
    UIContainer* mChatBox = nullptr;
    UIElement* mContent = nullptr;
    std::function<float(const BLWString&, float)> mLineMeasure;
    std::function<UIContainer*()> mPausePage;
};
