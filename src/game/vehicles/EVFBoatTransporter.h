#pragma once
// The boat transporter (function type 13, "FireFighters TFMB"): a truck
// that carries the fire boat (its prototype child "FMB", shown as the dummy
// "fmb_anim") and puts it into the water at a boat-transporter landing
// stage (an active waiting point of kind 6) or takes it out there. The
// boat goes into the water at 0.7 of the stage's radius out along the
// stage's direction; the truck must not face that way. State 3 of an
// unload waits five frame times before the slide starts; the load door
// stays as the open-door animation left it. Main thread only.

#include "game/vehicles/EVFTransporter.h"

class EWaitingPoint;

class EVFBoatTransporter : public EVFTransporter
{
public:
    static constexpr int32_t kFunctionType = 13;
    static constexpr const char16_t* kDummyPrototype =
        u"mod:Prototypes/Vehicles/Fire Department/fmb_anim.k7p";
    // The boat goes into the water this share of the stage's radius out.
    static constexpr float kLaunchShare = 0.7f;
    // State 3 of an unload waits this many frame times.
    static constexpr float kUnloadWaitFrames = 5.0f;

    EVFBoatTransporter(EVehicle* vehicle, int32_t type);
    ~EVFBoatTransporter() override;

    // A load of the object, or an unload of the object (null: the boat is
    // created) at the landing stage the unload action chose.
    bool StartTransfer(bool load, EVehicle* object, int32_t landingStage);
    // Empty, and the object (its place while hidden) lies within the radius
    // of the stage the truck stands at.
    bool CanLoad(EGenericObject* object) const;
    // Loaded and at a landing stage.
    bool CanUnload() const;
    // The object is shown again first.
    void AbortLoad(EVehicle* object) { AbortTransfer(object, true); }
    void AbortUnload() { AbortTransfer(nullptr, false); }
    // The first active waiting point of kind 6 near the truck whose radius
    // reaches the truck's position; null when none does.
    EWaitingPoint* FindLandingStage() const;

protected:
    bool HasLandingStage() const override { return true; }
    bool UnloadWaitOver() const override;
    void AttachDummyExtras(EVehicle& dummy) override;
    bool StartFallbackSlide(EVehicle& dummy) override;
    void OnLoadSlidesDone() override;
    void PrepareLoad(EVehicle& object) override;
    bool MayCreateUnloadedVehicle() const override;
    void SetUpUnloadedVehicle(EVehicle& vehicle, const VehicleSettings* settings) override;
    void UnloadPose(kit::Vector& position, kit::Matrix3& rotation) const override;
    void FinishUnloadedVehicle(EVehicle& vehicle) override;
    bool MayRelinkDummy() const override;

private:
    // The landing stage the unload action chose; null when the scene does
    // not know it.
    EWaitingPoint* ChosenStage() const;
};
