#pragma once
// What the voice tokens ask of the layers above them: the rules that decide
// whether a spoken sentence is complete and carry it out, and the release of
// an order that waited for its target. The application fills these in when
// it starts and empties them when it shuts down. An empty rule answers
// Pending (the sentence waits); an empty release does nothing.

#include <cstdint>
#include <functional>

class VoiceToken;
class VoiceTokenQueue;

enum class VoiceResult : int32_t
{
    // not complete yet: keep the tokens
    Pending = 0,
    // carried out: empty the queue
    Done = 1,
    // refused: empty the queue
    Failed = 2,
    // only from StartsSentence: empty the queue before appending
    NewSentence = 3,
};

struct VoiceTokenHooks
{
    using Rule = std::function<VoiceResult(VoiceTokenQueue& queue, const VoiceToken& token)>;

    // A token's arrival (called right after it was appended) and the
    // sentence it heads (called on the head each time a token arrives), by
    // the token's class.
    Rule wordArrival;
    Rule wordSentence;
    Rule letterArrival;
    Rule gridSentence;
    Rule vehicleArrival;
    Rule vehicleSentence;
    Rule crewArrival;
    Rule crewSentence;
    Rule locationSentence;
    // The game controller releases the orders still waiting for a target;
    // the send-to word calls it with true when it goes.
    std::function<void(bool)> flushPendingOrders;
};

inline VoiceTokenHooks& GetVoiceTokenHooks()
{
    static VoiceTokenHooks hooks;
    return hooks;
}
