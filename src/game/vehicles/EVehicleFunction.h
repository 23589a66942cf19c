#pragma once
// A vehicle's equipment: the turntable ladder, the water cannons, the
// helicopter winch, the boats, the crane... chosen by the vehicle's function
// type. Vehicles whose type has no equipment of its own keep an object of
// this base class, which does nothing. The vehicle owns its equipment and
// drives it every frame, on save and load, on the map record and over the
// network.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <list>

class BLFile;
class EObject;
class EVehicle;
class EWaitingPoint;

class EVehicleFunction : public ISerializable
{
public:
    EVehicleFunction(EVehicle* vehicle, int32_t type);
    // A subclass's destructor runs its own Release first; the base frees
    // the part list's nodes, not the parts.
    ~EVehicleFunction() override;
    EVehicleFunction(const EVehicleFunction&) = delete;
    EVehicleFunction& operator=(const EVehicleFunction&) = delete;

    // Saved right after the vehicle's type word; false fails the vehicle's
    // save or load.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // After a save game was read.
    virtual void OnLoaded();
    virtual bool IsAircraft() const;
    virtual bool WriteMapData(BLFile* file);
    virtual bool ReadMapData(BLFile* file);
    // On a newly created object in a running game.
    virtual bool Init();
    // Every frame while the vehicle is neither destroyed nor hidden.
    virtual bool Update();
    virtual bool UpdateReplica();
    // The end of the vehicle's child-entity positioning, with its velocity.
    virtual bool UpdateParts(const kit::Vector& velocity);
    // The vehicle exploded or turned into a wreck.
    virtual void OnDestroyed();
    // Release, then empty the part list.
    virtual void Deinit();
    virtual void Release();
    virtual float GetMaxSpeed() const;
    // Mode 0 only compares and answers a priority; a writing mode writes a
    // change mark per field and, in mode 1, the value.
    virtual int32_t WriteNetworkState(EArchive* stream, int32_t mode);
    virtual void ReadNetworkState(EArchive* stream);
    virtual void InterpolateNetworkState();

    // At most 15 units above the ground.
    bool IsLanded() const;
    // The landing stage at which a boat lies.
    EWaitingPoint* FindWaitingPoint() const;

    int32_t GetType() const { return mType; }
    EVehicle* GetVehicle() const { return mVehicle; }
    std::list<EObject*>& GetParts() { return mParts; }

    int32_t mType = 0;
    EVehicle* const mVehicle;
    // Parts a subclass made in Init; the subclass's Release destroys them.
    std::list<EObject*> mParts;
};
