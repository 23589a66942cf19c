/*
 * On a state change, hides what the partner showed for the old state and gives it the new one.
 */
#include "ui/UIDualButton.h"

#include "render/BitmapManager.h"

void UIDualButton::OnStateChanged(int32_t oldState)
{
    const std::weak_ptr<const char> life = GetLife();
    UIGeneralButton::OnStateChanged(oldState);
    if (life.expired() || mPartner == nullptr || oldState < 0 || oldState >= kStateCount)
        return;
    // a state without an image shows the normal one
    UIButtonState& old = mPartner->mLooks[oldState];
    ManagedBitmap* shown = old.mImage != nullptr ? old.mImage : mPartner->mLooks[kUIStateNormal].mImage;
    if (shown != nullptr)
        shown->SetVisible(false);
    // Written directly, so the partner's OnStateChanged does not run; two buttons that are each
    // other's partner would otherwise call each other without end.
    mPartner->mSelectionState = mSelectionState;
    old.mChildren.HideDrawnObjects();
}
