/*
 * Posts the owner on a street and turns oncoming vehicles round from then on. The first Update
 * runs SetUpPost, which picks a path with ChooseStreet, turns a person owner to face its traffic
 * and lays a trigger area; a failure there ends the action. Every Update, the first included, then
 * calls Watch, which tests the trigger and pushes a redirect action onto vehicles that qualify.
 * The trigger identifier and the set of vehicles already handled link these steps and are saved,
 * so a restored action goes on without a second set-up.
 */
#include "game/actions/EActionRedirect.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EActionRedirectCar.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/map/ETrigger.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/EScene_SaveBody.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <strings.h>
#include <utility>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265358979323846f;
// Paths no spawn point drives along count this many times as far.
constexpr float kOtherPathWeight = 10.0f;
// How much facing away from the officer's back lowers a path's score.
constexpr float kDirectionWeight = 500.0f;
// The trigger area (see the header).
constexpr float kAreaStep = 100.0f;
constexpr float kAreaHalfWidth = 400.0f;
constexpr float kAreaDrop = 150.0f;
constexpr float kAreaHeight = 300.0f;
// The free-place check after turning the officer.
constexpr float kTurnRadius = 10.0f;
constexpr float kTurnMargin = 0.5f;

// The heading difference folded into 0..pi.
float HeadingDifference(float a, float b)
{
    // Expects headings no more than one full turn apart. For 0.1 and 6.2 the raw gap of 6.1 folds
    // to about 0.18, the short way round.
    float difference = std::fabs(a - b);
    if (difference > kPi)
        difference = 2.0f * kPi - difference;
    return difference;
}

// Trains keep to their rails in freeplay unless a modification runs.
bool IsSparedTrain(const EGenericObject& vehicle)
{
    if (EFreeplay::GetController() == nullptr || !savebody::ActiveModName().IsEmpty())
        return false;
    const BLString name = vehicle.GetName().ToNarrow();
    // Compares the first five letters and ignores case, so "Train_02" is spared and "Strain" is
    // not.
    return name.GetText() != nullptr && strncasecmp(name.GetText(), "train", 5) == 0;
}

} // namespace

EActionRedirect::~EActionRedirect()
{
    RemoveTrigger();
    mSeenVehicles.clear();
}

void EActionRedirect::RemoveTrigger()
{
    // Resetting the identifier to -1 makes a repeated call harmless, and looking the trigger up
    // covers one that has already left the scene.
    if (mTriggerId == -1)
        return;
    EScene* scene = EScene::GetInstance();
    if (ETrigger* trigger = scene != nullptr ? scene->GetTrigger(mTriggerId) : nullptr)
        scene->RemoveActor(trigger);
    mTriggerId = -1;
}

int32_t EActionRedirect::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mSetUp && !SetUpPost())
        return kActionDone;
    Watch();
    return kActionRunning;
}

bool EActionRedirect::SetUpPost()
{
    mOwner->PlayAnimation(BLString("sendvehicle"), 1, 0, 0);
    EPerson* officer = EActor::AsPerson(mOwner);
    if (officer != nullptr)
        officer->SetEquipment(kSignalPaddle);
    mSetUp = false;

    const EPath* street = ChooseStreet();
    if (street == nullptr)
    {
        ConsolePrintf("no path found for redirect.");
        return false;
    }
    const EPolygon& centre = street->GetCentreLine();
    // A single point forms no segment, and the direction below needs two.
    if (centre.GetPointCount() < 2)
    {
        ConsolePrintf("path not valid for redirect.");
        return false;
    }

    // against the traffic of the nearest centre segment
    int32_t segment = -1;
    centre.GetNearestPointOnLine(mOwner->GetPosition(), nullptr, nullptr, &segment);
    // Runs from the segment's end to its start, against the point order. For a segment from (0, 0)
    // to (100, 0) it is (-100, 0), which gives heading pi; on a backward path the half turn added
    // below makes that 0.
    const kit::Vector direction =
        centre.GetPoint(segment)->GetPosition() - centre.GetPoint(segment + 1)->GetPosition();
    float heading = std::atan2(direction.y, direction.x);
    if (street->mKind == kPathBackward)
        heading = std::fmod(heading + kPi, 2.0f * kPi);
    if (officer != nullptr)
    {
        // Kept so that the old facing can be put back when the turned officer does not fit.
        const kit::Matrix3 before = officer->GetRotation();
        officer->SetRotation(kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), heading));
        kit::Vector spot = officer->GetPosition();
        ERouteFinder* finder = ERouteFinder::GetInstance();
        // Only the yes or no counts; the position in spot is not applied to the officer.
        if (finder == nullptr ||
            !finder->FindFreePosition(officer, spot, kTurnRadius, kTurnMargin, 0, nullptr))
        {
            ConsolePrintf("?Could not rotate owner to face against path dir");
            officer->SetRotation(before);
            return false;
        }
    }
    // Must follow the turn, because the area is laid out from the owner's current rotation.
    LayTrigger();
    return true;
}

const EPath* EActionRedirect::ChooseStreet() const
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* paths = scene != nullptr ? scene->GetMapOfKind(kActorPath) : nullptr;
    if (paths == nullptr)
        return nullptr;
    const kit::Vector position = mOwner->GetPosition();
    const kit::Vector back = mOwner->GetRotation().Column(0) * -1.0f;
    const EPath* winner = nullptr;
    float bestScore = 0.0f;
    for (const auto* node = paths->First(); node != nullptr; node = paths->Next(node))
    {
        const EPath* path = EActor::AsPath(node->mValue);
        if (path == nullptr)
            continue;
        kit::Vector direction(0.0f, 0.0f, 0.0f, 0.0f);
        float distance = path->GetDistanceToLane(position, EPath::kLineCentre, &direction, nullptr);
        if (!path->mPreferred)
            distance *= kOtherPathWeight;
        const float length = direction.Length();
        // A direction of zero length would divide by zero, so it counts as neutral.
        const float along =
            length > 0.0f ? (direction.x * back.x + direction.y * back.y + direction.z * back.z) / length
                          : 0.0f;
        // Lower is better, and scores can be negative. A preferred path 300 away that runs exactly
        // backwards scores 300 - 500 = -200 and beats an unpreferred one 20 away at right angles,
        // which scores 20 x 10 = 200.
        const float score = distance - kDirectionWeight * along;
        // The null test lets the first eligible path in whatever its score, as bestScore means
        // nothing until then.
        if (path->mSpeed < kMaxPathSpeed && (winner == nullptr || score < bestScore))
        {
            winner = path;
            bestScore = score;
        }
    }
    return winner;
}

void EActionRedirect::LayTrigger()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const kit::Matrix3& rotation = mOwner->GetRotation();
    const kit::Vector f = rotation * kit::Vector(kAreaStep, 0.0f, 0.0f, 0.0f);
    const kit::Vector s = rotation * kit::Vector(0.0f, -kAreaHalfWidth, 0.0f, 0.0f);
    const kit::Vector v = rotation * kit::Vector(0.0f, 0.0f, -kAreaDrop, 0.0f);
    const kit::Vector p = mOwner->GetPosition();
    EPolygon area;
    area.SetRecordUndo(false);
    // The corners go round the rectangle in turn, so its outline does not cross itself. For an
    // unrotated owner at the origin they are (300, -400), (100, -400), (100, 400) and (300, 400),
    // all at height -150.
    const kit::Vector corners[4] = {p + f * 3.0f + s + v, p + f + s + v, p + f - s + v, p + f * 3.0f - s + v};
    for (const kit::Vector& corner : corners)
        area.AddPoint(corner, false);
    auto* trigger = new ETrigger();
    trigger->SetOutline(area);
    trigger->SetHeight(kAreaHeight);
    // tested on every update for as long as the officer stands
    trigger->mFireMode = ETrigger::kFireAlways;
    if (scene->AddActor(trigger, false) == nullptr)
        return;
    trigger->RebuildVolume();
    trigger->SetMeshVisible(false);
    mTriggerId = trigger->GetId();
}

void EActionRedirect::Watch()
{
    EScene* scene = EScene::GetInstance();
    ETrigger* trigger = scene != nullptr && mTriggerId != -1 ? scene->GetTrigger(mTriggerId) : nullptr;
    if (trigger == nullptr)
        return;
    trigger->Test(kActorObject | kActorVehicle | kActorPerson);
    EPerson* officer = EActor::AsPerson(mOwner);
    const float officerHeading = HeadingFromMatrix(mOwner->GetRotation());
    // by identifier: a redirected vehicle's aborted actions may take others
    // out of the scene
    const std::vector<int32_t> inside = trigger->GetInsideIds();
    for (int32_t id : inside)
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        // Vehicles dropped by this test or the train test are not recorded as seen, so they are
        // looked at again on the next update.
        if (vehicle == nullptr || EActor::AsPath(vehicle->mCurrentPath) == nullptr || !vehicle->mPathForward)
            continue;
        if (IsSparedTrain(*vehicle))
            continue;
        // Recorded before the tests below, so a vehicle that fails one of them is not tried again
        // later.
        if (!mSeenVehicles.insert(vehicle->GetId()).second)
            continue;
        if (officer != nullptr)
        {
            EMission* mission = RunningMission();
            if (mission != nullptr && !mission->CanRedirect(officer, vehicle))
                return;
        }
        const EAction* head = vehicle->GetCurrentAction();
        // Less than a quarter turn apart means driving the way the officer faces. With the officer
        // at 0, a vehicle at 0.5 is left alone and one at 3.0 is redirected.
        if (HeadingDifference(officerHeading, HeadingFromMatrix(vehicle->GetRotation())) < kPi / 2.0f ||
            vehicle->IsPhysicsDriven() || (head != nullptr && !head->IsInterruptible()))
            continue;
        vehicle->PushAction<EActionRedirectCar>(4, false, false);
    }
}

void EActionRedirect::Stop(bool aborted)
{
    (void)aborted;
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->PlayIdleAnimation();
}

bool EActionRedirect::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteBool(mSetUp);
    archive->WriteInt(mTriggerId);
    // The count goes ahead of the identifiers because SerializeFrom needs it to know how many to
    // read.
    archive->WriteInt(static_cast<int32_t>(mSeenVehicles.size()));
    for (int32_t id : mSeenVehicles)
        archive->WriteInt(id);
    return true;
}

bool EActionRedirect::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader read(archive);
    bool setUp = true;
    int32_t triggerId = -1;
    int32_t count = 0;
    read.Bool(setUp);
    read.Int(triggerId);
    read.IntCountOf(count, 4);
    if (!read.Ok())
        return false;
    // Filled apart from the member and moved in only after the final check, so a record that
    // breaks off midway does not leave a partial set behind.
    std::set<int32_t> seen;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t id = -1;
        read.Int(id);
        seen.insert(id);
    }
    if (!read.Ok())
        return false;
    mSetUp = setUp;
    mTriggerId = triggerId;
    mSeenVehicles = std::move(seen);
    return true;
}
