#pragma once
// EActionStartFlightWithCar: the gangster in the driver's seat of a car
// turns it into a getaway car (function type 28, armed) that flees along a
// map path at the path's own speed. The mission hears of it, and in
// freeplay the incident that belongs to the escape starts at the car.
//
// - It ends in its first Update and never fails; nothing happens unless
//   the owner is a person in the first seat of the car and car and path
//   exist.
// - The set-up needs the car and the path; without either it is refused.
// - The incident is saved by its running number (-1 none), read back only
//   from archives of version 279 on.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActor;
class EArchive;
class EFreeplayEvent;
class EVehicle;
struct EActionInfo;

class EActionStartFlightWithCar : public EAction
{
    VX_ACTION_CLASS("EActionStartFlightWithCar")

    static constexpr int32_t kGetawayCarType = 28;
    // The first archive version that holds the incident.
    static constexpr int32_t kFirstVersionWithEvent = 279;

    EActionStartFlightWithCar() = default;

    using EAction::Init;
    // False without the car or the path.
    bool Init(EGenericObject* owner, EVehicle* vehicle, EActor* path, EFreeplayEvent* event);
    int32_t Update() override;
    // The owner; words 0 and 1 the car's and the path's identifiers, word 2
    // the incident's running number (-1 none).
    void GetInfo(EActionInfo* info) const override;
    bool SerializeTo(EArchive* archive) override;
    // A record cut short changes nothing.
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mVehicle = -1;
    int32_t mPath = -1;
    EFreeplayEvent* mEvent = nullptr;
};

template <>
struct EActionPushTraits<EActionStartFlightWithCar> : EActionPushDefaults<EActionStartFlightWithCar>
{
    static bool Accepts(const EVehicle* vehicle, const EActor* path, const EFreeplayEvent*)
    {
        return vehicle != nullptr && path != nullptr;
    }
};
