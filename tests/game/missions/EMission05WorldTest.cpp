// Mission 5's world script on a small harbour made in the test: the sinking
// ship and the jumps of its persons, the boats the whirlpool sinks one per
// tick with everyone aboard, the rotation steps of a sinking boat, the ends
// of the whirlpool's paths, the ramming and the rammed boat, the high-rise
// fires and the rain. The units run their own action lists; the mission's
// tick runs as the controller runs it.

#include "../map/AreaTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "MissionFrames.h"
#include "audio/EMusicManager.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EAchievements.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/EMission05.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/ObjectFlags.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "platform/kit/KitMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace mission05worldtest
{

using missiontest::Text;

// Each test puts its named actors into the scene first and calls Started() after that, because the
// mission collects what it needs by then: the high-rise test finds mHighrisePersons filled before
// a single tick. Tests then write the mission's own members, such as mShipSinking or
// mSinkingBoats, to jump straight to the phase they examine instead of playing up to it.
class Mission05WorldTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        // Block() names this model in its prototypes, so the file has to exist before the first
        // block loads it.
        WriteData("Models/Objects/block.model", prototest::BoxGltf(100.0f, 100.0f, 100.0f));
        // The display is set on the class, not on one mission, and the lambda writes into this
        // fixture's mHints. TearDown has to take it away again, or a later hint would write into a
        // destroyed fixture.
        EMission::SetHintDisplay([this](const BLWString& textId, const BLWString&)
                                 { mHints.push_back(Text(textId)); });
        EMusicManager::Create();
        EAchievements::Create();
        EVoiceTable::Create();
        mGame = StartGame(0);
    }
    void TearDown() override
    {
        // The mission goes first, while the voice table, the achievements and the music manager
        // created in SetUp still exist; these then go in the reverse order of their creation.
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        EVoiceTable::Destroy();
        EAchievements::Destroy();
        EMusicManager::Destroy();
        EMission::SetHintDisplay(nullptr);
        AreaTest::TearDown();
    }

    // ---- The harbour
    // An object with a block model 100 units high and fire children with
    // the outer radii given.
    template <typename T>
    T* Block(const char16_t* name, float x, float y, std::initializer_list<float> fireRadii = {})
    {
        // The kind is settled by the template argument: EHouse gives a house prototype, any other
        // T a plain object prototype. The prototype's kind and the class of the actor built from
        // it must agree.
        const int32_t kind = std::is_same_v<T, EHouse> ? EPrototype::kTypeHouse : EPrototype::kTypeObject;
        auto prototype = std::make_unique<EPrototype>(kind, BLWString(u""), BLWString(u"Block"),
                                                      BLWString(u"mod:Prototypes/Objects/Block.k7p"));
        prototype->mModelName = BLWString(u"mod:Models/Objects/block.model");
        // Fire children are numbered from 1 in the order of the radii, so mFireObjects[2] in a
        // test with three radii belongs to the last one given.
        int32_t id = 1;
        for (float radius : fireRadii)
        {
            auto child = std::make_unique<EPrototypeFireChild>(BLWString(u"fire"), kit::Vector(0, 0, 20),
                                                               10.0f, radius, BLString("Wood"));
            child->mId = id++;
            prototype->AddFireChild(std::move(child));
        }
        // The object takes a raw pointer to the prototype. Moving the unique_ptr into mPrototypes
        // on the next line leaves the prototype at its address, and so does any later growth of
        // the vector.
        T* object = new T(prototype.get());
        mPrototypes.push_back(std::move(prototype));
        object->SetPosition(kit::Vector(x, y, 0.0f));
        mScene->AddActor(object, false);
        object->LoadModel(static_cast<const char*>(nullptr));
        object->SetName(BLWString(name));
        return object;
    }
    // The height matters for whoever stands on a block: blocks are 100 units high, so z = 100 puts
    // a person on the deck or the roof and the default 0 on the ground beside it.
    EPerson* Person(const char16_t* name, float x, float y, float z = 0.0f,
                    int32_t role = kPersonRoleCivilian)
    {
        auto* person = new EPerson();
        person->SetRole(role);
        mScene->AddActor(person, false);
        person->SetName(BLWString(name));
        person->SetPosition(kit::Vector(x, y, z));
        return person;
    }
    // Being a diver is a mark on the role, not on the person, so the squad role has to be set
    // before the mark can be put on it.
    EPerson* Diver(float x, float y)
    {
        EPerson* diver = Person(u"diver", x, y, 0.0f, kPersonRoleSquad);
        diver->GetRole()->mIsDiver = 1;
        return diver;
    }
    // The two seats and two transport places let a test put people aboard with AddPassenger and
    // AddTransported. A kind of 0 serves for vehicles that are neither a fire boat nor a rescue
    // boat, such as the colliding ship.
    EVehicle* Vehicle(const char16_t* name, int32_t kind, float x, float y)
    {
        auto* vehicle = new EVehicle();
        mScene->AddActor(vehicle, false);
        vehicle->SetName(BLWString(name));
        vehicle->SetFunctionType(kind);
        vehicle->SetPosition(kit::Vector(x, y, 0.0f));
        vehicle->SetNumSeats(2, true);
        vehicle->SetNumTransportPlaces(2, true);
        return vehicle;
    }
    // A boat standing free in the water at that height.
    EVehicle* SinkingBoat(float height, const kit::Vector& euler = kit::Vector(0, 0, 0))
    {
        // All boats made here share one name and one position, so tests tell them apart by
        // identifier. The angles are in degrees.
        EVehicle* boat = Vehicle(u"fmb", EMission05::kRescueBoat, 8000.0f, 8000.0f);
        boat->SetPlacement(EGenericObject::kPlacementFree);
        boat->SetHeightOffset(height);
        boat->SetRotation(kit::EulerToMatrix(euler));
        return boat;
    }
    // The outline is a square of 400 units with its low corner at (x, y), not its centre:
    // Area(u"strudel", 8000, 8000) reaches from 8000 to 8400 on both axes. Tests that measure
    // distances ask for GetCenter().
    EVirtualObject* Area(const char16_t* name, float x, float y)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        EPolygon outline;
        Square(outline, x, y, x + 400.0f, y + 400.0f);
        area->SetOutline(outline);
        return area;
    }
    // The path gets a name and no nodes. That is enough because the tests call OnPathEndReached
    // themselves, and the mission's answer differs by the name of the path.
    EPath* Path(const char16_t* name)
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        return path;
    }

    // Brings a new mission to the point where play begins. The flight loop is limited to 2000
    // steps of 0.05 seconds, 100 seconds of flight, so a path that never ended would fail the
    // check below instead of hanging the test. Hints shown up to here are dropped, which lets
    // HintCount() start at zero.
    EMission05& Started()
    {
        mMission = new EMission05();
        mGame->SetMission(mMission);
        mMission->Start();
        // the opening flight flies to its end into the objectives
        for (int32_t frame = 0; frame < 2000 && mScene->IsCameraPathPlaying(); ++frame)
            mScene->UpdateCamera(0.05f);
        // An EXPECT, since the fatal ASSERT forms return without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(mMission->mObjectivesCreated);
        mHints.clear();
        return *mMission;
    }
    // One tick of the controller: the clock, then the mission.
    void Tick(EMission05& mission)
    {
        // No action list is updated here. What the mission pushes onto a unit during a tick
        // therefore stays in its queue, where ActionAt() can examine it; Act() is the step that
        // carries it out.
        mGame->GetClock().Tick();
        mission.Tick();
    }
    // The unit carries out its actions for that many ticks.
    void Act(EGenericObject& unit, int32_t ticks)
    {
        // Ends early once the queue is empty. The clock advances but the mission does not tick, so
        // waits run out without the ship sinking further or a fade going on in the meantime.
        for (int32_t k = 0; k < ticks && unit.HasActions(); ++k)
        {
            mGame->GetClock().Tick();
            unit.GetActionList().Update();
        }
    }
    // Gives the class name, and for a tag action the tag's text after a space, as in "EActionTag
    // jumpIntoWater". A place without an action gives an empty string, so a comparison fails with
    // a readable message instead of a crash.
    static std::string ActionAt(EGenericObject& unit, int32_t index)
    {
        const EAction* action = unit.GetActionList().GetAt(index);
        if (action == nullptr)
            return "";
        std::string name = action->GetClassName();
        if (const auto* tag = dynamic_cast<const EActionTag*>(action))
            name += std::string(" ") + tag->GetTag().GetText();
        return name;
    }
    int32_t HintCount(const char* hint) const
    {
        return static_cast<int32_t>(std::count(mHints.begin(), mHints.end(), hint));
    }
    // Reads any of the three angles despite its name: axis 0 is x, 1 is y, anything else z. Angles
    // above 180 are brought below zero, so 355 reads as -5 and a small step across zero does not
    // look like a whole turn.
    static float SignedYaw(const EGenericObject& object, int32_t axis)
    {
        const kit::Vector angles = kit::MatrixToEuler(object.GetRotation());
        const float value = axis == 0 ? angles.x : axis == 1 ? angles.y : angles.z;
        return value > 180.0f ? value - 360.0f : value;
    }

    // Obtained from StartGame() anew for each test.
    QOR::Game* mGame = nullptr;
    // The mission last made by Started(). It is handed to the game with SetMission and the fixture
    // never deletes it; a test with several cases replaces it in every round.
    EMission05* mMission = nullptr;
    std::vector<std::string> mHints;
    // Keeps the prototypes alive until the fixture itself is destroyed, which is after TearDown,
    // because the blocks in the scene were built from raw pointers to them.
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

// ---- The sinking ship ----

TEST_F(Mission05WorldTest, TheShipsPersonsWaitTheirTurnThenJumpUnlessTheirActionHoldsThem)
{
    struct Case
    {
        const char* what;
        bool interruptible;
        std::vector<std::string> expected;
    };
    // Both cases expect the same two names, but the wait is a different one: the mission's own
    // when the person was free, the one pushed by the test when it was held. The duration checked
    // further down tells them apart.
    const Case cases[] = {
        {"free to turn", true, {"EActionWait", "EActionTag jumpIntoWater"}},
        // the held action stays, the tag follows it without the wait
        {"held by its action", false, {"EActionWait", "EActionTag jumpIntoWater"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        Block<EObject>(u"sinkingShip", 3000, 1000);
        Area(u"jump2", 9000, 8000);
        EPerson* second = Person(u"SCHIFFertrunkener2", 3050, 1050, 100.0f);
        // Stands 2000 units to the side of the ship and on the ground, so the name alone would
        // qualify this person for the jump but the place does not.
        EPerson* beside = Person(u"SCHIFFertrunkener3", 5000, 1050, 0.0f);
        EActionWait* held = second->PushAction<EActionWait>(0, 50.0f);
        ASSERT_NE(held, nullptr);
        held->SetInterruptible(c.interruptible);
        EMission05& m = Started();
        // Set after Started(), so the very next tick is the first one of the sinking and has to
        // hand out the jumps.
        m.mShipSinking = true;
        Tick(m);
        EXPECT_TRUE(m.mShipPersonsJumping);
        ASSERT_EQ(second->GetActionCount(), static_cast<int32_t>(c.expected.size()));
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(ActionAt(*second, static_cast<int32_t>(k)), c.expected[k]);
        const auto* wait = dynamic_cast<const EActionWait*>(second->GetActionList().GetAt(0));
        ASSERT_NE(wait, nullptr);
        // For a free person, 2.5 seconds is the wait the mission gave in place of the 50; for a
        // held one the 50 seconds are still there untouched.
        EXPECT_FLOAT_EQ(wait->GetDuration(), c.interruptible ? 2.5f : 50.0f);
        // off the deck: nothing to jump from
        EXPECT_FALSE(beside->HasActions());

        // a stroller's stop at a waiting point on the deck takes neither
        // the wait nor the jump: its turn is refused, its pause queues last
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        point->SetPosition(second->GetPosition());
        // The point lies exactly where the person stands, well inside its radius, so the stop is
        // not turned down for distance and its effect on the queue is what gets tested.
        point->SetRadius(300.0f);
        point->SetDirection(kit::Vector(1.0f, 0.0f, 0.0f));
        point->SetActive(true);
        ASSERT_TRUE(second->GetRole()->StopAtWaitingPoint(0));
        ASSERT_GE(second->GetActionCount(), 2);
        EXPECT_EQ(ActionAt(*second, 0), "EActionWait");
        EXPECT_EQ(ActionAt(*second, 1), "EActionTag jumpIntoWater");
        // the wait over, the tag at the head still holds against the stop
        second->GetActionList().RemoveHead();
        point->SetPosition(second->GetPosition() + kit::Vector(100.0f, 0.0f, 0.0f));
        // The role remembers the point and the position of its last stop. Both are reset to values
        // that fit no stop here, so that the second try is not dismissed as a repetition of the
        // first.
        second->GetRole()->mWaitingPointId = -1;
        second->GetRole()->mLastStopPosition = kit::Vector(-9000.0f, 0.0f, 0.0f);
        second->GetRole()->StopAtWaitingPoint(0);
        EXPECT_EQ(ActionAt(*second, 0), "EActionTag jumpIntoWater");
    }
}

// The lifted person is known to the mission by mLiftedPersonId alone; name, place and placement
// are like those of the one who stays.
TEST_F(Mission05WorldTest, TheLiftedPersonNeitherJumpsNorSinksWhileTheOthersGoDownWithTheShip)
{
    EObject* ship = Block<EObject>(u"sinkingShip", 3000, 1000);
    Area(u"jump1", 9000, 8000);
    EPerson* lifted = Person(u"SCHIFFertrunkener1", 3020, 1020, 100.0f);
    EPerson* staying = Person(u"SCHIFFertrunkener3", 3060, 1060, 100.0f);
    // they stand on the deck, placed on what is under them
    for (EPerson* person : {lifted, staying})
        person->SetPlacement(EGenericObject::kPlacementFaceOnGround);
    EMission05& m = Started();
    m.mLiftedPersonId = lifted->GetId();
    m.mShipSinking = true;
    // Read after the start and before the first tick, so the later comparison shows what the
    // sinking did and not what the start may have changed.
    const int32_t liftedPlacement = lifted->GetPlacement();
    Tick(m);
    EXPECT_FALSE(lifted->HasActions());
    EXPECT_EQ(ActionAt(*staying, 1), "EActionTag jumpIntoWater");
    // One tick's descent: the speed is per second and is scaled by the length of a tick. The ship
    // began at an offset of 0, so after one tick it stands at exactly minus this step.
    const float step = TickSeconds() * m.mShipSinkingSpeed;
    EXPECT_FLOAT_EQ(ship->GetHeightOffset(), -step);

    // the second tick lowers who still stands on the deck
    Tick(m);
    EXPECT_EQ(staying->GetPlacement(), EGenericObject::kPlacementFree);
    // Two ticks have passed, but one step has come off the deck height of 100: in the first tick
    // the person was given the jump, and the lowering began with the second.
    EXPECT_FLOAT_EQ(staying->GetHeightOffset(), 100.0f - step);
    EXPECT_EQ(lifted->GetPlacement(), liftedPlacement);
    EXPECT_FALSE(lifted->HasActions());
}

TEST_F(Mission05WorldTest, TheShipSinksToItsDepthStopsItsEffectsAndDropsItsObjective)
{
    EObject* ship = Block<EObject>(u"sinkingShip", 3000, 1000);
    Block<EObject>(u"schiffeffekt", 4000, 1000);
    EMission05& m = Started();
    // Checked beforehand, so that the null result at the end means the objective was removed and
    // not that it was never there.
    ASSERT_TRUE(m.GetObjectives().Find(BLString("M05_OBJECTIVE_05")) != nullptr);
    m.mShipSinking = true;
    // Setting the height by hand saves the long descent. From here one tick is enough to stop the
    // effects, while the ship is still sinking.
    ship->SetHeightOffset(-1099.5f);
    Tick(m);
    EXPECT_TRUE(m.mShipEffectsStopped);
    ship->SetHeightOffset(-1250.0f);
    Tick(m);
    EXPECT_FALSE(m.mShipSinking);
    EXPECT_TRUE(m.mShipSunk);
    EXPECT_EQ(m.GetObjectives().Find(BLString("M05_OBJECTIVE_05")), nullptr);
    // The tick that finds the depth reached ends the sinking without lowering the ship once more,
    // so the offset stays at the value set.
    EXPECT_FLOAT_EQ(ship->GetHeightOffset(), -1250.0f);
}

// ---- Boats sinking in the whirlpool ----

TEST_F(Mission05WorldTest, OneWhirlpoolBoatReachesTheBottomPerTickWithEveryoneAboard)
{
    Area(u"strudel", 8000, 8000);
    EVehicle* first = SinkingBoat(-1150.0f);
    EVehicle* second = SinkingBoat(-1200.0f);
    EVehicle* third = SinkingBoat(-100.0f);
    EPerson* civilian = Person(u"passenger", 0, 0);
    EPerson* diver = Diver(0, 0);
    // The diver is hurt before the mission exists, so this injury enters none of its counters.
    diver->Injure(0, true, -1);
    ASSERT_TRUE(first->AddPassenger(civilian));
    ASSERT_TRUE(first->AddTransported(diver));
    // The identifiers are kept because the tick destroys the boats and the people aboard; after
    // that the pointers must not be used, and a lookup by identifier has to give null.
    const int32_t firstId = first->GetId();
    const int32_t civilianId = civilian->GetId();
    const int32_t secondId = second->GetId();
    EMission05& m = Started();
    // The order counts. The first two are already at or below the bottom and the third is far
    // above it, so each of the first two ticks ends at the boat it removes and does not get to the
    // third.
    m.mSinkingBoats = {firstId, secondId, third->GetId()};
    const int32_t aliveBefore = m.mDiversAlive;

    Tick(m);
    EXPECT_EQ(mScene->GetVehicle(firstId), nullptr);
    EXPECT_EQ(mScene->GetPerson(civilianId), nullptr);
    EXPECT_EQ(m.mSinkingBoats.size(), 2u);
    // the boats behind the one that ended wait for the next tick
    EXPECT_FLOAT_EQ(third->GetHeightOffset(), -100.0f);
    EXPECT_EQ(m.GetCounter("Burnt Vehicles"), 1);
    EXPECT_EQ(m.GetCounter("Civil deaths"), 1);
    EXPECT_EQ(m.GetCounter("Civil injuries"), 1);
    // the diver was hurt before: a death, no second injury
    EXPECT_EQ(m.GetCounter("Squad deaths"), 1);
    EXPECT_EQ(m.GetCounter("Squad injuries"), 0);
    // One civilian and one diver make two deaths in the common counter, beside the one in each
    // group's own. Both also count once as lost in the water and once in the correction counter.
    EXPECT_EQ(m.GetCounter("Person deaths"), 2);
    EXPECT_EQ(m.mDiversAlive, aliveBefore - 1);
    EXPECT_EQ(m.mLostInWater, 2);
    EXPECT_EQ(m.GetCorrectionCounter(), 2);

    Tick(m);
    EXPECT_EQ(mScene->GetVehicle(secondId), nullptr);
    EXPECT_FLOAT_EQ(third->GetHeightOffset(), -100.0f);
    Tick(m);
    // With both finished boats out of the list, the third tick reaches this one and lowers it by a
    // single step. It does not catch up on the two ticks it waited.
    EXPECT_FLOAT_EQ(third->GetHeightOffset(), -100.0f - m.mBoatSinkingSpeed * TickSeconds());
    EXPECT_EQ(m.GetCounter("Burnt Vehicles"), 2);
}

// After each step the angle is cut to a whole number toward zero. With a positive step below one
// degree, 30.6 becomes 30 and stays there, since 30 and a fraction is cut back to 30. A negative
// angle gains almost a degree per tick instead: -5 plus the fraction is -4.9 and something, cut to
// -4, then -3.
TEST_F(Mission05WorldTest, SmallRotationStepsTruncateTowardZero)
{
    struct Case
    {
        const char* what;
        kit::Vector start;
        float yawAfterOne;
        float yawAfterTwo;
        float rollAfterTwo;
    };
    // the rotation step of 0.5 degrees a second stays below a degree a tick
    const Case cases[] = {
        {"a positive angle settles on its whole degree", kit::Vector(30.6f, 0, 12.0f), 30.0f, 30.0f, 12.0f},
        {"a negative angle steps to 0", kit::Vector(-5.0f, 0, -3.0f), -4.0f, -3.0f, -1.0f},
        {"whole turns keep the sign", kit::Vector(-179.0f, 0, 0), -178.0f, -177.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EVehicle* boat = SinkingBoat(-100.0f, c.start);
        EMission05& m = Started();
        m.mSinkingBoats = {boat->GetId()};
        Tick(m);
        EXPECT_NEAR(SignedYaw(*boat, 0), c.yawAfterOne, 0.01f);
        Tick(m);
        EXPECT_NEAR(SignedYaw(*boat, 0), c.yawAfterTwo, 0.01f);
        EXPECT_NEAR(SignedYaw(*boat, 2), c.rollAfterTwo, 0.01f);
        // The pitch is not cut to whole degrees: two ticks give exactly twice the small step,
        // downward.
        EXPECT_NEAR(SignedYaw(*boat, 1), -2.0f * m.mBoatPitchSpeed * TickSeconds(), 0.01f);
    }
}

TEST_F(Mission05WorldTest, ASinkingBoatsPitchStopsAtNinetyDegreesDown)
{
    EVehicle* boat = SinkingBoat(-100.0f, kit::Vector(0, -89.95f, 0));
    EMission05& m = Started();
    // At 10 degrees a second one tick turns the boat further than the 0.05 degrees left, so
    // without the stop it would tip past the vertical.
    m.mBoatPitchSpeed = 10.0f;
    m.mSinkingBoats = {boat->GetId()};
    Tick(m);
    // The direction is checked and not the angle, because at ninety degrees of pitch the other two
    // Euler angles are no longer unique and reading them back could give different values for the
    // same position.
    const kit::Vector forward = boat->GetDirection();
    // straight down, not over the top
    EXPECT_NEAR(forward.z, 1.0f, 1e-3f) << forward.x << " " << forward.y;
}

// ---- The whirlpool's pull ----

TEST_F(Mission05WorldTest, TheWhirlpoolCapturesWhatIsInsideAndDrawsInWhatIsNear)
{
    struct Case
    {
        const char* what;
        bool diver;
        float distance;
        bool captured;
        bool drifts;
    };
    const Case cases[] = {
        {"a boat inside is captured", false, 500.0f, true, false},
        {"a boat near drifts in", false, 1000.0f, false, true},
        {"a boat far off stays", false, 2000.0f, false, false},
        {"a diver inside is captured", true, 500.0f, true, false},
        {"a diver near drifts in", true, 1000.0f, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        mHints.clear();
        const kit::Vector centre = Area(u"strudel", 8000, 8000)->GetCenter();
        // The unit is moved off the centre along x alone, so c.distance is its full distance on
        // the ground and a drift toward the centre shows in x and nowhere else.
        const float x = centre.x + c.distance;
        EGenericObject* unit = nullptr;
        if (c.diver)
            unit = Diver(x, centre.y);
        else
            unit = Vehicle(u"fmb", EMission05::kRescueBoat, x, centre.y);
        unit->SetPosition(kit::Vector(x, centre.y, centre.z));
        // Placement and commandability get known values first, so that free placement and the loss
        // of command afterwards can be put down to the capture.
        unit->SetPlacement(EGenericObject::kPlacementTerrain);
        unit->SetCommandable(true, 0);
        EMission05& m = Started();
        // A boat has to be in mWhirlExposed for the whirlpool to be tried on it here, while the
        // diver is affected without being entered.
        if (!c.diver)
            m.mWhirlExposed = {unit->GetId()};
        Tick(m);
        EXPECT_EQ(unit->GetPlacement() == EGenericObject::kPlacementFree, c.captured);
        EXPECT_EQ(unit->GetCommandable() == 0, c.captured);
        // Capture takes command away from both, but the blocked flag goes to divers and not to
        // boats.
        EXPECT_EQ(unit->HasFlags(kObjectFlagBlocked), c.captured && c.diver);
        // boats drift by the speed a second, divers by it a tick
        const float drift = c.drifts ? (c.diver ? m.mDriftSpeed : m.mDriftSpeed * TickSeconds()) : 0.0f;
        EXPECT_NEAR(unit->GetPosition().x, x - drift, 1e-3f);
        if (!c.diver)
        {
            EXPECT_EQ(HintCount("HINT_M05_11"), c.captured ? 1 : 0);
            EXPECT_EQ(HintCount("HINT_M05_10"), c.drifts ? 1 : 0);
        }
    }
}

// ---- Path ends ----

TEST_F(Mission05WorldTest, WhoReachesTheWhirlpoolsEndIsLostByWhatTheyWere)
{
    struct Case
    {
        const char* what;
        bool diver;
        int32_t role;
        int32_t diversLost;
        int32_t lostInWater;
        // Null means that no death counter may move: the gangster is lost in the water and yet
        // leaves "Person deaths" at 0.
        const char* deaths;
    };
    const Case cases[] = {
        {"a diver counts as a diver lost", true, kPersonRoleSquad, 1, 0, "Squad deaths"},
        {"a drowning person is lost in the water", false, kPersonRoleDrowning, 0, 1, "Civil deaths"},
        {"a gangster counts nothing by role", false, kPersonRoleGangster, 0, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mScene->Clear();
        EPath* whirl = Path(u"STRUDEL");
        EPerson* person = c.diver ? Diver(0, 0) : Person(u"ertrunkener01", 0, 0, 0.0f, c.role);
        EMission05& m = Started();
        // Compared as a difference. The correction rises by one for a person lost in the water and
        // stays as it was for a diver, who is counted in mDiversLostInWhirl instead.
        const int32_t correction = m.GetCorrectionCounter();
        EXPECT_EQ(m.OnPathEndReached(whirl, person), 1);
        EXPECT_EQ(m.mDiversLostInWhirl, c.diversLost);
        EXPECT_EQ(m.mLostInWater, c.lostInWater);
        EXPECT_EQ(m.GetCorrectionCounter(), correction + c.lostInWater);
        // The life states are ordered, so this accepts injured and anything worse.
        EXPECT_GE(person->mLifeState, kPersonInjured);
        EXPECT_TRUE(std::find(m.mDivers.begin(), m.mDivers.end(), person->GetId()) == m.mDivers.end());
        EXPECT_EQ(m.GetCounter("Person deaths"), c.deaths != nullptr ? 1 : 0);
        if (c.deaths != nullptr)
        {
            EXPECT_EQ(m.GetCounter(c.deaths), 1);
        }
    }
}

// The return value tells how the mission dealt with the arrival: 0 when a unit was merely blocked
// or the path meant nothing for it, 3 when a boat was handed over to sinking.
TEST_F(Mission05WorldTest, TheOtherPathEndsLeadIntoTheWhirlpoolAndSinkTheBoats)
{
    EPath* drowningPath = Path(u"ertrunkener04");
    EPath* good = Path(u"GUT02");
    EPath* boatPath = Path(u"strudel_FMB");
    EPath* collision = Path(u"kollisionsschiff");
    EPath* other = Path(u"harbour");
    EHouse* houseB2 = Block<EHouse>(u"hochhausbpart2", 5000, 5000, {50.0f, 50.0f, 50.0f});
    EPerson* drowning = Person(u"ertrunkener04", 0, 0, 0.0f, kPersonRoleDrowning);
    EVehicle* exposed = Vehicle(u"fmb", EMission05::kRescueBoat, 0, 0);
    EVehicle* stranger = Vehicle(u"flb", EMission05::kFireBoat, 0, 0);
    ASSERT_EQ(houseB2->mFireObjects.size(), 3u);
    // the last fire has no reach
    EFireObject* reachless = EActor::AsFireObject(houseB2->mFireObjects[2]);
    // Without reach the third fire is no candidate, although it comes last. This separates "the
    // last fire" from "the last fire with a reach".
    reachless->SetInnerRadius(0.0f);
    reachless->SetOuterRadius(0.0f);
    EMission05& m = Started();
    m.mWhirlExposed = {exposed->GetId()};

    EXPECT_EQ(m.OnPathEndReached(drowningPath, drowning), 0);
    EXPECT_TRUE(drowning->HasFlags(kObjectFlagBlocked));
    EXPECT_EQ(m.OnPathEndReached(good, stranger), 0);
    EXPECT_TRUE(stranger->HasFlags(kObjectFlagBlocked));
    // The stranger runs the same path first and gets 0, because it is not among the exposed boats.
    // The exact comparison of mSinkingBoats below shows that it was not entered there either.
    EXPECT_EQ(m.OnPathEndReached(boatPath, stranger), 0);
    EXPECT_EQ(m.OnPathEndReached(boatPath, exposed), 3);
    EXPECT_TRUE(m.mWhirlExposed.empty());
    EXPECT_EQ(m.mSinkingBoats, std::vector<int32_t>{exposed->GetId()});
    EXPECT_EQ(m.OnPathEndReached(other, drowning), 0);

    // the colliding ship's path end sets the house part on fire: its last
    // fire with a reach
    EXPECT_EQ(m.OnPathEndReached(collision, stranger), 0);
    std::vector<std::pair<float, bool>> fires;
    for (EActor* actor : houseB2->mFireObjects)
        fires.emplace_back(EActor::AsFireObject(actor)->GetOuterRadius(),
                           EActor::AsFireObject(actor)->IsFireBurning());
    // Exactly one fire burns, the middle one; the first has the same radius but is passed over
    // because a later one qualifies.
    EXPECT_EQ(fires, (std::vector<std::pair<float, bool>>{{50.0f, false}, {50.0f, true}, {0.0f, false}}));
}

// ---- Ramming ----

TEST_F(Mission05WorldTest, TheCollidingShipRamsTheFirstBoatInItsWayAndTheBoatSinks)
{
    struct Case
    {
        int32_t kind;
        float seconds;
        float depth;
        float speed;
    };
    // The kind of boat decides everything that follows: a fire boat takes 3 seconds to be rammed,
    // goes down to -1350 at 15 units a second, a rescue boat takes 1 second and goes to -1150 at
    // 10.
    const Case cases[] = {{EMission05::kFireBoat, 3.0f, -1350.0f, 15.0f},
                          {EMission05::kRescueBoat, 1.0f, -1150.0f, 10.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        mScene->Clear();
        EVehicle* ship = Vehicle(u"collidingShip", 0, 0, 0);
        EVehicle* car = Vehicle(u"car", 0, 500, 0);
        EVehicle* boat = Vehicle(u"boat", c.kind, 1000, 0);
        EVehicle* second = Vehicle(u"second", EMission05::kRescueBoat, 1500, 0);
        EPerson* swimmer = Person(u"swimmer", 0, 0);
        EMission05& m = Started();

        // before: other vehicles wait or go round, the ship goes through
        // what is not a vehicle
        EXPECT_EQ(m.GetPathMode(ship, car, 0), 0);
        EXPECT_EQ(m.GetPathMode(boat, second, 0), 0);
        EXPECT_EQ(m.GetPathMode(ship, swimmer, 0), 1);
        // This question is not without effect: asking about the first boat in the ship's way also
        // records it in mRammedBoatId and so begins the ramming. Its place after the car and the
        // swimmer shows that those two record nothing.
        EXPECT_EQ(m.GetPathMode(ship, boat, 0), 1);
        EXPECT_EQ(m.mRammedBoatId, boat->GetId());
        // at: the one boat is recorded; the ship moves on through the rest
        EXPECT_EQ(m.GetPathMode(ship, second, 0), 1);
        EXPECT_EQ(m.GetPathMode(boat, ship, 0), 0);
        EXPECT_EQ(m.mRammedBoatId, boat->GetId());
        // The number of ticks is rounded up, the first loop stays two short of it, and the second
        // allows up to four more. Summed tick lengths may miss the exact duration slightly, so the
        // end is pinned to a narrow span and not to one tick.
        const int32_t ticks = static_cast<int32_t>(std::ceil(c.seconds / TickSeconds()));
        for (int32_t k = 0; k < ticks - 2; ++k)
            Tick(m);
        EXPECT_FALSE(m.mRammingTimerDone);
        EXPECT_EQ(m.GetPathMode(ship, second, 0), 1);
        for (int32_t k = 0; k < 4 && !m.mRammingTimerDone; ++k)
            Tick(m);
        // after: the ship stops
        ASSERT_TRUE(m.mRammingTimerDone);
        EXPECT_EQ(m.GetPathMode(ship, second, 0), 4);
        EXPECT_EQ(m.GetPathMode(second, ship, 0), 0);
        EXPECT_TRUE(m.mExplosionDone);
        EXPECT_FALSE(boat->mSelectable);
        EXPECT_EQ(boat->GetCommandable(), 0);
        EXPECT_EQ(boat->GetPlacement(), EGenericObject::kPlacementFree);

        // the boat goes down pitching, and leaves with its crew at its depth
        const float before = boat->GetHeightOffset();
        const float pitch = SignedYaw(*boat, 1);
        EXPECT_LT(pitch, 0.0f);
        Tick(m);
        EXPECT_FLOAT_EQ(boat->GetHeightOffset(), before - c.speed * TickSeconds());
        EXPECT_NEAR(SignedYaw(*boat, 1), pitch - 1.7f * TickSeconds(), 1e-3f);
        // Just above the final depth, so the next tick carries the boat below it. It is still in
        // the scene then, because the depth is tested before the lowering; the tick after that
        // finds it deep enough and removes it.
        boat->SetHeightOffset(c.depth + 0.01f);
        Tick(m);
        EXPECT_NE(mScene->GetVehicle(boat->GetId()), nullptr);
        const int32_t boatId = boat->GetId();
        Tick(m);
        EXPECT_EQ(mScene->GetVehicle(boatId), nullptr);
        // Back at -1, the mission no longer refers to the removed boat.
        EXPECT_EQ(m.mRammedBoatId, -1);
    }
}

// ---- The high-rise houses ----

TEST_F(Mission05WorldTest, TheBurningHighRiseHurtsThenKillsItsPersonsButNotTheOneBeingSaved)
{
    EHouse* houseA3 = Block<EHouse>(u"hochhausapart3", 5000, 5000);
    EHouse* houseB3 = Block<EHouse>(u"hochhausbpart3", 6000, 5000);
    EPerson* inA = Person(u"highriseAp", 5050, 5050, 100.0f);
    EPerson* inB = Person(u"highriseBp", 6050, 5050, 100.0f);
    EMission05& m = Started();
    ASSERT_EQ(m.mHighrisePersons.size(), 2u);
    // Marks the person in part A as being rescued. The fire in A then schedules nothing for this
    // person, while the one in B gets a wait and the injury.
    m.mEvacuatingHighriseId = inA->GetId();

    EXPECT_FALSE(m.CanIgnite(nullptr, nullptr));
    // Asking for permission also acts: when a part is allowed to burn, the call notes that it
    // caught fire and queues the injury of the person there. A null object is refused.
    EXPECT_TRUE(m.CanIgnite(houseA3, nullptr));
    EXPECT_TRUE(m.CanIgnite(houseB3, nullptr));
    EXPECT_TRUE(m.mHighriseACaughtFire);
    EXPECT_TRUE(m.mHighriseBCaughtFire);
    EXPECT_FALSE(inA->HasActions());
    EXPECT_EQ(ActionAt(*inB, 1), "EActionTag becomeInjured");
    // a second fire of the part schedules nothing more
    EXPECT_TRUE(m.CanIgnite(houseB3, nullptr));
    EXPECT_EQ(inB->GetActionCount(), 2);

    const int32_t correction = m.GetCorrectionCounter();
    // Two hundred ticks are more than the queued wait needs. The tag behind it is what injures the
    // person, and this adds one to the correction.
    Act(*inB, 200);
    EXPECT_EQ(inB->mLifeState, kPersonInjured);
    EXPECT_EQ(m.GetCorrectionCounter(), correction + 1);

    // The rescue is over before the houses burn down, so from here on neither person is exempt.
    m.mEvacuatingHighriseId = -1;
    m.OnObjectBurnedDown(houseB3);
    EXPECT_EQ(ActionAt(*inB, 1), "EActionTag becomeDead");
    EXPECT_EQ(HintCount("HINT_M05_15"), 1);
    EXPECT_TRUE(m.mHighriseBBurntDown);
    // One part has burnt down and the objective is still open; it goes when the second part is
    // lost too. The hint, by contrast, comes with the first loss and is not repeated.
    EXPECT_NE(m.GetObjectives().Find(BLString("M05_OBJECTIVE_07")), nullptr);
    Act(*inB, 200);
    EXPECT_GE(inB->mLifeState, kPersonInjured);
    EXPECT_NE(inB->mLifeState, kPersonHealthy);
    EXPECT_TRUE(inB->HasFlags(kObjectFlagBlocked));
    EXPECT_EQ(m.GetCounter("Person deaths"), 1);

    m.OnObjectBurnedDown(houseA3);
    EXPECT_EQ(HintCount("HINT_M05_15"), 1);
    EXPECT_EQ(m.GetObjectives().Find(BLString("M05_OBJECTIVE_07")), nullptr);
}

// ---- The rain ----

TEST_F(Mission05WorldTest, TheRainFadesOverItsDurationAndADurationOfZeroLeavesIt)
{
    struct Case
    {
        float duration;
        float afterHalf;
        bool done;
    };
    // With 2 seconds, half the rain is gone after one second, 0.6 to 0.3. A duration of zero
    // switches the fade off: the intensity keeps its 0.6 and the fade is never marked as done.
    const Case cases[] = {{2.0f, 0.3f, true}, {0.0f, 0.6f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.duration);
        mScene->Clear();
        // The intensity is set before the start, so the mission finds it as the value to fade
        // from.
        mScene->GetRain().SetIntensity(0.6f);
        EMission05& m = Started();
        m.mRainDuration = c.duration;
        // The number of ticks in one second, which is half of the 2-second fade.
        const int32_t half = static_cast<int32_t>(std::lround(1.0f / TickSeconds()));
        for (int32_t k = 0; k < half; ++k)
            Tick(m);
        EXPECT_NEAR(mScene->GetRain().GetIntensity(), c.afterHalf, 1e-3f);
        // Three more seconds make four in all, twice the fade's length, so this also shows that
        // the intensity stops at 0 and does not go below it.
        for (int32_t k = 0; k < 3 * half; ++k)
            Tick(m);
        EXPECT_EQ(m.mRainFadeDone, c.done);
        EXPECT_NEAR(mScene->GetRain().GetIntensity(), c.done ? 0.0f : 0.6f, 1e-3f);
    }
}

} // namespace mission05worldtest
