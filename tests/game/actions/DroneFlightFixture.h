#pragma once
// What the drone flight tests share: the helicopter fixture (a game on flat
// ground at 0), drones and carriers of a function type whose animations
// record what they are asked to play and finish when the test says so, and
// carriers with a "drone" child entry where the test puts it.

#include "../vehicles/ArchiveCuts.h"
#include "../vehicles/HelicopterTestFixture.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLMath.h"

#include <memory>
#include <string>
#include <vector>

namespace dronetest
{

// A vehicle that keeps the names of the animations it plays; its animation
// is finished while `finished` is set.
class AnimatedVehicle : public EVehicle
{
public:
    using EVehicle::EVehicle;
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        played.emplace_back(name.GetText());
        EVehicle::PlayAnimation(name, looped, immediate, wait);
    }
    bool IsAnimationFinished() const override { return finished; }

    std::vector<std::string> played;
    bool finished = true;
};

class DroneFlightTest : public helitest::HelicopterTest
{
protected:
    // A vehicle of the function type at the point, facing along x.
    AnimatedVehicle* AddVehicle(int32_t type, const kit::Vector& at, EVehiclePrototype* prototype = nullptr)
    {
        auto* vehicle = new AnimatedVehicle(prototype != nullptr ? prototype : HeliPrototype(type));
        EXPECT_EQ(mScene->AddActor(vehicle, false), vehicle);
        Place(*vehicle, at);
        // what the vehicle played when it was made
        vehicle->played.clear();
        return vehicle;
    }

    // A carrier prototype of the type with a child entry of that name, id
    // and place.
    EVehiclePrototype* CarrierPrototype(int32_t type, const char16_t* childName, int32_t childId,
                                        const kit::Vector& local, float localHeading)
    {
        EVehiclePrototype* prototype = HeliPrototype(type);
        EPrototypeChild* child = prototype->AddChild(nullptr);
        child->mName = BLWString(childName);
        child->mId = childId;
        child->mPosition = local;
        kit::Matrix3 rotation;
        MakeRotationZ(localHeading, rotation);
        child->mRotation = rotation;
        return prototype;
    }
};

} // namespace dronetest
