// The generic object's prototype change, its event for the clients, and the
// tear-down of its entity, child entities and fire objects.

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPPrototypeEvents.h"
#include "game/map/ELightSource.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitModel.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// The index is given these same paths as narrow text in SetUp. The two spellings must be kept in
// step, or ChangePrototype would ask for a file the index does not know.
constexpr const char16_t* kCrateFile = u"mod:Prototypes/Objects/Test/crate.k7p";
constexpr const char16_t* kHydrantFile = u"mod:Prototypes/Objects/Test/hydrant.k7p";

// It only takes over the constructors of ECommand, so that SetUp can make commands from a name
// alone.
class NamedCommand : public ECommand
{
public:
    using ECommand::ECommand;
};

// Two prototypes are built in memory and differ in model, commands, lights, placement, grid
// membership and flags, so anything left over from the crate shows after a change to the hydrant.
// MakeCrate gives a crate with its optional parts in use, Play starts a game of a chosen type with
// an empty event queue, and the tests then look at the object, the scene and that queue. Crates
// stay in mObjects until TearDown unless a test gives them away.
class ObjectPrototypeTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        NetInstallBitStreamFactory();
        EArchiveStringTable::Create();
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(25.0f, 25.0f, 25.0f));
        WriteData("Models/Objects/hydrant.model", prototest::BoxGltf(5.0f, 5.0f, 12.0f));
        WriteData("Models/Objects/lamp.model", prototest::BoxGltf(2.0f, 2.0f, 10.0f));
        WriteData("Models/Objects/Misc/empty.MODEL",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/objects/misc/empty.MODEL"));
        // The manager has to exist before the commands are made, and the commands before the
        // prototypes name them.
        ECommandManager::Create();
        for (const char* name : {"MoveTo", "Extinguish", "Connect"})
            new NamedCommand(name);

        const BLWString none(u"");
        mLamp = std::make_unique<EPrototype>(0, none, BLWString(u"Lamp"), BLWString(u"mod:lamp.k7p"));
        mLamp->mModelName = BLWString(u"mod:Models/Objects/lamp.model");

        // the crate: a child model, a fire child, two lights, two commands
        mCrate = std::make_unique<EPrototype>(0, none, BLWString(u"Crate"), BLWString(kCrateFile));
        mCrate->mModelName = BLWString(u"mod:Models/Objects/crate.model");
        mCrate->mPlacement = 1;
        mCrate->AddCommand(BLString("MoveTo"));
        mCrate->AddCommand(BLString("Extinguish"));
        // The child refers to the lamp by plain pointer, so mLamp has to outlive mCrate.
        EPrototypeChild* child = mCrate->AddChild(mLamp.get());
        // MakeCrate switches the child on by this identifier, and the tests find its model under
        // the same key.
        child->mId = 7;
        child->mBurnStatus = 7;
        auto fire = std::make_unique<EPrototypeFireChild>(BLWString(u"Top"), kit::Vector(0, 0, 20), 10.0f,
                                                          40.0f, BLString("Wood"));
        // The fire child is moved in, so the crate prototype owns it from here on.
        mCrate->AddFireChild(std::move(fire));
        for (int32_t k = 0; k < 2; ++k)
            mCrate->AddLight(nullptr)->mBurnStatus = 7;

        // the hydrant: its own command, three lights, other placement and
        // flags, a kind marker by its name
        mHydrant = std::make_unique<EPrototype>(0, none, BLWString(u"Hydrant 2"), BLWString(kHydrantFile));
        mHydrant->mModelName = BLWString(u"mod:Models/Objects/hydrant.model");
        mHydrant->mPlacement = 2;
        mHydrant->mGridMember = false;
        // The changed object is later expected to have exactly these flags, so a flag kept from
        // the crate would show.
        mHydrant->SetDefaultObjectFlags(0x4);
        mHydrant->AddCommand(BLString("Connect"));
        for (int32_t k = 0; k < 3; ++k)
            mHydrant->AddLight(nullptr)->mBurnStatus = 7;

        // The index gets plain pointers; the fixture keeps ownership of both prototypes.
        Know("mod:Prototypes/Objects/Test/crate.k7p", mCrate.get());
        Know("mod:Prototypes/Objects/Test/hydrant.k7p", mHydrant.get());
        // Lines written during the set-up are dropped, so a test that searches the console finds
        // only its own.
        mConsole->Forget();
    }

    void TearDown() override
    {
        // The objects go first, while the scene, the game, the commands and their prototypes still
        // exist.
        mObjects.clear();
        mScene->Clear();
        // This also runs after tests that never called Play or that ended their last game
        // themselves.
        QOR::Game::Destroy();
        ECommandManager::Destroy();
        EArchiveStringTable::Destroy();
        PrototypeTest::TearDown();
        // The prototypes outlive the objects made from them, and the lamp goes last because the
        // crate prototype refers to it.
        mCrate.reset();
        mHydrant.reset();
        mLamp.reset();
    }

    // A crate with its model, its child switched on, its fire object and
    // its second light switched off.
    EObject* MakeCrate()
    {
        // The object belongs to mObjects and the caller gets a plain pointer. It is not added to
        // the scene as an actor, so its identifier has to be set by the test where one is needed.
        mObjects.push_back(std::make_unique<EObject>(mCrate.get()));
        EObject* object = mObjects.back().get();
        // The cast gives the null a type, so that the overload taking a narrow path is chosen.
        object->LoadModel(static_cast<const char*>(nullptr));
        object->SetChildEnabledById(7, true);
        // One light is put out so that the object has a remembered state differing from the
        // default; the prototype change must not carry it over to the new lights.
        object->SetLightState(object->GetLights().back()->GetLightId(), 0);
        return object;
    }

    static QOR::Game* Play(int32_t gameType)
    {
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(gameType);
        // Events queued while the game was set up would otherwise be counted by the tests.
        game->GetEventsToClients().Clear();
        return game;
    }

    // The count covers the whole scene, so the fire objects of crates from earlier rounds are
    // included while those crates live.
    int32_t FireObjectsInScene() const { return mScene->GetMapOfKind(kActorFireObject)->GetCount(); }

    std::unique_ptr<EPrototype> mLamp;
    std::unique_ptr<EPrototype> mCrate;
    std::unique_ptr<EPrototype> mHydrant;
    std::vector<std::unique_ptr<EObject>> mObjects;
};

TEST_F(ObjectPrototypeTest, AFileThatCannotBeFoundOrIsOutsideTheTreesChangesAndSendsNothing)
{
    // Type 3 is the serving machine, and the crate gets the valid identifier 5 below. An empty
    // queue therefore shows that the change was refused, not merely that this machine does not
    // send.
    QOR::Game* game = Play(3);
    // known to the index, but no "base:" or "mod:" path inside its tree
    for (const char* path : {"save:hydrant.k7p", "mod:../../outside/hydrant.k7p", "/tmp/hydrant.k7p"})
        Know(path, mHydrant.get());
    EObject* crate = MakeCrate();
    crate->SetId(5);
    // Making the crate may have queued events of its own, so counting starts only now.
    game->GetEventsToClients().Clear();
    // Comparing the address shows that the entity was neither replaced nor built again by a
    // refused change.
    const kit::Entity* entity = crate->GetEntity();
    for (const char* file : {"mod:Prototypes/Objects/Test/nothere.k7p", "save:hydrant.k7p",
                             "mod:../../outside/hydrant.k7p", "/tmp/hydrant.k7p", ""})
    {
        // The three paths registered above are refused although the index knows them. The file
        // nothere.k7p and the empty name stand for a failed lookup.
        SCOPED_TRACE(file);
        crate->ChangePrototype(BLWString(file));
        EXPECT_EQ(crate->GetPrototype(), mCrate.get());
        EXPECT_EQ(crate->GetEntity(), entity);
        EXPECT_TRUE(crate->HasCommand(BLString("MoveTo")));
        EXPECT_EQ(crate->mFireObjects.size(), 1u);
        EXPECT_EQ(crate->GetChildModels().size(), 1u);
        EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
    }
}

TEST_F(ObjectPrototypeTest, TheObjectTakesEverythingFromTheNewPrototype)
{
    EObject* crate = MakeCrate();
    // The old entity is looked at again after the change, which relies on a removed entity being
    // marked and not freed at once.
    kit::Entity* oldEntity = crate->GetEntity();
    ASSERT_NE(oldEntity, nullptr);
    const kit::Entity* oldChild = crate->GetChildModels().at(7).mEntity;
    ASSERT_NE(oldChild, nullptr);
    ASSERT_EQ(crate->mFireObjects.size(), 1u);
    ASSERT_EQ(FireObjectsInScene(), 1);
    crate->SetTargetHighlight(-1);
    // The crate starts with placement 1, so the 2 expected later can come only from the hydrant.
    crate->SetPlacement(1);

    crate->ChangePrototype(BLWString(kHydrantFile));

    EXPECT_EQ(crate->GetPrototype(), mHydrant.get());
    // a new entity of the new model, the old one out of the engine
    ASSERT_NE(crate->GetEntity(), nullptr);
    EXPECT_TRUE(oldEntity->IsRemoved());
    ASSERT_NE(crate->GetEntity()->GetModel(), nullptr);
    EXPECT_NE(crate->GetEntity()->GetModel()->GetFileName().find("hydrant"), std::string::npos);
    // the old children and fire objects gone
    EXPECT_TRUE(crate->GetChildModels().empty());
    EXPECT_TRUE(crate->mChildEntities.empty());
    EXPECT_TRUE(crate->mFireObjects.empty());
    EXPECT_EQ(FireObjectsInScene(), 0);
    // the commands of the new prototype only, the table marked changed
    EXPECT_TRUE(crate->HasCommand(BLString("Connect")));
    EXPECT_EQ(crate->IsCommandEnabled(BLString("Connect")), 1);
    EXPECT_FALSE(crate->HasCommand(BLString("MoveTo")));
    EXPECT_FALSE(crate->HasCommand(BLString("Extinguish")));
    EXPECT_NE(crate->GetCommandsChanged(), 0);
    // placement, grid, flags and markers
    EXPECT_EQ(crate->GetPlacement(), 2);
    EXPECT_FALSE(crate->mInGrid);
    EXPECT_EQ(crate->GetFlags(), 0x4u);
    EXPECT_TRUE(crate->mIsHydrant);
    // the lights anew, every one on: the remembered states were emptied
    ASSERT_EQ(crate->GetLights().size(), 3u);
    for (const auto& light : crate->GetLights())
        EXPECT_TRUE(light->IsEnabled());
    EXPECT_EQ(crate->mLightStates.size(), 3u);
    // the highlight stays with the object
    EXPECT_NE(crate->mTargetHighlight, nullptr);
    EXPECT_EQ(crate->mCurrentAnimation, nullptr);
}

// The object changes in all five cases; only the sending depends on game type and identifier. An
// identifier of 0 is valid and is sent, while -1 means none.
TEST_F(ObjectPrototypeTest, OnlyAServingMachineSendsTheChangeOfAnObjectWithAnIdentifier)
{
    struct Case
    {
        int32_t gameType;
        int32_t id;
        int32_t events;
    };
    // 3 serves a network game, 4 is its client, 0 plays alone
    const Case cases[] = {{3, 5, 1}, {3, 0, 1}, {3, -1, 0}, {4, 5, 0}, {0, 5, 0}};
    for (const Case& c : cases)
    {
        // The label joins both values: type 4 with identifier 5 reads 405, and type 3 with -1
        // reads 299.
        SCOPED_TRACE(c.gameType * 100 + c.id);
        QOR::Game* game = Play(c.gameType);
        EObject* crate = MakeCrate();
        crate->SetId(c.id);
        game->GetEventsToClients().Clear();
        crate->ChangePrototype(BLWString(kHydrantFile));
        EXPECT_EQ(crate->GetPrototype(), mHydrant.get());
        // the change goes out before the old fire object's removal
        const MPEventQueue& queue = game->GetEventsToClients();
        int32_t changes = 0;
        // Other events, such as the removal of the fire object, may share the queue, so only those
        // of the wanted kind are counted.
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            changes += queue.GetAt(i)->GetWireId() == kMPChangePrototypeEvent ? 1 : 0;
        ASSERT_EQ(changes, c.events);
        if (c.events == 1)
        {
            // The order matters as well: the change has to be the first event in the queue.
            ASSERT_EQ(queue.GetAt(0)->GetWireId(), kMPChangePrototypeEvent);
            const auto* event = static_cast<const MPChangePrototypeEvent*>(queue.GetAt(0));
            EXPECT_EQ(event->mObjectId, c.id);
            EXPECT_TRUE(event->mFile.EqualsNoCase(kHydrantFile));
        }
        // The crate stays in mObjects after this round's game has ended, so its identifier is
        // taken back to the value for none.
        crate->SetId(-1);
        QOR::Game::Destroy();
    }
}

TEST_F(ObjectPrototypeTest, TheEventTravelsAndChangesTheClientsObject)
{
    // the scene owns the crate from here on
    EObject* crate = MakeCrate();
    // Ownership moves to the scene. Without the release, the pop would delete the crate before it
    // is added.
    mObjects.back().release();
    mObjects.pop_back();
    ASSERT_EQ(mScene->AddActor(crate, false), crate);
    // The event carries only an identifier and a file, so the crate needs a valid identifier for
    // Execute to find it.
    ASSERT_GE(crate->GetId(), 0);

    MPChangePrototypeEvent sent(crate->GetId(), BLWString(kHydrantFile));
    EMemoryArchive out;
    ASSERT_TRUE(sent.Write(&out));
    EMemoryArchive in(*out.GetStream());
    MPChangePrototypeEvent received;
    ASSERT_TRUE(received.Read(&in));
    EXPECT_EQ(received.mObjectId, crate->GetId());
    EXPECT_TRUE(received.mFile.EqualsNoCase(kHydrantFile));
    received.Execute();
    EXPECT_EQ(crate->GetPrototype(), mHydrant.get());

    // a path outside the trees is ignored with a line
    Know("save:crate.k7p", mCrate.get());
    MPChangePrototypeEvent foreign(crate->GetId(), BLWString(u"save:crate.k7p"));
    mConsole->Forget();
    foreign.Execute();
    EXPECT_EQ(crate->GetPrototype(), mHydrant.get());
    EXPECT_TRUE(mConsole->Has("MPChangePrototypeEvent"));

    // a cut-off event does not read
    EMemoryArchive cut;
    // The stream holds a single integer and ends before the event is complete, so Read has to
    // report the failure.
    cut.WriteInt(4);
    EMemoryArchive cutIn(*cut.GetStream());
    MPChangePrototypeEvent partial;
    EXPECT_FALSE(partial.Read(&cutIn));
}

TEST_F(ObjectPrototypeTest, DestroyEntityTearsDownAndKeepsTheHighlightWhenAsked)
{
    for (const uint8_t keep : {uint8_t{1}, uint8_t{0}})
    {
        SCOPED_TRACE(keep);
        // Each round needs a new crate, because the first one has already lost its entity.
        EObject* crate = MakeCrate();
        crate->SetTargetHighlight(-1);
        kit::Entity* entity = crate->GetEntity();
        crate->DestroyEntity(keep);
        EXPECT_EQ(crate->GetEntity(), nullptr);
        EXPECT_TRUE(entity->IsRemoved());
        EXPECT_EQ(crate->mTargetHighlight != nullptr, keep != 0);
        // The light sources stay in the object's list after the tear-down and are only switched
        // off.
        for (const auto& light : crate->GetLights())
            EXPECT_FALSE(light->IsEnabled());
        EXPECT_TRUE(crate->GetChildModels().empty());
        EXPECT_TRUE(crate->mFireObjects.empty());
        EXPECT_EQ(FireObjectsInScene(), 0);
    }
}

TEST_F(ObjectPrototypeTest, AReplacedModelDropsTheChildrenAndKeepsThePrototype)
{
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE(wide);
        EObject* crate = MakeCrate();
        kit::Entity* old = crate->GetEntity();
        // The narrow and the wide form must have the same effect, so the checks below are shared.
        if (wide)
            crate->ReplaceModelW(u"mod:Models/Objects/lamp.model");
        else
            crate->ReplaceModel("mod:Models/Objects/lamp.model");
        EXPECT_EQ(crate->GetPrototype(), mCrate.get());
        EXPECT_TRUE(old->IsRemoved());
        ASSERT_NE(crate->GetEntity(), nullptr);
        EXPECT_NE(crate->GetEntity()->GetModel()->GetFileName().find("lamp"), std::string::npos);
        EXPECT_TRUE(crate->GetChildModels().empty());
        // the prototype's fire objects anew, the old one out of the scene
        // (one crate per round)
        ASSERT_EQ(crate->mFireObjects.size(), 1u);
        // The first round's crate is still alive in mObjects with its own fire object. The narrow
        // round therefore counts 1 and the wide round 2; a 3 would mean that a replaced fire
        // object had stayed behind.
        EXPECT_EQ(FireObjectsInScene(), wide ? 2 : 1);
        EXPECT_TRUE(crate->HasCommand(BLString("MoveTo")));
    }
}

} // namespace
