// Mission 4's wolves on a small snowfield made in the test: the packs'
// attacks and whom they choose, the persons never attacked, the howls and
// the walks home, "nowolf" and "dangerousAreaBegins", the traps with their
// spawned wolves, dead wolves, the dog handlers and their dogs, the attack
// hints and the shot values. The runs on the committed sample map are in
// EMission04MapTest.cpp.

#include "../map/AreaTestFixture.h"
#include "MissionFrames.h"
#include "audio/AudioInit.h"
#include "audio/EMusicManager.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionCallDog.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionWolfAttack.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/missions/EMission04.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mission04wolvestest
{

using missiontest::Text;

// The behaviour value a wolf is expected to carry once the mission has it. Animal() creates wolves
// with behaviour 0, so reading 14 later shows that the mission set it.
constexpr int32_t kWolf = 14;
constexpr uint32_t kShootable = 256;
constexpr uint32_t kOnRope = 0x1000000;

// The fixture changes state that outlives a test: the hint display, the managers, both howl
// countdowns and the music level. SetUp() saves or creates it and TearDown() puts it back. A test
// places its actors, calls Started(), then calls the mission's update and event methods directly,
// so it decides how many steps pass.
class Mission04WolvesTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        // Hints are caught here instead of being displayed; just the text id is kept, in mHints.
        // The lambda holds this fixture's pointer, so TearDown() has to remove it before the
        // fixture is gone.
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        mGame = StartGame(0);
        // one tick sets the clock's tick length; the orders run the real
        // commands
        mGame->GetClock().Tick();
        // The command manager may already exist from elsewhere. Remembering who created it lets
        // TearDown() destroy just the one made here.
        mOwnsCommands = ECommandManager::GetInstance() == nullptr;
        if (mOwnsCommands)
        {
            ECommandManager::Create();
            ECommandManager::GetInstance()->CreateAll();
        }
        // The music level and the countdowns do not belong to one mission object, so a test that
        // lowers them would change the starting state of the next. They are saved before the first
        // change below.
        mMusicLevel = script::GetMusicLevel();
        mPackHowl = EMission04::GetHowlCountdown(true);
        mTrapHowl = EMission04::GetHowlCountdown(false);
        // no howl is due while a test runs unless it asks for one
        EMission04::SetHowlCountdown(true, 1000.0f);
        // An idle wolf takes 0.05 off per update, so 1000 lasts for 20000 single-wolf updates, far
        // more than the longest loop here, which stops at 100.
        EMission04::SetHowlCountdown(false, 1000.0f);
    }
    void TearDown() override
    {
        if (mStartedAudio)
            DestroyAudio();
        EMission04::SetHowlCountdown(true, mPackHowl);
        EMission04::SetHowlCountdown(false, mTrapHowl);
        // The mission is taken off the game while the managers it was started with still exist.
        // The instance is asked for again instead of using mGame, so a test that ended without a
        // game gets through as well.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mMission = nullptr;
        script::SetMusicLevel(mMusicLevel);
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        EMission::SetHintDisplay(nullptr);
        AreaTest::TearDown();
        // This comes after the base class has taken down the scene and game, in the reverse order
        // of SetUp().
        if (mOwnsCommands)
            ECommandManager::Destroy();
    }

    // ---- The snowfield: every actor a 40 x 40 box with its position in
    // the middle
    template <typename T>
    T* Add(T* actor, const char16_t* name, float x, float y)
    {
        // For (1000, 1000) the box runs from (980, 980, 0) to (1020, 1020, 100). Both the box and
        // the position are set, because a test that moves an actor later with SetPosition() alone
        // leaves this box to the engine's own handling.
        Place(actor, kit::Vector(x - 20.0f, y - 20.0f, 0.0f), kit::Vector(x + 20.0f, y + 20.0f, 100.0f));
        actor->SetName(BLWString(name));
        actor->SetPosition(kit::Vector(x, y, 0.0f));
        return actor;
    }
    EPerson* Person(const char16_t* name, float x, float y, int32_t role = kPersonRoleCivilian)
    {
        EPerson* person = Add(new EPerson(), name, x, y);
        person->SetRole(role);
        return person;
    }
    EPerson* Animal(const char16_t* name, float x, float y, int32_t behaviour = 0)
    {
        // The role comes first because the behaviour is read back through the role, as in
        // GetRole()->GetBehaviour().
        EPerson* animal = Person(name, x, y, kPersonRoleAnimal);
        animal->SetBehaviour(behaviour);
        return animal;
    }
    EPerson* Dog(float x, float y)
    {
        EPerson* dog = Animal(u"dog", x, y);
        // Before the mission starts, this flag and the name are all that tell a rescue dog from a
        // wolf made by Animal().
        dog->GetRole()->mIsRescueDog = 1;
        return dog;
    }
    EPerson* Handler(float x, float y)
    {
        EPerson* handler = Person(u"handler", x, y, kPersonRoleSquad);
        // Without this flag he is an ordinary squad member, and leaving a car that carries a dog
        // does not pair him with it.
        handler->GetRole()->mIsDogHandler = 1;
        return handler;
    }
    EVehicle* Vehicle(float x, float y)
    {
        EVehicle* vehicle = Add(new EVehicle(), u"car", x, y);
        // The transport places are what a dog is loaded into with AddTransported(). Seats for the
        // crew are separate and are set in GetOut().
        vehicle->SetNumTransportPlaces(2, true);
        return vehicle;
    }
    // A path whose lanes start at (x, y) and lead 600 north.
    EPath* Path(const char16_t* name, float x, float y)
    {
        // The scene creates the path, so the test holds a borrowed pointer. For (1000, 1000) the
        // centre line runs to (1000, 1600), which is the end a trap wolf reaches.
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        path->GetCentreLine().SetRecordUndo(false);
        for (const kit::Vector& p : {kit::Vector(x, y, 0.0f), kit::Vector(x, y + 600.0f, 0.0f)})
            path->GetCentreLine().AddPoint(p, false);
        // The width is set through a point of the centre line, so the points have to be added
        // first.
        path->SetWidth(path->GetCentreLine().GetPoint(1), 100.0f);
        return path;
    }
    ESpawnPoint* SpawnPoint(const char16_t* name)
    {
        auto* point = static_cast<ESpawnPoint*>(mScene->CreateSpawnPoint());
        point->SetName(BLWString(name));
        // The point begins active on purpose: a test can then see that starting the mission
        // switches it off.
        point->SetActive(true, true);
        return point;
    }

    EMission04& Started()
    {
        // Pack wolves and spawn points must stand in the scene before this call, since tests read
        // the pack list and the points' state right after it. Victims may be added later. A test
        // with several cases calls it once per case, after taking the previous mission off the
        // game.
        mMission = new EMission04();
        mGame->SetMission(mMission);
        mMission->Start();
        return *mMission;
    }
    static std::vector<std::string> Queue(const EGenericObject& object)
    {
        // The names come in queue order, the front first, so a comparison checks the order and
        // also that nothing else was queued. The cast is needed because the list is reached
        // through a non-const method; nothing is changed.
        std::vector<std::string> names;
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            names.emplace_back(const_cast<EGenericObject&>(object).GetActionList().GetAt(k)->GetClassName());
        return names;
    }
    // The victim of the wolf's queued attack; -1 for none.
    static int32_t VictimOf(const EGenericObject& wolf)
    {
        // The static cast relies on the class name that was just looked up. The mission uses -1 in
        // the same way for a missing wolf or victim.
        const auto* attack = static_cast<const EActionWolfAttack*>(wolf.FindAction("EActionWolfAttack"));
        return attack != nullptr ? attack->GetVictimId() : -1;
    }
    static void EmptyQueues(std::initializer_list<EGenericObject*> objects)
    {
        // A wolf with anything queued counts as busy, so emptying its queue makes it free to
        // choose again in the next update.
        for (EGenericObject* object : objects)
            object->ClearActions();
    }
    int32_t HintCount(const char* hint) const
    {
        // Counting instead of searching lets a test tell a hint given once from one that is
        // repeated.
        return static_cast<int32_t>(std::count(mHints.begin(), mHints.end(), hint));
    }
    // The person seated in the vehicle, the vehicle ordered to let its crew
    // out as the player orders it, and the person's leaving run to its end;
    // whether he stands outside.
    bool GetOut(EPerson& person, EVehicle& vehicle)
    {
        // The person is put straight into a seat, without walking there. Seats are set on each
        // call, because Vehicle() gives transport places only; this also lets the same handler and
        // car be used twice.
        person.SetContainer(&vehicle);
        vehicle.SetNumSeats(2, false);
        if (!vehicle.AddPassenger(&person))
            return false;
        person.Hide();
        // The order takes the same way as a player's, so the vehicle is first made commandable,
        // given the command and made the sole selection.
        vehicle.mCommandable = true;
        vehicle.AssignCommand(BLString("EmptyCar"), 1);
        mScene->ClearSelection(false);
        if (!mScene->AddToSelection(&vehicle, false) ||
            !mGame->IssueCommand(ECommandManager::GetInstance()->Find(BLString("EmptyCar")), &vehicle, 0,
                                 false, true))
            return false;
        // The leaving is queued on the person, not on the vehicle. It has to run to its end,
        // because the mission's pairing of handler and dog is checked right after this returns. A
        // step that fails gives false, which the caller asserts on.
        const EAction* leave = person.FindAction("EActionLeaveCar");
        return leave != nullptr && missiontest::RunActionToEnd(person, leave) && !person.IsInVehicle();
    }
    static EActionInfo Info(EGenericObject* owner, const EGenericObject* target)
    {
        // The owner is the one who acts and object 0 the one acted on: wolf and victim for an
        // attack, handler and dog for a link.
        EActionInfo info;
        info.mOwner = owner;
        info.SetObject(0, target);
        return info;
    }

    QOR::Game* mGame = nullptr;
    EMission04* mMission = nullptr;
    // The ids of the hints in the order they were given, repeats included.
    std::vector<std::string> mHints;
    // This and the two countdowns below hold the values found in SetUp(), to be written back in
    // TearDown().
    float mMusicLevel = 0.0f;
    float mPackHowl = 0.0f;
    float mTrapHowl = 0.0f;
    bool mStartedAudio = false;
    bool mOwnsCommands = false;
};

// ---- The packs ----

TEST_F(Mission04WolvesTest, APackWithEmptyQueuesRunsAtTheCivilianTogether)
{
    EPerson* first = Animal(u"WR1", 1000, 1000);
    // The lower-case name shows that pack names match without regard to case, while the entry
    // keeps the spelling it was given.
    EPerson* second = Animal(u"wr1", 1600, 1000);
    EPerson* busy = Animal(u"WR1", 2200, 1000);
    EPerson* otherPack = Animal(u"WR2", 1100, 1100);
    EMission04& mission = Started();
    // The entries follow the order of creation, so entry 1 is the second wolf, with its home at x
    // = 1600 where it stood at the start.
    ASSERT_EQ(mission.mPackWolves.size(), 4u);
    EXPECT_EQ(Text(mission.mPackWolves[1].mPack), "wr1");
    EXPECT_EQ(first->GetRole()->GetBehaviour(), kWolf);
    EXPECT_NE(first->GetFlags() & kShootable, 0u);
    EXPECT_FLOAT_EQ(mission.mPackWolves[1].mHome.x, 1600.0f);

    // He stands 150 from the first wolf and 450 from the second. Both must take him in the same
    // update.
    EPerson* civilian = Person(u"walker", 1150, 1000);
    // a queued action of any kind keeps a wolf out of the pack's attack
    ASSERT_NE(busy->PushAction<EActionTurnTo>(0, static_cast<EGenericObject*>(civilian), 0.0f), nullptr);
    // the wolf of the other pack stands within reach too: it goes alone
    otherPack->SetPosition(kit::Vector(5000, 5000, 0));
    // The WR2 wolf has by now been moved about 5550 away from the walker, so no attack is expected
    // of it.
    mission.UpdatePackWolves();
    for (EPerson* wolf : {first, second})
    {
        EXPECT_EQ(VictimOf(*wolf), civilian->GetId()) << Text(wolf->GetName());
        const auto* attack = static_cast<const EActionWolfAttack*>(wolf->FindAction("EActionWolfAttack"));
        ASSERT_NE(attack, nullptr);
        EXPECT_FLOAT_EQ(attack->GetDamageFactor(), mission.mWolfHurtFactor);
        EXPECT_FALSE(attack->IsUntilDead());
        // no dog: nothing waits after the attack
        EXPECT_EQ(Queue(*wolf).back(), "EActionWolfAttack");
    }
    // The whole queue is compared, so this also fails if something was added behind the turn.
    EXPECT_EQ(Queue(*busy), std::vector<std::string>{"EActionTurnTo"});
    EXPECT_EQ(VictimOf(*otherPack), -1);
}

// In each case the candidates stand exactly 100 from the wolf, on different sides. Distance
// therefore cannot decide, and the choice must come from the kind of person.
TEST_F(Mission04WolvesTest, TheWolfChoosesCiviliansThenSquadMembersThenDogs)
{
    struct Case
    {
        const char* what;
        bool civilian;
        bool squad;
        bool dog;
        const char* victim;
    };
    const Case cases[] = {
        {"all three", true, true, true, "civilian"},
        {"a squad member and a dog", false, true, true, "squad"},
        {"a dog alone", false, false, true, "dog"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Actors of the previous case would still be candidates, so the scene is emptied before
        // the new ones are placed.
        mScene->Clear();
        EPerson* wolf = Animal(u"WR1", 1000, 1000);
        EPerson* civilian = c.civilian ? Person(u"walker", 1100, 1000) : nullptr;
        EPerson* squad = c.squad ? Person(u"unit", 1000, 1100, kPersonRoleSquad) : nullptr;
        EPerson* dog = c.dog ? Dog(900, 1000) : nullptr;
        EMission04& mission = Started();
        mission.UpdatePackWolves();
        const std::string victim = c.victim;
        // Just the person named by the case is used here; the pointers of kinds left out are null,
        // and no case names one of those.
        const EPerson* expected = victim == "civilian" ? civilian : victim == "squad" ? squad : dog;
        EXPECT_EQ(VictimOf(*wolf), expected->GetId());
        // only a dog is followed by a wait
        EXPECT_EQ(Queue(*wolf).back(), victim == "dog" ? "EActionWait" : "EActionWolfAttack");
        // The mission keeps ids of actors in this scene, so it goes before the next case clears
        // them.
        mGame->SetMission(nullptr);
    }
}

TEST_F(Mission04WolvesTest, PersonsOutOfTheWolvesReachAreNeverAttacked)
{
    // Each case changes one thing about a civilian 100 from the wolf, who would otherwise be
    // attacked. The lambdas capture nothing, which is what lets them be stored as plain function
    // pointers.
    struct Case
    {
        const char* what;
        void (*make)(EPerson& person, EScene& scene);
    };
    const Case cases[] = {
        {"let down on a rope", [](EPerson& p, EScene&) { p.SetFlags(kOnRope); }},
        {"in a vehicle",
         [](EPerson& p, EScene& scene)
         {
             // The vehicle is set on the person directly; no seat or entering action is needed for
             // the mission to see him as inside.
             auto* car = new EVehicle();
             scene.AddActor(car, false);
             p.SetVehicle(car);
         }},
        {"in an open house",
         [](EPerson& p, EScene& scene)
         {
             auto* house = new EOpenHouse();
             scene.AddActor(house, false);
             p.SetHouse(house);
         }},
        {"injured", [](EPerson& p, EScene&) { p.mLifeState = kPersonInjured; }},
        {"hidden", [](EPerson& p, EScene&) { p.Hide(); }},
        {"frozen", [](EPerson& p, EScene&) { p.mPhysicsDriven = true; }},
        {"an animal that flees",
         [](EPerson& p, EScene&) { p.SetRole(kPersonRoleAnimal), p.SetBehaviour(10); }},
        {"another wolf", [](EPerson& p, EScene&) { p.SetRole(kPersonRoleAnimal), p.SetBehaviour(15); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EPerson* wolf = Animal(u"WR1", 1000, 1000);
        EPerson* person = Person(u"walker", 1100, 1000);
        c.make(*person, *mScene);
        EMission04& mission = Started();
        mission.UpdatePackWolves();
        // at home, with nobody to attack and no vehicle: the wolf stays idle
        EXPECT_EQ(Queue(*wolf), std::vector<std::string>{});
        // The link to the house is undone before the next Clear() removes both person and house.
        person->SetHouse(nullptr);
        mGame->SetMission(nullptr);
    }
}

TEST_F(Mission04WolvesTest, AnIdleWolfHowlsAtVehiclesOrWalksHome)
{
    // The home is taken from where the wolf stands at the start. Moving it to x = 1200 afterwards
    // puts it 200 away from home.
    EPerson* wolf = Animal(u"WR1", 1000, 1000);
    EMission04& mission = Started();
    // away from home, nobody near
    wolf->SetPosition(kit::Vector(1200, 1000, 0));
    mission.UpdatePackWolves();
    EXPECT_TRUE(wolf->HasAction("EActionFindPath"));
    // a wolf with a find-path queued is busy
    const std::vector<std::string> walking = Queue(*wolf);
    // The second update must neither restart the walk nor queue another one behind it, so the
    // queue has to stay the same.
    mission.UpdatePackWolves();
    EXPECT_EQ(Queue(*wolf), walking);

    // No action has been run, so the wolf still stands at x = 1200, away from home and 100 from
    // the new car. That the result holds no find-path shows that a vehicle nearby comes before the
    // walk home.
    wolf->ClearActions();
    EVehicle* car = Vehicle(1300, 1000);
    mission.UpdatePackWolves();
    EXPECT_EQ(Queue(*wolf), (std::vector<std::string>{"EActionTurnTo", "EActionSwitchAnim", "EActionWait"}));
    const auto* turn = static_cast<const EActionTurnTo*>(wolf->FindAction("EActionTurnTo"));
    ASSERT_NE(turn, nullptr);
    (void)car;
}

TEST_F(Mission04WolvesTest, EveryIdleWolfCountsTheSharedHowlCountdownDown)
{
    // 20 ticks a second: a step is 0.05 s; two pack wolves count twice
    Animal(u"WR1", 1000, 1000);
    Animal(u"WR2", 3000, 1000);
    EPerson* busy = Animal(u"WR3", 5000, 1000);
    EMission04& mission = Started();
    // The wait makes the third wolf busy. If it counted as well, the result below would be 0.85
    // instead of 0.9.
    busy->PushWait(0, 10.0f);
    EMission04::SetHowlCountdown(true, 1.0f);
    mission.UpdatePackWolves();
    // Two idle wolves take 0.05 each from the one countdown: 1.0 - 0.1 = 0.9. The trap wolves'
    // countdown is a separate value and must not move.
    EXPECT_NEAR(EMission04::GetHowlCountdown(true), 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(EMission04::GetHowlCountdown(false), 1000.0f);
    // without audio output a countdown below 0 stays there and nothing plays
    ASSERT_FALSE(IsAudioInitialized());
    // The first wolf brings 0.01 to -0.04 and the second goes on to -0.09, so falling below 0
    // alone does not start the countdown again.
    EMission04::SetHowlCountdown(true, 0.01f);
    mission.UpdatePackWolves();
    EXPECT_NEAR(EMission04::GetHowlCountdown(true), -0.09f, 1e-5f);
}

TEST_F(Mission04WolvesTest, WithAudioOutputTheHowlPlaysAndTheCountdownStartsAgain)
{
    vxtest::ScopedEnv output("VX_SOUND_OUTPUT", std::string("null"));
    // The flag is set before the result of InitAudio() is known, because a failed assertion leaves
    // the test at once and TearDown() must still clean up.
    mStartedAudio = true;
    ASSERT_TRUE(InitAudio());
    CreateGameSound();
    EPerson* wolf = Animal(u"WR1", 1000, 1000);
    EMission04& mission = Started();
    // One wolf is enough: 0.01 - 0.05 is below 0, so the howl is due in the very next update.
    EMission04::SetHowlCountdown(true, 0.01f);
    const int32_t before = EGameSound::GetInstance()->GetCounter();
    mission.UpdatePackWolves();
    const float next = EMission04::GetHowlCountdown(true);
    // The new countdown is not one fixed value, so the range from 15 up to but not including 40 is
    // checked. The sound counter rising by exactly one shows a single howl.
    EXPECT_GE(next, 15.0f);
    EXPECT_LT(next, 40.0f);
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), before + 1);
    (void)wolf;
}

// ---- Triggers ----

TEST_F(Mission04WolvesTest, NoWolfSendsTheWholePackHomeForThreeSeconds)
{
    EPerson* first = Animal(u"WR1", 1000, 1000);
    EPerson* second = Animal(u"WR1", 1600, 1000);
    EPerson* stranger = Animal(u"WR2", 4000, 1000);
    // The civilian begins about 4000 away, so that he plays no part until he is moved beside the
    // pack.
    EPerson* civilian = Person(u"walker", 1300, 5000);
    EMission04& mission = Started();
    // The wolf is put on the list by hand to show that the trigger takes it off again.
    mission.mExposedPersons.push_back(first->GetId());
    first->SetPosition(kit::Vector(1100, 1200, 0));

    mission.OnTrigger(BLWString(u"NOWOLF"), first);
    EXPECT_TRUE(mission.mExposedPersons.empty());
    for (EPerson* wolf : {first, second})
    {
        // The second wolf never left its home and did not touch the trigger, yet it gets the same
        // wait and walk: the order goes to the pack, not to the one reported.
        ASSERT_FALSE(Queue(*wolf).empty());
        EXPECT_EQ(Queue(*wolf).front(), "EActionWait");
        EXPECT_TRUE(wolf->HasAction("EActionFindPath")) << Text(wolf->GetName());
    }
    EXPECT_EQ(Queue(*stranger), std::vector<std::string>{});
    EXPECT_TRUE(mission.mPackWolves[0].mReturning && mission.mPackWolves[1].mReturning);
    EXPECT_FALSE(mission.mPackWolves[2].mReturning);

    // a civilian beside them: ignored for 3 s, then attacked
    EmptyQueues({first, second});
    // With the queues empty, the wolves are no longer busy, so the return state alone can keep
    // them from the civilian. His box is moved along with his position.
    civilian->SetPosition(kit::Vector(1300, 1000, 0));
    Move(civilian, kit::Vector(1280, 980, 0), kit::Vector(1320, 1020, 100));
    // a trigger reporting the wolf again while it returns changes nothing
    mission.OnTrigger(BLWString(u"nowolf"), first);
    EXPECT_EQ(Queue(*first), std::vector<std::string>{});
    int32_t steps = 0;
    // The limit of 100 ends the loop if no attack ever comes; the bounds below then fail.
    while (VictimOf(*first) == -1 && steps < 100)
    {
        mission.UpdatePackWolves();
        ++steps;
    }
    // 60 steps of 0.05 s make the 3 s (the float sum may need one step
    // more), the next one attacks
    EXPECT_GE(steps, 60);
    EXPECT_LE(steps, 61);
    EXPECT_EQ(VictimOf(*first), civilian->GetId());
    // The second wolf attacks in the same update as the first, so the whole pack becomes free
    // together.
    EXPECT_EQ(VictimOf(*second), civilian->GetId());
    EXPECT_FALSE(mission.mPackWolves[0].mReturning);
}

TEST_F(Mission04WolvesTest, DangerousAreaBeginsExposesCiviliansAndInjuredSquadMembersOnce)
{
    // Health decides for squad members but not for civilians, and being in a vehicle rules out
    // both. Each case fires the trigger twice in different spellings, so a second entry for the
    // same person would show.
    struct Case
    {
        const char* what;
        int32_t role;
        bool injured;
        bool inVehicle;
        bool exposed;
    };
    const Case cases[] = {
        {"a civilian", kPersonRoleCivilian, false, false, true},
        {"an injured civilian", kPersonRoleCivilian, true, false, true},
        {"a civilian in a vehicle", kPersonRoleCivilian, false, true, false},
        {"a healthy squad member", kPersonRoleSquad, false, false, false},
        {"an injured squad member", kPersonRoleSquad, true, false, true},
        {"an injured squad member in a vehicle", kPersonRoleSquad, true, true, false},
        {"an animal", kPersonRoleAnimal, false, false, false},
    };
    // One mission serves all the cases, which is why the list is cleared in each round.
    EMission04& mission = Started();
    EVehicle* car = Vehicle(8000, 8000);
    float x = 1000.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPerson* person = Person(u"p", x, 3000, c.role);
        // Steps of 200 keep the boxes, each 40 wide, from overlapping.
        x += 200.0f;
        person->mLifeState = c.injured ? kPersonInjured : kPersonHealthy;
        if (c.inVehicle)
            person->SetVehicle(car);
        mission.mExposedPersons.clear();
        mission.OnTrigger(BLWString(u"dangerousareabegins"), person);
        mission.OnTrigger(BLWString(u"dangerousAreaBegins"), person);
        EXPECT_EQ(mission.mExposedPersons,
                  c.exposed ? std::vector<int32_t>{person->GetId()} : std::vector<int32_t>{});
    }
    // A vehicle and a null object can be reported too. Nothing is checked afterwards; the calls
    // have to return without harm.
    mission.OnTrigger(BLWString(u"dangerousAreaBegins"), car);
    mission.OnTrigger(BLWString(u"dangerousAreaBegins"), nullptr);
}

// ---- Traps ----

TEST_F(Mission04WolvesTest, TheFirstHealthyCivilianInATrapArmsItOnce)
{
    // The digit ties the parts of a trap together: trigger TW2 goes with spawn point WS2 and with
    // mTrapSprung[1], the digit less one.
    ESpawnPoint* point = SpawnPoint(u"WS2");
    EPerson* first = Person(u"first", 1000, 1000);
    EPerson* second = Person(u"second", 1100, 1000);
    EPerson* squad = Person(u"unit", 1200, 1000, kPersonRoleSquad);
    EPerson* injured = Person(u"injured", 1300, 1000);
    injured->mLifeState = kPersonInjured;
    EMission04& mission = Started();
    // SpawnPoint() made it active, so the start of the mission has switched it off.
    EXPECT_FALSE(point->IsActive());
    // neither a squad member nor an injured civilian springs it
    mission.OnTrigger(BLWString(u"TW2"), squad);
    mission.OnTrigger(BLWString(u"TW2"), injured);
    EXPECT_TRUE(mission.mSpawnedWolves.empty());
    mission.OnTrigger(BLWString(u"tw2"), first);
    mission.OnTrigger(BLWString(u"TW2"), second);
    EXPECT_TRUE(point->IsActive());
    EXPECT_TRUE(mission.mTrapSprung[1]);
    EXPECT_FALSE(mission.mTrapSprung[0]);
    // A single entry with the first civilian as victim shows that the second neither replaced him
    // nor added another. The wolf stays -1 until one has been spawned and taken.
    ASSERT_EQ(mission.mSpawnedWolves.size(), 1u);
    EXPECT_EQ(mission.mSpawnedWolves[0].mVictim, first->GetId());
    EXPECT_EQ(mission.mSpawnedWolves[0].mSpawnPoint, point->GetId());
    EXPECT_EQ(mission.mSpawnedWolves[0].mWolf, -1);
}

TEST_F(Mission04WolvesTest, ATrapWolfAttacksItsVictimAtThePathEndAndOnlyTheFirstShowsACutscene)
{
    ESpawnPoint* point = SpawnPoint(u"WS2");
    ESpawnPoint* other = SpawnPoint(u"WS4");
    EPath* path = Path(u"WP2", 1000, 1000);
    EPath* otherPath = Path(u"WP4", 3000, 1000);
    EPerson* victim = Person(u"victim", 1000, 3000);
    // The victim is put on a path so that the test can see the mission take him off it when the
    // wolf comes for him.
    victim->AssignPath(otherPath, 1, 0.0f, 0);
    ASSERT_EQ(victim->mCurrentPath, otherPath);
    EMission04& mission = Started();
    // Arming in this order makes entry 0 the TW2 trap. Spawned persons are matched to their trap
    // by the name of the path they appear on, here WP2.
    mission.OnTrigger(BLWString(u"TW2"), victim);
    mission.OnTrigger(BLWString(u"TW4"), Person(u"another", 5000, 3000));

    // a person that is no animal, or a rescue dog, is not taken
    mission.OnSpawnedPerson(Person(u"spawned", 1000, 1000), &path->GetName());
    mission.OnSpawnedPerson(Dog(1000, 1000), &path->GetName());
    EXPECT_EQ(mission.mSpawnedWolves[0].mWolf, -1);
    // the cutscene still came with the first spawn on the path
    EXPECT_TRUE(mission.mSpawnCutsceneShown);
    EXPECT_EQ(mission.mCutscenePhase, 3);
    // The phase is set back by hand, so that a second cutscene would be visible as a change from
    // 0.
    mission.mCutscenePhase = 0;

    EPerson* wolf = Animal(u"wolf", 1000, 1000);
    // Three bits are set that the mission has to clear when it takes the wolf, while kShootable is
    // missing and has to be added. The masked comparison below checks all four at once.
    wolf->SetFlags(2 | 0x40000000 | 0x80000000u);
    mission.OnSpawnedPerson(wolf, &path->GetName());
    EXPECT_EQ(mission.mSpawnedWolves[0].mWolf, wolf->GetId());
    EXPECT_EQ(wolf->GetRole()->GetBehaviour(), kWolf);
    EXPECT_EQ(wolf->GetFlags() & (2 | kShootable | 0x40000000 | 0x80000000u), kShootable);
    // Taking the wolf closes the spawn point of its own trap. WS4 stays open, since its trap still
    // waits for a wolf.
    EXPECT_FALSE(point->IsActive());
    EXPECT_TRUE(other->IsActive());
    // no second cutscene
    EXPECT_EQ(mission.mCutscenePhase, 0);

    // This is the end of WP2: 1000 + 600 = 1600. The entry must record the position the wolf has
    // when it arrives.
    wolf->SetPosition(kit::Vector(1000, 1600, 0));
    EXPECT_EQ(mission.OnPathEndReached(path, wolf), 0);
    EXPECT_FLOAT_EQ(mission.mSpawnedWolves[0].mPosition.y, 1600.0f);
    EXPECT_EQ(victim->mCurrentPath, nullptr);
    EXPECT_EQ(Queue(*wolf),
              (std::vector<std::string>{"EActionFindPath", "EActionWolfAttack", "EActionWait"}));
    const auto* attack = static_cast<const EActionWolfAttack*>(wolf->FindAction("EActionWolfAttack"));
    EXPECT_EQ(attack->GetVictimId(), victim->GetId());
    // Trap wolves get their own damage factor here, 0.25, where pack wolves were checked against
    // mWolfHurtFactor.
    EXPECT_FLOAT_EQ(attack->GetDamageFactor(), 0.25f);
    // another path's end, or another object, does nothing
    wolf->ClearActions();
    // The first call pairs a trap path with someone who is not its wolf, the second the right wolf
    // with an unrelated path. Both must match for the attack to begin.
    EXPECT_EQ(mission.OnPathEndReached(otherPath, victim), 0);
    EXPECT_EQ(mission.OnPathEndReached(Path(u"road", 0, 0), wolf), 0);
    EXPECT_EQ(Queue(*wolf), std::vector<std::string>{});
}

TEST_F(Mission04WolvesTest, AKilledTrapWolfReArmsItsSpawnPointAndTheNextWolfRoams)
{
    ESpawnPoint* point = SpawnPoint(u"WS2");
    EPath* path = Path(u"WP2", 1000, 1000);
    EPath* roam = Path(u"roamer", 6000, 6000);
    EPerson* victim = Person(u"victim", 1000, 3000);
    EMission04& mission = Started();
    mission.OnTrigger(BLWString(u"TW2"), victim);
    EPerson* wolf = Animal(u"wolf", 1000, 1000);
    mission.OnSpawnedPerson(wolf, &path->GetName());
    ASSERT_FALSE(point->IsActive());

    // The life state is set by hand because the event is called directly, without any damage being
    // dealt.
    wolf->mLifeState = kPersonDead;
    mission.OnPersonDied(wolf);
    EXPECT_TRUE(point->IsActive());
    // The entry is kept and just loses its wolf and victim. Its spawn point id stays, which is how
    // the next wolf from WS2 finds its place.
    ASSERT_EQ(mission.mSpawnedWolves.size(), 1u);
    EXPECT_EQ(mission.mSpawnedWolves[0].mWolf, -1);
    EXPECT_EQ(mission.mSpawnedWolves[0].mVictim, -1);
    EXPECT_EQ(mission.mSpawnedWolves[0].mSpawnPoint, point->GetId());
    ASSERT_EQ(Queue(*wolf), std::vector<std::string>{"EActionDisappear"});
    const auto* fade = static_cast<const EActionDisappear*>(wolf->GetCurrentAction());
    // The fade starts without delay and takes its length from the mission's field, so changing
    // that field is enough to change it.
    EXPECT_FLOAT_EQ(fade->GetDuration(), mission.mDeadWolfDisappearTime);
    EXPECT_FLOAT_EQ(fade->GetDelay(), 0.0f);
    EXPECT_TRUE(fade->IsFading());

    // the next wolf has no victim: nothing at the path's end, then it roams
    EPerson* next = Animal(u"roamer", 1000, 1000);
    mission.OnSpawnedPerson(next, &path->GetName());
    EXPECT_EQ(mission.mSpawnedWolves[0].mWolf, next->GetId());
    // Without a victim the arrival queues nothing, but the position is recorded: y is 1000, where
    // this wolf stands.
    EXPECT_EQ(mission.OnPathEndReached(path, next), 0);
    EXPECT_EQ(Queue(*next), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(mission.mSpawnedWolves[0].mPosition.y, 1000.0f);
    // The path named "roamer" is the one the wolf is put on, not the trap's own WP2.
    mission.UpdateSpawnedWolves();
    EXPECT_EQ(next->mCurrentPath, roam);
    // a spawned wolf attacks alone, and a civilian passing by
    EPerson* passer = Person(u"passer", 1100, 1000);
    mission.UpdateSpawnedWolves();
    EXPECT_EQ(VictimOf(*next), passer->GetId());
    // The attack has to take the wolf off its roaming path, or the two would both steer it.
    EXPECT_EQ(next->mCurrentPath, nullptr);
}

TEST_F(Mission04WolvesTest, APackWolfDiesAndFadesAway)
{
    EPerson* wolf = Animal(u"WR1", 1000, 1000);
    EPerson* other = Animal(u"WR1", 1600, 1000);
    EPerson* dog = Dog(5000, 5000);
    EMission04& mission = Started();
    // a dead rescue dog is none of the wolves' business
    mission.OnPersonDied(dog);
    EXPECT_EQ(Queue(*dog), std::vector<std::string>{});
    // Unlike a trap wolf's entry, that of a pack wolf is removed: two entries become one and the
    // survivor moves to index 0.
    mission.OnPersonDied(wolf);
    ASSERT_EQ(mission.mPackWolves.size(), 1u);
    EXPECT_EQ(mission.mPackWolves[0].mWolf, other->GetId());
    EXPECT_EQ(Queue(*wolf), std::vector<std::string>{"EActionDisappear"});
}

// ---- Dogs and their handlers ----

TEST_F(Mission04WolvesTest, ADogHandlerPairsWithTheDogHeBroughtAndTheLinkHookWithTheOneHeLinks)
{
    EPerson* handler = Handler(1000, 1000);
    EPerson* other = Person(u"unit", 1000, 1400, kPersonRoleSquad);
    EPerson* dog = Dog(5000, 5000);
    EPerson* secondDog = Dog(5200, 5000);
    EVehicle* empty = Vehicle(3000, 3000);
    EVehicle* car = Vehicle(3500, 3000);
    // The dog is aboard before the mission starts. What the car carries is what links a handler
    // who gets out to a dog.
    ASSERT_TRUE(car->AddTransported(dog));
    EMission04& mission = Started();
    // the crew get out of their cars by the player's order, each to the end
    // of his own leaving; only a dog handler leaving the car that brought a
    // dog pairs with it, and once
    struct Leave
    {
        const char* what;
        EPerson* person;
        EVehicle* from;
        size_t pairs;
    };
    // The rows build on each other, since the pairs add up within one mission: 0, 0, 1 and again
    // 1. They must stay in this order.
    const Leave leaves[] = {
        {"the handler from a car without a dog", handler, empty, 0},
        {"a squad member who is no handler from the dog's car", other, car, 0},
        {"the handler from the dog's car", handler, car, 1},
        {"the handler from the dog's car once more", handler, car, 1},
    };
    for (const Leave& l : leaves)
    {
        SCOPED_TRACE(l.what);
        ASSERT_TRUE(GetOut(*l.person, *l.from));
        // An assertion is used because the lines after the loop read the first pair and need it to
        // exist.
        ASSERT_EQ(mission.mDogHandlers.size(), l.pairs);
    }
    EXPECT_EQ(mission.mDogHandlers[0].mDog, dog->GetId());
    EXPECT_EQ(mission.mDogHandlers[0].mHandler, handler->GetId());
    // Linking another dog changes the dog in the handler's pair, so from here on his injury
    // concerns the second dog and not the first, as the resistances below show.
    mission.OnActionFinished("EActionLinkPerson", Info(handler, secondDog));
    EXPECT_EQ(mission.mDogHandlers[0].mDog, secondDog->GetId());

    // the handler's injury takes the dog's protection away
    EXPECT_FLOAT_EQ(secondDog->mResistance[EMission04::kWolfBite], 100000.0f);
    handler->mLifeState = kPersonInjured;
    mission.OnPersonInjured(handler);
    EXPECT_FLOAT_EQ(secondDog->mResistance[EMission04::kWolfBite], 0.0f);
    EXPECT_FLOAT_EQ(dog->mResistance[EMission04::kWolfBite], 100000.0f);
}

TEST_F(Mission04WolvesTest, AHealthyHandlerCallsHisDogBackFromThePack)
{
    struct Case
    {
        const char* what;
        bool paired;
        bool handlerInjuredInCar;
    };
    const Case cases[] = {
        {"a healthy handler", true, false},
        {"no handler", false, false},
        {"the handler injured in a car", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EPerson* wolf = Animal(u"WR1", 1000, 1000);
        EPerson* dog = Dog(1100, 1000);
        // The handler stands about 7070 from the wolf. Squad members are chosen before dogs, so a
        // handler close by would be attacked himself.
        EPerson* handler = Handler(6000, 6000);
        EVehicle* car = Vehicle(7000, 7000);
        EMission04& mission = Started();
        // The pair is entered directly, dog first and handler second, to spare the case the ride
        // in a car.
        if (c.paired)
            mission.mDogHandlers.push_back({dog->GetId(), handler->GetId()});
        if (c.handlerInjuredInCar)
        {
            // Only the state is set; OnPersonInjured() is not called. That is why the dog still
            // has its full protection in this case too.
            handler->mLifeState = kPersonInjured;
            handler->SetVehicle(car);
        }
        mission.UpdatePackWolves();
        // the wolf goes for the dog anyway
        EXPECT_EQ(VictimOf(*wolf), dog->GetId());
        const bool called = c.paired && !c.handlerInjuredInCar;
        // An unpaired handler must stay idle although he is healthy: nothing but the pair ties him
        // to this dog.
        EXPECT_EQ(Queue(*handler),
                  called ? std::vector<std::string>{"EActionCallDog"} : std::vector<std::string>{});
        if (called)
        {
            EXPECT_EQ(static_cast<EActionCallDog*>(handler->GetCurrentAction())->GetDogId(), dog->GetId());
        }
        // the dog of an injured handler in a car runs to the car
        EXPECT_EQ(dog->HasActions(), c.handlerInjuredInCar);
        // protected while the handler has not been injured
        EXPECT_FLOAT_EQ(dog->mResistance[EMission04::kWolfBite], 100000.0f);
        mGame->SetMission(nullptr);
    }
}

TEST_F(Mission04WolvesTest, ATrapWolfsDogIsCalledOnlyByAFreeHandler)
{
    struct Case
    {
        const char* what;
        bool inCar;
        bool called;
    };
    const Case cases[] = {
        {"the handler outside", false, true},
        {"the handler in a car", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        SpawnPoint(u"WS1");
        // The trap's path and its victim are placed far off, so that the dog, 100 from the wolf,
        // is the one within reach.
        EPath* path = Path(u"WP1", 8000, 8000);
        EPerson* dog = Dog(1100, 1000);
        EPerson* handler = Handler(6000, 6000);
        EPerson* stale = Handler(6500, 6000);
        EMission04& mission = Started();
        mission.OnTrigger(BLWString(u"TW1"), Person(u"victim", 9000, 9000));
        EPerson* wolf = Animal(u"wolf", 1000, 1000);
        mission.OnSpawnedPerson(wolf, &path->GetName());
        // the last pair of the dog counts
        mission.mDogHandlers.push_back({dog->GetId(), stale->GetId()});
        // The order of these two entries is the point of the test: the later one must win over the
        // stale one.
        mission.mDogHandlers.push_back({dog->GetId(), handler->GetId()});
        if (c.inCar)
            handler->SetVehicle(Vehicle(7000, 7000));
        mission.UpdateSpawnedWolves();
        EXPECT_EQ(VictimOf(*wolf), dog->GetId());
        EXPECT_EQ(Queue(*wolf).back(), "EActionWait");
        EXPECT_EQ(handler->HasAction("EActionCallDog"), c.called);
        // The older handler is not used as a substitute, even when the current one sits in a car
        // and cannot call.
        EXPECT_FALSE(stale->HasActions());
        mGame->SetMission(nullptr);
    }
}

// ---- Hints and shot values ----

TEST_F(Mission04WolvesTest, TheFirstAttacksOnADogACivilianAndASquadMemberGiveTheirHints)
{
    EPerson* wolf = Animal(u"WR1", 1000, 1000);
    EPerson* dog = Dog(3000, 3000);
    EPerson* civilian = Person(u"walker", 4000, 3000);
    EPerson* squad = Person(u"unit", 5000, 3000, kPersonRoleSquad);
    EMission04& mission = Started();
    // The level is raised first so that the drop to 0.2 can be seen.
    script::SetMusicLevel(0.7f);
    // the first attack on a civilian plays its hint and lowers the music
    EXPECT_EQ(mission.OnActionStart("EActionWolfAttack", Info(wolf, civilian)), 0);
    EXPECT_EQ(HintCount("HINT_M04_15"), 1);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.2f);
    // The repeats queue up no second hint: the counts below stay at one for the civilian and one
    // for the dog.
    EXPECT_EQ(mission.OnActionStart("EActionWolfAttack", Info(wolf, civilian)), 0);
    EXPECT_EQ(mission.OnActionStart("EActionWolfAttack", Info(wolf, dog)), 0);
    EXPECT_EQ(mission.OnActionStart("EActionWolfAttack", Info(wolf, dog)), 0);
    EXPECT_EQ(HintCount("HINT_M04_15"), 1);
    EXPECT_EQ(HintCount("HINT_M04_09"), 1);
    // another class of action gives nothing
    EXPECT_EQ(mission.OnActionStart("EActionWait", Info(wolf, squad)), 0);

    // The level goes up again, because the hint for the squad member has to lower it on its own.
    script::SetMusicLevel(0.7f);
    mission.OnPersonHit(civilian, EMission04::kWolfBite);
    // A squad member hit by something other than a bite gives no hint, and neither does a bitten
    // civilian. The hint needs both the squad role and the bite.
    mission.OnPersonHit(squad, 2);
    EXPECT_EQ(HintCount("HINT_M04_00"), 0);
    mission.OnPersonHit(squad, EMission04::kWolfBite);
    mission.OnPersonHit(squad, EMission04::kWolfBite);
    EXPECT_EQ(HintCount("HINT_M04_00"), 1);
    EXPECT_FLOAT_EQ(script::GetMusicLevel(), 0.2f);
    mission.OnPersonHit(nullptr, EMission04::kWolfBite);
}

TEST_F(Mission04WolvesTest, TheShotValuesFollowTheShootersCommands)
{
    EPerson* shooter = Person(u"shooter", 1000, 1000, kPersonRoleSquad);
    // This flag is what gives a person the shot damage, and mCanAimedShot below is what gives the
    // aimed range. Each person has one of them, so each value can also be checked as 0 for the
    // other.
    shooter->GetRole()->mCanGetFlashgrenade = 1;
    EPerson* sharpshooter = Person(u"sharpshooter", 1200, 1000, kPersonRoleSquad);
    sharpshooter->GetRole()->mCanAimedShot = 1;
    EPerson* civilian = Person(u"walker", 1400, 1000);
    EPerson* wolf = Animal(u"WR1", 1600, 1000);
    EMission04& mission = Started();
    // any target, a civilian too
    EXPECT_FLOAT_EQ(mission.GetShotDamage(shooter, wolf), 700.0f);
    EXPECT_FLOAT_EQ(mission.GetShotDamage(shooter, civilian), 700.0f);
    EXPECT_FLOAT_EQ(mission.GetShotDamage(sharpshooter, wolf), 0.0f);
    // A missing shooter or target gives 0 instead of being followed.
    EXPECT_FLOAT_EQ(mission.GetShotDamage(shooter, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(mission.GetShotDamage(nullptr, wolf), 0.0f);
    EXPECT_FLOAT_EQ(mission.GetAimedShotRange(sharpshooter, wolf), 250.0f);
    EXPECT_FLOAT_EQ(mission.GetAimedShotRange(shooter, wolf), 0.0f);
    EXPECT_FLOAT_EQ(mission.GetAimedShotRange(sharpshooter, nullptr), 0.0f);
    // The field is changed after the start and the next call returns 123 instead of 700, so the
    // damage is read from it on each call.
    mission.mShooterShotPower = 123.0f;
    EXPECT_FLOAT_EQ(mission.GetShotDamage(shooter, wolf), 123.0f);
}

} // namespace mission04wolvestest
