// Campaign mission 4 on a small snowfield made in the test: what Start
// counts, flags and records, the parameter file, the countdown and the
// hint timers, injuries and supplies, the evacuation, the snow fade, the
// snowbanks, the win and loss rules, the new-unit hints and the save record.
// The committed sample map and the runs through the controller are in
// EMission04MapTest.cpp.

#include "game/missions/EMission04.h"
#include "../map/AreaTestFixture.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionDogDig.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionUnlinkPerson.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/EMemoryArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace mission04test
{

using missiontest::Text;

// Each value stands for one role field that Squad sets to 1, so a unit made from it raises one of
// the mission's unit counters by one. Dog is the exception: the tests check its wolf-bite
// resistance, not a counter.
enum class Unit
{
    FlashGrenade,
    AimedShot,
    Healer,
    Paramedic,
    DogHandler,
    Dog,
};

// The scene has to be complete before the mission starts, because Start scans it: call
// MakeSnowfield and WriteParameters first, then Started. Tests that build a local EMission04
// instead skip Start, so its counters, lists and timers stay as the constructor left them and
// Done, which reads mMission, can't be used on it.
class Mission04Test : public AreaTest
{
protected:
    // Hooks, hint display, music level and language are global state. SetUp puts recorders in the
    // first two and remembers the last two, so that TearDown can put everything back for the next
    // test.
    void SetUp() override
    {
        AreaTest::SetUp();
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        MissionHooks& hooks = GetMissionHooks();
        // These lambdas hold a pointer to the fixture, so they must not outlive it; TearDown
        // replaces both hook structures with fresh ones. Supervisor messages, achievements and
        // opened dialogs share one text log, each with its own prefix.
        hooks.showAchievement = [this](int32_t number)
        { mLog.push_back("achievement " + std::to_string(number)); };
        hooks.setCountdownText = [this](const BLString& text) { mCountdown = text.GetText(); };
        hooks.playSupervisorMessage = [this](const BLWString& key)
        { mLog.push_back("supervisor " + Text(key)); };
        GetInterfaceHooks().slideOpen = [this](HudDialog dialog, float)
        { mLog.push_back("open " + std::to_string(static_cast<int32_t>(dialog))); };
        // Hints go to a list of their own, apart from mLog, so that tests can compare the full
        // sequence of hint ids and count repeats. The second text argument is ignored.
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        mGame = StartGame(0);
        mMusicLevel = script::GetMusicLevel();
        // The language text can be null, and building a std::string from a null pointer is
        // undefined, so null is remembered as an empty string.
        mLanguage = s_language.GetText() != nullptr ? s_language.GetText() : "";
    }
    // The mission goes first, while the managers, the hooks and the scene it may use are still
    // there. Base teardown comes last for the same reason.
    void TearDown() override
    {
        // The instance is fetched again rather than taken from mGame, which is still null if SetUp
        // stopped before StartGame.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mMission = nullptr;
        s_language.SetText(mLanguage.c_str());
        script::SetMusicLevel(mMusicLevel);
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        EMission::SetHintDisplay(nullptr);
        // Assigning default-made structures drops each lambda that captured this fixture,
        // including those a single test might have added.
        GetMissionHooks() = MissionHooks();
        GetInterfaceHooks() = InterfaceHooks();
        AreaTest::TearDown();
    }

    // ---- The snowfield
    template <typename T>
    T* Add(T* actor, const char16_t* name, float x, float y)
    {
        // The x and y given are the low corner of a box of 40 by 40 by 100 units, and the position
        // is then set to its centre on the ground: 1000, 3000 gives a position of 1020, 3020.
        // Callers that want an actor inside an area have to allow for that offset of 20.
        Place(actor, kit::Vector(x, y, 0.0f), kit::Vector(x + 40.0f, y + 40.0f, 100.0f));
        actor->SetName(BLWString(name));
        actor->SetPosition(kit::Vector(x + 20.0f, y + 20.0f, 0.0f));
        return actor;
    }
    // The mission sorts persons by role as well as by name, so a civilian and a squad member of
    // the same name are treated differently. The default is the civilian, which the evacuees and
    // buried persons need.
    EPerson* Person(const char16_t* name, float x, float y, int32_t role = kPersonRoleCivilian)
    {
        EPerson* person = Add(new EPerson(), name, x, y);
        person->SetRole(role);
        return person;
    }
    // All squad members get the same name, so tests tell them apart by pointer or id. The role set
    // by Person is changed in place through the pointer GetRole returns; therefore the role must
    // be set before the flag.
    EPerson* Squad(Unit unit, float x, float y = 3000.0f)
    {
        EPerson* person = Person(u"unit", x, y, kPersonRoleSquad);
        PersonRoleInfo* role = person->GetRole();
        switch (unit)
        {
        case Unit::FlashGrenade:
            role->mCanGetFlashgrenade = 1;
            break;
        case Unit::AimedShot:
            role->mCanAimedShot = 1;
            break;
        case Unit::Healer:
            role->mCanHeal = 1;
            break;
        case Unit::Paramedic:
            role->mIsParamedic = 1;
            break;
        case Unit::DogHandler:
            role->mIsDogHandler = 1;
            break;
        case Unit::Dog:
            role->mIsRescueDog = 1;
            break;
        }
        return person;
    }
    // The two places let a test seat a passenger with AddTransported, which the evacuation and
    // navigator tests assert to succeed.
    EVehicle* Vehicle(const char16_t* name, int32_t kind, float x, float y)
    {
        EVehicle* vehicle = Add(new EVehicle(), name, x, y);
        vehicle->SetFunctionType(kind);
        vehicle->SetNumTransportPlaces(2, true);
        return vehicle;
    }
    EObject* Object(const char16_t* name, float x, float y)
    {
        EObject* object = Add(new EObject(), name, x, y);
        // Both flags are switched on for every object made here, snowbank or not. Start takes them
        // from the others, which a test could not see if they had never been set.
        object->SetFlags(EMission04::kFlagPullable | EMission04::kFlagBulldozerCarryable);
        return object;
    }
    // The outline is a square of 500 units with x, y as its low corner, so an object placed 100 or
    // 200 units further in lies wholly inside it.
    EVirtualObject* Area(const char16_t* name, float x, float y)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        EPolygon outline;
        Square(outline, x, y, x + 500.0f, y + 500.0f);
        area->SetOutline(outline);
        // closed until its snowbank is cleared
        area->SetTerrainType(BLString("Barricade"));
        // Comes last because the router should take in the finished outline and the closed terrain
        // together.
        area->UpdateRouter();
        return area;
    }

    // One unit of every counted kind and a dog, two buried persons, the
    // roof persons, an unnamed civilian, the three areas with an object each
    // (two in the first), two snowbanks, a spawn point and a prisoner
    // transport.
    void MakeSnowfield()
    {
        // The list order fixes the indexes that tests use in mUnits: 0 flash grenade, 1 aimed
        // shot, 2 healer, 3 paramedic, 4 dog handler. Reordering it would silently injure the
        // wrong unit in the loss and supply tests.
        float x = 1000.0f;
        for (Unit unit :
             {Unit::FlashGrenade, Unit::AimedShot, Unit::Healer, Unit::Paramedic, Unit::DogHandler})
        {
            mUnits.push_back(Squad(unit, x));
            x += 100.0f;
        }
        // Kept out of mUnits since the dog belongs to none of the five counted kinds.
        mDog = Squad(Unit::Dog, x);
        // The two spellings show that the buried persons are matched by the start of their name
        // with case ignored. The persons are also created in the order in which the Start test
        // lists their ids, so that order must stay.
        mBuried.push_back(Person(u"Versch01", 1000, 5000));
        mBuried.push_back(Person(u"VERSCH_b", 1100, 5000));
        // These two are exposed to the cold and are evacuees as well, while the unnamed person is
        // an evacuee who is not exposed. That gives 4 exposed (2 buried, 2 here), 5 to rescue and
        // 3 evacuees.
        mRoof = Person(u"pOnHouse", 1200, 5000);
        mRoofT = Person(u"t", 1300, 5000);
        mUnnamed = Person(u"Unnamed", 1400, 5000);
        // a squad member of that name is no evacuee
        Person(u"Unnamed", 1500, 5000, kPersonRoleSquad);
        // "Tx" is neither "T" nor a buried person
        Person(u"Tx", 1600, 5000);
        // The areas start at x 10000, 12000 and 14000 and are 500 wide, so 1500 units separate
        // them and no object can lie in two. The names differ in case on purpose.
        float at = 10000.0f;
        for (const char16_t* name : {u"noSelection01", u"NOSELECTION02", u"noSelection03"})
        {
            mAreas.push_back(Area(name, at, 10000.0f));
            at += 2000.0f;
        }
        // Indexes 0 and 1 lie in the first area, 2 in the second and 3 in the third. The release
        // tests rely on this order.
        mInside.push_back(Object(u"stone", 10100.0f, 10100.0f));
        mInside.push_back(Object(u"rock", 10200.0f, 10200.0f));
        mInside.push_back(Object(u"box", 12100.0f, 10100.0f));
        mInside.push_back(Object(u"crate", 14100.0f, 10100.0f));
        // The snowbanks stand outside the areas, even the one that shares the name snowbank01 and
        // starts at x 21000. Otherwise Start would mark them as helicopter-only objects too.
        mSnowbank = Object(u"snowbank01", 20000.0f, 20000.0f);
        mSnowbank4 = Object(u"SnowBank04", 20200.0f, 20000.0f);
        mSnowbankArea = Area(u"snowbank01", 21000.0f, 20000.0f);
        // The name WS2 belongs to index 1 of the mission's wolf spawn points. It is made active
        // here so that the test can see Start switch it off.
        mSpawnPoint = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        mSpawnPoint->SetName(BLWString(u"WS2"));
        mSpawnPoint->SetActive(true, true);
        mTransport = Vehicle(u"gtw", EMission04::kPoliceGTW, 3000.0f, 8000.0f);
        // Set before Start, which records this intensity as the one the fade begins from.
        mScene->GetSnow().SetIntensity(0.8f);
    }

    // The mission is handed to the game before Start, and no test deletes it; giving the game a
    // null mission ends its use. A loop that starts several missions does that at the end of each
    // round, after which the reference returned here must not be used.
    EMission04& Started()
    {
        mMission = new EMission04();
        mGame->SetMission(mMission);
        mMission->Start();
        return *mMission;
    }
    // The body is the list of elements inside missioninfo. It must be written before Started, as
    // later changes to the file would not reach the mission.
    void WriteParameters(const std::string& body)
    {
        WriteData("specs/missions/mission04.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<missioninfo>\n" + body + "</missioninfo>\n");
    }
    // Changes the person without telling the mission, so no counter, list or hint moves. The
    // navigator test uses it alone for that reason.
    static void Injure(EPerson* person)
    {
        person->mLifeState = kPersonInjured;
        person->mEnergy = 0.0f;
    }
    // The state is changed before the call, so the mission already finds an injured person when it
    // handles the event.
    void InjureAndTell(EMission04& mission, EPerson* person)
    {
        Injure(person);
        mission.OnPersonInjured(person);
    }
    // Every evacuee and buried person carried off, every buried one found.
    void RescueEverybody(EMission04& mission)
    {
        // Finding and carrying off are separate events: the first counts toward the buried persons
        // found, the second takes the id from the lists of persons in danger. Calling just one of
        // the two leaves the rescue unfinished.
        for (EPerson* person : mBuried)
            mission.OnDogFound(person);
        // The five persons match the mRescueTotal of 5 that Start sets. Squad members injured
        // during a test are not among them and would still have to be unloaded.
        for (EPerson* person : {mBuried[0], mBuried[1], mRoof, mRoofT, mUnnamed})
            mission.OnUnloaded(mTransport, person);
    }
    bool Hinted(const char* hint) const
    {
        return std::find(mHints.begin(), mHints.end(), hint) != mHints.end();
    }
    // Use this rather than Hinted where a hint must play once, since Hinted is just as true after
    // a repeat.
    int32_t HintCount(const char* hint) const
    {
        return static_cast<int32_t>(std::count(mHints.begin(), mHints.end(), hint));
    }
    bool Logged(const std::string& line) const
    {
        return std::find(mLog.begin(), mLog.end(), line) != mLog.end();
    }
    // Gives false for an objective that was never created as well as for one still open. A test
    // that expects false should therefore know by other means that the objective exists.
    bool Done(const char* objective) const
    {
        const MissionObjective* found = mMission->GetObjectives().Find(BLString(objective));
        return found != nullptr && found->IsDone();
    }
    // Lists the class names in the order of the action list, index 0 first, so a test can check
    // the kinds and their sequence without touching the actions.
    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            names.emplace_back(object.GetActionList().GetAt(k)->GetClassName());
        return names;
    }

    QOR::Game* mGame = nullptr;
    // Points at the last mission made by Started and does not own it. It keeps its old value when
    // a test sets the game's mission to null itself.
    EMission04* mMission = nullptr;
    // Achievements, supervisor messages and opened dialogs in the order they came, one line each,
    // such as "achievement 6".
    std::vector<std::string> mLog;
    std::vector<std::string> mHints;
    std::string mCountdown;
    // The level in force once the game has started, before the mission changes it; it goes back in
    // TearDown.
    float mMusicLevel = 0.0f;
    std::string mLanguage;

    std::vector<EPerson*> mUnits;
    EPerson* mDog = nullptr;
    std::vector<EPerson*> mBuried;
    EPerson* mRoof = nullptr;
    EPerson* mRoofT = nullptr;
    EPerson* mUnnamed = nullptr;
    std::vector<EVirtualObject*> mAreas;
    // Ordered by area: the first two entries lie in the first area, the third in the second and
    // the fourth in the third.
    std::vector<EObject*> mInside;
    EObject* mSnowbank = nullptr;
    EObject* mSnowbank4 = nullptr;
    EVirtualObject* mSnowbankArea = nullptr;
    ESpawnPoint* mSpawnPoint = nullptr;
    EVehicle* mTransport = nullptr;
};

// ---- Start ----

TEST_F(Mission04Test, TheConstructorHoldsTheInitialValues)
{
    // Built on the stack and never started, so what is checked is the constructor alone, with no
    // parameter file or scene involved.
    EMission04 mission;
    EXPECT_EQ(mission.GetMissionNumber(), 4);
    EXPECT_FLOAT_EQ(mission.mFreezeCountdownPart4, 1800.0f);
    // 6, 5 and 6 metres in world units
    EXPECT_FLOAT_EQ(mission.mWolfAttackRadius, 300.0f);
    // One metre is 50 units here, so 5 metres give 250 and 6 metres give 300.
    EXPECT_FLOAT_EQ(mission.mSharpshooterRange, 250.0f);
    EXPECT_FLOAT_EQ(mission.mBarkOnVehicleRadius, 300.0f);
    EXPECT_EQ(mission.mHint17Count, 5);
    EXPECT_EQ(mission.mMaxDeadCivilian, 8);
    // Minus one marks a spawn point that was not found; Start fills in the entries whose named
    // point exists in the scene.
    for (int32_t id : mission.mWolfSpawnPointIds)
        EXPECT_EQ(id, -1);
    // a selection hook says yes for an object and no for none
    EObject object;
    EXPECT_TRUE(mission.CanSelect(&object));
    EXPECT_TRUE(mission.CanDeselect(&object));
    EXPECT_FALSE(mission.CanSelect(nullptr));
    EXPECT_FALSE(mission.CanDeselect(nullptr));
    EXPECT_FLOAT_EQ(mission.GetRatingFactor(), 1.0f);
}

// Covers the whole of what Start takes from the scene. The expected numbers follow from
// MakeSnowfield, so an actor added there can change the counts here.
TEST_F(Mission04Test, StartCountsTheUnitsAndRecordsThePersonsInDanger)
{
    MakeSnowfield();
    EMission04& mission = Started();
    EXPECT_EQ(mission.mFlashGrenadeUnits, 1);
    EXPECT_EQ(mission.mAimedShotUnits, 1);
    EXPECT_EQ(mission.mHealerUnits, 1);
    EXPECT_EQ(mission.mParamedicUnits, 1);
    EXPECT_EQ(mission.mDogHandlerUnits, 1);
    // The bite resistance goes to the dog alone; an ordinary unit stays at 0 and can be hurt by
    // wolves.
    EXPECT_FLOAT_EQ(mDog->mResistance[EMission04::kWolfBite], 100000.0f);
    EXPECT_FLOAT_EQ(mUnits[0]->mResistance[EMission04::kWolfBite], 0.0f);

    // This list is not sorted before the comparison, unlike the mission's own. It holds because
    // ids rise in the order of creation and the four persons were created in this order.
    const std::vector<int32_t> exposed = {mBuried[0]->GetId(), mBuried[1]->GetId(), mRoof->GetId(),
                                          mRoofT->GetId()};
    std::vector<int32_t> sortedExposed = mission.mExposedPersons;
    std::sort(sortedExposed.begin(), sortedExposed.end());
    EXPECT_EQ(sortedExposed, exposed);
    std::vector<int32_t> toRescue = mission.mPersonsToRescue;
    std::sort(toRescue.begin(), toRescue.end());
    // The unnamed person was created after the other four, so appending that id keeps the expected
    // list sorted.
    std::vector<int32_t> expected = exposed;
    expected.push_back(mUnnamed->GetId());
    EXPECT_EQ(toRescue, expected);
    EXPECT_EQ(mission.mExposedCount, 4);
    EXPECT_EQ(mission.mRescueTotal, 5);
    EXPECT_EQ(mission.mBuriedTotal, 2);
    // The evacuees are the two roof persons and the unnamed civilian. The squad member called
    // Unnamed and the person called Tx would make it 5 if role or full name were not looked at.
    EXPECT_EQ(mission.mEvacueesLeft, 3);
    for (EPerson* buried : mBuried)
        EXPECT_TRUE(buried->HasFlags(EMission04::kFlagHidden));
    EXPECT_FALSE(mRoof->HasFlags(EMission04::kFlagHidden));

    // the areas' objects answer to helicopters only
    ASSERT_EQ(mission.mHelicopterOnlyObjects.size(), 4u);
    for (EObject* object : mInside)
        EXPECT_TRUE(object->HasFlags(EMission04::kFlagHelicopterOnly));
    EXPECT_FALSE(mSnowbank->HasFlags(EMission04::kFlagHelicopterOnly));
    // only snowbanks stay pullable and carryable
    for (EObject* object : mInside)
        EXPECT_FALSE(object->HasFlags(EMission04::kFlagPullable) ||
                     object->HasFlags(EMission04::kFlagBulldozerCarryable));
    EXPECT_TRUE(mSnowbank->HasFlags(EMission04::kFlagPullable | EMission04::kFlagBulldozerCarryable));
    EXPECT_TRUE(mSnowbank4->HasFlags(EMission04::kFlagPullable | EMission04::kFlagBulldozerCarryable));
    // the wolf spawn point waits
    EXPECT_EQ(mission.mWolfSpawnPointIds[1], mSpawnPoint->GetId());
    EXPECT_EQ(mission.mWolfSpawnPointIds[0], -1);
    EXPECT_FALSE(mSpawnPoint->IsActive());

    // seven one-shot timers and the repeating countdown
    ObjectiveRegistry& timers = mission.GetTimers();
    // Mode 1 is the one-shot kind and mode 0 the repeating kind. Nothing advances the registry
    // here, so each timer is still running with its full interval.
    const std::pair<const char*, float> oneShots[] = {{"Timer_Hint03", 30.0f},   {"Timer_Hint04", 800.0f},
                                                      {"Timer_Hint05", 1200.0f}, {"Timer_Hint06", 1800.0f},
                                                      {"Timer_Hint07", 60.0f},   {"Timer_Hint10", 120.0f},
                                                      {"Timer_Hint14", 240.0f}};
    for (const auto& [name, seconds] : oneShots)
    {
        const MissionTimer* timer = timers.Find(BLString(name));
        ASSERT_NE(timer, nullptr) << name;
        EXPECT_EQ(timer->GetMode(), 1) << name;
        EXPECT_FLOAT_EQ(timer->GetInterval(), seconds) << name;
        EXPECT_TRUE(timer->IsRunning()) << name;
    }
    const MissionTimer* countdown = timers.Find(BLString("Timer_Countdown"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetMode(), 0);
    EXPECT_FLOAT_EQ(countdown->GetInterval(), 1.0f);
    // This reminder is not started by Start. It appears later, when the earlier hint timers have
    // fired and the snowbank is still not cleared.
    EXPECT_EQ(timers.Find(BLString("Timer_Hint08")), nullptr);
    // The countdown starts from the value of part 4, not part 1; the parameter test below shows
    // the same with 600.
    EXPECT_FLOAT_EQ(mission.mCountdownRemaining, 1800.0f);
    // the intro and the snow
    EXPECT_EQ(mission.mCutscenePhase, 1);
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
    EXPECT_FLOAT_EQ(mission.mSnowStartIntensity, 0.8f);
    EXPECT_EQ(EMusicManager::GetInstance()->GetRequestedTrack(), BLString("4"));
}

// A file that is present replaces each parameter it is read for, so a key left out of it becomes 0
// and loses its default. That differs from having no file at all, where the defaults stand.
TEST_F(Mission04Test, EveryParameterIsReadAndAMissingOneReadsZero)
{
    // The radii are given in metres and stored in world units at 50 to the metre: 2, 3 and 4
    // become 100, 150 and 200.
    WriteParameters("<CountdownPersonsFreezePart1 value=\"10\"/>\n"
                    "<CountdownPersonsFreezePart4 value=\"600\"/>\n"
                    "<Hint08Time value=\"12\"/>\n"
                    "<AttackRadiusWolf value=\"2\"/>\n"
                    "<AttackRadiusSharpShooter value=\"3\"/>\n"
                    "<BarkOnVehicleRadius value=\"4\"/>\n"
                    "<SupplyCountDoctor2 value=\"7\"/>\n"
                    "<MaxDeadCivilian value=\"3\"/>\n"
                    "<Hint17Count value=\"2\"/>\n"
                    "<TimeSnowDuration value=\"30\"/>\n");
    EMission04& mission = Started();
    EXPECT_FLOAT_EQ(mission.mFreezeCountdownPart1, 10.0f);
    EXPECT_FLOAT_EQ(mission.mFreezeCountdownPart4, 600.0f);
    // Equal to part 4 although part 1 was given as 10, which shows which of the two feeds the
    // running countdown.
    EXPECT_FLOAT_EQ(mission.mCountdownRemaining, 600.0f);
    EXPECT_FLOAT_EQ(mission.mHint08Time, 12.0f);
    EXPECT_FLOAT_EQ(mission.mWolfAttackRadius, 100.0f);
    EXPECT_FLOAT_EQ(mission.mSharpshooterRange, 150.0f);
    EXPECT_FLOAT_EQ(mission.mBarkOnVehicleRadius, 200.0f);
    EXPECT_EQ(mission.mSupplyCountDoctor2, 7);
    EXPECT_EQ(mission.mMaxDeadCivilian, 3);
    EXPECT_EQ(mission.mHint17Count, 2);
    EXPECT_FLOAT_EQ(mission.mSnowDuration, 30.0f);
    // missing keys are stored as 0
    EXPECT_FLOAT_EQ(mission.mFreezeCountdownPart2, 0.0f);
    EXPECT_FLOAT_EQ(mission.mWolfHurtFactor, 0.0f);
    EXPECT_EQ(mission.mSupplyCountDoctor1, 0);
    EXPECT_FLOAT_EQ(mission.mIntroCameraSpeed, 0.0f);
    // never read from the file
    EXPECT_FLOAT_EQ(mission.mHint14Time, 240.0f);
}

TEST_F(Mission04Test, WithoutAParameterFileEveryValueKeepsItsDefault)
{
    EMission04& mission = Started();
    // A mission that was never started supplies the constructor's values for the comparison, so
    // this check needs no change when a default does.
    const EMission04 fresh;
    EXPECT_FLOAT_EQ(mission.mFreezeCountdownPart2, fresh.mFreezeCountdownPart2);
    EXPECT_FLOAT_EQ(mission.mWolfHurtFactor, 0.15f);
    EXPECT_EQ(mission.mSupplyCountSharpshooter2, 5);
    EXPECT_FLOAT_EQ(mission.mSnowDuration, 90.0f);
    EXPECT_FLOAT_EQ(mission.mWolfAttackRadius, 300.0f);
}

// A missing key reads as 0, so a value above 0 proves that the key is there under the name the
// mission looks for. It follows that a shipped value of exactly 0 would fail here as well.
TEST_F(Mission04Test, TheShippedParameterFileHasEveryKey)
{
    // The real file is copied to where the test game looks for it, so the test follows any change
    // to the shipped data.
    WriteData("specs/missions/mission04.xml",
              vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/missions/mission04.xml"));
    EMission04& mission = Started();
    // every key read gives a value of its own: none is missing (0)
    for (float value :
         {mission.mFreezeCountdownPart1, mission.mFreezeCountdownPart2, mission.mFreezeCountdownPart3,
          mission.mFreezeCountdownPart4, mission.mHint07Time, mission.mHint08Time, mission.mHint10Time,
          mission.mHint11Time, mission.mIntroCameraSpeed, mission.mCutsceneTransitionTime,
          mission.mCutsceneWaitingTime, mission.mDeadWolfDisappearTime, mission.mWolfAttackRadius,
          mission.mSharpshooterRange, mission.mBarkOnVehicleRadius, mission.mWolfHurtFactor,
          mission.mShooterShotPower, mission.mSnowDuration})
        EXPECT_GT(value, 0.0f);
    for (int32_t value :
         {mission.mSupplyCountDoctor1, mission.mSupplyCountDoctor2, mission.mSupplyCountParamedicTeam1,
          mission.mSupplyCountParamedicTeam2, mission.mSupplyCountShooter1, mission.mSupplyCountShooter2,
          mission.mSupplyCountSharpshooter1, mission.mSupplyCountSharpshooter2, mission.mMaxDeadCivilian,
          mission.mHint17Count})
        EXPECT_GT(value, 0);
    // 5.5 metres at 50 units each. The default is 250, so this value can have come from nowhere
    // but the file.
    EXPECT_FLOAT_EQ(mission.mSharpshooterRange, 275.0f);
}

// ---- Timers ----

TEST_F(Mission04Test, TheCountdownShowsWholeSecondsAndStopsAtZero)
{
    // The timer event is sent by hand, so neither the intro nor the registry's pauses have a say
    // in when the countdown moves.
    EMission04& mission = Started();
    struct Case
    {
        float seconds;
        const char* shown;
    };
    // seconds of countdown ticks since the start, what the navigator shows
    const Case cases[] = {{1.0f, "29:59"},    {60.0f, "29:00"},   {1799.0f, "00:01"},
                          {1800.0f, "00:00"}, {1801.0f, "00:00"}, {1900.0f, "00:00"}};
    float elapsed = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        // Elapsed time goes on from the previous row. Whole seconds are exact in a float of this
        // size, so the comparison never runs one tick too many.
        while (elapsed < c.seconds)
        {
            mission.OnTimer("Timer_Countdown", 1.0f);
            elapsed += 1.0f;
        }
        EXPECT_EQ(mCountdown, c.shown);
    }
    EXPECT_FLOAT_EQ(mission.mCountdownRemaining, 0.0f);
    // a fraction is dropped, never rounded up
    mission.mCountdownRemaining = 61.0f;
    // 61 - 0.25 leaves 60.75 seconds, shown as 01:00. The lower-case name shows that the mission
    // matches timer names without regard to case.
    mission.OnTimer("timer_countdown", 0.25f);
    EXPECT_EQ(mCountdown, "01:00");
}

TEST_F(Mission04Test, TheCountdownTimerWaitsForTheIntroThenRunsOnTheTicks)
{
    // Forty ticks of 50 ms make two seconds, enough for two firings of a one-second timer. The
    // empty text therefore means the timer is held back, not that it has not come due.
    EMission04& mission = Started();
    ObjectiveRegistry& timers = mission.GetTimers();
    // the intro holds the mission's timers
    for (int32_t tick = 0; tick < 40; ++tick)
        timers.Update(50);
    EXPECT_EQ(mCountdown, "");
    EXPECT_TRUE(timers.Find(BLString("Timer_Countdown"))->IsPaused());
    // once it lets them go: ticks of 50 ms, the repeating timer fires
    // every 20
    ASSERT_TRUE(timers.Resume(BLString("Timer_Countdown")));
    // Twenty ticks of 50 ms are 1000 ms, one interval, so the display drops by one second per
    // round.
    for (int32_t tick = 0; tick < 20; ++tick)
        timers.Update(50);
    EXPECT_EQ(mCountdown, "29:59");
    for (int32_t tick = 0; tick < 20; ++tick)
        timers.Update(50);
    EXPECT_EQ(mCountdown, "29:58");
}

// Each freeze hint marks itself as done when its timer fires, whether or not it was able to speak.
// Putting the exposed persons back afterwards does not bring a missed hint back.
TEST_F(Mission04Test, TheFreezeHintsSpeakOnlyWhileSomebodyIsExposed)
{
    MakeSnowfield();
    EMission04& mission = Started();
    // nobody exposed when the first freeze hint is due: it never plays
    const std::vector<int32_t> exposed = mission.mExposedPersons;
    // The list is emptied by hand and restored from the copy, which leaves the mission's other
    // counters as they were.
    mission.mExposedPersons.clear();
    mission.OnTimer("Timer_Hint03", 30.0f);
    EXPECT_TRUE(mission.mHint03Done);
    mission.mExposedPersons = exposed;
    mission.OnTimer("Timer_Hint03", 30.0f);
    EXPECT_FALSE(Hinted("HINT_M04_03"));
    // with persons exposed the later ones play, each once
    mission.OnTimer("Timer_Hint04", 800.0f);
    mission.OnTimer("Timer_Hint04", 800.0f);
    EXPECT_EQ(HintCount("HINT_M04_04"), 1);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.1f);
    mission.OnTimer("Timer_Hint05", 1200.0f);
    EXPECT_TRUE(Hinted("HINT_M04_05"));
    // the frost decides the next result
    EXPECT_EQ(mission.GetResult(), 0);
    // The last freeze timer sets a flag and does not end the mission itself. GetResult reads the
    // flag, returns 2 for a loss and stores the reason, so the reason, its text and its video are
    // valid only after that call.
    mission.OnTimer("Timer_Hint06", 1800.0f);
    EXPECT_TRUE(mission.mFrostbitten);
    EXPECT_EQ(mission.GetResult(), 2);
    EXPECT_EQ(mission.mFailReason, 1);
    EXPECT_EQ(mission.GetFailReasonText(), BLString("M04_TOO_MANY_FROSTBITTEN"));
    EXPECT_EQ(Text(mission.GetFailVideo()), "SUPERV_M04_FAIL01");
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.5f);
}

TEST_F(Mission04Test, NobodyExposedWhenTheFrostComesIsNoLoss)
{
    // Without a snowfield there are no persons in the scene, so the list of exposed ones is empty
    // when the timer fires.
    EMission04& mission = Started();
    mission.OnTimer("Timer_Hint06", 1800.0f);
    EXPECT_FALSE(mission.mFrostbitten);
}

// The cleared snowbank silences hints 07 and 08, the released dog hints 10 and 11, and neither
// flag affects the other pair. With both set nothing speaks and no follow-up timer is started.
TEST_F(Mission04Test, TheReminderTimersFollowTheirConditions)
{
    struct Case
    {
        const char* what;
        bool snowbankCleared;
        bool dogReleased;
        std::vector<std::string> hints;
        bool hint08Started;
        bool hint11Started;
    };
    const Case cases[] = {
        {"nothing done",
         false,
         false,
         {"HINT_M04_07", "HINT_M04_08", "HINT_M04_10", "HINT_M04_11"},
         true,
         true},
        {"snowbank cleared", true, false, {"HINT_M04_10", "HINT_M04_11"}, false, true},
        {"dog released", false, true, {"HINT_M04_07", "HINT_M04_08"}, true, false},
        {"both done", true, true, {}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mHints.clear();
        // A fresh mission for each row, never started, so its registry begins empty. A timer found
        // afterwards must have been started by the handlers called below.
        EMission04 mission;
        mission.mSnowbankCleared = c.snowbankCleared;
        mission.mDogReleased = c.dogReleased;
        // a branch its flag forbids falls through to nothing
        for (const char* timer : {"Timer_Hint07", "Timer_Hint08", "Timer_Hint10", "Timer_Hint11"})
            mission.OnTimer(timer, 1.0f);
        // The whole list is compared, so an extra hint or a wrong order fails too.
        EXPECT_EQ(mHints, c.hints);
        EXPECT_EQ(mission.GetTimers().Find(BLString("Timer_Hint08")) != nullptr, c.hint08Started);
        EXPECT_EQ(mission.GetTimers().Find(BLString("Timer_Hint11")) != nullptr, c.hint11Started);
    }
}

TEST_F(Mission04Test, HintFourteenSpeaksWhileNobodyLeftTheCold)
{
    MakeSnowfield();
    EMission04& mission = Started();
    mission.OnTimer("Timer_Hint14", 240.0f);
    EXPECT_EQ(HintCount("HINT_M04_14"), 1);
    // Carrying one exposed person off is enough to end the reminder, although others are still in
    // the cold. The count stays at 1 when the timer fires again.
    mission.OnUnloaded(mTransport, mRoof);
    mission.OnTimer("Timer_Hint14", 240.0f);
    EXPECT_EQ(HintCount("HINT_M04_14"), 1);
}

// ---- Injuries and supplies ----

TEST_F(Mission04Test, InjuriesCountDownUnitsEvacueesAndGiveTheHints)
{
    // The steps build on each other: evacuees start at 3, exposed persons at 4 and persons to
    // rescue at 5, and each block continues from the last one's state.
    MakeSnowfield();
    EMission04& mission = Started();
    mission.OnPersonInjured(nullptr);
    // civilians: the first hint once, the second at the count
    mission.mHint17Count = 2;
    // Takes the evacuees from 3 to 2. It is the first civilian injury, which gives hint 16; hint
    // 17 waits for the count of 2 set above.
    InjureAndTell(mission, mUnnamed);
    EXPECT_EQ(mission.mEvacueesLeft, 2);
    EXPECT_TRUE(mission.mCivilianInjured);
    EXPECT_EQ(HintCount("HINT_M04_16"), 1);
    EXPECT_FALSE(Hinted("HINT_M04_17"));
    InjureAndTell(mission, mRoofT);
    EXPECT_EQ(mission.mEvacueesLeft, 1);
    EXPECT_EQ(HintCount("HINT_M04_16"), 1);
    EXPECT_EQ(HintCount("HINT_M04_17"), 1);
    EXPECT_EQ(mission.mCivilianInjuries, 2);
    // a buried civilian is no evacuee
    InjureAndTell(mission, mBuried[0]);
    EXPECT_EQ(mission.mEvacueesLeft, 1);
    EXPECT_EQ(HintCount("HINT_M04_17"), 1);

    // squad members: exposed and to be rescued, the first hint, then the
    // second each time
    const size_t exposed = mission.mExposedPersons.size();
    // The only flash-grenade unit is lost, so its counter falls from 1 to 0. The unit joins both
    // lists at the end, which makes 5 exposed and 6 to rescue; the civilians injured before did
    // not raise these totals.
    InjureAndTell(mission, mUnits[0]);
    EXPECT_EQ(mission.mFlashGrenadeUnits, 0);
    EXPECT_EQ(mission.mExposedPersons.size(), exposed + 1);
    EXPECT_EQ(mission.mExposedPersons.back(), mUnits[0]->GetId());
    EXPECT_EQ(mission.mPersonsToRescue.back(), mUnits[0]->GetId());
    EXPECT_EQ(mission.mExposedCount, 5);
    EXPECT_EQ(mission.mRescueTotal, 6);
    EXPECT_TRUE(mHints.size() >= 1);
    EXPECT_EQ(HintCount("HINT_M04_01"), 1);
    InjureAndTell(mission, mUnits[2]);
    EXPECT_EQ(mission.mHealerUnits, 0);
    EXPECT_EQ(HintCount("HINT_M04_01"), 1);
    EXPECT_EQ(HintCount("HINT_M04_02"), 1);
    // the same person told twice stands twice in the lists
    mission.OnPersonInjured(mUnits[2]);
    // The lists are not searched for duplicates before an entry is added, and an unload takes out
    // one entry. A person reported twice thus needs two unloads before the lists are free of that
    // id.
    EXPECT_EQ(std::count(mission.mExposedPersons.begin(), mission.mExposedPersons.end(), mUnits[2]->GetId()),
              2);
    mission.OnUnloaded(mTransport, mUnits[2]);
    EXPECT_EQ(std::count(mission.mExposedPersons.begin(), mission.mExposedPersons.end(), mUnits[2]->GetId()),
              1);
    // a pack wolf loses its actions and nothing else happens
    EPerson* wolf = Person(u"wr3", 9000, 9000, kPersonRoleAnimal);
    const int32_t injuries = mission.mCivilianInjuries;
    const size_t hints = mHints.size();
    InjureAndTell(mission, wolf);
    EXPECT_EQ(mission.mCivilianInjuries, injuries);
    EXPECT_EQ(mHints.size(), hints);
}

TEST_F(Mission04Test, TheSecondInjuredHealerCallsTheAmbulanceAndNothingAfter)
{
    MakeSnowfield();
    // A reserve vehicle is one that stays at the start and is hidden. It is set up before the
    // mission starts and must have something in its action list once the supply is called.
    EVehicle* reserve = Vehicle(u"rhc", EMission04::kAmbulanceRHC, 30000.0f, 30000.0f);
    reserve->mStayAtStart = 1;
    reserve->Hide();
    EMission04& mission = Started();
    // Created after Start, so mHealerUnits never counted this one. The supply rows go by injuries,
    // which is why it still serves as the second injured healer.
    EPerson* secondHealer = Squad(Unit::Healer, 2500.0f);
    EPerson* paramedic = mUnits[3];

    struct Step
    {
        EPerson* person;
        bool supplyHint;
    };
    const Step steps[] = {{mUnits[2], false}, {secondHealer, true}, {paramedic, false}};
    for (const Step& step : steps)
    {
        // Cleared for each step, so the third step shows that the supply is not announced again
        // rather than finding the second step's hint.
        mHints.clear();
        InjureAndTell(mission, step.person);
        EXPECT_EQ(Hinted("HINT_M04_SUPPLY_01"), step.supplyHint);
    }
    EXPECT_TRUE(mission.mMedicalSupplyDone);
    // Playing the medical row sets all four of its counters to 0, even those that no injury had
    // touched.
    for (int32_t count : {mission.mSupplyCountDoctor1, mission.mSupplyCountDoctor2,
                          mission.mSupplyCountParamedicTeam1, mission.mSupplyCountParamedicTeam2})
        EXPECT_EQ(count, 0);
    // the reserve ambulance was sent in
    EXPECT_GT(reserve->GetActionCount(), 0);
    // the injured paramedic after the supply came went on to the police
    // rows, which need more
    EXPECT_FALSE(mission.mPoliceSupplyDone);
}

// An injury tries the supply rows in order and ends at the first one that plays, so one injury
// calls at most one supply. A row already played does not play again, as the second dog handler
// shows.
TEST_F(Mission04Test, TheSupplyRowsStopAtTheFirstThatPlays)
{
    struct Case
    {
        const char* what;
        std::vector<Unit> injured;
        std::vector<std::string> supplies;
    };
    const Case cases[] = {
        {"three shooters",
         {Unit::FlashGrenade, Unit::FlashGrenade, Unit::FlashGrenade},
         {"HINT_M04_SUPPLY_02"}},
        {"a dog handler", {Unit::DogHandler}, {"HINT_M04_SUPPLY_03"}},
        {"a dog handler twice", {Unit::DogHandler, Unit::DogHandler}, {"HINT_M04_SUPPLY_03"}},
        // the medical row plays first and the dog row waits for the next
        {"paramedics, then a handler",
         {Unit::Paramedic, Unit::Paramedic, Unit::DogHandler},
         {"HINT_M04_SUPPLY_01", "HINT_M04_SUPPLY_03"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mHints.clear();
        EMission04 mission;
        // Three injured shooters are needed with this value, so the first two injuries must stay
        // silent and the third calls the supply.
        mission.mSupplyCountShooter1 = 3;
        float x = 40000.0f;
        for (Unit unit : c.injured)
        {
            InjureAndTell(mission, Squad(unit, x));
            x += 100.0f;
        }
        // Injured squad members also give the general hints 01 and 02. Those are filtered out
        // here, leaving the order of the supply hints.
        std::vector<std::string> supplies;
        for (const std::string& hint : mHints)
        {
            if (hint.rfind("HINT_M04_SUPPLY", 0) == 0)
                supplies.push_back(hint);
        }
        EXPECT_EQ(supplies, c.supplies);
    }
}

// ---- Result ----

TEST_F(Mission04Test, TheLossesComeInTheirOrder)
{
    struct Case
    {
        const char* what;
        bool frostbitten;
        int32_t injured;
        int32_t civilDeaths;
        int32_t reason;
    };
    // injured: the index of the unit injured (-1 none)
    const Case cases[] = {
        {"frost first", true, 0, 8, 1},
        {"the last flash-grenade unit", false, 0, 8, 2},
        {"the last healer", false, 2, 0, 2},
        {"eight civil deaths", false, -1, 8, 3},
        {"seven are not enough", false, -1, 7, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // MakeSnowfield appends to these lists, so without clearing them mUnits[0] would still be
        // a unit of the round before, whose scene is gone.
        mScene->Clear();
        mUnits.clear();
        mBuried.clear();
        mAreas.clear();
        mInside.clear();
        MakeSnowfield();
        EMission04& mission = Started();
        mission.mFrostbitten = c.frostbitten;
        if (c.injured >= 0)
            InjureAndTell(mission, mUnits[static_cast<size_t>(c.injured)]);
        mission.SetCounter("Civil deaths", c.civilDeaths);
        EXPECT_EQ(mission.GetResult(), c.reason == 0 ? 0 : 2);
        EXPECT_EQ(mission.mFailReason, c.reason);
        // The mission is taken from the game before the next round clears the scene its ids refer
        // to.
        mGame->SetMission(nullptr);
    }
}

TEST_F(Mission04Test, TheLastDogHandlerCountsOnlyWhileBuriedPersonsRemain)
{
    MakeSnowfield();
    EMission04& mission = Started();
    // The objectives have to exist before the last buried person is found, or the check for the
    // finished first objective below would read false.
    mission.OnStarted();
    mission.OnDogFound(mBuried[0]);
    mission.OnDogFound(nullptr);
    // a name that is no buried person's counts nothing
    mission.OnDogFound(mRoof);
    EXPECT_EQ(mission.mBuriedFound, 1);
    // With the dog supply marked as used, the injury below does not call for a replacement, and
    // the handlers stand at 0.
    mission.mDogSupplyDone = true;
    // One of the two buried persons is still missing, so losing the only dog handler loses the
    // mission with reason 2.
    InjureAndTell(mission, mUnits[4]);
    EXPECT_EQ(mission.mDogHandlerUnits, 0);
    EXPECT_EQ(mission.GetResult(), 2);
    EXPECT_EQ(mission.mFailReason, 2);
    // every buried person found: the handler is no longer needed
    mission.mFailReason = 0;
    // Brings the found persons to 2 of 2. The handler count is still 0, but the result is 0 again
    // because nobody is left for a dog to find.
    mission.OnDogFound(mBuried[1]);
    EXPECT_EQ(mission.GetResult(), 0);
    EXPECT_EQ(mission.mFailReason, 0);
    EXPECT_TRUE(Done("M04_OBJECTIVE_01"));
    EXPECT_TRUE(Logged("supervisor HINT_M04_OBJ_01"));
}

// The win takes two stages when the achievement is new: the first GetResult unlocks it, opens the
// window and returns 0, and later calls go on returning 0 until the window is reported closed.
// Only then does the result become 1.
TEST_F(Mission04Test, NobodyInjuredTheAchievementShowsAndTheWinWaitsForItsWindow)
{
    MakeSnowfield();
    EMission04& mission = Started();
    mission.CreateObjectives();
    RescueEverybody(mission);
    EXPECT_EQ(mission.GetResult(), 0);
    EXPECT_TRUE(Logged("achievement 6"));
    EXPECT_TRUE(mission.mAchievementGranted);
    EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(6));
    EXPECT_TRUE(Done("M04_OBJECTIVE_03"));
    // shown once; the mission waits
    mLog.clear();
    EXPECT_EQ(mission.GetResult(), 0);
    EXPECT_FALSE(Logged("achievement 6"));
    mission.OnAchievementWindowClosed();
    EXPECT_EQ(mission.GetResult(), 1);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.6f);
}

TEST_F(Mission04Test, AnAchievementUnlockedBeforeWinsAtOnce)
{
    MakeSnowfield();
    // Unlocked before the rescue, so there is no window to show and no closing to wait for. The
    // first GetResult already returns 1.
    EAchievements::GetInstance()->Unlock(6);
    EMission04& mission = Started();
    RescueEverybody(mission);
    EXPECT_EQ(mission.GetResult(), 1);
    EXPECT_FALSE(Logged("achievement 6"));
}

TEST_F(Mission04Test, AfterAnInjuryTheRescueWinsWithoutTheAchievement)
{
    MakeSnowfield();
    EMission04& mission = Started();
    // A limit far above the one injury in this test keeps hint 17 out of it.
    mission.mHint17Count = 100;
    // An injured civilian is not added to the persons to rescue, so the five unloads still
    // complete the rescue. What the injury costs is the achievement, and with it the wait for its
    // window.
    InjureAndTell(mission, mUnnamed);
    RescueEverybody(mission);
    EXPECT_EQ(mission.GetResult(), 1);
    EXPECT_FALSE(Logged("achievement 6"));
    EXPECT_FALSE(mission.mAchievementGranted);
}

TEST_F(Mission04Test, ObjectiveThreeFollowsThePersonsStillToRescue)
{
    MakeSnowfield();
    EMission04& mission = Started();
    mission.CreateObjectives();
    // The pointer is kept through the test, and later calls show their new count and target
    // through it. The target starts at the five persons Start recorded.
    const MissionObjective* objective = mission.GetObjectives().Find(BLString("M04_OBJECTIVE_03"));
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->GetTarget(), 5);
    EXPECT_EQ(objective->GetCount(), 0);
    RescueEverybody(mission);
    // Called for its effect: GetResult is what brings the objective's count and done state up to
    // date, so its return value is ignored here.
    mission.GetResult();
    EXPECT_TRUE(Done("M04_OBJECTIVE_03"));
    EXPECT_EQ(objective->GetCount(), 5);
    // an injured squad member is to be rescued again
    mission.mSquadInjured = true;
    // High counters keep the police supply rows from playing on the single injury below.
    mission.mSupplyCountShooter2 = 10;
    mission.mSupplyCountSharpshooter2 = 10;
    // Adds a sixth person to rescue while five are already done, so a finished objective opens
    // again at 5 of 6.
    InjureAndTell(mission, mUnits[1]);
    // The injury lowered this counter to 0, which would lose the mission as the last unit of its
    // kind. Putting it back to 1 leaves the objective as the one thing examined.
    mission.mAimedShotUnits = 1;
    EXPECT_EQ(mission.GetResult(), 0);
    EXPECT_FALSE(Done("M04_OBJECTIVE_03"));
    EXPECT_EQ(objective->GetTarget(), 6);
    EXPECT_EQ(objective->GetCount(), 5);
}

TEST_F(Mission04Test, TheResultTextsFollowTheReasonAndTheRating)
{
    EMission04 mission;
    // Both tables use the same index. Reason 0 and the unused value 4 fall back to UNKNOWN, so an
    // unexpected reason still gives a usable text.
    const std::pair<int32_t, const char*> texts[] = {{0, "UNKNOWN"},
                                                     {1, "M04_TOO_MANY_FROSTBITTEN"},
                                                     {2, "TOO_MANY_UNITS_INJURED"},
                                                     {3, "TOO_MANY_DIED"},
                                                     {4, "UNKNOWN"}};
    const char* const videos[] = {"UNKNOWN", "SUPERV_M04_FAIL01", "SUPERV_M04_FAIL02", "SUPERV_M04_FAIL03",
                                  "UNKNOWN"};
    for (int32_t k = 0; k < 5; ++k)
    {
        mission.mFailReason = texts[k].first;
        EXPECT_EQ(mission.GetFailReasonText(), BLString(texts[k].second));
        EXPECT_EQ(Text(mission.GetFailVideo()), videos[k]);
    }
    MissionRating rating;
    // With a rating of 0.95 the death counter decides: none gives the first video, 5 give the
    // second.
    rating.mTotal = 0.95f;
    EXPECT_EQ(Text(mission.GetResultVideo(rating)), "SUPERV_M04_RES01");
    mission.SetCounter("Person deaths", 5);
    EXPECT_EQ(Text(mission.GetResultVideo(rating)), "SUPERV_M04_RES02");
    // Back under the 5 deaths that mattered above, but with a rating of 0.5. The best video must
    // not come, though some video always has to; which one is left open.
    mission.SetCounter("Person deaths", 4);
    rating.mTotal = 0.5f;
    EXPECT_NE(Text(mission.GetResultVideo(rating)), "SUPERV_M04_RES01");
    EXPECT_FALSE(mission.GetResultVideo(rating).IsEmpty());
}

// ---- Evacuation and snow ----

TEST_F(Mission04Test, TheLastEvacueeSendsTheLoadedTransportsOffOnce)
{
    MakeSnowfield();
    // A second transport of the same kind without a passenger, to show that an empty one is not
    // sent off.
    EVehicle* empty = Vehicle(u"gtw2", EMission04::kPoliceGTW, 3500.0f, 8000.0f);
    EPerson* prisoner = Person(u"prisoner", 9000.0f, 9000.0f);
    ASSERT_TRUE(mTransport->AddTransported(prisoner));
    mTransport->mReturnDelay = 4.0f;
    EMission04& mission = Started();
    mission.mHint17Count = 100;
    // Three evacuees are left, so this tick must not start the evacuation although a loaded
    // transport is waiting.
    mission.Tick();
    EXPECT_EQ(mTransport->GetActionCount(), 0);
    // Two evacuees are put in cars and the third is injured, which together bring the counter from
    // 3 to 0. An injured evacuee counts as dealt with; the null call must not count.
    mission.OnPutInCar(mRoof);
    mission.OnPutInCar(nullptr);
    mission.OnPutInCar(mRoofT);
    InjureAndTell(mission, mUnnamed);
    EXPECT_EQ(mission.mEvacueesLeft, 0);
    // The tick acts on a counter of exactly 0 and then moves it to -1. That is what keeps the next
    // ticks from sending the transports again.
    mission.Tick();
    EXPECT_TRUE(mission.mEvacuationStarted);
    EXPECT_EQ(mission.mEvacueesLeft, -1);
    EXPECT_EQ(Queue(*mTransport),
              (std::vector<std::string>{"EActionReturnToBase", "EActionWait", "EActionFindPath"}));
    EXPECT_FALSE(mTransport->IsCommandable());
    EXPECT_EQ(empty->GetActionCount(), 0);
    // a later injured evacuee goes below -1 and sends nobody again
    mTransport->ClearActions();
    // Evacuees are recognised by name at the moment of the injury, so one created after Start
    // counts too, in lower case as well. The counter goes from -1 to -2 and never meets 0 again.
    EPerson* another = Person(u"unnamed", 9500.0f, 9000.0f);
    InjureAndTell(mission, another);
    EXPECT_EQ(mission.mEvacueesLeft, -2);
    mission.Tick();
    EXPECT_EQ(mTransport->GetActionCount(), 0);
}

// The intensity falls in a straight line from the start value to 0. After 50 ticks, or 2.5 of 10
// seconds, it is 0.8 * (1 - 0.25) = 0.6; a duration of 0 or less ends the fade on the first tick.
TEST_F(Mission04Test, TheSnowFadesOverItsDurationAndHidesAtTheEnd)
{
    struct Case
    {
        const char* what;
        float duration;
        float afterTicks;
        int32_t ticks;
        bool done;
    };
    // 20 ticks a second; the start intensity 0.8
    const Case cases[] = {
        {"a quarter of 10 s", 10.0f, 0.6f, 50, false},
        {"all of 10 s", 10.0f, 0.0f, 200, true},
        {"no duration ends at once", 0.0f, 0.0f, 1, true},
        {"a negative duration too", -5.0f, 0.0f, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The scene is shared by the rows and a finished fade hides the snow, so both intensity
        // and visibility are set again each time.
        mScene->GetSnow().SetIntensity(0.8f);
        mScene->GetSnow().SetVisible(true);
        auto* owned = new EMission04();
        mGame->SetMission(owned);
        EMission04& mission = *owned;
        // Given by hand because this mission is not started, and Start is what would record it
        // from the scene.
        mission.mSnowStartIntensity = 0.8f;
        mission.mSnowDuration = c.duration;
        for (int32_t tick = 0; tick < c.ticks; ++tick)
            mission.Tick();
        // A small tolerance allows for the rounding that up to 200 added tick lengths can bring.
        EXPECT_NEAR(mission.mSnowIntensity, c.afterTicks, 1e-4f);
        EXPECT_NEAR(mScene->GetSnow().GetIntensity(), c.afterTicks, 1e-4f);
        EXPECT_EQ(mission.mSnowFadeDone, c.done);
        EXPECT_EQ(mScene->GetSnow().IsVisible(), !c.done);
        mGame->SetMission(nullptr);
    }
}

// ---- Snowbanks and areas ----

TEST_F(Mission04Test, ClearingSnowbankOneFreesBothAreasAndReleasesTheirObjects)
{
    MakeSnowfield();
    EMission04& mission = Started();
    ASSERT_EQ(mission.mHelicopterOnlyObjects.size(), 4u);
    // Despite its name this call changes the scene: false means the mission has dealt with the
    // object itself. It clears the snowbank, opens the areas and releases their objects before
    // returning.
    EXPECT_FALSE(mission.CanPlanate(mSnowbank->GetId(), mTransport->GetId()));
    EXPECT_TRUE(mission.mSnowbankCleared);
    EXPECT_EQ(mSnowbank->GetTerrainClass(), EMission04::kClearedTerrainClass);
    EXPECT_EQ(mAreas[0]->GetTerrainName(), BLString("Freely accessible"));
    EXPECT_EQ(mAreas[1]->GetTerrainName(), BLString("Freely accessible"));
    EXPECT_NE(mAreas[2]->GetTerrainName(), BLString("Freely accessible"));
    // the snowbank's own area of its name
    EXPECT_EQ(mSnowbankArea->GetTerrainName(), BLString("Freely accessible"));
    // both objects of the first area, the first recorded one included, and
    // the second area's
    for (size_t k = 0; k < 3; ++k)
        EXPECT_FALSE(mInside[k]->HasFlags(EMission04::kFlagHelicopterOnly)) << k;
    EXPECT_TRUE(mInside[3]->HasFlags(EMission04::kFlagHelicopterOnly));
    // Released objects also lose their record, so 4 become 1, and the one left is the object of
    // the third area.
    ASSERT_EQ(mission.mHelicopterOnlyObjects.size(), 1u);
    EXPECT_EQ(mission.mHelicopterOnlyObjects[0].mId, mInside[3]->GetId());
}

TEST_F(Mission04Test, ReleasingKeepsTheRecordsOfObjectsThatAreGone)
{
    MakeSnowfield();
    EMission04& mission = Started();
    // The id is read before the actor is removed, since the pointer is not to be used afterwards.
    const int32_t gone = mInside[3]->GetId();
    mScene->RemoveActor(mInside[3]);
    mInside.pop_back();
    // The area is opened even though its recorded object no longer exists. The record of a missing
    // object is kept, so the list stays at 4 and a reader of it must expect ids that lead to no
    // actor.
    EXPECT_FALSE(mission.CanPlanate(mSnowbank4->GetId(), 0));
    ASSERT_EQ(mission.mHelicopterOnlyObjects.size(), 4u);
    EXPECT_EQ(mission.mHelicopterOnlyObjects[3].mId, gone);
    EXPECT_EQ(mAreas[2]->GetTerrainName(), BLString("Freely accessible"));
}

TEST_F(Mission04Test, OtherBulldozedObjectsAreLeftToTheBase)
{
    MakeSnowfield();
    EMission04& mission = Started();
    // True leaves the bulldozing to the usual handling. The same goes for an id that belongs to no
    // actor, such as -5.
    EXPECT_TRUE(mission.CanPlanate(mInside[0]->GetId(), 0));
    EXPECT_TRUE(mission.CanPlanate(-5, 0));
    EXPECT_FALSE(mission.mSnowbankCleared);
    // a snowbank of another number frees only its own area
    EObject* other = Object(u"snowbank07", 25000.0f, 25000.0f);
    // Still false, because any object with a snowbank name is the mission's business, whatever its
    // number. No recorded area depends on number 7, so the four records remain.
    EXPECT_FALSE(mission.CanPlanate(other->GetId(), 0));
    EXPECT_EQ(mission.mHelicopterOnlyObjects.size(), 4u);
}

// ---- Smaller hooks ----

TEST_F(Mission04Test, TheNavigatorHighlightsOnlyFreeCiviliansInNeed)
{
    MakeSnowfield();
    // Not started on purpose: Start would set the Hidden flag on both buried persons, and here the
    // flag is set by hand on one.
    EMission04 mission;
    struct Case
    {
        const char* what;
        EPerson* person;
        bool highlighted;
    };
    EPerson* healthy = Person(u"walker", 9000, 9000);
    EPerson* injured = Person(u"hurt", 9100, 9000);
    Injure(injured);
    EPerson* hidden = Person(u"hid", 9200, 9000);
    // Hiding the actor and setting the mission's Hidden flag are two different states. Either one
    // keeps a person off the navigator, so each has a row of its own.
    hidden->Hide();
    EPerson* flagged = Person(u"flag", 9300, 9000);
    flagged->SetFlags(EMission04::kFlagBit31);
    EPerson* seated = Person(u"seated", 9400, 9000);
    ASSERT_TRUE(mTransport->AddTransported(seated));
    // The passenger list of the vehicle and the person's own link to the vehicle are set
    // separately, so both are needed for a properly seated person.
    seated->SetVehicle(mTransport);
    EPerson* animal = Person(u"deer", 9500, 9000, kPersonRoleAnimal);
    mBuried[0]->SetFlags(EMission04::kFlagHidden);
    // Each row differs from the healthy civilian in one respect, so a failure names the condition
    // that was missed.
    const Case cases[] = {
        {"a healthy civilian", healthy, true},
        {"an injured one", injured, false},
        {"a hidden actor", hidden, false},
        {"the Hidden flag", mBuried[0], false},
        {"bit 31", flagged, false},
        {"in a vehicle", seated, false},
        {"a squad member", mUnits[0], false},
        {"an animal", animal, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mission.CheckUnit(c.person), c.highlighted) << c.what;
    EXPECT_FALSE(mission.CheckUnit(nullptr));
    // A vehicle is a valid unit but no person, and must be turned down just as null is.
    EXPECT_FALSE(mission.CheckUnit(mTransport));
}

TEST_F(Mission04Test, SmallHooksActAsTheMissionNeeds)
{
    MakeSnowfield();
    EMission04& mission = Started();
    // a person let down on a rope walks with the civilians' value
    mUnits[0]->mAvoidanceFlags = 1;
    // The value goes from the 1 set above to 2. The null call checks that an event without a
    // person does no harm.
    mission.OnLetDownOnRope(mUnits[0]);
    mission.OnLetDownOnRope(nullptr);
    EXPECT_EQ(mUnits[0]->mAvoidanceFlags, 2);
    // a reserve vehicle's arrival speaks, another's does not
    mission.OnVehicleArrived(mTransport);
    mission.OnVehicleArrived(nullptr);
    EXPECT_FALSE(Hinted("HINT_M04_SUPPLY_04"));
    mTransport->mStayAtStart = 1;
    mission.OnVehicleArrived(mTransport);
    EXPECT_TRUE(Hinted("HINT_M04_SUPPLY_04"));
    // the actions run through their owners' action lists to their ends,
    // which the lists report to the mission: a dog handler's unlink releases
    // the dog, another unit's does not; a dog's dig speaks once
    struct Step
    {
        const char* what;
        EPerson* owner;
        bool dig;
        bool released;
        int32_t digHints;
    };
    // One mission runs through all rows, so the expected values add up: the dog stays released
    // after the second row and the dig hint stays at 1 after the third.
    const Step steps[] = {
        {"another unit unlinks", mUnits[0], false, false, 0},
        {"the dog handler unlinks", mUnits[4], false, true, 0},
        {"the dog digs", mDog, true, true, 1},
        {"the dog digs again", mDog, true, true, 1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        const char* name = step.dig ? "EActionDogDig" : "EActionUnlinkPerson";
        step.owner->ClearActions();
        if (step.dig)
            ASSERT_NE(step.owner->PushAction<EActionDogDig>(0, 0.2f), nullptr);
        else
            ASSERT_NE(step.owner->PushAction<EActionUnlinkPerson>(0), nullptr);
        // The limit of 100 updates keeps an action that never ends from hanging the test; the
        // check after the loop then reports it.
        for (int32_t update = 0; update < 100 && step.owner->HasAction(name); ++update)
            step.owner->GetActionList().Update();
        EXPECT_FALSE(step.owner->HasAction(name));
        EXPECT_EQ(mission.mDogReleased, step.released);
        EXPECT_EQ(HintCount("HINT_M04_12"), step.digHints);
    }
}

TEST_F(Mission04Test, TheIntroEndsIntoTheObjectivesAndTheNewUnitHints)
{
    struct Case
    {
        const char* language;
        std::vector<std::string> hints;
        bool supervisor;
    };
    const Case cases[] = {
        {"en", {"HINT_M04_NEW_UNIT_01", "HINT_M04_NEW_UNIT_02"}, false},
        {"de", {}, true},
        {"DE", {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        // Set before the mission starts. German in either spelling gets a supervisor message,
        // another language gets the two text hints.
        s_language.SetText(c.language);
        mHints.clear();
        mLog.clear();
        MakeSnowfield();
        EMission04& mission = Started();
        // The end of the intro flight closes phase 1, creates the objectives and opens the
        // navigator. The new-unit hints wait for the end of the cutscene itself.
        EXPECT_TRUE(mission.OnCameraPathFinished());
        EXPECT_EQ(mission.mCutscenePhase, 0);
        EXPECT_NE(mission.GetObjectives().Find(BLString("M04_OBJECTIVE_01")), nullptr);
        EXPECT_TRUE(Logged("open " + std::to_string(static_cast<int32_t>(HudDialog::Navigator))));
        // Called twice because the hints must play once; the second call finds mNewUnitHintsDone
        // already set.
        mission.OnCutsceneEnd();
        mission.OnCutsceneEnd();
        EXPECT_EQ(mHints, c.hints);
        EXPECT_EQ(Logged("supervisor HINT_M04_NEW_UNIT_01"), c.supervisor);
        EXPECT_TRUE(mission.mNewUnitHintsDone);
        // The mission goes before the scene, and the scene before the lists that point into it, so
        // the next language starts from nothing.
        mGame->SetMission(nullptr);
        mScene->Clear();
        mUnits.clear();
        mBuried.clear();
        mAreas.clear();
        mInside.clear();
    }
}

TEST_F(Mission04Test, TheSpawnCutsceneMovesWaitsAndReturns)
{
    MakeSnowfield();
    // The cutscene is started by the name of a camera location, so the scene needs one called
    // cutscene02.
    mScene->AddCameraLocation(BLString("cutscene02"), kit::Vector(1000.0f, 1000.0f, 2000.0f),
                              kit::Vector(45.0f, 30.0f, 0.0f));
    EMission04& mission = Started();
    // Ends the intro first, taking the phase from 1 to 0, so that the spawn cutscene starts from
    // an idle state.
    mission.OnCameraPathFinished();
    mission.StartSpawnCutscene(BLString("cutscene02"));
    EXPECT_TRUE(mission.mSpawnCutsceneShown);
    EXPECT_EQ(mission.mCutscenePhase, 3);
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.4f);
    // The first finished path is the arrival: the phase drops to 0 while a timer of 2 seconds
    // holds the view. That timer, not the camera, starts the way back as phase 4.
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.mCutscenePhase, 0);
    const MissionTimer* waiting = mission.GetTimers().Find(BLString("Timer_Cutscene01Waiting"));
    ASSERT_NE(waiting, nullptr);
    EXPECT_FLOAT_EQ(waiting->GetInterval(), 2.0f);
    mission.OnTimer("Timer_Cutscene01Waiting", 2.0f);
    EXPECT_EQ(mission.mCutscenePhase, 4);
    // The end of the return path leaves the phase at 4, so phase 4 does not mean that the camera
    // is still moving.
    mission.OnCameraPathFinished();
    EXPECT_EQ(mission.mCutscenePhase, 4);
}

// ---- Save record ----

TEST_F(Mission04Test, TheRecordRoundTripsItsTwentyTwoItems)
{
    MakeSnowfield();
    EMission04& source = Started();
    // a value of every item away from its default
    source.mHint14Time = 99.0f;
    source.mNewUnitHintsDone = true;
    source.mUnusedFlag = true;
    source.mDogSupplyDone = true;
    // Counters can fall below zero, so the record has to keep the sign.
    source.mSupplyCountSharpshooter2 = -3;
    source.mCutscenePhase = 4;
    source.mCutsceneWaitingTime = 7.5f;
    source.mSpawnCutsceneShown = true;
    source.mWolfSpawnPointIds[4] = 77;
    source.mDogReleased = true;
    source.mDogHandlerUnits = 9;
    source.mFrostbitten = true;
    source.mRescueTotal = 12;
    source.mDeadWolfDisappearTime = 8.25f;
    source.mEvacueesLeft = -3;
    // One entry of the array is set, and the load is checked at this index and at its neighbour,
    // so a shifted array would be noticed.
    source.mTrapSprung[2] = true;
    source.mCountdownRemaining = 123.5f;
    source.mAchievementGranted = true;
    source.mSnowStartIntensity = 0.6f;
    source.mSnowIntensity = 0.3f;
    source.mSnowElapsed = 45.0f;
    source.mDogHandlers.push_back({5, 6});
    // Puts an id in the list a second time. Duplicates are allowed there and must survive, which
    // the comparison of whole vectors below confirms.
    source.mExposedPersons.push_back(source.mExposedPersons.front());
    source.mPackWolves.push_back({41, BLWString(u"WR2"), kit::Vector(1.0f, 2.0f, 3.0f), true, 1.5f});
    source.mSpawnedWolves.push_back({42, 43, 44, kit::Vector(4.0f, 5.0f, 6.0f), true, 2.5f});

    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    // The shown intensity is moved away from the saved one, so that the value at the end must have
    // been put there by the load.
    mScene->GetSnow().SetIntensity(0.0f);
    EMemoryArchive in;
    // The length is passed in bits because the record need not end on a byte boundary.
    in.GetStream()->WriteStream(*out.GetStream(), out.GetStream()->GetBitLength());
    in.SetVersion(kSaveVersion);
    // Never started, so the spawn point id, the buried total and the lists can have come from
    // nowhere but the record.
    EMission04 loaded;
    ASSERT_TRUE(loaded.SerializeFrom(&in));

    EXPECT_FLOAT_EQ(loaded.mHint14Time, 99.0f);
    EXPECT_TRUE(loaded.mNewUnitHintsDone);
    EXPECT_TRUE(loaded.mUnusedFlag);
    EXPECT_TRUE(loaded.mDogSupplyDone);
    EXPECT_EQ(loaded.mSupplyCountSharpshooter2, -3);
    EXPECT_EQ(loaded.mCutscenePhase, 4);
    EXPECT_FLOAT_EQ(loaded.mCutsceneWaitingTime, 7.5f);
    EXPECT_TRUE(loaded.mSpawnCutsceneShown);
    EXPECT_EQ(loaded.mWolfSpawnPointIds[4], 77);
    EXPECT_EQ(loaded.mWolfSpawnPointIds[1], mSpawnPoint->GetId());
    EXPECT_TRUE(loaded.mDogReleased);
    EXPECT_EQ(loaded.mBuriedTotal, 2);
    EXPECT_EQ(loaded.mDogHandlerUnits, 9);
    EXPECT_TRUE(loaded.mFrostbitten);
    EXPECT_EQ(loaded.mExposedCount, 4);
    EXPECT_EQ(loaded.mRescueTotal, 12);
    EXPECT_FLOAT_EQ(loaded.mDeadWolfDisappearTime, 8.25f);
    EXPECT_EQ(loaded.mEvacueesLeft, -3);
    EXPECT_TRUE(loaded.mTrapSprung[2]);
    EXPECT_FALSE(loaded.mTrapSprung[1]);
    EXPECT_FLOAT_EQ(loaded.mCountdownRemaining, 123.5f);
    EXPECT_TRUE(loaded.mAchievementGranted);
    EXPECT_FLOAT_EQ(loaded.mSnowStartIntensity, 0.6f);
    EXPECT_FLOAT_EQ(loaded.mSnowIntensity, 0.3f);
    EXPECT_FLOAT_EQ(loaded.mSnowElapsed, 45.0f);
    ASSERT_EQ(loaded.mDogHandlers.size(), 1u);
    EXPECT_EQ(loaded.mDogHandlers[0].mHandler, 6);
    EXPECT_EQ(loaded.mExposedPersons, source.mExposedPersons);
    EXPECT_EQ(loaded.mPersonsToRescue, source.mPersonsToRescue);
    ASSERT_EQ(loaded.mPackWolves.size(), 1u);
    EXPECT_EQ(loaded.mPackWolves[0].mWolf, 41);
    EXPECT_EQ(Text(loaded.mPackWolves[0].mPack), "WR2");
    EXPECT_FLOAT_EQ(loaded.mPackWolves[0].mHome.y, 2.0f);
    EXPECT_TRUE(loaded.mPackWolves[0].mReturning);
    EXPECT_FLOAT_EQ(loaded.mPackWolves[0].mReturningTime, 1.5f);
    ASSERT_EQ(loaded.mSpawnedWolves.size(), 1u);
    EXPECT_EQ(loaded.mSpawnedWolves[0].mWolf, 42);
    EXPECT_EQ(loaded.mSpawnedWolves[0].mSpawnPoint, 43);
    EXPECT_EQ(loaded.mSpawnedWolves[0].mVictim, 44);
    EXPECT_FLOAT_EQ(loaded.mSpawnedWolves[0].mPosition.z, 6.0f);
    EXPECT_FLOAT_EQ(loaded.mSpawnedWolves[0].mReturningTime, 2.5f);
    // The sizes are asserted before the loop because both lists are read with the same index.
    ASSERT_EQ(loaded.mHelicopterOnlyObjects.size(), source.mHelicopterOnlyObjects.size());
    for (size_t k = 0; k < loaded.mHelicopterOnlyObjects.size(); ++k)
    {
        EXPECT_EQ(loaded.mHelicopterOnlyObjects[k].mId, source.mHelicopterOnlyObjects[k].mId);
        EXPECT_EQ(loaded.mHelicopterOnlyObjects[k].mArea, source.mHelicopterOnlyObjects[k].mArea);
    }
    // the snow shows the start intensity again
    EXPECT_FLOAT_EQ(mScene->GetSnow().GetIntensity(), 0.6f);
    EXPECT_TRUE(mScene->GetSnow().IsVisible());
}

TEST_F(Mission04Test, ADamagedRecordIsRefusedAndLeavesTheSnowAlone)
{
    MakeSnowfield();
    EMission04& source = Started();
    source.mSnowStartIntensity = 0.6f;
    // A wolf entry carries a text, so the record has a part of variable length that a cut may fall
    // into.
    source.mPackWolves.push_back({41, BLWString(u"WR2"), kit::Vector(1.0f, 2.0f, 3.0f), false, 0.0f});
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // Different from the 0.6 in the record, so a load that touched the snow before failing would
    // be seen.
    mScene->GetSnow().SetIntensity(0.2f);
    // The cuts run from a quarter of the record to the loss of its last 8 bits. The late ones
    // matter most: nearly everything has been read by then, and the load must still fail without
    // having changed the scene.
    for (uint32_t keep : {bits / 4, bits / 2, bits * 3 / 4, bits - 40, bits - 8})
    {
        SCOPED_TRACE(keep);
        EMemoryArchive cut;
        cut.GetStream()->WriteStream(*out.GetStream(), keep);
        cut.SetVersion(kSaveVersion);
        // A new mission for each cut, since a refused load may leave the mission itself partly
        // filled; what is checked is the return value and the snow.
        EMission04 loaded;
        EXPECT_FALSE(loaded.SerializeFrom(&cut));
        EXPECT_FLOAT_EQ(mScene->GetSnow().GetIntensity(), 0.2f);
    }
}

} // namespace mission04test
