// The vehicle's construction, common set-up, destruction, per-frame update
// and physics overrides.

#include "game/vehicles/EVehicle.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaterJet.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EGameSound.h"
#include "game/world/EFireObject.h"
#include "game/world/EScreenMask.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitProfiling.h"
#include "render/CoreTime.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>

namespace
{

// The companion fire object's radii per unit of the vehicle's 2-D radius.
constexpr float kFireOuterRadiusFactor = 3.2f;
constexpr float kFireInnerRadiusFactor = 0.9f;
constexpr float kVehicleEnergy = 5000.0f;

// The vehicle prototype behind a prototype of the vehicle kind; null for
// other kinds and for a plain prototype that only carries the kind.
const EVehiclePrototype* VehiclePrototypeOf(const EPrototype* prototype)
{
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypeVehicle)
        return nullptr;
    return dynamic_cast<const EVehiclePrototype*>(prototype);
}

void ReturnEffect(ParticleEffect*& effect)
{
    if (effect == nullptr)
        return;
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyEffect(effect);
    effect = nullptr;
}

void DropPartEntities(EGenericObject::ChildModelMap& parts)
{
    for (auto& [key, part] : parts)
    {
        (void)key;
        if (part.mEntity == nullptr)
            continue;
        part.mEntity->SetUserData(nullptr);
        if (BaseGameEntity* entity = AsGameEntity(part.mEntity))
            entity->SetOwnerEntity(nullptr);
        kit::GetGame().RemoveEntity(part.mEntity);
        part.mEntity = nullptr;
    }
    parts.clear();
}

// Takes an actor the vehicle brought into the scene out of it; in the
// editor the scene leaves the deleting to the caller.
void RemoveFromScene(EScene* scene, EActor* actor)
{
    if (scene == nullptr || actor == nullptr)
        return;
    scene->RemoveActor(actor);
    if (IsEditorMode())
        delete actor;
}

} // namespace

EVehicle::EVehicle(EPrototype* prototype, uint8_t creationFlag)
    : EGenericObject(kActorVehicle, prototype, creationFlag)
{
    InitVehicle();
}

EVehicle::~EVehicle()
{
    mEquipment.reset();

    // the car fire and the explosion give their effects back
    ReturnEffect(mCarFireEffect);
    mCarFireActive = 0;
    mFireIntensity = 0.0f;
    ReturnEffect(mExplosionEffect);

    delete mEnergyBar;
    mEnergyBar = nullptr;
    delete mEnergyBarFrame;
    mEnergyBarFrame = nullptr;
    for (EScreenMask*& icon : mNumberIcons)
    {
        delete icon;
        icon = nullptr;
    }

    EScene* scene = EScene::GetInstance();
    if (mFireObject != nullptr)
    {
        // the fire object must not reach back into this vehicle, also when
        // it stays (a shadow copy names the vehicle's fire object without
        // owning it)
        EFireObject* fire = mFireObject;
        mFireObject = nullptr;
        if (fire->GetOwner() == this)
            fire->SetOwner(nullptr);
        if (fire->GetHeatReceiver() == this)
            fire->SetHeatReceiver(nullptr);
        if (!IsNetCopy())
            RemoveFromScene(scene, fire);
    }

    // a shadow copy kept for the network deltas shares its persons and
    // sounds with the vehicle it copies: it removes nothing
    if (!IsNetCopy())
    {
        if (mTrainSound >= 0)
        {
            if (EGameSound* sound = EGameSound::GetInstance())
                sound->StopSampleLocal(mTrainSound);
        }
        if (HasFlags(1) && !mDriverName.IsEmpty())
        {
            EGenericObject* driver = FindDriver();
            mDriverName = BLWString();
            mFlags &= ~1u;
            if (driver != this)
                RemoveFromScene(scene, driver);
        }
        // identifiers, looked up one by one: a person that went already is
        // passed over
        std::vector<int32_t> persons(mSeats);
        persons.insert(persons.end(), mTransportPlaces.begin(), mTransportPlaces.end());
        mSeats.assign(mSeats.size(), 0);
        mTransportPlaces.assign(mTransportPlaces.size(), 0);
        for (int32_t id : persons)
        {
            EGenericObject* person = id != 0 && scene != nullptr ? scene->GetGenericObject(id) : nullptr;
            if (person != this)
                RemoveFromScene(scene, person);
        }
    }

    DropPartEntities(mDoorParts);
    DropPartEntities(mWheelParts);
    DropPartEntities(mSuperstructureParts);
    mDoorMovers.clear();
}

void EVehicle::InitVehicle()
{
    const EVehiclePrototype* prototype = VehiclePrototypeOf(mPrototype);

    // 1. siren, slot and speed
    mSirenSoundFile = BLWString();
    SetPlayerUnit(true);
    SetMoveSpeed(kDefaultVehicleSpeed);
    mBaseSlot = -1;

    // 2. the prototype fills only counts the map left at 0
    if (prototype != nullptr)
    {
        if (mNumSeats == 0)
            mNumSeats = prototype->mPassengerCount;
        if (mNumTransportPlaces == 0)
            mNumTransportPlaces = prototype->mTransportCount;
        mSmoke = prototype->mSmokeLevelDuration;
    }

    // 3. every seat and place free
    mSeats.assign(static_cast<size_t>(std::max(mNumSeats, 0)), 0);
    mTransportPlaces.assign(static_cast<size_t>(std::max(mNumTransportPlaces, 0)), 0);

    // 4. energy and wreck state
    mEnergy = kVehicleEnergy;
    mMaxEnergy = kVehicleEnergy;
    mShotResistance = prototype != nullptr ? prototype->mShotResistance : 0.0f;
    mDestroyed = 0;
    // a new vehicle has no fire object yet; one that runs the set-up again
    // keeps its companion linked, so that the destructor still removes it
    mRocking = 0;

    // 5. a new vehicle starts with every light off
    mLightsOff = 0;
    SetLightsOff(true);

    // 6. the equipment: the base object, then the prototype's type (a set-up
    // run again drops the number icons it had)
    for (EScreenMask*& icon : mNumberIcons)
    {
        delete icon;
        icon = nullptr;
    }
    mEquipment = std::make_unique<EVehicleFunction>(this, 0);
    if (prototype != nullptr)
        SetFunctionType(prototype->mTaskType);

    // 7. civil vehicles take no commands
    mCommandable = !IsCivilVehicle();

    // 8. effects, hop, car fire, siren, wheels, status bar, repair
    mCarFireEffect = nullptr;
    mExplosionEffect = nullptr;
    mHopBaseZ = 0.0f;
    mHopTime = 0.0f;
    mHopping = 0;
    mCarFireActive = 0;
    mDefect = 0;
    mSirenSound = -1;
    mSirenTime = 0.0f;
    mWheelSpinPosY = kit::Matrix3();
    mWheelSpinNegY = kit::Matrix3();
    delete mEnergyBar;
    mEnergyBar = nullptr;
    delete mEnergyBarFrame;
    mEnergyBarFrame = nullptr;
    mRepairing = 0;
    mKind10Hit = 0;
    mIncidentVehicle = 0;
    mBrakeLightTime = 0.0f;
    mHazardLights = 0;
    mFireIntensity = 0.0f;
    // an exploding vehicle gathers onlookers
    mOnlookersOnHurt = true;
    mTrainSound = -1;

    // 9. a squad vehicle in a running game drives at its catalogue speed
    TakeCatalogueSpeed();

    // 10. start object and home
    mStartObjectId = -1;
    mStayAtStart = 0;
    mStartDelay = 0.0f;
    mReturnDelay = 0.0f;
    mHomePosition = mPosition;
    mHomeRotation = mRotation;
}

void EVehicle::InitInstance()
{
    EGenericObject::InitInstance();

    // the prototype's fire material, "Standard" without prototype
    const EVehiclePrototype* prototype = VehiclePrototypeOf(mPrototype);
    const char* material = prototype == nullptr                        ? "Standard"
                           : prototype->mMaterial.GetText() != nullptr ? prototype->mMaterial.GetText()
                                                                       : "";
    EFireObject* fire = MakeOwnFireObject(material);
    if (fire == nullptr)
        return;
    mFireObject = fire;
    // inner radius 0: the first update sizes it
    fire->SetInnerRadius(0.0f);
}

void EVehicle::SizeFireObject()
{
    if (mFireObject == nullptr || mFireObject->GetInnerRadius() != 0.0f)
        return;
    const float radius = GetRadius2D();
    mFireObject->SetOuterRadius(radius * kFireOuterRadiusFactor);
    mFireObject->SetInnerRadius(radius * kFireInnerRadiusFactor);
}

void EVehicle::AfterLoad()
{
    EGenericObject::AfterLoad();
    if (mEquipment != nullptr)
        mEquipment->OnLoaded();
}

bool EVehicle::Update()
{
    static const bool registered = []
    {
        kit::GetProfiling().AddElement("Vehicle update");
        return true;
    }();
    (void)registered;

    if (EGenericObject::Update())
        return true;

    UpdateTrain();
    SizeFireObject();
    UpdateCarFire();
    if (mBrakeLightTime > 0.0f)
    {
        mBrakeLightTime -= TickSeconds();
        if (mBrakeLightTime <= 0.0f)
            SetBrakeLights(0);
    }
    UpdateHazardLights();

    if (mDestroyed != 0)
        return false;

    UpdateRepair();
    if (!IsHidden() && mEquipment != nullptr)
        mEquipment->Update();

    if (mPendingDamage > 0.0f)
    {
        const float damage = mPendingDamage;
        mPendingDamage = 0.0f;
        ApplyDamage(damage);
        if (mEnergy > 0.0f)
            mKind10Hit = 0;
    }

    UpdateSiren();
    return false;
}

bool EVehicle::UpdateClient()
{
    if (EGenericObject::UpdateClient())
        return true;

    UpdateTrain();
    UpdateCarFireEffect();
    if (mDestroyed != 0)
        return false;
    if (!IsHidden() && mEquipment != nullptr)
        mEquipment->UpdateReplica();
    UpdateSiren();
    return false;
}

void EVehicle::SyncFromPhysics()
{
    if (!mPhysicsDriven)
        return;
    EGenericObject::SyncFromPhysics();
    // at rest the body hands the vehicle back to the logic
    if (mPhysicsDriven && mPhysicsSettled)
        DisablePhysics();
}

void EVehicle::EnablePhysics()
{
    if (InNetworkGame() && k7_mp_nophysics.GetBool())
        return;
    EGenericObject::EnablePhysics();
}

EWaterJet* EVehicle::GetEquipmentWaterJet() const
{
    // The turntable ladder (type 6) and the water cannons (types 8, 10 and
    // 11) hand their jet out.
    return mEquipment != nullptr ? mEquipment->GetWaterJet() : nullptr;
}

void EVehicle::UpdateWaterJet()
{
    if (mEquipment == nullptr || IsCivilVehicle())
        return;
    switch (GetFunctionType())
    {
    case 6:
    case 8:
    case 10:
    case 11:
        break;
    default:
        return;
    }
    EWaterJet* jet = GetEquipmentWaterJet();
    if (jet == nullptr)
        return;
    jet->UpdateShaderTime();
}
