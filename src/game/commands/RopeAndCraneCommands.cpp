#include "game/commands/RopeAndCraneCommands.h"

#include "game/commands/ECommandSet.h"

ECommandDropWithCrane::ECommandDropWithCrane() : ECommand(FindCommandSettings("DropWithCrane")) {}

ECommandLetDownEngineer::ECommandLetDownEngineer() : ECommand(FindCommandSettings("LetDownEngineer")) {}

ECommandLift::ECommandLift() : ECommand(FindCommandSettings("Lift")) {}

ECommandLiftWithCrane::ECommandLiftWithCrane() : ECommand(FindCommandSettings("LiftWithCrane")) {}

ECommandLiftWithRope::ECommandLiftWithRope() : ECommand(FindCommandSettings("LiftWithRope")) {}

ECommandLetDownOnRope::ECommandLetDownOnRope() : ECommand(FindCommandSettings("LetDownOnRope")) {}

ECommandPickLetDownOnRopePosition::ECommandPickLetDownOnRopePosition()
    : ECommand(FindCommandSettings("PickLetDownOnRopePosition"))
{
}

ECommandLetDownPolice::ECommandLetDownPolice() : ECommand(FindCommandSettings("LetDownPolice")) {}

ECommandPickLetDownPolicePosition::ECommandPickLetDownPolicePosition()
    : ECommand(FindCommandSettings("PickLetDownPolicePosition"))
{
}
