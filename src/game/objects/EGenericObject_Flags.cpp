// The generic object's flag word, selection, ownership and small queries.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldSettings.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"

namespace
{

// The visibility bits of an entity that shows: the main view, and a second
// one that some plain objects ask for.
constexpr uint32_t kVisibleMain = 1;
constexpr uint32_t kVisibleSecond = 2;
constexpr uint32_t kVisibleAll = 0xFFFFFFFFu;

// Bit n of the selection mask is player slot n.
bool IsPlayerBit(int32_t player)
{
    // The check also guards the shifts by player below, as shifting by a negative index is
    // undefined.
    return player >= 0 && player < EScene::kPlayerSlots;
}

} // namespace

void EGenericObject::SetFlags(uint32_t bits)
{
    // The old word is saved before the change because OnFlagsChanged compares the two. For
    // example, setting 0x4 on a word of 0x1 passes 0x5 as new and 0x1 as old.
    const uint32_t old = mFlags;
    mFlags |= bits;
    OnFlagsChanged(mFlags, old);
}

void EGenericObject::ClearFlags(uint32_t bits)
{
    const uint32_t old = mFlags;
    mFlags &= ~bits;
    OnFlagsChanged(mFlags, old);
}

void EGenericObject::ToggleFlags(uint32_t bits)
{
    const uint32_t old = mFlags;
    mFlags ^= bits;
    OnFlagsChanged(mFlags, old);
}

void EGenericObject::SetFlagWord(uint32_t word)
{
    const uint32_t old = mFlags;
    mFlags = word;
    OnFlagsChanged(mFlags, old);
}

void EGenericObject::ClearAllFlags()
{
    // Going through SetFlagWord means that a set invisible flag is seen to drop, and the entity is
    // shown again.
    SetFlagWord(0);
}

void EGenericObject::Unblock()
{
    if ((mFlags & kObjectFlagBlocked) == 0)
        return;
    const uint32_t old = mFlags;
    mFlags &= ~kObjectFlagBlocked;
    OnFlagsChanged(mFlags, old);
}

// Applies a change of the invisible bit to the entity, its tracing and its shadows. Changes to
// other bits return early, so setting a flag that is already set costs nothing here.
void EGenericObject::OnFlagsChanged(uint32_t newFlags, uint32_t oldFlags)
{
    const bool invisibleNow = (newFlags & kObjectFlagInvisible) != 0;
    const bool invisibleBefore = (oldFlags & kObjectFlagInvisible) != 0;
    if (invisibleNow == invisibleBefore)
        return;
    const uint32_t shadowMask = invisibleNow ? 0u : kVisibleAll;
    if (invisibleNow)
    {
        if (mEntity != nullptr)
        {
            mEntity->SetVisibleBitmask(0);
            mEntity->SetTraceAccuracy(kit::kTraceIgnore);
        }
    }
    else if (mEntity != nullptr)
    {
        uint32_t mask = kVisibleMain;
        // Outside the editor, a plain object is skipped by traces when it has no prototype or its
        // prototype is not traceable. Other types are traced by polygons whatever their prototype
        // says.
        const bool untraceable =
            mType == kActorObject && !IsEditorMode() && (mPrototype == nullptr || !mPrototype->mTraceable);
        mEntity->SetTraceAccuracy(untraceable ? kit::kTraceIgnore : kit::kTracePolygons);
        if (mPrototype != nullptr && mPrototype->mSecondVisibility)
            mask |= kVisibleSecond;
        mEntity->SetVisibleBitmask(mask);
    }
    // The shadow quads are render objects of their own and would stay in view if only the entity's
    // mask changed.
    for (const std::shared_ptr<kit::MeshBufferObject>& quad : {mShadowQuad, mShadowQuad2})
    {
        if (quad != nullptr)
            quad->SetVisibleBitmask(shadowMask);
    }
    if (!invisibleNow && !mEffectFile.IsEmpty())
        BuildRenderEffect();
}

void EGenericObject::Select(int32_t player)
{
    // Player 2 sets bit value 4, so several players can have the same object selected at once. An
    // index out of range is ignored.
    if (IsPlayerBit(player))
        mSelectionMask |= 1u << player;
}

void EGenericObject::SelectLocal()
{
    Select(ActingPlayerIndex());
}

bool EGenericObject::IsSelectedBy(int32_t player) const
{
    return IsPlayerBit(player) && (mSelectionMask & (1u << player)) != 0;
}

bool EGenericObject::IsSelected() const
{
    return IsSelectedBy(ActingPlayerIndex());
}

void EGenericObject::Deselect(int32_t player)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // The mission is asked only if this player really has the object selected. A refusal returns
    // before the mask or the command states change.
    if (game != nullptr && game->GetMission() != nullptr && IsSelectedBy(player) &&
        !game->GetMission()->CanDeselect(this))
        return;
    if (IsPlayerBit(player))
        mSelectionMask &= ~(1u << player);
    UpdateCommandStates(false);
}

void EGenericObject::DeselectLocal()
{
    // Unlike Deselect, this clears the bit without asking the mission.
    const int32_t player = ActingPlayerIndex();
    if (IsPlayerBit(player))
        mSelectionMask &= ~(1u << player);
    UpdateCommandStates(false);
}

void EGenericObject::DeselectAll()
{
    mSelectionMask = 0;
    UpdateCommandStates(false);
}

bool EGenericObject::IsSquadUnit() const
{
    // The static casts rely on mType matching the real class of the object.
    if (mType == kActorPerson)
        return static_cast<const EPerson*>(this)->GetRoleType() == 2;
    if (mType == kActorVehicle)
        return !static_cast<const EVehicle*>(this)->IsCivilVehicle();
    return false;
}

bool EGenericObject::IsOnVisibleCell() const
{
    // A hidden or invisible object counts as not visible even when its cell is, so the grid is not
    // asked.
    if (mHidden || (mFlags & kObjectFlagInvisible) != 0)
        return false;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->GetGrid().IsCellVisible(mPosition);
}

void EGenericObject::UpdateTrackPosition(const kit::Vector& position)
{
    if (!k7_footprints.GetBool() || (mType != kActorPerson && mType != kActorVehicle) || mInWater)
        return;
    const EScene* scene = EScene::GetInstance();
    // Where the corner lacks the marker, the last track position stays as it was.
    if (scene != nullptr &&
        (scene->GetGrid().GetCornerFlags(position.x, position.y) & SceneGrid::kCornerMarker1) != 0)
        mLastTrackPosition = position;
}

void EGenericObject::ClearActions()
{
    // Aborting comes first because after Clear there would be no actions left in the list to
    // abort.
    mActionList.AbortAll(true);
    mActionList.Clear();
}

bool EGenericObject::IsCurrentAction(const char* className) const
{
    const EAction* head = mActionList.GetHead();
    return head != nullptr && head->IsClass(className);
}

bool EGenericObject::IsWaitingKind() const
{
    // This compares the stored kind, whereas IsCurrentAction looks at the head of the action list.
    return mCurrentActionKind == ActionTypeIdOf("EActionWait");
}
