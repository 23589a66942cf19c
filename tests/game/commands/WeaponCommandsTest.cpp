// The weapon commands through the game's issue: the shot's click priority
// on vehicles and persons, the aimed shot's range and house, the throw's
// walk toward a far command position, drawing and holstering with the
// equipment coming back, the sharpshooter's aim and the tutorial throw.

#include "game/commands/WeaponCommands.h"
#include "ObjectHandlingCommandsFixture.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionThrow.h"
#include "game/commands/interface/GameObject.h"
#include "game/objects/EOpenHouse.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using handlingtest::CommandIssueTest;
using kit::Vector;

// Sets up a person with given commands and equipment, issues weapon commands on a target and
// compares the queued action names with exact lists, so an extra or misplaced action fails as
// well. The actions are queued and not carried out here; where a later step needs their outcome,
// the test sets the equipment or clears the list itself. Most table tests empty the scene before
// each row, so no earlier unit or target takes part in the next one.
constexpr int32_t kGun = 64;
constexpr int32_t kFlashGrenade = 32;
constexpr int32_t kPaddle = 4096;
// Target sets this flag on persons; vehicles meant as targets get it by hand in the shoot test.
constexpr uint32_t kShootable = 0x100;
constexpr int32_t kPoliceCar = 14;

class WeaponCommandsTest : public CommandIssueTest
{
protected:
    // The target gets no commands and no equipment, so role, position and the flag are what the
    // checks can tell it by.
    EPerson* Target(int32_t role, const Vector& at)
    {
        EPerson* person = Person(role, {}, 0, at);
        person->SetFlags(kShootable);
        return person;
    }
    // The unit at the head of its list aims.
    static void StartAiming(EGenericObject& unit)
    {
        GameObject(&unit).PushPrepareAim(0);
        ASSERT_EQ(Queued(unit), std::vector<std::string>{"EActionPrepareAim"});
    }
};

// The shot with vehicles admitted among its target kinds.
class VehicleShoot : public ECommandShoot
{
public:
    // The bit is added to the kinds already there, so persons stay valid targets beside vehicles.
    VehicleShoot() { mTargetKinds |= 8; }
};

TEST_F(WeaponCommandsTest, ShootKeepsItsPriorityOnPersonsAndLowersItOnServiceVehicles)
{
    ECommand* shoot = Command("Shoot");
    EPerson* unit = Unit({"Shoot"}, kGun);
    EPerson* gangster = Target(kPersonRoleGangster, Vector(300.0f, 0.0f, 0.0f));
    EVehicle* car = Vehicle(kPoliceCar, Vector(0.0f, 400.0f, 0.0f));
    car->SetFlags(kShootable);

    // the shipped kinds refuse the vehicle before the own rule runs
    EXPECT_TRUE(shoot->CheckTarget(unit, gangster, 0));
    EXPECT_FALSE(shoot->CheckTarget(unit, car, 0));
    EXPECT_EQ(shoot->GetClickPriority(), 700);

    // with vehicles admitted each check sets the priority again
    ECommandManager::Destroy();
    ECommandManager::Create();
    auto* admitting = new VehicleShoot();
    // The unit received "Shoot" before the manager was renewed, so it gives the command up and
    // takes it again by name now that the widened one exists.
    unit->RemoveAllCommands();
    unit->AssignCommand(BLString("Shoot"), 1);
    EXPECT_TRUE(admitting->CheckTarget(unit, car, 0));
    EXPECT_EQ(admitting->GetClickPriority(), -700);
    // The priority is state kept in the command, not a result per target: the car left it at -700,
    // and checking a person must bring it back to 700.
    EXPECT_TRUE(admitting->CheckTarget(unit, gangster, 0));
    EXPECT_EQ(admitting->GetClickPriority(), 700);
    // a civil vehicle keeps it
    EVehicle* civil = Vehicle(0, Vector(0.0f, -400.0f, 0.0f));
    civil->SetFlags(kShootable);
    EXPECT_TRUE(admitting->CheckTarget(unit, civil, 0));
    EXPECT_EQ(admitting->GetClickPriority(), 700);

    // A person in range needs no approach: the unit turns, then shoots.
    EXPECT_TRUE(mGame->IssueCommand(admitting, gangster, 0, false, true));
    EXPECT_EQ(Queued(*unit), (std::vector<std::string>{"EActionTurnTo", "EActionShoot"}));
}

TEST_F(WeaponCommandsTest, ShootNeedsAFreeArmedPerson)
{
    // The target is the same in each row, so acceptance depends on the unit alone: a gun or rifle
    // in hand and nobody being led.
    const struct
    {
        const char* what;
        int32_t equipment;
        bool leads;
        bool accepted;
    } cases[] = {
        {"gun", kGun, false, true},
        {"rifle", 128, false, true},
        {"empty hands", 0, false, false},
        {"leading a prisoner", kGun, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EPerson* unit = Unit({"Shoot"}, c.equipment);
        EPerson* target = Target(kPersonRoleGangster, Vector(300.0f, 0.0f, 0.0f));
        // The prisoner is linked by id, so a real second person is put into the scene to supply
        // one.
        if (c.leads)
            unit->mLinkedPersonId = Person(kPersonRoleGangster, {}, 0, Vector(20.0f, 0.0f, 0.0f))->GetId();
        EXPECT_EQ(Command("Shoot")->CheckActor(unit), c.accepted);
        EXPECT_EQ(Issue("Shoot", target), c.accepted);
    }
}

TEST_F(WeaponCommandsTest, AimedShotReachesTheRangeAndStaysInTheHouse)
{
    // A mission range of 0 falls back to the default of 2048, which is inclusive: 2048 is accepted
    // and 2048.5 refused. A range above 0 replaces the default, since 150 is refused under a range
    // of 100 although 2048 would admit it.
    const struct
    {
        const char* what;
        float missionRange;
        float distance;
        bool otherHouse;
        bool accepted;
    } cases[] = {
        {"default range exactly", 0.0f, 2048.0f, false, true},
        {"just beyond the default", 0.0f, 2048.5f, false, false},
        {"the mission's range", 100.0f, 99.0f, false, true},
        {"beyond the mission's range", 100.0f, 150.0f, false, false},
        {"a person in another house", 0.0f, 100.0f, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        mMission->mRange = c.missionRange;
        EPerson* unit = Unit({"AimedShot"});
        // The aimed shot is refused to a unit that is not aiming, so without this every row would
        // be refused whatever its distance.
        StartAiming(*unit);
        EPerson* target = Target(kPersonRoleGangster, Vector(c.distance, 0.0f, 0.0f));
        if (c.otherHouse)
        {
            // At distance 100 the target is well within range, which leaves the house as the
            // reason for the refusal.
            auto* house = Add(new EOpenHouse(), Vector(c.distance, 300.0f, 0.0f), 100.0f);
            target->SetHouse(house);
        }
        EXPECT_EQ(Issue("AimedShot", target), c.accepted);
        // the shot goes in before the aiming that holds the head
        EXPECT_EQ(Queued(*unit), c.accepted ? (std::vector<std::string>{"EActionShoot", "EActionPrepareAim"})
                                            : std::vector<std::string>{"EActionPrepareAim"});
    }
}

// One unit passes through the whole cycle, so the order of the steps matters: not aiming, aiming,
// then ending the aim. Each stage checks the commands that must be refused there as well as those
// allowed.
TEST_F(WeaponCommandsTest, AimedShotAndAimEndNeedTheAimAndAimNeedsItsAbsence)
{
    EPerson* unit = Unit({"Aim", "AimEnd", "AimedShot"});
    // police
    unit->SetBehaviour(2);
    EPerson* target = Target(kPersonRoleGangster, Vector(300.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Command("AimedShot")->CheckActor(unit));
    EXPECT_FALSE(Issue("AimedShot", target));
    EXPECT_FALSE(Issue("AimEnd", unit));

    EXPECT_TRUE(Command("Aim")->CheckActor(unit));
    EXPECT_TRUE(Issue("Aim", unit));
    EXPECT_EQ(Queued(*unit), std::vector<std::string>{"EActionPrepareAim"});
    EXPECT_FALSE(Command("Aim")->CheckActor(unit));
    EXPECT_FALSE(Issue("Aim", unit));
    EXPECT_TRUE(Command("AimEnd")->CheckActor(unit));
    EXPECT_TRUE(Issue("AimEnd", unit));
    // Ending the aim takes the place of the aiming action; the list does not hold both.
    EXPECT_EQ(Queued(*unit), std::vector<std::string>{"EActionAimEnd"});
}

TEST_F(WeaponCommandsTest, ThrowWalksFirstOnlyFromThirteenHundredAway)
{
    // The limit belongs to the walking side: 1300 walks and 1299 does not.
    const struct
    {
        float distance;
        bool walks;
    } cases[] = {{1300.0f, true}, {1299.0f, false}, {200.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.distance);
        mScene->Clear();
        EPerson* unit = Unit({"Throw"}, kFlashGrenade);
        // the person clicked stands elsewhere: the throw goes to the cursor
        EPerson* target = Target(kPersonRoleCivilian, Vector(0.0f, 500.0f, 0.0f));
        mCursor = Vector(c.distance, 0.0f, 0.0f);
        ASSERT_TRUE(Issue("Throw", target));
        std::vector<std::string> queued = Queued(*unit);
        // The size is unsigned, so fewer than two entries would make the index below wrap round;
        // the ASSERT stops the test first.
        ASSERT_GE(queued.size(), 2u);
        EXPECT_EQ(queued[queued.size() - 2], "EActionTurnTo");
        EXPECT_EQ(queued.back(), "EActionThrow");
        // The turn and the throw are always the last two, so anything beyond two entries is the
        // approach in front of them.
        EXPECT_EQ(queued.size() > 2, c.walks);
        auto* thrown = static_cast<EActionThrow*>(unit->GetActionList().GetLast());
        EXPECT_FLOAT_EQ(thrown->GetTargetPoint().x, c.distance);
        // The clicked person stands at y = 500, so a y of 0 shows that the cursor position was
        // used.
        EXPECT_FLOAT_EQ(thrown->GetTargetPoint().y, 0.0f);
    }
}

TEST_F(WeaponCommandsTest, ThrowTargetsHealthyCiviliansAndGangstersOnly)
{
    // Each refused row differs from the accepted civilian in one value, either the role or the
    // life state.
    const struct
    {
        const char* what;
        int32_t role;
        int32_t lifeState;
        bool accepted;
    } cases[] = {
        {"civilian", kPersonRoleCivilian, kPersonHealthy, true},
        {"gangster", kPersonRoleGangster, kPersonHealthy, true},
        {"squad member", kPersonRoleSquad, kPersonHealthy, false},
        {"injured civilian", kPersonRoleCivilian, kPersonInjured, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EPerson* unit = Unit({"Throw"}, kFlashGrenade);
        EPerson* target = Target(c.role, Vector(300.0f, 0.0f, 0.0f));
        target->mLifeState = c.lifeState;
        EXPECT_EQ(Command("Throw")->CheckTarget(unit, target, 0), c.accepted);
    }
}

TEST_F(WeaponCommandsTest, HolsteringHandsBackWhatWasHeldBeforeDrawing)
{
    EPerson* unit = Unit({"DrawWeapon", "HolsterWeapon"}, kPaddle);
    EXPECT_TRUE(Command("DrawWeapon")->CheckGroupVisibility(unit));
    EXPECT_FALSE(Command("HolsterWeapon")->CheckGroupVisibility(unit));
    ASSERT_TRUE(Issue("DrawWeapon", unit));
    EXPECT_EQ(Queued(*unit), std::vector<std::string>{"EActionEquipWeapon"});
    // What the unit holds is remembered when the order is issued, before any weapon is in hand.
    EXPECT_EQ(ECommandDrawWeapon::GetStoredEquipment(unit), kPaddle);

    // the gun is out
    unit->GetActionList().Clear();
    unit->SetEquipment(kGun);
    // Drawing again with the gun out is refused and must not overwrite the stored paddle with the
    // gun; the holster below still finds the paddle.
    EXPECT_FALSE(Issue("DrawWeapon", unit));
    ASSERT_TRUE(Issue("HolsterWeapon", unit));
    ASSERT_EQ(Queued(*unit), (std::vector<std::string>{"EActionEquipWeapon", "EActionGetEquipment"}));
    const auto* back = static_cast<EActionGetEquipment*>(unit->GetActionList().GetLast());
    EXPECT_EQ(back->GetEquipment(), kPaddle);
    // on the spot: no walk to a source
    EXPECT_FALSE(back->HasSource());
    // Issuing the holster already empties the store, and 0 stands for nothing stored.
    EXPECT_EQ(ECommandDrawWeapon::GetStoredEquipment(unit), 0);

    // a second holster has nothing to hand back
    unit->GetActionList().Clear();
    // The gun is still in hand because the queued actions have not run, so the order is accepted
    // but queues no second action.
    ASSERT_TRUE(Issue("HolsterWeapon", unit));
    EXPECT_EQ(Queued(*unit), std::vector<std::string>{"EActionEquipWeapon"});
}

TEST_F(WeaponCommandsTest, TutorialThrowAsksForTheFieldGrenadeAndSaysSoEachTime)
{
    // Letter case is ignored but the whole name has to match: the trailing 2 in the last row is
    // enough for a refusal.
    const struct
    {
        const char16_t* name;
        bool accepted;
    } cases[] = {{u"FIELD_GRENADE", true}, {u"field_grenade", true}, {u"field_grenade2", false}};
    for (const auto& c : cases)
    {
        mScene->Clear();
        // Lines from the previous row would otherwise add to the count of two.
        mConsole->Forget();
        EPerson* unit = Unit({"TutThrow"}, kFlashGrenade);
        // the row's requirement word asks for the object flag 0x1000
        EObject* object = Object(Vector(300.0f, 0.0f, 0.0f), 0x1000);
        object->SetName(BLWString(c.name));
        ECommand* command = Command("TutThrow");
        EXPECT_EQ(command->CheckTarget(unit, object, 0), c.accepted);
        // The repeated call shows that the answer is stable and that each check prints its own
        // line, also when it refuses.
        EXPECT_EQ(command->CheckTarget(unit, object, 0), c.accepted);
        // the script print's line
        const auto& lines = mConsole->Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("!CheckTarget")), 2);
    }
}

} // namespace
