// The action classes of this build, registered in the order of the fixed
// table (EActionTypeRegistry.h). A class that lands adds its line here, in
// its table position.

#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EScriptActions.h"

void RegisterActionClasses(EActionTypeRegistry& registry)
{
    RegisterAction<EActionNOP>(registry);
    RegisterAction<EActionSwitchAnim>(registry);
    RegisterAction<EActionTag>(registry);
    RegisterAction<EActionWait>(registry);
}
