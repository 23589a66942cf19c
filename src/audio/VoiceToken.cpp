/*
 * Builds a token for a kind and passes the queue's questions on to the hook rule for the token's
 * class. Rules are looked up at each call, so hooks filled in or emptied later also apply to
 * tokens already queued. Where a class has no rule for arrival, the base class answers Pending and
 * the queue goes on to ask the head. The word token alone adds logic of its own: which words open
 * a sentence, and the release of waiting orders on deletion.
 */
#include "audio/VoiceToken.h"

#include "audio/VoiceTokenQueue.h"

#include <new>

namespace
{

VoiceResult Ask(const VoiceTokenHooks::Rule& rule, VoiceTokenQueue& queue, const VoiceToken& token)
{
    // Calling an empty std::function throws, hence the test. A rule may empty the queue and so
    // delete the token it was given; don't touch the token after the call.
    return rule ? rule(queue, token) : VoiceResult::Pending;
}

} // namespace

// The value is not checked here. The caller owns the result until it hands it to the queue.
VoiceToken* VoiceToken::Create(int32_t kind, int32_t value)
{
    switch (kind)
    {
    case kWord:
        return new (std::nothrow) VoiceWordToken(value);
    case kLetter:
        return new (std::nothrow) VoiceLetterToken(value);
    case kNumber:
        return new (std::nothrow) VoiceNumberToken(value);
    case kVehicle:
        return new (std::nothrow) VoiceVehicleToken(value);
    case kCrew:
        return new (std::nothrow) VoiceCrewToken(value);
    case kLocation:
        return new (std::nothrow) VoiceLocationToken(value);
    case kCameraSlot:
        return new (std::nothrow) VoiceCameraSlotToken(value);
    default:
        return nullptr;
    }
}

VoiceResult VoiceToken::OnArrival(VoiceTokenQueue&)
{
    return VoiceResult::Pending;
}

VoiceResult VoiceToken::StartsSentence(const VoiceTokenQueue&)
{
    return VoiceResult::Pending;
}

VoiceWordToken::~VoiceWordToken()
{
    if (mValue != kSendTo)
        return;
    // The hook is tested because a queued word can outlive the shutdown that empties the hooks.
    const VoiceTokenHooks& hooks = GetVoiceTokenHooks();
    if (hooks.flushPendingOrders)
        hooks.flushPendingOrders(true);
}

VoiceResult VoiceWordToken::Evaluate(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().wordSentence, queue, *this);
}

VoiceResult VoiceWordToken::OnArrival(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().wordArrival, queue, *this);
}

VoiceResult VoiceWordToken::StartsSentence(const VoiceTokenQueue& queue)
{
    // Count is taken before this token is appended. With 1 token waiting, select joins it and the
    // head judges both; with 2 waiting, they are dropped and select starts alone.
    const bool opener = mValue == kSelect || mValue == kGoHome || mValue == kEmptyCar;
    return (opener && queue.Count() != 1) ? VoiceResult::NewSentence : VoiceResult::Pending;
}

VoiceResult VoiceLetterToken::Evaluate(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().gridSentence, queue, *this);
}

VoiceResult VoiceLetterToken::OnArrival(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().letterArrival, queue, *this);
}

VoiceResult VoiceVehicleToken::Evaluate(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().vehicleSentence, queue, *this);
}

VoiceResult VoiceVehicleToken::OnArrival(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().vehicleArrival, queue, *this);
}

VoiceResult VoiceCrewToken::Evaluate(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().crewSentence, queue, *this);
}

VoiceResult VoiceCrewToken::OnArrival(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().crewArrival, queue, *this);
}

VoiceResult VoiceLocationToken::Evaluate(VoiceTokenQueue& queue)
{
    return Ask(GetVoiceTokenHooks().locationSentence, queue, *this);
}
