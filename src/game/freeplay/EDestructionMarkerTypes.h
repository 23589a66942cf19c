#pragma once
// The thirteen destruction markers of the freeplay, each undoing one kind of
// damage (EDestructionMarker.h has the cycle they share). The type number
// selects the class when a save game is loaded. Markers of types 6, 9 and
// 10 are made by nothing in the game; they load and run. Every creating
// constructor takes what it needs from the object at once: the marker holds
// identifiers and copies, never pointers to objects. Main thread only.

#include "game/freeplay/EDestructionMarker.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <memory>
#include <vector>

class EActor;
class ECollisionBox;
class EGenericObject;
class EPerson;
class EVehicle;

// Copies of collision volumes, owned by the marker and owned by no object.
class MarkerVolumes
{
public:
    MarkerVolumes();
    ~MarkerVolumes();
    MarkerVolumes(const MarkerVolumes&) = delete;
    MarkerVolumes& operator=(const MarkerVolumes&) = delete;

    // Copies of the volumes the route finder would build for the object,
    // placed at position and rotation.
    void CopyFromPrototype(EGenericObject& object, const kit::Vector& position, const kit::Matrix3& rotation);
    // Copies of the object's registered volumes as they stand.
    void CopyRegistered(EGenericObject& object);
    // The largest radius among the volumes; 0 without any.
    float GetLargestRadius() const;
    // Any volume meets the environment.
    bool AnyCollides() const;
    const std::vector<std::unique_ptr<ECollisionBox>>& Get() const { return mVolumes; }
    // The count, then each volume's record. A count the archive cannot hold
    // or a damaged volume fails and keeps the volumes as they were.
    bool Write(EArchive* archive) const;
    bool Read(EArchive* archive);

private:
    std::vector<std::unique_ptr<ECollisionBox>> mVolumes;
};

// 0: re-creates a felled tree or bush.
class EDestructionMarkerChoppedTree : public EDestructionMarker
{
public:
    EDestructionMarkerChoppedTree() { mType = kChoppedTree; }
    EDestructionMarkerChoppedTree(EGenericObject& tree, const kit::Vector& position,
                                  const kit::Matrix3& rotation);
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t CheckCondition() override;
    void Execute() override;

    const BLWString& GetPrototypeFile() const { return mPrototypeFile; }
    float GetVolumeRadius() const { return mVolumeRadius; }
    const MarkerVolumes& GetVolumes() const { return mVolumes; }

private:
    BLWString mPrototypeFile;
    kit::Matrix3 mRotation;
    MarkerVolumes mVolumes;
    float mVolumeRadius = 0.0f;
};

// 1: removes a dead person; re-queues three times first (animals not).
class EDestructionMarkerKilledPerson : public EDestructionMarker
{
public:
    EDestructionMarkerKilledPerson() { mType = kKilledPerson; }
    explicit EDestructionMarkerKilledPerson(EPerson& person);
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t MayAct() override;
    int32_t CheckCondition() override;
    void Execute() override;
    bool RemovesObject() const override { return true; }
    int32_t GetCounter() const { return mCounter; }

private:
    int32_t mCounter = 3;
};

// 2: removes a left-behind object.
class EDestructionMarkerDeleteObject : public EDestructionMarker
{
public:
    EDestructionMarkerDeleteObject() { mType = kDeleteObject; }
    explicit EDestructionMarkerDeleteObject(EGenericObject& object);
    int32_t MayAct() override;
    int32_t CheckCondition() override;
    void Execute() override;
    bool RemovesObject() const override { return true; }
};

// 3: removes a vehicle with everyone in it.
class EDestructionMarkerDeleteWreck : public EDestructionMarker
{
public:
    // The archive version from which the record holds the keep-driver flag.
    static constexpr int32_t kFirstVersionWithFlag = 275;

    EDestructionMarkerDeleteWreck() { mType = kDeleteWreck; }
    EDestructionMarkerDeleteWreck(EVehicle& vehicle, bool keepDriver);
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t MayAct() override;
    int32_t CheckCondition() override;
    void Execute() override;
    bool RemovesObject() const override { return true; }
    bool GetKeepDriver() const { return mKeepDriver; }

private:
    bool mKeepDriver = false;
};

// 4: restores a burnt object to burn stage 1 with fresh fire objects.
class EDestructionMarkerUnburnObject : public EDestructionMarker
{
public:
    EDestructionMarkerUnburnObject() { mType = kUnburnObject; }
    explicit EDestructionMarkerUnburnObject(EGenericObject& object);
    int32_t MayAct() override;
    int32_t CheckCondition() override;
    void Execute() override;
};

// 5: puts a moved object back, or re-creates it where it was.
class EDestructionMarkerRestorePosition : public EDestructionMarker
{
public:
    EDestructionMarkerRestorePosition() { mType = kRestorePosition; }
    explicit EDestructionMarkerRestorePosition(EGenericObject& object);
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t MayAct() override;
    int32_t CheckCondition() override;
    void Execute() override;

    const BLWString& GetPrototypeFile() const { return mPrototypeFile; }
    const BLWString& GetName() const { return mName; }
    int32_t GetBurnStage() const { return mBurnStage; }

private:
    // A new object of the recorded type in the recorded place; nothing
    // without the prototype or for another type.
    void Recreate();

    BLWString mPrototypeFile;
    BLWString mName;
    kit::Matrix3 mRotation;
    int32_t mActorType = 0;
    float mRadius2D = 0.0f;
    int32_t mBurnStage = 1;
    MarkerVolumes mVolumes;
};

// 6: re-creates a cut car with its driver.
class EDestructionMarkerSliceableCar : public EDestructionMarker
{
public:
    EDestructionMarkerSliceableCar();
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t MayAct() override;
    int32_t CheckCondition() override;
    void Execute() override;

    // The record's values (the loader's and the tests').
    BLWString mVehicleFile;
    BLWString mVehicleName;
    BLWString mDriverFile;
    BLWString mDriverName;
    int32_t mVehiclePlacement = 3;
    int32_t mDriverPlacement = 3;
    float mVehicleHeight = 0.0f;
    float mDriverHeight = 0.0f;
    kit::Vector mDriverPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mVehicleRotation;
    kit::Matrix3 mDriverRotation;
    int32_t mVehicleFlags = 0;
    MarkerVolumes mVolumes;
    float mVehicleRadius2D = 0.0f;
    int32_t mCounter = 5;
    bool mNoWater = false;
};

// 7: hides an object.
class EDestructionMarkerHideObject : public EDestructionMarker
{
public:
    EDestructionMarkerHideObject() { mType = kHideObject; }
    explicit EDestructionMarkerHideObject(EGenericObject& object);
    int32_t MayAct() override;
    int32_t CheckCondition() override;
    void Execute() override;
};

// 8: hides a liquid and, when asked, clears its area.
class EDestructionMarkerDrainLiquid : public EDestructionMarker
{
public:
    EDestructionMarkerDrainLiquid() { mType = kDrainLiquid; }
    // virtualObjectId and waitingPointId may be -1.
    EDestructionMarkerDrainLiquid(EActor& liquid, int32_t virtualObjectId, int32_t waitingPointId,
                                  bool clearArea);
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t CheckCondition() override;
    void Execute() override;

private:
    int32_t mVirtualObjectId = -1;
    int32_t mWaitingPointId = -1;
    bool mClearArea = false;
};

// 9: re-creates a person.
class EDestructionMarkerRespawnPerson : public EDestructionMarker
{
public:
    EDestructionMarkerRespawnPerson() { mType = kRespawnPerson; }
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    void Execute() override;

    kit::Vector mPersonPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRotation;
    BLWString mPrototypeFile;
};

// 10: shows a hidden object.
class EDestructionMarkerShowObject : public EDestructionMarker
{
public:
    EDestructionMarkerShowObject() { mType = kShowObject; }
    int32_t CheckCondition() override;
    void Execute() override;
};

// 11: removes an object and hides the plain objects of a name.
class EDestructionMarkerRemoveNamedObjects : public EDestructionMarker
{
public:
    EDestructionMarkerRemoveNamedObjects() { mType = kRemoveNamedObjects; }
    EDestructionMarkerRemoveNamedObjects(EGenericObject& object, const BLString& name);
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t CheckCondition() override;
    void Execute() override;

private:
    BLString mName;
};

// 12: makes a virtual object's area freely accessible again.
class EDestructionMarkerFreeVirtualObject : public EDestructionMarker
{
public:
    EDestructionMarkerFreeVirtualObject() { mType = kFreeVirtualObject; }
    explicit EDestructionMarkerFreeVirtualObject(EActor& virtualObject);
    int32_t CheckCondition() override;
    void Execute() override;
};
