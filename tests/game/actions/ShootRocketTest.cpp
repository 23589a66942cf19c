// The rocket launcher sequence: arming, the launch after the delay (a delay
// of 0 launches on the next update), the rocket and trails on the path,
// the effects, the impact by box, a save during the flight that resumes
// the box test, the record with and without a mission, damaged records.

#include "CombatTestFixture.h"
#include "game/actions/EActionShootRocket.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPath.h"
#include "game/objects/EObject.h"
#include "platform/kit/KitGame.h"
#include "render/GameEntities.h"

#include <string>
#include <vector>

namespace shootrockettest
{

using combattest::CombatPerson;
using combattest::CombatTest;

// An object that records what it plays.
class Prop : public EObject
{
public:
    // Only the name is kept and the base class is not called, so a test can check the order of
    // animations without a model that plays them.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        (void)looped;
        (void)immediate;
        (void)wait;
        played.emplace_back(name.GetText());
    }
    std::vector<std::string> played;
};

// Fixture with everything a shot refers to: shooter, launcher, rocket, target, flight path and the
// effect objects, gathered by id in mSetUp. A test may change mSetUp, then calls Push() and
// updates the action by hand. The rocket does not fly by itself here; HitTheTarget() puts it where
// the impact is due.
class ShootRocketTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        mShooter = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleGangster);
        mLauncher = AddProp(kit::Vector(20.0f, 0.0f, 0.0f), false);
        mRocket = AddProp(kit::Vector(30.0f, 0.0f, 100.0f), true);
        // The rocket starts hidden, so seeing it later proves that the launch showed it.
        mRocket->Hide();
        mTarget = AddProp(kit::Vector(3000.0f, 0.0f, 0.0f), false);
        mPath = static_cast<EPath*>(mScene->CreatePath());
        // The centre line and both lanes get the same two points, from the rocket's start to the
        // target, so the route is the same whichever line is followed.
        for (EPolygon* line : {&mPath->GetCentreLine(), &mPath->GetLane(), &mPath->GetOppositeLane()})
        {
            line->AddPoint(kit::Vector(30, 0, 100), false);
            line->AddPoint(kit::Vector(3000, 0, 0), false);
        }
        // 9999 here and 9998 below are ids without an object. One stands last in its list and the
        // other first, so the action has to pass over a missing object at either end and still
        // handle the real one.
        mSetUp.mTrailObjects = {AddProp(kit::Vector(30.0f, 0.0f, 100.0f), true)->GetId(), 9999};
        mSetUp.mLaunchEffectObjects = {AddProp(kit::Vector(25.0f, 0.0f, 100.0f), true)->GetId()};
        mSetUp.mImpactEffectObjects = {9998, AddProp(kit::Vector(3000.0f, 0.0f, 0.0f), true)->GetId()};
        mSetUp.mRocket = mRocket->GetId();
        mSetUp.mTarget = mTarget->GetId();
        mSetUp.mLauncher = mLauncher->GetId();
        mSetUp.mFlightPath = mPath->GetId();
        // The effects are stopped before the shot, so one that runs later was started by the
        // action. The ids without an object are skipped here as well.
        for (const int32_t id : mSetUp.mTrailObjects)
            if (EGenericObject* trail = mScene->GetGenericObject(id))
                trail->StopParticleEffect();
        for (const int32_t id : mSetUp.mImpactEffectObjects)
            if (EGenericObject* effect = mScene->GetGenericObject(id))
                effect->StopParticleEffect();
        for (const int32_t id : mSetUp.mLaunchEffectObjects)
            if (EGenericObject* effect = mScene->GetGenericObject(id))
                effect->StopParticleEffect();
    }
    // A prop in the scene and its grid, with an emitter that runs a particle
    // effect when asked.
    Prop* AddProp(const kit::Vector& at, bool emitter)
    {
        auto* prop = new Prop();
        EXPECT_EQ(mScene->AddActor(prop, false), prop);
        Place(*prop, at, 10.0f, 20.0f);
        // what it played when it was made
        prop->played.clear();
        if (emitter)
        {
            // The emitter class has to be registered before an entity can be created by its name.
            EXPECT_TRUE(GameEntityClassesRegistered());
            kit::Entity* entity = kit::GetGame().CreateEntity("Emitter_cl", at, nullptr, "");
            if (Emitter* holder = AsEmitter(entity))
                holder->SetParticleEffect(ParticleManager::GetInstance()->CreateEffect("rocket"));
            prop->SetEntity(entity);
        }
        return prop;
    }
    // A missing object or one without an effect also counts as not running, so a false result
    // alone does not prove that the object exists.
    bool Running(int32_t id) const
    {
        const EGenericObject* object = mScene->GetGenericObject(id);
        const ParticleEffect* effect = object != nullptr ? object->GetParticleEffect() : nullptr;
        return effect != nullptr && !effect->IsStopped();
    }
    // The set-up is handed over at this moment, so changes a test wants in mSetUp have to be made
    // before the call.
    EActionShootRocket* Push(float delay)
    {
        return mShooter->PushAction<EActionShootRocket>(0, delay, mSetUp);
    }
    // Updates until the launch; the number of updates it took.
    static int32_t UpdatesToLaunch(EActionShootRocket& shot)
    {
        // Counting starts at 1, so the result is the number of calls made, including the one that
        // launches; -1 means no launch within 100 updates.
        for (int32_t n = 1; n <= 100; ++n)
        {
            EXPECT_EQ(shot.Update(), kActionRunning);
            if (shot.GetPhase() == 1)
                return n;
        }
        return -1;
    }
    // The rocket is moved to ten units short of the target's centre, close enough for the two
    // boxes to meet.
    void HitTheTarget() { Place(*mRocket, kit::Vector(2990.0f, 0.0f, 5.0f), 10.0f, 20.0f); }

    CombatPerson* mShooter = nullptr;
    Prop* mLauncher = nullptr;
    Prop* mRocket = nullptr;
    Prop* mTarget = nullptr;
    EPath* mPath = nullptr;
    EShootRocketSetUp mSetUp;
};

TEST_F(ShootRocketTest, ArmsThenLaunchesOnceTheDelayIsExceeded)
{
    const float tick = TickSeconds();
    for (const float delay : {0.0f, 1.0f, 1.2f})
    {
        SCOPED_TRACE(delay);
        mShooter->ClearActions();
        EActionShootRocket* shot = Push(delay);
        ASSERT_NE(shot, nullptr);
        // the first update after arming whose timer exceeds the delay
        int32_t expected = 2;
        // The first update arms and adds no time, so after n updates the timer shows (n - 1)
        // ticks. With a tick of 0.5 s, a delay of 0 launches on update 2. A delay of 1.0 needs
        // update 4, because 1.0 s on update 3 only equals it, and 1.2 is also passed on update 4
        // at 1.5 s.
        while (static_cast<float>(expected - 1) * tick <= delay)
            ++expected;
        EXPECT_EQ(UpdatesToLaunch(*shot), expected);
    }
}

TEST_F(ShootRocketTest, TheSequenceFromArmingToTheImpact)
{
    EActionShootRocket* shot = Push(0.0f);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Update(), kActionRunning);
    // Arming is over after a single update; what follows is only the wait for the delay.
    EXPECT_FALSE(shot->IsArming());
    EXPECT_EQ(mShooter->played, (std::vector<std::string>{"rocketlauncher_arming"}));
    EXPECT_EQ(mLauncher->played, (std::vector<std::string>{"arming"}));
    // The shooter's link field holds the id of the target here, although its name speaks of a
    // vehicle.
    EXPECT_EQ(mShooter->mLinkedVehicleId, mTarget->GetId());
    EXPECT_TRUE(mRocket->IsHidden());

    // With a delay of 0 the first tick on the timer already exceeds it, so this update launches.
    EXPECT_EQ(shot->Update(), kActionRunning);
    EXPECT_EQ(shot->GetPhase(), 1);
    EXPECT_EQ(mShooter->played.back(), "rocketlauncher_fire");
    EXPECT_EQ(mLauncher->played.back(), "fire");
    EXPECT_FALSE(mRocket->IsHidden());
    EXPECT_EQ(mRocket->mCurrentPath, mPath);
    auto* trail = mScene->GetGenericObject(mSetUp.mTrailObjects[0]);
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(Running(trail->GetId()));
    EXPECT_EQ(trail->mCurrentPath, mPath);
    // The trail follows the same path as the rocket, but its current action is a wait of 0.02 s,
    // which holds it back a little behind.
    auto* pause = dynamic_cast<EActionWait*>(trail->GetCurrentAction());
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(pause->GetDuration(), 0.02f);
    EXPECT_TRUE(Running(mSetUp.mLaunchEffectObjects[0]));
    // Index 1 is the real impact object; index 0 is the id without an object and would never count
    // as running.
    EXPECT_FALSE(Running(mSetUp.mImpactEffectObjects[1]));

    // flying: the shooter idles once its animation has finished
    mShooter->finished = true;
    EXPECT_EQ(shot->Update(), kActionRunning);
    EXPECT_EQ(mShooter->played.back(), "idle");
    HitTheTarget();
    // The update that finds the boxes touching does the whole ending: it hides the rocket, starts
    // the impact effect and stops the trail.
    EXPECT_EQ(shot->Update(), kActionDone);
    EXPECT_TRUE(mRocket->IsHidden());
    EXPECT_TRUE(Running(mSetUp.mImpactEffectObjects[1]));
    EXPECT_FALSE(Running(trail->GetId()));
}

TEST_F(ShootRocketTest, WithoutRocketOrTargetNothingShowsAndTheFlightNeverEnds)
{
    // The target prop stays in the scene; only the id given to the action leads nowhere.
    mSetUp.mTarget = 12345;
    EActionShootRocket* shot = Push(0.0f);
    ASSERT_NE(shot, nullptr);
    // The phase still changes on time, so a missing target suppresses what the launch shows but
    // not the sequence itself.
    EXPECT_EQ(UpdatesToLaunch(*shot), 2);
    EXPECT_TRUE(mRocket->IsHidden());
    EXPECT_FALSE(Running(mSetUp.mTrailObjects[0]));
    EXPECT_EQ(mShooter->mLinkedVehicleId, -1);
    // The same position ends the flight in the other tests. Without a target there is no box to
    // test against, so the action keeps running until something else stops it.
    HitTheTarget();
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(shot->Update(), kActionRunning);
}

TEST_F(ShootRocketTest, ASaveDuringTheFlightResumesTheBoxTest)
{
    EActionShootRocket* shot = Push(0.0f);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(UpdatesToLaunch(*shot), 2);
    // Saved after the launch and before the impact, so the reader has to continue in the middle of
    // the flight.
    const std::string record = SaveRecordOf(*shot);

    EActionShootRocket loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, record));
    EXPECT_EQ(loaded.GetOwner(), mShooter);
    EXPECT_EQ(loaded.GetPhase(), 1);
    EXPECT_FALSE(loaded.IsArming());
    EXPECT_FLOAT_EQ(loaded.GetTimer(), shot->GetTimer());
    EXPECT_EQ(loaded.GetSetUp().mTrailObjects, mSetUp.mTrailObjects);
    EXPECT_EQ(loaded.GetSetUp().mLaunchEffectObjects, mSetUp.mLaunchEffectObjects);
    EXPECT_EQ(loaded.GetSetUp().mImpactEffectObjects, mSetUp.mImpactEffectObjects);
    EXPECT_EQ(loaded.GetSetUp().mFlightPath, mPath->GetId());
    // One update with the rocket still away from the target, so the end that follows comes from
    // the box test and not from the loading.
    EXPECT_EQ(loaded.Update(), kActionRunning);
    HitTheTarget();
    EXPECT_EQ(loaded.Update(), kActionDone);
    EXPECT_TRUE(mRocket->IsHidden());
}

TEST_F(ShootRocketTest, TheRecordIsTheSameWithAndWithoutAMission)
{
    EActionShootRocket* shot = Push(2.5f);
    ASSERT_NE(shot, nullptr);
    const std::string withMission = SaveRecordOf(*shot);
    mGame->SetMission(nullptr);
    // The fixture's own pointer is cleared as well, so it agrees with the game that there is no
    // mission.
    mMission = nullptr;
    const std::string withoutMission = SaveRecordOf(*shot);
    EXPECT_EQ(withMission, withoutMission);

    // after the common part: delay, arming, then each list as a count and
    // its identifiers
    const size_t common = CommonRecordSize(*shot);
    RecordBytes expected;
    // The delay takes four bytes and the arming flag one, then comes the trail list with its count
    // of 2. The id 9999 is written as it stands, although no object has it.
    expected.Float(2.5f)
        .Byte(1)
        .Int(2)
        .Int(mSetUp.mTrailObjects[0])
        .Int(9999)
        .Int(1)
        .Int(mSetUp.mLaunchEffectObjects[0]);
    expected.Int(mRocket->GetId()).Int(mTarget->GetId()).Int(mLauncher->GetId());
    // After the impact list and the path come the timer and the phase, both still zero because the
    // action was never updated.
    expected.Int(2).Int(9998).Int(mSetUp.mImpactEffectObjects[1]).Int(mPath->GetId()).Float(0.0f).Int(0);
    EXPECT_EQ(withoutMission.substr(common), expected.Str());

    EActionShootRocket loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, withoutMission));
    EXPECT_FLOAT_EQ(loaded.GetDelay(), 2.5f);
    EXPECT_TRUE(loaded.IsArming());
    EXPECT_EQ(loaded.GetSetUp().mRocket, mRocket->GetId());
    EXPECT_EQ(loaded.GetSetUp().mTarget, mTarget->GetId());
    EXPECT_EQ(loaded.GetSetUp().mLauncher, mLauncher->GetId());
}

TEST_F(ShootRocketTest, DamagedRecordsFailAndLeaveTheAction)
{
    EActionShootRocket* shot = Push(1.0f);
    ASSERT_NE(shot, nullptr);
    const std::string record = SaveRecordOf(*shot);
    const size_t common = CommonRecordSize(*shot);
    // The delay (4 bytes) and the arming flag (1 byte) stand before the count of the trail list.
    const size_t firstCount = common + 5;
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // The cuts start where the common part ends, so the failure must come from the action's own
    // fields. These take 61 bytes, so steps of 3 give cuts at 0, 3 and so on up to 60, some
    // between fields and some inside one.
    for (size_t cut = common; cut < record.size(); cut += 3)
        cases.push_back({"cut short", record.substr(0, cut)});
    // a count far beyond the bytes left, and a negative one
    for (const int32_t count : {0x7fffffff, -1, 1000})
    {
        std::string bytes = record;
        RecordBytes value;
        value.Int(count);
        // Four bytes replace four, so the record keeps its length and only the count is wrong.
        // After the count 52 bytes remain, room for 13 integers, so even 1000 is far too many.
        bytes.replace(firstCount, 4, value.Str());
        cases.push_back({"huge count", bytes});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActionShootRocket loaded;
        EXPECT_FALSE(ReadSaveRecord(loaded, c.bytes));
        // A cut 18 bytes into the own part comes after a complete trail list, and still the list
        // must be empty. Values may therefore be taken over only once the whole record has been
        // read.
        EXPECT_TRUE(loaded.GetSetUp().mTrailObjects.empty());
        EXPECT_EQ(loaded.GetSetUp().mRocket, -1);
    }
}

} // namespace shootrockettest
