// The extinguishing aircraft: engine sound, water cloud, the one drop per
// target, its save record and its network state.

#include "game/vehicles/EVFAirExtinguish.h"

#include "audio/AHelper.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/EFireObject.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

// The drop spares the aircraft, the helicopters and the transport
// helicopter.
bool IsSparedType(int32_t type)
{
    switch (type)
    {
    // Type 9 is this equipment's own kType, so another extinguishing aircraft inside the square is
    // spared as well.
    case 9:
    case 16:
    case 22:
    case 102:
    case 301:
    case 400:
        return true;
    default:
        return false;
    }
}

// The manager is asked whether the effect is live before anything calls into it, as a held pointer
// alone does not tell. Null covers no manager, no effect and a dead one, so callers need a single
// test.
ParticleManager* LiveParticles(const ParticleEffect* effect)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    return particles != nullptr && effect != nullptr && particles->IsLive(effect) ? particles : nullptr;
}

// The network target moves only beyond this distance.
constexpr float kTargetTolerance = 0.1f;

} // namespace

EVFAirExtinguish::EVFAirExtinguish(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFAirExtinguish::~EVFAirExtinguish()
{
    EVFAirExtinguish::Release();
}

bool EVFAirExtinguish::IsCopy() const
{
    const EScene* scene = EScene::GetInstance();
    return (mVehicle != nullptr && mVehicle->IsNetCopy()) ||
           (scene != nullptr && scene->IsBuildingNetworkCopy());
}

void EVFAirExtinguish::DestroyEffect()
{
    if (ParticleManager* particles = LiveParticles(mWaterEffect))
        particles->DestroyEffect(mWaterEffect);
    // Cleared even when the manager no longer knew the effect, so no stale pointer is left.
    mWaterEffect = nullptr;
}

// Height is left out: an aircraft at (100, 0, 800) with a target at (400, 400, 0) is 500 away,
// near enough for the cloud but not for the drop.
float EVFAirExtinguish::TargetDistance() const
{
    const kit::Vector& at = mVehicle->GetPosition();
    const float dx = mDropTarget.x - at.x;
    const float dy = mDropTarget.y - at.y;
    return std::sqrt(dx * dx + dy * dy);
}

// ---- Equipment operations ----

bool EVFAirExtinguish::Init()
{
    mEngineSound = 0;
    mSoundEnabled = true;
    return true;
}

bool EVFAirExtinguish::Update()
{
    // A handle of 0 means nothing was started, so a start that failed is tried again at the next
    // update; a non-zero handle or a disabled sound prevents it.
    if (mEngineSound == 0 && mSoundEnabled)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            const kit::Vector& at = mVehicle->GetPosition();
            mEngineSound = sound->PlaySample3DLocal(BLWString(kEngineSound), at.x, at.y, at.z, true);
        }
    }
    UpdateWaterRelease();
    // an aircraft without a target has nothing to drop on, as its cloud
    // already treats the origin
    const bool hasTarget = mDropTarget.x != 0.0f || mDropTarget.y != 0.0f;
    // PerformDrop sets mDropped, so further updates within 200 units do not drop again until
    // SetDropTarget arms it.
    if (!mDropped && hasTarget && TargetDistance() < kDropRange)
        PerformDrop();
    return true;
}

bool EVFAirExtinguish::UpdateReplica()
{
    UpdateWaterRelease();
    return true;
}

void EVFAirExtinguish::PerformDrop()
{
    EScene* scene = EScene::GetInstance();
    // The square lies around the aircraft, not around the target; the mission call below gets the
    // target instead.
    const kit::Vector at = mVehicle->GetPosition();
    std::vector<EActor*> hit;
    if (scene != nullptr && scene->GetGrid().CollectActorsNearPoint(at.x, at.y, at.z, mDropRadius, kDropMask))
        hit = scene->GetGrid().GetResults(); // a copy: the hits may query the grid again
    QOR::Game* game = RunningGame();
    const bool host = game != nullptr && game->IsHost();
    for (EActor* actor : hit)
    {
        // The aircraft stands at the centre of its own search and must be left out.
        if (actor == mVehicle)
            continue;
        if (EVehicle* vehicle = EActor::AsVehicle(actor))
        {
            if (!IsSparedType(vehicle->GetFunctionType()))
                vehicle->ApplyDamage(kDropDamageShare * vehicle->mMaxEnergy);
        }
        else if (EPerson* person = EActor::AsPerson(actor))
            person->ApplyDamage(kDamageGeneral, kDropDamageShare * person->mMaxEnergy, -1, false);
        else if (EFireObject* fire = EActor::AsFireObject(actor))
        {
            fire->AddHeat(-kDropCooling, 1.0f, nullptr);
            // host is true only when a game exists, so game can be used below without another
            // check; other machines apply the cooling but add no score.
            if (host && fire->IsFireBurning())
            {
                if (EPlayerInfo* player = game->GetPlayerSlot(mVehicle->GetOwner()))
                    player->AddScore(kDropScoreCategory);
            }
        }
    }
    if (EMission* mission = RunningMission())
        mission->OnAirplaneDrop(mDropTarget, mDropRadius);
    // Set even when there was no scene or nothing was hit, so the drop is spent either way.
    mDropped = true;
}

void EVFAirExtinguish::OnDestroyed()
{
    Release();
    mParts.clear();
}

void EVFAirExtinguish::Release()
{
    DestroyEffect();
    // a last-sent copy names the live aircraft's sound: that one plays on
    if (mEngineSound != 0 && !IsCopy())
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSampleLocal(mEngineSound);
    }
    // the handle stays, so that no new sound starts
    mSoundEnabled = false;
}

// ---- Target and water cloud ----

void EVFAirExtinguish::SetDropTarget(const kit::Vector& point)
{
    // A height of 0 lets a target at x 0 and y 0 match the origin test in UpdateWaterRelease,
    // which looks at all three coordinates.
    mDropTarget = kit::Vector(point.x, point.y, 0.0f, 1.0f);
    mDropped = false;
}

void EVFAirExtinguish::SetReleasing(bool on)
{
    if (on == mReleasing)
        return;
    mReleasing = on;
    if (!on)
    {
        // A paused cloud stays owned; the next start or Release destroys it.
        if (LiveParticles(mWaterEffect) != nullptr)
            mWaterEffect->Pause();
        return;
    }
    DestroyEffect();
    if (ParticleManager* particles = ParticleManager::GetInstance())
    {
        mWaterEffect = particles->CreateEffect(kWaterEffect);
        if (mWaterEffect != nullptr)
        {
            mWaterEffect->SetRotation(mVehicle->GetRotation());
            mWaterEffect->SetPosition(mVehicle->GetPosition());
        }
    }
}

void EVFAirExtinguish::UpdateWaterRelease()
{
    const kit::Vector& at = mVehicle->GetPosition();
    if (mReleasing && LiveParticles(mWaterEffect) != nullptr)
        mWaterEffect->SetPosition(at);
    if (mEngineSound != 0)
    {
        if (AHelper* audio = AHelper::GetInstance())
            audio->SetSamplePosition(mEngineSound, at);
    }
    if (mDropTarget.x == 0.0f && mDropTarget.y == 0.0f && mDropTarget.z == 0.0f)
        return;
    const float distance = TargetDistance();
    // Starting and pausing exclude each other in one update, and at exactly 1000 neither happens.
    // For distances of 1200, 900 and 1100 in turn the cloud stays off, starts and pauses.
    if (!mReleasing && distance < kReleaseRange)
        SetReleasing(true);
    if (mReleasing && distance > kReleaseRange)
    {
        mReleasing = false;
        if (LiveParticles(mWaterEffect) != nullptr)
            mWaterEffect->Pause();
    }
}

// ---- Save record ----

bool EVFAirExtinguish::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    ParticleEffect* effect = LiveParticles(mWaterEffect) != nullptr ? mWaterEffect : nullptr;
    // SerializeFrom reads the values in exactly this order, so a change here needs the same change
    // there. The second flag tells whether an effect block follows.
    archive->WriteBool(mReleasing);
    archive->WriteBool(effect != nullptr);
    if (effect != nullptr)
        archive->WriteParticleEffect(effect);
    archive->WriteFloat(mDropRadius);
    saverecord::WriteVector(archive, mDropTarget);
    archive->WriteBool(mDropped);
    archive->WriteBool(mSoundEnabled);
    archive->WriteInt(mEngineSound);
    return true;
}

bool EVFAirExtinguish::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Values collect here and reach the members only after the whole record was read, which is
    // what leaves the equipment as it was when a read fails.
    struct Record
    {
        bool releasing = false;
        bool effect = false;
        float radius = 0.0f;
        kit::Vector target;
        bool dropped = false;
        bool soundEnabled = false;
        int32_t sound = 0;
    } r;
    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* effect = nullptr;
    // Takes in the effect block when no cloud could be created, so that the archive moves past it
    // and the radius is read from the right place.
    ParticleEffect dropped{std::string()};
    saverecord::Reader read(archive);
    read.Bool(r.releasing);
    read.Bool(r.effect);
    if (read.Ok() && r.effect)
    {
        // the block holds the state of the cloud that was running
        effect = particles != nullptr ? particles->CreateEffect(kWaterEffect) : nullptr;
        // a memory archive (a network copy) carries no effect state; a save
        // file's block must be whole
        const int32_t state = archive->ReadParticleEffect(
            effect != nullptr ? static_cast<IParticleEffectState*>(effect) : &dropped);
        if (state <= 0 && dynamic_cast<EMemoryArchive*>(archive) == nullptr)
            read.Fail();
    }
    read.Float(r.radius);
    read.Vector(r.target);
    read.Bool(r.dropped);
    read.Bool(r.soundEnabled);
    read.Int(r.sound);
    if (!read.Ok())
    {
        // A new effect exists only if the manager does, so particles is not null here; the cloud
        // held before is still untouched.
        if (effect != nullptr)
            particles->DestroyEffect(effect);
        return false;
    }
    DestroyEffect();
    mWaterEffect = effect;
    if (mWaterEffect != nullptr && IsCopy())
        mWaterEffect->SetUpdateSkipped(true);
    mReleasing = r.releasing;
    mDropRadius = r.radius;
    mDropTarget = r.target;
    mDropped = r.dropped;
    mSoundEnabled = r.soundEnabled;
    mEngineSound = r.sound;
    return true;
}

// ---- Network state ----

int32_t EVFAirExtinguish::WriteNetworkState(EArchive* stream, int32_t mode)
{
    // Changes are measured against the last-sent copy; without one there is nothing to compare and
    // 0 is returned.
    EVFAirExtinguish* sent = vehiclenet::SentEquipment<EVFAirExtinguish>(*this);
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    // any move of the target is urgent
    write.Vector(mDropTarget, sent->mDropTarget, kTargetTolerance, kTargetTolerance);
    return write.Result();
}

void EVFAirExtinguish::ReadNetworkState(EArchive* stream)
{
    if (stream == nullptr)
        return;
    vehiclenet::Reader read(stream);
    // straight into the target: nothing is interpolated
    kit::Vector previous = mDropTarget;
    // previous is a scratch copy, so only mDropTarget keeps a result. mDropped is not touched;
    // UpdateReplica makes no drop that would need arming.
    read.Vector(previous, mDropTarget);
}
