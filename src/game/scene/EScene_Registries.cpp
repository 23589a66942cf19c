// The scene's side registries: traffic light groups, message pools and the
// default pool, camera locations, the drone scan effects, entry points, the
// voice-control grid and its named locations, and whether the player's
// camera input is blocked.

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/scene/EScene.h"
#include "game/scene/EVoiceGrid.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/BLConsole.h"

#include <vector>

// Keeps small registries, keyed by name or number or held as plain lists, beside the scene's
// actors. The scene owns the message pools, entry points and voice locations that it holds by
// pointer, and ClearSideRegistries deletes them; the traffic lights are only referred to.
// RemoveActor therefore calls RemoveTrafficLight, so that no group keeps a light that is gone. A
// look-up that finds nothing returns null or does nothing, and a failed insertion frees the new
// entry.
TrafficLightGroup* EScene::GetOrCreateTrafficLightGroup(int32_t group,
                                                        const BLMapTree<int32_t, EObject*>& lights,
                                                        int32_t currentLight)
{
    // An existing group is returned unchanged, and the lights and current light passed in are then
    // ignored.
    if (TrafficLightGroupMap::Node* node = mTrafficLightGroups.Find(group))
        return &node->mValue;
    TrafficLightGroup value;
    value.mLights = lights;
    value.mCurrentLight = currentLight;
    TrafficLightGroupMap::Node* node = mTrafficLightGroups.Insert(group, value);
    return node != nullptr ? &node->mValue : nullptr;
}

void EScene::RemoveTrafficLight(const EActor* light)
{
    if (light == nullptr)
        return;
    for (TrafficLightGroupMap::Node* node = mTrafficLightGroups.First(); node != nullptr;
         node = mTrafficLightGroups.Next(node))
    {
        BLMapTree<int32_t, EObject*>& lights = node->mValue.mLights;
        // The keys are gathered first, as removing entries would disturb the walk over the same
        // map. A light is taken out under every key and from every group that holds it; emptied
        // groups stay.
        std::vector<int32_t> keys;
        for (auto* entry = lights.First(); entry != nullptr; entry = lights.Next(entry))
        {
            if (static_cast<const EActor*>(entry->mValue) == light)
                keys.push_back(entry->mKey);
        }
        for (const int32_t key : keys)
            lights.Remove(key);
    }
}

MessagePool* EScene::CreateMessagePool(const BLString& name)
{
    // a second pool under a taken name could never be reached or freed
    if (MessagePool* existing = mMessagePools.FindValue(name))
        return existing;
    MessagePool* pool = new MessagePool;
    pool->mName = name;
    if (mMessagePools.Insert(name, pool) == nullptr)
    {
        delete pool;
        return nullptr;
    }
    return pool;
}

void EScene::RemoveMessagePool(const BLString& name)
{
    MessagePool* pool = mMessagePools.FindValue(name);
    if (pool == nullptr)
        return;
    mMessagePools.Remove(name);
    delete pool;
}

void EScene::AddMessage(const BLString& pool, const BLWString& message)
{
    // A message for an unknown pool is dropped without a report.
    if (MessagePool* found = mMessagePools.FindValue(pool))
        found->mMessages.PushBack(message);
}

void EScene::RenameMessagePool(const BLString& oldName, const BLString& newName)
{
    MessagePool* pool = mMessagePools.FindValue(oldName);
    if (pool == nullptr)
        return;
    // A name that another pool holds is refused, and both pools stay as they are.
    if (MessagePool* holder = mMessagePools.FindValue(newName))
    {
        // the same key (a change of case only): the entry stays
        if (holder == pool)
            pool->mName = newName;
        return;
    }
    // The new entry goes in before the old one leaves, so a failed insertion keeps the pool
    // reachable under its old name. The name itself changes last, since oldName may refer to
    // pool->mName.
    if (mMessagePools.Insert(newName, pool) == nullptr)
        return;
    mMessagePools.Remove(oldName);
    pool->mName = newName;
}

void EScene::RemoveMessage(const BLString& pool, const BLWString& message)
{
    if (MessagePool* found = mMessagePools.FindValue(pool))
        found->mMessages.Remove(message);
}

void EScene::ReplaceMessage(const BLString& pool, const BLWString& oldMessage, const BLWString& newMessage)
{
    MessagePool* found = mMessagePools.FindValue(pool);
    // The new text goes to the end of the list, not to the old one's place, and is added only if
    // the old one was there.
    if (found != nullptr && found->mMessages.Remove(oldMessage))
        found->mMessages.PushBack(newMessage);
}

void EScene::AddDroneScanEffect(EDroneScanEffect* effect)
{
    if (mDroneScanEffects.Find(effect) == nullptr)
        mDroneScanEffects.PushBack(effect);
}

void EScene::RemoveDroneScanEffect(EDroneScanEffect* effect)
{
    mDroneScanEffects.Remove(effect);
}

void EScene::AddEntryExitPoint(EntryExitPoint* point)
{
    if (point != nullptr)
        mEntryExitPoints.PushBack(point);
}

// When several entry points share mode and vehicle type, the one added first is returned.
const EntryExitPoint* EScene::FindEntryPoint(int32_t mode, int32_t vehicleType) const
{
    for (const EntryExitPoint* point : mEntryExitPoints)
    {
        if (point->mKind == EntryExitPoint::kEntry && point->mMode == mode &&
            point->mVehicleType == vehicleType)
            return point;
    }
    return nullptr;
}

void EScene::SetVoiceGrid(const kit::Vector& origin, float cellSize, int32_t columns, int32_t rows)
{
    mVoiceGridOrigin = origin;
    mVoiceGridCellSize = cellSize;
    mVoiceGridColumns = columns;
    mVoiceGridRows = rows;
}

// Columns and rows count from 1. With an origin at x 1000 and cells of 200, the centre of column 3
// lies at 1000 + 100 + 2 * 200 = 1500. Outside the grid the result is false and position is left
// as it was; the height comes from the terrain.
bool EScene::GetVoiceGridCellCentre(int32_t column, int32_t row, kit::Vector* position)
{
    if (column < 1 || row < 1 || column > mVoiceGridColumns || row > mVoiceGridRows)
        return false;
    const float half = mVoiceGridCellSize * 0.5f;
    const float x = mVoiceGridOrigin.x + half + mVoiceGridCellSize * static_cast<float>(column - 1);
    const float y = mVoiceGridOrigin.y + half + mVoiceGridCellSize * static_cast<float>(row - 1);
    *position = kit::Vector(x, y, mGrid.GetTerrainHeight(x, y));
    return true;
}

VoiceLocation* EScene::AddVoiceLocation(const BLString& name, const kit::Vector& position, int32_t value)
{
    VoiceLocation* location = new VoiceLocation;
    location->mName = name;
    location->mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    location->mValue = value;
    if (mVoiceLocations.Insert(name, location, true) == nullptr)
    {
        delete location;
        return nullptr;
    }
    return location;
}

VoiceLocation* EScene::FindVoiceLocationByValue(int32_t value) const
{
    for (VoiceLocationMap::Node* node = mVoiceLocations.First(); node != nullptr;
         node = mVoiceLocations.Next(node))
    {
        if (node->mValue->mValue == value)
            return node->mValue;
    }
    return nullptr;
}

bool EScene::IsCameraInputBlocked() const
{
    // With a game instance the game alone decides, by a pause that locks the camera or a running
    // cutscene. The editor's lock counter is asked only when there is none.
    if (const QOR::Game* game = QOR::Game::GetInstance())
    {
        if (game->IsPaused() && !game->PauseAllowsCamera())
            return true;
        const EMission* mission = game->GetMission();
        return mission != nullptr && mission->GetCutsceneController().IsCutsceneRunning();
    }
    const EditorHooks& hooks = GetEditorHooks();
    return IsEditorMode() && hooks.lockCounter && hooks.lockCounter() > 0;
}

void EScene::ClearSideRegistries()
{
    mTrafficLightGroups.Clear();

    for (EntryExitPoint* point : mEntryExitPoints)
        delete point;
    mEntryExitPoints.Clear();

    // Each pool is freed while the map still leads to it; the hook runs only once the map is
    // empty.
    for (MessagePoolMap::Node* node = mMessagePools.First(); node != nullptr; node = mMessagePools.Next(node))
        delete node->mValue;
    mMessagePools.Clear();
    if (IsEditorMode() && GetEditorHooks().onMessagePoolsCleared)
        GetEditorHooks().onMessagePoolsCleared();
    mDefaultMessagePool = "Default";

    for (VoiceLocationMap::Node* node = mVoiceLocations.First(); node != nullptr;
         node = mVoiceLocations.Next(node))
        delete node->mValue;
    mVoiceLocations.Clear();
    // the overlay stays, hidden
    if (mVoiceGrid)
        mVoiceGrid->SetVisible(false);
}
