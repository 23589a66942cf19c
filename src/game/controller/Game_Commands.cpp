// The game controller's side of a player order: running a command for the
// selected units (or sending it to the server), the click that chooses the
// command, the destination of parked aircraft orders, radar clicks, the move
// marker and the "SendHome" key.

#include "game/actions/EActionPush.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/CommandActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/events/MPCommandEvents.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <vector>

namespace
{

// Held as a plain pointer that is never deleted here, so the registered object has to outlive its
// use. While it is null, OnSendHomeKey returns without doing anything.
ICommandActions* g_commandActions = nullptr;

constexpr int32_t kPersonPrototypeType = 1;
constexpr int32_t kVehiclePrototypeType = 3;
// The voice set of a vehicle's ground move while voice control is on.
constexpr int32_t kRadioMoveVoiceSet = 16;
// Added to the z of a marker's position: an effect asked for at z 12 is placed at z 17.
constexpr float kMarkerHeight = 5.0f;
constexpr int32_t kFreeSpotFlags = 8192;
// Tried in this order by OnRadarClick, which stops at the first radius that yields a spot, so a
// wide search happens only when the narrower ones have failed.
constexpr float kFreeSpotRadii[] = {200.0f, 1000.0f, 5000.0f};

// Game types in which IssueCommand queues the order to the server. Type 11 is also in
// RunsCommands, so it both sends and executes, while type 6 only sends.
bool SendsCommands(int32_t type)
{
    return type == 6 || type == 11;
}

// Game types in which IssueCommand executes the command on this machine, between the two mission
// callbacks. A type in neither list, such as 7, still passes through the checks and OnIssued.
bool RunsCommands(int32_t type)
{
    switch (type)
    {
    case 0:
    case 1:
    case 3:
    case 9:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

// Stands for "no place" where a position has to be passed: ClickedPosition falls back on it
// without a hook, and PlaySpawnVoice uses it because the parked units have no position to speak
// from.
kit::Vector NoPosition()
{
    return {EArchive::kInvalidPosition[0], EArchive::kInvalidPosition[1], EArchive::kInvalidPosition[2]};
}

// The command bar owns the last clicked point and this file reaches it through a hook. A host that
// installs no hook gets the invalid position, not an error.
kit::Vector ClickedPosition()
{
    const auto& hook = GetCommandBarHooks().clickedPosition;
    return hook ? hook() : NoPosition();
}

// Null means either that nothing is armed or that no command bar hook is installed; callers treat
// both the same way.
ECommand* ArmedCommand()
{
    const auto& hook = GetCommandBarHooks().armedCommand;
    return hook ? hook() : nullptr;
}

// Passing null disarms. Without a hook the call has no effect, and ArmedCommand is answered by a
// separate hook.
void SetArmedCommand(ECommand* command)
{
    if (const auto& hook = GetCommandBarHooks().setArmedCommand)
        hook(command);
}

// Calling an empty std::function throws std::bad_function_call, so optional hooks without
// arguments go through this test.
void CallHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Copies identifiers instead of pointers, so that a unit removed during a walk shows up as a
// failed lookup in StillSelected and is not reached through a stale pointer.
std::vector<int32_t> SelectionIds(const EScene& scene)
{
    std::vector<int32_t> ids;
    for (const EGenericObject* object : scene.GetSelection())
        ids.push_back(object->GetId());
    return ids;
}

// The unit of a copied selection identifier, looked up again: null when it
// left the scene or the acting player's selection meanwhile.
EGenericObject* StillSelected(const EScene& scene, int32_t id)
{
    EGenericObject* object = scene.GetGenericObject(id);
    if (object == nullptr)
        return nullptr;
    // Being in the scene is not enough: an order given earlier in the same walk may have
    // deselected the unit, and it must then be skipped.
    const auto& selection = scene.GetSelection();
    return std::find(selection.begin(), selection.end(), object) != selection.end() ? object : nullptr;
}

// Besides the unit itself, any person who is being carried counts, whoever the carrier is.
// IssueCommand uses this to tell an order aimed at the selection from one aimed at something else.
bool CountsAsSelf(const EGenericObject* unit, EGenericObject* target)
{
    if (target == unit)
        return true;
    const EPerson* person = EActor::AsPerson(target);
    return person != nullptr && person->IsCarried();
}

// The nearest service vehicle to the unit that carries equipment of the
// mask; the first in list order among equally near ones.
EVehicle* NearestEquipmentVehicle(const EScene& scene, const EGenericObject* unit, int32_t mask)
{
    EVehicle* best = nullptr;
    float bestDistance = 1e30f;
    const EScene::ActorMap& vehicles = scene.GetSquadVehicles();
    for (auto* node = vehicles.First(); node != nullptr; node = vehicles.Next(node))
    {
        EVehicle* vehicle = EActor::AsVehicle(node->mValue);
        // One shared bit is enough: with mask 6 a vehicle carrying 4 qualifies (4 & 6 is 4), while
        // one carrying 8 does not (8 & 6 is 0).
        if (vehicle == nullptr || vehicle->IsCivilVehicle() || (vehicle->GetCarriedEquipment() & mask) == 0)
            continue;
        const float distance = unit->GetDistance(vehicle);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = vehicle;
        }
    }
    return best;
}

// A marker is only decoration, so a missing particle manager or an unknown effect ends the call
// quietly and the order goes on. The effect is handed to the game once its position is set.
void CreateMarker(QOR::Game& game, const char* name, const kit::Vector& position)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    ParticleEffect* effect = particles->CreateEffect(name);
    if (effect == nullptr)
        return;
    effect->SetPosition(kit::Vector(position.x, position.y, position.z + kMarkerHeight, position.w));
    game.AddParticleEffect(effect);
}

} // namespace

void SetCommandActions(ICommandActions* actions)
{
    g_commandActions = actions;
}

ICommandActions* GetCommandActions()
{
    return g_commandActions;
}

namespace QOR
{

// Works in three stages: settle what the target means for the selection, check and issue the
// command unit by unit, then give the local player feedback. Returns true if at least one unit
// took the order, or if the command was merely armed to wait for a target; mArmedOnSelf tells the
// second case apart.
bool Game::IssueCommand(ECommand* command, EGenericObject* target, int32_t childId, bool voiceFeedback,
                        bool skipGroupCheck)
{
    // Cleared before any early return, so that IssueCommandAtCursor never reads a value left by an
    // earlier order.
    mArmedOnSelf = false;
    EScene* scene = EScene::GetInstance();
    if (command == nullptr || scene == nullptr)
        return false;
    const CommandBarHooks& bar = GetCommandBarHooks();

    // Aimed at the unit itself?
    bool selfTarget = false;
    for (EGenericObject* object : scene->GetSelection())
    {
        if (!object->IsCommandable() || !CountsAsSelf(object, target))
            continue;
        // A command that needs a picked target cannot use the unit it was pressed on. It is armed
        // instead, and the next click supplies the real target.
        if (command->NeedsPickedTarget())
        {
            // the cursor is the local player's: a client arms such a
            // command on its own side and sends it with the target picked
            if (mRemoteCommandActive)
                return false;
            SetArmedCommand(command);
            mArmedOnSelf = true;
            return true;
        }
        // The first commandable unit that counts as the target settles the question, so the
        // remaining selection need not be looked at.
        selfTarget = true;
        break;
    }

    // Equipment comes from the nearest vehicle carrying it.
    bool retargeted = false;
    // Applies only with the console setting on and the order aimed at the unit itself; an
    // explicitly clicked vehicle is kept. The distance is measured from the first selected unit,
    // and the vehicle found serves the whole selection. If none is found, the order stays a self
    // order.
    if (k7_autogetequipment.GetBool() && command->GetGroup() == ECommand::kKindFetchEquipment && selfTarget)
    {
        const EScene::Selection& selection = scene->GetSelection();
        EVehicle* vehicle =
            selection.empty() ? nullptr
                              : NearestEquipmentVehicle(*scene, selection.front(),
                                                        static_cast<int32_t>(command->GetEquipmentSource()));
        if (vehicle != nullptr)
        {
            target = vehicle;
            selfTarget = false;
            retargeted = true;
        }
    }
    else if (command->GetGroup() == ECommand::kKindRedirect && selfTarget)
    {
        // Dropping the flag keeps eachAtItself false below, so every unit receives the same
        // original target instead of itself.
        selfTarget = false;
    }

    // The command bar answers once for the whole selection, before any unit is touched. A refusal
    // here leaves nothing issued.
    if (!skipGroupCheck && bar.canIssueToSelection && !bar.canIssueToSelection(command, target, childId))
        return false;
    const bool askActor = !skipGroupCheck && !bar.canIssueToSelection;

    // With several selected units under the cursor, a self order means each unit at itself. For
    // units A and B with A as the target, A gets A and B gets B; otherwise both would get A.
    const bool eachAtItself =
        selfTarget && bar.cursorOnSeveralSelectedUnits && bar.cursorOnSeveralSelectedUnits();
    // Commands, mission hooks and set-ups may change the selection or
    // remove units and the target: the walk goes over a copy of the
    // identifiers and looks each unit up again.
    const int32_t targetId = target != nullptr ? target->GetId() : -1;
    // A target that was not registered in the scene at the start cannot be judged by a later
    // lookup, so only a registered one is watched for removal.
    const bool targetRegistered = target != nullptr && scene->GetGenericObject(targetId) == target;
    bool issued = false;
    for (int32_t id : SelectionIds(*scene))
    {
        // The target vanished while an earlier unit was being served. The walk stops before the
        // old pointer is used again; units already served still count as issued.
        if (targetRegistered && scene->GetGenericObject(targetId) == nullptr)
            break;
        EGenericObject* unit = StillSelected(*scene, id);
        // The state is tested again for each unit, because commands run for earlier units may have
        // changed it.
        if (unit == nullptr || !unit->IsCommandable() || !unit->CanTakeOrders() || !unit->HasCommand(command))
            continue;
        EGenericObject* unitTarget = eachAtItself ? unit : target;
        // Fetched anew on every pass, since the command executed for the previous unit may have
        // replaced the mission.
        EMission* mission = GetMission();
        // Without a command bar to ask (a headless host, scripts) the group
        // check's actor test is made here, unit by unit: an order that asks
        // for the check never reaches a unit that cannot carry it out. A
        // skipped group check (a button's own press) leaves it to the
        // command, which may answer the refusal itself.
        if ((askActor && !command->CheckActor(unit)) || !command->CheckTarget(unit, unitTarget, childId) ||
            (mission != nullptr && !mission->CanIssueCommand(command->GetName(), unit, unitTarget)))
            continue;
        if (SendsCommands(mGameType))
        {
            // The selection goes out ahead of the event, because the event is given the command
            // name, target, clicked position and child identifier, but not the unit.
            scene->SendSelectionIfChanged();
            QueueEventToServer(
                new MPCommandEvent(command->GetName(), unitTarget, ClickedPosition(), childId));
        }
        if (RunsCommands(mGameType))
        {
            if (mission != nullptr)
                mission->OnCommandBefore(command->GetName(), unit, unitTarget);
            command->Execute(unit, unitTarget, childId);
            // the mission may have been replaced by the command
            if (EMission* after = GetMission())
                after->OnCommandAfter(command->GetName(), unit, unitTarget);
        }
        // Runs for senders as well as for machines that execute the command, so a pure client gets
        // this callback even though Execute was skipped.
        command->OnIssued(unit, unitTarget, childId);
        mHighlightDirty = true;
        mHighlightIconsOn = false;
        mHighlightFade = 0.0f;
        issued = true;
    }
    if (!issued)
        return false;

    // Orders carried out on behalf of a remote player stay silent here. The selection is tested
    // again because the commands just run may have emptied it.
    if (!mRemoteCommandActive && voiceFeedback && !scene->GetSelection().empty())
        PlayCommandVoice(command);
    if (!mRemoteCommandActive)
    {
        if (ECommandManager::IsMoveCommand(command))
            ShowMoveMarker();
        // Looked up once more before the pointer is used: the chosen vehicle may have left the
        // scene while the orders were carried out.
        if (retargeted && scene->GetGenericObject(targetId) != nullptr)
        {
            if (const auto& ping = GetGameHooks().pingRadar)
                ping(target->GetWorldPosition());
        }
    }
    return true;
}

// The first commandable unit of the selection speaks for the whole group. The voice is picked by
// command name, gender name and voice set, and is played at that unit's position.
void Game::PlayCommandVoice(const ECommand* command)
{
    EScene* scene = EScene::GetInstance();
    EVoiceTable* voices = EVoiceTable::GetInstance();
    if (scene == nullptr || voices == nullptr)
        return;
    const auto& selection = scene->GetSelection();
    auto first = std::find_if(selection.begin(), selection.end(),
                              [](const EGenericObject* object) { return object->IsCommandable(); });
    if (first == selection.end())
        return;
    const EGenericObject* unit = *first;
    const EPrototype* prototype = unit->GetPrototype();
    if (prototype == nullptr)
        return;
    // Stays -1 for prototypes that are neither person nor vehicle, and a prototype may hold -1
    // itself; both end in silence below.
    int32_t voiceSet = -1;
    int32_t category = 0;
    if (prototype->GetType() == kPersonPrototypeType)
    {
        const auto* person = static_cast<const EPersonPrototype*>(prototype);
        voiceSet = person->mVoice;
        category = person->mGender;
    }
    else if (prototype->GetType() == kVehiclePrototypeType)
    {
        const auto* vehicle = static_cast<const EVehiclePrototype*>(prototype);
        voiceSet = vehicle->mSound;
        category = vehicle->mGender;
        // Replaces the vehicle's own set but keeps its gender category, so the line is still
        // looked up under the matching gender.
        if (k7_voiceenabled.GetBool() && ECommandManager::IsGroundMoveCommand(command))
            voiceSet = kRadioMoveVoiceSet;
    }
    if (voiceSet == -1)
        return;
    voices->PlayVoice2D(command->GetName().GetText(), BLString(GetGenderName(category)), voiceSet,
                        unit->GetWorldPosition());
}

// An armed command with a valid target is tried first. Otherwise one of the commands offered at
// the cursor is chosen and issued. The result tells the caller whether the click was used up,
// which can be true even when no order was given.
bool Game::IssueCommandAtCursor(float x, float y, bool strict)
{
    const CommandBarHooks& bar = GetCommandBarHooks();
    const bool leftClickSystem = k7_leftclicksystem.GetBool();
    ECommand* armed = ArmedCommand();
    EGenericObject* object = nullptr;
    int32_t childId = -1;
    // The hook fills in the object and child identifier. Without a hook no target is valid, and
    // the defaults null and -1 are kept.
    const bool validTarget = bar.objectUnderCursor && bar.objectUnderCursor(x, y, &object, &childId);

    if (armed != nullptr && validTarget)
    {
        if (!IssueCommand(armed, object, childId, true, false))
        {
            // A refused command is disarmed, so the next click starts afresh. In the non-strict
            // left click mode the click then counts as one on nothing: it drops the selection and
            // is used up.
            SetArmedCommand(nullptr);
            if (!leftClickSystem || strict)
                return false;
            if (EScene* scene = EScene::GetInstance())
                scene->ClearSelection(false);
            CallHook(GetGameHooks().closeInfoBar);
            return true;
        }
        // When mArmedOnSelf is set, IssueCommand has only just armed the command to await its
        // target, and disarming it here would undo that.
        if (!armed->StaysArmed() && !mArmedOnSelf)
            SetArmedCommand(nullptr);
        return true;
    }
    // Without a valid target an armed command is dropped and the click is not used. An armed
    // ground move is the exception and goes on to the offered commands.
    if (armed != nullptr && !ECommandManager::IsGroundMoveCommand(armed))
    {
        SetArmedCommand(nullptr);
        return false;
    }

    const std::vector<CommandBarHooks::Offer> offers =
        bar.offeredCommands ? bar.offeredCommands(x, y) : std::vector<CommandBarHooks::Offer>();
    ECommand* chosen = nullptr;
    if (offers.size() == 1)
    {
        // A single offer is taken in every mode, even a strict one, without asking whether it is a
        // quick command.
        chosen = offers.front().mCommand;
    }
    else if (leftClickSystem && strict)
    {
        // A strict left click accepts only a quick command. With two offers, neither of them
        // quick, nothing is chosen and the call returns false.
        auto it = std::find_if(offers.begin(), offers.end(),
                               [](const CommandBarHooks::Offer& offer)
                               { return offer.mCommand != nullptr && offer.mCommand->IsQuickIssue(); });
        if (it != offers.end())
            chosen = it->mCommand;
    }
    else if (leftClickSystem)
    {
        if (!offers.empty())
            chosen = offers.front().mCommand;
    }
    else
    {
        const CommandBarHooks::Offer* best = nullptr;
        for (const CommandBarHooks::Offer& offer : offers)
        {
            // The strict comparison keeps the earlier offer on a tie: priorities 2, 5, 5 select
            // the second offer.
            if (best == nullptr || offer.mPriority > best->mPriority)
                best = &offer;
        }
        if (best != nullptr)
            chosen = best->mCommand;
    }
    if (chosen == nullptr)
        return false;
    return IssueCommand(chosen, object, childId, true, false);
}

// Giving the parked orders a destination and clearing the flag belong together: with the flag
// cleared, a later FlushPendingOrders returns early and does not push them again.
void Game::HandPendingOrdersTo(const kit::Vector& position)
{
    mOrderStack.SetPendingTarget(position.x, position.y, position.z, position.w);
    mPendingAircraftOrders = false;
}

void Game::PlaySpawnVoice()
{
    // Clients stay silent, and the empty test protects the front() call below. The first order's
    // vehicle speaks for all of them.
    if (IsClientGameType(mGameType) || mOrderStack.GetOrders().empty())
        return;
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EVoiceTable* voices = EVoiceTable::GetInstance();
    if (prototypes == nullptr || voices == nullptr)
        return;
    const EPrototype* prototype = prototypes->GetPrototype(mOrderStack.GetOrders().front().mPrototype);
    if (prototype == nullptr || prototype->GetType() != kVehiclePrototypeType)
        return;
    const auto* vehicle = static_cast<const EVehiclePrototype*>(prototype);
    voices->PlayVoice2D(mIsFreeplay ? "spawnBase" : "spawn", BLString(GetGenderName(vehicle->mGender)),
                        vehicle->mSound, NoPosition());
}

// Leaves the placement mode on screen: the drag ends, the selection rectangle is hidden through a
// zero visibility mask, and the hooks are told.
void Game::EndOrderPlacement()
{
    mDragActive = false;
    if (mSelectRectObject != nullptr)
        mSelectRectObject->SetVisibleBitmask(0);
    CallHook(GetGameHooks().refreshUnitLists);
    CallHook(GetGameHooks().endOrderPlacement);
}

bool Game::PlaceOrdersAt(const kit::Vector& position)
{
    // A refusal by the mission comes before any change, so the orders stay parked and another
    // position can be tried.
    if (EMission* mission = GetMission(); mission != nullptr && !mission->CanSendToPosition(position))
        return false;
    HandPendingOrdersTo(position);
    CreateMarker(*this, "unitmove_b", position);
    PlaySpawnVoice();
    EndOrderPlacement();
    return true;
}

// Pushes the parked orders without giving them a destination here. The flag makes a repeated call
// harmless.
void Game::FlushPendingOrders(bool /*refresh*/)
{
    if (!mPendingAircraftOrders)
        return;
    mOrderStack.PushAllPending();
    CallHook(GetGameHooks().endOrderPlacement);
    mPendingAircraftOrders = false;
}

// Does the same check, hand-over and marker as PlaceOrdersAt, but plays no voice and does not end
// the placement mode.
bool Game::SetPendingOrderTarget(const kit::Vector& position)
{
    if (EMission* mission = GetMission(); mission != nullptr && !mission->CanSendToPosition(position))
        return false;
    HandPendingOrdersTo(position);
    CreateMarker(*this, "unitmove_b", position);
    return true;
}

// Parked aircraft orders take precedence over an armed command: the click becomes their
// destination and is finished. Otherwise only an armed ground move with a selection reacts.
void Game::OnRadarClick(const kit::Vector& position)
{
    if (mPendingAircraftOrders)
    {
        CallHook(GetGameHooks().endOrderPlacement);
        CallHook(GetGameHooks().refreshUnitLists);
        HandPendingOrdersTo(position);
        PlaySpawnVoice();
        EndOrderPlacement();
        return;
    }
    ECommand* armed = ArmedCommand();
    EScene* scene = EScene::GetInstance();
    if (!ECommandManager::IsGroundMoveCommand(armed) || scene == nullptr || scene->GetSelection().empty())
        return;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return;
    EGenericObject* first = scene->GetSelection().front();
    // A copy that the search may move. The clicked point itself can be blocked, and the order
    // should go to a spot the first selected unit can use.
    kit::Vector spot = position;
    const bool found =
        std::any_of(std::begin(kFreeSpotRadii), std::end(kFreeSpotRadii),
                    [&](float radius) { return finder->FindFreeSpot(first, spot, radius, kFreeSpotFlags); });
    if (!found)
        return;
    // Must come before IssueCommand, which takes no position: the event for the server and the
    // move marker both read the clicked position from the command bar.
    if (const auto& hook = GetCommandBarHooks().setClickedPosition)
        hook(spot);
    IssueCommand(armed, nullptr, 0, true, false);
}

void Game::ShowMoveMarker()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const auto& selection = scene->GetSelection();
    // One vehicle among the selected units is enough to switch the whole group to the other marker
    // effect.
    const bool hasVehicle =
        std::any_of(selection.begin(), selection.end(),
                    [](EGenericObject* object) { return EActor::AsVehicle(object) != nullptr; });
    CreateMarker(*this, hasVehicle ? "unitmove_b" : "unitmove", ClickedPosition());
}

// Code that needs the place of an order asks here, because during a remote player's command the
// local cursor position would belong to the wrong player.
kit::Vector Game::GetCommandPosition() const
{
    return mRemoteCommandActive ? mRemoteCommandCamera : ClickedPosition();
}

void Game::OnSendHomeKey(float value)
{
    // Only a negative value triggers the order; zero and positive values are ignored, as is the
    // key while input is locked.
    if (value >= 0.0f || mInputLocked)
        return;
    EScene* scene = EScene::GetInstance();
    ICommandActions* actions = GetCommandActions();
    if (scene == nullptr || actions == nullptr)
        return;
    const BLString goHome("GoHome");
    constexpr int32_t kAbortAllAndAppend = 4;
    // the set-ups may change the selection or remove units
    for (int32_t id : SelectionIds(*scene))
    {
        EVehicle* vehicle = EActor::AsVehicle(StillSelected(*scene, id));
        if (vehicle == nullptr || !vehicle->IsCommandable() || !vehicle->HasCommand(goHome))
            continue;
        // In a network game the selection may hold vehicles of other players, and only those of
        // the acting player are sent home.
        if (IsNetworkGameType(mGameType) && vehicle->mOwner != GetActingPlayerIndex())
            continue;
        if (!vehicle->CanTakeOrders() || !actions->IsFreeForOrders(vehicle))
            continue;
        // The same mode goes to the insertion and to the recording, so the recorded push matches
        // what was done. A null action means nothing was inserted, and nothing is recorded.
        if (EAction* action = actions->InsertExecuteCommand(vehicle, goHome.GetText(), kAbortAllAndAppend))
            ActionPush::RecordIfRecorded(*vehicle, *action, kAbortAllAndAppend);
    }
}

} // namespace QOR
