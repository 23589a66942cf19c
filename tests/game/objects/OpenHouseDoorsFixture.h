#pragma once
// What the open-house door tests share: the prototype test tree, a single
// player game and a route finder, box models made in code (a door model may
// carry model sequences), and small open-house prototypes built through the
// prototype's own API: a ceiling, two walls and the doors a test lists.

#include "../scene/PrototypeTestFixture.h"
#include "game/controller/Game.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitModel.h"
#include "render/CoreTime.h"

#include <memory>
#include <string>
#include <vector>

namespace openhousetest
{

// One prototype door of a test house.
struct DoorSpec
{
    int32_t id = 0;
    int32_t group = 0;
    // 0 closed, 16 open, 17 locked, 18 always open
    int32_t actionType = 0;
    // 0 swing, 1 sliding (model sequences)
    int32_t doorType = 0;
    bool entrance = false;
    kit::Vector position{0.0f, 0.0f, 0.0f};
    kit::Matrix3 rotation = kit::Matrix3();
    // the door's model: the swing door's, or the sliding door's with its
    // sequences
    const char* model = "mod:Models/OpenHouses/Test/door.model";
};

// The core time that the game clock measures its ticks with.
class DoorsCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return 0.0f; }
    double now = 0.0;
};

// Child ids of the parts every test house has.
constexpr int32_t kCeilingId = 901;
constexpr int32_t kWallIds[2] = {902, 903};

} // namespace openhousetest

class OpenHouseDoorsTest : public PrototypeTest
{
protected:
    static constexpr const char* kBodyModel = "mod:Models/OpenHouses/Test/body.model";
    static constexpr const char* kDoorModel = "mod:Models/OpenHouses/Test/door.model";
    static constexpr const char* kSlidingModel = "mod:Models/OpenHouses/Test/sliding.model";

    void SetUp() override
    {
        PrototypeTest::SetUp();
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
        ERouteFinder::Create();
        SetCoreTimeSource(&mTime);
        QOR::Game::Create()->SetGameType(0);
        QOR::Game::GetInstance()->GetClock().Reset();
        AddBoxModel(kBodyModel, kit::Vector(-300.0f, -300.0f, 0.0f), kit::Vector(300.0f, 300.0f, 300.0f), {});
        // a door model whose box lies off its origin: centre (40, 2)
        AddBoxModel(kDoorModel, kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(80.0f, 4.0f, 200.0f), {});
        // a sliding door: two sets, the first "OPEN" and "closed" in the first
        // set win over the later ones
        AddBoxModel(kSlidingModel, kit::Vector(-40.0f, -2.0f, 0.0f), kit::Vector(40.0f, 2.0f, 200.0f),
                    {{"OPEN", "Close", "idle"}, {"open", "closed", "CLOSE"}});
        mCeiling = MakePart(u"Ceiling", kBodyModel);
        mWall = MakePart(u"Wall", kBodyModel);
        mDoor = MakePart(u"Door", kDoorModel);
        mSliding = MakePart(u"Sliding", kSlidingModel);
    }

    void TearDown() override
    {
        for (EOpenHouse* house : mHouses)
            house->DestroyPartEntities();
        mHouses.clear();
        mScene->Clear();
        QOR::Game::Destroy();
        SetCoreTimeSource(nullptr);
        ERouteFinder::Destroy();
        mPrototypes.clear();
        PrototypeTest::TearDown();
    }

    // A box model made in code under the file name, with sequence sets of
    // vertex sequences of the given names.
    static void AddBoxModel(const std::string& name, const kit::Vector& lo, const kit::Vector& hi,
                            const std::vector<std::vector<std::string>>& sets)
    {
        std::vector<kit::Vector> corners;
        for (int32_t k = 0; k < 8; ++k)
            corners.emplace_back((k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y,
                                 (k & 4) != 0 ? hi.z : lo.z);
        const std::vector<int32_t> triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        auto model = std::make_shared<kit::Model>();
        EXPECT_TRUE(model->SetGeometry(name, corners, triangles, {kit::Surface{}}));
        for (const auto& names : sets)
        {
            auto set = std::make_shared<kit::AnimSequenceSet>();
            for (const std::string& sequenceName : names)
            {
                auto sequence = std::make_shared<kit::AnimSequence>();
                sequence->mName = sequenceName;
                sequence->mKind = kit::AnimKind::Vertex;
                sequence->mLength = 1.0f;
                set->mSequences.push_back(sequence);
            }
            model->AddSequenceSet(set);
        }
        kit::GetModelManager().AddModel(name, model);
    }

    EPrototype* MakePart(const char16_t* name, const char* model)
    {
        const BLWString path =
            BLWString(u"mod:Prototypes/OpenHouses/Test/") + BLWString(name) + BLWString(u".k7p");
        auto part = std::make_unique<EPrototype>(EPrototype::kTypeOpenHousePart, BLWString(u""),
                                                 BLWString(name), path);
        part->mModelName = BLWString(model);
        mPrototypes.push_back(std::move(part));
        return mPrototypes.back().get();
    }

    // A house prototype with a ceiling at 300, two walls and the doors.
    EOpenHousePrototype* MakeHousePrototype(const std::vector<openhousetest::DoorSpec>& doors,
                                            bool withCeiling = true)
    {
        const BLWString path = BLWString(u"mod:Prototypes/OpenHouses/Test/house") +
                               BLWString(std::to_string(mPrototypes.size()).c_str()) + BLWString(u".k7p");
        auto house = std::make_unique<EOpenHousePrototype>(BLWString(u""), BLWString(u"House"), path);
        house->mModelName = BLWString(kBodyModel);
        if (withCeiling)
        {
            EPrototypeChild ceiling(mCeiling);
            ceiling.mId = openhousetest::kCeilingId;
            ceiling.SetPosition(kit::Vector(0.0f, 0.0f, 300.0f));
            house->SetCeiling(ceiling);
        }
        for (int32_t k = 0; k < 2; ++k)
        {
            EPrototypeChild wall(mWall);
            wall.mId = openhousetest::kWallIds[k];
            wall.SetPosition(kit::Vector(0.0f, k == 0 ? 300.0f : -300.0f, 0.0f));
            house->AddWall(wall);
        }
        for (const openhousetest::DoorSpec& spec : doors)
        {
            EPrototypeDoor door(std::string(spec.model) == kSlidingModel ? mSliding : mDoor);
            door.mId = spec.id;
            door.mGroupId = spec.group;
            door.mActionType = spec.actionType;
            door.mDoorType = spec.doorType;
            door.mEntrance = spec.entrance;
            door.SetPosition(spec.position);
            door.SetRotation(spec.rotation);
            house->AddDoor(door);
        }
        auto* raw = house.get();
        mPrototypes.push_back(std::move(house));
        return raw;
    }

    // The house made by the scene from the prototype (its parts built) at
    // the place, registered with the route finder.
    EOpenHouse* MakeHouse(EOpenHousePrototype* prototype,
                          const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f),
                          const kit::Matrix3& rotation = kit::Matrix3())
    {
        auto* house = static_cast<EOpenHouse*>(mScene->CreateObject(prototype, -1));
        EXPECT_NE(house, nullptr);
        if (house == nullptr)
            return nullptr;
        EXPECT_EQ(house->GetType(), kActorOpenHouse);
        house->SetTransformRaw(at, rotation);
        house->UpdateAttachments();
        ERouteFinder::GetInstance()->AddObject(house);
        mHouses.push_back(house);
        return house;
    }

    // Runs the house's door swings over the seconds in ticks of 0.05 s.
    void RunSwings(EOpenHouse& house, float seconds)
    {
        QOR::Game* game = QOR::Game::GetInstance();
        for (float done = 0.0f; done < seconds - 1e-4f; done += 0.05f)
        {
            mTime.now += 0.05;
            game->GetClock().Tick();
            house.UpdateDoorSwings();
        }
    }

    static int32_t StateOf(const EOpenHouse& house, int32_t door)
    {
        const auto found = house.GetDoorStates().find(door);
        return found != house.GetDoorStates().end() ? found->second.mState : 0;
    }

    openhousetest::DoorsCoreTime mTime;
    EPrototype* mCeiling = nullptr;
    EPrototype* mWall = nullptr;
    EPrototype* mDoor = nullptr;
    EPrototype* mSliding = nullptr;
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    std::vector<EOpenHouse*> mHouses;
};
