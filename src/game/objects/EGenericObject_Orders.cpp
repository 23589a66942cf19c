// Movement orders and command target positions.

#include "game/objects/EGenericObject.h"

void EGenericObject::AssignPath(EActor* path, uint8_t forward, float speed, uint8_t abortActions)
{
    (void)path;
    (void)forward;
    (void)speed;
    (void)abortActions;
}
