/*
 * Builds the request addresses, sends them through GVerDaxLayer and hands the replies to the
 * ranking tables. Both senders take the same path: a cheat check, an address that is empty without
 * a host, then Exchange, which blocks the calling thread while it polls. Its `started` flag
 * separates a request that never began, which leaves earlier rankings untouched, from one that
 * began and failed, which does not.
 */
#include "gui/front/QorNewHighscoreRequest.h"

#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EHighscores.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConsoleVar.h"
#include "net/GVerDaxLayer.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

// The online high-score service: its host ("name[:port]"; empty: nothing is
// sent) and the first segment of the freeplay requests' path.
ConsoleVar hs_service_host("hs_service_host", "", ConsoleVar::kFlagPersistent);
ConsoleVar hs_freeplay_segment("hs_freeplay_segment", "vx4100_highscores", ConsoleVar::kFlagPersistent);

namespace
{

// Owns the list that GetOnlineFreeplayHighscores lends out. A borrowed pointer ends with the next
// reset, either through DestroyOnlineFreeplayHighscores or after a failed request.
std::unique_ptr<EHighscores> g_onlineFreeplay;
highscorerequest::Sleeper g_sleeper;

void Sleep(int32_t milliseconds)
{
    if (g_sleeper)
        g_sleeper(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Joins host and path with one slash and puts the encoded payload in place of "%s". With host "h",
// path "q.php?x=%s" and payload "A B" the result is "h/q.php?x=A%20B". A path without "%s" gets
// the payload at its end.
BLString Address(const std::string& path, const BLString& payload)
{
    const std::string host =
        hs_service_host.GetText().GetText() != nullptr ? hs_service_host.GetText().GetText() : "";
    if (host.empty())
        return BLString();
    std::string url = host;
    if (url.back() != '/')
        url += '/';
    const std::string encoded = highscorerequest::PercentEncode(payload).GetText();
    const size_t at = path.find("%s");
    url += path.substr(0, at) + encoded + (at != std::string::npos ? path.substr(at + 2) : std::string());
    return BLString(url.c_str());
}

// Sends the request and waits for its end: 100 polls at most, 50 ms apart,
// the last look after the hundredth wait. True with the answer when the
// service acknowledged; false when the request could not start (`started`
// false) or gave nothing in time.
bool Exchange(const BLString& address, BLString& reply, bool& started)
{
    reply = BLString();
    started = false;
    GVerDaxLayer* layer = GVerDaxLayer::GetInstance();
    if (layer == nullptr || address.Length() == 0)
        return false;
    if (!layer->MakeRequest(address))
        return false;
    started = true;
    // The waits add up to 100 * 50 ms = 5 seconds at most, and the caller stands still for that
    // time. Update comes before each look, so a request that is done at once costs no wait.
    for (int32_t poll = 0; poll < highscorerequest::kMaxPolls; ++poll)
    {
        layer->Update();
        if (layer->IsDone())
            break;
        Sleep(highscorerequest::kPollMilliseconds);
    }
    // Reached after a finished request as well as after the last wait. A finished but
    // unacknowledged request also fails, with `started` true and the reply empty.
    if (!layer->IsDone() || !layer->IsAcknowledged())
        return false;
    reply = layer->GetReplyText();
    return true;
}

} // namespace

namespace highscorerequest
{

void SetSleeper(Sleeper sleeper)
{
    g_sleeper = std::move(sleeper);
}

BLString PercentEncode(const BLString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = text.GetText(); p != nullptr && *p != '\0'; ++p)
    {
        // The unsigned type keeps bytes above 127 positive; a negative value would index outside
        // kHex below.
        const auto c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain)
            out += static_cast<char>(c);
        else
        {
            // The high four bits come first: a blank, 0x20, gives "%20", and byte 0xE4 gives 14
            // and 4, so "%E4".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return BLString(out.c_str());
}

BLString CampaignAddress(const BLString& payload)
{
    return Address(kCampaignPath, payload);
}

BLString FreeplayAddress(const BLString& payload)
{
    const char* segment = hs_freeplay_segment.GetText().GetText();
    std::string path = segment != nullptr ? segment : "";
    // Adds the slash only where it is missing, so the setting works with or without one; an empty
    // segment puts the script directly below the host.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return Address(path + kRequestScript, payload);
}

bool AnyCheatOn()
{
    return EFreeplay::AnyCheatOn();
}

// CQorNewHighscore::Update asks this to offer the button and the sender asks again, so a cheat
// noticed in between still stops the request.
bool CanPublishFreeplay()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay == nullptr || !freeplay->HasNoCheats())
        return false;
    const int32_t subMode = freeplay->GetSubMode();
    return subMode == 1 || subMode == 4;
}

} // namespace highscorerequest

EHighscores* GetOnlineFreeplayHighscores()
{
    return g_onlineFreeplay.get();
}

void DestroyOnlineFreeplayHighscores()
{
    g_onlineFreeplay.reset();
}

void SendCampaignHighscoreRequest(const BLString& payload)
{
    if (highscorerequest::AnyCheatOn())
        return;
    const BLString address = highscorerequest::CampaignAddress(payload);
    if (address.Length() == 0)
        return;
    ConsolePrintf("Highscores: sending request");
    BLString reply;
    bool started = false;
    if (Exchange(address, reply, started))
        ConsolePrintf("Highscores: received reply %s", reply.GetText() != nullptr ? reply.GetText() : "");
    // a request that could not start leaves the last ranking as it was
    if (!started)
        return;
    // A request that started but failed arrives here with an empty reply, so the progress object
    // is given an empty text.
    if (ECampaignProgress* progress = ECampaignProgress::GetInstance())
        progress->LoadRankingText(reply.GetText() != nullptr ? reply.GetText() : "");
}

void SendFreeplayHighscoreRequest(const BLString& payload)
{
    if (!highscorerequest::CanPublishFreeplay())
        return;
    const BLString address = highscorerequest::FreeplayAddress(payload);
    if (address.Length() == 0)
        return;
    BLString reply;
    bool started = false;
    const bool answered = Exchange(address, reply, started);
    if (!started)
        return;
    if (answered)
    {
        // The list object is created on the first answer and reused for later ones until a reset.
        if (g_onlineFreeplay == nullptr)
            g_onlineFreeplay = std::make_unique<EHighscores>();
        if (g_onlineFreeplay->ParseOnlineList(reply.GetText() != nullptr ? reply.GetText() : ""))
            return;
    }
    // Reached when no answer came or it did not parse. Dropping the list makes the name entry fall
    // back to the local one instead of showing an older ranking.
    g_onlineFreeplay.reset();
}
