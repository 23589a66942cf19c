// The squad role's visual effects: the water jet from the hose nozzle to
// its target, the fire extinguisher's spray and the defibrillator paddles
// with their looping sound; their network state with the jet timer's
// smoothing, their restart after a save game and the role's destruction.
// Main thread only.

#include "game/controller/GameQueries.h"
#include "game/map/EWaterJet.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/MapRecordIO.h"
#include "game/world/NetDeltaStats.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitEntity.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>

namespace
{

// The jet timer: its start for each new target, and the value at which a
// stream that keeps hitting something else is hidden.
constexpr float kJetTimerStart = 20.0f;
constexpr float kJetTimerLimit = 60.0f;
// The shortest stream.
constexpr float kMinStreamLength = 200.0f;
// The nozzle of a held item, along the item's own x axis.
constexpr float kNozzleOffset = 15.0f;
// The jet target counts as moved beyond 1, urgently beyond 100.
constexpr float kJetTargetMinor = 1.0f;
constexpr float kJetTargetUrgent = 100.0f;
constexpr float kJetTimerMinor = 1.0f;

const char* const kExtinguisherEffect = "useextinguish";
const char* const kPaddleModel = "mod:/Models/Objects/Equipment/defib.MODEL";
const char16_t* const kReanimationSample = u"mod:Audio/FX/misc/reanimation01.wav";
const char16_t* const kBarkSample = u"mod:Audio/FX/animals/doggy01.wav";

kit::Vector Flat(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, 0.0f);
}

// A network shadow copy takes no effects, sounds or entities of its own.
bool InShadowCopy(const EPerson* person)
{
    const EScene* scene = EScene::GetInstance();
    return (scene != nullptr && scene->IsBuildingNetworkCopy()) || (person != nullptr && person->IsNetCopy());
}

// A paddle: a plain game entity at the origin that names the person.
kit::Entity* CreatePaddle(EPerson* person)
{
    kit::Entity* entity =
        CreateGameEntity(kBLEntityBaseGame, kit::Vector(0.0f, 0.0f, 0.0f), kPaddleModel, nullptr, nullptr);
    if (entity == nullptr)
        return nullptr;
    entity->SetUserData(person);
    if (BaseGameEntity* game = AsGameEntity(entity))
        game->SetOwnerType(person->GetType());
    return entity;
}

void PlacePaddle(kit::Entity* entity, const kit::Vector& position, const kit::Matrix3& hand, float roll)
{
    if (entity == nullptr)
        return;
    entity->SetPosition(position);
    entity->SetRotationMatrix(hand * kit::EulerToMatrix(0.0f, 0.0f, roll));
}

bool Moved(const kit::Vector& a, const kit::Vector& b, float limit)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz > limit * limit;
}

} // namespace

// ---- Destruction

PersonRoleSquad::~PersonRoleSquad()
{
    RemoveHandItems();
    delete mJet;
    mJet = nullptr;
    if (mExtinguisherEffect != nullptr)
    {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->DestroyEffect(mExtinguisherEffect);
        mExtinguisherEffect = nullptr;
    }
}

// ---- The water jet

kit::Vector PersonRoleSquad::GetNozzlePoint() const
{
    kit::Vector point(0.0f, 0.0f, 0.0f);
    if (mPerson == nullptr)
        return point;
    if (const kit::Entity* item = mPerson->GetEquipmentEntity())
        return item->GetPosition() + item->GetRotationMatrix().Column(0) * kNozzleOffset;
    mPerson->GetRightHandTransform(&point, nullptr);
    return point;
}

void PersonRoleSquad::SetJetTarget(const kit::Vector& point, int32_t targetId)
{
    if (mJet == nullptr)
        mJet = new EWaterJet(mPerson);
    mJetActive = 1;
    // the same target and point again keep the timer
    if (targetId == mJetTargetId && point.x == mJetTarget.x && point.y == mJetTarget.y &&
        point.z == mJetTarget.z)
        return;
    mJetTarget = point;
    mJet->SetActive(true);
    mJetTimer = kJetTimerStart;
    mJetTargetId = targetId;
}

void PersonRoleSquad::StopJet()
{
    delete mJet;
    mJet = nullptr;
    mJetTargetId = -1;
    mJetActive = 0;
}

EGenericObject* PersonRoleSquad::UpdateJet()
{
    if (mJetActive == 0 || mJet == nullptr || mPerson == nullptr)
        return nullptr;
    EPerson* person = mPerson;

    // the person turns towards the target in the ground plane
    const kit::Vector position = person->GetPosition();
    person->SetRotation(kit::MatrixLookAt(Flat(position), Flat(mJetTarget)));

    const kit::Vector start = GetNozzlePoint();
    kit::Vector end = mJetTarget;
    const kit::Vector toTarget = mJetTarget - start;
    if (toTarget.Length() < kMinStreamLength)
    {
        kit::Vector ground = Flat(mJetTarget - position);
        if (ground.Length() > 1e-6f)
            ground = ground.Normalized();
        end = start + ground * kMinStreamLength;
    }
    end.w = mJetTarget.w;

    mJet->SetStart(start);
    mJet->SetRotation(kit::MatrixLookAt(start, end));
    mJet->SetTarget(end);
    mJet->SetElevation(mJetTimer);
    mJet->Update();

    EGenericObject* hit = mJet->GetHitObject();
    if (hit != nullptr && hit->GetId() != mJetTargetId)
    {
        // something else is in the way: the stream rises, and gives up at
        // the limit until a new target is named
        if (mJetTimer < kJetTimerLimit)
        {
            mJetTimer += 1.0f;
            mJet->SetActive(true);
        }
        else
        {
            mJet->SetActive(false);
        }
    }
    else if (mJetTimer < kJetTimerLimit)
    {
        mJet->SetActive(true);
    }
    return hit;
}

// ---- The extinguisher's spray

void PersonRoleSquad::StartExtinguisherEffect()
{
    if (mExtinguisherEffect == nullptr)
    {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            mExtinguisherEffect = particles->CreateEffect(kExtinguisherEffect);
    }
    mExtinguisherActive = 1;
}

void PersonRoleSquad::StopExtinguisherEffect()
{
    if (mExtinguisherEffect != nullptr)
    {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->DestroyEffect(mExtinguisherEffect);
        mExtinguisherEffect = nullptr;
    }
    mExtinguisherActive = 0;
}

void PersonRoleSquad::UpdateExtinguisherEffect()
{
    if (mExtinguisherActive == 0 || mExtinguisherEffect == nullptr || mPerson == nullptr)
        return;
    mExtinguisherEffect->SetPosition(GetNozzlePoint());
    mExtinguisherEffect->SetRotation(mPerson->GetRotation());
}

// ---- The paddles

void PersonRoleSquad::ShowHandItems()
{
    RemoveHandItems();
    if (mPerson == nullptr)
        return;
    mHandItem1 = CreatePaddle(mPerson);
    mHandItem2 = CreatePaddle(mPerson);
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector at = mPerson->GetPosition();
        mReanimationSound = sound->PlaySample3D(BLWString(kReanimationSample), at.x, at.y, at.z, true);
    }
    mHandItemsActive = 1;
    UpdateHandItems();
}

void PersonRoleSquad::UpdateHandItems()
{
    if (mHandItemsActive == 0 || mPerson == nullptr || mPerson->GetEntity() == nullptr)
        return;
    kit::Vector position;
    kit::Matrix3 hand;
    if (mHandItem1 != nullptr)
    {
        mPerson->GetRightHandTransform(&position, &hand);
        PlacePaddle(mHandItem1, position, hand, 90.0f);
    }
    if (mHandItem2 != nullptr)
    {
        mPerson->GetLeftHandTransform(&position, &hand);
        PlacePaddle(mHandItem2, position, hand, 100.0f);
    }
}

void PersonRoleSquad::RemoveHandItems()
{
    EPerson::ReleaseHeldEntity(mHandItem1);
    EPerson::ReleaseHeldEntity(mHandItem2);
    mHandItem1 = nullptr;
    mHandItem2 = nullptr;
    if (mReanimationSound != 0)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSample(mReanimationSound);
    }
    mHandItemsActive = 0;
    mReanimationSound = 0;
}

// ---- Network state

int32_t PersonRoleSquad::WriteNetworkState(EArchive* stream, int32_t mode)
{
    const int32_t base = PersonRoleInfo::WriteNetworkState(stream, mode);
    PersonRoleInfo* shadowRole = GetShadowRole();
    auto* shadow = shadowRole != nullptr && shadowRole->mType == kPersonRoleSquad
                       ? static_cast<PersonRoleSquad*>(shadowRole)
                       : nullptr;
    if (mode == 0)
    {
        if (shadow == nullptr)
            return base;
        if (Moved(mJetTarget, shadow->mJetTarget, kJetTargetUrgent) || mJetTargetId != shadow->mJetTargetId ||
            mJetActive != shadow->mJetActive || mExtinguisherActive != shadow->mExtinguisherActive ||
            mHandItemsActive != shadow->mHandItemsActive)
            return 2;
        if (Moved(mJetTarget, shadow->mJetTarget, kJetTargetMinor) ||
            std::fabs(mJetTimer - shadow->mJetTimer) > kJetTimerMinor)
            return std::max(base, 1);
        return base;
    }

    int32_t result = base;
    const auto sent = [this, &result]()
    {
        SetPersonSendTimer(0);
        result = std::max(result, 1);
    };

    const bool targetMoved = shadow != nullptr && Moved(mJetTarget, shadow->mJetTarget, kJetTargetMinor);
    NetDeltaCountField(targetMoved);
    stream->WriteBool(targetMoved);
    if (targetMoved)
    {
        const float target[3] = {mJetTarget.x, mJetTarget.y, mJetTarget.z};
        stream->WriteVector(target);
        shadow->mJetTarget = mJetTarget;
        sent();
    }

    const bool idChanged = shadow != nullptr && mJetTargetId != shadow->mJetTargetId;
    NetDeltaCountField(idChanged);
    stream->WriteBool(idChanged);
    if (idChanged)
    {
        stream->WriteInt(mJetTargetId);
        shadow->mJetTargetId = mJetTargetId;
        sent();
    }

    // the three switches: a presence bit, then the value
    for (uint8_t PersonRoleSquad::*field :
         {&PersonRoleSquad::mJetActive, &PersonRoleSquad::mExtinguisherActive,
          &PersonRoleSquad::mHandItemsActive})
    {
        const bool changed = shadow != nullptr && this->*field != shadow->*field;
        NetDeltaCountField(changed);
        stream->WriteBool(changed);
        if (changed)
        {
            stream->WriteBool(this->*field != 0);
            shadow->*field = this->*field;
            sent();
        }
    }

    const bool timerChanged = shadow != nullptr && std::fabs(mJetTimer - shadow->mJetTimer) > kJetTimerMinor;
    NetDeltaCountField(timerChanged);
    stream->WriteBool(timerChanged);
    if (timerChanged)
    {
        stream->WriteFloat(mJetTimer);
        shadow->mJetTimer = mJetTimer;
        sent();
    }
    return result;
}

void PersonRoleSquad::ReadNetworkState(EArchive* stream)
{
    using maprecord::ReadBool;
    using maprecord::ReadFloat;
    using maprecord::ReadInt;
    using maprecord::ReadVector;

    PersonRoleInfo::ReadNetworkState(stream);
    bool present = false;
    if (!ReadBool(stream, present))
        return;
    if (present)
    {
        float target[3] = {};
        if (!ReadVector(stream, target))
            return;
        mJetTarget = kit::Vector(target[0], target[1], target[2], 1.0f);
    }
    if (!ReadBool(stream, present))
        return;
    if (present)
    {
        int32_t id = -1;
        if (!ReadInt(stream, id))
            return;
        mJetTargetId = id;
    }

    // the switches: a presence bit, then on or off
    bool on = false;
    if (!ReadBool(stream, present) || (present && !ReadBool(stream, on)))
        return;
    if (present)
    {
        // the target arrived above: the jet comes on towards it and shows
        // with its next update
        if (on)
            SetJetTarget(mJetTarget, mJetTargetId);
        else
            StopJet();
    }
    if (!ReadBool(stream, present) || (present && !ReadBool(stream, on)))
        return;
    if (present)
    {
        if (on)
            StartExtinguisherEffect();
        else
            StopExtinguisherEffect();
    }
    if (!ReadBool(stream, present) || (present && !ReadBool(stream, on)))
        return;
    if (present)
    {
        if (on)
            ShowHandItems();
        else
            RemoveHandItems();
    }

    if (!ReadBool(stream, present) || !present)
        return;
    float timer = 0.0f;
    if (!ReadFloat(stream, timer))
        return;
    // the copy takes the server's value; the role eases towards it from the
    // value the copy had
    PersonRoleInfo* shadowRole = GetShadowRole();
    if (shadowRole != nullptr && shadowRole->mType == kPersonRoleSquad)
    {
        auto* shadow = static_cast<PersonRoleSquad*>(shadowRole);
        mJetTimer = shadow->mJetTimer;
        shadow->mJetTimer = timer;
    }
    else
    {
        mJetTimer = timer;
    }
}

void PersonRoleSquad::NetworkSmooth()
{
    PersonRoleInfo* shadowRole = GetShadowRole();
    if (shadowRole == nullptr || shadowRole->mType != kPersonRoleSquad)
        return;
    const float target = static_cast<PersonRoleSquad*>(shadowRole)->mJetTimer;
    if (mJetTimer == target)
        return;
    const QOR::Game* game = RunningGame();
    mJetTimer = game != nullptr ? game->InterpolateValue(mJetTimer, target) : target;
}

// ---- After a save game

void PersonRoleSquad::RestartEffectsAfterLoad(bool jetOn, bool extinguisherOn, bool handItemsOn)
{
    if (InShadowCopy(mPerson))
    {
        // the copy compares switches only
        mJetActive = jetOn ? 1 : 0;
        mExtinguisherActive = extinguisherOn ? 1 : 0;
        mHandItemsActive = handItemsOn ? 1 : 0;
        return;
    }
    // the bark plays again on this machine (without a sound front end the
    // handle stays as it was read)
    EGameSound* sound = EGameSound::GetInstance();
    if (mBarkSound > 0 && sound != nullptr)
    {
        const kit::Vector at = mPerson != nullptr ? mPerson->GetPosition() : kit::Vector();
        mBarkSound = sound->PlaySample3DLocal(BLWString(kBarkSample), at.x, at.y, at.z, false);
    }
    if (jetOn)
        SetJetTarget(mJetTarget, mJetTargetId);
    else
        StopJet();
    if (extinguisherOn)
        StartExtinguisherEffect();
    else
        StopExtinguisherEffect();
    if (handItemsOn)
        ShowHandItems();
}
