#include "audio/VoiceTokenQueue.h"

VoiceTokenQueue::~VoiceTokenQueue()
{
    Clear();
}

void VoiceTokenQueue::Push(VoiceToken* token)
{
    if (token == nullptr)
        return;
    const bool startsSentence =
        token->mKind == VoiceToken::kWord && (token->mValue == 2 || token->mValue == 3 || token->mValue == 4);
    if (startsSentence && Count() != 1)
        Clear();
    mTokens.PushBack(token);
}

void VoiceTokenQueue::Clear()
{
    for (int32_t i = 0; i < mTokens.GetCount(); ++i)
        delete mTokens[i];
    mTokens.Clear();
}

VoiceToken* VoiceTokenQueue::GetToken(int32_t index) const
{
    return (index >= 0 && index < mTokens.GetCount()) ? mTokens[index] : nullptr;
}
