#pragma once
// EActionRepair: a person repairs a vehicle with the equipment bag until
// the vehicle's energy exceeds its maximum (the vehicle raises it while its
// being-repaired flag is set). Meanwhile the vehicle takes no orders and the
// person records it as his repair target. An idle engineer pushes it by
// name (EPerson::UpdateIdle). Stop, aborted or not, clears the flag, lets a
// squad vehicle that is no wreck take orders again and gives the bag back.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EquipmentBag.h"

#include <cstdint>

class EArchive;
class EVehicle;

class EActionRepair : public EAction
{
    VX_ACTION_CLASS("EActionRepair")

    // The start fails beyond this gap to the vehicle.
    static constexpr float kReach = 100.0f;
    static constexpr const char16_t* kSound = u"mod:Audio/FX/misc/garage.wav";
    // Counted for the repairing player on every working update of a host.
    static constexpr int32_t kScoreCategory = 8;

    EActionRepair() = default;

    using EAction::Init;
    // False for a null vehicle.
    bool Init(EGenericObject* owner, EGenericObject* vehicle);
    // The idle engineer's push: Init with the object (the values unused).
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;
    void Stop(bool aborted) override;
    int32_t Update() override;

    // The common part, two unread floats, the step, an unread flag, the
    // owner id, the vehicle id and whether the bag lies; a loaded record
    // with a lying bag sets it down again. The sound handle is not saved.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetStep() const { return mStep; }
    int32_t GetVehicleId() const { return mVehicleId; }
    int32_t GetSoundHandle() const { return mSoundHandle; }
    const EquipmentBag& GetBag() const { return mBag; }

private:
    // The vehicle, when it still exists.
    EVehicle* FindVehicle() const;
    // The info bar shows the owner: refresh it.
    void RefreshInfoBar() const;

    int32_t mStep = 0;
    EquipmentBag mBag;
    // saved and loaded, read by nothing
    float mUnused1 = 0.0f;
    bool mUnusedFlag = false;
    float mUnused2 = 0.0f;
    int32_t mOwnerId = -1;
    int32_t mVehicleId = -1;
    int32_t mSoundHandle = 0;
};

template <>
struct EActionPushTraits<EActionRepair> : EActionPushWithRequiredObject<EActionRepair>
{
};
