#pragma once
// A scene for the fire-fighting actions: the squad tests' persons, objects
// and vehicles (with their sound front end, particle manager and mission),
// plus fire objects on objects, vehicles with equipment, a hose between a
// person and a source, and reading an action back from its record.

#include "../persons/SquadTestFixture.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EFirehose.h"
#include "ge_baselib/EMemoryArchive.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace firetest
{

// The half diagonals of a squad person's box (20 wide) and an object's (10
// wide): what their gap loses against the distance of their centres.
inline constexpr float kPersonObjectRadii = 21.2132f;

class FireFightTest : public squadtest::SquadTest
{
protected:
    void SetUp() override
    {
        SquadTest::SetUp();
        SetPlayArea(kit::Vector(0.0f, 0.0f, 0.0f), 20000.0f);
    }

    // A fire object of radius 20 / 40 at the point, in the scene, on the
    // object's list; the object burns when the fire does.
    EFireObject* AddFire(EGenericObject* owner, const kit::Vector& at, bool burning, bool inside = false)
    {
        auto* fire = new EFireObject(at, 20.0f, 40.0f, "Standard");
        EXPECT_EQ(mScene->AddActor(fire, false), fire);
        fire->SetFireBurning(burning);
        fire->SetInHouse(inside);
        fire->SetOwner(owner);
        owner->mFireObjects.push_back(fire);
        if (burning)
            owner->SetBurning(true);
        return fire;
    }
    // The fire object leaves its object and the scene.
    void RemoveFire(EGenericObject* owner, EFireObject* fire)
    {
        auto& fires = owner->mFireObjects;
        for (auto it = fires.begin(); it != fires.end(); ++it)
        {
            if (*it == fire)
            {
                fires.erase(it);
                break;
            }
        }
        fire->SetOwner(nullptr);
        mScene->RemoveActor(fire);
    }
    // A vehicle with the equipment of the type.
    EVehicle* AddEquippedVehicle(const kit::Vector& at, int32_t type)
    {
        EVehicle* vehicle = AddVehicle(at);
        vehicle->SetFunctionType(type);
        return vehicle;
    }
    EOpenHouse* AddHouse(const kit::Vector& at)
    {
        auto* house = new EOpenHouse();
        EXPECT_EQ(mScene->AddActor(house, false), house);
        Place(*house, at, 100.0f, 300.0f);
        return house;
    }
    // A hose from the source to the person.
    EFirehose* GiveHose(squadtest::SquadPerson* person, EGenericObject* source)
    {
        person->mEquipment = 256;
        EFirehose* hose = mScene->AddFirehose(person, source, -1);
        EXPECT_NE(hose, nullptr);
        person->mEquipment = 256;
        return hose;
    }

    // The person was told to play the animation.
    static bool Played(const squadtest::SquadPerson& person, const char* name)
    {
        return std::find(person.animations.begin(), person.animations.end(), name) != person.animations.end();
    }

    // The action's record written and read back into a new action of its
    // class (made by the registry, as a saved game does).
    template <typename T>
    std::unique_ptr<T> RoundTrip(T& action)
    {
        EMemoryArchive written;
        EXPECT_TRUE(action.SerializeTo(&written));
        EMemoryArchive readable(*written.GetStream());
        std::unique_ptr<EAction> made(EActionTypeRegistry::GetInstance()->CreateByName(T::StaticClassName()));
        auto* typed = dynamic_cast<T*>(made.get());
        EXPECT_NE(typed, nullptr);
        if (typed == nullptr)
            return nullptr;
        made.release();
        std::unique_ptr<T> result(typed);
        EXPECT_TRUE(result->SerializeFrom(&readable));
        return result;
    }
    // Reading each cut-short prefix of the record fails.
    template <typename T>
    void ExpectCutRecordsFail(T& action)
    {
        EMemoryArchive written;
        ASSERT_TRUE(action.SerializeTo(&written));
        const int32_t bits = written.GetSize();
        std::vector<uint8_t> bytes(static_cast<size_t>(bits + 7) / 8 + 1);
        written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
        for (int32_t cut = 0; cut < bits; cut += 7)
        {
            EMemoryArchive part;
            part.AppendBits(bytes.data(), cut);
            EMemoryArchive readable(*part.GetStream());
            T fresh;
            EXPECT_FALSE(fresh.SerializeFrom(&readable)) << cut << " of " << bits << " bits";
        }
    }
};

} // namespace firetest
