// The vehicle's condition: hits and energy, repair, the defect state with
// its car fire, the wreck, the explosion and its client form, and what
// happens to the persons inside when the vehicle is destroyed or leaves the
// game.

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPVehicleDamageEvents.h"
#include "game/missions/EMission.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFHoseConnectors.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/EGroundSpots.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitRenderer.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Hit kinds as the vehicle reads them.
constexpr int32_t kHitHeatDamage = 1;
constexpr int32_t kHitShot = 2;
constexpr int32_t kHitWater = 3;
constexpr int32_t kHitHalt = 4;
constexpr int32_t kHitCooling = 7;
constexpr int32_t kHitExtinguish = 8;
constexpr int32_t kHitAltShot = 10;

constexpr int32_t kFireDroneType = 411;
constexpr int32_t kHoseConnectorType = 200;
constexpr int32_t kNoScoreType = 28;
// Updates the heat bar stays up after an extinguishing hit.
constexpr int32_t kExtinguishHitUpdates = 10;
constexpr float kHaltSeconds = 5.0f;
constexpr float kWreckDeleteSeconds = 1.5f;
// Seconds a rocking lasts; setting the time there ends a rocking.
constexpr float kRockEnd = 3.0f;
// Share of the maximum energy above which a repair takes the damaged look away, e.g. above 500 of
// 5000.
constexpr float kRepairClearShare = 0.1f;
// The car fire shows smoke instead of fire above this smoke value.
constexpr float kFireSmokeLimit = 1.7f;
constexpr float kCarFireEffectOffset = 0.4f;
constexpr float kDebugTextHeight = 150.0f;
constexpr float kBurnedSpotScale = 1.4f;
constexpr float kBurnedSpotLifetime = 180.0f;
constexpr float kAmbulanceLifeShare = 0.75f;
constexpr int32_t kWreckFlag = 16;
constexpr uint32_t kWreckVisibleMask = 1;
constexpr int32_t kWreckTraceAccuracy = 7;
// With this mode the new action replaces what the object is doing. An action pushed afterwards
// with kInsertAppend waits behind it, so the two together form a short sequence.
constexpr int32_t kInsertAbort = 4;
constexpr int32_t kInsertAppend = 0;

// Player score categories.
constexpr int32_t kScoreVehicleDefect = 18;
constexpr int32_t kScoreInjuredDelivered = 2;
constexpr int32_t kScoreDeadDelivered = 3;
constexpr int32_t kScoreGangsterDelivered = 6;
constexpr int32_t kScoreDeadGangsterDelivered = 7;

// The statistics counters of a role: up to two injury and two death
// counters (null: none).
struct RoleCounters
{
    const char* injuries[2];
    const char* deaths[2];
};

// Roles without a case of their own are counted as civil, so no person drops out of the
// statistics. Animals have no second name because they do not count towards the "Person" totals.
RoleCounters CountersOfRole(int32_t role)
{
    switch (role)
    {
    case kPersonRoleSquad:
        return {{"Squad injuries", "Person injuries"}, {"Squad deaths", "Person deaths"}};
    case kPersonRoleGangster:
        return {{"Gangster injuries", "Person injuries"}, {"Gangster deaths", "Person deaths"}};
    case kPersonRoleAnimal:
        return {{"Animal injuries", nullptr}, {"Animal deaths", nullptr}};
    default:
        return {{"Civil injuries", "Person injuries"}, {"Civil deaths", "Person deaths"}};
    }
}

// The parameter is a reference to an array of exactly two names. This keeps the length known to
// the range loop, and null entries are skipped.
void AddCounters(EMission* mission, const char* const (&names)[2])
{
    if (mission == nullptr)
        return;
    for (const char* name : names)
    {
        if (name != nullptr)
            mission->AddToCounter(name, 1);
    }
}

// The one death counter that an ambulance's delivery books; null for a
// person without a role.
const char* DeliveredDeathCounter(int32_t role)
{
    // Unlike CountersOfRole, a role without a case gets null here instead of the civil counter, so
    // the caller has to test the result.
    switch (role)
    {
    case kPersonRoleCivilian:
    case kPersonRoleDrowning:
        return "Civil deaths";
    case kPersonRoleSquad:
        return "Squad deaths";
    case kPersonRoleGangster:
        return "Gangster deaths";
    case kPersonRoleAnimal:
        return "Animal deaths";
    default:
        return nullptr;
    }
}

bool IsAmbulanceType(int32_t type)
{
    return type == 20 || type == 22 || type == 24 || type == 102;
}

const EVehiclePrototype* VehiclePrototypeOf(const EPrototype* prototype)
{
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypeVehicle)
        return nullptr;
    return dynamic_cast<const EVehiclePrototype*>(prototype);
}

std::string Narrow(const BLWString& text)
{
    // GetText may be null, and constructing a std::string from a null pointer is undefined, hence
    // the fallback to an empty string.
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? std::string(narrow.GetText()) : std::string();
}

// Takes an actor out of the scene; in the editor the scene leaves the
// deleting to the caller.
void RemoveFromScene(EScene* scene, EActor* actor)
{
    if (scene == nullptr || actor == nullptr)
        return;
    scene->RemoveActor(actor);
    if (IsEditorMode())
        delete actor;
}

// Cuts the links from the entity back to its owner before the game removes it. The caller's
// pointer is taken by reference and set to null, so it cannot be used after the removal.
void DropEntity(kit::Entity*& entity)
{
    if (entity == nullptr)
        return;
    entity->SetUserData(nullptr);
    if (BaseGameEntity* game = AsGameEntity(entity))
        game->SetOwnerEntity(nullptr);
    kit::GetGame().RemoveEntity(entity);
    entity = nullptr;
}

// An entity of the model, or null when the model cannot be made.
kit::Entity* MakeModelEntity(const std::string& model, const kit::Vector& position)
{
    if (model.empty())
        return nullptr;
    kit::Entity* entity = CreateGameEntity(kBLEntityPhysics, position, model.c_str(), nullptr, nullptr);
    // An entity without vertices counts as a failed model. DropEntity nulls the local pointer, so
    // the return below then yields null.
    if (entity != nullptr && entity->GetModelVertexCount() == 0)
        DropEntity(entity);
    return entity;
}

void AddScore(QOR::Game* game, int32_t player, int32_t category)
{
    if (EPlayerInfo* info = game != nullptr ? game->GetPlayerSlot(player) : nullptr)
        info->AddScore(category);
}

bool InFreeplay()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && game->IsFreeplay();
}

} // namespace

// ---- Energy and hits ----

void EVehicle::ApplyDamage(float amount)
{
    // Once mDestroyed is set no amount changes the energy any more, and a vehicle of type 411
    // takes no damage at all.
    if (mDestroyed != 0 || GetFunctionType() == kFireDroneType)
        return;
    if (amount > 0.0f)
    {
        // While the car fire runs the energy is already 0 and only mFireIntensity decides what
        // happens next, so further damage has no effect.
        if (mCarFireActive != 0)
            return;
        mEnergy -= amount;
        // at exactly 11 % the vehicle is defect (4449 of 5000 leave it
        // intact, one point more does not)
        if (mEnergy <= kDefectShare * mMaxEnergy)
            SetDefect(true);
        if (mEnergy < 0.0f)
            mEnergy = 0.0f;
        if (EMission* mission = RunningMission())
            mission->OnVehicleDamage(this);
        return;
    }
    if (amount < 0.0f && mCarFireActive != 0)
    {
        // the water's amount does not matter, only the time it is applied
        const float t = TickSeconds();
        const float f = static_cast<float>(k7_firesteps.GetInt());
        const float g = k7_firesteps.GetFloat();
        // The loss has one part that depends on mSmoke and one that does not. With a setting of 6
        // and mSmoke 2, one second takes off 6 / 2 + 6 * 0.166, about 4.0, while UpdateCarFire
        // adds 1 / 2 in the same time.
        mFireIntensity -= t * f / mSmoke + t * g * 0.166f;
        if (mFireIntensity < 0.0f)
        {
            if (EMission* mission = RunningMission())
                mission->CanExtinguish(this);
            mDefect = 0;
            StopCarFire();
            // Putting the fire out does not restore energy. Until a repair raises it above the
            // defect share, the next positive damage starts the car fire again.
            mEnergy = 0.0f;
        }
    }
}

void EVehicle::AddHeat(int32_t kind, float amount, EActor* source)
{
    // Outside the map only water, cooling and extinguishing hits count; any other kind ends here,
    // before the network hook and the mission hear of it.
    if (kind != kHitWater && kind != kHitCooling && kind != kHitExtinguish && !IsInsideMapBounds())
        return;
    if (InNetworkGame())
    {
        if (const auto& hit = GetVehicleHooks().vehicleHit)
            hit(this, source, kind);
    }
    // The mission is told before the hit takes effect and for each kind that gets this far,
    // including hits that the switch below then ignores or that the resistance absorbs.
    if (EMission* mission = RunningMission())
        mission->OnVehicleDamaged(this, source, kind);
    // A negative amount takes heat away. UpdateCarFire counts this value down by one per call, so
    // repeated hits keep the bar up.
    if (amount < 0.0f && IsBurning())
        mHeatBarTime = kExtinguishHitUpdates;

    switch (kind)
    {
    case kHitHeatDamage:
        // a helicopter in the air takes no heat damage
        if (!IsHelicopter() || mLanded)
            ApplyDamage(amount);
        break;
    case kHitShot:
    case kHitAltShot:
    {
        const float rest = amount - mShotResistance;
        // Shots are only collected here and do not touch mEnergy. With a resistance of 10, a hit
        // of 30 adds 20 and a hit of 8 adds nothing.
        if (rest > 0.0f)
            mPendingDamage += rest;
        // Set even when the resistance absorbed the whole hit. UpdateCarFire reads it after the
        // explosion to decide whether the wreck is deleted.
        if (kind == kHitAltShot)
            mKind10Hit = 1;
        break;
    }
    case kHitWater:
    case kHitCooling:
        // Water and cooling work on the fire object's heat, not on mEnergy or mFireIntensity. The
        // car fire is reduced by negative amounts that reach ApplyDamage.
        if (mFireObject != nullptr)
            mFireObject->AddHeat(amount, TickSeconds(), nullptr);
        break;
    case kHitHalt:
    {
        // Only a civil vehicle that is following a path can be halted. One that is already waiting
        // is left alone, so repeated hits do not start the wait afresh.
        if (!IsCivilVehicle() || mCurrentPath == nullptr || IsCurrentAction("EActionWait"))
            break;
        // Path, direction and speed are copied before AssignPath clears the assignment below. The
        // callback captures the copies, and the vehicle resumes the same path after the wait.
        EActor* path = mCurrentPath;
        const bool forward = mPathForward;
        const float speed = mPathSpeed;
        PushAction<EActionWait>(kInsertAbort, kHaltSeconds);
        ActionPush::PushByName(*this, kInsertAppend, "EActionUsePath",
                               [path, forward, speed](EAction& action, EGenericObject* owner)
                               { return action.InitUsePath(owner, path, forward, speed); });
        mRockTime = kRockEnd;
        AssignPath(nullptr, 1, 0.0f, 0);
        break;
    }
    default:
        break;
    }
}

// A defect vehicle counts as burning even when its fire object is not alight, because the car fire
// is kept separately from it.
bool EVehicle::IsBurning() const
{
    return mDefect != 0 || EGenericObject::IsBurning();
}

// The result is the lost share of the energy, not a temperature in degrees: with a burning fire
// object, 1250 of 5000 gives 1 - 0.25 = 0.75. The test for a maximum of 0 prevents a division by
// zero.
float EVehicle::GetMaxFireTemperature() const
{
    if (mFireObject == nullptr || !mFireObject->IsFireBurning() || mMaxEnergy == 0.0f)
        return 0.0f;
    return 1.0f - mEnergy / mMaxEnergy;
}

bool EVehicle::IsHeating() const
{
    // A replica does not work the state out from its own fire object but leaves the answer to the
    // base class. Elsewhere the result is also stored in mHeating.
    if (InReplicaGame())
        return EGenericObject::IsHeating();
    mHeating = mFireObject != nullptr && mFireObject->IsFireBurning() && mFireObject->GetTemperature() > 0.0f;
    return mHeating;
}

void EVehicle::UpdateRepair()
{
    if (mRepairing == 0)
        return;
    mEnergy += kRepairStep;
    // The damaged look set by StartCarFire outlasts the fire, as StopCarFire leaves mRenderDamaged
    // alone. It is dropped once here, and the flag test keeps later calls from refreshing the
    // render effect again.
    if (mEnergy > kRepairClearShare * mMaxEnergy && mRenderDamaged)
    {
        mRenderDamaged = false;
        RefreshRenderEffect();
    }
}

// ---- Defect state and car fire ----

void EVehicle::SetDefect(bool defect)
{
    // The guard compares with the car fire, not with mDefect. A second SetDefect(true) during the
    // fire therefore neither books the score again nor clears new actions.
    if ((defect ? 1 : 0) == mCarFireActive)
        return;
    mDefect = defect ? 1 : 0;
    if (!defect)
    {
        StopCarFire();
        return;
    }

    // Goes first because it sets mCarFireActive, which makes a nested SetDefect(true) from the
    // steps below return at once.
    StartCarFire();
    if (GetFunctionType() == kHoseConnectorType)
        ReleaseConnectorHoses();
    QOR::Game* game = RunningGame();
    // Has to stand before SetCommandable(false), since mCommandable tells here whether the vehicle
    // was still in service. Only the host books the score.
    if (game != nullptr && game->IsHost() && mCommandable && !IsCivilVehicle())
        AddScore(game, mOwner, kScoreVehicleDefect);
    SetCommandable(false, 0);
    RemoveAllCommands();
    ClearActions();
    ClearFlags(kObjectFlagEquipmentMask);
    mEnergy = 0.0f;
    AssignPath(nullptr, 1, 0.0f, 0);

    // Clients do not send the occupants out themselves; the leave actions are pushed only where
    // the game is not a client.
    if (!InClientGame())
    {
        EScene* scene = EScene::GetInstance();
        // Crew and passengers go into one separate list, so the loop does not depend on mSeats or
        // mTransportPlaces staying unchanged while persons are given their leave action.
        std::vector<int32_t> occupants(mSeats);
        occupants.insert(occupants.end(), mTransportPlaces.begin(), mTransportPlaces.end());
        for (int32_t id : occupants)
        {
            // An id of 0 marks an empty place. Persons moved by physics and persons in an action
            // that cannot be interrupted stay as they are.
            EPerson* person = id != 0 && scene != nullptr ? scene->GetPerson(id) : nullptr;
            if (person == nullptr || person->IsPhysicsDriven())
                continue;
            const EAction* head = person->GetCurrentAction();
            if (head != nullptr && !head->IsInterruptible())
                continue;
            EVehicle* vehicle = this;
            ActionPush::PushByName(*person, kInsertAbort, "EActionLeaveCar",
                                   [vehicle](EAction& action, EGenericObject* owner)
                                   { return action.InitWithObject(owner, vehicle, -1, -1); });
        }
    }
    SwitchAllLightsOff();
}

// The effect sits 40 % of the box's x extent from the centre along the vehicle's own x axis, at
// the height of the box top. An extent of 500 gives an offset of 200, which turns with the
// vehicle.
kit::Vector EVehicle::CarFireEffectPosition() const
{
    const float extentX = GetBoxMax().x - GetBoxMin().x;
    const kit::Vector offset = mRotation * kit::Vector(kCarFireEffectOffset * extentX, 0.0f, 0.0f);
    return kit::Vector(mPosition.x + offset.x, mPosition.y + offset.y, GetBoxMax().z, 1.0f);
}

void EVehicle::StartCarFire()
{
    if (mCarFireActive != 0)
        return;
    EMission* mission = RunningMission();
    mCarFireEffectName = mission != nullptr ? mission->GetCarFireEffect(this) : BLString();
    // The mission's choice has priority; only an empty name falls back to the smoke value. At
    // exactly 1.7 the fire effect is still used.
    if (mCarFireEffectName.IsEmpty())
        mCarFireEffectName = BLString(mSmoke <= kFireSmokeLimit ? "carburns01" : "SmokeAccidentCar");

    // Keeps each layer's full birth rate as created. UpdateCarFireEffect scales from these values
    // each time; scaling the current rates instead would multiply the factors up from update to
    // update.
    mEmitterRates.clear();
    ParticleManager* particles = ParticleManager::GetInstance();
    mCarFireEffect = particles != nullptr ? particles->CreateEffect(mCarFireEffectName.GetText()) : nullptr;
    if (mCarFireEffect != nullptr)
    {
        for (int32_t i = 0; i < mCarFireEffect->GetLayerCount(); ++i)
            mEmitterRates.push_back(mCarFireEffect->GetLayer(i)->GetDesc().mBirthRate);
        mCarFireEffect->SetPosition(CarFireEffectPosition());
        mCarFireEffect->SetRotation(mRotation);
    }

    mFireIntensity = 0.0f;
    mEnergy = 0.0f;
    mCarFireActive = 1;
    mRenderDamaged = true;
    RefreshRenderEffect();
}

// Ends only the effect and the fire's own state. mDefect is left to the callers: ApplyDamage,
// SetDefect and Explode clear it themselves.
void EVehicle::StopCarFire()
{
    if (mCarFireActive == 0)
        return;
    if (mCarFireEffect != nullptr)
    {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->DestroyEffect(mCarFireEffect);
    }
    mCarFireEffect = nullptr;
    mFireIntensity = 0.0f;
    mCarFireActive = 0;
    BuildRenderEffect();
}

void EVehicle::UpdateCarFire()
{
    // Counted down before the test for a fire, so that the heat bar also runs out after the fire
    // has been put out.
    if (mHeatBarTime > 0)
        --mHeatBarTime;
    if (mCarFireActive == 0)
        return;

    // A larger mSmoke makes the fire grow more slowly: with mSmoke 2 it gains 0.5 per second and
    // needs 2 * kMaxFireIntensity seconds to reach the top if nobody extinguishes it.
    mFireIntensity += TickSeconds() / mSmoke;
    if (s_debug.GetBool())
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(mFireIntensity));
        kit::GetRenderer().DrawText3D(
            kit::Vector(mPosition.x, mPosition.y, mPosition.z + kDebugTextHeight, 1.0f), text, 0xFFFFFFFFu);
    }
    if (mFireIntensity < kMaxFireIntensity)
    {
        UpdateCarFireEffect();
        return;
    }

    if (!Explode())
    {
        // refused: the fire holds at its top and asks again next update
        mFireIntensity = kMaxFireIntensity;
        UpdateCarFireEffect();
        return;
    }
    mEnergy = 0.0f;
    StopCarFire();
    SetCommandable(false, 0);
    // These actions can be pushed only after Explode, because its StopEverything clears the action
    // list. The deletion is appended only if the wait was accepted; otherwise the wreck would
    // vanish without the delay.
    if (mKind10Hit != 0)
    {
        mKind10Hit = 0;
        // the wreck of a shot-up vehicle disappears a moment later
        if (PushAction<EActionWait>(kInsertAbort, kWreckDeleteSeconds) != nullptr)
            PushAction<EActionDeleteOwner>(kInsertAppend);
    }
}

void EVehicle::UpdateCarFireEffect()
{
    if (mCarFireEffect == nullptr)
        return;
    mCarFireEffect->SetPosition(CarFireEffectPosition());
    mCarFireEffect->SetRotation(mRotation);
    const int32_t layers = mCarFireEffect->GetLayerCount();
    // Both limits are needed, as the stored rates must exist for each layer that is set up.
    for (int32_t i = 0; i < layers && i < static_cast<int32_t>(mEmitterRates.size()); ++i)
    {
        ParticleLayerDesc layer = mCarFireEffect->GetLayer(i)->GetDesc();
        // The rate follows the intensity: a stored rate of 20 gives 10 at intensity 5 and the full
        // 20 at intensity 10. A fire that has just started at 0 emits nothing yet.
        layer.mBirthRate = mEmitterRates[static_cast<size_t>(i)] * mFireIntensity * 0.1f;
        mCarFireEffect->GetLayer(i)->Setup(layer);
    }
}

void EVehicle::ReleaseConnectorHoses()
{
    // The cast yields null for any other equipment and for none at all, and the method then does
    // nothing.
    const auto* connectors = dynamic_cast<const EVFHoseConnectors*>(mEquipment.get());
    EScene* scene = EScene::GetInstance();
    if (connectors == nullptr || scene == nullptr)
        return;
    for (int32_t k = 0; k < EVFHoseConnectors::kConnectorCount; ++k)
    {
        if (!connectors->IsConnectorUsed(k))
            continue;
        if (const EGenericObject* connector = connectors->GetConnector(k))
            scene->RemoveFirehose(connector->GetFirehoseId());
    }
}

// ---- Wreck ----

void EVehicle::SetWrecked(bool wrecked)
{
    // Changes only the mark and, on becoming wrecked, lays the burned spot. The model, the
    // occupants and the actions are handled by BecomeWreck and Explode, which do not go through
    // this method.
    if ((mDestroyed != 0) == wrecked)
        return;
    mDestroyed = wrecked ? 1 : 0;
    if (wrecked)
        LayBurnedSpot();
}

void EVehicle::LayBurnedSpot()
{
    EScene* scene = EScene::GetInstance();
    if (mPrototype == nullptr || !mPrototype->mDirtSpot || scene == nullptr)
        return;
    auto spot = std::make_unique<EBurnedSpot>();
    // The spot grows with the vehicle: a radius of 200 gives 280. Ownership then passes to the
    // scene's list.
    spot->Place(this, mPosition, GetRadius2D() * kBurnedSpotScale, kBurnedSpotLifetime, false);
    scene->GetBurnedSpots().push_back(std::move(spot));
}

// The common first part of BecomeWreck and Explode: takes the vehicle out of the scene's slots and
// selection and out of the interface, then ends its fire.
void EVehicle::BeginDestruction()
{
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
    {
        scene->ReleaseVehicleSlot(this, false);
        scene->DeselectAll(this);
    }
    ObjectHooks& hooks = GetObjectHooks();
    // Hooks may be unset, so both are tested before use. The info object is cleared only if it is
    // this vehicle; another object's display stays.
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == this)
        hooks.setInfoObject(nullptr, true);

    // Set before the rest of the destruction, so that damage or an explosion reaching this vehicle
    // meanwhile is turned away by the tests on mDestroyed.
    mDestroyed = 1;
    // the interface forgets the vehicle: no longer followed, out of the
    // unit lists
    if (hooks.releaseObject)
        hooks.releaseObject(this);
    if (GetFunctionType() == kHoseConnectorType)
        ReleaseConnectorHoses();
    mEnergy = 0.0f;
    StopCarFire();
}

void EVehicle::LoadWreckModel()
{
    std::string model;
    // mWreck names another prototype, and the model comes from that one. If any step of the lookup
    // fails, the name stays empty and the default wreck model is used below.
    if (const EVehiclePrototype* prototype = VehiclePrototypeOf(mPrototype);
        prototype != nullptr && !prototype->mWreck.IsEmpty())
    {
        EPrototypeManager* manager = EPrototypeManager::GetInstance();
        const EPrototype* wreck = manager != nullptr ? manager->GetPrototype(prototype->mWreck) : nullptr;
        if (wreck != nullptr)
            model = Narrow(wreck->mModelName);
    }

    DropEntity(mEntity);
    kit::Entity* entity = MakeModelEntity(model, mPosition);
    if (entity == nullptr)
        entity = CreateGameEntity(kBLEntityPhysics, mPosition, kDefaultWreckModel, nullptr, nullptr);
    // The entity may still be null here if even the default model failed, so mEntity can be null
    // on a wreck. The animation pointer is reset because the entity it was used with is gone.
    mEntity = entity;
    mCurrentAnimation = nullptr;
    if (entity == nullptr)
        return;
    entity->SetUserData(this);
    if (BaseGameEntity* game = AsGameEntity(entity))
        game->SetOwnerType(GetType());
    entity->SetPosition(mPosition);
    entity->SetRotationMatrix(mRotation);
    entity->SetVisibleBitmask(kWreckVisibleMask);
    entity->SetTraceAccuracy(kWreckTraceAccuracy);
    BindPhysicsBodies(entity);
}

void EVehicle::StartExplosionEffect()
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (particles == nullptr)
        return;
    std::string name = mPrototype != nullptr ? Narrow(mPrototype->mExplosionEmitter) : std::string();
    if (name.empty())
        name = "explosioncar01";
    // An earlier explosion effect is destroyed first, since overwriting the pointer would lose the
    // only handle this method has to it.
    if (mExplosionEffect != nullptr)
        particles->DestroyEffect(mExplosionEffect);
    mExplosionEffect = particles->CreateEffect(name.c_str());
    if (mExplosionEffect == nullptr)
        return;
    mExplosionEffect->SetPosition(kit::Vector(mPosition.x, mPosition.y, GetBoxMax().z, 1.0f));
    mExplosionEffect->SetRotation(mRotation);
}

void EVehicle::ShakeCamera()
{
    // Two separate statements fix the order of the draws. For draws from 0 to 32767 the duration
    // lies between 1 and about 3, the strength between 20 and about 40.
    const int32_t r1 = BLRand();
    const int32_t r2 = BLRand();
    const float seconds = 1.0f + static_cast<float>(r1) / 32767.5f;
    const float strength = 30.0f + 10.0f * (static_cast<float>(r2) / 16383.5f - 1.0f);
    if (EMission* mission = RunningMission())
        mission->GetCutsceneController().ShakeCamera(seconds, strength, true);
}

void EVehicle::StopEverything()
{
    SetCommandable(false, 0);
    ClearActions();
    SetMoving(false);
    SetOnRoute(false);
    AssignPath(nullptr, 1, 0.0f, 0);
}

// Empties all places and takes the persons out of the scene. The callback runs for each person
// before the removal, as the object may be deleted by it.
template <typename Fn>
void EVehicle::RemoveOccupants(Fn&& count)
{
    EScene* scene = EScene::GetInstance();
    for (std::vector<int32_t>* list : {&mTransportPlaces, &mSeats})
    {
        for (size_t i = 0; i < list->size(); ++i)
        {
            const int32_t id = (*list)[i];
            // the entry is cleared also for a person that went already
            (*list)[i] = 0;
            EPerson* person = id != 0 && scene != nullptr ? scene->GetPerson(id) : nullptr;
            if (person == nullptr)
                continue;
            count(*person);
            RemoveFromScene(scene, person);
        }
    }
    // The driver must be looked up before the next two lines: FindDriver needs both the name and
    // the flag that they clear.
    EGenericObject* driver = FindDriver();
    mDriverName = BLWString();
    ClearFlags(kPersonEnclosedFlag);
    // The lookup goes by name, so it can find the vehicle itself, which must not be removed here.
    if (driver == nullptr || driver == this)
        return;
    // An object found by name that is not a person is removed too, but not counted.
    if (EPerson* person = EActor::AsPerson(driver))
        count(*person);
    RemoveFromScene(scene, driver);
}

// Turns the vehicle into a wreck without an explosion: the mission is not asked for permission,
// and there is no effect, blast, sound or hop.
void EVehicle::BecomeWreck()
{
    if (mDestroyed != 0)
        return;
    // The mission hears of it while the model, the equipment and the occupants are still in place.
    if (EMission* mission = RunningMission())
        mission->OnVehicleDestroyed(this);
    BeginDestruction();
    if (mEquipment != nullptr)
        mEquipment->OnDestroyed();

    LoadWreckModel();
    SetFlags(kWreckFlag);
    mBurnStage = 4;
    RefreshRenderEffect();
    ReleaseParts();
    ReleaseDoorMovers();

    EMission* mission = RunningMission();
    RemoveOccupants(
        [mission](EPerson& person)
        {
            const RoleCounters counters = CountersOfRole(person.GetRoleType());
            AddCounters(mission, counters.injuries);
            AddCounters(mission, counters.deaths);
        });

    StopEverything();
    SetTransformAndPlace(mPosition, mRotation);
}

// ---- Explosion ----

bool EVehicle::Explode()
{
    EMission* mission = RunningMission();
    // The mission can refuse, and a vehicle already destroyed refuses as well. Nothing has been
    // changed at this point, so the caller may ask again later.
    if ((mission != nullptr && !mission->CanExplode(this)) || mDestroyed != 0)
        return false;
    QOR::Game* game = RunningGame();
    if (game != nullptr && game->IsServing())
        game->QueueEventToClients(new MPExplodeVehicleEvent(GetId()));
    if (game != nullptr && game->IsClient())
        return ExplodeReplica();

    if (mission != nullptr)
        mission->OnVehicleDestroyed(this);
    // Read before the model is replaced and used at the end for the camera shake.
    const bool visible = IsOnVisibleCell();
    BeginDestruction();
    if (mEquipment != nullptr)
        mEquipment->OnDestroyed();

    StartExplosionEffect();
    LoadWreckModel();
    SetFlags(kWreckFlag);
    mBurnStage = 4;
    RefreshRenderEffect();
    ReleaseParts();
    ReleaseDoorMovers();

    // the occupants: injured, then killed, each once, with the statistics
    const bool civil = IsCivilVehicle();
    const bool singlePlayer = !InFreeplay() && !InNetworkGame();
    RemoveOccupants(
        [civil, singlePlayer](EPerson& person)
        {
            EMission* mission = RunningMission();
            const int32_t role = person.GetRoleType();
            const RoleCounters counters = CountersOfRole(role);
            // The two tests run one after the other: a healthy squad member adds to the injury and
            // the death counters, an injured one only to the deaths, a dead one to neither.
            if (person.mLifeState == kPersonHealthy)
            {
                if (mission != nullptr)
                    mission->OnPersonInjured(&person);
                AddCounters(mission, counters.injuries);
                // the last free gangster caught in its car: the police
                // vehicles holding gangsters go home
                if (role == kPersonRoleGangster && singlePlayer && civil && mission != nullptr &&
                    mission->GetCounter("Gangsters NotInCar") <= 1)
                    mission->ReturnLoadedVehiclesToBase(1);
            }
            if (person.mLifeState != kPersonDead)
            {
                if (mission != nullptr)
                    mission->OnPersonDied(&person);
                AddCounters(mission, counters.deaths);
            }
        });

    StopEverything();
    // Called directly, because BeginDestruction has already set mDestroyed and SetWrecked(true)
    // would return without laying the spot.
    LayBurnedSpot();
    if (RunningGame() != nullptr && mOnlookersOnHurt)
        CreateWaitingPoint();

    StartHop();
    // Without this IsBurning would go on reporting the wreck as burning.
    mDefect = 0;
    SetTransformAndPlace(mPosition, mRotation);

    if (mFireObject != nullptr)
    {
        // The blast takes its values from the fire object's material, so a vehicle without a fire
        // object or a material record explodes without one.
        if (const EMaterial* material = mFireObject->GetMaterialRecord())
            ApplyBlast(*material);
    }

    // Picks one of three samples. For draws from 0 to 32767 the divisor is slightly larger than
    // the highest draw, so the scaled value stays below 3 and the number runs from 1 to 3.
    BLString sound;
    sound.Format("mod:Audio/FX/destruction/explosion0%i.wav",
                 1 + static_cast<int32_t>(3.0f * static_cast<float>(BLRand()) / 32767.5f));
    if (EGameSound* sounds = EGameSound::GetInstance())
        sounds->PlaySample3D(BLWString(sound.GetText()), mPosition.x, mPosition.y, mPosition.z, false);

    if (visible)
        ShakeCamera();

    // a vehicle on a transporter takes the transporter with it
    if (EGenericObject* container = GetContainer(); container != nullptr && container != this)
        container->Explode();
    return true;
}

// The form of the explosion that Explode uses on a client. It changes the model and shows the
// effects but leaves out the occupants, the counters and the blast, and it shuts the equipment
// down with Deinit instead of OnDestroyed.
bool EVehicle::ExplodeReplica()
{
    if (mDestroyed != 0)
        return false;
    const bool visible = IsOnVisibleCell();
    mDestroyed = 1;
    if (const auto& release = GetObjectHooks().releaseObject)
        release(this);
    mEnergy = 0.0f;
    StopCarFire();
    if (mEquipment != nullptr)
        mEquipment->Deinit();
    StartExplosionEffect();
    LoadWreckModel();
    mBurnStage = 4;
    RefreshRenderEffect();
    ReleaseParts();
    ReleaseDoorMovers();
    SetCommandable(false, 0);
    StartHop();
    SetMoving(false);
    SetOnRoute(false);
    mDefect = 0;
    SetTransformAndPlace(mPosition, mRotation);
    if (visible)
        ShakeCamera();
    LayBurnedSpot();
    return true;
}

// ---- Removal ----

void EVehicle::OnDestroyed()
{
    EScene* scene = EScene::GetInstance();
    for (int32_t& id : mSeats)
    {
        // The place is emptied before the person is notified, so nothing called from there finds
        // the person still in this vehicle. Crew members earn no score, unlike the transported
        // persons below.
        const int32_t personId = id;
        id = 0;
        EPerson* person = personId != 0 && scene != nullptr ? scene->GetPerson(personId) : nullptr;
        if (person == nullptr)
            continue;
        person->OnDestroyed();
        RemoveFromScene(scene, person);
    }

    QOR::Game* game = RunningGame();
    EMission* mission = RunningMission();
    const int32_t type = GetFunctionType();
    for (int32_t& id : mTransportPlaces)
    {
        const int32_t personId = id;
        id = 0;
        EPerson* person = personId != 0 && scene != nullptr ? scene->GetPerson(personId) : nullptr;
        if (person == nullptr)
            continue;
        const int32_t role = person->GetRoleType();
        bool dead = false;
        // an ambulance delivers patients who were about to die as dead
        if (mission != nullptr && person->mLifeState > kPersonHealthy && person->mLife > 0.0f &&
            IsAmbulanceType(type) && person->mLife < kAmbulanceLifeShare * person->mMaxLife)
        {
            if (const char* counter = DeliveredDeathCounter(role))
                mission->AddToCounter(counter, 1);
            dead = true;
        }
        if (game != nullptr && game->IsHost() && type != kNoScoreType)
        {
            // Chooses the score from the person's state and role. A healthy gangster scores like
            // an injured one, while a healthy person of any other role scores nothing.
            const bool gangster = role == kPersonRoleGangster;
            if (dead || person->mLifeState == kPersonDead)
                AddScore(game, mOwner, gangster ? kScoreDeadGangsterDelivered : kScoreDeadDelivered);
            else if (person->mLifeState > kPersonHealthy)
                AddScore(game, mOwner, gangster ? kScoreGangsterDelivered : kScoreInjuredDelivered);
            else if (gangster)
                AddScore(game, mOwner, kScoreGangsterDelivered);
        }
        person->OnDestroyed();
        RemoveFromScene(scene, person);
    }

    // The base class comes last, when both lists of places hold only zeros.
    EGenericObject::OnDestroyed();
}
