#pragma once
// The front end's full-screen background layer. It is attached once and
// hidden; every front-end screen asks for it when it opens (ShowCounted)
// and lets it go when it closes (HideCounted), and it shows while at least
// one screen holds it.

#include "ui/UIDialog.h"

class CQorMainMenuVideo : public UINonModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/mainmenu_video.xml";

    ~CQorMainMenuVideo() override;

    const char* GetClassName() const override { return "CQorMainMenuVideo"; }
    bool Create() override;

    void ShowCounted();
    // With `force` every hold ends at once.
    void HideCounted(bool force);
    int32_t GetShowCount() const { return mShowCount; }

    // The front end's layer, or null while the front end is not made.
    static CQorMainMenuVideo* Find();

private:
    int32_t mShowCount = 0;
};

// A screen's hold on the background layer: asked for once per opening,
// however often the screen is made meanwhile, and let go once.
class CQorBackgroundHold
{
public:
    void Take();
    void Release();
    bool IsHeld() const { return mHeld; }

private:
    bool mHeld = false;
};
