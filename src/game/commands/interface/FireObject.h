#pragma once
// FireObject: the handle of a fire object (actor type 128). Made from a
// handle of another kind of actor it is empty. Invalid handles do nothing;
// getters then answer the value in brackets.
// Main thread only.

#include "game/commands/interface/ObjectHandle.h"

class EFireObject;

class FireObject : public ObjectHandle
{
public:
    FireObject() = default;
    explicit FireObject(EFireObject* fireObject);
    FireObject(const FireObject& other);
    FireObject& operator=(const FireObject& other) = default;
    // The other handle's actor when that handle is valid and names a fire
    // object; else the fire pointer stays null (id and actor are copied).
    explicit FireObject(const ObjectHandle& other);
    ~FireObject() override = default;

    // The fire pointer only, when non-null and of type 128; else null. Id
    // and actor stay.
    void SetFireObject(EFireObject* fireObject);

    kit::Vector& GetPosition(kit::Vector& out) const override;
    // The new position with the fire object's present rotation.
    void SetPosition(const kit::Vector& position) override;
    bool IsValid() const override;

    // Whether the fire burns after the ignition (the running mission may
    // refuse it) [false].
    bool Ignite();
    // Names missing from the material table fall back to "Standard".
    void SetMaterial(const char* name);
    // The flames are the first effect list, the smoke the second.
    void StartSmokeEffects();
    void StartFlameEffects();
    void StopSmokeEffects();
    void StopFlameEffects();
    // Stops flames and smoke, then takes the heat away.
    void Quench();
    // Temperature, heat input 0, fuel full, not burning, not exploded, no
    // effects.
    void Reset();
    void SetTemperature(float temperature);
    float GetMaxTemperature() const; // [0]
    bool IsBurning() const;          // [false]
    bool IsBurnedOut() const;        // fuel at or below 0 [false]
    float GetFuel() const;           // [1]
    void SetFuel(float fuel);
    // true activates (once, into the grid); false only clears the flag.
    void SetActive(bool active);

    EFireObject* GetFireObject() const { return mFireObject; }

private:
    EFireObject* mFireObject = nullptr;
};
