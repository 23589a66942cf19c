// The spotlight truck's light mast: built from the prototype's child
// "spotlight", kept at its rest transform on the vehicle, raised and
// lowered by its animations, and lit with the vehicle's type-4 lights.

#include "game/vehicles/EVFSpotLight.h"

#include "game/controller/GameQueries.h"
#include "game/events/MPSpotLightEvents.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"

namespace
{

constexpr const char16_t* kMastChild = u"spotlight";
constexpr int32_t kRaise = 0;
constexpr int32_t kLower = 1;

} // namespace

EVFSpotLight::EVFSpotLight(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFSpotLight::~EVFSpotLight()
{
    // The mast is deleted through Release, which also takes it out of mParts, so the list holds no
    // pointer to it when it is cleared.
    Release();
    mParts.clear();
}

bool EVFSpotLight::Init()
{
    // A wreck gets no mast, and that is no failure: Init returns true here just as it does when
    // the child or its prototype is missing.
    if (mVehicle->mDestroyed != 0)
        return true;
    // Reset before the child is looked up, so a vehicle without a mast also starts with the light
    // off.
    mLightOn = 0;
    // of several children of the name the last one is the mast; only that
    // one is built
    EPrototypeChild* child = equipmentparts::FindLastChild(*mVehicle, kMastChild);
    if (child == nullptr)
        return true;
    EPrototype* prototype = equipmentparts::ChildPrototype(*child);
    if (prototype == nullptr)
        return true;
    // A repeated Init replaces the mast instead of adding a second one. This happens only once the
    // new prototype is known; the early returns above leave an existing mast in place.
    Release();
    mPart = new EObject(prototype);
    mPart->InitInstance();
    equipmentparts::PointEntityAtVehicle(*mPart, *mVehicle);
    // The rest transform is relative to the vehicle. PlacePart and UpdateParts combine it with the
    // vehicle's current transform each time.
    mRestPosition = kit::Vector(child->mPosition.x, child->mPosition.y, child->mPosition.z, 1.0f);
    mRestRotation = child->mRotation;
    mParts.push_back(mPart);
    return true;
}

void EVFSpotLight::PlacePart()
{
    if (mVehicle->mDestroyed != 0 || mPart == nullptr)
        return;
    equipmentparts::PlaceAtRest(*mPart, mVehicle->GetPosition(), equipmentparts::PoseRotation(*mVehicle),
                                mRestPosition, mRestRotation);
}

bool EVFSpotLight::Update()
{
    PlacePart();
    return true;
}

bool EVFSpotLight::UpdateReplica()
{
    PlacePart();
    return true;
}

bool EVFSpotLight::UpdateParts(const kit::Vector&)
{
    if (mVehicle->mDestroyed != 0 || mPart == nullptr)
        return true;
    kit::Vector position;
    kit::Matrix3 rotation;
    // Here the transform is read from the vehicle's entity, whereas PlacePart uses the vehicle's
    // position and pose rotation. The velocity is not used.
    equipmentparts::EntityTransform(*mVehicle, position, rotation);
    equipmentparts::PlaceAtRest(*mPart, position, rotation, mRestPosition, mRestRotation);
    return true;
}

void EVFSpotLight::OnDestroyed()
{
    Release();
    mParts.clear();
}

void EVFSpotLight::Release()
{
    if (mPart == nullptr)
        return;
    EObject* part = mPart;
    // The member and the list entry go before the delete, so neither is left pointing at a deleted
    // object. A second call finds null and does nothing.
    mPart = nullptr;
    mParts.remove(part);
    equipmentparts::RemoveFromGrid(*part);
    delete part;
}

void EVFSpotLight::SetLightOn(uint8_t on)
{
    // Without a mast the vehicle's own lights are not switched either, though mLightOn still takes
    // the new value.
    if (mPart != nullptr)
    {
        mVehicle->SetType4LightsState(on);
        mPart->SetType4LightsState(on);
    }
    mLightOn = on;
}

void EVFSpotLight::PlayLightAnimation(int32_t state)
{
    if (mPart == nullptr)
        return;
    // The event is queued before the state is examined, so clients are also told of a state that
    // plays nothing here.
    if (InNetworkGame() && InServingGame())
        RunningGame()->QueueEventToClients(
            new MPPlayRwLightAnimationEvent(mVehicle->GetId(), static_cast<uint8_t>(state)));
    if (state == kRaise)
        mPart->PlayAnimation(BLString("Light_on"), 1, 0, 0);
    else if (state == kLower)
        mPart->PlayAnimation(BLString("Light_off"), 1, 0, 0);
}
