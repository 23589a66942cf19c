#pragma once
// ERouterSearch: the base of the router's three searches (local, street and
// helicopter). It holds what every search needs: which object moves, from
// where, to which target (its own clone), with which request flags, its
// share of the per-frame time budget (its weight), its status and the path
// it builds.
//
// - The route finder advances a search with Compute while its status is 5
//   and fetches the result with GetResult; every other status is final.
// - Weights: 5, 2 for a civilian person, 1 for an animal. The route finder
//   divides the budget by the sum of the weights, so a loaded weight below
//   1 is refused.
// - Save record: kind, object identifier, start position and rotation,
//   target kind (0 for none) and the target's own record, flags, status,
//   weight, path. The subclasses write and read theirs after it, and read
//   only when the base succeeded.
// Main thread only.

#include "game/router/ERouterPath.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

class EGenericObject;
class ERouteTarget;

class ERouterSearch : public ISerializable
{
public:
    // Kinds.
    static constexpr int32_t kKindLocal = 1;
    static constexpr int32_t kKindStreet = 2;
    static constexpr int32_t kKindHelicopter = 3;
    // Status values; every one but kStatusComputing is final.
    static constexpr int32_t kStatusNoPath = 0;
    static constexpr int32_t kStatusFailed = 1;
    static constexpr int32_t kStatusNoFlightZone = 2;
    static constexpr int32_t kStatusFound = 3;
    static constexpr int32_t kStatusCutShort = 4;
    static constexpr int32_t kStatusComputing = 5;
    // What the debug drawing shows for a status of the local and street
    // searches; null for any other value.
    static const char* GetStatusText(int32_t status);
    // Weights in the per-frame budget.
    static constexpr int32_t kWeightDefault = 5;
    static constexpr int32_t kWeightCivilian = 2;
    static constexpr int32_t kWeightAnimal = 1;
    // The terrain class of a search without object.
    static constexpr int32_t kNoObjectTerrainClass = 20;

    // A new request: the object (may be null), where it starts, a clone of
    // the target (none for a null one), the caller's flags, status 5.
    ERouterSearch(int32_t kind, EGenericObject* object, const kit::Vector& startPosition,
                  const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags);
    // For loading: no object, no target, status 5, weight 5.
    explicit ERouterSearch(int32_t kind);
    ~ERouterSearch() override;
    ERouterSearch(const ERouterSearch&) = delete;
    ERouterSearch& operator=(const ERouterSearch&) = delete;

    bool SerializeTo(EArchive* archive) override;
    // Refuses a record of another kind than this search's, a target that
    // cannot be read or of an unknown kind, a weight below 1 and a path that
    // cannot be read; the search keeps what it had before then.
    bool SerializeFrom(EArchive* archive) override;
    // Advances the search for about the budget in seconds.
    virtual void Compute(double budget) = 0;
    // The status; a found path is copied into the caller's path.
    virtual int32_t GetResult(ERouterPath& path) = 0;
    // GetResult for a search that is discarded next: a found path moves
    // into the caller's path, whose storage the search takes in exchange
    // (and hands on to a later search's result when it ends).
    int32_t HandOverResult(ERouterPath& path);
    virtual void DebugDraw() {}

    // The share of the budget a search for the object gets.
    static int32_t GetWeightFor(const EGenericObject* object);

    int32_t GetKind() const { return mKind; }
    EGenericObject* GetObject() const { return mObject; }
    int32_t GetObjectId() const { return mObjectId; }
    int32_t GetTerrainClass() const { return mTerrainClass; }
    const kit::Vector& GetStartPosition() const { return mStartPosition; }
    const kit::Matrix3& GetStartRotation() const { return mStartRotation; }
    const ERouteTarget* GetTarget() const { return mTarget.get(); }
    int32_t GetFlags() const { return mFlags; }
    int32_t GetWeight() const { return mWeight; }
    int32_t GetStatus() const { return mStatus; }
    const ERouterPath& GetPath() const { return mPath; }

protected:
    // What GetResult answers in every search: while computing the caller's
    // path stays as it is; a found path (status 3 or 4) is copied into it.
    int32_t ReportResult(ERouterPath& path) const;
    // Gives the result path the storage of a path handed back by an ended
    // search when it has none of its own; call before building it.
    void TakePathRoom();

    int32_t mKind;
    // not owned; the route finder deletes the search when the object goes
    EGenericObject* mObject = nullptr;
    int32_t mObjectId = -1;
    int32_t mTerrainClass = kNoObjectTerrainClass;
    kit::Vector mStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mStartRotation;
    std::unique_ptr<ERouteTarget> mTarget;
    int32_t mFlags = 0;
    int32_t mWeight = kWeightDefault;
    int32_t mStatus = kStatusComputing;
    ERouterPath mPath;
};
