// The action classes of this build, registered in the order of the fixed
// table (EActionTypeRegistry.h). A class that lands adds its line here, in
// its table position.

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionAim.h"
#include "game/actions/EActionAppear.h"
#include "game/actions/EActionBasketDown.h"
#include "game/actions/EActionBasketUp.h"
#include "game/actions/EActionCheckSeat.h"
#include "game/actions/EActionChopperCrash.h"
#include "game/actions/EActionCrossBridge.h"
#include "game/actions/EActionDeinstall.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionDroneFlyUp.h"
#include "game/actions/EActionEmitParticles.h"
#include "game/actions/EActionEmptyBoat.h"
#include "game/actions/EActionEnablePhysXActor.h"
#include "game/actions/EActionEnterBasket.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionEnterHouse.h"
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
#include "game/actions/EActionLiftDown.h"
#include "game/actions/EActionLightOn.h"
#include "game/actions/EActionLoadUp.h"
#include "game/actions/EActionLoadUpIntoVehicle.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionMoveToPoint.h"
#include "game/actions/EActionOpenDoor.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/actions/EActionReturnToBase.h"
#include "game/actions/EActionRotateTarget.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EActionStandUp.h"
#include "game/actions/EActionStartFWDrone.h"
#include "game/actions/EActionStartFlightWithCar.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EActionUnitArrived.h"
#include "game/actions/EActionUnlinkPerson.h"
#include "game/actions/EActionUnload.h"
#include "game/actions/EActionUnloadPerson.h"
#include "game/actions/EActionUnloadTransEvac.h"
#include "game/actions/EActionUpdateEnteredHouse.h"
#include "game/actions/EActionUsePath.h"
#include "game/actions/EScriptActions.h"
// crowd and police actions on the street
#include "game/actions/EActionAskPerson.h"
#include "game/actions/EActionBusWait.h"
#include "game/actions/EActionEvacuate.h"
#include "game/actions/EActionHalt.h"
#include "game/actions/EActionNegotiate.h"
#include "game/actions/EActionSendPeople.h"
#include "game/actions/EActionWaveHelp.h"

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
    // crowd and police actions on the street
    RegisterAction<EActionAskPerson>(registry);
    RegisterAction<EActionBusWait>(registry);
    RegisterAction<EActionEvacuate>(registry);
    RegisterAction<EActionHalt>(registry);
    RegisterAction<EActionNegotiate>(registry);
    RegisterAction<EActionSendPeople>(registry);
    RegisterAction<EActionWaveHelp>(registry);
}
