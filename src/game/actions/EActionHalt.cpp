/*
 * Each tick, collects the actors around the owner, drops those that are not in front of him and
 * raises the halt stimulus of the rest by an amount that depends on the target kind. Update poses
 * the officer before it reads his facing, because FaceStreet may turn him and the front test must
 * use the new direction. Radius, post and target kind come from Init or from a saved record; the
 * signalling flag governs the pose alone, not the stimuli. Update returns running on every path,
 * so the action does not end itself.
 */
#include "game/actions/EActionHalt.h"

#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/scene/EScene_SaveBody.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// cos 100 and cos 120 degrees.
constexpr float kHaltFrontCosine = -0.17364817766693033f;
constexpr float kHaltOncomingCosine = -0.5f;
constexpr float kVehicleHaltAmount = 100.0f;
constexpr float kHaltFullAmount = 300.0f;
// Paths not marked as preferred count this many times as far.
constexpr float kOtherPathWeight = 10.0f;

// An unknown kind gives the mask 0; Update then skips the grid query and signals nobody.
int32_t HaltTypeMask(int32_t kind)
{
    switch (kind)
    {
    case EActionHalt::kHaltPersons:
        return kActorPerson;
    case EActionHalt::kHaltVehicles:
        return kActorVehicle;
    case EActionHalt::kHaltBoth:
        return kActorPerson | kActorVehicle;
    default:
        return 0;
    }
}

// The horizontal unit vector; false when it has no length.
bool HaltFlatUnit(kit::Vector v, kit::Vector& out)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(length > 0.0f))
        return false;
    out = kit::Vector(v.x / length, v.y / length, 0.0f, 0.0f);
    return true;
}

// The cosine of the angle between two vectors; 1 when either has no length.
float HaltCosine(const kit::Vector& a, const kit::Vector& b)
{
    const float la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    // The fallback of 1 means "same direction", so in Update a vehicle without a usable heading
    // fails the oncoming test and is skipped.
    if (!(la > 0.0f) || !(lb > 0.0f))
        return 1.0f;
    return (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
}

// Trains keep to their rails in freeplay unless a modification runs.
bool IsSparedTrain(const EGenericObject& vehicle)
{
    // Both conditions must hold for a train to be spared: a freeplay controller exists and no
    // modification is active. Otherwise the name is not even looked at.
    if (EFreeplay::GetController() == nullptr || !savebody::ActiveModName().IsEmpty())
        return false;
    const BLString name = vehicle.GetName().ToNarrow();
    // Compares the first five characters, case-sensitively: "train_02" matches, "Train" does not.
    return name.GetText() != nullptr && std::strncmp(name.GetText(), "train", 5) == 0;
}

} // namespace

bool EActionHalt::Init(EGenericObject* owner, float radius, int32_t targetKind)
{
    EAction::Init(owner);
    if (owner == nullptr)
        return false;
    mRadius = radius;
    mPost = owner->GetPosition();
    mTargetKind = targetKind;
    mSignalling = true;
    return true;
}

int32_t EActionHalt::Update()
{
    EScene* scene = EScene::GetInstance();
    if (mOwner == nullptr || scene == nullptr)
        return kActionRunning;
    std::vector<EActor*> found;
    const int32_t mask = HaltTypeMask(mTargetKind);
    SceneGrid& grid = scene->GetGrid();
    // The results are copied into a list of this call's own, so the loop below does not depend on
    // the grid's results staying unchanged while stimuli are handed out.
    if (mask != 0 && grid.CollectActorsNearActor(mOwner, mRadius, mask))
        found = grid.GetResults();

    EPerson* officer = EActor::AsPerson(mOwner);
    if (mSignalling)
    {
        // An owner that is not a person gets no vehicle pose and is not turned, yet the targets
        // are still signalled below.
        if ((mTargetKind == kHaltVehicles || mTargetKind == kHaltBoth) && officer != nullptr)
        {
            officer->PlayAnimation(BLString("stopvehicle"), 1, 0, 0);
            officer->SetEquipment(kSignalPaddle);
            FaceStreet();
        }
        else if (mTargetKind == kHaltPersons)
        {
            mOwner->PlayAnimation(BLString("stopperson"), 1, 0, 0);
        }
    }

    // Read after FaceStreet, which may have changed the rotation in this same tick.
    const kit::Vector forward = mOwner->GetRotation().Column(0);
    kit::Vector flatForward;
    if (!HaltFlatUnit(forward, flatForward))
        return kActionRunning;
    // Without a person as owner there is no mission to ask, so the may-halt hook is skipped.
    EMission* mission = officer != nullptr ? RunningMission() : nullptr;
    for (EActor* actor : found)
    {
        EGenericObject* target = EActor::AsGenericObject(actor);
        kit::Vector toOfficer;
        if (target == nullptr || !HaltFlatUnit(mOwner->GetPosition() - target->GetPosition(), toOfficer))
            continue;
        // The vector runs from target to officer, so a target dead ahead gives -1 and passes, one
        // at his side gives 0 and is skipped. The limit of -0.17 leaves a cone of 80 degrees to
        // either side of his facing.
        if (toOfficer.x * flatForward.x + toOfficer.y * flatForward.y >= kHaltFrontCosine)
            continue;
        if (mTargetKind == kHaltVehicles)
        {
            const EVehicle* vehicle = EActor::AsVehicle(actor);
            if (vehicle == nullptr || vehicle->GetFunctionType() == kGetawayCarFunction)
                continue;
            // Compares the two headings, not positions: a vehicle driving straight at him gives -1
            // and passes, a crossing one gives 0 and one driving the way he faces gives 1, and
            // both are skipped.
            if (HaltCosine(target->GetRotation().Column(0), forward) >= kHaltOncomingCosine)
                continue;
            // Asked only for vehicles that passed the filters above, but before the train test. A
            // refusal leaves the function, so targets later in the list get nothing this tick,
            // while earlier ones keep what they received.
            if (mission != nullptr && !mission->CanHalt(mOwner, target))
                return kActionRunning;
            if (IsSparedTrain(*target))
                continue;
            target->AddHeat(kHaltSignal, kVehicleHaltAmount, mOwner);
            continue;
        }
        if (mission != nullptr && !mission->CanHalt(mOwner, target))
            return kActionRunning;
        const kit::Vector offset = target->GetPosition() - mOwner->GetPosition();
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        // The comparison also covers a radius of 0, where no division takes place. With radius
        // 1000, a target at 500 has the fraction 0.5 and gets 300 x 0.25 = 75; at 1000 or more it
        // gets 0.
        const float fraction = distance < mRadius ? distance / mRadius : 1.0f;
        target->AddHeat(kHaltSignal, kHaltFullAmount * (1.0f - fraction) * (1.0f - fraction), mOwner);
    }
    return kActionRunning;
}

// Searches every lane point of every path, measured from the saved post and not from the officer's
// current position. It runs on each signalling tick of the vehicle kinds.
void EActionHalt::FaceStreet()
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* paths = scene != nullptr ? scene->GetMapOfKind(kActorPath) : nullptr;
    if (paths == nullptr)
        return;
    const EPath* bestPath = nullptr;
    const EPolygonPoint* best = nullptr;
    const EPolygonPoint* before = nullptr;
    float bestDistance = 0.0f;
    for (const auto* node = paths->First(); node != nullptr; node = paths->Next(node))
    {
        const EPath* path = EActor::AsPath(node->mValue);
        if (path == nullptr)
            continue;
        // A preferred path 300 away (300) beats another one 40 away (40 x 10 = 400).
        const float weight = path->mPreferred ? 1.0f : kOtherPathWeight;
        // Reset for each path, so that a segment never joins the points of two different paths.
        const EPolygonPoint* previous = nullptr;
        for (const EPolygonPoint* point : path->GetLane().GetPoints())
        {
            const kit::Vector offset = point->GetPosition() - mPost;
            const float distance =
                weight * std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            if (best == nullptr || distance < bestDistance)
            {
                bestPath = path;
                best = point;
                before = previous;
                bestDistance = distance;
            }
            previous = point;
        }
    }
    // When the nearest point is the first of its lane there is no segment leading to it, and the
    // officer keeps his rotation.
    if (best == nullptr || before == nullptr)
        return;
    const kit::Vector from = before->GetPosition();
    const kit::Vector to = best->GetPosition();
    // A backward path swaps the two points, which turns him the opposite way along the same
    // segment.
    mOwner->SetRotation(bestPath->mKind == kPathBackward ? kit::MatrixLookAt(from, to)
                                                         : kit::MatrixLookAt(to, from));
}

void EActionHalt::Stop(bool aborted)
{
    (void)aborted;
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->PlayIdleAnimation();
}

void EActionHalt::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetFloat(0, mRadius);
}

// The order of the writes is the record's format and must match the reads in SerializeFrom.
bool EActionHalt::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mRadius);
    saverecord::WriteVector(archive, mPost);
    archive->WriteBool(mSignalling);
    archive->WriteCount(static_cast<uint32_t>(mTargetKind));
    return true;
}

bool EActionHalt::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader read(archive);
    float radius = 0.0f;
    kit::Vector post = mPost;
    bool signalling = false;
    uint32_t kind = 0;
    read.Float(radius);
    read.Vector(post);
    read.Bool(signalling);
    read.Count(kind);
    // The values are read into locals and taken over only when all four reads succeeded, so a
    // short record leaves these fields as they were.
    if (!read.Ok())
        return false;
    mRadius = radius;
    mPost = post;
    mSignalling = signalling;
    mTargetKind = static_cast<int32_t>(kind);
    return true;
}
