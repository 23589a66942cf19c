#pragma once
// The chat lines of a network game.
//
// MPReportChatEvent (75, client to server): a line the client's player
// typed. Payload: wide text, the line. The server adds the sender's name
// (a sender whose hello was not accepted has none, and its line is
// dropped, as is a line over kMPChatLineMaxLength) and sends the line on as the host's own chat.
//
// MPChatEvent (76, server to clients): a line for everyone. Payload: wide
// text, the sender's name; wide text, the line. The client shows it.
//
// Both reach the interface through ChatHooks, which the GUI root installs
// and empties; until then lines go nowhere.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/BLWString.h"

#include <functional>

struct ChatHooks
{
    // Shows one chat line here.
    std::function<void(const BLWString& sender, const BLWString& text)> showChatLine;
    // Sends a line as this machine's player's chat (a host: to everyone).
    std::function<void(const BLWString& sender, const BLWString& text)> sendChatLine;
};

ChatHooks& GetChatHooks();

// The longest chat line, in UTF-16 units: what the chat fields take. The
// host relays no longer line (one would make every client's frame as long).
constexpr int32_t kMPChatLineMaxLength = 55;

// Whether a line may go out as chat: not empty and not over the length.
bool IsSendableChatLine(const BLWString& text);

class MPReportChatEvent : public MPClientEvent
{
public:
    explicit MPReportChatEvent(const BLWString& text = BLWString())
        : MPClientEvent(kMPReportChatEvent), mText(text)
    {
    }
    const char* GetName() const override { return "MPReportChatEvent"; }
    // On the host: the line goes out under the sender's name.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    const BLWString& GetText() const { return mText; }

private:
    BLWString mText;
};

class MPChatEvent : public MPEvent
{
public:
    MPChatEvent() : MPEvent(kMPChatEvent) {}
    MPChatEvent(const BLWString& sender, const BLWString& text)
        : MPEvent(kMPChatEvent), mSender(sender), mText(text)
    {
    }
    const char* GetName() const override { return "MPChatEvent"; }
    // The line shows here.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    const BLWString& GetSender() const { return mSender; }
    const BLWString& GetText() const { return mText; }

private:
    BLWString mSender;
    BLWString mText;
};
