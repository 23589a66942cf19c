/*
 * Checks and queues the orders between a handler and the rescue dog he leads. Calling and sending
 * off are both given on the handler himself, so their target checks compare ids; the picked
 * position instead takes its point from the script state. The enabled state of "SendDog" decides
 * which way of sending applies: the plain command needs it enabled, the pick needs it disabled.
 * Both ways append the same gesture after letting go of the dog.
 */
#include "game/commands/RescueDogCommands.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/commands/ArrestCommands.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptAvailability.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"

namespace
{

// Insert modes of the action list: append, before the head, and abort
// everything first.
constexpr int32_t kAppend = 0;
// Used for the dog alone: its walk goes in front of its current actions, which stay queued behind
// it.
constexpr int32_t kBeforeHead = 1;
constexpr int32_t kReplace = 4;
// The handler's gesture.
constexpr const char* kSendAnimation = "senddog";
constexpr const char* kIdleAnimation = "Idle";
constexpr float kSendGestureTime = 2.0f;

// The gesture that sends the dog off, back to idle after it.
void PushSendGesture(GameObject& handler)
{
    // All three are appended, so a caller has to push its replacing action first or the gesture
    // would be thrown away. The wait holds the gesture for 2 seconds before the idle animation
    // takes over.
    handler.PushSwitchAnim(kAppend, kSendAnimation);
    handler.PushWait(kAppend, kSendGestureTime);
    handler.PushSwitchAnim(kAppend, kIdleAnimation);
}

// Null gives false, the same answer as a disabled command, so callers that want "disabled" test
// for null first.
bool IsSendDogEnabled(EGenericObject* unit)
{
    return unit != nullptr && unit->IsCommandEnabled(BLString("SendDog")) != 0;
}

} // namespace

// ---- CallDog

ECommandCallDog::ECommandCallDog() : ECommand(FindCommandSettings("CallDog")) {}

bool ECommandCallDog::CheckActorImpl(GameObject& unit)
{
    return IsPersonLeadingNobody(unit) && script::HasFreeRescueDogs();
}

// Leaves out the count of free dogs, so the command stays visible while none is free and
// CheckActorImpl refuses it.
bool ECommandCallDog::CheckGroupVisibilityImpl(GameObject& unit)
{
    return IsPersonLeadingNobody(unit);
}

bool ECommandCallDog::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // Any equipment in hand refuses the call.
    if (!unit.IsValid() || unit.HasEquipment() || !target.IsValid() || target.GetId() != unit.GetId())
        return false;
    const PersonObject handler(unit);
    if (handler.GetVehicleId() != -1 || !unit.IsCommandEnabled("CallDog"))
        return false;
    if (!handler.IsLeadingPerson())
        return true;
    return handler.IsRescueDog() && handler.GetLifeState() == kPersonHealthy && !handler.IsCarryingPerson();
}

void ECommandCallDog::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushCallDog(kReplace, &unit);
}

// ---- SendDog

ECommandSendDog::ECommandSendDog() : ECommand(FindCommandSettings("SendDog")) {}

// Accepts any led person; that it is a rescue dog is tested only in CheckTargetImpl.
bool ECommandSendDog::CheckGroupVisibilityImpl(GameObject& unit)
{
    return IsPersonLeadingSomebody(unit);
}

bool ECommandSendDog::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const PersonObject handler(unit);
    if (!handler.IsValid() || !target.IsValid() || target.GetId() != unit.GetId() ||
        handler.GetVehicleId() != -1)
        return false;
    // The handle is invalid when nobody is led, which the next line turns into a refusal.
    const PersonObject dog = handler.GetLedPerson();
    return dog.IsValid() && dog.IsRescueDog() && unit.IsCommandEnabled("SendDog");
}

void ECommandSendDog::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // Replaces the list, so it must precede the appended gesture.
    unit.PushUnlinkPerson(kReplace);
    PushSendGesture(unit);
}

// ---- PickSendDogPosition

ECommandPickSendDogPosition::ECommandPickSendDogPosition()
    : ECommand(FindCommandSettings("PickSendDogPosition"))
{
}

bool ECommandPickSendDogPosition::CheckGroupVisibility(EGenericObject* /*unit*/)
{
    return false;
}

bool ECommandPickSendDogPosition::CheckActor(EGenericObject* unit)
{
    if (unit == nullptr || IsSendDogEnabled(unit))
        return false;
    return PersonObject(GameObject(unit)).IsLeadingPerson();
}

// The target is not looked at here; Execute sorts out clicks on the unit or its dog.
bool ECommandPickSendDogPosition::CheckTarget(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    return unit != nullptr && !IsSendDogEnabled(unit);
}

void ECommandPickSendDogPosition::Execute(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    if (unit == nullptr)
        return;
    GameObject handler(unit);
    // Looked up before the unlinking is pushed, because the lead is the only way from the handler
    // to his dog.
    const PersonObject dog = PersonObject(handler).GetLedPerson();
    // Done before the early return below, so a click on the unit or the dog still updates the
    // command states and so ends the pick.
    unit->UpdateCommandStates(false);
    if (target != nullptr &&
        (target->GetId() == unit->GetId() || (dog.IsValid() && target->GetId() == dog.GetId())))
        return;
    unit->ClearActions();
    // An action can still head the list after clearing. The replacing push is made only when
    // physics is off and that head is missing or interruptible; the gesture is appended in either
    // case.
    const EAction* head = unit->GetActionList().GetHead();
    if (!handler.IsPhysicsEnabled() && (head == nullptr || head->IsInterruptible()))
        handler.PushUnlinkPerson(kReplace);
    PushSendGesture(handler);
    // the dog takes up what it was doing once it is there
    if (EGenericObject* dogObject = dog.GetGenericObject())
        dogObject->GoToGroundPoint(kBeforeHead, script::GetOrderTargetPosition(), false);
}
