/*
 * Carries out queued show, hide, placement and movement commands on an object. Init stores the
 * parameters and a single Update applies them and reports done; EActionShowIfNotColliding instead
 * keeps returning running and repeats its tests until it can show the object. Two of the actions
 * meet in the owner's placed position: EActionSetInitialPosition writes it and
 * EActionShowIfNotColliding tests it. Saved fields are read in the order they are written, into
 * locals first, so a short record leaves an action's own fields unchanged.
 */
#include "game/actions/EActionShowHide.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

// The free-place search keeps the object's clearance as it is.
constexpr float kSearchFactor = 1.0f;

// Only x, y and z are stored; reading rebuilds the vector from them, which sets w to 1.
void WritePosition(EArchive* archive, const kit::Vector& v)
{
    const float values[3] = {v.x, v.y, v.z};
    archive->WriteVector(values);
}

bool ReadPosition(EArchive* archive, kit::Vector& v)
{
    float values[3] = {0.0f, 0.0f, 0.0f};
    if (!maprecord::ReadVector(archive, values))
        return false;
    v = kit::Vector(values[0], values[1], values[2]);
    return true;
}

} // namespace

// ---- EActionShowHide ----

bool EActionShowHide::Init(EGenericObject* owner, bool hide, bool findFreePlace, int32_t searchFlags)
{
    // The base's result is not passed on: the set-up reports success in any case, and Update
    // finishes at once if there is no owner.
    EAction::Init(owner);
    mHide = hide;
    mFindFreePlace = findFreePlace;
    mSearchFlags = searchFlags;
    return true;
}

int32_t EActionShowHide::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mHide)
    {
        mOwner->Hide();
        return kActionDone;
    }
    // Show comes before the position is read: a hidden object is parked off the map, and a search
    // from there would look around the wrong place.
    mOwner->Show();
    if (!mFindFreePlace)
        return kActionDone;
    // Each search starts where the last one left the position (a failed
    // one leaves it as it was); the object goes there even when none found
    // a place.
    kit::Vector position = mOwner->GetPosition();
    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
    {
        // The first radius that yields a place ends the search: if 100 fails and 250 succeeds,
        // 1000 is not tried.
        for (float radius : kSearchRadii)
        {
            if (finder->FindFreePosition(mOwner, position, radius, kSearchFactor, mSearchFlags, nullptr))
                break;
        }
    }
    mOwner->SetPosition(position);
    return kActionDone;
}

void EActionShowHide::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFlag(0, mHide);
}

bool EActionShowHide::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteBool(mHide);
    archive->WriteBool(mFindFreePlace);
    archive->WriteInt(mSearchFlags);
    return true;
}

bool EActionShowHide::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    bool hide = true;
    bool findFreePlace = false;
    int32_t searchFlags = 0;
    if (!maprecord::ReadBool(archive, hide) || !maprecord::ReadBool(archive, findFreePlace) ||
        !maprecord::ReadInt(archive, searchFlags))
        return false;
    mHide = hide;
    mFindFreePlace = findFreePlace;
    mSearchFlags = searchFlags;
    return true;
}

// ---- EActionShowIfNotColliding ----

int32_t EActionShowIfNotColliding::Update()
{
    // The order of the tests matters: without a game the action waits even if it has no owner, and
    // a mission's veto keeps it waiting even if the object is already visible.
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return kActionRunning;
    if (mOwner == nullptr)
        return kActionDone;
    if (EMission* mission = game->GetMission();
        mission != nullptr && !mission->CanShowObject(mOwner->GetId()))
        return kActionRunning;
    if (!mOwner->IsHidden())
        return kActionDone;
    const EVehicle* vehicle = EActor::AsVehicle(mOwner);
    const int32_t flags = vehicle != nullptr && vehicle->IsHelicopter() ? kHelicopterFlags : 0;
    // The finder's collision test takes the query flags first and the
    // margin second.
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // The test uses the placed position, where Show will put the object, since a hidden object's
    // present one is off the map. Without a route finder the object is shown untested.
    if (finder != nullptr && finder->HasCollision(mOwner, mOwner->mPlacedPosition, mOwner->GetRotation(),
                                                  flags, static_cast<int32_t>(kMargin)))
        return kActionRunning;
    mOwner->Show();
    return kActionDone;
}

// ---- EActionSetInitialPosition ----

bool EActionSetInitialPosition::Init(EGenericObject* owner, const kit::Vector& position)
{
    EAction::Init(owner);
    mPosition = kit::Vector(position.x, position.y, position.z);
    return true;
}

int32_t EActionSetInitialPosition::Update()
{
    // Only the remembered place changes; a visible object does not move. Hiding records the place
    // anew, so this has to run after the hide to affect the next show.
    if (mOwner != nullptr)
        mOwner->mPlacedPosition = mPosition;
    return kActionDone;
}

bool EActionSetInitialPosition::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    WritePosition(archive, mPosition);
    return true;
}

bool EActionSetInitialPosition::SerializeFrom(EArchive* archive)
{
    kit::Vector position;
    if (!EAction::SerializeFrom(archive) || !ReadPosition(archive, position))
        return false;
    mPosition = position;
    return true;
}

// ---- EActionSetPlacement ----

bool EActionSetPlacement::Init(EGenericObject* owner, int32_t placement)
{
    EAction::Init(owner);
    mPlacement = placement;
    return true;
}

int32_t EActionSetPlacement::Update()
{
    // The type is tested when the action runs, not at set-up, so an owner that is no person simply
    // uses up the action.
    if (mOwner != nullptr && mOwner->GetType() == kActorPerson)
        mOwner->SetPlacement(mPlacement);
    return kActionDone;
}

void EActionSetPlacement::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, mPlacement);
}

bool EActionSetPlacement::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // The cast keeps the bits, so a negative mode survives: -1 is written as 4294967295 and read
    // back as -1.
    archive->WriteCount(static_cast<uint32_t>(mPlacement));
    return true;
}

bool EActionSetPlacement::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    uint32_t placement = 0;
    if (!maprecord::ArchiveComplete(archive->ReadCount(&placement), 4))
        return false;
    mPlacement = static_cast<int32_t>(placement);
    return true;
}

// ---- SetPositionAndRotationAndInterpolate ----

bool SetPositionAndRotationAndInterpolate::Init(EGenericObject* owner, const kit::Vector& position,
                                                const kit::Matrix3& rotation, bool applyPlacement)
{
    EAction::Init(owner);
    mPosition = kit::Vector(position.x, position.y, position.z);
    mRotation = rotation;
    mApplyPlacement = applyPlacement;
    return true;
}

int32_t SetPositionAndRotationAndInterpolate::Update()
{
    // A single step with no wait for arrival: the action is done whatever MoveTo achieves.
    if (mOwner != nullptr)
        mOwner->MoveTo(mPosition, mRotation, mApplyPlacement);
    return kActionDone;
}

bool SetPositionAndRotationAndInterpolate::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    WritePosition(archive, mPosition);
    archive->WriteMatrix3x3(mRotation.m);
    archive->WriteBool(mApplyPlacement);
    return true;
}

bool SetPositionAndRotationAndInterpolate::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    kit::Vector position;
    kit::Matrix3 rotation;
    bool applyPlacement = true;
    // The chain stops at the first failed read. A complete matrix is nine floats of four bytes,
    // hence 36.
    if (!ReadPosition(archive, position) ||
        !maprecord::ArchiveComplete(archive->ReadMatrix3x3(rotation.m), 36) ||
        !maprecord::ReadBool(archive, applyPlacement))
        return false;
    mPosition = position;
    mRotation = rotation;
    mApplyPlacement = applyPlacement;
    return true;
}
