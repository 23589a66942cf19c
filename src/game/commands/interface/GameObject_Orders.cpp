// The game object handle's action orders: each queues one action of a fixed
// class on the object's action list. A class of this build is pushed by its
// type; the few not built yet are pushed by registered name and queue
// nothing (null) until they join the registry.
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/OpenHouseObject.h"
#include "game/commands/interface/PathObject.h"
#include "game/commands/interface/PersonObject.h"

#include "game/actions/EActionAim.h"
#include "game/actions/EActionAppear.h"
#include "game/actions/EActionArrestPerson.h"
#include "game/actions/EActionAskPerson.h"
#include "game/actions/EActionBasketDown.h"
#include "game/actions/EActionBasketUp.h"
#include "game/actions/EActionCallDog.h"
#include "game/actions/EActionCannonExtinguish.h"
#include "game/actions/EActionCheckFreeConnector.h"
#include "game/actions/EActionCheckVictim.h"
#include "game/actions/EActionContaminationByObject.h"
#include "game/actions/EActionCool.h"
#include "game/actions/EActionCrossBridge.h"
#include "game/actions/EActionDeinstall.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionDive.h"
#include "game/actions/EActionDogDig.h"
#include "game/actions/EActionDropWithCrane.h"
#include "game/actions/EActionEmitParticles.h"
#include "game/actions/EActionEmptyBoat.h"
#include "game/actions/EActionEnterBasket.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionEnterHouse.h"
#include "game/actions/EActionEquipWeapon.h"
#include "game/actions/EActionEvacuate.h"
#include "game/actions/EActionEvacuatePerson.h"
#include "game/actions/EActionExamineVehicle.h"
#include "game/actions/EActionExecuteCommand.h"
#include "game/actions/EActionExtinguish.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFistFight.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionHalt.h"
#include "game/actions/EActionHeliFollow.h"
#include "game/actions/EActionInstall.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionJump.h"
#include "game/actions/EActionJumpOnPad.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/actions/EActionLetDownEngineer.h"
#include "game/actions/EActionLetDownOnRope.h"
#include "game/actions/EActionLiftDown.h"
#include "game/actions/EActionLiftPerson.h"
#include "game/actions/EActionLiftWithCrane.h"
#include "game/actions/EActionLiftWithRope.h"
#include "game/actions/EActionLightOn.h"
#include "game/actions/EActionLinkPerson.h"
#include "game/actions/EActionLoadUp.h"
#include "game/actions/EActionMoveBucket.h"
#include "game/actions/EActionMoveToPoint.h"
#include "game/actions/EActionMoveWithDog.h"
#include "game/actions/EActionMoveWithHose.h"
#include "game/actions/EActionNegotiate.h"
#include "game/actions/EActionOpenDoor.h"
#include "game/actions/EActionPickUp.h"
#include "game/actions/EActionPlanate.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionPutInBase.h"
#include "game/actions/EActionPutInCar.h"
#include "game/actions/EActionRedirect.h"
#include "game/actions/EActionRedirectCar.h"
#include "game/actions/EActionRepair.h"
#include "game/actions/EActionReturnToBase.h"
#include "game/actions/EActionRotateTarget.h"
#include "game/actions/EActionScout.h"
#include "game/actions/EActionSendPeople.h"
#include "game/actions/EActionShoot.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EActionStopUseCannon.h"
#include "game/actions/EActionThrow.h"
#include "game/actions/EActionThrowMolotov.h"
#include "game/actions/EActionThrowStone.h"
#include "game/actions/EActionTreatPerson.h"
#include "game/actions/EActionTurnBase.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionUnfastenPerson.h"
#include "game/actions/EActionUnlinkPerson.h"
#include "game/actions/EActionUnload.h"
#include "game/actions/EActionUnloadPerson.h"
#include "game/actions/EActionUnloadTransEvac.h"
#include "game/actions/EActionUse.h"
#include "game/actions/EActionUseCannon.h"
#include "game/actions/EActionUseEquipment.h"
#include "game/actions/EActionUsePath.h"
#include "game/actions/EActionWaterOn.h"
#include "game/actions/EActionWolfpackWait.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EBridgeInstallPoint.h"

namespace
{
// The vehicle function that lays pontoon bridges.
constexpr int32_t kOrderFunctionBoat = 2;
// How a find-path towards an object approaches it.
constexpr int32_t kOrderFindPathKind = 25;
// The route to an object: no extra value, near and far distance.
constexpr int32_t kOrderRouteValue = 0;
// The three route values go to GoToObject together and in this order: 0, then 50, then 200. Both
// PushMoveToObject overloads use them, so a change here alters the route for a target given by
// handle and one given by id alike.
constexpr int32_t kOrderRouteNear = 50;
constexpr int32_t kOrderRouteFar = 200;

// The target handle's object looked up again as a generic object; null for
// a null or invalid handle, an object the scene lacks, or one whose type is
// not the asked one (0: any).
EGenericObject* OrderTarget(const GameObject* target, int32_t type = 0)
{
    // The handle is tested for null before IsValid is called on it, and its id is used only once
    // it is valid. The order of these tests matters, since a script may hand over a null handle.
    const EScene* scene = EScene::GetInstance();
    if (target == nullptr || scene == nullptr || !target->IsValid())
        return nullptr;
    EGenericObject* object = scene->GetGenericObject(target->GetId());
    // The type test turns a wrong kind of target into no target. PushEnterCar asks for
    // kActorVehicle, for instance, so a valid handle to a person comes back as null. With the
    // default type 0 the test is skipped and the object is returned whatever its type.
    if (object != nullptr && type != 0 && object->GetType() != type)
        return nullptr;
    return object;
}

// Like OrderTarget, but the person look-up of the scene decides what counts, not a type number.
// Null comes back for a null or invalid handle, without a scene, or when the scene finds no person
// for the id. The result is an EPerson pointer, which callers cast to EGenericObject before they
// push it.
EPerson* OrderTargetPerson(const GameObject* target)
{
    const EScene* scene = EScene::GetInstance();
    if (target == nullptr || scene == nullptr || !target->IsValid())
        return nullptr;
    return scene->GetPerson(target->GetId());
}

// The vehicle counterpart of OrderTargetPerson, with the same null cases. PushEnterBasket casts
// the result to a generic object, while PushExamineVehicle passes the vehicle pointer on as it is.
EVehicle* OrderTargetVehicle(const GameObject* target)
{
    const EScene* scene = EScene::GetInstance();
    if (target == nullptr || scene == nullptr || !target->IsValid())
        return nullptr;
    return scene->GetVehicle(target->GetId());
}

// The actor the handle holds, without a look-up; null for a null or
// invalid handle (validity proves the scene still holds that very actor).
EActor* OrderHeldActor(const ObjectHandle* target)
{
    // The null test has to come first, as the handle is dereferenced right after it. Because there
    // is no generic object look-up, this also serves for actors that are not generic objects; the
    // parameter is the base handle type, so a PathObject fits as well as a GameObject.
    return target != nullptr && target->IsValid() ? target->GetActorPointer() : nullptr;
}

// The push with the set-up given here: the landed push's refusals, insert,
// set-up (a failure takes the action out again) and record. For the orders
// whose class is queued even while physics runs, and for set-ups that the
// class's push traits do not offer.
template <typename T, typename SetUp>
T* OrderPushWith(EGenericObject& object, int32_t mode, bool ignoresPhysics, SetUp&& setUp)
{
    // Permission is asked before anything is allocated, so a refusal here leaves no action behind
    // and the list untouched. ignoresPhysics is passed through: PushWait, PushTag and
    // PushDeleteOwner give true, PushLeaveCar and PushGetEquipment give false.
    if (!ActionPush::MayPush(object, mode, ignoresPhysics))
        return nullptr;
    T* action = new T();
    if (!object.GetActionList().Insert(mode, action))
        return nullptr;
    // The set-up runs when the action is already on the list, so it can rely on being queued, but
    // a false result must undo the insert. Otherwise an action that was never fully set up would
    // stay in the object's list.
    if (!setUp(*action, &object))
    {
        // After the removal the pointer is not used again and the caller gets null, the same
        // answer as for a refused push.
        object.GetActionList().Remove(action);
        return nullptr;
    }
    // Recording comes last, so an action that was refused or whose set-up failed never reaches the
    // record.
    ActionPush::RecordIfRecorded(object, *action, mode);
    return action;
}

// A class not built yet: queued by its registered name with the base set-up.
EAction* OrderPushNamed(EGenericObject& object, int32_t mode, const char* className)
{
    // The set-up passes only the owner to the base class Init, because at this point just the
    // EAction interface is known. Any further values an order receives cannot be handed over this
    // way.
    return ActionPush::PushByName(object, mode, className,
                                  [](EAction& action, EGenericObject* owner) { return action.Init(owner); });
}

// A class not built yet, towards an object (null: nothing queued).
EAction* OrderPushNamedWithObject(EGenericObject& object, int32_t mode, const char* className,
                                  EGenericObject* target)
{
    // The target is tested before the push, since the set-up below passes it straight to
    // InitWithObject. Callers can therefore give the result of OrderTarget without testing it
    // themselves.
    if (target == nullptr)
        return nullptr;
    return ActionPush::PushByName(object, mode, className,
                                  [target](EAction& action, EGenericObject* owner)
                                  { return action.InitWithObject(owner, target, 0, 0); });
}
} // namespace

// ---- Without a target

EAction* GameObject::PushNOP(int32_t mode)
{
    // The validity test guards mObject, which is dereferenced only when it passes; the conditional
    // makes sure of that order. The other orders follow the same pattern, and a null result means
    // either an invalid handle or a push that did not go through.
    return IsValid() ? mObject->PushAction<EActionNOP>(mode) : nullptr;
}

EAction* GameObject::PushStopPulling(int32_t mode)
{
    // The string is the key the class is looked up by, so it has to match the registered name
    // exactly. A typing error would not show when compiling, only as an order that queues nothing.
    return IsValid() ? OrderPushNamed(*mObject, mode, "EActionStopPulling") : nullptr;
}

EAction* GameObject::PushDrop(int32_t mode)
{
    return IsValid() ? OrderPushNamed(*mObject, mode, "EActionDrop") : nullptr;
}

// Works in two steps with different timing: a firehose the object holds is removed from the scene
// at once, during this call, while the equipment action is merely queued. The hose is therefore
// gone before the action gets its turn, and also when the push returns null.
EAction* GameObject::PushRemoveEquipment(int32_t mode)
{
    if (!IsValid())
        return nullptr;
    EScene* scene = EScene::GetInstance();
    // A firehose id above 0 means the object has a hose; 0 or less skips the removal. A missing
    // scene skips it too, but the action is still pushed.
    if (scene != nullptr && mObject->GetFirehoseId() > 0)
        scene->RemoveFirehose(mObject->GetFirehoseId());
    return OrderPushNamed(*mObject, mode, "EActionRemoveEquipment");
}

// Returns nothing, as several orders here do, so a caller cannot tell from the call whether the
// action was queued or refused.
void GameObject::PushUnloadPerson(int32_t mode)
{
    if (IsValid())
        mObject->PushAction<EActionUnloadPerson>(mode);
}

EAction* GameObject::PushReturnToBase(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionReturnToBase>(mode) : nullptr;
}

// Releases the linked person and queues the unlinking. Without a linked person nothing happens at
// all, so a repeated call after the link is gone adds no action.
void GameObject::PushUnlinkPerson(int32_t mode)
{
    if (!HasLinkedPerson())
        return;
    const EScene* scene = EScene::GetInstance();
    // The person stops being carried right now, not when the queued action runs. If the scene no
    // longer finds the person, this step is left out and the action is pushed all the same, so
    // that the object's side of the link is still dealt with.
    if (EPerson* linked = scene != nullptr ? scene->GetPerson(mObject->mLinkedPersonId) : nullptr)
        linked->SetCarried(false, nullptr);
    mObject->PushAction<EActionUnlinkPerson>(mode);
}

EAction* GameObject::PushPrepareAim(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionPrepareAim>(mode) : nullptr;
}

EAction* GameObject::PushAimEnd(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionAimEnd>(mode) : nullptr;
}

EAction* GameObject::PushRedirect(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionRedirect>(mode) : nullptr;
}

void GameObject::PushDeinstall(int32_t mode)
{
    if (IsValid())
        mObject->PushAction<EActionDeinstall>(mode);
}

EAction* GameObject::PushDeleteOwner(int32_t mode)
{
    if (!IsValid())
        return nullptr;
    // The true lets the action be queued even while physics runs, which is why this order goes
    // through OrderPushWith and not through PushAction.
    return OrderPushWith<EActionDeleteOwner>(*mObject, mode, true,
                                             [](EActionDeleteOwner& action, EGenericObject* owner)
                                             { return action.Init(owner); });
}

void GameObject::PushBasketUp(int32_t mode)
{
    if (IsValid())
        mObject->PushAction<EActionBasketUp>(mode);
}

EAction* GameObject::PushUseCannon(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionUseCannon>(mode) : nullptr;
}

EAction* GameObject::PushStopUseCannon(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionStopUseCannon>(mode) : nullptr;
}

void GameObject::PushEmptyBoat(int32_t mode)
{
    if (IsValid())
        mObject->PushAction<EActionEmptyBoat>(mode);
}

EAction* GameObject::PushWaterOn(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionWaterOn>(mode) : nullptr;
}

EAction* GameObject::PushWaterOff(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionWaterOff>(mode) : nullptr;
}

EAction* GameObject::PushPutInBase(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionPutInBase>(mode) : nullptr;
}

EAction* GameObject::PushScout(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionScout>(mode) : nullptr;
}

EAction* GameObject::PushLetDownEngineer(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionLetDownEngineer>(mode) : nullptr;
}

EAction* GameObject::PushUnfastenPerson(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionUnfastenPerson>(mode) : nullptr;
}

EAction* GameObject::PushUnloadTransEvac(int32_t mode)
{
    return IsValid() ? mObject->PushAction<EActionUnloadTransEvac>(mode) : nullptr;
}

// ---- With plain values

void GameObject::PushSwitchAnim(int32_t mode, const char* name)
{
    // The C string is wrapped in a BLString before the push, so the action's set-up receives the
    // string class and not the caller's raw pointer.
    if (IsValid())
        mObject->PushAction<EActionSwitchAnim>(mode, BLString(name), false);
}

EAction* GameObject::PushShowHide(int32_t mode, int32_t show)
{
    if (!IsValid())
        return nullptr;
    // The meaning is turned round here: the caller says whether to show, the action takes the
    // opposite. A show of 1 passes false and a show of 0 passes true; any other non-zero value
    // counts as show. Dropping the comparison would swap showing and hiding for all callers.
    return mObject->PushAction<EActionShowHide>(mode, show == 0, false, 0);
}

void GameObject::PushTag(int32_t mode, const char* name)
{
    if (!IsValid())
        return;
    // Uses the set-up of the class's own push traits, but by way of OrderPushWith so that the tag
    // is queued even while physics runs. The lambda keeps only the pointer to the name; that is
    // enough because the set-up is called before OrderPushWith returns.
    OrderPushWith<EActionTag>(*mObject, mode, true,
                              [name](EActionTag& action, EGenericObject* owner)
                              { return EActionPushTraits<EActionTag>::SetUp(action, owner, name); });
}

EAction* GameObject::PushUnload(int32_t mode, int32_t value)
{
    return IsValid() ? mObject->PushAction<EActionUnload>(mode, value) : nullptr;
}

// Chooses between two set-ups. With a valid source the action gets that object and the equipment
// number; with a null or invalid one it gets the equipment number alone.
void GameObject::PushGetEquipment(int32_t mode, const GameObject* source, int32_t equipment)
{
    if (!IsValid())
        return;
    // The decision rests on the handle, not on the look-up. A valid handle whose actor is not
    // found as a generic object still takes this branch, and the action is then given a null
    // source.
    if (source != nullptr && source->IsValid())
        mObject->PushAction<EActionGetEquipment>(mode, OrderTarget(source), equipment);
    else
        OrderPushWith<EActionGetEquipment>(*mObject, mode, false,
                                           [equipment](EActionGetEquipment& action, EGenericObject* owner)
                                           { return action.Init(owner, equipment); });
}

void GameObject::PushWait(int32_t mode, float time)
{
    if (!IsValid())
        return;
    // A wait is accepted even while physics runs, hence the true. The time is captured by value
    // and passed on unchanged, with no range check here.
    OrderPushWith<EActionWait>(*mObject, mode, true,
                               [time](EActionWait& action, EGenericObject* owner)
                               { return action.Init(owner, time); });
}

void GameObject::PushEquipWeapon(int32_t mode, int32_t weapon)
{
    // The script's integer becomes a bool, so any non-zero number means the same: 1, 2 and -1 all
    // pass true, and only 0 passes false. The other orders that compare a value with 0 in this way
    // follow the same rule.
    if (IsValid())
        mObject->PushAction<EActionEquipWeapon>(mode, weapon != 0);
}

EAction* GameObject::PushRedirectCar(int32_t mode, int32_t a, int32_t b)
{
    return IsValid() ? mObject->PushAction<EActionRedirectCar>(mode, a != 0, b != 0) : nullptr;
}

EAction* GameObject::PushUsePath(int32_t mode, const char* name, float value, int32_t flags)
{
    return IsValid() ? mObject->PushAction<EActionUsePath>(mode, name, value, flags != 0) : nullptr;
}

EAction* GameObject::PushEmitParticles(int32_t mode, const char* effectName, float duration)
{
    return IsValid() ? mObject->PushAction<EActionEmitParticles>(mode, BLString(effectName), duration)
                     : nullptr;
}

EAction* GameObject::PushHalt(int32_t mode, float value, int32_t flags)
{
    // The flags go through as a number here, not reduced to a bool as in PushUsePath or PushJump,
    // so their single bits reach the action.
    return IsValid() ? mObject->PushAction<EActionHalt>(mode, value, flags) : nullptr;
}

EAction* GameObject::PushDive(int32_t mode, float value)
{
    return IsValid() ? mObject->PushAction<EActionDive>(mode, value) : nullptr;
}

EAction* GameObject::PushInterruptAnim(int32_t mode, const char* name)
{
    // This form passes false straight after the name, the same arguments as PushSwitchAnim. The
    // overload with a and b reaches a different set-up, chosen by the number and types of the
    // arguments.
    return IsValid() ? mObject->PushAction<EActionInterruptAnim>(mode, BLString(name), false) : nullptr;
}

EAction* GameObject::PushInterruptAnim(int32_t mode, const char* name, float a, int32_t b)
{
    return IsValid() ? mObject->PushAction<EActionInterruptAnim>(mode, BLString(name), a, b != 0) : nullptr;
}

EAction* GameObject::PushDogDig(int32_t mode, float value)
{
    return IsValid() ? mObject->PushAction<EActionDogDig>(mode, value) : nullptr;
}

EAction* GameObject::PushDisappear(int32_t mode, float a, float b, int32_t c)
{
    return IsValid() ? mObject->PushAction<EActionDisappear>(mode, a, b, c != 0) : nullptr;
}

void GameObject::PushLightOn(int32_t mode, int32_t value)
{
    if (IsValid())
        mObject->PushAction<EActionLightOn>(mode, value != 0);
}

EAction* GameObject::PushLiftDown(int32_t mode, float a, float b, int32_t c)
{
    return IsValid() ? mObject->PushAction<EActionLiftDown>(mode, a, b, c) : nullptr;
}

EAction* GameObject::PushAppear(int32_t mode, float value)
{
    return IsValid() ? mObject->PushAction<EActionAppear>(mode, value) : nullptr;
}

EAction* GameObject::PushCrossBridge(int32_t mode, int32_t bridgeInstallId)
{
    const EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr)
        return nullptr;
    // The result of the look-up is passed on untested, so with an id the scene does not know it is
    // left to the action's set-up to refuse. PushInstall, by contrast, tests the bridge itself.
    return mObject->PushAction<EActionCrossBridge>(mode, scene->GetBridgeInstall(bridgeInstallId));
}

void GameObject::PushInstall(int32_t mode, int32_t bridgeInstallId)
{
    const EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr)
        return;
    // The object is looked up again by its own id as a vehicle, which sorts out persons and other
    // objects. Of the vehicles, only those whose function type is 2 get past the next test; for
    // the rest the order ends without queuing anything.
    const EVehicle* vehicle = scene->GetVehicle(GetId());
    if (vehicle == nullptr || vehicle->GetFunctionType() != kOrderFunctionBoat)
        return;
    // Held as an EActor pointer, so the push sees an actor argument here, whereas the overload
    // with a target handle pushes a generic object. An unknown id gives null and queues nothing.
    EActor* bridge = scene->GetBridgeInstall(bridgeInstallId);
    if (bridge != nullptr)
        mObject->PushAction<EActionInstall>(mode, bridge);
}

EAction* GameObject::PushExecuteCommand(int32_t mode, const char* name, const GameObject* target, int32_t a,
                                        int32_t b)
{
    if (!IsValid())
        return nullptr;
    // A target is optional: a null or invalid handle becomes a null actor and the command is
    // queued without one. The held actor is taken directly, so the target may be an actor that is
    // not a generic object.
    return mObject->PushAction<EActionExecuteCommand>(mode, BLString(name), OrderHeldActor(target), a,
                                                      b != 0);
}

// ---- To a point

void GameObject::PushMoveTo(int32_t mode, const kit::Vector& point, bool findPath)
{
    if (!IsValid())
        return;
    // The hose is tested first and wins over findPath: an object with a hose gets
    // EActionMoveWithHose whatever the caller asked for. Only without a hose does findPath decide,
    // between GoToPosition with a path search and GoToGroundPoint. Testing findPath first would
    // send an object with a hose off by an ordinary move.
    if (mObject->GetFirehoseId() > 0)
        mObject->PushAction<EActionMoveWithHose>(mode, point.x, point.y, point.z);
    else if (findPath)
        mObject->GoToPosition(mode, nullptr, point, false);
    else
        mObject->GoToGroundPoint(mode, point, false);
}

void GameObject::PushMoveWithHose(int32_t mode, const kit::Vector& point)
{
    // Queues the hose movement without asking whether the object has a firehose; PushMoveTo is the
    // order that makes that choice.
    if (IsValid())
        mObject->PushAction<EActionMoveWithHose>(mode, point.x, point.y, point.z);
}

void GameObject::PushTurnTo(int32_t mode, const kit::Vector& point, float value)
{
    // Only x, y and z are passed on, so the point's w has no effect. The same holds for the other
    // orders that pass the point as three numbers.
    if (IsValid())
        mObject->PushAction<EActionTurnTo>(mode, point.x, point.y, point.z, value);
}

EAction* GameObject::PushThrow(int32_t mode, const kit::Vector& point)
{
    return IsValid() ? mObject->PushAction<EActionThrow>(mode, point.x, point.y, point.z) : nullptr;
}

void GameObject::PushFlyTo(int32_t mode, const kit::Vector& point, int32_t flags, float value)
{
    if (IsValid())
        mObject->PushAction<EActionFlyTo>(mode, point.x, point.y, point.z, flags != 0, value);
}

EAction* GameObject::PushMoveWithDog(int32_t mode, const kit::Vector& point)
{
    return IsValid() ? mObject->PushAction<EActionMoveWithDog>(mode, point.x, point.y, point.z) : nullptr;
}

void GameObject::PushBasketDown(int32_t mode, const kit::Vector& point)
{
    if (IsValid())
        mObject->PushAction<EActionBasketDown>(mode, point.x, point.y, point.z);
}

EAction* GameObject::PushLetDownOnRope(int32_t mode, const kit::Vector& point)
{
    return IsValid() ? mObject->PushAction<EActionLetDownOnRope>(mode, point.x, point.y, point.z) : nullptr;
}

EAction* GameObject::PushDropWithCrane(int32_t mode, const kit::Vector& point)
{
    return IsValid() ? mObject->PushAction<EActionDropWithCrane>(mode, point.x, point.y, point.z) : nullptr;
}

EAction* GameObject::PushThrowStone(int32_t mode, const kit::Vector& point, float value)
{
    return IsValid() ? mObject->PushAction<EActionThrowStone>(mode, point.x, point.y, point.z, value)
                     : nullptr;
}

EAction* GameObject::PushJump(int32_t mode, const kit::Vector& point, int32_t flags)
{
    return IsValid() ? mObject->PushAction<EActionJump>(mode, point.x, point.y, point.z, flags != 0)
                     : nullptr;
}

EAction* GameObject::PushUseEquipmentAt(int32_t mode, const kit::Vector& point, float value)
{
    if (!IsValid())
        return nullptr;
    // Builds a new vector with w set to 1, whatever w the caller's point has. A point (3, 4, 0)
    // with any w arrives as (3, 4, 0, 1).
    return mObject->PushAction<EActionUseEquipment>(mode, kit::Vector(point.x, point.y, point.z, 1.0f),
                                                    value);
}

EAction* GameObject::PushSendPeople(int32_t mode, float value, const kit::Vector& point)
{
    // The value comes before the point in this push, unlike the other point orders, and the vector
    // is passed whole, including w.
    return IsValid() ? mObject->PushAction<EActionSendPeople>(mode, value, point) : nullptr;
}

EAction* GameObject::PushThrowMolotov(int32_t mode, const kit::Vector& point, float a, float b)
{
    return IsValid() ? mObject->PushAction<EActionThrowMolotov>(mode, point, a, b) : nullptr;
}

EAction* GameObject::PushExecuteCommand(int32_t mode, const char* name, const kit::Vector& point)
{
    return IsValid() ? mObject->PushAction<EActionExecuteCommand>(mode, BLString(name), point) : nullptr;
}

// ---- To another object

void GameObject::PushMoveToObject(int32_t mode, const GameObject* target, int32_t commandKind)
{
    // The target is dereferenced in both branches below, so null and invalid handles have to be
    // turned away here and not be passed on as a null target.
    if (!IsValid() || target == nullptr || !target->IsValid())
        return;
    // An object with a hose moves by the hose action, which takes just the actor; commandKind and
    // the route values are then unused. Without a hose, GoToObject gets the generic object, the
    // command kind and the route values 0, 50 and 200.
    if (mObject->GetFirehoseId() > 0)
        mObject->PushAction<EActionMoveWithHose>(mode, target->GetActorPointer());
    else
        mObject->GoToObject(mode, target->GetGenericObject(), commandKind, kOrderRouteValue, kOrderRouteNear,
                            kOrderRouteFar);
}

void GameObject::PushMoveToObject(int32_t mode, int32_t targetId, int32_t commandKind)
{
    const EScene* scene = EScene::GetInstance();
    if (!IsValid() || scene == nullptr)
        return;
    // The id is first looked up as a plain actor, which is all the hose movement needs. The
    // ordinary route needs a generic object as well, so it looks the id up a second time. An actor
    // that is not a generic object can thus be reached with a hose, while without one nothing is
    // queued.
    EActor* actor = scene->GetActor(targetId);
    if (actor == nullptr)
        return;
    if (mObject->GetFirehoseId() > 0)
        mObject->PushAction<EActionMoveWithHose>(mode, actor);
    else if (EGenericObject* target = scene->GetGenericObject(targetId))
        mObject->GoToObject(mode, target, commandKind, kOrderRouteValue, kOrderRouteNear, kOrderRouteFar);
}

EAction* GameObject::PushFindPathToObject(int32_t mode, const GameObject* target, float a, float b)
{
    // The held actor is enough here, so the destination need not be a generic object. Without an
    // actor no path search is queued, since there would be nothing to search towards.
    EActor* actor = OrderHeldActor(target);
    if (!IsValid() || actor == nullptr)
        return nullptr;
    return mObject->PushAction<EActionFindPath>(mode, actor, kOrderFindPathKind, a, b);
}

void GameObject::PushEnterCar(int32_t mode, const GameObject* vehicle)
{
    // A handle to anything but a vehicle is turned into null by the type filter. The push is still
    // tried with that null, so whether it is refused is decided by the action's set-up and not
    // here.
    if (IsValid())
        mObject->PushAction<EActionEnterCar>(mode, OrderTarget(vehicle, kActorVehicle));
}

EAction* GameObject::PushPull(int32_t mode, const GameObject* target)
{
    return IsValid() ? OrderPushNamedWithObject(*mObject, mode, "EActionPull", OrderTarget(target)) : nullptr;
}

void GameObject::PushLeaveCar(int32_t mode, const GameObject* vehicle, int32_t a, int32_t b)
{
    // The set-up below calls the action's Init directly with the car, so a missing car is turned
    // away here. That covers a null or invalid handle as well as a handle to something that is not
    // a vehicle.
    EGenericObject* car = OrderTarget(vehicle, kActorVehicle);
    if (!IsValid() || car == nullptr)
        return;
    OrderPushWith<EActionLeaveCar>(*mObject, mode, false,
                                   [car, a, b](EActionLeaveCar& action, EGenericObject* owner)
                                   { return action.Init(owner, car, a, b); });
}

void GameObject::PushPickUp(int32_t mode, const GameObject* target)
{
    // the class's own set-up takes the object (a named push's base set-up
    // would refuse it)
    if (IsValid())
        mObject->PushAction<EActionPickUp>(mode, OrderTarget(target));
}

EAction* GameObject::PushPush(int32_t mode, const GameObject* target, float value)
{
    // the class's own set-up is not known until it joins: the value waits
    (void)value;
    return IsValid() ? OrderPushNamedWithObject(*mObject, mode, "EActionPush", OrderTarget(target)) : nullptr;
}

EAction* GameObject::PushExtinguish(int32_t mode, const GameObject* target, float value)
{
    // The target may be null when the handle gives no object; the push is made anyway and the
    // value goes along unchanged. Most orders towards an object leave the missing target to the
    // action in this way.
    return IsValid() ? mObject->PushAction<EActionExtinguish>(mode, OrderTarget(target), value) : nullptr;
}

EAction* GameObject::PushLoadUp(int32_t mode, const GameObject* target)
{
    return IsValid() ? mObject->PushAction<EActionLoadUp>(mode, OrderTarget(target)) : nullptr;
}

void GameObject::PushMoveBucket(int32_t mode, const GameObject* target, int32_t value)
{
    // the set-up takes the target's place but reads only the position
    if (IsValid() && target != nullptr && target->IsValid())
        mObject->PushAction<EActionMoveBucket>(mode, 0, value != 0);
}

void GameObject::PushPlanate(int32_t mode, const GameObject* target)
{
    if (IsValid())
        mObject->PushAction<EActionPlanate>(mode, OrderTarget(target));
}

EAction* GameObject::PushTreatPerson(int32_t mode, const GameObject* person, int32_t value)
{
    if (!IsValid())
        return nullptr;
    // The type filter does the work of the person look-up here: a handle to a vehicle gives null.
    // PushAskPerson, PushLiftPerson and PushLiftWithRope choose their person the same way.
    return mObject->PushAction<EActionTreatPerson>(mode, OrderTarget(person, kActorPerson), value != 0);
}

EAction* GameObject::PushArrestPerson(int32_t mode, const GameObject* person, int32_t value)
{
    if (!IsValid())
        return nullptr;
    // The cast makes the pushed argument an EGenericObject pointer, the type the orders using
    // OrderTarget pass. A null person stays null through the cast, so the push is still tried
    // without one.
    return mObject->PushAction<EActionArrestPerson>(
        mode, static_cast<EGenericObject*>(OrderTargetPerson(person)), value != 0);
}

EAction* GameObject::PushAskPerson(int32_t mode, const GameObject* person)
{
    return IsValid() ? mObject->PushAction<EActionAskPerson>(mode, OrderTarget(person, kActorPerson))
                     : nullptr;
}

EAction* GameObject::PushLiftPerson(int32_t mode, const GameObject* person)
{
    return IsValid() ? mObject->PushAction<EActionLiftPerson>(mode, OrderTarget(person, kActorPerson))
                     : nullptr;
}

void GameObject::PushUseEquipment(int32_t mode, const GameObject* target, int32_t a, float b)
{
    // The argument after the target is a whole number here, followed by the float;
    // PushUseEquipmentAt pushes the same class with a point and a single float. The argument types
    // pick the set-up, so they must be kept as they are.
    if (IsValid())
        mObject->PushAction<EActionUseEquipment>(mode, OrderTarget(target), a, b);
}

void GameObject::PushTurnTo(int32_t mode, const GameObject* target, float value)
{
    if (IsValid())
        mObject->PushAction<EActionTurnTo>(mode, OrderTarget(target), value);
}

EAction* GameObject::PushAim(int32_t mode, const GameObject* target, float value)
{
    EGenericObject* object = OrderTarget(target);
    // Aiming needs something to aim at, so a missing target ends the order here. PushShoot differs
    // in this: it pushes its action even when the target is null.
    if (!IsValid() || object == nullptr)
        return nullptr;
    return mObject->PushAction<EActionAim>(mode, object, value);
}

void GameObject::PushShoot(int32_t mode, const GameObject* target)
{
    if (IsValid())
        mObject->PushAction<EActionShoot>(mode, OrderTarget(target));
}

void GameObject::PushShoot(int32_t mode, int32_t targetId)
{
    const EScene* scene = EScene::GetInstance();
    // The id is looked up directly in the scene, with no handle and no type filter. An id that
    // finds no generic object gives the action a null target, just as a lost handle does in the
    // other overload.
    if (IsValid() && scene != nullptr)
        mObject->PushAction<EActionShoot>(mode, scene->GetGenericObject(targetId));
}

EAction* GameObject::PushNegotiate(int32_t mode, const GameObject* target)
{
    return IsValid() ? mObject->PushAction<EActionNegotiate>(mode, OrderTarget(target)) : nullptr;
}

EAction* GameObject::PushRepair(int32_t mode, const GameObject* target)
{
    return IsValid() ? mObject->PushAction<EActionRepair>(mode, OrderTarget(target)) : nullptr;
}

EAction* GameObject::PushFlyTo(int32_t mode, const PathObject* path, int32_t flags)
{
    // The path is taken as the actor its handle holds and not looked up as a generic object, which
    // it need not be. Without a valid path the action receives null. The overload for a point
    // passes three coordinates and a value instead.
    return IsValid() ? mObject->PushAction<EActionFlyTo>(mode, OrderHeldActor(path), flags != 0) : nullptr;
}

void GameObject::PushInstall(int32_t mode, const GameObject* target)
{
    if (IsValid())
        mObject->PushAction<EActionInstall>(mode, OrderTarget(target));
}

void GameObject::PushPutInCar(int32_t mode, const GameObject* target)
{
    if (IsValid())
        mObject->PushAction<EActionPutInCar>(mode, OrderTarget(target));
}

void GameObject::PushOpenDoor(int32_t mode, const GameObject* target, int32_t door)
{
    // Only an object of the open house type has doors to open here; a handle to any other type
    // gives null. The door number is passed on without a check against that house.
    if (IsValid())
        mObject->PushAction<EActionOpenDoor>(mode, OrderTarget(target, kActorOpenHouse), door);
}

EAction* GameObject::PushEnterBasket(int32_t mode, const GameObject* vehicle)
{
    if (!IsValid())
        return nullptr;
    // The vehicle is cast to its generic base so that the push gets the same argument type as with
    // other targets. A handle that is no vehicle arrives as null.
    return mObject->PushAction<EActionEnterBasket>(mode,
                                                   static_cast<EGenericObject*>(OrderTargetVehicle(vehicle)));
}

void GameObject::PushEnterHouse(int32_t mode, const GameObject* target)
{
    if (IsValid())
        mObject->PushAction<EActionEnterHouse>(mode, OrderTarget(target));
}

void GameObject::PushEnterHouse(int32_t mode, int32_t houseId)
{
    const EScene* scene = EScene::GetInstance();
    if (IsValid() && scene != nullptr)
        mObject->PushAction<EActionEnterHouse>(mode, scene->GetGenericObject(houseId));
}

void GameObject::PushLeaveHouse(int32_t mode, const GameObject* target)
{
    if (IsValid())
        mObject->PushAction<EActionLeaveHouse>(mode, OrderTarget(target));
}

EAction* GameObject::PushCannonExtinguish(int32_t mode, const GameObject* target, float value, int32_t flags)
{
    if (!IsValid())
        return nullptr;
    // Stored as an EActor pointer on purpose of the argument type: the push template sees the
    // static type, so passing the OrderTarget result directly would offer it an EGenericObject
    // pointer instead.
    EActor* object = OrderTarget(target);
    return mObject->PushAction<EActionCannonExtinguish>(mode, object, value, flags != 0);
}

void GameObject::PushTurnBase(int32_t mode, const GameObject* target)
{
    if (IsValid())
        mObject->PushAction<EActionTurnBase>(mode, OrderTarget(target));
}

void GameObject::PushCool(int32_t mode, const GameObject* target)
{
    if (IsValid())
        mObject->PushAction<EActionCool>(mode, OrderTarget(target));
}

// Tells three cases apart. No handle, or an invalid one, queues the evacuation with a null house.
// A valid handle that leads to a generic object queues it for that object. A valid handle without
// such an object queues nothing.
EAction* GameObject::PushEvacuate(int32_t mode, const GameObject* target)
{
    if (!IsValid())
        return nullptr;
    EActor* house = nullptr;
    if (target != nullptr && target->IsValid())
    {
        house = OrderTarget(target);
        // Returning here keeps a named but unusable house from turning into an evacuation without
        // a house, which is what a null would mean in the push below.
        if (house == nullptr)
            return nullptr;
    }
    return mObject->PushAction<EActionEvacuate>(mode, house);
}

EAction* GameObject::PushLiftWithRope(int32_t mode, const GameObject* person)
{
    return IsValid() ? mObject->PushAction<EActionLiftWithRope>(mode, OrderTarget(person, kActorPerson))
                     : nullptr;
}

EAction* GameObject::PushLiftWithCrane(int32_t mode, const GameObject* target)
{
    return IsValid() ? mObject->PushAction<EActionLiftWithCrane>(mode, OrderTarget(target)) : nullptr;
}

EAction* GameObject::PushUse(int32_t mode, const GameObject* target)
{
    if (!IsValid())
        return nullptr;
    // Widened to an EActor pointer before the push, as in PushCannonExtinguish. A missing target
    // stays null and the action is still pushed.
    EActor* object = OrderTarget(target);
    return mObject->PushAction<EActionUse>(mode, object);
}

EAction* GameObject::PushRotateTarget(int32_t mode, const GameObject* target, float a, float b, float c,
                                      float d)
{
    EGenericObject* object = OrderTarget(target);
    // Without an object to rotate nothing is queued. The four floats are passed on in their order
    // and are not checked or converted here.
    if (!IsValid() || object == nullptr)
        return nullptr;
    return mObject->PushAction<EActionRotateTarget>(mode, object, a, b, c, d);
}

EAction* GameObject::PushHeliFollow(int32_t mode, const GameObject* target)
{
    return IsValid() ? mObject->PushAction<EActionHeliFollow>(mode, OrderTarget(target)) : nullptr;
}

EAction* GameObject::PushCallDog(int32_t mode, const GameObject* person)
{
    if (!IsValid())
        return nullptr;
    return mObject->PushAction<EActionCallDog>(mode, static_cast<EGenericObject*>(OrderTargetPerson(person)));
}

void GameObject::PushFistFight(int32_t mode, const GameObject* target, int32_t value)
{
    if (IsValid())
        mObject->PushAction<EActionFistFight>(mode, OrderTarget(target), value != 0);
}

EAction* GameObject::PushJumpOnPad(int32_t mode, const GameObject* target)
{
    return IsValid() ? mObject->PushAction<EActionJumpOnPad>(mode, OrderTarget(target)) : nullptr;
}

EAction* GameObject::PushExamineVehicle(int32_t mode, const GameObject* vehicle)
{
    // Passes the EVehicle pointer without a cast, so the push sees the vehicle type itself and not
    // the generic one that PushEnterBasket gives.
    return IsValid() ? mObject->PushAction<EActionExamineVehicle>(mode, OrderTargetVehicle(vehicle))
                     : nullptr;
}

EAction* GameObject::PushWolfpackWait(int32_t mode, const GameObject* target, int32_t value)
{
    // Takes the actor directly from the handle, so it need not be a generic object. A null or
    // invalid handle queues nothing, and the value is passed on as a number.
    EActor* den = OrderHeldActor(target);
    if (!IsValid() || den == nullptr)
        return nullptr;
    return mObject->PushAction<EActionWolfpackWait>(mode, den, value);
}

void GameObject::PushScout(int32_t mode, const OpenHouseObject* house)
{
    const EScene* scene = EScene::GetInstance();
    // The house handle has to be valid because its id is read below. The overload without a house
    // calls for no such target and pushes the same class with no further argument.
    if (!IsValid() || house == nullptr || !house->IsValid() || scene == nullptr)
        return;
    // The open house look-up of the scene, not a type number, decides what counts as a house. If
    // it finds none, the cast keeps the null and the action is pushed with it.
    mObject->PushAction<EActionScout>(mode,
                                      static_cast<EGenericObject*>(scene->GetOpenHouse(house->GetId())));
}

EAction* GameObject::PushEvacuatePerson(int32_t mode, const GameObject* person)
{
    if (!IsValid())
        return nullptr;
    return mObject->PushAction<EActionEvacuatePerson>(
        mode, static_cast<EGenericObject*>(OrderTargetPerson(person)));
}

EAction* GameObject::PushEquipmentToObject(int32_t mode, const GameObject* target)
{
    if (!IsValid() || target == nullptr || !target->IsValid())
        return nullptr;
    // The object comes from the handle itself and is not looked up again by id. Should it be null,
    // OrderPushNamedWithObject queues nothing.
    return OrderPushNamedWithObject(*mObject, mode, "EActionEquipmentToObject", target->GetGenericObject());
}

EAction* GameObject::PushContaminationByObject(int32_t mode, const GameObject* target, int32_t kind,
                                               float value)
{
    if (!IsValid())
        return nullptr;
    EGenericObject* followed = nullptr;
    if (target != nullptr)
    {
        followed = OrderTarget(target);
        // a handle given but gone gives no target, as no handle does
    }
    // The action is pushed with or without an object to follow; kind and value go along in both
    // cases.
    return mObject->PushAction<EActionContaminationByObject>(mode, followed, kind, value);
}

EAction* GameObject::PushLinkPerson(int32_t mode, const PersonObject* person)
{
    if (!IsValid() || person == nullptr || !person->IsValid())
        return nullptr;
    // The handle type already says that the target is a person, so no type filter is needed, and
    // the person comes straight from the handle. Null and invalid handles were turned away above,
    // before that call.
    return mObject->PushAction<EActionLinkPerson>(mode, static_cast<EGenericObject*>(person->GetPerson()));
}

void GameObject::PushCheckFreeConnector(int32_t mode, const GameObject* target)
{
    // Null and invalid handles are treated differently: a null one queues nothing, while one that
    // is given but no longer valid goes on with a null target from OrderTarget.
    if (IsValid() && target != nullptr)
        mObject->PushAction<EActionCheckFreeConnector>(mode, OrderTarget(target));
}

EAction* GameObject::PushCheckVictim(int32_t mode, const PersonObject* person, float value)
{
    if (!IsValid() || person == nullptr || !person->IsValid())
        return nullptr;
    // Takes the person from its handle as PushLinkPerson does, with the cast to the generic type,
    // and adds the value unchanged.
    return mObject->PushAction<EActionCheckVictim>(mode, static_cast<EGenericObject*>(person->GetPerson()),
                                                   value);
}

// Turns the destination object into a plain position and rotation and queues a move there. The
// action receives these values and not the object, so it is given the place as it was at the time
// of the call. A hidden destination is shown for the duration of the reading and then hidden
// again.
EAction* GameObject::PushMoveToPoint(int32_t mode, const GameObject* destination, float a, float b)
{
    if (!IsValid() || destination == nullptr || !destination->IsValid())
        return nullptr;
    EGenericObject* marker = destination->GetGenericObject();
    // True when the object was hidden, and so means that this method has to show it and later hide
    // it again. An object that was visible from the start is neither shown nor hidden here.
    const bool shown = marker->IsHidden();
    if (shown)
        marker->Show();
    // The position is only a constant reference into the marker. The copy made from it can have
    // its z replaced without moving the marker itself.
    const kit::Vector& position = marker->GetPosition();
    kit::Vector target(position.x, position.y, position.z, position.w);
    // For a freely placed object the height offset replaces z, while x, y and w stay. A position
    // of (10, 20, 5) with a height offset of 1.5 becomes (10, 20, 1.5); with any other placement
    // it stays (10, 20, 5).
    if (marker->GetPlacement() == EGenericObject::kPlacementFree)
        target.z = marker->GetHeightOffset();
    const kit::Matrix3 rotation = marker->GetRotation();
    EAction* action = mObject->PushAction<EActionMoveToPoint>(mode, target, rotation, a, b);
    // Hidden again whether the push succeeded or gave null. There is no return between Show and
    // this point, and a new one would leave the marker visible.
    if (shown)
        marker->Hide();
    return action;
}
