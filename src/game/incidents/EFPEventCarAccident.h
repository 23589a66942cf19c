#pragma once
// The car accidents: a road accident staged from set pieces the map
// designer placed, named and left hidden. A hidden pool car ("ccar" + a
// suffix, with its driver inside) gives way to a damaged copy with an
// injured copy of the driver, and the pieces named after the same suffix
// ("ccard" vehicles and debris, "ccars" persons) are copied around it. The
// copied persons carry the incident's running number; the incident is
// solved when the wreck is gone and nobody of it is injured any more, and
// fails when one of them died and the clean-up countdown ran out. A wreck
// that lands in a bridge area lies in the water: its bubbles start and its
// diver zone opens.
//
// Three classes share the implementation and differ in class name, text
// id, score key and, for the one without water, that pool cars standing in
// a bridge area are left out. Other incidents crash cars through the
// controller's car-accident instance and copy their own set pieces with
// CreateAccidentCopy. Main thread only.

#include "game/freeplay/EFreeplayEvent.h"

#include <cstdint>
#include <vector>

class EGenericObject;
class EVehicle;

class EFPEventCarAccident : public EFreeplayEvent
{
public:
    // The factory passes the class name; the mass pile-up shares this class
    // under its own name.
    explicit EFPEventCarAccident(const BLWString& className = BLWString(u"EFPEventCarAccident"));
    ~EFPEventCarAccident() override = default;

    // The base record, then the wreck copy, the no-water flag, the source
    // car, the safety radius and the life drain. Archives up to version 275
    // hold only the first two; a record that does not arrive whole changes
    // nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The base's area; the pool of this game's prefix, the other prefix's
    // pieces disposed of.
    void Prepare() override;
    // After a load: the pool from the restored scene, nothing hidden or
    // disposed of.
    void RebuildMapLists() override;
    // 0 when no pool car qualifies; else 2 with the pool car's position.
    int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit) override;
    // "SafetyRadius" (metres in the file) and "LifeDrain"; true only when
    // the base keys and both were there.
    bool LoadParameters(const BLXmlElement* element, bool reset) override;
    int32_t GetScore() override;
    // Solved once the wreck is gone and nobody of the incident is injured;
    // a death fails it after 0.9 of the clean-up's minimum wait.
    void CheckStatus() override;
    // Nothing while the training runs the accident itself.
    BLWString SupervisorStart() const override;

    // The hidden accident cars of the prefix into the pool (with noWater
    // those in a bridge area are left out); every set piece is hidden.
    void CollectAccidentCars(const BLWString& prefix, bool noWater);
    // Removes every set piece of the prefix; in a multiplayer freeplay they
    // are hidden instead.
    void DisposeSceneVariant(const BLWString& prefix);
    // Builds the accident from a pool car picked at random: the wreck copy
    // (its identifier into copyId), the set pieces of the car's suffix, and
    // in the water the bubbles and the diver zone. The pool car (its
    // identifier into carId) leaves the pool; null when none qualifies.
    EVehicle* CrashDrivingCar(const BLWString& prefix, int32_t number, int32_t& copyId, int32_t& carId);
    // Something stands in the car's collision volumes: a vehicle, a person
    // or an object that can be moved away.
    static bool IsCarBlocked(EVehicle* car);
    // A car back into the pool; null does nothing.
    void ReturnCarToPool(EVehicle* vehicle);

    float GetSafetyRadius() const { return mSafetyRadius; }
    float GetLifeDrain() const { return mLifeDrain; }
    int32_t GetAccidentVehicleId() const { return mAccidentVehicleId; }
    int32_t GetSourceCarId() const { return mSourceCarId; }
    bool IsNoWater() const { return mNoWater; }
    const std::vector<int32_t>& GetCarPool() const { return mCarPool; }

    // The archive version from which the record holds the source car, the
    // safety radius and the life drain.
    static constexpr int32_t kFirstVersionWithSource = 276;

protected:
    // The pool of the variant without water leaves out cars in a bridge
    // area.
    virtual bool IsNoWaterVariant() const { return false; }
    const char* mScoreKey = "ScoreCarAccident";

private:
    void Collect(const BLWString& prefix, bool noWater, bool hidePieces);

    // saved
    float mSafetyRadius = 600.0f;
    float mLifeDrain = 2.0f;
    int32_t mAccidentVehicleId = -1;
    int32_t mSourceCarId = -1;
    bool mNoWater = false;
    // derived (rebuilt after load): the pool cars' identifiers, in the
    // order the preparation found them
    std::vector<int32_t> mCarPool;
};

// The variant that never lets a wreck land in the water.
class EFPCarAccidentNoWater final : public EFPEventCarAccident
{
public:
    EFPCarAccidentNoWater();

protected:
    bool IsNoWaterVariant() const override { return true; }
};

// The mass pile-up: the car accident under its own name, text and score.
class EFPEventMassCarambolage final : public EFPEventCarAccident
{
public:
    explicit EFPEventMassCarambolage(const BLWString& className = BLWString(u"EFPEventMassCarambolage"));
};

// A copy of the vehicle, person or plain object standing where the source
// stands (a hidden source is shown for the copy and hidden again): a
// vehicle "_" + name + "accident" with an injured copy of its driver
// "_" + driver + "enclosedperson" inside, a person "_" + name + "copy"
// (injured when the source is), an object "_" + name + "debris". Null for
// a null source and for any other kind.
EGenericObject* CreateAccidentCopy(EGenericObject* source);

// Gives the freeplay controller's factory the three creators, and takes
// them out again.
void RegisterCarAccidents();
void UnregisterCarAccidents();
