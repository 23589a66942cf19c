#pragma once
// EActionPutInCar: a person at a vehicle loads what it brings along, the
// person it carries and then the person it leads, into the vehicle's
// transport places: the door opens, they are taken in, the door closes.
//
// - Every update fails when the vehicle is gone or a wreck, when it has no
//   free transport place while the door is still to close, when the owner
//   is more than 100 away ("Too far: %i (max %i)" to the console and the
//   log), or when the owner, its carried or its led person is
//   contaminated.
// - The door type and time follow the owner and the vehicle's type (the
//   intensive-care ambulance 20: type 2, 1.1 s, the hydraulic sound, as the
//   prisoner transporter 300 with type 3; no door-close sound for either).
// - Loading: the carried person, then the led person (released from the
//   link first), each into the vehicle, detached and out of the selection;
//   at the decontamination unit (5) the owner rides along too, once. Before
//   anyone is let go the persons to load are counted: a vehicle with fewer
//   free places refuses the load and the action fails with nobody moved.
//   An owner whose prototype offers "paramedicget" takes its prototype
//   without the patient back.
// - Afterwards, only outside freeplay and network games and with someone
//   aboard: the ambulances (20, 22, 24) and the police vehicles (14, 15, 17,
//   300) drive home together once the mission has no injured person or no
//   gangster left outside ("Injured Persons NotInCar", "Gangsters
//   NotInCar"); otherwise a full vehicle drives home by itself (never the
//   fire boat 12 nor the rescue-dog vehicle 23).
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVehicle;
struct EActionInfo;

class EActionPutInCar : public EAction
{
    VX_ACTION_CLASS("EActionPutInCar")

public:
    enum State : int32_t
    {
        kOpenDoor = 1,
        kDoorOpening = 2,
        kLoad = 3,
        kCloseDoor = 4,
        kDoorClosing = 5,
    };
    // The owner's greatest gap to the vehicle.
    static constexpr float kMaxDistance = 100.0f;
    static constexpr const char* kGangsterCounter = "Gangsters NotInCar";

    using EAction::Init;
    // False for a null target or one that is no vehicle.
    bool Init(EGenericObject* owner, EGenericObject* vehicle);

    int32_t Update() override;
    // Word 0: the vehicle.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the vehicle, the state (a count), the timer and
    // the door type (a count).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVehicleId() const { return mVehicle; }
    int32_t GetState() const { return mState; }
    float GetTimer() const { return mTimer; }
    int32_t GetDoorType() const { return mDoorType; }

    // The checks that open every update of the loading actions: the vehicle
    // there and whole, a free transport place while the door is still to
    // close, the owner within reach. The vehicle, or null when the action
    // fails.
    static EVehicle* CheckVehicle(const EGenericObject* owner, int32_t vehicleId, int32_t state);
    // The vehicle drives home when it is full (outside freeplay and network
    // games, with someone aboard); true when it was sent.
    static bool ReturnWhenFull(EGenericObject* owner, EVehicle& vehicle);
    // Whether the object's prototype offers the command (ignoring case).
    static bool PrototypeOffers(const EGenericObject& object, const char* command);

private:
    int32_t ChooseDoorType(const EPerson* owner, const EVehicle& vehicle, int32_t type) const;
    // The persons to load; false when the vehicle has too few places.
    bool Load(EVehicle& vehicle, int32_t type);
    void DecideReturn(EVehicle& vehicle, int32_t type);

    int32_t mVehicle = 0;
    float mTimer = 0.0f;
    int32_t mState = kOpenDoor;
    int32_t mDoorType = 2;
};

// Pushed with the vehicle (required).
template <>
struct EActionPushTraits<EActionPutInCar> : EActionPushWithRequiredObject<EActionPutInCar>
{
};
