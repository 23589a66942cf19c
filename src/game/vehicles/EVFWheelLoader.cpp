// The wheel loader's equipment: the bucket's state, the thud effect, the
// commands after each order, the scooped-up persons and the room ahead.

#include "game/vehicles/EVFWheelLoader.h"

#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <vector>

// Supplies the wheel loader's side of the vehicle's equipment interface: the vehicle calls Update
// while it is shown and not wrecked. Init sets the bucket state and goes through PlayEffect to
// create the thud effect, which PlayEffect and the destructor release through DestroyThud.
// HasRoomAhead changes no member and only queries the route finder. SerializeTo and SerializeFrom
// must keep the same field order, because the record carries no field names.
EVFWheelLoader::EVFWheelLoader(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

EVFWheelLoader::~EVFWheelLoader()
{
    DestroyThud();
}

void EVFWheelLoader::DestroyThud()
{
    if (mThudEffect == nullptr)
        return;
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyEffect(mThudEffect);
    // Cleared even without a particle manager, so a second call does nothing.
    mThudEffect = nullptr;
}

bool EVFWheelLoader::Init()
{
    mBucketMoving = false;
    mBucketUp = true;
    PlayEffect(kThudEffect);
    return true;
}

void EVFWheelLoader::PlayEffect(const char* name)
{
    // The old effect goes first; overwriting the pointer would lose the only handle this object
    // has to it.
    DestroyThud();
    ParticleManager* particles = ParticleManager::GetInstance();
    mThudEffect = particles != nullptr ? particles->CreateEffect(name) : nullptr;
    if (mThudEffect != nullptr)
        mThudEffect->Stop();
}

bool EVFWheelLoader::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    if (!mVehicle->HasActions())
        mVehicle->SetCommandable(true, 0);
    return true;
}

void EVFWheelLoader::OnDestroyed()
{
    EScene* scene = EScene::GetInstance();
    if (mVehicle != nullptr && scene != nullptr)
    {
        // the places change while the persons leave them
        const std::vector<int32_t> places = mVehicle->mTransportPlaces;
        for (int32_t id : places)
        {
            // Free places hold 0 and are skipped without a lookup.
            EPerson* person = id > 0 ? scene->GetPerson(id) : nullptr;
            // the byte the pick-up action sets on a person a wheel loader
            // scooped up
            if (person == nullptr || person->mReservedFlag == 0)
                continue;
            // The person leaves the place and the selection while the pointer is still valid;
            // deletion has to come last.
            mVehicle->RemoveTransported(person);
            scene->RemoveFromSelection(person);
            scene->DeleteActor(person);
        }
    }
    mParts.clear();
}

void EVFWheelLoader::SetRopeVisible(int32_t, bool) {}

bool EVFWheelLoader::HasRoomAhead(EGenericObject* object) const
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (object == nullptr || mVehicle == nullptr || router == nullptr)
        return false;
    const float radius = object->GetRadius2D();
    const float ahead = radius + mVehicle->GetRadius2D() + kRoomAheadGap;
    // With an object radius of 100 and a vehicle radius of 300, the point lies 100 + 300 + 50 =
    // 450 along the vehicle's first axis; the searches then use radius 100 and, failing that, 200.
    kit::Vector point = mVehicle->GetPosition() + mVehicle->GetRotation().Column(0) * ahead;
    point.w = 1.0f;
    kit::Vector spot = point;
    if (router->FindFreePosition(object, spot, radius, kRoomAheadMargin, 0, nullptr))
        return true;
    // Restarts from the computed point, whatever the first search left in spot.
    spot = point;
    return router->FindFreePosition(object, spot, 2.0f * radius, kRoomAheadMargin, 0, nullptr);
}

bool EVFWheelLoader::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteBool(mReserved);
    if (mThudEffect != nullptr)
        archive->WriteParticleEffect(mThudEffect);
    // Without a vehicle a 0 is still written, so the reader finds its float.
    archive->WriteFloat(mVehicle != nullptr ? mVehicle->mAnimationPlayer.GetTime() : 0.0f);
    return true;
}

bool EVFWheelLoader::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader read(archive);
    bool reserved = false;
    read.Bool(reserved);
    if (read.Ok() && mThudEffect != nullptr)
    {
        // the effect reads its state in place; a memory archive carries none
        const int32_t got = archive->ReadParticleEffect(mThudEffect);
        if (got <= 0 && dynamic_cast<EMemoryArchive*>(archive) == nullptr)
            read.Fail();
    }
    float animationTime = 0.0f;
    read.Float(animationTime);
    if (!read.Ok())
        return false;
    // Reached only once every read succeeded; until then the flag and the animation time wait in
    // locals.
    mReserved = reserved;
    const EScene* scene = EScene::GetInstance();
    // While the scene builds a network copy, the time is read but not applied.
    if (mVehicle != nullptr && (scene == nullptr || !scene->IsBuildingNetworkCopy()))
        mVehicle->mAnimationPlayer.SetTime(animationTime, false);
    return true;
}
