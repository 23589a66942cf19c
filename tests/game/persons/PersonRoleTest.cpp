/*
 * Exercises the five roles of a person (civilian, squad, gangster, animal, drowning) through
 * EPerson and the role object behind GetRole. MakePerson gives a registered civilian and MakeRole
 * switches it to another role; tests then set fields directly and check what the role answers or
 * changes on its person. The map, save and network tests share one path: fill a source role, write
 * it, read the bytes into a second role and compare. Records that are cut short have to fail and
 * leave the reading role as it was.
 */
#include "game/persons/PersonRole.h"
#include "../SceneTestFixture.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/EPath.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/sound/EGameSound.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Expected on a person with the gangster role and clear with the squad, animal and drowning roles.
constexpr uint32_t kGangsterFlag = 256;

class CountingMission : public EMission
{
public:
    bool OnLimitReached(EGenericObject* gangster) override
    {
        // Repeated reports are kept as well, so a gangster that warns twice shows up as two
        // entries.
        mWarnings.push_back(static_cast<EPerson*>(gangster));
        return true;
    }
    std::vector<EPerson*> mWarnings;
};

class PersonRoleTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The manager must exist before the commands below are constructed, since it takes
        // ownership of them.
        ECommandManager::Create();
        for (const char* name :
             {"Heal", "AimedShot", "Dive", "CallDog", "Negotiate", "GetFlashgrenade", "SendDog"})
            new ECommand(name); // the manager owns it
    }
    void TearDown() override
    {
        // The persons and their roles go with the scene, while the commands they were given still
        // exist.
        EScene::Destroy();
        ECommandManager::Destroy();
        SceneTest::TearDown();
    }

    // A registered person with the commands and, when given, a prototype
    // with the animations.
    EPerson* MakePerson(const std::vector<const char*>& commands = {},
                        const std::vector<const char*>& animations = {})
    {
        // Without animations the person is built with no prototype at all.
        EPrototype* prototype = nullptr;
        if (!animations.empty())
        {
            mPrototypes.push_back(std::make_unique<EPrototype>(EPrototype::kTypePerson, BLWString(u""),
                                                               BLWString(u"Unit"), BLWString(u"unit.k7p")));
            prototype = mPrototypes.back().get();
            for (const char* name : animations)
            {
                PrototypeAnimation animation;
                animation.mName = BLString(name);
                prototype->InsertAnimation(animation);
            }
        }
        // A new person already holds a civilian role, which is why tests may cast its role to
        // PersonRoleCivilian without calling SetRole.
        auto* person = new EPerson(prototype);
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        return person;
    }
    EPerson* MakeRole(int32_t type, const std::vector<const char*>& commands = {},
                      const std::vector<const char*>& animations = {})
    {
        EPerson* person = MakePerson(commands, animations);
        // For the civilian type this is the role the person already has, so the existing role
        // object stays.
        person->SetRole(type);
        EXPECT_EQ(person->GetRoleType(), type);
        return person;
    }
    // The role's map bytes, as the role writes them.
    std::string MapBytesOf(PersonRoleInfo& role)
    {
        BLFile* out = OpenWrite("role.bin");
        EXPECT_TRUE(role.WriteMapData(out));
        // The file has to be closed before it is read back, or bytes still buffered could be
        // absent.
        Close(out);
        return mDir.Read("role.bin");
    }
    // The version comes in separately because the role's own bytes carry none. The file is closed
    // whether or not the role accepts them.
    bool ReadMapBytes(PersonRoleInfo& role, const std::string& bytes, uint32_t version)
    {
        BLFile* in = OpenRead("in.bin", bytes);
        const bool ok = role.ReadMapData(in, version);
        Close(in);
        return ok;
    }

    // These are freed after TearDown has destroyed the scene, so they outlive the persons that
    // were built on raw pointers to them.
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

// The cast is unchecked, so Role must match the type the person holds at that moment; a pointer
// taken from it is stale once SetRole has replaced the role.
template <typename Role>
Role* RoleOf(EPerson* person)
{
    return static_cast<Role*>(person->GetRole());
}

// ---- Behaviour bounds

TEST_F(PersonRoleTest, SetBehaviourKeepsToTheBoundsOfTheRole)
{
    struct Case
    {
        int32_t role;
        int32_t behaviour;
        bool accepted;
    };
    // The pairs sit on either side of each upper bound: 8 for civilians, 4 for the squad, 13 for
    // gangsters and 15 for animals. The drowning role takes no behaviour, not even 0.
    const Case cases[] = {
        {kPersonRoleCivilian, 0, true},   {kPersonRoleCivilian, 8, true},   {kPersonRoleCivilian, 9, false},
        {kPersonRoleCivilian, -1, false}, {kPersonRoleSquad, 4, true},      {kPersonRoleSquad, 5, false},
        {kPersonRoleGangster, 13, true},  {kPersonRoleGangster, 14, false}, {kPersonRoleAnimal, 15, true},
        {kPersonRoleAnimal, 16, false},   {kPersonRoleDrowning, 0, false},
    };
    for (const Case& c : cases)
    {
        EPerson* person = MakeRole(c.role);
        // Kept because a refused index has to leave the role at the behaviour it had.
        const int32_t before = person->GetRole()->GetBehaviour();
        EXPECT_EQ(person->SetBehaviour(c.behaviour), c.accepted) << c.role << " " << c.behaviour;
        EXPECT_EQ(person->GetRole()->GetBehaviour(), c.accepted ? c.behaviour : before)
            << c.role << " " << c.behaviour;
    }
}

TEST_F(PersonRoleTest, ACivilianLeavesItsWaitingPointBeforeItsBehaviourChanges)
{
    EPerson* person = MakePerson();
    auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    auto* civilian = RoleOf<PersonRoleCivilian>(person);
    // The link has two sides, the role's pointer and the point's list of waiting persons, and the
    // test sets up both.
    civilian->SetWaitingPoint(point);
    point->AddWaiting(person);
    civilian->mArrived = 1;
    EXPECT_EQ(civilian->GetWaitingPoint(), point);
    EXPECT_EQ(civilian->mWaitingPointId, point->GetId());

    // a refused index keeps the point
    EXPECT_FALSE(person->SetBehaviour(9));
    EXPECT_TRUE(point->IsWaiting(person->GetId()));

    // An accepted index ends the whole visit: the person leaves the point's list, pointer and id
    // are cleared, and the arrival mark drops to 0.
    EXPECT_TRUE(person->SetBehaviour(3));
    EXPECT_FALSE(point->IsWaiting(person->GetId()));
    EXPECT_EQ(civilian->GetWaitingPoint(), nullptr);
    EXPECT_EQ(civilian->mWaitingPointId, -1);
    EXPECT_EQ(civilian->mArrived, 0);
    EXPECT_EQ(civilian->mBehaviour, 3);
}

TEST_F(PersonRoleTest, AReplacedOrDeletedCivilianRoleLeavesItsWaitingPoint)
{
    EPerson* person = MakePerson();
    auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    RoleOf<PersonRoleCivilian>(person)->SetWaitingPoint(point);
    point->AddWaiting(person);
    // The old civilian role goes away here and has to take its person off the point's list, or the
    // point would go on counting somebody who no longer waits.
    person->SetRole(kPersonRoleSquad);
    EXPECT_FALSE(point->IsWaiting(person->GetId()));

    // the point is gone before the role: nothing dangles
    EPerson* other = MakePerson();
    auto* gone = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    RoleOf<PersonRoleCivilian>(other)->SetWaitingPoint(gone);
    mScene->RemoveWaitingPoint(gone);
    EXPECT_EQ(RoleOf<PersonRoleCivilian>(other)->GetWaitingPoint(), nullptr);
    // The civilian role is replaced when its point no longer exists, so its leaving step must cope
    // with having none.
    other->SetRole(kPersonRoleGangster);
    EXPECT_EQ(other->GetRoleType(), kPersonRoleGangster);
}

TEST_F(PersonRoleTest, AWalkerLeftByItsWaitingPointWalksItsNormalPathAgain)
{
    auto* path = new EPath();
    path->SetName(BLWString(u"promenade"));
    // One point per lane is enough, since the test checks which path is taken up and not any
    // movement along it.
    path->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
    path->GetOppositeLane().AddPoint(kit::Vector(0.0f, 10.0f, 0.0f), false);
    ASSERT_EQ(mScene->AddActor(path, false), path);
    auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());

    // The state function alters the fresh person before the point is set and cleared; walks tells
    // whether the path is expected afterwards.
    struct Case
    {
        const char* what;
        int32_t behaviour;
        std::function<void(EPerson*)> state;
        bool walks;
    };
    // Each refused row departs from the first one in a single condition: behaviour 1, not injured,
    // not led, and a path name to look up.
    const Case cases[] = {
        {"walker", 1, [](EPerson*) {}, true},
        {"stroller", 0, [](EPerson*) {}, false},
        {"injured", 1, [](EPerson* p) { p->mLifeState = kPersonInjured; }, false},
        {"led", 1, [](EPerson* p) { p->mCarried = 1; }, false},
        {"no path name", 1, [](EPerson* p) { p->mPathName = BLWString(); }, false},
    };
    for (const Case& c : cases)
    {
        EPerson* person = MakePerson();
        person->mPathName = BLWString(u"promenade");
        person->mPathForward = false;
        person->mPathSpeed = 3.0f;
        auto* civilian = RoleOf<PersonRoleCivilian>(person);
        // Written directly instead of through SetBehaviour, which would also run the waiting
        // point's leaving step.
        civilian->mBehaviour = c.behaviour;
        c.state(person);
        civilian->SetWaitingPoint(point);
        EXPECT_EQ(person->mCurrentPath, nullptr) << c.what;
        // Going from a point to none is what starts the walk; while the point was set, no path
        // was.
        civilian->SetWaitingPoint(nullptr);
        EXPECT_EQ(person->mCurrentPath, c.walks ? path : nullptr) << c.what;
        if (c.walks)
        {
            // The path resumes with the direction and speed stored on the person, here backward at
            // 3.0, instead of fresh values.
            EXPECT_FALSE(person->mPathForward);
            EXPECT_EQ(person->mPathSpeed, 3.0f);
        }
    }
}

// ---- Role changes

TEST_F(PersonRoleTest, TheCurrentRoleTypeChangesNothing)
{
    EPerson* person = MakePerson();
    PersonRoleInfo* role = person->GetRole();
    // A marker value: the role changes tested below write 1 or 2, so a surviving 7 shows that
    // SetRole returned without touching the person.
    person->mAvoidanceFlags = 7;
    person->SetRole(kPersonRoleCivilian);
    // Counts as the current type as well, because an unknown one would have turned the 7 into a 2,
    // as happens further down.
    person->SetRole(0);
    EXPECT_EQ(person->GetRole(), role);
    EXPECT_EQ(person->mAvoidanceFlags, 7);

    // an unknown type only resets the avoidance flags
    int32_t unknown = 6;
    person->SetRole(unknown, false);
    // The same role object must still be there; comparing only the type would miss a role that was
    // rebuilt.
    EXPECT_EQ(person->GetRole(), role);
    EXPECT_EQ(person->mAvoidanceFlags, 2);
}

TEST_F(PersonRoleTest, RoleChangesSetTerrainAvoidanceClassificationAndCommandability)
{
    struct Case
    {
        int32_t role;
        int32_t terrainClass;
        int32_t avoidance;
        uint8_t classified;
        bool commandable;
        bool gangsterFlag;
    };
    const Case cases[] = {
        {kPersonRoleSquad, 10, 1, 1, true, false},
        {kPersonRoleGangster, 9, 1, 0, false, true},
        {kPersonRoleAnimal, 13, 2, 0, false, false},
        {kPersonRoleDrowning, 9, 2, 0, false, false},
    };
    for (const Case& c : cases)
    {
        EPerson* person = MakePerson();
        // Terrain class and avoidance start at 0, a value no row expects, so both have to be
        // written by the role change.
        person->SetTerrainClass(0);
        person->mAvoidanceFlags = 0;
        person->SetRole(c.role);
        EXPECT_EQ(person->GetTerrainClass(), c.terrainClass) << c.role;
        EXPECT_EQ(person->mAvoidanceFlags, c.avoidance) << c.role;
        EXPECT_EQ(person->mClassified, c.classified) << c.role;
        EXPECT_EQ(person->GetCommandable() != 0, c.commandable) << c.role;
        EXPECT_EQ(person->HasFlags(kGangsterFlag), c.gangsterFlag) << c.role;
    }

    // a squad member turned back into a civilian is no longer commandable
    EPerson* person = MakeRole(kPersonRoleSquad);
    ASSERT_TRUE(person->GetCommandable());
    // Going back to civilian has to undo the squad's settings too: terrain class 10 becomes 9 and
    // avoidance 1 becomes 2.
    person->SetRole(kPersonRoleCivilian);
    EXPECT_FALSE(person->GetCommandable());
    EXPECT_EQ(person->GetTerrainClass(), 9);
    EXPECT_EQ(person->mAvoidanceFlags, 2);
}

TEST_F(PersonRoleTest, ASquadMemberIsCommandableOnlyWhenFreeAndHealthy)
{
    // Each state alone is enough to keep a squad member from taking commands.
    const std::vector<std::pair<const char*, std::function<void(EPerson*)>>> states = {
        {"injured", [](EPerson* p) { p->mLifeState = kPersonInjured; }},
        {"led", [](EPerson* p) { p->mCarried = 1; }},
        {"carried by an object", [](EPerson* p) { p->mCarrierId = 5; }},
        {"driven by physics", [](EPerson* p) { p->mPhysicsDriven = true; }},
    };
    for (const auto& [what, state] : states)
    {
        EPerson* person = MakePerson();
        // Applied before SetRole, because the role change is what decides whether the person
        // becomes commandable.
        state(person);
        person->SetRole(kPersonRoleSquad);
        EXPECT_FALSE(person->GetCommandable()) << what;
    }
}

TEST_F(PersonRoleTest, WhileTheSceneRestoresStateOnlyTheRoleAndTheGangsterFlagChange)
{
    EPerson* person = MakePerson();
    person->SetTerrainClass(3);
    // From here on SetRole swaps the role object and the gangster flag but leaves out its other
    // effects, so terrain class 3 has to survive the change to squad.
    mScene->SetReadingSaveGame(true);
    person->SetRole(kPersonRoleSquad);
    EXPECT_EQ(person->GetRoleType(), kPersonRoleSquad);
    EXPECT_EQ(person->GetTerrainClass(), 3);
    EXPECT_EQ(person->mClassified, 0);
    EXPECT_FALSE(person->GetCommandable());
    person->SetRole(kPersonRoleGangster);
    EXPECT_TRUE(person->HasFlags(kGangsterFlag));
    // Outside a restore a gangster gets 1 here, as the table in the test before shows.
    EXPECT_EQ(person->mAvoidanceFlags, 2);
    person->SetRole(kPersonRoleDrowning);
    // Normally the drowning role injures its person at once; during a restore the life state must
    // stay as it is.
    EXPECT_EQ(person->mLifeState, kPersonHealthy);
    mScene->SetReadingSaveGame(false);
}

TEST_F(PersonRoleTest, ADrowningRoleInjuresThePerson)
{
    EPerson* direct = MakePerson();
    int32_t drowning = kPersonRoleDrowning;
    // The two-argument call and the plain one below must lead to the same injury.
    direct->SetRole(drowning, true);
    EXPECT_EQ(direct->mLifeState, kPersonInjured);
    EXPECT_EQ(direct->mEnergy, 0.0f);
    EXPECT_EQ(direct->mInjuryKind, kDamageDrowning);
    // The escape icon must not be there for a person who is down.
    EXPECT_EQ(direct->mEscapeIcon.get(), nullptr);

    EPerson* injured = MakePerson();
    injured->SetRole(kPersonRoleDrowning);
    EXPECT_EQ(injured->mLifeState, kPersonInjured);
    EXPECT_EQ(injured->mInjuryKind, kDamageDrowning);
}

// ---- Capability flags

TEST_F(PersonRoleTest, CapabilityFlagsComeFromCommandsAndAnimationsWhenTheRoleIsMade)
{
    // The same command gives two different flags: with the paramedicput animation the person is a
    // paramedic and not a healer, without it a healer and not a paramedic.
    EPerson* paramedic = MakeRole(kPersonRoleSquad, {"Heal"}, {"paramedicput"});
    EXPECT_TRUE(paramedic->IsParamedic());
    EXPECT_FALSE(paramedic->CanHeal());

    EPerson* doctor = MakeRole(kPersonRoleSquad, {"Heal"});
    EXPECT_FALSE(doctor->IsParamedic());
    EXPECT_TRUE(doctor->CanHeal());

    struct Flag
    {
        const char* command;
        std::function<bool(const EPerson*)> query;
    };
    const Flag flags[] = {
        {"AimedShot", [](const EPerson* p) { return p->CanAimedShot(); }},
        {"Dive", [](const EPerson* p) { return p->CanDive(); }},
        {"CallDog", [](const EPerson* p) { return p->CanCallDog(); }},
        {"Negotiate", [](const EPerson* p) { return p->IsNegotiator(); }},
        {"GetFlashgrenade", [](const EPerson* p) { return p->CanGetFlashgrenade(); }},
    };
    for (const Flag& flag : flags)
    {
        EXPECT_TRUE(flag.query(MakeRole(kPersonRoleSquad, {flag.command}))) << flag.command;
        // The second person has a command that does not belong to the flag, so a query that is
        // true for every squad member would fail here.
        EXPECT_FALSE(flag.query(MakeRole(kPersonRoleSquad, {"Heal"}))) << flag.command;
    }
    // This flag comes from an animation of the prototype and needs no command.
    EXPECT_TRUE(MakeRole(kPersonRoleAnimal, {}, {"bark"})->IsRescueDog());

    // a command given later counts only from the next role on
    EPerson* late = MakeRole(kPersonRoleSquad);
    late->AssignCommand(BLString("Dive"), 1);
    EXPECT_FALSE(late->CanDive());
    // Any new role counts the commands again, even the change back to civilian.
    late->SetRole(kPersonRoleCivilian);
    EXPECT_TRUE(late->CanDive());
}

// ---- Speeds

TEST_F(PersonRoleTest, SpeedsOfTheRoles)
{
    // a diver with jaws of life who cannot run
    EPerson* diver = MakeRole(kPersonRoleSquad, {"Dive"});
    diver->mEquipment = 2;
    EXPECT_FLOAT_EQ(diver->GetRole()->GetSpeed(), 0.7125f);
    // Pulling something halves the speed: 0.7125 becomes 0.35625.
    diver->mPulledObjectId = 4;
    EXPECT_FLOAT_EQ(diver->GetRole()->GetSpeed(), 0.35625f);

    EPerson* drowning = MakeRole(kPersonRoleDrowning);
    EXPECT_FLOAT_EQ(drowning->GetRole()->GetSpeed(), 4.0f * 0.5f * 0.25f);
    // On land the factors give 4.0 * 0.5 * 0.25 = 0.5. In water the quarter falls away and 2.0
    // remains.
    drowning->mInWater = true;
    EXPECT_FLOAT_EQ(drowning->GetRole()->GetSpeed(), 2.0f);

    // a civilian runs while it escapes
    EPerson* civilian = MakePerson();
    EXPECT_FLOAT_EQ(civilian->GetRole()->GetSpeed(), 2.0f);
    // Escape mode alone makes the civilian run, from 2.0 to 4.0, with nothing else changed.
    civilian->GetRole()->mEscapeMode = 1;
    EXPECT_FLOAT_EQ(civilian->GetRole()->GetSpeed(), 4.0f);

    struct AnimalCase
    {
        int32_t behaviour;
        bool runs;
        float speed;
    };
    // Running does not follow one common factor: behaviour 0 doubles from 2.0 to 4.0, 15 triples
    // from 2.5 to 7.5, and 14 stays at 7.0 either way.
    const AnimalCase animals[] = {
        {0, false, 2.0f},  {0, true, 4.0f},   {1, false, 1.4f},  {3, true, 3.4f},
        {9, false, 2.8f},  {10, true, 12.0f}, {11, false, 1.0f}, {13, true, 5.2f},
        {14, false, 7.0f}, {14, true, 7.0f},  {15, false, 2.5f}, {15, true, 7.5f},
    };
    for (const AnimalCase& c : animals)
    {
        EPerson* animal = MakeRole(kPersonRoleAnimal);
        // Far above every speed in the table, so a role that used the person's own speed would be
        // noticed.
        animal->mMoveSpeed = 100.0f;
        RoleOf<PersonRoleAnimal>(animal)->mBehaviour = c.behaviour;
        // An animal runs while it follows a person; -1 means that it follows nobody and walks.
        animal->mFollowedPersonId = c.runs ? 3 : -1;
        EXPECT_FLOAT_EQ(animal->GetRole()->GetSpeed(), c.speed) << c.behaviour << " " << c.runs;
    }
    // outside the table the base rule takes the person's speed
    EPerson* odd = MakeRole(kPersonRoleAnimal);
    RoleOf<PersonRoleAnimal>(odd)->mBehaviour = 20;
    EXPECT_FLOAT_EQ(odd->GetRole()->GetSpeed(), 2.0f);

    EPerson* dog = MakeRole(kPersonRoleAnimal, {}, {"bark"});
    RoleOf<PersonRoleAnimal>(dog)->mBehaviour = 14;
    // The bark animation makes this animal a rescue dog, which does not take the 7.0 that the
    // table gives for behaviour 14.
    EXPECT_FLOAT_EQ(dog->GetRole()->GetSpeed(), 4.0f);
}

// ---- Gangster

TEST_F(PersonRoleTest, AGangsterSeesWithinHalfItsViewAngleAndWhenNothingIsBetween)
{
    EPerson* gangster = MakeRole(kPersonRoleGangster);
    // The box is centred on the origin in the ground plane, so the angles in placeAt are measured
    // from the gangster itself, with 0 degrees along its facing.
    gangster->ExtendBoundingBox(kit::Vector(-1, -1, 0));
    gangster->ExtendBoundingBox(kit::Vector(1, 1, 2));
    // This is the full opening, 45 degrees to either side: 40 lies inside it and 50 outside.
    RoleOf<PersonRoleGangster>(gangster)->mViewAngle = 90.0f;
    auto placeAt = [&](float degrees)
    {
        EPerson* person = MakePerson();
        const float r = 1000.0f;
        const float a = degrees * 3.14159265f / 180.0f;
        // A small box 1000 units out in the given direction; at 40 degrees its middle is near
        // (766, 643). Each call makes another person, so earlier ones stay in the scene.
        person->ExtendBoundingBox(kit::Vector(r * std::cos(a) - 1, r * std::sin(a) - 1, 0));
        person->ExtendBoundingBox(kit::Vector(r * std::cos(a) + 1, r * std::sin(a) + 1, 2));
        return person;
    };
    auto* role = RoleOf<PersonRoleGangster>(gangster);
    EXPECT_TRUE(role->CanSee(placeAt(40.0f)));
    EXPECT_TRUE(role->CanSee(placeAt(-40.0f)));
    EXPECT_FALSE(role->CanSee(placeAt(50.0f)));
    // the fold across a full turn: 350 degrees is 10 off the facing
    EXPECT_TRUE(role->CanSee(placeAt(350.0f)));
    EXPECT_FALSE(role->CanSee(placeAt(180.0f)));

    // the route finder's trace decides for persons in view
    EPerson* target = placeAt(10.0f);
    std::vector<std::pair<int32_t, int32_t>> traces;
    std::vector<const EActor*> ignored;
    // Stands in for the real trace: it notes what it was asked and reports an obstacle each time.
    ERouteFinder::GetInstance()->SetLineTrace(
        [&](const kit::Vector&, const kit::Vector&, int32_t kind, int32_t flags,
            const std::vector<const EActor*>& ig)
        {
            traces.emplace_back(kind, flags);
            ignored = ig;
            return true;
        });
    // The target is 10 degrees off the facing, inside the view, so the refusal can come only from
    // the trace.
    EXPECT_FALSE(role->CanSee(target));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], std::make_pair(17, 8286));
    // Viewer and target are both left out of the trace, so neither one's own body can count as the
    // obstacle between them.
    EXPECT_EQ(ignored, (std::vector<const EActor*>{gangster, target}));
    // out of view: no trace at all
    EXPECT_FALSE(role->CanSee(placeAt(90.0f)));
    EXPECT_EQ(traces.size(), 1u);
}

TEST_F(PersonRoleTest, TheGangsterEscapeIconFollowsItsBehaviour)
{
    EPerson* gangster = MakeRole(kPersonRoleGangster);
    // a new gangster role shows the icon
    EXPECT_NE(gangster->mEscapeIcon.get(), nullptr);
    // Behaviours 4 and 5 take the icon away. Going back to 0 each time restores it, so the second
    // round starts with an icon to remove.
    for (int32_t behaviour : {4, 5})
    {
        EXPECT_TRUE(gangster->SetBehaviour(behaviour));
        EXPECT_EQ(gangster->mEscapeIcon.get(), nullptr) << behaviour;
        EXPECT_TRUE(gangster->SetBehaviour(0));
        EXPECT_NE(gangster->mEscapeIcon.get(), nullptr) << behaviour;
    }
    // The icon is showing at this point, after the last change to 0; with the mark set, a
    // behaviour change must remove it even though 2 is neither 4 nor 5.
    gangster->mEscapeIconSuppressed = 1;
    EXPECT_TRUE(gangster->SetBehaviour(2));
    EXPECT_EQ(gangster->mEscapeIcon.get(), nullptr);
}

TEST_F(PersonRoleTest, GangsterTargetsEscapeRequestsAndTheOneWarning)
{
    EPerson* gangster = MakeRole(kPersonRoleGangster);
    auto* role = RoleOf<PersonRoleGangster>(gangster);
    EPerson* negotiator = MakePerson({"Negotiate"});
    EPerson* civilian = MakePerson();
    EXPECT_TRUE(role->CanTarget(civilian));
    EXPECT_FALSE(role->CanTarget(negotiator));
    // Negotiators are spared by default, and this switch makes them targets like anyone else.
    role->mAttackNegotiators = 1;
    EXPECT_TRUE(role->CanTarget(negotiator));

    EXPECT_FALSE(role->CheckEscapeRequest());
    EXPECT_EQ(role->mEscapeMode, 0);
    role->mAlerted = 1;
    // The check turns the alert into escape mode but answers false and leaves the alert standing.
    // TakeEscapeRequest below answers true and uses the alert up.
    EXPECT_FALSE(role->CheckEscapeRequest());
    EXPECT_EQ(role->mEscapeMode, 1);
    EXPECT_EQ(role->mAlerted, 1);
    EXPECT_TRUE(role->TakeEscapeRequest());
    EXPECT_EQ(role->mAlerted, 0);

    // Started only now, because the warning is the first step here that goes to a mission.
    QOR::Game* game = StartGame(0);
    auto* mission = new CountingMission();
    game->SetMission(mission);
    EXPECT_TRUE(role->NotifyMissionOnce());
    // The second call also answers true, yet the mission must have heard of the gangster once.
    EXPECT_TRUE(role->NotifyMissionOnce());
    EXPECT_EQ(mission->mWarnings, std::vector<EPerson*>{gangster});
}

TEST_F(PersonRoleTest, RoleQueries)
{
    EPerson* zombie = MakePerson();
    ASSERT_TRUE(zombie->SetBehaviour(7));
    EXPECT_TRUE(zombie->GetRole()->IsZombie());
    // This query goes by the index and not by the role type: 7 is one of the flying animals'
    // behaviours 7 to 9, so a civilian zombie answers true as well.
    EXPECT_TRUE(zombie->GetRole()->IsFlyingAnimalBehaviour());
    ASSERT_TRUE(zombie->SetBehaviour(8));
    EXPECT_TRUE(zombie->GetRole()->IsCivilianBehaviour8());
    EXPECT_FALSE(zombie->GetRole()->IsZombie());
    ASSERT_TRUE(zombie->SetBehaviour(2));
    EXPECT_TRUE(zombie->IsCivilianBehaviour2());

    EPerson* squad = MakeRole(kPersonRoleSquad);
    ASSERT_TRUE(squad->SetBehaviour(2));
    // Unlike the flying query, this one looks at the role too, so a squad member with the same
    // index 2 does not count.
    EXPECT_FALSE(squad->IsCivilianBehaviour2());
    EXPECT_FALSE(MakeRole(kPersonRoleDrowning)->GetRole()->IsFlyingAnimalBehaviour());
}

// ---- Map bytes

TEST_F(PersonRoleTest, MapBytesRoundTripForEveryRole)
{
    // drowning and the roles with one behaviour word
    for (int32_t type : {kPersonRoleDrowning, kPersonRoleCivilian, kPersonRoleSquad, kPersonRoleAnimal})
    {
        EPerson* source = MakeRole(type);
        source->GetRole()->mEscapeMode = 1;
        // The call is refused for the drowning role alone; 3 lies within the bounds of the other
        // three.
        EXPECT_EQ(source->SetBehaviour(3), type != kPersonRoleDrowning);
        const std::string bytes = MapBytesOf(*source->GetRole());
        // The expected bytes are put together by hand, because a round trip alone would not notice
        // a writer and a reader that share the same mistake.
        RecordBytes expected;
        expected.Byte(1);
        // A drowning role's record is the escape byte alone; the others add four bytes of
        // behaviour and come to five.
        if (type != kPersonRoleDrowning)
            expected.Int(3);
        EXPECT_EQ(bytes, expected.Str()) << type;

        // A fresh role starts with escape mode 0, so the 1 checked below must come from the bytes.
        EPerson* back = MakeRole(type);
        ASSERT_TRUE(ReadMapBytes(*back->GetRole(), bytes, kPersonRoleInfoVersion)) << type;
        EXPECT_EQ(back->GetRole()->mEscapeMode, 1) << type;
        EXPECT_EQ(back->GetRole()->GetBehaviour(), source->GetRole()->GetBehaviour()) << type;
    }

    EPerson* gangster = MakeRole(kPersonRoleGangster);
    auto* role = RoleOf<PersonRoleGangster>(gangster);
    role->mEscapeMode = 1;
    // All values differ from one another, so two fields swapped in writing or reading would show.
    role->mWarnRange = 21.0f;
    role->mAttackRange = 17.0f;
    role->mParamA = 11.0f;
    role->mParamB = 191.0f;
    role->mParamC = 2001;
    role->mViewAngle = 90.0f;
    role->SetBehaviour(4);
    role->mFearRadius = 12.5f;
    const std::string bytes = MapBytesOf(*role);
    // One byte and eight four-byte values make 33 bytes. Their order is the map format and must
    // stay, with the fear radius last.
    EXPECT_EQ(bytes, RecordBytes()
                         .Byte(1)
                         .Float(21.0f)
                         .Float(17.0f)
                         .Float(11.0f)
                         .Float(191.0f)
                         .Int(2001)
                         .Float(90.0f)
                         .Int(4)
                         .Float(12.5f)
                         .Str());
    EPerson* back = MakeRole(kPersonRoleGangster);
    auto* read = RoleOf<PersonRoleGangster>(back);
    ASSERT_TRUE(ReadMapBytes(*read, bytes, kPersonRoleInfoVersion));
    EXPECT_EQ(read->mEscapeMode, 1);
    EXPECT_EQ(read->mWarnRange, 21.0f);
    EXPECT_EQ(read->mAttackRange, 17.0f);
    EXPECT_EQ(read->mParamA, 11.0f);
    EXPECT_EQ(read->mParamB, 191.0f);
    EXPECT_EQ(read->mParamC, 2001);
    EXPECT_EQ(read->mViewAngle, 90.0f);
    EXPECT_EQ(read->mBehaviour, 4);
    EXPECT_EQ(read->mFearRadius, 12.5f);
    // a map's behaviour leaves the icon of the new role alone
    EXPECT_NE(back->mEscapeIcon.get(), nullptr);
}

TEST_F(PersonRoleTest, RoleVersionsOfTheMapBytes)
{
    // The record of version 256 ends after the behaviour, 29 bytes against the current 33.
    const std::string older =
        RecordBytes().Byte(0).Float(20).Float(18).Float(10).Float(190).Int(2000).Float(120).Int(6).Str();
    EPerson* gangster = MakeRole(kPersonRoleGangster);
    auto* role = RoleOf<PersonRoleGangster>(gangster);
    ASSERT_TRUE(ReadMapBytes(*role, older, 256));
    EXPECT_EQ(role->mViewAngle, 120.0f);
    EXPECT_EQ(role->mBehaviour, 6);
    // The bytes hold no fear radius, so the role ends up with 30.
    EXPECT_EQ(role->mFearRadius, 30.0f);
    // without the fear radius the current version finds the record short
    role->mViewAngle = 360.0f;
    EXPECT_FALSE(ReadMapBytes(*role, older, kPersonRoleInfoVersion));
    EXPECT_EQ(role->mViewAngle, 360.0f);

    // a newer role version is refused by every role, changing nothing
    for (int32_t type :
         {kPersonRoleDrowning, kPersonRoleCivilian, kPersonRoleSquad, kPersonRoleGangster, kPersonRoleAnimal})
    {
        // Clears earlier console lines, so the message found below belongs to this role type.
        mConsole->Forget();
        EPerson* person = MakeRole(type);
        const std::string bytes = MapBytesOf(*person->GetRole());
        // Set after the bytes were taken, which therefore hold 0; a refused read that still
        // applied them would put it back to 0.
        person->GetRole()->mEscapeMode = 1;
        EXPECT_FALSE(ReadMapBytes(*person->GetRole(), bytes, 258)) << type;
        EXPECT_EQ(person->GetRole()->mEscapeMode, 1) << type;
        EXPECT_TRUE(mConsole->Has("?Invalid person RoleInfo version.")) << type;
    }
}

TEST_F(PersonRoleTest, AnimalBehavioursFromAMap)
{
    EPerson* animal = MakeRole(kPersonRoleAnimal);
    // Indices outside 0 to 15 do not make the read fail: 20 and, further down, -3 both turn into
    // behaviour 0, and the animal stays on the ground.
    ASSERT_TRUE(
        ReadMapBytes(*animal->GetRole(), RecordBytes().Byte(0).Int(20).Str(), kPersonRoleInfoVersion));
    EXPECT_EQ(animal->GetRole()->GetBehaviour(), 0);
    ASSERT_TRUE(
        ReadMapBytes(*animal->GetRole(), RecordBytes().Byte(0).Int(-3).Str(), kPersonRoleInfoVersion));
    EXPECT_EQ(animal->GetRole()->GetBehaviour(), 0);
    EXPECT_EQ(animal->mAirborneCount, 0);
    EXPECT_EQ(animal->GetTerrainClass(), 13);

    for (int32_t flying : {7, 8, 9})
    {
        EPerson* bird = MakeRole(kPersonRoleAnimal);
        ASSERT_TRUE(
            ReadMapBytes(*bird->GetRole(), RecordBytes().Byte(0).Int(flying).Str(), kPersonRoleInfoVersion));
        EXPECT_EQ(bird->GetRole()->GetBehaviour(), flying);
        // Reading a flying behaviour also has to put the animal in the air: terrain class 8 in
        // place of 13, avoidance 1 in place of 2, and one count of being airborne.
        EXPECT_EQ(bird->GetPlacement(), 6);
        EXPECT_EQ(bird->GetTerrainClass(), 8);
        EXPECT_EQ(bird->mAvoidanceFlags, 1);
        EXPECT_EQ(bird->mAirborneCount, 1);
    }
}

TEST_F(PersonRoleTest, ShortMapBytesAreRefusedAndChangeNothing)
{
    for (int32_t type :
         {kPersonRoleDrowning, kPersonRoleCivilian, kPersonRoleSquad, kPersonRoleGangster, kPersonRoleAnimal})
    {
        EPerson* source = MakeRole(type);
        source->GetRole()->mEscapeMode = 1;
        const std::string bytes = MapBytesOf(*source->GetRole());
        // Tries every shorter length. The drowning record has a single byte and so a single cut,
        // while the gangster's 33 bytes give 33.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
        {
            EPerson* person = MakeRole(type);
            EXPECT_FALSE(ReadMapBytes(*person->GetRole(), bytes.substr(0, cut), kPersonRoleInfoVersion))
                << type << " " << cut;
            // The escape byte comes first and is 1 in the source, so a role that stored values as
            // it read them would fail here from a cut of one byte on.
            EXPECT_EQ(person->GetRole()->mEscapeMode, 0) << type << " " << cut;
        }
    }
}

// ---- Save records

TEST_F(PersonRoleTest, SaveRecordsRoundTripForEveryRole)
{
    // Reads the source's record into another role of the same type through memory, with nothing
    // else of the person saved along.
    auto saveAndRead = [&](EPerson* source, EPerson* target)
    {
        EMemoryArchive saved;
        EXPECT_TRUE(source->GetRole()->SerializeTo(&saved));
        // A second archive is set on the written stream, so that reading begins at the front of
        // the record.
        EMemoryArchive in(*saved.GetStream());
        EXPECT_TRUE(target->GetRole()->SerializeFrom(&in));
    };
    // Fills the fields that every role shares, so that each block also proves its role saves the
    // common part.
    auto fillBase = [](PersonRoleInfo* role)
    {
        role->mEscapeMode = 1;
        role->mWaitingPointId = 44;
        role->mLastStopPosition = kit::Vector(1, 2, 3, 1);
    };
    auto checkBase = [](const PersonRoleInfo* role)
    {
        EXPECT_EQ(role->mEscapeMode, 1);
        EXPECT_EQ(role->mWaitingPointId, 44);
        EXPECT_EQ(role->mLastStopPosition.x, 1.0f);
        EXPECT_EQ(role->mLastStopPosition.z, 3.0f);
    };
    {
        EPerson* source = MakeRole(kPersonRoleDrowning);
        fillBase(source->GetRole());
        EPerson* back = MakeRole(kPersonRoleDrowning);
        saveAndRead(source, back);
        checkBase(back->GetRole());
    }
    {
        EPerson* source = MakePerson();
        auto* civilian = RoleOf<PersonRoleCivilian>(source);
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        civilian->SetWaitingPoint(point);
        // Comes after SetWaitingPoint and overwrites the stored id with 44. The point must still
        // be found after the read, so the record keeps that link apart from mWaitingPointId.
        fillBase(civilian);
        civilian->mBehaviour = 5;
        civilian->mArrived = 1;
        civilian->mCivState = 2;
        civilian->mVehicleId = 71;
        civilian->mPathId = 72;
        civilian->mElapsed = 3.5f;
        civilian->mLimit = 900.0f;
        EPerson* back = MakePerson();
        saveAndRead(source, back);
        auto* read = RoleOf<PersonRoleCivilian>(back);
        checkBase(read);
        EXPECT_EQ(read->mBehaviour, 5);
        EXPECT_EQ(read->mArrived, 1);
        EXPECT_EQ(read->GetWaitingPoint(), point);
        EXPECT_EQ(read->mCivState, 2);
        EXPECT_TRUE(read->IsStateTwo());
        EXPECT_EQ(read->mVehicleId, 71);
        EXPECT_EQ(read->mPathId, 72);
        EXPECT_EQ(read->mElapsed, 3.5f);
        EXPECT_EQ(read->mLimit, 900.0f);
    }
    {
        // the bark restarts through the sound front end: this test's own,
        // whatever tests ran before
        const bool ownSound = EGameSound::GetInstance() == nullptr;
        if (ownSound)
            EGameSound::Create();
        EPerson* source = MakeRole(kPersonRoleSquad);
        auto* squad = RoleOf<PersonRoleSquad>(source);
        fillBase(squad);
        squad->mBehaviour = 2;
        squad->mDogState = 3;
        squad->mDogGoAhead = 1;
        squad->mDogTargetId = 9;
        squad->mBarkTimer = 1.5f;
        // The elements get the values 0 to 8, so a transposed or shifted matrix would be noticed.
        for (int32_t i = 0; i < 9; ++i)
            squad->mDogDirection.m[i] = static_cast<float>(i);
        squad->mBarkSound = 12;
        squad->mAutoExtinguish = 0;
        squad->mJetTarget = kit::Vector(4, 5, 6, 1);
        squad->mJetTimer = 7.0f;
        squad->mJetTargetId = 13;
        squad->mJetActive = 1;
        squad->mExtinguisherActive = 1;
        squad->mHandItemsActive = 1;
        squad->mSquadParam = 55.0f;
        EPerson* back = MakeRole(kPersonRoleSquad);
        saveAndRead(source, back);
        auto* read = RoleOf<PersonRoleSquad>(back);
        checkBase(read);
        EXPECT_EQ(read->mBehaviour, 2);
        EXPECT_EQ(read->mDogState, 3);
        EXPECT_EQ(read->mDogGoAhead, 1);
        EXPECT_EQ(read->mDogTargetId, 9);
        EXPECT_EQ(read->mBarkTimer, 1.5f);
        for (int32_t i = 0; i < 9; ++i)
            EXPECT_EQ(read->mDogDirection.m[i], static_cast<float>(i));
        // a running bark starts again on this machine: a new local handle
        EXPECT_NE(read->mBarkSound, 12);
        // The new handle has to be odd, which the saved 12 could not be.
        EXPECT_EQ(read->mBarkSound % 2, 1);
        EXPECT_EQ(read->mAutoExtinguish, 0);
        EXPECT_EQ(read->mJetTarget.y, 5.0f);
        EXPECT_EQ(read->mJetTimer, 7.0f);
        EXPECT_EQ(read->mJetTargetId, 13);
        EXPECT_EQ(read->mJetActive, 1);
        EXPECT_EQ(read->mExtinguisherActive, 1);
        EXPECT_EQ(read->mHandItemsActive, 1);
        EXPECT_EQ(read->mSquadParam, 55.0f);
        if (ownSound)
            EGameSound::Destroy();
    }
    {
        EPerson* source = MakeRole(kPersonRoleGangster);
        auto* gangster = RoleOf<PersonRoleGangster>(source);
        fillBase(gangster);
        gangster->mWarnRange = 21.0f;
        gangster->mAttackRange = 17.0f;
        gangster->mParamA = 11.0f;
        gangster->mParamB = 191.0f;
        gangster->mParamC = 2001;
        gangster->mViewAngle = 90.0f;
        // Goes through SetBehaviour, so the fields set after it keep the test's values whatever
        // the call itself changes.
        gangster->SetBehaviour(5);
        gangster->mAlerted = 1;
        gangster->mWarned = 1;
        gangster->mThrowValue = 22.0f;
        gangster->mShotTimer = 2.0f;
        gangster->mAttackNegotiators = 1;
        gangster->mFearRadius = 12.5f;
        gangster->mPreferredTargetId = 31;
        gangster->mSpreadsFear = 0;
        EPerson* back = MakeRole(kPersonRoleGangster);
        // The icon must exist before the read, or its absence afterwards would prove nothing about
        // the saved behaviour.
        ASSERT_NE(back->mEscapeIcon.get(), nullptr);
        saveAndRead(source, back);
        auto* read = RoleOf<PersonRoleGangster>(back);
        checkBase(read);
        EXPECT_EQ(read->mWarnRange, 21.0f);
        EXPECT_EQ(read->mAttackRange, 17.0f);
        EXPECT_EQ(read->mParamA, 11.0f);
        EXPECT_EQ(read->mParamB, 191.0f);
        EXPECT_EQ(read->mParamC, 2001);
        EXPECT_EQ(read->mViewAngle, 90.0f);
        EXPECT_EQ(read->mBehaviour, 5);
        // a saved behaviour applies the icon rule
        EXPECT_EQ(back->mEscapeIcon.get(), nullptr);
        EXPECT_EQ(read->mAlerted, 1);
        EXPECT_EQ(read->mWarned, 1);
        EXPECT_EQ(read->mThrowValue, 22.0f);
        EXPECT_EQ(read->mShotTimer, 2.0f);
        EXPECT_EQ(read->mAttackNegotiators, 1);
        EXPECT_EQ(read->mFearRadius, 12.5f);
        EXPECT_EQ(read->mPreferredTargetId, 31);
        EXPECT_EQ(read->mSpreadsFear, 0);
    }
    {
        EPerson* source = MakeRole(kPersonRoleAnimal);
        auto* animal = RoleOf<PersonRoleAnimal>(source);
        fillBase(animal);
        animal->mMoving = 1;
        animal->mBehaviour = 12;
        animal->mSoundTimer = 17.0f;
        animal->mTargetId = 8;
        animal->mTargetPosition = kit::Vector(7, 8, 9, 1);
        EPerson* back = MakeRole(kPersonRoleAnimal);
        saveAndRead(source, back);
        auto* read = RoleOf<PersonRoleAnimal>(back);
        checkBase(read);
        EXPECT_EQ(read->mMoving, 1);
        EXPECT_EQ(read->mBehaviour, 12);
        EXPECT_EQ(read->mSoundTimer, 17.0f);
        EXPECT_EQ(read->mTargetId, 8);
        EXPECT_EQ(read->mTargetPosition.z, 9.0f);
    }
}

TEST_F(PersonRoleTest, ACivilianSavedLinkThatNoLongerResolvesGivesNoWaitingPoint)
{
    EPerson* source = MakePerson();
    auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    RoleOf<PersonRoleCivilian>(source)->SetWaitingPoint(point);
    EMemoryArchive saved;
    ASSERT_TRUE(source->GetRole()->SerializeTo(&saved));
    // Removed between saving and loading, so the record names a point the scene no longer has. The
    // read must still succeed and leave the role without a point.
    mScene->RemoveWaitingPoint(point);
    EPerson* back = MakePerson();
    EMemoryArchive in(*saved.GetStream());
    ASSERT_TRUE(back->GetRole()->SerializeFrom(&in));
    EXPECT_EQ(RoleOf<PersonRoleCivilian>(back)->GetWaitingPoint(), nullptr);
}

TEST_F(PersonRoleTest, ShortSaveRecordsAreRefusedAndChangeNothing)
{
    for (int32_t type :
         {kPersonRoleDrowning, kPersonRoleCivilian, kPersonRoleSquad, kPersonRoleGangster, kPersonRoleAnimal})
    {
        EPerson* source = MakeRole(type);
        source->GetRole()->mEscapeMode = 1;
        // Differs from the -1 of a fresh role, so a value taken over from a cut record can be
        // recognised.
        source->GetRole()->mWaitingPointId = 5;
        EMemoryArchive full;
        ASSERT_TRUE(source->GetRole()->SerializeTo(&full));
        // The archive measures its size in bits, which allows a cut in the middle of a byte.
        const int32_t bits = full.GetSize();
        // No bits, a single one, half the record, and all but the last bit, which is the hardest
        // shortage to notice.
        for (int32_t keep : {0, 1, bits / 2, bits - 1})
        {
            // the first bits of the record, copied one by one
            EMemoryArchive from(*full.GetStream());
            EMemoryArchive cut;
            for (int32_t i = 0; i < keep; ++i)
            {
                bool bit = false;
                from.ReadBool(&bit);
                cut.WriteBool(bit);
            }
            EPerson* probe = MakeRole(type);
            // Taken from the fresh role, because the starting behaviour depends on the role type.
            const int32_t behaviour = probe->GetRole()->GetBehaviour();
            EMemoryArchive in(*cut.GetStream());
            EXPECT_FALSE(probe->GetRole()->SerializeFrom(&in)) << type << " " << keep;
            EXPECT_EQ(probe->GetRole()->mEscapeMode, 0) << type << " " << keep;
            EXPECT_EQ(probe->GetRole()->mWaitingPointId, -1) << type << " " << keep;
            EXPECT_EQ(probe->GetRole()->GetBehaviour(), behaviour) << type << " " << keep;
        }
    }
}

// ---- Network delta

TEST_F(PersonRoleTest, TheEscapeModeTravelsInTheDelta)
{
    EPerson* person = MakePerson();
    EPerson shadow;
    // The copy holds the state the other side already knows; a delta is whatever differs from it.
    person->SetNetCopy(&shadow);
    EMemoryArchive check;
    EXPECT_EQ(person->GetRole()->WriteNetworkState(&check, 0), 0);
    person->GetRole()->mEscapeMode = 1;
    // With 0 as the last argument the role only reports that there is something to send, by
    // answering 2, and writes no bits.
    EXPECT_EQ(person->GetRole()->WriteNetworkState(&check, 0), 2);
    EXPECT_EQ(check.GetSize(), 0);

    // A waiting count above 0, so the check below can see that sending the delta resets it.
    person->SetNetRoundsWaited(6);
    EMemoryArchive stream;
    // With 1 the change is really written, and the copy is brought up to date so the same change
    // is not sent twice.
    EXPECT_EQ(person->GetRole()->WriteNetworkState(&stream, 1), 1);
    EXPECT_EQ(shadow.GetRole()->mEscapeMode, 1);
    EXPECT_EQ(person->GetNetRoundsWaited(), 0);
    // up to date: one clear bit
    EXPECT_EQ(person->GetRole()->WriteNetworkState(&stream, 1), 0);

    EPerson client;
    EMemoryArchive in(*stream.GetStream());
    client.GetRole()->ReadNetworkState(&in);
    EXPECT_EQ(client.GetRole()->mEscapeMode, 1);
    // The stream holds two deltas, read in the order they were written. The second is the single
    // clear bit and must leave the mode from the first alone.
    client.GetRole()->ReadNetworkState(&in);
    EXPECT_EQ(client.GetRole()->mEscapeMode, 1);
    // The copy is a local that ends with this test, while the person stays in the scene until
    // TearDown, so the link has to be cut here.
    person->SetNetCopy(nullptr);
}

} // namespace
