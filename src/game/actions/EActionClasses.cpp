// The action classes of this build, registered in the order of the fixed
// table (EActionTypeRegistry.h). A class that lands adds its line here, in
// its table position.

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionAim.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionEmptyBoat.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionEvade.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionFollow.h"
#include "game/actions/EActionGetDog.h"
#include "game/actions/EActionGetEquipment.h"
#include "game/actions/EActionHeliFollow.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionMoveToPoint.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/actions/EActionRotateTarget.h"
#include "game/actions/EActionShowHide.h"
#include "game/actions/EActionStandUp.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EActionUsePath.h"
#include "game/actions/EScriptActions.h"

void RegisterActionClasses(EActionTypeRegistry& registry)
{
    // The classes' console settings live in a file that nothing else may
    // name yet; naming one here keeps them all in the program.
    static const ConsoleVar* const sActionSettings = &k7_rf_acf;
    (void)sActionSettings;
    RegisterAction<EActionPrepareAim>(registry);
    RegisterAction<EActionAim>(registry);
    RegisterAction<EActionAimEnd>(registry);
    RegisterAction<EActionDisappear>(registry);
    RegisterAction<EActionEmptyBoat>(registry);
    RegisterAction<EActionEnterCar>(registry);
    RegisterAction<EActionEvade>(registry);
    RegisterAction<EActionFindPath>(registry);
    RegisterAction<EActionFlyTo>(registry);
    RegisterAction<EActionFollow>(registry);
    RegisterAction<EActionGetDog>(registry);
    RegisterAction<EActionGetEquipment>(registry);
    RegisterAction<EActionHeliFollow>(registry);
    RegisterAction<EActionInterruptAnim>(registry);
    RegisterAction<EActionLeaveCar>(registry);
    RegisterAction<EActionMove>(registry);
    RegisterAction<EActionMoveToPoint>(registry);
    RegisterAction<EActionNOP>(registry);
    RegisterAction<EActionRotateTarget>(registry);
    RegisterAction<EActionSetInitialPosition>(registry);
    RegisterAction<EActionSetPlacement>(registry);
    RegisterAction<SetPositionAndRotationAndInterpolate>(registry);
    RegisterAction<EActionShowHide>(registry);
    RegisterAction<EActionShowIfNotColliding>(registry);
    RegisterAction<EActionStandUp>(registry);
    RegisterAction<EActionSwitchAnim>(registry);
    RegisterAction<EActionTag>(registry);
    RegisterAction<EActionTurnTo>(registry);
    RegisterAction<EActionUsePath>(registry);
    RegisterAction<EActionWait>(registry);
}
