#include "gui/hud/SupervisorPlayer.h"

void SupervisorPlayer::Update()
{
    // Starts the next queued supervisor message when none plays; nothing is
    // ever queued.
}
