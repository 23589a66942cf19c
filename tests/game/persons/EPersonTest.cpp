// The person's data model and lifecycle: defaults and their random draws,
// the prototype's order, the own fire object, the escape and follow
// sequences, the house lists, the life fraction, the capability queries, and
// links to vehicles, houses and medics that go away while a person names
// them.
#include "game/persons/EPerson.h"
#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/SceneRegistries.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{

// Adds nothing to ECommand beyond its constructors. The fixture creates one instance per command
// name and keeps no pointer, so the tests reach these commands by name through AddCommand and
// AssignCommand.
class NamedCommand : public ECommand
{
public:
    using ECommand::ECommand;
};

// An action that never finishes by itself, because Update keeps answering kActionRunning. That
// makes it a probe for aborts: after Insert the count is 1, and it falls to 0 only if the code
// under test clears the list.
class HoldAction : public EAction
{
public:
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionPersonTestHold"; }
    int32_t Update() override { return kActionRunning; }
};

// Records what the person tells the mission.
class RecordingMission : public EMission
{
public:
    // Replaces the mission's own reaction and only records the call, in order. A followed id of -1
    // means that the person follows nobody any more.
    void OnPersonEscape(EPerson* person, int32_t followedId) override
    {
        groupChanges.emplace_back(person, followedId);
    }
    std::vector<std::pair<EPerson*, int32_t>> groupChanges;
};

// Gives each test a fresh scene, a command manager and five known commands. TearDown ends the
// scene before the command manager, the reverse of the order in SetUp.
class PersonTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ECommandManager::Create();
        for (const char* name : {"Extinguish", "GetShears", "Dive", "Repair", "UseRoadBlock"})
            new NamedCommand(name);
    }
    void TearDown() override
    {
        // The variable outlives a single test. DefaultsOfANewPerson sets it and resets it halfway
        // through, but a failing ASSERT returns before that reset, so it is also put back here;
        // otherwise later tests would see classified persons.
        cheat_alwaysclassified.SetBool(false);
        SceneTest::TearDown();
        ECommandManager::Destroy();
    }

    // Puts an actor made by the test into the scene and hands back the same pointer with its own
    // type, so creation and registration fit in one expression. Tests do not delete what they pass
    // in here; they take it out with RemoveActor or leave it to the scene.
    template <typename T>
    T* Add(T* actor)
    {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }
    // A registered person that has run its initialisation.
    EPerson* AddPerson(EPrototype* prototype = nullptr)
    {
        EPerson* person = Add(new EPerson(prototype));
        // Initialisation is a step of its own after construction. The person's fire object appears
        // here and not in the constructor, so a test that only declares an EPerson sees none.
        person->InitInstance();
        return person;
    }
    // Builds a person prototype in memory with just the role filled in. The caller owns it and
    // passes the raw pointer on, so it has to be kept in a variable while persons made from it are
    // in use.
    std::unique_ptr<EPersonPrototype> MakePrototype(int32_t role)
    {
        auto prototype =
            std::make_unique<EPersonPrototype>(BLWString(u"mod:Prototypes/Persons/Test"), BLWString(u"unit"),
                                               BLWString(u"mod:Prototypes/Persons/Test/unit.k7p"));
        prototype->mRole = role;
        return prototype;
    }
    // Creates a path in the scene that can be found by the given name. Both lanes get the same two
    // points, a straight line of 500 units along x, so neither direction is empty.
    EPath* AddPath(const char16_t* name)
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        for (EPolygon* lane : {&path->GetLane(), &path->GetOppositeLane()})
        {
            lane->AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
            lane->AddPoint(kit::Vector(500.0f, 0.0f, 0.0f), false);
        }
        return path;
    }
    // Looks the material up first and adds it only if the scene has none of that name. The tests
    // then overwrite its heat resistance, which must happen on the one entry the lookup by name
    // returns.
    EMaterial* Material(const char* name)
    {
        EMaterial* material = mScene->GetMaterial(name);
        if (material == nullptr)
            material = mScene->AddMaterial(name);
        EXPECT_NE(material, nullptr) << name;
        return material;
    }
    // Starts a game, installs the recording mission and returns it so that the test can read what
    // it was told. Calls made before this are not recorded.
    RecordingMission* StartMission()
    {
        auto* mission = new RecordingMission();
        StartGame(0)->SetMission(mission);
        return mission;
    }
};

TEST_F(PersonTest, DefaultsOfANewPerson)
{
    // The flag is read when a person is constructed, so it has to be set before the declaration.
    // The person below gets mClassified 1, and the one declared after the reset gets 0.
    cheat_alwaysclassified.SetBool(true);
    EPerson person;
    EXPECT_EQ(person.GetType(), kActorPerson);
    EXPECT_STREQ(person.mGender.GetText(), "noGender");
    ASSERT_EQ(person.GetRoleType(), kPersonRoleCivilian);
    EXPECT_EQ(person.GetRole()->GetBehaviour(), 0);
    EXPECT_EQ(person.mLifeState, kPersonHealthy);
    EXPECT_EQ(person.mLife, 1000.0f);
    EXPECT_EQ(person.mEnergy, 1000.0f);
    EXPECT_EQ(person.mFleeEnergyThreshold, 700.0f);
    EXPECT_EQ(person.mCryDelay, -1.0f);
    EXPECT_EQ(person.mPatientSearchRadius, 1333.0f);
    EXPECT_EQ(person.mAvoidanceFlags, 2);
    EXPECT_EQ(person.mClassified, 1);
    EXPECT_EQ(person.mUseDefaultMessagePool, 1);
    // The interval is 5 + 30 * r with r from 0 to 1, hence 5 to 35. The idle offset below is -10 +
    // 15 * r, hence -10 to 5.
    EXPECT_GE(person.mSoundInterval, 5.0f);
    EXPECT_LE(person.mSoundInterval, 35.0f);
    EXPECT_GE(person.mIdleOffset, -10.0f);
    EXPECT_LE(person.mIdleOffset, 5.0f);
    // the generic fields with a person's meaning
    EXPECT_EQ(person.mReplicatedByte, 1);
    EXPECT_EQ(person.GetTerrainClass(), 9);
    EXPECT_EQ(person.mMoveSpeed, 4.0f);
    EXPECT_EQ(person.mCulpritId, -1);
    EXPECT_TRUE(person.mOnlookersOnHurt);
    EXPECT_EQ(person.mContainerId, 0);
    EXPECT_EQ(person.GetHouse(), nullptr);
    EXPECT_EQ(person.GetVehicle(), nullptr);
    EXPECT_EQ(person.mFireObject, nullptr);

    cheat_alwaysclassified.SetBool(false);
    EPerson unclassified;
    EXPECT_EQ(unclassified.mClassified, 0);
}

TEST_F(PersonTest, TheSoundIntervalIsDrawnBeforeTheIdleOffset)
{
    BLSRand(4711);
    EPerson person;
    // the two draws are consecutive values of the generator, the sound
    // interval's first
    BLSRand(4711);
    // The constructor may draw other values before these two, so the test does not assume a
    // position. It replays the first 64 values of the same seed and looks for a neighbouring pair
    // that fits.
    std::vector<float> draws;
    for (int k = 0; k < 64; ++k)
        draws.push_back(static_cast<float>(BLRand()) / 32767.0f);
    bool found = false;
    // Exact comparison of floats works because both sides apply the same formula to the same
    // integer draw. A draw of 0 gives an interval of 5 and 32767 gives 35. If the two members were
    // drawn in the opposite order, the pair at k and k + 1 would not match.
    for (size_t k = 0; k + 1 < draws.size() && !found; ++k)
        found = person.mSoundInterval == 5.0f + 30.0f * draws[k] &&
                person.mIdleOffset == -10.0f + 15.0f * draws[k + 1];
    EXPECT_TRUE(found);
}

TEST_F(PersonTest, RandomMessagesComeFromTheGamesGenerator)
{
    mScene->CreateMessagePool(BLString("Crowd"));
    const char16_t* texts[] = {u"Help!", u"Fire!", u"Run!"};
    for (const char16_t* text : texts)
        mScene->AddMessage(BLString("Crowd"), BLWString(text));
    // A new person uses the default pool, so making "Crowd" the default is enough and the person
    // needs no pool name of its own.
    mScene->SetDefaultMessagePool(BLString("Crowd"));
    EPerson person;
    // the same seed gives the same pick: replays and network games draw
    // from the seeded generator, never from the C library's
    for (uint32_t seed : {1u, 7u, 4711u, 90210u})
    {
        BLSRand(seed);
        // The expected index is the first draw after seeding, modulo the three texts. Seeding
        // again rewinds the generator, so the pick has to use that same first draw. The person was
        // constructed before the loop, which keeps its own draws out of the sequence.
        const int32_t expected = BLRand() % 3;
        BLSRand(seed);
        EXPECT_EQ(person.GetRandomMessage(), BLWString(texts[expected])) << seed;
    }
}

TEST_F(PersonTest, ApplyPrototypeTakesTheRoleFlagsAndValues)
{
    auto gangster = MakePrototype(kPersonRoleGangster);
    // Every slot gets a different value, 100, 200, 300 and so on, so that a shifted or swapped
    // index would show up in the comparison below.
    for (int32_t k = 0; k < EPersonPrototype::kResistanceCount; ++k)
        gangster->mResistances[k] = 100.0f * static_cast<float>(k + 1);
    gangster->mGender = 1;
    // The person has no separate setting for diving in its prototype here: holding the "Dive"
    // command is what the mMayDive check further down depends on.
    gangster->AddCommand(BLString("Dive"));
    EPerson person(gangster.get());
    EXPECT_EQ(person.GetRoleType(), kPersonRoleGangster);
    EXPECT_NE(person.GetFlags() & kObjectFlagShootable, 0u);
    EXPECT_EQ(person.mUseDefaultMessagePool, 0);
    for (int32_t k = 0; k < EPersonPrototype::kResistanceCount; ++k)
        EXPECT_EQ(person.mResistance[k], 100.0f * static_cast<float>(k + 1));
    EXPECT_STREQ(person.mGender.GetText(), "Woman");
    EXPECT_TRUE(person.mMayDive);

    // a civilian prototype clears the flag again; the message pool choice
    // stays as it was
    auto civilian = MakePrototype(kPersonRoleCivilian);
    person.ApplyPrototype(civilian.get());
    EXPECT_EQ(person.GetFlags() & kObjectFlagShootable, 0u);
    EXPECT_EQ(person.GetRoleType(), kPersonRoleCivilian);
    EXPECT_STREQ(person.mGender.GetText(), "Man");
    EXPECT_EQ(person.mUseDefaultMessagePool, 0);

    // the gender names by index
    const std::pair<int32_t, const char*> genders[] = {
        {0, "Man"}, {1, "Woman"}, {2, "Kid"}, {3, "Animal"}, {4, "noGender"}, {5, ""}, {-1, ""}};
    // Indices 0 to 4 have a name. One past the end and a negative index both give an empty text,
    // and since the same person is reused, that also shows that the earlier name is overwritten
    // and not kept.
    for (const auto& [index, name] : genders)
    {
        civilian->mGender = index;
        person.ApplyPrototype(civilian.get());
        EXPECT_STREQ(person.mGender.GetText(), name) << index;
    }
}

TEST_F(PersonTest, ApplyPrototypeSetsTheSquadAndAnimalBehaviours)
{
    auto squad = MakePrototype(kPersonRoleSquad);
    // For the squad role the prototype's squad type becomes the behaviour of the role object,
    // unchanged: 3 in, 3 out.
    squad->mSquadType = 3;
    EPerson member(squad.get());
    ASSERT_EQ(member.GetRoleType(), kPersonRoleSquad);
    EXPECT_EQ(member.GetRole()->GetBehaviour(), 3);

    // animal behaviours outside 0..15 leave the role's own
    const std::pair<int32_t, int32_t> animals[] = {{12, 12}, {15, 15}, {16, 0}, {20, 0}, {-1, 0}};
    // The accepted range includes its upper end: 15 is taken over, while 16 falls back to 0, the
    // behaviour the animal role starts with. Negative values fall back in the same way.
    for (const auto& [fromPrototype, expected] : animals)
    {
        auto animal = MakePrototype(kPersonRoleAnimal);
        animal->mAnimalRole = fromPrototype;
        EPerson beast(animal.get());
        ASSERT_EQ(beast.GetRoleType(), kPersonRoleAnimal);
        EXPECT_EQ(beast.GetRole()->GetBehaviour(), expected) << fromPrototype;
    }
}

TEST_F(PersonTest, ApplyPrototypeLeavesEverythingForOtherKinds)
{
    EPerson person;
    // A marker value that no default would produce by chance. If either call below copied
    // resistances, the 7 would be gone.
    person.mResistance[1] = 7.0f;
    EPrototype object(EPrototype::kTypeObject, BLWString(u"mod:Prototypes/Objects/Test"), BLWString(u"crate"),
                      BLWString(u"mod:Prototypes/Objects/Test/crate.k7p"));
    // Guards the test itself: with a person prototype the checks below would be about the wrong
    // branch.
    ASSERT_NE(object.GetType(), EPrototype::kTypePerson);
    person.ApplyPrototype(&object);
    person.ApplyPrototype(nullptr);
    EXPECT_EQ(person.mResistance[1], 7.0f);
    EXPECT_EQ(person.GetRoleType(), kPersonRoleCivilian);
    // Still 1, although applying a person prototype turns this to 0. The early exit therefore
    // comes before that assignment too.
    EXPECT_EQ(person.mUseDefaultMessagePool, 1);
    EXPECT_STREQ(person.mGender.GetText(), "noGender");
}

TEST_F(PersonTest, TheOwnFireObjectIsMadeOnlyInAGame)
{
    Material("Standard")->mHeatResistance = 77.0f;
    // The two materials differ clearly, so the resistance found on a person tells which one was
    // used: 77 for "Standard", 4000 for "Skin".
    Material("Skin")->mHeatResistance = 4000.0f;
    auto prototype = MakePrototype(kPersonRoleSquad);
    prototype->mMaterial = "Skin";
    // This value is meant to lose. It survives on the person without a game, but once a fire
    // object is made, slot 1 is overwritten with the material's heat resistance, so 5 becomes
    // 4000.
    prototype->mResistances[1] = 5.0f;

    // without a game controller: no fire object, the prototype's value stays
    EPerson* editorPerson = AddPerson(prototype.get());
    EXPECT_EQ(editorPerson->mFireObject, nullptr);
    EXPECT_EQ(editorPerson->mResistance[1], 5.0f);

    StartGame(0);
    EPerson* unit = AddPerson(prototype.get());
    EFireObject* fire = unit->mFireObject;
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(mScene->GetFireObject(fire->GetId()), fire);
    // The fire object is an ordinary scene actor with an identifier from the scene's range, which
    // is why it can be looked up and also removed independently of its owner.
    EXPECT_GE(fire->GetId(), EScene::kIdOffset);
    EXPECT_EQ(fire->GetOwner(), unit);
    EXPECT_EQ(fire->GetHeatReceiver(), unit);
    EXPECT_STREQ(fire->GetMaterialName().GetText(), "Skin");
    EXPECT_EQ(fire->GetInnerRadius(), 50.0f);
    EXPECT_EQ(fire->GetOuterRadius(), 50.0f);
    EXPECT_EQ(unit->mResistance[1], 4000.0f);

    // without a prototype the material is "Standard"
    EPerson* plain = AddPerson();
    ASSERT_NE(plain->mFireObject, nullptr);
    EXPECT_STREQ(plain->mFireObject->GetMaterialName().GetText(), "Standard");
    EXPECT_EQ(plain->mResistance[1], 77.0f);

    // a save game's reader brings the fire object back itself: none while
    // the scene restores state
    mScene->SetReadingSaveGame(true);
    EXPECT_EQ(AddPerson()->mFireObject, nullptr);
    mScene->SetReadingSaveGame(false);

    // a creation flag makes none
    EPerson* flagged = Add(new EPerson(nullptr, 1));
    flagged->InitInstance();
    EXPECT_EQ(flagged->mFireObject, nullptr);

    // a second initialisation keeps the fire object it has
    plain->InitInstance();
    // Two fire objects, those of unit and plain. The editor person, the one made while reading a
    // save game and the flagged one added none, and a repeated InitInstance that made another
    // would give 3.
    EXPECT_EQ(mScene->GetMapOfKind(kActorFireObject)->GetCount(), 2);

    // the person's destruction takes its fire object out of the scene
    const int32_t fireId = fire->GetId();
    // The identifier is saved beforehand because neither unit nor fire may be used after this
    // call: removing the person destroys it, and its fire object goes with it.
    mScene->RemoveActor(unit);
    EXPECT_EQ(mScene->GetFireObject(fireId), nullptr);
    EXPECT_EQ(mScene->GetMapOfKind(kActorFireObject)->GetCount(), 1);
}

TEST_F(PersonTest, AShadowCopyNeverDestroysAFireObject)
{
    StartGame(0);
    // This person is deliberately not added to the scene, so the test may delete it directly. Its
    // fire object is still registered with the scene.
    auto* person = new EPerson();
    person->InitInstance();
    ASSERT_NE(person->mFireObject, nullptr);
    EFireObject* fire = person->mFireObject;
    // Has to be set before the delete, since the destructor decides by this flag whether the fire
    // object is removed or merely unlinked.
    person->SetIsNetCopy(true);
    delete person;
    // the fire object stays with the scene and keeps no link to the copy
    ASSERT_EQ(mScene->GetFireObject(fire->GetId()), fire);
    EXPECT_EQ(fire->GetOwner(), nullptr);
    EXPECT_EQ(fire->GetHeatReceiver(), nullptr);
}

TEST_F(PersonTest, AFireObjectRemovedFirstLeavesNothingBehind)
{
    StartGame(0);
    EPerson* person = AddPerson();
    ASSERT_NE(person->mFireObject, nullptr);
    // The opposite order of destruction. Removing the fire object clears the person's pointer, so
    // the person's own removal afterwards finds nothing left to take out.
    mScene->RemoveActor(person->mFireObject);
    EXPECT_EQ(person->mFireObject, nullptr);
    mScene->RemoveActor(person);
}

TEST_F(PersonTest, FollowingKeepsThePositionByteAsBefore)
{
    RecordingMission* mission = StartMission();
    EPerson* person = AddPerson();
    person->mKeepPosition = 0;
    person->SetFollowTarget(7);
    EXPECT_EQ(person->mKeepPosition, 1);
    // Starting to follow saves the current byte, 0, and then sets it to 1. Going from 7 to 9 must
    // not save again: that would store the 1, and the person would keep its position after the end
    // of following.
    EXPECT_EQ(person->mSavedKeepPosition, 0);
    person->SetFollowTarget(9); // from one to another: both bytes stay
    EXPECT_EQ(person->mKeepPosition, 1);
    EXPECT_EQ(person->mSavedKeepPosition, 0);
    person->SetFollowTarget(-1);
    EXPECT_EQ(person->mKeepPosition, 0);
    EXPECT_EQ(person->GetFollowTarget(), -1);
    // The mission hears of every change of target, including the move from one to another and the
    // end.
    const std::vector<std::pair<EPerson*, int32_t>> told = {{person, 7}, {person, 9}, {person, -1}};
    EXPECT_EQ(mission->groupChanges, told);

    // a person that kept its position before keeps it afterwards
    person->mKeepPosition = 1;
    person->SetFollowTarget(3);
    // Changing the live byte during the following separates the two possible results: only
    // restoring the saved 1 gives 1 at the end, while leaving the byte alone would give 0.
    person->mKeepPosition = 0;
    person->SetFollowTarget(-1);
    EXPECT_EQ(person->mKeepPosition, 1);
}

TEST_F(PersonTest, EscapeEndsFollowingAndChangesNothingTheSecondTime)
{
    RecordingMission* mission = StartMission();
    EPath* escapePath = AddPath(u"Out");
    EPath* homePath = AddPath(u"Home");
    EPerson* person = AddPerson();
    person->mEscapePathName = BLWString(u"Out");
    person->mPathName = BLWString(u"Home");
    person->SetFollowTarget(12);
    // Drops the entry for 12, so that the list below holds just what the escape itself reported.
    mission->groupChanges.clear();

    // The last argument lets the call put the person on a path, here the one found by
    // mEscapePathName. Escape also ends the following, which restores mKeepPosition and tells the
    // mission -1.
    person->SetEscapeMode(true, false, true);
    EXPECT_EQ(person->GetRole()->mEscapeMode, 1);
    EXPECT_EQ(person->GetFollowTarget(), -1);
    EXPECT_EQ(person->mKeepPosition, 0);
    EXPECT_EQ(person->mCurrentPath, escapePath);
    const std::vector<std::pair<EPerson*, int32_t>> told = {{person, -1}};
    EXPECT_EQ(mission->groupChanges, told);

    // walking the escape path already: the second call stops before the
    // escape mode, the icon and the actions
    person->GetActionList().Insert(0, new HoldAction());
    // The middle argument asks for the actions to be aborted, but the early stop comes first, so
    // the held action survives.
    person->SetEscapeMode(true, true, true);
    EXPECT_EQ(person->GetActionCount(), 1);

    // on another path the same call aborts the actions
    person->mCurrentPath = nullptr;
    // With the path cleared the early stop no longer applies and the abort happens. The last
    // argument is false this time, so mCurrentPath stays null.
    person->SetEscapeMode(true, true, false);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(person->mCurrentPath, nullptr);

    // back to normal mode on the normal path: nothing is aborted
    person->GetActionList().Insert(0, new HoldAction());
    person->SetEscapeMode(false, true, true);
    EXPECT_EQ(person->GetRole()->mEscapeMode, 0);
    EXPECT_EQ(person->GetActionCount(), 1);
    EXPECT_EQ(person->mCurrentPath, homePath);
}

TEST_F(PersonTest, TheGangstersEscapeIconFollowsItsBehaviour)
{
    StartGame(0);
    EPerson* person = AddPerson();
    person->SetRole(kPersonRoleGangster);
    ASSERT_TRUE(person->IsGangster());
    auto* gangster = static_cast<PersonRoleGangster*>(person->GetRole());

    struct Case
    {
        int32_t behaviour;
        bool escape;
        bool icon;
    };
    // Behaviours 4 and 5 show the icon only when the escape begins, 1 shows it in both directions,
    // 13 shows it on the way back to normal, and 0 shows none when the escape begins.
    const Case cases[] = {{4, true, true}, {4, false, false}, {5, true, true},   {5, false, false},
                          {1, true, true}, {1, false, true},  {13, false, true}, {0, true, false}};
    for (const Case& c : cases)
    {
        // One person serves all the rows, so the icon of the previous row has to go first or it
        // would count for this one.
        person->mEscapeIcon.reset();
        gangster->mBehaviour = c.behaviour;
        // Sets the opposite mode beforehand, which makes the call below a real change of mode in
        // either direction.
        gangster->mEscapeMode = c.escape ? 0 : 1;
        person->SetEscapeMode(c.escape, false, false);
        EXPECT_EQ(person->mEscapeIcon != nullptr, c.icon) << c.behaviour << " " << c.escape;
    }

    // suppressed: none is made
    person->mEscapeIcon.reset();
    person->mEscapeIconSuppressed = 1;
    gangster->mEscapeMode = 0;
    // The table gives behaviour 1 an icon when escaping, so its absence here can only come from
    // the suppression.
    gangster->mBehaviour = 1;
    person->SetEscapeMode(true, false, false);
    EXPECT_EQ(person->mEscapeIcon, nullptr);
}

TEST_F(PersonTest, StartEscapeOnlyOnceAndGangsterBehavioursMove)
{
    StartGame(0);
    // Behaviour 2 becomes 0 and 4 becomes 1 when the escape starts, while 3 and 5 stay. Each pair
    // needs a new person, because StartEscape succeeds just once as long as the escape mode is on.
    const std::pair<int32_t, int32_t> behaviours[] = {{2, 0}, {4, 1}, {3, 3}, {5, 5}};
    for (const auto& [before, after] : behaviours)
    {
        EPerson* person = AddPerson();
        person->SetRole(kPersonRoleGangster);
        auto* gangster = static_cast<PersonRoleGangster*>(person->GetRole());
        gangster->mBehaviour = before;
        person->GetActionList().Insert(0, new HoldAction());
        EXPECT_TRUE(person->StartEscape());
        EXPECT_EQ(gangster->mEscapeMode, 1);
        EXPECT_EQ(gangster->mBehaviour, after) << before;
        EXPECT_EQ(person->GetActionCount(), 0);
        EXPECT_FALSE(person->StartEscape());
    }
}

// Life has two scales. From 0 upwards the fraction is life / 1000. Below 0, in the dying range, it
// is (life + 30) / 30: -15 gives 0.5 and -3 gives 27 / 30 = 0.9. Zero belongs to the upper scale,
// so it gives 0 and not 1.
TEST_F(PersonTest, LifeFraction)
{
    EPerson person;
    const std::pair<float, float> cases[] = {{-15.0f, 0.5f}, {500.0f, 0.5f},  {0.0f, 0.0f},
                                             {-30.0f, 0.0f}, {1000.0f, 1.0f}, {-3.0f, 0.9f}};
    for (const auto& [life, fraction] : cases)
    {
        person.mLife = life;
        EXPECT_FLOAT_EQ(person.GetLifeFraction(), fraction) << life;
    }
}

TEST_F(PersonTest, FirefighterCommandsByFireResistance)
{
    EPerson person;
    person.AssignCommand(BLString("Extinguish"), 1);
    EXPECT_TRUE(person.IsFireFighter());
    // True only while "Extinguish" stands alone. One further firefighter command, "GetShears",
    // ends it, although the person remains a firefighter.
    EXPECT_TRUE(person.CanOnlyExtinguish());
    person.AssignCommand(BLString("GetShears"), 1);
    EXPECT_FALSE(person.CanOnlyExtinguish());
    struct Case
    {
        float resistance;
        bool full;
        bool low;
    };
    // The limit of 4000 belongs to the full set: 3999 is low, 4000 is full. With both commands
    // held, exactly one of the two queries is true at any resistance tested.
    for (const Case& c : {Case{3999.0f, false, true}, Case{4000.0f, true, false}, Case{4001.0f, true, false}})
    {
        person.mResistance[1] = c.resistance;
        EXPECT_EQ(person.HasFirefighterCommands(), c.full) << c.resistance;
        EXPECT_EQ(person.HasFirefighterCommandsLowResistance(), c.low) << c.resistance;
    }
    EXPECT_FALSE(person.CanRepair());
    person.AssignCommand(BLString("Repair"), 1);
    EXPECT_TRUE(person.CanRepair());
}

TEST_F(PersonTest, SetHouseUsesTheListOfTheRole)
{
    auto* first = Add(new EOpenHouse());
    auto* second = Add(new EOpenHouse());
    EPerson* civilian = AddPerson();
    EPerson* squad = AddPerson();
    // The role comes before SetHouse, because it picks which of the house's occupant lists
    // receives the identifier.
    squad->SetRole(kPersonRoleSquad);

    civilian->SetHouse(first);
    squad->SetHouse(first);
    EXPECT_EQ(civilian->GetHouse(), first);
    EXPECT_EQ(civilian->mHouseId, first->GetId());
    EXPECT_EQ(first->GetOtherOccupants(), std::vector<int32_t>{civilian->GetId()});
    EXPECT_EQ(first->GetSquadOccupants(), std::vector<int32_t>{squad->GetId()});
    // the object's own occupant list is for the other objects inside
    EXPECT_TRUE(first->mOccupantIds.empty());

    // Entering the same house again must not add a second entry, or leaving once would not empty
    // the list.
    civilian->SetHouse(first);
    EXPECT_EQ(first->GetOtherOccupants().size(), 1u);

    // Moving straight to another house also takes the person out of the first one's list; no call
    // with null is needed in between.
    civilian->SetHouse(second);
    EXPECT_FALSE(first->HasOtherOccupants());
    EXPECT_EQ(second->GetOtherOccupants(), std::vector<int32_t>{civilian->GetId()});

    squad->SetHouse(nullptr);
    EXPECT_FALSE(first->HasSquadOccupants());
    EXPECT_EQ(squad->GetHouse(), nullptr);
    EXPECT_EQ(squad->mHouseId, -1);
}

TEST_F(PersonTest, LinksToAVehicleAHouseOrAMedicThatWentAway)
{
    EPerson* person = AddPerson();
    auto* vehicle = Add(new EVehicle());
    auto* house = Add(new EOpenHouse());
    EPerson* medic = AddPerson();
    person->SetRole(kPersonRoleSquad);
    person->SetVehicle(vehicle);
    person->SetHouse(house);
    // This link is a bare identifier that GetMedic resolves when asked, so it needs no notice when
    // the medic goes: the lookup then finds nobody.
    person->mMedicId = medic->GetId();
    EXPECT_EQ(person->GetVehicle(), vehicle);
    EXPECT_FALSE(person->IsFree());
    EXPECT_FALSE(person->CanBeCommanded());
    EXPECT_EQ(person->GetMedic(), medic);

    // The person is not touched while all three go away. What it answers afterwards has to come
    // from links that were cleared or that no longer resolve.
    mScene->RemoveActor(vehicle);
    mScene->RemoveActor(house);
    mScene->RemoveActor(medic);
    EXPECT_EQ(person->GetVehicle(), nullptr);
    EXPECT_TRUE(person->IsFree());
    EXPECT_TRUE(person->CanBeCommanded());
    EXPECT_EQ(person->GetHouse(), nullptr);
    EXPECT_EQ(person->mHouseId, -1);
    EXPECT_EQ(person->GetMedic(), nullptr);
    // a new house later: the old one is not looked for
    auto* next = Add(new EOpenHouse());
    person->SetHouse(next);
    EXPECT_EQ(next->GetSquadOccupants(), std::vector<int32_t>{person->GetId()});
}

TEST_F(PersonTest, ADestroyedPersonLeavesItsHouseButAShadowCopyDoesNot)
{
    auto* house = Add(new EOpenHouse());
    EPerson* stays = AddPerson();
    stays->SetHouse(house);

    auto* guest = new EPerson();
    // These two never enter the scene, so they get identifiers by hand and the test deletes them
    // itself. The house lists store identifiers, which is why distinct ones matter here.
    guest->SetId(501);
    guest->SetHouse(house);
    auto* copy = new EPerson();
    copy->SetId(502);
    copy->SetHouse(house);
    copy->SetIsNetCopy(true);
    delete guest;
    delete copy;
    // 501 is gone because the guest's destructor left the house. 502 is still listed because a
    // network copy's destructor does not change the house.
    EXPECT_EQ(house->GetOtherOccupants(), std::vector<int32_t>({stays->GetId(), 502}));
    // the copy's identifier names no person: evicting drops it
    house->EvictAllOccupants();
    EXPECT_EQ(house->GetOccupantCount(), 0);
    EXPECT_EQ(stays->GetHouse(), nullptr);
}

TEST_F(PersonTest, ASceneClearedWithPersonsInHousesLeavesNothingDangling)
{
    StartGame(0);
    // houses before and after their occupants in identifier order
    auto* early = Add(new EOpenHouse());
    std::vector<EPerson*> persons;
    for (int k = 0; k < 3; ++k)
        persons.push_back(AddPerson());
    auto* late = Add(new EOpenHouse());
    persons[0]->SetHouse(early);
    persons[1]->SetHouse(late);
    persons[2]->SetRole(kPersonRoleSquad);
    persons[2]->SetHouse(late);
    // SetVehicle accepts the open house as well, so the same object is linked to this person
    // twice, as house and as vehicle. Both links have to be given up when it is destroyed.
    persons[1]->SetVehicle(late);
    persons[2]->mMedicId = persons[0]->GetId();
    // One fire object per person: they are further actors with links to persons that the clearing
    // has to cope with.
    EXPECT_EQ(mScene->GetMapOfKind(kActorFireObject)->GetCount(), 3);
    mScene->Clear();
    EXPECT_EQ(mScene->GetActors().GetCount(), 0);

    // and once more through the scene's own end
    auto* house = Add(new EOpenHouse());
    EPerson* inside = AddPerson();
    inside->SetHouse(house);
    // Here the occupied house is left for the scene's destruction, with no Clear beforehand. A new
    // scene follows at once, because the fixture's TearDown still expects one.
    EScene::Destroy();
    mScene = EScene::Create();
}

TEST_F(PersonTest, MessagePoolDecidesTheStatusFlag)
{
    MessagePool* pool = mScene->CreateMessagePool(BLString("Witness"));
    pool->mMessages.PushBack(BLWString(u"I saw it"));
    mScene->CreateMessagePool(BLString("Silent"));
    mScene->SetDefaultMessagePool(BLString("Witness"));

    EPerson person;
    person.UpdateMessagePool();
    EXPECT_EQ(person.GetStatusFlag(), 1);
    person.mUseDefaultMessagePool = 0;
    // The flag is 1 only for a pool that exists and holds a message: "Silent" exists but is empty,
    // and "Missing" does not exist. "witness" finds "Witness", so the lookup ignores case.
    const std::pair<const char*, int32_t> pools[] = {{"Silent", 0}, {"", 0}, {"Missing", 0}, {"witness", 1}};
    for (const auto& [name, flag] : pools)
    {
        person.mMessagePool = name;
        person.UpdateMessagePool();
        EXPECT_EQ(person.GetStatusFlag(), flag) << name;
    }
}

TEST_F(PersonTest, TreatmentAbortsActionsOnlyWhenItStarts)
{
    EPerson* person = AddPerson();
    person->GetActionList().Insert(0, new HoldAction());
    person->SetUnderTreatment(false);
    EXPECT_EQ(person->GetActionCount(), 1);
    person->SetUnderTreatment(true);
    EXPECT_EQ(person->mUnderTreatment, 1);
    EXPECT_EQ(person->GetActionCount(), 0);
    person->GetActionList().Insert(0, new HoldAction());
    // Setting the same state again is no start, so the action inserted meanwhile stays. The end of
    // the treatment leaves the list alone too.
    person->SetUnderTreatment(true);
    EXPECT_EQ(person->GetActionCount(), 1);
    person->SetUnderTreatment(false);
    EXPECT_EQ(person->mUnderTreatment, 0);
    EXPECT_EQ(person->GetActionCount(), 1);
}

TEST_F(PersonTest, SmallSettersAndQueries)
{
    EPerson person;
    // The vehicle lives on the stack and outside the scene. That is enough, because the link
    // stores just its identifier, with -1 for none.
    EVehicle vehicle;
    vehicle.SetId(44);
    person.SetLinkedVehicle(&vehicle);
    EXPECT_EQ(person.mLinkedVehicleId, 44);
    person.SetLinkedVehicle(nullptr);
    EXPECT_EQ(person.mLinkedVehicleId, -1);

    EXPECT_FALSE(person.HasRepairTarget());
    // 0 is a valid target; the mark for none is -1. A test for a value above zero would lose this
    // one.
    person.SetRepairTarget(0);
    EXPECT_TRUE(person.HasRepairTarget());
    person.ClearRepairTarget();
    EXPECT_EQ(person.GetRepairTarget(), -1);
    person.SetPatient(8);
    EXPECT_TRUE(person.HasPatient());
    person.ClearPatient();
    EXPECT_FALSE(person.HasPatient());

    // carried or led: not free
    EXPECT_TRUE(person.IsFree());
    person.mCarried = 1;
    EXPECT_FALSE(person.IsFree());

    // the anchor beside a leader: animals at (0, -35, 0)
    kit::Vector offset;
    person.GetAnchorOffset(offset);
    EXPECT_EQ(offset.x, 35.0f);
    person.SetRole(kPersonRoleAnimal);
    // All three parts are checked because the vector still holds the 35 from the call before: the
    // animal case has to overwrite x and not just set y.
    person.GetAnchorOffset(offset);
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, -35.0f);
    EXPECT_EQ(offset.z, 0.0f);
}

TEST_F(PersonTest, EquipmentVisibilityAndWeapon)
{
    EPerson* person = AddPerson();
    person->HideEquipment(); // nothing to hide
    // An empty model is registered under this path first, so that SetEquipment can build its
    // entity without a model file.
    kit::GetModelManager().AddModel("mod:/Models/Objects/Equipment/firehose01.MODEL",
                                    std::make_shared<kit::Model>());
    person->SetEquipment(256);
    ASSERT_NE(person->mEquipmentEntity, nullptr);
    person->HideEquipment();
    // Hiding clears the visibility mask and keeps the entity, so ShowEquipment can bring it back
    // by setting the mask to 1.
    EXPECT_EQ(person->mEquipmentEntity->GetVisibleBitmask(), 0u);
    person->ShowEquipment();
    EXPECT_EQ(person->mEquipmentEntity->GetVisibleBitmask(), 1u);

    person->mWeaponModelName = BLWString(u"pistol.model");
    // No weapon entity exists at this point, just the name. RemoveWeapon has to cope with that and
    // still clear the name.
    person->RemoveWeapon();
    EXPECT_EQ(person->mWeaponEntity, nullptr);
    EXPECT_TRUE(person->mWeaponModelName.IsEmpty());
}

} // namespace
