#pragma once
// EActionFlashExplosion: the fuse of a thrown flash grenade, on the grenade
// object. The grenade trails smoke until the fuse has burnt down; then it
// flashes ("flashgrenade01", a bang and, on a visible cell, a screen flash
// of a second), stuns the healthy persons around it that are not of the
// squad (with "cheat_hegren" it also wrecks the vehicles there), hides
// itself and tells the mission. Ten seconds after the flash the action ends
// for good. The action owns the flash effect. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EObject;
class ParticleEffect;
struct EActionInfo;

class EActionFlashExplosion : public EAction
{
    VX_ACTION_CLASS("EActionFlashExplosion")

    static constexpr const char* kFlashEffect = "flashgrenade01";
    static constexpr const char16_t* kBangSound = u"mod:Audio/FX/equipment/Stungrenade01.wav";
    static constexpr float kRadius = 300.0f;
    static constexpr int32_t kScreenFlashMs = 1000;
    // Seconds the hidden grenade stays after the flash.
    static constexpr float kAfterFlash = 10.0f;
    static constexpr float kVehicleDamage = 100000.0f;

    EActionFlashExplosion() = default;
    // The flash goes, and the smoke of a grenade the scene still holds.
    ~EActionFlashExplosion() override;
    // The grenade's smoke stops.
    void Stop(bool aborted) override;

    using EAction::Init;
    // Stores the fuse and starts the grenade's smoke; true.
    bool Init(EGenericObject* owner, float fuse);
    int32_t Update() override;
    // The owner, then the fuse and the elapsed time (floats) in words 0
    // and 1.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then fuse, elapsed, and the flash's presence with its
    // state. Reading starts the grenade's smoke again.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetFuse() const { return mFuse; }
    float GetElapsed() const { return mElapsed; }
    ParticleEffect* GetFlash() const { return mFlash; }

private:
    EObject* Grenade() const;
    // The flash, the bang, the stun and the hiding, once.
    void Explode();
    // Forgets a flash the particle manager no longer holds.
    void DropLostFlash();

    // saved
    float mFuse = 0.0f;
    float mElapsed = 0.0f;
    ParticleEffect* mFlash = nullptr;
    // The grenade's identifier (not saved: taken from the owner).
    int32_t mOwnerId = -1;
};

// Pushed with the fuse: PushAction<EActionFlashExplosion>(mode, fuse).
