#pragma once
// EActionEnterCar: the last step of every order to get into a vehicle. The
// person stands at the vehicle; the action opens the right door, waits
// while it opens, puts the person (or the person it carries or leads, or
// both) into a seat or a transport place, closes the door and ends.
//
// - Not interruptible: pushes with modes 4 and 5 are refused while it is
//   the head.
// - Room is checked every tick until the door closes: a person who carries
//   and leads nobody needs a free seat (a transport place for the drone
//   carriers 302 and 410; the decontamination unit 5 has its own rules), a
//   carried or led person needs a transport place.
// - The gap to the vehicle is checked once, before the door opens (150);
//   the fire boat is boarded from its landing stage instead, except by a
//   diver in the water.
// - In water, and at the fire boat, no door moves: the person is in after
//   the open time and the action ends at once.
// - In single-player campaign games the ambulances drive home when full,
//   or reset every ambulance's equipment once no injured person is left
//   outside; the intensive-care ambulance (20) sends its owner out again
//   when it stays, in every game.
// - Stop while the door is opening closes it again.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVehicle;
struct EActionInfo;

class EActionEnterCar : public EAction
{
    VX_ACTION_CLASS("EActionEnterCar")

public:
    // Door open times by vehicle type, and the close time (seconds).
    static constexpr float kOpenTime = 0.6f;
    static constexpr float kOpenTimeIntensiveCare = 1.1f;
    static constexpr float kOpenTimePoliceSW = 1.5f;
    static constexpr float kCloseTime = 0.3f;
    // The one-time gap check, and the share of the landing stage's radius
    // within which the fire boat is boarded.
    static constexpr float kMaxDistance = 150.0f;
    static constexpr float kLandingStageShare = 1.2f;

    enum State : int32_t
    {
        kOpenDoor = 0,
        kDoorOpening = 1,
        kDoorClosing = 2,
    };

    EActionEnterCar();

    using EAction::Init;
    // Fails for a null vehicle, one that is not a vehicle, and an owner
    // that is not a person.
    bool Init(EGenericObject* owner, EGenericObject* vehicle);
    // The form pushed by class name: the vehicle, the values unused.
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;

    int32_t Update() override;
    void Stop(bool aborted) override;
    // Word 0: the vehicle.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the vehicle, the state, the timer, the distance
    // and no-door flags and the door type (a count).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVehicleId() const { return mVehicle; }
    int32_t GetState() const { return mState; }
    float GetTimer() const { return mTimer; }
    bool IsDistanceCheckDue() const { return mCheckDistance; }
    bool HasNoDoorAnimation() const { return mNoDoorAnimation; }
    int32_t GetDoorType() const { return mDoorType; }

    // The prototype file a paramedic pair goes back to once its patient is
    // handed over: a trailing "injured" of the name dropped, ".k7p" as
    // extension; a name without it keeps the file.
    static BLWString PrototypeWithoutPatient(const BLWString& file);

    // What the loading actions share with this one (one code): the mission
    // counter of injured persons still outside a vehicle; the vehicle sent
    // home with its owner's patient prototype dropped and the owner idle; a
    // paramedic's prototype without the patient (nothing for others); and
    // the switch back to the prototype without the patient for any person.
    static constexpr const char* kInjuredCounter = "Injured Persons NotInCar";
    static void ReturnHome(EPerson& owner, EVehicle& vehicle);
    static void DropPatientPrototype(EPerson& owner);
    static void SwitchToPrototypeWithoutPatient(EPerson& owner);

private:
    // The vehicle's open time for its type.
    static float OpenTime(int32_t type);
    // Whether the owner may board now; false fails the action.
    bool HasRoom(EPerson& owner, EVehicle& vehicle, int32_t type) const;
    bool IsNearEnough(EPerson& owner, EVehicle& vehicle, int32_t type) const;
    int32_t ChooseDoorType(EPerson& owner, EVehicle& vehicle, int32_t type) const;
    // The door is open: who goes where.
    void Board(EPerson& owner, EVehicle& vehicle, int32_t type);
    // The carried person into a transport place; true when one was there.
    bool DeliverCarried(EPerson& owner, EVehicle& vehicle, int32_t type);
    // The ambulances' return rule after a delivered patient.
    void DecideReturn(EPerson& owner, EVehicle& vehicle, int32_t type, const EPerson& delivered);
    // The led person into a transport place; true when the owner stays
    // outside for it.
    bool DeliverFollower(EPerson& owner, EVehicle& vehicle);
    void BoardOwner(EPerson& owner, EVehicle& vehicle, int32_t type);

    // saved
    int32_t mVehicle = 0;
    float mTimer = 0.0f;
    int32_t mState = kOpenDoor;
    bool mCheckDistance = true;
    bool mNoDoorAnimation = false;
    int32_t mDoorType = 2;
};

// Pushed with the vehicle (required).
template <>
struct EActionPushTraits<EActionEnterCar> : EActionPushWithRequiredObject<EActionEnterCar>
{
};
