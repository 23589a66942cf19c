#pragma once
// EActionEmptyBoat: a fire boat (function type 12) lying at a landing stage
// (a waiting point of kind 6 or 7 whose radius holds the boat) puts
// everybody ashore in one tick: first its crew, each with the person it
// carries and, for a dog handler, the dogs aboard, then the persons it
// transports. Everybody lands on a free place near the stage's ashore
// point, 0.8 radius back from the stage against its direction, on the
// ground.
//
// - Always done; a missing owner, another vehicle kind or no landing stage
//   change nothing.
// - A crew member without a free place stops the unloading: the boat's
//   player gets the ticker message "NO_FREE_POSITION_AT_LANDINGSTAGE", and
//   this member and everybody after it stay aboard.
// - A transported person without a free place stays aboard; the mission's
//   hint of the same name plays at most once in 10 s (one time stamp for
//   all boats).
// - Transported firefighters and the boat's flotsam dummy stay aboard.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EPerson;
class EVehicle;
class EWaitingPoint;

class EActionEmptyBoat : public EAction
{
    VX_ACTION_CLASS("EActionEmptyBoat")

    static constexpr int32_t kFireBoat = 12;
    // The share of the stage's radius between the stage and the ashore
    // point.
    static constexpr float kAshoreShare = 0.8f;
    // The ground is probed from this far above the ashore point.
    static constexpr float kGroundProbe = 2000.0f;
    static constexpr float kSearchRadius = 200.0f;
    static constexpr float kMargin = 0.5f;
    // The hint for a person left aboard plays at most this often.
    static constexpr float kHintInterval = 10.0f;
    // Where a carried person is set down beside its carrier: beside him, or
    // off the shoulder for carry style 2.
    static constexpr float kBesideOffset[3] = {58.0f, 0.0f, 0.0f};
    static constexpr float kShoulderOffset[3] = {43.0f, 0.0f, 35.0f};

    int32_t Update() override;

    // The ashore point of the landing stage.
    static kit::Vector AshorePoint(const EWaitingPoint& stage);
    // Transported persons that stay aboard: firefighters (the command
    // "Extinguish") and the boat's flotsam dummy ("fmb_dummy").
    static bool StaysAboard(const EPerson& person);
    // The next hint for a person left aboard may play at once.
    static void ResetHintClock();

private:
    // Puts one crew member ashore; false when no free place was found
    // (everything stops then).
    bool LandCrewMember(EVehicle& boat, EPerson& person, const kit::Vector& ashore);
    // Sets the person the crew member carries down beside him.
    void SetDownCarried(EVehicle& boat, EPerson& carrier);
    // Puts a transported person (or a dog) ashore; false when it stays
    // aboard.
    bool LandTransported(EVehicle& boat, EPerson& person, const kit::Vector& ashore);
};
