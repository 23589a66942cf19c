#pragma once
// A loopback HTTP server for the tests of the HTTP query client: it listens on
// 127.0.0.1 at a port the system picks, takes one connection at a time on
// its own thread, records each request (the bytes up to the empty line)
// and answers it as the test's responder says: in pieces (a short pause
// between them), then closing, or holding the connection open without a
// word. Every wait has a deadline; the destructor stops the thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest
{

class HttpStub
{
public:
    struct Answer
    {
        std::vector<std::string> pieces;
        // Keeps the connection open after the pieces (none: never answers).
        bool hold = false;
    };
    // The request's bytes and its index among the connections (0 first).
    using Responder = std::function<Answer(const std::string& request, int index)>;

    explicit HttpStub(Responder responder);
    ~HttpStub();
    HttpStub(const HttpStub&) = delete;
    HttpStub& operator=(const HttpStub&) = delete;

    uint16_t Port() const { return mPort; }
    // "127.0.0.1:port"
    std::string Host() const;
    std::vector<std::string> Requests() const;

    // HEAD answers 200; a GET answers 200 and the body that `body` gives
    // for its request line.
    static Responder Serving(std::function<std::string(const std::string& request)> body);

private:
    void Run();

    Responder mResponder;
    int mListener = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mStop{false};
    mutable std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::vector<int> mHeld;
    std::thread mThread;
};

// A loopback port on which nothing listens (connects are refused).
uint16_t ClosedPort();

} // namespace nettest
