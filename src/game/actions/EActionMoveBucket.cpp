/*
 * Carries a bucket change through a short series of updates, with the step number as the state
 * between them. Init refuses or marks the loader, the first Update applies the position, and the
 * remaining calls only count on to the end. The loader is looked up through the owner each time
 * instead of being stored, so the saved state holds plain values only.
 */
#include "game/actions/EActionMoveBucket.h"

#include "game/vehicles/EVFWheelLoader.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

EVFWheelLoader* EActionMoveBucket::WheelLoader() const
{
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (vehicle == nullptr || vehicle->GetFunctionType() != kWheelLoaderFunction)
        return nullptr;
    return dynamic_cast<EVFWheelLoader*>(vehicle->GetEquipment());
}

bool EActionMoveBucket::Init(EGenericObject* owner, int32_t value, bool up)
{
    (void)value;
    // Has to come first: WheelLoader finds the loader through mOwner.
    EAction::Init(owner);
    EVFWheelLoader* loader = WheelLoader();
    if (loader == nullptr)
        return false;
    // nothing to do
    if (loader->IsBucketUp() == up && !loader->IsBucketMoving())
        return false;
    mStep = 0;
    mSpare = 0.0f;
    mUp = up;
    loader->SetBucketMoving(true);
    mInterruptible = false;
    return true;
}

int32_t EActionMoveBucket::Update()
{
    switch (mStep)
    {
    case 0:
        // A loader that can no longer be found is skipped, yet the step still advances and the
        // action ends as done.
        if (EVFWheelLoader* loader = WheelLoader())
        {
            loader->SetBucketUp(mUp);
            loader->SetBucketMoving(false);
        }
        mStep = 1;
        return kActionRunning;
    case 1:
        mStep = 2;
        return kActionRunning;
    default:
        return kActionDone;
    }
}

bool EActionMoveBucket::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mStep);
    archive->WriteFloat(mSpare);
    archive->WriteBool(mUp);
    return true;
}

bool EActionMoveBucket::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Locals keep the three fields unchanged when a read fails part way.
    int32_t step = 0;
    float spare = 0.0f;
    bool up = false;
    if (!maprecord::ReadInt(archive, step) || !maprecord::ReadFloat(archive, spare) ||
        !maprecord::ReadBool(archive, up))
        return false;
    mStep = step;
    mSpare = spare;
    mUp = up;
    return true;
}
