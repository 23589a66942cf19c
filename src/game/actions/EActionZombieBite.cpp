/*
 * Runs a timed bite that ends in the victim's conversion. The first Update starts the animations,
 * blood and sound through Bite; later ones count the time down and keep the blood running, and the
 * one that finds the time used up changes the victim. The victim is held by id and checked on
 * every tick, so the conversion happens only if it stays eligible throughout. The action owns its
 * blood effect from construction to destruction, and saves it with the timer.
 */
#include "game/actions/EActionZombieBite.h"

#include "game/actions/ActionEffectRecord.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

namespace
{

constexpr float kVictimWait = 6.0f;
constexpr float kBloodHeight = 65.0f;
// of the victim's flat radius, towards the zombie
constexpr float kBloodSide = 0.6f;

} // namespace

// Without a particle manager mBlood stays null, and the bite runs without blood. The effect is
// stopped here because it has no position until Bite places it.
EActionZombieBite::EActionZombieBite()
{
    if (ParticleManager* particles = ParticleManager::GetInstance())
    {
        mBlood = particles->CreateEffect(kBloodEffect);
        if (mBlood != nullptr)
            mBlood->Stop();
    }
}

EActionZombieBite::~EActionZombieBite()
{
    actioneffect::Destroy(mBlood);
}

bool EActionZombieBite::Init(EGenericObject* owner, EGenericObject* victim)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr || EActor::AsPerson(victim) == nullptr)
        return false;
    mVictimId = victim->GetId();
    mTimeLeft = kTurnTime;
    mFirstTick = true;
    return true;
}

bool EActionZombieBite::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                       int32_t value2)
{
    (void)value1;
    (void)value2;
    return Init(owner, object);
}

EPerson* EActionZombieBite::GetVictim() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetPerson(mVictimId) : nullptr;
}

void EActionZombieBite::RestartBlood()
{
    if (mBlood == nullptr)
        return;
    mBlood->Restart();
    BroadcastParticleEffect(mBlood);
}

int32_t EActionZombieBite::Update()
{
    EPerson* zombie = EActor::AsPerson(mOwner);
    EPerson* victim = GetVictim();
    // Tested before the timer, so a victim that is injured or gets out of reach in the last tick
    // is not converted. IsCivilian comes before the role is read.
    if (zombie == nullptr || victim == nullptr || victim->mLifeState > kPersonHealthy ||
        !victim->IsCivilian() || victim->GetRole()->IsZombie() || zombie->GetDistance(victim) > kReach)
        return kActionFailed;

    if (mFirstTick)
    {
        Bite(*zombie, *victim);
        mFirstTick = false;
    }
    else if (mTimeLeft <= 0.0f)
    {
        victim->SetBehaviour(kZombieBehaviour);
        victim->ShowEscapeIcon(true);
        // The id is handed down the chain: if a zombie carrying id 12 bites a person, that person
        // carries 12 too and passes it on with its own bites.
        victim->mCulpritId = zombie->mCulpritId;
        return kActionDone;
    }
    else if (mBlood != nullptr && (mBlood->IsStopped() || mBlood->IsFinished()))
    {
        RestartBlood();
    }
    // The first tick is charged as well. With ticks of 0.5 seconds the bite tick leaves 4.5, the
    // tenth leaves 0 and the eleventh converts the victim.
    mTimeLeft -= TickSeconds();
    return kActionRunning;
}

void EActionZombieBite::Bite(EPerson& zombie, EPerson& victim)
{
    // the push itself leaves a victim alone whose physics runs or whose
    // head action may not be interrupted
    victim.PushAction<EActionTurnTo>(4, &zombie);
    // Without waiting for its end this action is done in its first Update; the wait behind it is
    // what holds the victim, one second longer than the turn time.
    victim.PushAction<EActionSwitchAnim>(0, BLString("fistfight02"), false);
    victim.PushAction<EActionWait>(0, kVictimWait);
    zombie.PlayAnimation(BLString("fistfight01"), 1, 0, 0);
    if (mBlood != nullptr)
    {
        const kit::Vector& at = victim.GetPosition();
        kit::Vector side = zombie.GetPosition() - at;
        // Flattened so that a height difference does not shorten the sideways offset. For a victim
        // at (0, 0, 0) with radius 20 and a zombie at (50, 0, 30) the side is (1, 0, 0), the
        // offset 12 and the blood sits at (12, 0, 65).
        side.z = 0.0f;
        side.Normalize();
        const float offset = kBloodSide * victim.GetRadius2D();
        mBlood->SetPosition(
            kit::Vector(at.x + side.x * offset, at.y + side.y * offset, at.z + kBloodHeight, 1.0f));
        mBlood->SetRotation(zombie.GetRotation() * kit::EulerToMatrix(180.0f, 0.0f, 0.0f));
        // Comes after position and rotation are set, since it also announces the effect to the
        // clients.
        RestartBlood();
    }
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = victim.GetPosition();
        sound->PlaySample3D(BLWString(u"mod:Audio/FX/misc/zombie_attacking.wav"), at.x, at.y, at.z, false);
    }
}

void EActionZombieBite::Stop(bool aborted)
{
    (void)aborted;
    if (EPerson* zombie = EActor::AsPerson(mOwner))
        zombie->PlayIdleAnimation();
    if (EPerson* victim = GetVictim())
        victim->PlayIdleAnimation();
}

void EActionZombieBite::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVictimId);
    info->SetFloat(1, mTimeLeft);
}

bool EActionZombieBite::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mVictimId);
    archive->WriteFloat(mTimeLeft);
    archive->WriteBool(mFirstTick);
    actioneffect::Write(archive, mBlood);
    return true;
}

bool EActionZombieBite::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t victim = -1;
    float timeLeft = 0.0f;
    bool firstTick = true;
    in.Int(victim);
    in.Float(timeLeft);
    in.Bool(firstTick);
    ParticleEffect* blood = nullptr;
    if (!in.Ok() || !actioneffect::Read(archive, kBloodEffect, blood))
    {
        ConsolePrintf("?EActionZombieBite::SerializeFrom failed");
        return false;
    }
    mVictimId = victim;
    mTimeLeft = timeLeft;
    mFirstTick = firstTick;
    // The constructor has already made an effect, so it must go before the restored one takes its
    // place. This happens only after the whole record was read; a failed load keeps the old
    // effect.
    actioneffect::Destroy(mBlood);
    mBlood = blood;
    return true;
}
