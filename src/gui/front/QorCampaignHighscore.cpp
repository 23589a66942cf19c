/*
 * Shows the local highscores of one mission and leads back to the campaign menu. ShowForMission
 * stores the mission index before it opens the page, because Create calls Fill, which loads the
 * table for that index. Leaving takes two steps: a release on the back pair or Close marks the
 * exit and starts the slide out, and Update detaches the page once the right decoration is at
 * rest.
 */
#include "gui/front/QorCampaignHighscore.h"

#include "game/freeplay/ECampaignProgress.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorNewHighscore.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorShowLocalHighscore.h"
#include "gui/front/QorSlideSteps.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <cstdio>
#include <string>

namespace
{

// Null is accepted, so Fill can pass parts a row lacks, or no medal at all, without a test of its
// own.
void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

} // namespace

CQorCampaignHighscore& GetQorCampaignHighscore()
{
    static CQorCampaignHighscore page;
    return page;
}

// Cuts the six decimals of %f instead of rounding: 99.999 gives 99.99%, 12.5 gives 12.50%, and 50
// loses its .00 and reads 50%. From 100 on all decimals go, so 100.5 reads 100%.
BLString CQorCampaignHighscore::FormatPercent(float percent)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(percent));
    std::string text = buffer;
    const size_t point = text.find('.');
    if (point != std::string::npos)
    {
        if (percent >= 100.0f)
            text.erase(point);
        else
            text.erase(std::min(text.size(), point + 3));
    }
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, ".00") == 0)
        text.erase(text.size() - 3);
    text += '%';
    return BLString(text.c_str());
}

void CQorCampaignHighscore::ShowForMission(int32_t missionIndex)
{
    mMissionIndex = missionIndex;
    ShowInstantly();
}

bool CQorCampaignHighscore::Create()
{
    if (!Load(kLayout))
        return false;
    mBack.Bind(*this);
    mButtonWidth = mBack.barButton != nullptr ? mBack.barButton->GetWidth() : 0.0f;
    mTextTitle = FindChildAs<UIStaticText>(*this, "textTitle");
    for (int32_t i = 0; i < kRows; ++i)
    {
        char id[24];
        std::snprintf(id, sizeof(id), "player%d", i);
        Row& row = mRows[i];
        // Reset before the lookup, so a row without a container holds null pointers and not those
        // of an earlier layout.
        row = Row();
        auto* container = FindChildAs<UIContainer>(*this, id);
        if (container == nullptr)
            continue;
        // The same ids serve every row, so the search starts at the row's own container and not at
        // the page.
        row.rank = FindChildAs<UIStaticText>(*container, "textRank");
        row.name = FindChildAs<UIStaticText>(*container, "textName");
        row.score = FindChildAs<UIStaticText>(*container, "textScore");
        row.percent = FindChildAs<UIStaticText>(*container, "textScoreInPercent");
        row.medal = FindChildAs<UIStaticBitmap>(*container, "bitmapMissionMedal");
        row.bronze = FindChildAs<UIStaticBitmap>(*container, "bitmapMissionMedalBronze");
        row.silver = FindChildAs<UIStaticBitmap>(*container, "bitmapMissionMedalSilver");
        row.gold = FindChildAs<UIStaticBitmap>(*container, "bitmapMissionMedalGold");
        // Fill shows at most one of these three per row and hides none of them, so they have to be
        // hidden before it runs.
        SetVisible(row.bronze, false);
        SetVisible(row.silver, false);
        SetVisible(row.gold, false);
    }
    // Read before Fill, which paints rank, name and score in mNormalColor.
    ReadDefineColor(*this, "defHLColor", mHighlightColor);
    ReadDefineColor(*this, "defNormalColor", mNormalColor);
    mBackgroundHold.Take();
    mSliderLeft = FindChildAs<UIElement>(*this, "CampaignHighScoreSliderDownLeft");
    mSliderRight = FindChildAs<UIElement>(*this, "CampaignHighScoreRight");
    // Taken while the decorations still stand where the layout put them; the slides use these
    // values as their home.
    mLeftHomeX = qorslide::OffsetX(mSliderLeft);
    mRightHomeX = qorslide::OffsetX(mSliderRight);
    if (auto* panel = FindChildAs<UIElement>(*this, "campaignhighscore"))
    {
        panel->CenterOnScreen();
        mPanelWidth = panel->GetWidth();
    }
    mBmpDownLeft = FindChildAs<UIElement>(*this, "BmpCampaignHighScoreSliderDownLeft");
    mBmpMissionSelect = FindChildAs<UIElement>(*this, "BmpCampaignHighScoreMissionSelect");
    Fill();
    // Forced, because the left decoration stands at its home offset now and SlideInParts would
    // otherwise return at once.
    SlideInParts(true);
    return true;
}

void CQorCampaignHighscore::Fill()
{
    // A negative index means that no mission was chosen: no table is loaded and the rows stay as
    // Create left them.
    if (mMissionIndex < 0)
        return;
    mTable.LoadForMission(mMissionIndex);
    if (mTextTitle != nullptr)
    {
        StringsMetaList* strings = StringsMetaList::GetInstance();
        BLWString title = strings->Lookup(BLWString(u"ID_STATIC_ADDINFO"));
        title += u" ";
        const ECampaignProgress* progress = ECampaignProgress::GetInstance();
        // Without progress or an entry for the mission, the title is the general text and the
        // space alone.
        if (const ECampaignMissionEntry* entry =
                progress != nullptr ? progress->FindMission(mMissionIndex) : nullptr)
            title += strings->Lookup(entry->mName);
        mTextTitle->SetText(title);
    }
    for (int32_t i = 0; i < kRows; ++i)
    {
        Row& row = mRows[i];
        // GetEntry is reached only for rows below the count: with 3 entries, rows 0 to 2 are
        // filled and those from 3 on are hidden. Their bronze, silver and gold pictures are hidden
        // already.
        if (i >= mTable.GetCount())
        {
            for (UIElement* element :
                 {static_cast<UIElement*>(row.rank), static_cast<UIElement*>(row.name),
                  static_cast<UIElement*>(row.score), static_cast<UIElement*>(row.percent),
                  static_cast<UIElement*>(row.medal)})
                SetVisible(element, false);
            continue;
        }
        const EHighscoreEntry& entry = mTable.GetEntry(i);
        if (row.rank != nullptr)
            row.rank->SetTextColor(mNormalColor);
        if (row.name != nullptr)
        {
            row.name->SetText(entry.mName);
            row.name->SetTextColor(mNormalColor);
        }
        if (row.score != nullptr)
        {
            row.score->SetText(HighscoreNumberText(entry.mScore));
            row.score->SetTextColor(mNormalColor);
        }
        if (row.percent != nullptr)
            row.percent->SetText(BLWString(FormatPercent(entry.mScorePercent).GetText()));
        for (UIElement* element : {static_cast<UIElement*>(row.rank), static_cast<UIElement*>(row.name),
                                   static_cast<UIElement*>(row.score)})
            SetVisible(element, true);
        // Any value other than 1, 2 or 3 selects no picture, and the row then shows row.medal by
        // itself.
        UIStaticBitmap* medal = entry.mMedal == 1   ? row.gold
                                : entry.mMedal == 2 ? row.silver
                                : entry.mMedal == 3 ? row.bronze
                                                    : nullptr;
        SetVisible(medal, true);
        SetVisible(row.medal, true);
    }
}

void CQorCampaignHighscore::SlideInParts(bool force)
{
    // Unless forced, a left decoration already at home means the parts are in, and the slide is
    // not played again.
    if (!force && mSliderLeft != nullptr && qorslide::OffsetX(mSliderLeft) == mLeftHomeX)
        return;
    qorslide::Slide(mSliderLeft, 0.0f, 1.0f, 0.0f, qorslide::OffsetX(mSliderLeft), 0.0f);
    CQorMainMenu::WipeInPair(mBack.barButton, mBack.labelButton, mButtonWidth, 15.0f, 160.0f);
    qorslide::Slide(mSliderRight, 0.0f, 1.0f, mPanelWidth, mRightHomeX, 100.0f);
}

void CQorCampaignHighscore::SlideOutParts()
{
    // The slide below aims at this same value, so a page that is already out is not slid out
    // again.
    if (mSliderLeft != nullptr && qorslide::OffsetX(mSliderLeft) == -mSliderLeft->GetWidth())
        return;
    if (mSliderLeft != nullptr)
        qorslide::Slide(mSliderLeft, 1.0f, 0.0f, mLeftHomeX, -mSliderLeft->GetWidth(), 250.0f);
    CQorMainMenu::WipeOutPair(mBack.barButton, mBack.labelButton, mButtonWidth, 50.0f, 40.0f);
    qorslide::Slide(mSliderRight, 1.0f, 0.0f, mRightHomeX, mPanelWidth, 50.0f);
}

void CQorCampaignHighscore::Leave()
{
    mPendingButton = mBack.barButton;
    mPending = true;
    SlideOutParts();
}

bool CQorCampaignHighscore::OnEvent(const UIEvent& event)
{
    // The pair acts on release; a press on it goes to the base like other events.
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr && mBack.Holds(event.GetSource()))
    {
        Leave();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

void CQorCampaignHighscore::Close()
{
    // Escape is ignored while the left decoration is still on its way in or out.
    if (!qorslide::MovingOrWidening(mSliderLeft))
        Leave();
}

void CQorCampaignHighscore::Update()
{
    CQorSlidingDialog::Update();
    if (!mPending || mSliderRight == nullptr || qorslide::MovingOrWidening(mSliderRight))
        return;
    // Both pending fields are reset before Detach, so one exit detaches the page and opens the
    // menu once.
    mPending = false;
    UIElement* pending = mPendingButton;
    mPendingButton = nullptr;
    if (pending == nullptr || pending != mBack.barButton)
        return;
    Detach();
    // In this mode the page just closes. Otherwise the campaign menu is opened, unless it is still
    // attached.
    if (!IsVx4200Mode())
    {
        CQorCampaignMenu& menu = GetQorCampaignMenu();
        if (!menu.IsAttached())
            menu.ShowInstantly();
    }
}

// The mission index, the home offsets and the widths are kept; only what leads into the layout is
// dropped.
void CQorCampaignHighscore::ForgetChildren()
{
    mBack.Forget();
    mTextTitle = nullptr;
    for (Row& row : mRows)
        row = Row();
    mSliderLeft = nullptr;
    mSliderRight = nullptr;
    mPendingButton = nullptr;
    mBmpDownLeft = nullptr;
    mBmpMissionSelect = nullptr;
}

// The pointers go before the base clears the elements behind them; the background taken in Create
// is given back last.
void CQorCampaignHighscore::Clear()
{
    ForgetChildren();
    CQorSlidingDialog::Clear();
    mBackgroundHold.Release();
}
