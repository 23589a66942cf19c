/*
 * Answers an order's questions about the running game (prototypes, money, stock, entry points,
 * ground height) and turns an order into a vehicle that is created, crewed, placed and sent off.
 * The scene, mission, route finder and interface hooks are looked up again in each call and not
 * kept, so a call made while one of them is absent falls back to a plain answer such as null, 0 or
 * no effect. The vehicle comes from CreateVehicle or FindVehicle, which can both answer null, and
 * the placing and driving methods use it without testing it. Ground and water orders move along a
 * route, while category 2 orders fly.
 */
#include "game/controller/GameOrderStackWorld.h"

#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionReturnToBase.h"
#include "game/controller/EOrder.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/GameQueries.h"
#include "game/controller/OrderStackHudHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/BLMath.h"

#include <climits>
#include <cmath>

namespace
{

constexpr const char16_t* kPoliceDrone = u"mod:Prototypes/Vehicles/Police/sekd.k7p";
constexpr const char16_t* kFireDrone = u"mod:Prototypes/Vehicles/Fire Department/FWD.k7p";
constexpr const char16_t* kRescueDog = u"mod:Prototypes/Persons/Ambulance/rescuedog.k7p";

// The insert mode that aborts everything and appends.
constexpr int32_t kAbortAllAndAppend = 4;

// Null both without a prototype manager and for a name it does not know, so callers need only one
// test.
EPrototype* Prototype(const BLWString& name)
{
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    return prototypes != nullptr ? prototypes->GetPrototype(name) : nullptr;
}

// A new object of the prototype, registered in the scene; null when there is
// no scene or no such prototype.
EGenericObject* CreateInScene(const BLWString& name)
{
    EScene* scene = EScene::GetInstance();
    EPrototype* prototype = Prototype(name);
    if (scene == nullptr || prototype == nullptr)
        return nullptr;
    return EActor::AsGenericObject(scene->CreateObject(prototype, -1));
}

// The first equipment the person's role asks for, 0 for none.
int32_t EquipmentOfRole(EPerson& person)
{
    // The order of the tests is the priority, because the first match returns. A person who can
    // both heal and repair gets 0x400 and never reaches the 0x2000 of the repair test.
    if (person.CanHeal())
        return 0x400;
    if (person.CanAimedShot())
        return 0x80;
    if (person.CanRepair())
        return 0x2000;
    if (person.HasCommand(BLString("ScoutHouse")))
        return 0x20000;
    if (person.IsFireFighter())
        return 0x200000;
    if (person.CanUseRoadBlock())
        return 0x1000;
    if (person.CanGetFlashgrenade())
        return 0x800000;
    return 0;
}

// A move to the point that aborts everything, with collision mode -1 and the
// order's target flag as its stop-when-blocked value; recorded like every
// push.
void PushMove(EVehicle& vehicle, const float point[3], bool hasTarget)
{
    // Asked before the move is allocated, so a refusal leaves both the heap and the vehicle's
    // action list as they were.
    if (!ActionPush::MayPush(vehicle, kAbortAllAndAppend, EActionPushTraits<EActionMove>::kIgnoresPhysics))
        return;
    auto* move = new EActionMove();
    if (!vehicle.GetActionList().Insert(kAbortAllAndAppend, move))
        return;
    // The move is set up only once it is in the list, so a failed set-up has to take it out again.
    // Otherwise the vehicle would be left with a move that has no valid destination.
    if (!move->InitToPoint(&vehicle, point[0], point[1], point[2], -1, hasTarget ? 1 : 0))
    {
        vehicle.GetActionList().Remove(move);
        return;
    }
    // Reached only by a move that was inserted and set up, so a refused or failed one leaves no
    // record.
    ActionPush::RecordIfRecorded(vehicle, *move, kAbortAllAndAppend);
}

} // namespace

// The answer tells whether the prototype exists at all, vehicle or not. A caller that needs only
// this passes null for info; when the answer is false, info keeps its old content.
bool GameOrderStackWorld::LookUpPrototype(const BLWString& name, OrderPrototypeInfo* info)
{
    const EPrototype* prototype = Prototype(name);
    if (prototype == nullptr)
        return false;
    if (info != nullptr)
    {
        const auto* vehicle = dynamic_cast<const EVehiclePrototype*>(prototype);
        // Both the type and the cast must agree. The vehicle pointer is read on the next line only
        // when this flag is set, so a person's prototype gives false and type 0 instead of a null
        // access.
        info->mIsVehicle = prototype->GetType() == EPrototype::kTypeVehicle && vehicle != nullptr;
        info->mVehicleType = info->mIsVehicle ? vehicle->mTaskType : 0;
    }
    return true;
}

int32_t GameOrderStackWorld::GetMoney()
{
    // without a mission nothing limits an order
    const EMission* mission = RunningMission();
    // INT32_MAX makes every check of the form price <= money pass. It is a limit to compare with:
    // adding to it would overflow.
    if (mission == nullptr)
        return INT32_MAX;
    return mission->GetBudget();
}

void GameOrderStackWorld::SpendMoney(int32_t amount)
{
    // Without a mission nothing is deducted, which matches the unlimited money that GetMoney
    // reports then.
    if (EMission* mission = RunningMission())
        mission->SpendBudget(amount);
}

void GameOrderStackWorld::OnVehicleArrived(EVehicle* vehicle)
{
    if (EMission* mission = RunningMission())
        mission->OnVehicleArrived(vehicle);
}

bool GameOrderStackWorld::IsFreeplayWithStock()
{
    // outside the missions sub-mode the fleet in the base limits orders
    const QOR::Game* game = QOR::Game::GetInstance();
    const EFreeplay* freeplay = EFreeplay::GetController();
    // The stock hook is part of the condition because GetStock answers 0 without it: limiting
    // orders by stock would then refuse every vehicle.
    return game != nullptr && game->IsFreeplay() && freeplay != nullptr &&
           freeplay->GetSubMode() != EFreeplay::kMissions && static_cast<bool>(GetOrderStackHudHooks().stock);
}

bool GameOrderStackWorld::IsFreeplay()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->IsFreeplay();
}

int32_t GameOrderStackWorld::GetStock(const BLWString& prototype)
{
    const auto& stock = GetOrderStackHudHooks().stock;
    // The hook is tested first because calling an empty std::function throws. The other hook calls
    // here are guarded for the same reason.
    return stock ? stock(prototype) : 0;
}

void GameOrderStackWorld::TakeFromStock(const BLWString& prototype)
{
    if (const auto& take = GetOrderStackHudHooks().takeFromStock)
        take(prototype);
}

void GameOrderStackWorld::RequestNextActivePlayer()
{
    // The QOR:: prefix is needed: inside this member the bare name would find the member itself,
    // which takes no argument.
    if (QOR::Game* game = QOR::Game::GetInstance())
        QOR::RequestNextActivePlayer(*game);
}

bool GameOrderStackWorld::HasInGamePage()
{
    const auto& page = GetOrderStackHudHooks().inGamePage;
    return page && page();
}

float GameOrderStackWorld::GetDistanceFactor(int32_t category)
{
    const GameHooks& hooks = GetGameHooks();
    // The category is handed on as the hook's path kind, 0 road, 1 water, 2 air. The fallback 1.0
    // leaves whatever is multiplied by it unchanged.
    return hooks.approachFactor ? hooks.approachFactor(category) : 1.0f;
}

void GameOrderStackWorld::NotifyIncoming(int32_t category, int32_t vehicleType, int32_t crew,
                                         float travelTime)
{
    if (const auto& incoming = GetOrderStackHudHooks().incomingUnit)
        incoming(category, vehicleType, crew, travelTime);
}

// The navigator shows no icon again for an order a loaded game still has
// under way: the order shows as it arrives.
void GameOrderStackWorld::NotifyRestored(int32_t category, int32_t vehicleType, int32_t crew,
                                         float travelTime, float timeLeft)
{
    (void)category, (void)vehicleType, (void)crew, (void)travelTime, (void)timeLeft;
}

void GameOrderStackWorld::SetUnitLocked(const char16_t* unit, bool locked)
{
    if (const auto& lock = GetOrderStackHudHooks().setUnitLocked)
        lock(unit, locked);
}

void GameOrderStackWorld::SetUnitCountdown(const char16_t* unit, float seconds)
{
    if (const auto& countdown = GetOrderStackHudHooks().setUnitCountdown)
        countdown(unit, seconds);
}

// The list is a new one on each call, but the points in it still belong to the scene, so they must
// not be deleted or kept beyond it. Without a scene the list is empty.
std::vector<const EntryExitPoint*> GameOrderStackWorld::GetEntryPoints()
{
    std::vector<const EntryExitPoint*> points;
    if (const EScene* scene = EScene::GetInstance())
    {
        for (const EntryExitPoint* point : scene->GetEntryExitPoints())
        {
            if (point != nullptr)
                points.push_back(point);
        }
    }
    return points;
}

float GameOrderStackWorld::GetGroundHeight(float x, float y)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGrid().GetGroundHeight(kit::Vector(x, y, 32000.0f)) : 0.0f;
}

EVehicle* GameOrderStackWorld::CreateVehicle(const EOrder& order)
{
    EVehicle* vehicle = EActor::AsVehicle(CreateInScene(order.mPrototype));
    if (vehicle == nullptr)
        return nullptr;
    vehicle->SetOwner(order.mPlayer);
    vehicle->SetNumSeats(order.mSeats, true);
    vehicle->SetNumTransportPlaces(order.mTransportPlaces, true);
    // The order's speed is divided by 9 for the vehicle: an order with 90 moves at 10.
    vehicle->SetMoveSpeed(order.mSpeed / 9.0f);
    return vehicle;
}

void GameOrderStackWorld::PlaceVehicle(EVehicle* vehicle, const float position[3], float heading)
{
    // about the vertical axis: cos a, -sin a, 0 / sin a, cos a, 0 / 0, 0, 1
    kit::Matrix3 rotation;
    MakeRotationZ(heading, rotation);
    vehicle->SetHeightOffset(position[2]);
    vehicle->SetTransform(kit::Vector(position[0], position[1], position[2]), rotation);
    // Comes last, so that it works with the height offset and transform set just above.
    vehicle->UpdatePlacement();
}

void GameOrderStackWorld::GetVehiclePosition(EVehicle* vehicle, float position[3])
{
    const kit::Vector& at = vehicle->GetPosition();
    position[0] = at.x;
    position[1] = at.y;
    position[2] = at.z;
}

bool GameOrderStackWorld::HasCollision(EVehicle* vehicle, int32_t flags, float radius)
{
    (void)radius;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    // A vehicle waiting for its spot is hidden, and a hidden vehicle is
    // parked far off the map: its spot is the one it was placed at. Tested
    // where it is parked it would always be free, and it would come out
    // inside the vehicle still standing there.
    const kit::Vector& spot = vehicle->IsHidden() ? vehicle->mPlacedPosition : vehicle->GetPosition();
    // Without a route finder every spot counts as free. The radius plays no part in the test.
    return router != nullptr && router->HasCollision(vehicle, spot, vehicle->GetRotation(), flags, 0);
}

void GameOrderStackWorld::SetHidden(EVehicle* vehicle, bool hidden)
{
    if (hidden)
        vehicle->Hide();
    else
        vehicle->Show();
}

EVehicle* GameOrderStackWorld::FindVehicle(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetVehicle(id) : nullptr;
}

void GameOrderStackWorld::LoadDrones(EVehicle* vehicle)
{
    const char16_t* drone = nullptr;
    // One kind of drone at most: a vehicle with both commands gets the police drone, as the second
    // test is then skipped.
    if (vehicle->HasCommand(BLString("SendDrone")))
        drone = kPoliceDrone;
    else if (vehicle->HasCommand(BLString("SendDroneFW")))
        drone = kFireDrone;
    if (drone == nullptr)
        return;
    if (EGenericObject* carried = CreateInScene(BLWString(drone)))
        vehicle->AddContained(carried);
}

void GameOrderStackWorld::DriveIn(EVehicle* vehicle, int32_t category, const float destination[3],
                                  bool hasTarget)
{
    // A flight takes only x and y of the destination, with 0.0 passed as the third value;
    // destination[2] and hasTarget matter only to the ground move.
    if (category == 2)
        vehicle->PushAction<EActionFlyTo>(kAbortAllAndAppend, destination[0], destination[1], 0.0f, false,
                                          -1.0f);
    else
        PushMove(*vehicle, destination, hasTarget);
}

void GameOrderStackWorld::FlyPass(EVehicle* vehicle, const float target[2], const float farPoint[2])
{
    (void)target;
    // This push must come first: its mode aborts everything already queued, so pushed second it
    // would throw away the return to base. Only farPoint steers the flight.
    vehicle->PushAction<EActionFlyTo>(kAbortAllAndAppend, farPoint[0], farPoint[1], 0.0f, false, -1.0f);
    // over the target to the map's edge, then home
    vehicle->PushAction<EActionReturnToBase>(0);
}

void GameOrderStackWorld::SendToTarget(EVehicle* vehicle, int32_t category, const float target[4])
{
    // Unlike DriveIn, both branches pass mode 0 instead of the aborting mode. The fourth value of
    // target is not read.
    if (category == 2)
        vehicle->PushAction<EActionFlyTo>(0, target[0], target[1], 0.0f, false, -1.0f);
    else
        vehicle->GoToGroundPoint(0, kit::Vector(target[0], target[1], target[2]), false);
}

// "VehicleArrived" on the command voices, in the voice set of the vehicle's
// prototype (its gender's folder and its highest variant)
void GameOrderStackWorld::PlayArrivedVoice(EVehicle* vehicle)
{
    EVoiceTable* voices = EVoiceTable::GetInstance();
    if (vehicle == nullptr || voices == nullptr)
        return;
    const EPrototype* prototype = vehicle->GetPrototype();
    // The type check is what permits the static_cast. With any other prototype, or none, gender
    // and sound are both passed as -1.
    const auto* vehiclePrototype = prototype != nullptr && prototype->GetType() == EPrototype::kTypeVehicle
                                       ? static_cast<const EVehiclePrototype*>(prototype)
                                       : nullptr;
    voices->PlayVoice2D(
        "VehicleArrived",
        BLString(VoiceGenderName(vehiclePrototype != nullptr ? vehiclePrototype->mGender : -1)),
        vehiclePrototype != nullptr ? vehiclePrototype->mSound : -1, vehicle->GetWorldPosition());
}

void GameOrderStackWorld::AddCrewMember(EVehicle* vehicle, const BLWString& prototype, int32_t owner,
                                        int32_t level)
{
    EPerson* person = EActor::AsPerson(CreateInScene(prototype));
    if (person == nullptr)
        return;
    person->SetOwner(owner);
    // The link is made from both sides: the person is told its container here, and the vehicle
    // takes the person as a passenger next.
    person->SetContainer(vehicle);
    vehicle->AddPassenger(person);
    person->SetUpgradeLevel(level);
    // A person whose role matches no test gets 0 and keeps the equipment it was created with.
    if (const int32_t equipment = EquipmentOfRole(*person); equipment != 0)
        person->SetEquipment(equipment);
    if (!person->HasCommand(BLString("SendDog")))
        return;
    // The dog shares its handler's owner and vehicle but goes in as transported, not as a
    // passenger. If it cannot be created, the handler stays aboard without it.
    if (EPerson* dog = EActor::AsPerson(CreateInScene(BLWString(kRescueDog))))
    {
        dog->SetOwner(owner);
        dog->SetContainer(vehicle);
        vehicle->AddTransported(dog);
    }
}
