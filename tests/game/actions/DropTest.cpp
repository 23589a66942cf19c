// Setting down: who may drop, a person's load and hand object, the wheel
// loader's one object per laydown cycle and its places, the fire boat's
// landing point and flotsam taking its dummies along, the stop on abort,
// and the record.

#include "CarryingFixture.h"
#include "game/actions/EActionDrop.h"
#include "game/map/EWaitingPoint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

// Each test puts a unit with hidden loads into the scene, starts a drop on it and updates the
// action by hand, then looks at where the loads went and what the unit still holds. The fixture's
// mFreePlace stands in for the search for a free place and mSearches lists the searches made, so a
// test can refuse a place and see what the action tried next. Time passes only with Ticks, a
// quarter second each, which the wheel loader's cycle depends on; a person and the fire boat
// finish within one update.
class DropTest : public CarryingTest
{
protected:
    // The function type decides whether Init accepts the vehicle; the box gives it a size, as the
    // laydown distance counts in the loader's 2-D radius.
    boarding::BoardingVehicle* Vehicle(int32_t function, const Vector& at, float half = 50.0f)
    {
        boarding::BoardingVehicle* vehicle = AddVehicle(function, at, 2, 4);
        Box(*vehicle, at, half, 150.0f);
        return vehicle;
    }
    // The object loaded into the unit, hidden.
    carrying::Thing* Load(EGenericObject& unit, const Vector& at = Vector(5000.0f, 5000.0f, 0.0f))
    {
        // The default place is far from all the drop points used here, so a load found at its
        // expected place must have been moved there by the action.
        carrying::Thing* object = AddThing(at);
        unit.AddContained(object);
        // Hidden first, so that a visible load afterwards shows that the drop brought it back.
        object->Hide();
        return object;
    }
    // The expected landing point is worked out from the centre, radius and direction given here,
    // so a change to one of them moves it.
    EWaitingPoint* AddStage(const Vector& at, float radius, const Vector& direction)
    {
        auto* point = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
        point->SetPosition(at);
        point->SetRadius(radius);
        point->SetDirection(direction);
        point->mKind = EWaitingPoint::kFmbLandingStage;
        point->SetCatchmentRadius(radius);
        point->SetActive(true);
        return point;
    }
    // The searches come back as copies in the order they were made, so index 0 is the first try
    // and index 1 the one after a miss.
    std::vector<boarding::FreeSearch> SearchesFor(int32_t id) const
    {
        std::vector<boarding::FreeSearch> found;
        for (const boarding::FreeSearch& search : mSearches)
        {
            if (search.objectId == id)
                found.push_back(search);
        }
        return found;
    }
};

// IsInterruptible is asked even where Init has refused the vehicle: of these four only the wheel
// loader answers no.
TEST_F(DropTest, APersonTheFireBoatAndTheWheelLoaderDropOtherVehiclesDoNot)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    const struct
    {
        const char* what;
        int32_t function;
        bool accepted;
        bool interruptible;
    } cases[] = {
        {"fire boat", EActionDrop::kFireBoat, true, true},
        {"wheel loader", EActionDrop::kWheelLoader, true, false},
        {"plain vehicle", 0, false, true},
        {"crane", 1, false, true},
    };
    for (const auto& c : cases)
    {
        boarding::BoardingVehicle* vehicle = Vehicle(c.function, Vector(1000.0f, 0.0f, 0.0f));
        EActionDrop action;
        EXPECT_EQ(action.Init(vehicle), c.accepted) << c.what;
        EXPECT_EQ(action.IsInterruptible(), c.interruptible) << c.what;
        // The next case puts its vehicle at the same point, so this one has to leave the scene
        // first.
        mScene->RemoveActor(vehicle);
    }
    EActionDrop byPerson;
    EXPECT_TRUE(byPerson.Init(person));
    EActionDrop byObject;
    // A plain object is a generic object too, but neither a person nor a vehicle, and is refused.
    EXPECT_FALSE(byObject.Init(AddThing(Vector(0.0f, 500.0f, 0.0f))));
}

TEST_F(DropTest, APersonSetsDownThreeObjectsInOneUpdate)
{
    techwork::WorkPerson* person = Worker(Vector(100.0f, 200.0f, 0.0f));
    carrying::Thing* loads[] = {Load(*person), Load(*person), Load(*person)};
    // the first search finds nothing for the second object: it takes 200
    mFreePlace = [&](EActor* object, Vector& position)
    {
        // This relies on the search being listed before the callback is asked, so that back() is
        // the search now being answered and not the one before it.
        if (object == loads[1] && mSearches.back().radius == 100.0f)
            return false;
        // The shift of 10 shows that the action uses the place the search hands back: dropped at
        // 100, the loads must stand at 110.
        position.x += 10.0f;
        return true;
    };
    EActionDrop action;
    ASSERT_TRUE(action.Init(person));
    EXPECT_EQ(action.Update(), kActionDone);
    EXPECT_EQ(action.GetDropped(), 3);
    EXPECT_TRUE(person->GetContainedIds().empty());
    for (carrying::Thing* load : loads)
    {
        EXPECT_FALSE(load->IsHidden());
        EXPECT_NEAR(load->GetPosition().x, 110.0f, 1e-3f);
        EXPECT_NEAR(load->GetPosition().y, 200.0f, 1e-3f);
        EXPECT_TRUE(Near(load->GetRotation().Column(0), Vector(1.0f, 0.0f, 0.0f)));
    }
    const std::vector<boarding::FreeSearch> second = SearchesFor(loads[1]->GetId());
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FLOAT_EQ(second[0].radius, 100.0f);
    EXPECT_FLOAT_EQ(second[1].radius, 200.0f);
    EXPECT_FLOAT_EQ(second[1].margin, 0.5f);
    // the search of 200 starts from the drop point again
    EXPECT_NEAR(second[1].position.x, 100.0f, 1e-3f);
    // The first object found its place at once, so no wider search may follow.
    EXPECT_EQ(SearchesFor(loads[0]->GetId()).size(), 1u);
}

// The prototype's name comes from the carried name by replacing what follows the last dot. In
// "my.misc/box.xyz" the dot of the folder stays and the result is "my.misc/box.k7p"; "barrel" has
// no dot and gets no ending.
TEST_F(DropTest, TheHandObjectBecomesAnObjectOfItsPrototypeAhead)
{
    const struct
    {
        const char* what;
        const char16_t* carried;
        const char* prototype;
        bool made;
    } cases[] = {
        {"a model name", u"Misc/crate.model", "mod:Prototypes/Objects/Misc/crate.k7p", true},
        {"a dot in the folder", u"my.misc/box.xyz", "mod:Prototypes/Objects/my.misc/box.k7p", true},
        {"no dot", u"barrel", "mod:Prototypes/Objects/barrel", true},
        {"no such prototype", u"Misc/unknown.model", "", false},
        {"nothing carried", u"", "", false},
    };
    for (const auto& c : cases)
    {
        // Each case starts with an empty scene, so that objects made in earlier cases disturb
        // neither the count nor the search for the new object.
        mScene->Clear();
        if (c.made)
            KnowObjectPrototype(c.prototype);
        techwork::WorkPerson* person = Worker(Vector(100.0f, 0.0f, 0.0f));
        person->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
        person->SetCarriedObjectName(BLWString(c.carried));
        // Counted after the person was added, so a difference can only come from the drop.
        const int32_t before = mScene->GetGenericObjects().GetCount();
        EActionDrop action;
        ASSERT_TRUE(action.Init(person));
        EXPECT_EQ(action.Update(), kActionDone);
        // The hand is empty afterwards in every case, also when no prototype was found and no
        // object was made.
        EXPECT_TRUE(person->GetCarriedObjectName().IsEmpty()) << c.what;
        EXPECT_EQ(mScene->GetGenericObjects().GetCount(), before + (c.made ? 1 : 0)) << c.what;
        if (!c.made)
            continue;
        // The folder prefix "mod:Prototypes/Objects/" is 23 characters long and is not part of the
        // name returned, so it is cut off before comparing.
        EXPECT_EQ(EActionDrop::HandObjectPrototype(BLWString(c.carried)),
                  BLWString(std::string(c.prototype).substr(23).c_str()))
            << c.what;
        const EScene::ActorMap& all = mScene->GetGenericObjects();
        EGenericObject* made = nullptr;
        for (auto* node = all.First(); node != nullptr; node = all.Next(node))
        {
            // Besides the person, the cleared scene holds only what the drop made.
            if (node->mValue != person)
                made = EActor::AsGenericObject(node->mValue);
        }
        ASSERT_NE(made, nullptr);
        // 50 ahead of a person facing y, turned a quarter further
        EXPECT_NEAR(made->GetPosition().x, 100.0f, 1e-3f) << c.what;
        EXPECT_NEAR(made->GetPosition().y, 50.0f, 1e-3f) << c.what;
        // The person's 90 degrees and a further 90 make 180, which turns the object's x axis to
        // -1, 0, 0.
        EXPECT_TRUE(Near(made->GetRotation().Column(0), Vector(-1.0f, 0.0f, 0.0f))) << c.what;
        EXPECT_FALSE(made->IsHidden());
    }
}

TEST_F(DropTest, TheWheelLoaderLaysOneObjectPerCycle)
{
    boarding::BoardingVehicle* loader = Vehicle(EActionDrop::kWheelLoader, Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* loads[] = {Load(*loader), Load(*loader), Load(*loader)};
    // The flag is cleared beforehand, so finding it set on the ground proves that laying down sets
    // it.
    for (carrying::Thing* load : loads)
        load->ClearFlags(EActionDrop::kRecoverableFlag);
    auto* action = loader->PushAction<EActionDrop>(0);
    ASSERT_NE(action, nullptr);
    // the first cycle starts: the bucket's animation and sound
    const int32_t sounds = SoundCount();
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->GetStep(), 1);
    EXPECT_EQ(SoundCount(), sounds + 1);
    for (int32_t cycle = 0; cycle < 3; ++cycle)
    {
        // four ticks make 1.0 seconds, not enough
        Ticks(4);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetStep(), 1) << cycle;
        // The fifth tick brings the cycle to 1.25 seconds, and the next update moves on to step 2.
        Ticks(1);
        EXPECT_EQ(action->Update(), kActionRunning);
        EXPECT_EQ(action->GetStep(), 2) << cycle;
        // Step 2 has not let go of the object yet: in the first cycle the loader still holds 3,
        // and 2 only after the following update.
        EXPECT_EQ(loader->GetContainedIds().size(), static_cast<size_t>(3 - cycle));
        // the object goes down with its sound; the next cycle starts in the
        // same update
        const int32_t before = SoundCount();
        const int32_t result = action->Update();
        EXPECT_EQ(result, cycle < 2 ? kActionRunning : kActionDone) << cycle;
        // Two sounds are the object going down and the next cycle starting; after the last object
        // only the first of them is left.
        EXPECT_EQ(SoundCount(), before + (cycle < 2 ? 2 : 1)) << cycle;
        EXPECT_EQ(action->GetStep(), cycle < 2 ? 1 : 0) << cycle;
        EXPECT_EQ(action->GetDropped(), cycle + 1);
        EXPECT_EQ(loader->GetContainedIds().size(), static_cast<size_t>(2 - cycle));
        // The loads go down in the order they were put in.
        carrying::Thing* down = loads[cycle];
        EXPECT_FALSE(down->IsHidden());
        EXPECT_NE(down->GetFlags() & EActionDrop::kRecoverableFlag, 0u);
        EXPECT_EQ(down->GetPlacement(), EGenericObject::kPlacementLowestCorner);
        EXPECT_EQ(down->GetTerrainClass(), 0);
        // ahead of the loader by both 2-D radii and 50
        EXPECT_NEAR(down->GetPosition().x, down->GetRadius2D() + loader->GetRadius2D() + 50.0f, 1e-3f)
            << cycle;
        EXPECT_NEAR(down->GetPosition().y, 0.0f, 1e-3f);
    }
    // the searches used the object's radius, its double only after a miss,
    // with a margin of 8
    const std::vector<boarding::FreeSearch> searches = SearchesFor(loads[0]->GetId());
    ASSERT_FALSE(searches.empty());
    EXPECT_NEAR(searches[0].radius, loads[0]->GetRadius2D(), 1e-3f);
    EXPECT_FLOAT_EQ(searches[0].margin, 8.0f);
}

// Room is needed at two moments, before the bucket starts and again when the object goes down.
// Missing it at either one ends the action as done, not failed, with the load still in the loader.
TEST_F(DropTest, AWheelLoaderWithoutRoomKeepsItsLoad)
{
    const struct
    {
        const char* what;
        bool roomBefore;
        bool roomAtLaydown;
        bool hidden;
    } cases[] = {
        {"no room in front", false, false, true},
        {"the room is taken while laying down", true, false, true},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        boarding::BoardingVehicle* loader = Vehicle(EActionDrop::kWheelLoader, Vector(0.0f, 0.0f, 0.0f));
        carrying::Thing* load = Load(*loader);
        bool room = c.roomBefore;
        // No search has run while this is -1, so the value checked later must have been written by
        // the callback.
        int32_t terrainDuringSearch = -1;
        mFreePlace = [&](EActor*, Vector&)
        {
            terrainDuringSearch = load->GetTerrainClass();
            return room;
        };
        EActionDrop action;
        ASSERT_TRUE(action.Init(loader));
        if (!c.roomBefore)
        {
            EXPECT_EQ(action.Update(), kActionDone) << c.what;
            EXPECT_EQ(action.GetStep(), 0);
        }
        else
        {
            EXPECT_EQ(action.Update(), kActionRunning);
            // Six ticks are 1.5 seconds, enough for the next update to finish the waiting step.
            Ticks(6);
            EXPECT_EQ(action.Update(), kActionRunning);
            // the first test in front still finds room, the laying-down
            // searches do not
            int32_t calls = 0;
            // The counter grants the first search only, so every later one in the same update
            // fails, the wider one included.
            mFreePlace = [&](EActor*, Vector&)
            {
                terrainDuringSearch = load->GetTerrainClass();
                return ++calls <= 1;
            };
            EXPECT_EQ(action.Update(), kActionDone) << c.what;
            // searched as terrain class 2, given back afterwards
            EXPECT_EQ(terrainDuringSearch, EActionDrop::kSearchTerrainClass);
            EXPECT_EQ(load->GetTerrainClass(), 0);
            EXPECT_TRUE(load->IsHidden());
        }
        // A failed laydown must not lose the object: it stays listed in the loader and is not
        // counted as dropped.
        EXPECT_EQ(loader->GetContainedIds(), (std::vector<int32_t>{load->GetId()})) << c.what;
        EXPECT_EQ(action.GetDropped(), 0);
    }
}

TEST_F(DropTest, TheFireBoatUnloadsAtItsLandingPointAndFlotsamTakesTheDummies)
{
    boarding::BoardingVehicle* boat = Vehicle(EActionDrop::kFireBoat, Vector(1000.0f, 0.0f, 0.0f));
    EActionDrop action;
    ASSERT_TRUE(action.Init(boat));
    carrying::Thing* flotsam = Load(*boat);
    flotsam->SetFlags(EActionDrop::kFlotsamFlag);
    // without a landing stage nothing is unloaded
    EXPECT_EQ(action.Update(), kActionDone);
    // The load is kept, so the same action can be updated again once there is a stage.
    EXPECT_EQ(boat->GetContainedIds().size(), 1u);

    AddStage(Vector(1300.0f, 0.0f, 20.0f), 500.0f, Vector(1.0f, 0.0f, 0.0f));
    techwork::WorkPerson* dummy = Worker(boat->GetPosition());
    dummy->SetDummy(true);
    ASSERT_TRUE(boat->AddTransported(dummy));
    techwork::WorkPerson* rescued = Worker(boat->GetPosition());
    ASSERT_TRUE(boat->AddTransported(rescued));
    // The id is taken now because the drop removes the dummy from the scene, after which its
    // pointer must not be used.
    const int32_t dummyId = dummy->GetId();
    carrying::Thing* crate = Load(*boat);
    EXPECT_EQ(action.Update(), kActionDone);
    // Only the two objects count; the dummy that goes with the flotsam does not.
    EXPECT_EQ(action.GetDropped(), 2);
    EXPECT_TRUE(boat->GetContainedIds().empty());
    // the landing point: 0.8 of the radius back from the centre, 50 up
    for (carrying::Thing* load : {flotsam, crate})
    {
        // The stage is at 1300 with radius 500 and faces along x: 1300 - 0.8 * 500 = 900, and 20 +
        // 50 = 70 for the height.
        EXPECT_NEAR(load->GetPosition().x, 900.0f, 1e-3f);
        EXPECT_NEAR(load->GetPosition().z, 70.0f, 1e-3f);
        EXPECT_FALSE(load->IsHidden());
    }
    EXPECT_EQ(flotsam->GetFlags() & EActionDrop::kFlotsamFlag, 0u);
    EXPECT_EQ(mScene->GetPerson(dummyId), nullptr);
    const std::vector<int32_t>& places = boat->mTransportPlaces;
    // The rescued person is no dummy and keeps the place in the boat.
    EXPECT_NE(std::find(places.begin(), places.end(), rescued->GetId()), places.end());
    EXPECT_EQ(std::find(places.begin(), places.end(), dummyId), places.end());
}

TEST_F(DropTest, AnAbortHoldsTheBucketRaised)
{
    boarding::BoardingVehicle* loader = Vehicle(EActionDrop::kWheelLoader, Vector(0.0f, 0.0f, 0.0f));
    EActionDrop action;
    ASSERT_TRUE(action.Init(loader));
    int32_t sounds = SoundCount();
    action.Stop(false);
    EXPECT_EQ(SoundCount(), sounds);
    // The action was never updated, so the abort's sound does not depend on a running cycle.
    action.Stop(true);
    EXPECT_EQ(SoundCount(), sounds + 1);
}

TEST_F(DropTest, TheRecordKeepsCountStepAndStart)
{
    boarding::BoardingVehicle* loader = Vehicle(EActionDrop::kWheelLoader, Vector(0.0f, 0.0f, 0.0f));
    Load(*loader);
    // With a second load another cycle starts after the first object, so the record is taken in
    // the middle of the work and not at step 0.
    Load(*loader);
    EActionDrop action;
    ASSERT_TRUE(action.Init(loader));
    action.Update();
    Ticks(8);
    // After 8 ticks this update reaches step 2, the next lays the first object and starts the
    // second cycle, and the last changes nothing as no time has passed.
    action.Update();
    action.Update();
    action.Update();
    ASSERT_EQ(action.GetDropped(), 1);
    auto read = RoundTrip(action);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDropped(), 1);
    EXPECT_EQ(read->GetStep(), action.GetStep());
    EXPECT_FLOAT_EQ(read->GetStartTime(), action.GetStartTime());
    ExpectCutsRefused(action);
    EActionInfo info;
    action.GetInfo(&info);
    // The first integer of the info is the number of objects dropped so far.
    EXPECT_EQ(info.GetInt(0), 1);
}

} // namespace
