#pragma once
// What the open house's persistence tests share: a small open-house
// prototype built in code (a ceiling 3, a wall 4, an entrance door 5 that
// starts closed, a door 6 that starts open, and the doors 7 and 8 of group
// 1), a game controller, save records through file archives, and a house
// whose part update makes the door models and door states from the
// prototype wherever the house's own update has not made them.

#include "KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"

#include <memory>
#include <string>

// Builds the door models and door states of the prototype's doors as the
// part update does, for the doors that have none yet; the starting state
// comes from the door's action type.
class RebuildingHouse : public EOpenHouse
{
public:
    using EOpenHouse::EOpenHouse;
    using EOpenHouse::mVisibilityHeld;

    static int32_t StartingState(int32_t actionType)
    {
        switch (actionType)
        {
        case 16:
            return kDoorOpen;
        case 17:
            return kDoorLocked;
        case 18:
            return kDoorAlwaysOpen;
        default:
            return kDoorClosed;
        }
    }

    void UpdateChildModels() override
    {
        EOpenHouse::UpdateChildModels();
        const EOpenHousePrototype* prototype = GetHousePrototype();
        const EScene* scene = EScene::GetInstance();
        if (prototype == nullptr || (scene != nullptr && scene->IsBuildingNetworkCopy()))
            return;
        UpdateChildList(prototype->mDoors, mDoorModels, true);
        UpdateChildList(prototype->mWalls, mWallModels, true);
        for (const auto& child : prototype->mDoors)
        {
            EPrototypeDoor* door = child->AsDoor();
            auto model = mDoorModels.find(child->mId);
            if (door == nullptr || model == mDoorModels.end() || mDoorStates.count(child->mId) != 0)
                continue;
            DoorState state;
            state.mId = door->mId;
            state.mState = StartingState(door->mActionType);
            state.mSwing = EDoorAnimator(this, door, &model->second);
            mDoorStates.emplace(door->mId, std::move(state));
        }
    }
};

class OpenHousePersistTest : public KindTest
{
protected:
    static constexpr const char* kOpenHouseFile = "mod:Prototypes/OpenHouses/Test/home_floor.k7p";
    static constexpr const char* kSmallHouseFile = "mod:Prototypes/OpenHouses/Test/hut_floor.k7p";
    static constexpr const char* kPartFile = "mod:Prototypes/OpenHouses/Test/part.k7p";

    void SetUp() override
    {
        KindTest::SetUp();
        // the shadow copy goes through a memory archive
        NetInstallBitStreamFactory();
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        const BLWString none(u"");
        mPart = std::make_unique<EPrototype>(EPrototype::kTypeOpenHousePart, none, BLWString(u"Part"),
                                             BLWString(kPartFile));
        mPart->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        Know(kPartFile, mPart.get());

        mOpenHouse = MakeHousePrototype(kOpenHouseFile, true);
        mSmallHouse = MakeHousePrototype(kSmallHouseFile, false);
        Know(kOpenHouseFile, mOpenHouse.get());
        Know(kSmallHouseFile, mSmallHouse.get());
        mConsole->Forget();
    }

    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        KindTest::TearDown();
        mOpenHouse.reset();
        mSmallHouse.reset();
        mPart.reset();
    }

    // The full prototype has every door; the small one only the entrance.
    std::unique_ptr<EOpenHousePrototype> MakeHousePrototype(const char* file, bool full)
    {
        auto house =
            std::make_unique<EOpenHousePrototype>(BLWString(u""), BLWString(u"Home"), BLWString(file));
        house->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        EPrototypeChild ceiling(mPart.get());
        ceiling.mId = 3;
        ceiling.SetPosition(kit::Vector(0, 0, 300));
        house->SetCeiling(ceiling);
        EPrototypeChild wall(mPart.get());
        wall.mId = 4;
        wall.SetPosition(kit::Vector(0, 150, 100));
        house->AddWall(wall);
        struct Door
        {
            int32_t id;
            int32_t action;
            int32_t group;
            bool entrance;
        };
        const Door doors[] = {{5, 0, 0, true}, {6, 16, 0, false}, {7, 0, 1, false}, {8, 0, 1, false}};
        for (const Door& d : doors)
        {
            if (!full && !d.entrance)
                continue;
            EPrototypeDoor door(mPart.get());
            door.mId = d.id;
            door.mActionType = d.action;
            door.mGroupId = d.group;
            door.mEntrance = d.entrance;
            door.SetPosition(kit::Vector(static_cast<float>(d.id) * 40.0f, -150.0f, 0.0f));
            house->AddDoor(door);
        }
        return house;
    }

    // A house of the full prototype, registered under the identifier.
    RebuildingHouse* MakeHouse(int32_t id, EOpenHousePrototype* prototype = nullptr)
    {
        auto* house = new RebuildingHouse(prototype != nullptr ? prototype : mOpenHouse.get());
        house->SetId(id);
        EXPECT_EQ(mScene->AddActor(house, false), house);
        return house;
    }

    // A blank house as the save game's directory makes it.
    RebuildingHouse* BlankHouse(int32_t id)
    {
        auto* house = new RebuildingHouse();
        house->SetId(id);
        EXPECT_EQ(mScene->AddActor(house, false), house);
        return house;
    }

    EPerson* MakePerson(int32_t id)
    {
        auto* person = new EPerson();
        person->SetId(id);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        return person;
    }

    std::string Save(EGenericObject& object)
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(OsPath("house.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(object.SerializeTo(&archive));
        }
        return ReadFile("house.vsg");
    }

    // Only the generic object's part of the record, to find where the open
    // house's own part begins.
    std::string SaveGenericPart(EGenericObject& object)
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(OsPath("generic.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(object.EGenericObject::SerializeTo(&archive));
        }
        return ReadFile("generic.vsg");
    }

    // Left gets the bytes the read did not take.
    bool Load(EGenericObject& object, const std::string& bytes, int64_t* left = nullptr)
    {
        WriteFile("read.vsg", bytes);
        EArchive archive;
        if (!archive.Open(OsPath("read.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        mScene->SetReadingSaveGame(true);
        const bool ok = object.SerializeFrom(&archive);
        mScene->SetReadingSaveGame(false);
        if (left != nullptr)
            *left = archive.GetBytesLeft();
        return ok;
    }

    // The door's model entity, or null.
    static kit::Entity* DoorEntity(EOpenHouse& house, int32_t id)
    {
        auto model = house.mDoorModels.find(id);
        return model != house.mDoorModels.end() ? model->second.mEntity : nullptr;
    }

    // How far the entity's forward axis is turned away from the house's.
    static float TurnOf(const kit::Entity* entity)
    {
        const kit::Matrix3 m = entity->GetRotationMatrix();
        return 1.0f - m.m[0];
    }

    QOR::Game* mGame = nullptr;
    std::unique_ptr<EPrototype> mPart;
    std::unique_ptr<EOpenHousePrototype> mOpenHouse;
    std::unique_ptr<EOpenHousePrototype> mSmallHouse;
};
