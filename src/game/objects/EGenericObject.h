#pragma once
// EGenericObject: the common class of every physical game object (plain
// objects, houses, open houses, vehicles and persons), made from a
// prototype. So far only what the scene's registry asks of it exists.

#include "game/world/EActor.h"
#include "ge_baselib/BLList.h"
#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"
#include "render/RenderCollection.h"

#include <cstdint>
#include <memory>
#include <vector>

class ECommand;
class EPrototype;
class ETerrainType;
namespace kit
{
class Entity;
class Technique;
} // namespace kit

class EGenericObject : public EActor
{
public:
    EGenericObject(int32_t type, EPrototype* prototype = nullptr) : EActor(type), mPrototype(prototype) {}

    EPrototype* GetPrototype() const { return mPrototype; }
    // The engine entity that shows the object; not owned here yet.
    kit::Entity* GetEntity() const { return mEntity; }
    void SetEntity(kit::Entity* entity) { mEntity = entity; }
    // 0 unburned, 1 half burned, 2 fully burned.
    int32_t GetBurnStage() const { return mBurnStage; }
    void SetBurnStage(int32_t stage) { mBurnStage = stage; }
    // The movement class: the object's own override (-1 none) or its
    // prototype's; 0 without either.
    int32_t GetTerrainClass() const;
    void SetTerrainClassOverride(int32_t terrainClass) { mTerrainClassOverride = terrainClass; }
    // The prototype's terrain type for the current burn stage; null when it
    // names none or the table does not know it.
    ETerrainType* GetCurrentTerrainType() const;
    // The prototype's file name in narrow text; empty without a prototype.
    BLString GetPrototypeFileA() const;

    // For a reader that registers the object in the middle of its read:
    // false when another actor holds the identifier (the reader then fails
    // and its loader deletes the object).
    bool RegisterSelf();

    // Decides whether the object needs no per-frame update and stores it.
    bool UpdateStaticFlag();
    bool IsStatic() const { return mStatic; }
    // The flag as a save game's directory stores it.
    void SetStatic(bool isStatic) { mStatic = isStatic; }
    // The replication state of a plain object: 0 when nothing about it
    // changes while the game runs, 6 when it must always be sent, 1 for a
    // light bound to a traffic controller.
    int32_t ClassifyObjectNetState() const;

    // Whether the scene enters the object into the route finder after a
    // save game was read.
    bool IsRouteRegistered() const { return mRouteRegistered; }
    void SetRouteRegistered(bool registered) { mRouteRegistered = registered; }

    // state read by the registry and the replication rules
    uint32_t mFlags = 0;
    bool mIsHydrant = false;
    // set by freeplay events on objects they involve
    bool mEventMark = false;
    bool mPhysicsDriven = false;
    std::vector<EActor*> mFireObjects;
    int32_t mHouseId = -1;
    EActor* mCurrentPath = nullptr;
    int32_t mLightCount = 0;
    // the traffic controller the light is bound to, -1 none
    int32_t mTrafficGroup = -1;
    bool mHasLink = false;

    // Fire: the object's side that its fire objects call. The burning flag
    // follows the object's active fire objects; a blast may be refused (the
    // fire then tries again); heat of kind 1 comes from a fire object.
    void UpdateBurningState();
    virtual bool Explode() { return true; }
    virtual void AddHeat(int32_t kind, float amount, EActor* source)
    {
        (void)kind;
        (void)source;
        mHeatReceived += amount;
    }
    float mHeatReceived = 0.0f;

    // Placement: the world position (w 1) and the rotation.
    const kit::Vector& GetPosition() const { return mPosition; }
    void SetPosition(const kit::Vector& position) { mPosition = position; }
    const kit::Matrix3& GetRotation() const { return mRotation; }
    void SetRotation(const kit::Matrix3& rotation) { mRotation = rotation; }
    // The fire hose linked to the object (the person at its nozzle or its
    // water source) by identifier, -1 for none.
    int32_t GetFirehoseId() const { return mFirehoseId; }
    void SetFirehoseId(int32_t id) { mFirehoseId = id; }
    // A water source's hose marker: 1 while a hose is coupled, the
    // identifier of the person who reserved it, 0 or -1 when free.
    int32_t mHoseMarker = 0;
    // The fire drone's scan: the highlight flag, and the glow of the
    // object's first surface shader (null while it has none), whose
    // constant "GlowColor" the scan sets.
    void SetScanHighlight(bool on) { mScanHighlight = on; }
    bool IsScanHighlighted() const { return mScanHighlight; }
    std::shared_ptr<kit::Technique> mSurfaceShader;
    // The object is warming up.
    virtual bool IsHeating() const { return mHeating; }
    bool mHeating = false;
    // The highest temperature of its fire objects; 0 without any.
    virtual float GetMaxFireTemperature() const;
    // A unit of the local player's forces.
    bool IsPlayerUnit() const { return mPlayerUnit; }
    void SetPlayerUnit(bool playerUnit) { mPlayerUnit = playerUnit; }
    bool mPlayerUnit = false;
    // --- Selection, ownership and commands ---
    //
    // One selection bit per player slot (0 to 3); the scene's selection
    // lists and these bits change together.
    void Select(int32_t slot);
    void Deselect(int32_t slot);
    // The acting player's bit (bit 0 without a game controller).
    bool IsSelected() const;
    bool IsSelectedBy(int32_t slot) const;
    uint32_t GetSelectionMask() const { return mSelectionMask; }
    // Accepts commands and, in a network game, belongs to the acting player.
    bool IsCommandable() const;
    // A squad person or a vehicle that is not a civil one.
    bool IsSquadUnit() const;
    // Where the object stands: its entity's position, else its box centre.
    kit::Vector GetWorldPosition() const;
    // False while the object refuses new orders.
    bool CanTakeOrders() const { return !mRefusesOrders; }
    bool mRefusesOrders = false;
    bool mSelectable = true;
    bool mCommandable = false;
    int32_t mOwner = 0;

    // --- Render passes ---
    //
    // Occlusion: the counter runs from 0 to 4; above 3 the object is hidden
    // behind scenery and shows through it. The reference point is the
    // object's centre while it is hidden, else the off-map point.
    static kit::Vector OffMapPoint() { return kit::Vector(-65500.0f, 65500.0f, -65500.0f, 1.0f); }
    int32_t mOcclusionCounter = 0;
    kit::Vector mOcclusionPoint = OffMapPoint();
    // Not hidden, and the scene-grid cell under its position is visible.
    bool IsOnVisibleCell() const;
    // Rebuilds the entity's render effect from the occlusion counter: while
    // it is above 3 the entity draws in front of the scenery.
    virtual void RefreshRenderEffect();
    // Drawn in the renderer's extra pass.
    bool mExtraRenderPass = false;
    // Every frame: the entity joins the extra collection when the object is
    // flagged for it and its box is in view; its fire objects collect their
    // smut marks.
    virtual void CollectForRender(EntityCollection& extra);
    // The editor's overlay of the object (persons, vehicles and open houses
    // draw one).
    virtual void DrawEditorOverlay() {}
    // The entities of the object's child models; not owned here yet.
    std::vector<kit::Entity*> mChildEntities;

    // ---- Command table (EGenericObject_Commands.cpp) ----
    // The player commands the object takes, by the command's group number
    // in ascending order, in assignment order within a group, each name at
    // most once. The commands belong to the command manager. Names compare
    // without regard to case, except the names that DisableCommandsExcept
    // keeps and the two pick commands of UpdateCommandStates.
    struct CommandEntry
    {
        ECommand* mCommand = nullptr;
        uint8_t mEnabled = 0;
    };
    using CommandList = BLList<CommandEntry>;
    using CommandTable = BLMapTree<int32_t, CommandList>;

    // Adds the manager's command of that name; a name already in the table
    // keeps its entry as it is.
    void AssignCommand(const BLString& name, uint8_t enabled);
    void RemoveCommand(const BLString& name);
    void RemoveAllCommands();
    bool HasCommand(const BLString& name) const;
    // That very command object.
    bool HasCommand(const ECommand* command) const;
    // The enabled byte of the first entry of that name or command; 0 when
    // there is none.
    uint8_t IsCommandEnabled(const BLString& name) const;
    uint8_t IsCommandEnabled(const ECommand* command) const;
    // Nothing when the name is not in the table.
    void SetCommandEnabled(const BLString& name, uint8_t enabled);
    void DisableAllCommands();
    // The reason is kept while the object is not commandable (0 when it is
    // made commandable); the entries follow only a change of the switch.
    void SetCommandable(bool commandable, uint8_t reason);
    // Switches off every enabled command but the named ones (compared
    // exactly) and remembers what it switched off; UpdateCommandStates
    // switches those on again.
    void DisableCommandsExcept(const BLString& keep);
    void DisableCommandsExcept(const BLString& keep, const BLString& keep2);
    void DisableCommandsExcept(const BLString& keep, const BLString& keep2, const BLString& keep3);
    // Drops the pick commands' previews and re-enables what
    // DisableCommandsExcept switched off. Without force nothing happens
    // while the object awaits the second click of a two-click order.
    void UpdateCommandStates(bool force);
    // Whether the prototype has an animation of that name.
    bool PrototypeHasAnimation(const BLString& name) const;

    const CommandTable& GetCommands() const { return mCommands; }
    const std::vector<BLString>& GetCommandNames() const { return mCommandNames; }
    uint8_t GetCommandable() const { return mCommandable; }
    uint8_t GetCommandDisableReason() const { return mCommandDisableReason; }
    // The change markers that the network writer reads and clears.
    uint8_t GetCommandsChanged() const { return mCommandsChanged; }
    uint8_t GetCommandStatesChanged() const { return mCommandStatesChanged; }

protected:
    // saved (the commandable switch itself is mCommandable, above)
    CommandTable mCommands;
    uint8_t mCommandDisableReason = 0;
    std::vector<BLString> mCommandNames;
    // presentation (cleared after each network send)
    uint8_t mCommandsChanged = 0;
    uint8_t mCommandStatesChanged = 0;
    // ---- end of the command table ----

protected:
    EPrototype* mPrototype;
    bool mStatic = false;
    bool mRouteRegistered = true;
    bool mScanHighlight = false;
    kit::Entity* mEntity = nullptr;
    int32_t mBurnStage = 0;
    int32_t mTerrainClassOverride = -1;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRotation;
    int32_t mFirehoseId = -1;
    uint32_t mSelectionMask = 0;
};
