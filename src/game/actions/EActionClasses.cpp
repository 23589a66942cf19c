// The action classes of this build, registered in the order of the fixed
// table (EActionTypeRegistry.h). A class that lands adds its line here, in
// its table position.

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionAim.h"
#include "game/actions/EActionAppear.h"
#include "game/actions/EActionBasketDown.h"
#include "game/actions/EActionBasketUp.h"
#include "game/actions/EActionBecomeInjured.h"
#include "game/actions/EActionCallDog.h"
#include "game/actions/EActionCheckSeat.h"
#include "game/actions/EActionCheckVictim.h"
#include "game/actions/EActionChopperCrash.h"
#include "game/actions/EActionCrossBridge.h"
#include "game/actions/EActionDeinstall.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionDive.h"
#include "game/actions/EActionDogDig.h"
#include "game/actions/EActionDroneFlyUp.h"
#include "game/actions/EActionDropWithCrane.h"
#include "game/actions/EActionEmitParticles.h"
#include "game/actions/EActionEmptyBoat.h"
#include "game/actions/EActionEnablePhysXActor.h"
#include "game/actions/EActionEnterBasket.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionEnterHouse.h"
#include "game/actions/EActionEvacuatePerson.h"
#include "game/actions/EActionEvade.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionFollow.h"
#include "game/actions/EActionGetDog.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionHeliFollow.h"
#include "game/actions/EActionInstall.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/actions/EActionLetDownEngineer.h"
#include "game/actions/EActionLetDownOnRope.h"
#include "game/actions/EActionLetDownPolice.h"
#include "game/actions/EActionLiftDown.h"
#include "game/actions/EActionLiftPerson.h"
#include "game/actions/EActionLiftWithCrane.h"
#include "game/actions/EActionLiftWithRope.h"
#include "game/actions/EActionLightOn.h"
#include "game/actions/EActionLinkPerson.h"
#include "game/actions/EActionLoadUp.h"
#include "game/actions/EActionLoadUpIntoVehicle.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionMoveToPoint.h"
#include "game/actions/EActionMoveWithDog.h"
#include "game/actions/EActionOpenDoor.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/actions/EActionReturnToBase.h"
#include "game/actions/EActionRotateTarget.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EActionStandUp.h"
#include "game/actions/EActionStartFWDrone.h"
#include "game/actions/EActionStartFlightWithCar.h"
#include "game/actions/EActionTreatPerson.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EActionUnfastenPerson.h"
#include "game/actions/EActionUnitArrived.h"
#include "game/actions/EActionUnlinkPerson.h"
#include "game/actions/EActionUnload.h"
#include "game/actions/EActionUnloadPerson.h"
#include "game/actions/EActionUnloadTransEvac.h"
#include "game/actions/EActionUpdateEnteredHouse.h"
#include "game/actions/EActionUsePath.h"
#include "game/actions/EScriptActions.h"
// technical work
#include "game/actions/EActionDoorSplinter.h"
#include "game/actions/EActionPlanate.h"
#include "game/actions/EActionRepair.h"
#include "game/actions/EActionScout.h"
#include "game/actions/EActionTreeChopped.h"
#include "game/actions/EActionUse.h"

// fire fighting
#include "game/actions/EActionCannonExtinguish.h"
#include "game/actions/EActionCheckFreeConnector.h"
#include "game/actions/EActionCool.h"
#include "game/actions/EActionExtinguish.h"
#include "game/actions/EActionMoveBucket.h"
#include "game/actions/EActionMoveWithHose.h"
#include "game/actions/EActionStopUseCannon.h"
#include "game/actions/EActionUseCannon.h"
#include "game/actions/EActionWaterOn.h"
// ---- Flash grenades, fist fights and shooting
#include "game/actions/EActionFightPerson.h"
#include "game/actions/EActionFistFight.h"
#include "game/actions/EActionFlashExplosion.h"
#include "game/actions/EActionSetStunned.h"
#include "game/actions/EActionShoot.h"
#include "game/actions/EActionThrow.h"
// ---- end of flash grenades, fist fights and shooting
// crowd and police actions on the street
#include "game/actions/EActionAskPerson.h"
#include "game/actions/EActionBusWait.h"
#include "game/actions/EActionEvacuate.h"
#include "game/actions/EActionHalt.h"
#include "game/actions/EActionNegotiate.h"
#include "game/actions/EActionSendPeople.h"
#include "game/actions/EActionWaveHelp.h"
// ---- loading persons, the ladder's aim and rescue, arrests, person states, queued commands
#include "game/actions/EActionArrestPerson.h"
#include "game/actions/EActionBecomeDead.h"
#include "game/actions/EActionBecomeGangster.h"
#include "game/actions/EActionExecuteCommand.h"
#include "game/actions/EActionInstallAndSaveWithDLK.h"
#include "game/actions/EActionPutFollowerInCar.h"
#include "game/actions/EActionPutInBase.h"
#include "game/actions/EActionPutInCar.h"
#include "game/actions/EActionTurnBase.h"
// ---- end of loading persons ... queued commands
// jumping persons, the jump-pad rescue and the use of hand equipment
#include "game/actions/EActionJump.h"
#include "game/actions/EActionJumpOnPad.h"
#include "game/actions/EActionJumppadBlowup.h"
#include "game/actions/EActionLeaveHouseByJumppad.h"
#include "game/actions/EActionUseEquipment.h"
// contamination sources, animal and zombie attacks, the rocket launcher
#include "game/actions/EActionBeeAttack.h"
#include "game/actions/EActionContaminationByObject.h"
#include "game/actions/EActionContaminationByVehicle.h"
#include "game/actions/EActionShootRocket.h"
#include "game/actions/EActionWolfAttack.h"
#include "game/actions/EActionWolfpackWait.h"
#include "game/actions/EActionZombieBite.h"
// traffic redirection
#include "game/actions/EActionRedirect.h"
#include "game/actions/EActionRedirectCar.h"
// ---- Riots, bombs, pickpockets, vehicle checks and the drone's search
#include "game/actions/EActionBomb.h"
#include "game/actions/EActionCheckMolotov.h"
#include "game/actions/EActionEquipWeapon.h"
#include "game/actions/EActionExamineVehicle.h"
#include "game/actions/EActionFindGangster.h"
#include "game/actions/EActionPickpocketing.h"
#include "game/actions/EActionPlantBomb.h"
#include "game/actions/EActionThrowMolotov.h"
#include "game/actions/EActionThrowStone.h"
// ---- end of riots, bombs, pickpockets, vehicle checks and the drone's search
// ---- carrying and setting down: equipment, picking up, dropping, dragging and pushing
#include "game/actions/EActionDrop.h"
#include "game/actions/EActionEquipmentToObject.h"
#include "game/actions/EActionPickUp.h"
#include "game/actions/EActionPull.h"
#include "game/actions/EActionPushObject.h"
#include "game/actions/EActionRemoveEquipment.h"
#include "game/actions/EActionStopPulling.h"
// ---- end of carrying and setting down

void RegisterActionClasses(EActionTypeRegistry& registry)
{
    // The classes' console settings live in a file that nothing else may
    // name yet; naming one here keeps them all in the program.
    static const ConsoleVar* const sActionSettings = &k7_rf_acf;
    (void)sActionSettings;
    RegisterAction<EActionPrepareAim>(registry);
    RegisterAction<EActionAim>(registry);
    RegisterAction<EActionAimEnd>(registry);
    RegisterAction<EActionAppear>(registry);
    RegisterAction<EActionBasketDown>(registry);
    RegisterAction<EActionBasketUp>(registry);
    RegisterAction<EActionCheckSeat>(registry);
    RegisterAction<EActionChopperCrash>(registry);
    RegisterAction<EActionCrossBridge>(registry);
    RegisterAction<EActionDeinstall>(registry);
    RegisterAction<EActionDeleteOwner>(registry);
    RegisterAction<EActionDisappear>(registry);
    RegisterAction<EActionDroneFlyUp>(registry);
    RegisterAction<EActionEmitParticles>(registry);
    RegisterAction<EActionEmptyBoat>(registry);
    RegisterAction<EActionEnablePhysXActor>(registry);
    RegisterAction<EActionEnterBasket>(registry);
    RegisterAction<EActionEnterCar>(registry);
    RegisterAction<EActionEnterHouse>(registry);
    RegisterAction<EActionEvade>(registry);
    RegisterAction<EActionFindPath>(registry);
    RegisterAction<EActionFlyTo>(registry);
    RegisterAction<EActionFollow>(registry);
    RegisterAction<EActionGetDog>(registry);
    RegisterAction<EActionGetEquipment>(registry);
    RegisterAction<EActionHeliFollow>(registry);
    RegisterAction<EActionInstall>(registry);
    RegisterAction<EActionInterruptAnim>(registry);
    RegisterAction<EActionLeaveCar>(registry);
    RegisterAction<EActionLeaveHouse>(registry);
    RegisterAction<EActionLiftDown>(registry);
    RegisterAction<EActionLightOn>(registry);
    RegisterAction<EActionLoadUp>(registry);
    RegisterAction<EActionLoadUpIntoVehicle>(registry);
    RegisterAction<EActionMove>(registry);
    RegisterAction<EActionMoveToPoint>(registry);
    RegisterAction<EActionNOP>(registry);
    RegisterAction<EActionOpenDoor>(registry);
    RegisterAction<EActionReturnToBase>(registry);
    RegisterAction<EActionRotateTarget>(registry);
    RegisterAction<EActionSetInitialPosition>(registry);
    RegisterAction<EActionSetPlacement>(registry);
    RegisterAction<SetPositionAndRotationAndInterpolate>(registry);
    RegisterAction<EActionShowHide>(registry);
    RegisterAction<EActionShowIfNotColliding>(registry);
    RegisterAction<EActionStandUp>(registry);
    RegisterAction<EActionStartFlightWithCar>(registry);
    RegisterAction<EActionStartFWDrone>(registry);
    RegisterAction<EActionSwitchAnim>(registry);
    RegisterAction<EActionTag>(registry);
    RegisterAction<EActionTurnTo>(registry);
    RegisterAction<EActionUnitArrived>(registry);
    RegisterAction<EActionUnlinkPerson>(registry);
    RegisterAction<EActionUnload>(registry);
    RegisterAction<EActionUnloadPerson>(registry);
    RegisterAction<EActionUnloadTransEvac>(registry);
    RegisterAction<EActionUpdateEnteredHouse>(registry);
    RegisterAction<EActionUsePath>(registry);
    RegisterAction<EActionWait>(registry);
    // fire fighting (their entries in the table fix their ids)
    RegisterAction<EActionCannonExtinguish>(registry);
    RegisterAction<EActionCheckFreeConnector>(registry);
    RegisterAction<EActionCool>(registry);
    RegisterAction<EActionExtinguish>(registry);
    RegisterAction<EActionMoveBucket>(registry);
    RegisterAction<EActionMoveWithHose>(registry);
    RegisterAction<EActionStopUseCannon>(registry);
    RegisterAction<EActionUseCannon>(registry);
    RegisterAction<EActionWaterOff>(registry);
    RegisterAction<EActionWaterOn>(registry);
    // persons injured, standing up and led, the rescue dog, medical care
    RegisterAction<EActionBecomeInjured>(registry);
    RegisterAction<EActionCallDog>(registry);
    RegisterAction<EActionCheckVictim>(registry);
    RegisterAction<EActionDogDig>(registry);
    RegisterAction<EActionMoveWithDog>(registry);
    RegisterAction<EActionLinkPerson>(registry);
    RegisterAction<EActionTreatPerson>(registry);
    RegisterAction<EActionUnfastenPerson>(registry);
    // technical work
    RegisterAction<EActionDoorSplinter>(registry);
    RegisterAction<EActionPlanate>(registry);
    RegisterAction<EActionRepair>(registry);
    RegisterAction<EActionScout>(registry);
    RegisterAction<EActionTreeChopped>(registry);
    RegisterAction<EActionUse>(registry);
    // diving, lifting persons, the recovery crane and the rope helicopters
    RegisterAction<EActionDive>(registry);
    RegisterAction<EActionLiftPerson>(registry);
    RegisterAction<EActionLiftWithCrane>(registry);
    RegisterAction<EActionDropWithCrane>(registry);
    RegisterAction<EActionLiftWithRope>(registry);
    RegisterAction<EActionEvacuatePerson>(registry);
    RegisterAction<EActionLetDownOnRope>(registry);
    RegisterAction<EActionLetDownEngineer>(registry);
    RegisterAction<EActionLetDownPolice>(registry);
    // jumping persons, the jump-pad rescue and the use of hand equipment
    RegisterAction<EActionJump>(registry);
    RegisterAction<EActionJumpOnPad>(registry);
    RegisterAction<EActionJumppadBlowup>(registry);
    RegisterAction<EActionLeaveHouseByJumppad>(registry);
    RegisterAction<EActionUseEquipment>(registry);
    // ---- Flash grenades, fist fights and shooting
    RegisterAction<EActionFightPerson>(registry);
    RegisterAction<EActionFistFight>(registry);
    RegisterAction<EActionFlashExplosion>(registry);
    RegisterAction<EActionSetStunned>(registry);
    RegisterAction<EActionShoot>(registry);
    RegisterAction<EActionThrow>(registry);
    // ---- end of flash grenades, fist fights and shooting
    // crowd and police actions on the street
    RegisterAction<EActionAskPerson>(registry);
    RegisterAction<EActionBusWait>(registry);
    RegisterAction<EActionEvacuate>(registry);
    RegisterAction<EActionHalt>(registry);
    RegisterAction<EActionNegotiate>(registry);
    RegisterAction<EActionSendPeople>(registry);
    RegisterAction<EActionWaveHelp>(registry);
    // ---- loading persons, the ladder's aim and rescue, arrests, person states, queued commands
    RegisterAction<EActionArrestPerson>(registry);
    RegisterAction<EActionBecomeDead>(registry);
    RegisterAction<EActionBecomeGangster>(registry);
    RegisterAction<EActionExecuteCommand>(registry);
    RegisterAction<EActionInstallAndSaveWithDLK>(registry);
    RegisterAction<EActionPutFollowerInCar>(registry);
    RegisterAction<EActionPutInBase>(registry);
    RegisterAction<EActionPutInCar>(registry);
    RegisterAction<EActionTurnBase>(registry);
    // ---- end of loading persons ... queued commands
    // contamination sources, animal and zombie attacks, the rocket launcher
    RegisterAction<EActionContaminationByObject>(registry);
    RegisterAction<EActionContaminationByVehicle>(registry);
    RegisterAction<EActionWolfAttack>(registry);
    RegisterAction<EActionWolfpackWait>(registry);
    RegisterAction<EActionBeeAttack>(registry);
    RegisterAction<EActionZombieBite>(registry);
    RegisterAction<EActionShootRocket>(registry);
    // traffic redirection
    RegisterAction<EActionRedirect>(registry);
    RegisterAction<EActionRedirectCar>(registry);
    // ---- Riots, bombs, pickpockets, vehicle checks and the drone's search
    RegisterAction<EActionBomb>(registry);
    RegisterAction<EActionCheckMolotov>(registry);
    RegisterAction<EActionEquipWeapon>(registry);
    RegisterAction<EActionExamineVehicle>(registry);
    RegisterAction<EActionFindGangster>(registry);
    RegisterAction<EActionPickpocketing>(registry);
    RegisterAction<EActionPlantBomb>(registry);
    RegisterAction<EActionThrowMolotov>(registry);
    RegisterAction<EActionThrowStone>(registry);
    // ---- end of riots, bombs, pickpockets, vehicle checks and the drone's search
    // ---- carrying and setting down: equipment, picking up, dropping, dragging and pushing
    RegisterAction<EActionRemoveEquipment>(registry);
    RegisterAction<EActionEquipmentToObject>(registry);
    RegisterAction<EActionPickUp>(registry);
    RegisterAction<EActionDrop>(registry);
    RegisterAction<EActionPull>(registry);
    RegisterAction<EActionStopPulling>(registry);
    RegisterAction<EActionPush>(registry);
    // ---- end of carrying and setting down
}
