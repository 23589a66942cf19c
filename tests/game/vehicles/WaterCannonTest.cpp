// The water cannons (types 8, 10, 11) and the police water thrower (type
// 18): parts from the prototype, turning steps, the elevation search,
// automatic aiming, targets of the thrower, save records and network state.

#include "CannonTestFixture.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionExtinguish.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <optional>

namespace
{

using cannontest::CannonTest;
using cannontest::HitPerson;

// Wraps the stream of an already written archive in a second archive, which the tests then read
// from the start of the record. The version is stamped here and not taken from the bytes, so one
// record can be offered as 277 or as 278 to test which fields the loader expects.
std::unique_ptr<EMemoryArchive> Readable(EMemoryArchive& written, int32_t version)
{
    auto archive = std::make_unique<EMemoryArchive>(*written.GetStream());
    archive->SetVersion(version);
    return archive;
}

// The first bits of a written archive, readable from their start.
std::unique_ptr<EMemoryArchive> Cut(EMemoryArchive& written, int32_t bits, int32_t version)
{
    // GetSize counts bits, so the size is rounded up to whole bytes, with one byte to spare: 48
    // bits give (48 + 7) / 8 + 1 = 7 bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>(written.GetSize() + 7) / 8 + 1);
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    EMemoryArchive cut;
    // The count is in bits and need not end on a byte, so a cut can fall in the middle of a field.
    // With 0 bits the result is an empty archive.
    cut.AppendBits(bytes.data(), bits);
    auto archive = std::make_unique<EMemoryArchive>(*cut.GetStream());
    archive->SetVersion(version);
    return archive;
}

// The heading from the cannon part to the point in degrees.
kit::Vector PointAtHeading(const kit::Vector& from, float degrees, float distance)
{
    // Headings run from +x towards +y, and the point keeps the height of its start. From (50, 0,
    // 0), 92.5 degrees and 1000 away give about (6.4, 999, 0), a little behind a vehicle that
    // faces +x.
    const float radians = degrees * kit::kDegToRad;
    return from + kit::Vector(std::cos(radians), std::sin(radians), 0.0f) * distance;
}

// ---- Parts and constants ----

TEST_F(CannonTest, EachTypeHasItsReachCoolingAndBarrel)
{
    struct Case
    {
        int32_t type;
        float reach;
        float cooling;
        float heightFactor;
        float shortening;
    };
    const Case cases[] = {
        {8, 1250.0f, 25.0f, 0.8f, 30.0f},
        {10, 3500.0f, 30.0f, 0.55f, 35.0f},
        {11, 1250.0f, 25.0f, 0.37f, 62.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EVFCannon* cannon = Equipment<EVFCannon>(AddVehicle(VehiclePrototype(c.type, {"cannon"})));
        ASSERT_NE(cannon, nullptr);
        EXPECT_EQ(cannon->GetType(), c.type);
        EXPECT_FLOAT_EQ(cannon->mReach, c.reach);
        EXPECT_FLOAT_EQ(cannon->mCoolingPower, c.cooling);
        EXPECT_FLOAT_EQ(cannon->GetBarrelHeightFactor(), c.heightFactor);
        EXPECT_FLOAT_EQ(cannon->GetBarrelShortening(), c.shortening);
        ASSERT_NE(cannon->GetCannonPart(), nullptr);
        ASSERT_NE(cannon->GetWaterJet(), nullptr);
        // only the heavy vehicle widens its jet
        EXPECT_FLOAT_EQ(cannon->GetWaterJet()->GetStartWidth(), c.type == 11 ? 40.0f : 0.0f);
        EXPECT_FLOAT_EQ(cannon->GetWaterJet()->GetWidthGrowth(), c.type == 11 ? 250.0f : 200.0f);
    }

    // the boat's constants come with Init, the heavy vehicle's with its
    // constructor
    EVehicle host;
    // A bare host and no call of Init: what can be read here was set by the constructor alone. The
    // reach of 0 means that a type 10 cannon finds nothing until Init has run, while type 11 has
    // its 1250 already.
    EXPECT_FLOAT_EQ(EVFCannonType10(&host, 10).mReach, 0.0f);
    EXPECT_FLOAT_EQ(EVFCannonType11(&host, 11).mReach, 1250.0f);
}

TEST_F(CannonTest, TheCannonTakesTheLastCannonChildAndTheThrowerTheFirst)
{
    // The spelling of the last child differs in case on purpose: names are matched without regard
    // to it. The rest position tells which child was taken, as the third stands at x = 70 and the
    // first at x = 50.
    EVehicle* tanker = AddVehicle(VehiclePrototype(8, {"cannon", "light", "CANNON"}));
    EVFCannon* cannon = Equipment<EVFCannon>(tanker);
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(cannon->GetCannonPart(), nullptr);
    EXPECT_FLOAT_EQ(cannon->GetRestPosition().x, 70.0f);
    // Two of the three children are kept as parts, although just one of them is aimed. The thrower
    // below keeps a single part from its two matching children.
    EXPECT_EQ(cannon->mParts.size(), 2u);
    // the part's entity picks the vehicle
    ASSERT_NE(cannon->GetCannonPart()->GetEntity(), nullptr);
    EXPECT_EQ(cannon->GetCannonPart()->GetEntity()->GetUserData(), static_cast<EGenericObject*>(tanker));

    EVFWaterThrower* thrower =
        Equipment<EVFWaterThrower>(AddVehicle(VehiclePrototype(18, {"cannon", "cannon"}), {0, 5000, 0}));
    ASSERT_NE(thrower, nullptr);
    ASSERT_NE(thrower->GetTurret(), nullptr);
    EXPECT_FLOAT_EQ(thrower->GetRestPosition().x, 50.0f);
    EXPECT_EQ(thrower->mParts.size(), 1u);
}

TEST_F(CannonTest, ThePoseSetsThePartAndTheNozzle)
{
    EVehicle* tanker = AddVehicle(VehiclePrototype(8, {"cannon"}), {100, 200, 0});
    EVFCannon* cannon = Equipment<EVFCannon>(tanker);
    ASSERT_NE(cannon, nullptr);
    cannon->SetAutoCannon(false);
    ASSERT_TRUE(cannon->Update());
    // The vehicle's place (100, 200, 0) plus the part's rest (50, 0, 120) gives (150, 200, 120).
    // From there the nozzle lies 80 - 30 = 50 ahead and 30 x 0.8 = 24 up, which is (200, 200,
    // 144). The part has to be placed first, since the nozzle is derived from it.
    const kit::Vector& part = cannon->GetCannonPart()->GetPosition();
    EXPECT_TRUE(part.IsNear(kit::Vector(150, 200, 120), 0.01f));
    // rest + 30 x 0.8 up + (80 - 30) forward
    EXPECT_TRUE(cannon->GetNozzlePosition().IsNear(kit::Vector(200, 200, 144), 0.01f));
}

// ---- Turning and the jet ----

TEST_F(CannonTest, ATargetAsideIsTurnedToFiveDegreesAnUpdateAndTheJetStartsOnTarget)
{
    EVFCannon* cannon = Equipment<EVFCannon>(AddVehicle(VehiclePrototype(8, {"cannon"})));
    ASSERT_NE(cannon, nullptr);
    // With the automatic search off, the target set by hand below is the one thing that can turn
    // the cannon.
    cannon->SetAutoCannon(false);
    // 92.5 degrees to the left of the part at (50, 0, 120): 18 full steps,
    // then one of 2.5 on target
    EObject* crate = AddCrate(PointAtHeading(kit::Vector(50, 0, 0), 92.5f, 1000.0f), false);
    ASSERT_NE(crate, nullptr);
    cannon->SetCannonTarget(crate, crate->GetId());
    EXPECT_EQ(cannon->mOnTarget, 0);
    EXPECT_FLOAT_EQ(cannon->mJetElevation, 25.0f);

    const EWaterJet* jet = cannon->GetWaterJet();
    // After the 18th update 2.5 degrees are left, less than one step, and the cannon still does
    // not count as on target. The mark is set by the update that completes the turn, and the jet
    // starts in that same update.
    for (int32_t update = 1; update <= 18; ++update)
    {
        SCOPED_TRACE(update);
        cannon->Update();
        EXPECT_NEAR(Yaw(cannon->GetCannonPart()->GetRotation()), 5.0f * static_cast<float>(update), 0.01f);
        EXPECT_EQ(cannon->mOnTarget, 0);
        EXPECT_FALSE(jet->IsActive());
    }
    cannon->Update();
    // The last step is shortened to the rest of the angle: a full one would end at 95 degrees and
    // the cannon would swing back and forth around its target.
    EXPECT_NEAR(Yaw(cannon->GetCannonPart()->GetRotation()), 92.5f, 0.01f);
    EXPECT_EQ(cannon->mOnTarget, 1);
    EXPECT_TRUE(jet->IsActive());
    // the barrel rose to the jet's elevation on the way
    EXPECT_NEAR(cannon->GetCannonPart()->GetRotation().Column(0).z, std::sin(25.0f * kit::kDegToRad), 0.001f);
    // the jet leaves the nozzle towards the target's centre
    EXPECT_TRUE(jet->GetStart().IsNear(cannon->GetNozzlePosition(), 0.01f));
    EXPECT_TRUE(jet->GetTarget().IsNear(crate->GetCenter(), 0.01f));
    EXPECT_FLOAT_EQ(jet->GetElevation(), 25.0f);

    // the action clears the target: the jet goes off, the trace on
    cannon->SetCannonTarget(nullptr, -1);
    EXPECT_EQ(cannon->mTargetObjectId, -1);
    // Clearing the target changes the identifier at once; the jet is looked at after one more
    // Update, which is what brings it in line with the missing target.
    cannon->Update();
    EXPECT_FALSE(jet->IsActive());
    EXPECT_TRUE(jet->IsTraceEnabled());
}

TEST_F(CannonTest, AnUnreachableFireRaisesTheJetToSixtyThenTheTraceGoesOff)
{
    EVFCannon* cannon = Equipment<EVFCannon>(AddVehicle(VehiclePrototype(8, {"cannon"})));
    ASSERT_NE(cannon, nullptr);
    cannon->SetAutoCannon(false);
    // straight ahead and far above the line of any elevation up to 60
    EObject* crate = AddCrate(kit::Vector(450, 0, 3000), false);
    ASSERT_NE(crate, nullptr);
    // The crate is straight ahead, so no updates are spent on turning and the loop below sees the
    // elevation search alone.
    cannon->SetCannonTarget(crate, crate->GetId());
    const EWaterJet* jet = cannon->GetWaterJet();

    float previous = cannon->mJetElevation;
    bool sawJetPath = false;
    int32_t updatesAtSixty = 0;
    // Going from 25 to 60 takes 35 steps of one degree. The limit of 200 leaves room for updates
    // that do not raise the jet and keeps the test from hanging when the elevation never gets
    // there.
    for (int32_t update = 0; update < 200 && updatesAtSixty < 3; ++update)
    {
        // Taken before the update on purpose. The update that raises the jet from 59 to 60 still
        // leaves the trace on; it goes off in the next one, which finds the elevation at 60
        // already and the target still out of reach.
        const bool wasAtSixty = cannon->mJetElevation >= 60.0f;
        cannon->Update();
        sawJetPath = sawJetPath || jet->GetPointCount() > 0;
        const float rise = cannon->mJetElevation - previous;
        // An exact comparison is fine here: the elevation starts at 25 and moves in whole degrees,
        // which a float holds without rounding.
        EXPECT_TRUE(rise == 0.0f || rise == 1.0f) << rise;
        previous = cannon->mJetElevation;
        if (wasAtSixty)
        {
            ++updatesAtSixty;
            EXPECT_FALSE(jet->IsTraceEnabled());
        }
        else
            EXPECT_TRUE(jet->IsTraceEnabled());
    }
    // The elevation rises on the jet's report that its target is out of reach, and that report
    // needs a computed path. Without any path point the checks below could not hold, so the test
    // is skipped and does not fail.
    if (!sawJetPath)
        GTEST_SKIP() << "needs the water jet's path (its Update) to report the target out of reach";
    EXPECT_FLOAT_EQ(cannon->mJetElevation, 60.0f);
    EXPECT_EQ(updatesAtSixty, 3);
}

// ---- Automatic aiming ----

class CannonAutoAimTest : public CannonTest
{
protected:
    struct Setup
    {
        EVehicle* vehicle = nullptr;
        EVFCannon* cannon = nullptr;
        EObject* crate = nullptr;
    };
    // A tanker with a burning crate 600 ahead of its cannon, each case at
    // a place of its own.
    Setup Place(int32_t type = 8, float distance = 600.0f)
    {
        // places 5000 apart, all on the grid
        const int32_t place = mPlaces++;
        // Six places to a row: place 7 has column 1 and row 1 and lies at (-7500, -7500). Earlier
        // vehicles and fires stay in the scene, so the spacing has to keep an old fire from being
        // the nearest one of a later case.
        const kit::Vector at(static_cast<float>(place % 6) * 5000.0f - 12500.0f,
                             static_cast<float>(place / 6) * 5000.0f - 12500.0f, 0.0f);
        Setup s;
        s.vehicle = AddVehicle(VehiclePrototype(type, {"cannon"}), at);
        s.cannon = Equipment<EVFCannon>(s.vehicle);
        // The cannon part rests 50 ahead of the vehicle's centre, so adding 50 makes the distance
        // count from the cannon.
        s.crate = AddCrate(at + kit::Vector(50.0f + distance, 0.0f, 0.0f), true);
        return s;
    }
    // The extinguish action the cannon queued, or null.
    static EActionExtinguish* Queued(EVehicle* vehicle)
    {
        // The cast gives null for an idle vehicle and for one whose current action is of another
        // kind, such as a wait. Null therefore does not prove that the queue is empty.
        return dynamic_cast<EActionExtinguish*>(vehicle->GetCurrentAction());
    }

    // Counts on through the cases of one test. GoogleTest builds a new fixture object for each
    // test, so every test starts at place 0 again.
    int32_t mPlaces = 0;
};

TEST_F(CannonAutoAimTest, TheNearestBurningObjectInReachIsExtinguishedInModeFour)
{
    Setup s = Place();
    ASSERT_NE(s.cannon, nullptr);
    // Measured from the cannon this fire is 350 away and the one from Place 600. The crate at 250
    // would win by distance but does not burn, so the test separates nearest from nearest that
    // qualifies.
    EObject* nearer = AddCrate(s.vehicle->GetPosition() + kit::Vector(400, 0, 0), true);
    // not burning, nearer still
    AddCrate(s.vehicle->GetPosition() + kit::Vector(250, 0, 0), false);
    s.cannon->Update();
    EActionExtinguish* action = Queued(s.vehicle);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTargetId(), nearer->GetId());
    // The action's strength is the cooling power of the cannon that queued it: 25 for the tanker
    // here, 30 for the boat in the next test.
    EXPECT_FLOAT_EQ(action->GetStrength(), 25.0f);
    EXPECT_EQ(s.vehicle->GetActionCount(), 1);
    // The mission has a say in the choice of a fire, so the search must have asked it at least
    // once.
    EXPECT_FALSE(mMission->mAsked.empty());
}

TEST_F(CannonAutoAimTest, TheBoatSearchesFartherThanTheTanker)
{
    // a fire 2000 ahead: beyond the tanker's and the heavy vehicle's reach
    // of 1250, within the boat's 3500
    for (int32_t type : {8, 10, 11})
    {
        SCOPED_TRACE(type);
        // The boat stands at the second place and also has the fire of the first case about 3000
        // behind it, within its reach of 3500. Its own fire at 2000 is nearer and wins, which is
        // why the target can be checked by identifier.
        Setup s = Place(type, 2000.0f);
        ASSERT_NE(s.cannon, nullptr);
        s.cannon->Update();
        EActionExtinguish* action = Queued(s.vehicle);
        if (type == 10)
        {
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->GetTargetId(), s.crate->GetId());
            EXPECT_FLOAT_EQ(action->GetStrength(), 30.0f);
        }
        else
            EXPECT_EQ(action, nullptr);
    }
}

TEST_F(CannonAutoAimTest, TheSearchKeepsQuietWhenItMayNot)
{
    // Each case changes one thing between the setup and the single Update. The row "plain" shows
    // that the unchanged setup does queue an action, so a missing action in another row comes from
    // its own change.
    struct Case
    {
        const char* what;
        std::function<void(Setup&)> arrange;
        bool queued;
    };
    // The energy has to be above a tenth of the maximum: 10 % is refused and 11 % accepted. Marks
    // are compared for equality, except that 0 stands for no mark, so an equal pair of zeros does
    // not exclude the crate.
    const Case cases[] = {
        {"plain", [](Setup&) {}, true},
        {"automatic mode off", [](Setup& s) { s.vehicle->SetAutoCannon(false); }, false},
        {"an action queued", [](Setup& s) { EXPECT_NE(s.vehicle->PushWait(0, 30.0f), nullptr); }, false},
        {"energy at 10 %", [](Setup& s) { s.vehicle->mEnergy = 0.1f * s.vehicle->mMaxEnergy; }, false},
        {"energy at 11 %", [](Setup& s) { s.vehicle->mEnergy = 0.11f * s.vehicle->mMaxEnergy; }, true},
        {"defect", [](Setup& s) { s.vehicle->SetDefect(true); }, false},
        {"wrecked", [](Setup& s) { s.vehicle->mDestroyed = 1; }, false},
        {"the excluded mark",
         [](Setup& s)
         {
             s.cannon->mExcludedMark = 7;
             s.crate->SetExtra(7);
         },
         false},
        {"another mark",
         [](Setup& s)
         {
             s.cannon->mExcludedMark = 7;
             s.crate->SetExtra(8);
         },
         true},
        {"a mark of 0 excludes nothing",
         [](Setup& s)
         {
             s.cannon->mExcludedMark = 0;
             s.crate->SetExtra(0);
         },
         true},
        {"flag bit 30", [](Setup& s) { s.crate->SetFlags(kObjectFlagExcluded); }, false},
        {"flag bit 31", [](Setup& s) { s.crate->SetFlags(kObjectFlagBlocked); }, false},
        {"inside an open house", [](Setup& s) { s.crate->mHouseId = 3; }, false},
        {"refused by the mission", [this](Setup& s) { mMission->mRefused.insert(s.crate->GetId()); }, false},
        {"no mission", [this](Setup&) { mGame->SetMission(nullptr); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new mission for each case, since a refused identifier would otherwise stay in its set.
        // The arranging functions capture the fixture and read mMission when they are called, so
        // they work on this new one. Assigning it has to come before arrange, or the case without
        // a mission would be given one again.
        mMission = new cannontest::CannonMission();
        mGame->SetMission(mMission);
        Setup s = Place();
        ASSERT_NE(s.cannon, nullptr);
        c.arrange(s);
        // Counted after arrange, because one case queues a wait itself. An extinguish action
        // placed behind that wait would not be the current one and Queued would miss it; the
        // unchanged count rules that out.
        const int32_t before = s.vehicle->GetActionCount();
        s.cannon->Update();
        EActionExtinguish* action = Queued(s.vehicle);
        if (c.queued)
        {
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->GetTargetId(), s.crate->GetId());
        }
        else
        {
            EXPECT_EQ(action, nullptr);
            EXPECT_EQ(s.vehicle->GetActionCount(), before);
        }
        s.vehicle->GetActionList().Clear();
    }
}

// ---- The water thrower ----

TEST_F(CannonTest, TheThrowerAimsOnlyAtHealthyFreePersonsOutsideTheSquad)
{
    struct Case
    {
        const char* what;
        int32_t role;
        int32_t lifeState;
        uint8_t carried;
        int32_t carrierId;
        bool targetable;
    };
    // Each refused row differs from the civilian row in one field, so a failure points at one
    // rule. For the life state the limit lies between 0 and 1: 0 and -1 are accepted, 1 is not.
    const Case cases[] = {
        {"civilian", kPersonRoleCivilian, 0, 0, -1, true},
        {"gangster", kPersonRoleGangster, 0, 0, -1, true},
        {"life state below 0", kPersonRoleCivilian, -1, 0, -1, true},
        {"squad member", kPersonRoleSquad, 0, 0, -1, false},
        {"animal", kPersonRoleAnimal, 0, 0, -1, false},
        {"injured", kPersonRoleCivilian, 1, 0, -1, false},
        {"carried", kPersonRoleCivilian, 0, 1, -1, false},
        {"on a carrier", kPersonRoleCivilian, 0, 0, 12, false},
    };
    EVFWaterThrower* thrower = Equipment<EVFWaterThrower>(AddVehicle(VehiclePrototype(18, {"cannon"})));
    ASSERT_NE(thrower, nullptr);
    thrower->SetActive(1);
    // the search measures from the turret, placed by the update
    thrower->PlaceTurret();
    // All persons of the table stand at the same spot, 200 ahead of the turret and well within the
    // reach of 750, so that distance never decides a case.
    float distance = 200.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HitPerson* person = AddPerson(c.role, kit::Vector(50.0f + distance, 0.0f, 0.0f));
        person->mLifeState = c.lifeState;
        person->mCarried = c.carried;
        person->mCarrierId = c.carrierId;
        EXPECT_EQ(EVFWaterThrower::IsTargetable(*person), c.targetable);
        // alone in reach: the search takes it or nothing
        thrower->FindTarget();
        // A search without a result writes -1, which differs from the 0 of a thrower that has not
        // searched yet. The identifier and the object behind it are checked together, as the
        // second is looked up from the first.
        EXPECT_EQ(thrower->mTargetId, c.targetable ? person->GetId() : -1);
        EXPECT_EQ(thrower->GetTarget(), c.targetable ? person : nullptr);
        // Without this a targetable person would stay in reach and be found in the later cases
        // that expect no target.
        mScene->RemoveActor(person);
    }

    // the nearest that qualifies, within 750
    AddPerson(kPersonRoleSquad, kit::Vector(150, 0, 0));
    // The turret is at x = 50, so this person is 600 away along the ground and within 750. The
    // squad member at 100 is nearer but refused, and the civilian at 850 is out of reach.
    HitPerson* far = AddPerson(kPersonRoleCivilian, kit::Vector(650, 0, 0));
    AddPerson(kPersonRoleCivilian, kit::Vector(900, 0, 0));
    thrower->FindTarget();
    EXPECT_EQ(thrower->mTargetId, far->GetId());
}

TEST_F(CannonTest, TheThrowerSpraysItsTargetWithHitsAndTheLoopingSample)
{
    EVehicle* truck = AddVehicle(VehiclePrototype(18, {"cannon"}));
    EVFWaterThrower* thrower = Equipment<EVFWaterThrower>(truck);
    ASSERT_NE(thrower, nullptr);
    HitPerson* person = AddPerson(kPersonRoleCivilian, kit::Vector(400, 0, 0));
    thrower->SetActive(1);
    thrower->Update();
    thrower->Update();
    // The person stands straight ahead, so the turret need not turn and the very first update
    // sprays. Each spraying update adds one hit, hence two.
    ASSERT_EQ(person->mHits.size(), 2u);
    EXPECT_EQ(person->mHits[0].kind, 3);
    EXPECT_FLOAT_EQ(person->mHits[0].amount, 2.5f);
    EXPECT_EQ(person->mHits[0].sourceId, truck->GetId());
    EXPECT_TRUE(thrower->GetJet()->IsActive());
    EXPECT_GT(thrower->mSoundHandle, 0);
    // A handle above 0 stands for a running sample and 0 for none. It is remembered to show that
    // further updates keep the sample and do not start a second one on top of it.
    const int32_t handle = thrower->mSoundHandle;
    thrower->Update();
    // one sample for the whole spray
    EXPECT_EQ(thrower->mSoundHandle, handle);

    // switched off: the jet and the sample stop, the target goes
    thrower->SetActive(0);
    thrower->Update();
    EXPECT_FALSE(thrower->GetJet()->IsActive());
    EXPECT_EQ(thrower->mSoundHandle, 0);
    EXPECT_EQ(thrower->mTargetId, -1);
    // The third hit comes from the update that checked the sample. The update after switching off
    // has added none.
    EXPECT_EQ(person->mHits.size(), 3u);

    // a defect vehicle switches its thrower off
    thrower->SetActive(1);
    truck->SetDefect(true);
    thrower->Update();
    // The defect does not just suppress the spray: Update clears the switch itself, so the thrower
    // has to be switched on again afterwards.
    EXPECT_EQ(thrower->mActive, 0);
    EXPECT_EQ(person->mHits.size(), 3u);
}

TEST_F(CannonTest, OnANetworkClientTheThrowerSpraysWithoutHitsOrSample)
{
    // the client side of a session that still simulates
    mGame->SetGameType(11);
    EVFWaterThrower* thrower = Equipment<EVFWaterThrower>(AddVehicle(VehiclePrototype(18, {"cannon"})));
    ASSERT_NE(thrower, nullptr);
    HitPerson* person = AddPerson(kPersonRoleCivilian, kit::Vector(400, 0, 0));
    thrower->SetActive(1);
    thrower->Update();
    // The jet is what the client shows. Hits and the sample depend on the game type, so the same
    // person straight ahead is sprayed but not hurt.
    EXPECT_TRUE(thrower->GetJet()->IsActive());
    EXPECT_TRUE(person->mHits.empty());
    EXPECT_EQ(thrower->mSoundHandle, 0);
}

TEST_F(CannonTest, TheTurretTurnsTowardsItsTargetAndBackAtFiveDegreesAnUpdate)
{
    EVFWaterThrower* thrower = Equipment<EVFWaterThrower>(AddVehicle(VehiclePrototype(18, {"cannon"})));
    ASSERT_NE(thrower, nullptr);
    // The turret is at (50, 0), so this person is exactly 90 degrees to its left. Six steps reach
    // 30 degrees, which leaves the thrower turning during the whole loop.
    HitPerson* person = AddPerson(kPersonRoleCivilian, kit::Vector(50, 400, 0));
    thrower->SetActive(1);
    for (int32_t update = 1; update <= 6; ++update)
    {
        thrower->Update();
        EXPECT_NEAR(Yaw(thrower->GetTurret()->GetRotation()), 5.0f * static_cast<float>(update), 0.01f);
        // not yet aimed: no spray
        EXPECT_FALSE(thrower->GetJet()->IsActive());
    }
    EXPECT_TRUE(person->mHits.empty());

    // the target lost: mTargetId -1 keeps the turret's rotation, which turns
    // back to the front a step at a time
    thrower->SetActive(0);
    // The way back starts at the 30 degrees reached above and needs the same six steps: 25 after
    // the first, 0 after the sixth.
    for (int32_t update = 1; update <= 6; ++update)
    {
        thrower->Update();
        EXPECT_EQ(thrower->mTargetId, -1);
        EXPECT_NEAR(Yaw(thrower->GetTurret()->GetRotation()), 30.0f - 5.0f * static_cast<float>(update),
                    0.01f);
    }

    // only mTargetId 0 (after construction and Release) sets the turret to
    // the vehicle's rotation at once
    thrower->GetTurret()->SetRotation(kit::EulerToMatrix(40.0f, 0.0f, 0.0f));
    // mTargetId is -1 at this point, so placing the turret moves it with the vehicle but leaves
    // the 40 degrees alone. The same call with 0 below discards them.
    thrower->PlaceTurret();
    EXPECT_NEAR(Yaw(thrower->GetTurret()->GetRotation()), 40.0f, 0.01f);
    thrower->mTargetId = 0;
    thrower->PlaceTurret();
    EXPECT_NEAR(Yaw(thrower->GetTurret()->GetRotation()), 0.0f, 0.01f);
}

// ---- Without the part ----

TEST_F(CannonTest, APrototypeWithoutACannonChildGivesIdleEquipment)
{
    EVehicle* tanker = AddVehicle(VehiclePrototype(8, {"ladder"}));
    EVFCannon* cannon = Equipment<EVFCannon>(tanker);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->GetCannonPart(), nullptr);
    // Init reports the missing part by returning false, yet the equipment stays on the vehicle and
    // must bear further calls, as the rest of the test does.
    EXPECT_FALSE(cannon->Init());
    EObject* crate = AddCrate(kit::Vector(400, 0, 0), true);
    // no search
    cannon->Update();
    EXPECT_FALSE(tanker->HasActions());
    // no turning or spray at a target
    cannon->SetCannonTarget(crate, crate->GetId());
    for (int32_t update = 0; update < 30; ++update)
        cannon->Update();
    EXPECT_EQ(cannon->mOnTarget, 0);
    EXPECT_FALSE(cannon->GetWaterJet()->IsActive());
    EXPECT_TRUE(cannon->GetNozzlePosition().IsNear(kit::Vector(0, 0, 0), 0.0f));
    // With nothing to turn, TurnTowards answers true as if the turn were complete. Update does not
    // take that for an aimed cannon, since mOnTarget stayed 0 through the 30 updates above.
    EXPECT_TRUE(cannon->TurnTowards(crate->GetCenter()));

    EVFWaterThrower* thrower =
        Equipment<EVFWaterThrower>(AddVehicle(VehiclePrototype(18, {}), kit::Vector(0, 5000, 0)));
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->GetTurret(), nullptr);
    HitPerson* person = AddPerson(kPersonRoleCivilian, kit::Vector(300, 5000, 0));
    thrower->SetActive(1);
    thrower->Update();
    // The person is 300 from the vehicle and would qualify. The result is -1 and not the initial
    // 0, so without a turret the target still ends as none.
    EXPECT_EQ(thrower->mTargetId, -1);
    EXPECT_FALSE(thrower->GetJet()->IsActive());
    EXPECT_TRUE(person->mHits.empty());
}

// ---- Save records ----

TEST_F(CannonTest, TheCannonRecordKeepsThePartRotationFromArchive278On)
{
    EVehiclePrototype* prototype = VehiclePrototype(8, {"cannon"});
    EVFCannon* saved = Equipment<EVFCannon>(AddVehicle(prototype));
    ASSERT_NE(saved, nullptr);
    EObject* crate = AddCrate(kit::Vector(800, 0, 0), true);
    saved->SetCannonTarget(crate, crate->GetId());
    // These values differ from those of a new cannon, such as a reach of 1250, automatic mode 1
    // and an elevation of 25. A field that the loader leaves out would show up as its default.
    saved->mReach = 999.0f;
    saved->mAutoCannon = 0;
    saved->mExcludedMark = 7;
    saved->mJetElevation = 33.0f;
    const kit::Matrix3 turned = kit::EulerToMatrix(40.0f, 350.0f, 0.0f);
    saved->GetCannonPart()->SetRotation(turned);
    EMemoryArchive archive;
    ASSERT_TRUE(saved->SerializeTo(&archive));

    EVFCannon* loaded = Equipment<EVFCannon>(AddVehicle(prototype, kit::Vector(0, 5000, 0)));
    ASSERT_NE(loaded, nullptr);
    auto readable = Readable(archive, 278);
    ASSERT_TRUE(loaded->SerializeFrom(readable.get()));
    // The reach is taken from the record and replaces the 1250 that the type had set during the
    // setup.
    EXPECT_FLOAT_EQ(loaded->mReach, 999.0f);
    EXPECT_EQ(loaded->GetCannonTarget(), crate);
    EXPECT_EQ(loaded->mTargetObjectId, crate->GetId());
    EXPECT_EQ(loaded->mAutoCannon, 0);
    EXPECT_EQ(loaded->mOnTarget, 0);
    EXPECT_EQ(loaded->mExcludedMark, 7);
    EXPECT_FLOAT_EQ(loaded->mJetElevation, 33.0f);
    EXPECT_TRUE(loaded->GetRestPosition().IsNear(kit::Vector(50, 0, 120), 0.0f));
    EXPECT_TRUE(loaded->GetCannonPart()->GetRotation().IsNear(turned, 1e-5f));

    // truncated anywhere: refused, nothing changed
    for (int32_t bits : {0, 31, 300, static_cast<int32_t>(archive.GetSize()) - 1})
    {
        SCOPED_TRACE(bits);
        EVFCannon* fresh = Equipment<EVFCannon>(AddVehicle(prototype, kit::Vector(0, 10000, 0)));
        auto cut = Cut(archive, bits, 278);
        // The cuts are an empty record, one bit short of a first 32-bit value, one in the middle,
        // and one that lacks just the last bit. The loader must therefore read everything before
        // it assigns anything; assigning field by field would leave the reach at 999 after the
        // later cuts.
        EXPECT_FALSE(fresh->SerializeFrom(cut.get()));
        EXPECT_FLOAT_EQ(fresh->mReach, 1250.0f);
        EXPECT_EQ(fresh->mAutoCannon, 1);
        EXPECT_EQ(fresh->GetCannonTargetId(), -1);
        EXPECT_NEAR(Yaw(fresh->GetCannonPart()->GetRotation()), 0.0f, 0.01f);
    }
}

TEST_F(CannonTest, ACannonRecordOfArchive277HoldsNoPartRotation)
{
    // a cannon without its part writes the record as archives before 278
    // hold it: without the rotation
    EVFCannon* partless = Equipment<EVFCannon>(AddVehicle(VehiclePrototype(8, {})));
    ASSERT_NE(partless, nullptr);
    partless->mJetElevation = 41.0f;
    EMemoryArchive old;
    ASSERT_TRUE(partless->SerializeTo(&old));

    EVehiclePrototype* prototype = VehiclePrototype(8, {"cannon"});
    EVFCannon* loaded = Equipment<EVFCannon>(AddVehicle(prototype, kit::Vector(0, 5000, 0)));
    ASSERT_NE(loaded, nullptr);
    const kit::Matrix3 before = loaded->GetCannonPart()->GetRotation();
    auto readable = Readable(old, 277);
    ASSERT_TRUE(loaded->SerializeFrom(readable.get()));
    EXPECT_FLOAT_EQ(loaded->mJetElevation, 41.0f);
    // A tolerance of 0: loading a 277 record must not touch the rotation at all, not even to write
    // the same one back with rounding.
    EXPECT_TRUE(loaded->GetCannonPart()->GetRotation().IsNear(before, 0.0f));

    // the same bytes claimed as archive 278 lack the rotation: refused
    EVFCannon* strict = Equipment<EVFCannon>(AddVehicle(prototype, kit::Vector(0, 10000, 0)));
    auto claimed = Readable(old, 278);
    // The version alone decides whether a rotation is expected. The elevation of 41 is present in
    // these bytes, but the refusal leaves the default of 25 in place.
    EXPECT_FALSE(strict->SerializeFrom(claimed.get()));
    EXPECT_FLOAT_EQ(strict->mJetElevation, 25.0f);
}

TEST_F(CannonTest, TheThrowerRecordRoundTripsAndRefusesATruncatedOne)
{
    EVehiclePrototype* prototype = VehiclePrototype(18, {"cannon"});
    EVFWaterThrower* saved = Equipment<EVFWaterThrower>(AddVehicle(prototype));
    ASSERT_NE(saved, nullptr);
    HitPerson* person = AddPerson(kPersonRoleCivilian, kit::Vector(400, 0, 0));
    saved->SetActive(1);
    saved->Update();
    ASSERT_EQ(saved->mTargetId, person->GetId());
    ASSERT_GT(saved->mSoundHandle, 0);
    const kit::Matrix3 turned = kit::EulerToMatrix(20.0f, 0.0f, 0.0f);
    // Set after the last Update, which would turn the turret back towards the person. The record
    // then holds an angle that neither a new turret nor an aimed one would have.
    saved->GetTurret()->SetRotation(turned);
    EMemoryArchive archive;
    ASSERT_TRUE(saved->SerializeTo(&archive));

    EVFWaterThrower* loaded = Equipment<EVFWaterThrower>(AddVehicle(prototype, kit::Vector(0, 5000, 0)));
    auto readable = Readable(archive, 278);
    ASSERT_TRUE(loaded->SerializeFrom(readable.get()));
    EXPECT_EQ(loaded->mActive, 1);
    EXPECT_EQ(loaded->mTargetId, person->GetId());
    EXPECT_EQ(loaded->GetTarget(), person);
    EXPECT_FLOAT_EQ(loaded->mReach, 750.0f);
    EXPECT_FLOAT_EQ(loaded->mHitStrength, 2.5f);
    EXPECT_TRUE(loaded->GetTurret()->GetRotation().IsNear(turned, 1e-5f));
    // a sample of its own loops again
    EXPECT_GT(loaded->mSoundHandle, 0);
    // A handle belongs to one running sample. If the loaded thrower took over the saved one's
    // handle, switching off either of them would stop the sound of both.
    EXPECT_NE(loaded->mSoundHandle, saved->mSoundHandle);

    EVFWaterThrower* fresh = Equipment<EVFWaterThrower>(AddVehicle(prototype, kit::Vector(0, 10000, 0)));
    auto cut = Cut(archive, static_cast<int32_t>(archive.GetSize()) - 8, 278);
    EXPECT_FALSE(fresh->SerializeFrom(cut.get()));
    EXPECT_EQ(fresh->mActive, 0);
    // A refused record leaves the value from construction, 0, and not the -1 of a search that
    // found nothing, so the next placing still sets the turret to the vehicle's rotation.
    EXPECT_EQ(fresh->mTargetId, 0);
    EXPECT_EQ(fresh->mSoundHandle, 0);
}

// ---- Network state ----

class CannonNetTest : public CannonTest
{
protected:
    // A cannon vehicle with its last-sent copy: a vehicle of the same
    // prototype outside the scene, which deletes it with the vehicle.
    EVehicle* Replicated(int32_t type, const kit::Vector& at)
    {
        // The copy is built from the same prototype because its equipment is compared with the
        // vehicle's own, field by field; it needs equipment of the same type.
        EVehiclePrototype* prototype = VehiclePrototype(type, {"cannon"});
        EVehicle* vehicle = AddVehicle(prototype, at);
        vehicle->SetNetCopy(new EVehicle(prototype));
        return vehicle;
    }
    template <typename T>
    static T& Sent(EVehicle* vehicle)
    {
        // Works on vehicles from Replicated with T matching their type, as the result is
        // dereferenced directly.
        return *Equipment<T>(EActor::AsVehicle(vehicle->GetNetCopy()));
    }
};

TEST_F(CannonNetTest, TheCannonTargetTravelsOnlyInModeOneWithTheFiresObject)
{
    EVehicle* sender = Replicated(8, kit::Vector(0, 0, 0));
    EVFCannon* cannon = Equipment<EVFCannon>(sender);
    ASSERT_NE(cannon, nullptr);
    EObject* crate = AddCrate(kit::Vector(800, 0, 0), true);
    // Mode 0 just asks whether something differs from the last-sent copy. It does not touch the
    // archive, so null is accepted here.
    EXPECT_EQ(cannon->WriteNetworkState(nullptr, 0), 0);

    // The identifier 4242 is deliberately not the crate's own, so that the two numbers in the
    // record cannot be mixed up unnoticed.
    cannon->SetCannonTarget(crate, 4242);
    EMemoryArchive probe;
    EXPECT_EQ(cannon->WriteNetworkState(&probe, 0), 1);
    EXPECT_EQ(probe.GetSize(), 0);

    // another writing mode: the mark without the identifiers
    EMemoryArchive marks;
    EXPECT_EQ(cannon->WriteNetworkState(&marks, 2), 1);
    // One mark of 8 bits for the target and one for the elevation. The copy stays at -1, so the
    // change still counts as unsent and a later write in mode 1 will carry it.
    EXPECT_EQ(marks.GetSize(), 8 + 8);
    EXPECT_EQ(Sent<EVFCannon>(sender).GetCannonTargetId(), -1);

    // mode 1: mark, identifier, the fire's object, then the elevation's mark
    EMemoryArchive full;
    EXPECT_EQ(cannon->WriteNetworkState(&full, 1), 1);
    // 80 bits in all. The elevation still equals the copy's 25, so its mark stands alone without a
    // value.
    EXPECT_EQ(full.GetSize(), 8 + 32 + 32 + 8);
    EXPECT_EQ(Sent<EVFCannon>(sender).GetCannonTargetId(), crate->GetId());

    // the receiver takes the target, the object, 25 and not on target
    EVehicle* receiver = Replicated(8, kit::Vector(0, 5000, 0));
    EVFCannon* mirror = Equipment<EVFCannon>(receiver);
    // Both fields get values that the message must replace; left at their defaults they would pass
    // without being read.
    mirror->mOnTarget = 1;
    mirror->mJetElevation = 40.0f;
    auto readable = Readable(full, 0);
    mirror->ReadNetworkState(readable.get());
    EXPECT_EQ(mirror->GetCannonTarget(), crate);
    EXPECT_EQ(mirror->mTargetObjectId, 4242);
    EXPECT_EQ(mirror->mOnTarget, 0);
    // the elevation snapped to the last received value (25, the copy's)
    EXPECT_FLOAT_EQ(mirror->mJetElevation, 25.0f);

    // the target cleared: -1 alone
    cannon->SetCannonTarget(nullptr, -1);
    EMemoryArchive cleared;
    EXPECT_EQ(cannon->WriteNetworkState(&cleared, 1), 1);
    // For -1 the fire's object is left out, which makes 48 bits. The reader has to look at the
    // identifier first to know whether 32 more bits follow.
    EXPECT_EQ(cleared.GetSize(), 8 + 32 + 8);
    auto readCleared = Readable(cleared, 0);
    mirror->ReadNetworkState(readCleared.get());
    EXPECT_EQ(mirror->GetCannonTarget(), nullptr);
    EXPECT_EQ(mirror->mTargetObjectId, -1);
}

TEST_F(CannonNetTest, TheElevationTravelsBeyondOneDegreeAndIsApproached)
{
    EVehicle* sender = Replicated(10, kit::Vector(0, 0, 0));
    EVFCannon* cannon = Equipment<EVFCannon>(sender);
    ASSERT_NE(cannon, nullptr);
    // The change is measured against the copy's 25: 0.9 degrees is not worth sending, 2 degrees
    // is. Small changes add up, since the copy moves on only when a value is written in mode 1.
    cannon->mJetElevation = 25.9f;
    EMemoryArchive probe;
    EXPECT_EQ(cannon->WriteNetworkState(&probe, 0), 0);
    cannon->mJetElevation = 27.0f;
    EXPECT_EQ(cannon->WriteNetworkState(&probe, 0), 1);
    EMemoryArchive full;
    EXPECT_EQ(cannon->WriteNetworkState(&full, 1), 1);
    // The target has not changed and sends just its mark; the elevation sends its mark and a
    // 32-bit value.
    EXPECT_EQ(full.GetSize(), 8 + 8 + 32);
    EXPECT_FLOAT_EQ(Sent<EVFCannon>(sender).mJetElevation, 27.0f);

    EVehicle* receiver = Replicated(10, kit::Vector(0, 8000, 0));
    EVFCannon* mirror = Equipment<EVFCannon>(receiver);
    auto readable = Readable(full, 0);
    mirror->ReadNetworkState(readable.get());
    // Reading stores the received 27 in the receiver's copy and leaves the cannon at 25. The copy
    // thus serves as the goal that InterpolateNetworkState moves towards.
    EXPECT_FLOAT_EQ(Sent<EVFCannon>(receiver).mJetElevation, 27.0f);
    EXPECT_FLOAT_EQ(mirror->mJetElevation, 25.0f);
    // The exact comparison requires the approach to end on the goal itself; one that merely came
    // ever closer would run into the limit of 500 and fail below.
    for (int32_t frame = 0; frame < 500 && mirror->mJetElevation != 27.0f; ++frame)
        mirror->InterpolateNetworkState();
    EXPECT_FLOAT_EQ(mirror->mJetElevation, 27.0f);
}

TEST_F(CannonNetTest, TheThrowerSendsItsTargetAndSwitch)
{
    EVehicle* sender = Replicated(18, kit::Vector(0, 0, 0));
    EVFWaterThrower* thrower = Equipment<EVFWaterThrower>(sender);
    ASSERT_NE(thrower, nullptr);
    HitPerson* person = AddPerson(kPersonRoleCivilian, kit::Vector(400, 0, 0));
    // the copy was made with mTargetId 0
    thrower->mTargetId = 0;
    EMemoryArchive probe;
    EXPECT_EQ(thrower->WriteNetworkState(&probe, 0), 0);
    thrower->SetActive(1);
    // The switch alone differs here and the answer is 2; once the target has changed as well, the
    // write below answers 1. Nothing was sent by the probe, so the switch is still due in that
    // write.
    EXPECT_EQ(thrower->WriteNetworkState(&probe, 0), 2);
    thrower->Update();
    ASSERT_EQ(thrower->mTargetId, person->GetId());
    EMemoryArchive full;
    EXPECT_EQ(thrower->WriteNetworkState(&full, 1), 1);
    // A mark and the 32-bit target, then a mark and the switch in 8 bits: 56 bits.
    EXPECT_EQ(full.GetSize(), 8 + 32 + 8 + 8);

    EVehicle* receiver = Replicated(18, kit::Vector(0, 8000, 0));
    EVFWaterThrower* mirror = Equipment<EVFWaterThrower>(receiver);
    auto readable = Readable(full, 0);
    mirror->ReadNetworkState(readable.get());
    EXPECT_EQ(mirror->mTargetId, person->GetId());
    // The receiver stands 8000 away, far beyond the reach of 750, so its own search could not have
    // found this person. The target comes from the message.
    EXPECT_EQ(mirror->GetTarget(), person);
    EXPECT_EQ(mirror->mActive, 1);
}

} // namespace
