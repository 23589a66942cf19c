// The find-path action's saved record, after the common part of every
// action. Reading checks every value that later indexes an array or a
// route: join candidates, the join node, the pieces and the smoothing
// cursor, and the kinds of the route targets.

#include "game/actions/EActionFindPath.h"

#include "game/router/ERouteTarget.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

#include <memory>

namespace
{

constexpr int32_t kLastTargetKind = ERouteTarget::kTypeSightObject;
// The name under which a saved drive-through effect is made again before
// its state is read.
constexpr const char* kLoadedEffectName = "default";

void WriteVector(EArchive* archive, const kit::Vector& value)
{
    const float xyz[3] = {value.x, value.y, value.z};
    archive->WriteVector(xyz);
}

void WriteTarget(EArchive* archive, ERouteTarget* target)
{
    if (target == nullptr)
    {
        archive->WriteCount(0);
        return;
    }
    archive->WriteCount(static_cast<uint32_t>(target->GetType()));
    target->SerializeTo(archive);
}

// Reads the values of one record in order; the first that fails marks the
// whole read failed and every later read is skipped.
class RecordReader
{
public:
    explicit RecordReader(EArchive* archive) : mArchive(archive) {}

    bool Ok() const { return mOk; }
    void Fail() { mOk = false; }

    void Bool(bool& value)
    {
        if (mOk)
            mOk = maprecord::ReadBool(mArchive, value);
    }
    void Int(int32_t& value)
    {
        if (mOk)
            mOk = maprecord::ReadInt(mArchive, value);
    }
    void UInt(uint32_t& value)
    {
        int32_t raw = 0;
        Int(raw);
        if (mOk)
            value = static_cast<uint32_t>(raw);
    }
    void Count(uint32_t& value)
    {
        if (mOk)
            mOk = maprecord::ArchiveComplete(mArchive->ReadCount(&value), 4);
    }
    void CountInt(int32_t& value)
    {
        uint32_t raw = 0;
        Count(raw);
        if (mOk)
            value = static_cast<int32_t>(raw);
    }
    void Float(float& value)
    {
        if (mOk)
            mOk = maprecord::ReadFloat(mArchive, value);
    }
    void Byte(uint8_t& value)
    {
        char raw = 0;
        if (mOk)
            mOk = maprecord::ArchiveComplete(mArchive->ReadChar(&raw), 1);
        if (mOk)
            value = static_cast<uint8_t>(raw);
    }
    void Vector(kit::Vector& value)
    {
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        if (mOk)
            mOk = maprecord::ReadVector(mArchive, xyz);
        if (mOk)
            value = kit::Vector(xyz[0], xyz[1], xyz[2], 1.0f);
    }
    // A target of kind 0 (none) or 1 to 5; any other kind fails.
    void Target(std::unique_ptr<ERouteTarget>& value)
    {
        uint32_t kind = 0;
        Count(kind);
        if (!mOk)
            return;
        if (kind > static_cast<uint32_t>(kLastTargetKind))
        {
            mOk = false;
            return;
        }
        value.reset();
        if (kind == 0)
            return;
        value = CreateRouteTarget(static_cast<int32_t>(kind));
        mOk = value != nullptr && value->SerializeFrom(mArchive);
    }
    void Path(ERouterPath& value)
    {
        if (mOk)
            mOk = value.SerializeFrom(mArchive);
    }
    void String(BLString& value)
    {
        if (mOk)
            mOk = mArchive->ReadStringChecked(&value);
    }

private:
    EArchive* mArchive;
    bool mOk = true;
};

} // namespace

bool EActionFindPath::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(static_cast<int32_t>(mSearchStamp));
    archive->WriteBool(mReplanAfterLimit);
    archive->WriteBool(mWalkSlowed);
    archive->WriteBool(mGroupSlotDone);
    archive->WriteBool(mStreetEndTried);
    archive->WriteBool(mGroupMove);
    archive->WriteBool(mGroupLeadVehicle);

    archive->WriteFloat(mGroupOffsetSide);
    archive->WriteFloat(mGroupOffsetBack);
    WriteVector(archive, mGroupCentre);
    WriteVector(archive, mTargetPoint);
    archive->WriteInt(mTargetId);
    archive->WriteBool(mHasArrivalHeading);
    archive->WriteFloat(mArrivalHeading);
    archive->WriteCount(static_cast<uint32_t>(mApproachKind));
    archive->WriteFloat(mSightRadius);

    WriteTarget(archive, mTarget.get());
    WriteTarget(archive, mJoinTarget.get());
    archive->WriteBool(mStreetEndAdjusted);
    WriteTarget(archive, mStreetEndTarget.get());

    archive->WriteInt(mJoinNodeCount);
    for (int32_t k = 0; k < mJoinNodeCount && k < kMaxJoinNodes; ++k)
        archive->WriteInt(mJoinNodes[k]);
    archive->WriteInt(mJoinNode);

    archive->WriteFloat(mSpeedLimit);
    archive->WriteFloat(mSpeed);
    archive->WriteFloat(mTravelled);
    archive->WriteInt(mState);
    archive->WriteBool(mStreetMode);
    archive->WriteBool(mLocalOnly);
    archive->WriteBool(mLineBlocked);

    mJoinPath.SerializeTo(archive);
    mMainPath.SerializeTo(archive);
    mFinalPath.SerializeTo(archive);

    archive->WriteInt(mSegment);
    archive->WriteBool(mBrakeAtEnd);
    archive->WriteChar(static_cast<char>(mLastMoveFlags));
    archive->WriteBool(mWaiting);
    archive->WriteFloat(mWaitTime);
    archive->WriteInt(static_cast<int32_t>(mRequestFlags));
    archive->WriteCount(mSetupFlags);
    archive->WriteInt(mAttempts);
    archive->WriteFloat(mArrivalGap);
    archive->WriteFloat(mHoldGap);
    archive->WriteBool(mClearWay);
    archive->WriteInt(mSmoothFrom);
    archive->WriteInt(mSmoothTo);
    archive->WriteInt(mSmoothPath);
    archive->WriteBool(mViaEntrance);
    archive->WriteFloat(mIndicatorEnd);
    archive->WriteCount(static_cast<uint32_t>(mIndicator));
    archive->WriteCount(static_cast<uint32_t>(mStreetNetwork));

    archive->WriteBool(mEffect != nullptr);
    if (mEffect != nullptr)
        archive->WriteParticleEffect(mEffect);
    archive->WriteString(mEffectName);
    return true;
}

bool EActionFindPath::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    RecordReader in(archive);
    in.UInt(mSearchStamp);
    in.Bool(mReplanAfterLimit);
    in.Bool(mWalkSlowed);
    in.Bool(mGroupSlotDone);
    in.Bool(mStreetEndTried);
    in.Bool(mGroupMove);
    in.Bool(mGroupLeadVehicle);

    in.Float(mGroupOffsetSide);
    in.Float(mGroupOffsetBack);
    in.Vector(mGroupCentre);
    in.Vector(mTargetPoint);
    in.Int(mTargetId);
    in.Bool(mHasArrivalHeading);
    in.Float(mArrivalHeading);
    in.CountInt(mApproachKind);
    in.Float(mSightRadius);

    in.Target(mTarget);
    in.Target(mJoinTarget);
    in.Bool(mStreetEndAdjusted);
    in.Target(mStreetEndTarget);

    in.Int(mJoinNodeCount);
    if (in.Ok() && (mJoinNodeCount < 0 || mJoinNodeCount > kMaxJoinNodes))
        in.Fail();
    for (int32_t k = 0; in.Ok() && k < mJoinNodeCount; ++k)
        in.Int(mJoinNodes[k]);
    in.Int(mJoinNode);

    in.Float(mSpeedLimit);
    in.Float(mSpeed);
    in.Float(mTravelled);
    in.Int(mState);
    in.Bool(mStreetMode);
    in.Bool(mLocalOnly);
    in.Bool(mLineBlocked);

    in.Path(mJoinPath);
    in.Path(mMainPath);
    in.Path(mFinalPath);
    // The join candidates and the join node index the street route while
    // the car joins it, searches its last piece or drives it. Once the
    // main route has been replaced (the car left the street for free
    // ground, or a new search started) they stay from the earlier route,
    // unused: every reader checks their range, so they are kept as they are.
    if (in.Ok() && mJoinNode < -1)
        in.Fail();
    for (int32_t k = 0; in.Ok() && k < mJoinNodeCount; ++k)
    {
        if (mJoinNodes[k] < 0)
            in.Fail();
    }
    if (in.Ok() && mStreetMode &&
        (mState == kStateJoinSearch || mState == kStateFinalSearch || mState == kStateFollow))
    {
        const int32_t nodes = mMainPath.GetNodeCount();
        for (int32_t k = 0; k < mJoinNodeCount; ++k)
        {
            if (mJoinNodes[k] >= nodes)
                in.Fail();
        }
        if (mState != kStateJoinSearch && mJoinNode >= nodes)
            in.Fail();
    }

    in.Int(mSegment);
    if (in.Ok() && (mSegment < kPieceJoin || mSegment > kPieceFinal))
        in.Fail();
    in.Bool(mBrakeAtEnd);
    in.Byte(mLastMoveFlags);
    in.Bool(mWaiting);
    in.Float(mWaitTime);
    in.UInt(mRequestFlags);
    in.Count(mSetupFlags);
    in.Int(mAttempts);
    in.Float(mArrivalGap);
    in.Float(mHoldGap);
    in.Bool(mClearWay);
    in.Int(mSmoothFrom);
    in.Int(mSmoothTo);
    in.Int(mSmoothPath);
    if (in.Ok() && (mSmoothPath < kPieceJoin || mSmoothPath > kPieceFinal))
        in.Fail();
    if (in.Ok() && (mSmoothFrom < 0 || mSmoothTo < 0))
        in.Fail();
    // While a unit follows its route the smoothing cursor stays inside the
    // piece it smooths; a start node one past the last marks a piece
    // smoothed to its end. A new search leaves the cursor of the route
    // before it, which nothing reads until following starts again and
    // sets it anew.
    if (in.Ok() && mState == kStateFollow)
    {
        const ERouterPath& piece = mSmoothPath == kPieceJoin   ? mJoinPath
                                   : mSmoothPath == kPieceMain ? mMainPath
                                                               : mFinalPath;
        const int32_t nodes = piece.GetNodeCount();
        const bool emptyCursor = nodes == 0 && mSmoothFrom == 0 && mSmoothTo == 0;
        if (!emptyCursor && (mSmoothFrom > nodes || mSmoothTo >= nodes))
            in.Fail();
    }
    in.Bool(mViaEntrance);
    in.Float(mIndicatorEnd);
    in.CountInt(mIndicator);
    in.CountInt(mStreetNetwork);

    bool hasEffect = false;
    in.Bool(hasEffect);
    if (in.Ok() && hasEffect)
    {
        ParticleManager* particles = ParticleManager::GetInstance();
        ParticleEffect* effect = particles != nullptr ? particles->CreateEffect(kLoadedEffectName) : nullptr;
        if (effect == nullptr)
        {
            // nothing to read the state into: read it past
            ParticleEffect scratch(kLoadedEffectName);
            if (archive->ReadParticleEffect(&scratch) <= 0)
                in.Fail();
        }
        else if (archive->ReadParticleEffect(effect) <= 0)
        {
            particles->DestroyEffect(effect);
            in.Fail();
        }
        else
        {
            mEffect = effect;
        }
    }
    in.String(mEffectName);
    if (!in.Ok())
        ConsolePrintf("?EActionFindPath::SerializeFrom failed");
    return in.Ok();
}
