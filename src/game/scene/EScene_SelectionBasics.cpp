// The players' selections as far as the unit groups use them: the four
// lists, adding, clearing, and dropping an object that leaves the scene.

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"

namespace
{

bool IsPlayerSlot(int32_t slot)
{
    return slot >= 0 && slot < EScene::kPlayerSlotCount;
}

} // namespace

const EScene::Selection& EScene::GetSelection() const
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return GetSelectionOf(game != nullptr ? game->GetActingPlayerIndex() : 0);
}

const EScene::Selection& EScene::GetSelectionOf(int32_t slot) const
{
    return mSelections[IsPlayerSlot(slot) ? slot : 0];
}

bool EScene::AddToSelectionOf(int32_t slot, EGenericObject* object, bool playSound)
{
    (void)playSound;
    if (object == nullptr || !IsPlayerSlot(slot) || mSelections[slot].Find(object) != nullptr)
        return false;
    mSelections[slot].PushBack(object);
    return true;
}

void EScene::ClearSelectionOf(int32_t slot, bool withUndo)
{
    (void)withUndo;
    if (IsPlayerSlot(slot))
        mSelections[slot].Clear();
}

void EScene::DeselectAll(EGenericObject* object)
{
    for (Selection& selection : mSelections)
        selection.Remove(object);
}
