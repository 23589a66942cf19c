#pragma once
// What the recovery crane tests share: a running game on flat ground at
// height 0, box models made in code, the six part prototypes and a crane
// truck prototype whose children name them, loads of several sizes, and a
// collision world that stands in for the route finder's environment: each
// registered actor has one upright box standing on its position, the
// collisions of an actor at a transform are the other boxes that its box
// overlaps there, and the free-spot search is what the test installs.

#include "../actions/OrderLegTestActions.h"
#include "../scene/PrototypeTestFixture.h"
#include "../world/WorldTestGround.h"
#include "EquipmentTruckSamples.h"
#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFCrane.h"
#include "game/vehicles/EVehicle.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitModel.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cranetest
{

using PartSpec = equipmentsamples::PartSpec;

// The sample truck's geometry: L1 400, L2 = L3 = L4 = 100 (so T1 70, T2 160
// and Emax 250), a hook 20 long. The children stand in the order the
// prototype lists them.
inline const PartSpec kParts[] = {
    {u"base",
     "mod:Models/Vehicles/Test/Crane/base.model",
     {-150.0f, 0.0f, 300.0f},
     {-60.0f, -60.0f, 0.0f},
     {60.0f, 60.0f, 50.0f}},
    {u"arm",
     "mod:Models/Vehicles/Test/Crane/arm.model",
     {-150.0f, 0.0f, 350.0f},
     {0.0f, -20.0f, -15.0f},
     {400.0f, 20.0f, 15.0f}},
    {u"arm2",
     "mod:Models/Vehicles/Test/Crane/arm2.model",
     {-140.0f, 0.0f, 350.0f},
     {0.0f, -16.0f, -12.0f},
     {100.0f, 16.0f, 12.0f}},
    {u"arm3",
     "mod:Models/Vehicles/Test/Crane/arm3.model",
     {-130.0f, 0.0f, 350.0f},
     {0.0f, -14.0f, -10.0f},
     {100.0f, 14.0f, 10.0f}},
    {u"arm4",
     "mod:Models/Vehicles/Test/Crane/arm4.model",
     {-120.0f, 0.0f, 350.0f},
     {0.0f, -12.0f, -8.0f},
     {100.0f, 12.0f, 8.0f}},
    {u"hook",
     "mod:Models/Vehicles/Test/Crane/hook.model",
     {260.0f, 0.0f, 330.0f},
     {-10.0f, -10.0f, -30.0f},
     {10.0f, 10.0f, 0.0f}},
};
inline constexpr const char* kTruckModel = "mod:Models/Vehicles/Test/Crane/truck.model";
inline const kit::Vector kTruckLo(-400.0f, -120.0f, 0.0f);
inline const kit::Vector kTruckHi(400.0f, 120.0f, 300.0f);

// The collision world of the tests.
class VolumeWorld
{
public:
    // Every query of the route finder goes here until Uninstall.
    void Install(ERouteFinder& finder)
    {
        finder.SetVolumeQuery([this](const EActor* object, std::vector<ECollisionObject*>& out)
                              { Volumes(object, out); });
        finder.SetCollisionCollector(
            [this](EActor* object, const kit::Vector& position, const kit::Matrix3& rotation, int32_t flags,
                   float radius, std::vector<ECollisionObject*>& hits)
            {
                (void)rotation;
                (void)flags;
                (void)radius;
                return Collect(object, position, hits);
            });
        finder.SetFreeSpotSearch(
            [this](EActor* object, kit::Vector& position, float radius, int32_t flags)
            {
                (void)object;
                (void)flags;
                mFreeSpotQueries.push_back(position);
                mFreeSpotRadius = radius;
                return mFreeSpot ? mFreeSpot(position) : true;
            });
    }
    static void Uninstall(ERouteFinder& finder)
    {
        finder.SetVolumeQuery(nullptr);
        finder.SetCollisionCollector(nullptr);
        finder.SetFreeSpotSearch(nullptr);
    }

    // An upright box of the half extents standing on the owner's position.
    void Add(EGenericObject* owner, const kit::Vector& halfExtents)
    {
        Entry entry;
        entry.owner = owner;
        entry.half = halfExtents;
        entry.box = std::make_unique<ECollisionBox>(halfExtents, owner->GetPosition(), kit::Matrix3(),
                                                    kit::Vector(0.0f, 0.0f, halfExtents.z), kit::Matrix3(),
                                                    owner, false);
        mEntries[owner] = std::move(entry);
    }
    void Remove(const EActor* owner) { mEntries.erase(owner); }
    // The box of the owner at its current position; null without one.
    ECollisionBox* BoxOf(const EActor* owner)
    {
        auto found = mEntries.find(owner);
        if (found == mEntries.end())
            return nullptr;
        Place(found->second, found->second.owner->GetPosition());
        return found->second.box.get();
    }

    // Whether a stand position is free; every position is without one.
    std::function<bool(kit::Vector& position)> mFreeSpot;
    std::vector<kit::Vector> mFreeSpotQueries;
    float mFreeSpotRadius = 0.0f;
    // The collection calls: the object and where it was asked for.
    std::vector<std::pair<const EActor*, kit::Vector>> mCollections;

private:
    struct Entry
    {
        EGenericObject* owner = nullptr;
        kit::Vector half;
        std::unique_ptr<ECollisionBox> box;
    };

    static void Place(Entry& entry, const kit::Vector& position)
    {
        entry.box->SetTransform(position, kit::Matrix3(), true);
    }

    static bool Overlap(const kit::Vector& aLo, const kit::Vector& aHi, const kit::Vector& bLo,
                        const kit::Vector& bHi)
    {
        constexpr float kTouch = 0.01f;
        return aLo.x < bHi.x - kTouch && bLo.x < aHi.x - kTouch && aLo.y < bHi.y - kTouch &&
               bLo.y < aHi.y - kTouch && aLo.z < bHi.z - kTouch && bLo.z < aHi.z - kTouch;
    }

    void Volumes(const EActor* object, std::vector<ECollisionObject*>& out)
    {
        if (ECollisionBox* box = BoxOf(object))
            out.push_back(box);
    }

    bool Collect(EActor* object, const kit::Vector& position, std::vector<ECollisionObject*>& hits)
    {
        mCollections.emplace_back(object, position);
        auto self = mEntries.find(object);
        if (self == mEntries.end())
            return false;
        const kit::Vector& half = self->second.half;
        const kit::Vector lo(position.x - half.x, position.y - half.y, position.z);
        const kit::Vector hi(position.x + half.x, position.y + half.y, position.z + 2.0f * half.z);
        for (auto& [owner, entry] : mEntries)
        {
            if (owner == object)
                continue;
            Place(entry, entry.owner->GetPosition());
            if (Overlap(lo, hi, entry.box->GetBoundsMin(), entry.box->GetBoundsMax()))
                hits.push_back(entry.box.get());
        }
        return !hits.empty();
    }

    std::map<const EActor*, Entry> mEntries;
};

class CraneTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // the memory archives of the save and network tests
        NetInstallBitStreamFactory();
        ERouteFinder* finder = ERouteFinder::Create();
        mWorld.Install(*finder);
        QOR::Game::Create()->SetGameType(0);
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
        if (AHelper::GetInstance() == nullptr)
        {
            AHelper::Create();
            mOwnsAudio = true;
        }
        InstallFlatGround(0.0f);

        AddBoxModel(kTruckModel, kTruckLo, kTruckHi);
        for (const PartSpec& spec : kParts)
        {
            AddBoxModel(spec.model, spec.lo, spec.hi);
            mPartPrototypes.push_back(MakePart(spec));
        }
    }

    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        if (ERouteFinder* finder = ERouteFinder::GetInstance())
            VolumeWorld::Uninstall(*finder);
        ERouteFinder::Destroy();
        if (mOwnsAudio)
            AHelper::Destroy();
        ClearGround();
        PrototypeTest::TearDown();
        mPrototypes.clear();
    }

    // A box model made in code.
    static void AddBoxModel(const std::string& name, const kit::Vector& lo, const kit::Vector& hi)
    {
        std::vector<kit::Vector> corners;
        for (int32_t k = 0; k < 8; ++k)
            corners.emplace_back((k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y,
                                 (k & 4) != 0 ? hi.z : lo.z);
        const std::vector<int32_t> triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        auto model = std::make_shared<kit::Model>();
        EXPECT_TRUE(model->SetGeometry(name, corners, triangles, {kit::Surface{}}));
        kit::GetModelManager().AddModel(name, model);
    }

    EPrototype* MakePart(const PartSpec& spec)
    {
        const std::string path = "mod:Prototypes/Vehicles/Test/crane_" + Narrow16(spec.name) + ".k7p";
        auto part = std::make_unique<EPrototype>(EPrototype::kTypeVehiclePart, BLWString(u""),
                                                 BLWString(spec.name), BLWString(path.c_str()));
        part->mModelName = BLWString(spec.model);
        part->mPlacement = 0;
        Know(path, part.get());
        mPrototypes.push_back(std::move(part));
        return mPrototypes.back().get();
    }

    // A load prototype of a box model x long, y wide and z high, standing
    // on its origin.
    EPrototype* LoadPrototype(float x, float y, float z = 100.0f)
    {
        const std::string name = "load_" + std::to_string(static_cast<int32_t>(x)) + "_" +
                                 std::to_string(static_cast<int32_t>(y)) + "_" +
                                 std::to_string(static_cast<int32_t>(z));
        const std::string path = "mod:Prototypes/Objects/Test/" + name + ".k7p";
        if (EPrototype* known = FindKnown(path))
            return known;
        const std::string model = "mod:Models/Objects/Test/" + name + ".model";
        AddBoxModel(model, kit::Vector(-x / 2.0f, -y / 2.0f, 0.0f), kit::Vector(x / 2.0f, y / 2.0f, z));
        auto object = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""),
                                                   BLWString(name.c_str()), BLWString(path.c_str()));
        object->mModelName = BLWString(model.c_str());
        object->mPlacement = 0;
        Know(path, object.get());
        mPrototypes.push_back(std::move(object));
        mLoadPaths[path] = mPrototypes.back().get();
        return mPrototypes.back().get();
    }

    EPrototype* FindKnown(const std::string& path) const
    {
        auto found = mLoadPaths.find(path);
        return found != mLoadPaths.end() ? found->second : nullptr;
    }

    // The crane truck; the part of the name skip is left out.
    EVehiclePrototype* MakeTruck(const char16_t* skip = nullptr)
    {
        const std::string path =
            "mod:Prototypes/Vehicles/Test/crane" + std::to_string(mPrototypes.size()) + ".k7p";
        auto truck =
            std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"FGrR"), BLWString(path.c_str()));
        truck->mModelName = BLWString(kTruckModel);
        truck->mTaskType = EVFCrane::kFunctionType;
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

    // A crane truck in the scene at the position, facing +x, with its box
    // in the collision world; its parts placed.
    EVehicle* AddTruck(const kit::Vector& position, const char16_t* skip = nullptr)
    {
        EVehicle* truck = EActor::AsVehicle(mScene->CreateObject(MakeTruck(skip), -1));
        EXPECT_NE(truck, nullptr);
        if (truck == nullptr)
            return nullptr;
        truck->SetPosition(position);
        mWorld.Add(truck, (kTruckHi - kTruckLo) * 0.5f);
        if (auto* crane = dynamic_cast<EVFCrane*>(truck->GetEquipment()))
            crane->PlaceParts();
        return truck;
    }

    static EVFCrane& Crane(EVehicle* truck)
    {
        auto* crane = dynamic_cast<EVFCrane*>(truck->GetEquipment());
        EXPECT_NE(crane, nullptr);
        return *crane;
    }

    // A load of the size at the position, with its box in the collision
    // world unless asked otherwise.
    EObject* AddLoad(const kit::Vector& position, float x = 100.0f, float y = 100.0f, float z = 100.0f,
                     bool withVolume = true)
    {
        auto* load = dynamic_cast<EObject*>(mScene->CreateObject(LoadPrototype(x, y, z), -1));
        EXPECT_NE(load, nullptr);
        if (load == nullptr)
            return nullptr;
        load->SetPosition(position);
        load->SetHeightOffset(position.z);
        if (withVolume)
            mWorld.Add(load, kit::Vector(x / 2.0f, y / 2.0f, z / 2.0f));
        return load;
    }

    // A person at the position with a box 30 x 30 x 180, taking commands
    // when asked.
    EPerson* AddPerson(const kit::Vector& position, bool commandable)
    {
        auto* person = static_cast<EPerson*>(mScene->AddActor(new EPerson(), false));
        person->SetPosition(position);
        person->mCommandable = commandable;
        mWorld.Add(person, kit::Vector(15.0f, 15.0f, 90.0f));
        return person;
    }

public:
    static std::string Narrow16(const char16_t* text)
    {
        std::string out;
        for (; *text != 0; ++text)
            out.push_back(static_cast<char>(*text));
        return out;
    }

protected:
    VolumeWorld mWorld;
    bool mOwnsAudio = false;
    std::vector<EPrototype*> mPartPrototypes;
    std::map<std::string, EPrototype*> mLoadPaths;
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

} // namespace cranetest
