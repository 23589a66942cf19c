// Campaign mission 3 on a small disaster site made in the test: what Start
// finds, flags and counts, the parameter file, the opening and the
// objectives, the win and loss rules with their texts, the supplies, the
// commands and actions, the hint timers, the cabin, the gas and power
// hazards, the hotel dust and collapse, and the save record.

#include "game/missions/EMission03.h"
#include "../map/AreaTestFixture.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EVirtualObject.h"
#include "game/missions/MissionHooks.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/EMemoryArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mission03test
{

using missiontest::Text;

// The order is relied on: MakeSite creates one person of each kind in this order, so the value of
// a kind is also its index in mUnits. Some tests cast the value to index mUnits and others write
// mUnits[3] for the firefighter and mUnits[4] for the engineer, so a kind put in between has to be
// added to MakeSite's list at the same place and the literal indexes moved.
enum class Unit
{
    Healer,
    Paramedic,
    DogHandler,
    Firefighter,
    Engineer,
};

// The record of an action as its class reports it: the owner, the target
// and, for the use action, the use time.
EActionInfo Info(EGenericObject* owner, int32_t target, float* useTime = nullptr)
{
    EActionInfo info;
    info.mOwner = owner;
    info.SetObjectId(0, target);
    // Slot 2 holds a reference and not a value, so the hook under test can change the caller's
    // variable, and that variable has to live as long as the record. Without a use time the slot
    // is left unset, which suits the other actions played here.
    if (useTime != nullptr)
        info.SetFloatRef(2, useTime);
    return info;
}

// Each test builds the site with MakeSite, brings the mission up with Started or Running and then
// calls its hooks by hand, with no frames in between. What the mission did is read from its own
// fields, from the actors and from the two records mLog and mHints that the replaced interface
// hooks fill. Names and flags that Start looks at must be in place before Started is called.
class Mission03Test : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        std::filesystem::create_directories(Path("game/data/specs/missions"));
        // The manager may already exist, so the fixture notes whether it made it, and TearDown
        // destroys it only in that case.
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
            ECommandManager::Create();
        for (const char* name : {"Extinguish", "Heal", "Repair"})
        {
            // These are the three commands that Squad assigns by name. A name that is already
            // registered is left alone, so that no second command of the same name is made.
            if (ECommandManager::GetInstance()->Find(name) == nullptr)
                new ECommand(name); // the manager owns it
        }
        MissionHooks& hooks = GetMissionHooks();
        // The lambdas put into the hooks here capture this fixture. TearDown has to replace them,
        // or a later call would write into a fixture that no longer exists.
        hooks.showAchievement = [this](int32_t number)
        { mLog.push_back("achievement " + std::to_string(number)); };
        hooks.playSupervisorMessage = [this](const BLWString& key)
        { mLog.push_back("supervisor " + Text(key)); };
        // The dialog is logged by its number, so a test that looks for it has to build the same
        // text from the HudDialog value, as the opening test does for the info bar.
        GetInterfaceHooks().slideOpen = [this](HudDialog dialog, float)
        { mLog.push_back("open " + std::to_string(static_cast<int32_t>(dialog))); };
        // Only the text id is kept and the second argument is dropped. The tests therefore compare
        // ids and count how often one came, which is how they show that a hint is not repeated.
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        mGame = StartGame(0);
        mMusicLevel = script::GetMusicLevel();
        // The language text may be null, and a std::string must not be assigned a null pointer. An
        // empty string is stored instead, which TearDown can hand back to SetText.
        mLanguage = s_language.GetText() != nullptr ? s_language.GetText() : "";
    }
    void TearDown() override
    {
        // The mission leaves the game first, while the scene, the hooks and the managers created
        // in SetUp are all still there. The steps after it take these away one by one.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mMission = nullptr;
        // The language and the music level are program-wide values that the tests and the mission
        // change, so both go back to what SetUp found, or the next test would start from this
        // one's values.
        s_language.SetText(mLanguage.c_str());
        script::SetMusicLevel(mMusicLevel);
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        EMission::SetHintDisplay(nullptr);
        GetMissionHooks() = MissionHooks();
        GetInterfaceHooks() = InterfaceHooks();
        // The scene goes before the prototypes: the pipe made by GasPipe was built from a raw
        // pointer to a prototype held in mPrototypes, so the prototype has to outlive the object.
        mScene->Clear();
        mPrototypes.clear();
        AreaTest::TearDown();
        if (mOwnsCommands)
            ECommandManager::Destroy();
    }

    // ---- The site
    template <typename T>
    T* Add(T* actor, const char16_t* name, float x, float y)
    {
        // The given point is the low corner of a box 40 wide, 40 deep and 100 high, and the
        // position is set to the middle of its floor. For x 1000 and y 4000 the box runs from 1000
        // to 1040 and from 4000 to 4040, with the position at 1020, 4020.
        Place(actor, kit::Vector(x, y, 0.0f), kit::Vector(x + 40.0f, y + 40.0f, 100.0f));
        actor->SetName(BLWString(name));
        actor->SetPosition(kit::Vector(x + 20.0f, y + 20.0f, 0.0f));
        return actor;
    }
    // Someone standing in an area: the box stays where the area's query
    // looks, whatever the kind makes of its position.
    template <typename T>
    T* Inside(T* actor, const char16_t* name, float x, float y)
    {
        Add(actor, name, x, y);
        Move(actor, kit::Vector(x, y, 0.0f), kit::Vector(x + 40.0f, y + 40.0f, 100.0f));
        return actor;
    }
    EPerson* Person(const char16_t* name, float x, float y, int32_t role = kPersonRoleCivilian)
    {
        EPerson* person = Add(new EPerson(), name, x, y);
        person->SetRole(role);
        return person;
    }
    // All kinds share the squad role, and what tells them apart is a role flag or an assigned
    // command: a flag for the paramedic and the dog handler, a command for the firefighter and the
    // engineer, both for the healer. A person can carry the marks of two kinds at once, which the
    // unit count test uses.
    EPerson* Squad(Unit unit, float x, float y = 3000.0f)
    {
        EPerson* person = Person(u"unit", x, y, kPersonRoleSquad);
        switch (unit)
        {
        case Unit::Healer:
            person->GetRole()->mCanHeal = 1;
            person->AssignCommand(BLString("Heal"), 1);
            break;
        case Unit::Paramedic:
            person->GetRole()->mIsParamedic = 1;
            break;
        case Unit::DogHandler:
            person->GetRole()->mIsDogHandler = 1;
            break;
        case Unit::Firefighter:
            person->AssignCommand(BLString("Extinguish"), 1);
            break;
        case Unit::Engineer:
            person->AssignCommand(BLString("Repair"), 1);
            break;
        }
        return person;
    }
    EVehicle* Vehicle(const char16_t* name, int32_t kind, float x, float y)
    {
        EVehicle* vehicle = Add(new EVehicle(), name, x, y);
        vehicle->SetFunctionType(kind);
        return vehicle;
    }
    // A hidden reserve vehicle of the kind.
    EVehicle* Reserve(int32_t kind, float x)
    {
        // The stay-at-start mark together with being hidden is what makes a vehicle a reserve
        // here. It stands at y 40000, far from the rest of the site, and a test sees that it was
        // sent for by its action count rising above 0.
        EVehicle* vehicle = Vehicle(u"reserve", kind, x, 40000.0f);
        vehicle->mStayAtStart = 1;
        vehicle->Hide();
        return vehicle;
    }
    EObject* Object(const char16_t* name, float x, float y) { return Add(new EObject(), name, x, y); }
    EOpenHouse* OpenHouse(const char16_t* name, float x, float y)
    {
        return Add(new EOpenHouse(), name, x, y);
    }
    EVirtualObject* Area(const char* name, float x, float y)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        // The area is a square of 500 from the given corner. The hotel area at 14000, 10000 thus
        // reaches to 14500, 10500: the guests placed at 14100, 10100 are inside it, while the
        // passer at 16000, 10000 is not.
        EPolygon outline;
        Square(outline, x, y, x + 500.0f, y + 500.0f);
        area->SetOutline(outline);
        area->UpdateRouter();
        return area;
    }
    // The pipe with two fire objects.
    EObject* GasPipe(float x, float y)
    {
        auto prototype =
            std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(u"Pipe"),
                                         BLWString(u"mod:Prototypes/Objects/Pipe.k7p"));
        prototype->mModelName = BLWString(u"mod:Models/Objects/pipe.model");
        for (int32_t id = 1; id <= 2; ++id)
        {
            // The children get the ids 1 and 2, and the pipe ends up with one fire object for
            // each. The gas test counts on these two when it lights them and later sees both put
            // out.
            auto child = std::make_unique<EPrototypeFireChild>(
                BLWString::Formatted(u"Fire%d", id), kit::Vector(0, 0, 20), 10.0f, 40.0f, BLString("Wood"));
            child->mId = id;
            prototype->AddFireChild(std::move(child));
        }
        // After the move the local pointer is empty, so the pipe below is built from the element
        // in the vector. The vector holds unique pointers, so the prototype keeps its address even
        // when the vector grows.
        mPrototypes.push_back(std::move(prototype));
        auto* pipe = new EObject(mPrototypes.back().get());
        pipe->SetPosition(kit::Vector(x, y, 0.0f));
        mScene->AddActor(pipe, false);
        pipe->LoadModel(static_cast<const char*>(nullptr));
        pipe->SetName(BLWString(u"GasPipe"));
        return pipe;
    }

    // One unit of each kind, a tank engine, the right-hand side, the cabin
    // with its person, the hotel and its ruin, the named objects, two
    // trapped objects (one without the 0x800 flag), the blocked area with
    // the blocking car and a box in it, and the hotel area.
    void MakeSite()
    {
        // Tests that run a table call MakeSite once per case after clearing the scene. Without
        // emptying the lists the old, dead pointers would stay at the front and mUnits[0] would
        // name a person of the previous case. The single pointers need no such care, as they are
        // all assigned anew below.
        for (auto* list : {&mPieces, &mWaves, &mTrapped})
            list->clear();
        mUnits.clear();
        float x = 1000.0f;
        for (Unit unit : {Unit::Healer, Unit::Paramedic, Unit::DogHandler, Unit::Firefighter, Unit::Engineer})
        {
            mUnits.push_back(Squad(unit, x));
            x += 100.0f;
        }
        mTank = Vehicle(u"tlf", EMission03::kTypeTankEngine, 1000.0f, 4000.0f);
        // The prefix is spelled in capitals here and with a capital first letter on the burning
        // hotel, so Start has to compare without regard to case. Seven actors on the site carry
        // it: this car, the person, the two hotels, the shop, the power switch and the sparks. A
        // new actor with this prefix changes the sizes that the tests expect of mBlockedRight.
        mRightCar = Vehicle(u"RECHTS_car", 5, 1200.0f, 4000.0f);
        mRightPerson = Person(u"rechts_mann", 1400.0f, 4000.0f);
        mCabinPerson = Person(u"G1", 1600.0f, 4000.0f);
        mCabin = OpenHouse(u"gondelhouse", 1800.0f, 4000.0f);
        mHotel = OpenHouse(u"rechts_hotel", 20000.0f, 20000.0f);
        mHotelChild = Object(u"balcony", 20100.0f, 20000.0f);
        // The balcony belongs to the hotel through this house id, not through its name or place,
        // so the hotel has to exist first. The tests check that it is hidden, shown and set to
        // burn stage 4 together with the hotel.
        mHotelChild->mHouseId = mHotel->GetId();
        mHotelBurning = OpenHouse(u"Rechts_Hotel_Burning", 20000.0f, 20200.0f);
        mRuin = Add(new EHouse(), u"crash_ruin", 20000.0f, 20400.0f);
        mRightHouse = Add(new EHouse(), u"rechts_shop", 20000.0f, 20600.0f);
        mGasSwitch = Object(u"gas_elektroswitch", 3000.0f, 1000.0f);
        // The site sets the usable flag itself on both switches. The shut-off test checks that the
        // mission takes it away, which would show nothing if the flag had never been there.
        mGasSwitch->SetFlags(EMission03::kFlagUsable);
        mGasPipe = GasPipe(3200.0f, 1000.0f);
        mPowerSwitch = Object(u"rechts_elektroswitch", 3400.0f, 1000.0f);
        mPowerSwitch->SetFlags(EMission03::kFlagUsable);
        mSparks = Object(u"rechts_electrosparks", 3600.0f, 1000.0f);
        mStartDust = Object(u"cs1_dust", 3800.0f, 1000.0f);
        mDust = Object(u"dust", 4000.0f, 1000.0f);
        mDebris = Object(u"debris", 4200.0f, 1000.0f);
        for (int32_t i = 0; i < 3; ++i)
            mPieces.push_back(Object(i == 0   ? u"piece1"
                                     : i == 1 ? u"piece2"
                                              : u"piece3",
                                     20000.0f + 300.0f * static_cast<float>(i), 21000.0f));
        for (const char16_t* wave :
             {u"particle_wave1", u"particle_wave2", u"particle_wave3", u"particle_wave4", u"particle_wave5"})
            mWaves.push_back(Object(wave, 5000.0f + 100.0f * static_cast<float>(mWaves.size()), 1000.0f));
        // All three objects have a link, but the middle one lacks the flag, so Start should count
        // 2 and not 3. The opening test sets the flag on the middle one before Start and expects
        // 3.
        for (bool flagged : {true, false, true})
        {
            EObject* trapped =
                Object(u"rubble", 6000.0f + 100.0f * static_cast<float>(mTrapped.size()), 1000.0f);
            trapped->mLinkName = BLWString(u"victim");
            trapped->mHasLink = true;
            if (flagged)
                trapped->SetFlags(EMission03::kFlagTrapped);
            mTrapped.push_back(trapped);
        }
        // The area reaches from 10000 to 10500 on both axes, so the car at 10100 and the box at
        // 10200 both lie in it. Start is expected to mark the box and to leave the car out, as the
        // car is the thing that has to be moved.
        mBlockedArea = Area("ign_area_block", 10000.0f, 10000.0f);
        mBlockingCar = Object(u"BlockingCar01", 10100.0f, 10100.0f);
        mBlockedBox = Object(u"box", 10200.0f, 10200.0f);
        mHotelArea = Area("hotelarea1", 14000.0f, 10000.0f);
    }

    // The mission is handed to the game before Start runs, and mMission is only a plain pointer to
    // it. The site has to stand by then, because Start collects ids, flags and unit counts from
    // the scene as it finds it.
    EMission03& Started()
    {
        mMission = new EMission03();
        mGame->SetMission(mMission);
        mMission->Start();
        return *mMission;
    }
    // Started, the opening flight over and the objectives set.
    EMission03& Running()
    {
        EMission03& mission = Started();
        // The opening needs both calls in this order: the timer puts the mission into phase 1, and
        // the end of the camera path in that phase marks it as started and sets the objectives.
        // Before that GetResult answers 0 whatever the state of the units.
        mission.OnTimer("Timer_CutSceneMissionStartStart", 2.0f);
        mission.OnCameraPathFinished();
        return mission;
    }
    void WriteParameters(const std::string& body)
    {
        // The body is put between the root tags, so a caller gives only the parameter elements. It
        // has to be written before Started, as the mission reads its values while it starts.
        WriteData("specs/missions/mission03.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<missioninfo>\n" + body + "</missioninfo>\n");
    }
    // This sets the state on the person alone and tells the mission nothing. The gas test uses it
    // to have somebody who was already injured before entering the area.
    static void Injure(EPerson* person)
    {
        person->mLifeState = kPersonInjured;
        person->mEnergy = 0.0f;
    }
    void InjureAndTell(EMission03& mission, EPerson* person)
    {
        // The state is set before the hook is called, so the mission sees a person who is already
        // injured. The world counters are not touched here: a test that needs "Injured Persons" or
        // "Injured Persons Blocked" sets them itself.
        Injure(person);
        mission.OnPersonInjured(person);
    }
    bool Hinted(const char* hint) const
    {
        return std::find(mHints.begin(), mHints.end(), hint) != mHints.end();
    }
    int32_t HintCount(const char* hint) const
    {
        return static_cast<int32_t>(std::count(mHints.begin(), mHints.end(), hint));
    }
    bool Logged(const std::string& line) const
    {
        return std::find(mLog.begin(), mLog.end(), line) != mLog.end();
    }
    bool Done(const char* objective) const
    {
        // An objective that does not exist gives false just like one that is still open. The
        // opening test therefore looks the objectives up directly, where it matters that they are
        // there.
        const MissionObjective* found = mMission->GetObjectives().Find(BLString(objective));
        return found != nullptr && found->IsDone();
    }
    bool HasTimer(const char* name) const { return mMission->GetTimers().Find(BLString(name)) != nullptr; }
    float TimerSeconds(const char* name) const
    {
        // adding nothing answers the interval
        return mMission->GetTimers().AddTime(BLString(name), 0.0f);
    }
    // The counters the world keeps: nothing burns, nobody is injured.
    void QuietWorld(EMission03& mission)
    {
        // The counters "Person deaths" and "Injured Persons Blocked" are left as they are, since
        // tests set those two on their own. The trapped count and the gas and power switches are
        // mission fields, so a test that wants a won mission has to settle them as well.
        for (const char* counter :
             {"Burning Houses", "Burning Objects", "Injured Persons", "Person injuries"})
            mission.SetCounter(counter, 0);
    }

    QOR::Game* mGame = nullptr;
    EMission03* mMission = nullptr;
    bool mOwnsCommands = false;
    // These must stay alive until the scene has been cleared, because objects made from them keep
    // a plain pointer.
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    std::vector<std::string> mLog;
    std::vector<std::string> mHints;
    float mMusicLevel = 0.0f;
    std::string mLanguage;

    // Indexed by Unit. Persons that a test adds later through Squad are not put in here.
    std::vector<EPerson*> mUnits;
    EVehicle* mTank = nullptr;
    EVehicle* mRightCar = nullptr;
    EPerson* mRightPerson = nullptr;
    EPerson* mCabinPerson = nullptr;
    EOpenHouse* mCabin = nullptr;
    EOpenHouse* mHotel = nullptr;
    EObject* mHotelChild = nullptr;
    EOpenHouse* mHotelBurning = nullptr;
    EHouse* mRuin = nullptr;
    EHouse* mRightHouse = nullptr;
    EObject* mGasSwitch = nullptr;
    EObject* mGasPipe = nullptr;
    EObject* mPowerSwitch = nullptr;
    EObject* mSparks = nullptr;
    EObject* mStartDust = nullptr;
    EObject* mDust = nullptr;
    EObject* mDebris = nullptr;
    std::vector<EObject*> mPieces;
    std::vector<EObject*> mWaves;
    std::vector<EObject*> mTrapped;
    EVirtualObject* mBlockedArea = nullptr;
    EObject* mBlockingCar = nullptr;
    EObject* mBlockedBox = nullptr;
    EVirtualObject* mHotelArea = nullptr;
};

// ---- Start ----

TEST_F(Mission03Test, TheConstructorHoldsTheInitialValues)
{
    // This mission never starts and is not given to the game, so the values are those of the
    // constructor alone. An id of -1 stands for an actor that has not been found, and index 3 of
    // the hotel times is the fourth phase.
    EMission03 mission;
    EXPECT_EQ(mission.GetMissionNumber(), 3);
    EXPECT_FLOAT_EQ(mission.mHint21Time, 230.0f);
    EXPECT_FLOAT_EQ(mission.mCountdownCabinPerson, 360.0f);
    EXPECT_EQ(mission.mSupplyCounterRTW, 2);
    EXPECT_EQ(mission.mFailedNumDeadPersons, 6);
    EXPECT_FLOAT_EQ(mission.mCabinPersonInjureEnergy, 0.15f);
    EXPECT_FLOAT_EQ(mission.mCutSceneHotelPhaseTime[3], 3.0f);
    for (int32_t id :
         {mission.mBlockingCarId, mission.mGasSoundHandle, mission.mCabinPersonId, mission.mRuinId})
        EXPECT_EQ(id, -1);
}

TEST_F(Mission03Test, StartFlagsTheRightSideAndTheBlockedAreaAndFindsEveryName)
{
    MakeSite();
    EMission03& m = Started();
    // every kind of actor whose name begins with "rechts_", in any case
    for (EGenericObject* right : std::initializer_list<EGenericObject*>{
             mRightCar, mRightPerson, mHotel, mHotelBurning, mRightHouse, mPowerSwitch, mSparks})
    {
        EXPECT_NE(right->GetFlags() & EMission03::kFlagIgnored, 0u) << Text(right->GetName());
        // Being flagged is not enough: the id must also be in the list, because the list is what
        // the mission later works through to take the flag away again.
        EXPECT_NE(std::find(m.mBlockedRight.begin(), m.mBlockedRight.end(), right->GetId()),
                  m.mBlockedRight.end());
    }
    // The exact size shows that nothing without the prefix slipped in, for example the cabin, the
    // ruin or the gas switch.
    EXPECT_EQ(m.mBlockedRight.size(), 7u);
    EXPECT_EQ(mTank->GetFlags() & EMission03::kFlagIgnored, 0u);
    // the blocked area's box, not the blocking car
    EXPECT_EQ(m.mBlockedArea, std::vector<int32_t>{mBlockedBox->GetId()});
    EXPECT_NE(mBlockedBox->GetFlags() & EMission03::kFlagIgnored, 0u);
    EXPECT_EQ(mBlockingCar->GetFlags() & EMission03::kFlagIgnored, 0u);

    EXPECT_EQ(m.mBlockingCarId, mBlockingCar->GetId());
    EXPECT_EQ(m.mGasSwitchId, mGasSwitch->GetId());
    EXPECT_EQ(m.mGasPipeId, mGasPipe->GetId());
    EXPECT_NE(mGasPipe->GetFlags() & EMission03::kFlagGasPipe, 0u);
    EXPECT_EQ(m.mPowerSwitchId, mPowerSwitch->GetId());
    EXPECT_EQ(m.mSparksId, mSparks->GetId());
    EXPECT_EQ(m.mCabinId, mCabin->GetId());
    EXPECT_EQ(m.mCabinPersonId, mCabinPerson->GetId());
    EXPECT_EQ(m.mHotelId, mHotel->GetId());
    EXPECT_EQ(m.mHotelBurningId, mHotelBurning->GetId());
    EXPECT_EQ(m.mRuinId, mRuin->GetId());
    EXPECT_EQ(m.mStartDust, std::vector<int32_t>{mStartDust->GetId()});
    EXPECT_EQ(m.mDust, std::vector<int32_t>{mDust->GetId()});
    EXPECT_EQ(m.mDebris, std::vector<int32_t>{mDebris->GetId()});
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m.mPieces[i], std::vector<int32_t>{mPieces[i]->GetId()});
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(m.mWaves[i], std::vector<int32_t>{mWaves[i]->GetId()});
    // hidden at the start
    for (EGenericObject* hidden : std::initializer_list<EGenericObject*>{mHotel, mHotelChild, mRuin, mDebris})
        EXPECT_TRUE(hidden->IsHidden()) << Text(hidden->GetName());
    // The site has two hotels in the same spot of the story: the burning one is visible from the
    // start and the other stays hidden until the burning one has burned down, when the two are
    // swapped.
    EXPECT_FALSE(mHotelBurning->IsHidden());
    // trapped: the link and the 0x800 flag
    EXPECT_EQ(m.mTrappedTotal, 2);
    // The total is taken by Start, but the remaining count stays 0 until the opening is over. Code
    // that runs before then must not read this 0 as everybody freed.
    EXPECT_EQ(m.mTrappedRemaining, 0);
}

TEST_F(Mission03Test, StartCountsEachUnitKindOnItsOwnAndThePersonWaitsInTheCabin)
{
    MakeSite();
    // an engineer who also heals counts twice
    EPerson* both = Squad(Unit::Engineer, 2000.0f);
    both->GetRole()->mCanHeal = 1;
    both->AssignCommand(BLString("Heal"), 1);
    Vehicle(u"tlf2", EMission03::kTypeTankEngine, 1400.0f, 5000.0f);
    EMission03& m = Started();
    // The healer and the added engineer make 2 doctors, the site's engineer and the added one make
    // 2 engineers, and the site's tank engine and the second one make 2 tank engines. The kinds
    // are counted independently, so the sum may exceed the number of persons.
    EXPECT_EQ(m.mDoctors, 2);
    EXPECT_EQ(m.mParamedics, 1);
    EXPECT_EQ(m.mDogHandlers, 1);
    EXPECT_EQ(m.mFirefighters, 1);
    EXPECT_EQ(m.mEngineers, 2);
    EXPECT_EQ(m.mTankEngines, 2);

    // Start moves the person into the cabin and puts one hold on them. The flag value for waiting
    // goes with this state, and the save test shows that it is worked out again from it after
    // loading.
    EXPECT_EQ(mCabinPerson->GetHouse(), mCabin);
    EXPECT_EQ(mCabinPerson->GetHoldCount(), 1);
    EXPECT_EQ(m.GetPersonFlagValue(mCabinPerson->GetId()), EMission03::kFlagValueWaiting);
    EXPECT_EQ(m.GetPersonFlagValue(mRightPerson->GetId()), EMission03::kFlagValueNormal);

    // the timers of the start, the dust between its two limits
    for (const char* timer : {"Timer_Hint02", "Timer_Hint04", "Timer_Hint07", "Timer_Hint09", "Timer_Hint10",
                              "Timer_Hint12", "Timer_Hint17a", "Timer_Hint19", "Timer_Hint21",
                              "Timer_CabinCountdown", "Timer_UpdateDust", "Timer_CutSceneMissionStartStart"})
        EXPECT_TRUE(HasTimer(timer)) << timer;
    // This timer is not begun by Start but by the one for hint 02, once that has fired.
    EXPECT_FALSE(HasTimer("Timer_Hint03"));
    EXPECT_FLOAT_EQ(TimerSeconds("Timer_Hint17a"), m.mHint17Time);
    EXPECT_GE(TimerSeconds("Timer_UpdateDust"), 20.0f);
    EXPECT_LE(TimerSeconds("Timer_UpdateDust"), 30.0f);
    EXPECT_TRUE(m.mInStartCutscene);
    EXPECT_TRUE(m.GetCutsceneController().IsCutsceneRunning());
}

TEST_F(Mission03Test, TheParameterFileSetsEveryKeyAndAMissingKeyReadsZero)
{
    MakeSite();
    // The file gives four keys only. The fourth phase in the key name is index 3 in the array, and
    // all other parameters are left out on purpose for the second half of the test.
    WriteParameters(
        "\t<Hint21Time value=\"99\"/>\n\t<SupplyCountDoctor value=\"3\"/>\n"
        "\t<CutSceneHotelPhase4Time value=\"7.5\"/>\n\t<UseTimeEngineerDeactivateGas value=\"4\"/>\n");
    EMission03& m = Started();
    EXPECT_FLOAT_EQ(m.mHint21Time, 99.0f);
    EXPECT_EQ(m.mSupplyCountDoctor, 3);
    EXPECT_FLOAT_EQ(m.mCutSceneHotelPhaseTime[3], 7.5f);
    EXPECT_FLOAT_EQ(m.mUseTimeEngineerDeactivateGas, 4.0f);
    // missing keys: 0, even where the start value was not
    EXPECT_EQ(m.mFailedNumDeadPersons, 0);
    EXPECT_EQ(m.mSupplyCounterRTW, 0);
    EXPECT_FLOAT_EQ(m.mCountdownCabinPerson, 0.0f);
    EXPECT_FLOAT_EQ(m.mCutSceneHotelPhaseTime[0], 0.0f);
}

// ---- Opening and objectives ----

TEST_F(Mission03Test, TheOpeningEndsWithTheObjectivesAndTheNewUnitHintsByLanguage)
{
    struct Case
    {
        const char* language;
        std::vector<std::string> hints;
        bool supervisor;
    };
    for (const Case& c :
         {Case{"de", {}, true}, Case{"en", {"HINT_M03_NEW_UNIT_01", "HINT_M03_NEW_UNIT_02"}, false}})
    {
        SCOPED_TRACE(c.language);
        mScene->Clear();
        mHints.clear();
        mLog.clear();
        s_language.SetText(c.language);
        MakeSite();
        // This gives the middle object its missing flag. It has to happen before Started, since
        // that is when the trapped objects are counted.
        mTrapped[1]->SetFlags(EMission03::kFlagTrapped);
        EMission03& m = Started();
        // The counter is set after Start and before the opening ends, and the third objective
        // still gets 4 as its target. The number is thus taken when the opening ends and not when
        // the mission starts.
        m.SetCounter("Injured Persons", 4);
        EXPECT_FALSE(m.mStarted);
        EXPECT_EQ(m.GetResult(), 0);
        m.OnTimer("Timer_CutSceneMissionStartStart", 2.0f);
        EXPECT_EQ(m.mPhase, 1);
        m.OnCameraPathFinished();
        EXPECT_EQ(m.mPhase, 0);
        EXPECT_FALSE(m.mInStartCutscene);
        EXPECT_TRUE(m.mStarted);
        EXPECT_EQ(m.mTrappedRemaining, 3);
        EXPECT_EQ(m.mInjuredAtStart, 4);
        const MissionObjective* first = m.GetObjectives().Find(BLString("M03_OBJECTIVE_01"));
        const MissionObjective* third = m.GetObjectives().Find(BLString("M03_OBJECTIVE_03"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(first->GetTarget(), 3);
        EXPECT_EQ(third->GetTarget(), 4);
        EXPECT_NE(m.GetObjectives().Find(BLString("M03_OBJECTIVE_02")), nullptr);
        EXPECT_TRUE(Logged("open " + std::to_string(static_cast<int32_t>(HudDialog::InfoBar))));
        // the controller ends the cutscene once the bars are out: once only
        m.OnCutsceneEnd();
        m.OnCutsceneEnd();
        EXPECT_EQ(mHints, c.hints);
        // In German the new units are announced by a spoken supervisor message and no text hint,
        // in English by two text hints and no message. Comparing the full hint list also shows
        // that the second cutscene end added nothing.
        EXPECT_EQ(Logged("supervisor HINT_M03_NEW_UNIT_01"), c.supervisor);
        // The mission is taken out of the game before the next round clears the scene, because it
        // holds ids of actors in that scene.
        mGame->SetMission(nullptr);
    }
}

// ---- Result ----

TEST_F(Mission03Test, WithoutAHealerTheFirstCheckAfterTheOpeningLoses)
{
    MakeSite();
    // A healer is marked both by the role flag and by the command, so both are taken away. This
    // has to come before Started, which counts the doctors.
    mUnits[0]->GetRole()->mCanHeal = 0;
    mUnits[0]->RemoveCommand(BLString("Heal"));
    EMission03& m = Started();
    EXPECT_EQ(m.mDoctors, 0);
    EXPECT_EQ(m.GetResult(), 0);
    m.OnTimer("Timer_CutSceneMissionStartStart", 2.0f);
    m.OnCameraPathFinished();
    // The same lack of a doctor gave 0 before the opening was over and gives 2 now. Fail reason 1
    // is the loss through missing units, and it picks both the text and the video.
    EXPECT_EQ(m.GetResult(), 2);
    EXPECT_EQ(m.mFailReason, 1);
    EXPECT_EQ(std::string(m.GetFailReasonText().GetText()), "TOO_MANY_UNITS_INJURED");
    EXPECT_EQ(Text(m.GetFailVideo()), "SUPERV_M03_FAIL01");
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.6f);
}

TEST_F(Mission03Test, TheUnitRulesLoseOnlyWhileTheirTaskRemains)
{
    struct Case
    {
        const char* what;
        Unit lost;
        const char* counter;
        int32_t value;
        bool hazardsOff;
        // The expected answer of GetResult: 0 while the mission goes on, 1 when it is won, 2 when
        // it is lost.
        int32_t result;
    };
    const Case cases[] = {
        {"paramedic", Unit::Paramedic, nullptr, 0, true, 2},
        {"dog handler, nobody blocked", Unit::DogHandler, nullptr, 0, true, 1},
        {"dog handler, someone blocked", Unit::DogHandler, "Injured Persons Blocked", 1, true, 2},
        {"firefighter, the tank engine is left", Unit::Firefighter, "Burning Objects", 1, true, 0},
        {"engineer, gas and power off", Unit::Engineer, nullptr, 0, true, 1},
        {"engineer, gas on", Unit::Engineer, nullptr, 0, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        mUnits.clear();
        MakeSite();
        EMission03& m = Running();
        QuietWorld(m);
        // Running leaves two trapped objects to free. With this set to 0, a quiet world and both
        // hazards off, all objectives are met, so a result of 1 in the table means that losing the
        // unit broke no rule.
        m.mTrappedRemaining = 0;
        m.mGasOff = c.hazardsOff;
        m.mPowerOff = c.hazardsOff;
        InjureAndTell(m, mUnits[static_cast<size_t>(c.lost)]);
        // The counter is set after the injury was reported, so that what the table tests is the
        // result check that follows and not the supply rules that run inside the injury hook.
        if (c.counter != nullptr)
            m.SetCounter(c.counter, c.value);
        EXPECT_EQ(m.GetResult(), c.result);
        EXPECT_EQ(m.mFailReason, c.result == 2 ? 1 : 0);
        mGame->SetMission(nullptr);
    }
    // no firefighter and no tank engine while something burns
    mScene->Clear();
    mUnits.clear();
    MakeSite();
    EMission03& m = Running();
    QuietWorld(m);
    InjureAndTell(m, mUnits[static_cast<size_t>(Unit::Firefighter)]);
    // The loss is not reported by hand here. The count falling to 0 shows that the explosion
    // itself reaches the running mission.
    mTank->Explode();
    EXPECT_EQ(m.mTankEngines, 0);
    m.mGasOff = m.mPowerOff = true;
    // Trapped objects still remain in this part, so the mission is not won either. What matters is
    // that having nobody to fight fires is no loss as long as nothing burns, which the next
    // counter changes.
    EXPECT_NE(m.GetResult(), 2);
    m.SetCounter("Burning Houses", 1);
    EXPECT_EQ(m.GetResult(), 2);
}

TEST_F(Mission03Test, DeathsLoseFromTheLimitAndPickTheResultVideo)
{
    MakeSite();
    EMission03& m = Running();
    QuietWorld(m);
    m.mGasOff = m.mPowerOff = true;
    m.mTrappedRemaining = 0;
    // The limit is 6, so 5 deaths are the most that still allow a win.
    m.SetCounter("Person deaths", 5);
    EXPECT_EQ(m.GetResult(), 1);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.7f);

    struct Case
    {
        float rating;
        int32_t deaths;
        std::string video;
    };
    MissionRating rating;
    rating.mTotal = 0.5f;
    // the base's choice changes from call to call: it is none of these two
    const std::string base;
    // The rating is looked at before the deaths: a rating of 0.9 or more gives the first video
    // even with 5 or 9 deaths. At 0.5 the deaths decide, where 4 leave the choice to the base and
    // 5 give the second video.
    for (const Case& c : {Case{0.9f, 5, "SUPERV_M03_RES01"}, Case{0.95f, 9, "SUPERV_M03_RES01"},
                          Case{0.5f, 4, base}, Case{0.5f, 5, "SUPERV_M03_RES02"}})
    {
        m.SetCounter("Person deaths", c.deaths);
        rating.mTotal = c.rating;
        const std::string video = Text(m.GetResultVideo(rating));
        if (c.video.empty())
        {
            EXPECT_FALSE(video.empty());
            EXPECT_NE(video, "SUPERV_M03_RES01");
            EXPECT_NE(video, "SUPERV_M03_RES02");
        }
        else
        {
            EXPECT_EQ(video, c.video) << c.rating << " " << c.deaths;
        }
    }

    m.SetCounter("Person deaths", 6);
    // The count is at the limit and not above it, which is enough to lose. The call before
    // answered 1, so the result is worked out anew each time and not kept.
    EXPECT_EQ(m.GetResult(), 2);
    EXPECT_EQ(m.mFailReason, 2);
    EXPECT_EQ(std::string(m.GetFailReasonText().GetText()), "TOO_MANY_DIED");
    // This key has the prefix of mission 1, unlike the video for lost units, which has the prefix
    // of mission 3.
    EXPECT_EQ(Text(m.GetFailVideo()), "SUPERV_M01_FAIL02");
    m.mFailReason = 0;
    EXPECT_EQ(std::string(m.GetFailReasonText().GetText()), "UNKNOWN");
    EXPECT_EQ(Text(m.GetFailVideo()), "UNKNOWN");
}

TEST_F(Mission03Test, ObjectivesTwoAndThreeGoBackAndForthWithTheirHints)
{
    MakeSite();
    EMission03& m = Running();
    QuietWorld(m);
    m.mGasOff = m.mPowerOff = true;
    // One trapped object is kept back so that the mission cannot be won while the other two
    // objectives go back and forth.
    m.mTrappedRemaining = 1;
    EXPECT_EQ(m.GetResult(), 0);
    EXPECT_TRUE(Done("M03_OBJECTIVE_02"));
    EXPECT_TRUE(Done("M03_OBJECTIVE_03"));
    EXPECT_FALSE(Done("M03_OBJECTIVE_01"));
    // The target was set to 2 when the opening ended and one object remains, so the count stands
    // at 1.
    EXPECT_EQ(m.GetObjectives().Find(BLString("M03_OBJECTIVE_01"))->GetCount(), 1);
    for (int32_t round = 1; round <= 2; ++round)
    {
        m.SetCounter("Burning Objects", 2);
        m.SetCounter("Injured Persons", 1);
        m.SetCounter("Person injuries", round);
        EXPECT_EQ(m.GetResult(), 0);
        EXPECT_FALSE(Done("M03_OBJECTIVE_02"));
        EXPECT_FALSE(Done("M03_OBJECTIVE_03"));
        const MissionObjective* third = m.GetObjectives().Find(BLString("M03_OBJECTIVE_03"));
        // The count is the injuries so far less the persons still injured, and the target is the
        // injuries so far. In round 1 that is 1 - 1 = 0 of 1, in round 2 it is 2 - 1 = 1 of 2.
        EXPECT_EQ(third->GetCount(), round - 1);
        EXPECT_EQ(third->GetTarget(), round);
        QuietWorld(m);
        EXPECT_EQ(m.GetResult(), 0);
        EXPECT_TRUE(Done("M03_OBJECTIVE_02"));
        EXPECT_TRUE(Done("M03_OBJECTIVE_03"));
        EXPECT_EQ(HintCount("HINT_M03_OBJ_03"), round);
        // The hints for a met objective are one ahead of the round, because both were met once
        // before the loop. After round 2 they came 3 times, while the hints for a reopened
        // objective came 2 times.
        EXPECT_EQ(HintCount("HINT_M03_OBJ_02"), round + 1);
        EXPECT_EQ(HintCount("HINT_M03_OBJ_05"), round);
        EXPECT_EQ(HintCount("HINT_M03_OBJ_04"), round + 1);
    }
    // the crane lifts the last trapped object: all three done, won
    mTrapped[0]->mHasLink = true;
    // The report alone lowers the remaining count from 1 to 0. The last QuietWorld still holds and
    // the other two objectives are done, so the next check wins.
    m.OnDebrisTouched(mTrapped[0]);
    EXPECT_EQ(m.mTrappedRemaining, 0);
    EXPECT_EQ(m.GetResult(), 1);
    EXPECT_EQ(HintCount("HINT_M03_OBJ_01"), 1);
    // an object without a trapped person counts nothing
    m.OnDebrisTouched(mBlockedBox);
    EXPECT_EQ(m.mTrappedRemaining, 0);
}

// ---- Supplies ----

TEST_F(Mission03Test, TheDoctorAndParamedicRowFiresAsTheEdgeCasesSay)
{
    struct Case
    {
        const char* what;
        // The two numbers are the supplies left before anybody is injured. They are set after
        // Running, so they replace whatever the mission started with.
        int32_t doctor;
        int32_t paramedic;
        std::vector<Unit> injured;
        bool civilian;
        bool fired;
    };
    const Case cases[] = {
        {"both 2, a doctor only", 2, 2, {Unit::Healer}, false, false},
        {"both 2, a doctor and a paramedic", 2, 2, {Unit::Healer, Unit::Paramedic}, false, true},
        {"paramedic 0, a civilian", 1, 0, {}, true, true},
        {"doctor 0: the row is off", 0, 0, {Unit::Paramedic}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        mUnits.clear();
        mHints.clear();
        MakeSite();
        EVehicle* doctorCar = Reserve(EMission03::kTypeEmergencyDoctor, 40000.0f);
        EVehicle* ambulance = Reserve(EMission03::kTypeAmbulance, 41000.0f);
        EMission03& m = Running();
        m.mSupplyCountDoctor = c.doctor;
        m.mSupplyCountParamedic = c.paramedic;
        for (Unit unit : c.injured)
            InjureAndTell(m, mUnits[static_cast<size_t>(unit)]);
        if (c.civilian)
            InjureAndTell(m, mRightPerson);
        EXPECT_EQ(Hinted("HINT_M03_SUPPLY_04"), c.fired);
        EXPECT_EQ(doctorCar->GetActionCount() > 0, c.fired);
        // The row sends both vehicles together and gives one hint, so either both are on their way
        // or neither. Firing sets both counters to 0, which ends the row.
        EXPECT_EQ(ambulance->GetActionCount() > 0, c.fired);
        if (c.fired)
        {
            EXPECT_EQ(m.mSupplyCountDoctor, 0);
            EXPECT_EQ(m.mSupplyCountParamedic, 0);
        }
        mGame->SetMission(nullptr);
    }
}

TEST_F(Mission03Test, InjuredUnitsCountDownTheirSuppliesAndTheirKinds)
{
    MakeSite();
    EVehicle* engineerTruck = Reserve(EMission03::kTypeEngineerTruck, 40000.0f);
    EVehicle* dogVan = Reserve(EMission03::kTypeDogVan, 41000.0f);
    EVehicle* rescueTruck = Reserve(EMission03::kTypeRescueTruck, 42000.0f);
    EMission03& m = Running();
    m.mSupplyCountEngineer = 1;
    m.mSupplyCountRescueDogLeader = 1;
    m.mSupplyCountFirefighters = 2;
    InjureAndTell(m, mUnits[static_cast<size_t>(Unit::Engineer)]);
    // One injured engineer takes the counter from 1 to 0, and reaching 0 is what sends the reserve
    // truck and shows the hint.
    EXPECT_EQ(m.mSupplyCountEngineer, 0);
    EXPECT_TRUE(Hinted("HINT_M03_SUPPLY_01"));
    EXPECT_GT(engineerTruck->GetActionCount(), 0);
    EXPECT_EQ(m.mEngineers, 0);
    EXPECT_EQ(HintCount("HINT_M03_00"), 1);
    // the dog handler's row needs someone blocked
    InjureAndTell(m, mUnits[static_cast<size_t>(Unit::DogHandler)]);
    // With nobody blocked the injury does not even lower the counter, so the supply is kept for a
    // later handler.
    EXPECT_EQ(m.mSupplyCountRescueDogLeader, 1);
    EXPECT_EQ(dogVan->GetActionCount(), 0);
    m.SetCounter("Injured Persons Blocked", 2);
    InjureAndTell(m, Squad(Unit::DogHandler, 2500.0f));
    EXPECT_TRUE(Hinted("HINT_M03_SUPPLY_02"));
    EXPECT_GT(dogVan->GetActionCount(), 0);
    // Start counted one dog handler, and the second was added while the mission ran and was never
    // counted. Two reported injuries therefore take the count from 1 to -1: it is not held at 0.
    EXPECT_EQ(m.mDogHandlers, -1);
    // one firefighter of two
    InjureAndTell(m, mUnits[static_cast<size_t>(Unit::Firefighter)]);
    // The counter goes from 2 to 1, so neither the hint nor the truck is due yet.
    EXPECT_EQ(m.mSupplyCountFirefighters, 1);
    EXPECT_FALSE(Hinted("HINT_M03_SUPPLY_03"));
    EXPECT_EQ(rescueTruck->GetActionCount(), 0);
    EXPECT_EQ(m.mFirefighters, 0);
    // the first squad injury's hint came once
    EXPECT_EQ(HintCount("HINT_M03_00"), 1);
}

TEST_F(Mission03Test, DestroyedVehiclesCountDownTheirSupplies)
{
    struct Case
    {
        int32_t type;
        bool installed;
        // The supply hint that is expected. A null pointer means that no supply may come, neither
        // the hint nor the reserve.
        const char* hint;
    };
    const Case cases[] = {
        {EMission03::kTypeTankEngine, false, "HINT_M03_SUPPLY_05"},
        {EMission03::kTypeRescueTruck, false, "HINT_M03_SUPPLY_06"},
        {EMission03::kTypeBoat, false, "HINT_M03_SUPPLY_07"},
        {EMission03::kTypeBoat, true, nullptr},
        {EMission03::kTypeCrane, false, "HINT_M03_SUPPLY_09"},
        {EMission03::kTypeAmbulance, false, "HINT_M03_SUPPLY_10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        mScene->Clear();
        mUnits.clear();
        mHints.clear();
        MakeSite();
        EVehicle* reserve = Reserve(c.type, 40000.0f);
        EVehicle* lost = Vehicle(u"lost", c.type, 8000.0f, 8000.0f);
        // Only the boat has this equipment, so for the other kinds the cast gives null and the
        // flag is not used. A boat lost after it was installed is not replaced.
        if (auto* boat = dynamic_cast<EVFBoat*>(lost->GetEquipment()))
            boat->mInstalled = c.installed;
        EMission03& m = Running();
        // All counters start at 1, so that a single loss of the matching kind is enough to bring
        // its supply.
        m.mSupplyCountTLF = m.mSupplyCountRW = m.mSupplyCountBLF = m.mSupplyCountBKF = 1;
        m.mSupplyCounterRTW = 1;
        // The count is taken just before the loss, and the check below looks at the difference
        // only. How many tank engines the case put on the site therefore does not matter.
        const int32_t tanks = m.mTankEngines;
        m.OnVehicleDestroyed(lost);
        EXPECT_EQ(HintCount("HINT_M03_01"), 1);
        if (c.hint != nullptr)
            EXPECT_TRUE(Hinted(c.hint));
        else
            EXPECT_EQ(mHints, std::vector<std::string>{"HINT_M03_01"});
        EXPECT_EQ(reserve->GetActionCount() > 0, c.hint != nullptr);
        EXPECT_EQ(m.mTankEngines, tanks - (c.type == EMission03::kTypeTankEngine ? 1 : 0));
        // a second loss finds the counter at 0
        mHints.clear();
        m.OnVehicleDestroyed(lost);
        // Two rules are at work: the supply counter no longer fires once it has reached 0, and the
        // general loss hint is given for the first loss only.
        EXPECT_TRUE(mHints.empty());
        mGame->SetMission(nullptr);
    }
    // a civil vehicle gives no loss hint; a reserve vehicle's arrival one
    mScene->Clear();
    MakeSite();
    mHints.clear();
    EMission03& m = Running();
    m.OnVehicleDestroyed(Vehicle(u"civil", 0, 8000.0f, 8000.0f));
    EXPECT_FALSE(Hinted("HINT_M03_01"));
    EVehicle* reserve = Reserve(EMission03::kTypeCrane, 40000.0f);
    // The tank engine does not carry the stay-at-start mark that Reserve sets, so its arrival is
    // no supply arriving and gives no hint.
    m.OnVehicleArrived(mTank);
    EXPECT_FALSE(Hinted("HINT_M03_SUPPLY_08"));
    m.OnVehicleArrived(reserve);
    EXPECT_TRUE(Hinted("HINT_M03_SUPPLY_08"));
}

// ---- Commands and actions ----

TEST_F(Mission03Test, CommandsSetTheirHintFlags)
{
    MakeSite();
    EMission03& m = Running();
    m.OnCommandAfter(BLString("Extinguish"), mUnits[3], mGasSwitch);
    // Putting out a fire counts for this hint only at the blocking car. There one command settles
    // hint 04 and its follower 05, so neither is shown to a player who has already acted.
    EXPECT_FALSE(m.mHint04Done);
    m.OnCommandAfter(BLString("Extinguish"), mUnits[3], mBlockingCar);
    EXPECT_TRUE(m.mHint04Done);
    EXPECT_TRUE(m.mHint05Done);
    m.OnCommandAfter(BLString("SendDog"), mUnits[2], nullptr);
    EXPECT_TRUE(m.mHint02Done);
    EXPECT_TRUE(m.mHint03Done);
    m.OnCommandAfter(BLString("GetJumppad"), mUnits[3], nullptr);
    EXPECT_TRUE(m.mHint12Done);
    // Fetching the cushion settles only the first of the two cushion hints. The second stays open
    // until the cushion is used, unlike the dog command, which settles both of its hints.
    EXPECT_FALSE(m.mHint13Done);
    m.OnCommandAfter(BLString("UseJumppad"), mUnits[3], nullptr);
    EXPECT_TRUE(m.mHint13Done);
}

TEST_F(Mission03Test, TheUseActionTakesTheSwitchesOwnTimes)
{
    MakeSite();
    EMission03& m = Running();
    // The two times differ from each other and from the 3 seconds passed in, so a mixed-up switch
    // or an untouched value would show. The box keeps its 3 seconds.
    m.mUseTimeEngineerDeactivateGas = 7.0f;
    m.mUseTimeEngineerShutdownPowerline = 11.0f;
    struct Case
    {
        EGenericObject* target;
        float time;
    };
    for (const Case& c : {Case{mGasSwitch, 7.0f}, Case{mPowerSwitch, 11.0f}, Case{mBlockedBox, 3.0f}})
    {
        float useTime = 3.0f;
        // The hook answers 0 in each case. The new time comes back through the reference in the
        // record and not through the return value.
        EXPECT_EQ(m.OnActionStart("EActionUse", Info(mUnits[4], c.target->GetId(), &useTime)), 0);
        EXPECT_FLOAT_EQ(useTime, c.time);
    }
}

// The tow's own report: the crane's lifts of the blocking car and of another
// load are played in the sample site's win run, but the site has no tow
// truck, so the tow's answer is checked here.
TEST_F(Mission03Test, TheTowHookReleasesTheAreaOnlyForTheBlockingCarAndOnce)
{
    MakeSite();
    EMission03& m = Running();
    // another object towed: the area stays
    m.OnActionFinished("EActionLoadUp", Info(mTank, mBlockedBox->GetId()));
    EXPECT_EQ(m.mBlockedArea.size(), 1u);
    EXPECT_NE(mScene->FindVirtualObjectByName("ign_area_block"), nullptr);
    // Towing the car does four things at once: the car's id goes back to -1, the list is emptied,
    // the flag is taken off the box and the area is removed from the scene.
    m.OnActionFinished("EActionLoadUp", Info(mTank, mBlockingCar->GetId()));
    EXPECT_EQ(m.mBlockingCarId, -1);
    EXPECT_TRUE(m.mBlockedArea.empty());
    EXPECT_EQ(mBlockedBox->GetFlags() & EMission03::kFlagIgnored, 0u);
    EXPECT_EQ(mScene->FindVirtualObjectByName("ign_area_block"), nullptr);
    // towing again: an empty list, no area
    mBlockedBox->SetFlags(EMission03::kFlagIgnored);
    m.OnActionFinished("EActionLoadUp", Info(mTank, mBlockedBox->GetId()));
    EXPECT_NE(mBlockedBox->GetFlags() & EMission03::kFlagIgnored, 0u);
    EXPECT_EQ(m.mBlockingCarId, -1);
}

// The install hooks' answers the played bridge does not show: another
// vehicle's install, and a boat's install that ended without the bridge
// laid. The laid bridge is played in the sample site's win run.
TEST_F(Mission03Test, TheInstallHooksAnswerNothingForAnotherVehicleOrAnUnlaidBridge)
{
    MakeSite();
    EVehicle* boat = Vehicle(u"blf", EMission03::kTypeBoat, 9000.0f, 9000.0f);
    auto* function = dynamic_cast<EVFBoat*>(boat->GetEquipment());
    ASSERT_NE(function, nullptr);
    EMission03& m = Running();
    EXPECT_EQ(m.OnActionStart("EActionInstall", Info(mTank, -1)), 0);
    EXPECT_FALSE(m.mHint17Done);
    m.OnActionFinished("EActionInstall", Info(mTank, -1));
    EXPECT_EQ(m.mBlockedRight.size(), 7u);
    // the boat's install ended with nothing laid
    ASSERT_FALSE(function->mInstalled);
    m.OnActionFinished("EActionInstall", Info(boat, -1));
    EXPECT_EQ(m.mBlockedRight.size(), 7u);
    for (EGenericObject* right :
         std::initializer_list<EGenericObject*>{mRightCar, mRightPerson, mHotel, mPowerSwitch})
        EXPECT_NE(right->GetFlags() & EMission03::kFlagIgnored, 0u);
}

// The jump hooks' answers the played jump does not show: another person's
// jump, and the cabin person's jump once the achievement is earned. The
// cabin person's first jump is played in the sample site's win run.
TEST_F(Mission03Test, TheJumpOnPadHooksAnswerOnlyTheCabinPersonAndShowAnEarnedAchievementNoMore)
{
    MakeSite();
    EMission03& m = Running();
    m.OnActionStart("EActionJumpOnPad", Info(mRightPerson, -1));
    EXPECT_NE(mRightPerson->mPlacement, EGenericObject::kPlacementCustom);
    m.OnActionFinished("EActionJumpOnPad", Info(mRightPerson, -1));
    EXPECT_FALSE(m.mCabinPersonSafe);
    // earned in an earlier play: the cabin person is saved, nothing shown
    EAchievements::GetInstance()->Unlock(EMission03::kCabinAchievement);
    m.OnActionStart("EActionJumpOnPad", Info(mCabinPerson, -1));
    m.OnActionFinished("EActionJumpOnPad", Info(mCabinPerson, -1));
    EXPECT_TRUE(m.mCabinPersonSafe);
    EXPECT_EQ(mCabinPerson->GetHoldCount(), 0);
    EXPECT_EQ(m.GetPersonFlagValue(mCabinPerson->GetId()), EMission03::kFlagValueNormal);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "achievement 4"), 0);
}

// ---- Timers ----

TEST_F(Mission03Test, HintTimersPlayOnceAndChainTheirFollowers)
{
    MakeSite();
    EMission03& m = Running();
    // Clearing the record here means that the counts below hold only what the timers show.
    mHints.clear();
    m.OnTimer("Timer_Hint02", 1.0f);
    EXPECT_TRUE(HasTimer("Timer_Hint03"));
    m.OnTimer("Timer_Hint02", 1.0f);
    EXPECT_EQ(HintCount("HINT_M03_02"), 1);
    // a hint whose flag the player's command set stays silent
    m.OnCommandAfter(BLString("GetJumppad"), mUnits[3], nullptr);
    m.OnTimer("Timer_Hint12", 1.0f);
    EXPECT_FALSE(Hinted("HINT_M03_12"));
    // The timer starts its follower even when its own hint was silent, so a player who fetched the
    // cushion early can still be reminded to use it.
    EXPECT_TRUE(HasTimer("Timer_Hint13"));
    // 17a leaves its flag: the reminder comes a second time from 17b
    m.OnTimer("Timer_Hint17a", 1.0f);
    EXPECT_FALSE(m.mHint17Done);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.2f);
    m.OnTimer("Timer_Hint17b", 1.0f);
    // Timer 17a showed the hint and left the flag open, then 17b showed it again and set the flag.
    // A further 17a is therefore silent and the count stays at 2.
    EXPECT_EQ(HintCount("HINT_M03_17"), 2);
    EXPECT_TRUE(m.mHint17Done);
    m.OnTimer("Timer_Hint17a", 1.0f);
    EXPECT_EQ(HintCount("HINT_M03_17"), 2);
    // 21 needs the burning hotel to burn; its flag is set either way
    m.OnTimer("Timer_Hint21", 1.0f);
    EXPECT_FALSE(Hinted("HINT_M03_21"));
    EXPECT_TRUE(m.mHint21Done);
}

// ---- The cabin ----

TEST_F(Mission03Test, TheCabinDropsUnlessTheCushionCameFirst)
{
    struct Case
    {
        const char* what;
        bool cushionBefore;
        bool cushionDuring;
    };
    for (const Case& c : {Case{"no cushion", false, false}, Case{"cushion before the countdown", true, false},
                          Case{"cushion during the cutscene", false, true}})
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        mUnits.clear();
        mHints.clear();
        MakeSite();
        // With the injure energy of 0.15 the dropped person should be left with 0.15 * 800 = 120,
        // a value that neither full nor empty energy could be taken for.
        mCabinPerson->mMaxEnergy = 800.0f;
        EMission03& m = Running();
        // The action's target is the cabin itself, which ties the cushion to this rescue.
        if (c.cushionBefore)
            m.OnActionStart("EActionJumppadBlowup", Info(mUnits[3], mCabin->GetId()));
        m.OnTimer("Timer_CabinCountdown", m.mCountdownCabinPerson);
        EXPECT_EQ(m.mInCabinCutscene, !c.cushionBefore);
        if (c.cushionBefore)
        {
            EXPECT_EQ(m.mPhase, 0);
            EXPECT_EQ(mCabinPerson->GetHouse(), mCabin);
            // The continue skips the end of the loop, so the mission has to be taken out of the
            // game here as well.
            mGame->SetMission(nullptr);
            continue;
        }
        EXPECT_EQ(m.mPhase, 2);
        EXPECT_TRUE(m.mHint12Done);
        EXPECT_TRUE(m.mHint13Done);
        EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.5f);
        // A cushion that comes now no longer stops the cutscene, but it stops the fall: the timers
        // run on as usual and the person stays healthy inside the visible cabin.
        if (c.cushionDuring)
            m.OnActionStart("EActionJumppadBlowup", Info(mUnits[3], mCabin->GetId()));
        // The camera's arrival ends phase 2 and starts the drop timer, and the drop timer in turn
        // starts the one that ends the cutscene. The calls have to follow this order for the steps
        // to happen.
        m.OnCameraPathFinished();
        EXPECT_EQ(m.mPhase, 0);
        EXPECT_TRUE(HasTimer("Timer_CutSceneCabinDrop"));
        m.OnTimer("Timer_CutSceneCabinDrop", m.mCutSceneCabinStartDropTime);
        EXPECT_TRUE(HasTimer("Timer_CutSceneCabin"));
        if (c.cushionDuring)
        {
            EXPECT_EQ(mCabinPerson->GetHouse(), mCabin);
            EXPECT_EQ(mCabinPerson->mLifeState, kPersonHealthy);
            EXPECT_FALSE(mCabin->IsHidden());
        }
        else
        {
            EXPECT_EQ(mCabinPerson->GetHouse(), nullptr);
            EXPECT_EQ(mCabinPerson->mPlacement, EGenericObject::kPlacementCustom);
            EXPECT_EQ(mCabinPerson->mLifeState, kPersonInjured);
            EXPECT_FLOAT_EQ(mCabinPerson->mEnergy, 0.15f * 800.0f);
            EXPECT_TRUE(mCabin->IsHidden());
        }
        m.OnTimer("Timer_CutSceneCabin", m.mCutSceneCabinDuration);
        EXPECT_FALSE(m.mInCabinCutscene);
        // Phase 3 stands for the flight back. The hint waits for its end, and the phase then
        // returns to 0, which is why a second finished flight shows nothing more.
        EXPECT_EQ(m.mPhase, 3);
        EXPECT_FALSE(Hinted("HINT_M03_14"));
        m.OnCameraPathFinished();
        EXPECT_EQ(HintCount("HINT_M03_14"), 1);
        // a later camera flight is no return from the cabin
        EXPECT_EQ(m.mPhase, 0);
        m.OnCameraPathFinished();
        EXPECT_EQ(HintCount("HINT_M03_14"), 1);
        // the cabin timers do nothing once the cutscene is over
        m.OnTimer("Timer_CutSceneCabinDrop", 1.0f);
        EXPECT_FALSE(m.mInCabinCutscene);
        mGame->SetMission(nullptr);
    }
}

// ---- Gas and power ----

TEST_F(Mission03Test, TheGasAreaSendsEngineersToTheSwitchAndHarmsTheRest)
{
    MakeSite();
    EMission03& m = Running();
    EPerson* engineer = mUnits[static_cast<size_t>(Unit::Engineer)];
    m.OnTrigger(BLWString(u"GasDamageArea"), engineer);
    EXPECT_TRUE(engineer->HasTagAction("runaway"));
    EXPECT_EQ(engineer->mLifeState, kPersonHealthy);
    const int32_t queued = engineer->GetActionCount();
    // At least two actions were queued, which the next trigger must not add to. The tag "runaway"
    // is how the mission knows that the engineer is already on the way.
    EXPECT_GE(queued, 2);
    // a tag already queued: not sent again
    m.OnTrigger(BLWString(u"gasdamagearea"), engineer);
    EXPECT_EQ(engineer->GetActionCount(), queued);

    // an injured non-engineer is neither hurt again nor hinted about
    EPerson* injured = mUnits[0];
    Injure(injured);
    // Injure leaves the energy at 0, where further harm could not be seen. With 5 left, any new
    // damage would change the value.
    injured->mEnergy = 5.0f;
    m.OnTrigger(BLWString(u"gasdamagearea"), injured);
    EXPECT_FLOAT_EQ(injured->mEnergy, 5.0f);
    EXPECT_FALSE(Hinted("HINT_M03_06"));

    m.OnTrigger(BLWString(u"gasdamagearea"), mUnits[1]);
    EXPECT_EQ(mUnits[1]->mLifeState, kPersonInjured);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.1f);
    m.OnTrigger(BLWString(u"gasdamagearea"), mTank);
    EXPECT_NE(mTank->mDestroyed, 0);
    // A person and a vehicle were both harmed, yet the hint came once. The engineer sent to the
    // switch and the person already injured gave none.
    EXPECT_EQ(HintCount("HINT_M03_06"), 1);

    // the power area spares engineers
    m.OnTrigger(BLWString(u"electrodamagearea"), engineer);
    EXPECT_EQ(engineer->mLifeState, kPersonHealthy);
    EXPECT_FALSE(Hinted("HINT_M03_18"));
    m.OnTrigger(BLWString(u"electrodamagearea"), mUnits[2]);
    EXPECT_EQ(mUnits[2]->mLifeState, kPersonInjured);
    m.OnTrigger(BLWString(u"electrodamagearea"), mRightCar);
    EXPECT_NE(mRightCar->mDestroyed, 0);
    EXPECT_EQ(HintCount("HINT_M03_18"), 1);
}

TEST_F(Mission03Test, EngineersShutTheGasAndThePowerOff)
{
    MakeSite();
    // These two triggers are made only here, where their removal is checked. The other tests call
    // OnTrigger with the area's name and need no trigger in the scene.
    MakeTrigger(u"gasdamagearea", 50000.0f);
    MakeTrigger(u"electrodamagearea", 52000.0f);
    EMission03& m = Running();
    for (EActor* actor : mGasPipe->mFireObjects)
        static_cast<EFireObject*>(actor)->Ignite();
    // An empty list would let the loops over the fires pass without checking anything, so the test
    // stops here if the pipe has none or if they did not catch fire.
    ASSERT_FALSE(mGasPipe->mFireObjects.empty());
    ASSERT_TRUE(static_cast<EFireObject*>(mGasPipe->mFireObjects[0])->IsFireBurning());
    EPerson* engineer = mUnits[static_cast<size_t>(Unit::Engineer)];
    // a use of anything else does nothing
    m.OnMineDisarmed(engineer, mBlockedBox);
    EXPECT_FALSE(m.mGasOff);
    EXPECT_FALSE(m.mPowerOff);

    m.OnMineDisarmed(engineer, mGasSwitch);
    EXPECT_TRUE(m.mGasOff);
    EXPECT_EQ(mGasSwitch->GetFlags() & EMission03::kFlagUsable, 0u);
    EXPECT_EQ(mScene->FindTriggerByName("gasdamagearea"), nullptr);
    EXPECT_NE(mScene->FindTriggerByName("electrodamagearea"), nullptr);
    // The fires are put out and not removed: both objects are still on the pipe.
    ASSERT_EQ(mGasPipe->mFireObjects.size(), 2u);
    for (EActor* actor : mGasPipe->mFireObjects)
        EXPECT_FALSE(static_cast<EFireObject*>(actor)->IsFireBurning());
    EXPECT_TRUE(m.mHint07Done);
    EXPECT_TRUE(m.mHint08Done);

    // The id is read while the sparks still exist. Shutting the power off deletes them, so mSparks
    // must not be used after the next call.
    const int32_t sparks = mSparks->GetId();
    m.OnMineDisarmed(engineer, mPowerSwitch);
    EXPECT_TRUE(m.mPowerOff);
    EXPECT_EQ(mPowerSwitch->GetFlags() & EMission03::kFlagUsable, 0u);
    EXPECT_EQ(mScene->GetActor(sparks), nullptr);
    EXPECT_EQ(mScene->FindTriggerByName("electrodamagearea"), nullptr);
    EXPECT_TRUE(m.mHint19Done);
    EXPECT_TRUE(m.mHint20Done);
}

// ---- The hotel ----

TEST_F(Mission03Test, TheDustRisesUntilTheCollapseBegins)
{
    MakeSite();
    EMission03& m = Running();
    for (int32_t round = 0; round < 5; ++round)
    {
        m.OnTimer("Timer_UpdateDust", 1.0f);
        EXPECT_GE(TimerSeconds("Timer_UpdateDust"), 20.0f);
        EXPECT_LE(TimerSeconds("Timer_UpdateDust"), 30.0f);
    }
    // the half-burned hotel with nobody in the hotel area is no warning
    m.OnObjectHalfBurned(mHotelBurning);
    EXPECT_FALSE(Hinted("HINT_M03_22"));
    // The guest is added only now, so the earlier report found an empty hotel area. The report
    // after this one is still silent because it names the hidden hotel and not the burning one.
    Inside(new EPerson(), u"guest", 14100.0f, 10100.0f);
    m.OnObjectHalfBurned(mHotel);
    EXPECT_FALSE(Hinted("HINT_M03_22"));
    m.OnObjectHalfBurned(mHotelBurning);
    EXPECT_TRUE(Hinted("HINT_M03_22"));
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.4f);

    m.OnObjectBurnedDown(mHotelBurning);
    EXPECT_TRUE(Hinted("HINT_M03_23"));
    // The dust timer is removed when the collapse begins, so no new dust is set off during the
    // cutscene.
    EXPECT_FALSE(HasTimer("Timer_UpdateDust"));
    EXPECT_TRUE(m.mInHotelCutscene);
    EXPECT_EQ(m.mPhase, 4);
    EXPECT_TRUE(mHotelBurning->IsHidden());
    // The two hotels are swapped at this point. The one now shown and its balcony are set to burn
    // stage 4, so that the change does not show a house that looks unburned.
    EXPECT_FALSE(mHotel->IsHidden());
    EXPECT_EQ(mHotel->GetBurnStage(), 4);
    EXPECT_FALSE(mHotelChild->IsHidden());
    EXPECT_EQ(mHotelChild->GetBurnStage(), 4);
}

TEST_F(Mission03Test, TheCollapseRunsItsPhasesAndKillsWhoeverIsInTheHotelArea)
{
    MakeSite();
    EMission03& m = Running();
    QuietWorld(m);
    m.mGasOff = m.mPowerOff = true;
    // The limit of 3 and the one earlier death are chosen so that the two guests decide the
    // mission: 1 + 2 = 3, which loses.
    m.mFailedNumDeadPersons = 3;
    m.SetCounter("Person deaths", 1);
    std::vector<int32_t> guests;
    // Ids are kept instead of pointers, because the collapse deletes the guests. The passer and
    // the parked car are still there afterwards, so plain pointers will do for them.
    for (int32_t i = 0; i < 2; ++i)
        guests.push_back(
            Inside(new EPerson(), u"guest", 14100.0f + 100.0f * static_cast<float>(i), 10100.0f)->GetId());
    EVehicle* parked = Inside(new EVehicle(), u"parked", 14300.0f, 10300.0f);
    EPerson* outside = Inside(new EPerson(), u"passer", 16000.0f, 10000.0f);

    m.OnObjectBurnedDown(mHotelBurning);
    m.OnCameraPathFinished();
    EXPECT_EQ(m.mPhase, 0);
    EXPECT_TRUE(HasTimer("Timer_CSPhase1"));
    EXPECT_TRUE(m.GetCutsceneController().IsCutsceneRunning());
    for (int32_t phase = 1; phase <= 5; ++phase)
    {
        const std::string timer = "Timer_CSPhase" + std::to_string(phase);
        // Each phase has to have started the timer of the next one. The check comes before the
        // timer is fired by hand, as the mission would otherwise be driven past a missing link
        // unnoticed.
        EXPECT_TRUE(HasTimer(timer.c_str())) << timer;
        m.OnTimer(timer.c_str(), 1.0f);
    }
    EXPECT_FALSE(m.mInHotelCutscene);
    // The fifth phase ends the cutscene but does not swap the buildings yet. That waits for
    // OnCutsceneCameraDone, so until then the ruin is hidden and the hotel is still in the scene.
    EXPECT_TRUE(mRuin->IsHidden());
    // The ids are read before the next call, which deletes the hotel and its pieces.
    const int32_t hotel = mHotel->GetId();
    std::vector<int32_t> pieces;
    for (EObject* piece : mPieces)
        pieces.push_back(piece->GetId());

    // the screen is black
    m.OnCutsceneCameraDone();
    EXPECT_EQ(mScene->GetActor(hotel), nullptr);
    for (int32_t id : pieces)
        EXPECT_EQ(mScene->GetActor(id), nullptr);
    for (const std::vector<int32_t>& list : m.mPieces)
        EXPECT_TRUE(list.empty());
    for (int32_t id : guests)
        EXPECT_EQ(mScene->GetActor(id), nullptr);
    EXPECT_NE(mScene->GetPerson(outside->GetId()), nullptr);
    // A vehicle in the area is destroyed but stays in the scene, whereas persons are removed and
    // counted as dead.
    EXPECT_NE(parked->mDestroyed, 0);
    EXPECT_EQ(m.GetCounter("Person deaths"), 3);
    EXPECT_FALSE(mRuin->IsHidden());
    EXPECT_FALSE(mDebris->IsHidden());
    EXPECT_TRUE(m.mDebris.empty());
    EXPECT_EQ(m.GetResult(), 2);
    EXPECT_EQ(m.mFailReason, 2);
}

// ---- Save record ----

TEST_F(Mission03Test, TheSaveRecordRoundTripsAndTheCabinPersonStillWaits)
{
    MakeSite();
    EMission03& source = Running();
    // The values from here on differ from what a new mission holds, and they include a negative
    // count and an id that belongs to no actor. A field that was left out or read in the wrong
    // place would then not match.
    source.mHint18Done = true;
    source.mNewUnitHintsDone = true;
    source.mSupplyCountBKF = -2;
    source.mPhase = 3;
    source.mCutSceneHotelPhaseTime[4] = 9.5f;
    source.mCabinPersonInjureEnergy = 0.3f;
    source.mTankEngines = 7;
    source.mWaves[4].push_back(1234);

    EMemoryArchive out;
    out.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&out));
    EMemoryArchive in;
    // The written bits are copied into a second archive for reading. Both archives get the same
    // version, since the version decides which items the reader expects.
    in.GetStream()->WriteStream(*out.GetStream(), out.GetStream()->GetBitLength());
    in.SetVersion(kSaveVersion);
    // The loaded mission is separate from the running one and is not given to the game. The scene
    // is still the same, so the ids and the person in the cabin can be found.
    EMission03 loaded;
    ASSERT_TRUE(loaded.SerializeFrom(&in));
    EXPECT_TRUE(loaded.mStarted);
    EXPECT_EQ(loaded.mBlockingCarId, source.mBlockingCarId);
    EXPECT_EQ(loaded.mGasSoundHandle, source.mGasSoundHandle);
    EXPECT_EQ(loaded.mCabinPersonId, mCabinPerson->GetId());
    EXPECT_EQ(loaded.mBlockedRight, source.mBlockedRight);
    EXPECT_EQ(loaded.mBlockedArea, source.mBlockedArea);
    EXPECT_EQ(loaded.mRuinId, source.mRuinId);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.mPieces[i], source.mPieces[i]);
    EXPECT_EQ(loaded.mWaves[4], source.mWaves[4]);
    EXPECT_FLOAT_EQ(loaded.mHint21Time, source.mHint21Time);
    EXPECT_TRUE(loaded.mHint18Done);
    EXPECT_TRUE(loaded.mNewUnitHintsDone);
    EXPECT_EQ(loaded.mSupplyCountBKF, -2);
    EXPECT_EQ(loaded.mPhase, 3);
    EXPECT_FLOAT_EQ(loaded.mCutSceneHotelPhaseTime[4], 9.5f);
    EXPECT_FLOAT_EQ(loaded.mCabinPersonInjureEnergy, 0.3f);
    EXPECT_EQ(loaded.mTrappedTotal, 2);
    EXPECT_EQ(loaded.mTankEngines, 7);
    EXPECT_EQ(loaded.mEngineers, source.mEngineers);
    // rebuilt from the person still in the cabin with the mission's hold
    EXPECT_EQ(loaded.GetPersonFlagValue(mCabinPerson->GetId()), EMission03::kFlagValueWaiting);
}

TEST_F(Mission03Test, AnOlderSaveHasNoBlockedAreaAndADamagedRecordIsRefused)
{
    MakeSite();
    EMission03& source = Running();
    ASSERT_EQ(source.mBlockedArea.size(), 1u);
    // This field is written after the blocked area's list, so it serves as a marker: it reads back
    // as 5 only if the reader is still at the right bit after that list.
    source.mTankEngines = 5;
    EMemoryArchive full;
    full.SetVersion(kSaveVersion);
    ASSERT_TRUE(source.SerializeTo(&full));
    const uint32_t bits = full.GetStream()->GetBitLength();
    {
        // a record of this version holds the list
        EMemoryArchive in;
        in.GetStream()->WriteStream(*full.GetStream(), bits);
        in.SetVersion(kSaveVersion);
        EMission03 loaded;
        ASSERT_TRUE(loaded.SerializeFrom(&in));
        EXPECT_EQ(loaded.mBlockedArea, source.mBlockedArea);
        EXPECT_EQ(loaded.mTankEngines, 5);
    }

    // A record as an older program wrote it: a base record of its time (a
    // new mission's, without the hint records that came later) and this
    // mission's items without the blocked area's list.
    const auto bitsOf = [](const std::function<void(EMemoryArchive&)>& write)
    {
        EMemoryArchive archive;
        archive.SetVersion(kSaveVersion);
        write(archive);
        return archive.GetStream()->GetBitLength();
    };
    // Copies the bits from begin up to, but not including, end and appends them to the target. A
    // failed ASSERT in here leaves only this function, and the test itself goes on.
    const auto copy = [](EMemoryArchive& from, EMemoryArchive& to, uint32_t begin, uint32_t end)
    {
        from.GetStream()->SeekRead(begin);
        ASSERT_TRUE(from.GetStream()->ReadToStream(*to.GetStream(), end - begin));
    };
    EMission03 blank;
    EMemoryArchive blankBase;
    blankBase.SetVersion(kSaveVersion);
    ASSERT_TRUE(blank.EMission::SerializeTo(&blankBase));
    const uint32_t blankBits = blankBase.GetStream()->GetBitLength();
    // In the blank mission's base record these are the last bits, one int and one bool. The empty
    // count measured below lies directly before them.
    const uint32_t countdown = bitsOf(
        [](EMemoryArchive& a)
        {
            a.WriteInt(0);
            a.WriteBool(false);
        });
    const uint32_t emptyCount = bitsOf([](EMemoryArchive& a) { a.WriteCount(0); });
    const uint32_t base = bitsOf([&source](EMemoryArchive& a) { source.EMission::SerializeTo(&a); });
    // The part of the full record up to and including the right side's list, which is where the
    // blocked area's list begins. The items and their order repeat those of the mission's own
    // writing, so a new item placed before that list has to be added here too.
    const uint32_t head = bitsOf(
        [&source](EMemoryArchive& a)
        {
            source.EMission::SerializeTo(&a);
            a.WriteBool(source.mStarted);
            for (int32_t id :
                 {source.mBlockingCarId, source.mGasSwitchId, source.mGasPipeId, source.mGasSoundHandle,
                  source.mPowerSwitchId, source.mSparksId, source.mCabinId, source.mCabinPersonId})
                a.WriteInt(id);
            source.WriteIdList(&a, source.mBlockedRight);
        });
    const uint32_t list =
        bitsOf([&source](EMemoryArchive& a) { source.WriteIdList(&a, source.mBlockedArea); });
    EMemoryArchive old;
    // The first copy stops before the empty count and the second goes on behind it, which leaves
    // the hint records out. With a record of, say, 200 bits, a countdown of 33 and a count of 16,
    // it takes 0 to 151 and then 167 to 200.
    copy(blankBase, old, 0, blankBits - countdown - emptyCount);
    copy(blankBase, old, blankBits - countdown, blankBits);
    // From the full record come the mission's own items only: from the end of its base up to the
    // list, and then from behind the list to the end.
    copy(full, old, base, head);
    copy(full, old, head + list, bits);
    // The last version before the list existed. It has to be set before reading, as it tells the
    // loader not to look for the list.
    old.SetVersion(EMission03::kFirstVersionWithBlockedArea - 1);
    EMission03 loaded;
    ASSERT_TRUE(loaded.SerializeFrom(&old));
    EXPECT_TRUE(loaded.mBlockedArea.empty());
    EXPECT_EQ(loaded.mBlockedRight, source.mBlockedRight);
    // The hotel's id and the tank engines come after the place where the list would be. If the
    // loader had tried to read a list there, both would be wrong.
    EXPECT_EQ(loaded.mHotelId, source.mHotelId);
    EXPECT_EQ(loaded.mTankEngines, 5);

    // The record is cut after a quarter, a half and three quarters, and finally with just the last
    // 8 bits gone, so the end is met in different parts of it. Loading has to answer false in each
    // case.
    for (uint32_t keep : {bits / 4, bits / 2, bits * 3 / 4, bits - 8})
    {
        SCOPED_TRACE(keep);
        EMemoryArchive cut;
        cut.GetStream()->WriteStream(*full.GetStream(), keep);
        // The cut record carries the current version, so that what makes the loading fail is the
        // missing end and not the older layout.
        cut.SetVersion(kSaveVersion);
        EMission03 damaged;
        EXPECT_FALSE(damaged.SerializeFrom(&cut));
    }
}

} // namespace mission03test
