#pragma once
// A client machine's end of a loopback session for tests: it keeps every
// stream the host sends, to be run later as that client's game runs them,
// and notes a lost connection.

#include "ge_baselib/EMemoryArchive.h"
#include "net/MPSessionOwner.h"

#include <cstdint>
#include <vector>

class MPStreamRecorder : public IMPSessionOwner
{
public:
    int32_t GetSessionGameType() const override { return 8; }
    int32_t CountSessionPlayers() const override { return 1; }
    int32_t GetSessionMaxPlayers() const override { return 4; }
    void WriteDisconnectionReason(const char*, EMemoryArchive*) override {}
    int32_t GetBandwidthAdaptionMethod() const override { return 1; }
    bool IsNetCompressionOn() const override { return true; }
    void OnClientConnected(int32_t) override {}
    void OnClientDisconnected(int32_t) override {}
    void OnMessageFromClient(int32_t, EMemoryArchive*) override {}
    void WriteJoinChallenge(const JoinChallenge&, EMemoryArchive*) override {}
    MPJoinAnswer OnJoinRequest(const char*, const JoinChallenge&, EMemoryArchive*, const char**) override
    {
        return MPJoinAnswer::kRefuse;
    }
    void OnConnectedToServer(bool) override {}
    void OnMessageFromServer(EMemoryArchive* stream) override
    {
        const int32_t bits = stream->GetSize();
        std::vector<uint8_t> bytes(static_cast<size_t>((bits + 7) / 8) + 1);
        stream->CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
        streams.push_back({bits, std::move(bytes)});
    }
    void OnServerConnectionLost() override { lost = true; }

    struct Kept
    {
        int32_t bits;
        std::vector<uint8_t> bytes;
    };
    std::vector<Kept> streams;
    bool lost = false;
};
