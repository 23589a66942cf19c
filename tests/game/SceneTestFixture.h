#pragma once
// What the scene tests share: a fresh scene, route finder and captured
// console per test, the network's bit streams for memory archives, a folder
// for record files, and helpers to build record bytes.

#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/FSDevice.h"
#include "net/NetBitStream.h"
#include "support/VxTest.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

// Little-endian record bytes.
class RecordBytes
{
public:
    RecordBytes& Int(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            mBytes.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * k)));
        return *this;
    }
    RecordBytes& Byte(uint8_t v)
    {
        mBytes.push_back(static_cast<char>(v));
        return *this;
    }
    RecordBytes& Float(float f)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        return Int(bits);
    }
    // int32 n, n bytes, a zero byte
    RecordBytes& Narrow(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        mBytes += text;
        mBytes.push_back('\0');
        return *this;
    }
    // int32 n, n + 1 UTF-16 units (ASCII text only)
    RecordBytes& Wide(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        for (char c : text)
        {
            mBytes.push_back(c);
            mBytes.push_back('\0');
        }
        mBytes.append(2, '\0');
        return *this;
    }
    const std::string& Str() const { return mBytes; }

private:
    std::string mBytes;
};

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mConsole.emplace();
        NetInstallBitStreamFactory();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        mScene = EScene::Create();
        ASSERT_NE(mScene, nullptr);
        ERouteFinder::Create();
        // the scene's tables are read at its construction; without files
        // that says so once
        mConsole->Forget();
    }

    void TearDown() override
    {
        EScene::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        GetEditorHooks() = EditorHooks();
        EArchiveStringTable::Destroy();
        mLocal.reset();
        BLFileSystem::Destroy();
        mConsole.reset();
    }

    // Stands in for the editor: the game then runs in editor mode.
    static void EnterEditor()
    {
        GetEditorHooks().editorExists = [] { return true; };
    }

    static QOR::Game* StartGame(int32_t type)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(type);
        return game;
    }

    BLWString PathOf(const std::string& name) const
    {
        return FSDevice::FromOsPath((mDir.Path() / name).string());
    }
    BLFile* OpenRead(const std::string& name, const std::string& bytes) const
    {
        mDir.Write(name, bytes);
        return BLFileSystem::GetInstance()->Open(PathOf(name), BLFM_READ, false, 0);
    }
    BLFile* OpenWrite(const std::string& name) const
    {
        return BLFileSystem::GetInstance()->Open(PathOf(name), BLFM_WRITE, false, 0);
    }
    static void Close(BLFile* file) { BLFileSystem::GetInstance()->Close(file); }

    // The object's map record as its WriteMapData writes it.
    template <typename T>
    std::string MapRecordOf(T& object)
    {
        BLFile* out = OpenWrite("record.bin");
        EXPECT_TRUE(object.WriteMapData(out));
        Close(out);
        return vxtest::ReadFileBytes(mDir.Path() / "record.bin");
    }
    // Reads the bytes as the object's map record; left gets the bytes the
    // reader did not take.
    template <typename T>
    bool ReadMapRecord(T& object, const std::string& bytes, int64_t* left = nullptr)
    {
        BLFile* in = OpenRead("read.bin", bytes);
        const bool ok = object.ReadMapData(in);
        if (left != nullptr)
            *left = static_cast<int64_t>(bytes.size()) - in->GetPosition();
        Close(in);
        return ok;
    }
    // The object's save record in a save-game archive of the current save
    // body version.
    template <typename T>
    std::string SaveRecordOf(T& object)
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("record.vsg").GetText(), nullptr, 0, 1));
            archive.SetVersion(EScene::kSaveBodyVersion);
            EXPECT_TRUE(object.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "record.vsg");
    }
    // Reads the bytes as the object's save record.
    template <typename T>
    bool ReadSaveRecord(T& object, const std::string& bytes)
    {
        mDir.Write("load.vsg", bytes);
        EArchive archive;
        if (!archive.Open(PathOf("load.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        return object.SerializeFrom(&archive);
    }

    vxtest::TempDir mDir;
    std::optional<vxtest::ConsoleCapture> mConsole;
    std::unique_ptr<FSDeviceLocal> mLocal;
    EScene* mScene = nullptr;
};
