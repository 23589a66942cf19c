/*
 * Runs the command bar: it works out which commands the selected units share, shows them as
 * buttons and keeps the one armed command that waits for a target. BuildCommandList drives most of
 * it, as it resolves the selection, picks what lies under the cursor, fills mListed and mStates
 * and arms the best automatic command, after which UpdateButtons draws the result. The button
 * index, the place in mListed and the index into mStates are the same number, so the three must
 * change together. A press in OnEvent issues or arms a command, and the game reaches the bar
 * through the hooks set at the end, which look up the current instance at each call.
 */
#include "gui/hud/QorActions.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/ControllerHooks.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"
#include "gui/front/QORInterface.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"

#include <algorithm>

namespace
{

CQorActions* g_actions = nullptr;

// The actor type of persons.
constexpr int32_t kPersonType = 16;
// The fetch-equipment kind never takes a target of its own.
constexpr int32_t kNoTargetKind = 100;
// How much higher the ground must lie than the traced point to win.
constexpr float kGroundMargin = 50.0f;
// How far outside an entity's box a physics hit still lies on its body.
constexpr float kBodySlack = 5.0f;

// Whether a physics hit lies on an entity's own body rather than on the
// ground: an entity's body is a box about its model's bounds, higher and
// wider than the triangles the engine's trace meets (a vehicle's hose reel
// above its tank, a person's head above the shoulder the ray struck, a
// building's box over its eaves), so a hit inside an entity's box is that
// entity, which the engine's trace has already judged.
bool OnAnEntitysBody(const kit::Vector& point)
{
    const kit::Game& game = kit::GetGame();
    for (int32_t i = 0; i < game.GetEntityCount(); ++i)
    {
        const kit::Entity* entity = game.GetEntity(i);
        // Entities without a model have no body to hit, and removed ones no longer count.
        if (entity == nullptr || entity->IsRemoved() || entity->GetModel() == nullptr)
            continue;
        const kit::BoundingBox box = entity->GetWorldBoundingBox();
        // The slack widens the box on all six sides: with a top at 200 a hit at 204 still lies on
        // the body, one at 206 does not.
        if (box.IsValid() && point.x >= box.min.x - kBodySlack && point.x <= box.max.x + kBodySlack &&
            point.y >= box.min.y - kBodySlack && point.y <= box.max.y + kBodySlack &&
            point.z >= box.min.z - kBodySlack && point.z <= box.max.z + kBodySlack)
            return true;
    }
    return false;
}

EMission* RunningMission()
{
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

bool ActsOnUnitItself(const ECommand* command)
{
    return (command->GetFlags() & ECommand::kFlagSelfOnly) != 0;
}

std::vector<EGenericObject*> Selection()
{
    // The result is a copy, so a caller may change the scene's selection while it walks through
    // it.
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetSelection() : std::vector<EGenericObject*>();
}

bool IsSelected(const std::vector<EGenericObject*>& selection, const EGenericObject* object)
{
    return std::find(selection.begin(), selection.end(), object) != selection.end();
}

UIGeneralButton* FindButton(UIElement* host, const char* format, int32_t index)
{
    char id[32];
    std::snprintf(id, sizeof(id), format, index);
    UIBase* found = host->FindById(BLString(id));
    // Null both when the id is unknown and when the element is no general button, so callers have
    // to test each slot.
    return found != nullptr ? found->AsGeneralButton() : nullptr;
}

} // namespace

CQorActions::CQorActions()
{
    mStates.fill(kStateHidden);
    // The bar created last is the one the hooks reach.
    g_actions = this;
}

CQorActions::~CQorActions()
{
    // Only the registered bar clears the pointer; an older one deleted later leaves its successor
    // in place.
    if (g_actions == this)
        g_actions = nullptr;
}

CQorActions* CQorActions::GetInstance()
{
    return g_actions;
}

bool CQorActions::Create()
{
    // The navigator has to exist before the bar, although the buttons are looked up in the infos
    // dialog.
    if (QORInterface::GetIngameDialog(QorIngame::kNavigator) == nullptr)
        return false;
    UIElement* host = QORInterface::GetIngameDialog(QorIngame::kInfos);
    return host != nullptr && CreateIn(host);
}

bool CQorActions::CreateIn(UIElement* host)
{
    for (int32_t i = 0; i < kButtonCount; ++i)
        mButtons[static_cast<size_t>(i)] = FindButton(host, "button%d", i);
    for (int32_t i = 0; i < kEquipmentButtonCount; ++i)
    {
        UIGeneralButton* button = FindButton(host, "buttonEqu%d", i);
        mEquipmentButtons[static_cast<size_t>(i)] = button;
        // Equipment buttons start hidden, while the command buttons keep their state until the
        // first update.
        if (button != nullptr)
            button->Hide();
    }
    UIBase* box = host->FindById(BLString("boxCommands"));
    mBox = box != nullptr ? box->AsElement() : nullptr;
    // Missing buttons or a missing box do not make this fail. Their pointers stay null, which is
    // why the loops over mButtons test each one.
    return true;
}

void CQorActions::BuildCatalogue()
{
    const ECommandManager* manager = ECommandManager::GetInstance();
    if (manager == nullptr)
        return;
    const auto& commands = manager->GetCommands();
    for (const auto* node = commands.First(); node != nullptr; node = commands.Next(node))
    {
        ECommand* command = node->mValue;
        // The insertion fails for a command already known, so mCatalogueOrder holds each command
        // once, in the manager's order.
        if (command != nullptr && mCatalogue.emplace(command, CatalogueRecord()).second)
            mCatalogueOrder.push_back(command);
    }
    // Set only when a manager was there, so a build that came too early is tried again next time.
    mCatalogueBuilt = true;
}

// Finds the object that takes the orders meant for a unit. This is more than a query: when the
// unit has a carrier, the carrier replaces it in the scene's selection. The out pointer is filled
// even when the answer is false, and the answer speaks of the replacement, not of the unit passed
// in.
bool CQorActions::ResolveCommandUnit(EGenericObject* unit, EGenericObject** out)
{
    EGenericObject* resolved = unit;
    EScene* scene = EScene::GetInstance();
    // a carried person hands over to the carrier; a person bound by its link
    // to another object (a ladder's basket, a helicopter's rope) to that
    // object; a link to itself binds to nothing
    int32_t carrierId = -1;
    if (unit != nullptr && unit->GetType() == kPersonType)
    {
        const EPerson* person = EActor::AsPerson(unit);
        // The person carrying this one comes first, then the general carrier, and the link last,
        // only when neither gave an id. A link of -1 leaves the id at -1, which means no carrier.
        if (person != nullptr && person->mCarried != 0 && person->mCarrierPersonId != -1)
            carrierId = person->mCarrierPersonId;
        else
            carrierId = unit->GetCarrierId();
        if (carrierId == -1 && person != nullptr && person->mLinkedVehicleId != unit->GetId())
            carrierId = person->mLinkedVehicleId;
    }
    if (carrierId != -1 && scene != nullptr)
    {
        EGenericObject* carrier = scene->GetGenericObject(carrierId);
        // An id whose object is gone, or that leads back to the unit, leaves the unit to act for
        // itself.
        if (carrier != nullptr && carrier != unit)
        {
            scene->RemoveFromSelection(unit);
            scene->AddToSelection(carrier, false);
            resolved = carrier;
        }
    }
    if (out != nullptr)
        *out = resolved;
    return resolved != nullptr && resolved->IsCommandable();
}

// Tells what lies under a screen point: the object, its child part and the position. Three sources
// are asked in turn: the combined trace, a physics trace for higher ground, and the controller's
// own pick when neither of them settled the matter. All three out pointers are written without a
// test, so none may be null.
void CQorActions::Pick(float screenX, float screenY, EGenericObject** object, int32_t* childId,
                       kit::Vector* position)
{
    EGenericObject* found = nullptr;
    int32_t child = 0;
    kit::Vector point(0.0f, 0.0f, 0.0f, 1.0f);
    BLTraceHit hit;
    const kit::Entity* traced = nullptr;
    if (TraceFromScreen(screenX, screenY, kBLTraceEngine | kBLTracePhysics, &hit, -1, nullptr))
    {
        point = hit.point;
        traced = hit.entity;
        EScene* scene = EScene::GetInstance();
        found = scene != nullptr && hit.entity != nullptr ? scene->FindGenericObjectByEntity(hit.entity)
                                                          : nullptr;
        child = found != nullptr ? found->GetChildIdByEntity(hit.entity) : 0;
    }
    BLTraceHit ground;
    // The ground wins only when it lies more than the margin above the first point: with that
    // point at 100, ground at 160 wins since 110 is above 100, and ground at 150 does not. If the
    // first trace met an entity, a hit on some entity's box is no ground either.
    if (TraceFromScreen(screenX, screenY, kBLTracePhysics, &ground, -1, nullptr) &&
        ground.point.z - kGroundMargin > point.z && !(traced != nullptr && OnAnEntitysBody(ground.point)))
    {
        point = ground.point;
        // Ground in front hides what the first trace found, so the order is aimed at the position
        // alone, and the controller's pick below is not asked.
        found = nullptr;
        child = 0;
    }
    else if (found == nullptr)
    {
        // where a click selects a unit the order is aimed at it too: the
        // controller's pick holds a person by its outline on the screen,
        // which the ray passes between its limbs
        QOR::Game* game = QOR::Game::GetInstance();
        // Only the object comes from here; the position stays the traced point and the child stays
        // 0.
        found = game != nullptr ? game->PickObjectAt(screenX, screenY) : nullptr;
    }
    *object = found;
    *childId = child;
    *position = point;
}

// Rebuilds the bar for the current selection and returns either every listed command or, for a
// nonzero returnTargetCommands, those usable now. Screen coordinates of -1 and -1 mean there is no
// cursor to pick with. With unitsAreTargets each unit is its own target, whatever lies under the
// cursor. The result refers to mAnswer, so the next build or lookup overwrites it. The call also
// changes the armed command, the picked object and the buttons, and may change the selection.
const std::vector<ECommand*>& CQorActions::BuildCommandList(float screenX, float screenY,
                                                            float returnTargetCommands, bool unitsAreTargets)
{
    // nothing listed, nothing picked; a hidden bar stops here
    mListed.clear();
    mTargetCommands.clear();
    mListedCount = 0;
    mPickedObject = nullptr;
    mPickedChildId = 0;
    mAnswer.clear();
    if (IsSleeping())
        return mAnswer;

    // the catalogue, built once and reset at every build
    if (!mCatalogueBuilt)
        BuildCatalogue();
    for (auto& entry : mCatalogue)
        entry.second = CatalogueRecord();

    // a changed selection resets the buttons
    std::vector<int32_t> ids;
    for (EGenericObject* object : Selection())
        ids.push_back(object->GetId());
    // The ids are compared in order, so the same units selected in another order also count as a
    // change.
    if (ids != mSnapshot)
    {
        mSnapshot = ids;
        UpdateButtons(true);
    }

    // counting (resolving may replace carried persons in the selection)
    int32_t maxCount = 0;
    // Each command counts the units that have it enabled. If one unit offers X and Y and a second
    // only X, X reaches 2 and Y 1; maxCount is then 2 and Y drops out below.
    int32_t nextPosition = 0;
    for (EGenericObject* unit : Selection())
    {
        EGenericObject* resolved = nullptr;
        // A unit that takes no orders at present adds nothing to the counts. The resolved object
        // supplies the commands, so a carried person counts with its carrier's table.
        if (!unit->CanTakeOrders() || !ResolveCommandUnit(unit, &resolved) || !unit->IsCommandable())
            continue;
        int32_t p = 0;
        const auto& table = resolved->GetCommands();
        for (const auto* group = table.First(); group != nullptr; group = table.Next(group))
        {
            for (const EGenericObject::CommandEntry& entry : group->mValue)
            {
                auto record = mCatalogue.find(entry.mCommand);
                if (entry.mEnabled != 0 && record != mCatalogue.end())
                {
                    record->second.mCount += 1;
                    // Position 0 means not set yet; a position above 0 is kept from the first unit
                    // that gave it.
                    if (record->second.mPosition == 0)
                        record->second.mPosition = p;
                    maxCount = std::max(maxCount, record->second.mCount);
                }
                // Disabled entries take a position too, so a command keeps its place when one
                // before it is switched off.
                ++p;
            }
        }
        // The first position behind the last counted unit's table, where group representatives
        // without a position are lined up.
        nextPosition = p;
    }

    // Read anew because the loop above may have put carriers in the place of carried persons.
    const std::vector<EGenericObject*> selection = Selection();
    std::vector<EGenericObject*> commandable;
    for (EGenericObject* unit : selection)
        if (unit->IsCommandable())
            commandable.push_back(unit);

    // one representative per command group of the first commandable unit
    if (!commandable.empty())
    {
        EGenericObject* first = nullptr;
        // The answer is not needed here, only the object: for a unit that is not null it is never
        // null.
        ResolveCommandUnit(commandable.front(), &first);
        const auto& table = first->GetCommands();
        for (const auto* group = table.First(); group != nullptr; group = table.Next(group))
        {
            ECommand* representative = nullptr;
            for (const EGenericObject::CommandEntry& entry : group->mValue)
            {
                if (entry.mEnabled == 0)
                    continue;
                // The first enabled command that passes the group test for each commandable unit
                // speaks for its group.
                const bool visibleToAll = std::all_of(commandable.begin(), commandable.end(),
                                                      [&](EGenericObject* unit)
                                                      { return entry.mCommand->CheckGroupVisibility(unit); });
                if (visibleToAll)
                {
                    representative = entry.mCommand;
                    break;
                }
            }
            // Without such a command the group's default steps in, and it does so even when its
            // entry is disabled.
            if (representative == nullptr)
            {
                for (const EGenericObject::CommandEntry& entry : group->mValue)
                {
                    if (entry.mCommand->IsGroupDefault())
                    {
                        representative = entry.mCommand;
                        break;
                    }
                }
            }
            auto record = representative != nullptr ? mCatalogue.find(representative) : mCatalogue.end();
            if (record == mCatalogue.end())
                continue;
            // Raising the count to the maximum lets the representative through the filter below,
            // though fewer units may have it enabled. It still has to be a command that each
            // commandable unit has.
            record->second.mCount = maxCount;
            if (record->second.mPosition == 0)
                record->second.mPosition = nextPosition;
            ++nextPosition;
        }
    }

    ECommand* best = nullptr;
    // With no enabled command among the units nothing is listed, and best stays null, which
    // disarms the current command further down.
    if (maxCount > 0)
    {
        // what lies under the cursor, or the first unit itself
        EGenericObject* picked = nullptr;
        int32_t child = 0;
        kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        if (screenX != -1.0f || screenY != -1.0f)
            Pick(screenX, screenY, &picked, &child, &position);
        if (unitsAreTargets)
        {
            // This replaces the object found by the pick, but the picked position stays that of
            // the cursor.
            picked = selection.empty() ? nullptr : selection.front();
            child = 0;
        }
        mPickedObject = picked;
        mPickedChildId = child;
        mPickedPosition = position;

        // several units aimed at one of themselves each target themselves
        mUnitsTargetThemselves =
            picked != nullptr && selection.size() >= 2 && IsSelected(commandable, picked);
        // True also for a single selected unit under the cursor; commands that act on the unit
        // itself then need no target test.
        const bool targetIsOwnUnit =
            mUnitsTargetThemselves || (selection.size() == 1 && selection.front() == picked);

        // the commands every unit shares, by position
        for (ECommand* command : mCatalogueOrder)
        {
            const CatalogueRecord& record = mCatalogue[command];
            if (record.mCount != maxCount)
                continue;
            const bool everyoneHasIt =
                std::all_of(commandable.begin(), commandable.end(),
                            [&](EGenericObject* unit) { return unit->HasCommand(command); });
            if (!everyoneHasIt)
                continue;
            mListed.emplace(record.mPosition, command);
            ++mListedCount;
        }

        // each button's state and the best automatic command
        EMission* mission = RunningMission();
        // Starting at -1 lets a command of priority 0 win. The comparison below is strict, so with
        // priorities 3, 5 and 5 the second command is taken and the third does not replace it.
        int32_t bestPriority = -1;
        int32_t i = 0;
        for (const auto& [position, command] : mListed)
        {
            (void)position;
            bool usable = false;
            bool targetable = false;
            bool groupVisible = true;
            const int32_t priority = command->GetDefaultPriority();
            // One unit is enough to make a command usable or targetable. The loop goes on while
            // units fail and stops at the first that can carry out the command on its target.
            for (EGenericObject* unit : commandable)
            {
                const bool selfTargets = mUnitsTargetThemselves || unitsAreTargets;
                EGenericObject* target = selfTargets ? unit : mPickedObject;
                const int32_t targetChild = selfTargets ? 0 : mPickedChildId;
                // Commands with a negative priority are the ones that get a button, and a single
                // failed group test among the units looked at hides it.
                if (priority < 0 && !command->CheckGroupVisibility(unit))
                    groupVisible = false;
                if (!command->CheckActor(unit) ||
                    (mission != nullptr && !mission->IsCommandAvailable(command->GetName(), unit)))
                    continue;
                usable = true;
                // A command that acts on its own unit skips the target tests when that unit is the
                // target.
                if (!(targetIsOwnUnit && ActsOnUnitItself(command)))
                {
                    if (!command->CheckTarget(unit, target, targetChild) ||
                        (mission != nullptr && !mission->CanIssueCommand(command->GetName(), unit, target)))
                        continue;
                }
                // Commands that take no target or act at once stay usable without becoming
                // targetable, so their button shows the normal state.
                if (command->GetGroup() == kNoTargetKind || command->IsImmediate())
                    continue;
                targetable = true;
                break;
            }
            // No unit able to act gives disabled, a unit able to act but without a fitting target
            // gives normal, and one with a fitting target gives the target state. A self-only
            // command aimed at its own unit stays normal although it enters mTargetCommands.
            int32_t state = kStateDisabled;
            if (usable && !targetable)
                state = kStateNormal;
            else if (usable)
            {
                state = targetIsOwnUnit && ActsOnUnitItself(command) ? kStateNormal : kStateTarget;
                mTargetCommands.push_back(command);
            }
            // Automatic commands, those of priority 0 and above, get no button. They are already
            // in mTargetCommands by now, so a caller asking for the usable commands still receives
            // them.
            if (priority >= 0 || !groupVisible)
                state = kStateHidden;
            // Commands beyond the last button have no state to keep, yet they stay listed and can
            // still become the automatic command.
            if (i < kButtonCount)
                mStates[static_cast<size_t>(i)] = state;
            if (usable && targetable && priority >= 0 && priority > bestPriority)
            {
                bestPriority = priority;
                best = command;
            }
            if (s_debug.GetBool())
                ConsolePrintf("%s: level %i (pos %i)", command->GetName().GetText(), maxCount, i + 1);
            ++i;
        }
    }

    // the automatic command, the looks, the blinking button
    SetCurrentCommand(best);
    // Needed although SetCurrentCommand draws too: that method returns early when the command is
    // unchanged, and the new states would then not reach the buttons.
    UpdateButtons(false);
    for (UIGeneralButton* button : mButtons)
        if (button != nullptr)
            button->SetBlinking(false, true);
    for (UIGeneralButton* button : mEquipmentButtons)
        if (button != nullptr)
            button->SetBlinking(false, true);
    // All blinking was just stopped, so only the highlighted index starts again; a negative index
    // means that no button is highlighted.
    if (mHighlighted >= 0 && mHighlighted < kButtonCount &&
        mButtons[static_cast<size_t>(mHighlighted)] != nullptr)
        mButtons[static_cast<size_t>(mHighlighted)]->SetBlinking(true, false);
    if (mHighlightedEquipment >= 0 && mHighlightedEquipment < kEquipmentButtonCount &&
        mEquipmentButtons[static_cast<size_t>(mHighlightedEquipment)] != nullptr)
        mEquipmentButtons[static_cast<size_t>(mHighlightedEquipment)]->SetBlinking(true, false);

    // what the caller asked for
    if (returnTargetCommands != 0.0f)
        mAnswer = mTargetCommands;
    else
        for (const auto& entry : mListed)
            mAnswer.push_back(entry.second);
    return mAnswer;
}

const std::vector<ECommand*>& CQorActions::LookUpAtCursor(float screenX, float screenY, bool unitsAreTargets)
{
    const ClickHooks& clicks = GetClickHooks();
    const bool onHud = (clicks.cursorOverHud && clicks.cursorOverHud()) ||
                       (clicks.hudCapturesCursor && clicks.hudCapturesCursor());
    // With a command armed, the HUD under the cursor offers nothing. Skipping the build also keeps
    // the armed command, which a build would replace with the best automatic one.
    if (mCurrentCommand != nullptr && onHud)
    {
        mAnswer.clear();
        return mAnswer;
    }
    return BuildCommandList(screenX, screenY, 1.0f, unitsAreTargets);
}

bool CQorActions::CheckCurrentCommandAt(float screenX, float screenY)
{
    if (mCurrentCommand == nullptr)
        return false;
    // The pick goes into the bar's own fields, from which the hooks read the object and the
    // position afterwards.
    Pick(screenX, screenY, &mPickedObject, &mPickedChildId, &mPickedPosition);
    const bool allowed = CanIssueToSelection(mCurrentCommand, mPickedObject, mPickedChildId, false);
    bool someoneCanUseIt = false;
    for (EGenericObject* unit : Selection())
        if (unit->IsCommandable() && unit->CanTakeOrders() && unit->IsCommandEnabled(mCurrentCommand) != 0)
            someoneCanUseIt = true;
    // The command is dropped once no selected unit has it enabled. The answer was worked out
    // before this, while the command was still set.
    if (!someoneCanUseIt)
        mCurrentCommand = nullptr;
    return allowed;
}

bool CQorActions::CanIssueToSelection(ECommand* command, EGenericObject* target, int32_t childId,
                                      bool variant)
{
    (void)variant;
    if (command == nullptr)
        return false;
    const std::vector<EGenericObject*> selection = Selection();
    // Aiming at one member of a group of two or more makes each unit its own target; a lone unit
    // aimed at itself keeps the target and child passed in.
    const bool selfTargets = target != nullptr && selection.size() >= 2 && IsSelected(selection, target);
    if (selfTargets && !target->IsCommandable())
        return false;
    EMission* mission = RunningMission();
    // Stricter than the list, where one able unit is enough: here a single commandable unit that
    // fails refuses the whole order. Units that are not commandable are passed over, so a
    // selection without commandable ones gives true.
    for (EGenericObject* unit : selection)
    {
        if (!unit->IsCommandable())
            continue;
        EGenericObject* unitTarget = selfTargets ? unit : target;
        const int32_t unitChild = selfTargets ? 0 : childId;
        if (!unit->CanTakeOrders() || unit->IsCommandEnabled(command->GetName()) == 0 ||
            (mission != nullptr && !mission->CanIssueCommand(command->GetName(), unit, unitTarget)) ||
            !command->CheckActor(unit) || !command->CheckTarget(unit, unitTarget, unitChild))
            return false;
    }
    return true;
}

ECommand* CQorActions::ListedAt(int32_t index) const
{
    // The index is a button's number, and -1 from a press that matched no button ends here as
    // null.
    if (index < 0 || index >= static_cast<int32_t>(mListed.size()))
        return nullptr;
    auto it = mListed.begin();
    std::advance(it, index);
    return it->second;
}

void CQorActions::UntoggleAll()
{
    for (UIGeneralButton* button : mButtons)
        if (button != nullptr && button->AsToggleButton() != nullptr)
            button->AsToggleButton()->SetChecked(false);
}

void CQorActions::SetCurrentCommand(ECommand* command)
{
    // Arming the same command again changes nothing, so the toggles and the drawing are left
    // alone.
    if (command == mCurrentCommand)
        return;
    UntoggleAll();
    mCurrentCommand = command;
    int32_t index = 0;
    // Finds the button that belongs to the command. A null command, or one outside the list or
    // past the last button, still becomes the current one, but no button is checked for it.
    for (const auto& entry : mListed)
    {
        if (entry.second == command && index < kButtonCount)
        {
            if (UIGeneralButton* button = mButtons[static_cast<size_t>(index)])
            {
                if (button->AsToggleButton() != nullptr)
                    button->AsToggleButton()->SetChecked(true);
                button->SetBlinking(false, true);
            }
            break;
        }
        ++index;
    }
    UpdateButtons(false);
}

bool CQorActions::IsOverCommandBox(float x, float y) const
{
    if (mBox == nullptr)
        return false;
    // The test uses the box's render state, thus the place where it is drawn.
    UIRenderState state;
    mBox->GetRenderState(state);
    return state.Contains(x, y);
}

void CQorActions::HighlightCommandByName(const char* name)
{
    if (name == nullptr)
        return;
    int32_t index = 0;
    for (const auto& entry : mListed)
    {
        if (entry.second->GetName().EqualsNoCase(name))
        {
            // What is kept is the place in the list, not the command, and the blinking starts with
            // the next build. A name that matches nothing leaves the earlier highlight as it was.
            mHighlighted = index;
            return;
        }
        ++index;
    }
}

void CQorActions::UpdateButtons(bool reset)
{
    // An empty list has no entries for the loop below, so the buttons left from the previous list
    // must be hidden here.
    if (mListed.empty() || reset)
        for (UIGeneralButton* button : mButtons)
            if (button != nullptr && !button->IsSleeping())
                button->Hide();
    if (reset)
        mStates.fill(kStateHidden);

    // The entry, the button and the state of one number belong together, so the counter advances
    // even when a button is missing.
    int32_t i = 0;
    for (const auto& entry : mListed)
    {
        if (i >= kButtonCount)
            break;
        UIGeneralButton* button = mButtons[static_cast<size_t>(i)];
        const int32_t state = mStates[static_cast<size_t>(i)];
        ++i;
        if (button == nullptr)
            continue;
        const ECommand* command = entry.second;
        const BLWString& disabled = command->GetIconPath(ECommand::kIconDisabled);
        const BLWString& normal = command->GetIconPath(ECommand::kIconNormal);
        const BLWString& over = command->GetIconPath(ECommand::kIconOver);
        const BLWString& down = command->GetIconPath(ECommand::kIconDown);
        if (state == kStateHidden)
        {
            button->Disable();
            button->Hide();
        }
        else
        {
            button->Show();
            button->SetStateImage(disabled, kUIStateDisabled);
            // A fitting target is shown by using the highlighted picture as the button's resting
            // one.
            button->SetStateImage(state == kStateTarget ? over : normal, kUIStateNormal);
            button->SetStateImage(over, kUIStateHighlighted);
            button->SetStateImage(down, kUIStatePressed);
            if (state == kStateDisabled)
                button->Disable();
            else
                button->Enable();
        }
        button->SetTooltip(BLWString(command->GetName().GetText()));
        // The checked face gets the pressed picture, so an armed command looks held down.
        if (UIToggleButton* toggle = button->AsToggleButton())
            toggle->GetFace(true).SetImage(down);
    }

    // Hidden buttons take up no room: with shown, hidden and shown, the first sits at
    // kFirstButtonX and the third one step further, where the second would have been.
    float x = kFirstButtonX;
    for (int32_t b = 0; b < kButtonCount; ++b)
    {
        UIGeneralButton* button = mButtons[static_cast<size_t>(b)];
        if (button == nullptr || button->IsSleeping() || mStates[static_cast<size_t>(b)] == kStateHidden)
            continue;
        button->SetPosX(x, false, true);
        button->SetPosY(0.0f, false, true);
        x += kButtonStep;
    }
}

void CQorActions::Reset()
{
    mListed.clear();
    mTargetCommands.clear();
    mListedCount = 0;
    if (mCurrentCommand != nullptr)
    {
        UntoggleAll();
        mCurrentCommand = nullptr;
        // The list is empty by now, so this call hides the buttons.
        UpdateButtons(false);
    }
}

bool CQorActions::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    if (kind != kUIEventPress && kind != kUIEventRightPress && kind != kUIEventMiddlePress)
        return CQorSlidingDialog::OnEvent(event);
    int32_t index = -1;
    // Only buttons with a listed command are compared, so with three commands only the first three
    // count. The null test keeps an event without a source from matching an empty slot.
    for (int32_t i = 0; i < std::min<int32_t>(kButtonCount, static_cast<int32_t>(mListed.size())); ++i)
        if (mButtons[static_cast<size_t>(i)] != nullptr &&
            mButtons[static_cast<size_t>(i)] == event.GetSource())
            index = i;
    ECommand* command = ListedAt(index);
    if (command == nullptr)
        return CQorSlidingDialog::OnEvent(event);

    // A second press on the armed command's button disarms it, and nothing is issued.
    if (command == mCurrentCommand)
    {
        UntoggleAll();
        mCurrentCommand = nullptr;
        UpdateButtons(false);
        return true;
    }
    const std::vector<EGenericObject*> selection = Selection();
    EGenericObject* unit = nullptr;
    for (EGenericObject* candidate : selection)
    {
        if (candidate->IsCommandable())
        {
            unit = candidate;
            break;
        }
    }
    // Holds while the command is issued, so that the hook cursorOnSeveralSelectedUnits reports it;
    // it is cleared again below.
    if (selection.size() >= 2)
        mUnitsTargetThemselves = true;
    QOR::Game* game = QOR::Game::GetInstance();
    const bool issued = game != nullptr && game->IssueCommand(command, unit, 0, true, true);
    if (!issued)
    {
        // A command that did not go out at once is armed and waits for a target. One that acts on
        // its own unit has none to wait for and is not armed.
        if (!ActsOnUnitItself(command))
            SetCurrentCommand(command);
    }
    else if (!ActsOnUnitItself(command))
    {
        // The command has gone out, so its button must not stay checked as if it were armed.
        if (UIToggleButton* toggle = mButtons[static_cast<size_t>(index)]->AsToggleButton())
            toggle->SetChecked(false);
    }
    // Left set, this would make later orders look as if they were aimed at the units themselves.
    mUnitsTargetThemselves = false;
    for (int32_t i = 0; i < std::min(kButtonCount, mListedCount); ++i)
        if (mButtons[static_cast<size_t>(i)] != nullptr)
            mButtons[static_cast<size_t>(i)]->SetBlinking(false, true);
    return true;
}

void CQorActions::Show()
{
    CQorSlidingDialog::Show();
    for (int32_t i = 0; i < kButtonCount; ++i)
    {
        UIGeneralButton* button = mButtons[static_cast<size_t>(i)];
        if (button == nullptr)
            continue;
        // The count of the last build decides, so buttons without a command stay hidden when the
        // dialog comes up.
        if (i < mListedCount)
            button->Show();
        else
            button->Hide();
    }
}

void CQorActions::Hide()
{
    CQorSlidingDialog::Hide();
    for (UIGeneralButton* button : mButtons)
        if (button != nullptr)
            button->Hide();
    for (UIGeneralButton* button : mEquipmentButtons)
        if (button != nullptr)
            button->Hide();
}

void CQorActions::ShowInstantly()
{
    CQorSlidingDialog::ShowInstantly();
    // The base class only brings up the dialog at once; this call then sorts out which buttons
    // belong to the list.
    Show();
}

void CQorActions::SnapClosed() {}

bool CQorActions::HasButton(const UIBase* element) const
{
    // Slots without a button hold null, so a null element would match one of them without the
    // first test.
    return element != nullptr && std::find(mButtons.begin(), mButtons.end(), element) != mButtons.end();
}

// ---- The game's command bar hooks

void CQorActions::InstallHooks()
{
    // None of these functions captures a bar. Each looks up the instance when called, so they may
    // be installed before a bar exists and stay in place after it is deleted.
    CommandBarHooks& hooks = GetCommandBarHooks();
    hooks.refreshCommandBar = [](uint8_t rebuild)
    {
        if (CQorActions* bar = GetInstance())
            bar->UpdateButtons(rebuild != 0);
    };
    hooks.armedCommand = []() -> ECommand*
    { return GetInstance() != nullptr ? GetInstance()->mCurrentCommand : nullptr; };
    hooks.setArmedCommand = [](ECommand* command)
    {
        if (CQorActions* bar = GetInstance())
            bar->SetCurrentCommand(command);
    };
    hooks.objectUnderCursor = [](float x, float y, EGenericObject** object, int32_t* childId)
    {
        CQorActions* bar = GetInstance();
        if (bar == nullptr)
            return false;
        // Without an armed command the object under the cursor is still picked and handed out, but
        // the answer is false because there is no command to judge.
        if (bar->mCurrentCommand == nullptr)
        {
            Pick(x, y, &bar->mPickedObject, &bar->mPickedChildId, &bar->mPickedPosition);
            *object = bar->mPickedObject;
            *childId = bar->mPickedChildId;
            return false;
        }
        const bool valid = bar->CheckCurrentCommandAt(x, y);
        *object = bar->mPickedObject;
        *childId = bar->mPickedChildId;
        return valid;
    };
    hooks.cursorOnSeveralSelectedUnits = []
    { return GetInstance() != nullptr && GetInstance()->mUnitsTargetThemselves; };
    hooks.clickedPosition = [] {
        return GetInstance() != nullptr ? GetInstance()->mPickedPosition
                                        : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    };
    hooks.setClickedPosition = [](const kit::Vector& position)
    {
        if (CQorActions* bar = GetInstance())
            bar->mPickedPosition = position;
    };
    hooks.canIssueToSelection = [](ECommand* command, EGenericObject* target, int32_t childId)
    {
        CQorActions* bar = GetInstance();
        // Without a bar this does not object to the command, unlike the other hooks, which answer
        // false, null or empty.
        return bar == nullptr || bar->CanIssueToSelection(command, target, childId, false);
    };
    hooks.offeredCommands = [](float x, float y)
    {
        std::vector<CommandBarHooks::Offer> offers;
        CQorActions* bar = GetInstance();
        if (bar == nullptr)
            return offers;
        // Over the command box the selected units serve as targets, since the cursor points at a
        // button there and not at the scene.
        for (ECommand* command : bar->LookUpAtCursor(x, y, bar->IsOverCommandBox(x, y)))
            offers.push_back({command, command->GetDefaultPriority()});
        return offers;
    };
    hooks.hoveredObject = []() -> EGenericObject*
    { return GetInstance() != nullptr ? GetInstance()->mPickedObject : nullptr; };
    // Both names give the same object, the one from the last pick or build.
    hooks.pickedObject = hooks.hoveredObject;
    // the bar back to no active object: its lists emptied, the armed
    // command dropped
    GetClickHooks().resetCommandBar = []
    {
        if (CQorActions* bar = GetInstance())
            bar->Reset();
    };
    GetControllerHooks().commandTargetPosition = [](kit::Vector* position)
    {
        CQorActions* bar = GetInstance();
        if (bar == nullptr || position == nullptr)
            return false;
        *position = bar->mPickedPosition;
        return true;
    };
}

void CQorActions::RemoveHooks()
{
    // The whole command bar structure goes back to its defaults, whereas the other two lose only
    // the one hook that was set here.
    GetCommandBarHooks() = CommandBarHooks();
    GetClickHooks().resetCommandBar = nullptr;
    GetControllerHooks().commandTargetPosition = nullptr;
}

bool CQorActions::HooksInstalled()
{
    // One hook from each of two structures stands for the whole set, as InstallHooks sets them
    // together.
    return GetCommandBarHooks().offeredCommands && GetClickHooks().resetCommandBar;
}
