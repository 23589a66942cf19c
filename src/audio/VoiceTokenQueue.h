#pragma once
// The token queue: the tokens of the sentence being spoken, oldest first.
// Each token command pushes its tokens here; every arrival asks the head
// whether the sentence is complete, and a complete or refused sentence
// empties the queue. There is no time-out: an incomplete sentence waits for
// the word that completes, refuses or replaces it. The game systems'
// start-up creates it after the scene and the unit catalogue; it owns its
// tokens and deletes them when it is emptied or deleted. Main thread only.

#include "audio/VoiceToken.h"
#include "ge_baselib/BLList.h"
#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class VoiceTokenQueue : public BLSingleton<VoiceTokenQueue>
{
public:
    VoiceTokenQueue() = default;
    virtual ~VoiceTokenQueue();
    VoiceTokenQueue(const VoiceTokenQueue&) = delete;
    VoiceTokenQueue& operator=(const VoiceTokenQueue&) = delete;

    // Takes ownership. A token that begins a new sentence empties the queue
    // first; then it is appended, its arrival runs and, while that leaves
    // the sentence pending, the head is asked; Done or Failed empties the
    // queue. The token may be gone when this returns.
    void Push(VoiceToken* token);
    // The same, with the token put before the head and without asking
    // whether it begins a sentence (the rules' own insertions).
    void PushFront(VoiceToken* token);
    // Asks the head; on Done or Failed empties the queue and answers true.
    // False when the queue is empty or the sentence still waits.
    bool EvaluateHead();
    // Deletes every token; the queue is empty before the first goes, so a
    // token's destructor sees no half-emptied queue.
    void Clear();
    // Null past the end.
    VoiceToken* GetToken(int32_t index) const;
    int32_t Count() const { return mTokens.GetCount(); }

private:
    // The arrival of a token just added, then the head.
    void Arrived(VoiceToken* token);

    BLList<VoiceToken*> mTokens;
};
