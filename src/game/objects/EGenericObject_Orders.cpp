#include "game/objects/EGenericObject.h"

// The movement orders come with their own code; until then assigning a map
// path does nothing.
void EGenericObject::AssignPath(EActor* path, uint8_t forward, float speed, uint8_t abortActions)
{
    (void)path;
    (void)forward;
    (void)speed;
    (void)abortActions;
}
