/*
 * Builds the loading page from its layout and carries it through one load. SetMission attaches the
 * page and fills in pictures, texts and voice, SetProgress crops the bar and pauses the game at
 * full progress, SetReady enables the start buttons, and Start resumes the game and detaches the
 * page. The child pointers may be null when the layout lacks an element, so the code tests them
 * before use. Two flags outlive single calls: one for a pause the page took itself, one for an
 * in-game page it covered; Detach settles both. Outside code comes in through hooks, which look
 * the page up again at every call.
 */
#include "gui/front/QorLoadingPage.h"

#include "audio/AHelper.h"
#include "audio/EMusicManager.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "input/MouseCursor.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{

// clang-format off
const std::array<CQorLoadingPage::MissionLayout, CQorLoadingPage::kMissionCount> kMissions = {{
    {225, 220, 245, 220, "ID_01", "ID_01_INFO", "m01"},
    {285, 200, 305, 230, "ID_02", "ID_02_INFO", "m02"},
    {209, 306, 229, 306, "ID_03", "ID_03_INFO", "m03"},
    {257, 277, 277, 277, "ID_04", "ID_04_INFO", "m04"},
    {253, 180, 273, 180, "ID_05", "ID_05_INFO", "m05"},
    {149, 248, 169, 248, "ID_06", "ID_06_INFO", "m06"},
    {137, 189, 157, 189, "ID_07", "ID_07_INFO", "m07"},
    {400, 456, 130, 401, "ID_08", "ID_08_INFO", "m08"},
    {234, 240, 254, 240, "ID_09", "ID_09_INFO", "m09"},
    {252, 292, 272, 292, "ID_10", "ID_10a_INFO", "m10"},
    {540, 147, 260, 147, "ID_11", "ID_11_INFO", "m11"},
    {119, 401, 139, 401, "ID_12", "ID_12_INFO", "m12"},
    {221, 217, 241, 217, "ID_13", "ID_13_INFO", "m13"},
    {216, 377, 236, 377, "ID_14", "ID_14_INFO", "m14"},
    {196, 191, 216, 191, "ID_15", "ID_15_INFO", "m15"},
    {230, 160, 250, 160, "ID_16", "ID_16_INFO", "m16"},
    {210, 235, 230, 235, "ID_17", "ID_17_INFO", "m17"},
    {307, 283, 327, 283, "ID_18", "ID_18_INFO", "m18"},
    {256, 381, 276, 381, "ID_19", "ID_19_INFO", "m19"},
    {246, 225, 266, 225, "ID_20", "ID_20_INFO", "tutorial"},
}};
// clang-format on

std::u16string Wide(const BLWString& text)
{
    // A null text becomes an empty string, because building a u16string from a null pointer is
    // undefined.
    return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
}

BLWString Concat(const char* a, const char* b)
{
    return BLWString((std::string(a) + b).c_str());
}

MouseCursor* Cursor()
{
    UIManager* manager = UIManager::GetInstance();
    return manager != nullptr ? manager->GetCursor() : nullptr;
}

// The cursor's default shape, shown.
void ResetAndShowCursor()
{
    if (GetSessionHooks().refreshCursor)
        GetSessionHooks().refreshCursor();
    if (MouseCursor* cursor = Cursor())
        cursor->Show();
}

// A layout without the picture element passes null here, and the call then does nothing.
void SetBitmap(UIStaticBitmap* bitmap, const BLWString& name)
{
    if (bitmap != nullptr)
        bitmap->SetBitmap(name, false);
}

} // namespace

// Missions count from 1 and the table from 0: mission 1 reads entry 0, mission 20 entry 19, while
// 0 and 21 give null.
const CQorLoadingPage::MissionLayout* CQorLoadingPage::GetMissionLayout(int32_t mission)
{
    if (mission < 1 || mission > kMissionCount)
        return nullptr;
    return &kMissions[static_cast<size_t>(mission - 1)];
}

CQorLoadingPage::~CQorLoadingPage() = default;

CQorLoadingPage* CQorLoadingPage::Get()
{
    // The cast gives null both when no dialog exists yet and when the dialog is of another type,
    // so callers have a single case to test.
    return dynamic_cast<CQorLoadingPage*>(QORInterface::GetFrontDialog(QorFront::kLoadingPage));
}

bool CQorLoadingPage::IsShown()
{
    const CQorLoadingPage* page = Get();
    return page != nullptr && QORInterface::IsAttached(page) && !page->IsSleeping();
}

// ---------------------------------------------------------------- making

bool CQorLoadingPage::Create()
{
    if (!Load(kLayout))
        return false;
    mBriefing = FindChildAs<UIStaticText>(*this, "briefing");
    mProgressBar = FindChildAs<UIStaticBitmap>(*this, "progressbar");
    mBtnStart = FindChildAs<UIDualButton>(*this, "LoadingMissionBtnStart");
    mBtnStart2 = FindChildAs<UIDualButton>(*this, "LoadingMissionBtnStart2");
    // The start buttons stay disabled until SetReady. TryStart looks at the same state, so the
    // start keys wait as well.
    for (UIDualButton* button : {mBtnStart, mBtnStart2})
    {
        if (button != nullptr)
            button->Disable();
    }
    // The link goes both ways and is made only when both buttons exist, so neither gets a null
    // partner.
    if (mBtnStart != nullptr && mBtnStart2 != nullptr)
    {
        mBtnStart->SetPartner(mBtnStart2);
        mBtnStart2->SetPartner(mBtnStart);
    }
    mBmpBackground = FindChildAs<UIStaticBitmap>(*this, "bmpBackground");
    mLoadingInfo = FindChildAs<UIElement>(*this, "loadingInfo");
    if (mLoadingInfo != nullptr)
        mLoadingInfo->Hide();
    mLoadingInfoText = FindChildAs<UIStaticText>(*this, "loadingInfoText");
    if (mLoadingInfoText != nullptr)
        mLoadingInfoText->Hide();
    mLoadingPoint = FindChildAs<UIElement>(*this, "loadingPoint");

    // The uncropped width, from which SetProgress works out the bar. It has to be read before any
    // crop changes the image width. When the element reports no image width, the width of the
    // bitmap itself is taken; the height is only there to satisfy the call.
    mBarFullWidth = 0.0f;
    if (mProgressBar != nullptr)
    {
        mBarFullWidth = mProgressBar->GetImageWidth();
        if (mBarFullWidth <= 0.0f && mProgressBar->GetBitmap() != nullptr)
        {
            float height = 0.0f;
            mProgressBar->GetBitmap()->GetSize(mBarFullWidth, height);
        }
    }
    mLastProgress = -1.0f;
    SetProgress(0.0f, true);

    if (UIManager* manager = UIManager::GetInstance())
        manager->ResetTooltipFade();

    if (auto* loading = FindChildAs<UIElement>(*this, "loading"))
        loading->CenterOnScreen();
    mMissionBackground = FindChildAs<UIStaticBitmap>(*this, "MissionBackground");
    mSliderTopLeft = FindChildAs<UIElement>(*this, "CampaignSliderTopLeft");
    mSliderDownLeft = FindChildAs<UIElement>(*this, "LoadingSliderDownLeft");
    mMissionSelect = FindChildAs<UIElement>(*this, "CampaignMissionselect");
    if (auto* page = FindChildAs<UIElement>(*this, "loadpage"))
    {
        page->SetWidth(UIRenderState::kVirtualWidth);
        page->SetHeight(UIRenderState::kVirtualHeight);
    }
    // SetProgress ignores calls while this is false; Clear sets it back.
    mLayoutReady = true;
    mImageTime = kImageSeconds;
    return true;
}

// Drops the pointers that Create looked up in the layout. A new child pointer must be added here
// too, or it would dangle once the layout is cleared.
void CQorLoadingPage::ForgetChildren()
{
    mBriefing = nullptr;
    mProgressBar = nullptr;
    mBtnStart = nullptr;
    mBtnStart2 = nullptr;
    mMissionBackground = nullptr;
    mLoadingInfo = nullptr;
    mLoadingInfoText = nullptr;
    mLoadingPoint = nullptr;
    mBmpBackground = nullptr;
    mSliderTopLeft = nullptr;
    mSliderDownLeft = nullptr;
    mMissionSelect = nullptr;
}

void CQorLoadingPage::Clear()
{
    // The pointers go before the base class clears the layout, so code reached during the clearing
    // finds null and not a dead element.
    ForgetChildren();
    CQorPage::Clear();
    mLayoutReady = false;
}

// ---------------------------------------------------------------- showing

void CQorLoadingPage::HideCursor()
{
    if (MouseCursor* cursor = Cursor())
        cursor->Hide();
}

void CQorLoadingPage::Show()
{
    UIElement::Show();
    // -1 lies further than kMinStep from 0, so the reset to an empty bar passes the step test even
    // if the last load also ended near 0. The reset itself draws no frame.
    mLastProgress = -1.0f;
    SetProgress(0.0f, true);
    HideCursor();
}

void CQorLoadingPage::Hide()
{
    UIElement::Hide();
}

void CQorLoadingPage::ShowInstantly()
{
    // a page already on screen is only shown: attaching it again would put
    // it into the tree twice
    if (QORInterface::IsAttached(this))
        Show();
    else
    {
        // Asked before the page attaches, since attaching closes the in-game page. A repeated call
        // on an attached page takes the other branch and keeps the first answer; asking again
        // would find the in-game page already gone.
        mReopenIngamePage = QORInterface::IsAttached(QORInterface::GetIngameDialog(QorIngame::kPage));
        CQorPage::ShowInstantly();
    }
    HideCursor();
}

void CQorLoadingPage::Detach()
{
    // The voice is stopped before the attachment test, so it ends even when the page has already
    // left the screen. -1 means no voice, which makes a second Detach skip this part.
    if (mBriefingVoice != -1)
    {
        AHelper* audio = AHelper::GetInstance();
        if (audio != nullptr && audio->IsSampleActive(mBriefingVoice))
            audio->StopSample(mBriefingVoice);
        mBriefingVoice = -1;
    }
    if (!QORInterface::IsAttached(this))
        return;
    CQorPage::Detach();
    if (mReopenIngamePage)
    {
        // Cleared before the in-game page is shown, so one covering leads to one reopening.
        mReopenIngamePage = false;
        auto* ingame = dynamic_cast<CQorPage*>(QORInterface::GetIngameDialog(QorIngame::kPage));
        if (ingame != nullptr && !QORInterface::IsAttached(ingame))
            ingame->ShowInstantly();
    }
    // closed without a start (a load that failed, the console's mission
    // start): the pause taken at full progress is not left behind
    if (mPausedGame)
    {
        // The flag is set only when SetProgress took the pause itself. A pause that was already
        // there when progress reached the end is left alone.
        mPausedGame = false;
        QOR::Game* game = QOR::Game::GetInstance();
        if (game != nullptr && game->IsPaused())
            game->Resume();
    }
}

void CQorLoadingPage::ShowCursor()
{
    ResetAndShowCursor();
}

// ---------------------------------------------------------------- mission

BLWString CQorLoadingPage::ApplyBackslashRule(const BLWString& text)
{
    // Only the first backslash counts. In AB\n CD it sits at 2, so the character at 4, the space,
    // goes and AB\nCD remains. AB\n has four characters and nothing at 4, so it stays whole.
    std::u16string wide = Wide(text);
    const size_t slash = wide.find(u'\\');
    if (slash != std::u16string::npos && slash + 2 < wide.size())
        wide.erase(slash + 2, 1);
    return BLWString(wide.c_str());
}

float CQorLoadingPage::InfoSpacingFor(int32_t length)
{
    // Longer texts are set tighter: 54 characters give -60, 55 to 64 give -65, and 65 or more give
    // -70.
    if (length >= 65)
        return -70.0f;
    if (length >= 55)
        return -65.0f;
    return -60.0f;
}

BLWString CQorLoadingPage::NextPicture(const BLWString& name, int32_t& index)
{
    static constexpr const char16_t* kEnds[] = {u"02.dds", u"03.dds", u"04.dds", u"01.dds"};
    // Index 1 turns bg_m01_01.dds into bg_m01_02.dds and becomes 2; index 4 leads back to 01.dds
    // and becomes 1. Any value outside 1 to 3 takes the last slot, so a stray index of 9 also
    // restarts the cycle at 1.
    const int32_t slot = index >= 1 && index <= 3 ? index - 1 : 3;
    index = slot + 2 <= 4 ? slot + 2 : 1;
    std::u16string wide = Wide(name);
    // a name shorter than its ending is kept whole
    if (wide.size() >= 6)
        wide.replace(wide.size() - 6, 6, kEnds[slot]);
    return BLWString(wide.c_str());
}

void CQorLoadingPage::SetMission(int32_t index, int32_t kind, bool silent)
{
    mBriefingVoice = -1;
    ShowInstantly();

    bool campaign = false;
    // Only kind -1 can be a campaign mission, and the index must then pass one of three tests
    // built from the campaign progress. With a length of 10 and 3 special missions, the first test
    // accepts 1 to 15.
    if (kind == -1)
    {
        const ECampaignProgress* progress = ECampaignProgress::GetInstance();
        const int32_t a = progress != nullptr ? progress->GetCampaignLength() : 0;
        const int32_t b = progress != nullptr ? progress->CountSpecialMissions() : 0;
        const int32_t tutorial = progress != nullptr ? progress->GetTutorialMissionIndex() : -1;
        const int32_t c =
            progress != nullptr ? progress->FirstSpecial4200MissionOrder() : ECampaignProgress::kNoOrder;
        campaign = (index >= 1 && index <= a + b + 2) || index == tutorial || index <= c + 3;
    }

    if (!campaign)
    {
        // Other kinds, including a -1 whose index failed the test above, keep the pictures already
        // set and only lose the marker and info box.
        if (kind == 0 || kind == 1 || kind == 3 || kind == 4)
        {
            std::string base = "base:gui/loading/bg_";
            // Index 3 gives bg_fp3.dds for the background and bg_fp3_01.dds for the changing
            // picture.
            if (index >= 1 && index <= 5)
                base += "fp" + std::to_string(index);
            SetBitmap(mBmpBackground, Concat(base.c_str(), ".dds"));
            mImageBase = Concat(base.c_str(), "_01.dds");
            SetBitmap(mMissionBackground, mImageBase);
        }
        if (mLoadingInfo != nullptr)
            mLoadingInfo->Hide();
        if (mLoadingPoint != nullptr)
            mLoadingPoint->Hide();
        return;
    }

    // Silent leaves out the voice only; texts, marker and pictures are still set below.
    if (!silent)
    {
        char voice[96];
        // The number is padded to two digits: mission 7 plays ID_07.wav.
        std::snprintf(voice, sizeof(voice), "mod:/Audio/FX/Voices/Mission/ID_%.2d.wav", index);
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            // The handle is kept so that Detach can stop the voice when the player starts before
            // it has ended.
            mBriefingVoice = sound->PlaySample2DLocal(BLWString(voice), false);
            if (AHelper* audio = AHelper::GetInstance())
            {
                audio->SetSampleCategory(mBriefingVoice, AHelper::kCategoryVoice);
                audio->UpdateSampleVolume(mBriefingVoice);
            }
        }
    }

    // An index the campaign test accepts may still lie outside the table. Marker and info box then
    // go to 0, 0, the info text is emptied and the briefing keeps its previous text.
    const MissionLayout* layout = GetMissionLayout(index);
    const float markerX = layout != nullptr ? layout->markerX : 0.0f;
    const float markerY = layout != nullptr ? layout->markerY : 0.0f;
    const float infoX = layout != nullptr ? layout->infoX : 0.0f;
    const float infoY = layout != nullptr ? layout->infoY : 0.0f;
    const char* picture = layout != nullptr ? layout->picture : "";
    if (layout != nullptr && mBriefing != nullptr)
        mBriefing->SetTextId(BLWString(layout->briefingId));

    if (mLoadingPoint != nullptr)
    {
        mLoadingPoint->Show();
        mLoadingPoint->SetPos(markerX, markerY);
    }
    if (mLoadingInfo != nullptr)
    {
        mLoadingInfo->Show();
        mLoadingInfo->SetPos(infoX, infoY);
    }
    if (mLoadingInfoText != nullptr)
    {
        mLoadingInfoText->Show();
        // The text is an element of its own and does not move with the box, so it gets its own
        // offset. For mission 1 the box is at 245, 220 and the text at 257, 241.
        mLoadingInfoText->SetPos(infoX + 12.0f, infoY + 21.0f);
        BLWString text;
        if (layout != nullptr)
        {
            const StringsMetaList* strings = StringsMetaList::GetInstance();
            // Without a string list the id itself is shown, such as ID_01_INFO.
            text =
                strings != nullptr ? strings->Lookup(BLWString(layout->infoId)) : BLWString(layout->infoId);
        }
        // This comes before the spacing, which counts what is left: a text of 55 characters that
        // loses one is spaced as 54, at -60 and not -65.
        text = ApplyBackslashRule(text);
        mLoadingInfoText->SetCharSpaceH(InfoSpacingFor(static_cast<int32_t>(Wide(text).size())));
        mLoadingInfoText->SetText(text);
    }

    // Mission 3 gives bg_m03.dds for the background and bg_m03_01.dds as the first picture of the
    // cycle.
    const std::string base = std::string("base:gui/Loading/bg_") + picture;
    SetBitmap(mBmpBackground, Concat(base.c_str(), ".dds"));
    mImageBase = Concat(base.c_str(), "_01.dds");
    SetBitmap(mMissionBackground, mImageBase);
    // Index and picture name must agree: index 1 belongs to the _01 picture just set, so the next
    // change shows 02. Restarting the timer gives the first picture its full time.
    mImageIndex = 1;
    mImageTime = kImageSeconds;
}

void CQorLoadingPage::SetBriefingTextId(const BLWString& id)
{
    if (mBriefing != nullptr)
        mBriefing->SetTextId(id);
}

// ---------------------------------------------------------------- progress

void CQorLoadingPage::SetProgress(float fraction, bool noRender)
{
    if (!mLayoutReady || !QORInterface::IsAttached(this))
        return;
    // The step is measured from the last value drawn, not the last reported, so small steps add
    // up: after 0.500, the values 0.504 and 0.508 are skipped and 0.512 is drawn. Exactly 1 always
    // passes, or a step from 0.995 would lose the full bar and the pause.
    if (fraction != 1.0f && std::fabs(fraction - mLastProgress) < kMinStep)
        return;
    mLastProgress = fraction;
    if (mProgressBar != nullptr)
    {
        // the bar shows the part of its picture it covers: cropped, not
        // stretched
        const float width = mBarFullWidth * fraction;
        // With a full width of 400, a fraction of 0.25 sets both widths to 100. At 0 the element
        // shrinks to nothing while the image width stays at 1.
        mProgressBar->SetWidth(width);
        mProgressBar->SetImageWidth(std::max(1.0f, width));
    }
    if (1.0f - fraction < 0.001f)
    {
        QOR::Game* game = QOR::Game::GetInstance();
        // A repeated report of full progress finds the game paused and does not pause it again.
        // The flag records that this pause belongs to the page.
        if (game != nullptr && !game->IsPaused())
        {
            game->Pause(false, false);
            mPausedGame = true;
        }
    }
    // Drawn last, so the frame already shows the new bar.
    if (!noRender && GetQorAppServices().renderFrameNow)
        GetQorAppServices().renderFrameNow();
}

void CQorLoadingPage::SetReady(bool ready)
{
    if (!ready)
    {
        for (UIDualButton* button : {mBtnStart, mBtnStart2})
        {
            if (button != nullptr)
                button->Disable();
        }
        return;
    }
    // Show hid the cursor for the load; the player needs it back to click a start button.
    ResetAndShowCursor();
    for (UIDualButton* button : {mBtnStart, mBtnStart2})
    {
        if (button == nullptr)
            continue;
        button->Enable();
        button->SetBlinking(true, true);
    }
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsNetworkGameType(game->GetGameType()) && mBriefing != nullptr)
        mBriefing->SetText(BLWString(u""));
}

void CQorLoadingPage::Start()
{
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->ResumeAll();
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr)
    {
        game->UpdateAudioListener();
        game->MarkPlayStart();
    }
    for (UIDualButton* button : {mBtnStart, mBtnStart2})
    {
        if (button != nullptr)
            button->SetBlinking(false, false);
    }
    // Start resumes the game whoever paused it, while Detach undoes only the page's own pause.
    // Clearing the flag first leaves Detach below nothing to resume.
    mPausedGame = false;
    if (game != nullptr && game->IsPaused())
        game->Resume();
    Detach();
    // Comes after Detach, so the cursor is set up once the page has gone.
    ResetAndShowCursor();
}

void CQorLoadingPage::TryStart()
{
    // Testing one button is enough because Create and SetReady switch both together. If the layout
    // lacks the first button, the keys start nothing.
    if (QORInterface::IsAttached(this) && mBtnStart != nullptr && !mBtnStart->IsDisabled())
        Start();
}

// ---------------------------------------------------------------- frames

bool CQorLoadingPage::OnEvent(const UIEvent& event)
{
    // The test for a null source matters: a button missing from the layout is null too, and an
    // event without a source would otherwise match it and start the game.
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr &&
        (event.GetSource() == mBtnStart || event.GetSource() == mBtnStart2))
    {
        Start();
        return true;
    }
    return CQorPage::OnEvent(event);
}

void CQorLoadingPage::Update()
{
    CQorPage::Update();
    // Tested after the base update, so nothing below runs for a page that is off the screen.
    if (!QORInterface::IsAttached(this))
        return;

    const ICoreTime* time = GetCoreTimeSource();
    // Without a time source the timer stands still and the picture stays.
    mImageTime -= time != nullptr ? time->GetFrameDelta() : 0.0f;
    if (mImageTime < 0.0f && mMissionBackground != nullptr && mMissionBackground->GetBitmap() != nullptr)
    {
        const BLWString& shown = mMissionBackground->GetBitmap()->GetName();
        // This has to be a copy, because shown refers to the name inside the bitmap that SetBitmap
        // is about to replace. A bitmap without a name falls back to the first picture and leaves
        // the index as it is.
        const BLWString next = shown.IsEmpty() ? mImageBase : NextPicture(shown, mImageIndex);
        SetBitmap(mMissionBackground, next);
        // Set, not added to, so an overshoot is dropped: from -0.02 the timer goes back to 5, not
        // 4.98.
        mImageTime = kImageSeconds;
    }

    // a network game: the start waits until the host sees every map loaded
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !IsLobbyOrLoadingGameType(game->GetGameType()))
        return;
    const EPlayerInfo* local = game->GetPlayerSlot(game->GetLocalPlayerIndex());
    if (local == nullptr || !local->IsMapLoaded())
        return;
    // Reached only once the local player's map is loaded, and before the ready test below, so that
    // the test sees the state after the network was pumped.
    game->PumpNetworkNow();
    // Only the host enables its buttons here. The test for a disabled button keeps SetReady from
    // running again on every later frame.
    if (IsHostGameType(game->GetGameType()) && game->AllPlayersReady() && mBtnStart != nullptr &&
        mBtnStart->IsDisabled())
        SetReady(true);
}

// ---------------------------------------------------------------- hooks

void CQorLoadingPage::InstallHooks()
{
    // The hooks keep no pointer to the page: each asks Get when called and does nothing, or
    // answers false, while there is no page. They can therefore be installed before the page is
    // made.
    SessionHooks& session = GetSessionHooks();
    session.openLoadingScreen = [](int32_t index, int32_t kind)
    {
        if (CQorLoadingPage* page = Get())
            page->SetMission(index, kind, false);
    };
    session.setLoadingText = [](const char* textId)
    {
        if (CQorLoadingPage* page = Get())
            page->SetBriefingTextId(BLWString(textId != nullptr ? textId : ""));
    };
    session.showMissionLoading = [](int32_t index)
    {
        // The fixed kind of -1 asks for a campaign mission, whereas openLoadingScreen passes on
        // the kind of its caller.
        if (CQorLoadingPage* page = Get())
            page->SetMission(index, -1, false);
    };
    session.setLoadingTitle = [](const BLWString& textId)
    {
        if (CQorLoadingPage* page = Get())
            page->SetBriefingTextId(textId);
    };
    session.setLoadingFinished = []
    {
        if (CQorLoadingPage* page = Get())
            page->SetReady(true);
    };
    // Being attached is enough here; isLoadingPageShown below also requires that the page is not
    // sleeping.
    session.isLoadingScreenOpen = [] { return Get() != nullptr && QORInterface::IsAttached(Get()); };
    session.closeLoadingScreen = []
    {
        if (CQorLoadingPage* page = Get())
            page->Detach();
    };
    GetSceneAppHooks().setLoadingProgress = [](float fraction)
    {
        if (CQorLoadingPage* page = Get())
            page->SetProgress(fraction, false);
    };
    InputHooks& input = GetInputHooks();
    input.startFromLoadingPage = []
    {
        if (CQorLoadingPage* page = Get())
            page->TryStart();
    };
    input.isLoadingPageShown = [] { return IsShown(); };
}

// Must mirror InstallHooks. A hook added there also belongs here and in HooksInstalled, or it
// would stay set after the removal.
void CQorLoadingPage::RemoveHooks()
{
    SessionHooks& session = GetSessionHooks();
    session.openLoadingScreen = nullptr;
    session.setLoadingText = nullptr;
    session.showMissionLoading = nullptr;
    session.setLoadingTitle = nullptr;
    session.setLoadingFinished = nullptr;
    session.isLoadingScreenOpen = nullptr;
    session.closeLoadingScreen = nullptr;
    GetSceneAppHooks().setLoadingProgress = nullptr;
    GetInputHooks().startFromLoadingPage = nullptr;
    GetInputHooks().isLoadingPageShown = nullptr;
}

bool CQorLoadingPage::HooksInstalled()
{
    const SessionHooks& s = GetSessionHooks();
    const InputHooks& i = GetInputHooks();
    // True only when all ten hooks are set; a partly filled set counts as not installed.
    return s.openLoadingScreen && s.setLoadingText && s.showMissionLoading && s.setLoadingTitle &&
           s.setLoadingFinished && s.isLoadingScreenOpen && s.closeLoadingScreen &&
           GetSceneAppHooks().setLoadingProgress && i.startFromLoadingPage && i.isLoadingPageShown;
}
