// The world half of the interface's free functions: creation, counts,
// list fills, triggers, waiting points and paths.

#include "HandleTestFixture.h"

#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptWorldQueries.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/map/ETrigger.h"
#include "game/map/EWaitingPoint.h"
#include "game/scene/EPrototypeManager.h"

#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;
using ScriptWorldQueriesTest = HandleTest;

// Turns a list of handles into plain ids, so that one comparison checks content, length and order
// together. A null slot becomes -99 instead of being skipped, so it shows up as a mismatch.
template <typename H>
std::vector<int32_t> IdsOf(const ObjectList<H>& list)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.GetAt(i) != nullptr ? list.GetAt(i)->GetId() : -99);
    return ids;
}

TEST_F(ScriptWorldQueriesTest, ActorCountTakesOnlyTheKindsWithAMapOfTheirOwn)
{
    EVehicle* squad = AddVehicle();
    squad->SetFunctionType(5);
    EVehicle* civil = AddVehicle();
    civil->SetFunctionType(25);
    // Both counts below rest on this split of function types 5 and 25, so the test stops here if
    // it no longer holds.
    ASSERT_TRUE(civil->IsCivilVehicle());
    ASSERT_FALSE(squad->IsCivilVehicle());
    AddPerson(kPersonRoleCivilian);
    AddObject();
    struct Case
    {
        int32_t type;
        int32_t expected;
    };
    // The civil vehicle is counted twice: type 8 takes both vehicles and answers 2, type 16 takes
    // the civil one alone and answers 1. Zero, a negated known type (-8) and a large unused number
    // have to answer 0.
    const Case cases[] = {{1, 0}, {8, 2}, {16, 1}, {2, 1}, {3, 0}, {0, 0}, {-8, 0}, {1048576, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(script::GetActorCount(c.type), c.expected) << c.type;
}

TEST_F(ScriptWorldQueriesTest, CreationWithAMissingPrototypeAddsNothing)
{
    // The manager is a shared instance, so the test creates it only when there is none and
    // destroys only what it created. The checks in between are EXPECTs, which carry on after a
    // failure, so the cleanup at the end is still reached.
    const bool hadPrototypes = EPrototypeManager::GetInstance() != nullptr;
    if (!hadPrototypes)
        EPrototypeManager::Create();
    // An invalid handle alone would not reveal an actor left behind in the scene, so the actor
    // count is compared as well.
    const int32_t before = mScene->GetActors().GetCount();
    EXPECT_FALSE(script::CreateObject("mod:Prototypes/none.k7p", "A").IsValid());
    EXPECT_FALSE(script::CreatePerson("mod:Prototypes/none.k7p", "B").IsValid());
    EXPECT_FALSE(script::CreateVehicle(nullptr, "C").IsValid());
    EXPECT_EQ(mScene->GetActors().GetCount(), before);
    if (!hadPrototypes)
        EPrototypeManager::Destroy();
}

TEST_F(ScriptWorldQueriesTest, FillsEmptyTheListAndTakeTheMatchesInIdentifierOrder)
{
    EPerson* anna = AddPerson(kPersonRoleCivilian);
    // The two names share a prefix in different case and belong to a person and a vehicle, so the
    // prefix search has to ignore case and cross kinds.
    anna->SetName(BLWString(u"Truck_Anna"));
    EVehicle* truck = AddVehicle();
    truck->SetName(BLWString(u"truck_1"));
    EObject* box = AddObject();
    box->SetName(BLWString(u"Box"));

    // One list serves all the fills without being cleared in between. Each fill must therefore
    // drop the earlier result: after the three ids of the first call, the prefix search has to
    // leave exactly two.
    ObjectList<GameObject> list;
    script::GetAllObjects(list);
    EXPECT_EQ(IdsOf(list), (std::vector<int32_t>{anna->GetId(), truck->GetId(), box->GetId()}));
    script::GetObjectsByNamePrefix(list, "TRUCK");
    EXPECT_EQ(IdsOf(list), (std::vector<int32_t>{anna->GetId(), truck->GetId()}));
    script::GetObjectsByName(list, "box");
    EXPECT_EQ(IdsOf(list), std::vector<int32_t>{box->GetId()});
    // Kind 4 here and actor type 8 further down both find the truck. They are two separate
    // numberings and can't be swapped.
    script::GetObjectsByKind(list, 4);
    EXPECT_EQ(IdsOf(list), std::vector<int32_t>{truck->GetId()});
    // a name nobody bears empties the list
    script::GetObjectsByName(list, "Nobody");
    EXPECT_EQ(list.GetCount(), 0);

    ObjectList<ObjectHandle> actors;
    script::GetActorsByType(actors, 8);
    EXPECT_EQ(IdsOf(actors), std::vector<int32_t>{truck->GetId()});
    EXPECT_EQ(script::CountObjectsWithFlags(0x4), 0);
    box->SetFlags(0x4);
    // The box was given 0x4 only and the mask 0x6 still counts it, so sharing one bit of the mask
    // is enough.
    EXPECT_EQ(script::CountObjectsWithFlags(0x6), 1);
}

TEST_F(ScriptWorldQueriesTest, FireFightersNeedBothCommandsAndLightGear)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> commands;
        float resistance;
        bool fireFighter;
    };
    // The first two rows hold the edge of the fire resistance: 3999 still counts as light, 4000 no
    // longer does. The last two have resistance 0, so only the missing command can rule them out.
    const Case cases[] = {
        {"light gear", {"Extinguish", "GetShears"}, 3999.0f, true},
        {"heavy gear", {"Extinguish", "GetShears"}, 4000.0f, false},
        {"no shears", {"Extinguish"}, 0.0f, false},
        {"no extinguisher", {"GetShears"}, 0.0f, false},
    };
    std::vector<int32_t> expected;
    for (const Case& c : cases)
    {
        EPerson* person = AddPerson(kPersonRoleSquad);
        for (const char* name : c.commands)
            person->AssignCommand(BLString(name), 1);
        person->mResistance[kDamageFire] = c.resistance;
        // Ids are gathered in creation order while all four persons stay in the scene, so the
        // single query afterwards must pick out the first and leave the other three.
        if (c.fireFighter)
            expected.push_back(person->GetId());
    }
    ObjectList<PersonObject> list;
    script::GetFireFighters(list);
    EXPECT_EQ(IdsOf(list), expected);
}

TEST_F(ScriptWorldQueriesTest, WaitingPointsSwitchEveryOneWithTheNameAndSayIt)
{
    auto* first = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    auto* second = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    first->SetName(BLWString(u"Stage"));
    second->SetName(BLWString(u"STAGE"));
    first->mKind = EWaitingPoint::kTfmbLandingStage;
    second->mKind = EWaitingPoint::kFmbLandingStage;

    // Messages from the setup are dropped first, so the ones found below come from the switching.
    // They carry each point's own spelling, Stage and STAGE, not the "stage" that was passed in.
    mConsole->Forget();
    EXPECT_TRUE(script::DeactivateWaitingPoint("stage"));
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(mConsole->Has("WaitingPoint Stage deactivated"));
    EXPECT_TRUE(mConsole->Has("WaitingPoint STAGE deactivated"));
    EXPECT_FALSE(script::HasActiveWaitingPoint(true));
    EXPECT_FALSE(script::HasActiveWaitingPoint(false));

    EXPECT_TRUE(script::ActivateWaitingPoint("Stage"));
    EXPECT_TRUE(mConsole->Has("WaitingPoint Stage activated"));
    EXPECT_TRUE(script::HasActiveWaitingPoint(true));
    // Only the second point goes off. The first is still active, yet the answer for false becomes
    // no, so the argument selects a landing stage kind and a point of the other kind does not
    // count.
    second->SetActive(false);
    EXPECT_FALSE(script::HasActiveWaitingPoint(false));

    // The result tells whether a point bore the name; an unknown name and a null one both answer
    // false.
    EXPECT_FALSE(script::ActivateWaitingPoint("Elsewhere"));
    EXPECT_FALSE(script::ActivateWaitingPoint(nullptr));
}

TEST_F(ScriptWorldQueriesTest, TriggersSwitchByName)
{
    auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
    trigger->SetName(BLWString(u"Gate"));
    // Disabling comes first, so the true seen after EnableTrigger is a real change and not the
    // state the trigger started with.
    EXPECT_TRUE(script::DisableTrigger("GATE"));
    EXPECT_FALSE(trigger->mEnabled);
    EXPECT_TRUE(script::EnableTrigger("gate"));
    EXPECT_TRUE(trigger->mEnabled);
    EXPECT_FALSE(script::EnableTrigger("Other"));
}

TEST_F(ScriptWorldQueriesTest, ObjectsAlongPathRefuseNoNameAndAnswerEmptyForAnUnknownPath)
{
    // With an object in the scene, the empty list for the unknown path can't be put down to an
    // empty scene.
    AddObject();
    ObjectList<GameObject> list;
    EXPECT_FALSE(script::GetObjectsAlongPath(nullptr, list));
    EXPECT_FALSE(script::GetObjectsAlongPath("", list));
    // The return value does not say whether the path exists: a name that matches nothing still
    // answers true, and only the empty list tells.
    EXPECT_TRUE(script::GetObjectsAlongPath("NoSuchPath", list));
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
