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
#include <vector>

class BLFile;
class EObject;
class EStoppingPoint;
class EVehicle;
class EWaitingPoint;
class EWaterJet;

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

    // The ground under the vehicle's position lies at most 15 units below
    // the bottom of its box.
    static constexpr float kLandedHeight = 15.0f;
    bool IsLanded() const;
    // The landing stage at which a boat lies: the first active waiting
    // point of kind 6 or 7 near the vehicle whose radius reaches the
    // vehicle's position; null when none does.
    EWaitingPoint* FindWaitingPoint() const;

    // ---- Water cannons (the ladder's basket cannon and the cannons)
    // The equipment's water jet; null for equipment without one.
    virtual EWaterJet* GetWaterJet() const { return nullptr; }
    // Switches the automatic aiming of the equipment's cannon; nothing for
    // equipment without one.
    virtual void SetAutoCannon(bool on) { (void)on; }
    // ---- end of water cannons

    // ---- Delivery (read by the delivery person)
    // The stopping point where the vehicle stands now; null here and while
    // a delivery vehicle drives.
    virtual EStoppingPoint* GetCurrentStoppingPoint() const { return nullptr; }
    // ---- end of delivery

    // ---- Equipment on a save read ----
    // Init runs when the save read applies the type, before the record; the
    // actors it registered then are not the saved ones, which the save
    // brings back itself. The factory notes them here; once the record is
    // read (EVehicle::SerializeEquipmentFrom) they leave the scene, except
    // those the class's record kept.
    void NoteActorsMadeOnLoad(std::vector<int32_t> ids, int32_t idCounterBefore);
    const std::vector<int32_t>& GetActorsMadeOnLoad() const { return mActorsMadeOnLoad; }
    // A class whose record keeps an actor that Init made takes it off the
    // list.
    void KeepActorMadeOnLoad(int32_t id);
    // Removes the listed actors from the scene and gives their identifiers
    // back to the counter.
    void DiscardActorsMadeOnLoad();
    // ---- end of equipment on a save read ----

    int32_t GetType() const { return mType; }
    EVehicle* GetVehicle() const { return mVehicle; }
    std::list<EObject*>& GetParts() { return mParts; }

    int32_t mType = 0;
    EVehicle* const mVehicle;
    // Parts a subclass made in Init; the subclass's Release destroys them.
    std::list<EObject*> mParts;

private:
    std::vector<int32_t> mActorsMadeOnLoad;
    int32_t mIdCounterBeforeLoad = -1;
};
