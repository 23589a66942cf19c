#pragma once
// A spawn point: at timed intervals it creates a person, vehicle or object
// from a weighted list of prototypes, places it at its own position or on
// the nearest point of its path, sends it along the path and tells the
// running mission. Spawn points run only where the world is simulated
// (single player and the multiplayer server).
//
// - The timer is re-armed before anything else, so everything below happens
//   once per elapsed interval, whether or not something spawns.
// - The two paths and the watched houses are held by identifier.
// - The prototypes are the prototype manager's records.
// Main thread only.

#include "game/world/EActor.h"

#include <cstdint>
#include <vector>

class EPath;
class EPrototype;

// Map record versions.
inline constexpr int32_t kSpawnPointMapVersion = 259;
inline constexpr int32_t kSpawnPointMapFirstWithSpeed = 257;
inline constexpr int32_t kSpawnPointMapFirstWithBehaviour = 258;
inline constexpr int32_t kSpawnPointMapFirstWithWideNames = 259;

class ESpawnPoint : public EActor
{
public:
    // mCategory values.
    static constexpr int32_t kCategoryPerson = 0;
    static constexpr int32_t kCategoryVehicle = 1;
    static constexpr int32_t kCategoryObject = 2;

    struct Entry
    {
        EPrototype* prototype = nullptr;
        float weight = 0.0f;
    };

    ESpawnPoint() : EActor(kActorSpawnPoint) {}

    // Switching from inactive to active with resetTimer zeroes the timer,
    // so the next update spawns.
    void SetActive(bool active, bool resetTimer);
    bool IsActive() const { return mActive; }
    const kit::Vector& GetPosition() const { return mPosition; }
    // Stores it, then snaps it to the ground below z + 150.
    void SetPosition(const kit::Vector& position);
    // Without the ground snap (the records and the editor's own moves).
    void SetPositionRaw(const kit::Vector& position) { mPosition = position; }

    // Every frame from the game controller: Update unless this machine is a
    // client.
    void Tick();
    void Update();

    const std::vector<Entry>& GetEntries() const { return mEntries; }
    void AddEntry(EPrototype* prototype, float weight) { mEntries.push_back({prototype, weight}); }
    void ClearEntries() { mEntries.clear(); }
    EPrototype* GetLastSpawned() const { return mLastSpawned; }
    void SetLastSpawned(EPrototype* prototype) { mLastSpawned = prototype; }
    // The paths; null when none is set or it no longer exists.
    EPath* GetStandardPath() const;
    EPath* GetEscapePath() const;
    void SetStandardPath(const EPath* path);
    void SetEscapePath(const EPath* path);
    int32_t GetHouseId() const { return mHouseId; }
    int32_t GetFireCheckId() const { return mFireCheckId; }
    bool IsHouseChecked() const { return mHouseChecked; }
    float GetTimer() const { return mTimer; }
    void SetTimer(float timer) { mTimer = timer; }
    // ---- The rate factor: how much faster than its interval the point
    // spawns (its timer runs down that much faster); 0 spawns nothing. 1 by
    // default and not saved: the freeplay's time zones set it. A negative
    // factor or one that is no number counts as 0.
    float GetRateFactor() const { return mRateFactor; }
    void SetRateFactor(float factor) { mRateFactor = factor > 0.0f && factor < 1.0e30f ? factor : 0.0f; }
    // ---- end of the rate factor

    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mCategory = kCategoryVehicle;
    float mInterval = 10.0f;
    float mIntervalVariation = 5.0f;
    bool mSpawnOnPath = true;
    // Kept in map and save data; nothing reads it.
    float mExtraDistance = 100.0f;
    float mInitialSpeed = 5.0f;
    int32_t mCivilianBehaviour = 0;

    // What the camera's entry jump reads of a vehicle entry point: its kind
    // (0 road, 1 water, 2 air), the vehicle function type (500 any) and the
    // radius around it; the active flag is the point's.
    static constexpr int32_t kKindRoad = 0;
    static constexpr int32_t kKindWater = 1;
    static constexpr int32_t kKindAir = 2;
    static constexpr int32_t kAnyFunctionType = 500;
    int32_t mKind = kKindRoad;
    int32_t mFunctionType = kAnyFunctionType;
    float mRadius = 0.0f;

private:
    // The once-only lookup of the open house below (freeplay only).
    void CheckHouse();
    // The entry to spawn, by weight; a draw of the last spawn takes the
    // next entry. Null when the draw runs off the end.
    EPrototype* ChooseEntry() const;
    // Spawns the prototype; false when nothing was made.
    bool Spawn(EPrototype* prototype);
    void ReportBlocked(const EPath* path) const;

    // saved
    float mTimer = 5.0f;
    std::vector<Entry> mEntries;
    bool mActive = true;
    int32_t mStandardPathId = -1;
    int32_t mEscapePathId = -1;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    bool mHouseChecked = false;
    int32_t mHouseId = 0;
    int32_t mFireCheckId = 0;
    EPrototype* mLastSpawned = nullptr;
    float mRateFactor = 1.0f;
};
