/*
 * Runs a felled tree from its first tilt to its replacement. Init records the pose and heading;
 * Update then handles a low tree at once, or calls PrepareFall, tilts the tree on each tick and
 * finally calls Land. PrepareFall and Land share the log through mLogId and look it up again for
 * each use, because a kept pointer could outlive the object. Land runs on each update after the
 * fall time, so mDustEffect and mFelled keep its work from being repeated. The two serializers
 * carry this state, which lets a restored action go on in the middle of a fall.
 */
#include "game/actions/EActionTreeChopped.h"

#include "game/actions/ActionEffectRecord.h"
#include "game/actions/ActionSettings.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLLinePlane.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kHalfPi = 3.14159265f * 0.5f;

// The fall axis of a heading in degrees: across the fall direction.
kit::Vector AxisOf(float degrees)
{
    // The axis is the heading direction turned a quarter in the ground plane: heading 0 gives (0,
    // 1, 0) and heading 90 gives (-1, 0, 0). Land reverses this formula to get the heading back.
    const float h = degrees * kDegToRad;
    return kit::Vector(-std::sin(h), std::cos(h), 0.0f, 1.0f);
}

int32_t Bits(float value)
{
    // The bit pattern is copied, not the value converted, so 1.0f becomes 0x3F800000 and no
    // fraction is lost. memcpy avoids the undefined behaviour of reading a float through an
    // integer pointer.
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

EActionTreeChopped::~EActionTreeChopped()
{
    actioneffect::Destroy(mDustEffect);
}

kit::Matrix3 EActionTreeChopped::HeadingRotation(float degrees)
{
    const float a = degrees * kDegToRad;
    kit::Matrix3 r;
    r.m[0] = std::cos(a);
    r.m[1] = -std::sin(a);
    r.m[2] = 0.0f;
    r.m[3] = std::sin(a);
    r.m[4] = std::cos(a);
    r.m[5] = 0.0f;
    r.m[6] = 0.0f;
    r.m[7] = 0.0f;
    r.m[8] = 1.0f;
    return r;
}

bool EActionTreeChopped::Init(EGenericObject* owner, const kit::Vector& direction)
{
    if (!EAction::Init(owner))
        return false;
    if (owner == nullptr)
        return false;
    // Both copies start out equal but part later: PrepareFall may hand mStartPosition to the free
    // place search, while mTreePosition keeps the original spot for the mission report.
    mStartPosition = owner->GetPosition();
    mTreePosition = owner->GetPosition();
    mStartRotation = owner->GetRotation();
    mFallTime = k7_chop_time.GetFloat();
    mElapsed = 0.0f;
    mFelled = false;
    mHeading = HeadingFromVector(direction) * kRadToDeg;
    mFallAxis = AxisOf(mHeading);
    // Placement is set to free and the absolute start z becomes the height offset; the flattened
    // bush in Update gets the same pair.
    owner->SetPlacement(EGenericObject::kPlacementFree);
    owner->SetHeightOffset(mStartPosition.z);
    mFirst = true;
    return true;
}

EGenericObject* EActionTreeChopped::MakeSceneObject(const char16_t* path)
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype = prototypes != nullptr ? prototypes->GetPrototype(BLWString(path)) : nullptr;
    if (scene == nullptr || prototype == nullptr)
        return nullptr;
    auto* object = new EObject(prototype);
    // Only an answer equal to the object means that the scene took it. Otherwise it still belongs
    // to this function and is deleted here.
    if (scene->AddActor(object, false) != object)
    {
        delete object;
        return nullptr;
    }
    return object;
}

EGenericObject* EActionTreeChopped::FindLog() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mLogId >= 0 ? scene->GetGenericObject(mLogId) : nullptr;
}

void EActionTreeChopped::PrepareFall(EGenericObject& tree)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    // Without a log the fall still happens: the axis from Init stays, the sound plays, and Land
    // hides the tree and puts nothing in its place.
    if (EGenericObject* log = MakeSceneObject(kLogPrototype))
    {
        mLogId = log->GetId();
        log->SetPlacement(EGenericObject::kPlacementFaceOnTerrainGrid);
        log->SetHeightOffset(0.0f);
        log->SetTerrainClass(kTerrainClass);
        log->ClearFlags(kCutableFlag);
        tree.ClearFlags(kCutableFlag);
        tree.Hide();

        float fall = mHeading;
        bool found = false;
        kit::Matrix3 rotation;
        // The side alternates while the offset grows, giving 0, -10, +20, -30 and so on to -170.
        // With mHeading at 90 the trials are 90, 80, 110, 60 and lastly -80. The loop stops at the
        // first fit, so headings near the wanted one win.
        for (int32_t k = 0; k < kHeadingCount && !found; ++k)
        {
            const float step = kHeadingStep * static_cast<float>(k);
            const float angle = (k % 2 == 0) ? mHeading + step : mHeading - step;
            rotation = HeadingRotation(angle);
            log->SetTransform(mStartPosition, rotation);
            // The placement has to be refreshed before the test below, which reads the position
            // that the log has after it was set on the terrain.
            log->mPlacementDirty = true;
            log->UpdatePlacement();
            // Without a router nothing can be tested, and the first heading counts as a fit.
            if (router == nullptr || !router->HasCollision(log, log->GetPosition(), rotation, 0, 0))
            {
                fall = angle;
                found = true;
            }
        }
        if (!found)
        {
            // The search gets mStartPosition itself, and the log is then set down at whatever
            // position the call leaves there.
            if (router != nullptr)
                router->FindFreePosition(log, mStartPosition, kFreePlaceRadius, kFreePlaceMargin, 0, nullptr);
            fall = mHeading;
        }
        log->SetTransform(mStartPosition, log->GetRotation());
        log->mPlacementDirty = true;
        log->UpdatePlacement();
        log->Hide();
        // The tree turns about the axis of the chosen heading, so it falls the way the log will
        // lie. mHeading itself keeps the original direction.
        mFallAxis = AxisOf(fall);
        tree.Show();
    }

    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = tree.GetPosition();
        const bool first = BLRand() < kSoundThreshold;
        sound->PlaySample3D(BLWString(first ? kFallSound1 : kFallSound2), at.x, at.y, at.z, false);
    }
}

void EActionTreeChopped::Land(EGenericObject& tree)
{
    // Later updates skip this block once an effect exists. If none could be created, the next
    // update tries again.
    if (mDustEffect == nullptr)
    {
        if (ParticleManager* particles = ParticleManager::GetInstance())
            mDustEffect = particles->CreateEffect(kDustEffect);
        if (mDustEffect != nullptr)
        {
            mDustEffect->SetPosition(tree.GetCenter());
            // This is the inverse of AxisOf: the axis (-1, 0) gives atan2(1, 0), which is 90
            // degrees, the heading it was made from.
            const float yaw = std::atan2(-mFallAxis.x, mFallAxis.y) * kRadToDeg;
            mDustEffect->SetRotation(kit::EulerToMatrix(yaw, 0.0f, 0.0f));
            BroadcastParticleEffect(mDustEffect);
        }
    }
    if (mFelled)
        return;

    if (EMission* mission = RunningMission())
    {
        // The layout is the identifier, four position words and nine rotation words, 1 + 4 + 9 =
        // 14, with the floats passed as bit patterns. The rotation comes from mStartRotation
        // because Update has overwritten the tree's own while it fell.
        int32_t values[14] = {};
        values[0] = tree.GetId();
        values[1] = Bits(mTreePosition.x);
        values[2] = Bits(mTreePosition.y);
        values[3] = Bits(mTreePosition.z);
        values[4] = Bits(mTreePosition.w);
        for (int32_t k = 0; k < 9; ++k)
            values[5 + k] = Bits(mStartRotation.m[k]);
        mission->OnTreeChopped(values, 14);
    }
    tree.Hide();
    if (EGenericObject* log = FindLog())
    {
        log->Show();
        ERouteFinder* router = ERouteFinder::GetInstance();
        // The spot was tested before the fall, and the scene may have changed since, so the log is
        // tested again where it lies.
        if (router != nullptr && router->HasCollision(log, log->GetPosition(), log->GetRotation(), 0, 0))
        {
            kit::Vector place = log->GetPosition();
            if (router->FindFreePosition(log, place, kFreePlaceRadius, kFreePlaceMargin, 0, nullptr))
            {
                log->SetPosition(place);
                log->mPlacementDirty = true;
                log->UpdatePlacement();
            }
            else
            {
                // With no free place the log is given up. Clearing both the identifier and the
                // pointer keeps later lookups off the deleted object and skips the mission call
                // below.
                if (EScene* scene = EScene::GetInstance())
                    scene->DeleteActor(log);
                mLogId = -1;
                log = nullptr;
            }
        }
        if (log != nullptr)
        {
            if (EMission* mission = RunningMission())
                mission->OnTreeReplaced(log);
        }
    }
    else
    {
        mLogId = -1;
    }
    // From here on Land returns early, so the mission hears of this tree once and the log is not
    // placed a second time.
    mFelled = true;
}

int32_t EActionTreeChopped::Update()
{
    EGenericObject* tree = mOwner;
    if (tree == nullptr)
        return kActionDoneRemoveOwner;

    // The height is measured on the first update only. A box from 0 to 280 takes this branch,
    // while one of exactly 290 falls as a tree. The action ends here even when no bush could be
    // made.
    if (mFirst && tree->GetBoxMax().z - tree->GetBoxMin().z < kLowTreeHeight)
    {
        mFirst = false;
        tree->Hide();
        EGenericObject* bush = MakeSceneObject(kBushPrototype);
        if (bush == nullptr)
            return kActionDoneRemoveOwner;
        bush->SetTerrainClass(kTerrainClass);
        bush->SetPlacement(EGenericObject::kPlacementFree);
        bush->SetPosition(mStartPosition);
        bush->SetHeightOffset(mStartPosition.z);
        bush->ClearFlags(kCutableFlag);
        return kActionDoneRemoveOwner;
    }
    mFirst = false;

    // The elapsed time is zero only before the first tick is added. An action restored in mid-fall
    // has a larger value and does not make a second log.
    if (mElapsed == 0.0f)
        PrepareFall(*tree);

    mElapsed += TickSeconds();

    if (mElapsed < mFallTime)
    {
        // The angle grows with the fourth power of the time: half way through it is 0.0625 * 90,
        // about 5.6 degrees, and at nine tenths about 59. A fall time of zero fails the test
        // above, so it is not used as a divisor.
        const float t = mElapsed / mFallTime;
        kit::Matrix3 rotation;
        MatrixFromAxisAngle(rotation, mFallAxis.x, mFallAxis.y, mFallAxis.z, t * t * t * t * kHalfPi);
        tree->SetRotation(rotation);
        return kActionRunning;
    }

    Land(*tree);
    // With a fall time of 2 seconds the action keeps running until the elapsed time exceeds 7.
    return mElapsed > mFallTime + kDustTime ? kActionDoneRemoveOwner : kActionRunning;
}

void EActionTreeChopped::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetFloat(0, mFallTime);
    info->SetFloat(1, mElapsed);
}

bool EActionTreeChopped::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // Only x, y and z are stored; SerializeFrom sets w back to 1. The order of the writes must
    // match the reads there.
    const float start[3] = {mStartPosition.x, mStartPosition.y, mStartPosition.z};
    const float axis[3] = {mFallAxis.x, mFallAxis.y, mFallAxis.z};
    const float tree[3] = {mTreePosition.x, mTreePosition.y, mTreePosition.z};
    archive->WriteVector(start);
    archive->WriteVector(axis);
    archive->WriteMatrix3x3(mStartRotation.m);
    archive->WriteVector(tree);
    archive->WriteFloat(mFallTime);
    archive->WriteFloat(mElapsed);
    archive->WriteBool(mFelled);
    archive->WriteFloat(mHeading);
    // A log that has been deleted meanwhile is written as -1, so the record does not name a
    // missing object.
    archive->WriteInt(FindLog() != nullptr ? mLogId : -1);
    actioneffect::Write(archive, mDustEffect);
    archive->WriteBool(mFirst);
    return true;
}

bool EActionTreeChopped::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // The values are read into locals first, so a short record leaves this class's own members as
    // they were. The base part has been read by then.
    float start[3] = {};
    float axis[3] = {};
    float tree[3] = {};
    kit::Matrix3 rotation;
    float fallTime = 0.0f;
    float elapsed = 0.0f;
    bool felled = false;
    float heading = 0.0f;
    int32_t logId = -1;
    if (!maprecord::ReadVector(archive, start) || !maprecord::ReadVector(archive, axis) ||
        archive->ReadMatrix3x3(rotation.m) <= 0 || !maprecord::ReadVector(archive, tree) ||
        !maprecord::ReadFloat(archive, fallTime) || !maprecord::ReadFloat(archive, elapsed) ||
        !maprecord::ReadBool(archive, felled) || !maprecord::ReadFloat(archive, heading) ||
        !maprecord::ReadInt(archive, logId))
        return false;
    ParticleEffect* dust = nullptr;
    bool first = true;
    if (!actioneffect::Read(archive, kDustEffect, dust))
        return false;
    if (!maprecord::ReadBool(archive, first))
    {
        // The effect belongs to no member yet, so it must be destroyed here or it would leak.
        actioneffect::Destroy(dust);
        return false;
    }
    mStartPosition = kit::Vector(start[0], start[1], start[2], 1.0f);
    mFallAxis = kit::Vector(axis[0], axis[1], axis[2], 1.0f);
    mStartRotation = rotation;
    mTreePosition = kit::Vector(tree[0], tree[1], tree[2], 1.0f);
    mFallTime = fallTime;
    mElapsed = elapsed;
    mFelled = felled;
    mHeading = heading;
    mLogId = logId;
    // FindLog works from mLogId, so the identifier has to be assigned before it can be checked
    // against the scene.
    if (FindLog() == nullptr)
        mLogId = -1;
    actioneffect::Destroy(mDustEffect);
    mDustEffect = dust;
    mFirst = first;
    return true;
}
