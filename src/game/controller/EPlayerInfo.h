#pragma once
// EPlayerInfo: one player slot of a multiplayer session. The game controller
// holds four, indexed by player number (0 the host or the single player, 1
// to 3 the clients). A slot is in use while its connected flag is set. Main
// thread only.

#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EPlayerInfo
{
public:
    static constexpr int32_t kCategoryCount = 21;
    static constexpr int32_t kMaxStars = 21;

    EPlayerInfo() { Reset(); }

    // The empty slot: not connected, not paused, no name, times 0, map not
    // loaded, ping 0, no score. The command position is kept.
    void Reset();
    // Storing false resets the slot.
    void SetConnected(bool connected);
    bool IsConnected() const { return mConnected; }

    const BLWString& GetName() const { return mName; }
    void SetName(const BLWString& name) { mName = name; }
    bool HasName() const { return !mName.IsEmpty(); }

    // Score 0, no stars, every category counter 0.
    void ClearScore();
    double GetScore() const { return mScore; }
    int32_t GetStars() const { return mStars; }
    void SetStars(int32_t stars) { mStars = stars; }
    // 0 for a category outside 0 to 20.
    int32_t GetCounter(int32_t category) const;
    // ---- Scoring actions
    // Counts one action of the category (0 to 20) in a freeplay game and
    // adds the freeplay controller's points for it to the score; outside
    // freeplay nothing changes. A score strictly above the threshold of the
    // stars held gains one star (at most kMaxStars), which the controller
    // reports (Game::ReportAwards).
    void AddScore(int32_t category);
    // ---- end of scoring actions

    // The round trip to this player in milliseconds.
    float GetPing() const { return mPing; }
    void SetPing(float ms) { mPing = ms; }

    // GameClock time of the last message from this player.
    double GetLastHeard() const { return mLastHeard; }
    void SetLastHeard(double time) { mLastHeard = time; }

    // A network-paused player is exempt from the time-out.
    void SetNetworkPaused() { mNetworkPaused = true; }
    void ClearNetworkPaused() { mNetworkPaused = false; }
    bool IsNetworkPaused() const { return mNetworkPaused; }

    // The position the player last reported, stamped with the GameClock
    // time; recent while less than 1 second old.
    void SetCommandPosition(const kit::Vector& position);
    const kit::Vector& GetCommandPosition() const { return mCommandPosition; }
    double GetCommandPositionTime() const { return mCommandPositionTime; }
    bool HasRecentCommandPosition() const;

    // The record on the console: the name, the score and stars, then one
    // line per category counter ("ECS_AGILITY 2" ...).
    void PrintScore() const;
    // The category's name; null outside 0 to 20.
    static const char* GetCategoryName(int32_t category);

    void SetMapLoaded() { mMapLoaded = true; }
    bool IsMapLoaded() const { return mMapLoaded; }

private:
    bool mConnected = false;
    float mPing = 0.0f;
    double mLastHeard = 0.0;
    bool mNetworkPaused = false;
    kit::Vector mCommandPosition{0.0f, 0.0f, 0.0f, 1.0f};
    double mCommandPositionTime = 0.0;
    BLWString mName;
    bool mMapLoaded = false;
    double mScore = 0.0;
    int32_t mStars = 0;
    int32_t mCounters[kCategoryCount] = {};
};
