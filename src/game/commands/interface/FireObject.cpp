/*
 * Operations on a fire object are forwarded through one gate: IsValid must accept both the base
 * handle and the typed fire pointer before that pointer is used. The converting constructor and
 * SetFireObject check the actor type when they set the pointer, so later calls need no further
 * check of the kind. Apart from that pointer and the base's id and actor the handle holds no
 * state; heat, fuel and effects live in the fire object.
 */
#include "game/commands/interface/FireObject.h"

#include "game/scene/EMaterial.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"

namespace
{
// What a quench takes away: far more heat than any fire holds.
constexpr float kQuenchHeat = -1000000.0f;
constexpr float kQuenchFactor = 1000.0f;
} // namespace

FireObject::FireObject(EFireObject* fireObject) : ObjectHandle(fireObject), mFireObject(fireObject) {}

// The base is rebuilt from the fire pointer, not copied. A source whose fire pointer is null
// therefore passes on neither its id nor its actor, while the defaulted assignment copies both.
FireObject::FireObject(const FireObject& other)
    : ObjectHandle(other.mFireObject), mFireObject(other.mFireObject)
{
}

FireObject::FireObject(const ObjectHandle& other) : ObjectHandle(other)
{
    // The type may be read only after the validity test, and it is what makes the downcast
    // correct. IsValid is virtual, so a GameObject passed here must have its generic pointer set
    // as well.
    if (other.IsValid() && other.GetType() == kActorFireObject)
        mFireObject = static_cast<EFireObject*>(other.GetActorPointer());
}

void FireObject::SetFireObject(EFireObject* fireObject)
{
    mFireObject = fireObject != nullptr && fireObject->GetType() == kActorFireObject ? fireObject : nullptr;
}

bool FireObject::IsValid() const
{
    return ObjectHandle::IsValid() && mFireObject != nullptr;
}

kit::Vector& FireObject::GetPosition(kit::Vector& out) const
{
    if (!IsValid())
    {
        out = kit::Vector(0.0f, 0.0f, 0.0f);
        return out;
    }
    out = mFireObject->GetPosition();
    return out;
}

void FireObject::SetPosition(const kit::Vector& position)
{
    if (IsValid())
        mFireObject->SetTransform(position, mFireObject->GetRotation());
}

bool FireObject::Ignite()
{
    if (!IsValid())
        return false;
    mFireObject->Ignite();
    return mFireObject->IsFireBurning();
}

void FireObject::SetMaterial(const char* name)
{
    if (IsValid())
        mFireObject->SetMaterial(name);
}

// The names cross over here: smoke is the fire object's large fire effect, flames are its small
// one.
void FireObject::StartSmokeEffects()
{
    if (IsValid())
        mFireObject->StartLargeFireEffects();
}

void FireObject::StartFlameEffects()
{
    if (IsValid())
        mFireObject->StartSmallFireEffects();
}

void FireObject::StopSmokeEffects()
{
    if (IsValid())
        mFireObject->StopLargeFireEffects();
}

void FireObject::StopFlameEffects()
{
    if (IsValid())
        mFireObject->StopSmallFireEffects();
}

void FireObject::Quench()
{
    if (!IsValid())
        return;
    mFireObject->StopSmallFireEffects();
    mFireObject->StopLargeFireEffects();
    mFireObject->AddHeat(kQuenchHeat, kQuenchFactor, nullptr);
}

void FireObject::Reset()
{
    if (IsValid())
        mFireObject->ResetFire();
}

void FireObject::SetTemperature(float temperature)
{
    if (IsValid())
        mFireObject->SetTemperature(temperature);
}

float FireObject::GetMaxTemperature() const
{
    if (!IsValid())
        return 0.0f;
    const EMaterial* material = mFireObject->GetMaterialRecord();
    // A fire object without a material record also answers 0, so 0 does not prove that the handle
    // is invalid.
    return material != nullptr ? material->mMaxTemperature : 0.0f;
}

bool FireObject::IsBurning() const
{
    return IsValid() && mFireObject->IsFireBurning();
}

bool FireObject::IsBurnedOut() const
{
    return IsValid() && mFireObject->GetFuel() <= 0.0f;
}

float FireObject::GetFuel() const
{
    // The fallback of 1 lies above the burned-out limit of 0, in line with IsBurnedOut answering
    // false for an invalid handle.
    return IsValid() ? mFireObject->GetFuel() : 1.0f;
}

void FireObject::SetFuel(float fuel)
{
    if (IsValid())
        mFireObject->SetFuel(fuel);
}

void FireObject::SetActive(bool active)
{
    if (!IsValid())
        return;
    if (active)
        mFireObject->Activate();
    else
        mFireObject->SetActive(false);
}
