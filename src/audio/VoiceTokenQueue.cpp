/*
 * Runs each new token through a fixed order: opening check (Push only), insertion, arrival rule,
 * then the head's verdict. Rules receive the queue itself and may change it in mid-call, so the
 * head is fetched afresh after the arrival.
 */
#include "audio/VoiceTokenQueue.h"

#include <utility>

namespace
{

bool EndsSentence(VoiceResult result)
{
    return result == VoiceResult::Done || result == VoiceResult::Failed;
}

} // namespace

VoiceTokenQueue::~VoiceTokenQueue()
{
    Clear();
}

void VoiceTokenQueue::Push(VoiceToken* token)
{
    if (token == nullptr)
        return;
    if (token->StartsSentence(*this) == VoiceResult::NewSentence)
        Clear();
    mTokens.PushBack(token);
    Arrived(token);
}

void VoiceTokenQueue::PushFront(VoiceToken* token)
{
    if (token == nullptr)
        return;
    mTokens.PushFront(token);
    Arrived(token);
}

void VoiceTokenQueue::Arrived(VoiceToken* token)
{
    // An arrival that answers Done or Failed settles the sentence without asking the head.
    VoiceResult result = token->OnArrival(*this);
    // the arrival may have emptied the queue, the token with it: from here
    // on only the head is asked
    if (result == VoiceResult::Pending && Count() > 0)
        result = GetToken(0)->Evaluate(*this);
    if (EndsSentence(result))
        Clear();
}

bool VoiceTokenQueue::EvaluateHead()
{
    if (Count() == 0)
        return false;
    if (!EndsSentence(GetToken(0)->Evaluate(*this)))
        return false;
    Clear();
    return true;
}

void VoiceTokenQueue::Clear()
{
    // Tokens are deleted from a local list, so a destructor that reaches this queue cannot disturb
    // the loop.
    BLList<VoiceToken*> taken(std::move(mTokens));
    for (VoiceToken* token : taken)
        delete token;
}

VoiceToken* VoiceTokenQueue::GetToken(int32_t index) const
{
    if (index < 0)
        return nullptr;
    for (const auto* node = mTokens.GetHead(); node != nullptr; node = node->mNext)
    {
        // Counts down to the node: index 2 passes two nodes and returns the third.
        if (index-- == 0)
            return node->mItem;
    }
    return nullptr;
}
