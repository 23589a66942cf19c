// The fires that start at marked places or out of the sky, and the
// explosions: the forest fire and its spread, the Christmas trees and their
// season, the lightning strike and its victim, the gas and the bomb
// explosion; their keys and save records.

#include "FireIncidentFixture.h"
#include "game/freeplay/EAchievements.h"
#include "game/incidents/EFPEventFlashStrike.h"
#include "game/incidents/EFPExplosion.h"
#include "game/incidents/EFPFireIncidents.h"
#include "game/incidents/EFPForestFire.h"
#include "game/objects/ObjectFlags.h"
#include "game/vehicles/EVehicle.h"
#include "platform/system/SysLocalTime.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace markedfiretest
{

using namespace fireincidenttest;
using freeplayrules::Narrow;

// Today takes no arguments, so the date it returns is kept here. It is read anew at each call, so
// a test can change the day with SetToday after SetLocalTimeSource has been called.
sys::LocalTime g_today;
sys::LocalTime Today()
{
    return g_today;
}

// Starts from a fresh LocalTime, so nothing of an earlier date stays behind. The month counts from
// 1: SetToday(12, 10) is the tenth of December, at noon.
void SetToday(int32_t month, int32_t day)
{
    g_today = sys::LocalTime();
    g_today.year = 2026;
    g_today.month = month;
    g_today.day = day;
    g_today.hour = 12;
}

// The ground the tests below share. A test places its actors, lets Prepare collect the ones the
// incident can use, calls Start and then reads fires, flags and calls. Actors have to be named and
// placed before Prepare, since the lists of trees and spots are filled there.
class MarkedFireTest : public FireIncidentTest
{
protected:
    void SetUp() override
    {
        FireIncidentTest::SetUp();
        // The first four are the materials the forest fire counts as forest, the last two mark the
        // explosions' spots.
        for (const char* name :
             {"treeLarge", "treeSmall", "forest", "forest2", "gasexplosion", "bombexplosion"})
            mScene->AddMaterial(name);
        // A day in the season and outside the holidays, so a Christmas tree may start unless a
        // test sets another date.
        SetToday(12, 10);
        sys::SetLocalTimeSource(Today);
        EAchievements::Create();
    }
    // The time source is cleared so that code running after this test does not go on reading
    // g_today.
    void TearDown() override
    {
        EAchievements::Destroy();
        sys::SetLocalTimeSource(nullptr);
        FireIncidentTest::TearDown();
    }
    // Calls Trigger with a zero position and no object, and copies out what it left there for a
    // caller that passed pointers. In the tests here the result is 2 when the incident started and
    // 0 when it did not; after a 0, the object copied out is still null if Trigger chose none.
    static int32_t Start(EFreeplayEvent& incident, bool overLimit = false, EGenericObject** object = nullptr,
                         Vector* at = nullptr)
    {
        Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        EGenericObject* chosen = nullptr;
        const int32_t result = incident.Trigger(position, chosen, overLimit);
        if (object != nullptr)
            *object = chosen;
        if (at != nullptr)
            *at = position;
        return result;
    }
    // Hands the same object back, so a call can wrap AddBurnable and mark the object before
    // Prepare looks for names.
    EGenericObject* Named(EGenericObject* object, const char16_t* name)
    {
        object->SetName(BLWString(name));
        return object;
    }
};

// ---- Forest fire ----

TEST_F(MarkedFireTest, TheForestFireLightsTheMarkedTreeAndOnlyForestFiresWithinItsRange)
{
    // Upper and lower case do not matter in the mark: this tree is named forestFire, the one in
    // the record test FORESTFIRE, and both are found. The house below is therefore left out for
    // its kind, not for its spelling.
    EGenericObject* tree =
        Named(AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f), {{0, false, false, "treeLarge"}}),
              u"forestFire");
    // a house of that name is no tree
    Named(AddBurnable(kActorHouse, Vector(3000.0f, 3000.0f, 0.0f)), u"FORESTFIRE");
    // A neighbour is lit when it is a plain object, its material is one of the forest's and it
    // stands within the range. The cases that stay cold each break one of these; a fire inside a
    // house breaks none.
    struct Neighbour
    {
        const char* what;
        int32_t kind;
        float dx;
        const char* material;
        bool inHouse;
        bool lit;
    };
    const Neighbour neighbours[] = {
        {"a small tree near", kActorObject, 300.0f, "treeSmall", false, true},
        {"forest near, an in-house fire", kActorObject, -300.0f, "forest", true, true},
        {"forest2 near", kActorObject, 0.0f, "forest2", false, true},
        {"a plain fire near", kActorObject, 200.0f, "Standard", false, false},
        {"a house of forest near", kActorHouse, 250.0f, "forest", false, false},
        {"a tree far off", kActorObject, 2000.0f, "treeLarge", false, false},
    };
    std::vector<EGenericObject*> made;
    for (const Neighbour& n : neighbours)
    {
        // A dx of 0 would put the neighbour on the marked tree itself, so that one moves along y
        // instead, to (1000, 1300), 300 units away.
        const float y = n.dx == 0.0f ? 1300.0f : 1000.0f;
        made.push_back(
            AddBurnable(n.kind, Vector(1000.0f + n.dx, y, 0.0f), {{0, n.inHouse, false, n.material}}));
    }
    EFPForestFire forest;
    InArea(forest);
    // Without a BurnRange key the load reports false, and the range is 10, far too short to reach
    // a neighbour placed here.
    EXPECT_FALSE(forest.LoadParameters(Section("EFPForestFire", kBaseKeys).Get(), true));
    EXPECT_FLOAT_EQ(forest.GetBurnRange(), 10.0f);
    ASSERT_TRUE(forest.LoadParameters(
        Section("EFPForestFire", kBaseKeys + R"(<BurnRange value="600"/>)").Get(), true));
    // The range is taken as written, in map units: 600 covers the neighbours 200 to 300 away and
    // leaves out the one at 2000. The lightning's radius, in contrast, is converted from metres.
    EXPECT_FLOAT_EQ(forest.GetBurnRange(), 600.0f);
    forest.Prepare();
    InArea(forest);
    ASSERT_EQ(forest.GetTreeIds(), std::vector<int32_t>{tree->GetId()});
    // Vectors compare element by element, so the order of these four counts as well as their
    // presence.
    const std::vector<EMaterial*> expected = {mScene->GetMaterial("treeLarge"),
                                              mScene->GetMaterial("treeSmall"), mScene->GetMaterial("forest"),
                                              mScene->GetMaterial("forest2")};
    EXPECT_EQ(forest.GetForestMaterials(), expected);

    // A marked tree with no fuel left can still be chosen: the trigger fills it to 1 again before
    // it burns.
    FireOf(tree)->SetFuel(0.0f);
    // The number the next incident gets. The fires it lights carry it as their culprit id, which
    // is how they are told apart from fires of other incidents.
    mFreeplay->SetNextRunningNumber(40);
    Vector at;
    ASSERT_EQ(Start(forest, false, nullptr, &at), 2);
    EXPECT_FLOAT_EQ(at.x, 1000.0f);
    EXPECT_TRUE(FireOf(tree)->IsFireBurning());
    EXPECT_FLOAT_EQ(FireOf(tree)->GetFuel(), 1.0f);
    EXPECT_EQ(FireOf(tree)->GetCulpritId(), 40);
    for (size_t i = 0; i < std::size(neighbours); ++i)
    {
        // Lit fires belong to incident 40, the others keep -1, no incident. The plain fire, 200
        // units off, is nearer than those that were lit, so it is its material that keeps it cold.
        EXPECT_EQ(FireOf(made[i])->IsFireBurning(), neighbours[i].lit) << neighbours[i].what;
        EXPECT_EQ(FireOf(made[i])->GetCulpritId(), neighbours[i].lit ? 40 : -1) << neighbours[i].what;
    }
    // a burning tree does not start again
    EFPForestFire again;
    InArea(again);
    again.Prepare();
    InArea(again);
    EXPECT_EQ(Start(again), 0);
}

// Saves a prepared forest fire and reads it into new ones, whole and cut short.
TEST_F(MarkedFireTest, TheForestFiresRecordComesBackAndAShortOneChangesNothing)
{
    EGenericObject* tree = Named(AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f)), u"FORESTFIRE");
    EFPForestFire forest;
    InArea(forest);
    forest.LoadParameters(Section("EFPForestFire", kBaseKeys + R"(<BurnRange value="777"/>)").Get(), true);
    forest.Prepare();
    InArea(forest);
    const std::string record = SaveRecordOf(forest);
    // This one is never prepared, so the tree id it holds after the read can only come from the
    // record.
    EFPForestFire loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, record));
    EXPECT_FLOAT_EQ(loaded.GetBurnRange(), 777.0f);
    EXPECT_EQ(loaded.GetTreeIds(), std::vector<int32_t>{tree->GetId()});
    EXPECT_EQ(loaded.GetForestMaterials().size(), 4u);
    // every cut of the record short of its end is refused whole
    for (size_t cut : {record.size() - 1, record.size() - 4, record.size() - 8})
    {
        // A new target for each cut, so nothing read in an earlier round can be mistaken for this
        // one's.
        EFPForestFire target;
        EXPECT_FALSE(ReadSaveRecord(target, record.substr(0, cut))) << cut;
        EXPECT_TRUE(target.GetTreeIds().empty()) << cut;
        // Still the 10 of a new incident. A 777 here would mean that part of the record had been
        // taken over before the end was found missing.
        EXPECT_FLOAT_EQ(target.GetBurnRange(), 10.0f) << cut;
    }
}

// ---- Christmas trees ----

TEST_F(MarkedFireTest, ChristmasTreesHideAtTheStartAndBurnOnlyInDecemberOutsideTheHolidays)
{
    // One date with the verdict expected for it.
    struct DateCase
    {
        int32_t month;
        int32_t day;
        bool ignoreDate;
        bool starts;
    };
    // The month must be December and the day not the 24th to the 26th. The cases stand at the
    // edges: 30 November against 1 December, the 23rd and 27th on either side of the holidays, and
    // the 31st. With ignoreDate neither rule holds, so 15 July and 25 December both start.
    const DateCase cases[] = {
        {1, 10, false, false},  {6, 1, false, false},   {11, 30, false, false}, {12, 24, false, false},
        {12, 25, false, false}, {12, 26, false, false}, {12, 1, false, true},   {12, 23, false, true},
        {12, 27, false, true},  {12, 31, false, true},  {7, 15, true, true},    {12, 25, true, true},
    };
    for (const DateCase& c : cases)
    {
        // The last case's tree would otherwise be collected too, and the list of exactly one id
        // below would not match.
        ClearActors();
        EGenericObject* tree =
            Named(AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f)), u"CHRISTMASTREE");
        // Carries the mark but is a house, so it is neither listed nor hidden.
        EGenericObject* house =
            Named(AddBurnable(kActorHouse, Vector(2000.0f, 1000.0f, 0.0f)), u"Christmastree");
        EFPChristmastreeBurn burn;
        InArea(burn);
        EXPECT_EQ(Narrow(burn.SupervisorStart()), "ID_SUPERV_EVENT_112");
        // With least and most both 1 the drawn count can only be 1, so the date alone decides
        // whether the tree burns.
        const std::string keys = kBaseKeys + R"(<MinBurnTrees value="1"/><MaxBurnTrees value="1"/>)" +
                                 "<IgnoreDate value=\"" + (c.ignoreDate ? "1" : "0") + "\"/>";
        ASSERT_TRUE(burn.LoadParameters(Section("EFPChristmastreeBurn", keys).Get(), true));
        // the defaults pass empties the supervisor's speech
        EXPECT_TRUE(burn.SupervisorStart().IsEmpty());
        burn.Prepare();
        InArea(burn);
        ASSERT_EQ(burn.GetTreeIds(), std::vector<int32_t>{tree->GetId()});
        // Prepare hides the tree in two ways, the hidden state and the invisible flag. A start has
        // to undo both, which is why both are checked again afterwards.
        EXPECT_TRUE(tree->IsHidden());
        EXPECT_NE(tree->GetFlags() & kObjectFlagInvisible, 0u);
        EXPECT_FALSE(house->IsHidden());
        // The date is set after Prepare because the season is judged at the trigger. The case of 1
        // December is prepared under the 26th, left by the case before it, and still starts.
        SetToday(c.month, c.day);
        EGenericObject* object = nullptr;
        EXPECT_EQ(Start(burn, false, &object), c.starts ? 2 : 0) << c.month << "/" << c.day;
        EXPECT_EQ(tree->IsHidden(), !c.starts) << c.month << "/" << c.day;
        EXPECT_EQ(FireOf(tree)->IsFireBurning(), c.starts) << c.month << "/" << c.day;
        // A refused trigger names no object, so the caller's pointer stays null.
        EXPECT_EQ(object, c.starts ? tree : nullptr) << c.month << "/" << c.day;
        if (c.starts)
        {
            EXPECT_EQ(tree->GetFlags() & kObjectFlagInvisible, 0u);
        }
    }
}

// The count is drawn first and then compared with the trees there are; when too few stand on the
// map nothing burns at all, rather than as many as possible.
TEST_F(MarkedFireTest, TheDrawnTreeCountMustBeThereAndOnlyThatManyBurn)
{
    // The draw gives least + drawn trees, and burning is the number that should be alight
    // afterwards.
    struct CountCase
    {
        int32_t least;
        int32_t most;
        // the first draw modulo the span (most - least + 1)
        int32_t drawn;
        int32_t burning;
    };
    // Three trees stand on the map. For 2 to 4 the span is 3: a draw of 1 gives 2 + 1 = 3 trees,
    // all of them; a draw of 2 gives 4, one more than there are, so none burns. For 0 to 1 a draw
    // of 0 gives no tree and a draw of 1 gives one.
    const CountCase cases[] = {
        {2, 4, 0, 2},
        {2, 4, 1, 3},
        {2, 4, 2, 0},
        {1, 1, 0, 1},
        // no count can be drawn: most below least, or a count below 1
        {3, 2, 0, 0},
        {0, 1, 0, 0},
        {0, 1, 1, 1},
    };
    for (const CountCase& c : cases)
    {
        ClearActors();
        std::vector<EGenericObject*> trees;
        for (int i = 0; i < 3; ++i)
            trees.push_back(Named(AddBurnable(kActorObject, Vector(1000.0f + 500.0f * i, 1000.0f, 0.0f)),
                                  u"Christmastree"));
        EFPChristmastreeBurn burn;
        InArea(burn);
        const std::string keys = kBaseKeys + "<MinBurnTrees value=\"" + std::to_string(c.least) +
                                 "\"/><MaxBurnTrees value=\"" + std::to_string(c.most) +
                                 "\"/><IgnoreDate value=\"0\"/>";
        ASSERT_TRUE(burn.LoadParameters(Section("EFPChristmastreeBurn", keys).Get(), true));
        burn.Prepare();
        InArea(burn);
        const int32_t span = c.most - c.least + 1;
        // Picks a seed whose first draw gives the wanted remainder. It comes right before Start so
        // that no other draw slips in between. For 3 to 2 the span is 0, which a modulo must not
        // see, and no draw could change the result.
        if (span > 0)
            SeedWhere(1, [&](const std::vector<int>& d) { return d[0] % span == c.drawn; });
        EGenericObject* first = nullptr;
        EXPECT_EQ(Start(burn, false, &first), c.burning > 0 ? 2 : 0)
            << c.least << "-" << c.most << " " << c.drawn;
        int32_t burning = 0;
        for (EGenericObject* tree : trees)
        {
            // Hidden and lit must be opposites for each tree, so a refused start also has to leave
            // all three hidden.
            const bool lit = FireOf(tree)->IsFireBurning();
            burning += lit ? 1 : 0;
            // the trees not chosen stay hidden
            EXPECT_EQ(tree->IsHidden(), !lit);
        }
        EXPECT_EQ(burning, c.burning) << c.least << "-" << c.most << " " << c.drawn;
        if (c.burning > 0)
        {
            // Which of the trees is reported is left open; it only has to be one that burns.
            EXPECT_TRUE(first != nullptr && FireOf(first)->IsFireBurning());
        }
    }
}

TEST_F(MarkedFireTest, AChristmasTreeIncidentUnlocksItsAchievementWhenItEndsEitherWay)
{
    // Half the fuel left is a tree put out, no fuel is a tree burnt down. The two end with
    // different verdicts, and the achievement comes with both.
    for (float fuel : {0.5f, 0.0f})
    {
        ClearActors();
        // Made anew because the first round unlocks the achievement, and the second has to find it
        // locked while its tree burns.
        EAchievements::Destroy();
        EAchievements::Create();
        EGenericObject* tree =
            Named(AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f)), u"Christmastree");
        EFPChristmastreeBurn burn;
        InArea(burn);
        burn.Prepare();
        InArea(burn);
        ASSERT_EQ(Start(burn), 2);
        // The scene is counted before the incident checks itself, here and again after the tree
        // went out. Keep this order wherever a test changes a fire that CheckStatus is to judge.
        CountScene();
        burn.CheckStatus();
        EXPECT_TRUE(burn.IsActive());
        EXPECT_FALSE(EAchievements::GetInstance()->IsUnlocked(34));
        // Ends the fire by hand; the fuel set next is what tells the two rounds apart.
        FireOf(tree)->SetFireBurning(false);
        FireOf(tree)->SetFuel(fuel);
        CountScene();
        burn.CheckStatus();
        EXPECT_FALSE(burn.IsActive()) << fuel;
        EXPECT_TRUE(EAchievements::GetInstance()->IsUnlocked(34)) << fuel;
    }
}

TEST_F(MarkedFireTest, TheChristmasRecordAppendsItsTreesAndRefusesAShortOne)
{
    // The record will hold this one tree, and the same tree is what the second incident finds for
    // itself.
    EGenericObject* tree = Named(AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f)), u"Christmastree");
    EFPChristmastreeBurn burn;
    burn.LoadParameters(
        Section("EFPChristmastreeBurn", kBaseKeys + R"(<MinBurnTrees value="2"/>)" +
                                            R"(<MaxBurnTrees value="5"/><IgnoreDate value="1"/>)")
            .Get(),
        true);
    burn.Prepare();
    InArea(burn);
    const std::string record = SaveRecordOf(burn);
    EFPChristmastreeBurn loaded;
    // Gives the loading incident a tree of its own first. The read adds to that list instead of
    // replacing it, so the same id then stands there twice; an incident read without Prepare gets
    // only the record's.
    loaded.Prepare();
    ASSERT_EQ(loaded.GetTreeIds().size(), 1u);
    ASSERT_TRUE(ReadSaveRecord(loaded, record));
    EXPECT_EQ(loaded.GetTreeIds(), (std::vector<int32_t>{tree->GetId(), tree->GetId()}));
    EXPECT_TRUE(loaded.IsIgnoringDate());
    EXPECT_EQ(loaded.GetMinBurnTrees(), 2);
    EXPECT_EQ(loaded.GetMaxBurnTrees(), 5);

    EFPChristmastreeBurn target;
    // Two bytes short, the record is refused whole: no tree is added and the most stays at the 1
    // of a new incident, not the 5 saved.
    EXPECT_FALSE(ReadSaveRecord(target, record.substr(0, record.size() - 2)));
    EXPECT_TRUE(target.GetTreeIds().empty());
    EXPECT_EQ(target.GetMaxBurnTrees(), 1);
}

// ---- Lightning ----

class FlashStrikeTest : public MarkedFireTest
{
protected:
    // A strike whose area is the small square at (1000, 1000), so every
    // point drawn lies within a metre of it.
    void Configure(EFPEventFlashStrike& strike, int32_t rounds = 1, float meters = 5.0f)
    {
        // The radius is written in metres, and to_string turns 5 into 5.000000, which the load has
        // to read as a fraction.
        const std::string keys = kBaseKeys + "<DamageRadius value=\"" + std::to_string(meters) +
                                 "\"/><SearchDamageRounds value=\"" + std::to_string(rounds) + "\"/>";
        // ASSERT_TRUE leaves the function without a value when it fails, so this helper has to
        // return void.
        ASSERT_TRUE(strike.LoadParameters(Section("EFPEventFlashStrike", keys).Get(), true));
        strike.Prepare();
        strike.SetArea(Vector(1000.0f, 1000.0f, 0.0f), Vector(1001.0f, 1001.0f, 0.0f));
    }
};

// A metre is 50 map units: a DamageRadius of 3 becomes 150, and the 250 of a new strike is 5
// metres.
TEST_F(FlashStrikeTest, TheRadiusIsReadInMetresAndTheFrequencyFollowsTheWeather)
{
    EFPEventFlashStrike strike;
    EXPECT_FLOAT_EQ(strike.GetDamageRadius(), 250.0f);
    EXPECT_EQ(strike.GetSearchDamageRounds(), 1);
    EXPECT_TRUE(strike.LoadParameters(
        Section("EFPEventFlashStrike",
                kBaseKeys + R"(<DamageRadius value="3"/><SearchDamageRounds value="4"/>)")
            .Get(),
        true));
    EXPECT_FLOAT_EQ(strike.GetDamageRadius(), 150.0f);
    EXPECT_EQ(strike.GetSearchDamageRounds(), 4);
    // With both keys absent the load reports false and treats them differently: the radius goes
    // back to 250, while the rounds keep the 4 of the load before.
    EXPECT_FALSE(strike.LoadParameters(Section("EFPEventFlashStrike", kBaseKeys).Get(), true));
    EXPECT_FLOAT_EQ(strike.GetDamageRadius(), 250.0f);
    EXPECT_EQ(strike.GetSearchDamageRounds(), 4);
    // The controller's flash factor multiplies the strike's own 3, so a factor of 0 would leave no
    // lightning at all.
    EXPECT_FLOAT_EQ(strike.GetFrequency(), 3.0f * mFreeplay->GetFlashFrequencyFactor());
}

TEST_F(FlashStrikeTest, APersonThenAHouseStruckInOneAttemptEndByTheFireCheckAlone)
{
    // Stands inside the strike's area, with the house about 80 units away, so both lie well within
    // the radius of 250 and one attempt reaches them both.
    EPerson* person = AddPedestrian(Vector(1000.5f, 1000.5f, 0.0f));
    EGenericObject* house = AddBurnable(kActorHouse, Vector(1000.0f, 1080.0f, 0.0f));
    EFPEventFlashStrike strike;
    Configure(strike);
    mFreeplay->SetNextRunningNumber(60);
    ASSERT_EQ(Start(strike), 2);
    EXPECT_EQ(person->mLifeState, kPersonInjured);
    EXPECT_EQ(person->mCulpritId, 60);
    EXPECT_TRUE(FireOf(house)->IsFireBurning());
    EXPECT_EQ(FireOf(house)->GetCulpritId(), 60);
    // No victim is kept once a fire was lit as well, although the person carries the incident's
    // number. From here on only the fire decides the end, whatever becomes of the person.
    EXPECT_EQ(strike.GetVictimId(), -1);
    // the person lies injured, the fire is out: solved by the fire check
    FireOf(house)->SetFireBurning(false);
    // Fuel left over means the fire was put out, not burnt down, and that makes the verdict
    // solved.
    FireOf(house)->SetFuel(0.4f);
    CountScene();
    strike.CheckStatus();
    EXPECT_FALSE(strike.IsActive());
    EXPECT_EQ(CallsStartingWith("entry 60 1").size(), 1u);
}

TEST_F(FlashStrikeTest, AStruckPersonCarriedOffSolvesAndOneLeftLyingDeadFails)
{
    for (bool carriedOff : {true, false})
    {
        ClearActors();
        // Both rounds use number 70, so calls left from the first would confuse the counts of the
        // second.
        mCalls.clear();
        EPerson* person = AddPedestrian(Vector(1000.5f, 1000.5f, 0.0f));
        EFPEventFlashStrike strike;
        Configure(strike);
        mFreeplay->SetNextRunningNumber(70);
        ASSERT_EQ(Start(strike), 2);
        ASSERT_EQ(strike.GetVictimId(), person->GetId());
        // While the person lies there injured, the incident neither solves nor fails.
        strike.CheckStatus();
        EXPECT_TRUE(strike.IsActive());
        if (carriedOff)
        {
            // Being gone from the scene is what counts as carried off. The person is not touched
            // after this; the round ends with the next check.
            mScene->RemoveActor(person);
            strike.CheckStatus();
            EXPECT_EQ(CallsStartingWith("entry 70 1").size(), 1u);
            continue;
        }
        // A dead victim does not fail the incident at once. The first check only starts the
        // countdown, 0.9 of the shortest cleanup wait: a minimum of 300 seconds would give 270.
        person->mLifeState = kPersonDead;
        strike.CheckStatus();
        EXPECT_FLOAT_EQ(strike.GetCountdown(), 0.9f * mFreeplay->GetCleanup().mWaitMin);
        // Stands in for the time running out, so the next check closes the incident as failed.
        strike.SetCountdown(0.0f);
        strike.CheckStatus();
        EXPECT_FALSE(strike.IsActive());
        EXPECT_EQ(CallsStartingWith("entry 70 0").size(), 1u);
    }
}

TEST_F(FlashStrikeTest, OverTheLimitOrWithNothingInReachNothingIsStruck)
{
    struct StrikeCase
    {
        const char* what;
        bool overLimit;
        float dx;
        int32_t result;
    };
    // At 50 units a metre the strike reaches 250. The point drawn strays little more than a unit
    // from (1000, 1000), so a fire 200 away is surely reached and one 300 away surely not. Over
    // the limit even a target right at the point is spared.
    const StrikeCase cases[] = {
        {"over the limit, a person at the point", true, 0.0f, 0},
        {"over the limit, a fire at the point", true, 0.0f, 0},
        {"a fire 6 m off a 5 m strike", false, 300.0f, 0},
        {"a fire 4 m off a 5 m strike", false, 200.0f, 2},
    };
    for (const StrikeCase& c : cases)
    {
        ClearActors();
        // The case's own text decides what is placed: a pedestrian when it contains the word
        // person, a house otherwise. Rewording a case can change what it tests.
        const bool person = std::string(c.what).find("person") != std::string::npos;
        EPerson* pedestrian = person ? AddPedestrian(Vector(1000.5f, 1000.5f, 0.0f)) : nullptr;
        EGenericObject* house =
            person ? nullptr : AddBurnable(kActorHouse, Vector(1000.0f + c.dx, 1000.0f, 0.0f));
        EFPEventFlashStrike strike;
        // Three rounds of searching still do not bring a fire within reach when it lies beyond the
        // radius.
        Configure(strike, 3);
        EXPECT_EQ(Start(strike, c.overLimit), c.result) << c.what;
        if (pedestrian != nullptr)
        {
            EXPECT_EQ(pedestrian->mLifeState, kPersonHealthy) << c.what;
        }
        if (house != nullptr)
        {
            EXPECT_EQ(FireOf(house)->IsFireBurning(), c.result == 2) << c.what;
        }
        EXPECT_EQ(strike.IsActive(), c.result == 2) << c.what;
    }
}

TEST_F(FlashStrikeTest, TheVictimComesBackFromTheRecord)
{
    EPerson* person = AddPedestrian(Vector(1000.5f, 1000.5f, 0.0f));
    EFPEventFlashStrike strike;
    Configure(strike);
    ASSERT_EQ(Start(strike), 2);
    const std::string record = SaveRecordOf(strike);
    // Neither configured nor triggered, so the victim and the running state can only come from the
    // record.
    EFPEventFlashStrike loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, record));
    EXPECT_EQ(loaded.GetVictimId(), person->GetId());
    EXPECT_TRUE(loaded.IsActive());
    EFPEventFlashStrike target;
    // One missing byte is enough to refuse the record, and the victim stays at -1, none.
    EXPECT_FALSE(ReadSaveRecord(target, record.substr(0, record.size() - 1)));
    EXPECT_EQ(target.GetVictimId(), -1);
}

// ---- Explosions ----

TEST_F(MarkedFireTest, OnlyAnObjectWithOneFireOfTheMaterialIsASpot)
{
    // Each kind of explosion gets the same five objects. Four are turned down for one reason each:
    // a second fire, a plain material, being a house, and the material of the other kind of
    // explosion.
    for (bool bomb : {false, true})
    {
        ClearActors();
        const char* material = bomb ? "bombexplosion" : "gasexplosion";
        EGenericObject* spot =
            AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f), {{0, false, true, material}});
        AddBurnable(kActorObject, Vector(1500.0f, 1000.0f, 0.0f),
                    {{0, false, true, material}, {5, false, true, "Standard"}});
        AddBurnable(kActorObject, Vector(2000.0f, 1000.0f, 0.0f), {{0, false, true, "Standard"}});
        AddBurnable(kActorHouse, Vector(2500.0f, 1000.0f, 0.0f), {{0, false, true, material}});
        AddBurnable(kActorObject, Vector(3000.0f, 1000.0f, 0.0f),
                    {{0, false, true, bomb ? "gasexplosion" : "bombexplosion"}});
        // Both branches must come to one type. The bomb is wrapped as a pointer to the base class,
        // and the gas explosion's pointer converts to that.
        std::unique_ptr<EFPExplosion> explosion = bomb ? std::unique_ptr<EFPExplosion>(new EFPBombExplosion())
                                                       : std::make_unique<EFPGasExplosion>();
        InArea(*explosion);
        explosion->Prepare();
        InArea(*explosion);
        EXPECT_EQ(explosion->GetExplosionIds(), std::vector<int32_t>{spot->GetId()}) << material;
    }
}

// The gas needs a neighbour that could catch fire: one of a plain object, with fuel, not burning
// and not yet claimed by an incident. The spot's own fire does not count, as the case with nothing
// around shows.
TEST_F(MarkedFireTest, AGasSpotExplodesOnlyBesideSomethingThatCanCatchFire)
{
    enum class Around
    {
        Nothing,
        Person,
        Vehicle,
        Tagged,
        Burning,
        BurntOut,
        Fresh,
    };
    struct Surrounding
    {
        const char* what;
        Around around;
        bool explodes;
    };
    const Surrounding cases[] = {
        {"nothing", Around::Nothing, false},
        {"a person's fire", Around::Person, false},
        {"a vehicle's fire", Around::Vehicle, false},
        {"a tagged fire", Around::Tagged, false},
        {"a burning fire", Around::Burning, false},
        {"a burnt-out fire", Around::BurntOut, false},
        {"a fresh fire of a plain object", Around::Fresh, true},
    };
    for (const Surrounding& c : cases)
    {
        ClearActors();
        EGenericObject* spot =
            AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f), {{0, false, false, "gasexplosion"}});
        // Stays null when nothing is placed, which is why the later uses ask first.
        EFireObject* around = nullptr;
        const Vector near(1030.0f, 1000.0f, 0.0f);
        switch (c.around)
        {
        case Around::Nothing:
            break;
        case Around::Person:
            around = AddFireTo(AddPedestrian(near), near, {});
            break;
        case Around::Vehicle:
            around = AddFireTo(MakeVehicle(), near, {});
            break;
        default:
            around = FireOf(AddBurnable(kActorObject, near));
            break;
        }
        if (c.around == Around::Tagged)
            around->SetCulpritId(3);
        if (c.around == Around::Burning)
            around->SetFireBurning(true);
        if (c.around == Around::BurntOut)
            around->SetFuel(0.0f);
        // Each neighbour starts far below zero so that the reset to 0 can be seen. The trigger
        // does it for the fires of people and vehicles too, though these never let the gas go off.
        if (around != nullptr)
            around->SetTemperature(-3000.0f);
        EFPGasExplosion gas;
        InArea(gas);
        gas.Prepare();
        InArea(gas);
        Vector at;
        EXPECT_EQ(Start(gas, false, nullptr, &at), c.explodes ? 2 : 0) << c.what;
        EXPECT_EQ(FireOf(spot)->IsFireBurning(), c.explodes) << c.what;
        // thawed whether it went off or not
        if (around != nullptr)
        {
            EXPECT_FLOAT_EQ(around->GetTemperature(), 0.0f) << c.what;
        }
        if (c.explodes)
        {
            // The place reported is the spot's, not that of the neighbour at 1030.
            EXPECT_FLOAT_EQ(at.x, 1000.0f);
            EXPECT_TRUE(FireOf(spot)->IsActive());
        }
    }
}

TEST_F(MarkedFireTest, TheBombIgnoresTheMissionsAreasTheGasDoesNot)
{
    // The mission allows one area only, and the test sets up none of that name.
    mFreeplay->SetSubMode(EFreeplay::kMissions);
    mFreeplay->GetMission().mAreas = {BLWString(u"NOWHERE")};
    // Gives the gas spot the fresh neighbour it needs, so only the mission's areas can be what
    // stops it.
    AddBurnable(kActorObject, Vector(1030.0f, 1000.0f, 0.0f));
    EGenericObject* gasSpot =
        AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f), {{0, false, true, "gasexplosion"}});
    EGenericObject* bombSpot =
        AddBurnable(kActorObject, Vector(3000.0f, 3000.0f, 0.0f), {{0, false, true, "bombexplosion"}});
    EFPGasExplosion gas;
    InArea(gas);
    gas.Prepare();
    InArea(gas);
    EXPECT_EQ(Start(gas), 0);
    EXPECT_FALSE(FireOf(gasSpot)->IsFireBurning());
    EFPBombExplosion bomb;
    InArea(bomb);
    bomb.Prepare();
    InArea(bomb);
    // Set to 0 first, so the 2 seconds found afterwards must come from the bomb's start.
    mFreeplay->SetLoseDelay(0.0f);
    EXPECT_EQ(Start(bomb), 2);
    EXPECT_TRUE(FireOf(bombSpot)->IsFireBurning());
    EXPECT_FLOAT_EQ(mFreeplay->GetLoseDelay(), 2.0f);
}

TEST_F(MarkedFireTest, TheBombsTextFollowsTheMapTypeAndTheDraw)
{
    struct TextCase
    {
        int32_t mapType;
        bool odd;
        const char* textId;
        const char* supervisor;
    };
    // Map type 2 fixes the drill text whatever is drawn. With other types an odd draw gives the
    // bomb's text and an even one the sewerage's; -1 is the type of a bomb whose parameters name
    // none.
    const TextCase cases[] = {
        {2, true, "ID_FREEPLAY_EVENT_BOMB_EXPLOSION_MAP_DRILL", "ID_SUPERV_EVENT_106"},
        {2, false, "ID_FREEPLAY_EVENT_BOMB_EXPLOSION_MAP_DRILL", "ID_SUPERV_EVENT_106"},
        {0, true, "ID_FREEPLAY_EVENT_BOMB_EXPLOSION", "ID_SUPERV_EVENT41"},
        {0, false, "ID_FREEPLAY_EVENT_SEWERAGE_EXPLOSION", "ID_SUPERV_EVENT42"},
        {-1, false, "ID_FREEPLAY_EVENT_SEWERAGE_EXPLOSION", "ID_SUPERV_EVENT42"},
    };
    for (const TextCase& c : cases)
    {
        ClearActors();
        AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f), {{0, false, true, "bombexplosion"}});
        EFPBombExplosion bomb;
        InArea(bomb);
        const std::string keys = kBaseKeys + "<MapType value=\"" + std::to_string(c.mapType) + "\"/>";
        EXPECT_TRUE(bomb.LoadParameters(Section("EFPBombExplosion", keys).Get(), true));
        bomb.Prepare();
        InArea(bomb);
        // the pick's draw, then the text's
        SeedWhere(2, [&](const std::vector<int>& d) { return (d[1] % 2 == 1) == c.odd; });
        // The spot is alone on the map and still goes off: unlike the gas, the bomb needs nothing
        // near it that could burn.
        ASSERT_EQ(Start(bomb), 2);
        // Read after the start, since the draw that picks the text is made by the trigger.
        EXPECT_EQ(Narrow(bomb.GetTextId()), c.textId) << c.mapType << " " << c.odd;
        EXPECT_EQ(Narrow(bomb.SupervisorStart()), c.supervisor) << c.mapType << " " << c.odd;
    }
    EFPBombExplosion plain;
    // MapType is a key the bomb must have and the gas does not ask for, so the same base keys fail
    // one load and satisfy the other.
    EXPECT_FALSE(plain.LoadParameters(Section("EFPBombExplosion", kBaseKeys).Get(), true));
    EFPGasExplosion gas;
    EXPECT_TRUE(gas.LoadParameters(Section("EFPGasExplosion", kBaseKeys).Get(), true));
}

TEST_F(MarkedFireTest, TheExplosionRecordsAppendTheirSpotsAndRefuseAShortOrOversizedList)
{
    EGenericObject* spot =
        AddBurnable(kActorObject, Vector(1000.0f, 1000.0f, 0.0f), {{0, false, true, "bombexplosion"}});
    EFPBombExplosion bomb;
    bomb.LoadParameters(Section("EFPBombExplosion", kBaseKeys + R"(<MapType value="2"/>)").Get(), true);
    bomb.Prepare();
    InArea(bomb);
    const std::string record = SaveRecordOf(bomb);
    EFPBombExplosion loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, record));
    EXPECT_EQ(loaded.GetExplosionIds(), std::vector<int32_t>{spot->GetId()});
    EXPECT_EQ(loaded.GetMapType(), 2);

    EFPBombExplosion target;
    // Cut inside its last bytes, the record changes nothing: no spot is added and the map type
    // stays at -1, not the 2 saved.
    EXPECT_FALSE(ReadSaveRecord(target, record.substr(0, record.size() - 3)));
    EXPECT_TRUE(target.GetExplosionIds().empty());
    EXPECT_EQ(target.GetMapType(), -1);

    // a count far beyond the bytes left: the ids of a gas record whose
    // count was raised
    EFPGasExplosion gas;
    // The only spot on the map is a bomb's, so the gas lists none and saves a count of 0.
    gas.Prepare();
    InArea(gas);
    std::string oversized = SaveRecordOf(gas);
    // Keeps the write to the last byte below within the string.
    ASSERT_GE(oversized.size(), 4u);
    // the gas record ends with its count (no spots listed)
    oversized[oversized.size() - 1] = 0x10;
    // The raised count now claims at least 16 ids with no byte after it; the read refuses it and
    // the list stays empty.
    EFPGasExplosion refused;
    EXPECT_FALSE(ReadSaveRecord(refused, oversized));
    EXPECT_TRUE(refused.GetExplosionIds().empty());
}

TEST_F(MarkedFireTest, TheControllersFactoryMakesAllNineAndTheShippedFileLoadsThem)
{
    // Registered first, because CreateEvents makes its incidents from what is registered by then.
    RegisterFireIncidents();
    mFreeplay->CreateEvents();
    const char* names[] = {
        "EFPRandomFire",   "EFPRandomFireNoHouses", "EFPEventCigarette",   "EFPEventCigaretteNoHouses",
        "EFPForestFire",   "EFPChristmastreeBurn",  "EFPEventFlashStrike", "EFPGasExplosion",
        "EFPBombExplosion"};
    const std::string bytes =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/freeplayparameters.xml");
    BLXmlDocument document;
    const BLWString text(bytes.c_str());
    document.Parse(text.GetText());
    const BLXmlElement* events = document.RootElement()->FirstChildElement("events");
    ASSERT_NE(events, nullptr);
    for (const char* name : names)
    {
        const auto& made = mFreeplay->GetEvents();
        // Searched by class name, so the order of registration does not matter. The end is ruled
        // out before the iterator is used.
        const auto it =
            std::find_if(made.begin(), made.end(),
                         [&](const auto& event) { return Narrow(event->GetClassName()) == name; });
        ASSERT_NE(it, made.end()) << name;
        EXPECT_TRUE((*it)->LoadParameters(events->FirstChildElement(name), true)) << name;
        EXPECT_GE((*it)->GetScore(), 1) << name;
    }
    // Exactly these nine and no more: a further fire incident registered here needs its name in
    // the list above.
    EXPECT_EQ(mFreeplay->GetEvents().size(), std::size(names));
    // Takes the registration back so that it does not outlast the test.
    UnregisterFireIncidents();

    // the six materials in the shipped table (UTF-16 text)
    const std::string wide = vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/specs/materials.xml");
    std::string materials;
    // Keeps the first byte of each pair, which is the whole character for the plain ASCII names
    // sought here. The condition i + 1 < size leaves out an odd byte at the end.
    for (size_t i = 0; i + 1 < wide.size(); i += 2)
        materials.push_back(wide[i]);
    // The closing quote is part of the search; without it forest2 would pass for forest.
    for (const char* name : {"treeLarge", "treeSmall", "forest", "forest2", "gasexplosion", "bombexplosion"})
        EXPECT_NE(materials.find(std::string("name=\"") + name + "\""), std::string::npos) << name;
}

} // namespace markedfiretest
