#pragma once
// The gangsters' getaway car (function type 28): a civil car in which
// gangsters flee along an escape path. Its equipment handles three things:
//
// - the tyre burst: a car that runs into a road block bursts its tyres,
//   skids off its path with tyre smoke and sounds, slows down and stops;
// - the rifle: the prototype's child "rifle" is taken out, fires one shot
//   at a vehicle that blocks the car, and is taken in again;
// - abandoning: once the car has stopped the gangsters get out and become
//   active gangsters; the car is left without a path.
//
// Nothing of it goes into the vehicle's network delta: a serving machine
// sends only the rifle's creation (MPAddRifleToGetawayCarEvent); the rest
// runs on each machine by itself. Main thread only.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>

class EGenericObject;
class EObject;
class EPrototype;
class ParticleEffect;

class EVFGetawayCar : public EVehicleFunction
{
public:
    static constexpr int32_t kFunctionType = 28;
    // The rifle's steps: idle, taken out, shot fired, taken in.
    static constexpr int32_t kRifleIdle = 0;
    static constexpr int32_t kRifleTakenOut = 1;
    static constexpr int32_t kRifleFired = 2;
    static constexpr int32_t kRifleTakenIn = 3;
    // Seconds from the burst to the skid.
    static constexpr float kSkidDelay = 0.5f;
    // What every speed query takes off once the skid has begun.
    static constexpr float kSpeedLossPerQuery = 0.03f;
    // The hit kinds of the shot: an armed car's and another's.
    static constexpr int32_t kArmedShotKind = 10;
    static constexpr int32_t kShotKind = 2;
    static constexpr const char* kTyreEffect = "wheelburst01";
    static constexpr const char* kMuzzleFlashEffect = "muzzleflash02";

    EVFGetawayCar(EVehicle* vehicle, int32_t type);
    // The rifle leaves the scene grid and is deleted; the three effects are
    // destroyed.
    ~EVFGetawayCar() override;

    // The save record; a record cut short or damaged (an effect whose state
    // cannot be restored among them) fails the read and leaves the car and
    // the particle manager as they were.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // Nothing is kept in the map record.
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool Init() override;
    // The rifle, then the burst, the skid and the halt.
    bool Update() override;
    // The rifle only.
    bool UpdateReplica() override;
    // 0 until a tyre bursts; once the skid has begun every query takes
    // 0.03 off, down to 0.
    float GetMaxSpeed() const override;

    // The car ran into a road block: the burst starts at the car's path
    // speed. Nothing for a wreck or while a burst is in progress.
    void StartTyreBurst();
    // Takes the rifle out to shoot at the target with the strength. Only
    // with a rifle, while it is idle and outside network games.
    void TakeAim(EGenericObject* target, float strength);
    // Builds the rifle from the first child of the prototype named "rifle"
    // (ignoring case), after removing the old one; false without such a
    // child. A serving machine tells its clients first.
    bool AddRifle();
    // The rifle from the prototype at the offset and rotation relative to
    // the car, after removing the old one; false without a prototype.
    bool CreateRifle(EPrototype* prototype, const kit::Vector& offset, const kit::Matrix3& rotation);
    // The gangsters among the passengers get out and become active
    // gangsters; the car's lights go off, it loses its actions, its path
    // and its path names. Only for an armed car with passengers.
    void Abandon();
    // Places the rifle on the car and takes the shot through its steps.
    void UpdateRifle();

    EObject* GetRifle() const { return mRifle; }
    ParticleEffect* GetTyreEffectRear() const { return mTyreEffectRear; }
    ParticleEffect* GetTyreEffectFront() const { return mTyreEffectFront; }
    ParticleEffect* GetMuzzleFlash() const { return mMuzzleFlash; }
    // The object the pending shot hits; null when none or gone.
    EGenericObject* GetShotTarget() const;

    // ---- Fields, in order ----
    uint8_t mStopped = 0;
    float mShotStrength = 0.0f;
    // the object the pending shot hits, by identifier (-1 none)
    int32_t mShotTargetId = -1;
    int32_t mRifleState = kRifleIdle;
    // owned; null without a rifle
    EObject* mRifle = nullptr;
    kit::Vector mRifleOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRifleRotation;
    // the speed query lowers it during the skid
    mutable float mSpeed = 0.0f;
    // seconds since the burst; -1 once the skid has begun
    float mBurstTime = 0.0f;
    // the effects belong to the particle manager
    ParticleEffect* mTyreEffectRear = nullptr;
    ParticleEffect* mTyreEffectFront = nullptr;
    ParticleEffect* mMuzzleFlash = nullptr;
    uint8_t mTyreBurst = 0;
    uint8_t mArmed = 1;
    uint8_t mIncidentCar = 0;
    // ---- end of the fields ----

private:
    // The skid: off the path, three moves ahead, the tyre effects and the
    // sounds.
    void StartSkid();
    // The car halts for good; an armed or incident car is abandoned.
    void Halt();
    void DeleteRifle();
};
