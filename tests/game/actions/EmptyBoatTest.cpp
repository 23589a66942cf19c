// Emptying the fire boat at a landing stage: the ashore point, the crew
// first with what they carry and lead, then the transported persons, who
// stays aboard, the ticker message and the throttled hint when no place is
// free, and the saved state.

#include "BoardingFixture.h"
#include "game/actions/EActionEmptyBoat.h"
#include "game/map/EWaitingPoint.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLClassFactory.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{

class EmptyBoatTest : public BoardingTest
{
protected:
    void SetUp() override
    {
        BoardingTest::SetUp();
        // The time of the last hint is kept by the class and not by an action. Without this reset
        // a hint from an earlier test could hold back the first one here.
        EActionEmptyBoat::ResetHintClock();
    }

    // A fire boat with a box of its own, so that the grid finds the
    // landing stage around it.
    boarding::BoardingVehicle* AddBoat(const kit::Vector& at, int32_t type = 12)
    {
        auto* boat = AddVehicle(type, at, 4, 6);
        boat->ResetBoundingBox();
        boat->ExtendBoundingBox(at - kit::Vector(100.0f, 40.0f, 0.0f),
                                at + kit::Vector(100.0f, 40.0f, 60.0f));
        // The boat already got into the grid with its former box. Taking it out and putting it in
        // again files it under the new box, which is 200 by 80 and 60 high. A change of the box
        // alone would leave the grid as it was.
        mScene->GetGrid().RemoveActor(boat, true);
        mScene->GetGrid().InsertActor(boat);
        return boat;
    }
    EWaitingPoint* AddStage(const kit::Vector& at, float radius, const kit::Vector& direction,
                            int32_t kind = EWaitingPoint::kFmbLandingStage)
    {
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        point->SetPosition(at);
        point->SetRadius(radius);
        point->SetDirection(direction);
        point->mKind = kind;
        // The catchment radius is set to the same value as the radius, so one number decides both
        // whether a boat is inside the stage and how far back the ashore point lies.
        point->SetCatchmentRadius(radius);
        point->SetActive(true);
        return point;
    }
    boarding::BoardingPerson* Crew(EVehicle& boat, std::initializer_list<const char*> commands = {})
    {
        auto* person = AddPerson(commands, nullptr, boat.GetPosition());
        EXPECT_TRUE(boat.AddPassenger(person));
        // The seat and the container are two separate links, and both are set as they would be for
        // somebody on board. The unloading has to undo both.
        person->SetContainer(&boat);
        return person;
    }
    boarding::BoardingPerson* Passenger(EVehicle& boat, EPrototype* prototype = nullptr)
    {
        auto* person = AddPerson({}, prototype, boat.GetPosition());
        person->SetRole(kPersonRoleCivilian);
        EXPECT_TRUE(boat.AddTransported(person));
        person->SetContainer(&boat);
        person->SetFlags(4096);
        // Cleared last, so that played later holds only what the landing itself has started and
        // nothing from the setup.
        person->played.clear();
        return person;
    }
    EPersonPrototype* DogPrototype()
    {
        EPersonPrototype* prototype = Prototype({"bark"}, u"dog");
        PrototypeAnimation bark;
        bark.mName = BLString("bark");
        prototype->InsertAnimation(bark);
        return prototype;
    }
    // The boat at (1000, 0) inside the stage at (1300, 0), radius 500,
    // pointing along x: the ashore point lies 400 back, at (900, 0).
    void MakeHarbour()
    {
        mBoat = AddBoat(kit::Vector(1000.0f, 0.0f, 0.0f));
        // Player 2 is the one the ticker message must go to when a crew member finds no place.
        mBoat->SetOwner(2);
        mStage = AddStage(kit::Vector(1300.0f, 0.0f, 0.0f), 500.0f, kit::Vector(1.0f, 0.0f, 0.0f));
    }
    // Every call makes a new action and updates it once. Whatever carries over from one call to
    // the next, such as the hint throttle, therefore lives outside the action. MakeHarbour() must
    // have run before.
    int32_t Empty()
    {
        EActionEmptyBoat action;
        action.Init(mBoat);
        return action.Update();
    }
    // Only x and y are compared. Heights are checked on their own where they matter, through the
    // height offset.
    static bool At(const EGenericObject& object, float x, float y)
    {
        return std::fabs(object.GetPosition().x - x) < 1e-3f && std::fabs(object.GetPosition().y - y) < 1e-3f;
    }
    // Seats and transport places are both searched by id, so somebody who was merely moved from
    // one to the other still counts as aboard.
    bool IsAboard(const EPerson& person) const
    {
        for (int32_t id : mBoat->mSeats)
            if (id == person.GetId())
                return true;
        for (int32_t id : mBoat->mTransportPlaces)
            if (id == person.GetId())
                return true;
        return false;
    }

    // The console lines that hold the text since the last Forget.
    int32_t ConsoleCount(const std::string& text) const
    {
        int32_t count = 0;
        for (const std::string& line : mConsole->Lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Null until MakeHarbour() has run. Empty() and IsAboard() depend on it.
    boarding::BoardingVehicle* mBoat = nullptr;
    EWaitingPoint* mStage = nullptr;
};

TEST_F(EmptyBoatTest, TheAshorePointLiesBackFromTheStageOnTheGround)
{
    EWaitingPoint* stage =
        AddStage(kit::Vector(100.0f, 200.0f, 50.0f), 250.0f, kit::Vector(0.0f, 1.0f, 0.0f));
    // The point lies four fifths of the radius back against the direction: 250 * 0.8 = 200, so y
    // goes from 200 to 0. The harbour gives 500 * 0.8 = 400 in the same way, from 1300 to 900.
    const kit::Vector ashore = EActionEmptyBoat::AshorePoint(*stage);
    EXPECT_NEAR(ashore.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ashore.y, 0.0f, 1e-3f);
    // The height is that of the ground and not the stage's 50. The ground is asked for from 2000
    // above the stage, which gives the 2050.
    EXPECT_EQ(ashore.z, mScene->GetGrid().GetGroundHeight(kit::Vector(100.0f, 0.0f, 2050.0f)));
}

TEST_F(EmptyBoatTest, WithoutABoatAtALandingStageNothingHappens)
{
    struct Case
    {
        const char* what;
        int32_t type;
        bool stage;
    };
    // Each row leaves out just one condition. The second vehicle stands 100 from a stage with
    // radius 500, well inside it, so only its type can be the reason for the refusal.
    const Case cases[] = {
        {"a boat away from any landing stage", 12, false},
        {"another vehicle at a landing stage", 24, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* boat = AddBoat(kit::Vector(1000.0f, 0.0f, 0.0f), c.type);
        EWaitingPoint* stage =
            c.stage ? AddStage(kit::Vector(1100.0f, 0.0f, 0.0f), 500.0f, kit::Vector(1.0f, 0.0f, 0.0f))
                    : nullptr;
        auto* person = AddPerson({}, nullptr, boat->GetPosition());
        ASSERT_TRUE(boat->AddPassenger(person));
        EActionEmptyBoat action;
        action.Init(boat);
        EXPECT_EQ(action.Update(), kActionDone);
        EXPECT_EQ(boat->GetSeatIndex(person), 0);
        EXPECT_TRUE(person->IsHidden());
        // The action must give up before it looks for any place, not merely fail to find one.
        EXPECT_TRUE(mSearches.empty());
        mScene->RemoveActor(person);
        mScene->RemoveActor(boat);
        if (stage != nullptr)
            mScene->RemoveActor(stage);
    }
    // no owner at all
    EActionEmptyBoat ownerless;
    EXPECT_EQ(ownerless.Update(), kActionDone);
}

TEST_F(EmptyBoatTest, EverybodyGoesAshoreInOneTickCrewFirst)
{
    MakeHarbour();
    auto* pilot = Crew(*mBoat);
    auto* medic = Crew(*mBoat);
    auto* rescued = Passenger(*mBoat);
    auto* injured = Passenger(*mBoat);
    injured->mLifeState = kPersonInjured;
    // every search moves the place on by 50 along y
    float y = 0.0f;
    // The callback gets the position by reference and changes it in place, so the four persons end
    // up at y = 50, 100, 150 and 200 with x left at 900.
    mFreePlace = [&y](EActor*, kit::Vector& position)
    {
        y += 50.0f;
        position.y = y;
        return true;
    };

    mConsole->Forget();
    EXPECT_EQ(Empty(), kActionDone);
    EXPECT_EQ(mBoat->GetNumPassengers(), 0);
    EXPECT_EQ(mBoat->GetNumTransported(), 0);
    ASSERT_EQ(mSearches.size(), 4u);
    const EPerson* order[] = {pilot, medic, rescued, injured};
    for (size_t n = 0; n < 4; ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(mSearches[n].objectId, order[n]->GetId());
        EXPECT_NEAR(mSearches[n].position.x, 900.0f, 1e-3f);
        // Every search starts from the ashore point again. Had the former result been carried on,
        // the second search would begin at y = 50.
        EXPECT_NEAR(mSearches[n].position.y, 0.0f, 1e-3f);
        EXPECT_EQ(mSearches[n].radius, 200.0f);
        EXPECT_EQ(mSearches[n].margin, 0.5f);
        EXPECT_EQ(mSearches[n].flags, 0);
        EXPECT_TRUE(At(*order[n], 900.0f, 50.0f * static_cast<float>(n + 1)));
        EXPECT_FALSE(order[n]->IsHidden());
        EXPECT_EQ(order[n]->GetContainer(), nullptr);
        EXPECT_EQ(order[n]->GetPlacement(), EGenericObject::kPlacementCustom);
        EXPECT_EQ(order[n]->GetHeightOffset(), 0.0f);
    }
    EXPECT_EQ(ConsoleCount("EmptyBoat: Removed Passenger."), 2);
    // Only the transported persons are reported to the mission and the console. The two crew
    // members leave without either.
    EXPECT_EQ(mMission->removed, (std::vector<int32_t>{rescued->GetId(), injured->GetId()}));
    EXPECT_EQ(pilot->played, (std::vector<std::string>{"<idle>"}));
    EXPECT_EQ(rescued->played, (std::vector<std::string>{"<idle>"}));
    EXPECT_EQ(injured->played, (std::vector<std::string>{"<injured>"}));
    EXPECT_FALSE(rescued->HasFlags(4096)) << "no flotsam any more";
    EXPECT_TRUE(mTicker.empty());
    EXPECT_TRUE(mMission->hints.empty());
}

TEST_F(EmptyBoatTest, ACrewMemberWithoutAPlaceStopsTheUnloading)
{
    MakeHarbour();
    auto* first = Crew(*mBoat);
    auto* second = Crew(*mBoat);
    auto* third = Crew(*mBoat);
    auto* rescued = Passenger(*mBoat);
    int32_t searches = 0;
    // The counter goes up before it is compared, so the first and second searches succeed and the
    // third, for the last crew member, fails.
    mFreePlace = [&searches](EActor*, kit::Vector&) { return ++searches <= 2; };

    mConsole->Forget();
    EXPECT_EQ(Empty(), kActionDone);
    EXPECT_FALSE(IsAboard(*first));
    EXPECT_FALSE(IsAboard(*second));
    EXPECT_TRUE(IsAboard(*third));
    // The transported persons come after the crew, so a crew member who has to stay also keeps
    // them all aboard, although nobody has looked for a place for them.
    EXPECT_TRUE(IsAboard(*rescued));
    EXPECT_TRUE(third->IsHidden());
    EXPECT_EQ(mSearches.size(), 3u) << "nobody is tried after the third";
    ASSERT_EQ(mTicker.size(), 1u);
    // A crew failure is told through the ticker to the boat's owner. The same text goes out as a
    // mission hint when a transported person finds no place, so the two tests check that the other
    // channel stays silent.
    EXPECT_EQ(mTicker[0].textId, BLWString(u"NO_FREE_POSITION_AT_LANDINGSTAGE"));
    EXPECT_EQ(mTicker[0].player, 2);
    EXPECT_EQ(mTicker[0].factors[0], 1.0f);
    EXPECT_EQ(mTicker[0].factors[1], 1.0f);
    EXPECT_EQ(mTicker[0].factors[2], 1.0f);
    EXPECT_EQ(ConsoleCount("?no free position found to leave boat"), 1);
    EXPECT_TRUE(mMission->removed.empty());
    EXPECT_TRUE(mMission->hints.empty());
}

TEST_F(EmptyBoatTest, ADogHandlerTakesTheDogsAshoreOnTheLeash)
{
    MakeHarbour();
    // The "CallDog" command is what sets this crew member apart from the others, who are made
    // without commands.
    auto* handler = Crew(*mBoat, {"CallDog"});
    auto* dog = Passenger(*mBoat, DogPrototype());
    auto* rescued = Passenger(*mBoat);

    EXPECT_EQ(Empty(), kActionDone);
    EXPECT_FALSE(IsAboard(*dog));
    EXPECT_FALSE(dog->IsHidden());
    EXPECT_EQ(dog->mCarried, 1);
    // The leash is a link in both directions, and both ends have to agree: the dog holds the
    // handler's id and the handler holds the dog's.
    EXPECT_EQ(dog->mCarrierPersonId, handler->GetId());
    EXPECT_EQ(handler->mLinkedPersonId, dog->GetId());
    // the dog went in the handler's turn: the mission hears only of the
    // rescued person
    EXPECT_EQ(mMission->removed, (std::vector<int32_t>{rescued->GetId()}));
    std::vector<int32_t> searched;
    for (const boarding::FreeSearch& search : mSearches)
        searched.push_back(search.objectId);
    // The dog sat among the transported persons. One search only shows that it was gone from there
    // by the time their turn came, and was not landed twice.
    EXPECT_EQ(std::count(searched.begin(), searched.end(), dog->GetId()), 1);
    EXPECT_EQ(searched.front(), handler->GetId());
    EXPECT_EQ(searched[1], dog->GetId());
}

TEST_F(EmptyBoatTest, FirefightersAndTheFlotsamDummyStayAboard)
{
    MakeHarbour();
    auto* firefighter = Passenger(*mBoat);
    // The "Extinguish" command marks a firefighter, while the dummy further down is known by its
    // name alone.
    firefighter->AssignCommand(BLString("Extinguish"), 1);
    auto* dummy = Passenger(*mBoat);
    dummy->SetName(BLWString(u"fmb_dummy"));
    // Added last on purpose: the two who stay aboard are passed over, and the loop must still
    // reach the person behind them.
    auto* rescued = Passenger(*mBoat);

    EXPECT_EQ(Empty(), kActionDone);
    EXPECT_TRUE(IsAboard(*firefighter));
    EXPECT_TRUE(IsAboard(*dummy));
    EXPECT_FALSE(IsAboard(*rescued));
    EXPECT_EQ(mMission->removed, (std::vector<int32_t>{rescued->GetId()}));
    EXPECT_TRUE(firefighter->HasFlags(4096));
}

TEST_F(EmptyBoatTest, ATransportedPersonWithoutAPlaceStaysAboardWithAThrottledHint)
{
    MakeHarbour();
    auto* first = Passenger(*mBoat);
    auto* second = Passenger(*mBoat);
    mFreePlace = [](EActor*, kit::Vector&) { return false; };

    mConsole->Forget();
    EXPECT_EQ(Empty(), kActionDone);
    // Unlike a crew member, a transported person without a place does not stop the others from
    // being tried. The mission gets both ids although neither of them has left the boat.
    EXPECT_TRUE(IsAboard(*first));
    EXPECT_TRUE(IsAboard(*second));
    // the mission hears of both, one hint plays, the console has both
    EXPECT_EQ(mMission->removed, (std::vector<int32_t>{first->GetId(), second->GetId()}));
    ASSERT_EQ(mMission->hints.size(), 1u);
    EXPECT_EQ(mMission->hints[0], BLWString(u"NO_FREE_POSITION_AT_LANDINGSTAGE"));
    EXPECT_EQ(ConsoleCount("?no free position found to leave boat"), 2);
    EXPECT_TRUE(mTicker.empty());

    struct Step
    {
        const char* what;
        double advance;
        size_t hints;
    };
    // The times add up. Ten seconds after the first hint is not yet more than ten, so the count
    // stays at 1. At 10.5 the second hint plays, and at the same moment no other. Going back by 5
    // puts the clock before the last hint, which also lets a new one through.
    const Step steps[] = {
        {"ten seconds later", 10.0, 1},
        {"more than ten seconds later", 0.5, 2},
        {"at once again", 0.0, 2},
        {"the clock went back", -5.0, 3},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        mClock.now += step.advance;
        EXPECT_EQ(Empty(), kActionDone);
        // Two persons fail in every call, yet the count rises by one at most: the first one's hint
        // blocks the second, since the clock stands still within a call.
        EXPECT_EQ(mMission->hints.size(), step.hints);
    }
}

TEST_F(EmptyBoatTest, ACarriedPersonIsSetDownBesideItsCarrier)
{
    struct Case
    {
        const char* what;
        bool paramedic;
        int32_t carryStyle;
        kit::Vector offset;
    };
    // The offsets are given in the carrier's own frame, x forward and z up. Only x and y are used
    // in the checks below. The stretcher row has no offset to check, as the carried person stays
    // hidden.
    const Case cases[] = {
        {"in front", false, 0, kit::Vector(58.0f, 0.0f, 0.0f)},
        {"off the shoulder", false, 2, kit::Vector(43.0f, 0.0f, 35.0f)},
        {"on the stretcher", true, 0, kit::Vector(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeHarbour();
        auto* carrier = Crew(*mBoat);
        if (c.paramedic)
            MakeParamedic(*carrier);
        EPersonPrototype* prototype = Prototype({}, u"victim");
        prototype->mCarryStyle = c.carryStyle;
        auto* carried = Passenger(*mBoat, prototype);
        carried->mLifeState = kPersonInjured;
        // The carried person keeps a transport place as well. Being landed by the carrier must
        // free that place, or the later turn of the transported persons would report it to the
        // mission.
        carrier->mCarriedPersonId = carried->GetId();
        // the carrier lands at (900, 0) facing the y axis
        carrier->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));

        EXPECT_EQ(Empty(), kActionDone);
        EXPECT_FALSE(IsAboard(*carried));
        EXPECT_TRUE(mMission->removed.empty()) << "not landed as a transported person";
        if (c.paramedic)
        {
            EXPECT_TRUE(carried->IsHidden());
        }
        else
        {
            EXPECT_FALSE(carried->IsHidden());
            // A quarter turn maps the offset (x, y) to (-y, x). In front, (58, 0) becomes (0, 58)
            // and the person lies at (900, 58); off the shoulder it is (900, 43).
            EXPECT_TRUE(At(*carried, 900.0f - c.offset.y, c.offset.x));
            EXPECT_EQ(carried->GetHeightOffset(), carrier->GetPosition().z);
            EXPECT_NEAR(kit::MatrixToEuler(carried->GetRotation()).x, 90.0f, 1e-3f);
            EXPECT_EQ(carried->played, (std::vector<std::string>{"idleinjured02"}));
        }
        // MakeHarbour() builds a new boat and stage in each pass. Left behind, the old ones would
        // stand in the same spot and could be found instead.
        for (EActor* actor : std::vector<EActor*>{carried, carrier, mBoat, mStage})
            mScene->RemoveActor(actor);
        mSearches.clear();
    }
}

TEST_F(EmptyBoatTest, AnInjuredCrewMemberLiesDownAndLeavesHisLoadToTheTransportedOnes)
{
    MakeHarbour();
    auto* injured = Crew(*mBoat);
    injured->mLifeState = kPersonInjured;
    auto* carried = Passenger(*mBoat);
    // The same link as for a healthy carrier, but an injured one does not set anybody down. The
    // carried person keeps the transport place and is landed in the later turn, so this time the
    // mission does hear of it.
    injured->mCarriedPersonId = carried->GetId();
    EXPECT_EQ(Empty(), kActionDone);
    EXPECT_FALSE(IsAboard(*injured));
    EXPECT_EQ(injured->played, (std::vector<std::string>{"<injured>"}));
    // the carried person came ashore with the transported persons
    EXPECT_FALSE(IsAboard(*carried));
    EXPECT_EQ(mMission->removed, (std::vector<int32_t>{carried->GetId()}));
}

TEST_F(EmptyBoatTest, TheSavedStateIsTheCommonPartOnly)
{
    MakeHarbour();
    EActionEmptyBoat action;
    action.Init(mBoat);
    const std::string saved = SaveRecordOf(action);
    std::unique_ptr<NamedInstance> made(BLClassFactory::GetInstance()->CreateByName("EActionEmptyBoat"));
    auto* loaded = dynamic_cast<EActionEmptyBoat*>(made.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(ReadSaveRecord(*loaded, saved));
    EXPECT_EQ(loaded->GetOwner(), mBoat);
    EXPECT_TRUE(loaded->IsInterruptible());
    // Saving the loaded action again must give the same bytes, which shows that nothing in the
    // record was dropped or changed on the way. A record that is short by a single byte is
    // refused.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    EXPECT_FALSE(ReadSaveRecord(*loaded, saved.substr(0, saved.size() - 1)));
}

} // namespace
