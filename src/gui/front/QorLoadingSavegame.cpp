/*
 * Binds two text fields of its layout in Create and fills them through the setters. A setter does
 * nothing while its field is unbound, so a text given before Create or after Clear is dropped.
 */
#include "gui/front/QorLoadingSavegame.h"

#include "ui/UIStaticText.h"

CQorLoadingSavegame& GetQorLoadingSavegame()
{
    static CQorLoadingSavegame dialog;
    return dialog;
}

bool CQorLoadingSavegame::Create()
{
    if (!Load(kLayout))
        return false;
    mName = dynamic_cast<UIStaticText*>(FindById(BLString("name")));
    mCreationTime = dynamic_cast<UIStaticText*>(FindById(BLString("creationTime")));
    return true;
}

void CQorLoadingSavegame::Clear()
{
    mName = nullptr;
    mCreationTime = nullptr;
    CQorSlidingDialog::Clear();
}

void CQorLoadingSavegame::SetName(const BLWString& text)
{
    if (mName != nullptr)
        mName->SetText(text);
}

void CQorLoadingSavegame::SetCreationTime(const BLWString& text)
{
    if (mCreationTime != nullptr)
        mCreationTime->SetText(text);
}
