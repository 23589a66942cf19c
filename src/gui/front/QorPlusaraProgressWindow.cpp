/*
 * Shows a campaign stage on a blinking pair of maps and holds the mission while the window is
 * open. ShowProgress attaches and pauses through ShowInstantly, then stores the stage and sets the
 * texts; Update keeps the panel centred and swaps the maps by the stored stage and blink time. A
 * press on the continue button goes through Detach, which resumes the game, and then reports to
 * the mission.
 */
#include "gui/front/QorPlusaraProgressWindow.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

#include <cstdio>

namespace
{

// A game without a mission counts as no game here, so the window neither pauses nor resumes it.
QOR::Game* GameWithMission()
{
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->GetMission() != nullptr ? game : nullptr;
}

void ShowIf(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

} // namespace

bool CQorPlusaraProgressWindow::Create()
{
    if (!Load(kLayout))
        return false;
    mPanel = dynamic_cast<UIElement*>(FindById(BLString("plusaraProgressWindow")));
    CenterPanel();
    auto* panel = dynamic_cast<UIContainer*>(mPanel);
    // Searches inside the panel only; without a panel every lookup gives null, and the later code
    // checks for that.
    auto find = [panel](const char* id)
    { return panel != nullptr ? dynamic_cast<UIElement*>(panel->FindById(BLString(id))) : nullptr; };
    mBtnContinue = find("btnContinue");
    for (int32_t i = 0; i < 4; ++i)
    {
        char id[16];
        std::snprintf(id, sizeof(id), "map%d", i);
        mMaps[i] = find(id);
        std::snprintf(id, sizeof(id), "text%d", i);
        mTexts[i] = dynamic_cast<UIStaticText*>(find(id));
        if (mTexts[i] != nullptr)
            mTexts[i]->SetText(BLWString(u""));
    }
    return true;
}

void CQorPlusaraProgressWindow::Clear()
{
    mPanel = nullptr;
    mBtnContinue = nullptr;
    for (int32_t i = 0; i < 4; ++i)
    {
        mMaps[i] = nullptr;
        mTexts[i] = nullptr;
    }
    CQorSlidingDialog::Clear();
}

void CQorPlusaraProgressWindow::CenterPanel()
{
    if (mPanel == nullptr)
        return;
    mPanel->SetPos(UIRenderState::kVirtualWidth * 0.5f - mPanel->GetWidth() * 0.5f,
                   UIRenderState::kVirtualHeight * 0.5f - mPanel->GetHeight() * 0.5f);
}

void CQorPlusaraProgressWindow::ShowInstantly()
{
    // an open window is only shown: attaching it again would put it into
    // the tree twice
    if (IsAttached())
        Show();
    else
        CQorSlidingDialog::ShowInstantly();
    QOR::Game* game = GameWithMission();
    if (game != nullptr && !game->IsPaused())
        game->Pause(false, true);
    mBlinkTime = 0.0f;
}

void CQorPlusaraProgressWindow::Detach()
{
    // The window leaves the tree before the game resumes. The continue button depends on this
    // override for its resume.
    UIDialog::Detach();
    QOR::Game* game = GameWithMission();
    if (game != nullptr && game->IsPaused())
        game->Resume();
}

void CQorPlusaraProgressWindow::ShowProgress(int32_t stage)
{
    ShowInstantly();
    mStage = stage;
    mBlinkTime = 0.0f;
    ShowIf(mMaps[0], true);
    for (int32_t i = 1; i < 4; ++i)
        ShowIf(mMaps[i], false);
    static constexpr const char16_t* kFixed[] = {u"ID_PR_PROGRESS_PROJECT", u"ID_PR_PROGRESS_ORIGIN",
                                                 u"ID_PR_PROGRESS_COMPLETION"};
    for (int32_t i = 0; i < 3; ++i)
    {
        if (mTexts[i] != nullptr)
            mTexts[i]->SetTextId(BLWString(kFixed[i]));
    }
    static constexpr const char16_t* kStages[] = {u"ID_PR_PROGRESS_1", u"ID_PR_PROGRESS_2",
                                                  u"ID_PR_PROGRESS_3"};
    // Stage 1 gives ID_PR_PROGRESS_2. A stage outside 0 to 2 leaves the fourth text as it was.
    if (stage >= 0 && stage <= 2 && mTexts[3] != nullptr)
        mTexts[3]->SetTextId(BLWString(kStages[stage]));
}

bool CQorPlusaraProgressWindow::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventPress && mBtnContinue != nullptr && event.GetSource() == mBtnContinue)
    {
        // Detaching first means the game is already running again when the mission is told. The
        // game is looked up afterwards, and without a mission the click only closes the window.
        Detach();
        if (QOR::Game* game = GameWithMission())
            game->GetMission()->OnPlusaraWindowClosed();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

void CQorPlusaraProgressWindow::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached())
        return;
    CenterPanel();
    if (mBlinkTime >= kBlinkSeconds)
    {
        if (mMaps[0] != nullptr && !mMaps[0]->IsSleeping())
        {
            mMaps[0]->Hide();
            for (int32_t i = 1; i < 4; ++i)
                ShowIf(mMaps[i], false);
            // Map 0 is the overview, so stage 0 belongs to map 1 and stage 2 to map 3. For a stage
            // out of range nothing is shown in this half of the blink.
            ShowIf(GetMap(mStage + 1), mStage >= 0 && mStage <= 2);
        }
        else
        {
            ShowIf(mMaps[0], true);
            for (int32_t i = 1; i < 4; ++i)
                ShowIf(mMaps[i], false);
        }
        // Starts from zero instead of carrying the excess over, so a long frame causes one swap
        // and not several.
        mBlinkTime = 0.0f;
    }
    const ICoreTime* time = GetCoreTimeSource();
    // Without a time source the blink time stands still and the current map stays.
    mBlinkTime += time != nullptr ? time->GetFrameDelta() : 0.0f;
}
