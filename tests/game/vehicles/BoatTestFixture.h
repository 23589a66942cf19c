#pragma once
// What the bridge-laying truck and fire boat tests share: a running game on
// flat ground at height 0, box models made in code, the truck prototype
// whose children are the boat and the two supports, the pontoon prototype
// under the path the truck looks it up by, and a bridge install point to
// work at. The truck's model has a skeleton whose bone "bone05" holds the
// crane tip up high, so that what hangs from the rope has somewhere to
// fall from.

#include "../scene/PrototypeTestFixture.h"
#include "../world/WorldTestGround.h"
#include "ArchiveCuts.h"
#include "audio/AHelper.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EBridgeInstallPoint.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitSkeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace boattest
{

// Save records here are read at the current archive version.
inline constexpr int32_t kReadVersion = 291;
inline std::unique_ptr<EMemoryArchive> Readable(EMemoryArchive& written)
{
    return archivecuts::Readable(written, kReadVersion);
}
inline std::unique_ptr<EMemoryArchive> Cut(EMemoryArchive& written, int32_t bits)
{
    return archivecuts::Cut(written, bits, kReadVersion);
}

struct PartSpec
{
    const char16_t* name;
    const char* model;
    kit::Vector rest;
    kit::Vector lo;
    kit::Vector hi;
};

// The boat is 300 long (Lb), the pontoon 400 (L).
inline const PartSpec kParts[] = {
    {u"boat",
     "mod:Models/Vehicles/Test/Boat/boat.model",
     {-100.0f, 0.0f, 300.0f},
     {-150.0f, -60.0f, 0.0f},
     {150.0f, 60.0f, 80.0f}},
    {u"support1",
     "mod:Models/Vehicles/Test/Boat/support1.model",
     {300.0f, -150.0f, 0.0f},
     {-20.0f, -20.0f, 0.0f},
     {20.0f, 20.0f, 100.0f}},
    {u"support2",
     "mod:Models/Vehicles/Test/Boat/support2.model",
     {300.0f, 150.0f, 0.0f},
     {-20.0f, -20.0f, 0.0f},
     {20.0f, 20.0f, 100.0f}},
};
inline constexpr const char* kTruckModel = "mod:Models/Vehicles/Test/Boat/truck.model";
inline const kit::Vector kTruckLo(-400.0f, -120.0f, 0.0f);
inline const kit::Vector kTruckHi(400.0f, 120.0f, 300.0f);
inline constexpr const char* kPontoonModel = "mod:Models/Vehicles/Test/Boat/pontoon.model";
inline const kit::Vector kPontoonLo(-200.0f, -100.0f, 0.0f);
inline const kit::Vector kPontoonHi(200.0f, 100.0f, 40.0f);
inline constexpr float kPontoonLength = 400.0f;
inline constexpr float kBoatLength = 300.0f;
inline constexpr const char* kPontoonPath = "mod:Prototypes/Vehicles/TEC/fgrb_ponton_super.k7p";
// The tip bone stands here in the truck's frame, unturned: the crane tip
// lies 110 further along x.
inline const kit::Vector kTipBone(100.0f, 0.0f, 500.0f);
// The install point: a box 600 x 400 x 100 (so its height is 100 and the
// water point lies at 19.5 + 100) centred here.
inline const kit::Vector kInstallCentre(0.0f, 3000.0f, 0.0f);
inline const kit::Vector kInstallHalf(300.0f, 200.0f, 50.0f);

class BoatTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        NetInstallBitStreamFactory();
        ERouteFinder::Create();
        QOR::Game::Create()->SetGameType(0);
        if (AHelper::GetInstance() == nullptr)
        {
            AHelper::Create();
            mOwnsAudio = true;
        }
        InstallFlatGround(0.0f);
        // the commands the install switches; the manager owns them
        ECommandManager::Create();
        for (const char* name : {"GoHome", "GoHomeButton", "MoveTo", "Install"})
            new ECommand(name);
        AddBoxModel(kTruckModel, kTruckLo, kTruckHi, true);
        AddBoxModel(kPontoonModel, kPontoonLo, kPontoonHi);
        for (const PartSpec& spec : kParts)
        {
            AddBoxModel(spec.model, spec.lo, spec.hi);
            mPartPrototypes.push_back(MakeObjectPrototype(
                "mod:Prototypes/Vehicles/Test/boat_" + Narrow16(spec.name) + ".k7p", spec.name, spec.model));
        }
        mPontoon = MakeObjectPrototype(kPontoonPath, u"ponton", kPontoonModel);
    }

    void TearDown() override
    {
        mScene->Clear();
        ECommandManager::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        if (mOwnsAudio)
            AHelper::Destroy();
        ClearGround();
        PrototypeTest::TearDown();
        mPrototypes.clear();
    }

    // A box model made in code; the truck's with the tip bone.
    static void AddBoxModel(const std::string& name, const kit::Vector& lo, const kit::Vector& hi,
                            bool tipBone = false)
    {
        std::vector<kit::Vector> corners;
        for (int32_t k = 0; k < 8; ++k)
            corners.emplace_back((k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y,
                                 (k & 4) != 0 ? hi.z : lo.z);
        const std::vector<int32_t> triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        auto model = std::make_shared<kit::Model>();
        EXPECT_TRUE(model->SetGeometry(name, corners, triangles, {kit::Surface{}}));
        if (tipBone)
        {
            std::vector<kit::Bone> bones(2);
            bones[0].name = "root";
            bones[1].name = "bone05";
            bones[1].parent = 0;
            bones[1].rest.translation = kTipBone;
            model->SetSkeleton(std::make_shared<kit::Skeleton>(bones));
        }
        kit::GetModelManager().AddModel(name, model);
    }

    EPrototype* MakeObjectPrototype(const std::string& path, const char16_t* name, const char* model)
    {
        auto prototype = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""),
                                                      BLWString(name), BLWString(path.c_str()));
        prototype->mModelName = BLWString(model);
        prototype->mPlacement = 0;
        Know(path, prototype.get());
        mPrototypes.push_back(std::move(prototype));
        return mPrototypes.back().get();
    }

    // The truck prototype; the child of the name skip is left out.
    EVehiclePrototype* MakeTruck(const char16_t* skip = nullptr, int32_t type = EVFBoat::kFunctionType)
    {
        const std::string path =
            "mod:Prototypes/Vehicles/Test/fgrb" + std::to_string(mPrototypes.size()) + ".k7p";
        auto truck =
            std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"FGrB"), BLWString(path.c_str()));
        truck->mModelName = BLWString(kTruckModel);
        truck->mTaskType = type;
        for (size_t k = 0; k < std::size(kParts); ++k)
        {
            if (skip != nullptr && std::u16string(skip) == kParts[k].name)
                continue;
            EPrototypeChild* child = truck->AddChild(mPartPrototypes[k]);
            child->mName = BLWString(kParts[k].name);
            child->SetPosition(kParts[k].rest);
        }
        EVehiclePrototype* raw = truck.get();
        Know(path, raw);
        mPrototypes.push_back(std::move(truck));
        return raw;
    }

    // A truck in the scene at the position, facing +x, its entity playing
    // the skeleton's rest pose.
    EVehicle* AddTruck(const kit::Vector& position, EVehiclePrototype* prototype = nullptr)
    {
        EVehicle* truck =
            EActor::AsVehicle(mScene->CreateObject(prototype != nullptr ? prototype : MakeTruck(), -1));
        EXPECT_NE(truck, nullptr);
        if (truck == nullptr)
            return nullptr;
        truck->SetPosition(position);
        if (kit::Entity* entity = truck->GetEntity(); entity != nullptr && entity->GetAnimConfig() == nullptr)
        {
            if (entity->GetModel() != nullptr)
                entity->SetAnimConfig(
                    kit::AnimConfig::CreateSkeletal(kit::GetModelManager().LoadModel(kTruckModel)));
        }
        return truck;
    }

    static EVFBoat& Boat(EVehicle* truck)
    {
        auto* boat = dynamic_cast<EVFBoat*>(truck->GetEquipment());
        EXPECT_NE(boat, nullptr);
        return *boat;
    }

    EBridgeInstallPoint* AddInstallPoint()
    {
        auto* point = static_cast<EBridgeInstallPoint*>(mScene->CreateBridgeInstallPoint());
        point->SetArea(kInstallHalf, kInstallCentre, kit::Matrix3());
        return point;
    }

    // The scene's objects of that prototype.
    int32_t CountObjectsOf(const EPrototype* prototype) const
    {
        int32_t count = 0;
        const EScene::ActorMap& objects = mScene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
            count += static_cast<EGenericObject*>(node->mValue)->GetPrototype() == prototype ? 1 : 0;
        return count;
    }

    static float Dt() { return TickSeconds(); }

public:
    static std::string Narrow16(const char16_t* text)
    {
        std::string out;
        for (; *text != 0; ++text)
            out.push_back(static_cast<char>(*text));
        return out;
    }

protected:
    bool mOwnsAudio = false;
    std::vector<EPrototype*> mPartPrototypes;
    EPrototype* mPontoon = nullptr;
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

} // namespace boattest
