#pragma once
// The spotlight truck's equipment (function type 7): a light mast, the
// prototype's child "spotlight", that follows the vehicle. An action raises
// it with the animation "Light_on" and then switches the type-4 lights of
// the vehicle and the mast on; "Light_off" lowers it.

#include "game/vehicles/EVehicleFunction.h"

#include <cstdint>

class EObject;

class EVFSpotLight : public EVehicleFunction
{
public:
    EVFSpotLight(EVehicle* vehicle, int32_t type);
    ~EVFSpotLight() override;

    // Builds the mast from the last child named "spotlight".
    bool Init() override;
    bool Update() override;
    bool UpdateReplica() override;
    bool UpdateParts(const kit::Vector& velocity) override;
    // Release, then the part list emptied.
    void OnDestroyed() override;
    // The mast leaves the scene grid and is deleted.
    void Release() override;

    // The type-4 lights of the vehicle and the mast, only while the mast
    // exists; the state is kept in any case.
    void SetLightOn(uint8_t on);
    // 0 raises the mast ("Light_on"), 1 lowers it ("Light_off"); other
    // states play nothing. A serving machine of a network game tells its
    // clients first. Nothing without a mast.
    void PlayLightAnimation(int32_t state);
    EObject* GetPart() const { return mPart; }

    uint8_t mLightOn = 0;
    // owned; null until Init found the child
    EObject* mPart = nullptr;
    kit::Vector mRestPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRestRotation;

private:
    void PlacePart();
};
