/*
 * Shows the stored scores of one map and lets the player switch between the endless and the
 * challenge table or leave. A click does not act at once: OnEvent or Close records the bar button
 * in mPendingButton, sets mPending and starts a slide, and Update carries out the action when the
 * right slider has come to rest. A switch moves only the right panel, while leaving slides the
 * other parts as well. ShowFor stores the map, player count and mode before it opens the page,
 * because Create fills the rows from them.
 */
#include "gui/front/QorFreeplayHighscore.h"

#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorNewHighscore.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorShowLocalHighscore.h"
#include "gui/front/QorSlideSteps.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticText.h"

#include <cstdio>

namespace
{

void Enable(UIDualButton* button, bool on)
{
    if (button == nullptr)
        return;
    if (on)
        button->Enable();
    else
        button->Disable();
}

} // namespace

CQorFreeplayHighscore& GetQorFreeplayHighscore()
{
    static CQorFreeplayHighscore page;
    return page;
}

void CQorFreeplayHighscore::ShowFor(int32_t mapNumber, int32_t players, int32_t mode)
{
    mMapNumber = mapNumber;
    mPlayers = players;
    mMode = mode;
    ShowInstantly();
}

bool CQorFreeplayHighscore::Create()
{
    // Reset before loading, so a click left over from an earlier showing cannot fire in the first
    // Update.
    mPendingButton = nullptr;
    mPending = false;
    if (!Load(kLayout))
        return false;
    mTextTitle = FindChildAs<UIStaticText>(*this, "textTitle");
    for (QorButtonPair& pair : mPairs)
        pair.Bind(*this);
    // One width serves the wipes of all three pairs, taken from the main menu bar button; it is 0
    // when that button is missing.
    mButtonWidth = mPairs[kMainMenu].barButton != nullptr ? mPairs[kMainMenu].barButton->GetWidth() : 0.0f;
    ReadDefineColor(*this, "defHLColor", mHighlightColor);
    ReadDefineColor(*this, "defNormalColor", mNormalColor);
    static const char* const kTexts[3] = {"textRank", "textName", "textScore"};
    for (int32_t i = 0; i < kRows; ++i)
    {
        char id[24];
        std::snprintf(id, sizeof(id), "player%d", i);
        auto* row = FindChildAs<UIContainer>(*this, id);
        for (int32_t t = 0; t < 3; ++t)
            mRows[i][t] = row != nullptr ? FindChildAs<UIStaticText>(*row, kTexts[t]) : nullptr;
    }
    mSliderTopLeft = FindChildAs<UIElement>(*this, "OptionsSliderTopLeft");
    mSliderDownLeft = FindChildAs<UIElement>(*this, "FPHighScoreSliderDownLeft");
    mSliderRight = FindChildAs<UIElement>(*this, "FPHighScoreSliderRight");
    // The home offsets must be read while the sliders still stand where the layout put them, since
    // SlideInParts below moves them and later slides return to these values.
    mTopLeftHomeX = qorslide::OffsetX(mSliderTopLeft);
    mRightHomeX = qorslide::OffsetX(mSliderRight);
    if (auto* panel = FindChildAs<UIElement>(*this, "FPHighScore"))
    {
        panel->CenterOnScreen();
        mPanelWidth = panel->GetWidth();
    }
    // The button of the table on view is disabled: with mode 1 the endless button is on and the
    // challenge button off.
    Enable(mPairs[kShowEndless].barButton, mMode == 1);
    Enable(mPairs[kShowChallenge].barButton, mMode != 1);
    Fill();
    SlideInParts(true);
    mBackground = FindChildAs<UIElement>(*this, "bgImage");
    mBmpDownLeft = FindChildAs<UIElement>(*this, "CampaignBmpSliderDownLeft");
    mBmpTopLeft = FindChildAs<UIElement>(*this, "OptionsBmpSliderTopLeft");
    mBmpRight = FindChildAs<UIElement>(*this, "CampaignBmpSliderRight");
    return true;
}

// Loads the table for the current mode, player count and map and rewrites title and rows from it.
// Create calls it once, and Update again for a switch, after the panel has slid out and before it
// returns.
void CQorFreeplayHighscore::Fill()
{
    mTable.Load(mMode, mPlayers, mMapNumber);
    if (mTextTitle != nullptr)
    {
        StringsMetaList* strings = StringsMetaList::GetInstance();
        const BLString map = CQorShowLocalHighscore::MapTextId(mMapNumber);
        const char16_t* mode = mMode == 0   ? u"ID_SINGLEPLAYER_RANKING_FREEPLAY"
                               : mMode == 1 ? u"ID_SINGLEPLAYER_RANKING_CHALLENGE"
                                            : u"";
        // Either half may be empty while the separator stays, so a known map with a mode other
        // than 0 or 1 reads as the map name followed by a dash.
        BLWString title = map.IsEmpty() ? BLWString() : strings->Lookup(BLWString(map.GetText()));
        title += u" - ";
        if (*mode != u'\0')
            title += strings->Lookup(BLWString(mode));
        mTextTitle->SetText(title);
    }
    for (int32_t i = 0; i < kRows; ++i)
    {
        UIStaticText* const* row = mRows[i];
        // With three entries in the table, rows 0 to 2 are filled and rows 3 to 9 hidden.
        const bool filled = i < mTable.GetCount();
        for (int32_t t = 0; t < 3; ++t)
        {
            if (row[t] == nullptr)
                continue;
            if (!filled)
            {
                row[t]->Hide();
                continue;
            }
            // Column 0, the rank, keeps the text it already has and is only coloured and shown.
            if (t == 1)
                row[t]->SetText(mTable.GetEntry(i).mName);
            else if (t == 2)
                row[t]->SetText(HighscoreNumberText(mTable.GetEntry(i).mScore));
            row[t]->SetTextColor(mNormalColor);
            row[t]->Show();
        }
    }
}

// Unless forced, does nothing when the top left slider already stands at its home offset.
void CQorFreeplayHighscore::SlideInParts(bool force)
{
    if (!force && mSliderTopLeft != nullptr && qorslide::OffsetX(mSliderTopLeft) == mTopLeftHomeX)
        return;
    qorslide::Slide(mSliderTopLeft, 0.0f, 1.0f, 0.0f, qorslide::OffsetX(mSliderTopLeft), 0.0f);
    CQorMainMenu::WipeInPair(mPairs[kShowChallenge].barButton, mPairs[kShowChallenge].labelButton,
                             mButtonWidth, 100.0f, 140.0f);
    CQorMainMenu::WipeInPair(mPairs[kShowEndless].barButton, mPairs[kShowEndless].labelButton, mButtonWidth,
                             100.0f, 180.0f);
    qorslide::Slide(mSliderDownLeft, 0.0f, 1.0f, 0.0f, qorslide::OffsetX(mSliderDownLeft), 50.0f);
    CQorMainMenu::WipeInPair(mPairs[kMainMenu].barButton, mPairs[kMainMenu].labelButton, mButtonWidth, 15.0f,
                             160.0f);
    qorslide::Slide(mSliderRight, 0.0f, 1.0f, mPanelWidth, mRightHomeX, 100.0f);
}

// Used for leaving the page. A top left slider at minus its own width means the parts are already
// out, and then no slide is started again.
void CQorFreeplayHighscore::SlideOutParts()
{
    if (mSliderTopLeft != nullptr && qorslide::OffsetX(mSliderTopLeft) == -mSliderTopLeft->GetWidth())
        return;
    if (mSliderTopLeft != nullptr)
        qorslide::Slide(mSliderTopLeft, 1.0f, 0.0f, mTopLeftHomeX, -mSliderTopLeft->GetWidth(), 250.0f);
    CQorMainMenu::WipeOutPair(mPairs[kShowChallenge].barButton, mPairs[kShowChallenge].labelButton,
                              mButtonWidth, 50.0f, 40.0f);
    CQorMainMenu::WipeOutPair(mPairs[kShowEndless].barButton, mPairs[kShowEndless].labelButton, mButtonWidth,
                              50.0f, 80.0f);
    if (mSliderDownLeft != nullptr)
        qorslide::Slide(mSliderDownLeft, 1.0f, 0.0f, mTopLeftHomeX, -mSliderDownLeft->GetWidth(), 150.0f);
    CQorMainMenu::WipeOutPair(mPairs[kMainMenu].barButton, mPairs[kMainMenu].labelButton, mButtonWidth, 50.0f,
                              40.0f);
    qorslide::Slide(mSliderRight, 1.0f, 0.0f, mRightHomeX, mPanelWidth, 50.0f);
}

// Moves the right panel alone, which is also the slider Update waits for; the buttons stay in
// place during a switch.
void CQorFreeplayHighscore::PanelOut()
{
    qorslide::Slide(mSliderRight, 1.0f, 0.0f, mRightHomeX, mPanelWidth, 250.0f);
}

void CQorFreeplayHighscore::PanelIn()
{
    qorslide::Slide(mSliderRight, 0.0f, 1.0f, mPanelWidth, mRightHomeX, 150.0f);
}

// True only while both left sliders move. A switch of tables moves just the right one, so it does
// not count as animating and Close still works during it.
bool CQorFreeplayHighscore::IsAnimating() const
{
    return mSliderTopLeft != nullptr && mSliderDownLeft != nullptr &&
           qorslide::MovingOrWidening(mSliderTopLeft) && qorslide::MovingOrWidening(mSliderDownLeft);
}

bool CQorFreeplayHighscore::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventRelease)
    {
        switch (PairHolding(mPairs, event.GetSource()))
        {
        case kMainMenu:
            mPendingButton = mPairs[kMainMenu].barButton;
            mPending = true;
            SlideOutParts();
            return true;
        case kShowChallenge:
            // A request for the table already on view is swallowed without a slide.
            if (mMode == 0)
            {
                mPendingButton = mPairs[kShowChallenge].barButton;
                mPending = true;
                PanelOut();
            }
            return true;
        case kShowEndless:
            if (mMode == 1)
            {
                mPendingButton = mPairs[kShowEndless].barButton;
                mPending = true;
                PanelOut();
            }
            return true;
        default:
            break;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

// Takes the same path as a click on the main menu pair, except that it is refused while the
// decorations move.
void CQorFreeplayHighscore::Close()
{
    if (IsAnimating())
        return;
    mPendingButton = mPairs[kMainMenu].barButton;
    mPending = true;
    SlideOutParts();
}

void CQorFreeplayHighscore::Update()
{
    CQorSlidingDialog::Update();
    if (!mPending || mSliderRight == nullptr || qorslide::MovingOrWidening(mSliderRight))
        return;
    // Cleared before acting, because PanelIn sets the same slider moving again and its end must
    // not trigger a second action. Going from endless to challenge: the panel slides out, mMode
    // becomes 1, the two buttons trade their enabled state, Fill loads the new table and the panel
    // returns with nothing pending.
    mPending = false;
    UIElement* pending = mPendingButton;
    mPendingButton = nullptr;
    if (pending != nullptr && pending == mPairs[kMainMenu].barButton)
    {
        Detach();
        if (!IsVx4200Mode())
        {
            auto* menu =
                dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu));
            if (menu != nullptr && !menu->IsAttached())
                menu->ShowInstantly();
        }
    }
    else if (pending != nullptr && pending == mPairs[kShowChallenge].barButton)
    {
        mMode = 1;
        Enable(mPairs[kShowChallenge].barButton, false);
        Enable(mPairs[kShowEndless].barButton, true);
        Fill();
        PanelIn();
    }
    else if (pending != nullptr && pending == mPairs[kShowEndless].barButton)
    {
        mMode = 0;
        Enable(mPairs[kShowEndless].barButton, false);
        Enable(mPairs[kShowChallenge].barButton, true);
        Fill();
        PanelIn();
    }
}

// mPending is left alone: with mSliderRight null Update returns early, and Create resets it.
void CQorFreeplayHighscore::ForgetChildren()
{
    mTextTitle = nullptr;
    for (QorButtonPair& pair : mPairs)
        pair.Forget();
    for (auto& row : mRows)
        for (UIStaticText*& text : row)
            text = nullptr;
    mSliderTopLeft = nullptr;
    mSliderDownLeft = nullptr;
    mSliderRight = nullptr;
    mPendingButton = nullptr;
    mBackground = nullptr;
    mBmpDownLeft = nullptr;
    mBmpTopLeft = nullptr;
    mBmpRight = nullptr;
}

void CQorFreeplayHighscore::Clear()
{
    ForgetChildren();
    CQorSlidingDialog::Clear();
}
