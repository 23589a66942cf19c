#pragma once
// The low loader (function type 101, "TEC FGrR TRL"): a technical-rescue
// truck that carries a wheel loader (its prototype child "RL", shown as the
// dummy "fgr_rb_dozer") and drives it off behind the truck or takes it up
// again anywhere. A load waits one second with the load door open before
// the slide starts; both directions close the load door at the end.
// Main thread only.

#include "game/vehicles/EVFTransporter.h"

class EVFLowLoader : public EVFTransporter
{
public:
    static constexpr int32_t kFunctionType = 101;
    static constexpr const char16_t* kDummyPrototype = u"mod:Prototypes/Vehicles/TEC/fgr_rb_dozer.k7p";
    // The value passed with the load door's animations.
    static constexpr float kDoorValue = 2.0f;
    // A load waits this long in state 1.
    static constexpr float kLoadWaitSeconds = 1.0f;
    // A vehicle to be loaded moves to a free spot within this radius.
    static constexpr float kLoadSpotRadius = 50.0f;

    EVFLowLoader(EVehicle* vehicle, int32_t type);
    ~EVFLowLoader() override;

    // A load of the object, or an unload of the object (null: the wheel
    // loader is created behind the truck).
    bool StartTransfer(bool load, EVehicle* object);
    // An object and nothing loaded.
    bool CanLoad(EGenericObject* object) const { return object != nullptr && !mLoaded; }
    bool CanUnload() const { return mLoaded; }
    void AbortLoad() { AbortTransfer(nullptr, true); }
    void AbortUnload() { AbortTransfer(nullptr, false); }

protected:
    bool LoadWaitOver() const override { return mTimer >= kLoadWaitSeconds; }
    void AttachDummyExtras(EVehicle& dummy) override;
    void RelinkDummyExtras(EVehicle& dummy) override;
    bool StartFallbackSlide(EVehicle& dummy) override;
    void OnUnloadSlidesDone() override;
    void OnLoadSlidesDone() override;
    void PrepareLoad(EVehicle& object) override;
    void SetUpUnloadedVehicle(EVehicle& vehicle, const VehicleSettings* settings) override;
    void UnloadPose(kit::Vector& position, kit::Matrix3& rotation) const override;
    void FinishUnloadedVehicle(EVehicle& vehicle) override;
    int32_t AbortLoadState() const override { return kLoadOpenDoor; }
    void ForgetDummy() override { mDummyId = 0; }

private:
    // The entities of the dummy's door parts name the truck as well.
    void PointDoorPartsAtTruck(EVehicle& dummy) const;
};
