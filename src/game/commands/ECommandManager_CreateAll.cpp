// The command set's construction (ECommandManager::CreateAll), apart from
// the manager so that the manager itself needs no command class.

#include "game/commands/ECommandManager.h"

#include "game/commands/AircraftCommands.h"
#include "game/commands/ArrestCommands.h"
#include "game/commands/BoardingCommands.h"
#include "game/commands/EquipmentFetchCommands.h"
#include "game/commands/FirefightingCommands.h"
#include "game/commands/LadderBasketCommands.h"
#include "game/commands/MedicalCommands.h"
#include "game/commands/MovementCommands.h"
#include "game/commands/ObjectHandlingCommands.h"
#include "game/commands/PlacementCommands.h"
#include "game/commands/PoliceTalkCommands.h"
#include "game/commands/PullingAndDivingCommands.h"
#include "game/commands/RescueDogCommands.h"
#include "game/commands/RopeAndCraneCommands.h"
#include "game/commands/VehicleFunctionCommands.h"
#include "game/commands/WeaponCommands.h"

#include <new>

namespace
{

// Gives each command class a plain function of one common signature, so that classes with
// different types fit into a single table of function pointers. The class must be complete here
// and constructible without arguments. The pointer can be dropped because the manager is reached
// from within the constructor. The nothrow form turns only a failed allocation into null, in which
// case the constructor does not run and nothing is registered; an exception thrown by the
// constructor itself would still leave this function.
template <typename T>
void Make()
{
    // the constructor registers the command, and the manager owns it; a
    // failed allocation leaves it out
    (void)new (std::nothrow) T();
}

using Maker = void (*)();

// creation order: the first batch of 89, then the second of 22
const Maker kMakers[] = {
    Make<ECommandAim>,
    Make<ECommandAimedShot>,
    Make<ECommandAimEnd>,
    Make<ECommandArrest>,
    Make<ECommandAskPerson>,
    Make<ECommandAttachFireHose>,
    Make<ECommandBasketDown>,
    Make<ECommandBasketUp>,
    Make<ECommandCallDog>,
    Make<ECommandCheckVictim>,
    Make<ECommandCool>,
    Make<ECommandDeinstall>,
    Make<ECommandDive>,
    Make<ECommandDrawWeapon>,
    Make<ECommandDriveAwayPerson>,
    Make<ECommandDroneFlyTo>,
    Make<ECommandDrop>,
    Make<ECommandDropWithCrane>,
    Make<ECommandEmptyCar>,
    Make<ECommandEnterBasket>,
    Make<ECommandEnterCar>,
    Make<ECommandEnterHouse>,
    Make<ECommandEvacuate>,
    Make<ECommandEvacuatePerson>,
    Make<ECommandExtinguish>,
    Make<ECommandFlyTo>,
    Make<ECommandFlyToLanding>,
    Make<ECommandFollow>,
    Make<ECommandGetChainsaw>,
    Make<ECommandGetExtinguisher>,
    Make<ECommandGetFirehose>,
    Make<ECommandGetFlashgrenade>,
    Make<ECommandGetJumppad>,
    Make<ECommandGetRoadBlock>,
    Make<ECommandGetShears>,
    Make<ECommandGoHome>,
    Make<ECommandGoHomeButton>,
    Make<ECommandHalt>,
    Make<ECommandHaltVehicle>,
    Make<ECommandHeal>,
    Make<ECommandHolsterWeapon>,
    Make<ECommandInstall>,
    Make<ECommandLeadAway>,
    Make<ECommandLetDownEngineer>,
    Make<ECommandLift>,
    Make<ECommandLiftWithCrane>,
    Make<ECommandLiftWithRope>,
    Make<ECommandLightOff>,
    Make<ECommandLightOn>,
    Make<ECommandLoadUp>,
    Make<ECommandMoveTo>,
    Make<ECommandNegotiate>,
    Make<ECommandPickUp>,
    Make<ECommandPlanate>,
    Make<ECommandPull>,
    Make<ECommandPutInCar>,
    Make<ECommandRedirect>,
    Make<ECommandReleaseArrested>,
    Make<ECommandRemoveEquipment>,
    Make<ECommandRepair>,
    Make<ECommandSearchLightOff>,
    Make<ECommandSearchLightOn>,
    Make<ECommandSendDog>,
    Make<ECommandSendPeople>,
    Make<ECommandShipAnchor>,
    Make<ECommandShipDropWater>,
    Make<ECommandShipUpWater>,
    Make<ECommandShoot>,
    Make<ECommandStop>,
    Make<ECommandStopPull>,
    Make<ECommandStopUseCannon>,
    Make<ECommandThrow>,
    Make<ECommandMoveToFieldFire>,
    Make<ECommandMoveToFieldSmoke>,
    Make<ECommandMoveToFieldDummy>,
    Make<ECommandMoveToFieldHouse>,
    Make<ECommandTutThrow>,
    Make<ECommandUnfastenPerson>,
    Make<ECommandUnload>,
    Make<ECommandUnloadPerson>,
    Make<ECommandUnloadVehicle>,
    Make<ECommandUploadVehicle>,
    Make<ECommandUse>,
    Make<ECommandUseChainSaw>,
    Make<ECommandUseJumppad>,
    Make<ECommandUseRoadBlock>,
    Make<ECommandUseShears>,
    Make<ECommandWaterOff>,
    Make<ECommandWaterOn>,
    Make<ECommandSave>,
    Make<ECommandGetGloves>,
    Make<ECommandPickSendDogPosition>,
    Make<ECommandLetDownOnRope>,
    Make<ECommandPickLetDownOnRopePosition>,
    Make<ECommandLetDownPolice>,
    Make<ECommandPickLetDownPolicePosition>,
    Make<ECommandGetHandcuffs>,
    Make<ECommandGetBarrierTape>,
    Make<ECommandGetMegaphone>,
    Make<ECommandSendFirePlane>,
    Make<ECommandPickSendFirePlanePosition>,
    Make<ECommandGetRedirectSign>,
    Make<ECommandPickUseRoadblockPosition>,
    Make<ECommandPickHaltPosition>,
    Make<ECommandCatchPerson>,
    Make<ECommandUncatchPerson>,
    Make<ECommandSendDrone>,
    Make<ECommandSendDroneFW>,
    Make<ECommandCallDrone>,
    Make<ECommandCallDroneFW>,
    Make<ECommandM12EnterRoom>,
};

} // namespace

// Meant to run once. Nothing here tests mCreated, so a second call would construct the whole set
// again, and each new command would go through Register against the holder of its name. The order
// of the table matters for the same reason: of two entries with one name but different ids, the
// later one ends up in the map and the earlier one in the replaced list, while a movement
// reference stays with the earlier one.
void ECommandManager::CreateAll()
{
    // Each maker returns before the next starts, so registration follows the table from
    // ECommandAim to ECommandM12EnterRoom. A constructor that looked up a command from further
    // down the table would not find it yet. The loop takes its length from the table, so a new
    // entry needs no count changed here.
    for (Maker make : kMakers)
        make();
    // Set after the loop, so HasCommands answers false while the commands are still being
    // constructed. It tells that the pass has finished, not that it succeeded for every entry: if
    // one allocation fails, the flag still becomes true and Find answers null for that name unless
    // another command holds it. Callers therefore have to test the result of Find even when
    // HasCommands is true.
    mCreated = true;
}
