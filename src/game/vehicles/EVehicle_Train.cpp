// A vehicle's coupled wagons: the puller moves them every update while it
// moves and plays the engine sound; fire on the puller or a wagon stops the
// train with its braking sound.

#include "audio/AHelper.h"
#include "game/controller/GameQueries.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <algorithm>

namespace
{

// A wagon that would collide is moved to a free spot within this radius.
constexpr float kFreeSpotRadius = 50.0f;
// Speed values count distance per 1/50 s.
constexpr float kSpeedTicksPerSecond = 50.0f;
constexpr float kStopSpeedStep = 0.5f;
constexpr int32_t kBurntOut = 4;

bool IsOnFire(const EGenericObject& object)
{
    return object.IsBurning() || object.GetBurnStage() == kBurntOut;
}

bool SamplePlays(int32_t handle)
{
    const AHelper* channels = AHelper::GetInstance();
    return channels != nullptr && channels->IsSampleActive(handle);
}

// The x extent of the wagon's model collision box (the actor box without a
// model).
float WagonLength(const EGenericObject& wagon)
{
    const kit::Entity* entity = wagon.GetEntity();
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model != nullptr && model->GetCollisionBoundingBox().IsValid())
    {
        const kit::BoundingBox& box = model->GetCollisionBoundingBox();
        return box.max.x - box.min.x;
    }
    if (wagon.IsBoxEmpty())
        return 0.0f;
    return wagon.GetBoxMax().x - wagon.GetBoxMin().x;
}

// The speed value of a step of that length in this tick; 0 for a tick of
// no time.
float StepSpeed(float length)
{
    const float seconds = TickSeconds();
    return seconds > 0.0f ? length / (seconds * kSpeedTicksPerSecond) : 0.0f;
}

// What every wagon does after it moved: it is kinematic, has the speed of
// its step and starts moving.
void FollowStep(EGenericObject& wagon, float stepLength)
{
    wagon.SetKinematic(true);
    wagon.SetMoveSpeed(StepSpeed(stepLength));
    wagon.SetPathLock();
}

} // namespace

bool EVehicle::CoupleWagon(EGenericObject* object)
{
    if (object == nullptr)
        return false;
    Wagon wagon;
    wagon.mId = object->GetId();
    const kit::Vector offset = object->GetPosition() - mPosition;
    wagon.mOffset = kit::Vector(offset.x, offset.y, offset.z, 1.0f);
    mWagons.push_back(wagon);
    object->SetContainer(this);
    return true;
}

bool EVehicle::UncoupleWagon(EGenericObject* object)
{
    if (object == nullptr)
        return false;
    const int32_t id = object->GetId();
    const auto found =
        std::find_if(mWagons.begin(), mWagons.end(), [id](const Wagon& w) { return w.mId == id; });
    if (found == mWagons.end())
        return false;
    mWagons.erase(found);
    object->SetContainer(nullptr);
    return true;
}

void EVehicle::UpdateTrain()
{
    if (mWagons.empty())
        return;
    EGameSound* sound = EGameSound::GetInstance();
    if (!IsMoving())
    {
        // the handle stays: the next start goes on with the running sample
        if (mTrainSound >= 0 && sound != nullptr)
            sound->StopSampleLocal(mTrainSound);
        return;
    }
    if (IsOnFire(*this))
    {
        StopTrain();
        return;
    }

    if (sound != nullptr)
    {
        if (mTrainSound < 0)
        {
            mTrainSound = sound->PlaySample3DLocal(BLWString(kTrainStartSound), mPosition.x, mPosition.y,
                                                   mPosition.z, false);
            AttachSound(mTrainSound);
        }
        else if (!SamplePlays(mTrainSound))
        {
            mTrainSound = sound->PlaySample3DLocal(BLWString(kTrainRunSound), mPosition.x, mPosition.y,
                                                   mPosition.z, true);
            AttachSound(mTrainSound);
        }
    }

    if (mWagons.size() == 1)
        TowWagon(mWagons.front());
    else
        MoveWagons();
}

void EVehicle::TowWagon(const Wagon& entry)
{
    EScene* scene = EScene::GetInstance();
    EGenericObject* wagon = scene != nullptr ? scene->GetGenericObject(entry.mId) : nullptr;
    if (wagon == nullptr)
        return;

    // n: half the wagon's length along the coupling offset
    const kit::Vector o(entry.mOffset.x, entry.mOffset.y, entry.mOffset.z, 0.0f);
    kit::Vector n = o;
    if (n.Normalize() > 0.0f)
        n = n * (WagonLength(*wagon) * 0.5f);
    else
        n = kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    n.w = 0.0f;

    // the coupling point on the puller, and the wagon turned towards it
    kit::Vector coupling = mPosition + mRotation * n;
    coupling.w = 1.0f;
    const kit::Vector from = wagon->GetPosition();
    const kit::Matrix3 rotation = kit::MatrixLookAt(from, coupling);
    kit::Vector target = coupling + rotation * (o - n);
    target.w = 1.0f;

    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
    {
        if (finder->HasCollision(wagon, target, rotation, 0, 0) &&
            !finder->FindFreeSpot(wagon, target, kFreeSpotRadius, 0))
            return;
    }

    wagon->MoveTo(target, rotation, true);
    FollowStep(*wagon, (target - from).Length());
    if (IsOnFire(*wagon))
        StopTrain();
}

void EVehicle::MoveWagons()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // the wagons are looked up by identifier each time: a stop may change
    // the scene
    for (size_t k = 0; k < mWagons.size(); ++k)
    {
        const Wagon entry = mWagons[k];
        EGenericObject* wagon = scene->GetGenericObject(entry.mId);
        if (wagon == nullptr)
            continue;
        kit::Vector target = mPosition + kit::Vector(entry.mOffset.x, entry.mOffset.y, entry.mOffset.z, 0.0f);
        target.w = 1.0f;
        wagon->MoveTo(target, wagon->GetRotation(), true);
        FollowStep(*wagon, kit::Vector(entry.mOffset.x, entry.mOffset.y, entry.mOffset.z, 0.0f).Length());
        if (IsOnFire(*wagon))
        {
            StopTrain();
            break;
        }
    }
}

void EVehicle::StopTrain()
{
    SetSpeed(0.0f, kStopSpeedStep);
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return;
    // every update of a slowing train stops it again: the braking sound
    // plays once, not from the start each time
    if (mTrainSound >= 0 && mTrainSound == mTrainStopSound && SamplePlays(mTrainSound))
        return;
    if (mTrainSound >= 0 && SamplePlays(mTrainSound))
    {
        DetachSound(mTrainSound);
        sound->StopSample(mTrainSound);
    }
    mTrainSound =
        sound->PlaySample3D(BLWString(kTrainStopSound), mPosition.x, mPosition.y, mPosition.z, false);
    mTrainStopSound = mTrainSound;
}
