// The freeplay incident base: the common parameter keys with and without
// their defaults, the area from the map's bounds and the position test, the
// running number, the statistics counts, the end of an incident, the
// prototype-name tests, the person search and the save record.

#include "../router/RouterEnvironmentTestKit.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/EMemoryArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace freeplayeventtest
{

using kit::Vector;

// A small incident of our own; its controller's bookings are recorded by
// the controller below.
class ProbeEvent : public EFreeplayEvent
{
public:
    // The string is the class name GetClassName returns, and the save record test expects it again
    // after loading. Element uses the same word as its root tag.
    ProbeEvent() : EFreeplayEvent(BLWString(u"EFPProbe")) {}
    int32_t GetScore() override { return 7; }
};

// Records what each FinishEvent saw of the incident.
class RecordingFreeplay : public EFreeplay
{
public:
    // Holds copies of the values as they stood during the call. Finish puts the number and
    // countdown back to -1 before it returns, so looking at the incident afterwards could not show
    // what the controller saw.
    struct Booking
    {
        bool solved;
        bool announce;
        int32_t number;
        float countdown;
        bool active;
    };
    // Replaces the controller's own handling and does not call the base, so a booking leaves no
    // trace except the entry in the vector.
    void FinishEvent(EFreeplayEvent* event, bool solved, bool announce) override
    {
        bookings.push_back(
            {solved, announce, event->GetRunningNumber(), event->GetCountdown(), event->IsActive()});
    }
    std::vector<Booking> bookings;
};

using Keys = std::vector<std::pair<std::string, std::string>>;

// The element <EFPProbe> holding one child per key with the value given.
class Element
{
public:
    // Builds the XML by plain joining, with no escaping, so keys and values must not contain
    // characters such as < or a quote. Every element also gets a child NoValue without a "value"
    // attribute, for the test of a key that is present but has nothing to read.
    explicit Element(const std::vector<std::pair<std::string, std::string>>& keys)
    {
        std::string xml = "<EFPProbe>";
        for (const auto& [key, value] : keys)
            xml += "<" + key + " value=\"" + value + "\"/>";
        xml += "<NoValue/></EFPProbe>";
        const BLWString text(xml.c_str());
        mDocument.Parse(text.GetText());
    }
    // Use the pointer only while the Element lives. Calls such as
    // LoadParameters(Element(kAllKeys).Get(), true) meet this, because the temporary lasts until
    // the end of the full expression.
    const BLXmlElement* Get() const { return mDocument.RootElement(); }

private:
    BLXmlDocument mDocument;
};

// The member order is part of the contract: FieldsOf and the case tables fill this struct by
// position in braces. Swapping two members of the same type, such as frequency and worth, would
// still compile and compare the wrong values.
struct Fields
{
    bool enabled;
    bool first;
    float frequency;
    float worth;
    int32_t resolve;
    std::string start;
    std::string finish;
    float offset;
};

// The narrow strings are temporaries, so start and finish are std::string copies; keeping the
// character pointers instead would leave them dangling after the return.
Fields FieldsOf(const EFreeplayEvent& event)
{
    return {event.IsEnabled(),
            event.MayAppearAsFirstEvent(),
            event.GetAverageFrequency(),
            event.GetWorth(),
            event.GetResolveValue(),
            event.SupervisorStart().ToNarrow().GetText(),
            event.SupervisorFinish().ToNarrow().GetText(),
            event.GetRepeatOffset()};
}

// Uses EXPECT throughout, so one call reports every differing field, and "what" tells which case
// of a table it came from.
void ExpectFields(const EFreeplayEvent& event, const Fields& want, const std::string& what)
{
    const Fields got = FieldsOf(event);
    EXPECT_EQ(got.enabled, want.enabled) << what;
    EXPECT_EQ(got.first, want.first) << what;
    EXPECT_FLOAT_EQ(got.frequency, want.frequency) << what;
    EXPECT_FLOAT_EQ(got.worth, want.worth) << what;
    EXPECT_EQ(got.resolve, want.resolve) << what;
    EXPECT_EQ(got.start, want.start) << what;
    EXPECT_EQ(got.finish, want.finish) << what;
    EXPECT_FLOAT_EQ(got.offset, want.offset) << what;
}

// Each value differs from what a new incident holds, for instance 2.5 against 10 and 2500 against
// 10000, so a key that is not read shows up as a wrong field. The "3" also shows that a flag need
// not be exactly 1 to be true.
const std::vector<std::pair<std::string, std::string>> kAllKeys = {{"Enabled", "1"},
                                                                   {"MayAppearAsFirstEvent", "3"},
                                                                   {"AverageFrequency", "2.5"},
                                                                   {"Worth", "-4"},
                                                                   {"ResolveValue", "2500"},
                                                                   {"SupervisorStart", "SV_START"},
                                                                   {"SupervisorFinish", "SV_END"},
                                                                   {"MinDurationBetweenEventsOffset", "30"}};

// Fixes the idle state the other tests rely on: not active, with running number and countdown both
// at -1. The corners are compared with a tolerance of 0, and the fourth component gets a check of
// its own.
TEST(FreeplayEventParameters, ANewIncidentHoldsTheInitialValues)
{
    ProbeEvent event;
    ExpectFields(event, {false, false, 10.0f, 10.0f, 10000, "", "", 0.0f}, "new");
    EXPECT_FALSE(event.IsActive());
    EXPECT_EQ(event.GetRunningNumber(), -1);
    EXPECT_FLOAT_EQ(event.GetCountdown(), -1.0f);
    EXPECT_EQ(event.GetClassName(), BLWString(u"EFPProbe"));
    for (const Vector& corner : {event.GetAreaMin(), event.GetAreaMax()})
        EXPECT_TRUE(corner.IsNear(Vector(0.0f, 0.0f, 0.0f, 1.0f), 0.0f));
    EXPECT_FLOAT_EQ(event.GetAreaMin().w, 1.0f);
}

// Every case starts from an incident loaded with all keys, so a field left alone keeps its loaded
// value and a field that was reset shows its default. The result is true only when Enabled,
// AverageFrequency and Worth are all there, and a false result does not undo what was read: "only
// Worth without reset" returns false, yet worth becomes 12.5.
TEST(FreeplayEventParameters, TheResetFlagGivesDefaultsAndOnlyTheRequiredKeysDecideTheResult)
{
    struct Case
    {
        std::string what;
        std::vector<std::pair<std::string, std::string>> keys;
        bool reset;
        Fields want;
        bool result;
    };
    const Fields loaded{true, true, 2.5f, -4.0f, 2500, "SV_START", "SV_END", 30.0f};
    // In "the three required keys" the frequency text "x" reads as 0 and still counts as present:
    // the field ends at 0 instead of the default 10, and the result is true. In "every key but
    // Enabled" the optional ResolveValue is stored as 5 although the call returns false.
    const std::vector<Case> cases = {
        {"empty element with reset", {}, true, {false, false, 10.0f, 10.0f, 10000, "", "", 0.0f}, false},
        {"empty element without reset keeps everything", {}, false, loaded, false},
        {"only Worth without reset",
         {{"Worth", "12.5"}},
         false,
         {true, true, 2.5f, 12.5f, 2500, "SV_START", "SV_END", 30.0f},
         false},
        {"only Worth with reset",
         {{"Worth", "12.5"}},
         true,
         {false, false, 10.0f, 12.5f, 10000, "", "", 0.0f},
         false},
        {"the three required keys",
         {{"Enabled", "0"}, {"AverageFrequency", "x"}, {"Worth", "1"}},
         true,
         {false, false, 0.0f, 1.0f, 10000, "", "", 0.0f},
         true},
        {"every key but Enabled",
         {{"AverageFrequency", "1"}, {"Worth", "1"}, {"ResolveValue", "5"}},
         true,
         {false, false, 1.0f, 1.0f, 5, "", "", 0.0f},
         false},
        {"a key without its attribute counts as missing",
         {{"Worth", "3"}, {"AverageFrequency", "3"}},
         false,
         {true, true, 3.0f, 3.0f, 2500, "SV_START", "SV_END", 30.0f},
         false},
    };
    for (const Case& c : cases)
    {
        ProbeEvent event;
        // An ASSERT, because without the full first load the comparison after the second one would
        // say nothing about the reset flag.
        ASSERT_TRUE(event.LoadParameters(Element(kAllKeys).Get(), true)) << c.what;
        ExpectFields(event, loaded, c.what + " (before)");
        EXPECT_EQ(event.LoadParameters(Element(c.keys).Get(), c.reset), c.result) << c.what;
        ExpectFields(event, c.want, c.what);
    }
    // "Enabled" is an integer above 0 (the child "NoValue" has no attribute)
    ProbeEvent event;
    EXPECT_FALSE(event.LoadParameters(Element(Keys{{"Enabled", "1"}}).Get(), true));
    // Starts as true so that a write of false by a failed read would be noticed. A missing
    // attribute and a null element both have to return false and leave the variable as it was.
    bool untouched = true;
    EXPECT_FALSE(EFreeplayEvent::ReadBoolParameter(Element(Keys{}).Get(), "NoValue", untouched));
    EXPECT_TRUE(untouched);
    EXPECT_FALSE(EFreeplayEvent::ReadBoolParameter(nullptr, "Enabled", untouched));
}

TEST(FreeplayEventParameters, EnabledIsTrueOnlyForIntegersAboveZero)
{
    // The text is read as a leading integer: " +7x" skips the blank, takes the sign and stops at
    // x, giving 7 and so true. "0.9" stops at the point and gives 0, and "abc" gives 0 as well, so
    // both are false.
    const std::vector<std::pair<std::string, bool>> cases = {{"0", false},  {"-1", false},  {"2", true},
                                                             {"1", true},   {" +7x", true}, {"abc", false},
                                                             {"0.9", false}};
    for (const auto& [text, want] : cases)
    {
        ProbeEvent event;
        // The opposite of the expected value is set first and the load runs without reset, so the
        // right answer can only come from reading the key. The other two required keys are
        // supplied so that the call returns true, even for "abc".
        event.SetEnabled(!want);
        EXPECT_TRUE(event.LoadParameters(
            Element(Keys{{"Enabled", text}, {"AverageFrequency", "1"}, {"Worth", "1"}}).Get(), false))
            << text;
        EXPECT_EQ(event.IsEnabled(), want) << text;
    }
}

// ---- Area and position ----

class FreeplayEventWorldTest : public envtest::EnvironmentTest
{
protected:
    // The base class goes last, because the lines before it still need the scene, and the
    // controller should end while the environment it was created in is still there.
    void TearDown() override
    {
        mScene->GetMapBoundary().Clear();
        mScene->GetMapInnerBoundary().Clear();
        mFreeplay.reset();
        envtest::EnvironmentTest::TearDown();
    }
    // Adds four corners to whatever the polygon already holds, so it must be given an empty one.
    // The bounds are recalculated at the end, once all the corners are in, since Prepare takes the
    // area from them.
    static void Rectangle(EPolygon& polygon, float x0, float y0, float x1, float y1)
    {
        polygon.AddPoint(x0, y0, 0.0f, false);
        polygon.AddPoint(x1, y0, 0.0f, false);
        polygon.AddPoint(x1, y1, 0.0f, false);
        polygon.AddPoint(x0, y1, 0.0f, false);
        polygon.SetClosed(true);
        polygon.RecalcBounds();
    }
    // The order matters: the person gets its place and bounding box first and is handed to the
    // route finder last, so it is registered where it really stands. The box is in world
    // coordinates, 20 x 20 wide and 180 high; for (1000, 1000, 0) it runs from (990, 990, 0) to
    // (1010, 1010, 180).
    EPerson* AddPerson(const Vector& at, int32_t role)
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(role);
        person->SetTransformRaw(at, kit::Matrix3());
        person->ResetBoundingBox();
        person->ExtendBoundingBox(Vector(at.x - 10.0f, at.y - 10.0f, at.z, 1.0f));
        person->ExtendBoundingBox(Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
        ERouteFinder::GetInstance()->AddObject(person);
        return person;
    }

    // Created only by the tests that need a controller and null in the others. No test passes it
    // to an incident: constructing it is enough for the incidents to draw numbers from it and book
    // with it.
    std::unique_ptr<RecordingFreeplay> mFreeplay;
};

// Each side moves inwards by 1000: 0 to 10000 becomes 1000 to 9000, and 0 to 8000 becomes 1000 to
// 7000. No controller exists here, so Prepare and the position test without the flag must work
// without one.
TEST_F(FreeplayEventWorldTest, PrepareTakesTheEffectiveBoundsMovedInwardsAndTheBorderPasses)
{
    Rectangle(mScene->GetMapBoundary(), 0.0f, 0.0f, 10000.0f, 8000.0f);
    ProbeEvent event;
    event.Prepare();
    EXPECT_TRUE(event.GetAreaMin().IsNear(Vector(1000.0f, 1000.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(event.GetAreaMax().IsNear(Vector(9000.0f, 7000.0f, 0.0f), 1e-3f));

    struct Case
    {
        Vector point;
        bool allowed;
    };
    // The border itself belongs to the area: x = 1000 passes while 999.9 fails, and the far corner
    // (9000, 7000) passes while 9000.1 fails.
    const std::vector<Case> cases = {
        {Vector(1000.0f, 4000.0f, 0.0f), true},  {Vector(999.9f, 4000.0f, 0.0f), false},
        {Vector(9000.0f, 7000.0f, 0.0f), true},  {Vector(9000.1f, 4000.0f, 0.0f), false},
        {Vector(5000.0f, 999.0f, 0.0f), false},  {Vector(5000.0f, 7000.5f, 0.0f), false},
        {Vector(5000.0f, 4000.0f, -9e6f), true}, // z is not compared
    };
    for (const Case& c : cases)
        EXPECT_EQ(event.IsPositionAllowed(c.point, false), c.allowed) << c.point.x << " " << c.point.y;

    // an inner boundary of three points or more is preferred
    Rectangle(mScene->GetMapInnerBoundary(), 2000.0f, 3000.0f, 6000.0f, 7000.0f);
    // The area is computed by Prepare and then kept, so a changed boundary counts only after
    // another call. The outer boundary is still set, which shows the preference: 2000 to 6000
    // becomes 3000 to 5000, and 3000 to 7000 becomes 4000 to 6000.
    event.Prepare();
    EXPECT_TRUE(event.GetAreaMin().IsNear(Vector(3000.0f, 4000.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(event.GetAreaMax().IsNear(Vector(5000.0f, 6000.0f, 0.0f), 1e-3f));
}

TEST_F(FreeplayEventWorldTest, APointInsideABoxOutlineMustBeInsideTheBoxItself)
{
    ProbeEvent event;
    // Large enough to contain all the points below, so each result depends on the box alone.
    event.SetArea(Vector(-5000.0f, -5000.0f, 0.0f), Vector(5000.0f, 5000.0f, 0.0f));
    envtest::Shape shape;
    EPrototype* prototype = MakePrototype({shape});
    // a containment box 200 x 100 wide and 40 high around (0, 0, 20)
    const OrientedBox contvol(Vector(100, 50, 20), Vector(0, 0, 20), kit::Matrix3());
    prototype->SetCollisionBox(&contvol);
    EObject* box = Place(new EObject(prototype), Vector(0, 0, 0));
    // registered again now that it stands where it is placed
    ERouteFinder::GetInstance()->RemoveObject(box);
    ERouteFinder::GetInstance()->AddObject(box);
    // Proves that the outline is found whatever the height, even at z = 500. Without this guard
    // the first check below would also pass with no box registered at all.
    ASSERT_NE(ERouteFinder::GetInstance()->FindContainmentAt(Vector(50, 0, 500)), nullptr);

    // The box reaches from z = 0 to 40, so 30 is inside and 500 is not, although both points share
    // the same outline. At x = 400 the point is beyond the box's edge at 100, so there is no box
    // it would have to be inside.
    EXPECT_TRUE(event.IsPositionAllowed(Vector(50, 0, 30), false)) << "inside the box";
    EXPECT_FALSE(event.IsPositionAllowed(Vector(50, 0, 500), false)) << "inside the outline, above the box";
    EXPECT_TRUE(event.IsPositionAllowed(Vector(400, 0, 500), false)) << "outside every outline";
    ERouteFinder::GetInstance()->RemoveObject(box);
}

TEST_F(FreeplayEventWorldTest, TheMissionAreaIsAskedOnlyWithTheFlag)
{
    mFreeplay = std::make_unique<RecordingFreeplay>();
    ProbeEvent event;
    event.SetArea(Vector(0.0f, 0.0f, 0.0f), Vector(100.0f, 100.0f, 0.0f));
    // a freeplay without campaign areas allows every point of the area
    EXPECT_TRUE(event.IsPositionAllowed(Vector(50.0f, 50.0f, 0.0f), true));
    // The flag adds a condition and does not replace the area test: x = 150 lies beyond the limit
    // of 100 and fails even though the controller has no objection.
    EXPECT_FALSE(event.IsPositionAllowed(Vector(150.0f, 50.0f, 0.0f), true));
}

// ---- Running number, statistics and the end ----

TEST_F(FreeplayEventWorldTest, RunningNumbersComeFromTheControllersCounter)
{
    // The counter moves as follows: first draws 0, second draws 1, first draws 2 after its end,
    // and the counter stands at 3. A call that draws nothing returns 0, so a return of 0 does not
    // tell whether number 0 was given out.
    mFreeplay = std::make_unique<RecordingFreeplay>();
    ProbeEvent first;
    ProbeEvent second;
    EXPECT_EQ(first.AssignRunningNumber(), 0);
    EXPECT_TRUE(first.IsActive());
    EXPECT_EQ(first.GetRunningNumber(), 0);
    EXPECT_EQ(mFreeplay->GetNextRunningNumber(), 1);
    // still active: nothing is drawn
    EXPECT_EQ(first.AssignRunningNumber(), 0);
    EXPECT_EQ(first.GetRunningNumber(), 0);
    EXPECT_EQ(mFreeplay->GetNextRunningNumber(), 1);

    EXPECT_EQ(second.AssignRunningNumber(), 1);
    // Ending the incident sets its number back to -1, and that is what lets the next call draw a
    // fresh one.
    first.Finish(true, false);
    EXPECT_EQ(first.GetRunningNumber(), -1);
    EXPECT_EQ(first.AssignRunningNumber(), 2);

    // a number the incident kept (set before its start) stays
    ProbeEvent kept;
    kept.SetRunningNumber(40);
    // The return value is 0, not the kept 40, and the counter stays at 3; the incident still
    // becomes active.
    EXPECT_EQ(kept.AssignRunningNumber(), 0);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(kept.GetRunningNumber(), 40);
    EXPECT_EQ(mFreeplay->GetNextRunningNumber(), 3);
}

// An outcome lands in exactly one of three counts: true in started, false in attempted, or either
// one in self-booked when the flag is set beforehand. No controller is needed for this.
TEST(FreeplayEventBookkeeping, OutcomesCountAsStartedAttemptedOrSelfBooked)
{
    ProbeEvent event;
    event.RecordOutcome(true);
    event.RecordOutcome(false);
    event.RecordOutcome(false);
    EXPECT_EQ(event.GetStartedCount(), 1);
    EXPECT_EQ(event.GetAttemptCount(), 2);
    EXPECT_EQ(event.GetSelfBookedCount(), 0);

    // the flag takes the next count, whatever it is, and clears
    for (bool started : {false, true})
    {
        event.MarkSelfBooked();
        EXPECT_TRUE(event.IsSelfBooked());
        event.RecordOutcome(started);
        EXPECT_FALSE(event.IsSelfBooked());
    }
    // Both marked outcomes, one false and one true, went here, so the other two counts keep their
    // values of 1 and 2.
    EXPECT_EQ(event.GetSelfBookedCount(), 2);
    EXPECT_EQ(event.GetStartedCount(), 1);
    EXPECT_EQ(event.GetAttemptCount(), 2);
}

// Checks the order inside Finish: the active flag falls first, then the controller is told, and
// only then are the number and countdown reset. A controller may therefore still read both values
// while it books, but must not expect the incident to be active.
TEST_F(FreeplayEventWorldTest, FinishBooksOnceWithTheRunningValuesAndReturnsToIdle)
{
    mFreeplay = std::make_unique<RecordingFreeplay>();
    ProbeEvent event;
    event.SetScheduledStart(true);
    ASSERT_EQ(event.AssignRunningNumber(), 0);
    event.SetCountdown(12.0f);
    event.Finish(true, true);
    // An ASSERT, since the next line takes element 0 and an empty vector has none.
    ASSERT_EQ(mFreeplay->bookings.size(), 1u);
    const RecordingFreeplay::Booking& booking = mFreeplay->bookings[0];
    EXPECT_TRUE(booking.solved);
    EXPECT_TRUE(booking.announce);
    EXPECT_EQ(booking.number, 0);
    EXPECT_FLOAT_EQ(booking.countdown, 12.0f);
    EXPECT_FALSE(booking.active) << "the active flag is cleared before the booking";
    EXPECT_FALSE(event.IsActive());
    EXPECT_FALSE(event.IsScheduledStart());
    EXPECT_EQ(event.GetRunningNumber(), -1);
    EXPECT_FLOAT_EQ(event.GetCountdown(), -1.0f);

    // a second call clears the scheduled flag and books nothing
    event.SetScheduledStart(true);
    // The incident is idle by now, so the controller is not called again. The scheduled flag was
    // set once more just before, to show that it is cleared even on this path.
    event.Finish(false, false);
    EXPECT_EQ(mFreeplay->bookings.size(), 1u);
    EXPECT_FALSE(event.IsScheduledStart());
}

// ---- Prototype names and the person search ----

TEST_F(FreeplayEventWorldTest, PrototypeNamesAreComparedWholeIgnoringCase)
{
    struct Case
    {
        const char16_t* name;
        bool civilian;
        bool gangster;
        bool dog;
    };
    // Names close to a match guard against prefix or pattern matching: "Civil Man 01 Whit" lacks
    // one letter, and "Civil Man 05" and "Gangster 01" follow the usual form but are not accepted.
    // Upper and lower case are mixed to show that case does not count.
    const std::vector<Case> cases = {
        {u"Civil Docker 01", true, false, false},
        {u"civil man 01 white 2", true, false, false},
        {u"CIVIL WOMAN 02 RED", true, false, false},
        {u"Street Racer 03", true, false, false},
        {u"Civil Man 01 Whit", false, false, false},
        {u"Civil Man 05", false, false, false},
        {u"Gangster 04C", false, true, false},
        {u"Soldier 02", false, true, false},
        {u"Gangster 01", false, false, false},
        {u"dog 01", false, false, true},
        {u"Dog 02", false, false, false},
        {u"", false, false, false},
    };
    for (const Case& c : cases)
    {
        EPrototype prototype(EPrototype::kTypeObject, BLWString(u"mod:Prototypes"), BLWString(c.name),
                             BLWString(u"mod:Prototypes/p.k7p"));
        // Declared after the prototype it points to, so it is destroyed before it.
        EObject object(&prototype);
        const std::string what = BLWString(c.name).ToNarrow().GetText();
        EXPECT_EQ(EFreeplayEvent::IsCivilianPrototype(&object), c.civilian) << what;
        EXPECT_EQ(EFreeplayEvent::IsGangsterPrototype(&object), c.gangster) << what;
        EXPECT_EQ(EFreeplayEvent::IsDogPrototype(&object), c.dog) << what;
    }
    // An object without a prototype and a null object both have to give false.
    EObject bare;
    EXPECT_FALSE(EFreeplayEvent::IsCivilianPrototype(&bare));
    EXPECT_FALSE(EFreeplayEvent::IsDogPrototype(nullptr));
}

// The civilians after the first stand 10, 20 and 30 away and are each ruled out by a single
// property, so dropping any one of these tests in the search would return that person instead of
// null.
TEST_F(FreeplayEventWorldTest, FindPersonNearSkipsTheExcludedBoundCarriedAndOtherRoles)
{
    const Vector at(1000.0f, 1000.0f, 0.0f);
    EPerson* excluded = AddPerson(at, kPersonRoleCivilian);
    EPerson* bound = AddPerson(Vector(1010.0f, 1000.0f, 0.0f), kPersonRoleCivilian);
    // Any vehicle id will do here; -1, set at the end of the test, means that the person is free.
    bound->mLinkedVehicleId = 77;
    EPerson* carried = AddPerson(Vector(1020.0f, 1000.0f, 0.0f), kPersonRoleCivilian);
    carried->mCarried = 1;
    EPerson* withCarrier = AddPerson(Vector(1030.0f, 1000.0f, 0.0f), kPersonRoleCivilian);
    withCarrier->mCarrierId = 5;
    EPerson* gangster = AddPerson(Vector(1040.0f, 1000.0f, 0.0f), kPersonRoleGangster);
    // inside the query box but 3-D farther than the radius
    EPerson* corner = AddPerson(Vector(1045.0f, 1045.0f, 0.0f), kPersonRoleCivilian);

    // The corner person is 45 away on each axis, inside a box of 50, but the true distance is the
    // root of 4050, about 63.6, so the radius rules them out.
    EXPECT_EQ(FindPersonNear(excluded, at, 50.0f, kPersonRoleCivilian), nullptr);
    EXPECT_EQ(FindPersonNear(excluded, at, 50.0f, kPersonRoleGangster), gangster);
    EXPECT_EQ(FindPersonNear(nullptr, at, 50.0f, kPersonRoleCivilian), excluded);
    EXPECT_EQ(FindPersonNear(excluded, at, 50.0f, kPersonRoleAnimal), nullptr);
    // the radius counts: 63.6 away
    EXPECT_EQ(FindPersonNear(excluded, at, 63.0f, kPersonRoleCivilian), nullptr);
    EXPECT_EQ(FindPersonNear(excluded, at, 64.0f, kPersonRoleCivilian), corner);
    // radius 0 finds only a person standing on the position
    EXPECT_EQ(FindPersonNear(nullptr, at, 0.0f, kPersonRoleCivilian), excluded);
    // Half a unit off is already too far, although the point lies well inside the person's
    // bounding box: the distance to the position counts, not the box.
    EXPECT_EQ(FindPersonNear(nullptr, Vector(1000.5f, 1000.0f, 0.0f), 0.0f, kPersonRoleCivilian), nullptr);
    // once free, the bound person is found
    bound->mLinkedVehicleId = -1;
    // The radius of 15 reaches the bound person at 10 but not the carried one at 20.
    EXPECT_EQ(FindPersonNear(excluded, at, 15.0f, kPersonRoleCivilian), bound);
}

// ---- Save record ----

TEST_F(FreeplayEventWorldTest, TheSaveRecordComesBackAndAShortRecordChangesNothing)
{
    // The source gets values unlike those of a new incident, so a member left out of the record
    // shows after loading. The outcomes give 1 started, 2 attempted and 1 self-booked, and the
    // last mark is left unused so that the flag itself is saved as set.
    mFreeplay = std::make_unique<RecordingFreeplay>();
    ProbeEvent source;
    ASSERT_TRUE(source.LoadParameters(Element(kAllKeys).Get(), true));
    source.SetTextId(BLWString(u"ID_FREEPLAY_EVENT_PROBE"));
    source.SetArea(Vector(1.5f, 2.5f, 3.5f, 9.0f), Vector(400.0f, 500.0f, 600.0f, 9.0f));
    source.RecordOutcome(true);
    source.RecordOutcome(false);
    source.RecordOutcome(false);
    source.MarkSelfBooked();
    source.RecordOutcome(false);
    source.MarkSelfBooked();
    source.SetScheduledStart(true);
    source.SetRepeatKeyWithTextId(true);
    // Starting at 6 keeps the saved number apart from both the idle -1 and a fresh counter's 0.
    mFreeplay->SetNextRunningNumber(6);
    ASSERT_EQ(source.AssignRunningNumber(), 6);
    source.SetCountdown(42.5f);

    // Shared by the file and the memory archive, so both forms must bring back the same state. The
    // area was set with 9 as its fourth component, and a loaded one has 1.
    const auto expectLoaded = [&](ProbeEvent& loaded, const std::string& what)
    {
        EXPECT_EQ(loaded.GetTextId(), BLWString(u"ID_FREEPLAY_EVENT_PROBE")) << what;
        EXPECT_EQ(loaded.GetClassName(), BLWString(u"EFPProbe")) << what;
        ExpectFields(loaded, FieldsOf(source), what);
        EXPECT_TRUE(loaded.GetAreaMin().IsNear(Vector(1.5f, 2.5f, 3.5f), 0.0f)) << what;
        EXPECT_TRUE(loaded.GetAreaMax().IsNear(Vector(400.0f, 500.0f, 600.0f), 0.0f)) << what;
        EXPECT_FLOAT_EQ(loaded.GetAreaMin().w, 1.0f) << "the fourth component is not stored";
        EXPECT_EQ(loaded.GetStartedCount(), 1) << what;
        EXPECT_EQ(loaded.GetAttemptCount(), 2) << what;
        EXPECT_EQ(loaded.GetSelfBookedCount(), 1) << what;
        EXPECT_TRUE(loaded.IsSelfBooked()) << what;
        EXPECT_TRUE(loaded.IsActive()) << what;
        EXPECT_EQ(loaded.GetRunningNumber(), 6) << what;
        EXPECT_TRUE(loaded.IsScheduledStart()) << what;
        EXPECT_FLOAT_EQ(loaded.GetCountdown(), 42.5f) << what;
        EXPECT_TRUE(loaded.IsRepeatKeyWithTextId()) << what;
    };
    // a save game's file archive
    const std::string record = SaveRecordOf(source);
    {
        ProbeEvent loaded;
        ASSERT_TRUE(ReadSaveRecord(loaded, record));
        expectLoaded(loaded, "file");
    }
    // The record of an untouched incident, with its texts empty, gives a length to cut from that
    // is shorter than the source's record.
    const std::string empty = [this]
    {
        ProbeEvent blank;
        return SaveRecordOf(blank);
    }();
    // The cuts near the end matter most: almost every value can still be read, yet none may be
    // taken over. Loading therefore has to read the whole record before it changes the incident.
    for (size_t cut : {empty.size() - 1, record.size() / 2, record.size() - 5, record.size() - 1})
    {
        ProbeEvent loaded;
        // 3 is neither the initial -1 nor the saved 42.5, so both a reset and a partial load would
        // be noticed.
        loaded.SetCountdown(3.0f);
        EXPECT_FALSE(ReadSaveRecord(loaded, record.substr(0, cut))) << cut;
        EXPECT_TRUE(loaded.GetTextId().IsEmpty()) << cut;
        EXPECT_FALSE(loaded.IsEnabled()) << cut;
        EXPECT_FLOAT_EQ(loaded.GetCountdown(), 3.0f) << cut;
    }
    {
        EMemoryArchive written;
        ASSERT_TRUE(source.SerializeTo(&written));
        EMemoryArchive read(*written.GetStream());
        ProbeEvent loaded;
        ASSERT_TRUE(loaded.SerializeFrom(&read));
        expectLoaded(loaded, "memory");
    }

    EMemoryArchive good;
    ASSERT_TRUE(source.SerializeTo(&good));
    const int32_t bits = good.GetSize();
    // The archive's size is in bits, so the byte count is rounded up: 13 bits need (13 + 7) / 8 =
    // 2 bytes.
    std::vector<uint8_t> bytes(static_cast<size_t>((bits + 7) / 8));
    good.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    // These cuts are in bits, so a record can also end in the middle of a byte. They run from an
    // empty archive to one that lacks only its last bit, and each must fail.
    for (int32_t cut : {0, 8, 100, bits / 2, bits - 8, bits - 1})
    {
        EMemoryArchive truncated;
        truncated.AppendBits(bytes.data(), cut);
        EMemoryArchive read(*truncated.GetStream());
        ProbeEvent loaded;
        loaded.SetCountdown(3.0f);
        EXPECT_FALSE(loaded.SerializeFrom(&read)) << cut;
        EXPECT_EQ(loaded.GetClassName(), BLWString(u"EFPProbe")) << cut;
        EXPECT_TRUE(loaded.GetTextId().IsEmpty()) << cut;
        EXPECT_FALSE(loaded.IsEnabled()) << cut;
        EXPECT_EQ(loaded.GetRunningNumber(), -1) << cut;
        EXPECT_FLOAT_EQ(loaded.GetCountdown(), 3.0f) << cut;
    }
}

} // namespace freeplayeventtest
