#pragma once
// EDestructionMarker: one piece of damage that the freeplay clears or
// repairs once nobody looks (a dead person, a wreck, a felled tree, a
// dragged car ...). The controller keeps the markers in a queue in creation
// order (EDestructionMarker.cpp holds the queue's operations of EFreeplay):
// a marker is not looked at before "wait" "min" seconds of application time
// have passed; then it waits while its place is on screen, but no longer
// than "wait" "max" seconds of continuous visibility; then its own safety
// condition is asked at most every 10 seconds, and once everything lets it,
// it acts once and is deleted. An answer of 2 restarts the marker at the end
// of the queue.
//
// Application time is the core time: it runs on while the game is paused.
// The types 0 to 12 are part of the save format (EDestructionMarkerTypes.h).
// Main thread only.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

class EFreeplay;
struct FreeplayCleanup;

class EDestructionMarker : public ISerializable
{
public:
    enum Type : int32_t
    {
        kChoppedTree = 0,
        kKilledPerson = 1,
        kDeleteObject = 2,
        kDeleteWreck = 3,
        kUnburnObject = 4,
        kRestorePosition = 5,
        kSliceableCar = 6,
        kHideObject = 7,
        kDrainLiquid = 8,
        kRespawnPerson = 9,
        kShowObject = 10,
        kRemoveNamedObjects = 11,
        kFreeVirtualObject = 12,
        kTypeCount = 13,
    };
    // The answers of MayAct, CheckCondition and Check.
    enum Answer : int32_t
    {
        kGo = 0,
        kWait = 1,
        kRequeue = 2,
    };
    // Seconds between two condition checks.
    static constexpr float kCheckInterval = 10.0f;
    // A player camera this near in x and in y counts as looking.
    static constexpr float kCameraRange = 4000.0f;
    // The extent test's points lie this far outside the radius.
    static constexpr float kExtentMargin = 40.0f;

    // For the loader: position (0, 0, 0, 1), the rest from the record.
    EDestructionMarker() = default;
    // Creation and visible-since time now, last check 0.
    EDestructionMarker(const kit::Vector& position, int32_t objectId, int32_t type, float radius = 0.0f);
    ~EDestructionMarker() override = default;
    EDestructionMarker(const EDestructionMarker&) = delete;
    EDestructionMarker& operator=(const EDestructionMarker&) = delete;

    // The base record: creation time, position, radius, object identifier,
    // visible-since time, last check time, type. A short record fails.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // 0 go on, 1 wait, 2 re-queue. The base is the on-screen wait; every
    // type asks it first.
    virtual int32_t MayAct();
    virtual int32_t CheckCondition() { return kGo; }
    virtual void Execute() = 0;
    // The type's action takes its object out of the scene.
    virtual bool RemovesObject() const { return false; }

    // At least "wait" "min" seconds since creation or restart.
    bool IsDue() const;
    // MayAct, then the condition at most every 10 seconds.
    int32_t Check();
    void Restart();
    bool IsOnScreen() const;

    float GetCreationTime() const { return mCreationTime; }
    const kit::Vector& GetPosition() const { return mPosition; }
    int32_t GetObjectId() const { return mObjectId; }
    void SetObjectId(int32_t id) { mObjectId = id; }
    float GetRadius() const { return mRadius; }
    float GetVisibleSince() const { return mVisibleSince; }
    float GetLastCheck() const { return mLastCheck; }
    int32_t GetType() const { return mType; }

    // A fresh marker of the type for the loader; null outside 0 to 12.
    static std::unique_ptr<EDestructionMarker> Create(int32_t type);

    // ---- Area queries over the route finder's objects in the box
    // minimum..maximum
    // A person or vehicle that takes the local player's commands.
    static bool AnyUnitInBox(const kit::Vector& minimum, const kit::Vector& maximum);
    static bool AnyPersonOrVehicleInBox(const kit::Vector& minimum, const kit::Vector& maximum);
    // Injured, dying or dead, not in a vehicle and not carried.
    static bool AnyInjuredPersonInBox(const kit::Vector& minimum, const kit::Vector& maximum);
    // A vehicle with a linked driver.
    static bool AnyDrivenVehicleInBox(const kit::Vector& minimum, const kit::Vector& maximum);
    // A plain object, house or open house that burns.
    static bool AnyBurningObjectInBox(const kit::Vector& minimum, const kit::Vector& maximum);
    // The same, or burnt down (stage 4).
    static bool AnyBurningOrBurntObjectInBox(const kit::Vector& minimum, const kit::Vector& maximum);
    // The box of radius r around the point: x and y +- r, z the point's.
    static kit::Vector BoxMin(const kit::Vector& at, float r)
    {
        return kit::Vector(at.x - r, at.y - r, at.z, 1.0f);
    }
    static kit::Vector BoxMax(const kit::Vector& at, float r)
    {
        return kit::Vector(at.x + r, at.y + r, at.z, 1.0f);
    }
    // ---- end of area queries

    // The clean-up parameters of the running freeplay (the defaults
    // without one) and a distance of them in world units.
    static const FreeplayCleanup& Cleanup();
    static float Meters(float meters);
    // The application time markers count in.
    static float Now();

protected:
    float mCreationTime = 0.0f;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mObjectId = -1;
    float mRadius = 0.0f;
    float mVisibleSince = 0.0f;
    float mLastCheck = 0.0f;
    int32_t mType = -1;
};
