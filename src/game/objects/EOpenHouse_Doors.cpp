// The open house's parts (ceiling, walls, doors), its doors with their
// states, swings and sequences, and its entrance.

#include "game/controller/Game.h"
#include "game/objects/EOpenHouse.h"
#include "game/router/ERouteFinder.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <cctype>

namespace
{

// Builds, poses and commands the doors, walls and ceiling that an open house adds to a generic
// object. UpdateChildModels turns the prototype's lists into part records and gives a door with a
// record a DoorState, whose swing is bound to that record. OpenDoor and CloseDoor check that
// state, pass through PlayDoorAnim, which moves a whole door group, and then inform the route
// finder. Part records and door states share the door id as key, so they must be dropped together.
// The mDoorsChanged flag set here tells NetWriteDelta that door states may need sending.
constexpr float kOpenSeconds = 1.0f;
// These durations reach only swinging doors (type 0). A door of type 1 plays its model's sequence,
// and PlayDoorAnim ignores the duration for it.
constexpr float kCloseSeconds = 0.8f;
// How far in front of (or behind) a door its approach point lies.
constexpr float kApproachDistance = 60.0f;
// An entrance door standing lower than this is on the ground.
constexpr float kGroundEntranceHeight = 100.0f;
// Debug drawing: the door axes, the window-parking cross; RGBA, red in the
// lowest byte.
constexpr float kAxisLength = 50.0f;
constexpr float kCrossHalf = 50.0f;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
// With red in the lowest byte the order from the top is alpha, blue, green, red: 0xFFFF0000 is
// alpha FF, blue FF, green 00, red 00.
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kCyan = 0xFFFFFF00u;
constexpr int32_t kWindowParking = 18;

ParticleEffect* EffectOf(kit::Entity* entity)
{
    const Emitter* emitter = AsEmitter(entity);
    return emitter != nullptr ? emitter->GetParticleEffect() : nullptr;
}

// A part's entity shown (mask 1, traced) or hidden (mask 0, not traced),
// with its emitter's effect.
void ShowPart(ChildModelState& part, bool shown)
{
    part.mVisible = shown;
    if (part.mEntity == nullptr)
        return;
    part.mEntity->SetVisibleBitmask(shown ? 1u : 0u);
    part.mEntity->SetTraceAccuracy(shown ? kit::kTracePolygons : 0);
    if (ParticleEffect* effect = part.mEmitter ? EffectOf(part.mEntity) : nullptr)
        effect->SetEnabled(shown);
}

// A null name becomes an empty word, which matches none of the sequence words. The cast to
// unsigned char is needed because tolower is undefined for negative values, which a plain char can
// hold for non-ASCII letters.
std::string Lower(const char* text)
{
    std::string word(text != nullptr ? text : "");
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

} // namespace

// ---- Virtual operations ----

void EOpenHouse::Hide()
{
    // A second call while hidden does nothing. HideKeepPosition has no such test and runs its
    // steps on each call.
    if (IsHidden())
        return;
    EGenericObject::Hide();
    SetPartsShown(false);
    ShowUpperPart(false);
    if (mVisibilityHeld)
        MakeInvisible();
}

void EOpenHouse::Show()
{
    if (!IsHidden())
        return;
    EGenericObject::Show();
    SetPartsShown(true);
    ShowUpperPart(true);
    // SetPartsShown has just set the parts' bitmasks to 1, so a house whose invisibility is held
    // must have them cleared again, as the last step.
    if (mVisibilityHeld)
        MakeInvisible();
}

void EOpenHouse::HideKeepPosition()
{
    EGenericObject::HideKeepPosition();
    SetPartsShown(false);
    ShowUpperPart(false);
    if (mVisibilityHeld)
        MakeInvisible();
}

void EOpenHouse::SetPartsShown(bool shown)
{
    for (ChildModelMap* parts : {&mWallModels, &mDoorModels})
    {
        for (auto& [id, part] : *parts)
        {
            (void)id;
            // A part without an entity is skipped whole, so its mVisible flag keeps its old value
            // too.
            if (part.mEntity != nullptr)
                ShowPart(part, shown);
        }
    }
}

// Clears only the bitmasks. The parts' mVisible flags and trace accuracy stay as they were, unlike
// after SetPartsShown(false), so the parts stay logically shown while nothing of them is drawn.
void EOpenHouse::MakeInvisible()
{
    EGenericObject::MakeInvisible();
    for (ChildModelMap* parts : {&mChildModels, &mWallModels, &mDoorModels})
    {
        for (auto& [id, part] : *parts)
        {
            (void)id;
            if (part.mEntity != nullptr)
                part.mEntity->SetVisibleBitmask(0);
        }
    }
}

void EOpenHouse::SetBurning(bool burning)
{
    EGenericObject::SetBurning(burning);
    UpdateEntrance();
}

void EOpenHouse::UpdateAttachments()
{
    EGenericObject::UpdateAttachments();
    const EOpenHousePrototype* prototype = GetHousePrototype();
    if (prototype == nullptr)
        return;
    MoveChildList(prototype->mDoors, mDoorModels, true);
    MoveChildList(prototype->mWalls, mWallModels, true);
    if (prototype->mCeiling != nullptr)
    {
        // An id of -1 marks a ceiling record not yet made. The record is created once and then
        // reused, here and in UpdateChildModels, whichever runs first.
        if (mCeilingModel.mId == -1)
            mCeilingModel = NewChildState(prototype->mCeiling->mId, true);
        if (mCeilingModel.mEntity != nullptr)
            MoveChildEntity(*prototype->mCeiling, mCeilingModel);
    }
    // the doors keep their poses where the house stands now
    PoseDoorSwings();
}

int32_t EOpenHouse::GetStartingDoorState(int32_t actionType)
{
    switch (actionType)
    {
    case 16:
        return kDoorOpen;
    case 17:
        return kDoorLocked;
    case 18:
        return kDoorAlwaysOpen;
    default:
        // 0, and any type without a state of its own
        return kDoorClosed;
    }
}

// Either condition is enough: the house is itself a network copy, or the scene is making one at
// the moment. UpdateChildModels then leaves the door states alone; on that path they come from
// SerializeFrom.
bool EOpenHouse::IsBuildingShadowCopy() const
{
    const EScene* scene = EScene::GetInstance();
    return IsNetCopy() || (scene != nullptr && scene->IsBuildingNetworkCopy());
}

// Safe order matters here: part records first, then the removal of stale states, then new states,
// because a swing is constructed with a pointer to its door's part record. The method can run
// repeatedly; existing states survive and only their entity is refreshed.
void EOpenHouse::UpdateChildModels()
{
    EGenericObject::UpdateChildModels();
    const EOpenHousePrototype* prototype = GetHousePrototype();
    if (prototype == nullptr)
        return;
    UpdateChildList(prototype->mDoors, mDoorModels, true);
    UpdateChildList(prototype->mWalls, mWallModels, true);
    if (prototype->mCeiling != nullptr)
    {
        if (mCeilingModel.mId == -1)
            mCeilingModel = NewChildState(prototype->mCeiling->mId, true);
        UpdateChildEntry(*prototype->mCeiling, mCeilingModel);
    }

    const bool shadowCopy = IsBuildingShadowCopy();
    if (!shadowCopy)
    {
        // a door the prototype lost (the editor), or whose model record
        // went, keeps no state bound to it
        for (auto state = mDoorStates.begin(); state != mDoorStates.end();)
        {
            // A state is kept only if both its prototype door and its part record exist, since its
            // swing was given pointers to both. Using the iterator that erase returns keeps the
            // loop valid after a removal.
            if (prototype->FindDoorById(state->first) == nullptr || mDoorModels.count(state->first) == 0)
                state = mDoorStates.erase(state);
            else
                ++state;
        }
    }
    for (const auto& child : prototype->mDoors)
    {
        EPrototypeDoor* door = child != nullptr ? child->AsDoor() : nullptr;
        if (door == nullptr)
            continue;
        const int32_t start = GetStartingDoorState(door->mActionType);
        const auto model = mDoorModels.find(door->mId);
        ChildModelState* part = model != mDoorModels.end() ? &model->second : nullptr;
        // Sequences are gathered before the shadow copy test below, so a copy fills its sequence
        // stores as well.
        if (door->mDoorType == 1 && part != nullptr && part->mEntity != nullptr)
            CollectDoorSequences(part->mEntity);
        if (shadowCopy || part == nullptr)
            continue;
        // try_emplace leaves an existing state untouched, so a repeated update does not reset a
        // locked or opened door to its starting state; only a newly made entry gets the start
        // values.
        auto [entry, made] = mDoorStates.try_emplace(door->mId);
        DoorState& state = entry->second;
        if (made)
        {
            state.mId = door->mId;
            state.mState = start;
            state.mCenterOffset = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
            if (part->mEntity != nullptr && part->mEntity->GetModel() != nullptr)
            {
                const kit::BoundingBox& box = part->mEntity->GetModel()->GetBoundingBox();
                // The middle of the model's box in x and y, with z left at 0, so door positions
                // stay at the height of the door's origin. A box from (0, -5) to (80, 5) gives
                // (40, 0, 0). Without a model the offset stays zero.
                state.mCenterOffset =
                    kit::Vector((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, 0.0f, 1.0f);
            }
            state.mSwing = EDoorAnimator(this, door, part);
        }
        // Done for old states too, since the part may hold a different entity, or none, after the
        // update above.
        state.mSwing.SetEntity(part->mEntity);
        // Zero duration puts the door in its open pose without a timed swing. Doors of the same
        // group that have no state yet are skipped inside PlayDoorAnim and get their own turn
        // later in this loop.
        if (start == kDoorOpen || start == kDoorAlwaysOpen)
            PlayDoorAnim(door->mId, true, 0.0f);
    }
    if (!shadowCopy)
        PoseDoorSwings();
    // The PlayDoorAnim calls above raise this flag. Clearing it last keeps the building of the
    // parts from being reported by NetWriteDelta as a door change.
    mDoorsChanged = 0;
}

// Binds each swing to the entity its part record holds now, or to null if the record is gone,
// before applying the pose. The entity must be set first, or the pose would go to the previous
// one.
void EOpenHouse::PoseDoorSwings()
{
    for (auto& [id, state] : mDoorStates)
    {
        const auto model = mDoorModels.find(id);
        state.mSwing.SetEntity(model != mDoorModels.end() ? model->second.mEntity : nullptr);
        state.mSwing.ApplyPose();
    }
}

// Searches all sequence sets of a door model for the names open, close and closed, ignoring case.
// The stores belong to the house and not to a door, so the first sequence found for a word is kept
// and later doors or sets do not replace it.
void EOpenHouse::CollectDoorSequences(const kit::Entity* entity)
{
    const kit::Model* model = entity->GetModel();
    if (model == nullptr)
        return;
    for (int32_t set = 0; set < model->GetSequenceSetCount(); ++set)
    {
        const kit::AnimSequenceSet* sequences = model->GetSequenceSet(set);
        if (sequences == nullptr)
            continue;
        for (int32_t index = 0; index < sequences->GetSequenceCount(); ++index)
        {
            const kit::AnimSequence* sequence = sequences->GetSequence(index);
            if (sequence == nullptr)
                continue;
            const std::string word = Lower(sequence->GetName());
            std::map<std::string, SequenceRef>* store = word == "open"     ? &mOpenSequences
                                                        : word == "close"  ? &mCloseSequences
                                                        : word == "closed" ? &mClosedSequences
                                                                           : nullptr;
            if (store == nullptr || store->count(word) != 0)
                continue;
            SequenceRef ref;
            ref.mSet = set;
            ref.mIndex = index;
            ref.mName = BLString(sequence->GetName());
            ref.mSpeed = 1.0f;
            ref.mAnimation.mName = ref.mName;
            ref.mAnimation.mSetIndex = set;
            ref.mAnimation.mSequenceIndex = index;
            ref.mAnimation.mSpeed = 1.0f;
            // The kind recorded here decides in PlayDoorSequence whether the player is initialised
            // for vertex or for skeletal animation.
            ref.mAnimation.mKind = sequence->GetKind() == kit::AnimKind::Vertex
                                       ? EAnimationPlayer::kKindVertex
                                       : EAnimationPlayer::kKindSkeletal;
            store->emplace(word, ref);
        }
    }
}

// Expects "open" or "close": any other word is looked up in the close store, where it finds
// nothing, and the call has no effect. The same happens if no model supplied the sequence or the
// door has no entity.
void EOpenHouse::PlayDoorSequence(ChildModelState& model, const std::string& word)
{
    const std::map<std::string, SequenceRef>& store = word == "open" ? mOpenSequences : mCloseSequences;
    const auto found = store.find(word);
    if (found == store.end() || model.mEntity == nullptr)
        return;
    const PrototypeAnimation& animation = found->second.mAnimation;
    // the player is set up afresh on the entity the door has now
    model.mAnimationPlayer.Reset();
    if (animation.mKind == EAnimationPlayer::kKindVertex)
        model.mAnimationPlayer.InitVertex(model.mEntity);
    else
        model.mAnimationPlayer.InitSkeletal(model.mEntity);
    model.mAnimationPlayer.Play(&animation, false, 0.0f);
}

void EOpenHouse::DestroyEntity(uint8_t keepIcon)
{
    EGenericObject::DestroyEntity(keepIcon);
    DestroyPartEntities();
}

// Answers with the centre of the part's world bounding box, not its origin. Doors are searched
// before walls, and a part without an entity falls through to the base class.
kit::Vector EOpenHouse::GetChildPosition(int32_t id) const
{
    for (const ChildModelMap* parts : {&mDoorModels, &mWallModels})
    {
        const auto found = parts->find(id);
        if (found != parts->end() && found->second.mEntity != nullptr)
        {
            kit::Vector centre = found->second.mEntity->GetWorldBoundingBox().Center();
            centre.w = 1.0f;
            return centre;
        }
    }
    return EGenericObject::GetChildPosition(id);
}

void EOpenHouse::ApplyTechniques(const TechniqueList& list, bool additionalPasses)
{
    EGenericObject::ApplyTechniques(list, additionalPasses);
    for (ChildModelMap* parts : {&mWallModels, &mDoorModels})
    {
        for (auto& [id, part] : *parts)
        {
            (void)id;
            if (!part.mEmitter)
                ApplyTechniquesToEntity(part.mEntity, list, additionalPasses);
        }
    }
    // The ceiling is a single record outside the two maps, so it needs its own call.
    if (!mCeilingModel.mEmitter)
        ApplyTechniquesToEntity(mCeilingModel.mEntity, list, additionalPasses);
}

int32_t EOpenHouse::GetPartIdByEntity(const kit::Entity* entity) const
{
    // Zero means "no part" both in the base class's answer and in this one, so a nonzero id ends
    // the search at once.
    if (const int32_t id = GetChildIdByEntity(entity); id != 0)
        return id;
    if (entity == nullptr)
        return 0;
    for (const ChildModelMap* parts : {&mDoorModels, &mWallModels})
    {
        for (const auto& [id, part] : *parts)
        {
            if (part.mEntity == entity)
                return id;
        }
    }
    return 0;
}

// ---- Queries ----

int32_t EOpenHouse::GetEntranceDoorId() const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindEntranceDoor() : nullptr;
    return door != nullptr ? door->mId : 0;
}

bool EOpenHouse::IsEntranceDoor(int32_t doorId) const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindDoorById(doorId) : nullptr;
    return door != nullptr && door->mEntrance;
}

// A house without an entrance door counts as having a ground entrance. The height is the door's
// position within the house, not in the world, and the limit is exclusive: 99 is on the ground,
// 100 is not.
bool EOpenHouse::HasGroundEntrance() const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindEntranceDoor() : nullptr;
    return door == nullptr || door->mPosition.z < kGroundEntranceHeight;
}

bool EOpenHouse::IsEntranceLocked() const
{
    return IsDoorLocked(GetEntranceDoorId());
}

// Asks only for a part record; the record may be there without an entity, as after RemoveDoor.
bool EOpenHouse::HasEntranceModel() const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindEntranceDoor() : nullptr;
    return door != nullptr && mDoorModels.count(door->mId) != 0;
}

bool EOpenHouse::IsDoorModel(int32_t id) const
{
    return mDoorModels.count(id) != 0;
}

bool EOpenHouse::IsWallModel(int32_t id) const
{
    return mWallModels.count(id) != 0;
}

// A door without a state is neither locked nor passable nor always open, so a false answer here
// does not mean that one can walk through.
bool EOpenHouse::IsDoorLocked(int32_t doorId) const
{
    const auto state = mDoorStates.find(doorId);
    return state != mDoorStates.end() && state->second.mState == kDoorLocked;
}

bool EOpenHouse::IsDoorPassable(int32_t doorId) const
{
    const auto state = mDoorStates.find(doorId);
    return state != mDoorStates.end() &&
           (state->second.mState == kDoorOpen || state->second.mState == kDoorAlwaysOpen);
}

bool EOpenHouse::IsDoorAlwaysOpen(int32_t doorId) const
{
    const auto state = mDoorStates.find(doorId);
    return state != mDoorStates.end() && state->second.mState == kDoorAlwaysOpen;
}

// One moving swing makes the whole group busy, while an unknown door counts as idle. Only swings
// are asked, so a door of type 1 playing a sequence does not show up here.
bool EOpenHouse::IsDoorIdle(int32_t doorId) const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindDoorById(doorId) : nullptr;
    if (door == nullptr)
        return true;
    for (const EPrototypeDoor* handled : GetHandledDoors(*door))
    {
        const auto state = mDoorStates.find(handled->mId);
        if (state != mDoorStates.end() && state->second.mSwing.IsMoving())
            return false;
    }
    return true;
}

// Returns the first match in prototype order and -1 if there is none, whereas GetEntranceDoorId
// uses 0 for that. Group 0 marks ungrouped doors, so asking for it gives the first of those.
int32_t EOpenHouse::GetDoorIdByGroup(int32_t group) const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    if (prototype == nullptr)
        return -1;
    for (const auto& child : prototype->mDoors)
    {
        const EPrototypeDoor* door = child != nullptr ? child->AsDoor() : nullptr;
        if (door != nullptr && door->mGroupId == group)
            return door->mId;
    }
    return -1;
}

std::vector<EPrototypeDoor*> EOpenHouse::GetHandledDoors(const EPrototypeDoor& door) const
{
    std::vector<EPrototypeDoor*> doors;
    const EOpenHousePrototype* prototype = GetHousePrototype();
    if (prototype == nullptr)
        return doors;
    for (const auto& child : prototype->mDoors)
    {
        EPrototypeDoor* other = child != nullptr ? child->AsDoor() : nullptr;
        if (other == nullptr)
            continue;
        // Group 0 means the door stands alone, and it is then matched by address, so the argument
        // must be the prototype's own object and not a copy. With doors 5 and 6 in group 2 and
        // door 7 in group 0, asking for 5 gives 5 and 6, asking for 7 gives only 7.
        if (door.mGroupId != 0 ? other->mGroupId == door.mGroupId : other == &door)
            doors.push_back(other);
    }
    return doors;
}

// ---- Door commands ----

void EOpenHouse::PlayDoorAnim(int32_t doorId, bool open, float duration)
{
    // Moves every door of the requested door's group and updates their states, but does not inform
    // the route finder; OpenDoor and CloseDoor do that. A type other than 0 or 1 changes states
    // without any movement.
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindDoorById(doorId) : nullptr;
    if (door == nullptr)
    {
        ConsolePrintf("?EOpenHouse::PlayDoorAnim() door not found %d", doorId);
        return;
    }
    for (const EPrototypeDoor* handled : GetHandledDoors(*door))
    {
        const auto entry = mDoorStates.find(handled->mId);
        if (entry == mDoorStates.end())
            continue;
        DoorState& state = entry->second;
        // only closed and open alternate; a locked door still swings below
        if (open && state.mState == kDoorClosed)
            state.mState = kDoorOpen;
        else if (!open && state.mState == kDoorOpen)
            state.mState = kDoorClosed;
        // the requested door's type moves every door of the group
        if (door->mDoorType == 0)
        {
            if (open)
                state.mSwing.Open(duration);
            else
                state.mSwing.Close(duration);
        }
        else if (door->mDoorType == 1)
        {
            const auto model = mDoorModels.find(handled->mId);
            if (model != mDoorModels.end())
                PlayDoorSequence(model->second, open ? "open" : "close");
        }
    }
    mDoorsChanged = 1;
}

void EOpenHouse::OpenDoor(int32_t doorId)
{
    // Only a closed door opens; locked, open and always-open doors ignore the call. NetReadDelta
    // relies on this order: it calls here before storing the received state, because a state
    // already set to open would end the call at this test.
    const auto entry = mDoorStates.find(doorId);
    if (entry == mDoorStates.end() || entry->second.mState != kDoorClosed)
        return;
    entry->second.mState = kDoorOpen;
    PlayDoorAnim(doorId, true, kOpenSeconds);
    // Comes after PlayDoorAnim, so the states of all doors in the group are already changed when
    // the route finder is told.
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(this);
}

void EOpenHouse::CloseDoor(int32_t doorId)
{
    // Only a plain open door closes. An always-open door, which includes one taken out by
    // RemoveDoor, stays open.
    const auto entry = mDoorStates.find(doorId);
    if (entry == mDoorStates.end() || entry->second.mState != kDoorOpen)
        return;
    entry->second.mState = kDoorClosed;
    PlayDoorAnim(doorId, false, kCloseSeconds);
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObject(this);
}

// Takes out the door's whole group. The part records and states are kept, so the ids remain known
// and IsDoorPassable answers true for them from now on.
void EOpenHouse::RemoveDoor(int32_t doorId)
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindDoorById(doorId) : nullptr;
    if (door == nullptr)
        return;
    for (const EPrototypeDoor* handled : GetHandledDoors(*door))
    {
        const auto model = mDoorModels.find(handled->mId);
        if (model != mDoorModels.end())
        {
            // gone for good: no later part update makes it again
            RemoveChildEntity(model->second);
            model->second.mVisible = false;
            model->second.mEnabled = false;
        }
        const auto state = mDoorStates.find(handled->mId);
        if (state != mDoorStates.end())
        {
            state->second.mState = kDoorAlwaysOpen;
            // The entity has just been removed, so the swing must let go of it before anything
            // poses or updates it again.
            state->second.mSwing.SetEntity(nullptr);
        }
    }
    // the collision volumes are built again without the door
    if (ERouteFinder* router = ERouteFinder::GetInstance())
    {
        router->RemoveObject(this);
        router->AddObject(this);
    }
    mDoorsChanged = 1;
}

// Puts the open doors back into their open pose by closing and reopening them with zero duration.
// A plain open state goes to closed and back to open; an always-open one is left alone by both
// calls.
void EOpenHouse::RefreshDoors()
{
    if (mInteriorShown != 0)
        ShowUpperPart(false);
    // The ids are collected before any door moves, since PlayDoorAnim also changes the states of
    // other doors in the group and would otherwise alter what the loop is reading.
    std::vector<int32_t> open;
    for (const auto& [id, state] : mDoorStates)
    {
        if (state.mState == kDoorOpen || state.mState == kDoorAlwaysOpen)
            open.push_back(id);
    }
    for (int32_t id : open)
    {
        PlayDoorAnim(id, false, 0.0f);
        PlayDoorAnim(id, true, 0.0f);
    }
}

void EOpenHouse::UpdateDoorSwings()
{
    for (auto& [id, state] : mDoorStates)
    {
        (void)id;
        state.mSwing.Update();
    }
}

// Entities are removed while the records still refer to them, and the maps are emptied afterwards.
// SerializeFrom also calls this before it puts the saved part records in.
void EOpenHouse::DestroyPartEntities()
{
    for (ChildModelMap* parts : {&mDoorModels, &mWallModels})
    {
        for (auto& [id, part] : *parts)
        {
            (void)id;
            RemoveChildEntity(part);
        }
        parts->clear();
    }
    RemoveChildEntity(mCeilingModel);
    // the swings are bound to the records just freed; the states come back
    // with the parts
    mDoorStates.clear();
}

// ---- Positions ----

kit::Vector EOpenHouse::GetDoorPosition(int32_t doorId, const kit::Vector& offset) const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindDoorById(doorId) : nullptr;
    if (door == nullptr)
    {
        ConsolePrintf("?door not found in EOpenHouse::GetDoorPosition()");
        return kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    }
    kit::Vector sum(0.0f, 0.0f, 0.0f, 1.0f);
    int32_t count = 0;
    for (const EPrototypeDoor* handled : GetHandledDoors(*door))
    {
        const auto state = mDoorStates.find(handled->mId);
        if (state == mDoorStates.end())
            continue;
        const kit::Vector& centre = state->second.mCenterOffset;
        const kit::Vector local(offset.x + centre.x, offset.y + centre.y, offset.z + centre.z);
        sum = sum + (handled->mRotation * local + handled->mPosition);
        ++count;
    }
    kit::Vector point(sum.x, sum.y, sum.z, 1.0f);
    // Without any door state nothing was summed, so the point stays at zero and the result is the
    // house's own position. The test also prevents a division by zero.
    if (count > 0)
    {
        const float share = 1.0f / static_cast<float>(count);
        point = kit::Vector(sum.x * share, sum.y * share, sum.z * share, 1.0f);
    }
    kit::Vector world = mRotation * point + mPosition;
    world.w = 1.0f;
    return world;
}

// In front is the positive direction of the door's own x axis, so the point follows the rotation
// of door and house.
kit::Vector EOpenHouse::GetDoorApproachPoint(int32_t doorId, bool inFront) const
{
    return GetDoorPosition(doorId,
                           kit::Vector(inFront ? kApproachDistance : -kApproachDistance, 0.0f, 0.0f, 1.0f));
}

kit::Vector EOpenHouse::GetEntrancePosition(bool inFront) const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindEntranceDoor() : nullptr;
    if (door == nullptr)
    {
        ConsolePrintf("?open house has NO entrance door! (%.0f / %.0f)", static_cast<double>(mPosition.x),
                      static_cast<double>(mPosition.y));
        // Callers still get a usable point: the house's position stands in for the missing
        // entrance, with a console message.
        return mPosition;
    }
    return GetDoorApproachPoint(door->mId, inFront);
}

// ---- Editor ----

void EOpenHouse::DebugDraw()
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    if (prototype == nullptr)
        return;
    kit::Renderer& renderer = kit::GetRenderer();
    for (const auto& child : prototype->mDoors)
    {
        const EPrototypeDoor* door = child != nullptr ? child->AsDoor() : nullptr;
        if (door == nullptr)
            continue;
        const kit::Vector at = mRotation * door->mPosition + mPosition;
        // The columns of the combined rotation are the door's axes in world space, drawn in red,
        // green and blue for x, y and z.
        const kit::Matrix3 axes = mRotation * door->mRotation;
        const uint32_t colours[3] = {kRed, kGreen, kBlue};
        for (int32_t axis = 0; axis < 3; ++axis)
            renderer.DrawSingleLine(at, at + axes.Column(axis) * kAxisLength, colours[axis], 1.0f);
    }
    kit::Vector parking = GetCommandTargetPosition(nullptr, kWindowParking, nullptr);
    SnapToGround(parking, 150.0f);
    // Lifts the cross 10 units above the height found by the snap, so its lines do not lie in the
    // ground surface.
    parking.z += 10.0f;
    renderer.DrawSingleLine(parking - kit::Vector(kCrossHalf, 0.0f, 0.0f),
                            parking + kit::Vector(kCrossHalf, 0.0f, 0.0f), kCyan, 1.0f);
    renderer.DrawSingleLine(parking - kit::Vector(0.0f, kCrossHalf, 0.0f),
                            parking + kit::Vector(0.0f, kCrossHalf, 0.0f), kCyan, 1.0f);
}
