#include "game/scene/EScene.h"

void EScene::Reset()
{
    // an empty scene has nothing to reset yet
}

void EScene::WorldTick(float timeStep)
{
    mTicks += 1;
    (void)timeStep;
}

void EScene::PostTickUpdate()
{
    // nothing follows the tick while the scene is empty
}

void EScene::PostTickCleanup()
{
    // nothing to remove while the scene is empty
}

void EScene::SetFogIntensity(float intensity)
{
    // a value that is not a number keeps the old one
    if (intensity != intensity)
        return;
    mFogIntensity = intensity < 0.0f ? 0.0f : (intensity > 2.0f ? 2.0f : intensity);
}
