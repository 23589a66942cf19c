/*
 * Runs the HUD window that lists the campaign mission's objectives or the freeplay incidents, and
 * in network games shares its space with a chat box. Create loads the layout and looks up the
 * elements, a set-up method picks the mode, and UpdateContent refills the rows while the window is
 * open. Incidents enter at the front of mEntries through AddEntry, change state by key, and are
 * drawn from mScroll onwards once mDirty is set. The window opens either whole or as a short peek,
 * and mPeeking tells which of the two slides is in force. Detach nulls the element pointers but
 * leaves entries and chat lines alone, so element access has to allow for null.
 */
#include "gui/hud/QorObjectives.h"

#include "game/controller/Game.h"
#include "game/events/MPChatEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPolygon.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionVariables.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/hud/HudHelpers.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/SupervisorPlayer.h"
#include "gui/hud/VehicleBrowser.h"
#include "render/TextManager.h"
#include "ui/UIDefine.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

// The instance constructed last; the destructor clears it only when it still points at the dying
// object.
CQorObjectives* g_objectives = nullptr;

// Indexed by the same values as mColours, so the order here has to match the Colour enumerators.
constexpr const char* kColourDefines[CQorObjectives::kColourCount] = {
    "defObjectiveColorMission", "defRunningColorNormal",     "defRunningColorHighlighted",
    "defFailedColorNormal",     "defFailedColorHighlighted", "defSolvedColorNormal",
    "defSolvedColorHighlighted"};

// A saved entry holds at least eight ints, a three-float vector and an
// empty text.
constexpr int64_t kMinSavedEntry = 8 * 4 + 3 * 4 + 4;

UIBase* Find(UIContainer& dialog, const char* id)
{
    return dialog.FindById(BLString(id));
}

UIBase* FindIndexed(UIContainer& dialog, const char* format, int32_t index)
{
    char id[48];
    std::snprintf(id, sizeof(id), format, index);
    return dialog.FindById(BLString(id));
}

// Gives null both for a missing element and for one of another type, so a changed layout leaves a
// null member instead of a wrongly typed one.
template <typename T>
T* As(UIBase* base)
{
    return dynamic_cast<T*>(base);
}

// Accepts null, which lets the callers pass looked-up elements without testing each one.
void ShowIf(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

void Enable(UISelectable* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

bool NetworkGame()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

// Without a string list the result is a reference to the argument itself, so the argument must
// outlive the result.
const BLWString& Localised(const BLWString& textId)
{
    const StringsMetaList* strings = StringsMetaList::GetInstance();
    return strings != nullptr ? strings->Lookup(textId) : textId;
}

// A null button is ruled out first, otherwise it would equal an empty hot element and count as
// hovered.
bool Hovered(const UISelectable* button)
{
    const UIManager* manager = UIManager::GetInstance();
    return manager != nullptr && button != nullptr && manager->GetHot() == button;
}

} // namespace

CQorObjectives::CQorObjectives()
{
    mColours.fill(BLColor::White());
    g_objectives = this;
}

CQorObjectives::~CQorObjectives()
{
    // A newer window may have registered itself meanwhile; its registration must survive the end
    // of this one.
    if (g_objectives == this)
        g_objectives = nullptr;
    // The ticker holds a pointer to its host, so it has to be released here, but only if no other
    // host took over.
    CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
    if (ticker != nullptr && ticker->GetHost() == this)
        ticker->SetHost(nullptr);
}

CQorObjectives* CQorObjectives::GetInstance()
{
    return g_objectives;
}

UISelectable* CQorObjectives::GetButton(const char* id) const
{
    return As<UISelectable>(const_cast<CQorObjectives*>(this)->FindById(BLString(id)));
}

// ---------------------------------------------------------------- create

void CQorObjectives::FindElements()
{
    // Looks every element up by its layout id. This has to follow a successful Load, and whatever
    // is not found stays null.
    mBoxObjectives = As<UIElement>(Find(*this, "boxObjectives"));
    mChatBox = As<UIElement>(Find(*this, "chatBox"));
    mBtnOpen = As<UISelectable>(Find(*this, "btnOpen"));
    mBtnClose = As<UISelectable>(Find(*this, "btnClose"));
    mBtnChat = As<UISelectable>(Find(*this, "BtnChat"));
    mBtnObjectives = As<UISelectable>(Find(*this, "BtnObjectives"));
    mTextBox = As<UIStaticText>(Find(*this, "textBox"));
    mInput = As<UITextEdit>(Find(*this, "input"));
    // the host relays no longer line
    if (mInput != nullptr)
        mInput->SetMaxTextLength(kMPChatLineMaxLength);
    mBtnAgain = As<UISelectable>(Find(*this, "BtnAgain"));
    mHeadline = As<UIStaticText>(Find(*this, "text"));
    mBackgroundSingle = As<UIElement>(Find(*this, "backgroundSingle"));
    mBackgroundTeam = As<UIElement>(Find(*this, "backgroundTeam"));
    mMainText = As<UIStaticText>(Find(*this, "ob_maintext"));
    // Campaign rows exist twice, as a set of six and a set of three, and both share the six check
    // boxes. UpdateCampaignRows chooses the set by the number of objectives.
    for (int32_t i = 0; i < 6; ++i)
    {
        const auto at = static_cast<size_t>(i);
        mCheck[at] = As<UIToggleButton>(FindIndexed(*this, "ob_button%d", i));
        mVis6Text[at] = As<UIStaticText>(FindIndexed(*this, "ob_text_vis6_%d", i));
        mVis6Button[at] = As<UISelectable>(FindIndexed(*this, "btnSelect_vis6_%d", i));
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        const auto at = static_cast<size_t>(i);
        mVis3Text[at] = As<UIStaticText>(FindIndexed(*this, "ob_text_vis3_%d", i));
        mVis3Button[at] = As<UISelectable>(FindIndexed(*this, "btnSelect_vis3_%d", i));
    }
    // The freeplay rows are a third set, used for the incident list alone.
    for (int32_t i = 0; i < kVisibleRows; ++i)
    {
        const auto at = static_cast<size_t>(i);
        mFPText[at] = As<UIStaticText>(FindIndexed(*this, "obFP_text_vis3_%d", i));
        mFPButton[at] = As<UISelectable>(FindIndexed(*this, "btnFPSelect_vis3_%d", i));
    }
}

void CQorObjectives::ReadColours()
{
    for (int32_t i = 0; i < kColourCount; ++i)
    {
        // White is set first, so a missing define or one without a "color" attribute leaves
        // readable text.
        mColours[static_cast<size_t>(i)] = BLColor::White();
        UIDefine* define = FindDefine(BLString(kColourDefines[i]), false);
        const char16_t* value = define != nullptr ? define->GetAttribute(u"color") : nullptr;
        if (value != nullptr)
            mColours[static_cast<size_t>(i)].FromString(value);
    }
}

bool CQorObjectives::Create()
{
    // Nothing below may run without a layout, and the ticker is not bound to a window that failed
    // to load.
    if (!Load(kLayout))
        return false;
    FindElements();
    if (mHeadline != nullptr)
        mHeadline->SetTextId(BLWString(u"ID_HEADLINE_OBJECTIVES"));
    mTab = 0;
    mPeeking = false;
    float x = 0.0f;
    float y = 0.0f;
    GetCenteredPosition(kWidth, kHeight, x, y);
    // The open place is at y 0 and the closed one at kClosedY, both at the same centred x, so the
    // window moves only vertically.
    SetSlide(x, 0.0f, x, kClosedY, kSlideTime, false);
    ShowIf(mMainText, false);
    for (UIToggleButton* check : mCheck)
    {
        // The check boxes merely display whether an objective is done, so the player must not be
        // able to toggle them.
        Enable(check, false);
        ShowIf(check, false);
    }
    ReadColours();

    const QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // Gives the three-row set its first contents; UpdateCampaignRows later decides whether three
    // or six rows are used.
    if (mission != nullptr && mMode == Mode::kCampaign)
    {
        const auto& list = mission->GetObjectives().GetObjectives();
        int32_t row = 0;
        for (auto* node = list.First(); node != nullptr; node = list.Next(node))
        {
            const MissionObjective* objective = node->mValue;
            if (row >= 3)
                break;
            if (mVis3Text[static_cast<size_t>(row)] != nullptr && objective != nullptr)
                mVis3Text[static_cast<size_t>(row)]->SetText(objective->GetText());
            if (mCheck[static_cast<size_t>(row)] != nullptr && objective != nullptr)
                mCheck[static_cast<size_t>(row)]->SetChecked(objective->IsDone());
            ++row;
        }
    }
    ShowIf(mBtnClose, false);
    ShowIf(mBtnOpen, true);
    // the layout holds both backgrounds; drawn one over the other their
    // transparencies add up to a near-black box over the view
    UpdateTabs();

    if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
    {
        // The first Create makes the full binding; a later Create, after the layout was loaded
        // again, only ties the ticker to the new dialog. mTickerBound therefore stays set through
        // Detach.
        if (!mTickerBound)
            ticker->Bind(this, this);
        else
            ticker->BindToDialog(this);
        ticker->SetHost(this);
        mTickerBound = true;
    }
    return true;
}

void CQorObjectives::Detach()
{
    // The base class detaches first; the pointers below refer to elements of the old layout and
    // must not be used until FindElements has run again.
    CQorSlidingDialog::Detach();
    mBoxObjectives = mChatBox = mBackgroundSingle = mBackgroundTeam = nullptr;
    mBtnOpen = mBtnClose = mBtnChat = mBtnObjectives = mBtnAgain = nullptr;
    mTextBox = mHeadline = mMainText = nullptr;
    mInput = nullptr;
    mCheck.fill(nullptr);
    mVis6Text.fill(nullptr);
    mVis6Button.fill(nullptr);
    mVis3Text.fill(nullptr);
    mVis3Button.fill(nullptr);
    mFPText.fill(nullptr);
    mFPButton.fill(nullptr);
}

// ---------------------------------------------------------------- frame

void CQorObjectives::Update()
{
    CQorSlidingDialog::Update();
    // The rows are refreshed here only while CQorBaseWindow does not drive its neighbours;
    // otherwise this method leaves UpdateContent to be called from outside.
    if (!CQorBaseWindow::DrivesNeighbours())
        UpdateContent();
}

void CQorObjectives::UpdateContent()
{
    // A closed window skips the work. mDirty is not touched, so changes made meanwhile are drawn
    // once it is open.
    if (QOR::Game::GetInstance() == nullptr || !IsOpen())
        return;
    if (mMode == Mode::kFreeplay)
        UpdateIncidentRows();
    else
        UpdateCampaignRows();
}

void CQorObjectives::UpdateIncidentRows()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    // An empty list returns before any row is touched; SetupFreeplay blanks the row texts itself
    // for that reason.
    if (freeplay == nullptr || !mDirty || mEntries.empty())
        return;
    const bool namesOnly = freeplay->GetSubMode() == EFreeplay::kMissions;
    const int32_t rows = std::min<int32_t>(kVisibleRows, static_cast<int32_t>(mEntries.size()));
    // Rows are stacked by measured text height, so a taller text pushes the later ones down. With
    // texts 20 high the rows start at 5, 28 and 51.
    float y = 5.0f;
    for (int32_t row = 0; row < kVisibleRows; ++row)
    {
        UIStaticText* text = mFPText[static_cast<size_t>(row)];
        UISelectable* button = mFPButton[static_cast<size_t>(row)];
        // Entry 0 is the newest, so with mScroll at 2 the second row (row 1) shows entry 3.
        const int32_t index = mScroll + row;
        if (row >= rows || index >= static_cast<int32_t>(mEntries.size()))
            continue;
        const ObjectiveEntry& entry = mEntries[static_cast<size_t>(index)];
        const BLWString& name = Localised(entry.textId);
        // The missions sub-mode shows the bare name; otherwise the time of the entry comes first,
        // padded to two digits, as in "07:05 name".
        BLWString line =
            namesOnly ? name
                      : BLWString::Formatted(u"%02d:%02d %s", entry.hour, entry.minute, name.GetText());
        // State 1 is solved, 2 is failed and anything else counts as running; hovering the row's
        // button picks the highlighted variant of that colour.
        const bool hot = Hovered(button);
        Colour colour = hot ? kColourRunningHighlighted : kColourRunning;
        if (entry.state == 1)
            colour = hot ? kColourSolvedHighlighted : kColourSolved;
        else if (entry.state == 2)
            colour = hot ? kColourFailedHighlighted : kColourFailed;
        if (button != nullptr)
        {
            // Only a running incident has a tooltip. Its text id is the entry's own id with
            // "_TOOLTIP" added, so ID_X asks for ID_X_TOOLTIP.
            button->SetTooltip(entry.state == 0 ? BLWString::Formatted(u"%s_TOOLTIP", entry.textId.GetText())
                                                : BLWString());
            // Hiding the button of a solved incident also takes away the click that flies the
            // camera there; failed ones keep it.
            ShowIf(button, entry.state != 1);
            button->SetPosX(10.0f, false, true);
            button->SetPosY(y, false, true);
        }
        if (text != nullptr)
        {
            text->SetText(line);
            text->SetTextColor(mColours[colour]);
            text->Show();
            text->SetPosX(10.0f, false, true);
            text->SetPosY(y, false, true);
            y += text->GetTextHeight() + 3.0f;
        }
    }
}

void CQorObjectives::UpdateCampaignRows()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    if (mission == nullptr)
        return;
    const auto& objectives = mission->GetObjectives().GetObjectives();
    // At most six objectives are shown, because there are only six check boxes and six texts in
    // the larger set.
    const int32_t count = std::min<int32_t>(6, objectives.GetCount());
    // Three objectives use the three-row set, four already switch to the six-row set.
    const bool six = count >= 4;
    int32_t row = 0;
    for (auto* node = objectives.First(); node != nullptr; node = objectives.Next(node))
    {
        const MissionObjective* objective = node->mValue;
        if (row >= count || objective == nullptr)
            break;
        UIStaticText* text = six ? mVis6Text[static_cast<size_t>(row)]
                                 : (row < 3 ? mVis3Text[static_cast<size_t>(row)] : nullptr);
        if (text != nullptr)
        {
            text->SetText(objective->GetText());
            text->Show();
        }
        if (UIToggleButton* check = mCheck[static_cast<size_t>(row)])
        {
            check->SetChecked(objective->IsDone());
            check->Show();
        }
        ++row;
    }
    // Hides what this count does not use. With 2 objectives that is the whole six-row set, checks
    // 2 to 5 and row 2 of the three-row set; with 4 it is six-row texts 4 and 5, checks 4 and 5
    // and the whole three-row set.
    for (int32_t i = 0; i < 6; ++i)
    {
        const auto at = static_cast<size_t>(i);
        if (!six || i >= count)
            ShowIf(mVis6Text[at], false);
        if (i >= count)
            ShowIf(mCheck[at], false);
        if (i < 3 && (six || i >= count))
            ShowIf(mVis3Text[at], false);
    }
}

// ---------------------------------------------------------------- incidents

void CQorObjectives::AddEntry(const BLWString& textId, const float position[4], int32_t objectId, int32_t key)
{
    // Stamps the entry with the scene's time of day; without a scene the times keep the entry's
    // defaults.
    ObjectiveEntry entry;
    entry.textId = textId;
    if (const EScene* scene = EScene::GetInstance())
    {
        const SceneTime& time = scene->GetTimeOfDay();
        entry.hour = time.hours;
        entry.minute = time.minutes;
        entry.second = time.seconds;
    }
    // The caller's array must hold four floats. A null position leaves the entry's default place.
    if (position != nullptr)
        std::copy(position, position + 4, entry.position);
    // FlyToRow prefers this object's current place over the stored position; a negative id means
    // there is no object.
    entry.objectId = objectId;
    entry.key = key;
    AddEntry(std::move(entry));
}

void CQorObjectives::AddEntry(ObjectiveEntry entry)
{
    // Whatever the caller filled in, a new entry starts as running with no value.
    entry.state = 0;
    entry.value = 0;
    entry.reserved = 0;
    // Newest first: the list grows at the front, so going over kMaxEntries drops the oldest entry
    // at the back.
    mEntries.push_front(std::move(entry));
    if (static_cast<int32_t>(mEntries.size()) > kMaxEntries)
        mEntries.pop_back();
    // Scroll works with this count, so it is capped in the same way as the list itself.
    mListCount = std::min(mListCount + 1, kMaxEntries);
    // Returns to the top so that the new entry is among the visible rows.
    mScroll = 0;
    mDirty = true;
    // A closed window announces the entry by peeking; an open one just redraws.
    if (!IsOpen())
        Peek();
}

bool CQorObjectives::SetEntryState(int32_t key, bool solved, int32_t value)
{
    bool found = false;
    // The search goes on after a hit, so all entries that share the key change together. The
    // result is false when none has it.
    for (ObjectiveEntry& entry : mEntries)
    {
        if (entry.key == key)
        {
            entry.state = solved ? 1 : 2;
            entry.value = value;
            found = true;
        }
    }
    mDirty = true;
    return found;
}

// ---------------------------------------------------------------- sliding

void CQorObjectives::Peek()
{
    // Brings back the contents that SlideOutWhole hid, before the window becomes visible.
    UpdateTabs();
    mPeeking = true;
    const float x = GetOpenX();
    // Only the open place differs from the full slide: it ends at kPeekY, so just part of the
    // window comes into view.
    SetSlide(x, kPeekY, x, kClosedY, kSlideTime, true);
    // the placement follows the slide from where the window stands
    SnapClosed();
    SlideIn(0.0f);
    // The open button stays although the window is out, because a click on it is what turns the
    // peek into the whole window.
    ShowIf(mBtnOpen, true);
    ShowIf(mBtnClose, false);
}

void CQorObjectives::RestoreFromPeek()
{
    if (!mPeeking)
        return;
    // SlideOutWhole leaves the flag set, so a window that closed from a peek also gets its full
    // slide back here on the next ToggleOpen.
    mPeeking = false;
    const float x = GetOpenX();
    SetSlide(x, 0.0f, x, kClosedY, kSlideTime, true);
    // Translates the peek place into progress on the longer slide, so that the movement goes on
    // from there. If kPeekY were minus a quarter of kHeight, the progress would be 0.75.
    SetProgress(1.0f - (-kPeekY) / kHeight);
}

void CQorObjectives::SlideInWhole()
{
    // the window and a department's vehicle browser do not stand open
    // together: the first open browser makes room
    for (VehicleBrowser* browser : VehicleBrowser::GetAll())
    {
        if (browser->IsAttached() && browser->IsOpen())
        {
            browser->SlideOut();
            break;
        }
    }
    SlideIn(0.0f);
    // The two buttons take turns: close while the window is wholly open, open otherwise.
    ShowIf(mBtnOpen, false);
    ShowIf(mBtnClose, true);
    UpdateTabs();
}

void CQorObjectives::SlideClosed()
{
    SlideOut();
    ShowIf(mBtnClose, false);
    ShowIf(mBtnOpen, true);
}

void CQorObjectives::SlideOutWhole()
{
    SlideClosed();
    // The contents are hidden as well as slid away; UpdateTabs shows the right ones again when the
    // window next peeks or opens.
    ShowIf(mBoxObjectives, false);
    ShowIf(mChatBox, false);
    ShowIf(mHeadline, false);
    ShowIf(mBtnChat, false);
    ShowIf(mBtnObjectives, false);
}

void CQorObjectives::ToggleOpen()
{
    // a peeking window opens all the way
    const bool wasPeeking = mPeeking;
    // This clears mPeeking, which is why its value is saved first. Without the saved value a
    // peeking window would count as open and close instead of opening fully.
    RestoreFromPeek();
    // Once the player has used the button, the window no longer counts as opened for the ticker.
    mOpenedForTicker = false;
    if (IsOpen() && !wasPeeking)
        SlideOutWhole();
    else
        SlideInWhole();
}

void CQorObjectives::OpenTickerView()
{
    mOpenedForTicker = true;
    Peek();
}

void CQorObjectives::CloseTickerView()
{
    // Closes nothing but a peek that the ticker no longer wants; a window the player opened wholly
    // stays.
    if (mPeeking && !mWantedByTicker)
    {
        mOpenedForTicker = false;
        SlideOutWhole();
    }
}

void CQorObjectives::CloseForTicker()
{
    // Unlike CloseTickerView this does not ask mWantedByTicker, but a wholly open window stays
    // here too.
    mOpenedForTicker = false;
    if (mPeeking)
        SlideOutWhole();
}

// ---------------------------------------------------------------- tabs

void CQorObjectives::UpdateTabs()
{
    if (NetworkGame())
    {
        // Tab 0 is the objectives and 1 the chat. The button of the current tab is disabled, so
        // only the other one can be clicked.
        const bool chat = mTab == 1;
        ShowIf(mBoxObjectives, !chat);
        ShowIf(mChatBox, chat);
        ShowIf(mBtnChat, true);
        Enable(mBtnChat, !chat);
        ShowIf(mBtnObjectives, true);
        Enable(mBtnObjectives, chat);
        // Showing the chat tab hands the keyboard to the input field, also when a peek or a full
        // opening brings the tab back.
        if (chat && mInput != nullptr)
            mInput->StartEditing();
        ShowIf(mHeadline, false);
        ShowIf(mBackgroundSingle, false);
        ShowIf(mBackgroundTeam, true);
        return;
    }
    // Outside network games there is no chat, so mTab is ignored and both tab buttons are hidden.
    ShowIf(mBackgroundSingle, true);
    ShowIf(mHeadline, true);
    ShowIf(mBoxObjectives, true);
    ShowIf(mBackgroundTeam, false);
    ShowIf(mBtnChat, false);
    ShowIf(mBtnObjectives, false);
    ShowIf(mChatBox, false);
}

void CQorObjectives::ResetTabs()
{
    ClearChat();
    mTab = 0;
    ShowIf(mBoxObjectives, true);
    ShowIf(mChatBox, false);
    if (mInput != nullptr)
    {
        // Editing ends before the field is hidden, so that a field nobody sees does not keep the
        // keyboard.
        mInput->StopEditing();
        mInput->Hide();
    }
    ShowIf(mBtnChat, true);
    Enable(mBtnChat, true);
    Enable(mBtnObjectives, false);
}

void CQorObjectives::OpenChatInput(float value)
{
    // A value of zero or less is ignored, and so is the call outside a network game.
    if (value <= 0.0f || !NetworkGame() || mInput == nullptr)
        return;
    mInput->Show();
    mInput->StartEditing();
}

// ---------------------------------------------------------------- set-ups

void CQorObjectives::EmptyList()
{
    // The count and the scroll offset describe the list, so they are reset together with it; an
    // old offset could point past the end of a new list.
    mEntries.clear();
    mListCount = 0;
    mScroll = 0;
}

void CQorObjectives::SetupFreeplay()
{
    mMode = Mode::kFreeplay;
    EmptyList();
    // Clears away both campaign sets and the check boxes, since they share the window with the
    // incident rows.
    for (size_t i = 0; i < 6; ++i)
    {
        if (mVis6Text[i] != nullptr)
            mVis6Text[i]->SetText(BLWString());
        ShowIf(mVis6Text[i], false);
        ShowIf(mVis6Button[i], false);
        Enable(mCheck[i], false);
        ShowIf(mCheck[i], false);
        if (i < 3)
        {
            if (mVis3Text[i] != nullptr)
                mVis3Text[i]->SetText(BLWString());
            ShowIf(mVis3Text[i], false);
            ShowIf(mVis3Button[i], false);
        }
    }
    for (size_t i = 0; i < kVisibleRows; ++i)
    {
        if (mFPText[i] != nullptr)
            mFPText[i]->SetText(BLWString());
        if (mFPButton[i] != nullptr)
        {
            // Old tooltips would otherwise remain on rows that have no incident yet, because
            // UpdateIncidentRows skips an empty list.
            mFPButton[i]->SetTooltip(BLWString());
            mFPButton[i]->Enable();
            mFPButton[i]->Show();
        }
    }
    mDirty = true;
    SetLastHint(BLWString(), false);
    ClearChat();
}

void CQorObjectives::SetupFreeplayCampaign()
{
    // Uses the same incident list as SetupFreeplay but resets only the data and the slide buttons;
    // the row elements stay as they are.
    mMode = Mode::kFreeplay;
    EmptyList();
    ShowIf(mBtnClose, false);
    ShowIf(mBtnOpen, true);
    mDirty = true;
    SetLastHint(BLWString(), false);
    ClearChat();
}

void CQorObjectives::SetupCampaign()
{
    mMode = Mode::kCampaign;
    EmptyList();
    ShowIf(mBtnClose, false);
    ShowIf(mBtnOpen, true);
    const BLColor white = BLColor::White();
    // Shows the campaign elements for all rows; UpdateCampaignRows then hides the texts and checks
    // that the mission's objectives do not fill.
    for (size_t i = 0; i < 6; ++i)
    {
        if (mVis6Text[i] != nullptr)
            mVis6Text[i]->SetTextColor(white);
        Enable(mVis6Button[i], true);
        ShowIf(mVis6Button[i], true);
        ShowIf(mCheck[i], true);
        if (i < 3)
        {
            if (mVis3Text[i] != nullptr)
                mVis3Text[i]->SetTextColor(white);
            Enable(mVis3Button[i], true);
            ShowIf(mVis3Button[i], true);
        }
    }
    // The incident rows are disabled as well as hidden, so they neither show nor take clicks in
    // the campaign.
    for (size_t i = 0; i < kVisibleRows; ++i)
    {
        if (mFPText[i] != nullptr)
        {
            mFPText[i]->SetText(BLWString());
            mFPText[i]->Hide();
        }
        Enable(mFPButton[i], false);
        ShowIf(mFPButton[i], false);
    }
    SetLastHint(BLWString(), false);
    ClearChat();
}

void CQorObjectives::SetMainText(const char* textId)
{
    if (textId == nullptr || mMainText == nullptr)
        return;
    mMainText->SetTextId(BLWString(textId));
}

// ---------------------------------------------------------------- chat

void CQorObjectives::ClearChat()
{
    // The number of lines is fixed, so clearing blanks them instead of removing them.
    for (BLWString& line : mChatLines)
        line = BLWString();
    if (mTextBox != nullptr)
        mTextBox->SetText(BLWString());
}

void CQorObjectives::SetChatMeasure(std::function<float(const BLWString&)> measure)
{
    // Replaces the text manager's measuring in MeasureChat; an empty function brings that back.
    mChatMeasure = std::move(measure);
}

float CQorObjectives::MeasureChat(const BLWString& text) const
{
    if (mChatMeasure)
        return mChatMeasure(text);
    TextManager* texts = TextManager::GetInstance();
    // Zero width makes BreakChatLine treat every line as fitting, so it stays in one piece.
    if (mTextBox == nullptr || texts == nullptr)
        return 0.0f;
    // The text manager measures with its current settings, so font, scale and spacing must first
    // be those of the text box, or lines would break at the wrong place. The settings stay changed
    // afterwards.
    texts->SetCurrentFont(texts->GetFont(mTextBox->GetFont()));
    texts->SetTextScale(mTextBox->GetTextHeightFactor());
    texts->SetCharSpacing(mTextBox->GetCharSpaceH());
    return texts->GetTextWidth(text);
}

std::deque<BLWString> CQorObjectives::BreakChatLine(const BLWString& line) const
{
    std::deque<BLWString> pieces;
    const float room = mTextBox != nullptr ? mTextBox->GetWidth() : 0.0f;
    // Without a usable width, or when the whole line fits, there is nothing to break.
    if (room <= 0.0f || MeasureChat(line) <= room)
    {
        pieces.push_back(line);
        return pieces;
    }
    const int32_t length = line.Length();
    BLWString piece;
    int32_t start = 0;
    // Fills each piece with as many words as fit. With room for "aa bb", the line "aa bb cc"
    // becomes "aa bb" and "cc".
    while (start < length)
    {
        int32_t end = start;
        while (end < length && line.GetAt(end) != u' ')
            ++end;
        BLWString word = line.Mid(start, end - start);
        BLWString tried = piece.IsEmpty() ? word : piece + u" " + word;
        // The test for an empty piece keeps a single word wider than the box whole; without it an
        // empty piece would be pushed first.
        if (!piece.IsEmpty() && MeasureChat(tried) > room)
        {
            pieces.push_back(piece);
            piece = word;
        }
        else
        {
            piece = tried;
        }
        // Skips the space itself, so a break swallows it.
        start = end + 1;
    }
    // A line of nothing but spaces leaves the piece empty; it is still pushed, so the result has
    // at least one element and back() is valid.
    if (!piece.IsEmpty() || pieces.empty())
        pieces.push_back(piece);
    // Added after the measuring, so the mark has no influence on where the line breaks. An
    // unbroken line does not get it.
    if (pieces.size() > 1)
        pieces.back() = BLWString(u"\u00a7(6)") + pieces.back();
    return pieces;
}

void CQorObjectives::ShowChatLines()
{
    if (mTextBox == nullptr)
        return;
    BLWString shown;
    // Blank lines are written too, which keeps the newest line at the bottom even when little has
    // been said.
    for (const BLWString& line : mChatLines)
    {
        shown += line;
        shown += u" \n";
    }
    mTextBox->SetText(shown);
}

void CQorObjectives::AddChatLine(const BLWString& sender, const BLWString& text)
{
    // Sender and text are formatted before breaking, so the sender's name takes up room in the
    // first piece.
    std::deque<BLWString> pieces = BreakChatLine(FormatChatLine(sender, text));
    // A message longer than the whole box keeps its end and loses its beginning.
    while (pieces.size() > static_cast<size_t>(kChatLines))
        pieces.pop_front();
    const size_t shift = pieces.size();
    for (size_t i = 0; i + shift < mChatLines.size(); ++i)
        mChatLines[i] = mChatLines[i + shift];
    for (size_t i = 0; i < shift; ++i)
        mChatLines[mChatLines.size() - shift + i] = pieces[i];
    ShowChatLines();
}

// ---------------------------------------------------------------- hints

void CQorObjectives::SetLastHint(const BLWString& name, bool isSupervisor)
{
    // Remembers what PlayHintAgain repeats; the set-up methods pass an empty name, which leaves
    // nothing to repeat.
    mLastHint = name;
    mLastHintIsSupervisor = isSupervisor;
}

void CQorObjectives::PlayHintAgain()
{
    SupervisorPlayer* player = SupervisorPlayer::GetInstance();
    // A hint that is still playing is not interrupted or started a second time.
    if (mLastHint.IsEmpty() || player == nullptr || player->IsBusy())
        return;
    // A supervisor entry is played by its name alone; other hints also need their voice file,
    // whose path is built from the same name.
    if (mLastHintIsSupervisor)
        player->Play(mLastHint);
    else
        player->PlayHint(mLastHint,
                         BLWString::Formatted(u"lang:Audio/FX/Voices/Hints/%s.wav", mLastHint.GetText()));
}

// ---------------------------------------------------------------- events

void CQorObjectives::Scroll(int32_t kind)
{
    // Campaign rows do not scroll, and neither does a list that fits into the visible rows.
    if (mMode != Mode::kFreeplay || mListCount <= kVisibleRows)
        return;
    if (kind == kUIEventGame1000)
    {
        // Towards the newer entries, stopping at the front of the list.
        if (mScroll > 0)
            --mScroll;
        mLastScroll = -1;
    }
    else if (kind == kUIEventGame1001)
    {
        // Stops when the last entry is in the last row: with three visible rows and five entries
        // the offset ends at 2.
        if (mScroll + kVisibleRows < mListCount)
            ++mScroll;
        mLastScroll = 1;
    }
    mDirty = true;
}

void CQorObjectives::FlyToRow(int32_t row)
{
    // The row counts from the scroll offset, just as in UpdateIncidentRows, so the click reaches
    // the entry the player sees.
    const int32_t index = mScroll + row;
    if (row < 0 || index >= static_cast<int32_t>(mEntries.size()))
        return;
    EScene* scene = EScene::GetInstance();
    ESceneCamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    const ObjectiveEntry& entry = mEntries[static_cast<size_t>(index)];
    // The stored place is the fallback for entries without an object and for objects that are gone
    // or hidden.
    kit::Vector target(entry.position[0], entry.position[1], entry.position[2]);
    if (EGenericObject* object = entry.objectId >= 0 ? scene->GetGenericObject(entry.objectId) : nullptr;
        object != nullptr && !object->IsHidden())
    {
        target = object->GetPosition();
        // For a person sitting in a vehicle the vehicle's place is used.
        if (auto* person = dynamic_cast<EPerson*>(object);
            person != nullptr && person->GetVehicle() != nullptr)
            target = person->GetVehicle()->GetPosition();
    }
    kit::Vector rotation = camera->GetOrientation();
    const EPolygon& bounds = scene->GetEffectiveBounds();
    // Targets inside or within 500 of the scene's bounds are viewed with the camera's alternative
    // pitch; farther out the present one is kept.
    if (bounds.GetDistance(target, true, nullptr) <= 500.0f)
        rotation.y = camera->GetAlternativePitch();
    kit::Vector direction = camera->GetLookAtPoint() - camera->GetPosition();
    const float length = direction.Length();
    // Scaled to length 1 so that the 2000 below is a true distance; the test avoids a division by
    // zero when both points coincide.
    if (length > 0.0f)
        direction = direction * (1.0f / length);
    // Estimates where the camera would stand, 2000 back from the target along the present view. If
    // it is already within 50 of that point, no flight starts.
    const kit::Vector position = target - direction * 2000.0f;
    if ((position - camera->GetPosition()).Length() <= 50.0f)
        return;
    // Flights still waiting would otherwise run before this one, so the latest click replaces
    // them.
    scene->ClearCameraFlights();
    scene->AddCameraFlight(target, rotation, 1.0f, false, false);
}

bool CQorObjectives::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    // Counts as handled even when the list could not scroll any further.
    if (kind == kUIEventGame1000 || kind == kUIEventGame1001)
    {
        Scroll(kind);
        return true;
    }
    // The test for a null source matters, since mInput itself can be null and would then compare
    // equal.
    if (kind == kUIEventTextEdit11 && source != nullptr && source == mInput)
    {
        const BLWString text = mInput->GetText();
        if (!text.IsEmpty())
        {
            const QOR::Game* game = QOR::Game::GetInstance();
            // The line is only sent here; this handler does not put it into the chat box itself.
            QORInterface::SendChatLine(game != nullptr ? game->GetLocalPlayerName() : BLWString(), text);
            mInput->SetText(BLWString());
        }
        // the field gives the keyboard back to the game
        mInput->StopEditing();
        mInput->Hide();
        return true;
    }
    // Ends the input without sending: the typed text is thrown away, so the next input starts
    // empty.
    if (kind == kUIEventTextEdit12 && source != nullptr && source == mInput)
    {
        mInput->SetText(BLWString());
        mInput->StopEditing();
        mInput->Hide();
        return true;
    }
    if (kind == kUIEventPress && source != nullptr)
    {
        for (int32_t row = 0; row < kVisibleRows; ++row)
        {
            if (source == mFPButton[static_cast<size_t>(row)])
            {
                // Rows react only in a wholly open window at rest; during a peek or a slide the
                // click is swallowed without a flight.
                if (IsOpen() && !IsSliding() && !mPeeking)
                    FlyToRow(row);
                return true;
            }
        }
    }
    // The buttons below react to the release, the rows above already to the press.
    if (kind != kUIEventRelease || source == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    if (source == mBtnOpen || source == mBtnClose)
    {
        ToggleOpen();
        return true;
    }
    if (source == mBtnChat)
    {
        mTab = 1;
        UpdateTabs();
        return true;
    }
    if (source == mBtnObjectives)
    {
        mTab = 0;
        UpdateTabs();
        if (mInput != nullptr)
        {
            // Leaving the chat tab has to end the editing too, since UpdateTabs only ever starts
            // it.
            mInput->StopEditing();
            mInput->Hide();
        }
        return true;
    }
    if (source == mBtnAgain)
    {
        PlayHintAgain();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

// ---------------------------------------------------------------- saving

bool CQorObjectives::WriteEntries(EArchive* archive, const std::deque<ObjectiveEntry>& entries)
{
    if (archive == nullptr)
        return false;
    // The count comes first because ReadEntries needs it to know how many entries follow; they are
    // written newest first and read back in that order.
    bool ok = archive->WriteInt(static_cast<int32_t>(entries.size())) > 0;
    for (const ObjectiveEntry& entry : entries)
    {
        // The order of the fields is the save format and must match ReadEntries. After the first
        // failure the chain of && writes nothing more.
        ok = ok && archive->WriteInt(entry.hour) > 0 && archive->WriteInt(entry.minute) > 0 &&
             archive->WriteInt(entry.second) > 0 && archive->WriteInt(entry.objectId) > 0 &&
             archive->WriteInt(entry.key) > 0 && archive->WriteVector(entry.position) > 0 &&
             archive->WriteInt(entry.state) > 0 && archive->WriteString(entry.textId) > 0 &&
             archive->WriteInt(entry.value) > 0 && archive->WriteInt(entry.reserved) > 0;
    }
    return ok;
}

bool CQorObjectives::ReadEntries(EArchive* archive, std::deque<ObjectiveEntry>& out)
{
    int32_t count = 0;
    if (archive == nullptr || archive->ReadInt(&count) <= 0)
        return false;
    // Rejects a damaged count before reading on: each entry takes at least 48 bytes, so a count of
    // 10 needs 480 bytes still left in the archive.
    if (count < 0 || count > kMaxEntries ||
        static_cast<int64_t>(count) * kMinSavedEntry > archive->GetBytesLeft())
        return false;
    // Entries are collected in a local list, so a failure halfway leaves the caller's list as it
    // was.
    std::deque<ObjectiveEntry> entries;
    for (int32_t i = 0; i < count; ++i)
    {
        ObjectiveEntry entry;
        if (archive->ReadInt(&entry.hour) <= 0 || archive->ReadInt(&entry.minute) <= 0 ||
            archive->ReadInt(&entry.second) <= 0 || archive->ReadInt(&entry.objectId) <= 0 ||
            archive->ReadInt(&entry.key) <= 0 || archive->ReadVector(entry.position) <= 0 ||
            archive->ReadInt(&entry.state) <= 0 || !archive->ReadStringChecked(&entry.textId) ||
            archive->ReadInt(&entry.value) <= 0 || archive->ReadInt(&entry.reserved) <= 0)
            return false;
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return true;
}

bool CQorObjectives::WriteState(EArchive* archive)
{
    // Only the entries are saved; mode, scroll offset and chat are not.
    return WriteEntries(archive, mEntries);
}

bool CQorObjectives::ReadState(EArchive* archive)
{
    if (!ReadEntries(archive, mEntries))
        return false;
    // The count is not part of the save, so it is taken from the list just read, and the view
    // starts again at the newest entry.
    mListCount = static_cast<int32_t>(mEntries.size());
    mScroll = 0;
    mDirty = true;
    return true;
}
