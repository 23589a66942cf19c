/*
 * Sends the occupants of an open house out to random points before its entrance, all within a
 * single Update that ends as done or failed. Init decides which house is accepted and stores its
 * identifier, with -1 meaning there is nothing to do. Update resolves that identifier again, works
 * out the direction leading out of the house and gives the people who can walk their own goals.
 * The helpers in the unnamed namespace tell which campaign mission is running and whether a person
 * is free to walk.
 */
#include "game/actions/EActionEvacuate.h"

#include "game/controller/GameQueries.h"
#include "game/controller/SessionHooks.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <vector>

namespace
{

constexpr char16_t kEvacuateAnnouncement[] = u"lang:Audio/FX/Voices/evacuate.wav";
// The campaign mission in which a plain house may be named.
constexpr char16_t kPlainHouseMission[] = u"MISSION02";
// Object flags of an object that is taken or being removed.
constexpr uint32_t kEvacuateBusyFlags = 0xc0000000u;
constexpr int32_t kHostageBehaviour = 2;
constexpr float kEvacuateDegrees = 3.14159265358979f / 180.0f;

// The name of the campaign's current mission; empty outside a campaign.
BLWString CurrentCampaignEntryName()
{
    const SessionHooks& hooks = GetSessionHooks();
    // Both hooks must be set, and a negative number counts as no current mission.
    if (!hooks.campaignCurrentMission || !hooks.campaignEntryName)
        return BLWString();
    const int32_t number = hooks.campaignCurrentMission();
    return number >= 0 ? hooks.campaignEntryName(number) : BLWString();
}

// A healthy civilian who walks on its own: not led, carried or taken.
bool MayLeaveOnFoot(const EPerson& person)
{
    return person.IsCivilian() && person.mLifeState == kPersonHealthy && person.mCarried == 0 &&
           (person.GetFlags() & kEvacuateBusyFlags) == 0 && person.GetCarrierId() == -1;
}

} // namespace

bool EActionEvacuate::Init(EGenericObject* owner, EActor* house)
{
    if (!EAction::Init(owner))
        return false;
    // Handled before the vehicle test, so a null house is accepted for an owner of another kind
    // too.
    if (house == nullptr)
    {
        mHouseId = -1;
        return true;
    }
    if (EActor::AsVehicle(owner) == nullptr)
        return false;
    const bool open = house->GetType() == kActorOpenHouse;
    const bool plainAccepted =
        house->GetType() == kActorHouse && CurrentCampaignEntryName().EqualsNoCase(kPlainHouseMission);
    if (!open && !plainAccepted)
        return false;
    mHouseId = house->GetId();
    return true;
}

int32_t EActionEvacuate::Update()
{
    if (mHouseId == -1)
        return kActionDone;
    if (!InNetworkGame())
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample2D(BLWString(kEvacuateAnnouncement), false);
    }
    EScene* scene = EScene::GetInstance();
    EOpenHouse* house = scene != nullptr ? scene->GetOpenHouse(mHouseId) : nullptr;
    if (house == nullptr)
        return kActionFailed;
    if (!house->HasNarrowEntrance())
        return kActionDone;

    const kit::Vector entrance = house->GetEntrancePosition(true);
    kit::Vector outward = entrance - house->GetPosition();
    outward.w = 0.0f;
    const float length = std::sqrt(outward.x * outward.x + outward.y * outward.y + outward.z * outward.z);
    // Skipped when entrance and centre coincide, which avoids a division by zero; the goals then
    // fall on the entrance itself.
    if (length > 0.0f)
        outward = outward * (1.0f / length);
    // a copy: sending a person off takes it out of the house's list
    const std::vector<int32_t> occupants = house->GetOtherOccupants();
    for (const int32_t id : occupants)
    {
        EPerson* person = scene->GetPerson(id);
        if (person == nullptr)
            continue;
        if (!MayLeaveOnFoot(*person))
        {
            ConsolePrintf("Evacuate: Person not civilian");
            continue;
        }
        // Tested after MayLeaveOnFoot, so a hostage who is injured or carried still gets the
        // console line, while a healthy, free one is passed over quietly.
        if (person->GetRole()->GetBehaviour() == kHostageBehaviour)
            continue;
        // For a non-negative random number the remainder 0 to 179 becomes -90 to 89 degrees, and
        // the distance below is 200 to 399. Remainders of 135 and 100 give 45 degrees and 300, a
        // goal about 212 forward and 212 sideways of the entrance.
        const float angle = static_cast<float>(BLRand() % 180 - 90) * kEvacuateDegrees;
        const float distance = static_cast<float>(BLRand() % 200 + 200);
        const kit::Vector turned =
            kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), angle) * outward;
        kit::Vector goal = entrance + turned * distance;
        // The ground may lie higher or lower than the entrance, so the height is taken afresh at
        // the goal.
        goal.z = TraceGroundHeight(goal.x, goal.y);
        goal.w = 1.0f;
        person->GoToGroundPoint(4, goal, false);
        // Asked after each departure, so the entrance closes within this loop once the last
        // occupant has left.
        if (!house->HasOccupants())
            house->CloseEntrance(true);
    }
    return kActionDone;
}

void EActionEvacuate::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetObjectId(0, mHouseId);
}

bool EActionEvacuate::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mHouseId);
    return true;
}

bool EActionEvacuate::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t houseId = -1;
    if (!maprecord::ReadInt(archive, houseId))
        return false;
    mHouseId = houseId;
    return true;
}
