/*
 * Fills and tears down the medal dialog around one engine entity that the dialog itself must
 * remove. Create binds the layout's elements, some of which may be null, so texts, preview and
 * button are tested before use. ShowMedal stores the result, takes the ticker, replaces the medal
 * entity and fills the texts; Hide stops the clip, empties the preview, removes the entity and
 * returns the ticker. SnapClosed and the continue button both go through Hide, while Clear and the
 * destructor remove the entity too. Achievements are counted over the whole base campaign, not
 * from the mission just shown.
 */
#include "gui/front/QorMedalReward.h"

#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/EScene.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/EntityPreview.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorMessageTicker.h"
#include "platform/kit/KitGame.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UIStaticVideo.h"

#include <cstdio>

namespace
{

// The scene's scoring values that hold the medals' score limits.
constexpr int32_t kScoringBronze = 21;
constexpr int32_t kScoringSilver = 22;
constexpr int32_t kScoringGold = 23;

// Null when the element found is not a T, so a layout change can turn a member null without making
// Create fail.
template <typename T>
T* Child(UIContainer& dialog, const char* id)
{
    return dynamic_cast<T*>(dialog.FindById(BLString(id)));
}

BLWString Lookup(const char16_t* key)
{
    return StringsMetaList::GetInstance()->Lookup(BLWString(key));
}

void SetText(UIStaticText* text, const BLWString& value)
{
    if (text != nullptr)
        text->SetText(value);
}

struct MedalChoice
{
    const char* model;
    const char16_t* rewardId;
    const char16_t* clipId;
};

// Medal codes are 1 gold, 2 silver and 3 bronze. Any other code gives a null model, by which
// ShowMedal knows to make no entity and send no ticker message.
MedalChoice ChooseMedal(int32_t medal)
{
    switch (medal)
    {
    case 1:
        return {CQorMedalReward::kGoldModel, u"ID_STATIC_GOLD", u"ID_SUPERV_AWARD_GOLD"};
    case 2:
        return {CQorMedalReward::kSilverModel, u"ID_STATIC_SILVER", u"ID_SUPERV_AWARD_SILVER"};
    case 3:
        return {CQorMedalReward::kBronzeModel, u"ID_STATIC_BRONZE", u"ID_SUPERV_AWARD_BRONZE"};
    default:
        return {nullptr, u"", u""};
    }
}

CQorMedalReward* g_medalReward = nullptr;

} // namespace

CQorMedalReward::CQorMedalReward()
{
    g_medalReward = this;
}

CQorMedalReward::~CQorMedalReward()
{
    // A dialog made later has put itself in the pointer, so an older one that dies must leave it
    // alone or GetInstance would lose the newer dialog.
    if (g_medalReward == this)
        g_medalReward = nullptr;
    RemoveMedalEntity();
}

CQorMedalReward* CQorMedalReward::GetInstance()
{
    return g_medalReward;
}

bool CQorMedalReward::Create()
{
    if (!Load(kLayout))
        return false;
    mBtnContinue = Child<UIElement>(*this, "btnContinue");
    mBmpBackground = Child<UIStaticBitmap>(*this, "bmpBackground");
    mTextScore = Child<UIStaticText>(*this, "textScore");
    mTextRequiredGold1 = Child<UIStaticText>(*this, "textRequiredScoreGold1");
    mTextRequiredSilver1 = Child<UIStaticText>(*this, "textRequiredScoreSilver1");
    mTextRequiredBronze1 = Child<UIStaticText>(*this, "textRequiredScoreBronze1");
    mTextRequiredGold2 = Child<UIStaticText>(*this, "textRequiredScoreGold2");
    mTextRequiredSilver2 = Child<UIStaticText>(*this, "textRequiredScoreSilver2");
    mTextRequiredBronze2 = Child<UIStaticText>(*this, "textRequiredScoreBronze2");
    mTextRewardDesc = Child<UIStaticText>(*this, "textRewardDesc");
    m3DMedal = Child<UIEntityPreview>(*this, "3DMedal");
    mVideo = Child<UIStaticVideo>(*this, "video");
    if (m3DMedal != nullptr)
        m3DMedal->Hide();
    if (mVideo != nullptr)
        mVideo->Hide();
    if (UIElement* inner = Child<UIElement>(*this, "MedalReward"))
        inner->CenterOnScreen();
    return true;
}

void CQorMedalReward::Clear()
{
    // the preview goes with the children: it lets go of its copy first
    if (m3DMedal != nullptr)
        m3DMedal->SetEntity(nullptr, false, 0);
    RemoveMedalEntity();
    // The elements go with the base Clear below, so no pointer to them may outlive it.
    mBtnContinue = nullptr;
    mBmpBackground = nullptr;
    mTextScore = nullptr;
    mTextRequiredGold1 = mTextRequiredSilver1 = mTextRequiredBronze1 = nullptr;
    mTextRequiredGold2 = mTextRequiredSilver2 = mTextRequiredBronze2 = nullptr;
    mTextRewardDesc = nullptr;
    m3DMedal = nullptr;
    mVideo = nullptr;
    CQorSlidingDialog::Clear();
}

void CQorMedalReward::Hide()
{
    CQorSlidingDialog::Hide();
    qorresult::StopVideo(mVideo);
    if (m3DMedal != nullptr)
    {
        m3DMedal->Hide();
        m3DMedal->SetEntity(nullptr, false, 0);
    }
    RemoveMedalEntity();
    qorresult::ReturnTicker();
}

void CQorMedalReward::SnapClosed()
{
    CQorSlidingDialog::SnapClosed();
    Hide();
}

// Forgetting the entity makes a repeated Hide, or a Clear after a Hide, do nothing here. Hide,
// Clear and ShowMedal empty the preview first, so that it never shows an entity that has left the
// world.
void CQorMedalReward::RemoveMedalEntity()
{
    if (mMedalEntity == nullptr)
        return;
    kit::GetGame().RemoveEntity(mMedalEntity);
    mMedalEntity = nullptr;
}

void CQorMedalReward::ShowMedal(float persons, float damage, float time, float efficiency, float minutes,
                                int32_t score, int32_t medal)
{
    Show();
    mResult.mPersons = persons;
    mResult.mDamage = damage;
    mResult.mTime = time;
    mResult.mTotal = efficiency;
    mResult.mMinutes = minutes;
    mResult.mScore = score;
    mResult.mMedal = medal;

    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    // Without progress or a current mission (index -1) the block is skipped: the dialog still
    // shows and the achievements are still checked, but texts, medal and clip are not touched.
    if (progress != nullptr && progress->GetCurrentMissionIndex() != -1)
    {
        qorresult::TakeTicker(this);
        SetText(mTextScore, FormatScore(score));

        // the medal of an earlier showing leaves the world first
        if (m3DMedal != nullptr)
        {
            m3DMedal->SetEntity(nullptr, false, 0);
            m3DMedal->Hide();
        }
        RemoveMedalEntity();
        const MedalChoice choice = ChooseMedal(medal);
        if (choice.model != nullptr)
        {
            if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
                ticker->AddMessage(BLWString(choice.clipId), 1.0f, 1.0f, 1.0f);
            mMedalEntity = kit::GetGame().CreateEntity(kEntityClass, kit::Vector(0.0f, 0.0f, 0.0f),
                                                       choice.model, nullptr);
            // The entity can be null when the engine makes none; the texts and the clip below
            // still follow.
            if (mMedalEntity != nullptr)
            {
                mMedalEntity->SetPosition(kit::Vector(kOutOfSight, kOutOfSight, kOutOfSight));
                if (m3DMedal != nullptr)
                {
                    m3DMedal->SetEntity(mMedalEntity, true, 0);
                    if (m3DMedal->IsSleeping())
                        m3DMedal->Show();
                }
            }
        }
        SetText(mTextRewardDesc, Lookup(choice.rewardId));

        const BLWString colon(u":");
        SetText(mTextRequiredBronze1, Lookup(u"ID_STATIC_BRONZE") + colon);
        SetText(mTextRequiredSilver1, Lookup(u"ID_STATIC_SILVER") + colon);
        SetText(mTextRequiredGold1, Lookup(u"ID_STATIC_GOLD") + colon);

        const EScene* scene = EScene::GetInstance();
        // Without a scene the three limits read as 0 points.
        const auto limit = [scene](int32_t index)
        { return FormatScore(scene != nullptr ? scene->GetScoringValue(index) : 0); };
        SetText(mTextRequiredBronze2, limit(kScoringBronze));
        SetText(mTextRequiredSilver2, limit(kScoringSilver));
        SetText(mTextRequiredGold2, limit(kScoringGold));

        if (CQorBaseWindow* base = CQorBaseWindow::GetInstance())
            base->Hide();
        if (mBtnContinue != nullptr)
            mBtnContinue->Show();
        // the ticker has the clip's line already
        qorresult::PlaySupervisorClip(mVideo, BLWString(choice.clipId), false, false);
    }
    BringToFront();
    CheckMedalAchievements();
}

// Works from the right end of the text: 1234567 first becomes 1234.567, then the last seven
// characters, 234.567, are split off to give 1.234.567. Up to three digits stay as they are.
void CQorMedalReward::FormatThousands(BLWString& text)
{
    // a minus sign is no digit: "-123456" reads "-123.456", not "-.123.456"
    if (text.Length() > 0 && text.GetAt(0) == u'-')
    {
        // The digits behind the sign are formatted on their own and the sign is put back, so a
        // negative number recurses just once.
        BLWString digits = text.Right(text.Length() - 1);
        FormatThousands(digits);
        text = BLWString(u"-") + digits;
        return;
    }
    // Taken before a point goes in, so the second test counts digits only: 123456 grows to the
    // seven characters of 123.456 and must not get another point.
    const int32_t length = text.Length();
    if (length > 3)
        text = text.Left(length - 3) + BLWString(u".") + text.Right(3);
    if (length >= 7)
    {
        const int32_t grown = text.Length();
        text = text.Left(grown - 7) + BLWString(u".") + text.Right(7);
    }
}

BLWString CQorMedalReward::FormatScore(int32_t score)
{
    // The longest int32_t text, -2147483648, needs 12 bytes with its terminator.
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%d", score);
    BLWString text(digits);
    FormatThousands(text);
    return text + BLWString(u" ") + Lookup(u"ID_CHALLENGE_HIGHSCORE_SCORE");
}

// Counts medals and high scores afresh from the progress at each call, so it depends on the
// mission's result having been recorded there before ShowMedal runs.
void CQorMedalReward::CheckMedalAchievements()
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress == nullptr)
        return;
    int32_t gold = 0;
    int32_t silver = 0;
    int32_t bronze = 0;
    int32_t high = 0;
    const int32_t length = progress->GetCampaignLength();
    for (const ECampaignMissionEntry& entry : progress->GetMissions())
    {
        // the base campaign: its orders up to the final mission
        if (entry.mSpecialMission || entry.mSpecialMission4200 || entry.mOrder < 0 || entry.mOrder >= length)
            continue;
        const int32_t medal = progress->GetMedal(entry.mIndex);
        gold += medal == 1 ? 1 : 0;
        silver += medal == 2 ? 1 : 0;
        bronze += medal == 3 ? 1 : 0;
        // The score must exceed the limit: exactly 110000 does not count, 110001 does.
        high += progress->GetScore(entry.mIndex) > kHighScore ? 1 : 0;
    }
    // The position in this array decides the achievement number, from 13 for the first rule to 17
    // for the last, so reordering or inserting a rule shifts the others. With 4 gold, 8 silver and
    // no bronze medals the second and third rules hold, which unlocks 14 and 15.
    const bool rules[] = {gold >= 6, gold + silver + bronze >= 12, gold + silver >= 12, gold >= 12,
                          high >= 12};
    uint32_t number = 13;
    for (const bool holds : rules)
    {
        if (holds)
            EFreeplay::UnlockAchievement(number);
        ++number;
    }
}

bool CQorMedalReward::OnEvent(const UIEvent& event)
{
    // The null test matters when the layout has no continue button: a release without a source
    // would otherwise equal the null member and count as a press.
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr &&
        event.GetSource() == mBtnContinue)
    {
        const int32_t score = mResult.mScore;
        Hide();
        qorresult::OpenCampaignHighscores(score);
        Hide();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}
