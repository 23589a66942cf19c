// The harbour of campaign mission 5 started from the campaign on its
// committed sample map, for the map tests: the frames on a clock the test
// moves, the player's orders through the controller, save and load, and
// the hooks that note the hints, results and achievements.
#pragma once

#include "../objects/KindTestFixture.h"
#include "HarbourSamples.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionDive.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/EMission05.h"
#include "game/missions/MissionFactory.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/CommandBarHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/ScenePartHooks.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"
#include "render/ParticleManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace mission05maptest
{

using missiontest::StepTime;
using missiontest::Text;

class Mission05MapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // every run draws the game's shared sequence from its start, whatever
        // ran before it in this process
        BLSRand(1);
        const kit::Camera& camera = kit::GetMainRenderContext().GetCamera();
        mCameraPosition = camera.GetPosition();
        mCameraRotation = camera.GetRotationMatrix();
        for (const char* folder :
             {"game/data/Maps/Missions", "game/data/Specs", "game/data/specs/missions",
              "game/data/Prototypes/Vehicles/Harbour", "game/data/Prototypes/Vehicles/Civil",
              "game/data/Prototypes/Vehicles/Samples", "game/data/Prototypes/Objects/Samples",
              "game/data/Prototypes/Persons/Samples", "game/data/Prototypes/Houses/Samples"})
            std::filesystem::create_directories(Path(folder));
        // the units take their commands by name; orders run the real ones
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
        {
            ECommandManager::Create();
            ECommandManager::GetInstance()->CreateAll();
        }
        ERouteFinder::Create();
        SetCoreTimeSource(&mTime);
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        MissionHooks& hooks = GetMissionHooks();
        hooks.showAchievement = [this](int32_t number) { mAchievements.push_back(number); };
        hooks.playSupervisorMessage = [this](const BLWString& key) { mSupervisor.push_back(Text(key)); };
        GetSessionHooks().missionResultDue = [this](int32_t result) { mResults.push_back(result); };
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
    }
    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        EMission::SetHintDisplay(nullptr);
        GetSessionHooks() = SessionHooks();
        GetMissionHooks() = MissionHooks();
        GetScenePartHooks() = ScenePartHooks();
        GetCommandBarHooks() = CommandBarHooks();
        UnitCatalogue::Destroy();
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        SetCoreTimeSource(nullptr);
        MissionFactory::Clear();
        ECampaignProgress::Destroy();
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
        if (mOwnsCommands)
            ECommandManager::Destroy();
        // the opening flight moved the main view's camera
        kit::Camera& camera = kit::GetMainRenderContext().GetCamera();
        camera.SetPosition(mCameraPosition);
        camera.SetRotationMatrix(mCameraRotation);
    }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& line : mConsole->Lines())
        {
            // the soundtracks and the particle effects are media the
            // sample data set does not have
            if (!line.empty() && line[0] == '?' && line.find("soundtracks.xml") == std::string::npos &&
                line.find("LoadParticleEffect") == std::string::npos)
                errors.push_back(line);
        }
        return errors;
    }

    // The committed harbour, the shipped campaign and parameter file, and
    // the mission started from the campaign as its list starts it.
    EMission05* StartFromCampaign()
    {
        ScanCommittedSamples(harbour::kMapSamples);
        CopyCommittedSamples(harbour::kPrototypes);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        // the units the boat transporters put into the water
        if (UnitCatalogue::GetInstance() == nullptr)
            UnitCatalogue::Create()->ScanUnitFolders();
        CopyCommittedSample(harbour::kMapFile, harbour::kRepoMapFile);
        CopyCommittedSample("Specs/campaign.xml", "data/data/specs/campaign.xml");
        CopyCommittedSample("specs/missions/mission05.xml", "data/data/specs/missions/mission05.xml");
        ECampaignProgress* progress = ECampaignProgress::Create();
        EXPECT_TRUE(progress->LoadCampaign());
        NetInstallBitStreamFactory();
        QOR::Game::Create();
        MissionFactory::Register(EMission05::kMissionNumber, [] { return new EMission05(); });
        mConsole->Forget();
        if (!progress->StartMission(EMission05::kMissionNumber, false))
            return nullptr;
        mGame = QOR::Game::GetInstance();
        return mGame != nullptr ? dynamic_cast<EMission05*>(mGame->GetMission()) : nullptr;
    }
    // (the entities animate as the program's frame has them: actions that
    // wait for an animation's end go on)
    void Frame() { missiontest::StepFrameAndAnimations(mTime, mGame); }
    template <typename Fn>
    int32_t FramesUntil(Fn done, int32_t limit)
    {
        return missiontest::StepsUntil([this] { Frame(); }, done, limit);
    }
    EPerson* Person(const char* name) const { return mScene->FindPersonByName(name); }
    // The ship's crew that has jumped into the water.
    int32_t CrewInTheWater() const
    {
        int32_t count = 0;
        for (const char* name : {"SCHIFFertrunkener1", "SCHIFFertrunkener2", "SCHIFFertrunkener3"})
        {
            const EPerson* person = Person(name);
            count += person != nullptr && person->GetRoleType() == kPersonRoleDrowning ? 1 : 0;
        }
        return count;
    }
    // Through the opening flight: the objectives come after it.
    void RunOpeningFlight(EMission05* mission)
    {
        FramesUntil([mission] { return mission->mObjectivesCreated; }, 3000);
        ASSERT_TRUE(mission->mObjectivesCreated);
        ASSERT_EQ(mission->mCutscenePhase, 0);
    }
    // The player's order through the controller, for the unit selected.
    bool Order(EGenericObject* unit, const char* command, EGenericObject* target)
    {
        mScene->ClearSelection(false);
        if (!mScene->AddToSelection(unit, false))
            return false;
        return mGame->IssueCommand(ECommandManager::GetInstance()->Find(command), target, 0, false, false);
    }
    // The rope let-down's two clicks: the order on the helicopter, then the
    // point on the ground it picks.
    bool LetDownOnRope(EVehicle* helicopter, const kit::Vector& at)
    {
        GetCommandBarHooks().clickedPosition = [at] { return at; };
        return Order(helicopter, "LetDownOnRope", helicopter) &&
               mGame->IssueCommand(ECommandManager::GetInstance()->Find("PickLetDownOnRopePosition"), nullptr,
                                   0, false, false);
    }
    // The world's other parts are the program's business: tags stand in.
    static void TagSceneParts()
    {
        ScenePartHooks& parts = GetScenePartHooks();
        for (SceneArchivePart* part : {&parts.sun, &parts.router, &parts.ambientEmitters, &parts.radar})
            *part = {[](EArchive* archive) { return archive->WriteInt(7) > 0; },
                     [](EArchive* archive)
                     {
                         int32_t tag = 0;
                         return archive->ReadInt(&tag) == 4 && tag == 7;
                     }};
        GetSessionHooks().campaignCurrentMission = [] { return EMission05::kMissionNumber; };
    }
    EMission05* SaveAndLoad(const char* file)
    {
        TagSceneParts();
        EXPECT_TRUE(SaveGame(OsPath(file), nullptr));
        mConsole->Forget();
        EXPECT_TRUE(LoadGame(OsPath(file))) << ::testing::PrintToString(mConsole->Lines());
        mGame = QOR::Game::GetInstance();
        return mGame != nullptr ? dynamic_cast<EMission05*>(mGame->GetMission()) : nullptr;
    }
    // Both divers sent into the water by the whirlpool, by the player's
    // dive orders.
    void SendDiversIntoTheWhirlpool()
    {
        const kit::Vector nearTheWhirlpool(harbour::kWhirlpoolX - 600.0f, harbour::kWhirlpoolY - 100.0f,
                                           0.0f);
        for (const char* name : {"diver1", "diver2"})
        {
            EPerson* diver = Person(name);
            ASSERT_NE(diver, nullptr) << name;
            ASSERT_TRUE(DiveAt(diver, nearTheWhirlpool)) << name;
        }
    }
    // The unit sent to a point of the ground or the water by the player's
    // move order.
    bool SendTo(EGenericObject* unit, const kit::Vector& to)
    {
        GetCommandBarHooks().clickedPosition = [to] { return to; };
        return Order(unit, "MoveTo", nullptr);
    }
    // A diver sent into the water at the point.
    bool DiveAt(EPerson* diver, const kit::Vector& at)
    {
        GetCommandBarHooks().clickedPosition = [at] { return at; };
        return Order(diver, "Dive", nullptr);
    }
    // Where the colliding ship passes on its way, after both triggers.
    static kit::Vector OnTheShipsWay() { return kit::Vector(6900.0f, harbour::kBasinY + 700.0f, 0.0f); }
    static kit::Vector NearTheShipsWayEnd() { return kit::Vector(7200.0f, harbour::kBasinY + 570.0f, 0.0f); }
    int32_t PutABoatIntoTheWhirlpool(EMission05* mission);
    void CareFor(EPerson* patient);
    int32_t Count(const char* hint) const
    {
        return static_cast<int32_t>(std::count(mHints.begin(), mHints.end(), hint));
    }

    StepTime mTime;
    QOR::Game* mGame = nullptr;
    std::vector<int32_t> mResults;
    std::vector<int32_t> mAchievements;
    std::vector<std::string> mHints;
    std::vector<std::string> mSupervisor;
    bool mOwnsCommands = false;
    kit::Vector mCameraPosition;
    kit::Matrix3 mCameraRotation;
};

} // namespace mission05maptest
