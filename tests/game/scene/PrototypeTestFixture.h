#pragma once
// What the prototype tests share: the program's folder tree with "mod:" on
// its data folder, the shipped "Specs" data files (materials, terrain
// types, the adult animation set) read, the kit reading through the
// devices, the game's entity classes, a prototype manager that resolves
// from a list the test fills, and the particle manager.

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/scene/EditorHooks.h"
#include "ge_baselib/BLKitFiles.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"
#include "render/PhysicsObject.h"

#include <map>
#include <span>
#include <string>

// A sample file: where it lies below the data folder ("mod:" + mod) and
// where its committed copy lies below the repository's top folder.
struct SampleFile
{
    std::string mod;
    std::string repo;
};

class PrototypeTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        s_debuglevel.SetInt(0);
        MakeDevices(true);
        // models an earlier test made in code under a file's name would
        // stand in for the files these tests read
        kit::GetModelManager().Clear();
        // writers do not make folders
        for (const char* folder :
             {"Prototypes/Objects", "Prototypes/Persons", "Prototypes/Vehicles", "Prototypes/OpenHouses"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        const std::filesystem::path specs = vxtest::SourceDir() / "data/data/specs";
        for (const char* name : {"materials.xml", "terrain.xml", "animationinfo.xml"})
            WriteFile("game/data/specs/" + std::string(name), vxtest::ReadFileBytes(specs / name));
        // the shipped particle effects, which objects start by name
        CopyShippedEmitters();
        mScene = EScene::Create();
        ASSERT_NE(mScene, nullptr);
        mScene->LoadMaterials();
        mScene->LoadAnimationInfo();
        ETerrainTable::Create()->Load("mod:Specs/terrain.xml");
        ASSERT_NE(EPrototypeManager::Create(), nullptr);
        ParticleManager::Create();
        InstallKitFileReader();
        ASSERT_TRUE(GameEntityClassesRegistered());
        k7_loadbinary.SetInt(2);
        mConsole->Forget();
    }

    void TearDown() override
    {
        // the manager's prototypes remove their entities from the kit's game
        // the prototypes the test owns leave the index before it is deleted
        if (EPrototypeManager* manager = EPrototypeManager::GetInstance())
        {
            // (a prototype on the test's stack is gone by now: only its type
            // is read, from the record)
            for (const auto& [name, type] : mKnownTypes)
            {
                auto& entries = manager->GetDirectory(type, BLWString(u"known"));
                if (auto* entry = entries.Find(BLWString(name.c_str())))
                    entry->mValue = nullptr;
            }
        }
        EPrototypeManager::Destroy();
        kit::GetGame().Clear();
        kit::GetModelManager().Clear();
        kit::GetAnimSequenceSetManager().Clear();
        kit::SetFileReader(nullptr);
        PhysicsObject::ClearFileRefCache();
        k7_loadbinary.SetInt(2);
        GetEditorHooks() = EditorHooks();
        ParticleManager::Destroy();
        ETerrainTable::Destroy();
        EScene::Destroy();
        FileSystemTest::TearDown();
    }

    // A device path below the data folder ("mod:" + relative).
    static BLWString Mod(const std::string& relative) { return BLWString(("mod:" + relative).c_str()); }
    void WriteData(const std::string& relative, const std::string& bytes) const
    {
        WriteFile("game/data/" + relative, bytes);
    }
    std::string ReadData(const std::string& relative) const { return ReadFile("game/data/" + relative); }
    bool DataThere(const std::string& relative) const { return FileThere("game/data/" + relative); }

    // Committed samples onto the "mod:" device.
    void CopyCommittedSample(const std::string& file, const std::string& repoFile) const
    {
        WriteData(file, vxtest::ReadFileBytes(vxtest::SourceDir() / repoFile));
    }
    void CopyCommittedSamples(std::span<const SampleFile> files) const
    {
        for (const SampleFile& file : files)
            CopyCommittedSample(file.mod, file.repo);
    }
    // Copies a file the generator made on the "mod:" device over the
    // committed sample in the repository.
    void CommitSample(const std::string& file, const std::string& repoFile) const
    {
        const std::string made = ReadData(file);
        ASSERT_FALSE(made.empty()) << file;
        vxtest::WriteCommittedSample(vxtest::SourceDir() / repoFile, made);
    }
    // The committed-sample check for files a writer made on the "mod:"
    // device: each is there, and (after regenerating the committed copy when
    // VX_WRITE_SAMPLES is set) its committed copy holds the same bytes.
    void CheckCommittedSamples(std::span<const SampleFile> files) const
    {
        for (const SampleFile& file : files)
        {
            SCOPED_TRACE(file.repo);
            const std::string made = ReadData(file.mod);
            ASSERT_FALSE(made.empty());
            EXPECT_TRUE(vxtest::MatchesCommittedSample(vxtest::SourceDir() / file.repo, made));
        }
    }
    // XML text as the wide document stores it: UTF-16LE with a byte-order
    // mark (ASCII only).
    static std::string Utf16(const std::string& text)
    {
        std::string bytes("\xFF\xFE", 2);
        for (char c : text)
        {
            bytes.push_back(c);
            bytes.push_back('\0');
        }
        return bytes;
    }
    static std::string Narrow(const std::string& utf16)
    {
        std::string text;
        for (size_t k = 2; k + 1 < utf16.size(); k += 2)
            text.push_back(utf16[k]);
        return text;
    }
    static void EnterEditor()
    {
        GetEditorHooks().editorExists = [] { return true; };
    }

    EScene* mScene = nullptr;
    // Prototypes the test owns, entered in the manager's index under the
    // directory "known" so that children find them: device path ->
    // prototype.
    void Know(const std::string& path, EPrototype* prototype)
    {
        mKnown[path] = prototype;
        mKnownTypes[path] = prototype->GetType();
        EPrototypeManager::GetInstance()
            ->GetDirectory(prototype->GetType(), BLWString(u"known"))
            .Insert(BLWString(path.c_str()), prototype);
    }
    std::map<std::string, EPrototype*> mKnown;
    std::map<std::string, int32_t> mKnownTypes;
};
