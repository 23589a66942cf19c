#pragma once
// What the writers of the equipment truck samples share: a truck prototype
// whose children are plain object prototypes, one per equipment part, each
// drawn with its own box model.

#include "../scene/PrototypeTestFixture.h"
#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace equipmentsamples
{

// A part's child record: name, model file, rest position, the model's box.
struct PartSpec
{
    const char16_t* name;
    const char* model;
    kit::Vector rest;
    kit::Vector lo;
    kit::Vector hi;
};

struct Part
{
    const char16_t* name;
    // a device path
    std::string model;
    kit::Vector rest;
};

struct Truck
{
    const char16_t* name;
    const char16_t* model;
    int32_t functionType;
    // the size of the collision box the truck stands in on the ground (the
    // router's volume for it); zero for none
    kit::Vector body = kit::Vector(0.0f, 0.0f, 0.0f);
};

// files: the truck's first, then one per part in the order of parts (below
// the "mod:" device). Each part becomes an object prototype placed on the
// terrain, then the truck a vehicle prototype of two passengers whose
// children are the parts, numbered from 1, at their rest positions.
inline void Write(const std::vector<SampleFile>& files, const Truck& truck, const std::vector<Part>& parts)
{
    ASSERT_EQ(files.size(), parts.size() + 1);
    auto onMod = [](const std::string& relative) { return BLWString(("mod:" + relative).c_str()); };
    const BLWString none(u"");
    std::vector<std::unique_ptr<EPrototype>> made;
    for (size_t k = 0; k < parts.size(); ++k)
    {
        auto part = std::make_unique<EPrototype>(EPrototype::kTypeObject, none, BLWString(parts[k].name),
                                                 onMod(files[k + 1].mod));
        part->mModelName = BLWString(parts[k].model.c_str());
        part->mPlacement = 0;
        ASSERT_TRUE(part->Save());
        made.push_back(std::move(part));
    }
    EVehiclePrototype vehicle(none, BLWString(truck.name), onMod(files[0].mod));
    vehicle.mModelName = BLWString(truck.model);
    vehicle.mMaterial = BLString("Metal");
    vehicle.mTaskType = truck.functionType;
    vehicle.mPassengerCount = 2;
    if (truck.body.x > 0.0f)
    {
        PhysicsGeom box;
        box.mClass = 1;
        box.mSize[0] = truck.body.x;
        box.mSize[1] = truck.body.y;
        box.mSize[2] = truck.body.z;
        box.mPosition[2] = 0.5f * truck.body.z;
        vehicle.mPhysics.AddRigidBody().mGeoms.push_back(box);
    }
    for (size_t k = 0; k < made.size(); ++k)
    {
        EPrototypeChild* child = vehicle.AddChild(made[k].get());
        child->mId = static_cast<int32_t>(k) + 1;
        child->mName = BLWString(parts[k].name);
        child->SetPosition(parts[k].rest);
    }
    ASSERT_TRUE(vehicle.Save());
}

// The fixture of the sample writers: a route finder, a single-player game,
// and the prototype folders and shipped models that the samples name.
class SamplesTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        ERouteFinder::Create();
        QOR::Game::Create()->SetGameType(0);
    }
    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        PrototypeTest::TearDown();
    }

    // Folders below the test's "game/data/".
    void MakeFolders(std::initializer_list<const char*> folders)
    {
        for (const char* folder : folders)
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
    }
    // Each "<name>.model" of the repository's data/data/<from> as
    // <to>/<name>.model of the test's data.
    template <typename Names>
    void CopyShippedModels(const std::string& from, const std::string& to, const Names& names)
    {
        for (const char* name : names)
            WriteData(to + "/" + name + ".model",
                      vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data" / from /
                                            (std::string(name) + ".model")));
    }
    void CopyShippedModels(const std::string& from, const std::string& to,
                           std::initializer_list<const char*> names)
    {
        CopyShippedModels<std::initializer_list<const char*>>(from, to, names);
    }
};

} // namespace equipmentsamples
