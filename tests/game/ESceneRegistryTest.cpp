/*
 * Registers actors in a scene, looks them up and removes them, then compares the identifier
 * counter, the maps, the update table, the route finder, the event queues and the captured console
 * with what is expected. The fixture makes a new scene for each test, so automatic identifiers
 * start at 1. Steps within one test share the counter and depend on their order. Where a game is
 * started, its type number decides whether events are queued and shadow copies are sent.
 */
#include "SceneTestFixture.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPObjectEvents.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EStreet.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EDetailPolygon.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/CommandManager.h"

#include <vector>

namespace
{

class ESceneRegistryTest : public SceneTest
{
protected:
    // Creates an actor by kind and registers it; an id of -1 asks for an automatic identifier. A
    // given id must be free: on a taken one AddActor returns the actor that already holds it, not
    // the new one.
    EActor* Add(int32_t type, int32_t id = -1, bool offset = false)
    {
        EActor* actor = mScene->CreateActor(type, id, 0, false);
        return mScene->AddActor(actor, offset);
    }
    // A plain object that the scene keeps in its per-frame update.
    EObject* AddUpdated(int32_t id = -1)
    {
        EObject* object = new EObject();
        object->SetId(id);
        // Set before AddActor, since a plain object with its default flags is static and gets no
        // place in the update table, as KindMaps checks.
        object->mFlags = 8;
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
};

TEST_F(ESceneRegistryTest, IdentifiersAutomaticOffsetAndGiven)
{
    struct Case
    {
        const char* what;
        int32_t given;
        bool offset;
        int32_t expectId;
        int32_t expectCounter;
    };
    // The rows run in order on one scene. The first two automatic identifiers take the counter to
    // 1 and 2, the three given ones leave it at 2, and the last row gets 3. The offset adds
    // 1000000, so 2 becomes 1000002, but a given identifier already above it stays as it is.
    const Case cases[] = {
        {"first automatic", -1, false, 1, 1},
        {"automatic with offset", -1, true, 1000002, 2},
        {"given", 5, false, 5, 2},
        {"given with offset", 7, true, 1000007, 2},
        {"given above the offset", 2000000, true, 2000000, 2},
        {"automatic again", -1, false, 3, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EActor* actor = Add(kActorTrigger, c.given, c.offset);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->GetId(), c.expectId);
        EXPECT_EQ(mScene->GetNextActorId(), c.expectCounter);
        EXPECT_EQ(mScene->GetActor(c.expectId), actor);
    }
    // Reset empties the scene and also restarts the counter, so the next automatic identifier is 1
    // again, not 4.
    mScene->Reset();
    EXPECT_EQ(mScene->GetActors().GetCount(), 0);
    EXPECT_EQ(Add(kActorPath)->GetId(), 1);
    EXPECT_EQ(mScene->AddActor(nullptr, false), nullptr);
}

TEST_F(ESceneRegistryTest, CounterSetBelowStoredIdentifiersSkipsThem)
{
    for (int32_t id : {1, 2, 4})
        Add(kActorPath, id);
    Add(kActorFireObject, 3, true); // 1000003
    // Puts the counter below identifiers already in use, so the next automatic ones have to step
    // over them.
    mScene->SetNextActorId(0);
    // 1, 2 are taken; 3 is free (its offset twin is 1000003); then 5
    EXPECT_EQ(Add(kActorPath)->GetId(), 3);
    EXPECT_EQ(Add(kActorPath)->GetId(), 5);
    // with the offset, 1000006 is free
    EXPECT_EQ(Add(kActorFireObject, -1, true)->GetId(), 1000006);
    EXPECT_EQ(mScene->GetActors().GetCount(), 7);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
}

TEST_F(ESceneRegistryTest, TakenIdentifierFromAFreshObjectCaller)
{
    BLWString none;
    EPrototype prototype(0, none, u"Bin", u"mod:Prototypes/Objects/bin.k7p");
    // Unlike AddActor with a given identifier, CreateObject moves the counter up to the given one,
    // here to 500.
    EActor* first = mScene->CreateObject(&prototype, 500);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mScene->GetNextActorId(), 500);
    mConsole->Forget();
    // the second object is made, refused and deleted by the creator
    EXPECT_EQ(mScene->CreateObject(&prototype, 500), first);
    EXPECT_EQ(mScene->GetActors().GetCount(), 1);
    EXPECT_EQ(mScene->GetMapOfKind(kActorObject)->GetCount(), 1);
    ASSERT_EQ(mConsole->Lines().size(), 1u);
    EXPECT_NE(mConsole->Lines()[0].find("500"), std::string::npos);
    // the next automatic identifier continues after the given one
    EXPECT_EQ(mScene->CreateObject(&prototype, -1)->GetId(), 501);

    // AddActor itself deletes nothing: the caller's object stays usable
    EPerson stranger;
    // Lives on the stack, so a delete inside AddActor would break the test. It is a person while
    // 500 belongs to a plain object: identifiers are unique across kinds, and a refused actor must
    // not stay in its kind's map.
    stranger.SetId(500);
    EXPECT_EQ(mScene->AddActor(&stranger, false), first);
    EXPECT_EQ(mScene->GetPerson(500), nullptr);
    EXPECT_EQ(mScene->GetMapOfKind(kActorPerson)->GetCount(), 0);
}

// A reader that registers the object in the middle of its read.
class SelfRegisteringObject : public EObject
{
public:
    // Registration runs after the base fields, the identifier among them, and is skipped when
    // reading those fails. A taken identifier makes the result false, which the caller sees as a
    // failed read.
    bool ReadMapData(BLFile* file) override { return EActor::ReadMapData(file) && RegisterSelf(); }
};

TEST_F(ESceneRegistryTest, TakenIdentifierFromASelfRegisteringReader)
{
    const std::string record = RecordBytes()
                                   .Int(259)
                                   .Int(kActorObject)
                                   .Int(8)
                                   .Wide("crate")
                                   .Float(0)
                                   .Float(0)
                                   .Float(0)
                                   .Float(1)
                                   .Float(1)
                                   .Float(1)
                                   .Str();
    std::vector<bool> results;
    // Both passes read the same record with identifier 8. The first registers its object and
    // returns true; the second finds 8 taken and returns false, so its object is still the test's
    // to delete, while the first belongs to the scene.
    for (int pass = 0; pass < 2; ++pass)
    {
        auto* object = new SelfRegisteringObject();
        BLFile* file = OpenRead("object.bin", record);
        const bool read = object->ReadMapData(file);
        Close(file);
        results.push_back(read);
        // the loader deletes what failed; the registered one stays
        if (!read)
            delete object;
    }
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(mScene->GetActors().GetCount(), 1);
    ASSERT_NE(mScene->GetActor(8), nullptr);
    EXPECT_EQ(mScene->GetActor(8)->GetNameA(), "crate");
    EXPECT_EQ(mScene->GetUpdateTable().GetCount(), 1);
    EXPECT_TRUE(mConsole->Has("8"));
}

TEST_F(ESceneRegistryTest, KindMaps)
{
    auto* civil = new EVehicle();
    // The function type is set before registration because the vehicle is filed by it: type 5 goes
    // into the squad vehicles, type 26 does not.
    civil->SetFunctionType(26);
    auto* squad = new EVehicle();
    squad->SetFunctionType(5);
    mScene->AddActor(civil, false);
    mScene->AddActor(squad, false);
    EXPECT_NE(mScene->GetVehicle(civil->GetId()), nullptr);
    EXPECT_NE(mScene->GetGenericObject(civil->GetId()), nullptr);
    EXPECT_EQ(mScene->GetSquadVehicles().FindValue(civil->GetId()), nullptr);
    EXPECT_EQ(mScene->GetSquadVehicles().FindValue(squad->GetId()), squad);

    // a static plain object has no per-frame update
    auto* stone = new EObject();
    mScene->AddActor(stone, false);
    EXPECT_TRUE(stone->IsStatic());
    EXPECT_NE(mScene->GetGenericObject(stone->GetId()), nullptr);
    EXPECT_EQ(mScene->GetUpdateTable().GetCount(), 2);
    EXPECT_FALSE(mScene->GetUpdateTable().Contains(stone));
    mScene->RemoveActor(stone);
    EXPECT_EQ(mScene->GetUpdateTable().GetCount(), 2);

    // every kind finds its map; type 1 only the map of all actors
    for (int32_t bit = 1; bit <= kActorStartEntryPoint; bit <<= 1)
    {
        SCOPED_TRACE(bit);
        EActor* actor = bit == kActorUnknown ? mScene->AddActor(new EActor(bit), false) : Add(bit);
        ASSERT_NE(actor, nullptr);
        const EScene::ActorMap* map = mScene->GetMapOfKind(bit);
        EXPECT_EQ(map != nullptr, bit != kActorUnknown);
        if (map != nullptr)
        {
            EXPECT_EQ(map->FindValue(actor->GetId()), actor);
        }
        EXPECT_EQ(mScene->GetGenericObject(actor->GetId()) != nullptr, IsGenericActorType(bit));
    }
    EXPECT_EQ(mScene->CreateActor(0x400000, 1, 0, false), nullptr);
}

TEST_F(ESceneRegistryTest, SwapRemovalFromTheUpdateTable)
{
    EObject* a = AddUpdated();
    EObject* b = AddUpdated();
    EObject* c = AddUpdated();
    const ESceneActorTable& table = mScene->GetUpdateTable();
    ASSERT_EQ(table.GetCount(), 3);
    // Removal moves the last entry into the freed slot instead of shifting the rest: a, b, c
    // becomes c, b. Order is not kept, so an index held across a removal may name another actor.
    mScene->RemoveActor(a);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetAt(0), c);
    EXPECT_EQ(table.GetAt(1), b);
    EXPECT_EQ(table.GetAt(2), nullptr);
}

TEST_F(ESceneRegistryTest, RemovalWhileTheActorsAreWalked)
{
    std::vector<EActor*> actors;
    for (int i = 0; i < 5; ++i)
        actors.push_back(Add(kActorTrigger));
    std::vector<int32_t> seen;
    // The walk must survive removals made by its own callback. At actor 2 both 4, still ahead, and
    // 2 itself are removed, so 4 is not visited, while 3 and 5 are still reached.
    mScene->ForEachActor(
        [&](EActor* actor)
        {
            seen.push_back(actor->GetId());
            // the second one removes itself and the fourth
            if (actor->GetId() == 2)
            {
                mScene->RemoveActor(actors[3]);
                mScene->RemoveActor(actor);
            }
        });
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 5}));
    EXPECT_EQ(mScene->GetActors().GetCount(), 3);
    EXPECT_EQ(mScene->GetActor(2), nullptr);
    EXPECT_FALSE(mScene->GetActors().HasRemoved());
}

TEST_F(ESceneRegistryTest, EditorKeepsRemovedActorsAlive)
{
    EnterEditor();
    std::vector<EActor*> added;
    std::vector<EActor*> removed;
    GetEditorHooks().onActorAdded = [&](EActor* actor) { added.push_back(actor); };
    GetEditorHooks().onActorRemoved = [&](EActor* actor) { removed.push_back(actor); };
    auto* person = new EPerson();
    mScene->AddActor(person, false);
    mScene->RemoveActor(person);
    EXPECT_EQ(added, std::vector<EActor*>{person});
    EXPECT_EQ(removed, std::vector<EActor*>{person});
    EXPECT_EQ(mScene->GetActor(person->GetId()), nullptr);
    EXPECT_EQ(mScene->GetMapOfKind(kActorPerson)->GetCount(), 0);
    // still alive: the undo step can add it again
    EXPECT_EQ(mScene->AddActor(person, false), person);
    // the clear deletes what the editor kept (the sanitizer sees a leak
    // otherwise)
    mScene->Clear();
    EXPECT_EQ(mScene->GetActors().GetCount(), 0);
}

TEST_F(ESceneRegistryTest, RemovalTakesTheActorOutOfEverything)
{
    auto* house = new EOpenHouse();
    mScene->AddActor(house, false);
    auto* inside = new EPerson();
    mScene->AddActor(inside, false);
    // Gives the removal of the house a link to undo: both the pointer and the stored identifier
    // must be reset, or the person would refer to a house that is gone.
    inside->SetHouse(house);
    EActor* street = Add(kActorStreet);
    EActor* area = Add(kActorVirtualObject);
    auto* fire = static_cast<EFireObject*>(Add(kActorFireObject));
    fire->SetRegistered(true);
    ASSERT_EQ(mScene->FireListAppend(fire), 0);
    ERouteFinder* router = ERouteFinder::GetInstance();
    // AddActor itself put the house, the street and the virtual object into the route finder, and
    // RemoveActor has to take them out again.
    EXPECT_TRUE(router->Contains(house));
    EXPECT_TRUE(router->Contains(street));
    EXPECT_TRUE(router->Contains(area));

    mScene->RemoveActor(house);
    EXPECT_EQ(inside->GetHouse(), nullptr);
    EXPECT_EQ(inside->mHouseId, -1);
    mScene->RemoveActor(street);
    mScene->RemoveActor(area);
    mScene->RemoveActor(fire);
    EXPECT_EQ(mScene->GetFireList().GetCount(), 0);
    EXPECT_FALSE(router->Contains(house));
    EXPECT_FALSE(router->Contains(street));
    EXPECT_FALSE(router->Contains(area));
    EXPECT_EQ(mScene->GetActors().GetCount(), 1);

    auto* liquid = static_cast<ELiquid*>(Add(kActorLiquid));
    liquid->SetLiquidFactor(3.0f);
    mScene->RemoveLiquid(liquid);
    EXPECT_EQ(mScene->GetLiquid(1), nullptr);
    mScene->RemoveActor(nullptr);
}

TEST_F(ESceneRegistryTest, LookUpsByName)
{
    EActor* gate = Add(kActorTrigger);
    gate->SetName(u"North Gate");
    EActor* path = Add(kActorPath);
    path->SetName(u"Ring");
    // Name look-ups ignore case and search one kind: the path named Ring is not found among the
    // triggers.
    EXPECT_EQ(mScene->FindTriggerByName("north gate"), gate);
    EXPECT_EQ(mScene->FindTriggerByName("Ring"), nullptr);
    EXPECT_EQ(mScene->FindPathByName("RING"), path);
    EXPECT_EQ(mScene->FindPathByWideName(u"ring"), path);
    EXPECT_EQ(mScene->FindPathByWideName(nullptr), nullptr);
    EXPECT_EQ(mScene->FindPathByNameString(BLWString(u"")), nullptr);
    EXPECT_EQ(mScene->FindObjectByName(nullptr), nullptr);
    EXPECT_EQ(mScene->GetTrigger(path->GetId()), nullptr);
}

TEST_F(ESceneRegistryTest, FullTableTakesNoMore)
{
    ESceneActorTable table("test table");
    EActor actor(kActorObject);
    // Append does not look for duplicates, so one actor can fill every slot; each call returns the
    // slot it used, counting from 0.
    for (int32_t i = 0; i < ESceneActorTable::kCapacity; ++i)
        ASSERT_EQ(table.Append(&actor), i);
    mConsole->Forget();
    // Both refusals return -1, yet the full table is reported once, not per call; the line carries
    // the name given to the constructor.
    EXPECT_EQ(table.Append(&actor), -1);
    EXPECT_EQ(table.Append(&actor), -1);
    EXPECT_EQ(table.GetCount(), ESceneActorTable::kCapacity);
    EXPECT_EQ(mConsole->Lines().size(), 1u);
    EXPECT_TRUE(mConsole->Has("test table"));
    // Although the actor sits in every slot, Remove frees just one, so the next Append gets the
    // last slot, kCapacity - 1.
    table.Remove(&actor);
    EXPECT_EQ(table.Append(&actor), ESceneActorTable::kCapacity - 1);
}

TEST_F(ESceneRegistryTest, ServingGameQueuesCreateAndRemoveEvents)
{
    QOR::Game* game = StartGame(3);
    BLWString none;
    EPrototype prototype(3, none, u"Truck", u"mod:Prototypes/Vehicles/truck.k7p");
    EActor* truck = mScene->CreateObject(&prototype, -1);
    // The truck took identifier 1, so the fire gets 2 plus the offset, 1000002.
    EActor* fire = mScene->CreateFireObject(true);
    mScene->RemoveActor(fire);

    MPEventQueue& queue = game->GetEventsToClients();
    // Checked first because the reads below use fixed slots: the truck's creation, the fire's
    // creation and the fire's removal, in the order they happened.
    ASSERT_EQ(queue.GetCount(), 3);
    auto* create = static_cast<MPCreateObjectEvent*>(queue.GetAt(0));
    ASSERT_EQ(create->GetWireId(), kMPCreateObjectEvent);
    EXPECT_EQ(create->mId, truck->GetId());
    EXPECT_EQ(create->mPrototypeFile, "mod:Prototypes/Vehicles/truck.k7p");
    auto* createActor = static_cast<MPCreateActorEvent*>(queue.GetAt(1));
    ASSERT_EQ(createActor->GetWireId(), kMPCreateActorEvent);
    EXPECT_EQ(createActor->mType, kActorFireObject);
    EXPECT_EQ(createActor->mId, 1000002);
    EXPECT_TRUE(createActor->mOffset);
    ASSERT_EQ(queue.GetAt(2)->GetWireId(), kMPRemoveObjectEvent);
    EXPECT_EQ(static_cast<MPRemoveObjectEvent*>(queue.GetAt(2))->mId, 1000002);

    // on the host the vehicle is always sent and has its last-sent copy
    EXPECT_TRUE(mScene->GetNetworkQueue().Contains(truck));
    ASSERT_NE(truck->GetNetCopy(), nullptr);
    EXPECT_TRUE(truck->GetNetCopy()->IsNetCopy());
    EXPECT_EQ(truck->GetNetCopy()->GetId(), truck->GetId());
    EXPECT_EQ(game->GetEventsToServer().GetCount(), 0);
}

TEST_F(ESceneRegistryTest, NoEventsOutsideAServingGame)
{
    // Four ways of not serving: 0 is no network game, 1 is a host type that does not serve, and 4
    // and 6 are client types.
    for (int32_t type : {0, 1, 4, 6})
    {
        SCOPED_TRACE(type);
        QOR::Game* game = StartGame(type);
        EActor* actor = Add(kActorLiquid);
        mScene->RemoveActor(actor);
        EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
        QOR::Game::Destroy();
    }
}

TEST_F(ESceneRegistryTest, ShadowCopiesByKind)
{
    // With the last argument true the factory makes a shadow copy instead of a normal actor. Spawn
    // points have none, so the result is null; the fire object gets one with the identifier given.
    EActor* spawn = mScene->CreateActor(kActorSpawnPoint, 4, 0, true);
    EXPECT_EQ(spawn, nullptr);
    EActor* fire = mScene->CreateActor(kActorFireObject, 7, 0, true);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->GetId(), 7);
    EXPECT_TRUE(fire->IsNetCopy());
    // The copy was never registered, so the test still owns it.
    delete fire;

    // a client copies what it registers, named actors with their names
    StartGame(6);
    EActor* lake = mScene->CreateActor(kActorLiquid, 12, 0, false);
    // The name is set before registration, which copies it; the name then counts as unchanged,
    // since the copy already has it.
    lake->SetName(u"lake");
    ASSERT_EQ(mScene->AddActor(lake, false), lake);
    ASSERT_NE(lake->GetNetCopy(), nullptr);
    EXPECT_EQ(lake->GetNetCopy()->GetNameA(), "lake");
    EXPECT_FALSE(lake->IsNameChanged());
    EXPECT_EQ(lake->GetNetState(), kNetAlwaysSent);
    // a client queues nothing for sending
    EXPECT_EQ(mScene->GetNetworkQueue().GetCount(), 0);
}

TEST_F(ESceneRegistryTest, RegisteringForTheNetworkLater)
{
    EActor* lake = Add(kActorLiquid);
    lake->SetName(u"lake");
    EActor* path = Add(kActorPath);
    // Both actors were registered before there was a game, so the switch from type 0 to the
    // serving type 9 has to catch up: both get a copy, but of the two only the lake is queued for
    // sending.
    QOR::Game* game = StartGame(0);
    game->SetGameType(9);
    EXPECT_EQ(game->GetGameType(), 9);
    EXPECT_TRUE(mScene->GetNetworkQueue().Contains(lake));
    EXPECT_FALSE(mScene->GetNetworkQueue().Contains(path));
    EXPECT_NE(lake->GetNetCopy(), nullptr);
    EXPECT_NE(path->GetNetCopy(), nullptr);
}

TEST_F(ESceneRegistryTest, RegisteringForTheNetworkLaterAsAClient)
{
    EActor* lake = Add(kActorLiquid);
    lake->SetName(u"lake");
    QOR::Game* game = StartGame(0);
    // registered while the type is 4: copies, but nothing queued to send
    game->SetGameType(10);
    EXPECT_EQ(game->GetGameType(), 10);
    EXPECT_NE(lake->GetNetCopy(), nullptr);
    EXPECT_EQ(mScene->GetNetworkQueue().GetCount(), 0);
}

TEST_F(ESceneRegistryTest, ConsoleCommands)
{
    BLWString none;
    EPrototype prototype(1, none, u"Medic", u"mod:Prototypes/Persons/medic.k7p");
    EActor* medic = mScene->CreateObject(&prototype, 20);
    medic->SetName(u"Kim");
    EActor* lake = Add(kActorLiquid);
    Add(kActorHouse);
    CommandManager* commands = CommandManager::GetInstance();

    mConsole->Forget();
    EXPECT_TRUE(commands->Execute("sceneinfo"));
    EXPECT_EQ(mConsole->Lines(),
              std::vector<std::string>{"GeneriObjects:2 persons:1 vehicles:0 houses:1 openhouses:0"});

    struct Case
    {
        std::string line;
        bool ok;
        std::vector<std::string> printed;
    };
    // An actor made from a prototype prints its kind, then number, name and prototype file; the
    // lake prints its kind alone. Text that is not a number fails like an unknown identifier.
    const std::vector<Case> cases = {
        {"idinfo 20", true, {"Person", "20: Kim (mod:Prototypes/Persons/medic.k7p)"}},
        {"idinfo " + std::to_string(lake->GetId()), true, {"Liquid"}},
        {"idinfo 999", false, {"?no such actor"}},
        {"idinfo abc", false, {"?no such actor"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        mConsole->Forget();
        EXPECT_EQ(commands->Execute(c.line.c_str()), c.ok);
        std::vector<std::string> printed;
        // Leaves out lines that begin with ?Unknown or contain failed, so the comparison covers
        // the remaining output; rfind from position 0 tests for a prefix.
        for (const std::string& line : mConsole->Lines())
            if (line.rfind("?Unknown", 0) != 0 && line.find("failed") == std::string::npos)
                printed.push_back(line);
        EXPECT_EQ(printed, c.printed);
    }

    EXPECT_TRUE(commands->Execute("liquidfactor 2.5"));
    EXPECT_FLOAT_EQ(static_cast<ELiquid*>(lake)->GetLiquidFactor(), 2.5f);
}

} // namespace
