#pragma once
// The fire drone's equipment (function type 411, "FireFighters FWD"). A
// squad vehicle carries the drone; the start action launches it, the
// load-up action brings it back. The equipment adds:
//
// - the hover sway of the drawn model, as the police drone's;
// - the scan: while the drone is launched and has nothing left to do it
//   hovers, shows the scan picture on the ground below it (one
//   EDroneScanEffect, made on the first scan, kept in the scene's drone
//   scan list, anchored while hovering and faded out otherwise) and
//   highlights every person, and every object that still has fire to show
//   (fire objects, not burnt out), within the scan radius (3-D distance
//   from the drone, the radius of "mod:Specs/firedroneeffects.xml"); an
//   object out of range or no longer qualifying loses its highlight;
// - the looping flight sound while launched and neither flying up nor
//   loading up.
//
// The launched flag is saved; the hovering flag is what a client receives.
// It is no aircraft. Main thread only.

#include "game/vehicles/EVehicleFunction.h"
#include "game/vehicles/HoverSway.h"

#include <cstdint>
#include <map>
#include <memory>

class EDroneScanEffect;
class EDroneScanHighlight;
class EGenericObject;

class EVFFireDrone : public EVehicleFunction
{
public:
    static constexpr int32_t kType = 411;
    static constexpr HoverSway kHoverSway{0.03f, 0.01f, 0.5f, 0.5f};
    static constexpr const char* kLoadUp = "EActionLoadUpIntoVehicle";
    static constexpr const char* kFlyUp = "EActionDroneFlyUp";
    // The scan looks at objects, houses, vehicles, persons and open houses.
    static constexpr int32_t kScanMask = 0x201e;
    static constexpr int32_t kBurntOut = 4;

    EVFFireDrone(EVehicle* vehicle, int32_t type);
    // The scan picture leaves the scene's list; every highlight goes.
    ~EVFFireDrone() override;

    bool Init() override;
    bool Update() override;
    // The sway and the scan; the hovering flag comes from the network.
    bool UpdateReplica() override;
    // A record cut short changes nothing and fails.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void InterpolateNetworkState() override {}

    void UpdateSway();
    void UpdateScan();
    // Deletes the highlights whose objects were not found by this scan, or
    // every highlight.
    void RemoveMarkers(bool onlyUnmarked);
    // A person always qualifies; any other object while it has fire objects
    // and is not burnt out.
    static bool IsScanTarget(const EGenericObject& object);

    EDroneScanEffect* GetScanEffect() const { return mScanEffect.get(); }
    bool HasMarker(int32_t objectId) const { return mScanMarkers.count(objectId) != 0; }
    int32_t GetMarkerCount() const { return static_cast<int32_t>(mScanMarkers.size()); }
    const EDroneScanHighlight* GetMarker(int32_t objectId) const;

    // saved
    float mSwayPitch = 0.0f;
    float mSwayPitchStep = kHoverSway.mPitchStep;
    float mSwayRoll = 0.0f;
    float mSwayRollStep = kHoverSway.mRollStep;
    bool mLaunched = false;
    // launched with an empty action list: scanning; replicated
    bool mHovering = false;
    // the flight sound's handle; 0 none; saved
    int32_t mFlightSound = 0;

private:
    struct Marker
    {
        std::unique_ptr<EDroneScanHighlight> mHighlight;
        bool mFound = false;
    };

    // presentation: made on the first scan, never saved
    std::unique_ptr<EDroneScanEffect> mScanEffect;
    // one highlight per scanned object, by identifier
    std::map<int32_t, Marker> mScanMarkers;
};
