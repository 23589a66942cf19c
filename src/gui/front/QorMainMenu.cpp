/*
 * Runs the front menu: opening it pauses the game and its music, and closing it normally resumes
 * them. A click on most buttons locks the menu and slides the decorations out; Update waits until
 * the left sliders rest and then opens the chosen screen, whose closed event brings the menu back.
 * Update also starts the theme, tracks the slide state and polls the patch check. Before the menu
 * is shown the scene may be captured, and that picture is shrunk when a save game asks for its
 * thumbnail. Child pointers hold only from Create to Clear.
 */
#include "gui/front/QorMainMenu.h"

#include "audio/AHelper.h"
#include "audio/AManager.h"
#include "audio/ASample.h"
#include "audio/AStream.h"
#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLError.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorSlideSteps.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorPopUpMenu.h"
#include "gui/hud/QorSupervisor.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "input/MouseCursor.h"
#include "net/EVersionCheck.h"
#include "render/CoreTime.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <cstdio>

namespace
{

BLWString MenuText(const char* text)
{
    return BLWString(text);
}

int32_t MenuVersionNumber(const char* name)
{
    const ConsoleVar* var =
        ConfigManager::GetInstance() != nullptr ? ConfigManager::GetInstance()->FindVar(name) : nullptr;
    return var != nullptr ? var->GetInt() : 0;
}

BLString MenuVersionSuffix()
{
    const ConsoleVar* var = ConfigManager::GetInstance() != nullptr
                                ? ConfigManager::GetInstance()->FindVar("k7_ver_type")
                                : nullptr;
    return var != nullptr ? var->GetText() : BLString();
}

MouseCursor* MenuCursor()
{
    UIManager* manager = UIManager::GetInstance();
    return manager != nullptr ? manager->GetCursor() : nullptr;
}

// Opens a front-end screen that exists; false when it is not there.
bool OpenFrontScreen(UIElement* screen)
{
    // The cast gives null both for a missing screen and for one that is no sliding dialog.
    auto* dialog = dynamic_cast<CQorSlidingDialog*>(screen);
    if (dialog == nullptr)
        return false;
    // A screen already attached is not shown again but still counts as opened, so the caller
    // leaves the buttons out.
    if (!QORInterface::IsAttached(dialog))
        dialog->ShowInstantly();
    return true;
}

// The supervisor's window while it is on screen.
CQorSupervisor* ActiveSupervisor()
{
    CQorSupervisor* supervisor = CQorSupervisor::GetInstance();
    return supervisor != nullptr && QORInterface::IsAttached(supervisor) ? supervisor : nullptr;
}

bool PausePageVisible()
{
    const CQorPausePage* page = CQorPausePage::GetInstance();
    return page != nullptr && QORInterface::IsAttached(page) && !page->IsSleeping();
}

bool AppIsQuittingNow()
{
    const QorAppServices& app = GetQorAppServices();
    return app.wantsToQuit && app.wantsToQuit();
}

// Ties the patch check to EVersionCheck. The callbacks look the object up at each call instead of
// keeping it. UpdatePatchCheck relies on two answers: poll is true while the check runs, and an
// empty text from updateUrl means that there is no update.
QorPatchCheck DefaultMenuPatchCheck()
{
    QorPatchCheck check;
    check.restart = []
    {
        if (EVersionCheck* version = EVersionCheck::GetInstance())
            version->Start();
    };
    check.poll = []
    {
        EVersionCheck* version = EVersionCheck::GetInstance();
        if (version == nullptr)
            return false;
        version->Update();
        return version->IsRunning();
    };
    check.updateUrl = []
    {
        const EVersionCheck* version = EVersionCheck::GetInstance();
        return version != nullptr && version->HasUpdateRedirect() ? version->GetRedirectUrl() : BLString();
    };
    check.showUpdate = [](const BLString& url)
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->DownloadPatch(url);
    };
    return check;
}

} // namespace

// One shared object; while its read callback is unset, CaptureScreen leaves no picture.
QorSceneCapture& GetQorSceneCapture()
{
    static QorSceneCapture capture;
    return capture;
}

// The order of the pairs must match the indices such as kCampaign and kQuit, because mPairs is
// read with them below. The first name of a pair is its bar, the second its label.
CQorMainMenu::CQorMainMenu()
    : mPairs{{"campaign", "campaign2"},         {"freeplay", "freeplay2"}, {"multiplayer", "multiplayer2"},
             {"achievements", "achievements2"}, {"options", "options2"},   {"checkpatch", "checkpatch2"},
             {"credits", "credits2"},           {"quit", "quit2"},         {"mods", "mods2"}},
      mPatchCheck(DefaultMenuPatchCheck())
{
    vx4200_mode_active.SetBool(false);
}

CQorMainMenu::~CQorMainMenu()
{
    // The qualified call skips this class's own Detach, so the game, the music manager and the
    // other windows are not resumed during destruction.
    if (IsAttached())
        UIDialog::Detach();
    DestroyMusic();
    vx4200_mode_active.SetBool(false);
}

CQorNotice* CQorMainMenu::Notice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

// Compares without regard to case, so "CAMPAIGN2" finds the label button of the campaign pair.
// "vx4200" gives the edition button, and an unknown id gives null.
UIDualButton* CQorMainMenu::GetButton(const char* id) const
{
    const BLString wanted(id);
    for (const Pair& pair : mPairs)
    {
        if (wanted.EqualsNoCase(BLString(pair.bar)))
            return pair.barButton;
        if (wanted.EqualsNoCase(BLString(pair.label)))
            return pair.labelButton;
    }
    return wanted.EqualsNoCase(BLString("vx4200")) ? mEditionButton : nullptr;
}

// ---------------------------------------------------------------- create

bool CQorMainMenu::Create()
{
    if (!Load(kLayout))
        return false;
    for (Pair& pair : mPairs)
        pair.Bind(*this);
    mEditionButton = FindChildAs<UIDualButton>(*this, "vx4200");

    mSliderDownRight = FindChildAs<UIElement>(*this, "SliderDownRight");
    mBmpSliderDownRight = FindChildAs<UIStaticBitmap>(*this, "bmpSliderDownRight");
    if (mSliderDownRight != nullptr)
        mSliderDownRight->Hide();

    mBmpSliderTopLeft = FindChildAs<UIStaticBitmap>(*this, "bmpSliderTopLeft");
    if (mBmpSliderTopLeft != nullptr)
        mBmpSliderTopLeft->SetBitmap(MenuText("base:gui/MainMenu/sm_menubtn-frame01-04.dds"), false);
    mSliderTopLeft = FindChildAs<UIElement>(*this, "SliderTopLeft");
    // The resting offsets are read before any slide moves the elements. Sliding in ends at them
    // and sliding out starts from them.
    mTopLeftHomeX = qorslide::OffsetX(mSliderTopLeft);
    mDownRightHomeX = qorslide::OffsetX(mSliderDownRight);
    // The campaign bar's width serves the wipes of all pairs and of the edition button.
    if (mPairs[kCampaign].barButton != nullptr)
        mButtonWidth = mPairs[kCampaign].barButton->GetWidth();

    mBmpSliderDownLeft = FindChildAs<UIStaticBitmap>(*this, "bmpSliderDownLeft");
    mSliderDownLeft = FindChildAs<UIElement>(*this, "SliderDownLeft");
    mBackground = FindChildAs<UIStaticBitmap>(*this, "bmpBackground");
    // This picture lasts until the first ApplyEditionSkin, which sets the edition's own.
    if (mBackground != nullptr)
        mBackground->SetBitmap(MenuText("base:gui/MainMenu/bg_4100_original.dds"), false);
    mBackgroundFrame = FindChildAs<UIStaticBitmap>(*this, "bmpBackgroundFrame");

    if (auto* box = FindChildAs<UIElement>(*this, "mainmenubox"))
        box->CenterOnScreen();
    if (auto* screen = FindChildAs<UIElement>(*this, "mainmenu"))
    {
        screen->SetWidth(UIRenderState::kVirtualWidth);
        screen->SetHeight(UIRenderState::kVirtualHeight);
    }
    if (mBackground != nullptr)
    {
        const float w = mBackground->GetWidth();
        const float h = mBackground->GetHeight();
        // Centres the picture and lets a larger one overhang equally on both sides: on a screen
        // 1000 wide, a picture of 1200 gets x = 500 - 600 = -100.
        mBackground->SetPos(UIRenderState::kVirtualWidth * 0.5f - w * 0.5f,
                            UIRenderState::kVirtualHeight * 0.5f - h * 0.5f);
    }

    if (auto* version = FindChildAs<UIStaticText>(*this, "textVersion"))
    {
        // "%d.%d%S": major, minor and the version's suffix
        char text[64];
        const BLString suffix = MenuVersionSuffix();
        // A null suffix must become an empty text, since %s with a null pointer is undefined.
        // Major 1, minor 2 and suffix "b" give "1.2b"; a longer text is cut to 63 characters.
        std::snprintf(text, sizeof(text), "%d.%d%s", MenuVersionNumber("k7_ver_major"),
                      MenuVersionNumber("k7_ver_minor"), suffix.GetText() != nullptr ? suffix.GetText() : "");
        version->SetText(BLWString(text));
        version->SetTextColor(BLColor(uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t{160}));
    }

    if (auto* testMap = FindChildAs<UIElement>(*this, "TestMap"))
    {
        testMap->Detach();
        UIManager::DestroyElement(testMap);
    }
    Show();
    return true;
}

void CQorMainMenu::ForgetChildren()
{
    for (Pair& pair : mPairs)
        pair.Forget();
    mEditionButton = nullptr;
    mBackgroundFrame = nullptr;
    mBackground = nullptr;
    // This and mPendingNoticeButton point at buttons of the pairs, so they must be forgotten
    // together with them.
    mClickedButton = nullptr;
    mBmpSliderTopLeft = nullptr;
    mSliderTopLeft = nullptr;
    mBmpSliderDownLeft = nullptr;
    mSliderDownLeft = nullptr;
    mBmpSliderDownRight = nullptr;
    mSliderDownRight = nullptr;
    mPendingNoticeButton = nullptr;
}

void CQorMainMenu::Clear()
{
    ForgetChildren();
    // A lock left over would make Update run ActOnClickedButton with no button to act on.
    mButtonsLocked = false;
    CQorSlidingDialog::Clear();
}

// ---------------------------------------------------------------- opening

bool CQorMainMenu::IsSavePossible()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // Needs a mission whose result is still 0, outside a cutscene and outside a network game.
    if (mission == nullptr || mission->GetResult() != 0 || mission->IsCutsceneMode() ||
        IsNetworkGameType(game->GetGameType()))
        return false;
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay == nullptr)
        return true;
    // A mission outside freeplay has passed already. In freeplay the sub modes 1, 3 and 4 cannot
    // be saved, so sub mode 2 passes.
    const int32_t subMode = freeplay->GetSubMode();
    return subMode != 1 && subMode != 3 && subMode != 4;
}

void CQorMainMenu::ShowInstantly()
{
    CQorPopUpMenu::ShowDefaultCursor();
    // The capture is requested before the menu is shown, so the save picture can show the scene
    // without it.
    CaptureForSave();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PauseAll();
    // Update counts this down once per call: the first makes it 1, the second makes it 0 and
    // starts the theme, then it rests at -1.
    mMusicDelay = 2;
    if (UIManager* manager = UIManager::GetInstance())
    {
        // The lock to blinking buttons is lifted for the menu and remembered, so that Detach can
        // set it again.
        mSavedButtonLock = manager->IsLockedToBlinking();
        manager->UnlockButtons();
    }
    Show();
    if (CQorSupervisor* supervisor = ActiveSupervisor())
        supervisor->PauseVideo();
    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        // A network game is not paused from here, since other players share it, and a game already
        // paused is not paused twice.
        if (!IsNetworkGameType(game->GetGameType()) && !game->IsPaused())
            game->Pause(false, true);
    }
    if (!IsAttached())
        CQorSlidingDialog::ShowInstantly();
    else
        Show();
    // If attaching failed, the steps below are skipped; Detach would not undo them, because it
    // returns at once for an unattached menu.
    if (!IsAttached())
        return;
    const bool progress =
        ECampaignProgress::GetInstance() != nullptr && ECampaignProgress::GetInstance()->HasProgress();
    for (UIDualButton* button : {mPairs[kCampaign].barButton, mPairs[kCampaign].labelButton})
    {
        if (button != nullptr)
            button->SetBlinking(!progress, false);
    }
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->ShowCounted();
    // a tutorial instruction on screen waits behind the menu
    if (CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get(); instruction.IsPending())
        instruction.Hide();
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->GetMainMenu().Show();
    ApplyEditionSkin();
}

// One name stands for four pictures, one per button state: "btn_mainmenu" leads to kFolder plus
// "btn_mainmenu_over.dds" for the highlighted state.
void CQorMainMenu::SetButtonImages(UIDualButton* button, const char* name)
{
    if (button == nullptr)
        return;
    char path[256];
    std::snprintf(path, sizeof(path), "%s%s", kFolder, name);
    struct StateImage
    {
        const char* pattern;
        int32_t state;
    };
    static constexpr StateImage kStates[] = {
        {"%s.dds", kUIStateNormal},
        {"%s_over.dds", kUIStateHighlighted},
        {"%s_down.dds", kUIStatePressed},
        {"%s_disabled.dds", kUIStateDisabled},
    };
    for (const StateImage& image : kStates)
    {
        // The path holds at most 255 characters and the longest ending, "_disabled.dds", adds 13,
        // so the name with its 268 characters and end mark fits in 300.
        char file[300];
        std::snprintf(file, sizeof(file), image.pattern, path);
        button->SetStateImage(MenuText(file), image.state);
    }
}

void CQorMainMenu::ApplyEditionSkin()
{
    const bool mode = IsVx4200Mode();
    // Read with the pair index, so the labels need the order of the pairs, with kCampaign as 0.
    static constexpr const char* kLabels[] = {"btn_mainmenu-campaign", "btn_mainmenu-freeplay",
                                              "btn_mainmenu-teamplay", "btn_mainmenu-achievements"};
    // The pairs after kAchievements keep their pictures in both editions. In the mode, freeplay
    // gets the bar "btn_mainmenu_4200" and the label "btn_mainmenu-freeplay_case4200".
    for (int32_t i = kCampaign; i <= kAchievements; ++i)
    {
        SetButtonImages(mPairs[i].barButton, mode ? "btn_mainmenu_4200" : "btn_mainmenu");
        char label[128];
        std::snprintf(label, sizeof(label), "%s%s", kLabels[i], mode ? "_case4200" : "");
        SetButtonImages(mPairs[i].labelButton, label);
    }
    // the edition button always shows the other edition
    SetButtonImages(mEditionButton, mode ? "btn_mainmenu_case4100" : "btn_mainmenu_case4200");
    const bool progress =
        ECampaignProgress::GetInstance() != nullptr && ECampaignProgress::GetInstance()->HasProgress();
    if (mEditionButton != nullptr)
    {
        if (!progress && !mode)
        {
            mEditionButton->SetBlinking(true, true);
            mEditionButton->SetBlinkLookState(kUIStateDisabled);
        }
        mEditionButton->SetTooltip(StringsMetaList::GetInstance()->Lookup(
            MenuText(mode ? "ID_MM_TOOLTIP_VX4100" : "ID_MM_TOOLTIP_VX4200")));
    }
    if (mBmpSliderTopLeft != nullptr)
        mBmpSliderTopLeft->SetBitmap(MenuText(mode ? "base:gui/MainMenu/sm_menubtn-frame01-04_violet"
                                                   : "base:gui/MainMenu/sm_menubtn-frame01-04"),
                                     false);
    if (mBackground != nullptr)
        mBackground->SetBitmap(
            MenuText(mode ? "base:gui/MainMenu/bg_4200.dds" : "base:gui/MainMenu/bg_4100.dds"), false);
}

// ---------------------------------------------------------------- closing

void CQorMainMenu::Detach()
{
    // the closing steps belong to an open menu only (the background layer
    // and the button lock are held once per opening)
    if (!IsAttached())
        return;
    // Drops the picture, so a thumbnail asked for after the menu has closed is captured anew.
    mCaptured = false;
    // the pause page keeps the game and the supervisor's video paused
    const bool pausePage = PausePageVisible();
    // On quitting, the game and the paused music are not resumed and only the theme is released.
    if (!AppIsQuittingNow())
    {
        QOR::Game* game = QOR::Game::GetInstance();
        if (!pausePage && game != nullptr && !IsNetworkGameType(game->GetGameType()))
            game->Resume();
        // The theme ends before the game's music resumes, so the two do not sound together.
        DestroyMusic();
        if (EMusicManager* music = EMusicManager::GetInstance())
            music->ResumeAll();
    }
    else
        DestroyMusic();
    if (CQorSupervisor* supervisor = !pausePage ? ActiveSupervisor() : nullptr)
        supervisor->ResumeVideo();
    CQorSlidingDialog::Detach();
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->HideCounted(false);
    if (mSavedButtonLock)
    {
        if (UIManager* manager = UIManager::GetInstance())
            manager->LockToBlinkingButtons();
    }
    if (CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get(); instruction.IsPending())
        instruction.Show();
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->GetMainMenu().Hide();
}

void CQorMainMenu::Close()
{
    // Ignored while the buttons slide or are out, so the question cannot appear over a screen that
    // is being opened.
    if (mSlideState == kIdle && !LeftDecorationsAnimating())
        AskQuit();
}

void CQorMainMenu::AskQuit()
{
    CQorNotice* notice = Notice();
    if (notice == nullptr || QORInterface::IsAttached(notice))
        return;
    // OnEvent reads this when the notice closes, to tell the quit question from the patch message.
    mPendingNoticeButton = mPairs[kQuit].barButton;
    // blocking: the menu behind must not open another screen under the
    // question and leave it standing there
    notice->ShowQuestion(MenuText("ID_REALLY_QUIT"), true, this, BLWString());
}

// ---------------------------------------------------------------- slides

void CQorMainMenu::WipeInPair(UIElement* bar, UIElement* label, float width, float duration, float delay)
{
    if (bar != nullptr)
        bar->StartWidthAnimation(0.0f, width, duration, delay, true);
    // The label's fade lasts 400 whatever duration is given; only the bar uses that value. A bar
    // started at 350 with duration 100 is done at 450, its label at 750.
    if (label != nullptr)
        label->StartFade(0.0f, 1.0f, 400.0f, delay);
}

void CQorMainMenu::WipeOutPair(UIElement* bar, UIElement* label, float width, float duration, float delay)
{
    if (bar != nullptr)
        bar->StartWidthAnimation(width, 0.0f, duration, delay, true);
    if (label != nullptr)
        label->StartFade(1.0f, 0.0f, 100.0f, delay);
}

bool CQorMainMenu::LeftDecorationsAnimating() const
{
    // True only while both left sliders move, so one at rest is enough for Update to end a slide
    // state. The click lock in Update is stricter and waits until both rest.
    return qorslide::MovingOrGrowing(mSliderTopLeft) && qorslide::MovingOrGrowing(mSliderDownLeft);
}

void CQorMainMenu::SlideButtonsIn(bool force)
{
    if (!IsAttached())
        ShowInstantly();
    if (IsSleeping())
        Show();
    if (mSliderTopLeft == nullptr)
        return;
    // Without force nothing happens when the top slider is already home; force plays the slide
    // again from outside.
    if (!force && qorslide::OffsetX(mSliderTopLeft) == mTopLeftHomeX)
        return;
    const float topWidth = mSliderTopLeft->GetWidth();
    qorslide::Slide(mSliderTopLeft, 0.0f, 1.0f, -topWidth, mTopLeftHomeX, 0.0f);
    struct Wipe
    {
        int32_t pair;
        float delay;
    };
    // The delays set the sequence, not the place in the list: kOptions starts at 190, before
    // kFreeplay at 220, though it stands after it.
    static constexpr Wipe kIn[] = {{kCampaign, 140.0f},     {kMultiplayer, 180.0f}, {kFreeplay, 220.0f},
                                   {kAchievements, 260.0f}, {kOptions, 190.0f},     {kCheckPatch, 230.0f},
                                   {kCredits, 270.0f},      {kQuit, 310.0f},        {kMods, 350.0f}};
    for (const Wipe& wipe : kIn)
    {
        // The two lower sliders move once, with the kOptions entry, and not again for every wipe.
        if (wipe.pair == kOptions && mSliderDownLeft != nullptr)
        {
            qorslide::Slide(mSliderDownLeft, 0.0f, 1.0f, -topWidth, mTopLeftHomeX, 50.0f);
        }
        if (wipe.pair == kOptions && mSliderDownRight != nullptr)
        {
            // Starts at twice the resting offset and ends at that offset: with a home of 600 it
            // comes from 1200.
            qorslide::Slide(mSliderDownRight, 0.0f, 1.0f, 2.0f * mDownRightHomeX, mDownRightHomeX, 100.0f);
        }
        WipeInPair(mPairs[wipe.pair].barButton, mPairs[wipe.pair].labelButton, mButtonWidth, 100.0f,
                   wipe.delay);
    }
    if (mEditionButton != nullptr)
        mEditionButton->StartWidthAnimation(0.0f, mButtonWidth, 100.0f, 350.0f, true);
    SetButtonsBlinking(true);
    mSlideState = kSlidingIn;
}

void CQorMainMenu::SlideButtonsOut()
{
    if (mSliderTopLeft == nullptr)
        return;
    const float topWidth = mSliderTopLeft->GetWidth();
    // Already outside, so neither the animations nor mSlideState change.
    if (qorslide::OffsetX(mSliderTopLeft) == -topWidth)
        return;
    qorslide::Slide(mSliderTopLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 250.0f);
    struct Wipe
    {
        int32_t pair;
        float delay;
    };
    static constexpr Wipe kOut[] = {{kCampaign, 40.0f},      {kMultiplayer, 80.0f}, {kFreeplay, 120.0f},
                                    {kAchievements, 160.0f}, {kOptions, 40.0f},     {kCheckPatch, 80.0f},
                                    {kCredits, 120.0f},      {kQuit, 160.0f},       {kMods, 200.0f}};
    for (const Wipe& wipe : kOut)
    {
        if (wipe.pair == kOptions && mSliderDownLeft != nullptr)
        {
            qorslide::Slide(mSliderDownLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 150.0f);
        }
        if (wipe.pair == kOptions && mSliderDownRight != nullptr)
        {
            qorslide::Slide(mSliderDownRight, 1.0f, 0.0f, mDownRightHomeX, 2.0f * mDownRightHomeX, 50.0f);
        }
        WipeOutPair(mPairs[wipe.pair].barButton, mPairs[wipe.pair].labelButton, mButtonWidth, 50.0f,
                    wipe.delay);
    }
    if (mEditionButton != nullptr)
        mEditionButton->StartWidthAnimation(mButtonWidth, 0.0f, 50.0f, 200.0f, true);
    SetButtonsBlinking(false);
    mSlideState = kSlidingOut;
}

void CQorMainMenu::SetButtonsBlinking(bool out)
{
    const bool progress =
        ECampaignProgress::GetInstance() != nullptr && ECampaignProgress::GetInstance()->HasProgress();
    if (progress)
        return;
    for (UIDualButton* button : {mPairs[kCampaign].barButton, mPairs[kCampaign].labelButton})
        if (button != nullptr)
            button->SetBlinking(out, false);
    if (mEditionButton != nullptr && !IsVx4200Mode())
        mEditionButton->SetBlinking(out, true);
}

// Puts the left sliders outside without a slide and marks the buttons as out. With mFirstSlideIn
// false, Update no longer brings them in by itself, so SlideButtonsIn has to be called for that.
void CQorMainMenu::HideDecorations()
{
    if (mSliderTopLeft != nullptr)
    {
        const float topWidth = mSliderTopLeft->GetWidth();
        mSliderTopLeft->SetPosX(-topWidth, false, true);
        if (mSliderDownLeft != nullptr)
            mSliderDownLeft->SetPosX(-topWidth, false, true);
    }
    mFirstSlideIn = false;
    mSlideState = kOut;
}

void CQorMainMenu::SetFrameViolet(bool violet)
{
    if (mBackgroundFrame != nullptr)
        mBackgroundFrame->SetBitmap(MenuText(violet ? "base:gui/MainMenu/sm_mainmenu-frame_violet.dds"
                                                    : "base:gui/MainMenu/sm_mainmenu-frame.dds"),
                                    false);
}

void CQorMainMenu::DestroyMusic()
{
    if (mMusic == nullptr)
        return;
    if (AManager* audio = AManager::GetInstance())
        audio->ReleaseStream(mMusic);
    // Nulled even without an audio manager, so a second call finds nothing to release.
    mMusic = nullptr;
}

void CQorMainMenu::StopMusic()
{
    DestroyMusic();
}

// ---------------------------------------------------------------- events

int32_t CQorMainMenu::PairOf(const UIBase* element) const
{
    return PairHolding(mPairs, element);
}

bool CQorMainMenu::OnEvent(const UIEvent& event)
{
    // While a click waits for the slide, events are refused and the base class does not see them
    // either, so a second click cannot change mClickedButton.
    if (mButtonsLocked)
        return false;
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (kind == kUIEventRelease)
    {
        const int32_t pair = PairOf(source);
        switch (pair)
        {
        case kCampaign:
        case kOptions:
        case kAchievements:
        case kFreeplay:
        case kMultiplayer:
        case kCredits:
        case kMods:
            // The bar stands for the pair whichever of its two buttons was hit, because
            // ActOnClickedButton compares with bars only. The screen opens later, once Update
            // finds the sliders at rest.
            mClickedButton = mPairs[pair].barButton;
            mButtonsLocked = true;
            SlideButtonsOut();
            return true;
        case kQuit:
            AskQuit();
            return true;
        case kCheckPatch:
            // The waiting notice has no owner, so its closing is not taken for an answer to this
            // menu. The cursor stays hidden until UpdatePatchCheck ends the wait.
            if (CQorNotice* notice = Notice())
                notice->ShowMessage(MenuText("ID_WAIT_WHILE_UPDATING"), true, true, nullptr);
            if (MouseCursor* cursor = MenuCursor())
                cursor->Hide();
            if (mPatchCheck.restart)
                mPatchCheck.restart();
            mPatchCheckRunning = true;
            return true;
        default:
            break;
        }
    }
    if (kind == kUIEventDialogOpened && source == this)
        return true;
    // The null test matters because the lookup of a dialog that does not exist can be null too and
    // would match in the comparisons below.
    if (kind == kUIEventDialogClosed && source != nullptr)
    {
        static constexpr QorGlobal kShowAgain[] = {QorGlobal::kModsMenu, QorGlobal::kFreeplayMenu,
                                                   QorGlobal::kCredits, QorGlobal::kCampaignMenu,
                                                   QorGlobal::kLoadSaveMenu};
        bool showAgain = source == QORInterface::GetFrontDialog(QorFront::kOptionsMenu);
        for (QorGlobal id : kShowAgain)
            showAgain = showAgain || source == QORInterface::GetGlobalDialog(id);
        if (showAgain)
        {
            Show();
            // the modifications menu does not bring the buttons back itself
            if (source == QORInterface::GetGlobalDialog(QorGlobal::kModsMenu) && mSlideState == kOut)
                SlideButtonsIn(true);
            return true;
        }
        if (source == QORInterface::GetGlobalDialog(QorGlobal::kMatchmaking) ||
            source == QORInterface::GetGlobalDialog(QorGlobal::kAchievements))
        {
            SetFrameViolet(false);
            Show();
            return true;
        }
        CQorNotice* notice = Notice();
        // The notice is shared, so its closing counts only when this menu owns it and a message of
        // its own is pending.
        if (notice != nullptr && source == notice && notice->GetOwner() == this)
        {
            if (mPendingNoticeButton == nullptr)
                return false;
            Show();
            // The button is compared before it is forgotten. Only an OK to the quit question asks
            // the application to quit; closing the patch message just shows the menu.
            const bool quit = mPendingNoticeButton == mPairs[kQuit].barButton && notice->IsAnsweredOk();
            mPendingNoticeButton = nullptr;
            if (quit && GetQorAppServices().requestQuit)
                GetQorAppServices().requestQuit();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

// ---------------------------------------------------------------- update

void CQorMainMenu::Update()
{
    CQorSlidingDialog::Update();

    if (mMusicDelay > 0)
        --mMusicDelay;
    if (mMusicDelay == 0)
    {
        if (AManager* audio = AManager::GetInstance())
        {
            DestroyMusic();
            mMusic = audio->CreateStream(MenuText(kTheme), ASC_VOLUME);
            if (mMusic != nullptr)
            {
                mMusic->Play(true);
                const AHelper* helper = AHelper::GetInstance();
                const float volume =
                    helper != nullptr ? helper->GetCategoryVolume(AHelper::kCategoryMusic) : 1.0f;
                mMusic->SetVolume(AHelper::VolumeToMillibel(volume));
            }
        }
        // Set even when no stream or no audio manager was found, so the start is tried once per
        // opening.
        mMusicDelay = -1;
    }

    const bool decorationsAnimating = LeftDecorationsAnimating();
    if (mSlideState == kSlidingIn && !decorationsAnimating)
        mSlideState = kIdle;
    else if (mSlideState == kSlidingOut && !decorationsAnimating)
        mSlideState = kOut;

    const ICoreTime* time = GetCoreTimeSource();
    if (mFirstSlideIn && time != nullptr && time->GetFrameDelta() > 0.0f)
    {
        mFirstSlideIn = false;
        SlideButtonsIn(true);
    }

    // Here both sliders must rest. The lock opens before the action, so that events the new screen
    // causes are not refused.
    if (mButtonsLocked && !qorslide::MovingOrGrowing(mSliderDownLeft) &&
        !qorslide::MovingOrGrowing(mSliderTopLeft))
    {
        mButtonsLocked = false;
        ActOnClickedButton();
    }

    UpdatePatchCheck();
}

void CQorMainMenu::ActOnClickedButton()
{
    UIElement* clicked = mClickedButton;
    mClickedButton = nullptr;
    const bool mode = IsVx4200Mode();
    bool opened = false;
    if (clicked != nullptr && clicked == mPairs[kCampaign].barButton)
    {
        if (mode)
            return;
        // a campaign without progress starts at once
        auto* campaign =
            dynamic_cast<CQorCampaignMenu*>(QORInterface::GetGlobalDialog(QorGlobal::kCampaignMenu));
        if (campaign != nullptr &&
            !(ECampaignProgress::GetInstance() != nullptr && ECampaignProgress::GetInstance()->HasProgress()))
        {
            campaign->StartNewCampaign();
            return;
        }
        opened = OpenFrontScreen(campaign);
    }
    else if (clicked != nullptr && clicked == mPairs[kFreeplay].barButton)
    {
        if (mode)
            return;
        opened = OpenFrontScreen(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu));
    }
    else if (clicked != nullptr && clicked == mPairs[kMultiplayer].barButton)
    {
        opened = OpenFrontScreen(QORInterface::GetGlobalDialog(QorGlobal::kMatchmaking));
        // The violet frame is set only when the screen opened; OnEvent takes it back when
        // matchmaking closes.
        if (opened && mode)
            SetFrameViolet(true);
    }
    else if (clicked != nullptr && clicked == mPairs[kAchievements].barButton)
        opened = OpenFrontScreen(QORInterface::GetGlobalDialog(QorGlobal::kAchievements));
    else if (clicked != nullptr && clicked == mPairs[kCredits].barButton)
        opened = OpenFrontScreen(QORInterface::GetGlobalDialog(QorGlobal::kCredits));
    else if (clicked != nullptr && clicked == mPairs[kOptions].barButton)
        opened = OpenFrontScreen(QORInterface::GetFrontDialog(QorFront::kOptionsMenu));
    else if (clicked != nullptr && clicked == mPairs[kMods].barButton)
        opened = OpenFrontScreen(QORInterface::GetGlobalDialog(QorGlobal::kModsMenu));
    // a screen that is not there yet: the buttons come back
    if (!opened)
        SlideButtonsIn(true);
}

void CQorMainMenu::UpdatePatchCheck()
{
    // mPatchDownloading keeps a nested call out while showUpdate runs, because mPatchCheckRunning
    // is still true then.
    if (!IsAttached() || mPatchDownloading || !mPatchCheckRunning)
        return;
    if (mPatchCheck.poll && mPatchCheck.poll())
        return;
    CQorNotice* notice = Notice();
    // The waiting notice must go first, because the result is shown in the same dialog.
    if (notice != nullptr && QORInterface::IsAttached(notice))
    {
        notice->Detach();
        notice->Hide();
    }
    if (MouseCursor* cursor = MenuCursor())
        cursor->Show();
    const BLString url = mPatchCheck.updateUrl ? mPatchCheck.updateUrl() : BLString();
    if (!url.IsEmpty())
    {
        mPatchDownloading = true;
        if (mPatchCheck.showUpdate)
            mPatchCheck.showUpdate(url);
        mPatchDownloading = false;
    }
    else if (notice != nullptr)
    {
        // Marks the coming close as this menu's own. It is not the quit button, so OnEvent only
        // shows the menu again.
        mPendingNoticeButton = mPairs[kCheckPatch].barButton;
        notice->ShowMessage(MenuText("ID_ALREADY_PATCHED"), true, false, this);
    }
    mPatchCheckRunning = false;
}

// ---------------------------------------------------------------- capture

namespace
{

// Gives -1 without a game. Two such calls compare equal, so an existing picture then still counts
// as current.
int32_t CurrentGameTick()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetTick() : -1;
}

} // namespace

void CQorMainMenu::CaptureForSave()
{
    if (IsSavePossible() && k7_make_screenshot.GetBool())
        CaptureScreen();
}

void CQorMainMenu::CaptureScreen()
{
    // Cleared first and set again only at the very end, so a failed read leaves no old picture
    // marked as good.
    mCaptured = false;
    mCaptureTick = CurrentGameTick();
    const QorSceneCapture& source = GetQorSceneCapture();
    if (!source.read)
        return;
    std::vector<uint8_t> bgrx;
    int32_t width = 0;
    int32_t height = 0;
    // Four bytes per pixel come in: 800 x 600 needs at least 1920000 bytes, or the loop below
    // would read past the end.
    if (!source.read(bgrx, width, height) || width <= 0 || height <= 0 ||
        bgrx.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return;
    // Three bytes per pixel are kept, 1440000 for 800 x 600. Widening each factor to size_t keeps
    // the product from overflowing int32_t.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    // A buffer of the right size is reused. Otherwise the old memory is given up before the new is
    // requested, so that both need not exist together.
    if (mCapture.size() != bytes)
    {
        mCapture.clear();
        mCapture.shrink_to_fit();
        try
        {
            mCapture.resize(bytes);
        }
        catch (const std::bad_alloc&)
        {
            BLRaiseOutOfMemory(__FILE__, __LINE__);
        }
    }
    mCaptureWidth = width;
    mCaptureHeight = height;
    for (int32_t r = 0; r < height; ++r)
    {
        const uint8_t* in = bgrx.data() + static_cast<size_t>(r) * static_cast<size_t>(width) * 4;
        // Turns the picture upside down, the order ShrinkCapture expects. With a height of 600,
        // row 0 lands in row 599 and row 599 in row 0.
        uint8_t* out = mCapture.data() + static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width) * 3;
        for (int32_t x = 0; x < width; ++x, in += 4, out += 3)
        {
            // Swaps blue and red, from B, G, R, X to R, G, B, and drops the fourth byte.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    mCaptured = true;
}

int32_t CQorMainMenu::ShrinkCapture(const std::vector<uint8_t>& rgbBottomUp, int32_t width, int32_t height,
                                    uint8_t* out, int32_t size)
{
    // A source at least as large as the thumbnail gives each box at least one pixel, so the count
    // divided by below is never 0.
    if (out == nullptr || size < kThumbBytes || width < kThumbWidth || height < kThumbHeight ||
        rgbBottomUp.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
        return -1;
    for (int32_t y = 0; y < kThumbHeight; ++y)
    {
        // Box edges come from integer division, and the end of one box is the start of the next,
        // so no row is skipped or used twice. Scaling 250 rows to 100, y = 1 runs from 250 / 100 =
        // 2 up to 500 / 100 = 5, which is rows 2, 3 and 4.
        const int32_t top = y * height / kThumbHeight;
        const int32_t bottom = (y + 1) * height / kThumbHeight;
        for (int32_t x = 0; x < kThumbWidth; ++x)
        {
            const int32_t left = x * width / kThumbWidth;
            const int32_t right = (x + 1) * width / kThumbWidth;
            uint64_t sum[3] = {0, 0, 0};
            for (int32_t row = top; row < bottom; ++row)
            {
                // the capture's rows run from the bottom of the screen up
                const uint8_t* line = rgbBottomUp.data() +
                                      static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width) * 3;
                for (int32_t column = left; column < right; ++column)
                {
                    sum[0] += line[column * 3 + 0];
                    sum[1] += line[column * 3 + 1];
                    sum[2] += line[column * 3 + 2];
                }
            }
            const uint64_t count = static_cast<uint64_t>(bottom - top) * static_cast<uint64_t>(right - left);
            uint8_t* pixel = out + (static_cast<size_t>(y) * kThumbWidth + static_cast<size_t>(x)) * 3;
            // Written as B, G, R with the top row first, the reverse of the capture in both
            // respects. The division cuts off: a sum of 11 over 4 pixels gives 2.
            pixel[0] = static_cast<uint8_t>(sum[2] / count);
            pixel[1] = static_cast<uint8_t>(sum[1] / count);
            pixel[2] = static_cast<uint8_t>(sum[0] / count);
        }
    }
    return kThumbBytes;
}

int32_t CQorMainMenu::GetSaveGameThumbnail(uint8_t* out, int32_t size, int32_t* width, int32_t* height,
                                           int32_t* bytesPerPixel)
{
    // The picture taken earlier is reused while the game tick has not moved; otherwise the screen
    // is captured again now.
    if (!mCaptured || mCaptureTick != CurrentGameTick())
        CaptureScreen();
    // A failure here or in ShrinkCapture returns -1 and leaves the size outputs untouched.
    if (!mCaptured)
        return -1;
    const int32_t written = ShrinkCapture(mCapture, mCaptureWidth, mCaptureHeight, out, size);
    if (written < 0)
        return -1;
    if (width != nullptr)
        *width = kThumbWidth;
    if (height != nullptr)
        *height = kThumbHeight;
    if (bytesPerPixel != nullptr)
        *bytesPerPixel = 3;
    return written;
}
