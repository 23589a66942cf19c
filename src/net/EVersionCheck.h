#pragma once
// The version check: asks the version service four questions through the
// HTTP query client, one per request: is there a newer version, which
// endpoints to ask next time, which matchmaking server to use and, only when
// a newer version exists, where the update can be found. It tries the
// endpoints in order (those of the list file "save:UpdateNotify", then the
// four settings version_check_endpoint1 to 4) until one answers the first
// question. The endpoint settings are empty unless a deployment sets them;
// an empty endpoint ends the search, so by default no machine is asked.
//
// States: -1 not started; 0 to 8 running; -2 finished; -3 finished and its
// update notice noticed. The update's address is only kept for showing:
// nothing here downloads or starts anything.
//
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not. Main
// thread only.

#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>
#include <string>
#include <vector>

class ConsoleVar;

extern ConsoleVar version_check_endpoint1;
extern ConsoleVar version_check_endpoint2;
extern ConsoleVar version_check_endpoint3;
extern ConsoleVar version_check_endpoint4;

class EVersionCheck : public BLSingleton<EVersionCheck>
{
public:
    enum : int32_t
    {
        kNotStarted = -1,
        kFinished = -2,
        kNoticed = -3,
    };
    static constexpr const char* kListFile = "save:UpdateNotify";
    static constexpr int32_t kBuiltInCount = 4;

    EVersionCheck() = default;
    virtual ~EVersionCheck() = default;

    // Answers the state before the call: -1 starts (0), -3 becomes -2,
    // other states stay.
    int32_t Start();
    // One step per frame, after the HTTP client's own.
    void Update();

    void MarkNoticed();
    bool IsNoticed() const { return mState == kNoticed; }
    bool IsRunning() const { return mState >= 0; }
    bool HasUpdateRedirect() const { return mState != kNoticed && !mRedirectUrl.IsEmpty(); }
    const BLString& GetRedirectUrl() const { return mRedirectUrl; }
    const BLString& GetVersionReply() const { return mVersionReply; }
    bool HasMatchmakingServer() const { return !mMatchmakingServer.IsEmpty(); }
    const BLString& GetMatchmakingServer() const { return mMatchmakingServer; }
    void ClearMatchmakingServer() { mMatchmakingServer = BLString(); }

    int32_t GetState() const { return mState; }
    bool HasNewerVersion() const { return mNewerVersion; }
    const BLString& GetCurrentEndpoint() const { return mEndpoint; }
    const BLArray<BLString>& GetEndpointList() const { return mEndpoints; }

    // The list file's entries: every piece between line feeds, empty ones
    // too; none for an empty file.
    static std::vector<std::string> SplitListFile(const std::vector<uint8_t>& bytes);
    // The entries a "verdaxlist" answer names: split at every blank (one at
    // the very start does not split); an entry holding a control character
    // is left out.
    static std::vector<std::string> SplitListAnswer(const std::string& answer);

    // The query of the command at the endpoint (without a scheme).
    static BLString BuildUrl(const BLString& endpoint, const char* command);

private:
    void LoadList();
    void SaveList(const BLString& answer);
    // The next endpoint; empty when there is none.
    BLString NextEndpoint();
    // False when the endpoint is empty or the request could not start.
    bool Send(const char* command);

    int32_t mState = kNotStarted;
    BLString mEndpoint;
    BLArray<BLString> mEndpoints;
    BLString mRedirectUrl;
    bool mNewerVersion = false;
    BLString mMatchmakingServer;
    BLString mVersionReply;
    bool mUseList = true;
    int32_t mEndpointIndex = 0;
};
