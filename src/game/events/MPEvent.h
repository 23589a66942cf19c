#pragma once
// Multiplayer events: what the server and its clients tell each other. An
// event is its wire id (MPEventIds.h) followed by a payload that the event
// writes and reads itself through a memory archive.
//
// One owner at a time: the code that made an event, then the queue it was
// pushed into, then the flush that writes and deletes it; on the receiving
// side the receive loop creates, executes and deletes it.

#include <cstdint>
#include <memory>
#include <vector>

class EMemoryArchive;

class MPEvent
{
public:
    explicit MPEvent(int32_t wireId) : mWireId(wireId) {}
    virtual ~MPEvent() = default;
    MPEvent(const MPEvent&) = delete;
    MPEvent& operator=(const MPEvent&) = delete;

    virtual const char* GetName() const = 0;
    // Applies the event on the receiving side.
    virtual void Execute() {}
    // The payload, without the wire id.
    virtual bool Write(EMemoryArchive* archive)
    {
        (void)archive;
        return false;
    }
    virtual bool Read(EMemoryArchive* archive)
    {
        (void)archive;
        return false;
    }
    virtual bool HasSender() const { return false; }

    int32_t GetWireId() const { return mWireId; }

private:
    int32_t mWireId;
};

// Events that clients send to the server; the receive loop sets the sender.
class MPClientEvent : public MPEvent
{
public:
    using MPEvent::MPEvent;
    bool HasSender() const override { return true; }
    int32_t GetSender() const { return mSender; }
    void SetSender(int32_t sender) { mSender = sender; }

private:
    // never sent: the receive loop knows who it came from
    int32_t mSender = -1;
};

// Events waiting for the next network tick, in the order they were pushed.
// The queue owns them; whatever is still queued dies with the queue.
class MPEventQueue
{
public:
    // A null event queues nothing.
    void Push(MPEvent* event)
    {
        if (event != nullptr)
            mEvents.emplace_back(event);
    }
    int32_t GetCount() const { return static_cast<int32_t>(mEvents.size()); }
    // The queued event at the index, or null.
    MPEvent* GetAt(int32_t index) const
    {
        return index >= 0 && index < GetCount() ? mEvents[static_cast<size_t>(index)].get() : nullptr;
    }
    void Clear() { mEvents.clear(); }
    // Writes every event, head first, as its wire id (int32) and its payload
    // into the stream and deletes it; the queue is empty afterwards. What
    // Write answers is not looked at. (MPEventStream.cpp)
    void Flush(EMemoryArchive* stream);
    // The same, but stops once the stream holds maxBits or more: an event is
    // never cut, and what was not written stays queued, in order, ahead of
    // anything queued later. True when the queue was emptied.
    bool Flush(EMemoryArchive* stream, int32_t maxBits);

private:
    std::vector<std::unique_ptr<MPEvent>> mEvents;
};
