#pragma once
// The police drone's equipment (function type 303, "Police SEKD"). A squad
// vehicle carries the drone and launches it; its flight and its search for
// gangsters are actions (the find-gangster action, the fly-up and load-up
// actions, the moves). The equipment adds:
//
// - the hover sway of the drawn model (+-0.5 pitch and roll, steps 0.03 and
//   0.01 per update), only while the vehicle is neither kinematic nor out of
//   step with its physics body; otherwise both angles rest at 0;
// - the looping flight sound while the find action flies (state 2 or more)
//   or, short of that, while a load-up action brings it home (state 2 or
//   less);
// - the search and tracking flags and the priority by which the HUD's
//   thermal view picks the police drone to show (the highest wins).
//
// The launched flag is set by the send-drone command and cleared by the
// load-up action; it is neither saved nor rebuilt. The search state is
// rebuilt from the actions every update. It is no aircraft. Main thread
// only.

#include "game/vehicles/EVehicleFunction.h"
#include "game/vehicles/HoverSway.h"

#include <cstdint>

class EAction;

class EVFPoliceDrone : public EVehicleFunction
{
public:
    static constexpr int32_t kType = 303;
    static constexpr HoverSway kHoverSway{0.03f, 0.01f, 0.5f, 0.5f};
    static constexpr const char* kFlightSound = "mod:Audio/FX/Vehicles/sekd_flying.wav";
    // The action list is read by these exact class names (case counts).
    static constexpr const char* kFindGangster = "EActionFindGangster";
    static constexpr const char* kLoadUp = "EActionLoadUpIntoVehicle";
    // Find-action states: flying from kFlyingState, searching from
    // kSearchState, tracking in kTrackState and the one after it.
    static constexpr int32_t kFlyingState = 2;
    static constexpr int32_t kSearchState = 4;
    static constexpr int32_t kTrackState = 6;
    // The load-up action flies up to this state.
    static constexpr int32_t kLoadUpFlyingState = 2;
    static constexpr float kNoThermalView = -100000.0f;
    static constexpr float kSearchBonus = 100.0f;
    static constexpr float kTrackBonus = 1000.0f;

    EVFPoliceDrone(EVehicle* vehicle, int32_t type);

    bool Init() override;
    bool Update() override;
    // The sway alone: search state and priority come from the network.
    bool UpdateReplica() override;
    // The sway and the flight sound's handle; a record cut short changes
    // nothing and fails.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The three flags, then the priority (1 beyond a change of 1, 2 beyond
    // 10); the receiver takes each value as it comes.
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void InterpolateNetworkState() override {}

    void UpdateSway();
    // The find action (the first of its name from the head, where the scan
    // stops) and the last load-up action before it; null for none.
    void FindFlightActions(EAction*& find, EAction*& loadUp) const;

    // ---- Shared with the fire drone
    // One sway update of a drone: the angles move and the drawn model turns
    // while the vehicle is neither kinematic nor out of step with its
    // physics; otherwise both angles go to 0 and the model stays.
    static void SwayDrone(EVehicle* vehicle, float& pitch, float& pitchStep, float& roll, float& rollStep);
    // Running: starts the looped flight sound at the drone (networked) and
    // attaches it when the handle is 0. Not running: stops a sound the
    // handle names and sets it to 0.
    static void RunFlightSound(EVehicle* vehicle, int32_t& handle, bool running);
    // ---- end of shared

    // saved
    float mSwayPitch = 0.0f;
    float mSwayPitchStep = kHoverSway.mPitchStep;
    float mSwayRoll = 0.0f;
    float mSwayRollStep = kHoverSway.mRollStep;
    // the flight sound's handle; 0 none
    int32_t mFlightSound = 0;
    // replicated, not saved
    bool mLaunched = false;
    // derived from the find action every update, replicated
    bool mSearching = false;
    bool mTracking = false;
    float mThermalViewPriority = kNoThermalView;
};
