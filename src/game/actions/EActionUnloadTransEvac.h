#pragma once
// EActionUnloadTransEvac: the transport helicopter (function type 400) sets
// down what it brought after landing. While more than three loads remain,
// or a helicopter is aboard, loads are put down at once at the collection
// areas of their services (virtual objects named "area_vehicle_amb" ...
// "area_person_fir", any letter case, the last of a name wins, a missing
// area at the origin); the rest leave through the rear door one every 2 s
// and drive or walk to their areas; then the door closes. Every load faces
// away from the helicopter's nose.
//
// - States: 0 the bulk, 1 door opening (2.5 s), 2 vehicles out, 3 persons
//   out, 4 door closing (after 2 s), 5 waiting for the door (1.8 s).
// - The door model ("dummydoor") shown while unloading is held by
//   identifier and leaves the scene in Stop, and also when the action goes
//   without Stop.
// - A wrong owner fails it in any state.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>

class EArchive;
class EGenericObject;
class EPerson;
class EVehicle;
class EVFTransEvac;

class EActionUnloadTransEvac : public EAction
{
    VX_ACTION_CLASS("EActionUnloadTransEvac")

    static constexpr int32_t kStateBulk = 0;
    static constexpr int32_t kStateOpenDoor = 1;
    static constexpr int32_t kStateVehicles = 2;
    static constexpr int32_t kStatePersons = 3;
    static constexpr int32_t kStateClose = 4;
    static constexpr int32_t kStateWaitDoor = 5;
    static constexpr int32_t kTransEvacType = 400;
    static constexpr int32_t kDoorType = 3;
    static constexpr float kDoorOpenSeconds = 2.5f;
    static constexpr float kIntervalSeconds = 2.0f;
    static constexpr float kDoorCloseSeconds = 1.8f;
    static constexpr int32_t kMaxDoorLoads = 3;
    static constexpr float kLift = 150.0f;
    static constexpr int32_t kDoorKind = 5;
    static constexpr int32_t kAreaCount = 8;
    // The collection areas: vehicles of ambulance, police, technical rescue
    // and fire brigade, then persons in the same order.
    static constexpr std::array<const char*, kAreaCount> kAreaNames = {
        "area_vehicle_amb", "area_vehicle_pol", "area_vehicle_tec", "area_vehicle_fir",
        "area_person_amb",  "area_person_pol",  "area_person_tec",  "area_person_fir",
    };

    EActionUnloadTransEvac() = default;
    // Takes the door object out of the scene when Stop did not.
    ~EActionUnloadTransEvac() override;

    // False unless the owner is a vehicle.
    bool Init(EGenericObject* owner) override;
    void Stop(bool aborted) override;
    int32_t Update() override;
    // The common part, then state, timer and the door object's identifier
    // (-1 none); a record cut short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The area index of a vehicle's function type, or of a person; -1 none.
    static int32_t VehicleArea(int32_t functionType);
    static int32_t PersonArea(const EPerson& person);

    // saved
    int32_t mState = kStateBulk;
    float mTimer = 0.0f;
    int32_t mDoorObject = -1;

private:
    void FindAreas();
    void PlaceBulk(EVehicle& helicopter, EVFTransEvac& cargo);
    void OpenDoorObject(EVehicle& helicopter, EVFTransEvac& cargo);
    // One load out through the door; false when none is left of the kind.
    bool VehicleOut(EVehicle& helicopter, EVFTransEvac& cargo);
    bool PersonOut(EVehicle& helicopter, EVFTransEvac& cargo);
    // The load at the target, lifted and placed by its own rule, turned.
    void SetDown(EGenericObject& load, kit::Vector target, float radius, float margin, int32_t flags);
    void RemoveDoorObject();

    // derived each update
    std::array<kit::Vector, kAreaCount> mAreas{};
    std::array<bool, kAreaCount> mAreaFound{};
    kit::Matrix3 mTurned;
};

template <>
struct EActionPushTraits<EActionUnloadTransEvac> : EActionPushDefaults<EActionUnloadTransEvac>
{
};
