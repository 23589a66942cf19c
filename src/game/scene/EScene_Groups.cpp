// The unit groups: six stored selections by object identifier, recalled by
// the group keys, with camera centring on the second recall.

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "platform/kit/KitInput.h"

namespace
{

// Stores selections as lists of object identifiers and turns them back into selections on recall.
// Because identifiers are kept and not pointers, RecallGroup looks each one up again and passes
// over those that no longer resolve. mLastRecalledGroup links successive recalls: it tells whether
// the same group was just recalled and the camera should move, and StoreGroup and
// ClearGroupsAndSlots reset it.
bool IsGroupIndex(int32_t index)
{
    return index >= 0 && index < EScene::kUnitGroupCount;
}

int32_t ActingPlayer()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetActingPlayerIndex() : 0;
}

bool IsLeftAltDown()
{
    static const int32_t code = kit::FindKeyCode("LAlt");
    return kit::GetInputDeviceManager().GetKeyboard().IsKeyDown(code);
}

} // namespace

const BLList<int32_t>* EScene::GetGroup(int32_t index) const
{
    return IsGroupIndex(index) ? &mUnitGroups[index] : nullptr;
}

void EScene::StoreGroup(int32_t index)
{
    if (!IsGroupIndex(index))
        return;
    // The next recall then counts as a first one and leaves the camera alone.
    mLastRecalledGroup = -1;
    BLList<int32_t>& group = mUnitGroups[index];
    group.Clear();
    for (const EGenericObject* object : GetSelection())
        group.PushBack(object->GetId());
}

void EScene::RecallGroup(int32_t index)
{
    if (!IsGroupIndex(index))
        return;
    const bool altDown = IsLeftAltDown();
    const int32_t player = ActingPlayer();
    ClearSelectionOf(player, true);

    // Starting as centred makes left Alt suppress the camera move, and the next recall counts as a
    // first one again.
    bool centred = altDown;
    bool first = true;
    for (const int32_t id : mUnitGroups[index])
    {
        EGenericObject* object = GetGenericObject(id);
        if (object == nullptr)
            continue;
        // The flag is true only for the first object found, not for the first identifier stored.
        AddToSelectionOf(player, object, first);
        first = false;
        const kit::Vector& position = object->GetPosition();
        if (mLastRecalledGroup == index && !centred && IsInsideBounds(position.x, position.y))
        {
            if (mCamera != nullptr)
                mCamera->LookAt(position);
            centred = true;
        }
    }
    // Recalling a group three times selects, then selects and centres, then only selects. If no
    // member lay inside the bounds, the index stays, so the next recall tries to centre again.
    mLastRecalledGroup = centred ? -1 : index;
}

void EScene::ClearGroup(int32_t index)
{
    if (IsGroupIndex(index))
        mUnitGroups[index].Clear();
}

void EScene::AddToGroup(EGenericObject* object, int32_t index)
{
    // Duplicates are not checked here: adding an object twice stores its identifier twice.
    if (object != nullptr && IsGroupIndex(index))
        mUnitGroups[index].PushBack(object->GetId());
}

bool EScene::RemoveFromGroup(EGenericObject* object, int32_t index)
{
    if (object == nullptr || !IsGroupIndex(index))
        return false;
    return mUnitGroups[index].Remove(object->GetId());
}

bool EScene::IsInGroup(EGenericObject* object, int32_t index) const
{
    if (object == nullptr || !IsGroupIndex(index))
        return false;
    return mUnitGroups[index].Find(object->GetId()) != nullptr;
}

bool EScene::GroupHasMembers(int32_t index) const
{
    return IsGroupIndex(index) && !mUnitGroups[index].IsEmpty();
}

bool EScene::IsGroupEmpty(int32_t index) const
{
    // False for a bad index, as GroupHasMembers is, so neither is simply the negation of the
    // other.
    return IsGroupIndex(index) && mUnitGroups[index].IsEmpty();
}

void EScene::RemoveFromAllGroups(int32_t id)
{
    for (BLList<int32_t>& group : mUnitGroups)
        group.Remove(id);
}

void EScene::ClearGroupsAndSlots()
{
    for (BLList<int32_t>& group : mUnitGroups)
        group.Clear();
    mLastRecalledGroup = -1;
    mNextVehicleSlot = 1;
    for (BLList<int32_t>& list : mFreeVehicleSlots)
        list.Clear();
}
