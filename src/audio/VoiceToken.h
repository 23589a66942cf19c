#pragma once
// Spoken-word tokens. Every spoken word reaches the game as a token console
// command, which makes one or two of these and pushes them to the
// VoiceTokenQueue. The queue asks each token three things: whether it begins
// a new sentence (before it is appended), what its arrival does (right
// after) and, of the token at the head, whether the sentence is complete.
// The answers of the word, letter, vehicle, crew and location tokens are the
// voice-command rules, reached through VoiceTokenHooks; a number or a camera
// slot cannot begin a sentence and fails at the head.

#include "audio/VoiceTokenHooks.h"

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

    // Word codes (the value of a kWord token).
    enum Word : int32_t
    {
        kQuit = 1,
        kSelect = 2,
        kGoHome = 3,
        kEmptyCar = 4,
        kFireDepartment = 5,
        kPolice = 6,
        kAmbulance = 7,
        kTechnicalRelief = 8,
        kClose = 9,
        kSend = 10,
        kSendTo = 11,
        kAddCrew = 12,
        kRemoveCrew = 13,
        kAddVehicle = 14,
        kRemoveVehicle = 15,
        kBriefing = 16,
        kObjectives = 17,
        kMap = 18,
        kTips = 19,
        kQuest = 20,
        kMainMenu = 21,
        kCamera = 22,
        kSet = 23,
        kDelete = 24,
    };

    // A token of the kind's class, or null for a kind out of 1..7 or when
    // memory runs out.
    static VoiceToken* Create(int32_t kind, int32_t value);

    VoiceToken(int32_t kind, int32_t value) : mKind(kind), mValue(value) {}
    virtual ~VoiceToken() = default;
    VoiceToken(const VoiceToken&) = delete;
    VoiceToken& operator=(const VoiceToken&) = delete;

    // Called on the head of the queue: is the sentence complete?
    virtual VoiceResult Evaluate(VoiceTokenQueue& queue) = 0;
    // Called right after the token was appended.
    virtual VoiceResult OnArrival(VoiceTokenQueue& queue);
    // Called before the token is appended; NewSentence empties the queue.
    virtual VoiceResult StartsSentence(const VoiceTokenQueue& queue);

    int32_t mKind;
    int32_t mValue;
};

class VoiceWordToken : public VoiceToken
{
public:
    explicit VoiceWordToken(int32_t word) : VoiceToken(kWord, word) {}
    // The send-to word releases the order that waited for its target,
    // however its sentence ended.
    ~VoiceWordToken() override;

    VoiceResult Evaluate(VoiceTokenQueue& queue) override;
    VoiceResult OnArrival(VoiceTokenQueue& queue) override;
    // Select, go home and empty car begin a fresh sentence, unless exactly
    // one token waits: then they complete it.
    VoiceResult StartsSentence(const VoiceTokenQueue& queue) override;
};

class VoiceLetterToken : public VoiceToken
{
public:
    // The grid column: 0 for a to 25 for z.
    explicit VoiceLetterToken(int32_t column) : VoiceToken(kLetter, column) {}
    VoiceResult Evaluate(VoiceTokenQueue& queue) override;
    VoiceResult OnArrival(VoiceTokenQueue& queue) override;
};

class VoiceNumberToken : public VoiceToken
{
public:
    explicit VoiceNumberToken(int32_t number) : VoiceToken(kNumber, number) {}
    // a number cannot begin a sentence
    VoiceResult Evaluate(VoiceTokenQueue&) override { return VoiceResult::Failed; }
};

class VoiceVehicleToken : public VoiceToken
{
public:
    explicit VoiceVehicleToken(int32_t type) : VoiceToken(kVehicle, type) {}
    VoiceResult Evaluate(VoiceTokenQueue& queue) override;
    VoiceResult OnArrival(VoiceTokenQueue& queue) override;
};

class VoiceCrewToken : public VoiceToken
{
public:
    explicit VoiceCrewToken(int32_t crew) : VoiceToken(kCrew, crew) {}
    VoiceResult Evaluate(VoiceTokenQueue& queue) override;
    VoiceResult OnArrival(VoiceTokenQueue& queue) override;
};

class VoiceLocationToken : public VoiceToken
{
public:
    explicit VoiceLocationToken(int32_t location) : VoiceToken(kLocation, location) {}
    // a location at the head forms a sentence of its own
    VoiceResult Evaluate(VoiceTokenQueue& queue) override;
};

class VoiceCameraSlotToken : public VoiceToken
{
public:
    // Bookmark 1..3; 0 for a slot that was not 1, 2 or 3.
    explicit VoiceCameraSlotToken(int32_t slot) : VoiceToken(kCameraSlot, slot) {}
    VoiceResult Evaluate(VoiceTokenQueue&) override { return VoiceResult::Failed; }
};
