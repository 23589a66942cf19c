#pragma once
// The base of the game's non-modal dialogs: a dialog that opens and closes
// at once (mode 0), by sliding between an open and a closed position
// (mode 1) or by fading its colour's alpha (mode 2), and whose open state
// goes into save games.
//
// Every game dialog follows one pattern: construction only zeroes its
// child pointers; Create loads "base:gui/<folder>/<name>.xml", finds the
// children it needs by id (a missing child is a null pointer, tested before
// use) and ends with SetSlide or SetFade; Attach runs Create each time and
// Detach destroys the children, so the kept pointers are valid only while
// the dialog is attached. Its listener compares an event's source with the
// kept children and passes everything else to UIContainer::OnEvent.
//
// In modes 1 and 2 a closed dialog stays attached and visible: it is only
// moved to the closed position or made fully transparent. Animations
// advance by the application's mean frame time.

#include "ui/UIDialog.h"

class EArchive;

class CQorSlidingDialog : public UINonModalDialog
{
public:
    enum SlideMode : int32_t
    {
        kModeNone = 0,
        kModeSlide = 1,
        kModeFade = 2,
    };

    CQorSlidingDialog() = default;

    // UIBase
    void Update() override;
    const char* GetClassName() const override { return "CQorSlidingDialog"; }

    // Mode 0 shows; otherwise the dialog opens after `delay` seconds.
    virtual void SlideIn(float delay);
    // Mode 0 hides; otherwise it closes. A delay still running delays the
    // closing too.
    virtual void SlideOut();
    // End any animation at the open or closed state.
    virtual void SnapOpen();
    virtual void SnapClosed();
    // Attaches at the top level (Create runs) and shows; it does not ask
    // whether the dialog is attached already.
    virtual void ShowInstantly();
    // Detaches (the children go).
    virtual void Close();
    // One boolean: the open state. A value read opens or closes at once;
    // false only when the archive had no boolean left (nothing changes).
    virtual bool LoadOpenState(EArchive* archive);
    virtual bool SaveOpenState(EArchive* archive);

    // A chat line for the dialogs that show chat (the lobby, the lobby
    // finish, the objectives window); the others ignore it.
    virtual void AddChatLine(const BLWString& sender, const BLWString& text)
    {
        (void)sender;
        (void)text;
    }

    // The open position and the closed one (in the parent's coordinates),
    // the duration of a whole slide; unless `keepMode` the dialog turns to
    // mode 1, open.
    void SetSlide(float openX, float openY, float closedX, float closedY, float duration, bool keepMode);
    // Mode 2, open.
    void SetFade(float duration);
    // Mode 0: attached and not hidden. Modes 1 and 2: attached, opening or
    // open, and no delay left to wait.
    bool IsOpen() const;
    bool IsSliding() const { return mSlideMode != kModeNone && mAnimating; }
    bool IsAttached() const { return GetParent() != nullptr; }
    // The top-left corner that centres a w x h dialog on the screen.
    static void GetCenteredPosition(float w, float h, float& x, float& y);

    int32_t GetSlideMode() const { return mSlideMode; }
    float GetOpenX() const { return mOpenPos[0]; }
    float GetOpenY() const { return mOpenPos[1]; }
    float GetClosedOffsetX() const { return mClosedOffset[0]; }
    float GetClosedOffsetY() const { return mClosedOffset[1]; }
    float GetDuration() const { return mDuration; }
    float GetRate() const { return mRate; }
    float GetDelay() const { return mDelay; }
    float GetProgress() const { return mProgress; }
    // The dialog's top-left corner in its parent's coordinates.
    float GetPosX() const { return mPlaced[0]; }
    float GetPosY() const { return mPlaced[1]; }

protected:
    // Places the dialog's top-left corner (parent coordinates).
    void MoveTo(float x, float y);
    void SetModulationAlpha(float alpha);
    // Places a sliding dialog at the progress (0 closed, 1 open) of its
    // slide; an animation goes on from there.
    void SetProgress(float progress);

private:
    // presentation (never saved; the open state goes through SaveOpenState)
    int32_t mSlideMode = kModeNone;
    float mOpenPos[2] = {0.0f, 0.0f};
    float mClosedOffset[2] = {0.0f, 0.0f};
    float mDuration = 1.0f;
    bool mAnimating = false;
    float mRate = 1.0f;
    float mDelay = 0.0f;
    float mProgress = 1.0f;
    float mPlaced[2] = {0.0f, 0.0f};
};
