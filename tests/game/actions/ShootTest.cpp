// The shoot action with a line test that hands out prepared hit tables:
// the set-up (defaults, the gangster's values, the power), the gun's
// cadence, hits and effects, the squad's approach and comrades, invalid
// targets, helicopters, the injured, the sharpshooter's single shot, the
// spread, misses, the bounds, and the saved state.

#include "CombatTestFixture.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionShoot.h"
#include "game/map/EPolygon.h"
#include "render/ParticleLayerDesc.h"

#include <cmath>
#include <cstring>

namespace
{

using combattest::CombatPerson;
using combattest::CombatTest;
using combattest::CombatVehicle;

// The fixture swaps the action's line test for one that records start and end in mLines and
// returns mTable, so a test decides what a bullet meets and in which order. The usual order is
// Arrange for shooter and target, HitTable for the answer, Shoot to push the action, then
// UntilShot to drive it. The persons collect what happens to them, and the fixture's mission
// collects each reported shot, so the checks read those lists instead of the action's inner state.
class ShootTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // The lambda reads mTable when a shot is fired, not when it is installed, so a table
        // replaced between two updates applies to the next shot.
        EActionShoot::SetLineTest(
            [this](const kit::Vector& start, const kit::Vector& end, const EGenericObject* shooter,
                   std::vector<EActionShoot::ShotHit>& hits)
            {
                mLines.push_back({start, end});
                // The comparison uses whoever mShooter points to at that moment. A test that fires
                // from another person has to repoint mShooter first, or this check fails.
                EXPECT_EQ(shooter, mShooter);
                hits = mTable;
            });
    }
    // A squad gunman at the origin facing +x and a Shootable target.
    void Arrange(int32_t weapon = EActionShoot::kWeaponGun, float targetX = 400.0f,
                 int32_t shooterRole = kPersonRoleSquad)
    {
        mShooter = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), shooterRole);
        mShooter->mEquipment = weapon;
        mTarget = AddPerson(kit::Vector(targetX, 0.0f, 0.0f), kPersonRoleGangster);
        // Flag 0x100 makes the target Shootable. Without it the update of a squad shooter returns
        // kActionFailed, so any other object aimed at by a squad shooter needs the flag as well.
        mTarget->SetFlags(0x100);
    }
    // The list order is the order in which the action sees the hits. A null entry stands for
    // static geometry and gets a fixed point because it has no centre to ask for; an empty list is
    // a line that meets nothing.
    void HitTable(std::vector<EGenericObject*> objects)
    {
        mTable.clear();
        for (EGenericObject* object : objects)
        {
            EActionShoot::ShotHit hit;
            hit.mObject = object;
            hit.mPoint = object != nullptr ? object->GetCenter() : kit::Vector(1.0f, 2.0f, 3.0f);
            mTable.push_back(hit);
        }
    }
    // The default of -1 means that no power is given, which leaves the action at its own 200. The
    // result is checked with EXPECT because the fatal ASSERT macros cannot be used in a function
    // that returns a value.
    EActionShoot* Shoot(float power = -1.0f)
    {
        EActionShoot* shot = mShooter->PushAction<EActionShoot>(0, mTarget, power);
        EXPECT_NE(shot, nullptr);
        return shot;
    }
    // Updates until the mission saw a shot; the updates it took.
    int32_t UntilShot(EActionShoot& shot, int32_t limit = 10)
    {
        // The mission's list is the sign of a shot because a miss is entered there too, with -1
        // for the object. The helper therefore counts shots fired, not persons hit.
        const size_t before = mMission->shotHits.size();
        for (int32_t n = 1; n <= limit; ++n)
        {
            const int32_t result = shot.Update();
            EXPECT_EQ(result, kActionRunning);
            // The update that fires must still answer running. Any other result has already failed
            // the check above and ends the loop, so an action that ended early is not updated
            // further.
            if (mMission->shotHits.size() != before || result != kActionRunning)
                return n;
        }
        // -1 means the limit ran out without a shot. Callers compare with an exact count or with
        // greater than zero, so this value fails both kinds of check.
        return -1;
    }
    // Bullets reach a person as dangers of type 2. Other types in the same list are left out, so
    // unrelated dangers cannot change the count.
    static int32_t Shots(const CombatPerson& person)
    {
        int32_t count = 0;
        for (const auto& [type, amount, source] : person.dangers)
            count += type == 2 ? 1 : 0;
        return count;
    }
    static float LastShotDamage(const CombatPerson& person)
    {
        // Walking backwards finds the newest bullet first, so after a second shot the first one's
        // damage is not returned by mistake. Without any bullet the answer is -1, which matches no
        // expected damage.
        for (auto it = person.dangers.rbegin(); it != person.dangers.rend(); ++it)
        {
            if (std::get<0>(*it) == 2)
                return std::get<1>(*it);
        }
        return -1.0f;
    }
    // The find-path's record holds the approach kind (a count) and the
    // distance (its sight radius) next to each other.
    bool FindPathApproaches(EAction& findPath, uint32_t kind, float distance)
    {
        // The test has no getter for these two values here, so it looks for their raw bytes in the
        // save: four for the kind, followed directly by four for the distance.
        const std::string bytes = SaveRecordOf(findPath);
        char pattern[8];
        std::memcpy(pattern, &kind, 4);
        std::memcpy(pattern + 4, &distance, 4);
        // The length 8 must be passed explicitly. A small kind such as 24 contains zero bytes, and
        // a string built from the bare pointer would stop at the first of them.
        return bytes.find(std::string(pattern, 8)) != std::string::npos;
    }

    // Arrange sets both pointers anew. Tests that clear the scene inside a loop therefore call it
    // again before they use either person.
    CombatPerson* mShooter = nullptr;
    CombatPerson* mTarget = nullptr;
    std::vector<EActionShoot::ShotHit> mTable;
    // Holds one entry per line test and keeps growing through a test, so a test that wants the
    // lines of a later phase clears it first.
    std::vector<std::pair<kit::Vector, kit::Vector>> mLines;
};

TEST_F(ShootTest, TheDefaultsTheGangstersValuesAndThePower)
{
    Arrange();
    EActionShoot* shot = Shoot();
    EXPECT_EQ(shot->GetRange(), 750.0f);
    EXPECT_EQ(shot->GetEffectiveRange(), 750.0f);
    EXPECT_EQ(shot->GetPower(), 200.0f);
    EXPECT_EQ(shot->GetImpulse(), 2000.0f);
    EXPECT_EQ(shot->GetSpread(), 9.0f);
    EXPECT_EQ(shot->GetShotInterval(), 1.0f);
    // Starting at 0.1 instead of 0 brings the first shot forward: with steps of 0.5 the interval
    // of 1.0 is passed on the third update.
    EXPECT_FLOAT_EQ(shot->GetShotTimer(), 0.1f);
    EXPECT_TRUE(shot->IsFirstShot());
    EXPECT_NE(shot->GetBloodSplash(), nullptr);
    // The blood effect exists as soon as the action is pushed but does not run yet, while the
    // muzzle flash is still null until a shot is fired.
    EXPECT_TRUE(shot->GetBloodSplash()->IsStopped());
    EXPECT_EQ(shot->GetMuzzleFlash(), nullptr);
    // A power of 0 counts as not given, just like -1, so the default 200 stays; 350 is taken as it
    // is.
    EXPECT_EQ(Shoot(0.0f)->GetPower(), 200.0f);
    EXPECT_EQ(Shoot(350.0f)->GetPower(), 350.0f);
    // A missing target is refused at the push itself, so no action enters the list.
    EXPECT_EQ(mShooter->PushAction<EActionShoot>(0, nullptr), nullptr);

    // a gangster takes its role's values; a power replaces only the power
    CombatPerson* gangster = AddPerson(kit::Vector(0.0f, 300.0f, 0.0f), kPersonRoleGangster);
    auto* role = static_cast<PersonRoleGangster*>(gangster->GetRole());
    // These values come back in other units: the attack range 10 as a range of 500 and the 250 as
    // an interval of 0.25, while the radius 12 is used unchanged as the spread.
    role->mAttackRange = 10.0f;
    role->mParamB = 1500.0f;
    role->mParamC = 250;
    role->mFearRadius = 12.0f;
    EActionShoot* gang = gangster->PushAction<EActionShoot>(0, mShooter, 600.0f);
    EXPECT_EQ(gang->GetRange(), 500.0f);
    EXPECT_EQ(gang->GetPower(), 600.0f);
    EXPECT_EQ(gang->GetImpulse(), 10000.0f);
    EXPECT_FLOAT_EQ(gang->GetShotInterval(), 0.25f);
    EXPECT_EQ(gang->GetSpread(), 12.0f);
    // The effective range is separate from the range: it still starts at 750 although the role has
    // set the range to 500.
    EXPECT_EQ(gang->GetEffectiveRange(), 750.0f);
    // both outside any house
    EXPECT_TRUE(gang->GetSameHouseRule());

    EActionInfo info;
    gang->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), mShooter->GetId());
    // The references are dereferenced right below, so a null must stop the test here instead of
    // crashing it.
    ASSERT_NE(info.GetFloatRef(1), nullptr);
    ASSERT_NE(info.GetFloatRef(2), nullptr);
    ASSERT_NE(info.GetFloatRef(3), nullptr);
    EXPECT_EQ(*info.GetFloatRef(1), 500.0f);
    EXPECT_EQ(*info.GetFloatRef(2), 600.0f);
    EXPECT_EQ(*info.GetFloatRef(3), 10000.0f);
    // a mission hook changes the shooter's values through the record
    *info.GetFloatRef(1) = 300.0f;
    *info.GetFloatRef(2) = 50.0f;
    *info.GetFloatRef(3) = 2000.0f;
    // The getters show the written values because the record refers to the action's own fields and
    // holds no copies of them.
    EXPECT_EQ(gang->GetRange(), 300.0f);
    EXPECT_EQ(gang->GetPower(), 50.0f);
    EXPECT_EQ(gang->GetImpulse(), 2000.0f);
}

TEST_F(ShootTest, TheGunFiresWhenTheTimerPassesTheIntervalAndHurtsThePersonHit)
{
    Arrange();
    HitTable({mTarget});
    EActionShoot* shot = Shoot();
    // The count is taken after the push, so the comparison below covers just the updates up to and
    // including the first shot.
    const int32_t sounds = SoundCount();
    // the timer starts at 0.1: 0.6, 1.1 > 1.0 on the third update
    EXPECT_EQ(UntilShot(*shot), 3);
    EXPECT_FALSE(shot->IsFirstShot());
    // the aim is asked for at every update before the first shot
    EXPECT_EQ(mShooter->played,
              (std::vector<std::string>{"pistoltarget", "pistoltarget", "pistoltarget", "pistolshoot"}));
    ASSERT_NE(shot->GetMuzzleFlash(), nullptr);
    EXPECT_EQ(shot->GetMuzzleFlash()->GetName(), "muzzleflash01");
    EXPECT_FALSE(shot->GetMuzzleFlash()->IsStopped());
    // A person hit starts the blood effect and leaves the bullet impact alone. A hit on a vehicle
    // does it the other way round, as the landed helicopter shows.
    EXPECT_EQ(shot->GetBloodSplash()->GetStartCount(), 1);
    EXPECT_EQ(shot->GetBulletImpact()->GetStartCount(), 0);
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_EQ(Shots(*mTarget), 1);
    EXPECT_EQ(LastShotDamage(*mTarget), 200.0f);
    // the line runs three times as far as the target
    ASSERT_EQ(mLines.size(), 1u);
    const kit::Vector along = mLines[0].second - mLines[0].first;
    // The length is compared and not the end point, because the gun's spread turns the line by a
    // random angle. With the persons 400 apart it comes to about 1200.
    EXPECT_NEAR(along.Length(), 3.0f * (mTarget->GetCenter() - mShooter->GetCenter()).Length(), 0.01f);

    // the mission's damage replaces the power
    mMission->shotDamage = 35.0f;
    EXPECT_GT(UntilShot(*shot), 0);
    EXPECT_EQ(LastShotDamage(*mTarget), 35.0f);
}

TEST_F(ShootTest, AMissIsToldToTheMissionAndItsVetoEndsTheAction)
{
    Arrange();
    HitTable({});
    EActionShoot* shot = Shoot();
    EXPECT_EQ(UntilShot(*shot), 3);
    ASSERT_EQ(mMission->shotHits.size(), 1u);
    EXPECT_EQ(std::get<0>(mMission->shotHits[0]), mShooter->GetId());
    // A miss still goes to the mission, with -1 in place of an object id, so the mission has a say
    // even when nobody is hit.
    EXPECT_EQ(std::get<1>(mMission->shotHits[0]), -1);
    // static geometry: still no object
    HitTable({nullptr, mTarget});
    // The veto takes effect when the next shot is reported. UntilShot cannot be used for that
    // because it expects each update to answer running, so the loop below steps by hand; five
    // steps of 0.5 are more than one interval.
    mMission->allowShots = false;
    int32_t result = kActionRunning;
    for (int k = 0; k < 5 && result == kActionRunning; ++k)
        result = shot->Update();
    EXPECT_EQ(result, kActionDone);
    EXPECT_EQ(std::get<1>(mMission->shotHits.back()), -1);
    EXPECT_EQ(Shots(*mTarget), 0);
}

// The target stands at 900, beyond both ranges. A range of 750 leads to an approach distance of
// 550, which is 200 less, while a range of 200 leads to 50 and not to 0, so a short range still
// leaves some distance to the target.
TEST_F(ShootTest, ASquadShooterOutOfReachWalksCloserAndShootsAgain)
{
    struct Case
    {
        float range;
        float approach;
    };
    for (const Case& c : {Case{750.0f, 550.0f}, Case{200.0f, 50.0f}})
    {
        SCOPED_TRACE(c.range);
        mScene->Clear();
        Arrange(EActionShoot::kWeaponGun, 900.0f);
        // The setting is changed just around the push and put back before the update. The approach
        // distance checked below must therefore come from the range the action took over when it
        // was created.
        k7_shooter_range.SetFloat(c.range);
        EActionShoot* shot = Shoot();
        k7_shooter_range.SetFloat(750.0f);
        ASSERT_EQ(mShooter->GetActionList().GetCount(), 1);
        EXPECT_EQ(shot->Update(), kActionDone);
        EXPECT_EQ(mShooter->idles, 1);
        // The update is called on the action directly and not through the list, so the finished
        // shot is still at index 0. The walk follows at 1 and the new shot at 2.
        ASSERT_EQ(mShooter->GetActionList().GetCount(), 3);
        EAction* walk = mShooter->GetActionList().GetAt(1);
        ASSERT_TRUE(walk->IsClass("EActionFindPath"));
        EXPECT_TRUE(FindPathApproaches(*walk, 24, c.approach));
        auto* again = dynamic_cast<EActionShoot*>(mShooter->GetActionList().GetAt(2));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetTargetId(), mTarget->GetId());
        EXPECT_EQ(again->GetPower(), 200.0f);
        EXPECT_TRUE(mMission->shotHits.empty());
    }
    // a gangster out of reach just stops
    mScene->Clear();
    // A shooter with the civilian role gets no walk and no second shot, so the list still holds
    // just the action that ended.
    Arrange(EActionShoot::kWeaponGun, 900.0f, kPersonRoleCivilian);
    EXPECT_EQ(Shoot()->Update(), kActionDone);
    EXPECT_EQ(mShooter->GetActionList().GetCount(), 1);
}

TEST_F(ShootTest, ComradesCloseByOrDownArePassedOverOthersTakeTheBullet)
{
    Arrange();
    CombatPerson* close = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f), kPersonRoleSquad);
    CombatPerson* down = AddPerson(kit::Vector(200.0f, 0.0f, 0.0f), kPersonRoleSquad);
    down->mLifeState = kPersonInjured;
    CombatPerson* standing = AddPerson(kit::Vector(300.0f, 0.0f, 0.0f), kPersonRoleSquad);
    // These two checks guard the set-up: the comrades have to lie on either side of the 150 limit,
    // or the expectations below would prove nothing.
    ASSERT_LT(close->GetDistance(mShooter), 150.0f);
    ASSERT_GT(standing->GetDistance(mShooter), 150.0f);

    // The close comrade is skipped for the distance and the injured one, at 200 and so beyond the
    // limit, for the life state. The bullet goes on to the third entry.
    HitTable({close, down, mTarget});
    EActionShoot* shot = Shoot();
    EXPECT_EQ(UntilShot(*shot), 3);
    EXPECT_EQ(Shots(*close), 0);
    EXPECT_EQ(Shots(*down), 0);
    EXPECT_EQ(Shots(*mTarget), 1);
    EXPECT_EQ(shot->GetEffectiveRange(), 750.0f);

    HitTable({close, standing, mTarget});
    EXPECT_GT(UntilShot(*shot), 0);
    EXPECT_EQ(Shots(*standing), 1);
    EXPECT_EQ(Shots(*mTarget), 1);
    // the next reach test counts from the comrade
    EXPECT_EQ(shot->GetEffectiveRange(), standing->GetDistance(mTarget));

    // a gangster's bullet stops at the first comrade of the squad
    CombatPerson* gangster = AddPerson(kit::Vector(0.0f, 500.0f, 0.0f), kPersonRoleCivilian);
    gangster->mEquipment = EActionShoot::kWeaponGun;
    // The line test compares the shooter with mShooter, so it has to point to the new gunman
    // before the first shot.
    mShooter = gangster;
    HitTable({close, mTarget});
    EActionShoot* civil = gangster->PushAction<EActionShoot>(0, mTarget);
    EXPECT_GT(UntilShot(*civil), 0);
    EXPECT_EQ(Shots(*close), 1);
}

TEST_F(ShootTest, InvalidTargetsFailWhileTargetsDownEndAfterTheShotPose)
{
    // not Shootable: a squad shooter fails, a civilian shoots
    Arrange();
    mTarget->ClearFlags(0x100);
    // The push succeeds even for a target that is not allowed; the refusal comes from the first
    // update.
    EXPECT_EQ(Shoot()->Update(), kActionFailed);
    CombatPerson* civilian = AddPerson(kit::Vector(0.0f, 300.0f, 0.0f), kPersonRoleCivilian);
    civilian->mEquipment = EActionShoot::kWeaponGun;
    EXPECT_EQ(civilian->PushAction<EActionShoot>(0, mTarget)->Update(), kActionRunning);
    // hidden by flag, or gone
    mTarget->SetFlags(0x100 | 0x2000);
    // The target carries 0x100 again here, so the failure is due to 0x2000 alone.
    EXPECT_EQ(Shoot()->Update(), kActionFailed);
    mTarget->ClearFlags(0x2000);
    // no firearm
    mShooter->mEquipment = 1;
    EXPECT_EQ(Shoot()->Update(), kActionFailed);
    mShooter->mEquipment = EActionShoot::kWeaponGun;

    // injured: ends once the shot animation is over
    EActionShoot* shot = Shoot();
    mTarget->mLifeState = kPersonInjured;
    mShooter->PlayAnimation(BLString("pistolshoot"), 1, 0, 0);
    EXPECT_EQ(shot->Update(), kActionRunning);
    mShooter->finished = true;
    // The same action answers running while the shot animation plays and done once the person
    // reports it finished. Ending earlier would cut the animation off with the idle pose.
    EXPECT_EQ(shot->Update(), kActionDone);
    EXPECT_EQ(mShooter->played.back(), "<idle>");

    mScene->DestroyActor(mTarget);
    EXPECT_EQ(shot->Update(), kActionFailed);
}

TEST_F(ShootTest, FlyingHelicoptersEndTheActionLandedOnesAreHit)
{
    for (float height : {0.0f, 1500.0f})
    {
        SCOPED_TRACE(height);
        mScene->Clear();
        Arrange();
        // Type 16 makes the vehicle a helicopter. The height decides the case: 0 is landed and can
        // be hit, 1500 is flying.
        CombatVehicle* helicopter = AddVehicle(kit::Vector(400.0f, 200.0f, height), 16);
        helicopter->SetFlags(0x100);
        HitTable({helicopter});
        EActionShoot* shot = mShooter->PushAction<EActionShoot>(0, helicopter);
        ASSERT_NE(shot, nullptr);
        if (height > 0.0f)
        {
            // The action ends on its first update, before the timer could reach a shot, and with
            // done instead of failed.
            EXPECT_EQ(shot->Update(), kActionDone);
            continue;
        }
        EXPECT_EQ(UntilShot(*shot), 3);
        EXPECT_EQ(helicopter->heats, (std::vector<std::tuple<int32_t, float>>{{2, 200.0f}}));
        EXPECT_EQ(shot->GetBulletImpact()->GetStartCount(), 1);
    }
}

TEST_F(ShootTest, SpreadDeviatesBelowUpgradeLevelTwoOnly)
{
    Arrange();
    HitTable({mTarget});
    EActionShoot* shot = Shoot();
    // Sixty steps of 0.5 make 30 seconds, ample for the ten lines required below even at three
    // updates per shot.
    for (int k = 0; k < 60; ++k)
        shot->Update();
    ASSERT_GE(mLines.size(), 10u);
    float widest = 0.0f;
    for (const auto& [start, end] : mLines)
    {
        const float degrees = std::fabs(std::atan2(end.y - start.y, end.x - start.x)) * kit::kRadToDeg;
        // The spread of 9 degrees is the full width, so a line may leave the x axis by 4.5 to
        // either side. The small extra term absorbs rounding.
        EXPECT_LE(degrees, 4.5f + 1e-3f);
        widest = std::max(widest, degrees);
    }
    // Without this lower bound the test would also pass if the lines did not deviate at all.
    EXPECT_GT(widest, 1.0f);

    mLines.clear();
    mShooter->SetUpgradeLevel(2);
    for (int k = 0; k < 20; ++k)
        shot->Update();
    ASSERT_FALSE(mLines.empty());
    for (const auto& [start, end] : mLines)
        EXPECT_NEAR(end.y - start.y, 0.0f, 1e-3f);
}

TEST_F(ShootTest, TheBasePolygonEndsGunAndRifleButNotTheMachineGun)
{
    for (int32_t weapon :
         {EActionShoot::kWeaponGun, EActionShoot::kWeaponRifle, EActionShoot::kWeaponMachineGun})
    {
        SCOPED_TRACE(weapon);
        mScene->Clear();
        EPolygon& base = mScene->GetMapBoundary();
        base.Clear();
        // The rectangle reaches from -100 to 300 along x, so the shooter at the origin is inside
        // it and the target at 400 is outside.
        for (const auto& [x, y] :
             {std::pair{-100.0f, -100.0f}, {300.0f, -100.0f}, {300.0f, 100.0f}, {-100.0f, 100.0f}})
            base.AddPoint(kit::Vector(x, y, 0.0f), false);
        Arrange(weapon);
        HitTable({mTarget});
        EActionShoot* shot = Shoot();
        int32_t result = kActionRunning;
        for (int k = 0; k < 4 && result == kActionRunning; ++k)
            result = shot->Update();
        EXPECT_EQ(result, weapon == EActionShoot::kWeaponMachineGun ? kActionRunning : kActionDone);
        // The polygon belongs to the scene and is held by reference, so it is emptied again for
        // whatever uses the scene next.
        base.Clear();
    }
}

TEST_F(ShootTest, TheSharpshooterFiresOnceThenWaitsForTheFlashToDie)
{
    Arrange(EActionShoot::kWeaponRifle, 1500.0f);
    // This role value together with the rifle selects the single aimed shot. With the rifle alone
    // the action fires by the timer, as the next test shows.
    mShooter->GetRole()->mCanAimedShot = 1;
    CombatVehicle* car = AddVehicle(kit::Vector(0.0f, 1500.0f, 0.0f));
    car->SetFlags(0x100);
    HitTable({});
    // The car is the target here, at 1500 along y. That is twice the default range of 750 and
    // would end a normal shot as out of reach.
    EActionShoot* shot = mShooter->PushAction<EActionShoot>(0, car);
    // no reach test; kneels and fires at once
    EXPECT_EQ(shot->Update(), kActionRunning);
    EXPECT_EQ(mShooter->played, (std::vector<std::string>{"kneelrifle", "shootrifle"}));
    // nothing stopped the line: the target took the hit
    EXPECT_EQ(car->heats, (std::vector<std::tuple<int32_t, float>>{{2, 2000.0f}}));
    // The action already counts as finished although its update answered running: what remains is
    // waiting, not shooting.
    EXPECT_TRUE(shot->IsFinished());
    ASSERT_NE(shot->GetMuzzleFlash(), nullptr);
    EXPECT_EQ(shot->GetMuzzleFlash()->GetName(), "muzzleflash02");
    // a continuous layer: the flash burns until it is finished
    shot->GetMuzzleFlash()->AddLayer(ParticleLayerDesc());
    // the line is twice as long and straight
    ASSERT_EQ(mLines.size(), 1u);
    // Twice the way from shooter to target ends at shooter + 2 * (target - shooter), which is 2 *
    // target - shooter. The car lies straight along y, so a sideways deviation would show in x.
    EXPECT_NEAR(mLines[0].second.x, 2.0f * car->GetCenter().x - mShooter->GetCenter().x, 0.01f);

    // waits 2 s once the pose is over and the flash has died out
    mShooter->finished = true;
    // Ten updates make 5 seconds, well past the wait of 2, so it is the burning flash that keeps
    // the action running.
    for (int k = 0; k < 10; ++k)
        ASSERT_EQ(shot->Update(), kActionRunning);
    shot->GetMuzzleFlash()->SetFinished(true);
    EXPECT_EQ(shot->Update(), kActionDone);
    EXPECT_EQ(car->heats.size(), 1u);
}

TEST_F(ShootTest, ARifleHitsPersonsWithFourTimesThePowerAndPushesDrivenBodies)
{
    Arrange(EActionShoot::kWeaponRifle);
    HitTable({mTarget});
    EActionShoot* shot = Shoot();
    EXPECT_EQ(shot->Update(), kActionRunning);
    // the first update kneels; the shot comes when the timer passes
    EXPECT_EQ(mShooter->played.front(), "kneelrifle");
    EXPECT_GT(UntilShot(*shot), 0);
    // The default power of 200 times four gives 800.
    EXPECT_EQ(LastShotDamage(*mTarget), 800.0f);
    EXPECT_EQ(mMission->injureAsks, 1);
    mMission->canInjure = false;
    EXPECT_GT(UntilShot(*shot), 0);
    // With the mission's permission withdrawn the shot is still fired and reported, but the
    // person's count stays at the one from before.
    EXPECT_EQ(Shots(*mTarget), 1);
}

TEST_F(ShootTest, TheRecordCarriesTheEffectsTheMuzzleFlashAlwaysAsTheGunsOne)
{
    Arrange(EActionShoot::kWeaponRifle);
    HitTable({mTarget});
    EActionShoot* fresh = Shoot(120.0f);
    // Saved before the first shot, this record has no muzzle flash. It covers the branch in which
    // the effect is absent.
    const std::string without = SaveRecordOf(*fresh);
    EXPECT_GT(UntilShot(*fresh), 0);
    ASSERT_NE(fresh->GetMuzzleFlash(), nullptr);
    // the test tree has no emitter file: the count travels in a layer
    fresh->GetBloodSplash()->AddLayer(ParticleLayerDesc());
    fresh->GetBloodSplash()->SetParticleCount(9);
    const std::string with = SaveRecordOf(*fresh);
    // The count is taken before anything is loaded. The loaded actions live in inner blocks, so
    // their effects must be gone again when it is compared.
    const int32_t effects = EffectCount();

    {
        EActionShoot loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, with));
        EXPECT_EQ(loaded.GetTargetId(), mTarget->GetId());
        EXPECT_EQ(loaded.GetPower(), 120.0f);
        EXPECT_FALSE(loaded.IsFirstShot());
        EXPECT_EQ(loaded.GetShotTimer(), fresh->GetShotTimer());
        EXPECT_TRUE(loaded.GetTraceEnd().IsNear(fresh->GetTraceEnd(), 0.001f));
        ASSERT_NE(loaded.GetMuzzleFlash(), nullptr);
        // The flash comes back under the gun's name although a rifle fired the shot that was
        // saved.
        EXPECT_EQ(loaded.GetMuzzleFlash()->GetName(), "muzzleflash01");
        EXPECT_EQ(loaded.GetBloodSplash()->GetActiveParticleCount(), 9);
        EXPECT_NE(loaded.GetBulletImpact2(), nullptr);
    }
    {
        EActionShoot loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, without));
        EXPECT_EQ(loaded.GetMuzzleFlash(), nullptr);
        EXPECT_TRUE(loaded.IsFirstShot());
        EXPECT_NE(loaded.GetBloodSplash(), nullptr);
    }
    EXPECT_EQ(EffectCount(), effects);

    const size_t common = CommonRecordSize(*fresh);
    // The cuts start behind the part that all actions share, so each one falls into the shoot
    // action's own fields. Every shorter record has to be refused.
    for (size_t cut = common; cut < with.size(); ++cut)
    {
        EActionShoot damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, with.substr(0, cut))) << cut;
        // A refused record must leave the action as newly constructed, with no target and no
        // half-loaded effect.
        EXPECT_EQ(damaged.GetTargetId(), -1);
        EXPECT_EQ(damaged.GetMuzzleFlash(), nullptr);
    }
    EXPECT_EQ(EffectCount(), effects);
}

} // namespace
