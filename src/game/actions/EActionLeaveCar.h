#pragma once
// EActionLeaveCar: a person gets out of a vehicle. The vehicle opens the
// door (the rear door for paramedics, medics with patients aboard, dogs,
// persons in a decontamination vehicle's transport places and the technical
// rescue helicopter; the second entry door of the intensive-care
// ambulance), and once it is open the person stands at a free place beside
// the door, or at a slot of a small formation around it, visible and idle,
// while the door closes. A dog handler who got out of the rescue-dog
// vehicle while the dog is still inside goes round to the rear door and
// fetches it (EActionGetDog); handler and vehicle take no orders meanwhile.
//
// - States: 0 open the door, 1 door opening (the person gets out at its
//   end), 2 door closing; then done.
// - Fails at once for a missing, kinematic, moving or destroyed vehicle,
//   and when no free place lies within 150 of the exit point (the person
//   stays inside).
// - Not interruptible: orders of insert modes 4 and 5 wait for its end.
// - The formation row and slot are not part of the saved state: a loaded
//   action that has not let its person out yet lets it out at the door's
//   entry point itself (row and slot -1).
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVehicle;
struct EActionInfo;

class EActionLeaveCar : public EAction
{
    VX_ACTION_CLASS("EActionLeaveCar")

    // Door timings in seconds.
    static constexpr float kOpenTime = 0.6f;
    static constexpr float kOpenTimeSlow = 1.1f;     // types 20 and 102
    static constexpr float kOpenTimePoliceSw = 1.5f; // type 14
    static constexpr float kCloseTime = 0.3f;
    // How far from the exit point a free place may lie.
    static constexpr float kSearchRadius = 150.0f;
    static constexpr float kMargin = 10.0f;
    static constexpr float kParamedicMargin = 30.0f;
    // The door types: the second entry door and the rear (load) door; the
    // command kinds of their entry points.
    static constexpr int32_t kSideDoor = 2;
    static constexpr int32_t kRearDoor = 3;
    static constexpr int32_t kSideExit = 4;
    static constexpr int32_t kRearExit = 5;

    EActionLeaveCar();

    using EAction::Init;
    // False for a missing vehicle or an owner that is not a person. Row and
    // slot -1 let the person out at the entry point itself.
    virtual bool Init(EGenericObject* owner, EGenericObject* vehicle, int32_t row, int32_t slot);
    // The set-up of a push by class name: the vehicle, the row and the slot.
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;

    int32_t Update() override;
    // Aborted before the door closes: the door closes at once.
    void Stop(bool aborted) override;
    // The owner and, in word 0, the vehicle.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the vehicle, the state, the timer and the door
    // type (as a count).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVehicleId() const { return mVehicle; }
    int32_t GetState() const { return mState; }
    float GetTimer() const { return mTimer; }
    int32_t GetRow() const { return mRow; }
    int32_t GetSlot() const { return mSlot; }
    int32_t GetDoorType() const { return mDoorType; }

    // The open time of the vehicle function type.
    static float OpenTimeOf(int32_t functionType);
    // The formation's local offset (x, y, 0) and the yaw in degrees of row
    // and slot (row 0 or more).
    static void FormationSlot(int32_t row, int32_t slot, float& x, float& y, float& yawDegrees);
    // Whether the person leaves by the rear door (and to its exit point):
    // a paramedic, or a medic while the vehicle transports somebody (not
    // from the rescue helicopter); a dog; a person in a transport place of
    // the decontamination vehicle; anybody from the technical rescue
    // helicopter. The intensive-care ambulance always uses the side door.
    static bool UsesRearDoor(const EVehicle& vehicle, const EPerson& person);

private:
    // State 1 at its end: the person gets out; false when no free place was
    // found.
    bool GetOut(EVehicle& vehicle, EPerson& person);
    // State 2 at its end: the door sound and the dog handler's fetch.
    void FinishClosing(EVehicle& vehicle, EPerson& person);

    // saved
    int32_t mVehicle = 0;
    float mTimer = 0.0f;
    int32_t mState = 0;
    int32_t mDoorType = kSideDoor;
    // not saved
    int32_t mRow = -1;
    int32_t mSlot = -1;
};

// Pushed with the vehicle (required): row and slot -1.
template <>
struct EActionPushTraits<EActionLeaveCar> : EActionPushWithRequiredObject<EActionLeaveCar>
{
    static bool SetUp(EActionLeaveCar& action, EGenericObject* owner, EGenericObject* vehicle)
    {
        return action.Init(owner, vehicle, -1, -1);
    }
};
