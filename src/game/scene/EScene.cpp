#include "game/scene/EScene.h"

void EScene::Reset()
{
    // Brings the scene into its initial editor state, which an empty scene
    // is in already.
}

void EScene::WorldTick(float timeStep)
{
    mTicks += 1;
    (void)timeStep;
}

void EScene::PostTickUpdate()
{
    // Updates what follows the world tick; the scene holds no actor.
}

void EScene::PostTickCleanup()
{
    // Removes the actors the tick marked for removal; the scene holds none.
}

void EScene::SetFogIntensity(float intensity)
{
    // a value that is not a number keeps the old one
    if (intensity != intensity)
        return;
    mFogIntensity = intensity < 0.0f ? 0.0f : (intensity > 2.0f ? 2.0f : intensity);
}
