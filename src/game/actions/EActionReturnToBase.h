#pragma once
// EActionReturnToBase: a vehicle goes home. Home is its start entry point
// when it has one (not in freeplay or network games), otherwise the nearest
// exit of the map for its movement class and exit group (group 500 serves
// any vehicle). On the way the vehicle takes no orders and its blue lights
// are off; an ambulance warns about patients that still need treatment.
//
// - The first Update chooses the destination and puts the move in front of
//   itself. Function type 5 with its decontamination deployed fails; type 9
//   (the extinguishing aircraft) leaves the game at once.
// - Later Updates restart the trip (with a 5 s wait) while the vehicle is
//   inside the bounds and more than 500 from its start entry point; from
//   the third restart on it drives with terrain class 8 (Stop puts the old
//   class back). Otherwise it is parked and hidden at its start entry
//   point, and once at the destination (within 5 radii, or outside the
//   outer boundary) it unloads; with a start entry point outside freeplay
//   and network games it stays in the game (done), else it leaves it.
// - Leaving the game is the list's answer 3: the vehicle is removed after
//   its update has returned, never while its own list runs.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EVehicle;

class EActionReturnToBase : public EAction
{
    VX_ACTION_CLASS("EActionReturnToBase")

    static constexpr int32_t kClassGround = 0;
    static constexpr int32_t kClassWater = 1;
    static constexpr int32_t kClassAir = 2;
    // The saved terrain class while none was overridden.
    static constexpr int32_t kNoSavedTerrain = 20;
    // The terrain class taken from the third restart on.
    static constexpr int32_t kFallbackTerrain = 8;
    static constexpr int32_t kRestartsBeforeFallback = 3;
    static constexpr float kRestartDistance = 500.0f;
    static constexpr float kWaitSeconds = 5.0f;
    // Arrived within this many 2-D radii of the destination.
    static constexpr float kArrivalRadii = 5.0f;
    // The exit group that serves any vehicle.
    static constexpr int32_t kAnyGroup = 500;
    // A patient below this share of its maximum energy needs treatment.
    static constexpr float kTreatmentShare = 0.75f;

    EActionReturnToBase() = default;

    // False unless the owner is a vehicle.
    bool Init(EGenericObject* owner) override;
    void Stop(bool aborted) override;
    int32_t Update() override;
    // The common part, then the first-update flag, the destination (x, y,
    // z), the movement class, the saved terrain class and the restarts; a
    // record cut short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The movement class of a vehicle function type.
    static int32_t MovementClassOf(int32_t functionType);

    // saved
    bool mFirstUpdate = true;
    kit::Vector mDestination{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mMovementClass = kClassGround;
    int32_t mSavedTerrainClass = kNoSavedTerrain;
    int32_t mAttempts = 0;

private:
    int32_t FirstUpdate(EVehicle* vehicle);
    int32_t LaterUpdate(EVehicle* vehicle);
    // The fly-to or the drive to the destination, in front of this action.
    void MoveToDestination();
    void WarnAboutPatients(const EVehicle& vehicle) const;
    // The home position or the chosen exit's; false with neither.
    bool ChooseDestination(const EVehicle* vehicle);
};

template <>
struct EActionPushTraits<EActionReturnToBase> : EActionPushDefaults<EActionReturnToBase>
{
};
