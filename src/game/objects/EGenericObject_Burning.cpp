// The generic object's side of fire: the burning state and its statistics,
// heat handed on to the fire objects, fire queries and ignition, the burn
// stages with their models, charred look and fuel cuts, explosions, the
// fire signal of open houses, destruction and the terrain per stage.

#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/EGroundSpots.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/ConfigManager.h"
#include "platform/kit/KitEntity.h"
#include "render/GameEntities.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The heat kinds that act on the object's fire objects.
constexpr int32_t kHeatHit = 2;
constexpr int32_t kHeatAllFires = 3;
constexpr int32_t kHeatOutsideFires = 7;
constexpr int32_t kHeatInsideFires = 8;
constexpr int32_t kHeatBlow = 10;
// Seconds the heat bar stays up after the object was cooled.
constexpr int32_t kHeatBarSeconds = 10;
// The blast-force sum from which the heavy explosion sounds play.
constexpr float kHeavyExplosion = 9000.0f;
// Seconds a burned spot lies on the ground.
constexpr float kBurnedSpotLifetime = 180.0f;
// Score category of a vehicle destroyed inside another object.
constexpr int32_t kScoreDestroyedVehicle = 9;

// The statistics counter of a burning object of the type; null for types
// that keep none.
const char* BurningCounter(int32_t type)
{
    // Both house types share one counter. SetBurning skips the statistics when this returns null.
    if (type == kActorObject)
        return "Burning Objects";
    if (type == kActorHouse || type == kActorOpenHouse)
        return "Burning Houses";
    return nullptr;
}

float RelativeTemperature(const EFireObject& fire)
{
    const EMaterial* material = fire.GetMaterialRecord();
    // The limit guards the division for materials without a usable maximum. A fire at 300 with a
    // maximum of 600 gives 0.5.
    if (material == nullptr || material->mMaxTemperature < 0.001f)
        return 0.0f;
    return fire.GetTemperature() / material->mMaxTemperature;
}

// The prototype's model of a stage; null for a stage without one.
const BLWString* StageModel(const EPrototype& prototype, int32_t stage)
{
    // The stages are 1, 2 and 4; a value such as 3 has no model and yields null.
    switch (stage)
    {
    case 1:
        return &prototype.mModelName;
    case 2:
        return &prototype.mHalfBurnedModelName;
    case 4:
        return &prototype.mFullBurnedModelName;
    default:
        return nullptr;
    }
}

EGenericObject* FindObject(EScene* scene, int32_t id)
{
    if (scene == nullptr)
        return nullptr;
    // The type check is what makes the downcast valid. An id that no longer resolves, or belongs
    // to another kind of actor, gives null, so callers can keep ids across removals.
    EActor* actor = scene->GetActor(id);
    return actor != nullptr && IsGenericActorType(actor->GetType()) ? static_cast<EGenericObject*>(actor)
                                                                    : nullptr;
}

} // namespace

// ---- Burning state ----

void EGenericObject::SetBurning(bool burning)
{
    // Repeated calls with the same state end here. This keeps the mission's counter balanced: one
    // is added at the start of burning and one taken off at its end.
    if (burning == mBurning)
        return;
    // The mission is told before mBurning changes, so a handler that asks the object still sees
    // the previous state.
    if (EMission* mission = RunningMission())
        burning ? mission->OnObjectStartsBurning(this) : mission->OnObjectStopsBurning(this);
    mBurning = burning;
    if (!burning)
        mAverageFireTemperature = 0.0f;
    const char* counter = BurningCounter(mType);
    // The mission is fetched again after the callback rather than reusing the pointer from before
    // it.
    EMission* mission = RunningMission();
    if (counter != nullptr && mission != nullptr)
        mission->AddToCounter(counter, burning ? 1 : -1);
}

void EGenericObject::UpdateBurning()
{
    // The state is derived from the fire objects, so it also falls back to false once the last of
    // them goes out.
    SetBurning(HasBurningFireObject());
}

bool EGenericObject::HasBurningFireObject() const
{
    for (EActor* actor : mFireObjects)
    {
        // The list holds plain actors; an entry that is not a fire object converts to null and is
        // skipped. The same pattern recurs in the loops below.
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsActive() && fire->IsFireBurning())
            return true;
    }
    return false;
}

bool EGenericObject::IsBurningInside() const
{
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsActive() && fire->IsFireBurning() && fire->IsInHouse())
            return true;
    }
    return false;
}

bool EGenericObject::IsBurningOutside() const
{
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsActive() && fire->IsFireBurning() && !fire->IsInHouse())
            return true;
    }
    return false;
}

bool EGenericObject::HasActiveFireObjects() const
{
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsActive())
            return true;
    }
    return false;
}

// ---- Heat ----

void EGenericObject::AddHeat(int32_t kind, float amount, EActor* source)
{
    // The three fire kinds work outside the map bounds too; every other kind is dropped there
    // before the mission hears of it.
    if (kind != kHeatAllFires && kind != kHeatOutsideFires && kind != kHeatInsideFires &&
        !IsInsideMapBounds())
        return;
    if (EMission* mission = RunningMission())
        mission->OnObjectDamaged(this, source, kind);
    // A negative amount is cooling. It brings up the heat bar just while the object burns.
    if (amount < 0.0f && IsBurning())
        mHeatBarTime = kHeatBarSeconds;

    // the amounts are per second: each fire object takes one tick's share,
    // scaled by the controller's factor
    const QOR::Game* game = RunningGame();
    const float factor = TickSeconds() * (game != nullptr ? game->GetHeatFactor() : 1.0f);
    switch (kind)
    {
    case kHeatHit:
    case kHeatBlow:
        // Hits and blows leave a mark and pass no heat to the fire objects.
        mHitFlag = true;
        break;
    case kHeatAllFires:
    {
        // An empty list must stop here, because the share below divides by its size.
        if (mFireObjects.empty())
            break;
        // The divisor counts the whole list, burning or not. With an amount of 100 and four fire
        // objects, a burning one receives 25 while one not yet burning receives the full 100.
        const float share = amount / static_cast<float>(mFireObjects.size());
        // the fire objects may register themselves while taking the heat
        const std::vector<EActor*> fires = mFireObjects;
        for (EActor* actor : fires)
        {
            if (EFireObject* fire = EActor::AsFireObject(actor))
                fire->AddHeat(fire->IsFireBurning() ? share : amount, factor, nullptr);
        }
        break;
    }
    case kHeatOutsideFires:
    case kHeatInsideFires:
    {
        // Inside and outside heat differ only in which fire objects they reach. Here the amount is
        // not divided: each match takes it whole.
        const bool inside = kind == kHeatInsideFires;
        const std::vector<EActor*> fires = mFireObjects;
        for (EActor* actor : fires)
        {
            EFireObject* fire = EActor::AsFireObject(actor);
            if (fire != nullptr && fire->IsInHouse() == inside)
                fire->AddHeat(amount, factor, nullptr);
        }
        break;
    }
    default:
        break;
    }
}

float EGenericObject::GetMaxFireTemperature() const
{
    // The result is a fraction of the material's maximum, not a temperature, so fires of different
    // materials can be compared. Without an active fire object it is 0.
    float highest = 0.0f;
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsActive())
            highest = std::max(highest, RelativeTemperature(*fire));
    }
    return highest;
}

bool EGenericObject::IsHeating() const
{
    const QOR::Game* game = RunningGame();
    // On a client replica the stored value stands and the local fire objects are not consulted.
    // Elsewhere it is worked out again on each call and stored, which is why this const method
    // writes a member.
    if (game != nullptr && IsClientReplicaGameType(game->GetGameType()))
        return mHeating;
    mHeating = false;
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsActive() && fire->GetHeatInput() > 0.0f)
            mHeating = true;
    }
    return mHeating;
}

// ---- Ignition and queries by name or id ----

void EGenericObject::ReigniteFireObjects()
{
    // The loop walks a copy, so it stays valid if igniting alters the list of fire objects.
    const std::vector<EActor*> fires = mFireObjects;
    for (EActor* actor : fires)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        // Burned-out fire objects have no fuel left and stay out; those already burning are not
        // ignited a second time.
        if (fire != nullptr && fire->GetFuel() > 0.0f && !fire->IsFireBurning())
            fire->Ignite();
    }
}

void EGenericObject::IgniteFireObjectsByName(const char* name)
{
    if (name == nullptr)
        return;
    const BLString wanted(name);
    const std::vector<EActor*> fires = mFireObjects;
    for (EActor* actor : fires)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        // Every fire object of that name is ignited, and unlike ReigniteFireObjects this does not
        // look at the fuel.
        if (fire != nullptr && fire->GetName().ToNarrow() == wanted)
            fire->Ignite();
    }
}

void EGenericObject::IgniteFireObjectsByWideName(const char16_t* name)
{
    if (name == nullptr)
        return;
    const BLWString wanted(name);
    const std::vector<EActor*> fires = mFireObjects;
    for (EActor* actor : fires)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->GetName() == wanted)
            fire->Ignite();
    }
}

void EGenericObject::IgniteFireObjectById(int32_t fireId)
{
    // No copy is needed here: the method returns right after igniting the first match and never
    // continues the walk.
    for (EActor* actor : mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->GetFireChildId() == fireId)
        {
            fire->Ignite();
            return;
        }
    }
}

bool EGenericObject::IsFireObjectBurningByName(const char* name) const
{
    if (name == nullptr)
        return false;
    const BLString wanted(name);
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsFireBurning() && fire->GetName().ToNarrow() == wanted)
            return true;
    }
    return false;
}

bool EGenericObject::IsFireObjectBurningByWideName(const char16_t* name) const
{
    if (name == nullptr)
        return false;
    const BLWString wanted(name);
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsFireBurning() && fire->GetName() == wanted)
            return true;
    }
    return false;
}

bool EGenericObject::IsFireObjectBurningById(int32_t fireId) const
{
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        // The first fire object with the id decides the answer, even if it is not burning.
        if (fire != nullptr && fire->GetFireChildId() == fireId)
            return fire->IsFireBurning();
    }
    return false;
}

// ---- Burn stages ----

void EGenericObject::SetBurnStage(int32_t stage, uint8_t force)
{
    // Force does two things: it lets the present stage be applied again, and further down it lets
    // CharAndCutFuel touch the fire objects.
    if (stage == mBurnStage && force == 0)
        return;
    ApplyBurnStage(stage, force, false);
}

void EGenericObject::ApplyBurnStage(int32_t stage, uint8_t force, bool reapply)
{
    if (mPrototype != nullptr && mPrototype->IsParticle())
        return;
    EScene* scene = EScene::GetInstance();
    // The object leaves the grid before its model is exchanged and is inserted again at the very
    // end, when the new entity is in place.
    if (scene != nullptr)
        scene->GetGrid().RemoveActor(this, true);
    // The running animation belongs to the entity that may be replaced below, so it is stopped
    // first. The default animation is restarted only in the branch that sets up a stage entity.
    PlayAnimation(BLString("none"), 1, 0, 0);
    mBurnStage = stage;

    const BLWString* model = mPrototype != nullptr ? StageModel(*mPrototype, stage) : nullptr;
    // The ground spot and the injuries are one-time effects of burning down. With reapply set, the
    // stage is shown without causing them again.
    if (stage == 4 && mPrototype != nullptr && !reapply)
    {
        if (mPrototype->mDirtSpot && scene != nullptr)
        {
            auto spot = std::make_unique<EBurnedSpot>();
            // the spot picks its own texture; the prototype's only says
            // whether it names one
            spot->Place(this, mPosition, GetRadius2D(), kBurnedSpotLifetime,
                        !mPrototype->mDirtSpotTexture.IsEmpty());
            // Ownership of the spot passes to the scene's list; the local pointer is empty
            // afterwards.
            scene->GetBurnedSpots().push_back(std::move(spot));
        }
        if (mType == kActorOpenHouse)
            InjureOpenHouseOccupants();
    }

    if (mPrototype == nullptr)
    {
        // nothing to show a stage with: only the look and the fuel
        CharAndCutFuel(stage, force);
        BuildRenderEffect();
    }
    else if ((stage == 2 || stage == 4) && (model == nullptr || model->IsEmpty()))
    {
        // no model of its own: the present one is charred
        CreateLights();
        // The old child entities are removed before the child models are updated for the new
        // stage. The branch below keeps the same order.
        RemoveChildEntities();
        UpdateChildModels();
        if (stage == 4)
            RefreshRenderEffect();
        CharAndCutFuel(stage, force);
        BuildRenderEffect();
    }
    else
    {
        // Stage 1 always takes this path, even with an empty model name, and a stage outside 1, 2
        // and 4 passes null.
        SetUpStageEntity(model);
        if (mEntity != nullptr)
        {
            // The stage entity has to be given the object's place and rotation, which are kept in
            // the object itself.
            mEntity->SetPosition(mPosition);
            mEntity->SetRotationMatrix(mRotation);
        }
        CreateLights();
        RemoveChildEntities();
        UpdateChildModels();
        if (stage == 1 || stage == 2 || stage == 4)
            CharAndCutFuel(stage, force);
        BuildRenderEffect();
        StartDefaultAnimation();
        // Particle emitters get no physics bodies, and setting up the stage may leave no entity at
        // all, hence both tests.
        if (mEntity != nullptr && AsEmitter(mEntity) == nullptr)
            BindPhysicsBodies(mEntity);
        if (BaseGameEntity* game = AsGameEntity(mEntity))
            game->SetCastShadows(mPrototype->mCastShadow);
        BuildRenderEffect();
    }

    if (DetailLevel() > 0 && k7_fakeshadow.GetBool() && mPrototype != nullptr && mPrototype->mFakeShadow &&
        !mPrototype->IsParticle())
        UpdateGroundShadow(1.0f);
    if (scene != nullptr && mPrototype != nullptr && mPrototype->mGridMember)
        scene->GetGrid().InsertActor(this);
}

void EGenericObject::CharAndCutFuel(int32_t stage, uint8_t force)
{
    switch (stage)
    {
    case 1:
        mCharAmount = 0.0f;
        break;
    case 2:
        mCharAmount = 0.4f;
        break;
    case 4:
        mCharAmount = 0.8f;
        break;
    default:
        // An unknown stage changes neither the look nor the fuel.
        return;
    }
    // The charred look follows every stage change, but the fire objects are touched only when the
    // stage is forced.
    if (force == 0)
        return;
    for (EActor* actor : mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr)
            continue;
        // Stage 1 puts the fires out and keeps their fuel. Stage 2 halves what is left, so 80
        // becomes 40, and forcing it again gives 20. Stage 4 leaves nothing to burn.
        if (stage == 1)
            fire->SetIntensity(0.0f);
        else if (stage == 2)
            fire->SetFuel(fire->GetFuel() * 0.5f);
        else
            fire->SetFuel(0.0f);
    }
}

void EGenericObject::InjureOpenHouseOccupants()
{
    EScene* scene = EScene::GetInstance();
    // an injury may move the person: walk a copy
    const std::vector<int32_t> occupants = mOccupantIds;
    for (int32_t id : occupants)
    {
        // Each id is looked up at its turn, so an occupant removed by an earlier injury is skipped
        // instead of being reached through a stale pointer.
        EGenericObject* object = FindObject(scene, id);
        if (object == nullptr || object->GetType() != kActorPerson)
            continue;
        auto* person = static_cast<EPerson*>(object);
        const int32_t role = person->GetRoleType();
        // Carried persons are spared. The life state comparison relies on the order of the states:
        // anyone at kPersonInjured or beyond is not injured again.
        if ((role == kPersonRoleCivilian || role == kPersonRoleAnimal) && !person->IsCarried() &&
            person->mLifeState < kPersonInjured)
            person->Injure(kDamageFire, true, -1);
    }
}

// ---- Explosion ----

BLWString EGenericObject::GetExplosionSound(float blastForceSum, int32_t draw)
{
    // The draw is scaled to an index. A draw of 16384 gives about 1.5, cut to 1, and below the
    // heavy limit that selects explosion02.
    const int32_t i = static_cast<int32_t>(static_cast<float>(draw) / 32767.0f * 3.0f);
    if (blastForceSum < kHeavyExplosion)
    {
        BLString name;
        name.Format("mod:Audio/FX/destruction/explosion0%i.wav", i + 1);
        return BLWString(name.GetText());
    }
    return BLWString(i > 2 ? u"mod:Audio/FX/destruction/explosion05.wav"
                           : u"mod:Audio/FX/destruction/explosion06.wav");
}

bool EGenericObject::Explode()
{
    EMission* mission = RunningMission();
    // The mission may refuse. This comes before any change, so a refused object stays exactly as
    // it was.
    if (mission != nullptr && !mission->CanExplode(this))
        return false;
    EScene* scene = EScene::GetInstance();
    if (mSelectionMask != 0 && scene != nullptr)
        scene->DeselectAll(this);
    DeleteLights();

    float blastForces = 0.0f;
    // ApplyBlast may reach other objects and alter the list, so a copy is walked.
    const std::vector<EActor*> fires = mFireObjects;
    for (EActor* actor : fires)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr)
            continue;
        const EMaterial* material = fire->GetMaterialRecord();
        // The sum includes materials that don't explode, and it serves only to choose the sound.
        // Two fires of 5000 make 10000, which is past the limit of 9000 and sounds heavy.
        if (material != nullptr)
            blastForces += material->mBlastForce;
        if (material != nullptr && material->mExplodes)
            ApplyBlast(*material);
        else
            fire->SetFuel(0.0f);
    }

    // Without force, an object already at stage 4 does not go through the stage again, and
    // CharAndCutFuel leaves the fuel to the loop above.
    SetBurnStage(4, 0);
    // The mission is fetched anew, since the blasts and the stage change have run in between. It
    // hears of the burning down after the stage was applied.
    if ((mission = RunningMission()) != nullptr)
        mission->OnObjectBurnedDown(this);

    const BLWString sound = GetExplosionSound(blastForces, BLRand());
    if (EGameSound* sounds = EGameSound::GetInstance())
        sounds->PlaySample3D(sound, mPosition.x, mPosition.y, mPosition.z, false);
    return true;
}

// ---- Fire signal ----

void EGenericObject::SetFireSignal(bool on)
{
    // Asking for the state the signal already has does nothing, so the children are switched only
    // on a real change.
    if (mType != kActorOpenHouse || mPrototype == nullptr || (mFireSignal != 0) == on)
        return;
    for (const auto& child : mPrototype->GetChildren())
    {
        if (child == nullptr || !(child->mName == BLWString(u"FireSignal")))
            continue;
        const EPrototype* childPrototype = child->GetPrototype();
        // A child of that name is switched only if its prototype is a particle effect; several
        // such children are switched together.
        if (childPrototype != nullptr && childPrototype->IsParticle())
            SetChildEnabledById(child->mId, on);
    }
    mFireSignal = on ? 1 : 0;
}

// ---- Destruction ----

void EGenericObject::OnDestroyed()
{
    // The hook is optional and runs first, while the contained objects and the carried person are
    // still in place.
    if (const auto& release = GetObjectHooks().releaseObject)
        release(this);

    EScene* scene = EScene::GetInstance();
    QOR::Game* game = RunningGame();
    // each removal unloads the object from this one: walk a copy
    const std::vector<int32_t> contained = mContainedIds;
    for (int32_t id : contained)
    {
        EGenericObject* object = FindObject(scene, id);
        if (object == nullptr)
            continue;
        // The call recurses, so nested contents are destroyed from the inside out. The object must
        // be told before RemoveActor, after which its pointer is not used again.
        object->OnDestroyed();
        if (game != nullptr && game->IsHost() && object->GetType() == kActorVehicle)
        {
            // The score goes to the owner of this object, not of the vehicle inside it, and only
            // the host awards it.
            if (EPlayerInfo* player = game->GetPlayerSlot(mOwner))
                player->AddScore(kScoreDestroyedVehicle);
        }
        scene->RemoveActor(object);
    }
    // This also drops ids that no longer led to an object.
    mContainedIds.clear();

    if (EGenericObject* carried = FindObject(scene, mCarriedPersonId))
    {
        const EGenericObject* vehicle = GetContainer();
        // A carried person riding in the same vehicle as the carrier is left alone here and keeps
        // its link. In any other case it is destroyed along with the carrier.
        const bool sameVehicle =
            vehicle != nullptr && vehicle->GetType() == kActorVehicle && carried->GetContainer() == vehicle;
        if (!sameVehicle)
        {
            carried->OnDestroyed();
            scene->RemoveActor(carried);
            mCarriedPersonId = -1;
        }
    }

    if (EMission* mission = RunningMission())
        mission->OnObjectDestroyed(this);
    // The vehicle's slot is released last, after the mission has been told of the loss.
    if (mType == kActorVehicle && scene != nullptr)
        scene->ReleaseVehicleSlot(static_cast<EVehicle*>(this), false);
}

// ---- Terrain per stage ----

float EGenericObject::GetTerrainSpeedFactor(const EGenericObject* mover) const
{
    // An object that is no terrain area does not affect movement, hence the neutral 1. For an area
    // without a terrain type, or without a mover, the factor is 0.
    if (!mTerrainArea)
        return 1.0f;
    // only the three stages have a terrain type
    const bool stage = mBurnStage == 1 || mBurnStage == 2 || mBurnStage == 4;
    const ETerrainType* terrain = stage ? GetCurrentTerrainType() : nullptr;
    if (terrain == nullptr || mover == nullptr)
        return 0.0f;
    return terrain->GetValue(mover->GetTerrainClass());
}

float EGenericObject::GetTerrainValue(int32_t index) const
{
    const bool stage = mBurnStage == 1 || mBurnStage == 2 || mBurnStage == 4;
    // Unlike the speed factor, this does not ask whether the object is a terrain area; a stage
    // without terrain gives 0.
    const ETerrainType* terrain = stage ? GetCurrentTerrainType() : nullptr;
    return terrain != nullptr ? terrain->GetValue(index) : 0.0f;
}

void EGenericObject::SetInGrid(bool inGrid)
{
    // The flag prevents a second insertion or removal. It is updated even without a scene, in
    // which case the grid is left untouched.
    if (inGrid == mInGrid)
        return;
    mInGrid = inGrid;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    if (inGrid)
        scene->GetGrid().InsertActor(this);
    else
        scene->GetGrid().RemoveActor(this, true);
}

EFireObject* EGenericObject::MakeOwnFireObject(const char* material)
{
    EScene* scene = EScene::GetInstance();
    // Nothing is made while actors are being restored or when the object already has its own fire
    // object. Null therefore also means that none was needed, and callers can't take it as a
    // failure.
    if (RunningGame() == nullptr || scene == nullptr || scene->IsRestoringActors() || mCreationFlag != 0 ||
        GetOwnFireObject() != nullptr)
        return nullptr;
    EFireObject* fire = EActor::AsFireObject(scene->CreateFireObject(true));
    if (fire == nullptr)
        return nullptr;
    fire->SetOwner(this);
    // The object is both the owner and the receiver of the heat.
    fire->SetHeatReceiver(this);
    // A null material is passed on as an empty name.
    fire->SetMaterial(material != nullptr ? material : "");
    fire->SetTransform(mPosition, mRotation);
    return fire;
}
