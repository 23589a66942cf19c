// The interface's questions about what triggers and virtual objects hold,
// the scene's numbered lists, the scene's script values and the map-load
// entry in the editor.

#include "../../map/AreaTestFixture.h"

#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ScriptWorldQueries.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// Turns a list into plain identifiers so that a case can compare content and order in one
// expectation. A null entry becomes -99, which shows up as a mismatch instead of being
// dereferenced. As a template it serves lists of GameObject and of ObjectHandle alike.
template <typename H>
std::vector<int32_t> IdsOf(const ObjectList<H>& list)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.GetAt(i) != nullptr ? list.GetAt(i)->GetId() : -99);
    return ids;
}

// Gives the cases a running game and helpers that put actors at known coordinates. The helpers
// have to be public: the stage functions in the case tables are written inside test classes
// derived from this one, and C++ lets a derived class reach protected members through its own type
// but not through a plain ScriptAreaQueriesTest reference.
class ScriptAreaQueriesTest : public AreaTest
{
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        StartGame(0);
    }

public:
    // (public: the cases stage their actors through these)
    using AreaTest::MakeTrigger;
    // Makes a named square area that reaches from (x0, 0) to (x0 + 1000, 1000). With x0 = 5000 it
    // covers x from 5000 to 6000, so areas made at 0 and 5000 leave a gap of 4000 between them.
    EVirtualObject* MakeArea(const char16_t* name, float x0)
    {
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        area->SetName(BLWString(name));
        EPolygon outline;
        Square(outline, x0, 0.0f, x0 + 1000.0f, 1000.0f);
        area->SetOutline(outline);
        area->UpdateRouter();
        return area;
    }
    // Stands the actor in the grid at (x, y) with a box of 20.
    template <typename T>
    T* At(T* actor, float x, float y)
    {
        // The box is centred on the point and stands 100 high: an actor at (500, 500) spans 490 to
        // 510 on both axes, well inside a square of 1000.
        Place(actor, kit::Vector(x - 10.0f, y - 10.0f, 0.0f), kit::Vector(x + 10.0f, y + 10.0f, 100.0f));
        // The transform is set just for types derived from EGenericObject. With a plain if the
        // call would have to compile for other actor types too; if constexpr drops it for them,
        // and they get the box alone.
        if constexpr (std::is_base_of_v<EGenericObject, T>)
            actor->SetTransformRaw(kit::Vector(x, y, 0.0f), kit::Matrix3());
        return actor;
    }
    // Returns the person so that a case can go on changing it in the same expression, for example
    // by hiding it or setting its life state.
    EPerson* PersonAt(int32_t role, float x, float y)
    {
        auto* person = At(new EPerson(), x, y);
        person->SetRole(role);
        return person;
    }
    EVehicle* VehicleAt(int32_t functionType, float x, float y)
    {
        auto* vehicle = At(new EVehicle(), x, y);
        vehicle->SetFunctionType(functionType);
        return vehicle;
    }
};

// The two area names differ from each other and from the query only in case, and both match. The
// result lists the area made first, then the second with its two objects; the object at x = 3000
// lies in the gap between them and is left out.
TEST_F(ScriptAreaQueriesTest, ObjectsInAreasAreGroupedByAreaInSceneOrder)
{
    MakeArea(u"Yard", 0.0f);
    MakeArea(u"YARD", 5000.0f);
    EObject* west = At(new EObject(), 500.0f, 500.0f);
    EObject* east = At(new EObject(), 5500.0f, 500.0f);
    EObject* eastToo = At(new EObject(), 5600.0f, 600.0f);
    At(new EObject(), 3000.0f, 500.0f);

    ObjectList<GameObject> list;
    EXPECT_TRUE(script::GetObjectsInVirtualObjects("yard", list, kActorObject));
    EXPECT_EQ(IdsOf(list), (std::vector<int32_t>{west->GetId(), east->GetId(), eastToo->GetId()}));

    // an area of the name that holds nothing still answers true, with an
    // empty list; no area of the name, or no name, answers false
    EXPECT_TRUE(script::GetObjectsInVirtualObjects("Yard", list, kActorPerson));
    EXPECT_EQ(list.GetCount(), 0);
    struct Case
    {
        const char* name;
    };
    // Three ways to name no area: a null pointer, an empty name and a name that was not given to
    // any area here.
    for (const Case& c : {Case{nullptr}, Case{""}, Case{"Meadow"}})
    {
        // Fills the list again before the failing call. Without this the list would already be
        // empty, and the count of zero below would not show that a failed query clears old
        // results.
        script::GetObjectsInVirtualObjects("Yard", list, kActorObject);
        EXPECT_FALSE(script::GetObjectsInVirtualObjects(c.name, list, kActorObject))
            << (c.name ? c.name : "null");
        EXPECT_EQ(list.GetCount(), 0);
    }
}

// Unlike the area query, the return value here depends on the content: a trigger of the right name
// is not enough, something matching the mask must stand in it.
TEST_F(ScriptAreaQueriesTest, ObjectsInTriggersAnswerWhetherAnythingWasFound)
{
    MakeTrigger(u"Gate", 0.0f);
    MakeTrigger(u"gate", 5000.0f);
    EObject* first = At(new EObject(), 500.0f, 500.0f);
    EObject* second = At(new EObject(), 5500.0f, 500.0f);

    ObjectList<GameObject> list;
    // One spelling reaches both "Gate" and "gate", and the objects come back in the order the
    // triggers were made.
    EXPECT_TRUE(script::GetObjectsInTriggers("GATE", list, kActorObject));
    EXPECT_EQ(IdsOf(list), (std::vector<int32_t>{first->GetId(), second->GetId()}));
    // triggers of the name that hold nothing of the mask answer false
    EXPECT_FALSE(script::GetObjectsInTriggers("Gate", list, kActorVehicle));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(script::GetObjectsInTriggers(nullptr, list, kActorObject));
    EXPECT_FALSE(script::GetObjectsInTriggers("", list, kActorObject));
}

// Stages one situation at a time in a single trigger and asks about squad, civilians and injured
// civilians. The trigger's name is spelled differently in the three questions, so the cases also
// cover matching without regard to case.
TEST_F(ScriptAreaQueriesTest, TriggerSquadAndCivilianTests)
{
    MakeTrigger(u"Zone", 0.0f);
    // Both kinds of actor are in the mask, so a false answer in the table comes from the actor's
    // role, type, flags or position and not from being masked out.
    constexpr int32_t kMask = kActorVehicle | kActorPerson;
    // One staged situation with its expected answers. The last two fields belong to the same
    // function, asked with its final argument false and then true.
    struct Case
    {
        const char* what;
        std::function<void(ScriptAreaQueriesTest&)> stage;
        bool squad;
        bool civilians;
        bool injuredCivilians;
    };
    // The vehicle rows are the least obvious. A squad vehicle of type 5 counts as squad alone
    // until it has a transport place, after which it also answers both civilian questions with
    // true. A type 25 vehicle answers both without any injured person being staged. Flag 0x2000
    // takes a squad person out of every answer.
    const Case cases[] = {
        {"empty", [](ScriptAreaQueriesTest&) {}, false, false, false},
        {"squad person", [](ScriptAreaQueriesTest& t) { t.PersonAt(kPersonRoleSquad, 100.0f, 100.0f); }, true,
         false, false},
        {"hidden squad person",
         [](ScriptAreaQueriesTest& t) { t.PersonAt(kPersonRoleSquad, 100.0f, 100.0f)->SetFlags(0x2000); },
         false, false, false},
        {"squad vehicle without places", [](ScriptAreaQueriesTest& t) { t.VehicleAt(5, 100.0f, 100.0f); },
         true, false, false},
        {"squad vehicle with a place",
         [](ScriptAreaQueriesTest& t) { t.VehicleAt(5, 100.0f, 100.0f)->SetNumTransportPlaces(1, true); },
         true, true, true},
        {"civil vehicle", [](ScriptAreaQueriesTest& t) { t.VehicleAt(25, 100.0f, 100.0f); }, false, true,
         true},
        {"healthy civilian",
         [](ScriptAreaQueriesTest& t) { t.PersonAt(kPersonRoleCivilian, 100.0f, 100.0f); }, false, true,
         false},
        {"injured civilian",
         [](ScriptAreaQueriesTest& t)
         { t.PersonAt(kPersonRoleCivilian, 100.0f, 100.0f)->mLifeState = kPersonInjured; },
         false, true, true},
        {"squad person outside",
         [](ScriptAreaQueriesTest& t) { t.PersonAt(kPersonRoleSquad, 3000.0f, 100.0f); }, false, false,
         false},
    };
    for (const Case& c : cases)
    {
        c.stage(*this);
        EXPECT_EQ(script::TriggerHasSquad("zone", kMask), c.squad) << c.what;
        EXPECT_EQ(script::TriggerHasCivilians("ZONE", kMask, false), c.civilians) << c.what;
        EXPECT_EQ(script::TriggerHasCivilians("Zone", kMask, true), c.injuredCivilians) << c.what;
        // the mask decides what the test looks at
        EXPECT_FALSE(script::TriggerHasSquad("Zone", kActorObject)) << c.what;
        EXPECT_FALSE(script::TriggerHasSquad(nullptr, kMask)) << c.what;
        // the next case starts without the generic objects of this one
        std::vector<EActor*> staged;
        // The actors are gathered into a vector first, because removing one while walking the
        // scene's own list would change the list under the loop.
        for (const auto* node = mScene->GetGenericObjects().First(); node != nullptr;
             node = mScene->GetGenericObjects().Next(node))
            staged.push_back(node->mValue);
        // A leftover would spoil later rows: the squad person of the second case would make the
        // "civil vehicle" case report a squad.
        for (EActor* actor : staged)
            mScene->RemoveActor(actor);
    }
}

// The same scheme for virtual objects, whose questions take no mask and no injured switch but
// include one about burning.
TEST_F(ScriptAreaQueriesTest, VirtualObjectSquadCivilianAndBurningTests)
{
    MakeArea(u"Pond", 0.0f);
    struct Case
    {
        const char* what;
        std::function<void(ScriptAreaQueriesTest&)> stage;
        bool squad;
        bool civilians;
        bool burning;
    };
    // Types 5 and 24 both pass as squad vehicles in these tables, while 102 is neither squad nor
    // civil. Burning is about persons here: a burning civilian answers true, a burning plain
    // object does not.
    const Case cases[] = {
        {"empty", [](ScriptAreaQueriesTest&) {}, false, false, false},
        {"squad vehicle of function 24", [](ScriptAreaQueriesTest& t) { t.VehicleAt(24, 200.0f, 200.0f); },
         true, false, false},
        {"vehicle of function 102", [](ScriptAreaQueriesTest& t) { t.VehicleAt(102, 200.0f, 200.0f); }, false,
         false, false},
        {"civil vehicle", [](ScriptAreaQueriesTest& t) { t.VehicleAt(25, 200.0f, 200.0f); }, false, true,
         false},
        {"squad person", [](ScriptAreaQueriesTest& t) { t.PersonAt(kPersonRoleSquad, 200.0f, 200.0f); }, true,
         false, false},
        {"hidden civilian",
         [](ScriptAreaQueriesTest& t) { t.PersonAt(kPersonRoleCivilian, 200.0f, 200.0f)->SetFlags(0x2000); },
         false, false, false},
        {"burning civilian",
         [](ScriptAreaQueriesTest& t) { t.PersonAt(kPersonRoleCivilian, 200.0f, 200.0f)->SetBurning(true); },
         false, true, true},
        {"burning object",
         [](ScriptAreaQueriesTest& t) { t.At(new EObject(), 200.0f, 200.0f)->SetBurning(true); }, false,
         false, false},
    };
    for (const Case& c : cases)
    {
        c.stage(*this);
        EXPECT_EQ(script::VirtualObjectHasSquad("POND"), c.squad) << c.what;
        EXPECT_EQ(script::VirtualObjectHasCivilians("pond"), c.civilians) << c.what;
        EXPECT_EQ(script::VirtualObjectHasBurning("Pond"), c.burning) << c.what;
        // The bad names are asked in every case, so they are also tried while the pond holds a
        // squad, a civilian or something burning, and not just while it is empty.
        EXPECT_FALSE(script::VirtualObjectHasSquad("")) << c.what;
        EXPECT_FALSE(script::VirtualObjectHasCivilians(nullptr)) << c.what;
        EXPECT_FALSE(script::VirtualObjectHasBurning("Lake")) << c.what;
        std::vector<EActor*> staged;
        for (const auto* node = mScene->GetGenericObjects().First(); node != nullptr;
             node = mScene->GetGenericObjects().Next(node))
            staged.push_back(node->mValue);
        // The pond is emptied before the next row, since these queries look at whatever stands in
        // it.
        for (EActor* actor : staged)
            mScene->RemoveActor(actor);
    }
}

// With a radius of 200 the neighbour 100 away is found and the object at (9000, 9000) is not. The
// centre matches the mask and has distance zero, yet it is missing from the result.
TEST_F(ScriptAreaQueriesTest, ActorsNearLeaveTheActorItselfOut)
{
    EObject* centre = At(new EObject(), 1000.0f, 1000.0f);
    EObject* near = At(new EObject(), 1100.0f, 1000.0f);
    At(new EObject(), 9000.0f, 9000.0f);
    ObjectList<ObjectHandle> list;
    EXPECT_TRUE(script::GetActorsNear(ObjectHandle(centre), list, 200.0f, kActorObject));
    EXPECT_EQ(IdsOf(list), std::vector<int32_t>{near->GetId()});
    // Nothing but plain objects is staged, so asking for persons finds nobody and answers false.
    // An empty handle gives no centre to search from and also answers false.
    EXPECT_FALSE(script::GetActorsNear(ObjectHandle(centre), list, 200.0f, kActorPerson));
    EXPECT_FALSE(script::GetActorsNear(ObjectHandle(), list, 200.0f, kActorObject));
}

TEST_F(ScriptAreaQueriesTest, SceneListsTakeNumbersZeroToFiveOnly)
{
    EObject* object = At(new EObject(), 0.0f, 0.0f);
    const GameObject handle(object);
    struct Case
    {
        int32_t list;
        bool kept;
    };
    // Takes both ends of the accepted range and the first number beyond each end.
    for (const Case& c : {Case{0, true}, Case{5, true}, Case{6, false}, Case{-1, false}})
    {
        // Adding gives no answer that is checked, so a refused number shows only in the two
        // questions that follow.
        script::AddToSceneList(handle, c.list);
        EXPECT_EQ(script::IsInSceneList(handle, c.list), c.kept) << c.list;
        // Removal reports whether the handle was in the list, which is why the second removal
        // below answers false even for an accepted number.
        EXPECT_EQ(script::RemoveFromSceneList(handle, c.list), c.kept) << c.list;
        EXPECT_FALSE(script::IsInSceneList(handle, c.list)) << c.list;
        EXPECT_FALSE(script::RemoveFromSceneList(handle, c.list)) << c.list;
    }
    // the identifier is what the list holds; an empty handle does nothing
    script::AddToSceneList(handle, 2);
    ASSERT_NE(mScene->GetGroup(2), nullptr);
    // The loop used other numbers, so list 2 starts without the handle and holds exactly one entry
    // now. The same count after adding an empty handle shows that nothing was stored for it.
    EXPECT_EQ(mScene->GetGroup(2)->GetCount(), 1);
    script::AddToSceneList(GameObject(), 2);
    EXPECT_EQ(mScene->GetGroup(2)->GetCount(), 1);
    EXPECT_FALSE(script::IsInSceneList(GameObject(), 2));
}

TEST_F(ScriptAreaQueriesTest, BoundsCheckEmptiesTheOuterBoundary)
{
    // The boundary gets points first, so that the count of zero after switching the check on is a
    // real change.
    Square(mScene->GetMapBoundary(), -5000.0f, -5000.0f, 5000.0f, 5000.0f);
    script::SetBoundsCheck(true);
    EXPECT_TRUE(mScene->IsBoundsEnabled());
    EXPECT_EQ(mScene->GetMapBoundary().GetPointCount(), 0);
    script::SetBoundsCheck(false);
    EXPECT_FALSE(mScene->IsBoundsEnabled());

    script::SetSceneValue(7);
    EXPECT_EQ(script::GetSceneValue(), 7);
    script::SetSceneText("note");
    EXPECT_EQ(mScene->GetScriptText(), BLString("note"));
    // Null clears the scene's text. The controller's text behaves differently: there a null leaves
    // the old text in place.
    script::SetSceneText(nullptr);
    EXPECT_TRUE(mScene->GetScriptText().IsEmpty());
}

TEST_F(ScriptAreaQueriesTest, MapLoadInTheEditorGoesToTheEditorsLoader)
{
    std::vector<std::u16string> loaded;
    EditorHooks& hooks = GetEditorHooks();
    // GetEditorHooks returns a reference to shared hooks, so the old set is copied before it is
    // changed.
    const EditorHooks saved = hooks;
    hooks.editorExists = [] { return true; };
    // An editor is reported, but no loader has been set here yet, and the call answers false.
    EXPECT_FALSE(script::LoadMapByName("maps/none.k7m"));
    hooks.loadMap = [&loaded](const BLWString& path)
    {
        // The path is rebuilt from pointer and length, which gives an owned copy that outlasts the
        // call.
        loaded.emplace_back(path.GetText(), static_cast<size_t>(path.Length()));
        return true;
    };
    EXPECT_TRUE(script::LoadMapByName("maps/harbour.k7m"));
    EXPECT_FALSE(script::LoadMapByName(nullptr));
    // The loader holds a reference to the local vector, so it must be gone from the shared hooks
    // before the function returns.
    hooks = saved;
    // A single entry also proves that the null name did not reach the loader.
    EXPECT_EQ(loaded, std::vector<std::u16string>{u"maps/harbour.k7m"});
}

} // namespace
