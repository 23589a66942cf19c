/*
 * Shows one line of text on request and takes it down again by itself, driven by two flags.
 * ShowText raises mPending and clears mVoiceSeen; Update then watches the running mission and the
 * supervisor's voice and calls HideInstruction when the text has had its time. Callers outside
 * come in through the rows that InstallHooks fills, which all work on the one object from Get.
 * Through those rows text, height and position are set one by one, while ShowInstruction does it
 * all in one call.
 */
#include "gui/hud/QorTutorialInstruction.h"

#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLConsole.h"
#include "gui/hud/SupervisorPlayer.h"
#include "ui/UIStaticText.h"

namespace
{

const EMission* RunningMission()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

bool SupervisorPlaying()
{
    const SupervisorPlayer* player = SupervisorPlayer::GetInstance();
    return player != nullptr && player->IsPlaying();
}

} // namespace

CQorTutorialInstruction& CQorTutorialInstruction::Get()
{
    static CQorTutorialInstruction instruction;
    return instruction;
}

bool CQorTutorialInstruction::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?TutorialInstruction.xml failed");
        return false;
    }
    // A layout without this text element still counts as created: mText stays null and ShowText
    // returns a height of 0.
    UIBase* text = FindById(BLString("textInstruction"));
    mText = text != nullptr ? dynamic_cast<UIStaticText*>(text) : nullptr;
    return true;
}

void CQorTutorialInstruction::Detach()
{
    mText = nullptr;
    UINonModalDialog::Detach();
}

float CQorTutorialInstruction::ShowText(const BLWString& textId)
{
    if (!IsAttached())
        Attach(nullptr);
    Show();
    float height = 0.0f;
    if (mText != nullptr)
    {
        mText->SetTextId(textId);
        height = mText->GetTextHeight();
    }
    // A voice heard during an earlier text must not count for this one, or Update would hide the
    // new text at the first silence.
    mVoiceSeen = 0;
    mPending = 1;
    return height;
}

void CQorTutorialInstruction::ShowInstruction(const BLWString& textId, float x, float y)
{
    const float height = ShowText(textId);
    SetHeight(height + 20.0f);
    // A negative coordinate leaves that axis as it is; 0 is a real position.
    if (x >= 0.0f)
        SetPosX(x, false, false);
    if (y >= 0.0f)
        SetPosY(y, false, false);
}

void CQorTutorialInstruction::HideInstruction()
{
    if (IsAttached())
        Detach();
    mPending = 0;
}

void CQorTutorialInstruction::Clear()
{
    mText = nullptr;
    mPending = 0;
    UINonModalDialog::Clear();
}

void CQorTutorialInstruction::Update()
{
    UINonModalDialog::Update();
    const EMission* mission = RunningMission();
    if (mission != nullptr && mission->GetMissionNumber() == kTutorialMission)
        return;
    if (mission != nullptr && mission->IsCutsceneMode())
    {
        // Silence only means the end once the voice has been seen playing, as it may start some
        // frames after the text. Silent, playing, silent gives mVoiceSeen 0, then 1, then the
        // hide. If no voice plays, the text stays until the cut-scene mode ends.
        const bool playing = SupervisorPlaying();
        if (mPending != 0 && mVoiceSeen == 0 && playing)
            mVoiceSeen = 1;
        else if (mVoiceSeen != 0 && !playing)
            HideInstruction();
        return;
    }
    if (mPending != 0 && IsAttached())
        HideInstruction();
}

void CQorTutorialInstruction::InstallHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.hideInstruction = [] { Get().HideInstruction(); };
    hooks.showInstructionText = [](const char* textId)
    { return Get().ShowText(BLWString(textId != nullptr ? textId : "")); };
    hooks.setInstructionHeight = [](float height) { Get().SetHeight(height); };
    hooks.setInstructionX = [](float x) { Get().SetPosX(x, false, false); };
    hooks.setInstructionY = [](float y) { Get().SetPosY(y, false, false); };
}

void CQorTutorialInstruction::RemoveHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.hideInstruction = nullptr;
    hooks.showInstructionText = nullptr;
    hooks.setInstructionHeight = nullptr;
    hooks.setInstructionX = nullptr;
    hooks.setInstructionY = nullptr;
    // The static object outlives the hooks, so it must not keep a box or a pending flag.
    if (Get().IsAttached())
        Get().Detach();
    Get().Clear();
}

bool CQorTutorialInstruction::HooksInstalled()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return hooks.hideInstruction && hooks.showInstructionText && hooks.setInstructionHeight &&
           hooks.setInstructionX && hooks.setInstructionY;
}
