// Campaign mission 5 on a small harbour made in the test: what Start finds
// and counts, the parameter file, the objectives and the result with its
// order of defeats and the achievement gate, the hint timers, the triggers,
// the action and unit hooks with the supplies, the cutscenes and the save
// record. The committed sample map and the runs through the controller are
// in EMission05MapTest.cpp.

#include "game/missions/EMission05.h"
#include "../map/AreaTestFixture.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionDisappear.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace mission05test
{

using missiontest::Text;

// Fixture for the tests below. It builds a harbour out of bare actors and diverts what the mission
// shows the player into two lists: mLog takes achievement windows, supervisor messages and closed
// dialogs, mHints takes the hint ids. Tests compare these lists whole, so order and repeats count.
// Started gives a mission in its opening flight, Running one whose objectives exist. Tests that
// need neither make an EMission05 on the stack and call its hooks directly.
class Mission05Test : public AreaTest
{
protected:
    // The base goes first, then the hooks, then the managers and the game. Music level and
    // language are global, so their values are kept for TearDown to put back. The lambdas hold
    // this and write into members, so they must not outlive the fixture.
    void SetUp() override
    {
        AreaTest::SetUp();
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        MissionHooks& hooks = GetMissionHooks();
        // The log prefixes matter: Supervisor() picks its lines by "supervisor ", and the
        // achievement test counts the exact line "achievement 5".
        hooks.showAchievement = [this](int32_t number)
        { mLog.push_back("achievement " + std::to_string(number)); };
        hooks.playSupervisorMessage = [this](const BLWString& key)
        { mLog.push_back("supervisor " + Text(key)); };
        GetInterfaceHooks().slideClose = [this](HudDialog dialog)
        { mLog.push_back("close " + std::to_string(static_cast<int32_t>(dialog))); };
        // Just the text id is kept. The second string the display receives is dropped, so the
        // tests do not depend on it.
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        mGame = StartGame(0);
        mMusicLevel = script::GetMusicLevel();
        // The language text can be null, and a std::string must not be built from a null pointer,
        // so that case is kept as an empty string.
        mLanguage = s_language.GetText() != nullptr ? s_language.GetText() : "";
    }
    void TearDown() override
    {
        // The mission is taken from the game while the managers, the hooks and the scene still
        // exist. The fixture does not delete the mission itself: Started hands it to the game, and
        // here just the pointer is dropped.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mMission = nullptr;
        s_language.SetText(mLanguage.c_str());
        script::SetMusicLevel(mMusicLevel);
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        EMission::SetHintDisplay(nullptr);
        // Fresh hook tables replace the lambdas set in SetUp, which would otherwise keep pointing
        // at a destroyed fixture when the next test runs.
        GetMissionHooks() = MissionHooks();
        GetInterfaceHooks() = InterfaceHooks();
        AreaTest::TearDown();
    }

    // ---- The harbour
    template <typename T>
    T* Add(T* actor, const char16_t* name, float x, float y)
    {
        // The actor gets a box 40 wide, 40 deep and 100 high with its low corner at x, y, and then
        // its position in the middle of that footprint: x = 1000, y = 1000 gives the position
        // 1020, 1020. Checks on positions must allow for these 20 units.
        Place(actor, kit::Vector(x, y, 0.0f), kit::Vector(x + 40.0f, y + 40.0f, 100.0f));
        actor->SetName(BLWString(name));
        actor->SetPosition(kit::Vector(x + 20.0f, y + 20.0f, 0.0f));
        return actor;
    }
    EPerson* Person(const char16_t* name, float x, float y, int32_t role = kPersonRoleCivilian)
    {
        EPerson* person = Add(new EPerson(), name, x, y);
        person->SetRole(role);
        return person;
    }
    EPerson* Diver(float x)
    {
        EPerson* diver = Person(u"diver", x, 3000.0f, kPersonRoleSquad);
        // Person has already given the squad role, and the flag sits on the role object, so this
        // has to come after it. Both divers share the name "diver"; the flag and the role are what
        // set them apart from other persons.
        diver->GetRole()->mIsDiver = 1;
        return diver;
    }
    EVehicle* Vehicle(const char16_t* name, int32_t kind, float x, float y)
    {
        EVehicle* vehicle = Add(new EVehicle(), name, x, y);
        vehicle->SetFunctionType(kind);
        return vehicle;
    }
    EObject* Object(const char16_t* name, float x, float y) { return Add(new EObject(), name, x, y); }
    // Makes a square water area with sides of 400, x and y being its low corner, so the whirlpool
    // at 8000, 8000 reaches to 8400, 8400. The router is updated last, once outline and terrain
    // are both in place.
    EVirtualObject* Area(const char16_t* name, float x, float y)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        EPolygon outline;
        Square(outline, x, y, x + 400.0f, y + 400.0f);
        area->SetOutline(outline);
        area->SetTerrainType(BLString("Water"));
        area->UpdateRouter();
        return area;
    }

    // Names in other cases than the mission's where the scan ignores case:
    // two sunken cars with one bubble object, two rescue boats, the ships,
    // two explosion objects, the four house parts, the ship's persons, two
    // divers, drowning persons 01, 06 and the uncounted 07, the high-rise
    // persons, the whirlpool and the jump points, the drowning trigger.
    void MakeHarbour()
    {
        // MakeHarbour can run twice in one test, after the scene was cleared. Without this the
        // lists would keep pointers to the old actors, and the places worked out from the list
        // sizes would shift.
        for (auto* list : {&mShipPersons, &mDivers, &mDrowning})
            list->clear();
        mCars.clear();
        mBoats.clear();
        mExplosions.clear();
        // The order counts, since tests use the index: mCars[0] has no bubbles, while mCars[1]
        // shares the number 3 with the bubble object below and is the one paired with it.
        mCars.push_back(Vehicle(u"SunkenCar1", 0, 1000, 1000));
        mCars.push_back(Vehicle(u"sunkencar3", 0, 1100, 1000));
        mCarEffect = Object(u"SUNKENCAREFFECT3", 1100, 1100);
        mBoats.push_back(Vehicle(u"fmb1", EMission05::kRescueBoat, 2000, 1000));
        mBoats.push_back(Vehicle(u"fmb2", EMission05::kRescueBoat, 2100, 1000));
        mFireBoat = Vehicle(u"flb", EMission05::kFireBoat, 2200, 1000);
        mCollidingShip = Vehicle(u"COLLIDINGSHIP", 0, 2300, 1000);
        mShip = Object(u"sinkingship", 3000, 1000);
        // Start is expected to put the ship's placement to 0. The 2 given here makes that change
        // visible.
        mShip->SetPlacement(2);
        mExplosions.push_back(Object(u"explosion01", 3100, 1000));
        mExplosions.push_back(Object(u"Explosion01", 3200, 1000));
        mShipEffect = Object(u"schiffeffekt", 3300, 1000);
        mHouseA3 = Object(u"hochhausapart3", 4000, 1000);
        Object(u"hochhausapart2", 4100, 1000);
        mHouseB3 = Object(u"HochhausBPart3", 4200, 1000);
        Object(u"hochhausbpart2", 4300, 1000);
        // The list size is read before the new person is appended, so the three stand at x = 5000,
        // 5100 and 5200.
        for (const char16_t* name : {u"SCHIFFertrunkener1", u"schiffertrunkener2", u"SCHIFFertrunkener3"})
            mShipPersons.push_back(
                Person(name, 5000.0f + 100.0f * static_cast<float>(mShipPersons.size()), 1000));
        mDivers.push_back(Diver(1000));
        mDivers.push_back(Diver(1100));
        // These carry the drowning role, at x = 6000, 6100 and 6200. Start counts the first two
        // and leaves out the third, so mDrowningTotal is 2 although three persons are in the
        // water.
        for (const char16_t* name : {u"ertrunkener01", u"ERTRUNKENER06", u"ertrunkener07"})
            mDrowning.push_back(Person(name, 6000.0f + 100.0f * static_cast<float>(mDrowning.size()), 1000,
                                       kPersonRoleDrowning));
        // The letter in the name ties the person to a house: Start pairs this one with mHouseA3
        // and the next with mHouseB3, whatever the case of the letters.
        mHighriseA = Person(u"highriseAp", 4000, 1200);
        mHighriseB = Person(u"highriseBP", 4200, 1200);
        mWhirlpool = Area(u"strudel", 8000, 8000);
        Area(u"jump1", 9000, 8000);
        Area(u"JUMP2", 9500, 8000);
        Area(u"jump3", 10000, 8000);
        auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
        trigger->SetName(BLWString(u"hint_08a_trigger"));
        mTriggerId = trigger->GetId();
        // An uneven rain value, so that a test can tell that Start took mRainStartIntensity from
        // the scene and did not keep a value of its own.
        mScene->GetRain().SetIntensity(0.6f);
        // the ship cutscene's camera place
        mScene->AddCameraLocation(BLString("CutsceneShip"), kit::Vector(3000.0f, 600.0f, 800.0f),
                                  kit::Vector(90.0f, 30.0f, 0.0f));
    }

    // Makes a new mission on the current scene. The game gets it before Start, so it is already
    // the game's mission while it looks for its names. Tests that loop over cases call
    // SetMission(nullptr) at the end of a case and must not use the returned reference after that.
    EMission05& Started()
    {
        mMission = new EMission05();
        mGame->SetMission(mMission);
        mMission->Start();
        return *mMission;
    }
    // The scene's camera moves on frame by frame until its path or flight
    // has come to its end (the scene then tells the mission) or the limit
    // runs out; whether it ended.
    bool CameraToItsEnd(int32_t limit = 2000)
    {
        // A path being played, a flight under way and flights still queued are asked separately,
        // because between two flights there may be no current one while the next still waits.
        const auto moving = [this]
        {
            return mScene->IsCameraPathPlaying() || mScene->GetCurrentCameraFlight() != nullptr ||
                   !mScene->GetCameraFlights().empty();
        };
        // At 0.05 seconds a frame, the default limit of 2000 frames allows 100 seconds of camera
        // time.
        for (int32_t frame = 0; frame < limit && moving(); ++frame)
            mScene->UpdateCamera(0.05f);
        // The state is asked again instead of comparing the frame count, so a camera that stops in
        // the very last allowed frame still counts as ended.
        return !moving();
    }
    // Started, with the opening flight flown to its end into the objectives.
    EMission05& Running()
    {
        // Flies the opening flight out and then empties both lists, so the dialogs closed at the
        // start do not show up in a test's expectations. The check is an EXPECT because a fatal
        // gtest assertion cannot be used in a function that returns a value.
        EMission05& mission = Started();
        EXPECT_TRUE(CameraToItsEnd());
        mLog.clear();
        mHints.clear();
        return mission;
    }
    // The body holds just the parameter elements, such as <Hint02Time value="7.5"/>; the XML
    // header and the root element are put around it here.
    void WriteParameters(const std::string& body)
    {
        WriteData("specs/missions/mission05.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<missioninfo>\n" + body + "</missioninfo>\n");
    }
    // Builds what the action hooks receive: the acting object as owner and the target's id in
    // object slot 0. A target of -1 stands for none. The equipment tests add the equipment number
    // in integer slot 2 themselves.
    static EActionInfo Info(EGenericObject* owner, int32_t target)
    {
        EActionInfo info;
        info.mOwner = owner;
        info.SetObjectId(0, target);
        return info;
    }
    int32_t HintCount(const char* hint) const
    {
        return static_cast<int32_t>(std::count(mHints.begin(), mHints.end(), hint));
    }
    std::vector<std::string> Supervisor() const
    {
        std::vector<std::string> messages;
        for (const std::string& line : mLog)
        {
            // The prefix with its blank is 11 characters long, which is where substr starts.
            // Searching backwards from position 0 can match just at the beginning of the line, so
            // this is a plain prefix test.
            if (line.rfind("supervisor ", 0) == 0)
                messages.push_back(line.substr(11));
        }
        return messages;
    }
    bool Done(const char* objective) const
    {
        // A missing objective and an open one both give false. Where a test needs the objective to
        // exist, it has to look it up with Find as well. It reads mMission, so it works for
        // missions made by Started or Running and not for those on the stack.
        const MissionObjective* found = mMission->GetObjectives().Find(BLString(objective));
        return found != nullptr && found->IsDone();
    }
    // Every required objective done in a flawless run.
    void FinishRequired(EMission05& mission)
    {
        // Empties the ship and high-rise lists, which the mission reads as everybody brought out.
        // The injured and drowning counters are left alone, so both callers use it straight after
        // Running, before such a counter is raised.
        mission.mShipPersons.clear();
        mission.mHighrisePersons.clear();
    }
    // Saves one mission and loads the record into another. The stream is measured and copied in
    // bits, so a record that does not end on a byte boundary arrives unchanged. Both archives get
    // the same version. A failed ASSERT leaves this function alone, and the calling test carries
    // on with its own checks.
    static void Roundtrip(EMission05& source, EMission05& loaded)
    {
        EMemoryArchive out;
        out.SetVersion(kSaveVersion);
        ASSERT_TRUE(source.SerializeTo(&out));
        EMemoryArchive in;
        in.GetStream()->WriteStream(*out.GetStream(), out.GetStream()->GetBitLength());
        in.SetVersion(kSaveVersion);
        ASSERT_TRUE(loaded.SerializeFrom(&in));
    }

    QOR::Game* mGame = nullptr;
    // The mission Started made last. After a test's own SetMission(nullptr) it still holds the old
    // address and is to be treated as gone until Started runs again.
    EMission05* mMission = nullptr;
    std::vector<std::string> mLog;
    std::vector<std::string> mHints;
    float mMusicLevel = 0.0f;
    std::string mLanguage;

    // From here on the harbour's actors, as plain pointers the fixture does not delete. They are
    // valid until the scene is cleared, and MakeHarbour fills them again.
    std::vector<EVehicle*> mCars;
    EObject* mCarEffect = nullptr;
    std::vector<EVehicle*> mBoats;
    EVehicle* mFireBoat = nullptr;
    EVehicle* mCollidingShip = nullptr;
    EObject* mShip = nullptr;
    std::vector<EObject*> mExplosions;
    EObject* mShipEffect = nullptr;
    EObject* mHouseA3 = nullptr;
    EObject* mHouseB3 = nullptr;
    std::vector<EPerson*> mShipPersons;
    std::vector<EPerson*> mDivers;
    std::vector<EPerson*> mDrowning;
    EPerson* mHighriseA = nullptr;
    EPerson* mHighriseB = nullptr;
    EVirtualObject* mWhirlpool = nullptr;
    int32_t mTriggerId = -1;
};

// ---- Start ----

TEST_F(Mission05Test, StartFindsEveryNameAndStartsTheOpeningFlight)
{
    // Covers what Start takes from the scene. Several names are written in another case than their
    // partners, so a scan that compared case exactly would leave ids at -1 or counts too low.
    MakeHarbour();
    EMission05& mission = Started();
    EXPECT_EQ(mission.GetMissionNumber(), 5);
    EXPECT_EQ(mission.mSinkingShipId, mShip->GetId());
    EXPECT_EQ(mShip->GetPlacement(), 0);
    EXPECT_EQ(mission.mCollidingShipId, mCollidingShip->GetId());
    EXPECT_TRUE(mCollidingShip->mPathPaused);
    EXPECT_EQ(mission.mHouseA3Id, mHouseA3->GetId());
    EXPECT_EQ(mission.mHouseB3Id, mHouseB3->GetId());
    // MakeHarbour keeps no pointer to the lower house parts, so here it is just checked that an id
    // was found.
    EXPECT_NE(mission.mHouseA2Id, -1);
    EXPECT_NE(mission.mHouseB2Id, -1);
    EXPECT_EQ(mission.mWhirlpoolId, mWhirlpool->GetId());
    for (int32_t id : mission.mJumpIds)
        EXPECT_NE(mScene->GetVirtualObject(id), nullptr);
    EXPECT_EQ(mission.mHint08aTriggerId, mTriggerId);

    EXPECT_EQ(mission.mRescueBoatsLeft, 2);
    ASSERT_EQ(mission.mSunkenCars.size(), 2u);
    EXPECT_EQ(mission.mSunkenCarCount, 2);
    for (const EMission05::SunkenCar& car : mission.mSunkenCars)
    {
        EXPECT_FALSE(car.mSetDown);
        // "SUNKENCAREFFECT3" belongs to "sunkencar3", which is mCars[1]. The other car has no
        // bubble object and must hold -1, not the effect of its neighbour.
        EXPECT_EQ(car.mEffectId, car.mId == mCars[1]->GetId() ? mCarEffect->GetId() : -1);
    }
    EXPECT_EQ(mission.mExplosionObjects.size(), 2u);
    EXPECT_EQ(mission.mShipEffects, std::vector<int32_t>{mShipEffect->GetId()});
    EXPECT_EQ(mission.mShipPersons.size(), 3u);
    EXPECT_EQ(mission.mShipPersonsAtStart, 3);
    EXPECT_EQ(mission.mDivers.size(), 2u);
    EXPECT_EQ(mission.mDiversUninjured, 2);
    EXPECT_EQ(mission.mDiversAlive, 2);
    // "ertrunkener07" is not counted
    EXPECT_EQ(mission.mDrowningTotal, 2);
    ASSERT_EQ(mission.mHighrisePersons.size(), 2u);
    EXPECT_EQ(mission.mHighrisePersonsAtStart, 2);
    // The pairs are checked by the person's id, so the order in which the scan meets the two does
    // not matter.
    for (const EMission05::HighrisePerson& pair : mission.mHighrisePersons)
        EXPECT_EQ(pair.mHouse, pair.mPerson == mHighriseA->GetId() ? mHouseA3->GetId() : mHouseB3->GetId());

    for (const char* timer : {"Hint02Time", "Hint06Time", "Hint17Time", "Hint18aTime", "SinkingShipTime"})
        EXPECT_NE(mission.GetTimers().Find(BLString(timer)), nullptr) << timer;
    // The third hint's timer must not run yet. It is the end of Hint02Time that starts it, as the
    // hint timer test shows.
    EXPECT_EQ(mission.GetTimers().Find(BLString("Hint03Time")), nullptr);
    EXPECT_EQ(mission.mCutscenePhase, 1);
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
    EXPECT_FLOAT_EQ(mission.mRainStartIntensity, 0.6f);
    EXPECT_FALSE(mission.mObjectivesCreated);
}

TEST_F(Mission05Test, AMapWithoutTheNamesLeavesTheCountsAtZero)
{
    // only the uncounted drowning person, no car, no boat, nobody to dive
    Person(u"ertrunkener07", 1000, 1000, kPersonRoleDrowning);
    // The name has the right beginning, yet the count below must stay 0: the scan does not accept
    // just any number after "sunkencar".
    Vehicle(u"sunkencar5", 0, 2000, 1000);
    EMission05& mission = Started();
    EXPECT_EQ(mission.mDrowningTotal, 0);
    EXPECT_EQ(mission.mSunkenCarCount, 0);
    EXPECT_TRUE(mission.mSunkenCars.empty());
    EXPECT_EQ(mission.mSinkingShipId, -1);
    EXPECT_EQ(mission.mWhirlpoolId, -1);
    // the first evaluation after the objectives exist: nobody can dive
    ASSERT_TRUE(CameraToItsEnd());
    // With no diver in the scene, mDiversUninjured is 0 from the start, which is the defeat with
    // reason 1. No further event is needed; the first evaluation already gives it.
    EXPECT_EQ(mission.GetResult(), 2);
    EXPECT_EQ(mission.mFailReason, 1);
}

TEST_F(Mission05Test, TheParameterFileIsReadWhenItLoadsAndAMissingKeyReadsZero)
{
    // Pairs a run without the file with one whose file holds two keys. Without the file the
    // defaults stand, such as 60 for the hint and 20 for the sinking speed. With it, the two given
    // keys read 7.5 and 4, and the keys left out read 0, not their defaults.
    struct Case
    {
        const char* what;
        bool file;
        float hint02;
        float sinkingSpeed;
        int32_t diverSupply;
        float rainDuration;
    };
    const Case cases[] = {
        {"no file: the defaults", false, 60.0f, 20.0f, 1, 60.0f},
        {"a file with two keys", true, 7.5f, 0.0f, 4, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the file first, so that the case without one does not depend on what ran before
        // it.
        std::filesystem::remove(Path("game/data/specs/missions/mission05.xml"));
        if (c.file)
            WriteParameters("<Hint02Time value=\"7.5\"/>\n<SupplyCounterDiver value=\"4\"/>\n");
        EMission05& mission = Started();
        EXPECT_FLOAT_EQ(mission.mHint02Time, c.hint02);
        EXPECT_FLOAT_EQ(mission.mShipSinkingSpeed, c.sinkingSpeed);
        EXPECT_EQ(mission.mSupplyCounterDiver, c.diverSupply);
        EXPECT_FLOAT_EQ(mission.mRainDuration, c.rainDuration);
        mGame->SetMission(nullptr);
    }
}

TEST_F(Mission05Test, TheShippedParameterFileHasEveryKey)
{
    CopyCommittedSample("specs/missions/mission05.xml", "data/data/specs/missions/mission05.xml");
    MissionInfoReader reader;
    ASSERT_TRUE(reader.Load(EMission05::kParameterFile));
    // The reader gives 0 for a key that is not there, and the mission would take that 0 as its
    // value. Asking for more than 0 therefore finds a forgotten or misspelt key. The supply counts
    // are read as floats here too, which is enough for this check.
    for (const char* key : {"Hint02Time",
                            "Hint03Time",
                            "Hint04Time",
                            "Hint05Time",
                            "Hint06Time",
                            "Hint16Time",
                            "Hint17Time",
                            "Hint18aTime",
                            "Hint18bTime",
                            "SinkingSpeedOfTheSinkingShip",
                            "SinkingSpeedOfTheFMB",
                            "DrowningPerson_ObjectPath01Speed",
                            "Wirl_ObjectPathSpeed",
                            "Wirl_ObjectPathAcceleration",
                            "TimeCargoSinking",
                            "OuterRadiusFMB",
                            "InnerRadiusFMB",
                            "DriftSpeedFMB",
                            "SinkingFMBRotationSpeed",
                            "SinkingFMBPitchSpeed",
                            "StartCutscene_CameraSpeedInMeters",
                            "TimeCutscene01TransitionTime",
                            "TimeCutscene01WaitingTime",
                            "SupplyCounterFLB",
                            "SupplyCounterFMB",
                            "SupplyCounterDiver",
                            "TimeRainDuration"})
        EXPECT_GT(reader.GetFloat(key), 0.0f) << key;
}

// ---- Objectives and result ----

TEST_F(Mission05Test, TheOpeningFlightEndsIntoTheObjectivesInTheirOrder)
{
    MakeHarbour();
    EMission05& mission = Started();
    // These two counters are set during the flight because the objective for the injured takes
    // them over when it is made; see its count and target further down.
    mission.SetCounter("Injured Persons", 2);
    mission.SetCounter("Person injuries", 5);
    // before the flight ended the result runs, whatever the counters say
    mission.SetCounter("Civil deaths", 20);
    EXPECT_EQ(mission.GetResult(), 0);
    // Back to 0 before the flight ends. Twenty deaths are well over the limit of seven, so the
    // first evaluation with objectives would lose the mission.
    mission.SetCounter("Civil deaths", 0);
    // Start has paused the ship already. Setting it again right before the flight ends makes clear
    // that the end of the flight is what lets the ship go.
    mCollidingShip->mPathPaused = true;
    ASSERT_TRUE(CameraToItsEnd());
    EXPECT_EQ(mission.mCutscenePhase, 0);
    EXPECT_FALSE(mCollidingShip->mPathPaused);
    // The whole log is compared, so the flight's end must close exactly these two dialogs, in this
    // order, and send no supervisor message.
    EXPECT_EQ(mLog, (std::vector<std::string>{
                        "close " + std::to_string(static_cast<int32_t>(HudDialog::InfoBar)),
                        "close " + std::to_string(static_cast<int32_t>(HudDialog::Navigator))}));
    for (const char* id :
         {"M05_OBJECTIVE_01", "M05_OBJECTIVE_04", "M05_OBJECTIVE_05", "M05_OBJECTIVE_06", "M05_OBJECTIVE_07"})
        EXPECT_NE(mission.GetObjectives().Find(BLString(id)), nullptr) << id;
    // the cut-open objective waits for the first car set down
    EXPECT_EQ(mission.GetObjectives().Find(BLString("M05_OBJECTIVE_03")), nullptr);
    // Five persons were already treated and two are still injured, so the objective starts at 5 of
    // 5 + 2 = 7.
    const MissionObjective* injured = mission.GetObjectives().Find(BLString("M05_OBJECTIVE_04"));
    ASSERT_NE(injured, nullptr);
    EXPECT_EQ(mission.mInjuredAtObjectives, 2);
    EXPECT_EQ(injured->GetCount(), 5);
    EXPECT_EQ(injured->GetTarget(), 7);
    // only once
    mission.mShipSunk = true;
    // A second call must add nothing, even with the ship sunk in the meantime: the list stays at
    // five objectives.
    mission.AddObjectives();
    EXPECT_EQ(mission.GetObjectives().GetObjectives().GetCount(), 5);
}

TEST_F(Mission05Test, DefeatsComeInTheirOrderAndBeforeTheVictory)
{
    struct Case
    {
        const char* what;
        int32_t uninjuredDivers;
        int32_t aliveDivers;
        int32_t civilDeaths;
        int32_t squadDeaths;
        int32_t boats;
        int32_t result;
        int32_t reason;
    };
    // Some rows break several rules at once to fix the order. "No diver uninjured" also has nine
    // dead civilians and no boat, yet gives reason 1; "the eighth civilian" has no boat either,
    // yet gives reason 2. The rows with seven civilians or two squad members dead sit on the last
    // allowed value and still run on.
    const Case cases[] = {
        {"all well, work left", 2, 2, 0, 0, 2, 0, 0},    {"no diver uninjured", 0, 2, 9, 0, 0, 2, 1},
        {"no diver alive", 2, 0, 0, 0, 2, 2, 1},         {"seven civilians dead", 2, 2, 7, 0, 2, 0, 0},
        {"the eighth civilian", 2, 2, 8, 0, 0, 2, 2},    {"two squad members dead", 2, 2, 0, 2, 2, 0, 0},
        {"the third squad member", 2, 2, 0, 3, 2, 2, 2}, {"no rescue boat left", 2, 2, 0, 0, 0, 2, 3},
    };
    MakeHarbour();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new mission for each row, on the harbour made once above. The row's numbers are
        // written straight into the mission after the flight, so the values Start counted play no
        // part.
        EMission05& mission = Running();
        mission.mDiversUninjured = c.uninjuredDivers;
        mission.mDiversAlive = c.aliveDivers;
        mission.SetCounter("Civil deaths", c.civilDeaths);
        mission.SetCounter("Squad deaths", c.squadDeaths);
        mission.mRescueBoatsLeft = c.boats;
        EXPECT_EQ(mission.GetResult(), c.result);
        EXPECT_EQ(mission.mFailReason, c.reason);
        if (c.result == 2)
        {
            EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.3f);
        }
        mGame->SetMission(nullptr);
    }
    // every boat lost loses even with every objective done
    EMission05& mission = Running();
    // With both lists empty the mission would be won. The result must still be 2, which shows that
    // the defeats are asked before the victory.
    FinishRequired(mission);
    mission.mRescueBoatsLeft = 0;
    EXPECT_EQ(mission.GetResult(), 2);
    EXPECT_EQ(mission.mFailReason, 3);
}

TEST_F(Mission05Test, TheAchievementGateBothWays)
{
    struct Case
    {
        const char* what;
        bool earnedBefore;
        int32_t lostInWater;
        // The result expected from each GetResult call in turn. {0, 0} means that the win is still
        // held back on the second call, while the window is open.
        std::vector<int32_t> results;
        bool windowShown;
    };
    const Case cases[] = {
        // unlocked now: the win waits for the window to close
        {"flawless, first time", false, 0, {0, 0}, true},
        {"flawless, earned before", true, 0, {1}, false},
        {"a person lost in the water", false, 1, {1}, false},
    };
    MakeHarbour();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The unlocked achievements live in this single object and would carry over from the row
        // before, so it is made anew. Running comes after it, so the mission works with the new
        // one.
        EAchievements::Destroy();
        EAchievements* achievements = EAchievements::Create();
        if (c.earnedBefore)
            achievements->Unlock(EMission05::kHarbourAchievement);
        EMission05& mission = Running();
        FinishRequired(mission);
        mission.mLostInWater = c.lostInWater;
        std::vector<int32_t> results;
        for (size_t k = 0; k < c.results.size(); ++k)
            results.push_back(mission.GetResult());
        EXPECT_EQ(results, c.results);
        // GetResult runs twice in the first row, but the window must have been asked for once.
        EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "achievement 5"), c.windowShown ? 1 : 0);
        EXPECT_TRUE(achievements->IsUnlocked(EMission05::kHarbourAchievement) || c.lostInWater > 0);
        if (c.windowShown)
        {
            // Closing the window is what sets the win free: the same mission that gave 0 twice now
            // gives 1, and the music goes to its victory level.
            mission.OnAchievementWindowClosed();
            EXPECT_EQ(mission.GetResult(), 1);
            EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.4f);
        }
        mGame->SetMission(nullptr);
    }
}

TEST_F(Mission05Test, TheObjectivesFollowTheCountsWithTheirMessages)
{
    MakeHarbour();
    EMission05& mission = Running();
    // Open work at the first evaluation gives no message. The supervisor speaks when an objective
    // changes between open and done, which is what the rest of this test goes through step by
    // step.
    mission.SetCounter("Drowning", 2);
    mission.SetCounter("Injured Persons", 1);
    mission.SetCounter("Person injuries", 1);
    EXPECT_EQ(mission.GetResult(), 0);
    EXPECT_EQ(Supervisor(), std::vector<std::string>{});

    // the ship's persons off, the drowning out: both objectives turn done
    mission.mShipPersons.clear();
    mission.SetCounter("Drowning", 0);
    mission.GetResult();
    EXPECT_EQ(Supervisor(), (std::vector<std::string>{"HINT_M05_OBJ_03", "HINT_M05_OBJ_04a"}));
    EXPECT_TRUE(Done("M05_OBJECTIVE_05"));
    EXPECT_TRUE(Done("M05_OBJECTIVE_06"));
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.0f);
    // somebody drowning again turns it back
    mLog.clear();
    mission.SetCounter("Drowning", 1);
    mission.GetResult();
    EXPECT_EQ(Supervisor(), std::vector<std::string>{"HINT_M05_OBJ_04b"});
    EXPECT_FALSE(Done("M05_OBJECTIVE_06"));
    mission.SetCounter("Drowning", 0);

    // the injured: one the mission itself hurt does not stand open, once
    mLog.clear();
    // One correction is set against the one injured person, so the objective turns done although
    // "Injured Persons" is still 1. The evaluation uses the correction up. In the next one the
    // injured person counts again and the objective opens with the 02b message.
    mission.AddCorrection();
    mission.GetResult();
    EXPECT_EQ(Supervisor(), (std::vector<std::string>{"HINT_M05_OBJ_04a", "HINT_M05_OBJ_02a"}));
    EXPECT_TRUE(Done("M05_OBJECTIVE_04"));
    EXPECT_EQ(mission.GetCorrectionCounter(), 0);
    mLog.clear();
    mission.GetResult();
    EXPECT_EQ(Supervisor(), std::vector<std::string>{"HINT_M05_OBJ_02b"});
    EXPECT_FALSE(Done("M05_OBJECTIVE_04"));

    // the high-rise persons out, the cars set down and cut open
    mLog.clear();
    mission.SetCounter("Injured Persons", 0);
    mission.mHighrisePersons.clear();
    mission.mCarsSetDown = 2;
    // The objective is made by hand with a target of 2, the harbour's two cars, and the flag is
    // set with it so that the mission treats it as already created.
    mission.mObjective03Created = true;
    mission.GetObjectives().CreateWithCounts(BLString("M05_OBJECTIVE_03"), 0, 2);
    mission.mCarsCutOpen = 2;
    mission.GetResult();
    EXPECT_EQ(Supervisor(), (std::vector<std::string>{"HINT_M05_OBJ_01b", "HINT_M05_OBJ_02a",
                                                      "HINT_M05_OBJ_05", "HINT_M05_OBJ_01c"}));
    const MissionObjective* highrise = mission.GetObjectives().Find(BLString("M05_OBJECTIVE_07"));
    ASSERT_NE(highrise, nullptr);
    // The count is those gone from the list: two at the start and none left gives 2.
    EXPECT_EQ(highrise->GetCount(), 2);
    EXPECT_TRUE(Done("M05_OBJECTIVE_03"));
}

TEST_F(Mission05Test, ObjectiveSixGoesWhenNobodyIsLeftToSaveAndTheBurntHousesDropSeven)
{
    MakeHarbour();
    EMission05& mission = Running();
    // both drowning persons lost to the whirlpool
    mission.mLostInWater = 2;
    // Start counted two drowning persons and both are lost, so nobody can be saved any more. The
    // objective is taken off the list, not marked as done.
    mission.GetResult();
    EXPECT_TRUE(mission.mObjective06Removed);
    EXPECT_EQ(mission.GetObjectives().Find(BLString("M05_OBJECTIVE_06")), nullptr);
    // the ship sunk and both upper parts burnt: only the injured decide
    EAchievements::GetInstance()->Unlock(EMission05::kHarbourAchievement);
    mission.mShipSunk = true;
    // The ship and high-rise persons are still on their lists. With the ship sunk and both houses
    // burnt these two objectives no longer stand in the way of the win, but they stay not done.
    mission.mHighriseABurntDown = true;
    mission.mHighriseBBurntDown = true;
    EXPECT_EQ(mission.GetResult(), 1);
    EXPECT_FALSE(Done("M05_OBJECTIVE_05"));
    EXPECT_FALSE(Done("M05_OBJECTIVE_07"));
}

TEST_F(Mission05Test, TheResultTextsFollowTheReasonAndTheRating)
{
    // No Start is needed: the texts depend on mFailReason alone. A number outside 1 to 3, here 4,
    // falls back to the same text as 0.
    EMission05 mission;
    const std::pair<int32_t, std::pair<const char*, const char*>> reasons[] = {
        {0, {"UNKNOWN", "UNKNOWN"}},
        {1, {"TOO_MANY_UNITS_INJURED", "SUPERV_M05_FAIL01"}},
        {2, {"TOO_MANY_DIED", "SUPERV_M05_FAIL02"}},
        {3, {"TOO_MANY_SQUAD_VEHICLES_DESTROYED", "SUPERV_M05_FAIL03"}},
        {4, {"UNKNOWN", "UNKNOWN"}},
    };
    for (const auto& [reason, texts] : reasons)
    {
        mission.mFailReason = reason;
        EXPECT_STREQ(mission.GetFailReasonText().GetText(), texts.first);
        EXPECT_EQ(Text(mission.GetFailVideo()), texts.second);
    }
    MissionRating rating;
    rating.mTotal = 0.9f;
    EXPECT_EQ(Text(mission.GetResultVideo(rating)), "SUPERV_M05_RES01");
    rating.mTotal = 0.5f;
    EXPECT_NE(Text(mission.GetResultVideo(rating)), "SUPERV_M05_RES01");
    EXPECT_FLOAT_EQ(mission.GetRatingFactor(), 1.0f);
}

// ---- Timers, triggers, cutscenes ----

TEST_F(Mission05Test, TheHintTimersFollowWhatThePlayerDid)
{
    struct Case
    {
        const char* what;
        bool dived;
        bool installed;
        std::vector<std::string> hints;
        bool hint03Started;
    };
    // The expected hints come from the four timers fired below in a fixed order. With nothing
    // done, the second and third hints come once and HINT_M05_18 comes twice, first from
    // Hint18aTime and then from Hint18bTime.
    const Case cases[] = {
        {"nothing done", false, false, {"HINT_M05_02", "HINT_M05_03", "HINT_M05_18", "HINT_M05_18"}, true},
        // the dive command before the first hint silences both
        {"a diver dived", true, false, {"HINT_M05_18", "HINT_M05_18"}, false},
        // the second timer starts even when the first hint was silenced
        {"equipment installed", false, true, {"HINT_M05_02", "HINT_M05_03"}, true},
    };
    MakeHarbour();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mHints.clear();
        // This mission was not started, so a timer found in its list below was started by one of
        // the OnTimer calls.
        EMission05 mission;
        if (c.dived)
            mission.OnCommandAfter(BLString("dive"), mDivers[0], nullptr);
        if (c.installed)
        {
            // Installing from an equipment carrier silences the two HINT_M05_18 hints. It has no
            // effect on the diving hints, which still come in this row.
            EVehicle* carrier = Vehicle(u"rw", EMission05::kEquipmentCarrier, 7000, 7000);
            mission.OnActionStart("EActionInstall", Info(carrier, -1));
        }
        mission.OnTimer("Hint02Time", 1.0f);
        EXPECT_EQ(mission.GetTimers().Find(BLString("Hint03Time")) != nullptr, c.hint03Started);
        if (c.hint03Started)
            mission.OnTimer("Hint03Time", 1.0f);
        mission.OnTimer("Hint18aTime", 1.0f);
        EXPECT_NE(mission.GetTimers().Find(BLString("Hint18bTime")), nullptr);
        // Written in small letters on purpose: the hint still has to come, so timer names are
        // compared without regard to case.
        mission.OnTimer("hint18btime", 1.0f);
        EXPECT_EQ(mHints, c.hints);
    }
}

TEST_F(Mission05Test, TheTriggersGiveTheirHintsOnceAndStartTheShipCutscene)
{
    MakeHarbour();
    EMission05& mission = Running();
    const BLWString drowningTrigger(u"hint_08a_trigger");
    // a civilian is no drowning person
    mission.OnTrigger(drowningTrigger, mHighriseA);
    // The same person swims into the trigger three times but is noted once, which gives 08a. It
    // takes a second drowning person to bring 08b, and mTriggerDrowning then holds two ids.
    for (int32_t k = 0; k < 3; ++k)
        mission.OnTrigger(drowningTrigger, mDrowning[0]);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.1f);
    mission.OnTrigger(drowningTrigger, mDrowning[1]);
    EXPECT_EQ(mHints, (std::vector<std::string>{"HINT_M05_08a", "HINT_M05_08b"}));
    EXPECT_EQ(mission.mTriggerDrowning.size(), 2u);

    // the ship triggers only for the colliding ship, once
    mission.OnTrigger(BLWString(u"cutscene01trigger"), mFireBoat);
    // The fire boat crosses the same trigger first and must not start the cutscene.
    EXPECT_FALSE(mission.mShipCutsceneStarted);
    mission.OnTrigger(BLWString(u"cutscene01trigger"), mCollidingShip);
    EXPECT_TRUE(mission.mShipCutsceneStarted);
    EXPECT_EQ(mission.mCutscenePhase, 3);
    EXPECT_TRUE(mission.GetCutsceneController().IsCutsceneRunning());
    mission.OnTrigger(BLWString(u"explosion01"), mCollidingShip);
    EXPECT_TRUE(mission.mExplosionDone);

    // the flight ends into the wait, the wait into the flight back
    ASSERT_TRUE(CameraToItsEnd());
    // The phase drops from 3 to 0 during the wait, and the waiting timer alone carries the
    // cutscene on. When it fires, phase 4 begins the flight back, the hints 12 and 13 are given
    // and Hint16Time starts.
    EXPECT_EQ(mission.mCutscenePhase, 0);
    ASSERT_NE(mission.GetTimers().Find(BLString("Timer_Cutscene01Waiting")), nullptr);
    mHints.clear();
    mission.OnTimer("Timer_Cutscene01Waiting", 10.0f);
    EXPECT_EQ(mission.mCutscenePhase, 4);
    EXPECT_EQ(mHints, (std::vector<std::string>{"HINT_M05_12", "HINT_M05_13"}));
    EXPECT_NE(mission.GetTimers().Find(BLString("Hint16Time")), nullptr);
}

TEST_F(Mission05Test, TheNewUnitHintsComeOnceByLanguage)
{
    for (const char* language : {"en", "de"})
    {
        SCOPED_TRACE(language);
        s_language.SetText(language);
        mHints.clear();
        mLog.clear();
        EMission05 mission;
        // Called twice, and the expected lists below still hold one set of hints. In German a
        // single message goes through the supervisor and no hint is shown; in English three hints
        // go through the hint display.
        mission.OnCutsceneEnd();
        mission.OnCutsceneEnd();
        if (std::string(language) == "de")
        {
            EXPECT_TRUE(mHints.empty());
            EXPECT_EQ(Supervisor(), std::vector<std::string>{"HINT_M05_NEW_UNIT_01"});
        }
        else
        {
            EXPECT_EQ(mHints, (std::vector<std::string>{"HINT_M05_NEW_UNIT_01", "HINT_M05_NEW_UNIT_02",
                                                        "HINT_M05_NEW_UNIT_03"}));
        }
    }
}

// ---- Units and supplies ----

TEST_F(Mission05Test, DestroyedBoatsCountAgainstTheirSuppliesByTheRules)
{
    MakeHarbour();
    EMission05& mission = Running();
    // a fire boat lost while nothing burns does not count
    mission.OnVehicleDestroyed(mFireBoat);
    // Without a parameter file the supply starts at 1. It stays there while "Burning Objects" is
    // 0, and the same loss with two objects burning takes it to 0.
    EXPECT_EQ(mission.mSupplyCounterFLB, 1);
    EXPECT_EQ(mHints, std::vector<std::string>{"HINT_M05_01"});
    mission.SetCounter("Burning Objects", 2);
    mission.OnVehicleDestroyed(mFireBoat);
    EXPECT_EQ(mission.mSupplyCounterFLB, 0);
    // the rescue boats: the first lowers the boats left and calls the reserve
    mission.OnVehicleDestroyed(mBoats[0]);
    EXPECT_EQ(mission.mRescueBoatsLeft, 1);
    mission.OnVehicleDestroyed(mBoats[1]);
    // The count of boats left stays at 1 after the second loss, so the defeat for having no rescue
    // boat is not reached here.
    EXPECT_EQ(mission.mRescueBoatsLeft, 1);
    EXPECT_EQ(mHints, (std::vector<std::string>{"HINT_M05_01", "HINT_M05_SUPPLY_01", "HINT_M05_SUPPLY_02"}));
}

TEST_F(Mission05Test, TheDiverSupplyComesWithTheCountedLossWhicheverKind)
{
    // The supply number says which loss brings the new diver. With 1 the first injury does; with 2
    // that injury gives the ordinary injury hint, and the second diver's death then brings the
    // supply.
    struct Case
    {
        const char* what;
        int32_t supply;
        bool firstDies;
        std::vector<std::string> hints;
    };
    const Case cases[] = {
        {"one: the first injury", 1, false, {"HINT_M03D_SUPPLY_11"}},
        // the second loss brings it: an injury then a death
        {"two: injury then death", 2, true, {"HINT_M05_00", "HINT_M03D_SUPPLY_11"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The row before left its whole harbour in the scene. Without clearing it Start would find
        // four divers instead of two, and the counts below would be wrong.
        mScene->Clear();
        mHints.clear();
        MakeHarbour();
        EMission05& mission = Running();
        mission.mSupplyCounterDiver = c.supply;
        mission.OnPersonInjured(mDivers[0]);
        if (c.firstDies)
            mission.OnPersonDied(mDivers[1]);
        EXPECT_EQ(mHints, c.hints);
        EXPECT_TRUE(mission.mDiverSupplyDone);
        // One in both rows: the injury lowers mDiversUninjured from 2 to 1, while the other
        // diver's death lowers mDiversAlive and leaves this count as it is.
        EXPECT_EQ(mission.mDiversUninjured, 1);
        EXPECT_EQ(mission.mDiversAlive, c.firstDies ? 1 : 2);
        mGame->SetMission(nullptr);
    }
}

TEST_F(Mission05Test, TheInjuryHintsComeOnceForTheirPersons)
{
    MakeHarbour();
    EMission05& mission = Running();
    // the civilian of high-rise A gives nothing, the one of B the hint
    mission.OnPersonInjured(mHighriseA);
    // Injured twice to show that HINT_M05_14 is given once. The same is done below with a squad
    // member who is no diver, for HINT_M05_00.
    mission.OnPersonInjured(mHighriseB);
    mission.OnPersonInjured(mHighriseB);
    EPerson* medic = Person(u"medic", 7000, 7000, kPersonRoleSquad);
    mission.OnPersonInjured(medic);
    mission.OnPersonInjured(medic);
    EXPECT_EQ(mHints, (std::vector<std::string>{"HINT_M05_14", "HINT_M05_00"}));
}

// (the crane's lift and set-down, the shears on a car set down and the rope
// rescues off the ship and the high-rise are played in the map test)

// The action-end hook's own answer for the equipment used: the shears on a
// listed car count it cut open, whether or not it was set down, and take it
// off the list for good; other equipment on a listed car changes nothing.
TEST_F(Mission05Test, TheUseEquipmentHookAnswersOnlyForTheShearsOnAListedCar)
{
    MakeHarbour();
    EMission05& mission = Running();
    EPerson* cutter = Person(u"cutter", 7100, 7000, kPersonRoleSquad);
    EActionInfo hose = Info(cutter, mCars[1]->GetId());
    // Integer slot 2 tells the mission which equipment was used. The car is a listed one, so the
    // number in this slot is the sole reason why nothing is counted.
    hose.SetInt(2, 1);
    EXPECT_EQ(mission.OnActionFinished("EActionUseEquipment", hose), 0);
    EXPECT_EQ(mission.mSunkenCars.size(), 2u);
    EXPECT_EQ(mission.mCarsCutOpen, 0);
    EXPECT_FALSE(mission.mShearsUsed);
    // mCars[0] was not lifted or set down in this test, yet the shears count it as cut open: the
    // hook asks whether the car is listed, not where it stands.
    EActionInfo shears = Info(cutter, mCars[0]->GetId());
    shears.SetInt(2, EMission05::kShears);
    EXPECT_EQ(mission.OnActionFinished("EActionUseEquipment", shears), 0);
    EXPECT_EQ(mission.mCarsCutOpen, 1);
    EXPECT_TRUE(mission.mShearsUsed);
    ASSERT_EQ(mission.mSunkenCars.size(), 1u);
    EXPECT_EQ(mission.mSunkenCars[0].mId, mCars[1]->GetId());
    // the same car again: it is no longer listed
    EXPECT_EQ(mission.OnActionFinished("EActionUseEquipment", shears), 0);
    EXPECT_EQ(mission.mCarsCutOpen, 1);
}

// A high-rise person who disappears counts as a correction (its fade runs to
// its end in its own action list); the action hooks' own answer for an
// action the mission does not watch is 0 both ways.
TEST_F(Mission05Test, AHighRiseFadeIsACorrectionAndOtherActionsAnswerZero)
{
    MakeHarbour();
    EMission05& mission = Running();
    EVehicle* boat = mBoats[0];
    ASSERT_EQ(mission.mHighrisePersons.size(), 2u);
    // The fade is run through the person's own action list, so the mission hears of it the way it
    // does in play and the test does not call the hook itself.
    const EAction* fade = mHighriseB->PushAction<EActionDisappear>(0, 0.5f, 0.0f, true);
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(missiontest::RunActionToEnd(*mHighriseB, fade));
    EXPECT_EQ(mission.mHighrisePersons.size(), 1u);
    EXPECT_EQ(mission.mHighriseDisappeared, 1);
    EXPECT_EQ(mission.GetCorrectionCounter(), 1);
    EXPECT_EQ(mission.OnActionStart("EActionMove", Info(boat, -1)), 0);
    EXPECT_EQ(mission.OnActionFinished("EActionMove", Info(boat, -1)), 0);
}

TEST_F(Mission05Test, SmallHooksActAsTheMissionNeeds)
{
    MakeHarbour();
    EMission05& mission = Running();
    mission.OnBoatUnloaded(mBoats[0]);
    mission.OnBoatUnloaded(mBoats[0]);
    EXPECT_EQ(mission.mWhirlExposed, std::vector<int32_t>{mBoats[0]->GetId()});
    // This flag decides whether an arriving boat gives the hint. The second boat arrives without
    // it, and the list stays at one entry.
    mBoats[1]->mStayAtStart = 1;
    mission.OnVehicleArrived(mBoats[1]);
    mission.OnVehicleArrived(mBoats[0]);
    EXPECT_EQ(mHints, std::vector<std::string>{"HINT_M05_SUPPLY_04"});
    EPrototype kind0(0, BLWString(u""), BLWString(u"a"), BLWString(u"a.k7p"));
    EPrototype kind1(1, BLWString(u""), BLWString(u"b"), BLWString(u"b.k7p"));
    // Seven is neither the value the override writes nor one it should touch: kind 0 must turn it
    // into 0, and kind 1 must return false and leave it at 7.
    int32_t terrain = 7;
    EXPECT_TRUE(mission.GetSpawnOverride(nullptr, &kind0, terrain));
    EXPECT_EQ(terrain, 0);
    terrain = 7;
    EXPECT_FALSE(mission.GetSpawnOverride(nullptr, &kind1, terrain));
    EXPECT_EQ(terrain, 7);
    // The command's name is enough. Person and target are null here, so this branch must not use
    // them. The flag is set when the order is given, before the shears have done their work.
    mission.OnCommandAfter(BLString("UseShears"), nullptr, nullptr);
    EXPECT_TRUE(mission.mShearsUsed);
}

// ---- Save record ----

TEST_F(Mission05Test, TheRecordRoundTripsAndRemakesTheSplashes)
{
    MakeHarbour();
    EMission05& source = Running();
    // The values from here on differ from what a new mission holds, so a field left out of the
    // record shows up as a difference. Fields read in the wrong order show up the same way. The
    // negative supply count checks that the sign survives.
    source.mCutscenePhase = 3;
    source.mHint18bTime = 44.5f;
    source.mDiverSupplyDone = true;
    source.mSupplyCounterFMB = -2;
    source.mDivesReachedCar = 3;
    source.mBoatPitchSpeed = 3.25f;
    source.mRammedBoatId = mBoats[1]->GetId();
    source.mRainIntensity = 0.35f;
    source.mHighriseACaughtFire = true;
    source.mSunkenCars[0].mSetDown = true;
    source.mTriggerDrowning = {mDrowning[0]->GetId()};
    source.mSinkingBoats = {mBoats[0]->GetId(), mBoats[1]->GetId()};
    source.mWhirlSplash = ParticleManager::GetInstance()->CreateEffect("splash");
    source.mRammedSplash = ParticleManager::GetInstance()->CreateEffect("splash");
    // The boat is moved away from where MakeHarbour put it, so the new splash at x = 2500 must
    // have been placed from the boat's position at the time of loading.
    mBoats[1]->SetPosition(kit::Vector(2500.0f, 1500.0f, -40.0f));
    // The scene rains at 0.9 while the record holds 0.35. Loading has to set the scene to 0.35 at
    // once, without waiting for a frame.
    mScene->GetRain().SetIntensity(0.9f);

    // Loaded without Start: the ids come from the record and still fit, because the same scene
    // with the same actors is in place.
    EMission05 loaded;
    Roundtrip(source, loaded);
    EXPECT_EQ(loaded.mCutscenePhase, 3);
    EXPECT_FLOAT_EQ(loaded.mHint18bTime, 44.5f);
    EXPECT_TRUE(loaded.mDiverSupplyDone);
    EXPECT_EQ(loaded.mSupplyCounterFMB, -2);
    EXPECT_EQ(loaded.mDivesReachedCar, 3);
    EXPECT_FLOAT_EQ(loaded.mBoatPitchSpeed, 3.25f);
    EXPECT_TRUE(loaded.mHighriseACaughtFire);
    EXPECT_TRUE(loaded.mObjectivesCreated);
    EXPECT_EQ(loaded.mSinkingShipId, mShip->GetId());
    EXPECT_EQ(loaded.mJumpIds[2], source.mJumpIds[2]);
    ASSERT_EQ(loaded.mSunkenCars.size(), 2u);
    EXPECT_EQ(loaded.mSunkenCars[0].mName, source.mSunkenCars[0].mName);
    EXPECT_TRUE(loaded.mSunkenCars[0].mSetDown);
    EXPECT_EQ(loaded.mSunkenCars[1].mEffectId, source.mSunkenCars[1].mEffectId);
    ASSERT_EQ(loaded.mShipPersons.size(), 3u);
    EXPECT_EQ(Text(loaded.mShipPersons[1].mName), "schiffertrunkener2");
    EXPECT_EQ(loaded.mHighrisePersons.size(), 2u);
    EXPECT_EQ(loaded.mHighrisePersons[1].mHouse, source.mHighrisePersons[1].mHouse);
    EXPECT_EQ(loaded.mTriggerDrowning, source.mTriggerDrowning);
    EXPECT_EQ(loaded.mDivers, source.mDivers);
    EXPECT_EQ(loaded.mSinkingBoats, source.mSinkingBoats);
    EXPECT_EQ(loaded.mExplosionObjects, source.mExplosionObjects);
    EXPECT_EQ(loaded.mShipEffects, source.mShipEffects);
    // the rain at once, the splashes made anew: the whirlpool's at its
    // centre, the rammed boat's at the boat
    EXPECT_FLOAT_EQ(mScene->GetRain().GetIntensity(), 0.35f);
    ASSERT_NE(loaded.mWhirlSplash, nullptr);
    ASSERT_NE(loaded.mRammedSplash, nullptr);
    // The loaded mission must own effects of its own. A mission removes its splashes when it is
    // destroyed, so two missions sharing one would both try to remove it.
    EXPECT_NE(loaded.mWhirlSplash, source.mWhirlSplash);
    EXPECT_FLOAT_EQ(loaded.mWhirlSplash->GetPosition().x, mWhirlpool->GetCenter().x);
    EXPECT_FLOAT_EQ(loaded.mWhirlSplash->GetPosition().y, mWhirlpool->GetCenter().y);
    EXPECT_FLOAT_EQ(loaded.mRammedSplash->GetPosition().x, 2500.0f);
    // the record does not hold the correction counter
    EXPECT_EQ(loaded.GetCorrectionCounter(), 0);
}

TEST_F(Mission05Test, ADamagedRecordFailsTheLoad)
{
    MakeHarbour();
    EMission05& source = Running();
    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // Cuts spread over the record and close to its end. Even a record short of its last 8 bits
    // must be refused and not accepted with the rest filled in.
    for (uint32_t keep : {bits / 4, bits / 2, bits * 3 / 4, bits - 40, bits - 8})
    {
        SCOPED_TRACE(keep);
        EMemoryArchive cut;
        cut.GetStream()->WriteStream(*out.GetStream(), keep);
        cut.SetVersion(kSaveVersion);
        EMission05 loaded;
        EXPECT_FALSE(loaded.SerializeFrom(&cut));
    }
    // a list count larger than the record can hold
    EMemoryArchive forged;
    forged.SetVersion(kSaveVersion);
    // Emptied so that the record ends in nine bare list counts of 32 bits each, whose place is
    // then known from the end alone.
    source.mSunkenCars.clear();
    source.mShipPersons.clear();
    source.mHighrisePersons.clear();
    source.mTriggerDrowning.clear();
    source.mWhirlExposed.clear();
    source.mDivers.clear();
    source.mSinkingBoats.clear();
    source.mExplosionObjects.clear();
    source.mShipEffects.clear();
    ASSERT_TRUE(source.SerializeTo(&forged));
    EMemoryArchive in;
    // Copies everything but those nine counts, 288 bits, then writes a first count of 1000000 and
    // eight zeros in their place. No entries follow, so the load must fail and leave the list
    // empty. A further list in the record, or a field after the lists, means that the 9 and the 8
    // here have to change too.
    in.GetStream()->WriteStream(*forged.GetStream(), forged.GetStream()->GetBitLength() - 9 * 32);
    in.WriteCount(1000000);
    for (int32_t k = 0; k < 8; ++k)
        in.WriteCount(0);
    in.SetVersion(kSaveVersion);
    EMission05 loaded;
    EXPECT_FALSE(loaded.SerializeFrom(&in));
    EXPECT_TRUE(loaded.mSunkenCars.empty());
}

TEST_F(Mission05Test, TheMissionTakesItsSplashesWithItWhenItEnds)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    // Other effects may exist already, so the test compares against this number instead of 0.
    const int32_t before = particles->GetEffectCount();
    {
        // The inner block ends the mission's life before the last check. Its destructor has to
        // remove the two single splashes and the one in mJumpSplashes, which brings the count from
        // before + 3 back to before.
        EMission05 mission;
        mission.mWhirlSplash = particles->CreateEffect("splash");
        mission.mRammedSplash = particles->CreateEffect("splash");
        mission.mJumpSplashes.push_back(particles->CreateEffect("watersplashes01"));
        EXPECT_EQ(particles->GetEffectCount(), before + 3);
    }
    EXPECT_EQ(particles->GetEffectCount(), before);
}

} // namespace mission05test
