/*
 * Runs a rocket launch as a state machine that Update steps once a call: arm, wait out the delay,
 * launch, then fly until the rocket's box meets the target's. Participants are held as identifiers
 * and looked up in the scene at each use, so one that is gone is skipped at that step and no
 * pointer is kept between updates. mArming, mPhase and mTimer carry the progress, so saving them
 * with the set-up lets a launch resume halfway.
 */
#include "game/actions/EActionShootRocket.h"

#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPath.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <utility>

namespace
{

EGenericObject* ObjectById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

void PlayOnce(EGenericObject& object, const char* animation)
{
    object.PlayAnimation(BLString(animation), 1, 0, 0);
}

// Neither box lies wholly beyond the other on any axis.
bool BoxesOverlap(const EActor& a, const EActor& b)
{
    const kit::Vector& aLo = a.GetBoxMin();
    const kit::Vector& aHi = a.GetBoxMax();
    const kit::Vector& bLo = b.GetBoxMin();
    const kit::Vector& bHi = b.GetBoxMax();
    // The comparisons are strict, so boxes that merely share a face count as overlapping: 0 to 10
    // against 10 to 20 on x still touches, 0 to 10 against 11 to 20 is apart whatever y and z say.
    return !(aHi.x < bLo.x || bHi.x < aLo.x || aHi.y < bLo.y || bHi.y < aLo.y || aHi.z < bLo.z ||
             bHi.z < aLo.z);
}

void WriteIdList(EArchive* archive, const std::vector<int32_t>& list)
{
    archive->WriteCount(static_cast<uint32_t>(list.size()));
    for (const int32_t id : list)
        archive->WriteInt(id);
}

// Empties the list first; a count beyond what the archive holds fails.
void ReadIdList(saverecord::Reader& in, std::vector<int32_t>& list)
{
    list.clear();
    uint32_t count = 0;
    in.CountOf(count, 4);
    // The reader's state is tested before each pass and again before the push, so a failed read
    // ends the loop and its placeholder -1 does not enter the list.
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
    {
        int32_t id = -1;
        in.Int(id);
        if (in.Ok())
            list.push_back(id);
    }
}

} // namespace

bool EActionShootRocket::Init(EGenericObject* owner, float delay, const EShootRocketSetUp& setUp)
{
    if (!EAction::Init(owner))
        return false;
    mDelay = delay;
    mSetUp = setUp;
    mArming = true;
    return true;
}

int32_t EActionShootRocket::Update()
{
    // One branch runs per update and the tick is added after it, the arming update included. With
    // a delay of 1 and ticks of 0.25 the timer stands at 0.25 after arming and at 1 after three
    // more updates; the strict test fails at exactly 1, so the launch comes on the sixth update.
    if (mArming)
        Arm();
    else if (mPhase == 0 && mTimer > mDelay)
        Launch();
    else if (mPhase == 1 && Fly())
        return kActionDone;
    mTimer += TickSeconds();
    return kActionRunning;
}

void EActionShootRocket::Arm()
{
    if (mOwner != nullptr)
    {
        PlayOnce(*mOwner, kOwnerArming);
        EGenericObject* target = ObjectById(mSetUp.mTarget);
        if (EPerson* person = EActor::AsPerson(mOwner); person != nullptr && target != nullptr)
            person->SetLinkedVehicle(target);
    }
    if (EGenericObject* launcher = ObjectById(mSetUp.mLauncher))
        PlayOnce(*launcher, kLauncherArming);
    mTimer = 0.0f;
    mArming = false;
    mPhase = 0;
}

void EActionShootRocket::Launch()
{
    if (mOwner != nullptr)
        PlayOnce(*mOwner, kOwnerFire);
    if (EGenericObject* launcher = ObjectById(mSetUp.mLauncher))
        PlayOnce(*launcher, kLauncherFire);
    EGenericObject* target = ObjectById(mSetUp.mTarget);
    EGenericObject* rocket = ObjectById(mSetUp.mRocket);
    // The gestures above play in any case; path, trails, effects and sound need both the rocket
    // and the target.
    if (target != nullptr && rocket != nullptr)
    {
        rocket->Show();
        const EScene* scene = EScene::GetInstance();
        EPath* path = scene != nullptr ? scene->GetPath(mSetUp.mFlightPath) : nullptr;
        if (path != nullptr)
            rocket->AssignPath(path, 1, 0.0f, 0);
        for (const int32_t id : mSetUp.mTrailObjects)
        {
            EGenericObject* trail = ObjectById(id);
            if (trail == nullptr)
                continue;
            trail->StartParticleEffect();
            // The wait goes in before the path is assigned and holds each trail object for
            // kTrailWait, so the trails start a little behind the rocket.
            trail->PushAction<EActionWait>(4, kTrailWait);
            if (path != nullptr)
                trail->AssignPath(path, 1, 0.0f, 0);
        }
        for (const int32_t id : mSetUp.mLaunchEffectObjects)
        {
            if (EGenericObject* effect = ObjectById(id))
                effect->StartParticleEffect();
        }
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample2D(BLWString(kLaunchSound), false);
    }
    // Set even when nothing was shown; otherwise the next update would launch again and replay the
    // gestures.
    mPhase = 1;
}

bool EActionShootRocket::Fly()
{
    // The fire gesture may finish before the owner idles; idle is started again whenever it has
    // run out itself.
    if (mOwner != nullptr && mOwner->IsAnimationFinished())
        PlayOnce(*mOwner, kIdle);
    EGenericObject* target = ObjectById(mSetUp.mTarget);
    EGenericObject* rocket = ObjectById(mSetUp.mRocket);
    if (target == nullptr || rocket == nullptr || !BoxesOverlap(*rocket, *target))
        return false;
    for (const int32_t id : mSetUp.mImpactEffectObjects)
    {
        if (EGenericObject* effect = ObjectById(id))
            effect->StartParticleEffect();
    }
    rocket->Hide();
    for (const int32_t id : mSetUp.mTrailObjects)
    {
        if (EGenericObject* trail = ObjectById(id))
            trail->StopParticleEffect();
    }
    return true;
}

bool EActionShootRocket::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteFloat(mDelay);
    archive->WriteBool(mArming);
    WriteIdList(archive, mSetUp.mTrailObjects);
    WriteIdList(archive, mSetUp.mLaunchEffectObjects);
    archive->WriteInt(mSetUp.mRocket);
    archive->WriteInt(mSetUp.mTarget);
    archive->WriteInt(mSetUp.mLauncher);
    WriteIdList(archive, mSetUp.mImpactEffectObjects);
    archive->WriteInt(mSetUp.mFlightPath);
    archive->WriteFloat(mTimer);
    archive->WriteInt(mPhase);
    return true;
}

bool EActionShootRocket::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    // Values are collected in locals and taken over only after the whole record has been read, so
    // a short record leaves this class's own fields as they were. The reads must keep the order of
    // the writes in SerializeTo.
    float delay = 0.0f;
    bool arming = true;
    EShootRocketSetUp setUp;
    float timer = 0.0f;
    int32_t phase = 0;
    in.Float(delay);
    in.Bool(arming);
    ReadIdList(in, setUp.mTrailObjects);
    ReadIdList(in, setUp.mLaunchEffectObjects);
    in.Int(setUp.mRocket);
    in.Int(setUp.mTarget);
    in.Int(setUp.mLauncher);
    ReadIdList(in, setUp.mImpactEffectObjects);
    in.Int(setUp.mFlightPath);
    in.Float(timer);
    in.Int(phase);
    if (!in.Ok())
    {
        ConsolePrintf("?EActionShootRocket::SerializeFrom failed");
        return false;
    }
    mDelay = delay;
    mArming = arming;
    mSetUp = std::move(setUp);
    mTimer = timer;
    mPhase = phase;
    return true;
}
