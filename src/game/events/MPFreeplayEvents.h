#pragma once
// Freeplay, weather, award and score events: the multiplayer freeplay runs
// on the host, and these show its outcome on the clients.
//
// MPShowFreeplayEvent (5)              int32 incident; int32 target id (0 none);
//                                      vector position; table string name text id
// MPShowFreeplayEventFailedEvent (6)   table string name text id
// MPFinishFreeplayEvent (7)            int32 incident; bool success; int32 points
//                                      (0 failed); table string incident class name
// MPGameMessageEvent (15)              int8 recipient (-1 all); colour r, g, b, a;
//                                      table string text id
// MPFreeplayMusicLevel (24)            float music level (the client draws its own)
// MPFreeplayMoneyLeft (25)             int32 budget
// MPFreeplayScore (26)                 int32 total; int32 points gained;
//                                      table string name text id (empty: no message)
// MPChangeWeatherEvent (77)            table string state name; float wind degrees
// MPEnableSpecialWeatherEvent (78)     the special state's settings record
// MPReportAwardsEvent (85)             int32 player; int32 stars
// MPPublishScoreEvent (87)             narrow string highscore key
// MPScoreNotPublished (88)             nothing

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class MPShowFreeplayEvent : public MPEvent
{
public:
    MPShowFreeplayEvent() : MPEvent(kMPShowFreeplayEvent) {}
    MPShowFreeplayEvent(int32_t incident, int32_t targetId, const kit::Vector& position,
                        const BLWString& textId)
        : MPEvent(kMPShowFreeplayEvent), mIncident(incident), mTargetId(targetId), mPosition(position),
          mTextId(textId)
    {
    }
    const char* GetName() const override { return "MPShowFreeplayEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mIncident = -1;
    int32_t mTargetId = -1;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    BLWString mTextId;
};

class MPShowFreeplayEventFailedEvent : public MPEvent
{
public:
    explicit MPShowFreeplayEventFailedEvent(const BLWString& textId = BLWString())
        : MPEvent(kMPShowFreeplayEventFailedEvent), mTextId(textId)
    {
    }
    const char* GetName() const override { return "MPShowFreeplayEventFailedEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mTextId;
};

class MPFinishFreeplayEvent : public MPEvent
{
public:
    MPFinishFreeplayEvent() : MPEvent(kMPFinishFreeplayEvent) {}
    MPFinishFreeplayEvent(int32_t incident, bool success, int32_t points, const BLWString& className)
        : MPEvent(kMPFinishFreeplayEvent), mIncident(incident), mSuccess(success), mPoints(points),
          mClassName(className)
    {
    }
    const char* GetName() const override { return "MPFinishFreeplayEvent"; }
    // The client's list entry, sound and highlights; a solved incident's
    // class counts for the client's achievements.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mIncident = -1;
    bool mSuccess = false;
    int32_t mPoints = 0;
    BLWString mClassName;
};

class MPGameMessageEvent : public MPEvent
{
public:
    MPGameMessageEvent() : MPEvent(kMPGameMessageEvent) {}
    MPGameMessageEvent(int8_t recipient, const BLColor& color, const BLWString& textId)
        : MPEvent(kMPGameMessageEvent), mRecipient(recipient), mColor(color), mTextId(textId)
    {
    }
    const char* GetName() const override { return "MPGameMessageEvent"; }
    // Shown only on the recipient's machine (-1: everybody's).
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    // must be set by the sender
    int8_t mRecipient = -2;
    BLColor mColor{uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t{255}};
    BLWString mTextId;
};

class MPFreeplayMusicLevel : public MPEvent
{
public:
    explicit MPFreeplayMusicLevel(float level = 0.0f) : MPEvent(kMPFreeplayMusicLevel), mLevel(level) {}
    const char* GetName() const override { return "MPFreeplayMusicLevel"; }
    // The client draws a level of its own; the host's value is not used.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    float mLevel = 0.0f;
};

class MPFreeplayMoneyLeft : public MPEvent
{
public:
    explicit MPFreeplayMoneyLeft(int32_t budget = 0) : MPEvent(kMPFreeplayMoneyLeft), mBudget(budget) {}
    const char* GetName() const override { return "MPFreeplayMoneyLeft"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mBudget = 0;
};

class MPFreeplayScore : public MPEvent
{
public:
    MPFreeplayScore() : MPEvent(kMPFreeplayScore) {}
    MPFreeplayScore(int32_t total, int32_t gained, const BLWString& textId)
        : MPEvent(kMPFreeplayScore), mTotal(total), mGained(gained), mTextId(textId)
    {
    }
    const char* GetName() const override { return "MPFreeplayScore"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mTotal = 0;
    int32_t mGained = 0;
    BLWString mTextId;
};

class MPChangeWeatherEvent : public MPEvent
{
public:
    MPChangeWeatherEvent() : MPEvent(kMPChangeWeatherEvent) {}
    MPChangeWeatherEvent(const BLWString& state, float windDirection)
        : MPEvent(kMPChangeWeatherEvent), mState(state), mWindDirection(windDirection)
    {
    }
    const char* GetName() const override { return "MPChangeWeatherEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLWString mState;
    float mWindDirection = 0.0f;
};

class MPEnableSpecialWeatherEvent : public MPEvent
{
public:
    MPEnableSpecialWeatherEvent() : MPEvent(kMPEnableSpecialWeatherEvent) {}
    explicit MPEnableSpecialWeatherEvent(const EWeatherSettings& settings)
        : MPEvent(kMPEnableSpecialWeatherEvent), mSettings(settings)
    {
    }
    const char* GetName() const override { return "MPEnableSpecialWeatherEvent"; }
    // The special state takes the host's settings (a change duration below
    // 0.1 is taken as 0.1) and is switched to.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    EWeatherSettings mSettings;
};

class MPReportAwardsEvent : public MPEvent
{
public:
    MPReportAwardsEvent(int32_t player = -1, int32_t stars = 0)
        : MPEvent(kMPReportAwardsEvent), mPlayer(player), mStars(stars)
    {
    }
    const char* GetName() const override { return "MPReportAwardsEvent"; }
    // The player's stars (0 to the most a record holds) and its star text.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mPlayer = -1;
    int32_t mStars = 0;
};

class MPPublishScoreEvent : public MPEvent
{
public:
    explicit MPPublishScoreEvent(const BLString& key = BLString())
        : MPEvent(kMPPublishScoreEvent), mHighscoreKey(key)
    {
    }
    const char* GetName() const override { return "MPPublishScoreEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    BLString mHighscoreKey;
};

class MPScoreNotPublished : public MPEvent
{
public:
    MPScoreNotPublished() : MPEvent(kMPScoreNotPublished) {}
    const char* GetName() const override { return "MPScoreNotPublished"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
};

// ---- Senders

// The message ticker's line for a player: shown here when the player is 0
// or below; a host (game types 1, 2, 3, 7, 9, 12) sends it to the clients
// when the player is not 0 (-1: everybody, 1 to 3: that client only). The
// colour components are 0 to 1.
void PostTickerMessage(const BLWString& textId, float red, float green, float blue, int32_t player);
// The lobby-finish dialog's steps on the host.
void SendScorePublished(const BLString& highscoreKey);
void SendScoreNotPublished();

// The freeplay's and the weather's network hooks and the actions' ticker
// hook are filled with these events' senders, or emptied.
void InstallFreeplayEvents();
void RemoveFreeplayEvents();
bool FreeplayEventsInstalled();
// The client's end of a match that its host finished.
bool MatchFinishInstalled();
