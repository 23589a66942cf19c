// The generic object's flag word, selection, ownership, containment and the
// action-list accessors.

#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/WorldSettings.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"

#include <memory>
#include <vector>

namespace
{

// A mission that refuses or allows deselections and counts the questions.
class DeselectMission : public EMission
{
public:
    // Records the question before answering, so a refused deselection is counted as well as an
    // allowed one.
    bool CanDeselect(EGenericObject* object) override
    {
        asked.push_back(object);
        return allow;
    }
    bool allow = false;
    // Borrowed pointers in the order of asking; the tests only count and compare them.
    std::vector<EGenericObject*> asked;
};

// A plain action of a test class.
class NamedAction : public EAction
{
public:
    // Keeps the pointer and copies no text, so the name must outlive the action. The tests pass
    // string literals, which last for the whole run.
    explicit NamedAction(const char* name) : mClass(name) {}
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return mClass; }
    int32_t Update() override { return kActionRunning; }

private:
    const char* mClass;
};

class ObjectFlagsTest : public SceneTest
{
protected:
    // Registers the actor with the fixture's scene and hands it back under its concrete type, so a
    // test can create, add and keep it in one line. Callers pass a fresh heap object and do not
    // delete it themselves.
    template <typename T>
    T* Add(T* actor)
    {
        // A non-fatal check, because the fatal ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        return actor;
    }
};

TEST_F(ObjectFlagsTest, TheSettersChangeTheWordAndReportOldAndNew)
{
    struct Case
    {
        const char* what;
        uint32_t start;
        // A plain function pointer is enough here, since lambdas without captures convert to one.
        void (*change)(EGenericObject&);
        uint32_t expected;
    };
    // In the toggle row 0x14 with 0x11 flips two bits: 0x10 goes off, 0x1 comes on and 0x4 stays,
    // which gives 0x5. Unblock takes away only the top bit, so 0x80000014 becomes 0x14 and a word
    // without that bit is unchanged.
    const Case cases[] = {
        {"set", 0x10, [](EGenericObject& o) { o.SetFlags(0x4); }, 0x14},
        {"set again", 0x4, [](EGenericObject& o) { o.SetFlags(0x4); }, 0x4},
        {"clear", 0x14, [](EGenericObject& o) { o.ClearFlags(0x10); }, 0x4},
        {"toggle", 0x14, [](EGenericObject& o) { o.ToggleFlags(0x11); }, 0x5},
        {"word", 0x14, [](EGenericObject& o) { o.SetFlagWord(0x8000); }, 0x8000},
        {"all", 0x80000014u, [](EGenericObject& o) { o.ClearAllFlags(); }, 0},
        {"unblock", 0x80000014u, [](EGenericObject& o) { o.Unblock(); }, 0x14},
        {"unblock without the bit", 0x14, [](EGenericObject& o) { o.Unblock(); }, 0x14},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject object;
        // Written straight to the field, so the starting word does not itself pass through a
        // setter under test.
        object.mFlags = c.start;
        c.change(object);
        EXPECT_EQ(object.GetFlags(), c.expected);
    }
}

TEST_F(ObjectFlagsTest, TheInvisibleBitHidesAndShowsTheEntityAndItsShadow)
{
    EPrototype traceable(0, BLWString(u""), BLWString(u"Sign"), BLWString(u"sign.k7p"));
    traceable.mTraceable = true;
    traceable.mSecondVisibility = true;
    struct Case
    {
        const char* what;
        int32_t type;
        EPrototype* prototype;
        bool editor;
        int32_t accuracy;
        uint32_t mask;
    };
    // The first two rows differ only in the editor flag, and only the trace accuracy changes with
    // it. The third row gets polygon tracing outside the editor and a second mask bit, 1 + 2 = 3,
    // from the prototype. The house is traced by polygons without editor or prototype.
    const Case cases[] = {
        {"plain object", kActorObject, nullptr, false, kit::kTraceIgnore, 1},
        {"plain object in the editor", kActorObject, nullptr, true, kit::kTracePolygons, 1},
        {"traceable plain object", kActorObject, &traceable, false, kit::kTracePolygons, 3},
        {"house", kActorHouse, nullptr, false, kit::kTracePolygons, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.editor)
            EnterEditor();
        kit::Entity entity;
        EGenericObject object(c.type, c.prototype);
        object.SetEntity(&entity);
        object.mShadowQuad = kit::MeshBufferObject::Create(std::make_shared<kit::MeshBuffer>());
        // All bits are set beforehand, so both the drop to zero and the later return to the full
        // mask are visible.
        object.mShadowQuad->SetVisibleBitmask(0xFFFFFFFFu);

        object.SetFlags(kObjectFlagInvisible);
        EXPECT_EQ(entity.GetVisibleBitmask(), 0u);
        EXPECT_EQ(entity.GetTraceAccuracy(), kit::kTraceIgnore);
        EXPECT_EQ(object.mShadowQuad->GetVisibleBitmask(), 0u);
        // already set: nothing changes
        entity.SetVisibleBitmask(8);
        // The 8 is a marker that neither hiding (0) nor showing (1 or 3) would write. If it
        // survives, setting a bit that is already set did not touch the entity again.
        object.SetFlags(kObjectFlagInvisible);
        EXPECT_EQ(entity.GetVisibleBitmask(), 8u);

        // The bit is set at this point, so toggling clears it and takes the path that shows the
        // entity. The mask is worked out anew and does not return to the marker 8.
        object.ToggleFlags(kObjectFlagInvisible);
        EXPECT_EQ(entity.GetVisibleBitmask(), c.mask);
        EXPECT_EQ(entity.GetTraceAccuracy(), c.accuracy);
        EXPECT_EQ(object.mShadowQuad->GetVisibleBitmask(), 0xFFFFFFFFu);
        // other bits leave the entity alone
        entity.SetVisibleBitmask(8);
        object.SetFlags(0x4);
        object.ClearFlags(0x4);
        EXPECT_EQ(entity.GetVisibleBitmask(), 8u);
        // The editor hooks are global state. Without this reset the rows after the editor row
        // would also run as if in the editor and expect the wrong accuracy.
        GetEditorHooks() = EditorHooks();
    }
}

TEST_F(ObjectFlagsTest, SelectionBitsFollowThePlayers)
{
    EObject object;
    // no game controller: player 0
    object.SelectLocal();
    // Each player has one bit, 1 shifted by the player index, so player 0 gives 1.
    EXPECT_EQ(object.GetSelectionMask(), 1u);
    EXPECT_TRUE(object.IsSelected());
    object.DeselectLocal();
    EXPECT_EQ(object.GetSelectionMask(), 0u);

    QOR::Game* game = StartGame(3);
    game->SetLocalPlayerIndex(2);
    object.SelectLocal();
    object.Select(1);
    object.Select(40); // no such player: nothing
    // Local player 2 adds 0x4 and player 1 adds 0x2, together 0x6; index 40 adds no bit.
    EXPECT_EQ(object.GetSelectionMask(), 0x6u);
    EXPECT_TRUE(object.IsSelected());
    EXPECT_TRUE(object.IsSelectedBy(1));
    EXPECT_FALSE(object.IsSelectedBy(0));
    object.DeselectLocal();
    EXPECT_EQ(object.GetSelectionMask(), 0x2u);
    // IsSelected looks at the local player's bit only: player 1 still holds the object, the mask
    // being 0x2, yet the answer is false.
    EXPECT_FALSE(object.IsSelected());
    object.Select(3);
    object.DeselectAll();
    EXPECT_EQ(object.GetSelectionMask(), 0u);
}

TEST_F(ObjectFlagsTest, OnlyDeselectAsksTheMissionAndOnlyForASetBit)
{
    QOR::Game* game = StartGame(0);
    // The raw pointer is kept after the game receives the mission, so the test can read the
    // questions and change the answer later.
    auto* mission = new DeselectMission();
    game->SetMission(mission);
    EObject object;
    object.Select(0);
    object.Select(1);

    object.Deselect(0);
    // Fatal on failure, because the next line reads the first element.
    ASSERT_EQ(mission->asked.size(), 1u);
    EXPECT_EQ(mission->asked[0], &object);
    EXPECT_EQ(object.GetSelectionMask(), 0x3u); // refused: unchanged

    object.Deselect(2); // not selected by player 2: not asked
    EXPECT_EQ(mission->asked.size(), 1u);

    // The mission still refuses here, but DeselectLocal and DeselectAll clear their bits without
    // asking, so the count stays at one.
    object.DeselectLocal();
    object.Select(0);
    object.DeselectAll();
    EXPECT_EQ(mission->asked.size(), 1u);
    EXPECT_EQ(object.GetSelectionMask(), 0u);

    mission->allow = true;
    object.Select(1);
    object.Deselect(1);
    EXPECT_EQ(mission->asked.size(), 2u);
    EXPECT_EQ(object.GetSelectionMask(), 0u);
}

// A command of a group; the manager owns it.
class GroupCommand : public ECommand
{
public:
    GroupCommand(const char* name, int32_t group) : ECommand(name) { mGroup = group; }
};

TEST_F(ObjectFlagsTest, EveryDeselectButARefusedOneRestoresTheCommandStates)
{
    // The manager has to exist before the commands are made: the result of each new is dropped, so
    // the commands reach the manager through their construction alone.
    ECommandManager::Create();
    for (const char* name : {"MoveTo", "Extinguish"})
        new GroupCommand(name, 0);
    QOR::Game* game = StartGame(0);
    auto* mission = new DeselectMission();
    game->SetMission(mission);

    struct Case
    {
        const char* what;
        bool selected;
        bool allow;
        void (*deselect)(EGenericObject&);
        bool restored;
    };
    // Only the refused row keeps the disabled states. In the row that is not selected the mission
    // would refuse too, but with no bit set it is not asked, and the states are restored all the
    // same.
    const Case cases[] = {
        {"refused", true, false, [](EGenericObject& o) { o.Deselect(0); }, false},
        {"allowed", true, true, [](EGenericObject& o) { o.Deselect(0); }, true},
        {"not selected: not asked", false, false, [](EGenericObject& o) { o.Deselect(0); }, true},
        {"local", true, false, [](EGenericObject& o) { o.DeselectLocal(); }, true},
        {"all", true, false, [](EGenericObject& o) { o.DeselectAll(); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject object;
        object.AssignCommand(BLString("MoveTo"), 1);
        object.AssignCommand(BLString("Extinguish"), 1);
        object.DisableCommandsExcept(BLString("MoveTo"));
        // Checks the precondition: if the command were still enabled here, the restored rows would
        // pass without any restoring.
        ASSERT_EQ(object.IsCommandEnabled(BLString("Extinguish")), 0);
        if (c.selected)
            object.Select(0);
        mission->allow = c.allow;
        c.deselect(object);
        EXPECT_EQ(object.IsCommandEnabled(BLString("Extinguish")), c.restored ? 1 : 0);
        // One flag drives both expectations: a refusal leaves player 0's bit, mask 1, and every
        // other row ends with an empty mask.
        EXPECT_EQ(object.GetSelectionMask(), c.restored ? 0u : 1u);
    }
    // selecting leaves the command states alone
    EObject object;
    object.AssignCommand(BLString("Extinguish"), 1);
    object.DisableCommandsExcept(BLString("MoveTo"));
    object.Select(0);
    object.SelectLocal();
    EXPECT_EQ(object.IsCommandEnabled(BLString("Extinguish")), 0);
    // The manager is global, so it is removed here and does not carry the two commands into later
    // tests.
    ECommandManager::Destroy();
}

TEST_F(ObjectFlagsTest, OwnerSquadUnitsAndVisibleCells)
{
    EObject object;
    object.SetOwner(2);
    EXPECT_EQ(object.GetOwner(), 2);

    EPerson civilian;
    EPerson fireman;
    fireman.SetRole(2);
    EVehicle police;
    police.SetFunctionType(6);
    EVehicle bus;
    bus.SetFunctionType(26);
    // A plain object is never a squad unit here, while persons are judged by role and vehicles by
    // function type: role 2 and function 6 count, a person with no role set and function 26 do
    // not.
    EXPECT_FALSE(object.IsSquadUnit());
    EXPECT_FALSE(civilian.IsSquadUnit());
    EXPECT_TRUE(fireman.IsSquadUnit());
    EXPECT_TRUE(police.IsSquadUnit());
    EXPECT_FALSE(bus.IsSquadUnit());

    // the grid's cells are not visible until the renderer marks them
    object.SetPosition(kit::Vector(100, 100, 0));
    EXPECT_FALSE(object.IsOnVisibleCell());
}

TEST_F(ObjectFlagsTest, TrackPositionsOnlyForPersonsAndVehiclesOutOfWater)
{
    const kit::Vector spot(500, 500, 0);
    EPerson person;
    person.UpdateTrackPosition(spot);
    // the grid marks no track ground yet
    EXPECT_FLOAT_EQ(person.mLastTrackPosition.x, -65500.0f);
    EObject object;
    object.UpdateTrackPosition(spot);
    // The plain object gets the same spot and also keeps the initial -65500, so a stray write of
    // 500 would show.
    EXPECT_FLOAT_EQ(object.mLastTrackPosition.x, -65500.0f);
}

TEST_F(ObjectFlagsTest, ObjectsAreLoadedIntoVehiclesAndUnloadedByIdentifier)
{
    // All three are added to the scene first, because containment is stored as ids and
    // GetContainer has to turn an id back into an actor.
    EVehicle* vehicle = Add(new EVehicle());
    EObject* crate = Add(new EObject());
    EObject* barrel = Add(new EObject());
    vehicle->AddContained(crate);
    vehicle->AddContained(barrel);
    // The list keeps the order of loading.
    EXPECT_EQ(vehicle->GetContainedIds(), (std::vector<int32_t>{crate->GetId(), barrel->GetId()}));
    EXPECT_EQ(crate->GetContainer(), vehicle);
    EXPECT_FALSE(crate->IsFree());

    EObject stranger;
    stranger.SetId(999);
    stranger.mContainerId = 77;
    // The container id 77 survives, so removal must find the object in the list before it resets
    // the object's link.
    vehicle->RemoveContained(&stranger); // not listed: left alone
    EXPECT_EQ(stranger.mContainerId, 77);
    EXPECT_EQ(vehicle->GetContainedIds().size(), 2u);

    vehicle->RemoveContained(crate);
    EXPECT_EQ(vehicle->GetContainedIds(), std::vector<int32_t>{barrel->GetId()});
    EXPECT_EQ(crate->GetContainer(), nullptr);
    // Id 0 stands for no container, unlike the carried person and carrier ids, where -1 means
    // none.
    EXPECT_EQ(crate->mContainerId, 0);

    EXPECT_TRUE(crate->SetContainer(vehicle));
    EXPECT_EQ(crate->mContainerId, vehicle->GetId());
    // Null is a valid argument: it clears the link and still reports success.
    EXPECT_TRUE(crate->SetContainer(nullptr));
    EXPECT_EQ(crate->mContainerId, 0);

    // a container that is gone resolves to nothing
    barrel->mContainerId = 31337;
    EXPECT_EQ(barrel->GetContainer(), nullptr);
}

TEST_F(ObjectFlagsTest, APersonCarriesAnotherWithoutTheContainedList)
{
    EPerson* carrier = Add(new EPerson());
    EPerson* victim = Add(new EPerson());
    // Both values are set away from what the test expects later, so the resets on picking up and
    // setting down can be seen.
    victim->mPlacement = 3;
    victim->mHeightOffset = 40.0f;
    carrier->AddContained(victim);
    EXPECT_EQ(carrier->mCarriedPersonId, victim->GetId());
    EXPECT_EQ(victim->mPlacement, 0);
    EXPECT_TRUE(carrier->GetContainedIds().empty());
    // The link between persons is held by the carrier alone; the victim's own container id stays
    // at 0.
    EXPECT_EQ(victim->mContainerId, 0);

    carrier->RemoveContained(victim);
    EXPECT_EQ(carrier->mCarriedPersonId, -1);
    EXPECT_EQ(victim->mPlacement, 6);
    EXPECT_FLOAT_EQ(victim->mHeightOffset, 0.0f);

    // a vehicle takes persons into its list
    EVehicle* vehicle = Add(new EVehicle());
    vehicle->AddContained(victim);
    EXPECT_EQ(vehicle->GetContainedIds(), std::vector<int32_t>{victim->GetId()});
    EXPECT_EQ(victim->GetContainer(), vehicle);
}

TEST_F(ObjectFlagsTest, ACarrierHidesOrMovesTheObjectOutOfTheRouteFinder)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    EPerson* carrier = Add(new EPerson());
    EObject* load = Add(new EObject());
    load->mWaitingPoint = static_cast<EWaitingPoint*>(mScene->CreateWaitingPoint());
    // Being added to the scene already entered the object in the route finder. Without this check
    // its absence after pickup would prove nothing.
    ASSERT_TRUE(router->Contains(load));

    // carried in sight: out of the route finder, shown, its waiting point off
    load->SetCarrier(carrier, false);
    EXPECT_EQ(load->GetCarrierId(), carrier->GetId());
    EXPECT_FALSE(load->IsHidden());
    EXPECT_FALSE(router->Contains(load));
    EXPECT_FALSE(load->mWaitingPoint->IsActive());

    load->SetCarrier(nullptr, false);
    EXPECT_EQ(load->GetCarrierId(), -1);
    EXPECT_TRUE(router->Contains(load));
    EXPECT_FALSE(load->IsHidden());

    // carried hidden: hiding drops it from the route finder and switches the
    // waiting point off
    load->mWaitingPoint->SetActive(true);
    // The waiting point was switched on again just before, so finding it off afterwards is the
    // work of this call and not left over from the first carry.
    load->SetCarrier(carrier, true);
    EXPECT_TRUE(load->IsHidden());
    EXPECT_FALSE(router->Contains(load));
    EXPECT_FALSE(load->mWaitingPoint->IsActive());

    // hidden when set down: the setter does not enter it, showing does
    load->SetCarrier(nullptr, false);
    EXPECT_TRUE(router->Contains(load));
    EXPECT_FALSE(load->IsHidden());
    // Showing the object also switches its waiting point back on, the reverse of what hiding did.
    EXPECT_TRUE(load->mWaitingPoint->IsActive());
}

TEST_F(ObjectFlagsTest, TheActionAccessorsOnShortLists)
{
    EObject object;
    EXPECT_FALSE(object.HasActions());
    // On an empty list the accessors answer null or false, so callers need no check beforehand.
    EXPECT_EQ(object.GetCurrentAction(), nullptr);
    EXPECT_EQ(object.GetSecondAction(), nullptr);
    EXPECT_FALSE(object.IsCurrentAction("EActionWait"));
    EXPECT_FALSE(object.IsWaiting());

    object.GetActionList().Insert(0, new NamedAction("EActionWait"));
    EXPECT_EQ(object.GetActionCount(), 1);
    EXPECT_EQ(object.GetSecondAction(), nullptr);
    EXPECT_TRUE(object.IsWaiting());
    // Class names are compared without regard to case.
    EXPECT_TRUE(object.IsCurrentAction("eactionwait"));

    auto* move = new NamedAction("EActionMove");
    object.GetActionList().Insert(0, move);
    object.GetActionList().Insert(0, new NamedAction("EActionMove"));
    // Both inserts go to the front, so the list is now the newer move, this move, then the wait.
    // The current action is the last entry and the second is the one before it, which is why the
    // older of the two moves is expected.
    EXPECT_EQ(object.GetSecondAction(), move);
    // Of two actions with the same name the one nearer the end is found, so the search runs from
    // the current action towards the front.
    EXPECT_EQ(object.FindAction("EACTIONMOVE"), move);
    EXPECT_TRUE(object.HasAction("EActionMove"));
    EXPECT_FALSE(object.HasAction("EActionShoot"));
    EXPECT_FALSE(object.IsCurrentAction("EActionMove"));

    object.TruncateActions();
    EXPECT_EQ(object.GetActionCount(), 1);
    object.ClearActions();
    EXPECT_FALSE(object.HasActions());

    // the replicated head kind of network clients
    EXPECT_TRUE(object.HasNoCurrentActionKind());
    EXPECT_FALSE(object.IsWaitingKind()); // kind 0 is no action
    object.mCurrentActionKind = 9;
    // The action list is empty at this point, so the kind queries read the replicated field and
    // not the list.
    EXPECT_TRUE(object.HasCurrentActionKind());
    EXPECT_TRUE(object.IsCurrentActionKind(9));
    EXPECT_FALSE(object.IsCurrentActionKind(8));
}

} // namespace
