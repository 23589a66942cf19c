#include "gui/front/QorMainMenuVideo.h"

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
    if (mShowCount > 0)
        --mShowCount;
    if (force)
        mShowCount = 0;
    if (mShowCount == 0)
        Hide();
}
