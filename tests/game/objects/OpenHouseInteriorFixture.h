#pragma once
// What the open-house interior tests share: the prototype test tree with a
// route finder and a game controller, the shared test action classes, open
// houses made from small prototypes built in code (an entrance door at a
// height, a ceiling, a jump-pad target), persons of a role and life state,
// and part entities made straight in the kit.

#include "../actions/OrderLegTestActions.h"
#include "../scene/PrototypeTestFixture.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"

#include <memory>
#include <vector>

class OpenHouseInteriorTest : public PrototypeTest
{
protected:
    static constexpr int32_t kEntranceId = 21;

    void SetUp() override
    {
        PrototypeTest::SetUp();
        ERouteFinder::Create();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
    }

    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        mPrototypes.clear();
        PrototypeTest::TearDown();
    }

    static QOR::Game* StartGame(int32_t type)
    {
        QOR::Game* game =
            QOR::Game::GetInstance() != nullptr ? QOR::Game::GetInstance() : QOR::Game::Create();
        game->SetGameType(type);
        return game;
    }

    // An open-house prototype; with an entrance door (id kEntranceId) at
    // (100, 0, height) facing along x when the height is given.
    EOpenHousePrototype* MakeHousePrototype(const float* entranceHeight)
    {
        auto prototype = std::make_unique<EOpenHousePrototype>(
            BLWString(u""), BLWString(u"Test house"),
            BLWString(u"mod:Prototypes/OpenHouses/Test/house_floor.k7p"));
        if (entranceHeight != nullptr)
        {
            EPrototypeDoor door;
            door.mId = kEntranceId;
            door.mEntrance = true;
            door.SetPosition(kit::Vector(100.0f, 0.0f, *entranceHeight));
            prototype->AddDoor(door);
        }
        mPrototypes.push_back(std::move(prototype));
        return static_cast<EOpenHousePrototype*>(mPrototypes.back().get());
    }
    EOpenHousePrototype* MakeHousePrototype(float entranceHeight)
    {
        return MakeHousePrototype(&entranceHeight);
    }
    EOpenHousePrototype* MakeHousePrototypeWithoutEntrance() { return MakeHousePrototype(nullptr); }

    // Registered with the scene at the position.
    EOpenHouse* AddHouse(EPrototype* prototype, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* house = new EOpenHouse(prototype);
        house->SetPosition(at);
        EXPECT_EQ(mScene->AddActor(house, false), house);
        return house;
    }

    // Registered, of the role (2 squad) and life state, owned by the player.
    EPerson* AddPerson(int32_t role, int32_t lifeState, int32_t owner = 0)
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        person->mLifeState = lifeState;
        person->SetOwner(owner);
        return person;
    }

    // A live kit entity without a model; the kit removes it with the game.
    static kit::Entity* NewPartEntity()
    {
        return kit::GetGame().CreateEntity("VxPhysXEntity", kit::Vector(0.0f, 0.0f, 0.0f), nullptr, "");
    }
    // A part model of the house whose entity is hidden as the upper part's
    // parts are while the interior shows.
    static ChildModelState HiddenPart(int32_t id)
    {
        ChildModelState part;
        part.mId = id;
        part.mEnabled = true;
        part.mVisible = false;
        part.mEntity = NewPartEntity();
        part.mEntity->SetVisibleBitmask(0);
        part.mEntity->SetTraceAccuracy(0);
        return part;
    }
    static bool Shown(const ChildModelState& part)
    {
        return part.mVisible && part.mEntity->GetVisibleBitmask() == 1u &&
               part.mEntity->GetTraceAccuracy() == kit::kTracePolygons;
    }
    static bool Hidden(const ChildModelState& part)
    {
        return !part.mVisible && part.mEntity->GetVisibleBitmask() == 0u &&
               part.mEntity->GetTraceAccuracy() == 0;
    }

    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};
