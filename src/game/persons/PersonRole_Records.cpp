// The roles' records: their bytes in the person's map chunk, their save-game
// records and the escape mode in the person's network delta.
//
// Readers take every value into locals first and change the role only once
// the whole record arrived; a damaged record leaves the role as it was.

#include "game/map/EWaitingPoint.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"

namespace
{

using maprecord::ArchiveComplete;
using maprecord::ReadBool;
using maprecord::ReadByte;
using maprecord::ReadFloat;
using maprecord::ReadInt;
using maprecord::ReadVector;
using maprecord::WriteByte;
using maprecord::WriteFloat;
using maprecord::WriteInt;

// The first role version whose gangster carries the fear radius.
constexpr uint32_t kRoleFirstWithFearRadius = 257;
// Placement of flying animals.
constexpr int32_t kFlyingPlacement = 6;

// Each map reader asks this before its first read, so a record of a newer version is refused
// before a byte is taken from the file. Only the upper end is checked: every version up to
// kPersonRoleInfoVersion passes, and a difference between older layouts is left to the reader, as
// in PersonRoleGangster::ReadMapData.
bool RoleVersionKnown(uint32_t roleVersion)
{
    if (roleVersion <= kPersonRoleInfoVersion)
        return true;
    ConsolePrintf("?Invalid person RoleInfo version.");
    return false;
}

// The base record of the save game.
struct BaseSaveRecord
{
    bool escapeMode = false;
    int32_t waitingPointId = -1;
    float lastStop[3] = {};
};

// Tests the archive for null before the first read. The derived readers call this first in their
// chains and rely on it, since a false here ends the chain before the archive is used again.
// Values read before a failure stay in the record, so callers pass a local one.
bool ReadBaseSave(EArchive* archive, BaseSaveRecord& record)
{
    return archive != nullptr && ReadBool(archive, record.escapeMode) &&
           ReadInt(archive, record.waitingPointId) && ReadVector(archive, record.lastStop);
}

// The base record's values into the role.
void ApplyBaseSave(PersonRoleInfo& role, const BaseSaveRecord& base)
{
    // The archive holds the mode as a bool, so whatever non-zero value was saved comes back as 1.
    role.mEscapeMode = base.escapeMode ? 1 : 0;
    role.mWaitingPointId = base.waitingPointId;
    // Only x, y and z are in the record; w is set to 1 here.
    role.mLastStopPosition = kit::Vector(base.lastStop[0], base.lastStop[1], base.lastStop[2], 1.0f);
}

// A link read from a save game: a network copy keeps none.
int32_t ReadLink(int32_t id)
{
    // Without a scene the id is kept; the link is dropped only when a scene exists and is building
    // a network copy.
    const EScene* scene = EScene::GetInstance();
    if (scene != nullptr && scene->IsBuildingNetworkCopy())
        return -1;
    // Negative ids all become -1, so -7 reads back as -1, while 0 is kept as an id.
    return id >= 0 ? id : -1;
}

// The escape mode and the behaviour of a civilian or squad role; both stay
// as they were when the record is short.
bool ReadEscapeModeAndBehaviour(BLFile* file, uint32_t roleVersion, uint8_t& escapeModeOut,
                                int32_t& behaviourOut)
{
    // The out parameters are the role's own fields, so both values wait in locals until the second
    // read has succeeded. The mode byte is taken as it is: a 3 from the map stays 3, where a save
    // and load would turn it into 1.
    uint8_t escapeMode = 0;
    int32_t behaviour = 0;
    if (!RoleVersionKnown(roleVersion) || !ReadByte(file, escapeMode) || !ReadInt(file, behaviour))
        return false;
    escapeModeOut = escapeMode;
    behaviourOut = behaviour;
    return true;
}

} // namespace

// ---- Base (the drowning role)

bool PersonRoleInfo::SerializeTo(EArchive* archive)
{
    // This is the only null test on the writing side: the derived versions call this method first
    // and stop when it returns false. Their records therefore begin with these three values, which
    // ReadBaseSave takes back in the same order.
    if (archive == nullptr)
        return false;
    archive->PutBool(mEscapeMode != 0);
    archive->PutInt(mWaitingPointId);
    const float lastStop[3] = {mLastStopPosition.x, mLastStopPosition.y, mLastStopPosition.z};
    archive->PutVector(lastStop);
    return true;
}

// The values pass through a local record, so an archive that ends after the mode or the id leaves
// all three fields of the role unchanged.
bool PersonRoleInfo::SerializeFrom(EArchive* archive)
{
    BaseSaveRecord record;
    if (!ReadBaseSave(archive, record))
        return false;
    ApplyBaseSave(*this, record);
    return true;
}

bool PersonRoleInfo::WriteMapData(BLFile* file)
{
    return WriteByte(file, mEscapeMode);
}

// The derived readers do not call this one, although their writers do call the base WriteMapData.
// It would store the escape mode before the values behind it had arrived.
bool PersonRoleInfo::ReadMapData(BLFile* file, uint32_t roleVersion)
{
    uint8_t escapeMode = 0;
    if (!RoleVersionKnown(roleVersion) || !ReadByte(file, escapeMode))
        return false;
    mEscapeMode = escapeMode;
    return true;
}

// Mode 0 only asks: nothing is written, and the answer is 2 for a difference and 0 for none. Any
// other mode writes a flag, and the escape mode behind it when it differs from the shadow role.
// With the shadow at 0 and the role at 1, the first write sends true, true and returns 1; the next
// sends a single false and returns 0.
int32_t PersonRoleInfo::WriteNetworkState(EArchive* stream, int32_t mode)
{
    PersonRoleInfo* shadow = GetShadowRole();
    // Without a shadow role there is nothing to compare with, and the mode counts as unchanged.
    // This also guards the assignment to the shadow below, which is reached only when changed is
    // true.
    const bool changed = shadow != nullptr && shadow->mEscapeMode != mEscapeMode;
    if (mode == 0)
        return changed ? 2 : 0;
    // The flag goes out even when nothing changed, because ReadNetworkState takes one in every
    // case; leaving it out would shift whatever follows in the stream.
    stream->WriteBool(changed);
    if (!changed)
        return 0;
    stream->WriteBool(mEscapeMode != 0);
    // The shadow takes over the sent value; otherwise the same change would be reported and
    // written again on each later call.
    shadow->mEscapeMode = mEscapeMode;
    SetPersonSendTimer(0);
    return 1;
}

// Takes the second bool only after a true flag, matching what WriteNetworkState sends. If the
// stream ends behind the flag, the escape mode stays as it was.
void PersonRoleInfo::ReadNetworkState(EArchive* stream)
{
    bool changed = false;
    if (!ReadBool(stream, changed) || !changed)
        return;
    bool escapeMode = false;
    if (ReadBool(stream, escapeMode))
        mEscapeMode = escapeMode ? 1 : 0;
}

// ---- Civilian

bool PersonRoleCivilian::SerializeTo(EArchive* archive)
{
    if (!PersonRoleInfo::SerializeTo(archive))
        return false;
    archive->PutInt(mBehaviour);
    archive->PutBool(mArrived != 0);
    archive->PutInt(mWaitingPointRef);
    archive->PutInt(mCivState);
    archive->PutInt(mVehicleId);
    archive->PutInt(mPathId);
    // The state goes out a second time here, and SerializeFrom reads both into the same local.
    // Both places belong to the layout: dropping one on a single side would shift the two times
    // behind it.
    archive->PutInt(mCivState);
    archive->PutFloat(mElapsed);
    archive->PutFloat(mLimit);
    return true;
}

// Uses ReadBaseSave instead of the base SerializeFrom, which would change the role before the rest
// of the record had arrived. The reads follow the order of SerializeTo exactly, and the chain ends
// at the first one that fails.
bool PersonRoleCivilian::SerializeFrom(EArchive* archive)
{
    BaseSaveRecord base;
    int32_t behaviour = 0;
    bool arrived = false;
    int32_t waitingPoint = -1;
    int32_t civState = 0;
    int32_t vehicle = -1;
    int32_t path = -1;
    float elapsed = 0.0f;
    float limit = 0.0f;
    if (!ReadBaseSave(archive, base) || !ReadInt(archive, behaviour) || !ReadBool(archive, arrived) ||
        !ReadInt(archive, waitingPoint) || !ReadInt(archive, civState) || !ReadInt(archive, vehicle) ||
        !ReadInt(archive, path) || !ReadInt(archive, civState) || !ReadFloat(archive, elapsed) ||
        !ReadFloat(archive, limit))
        return false;
    ApplyBaseSave(*this, base);
    mBehaviour = behaviour;
    mArrived = arrived ? 1 : 0;
    // the links stay identifiers, looked up in the scene when used
    mWaitingPointRef = ReadLink(waitingPoint);
    mCivState = civState;
    mVehicleId = ReadLink(vehicle);
    mPathId = ReadLink(path);
    mElapsed = elapsed;
    mLimit = limit;
    return true;
}

// The writes run from left to right and end at the first failure, so after a false the escape mode
// may already be in the file.
bool PersonRoleCivilian::WriteMapData(BLFile* file)
{
    return PersonRoleInfo::WriteMapData(file) && WriteInt(file, mBehaviour);
}

bool PersonRoleCivilian::ReadMapData(BLFile* file, uint32_t roleVersion)
{
    return ReadEscapeModeAndBehaviour(file, roleVersion, mEscapeMode, mBehaviour);
}

// ---- Squad

bool PersonRoleSquad::SerializeTo(EArchive* archive)
{
    if (!PersonRoleInfo::SerializeTo(archive))
        return false;
    archive->PutInt(mBehaviour);
    archive->PutInt(mDogState);
    archive->PutBool(mDogGoAhead != 0);
    archive->PutInt(mDogTargetId);
    archive->PutFloat(mBarkTimer);
    archive->PutMatrix3x3(mDogDirection.m);
    archive->PutInt(mBarkSound);
    archive->PutBool(mAutoExtinguish != 0);
    const float jetTarget[3] = {mJetTarget.x, mJetTarget.y, mJetTarget.z};
    archive->PutVector(jetTarget);
    archive->PutFloat(mJetTimer);
    archive->PutInt(mJetTargetId);
    archive->PutBool(mJetActive != 0);
    archive->PutBool(mExtinguisherActive != 0);
    archive->PutBool(mHandItemsActive != 0);
    archive->PutFloat(mSquadParam);
    return true;
}

bool PersonRoleSquad::SerializeFrom(EArchive* archive)
{
    BaseSaveRecord base;
    int32_t behaviour = 0;
    int32_t dogState = 0;
    bool dogGoAhead = false;
    int32_t dogTarget = -1;
    float barkTimer = 0.0f;
    float dogDirection[9] = {};
    int32_t barkSound = -1;
    bool autoExtinguish = false;
    float jetTarget[3] = {};
    float jetTimer = 0.0f;
    int32_t jetTargetId = -1;
    bool jetActive = false;
    bool extinguisherActive = false;
    bool handItemsActive = false;
    float squadParam = 0.0f;
    // The matrix is the one value taken without a Read helper: nine floats of 4 bytes each make
    // the 36 that count as complete. The direct call through archive is reached only after
    // ReadBaseSave has refused null.
    if (!ReadBaseSave(archive, base) || !ReadInt(archive, behaviour) || !ReadInt(archive, dogState) ||
        !ReadBool(archive, dogGoAhead) || !ReadInt(archive, dogTarget) || !ReadFloat(archive, barkTimer) ||
        !ArchiveComplete(archive->TakeMatrix3x3(dogDirection), 36) || !ReadInt(archive, barkSound) ||
        !ReadBool(archive, autoExtinguish) || !ReadVector(archive, jetTarget) ||
        !ReadFloat(archive, jetTimer) || !ReadInt(archive, jetTargetId) || !ReadBool(archive, jetActive) ||
        !ReadBool(archive, extinguisherActive) || !ReadBool(archive, handItemsActive) ||
        !ReadFloat(archive, squadParam))
        return false;
    // No read follows from here on. The fields are set before RestartEffectsAfterLoad runs, so it
    // finds the loaded targets and timers in place. The three active flags are not assigned here
    // but go to it as arguments.
    ApplyBaseSave(*this, base);
    mBehaviour = behaviour;
    mDogState = dogState;
    mDogGoAhead = dogGoAhead ? 1 : 0;
    mDogTargetId = dogTarget;
    mBarkTimer = barkTimer;
    for (int32_t i = 0; i < 9; ++i)
        mDogDirection.m[i] = dogDirection[i];
    mBarkSound = barkSound;
    mAutoExtinguish = autoExtinguish ? 1 : 0;
    mJetTarget = kit::Vector(jetTarget[0], jetTarget[1], jetTarget[2], 1.0f);
    mJetTimer = jetTimer;
    mJetTargetId = jetTargetId;
    mSquadParam = squadParam;
    // the bark, the jet, the spray and the paddles start again
    RestartEffectsAfterLoad(jetActive, extinguisherActive, handItemsActive);
    return true;
}

bool PersonRoleSquad::WriteMapData(BLFile* file)
{
    return PersonRoleInfo::WriteMapData(file) && WriteInt(file, mBehaviour);
}

bool PersonRoleSquad::ReadMapData(BLFile* file, uint32_t roleVersion)
{
    return ReadEscapeModeAndBehaviour(file, roleVersion, mEscapeMode, mBehaviour);
}

// ---- Gangster

bool PersonRoleGangster::SerializeTo(EArchive* archive)
{
    if (!PersonRoleInfo::SerializeTo(archive))
        return false;
    archive->PutFloat(mWarnRange);
    archive->PutFloat(mAttackRange);
    archive->PutFloat(mParamA);
    archive->PutFloat(mParamB);
    archive->PutInt(mParamC);
    archive->PutFloat(mViewAngle);
    archive->PutInt(mBehaviour);
    archive->PutBool(mAlerted != 0);
    archive->PutBool(mWarned != 0);
    archive->PutFloat(mThrowValue);
    archive->PutFloat(mShotTimer);
    archive->PutBool(mAttackNegotiators != 0);
    // The save record carries the fear radius without a condition; the version test applies to map
    // data only.
    archive->PutFloat(mFearRadius);
    archive->PutInt(mPreferredTargetId);
    archive->PutBool(mSpreadsFear != 0);
    return true;
}

bool PersonRoleGangster::SerializeFrom(EArchive* archive)
{
    BaseSaveRecord base;
    float warnRange = 0.0f;
    float attackRange = 0.0f;
    float paramA = 0.0f;
    float paramB = 0.0f;
    int32_t paramC = 0;
    float viewAngle = 0.0f;
    int32_t behaviour = 0;
    bool alerted = false;
    bool warned = false;
    float throwValue = 0.0f;
    float shotTimer = 0.0f;
    bool attackNegotiators = false;
    float fearRadius = 0.0f;
    int32_t preferredTarget = -1;
    bool spreadsFear = false;
    if (!ReadBaseSave(archive, base) || !ReadFloat(archive, warnRange) || !ReadFloat(archive, attackRange) ||
        !ReadFloat(archive, paramA) || !ReadFloat(archive, paramB) || !ReadInt(archive, paramC) ||
        !ReadFloat(archive, viewAngle) || !ReadInt(archive, behaviour) || !ReadBool(archive, alerted) ||
        !ReadBool(archive, warned) || !ReadFloat(archive, throwValue) || !ReadFloat(archive, shotTimer) ||
        !ReadBool(archive, attackNegotiators) || !ReadFloat(archive, fearRadius) ||
        !ReadInt(archive, preferredTarget) || !ReadBool(archive, spreadsFear))
        return false;
    ApplyBaseSave(*this, base);
    mWarnRange = warnRange;
    mAttackRange = attackRange;
    mParamA = paramA;
    mParamB = paramB;
    mParamC = paramC;
    mViewAngle = viewAngle;
    // Goes through SetBehaviour, where ReadMapData assigns the field directly. It runs after
    // ApplyBaseSave, so the loaded escape mode is already in place, and before the flags and
    // timers below, so their saved values have the last word.
    SetBehaviour(behaviour);
    mAlerted = alerted ? 1 : 0;
    mWarned = warned ? 1 : 0;
    mThrowValue = throwValue;
    mShotTimer = shotTimer;
    mAttackNegotiators = attackNegotiators ? 1 : 0;
    mFearRadius = fearRadius;
    mPreferredTargetId = preferredTarget;
    mSpreadsFear = spreadsFear ? 1 : 0;
    return true;
}

// The fear radius is written without a condition, so this is the layout of version 257 and up.
// Read back under a lower version, that last value would stay unread in the file.
bool PersonRoleGangster::WriteMapData(BLFile* file)
{
    return PersonRoleInfo::WriteMapData(file) && WriteFloat(file, mWarnRange) &&
           WriteFloat(file, mAttackRange) && WriteFloat(file, mParamA) && WriteFloat(file, mParamB) &&
           WriteInt(file, mParamC) && WriteFloat(file, mViewAngle) && WriteInt(file, mBehaviour) &&
           WriteFloat(file, mFearRadius);
}

bool PersonRoleGangster::ReadMapData(BLFile* file, uint32_t roleVersion)
{
    uint8_t escapeMode = 0;
    float warnRange = 0.0f;
    float attackRange = 0.0f;
    float paramA = 0.0f;
    float paramB = 0.0f;
    int32_t paramC = 0;
    float viewAngle = 0.0f;
    int32_t behaviour = 0;
    // Starts from the role's present radius and not from 0: a record of version 256 does not hold
    // the value, and the assignment at the end then puts back what was there.
    float fearRadius = mFearRadius;
    if (!RoleVersionKnown(roleVersion) || !ReadByte(file, escapeMode) || !ReadFloat(file, warnRange) ||
        !ReadFloat(file, attackRange) || !ReadFloat(file, paramA) || !ReadFloat(file, paramB) ||
        !ReadInt(file, paramC) || !ReadFloat(file, viewAngle) || !ReadInt(file, behaviour))
        return false;
    // Version 256 skips this read and 257 makes it. The radius is the last value of the record, so
    // the ones before it have the same places in both layouts.
    if (roleVersion >= kRoleFirstWithFearRadius && !ReadFloat(file, fearRadius))
        return false;
    mEscapeMode = escapeMode;
    mWarnRange = warnRange;
    mAttackRange = attackRange;
    mParamA = paramA;
    mParamB = paramB;
    mParamC = paramC;
    mViewAngle = viewAngle;
    // a map's behaviour leaves the escape icon alone
    mBehaviour = behaviour;
    mFearRadius = fearRadius;
    return true;
}

// ---- Animal

bool PersonRoleAnimal::SerializeTo(EArchive* archive)
{
    if (!PersonRoleInfo::SerializeTo(archive))
        return false;
    archive->PutInt(mMoving);
    archive->PutInt(mBehaviour);
    archive->PutFloat(mSoundTimer);
    archive->PutInt(mTargetId);
    const float target[3] = {mTargetPosition.x, mTargetPosition.y, mTargetPosition.z};
    archive->PutVector(target);
    return true;
}

// Restores the role's own fields only; the flying set-up of the person is done in ReadMapData.
bool PersonRoleAnimal::SerializeFrom(EArchive* archive)
{
    BaseSaveRecord base;
    int32_t moving = 0;
    int32_t behaviour = 0;
    float soundTimer = 0.0f;
    int32_t target = -1;
    float targetPosition[3] = {};
    if (!ReadBaseSave(archive, base) || !ReadInt(archive, moving) || !ReadInt(archive, behaviour) ||
        !ReadFloat(archive, soundTimer) || !ReadInt(archive, target) || !ReadVector(archive, targetPosition))
        return false;
    ApplyBaseSave(*this, base);
    mMoving = moving;
    mBehaviour = behaviour;
    mSoundTimer = soundTimer;
    mTargetId = target;
    mTargetPosition = kit::Vector(targetPosition[0], targetPosition[1], targetPosition[2], 1.0f);
    return true;
}

bool PersonRoleAnimal::WriteMapData(BLFile* file)
{
    return PersonRoleInfo::WriteMapData(file) && WriteInt(file, mBehaviour);
}

bool PersonRoleAnimal::ReadMapData(BLFile* file, uint32_t roleVersion)
{
    uint8_t escapeMode = 0;
    int32_t behaviour = 0;
    if (!RoleVersionKnown(roleVersion) || !ReadByte(file, escapeMode) || !ReadInt(file, behaviour))
        return false;
    mEscapeMode = escapeMode;
    // The accepted range is 0 to 15. A 16 or a -1 from the map becomes 0, and the read still
    // succeeds.
    mBehaviour = behaviour >= 0 && behaviour <= 15 ? behaviour : 0;
    // The check takes no argument, so the behaviour has to be stored before it. A role without a
    // person still loads but skips this set-up, so a flying animal's person must be attached
    // before the call.
    if (IsFlyingAnimalBehaviour() && mPerson != nullptr)
    {
        mPerson->SetPlacement(kFlyingPlacement);
        mPerson->SetTerrainClass(8);
        mPerson->mAvoidanceFlags = 1;
        // A count and not a flag: each read of a flying behaviour adds one. The squad role turns
        // down a person as follower while the count is not 0.
        ++mPerson->mAirborneCount;
    }
    return true;
}
