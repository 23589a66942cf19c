#pragma once
// MPChangeModelAsfEvent (45): the server tells its clients that a recovery
// truck changed its model, loaded or unloaded. No sender.
//   int32  vehicle id
//   bool   loaded (one byte)
//
// The recovery truck's models: its prototype's model path without the
// extension (the last 6 characters, ".MODEL"), followed by "2" when it
// carries a load. A path of 6 characters or fewer stays as it is.

#include "game/events/MPEvent.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class EVehicle;

// The model path of the recovery truck whose prototype model is the path.
BLWString RecoveryTruckModelName(const BLWString& prototypeModel, bool loaded);
// The truck takes its loaded or unloaded model; nothing without a
// prototype.
void ApplyRecoveryTruckModel(EVehicle& truck, bool loaded);

class MPChangeModelAsfEvent : public MPEvent
{
public:
    MPChangeModelAsfEvent();
    MPChangeModelAsfEvent(int32_t vehicleId, bool loaded);
    const char* GetName() const override { return "MPChangeModelAsfEvent"; }
    // The vehicle the scene knows by the identifier takes the model;
    // nothing for an identifier that names no vehicle.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mVehicleId = -1;
    bool mLoaded = false;
};
