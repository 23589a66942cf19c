#pragma once
// The tutorial's centred message: a box sized to its text, optionally with
// a spoken voice; half a second after the voice ends (or after showing,
// without one) it has faded out and goes. Its abort button works even
// while the HUD accepts only blinking buttons, and passes the press on to
// what lies under the mouse.
//
// Layout "base:gui/Tutorial/tutorialmessage.xml". One global object (Get).
// Main thread only.

#include "ui/UIDialog.h"

#include <cstdint>

class UIStaticText;
class UIStaticBitmap;

class CQorTutorialMessage : public UINonModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Tutorial/tutorialmessage.xml";
    // Fade per second once the voice is over.
    static constexpr float kFadeRate = 2.0f;

    static CQorTutorialMessage& Get();

    const char* GetClassName() const override { return "CQorTutorialMessage"; }
    bool Create() override;
    void Update() override;
    void Detach() override;
    bool OnEvent(const UIEvent& event) override;

    // y < 0 centres the box vertically; an empty voice path plays nothing.
    void ShowMessage(const BLWString& textId, const BLWString& voicePath, float y);
    void PauseVoice(bool pause);
    // Forgets the elements and releases the voice.
    void Clear() override;

    bool IsAttached() const { return GetParent() != nullptr; }
    float GetFade() const { return mFade; }
    int32_t GetVoice() const { return mVoice; }
    UIElement* GetBox() const { return mBox; }
    UIElement* GetAbortButton() const { return mAbort; }

    // InterfaceHooks' message rows.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    void ReleaseVoice();
    bool VoicePlaying() const;

    UIElement* mBox = nullptr;
    UIStaticBitmap* mBackground = nullptr;
    UIStaticText* mText = nullptr;
    UIElement* mAbort = nullptr;
    int32_t mVoice = 0;
    uint8_t mPaused = 0;
    float mFade = 0.0f;
};
