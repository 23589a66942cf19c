/*
 * Shows one award in a modal dialog whose child pointers are valid only while it is attached.
 * Create fills them, Clear drops them, and a press on the close button detaches the dialog.
 */
#include "gui/front/QorTrophy.h"

#include "game/freeplay/EAwards.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

bool CQorTrophy::Create()
{
    if (!Load(kLayout))
        return false;
    mTextAward = dynamic_cast<UIStaticText*>(FindById(BLString("textAward")));
    mBmpAwardBackground = dynamic_cast<UIStaticBitmap*>(FindById(BLString("bmpAwardBackground")));
    mBtnClose = dynamic_cast<UIElement*>(FindById(BLString("btnClose")));
    return true;
}

void CQorTrophy::Clear()
{
    mTextAward = nullptr;
    mBmpAwardBackground = nullptr;
    mBtnClose = nullptr;
    UIModalDialog::Clear();
}

void CQorTrophy::ShowTrophy(const EAward& award)
{
    // Attaching comes first because it runs Create, which finds the children filled in below.
    Attach(nullptr);
    if (mTextAward != nullptr)
        mTextAward->SetTextId(award.mText);
    if (mBmpAwardBackground != nullptr)
        mBmpAwardBackground->SetBitmap(award.mModel, false);
}

bool CQorTrophy::OnEvent(const UIEvent& event)
{
    // Testing the source for null keeps an event without a source from matching a close button the
    // layout lacks.
    if (event.GetType() == kUIEventPress && event.GetSource() != nullptr && event.GetSource() == mBtnClose)
    {
        Detach();
        return true;
    }
    return UIModalDialog::OnEvent(event);
}
