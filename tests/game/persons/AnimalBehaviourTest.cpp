// What animals do by themselves: resting and roaming, path sounds, flying
// birds' animations, the startled dove, the wolf's prey and the polar
// bear's hunt, with a seeded generator and the sound layer muted or not.

#include "CivilianBehaviourFixture.h"
#include "audio/AHelper.h"
#include "game/actions/EActionFistFight.h"
#include "game/actions/EActionWolfAttack.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/router/ERouteFinder.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLRandom.h"

#include <string>
#include <vector>

namespace
{

// An animal that records the animations it was asked to play.
class RecordingAnimal : public EPerson
{
public:
    using EPerson::EPerson;
    // Stores the name before calling the base, so a request is recorded even when the base does
    // nothing visible with it. The base call keeps the animal's own animation state in step.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        mAnimations.emplace_back(name.GetText());
        EPerson::PlayAnimation(name, looped, immediate, wait);
    }
    std::vector<std::string> mAnimations;
};

// Adds animals, paths, a router with replaceable searches and a sound counter to the civilian
// fixture. The usual pattern is to build an animal, call UpdateBehaviour by hand for each tick,
// and then read its action queue, its recorded animations and the change in the sound count.
class AnimalBehaviourTest : public CivilianBehaviourTest
{
protected:
    void SetUp() override
    {
        CivilianBehaviourTest::SetUp();
        // The fixed seed gives the random draws a known start, so the count ranges checked in the
        // tests do not depend on the run.
        BLSRand(7);
        EGameSound::Create();
        AHelper::Create();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, before the base fixture clears the scene.
        AHelper::Destroy();
        EGameSound::Destroy();
        CivilianBehaviourTest::TearDown();
    }

    RecordingAnimal* AddAnimal(int32_t behaviour, const kit::Vector& at)
    {
        auto* animal = new RecordingAnimal(Prototype(0));
        EXPECT_EQ(mScene->AddActor(animal, false), animal);
        // The role has to be set before Role() is used, because that helper casts whatever role
        // the animal holds at that moment.
        animal->SetRole(kPersonRoleAnimal);
        Role(*animal).mBehaviour = behaviour;
        Place(*animal, at);
        // only what the behaviours play counts
        animal->mAnimations.clear();
        return animal;
    }
    static PersonRoleAnimal& Role(EPerson& animal)
    {
        // The cast is unchecked, so it is valid only for an actor that was given kPersonRoleAnimal
        // first.
        return *static_cast<PersonRoleAnimal*>(animal.GetRole());
    }
    EPerson* AddPerson(int32_t role, const kit::Vector& at)
    {
        auto* person = new EPerson(Prototype(0));
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        Place(*person, at);
        return person;
    }
    // A path the animal walks along.
    void PutOnPath(EPerson& animal, const char16_t* name = u"walk")
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        // The centre line runs 5000 along x from the origin. Each lane gets a single point, 10
        // apart in y.
        path->GetCentreLine().AddPoint(kit::Vector(0, 0, 0), false);
        path->GetCentreLine().AddPoint(kit::Vector(5000, 0, 0), false);
        path->GetLane().AddPoint(kit::Vector(0, 0, 0), false);
        path->GetOppositeLane().AddPoint(kit::Vector(0, 10, 0), false);
        // The name is stored on the animal as well as the path. The wolf test depends on this: it
        // drops the path pointer and later has to find the path again by name.
        animal.mPathName = BLWString(name);
        animal.AssignPath(path, 1, 0.0f, 0);
        // A fatal assertion in a helper leaves just the helper, so the calling test would still
        // run on after a failure here.
        ASSERT_EQ(animal.mCurrentPath, path);
    }
    // Every free-position search finds the asked point; free spots too.
    static void OpenGround()
    {
        ERouteFinder* finder = ERouteFinder::GetInstance();
        // The lambda returns true without touching the position reference, which is what makes the
        // asked point the found one. The searches stay in place until a test sets others.
        finder->SetFreePositionSearch([](EActor*, kit::Vector&, float, float, int32_t, const EActor*)
                                      { return true; });
        finder->SetFreeSpotSearch([](EActor*, kit::Vector&, float, int32_t) { return true; });
    }
    // A running total, not a per-animal count. Tests read it before and after a step and compare
    // the two.
    static int32_t Sounds() { return EGameSound::GetInstance()->GetCounter(); }
    static void PushWait(EPerson& person) { person.PushAction<EActionWait>(0, 5.0f); }
    static void Mute(bool on) { AHelper::GetInstance()->Suspend(on); }
};

TEST_F(AnimalBehaviourTest, IdleKindsStandStillAndSomeStillYelpWhenInjured)
{
    OpenGround();
    struct Case
    {
        int32_t behaviour;
        bool yelps;
    };
    // Kinds 6, 7 and 12 are in the table just for the injured sound. The idle loop below skips
    // them.
    for (const Case& c : {Case{0, false}, Case{4, true}, Case{14, true}, Case{15, true}, Case{6, false},
                          Case{7, false}, Case{12, true}})
    {
        SCOPED_TRACE(c.behaviour);
        RecordingAnimal* animal = AddAnimal(c.behaviour, kit::Vector(1000, 1000, 0));
        if (c.behaviour == 0 || c.behaviour == 4 || c.behaviour == 14 || c.behaviour == 15)
        {
            const int32_t before = Sounds();
            // One quiet tick would prove little where behaviour is drawn at random, so 2000 ticks
            // give a rare action, animation or sound the chance to show up.
            for (int32_t tick = 0; tick < 2000; ++tick)
                Role(*animal).UpdateBehaviour();
            EXPECT_FALSE(animal->HasActions());
            EXPECT_TRUE(animal->mAnimations.empty());
            EXPECT_EQ(Sounds(), before);
        }
        // the injured sound ignores the mute flag
        Mute(true);
        // Counted afresh after the idle loop, so the difference below comes from the injured sound
        // alone.
        const int32_t before = Sounds();
        Role(*animal).PlayInjuredSound();
        EXPECT_EQ(Sounds() != before, c.yelps);
        Mute(false);
        // Removes the animal before the next case puts another one on the same spot.
        mScene->DestroyActor(animal);
    }
}

TEST_F(AnimalBehaviourTest, FlyingBirdsSwitchTheirAnimationAtTheirRate)
{
    // 20 ticks a second: a crow or seagull draws one of 180 values a tick,
    // a dove one of 100; two of them switch
    struct Case
    {
        int32_t behaviour;
        int32_t period;
    };
    for (const Case& c : {Case{7, 180}, Case{8, 100}, Case{9, 180}})
    {
        SCOPED_TRACE(c.behaviour);
        RecordingAnimal* bird = AddAnimal(c.behaviour, kit::Vector(1000, 1000, 800));
        // With two switching values per period, 200 periods should give about 400 switches. For
        // period 180 that is 36000 ticks, and the bounds below work out at 300 and 500.
        constexpr int32_t kRounds = 200;
        for (int32_t tick = 0; tick < c.period * kRounds; ++tick)
            Role(*bird).UpdateBehaviour();
        int32_t flying = 0;
        int32_t gliding = 0;
        for (const std::string& name : bird->mAnimations)
        {
            flying += name == "flying";
            gliding += name == "gliding";
        }
        // The two names together must account for every recorded request, so a third animation
        // would fail here.
        EXPECT_EQ(flying + gliding, static_cast<int32_t>(bird->mAnimations.size()));
        EXPECT_GT(flying, 0);
        EXPECT_GT(gliding, 0);
        // about twice per period
        EXPECT_GT(flying + gliding, kRounds * 2 * 3 / 4);
        EXPECT_LT(flying + gliding, kRounds * 2 * 5 / 4);
        // birds never roam
        EXPECT_FALSE(bird->HasActions());
        mScene->DestroyActor(bird);
    }
}

TEST_F(AnimalBehaviourTest, AGroundAnimalOnAPathOnlyMakesPathSoundsWhileTheGrazerRoams)
{
    OpenGround();
    RecordingAnimal* cow = AddAnimal(3, kit::Vector(1000, 1000, 0));
    PutOnPath(*cow);
    RecordingAnimal* grazer = AddAnimal(6, kit::Vector(1500, 1000, 0));
    PutOnPath(*grazer, u"meadow");
    // Less than one tick of 0.05 seconds, so the single update below runs the countdown out.
    Role(*cow).mSoundTimer = 0.01f;
    const int32_t before = Sounds();
    Role(*cow).UpdateBehaviour();
    Role(*grazer).UpdateBehaviour();
    // Both animals were updated but the count rises by one, so the grazer adds no path sound of
    // its own.
    EXPECT_EQ(Sounds(), before + 1);
    // the countdown starts again at 14 + r mod 27
    EXPECT_GE(Role(*cow).mSoundTimer, 14.0f);
    // The remainder r lies between 0 and 26, so the new countdown is between 14 and 40 and stays
    // below 41.
    EXPECT_LT(Role(*cow).mSoundTimer, 41.0f);
    EXPECT_FALSE(cow->HasActions());
    EXPECT_TRUE(grazer->HasActions());
    // Roaming has two outcomes: a walk, which sets mMoving to 1, or a rest, which plays exactly
    // one animation.
    EXPECT_TRUE(Role(*grazer).mMoving == 1 || grazer->mAnimations.size() == 1u);
}

TEST_F(AnimalBehaviourTest, RoamingRestsOrWalksToAFreePointInsideTheBounds)
{
    RecordingAnimal* sheep = AddAnimal(2, kit::Vector(1000, 1000, 0));
    // no free position anywhere: only rests are ordered
    ERouteFinder::GetInstance()->SetFreePositionSearch(
        [](EActor*, kit::Vector&, float, float, int32_t, const EActor*) { return false; });
    int32_t rests = 0;
    for (int32_t round = 0; round < 40; ++round)
    {
        // Roam refuses an animal that has actions, so without this the first ordered rest would
        // block the later rounds.
        sheep->ClearActions();
        const bool ordered = Role(*sheep).Roam();
        if (ordered)
        {
            ++rests;
            EXPECT_EQ(Role(*sheep).mMoving, 0);
            EXPECT_EQ(Classes(*sheep), std::vector<std::string>{"EActionWait"});
        }
        else
        {
            EXPECT_FALSE(sheep->HasActions());
        }
    }
    // The accepted range is 11 to 29 of 40 rounds, centred on about half of them resting. The
    // other rounds try a walk, find no free position and order nothing.
    EXPECT_GT(rests, 10);
    EXPECT_LT(rests, 30);

    // a busy animal is left alone
    sheep->ClearActions();
    PushWait(*sheep);
    EXPECT_FALSE(Role(*sheep).Roam());

    // with open ground the walks go within 500 of the animal, and a bound
    // that holds nothing refuses every walk
    OpenGround();
    int32_t walks = 0;
    for (int32_t round = 0; round < 40; ++round)
    {
        sheep->ClearActions();
        if (Role(*sheep).Roam() && Role(*sheep).mMoving == 1)
        {
            ++walks;
            // A walk is at least one movement action followed by a closing wait, so the animal
            // pauses where it arrives.
            EXPECT_GE(Classes(*sheep).size(), 2u);
            EXPECT_EQ(Classes(*sheep).back(), "EActionWait");
        }
    }
    EXPECT_GT(walks, 10);
    EPolygon& bounds = mScene->GetMapBoundary();
    // The triangle starts at 5000, 5000 while the sheep stands at 1000, 1000. A walk of up to 500
    // cannot get near it, so every walk target falls outside.
    for (const auto& [x, y] : {std::pair{5000.0f, 5000.0f}, {6000.0f, 5000.0f}, {6000.0f, 6000.0f}})
        bounds.AddPoint(x, y, 0.0f, false);
    for (int32_t round = 0; round < 40; ++round)
    {
        sheep->ClearActions();
        if (Role(*sheep).Roam())
        {
            // Rests need no target point and may still be ordered, so the check is that whatever
            // was ordered is not a walk.
            EXPECT_EQ(Role(*sheep).mMoving, 0) << round;
        }
    }
    bounds.Clear();
}

TEST_F(AnimalBehaviourTest, TheDoveOnTheGroundShiesFromTheFirstPersonThatIsNoAnimal)
{
    RecordingAnimal* dove = AddAnimal(11, kit::Vector(1000, 1000, 0));
    // The cat is 30 away and the walker 50, so the nearer one has to be passed over because of its
    // role and not its distance.
    RecordingAnimal* cat = AddAnimal(1, kit::Vector(1030, 1000, 0));
    Role(*dove).UpdateBehaviour();
    EXPECT_FALSE(dove->HasDangerOfKind(5));

    EPerson* walker = AddPerson(kPersonRoleCivilian, kit::Vector(1050, 1000, 0));
    Role(*dove).UpdateBehaviour();
    ASSERT_TRUE(dove->HasDangerOfKind(5));
    bool fromWalker = false;
    for (int32_t index = 0; index < dove->GetDangerCount(); ++index)
    {
        PersonDanger danger;
        dove->GetDanger(index, danger);
        // Type and source must match in the same entry. The loop goes through all entries because
        // the dove may hold other dangers too.
        fromWalker = fromWalker || (danger.mType == 5 && danger.mSourceId == walker->GetId());
        EXPECT_NE(danger.mSourceId, cat->GetId());
    }
    EXPECT_TRUE(fromWalker);
}

TEST_F(AnimalBehaviourTest, TheWolfAttacksTheFirstFitPreyNearItsPath)
{
    RecordingAnimal* wolf = AddAnimal(10, kit::Vector(1000, 1000, 0));
    PutOnPath(*wolf);
    // ignored: another wolf, a rescue dog, an injured person, one standing
    // where animals cannot walk
    AddAnimal(10, kit::Vector(1050, 1000, 0));
    RecordingAnimal* dog = AddAnimal(13, kit::Vector(1060, 1000, 0));
    Role(*dog).mIsRescueDog = 1;
    EPerson* injured = AddPerson(kPersonRoleCivilian, kit::Vector(1070, 1000, 0));
    injured->mLifeState = 1;
    EPerson* onIce = AddPerson(kPersonRoleCivilian, kit::Vector(1080, 1000, 0));
    // The ignored actors stand 10 apart in x, so comparing x with 1080 blocks this one person for
    // movement class 13 and leaves the rest of the ground walkable.
    ERouteFinder::GetInstance()->SetSpeedFactorQuery(
        [onIce](int32_t movementClass, const kit::Vector& at)
        { return movementClass == 13 && at.x == onIce->GetPosition().x ? 0.0f : 1.0f; });
    Role(*wolf).UpdateBehaviour();
    EXPECT_FALSE(wolf->HasActions());
    EXPECT_NE(wolf->mCurrentPath, nullptr);

    // At 200 away the prey is farther than all the ignored ones, so choosing by distance alone
    // would give a different victim.
    EPerson* prey = AddPerson(kPersonRoleCivilian, kit::Vector(1200, 1000, 0));
    Role(*wolf).UpdateBehaviour();
    // The attack takes the wolf off its path. Until then, with no fit prey, the path was kept.
    EXPECT_EQ(wolf->mCurrentPath, nullptr);
    auto* attack = Find<EActionWolfAttack>(*wolf, "EActionWolfAttack");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->GetVictimId(), prey->GetId());
    // the wolf's form: no dog sounds, not until dead, a quarter a bite
    EXPECT_FALSE(attack->HasDogSounds());
    EXPECT_FALSE(attack->IsUntilDead());
    EXPECT_FLOAT_EQ(attack->GetDamageFactor(), 0.25f);
    EXPECT_FLOAT_EQ(attack->GetBiteTimer(), 1.0f);
    EXPECT_EQ(Classes(*wolf).back(), "EActionWait");

    // done with it, the wolf takes its path again by name
    wolf->ClearActions();
    // The prey is still within reach, but a wolf without a path uses this update to go back to the
    // one named in mPathName.
    Role(*wolf).UpdateBehaviour();
    EXPECT_NE(wolf->mCurrentPath, nullptr);
}

TEST_F(AnimalBehaviourTest, AWaitingWolfOnItsPathAttacksNobody)
{
    RecordingAnimal* wolf = AddAnimal(10, kit::Vector(1000, 1000, 0));
    PutOnPath(*wolf);
    AddPerson(kPersonRoleCivilian, kit::Vector(1100, 1000, 0));
    // The person 100 away would be fit prey, as the test above shows, so the wait in the queue is
    // what holds the wolf back.
    PushWait(*wolf);
    Role(*wolf).UpdateBehaviour();
    EXPECT_EQ(wolf->FindAction("EActionWolfAttack"), nullptr);
}

TEST_F(AnimalBehaviourTest, ThePolarBearHuntsTheNearestAndTurnsOnItsShooter)
{
    RecordingAnimal* bear = AddAnimal(12, kit::Vector(1000, 1000, 0));
    // too far, in a house, on another floor, an animal: none is prey
    AddPerson(kPersonRoleCivilian, kit::Vector(1000, 3600, 0));
    EPerson* housed = AddPerson(kPersonRoleCivilian, kit::Vector(1100, 1000, 0));
    housed->mHouseId = 77;
    AddPerson(kPersonRoleCivilian, kit::Vector(1000, 1100, 400));
    AddAnimal(2, kit::Vector(1050, 1050, 0));
    // The farther person, 800 away, is added before the one at 500, so taking the first match
    // would pick the wrong one.
    EPerson* far = AddPerson(kPersonRoleSquad, kit::Vector(1800, 1000, 0));
    EPerson* near = AddPerson(kPersonRoleCivilian, kit::Vector(1500, 1000, 0));

    Role(*bear).UpdateBehaviour();
    EXPECT_EQ(Role(*bear).mTargetId, near->GetId());
    auto* chase = bear->FindAction("EActionFindPath");
    ASSERT_NE(chase, nullptr);
    EXPECT_FLOAT_EQ(Role(*bear).mTargetPosition.x, 1500.0f);

    // a shot from the far one turns the bear on it at once
    bear->OnDanger(2, 50.0f, far);
    Role(*bear).UpdateBehaviour();
    EXPECT_EQ(Role(*bear).mTargetId, far->GetId());
}

TEST_F(AnimalBehaviourTest, ThePolarBearFightsOnlyCloseAndNeverQueuesASecondFight)
{
    RecordingAnimal* bear = AddAnimal(12, kit::Vector(1000, 1000, 0));
    // Centres 100 apart leave a gap of 80 between the boxes, so the bear picks its target but does
    // not fight yet.
    EPerson* prey = AddPerson(kPersonRoleSquad, kit::Vector(1100, 1000, 0));
    Role(*bear).UpdateBehaviour();
    ASSERT_EQ(Role(*bear).mTargetId, prey->GetId());
    EXPECT_EQ(bear->FindAction("EActionFistFight"), nullptr);

    // within a gap of 20 (the boxes are 20 wide: centres 35 apart)
    Place(*prey, kit::Vector(1035, 1000, 0));
    const int32_t before = Sounds();
    Role(*bear).UpdateBehaviour();
    auto* fight = Find<EActionFistFight>(*bear, "EActionFistFight");
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->GetTargetId(), prey->GetId());
    EXPECT_FLOAT_EQ(fight->GetStrength(), 1.0f);
    EXPECT_FALSE(fight->IsStreetFight());
    EXPECT_EQ(Sounds(), before + 1);
    const size_t queued = Classes(*bear).size();
    Role(*bear).UpdateBehaviour();
    // The fight is already queued, so a further update at the same distance must leave the queue
    // length unchanged.
    EXPECT_EQ(Classes(*bear).size(), queued);

    // a prey that is gone ends the hunt
    bear->ClearActions();
    PushWait(*bear);
    mScene->DestroyActor(prey);
    Role(*bear).UpdateBehaviour();
    // The target is held by id, and -1 stands for none. The bear is busy waiting here, so the
    // reset does not depend on an empty queue.
    EXPECT_EQ(Role(*bear).mTargetId, -1);
}

TEST_F(AnimalBehaviourTest, CountdownsRunWhileMutedAndFireWhenSoundReturns)
{
    RecordingAnimal* bear = AddAnimal(12, kit::Vector(1000, 1000, 0));
    PutOnPath(*bear);
    // At 20 ticks a second this runs out after about four ticks, well inside the 20 below. The
    // countdown then keeps going below zero and is not restarted while muted.
    Role(*bear).mSoundTimer = 0.2f;
    Mute(true);
    const int32_t before = Sounds();
    for (int32_t tick = 0; tick < 20; ++tick)
        Role(*bear).UpdateBehaviour();
    EXPECT_EQ(Sounds(), before);
    EXPECT_LT(Role(*bear).mSoundTimer, 0.0f);

    Mute(false);
    Role(*bear).UpdateBehaviour();
    // One sound follows and not one for each muted tick, because firing restarts the countdown at
    // a value from 8 up to 33.
    EXPECT_EQ(Sounds(), before + 1);
    EXPECT_GE(Role(*bear).mSoundTimer, 8.0f);
    EXPECT_LT(Role(*bear).mSoundTimer, 33.0f);
}

TEST_F(AnimalBehaviourTest, ARescueDogInAnAnimalRoleRunsAtFour)
{
    // Four different kinds give the same speed, so the rescue dog flag takes precedence over the
    // behaviour number.
    for (int32_t behaviour : {1, 10, 14, 15})
    {
        RecordingAnimal* animal = AddAnimal(behaviour, kit::Vector(1000, 1000, 0));
        Role(*animal).mIsRescueDog = 1;
        EXPECT_FLOAT_EQ(Role(*animal).GetSpeed(), 4.0f) << behaviour;
        mScene->DestroyActor(animal);
    }
}

} // namespace
