#pragma once
// A plain object (actor type 2): street furniture, barrels, trees,
// equipment on the ground, thrown grenades. Its save state and network
// delta are the generic object's; its own are the map record's version word
// and the smoke a thrown flash grenade gives off until it goes off.

#include "game/objects/EGenericObject.h"

class ParticleEffect;

class EObject : public EGenericObject
{
public:
    // Null: by type.
    explicit EObject(EPrototype* prototype = nullptr, uint8_t creationFlag = 0)
        : EGenericObject(kActorObject, prototype, creationFlag)
    {
    }
    // The smoke goes first.
    ~EObject() override;

    // The generic record, then the version word 257. Reading takes the
    // generic record, skips the legacy text of versions below 257, loads the
    // model and registers the object with the scene; false when any of it
    // fails or the scene holds another actor under the identifier (the
    // loader then deletes the object).
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;

    // On a network client the smoke follows the replicated action kind
    // before the generic client update runs.
    bool UpdateClient() override;

    // ---- Network delta: the generic object's
    int32_t NetWriteDelta(EArchive* stream, int32_t mode) override;
    void NetReadDelta(EArchive* stream) override;
    // ---- end of the network delta

    // ---- Grenade smoke ("SmokeGrenade"), at most one effect, owned here.
    // The flash explosion action drives it on the server and in single
    // play; a client mirrors it from the replicated action kind.
    static constexpr const char* kSmokeEffect = "SmokeGrenade";
    // Creates the effect at the object's position when none runs; a failed
    // creation leaves the handle empty for the next try.
    void StartSmoke();
    // Moves a running effect to the object's position.
    void FollowSmoke();
    // Destroys a running effect; nothing without one.
    void StopSmoke();
    // Runs the smoke while the replicated action kind is the flash
    // explosion's (start, else follow); stops it otherwise.
    void MirrorSmoke();
    ParticleEffect* GetSmoke() const { return mSmoke; }
    // ---- end of the grenade smoke

private:
    // False (and the handle cleared) when the particle manager no longer
    // holds the effect, for instance after it removed every effect.
    bool SmokeAlive();

    ParticleEffect* mSmoke = nullptr;
};
