#pragma once
// Voice tokens and the token queue. Spoken words reach the game as token
// console commands; each makes tokens and pushes them here, where they
// collect until they form a sentence. Nothing reads the queue: it collects,
// and a word that begins a sentence empties it. The game systems' start-up
// creates it; the shutdown leaves it to its exit holder.

#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class VoiceToken
{
public:
    enum Kind : int32_t
    {
        kWord = 1,
        kLetter = 2,
        kNumber = 3,
        kVehicle = 4,
        kCrew = 5,
        kLocation = 6,
        kCameraSlot = 7,
    };

    VoiceToken(int32_t kind, int32_t value) : mKind(kind), mValue(value) {}
    virtual ~VoiceToken() = default;
    VoiceToken(const VoiceToken&) = delete;
    VoiceToken& operator=(const VoiceToken&) = delete;

    int32_t mKind;
    int32_t mValue;
};

class VoiceTokenQueue : public BLSingleton<VoiceTokenQueue>
{
public:
    VoiceTokenQueue() = default;
    virtual ~VoiceTokenQueue();

    // Takes ownership. A word that begins a sentence (select, go home,
    // empty car) empties the queue first, unless it holds exactly one token.
    void Push(VoiceToken* token);
    void Clear();
    // Null past the end.
    VoiceToken* GetToken(int32_t index) const;
    int32_t Count() const { return mTokens.GetCount(); }

private:
    BLVector<VoiceToken*> mTokens;
};
