// The XML data tables as the program interprets them, each read
// from the file its loader opens. The first byte picks the table (its value
// modulo 7): materials (EScene::LoadMaterials, then a save and a second
// load that must find as many), the terrain table (ETerrainTable::Load),
// a unit of the unit catalogue (equipment, personnel and vehicle), a
// modification's "k7mod.info" (EModManager::ScanMods), a mission's tuning
// values (MissionInfoReader), a particle effect template
// (ParticleManager::LoadParticleEffect, then an effect of it run for three
// frames) and the user texture list
// (EUserTextureBuilder: build, then remove what it built; the pictures the
// sample list names are there). The rest is the file. Every table is emptied again after the input.

#include "Canvas.h"
#include "FuzzSupport.h"
#include "game/controller/UnitCatalogue.h"
#include "game/missions/MissionInfoReader.h"
#include "game/scene/EModManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EUserTextureBuilder.h"
#include "ge_baselib/BLXmlDocument.h"
#include "render/ParticleEffect.h"
#include "render/ParticleManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int kTables = 7;

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The file below the program's data folder (which "mod:" reaches while no
// modification is active), its folders made.
void Put(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = std::filesystem::path(vxfuzz::Root() + "/game/data/" + name);
    std::filesystem::create_directories(path.parent_path());
    vxfuzz::PutFile(name, data, size);
}

void Remove(const std::string& name)
{
    std::error_code error;
    std::filesystem::remove(vxfuzz::Root() + "/game/data/" + name, error);
}

void Materials(const uint8_t* data, size_t size)
{
    EScene* scene = EScene::GetInstance();
    Put("specs/materials.xml", data, size);
    scene->LoadMaterials();
    const int32_t count = scene->GetMaterials().GetCount();
    if (scene->GetMaterial("Standard") == nullptr)
        Fail("the materials lack \"Standard\"");
    if (scene->SaveMaterials())
    {
        scene->LoadMaterials();
        if (scene->GetMaterials().GetCount() != count)
            Fail("the saved materials read back as another number");
    }
    Remove("specs/materials.xml");
    scene->LoadMaterials();
}

void Terrain(const uint8_t* data, size_t size)
{
    Put("specs/terrain.xml", data, size);
    ETerrainTable* table = ETerrainTable::GetInstance();
    table->Load("mod:Specs/terrain.xml");
    for (auto* node = table->GetTypes().First(); node != nullptr; node = table->GetTypes().Next(node))
    {
        if (table->GetTerrainType(node->mKey) != node->mValue)
            Fail("a terrain type is not found under its own name");
    }
    table->Clear();
    Remove("specs/terrain.xml");
}

void Units(const uint8_t* data, size_t size)
{
    Put("units/fuzz/unit.xml", data, size);
    const BLWString path(u"mod:Units/fuzz/unit.xml");
    BLXmlDocument document;
    if (document.LoadFile(path.GetText()))
    {
        UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
        catalogue->LoadEquipment(document, path);
        for (int32_t department = 0; department < 4; ++department)
        {
            catalogue->LoadPersonnel(document, path, department);
            catalogue->LoadVehicle(document, path, department);
        }
        for (const auto& vehicle : catalogue->GetVehicles())
        {
            vehicle->GetDefaultCrewIds();
            catalogue->GetVehicleSpeed(vehicle->mId);
        }
        catalogue->DeleteUnits();
    }
    Remove("units/fuzz/unit.xml");
}

void ModInfo(const uint8_t* data, size_t size)
{
    const std::filesystem::path info = vxfuzz::Root() + "/game/mods/fuzz/k7mod.info";
    std::filesystem::create_directories(info.parent_path());
    vxfuzz::PutFile("../mods/fuzz/k7mod.info", data, size);
    EModManager* mods = EModManager::GetInstance();
    mods->Initialize();
    if (mods->FindByFolder(BLWString(u"fuzz")) == nullptr)
        Fail("the modification's folder was not found");
    mods->Clear();
    std::error_code error;
    std::filesystem::remove(info, error);
}

void Mission(const uint8_t* data, size_t size)
{
    Put("specs/missions/fuzz.xml", data, size);
    MissionInfoReader reader;
    if (reader.Load("fuzz.xml"))
    {
        for (const char* name : {"time", "fires", "persons", "missing"})
        {
            reader.GetInt(name);
            reader.GetFloat(name);
            reader.GetString(name);
            reader.GetAttribute(name, "value");
            reader.GetAttribute(name, "name");
        }
    }
    Remove("specs/missions/fuzz.xml");
}

void Particles(const uint8_t* data, size_t size)
{
    Put("Emitters/fuzz.xml", data, size);
    ParticleManager::Create();
    ParticleManager* particles = ParticleManager::GetInstance();
    const ParticleEffectTemplate* effect = particles->LoadParticleEffect("fuzz");
    if (effect == nullptr || particles->LoadParticleEffect("FUZZ") != effect)
        Fail("a particle template is not kept under its name");
    // the effect runs a few frames in view: layers whose particles are
    // effects make them
    if (ParticleEffect* running = particles->CreateEffect("fuzz"))
    {
        running->SetPosition(kit::Vector(500.0f, 0.0f, 0.0f));
        for (int32_t frame = 0; frame < 3; ++frame)
            particles->Update(0.1f);
        particles->DestroyEffect(running);
    }
    ParticleManager::Destroy();
    Remove("Emitters/fuzz.xml");
}

void UserTextures(const uint8_t* data, size_t size)
{
    Put("specs/userdeftextures.xml", data, size);
    {
        EUserTextureBuilder builder;
        builder.SetServiceText(EUserTextureBuilder::kFireDept, BLWString(u"Fire 112"));
        builder.SetServiceText(EUserTextureBuilder::kPolice, BLWString(u"Police \u00C4"));
        builder.BuildUserTextures();
        builder.RemoveUserTextures();
        // the font stays loaded for the process; its name is forgotten, so
        // that the next input loads its own
        builder.LoadFont(BLWString(u"base:missing.ttf"));
    }
    Remove("specs/userdeftextures.xml");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    vxfuzz::Start();
    static const bool world = []
    {
        EScene::Create();
        ETerrainTable::Create();
        UnitCatalogue::Create();
        EModManager::Create();
        // the pictures the sample list names
        const std::vector<uint8_t> canvas = vxfuzz::CanvasBmp();
        for (const char* name : {"firedept_truck", "police_car", "ambulance_van", "tec_truck"})
            Put(std::string("textures/userdef/") + name + ".bmp", canvas.data(), canvas.size());
        return true;
    }();
    (void)world;
    const int table = data[0] % kTables;
    ++data;
    --size;
    switch (table)
    {
    case 0:
        Materials(data, size);
        break;
    case 1:
        Terrain(data, size);
        break;
    case 2:
        Units(data, size);
        break;
    case 3:
        ModInfo(data, size);
        break;
    case 4:
        Mission(data, size);
        break;
    case 5:
        Particles(data, size);
        break;
    default:
        UserTextures(data, size);
        break;
    }
    return 0;
}
