/*
 * Stages car accidents out of set pieces that stand hidden on the map. Preparation gathers the ids
 * of usable cars in mCarPool and hides them with their surrounding pieces; the trigger picks one
 * car and places injured, damaged copies of it and of the pieces with the same name suffix. The
 * sources stay hidden, so a car can serve again once its accident is over. The incident's running
 * number, written into the copied persons as mCulpritId, ties them to the accident. The status
 * check then waits for rescue and clean-up, or for a countdown after a death, before it finishes
 * the incident and returns the car to the pool.
 */
#include "game/incidents/EFPEventCarAccident.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EDestructionMarker.h"
#include "game/freeplay/EDestructionMarkerTypes.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EVirtualObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "render/RenderUtil.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// the defaults of "SafetyRadius" (world units, not converted) and
// "LifeDrain"
constexpr float kDefaultSafetyRadius = 600.0f;
constexpr float kDefaultLifeDrain = 2.0f;
// world units per metre without a render helper
constexpr float kUnitsPerMeter = 50.0f;
// the score key's default
constexpr int32_t kDefaultScore = 1;
// the injury of the persons in and around the wreck: a blow, no collapse,
// no attacker
constexpr int32_t kAccidentInjuryKind = kDamageBlow;
// the chance in percent that a further wreck is defect
constexpr int32_t kDefectChance = 25;
// Replaces kDefectChance in a network game. The draw is BLRand() % 100 < chance, so 40 means the
// remainders 0 to 39.
constexpr int32_t kDefectChanceNetwork = 40;
// the share of the clean-up wait after which a death fails the incident
constexpr float kCountdownShare = 0.9f;
constexpr float kDefaultCleanupWait = 300.0f;
// a vehicle copy's energy is at least this
constexpr float kMinCopyEnergy = 0.01f;
// the object flags of things that can be moved out of a car's way:
// bulldozable, transportable, pullable, recoverable, flotsam and carryable
// by bulldozer
constexpr uint32_t kMovableFlags = 0x8 | 0x10 | 0x20 | 0x800 | 0x1000 | 0x8000;

// Set piece names are compared from their start, so "mp_ccar1" does not begin with "ccar" and the
// two variants of a map stay apart.
constexpr const char16_t* kMultiplayerPrefix = u"mp_";
// The terrain of a diver zone while no flooded wreck lies in it; kDiverTerrain replaces it when a
// wreck ends up in the water.
constexpr const char* kFreelyAccessible = "Freely accessible";
constexpr const char* kDiverTerrain = "Diver";

// The text holds the pattern from its start, any case.
bool BeginsWith(const BLWString& text, const BLWString& pattern)
{
    // An empty pattern has length 0 and matches any text, which is how IdsNamed returns the whole
    // map for an empty prefix.
    const int32_t length = pattern.Length();
    return text.Length() >= length && text.Mid(0, length).EqualsNoCase(pattern);
}

// The identifiers of the map's actors whose names begin with the prefix (an
// empty prefix: all), in the map's order. Looked up again one by one, as a
// removed car takes its passengers along.
std::vector<int32_t> IdsNamed(const EScene::ActorMap* map, const BLWString& prefix)
{
    std::vector<int32_t> ids;
    if (map == nullptr)
        return ids;
    for (const EScene::ActorMap::Node* node = map->First(); node != nullptr; node = map->Next(node))
        if (node->mValue != nullptr && BeginsWith(node->mValue->GetName(), prefix))
            ids.push_back(node->mKey);
    return ids;
}

// What follows the first length characters: "ccard12" with length 5 gives "12". A text of that
// length or shorter gives an empty text.
BLWString RestAfter(const BLWString& text, int32_t length)
{
    return text.Length() > length ? text.Mid(length, text.Length() - length) : BLWString();
}

// The prefix of the set pieces this game uses: "mp_" in a multiplayer
// freeplay.
bool IsMultiplayerFreeplay()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr && freeplay->IsMultiplayer();
}

// Without a freeplay controller the game counts as single player, so this is the empty prefix and
// OtherPrefix is "mp_".
BLWString UsedPrefix()
{
    return BLWString(IsMultiplayerFreeplay() ? kMultiplayerPrefix : u"");
}

BLWString OtherPrefix()
{
    return BLWString(IsMultiplayerFreeplay() ? u"" : kMultiplayerPrefix);
}

// The naming rule is the controller's. CrashDrivingCar cuts the prefix and four more characters
// off such a name to get the suffix, so the rule and that length must stay in step.
bool IsAccidentCarName(const BLWString& name, const BLWString& prefix)
{
    return EFreeplay::IsSpareCarName(name, prefix);
}

// A piece copied with the car of the suffix ("ccard" and "ccars").
bool IsCopiedPieceName(const BLWString& name, const BLWString& prefix)
{
    return BeginsWith(name, prefix + u"ccard") || BeginsWith(name, prefix + u"ccars");
}

// Pieces named "ccarp" are hidden with the rest during preparation, but CrashDrivingCar does not
// copy them, as it asks IsCopiedPieceName instead.
bool IsScenePartName(const BLWString& name, const BLWString& prefix)
{
    return IsCopiedPieceName(name, prefix) || BeginsWith(name, prefix + u"ccarp");
}

bool IsParticleObject(const EGenericObject& object)
{
    const EPrototype* prototype = object.GetPrototype();
    return prototype != nullptr && prototype->IsParticle();
}

// Where a hidden object stood; a shown one where it stands.
kit::Vector PlaceOf(const EGenericObject& object)
{
    return object.IsHidden() ? object.mPlacedPosition : object.GetPosition();
}

// The route finder is told as well, so that its routes follow the zone's new terrain; without a
// finder just the zone changes.
void SetZoneTerrain(EVirtualObject& zone, const char* terrain)
{
    zone.SetTerrainType(BLString(terrain));
    if (ERouteFinder* finder = ERouteFinder::GetInstance())
        finder->UpdateObjectTerrain(&zone);
}

// The running number in mCulpritId marks the driver as a person of this incident; CheckStatus
// compares it to find the vehicles such persons sit in. A copy without a driver is left as it is.
void InjureDriverOf(EGenericObject* copy, int32_t number)
{
    EVehicle* vehicle = EActor::AsVehicle(copy);
    EPerson* driver = vehicle != nullptr ? EActor::AsPerson(vehicle->FindDriver()) : nullptr;
    if (driver == nullptr)
        return;
    driver->Injure(kAccidentInjuryKind, false, -1);
    driver->mCulpritId = number;
}

// Takes ownership of the marker. Without a freeplay controller it is destroyed on return and
// nothing is marked.
void AddMarker(std::unique_ptr<EDestructionMarker> marker)
{
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->AddDestructionMarker(std::move(marker));
}

// A new object of the prototype in the scene under the name; null when the
// prototype makes another kind or the scene refuses it.
EGenericObject* MakeCopy(EPrototype* prototype, int32_t type, const BLWString& name)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || prototype == nullptr)
        return nullptr;
    EGenericObject* made = scene->CreateObjectFromPrototype(prototype, -1);
    if (made == nullptr)
        return nullptr;
    // The type is tested before AddActor, so an object of the wrong kind never enters the scene.
    // On success the scene holds the object and the caller must not delete it.
    if (made->GetType() != type || scene->AddActor(made, false) != made)
    {
        delete made;
        return nullptr;
    }
    made->SetName(name);
    return made;
}

// Life, life drain and the injury of a person copy.
void CopyCondition(EPerson& copy, const EPerson& source, bool injure)
{
    // The order matters: life first, then the injury, and the loss rate last, so that the source's
    // rate stands whatever Injure did to it. A negative rate becomes 0.
    copy.mLife = source.mLife;
    if (injure)
        copy.Injure(kAccidentInjuryKind, false, -1);
    copy.mLifeLossRate = source.mLifeLossRate > 0.0f ? source.mLifeLossRate : 0.0f;
}

// The driver's copy inside the vehicle copy.
void CopyDriver(EVehicle& vehicleCopy, const EPerson& driver)
{
    // A driver named "anna" gives a copy named "_annaenclosedperson". When no copy can be made,
    // the vehicle copy simply stays without a driver.
    EPerson* person = EActor::AsPerson(MakeCopy(driver.GetPrototype(), kActorPerson,
                                                BLWString(u"_") + driver.GetName() + u"enclosedperson"));
    if (person == nullptr)
        return;
    // The person sits inside the wreck and stays hidden; CreateAccidentCopy later shows the
    // vehicle copy, not its driver.
    person->Hide();
    person->SetPlacement(driver.GetPlacement());
    person->SetPosition(driver.GetPosition());
    person->SetHeightOffset(driver.GetHeightOffset());
    person->SetRotation(driver.GetRotation());
    person->mPlacedPosition = driver.mPlacedPosition;
    CopyCondition(*person, driver, true);
    // Person and vehicle are linked from both sides: the person gets the vehicle, the vehicle gets
    // the flag and the person's name. The name must be the final one, which MakeCopy has set by
    // now.
    person->SetVehicle(&vehicleCopy);
    vehicleCopy.SetFlags(EVehicle::kPersonEnclosedFlag);
    vehicleCopy.mDriverName = person->GetName();
}

template <typename T>
std::unique_ptr<EFreeplayEvent> MakeAccident(const BLWString& className)
{
    return std::make_unique<T>(className);
}

// A function of its own because this class's constructor takes no name, so MakeAccident cannot
// build it; the name passed in is not used.
std::unique_ptr<EFreeplayEvent> MakeNoWater(const BLWString& className)
{
    (void)className;
    return std::make_unique<EFPCarAccidentNoWater>();
}

struct AccidentClass
{
    const char* mClassName;
    EFreeplay::EventCreator mCreator;
};

// Registering and unregistering both walk this table, so a further accident class needs just an
// entry here. The names are the keys under which the controller finds the creators.
constexpr AccidentClass kAccidentClasses[] = {
    {"EFPEventCarAccident", MakeAccident<EFPEventCarAccident>},
    {"EFPCarAccidentNoWater", MakeNoWater},
    {"EFPEventMassCarambolage", MakeAccident<EFPEventMassCarambolage>},
};

} // namespace

EFPEventCarAccident::EFPEventCarAccident(const BLWString& className) : EFreeplayEvent(className)
{
    SetTextId(BLWString(u"ID_FREEPLAY_EVENT_CARACCIDENT"));
}

// The base constructor has already set its own text id, which is replaced here. The score key
// decides which value GetScore asks the controller for.
EFPCarAccidentNoWater::EFPCarAccidentNoWater() : EFPEventCarAccident(BLWString(u"EFPCarAccidentNoWater"))
{
    SetTextId(BLWString(u"ID_FREEPLAY_EVENT_CAR_ACCIDENT_NO_WATER"));
    mScoreKey = "ScoreCarAccidentNoWater";
}

EFPEventMassCarambolage::EFPEventMassCarambolage(const BLWString& className) : EFPEventCarAccident(className)
{
    SetTextId(BLWString(u"ID_FREEPLAY_EVENT_MASS_CARAMBOLAGE"));
    mScoreKey = "ScoreEventMassCarambolage";
}

// ---- Parameters ----

bool EFPEventCarAccident::LoadParameters(const BLXmlElement* element, bool reset)
{
    // Each result is kept in its own variable, so a failure in the base class does not stop the
    // two reads below; the final result still needs all three.
    const bool base = EFreeplayEvent::LoadParameters(element, reset);
    if (reset)
    {
        // With reset, a radius missing from the element falls back to the default; without reset
        // it keeps the value loaded earlier.
        mSafetyRadius = kDefaultSafetyRadius;
        mLifeDrain = kDefaultLifeDrain;
    }
    float meters = 0.0f;
    const bool radius = ReadFloatParameter(element, "SafetyRadius", meters);
    // The value is read into a local in metres and converted before it reaches the member, which
    // holds world units. Without a render helper 12 metres become 12 * 50 = 600 units.
    if (radius)
    {
        const RenderUtil* render = RenderUtil::GetInstance();
        mSafetyRadius = render != nullptr ? render->MetersToWorldUnits(meters) : meters * kUnitsPerMeter;
    }
    const bool drain = ReadFloatParameter(element, "LifeDrain", mLifeDrain);
    return base && radius && drain;
}

int32_t EFPEventCarAccident::GetScore()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetEventScore(mScoreKey) : kDefaultScore;
}

BLWString EFPEventCarAccident::SupervisorStart() const
{
    // During training the start text is empty; otherwise the base class supplies it.
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay != nullptr && freeplay->IsTrainingActive())
        return BLWString();
    return EFreeplayEvent::SupervisorStart();
}

// ---- Preparation ----

void EFPEventCarAccident::Prepare()
{
    EFreeplayEvent::Prepare();
    // The variant this game uses fills the pool before the other one is removed or hidden.
    CollectAccidentCars(UsedPrefix(), IsNoWaterVariant());
    DisposeSceneVariant(OtherPrefix());
    // -1 in both ids means that no accident is running; CheckStatus sets them back to it when one
    // ends.
    mAccidentVehicleId = -1;
    mSourceCarId = -1;
    mNoWater = IsNoWaterVariant();
}

// For a loaded game. mSourceCarId must be restored before this runs, as the car whose accident is
// under way also stands hidden and would otherwise be offered a second time.
void EFPEventCarAccident::RebuildMapLists()
{
    Collect(UsedPrefix(), IsNoWaterVariant(), false);
}

void EFPEventCarAccident::CollectAccidentCars(const BLWString& prefix, bool noWater)
{
    Collect(prefix, noWater, true);
}

// Rebuilds the pool from nothing in one of two modes. With hidePieces set it prepares the map:
// cars and pieces are hidden, particles stopped and diver zones reset. Without it the pool alone
// is refilled and the state of the pieces, particles and zones is left as loaded.
void EFPEventCarAccident::Collect(const BLWString& prefix, bool noWater, bool hidePieces)
{
    mCarPool.clear();
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (const int32_t id : IdsNamed(&scene->GetGenericObjects(), BLWString()))
    {
        EGenericObject* object = scene->GetGenericObject(id);
        if (object == nullptr)
            continue;
        const BLWString& name = object->GetName();
        EVehicle* car = EActor::AsVehicle(object);
        bool accepted = false;
        // after a load the pool is what stands hidden, less the car whose
        // accident runs
        const bool candidate =
            car != nullptr && IsAccidentCarName(name, prefix) &&
            (hidePieces || (car->IsHidden() && car->GetId() != mSourceCarId && car->GetId() != -1));
        if (candidate)
        {
            // A car without a driver is reported on the console but still accepted.
            if (hidePieces && car->FindDriver() == nullptr)
            {
                BLWString lower = name;
                lower.ToLower();
                ConsolePrintf("Freeplay: car accident: %S has no enclosed person", lower.GetText());
            }
            accepted = true;
            if (noWater)
            {
                // mInWater is brought up to date by placing the car, so it is shown and placed for
                // a moment. A car found in the water gets no place in the pool, yet ends up hidden
                // too.
                const bool wasHidden = car->IsHidden();
                car->Show();
                car->mPlacementDirty = true;
                car->UpdatePlacement();
                accepted = !car->mInWater;
                if (wasHidden || hidePieces)
                    car->Hide();
            }
            if (accepted)
            {
                // The pool holds ids, not pointers; CrashDrivingCar looks each one up again and
                // skips a car that has left the scene.
                mCarPool.push_back(car->GetId());
                car->Hide();
                if (hidePieces)
                    ConsolePrintf("Freeplay: car accident found");
            }
        }
        if (hidePieces && !accepted && IsScenePartName(name, prefix))
        {
            if (EPerson* person = EActor::AsPerson(object))
            {
                // A person inside a vehicle is left alone. One standing free also gets the
                // invisible flag, which CreateAccidentCopy strips again from the copy's flags.
                if (!person->IsInVehicle())
                {
                    person->SetFlags(kObjectFlagInvisible);
                    person->Hide();
                }
            }
            else
            {
                object->Hide();
            }
        }
        if (hidePieces && IsParticleObject(*object) && BeginsWith(name, prefix + u"ccar_particle"))
            object->StopParticleEffect();
    }
    // After a load a running accident may have its diver zone open, so the zones are reset only
    // while preparing the map.
    if (!hidePieces)
        return;
    for (const int32_t id : IdsNamed(scene->GetMapOfKind(kActorVirtualObject), prefix + u"ccar_diver"))
        if (EVirtualObject* zone = scene->GetVirtualObject(id))
            SetZoneTerrain(*zone, kFreelyAccessible);
}

void EFPEventCarAccident::DisposeSceneVariant(const BLWString& prefix)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // The short pattern "ccar" takes in cars, pieces and particle objects at once. Diver zones
    // live in another actor map and are appended below.
    std::vector<int32_t> ids = IdsNamed(&scene->GetGenericObjects(), prefix + u"ccar");
    const std::vector<int32_t> zones =
        IdsNamed(scene->GetMapOfKind(kActorVirtualObject), prefix + u"ccar_diver");
    ids.insert(ids.end(), zones.begin(), zones.end());
    // the pieces of the other variant stay in a multiplayer freeplay,
    // hidden: a client's scene still holds them
    const bool multiplayer = IsMultiplayerFreeplay();
    for (const int32_t id : ids)
    {
        EActor* actor = scene->GetActor(id);
        if (actor == nullptr)
            continue;
        if (!multiplayer)
        {
            // In single player the "mp_" pieces leave the scene for good, and a later id may
            // already be gone with its vehicle, hence the null test above.
            scene->RemoveActor(actor);
            continue;
        }
        actor->Hide();
        if (EPerson* person = EActor::AsPerson(actor))
            person->SetFlags(kObjectFlagInvisible);
    }
}

void EFPEventCarAccident::ReturnCarToPool(EVehicle* vehicle)
{
    // Null when the source car has left the scene; the pool is then one car smaller. The car must
    // not be in the pool already, as a second entry would double its chance of being drawn.
    if (vehicle != nullptr)
        mCarPool.push_back(vehicle->GetId());
}

// ---- Start ----

int32_t EFPEventCarAccident::Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit)
{
    (void)object;
    (void)overLimit;
    // The number is needed before the crash because the copied persons are marked with it. It
    // stays set when no car can be used and 0 is returned.
    if (GetRunningNumber() == -1)
        if (EFreeplay* freeplay = EFreeplay::GetController())
            SetRunningNumber(freeplay->TakeRunningNumber());
    EVehicle* car = CrashDrivingCar(UsedPrefix(), GetRunningNumber(), mAccidentVehicleId, mSourceCarId);
    if (car == nullptr)
        return 0;
    // The car returned is the hidden source, so PlaceOf reads its placed position. The caller's
    // position is written on success alone.
    position = PlaceOf(*car);
    AssignRunningNumber();
    return 2;
}

// Vehicles, persons and movable objects count as obstacles; other things touching the car do not.
// Without a route finder nothing can be tested and the car counts as free.
bool EFPEventCarAccident::IsCarBlocked(EVehicle* car)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (car == nullptr || router == nullptr)
        return false;
    std::vector<ECollisionObject*> hits;
    router->FindCollisions(car, car->GetPosition(), car->GetRotation(), hits, 0, 0.0f);
    for (const ECollisionObject* hit : hits)
    {
        EActor* owner = hit != nullptr ? hit->GetOwner() : nullptr;
        // The car's own collision object can be among the hits and must not block it.
        if (owner == nullptr || owner == car)
            continue;
        if (owner->GetType() == kActorVehicle || owner->GetType() == kActorPerson)
            return true;
        const EGenericObject* object = EActor::AsGenericObject(owner);
        // One shared bit is enough: flags 0x30 meet the mask in 0x10 and 0x20 and block, while 0x4
        // meets none of its bits.
        if (object != nullptr && (object->GetFlags() & kMovableFlags) != 0)
            return true;
    }
    return false;
}

// Returns the hidden source car, not the wreck. copyId and carId are written once the wreck
// exists; on a null return they keep their values and the pool is unchanged.
EVehicle* EFPEventCarAccident::CrashDrivingCar(const BLWString& prefix, int32_t number, int32_t& copyId,
                                               int32_t& carId)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    const EFreeplay* freeplay = EFreeplay::GetController();

    // 1. a uniform pick among the hidden pool cars with room around them,
    // off screen and with nothing in their way
    EVehicle* chosen = nullptr;
    // Counts just the cars that passed every test, as the draw below needs their number so far.
    int32_t seen = 0;
    for (const int32_t id : mCarPool)
    {
        EVehicle* car = scene->GetVehicle(id);
        if (car == nullptr || !car->IsHidden())
            continue;
        const kit::Vector at = car->mPlacedPosition;
        // A square around the car, twice the radius wide: with radius 600 and the car at x 1000, y
        // 2000 it spans x 400 to 1600 and y 1400 to 2600.
        const kit::Vector low(at.x - mSafetyRadius, at.y - mSafetyRadius, at.z, 1.0f);
        const kit::Vector high(at.x + mSafetyRadius, at.y + mSafetyRadius, at.z, 1.0f);
        if (EDestructionMarker::AnyPersonOrVehicleInBox(low, high))
            continue;
        car->Show();
        const bool skip = (freeplay != nullptr && freeplay->IsOnScreen(car)) || IsCarBlocked(car);
        car->Hide();
        if (skip)
            continue;
        car->Show();
        car->mPlacementDirty = true;
        car->UpdatePlacement();
        car->Hide();
        ++seen;
        // A uniform draw in one pass. The first car is always taken (n % 1 is 0), the second
        // replaces it with chance 1/2, the third with 1/3, so each of three ends up with 1/3.
        if (BLRand() % seen == 0)
            chosen = car;
    }
    if (chosen == nullptr)
        return nullptr;

    // 2. the wreck's place must be free of units
    chosen->Show();
    // A place taken by units ends this try; no other car is drawn in its stead.
    const bool free =
        EGenericObject::IsPlaceFreeOfUnits(chosen, chosen->GetPosition(), chosen->GetRotation());
    chosen->Hide();
    if (!free)
        return nullptr;

    EVehicle* wreck = EActor::AsVehicle(CreateAccidentCopy(chosen));
    if (wreck == nullptr)
        return nullptr;
    // the accident mark: the wreck shows on the radar as a mission spot
    wreck->mIncidentVehicle = 1;
    copyId = wreck->GetId();
    carId = chosen->GetId();
    // The car leaves the pool while its accident runs; CheckStatus puts it back through
    // mSourceCarId.
    std::erase(mCarPool, chosen->GetId());
    InjureDriverOf(wreck, number);

    // 3. the pieces of the car's suffix around it
    const BLWString suffix = RestAfter(chosen->GetName(), prefix.Length() + 4);
    const int32_t chance = InNetworkGame() ? kDefectChanceNetwork : kDefectChance;
    // The ids are gathered first because the copies made below are added to the same scene, whose
    // map must not change while it is walked.
    std::vector<int32_t> pieces;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        const BLWString& name = node->mValue != nullptr ? node->mValue->GetName() : BLWString();
        if (IsCopiedPieceName(name, prefix) && RestAfter(name, prefix.Length() + 5).EqualsNoCase(suffix))
            pieces.push_back(node->mKey);
    }
    for (const int32_t id : pieces)
    {
        EGenericObject* piece = scene->GetGenericObject(id);
        if (piece == nullptr)
            continue;
        piece->Show();
        const bool pieceFree =
            EGenericObject::IsPlaceFreeOfUnits(piece, piece->GetPosition(), piece->GetRotation());
        piece->Hide();
        // A piece whose place is taken is left out, and the accident goes on without it.
        if (!pieceFree)
            continue;
        if (EVehicle* vehicle = EActor::AsVehicle(piece))
        {
            const bool hadDriver = vehicle->FindDriver() != nullptr;
            EVehicle* copy = EActor::AsVehicle(CreateAccidentCopy(vehicle));
            if (copy == nullptr)
                continue;
            if (hadDriver)
                InjureDriverOf(copy, number);
            // Drawn anew for each further vehicle; the main wreck takes no part in this draw.
            if (BLRand() % 100 < chance)
                copy->SetDefect(true);
            AddMarker(std::make_unique<EDestructionMarkerDeleteWreck>(*copy, false));
        }
        else if (EActor::AsPerson(piece) != nullptr)
        {
            // Bystanders get the running number as well, so they belong to the incident like the
            // drivers.
            if (EGenericObject* copy = CreateAccidentCopy(piece))
                copy->mCulpritId = number;
        }
        else if (EGenericObject* copy = CreateAccidentCopy(piece))
        {
            AddMarker(std::make_unique<EDestructionMarkerDeleteObject>(*copy));
        }
    }

    // 4. a wreck in a bridge area lies in the water
    wreck->Show();
    // mInWater is valid for the wreck only after its placement has been updated at the new spot.
    wreck->mPlacementDirty = true;
    wreck->UpdatePlacement();
    if (wreck->mInWater)
    {
        // For suffix "12" in multiplayer this is "mp_ccar_particle12". If several objects bear the
        // name, the last one in the map is used, as the loop runs to its end.
        const BLWString particleName = prefix + u"ccar_particle" + suffix;
        EGenericObject* particle = nullptr;
        for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
        {
            EGenericObject* object = EActor::AsGenericObject(node->mValue);
            if (object != nullptr && IsParticleObject(*object) &&
                object->GetName().EqualsNoCase(particleName))
                particle = object;
        }
        // The diver zone is opened only when the matching particle object exists.
        if (particle != nullptr)
        {
            particle->StartParticleEffect();
            const BLWString zoneName = prefix + u"ccar_diver" + suffix;
            if (EVirtualObject* zone = scene->FindVirtualObjectByName(zoneName.ToNarrow().GetText()))
                SetZoneTerrain(*zone, kDiverTerrain);
            // FIXME: the flooded-wreck observer that closes the zone and
            // stops the bubbles once a crane lifted the wreck is not built
            // yet; until then the player's crane leaves both as they are.
        }
    }
    return chosen;
}

// ---- Each tick ----

void EFPEventCarAccident::CheckStatus()
{
    if (!IsActive())
        return;
    EFreeplay* freeplay = EFreeplay::GetController();
    EScene* scene = EScene::GetInstance();
    if (freeplay == nullptr || scene == nullptr)
        return;
    const int32_t number = GetRunningNumber();
    // Without a death the incident stays open until the wreck has left the scene and no injured
    // person remains; then it counts as solved.
    if (freeplay->CountDeadEventPersons(number) == 0)
    {
        if (scene->GetVehicle(mAccidentVehicleId) != nullptr ||
            freeplay->CountInjuredEventPersons(number) != 0)
            return;
        Finish(true, true);
    }
    else
    {
        // A negative countdown means that it has not been started. The first check after a death
        // sets it to 0.9 of the minimum clean-up wait, 270 for a wait of 300; later checks return
        // until it has reached 0.
        if (GetCountdown() < 0.0f)
        {
            SetCountdown(kCountdownShare * freeplay->GetCleanup().mWaitMin);
            return;
        }
        if (GetCountdown() > 0.0f)
            return;
        // The wreck may have been removed in the meantime; only one still in the scene is marked.
        if (EVehicle* wreck = scene->GetVehicle(mAccidentVehicleId))
            AddMarker(std::make_unique<EDestructionMarkerDeleteWreck>(*wreck, true));
        std::vector<int32_t> vehicles;
        if (const EScene::ActorMap* persons = scene->GetMapOfKind(kActorPerson))
            for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr;
                 node = persons->Next(node))
            {
                const EPerson* person = EActor::AsPerson(node->mValue);
                const EVehicle* vehicle = person != nullptr ? person->GetVehicle() : nullptr;
                // Picks vehicles that hold a person of this incident. The wreck is left out
                // because it has just been given its marker.
                if (person != nullptr && person->mCulpritId == number && vehicle != nullptr &&
                    vehicle->HasLinkedObjectName() && vehicle->GetId() != mAccidentVehicleId)
                    vehicles.push_back(vehicle->GetId());
            }
        for (const int32_t id : vehicles)
            if (EVehicle* vehicle = scene->GetVehicle(id))
                AddMarker(std::make_unique<EDestructionMarkerDeleteWreck>(*vehicle, true));
        Finish(false, true);
    }
    // Reached on success and failure alike, while the early returns above keep the accident
    // running. The car must go back before mSourceCarId is cleared, or its id would be lost.
    ReturnCarToPool(scene->GetVehicle(mSourceCarId));
    mAccidentVehicleId = -1;
    mSourceCarId = -1;
    if (freeplay->IsTrainingActive())
        freeplay->SetTrainingActive(false);
}

// ---- Save record ----

bool EFPEventCarAccident::SerializeTo(EArchive* archive)
{
    if (!EFreeplayEvent::SerializeTo(archive))
        return false;
    // SerializeFrom reads these values in the same order; a change here needs the same change
    // there and a version test for older records.
    archive->WriteInt(mAccidentVehicleId);
    archive->WriteBool(mNoWater);
    archive->WriteInt(mSourceCarId);
    archive->WriteFloat(mSafetyRadius);
    archive->WriteFloat(mLifeDrain);
    return true;
}

bool EFPEventCarAccident::SerializeFrom(EArchive* archive)
{
    return SerializeFromWithTail(archive,
                                 [&]
                                 {
                                     saverecord::Reader in(archive);
                                     // Everything is read into locals and copied to the members
                                     // only after Ok, so a record cut short leaves this class's
                                     // values untouched.
                                     int32_t accidentVehicleId = -1;
                                     bool noWater = false;
                                     // Starts from the member's present value, as do the radius
                                     // and the life drain, because records before
                                     // kFirstVersionWithSource lack all three and must leave them
                                     // as they are.
                                     int32_t sourceCarId = mSourceCarId;
                                     float safetyRadius = mSafetyRadius;
                                     float lifeDrain = mLifeDrain;
                                     in.Int(accidentVehicleId);
                                     in.Bool(noWater);
                                     if (archive->GetVersion() >= kFirstVersionWithSource)
                                     {
                                         in.Int(sourceCarId);
                                         in.Float(safetyRadius);
                                         in.Float(lifeDrain);
                                     }
                                     if (!in.Ok())
                                         return false;
                                     mAccidentVehicleId = accidentVehicleId;
                                     mNoWater = noWater;
                                     mSourceCarId = sourceCarId;
                                     mSafetyRadius = safetyRadius;
                                     mLifeDrain = lifeDrain;
                                     return true;
                                 });
}

// ---- Copies ----

EGenericObject* CreateAccidentCopy(EGenericObject* source)
{
    if (source == nullptr)
        return nullptr;
    // A hidden source is shown while its place is read and hidden again at the end, so the caller
    // finds it as it was.
    const bool wasHidden = source->IsHidden();
    if (wasHidden)
        source->Show();
    EGenericObject* copy = nullptr;
    const BLWString& name = source->GetName();
    switch (source->GetType())
    {
    case kActorVehicle:
    {
        auto* sourceVehicle = EActor::AsVehicle(source);
        auto* vehicle = EActor::AsVehicle(
            MakeCopy(source->GetPrototype(), kActorVehicle, BLWString(u"_") + name + u"accident"));
        if (vehicle == nullptr)
            break;
        // A source with energy 0 gives a copy with 0.01, so a copy never starts with none.
        vehicle->mEnergy = std::max(sourceVehicle->mEnergy, kMinCopyEnergy);
        if (const EPerson* driver = EActor::AsPerson(sourceVehicle->FindDriver()))
            CopyDriver(*vehicle, *driver);
        copy = vehicle;
        break;
    }
    case kActorPerson:
    {
        const EPerson* sourcePerson = EActor::AsPerson(source);
        auto* person = EActor::AsPerson(
            MakeCopy(source->GetPrototype(), kActorPerson, BLWString(u"_") + name + u"copy"));
        if (person == nullptr)
            break;
        person->SetPosition(source->GetPosition());
        // Only a person whose life state is above healthy is injured again; a healthy bystander is
        // copied unhurt.
        CopyCondition(*person, *sourcePerson, sourcePerson->mLifeState > kPersonHealthy);
        person->SetHouse(sourcePerson->GetHouse());
        copy = person;
        break;
    }
    case kActorObject:
        copy = MakeCopy(source->GetPrototype(), kActorObject, BLWString(u"_") + name + u"debris");
        break;
    default:
        break;
    }
    if (copy != nullptr)
    {
        // Placement shared by all kinds. A driver copied along with a vehicle has received his in
        // CopyDriver.
        copy->SetPlacement(source->GetPlacement());
        copy->SetPosition(source->GetPosition());
        copy->SetHeightOffset(source->GetHeightOffset());
        copy->SetRotation(source->GetRotation());
        copy->mPlacedPosition = source->mPlacedPosition;
        // The invisible flag is masked out because preparation sets it on free-standing persons,
        // whose copies have to be seen.
        copy->SetFlagWord(source->GetFlags() & ~static_cast<uint32_t>(kObjectFlagInvisible));
        copy->Show();
    }
    if (wasHidden)
        source->Hide();
    return copy;
}

// ---- Factory ----

void RegisterCarAccidents()
{
    // The controller can create these incidents by class name only after this has run.
    for (const AccidentClass& entry : kAccidentClasses)
        EFreeplay::SetEventCreator(entry.mClassName, entry.mCreator);
}

// Puts a null creator in place of each one registered, using the same table so that no name is
// left behind.
void UnregisterCarAccidents()
{
    for (const AccidentClass& entry : kAccidentClasses)
        EFreeplay::SetEventCreator(entry.mClassName, nullptr);
}
