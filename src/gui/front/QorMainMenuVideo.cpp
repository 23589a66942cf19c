/*
 * Shows and hides the background layer by a count of holds, acting only at its edges: the first
 * ShowCounted shows the layer, and the HideCounted that reaches 0 hides it. CQorBackgroundHold
 * puts a flag in front of that count, so repeated calls from one screen change it once.
 */
#include "gui/front/QorMainMenuVideo.h"

#include "gui/front/QORInterface.h"
#include "ui/UIRenderState.h"

CQorMainMenuVideo::~CQorMainMenuVideo()
{
    if (GetParent() != nullptr)
        Detach();
}

bool CQorMainMenuVideo::Create()
{
    if (!Load(kLayout))
        return false;
    for (const char* id : {"mainmenu", "fade"})
    {
        UIBase* found = FindById(BLString(id));
        if (UIElement* element = found != nullptr ? found->AsElement() : nullptr)
        {
            element->SetWidth(UIRenderState::kVirtualWidth);
            element->SetHeight(UIRenderState::kVirtualHeight);
        }
    }
    mShowCount = 0;
    return true;
}

void CQorMainMenuVideo::ShowCounted()
{
    if (mShowCount == 0)
        Show();
    ++mShowCount;
}

void CQorMainMenuVideo::HideCounted(bool force)
{
    // The count stops at 0, so one hide too many cannot keep the next ShowCounted from showing the
    // layer.
    if (mShowCount > 0)
        --mShowCount;
    if (force)
        mShowCount = 0;
    if (mShowCount == 0)
        Hide();
}

CQorMainMenuVideo* CQorMainMenuVideo::Find()
{
    return dynamic_cast<CQorMainMenuVideo*>(QORInterface::GetFrontDialog(QorFront::kMainMenuVideo));
}

void CQorBackgroundHold::Take()
{
    CQorMainMenuVideo* layer = CQorMainMenuVideo::Find();
    // Without a layer mHeld stays false, so a later Take can still succeed.
    if (layer == nullptr || mHeld)
        return;
    layer->ShowCounted();
    mHeld = true;
}

void CQorBackgroundHold::Release()
{
    if (!mHeld)
        return;
    mHeld = false;
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->HideCounted(false);
}
