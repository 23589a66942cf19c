// The open house's parts and doors: parts built on every part update, door
// states from the prototype, groups, locked and always-open doors, the
// break-away of a group, door and entrance positions, the sliding doors'
// sequences, the lines for missing doors, hiding, and freeing the parts.

#include "OpenHouseDoorsFixture.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitRenderer.h"

#include <cmath>

namespace
{

using openhousetest::DoorSpec;

// The rotation a swing door's entity has when it stands fully open (open
// angle 90 about z) in a house with that rotation.
kit::Matrix3 OpenPose(const kit::Matrix3& house, const kit::Matrix3& door)
{
    // With column vectors, as in turn * local + at further down, the rightmost factor acts first.
    // The door is swung by 90 degrees in its own frame, then placed by its own rotation, then
    // turned with the house. Another order would give the wrong pose once the door's and the
    // house's rotations have different axes.
    return house * door * kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
}

kit::Entity* DoorEntity(const EOpenHouse& house, int32_t id)
{
    // find is used instead of at because several tests ask for doors that may have no entity. An
    // id without a model and a model whose entity was taken away both give nullptr, so a caller
    // that must tell them apart looks into mDoorModels itself.
    const auto found = house.mDoorModels.find(id);
    return found != house.mDoorModels.end() ? found->second.mEntity : nullptr;
}

const EAnimationPlayer& PlayerOf(const EOpenHouse& house, int32_t id)
{
    // at throws std::out_of_range for an id that has no door model, so callers pass ids that
    // exist. The reference points into the house's own map and must not be kept across a call that
    // frees or rebuilds the parts.
    return house.mDoorModels.at(id).mAnimationPlayer;
}

// The name of what the door model's player started last; empty for none.
std::string PlayedSequence(const EOpenHouse& house, int32_t id)
{
    // Both pointers are tested before the name is read: a player that has started nothing may have
    // no slot, or a slot without an animation. The slot tells what was started last, so an older
    // sequence is still reported until another one replaces it.
    const EAnimationPlayer::Slot* slot = PlayerOf(house, id).GetCurrentSlot();
    return slot != nullptr && slot->mAnimation != nullptr ? std::string(slot->mAnimation->mName.GetText())
                                                          : std::string();
}

TEST_F(OpenHouseDoorsTest, EveryPartUpdateBuildsCeilingWallsAndDoors)
{
    // A house without a prototype shows the value the ceiling id has before a part update has
    // filled it.
    EOpenHouse fresh(nullptr);
    EXPECT_EQ(fresh.mCeilingModel.mId, -1);

    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}, {.id = 2}}));
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->mCeilingModel.mId, openhousetest::kCeilingId);
    EXPECT_NE(house->mCeilingModel.mEntity, nullptr);
    // The sizes are asserted, not just expected, because the loops below would pass without a
    // single check on empty maps.
    ASSERT_EQ(house->mWallModels.size(), 2u);
    ASSERT_EQ(house->mDoorModels.size(), 2u);
    // Walls and doors go through the same checks by way of pointers to their two maps. The map
    // key, the part's own mId and the id found back from the entity must agree, and the entity's
    // user data must lead back to the house.
    for (const EGenericObject::ChildModelMap* parts : {&house->mWallModels, &house->mDoorModels})
        for (const auto& [id, part] : *parts)
        {
            SCOPED_TRACE(id);
            EXPECT_EQ(part.mId, id);
            ASSERT_NE(part.mEntity, nullptr);
            EXPECT_EQ(part.mEntity->GetUserData(), house);
            EXPECT_EQ(house->GetPartIdByEntity(part.mEntity), id);
        }
    EXPECT_TRUE(house->IsDoorModel(1));
    EXPECT_FALSE(house->IsDoorModel(openhousetest::kWallIds[0]));
    EXPECT_TRUE(house->IsWallModel(openhousetest::kWallIds[0]));
    // 0 is the answer for "not a part". The house's own entity gets it just as a null pointer
    // does, so a caller can pass in whatever entity it has hit.
    EXPECT_EQ(house->GetPartIdByEntity(house->GetEntity()), 0);
    EXPECT_EQ(house->GetPartIdByEntity(nullptr), 0);
    // a door's child position is the world centre of its entity's box
    const kit::Vector centre = house->GetChildPosition(1);
    EXPECT_TRUE(centre.IsNear(DoorEntity(*house, 1)->GetWorldBoundingBox().Center(), 1e-3f));

    // the parts follow the house
    house->SetTransformRaw(kit::Vector(500.0f, 0.0f, 0.0f), kit::Matrix3());
    // The attachments are updated after the new transform is set, and the parts are looked at only
    // then. The wall lands on x 500 because it sits at the house's own x; the ceiling stays at z
    // 300 because the house moved along x alone.
    house->UpdateAttachments();
    EXPECT_FLOAT_EQ(house->mWallModels.at(openhousetest::kWallIds[0]).mEntity->GetPosition().x, 500.0f);
    EXPECT_FLOAT_EQ(house->mCeilingModel.mEntity->GetPosition().z, 300.0f);

    // a house without a ceiling keeps the id -1
    EOpenHouse* bare = MakeHouse(MakeHousePrototype({{.id = 1}}, false));
    // The false passed above leaves the ceiling out of the prototype. Id and entity have to agree
    // here: -1 goes with a null entity.
    EXPECT_EQ(bare->mCeilingModel.mId, -1);
    EXPECT_EQ(bare->mCeilingModel.mEntity, nullptr);
}

TEST_F(OpenHouseDoorsTest, TheActionTypeGivesTheStartingState)
{
    // One row is one door: the prototype's action type, the state number expected for it, and
    // whether the door must stand open without any swing having been run.
    struct Case
    {
        int32_t actionType;
        int32_t state;
        bool swingsOpen;
    };
    // 5 has no state of its own: it starts closed
    const Case cases[] = {{0, 1, false}, {16, 2, true}, {17, 4, false}, {18, 3, true}, {5, 1, false}};
    std::vector<DoorSpec> doors;
    // Door ids are k + 1, so row k belongs to door k + 1 and id 0, which stands for "no part" and
    // "no entrance", is not given to a door.
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(cases)); ++k)
        doors.push_back({.id = k + 1, .actionType = cases[k].actionType});
    EOpenHouse* house = MakeHouse(MakeHousePrototype(doors));
    ASSERT_EQ(house->GetDoorStates().size(), std::size(cases));
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(cases)); ++k)
    {
        SCOPED_TRACE(cases[k].actionType);
        const EOpenHouse::DoorState& state = house->GetDoorStates().at(k + 1);
        EXPECT_EQ(state.mId, k + 1);
        EXPECT_EQ(state.mState, cases[k].state);
        // The static function must give the same number as the built state, so the mapping can be
        // asked for without a house.
        EXPECT_EQ(EOpenHouse::GetStartingDoorState(cases[k].actionType), cases[k].state);
        // the centre of the door model's box, z 0
        EXPECT_TRUE(state.mCenterOffset.IsNear(kit::Vector(40.0f, 2.0f, 0.0f), 1e-4f));
        // The animator has to hold the very entity that the door model holds. With a different or
        // stale pointer the swing would turn something other than the visible door.
        EXPECT_EQ(state.mSwing.GetEntity(), DoorEntity(*house, k + 1));
        // House and door are both unrotated here, so the open pose is the plain 90 degree turn. No
        // swing runs in this test, which means that a door starting open is posed at once and not
        // animated there.
        const bool posedOpen = DoorEntity(*house, k + 1)
                                   ->GetRotationMatrix()
                                   .IsNear(OpenPose(kit::Matrix3(), kit::Matrix3()), 1e-4f);
        EXPECT_EQ(posedOpen, cases[k].swingsOpen);
        EXPECT_EQ(state.mSwing.GetState() != EDoorAnimator::kClosed, cases[k].swingsOpen);
    }
    // Setting up the starting states is not a change, even for the doors that start open.
    EXPECT_EQ(house->mDoorsChanged, 0);
}

TEST_F(OpenHouseDoorsTest, OpeningOneDoorOfAGroupOpensTheGroup)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype(
        {{.id = 1, .group = 7}, {.id = 2, .group = 7, .position = kit::Vector(0, 100, 0)}, {.id = 3}}));
    ERouteFinder* router = ERouteFinder::GetInstance();
    // The router's counters keep running, so the test remembers the value from before the first
    // call and compares differences.
    const int32_t updates = router->GetObjectUpdateCount();
    EXPECT_EQ(house->GetDoorIdByGroup(7), 1);
    // -1 means that no door belongs to the group. This differs from GetEntranceDoorId, which
    // answers 0 when it finds nothing.
    EXPECT_EQ(house->GetDoorIdByGroup(8), -1);

    // The request names door 2, not the door that GetDoorIdByGroup returns, to show that any
    // member can stand for the group. Door 3 has no group and must stay closed.
    house->OpenDoor(2);
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorOpen);
    EXPECT_EQ(StateOf(*house, 2), EOpenHouse::kDoorOpen);
    EXPECT_EQ(StateOf(*house, 3), EOpenHouse::kDoorClosed);
    EXPECT_TRUE(house->IsDoorPassable(1));
    EXPECT_FALSE(house->IsDoorPassable(3));
    // Two doors changed state, yet the route finder is told about the house once. The update
    // belongs to the request, not to the single door.
    EXPECT_EQ(router->GetObjectUpdateCount(), updates + 1);
    EXPECT_EQ(house->mDoorsChanged, 1);
    // the group is busy while any of its doors swings
    EXPECT_FALSE(house->IsDoorIdle(1));
    EXPECT_TRUE(house->IsDoorIdle(3));
    // Opening takes 1.0 s. At 0.5 s the doors are still on their way; the next 0.55 s bring the
    // sum to 1.05 s, just past the end, so that rounding in the time steps cannot leave a door
    // short of its final pose.
    RunSwings(*house, 0.5f);
    EXPECT_FALSE(house->IsDoorIdle(2));
    RunSwings(*house, 0.55f);
    EXPECT_TRUE(house->IsDoorIdle(1));
    for (int32_t id : {1, 2})
        EXPECT_TRUE(DoorEntity(*house, id)
                        ->GetRotationMatrix()
                        .IsNear(OpenPose(kit::Matrix3(), kit::Matrix3()), 1e-4f));

    // opening again does nothing; closing takes 0.8 s for the group
    house->OpenDoor(1);
    // The group is already open, so the second request must not reach the route finder again.
    EXPECT_EQ(router->GetObjectUpdateCount(), updates + 1);
    house->CloseDoor(1);
    EXPECT_EQ(StateOf(*house, 2), EOpenHouse::kDoorClosed);
    // The closing time is read from door 2 although door 1 was asked, which proves that the whole
    // group received it. The opening time of 1.0 s is stored separately and stays as it was.
    EXPECT_EQ(house->GetDoorStates().at(2).mSwing.GetCloseTime(), 0.8f);
    EXPECT_EQ(house->GetDoorStates().at(2).mSwing.GetOpenTime(), 1.0f);
    // 0.85 s is just past the 0.8 s of closing, but would be too short if the opening time of 1.0
    // s were used by mistake.
    RunSwings(*house, 0.85f);
    EXPECT_TRUE(house->IsDoorIdle(2));
    EXPECT_TRUE(DoorEntity(*house, 2)->GetRotationMatrix().IsNear(kit::Matrix3(), 1e-4f));
    // Two updates in all: one for the opening and one for the closing. The repeated opening in
    // between added none.
    EXPECT_EQ(router->GetObjectUpdateCount(), updates + 2);
}

TEST_F(OpenHouseDoorsTest, LockedAndAlwaysOpenDoorsIgnoreOpenAndClose)
{
    EOpenHouse* house =
        MakeHouse(MakeHousePrototype({{.id = 1, .actionType = 17}, {.id = 2, .actionType = 18}}));
    ERouteFinder* router = ERouteFinder::GetInstance();
    // Action type 17 gives the locked door and 18 the always-open one. The counter is read before
    // the four requests because none of them may cause a route update.
    const int32_t updates = router->GetObjectUpdateCount();
    house->OpenDoor(1);
    house->CloseDoor(1);
    house->OpenDoor(2);
    house->CloseDoor(2);
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorLocked);
    EXPECT_EQ(StateOf(*house, 2), EOpenHouse::kDoorAlwaysOpen);
    EXPECT_EQ(router->GetObjectUpdateCount(), updates);
    EXPECT_EQ(house->GetDoorStates().at(1).mSwing.GetState(), EDoorAnimator::kClosed);
    EXPECT_TRUE(house->IsDoorLocked(1));
    EXPECT_TRUE(house->IsDoorAlwaysOpen(2));
    EXPECT_TRUE(house->IsDoorPassable(2));

    // the animation alone swings a locked door open, and it stays locked
    house->PlayDoorAnim(1, true, 1.0f);
    // PlayDoorAnim works on the swing alone and leaves the logical state to OpenDoor and
    // CloseDoor. That is why the animator is opening here while the state still says locked.
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorLocked);
    EXPECT_EQ(house->GetDoorStates().at(1).mSwing.GetState(), EDoorAnimator::kOpening);
    RunSwings(*house, 1.05f);
    EXPECT_TRUE(
        DoorEntity(*house, 1)->GetRotationMatrix().IsNear(OpenPose(kit::Matrix3(), kit::Matrix3()), 1e-4f));
    // The door now stands visibly open but still cannot be passed: passability follows the state
    // and not the pose.
    EXPECT_FALSE(house->IsDoorPassable(1));
    // closing it by animation leaves the always-open door's state too
    house->PlayDoorAnim(2, false, 0.0f);
    EXPECT_EQ(StateOf(*house, 2), EOpenHouse::kDoorAlwaysOpen);
}

TEST_F(OpenHouseDoorsTest, MissingDoorsPrintTheirLinesAndChangeNothing)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}}), kit::Vector(120.0f, -40.0f, 7.0f));
    ERouteFinder* router = ERouteFinder::GetInstance();
    const int32_t adds = router->GetObjectAddCount();
    const int32_t updates = router->GetObjectUpdateCount();
    // The console is emptied after the house has been built, so that the lines found below come
    // from the calls under test.
    mConsole->Forget();

    house->PlayDoorAnim(99, true, 1.0f);
    EXPECT_TRUE(mConsole->Has("?EOpenHouse::PlayDoorAnim() door not found 99"));
    EXPECT_EQ(house->mDoorsChanged, 0);
    const kit::Vector nowhere = house->GetDoorPosition(99, kit::Vector(60.0f, 0.0f, 0.0f));
    EXPECT_TRUE(mConsole->Has("?door not found in EOpenHouse::GetDoorPosition()"));
    // For an unknown id the answer is the world origin, not the house's position at (120, -40, 7),
    // and the offset of 60 is dropped. A door that exists but has no state is answered
    // differently, with the house's point.
    EXPECT_TRUE(nowhere.IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 1e-6f));
    house->OpenDoor(99);
    house->CloseDoor(99);
    house->RemoveDoor(99);
    EXPECT_EQ(router->GetObjectAddCount(), adds);
    EXPECT_EQ(router->GetObjectUpdateCount(), updates);
    // An unknown door counts as idle, so code that waits for a door to finish does not wait
    // forever. The other queries below answer false.
    EXPECT_TRUE(house->IsDoorIdle(99));
    EXPECT_FALSE(house->IsDoorLocked(99));
    EXPECT_FALSE(house->IsDoorPassable(99));
    EXPECT_FALSE(house->IsDoorAlwaysOpen(99));
    EXPECT_FALSE(house->IsEntranceDoor(99));
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorClosed);

    // no entrance door: the line and the house's position
    EXPECT_EQ(house->GetEntranceDoorId(), 0);
    // A house without an entrance door still counts as having a ground entrance, and it is not
    // locked. Callers that need a real door have to ask GetEntranceDoorId for something other than
    // 0.
    EXPECT_TRUE(house->HasGroundEntrance());
    EXPECT_FALSE(house->IsEntranceLocked());
    EXPECT_FALSE(house->HasEntranceModel());
    mConsole->Forget();
    const kit::Vector entrance = house->GetEntrancePosition(true);
    // The line names the house by its x and y as whole numbers; the height 7 is not part of it,
    // though it is part of the returned position.
    EXPECT_TRUE(mConsole->Has("?open house has NO entrance door! (120 / -40)"));
    EXPECT_TRUE(entrance.IsNear(kit::Vector(120.0f, -40.0f, 7.0f), 1e-4f));
}

TEST_F(OpenHouseDoorsTest, DoorPositionsAverageTheGroupsDoorsWithStates)
{
    const kit::Matrix3 turn = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    const kit::Vector at(1000.0f, 2000.0f, 10.0f);
    EOpenHouse* house = MakeHouse(
        MakeHousePrototype({{.id = 1, .group = 5, .position = kit::Vector(100, 0, 0)},
                            {.id = 2, .group = 5, .position = kit::Vector(100, 200, 0)},
                            {.id = 3, .entrance = true, .position = kit::Vector(300, 0, 0), .rotation = turn},
                            {.id = 4, .position = kit::Vector(-300, 0, 0)}}),
        at, turn);
    // Expected points are written in the house's frame and brought into the world here: turned
    // first, then moved. With the quarter turn, (140, 102, 0) becomes (-102, 140, 0) and then
    // (898, 2140, 10).
    auto world = [&](const kit::Vector& local) { return turn * local + at; };
    struct Case
    {
        const char* what;
        int32_t door;
        kit::Vector offset;
        kit::Vector expected; // in the house's frame
    };
    // door model centre (40, 2); the entrance door is turned by 90 degrees
    const Case cases[] = {
        {"the group's average", 1, kit::Vector(0, 0, 0), kit::Vector(140, 102, 0)},
        {"the same from the other door", 2, kit::Vector(0, 0, 0), kit::Vector(140, 102, 0)},
        {"an offset in the door's frame", 1, kit::Vector(10, 0, 5), kit::Vector(150, 102, 5)},
        {"a single turned door", 3, kit::Vector(0, 0, 0), kit::Vector(298, 40, 0)},
    };
    // The group's doors have their centres at (140, 2) and (140, 202), which average to (140,
    // 102). The turned door 3 brings its model centre (40, 2) to (-2, 40), and added to its
    // position (300, 0) this gives (298, 40).
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const kit::Vector got = house->GetDoorPosition(c.door, c.offset);
        EXPECT_TRUE(got.IsNear(world(c.expected), 1e-3f));
        // w has to be 1 because the result is a point. Summing and dividing several vectors must
        // not leave another value there.
        EXPECT_EQ(got.w, 1.0f);
    }
    // approach points 60 in front and behind; the entrance's are the same
    EXPECT_TRUE(house->GetDoorApproachPoint(3, true).IsNear(world(kit::Vector(298, 100, 0)), 1e-3f));
    // The approach distance lies along the door's own x axis. Door 3 is turned by 90 degrees, so
    // its 60 units go along the house's y: 40 + 60 = 100 in front and 40 - 60 = -20 behind.
    EXPECT_TRUE(house->GetDoorApproachPoint(3, false).IsNear(world(kit::Vector(298, -20, 0)), 1e-3f));
    EXPECT_TRUE(house->GetEntrancePosition(true).IsNear(house->GetDoorApproachPoint(3, true), 1e-4f));
    EXPECT_TRUE(house->GetEntrancePosition(false).IsNear(house->GetDoorApproachPoint(3, false), 1e-4f));
    EXPECT_EQ(house->GetEntranceDoorId(), 3);
    EXPECT_TRUE(house->IsEntranceDoor(3));
    EXPECT_FALSE(house->IsEntranceDoor(1));
    EXPECT_TRUE(house->HasEntranceModel());

    // only the doors with states count; none: the house's own point, no
    // division
    house->GetDoorStates().erase(2);
    // Door 2 still has its model and its group but no state, so it drops out of the average and
    // door 1 alone gives (140, 2). Asking through door 2 gives the same point, since the group is
    // what counts.
    EXPECT_TRUE(house->GetDoorPosition(1, kit::Vector(0, 0, 0)).IsNear(world(kit::Vector(140, 2, 0)), 1e-3f));
    EXPECT_TRUE(house->GetDoorPosition(2, kit::Vector(0, 0, 0)).IsNear(world(kit::Vector(140, 2, 0)), 1e-3f));
    house->GetDoorStates().erase(1);
    house->GetDoorStates().erase(4);
    // Door 1 has a group and door 4 has none, so both ways of collecting doors are tried with
    // nothing left to average. Dividing by a count of zero would give NaN; instead the house's
    // position comes back and the offset of 60 is not added.
    for (int32_t door : {1, 4})
    {
        const kit::Vector alone = house->GetDoorPosition(door, kit::Vector(60, 0, 0));
        EXPECT_FALSE(std::isnan(alone.x));
        EXPECT_TRUE(alone.IsNear(at, 1e-3f));
    }
}

TEST_F(OpenHouseDoorsTest, AGroundEntranceStandsLowerThan100)
{
    struct Case
    {
        float height;
        bool ground;
    };
    // The limit itself is excluded: 99 still counts as ground level and 100 does not.
    const Case cases[] = {{0.0f, true}, {99.0f, true}, {100.0f, false}, {350.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        EOpenHouse* house = MakeHouse(MakeHousePrototype(
            {{.id = 1, .actionType = 17, .entrance = true, .position = kit::Vector(0, 0, c.height)}}));
        EXPECT_EQ(house->HasGroundEntrance(), c.ground);
        // Action type 17 makes the entrance a locked door, and the lock is reported whatever the
        // height is.
        EXPECT_TRUE(house->IsEntranceLocked());
    }
}

TEST_F(OpenHouseDoorsTest, BreakingADoorAwayTakesItsGroupAndReRegistersOnce)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1, .group = 9},
                                                      {.id = 2, .group = 9, .actionType = 16},
                                                      {.id = 3, .group = 9, .actionType = 17},
                                                      {.id = 4}}));
    ERouteFinder* router = ERouteFinder::GetInstance();
    const int32_t adds = router->GetObjectAddCount();
    // The counter is cleared by hand so that the 1 expected below can only come from RemoveDoor.
    house->mDoorsChanged = 0;
    house->RemoveDoor(2);
    // Three doors go, but the house is registered anew once. The check that the router still
    // contains the house makes sure that it did not stay taken out.
    EXPECT_EQ(router->GetObjectAddCount(), adds + 1);
    EXPECT_TRUE(router->Contains(house));
    EXPECT_EQ(house->mDoorsChanged, 1);
    for (int32_t id : {1, 2, 3})
    {
        SCOPED_TRACE(id);
        const ChildModelState& model = house->mDoorModels.at(id);
        // The model stays in the map with a null entity and is not erased. This entry lets later
        // part updates know the door as gone. Its state becomes always open, whatever it was
        // before: closed, open or locked.
        EXPECT_EQ(model.mEntity, nullptr);
        EXPECT_FALSE(model.mVisible);
        EXPECT_EQ(StateOf(*house, id), EOpenHouse::kDoorAlwaysOpen);
        // The animator must let go of the entity as well, otherwise the next swing update would
        // turn an entity that the kit has freed.
        EXPECT_EQ(house->GetDoorStates().at(id).mSwing.GetEntity(), nullptr);
    }
    EXPECT_NE(DoorEntity(*house, 4), nullptr);
    EXPECT_EQ(StateOf(*house, 4), EOpenHouse::kDoorClosed);

    // the broken doors stay gone through later part updates and swings
    kit::GetGame().FreeRemovedEntities();
    // The removed entities have just been freed for good, so a pointer left behind anywhere would
    // now be invalid. A part update normally makes the doors, but it must not make these three
    // again, and neither the refresh nor the swings may close them.
    house->UpdateChildModels();
    house->UpdateAttachments();
    house->RefreshDoors();
    RunSwings(*house, 1.1f);
    for (int32_t id : {1, 2, 3})
    {
        EXPECT_EQ(DoorEntity(*house, id), nullptr);
        EXPECT_EQ(StateOf(*house, id), EOpenHouse::kDoorAlwaysOpen);
    }
    // a single door breaks alone
    house->RemoveDoor(4);
    EXPECT_EQ(router->GetObjectAddCount(), adds + 2);
    EXPECT_EQ(DoorEntity(*house, 4), nullptr);
}

TEST_F(OpenHouseDoorsTest, ARebuildOpensOpenDoorsAgainButNotForAShadowCopy)
{
    const kit::Matrix3 turn = kit::EulerToMatrix(30.0f, 0.0f, 0.0f);
    EOpenHouse* house =
        MakeHouse(MakeHousePrototype({{.id = 1, .actionType = 16}, {.id = 2, .actionType = 18}, {.id = 3}}),
                  kit::Vector(0.0f, 0.0f, 0.0f), turn);
    // The closing and the opening both start from settled doors, and the 1.1 s that follow cover
    // the 0.8 s of the one and the 1.0 s of the other. Before the rebuild, doors 1 and 3 have
    // therefore traded their starting states.
    RunSwings(*house, 0.1f);
    house->CloseDoor(1);
    house->OpenDoor(3);
    RunSwings(*house, 1.1f);
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorClosed);
    EXPECT_TRUE(DoorEntity(*house, 1)->GetRotationMatrix().IsNear(turn, 1e-4f));

    // A rebuild treats the two ordinary doors differently. Door 1 is open in the prototype, so its
    // closed state is overridden; door 3 is closed in the prototype but was opened in play, and
    // that is kept.
    house->UpdateChildModels();
    // the open door is open again, posed open at once; the always-open one
    // stays posed open; the other keeps its state
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorOpen);
    EXPECT_EQ(StateOf(*house, 2), EOpenHouse::kDoorAlwaysOpen);
    EXPECT_EQ(StateOf(*house, 3), EOpenHouse::kDoorOpen);
    for (int32_t id : {1, 2, 3})
        EXPECT_TRUE(DoorEntity(*house, id)->GetRotationMatrix().IsNear(OpenPose(turn, kit::Matrix3()), 1e-4f))
            << id;
    // Door 1 went from closed to open during the rebuild, yet this is not reported as a door
    // change.
    EXPECT_EQ(house->mDoorsChanged, 0);

    // moving the house keeps the open poses
    house->SetTransformRaw(kit::Vector(10.0f, 0.0f, 0.0f), turn);
    house->UpdateAttachments();
    EXPECT_TRUE(DoorEntity(*house, 2)->GetRotationMatrix().IsNear(OpenPose(turn, kit::Matrix3()), 1e-4f));

    // a shadow copy builds its parts but no door states
    house->SetIsNetCopy(true);
    // The parts are destroyed first because this also empties the door states. Without that step,
    // states left over from the earlier build could hide whether the copy makes new ones.
    house->DestroyPartEntities();
    house->UpdateChildModels();
    EXPECT_EQ(house->mDoorModels.size(), 3u);
    EXPECT_TRUE(house->GetDoorStates().empty());
    house->SetIsNetCopy(false);
}

TEST_F(OpenHouseDoorsTest, SlidingDoorsPlayTheFirstSequencesOfEachWord)
{
    EOpenHouse* house =
        MakeHouse(MakeHousePrototype({{.id = 1, .group = 3, .doorType = 1, .model = kSlidingModel},
                                      {.id = 2, .group = 3},
                                      {.id = 3, .doorType = 1, .model = kSlidingModel}}));
    struct Case
    {
        // Each row points at one of the house's three stores, keyed by the lower-case word. The
        // expected names differ in case, OPEN and Close, so the words are matched without regard
        // to case, while the reference keeps the sequence's own spelling.
        const std::map<std::string, EOpenHouse::SequenceRef>* store;
        const char* word;
        int32_t set;
        int32_t index;
        const char* name;
    };
    const Case cases[] = {
        {&house->mOpenSequences, "open", 0, 0, "OPEN"},
        {&house->mCloseSequences, "close", 0, 1, "Close"},
        {&house->mClosedSequences, "closed", 1, 1, "closed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        // Doors 1 and 3 use the same sliding model, but a store holds one entry for a word and not
        // one for each door.
        ASSERT_EQ(c.store->size(), 1u);
        const EOpenHouse::SequenceRef& ref = c.store->at(c.word);
        EXPECT_EQ(ref.mSet, c.set);
        EXPECT_EQ(ref.mIndex, c.index);
        EXPECT_EQ(std::string(ref.mName.GetText()), c.name);
        EXPECT_FLOAT_EQ(ref.mSpeed, 1.0f);
    }

    // the requested sliding door decides for its whole group: no swing
    house->OpenDoor(1);
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorOpen);
    EXPECT_EQ(StateOf(*house, 2), EOpenHouse::kDoorOpen);
    EXPECT_EQ(PlayedSequence(*house, 1), "OPEN");
    // Door 2 is a swing door and became open as a state only. Since the request went to the
    // sliding door 1, the group is animated as sliding, and the animator of door 2 stays closed.
    EXPECT_EQ(house->GetDoorStates().at(2).mSwing.GetState(), EDoorAnimator::kClosed);
    house->CloseDoor(1);
    EXPECT_EQ(PlayedSequence(*house, 1), "Close");
    // Door 3 has the same model but is outside the group, so it has started nothing.
    EXPECT_EQ(PlayedSequence(*house, 3), "");
    // the swing door of the group asks for a swing; its sliding partner
    // plays nothing
    house->OpenDoor(2);
    EXPECT_EQ(house->GetDoorStates().at(2).mSwing.GetState(), EDoorAnimator::kOpening);
    // Close is still the last sequence door 1 started, from the request before. An OPEN here would
    // mean that the sliding partner had been animated too.
    EXPECT_EQ(PlayedSequence(*house, 1), "Close");
}

TEST_F(OpenHouseDoorsTest, HidingAndShowingTakeTheWallsAndDoors)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}}));
    house->Hide();
    for (const EGenericObject::ChildModelMap* parts : {&house->mWallModels, &house->mDoorModels})
        for (const auto& [id, part] : *parts)
        {
            SCOPED_TRACE(id);
            EXPECT_FALSE(part.mVisible);
            // Hiding has to clear both values: the bitmask takes the part out of the picture, and
            // the trace accuracy of 0 takes it out of ray tests, so an unseen wall does not stop a
            // trace.
            EXPECT_EQ(part.mEntity->GetVisibleBitmask(), 0u);
            EXPECT_EQ(part.mEntity->GetTraceAccuracy(), 0);
        }
    house->Show();
    for (const EGenericObject::ChildModelMap* parts : {&house->mWallModels, &house->mDoorModels})
        for (const auto& [id, part] : *parts)
        {
            SCOPED_TRACE(id);
            EXPECT_TRUE(part.mVisible);
            EXPECT_EQ(part.mEntity->GetVisibleBitmask(), 1u);
            EXPECT_EQ(part.mEntity->GetTraceAccuracy(), kit::kTracePolygons);
        }
    // MakeInvisible is separate from Hide and outlasts it: the Hide and Show pair at the end must
    // not set the bitmask back to 1.
    house->MakeInvisible();
    EXPECT_EQ(DoorEntity(*house, 1)->GetVisibleBitmask(), 0u);
    EXPECT_EQ(house->mWallModels.at(openhousetest::kWallIds[1]).mEntity->GetVisibleBitmask(), 0u);
    // shown again, the parts stay invisible
    house->Hide();
    house->Show();
    EXPECT_EQ(DoorEntity(*house, 1)->GetVisibleBitmask(), 0u);
}

TEST_F(OpenHouseDoorsTest, TheRenderTechniquesReachEveryPart)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}}));
    // The door, the ceiling and the walls are kept in different members of the house, so they are
    // gathered by hand. A part kind that the highlight forgets would show up in the loop below.
    std::vector<kit::Entity*> parts = {DoorEntity(*house, 1), house->mCeilingModel.mEntity};
    for (const auto& [id, wall] : house->mWallModels)
        parts.push_back(wall.mEntity);
    house->SetMouseOverHighlight(true);
    for (kit::Entity* part : parts)
    {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->HasOwnShaderSet());
    }
    house->SetMouseOverHighlight(false);
    for (kit::Entity* part : parts)
        EXPECT_FALSE(part->HasOwnShaderSet());
}

TEST_F(OpenHouseDoorsTest, FreedPartsTakeTheirDoorStatesAlong)
{
    EOpenHouse* house = MakeHouse(
        MakeHousePrototype({{.id = 1, .group = 2, .actionType = 16}, {.id = 2, .group = 2}, {.id = 3}}));
    // Door 3 is caught 0.3 s into its 1.0 s of opening, so the parts are freed while an animator
    // is still at work on one of them.
    house->OpenDoor(3);
    RunSwings(*house, 0.3f);
    ASSERT_FALSE(house->IsDoorIdle(3));

    house->DestroyPartEntities();
    // Destroying only marks the entities as removed as far as the kit is concerned; this call
    // frees them. From here on, a pointer kept by an animator or a model would be invalid.
    kit::GetGame().FreeRemovedEntities();
    EXPECT_TRUE(house->mDoorModels.empty());
    EXPECT_TRUE(house->mWallModels.empty());
    EXPECT_TRUE(house->GetDoorStates().empty());
    EXPECT_EQ(house->mCeilingModel.mEntity, nullptr);
    // The ceiling keeps its id and loses only its entity, while walls and doors are erased from
    // their maps. A test for an existing ceiling must therefore look at the entity.
    EXPECT_EQ(house->mCeilingModel.mId, openhousetest::kCeilingId);
    // nothing reaches the freed entities
    RunSwings(*house, 1.0f);
    // These calls name doors that existed a moment ago. They have to end at the failed lookup,
    // just as for an id that was never there.
    house->RefreshDoors();
    house->PlayDoorAnim(1, true, 0.5f);
    house->OpenDoor(3);
    house->RemoveDoor(3);

    // the next part update brings parts and states back from the prototype
    house->UpdateChildModels();
    EXPECT_EQ(house->mDoorModels.size(), 3u);
    EXPECT_NE(house->mCeilingModel.mEntity, nullptr);
    // Door 1 is open because of its action type 16. Door 3 is closed although it was opened
    // before, because its state went with its parts; a rebuild without freeing first would have
    // kept it open.
    EXPECT_EQ(StateOf(*house, 1), EOpenHouse::kDoorOpen);
    EXPECT_EQ(StateOf(*house, 3), EOpenHouse::kDoorClosed);

    // DestroyEntity frees the parts as well
    house->DestroyEntity(0);
    kit::GetGame().FreeRemovedEntities();
    EXPECT_TRUE(house->mDoorModels.empty());
    EXPECT_TRUE(house->GetDoorStates().empty());
    RunSwings(*house, 0.2f);
}

TEST_F(OpenHouseDoorsTest, DebugDrawingMarksEveryDoorAndTheParkingPlace)
{
    EOpenHouse* house = MakeHouse(MakeHousePrototype({{.id = 1}, {.id = 2, .entrance = true}}));
    kit::Renderer& renderer = kit::GetRenderer();
    // Lines already in the current frame are counted first, so only the difference matters: 3 for
    // each of the two doors and 2 for the cross make 8.
    const size_t before = renderer.GetCurrentFrame().lines.size();
    house->DebugDraw();
    // three axes per door, two lines of the cross
    EXPECT_EQ(renderer.GetCurrentFrame().lines.size(), before + 3 * 2 + 2);
}

} // namespace
