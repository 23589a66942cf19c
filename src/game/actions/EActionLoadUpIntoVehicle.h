#pragma once
// EActionLoadUpIntoVehicle: a drone flies home onto its carrier vehicle. It
// flies to its flight height above the carrier's docking place, turns to the
// docking heading, descends onto the place, lets drone and carrier play
// their stop animations and is then stored in the carrier: hidden and
// deselected, while the carrier shows its own "drone" child model.
//
// - States: 0 plans the flight (the drone's own movement order queues the
//   move in front of this action), 1 turns, 2 descends, 3 starts the stop
//   animations, 4 waits for the drone's and stores it.
// - The docking place is the carrier's first prototype child named "drone"
//   (any letter case) with an id of 0 or more; without one the carrier's
//   position, and the docking heading stays as it was.
// - The turn goes 0.3 rad per tick towards the numerically larger or
//   smaller heading, not the short way round.
// - The descent is 8 per tick, slowed within 150 above the place (never
//   below 0.4 per tick).
// - A missing, destroyed, held or deleted carrier fails it; the drone then
//   takes orders again.
// - It is not interruptible. Its state number is the flight state the
//   police drone reads.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EPrototypeChild;
class EVehicle;
struct EActionInfo;

class EActionLoadUpIntoVehicle : public EAction
{
    VX_ACTION_CLASS("EActionLoadUpIntoVehicle")

    static constexpr int32_t kStateFlyOver = 0;
    static constexpr int32_t kStateTurn = 1;
    static constexpr int32_t kStateDescend = 2;
    static constexpr int32_t kStateStopAnimations = 3;
    static constexpr int32_t kStateStore = 4;
    // Flight height above the ground: the fire drone's and the others'.
    static constexpr int32_t kFireDroneType = 411;
    static constexpr int32_t kFireDroneCarrierType = 410;
    static constexpr float kFlightHeightFireDrone = 1000.0f;
    static constexpr float kFlightHeight = 400.0f;
    // Radians per tick.
    static constexpr float kTurnStep = 0.3f;
    static constexpr float kDescentStep = 8.0f;
    // Within this above the docking place the descent slows down to
    // kDescentEase of the step.
    static constexpr float kDescentSlowdown = 150.0f;
    static constexpr float kDescentEase = 0.05f;
    // The carrier's object flags that make it unusable: held and bit 30.
    static constexpr uint32_t kCarrierUnusableFlags = 0xc0000000u;
    static constexpr const char16_t* kDockChildName = u"drone";

    EActionLoadUpIntoVehicle();

    using EAction::Init;
    // False without the carrier or when it already holds an object.
    bool Init(EGenericObject* owner, EGenericObject* carrier);
    int32_t Update() override;
    // The owner, and the carrier's identifier in word 0.
    void GetInfo(EActionInfo* info) const override;
    int32_t GetFlightState() const override { return mState; }
    // The common part, then carrier, state, dock height and dock heading; a
    // record cut short, or one with a state outside 0 to 4, changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The carrier's "drone" child entry; null without one.
    static const EPrototypeChild* FindDockChild(const EGenericObject& carrier);
    // The docking point and, when the carrier has its "drone" child, the
    // docking heading (left alone otherwise).
    static kit::Vector FindDockingPlace(const EGenericObject& carrier, float& heading);
    // The next heading of the turn towards the target; done when it is
    // reached.
    static float NextTurnHeading(float current, float target, bool& done);
    // The descent of one tick at that height above the docking place.
    static float DescentStep(float aboveDock);

    // saved
    int32_t mCarrier = 0;
    int32_t mState = kStateFlyOver;
    float mDockHeight = 0.0f;
    float mDockHeading = 0.0f;

private:
    void FlyOver(EVehicle& carrier);
    void Turn();
    void Descend();
    void StartStopAnimations(EVehicle& carrier);
    // True once the drone is stored.
    bool Store(EVehicle& carrier);
};

template <>
struct EActionPushTraits<EActionLoadUpIntoVehicle> : EActionPushDefaults<EActionLoadUpIntoVehicle>
{
};
