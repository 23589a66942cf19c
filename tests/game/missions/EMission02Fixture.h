/*
 * Builds a small town of block houses, props, persons and vehicles in code and runs the mission on
 * it, so a test needs no map file. SetUp routes hints, achievements and supervisor messages into
 * vectors of the fixture and puts the core time under its control; TearDown undoes this. A test
 * places its actors with the builders, then calls Started, which sets mMission; the timer helpers
 * and EndIntro dereference that pointer and need it set. Time moves in fixed steps: EndIntro
 * advances clock and cutscene, RunTimers feeds the mission's timers directly.
 */
#pragma once
// Mission 2 on a small burning town made in the test: the fixture of the
// mission's unit tests, with the town's builders, the started mission and
// what the hints, the supervisor and the timers recorded.

#include "../map/AreaTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/EMission02.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/CoreTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mission02test
{

inline std::string Text(const BLWString& text)
{
    // The narrow copy needs a name because GetText points into it. A null text becomes "", since a
    // std::string must not be built from a null pointer.
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

using missiontest::StepTime;

class Mission02Test : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        // The source is a member of the fixture, so TearDown has to take it out again before the
        // fixture is gone.
        SetCoreTimeSource(&mTime);
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        WriteData("Models/Objects/block.model", prototest::BoxGltf(100.0f, 100.0f, 100.0f));
        // The callback captures the fixture and keeps the text id only; the second argument is
        // dropped.
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
        GetMissionHooks().showAchievement = [this](int32_t number) { mAchievements.push_back(number); };
        GetMissionHooks().playSupervisorMessage = [this](const BLWString& key)
        { mSupervisor.push_back(Text(key)); };
        // The language is global state. It is kept here and written back in TearDown, so a test
        // may change it.
        mLanguage = s_language.GetText() != nullptr ? s_language.GetText() : "";
        // Remembers whether the command manager was made here: one that already existed is used
        // and left standing by TearDown.
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create();
        for (const char* name : {"Extinguish", "Cool", "Heal", "UseRoadBlock"})
        {
            // A command already registered under the name is kept, so none is added twice to a
            // manager that was there before.
            if (ECommandManager::GetInstance()->Find(name) == nullptr)
                new ECommand(name); // the manager owns it
        }
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        mGame = StartGame(0);
        mMusicLevel = script::GetMusicLevel();
    }
    void TearDown() override
    {
        // The mission leaves the game first, while the managers, the hooks and the scene it works
        // with still exist.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        // The game owns the mission, so the pointer is only cleared, not deleted.
        mMission = nullptr;
        script::SetMusicLevel(mMusicLevel);
        s_language.SetText(mLanguage.c_str());
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        EMission::SetHintDisplay(nullptr);
        // A fresh MissionHooks drops every hook at once, also those a test set itself, so no
        // callback into this fixture remains.
        GetMissionHooks() = MissionHooks();
        SetCoreTimeSource(nullptr);
        // The actors were built on raw pointers to these prototypes, so the scene is emptied
        // before the prototypes are freed.
        mScene->Clear();
        mPrototypes.clear();
        AreaTest::TearDown();
        if (mOwnsCommands)
            ECommandManager::Destroy();
    }

    // ---- The town
    // A prototype of the kind with a block model and fire children of the
    // names, in order.
    EPrototype* Prototype(int32_t kind, std::initializer_list<const char16_t*> fires)
    {
        auto prototype = std::make_unique<EPrototype>(kind, BLWString(u""), BLWString(u"Block"),
                                                      BLWString(u"mod:Prototypes/Objects/Block.k7p"));
        prototype->mModelName = BLWString(u"mod:Models/Objects/block.model");
        // Ids count from 1 in the order of the list: two names get the ids 1 and 2. Fire, in
        // contrast, takes an index from 0.
        int32_t id = 1;
        for (const char16_t* fire : fires)
        {
            auto child = std::make_unique<EPrototypeFireChild>(BLWString(fire), kit::Vector(0, 0, 20), 10.0f,
                                                               40.0f, BLString("Wood"));
            child->mId = id++;
            prototype->AddFireChild(std::move(child));
        }
        mPrototypes.push_back(std::move(prototype));
        // The raw pointer stays valid as the vector grows, because only the unique_ptrs move and
        // not the prototypes they hold.
        return mPrototypes.back().get();
    }
    template <typename T>
    T* Build(const char16_t* name, float x, float y, std::initializer_list<const char16_t*> fires = {})
    {
        // Each type other than EHouse gets the object kind. Every call makes a prototype of its
        // own, so the fire children of one building don't show up on another.
        const int32_t kind = std::is_same_v<T, EHouse> ? EPrototype::kTypeHouse : EPrototype::kTypeObject;
        T* object = new T(Prototype(kind, fires));
        object->SetPosition(kit::Vector(x, y, 0.0f));
        mScene->AddActor(object, false);
        object->LoadModel(static_cast<const char*>(nullptr));
        object->SetName(BLWString(name));
        return object;
    }
    EHouse* House(const char16_t* name, float x, float y, std::initializer_list<const char16_t*> fires = {})
    {
        return Build<EHouse>(name, x, y, fires);
    }
    EObject* Object(const char16_t* name, float x, float y, std::initializer_list<const char16_t*> fires = {})
    {
        return Build<EObject>(name, x, y, fires);
    }
    // Open houses have prototypes of their own kind; these need none.
    EOpenHouse* OpenHouse(const char16_t* name, float x, float y)
    {
        auto* house = new EOpenHouse();
        house->SetPosition(kit::Vector(x, y, 0.0f));
        mScene->AddActor(house, false);
        house->SetName(BLWString(name));
        return house;
    }
    EPerson* Person(const char16_t* name, float x, float y, float z = 0.0f, int32_t role = 1)
    {
        auto* person = new EPerson();
        person->SetRole(role);
        mScene->AddActor(person, false);
        person->SetName(BLWString(name));
        person->SetPosition(kit::Vector(x, y, z));
        return person;
    }
    EVehicle* Vehicle(const char16_t* name, int32_t type, float x, float y)
    {
        auto* vehicle = new EVehicle();
        mScene->AddActor(vehicle, false);
        vehicle->SetName(BLWString(name));
        vehicle->SetFunctionType(type);
        vehicle->SetPosition(kit::Vector(x, y, 0.0f));
        return vehicle;
    }
    ESpawnPoint* Spawn(const char16_t* name)
    {
        auto* point = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        point->SetName(BLWString(name));
        point->SetActive(false, true);
        return point;
    }
    static EFireObject* Fire(EGenericObject* object, size_t index)
    {
        // The checked access throws when the object has no fire object at this index, such as one
        // built without fire names.
        return EActor::AsFireObject(object->mFireObjects.at(index));
    }

    // The mission started, its intro flight over unless asked to stay in
    // it (the intro holds the mission's timers).
    EMission02& Started(bool endIntro = true)
    {
        mMission = new EMission02();
        mGame->SetMission(mMission);
        mMission->Start();
        if (endIntro)
            EndIntro();
        return *mMission;
    }
    // The intro's flight arrives; the letterbox slides out over the frames.
    void EndIntro()
    {
        mMission->OnCameraPathFinished();
        ECutsceneController& cutscene = mMission->GetCutsceneController();
        // At most 400 frames of 0.05 seconds, 20 seconds of game time, so a cutscene that doesn't
        // end can't hang the test.
        for (int32_t frame = 0; frame < 400 && cutscene.IsCutsceneRunning(); ++frame)
        {
            // The source moves before the clock ticks, and the cutscene updates last, after the
            // clock has taken the frame's time.
            mTime.now += 0.05;
            mTime.delta = 0.05f;
            mGame->GetClock().Tick();
            cutscene.Update();
        }
    }
    void WriteParameters(const std::string& body)
    {
        // The body goes unchanged between the root tags, so the caller passes complete elements.
        WriteData("specs/missions/mission02.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<missioninfo>\n" + body + "</missioninfo>\n");
    }
    // Compares whole text ids exactly, including upper and lower case.
    bool Hinted(const char* hint) const { return std::count(mHints.begin(), mHints.end(), hint) > 0; }
    int32_t HintCount(const char* hint) const
    {
        return static_cast<int32_t>(std::count(mHints.begin(), mHints.end(), hint));
    }
    bool Running(const char* timer) const { return mMission->GetTimers().IsRunning(BLString(timer)); }
    float Interval(const char* timer) const
    {
        const MissionTimer* found = mMission->GetTimers().Find(BLString(timer));
        // -1 stands for a timer that isn't there, which keeps it apart from an interval of 0.
        return found != nullptr ? found->GetInterval() : -1.0f;
    }
    static EActionInfo Info(EGenericObject* owner, int32_t target)
    {
        EActionInfo info;
        info.mOwner = owner;
        info.SetObjectId(0, target);
        return info;
    }
    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        // The names come in the order of the action list, so a test can compare the whole queue at
        // once.
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            names.emplace_back(object.GetActionList().GetAt(k)->GetClassName());
        return names;
    }
    // The archive's bits as bytes.
    static std::string Bits(EMemoryArchive& archive)
    {
        BLBitStream& stream = *archive.GetStream();
        const uint32_t length = stream.GetBitLength();
        // Rounds up to whole bytes: 12 bits take (12 + 7) / 8 = 2 bytes.
        std::string bytes((length + 7) / 8, '\0');
        // The read position is put back afterwards, so a test can look at the bits and still load
        // from the archive where it stood.
        const uint32_t position = stream.GetReadPosition();
        stream.SeekRead(0);
        // An empty stream skips the read and gives an empty string.
        EXPECT_TRUE(length == 0 || stream.ReadBits(bytes.data(), length));
        stream.SeekRead(position);
        return bytes;
    }
    // The mission's timers run the milliseconds in steps of a tick.
    void RunTimers(int32_t ms)
    {
        // Time that isn't a multiple of 50 is rounded up: 120 runs three steps, 150 milliseconds
        // in all. Zero runs none.
        for (int32_t done = 0; done < ms; done += 50)
            mMission->GetTimers().Update(50);
    }

    StepTime mTime;
    QOR::Game* mGame = nullptr;
    // owned by the game once started
    EMission02* mMission = nullptr;
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    // Text ids in the order shown, with repeats kept, which is what HintCount relies on.
    std::vector<std::string> mHints;
    std::vector<int32_t> mAchievements;
    std::vector<std::string> mSupervisor;
    std::string mLanguage;
    float mMusicLevel = 0.0f;
    bool mOwnsCommands = false;
};

} // namespace mission02test
