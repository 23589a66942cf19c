// The random and dropped-cigarette fires: their member table and keys,
// which objects they set alight and which they never do, the causes drawn
// with the controller's ring, and the shared procedures: the fire status
// check and the reignition.

#include "FireIncidentFixture.h"
#include "game/incidents/EFPFireIncidents.h"
#include "game/incidents/EFPFireProcedures.h"
#include "game/incidents/EFPRandomFire.h"
#include "game/persons/PersonRole.h"
#include "support/VxTest.h"

#include "game/objects/ObjectFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace randomfiretest
{

using namespace fireincidenttest;

// One row per incident class. The table test compares the names and scores; the parameter file
// test reuses className as the section name under events and scoreKey as the key at the root.
struct Expected
{
    FireStartMember member;
    const char* className;
    const char* textId;
    const char* scoreKey;
    const char* classKey;
};

// The order matters to the first test, which gives row i the score 30 + i. The two members of a
// pair share their text ID, so only the class name and the score key tell them apart.
const Expected kExpected[] = {
    {FireStartMember::RandomFire, "EFPRandomFire", "ID_FREEPLAY_EVENT_RANDOMFIRE", "ScoreRandomFire",
     "MapType"},
    {FireStartMember::RandomFireNoHouses, "EFPRandomFireNoHouses", "ID_FREEPLAY_EVENT_RANDOMFIRE",
     "ScoreRandomFireNoHouses", nullptr},
    {FireStartMember::Cigarette, "EFPEventCigarette", "ID_FREEPLAY_EVENT_CIGARETTE", "ScoreCigarette",
     "MaxDropDistance"},
    {FireStartMember::CigaretteNoHouses, "EFPEventCigaretteNoHouses", "ID_FREEPLAY_EVENT_CIGARETTE",
     "ScoreCigaretteNoHouses", "MaxDropDistance"},
};

class RandomFireTest : public FireIncidentTest
{
protected:
    // Sets the area but loads no parameters, so a cigarette made here keeps the constructor's drop
    // distance of 2500 units unless the test calls LoadParameters itself.
    std::unique_ptr<EFPFireStart> Make(FireStartMember member)
    {
        std::unique_ptr<EFPFireStart> incident = CreateFireStartIncident(member);
        InArea(*incident);
        return incident;
    }
    // Triggers the incident once. Throughout these tests 2 means that a fire was started and 0
    // that nothing was, be it for want of an object or because the cause was refused.
    static int32_t Start(EFreeplayEvent& incident, Vector* at = nullptr)
    {
        // Starts at the origin, while the objects stand at x 1000 or beyond, so an object's x read
        // back through the out parameter can only have been written by Trigger.
        Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        EGenericObject* object = nullptr;
        const int32_t result = incident.Trigger(position, object, false);
        if (at != nullptr)
            *at = position;
        return result;
    }
};

// ---- Member table and keys ----

TEST_F(RandomFireTest, EachMemberHasItsNamesTextScoreAndRingKeyAndTheFactoryMakesIt)
{
    // Each score key gets its own value, 30 to 33 in table order, so a member that read its
    // neighbour's key would show the wrong number: ScoreCigarette, at index 2, must come back as
    // 32.
    std::string scores;
    for (size_t i = 0; i < std::size(kExpected); ++i)
        scores += std::string("<") + kExpected[i].scoreKey + " value=\"" + std::to_string(30 + i) + "\"/>";
    LoadScores(scores);
    RegisterFireIncidents();
    mFreeplay->CreateEvents();
    for (size_t i = 0; i < std::size(kExpected); ++i)
    {
        const Expected& e = kExpected[i];
        std::unique_ptr<EFPFireStart> incident = CreateFireStartIncident(e.member);
        EXPECT_EQ(freeplayrules::Narrow(incident->GetClassName()), e.className);
        EXPECT_EQ(freeplayrules::Narrow(incident->GetTextId()), e.textId) << e.className;
        EXPECT_TRUE(incident->IsRepeatKeyWithTextId()) << e.className;
        EXPECT_EQ(incident->GetScore(), static_cast<int32_t>(30 + i)) << e.className;
        const auto& events = mFreeplay->GetEvents();
        // The instance above comes straight from the factory; this looks for the same class among
        // the events the freeplay made itself, which needs the registration done before
        // CreateEvents.
        const bool made = std::any_of(
            events.begin(), events.end(),
            [&](const auto& event) { return freeplayrules::Narrow(event->GetClassName()) == e.className; });
        EXPECT_TRUE(made) << e.className;
    }
    // With the fire incidents unregistered, a second CreateEvents must leave the list empty. It
    // therefore has to replace the earlier events rather than add to them.
    UnregisterFireIncidents();
    mFreeplay->CreateEvents();
    EXPECT_TRUE(mFreeplay->GetEvents().empty());
}

TEST_F(RandomFireTest, TheClassKeysDecideTheLoadAndTheDropDistanceIsTakenAsItStands)
{
    struct KeyCase
    {
        FireStartMember member;
        std::string keys;
        // Passed as the second argument of LoadParameters. With true, a cigarette without a
        // distance key ends at 50 units; with false it keeps the constructor's 2500.
        bool reset;
        // The value LoadParameters returns. False does not mean that nothing was read: the third
        // row fails for its missing base keys, yet its MapType of 1 is taken.
        bool loaded;
        int32_t mapType;
        // In world units, 50 to the metre. A value from the file is not converted: 7 stays 7 units
        // and does not become 350.
        float dropDistance;
    };
    // RandomFire needs MapType on top of the base keys and the cigarettes need MaxDropDistance,
    // while RandomFireNoHouses loads with the base keys alone. The random fires stay at 2500 units
    // even with the reset, so the one-metre default belongs to the cigarettes.
    const KeyCase cases[] = {
        {FireStartMember::RandomFire, kBaseKeys + R"(<MapType value="2"/>)", true, true, 2, 2500.0f},
        {FireStartMember::RandomFire, kBaseKeys, true, false, -1, 2500.0f},
        {FireStartMember::RandomFire, R"(<Enabled value="1"/><MapType value="1"/>)", true, false, 1, 2500.0f},
        {FireStartMember::RandomFireNoHouses, kBaseKeys, true, true, -1, 2500.0f},
        {FireStartMember::RandomFireNoHouses, R"(<Enabled value="1"/>)", true, false, -1, 2500.0f},
        // the defaults pass gives one metre, the file's value is no metres
        {FireStartMember::Cigarette, kBaseKeys, true, false, -1, 50.0f},
        {FireStartMember::Cigarette, kBaseKeys, false, false, -1, 2500.0f},
        {FireStartMember::Cigarette, kBaseKeys + R"(<MaxDropDistance value="7"/>)", true, true, -1, 7.0f},
        {FireStartMember::CigaretteNoHouses, kBaseKeys + R"(<MaxDropDistance value="70"/>)", false, true, -1,
         70.0f},
        {FireStartMember::CigaretteNoHouses, R"(<MaxDropDistance value="70"/>)", true, false, -1, 70.0f},
    };
    for (const KeyCase& c : cases)
    {
        std::unique_ptr<EFPFireStart> incident = CreateFireStartIncident(c.member);
        const char* name = incident->GetInfo().mClassName;
        EXPECT_EQ(incident->LoadParameters(Section(name, c.keys).Get(), c.reset), c.loaded)
            << name << " " << c.keys;
        EXPECT_EQ(incident->GetMapType(), c.mapType) << name << " " << c.keys;
        EXPECT_FLOAT_EQ(incident->GetMaxDropDistance(), c.dropDistance) << name << " " << c.keys;
    }
}

// Reads the parameter file from the source tree instead of a section built in the test, so
// removing or renaming a fire section or score key there fails here.
TEST_F(RandomFireTest, TheShippedParameterFileHoldsEveryFireSectionAndScore)
{
    const std::string bytes =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/freeplayparameters.xml");
    BLXmlDocument document;
    const BLWString text(bytes.c_str());
    document.Parse(text.GetText());
    const BLXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    // The incident sections sit under events, but the scores are read from the root element.
    const BLXmlElement* events = root->FirstChildElement("events");
    ASSERT_NE(events, nullptr);
    for (const Expected& e : kExpected)
    {
        std::unique_ptr<EFPFireStart> incident = CreateFireStartIncident(e.member);
        EXPECT_TRUE(incident->LoadParameters(events->FirstChildElement(e.className), true)) << e.className;
        EXPECT_TRUE(incident->IsEnabled()) << e.className;
        // Zero to begin with, so a read that leaves the score untouched also fails the check for a
        // positive score.
        int32_t score = 0;
        EXPECT_TRUE(EFreeplayEvent::ReadIntParameter(root, e.scoreKey, score)) << e.scoreKey;
        EXPECT_GT(score, 0) << e.scoreKey;
    }
}

// ---- Which objects burn ----

struct ObjectCase
{
    const char* what;
    int32_t kind;
    // One entry per fire object: {{}} gives a single fire with the default settings, {} gives
    // none. In the longer entries the second value marks an in-house fire and a false third value
    // an inactive one.
    std::vector<FireSpec> fires;
    // changes the object before the start
    void (*change)(EGenericObject&);
    // lit by the members with houses / by those without
    bool withHouses;
    // Expected for the two members without houses. Just the plain object has it true; the house
    // and the open house burn for the other two members alone.
    bool plainOnly;
};

// Runs every case with all four members and three seeds. Refusals must hold whatever is drawn, and
// a refused object must be left without a burning fire or a culprit number.
TEST_F(RandomFireTest, OnlyBurnableObjectsOfTheMembersKindsAreSetAlight)
{
    const ObjectCase cases[] = {
        {"a plain object", kActorObject, {{}}, [](EGenericObject&) {}, true, true},
        {"a house", kActorHouse, {{}}, [](EGenericObject&) {}, true, false},
        {"an open house", kActorOpenHouse, {{}}, [](EGenericObject&) {}, true, false},
        {"an object with only in-house fires",
         kActorObject,
         {{0, true}, {5, true}},
         [](EGenericObject&) {},
         false,
         false},
        {"a house with only in-house fires", kActorHouse, {{0, true}}, [](EGenericObject&) {}, false, false},
        {"an object whose fire is inactive",
         kActorObject,
         {{0, false, false}},
         [](EGenericObject&) {},
         false,
         false},
        {"an object without fire objects", kActorObject, {}, [](EGenericObject&) {}, false, false},
        {"a burning object", kActorObject, {{}}, [](EGenericObject& o) { o.SetBurning(true); }, false, false},
        {"a burnt-down object",
         kActorObject,
         {{}},
         [](EGenericObject& o) { o.SetBurnStage(4); },
         false,
         false},
        // the map's hidden markers: Christmas trees until their day, the gas
        // and bomb spots
        {"a hidden object", kActorObject, {{}}, [](EGenericObject& o) { o.Hide(); }, false, false},
        {"an object flagged invisible",
         kActorObject,
         {{}},
         [](EGenericObject& o) { o.SetFlags(kObjectFlagInvisible); },
         false,
         false},
        {"an object whose model was made invisible",
         kActorObject,
         {{}},
         [](EGenericObject& o) { o.MakeInvisible(); },
         false,
         false},
        {"an object outside the area",
         kActorObject,
         {{}},
         [](EGenericObject& o) { o.SetTransformRaw(Vector(6000.0f, 100.0f, 0.0f), o.GetRotation()); },
         false,
         false},
    };
    // Raised before each run, so the 13 cases with four members and three seeds use 11 to 166. No
    // number comes twice, and one left over from an earlier run could not pass for the current
    // one.
    int32_t number = 10;
    for (const ObjectCase& c : cases)
    {
        for (FireStartMember member : {FireStartMember::RandomFire, FireStartMember::RandomFireNoHouses,
                                       FireStartMember::Cigarette, FireStartMember::CigaretteNoHouses})
        {
            // every seed: a fire pick among in-house fires fails whatever it draws
            for (uint32_t seed : {1u, 2u, 3u})
            {
                ClearActors();
                const FireStartMemberInfo& info = GetFireStartMember(member);
                const std::string what = std::string(c.what) + ", " + info.mClassName;
                mFreeplay->SetNextRunningNumber(++number);
                EGenericObject* object = AddBurnable(c.kind, Vector(1000.0f, 1000.0f, 0.0f), c.fires);
                c.change(*object);
                // Stands 100 units from where the object is added, well within the 2500 of the
                // cigarette members, which light nothing without a man or a woman nearby. The
                // random fires do not need it.
                EPerson* pedestrian = AddPedestrian(Vector(1100.0f, 1000.0f, 0.0f));
                const Vector pedestrianAt = pedestrian->GetPosition();
                std::unique_ptr<EFPFireStart> incident = Make(member);
                // Seeded after the setup and right before the start, so random numbers drawn while
                // building the scene cannot shift the ones the incident gets.
                BLSRand(seed);
                Vector at;
                const int32_t result = Start(*incident, &at);
                const bool lit = info.mWithHouses ? c.withHouses : c.plainOnly;
                EXPECT_EQ(result, lit ? 2 : 0) << what;
                EXPECT_EQ(incident->IsActive(), lit) << what;
                // Does nothing for the object without fire objects. In the burning object's case
                // only the object itself was set burning, so its fire object must still read as
                // not burning, with culprit -1.
                for (size_t i = 0; i < object->mFireObjects.size(); ++i)
                {
                    EXPECT_EQ(FireOf(object, i)->IsFireBurning(), lit) << what;
                    EXPECT_EQ(FireOf(object, i)->GetCulpritId(), lit ? number : -1) << what;
                }
                if (lit)
                {
                    EXPECT_EQ(incident->GetRunningNumber(), number) << what;
                    EXPECT_FLOAT_EQ(at.x, object->GetPosition().x) << what;
                }
                // the pedestrian stays as it was
                EXPECT_EQ(pedestrian->mCulpritId, -1) << what;
                EXPECT_FLOAT_EQ(pedestrian->GetPosition().x, pedestrianAt.x) << what;
            }
        }
    }
}

TEST_F(RandomFireTest, TheCigaretteSeeksOnlyWithinTheDropDistanceOfAManOrAWoman)
{
    struct DropCase
    {
        const char* what;
        int32_t gender;
        // Distance along x from the pedestrian to the object, in world units: 600 is 12 m and
        // inside 2500, 3000 is 60 m and outside it.
        float gap;
        // the defaults pass (one metre) instead of the constructor's 50 m
        bool defaults;
        bool lit;
    };
    const DropCase cases[] = {
        {"a man, 12 m off, constructor's distance", 0, 600.0f, false, true},
        {"a woman, 12 m off, constructor's distance", 1, 600.0f, false, true},
        {"a kid, 12 m off", 2, 600.0f, false, false},
        {"an animal, 12 m off", 3, 600.0f, false, false},
        {"a man 12 m off after the defaults pass: one metre", 0, 600.0f, true, false},
        {"a man 60 m off", 0, 3000.0f, false, false},
    };
    for (const DropCase& c : cases)
    {
        ClearActors();
        EGenericObject* object = AddBurnable(kActorObject, Vector(1000.0f + c.gap, 1000.0f, 0.0f));
        AddPedestrian(Vector(1000.0f, 1000.0f, 0.0f), c.gender);
        std::unique_ptr<EFPFireStart> incident = Make(FireStartMember::Cigarette);
        // The section has no MaxDropDistance, so this load reports failure, but it still lowers
        // the distance to 50 units. The object 600 units away is then out of reach, though the
        // same gap burns in the first row.
        if (c.defaults)
            incident->LoadParameters(Section("EFPEventCigarette", kBaseKeys).Get(), true);
        EXPECT_EQ(Start(*incident), c.lit ? 2 : 0) << c.what;
        EXPECT_EQ(FireOf(object)->IsFireBurning(), c.lit) << c.what;
    }
}

// ---- Causes and the ring ----

TEST_F(RandomFireTest, TheRandomFireKeepsItsTextOnOddDrawsUnlessTheMapTypeNamesOne)
{
    // one object with one fire object: the pick and the fire pick take
    // the first two draws, the cause the third
    struct CauseCase
    {
        // Counts only on odd draws: 1 names dry heat and 2 open fire, while 0, -1 and 3 keep the
        // text from construction. An even draw gives the unknown cause even with MapType 2.
        int32_t mapType;
        bool oddCause;
        const char* textId;
        // Empty when the text is kept, since no cause was chosen then; each chosen cause has its
        // own supervisor message.
        const char* supervisor;
    };
    const CauseCase cases[] = {
        {0, true, "ID_FREEPLAY_EVENT_RANDOMFIRE", ""},
        {-1, true, "ID_FREEPLAY_EVENT_RANDOMFIRE", ""},
        {3, true, "ID_FREEPLAY_EVENT_RANDOMFIRE", ""},
        {0, false, "ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN", "ID_SUPERV_EVENT33"},
        {1, true, "ID_FREEPLAY_EVENT_HEAT_DRY", "ID_SUPERV_EVENT34"},
        {2, true, "ID_FREEPLAY_EVENT_OPEN_FIRE", "ID_SUPERV_EVENT35"},
        {2, false, "ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN", "ID_SUPERV_EVENT33"},
    };
    for (const CauseCase& c : cases)
    {
        ClearActors();
        AddBurnable(kActorHouse, Vector(1000.0f, 1000.0f, 0.0f));
        // A new incident for each case, because a cause's text outlives its run; the sequence
        // further down reuses one incident to show just that.
        std::unique_ptr<EFPFireStart> incident = Make(FireStartMember::RandomFire);
        const std::string keys = kBaseKeys + "<MapType value=\"" + std::to_string(c.mapType) + "\"/>";
        incident->LoadParameters(Section("EFPRandomFire", keys).Get(), true);
        // Asks for a seed by the parity of the third draw, index 2. The start must follow
        // directly, as any draw in between would move the cause to another number.
        SeedWhere(3, [&](const std::vector<int>& d) { return (d[2] % 2 == 1) == c.oddCause; });
        EXPECT_EQ(Start(*incident), 2) << c.mapType;
        EXPECT_EQ(freeplayrules::Narrow(incident->GetTextId()), c.textId) << c.mapType << " " << c.oddCause;
        EXPECT_EQ(freeplayrules::Narrow(incident->SupervisorStart()), c.supervisor)
            << c.mapType << " " << c.oddCause;
    }

    // with MapType 0 the construction's text stays until the first even
    // draw, whose unknown cause then stays on odd draws
    ClearActors();
    // One object and one incident serve all four runs below, so the text carries over from run to
    // run.
    EGenericObject* object = AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f));
    std::unique_ptr<EFPFireStart> incident = Make(FireStartMember::RandomFire);
    incident->LoadParameters(Section("EFPRandomFire", kBaseKeys + R"(<MapType value="0"/>)").Get(), true);
    // The order is the test: the last run draws odd like the first two, yet shows the unknown
    // cause because the third run set it.
    const struct
    {
        bool odd;
        const char* textId;
    } runs[] = {
        {true, "ID_FREEPLAY_EVENT_RANDOMFIRE"},
        {true, "ID_FREEPLAY_EVENT_RANDOMFIRE"},
        {false, "ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN"},
        {true, "ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN"},
    };
    for (const auto& run : runs)
    {
        // Ends the previous run and puts its fire out, since a burning object is never picked. In
        // the first pass there is no run to end yet.
        incident->Finish(true, false);
        FireOf(object)->Extinguish();
        ASSERT_FALSE(object->IsBurning());
        SeedWhere(3, [&](const std::vector<int>& d) { return (d[2] % 2 == 1) == run.odd; });
        ASSERT_EQ(Start(*incident), 2);
        EXPECT_EQ(freeplayrules::Narrow(incident->GetTextId()), run.textId) << run.odd;
    }
}

// The ring holds recent causes by class name and text ID. A refused start returns 0 and lights
// nothing but has already changed the incident's text; the next start, with another cause, needs
// no waiting or clean-up.
TEST_F(RandomFireTest, ACauseStillInTheRingIsRefusedKeepingItsTextAndAnotherStartsAtOnce)
{
    struct RingCase
    {
        FireStartMember member;
        // draws modulo the cause count: the refused one, the one that starts
        int32_t refused;
        // An index into the member's causes, like the refused one. For RandomFireNoHouses, 0 is
        // the unknown cause, 1 auto-ignition and 2 open fire.
        int32_t started;
        const char* refusedText;
        const char* startedText;
    };
    const RingCase cases[] = {
        {FireStartMember::Cigarette, 1, 3, "ID_FREEPLAY_EVENT_FLAMMABLE_LIQUID",
         "ID_FREEPLAY_EVENT_MOBILEPHONE"},
        {FireStartMember::CigaretteNoHouses, 2, 3, "ID_FREEPLAY_EVENT_FIREWORKS",
         "ID_FREEPLAY_EVENT_ELECTRIC_DEFECT"},
        {FireStartMember::RandomFireNoHouses, 1, 2, "ID_FREEPLAY_EVENT_AUTO_IGNITION",
         "ID_FREEPLAY_EVENT_OPEN_FIRE"},
        {FireStartMember::RandomFireNoHouses, 0, 1, "ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN",
         "ID_FREEPLAY_EVENT_AUTO_IGNITION"},
    };
    for (const RingCase& c : cases)
    {
        ClearActors();
        // Starts in the earlier cases may have left their own causes in the ring; emptied, it
        // holds only the key pushed below.
        mFreeplay->GetRecentEvents().Clear();
        EGenericObject* object = AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f));
        AddPedestrian(Vector(1050.0f, 1000.0f, 0.0f));
        std::unique_ptr<EFPFireStart> incident = Make(c.member);
        // Taken from the member's own table, so the modulo in the seed search matches the
        // incident's even though the members' lists may differ in length.
        const int32_t causes = static_cast<int32_t>(incident->GetInfo().mCauses.size());
        const std::string className = incident->GetInfo().mClassName;
        // The ring key is the class name followed directly by the text ID, without a separator.
        // Any other form would not match, and the cause would start instead of being refused.
        BLWString key(className.c_str());
        key += BLWString(c.refusedText);
        mFreeplay->GetRecentEvents().Push(key);
        // the cigarette takes the inner, the outer and the fire pick first
        const int cause = incident->GetInfo().mNearPedestrian ? 3 : 2;
        // The cause's position counts from zero, so one more draw is needed to reach it. For the
        // cigarette that is d[3], the fourth draw, and its remainder must be 1 in the first case.
        SeedWhere(cause + 1, [&](const std::vector<int>& d) { return d[cause] % causes == c.refused; });
        EXPECT_EQ(Start(*incident), 0) << className;
        EXPECT_EQ(freeplayrules::Narrow(incident->GetTextId()), c.refusedText) << className;
        EXPECT_FALSE(FireOf(object)->IsFireBurning()) << className;
        EXPECT_FALSE(incident->IsActive()) << className;
        SeedWhere(cause + 1, [&](const std::vector<int>& d) { return d[cause] % causes == c.started; });
        EXPECT_EQ(Start(*incident), 2) << className;
        EXPECT_EQ(freeplayrules::Narrow(incident->GetTextId()), c.startedText) << className;
        EXPECT_TRUE(FireOf(object)->IsFireBurning()) << className;
    }
}

// Works out the pick from the raw draws and compares it with the object that burns, then checks
// that 40 seeds reach all three objects, so no place in the list is shut out.
TEST_F(RandomFireTest, TheUniformPickLightsEachOfThreeObjectsForSomeSeed)
{
    std::vector<int32_t> litIds;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        ClearActors();
        std::vector<EGenericObject*> objects;
        for (int i = 0; i < 3; ++i)
            objects.push_back(AddBurnable(kActorObject, Vector(1000.0f + 400.0f * i, 1000.0f, 0.0f)));
        std::unique_ptr<EFPFireStart> incident = Make(FireStartMember::RandomFireNoHouses);
        // the choice: the last object offered whose draw modulo its place is 0
        const std::vector<int> d = DrawsAfter(seed, 3);
        // With draws 5, 4 and 7: 5 % 1 is 0 and takes the first object, 4 % 2 is 0 and replaces it
        // by the second, 7 % 3 is 1 and leaves the second chosen. The first draw always matches,
        // so there is always a choice.
        size_t expected = 0;
        for (size_t k = 0; k < 3; ++k)
        {
            if (d[k] % static_cast<int>(k + 1) == 0)
                expected = k;
        }
        // No seeding happens here: the start has to draw the same three numbers as DrawsAfter
        // returned, so nothing that draws may be put in between.
        ASSERT_EQ(Start(*incident), 2);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(FireOf(objects[k])->IsFireBurning(), k == expected) << seed;
        litIds.push_back(static_cast<int32_t>(expected));
    }
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_NE(std::find(litIds.begin(), litIds.end(), k), litIds.end()) << k;
}

// ---- The shared procedures ----

TEST_F(RandomFireTest, TheFireStatusCheckWaitsForTheFiresAndJudgesThemSavedOrLost)
{
    struct StatusCase
    {
        const char* what;
        // the fire's state when the statistics are counted
        bool burning;
        // Decides between saved and lost once the fire is out: 0.6 or 0.3 left counts as solved, 0
        // as failed, whether or not the fire is still listed.
        float fuel;
        // still in the scene's fire list (a burnt-out fire leaves it soon)
        bool listed;
        bool finished;
        bool solved;
    };
    const StatusCase cases[] = {
        {"still burning", true, 0.6f, true, false, false},
        {"put out with fuel left", false, 0.6f, true, true, true},
        {"burnt out", false, 0.0f, true, true, false},
        {"burnt out and gone from the fire list", false, 0.0f, false, true, false},
        {"put out and gone from the fire list", false, 0.3f, false, true, true},
    };
    for (const StatusCase& c : cases)
    {
        ClearActors();
        EGenericObject* object = AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f));
        std::unique_ptr<EFPFireStart> incident = Make(FireStartMember::RandomFireNoHouses);
        ASSERT_EQ(Start(*incident), 2) << c.what;
        // Kept now, because the incident's own number is back at -1 once it has finished, while
        // the log entry and the fire object still carry this one.
        const int32_t number = incident->GetRunningNumber();
        FireOf(object)->SetFireBurning(c.burning);
        FireOf(object)->SetFuel(c.fuel);
        if (!c.listed)
            mScene->FireListRemove(FireOf(object));
        // The check judges by the counted statistics, so the count must come after the fire's
        // state and the list were changed and before CheckStatus.
        CountScene();
        incident->CheckStatus();
        EXPECT_EQ(incident->IsActive(), !c.finished) << c.what;
        if (c.finished)
        {
            // The flag prints as 1 or 0, so the first solved case looks for "entry", the number
            // and 1. Exactly one such entry is wanted: the end must not be reported twice.
            const std::string entry = "entry " + std::to_string(number) + " " + std::to_string(c.solved);
            EXPECT_EQ(CallsStartingWith(entry).size(), 1u) << c.what;
            EXPECT_EQ(incident->GetRunningNumber(), -1) << c.what;
            // the fire objects keep the number
            EXPECT_EQ(FireOf(object)->GetCulpritId(), number) << c.what;
        }
        mCalls.clear();
    }
    // not running: nothing
    std::unique_ptr<EFPFireStart> idle = Make(FireStartMember::RandomFire);
    EXPECT_FALSE(fireincident::CheckFireStatus(*idle));
}

TEST_F(RandomFireTest, TheReignitionThawsTheNeighboursAndLightsAnyFireAfresh)
{
    // Its only fire object is inactive, which the random start would pass over; the reignition has
    // to activate it as well as light it.
    EGenericObject* object = AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f), {{0, false, false}});
    EGenericObject* near = AddBurnable(kActorObject, Vector(1030.0f, 1000.0f, 0.0f));
    EGenericObject* far = AddBurnable(kActorObject, Vector(2000.0f, 1000.0f, 0.0f));
    EFireObject* fire = FireOf(object);
    FireOf(near)->SetTemperature(-3000.0f);
    FireOf(far)->SetTemperature(-3000.0f);
    // Every value the reignition resets is first set to something else, so the checks below cannot
    // pass on defaults.
    fire->SetTemperature(-50.0f);
    fire->SetFuel(0.0f);
    fire->SetHeatInput(4.0f);
    fire->SetExploded(true);
    fire->SetEffectsReleased(true);
    fireincident::ReigniteFireObject(*fire, 77);
    // The neighbour 30 units away is lifted from -3000 to 0; the one 1000 units away keeps its
    // cold, so the thaw has a limited reach.
    EXPECT_FLOAT_EQ(FireOf(near)->GetTemperature(), 0.0f);
    EXPECT_FLOAT_EQ(FireOf(far)->GetTemperature(), -3000.0f);
    EXPECT_TRUE(fire->IsActive());
    EXPECT_TRUE(fire->IsFireBurning());
    EXPECT_FLOAT_EQ(fire->GetFuel(), 1.0f);
    EXPECT_FLOAT_EQ(fire->GetTemperature(), 0.0f);
    EXPECT_FLOAT_EQ(fire->GetHeatInput(), 0.0f);
    EXPECT_FALSE(fire->IsExploded());
    EXPECT_FALSE(fire->AreEffectsReleased());
    EXPECT_EQ(fire->GetCulpritId(), 77);
    EXPECT_TRUE(object->IsBurning());
    // without the thaw the neighbours stay cold
    FireOf(near)->SetTemperature(-3000.0f);
    fireincident::ReigniteFireObject(*FireOf(far), 78, false);
    EXPECT_FLOAT_EQ(FireOf(near)->GetTemperature(), -3000.0f);
    EXPECT_TRUE(FireOf(far)->IsFireBurning());
}

} // namespace randomfiretest
