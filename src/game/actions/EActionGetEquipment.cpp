/*
 * Gives a person a piece of equipment, either at once or out of a source whose door opens first
 * and closes afterwards. The two Init forms choose the starting state: kOpenDoor with a source,
 * kTakeItem without one. Update then checks the source, puts the old item away once and runs the
 * state, with mTimer measuring the door movements. mHasSource and mSource belong together: without
 * a source the identifier is -1, and loading relies on that.
 */
#include "game/actions/EActionGetEquipment.h"

#include "game/controller/Game.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

// The items that come out of a vehicle or object: extinguisher, jaws of
// life, chainsaw, jump pad, roadblock, fire hose.
constexpr int32_t kSourceItems[] = {1, 2, 4, 8, 16, 256};

// "Police SW" and "Police MTW" hand their items out of their second entry
// doors, every other vehicle out of its crew doors.
constexpr int32_t kPoliceSW = 14;
constexpr int32_t kPoliceMTW = 15;
constexpr int32_t kCrewDoor = 1;
constexpr int32_t kSecondEntryDoor = 2;

constexpr const char16_t* kDoorCloseSound = u"mod:Audio/FX/Vehicles/CarDoorClose.wav";

// Zero without a game, so the door timers then stand still.
float FrameTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

} // namespace

EActionGetEquipment::EActionGetEquipment()
{
    mInterruptible = false;
}

bool EActionGetEquipment::IsSourceItem(int32_t equipment)
{
    for (int32_t item : kSourceItems)
    {
        if (item == equipment)
            return true;
    }
    return false;
}

bool EActionGetEquipment::Init(EGenericObject* owner, EGenericObject* source, int32_t equipment,
                               bool onTheSpot)
{
    EAction::Init(owner);
    if (equipment == 0)
        return false;
    // Item 4 with a source starts at the door; the same item on the spot skips it. An item outside
    // the list takes the short way even when a source is passed, and that source is ignored.
    if (IsSourceItem(equipment) && !onTheSpot)
    {
        if (source == nullptr)
            return false;
        mHasSource = true;
        mSource = source->GetId();
        mState = kOpenDoor;
    }
    else
    {
        mHasSource = false;
        mSource = -1;
        mState = kTakeItem;
    }
    mEquipment = equipment;
    mTimer = 0.0f;
    mPutAwayFirst = true;
    return true;
}

// The form for items that need no source. It refuses the listed ones, since they would otherwise
// appear without a vehicle or object to come from.
bool EActionGetEquipment::Init(EGenericObject* owner, int32_t equipment)
{
    EAction::Init(owner);
    if (equipment == 0 || IsSourceItem(equipment))
        return false;
    mHasSource = false;
    mSource = -1;
    mEquipment = equipment;
    mState = kTakeItem;
    mTimer = 0.0f;
    mPutAwayFirst = true;
    return true;
}

int32_t EActionGetEquipment::Update()
{
    EPerson* owner = EActor::AsPerson(mOwner);
    if (owner == nullptr)
        return kActionFailed;
    EGenericObject* source = nullptr;
    if (mHasSource)
    {
        const EScene* scene = EScene::GetInstance();
        source = scene != nullptr ? scene->GetGenericObject(mSource) : nullptr;
        // Tested on every update, not just at the start: a person who moves too far away while the
        // door is opening fails and gets no item.
        if (source == nullptr || owner->GetDistance(source) > kMaxDistance)
            return kActionFailed;
    }
    // Runs once, before the state machine, so the hands are empty when kTakeItem sets the new
    // item. The flag is saved, so loading does not take the new item away again.
    if (mPutAwayFirst)
    {
        if (owner->GetEquipment() != 0)
        {
            owner->RemoveEquipment();
            owner->PlayIdleAnimation();
        }
        mPutAwayFirst = false;
    }
    // A source that is not a vehicle passes through the same states and waits, but without door
    // animation or sound.
    EVehicle* vehicle = EActor::AsVehicle(source);
    int32_t doorType = kCrewDoor;
    if (vehicle != nullptr)
    {
        if (vehicle->mDestroyed != 0)
            return kActionFailed;
        const int32_t type = vehicle->GetFunctionType();
        // The door is worked out anew each time from the vehicle type, so opening and closing use
        // the same one and it need not be saved.
        doorType = type == kPoliceSW || type == kPoliceMTW ? kSecondEntryDoor : kCrewDoor;
    }
    mTimer += FrameTime();

    switch (mState)
    {
    case kOpenDoor:
        if (!mHasSource)
            return kActionFailed;
        if (vehicle != nullptr)
            vehicle->PlayAnimOpenDoor(doorType, kOpenTime, owner);
        // Drops the time added above, so the wait for the door counts from the animation's start.
        mTimer = 0.0f;
        mState = kDoorOpening;
        return kActionRunning;

    case kDoorOpening:
        if (!mHasSource)
            return kActionFailed;
        if (mTimer > kOpenTime)
            mState = kTakeItem;
        return kActionRunning;

    case kTakeItem:
    {
        owner->SetEquipment(mEquipment);
        const ObjectHooks& hooks = GetObjectHooks();
        // Either hook may be unset, so both are tested before the call. The info object is set
        // again only if it is already this person, whose equipment has just changed; a different
        // one stays selected.
        if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == owner)
            hooks.setInfoObject(owner, true);
        // Without a source there is no door to close, so the action is done in the frame that
        // hands out the item.
        if (!mHasSource)
            return kActionDone;
        if (vehicle != nullptr)
            vehicle->PlayAnimCloseDoor(doorType, kCloseTime, owner);
        mTimer = 0.0f;
        mState = kDoorClosing;
        return kActionRunning;
    }

    case kDoorClosing:
        if (!mHasSource)
            return kActionFailed;
        // The person already has the item here; this wait only holds the end back until the door
        // has closed.
        if (mTimer <= kCloseTime)
            return kActionRunning;
        if (vehicle != nullptr)
        {
            if (EGameSound* sound = EGameSound::GetInstance())
            {
                const kit::Vector& at = vehicle->GetPosition();
                sound->PlaySample3D(BLWString(kDoorCloseSound), at.x, at.y, at.z, false);
            }
        }
        return kActionDone;

    default:
        return kActionFailed;
    }
}

void EActionGetEquipment::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mSource);
    info->SetInt(1, mEquipment);
}

bool EActionGetEquipment::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mSource);
    // Written as an unsigned count, so SerializeFrom must read it with ReadCount and cast it back.
    archive->WriteCount(static_cast<uint32_t>(mEquipment));
    archive->WriteFloat(mTimer);
    archive->WriteInt(mState);
    archive->WriteBool(mPutAwayFirst);
    return true;
}

bool EActionGetEquipment::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Locals take the values first; a failed read returns before any of this class's members
    // change.
    int32_t source = 0;
    uint32_t equipment = 0;
    float timer = 0.0f;
    int32_t state = 0;
    bool putAwayFirst = true;
    if (!maprecord::ReadInt(archive, source) ||
        !maprecord::ArchiveComplete(archive->ReadCount(&equipment), 4) ||
        !maprecord::ReadFloat(archive, timer) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadBool(archive, putAwayFirst))
        return false;
    mSource = source;
    mEquipment = static_cast<int32_t>(equipment);
    mTimer = timer;
    mState = state;
    mPutAwayFirst = putAwayFirst;
    // the flag is not saved: both set-ups give a source exactly when its
    // identifier is not -1
    mHasSource = mSource != -1;
    return true;
}
