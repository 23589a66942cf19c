// Award reports of a network game and the notice of a newer version.
//
// Award texts come from the string tables, which modifications supply: they
// go through the bounded formatter of the mission objectives and never
// serve as a format. The newer version is only announced: the player sees
// where to get it, and nothing is downloaded or started.

#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPAwardEvents.h"
#include "game/missions/MissionVariables.h"
#include "game/scene/EScene.h"
#include "ge_baselib/StringsMetaList.h"
#include "input/InputManager.h"

#include <string>

namespace QOR
{

namespace
{

BLWString TableText(const char* id)
{
    return StringsMetaList::GetInstance()->Lookup(BLWString(id));
}

// Plain text for a dialog: every unit below 32 (line breaks, the GUI's
// colour markup 27 and 28) becomes '?'.
std::u16string PlainText(const BLWString& text)
{
    std::u16string out(text.GetText() != nullptr ? text.GetText() : u"");
    for (char16_t& unit : out)
    {
        if (unit < 32)
            unit = u'?';
    }
    return out;
}

} // namespace

void Game::ReportAwardState(int32_t slot)
{
    const EPlayerInfo* player = GetPlayerSlot(slot);
    if (player == nullptr)
        return;
    const int32_t stars = player->GetStars();
    const BLWString text =
        stars == 1
            ? FormatNamedText(TableText("ID_MULTIPLAY_REPORTAWARDSTATE_1"), player->GetName(), nullptr)
            : FormatNamedText(TableText("ID_MULTIPLAY_REPORTAWARDSTATE_MORE"), player->GetName(), &stars);
    InputHooks& hooks = GetInputHooks();
    if (hooks.addTickerMessage)
        hooks.addTickerMessage(text);
}

void Game::ReportAward(int32_t slot)
{
    const EPlayerInfo* player = GetPlayerSlot(slot);
    if (player == nullptr)
        return;
    InputHooks& hooks = GetInputHooks();
    const BLWString text = FormatNamedText(TableText("ID_MULTIPLAY_REPORTAWARD"), player->GetName(), nullptr);
    if (hooks.showChatLine)
        hooks.showChatLine(BLWString(u"\u0001"), text);
    if (IsServing())
        QueueEventToClients(new MPReportAwardReceptionEvent(slot));
    if (slot == mLocalPlayerIndex && hooks.showAwardNotice)
        hooks.showAwardNotice();
}

void Game::DownloadPatch(const BLString& url)
{
    InputManager* input = InputManager::GetInstance();
    if (input != nullptr)
        input->ClearDevices();
    if (EScene* scene = EScene::GetInstance())
        scene->StopAllSounds();
    InputHooks& hooks = GetInputHooks();
    if (hooks.hideMainMenuPage)
        hooks.hideMainMenuPage();
    if (GetSessionHooks().hideHud)
        GetSessionHooks().hideHud();

    // "<ID_STATIC_PATCH> v<newest version>", then the address, each as
    // plain text
    const BLWString version = hooks.newestVersion ? hooks.newestVersion() : BLWString();
    std::u16string text = PlainText(TableText("ID_STATIC_PATCH"));
    text += u" v";
    text += PlainText(version);
    text += u"\n";
    text += PlainText(BLWString(url.GetText() != nullptr ? url.GetText() : ""));
    if (hooks.showPatchNotice)
        hooks.showPatchNotice(BLWString(text.c_str()));

    if (hooks.resetVersionQuery)
        hooks.resetVersionQuery();
    if (input != nullptr)
        input->ResetDevices();
}

} // namespace QOR
