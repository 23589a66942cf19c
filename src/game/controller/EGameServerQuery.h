#pragma once
// EGameServerQuery: the game controller's UDP endpoint on the match-making
// port. It answers discovery requests while this machine's lobby is open and
// turns answers into rows of the server list: answers that name an Internet
// game (from the master server) are first queried directly, and the time
// from that query to its answer becomes the row's ping.
//
// Main thread only. The controller owns it from the first query or server
// start to its own end.

#include "net/NetUdpSocket.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QOR
{
class Game;
}

class EGameServerQuery : public NetUdpListener
{
public:
    // Opens the endpoint on the port with this object as listener.
    EGameServerQuery(uint16_t port, QOR::Game* game);
    ~EGameServerQuery() override;
    EGameServerQuery(const EGameServerQuery&) = delete;
    EGameServerQuery& operator=(const EGameServerQuery&) = delete;

    // Reads and dispatches what has arrived, one datagram per update until
    // nothing waits (at most a bounded number per call).
    void Poll();
    // A request that does not keep its id empties the query times first.
    // An empty address sends a broadcast.
    bool Send(uint16_t port, const NetPropertyList* list, const std::string& address, bool keepId);

    void OnReply(const std::string& sender, NetPropertyList* list, float seconds) override;
    void OnRequest(const std::string& sender, NetPropertyList* list,
                   std::vector<NetPropertyList*>& replies) override;

    bool IsOpen() const { return mSocket != nullptr && mSocket->IsOpen(); }
    NetUdpSocket* GetSocket() const { return mSocket; }
    // The clock time a direct query went to the address; false when none.
    bool GetQueryTime(const std::string& address, double& time) const;
    size_t GetQueryTimeCount() const { return mQueryTimes.size(); }

private:
    struct NoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    NetUdpSocket* mSocket = nullptr;
    QOR::Game* mGame = nullptr;
    std::map<std::string, double, NoCaseLess> mQueryTimes;
};
