#pragma once
// The transport helicopter's equipment (function type 400, "Ambulance
// TransEvac"). It brings the reinforcements the player ordered in the
// transport menu: when the helicopter is set up it creates the ordered
// vehicles and persons, keeps them hidden in 8 vehicle and 12 person slots
// and starts the unload action ("EActionUnloadTransEvac"), which takes them
// out again one by one. It moves a "turbine" part with the helicopter, plays
// the arrival sound once after set-up, saves the cargo, and when the
// helicopter explodes or turns into a wreck the cargo is deleted and counted
// as lost.
//
// It is not an aircraft for the rest of the game (IsAircraft stays false)
// and replicates nothing.
//
// The slots hold identifiers: a slot whose object has left the scene reads
// as empty. A save read runs Init before the record (the factory does so);
// Init then only rebuilds the turbine and the door prototype from the
// prototype's children, and the record brings back exactly the saved cargo:
// no order is taken from the menu and no arrival sound plays again.
// Main thread only.

#include "game/vehicles/EVehicleFunction.h"
#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>

class EObject;
class EPerson;
class EPrototype;

class EVFTransEvac : public EVehicleFunction
{
public:
    static constexpr int32_t kType = 400;
    static constexpr uint32_t kVehicleSlots = 8;
    static constexpr uint32_t kPersonSlots = 12;
    static constexpr const char16_t* kTurbineChild = u"turbine";
    static constexpr const char16_t* kDoorChild = u"dummydoor";
    static constexpr const char* kArrivalSound = "mod:Audio/FX/vehicles/TransEvac03.wav";
    static constexpr const char16_t* kRescueDogPrototype = u"mod:Prototypes/Persons/Ambulance/rescuedog.k7p";
    static constexpr const char* kUnloadAction = "EActionUnloadTransEvac";
    static constexpr const char* kDeleteAction = "EActionDeleteOwner";
    // The unload and delete actions abort the list and take its place.
    static constexpr int32_t kAbortAndAppend = 4;
    // An order entry's speed figure over this is the vehicle's speed value.
    static constexpr float kSpeedDivisor = 9.0f;

    EVFTransEvac(EVehicle* vehicle, int32_t type);
    ~EVFTransEvac() override;

    // ---- Equipment operations
    bool Init() override;
    bool Update() override;
    // Cargo deleted and counted lost, then Release and the part list
    // emptied.
    void OnDestroyed() override;
    // Empties the 20 slots (the cargo stays in the scene) and deletes the
    // turbine.
    void Release() override;
    // The 8 vehicle identifiers, then the 12 person identifiers, -1 for an
    // empty slot.
    bool SerializeTo(EArchive* archive) override;
    // A record cut short changes nothing and fails.
    bool SerializeFrom(EArchive* archive) override;
    // ---- end of equipment operations

    // ---- Cargo
    // Into the first empty slot, hidden; false for null, for an object the
    // scene has not registered, and when every slot is taken.
    bool AddVehicle(EVehicle* vehicle);
    bool AddPerson(EPerson* person);
    // The slot's object; null for an empty slot or an index out of range.
    EVehicle* GetVehicle(uint32_t slot) const;
    EPerson* GetPerson(uint32_t slot) const;
    // Empties the first slot holding it; false when none does or for null.
    bool RemoveVehicle(const EVehicle* vehicle);
    bool RemovePerson(const EPerson* person);
    uint8_t CountVehicles() const;
    int32_t CountPersons() const;
    // The names the unload action knows them by.
    int32_t GetNumVehicles() const { return CountVehicles(); }
    int32_t GetNumPersons() const { return CountPersons(); }
    // Creates the units of the transport menu's order inside the
    // helicopter and starts the unload action; nothing while the scene
    // builds a last-sent copy or without the menu.
    void LoadOrderedUnits();
    // ---- end of cargo

    EObject* GetTurbine() const { return mTurbine; }
    // The prototype of the child "dummydoor" (the unload action's door).
    EPrototype* GetDoorPrototype() const { return mDoorPrototype; }
    int32_t GetArrivalSound() const { return mArrivalSound; }
    int32_t GetVehicleSlotId(uint32_t slot) const { return slot < kVehicleSlots ? mVehicles[slot] : -1; }
    int32_t GetPersonSlotId(uint32_t slot) const { return slot < kPersonSlots ? mPersons[slot] : -1; }

private:
    // The unload action on the helicopter, recorded like any push.
    void StartUnload();
    // The helicopter gets no base slot, and the arrival sound is armed.
    void MarkDelivered();
    // The rescue dog a dog handler brings: carried by it and hidden.
    void BringDog(EPerson& handler);
    void MakeTurbine();
    void DeleteTurbine();
    EVehicle* SlotVehicle(int32_t id) const;
    EPerson* SlotPerson(int32_t id) const;

    // saved: object identifiers, -1 empty
    std::array<int32_t, kVehicleSlots> mVehicles;
    std::array<int32_t, kPersonSlots> mPersons;
    // derived (rebuilt by Init, also on a save read)
    // owned; null without a "turbine" child
    EObject* mTurbine = nullptr;
    kit::Vector mTurbinePosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mTurbineRotation;
    EPrototype* mDoorPrototype = nullptr;
    // presentation (never saved): -1 never armed, 0 armed, else the handle
    int32_t mArrivalSound = -1;
};
