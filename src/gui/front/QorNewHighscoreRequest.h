#pragma once
// The request to the online high-score service: the result line goes to
// "<host>/<path>requesthighscore.php?highscore=<line>" through the HTTP
// query layer, and the frame waits for the answer, polling every 50 ms at
// most 100 times. The service's host and the freeplay path's first segment
// are settings; with an empty host nothing is sent.
//
// The campaign's answer fills the campaign progress's ranking table; the
// freeplay's answer is kept in OnlineFreeplayHighscores only when it
// parses (the list is dropped otherwise). Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <functional>

class ConsoleVar;
class EHighscores;

extern ConsoleVar hs_service_host;
extern ConsoleVar hs_freeplay_segment;

namespace highscorerequest
{
constexpr int32_t kPollMilliseconds = 50;
constexpr int32_t kMaxPolls = 100;
constexpr const char* kCampaignPath = "vx4200_highscores/requesthighscore.php?highscore=%s";
constexpr const char* kRequestScript = "requesthighscore.php?highscore=%s";

// The wait between two polls; tests put their own clock in (null: a real
// sleep).
using Sleeper = std::function<void(int32_t milliseconds)>;
void SetSleeper(Sleeper sleeper);

// Every character outside A-Z a-z 0-9 '-' '.' '_' '~' as "%XX".
BLString PercentEncode(const BLString& text);
// The whole address of a request; empty when the host setting is.
BLString CampaignAddress(const BLString& payload);
BLString FreeplayAddress(const BLString& payload);
// Any of the six cheat variables on.
bool AnyCheatOn();
// A freeplay runs, has not seen a cheat and is a challenge (sub-mode 1 or 4).
bool CanPublishFreeplay();
} // namespace highscorerequest

// The freeplay online list of the last answer that parsed; null before one
// and after an answer that failed.
EHighscores* GetOnlineFreeplayHighscores();
void DestroyOnlineFreeplayHighscores();

void SendFreeplayHighscoreRequest(const BLString& payload);
void SendCampaignHighscoreRequest(const BLString& payload);
