#pragma once
// What the house and plain object tests share: the prototype test tree with
// a house and a barrel prototype the manager knows, the router's map chunk
// stand-in (an empty route test list), record writing and reading through
// files, and the version-word table both kinds answer alike.

#include "../SceneTestFixture.h"
#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/ScenePartHooks.h"
#include "game/world/Conditions.h"
#include "game/world/MapRecordIO.h"
#include "support/SampleGround.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

class KindTest : public PrototypeTest
{
protected:
    static constexpr const char* kHouseFile = "mod:Prototypes/Houses/Test/house.k7p";
    static constexpr const char* kBarrelFile = "mod:Prototypes/Objects/Test/barrel.k7p";

    void SetUp() override
    {
        PrototypeTest::SetUp();
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        const BLWString none(u"");
        mHouse = std::make_unique<EPrototype>(2, none, BLWString(u"House"), BLWString(kHouseFile));
        mHouse->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        mBarrel = std::make_unique<EPrototype>(0, none, BLWString(u"Barrel"), BLWString(kBarrelFile));
        mBarrel->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        Know(kHouseFile, mHouse.get());
        Know(kBarrelFile, mBarrel.get());
        // the route finder's part of a map: no route tests
        ScenePartHooks& parts = GetScenePartHooks();
        parts.writeRouterMapChunk = [](BLFile* file) { return maprecord::WriteInt(file, 0); };
        parts.readRouterMapChunk = [](BLFile* file)
        {
            int32_t count = -1;
            return maprecord::ReadInt(file, count) && count == 0;
        };
    }

    void TearDown() override
    {
        mScene->Clear();
        GetScenePartHooks() = ScenePartHooks();
        PrototypeTest::TearDown();
        mHouse.reset();
        mBarrel.reset();
    }

    // Copies the committed samples onto the "mod:" device and has the
    // manager's scan make the prototypes, which lets go of the test's own
    // house and barrel.
    void ScanCommittedSamples(std::span<const SampleFile> files)
    {
        CopyCommittedSamples(files);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        (void)mHouse.release();
        (void)mBarrel.release();
        mKnown.clear();
        mKnownTypes.clear();
    }

    BLWString OsPath(const std::string& name) const { return FSDevice::FromOsPath(Path(name).string()); }

    std::string WriteRecord(EActor& actor)
    {
        BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("out.bin"), BLFM_WRITE, false, 0);
        EXPECT_TRUE(actor.WriteMapData(out));
        BLFileSystem::GetInstance()->Close(out);
        return ReadFile("out.bin");
    }

    // Reads the record; left gets the bytes the read did not take.
    bool ReadRecord(EActor& actor, const std::string& bytes, int64_t* left = nullptr)
    {
        WriteFile("in.bin", bytes);
        BLFile* in = BLFileSystem::GetInstance()->Open(OsPath("in.bin"), BLFM_READ, false, 0);
        const bool ok = actor.ReadMapData(in);
        if (left != nullptr)
            *left = in->GetBytesLeft();
        BLFileSystem::GetInstance()->Close(in);
        return ok;
    }

    // The map chunk of the scene as it is, then read back into the emptied
    // scene.
    bool MapRoundTrip()
    {
        BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("map.bin"), BLFM_WRITE, false, 0);
        const bool saved = mScene->SaveMap(out);
        BLFileSystem::GetInstance()->Close(out);
        if (!saved)
            return false;
        mScene->Clear();
        BLFile* in = BLFileSystem::GetInstance()->Open(OsPath("map.bin"), BLFM_READ, false, 0);
        const bool loaded = mScene->LoadMap(in);
        BLFileSystem::GetInstance()->Close(in);
        return loaded;
    }

    // The scene as it is written as a map file at the "mod:" path: the
    // container's tag and version, the scene chunk, the conditions chunk and
    // the shadow values; then the scene is emptied. False when a chunk could
    // not be written. A terrain still at the default height everywhere is
    // laid first where the objects stand, at z 0 (the default lies 782
    // units below them); a terrain the test shaped is written as it is.
    bool WriteSceneAsMap(const std::string& file)
    {
        std::vector<uint16_t>& heights = mScene->GetHeights();
        if (std::all_of(heights.begin(), heights.end(),
                        [](uint16_t h) { return h == EScene::kDefaultHeight; }))
            std::fill(heights.begin(), heights.end(), vxtest::kSampleGroundHeight);
        BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("chunk.bin"), BLFM_WRITE, false, 0);
        const bool saved = mScene->SaveMap(out);
        BLFileSystem::GetInstance()->Close(out);
        Conditions conditions;
        out = BLFileSystem::GetInstance()->Open(OsPath("conditions.bin"), BLFM_WRITE, false, 0);
        const bool written = conditions.WriteMapChunk(out);
        BLFileSystem::GetInstance()->Close(out);
        if (!saved || !written)
            return false;
        const RecordBytes header = RecordBytes().Int(259);
        const RecordBytes shadow = RecordBytes().Int(64).Int(64);
        WriteData(file,
                  "QORM" + header.Str() + ReadFile("chunk.bin") + ReadFile("conditions.bin") + shadow.Str());
        mScene->Clear();
        return true;
    }

    // The version word's table for a kind T made from the prototype: the
    // generic record its writer makes, then each tail.
    template <typename T>
    void CheckVersionWords(EPrototype* prototype, const char* failureLine)
    {
        EActor* original = mScene->CreateObject(prototype, 300);
        ASSERT_NE(original, nullptr);
        ASSERT_EQ(original->GetType(), T().GetType());
        std::string record = WriteRecord(*original);
        ASSERT_GE(record.size(), 4u);
        // the writer ends with the word 257
        EXPECT_EQ(record.substr(record.size() - 4), RecordBytes().Int(257).Str());
        const std::string generic = record.substr(0, record.size() - 4);
        mScene->Clear();

        struct Case
        {
            const char* what;
            std::string tail;
            bool ok;
            int64_t left;
        };
        const std::string after = RecordBytes().Int(0x7777).Str();
        const Case cases[] = {
            {"256 drops its legacy text", RecordBytes().Int(256).Narrow("an old name").Str(), true, 0},
            {"256 with an empty legacy text", RecordBytes().Int(256).Narrow("").Str(), true, 0},
            {"an old 0 word has a text too", RecordBytes().Int(0).Narrow("x").Str(), true, 0},
            {"257 carries nothing", RecordBytes().Int(257).Str() + after, true, 4},
            {"258 reads like 257", RecordBytes().Int(258).Str() + after, true, 4},
            {"300 reads like 257", RecordBytes().Int(300).Str() + after, true, 4},
            {"the word is unsigned", RecordBytes().Int(-1).Str() + after, true, 4},
            {"a legacy text longer than the record", RecordBytes().Int(256).Int(100).Str() + "abc" + '\0',
             false, 0},
            {"a legacy text without its terminator", RecordBytes().Int(256).Int(3).Str() + "abc", false, 0},
            {"a negative legacy length", RecordBytes().Int(256).Int(-1).Str() + after, false, 0},
            {"no version word", "", false, 0},
            {"a version word cut short", std::string("\x01\x01", 2), false, 0},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            mConsole->Forget();
            auto* object = new T();
            int64_t left = -1;
            const bool ok = ReadRecord(*object, generic + c.tail, &left);
            EXPECT_EQ(ok, c.ok);
            if (ok)
            {
                EXPECT_EQ(left, c.left);
                // registered under its identifier, its model loaded
                EXPECT_EQ(mScene->GetActor(300), object);
                EXPECT_EQ(object->GetPrototype(), prototype);
                EXPECT_NE(object->GetEntity(), nullptr);
                EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
            }
            else
            {
                EXPECT_EQ(mScene->GetActor(300), nullptr);
                EXPECT_TRUE(mConsole->Has(failureLine));
                delete object;
            }
            mScene->Clear();
        }
    }

    // A reader whose identifier another actor holds fails and stays out of
    // the scene; the holder stays.
    template <typename T>
    void CheckTakenIdentifier(EPrototype* prototype)
    {
        EActor* original = mScene->CreateObject(prototype, 300);
        ASSERT_NE(original, nullptr);
        const std::string record = WriteRecord(*original);
        mScene->Clear();
        EActor* holder = mScene->CreateObject(mBarrel.get(), 300);
        ASSERT_NE(holder, nullptr);
        mConsole->Forget();
        auto* object = new T();
        EXPECT_FALSE(ReadRecord(*object, record));
        EXPECT_EQ(mScene->GetActor(300), holder);
        EXPECT_TRUE(mConsole->Has("taken"));
        EXPECT_EQ(mScene->GetActors().GetCount(), 1);
        delete object;
    }

    std::unique_ptr<EPrototype> mHouse;
    std::unique_ptr<EPrototype> mBarrel;
};
