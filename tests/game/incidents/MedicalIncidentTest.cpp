// The one-person medical incidents: the member table (names, texts, keys,
// scores), their parameters, which persons each member strikes and how,
// the uniform pick, the run to a solved or failed end with the controller's
// booking, and the save record.

#include "../freeplay/FreeplayRulesFixture.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/incidents/EFPMedicalIncident.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/EMemoryArchive.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace medicalincidenttest
{

using freeplayrules::Narrow;
using kit::Vector;

// What each member must be, written out on its own (not read from the
// member table under test).
struct Expected
{
    // MapTypeTwoGivesTheDrillMapTexts uses the member's value as an index into kExpected, so the
    // rows must stand in the order of the enum, starting at value 0. A new member needs its row at
    // the matching place, not just at the end.
    MedicalMember member;
    const char* className;
    // The text of an incident without a drill map. Shock and Cramp share ID_FREEPLAY_EVENT_CRAMP,
    // so a text id does not identify a member; the class name does.
    const char* textId;
    // 'L' Life and LifeDrain, 'M' MapType, '-' none
    char extra;
    // True if the member refuses a person whose mCulpritId already carries another incident's
    // number. The members with false take such a person and overwrite the tag with their own
    // number.
    bool freeVictim;
    // True if the victim must be called "Unnamed". Upper and lower case do not matter, but an
    // empty name does not count as unnamed.
    bool unnamedOnly;
    // True if the prototype's gender must be 0 or 1. The kid (2) and the animal (3) of the person
    // cases are then refused, even with the civilian role.
    bool adultsOnly;
    // 0: the victim's life is "Life"
    float lifeFactor;
    // The score key sits directly under the root of the parameter file, not inside the member's
    // own section.
    const char* scoreKey;
};

// The life factors apply to the victim's maximum life. With the 800 that AddPerson gives,
// HitByDebris at 0.35 leaves 280 and Stroke at 0.25 leaves 200. The two 'L' rows hold 0.0 because
// their victims get an absolute life instead.
const Expected kExpected[] = {
    {MedicalMember::HeartAttack, "EFPEventHeartAttack", "ID_FREEPLAY_EVENT_HEARTATTACK", 'L', true, true,
     true, 0.0f, "ScoreHeartAttack"},
    {MedicalMember::Fall, "EFPEventFall", "ID_FREEPLAY_EVENT_FALL", 'M', true, false, false, 0.75f,
     "ScoreFall"},
    {MedicalMember::Shock, "EFPEventShock", "ID_FREEPLAY_EVENT_CRAMP", 'M', true, false, false, 0.75f,
     "ScoreShock"},
    {MedicalMember::CirculatoryCollapse, "EFPEventCirculatoryCollapse",
     "ID_FREEPLAY_EVENT_CIRCULATORY_COLLAPSE", 'M', true, false, true, 0.6f, "ScoreCirculatoryCollapse"},
    {MedicalMember::FoodPoisoning, "EFPEventFoodPoisoning", "ID_FREEPLAY_EVENT_FOOD_POISONING", 'M', true,
     false, false, 0.5f, "ScoreFoodPoisoning"},
    {MedicalMember::Stroke, "EFPEventStroke", "ID_FREEPLAY_EVENT_STROKE", '-', false, false, true, 0.25f,
     "ScoreStroke"},
    {MedicalMember::Cramp, "EFPCramp", "ID_FREEPLAY_EVENT_CRAMP", '-', false, false, false, 0.75f,
     "ScoreCramp"},
    {MedicalMember::SunStroke, "EFPSunStroke", "ID_FREEPLAY_EVENT_SUN_STROKE", '-', false, false, false, 0.6f,
     "ScoreSunStroke"},
    {MedicalMember::HeatStroke, "EFPHeatStroke", "ID_FREEPLAY_EVENT_HEAT_STROKE", '-', false, false, false,
     0.6f, "ScoreHeatStroke"},
    {MedicalMember::SlippedPerson, "EFPSlippedPerson", "ID_FREEPLAY_EVENT_SLIPPED_PERSON", '-', false, false,
     false, 0.6f, "ScoreSlippedPerson"},
    {MedicalMember::UnderCooling, "EFPUnderCooling", "ID_FREEPLAY_EVENT_UNDER_COOLING", '-', false, false,
     false, 0.75f, "ScoreUnderCooling"},
    {MedicalMember::Frostbite, "EFPFrostbite", "ID_FREEPLAY_EVENT_FROSTBITE", '-', false, false, false, 0.5f,
     "ScoreFrostbite"},
    {MedicalMember::Pneumonia, "EFPPneumonia", "ID_FREEPLAY_EVENT_PNEUMONIA", 'L', false, false, false, 0.0f,
     "ScorePneumonia"},
    {MedicalMember::HitByDebris, "EFPHitByDebris", "ID_FREEPLAY_EVENT_HIT_BY_DEBRIS", '-', false, false,
     false, 0.35f, "ScoreHitByDebris"},
};

// The incident's element in a parameter file, with the keys given.
class Section
{
public:
    // The element returned by Get() belongs to mDocument and dies with the Section. The tests
    // build a Section as a temporary inside the LoadParameters call, which lives until the end of
    // that full expression, so the pointer must not be kept beyond it.
    Section(const char* className, const std::string& keys)
    {
        // With empty keys this still gives an element, just one without children. The tests use
        // that to ask for a section that is present but lacks its keys.
        const std::string xml = std::string("<") + className + ">" + keys + "</" + className + ">";
        const BLWString text(xml.c_str());
        mDocument.Parse(text.GetText());
    }
    const BLXmlElement* Get() const { return mDocument.RootElement(); }

private:
    BLXmlDocument mDocument;
};

// The keys a member without extras needs for LoadParameters to return true. SupervisorStart is not
// among them: Cramp loads with these three alone.
const std::string kBaseKeys = R"(<Enabled value="1"/><AverageFrequency value="3"/><Worth value="5"/>)";

// The controller from Begin() and a scene that starts without medical victims. Tests build their
// incidents directly through Make or CreateMedicalIncident, so mostly the controller does not hold
// them; it still supplies the running numbers, the scores and the booking.
class MedicalIncidentTest : public freeplayrules::FreeplayRulesTest
{
protected:
    void SetUp() override
    {
        FreeplayRulesTest::SetUp();
        mFreeplay = Begin();
    }
    void TearDown() override
    {
        // The creators are static state and would outlive the test. Clearing them here also covers
        // a test that leaves at a failed ASSERT before it reaches UnregisterMedicalIncidents.
        EFreeplay::ClearEventCreators();
        FreeplayRulesTest::TearDown();
    }

    // An incident of the member whose area is the square (0, 0)-(5000, 5000).
    static std::unique_ptr<EFPMedicalIncident> Make(MedicalMember member)
    {
        // Only for real members: the factory returns null for MedicalMember::Count, and the
        // SetArea call would then go through a null pointer. No parameters are loaded here, so a
        // test that depends on Life, LifeDrain or MapType has to load them itself.
        std::unique_ptr<EFPMedicalIncident> incident = CreateMedicalIncident(member);
        incident->SetArea(Vector(0.0f, 0.0f, 0.0f), Vector(5000.0f, 5000.0f, 0.0f));
        return incident;
    }

    // The gender codes as the person cases use them: 0 man, 1 woman, 2 kid, 3 animal. Every call
    // makes a new prototype, so changing one person's gender cannot touch another person.
    EPersonPrototype* Prototype(int32_t gender)
    {
        // The fixture owns the prototypes because the persons are built from a raw pointer.
        // Holding them through unique_ptr keeps the addresses stable when the vector grows.
        mPrototypes.push_back(
            std::make_unique<EPersonPrototype>(BLWString(), BLWString(u"person"), BLWString(u"person.k7p")));
        mPrototypes.back()->mGender = gender;
        return mPrototypes.back().get();
    }

    // A healthy civilian adult man named "Unnamed" at the point, with a
    // maximum life of 800 and a life drain of 3.5.
    EPerson* AddPerson(const Vector& at, int32_t gender = 0, const char16_t* name = u"Unnamed")
    {
        auto* person = new EPerson(Prototype(gender));
        // The person is handed to the scene, and no test deletes it. After RemoveActor the tests
        // do not touch the pointer again, and new tests should keep to that.
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleCivilian);
        person->SetName(BLWString(name));
        person->SetPosition(at);
        // The values are chosen to be told apart: a share of 800 differs from the Life values used
        // in the tests, and a drain of 3.5 differs from the default of 2, so a drain that was
        // wrongly written shows up.
        person->mMaxLife = 800.0f;
        person->mLife = 800.0f;
        person->mLifeLossRate = 3.5f;
        return person;
    }

    // Loads the score keys of the file into the controller.
    void LoadScores(const std::string& keys)
    {
        // The keys are written straight under the root, which is where the controller looks for
        // scores. Each call overwrites the same scores.xml in the test directory.
        mDir.Write("scores.xml", "<f>" + keys + "</f>");
        mFreeplay->LoadParameters(false, PathOf("scores.xml").GetText());
    }

    EFreeplay* mFreeplay = nullptr;
    std::vector<std::unique_ptr<EPersonPrototype>> mPrototypes;
};

// ---- The member table ----

TEST_F(MedicalIncidentTest, EachMemberHasItsNamesTextScoreAndFactoryEntry)
{
    // Every row gets a score of its own, from 20 for the first to 33 for the fourteenth. Stroke at
    // index 5 must answer 25, so a member that reads a neighbour's key is caught.
    std::string scores;
    for (size_t i = 0; i < std::size(kExpected); ++i)
        scores += std::string("<") + kExpected[i].scoreKey + " value=\"" + std::to_string(20 + i) + "\"/>";
    LoadScores(scores);
    // The sizes must agree before the loop, otherwise a member added to the table without a row
    // here would go unnoticed.
    ASSERT_EQ(GetMedicalMembers().size(), std::size(kExpected));
    for (size_t i = 0; i < std::size(kExpected); ++i)
    {
        const Expected& e = kExpected[i];
        std::unique_ptr<EFPMedicalIncident> incident = CreateMedicalIncident(e.member);
        ASSERT_NE(incident, nullptr) << e.className;
        EXPECT_EQ(Narrow(incident->GetClassName()), e.className);
        EXPECT_EQ(Narrow(incident->GetTextId()), e.textId) << e.className;
        EXPECT_TRUE(incident->SupervisorStart().IsEmpty()) << e.className;
        EXPECT_EQ(incident->GetScore(), static_cast<int32_t>(20 + i)) << e.className;
        EXPECT_EQ(incident->GetVictimId(), -1) << e.className;
        EXPECT_FALSE(incident->IgnoresRatingLimit()) << e.className;
    }
}

// A plain TEST without the fixture, since the fixture's SetUp begins a freeplay and there would be
// a controller. The assertion guards against one left behind by an earlier test.
TEST(MedicalIncidentAlone, WithoutAControllerAMemberScoresItsKeysDefault)
{
    ASSERT_EQ(EFreeplay::GetController(), nullptr);
    EXPECT_EQ(CreateMedicalIncident(MedicalMember::Stroke)->GetScore(), 1);
    // Count is the end marker of the enum and not a member, so the factory answers null for it.
    EXPECT_EQ(CreateMedicalIncident(MedicalMember::Count), nullptr);
}

TEST_F(MedicalIncidentTest, TheControllerMakesTheFourteenThroughItsFactory)
{
    // Registration has to come before CreateEvents, which builds the event list from the creators
    // known at that moment.
    RegisterMedicalIncidents();
    mFreeplay->CreateEvents();
    std::vector<std::string> made;
    for (const auto& event : mFreeplay->GetEvents())
    {
        // A null cast means that something other than a medical incident was created, so the test
        // also relies on no other creators being registered.
        auto* medical = dynamic_cast<EFPMedicalIncident*>(event.get());
        ASSERT_NE(medical, nullptr) << Narrow(event->GetClassName());
        EXPECT_EQ(Narrow(event->GetClassName()), medical->GetInfo().mClassName);
        made.push_back(Narrow(event->GetClassName()));
    }
    EXPECT_EQ(made.size(), std::size(kExpected));
    for (const Expected& e : kExpected)
        EXPECT_NE(std::find(made.begin(), made.end(), e.className), made.end()) << e.className;
    // a concrete class per member
    EXPECT_NE(dynamic_cast<EFPPneumonia*>(CreateMedicalIncident(MedicalMember::Pneumonia).get()), nullptr);
    // The temporary unique_ptr lives until the end of the statement, so the cast pointer is still
    // valid while it is compared.
    EXPECT_NE(dynamic_cast<EFPEventShock*>(CreateMedicalIncident(MedicalMember::Shock).get()), nullptr);
    // Unregistering alone is not what empties the list; the second CreateEvents rebuilds it from
    // the remaining creators, and none are left.
    UnregisterMedicalIncidents();
    mFreeplay->CreateEvents();
    EXPECT_TRUE(mFreeplay->GetEvents().empty());
}

// ---- Parameters ----

TEST_F(MedicalIncidentTest, TheShippedParameterFileHoldsEveryMembersSectionAndScore)
{
    // Read from the source tree, so this test fails when the shipped data and the member table
    // drift apart, not only when the code changes.
    const std::string bytes =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/freeplayparameters.xml");
    ASSERT_FALSE(bytes.empty());
    BLXmlDocument document;
    const BLWString text(bytes.c_str());
    document.Parse(text.GetText());
    const BLXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    const BLXmlElement* events = root->FirstChildElement("events");
    ASSERT_NE(events, nullptr);
    for (const Expected& e : kExpected)
    {
        std::unique_ptr<EFPMedicalIncident> incident = CreateMedicalIncident(e.member);
        // True means that every key the member wants was found, including Life and LifeDrain or
        // MapType for the members that have them. It is therefore a check on the completeness of
        // the shipped section.
        EXPECT_TRUE(incident->LoadParameters(events->FirstChildElement(e.className), true)) << e.className;
        EXPECT_TRUE(incident->IsEnabled()) << e.className;
        EXPECT_GT(incident->GetAverageFrequency(), 0.0f) << e.className;
        EXPECT_EQ(Narrow(incident->GetTextId()), e.textId) << e.className << ": no drill map";
        int32_t score = 0;
        // The score is read from the root element, while the sections are children of "events".
        EXPECT_TRUE(EFreeplayEvent::ReadIntParameter(root, e.scoreKey, score)) << e.scoreKey;
        EXPECT_GT(score, 0) << e.scoreKey;
    }
}

// The second argument of LoadParameters selects the defaults pass. With true a missing key resets
// its value to the default; with false it leaves the value as it was. In both passes a missing key
// makes the result false.
TEST_F(MedicalIncidentTest, LifeAndDrainHaveDefaultsOnlyInTheDefaultsPass)
{
    for (MedicalMember member : {MedicalMember::HeartAttack, MedicalMember::Pneumonia})
    {
        const char* name = GetMedicalMember(member).mClassName;
        std::unique_ptr<EFPMedicalIncident> incident = CreateMedicalIncident(member);
        EXPECT_TRUE(incident->LoadParameters(
            Section(name, kBaseKeys + R"(<Life value="321"/><LifeDrain value="-4"/>)").Get(), true))
            << name;
        EXPECT_FLOAT_EQ(incident->GetLife(), 321.0f) << name;
        // A negative drain is stored as read. It is raised to 0 only when a victim is struck, as
        // TheVictimsLifeIsAShareOfItsMaximumOrTheLifeParameter shows.
        EXPECT_FLOAT_EQ(incident->GetLifeDrain(), -4.0f) << name;
        // a later file without the keys keeps them and reports them missing
        EXPECT_FALSE(incident->LoadParameters(Section(name, kBaseKeys).Get(), false)) << name;
        EXPECT_FLOAT_EQ(incident->GetLife(), 321.0f) << name;
        EXPECT_FLOAT_EQ(incident->GetLifeDrain(), -4.0f) << name;
        // the defaults pass without them gives the defaults
        EXPECT_FALSE(incident->LoadParameters(Section(name, kBaseKeys + R"(<Life value="9"/>)").Get(), true))
            << name;
        // One missing key does not spoil the other: Life is taken as 9 while LifeDrain falls from
        // the earlier -4 to its default 2, although the load reports false.
        EXPECT_FLOAT_EQ(incident->GetLife(), 9.0f) << name;
        EXPECT_FLOAT_EQ(incident->GetLifeDrain(), 2.0f) << name;
        EXPECT_FALSE(incident->LoadParameters(Section(name, "").Get(), true)) << name;
        EXPECT_FLOAT_EQ(incident->GetLife(), 500.0f) << name;
        // both keys but a base key missing
        EXPECT_FALSE(incident->LoadParameters(
            Section(name, R"(<Enabled value="1"/><Worth value="5"/><Life value="1"/><LifeDrain value="1"/>)")
                .Get(),
            true))
            << name;
    }
    // the members without keys of their own answer as the base
    std::unique_ptr<EFPMedicalIncident> cramp = CreateMedicalIncident(MedicalMember::Cramp);
    EXPECT_TRUE(cramp->LoadParameters(Section("EFPCramp", kBaseKeys).Get(), true));
    EXPECT_FALSE(cramp->LoadParameters(Section("EFPCramp", R"(<Enabled value="1"/>)").Get(), true));
}

// Four members swap their text and supervisor line when MapType is 2. Each is loaded without the
// key, with 3 and with 2, to show that the swap depends on that value and not on the key being
// present.
TEST_F(MedicalIncidentTest, MapTypeTwoGivesTheDrillMapTexts)
{
    struct Drill
    {
        MedicalMember member;
        const char* textId;
        const char* supervisor;
    };
    const Drill drills[] = {
        {MedicalMember::Fall, "ID_FREEPLAY_EVENT_FALL_MAP_DRILL", "ID_SUPERV_EVENT_92"},
        {MedicalMember::Shock, "ID_FREEPLAY_EVENT_SHOCK_MAP_DRILL", "ID_SUPERV_EVENT_93"},
        {MedicalMember::CirculatoryCollapse, "ID_FREEPLAY_EVENT_CIRCULATORYCOLLAPSE_MAP_DRILL",
         "ID_SUPERV_EVENT_94"},
        {MedicalMember::FoodPoisoning, "ID_FREEPLAY_EVENT_FOOD_POISONING_MAP_DRILL", "ID_SUPERV_EVENT_95"},
    };
    // A supervisor line of the section's own, so that the drill case proves the fixed line
    // replaces it and does not merely fill an empty one.
    const std::string supervisor = R"(<SupervisorStart value="SV_OWN"/>)";
    for (const Drill& d : drills)
    {
        const char* name = GetMedicalMember(d.member).mClassName;
        // The enum value serves as the row index here, which ties the order of kExpected to the
        // enum.
        const std::string normalText = kExpected[static_cast<size_t>(d.member)].textId;
        // a new incident: MapType -1; without the key the load reports it
        std::unique_ptr<EFPMedicalIncident> plain = CreateMedicalIncident(d.member);
        EXPECT_EQ(plain->GetMapType(), -1) << name;
        EXPECT_FALSE(plain->LoadParameters(Section(name, kBaseKeys + supervisor).Get(), true)) << name;
        // -1 stands for no map type and survives even the defaults pass.
        EXPECT_EQ(plain->GetMapType(), -1) << name;
        EXPECT_EQ(Narrow(plain->GetTextId()), normalText) << name;

        std::unique_ptr<EFPMedicalIncident> other = CreateMedicalIncident(d.member);
        EXPECT_TRUE(other->LoadParameters(
            Section(name, kBaseKeys + supervisor + R"(<MapType value="3"/>)").Get(), true))
            << name;
        EXPECT_EQ(other->GetMapType(), 3) << name;
        EXPECT_EQ(Narrow(other->GetTextId()), normalText) << name;
        EXPECT_EQ(Narrow(other->SupervisorStart()), "SV_OWN") << name;

        std::unique_ptr<EFPMedicalIncident> drill = CreateMedicalIncident(d.member);
        EXPECT_TRUE(drill->LoadParameters(
            Section(name, kBaseKeys + supervisor + R"(<MapType value="2"/>)").Get(), true))
            << name;
        EXPECT_EQ(drill->GetMapType(), 2) << name;
        EXPECT_EQ(Narrow(drill->GetTextId()), d.textId) << name;
        // The section said SV_OWN, but the drill map's line wins.
        EXPECT_EQ(Narrow(drill->SupervisorStart()), d.supervisor) << name;
        // a later file without the key keeps the map type
        EXPECT_FALSE(drill->LoadParameters(Section(name, kBaseKeys).Get(), false)) << name;
        EXPECT_EQ(drill->GetMapType(), 2) << name;
    }
    // the other members have no map type
    std::unique_ptr<EFPMedicalIncident> cramp = CreateMedicalIncident(MedicalMember::Cramp);
    // A key the member does not know is ignored and does not turn the result to false, so Cramp
    // keeps its normal text even with MapType 2.
    EXPECT_TRUE(
        cramp->LoadParameters(Section("EFPCramp", kBaseKeys + R"(<MapType value="2"/>)").Get(), true));
    EXPECT_EQ(Narrow(cramp->GetTextId()), "ID_FREEPLAY_EVENT_CRAMP");
}

TEST_F(MedicalIncidentTest, PrepareTakesTheAreaAndClearsTheVictim)
{
    std::unique_ptr<EFPMedicalIncident> incident = Make(MedicalMember::Cramp);
    EPerson* person = AddPerson(Vector(100.0f, 100.0f, 0.0f));
    Vector position(0.0f, 0.0f, 0.0f, 1.0f);
    EGenericObject* object = nullptr;
    // Trigger returns 2 when it has started an incident and 0 when it found no victim.
    ASSERT_EQ(incident->Trigger(position, object, false), 2);
    EXPECT_EQ(incident->GetVictimId(), person->GetId());
    incident->Prepare();
    EXPECT_EQ(incident->GetVictimId(), -1);
}

// ---- Trigger ----

// One kind of person alone on the map, offered to every member.
struct PersonCase
{
    const char* what;
    int32_t gender;
    const char16_t* name;
    // changes the person before the members are asked
    void (*change)(EPerson&);
    // which members strike it: 'a' all, 'n' none, 'h' all but the heart
    // attack, 'g' all but the three with the gender test, 'f' all but the
    // five with free victims
    char strikes;
};

// Turns the letter of a person case into the expectation for one member. For the named man ('h'),
// HeartAttack gives false because it wants unnamed persons, and Stroke gives true. An unknown
// letter counts as 'n', so a typing error in the table demands that nobody is struck.
bool Strikes(char rule, const Expected& e)
{
    switch (rule)
    {
    case 'a':
        return true;
    case 'h':
        return !e.unnamedOnly;
    case 'g':
        return !e.adultsOnly;
    case 'f':
        return !e.freeVictim;
    default:
        return false;
    }
}

TEST_F(MedicalIncidentTest, EachMemberStrikesOnlyItsKindOfPerson)
{
    const PersonCase cases[] = {
        {"an unnamed man", 0, u"Unnamed", [](EPerson&) {}, 'a'},
        {"an unnamed woman, name in another case", 1, u"uNNAMED", [](EPerson&) {}, 'a'},
        {"a named man", 0, u"Bob", [](EPerson&) {}, 'h'},
        {"a person with an empty name", 0, u"", [](EPerson&) {}, 'h'},
        {"a kid", 2, u"Unnamed", [](EPerson&) {}, 'g'},
        {"an animal with the civilian role", 3, u"Unnamed", [](EPerson&) {}, 'g'},
        {"a person of another incident", 0, u"Unnamed", [](EPerson& p) { p.mCulpritId = 40; }, 'f'},
        {"an injured person", 0, u"Unnamed", [](EPerson& p) { p.mLifeState = kPersonInjured; }, 'n'},
        {"a dead person", 0, u"Unnamed", [](EPerson& p) { p.mLifeState = kPersonDead; }, 'n'},
        {"a carried person", 0, u"Unnamed", [](EPerson& p) { p.mCarrierId = 3; }, 'n'},
        {"a gangster", 0, u"Unnamed", [](EPerson& p) { p.SetRole(kPersonRoleGangster); }, 'n'},
        {"a squad member", 0, u"Unnamed", [](EPerson& p) { p.SetRole(kPersonRoleSquad); }, 'n'},
        {"a person outside the area", 0, u"Unnamed",
         [](EPerson& p) { p.SetPosition(Vector(5001.0f, 100.0f, 0.0f)); }, 'n'},
    };
    // Thirteen kinds of person times fourteen members make 182 runs, numbered from 101 to 282.
    // Those numbers cannot be confused with the tag 40 that one of the cases sets beforehand.
    int32_t number = 0;
    for (const PersonCase& c : cases)
    {
        for (const Expected& e : kExpected)
        {
            const std::string what = std::string(c.what) + ", " + e.className;
            // Set before every Trigger because a started incident takes its number from the
            // controller, while a refused one leaves it unused.
            mFreeplay->SetNextRunningNumber(++number + 100);
            EPerson* person = AddPerson(Vector(1000.0f, 2000.0f, 0.0f), c.gender, c.name);
            c.change(*person);
            // Read after the change, so the person of another incident is compared with its tag 40
            // and not with the untouched value.
            const int32_t tagBefore = person->mCulpritId;
            const int32_t stateBefore = person->mLifeState;
            std::unique_ptr<EFPMedicalIncident> incident = Make(e.member);
            Vector position(0.0f, 0.0f, 0.0f, 1.0f);
            EGenericObject* object = nullptr;
            const int32_t result = incident->Trigger(position, object, false);
            if (!Strikes(c.strikes, e))
            {
                // A refusal must leave no trace: person, incident and the output position are all
                // as before.
                EXPECT_EQ(result, 0) << what;
                EXPECT_EQ(person->mLifeState, stateBefore) << what;
                EXPECT_EQ(person->mCulpritId, tagBefore) << what;
                EXPECT_FLOAT_EQ(person->mLife, 800.0f) << what;
                EXPECT_FALSE(incident->IsActive()) << what;
                EXPECT_EQ(incident->GetVictimId(), -1) << what;
                EXPECT_TRUE(position.IsNear(Vector(0.0f, 0.0f, 0.0f), 0.0f)) << what;
            }
            else
            {
                EXPECT_EQ(result, 2) << what;
                EXPECT_EQ(person->mLifeState, kPersonInjured) << what;
                EXPECT_EQ(incident->GetVictimId(), person->GetId()) << what;
                EXPECT_TRUE(incident->IsActive()) << what;
                EXPECT_EQ(incident->GetRunningNumber(), number + 100) << what;
                EXPECT_EQ(person->mCulpritId, number + 100) << what << ": tagged with the incident's number";
                EXPECT_TRUE(position.IsNear(Vector(1000.0f, 2000.0f, 0.0f), 0.0f)) << what;
                // Only the position is handed back; a medical incident does not report an object
                // of its own.
                EXPECT_EQ(object, nullptr) << what;
            }
            // out of the way of the next case
            mScene->RemoveActor(person);
        }
    }
}

TEST_F(MedicalIncidentTest, TheVictimsLifeIsAShareOfItsMaximumOrTheLifeParameter)
{
    struct DrainCase
    {
        const char* drain;
        float want;
    };
    // the two with Life and LifeDrain
    for (MedicalMember member : {MedicalMember::HeartAttack, MedicalMember::Pneumonia})
    {
        // The last case shows the lower limit: a drain of -1 reaches the victim as 0, so the
        // parameter can never heal.
        for (const DrainCase& d : {DrainCase{"4.5", 4.5f}, DrainCase{"0", 0.0f}, DrainCase{"-1", 0.0f}})
        {
            const char* name = GetMedicalMember(member).mClassName;
            const std::string what = std::string(name) + " drain " + d.drain;
            std::unique_ptr<EFPMedicalIncident> incident = Make(member);
            ASSERT_TRUE(incident->LoadParameters(
                Section(name, kBaseKeys + R"(<Life value="250"/><LifeDrain value=")" + d.drain + "\"/>")
                    .Get(),
                true));
            EPerson* person = AddPerson(Vector(300.0f, 300.0f, 0.0f));
            Vector position;
            EGenericObject* object = nullptr;
            ASSERT_EQ(incident->Trigger(position, object, false), 2) << what;
            // Life is an absolute value here and is not scaled by the maximum: 250 stays 250
            // although the maximum is 800.
            EXPECT_FLOAT_EQ(person->mLife, 250.0f) << what;
            EXPECT_FLOAT_EQ(person->mLifeLossRate, d.want) << what;
            mScene->RemoveActor(person);
        }
    }
    // the others: the share of the maximum, the drain untouched
    for (const Expected& e : kExpected)
    {
        if (e.extra == 'L')
            continue;
        std::unique_ptr<EFPMedicalIncident> incident = Make(e.member);
        EPerson* person = AddPerson(Vector(300.0f, 300.0f, 0.0f));
        Vector position;
        EGenericObject* object = nullptr;
        ASSERT_EQ(incident->Trigger(position, object, false), 2) << e.className;
        // For example, Fall leaves 0.75 * 800 = 600 and FoodPoisoning 0.5 * 800 = 400. No
        // parameters were loaded, so the share comes from the member table alone.
        EXPECT_FLOAT_EQ(person->mLife, e.lifeFactor * 800.0f) << e.className;
        EXPECT_FLOAT_EQ(person->mLifeLossRate, 3.5f) << e.className;
        mScene->RemoveActor(person);
    }
}

TEST_F(MedicalIncidentTest, AMapWithoutHealthyFreeCiviliansStartsNoMember)
{
    // Three persons stand in the area, each ruled out for one reason: sitting in a vehicle,
    // already injured, or the wrong role.
    auto* vehicle = MakeVehicle();
    EPerson* inCar = AddPerson(Vector(100.0f, 100.0f, 0.0f));
    inCar->SetVehicle(vehicle);
    EPerson* injured = AddPerson(Vector(200.0f, 100.0f, 0.0f));
    injured->mLifeState = kPersonInjured;
    EPerson* gangster = AddPerson(Vector(300.0f, 100.0f, 0.0f));
    gangster->SetRole(kPersonRoleGangster);
    for (const Expected& e : kExpected)
    {
        std::unique_ptr<EFPMedicalIncident> incident = Make(e.member);
        // An odd starting position, so that a Trigger which clears its output before failing would
        // be noticed.
        Vector position(1.0f, 2.0f, 3.0f, 1.0f);
        EGenericObject* object = nullptr;
        EXPECT_EQ(incident->Trigger(position, object, false), 0) << e.className;
        EXPECT_TRUE(position.IsNear(Vector(1.0f, 2.0f, 3.0f), 0.0f)) << e.className;
        EXPECT_FALSE(incident->IsActive()) << e.className;
        // A failed Trigger must not use up a running number.
        EXPECT_EQ(incident->GetRunningNumber(), -1) << e.className;
    }
    // The injured person is left out because it was not healthy to begin with.
    for (EPerson* person : {inCar, gangster})
    {
        EXPECT_EQ(person->mLifeState, kPersonHealthy);
        EXPECT_EQ(person->mCulpritId, -1);
        EXPECT_FLOAT_EQ(person->mLife, 800.0f);
    }
}

TEST_F(MedicalIncidentTest, ThePickIsUniformInIdentifierOrder)
{
    // added out of identifier order: the walk goes by identifier
    std::vector<EPerson*> persons;
    for (int32_t id : {30, 10, 20})
    {
        auto* person = new EPerson(Prototype(0));
        // The identifier has to be set before AddActor, which is why AddPerson is not used here.
        person->SetId(id);
        ASSERT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleCivilian);
        person->SetName(BLWString(u"Unnamed"));
        // The x coordinate encodes the identifier (10 stands at 1000, 30 at 3000), so the position
        // check proves that the reported place belongs to the picked person.
        person->SetPosition(Vector(100.0f * id, 100.0f, 0.0f));
        persons.push_back(person);
    }
    std::vector<int32_t> picks;
    // The expected pick is worked out from the same random draws: candidate k replaces the current
    // choice when the draw is divisible by k. Draws of 7, 4 and 5 give 10, then 20 (4 % 2 is 0),
    // and 20 stays (5 % 3 is 2). Each of the three ends with a chance of one third.
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        // what the rule picks from the draws of the seed
        BLSRand(seed);
        int32_t want = -1;
        for (int32_t k = 1; k <= 3; ++k)
        {
            // For k = 1 the remainder is always 0, so the first candidate is always taken at
            // first. Its draw must still be made, or the later draws would shift.
            if (BLRand() % k == 0)
                want = 10 * k;
        }
        // The victim of the previous seed is injured and tagged, and Fall accepts neither, so all
        // three must be made eligible again.
        for (EPerson* person : persons)
        {
            person->mLifeState = kPersonHealthy;
            person->mCulpritId = -1;
        }
        std::unique_ptr<EFPMedicalIncident> incident = Make(MedicalMember::Fall);
        // Seeded again directly before Trigger, so that both sides see the same sequence. One
        // extra draw inside Trigger before or during the walk would break the match.
        BLSRand(seed);
        Vector position;
        EGenericObject* object = nullptr;
        ASSERT_EQ(incident->Trigger(position, object, false), 2);
        EXPECT_EQ(incident->GetVictimId(), want) << seed;
        EXPECT_FLOAT_EQ(position.x, 100.0f * want) << seed;
        picks.push_back(incident->GetVictimId());
    }
    for (int32_t id : {10, 20, 30})
        EXPECT_NE(std::find(picks.begin(), picks.end(), id), picks.end()) << id << " never picked";
}

// ---- The run ----

class MedicalRunTest : public MedicalIncidentTest
{
protected:
    void SetUp() override
    {
        MedicalIncidentTest::SetUp();
        // The ticker lines in the following tests contain this text, so without the string "Cramp"
        // they could not match.
        mDir.Write("texts2.xml", "<strings>\n"
                                 "  <string name=\"ID_FREEPLAY_EVENT_CRAMP\">Cramp</string>\n"
                                 "</strings>\n");
        ASSERT_TRUE(
            StringsMetaList::GetInstance()->AddFile(BLString(PathOf("texts2.xml").ToNarrow().GetText())));
        // The score of 6 gives 3 when halved, and the minimum wait of 200 is what the countdown is
        // derived from.
        LoadScores(R"(<ScoreCramp value="6"/><cleanup><wait min="200" max="400"/></cleanup>)");
        mIncident = Make(MedicalMember::Cramp);
        mVictim = AddPerson(Vector(500.0f, 500.0f, 0.0f));
        Vector position;
        EGenericObject* object = nullptr;
        // Must precede Trigger; the number 4 appears again in the booked entry "entry 4 1 6".
        mFreeplay->SetNextRunningNumber(4);
        ASSERT_EQ(mIncident->Trigger(position, object, false), 2);
        // A starting total that is not zero shows that points are added to it, giving 106 for a
        // full score and 103 for half, and that a failure leaves it alone.
        mFreeplay->SetPoints(100);
    }
    // One controller tick for the incident: the countdown step, then the
    // check.
    void Tick(float seconds = 0.05f)
    {
        // A countdown of -1 is not running and must not be stepped. A running one stops at exactly
        // 0 (0.03 - 0.05 becomes 0), so it never slips back into the negative range that means not
        // running. The step comes before the check, so the tick that reaches 0 can also end the
        // incident.
        if (mIncident->GetCountdown() > 0.0f)
        {
            const float left = mIncident->GetCountdown() - seconds;
            mIncident->SetCountdown(left < 0.0f ? 0.0f : left);
        }
        mIncident->CheckStatus();
    }
    // Changes only the person. The incident notices the death at its next CheckStatus, so a Tick
    // has to follow before the countdown exists.
    void Die() { mVictim->mLifeState = kPersonDead; }

    std::unique_ptr<EFPMedicalIncident> mIncident;
    EPerson* mVictim = nullptr;
};

TEST_F(MedicalRunTest, AVictimTakenAwayAliveSolvesWithTheFullScore)
{
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_TRUE(mIncident->IsActive()) << "an injured victim keeps the incident running";
    EXPECT_FLOAT_EQ(mIncident->GetCountdown(), -1.0f);
    // Removal from the scene is how the incident learns that the victim was taken away; since it
    // was alive, the full score is booked.
    mScene->RemoveActor(mVictim);
    Tick();
    EXPECT_FALSE(mIncident->IsActive());
    EXPECT_EQ(mFreeplay->GetPoints(), 106);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
    EXPECT_TRUE(Called("ticker 6 points for Cramp"));
    EXPECT_TRUE(Called("entry 4 1 6"));
    EXPECT_EQ(PlayedSamples(), std::vector<std::string>{"mod:Audio/FX/misc/points.wav"});
    // once ended, nothing more is booked
    Tick();
    EXPECT_EQ(mFreeplay->GetPoints(), 106);
}

TEST_F(MedicalRunTest, ADeadVictimLeftLyingFailsAfterTheCountdownAndIsRemoved)
{
    Die();
    Tick();
    // 0.9 * 200 = 180 seconds, taken from the minimum of the wait; the maximum of 400 plays no
    // part.
    EXPECT_FLOAT_EQ(mIncident->GetCountdown(), 0.9f * 200.0f) << "0.9 of the cleanup wait";
    EXPECT_TRUE(mIncident->IsActive());
    // one second short of the end
    for (int i = 0; i < 20 * 179; ++i)
        Tick();
    EXPECT_TRUE(mIncident->IsActive());
    EXPECT_GT(mIncident->GetCountdown(), 0.0f);
    // The 3580 ticks before covered about 179 of the 180 seconds. Twenty more would reach the end
    // exactly; the extra one absorbs the rounding error of adding up 0.05 so often.
    for (int i = 0; i < 21; ++i)
        Tick();
    EXPECT_FALSE(mIncident->IsActive());
    EXPECT_EQ(mFreeplay->GetPoints(), 100);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 0);
    EXPECT_TRUE(Called("ticker Cramp failed"));
    EXPECT_EQ(PlayedSamples(), std::vector<std::string>{"mod:Audio/FX/misc/failed.wav"});
    ASSERT_NE(mVictim->GetCurrentAction(), nullptr);
    // The body gets an action that deletes it rather than vanishing at once. Tick does not run the
    // person's actions, so the pointer is still valid here.
    EXPECT_TRUE(mVictim->IsCurrentAction("EActionDeleteOwner"));
}

TEST_F(MedicalRunTest, AMovedOrTreatedBodyHoldsTheFailureUntilItLiesFree)
{
    struct Hold
    {
        const char* what;
        void (*on)(EPerson&, EVehicle*);
        void (*off)(EPerson&);
    };
    // Each pair puts the body into a state that holds the failure and takes it out again. The
    // EActor:: prefix calls the base version of Hide and Show directly, without going through an
    // override.
    const Hold holds[] = {
        {"in a vehicle", [](EPerson& p, EVehicle* v) { p.SetVehicle(v); },
         [](EPerson& p) { p.SetVehicle(nullptr); }},
        {"carried", [](EPerson& p, EVehicle*) { p.mCarrierId = 77; }, [](EPerson& p) { p.mCarrierId = -1; }},
        {"hidden", [](EPerson& p, EVehicle*) { p.EActor::Hide(); }, [](EPerson& p) { p.EActor::Show(); }},
        {"under treatment", [](EPerson& p, EVehicle*) { p.mUnderTreatment = 1; },
         [](EPerson& p) { p.mUnderTreatment = 0; }},
    };
    EVehicle* vehicle = MakeVehicle();
    Die();
    Tick();
    for (const Hold& h : holds)
    {
        h.on(*mVictim, vehicle);
        // At 0 Tick no longer steps the countdown, so every following check would fail the
        // incident if the hold did not stop it.
        mIncident->SetCountdown(0.0f);
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_TRUE(mIncident->IsActive()) << h.what;
        EXPECT_EQ(mVictim->GetCurrentAction(), nullptr) << h.what;
        // No Tick may stand between this and the next hold, because a free body with the countdown
        // at 0 ends the incident at once. That is what the Tick after the loop relies on.
        h.off(*mVictim);
    }
    Tick();
    EXPECT_FALSE(mIncident->IsActive());
    EXPECT_TRUE(Called("ticker Cramp failed"));
    EXPECT_TRUE(mVictim->IsCurrentAction("EActionDeleteOwner"));
}

TEST_F(MedicalRunTest, ABodyWhoseActionMayNotBeInterruptedFailsAndStays)
{
    Die();
    Tick();
    EAction* busy = mVictim->PushAction<EActionWait>(4, 100.0f);
    ASSERT_NE(busy, nullptr);
    // Failure and cleanup are separate: the incident books its failure even when the current
    // action refuses to give way, and only the deletion is dropped.
    busy->SetInterruptible(false);
    mIncident->SetCountdown(0.0f);
    Tick();
    EXPECT_FALSE(mIncident->IsActive());
    EXPECT_TRUE(Called("ticker Cramp failed"));
    EXPECT_EQ(mVictim->GetCurrentAction(), busy);
    EXPECT_FALSE(mVictim->HasAction("EActionDeleteOwner"));
}

TEST_F(MedicalRunTest, ABodyRemovedBeforeTheCountdownEndsGivesHalfTheScore)
{
    Die();
    Tick();
    Tick();
    // The removal must come while the countdown is still running. A dead victim cleared away in
    // that time counts as solved, at 6 / 2 = 3 points, and also raises the solved streak.
    ASSERT_GT(mIncident->GetCountdown(), 0.0f);
    mScene->RemoveActor(mVictim);
    Tick();
    EXPECT_FALSE(mIncident->IsActive());
    EXPECT_EQ(mFreeplay->GetPoints(), 103);
    EXPECT_EQ(mFreeplay->GetSolvedStreak(), 1);
    EXPECT_TRUE(Called("ticker 3 points for Cramp"));
}

// ---- Save record ----

TEST_F(MedicalIncidentTest, TheRecordOfARunningMemberComesBackAndAShortOneChangesNothing)
{
    for (const Expected& e : kExpected)
    {
        std::unique_ptr<EFPMedicalIncident> source = Make(e.member);
        std::string keys = kBaseKeys;
        // Values unlike the defaults of 500, 2 and -1, so a field missing from the record would
        // show after loading.
        if (e.extra == 'L')
            keys += R"(<Life value="123"/><LifeDrain value="0.25"/>)";
        if (e.extra == 'M')
            keys += R"(<MapType value="2"/>)";
        ASSERT_TRUE(source->LoadParameters(Section(e.className, keys).Get(), true)) << e.className;
        EPerson* person = AddPerson(Vector(700.0f, 800.0f, 0.0f));
        Vector position;
        EGenericObject* object = nullptr;
        ASSERT_EQ(source->Trigger(position, object, false), 2) << e.className;
        source->SetCountdown(12.5f);
        const std::string record = SaveRecordOf(*source);

        // Created without area or parameters, so the life, drain, map type and text checked below
        // can come only from the record.
        std::unique_ptr<EFPMedicalIncident> loaded = CreateMedicalIncident(e.member);
        ASSERT_TRUE(ReadSaveRecord(*loaded, record)) << e.className;
        EXPECT_EQ(loaded->GetVictimId(), person->GetId()) << e.className;
        EXPECT_TRUE(loaded->IsActive()) << e.className;
        EXPECT_EQ(loaded->GetRunningNumber(), source->GetRunningNumber()) << e.className;
        EXPECT_FLOAT_EQ(loaded->GetCountdown(), 12.5f) << e.className;
        EXPECT_EQ(loaded->GetTextId(), source->GetTextId()) << e.className;
        EXPECT_FLOAT_EQ(loaded->GetLife(), e.extra == 'L' ? 123.0f : 500.0f) << e.className;
        EXPECT_FLOAT_EQ(loaded->GetLifeDrain(), e.extra == 'L' ? 0.25f : 2.0f) << e.className;
        EXPECT_EQ(loaded->GetMapType(), e.extra == 'M' ? 2 : -1) << e.className;

        // Records cut by one byte, by four bytes and in half must all be refused. As the fields
        // checked afterwards still have their initial values, reading has to finish completely
        // before anything is taken over into the incident.
        for (size_t cut : {record.size() - 1, record.size() - 4, record.size() / 2})
        {
            std::unique_ptr<EFPMedicalIncident> refused = CreateMedicalIncident(e.member);
            EXPECT_FALSE(ReadSaveRecord(*refused, record.substr(0, cut))) << e.className << " " << cut;
            EXPECT_EQ(refused->GetVictimId(), -1) << e.className << " " << cut;
            EXPECT_FALSE(refused->IsActive()) << e.className << " " << cut;
            EXPECT_EQ(refused->GetRunningNumber(), -1) << e.className << " " << cut;
            EXPECT_FLOAT_EQ(refused->GetCountdown(), -1.0f) << e.className << " " << cut;
            // The 'M' members were saved with the drill map, so the normal text proves that the
            // map type of the broken record was not adopted either.
            EXPECT_EQ(Narrow(refused->GetTextId()), e.textId) << e.className << " " << cut;
        }
        mScene->RemoveActor(person);
    }
}

} // namespace medicalincidenttest
