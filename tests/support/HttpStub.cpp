/*
 * Serves scripted HTTP answers on a loopback port from one background thread, one connection at a
 * time. Run() reads a request up to the end of its headers, stores it, asks the responder for an
 * answer and sends that in pieces. The request list is shared with the test's thread under the
 * mutex, while the held sockets belong to the thread until it is joined.
 */
#include "support/HttpStub.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest
{

namespace
{

// Only to keep a broken test from hanging; never a measure of speed.
constexpr auto kDeadline = std::chrono::seconds(30);

// Binds port 0, so the system chooses a free port, which getsockname() then reads back. On failure
// it answers -1 and leaves port as it was.
int LoopbackSocket(uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Also true when the peer hung up, in which case the following recv() ends the read.
bool Readable(int fd, int milliseconds)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

} // namespace

HttpStub::HttpStub(Responder responder) : mResponder(std::move(responder))
{
    mListener = LoopbackSocket(mPort);
    if (mListener >= 0 && ::listen(mListener, 8) == 0)
        mThread = std::thread([this] { Run(); });
}

HttpStub::~HttpStub()
{
    // The thread looks at the flag between waits of 10 ms. It must be joined before the sockets
    // are closed, since until then it may still use them or add to mHeld.
    mStop = true;
    if (mThread.joinable())
        mThread.join();
    for (const int fd : mHeld)
        ::close(fd);
    if (mListener >= 0)
        ::close(mListener);
}

std::string HttpStub::Host() const
{
    return "127.0.0.1:" + std::to_string(mPort);
}

std::vector<std::string> HttpStub::Requests() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

void HttpStub::Run()
{
    int index = 0;
    while (!mStop)
    {
        if (!Readable(mListener, 10))
            continue;
        const int fd = ::accept(mListener, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::string request;
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        // The whole text is searched each time, because the blank line may be split over two
        // reads. A request cut short by a close or the deadline is still stored and answered.
        while (!mStop && request.find("\r\n\r\n") == std::string::npos &&
               std::chrono::steady_clock::now() < end)
        {
            if (!Readable(fd, 10))
                continue;
            char bytes[512];
            const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
            if (n <= 0)
                break;
            request.append(bytes, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mRequests.push_back(request);
        }
        const Answer answer = mResponder(request, index++);
        for (size_t i = 0; i < answer.pieces.size(); ++i)
        {
            // The pause makes it likely that the client receives the pieces in separate reads.
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ::send(fd, answer.pieces[i].data(), answer.pieces[i].size(), MSG_NOSIGNAL);
        }
        // A held connection gets no end of stream, so the client keeps waiting until the stub is
        // destroyed.
        if (answer.hold)
            mHeld.push_back(fd);
        else
        {
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }
}

HttpStub::Responder HttpStub::Serving(std::function<std::string(const std::string& request)> body)
{
    return [body](const std::string& request, int) -> Answer
    {
        if (request.rfind("HEAD ", 0) == 0)
            return {{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, false};
        // No Content-Length is given, so the close of the connection marks the end of the body;
        // the answer must therefore not be held.
        return {{"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body(request)}, false};
    };
}

// Answers a port that was bound a moment ago and released without ever listening, or 0 when none
// could be bound.
uint16_t ClosedPort()
{
    uint16_t port = 0;
    const int fd = LoopbackSocket(port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace nettest
