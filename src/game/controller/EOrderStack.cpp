#include "game/controller/EOrderStack.h"

#include "game/controller/Game.h"
#include "game/controller/OrderStackWorld.h"
#include "game/controller/UnitCatalogue.h"
#include "game/events/MPOrderEvents.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFAirExtinguish.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EntryExitPoint.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>

namespace
{

IOrderStackWorld* g_orderWorld = nullptr;

constexpr int32_t kAircraftType = 9;
constexpr int32_t kAnyVehicleType = 500;
constexpr float kAircraftCooldown = 180.0f;
constexpr const char16_t* kAircraftUnit = u"LF";

const char16_t* Text(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

bool LookUp(const BLWString& name, OrderPrototypeInfo* info)
{
    return g_orderWorld != nullptr && g_orderWorld->LookUpPrototype(name, info);
}

// With the in-game page the navigator's distance factor over the order's
// speed; without it the order's own time.
float TravelTime(IOrderStackWorld& world, const EOrder& order, int32_t category)
{
    if (!world.HasInGamePage())
        return order.mTimeLeft;
    const double factor = world.GetDistanceFactor(category);
    return static_cast<float>(factor / (static_cast<double>(order.mSpeed) / 3.5));
}

// The vehicle type and movement category an order's prototype matches entry
// points with; a prototype that is no vehicle has no type (-1) and goes by
// road.
void MatchKeys(bool known, const OrderPrototypeInfo& info, int32_t* vehicleType, int32_t* category)
{
    *vehicleType = known && info.mIsVehicle ? info.mVehicleType : -1;
    *category = known && info.mIsVehicle ? OrderCategoryOfVehicleType(*vehicleType) : 0;
}

// The last default road entry point (any vehicle type), or null.
const EntryExitPoint* DefaultRoadPoint(const std::vector<const EntryExitPoint*>& points)
{
    const EntryExitPoint* found = nullptr;
    for (const EntryExitPoint* point : points)
    {
        if (point->mKind == EntryExitPoint::kEntry && point->mMode == 0 &&
            point->mVehicleType == kAnyVehicleType)
            found = point;
    }
    return found;
}

// The entry point the walk uses at an index, or null when it does not take
// the order: the last one stands in for the default road point while nothing
// matched yet.
const EntryExitPoint* MatchAt(const std::vector<const EntryExitPoint*>& points, size_t index,
                              const EntryExitPoint* defaultPoint, int32_t vehicleType, int32_t category,
                              bool found)
{
    const EntryExitPoint* point = points[index];
    int32_t matchType = vehicleType;
    if (index + 1 == points.size() && category == 0 && !found && defaultPoint != nullptr &&
        (point->mVehicleType != vehicleType || point->mKind != EntryExitPoint::kEntry))
    {
        point = defaultPoint;
        matchType = kAnyVehicleType;
    }
    // the point's movement class is compared with the category as stored
    if (point->mKind != EntryExitPoint::kEntry || point->mMode != category ||
        (category == 0 && point->mVehicleType != matchType))
        return nullptr;
    return point;
}

// Whether any entry point of the scene would take a vehicle of the order.
bool HasEntryPointFor(IOrderStackWorld& world, bool known, const OrderPrototypeInfo& info)
{
    int32_t vehicleType = -1;
    int32_t category = 0;
    MatchKeys(known, info, &vehicleType, &category);
    const std::vector<const EntryExitPoint*> points = world.GetEntryPoints();
    const EntryExitPoint* defaultPoint = DefaultRoadPoint(points);
    for (size_t index = 0; index < points.size(); ++index)
    {
        if (MatchAt(points, index, defaultPoint, vehicleType, category, false) != nullptr)
            return true;
    }
    return false;
}

float GameTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetGameTime() : 0.0f;
}

// The far point of the aircraft's pass: 50000 beyond the target along the
// line from the vehicle, clipped to the map's edge at +-32000.
void AircraftFarPoint(const float from[2], const float target[2], float far[2])
{
    float dx = target[0] - from[0];
    float dy = target[1] - from[1];
    const float length = std::sqrt(dx * dx + dy * dy);
    // a vehicle standing on its target has no direction: the pass ends there
    if (length > 0.0f)
    {
        dx = dx / length * 50000.0f;
        dy = dy / length * 50000.0f;
    }
    else
    {
        dx = 0.0f;
        dy = 0.0f;
    }
    far[0] = target[0] + dx;
    far[1] = target[1] + dy;
    if (std::fabs(far[0]) >= 32768.0f)
    {
        const float edge = far[0] < 0.0f ? -32000.0f : 32000.0f;
        far[1] = target[1] + dy * (edge - target[0]) / dx;
        far[0] = edge;
    }
    else if (std::fabs(far[1]) >= 32768.0f)
    {
        const float edge = far[1] < 0.0f ? -32000.0f : 32000.0f;
        far[0] = target[0] + dx * (edge - target[1]) / dy;
        far[1] = edge;
    }
}

// Persons in the scene made from the prototype.
int32_t PersonsOf(const BLWString& prototype)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || prototype.IsEmpty())
        return 0;
    int32_t count = 0;
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        const auto* person = dynamic_cast<const EPerson*>(node->mValue);
        if (person != nullptr && person->GetPrototypeFileA().ToWide().EqualsNoCase(prototype))
            ++count;
    }
    return count;
}

// A crew member's price as the vehicle dialog counts it: in freeplay it
// grows by the squad price growth for every person of the type in the scene
// and in this crew, so host and client price an order alike.
int64_t CrewMemberPrice(const PersonnelUnit& unit, const PersonnelSettings& settings,
                        const std::vector<const PersonnelUnit*>& crew)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (game == nullptr || !game->IsFreeplay() || freeplay == nullptr)
        return settings.mPrice;
    const StringPair& prototypes = UnitCatalogue::GetDefaultSettings(&unit);
    int32_t n = PersonsOf(prototypes.mFirst);
    if (!prototypes.mSecond.IsEmpty())
        n += PersonsOf(prototypes.mSecond);
    n += static_cast<int32_t>(std::count(crew.begin(), crew.end(), &unit));
    const double growth = 1.0 + static_cast<double>(freeplay->GetParameters().mSquadPriceGrowth) / 100.0;
    const double price = std::floor(std::pow(growth, n) * settings.mPrice + 0.5);
    // a price past any budget (the caller refuses it)
    if (!(price <= static_cast<double>(INT32_MAX)))
        return static_cast<int64_t>(INT32_MAX) + 1;
    return static_cast<int64_t>(price);
}

} // namespace

int32_t OrderCategoryOfVehicleType(int32_t vehicleType)
{
    switch (vehicleType)
    {
    case 9:
    case 16:
    case 22:
    case 102:
    case 301:
        return 2;
    case 10:
    case 12:
        return 1;
    default:
        return 0;
    }
}

bool IsHelicopterVehicleType(int32_t vehicleType)
{
    return vehicleType == 16 || vehicleType == 22 || vehicleType == 102 || vehicleType == 301;
}

void EOrderStack::SetWorld(IOrderStackWorld* world)
{
    g_orderWorld = world;
}

IOrderStackWorld* EOrderStack::GetWorld()
{
    return g_orderWorld;
}

void EOrderStack::Append(std::list<EOrder>& list, std::list<EOrder>& pool, const EOrder& order)
{
    if (pool.empty())
    {
        list.push_back(order);
        return;
    }
    list.splice(list.end(), pool, pool.begin());
    list.back() = order;
}

void EOrderStack::MoveAllToPool(std::list<EOrder>& list)
{
    mFreePool.splice(mFreePool.end(), list);
}

void EOrderStack::Push(const EOrder& order)
{
    OrderPrototypeInfo info;
    if (!LookUp(order.mPrototype, &info))
    {
        ConsolePrintf("ERROR (EOrderStack::Push()): no prototype for %S", Text(order.mPrototype));
        return;
    }
    if (info.mIsVehicle && info.mVehicleType == kAircraftType)
    {
        PushPending(order);
        return;
    }
    InternalPush(order, 0);
}

void EOrderStack::PushPending(const EOrder& order)
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetPendingAircraftOrders(true);
    Append(mPendingAircraft, mFreePool, order);
}

void EOrderStack::SetPendingTarget(float x, float y, float z, float w)
{
    if (mPendingAircraft.empty())
        return;
    for (EOrder& order : mPendingAircraft)
    {
        order.mHasTarget = true;
        order.mTarget[0] = x;
        order.mTarget[1] = y;
        order.mTarget[2] = z;
        order.mTarget[3] = w;
    }
    PushAllPending();
}

bool EOrderStack::PushAllPending()
{
    if (mPendingAircraft.empty())
        return false;
    // InternalPush may reuse pool records, so the pending list is moved out
    // of the way first
    std::list<EOrder> pending;
    pending.splice(pending.end(), mPendingAircraft);
    for (const EOrder& order : pending)
        InternalPush(order, 0);
    mFreePool.splice(mFreePool.end(), pending);
    return true;
}

void EOrderStack::CancelPending()
{
    MoveAllToPool(mPendingAircraft);
}

void EOrderStack::Clear()
{
    MoveAllToPool(mOrders);
    MoveAllToPool(mPendingAircraft);
    mAircraftCooldownStart = -1.0f;
    if (g_orderWorld != nullptr)
        g_orderWorld->SetUnitLocked(kAircraftUnit, false);
}

void EOrderStack::InternalPush(const EOrder& order, int32_t player)
{
    IOrderStackWorld* world = g_orderWorld;
    if (world != nullptr && order.mCost > world->GetMoney())
        return;
    OrderPrototypeInfo info;
    const bool found = LookUp(order.mPrototype, &info);
    if (found && world->IsFreeplayWithStock() && world->GetStock(order.mPrototype) < 1)
        return;

    QOR::Game* game = QOR::Game::GetInstance();
    const int32_t type = game != nullptr ? game->GetGameType() : 0;
    // Where the vehicle would come in is known now: an order that no entry
    // point of the map takes would be paid for and then vanish on arrival.
    // It is refused before anything is charged, counted or taken from the
    // stock. A client's order is checked by the host that runs it.
    if (found && !IsClientOrderRequestGameType(type) && !HasEntryPointFor(*world, found, info))
    {
        ConsolePrintf("?Order of player %d refused: no entry point takes %S", player, Text(order.mPrototype));
        return;
    }
    if (game != nullptr && IsNetworkGameType(type) &&
        (IsClientGameType(type) || player == game->GetLocalPlayerIndex()))
    {
        game->CountOrder();
        if (world != nullptr)
            world->RequestNextActivePlayer();
    }
    if (game != nullptr && IsClientOrderRequestGameType(type))
    {
        game->QueueEventToServer(new MPOrderEvent(order));
        return;
    }
    if (!found)
    {
        ConsolePrintf("EOrderStack::InternalPush: no prototype for %S", Text(order.mPrototype));
        return;
    }
    if (world->IsFreeplayWithStock())
        world->TakeFromStock(order.mPrototype);
    world->SpendMoney(order.mCost);

    const int32_t vehicleType = info.mIsVehicle ? info.mVehicleType : 0;
    const int32_t category = info.mIsVehicle ? OrderCategoryOfVehicleType(vehicleType) : 0;
    const float travelTime = TravelTime(*world, order, category);
    if (world->HasInGamePage())
    {
        world->NotifyIncoming(category, vehicleType, static_cast<int32_t>(order.mCrew.size()), travelTime);
        OnOrderExecuted(vehicleType);
    }
    Append(mOrders, mFreePool, order);
    mOrders.back().mPlayer = player;
    mOrders.back().mTimeLeft = travelTime;
    // a new order has no vehicle yet, whatever its sender claimed
    mOrders.back().mWaitingVehicle = nullptr;
}

bool EOrderStack::PushFromNetwork(const EOrder& order, int32_t player)
{
    // A peer's order is rebuilt from the unit catalogue: only the vehicle's
    // prototype, the crew's prototypes, the target and the time left of a
    // host without the in-game page come from the message.
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    const VehicleUnit* unit =
        catalogue != nullptr ? catalogue->FindVehicleByPrototype(order.mPrototype) : nullptr;
    const VehicleSettings* settings = unit != nullptr ? unit->GetCurrentSettings() : nullptr;
    if (settings == nullptr || settings->mSpeed <= 0)
    {
        ConsolePrintf("?Order from player %d refused: unknown vehicle %S", player, Text(order.mPrototype));
        return false;
    }
    if (static_cast<int64_t>(order.mCrew.size()) > settings->mSpace)
    {
        ConsolePrintf("?Order from player %d refused: %d crew for %d seats", player,
                      static_cast<int32_t>(order.mCrew.size()), settings->mSpace);
        return false;
    }
    std::vector<const PersonnelUnit*> crew;
    for (const BLWString& name : order.mCrew)
    {
        const PersonnelUnit* member = catalogue->FindPersonnelByPrototype(name);
        if (member == nullptr || member->GetCurrentSettings() == nullptr)
        {
            ConsolePrintf("?Order from player %d refused: unknown crew member %S", player, Text(name));
            return false;
        }
        crew.push_back(member);
    }
    int64_t cost = settings->mPrice;
    for (const PersonnelUnit* member : crew)
    {
        cost += CrewMemberPrice(*member, *member->GetCurrentSettings(), crew);
        if (cost > INT32_MAX)
            break;
    }
    if (cost < 0 || cost > INT32_MAX)
    {
        ConsolePrintf("?Order from player %d refused: invalid price", player);
        return false;
    }
    EOrder checked = order;
    checked.mWaitingVehicle = nullptr;
    checked.mSeats = settings->mSpace;
    checked.mTransportPlaces = settings->mLoadSpace;
    checked.mSpeed = static_cast<float>(settings->mSpeed);
    checked.mCost = static_cast<int32_t>(cost);
    checked.mUnitId = unit->mId;
    if (g_orderWorld == nullptr || !g_orderWorld->HasInGamePage())
        checked.mTimeLeft = 1200.0f / checked.mSpeed;
    InternalPush(checked, player);
    return true;
}

void EOrderStack::ReannounceOrders()
{
    IOrderStackWorld* world = g_orderWorld;
    if (world == nullptr)
        return;
    for (const EOrder& order : mOrders)
    {
        OrderPrototypeInfo info;
        if (order.mTimeLeft <= 0.0f || !LookUp(order.mPrototype, &info))
            continue;
        const int32_t vehicleType = info.mIsVehicle ? info.mVehicleType : 0;
        const int32_t category = info.mIsVehicle ? OrderCategoryOfVehicleType(vehicleType) : 0;
        world->NotifyRestored(category, vehicleType, static_cast<int32_t>(order.mCrew.size()),
                              TravelTime(*world, order, category), order.mTimeLeft);
    }
}

void EOrderStack::OnOrderExecuted(int32_t vehicleType)
{
    if (vehicleType == kAircraftType)
    {
        if (g_orderWorld != nullptr)
            g_orderWorld->SetUnitLocked(kAircraftUnit, true);
        mAircraftCooldownStart = GameTime();
    }
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsServing())
        game->QueueEventToClients(new MPAckOrderEvent(vehicleType));
}

int32_t EOrderStack::CountOrders(const BLWString& prototype) const
{
    int32_t count = 0;
    for (const std::list<EOrder>* list : {&mOrders, &mPendingAircraft})
    {
        for (const EOrder& order : *list)
        {
            if (order.mPrototype.EqualsNoCase(prototype))
                ++count;
        }
    }
    return count;
}

void EOrderStack::Update(float dt)
{
    if (mAircraftCooldownStart > 0.0f)
    {
        const float elapsed = GameTime() - mAircraftCooldownStart;
        if (elapsed >= kAircraftCooldown)
        {
            mAircraftCooldownStart = -1.0f;
            if (g_orderWorld != nullptr)
                g_orderWorld->SetUnitLocked(kAircraftUnit, false);
        }
        else if (g_orderWorld != nullptr)
        {
            g_orderWorld->SetUnitCountdown(kAircraftUnit, kAircraftCooldown - elapsed);
        }
    }
    for (auto it = mOrders.begin(); it != mOrders.end();)
    {
        const auto next = std::next(it);
        it->mTimeLeft -= dt;
        if (it->mTimeLeft > 1.0f)
        {
            it = next;
            continue;
        }
        const bool placed = Arrive(*it);
        if (it->mWaitingVehicle != nullptr)
        {
            it = next;
            continue;
        }
        if (!placed && g_orderWorld != nullptr)
        {
            // The map's entry points changed since the order was taken (or
            // no vehicle could be made): the order goes, but not the money
            // paid for it, and the player is told why.
            ConsolePrintf("?Order of player %d dropped: no entry point takes %S; %d refunded", it->mPlayer,
                          Text(it->mPrototype), it->mCost);
            g_orderWorld->SpendMoney(-it->mCost);
        }
        mFreePool.splice(mFreePool.end(), mOrders, it);
        return;
    }
}

bool EOrderStack::Arrive(EOrder& order)
{
    IOrderStackWorld* world = g_orderWorld;
    if (world == nullptr)
        return false;
    OrderPrototypeInfo info;
    const bool known = world->LookUpPrototype(order.mPrototype, &info);
    int32_t vehicleType = -1;
    int32_t category = 0;
    MatchKeys(known, info, &vehicleType, &category);

    const std::vector<const EntryExitPoint*> points = world->GetEntryPoints();
    const EntryExitPoint* defaultPoint = DefaultRoadPoint(points);

    bool found = false;
    for (size_t index = 0; index < points.size(); ++index)
    {
        const EntryExitPoint* point = MatchAt(points, index, defaultPoint, vehicleType, category, found);
        if (point == nullptr)
            continue;
        found = true;

        EVehicle* vehicle = order.mWaitingVehicle;
        if (vehicle == nullptr)
        {
            vehicle = world->CreateVehicle(order);
            if (vehicle == nullptr)
                continue;
            float position[3] = {point->mPosition.x, point->mPosition.y, point->mPosition.z};
            if (category == 2)
                position[2] += IsHelicopterVehicleType(vehicleType) ? 1000.0f : 1300.0f;
            world->PlaceVehicle(vehicle, position, HeadingFromVector(point->mDirection));
        }
        if (world->HasCollision(vehicle, IsHelicopterVehicleType(vehicleType) ? 32 : 0, 10.0f))
        {
            // hidden at its first spot until that is free; the next point
            // tries the same vehicle
            order.mWaitingVehicle = vehicle;
            world->SetHidden(vehicle, true);
            continue;
        }
        world->LoadDrones(vehicle);
        world->SetHidden(vehicle, false);
        order.mWaitingVehicle = nullptr;

        float destination[3] = {point->mPosition.x + point->mDirection.x * point->mLength,
                                point->mPosition.y + point->mDirection.y * point->mLength, 0.0f};
        destination[2] = world->GetGroundHeight(destination[0], destination[1]);
        world->DriveIn(vehicle, category, destination, order.mHasTarget);

        if (vehicleType == kAircraftType)
        {
            // the aircraft drops on the target stored with its order
            if (auto* aircraft = dynamic_cast<EVFAirExtinguish*>(vehicle->GetEquipment()))
                aircraft->SetDropTarget(
                    kit::Vector(order.mTarget[0], order.mTarget[1], order.mTarget[2], 1.0f));
            float from[3];
            world->GetVehiclePosition(vehicle, from);
            float farPoint[2];
            AircraftFarPoint(from, order.mTarget, farPoint);
            world->FlyPass(vehicle, order.mTarget, farPoint);
        }
        else
        {
            if (order.mHasTarget)
                world->SendToTarget(vehicle, category, order.mTarget);
            if (!world->IsFreeplay())
                world->PlayArrivedVoice(vehicle);
        }

        for (const BLWString& name : order.mCrew)
        {
            OrderPrototypeInfo crewInfo;
            if (!world->LookUpPrototype(name, &crewInfo))
            {
                ConsolePrintf("?Could not create crew member %S due to missing prototype", Text(name));
                continue;
            }
            int32_t level = 0;
            const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
            const PersonnelUnit* unit =
                catalogue != nullptr ? catalogue->FindPersonnelByPrototype(name) : nullptr;
            if (unit == nullptr)
                ConsolePrintf("?Unknown Prototype %S, using Upgradelevel 0", Text(name));
            else if (const ECampaignProgress* progress = ECampaignProgress::GetInstance())
                level = progress->GetUnitLevel(Text(unit->mId));
            world->AddCrewMember(vehicle, name, order.mPlayer, level);
        }
        world->OnVehicleArrived(vehicle);
        // one charged order gives one vehicle: the walk ends with the first
        // placed vehicle
        return true;
    }
    return false;
}

bool EOrderStack::SerializeTo(EArchive* archive)
{
    for (const std::list<EOrder>* list : {&mOrders, &mPendingAircraft})
    {
        if (archive->WriteCount(static_cast<uint32_t>(list->size())) <= 0)
            return false;
        for (const EOrder& order : *list)
        {
            if (!order.SerializeTo(archive))
                return false;
        }
    }
    return archive->WriteFloat(mAircraftCooldownStart) > 0;
}

bool EOrderStack::SerializeFrom(EArchive* archive)
{
    for (std::list<EOrder>* list : {&mOrders, &mPendingAircraft})
    {
        uint32_t count = 0;
        if (archive->ReadCount(&count) <= 0)
            return false;
        // no record is read before it arrives, so a damaged count cannot
        // make the stack allocate ahead of the data
        for (uint32_t index = 0; index < count; ++index)
        {
            EOrder order;
            if (!order.SerializeFrom(archive))
                return false;
            Append(*list, mFreePool, order);
        }
    }
    float cooldown = -1.0f;
    if (archive->ReadFloat(&cooldown) <= 0)
        return false;
    mAircraftCooldownStart = cooldown;
    return true;
}
