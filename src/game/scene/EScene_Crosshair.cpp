/*
 * Creates the crosshair on first request, keeps ownership, and deletes it where ECrosshair's full
 * type is included.
 */
#include "game/scene/EScene.h"
#include "game/world/ECrosshair.h"

void EScene::CrosshairDeleter::operator()(ECrosshair* crosshair) const
{
    delete crosshair;
}

ECrosshair* EScene::GetCrosshair()
{
    if (!mCrosshair)
        mCrosshair.reset(new ECrosshair());
    return mCrosshair.get();
}
