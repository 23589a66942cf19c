/*
 * Moves chat lines between the network and the hooks of the interface. A client's report is
 * checked on execution and passed to sendChatLine under the name held in the sender's player slot;
 * a line for everyone goes straight to showChatLine. Both events share the wide text helpers
 * below.
 */
#include "game/events/MPChatEvents.h"

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMemory.h"

namespace
{

// An empty text is its length alone (no payload bits counted).
bool WriteWide(EMemoryArchive* archive, const BLWString& text)
{
    // A result of 0 is success, since that is what an empty text gives.
    return archive->WriteWideText(text.GetText() != nullptr ? text.GetText() : u"") >= 0;
}

// The text read, or false (the value untouched) when the stream has none.
bool ReadWide(EMemoryArchive* archive, BLWString& out)
{
    char16_t* text = nullptr;
    if (archive->ReadWideText(&text) < 0 || text == nullptr)
        return false;
    out = BLWString(text);
    // The buffer that ReadWideText hands out belongs to the caller, so it is released here once
    // the string is built.
    kit::HeapFree(text);
    return true;
}

} // namespace

ChatHooks& GetChatHooks()
{
    static ChatHooks hooks;
    return hooks;
}

bool IsSendableChatLine(const BLWString& text)
{
    return !text.IsEmpty() && text.Length() <= kMPChatLineMaxLength;
}

void MPReportChatEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    const EPlayerInfo* player = game != nullptr ? game->GetPlayerSlot(GetSender()) : nullptr;
    if (player == nullptr || !player->HasName())
        return;
    // The check runs again on receipt, whatever the sender did: 55 units pass, while 56, or an
    // empty line, is logged and dropped.
    if (!IsSendableChatLine(mText))
    {
        ConsolePrintf("!chat line of player %d refused: %d characters", GetSender(), mText.Length());
        return;
    }
    if (GetChatHooks().sendChatLine)
        GetChatHooks().sendChatLine(player->GetName(), mText);
}

bool MPReportChatEvent::Write(EMemoryArchive* archive)
{
    return WriteWide(archive, mText);
}

bool MPReportChatEvent::Read(EMemoryArchive* archive)
{
    return ReadWide(archive, mText);
}

void MPChatEvent::Execute()
{
    if (GetChatHooks().showChatLine)
        GetChatHooks().showChatLine(mSender, mText);
}

bool MPChatEvent::Write(EMemoryArchive* archive)
{
    // Two separate statements make sure the line is written even when writing the name failed;
    // joining the calls with && would skip it.
    const bool sender = WriteWide(archive, mSender);
    const bool text = WriteWide(archive, mText);
    return sender && text;
}

bool MPChatEvent::Read(EMemoryArchive* archive)
{
    // Both texts are read into locals first, so a failure on the second does not leave a new name
    // beside an old line.
    BLWString sender;
    BLWString text;
    if (!ReadWide(archive, sender) || !ReadWide(archive, text))
        return false;
    mSender = sender;
    mText = text;
    return true;
}
