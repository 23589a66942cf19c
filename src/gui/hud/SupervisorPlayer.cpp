#include "gui/hud/SupervisorPlayer.h"

void SupervisorPlayer::Update()
{
    // nothing is queued
}
