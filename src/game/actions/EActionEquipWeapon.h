#pragma once
// EActionEquipWeapon: a person draws a gun (equipment 64) or puts its
// equipment away, then stands idle; one update, result 1. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionEquipWeapon : public EAction
{
    VX_ACTION_CLASS("EActionEquipWeapon")

    static constexpr int32_t kEquipmentGun = 64;

    using EAction::Init;
    // Stores the flag; true.
    bool Init(EGenericObject* owner, bool draw);
    // The roles' set-up by weapon kind: every kind draws.
    bool InitEquipWeapon(EGenericObject* owner, int32_t weaponKind) override;
    // 1; an owner that is no person changes nothing.
    int32_t Update() override;
    // The owner and the draw flag (word 0).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the draw flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    bool IsDrawing() const { return mDraw; }

private:
    // saved
    bool mDraw = false;
};
