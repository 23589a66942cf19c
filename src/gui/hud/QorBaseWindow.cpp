/*
 * Slides a HUD window between a closed, a half-open and an open height and tracks which page it
 * shows. StartOpening, UpdateOpenState and Toggle choose the target state and the page; Update
 * then moves the height toward it frame by frame, after the vehicle info window has slid out of
 * the way, and brings up hinted pages. One file-wide pointer holds the current window, and the
 * hooks set by InstallHooks reach it from input, session, game start and save game code. Create
 * has to load the layout before buttons, award rows, tips and quest rows have elements to work on.
 */
#include "gui/hud/QorBaseWindow.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "render/CoreTime.h"
#include "ui/UIDefine.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"

namespace
{

// The window constructed last, or null. It is not owned: only the constructor and destructor below
// set it.
CQorBaseWindow* g_baseWindow = nullptr;

// Answers null for a null root, an unknown id or a match that is not a UIElement. A layout lacking
// an element therefore leaves a null pointer, which SetShown, Disable and PlaceBeside skip.
UIElement* Find(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? dynamic_cast<UIElement*>(found) : nullptr;
}

void SetShown(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

void Disable(UIElement* element)
{
    if (UIGeneralButton* button = element != nullptr ? element->AsGeneralButton() : nullptr)
        button->Disable();
}

float FrameTime()
{
    const ICoreTime* time = GetCoreTimeSource();
    // Without a time source a frame lasts 0, so a slide under way stands still rather than ending.
    return time != nullptr ? time->GetMeanFrameDelta() : 0.0f;
}

BLWString Localised(const BLWString& id)
{
    const StringsMetaList* strings = StringsMetaList::GetInstance();
    // With no string table the id itself becomes the text.
    return strings != nullptr ? strings->Lookup(id) : id;
}

double Now()
{
    const ICoreTime* time = GetCoreTimeSource();
    return time != nullptr ? time->GetCoreTime() : 0.0;
}

// The vehicle info window, when it is made.
CQorSlidingDialog* IngameVehicleInfo()
{
    UIElement* dialog = QORInterface::GetIngameDialog(QorIngame::kVehicleInfo);
    return dialog != nullptr ? dynamic_cast<CQorSlidingDialog*>(dialog) : nullptr;
}

float HeightOf(int32_t state)
{
    switch (state)
    {
    case CQorBaseWindow::kOpen:
        return CQorBaseWindow::kOpenHeight;
    case CQorBaseWindow::kHalfOpen:
        return CQorBaseWindow::kHalfOpenHeight;
    default:
        return CQorBaseWindow::kClosedHeight;
    }
}

// The first child of a container is drawn over the later ones: `front`
// goes right before `reference`, or right after it.
void PlaceBeside(UIElement* element, UIElement* reference, bool over)
{
    // The order can only be changed among children of one parent; two elements in different
    // containers are left as they are.
    if (element == nullptr || reference == nullptr || element->GetParent() == nullptr ||
        element->GetParent() != reference->GetParent())
        return;
    UIContainer* parent = element->GetParent();
    if (over)
        parent->MoveChildBefore(element, reference);
    else
        parent->MoveChildAfter(element, reference);
}

} // namespace

CQorSlidingDialog* CQorBaseWindow::VehicleInfo() const
{
    // A window set on this object wins over the in-game dialog. The dialog is looked up again at
    // each call, so it may appear or vanish between frames, and callers have to expect null.
    return mVehicleInfo != nullptr ? mVehicleInfo : IngameVehicleInfo();
}

BaseWindowNeighbours& GetBaseWindowNeighbours()
{
    static BaseWindowNeighbours neighbours;
    return neighbours;
}

CQorBaseWindow::CQorBaseWindow()
{
    g_baseWindow = this;
}

CQorBaseWindow::~CQorBaseWindow()
{
    // Destroying an older window must not clear the pointer of a newer one that has since taken
    // its place.
    if (g_baseWindow == this)
        g_baseWindow = nullptr;
}

CQorBaseWindow* CQorBaseWindow::GetInstance()
{
    return g_baseWindow;
}

bool CQorBaseWindow::DrivesNeighbours()
{
    // True only when a window exists, sits in a container and has the callback that Update runs
    // for its neighbours.
    return g_baseWindow != nullptr && g_baseWindow->GetParent() != nullptr &&
           static_cast<bool>(GetBaseWindowNeighbours().updateTickerAndObjectives);
}

bool CQorBaseWindow::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?BaseWindow.xml failed");
        return false;
    }
    mOpen = Find(this, "btnOpen");
    mClose = Find(this, "btnClose");
    for (int32_t i = 0; i < kButtons; ++i)
    {
        // The button ids count from 1 while the array counts from 0: index 0 holds "btn1". The
        // award ids below start at 0.
        mButtons[static_cast<size_t>(i)] = Find(this, BLString::Formatted("btn%d", i + 1).GetText());
        Disable(mButtons[static_cast<size_t>(i)]);
    }
    for (int32_t i = 0; i < kAwardRows; ++i)
    {
        AwardRow& row = mAwards[static_cast<size_t>(i)];
        row.row = Find(this, BLString::Formatted("award%d", i).GetText());
        row.name = dynamic_cast<UIStaticText*>(Find(this, BLString::Formatted("awardName%d", i).GetText()));
        row.stars = dynamic_cast<UIStaticText*>(Find(this, BLString::Formatted("awardStars%d", i).GetText()));
        // only the awards page (mode 6) shows them
        SetShown(row.row, false);
    }
    // The height and the open and close buttons are brought in line with the state the object
    // already holds, without a slide.
    SetHeight(HeightOf(mState));
    SetOpenButtons(mState != kClosed);
    mTips.Create(this);
    mQuests.Create(this);
    return true;
}

UIElement* CQorBaseWindow::GetButton(int32_t index) const
{
    return index >= 0 && index < kButtons ? mButtons[static_cast<size_t>(index)] : nullptr;
}

float CQorBaseWindow::GetHeight() const
{
    // The window's height is its vertical offset, the same value that SetHeight writes through
    // SetPosY.
    return GetOwnState().GetOffsetY();
}

void CQorBaseWindow::SetHeight(float height)
{
    SetPosY(height, false, true);
}

void CQorBaseWindow::SetOpenButtons(bool open)
{
    SetShown(mOpen, !open);
    SetShown(mClose, open);
}

void CQorBaseWindow::SetInstructionShown(bool shown)
{
    CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get();
    if (!instruction.IsAttached())
        return;
    if (shown)
        instruction.Show();
    else
        instruction.Hide();
}

// mState becomes the target at once, while the height still has to travel, so a window that is
// still sliding open already counts as kOpen. Starting from the current height lets a slide be
// reversed halfway without a jump.
void CQorBaseWindow::BeginSlide(int32_t state)
{
    mSliding = true;
    mState = state;
    mSlideTime = 0.0f;
    mSlideStart = GetHeight();
}

void CQorBaseWindow::SlideDown()
{
    // the HUD makes the window hidden: its first opening shows it
    if (IsSleeping())
        Show();
    BeginSlide(kOpen);
    SetOpenButtons(true);
    SetInstructionShown(false);
}

// Opens the window on a page. If it is open or opening already, only the page changes and no new
// slide starts.
void CQorBaseWindow::StartOpening(int32_t mode)
{
    if (mState != kOpen)
    {
        CQorSlidingDialog* info = VehicleInfo();
        if (info != nullptr && info->IsOpen())
        {
            // The vehicle info window has to slide out first; Update sees this flag and starts the
            // opening once that slide has ended.
            mPendingOpen = true;
            info->SlideOut();
        }
        else
            SlideDown();
    }
    // The page is recorded even while the opening is still waiting, so Toggle and the hint check
    // already see it as chosen.
    mOpenMode = mode;
}

// Leaves the open page: the window goes to half-open when something keeps it open, else to closed.
// forceClose overrides the keeping. If the target state is already set, no slide restarts.
void CQorBaseWindow::UpdateOpenState(bool forceClose)
{
    if (forceClose || !IsKeptOpen())
    {
        if (mState != kClosed)
        {
            BeginSlide(kClosed);
            mOpenMode = 0;
        }
    }
    else if (mState != kHalfOpen)
    {
        BeginSlide(kHalfOpen);
        mOpenMode = 0;
        SetOpenButtons(true);
        // At half-open the vehicle info window is drawn over this one; Update puts it back
        // underneath once a slide to closed has finished.
        if (CQorSlidingDialog* info = VehicleInfo())
            PlaceBeside(info, this, true);
    }
    // Undoes the hiding done by SlideDown, and runs even when the state did not change.
    SetInstructionShown(true);
}

void CQorBaseWindow::SetClosedImmediately(bool forceClose)
{
    // Ends a running slide first, else the next Update would overwrite the height set here.
    mSliding = false;
    mState = forceClose || !IsKeptOpen() ? kClosed : kHalfOpen;
    SetHeight(HeightOf(mState));
}

void CQorBaseWindow::SetHintMode(int32_t mode, float delay)
{
    // Repeating the current mode must not restart its delay.
    if (mode == mHintMode)
        return;
    mHintMode = mode;
    mHintDelay = delay;
    // Starting at minus the delay makes the first hint due at once: with a delay of 30 and a clock
    // at 5, Update computes 5 - (-30) = 35, which is at least 30. Later hints wait the full delay,
    // because Update resets the start while the page is open.
    mHintStart = -static_cast<double>(delay);
}

void CQorBaseWindow::Toggle()
{
    // Page 2 is the one toggled. With another page open, this switches to page 2 instead of
    // closing.
    if (mOpenMode == 2)
        UpdateOpenState(false);
    else
        StartOpening(2);
}

void CQorBaseWindow::ResetForGameStart()
{
    // Both keep-open values are cleared along with the forced close, so a later UpdateOpenState
    // does not bring the window to half-open on their account.
    mKeepOpen = 0;
    mKeepOpen2 = 0;
    mPendingOpen = false;
    mOpenMode = 0;
    SetClosedImmediately(true);
    SetOpenButtons(false);
    SetHintMode(0, 0.0f);
}

void CQorBaseWindow::Update()
{
    UINonModalDialog::Update();

    if (mPendingOpen)
    {
        CQorSlidingDialog* info = VehicleInfo();
        // While the other window is still moving, the whole rest of the update waits, including
        // this window's own slide and the neighbours' callback.
        if (info != nullptr && info->IsSliding())
            return;
        mPendingOpen = false;
        if (mState != kOpen)
        {
            // The vehicle info window may have been opened again in the meantime; it is sent out
            // once more and the wait goes on.
            if (info != nullptr && info->IsOpen())
            {
                mPendingOpen = true;
                info->SlideOut();
            }
            else
                SlideDown();
        }
        return;
    }

    if (mSliding)
    {
        const float target = HeightOf(mState);
        mSlideTime += FrameTime();
        // Linear interpolation by elapsed time: from 100 to 200, a quarter of kSlideTime gives 100
        // + 0.25 * 100 = 125. At 1 or beyond, the exact target is set, so a long frame cannot
        // overshoot.
        const float t = mSlideTime / kSlideTime;
        if (t >= 1.0f)
        {
            mSliding = false;
            SetHeight(target);
            // The close button stays up during a closing slide; the open button replaces it only
            // when the slide has ended.
            if (mState != kOpen)
                SetOpenButtons(false);
            if (mState == kClosed)
                if (CQorSlidingDialog* info = VehicleInfo())
                    PlaceBeside(info, this, false);
        }
        else
            SetHeight(mSlideStart + t * (target - mSlideStart));
    }
    else if (mHintMode != 0)
    {
        // Hints are considered only when no slide runs. The start moves along while the hinted
        // page is open, so the delay counts from the last frame it was seen open.
        const double now = Now();
        if (mOpenMode == mHintMode)
            mHintStart = now;
        else if (now - mHintStart >= static_cast<double>(mHintDelay))
        {
            StartOpening(mHintMode);
            if (mHintMode == 1)
            {
                QOR::Game* game = QOR::Game::GetInstance();
                if (EMission* mission = game != nullptr ? game->GetMission() : nullptr)
                    mission->PlayHintFile(BLWString(u"HINT_MAP"), BLWString());
            }
        }
    }

    // Called after the slide step, so the neighbours can follow the height of this frame.
    if (GetBaseWindowNeighbours().updateTickerAndObjectives)
        GetBaseWindowNeighbours().updateTickerAndObjectives();
    if (mOpenMode == 6)
        UpdateAwardRows();
}

void CQorBaseWindow::UpdateAwardRows()
{
    const double now = Now();
    // The rows are refreshed at most once per second of core time, not each frame.
    if (now - static_cast<double>(mAwardsTime) < 1.0)
        return;
    mAwardsTime = static_cast<float>(now);
    // one row for each connected player, in slot order; the rest hidden
    QOR::Game* game = QOR::Game::GetInstance();
    const BLWString awards = Localised(BLWString(u"ID_STATIC_AWARDS"));
    size_t row = 0;
    for (int32_t slot = 0; game != nullptr && row < mAwards.size(); ++slot)
    {
        const EPlayerInfo* player = game->GetPlayerSlot(slot);
        if (player == nullptr) // past the last slot
            break;
        if (!player->IsConnected())
            continue;
        // The row index advances only for connected players, so the rows have no gaps: with slots
        // 0 and 2 connected and 1 not, they fill rows 0 and 1.
        AwardRow& award = mAwards[row++];
        if (award.name != nullptr)
            award.name->SetText(player->GetName());
        if (award.stars != nullptr)
            award.stars->SetText(BLWString::Formatted(u"%d %s", player->GetStars(), awards.GetText()));
        SetShown(award.row, true);
    }
    for (; row < mAwards.size(); ++row)
        SetShown(mAwards[row].row, false);
}

UIElement* CQorBaseWindow::GetAwardRow(int32_t index) const
{
    return index >= 0 && index < kAwardRows ? mAwards[static_cast<size_t>(index)].row : nullptr;
}

UIStaticText* CQorBaseWindow::GetAwardName(int32_t index) const
{
    return index >= 0 && index < kAwardRows ? mAwards[static_cast<size_t>(index)].name : nullptr;
}

UIStaticText* CQorBaseWindow::GetAwardStars(int32_t index) const
{
    return index >= 0 && index < kAwardRows ? mAwards[static_cast<size_t>(index)].stars : nullptr;
}

bool CQorBaseWindow::WriteState(EArchive* archive) const
{
    // The record is one byte, then one integer. ReadState and the record written without a window
    // must keep this order and these sizes.
    return archive != nullptr && archive->WriteUChar(mKeepOpen) > 0 && archive->WriteInt(mOpenMode) > 0;
}

bool CQorBaseWindow::ReadState(EArchive* archive)
{
    uint8_t keepOpen = 0;
    int32_t mode = 0;
    // Both values go into locals first, so a failed read leaves the window unchanged.
    if (archive == nullptr || archive->ReadUChar(&keepOpen) <= 0 || archive->ReadInt(&mode) <= 0)
        return false;
    mKeepOpen = keepOpen;
    mPendingOpen = false;
    mSliding = false;
    if (mode != 0)
    {
        // With the state already at kOpen, StartOpening only records the page: a loaded game shows
        // the window open at once, without a slide or a wait for the vehicle info window.
        mState = kOpen;
        SetHeight(kOpenHeight);
        SetOpenButtons(true);
        StartOpening(mode);
    }
    else
    {
        mOpenMode = 0;
        mState = mKeepOpen != 0 ? kHalfOpen : kClosed;
        SetHeight(HeightOf(mState));
        SetOpenButtons(mState == kHalfOpen);
    }
    return true;
}

// The callbacks capture nothing and look the window up at each call, so they stay usable when it
// is destroyed or made anew. Without one they do nothing or answer false or 0, except the archive
// pair, which still handles its record.
void CQorBaseWindow::InstallHooks()
{
    InputHooks& input = GetInputHooks();
    input.hasBaseWindow = [] { return GetInstance() != nullptr; };
    input.baseWindowPage = []
    {
        const CQorBaseWindow* window = GetInstance();
        return window != nullptr ? window->GetOpenMode() : 0;
    };
    input.closeBaseWindowPage = []
    {
        if (CQorBaseWindow* window = GetInstance())
            window->UpdateOpenState(false);
    };
    input.openBaseWindowPage = [](int32_t page)
    {
        if (CQorBaseWindow* window = GetInstance())
            window->StartOpening(page);
    };
    // the focus is the hovered selectable: one of the objectives window's
    input.objectivesOwnFocus = []
    {
        const CQorObjectives* objectives = CQorObjectives::GetInstance();
        const UIManager* gui = UIManager::GetInstance();
        if (objectives == nullptr || gui == nullptr)
            return false;
        // The hovered element is usually a child deep inside, so the walk goes up through its
        // parents until it meets the objectives window or the top.
        for (const UIElement* element = gui->GetHot(); element != nullptr; element = element->GetParent())
        {
            if (element == objectives)
                return true;
        }
        return false;
    };
    GetSessionHooks().showTips = [](const BLWString& textId)
    {
        if (CQorBaseWindow* window = GetInstance())
            window->GetTipsScroller().ShowText(textId);
    };
    // A tutorial-style start: no page chosen, and the HUD's first-start
    // flag up until the next mission is loaded.
    GetGameHooks().prepareTutorialStart = []
    {
        if (CQorBaseWindow* window = GetInstance())
            window->ResetSelection();
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->SetFirstStart(true);
    };
    GetSessionHooks().clearFirstStart = []
    {
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->SetFirstStart(false);
    };
    SceneArchivePart& part = GetSaveGameHooks().baseWindow;
    part.write = [](EArchive* archive)
    {
        const CQorBaseWindow* window = GetInstance();
        if (window != nullptr)
            return window->WriteState(archive);
        // no window: the record of a closed one
        return archive != nullptr && archive->WriteUChar(0) > 0 && archive->WriteInt(0) > 0;
    };
    part.read = [](EArchive* archive)
    {
        if (CQorBaseWindow* window = GetInstance())
            return window->ReadState(archive);
        // The record has to be consumed even without a window, or whatever is read next would
        // start at the wrong place. The temporary window is the current instance until the return,
        // when its destructor clears the pointer again.
        CQorBaseWindow scratch;
        return scratch.ReadState(archive);
    };
}

void CQorBaseWindow::RemoveHooks()
{
    InputHooks& input = GetInputHooks();
    input.hasBaseWindow = nullptr;
    input.baseWindowPage = nullptr;
    input.closeBaseWindowPage = nullptr;
    input.openBaseWindowPage = nullptr;
    input.objectivesOwnFocus = nullptr;
    GetSaveGameHooks().baseWindow = SceneArchivePart();
    GetSessionHooks().showTips = nullptr;
    GetGameHooks().prepareTutorialStart = nullptr;
    GetSessionHooks().clearFirstStart = nullptr;
}

bool CQorBaseWindow::HooksInstalled()
{
    const InputHooks& input = GetInputHooks();
    // One empty hook is enough for false, so a partial installation does not count as installed.
    return input.hasBaseWindow && input.baseWindowPage && input.closeBaseWindowPage &&
           input.openBaseWindowPage && input.objectivesOwnFocus &&
           GetSaveGameHooks().baseWindow.IsInstalled() && GetSessionHooks().showTips &&
           GetGameHooks().prepareTutorialStart && GetSessionHooks().clearFirstStart;
}

// ---- Quest rows

bool CQorQuestsBox::Create(UIElement* window)
{
    // Only a missing window is a failure; rows absent from the layout stay null and the result is
    // still true.
    if (window == nullptr)
        return false;
    mBox = Find(window, "boxQuests");
    for (int32_t i = 0; i < kRows; ++i)
    {
        Row& row = mRows[static_cast<size_t>(i)];
        row.text = Find(window, BLString::Formatted("q_text%d", i).GetText());
        row.button = Find(window, BLString::Formatted("q_button%d", i).GetText());
        row.buy = Find(window, BLString::Formatted("q_buy%d", i).GetText());
        Disable(row.button);
    }
    // The layout may override the normal quest colour. Without the define or its "color"
    // attribute, mNormalColor keeps its value; otherwise it is filled in the order red, green,
    // blue, alpha.
    if (UIDefine* define = window->FindDefine(BLString("defQuestColorNormal"), true))
        if (const char16_t* text = define->GetAttribute(u"color"))
        {
            BLColor color;
            color.FromString(text);
            mNormalColor[0] = color.GetRed();
            mNormalColor[1] = color.GetGreen();
            mNormalColor[2] = color.GetBlue();
            mNormalColor[3] = color.GetAlpha();
        }
    return true;
}
