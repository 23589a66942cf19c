/*
 * Lets the player pick a map, the mode and training, then starts the freeplay, opens the high
 * scores or returns to the main menu. OnEvent changes the choices at once, but a button pair or a
 * double click on a map goes to StartSlideOut, and the action waits until Update finds the down
 * left slider at rest and calls ActOnPendingButton. That method tells the actions apart by
 * comparing mPendingButton with the bar buttons. Mode and training are mirrored in two console
 * variables, from which ReadSettings restores them.
 */
#include "gui/front/QorFreeplayMenu.h"

#include "game/controller/Game.h"
#include "ge_baselib/ConsoleVar.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayResult.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorSlideSteps.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

#include <utility>

namespace
{

CQorMainMenu* MainMenu()
{
    return dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
}

void DetachIfAttached(UIElement* element)
{
    if (element != nullptr && QORInterface::IsAttached(element))
        element->Detach();
}

void SetEnabled(UIDualButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

// The map files of the map numbers 1 to 3, and the Plusara map's.
constexpr const char16_t* kMapFiles[] = {u"4100_fp1.k7m", u"4100_fp2.k7m", u"4100_fp3.k7m"};
constexpr const char16_t* kPlusaraMapFile = u"4100_fpd.k7m";

// The highlighted look of a map button trades places with its disabled
// look, which serves as the selected look.
void SwapSelectedLook(UIDualButton& button)
{
    // The swap is its own inverse, so a second call gives the button its former look back;
    // SelectMap must therefore know which look is in place. Image and size move together, or an
    // image would be paired with the other one's size.
    UIButtonState& highlighted = button.GetLook(kUIStateHighlighted);
    UIButtonState& disabled = button.GetLook(kUIStateDisabled);
    highlighted.HideImage();
    disabled.HideImage();
    std::swap(highlighted.mImage, disabled.mImage);
    std::swap(highlighted.mImageWidth, disabled.mImageWidth);
    std::swap(highlighted.mImageHeight, disabled.mImageHeight);
}

} // namespace

CQorFreeplayMenu& GetQorFreeplayMenu()
{
    static CQorFreeplayMenu menu;
    return menu;
}

// ---------------------------------------------------------------- opening

void CQorFreeplayMenu::ReadSettings()
{
    // The flags are the reverse of the variables: endless set gives mChallenge 0. The same 0 or 1
    // later serves as the sub-mode for StartFreeplay and as the high score mode.
    mTrainingOff = v4100_freeplay_training.GetBool() ? 0 : 1;
    mChallenge = v4100_freeplay_endless.GetBool() ? 0 : 1;
}

bool CQorFreeplayMenu::Create()
{
    ReadSettings();
    if (!Load(kLayout))
        return false;
    for (QorButtonPair& pair : mPairs)
        pair.Bind(*this);
    // Neither button has a map to work on yet; Update enables both after the first selection.
    for (PairIndex pair : {kOk, kHighscore})
    {
        SetEnabled(mPairs[pair].barButton, false);
        SetEnabled(mPairs[pair].labelButton, false);
    }
    for (QorButtonPair& map : mMaps)
        map.Bind(*this);
    for (UIDualButton* button : {mMaps[kPlusaraMap].barButton, mMaps[kPlusaraMap].labelButton})
    {
        if (button != nullptr)
            button->Hide();
    }

    mModeLeft = FindChildAs<UIElement>(*this, "btnToggleLeft");
    mModeRight = FindChildAs<UIElement>(*this, "btnToggleRight");
    mModeText = FindChildAs<UIStaticText>(*this, "textGameModeToggle");
    mTrainingLeft = FindChildAs<UIElement>(*this, "btnTrainingLeft");
    mTrainingRight = FindChildAs<UIElement>(*this, "btnTrainingRight");
    mTrainingText = FindChildAs<UIStaticText>(*this, "textTrainingToggle");
    ShowToggleTexts();

    mBackgroundHold.Take();

    if (mPairs[kCancel].barButton != nullptr)
        mButtonWidth = mPairs[kCancel].barButton->GetWidth();
    mSliderTopLeft = FindChildAs<UIElement>(*this, "FreeplaySliderTopLeft");
    mSliderDownLeft = FindChildAs<UIElement>(*this, "FreeplaySliderDownLeft");
    mSliderRight = FindChildAs<UIElement>(*this, "FreeplaySliderRight");
    // Home positions have to be taken before SlideButtonsIn moves the sliders, since later slides
    // start or end there.
    mTopLeftHomeX = qorslide::OffsetX(mSliderTopLeft);
    mRightHomeX = qorslide::OffsetX(mSliderRight);
    if (auto* menu = FindChildAs<UIElement>(*this, "freeplaymenu"))
    {
        menu->CenterOnScreen();
        mMenuWidth = menu->GetWidth();
    }
    SlideButtonsIn(true);
    return true;
}

// ---------------------------------------------------------------- closing

void CQorFreeplayMenu::Forget()
{
    for (QorButtonPair& pair : mPairs)
        pair.Forget();
    for (QorButtonPair& map : mMaps)
        map.Forget();
    mModeLeft = nullptr;
    mModeRight = nullptr;
    mModeText = nullptr;
    mTrainingLeft = nullptr;
    mTrainingRight = nullptr;
    mTrainingText = nullptr;
    mPendingButton = nullptr;
    mSelectedMap = nullptr;
    mSelectionChanged = false;
    mSlideOutRunning = false;
    mSliderTopLeft = nullptr;
    mSliderDownLeft = nullptr;
    mSliderRight = nullptr;
    // The buttons of a new load come with unswapped looks. A flag left true would make SelectMap
    // skip the swap for that map.
    for (bool& shown : mMapShownSelected)
        shown = false;
}

void CQorFreeplayMenu::Clear()
{
    Forget();
    ReadSettings();
    CQorSlidingDialog::Clear();
}

void CQorFreeplayMenu::Close()
{
    // A request to close during the animation is dropped; otherwise it takes the path of the
    // cancel pair.
    if (DecorationsAnimating())
        return;
    StartSlideOut(mPairs[kCancel].barButton);
}

bool CQorFreeplayMenu::IsTrainingOn() const
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // A network game has no training, whatever the toggle says.
    if (game != nullptr && IsNetworkGameType(game->GetGameType()))
        return false;
    return mTrainingOff == 0;
}

// ---------------------------------------------------------------- slides

void CQorFreeplayMenu::SlideButtonsIn(bool force)
{
    if (mSliderTopLeft == nullptr)
        return;
    if (!force && qorslide::OffsetX(mSliderTopLeft) == mTopLeftHomeX)
        return;
    // Both left sliders come in from minus the top left width and the right one from the menu
    // width. With a width of 300 and a home of 0, the top left slider travels from -300 to 0.
    const float topWidth = mSliderTopLeft->GetWidth();
    qorslide::Slide(mSliderTopLeft, 0.0f, 1.0f, -topWidth, mTopLeftHomeX, 0.0f);
    CQorMainMenu::WipeInPair(mPairs[kOk].barButton, mPairs[kOk].labelButton, mButtonWidth, 100.0f, 140.0f);
    CQorMainMenu::WipeInPair(mPairs[kHighscore].barButton, mPairs[kHighscore].labelButton, mButtonWidth,
                             100.0f, 180.0f);
    qorslide::Slide(mSliderDownLeft, 0.0f, 1.0f, -topWidth, mTopLeftHomeX, 50.0f);
    CQorMainMenu::WipeInPair(mPairs[kCancel].barButton, mPairs[kCancel].labelButton, mButtonWidth, 100.0f,
                             190.0f);
    qorslide::Slide(mSliderRight, 0.0f, 1.0f, mMenuWidth, mRightHomeX, 100.0f);
}

void CQorFreeplayMenu::SlideButtonsOut()
{
    if (mSliderTopLeft == nullptr)
        return;
    const float topWidth = mSliderTopLeft->GetWidth();
    // The parts are already out, so the slides are not played a second time.
    if (qorslide::OffsetX(mSliderTopLeft) == -topWidth)
        return;
    qorslide::Slide(mSliderTopLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 250.0f);
    CQorMainMenu::WipeOutPair(mPairs[kOk].barButton, mPairs[kOk].labelButton, mButtonWidth, 50.0f, 40.0f);
    CQorMainMenu::WipeOutPair(mPairs[kHighscore].barButton, mPairs[kHighscore].labelButton, mButtonWidth,
                              50.0f, 80.0f);
    qorslide::Slide(mSliderDownLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 150.0f);
    CQorMainMenu::WipeOutPair(mPairs[kCancel].barButton, mPairs[kCancel].labelButton, mButtonWidth, 50.0f,
                              40.0f);
    qorslide::Slide(mSliderRight, 1.0f, 0.0f, mRightHomeX, mMenuWidth, 50.0f);
}

// ---------------------------------------------------------------- choices

void CQorFreeplayMenu::SelectMap(int32_t index)
{
    if (index < 0 || index >= kMapCount)
        return;
    UIDualButton* button = mMaps[index].barButton;
    if (button == mSelectedMap)
        return;
    for (int32_t i = 0; i < kMapCount; ++i)
    {
        UIDualButton* map = mMaps[i].barButton;
        const bool selected = i == index;
        // Only maps whose look is out of step are swapped. Going from map 0 to map 2 swaps 0 back
        // and 2 over and leaves 1 alone; swapping 1 as well would show it as selected.
        if (map == nullptr || selected == mMapShownSelected[i])
            continue;
        SwapSelectedLook(*map);
        mMapShownSelected[i] = selected;
    }
    mSelectedMap = button;
    mSelectionChanged = true;
}

void CQorFreeplayMenu::ShowToggleTexts()
{
    if (mModeText != nullptr)
        mModeText->SetTextId(BLWString(mChallenge == 0 ? u"ID_GAMEMODE_FREEPLAY" : u"ID_GAMEMODE_CHALLENGE"));
    if (mTrainingText != nullptr)
        mTrainingText->SetTextId(BLWString(mTrainingOff == 0 ? u"ID_TRAINING_ON" : u"ID_TRAINING_OFF"));
}

void CQorFreeplayMenu::ToggleMode()
{
    mChallenge = mChallenge == 0 ? 1 : 0;
    ShowToggleTexts();
    // Stored with the sense reversed again, so that ReadSettings yields the same mChallenge.
    v4100_freeplay_endless.SetBool(mChallenge == 0);
}

void CQorFreeplayMenu::ToggleTraining()
{
    mTrainingOff = mTrainingOff == 0 ? 1 : 0;
    ShowToggleTexts();
    v4100_freeplay_training.SetBool(mTrainingOff == 0);
}

int32_t CQorFreeplayMenu::MapOf(const UIBase* element) const
{
    // Negative when the element belongs to no map pair, which is why callers test for at least 0.
    return PairHolding(mMaps, element);
}

// ---------------------------------------------------------------- events

bool CQorFreeplayMenu::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (source != nullptr && kind == kUIEventRelease)
    {
        const int32_t pair = PairHolding(mPairs, source);
        if (pair >= 0)
        {
            // Whichever button of the pair was clicked, the bar button is passed on, because
            // ActOnPendingButton compares with bar buttons only.
            StartSlideOut(mPairs[pair].barButton);
            return true;
        }
        if (source == mModeLeft || source == mModeRight)
        {
            ToggleMode();
            return true;
        }
        if (source == mTrainingLeft || source == mTrainingRight)
        {
            ToggleTraining();
            return true;
        }
        if (const int32_t map = MapOf(source); map >= 0)
        {
            SelectMap(map);
            return true;
        }
    }
    if (source != nullptr && kind == kUIEventDoubleClick)
    {
        if (const int32_t map = MapOf(source); map >= 0)
        {
            StartSlideOut(mMaps[map].barButton);
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

// ---------------------------------------------------------------- update

void CQorFreeplayMenu::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached())
        return;
    // The selected look sits in the highlighted state after SwapSelectedLook, so the button is put
    // back into that state whenever it has fallen to normal.
    if (mSelectedMap != nullptr && mSelectedMap->GetState() == kUIStateNormal)
        mSelectedMap->Highlight();
    if (mSelectionChanged && mSelectedMap != nullptr)
    {
        mSelectionChanged = false;
        for (PairIndex pair : {kOk, kHighscore})
        {
            SetEnabled(mPairs[pair].barButton, true);
            SetEnabled(mPairs[pair].labelButton, true);
        }
        // A finished slide-out is then handled in the next update, since this one stops here.
        return;
    }
    if (mSlideOutRunning && !qorslide::MovingOrGrowing(mSliderDownLeft))
    {
        // Cleared first, because the OK branch of ActOnPendingButton sets it again to ask for one
        // more round.
        mSlideOutRunning = false;
        ActOnPendingButton();
    }
}

void CQorFreeplayMenu::ActOnPendingButton()
{
    UIElement* pending = mPendingButton;
    if (pending != nullptr && pending == mPairs[kCancel].barButton)
    {
        mPendingButton = nullptr;
        CQorMainMenu* menu = MainMenu();
        Detach();
        if (menu != nullptr)
            menu->SlideButtonsIn(true);
        return;
    }
    if (pending != nullptr && pending == mPairs[kOk].barButton)
    {
        // the selected map starts with the next update
        mPendingButton = mSelectedMap;
        // The slider is already at rest, so Update comes back here with the map's button and the
        // loop over the maps finds it. With map index 1 selected that leads to StartMap(2) and the
        // file 4100_fp2.k7m.
        mSlideOutRunning = true;
        return;
    }
    mPendingButton = nullptr;
    if (pending != nullptr && pending == mPairs[kHighscore].barButton)
    {
        // Map numbers count from 1, so index 0 gives 1; -1 is passed on when no map is selected.
        int32_t mapNumber = -1;
        for (int32_t i = 0; i < kMapCount; ++i)
            if (mSelectedMap != nullptr && mSelectedMap == mMaps[i].barButton)
                mapNumber = i + 1;
        // Read before Detach, so the call below does not depend on what the member holds
        // afterwards.
        const int32_t mode = mChallenge;
        Detach();
        if (const auto& show = GetFreeplayHighscoreStep().showFreeplayHighscores)
            show(mapNumber, 1, mode);
        return;
    }
    // The Plusara map is left out here, as it has its own file name and no entry in kMapFiles.
    for (int32_t i = 0; i < kPlusaraMap; ++i)
    {
        if (pending != nullptr && pending == mMaps[i].barButton)
        {
            StartMap(i + 1);
            return;
        }
    }
    if (pending != nullptr && pending == mMaps[kPlusaraMap].barButton)
    {
        const int32_t subMode = mChallenge;
        DetachIfAttached(MainMenu());
        Detach();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->StartFreeplay(subMode, BLWString(kPlusaraMapFile));
        return;
    }
    // Reached when the pending button is null or matches nothing above; the parts then slide back
    // in.
    SlideButtonsIn(false);
}

void CQorFreeplayMenu::StartMap(int32_t mapNumber)
{
    // Checked before anything is detached, so a rejected number or mode leaves both menus as they
    // are. The range also keeps the index mapNumber - 1 within the three entries of kMapFiles.
    if (mapNumber < 1 || mapNumber > 3 || (mChallenge != 0 && mChallenge != 1))
        return;
    const int32_t subMode = mChallenge == 1 ? 1 : 0;
    DetachIfAttached(MainMenu());
    Detach();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->StartFreeplay(subMode, BLWString(kMapFiles[mapNumber - 1]));
}
