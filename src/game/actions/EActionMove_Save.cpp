// The move action's saved record, after the common part of every action.
// Reading goes into a copy first: a record that is cut short or holds a
// count outside what the action knows (a collision mode, the skipped ticks
// that the catch-up repeats, the indicator side) changes nothing.

#include "game/actions/EActionMove.h"

#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

namespace
{

// The name under which a saved drive-through effect is made again before
// its state is read.
constexpr const char* kLoadedEffectName = "default";
// Both limits are inclusive: 0, 1 and 2 pass, and 3 makes the whole load fail.
constexpr uint32_t kLastCollisionMode = 2;
constexpr uint32_t kLastIndicator = 2;

// The unsigned type lets one comparison catch negative numbers as well: a -1 cast for writing
// comes back as 4294967295 and is above any limit used here. The value may already be overwritten
// when this returns false, so callers pass a local and use it only on success.
bool ReadCount(EArchive* archive, uint32_t& value, uint32_t last)
{
    return maprecord::ArchiveComplete(archive->ReadCount(&value), 4) && value <= last;
}

} // namespace

// The order and the kind of each write form the record's layout. SerializeFrom reads the same
// sequence, so a field added, dropped or moved here has to change there too.
bool EActionMove::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteBool(mNeedsBegin);
    // The reader accepts only 0 or 1 here, although the member is a signed integer.
    archive->WriteCount(static_cast<uint32_t>(mStopWhenBlocked));
    archive->WriteInt(mPathId);
    mPath.SerializeTo(archive);
    archive->WriteCount(static_cast<uint32_t>(mCollisionMode));
    archive->WriteBool(mForward);
    // Only x, y and z are stored; loading sets the fourth component to 1.
    const float target[3] = {mTargetPoint.x, mTargetPoint.y, mTargetPoint.z};
    archive->WriteVector(target);
    archive->WriteFloat(mSpeed);
    archive->WriteFloat(mTravelled);
    archive->WriteBool(mWaiting);
    archive->WriteFloat(mWaitTime);
    archive->WriteBool(mRamming);
    archive->WriteInt(mSkippedFrames);
    // The flag tells the reader whether an effect's state follows. Without it the reader could not
    // tell that state from the effect name that comes next.
    archive->WriteBool(mEffect != nullptr);
    if (mEffect != nullptr)
        archive->WriteParticleEffect(mEffect);
    archive->WriteString(mEffectName);
    archive->WriteFloat(mIndicatorEnd);
    archive->WriteCount(static_cast<uint32_t>(mIndicator));
    return true;
}

bool EActionMove::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;

    bool needsBegin = true;
    uint32_t stopWhenBlocked = 0;
    int32_t pathId = -1;
    ERouterPath path;
    uint32_t collisionMode = 0;
    bool forward = true;
    float target[3] = {0.0f, 0.0f, 0.0f};
    float speed = 0.0f;
    float travelled = 0.0f;
    bool waiting = false;
    float waitTime = 0.0f;
    bool ramming = false;
    int32_t skipped = 0;
    bool hasEffect = false;

    // The chain stops at the first failed read, so nothing after a bad field is interpreted.
    // Skipped ticks from 0 up to and including kMaxSkippedFrames pass; the lower bound is needed
    // because this field is read as a signed integer.
    bool ok = maprecord::ReadBool(archive, needsBegin) && ReadCount(archive, stopWhenBlocked, 1) &&
              maprecord::ReadInt(archive, pathId) && path.SerializeFrom(archive) &&
              ReadCount(archive, collisionMode, kLastCollisionMode) &&
              maprecord::ReadBool(archive, forward) && maprecord::ReadVector(archive, target) &&
              maprecord::ReadFloat(archive, speed) && maprecord::ReadFloat(archive, travelled) &&
              maprecord::ReadBool(archive, waiting) && maprecord::ReadFloat(archive, waitTime) &&
              maprecord::ReadBool(archive, ramming) && maprecord::ReadInt(archive, skipped) && skipped >= 0 &&
              skipped <= kMaxSkippedFrames && maprecord::ReadBool(archive, hasEffect);

    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* effect = nullptr;
    if (ok && hasEffect)
    {
        // The effect has to exist before its state can be read into it. Until the members are
        // assigned below, this function alone holds it and must destroy it on failure.
        effect = particles != nullptr ? particles->CreateEffect(kLoadedEffectName) : nullptr;
        if (effect == nullptr)
        {
            // nothing to read the state into: read it past
            ParticleEffect scratch(kLoadedEffectName);
            // The state still has to be consumed, or the effect name would be read from the middle
            // of it. The load can then succeed with mEffect null.
            ok = archive->ReadParticleEffect(&scratch) > 0;
        }
        else
        {
            ok = archive->ReadParticleEffect(effect) > 0;
        }
    }
    BLString effectName;
    float indicatorEnd = 0.0f;
    uint32_t indicator = 0;
    // Testing ok first keeps a record that already failed from being read any further.
    ok = ok && archive->ReadStringChecked(&effectName) && maprecord::ReadFloat(archive, indicatorEnd) &&
         ReadCount(archive, indicator, kLastIndicator);
    if (!ok)
    {
        // A non-null effect was created through particles, so the manager needs no second check
        // here.
        if (effect != nullptr)
            particles->DestroyEffect(effect);
        ConsolePrintf("?EActionMove::SerializeFrom failed");
        return false;
    }

    // Every read has succeeded by now and nothing below can fail, so the action's own members
    // change together or not at all.
    mNeedsBegin = needsBegin;
    mStopWhenBlocked = static_cast<int32_t>(stopWhenBlocked);
    mPathId = pathId;
    mPath = path;
    mCollisionMode = static_cast<int32_t>(collisionMode);
    mForward = forward;
    mTargetPoint = kit::Vector(target[0], target[1], target[2], 1.0f);
    mSpeed = speed;
    mTravelled = travelled;
    mWaiting = waiting;
    mWaitTime = waitTime;
    mRamming = ramming;
    mSkippedFrames = skipped;
    // The previous effect is given up only after the new record was read in full. The manager is
    // asked whether it is still live, because the pointer alone does not tell.
    if (mEffect != nullptr && particles != nullptr && particles->IsLive(mEffect))
        particles->DestroyEffect(mEffect);
    mEffect = effect;
    mEffectName = effectName;
    mIndicatorEnd = indicatorEnd;
    mIndicator = static_cast<int32_t>(indicator);
    return true;
}
