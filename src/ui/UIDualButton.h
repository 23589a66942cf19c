#pragma once
// A push button that keeps a partner button in its own state, so that two
// buttons (a picture and its label, say) light up and press together. The
// owner of both sets each as the other's partner after loading; the
// partner follows without its own state handling, so only the button the
// mouse is on posts events and plays sounds.

#include "ui/UIGeneralButton.h"

class UIDualButton : public UIGeneralButton
{
public:
    const char* GetClassName() const override { return "UIDualButton"; }

    // UISelectable
    void OnStateChanged(int32_t oldState) override;

    // Not owned; null for none.
    void SetPartner(UIDualButton* partner) { mPartner = partner; }
    UIDualButton* GetPartner() const { return mPartner; }

private:
    UIDualButton* mPartner = nullptr;
};
