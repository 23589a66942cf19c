// Contamination of persons: the chance against the resistance, the icon of
// the latest kind, decontamination and its notices, the damage of the first
// kind, the atomic spread, leaving a freeplay path, the cough and its place
// in the action list, and the death of a contaminated person destroyed.

#include "game/SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/map/EPath.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EScreenMask.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitScreenMask.h"
#include "platform/kit/KitTexture.h"
#include "support/VxTest.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The freeplay controller (a mission too) that records the person hooks.
class RecordingMission : public EFreeplay
{
public:
    // The tests compare the whole log by equality, so the wording, the spacing and the order of
    // these entries are part of what they check. A chemical contamination of person 12 reads
    // "contaminated 12 1".
    void OnContaminated(EPerson* person, int32_t kind) override
    {
        log.push_back("contaminated " + Id(person) + " " + std::to_string(kind));
    }
    void OnDecontaminated(EPerson* person, int32_t kind) override
    {
        log.push_back("decontaminated " + Id(person) + " " + std::to_string(kind));
    }
    // Hits go into a list of their own. Damage comes with each contaminated tick and would
    // otherwise flood the log that the tests compare entry by entry.
    void OnPersonHit(EGenericObject* person, int32_t kind) override
    {
        damageKinds.push_back(kind);
        (void)person;
    }
    void OnPersonDied(EPerson* person) override { log.push_back("died " + Id(person)); }
    // Entries name a person by id, so they can still be compared after the person has left the
    // scene.
    static std::string Id(const EGenericObject* object) { return std::to_string(object->GetId()); }

    std::vector<std::string> log;
    std::vector<int32_t> damageKinds;
};

// Inherits the constructors of ECommand, so a command can be made from its name alone; the tests
// then assign it by that same name.
class TestCommand : public ECommand
{
public:
    using ECommand::ECommand;
};

// An action that only carries a class name: the real classes' names decide
// where the cough goes.
class NamedAction : public EAction
{
public:
    // Keeps the pointer and not a copy of the text, so the name must outlive the action. The tests
    // pass string literals, which do.
    explicit NamedAction(const char* name) : mClass(name) {}
    // The type id is looked up from the borrowed name, so code that asks for the id and code that
    // asks for the name both see the class being imitated.
    uint8_t GetTypeId() const override { return ActionTypeIdOf(mClass); }
    const char* GetClassName() const override { return mClass; }
    // Never reports an end, so the action does not finish by itself and change the list a test is
    // about to compare.
    int32_t Update() override { return kActionRunning; }

private:
    const char* mClass;
};

// "mod:Textures/..." read from the repository's data folder, where "mod:"
// finds them without a modification (the folder is spelt "textures" there;
// the game looks it up without regard to case).
bool ReadModFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    const std::string prefix = "mod:Textures/";
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix. Any other name is refused and leaves the bytes untouched.
    if (name.rfind(prefix, 0) != 0)
        return false;
    // The prefix is cut off and the rest joined to the folder: "mod:Textures/contam_atomic.dds" is
    // read from data/data/textures/contam_atomic.dds. Binary mode keeps line-end translation from
    // altering the picture data.
    std::ifstream in(vxtest::SourceDir() / "data/data/textures" / name.substr(prefix.size()),
                     std::ios::binary);
    if (!in)
        return false;
    // Stream buffer iterators take each byte as it is, whitespace included. An empty file gives an
    // empty buffer and still counts as read.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

class PersonContaminationTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, then the game, and only then the
        // mission, which makes itself the mission of the running game. The command manager has to
        // exist before the commands are made.
        SceneTest::SetUp();
        kit::SetFileReader(ReadModFile);
        mGame = StartGame(0);
        mMission = new RecordingMission();
        EVoiceTable::Create();
        ECommandManager::Create();
        for (const char* name : {"Extinguish", "GetShears"})
            new TestCommand(name);
        // A fixed seed makes the draws the same on each run, so the tests that count random
        // outcomes cannot pass one time and fail the next.
        BLSRand(1234);
    }
    void TearDown() override
    {
        // The actors go first, while the voice table and the command manager still exist. The
        // command manager even outlasts the teardown of the base fixture.
        mScene->Clear();
        EVoiceTable::Destroy();
        SceneTest::TearDown();
        ECommandManager::Destroy();
        // The file reader is set globally, so it is taken back here and does not serve tests of
        // other fixtures.
        kit::SetFileReader(nullptr);
    }

    // A person standing at the point, in the scene and its grid.
    EPerson* AddPerson(const kit::Vector& at, int32_t role = kPersonRoleCivilian)
    {
        // The role is set before the place, and the box is built by hand around the feet: 20 wide
        // in x and y and 180 high. At (100, 0, 0) it runs from (90, -10, 0) to (110, 10, 180).
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        person->SetTransformRaw(at, kit::Matrix3());
        person->ResetBoundingBox();
        person->ExtendBoundingBox(kit::Vector(at.x - 10.0f, at.y - 10.0f, at.z, 1.0f),
                                  kit::Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
        // The person joined the scene before it had its position and box, so it is taken out of
        // the grid and put in again to be filed under the final ones.
        mScene->GetGrid().RemoveActor(person, true);
        mScene->GetGrid().InsertActor(person);
        return person;
    }
    // A rescue dog has the squad role and is told apart only by the flag on that role. The flag
    // can be set only after AddPerson has given the person its role.
    EPerson* AddDog()
    {
        EPerson* dog = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
        dog->GetRole()->mIsRescueDog = 1;
        return dog;
    }
    // The house gets neither place nor shape: in these tests a person belongs to it through
    // SetHouse alone, wherever the person stands.
    EOpenHouse* AddHouse()
    {
        auto* house = new EOpenHouse();
        EXPECT_EQ(mScene->AddActor(house, false), house);
        return house;
    }
    // Two lanes of 5000 units run in opposite directions, 10 apart. Persons find the path by its
    // name. Its speed of 9 differs on purpose from the 3 a walker is given later, so a test can
    // tell which of the two was kept.
    EPath* AddPath(const char16_t* name)
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->SetName(BLWString(name));
        path->mCollisionMode = 0;
        path->mSpeed = 9.0f;
        path->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
        path->GetLane().AddPoint(kit::Vector(5000.0f, 0.0f, 0.0f), false);
        path->GetOppositeLane().AddPoint(kit::Vector(5000.0f, 10.0f, 0.0f), false);
        path->GetOppositeLane().AddPoint(kit::Vector(0.0f, 10.0f, 0.0f), false);
        return path;
    }
    // An incident of the freeplay controller with the running number whose
    // area is the square of x and y within -half ... half.
    void AddIncident(int32_t number, float half)
    {
        auto incident = std::make_unique<EFreeplayEvent>();
        incident->SetRunningNumber(number);
        incident->SetActive(true);
        incident->SetArea(kit::Vector(-half, -half, 0.0f), kit::Vector(half, half, 0.0f));
        // The mission takes over the incident; the local pointer is empty afterwards.
        mMission->AddEvent(std::move(incident));
    }
    static std::string IconTexture(const std::unique_ptr<EScreenMask>& icon)
    {
        // A missing icon, mask or texture gives an empty string, so a comparison with a file name
        // fails with a readable message and does not crash.
        if (icon == nullptr || icon->GetKitMask() == nullptr || !icon->GetKitMask()->GetTexture())
            return "";
        return icon->GetKitMask()->GetTexture()->GetFilename();
    }
    // Past the sound interval, at three quarters of the energy: the cough's
    // conditions hold.
    static void ReadyToCough(EPerson& person)
    {
        person.mSoundTimer = 100.0f;
        person.mSoundInterval = 5.0f;
        // The energy starts a hair above the limit. With a maximum of 1000 it is 750.05, and the
        // 0.1 damage of one tick brings it to 749.95. The cough therefore relies on
        // UpdateContamination dealing the damage before it looks at the energy.
        person.mEnergy = 0.75f * person.mMaxEnergy + 0.05f;
    }
    // The count runs on through a whole test, so callers note it before a tick and compare the
    // difference.
    int32_t VoiceCount() const { return EVoiceTable::GetInstance()->GetRequestCount(); }
    // The class names of the person's actions, head first.
    static std::vector<std::string> Actions(EPerson& person)
    {
        std::vector<std::string> names;
        for (int32_t k = 0; k < person.GetActionList().GetCount(); ++k)
        {
            const EAction* action = person.GetActionList().GetAt(k);
            std::string name = action->GetClassName();
            // An interrupting animation also shows its name and flag, as in
            // "EActionInterruptAnim:cough:1", so one string comparison covers the place in the
            // list, the animation and the flag.
            if (const auto* anim = dynamic_cast<const EActionInterruptAnim*>(action))
                name += std::string(":") + anim->GetAnimation().GetText() + (anim->GetFlag() ? ":1" : ":0");
            names.push_back(name);
        }
        return names;
    }

    QOR::Game* mGame = nullptr;
    // This has to follow the mission the game currently uses: a test that puts in another mission,
    // or none, changes this pointer along with it.
    RecordingMission* mMission = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(PersonContaminationTest, TheResistanceIsTheChanceToStayClean)
{
    struct Case
    {
        // The chance to be contaminated is one minus the resistance. At 0.25 about 1500 of 2000
        // exposures succeed, with a standard deviation near 19, so 1400 to 1600 leaves ample room.
        // From 1 upwards none succeeds, and at 0 each one does.
        float resistance;
        int minContaminated;
        int maxContaminated;
    };
    // out of 2000 exposures of a clean person
    const Case cases[] = {{1.0f, 0, 0}, {1.5f, 0, 0}, {0.25f, 1400, 1600}, {0.0f, 2000, 2000}};
    for (const Case& c : cases)
    {
        for (int32_t kind = kContaminationAtomic; kind <= kContaminationBiological; ++kind)
        {
            EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
            // Resistances are stored by damage kind, and a contamination kind is turned into one
            // by adding it to kDamageRadiation. Atomic is 0 and so uses the radiation entry
            // itself.
            person->mResistance[kDamageRadiation + kind] = c.resistance;
            int contaminated = 0;
            for (int k = 0; k < 2000; ++k)
            {
                // The flag is cleared before each try because a kind already present is not tried
                // again. Without this the first success would be counted in all the rounds that
                // follow.
                person->mContaminated[kind] = 0;
                person->TryContaminate(kind, -1);
                contaminated += person->mContaminated[kind];
                // only the tried kind
                EXPECT_EQ(person->mContaminated[0] + person->mContaminated[1] + person->mContaminated[2],
                          person->mContaminated[kind]);
            }
            EXPECT_GE(contaminated, c.minContaminated) << c.resistance << " kind " << kind;
            EXPECT_LE(contaminated, c.maxContaminated) << c.resistance << " kind " << kind;
            mScene->RemoveActor(person);
        }
    }

    // the immune are contaminated at once when it is not left to chance
    EPerson* immune = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // Full resistance would stop any TryContaminate. Contaminate does not ask for it, which is
    // what separates the two calls.
    immune->mResistance[kDamageChemical] = 1.0f;
    immune->Contaminate(kContaminationChemical);
    EXPECT_EQ(immune->mContaminated[kContaminationChemical], 1);
    EXPECT_TRUE(immune->IsContaminated());
}

TEST_F(PersonContaminationTest, AnimalsDogsAndUnknownKindsStayClean)
{
    EPerson* animal = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleAnimal);
    EPerson* dog = AddDog();
    for (EPerson* person : {animal, dog})
    {
        // The cause 4 is passed so that a contamination that wrongly got through would also show
        // in the culprit, which must stay at -1.
        for (int32_t kind = kContaminationAtomic; kind <= kContaminationBiological; ++kind)
            person->TryContaminate(kind, 4);
        EXPECT_FALSE(person->IsContaminated());
        EXPECT_EQ(person->mCulpritId, -1);
        EXPECT_EQ(person->mContaminationIcon, nullptr);
    }
    // kinds outside 0 ... 2 touch nothing, by chance or at once
    EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // The values -1 and 3 are the direct neighbours of the valid range and 7 lies further out. The
    // kind serves as an index, so each of the three calls has to turn it away first.
    for (int32_t kind : {-1, 3, 7})
    {
        person->TryContaminate(kind, 4);
        person->Contaminate(kind);
        person->Decontaminate(kind);
    }
    EXPECT_FALSE(person->IsContaminated());
    EXPECT_EQ(person->mCulpritId, -1);
    // The log is shared by the animal, the dog and the person, so its emptiness covers them all.
    EXPECT_TRUE(mMission->log.empty());
}

TEST_F(PersonContaminationTest, ACauseOverwritesTheCulpritNoCauseKeepsIt)
{
    EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    // A culprit is already booked, so the next lines show that a new cause replaces it and does
    // not merely fill a gap.
    person->mCulpritId = 5;
    person->TryContaminate(kContaminationChemical, 9);
    EXPECT_EQ(person->mCulpritId, 9);
    // no cause: the culprit stays
    person->TryContaminate(kContaminationBiological, -1);
    // Makes sure the exposure took hold; otherwise an unchanged culprit would prove nothing.
    EXPECT_EQ(person->mContaminated[kContaminationBiological], 1);
    EXPECT_EQ(person->mCulpritId, 9);
    // the kind is there already: nothing changes
    person->TryContaminate(kContaminationChemical, 12);
    EXPECT_EQ(person->mCulpritId, 9);
    // a failed exposure books no cause
    person->mResistance[kDamageRadiation] = 1.0f;
    person->TryContaminate(kContaminationAtomic, 13);
    EXPECT_EQ(person->mCulpritId, 9);
    // Only two of the four exposures are reported: the repeated chemical one and the failed atomic
    // one leave no entry.
    EXPECT_EQ(mMission->log, (Strings{"contaminated " + RecordingMission::Id(person) + " 1",
                                      "contaminated " + RecordingMission::Id(person) + " 2"}));
}

TEST_F(PersonContaminationTest, OneIconOfTheLatestKindGoesWithTheLastKind)
{
    EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    const std::string id = RecordingMission::Id(person);
    person->Contaminate(kContaminationChemical);
    EXPECT_EQ(IconTexture(person->mContaminationIcon), "mod:Textures/contam_chemical.dds");
    person->Contaminate(kContaminationAtomic);
    EXPECT_EQ(IconTexture(person->mContaminationIcon), "mod:Textures/contam_atomic.dds");
    ASSERT_NE(person->mContaminationIcon, nullptr);
    EXPECT_TRUE(person->mContaminationIcon->IsShown());

    // removing atomic keeps the icon while chemical remains; the mission
    // hears only of the last kind
    person->Decontaminate(kContaminationAtomic);
    // The icon is not recomputed from the kinds that are left: it still shows atomic although only
    // chemical remains.
    EXPECT_EQ(IconTexture(person->mContaminationIcon), "mod:Textures/contam_atomic.dds");
    // Atomic is already gone, so this second removal must change nothing and send no notice. Only
    // the next line takes away the last kind, and the icon with it.
    person->Decontaminate(kContaminationAtomic);
    person->Decontaminate(kContaminationChemical);
    EXPECT_EQ(person->mContaminationIcon, nullptr);
    EXPECT_FALSE(person->IsContaminated());
    // There is a single notice of decontamination and it carries kind 1, the one removed last. The
    // earlier end of kind 0 is not reported.
    EXPECT_EQ(mMission->log, (Strings{"contaminated " + id + " 1", "contaminated " + id + " 0",
                                      "decontaminated " + id + " 1"}));

    // After the icon was deleted, a new contamination has to build a fresh one.
    person->Contaminate(kContaminationBiological);
    EXPECT_EQ(IconTexture(person->mContaminationIcon), "mod:Textures/contam_biologic.dds");
}

TEST_F(PersonContaminationTest, TheSpecialIconIsMadeOnceAndDeletedWhenOff)
{
    EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    person->ShowSpecialContaminationIcon(true);
    ASSERT_NE(person->mSpecialContaminationIcon, nullptr);
    // Kept only to compare addresses. It must not be followed once the icon has been switched off,
    // because the icon is deleted then.
    const EScreenMask* first = person->mSpecialContaminationIcon.get();
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(IconTexture(person->mSpecialContaminationIcon), "mod:Textures/contam_plusara.dds");
    person->ShowSpecialContaminationIcon(true);
    // The same address shows that a second request keeps the existing icon and does not build
    // another.
    EXPECT_EQ(person->mSpecialContaminationIcon.get(), first);
    person->ShowSpecialContaminationIcon(false);
    EXPECT_EQ(person->mSpecialContaminationIcon, nullptr);
    // This icon is independent of the three kinds: showing it does not contaminate the person.
    EXPECT_FALSE(person->IsContaminated());
}

TEST_F(PersonContaminationTest, AnExtinguishOnlyPersonsDecontaminationIsNotTold)
{
    EPerson* firefighter = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
    // One command alone makes this person an extinguish-only one. The second command below lifts
    // that for the rescuer, so the two differ in nothing else that matters here.
    firefighter->AssignCommand(BLString("Extinguish"), 1);
    EPerson* rescuer = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), kPersonRoleSquad);
    rescuer->AssignCommand(BLString("Extinguish"), 1);
    rescuer->AssignCommand(BLString("GetShears"), 1);
    ASSERT_TRUE(firefighter->CanOnlyExtinguish());
    ASSERT_FALSE(rescuer->CanOnlyExtinguish());
    for (EPerson* person : {firefighter, rescuer})
    {
        person->Contaminate(kContaminationBiological);
        person->Decontaminate(kContaminationBiological);
        // The icon goes for both persons; only the notice to the mission differs.
        EXPECT_EQ(person->mContaminationIcon, nullptr);
    }
    EXPECT_EQ(mMission->log, (Strings{"contaminated " + RecordingMission::Id(firefighter) + " 2",
                                      "contaminated " + RecordingMission::Id(rescuer) + " 2",
                                      "decontaminated " + RecordingMission::Id(rescuer) + " 2"}));
}

TEST_F(PersonContaminationTest, TheLastDecontaminationSendsAFreeplayWalkerBackOnItsPath)
{
    EPath* street = AddPath(u"street");
    // The first row meets all the conditions for going back to the path. Each further row breaks
    // exactly one of them, so a failure points to the condition that is not respected.
    struct Case
    {
        const char* what;
        bool freeplay;
        int32_t lifeState;
        bool named;
        bool onPath;
        bool resumes;
    };
    const Case cases[] = {
        {"freeplay walker", true, kPersonHealthy, true, false, true},
        {"not freeplay", false, kPersonHealthy, true, false, false},
        {"injured", true, kPersonInjured, true, false, false},
        {"no path name", true, kPersonHealthy, false, false, false},
    };
    for (const Case& c : cases)
    {
        mGame->SetFreeplay(c.freeplay);
        EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
        if (c.named)
            person->mPathName = BLWString(u"street");
        // Neither value is what the path itself would suggest: its speed is 9, and the walker goes
        // against the forward direction. Finding both unchanged later shows that the walker
        // resumes with its own settings.
        person->mPathForward = false;
        person->mPathSpeed = 3.0f;
        person->mLifeState = c.lifeState;
        person->Contaminate(kContaminationAtomic);
        person->Contaminate(kContaminationChemical);
        person->Decontaminate(kContaminationAtomic);
        // None of the rows may resume yet, the freeplay walker included, because chemical is still
        // present.
        EXPECT_EQ(person->mCurrentPath, nullptr) << c.what << ": a kind remains";
        person->Decontaminate(kContaminationChemical);
        EXPECT_EQ(person->mCurrentPath, c.resumes ? street : nullptr) << c.what;
        if (c.resumes)
        {
            EXPECT_FALSE(person->mPathForward);
            EXPECT_EQ(person->mPathSpeed, 3.0f);
        }
        mScene->RemoveActor(person);
    }
}

TEST_F(PersonContaminationTest, TheDamageIsTwoPerSecondOfTheFirstKindOnly)
{
    EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    person->Contaminate(kContaminationBiological);
    person->Contaminate(kContaminationAtomic);
    // Each tick takes 0.1, the share of a twentieth of a second at two per second, so 20 ticks
    // bring 1000 down to 998. Atomic was added last and still decides the damage kind: the order
    // of the kinds counts, not the order of arrival.
    for (int k = 0; k < 20; ++k)
        person->UpdateContamination(-1);
    // The tolerance absorbs the rounding of twenty small subtractions.
    EXPECT_NEAR(person->mEnergy, 998.0f, 1e-3f);
    // Exactly one hit per tick is expected, though two kinds are present: they do not add up.
    EXPECT_EQ(mMission->damageKinds, std::vector<int32_t>(20, kDamageRadiation));

    // without atomic the chemical kind comes first
    EPerson* other = AddPerson(kit::Vector(3000.0f, 0.0f, 0.0f));
    other->Contaminate(kContaminationBiological);
    other->Contaminate(kContaminationChemical);
    // The rate is per second, so 40 gives 40 / 20 = 2 in a single tick and the same 998 as above.
    other->mContaminationDamageRate = 40.0f;
    mMission->damageKinds.clear();
    other->UpdateContamination(-1);
    EXPECT_NEAR(other->mEnergy, 998.0f, 1e-3f);
    EXPECT_EQ(mMission->damageKinds, std::vector<int32_t>{kDamageChemical});

    // clean: nothing
    EPerson* clean = AddPerson(kit::Vector(6000.0f, 0.0f, 0.0f));
    clean->UpdateContamination(-1);
    EXPECT_EQ(clean->mEnergy, 1000.0f);
}

TEST_F(PersonContaminationTest, AtomicSpreadReachesTheSameHouseWithinRangeOnly)
{
    EOpenHouse* houseA = AddHouse();
    EOpenHouse* houseB = AddHouse();
    // The positions separate the two conditions. The person of the same house at 100 is reached
    // while the one at 130 is not, and that one is offset in height only, so z counts in the
    // distance. The other two stand nearer, at 50 and 30, and can be spared only because of their
    // house.
    EPerson* source = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    source->SetHouse(houseA);
    EPerson* sameHouse = AddPerson(kit::Vector(100.0f, 0.0f, 0.0f));
    sameHouse->SetHouse(houseA);
    EPerson* otherHouse = AddPerson(kit::Vector(50.0f, 0.0f, 0.0f));
    otherHouse->SetHouse(houseB);
    EPerson* outdoors = AddPerson(kit::Vector(0.0f, 30.0f, 0.0f));
    EPerson* tooFar = AddPerson(kit::Vector(0.0f, 0.0f, 130.0f));
    tooFar->SetHouse(houseA);

    // chemical and biological spread to nobody
    source->Contaminate(kContaminationChemical);
    source->Contaminate(kContaminationBiological);
    source->UpdateContamination(-1);
    for (EPerson* person : {sameHouse, otherHouse, outdoors, tooFar})
        EXPECT_FALSE(person->IsContaminated());

    source->Contaminate(kContaminationAtomic);
    source->UpdateContamination(-1);
    EXPECT_EQ(sameHouse->mContaminated[kContaminationAtomic], 1);
    // A contamination caught from another person books no cause.
    EXPECT_EQ(sameHouse->mCulpritId, -1);
    for (EPerson* person : {otherHouse, outdoors, tooFar})
        EXPECT_FALSE(person->IsContaminated());
}

TEST_F(PersonContaminationTest, AFreeplayWalkerLeavesItsPathOutsideTheIncidentOrOneTickInAHundred)
{
    mGame->SetFreeplay(true);
    AddPath(u"street");
    AddIncident(3, 1000.0f);

    // outside the incident's area: at once
    EPerson* outside = AddPerson(kit::Vector(2000.0f, 0.0f, 0.0f));
    outside->SetPathByWideName(BLWString(u"street"), true, 0.0f);
    ASSERT_NE(outside->mCurrentPath, nullptr);
    // A walking action is queued so that the test can see the action list emptied along with the
    // path.
    outside->GetActionList().Insert(0, new NamedAction("EActionMove"));
    outside->Contaminate(kContaminationChemical);
    // Contaminate takes no cause, so the incident is entered by hand. Its area reaches 1000 from
    // the centre and the person stands at 2000, which is outside.
    outside->mCulpritId = 3;
    outside->UpdateContamination(-1);
    EXPECT_EQ(outside->mCurrentPath, nullptr);
    EXPECT_EQ(outside->GetActionList().GetCount(), 0);
    // the damage came all the same
    EXPECT_LT(outside->mEnergy, 1000.0f);

    // inside the area, without a cause, or a cause that is no incident: the
    // generator's draws decide, 1 in 100 per tick
    struct Case
    {
        const char* what;
        kit::Vector at;
        int32_t culprit;
    };
    const Case cases[] = {
        {"allowed position", kit::Vector(500.0f, 0.0f, 0.0f), 3},
        {"no cause", kit::Vector(2000.0f, 0.0f, 0.0f), -1},
        {"not an incident", kit::Vector(2000.0f, 0.0f, 0.0f), 8},
    };
    for (const Case& c : cases)
    {
        EPerson* walker = AddPerson(c.at);
        walker->Contaminate(kContaminationChemical);
        walker->mCulpritId = c.culprit;
        // Without damage the energy stays the same through all 1000 ticks; at the usual 0.1 per
        // tick it would lose 100.
        walker->mContaminationDamageRate = 0.0f;
        // The generator is seeded twice with the same value. The first pass writes down what the
        // draws will be, the second lets the game use them. This works only while a tick takes
        // exactly one draw and setting the path takes none; any extra draw shifts the sequence and
        // the comparison fails.
        BLSRand(99);
        std::vector<bool> expected;
        for (int k = 0; k < 1000; ++k)
            expected.push_back(BLRand() % 100 == 0);
        BLSRand(99);
        int leaves = 0;
        for (int k = 0; k < 1000; ++k)
        {
            // The path is set again before each tick, since the walker may have left it in the
            // previous one.
            walker->SetPathByWideName(BLWString(u"street"), true, 0.0f);
            walker->UpdateContamination(-1);
            ASSERT_EQ(walker->mCurrentPath == nullptr, expected[static_cast<size_t>(k)])
                << c.what << " " << k;
            leaves += walker->mCurrentPath == nullptr ? 1 : 0;
        }
        // About 10 of 1000 ticks should let the walker go. The lower bound guards against a
        // sequence without a single hit, which would leave that side of the rule untested.
        EXPECT_GT(leaves, 0) << c.what;
        EXPECT_LT(leaves, 30) << c.what;
        mScene->RemoveActor(walker);
    }

    // outside freeplay, or without a path, the walker stays
    mGame->SetFreeplay(false);
    // Person, culprit and place are those that made it leave at once above; only freeplay is off
    // now.
    outside->SetPathByWideName(BLWString(u"street"), true, 0.0f);
    outside->UpdateContamination(-1);
    EXPECT_NE(outside->mCurrentPath, nullptr);
}

TEST_F(PersonContaminationTest, TheCoughNeedsItsConditions)
{
    EVehicle* vehicle = new EVehicle();
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    struct Case
    {
        const char* what;
        int32_t role;
        // Runs after ReadyToCough has made the conditions hold, so a change takes away just one of
        // them. An energy raised by 1 ends the tick at 750.95 and stays above the limit. A timer
        // of 5 against an interval of 5 is not enough: it has to be past the interval.
        void (*change)(EPerson&, EVehicle*);
        bool coughs;
    };
    const Case cases[] = {
        {"civilian", kPersonRoleCivilian, [](EPerson&, EVehicle*) {}, true},
        {"squad", kPersonRoleSquad, [](EPerson&, EVehicle*) {}, true},
        {"gangster", kPersonRoleGangster, [](EPerson&, EVehicle*) {}, true},
        {"drowning", kPersonRoleDrowning, [](EPerson&, EVehicle*) {}, false},
        {"animal", kPersonRoleAnimal, [](EPerson&, EVehicle*) {}, false},
        {"in a vehicle", kPersonRoleCivilian, [](EPerson& p, EVehicle* v) { p.SetVehicle(v); }, false},
        {"in water", kPersonRoleCivilian, [](EPerson& p, EVehicle*) { p.mInWater = true; }, false},
        {"above three quarters", kPersonRoleCivilian, [](EPerson& p, EVehicle*) { p.mEnergy += 1.0f; },
         false},
        {"interval not passed", kPersonRoleCivilian, [](EPerson& p, EVehicle*) { p.mSoundTimer = 5.0f; },
         false},
    };
    for (const Case& c : cases)
    {
        EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), c.role);
        // animals cannot be contaminated by chance, but can be at once
        person->Contaminate(kContaminationChemical);
        ReadyToCough(*person);
        c.change(*person, vehicle);
        const int32_t voices = VoiceCount();
        // The argument is handed on as the variant of the voice, which is why 7 is looked for
        // below.
        person->UpdateContamination(7);
        EXPECT_EQ(VoiceCount() - voices, c.coughs ? 1 : 0) << c.what;
        EXPECT_EQ(Actions(*person), c.coughs ? Strings{"EActionInterruptAnim:cough:0"} : Strings{}) << c.what;
        if (c.coughs)
        {
            const EVoiceTable::Request& voice = EVoiceTable::GetInstance()->GetLastRequest();
            EXPECT_STREQ(voice.mGroup.GetText(), "contamination");
            EXPECT_EQ(voice.mVariant, 7);
            // A cough restarts the timer and draws a new interval between 10 and 30, so the next
            // tick cannot cough again.
            EXPECT_EQ(person->mSoundTimer, 0.0f);
            EXPECT_GE(person->mSoundInterval, 10.0f);
            EXPECT_LE(person->mSoundInterval, 30.0f);
        }
        // The one vehicle serves all the rows, so the person is taken out of it before being
        // removed.
        person->SetVehicle(nullptr);
        mScene->RemoveActor(person);
    }

    // an injured person does not cough (the damage comes first: it must not
    // be what injures)
    EPerson* injured = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    injured->Contaminate(kContaminationChemical);
    ReadyToCough(*injured);
    // All other conditions still hold, so the life state alone has to prevent the cough.
    injured->mLifeState = kPersonInjured;
    const int32_t voices = VoiceCount();
    injured->UpdateContamination(7);
    EXPECT_EQ(VoiceCount(), voices);
}

TEST_F(PersonContaminationTest, TheCoughGoesBeforeAWaitAfterAWalkAndNotBehindOtherWork)
{
    // The head decides. A wait lets the cough in front of it, with flag 0. Moving or finding a
    // path puts it directly behind the head, before the NOP, with flag 1. Behind any other work no
    // animation is queued.
    struct Case
    {
        const char* head;
        Strings actions;
    };
    const Case cases[] = {
        {"EActionWait", {"EActionInterruptAnim:cough:0", "EActionWait", "EActionNOP"}},
        {"EActionMove", {"EActionMove", "EActionInterruptAnim:cough:1", "EActionNOP"}},
        {"EActionFindPath", {"EActionFindPath", "EActionInterruptAnim:cough:1", "EActionNOP"}},
        {"EActionExtinguish", {"EActionExtinguish", "EActionNOP"}},
    };
    for (const Case& c : cases)
    {
        EPerson* person = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
        person->GetActionList().Insert(0, new NamedAction(c.head));
        // Inserting with 0 does not mean placing at the front: the NOP goes in second and is
        // expected behind the first action, as the extinguish row shows.
        person->GetActionList().Insert(0, new NamedAction("EActionNOP"));
        person->Contaminate(kContaminationBiological);
        ReadyToCough(*person);
        const int32_t voices = VoiceCount();
        person->UpdateContamination(-1);
        EXPECT_EQ(Actions(*person), c.actions) << c.head;
        // the voice and the new interval come with any head
        EXPECT_EQ(VoiceCount() - voices, 1) << c.head;
        EXPECT_EQ(person->mSoundTimer, 0.0f) << c.head;
        mScene->RemoveActor(person);
    }
}

TEST_F(PersonContaminationTest, AContaminatedPersonDestroyedIsCountedOnceByRole)
{
    struct Case
    {
        const char* what;
        int32_t role;
        bool dog;
        // Animals are counted under their own name only and not among the person deaths. The dog
        // has the squad role but is expected to count as an animal, so its flag has to take
        // precedence over the role.
        Strings counters;
    };
    const Case cases[] = {
        {"civilian", kPersonRoleCivilian, false, {"Civil deaths", "Person deaths"}},
        {"drowning", kPersonRoleDrowning, false, {"Civil deaths", "Person deaths"}},
        {"squad", kPersonRoleSquad, false, {"Squad deaths", "Person deaths"}},
        {"gangster", kPersonRoleGangster, false, {"Gangster deaths", "Person deaths"}},
        {"animal", kPersonRoleAnimal, false, {"Animal deaths"}},
        {"rescue dog", kPersonRoleSquad, true, {"Animal deaths"}},
    };
    const Strings all = {"Civil deaths", "Squad deaths", "Gangster deaths", "Animal deaths", "Person deaths"};
    for (const Case& c : cases)
    {
        // the freeplay controller makes itself the mission
        auto* mission = new RecordingMission();
        // A new mission for each row starts with its counters at zero and an empty log, so the
        // rows cannot add to each other.
        mMission = mission;
        EPerson* person = c.dog ? AddDog() : AddPerson(kit::Vector(0.0f, 0.0f, 0.0f), c.role);
        person->Contaminate(kContaminationChemical);
        person->OnDestroyed();
        // a second destruction books nothing more
        person->OnDestroyed();
        for (const std::string& counter : all)
        {
            // All five counters are checked, so a death booked under a wrong name as well is
            // noticed, not only one that is missing.
            const bool counted = std::find(c.counters.begin(), c.counters.end(), counter) != c.counters.end();
            EXPECT_EQ(mission->GetCounter(counter.c_str()), counted ? 1 : 0) << c.what << " " << counter;
        }
        EXPECT_EQ(
            std::count(mission->log.begin(), mission->log.end(), "died " + RecordingMission::Id(person)), 1)
            << c.what;
        mScene->RemoveActor(person);
    }
}

TEST_F(PersonContaminationTest, TheDeadAndTheCleanAreNotCountedWhenDestroyed)
{
    // dying with an atomic contamination (which outlives death), then
    // destroyed: one death
    EPerson* dying = AddPerson(kit::Vector(0.0f, 0.0f, 0.0f));
    dying->Contaminate(kContaminationAtomic);
    dying->mLifeState = kPersonDying;
    // The life is set just short of the end, so that a single call of UpdateDying completes the
    // death.
    dying->mLife = -29.99f;
    dying->UpdateDying();
    ASSERT_EQ(dying->mLifeState, kPersonDead);
    // The contamination must still be there, or the destruction below would book nothing simply
    // because the person is clean.
    ASSERT_TRUE(dying->IsContaminated());
    dying->OnDestroyed();
    // The one death comes from dying itself; the destruction that followed must not add a second.
    EXPECT_EQ(mMission->GetCounter("Civil deaths"), 1);
    EXPECT_EQ(mMission->GetCounter("Person deaths"), 1);

    // a clean person destroyed: no death
    EPerson* clean = AddPerson(kit::Vector(3000.0f, 0.0f, 0.0f));
    clean->OnDestroyed();
    EXPECT_EQ(mMission->GetCounter("Civil deaths"), 1);

    // a dying contaminated one (not yet counted) is
    EPerson* injured = AddPerson(kit::Vector(6000.0f, 0.0f, 0.0f), kPersonRoleGangster);
    injured->Contaminate(kContaminationBiological);
    injured->mLifeState = kPersonDying;
    injured->OnDestroyed();
    EXPECT_EQ(mMission->GetCounter("Gangster deaths"), 1);
    // The total is two: the person who died of itself and this one, whose dying had not been
    // booked before the destruction. The clean person adds nothing.
    EXPECT_EQ(mMission->GetCounter("Person deaths"), 2);

    const Strings expected = {"died " + RecordingMission::Id(dying), "died " + RecordingMission::Id(injured)};
    Strings died;
    // The log also holds the contamination entries, so only the deaths are picked out, in their
    // order.
    for (const std::string& line : mMission->log)
        if (line.rfind("died ", 0) == 0)
            died.push_back(line);
    EXPECT_EQ(died, expected);

    // without a mission nothing is booked and nothing breaks
    mGame->SetMission(nullptr);
    mMission = nullptr;
    EPerson* alone = AddPerson(kit::Vector(9000.0f, 0.0f, 0.0f));
    alone->Contaminate(kContaminationChemical);
    alone->OnDestroyed();
    // The destruction leaves the contamination in place; it only books the death when there is a
    // mission to tell.
    EXPECT_TRUE(alone->IsContaminated());
}

// Needs neither a game nor a scene, so it goes without the fixture and decodes the files directly.
TEST(ContaminationIconSamples, TheFourIconsAreSixteenPixelPictures)
{
    for (const char* name :
         {"contam_atomic.dds", "contam_chemical.dds", "contam_biologic.dds", "contam_plusara.dds"})
    {
        const std::string bytes = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/textures" / name);
        kit::DecodedImage image;
        // Stops the test on a failure, because the checks below read the pixels of the decoded
        // picture.
        ASSERT_TRUE(kit::DecodeImage(name, std::vector<uint8_t>(bytes.begin(), bytes.end()), image)) << name;
        EXPECT_EQ(image.width, 16) << name;
        EXPECT_EQ(image.height, 16) << name;
        // transparent corners, an opaque middle
        EXPECT_EQ(image.rgba[3], 0) << name;
        // Four bytes make a pixel and the last one is its opacity. Row 8, column 8 is pixel 8 * 16
        // + 8 = 136, whose opacity is byte 136 * 4 + 3 = 547. The position is right only for a
        // width of 16.
        EXPECT_EQ(image.rgba[(8 * 16 + 8) * 4 + 3], 255) << name;
    }
}

} // namespace
