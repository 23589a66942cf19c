#pragma once
// What the trigger, virtual object and spawn point tests share: a scene with
// the data folder's terrain table and a prototype manager, the route finder,
// the network's bit streams, actors with boxes standing in the scene grid,
// and record files on the "mod:" device.

#include "../SceneTestFixture.h"
#include "../scene/PrototypeTestFixture.h"
#include "game/controller/Game.h"
#include "game/map/EPolygon.h"
#include "game/map/ETrigger.h"
#include "game/router/ERouteFinder.h"
#include "game/world/EActor.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"

#include <initializer_list>
#include <string>
#include <utility>

class AreaTest : public PrototypeTest
{
protected:
    // The save games' archive version.
    static constexpr int32_t kSaveVersion = 291;

    void SetUp() override
    {
        PrototypeTest::SetUp();
        // 20 ticks a second at the normal speed, whatever ran before
        mTicksPerSecond = k7_tickspersecond.GetFloat();
        mGameSpeed = k7_gamespeed.GetFloat();
        k7_tickspersecond.SetFloat(20.0f);
        k7_gamespeed.SetFloat(1.0f);
        NetInstallBitStreamFactory();
        EArchiveStringTable::Create();
        ERouteFinder::Create();
    }
    void TearDown() override
    {
        mScene->Clear();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        EArchiveStringTable::Destroy();
        k7_tickspersecond.SetFloat(mTicksPerSecond);
        k7_gamespeed.SetFloat(mGameSpeed);
        PrototypeTest::TearDown();
    }

    static QOR::Game* StartGame(int32_t type)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(type);
        return game;
    }

    // The points in order at height z.
    static void Outline(EPolygon& polygon, std::initializer_list<std::pair<float, float>> points,
                        float z = 0.0f)
    {
        polygon.SetRecordUndo(false);
        polygon.Clear();
        for (const auto& [x, y] : points)
            polygon.AddPoint(x, y, z, false);
    }
    static void Square(EPolygon& polygon, float x0, float y0, float x1, float y1)
    {
        Outline(polygon, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    // A trigger firing always over the square x0 .. x0 + 1000, 0 .. 1000.
    ETrigger* MakeTrigger(const char16_t* name, float x0)
    {
        auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
        trigger->SetName(BLWString(name));
        EPolygon outline;
        Square(outline, x0, 0.0f, x0 + 1000.0f, 1000.0f);
        trigger->SetOutline(outline);
        trigger->RebuildVolume();
        trigger->mFireMode = ETrigger::kFireAlways;
        return trigger;
    }

    // Registers the actor and stands it in the grid with the box lo..hi.
    template <typename T>
    T* Place(T* actor, const kit::Vector& lo, const kit::Vector& hi)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        Move(actor, lo, hi);
        return actor;
    }
    void Move(EActor* actor, const kit::Vector& lo, const kit::Vector& hi)
    {
        mScene->GetGrid().RemoveActor(actor, true);
        actor->ResetBoundingBox();
        actor->ExtendBoundingBox(lo);
        actor->ExtendBoundingBox(hi);
        mScene->GetGrid().InsertActor(actor);
    }

    // The actor's map record as its writer writes it.
    template <typename T>
    std::string MapRecordOf(T& actor)
    {
        // a new file each time: a writer does not cut an older, longer one
        const std::string name = "record" + std::to_string(++mRecords) + ".bin";
        BLFile* out = BLFileSystem::GetInstance()->Open(Mod(name), BLFM_WRITE, false, 0);
        EXPECT_NE(out, nullptr);
        EXPECT_TRUE(actor.WriteMapData(out));
        BLFileSystem::GetInstance()->Close(out);
        return ReadData(name);
    }
    // Reads the bytes as the actor's map record; whether the whole record
    // was taken goes to atEnd.
    template <typename T>
    bool ReadMapRecord(T& actor, const std::string& bytes, bool* atEnd = nullptr)
    {
        const std::string name = "read" + std::to_string(++mRecords) + ".bin";
        WriteData(name, bytes);
        BLFile* in = BLFileSystem::GetInstance()->Open(Mod(name), BLFM_READ, false, 0);
        EXPECT_NE(in, nullptr);
        const bool ok = actor.ReadMapData(in);
        if (atEnd != nullptr)
            *atEnd = in->GetPosition() == in->GetSize();
        BLFileSystem::GetInstance()->Close(in);
        return ok;
    }
    // The console lines so far that hold the text.
    int32_t Printed(const std::string& text) const
    {
        int32_t n = 0;
        for (const std::string& line : mConsole->Lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // Saves from into a memory archive and reads it into to.
    template <typename T>
    static bool SaveRoundTrip(T& from, T& to)
    {
        EMemoryArchive out;
        out.SetVersion(kSaveVersion);
        EXPECT_TRUE(from.SerializeTo(&out));
        EMemoryArchive in(*out.GetStream());
        in.SetVersion(kSaveVersion);
        return to.SerializeFrom(&in);
    }

    int32_t mRecords = 0;
    float mTicksPerSecond = 20.0f;
    float mGameSpeed = 1.0f;
};
