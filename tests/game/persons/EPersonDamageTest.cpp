/*
 * Drives the damage, injury, healing and death rules of EPerson in a small test scene and checks
 * the results through recorders. Each test makes persons with the fixture, sets the fields a rule
 * depends on, calls one of the person's methods such as ApplyDamage, Injure or UpdateInjury, and
 * then compares fields, the mission's log, voice requests and blood spots. RecordingPerson swaps
 * playback and pushed actions for lists, and RecordingMission turns the mission hooks into text
 * lines. The sound singletons and the static cry handles are shared state, so SetUp creates or
 * clears them and TearDown undoes that for the next test.
 */
#include "audio/AManager.h"
#include "game/SceneTestFixture.h"
#include "game/actions/EScriptActions.h"
#include "game/freeplay/EFreeplay.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "render/VxPhysXEntity.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// A person whose animations, injured posture and pushed actions are
// recorded instead of played.
class RecordingPerson : public EPerson
{
public:
    using EPerson::EPerson;

    // Clears mCollapsing along with recording the name. A caller that wants the flag to stay must
    // therefore set it after starting the animation, which is what CollapseAnimationAndCry relies
    // on when it expects 1.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override
    {
        (void)immediate;
        (void)wait;
        animations.emplace_back(name.GetText());
        lastLooped = looped;
        mCollapsing = 0;
    }
    BLString GetCurrentAnimationName() const override { return BLString(current.c_str()); }
    void PlayInjuredAnimation() override { ++injuredAnimations; }
    // A speed of the test's choosing instead of the role's, when set.
    float GetMoveSpeed() const override { return moveSpeed >= 0.0f ? moveSpeed : EPerson::GetMoveSpeed(); }
    // Any negative value means not set, so that zero remains available as a chosen speed.
    float moveSpeed = -1.0f;
    // Nothing is queued and the caller gets null, so a recorded stand-up leaves the person's
    // action list as it was.
    EAction* PushStandUpAction(int32_t mode, float time) override
    {
        standUps.emplace_back(mode, time);
        return nullptr;
    }
    EAction* PushInterruptAnimAction(int32_t mode, const BLString& animation, bool flag) override
    {
        (void)flag;
        // Mode and animation are joined into one string, so that mode 1 with becomeshot is
        // compared as "1:becomeshot".
        interrupts.emplace_back(std::to_string(mode) + ":" + animation.GetText());
        return nullptr;
    }

    std::vector<std::string> animations;
    uint8_t lastLooped = 0;
    std::string current;
    int32_t injuredAnimations = 0;
    std::vector<std::pair<int32_t, float>> standUps;
    std::vector<std::string> interrupts;
};

// A "mod:" device on which every voice file of the genderless speaker is
// there, and the scream groups the cries name, so that the cries play and
// take their handles.
class VoiceFilesDevice : public FSDeviceForward
{
public:
    VoiceFilesDevice() : FSDeviceForward(BLWString(u"mod")) {}
    bool Exists(const BLWString& path) override
    {
        // Looks only for the folder within the path, so any file name below it counts as present,
        // whatever device prefix comes before.
        return std::string(path.ToNarrow().GetText()).find("Audio/fx/voices/noGender/") != std::string::npos;
    }
    // Opening always fails, yet the cry test still expects handles other than zero: for a voice to
    // be accepted it is enough that Exists answers yes.
    bool Open(BLFile*, const BLWString&, int32_t, int32_t*) override { return false; }
    bool Delete(const BLWString&) override { return false; }
    bool Resolve(const BLWString&, BLWString&) override { return false; }
    int32_t GetFileFlags(const BLWString&, int32_t, int32_t flags) override { return flags; }
    BLWString GetRealPath(const BLWString& path) override { return path; }

protected:
    // There is no device behind this one, so the overrides above have to answer every question
    // themselves.
    FSDevice* GetInner() const override { return nullptr; }
};

// Loads a scream table with the two groups "injured" and "treated", both naming the same sample. A
// failed ASSERT leaves only this helper and not the calling test, which would then go on without
// the table.
void LoadCries(const vxtest::TempDir& dir)
{
    const std::filesystem::path table =
        dir.Write("audioscreams.xml", "<s><reason name=\"injured\"><sample file=\"cry.wav\"/></reason>"
                                      "<reason name=\"treated\"><sample file=\"cry.wav\"/></reason></s>");
    ASSERT_TRUE(EVoiceTable::GetInstance()->LoadScreams(FSDevice::FromOsPath(table.string())));
}

// Has the class name of the interrupt-animation action.
class InterruptAnimStandIn : public EActionNOP
{
public:
    // The name is all that matters. With this no-op in the action list, a person counts as already
    // playing its hit animation, and a further shot pushes no second interrupt.
    const char* GetClassName() const override { return "EActionInterruptAnim"; }
};

// The freeplay controller (a mission too) that records the person hooks.
class RecordingMission : public EFreeplay
{
public:
    // Written as "damaged", the person's id and the damage kind. ReportHit below writes "hit"
    // lines, which also carry the attacker, so the two hooks cannot be confused in the log.
    void OnPersonHit(EGenericObject* person, int32_t kind) override
    {
        log.push_back("damaged " + std::to_string(person->GetId()) + " " + std::to_string(kind));
    }
    void OnPersonInjured(EGenericObject* person) override
    {
        log.push_back("injured " + std::to_string(person->GetId()));
    }
    // The logged numbers are percent of full life: of 1000 points, the mark "15" is reached at
    // 150. The hooks count down from Low3 at 20 to Low1 at 10.
    void OnPersonEnergyLow3(EGenericObject* person) override { log.push_back("20 " + Id(person)); }
    void OnPersonEnergyLow2(EGenericObject* person) override { log.push_back("15 " + Id(person)); }
    void OnPersonEnergyLow1(EGenericObject* person) override { log.push_back("10 " + Id(person)); }
    void OnPersonEscape(EPerson* person, int32_t followed) override
    {
        log.push_back("group " + Id(person) + " " + std::to_string(followed));
    }
    void PenaliseSquadHarm() override { log.push_back("penalty"); }
    // A missing attacker is logged as "-", so a hit by nobody reads for example "hit 12 - 3" for
    // person 12 and kind 3.
    void ReportHit(EGenericObject* person, EGenericObject* attacker, int32_t kind) override
    {
        log.push_back("hit " + Id(person) + " " + (attacker != nullptr ? Id(attacker) : "-") + " " +
                      std::to_string(kind));
    }
    static std::string Id(EGenericObject* object) { return std::to_string(object->GetId()); }
    // Matches whole lines and says nothing about order or number. Tests that care about those
    // compare log itself or count its entries.
    bool Logged(const std::string& line) const
    {
        for (const std::string& entry : log)
        {
            if (entry == line)
                return true;
        }
        return false;
    }

    // Grows for as long as the test runs. Tests that go through several cases with one mission
    // clear it first, or a line from an earlier case would satisfy a later check.
    std::vector<std::string> log;
};

// Owns the prototypes and entities that persons refer to by raw pointer. As members they are freed
// only after TearDown has run, so they outlast everything the test body does.
class PersonDamageTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        mMission = new RecordingMission();
        EVoiceTable::Create();
        EGameSound::Create();
        AManager::Create();
        // Whether a sample still plays is answered from mPlaying. A test keeps a sound going by
        // inserting its handle and ends it by erasing the handle, without any real audio.
        AManager::GetInstance()->SetSampleActiveQuery([this](int32_t handle)
                                                      { return mPlaying.count(handle) != 0; });
        // The handles are static and shared by all persons, so they outlive a test. They are
        // zeroed here and again in TearDown so that no cry of one test takes up a place in
        // another.
        for (int32_t& handle : EPerson::sCryHandles)
            handle = 0;
    }
    void TearDown() override
    {
        // The entities belong to mEntities, and the persons hold only plain pointers to them. The
        // link is cut before the base class tears down the scene, so that no person is left
        // pointing at an entity about to be freed.
        for (RecordingPerson* person : mPersons)
            person->SetEntity(nullptr);
        for (int32_t& handle : EPerson::sCryHandles)
            handle = 0;
        // Destroyed in the reverse order of their creation, and before the scene and game of the
        // base fixture go.
        AManager::Destroy();
        EGameSound::Destroy();
        EVoiceTable::Destroy();
        SceneTest::TearDown();
    }

    // Puts a person at the origin, which lies inside both the visible area and the play area that
    // the helpers below set up. A test has to move the person to get it outside. Setting the role
    // can already have effects: a person made with the drowning role comes back injured.
    RecordingPerson* Make(int32_t role = kPersonRoleCivilian, EPrototype* prototype = nullptr)
    {
        auto* person = new RecordingPerson(prototype);
        person->SetName(BLWString(u"person"));
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        person->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        // the default animation that the model load starts is not under test
        person->animations.clear();
        // Kept only so that TearDown can detach the entities; the list does not own the persons.
        mPersons.push_back(person);
        return person;
    }
    // The commands are the animation names the person can then use, such as "becomeshot". Each
    // prototype sits behind its own unique_ptr, so pointers handed out earlier stay valid when the
    // vector grows.
    EPersonPrototype* MakePrototype(std::initializer_list<const char*> commands)
    {
        mPrototypes.push_back(
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"person"), BLWString(u"person.k7p")));
        for (const char* command : commands)
            mPrototypes.back()->AddCommand(BLString(command));
        return mPrototypes.back().get();
    }
    // The cells around the origin visible.
    void ShowOriginArea()
    {
        ASSERT_TRUE(mScene->GetGrid().UpdateVisibleArea(
            kit::Vector(-1000.0f, -1000.0f, 0.0f), kit::Vector(1000.0f, -1000.0f, 0.0f),
            kit::Vector(1000.0f, 1000.0f, 0.0f), kit::Vector(-1000.0f, 1000.0f, 0.0f)));
    }
    // Freeplay with a play area of x and y within -1000 ... 1000.
    void StartFreeplayWithPlayArea()
    {
        mGame->SetFreeplay(true);
        EPolygon& bounds = mScene->GetMapInnerBoundary();
        bounds.AddPoint(-1000.0f, -1000.0f, 0.0f, false);
        bounds.AddPoint(1000.0f, -1000.0f, 0.0f, false);
        bounds.AddPoint(1000.0f, 1000.0f, 0.0f, false);
        bounds.AddPoint(-1000.0f, 1000.0f, 0.0f, false);
        // Closing the polygon joins the fourth corner to the first, so the first point is not
        // added a second time.
        bounds.SetClosed(true);
    }
    // Builds an entity whose model has nothing but a collision box, which is all the trace box
    // test needs. The caller gets a plain pointer, and mEntities keeps the ownership.
    kit::Entity* EntityWithBox(const kit::BoundingBox& box)
    {
        mEntities.push_back(std::make_unique<kit::Entity>());
        auto model = std::make_shared<kit::Model>();
        model->SetCollisionBoundingBox(box);
        mEntities.back()->SetModel(model);
        return mEntities.back().get();
    }
    int32_t Counter(const char* name) const { return mMission->GetCounter(name); }
    size_t BloodSpotCount() { return mScene->GetBloodSpots().size(); }
    const EVoiceTable::Request& LastVoice() const { return EVoiceTable::GetInstance()->GetLastRequest(); }
    // Tests for silence compare this count before and after the call, since the last request alone
    // cannot show that nothing new was asked for.
    int32_t VoiceCount() const { return EVoiceTable::GetInstance()->GetRequestCount(); }

    QOR::Game* mGame = nullptr;
    RecordingMission* mMission = nullptr;
    // The sample handles that count as still playing; AManager's query reads this set.
    std::set<int32_t> mPlaying;
    std::vector<RecordingPerson*> mPersons;
    std::vector<std::unique_ptr<EPersonPrototype>> mPrototypes;
    std::vector<std::unique_ptr<kit::Entity>> mEntities;
};

// Resistance is subtracted from the damage before the energy is touched. With a resistance of 100,
// a shot of 100 costs nothing, while one of 150 costs 50 and leaves 950. The culprit is recorded
// even when nothing gets through, and the first one stays.
TEST_F(PersonDamageTest, DamageTheResistanceAbsorbsChangesOnlyTheCulprit)
{
    RecordingPerson* person = Make();
    person->mResistance[kDamageShot] = 100.0f;
    person->ApplyDamage(kDamageShot, 100.0f, 77, true);

    EXPECT_EQ(person->mEnergy, 1000.0f);
    EXPECT_EQ(person->mLifeState, kPersonHealthy);
    EXPECT_EQ(person->mInjuryKind, 0);
    EXPECT_EQ(person->mCulpritId, 77);
    EXPECT_EQ(VoiceCount(), 0);
    EXPECT_TRUE(mMission->log.empty());

    // a later attacker does not replace the culprit
    person->ApplyDamage(kDamageShot, 150.0f, 78, true);
    EXPECT_EQ(person->mCulpritId, 77);
    EXPECT_EQ(person->mEnergy, 950.0f);
    // a kind outside the table is refused
    person->ApplyDamage(8, 5000.0f, -1, true);
    // The valid kinds run from 0 to 7, so 8 and -1 are the nearest values on either side. The
    // damage of 5000 would empty the energy, so a kind wrongly let through could not go unnoticed.
    person->ApplyDamage(-1, 5000.0f, -1, true);
    EXPECT_EQ(person->mEnergy, 950.0f);
}

TEST_F(PersonDamageTest, FireDamageOfACarriedPersonUsesTheSquadCarriersExtraResistance)
{
    struct Case
    {
        int32_t carrierRole;
        float carrierResistance;
        float ownResistance;
        float expectedEnergy;
    };
    // With a squad carrier, only what the carrier's resistance has over the person's own counts:
    // 50 against 20 gives 30, so 70 of the 100 get through. At 50 against 60 there is no excess
    // and the full 100 are lost, even the own 60 not helping. With a civilian carrier the person's
    // own 20 applies as usual.
    const Case cases[] = {
        {kPersonRoleSquad, 50.0f, 20.0f, 1000.0f - (100.0f - 30.0f)},
        {kPersonRoleSquad, 50.0f, 60.0f, 1000.0f - 100.0f},
        {kPersonRoleCivilian, 50.0f, 20.0f, 1000.0f - (100.0f - 20.0f)},
    };
    for (const Case& c : cases)
    {
        RecordingPerson* carrier = Make(c.carrierRole);
        carrier->mResistance[kDamageFire] = c.carrierResistance;
        RecordingPerson* carried = Make();
        carried->mResistance[kDamageFire] = c.ownResistance;
        // The carried state is set by hand, without SetCarrier, because the damage rule needs only
        // the flag and the carrier's id to find the carrier's role and resistance.
        carried->mCarried = 1;
        carried->mCarrierPersonId = carrier->GetId();
        carried->ApplyDamage(kDamageFire, 100.0f, -1, true);
        EXPECT_EQ(carried->mEnergy, c.expectedEnergy) << c.carrierRole << " " << c.ownResistance;
        // other kinds keep the person's own resistance
        carried->ApplyDamage(kDamageBlow, 100.0f, -1, true);
        // No resistance to blows was set, so the whole 100 are lost on top of the fire damage.
        EXPECT_EQ(carried->mEnergy, c.expectedEnergy - 100.0f);
    }
}

TEST_F(PersonDamageTest, AShotAtFullLifeStartsTheInjuredLifeAtThreeQuarters)
{
    struct Case
    {
        int32_t kind;
        float lifeBefore;
        float lifeAfter;
    };
    // Only a shot that meets full life takes the quarter away: 1000 becomes 750. A shot at 900
    // leaves 900, so the rule is no general reduction, and other kinds leave even a full life
    // alone.
    const Case cases[] = {
        {kDamageShot, 1000.0f, 750.0f},
        {kDamageGeneral, 1000.0f, 1000.0f},
        {kDamageBlow, 1000.0f, 1000.0f},
        {kDamageShot, 900.0f, 900.0f},
    };
    for (const Case& c : cases)
    {
        RecordingPerson* person = Make();
        person->mLife = c.lifeBefore;
        // More than the 1000 points of energy, so that one call injures the person. The energy
        // stops at 0 and does not become -500.
        person->ApplyDamage(c.kind, 1500.0f, -1, true);
        EXPECT_EQ(person->mLifeState, kPersonInjured) << c.kind;
        EXPECT_EQ(person->mEnergy, 0.0f);
        EXPECT_EQ(person->mInjuryKind, c.kind);
        EXPECT_EQ(person->mLife, c.lifeAfter) << c.kind;
        // an injured person ignores all further damage
        person->ApplyDamage(kDamageFire, 500.0f, 5, true);
        EXPECT_EQ(person->mInjuryKind, c.kind);
        // The second call named culprit 5 and still left -1, so an injured person is turned away
        // before the culprit is recorded, unlike a healthy one whose resistance absorbs the
        // damage.
        EXPECT_EQ(person->mCulpritId, -1);
    }
}

TEST_F(PersonDamageTest, OutsideTheFreeplayPlayAreaOnlyDrowningHarmsAndNoLifeIsLost)
{
    StartFreeplayWithPlayArea();
    RecordingPerson* outside = Make();
    outside->SetPosition(kit::Vector(5000.0f, 5000.0f, 0.0f));
    // Goes through all eight kinds, leaving out drowning, so that a single kind escaping the rule
    // would lower the energy.
    for (int32_t kind = 0; kind < 8; ++kind)
    {
        if (kind != kDamageDrowning)
            outside->ApplyDamage(kind, 100.0f, -1, true);
    }
    EXPECT_EQ(outside->mEnergy, 1000.0f);
    outside->ApplyDamage(kDamageDrowning, 100.0f, -1, true);
    EXPECT_EQ(outside->mEnergy, 900.0f);

    // inside, and hidden outside, every kind harms
    RecordingPerson* inside = Make();
    inside->ApplyDamage(kDamageGeneral, 100.0f, -1, true);
    EXPECT_EQ(inside->mEnergy, 900.0f);
    RecordingPerson* hidden = Make();
    hidden->SetPosition(kit::Vector(5000.0f, 5000.0f, 0.0f));
    // Hiding lifts the protection: the position is the same as that of the person above, but the
    // damage now counts.
    hidden->Hide();
    hidden->ApplyDamage(kDamageGeneral, 100.0f, -1, true);
    EXPECT_EQ(hidden->mEnergy, 900.0f);

    // an injured visible person there keeps its life
    outside->mLifeState = kPersonInjured;
    // The state is set directly instead of through Injure, which keeps the default loss rate and
    // gives a round life to compare with.
    outside->mLife = 500.0f;
    for (int i = 0; i < 20; ++i)
        outside->UpdateInjury(0);
    EXPECT_EQ(outside->mLife, 500.0f);
    inside->mLifeState = kPersonInjured;
    inside->mLife = 500.0f;
    // Twenty updates make one second. The default loss is 2 points a second, or 0.1 an update,
    // which takes 500 to 498.
    for (int i = 0; i < 20; ++i)
        inside->UpdateInjury(0);
    EXPECT_FLOAT_EQ(inside->mLife, 498.0f);
}

TEST_F(PersonDamageTest, AnInjuredAnimalIsDyingAfterOneSecond)
{
    RecordingPerson* animal = Make(kPersonRoleAnimal);
    animal->Injure(kDamageBlow, true, -1);
    ASSERT_EQ(animal->mLifeState, kPersonInjured);
    // The loss rate is per second, so a rate equal to the full life empties it in twenty updates.
    // With 1000 points each update takes 50: after nineteen 50 are left, and the twentieth reaches
    // 0 and turns the animal to dying. A blow is used because a shot would start the life at 750
    // and shorten this.
    EXPECT_EQ(animal->mLifeLossRate, animal->mMaxLife);
    // animals do not cry "collapse"
    EXPECT_EQ(VoiceCount(), 0);
    for (int i = 0; i < 19; ++i)
        animal->UpdateInjury(0);
    EXPECT_EQ(animal->mLifeState, kPersonInjured);
    animal->UpdateInjury(0);
    EXPECT_EQ(animal->mLifeState, kPersonDying);
    // animals end their dying scale at once, and play "dead"
    EXPECT_EQ(animal->mLife, -30.0f);
    ASSERT_FALSE(animal->animations.empty());
    EXPECT_EQ(animal->animations.back(), "dead");
    // an animal makes no death cry
    EXPECT_EQ(VoiceCount(), 0);
}

// InjureBy injures first and puts the life to -30 last, so the three-quarter rule for a shot at
// full life leaves no trace. The state is still injured at that point; it takes an update to move
// it on.
TEST_F(PersonDamageTest, InjureByLeavesTheEndOfTheDyingScaleAndReportsTheHitInFreeplay)
{
    RecordingPerson* person = Make();
    RecordingPerson* attacker = Make(kPersonRoleGangster);
    person->InjureBy(kDamageShot, attacker);
    EXPECT_EQ(person->mLifeState, kPersonInjured);
    EXPECT_EQ(person->mLife, -30.0f);
    // The attacker is passed on in the hit report only and does not become the culprit.
    EXPECT_EQ(person->mCulpritId, -1);
    // Freeplay is not on yet, so the hit goes unreported although there is an attacker. The
    // trailing 2 is the kind of a shot.
    EXPECT_FALSE(mMission->Logged("hit " + RecordingMission::Id(person) + " " +
                                  RecordingMission::Id(attacker) + " 2"));
    // the next update finds the life at the end: dying
    person->UpdateInjury(0);
    EXPECT_EQ(person->mLifeState, kPersonDying);

    mGame->SetFreeplay(true);
    RecordingPerson* second = Make();
    second->InjureBy(kDamageBlow, nullptr);
    EXPECT_TRUE(mMission->Logged("hit " + RecordingMission::Id(second) + " - 3"));
    EXPECT_EQ(second->mLife, -30.0f);

    // nothing at all for the dead
    RecordingPerson* dead = Make();
    dead->mLifeState = kPersonDead;
    // An odd value as a marker: if InjureBy wrote the life of a dead person, it could not stay at
    // 12.
    dead->mLife = 12.0f;
    dead->InjureBy(kDamageBlow, nullptr);
    EXPECT_EQ(dead->mLife, 12.0f);
    EXPECT_FALSE(mMission->Logged("hit " + RecordingMission::Id(dead) + " - 3"));

    // a network client only sets the life
    mGame->SetGameType(6);
    RecordingPerson* mirrored = Make();
    mirrored->InjureBy(kDamageBlow, nullptr);
    // The client's person stays healthy while its life is already at -30, so here the two fields
    // disagree on purpose.
    EXPECT_EQ(mirrored->mLifeState, kPersonHealthy);
    EXPECT_EQ(mirrored->mLife, -30.0f);
}

TEST_F(PersonDamageTest, AnAmbulanceHealsFivePerSecondEvenThoughTheLossIsSkipped)
{
    auto* ambulance = new EVehicle();
    ambulance->SetName(BLWString(u"ambulance"));
    ASSERT_EQ(mScene->AddActor(ambulance, false), ambulance);
    // Function type 20 is what makes UpdateInjury treat the vehicle as an ambulance; the name
    // given above plays no part in the checks.
    ambulance->SetFunctionType(20);
    RecordingPerson* person = Make();
    person->mLifeState = kPersonInjured;
    person->mLife = 500.0f;
    person->SetVehicle(ambulance);
    for (int i = 0; i < 20; ++i)
        person->UpdateInjury(0);
    // Healing adds 0.25 an update, which is 5 in twenty. Had the usual loss of 2 a second gone on
    // as well, the result would be 503.
    EXPECT_FLOAT_EQ(person->mLife, 505.0f);
    // never above the maximum
    person->mLife = 999.9f;
    // One step would lead to 1000.15, so the life has to be capped at the maximum of 1000.
    person->UpdateInjury(0);
    EXPECT_EQ(person->mLife, 1000.0f);

    // a civil vehicle heals nothing and the loss goes on
    ambulance->SetFunctionType(0);
    person->mLife = 500.0f;
    for (int i = 0; i < 20; ++i)
        person->UpdateInjury(0);
    EXPECT_FLOAT_EQ(person->mLife, 498.0f);
    // Takes the person out of the vehicle again, so that no link between the two remains when the
    // scene is torn down.
    person->SetVehicle(nullptr);
}

TEST_F(PersonDamageTest, TheMissionHearsOfTheLifeMarksInOrder)
{
    RecordingPerson* person = Make();
    person->mLifeState = kPersonInjured;
    person->mLife = 210.0f;
    // The rate is per second and an update is a twentieth of that, hence the factor 20: this loses
    // 120 in one update. Falling from 210 to 90 passes 200, 150 and 100 at once, and each mark
    // must still be told, the highest first.
    person->mLifeLossRate = 120.0f * 20.0f;
    person->UpdateInjury(0);
    EXPECT_FLOAT_EQ(person->mLife, 90.0f);
    const std::string id = RecordingMission::Id(person);
    EXPECT_EQ(mMission->log, (std::vector<std::string>{"20 " + id, "15 " + id, "10 " + id}));

    // a mark crossed once is not told again; a life exactly at a mark is
    mMission->log.clear();
    person->mLife = 160.0f;
    // Now 10 an update: 160 falls to exactly 150, which counts as reaching the mark, and the next
    // update to 140 starts below it and stays silent. The same person was told "15" before, so
    // what counts is the crossing itself and not a memory of earlier reports.
    person->mLifeLossRate = 10.0f * 20.0f;
    person->UpdateInjury(0);
    EXPECT_EQ(mMission->log, (std::vector<std::string>{"15 " + id}));
    person->UpdateInjury(0);
    EXPECT_EQ(mMission->log, (std::vector<std::string>{"15 " + id}));
}

TEST_F(PersonDamageTest, AtMostThreeInjuredCriesPlayAtOnce)
{
    // Both objects have to live to the end of the test: the device answers for the voice files and
    // the directory holds the table.
    const VoiceFilesDevice voiceFiles;
    const vxtest::TempDir dir;
    LoadCries(dir);
    ShowOriginArea();
    std::vector<RecordingPerson*> persons;
    for (int i = 0; i < 4; ++i)
    {
        RecordingPerson* person = Make();
        person->mLifeState = kPersonInjured;
        // Without a loss of life the persons stay injured through all updates, so only the sound
        // rules decide what happens.
        person->mLifeLossRate = 0.0f;
        // Above the longest interval of 50, so a cry is due at the first update.
        person->mSoundTimer = 100.0f;
        persons.push_back(person);
    }
    // one voice a tick: each cry in a tick of its own
    auto nextTick = [this] { mGame->SetTick(mGame->GetTick() + 1); };
    for (int i = 0; i < 3; ++i)
    {
        nextTick();
        // The argument is the voice variant and comes back unchanged in the request.
        persons[static_cast<size_t>(i)]->UpdateInjury(4);
        EXPECT_EQ(LastVoice().mGroup, BLString("injured"));
        EXPECT_NE(LastVoice().mHandle, 0);
        EXPECT_EQ(LastVoice().mVariant, 4);
        // Marks the cry as still playing. Without this its place would count as free again, and
        // the fourth person could cry too.
        mPlaying.insert(LastVoice().mHandle);
        // A cry that was accepted restarts the timer and draws a new interval between 30 and 50,
        // so the exact value cannot be compared.
        EXPECT_EQ(persons[static_cast<size_t>(i)]->mSoundTimer, 0.0f);
        EXPECT_GE(persons[static_cast<size_t>(i)]->mSoundInterval, 30.0f);
        EXPECT_LE(persons[static_cast<size_t>(i)]->mSoundInterval, 50.0f);
    }
    const int32_t before = VoiceCount();
    RecordingPerson* fourth = persons[3];
    nextTick();
    fourth->UpdateInjury(4);
    EXPECT_EQ(VoiceCount(), before);
    // the timer stays, so it tries again next tick
    EXPECT_EQ(fourth->mSoundTimer, 100.0f);

    // one cry ends: the fourth takes its place
    mPlaying.erase(EPerson::sCryHandles[1]);
    nextTick();
    fourth->UpdateInjury(4);
    EXPECT_EQ(VoiceCount(), before + 1);
    EXPECT_EQ(EPerson::sCryHandles[1], LastVoice().mHandle);
    EXPECT_EQ(fourth->mSoundTimer, 0.0f);

    // a person under treatment says "treated" whatever plays
    RecordingPerson* treated = Make();
    treated->mLifeState = kPersonInjured;
    treated->mLifeLossRate = 0.0f;
    treated->mSoundTimer = 100.0f;
    // Three cries are playing at this point, so an injured cry would be refused. The tick was not
    // advanced either, and so only the request is checked here and not its handle.
    treated->mUnderTreatment = 1;
    treated->UpdateInjury(4);
    EXPECT_EQ(LastVoice().mGroup, BLString("treated"));
    EXPECT_LE(treated->mSoundInterval, 40.0f);
}

TEST_F(PersonDamageTest, InjuriesAreCountedByRole)
{
    struct Case
    {
        const char* name;
        int32_t role;
        bool dog;
        std::vector<std::pair<const char*, int32_t>> expected;
    };
    // An animal adds to the animal count but not to the persons. A rescue dog has the squad role,
    // yet its flag comes before the role: it counts as an animal only, and neither the squad nor
    // the person count moves.
    const std::vector<Case> cases = {
        {"civilian", kPersonRoleCivilian, false, {{"Civil injuries", 1}, {"Person injuries", 1}}},
        {"drowning", kPersonRoleDrowning, false, {{"Civil injuries", 1}, {"Person injuries", 1}}},
        {"squad", kPersonRoleSquad, false, {{"Squad injuries", 1}, {"Person injuries", 1}}},
        {"gangster", kPersonRoleGangster, false, {{"Gangster injuries", 1}, {"Person injuries", 1}}},
        {"animal", kPersonRoleAnimal, false, {{"Animal injuries", 1}, {"Person injuries", 0}}},
        {"rescue dog",
         kPersonRoleSquad,
         true,
         {{"Animal injuries", 1}, {"Squad injuries", 0}, {"Person injuries", 0}}},
    };
    for (const Case& c : cases)
    {
        RecordingPerson* person = Make(c.role);
        // a person turned into a drowning one is injured by the role change:
        // healthy again, it is injured here like the others
        person->mLifeState = kPersonHealthy;
        // The energy is filled up as well, so that each case starts from the same state whatever
        // the role change did.
        person->mEnergy = person->mMaxEnergy;
        // Zeroed after Make, so that an injury caused by setting the role does not show up in the
        // numbers of the case.
        for (const char* counter :
             {"Civil injuries", "Squad injuries", "Gangster injuries", "Animal injuries", "Person injuries"})
            mMission->SetCounter(counter, 0);
        mMission->log.clear();
        person->GetRole()->mIsRescueDog = c.dog ? 1 : 0;
        person->Injure(kDamageGeneral, true, -1);
        for (const auto& [counter, value] : c.expected)
            EXPECT_EQ(Counter(counter), value) << c.name << ": " << counter;
        EXPECT_TRUE(mMission->Logged("injured " + RecordingMission::Id(person))) << c.name;
        EXPECT_TRUE(mMission->Logged("damaged " + RecordingMission::Id(person) + " 0")) << c.name;
    }
}

TEST_F(PersonDamageTest, AnInjuredGangsterResetsThePoliceVehiclesOnlyOutsideFreeplayWithFewGangstersLeft)
{
    struct Case
    {
        bool freeplay;
        int32_t notInCar;
        bool reset;
    };
    // The vehicles are reset only when at most one gangster is left outside a car and freeplay is
    // off. The count of 2 and the freeplay case each break just one of the two conditions.
    const Case cases[] = {{false, 1, true}, {false, 0, true}, {false, 2, false}, {true, 1, false}};
    for (const Case& c : cases)
    {
        mGame->SetFreeplay(c.freeplay);
        // The number of gangsters left is read from this mission counter, which lets the case
        // choose it freely although gangsters from earlier cases are still in the scene.
        mMission->SetCounter("Gangsters NotInCar", c.notInCar);
        mMission->log.clear();
        // a police vehicle holding a caught gangster
        auto* police = new EVehicle();
        ASSERT_EQ(mScene->AddActor(police, false), police);
        police->SetFunctionType(14);
        police->SetNumTransportPlaces(1, true);
        ASSERT_TRUE(police->AddTransported(Make(kPersonRoleGangster)));
        // Starts out commandable, so that losing this state is the visible sign that the vehicle
        // was sent home.
        police->SetCommandable(true, 0);
        Make(kPersonRoleGangster)->Injure(kDamageShot, true, -1);
        EXPECT_EQ(!police->IsCommandable(), c.reset) << c.freeplay << " " << c.notInCar << ": sent home";
    }
}

TEST_F(PersonDamageTest, FollowersOfTheSameLeaderStopAndStopWalking)
{
    RecordingPerson* leader = Make();
    RecordingPerson* injured = Make();
    RecordingPerson* follower = Make();
    RecordingPerson* other = Make();
    RecordingPerson* elsewhere = Make();
    for (RecordingPerson* person : {injured, follower})
    {
        // The current and the saved value differ, so the expected 0 shows that leaving the group
        // really changed the setting.
        person->mKeepPosition = 1;
        person->mSavedKeepPosition = 0;
        person->mFollowedPersonId = leader->GetId();
    }
    // Follows another leader and has the same kind of action, as the control that the group is
    // found by its leader and does not take in every follower.
    elsewhere->mFollowedPersonId = other->GetId();
    elsewhere->mKeepPosition = 1;
    follower->GetActionList().Insert(0, new EActionWait());
    elsewhere->GetActionList().Insert(0, new EActionWait());

    injured->Injure(kDamageGeneral, true, -1);

    for (RecordingPerson* person : {injured, follower})
    {
        EXPECT_EQ(person->mFollowedPersonId, -1);
        EXPECT_EQ(person->mKeepPosition, 0);
        EXPECT_TRUE(mMission->Logged("group " + RecordingMission::Id(person) + " -1"));
    }
    EXPECT_FALSE(follower->HasActions());
    EXPECT_EQ(elsewhere->mFollowedPersonId, other->GetId());
    EXPECT_EQ(elsewhere->mKeepPosition, 1);
    EXPECT_TRUE(elsewhere->HasActions());
}

// Both persons follow nobody. Comparing the leader ids alone would make them a group, and the
// walker would lose its action although it has nothing to do with the injured one.
TEST_F(PersonDamageTest, APersonWhoFollowsNobodyDissolvesOnlyItself)
{
    RecordingPerson* injured = Make();
    RecordingPerson* walker = Make();
    walker->GetActionList().Insert(0, new EActionWait());

    injured->Injure(kDamageGeneral, true, -1);

    EXPECT_TRUE(mMission->Logged("group " + RecordingMission::Id(injured) + " -1"));
    EXPECT_FALSE(mMission->Logged("group " + RecordingMission::Id(walker) + " -1"));
    EXPECT_TRUE(walker->HasActions());
}

TEST_F(PersonDamageTest, ARagdollGetsItsBloodSpotWhenItEnds)
{
    RecordingPerson* ragdoll = Make();
    ragdoll->mLeavesBloodSpots = true;
    // Has to be set before the injury: a person already driven by physics is given its blood spot
    // only when the ragdoll ends, because it may come to rest somewhere else.
    ragdoll->mPhysicsDriven = true;
    ragdoll->mPhysicsStatic = false;
    ragdoll->mPhysicsSettled = false;
    ragdoll->Injure(kDamageBlow, true, -1);
    EXPECT_EQ(ragdoll->mLifeState, kPersonInjured);
    EXPECT_EQ(BloodSpotCount(), 0u);
    // a ragdoll only lies: no collapse animation
    EXPECT_TRUE(ragdoll->animations.empty());
    EXPECT_GE(ragdoll->injuredAnimations, 1);

    // still moving: the ragdoll goes on
    ragdoll->SyncFromPhysics();
    EXPECT_EQ(BloodSpotCount(), 0u);
    // settled: the ragdoll ends with one spot, and never a second
    ragdoll->mPhysicsSettled = true;
    ragdoll->SyncFromPhysics();
    EXPECT_EQ(BloodSpotCount(), 1u);
    EXPECT_EQ(ragdoll->mBloodSpotPlaced, 1);
    // Called once more by hand on a ragdoll that has already ended, to show that neither a second
    // spot nor a stand-up follows.
    ragdoll->DisablePhysics();
    EXPECT_EQ(BloodSpotCount(), 1u);
    EXPECT_TRUE(ragdoll->standUps.empty());

    // a person on its feet leaves none and stands up
    RecordingPerson* healthy = Make();
    healthy->mLeavesBloodSpots = true;
    healthy->mPhysicsDriven = true;
    healthy->DisablePhysics();
    EXPECT_EQ(BloodSpotCount(), 1u);
    // Mode 1 with a time of 3; the injured ragdoll above got no such action because it has to stay
    // on the ground.
    EXPECT_EQ(healthy->standUps, (std::vector<std::pair<int32_t, float>>{{1, 3.0f}}));
    // one that was not driven does nothing
    RecordingPerson* still = Make();
    still->mLeavesBloodSpots = true;
    still->mLifeState = kPersonInjured;
    // Injured and allowed to bleed, so the missing physics flag alone keeps the spot away.
    still->DisablePhysics();
    EXPECT_EQ(BloodSpotCount(), 1u);
}

TEST_F(PersonDamageTest, ARagdollEndsAfterMoreThan500TicksAtRestEvenWhileItsBodiesStillMove)
{
    RecordingPerson* ragdoll = Make();
    ragdoll->mLifeState = kPersonInjured;
    ragdoll->mPhysicsDriven = true;
    ragdoll->mPhysicsStatic = false;
    ragdoll->mPhysicsSettled = false;
    // a physics entity, as a ragdoll whose bodies have not come to rest
    mEntities.push_back(kit::EntityClassRegistry::Create(GetGameEntityClassName(kBLEntityPhysics)));
    VxPhysXEntity* entity = AsPhysicsEntity(mEntities.back().get());
    // AsPhysicsEntity gives null for an entity of another class, so this also proves that the
    // registry built the right one.
    ASSERT_NE(entity, nullptr);
    ragdoll->SetEntity(entity);
    PhysicsEntityState state;
    state.mRagdoll = true;
    // Not resting, so the body state cannot settle the ragdoll and only the rest counter is left
    // to end it.
    state.mResting = false;
    // The limit itself does not end the ragdoll; 501 further down is the first value that does.
    state.mRestFrames = 500;
    ASSERT_TRUE(entity->LoadState(state));

    EXPECT_EQ(ragdoll->GetRagdollRestCount(), 500);
    ragdoll->SyncFromPhysics();
    EXPECT_TRUE(ragdoll->mPhysicsDriven);
    EXPECT_FALSE(ragdoll->mPhysicsSettled);

    state.mRestFrames = 501;
    ASSERT_TRUE(entity->LoadState(state));
    ragdoll->SyncFromPhysics();
    EXPECT_FALSE(ragdoll->mPhysicsDriven);

    // a single body is no ragdoll: its counter is not one
    state.mRagdoll = false;
    ASSERT_TRUE(entity->LoadState(state));
    // The state still holds 501 rest frames, so the 0 comes from the ragdoll flag alone.
    EXPECT_EQ(ragdoll->GetRagdollRestCount(), 0);
}

TEST_F(PersonDamageTest, ASquadMemberHurtingAPersonIsPenalisedInFreeplayOrScoredOnTheHost)
{
    struct Case
    {
        const char* what;
        int32_t victimRole;
        int32_t behaviour;
        int32_t lifeState;
        int32_t attackerRole; // 0: no attacker
        bool freeplay;
        int32_t gameType;
        int32_t penalties;
        int32_t civilHurt; // the attacker's player's category 19
    };
    // The first two cases are penalised, one for an injured civilian and one for a dying squad
    // member. With game type 3 the same deed adds one to the attacker's player instead, and with 4
    // nothing happens. Each later case changes one condition of the first, and any one of them is
    // enough to prevent the penalty.
    const Case cases[] = {
        {"civilian, alone", kPersonRoleCivilian, 0, kPersonInjured, kPersonRoleSquad, true, 0, 1, 0},
        {"squad member", kPersonRoleSquad, 0, kPersonDying, kPersonRoleSquad, true, 0, 1, 0},
        {"host", kPersonRoleCivilian, 0, kPersonInjured, kPersonRoleSquad, true, 3, 0, 1},
        {"client", kPersonRoleCivilian, 0, kPersonInjured, kPersonRoleSquad, true, 4, 0, 0},
        {"healthy", kPersonRoleCivilian, 0, kPersonHealthy, kPersonRoleSquad, true, 0, 0, 0},
        {"zombie", kPersonRoleCivilian, 7, kPersonInjured, kPersonRoleSquad, true, 0, 0, 0},
        {"gangster", kPersonRoleGangster, 0, kPersonInjured, kPersonRoleSquad, true, 0, 0, 0},
        {"civilian attacker", kPersonRoleCivilian, 0, kPersonInjured, kPersonRoleCivilian, true, 0, 0, 0},
        {"no attacker", kPersonRoleCivilian, 0, kPersonInjured, 0, true, 0, 0, 0},
        {"no freeplay", kPersonRoleCivilian, 0, kPersonInjured, kPersonRoleSquad, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        mMission->log.clear();
        mGame->SetFreeplay(c.freeplay);
        mGame->SetGameType(c.gameType);
        EPlayerInfo* player = mGame->GetPlayerSlot(2);
        ASSERT_NE(player, nullptr);
        // The player slot is the same in all cases, so a point from the host case would carry over
        // into the following ones.
        player->ClearScore();
        RecordingPerson* victim = Make(c.victimRole);
        if (c.behaviour != 0)
        {
            ASSERT_TRUE(victim->SetBehaviour(c.behaviour)) << c.what;
        }
        // Set after the role and the behaviour, so that neither of them can change the state the
        // case asks for.
        victim->mLifeState = c.lifeState;
        RecordingPerson* attacker = c.attackerRole != 0 ? Make(c.attackerRole) : nullptr;
        if (attacker != nullptr)
            attacker->SetOwner(2);

        victim->ReportSquadAttack(attacker);
        // Counts the entries instead of looking for one, so a penalty given twice fails as well.
        EXPECT_EQ(std::count(mMission->log.begin(), mMission->log.end(), "penalty"), c.penalties) << c.what;
        EXPECT_EQ(player->GetCounter(19), c.civilHurt) << c.what;
        EXPECT_DOUBLE_EQ(player->GetScore(), c.civilHurt) << c.what;
    }
    // Goes back to the single game, so that the teardown does not run as a network client.
    mGame->SetGameType(0);
}

TEST_F(PersonDamageTest, AnInjuryOnFootLeavesABloodSpotOnlyForBleedingKinds)
{
    struct Case
    {
        int32_t kind;
        size_t spots;
    };
    // Fire, shots and blows leave a spot, general damage and drowning none. Spots stay in the
    // scene, so the running total after each case is 0, 1, 2, 3 and 3.
    const Case cases[] = {
        {kDamageGeneral, 0}, {kDamageFire, 1}, {kDamageShot, 1}, {kDamageBlow, 1}, {kDamageDrowning, 0}};
    size_t expected = 0;
    for (const Case& c : cases)
    {
        RecordingPerson* person = Make();
        person->mLeavesBloodSpots = true;
        person->Injure(c.kind, true, -1);
        expected += c.spots;
        EXPECT_EQ(BloodSpotCount(), expected) << c.kind;
    }
    // mLeavesBloodSpots is left at its default here, and then even a shot leaves nothing.
    RecordingPerson* clean = Make();
    clean->Injure(kDamageShot, true, -1);
    EXPECT_EQ(BloodSpotCount(), expected);
}

TEST_F(PersonDamageTest, CollapseAnimationAndCry)
{
    EPersonPrototype* prototype = MakePrototype({"becomeunconsc"});
    RecordingPerson* person = Make(kPersonRoleCivilian, prototype);
    person->Injure(kDamageGeneral, true, -1);
    ASSERT_EQ(person->animations.size(), 1u);
    // The animation may come in either of two variants, so both names are accepted.
    EXPECT_TRUE(person->animations[0] == "becomeunconsc" || person->animations[0] == "becomeunconsc2");
    EXPECT_EQ(person->lastLooped, 1);
    // The recorder clears this flag when an animation starts, so a 1 here means that Injure sets
    // it after playing the collapse.
    EXPECT_EQ(person->mCollapsing, 1);
    EXPECT_EQ(LastVoice().mGroup, BLString("collapse"));
    EXPECT_EQ(person->mCommandable, false);

    // without the collapse flag the injured animation follows at once
    RecordingPerson* quiet = Make(kPersonRoleCivilian, prototype);
    const int32_t voices = VoiceCount();
    quiet->Injure(kDamageShot, false, -1);
    EXPECT_EQ(quiet->mCollapsing, 0);
    EXPECT_GE(quiet->injuredAnimations, 1);
    // a shot brings no "collapse"
    EXPECT_EQ(VoiceCount(), voices);
}

TEST_F(PersonDamageTest, AShotThatDoesNotInjureCriesAndInterrupts)
{
    EPersonPrototype* prototype = MakePrototype({"becomeshot"});
    prototype->mVoice = 3;
    RecordingPerson* person = Make(kPersonRoleCivilian, prototype);
    // Takes 100 of the 1000 points of energy, which hurts the person without injuring it.
    person->ApplyDamage(kDamageShot, 100.0f, -1, true);
    EXPECT_EQ(person->mLifeState, kPersonHealthy);
    EXPECT_EQ(LastVoice().mGroup, BLString("shot"));
    EXPECT_EQ(LastVoice().mVariant, 3);
    EXPECT_EQ(person->interrupts, (std::vector<std::string>{"1:becomeshot"}));
    // not while the hit animation already runs
    person->GetActionList().Insert(0, new InterruptAnimStandIn());
    person->ApplyDamage(kDamageShot, 100.0f, -1, true);
    EXPECT_EQ(person->interrupts.size(), 1u);

    // a dog barks its sample
    EPersonPrototype* dogPrototype = MakePrototype({});
    // This value makes the shot play a game sound, seen as one more on the counter of EGameSound,
    // instead of asking the voice table. Its prototype has no commands, so there is no hit
    // animation to interrupt either.
    dogPrototype->mAnimalRole = 13;
    RecordingPerson* dog = Make(kPersonRoleAnimal, dogPrototype);
    const int32_t voices = VoiceCount();
    const int32_t counter = EGameSound::GetInstance()->GetCounter();
    dog->ApplyDamage(kDamageShot, 100.0f, -1, true);
    EXPECT_EQ(VoiceCount(), voices);
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), counter + 1);
    EXPECT_TRUE(dog->interrupts.empty());
}

TEST_F(PersonDamageTest, ReviveMakesTheInjuredHealthy)
{
    EPersonPrototype* prototype = MakePrototype({});
    prototype->SetDefaultAnimation(BLString("idle01"));
    RecordingPerson* person = Make(kPersonRoleSquad, prototype);
    person->Injure(kDamageGeneral, false, -1);
    // Moves the person on to dying with a life below zero, to show that Revive also works from
    // there and not only from injured.
    person->mLifeState = kPersonDying;
    person->mLife = -10.0f;
    person->Revive();
    EXPECT_EQ(person->mLifeState, kPersonHealthy);
    EXPECT_EQ(person->mLife, 1000.0f);
    // The life is full again but the energy is just 1, so a revived person can be injured again by
    // very little damage.
    EXPECT_EQ(person->mEnergy, 1.0f);
    EXPECT_EQ(person->animations.back(), "idle01");
    EXPECT_TRUE(person->mCommandable);
}

TEST_F(PersonDamageTest, AnInjuredCarrierSetsItsLoadDownAtAFreePlace)
{
    // Replaces the search with one that moves the position by 40 in x, so the result is known in
    // advance. The checks inside run only if the search is called; the changed position at the end
    // proves that it was.
    ERouteFinder::GetInstance()->SetFreePositionSearch(
        [](EActor*, kit::Vector& position, float radius, float margin, int32_t, const EActor*)
        {
            EXPECT_EQ(radius, 100.0f);
            EXPECT_EQ(margin, 0.5f);
            position.x += 40.0f;
            return true;
        });
    RecordingPerson* carrier = Make(kPersonRoleSquad);
    carrier->SetPosition(kit::Vector(100.0f, 200.0f, 0.0f));
    RecordingPerson* carried = Make();
    carried->mLifeState = kPersonInjured;
    carrier->AddContained(carried);
    // SetCarrier links both sides, the carried person to its carrier and back. The two asserts
    // make sure of this before the test expects both links to be gone.
    carried->SetCarrier(carrier, false);
    ASSERT_EQ(carrier->mCarriedPersonId, carried->GetId());
    ASSERT_EQ(carried->GetCarrierId(), carrier->GetId());

    carrier->Injure(kDamageBlow, true, -1);

    EXPECT_EQ(carried->GetCarrierId(), -1);
    EXPECT_EQ(carrier->mCarriedPersonId, -1);
    // 100 plus 40: the search starts from the carrier's place and not from the origin, where the
    // carried person was made.
    EXPECT_EQ(carried->GetPosition().x, 140.0f);
    EXPECT_EQ(carried->GetPosition().y, 200.0f);
    EXPECT_EQ(carried->injuredAnimations, 1);
}

TEST_F(PersonDamageTest, TraceBoxes)
{
    const kit::BoundingBox box(kit::Vector(-10.0f, -8.0f, 0.0f), kit::Vector(10.0f, 8.0f, 180.0f));
    RecordingPerson* person = Make();
    kit::Entity* entity = EntityWithBox(box);
    person->SetEntity(entity);

    kit::BoundingBox traced;
    person->SetStandingTraceBox();
    // A person that is not kinematic is traced against its polygons, without a box of its own.
    EXPECT_EQ(entity->GetTraceAccuracy(), kit::kTracePolygons);
    person->mKinematic = true;
    person->moveSpeed = 1.9f;
    person->SetStandingTraceBox();
    EXPECT_EQ(entity->GetTraceAccuracy(), kit::kTraceCustomBox);
    ASSERT_TRUE(entity->GetCustomTraceBBox(traced));
    // In x the box grows from 10 to 30 on each side, while y keeps the 8 of the model.
    EXPECT_EQ(traced.min.x, -30.0f);
    EXPECT_EQ(traced.max.x, 30.0f);
    EXPECT_EQ(traced.max.y, 8.0f);

    // held: the lying box waits unless forced
    person->SetFlags(0x80000000u);
    // The argument says whether to force the box. Without force the flag set above wins, and
    // mLyingTraceBox stays 0 until the flag is cleared.
    person->SetLyingTraceBox(false);
    EXPECT_EQ(person->mLyingTraceBox, 0);
    person->ClearFlags(0x80000000u);
    person->SetLyingTraceBox(false);
    EXPECT_EQ(person->mLyingTraceBox, 1);
    ASSERT_TRUE(entity->GetCustomTraceBBox(traced));
    // lying on the ground, as long as the standing box was deep
    EXPECT_EQ(traced.min.z, 0.0f);
    EXPECT_EQ(traced.max.z, 20.0f);
    // The standing height of 180 becomes the length in x. The lying height of 20 is the model's
    // own width in x, from -10 to 10, and not the 60 of the widened standing box.
    EXPECT_EQ(traced.max.x - traced.min.x, 180.0f);
    // the standing box no longer replaces it
    person->SetStandingTraceBox();
    ASSERT_TRUE(entity->GetCustomTraceBBox(traced));
    EXPECT_EQ(traced.min.z, 0.0f);
    EXPECT_EQ(traced.max.z, 20.0f);
}

} // namespace
