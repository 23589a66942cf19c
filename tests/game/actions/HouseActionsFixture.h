#pragma once
// What the tests of walking into and out of open houses share: the boarding
// fixture's running game (four ticks a second), mission, clock, recorded
// ticker and free-place searches, plus open houses made from a small
// prototype with one entrance door (id 21) 100 in front of the house's
// centre along x. With the house at the origin and the door on the ground
// the entrance's outside point is (160, 0) and its inside point (40, 0).

#include "BoardingFixture.h"
#include "game/actions/EActionHouseWalk.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"

#include <cmath>
#include <memory>
#include <vector>

class HouseActionsTest : public BoardingTest
{
protected:
    static constexpr int32_t kEntranceId = 21;
    // The house at the origin: the entrance's two points.
    static kit::Vector Outside() { return kit::Vector(160.0f, 0.0f, 0.0f, 1.0f); }
    static kit::Vector Inside() { return kit::Vector(40.0f, 0.0f, 0.0f, 1.0f); }

    void SetUp() override
    {
        BoardingTest::SetUp();
        housewalk::ResetHintClocks();
    }
    void TearDown() override
    {
        housewalk::ResetHintClocks();
        BoardingTest::TearDown();
        mHousePrototypes.clear();
    }

    // An open house at the point whose entrance door stands at the height
    // in the given state (1 closed, 2 open, 4 locked).
    EOpenHouse* AddHouse(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f), float entranceHeight = 0.0f,
                         int32_t doorState = EOpenHouse::kDoorClosed)
    {
        auto prototype = std::make_unique<EOpenHousePrototype>(
            BLWString(u""), BLWString(u"Test house"), BLWString(u"mod:Prototypes/OpenHouses/Test/house.k7p"));
        EPrototypeDoor door;
        door.mId = kEntranceId;
        door.mEntrance = true;
        door.SetPosition(kit::Vector(100.0f, 0.0f, entranceHeight));
        prototype->AddDoor(door);
        auto* house = new EOpenHouse(prototype.get());
        mHousePrototypes.push_back(std::move(prototype));
        EXPECT_EQ(mScene->AddActor(house, false), house);
        house->SetTransformRaw(at, kit::Matrix3());
        EOpenHouse::DoorState state;
        state.mId = kEntranceId;
        state.mState = doorState;
        house->GetDoorStates()[kEntranceId] = state;
        return house;
    }

    // Gives the entrance door a part entity: its swing then takes time.
    static void GiveDoorEntity(EOpenHouse& house)
    {
        house.GetDoorStates()[kEntranceId].mSwing.SetEntity(
            kit::GetGame().CreateEntity("VxPhysXEntity", kit::Vector(0.0f, 0.0f, 0.0f), nullptr, ""));
    }

    // A squad person at the point with a box of 2-D radius 10 around it,
    // walking 20 a tick.
    boarding::BoardingPerson* Walker(const kit::Vector& at, std::initializer_list<const char*> commands = {})
    {
        auto* person = AddPerson(commands, nullptr, at);
        SetBox(*person, at, 10.0f);
        person->mMoveSpeed = 1.0f;
        person->mMoveSpeed = kStep / (person->GetMoveSpeed() * kStepScale);
        person->SetCommandable(true, 0);
        return person;
    }
    // A square box of that 2-D radius around the point.
    static void SetBox(EGenericObject& object, const kit::Vector& at, float radius)
    {
        const float half = radius / std::sqrt(2.0f);
        object.ResetBoundingBox();
        object.ExtendBoundingBox(at.x - half, at.y - half, at.z);
        object.ExtendBoundingBox(at.x + half, at.y + half, at.z + 180.0f);
    }

    // One world tick for the house's doors and the person's list; the
    // clock moves a quarter second.
    void Tick(EOpenHouse& house, EGenericObject& person)
    {
        mClock.now += 0.25;
        mGame->GetClock().Tick();
        house.UpdateDoorSwings();
        person.GetActionList().Update();
    }
    // Ticks until the head action changes; the number of ticks (-1 past
    // the limit).
    int32_t TickUntilHeadChanges(EOpenHouse& house, EGenericObject& person, int32_t limit = 60)
    {
        const EAction* head = person.GetCurrentAction();
        for (int32_t n = 1; n <= limit; ++n)
        {
            Tick(house, person);
            if (person.GetCurrentAction() != head)
                return n;
        }
        return -1;
    }

    // The searches made with the flags since the last clear.
    std::vector<boarding::FreeSearch> SearchesWith(int32_t flags) const
    {
        std::vector<boarding::FreeSearch> found;
        for (const boarding::FreeSearch& search : mSearches)
        {
            if (search.flags == flags)
                found.push_back(search);
        }
        return found;
    }

    // The walk: 20 a tick (speed x 1000 / 4 ticks x 0.25 s).
    static constexpr float kStep = 20.0f;
    static constexpr float kStepScale = 1000.0f / 4.0f * 0.25f;

    std::vector<std::unique_ptr<EOpenHousePrototype>> mHousePrototypes;
};
