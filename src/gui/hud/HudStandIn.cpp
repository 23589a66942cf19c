#include "gui/hud/HudStandIn.h"

#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"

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

// The looked-up text's line count (at least one).
int32_t LinesOf(const char* textId)
{
    BLWString text(textId != nullptr ? textId : "");
    if (StringsMetaList* strings = StringsMetaList::GetInstance())
        text = strings->Lookup(text);
    int32_t lines = 1;
    for (int32_t i = 0; i < text.Length(); ++i)
        lines += text.GetText()[i] == u'\n';
    return lines;
}

} // namespace

float HudStandIn::ShowInstructionText(const char* textId)
{
    mInstruction.mAttached = true;
    mInstruction.mVisible = true;
    mInstruction.mTextId = BLString(textId != nullptr ? textId : "");
    return kLineHeight * static_cast<float>(LinesOf(textId));
}

void HudStandIn::InstallInterfaceHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.dialogExists = [](HudDialog dialog) { return Find(dialog) != nullptr; };
    hooks.setVisible = [](HudDialog dialog, bool visible)
    {
        if (Dialog* found = Find(dialog))
            found->mVisible = visible;
    };
    hooks.isHidden = [](HudDialog dialog)
    {
        const Dialog* found = Find(dialog);
        return found == nullptr || !found->mVisible;
    };
    hooks.slideOpen = [](HudDialog dialog, float delay)
    {
        if (Dialog* found = Find(dialog))
        {
            found->mOpen = true;
            found->mOpenDelay = delay;
        }
    };
    hooks.slideClose = [](HudDialog dialog)
    {
        if (Dialog* found = Find(dialog))
            found->mOpen = false;
    };
    hooks.setClosed = hooks.slideClose;
    hooks.showInstantly = [](HudDialog dialog)
    {
        if (Dialog* found = Find(dialog))
        {
            found->mVisible = true;
            found->mOpen = true;
            found->mShownInstantly = true;
        }
    };
    hooks.isOpen = [](HudDialog dialog)
    {
        const Dialog* found = Find(dialog);
        return found != nullptr && found->mOpen;
    };
    hooks.setVehicleListsLocked = [](bool locked)
    {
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
    hooks.hideHud = [](bool closeSlidingDialogs)
    {
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->HideHud(closeSlidingDialogs);
    };
    hooks.restoreHud = []
    {
        if (QORInterface* gui = QORInterface::GetInstance())
            gui->RestoreHud();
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
    hooks.hideInstruction = []
    {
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
        if (HudStandIn* hud = GetInstance())
            hud->mNotice = Notice{true, BLString(textId != nullptr ? textId : ""), value, false};
    };
    hooks.closeNotice = []
    {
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

void HudStandIn::RemoveInterfaceHooks()
{
    GetInterfaceHooks() = InterfaceHooks();
}

bool HudStandIn::InterfaceHooksInstalled()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return static_cast<bool>(hooks.dialogExists) && static_cast<bool>(hooks.showInstructionText);
}
