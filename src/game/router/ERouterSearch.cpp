#include "game/router/ERouterSearch.h"

#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteTarget.h"
#include "game/router/RouterSpareList.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"

namespace
{

// The largest target kind a record may name; 0 is no target.
constexpr int32_t kLastTargetKind = ERouteTarget::kTypeSightObject;

} // namespace

ERouterSearch::ERouterSearch(int32_t kind, EGenericObject* object, const kit::Vector& startPosition,
                             const kit::Matrix3& startRotation, const ERouteTarget* target, int32_t flags)
    : mKind(kind), mObject(object), mStartPosition(startPosition), mStartRotation(startRotation),
      mFlags(flags)
{
    mStartPosition.w = 1.0f;
    if (object != nullptr)
    {
        mObjectId = object->GetId();
        mTerrainClass = object->GetTerrainClass();
    }
    if (target != nullptr)
        mTarget = target->Clone();
    mWeight = GetWeightFor(object);
}

ERouterSearch::ERouterSearch(int32_t kind) : mKind(kind) {}

namespace
{

// The result paths' storage of ended searches, emptied, for the results of
// later ones (main thread only; never destroyed). A handful suffice: a
// search takes one when it builds its result and ends soon after.
constexpr size_t kSparePaths = 16;
// Room beyond this is given back rather than kept.
constexpr size_t kKeptPathBytes = 64 * 1024;

std::vector<ERouterPath>& SparePaths()
{
    return RouterSpareList<ERouterPath, kSparePaths>();
}

} // namespace

ERouterSearch::~ERouterSearch()
{
    const size_t room = mPath.GetRoomBytes();
    std::vector<ERouterPath>& spares = SparePaths();
    if (room == 0 || room > kKeptPathBytes || spares.size() >= kSparePaths)
        return;
    spares.emplace_back();
    spares.back().SwapStorage(mPath);
    spares.back().Clear();
}

void ERouterSearch::TakePathRoom()
{
    std::vector<ERouterPath>& spares = SparePaths();
    if (mPath.GetRoomBytes() > 0 || spares.empty())
        return;
    mPath.SwapStorage(spares.back());
    spares.pop_back();
}

int32_t ERouterSearch::HandOverResult(ERouterPath& path)
{
    if (mStatus == kStatusFound || mStatus == kStatusCutShort)
    {
        path = std::move(mPath);
        return mStatus;
    }
    return GetResult(path);
}

int32_t ERouterSearch::GetWeightFor(const EGenericObject* object)
{
    if (object == nullptr || object->GetType() != kActorPerson)
        return kWeightDefault;
    const auto* person = static_cast<const EPerson*>(object);
    switch (person->GetRoleType())
    {
    case kPersonRoleCivilian:
        return kWeightCivilian;
    case kPersonRoleAnimal:
        return kWeightAnimal;
    default:
        return kWeightDefault;
    }
}

bool ERouterSearch::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteInt(mKind);
    archive->WriteInt(mObject != nullptr ? mObject->GetId() : -1);
    saverecord::WriteVector(archive, mStartPosition);
    archive->WriteMatrix3x3(mStartRotation.m);
    archive->WriteInt(mTarget != nullptr ? mTarget->GetType() : 0);
    // a target that cannot write itself leaves a record that cannot be read
    // back: that is a failed write, not one to go on from
    const bool targetWritten = mTarget == nullptr || mTarget->SerializeTo(archive);
    if (!targetWritten)
        return false;
    archive->WriteInt(mFlags);
    archive->WriteInt(mStatus);
    archive->WriteInt(mWeight);
    return mPath.SerializeTo(archive);
}

bool ERouterSearch::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader in(archive);
    int32_t kind = 0;
    int32_t objectId = -1;
    kit::Vector startPosition(0.0f, 0.0f, 0.0f, 1.0f);
    kit::Matrix3 startRotation;
    int32_t targetKind = 0;
    in.Int(kind);
    in.Int(objectId);
    in.Vector(startPosition);
    in.Matrix(startRotation);
    in.Int(targetKind);
    // the owner made this search from the kind it wrote in front of the
    // record; a target of an unknown kind would misread everything after it
    if (!in.Ok() || kind != mKind || targetKind < 0 || targetKind > kLastTargetKind)
    {
        ConsolePrintf("?ERouterSearch::SerializeFrom failed");
        return false;
    }
    std::unique_ptr<ERouteTarget> target = CreateRouteTarget(targetKind);
    if (target != nullptr && !target->SerializeFrom(archive))
    {
        ConsolePrintf("?ERouterSearch::SerializeFrom failed");
        return false;
    }
    int32_t flags = 0;
    int32_t status = 0;
    int32_t weight = 0;
    in.Int(flags);
    in.Int(status);
    in.Int(weight);
    // the route finder shares its budget by the weights' sum
    if (!in.Ok() || weight < 1)
    {
        ConsolePrintf("?ERouterSearch::SerializeFrom failed");
        return false;
    }
    ERouterPath path;
    if (!path.SerializeFrom(archive))
    {
        ConsolePrintf("?ERouterSearch::SerializeFrom failed with !mPath.SerializeFrom");
        return false;
    }

    const EScene* scene = EScene::GetInstance();
    mObject = scene != nullptr ? scene->GetGenericObject(objectId) : nullptr;
    mObjectId = objectId;
    mTerrainClass = mObject != nullptr ? mObject->GetTerrainClass() : kNoObjectTerrainClass;
    mStartPosition = startPosition;
    mStartRotation = startRotation;
    mTarget = std::move(target);
    mFlags = flags;
    mStatus = status;
    mWeight = weight;
    mPath = path;
    return true;
}

int32_t ERouterSearch::ReportResult(ERouterPath& path) const
{
    if (mStatus == kStatusFound || mStatus == kStatusCutShort)
        path = mPath;
    return mStatus;
}

const char* ERouterSearch::GetStatusText(int32_t status)
{
    switch (status)
    {
    case kStatusNoPath:
        return "failed";
    case kStatusFailed:
        return "failed canceled";
    case kStatusFound:
        return "success";
    case kStatusCutShort:
        return "success with limit";
    case kStatusComputing:
        return "computing";
    default:
        return nullptr;
    }
}
