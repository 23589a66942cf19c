/*
 * Answers the InterfaceHooks rows from plain records held in the HudStandIn singleton: a row
 * stores what a script sets, and the matching question reads it back. Rows about a dialog go
 * through Find, which demands that the dialog's record is marked as existing. Showing, hiding and
 * sliding are also passed on to the GUI's own dialog where there is one, and a few rows act on the
 * GUI or the ordering lock directly. The table is the one InstallHudScriptHooks fills, so for rows
 * that both set, the later install answers.
 */
#include "gui/hud/HudStandIn.h"

#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/HudHelpers.h"

#include <algorithm>

namespace
{

HudStandIn::Dialog* Find(HudDialog dialog)
{
    HudStandIn* hud = HudStandIn::GetInstance();
    if (hud == nullptr || dialog < HudDialog::Radar || dialog >= HudDialog::Count)
        return nullptr;
    HudStandIn::Dialog& found = hud->GetDialog(dialog);
    return found.mExists ? &found : nullptr;
}

// The GUI's own dialog for the scripts' HUD dialog, once the in-game set
// holds it; null for the dialogs the stand-in alone keeps.
UIElement* MadeDialog(HudDialog dialog)
{
    QorIngame id = QorIngame::kCount;
    switch (dialog)
    {
    case HudDialog::Radar:
        id = QorIngame::kRadar;
        break;
    case HudDialog::Navigator:
        id = QorIngame::kNavigator;
        break;
    case HudDialog::InfoBar:
        id = QorIngame::kInfos;
        break;
    case HudDialog::CommandBar:
        id = QorIngame::kActions;
        break;
    case HudDialog::Objectives:
        id = QorIngame::kObjectives;
        break;
    default:
        return nullptr;
    }
    // The interface is tested first, so the records also work while there is no GUI at all.
    return QORInterface::GetInstance() != nullptr ? QORInterface::GetIngameDialog(id) : nullptr;
}

// Null for a dialog that is not made or does not slide; in both cases the slide rows change the
// record alone.
CQorSlidingDialog* MadeSlidingDialog(HudDialog dialog)
{
    return dynamic_cast<CQorSlidingDialog*>(MadeDialog(dialog));
}

// The looked-up text's line count (at least one).
int32_t LinesOf(const char* textId)
{
    // Without a string list the id itself is counted, which gives one line for an id without a
    // line break.
    BLWString text(textId != nullptr ? textId : "");
    if (StringsMetaList* strings = StringsMetaList::GetInstance())
        text = strings->Lookup(text);
    int32_t lines = 1;
    // The comparison adds 1 for each line break: "a\nb\nc" has two and gives 3. A break at the
    // very end counts as one more line.
    for (int32_t i = 0; i < text.Length(); ++i)
        lines += text.GetText()[i] == u'\n';
    return lines;
}

} // namespace

// Stores the id, not the looked-up text, and returns the height the text needs: three lines give 3
// * kLineHeight. The height is only returned; mHeight changes through setInstructionHeight.
float HudStandIn::ShowInstructionText(const char* textId)
{
    mInstruction.mAttached = true;
    mInstruction.mVisible = true;
    mInstruction.mTextId = BLString(textId != nullptr ? textId : "");
    return kLineHeight * static_cast<float>(LinesOf(textId));
}

// Three dialogs have a list record. The others give null even when they exist, PoliceList and
// THWList among them, so a caller has to test the result.
HudVehicleList* HudStandIn::GetVehicleList(HudDialog dialog)
{
    switch (dialog)
    {
    case HudDialog::FireDeptList:
        return &mFireDeptList;
    case HudDialog::AmbulanceList:
        return &mAmbulanceList;
    case HudDialog::VehicleInfo:
        return &mVehicleInfo;
    default:
        return nullptr;
    }
}

bool HudStandIn::IsCommandBlinking(const BLString& command) const
{
    return std::find(mBlinkingCommands.begin(), mBlinkingCommands.end(), command) != mBlinkingCommands.end();
}

void HudStandIn::InstallInterfaceHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.dialogExists = [](HudDialog dialog) { return Find(dialog) != nullptr; };
    // what the scripts show, hide and slide of the radar, the navigator, the
    // info bar, the command bar and the objectives window reaches the GUI's
    // own dialogs too, once the in-game set has them
    hooks.setVisible = [](HudDialog dialog, bool visible)
    {
        Dialog* found = Find(dialog);
        if (found == nullptr)
            return;
        // The record is written first and does not depend on the GUI dialog, so isHidden answers
        // from it with or without one.
        found->mVisible = visible;
        if (UIElement* made = MadeDialog(dialog))
        {
            if (visible)
                made->Show();
            else
                made->Hide();
        }
    };
    hooks.isHidden = [](HudDialog dialog)
    {
        const Dialog* found = Find(dialog);
        return found == nullptr || !found->mVisible;
    };
    hooks.slideOpen = [](HudDialog dialog, float delay)
    {
        Dialog* found = Find(dialog);
        if (found == nullptr)
            return;
        // mOpen changes at once, without waiting for the delay or the slide, so isOpen is true
        // right after this call. mVisible is a separate flag and stays as it is.
        found->mOpen = true;
        found->mOpenDelay = delay;
        if (CQorSlidingDialog* made = MadeSlidingDialog(dialog))
            made->SlideIn(delay);
    };
    hooks.slideClose = [](HudDialog dialog)
    {
        Dialog* found = Find(dialog);
        if (found == nullptr)
            return;
        found->mOpen = false;
        if (CQorSlidingDialog* made = MadeSlidingDialog(dialog))
            made->SlideOut();
    };
    // Copies the row as it stands at this moment, so slideClose has to be filled before this line.
    hooks.setClosed = hooks.slideClose;
    hooks.showInstantly = [](HudDialog dialog)
    {
        Dialog* found = Find(dialog);
        if (found == nullptr)
            return;
        found->mVisible = true;
        found->mOpen = true;
        found->mShownInstantly = true;
    };
    hooks.isOpen = [](HudDialog dialog)
    {
        const Dialog* found = Find(dialog);
        return found != nullptr && found->mOpen;
    };
    hooks.setVehicleListsLocked = [](bool locked)
    {
        // the scripts' lock is the HUD's ordering lock
        SetOrderingLocked(locked);
        if (HudStandIn* hud = GetInstance())
            hud->mVehicleListsLocked = locked;
    };
    hooks.lockToBlinkingButtons = [](bool locked)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mLockedToBlinking = locked;
    };
    hooks.resetHudLayout = []
    {
        if (HudStandIn* hud = GetInstance())
            hud->mLayoutResets += 1;
    };
    // This row and restoreHud keep no record; they act on the GUI alone and do nothing without
    // one.
    hooks.hideHud = [](bool closeSlidingDialogs)
    {
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->HideHud(closeSlidingDialogs);
    };
    hooks.restoreHud = []
    {
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->RestoreHud(false, false);
    };
    hooks.setObjectivesOption = [](uint8_t value)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mObjectivesOption = value;
    };
    hooks.addTickerMessage = [](const BLWString& text, int32_t player, float red, float green, float blue)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mTicker.push_back(TickerMessage{text, player, {red, green, blue}});
    };
    hooks.setRadarMap = [](const BLString& picture)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mRadarMap = picture;
    };
    hooks.commandBar = []() -> HudCommandBar*
    {
        HudStandIn* hud = GetInstance();
        // The pointer leads into the singleton and is good only as long as that lives. Unlike the
        // command bar view of the real HUD, the record is handed out as it is, without a refresh.
        return hud != nullptr && Find(HudDialog::CommandBar) != nullptr ? &hud->mCommandBar : nullptr;
    };
    hooks.vehicleList = [](HudDialog dialog) -> HudVehicleList*
    {
        HudStandIn* hud = GetInstance();
        return hud != nullptr && Find(dialog) != nullptr ? hud->GetVehicleList(dialog) : nullptr;
    };
    hooks.baseWindow = []() -> HudBaseWindow*
    {
        HudStandIn* hud = GetInstance();
        return hud != nullptr && Find(HudDialog::BaseWindow) != nullptr ? &hud->mBaseWindow : nullptr;
    };
    hooks.setBlinking = [](HudDialog dialog, bool blinking)
    {
        HudStandIn* hud = GetInstance();
        // Find has already checked the range, which keeps this index inside the values HudDialog
        // allows.
        if (hud != nullptr && Find(dialog) != nullptr)
            hud->mBlinking[static_cast<size_t>(dialog)] = blinking;
    };
    hooks.blinkCommand = [](const char* command, bool blinking)
    {
        HudStandIn* hud = GetInstance();
        if (hud == nullptr || command == nullptr || Find(HudDialog::PopUpMenu) == nullptr)
            return false;
        const BLString name(command);
        // A command the pop-up menu does not hold is refused with false, and the blinking list
        // stays unchanged.
        if (std::find(hud->mPopupCommands.begin(), hud->mPopupCommands.end(), name) ==
            hud->mPopupCommands.end())
            return false;
        std::vector<BLString>& blinkingCommands = hud->mBlinkingCommands;
        // Erasing before adding keeps a name in the list at most once. Switching a command on
        // twice leaves one entry, and switching it off once is then enough. The answer is true for
        // off as well, even if the command was not blinking.
        blinkingCommands.erase(std::remove(blinkingCommands.begin(), blinkingCommands.end(), name),
                               blinkingCommands.end());
        if (blinking)
            blinkingCommands.push_back(name);
        return true;
    };
    hooks.pressEquipment = [](const BLString& command)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mPressed.push_back(command);
    };
    hooks.setObjectivesText = [](const BLWString& text)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mObjectivesText = text;
    };
    hooks.setTickerValue = [](float value)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mTickerValue = value;
    };
    hooks.setVehicleListsAutoClose = [](bool on)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mAutoClose = on;
    };
    hooks.setCursorHidden = [](bool hidden)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mCursorHidden = hidden;
    };
    hooks.addObjectiveMessage = [](const HudObjectiveMessage& message)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mObjectiveMessages.push_back(message);
    };
    hooks.markObjectiveMessage = [](int32_t key, int32_t state, int32_t value)
    {
        HudStandIn* hud = GetInstance();
        if (hud == nullptr)
            return false;
        // The first message with the key is changed and the search ends. addObjectiveMessage
        // appends without looking at keys, so of two messages with the same key the later one
        // stays as it was.
        for (HudObjectiveMessage& message : hud->mObjectiveMessages)
            if (message.mKey == key)
            {
                message.mState = state;
                message.mValue = value;
                return true;
            }
        return false;
    };
    hooks.setRadarMessageColor = [](const float color[4])
    {
        // An array parameter is only a pointer in C++, so the size 4 is not enforced: the caller
        // has to pass four floats, and all of them are read.
        if (HudStandIn* hud = GetInstance())
            std::copy(color, color + 4, hud->mRadarMessageColor);
    };
    hooks.setPointsText = [](const BLWString& text)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mPointsText = text;
    };
    hooks.hideInstruction = []
    {
        // Clears only the visible flag; the text id, position and height stay for the next
        // showing.
        if (HudStandIn* hud = GetInstance())
            hud->mInstruction.mVisible = false;
    };
    hooks.showInstructionText = [](const char* textId)
    {
        HudStandIn* hud = GetInstance();
        return hud != nullptr ? hud->ShowInstructionText(textId) : 0.0f;
    };
    hooks.setInstructionHeight = [](float height)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mInstruction.mHeight = height;
    };
    hooks.setInstructionX = [](float x)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mInstruction.mX = x;
    };
    hooks.setInstructionY = [](float y)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mInstruction.mY = y;
    };
    hooks.showTutorialMessage = [](const char* textId, const char* titleId, float top)
    {
        // Replaces the whole box, so nothing of an earlier message remains. A null id or title is
        // stored as an empty string.
        if (HudStandIn* hud = GetInstance())
            hud->mMessageBox = MessageBox{true, BLString(textId != nullptr ? textId : ""),
                                          BLString(titleId != nullptr ? titleId : ""), top};
    };
    hooks.closeTutorialMessage = []
    {
        if (HudStandIn* hud = GetInstance())
            hud->mMessageBox.mShown = false;
    };
    hooks.isTutorialMessageShown = []
    {
        const HudStandIn* hud = GetInstance();
        return hud != nullptr && hud->mMessageBox.mShown;
    };
    hooks.setOverlayBackdrop = [](bool shown)
    {
        if (HudStandIn* hud = GetInstance())
            hud->mOverlayBackdrop = shown;
    };
    hooks.openNotice = [](const char* textId, int32_t value)
    {
        // The whole record is new, so an answer given to an earlier notice does not carry over to
        // this one.
        if (HudStandIn* hud = GetInstance())
            hud->mNotice = Notice{true, BLString(textId != nullptr ? textId : ""), value, false};
    };
    hooks.closeNotice = []
    {
        // Leaves the rest of the record alone, so noticeAnswer can still be asked after the notice
        // is closed.
        if (HudStandIn* hud = GetInstance())
            hud->mNotice.mAttached = false;
    };
    hooks.isNoticeAttached = []
    {
        const HudStandIn* hud = GetInstance();
        return hud != nullptr && hud->mNotice.mAttached;
    };
    hooks.noticeAnswer = []
    {
        const HudStandIn* hud = GetInstance();
        return hud != nullptr && hud->mNotice.mAnswer;
    };
}

// Puts an empty table in place of the current one. This clears rows set by others too, unlike
// RemoveHudScriptHooks, so anything else that uses InterfaceHooks has to install its rows again
// afterwards. The TutorialHooks table is not touched.
void HudStandIn::RemoveInterfaceHooks()
{
    GetInterfaceHooks() = InterfaceHooks();
}

// Samples two rows instead of checking them all. dialogExists alone would not do, since
// InstallHudScriptHooks fills it too, while it leaves showInstructionText alone.
bool HudStandIn::InterfaceHooksInstalled()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return static_cast<bool>(hooks.dialogExists) && static_cast<bool>(hooks.showInstructionText);
}
