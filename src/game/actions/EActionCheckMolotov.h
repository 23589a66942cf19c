#pragma once
// EActionCheckMolotov: a thrown burning bottle bursts as soon as it touches
// something or comes to rest: the "explosioncar01" effect, heat for every
// fire object within the radius (not a helicopter's, and in free play not a
// demonstrator's), the "Molotov" blast, and the bottle hidden. It ends for
// good (3) once the effect has died out. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EFireObject;
class ParticleEffect;
struct EActionInfo;

class EActionCheckMolotov : public EAction
{
    VX_ACTION_CLASS("EActionCheckMolotov")

    static constexpr const char* kEffect = "explosioncar01";
    static constexpr const char* kMaterial = "Molotov";
    static constexpr const char16_t* kSound = u"mod:Audio/FX/destruction/molotov01.wav";
    static constexpr const char16_t* kDemonstrator = u"person_demonstrant";

    enum State : int32_t
    {
        kStateFlying = 0,
        kStateBurst = 1,
    };

    EActionCheckMolotov() = default;
    ~EActionCheckMolotov() override;
    EActionCheckMolotov(const EActionCheckMolotov&) = delete;
    EActionCheckMolotov& operator=(const EActionCheckMolotov&) = delete;

    using EAction::Init;
    bool Init(EGenericObject* owner, float heat, float radius, int32_t culprit);
    int32_t Update() override;
    // The owner, the heat (word 0) and the radius (word 1).
    void GetInfo(EActionInfo* info) const override;
    // The common part, heat, radius, the effect (presence, then its state),
    // state and culprit.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    float GetHeat() const { return mHeat; }
    float GetRadius() const { return mRadius; }
    int32_t GetCulprit() const { return mCulprit; }
    const ParticleEffect* GetExplosion() const { return mExplosion; }

    // Whether the burst spares the fire object: a helicopter's always, in
    // free play a demonstrator's.
    static bool IsSpared(const EFireObject& fire, bool freeplay);

private:
    void Burst();
    // Forgets an effect that the manager no longer holds.
    void DropLostExplosion();

    // saved
    float mHeat = 4000.0f;
    float mRadius = 250.0f;
    ParticleEffect* mExplosion = nullptr;
    int32_t mState = kStateFlying;
    int32_t mCulprit = -1;
};
