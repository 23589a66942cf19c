// The game object handle's relations and surroundings: equipment in hand,
// the action list on a network client, nearest objects beyond a gap, the
// path line and the path taken, triggers of one name, virtual objects, the
// first lane point by direction and path type, and trigger switches.
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectList.h"
#include "game/commands/interface/PathObject.h"

#include "../../map/AreaTestFixture.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/map/EPath.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"

#include <string>
#include <vector>

namespace
{

// Builders for the tests below, which wrap the objects in GameObject handles and compare the
// handle's answers with the state written into the objects. A test calls StartGame before it
// builds anything, and each builder returns a raw pointer, so the test can also set fields
// directly.
class SurroundingsTest : public AreaTest
{
protected:
    // A crate standing at the point with a box of the half size.
    EObject* Crate(float x, float y, float half = 10.0f)
    {
        // The box reaches half to each side and from 0 to 50 in height, independent of the
        // transform set after it. With the default half of 10, a crate at x 15 covers 5 to 25 and
        // so overlaps one at the origin, which covers -10 to 10.
        auto* object = new EObject();
        Place(object, kit::Vector(x - half, y - half, 0.0f), kit::Vector(x + half, y + half, 50.0f));
        object->SetTransformRaw(kit::Vector(x, y, 0.0f), kit::Matrix3());
        return object;
    }
    EPath* MakePath(const char16_t* name, int32_t kind)
    {
        auto* path = static_cast<EPath*>(mScene->CreatePath());
        path->SetName(BLWString(name));
        Outline(path->GetCentreLine(), {{0.0f, 0.0f}, {1000.0f, 0.0f}});
        // Widths belong to the points, so the outline has to exist before this loop; on a line
        // without points it would set nothing.
        for (const EPolygonPoint* point : path->GetCentreLine().GetPoints())
            path->SetWidth(point, 100.0f);
        path->SetKind(kind);
        path->mCollisionMode = 0;
        return path;
    }
};

TEST_F(SurroundingsTest, EquipmentInHand)
{
    StartGame(0);
    auto* person = new EPerson();
    ASSERT_EQ(mScene->AddActor(person, false), person);
    person->SetRole(kPersonRoleSquad);
    GameObject handle(person);
    struct Case
    {
        int32_t equipment;
        bool inHand;
    };
    // In hand is not the same as non-zero. 4096 and 0x200000 alone do not count, while 0x100 and
    // 0x400 do, and 4096 | 0x100 counts because of its second bit. GetEquipment still returns the
    // whole value, including the bits that HasEquipment passes over.
    for (const Case& c : {Case{0, false}, Case{4096, false}, Case{0x200000, false}, Case{0x100, true},
                          Case{4096 | 0x100, true}, Case{0x400, true}})
    {
        SCOPED_TRACE(c.equipment);
        person->mEquipment = c.equipment;
        EXPECT_EQ(handle.GetEquipment(), c.equipment);
        EXPECT_EQ(handle.HasEquipment(), c.inHand);
    }
    // other kinds carry none
    GameObject crate(Crate(0.0f, 0.0f));
    EXPECT_EQ(crate.GetEquipment(), 0);
    EXPECT_FALSE(crate.HasEquipment());
}

TEST_F(SurroundingsTest, ActionQueriesOnANetworkClientCompareIdentifiers)
{
    QOR::Game* game = StartGame(4);
    ASSERT_TRUE(IsClientGameType(game->GetGameType()));
    EObject* object = Crate(0.0f, 0.0f);
    GameObject handle(object);
    // The lookup answers 0 for an unknown name, so the identifier must be non-zero; otherwise the
    // waiting rows and the idle row of the table would be the same case.
    const uint8_t wait = EActionTypeRegistry::GetInstance()->FindByName("EActionWait");
    ASSERT_NE(wait, 0);
    struct Case
    {
        uint8_t kind;
        const char* name;
        bool current;
    };
    // On a client the name is turned into an identifier, without regard to case, and compared with
    // the object's kind byte. NoSuchAction becomes 0, so it matches kind 0 and fails against the
    // wait kind.
    const Case cases[] = {
        {wait, "EActionWait", true},
        {wait, "eactionwait", true},
        {wait, "EActionPrepareAim", false},
        // an unknown class has identifier 0, as an idle object's kind
        {0, "NoSuchAction", true},
        {wait, "NoSuchAction", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only the byte is written and no action is pushed. The queries on kind therefore follow
        // the byte, while the action count stays 0 in each row.
        object->mCurrentActionKind = c.kind;
        EXPECT_EQ(handle.IsCurrentAction(c.name), c.current);
        EXPECT_EQ(handle.HasActions(), c.kind != 0);
        EXPECT_EQ(handle.IsIdle(), c.kind == 0);
        EXPECT_EQ(handle.IsWaiting(), c.kind == wait);
        EXPECT_EQ(handle.GetActionCount(), 0);
    }
    object->mCurrentActionKind = 0;
    EXPECT_FALSE(handle.CanInterruptActions());

    // a single player reads the list itself
    game->SetGameType(0);
    // The byte still says waiting, but the list is empty. Outside a client the list decides, so
    // the same object now counts as idle and without actions.
    object->mCurrentActionKind = wait;
    EXPECT_FALSE(handle.IsCurrentAction("EActionWait"));
    EXPECT_FALSE(handle.HasActions());
    EXPECT_TRUE(handle.IsIdle());
    // An empty handle is not idle, although it has no actions either; a script waiting for
    // idleness would not be released by an object that is gone.
    EXPECT_FALSE(GameObject().IsIdle());
}

TEST_F(SurroundingsTest, NearestObjectsByGap)
{
    StartGame(0);
    EObject* self = Crate(0.0f, 0.0f);
    EObject* overlapping = Crate(15.0f, 0.0f);
    EObject* near = Crate(400.0f, 0.0f);
    EObject* far = Crate(-900.0f, 0.0f);
    // The gap is measured rather than written as a number, so that the case below can pass exactly
    // this value as the limit.
    const float nearGap = self->GetDistance(near);
    ASSERT_LE(self->GetDistance(overlapping), 0.0f);
    ASSERT_GT(nearGap, 0.0f);
    ASSERT_GT(self->GetDistance(far), nearGap);
    GameObject handle(self);
    constexpr uint32_t kAll = 0xFFFFFFFFu;
    // An overlapping object, with a gap of zero or less, still counts as the nearest, and the
    // object itself is never the answer here.
    EXPECT_EQ(handle.GetNearestObject(1500.0f, kAll).GetId(), overlapping->GetId());
    struct Case
    {
        float minGap;
        int32_t expected;
    };
    // The limit is exclusive. At 0 the overlapping crate drops out and near is found; at exactly
    // nearGap near drops out too and far is found. A hugely negative limit excludes nothing, and a
    // huge one leaves an invalid handle with id 0.
    for (const Case& c : {Case{0.0f, near->GetId()}, Case{-1e9f, overlapping->GetId()},
                          Case{nearGap, far->GetId()}, Case{1e9f, 0}})
    {
        SCOPED_TRACE(c.minGap);
        EXPECT_EQ(handle.GetNearestObjectBeyond(1500.0f, c.minGap, kAll).GetId(), c.expected);
    }
    // a type mask without objects finds nothing
    EXPECT_FALSE(handle.GetNearestObject(1500.0f, kActorPerson).IsValid());

    ObjectList<GameObject> list;
    handle.GetObjectsNear(list, 1500.0f, kAll);
    // Four crates stand in range, and the asking one is left out.
    EXPECT_EQ(list.GetCount(), 3);
    near->SetName(BLWString(u"Crate"));
    // The same list is passed again and ends with one entry, not four, so a query replaces what
    // the list held. The name is compared without regard to case.
    handle.GetObjectsNearByName(list, 1500.0f, "CRATE", kAll);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetId(), near->GetId());
}

TEST_F(SurroundingsTest, SetPathPrintsItsLineAndTakesOrClearsThePath)
{
    StartGame(0);
    EPath* road = MakePath(u"Road", kPathForward);
    EObject* object = Crate(0.0f, 0.0f);
    GameObject handle(object);
    mConsole->Forget();
    handle.SetPath("road", 3.0f, false);
    ASSERT_EQ(mConsole->Lines().size(), 1u);
    // Searching backwards from position 0 tests for a prefix. The line shows the name as the
    // caller wrote it, in lower case, and the text between the brackets is left unchecked.
    EXPECT_EQ(mConsole->Lines()[0].rfind("setpath road (", 0), 0u);
    EXPECT_NE(mConsole->Lines()[0].find(") backward"), std::string::npos);
    EXPECT_EQ(object->mCurrentPath, road);
    EXPECT_TRUE(handle.IsOnPath("ROAD"));
    // A null name asks whether the object is on any path at all.
    EXPECT_TRUE(handle.IsOnPath(nullptr));
    EXPECT_FALSE(handle.IsOnPath("Lane"));
    EXPECT_EQ(handle.GetPath().GetId(), road->GetId());
    EXPECT_FALSE(handle.GetPathDirection());

    struct Case
    {
        const char* name;
        const char* printed;
    };
    for (const Case& c : {Case{"nowhere", "setpath nowhere ("}, Case{nullptr, "setpath (none) ("}})
    {
        SCOPED_TRACE(c.printed);
        // The road is taken again in each pass, so that the null path below shows a clearing done
        // by this call and not one left from the pass before. An unknown name and a null name both
        // clear the path and still print a line.
        handle.SetPath("road", 3.0f, true);
        mConsole->Forget();
        handle.SetPath(c.name, 3.0f, true);
        ASSERT_EQ(mConsole->Lines().size(), 1u);
        EXPECT_EQ(mConsole->Lines()[0].rfind(c.printed, 0), 0u);
        EXPECT_NE(mConsole->Lines()[0].find(") forward"), std::string::npos);
        EXPECT_EQ(object->mCurrentPath, nullptr);
        EXPECT_FALSE(handle.GetPath().IsValid());
    }
    // by handle: the path's own name
    const PathObject roadHandle(road);
    mConsole->Forget();
    handle.SetPath(&roadHandle, 3.0f, true);
    EXPECT_EQ(mConsole->Lines()[0].rfind("setpath Road (", 0), 0u);
    EXPECT_EQ(object->mCurrentPath, road);
    handle.ClearPath();
    EXPECT_EQ(object->mCurrentPath, nullptr);

    // not valid: no line, and the direction answers forward
    mConsole->Forget();
    GameObject().SetPath("road", 1.0f, true);
    EXPECT_TRUE(mConsole->Lines().empty());
    EXPECT_TRUE(GameObject().GetPathDirection());
}

TEST_F(SurroundingsTest, TriggersOfOneNameAndVirtualObjects)
{
    StartGame(0);
    // The names differ only in case and count as one name. The object at 500, 500 lies outside the
    // trigger made at 5000 and inside the one made at 0.
    ETrigger* first = MakeTrigger(u"Gate", 5000.0f);
    ETrigger* second = MakeTrigger(u"gate", 0.0f);
    EObject* object = Crate(500.0f, 500.0f);
    GameObject handle(object);
    // the second trigger finds it, the first does not
    EXPECT_TRUE(handle.IsInsideTrigger("GATE"));
    EXPECT_FALSE(handle.IsInsideTrigger("Door"));
    // The cast selects the overload that takes a name; a null name matches no trigger.
    EXPECT_FALSE(handle.IsInsideTrigger(static_cast<const char*>(nullptr)));
    // the first trigger of the name decides what was found
    EXPECT_FALSE(handle.IsFoundByTrigger("gate"));
    // Being found is the result of a trigger's own test, unlike being inside, which was answered
    // above before a test had run. After both tests the second trigger has found the object, yet
    // the answer stays false, because the first of the name has not.
    first->Test(kActorObject);
    second->Test(kActorObject);
    EXPECT_FALSE(handle.IsFoundByTrigger("gate"));
    ETrigger* hall = MakeTrigger(u"Hall", 0.0f);
    // Inside the trigger's area but not found yet: the answer turns true only once the trigger has
    // been tested.
    EXPECT_FALSE(handle.IsFoundByTrigger("HALL"));
    hall->Test(kActorObject);
    EXPECT_TRUE(handle.IsFoundByTrigger("HALL"));

    // by handle: a trigger handle, a handle on no trigger, and a trigger
    // that has gone
    const GameObject secondHandle{ObjectHandle(second)};
    const GameObject firstHandle{ObjectHandle(first)};
    EXPECT_TRUE(handle.IsInsideTrigger(secondHandle));
    EXPECT_FALSE(handle.IsInsideTrigger(firstHandle));
    // This handle refers to a crate, which is valid but no trigger, and that answers false as a
    // missing one does.
    EXPECT_FALSE(handle.IsInsideTrigger(handle));
    mScene->RemoveActor(second);
    EXPECT_FALSE(handle.IsInsideTrigger(secondHandle));

    // switching a trigger through its handle
    GameObject switcher{ObjectHandle(first)};
    EXPECT_TRUE(switcher.DisableTrigger());
    EXPECT_FALSE(first->mEnabled);
    EXPECT_TRUE(switcher.EnableTrigger());
    EXPECT_TRUE(first->mEnabled);
    // The switch reports whether there was a trigger to switch, and a crate is none.
    EXPECT_FALSE(handle.EnableTrigger());

    // virtual objects of a name
    auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
    area->SetName(BLWString(u"Yard"));
    EPolygon outline;
    Square(outline, 0.0f, 0.0f, 1000.0f, 1000.0f);
    area->SetOutline(outline);
    EXPECT_TRUE(handle.IsInsideVirtualObject("yard"));
    EXPECT_FALSE(GameObject(Crate(3000.0f, 3000.0f)).IsInsideVirtualObject("yard"));
    EXPECT_FALSE(handle.IsInsideVirtualObject("field"));
}

TEST_F(SurroundingsTest, NearPathPointTakesTheLaneOfDirectionAndType)
{
    StartGame(0);
    struct Case
    {
        int32_t kind;
        bool forward;
        bool ownLane; // the travel lane's first point, else the opposite lane's
    };
    // A forward path uses its own lane when travelled forward, a backward path when travelled
    // backward; against their direction both use the opposite lane. The loop row forward and the
    // ping-pong row backward also expect the opposite lane.
    const Case cases[] = {
        {kPathForward, true, true},   {kPathForward, false, false}, {kPathBackward, false, true},
        {kPathBackward, true, false}, {kPathLoop, true, false},     {kPathPingPong, false, false},
    };
    for (const Case& c : cases)
    {
        // The trace number packs the row: the tens hold the path kind and the last digit is 1 for
        // forward.
        SCOPED_TRACE(c.kind * 10 + (c.forward ? 1 : 0));
        EPath* path = MakePath(u"Lane", c.kind);
        const EPolygon& lane = c.ownLane ? path->GetLane() : path->GetOppositeLane();
        const EPolygonPoint* start = lane.GetPoints().GetHead()->mItem;
        // Offsets of 30 and 40 give a distance of 50, so the radius 50 checks that the limit is
        // inclusive and 49.9 that it is not rounded.
        EObject* object = Crate(start->x + 30.0f, start->y + 40.0f);
        object->mPathForward = c.forward;
        GameObject handle(object);
        // 50 away in x and y
        EXPECT_TRUE(handle.IsNearPathPoint("lane", 50.0f));
        EXPECT_FALSE(handle.IsNearPathPoint("lane", 49.9f));
        EXPECT_FALSE(handle.IsNearPathPoint(nullptr, 1e9f));
        EXPECT_FALSE(handle.IsNearPathPoint("road", 1e9f));
        // Each pass builds a path with the same name, so the old one has to go before the next
        // lookup of lane.
        mScene->RemoveActor(object);
        mScene->RemoveActor(path);
    }
}

TEST_F(SurroundingsTest, ContaminationReachesPersonsWithinTheRadiusInSpace)
{
    StartGame(0);
    // A fixed seed makes any random draws repeat from run to run.
    BLSRand(5);
    EObject* source = Crate(0.0f, 0.0f);
    struct Case
    {
        const char* what;
        kit::Vector at;
        bool reached;
    };
    // With radius 100, the offset 60, 80 lies at exactly 100 and is reached, while 60, 81 lies at
    // about 100.8 and is not. The corner at 95, 95 fits the square but is about 134 away.
    const Case cases[] = {
        {"beside it", kit::Vector(90.0f, 0.0f, 0.0f), true},
        {"at the radius in space", kit::Vector(60.0f, 0.0f, 80.0f), true},
        {"just above the sphere, inside the square", kit::Vector(60.0f, 0.0f, 81.0f), false},
        {"in the square's corner", kit::Vector(95.0f, 95.0f, 0.0f), false},
        {"outside the square", kit::Vector(150.0f, 0.0f, 0.0f), false},
    };
    std::vector<EPerson*> persons;
    for (const Case& c : cases)
    {
        auto* person = new EPerson();
        // The box is wider than the point on purpose of the measure: for the person at 60, 81 its
        // nearest edge is about 97.9 away, yet the person is not reached, so the position counts
        // and not the box.
        Place(person, kit::Vector(c.at.x - 5.0f, c.at.y - 5.0f, c.at.z),
              kit::Vector(c.at.x + 5.0f, c.at.y + 5.0f, c.at.z + 180.0f));
        person->SetTransformRaw(c.at, kit::Matrix3());
        persons.push_back(person);
    }
    GameObject(source).ContaminatePersonsInRadius(1, 100.0f);
    for (size_t i = 0; i < persons.size(); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        // The first argument of the call picks the slot, so slot 1 follows the table and slot 0
        // stays untouched for everyone.
        EXPECT_EQ(persons[i]->mContaminated[1] != 0, cases[i].reached);
        EXPECT_EQ(persons[i]->mContaminated[0], 0);
    }
}

} // namespace
