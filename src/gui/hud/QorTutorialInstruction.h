#pragma once
// The tutorial's instruction line: a small box with one text that the
// mission scripts show at a place of their choice. Outside the tutorial
// mission it stays only while a cut-scene's supervisor message plays (and
// goes at the next frame without a cut-scene); in the tutorial mission the
// scripts hide it themselves.
//
// Layout "base:gui/Tutorial/TutorialInstruction.xml". One global object
// (Get). Main thread only.

#include "ui/UIDialog.h"

#include <cstdint>

class UIStaticText;

class CQorTutorialInstruction : public UINonModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Tutorial/TutorialInstruction.xml";
    // The mission in which only the scripts hide the line.
    static constexpr int32_t kTutorialMission = 20;

    static CQorTutorialInstruction& Get();

    const char* GetClassName() const override { return "CQorTutorialInstruction"; }
    bool Create() override;
    void Update() override;
    void Detach() override;

    // Attached when it is not and shown with the text; its height becomes
    // the text's + 20, x and y place it when they are not negative.
    void ShowInstruction(const BLWString& textId, float x, float y);
    // The first step alone: attached, shown, the text set; the text's height.
    float ShowText(const BLWString& textId);
    void HideInstruction();
    // Forgets the element; nothing is pending.
    void Clear() override;

    bool IsAttached() const { return GetParent() != nullptr; }
    bool IsPending() const { return mPending != 0; }
    bool IsVoiceSeen() const { return mVoiceSeen != 0; }
    UIStaticText* GetText() const { return mText; }

    // InterfaceHooks' instruction rows.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    UIStaticText* mText = nullptr;
    uint8_t mPending = 0;
    uint8_t mVoiceSeen = 0;
};
