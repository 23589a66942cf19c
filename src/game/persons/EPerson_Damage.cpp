// How a person is harmed: damage, injury, the injured tick, dying, revival,
// release of what it holds, splashes, blood spots, trace boxes and the end of
// a ragdoll.

#include "audio/AManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPolygon.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EGroundSpots.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Turns hits into lost energy, lost energy into injury, and then drains an injured person's life
// tick by tick until it is dying. Damage goes through ApplyDamage, which calls BecomeInjured once
// energy runs out; Injure and InjureBy reach the same path with an amount meant to use up the
// energy. BecomeInjured sets the state before it drops actions, carried persons and group, so code
// called on the way already sees an injured person. UpdateInjury then takes over, reading the
// life, loss rate and culprit left by the earlier steps. The cry handles defined here are shared
// between persons, so their moans compete for the same slots.
int32_t EPerson::sCryHandles[EPerson::kCryHandleCount] = {0, 0, 0};

namespace
{

// Damage kinds 0 to 7 are accepted; this bound is tested before mResistance is indexed.
constexpr int32_t kResistanceCount = 8;
// The dying scale ends here.
constexpr float kDeathLife = -30.0f;
// Object flag: the object is held (no trace box changes).
constexpr uint32_t kFlagHeld = 0x80000000u;
// Object flag: hidden persons with it lose no life in freeplay.
constexpr uint32_t kFlagNoLifeLoss = 0x2000u;
constexpr int32_t kAmbulanceFunction = 20;
constexpr int32_t kDogAnimalKind = 13;
// The score category of a squad member hurting a person.
constexpr int32_t kCivilHurtScore = 19;

// Without a running game the answer is no, so the editor passes the client checks in Injure and
// InjureBy.
bool IsNetworkClient()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsClientGameType(game->GetGameType());
}

bool IsNetworkGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

bool IsFreeplay()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && game->IsFreeplay();
}

// Rates are per second and get divided by this. The floor of 1 keeps a tick setting of 0 from
// causing a division by zero.
float TickRate()
{
    return static_cast<float>(std::max(1, k7_tickspersecond.GetInt()));
}

int32_t VoiceSetOf(const EPrototype* prototype)
{
    const EPersonPrototype* person = AsPersonPrototype(prototype);
    return person != nullptr ? person->mVoice : -1;
}

// Returns the handle of the started sample, or 0 without a voice table. UpdateInjury treats a
// stored 0 as a free cry slot.
int32_t PlayVoice(const char* group, const EPerson& person, int32_t voiceSet)
{
    EVoiceTable* voices = EVoiceTable::GetInstance();
    if (voices == nullptr)
        return 0;
    return voices->PlayVoice3D(group, person.mGender, voiceSet, person.GetPosition());
}

// Outside the freeplay play area: freeplay, visible, a bounds polygon with
// points, and the ground position outside it.
bool IsOutsidePlayArea(const EPerson& person)
{
    if (!IsFreeplay() || person.IsHidden())
        return false;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    const EPolygon& bounds = scene->GetEffectiveBounds();
    // A scene without bounds points has no outside, so everybody counts as inside the play area.
    if (bounds.GetPointCount() < 1)
        return false;
    const kit::Vector& p = person.GetPosition();
    return !bounds.IsPointInside(p.x, p.y);
}

void PlaceBloodSpot(EPerson* person, float size, bool growAtOnce)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    auto* spot = new EBloodSpot();
    spot->Place(person, person->GetPosition(), size, 60.0f, growAtOnce);
    scene->AddBloodSpot(spot);
}

// Waiting counts as walking here, so a follower that pauses between two moves is stopped as well.
bool IsWalkingAction(const EAction* action)
{
    if (action == nullptr)
        return false;
    const char* name = action->GetClassName();
    return std::strcmp(name, "EActionFindPath") == 0 || std::strcmp(name, "EActionMove") == 0 ||
           std::strcmp(name, "EActionWait") == 0;
}

// The person stops following: its keep-position byte comes back, the
// mission hears of it, and walking stops.
void LeaveFollowing(EPerson* person)
{
    // The saved byte belongs to a person who was following; for anybody else it would overwrite
    // mKeepPosition with an unrelated value.
    if (person->mFollowedPersonId != -1)
        person->mKeepPosition = person->mSavedKeepPosition;
    // Cleared before the mission is told, so a handler that looks at this person finds it
    // following nobody.
    person->mFollowedPersonId = -1;
    if (EMission* mission = RunningMission())
        mission->OnPersonEscape(person, -1);
    if (IsWalkingAction(person->GetCurrentAction()))
        person->GetActionList().Clear();
}

} // namespace

// The animation counts as well as the role: a person of another role that plays "drown3" in the
// water is drowning too.
bool EPerson::IsDrowning() const
{
    if (GetRoleType() == kPersonRoleDrowning)
        return true;
    const BLString animation = GetCurrentAnimationName();
    return std::strstr(animation.GetText(), "drown") != nullptr;
}

// Energy falls by the amount less the resistance: 12 against a resistance of 5 costs 7, while 5 or
// less has no effect and is not reported to the mission as a hit. A person already injured loses
// no energy here; its life falls in UpdateInjury instead.
void EPerson::ApplyDamage(int32_t kind, float amount, int32_t attackerId, bool collapse)
{
    QOR::Game* game = RunningGame();
    // an unknown kind has no resistance to index
    if (kind < 0 || kind >= kResistanceCount)
        return;
    // In the editor the kind is stored even for a person already injured, because
    // SetLeavesBloodSpots reads it to decide on a spot.
    if (game == nullptr)
        mInjuryKind = kind;
    if (mLifeState >= kPersonInjured)
        return;
    // The first attacker stays the culprit. It is noted before the resistance is applied, so a hit
    // that is fully absorbed still names it.
    if (mCulpritId < 0 && attackerId >= 0)
        mCulpritId = attackerId;

    float resistance = mResistance[kind];
    // A person carried by a squad member meets fire with the difference of the two resistances:
    // carrier 30 and own 10 give 20. The floor of 0 keeps a weaker carrier from adding to the
    // damage.
    if (kind == kDamageFire && mCarried != 0)
    {
        const EScene* scene = EScene::GetInstance();
        const EPerson* carrier = scene != nullptr ? scene->GetPerson(mCarrierPersonId) : nullptr;
        if (carrier != nullptr && carrier->IsSquad())
            resistance = std::max(0.0f, carrier->mResistance[kDamageFire] - mResistance[kDamageFire]);
    }
    const float net = amount - resistance;
    if (net <= 0.0f)
        return;
    // Persons outside the freeplay area are spared, but drowning still counts there.
    if (kind != kDamageDrowning && IsOutsidePlayArea(*this))
        return;

    // Must be set before BecomeInjured, which reads it for the blood spot and the collapse voice.
    mInjuryKind = kind;
    mEnergy -= net;

    if (mEnergy > 0.0f)
    {
        if (kind == kDamageShot && game != nullptr)
        {
            const EPersonPrototype* prototype = AsPersonPrototype(GetPrototype());
            if (IsAnimal() && prototype != nullptr && prototype->mAnimalRole == kDogAnimalKind)
            {
                if (EGameSound* sound = EGameSound::GetInstance())
                    sound->PlaySample3DAt(BLWString(u"mod:/Audio/FX/Animals/dog03.wav"), mPosition);
            }
            else
            {
                PlayVoice("shot", *this, VoiceSetOf(GetPrototype()));
            }
            const EAction* head = GetCurrentAction();
            // An interrupting animation at the head is left to play on, so quick shots in a row do
            // not stack up flinches.
            if (PrototypeListsCommand(GetPrototype(), "becomeshot") &&
                (head == nullptr || std::strcmp(head->GetClassName(), "EActionInterruptAnim") != 0))
                PushInterruptAnimAction(1, BLString("becomeshot"), false);
        }
    }
    else
    {
        BecomeInjured(kind, collapse);
    }

    // An injured animal loses its full life within a second: with 100 life and 20 ticks per second
    // that is 5 per tick.
    if (mLifeState == kPersonInjured && IsAnimal())
        mLifeLossRate = mMaxLife;
    if (EMission* mission = RunningMission())
        mission->OnPersonHit(this, kind);
}

// Expects mInjuryKind to be set by the caller. ApplyDamage turns away persons already injured, so
// a second hit does not repeat the counters or the releases.
void EPerson::BecomeInjured(int32_t kind, bool collapse)
{
    QOR::Game* game = RunningGame();
    EScene* scene = EScene::GetInstance();
    mEnergy = 0.0f;
    mLifeState = kPersonInjured;
    // A shot costs a person at full life a quarter of it at once, 100 becoming 75. One that has
    // already lost life keeps what is left.
    if (kind == kDamageShot && mLife >= mMaxLife)
        mLife = 0.75f * mMaxLife;
    // The carrier drops its orders, so it does not walk on with a person who has just been
    // injured.
    if (EPerson* carrier = scene != nullptr ? scene->GetPerson(mCarrierPersonId) : nullptr)
        carrier->GetActionList().Clear();
    mEscapeIcon.reset();

    EMission* mission = RunningMission();
    if (mission != nullptr && mRole != nullptr)
    {
        const int32_t role = GetRoleType();
        if (IsRescueDog())
        {
            mission->AddToCounter("Animal injuries", 1);
        }
        else if (role == kPersonRoleCivilian || role == kPersonRoleDrowning)
        {
            mission->AddToCounter("Civil injuries", 1);
            mission->AddToCounter("Person injuries", 1);
        }
        else if (role == kPersonRoleSquad)
        {
            mission->AddToCounter("Squad injuries", 1);
            mission->AddToCounter("Person injuries", 1);
        }
        else if (role == kPersonRoleGangster)
        {
            mission->AddToCounter("Gangster injuries", 1);
            mission->AddToCounter("Person injuries", 1);
            if (!game->IsFreeplay() && !IsNetworkGame() && mission->GetCounter("Gangsters NotInCar") <= 1)
                mission->ReturnLoadedVehiclesToBase(1);
        }
        else if (role == kPersonRoleAnimal)
        {
            mission->AddToCounter("Animal injuries", 1);
        }
        // Told after the counters are raised, so a handler that reads them finds this injury
        // included.
        mission->OnPersonInjured(this);
    }

    mActionList.AbortAll(true);
    mActionList.Clear();

    // While physics moves the body, what it holds is not released here and its house is not looked
    // up again.
    if (!mPhysicsDriven)
    {
        ReleaseOnInjury();
        EOpenHouse* house = FindOpenHouseAt(mPosition, false, GetEntity());
        if (house != GetHouse())
            SetHouse(house);
    }

    // The injured person's group dissolves. A person who follows nobody
    // leaves only itself: the others who follow nobody form no group.
    if (mFollowedPersonId != -1 && scene != nullptr)
    {
        // Followers are gathered first and released afterwards, so the mission handlers called by
        // LeaveFollowing do not run during the walk over the actors.
        std::vector<EPerson*> group;
        const int32_t leader = mFollowedPersonId;
        scene->ForEachActor(
            [&](EActor* actor)
            {
                EPerson* other = EActor::AsPerson(actor);
                if (other != nullptr && other != this && other->mFollowedPersonId == leader)
                    group.push_back(other);
            });
        for (EPerson* other : group)
            LeaveFollowing(other);
    }
    // Comes after the group search, which needs this person's mFollowedPersonId; this call resets
    // it to -1.
    LeaveFollowing(this);

    // A ragdoll, a person in water and a person in the editor skip the fall and take the injured
    // animation directly.
    if (mPhysicsDriven || mInWater || game == nullptr)
    {
        PlayInjuredAnimation();
    }
    else
    {
        if (collapse && PrototypeListsCommand(GetPrototype(), "becomeunconsc"))
        {
            PlayAnimation(BLString((BLRand() & 1) != 0 ? "becomeunconsc2" : "becomeunconsc"), 1, 0, 0);
            // While this is set, PlayUnconsciousAnimation returns at once, so dying does not cut
            // the fall short.
            mCollapsing = 1;
        }
        else
        {
            PlayInjuredAnimation();
        }
        // The range test relies on the kinds from fire to blow lying next to each other in the
        // enum. The size comes out between 24 and 32.
        if (mLeavesBloodSpots && mInjuryKind >= kDamageFire && mInjuryKind <= kDamageBlow)
            PlaceBloodSpot(this, 24.0f + static_cast<float>(BLRand() % 9), false);
    }

    SetCommandable(false, 0);
    AssignPath(nullptr, 1, 0.0f, 0);

    if (game != nullptr && mInjuryKind != kDamageShot && mInjuryKind != kDamageDrowning && !IsAnimal())
        PlayVoice("collapse", *this, VoiceSetOf(GetPrototype()));
}

void EPerson::Injure(int32_t kind, bool collapse, int32_t attackerId)
{
    if (IsNetworkClient() || IsPendingRemoval())
        return;
    // Tested here as well as in ApplyDamage, because the resistance is read on the way to that
    // call.
    if (kind < 0 || kind >= kResistanceCount)
        return;
    // The amount covers resistance and energy with 10 to spare: resistance 5 and energy 50 give
    // 65, a net loss of 60, and energy drops to -10 before BecomeInjured sets it to 0.
    ApplyDamage(kind, mResistance[kind] + mEnergy + 10.0f, attackerId, true);
    // ApplyDamage was asked for a fall; without one, its flag is cleared and the lying pose
    // replaces it.
    if (!collapse)
    {
        mCollapsing = 0;
        PlayInjuredAnimation();
    }
    SetLyingTraceBox(false);
}

// Has an effect only once the victim is injured or worse, so it belongs after the damage. Outside
// network play the freeplay controller takes the penalty; in a network game the host books it on
// the player who owns the squad member, and clients do nothing.
void EPerson::ReportSquadAttack(EGenericObject* attacker)
{
    if (mLifeState < kPersonInjured || (!IsCivilian() && !IsSquad()) || !IsFreeplay())
        return;
    if (mRole != nullptr && mRole->IsZombie())
        return;
    const EPerson* squad = EActor::AsPerson(attacker);
    if (squad == nullptr || !squad->IsSquad())
        return;
    // IsFreeplay returned true above, which needs a running game, so the pointer is not null here.
    QOR::Game* game = RunningGame();
    if (!IsNetworkGameType(game->GetGameType()))
    {
        if (EFreeplay* freeplay = EFreeplay::GetController())
            freeplay->PenaliseSquadHarm();
    }
    else if (IsHostGameType(game->GetGameType()))
    {
        if (EPlayerInfo* player = game->GetPlayerSlot(squad->GetOwner()))
            player->AddScore(kCivilHurtScore);
    }
}

void EPerson::InjureBy(int32_t kind, EGenericObject* attacker)
{
    if (mLifeState == kPersonDead)
        return;
    if (IsFreeplay())
    {
        // Reported before the damage, so the controller still sees the state the victim had when
        // it was hit.
        if (EFreeplay* freeplay = EFreeplay::GetController())
            freeplay->ReportHit(this, attacker, kind);
    }
    if (!IsNetworkClient() && !IsPendingRemoval() && kind >= 0 && kind < kResistanceCount)
    {
        // The attacker is passed as -1, so this call leaves mCulpritId as it was.
        ApplyDamage(kind, mResistance[kind] + mEnergy + 10.0f, -1, true);
        SetLyingTraceBox(false);
    }
    // Life jumps to the end of the dying scale, also where the injury above was skipped. For an
    // injured person the next UpdateInjury finds it at or below 0 and moves on to dying, without
    // the low-life reports since no mark is crossed.
    mLife = kDeathLife;
}

// Works in a fixed order: loss of life, healing in an ambulance, the test for dying, then the
// voice. Healing comes before the test, so it can lift a person back above 0 within the same tick.
void EPerson::UpdateInjury(int32_t voiceSet)
{
    if (mLifeState != kPersonInjured)
        return;
    EVehicle* vehicle = GetVehicle();

    // Life stands still in a non-civil or hidden vehicle, with a carrier set, or visibly outside
    // the play area. In freeplay it also does for hidden persons with the no-loss flag or in a
    // civil vehicle with no culprit.
    bool skipLoss = false;
    if (vehicle != nullptr && (!vehicle->IsCivilVehicle() || vehicle->IsHidden()))
        skipLoss = true;
    else if (mCarrierId != -1)
        skipLoss = true;
    else if (!IsHidden() && IsOutsidePlayArea(*this))
        skipLoss = true;
    else if (IsFreeplay() && IsHidden() &&
             ((vehicle != nullptr && vehicle->IsCivilVehicle() && mCulpritId == -1) ||
              HasFlags(kFlagNoLifeLoss)))
        skipLoss = true;

    if (!skipLoss)
    {
        const float old = mLife;
        mLife -= mLifeLossRate / TickRate();
        EMission* mission = RunningMission();
        // True in the tick that passes the mark downwards: with a maximum of 100, going from 20.1
        // to 19.9 crosses 0.2. Later ticks start below the mark and stay silent unless life has
        // risen above it again.
        const auto crossed = [&](float fraction)
        {
            const float mark = fraction * mMaxLife;
            return old > mark && mLife <= mark;
        };
        if (mission != nullptr)
        {
            if (crossed(0.2f))
                mission->OnPersonEnergyLow3(this);
            if (crossed(0.15f))
                mission->OnPersonEnergyLow2(this);
            if (crossed(0.1f))
                mission->OnPersonEnergyLow1(this);
        }
    }

    // Half the heal rate applies, capped at the maximum: a rate of 4 at 20 ticks per second adds
    // 0.1 per tick.
    if (vehicle != nullptr && vehicle->GetFunctionType() == kAmbulanceFunction)
        mLife = std::min(mMaxLife, mLife + mHealRate / TickRate() * 0.5f);

    if (mLife <= 0.0f)
    {
        mLifeState = kPersonDying;
        PlayUnconsciousAnimation();
        SetLyingTraceBox(false);
        // Carried persons, passengers and animals skip the countdown and start at the end of the
        // dying scale.
        if (IsCarried() || IsInVehicle() || IsAnimal() || IsRescueDog())
            mLife = kDeathLife;
        if (!IsInVehicle() && !IsAnimal())
            PlayVoice("death", *this, voiceSet);
    }

    if (mLifeState == kPersonDying || !IsOnVisibleCell())
        return;
    if (mSoundTimer <= mSoundInterval)
        return;
    if (mUnderTreatment != 0)
    {
        PlayVoice("treated", *this, voiceSet);
        mSoundTimer = 0.0f;
        mSoundInterval = 30.0f + 10.0f * BLRand01();
        return;
    }
    if (IsInVehicle() || mInWater || IsAnimal())
        return;
    const AManager* audio = AManager::GetInstance();
    // A slot whose sample still plays is passed over. If every slot is busy the timer is not
    // reset, so the person tries again next tick; this limits how many cries sound at once.
    for (int32_t& handle : sCryHandles)
    {
        if (handle != 0 && audio != nullptr && audio->IsSampleActive(handle))
            continue;
        handle = PlayVoice("injured", *this, voiceSet);
        mSoundTimer = 0.0f;
        mSoundInterval = 30.0f + 20.0f * BLRand01();
        return;
    }
}

// Brings back injured, dying and dead persons alike; a healthy one is left untouched.
void EPerson::Revive()
{
    if (mLifeState <= kPersonHealthy)
        return;
    mLife = mMaxLife;
    // BecomeInjured stores exactly 0, so the comparison is reliable. A healthy person needs some
    // energy left, and 1 is the least it gets here.
    if (mEnergy == 0.0f)
        mEnergy = 1.0f;
    mLifeState = kPersonHealthy;
    if (const EPrototype* prototype = GetPrototype())
        PlayAnimation(prototype->GetDefaultAnimation(), 1, 0, 0);
    if (IsSquad())
        SetCommandable(true, 0);
}

// Unties the person from hose, equipment, carried person, carrier, led person, pulled object and
// stretcher partner. In the editor it ends after the equipment, as the other links are resolved
// through the scene.
void EPerson::ReleaseOnInjury()
{
    QOR::Game* game = RunningGame();
    EScene* scene = EScene::GetInstance();
    if (game != nullptr && GetFirehoseId() != -1 && scene != nullptr)
        scene->RemoveFirehose(GetFirehoseId());
    RemoveEquipment();
    if (game == nullptr || scene == nullptr)
        return;

    if (EPerson* carried = scene->GetPerson(mCarriedPersonId))
    {
        carried->SetCarrier(nullptr, false);
        RemoveContained(carried);
        // The search for a free spot starts at the carrier's own position, which is also used when
        // there is no router.
        kit::Vector place = mPosition;
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->FindFreePosition(carried, place, 100.0f, 0.5f, 0, nullptr);
        carried->SetPosition(place);
        carried->PlayInjuredAnimation();
    }

    if (mCarried != 0)
    {
        EGenericObject* carrier = scene->GetGenericObject(mCarrierPersonId);
        // A person as carrier undoes the link from its side; for another kind of carrier both ends
        // are cleared here.
        if (EPerson* person = EActor::AsPerson(carrier))
        {
            person->ReleaseLedPerson();
        }
        else
        {
            if (carrier != nullptr)
                carrier->SetLinkedPerson(-1);
            mCarried = 0;
            mCarrierPersonId = -1;
            // When BecomeInjured is the caller, it later withdraws the command right again and
            // replaces the idle pose.
            if (IsSquad() && CanTakeOrders())
                SetCommandable(true, 0);
            PlayIdleAnimation();
        }
    }

    if (mLinkedPersonId != -1)
        ReleaseLedPerson();

    if (mPulledObjectId != -1)
    {
        if (EGenericObject* pulled = scene->GetGenericObject(mPulledObjectId))
            pulled->SetCarrier(nullptr, false);
        SetPulledObject(-1);
    }

    if (PrototypeListsCommand(GetPrototype(), "paramedicput"))
    {
        EPerson* bearer = nullptr;
        // The bearer goes through the same injury with the same kind. This person is already
        // marked injured, so damage that came back to it would be turned away and the chain ends.
        if (SplitStretcherTeam(&bearer, nullptr) && bearer != nullptr)
            bearer->Injure(mInjuryKind, true, -1);
    }

    if (mOnlookersOnHurt)
        CreateWaitingPoint();
}

void EPerson::PlayUnconsciousAnimation()
{
    if (mCollapsing != 0)
        return;
    mIdlePlaying = 0;
    const auto playDeadUnlessDying = [this]
    {
        // A dying animation already under way is left to finish instead of jumping to the dead
        // pose.
        if (!GetCurrentAnimationName().EqualsNoCase(BLString("die")))
            PlayAnimation(BLString("dead"), 1, 0, 0);
    };
    if (IsSquad() && IsRescueDog())
    {
        playDeadUnlessDying();
        return;
    }
    const int32_t role = GetRoleType();
    if (role == kPersonRoleDrowning)
    {
        PlayAnimation(BLString("drown3"), 1, 0, 0);
        return;
    }
    if (role == kPersonRoleAnimal)
    {
        playDeadUnlessDying();
        return;
    }
    // A carried person keeps its pose; drowning persons and animals were dealt with before this
    // test.
    if (IsCarried())
        return;
    if (mInWater)
    {
        PlayAnimation(BLString("drown3"), 1, 0, 0);
        return;
    }
    // Picks one of unconscious01 to unconscious03 at random.
    BLString name;
    name.Format("unconscious0%i", 1 + BLRand() % 3);
    PlayAnimation(name, 1, 0, 0);
}

// Keeps one effect per person: created on the first call in water, moved along on later calls, and
// destroyed when the person leaves the water, is dying or is dead.
void EPerson::UpdateWaterEffect()
{
    ParticleManager* particles = ParticleManager::GetInstance();
    if (mInWater && mLifeState != kPersonDying && mLifeState != kPersonDead)
    {
        if (mWaterEffect == nullptr && particles != nullptr)
            mWaterEffect = particles->CreateEffect(CanDive() ? "waves01" : "watersplashes01");
        if (mWaterEffect != nullptr)
            mWaterEffect->SetPosition(mPosition);
        return;
    }
    if (mWaterEffect != nullptr && particles != nullptr)
        particles->DestroyEffect(mWaterEffect);
    mWaterEffect = nullptr;
}

void EPerson::SetLeavesBloodSpots(bool on)
{
    mLeavesBloodSpots = on;
    // Places a spot at once in the editor only; during a game BecomeInjured and DisablePhysics do
    // it.
    if (on && RunningGame() == nullptr && mLifeState >= kPersonInjured && mInjuryKind >= kDamageFire &&
        mInjuryKind <= kDamageBlow)
        PlaceBloodSpot(this, 32.0f, true);
}

// Without force, a box already lying or a held object is left alone, so repeated calls do not
// recompute it.
void EPerson::SetLyingTraceBox(bool force)
{
    if (!force && (mLyingTraceBox != 0 || (GetFlags() & kFlagHeld) != 0))
        return;
    kit::Entity* entity = GetEntity();
    if (entity == nullptr || entity->GetModel() == nullptr)
        return;
    entity->SetTraceAccuracy(kit::kTraceCustomBox);
    // The box turned by 90 degrees about (0, 1, 0) around its centre: a
    // corner (x, y, z) goes to (c.x + (z - c.z), y, c.z - (x - c.x)).
    const kit::BoundingBox& box = entity->GetModel()->GetCollisionBoundingBox();
    const kit::Vector centre = box.Center();
    const auto turn = [&centre](const kit::Vector& p)
    { return kit::Vector(centre.x + (p.z - centre.z), p.y, centre.z - (p.x - centre.x)); };
    const kit::Vector first = turn(box.min);
    const kit::Vector second = turn(box.max);
    // The old x width becomes the height above 0. A box from (-10, 0, -5) to (10, 60, 5) turns
    // into corners (-5, 0, 10) and (5, 60, -10), giving a lying box from (-5, 0, 0) to (5, 60,
    // 20).
    kit::BoundingBox lying(kit::Vector(first.x, first.y, 0.0f),
                           kit::Vector(second.x, second.y, first.z - second.z));
    entity->SetCustomTraceBBox(lying);
    mLyingTraceBox = 1;
}

void EPerson::SetStandingTraceBox()
{
    if (mLyingTraceBox != 0 || (GetFlags() & kFlagHeld) != 0)
        return;
    kit::Entity* entity = GetEntity();
    if (entity == nullptr || entity->GetModel() == nullptr)
        return;
    // Taken as a copy, so widening it below leaves the model's own box unchanged.
    kit::BoundingBox box = entity->GetModel()->GetCollisionBoundingBox();
    if (mKinematic && GetMoveSpeed() > 1.8f)
    {
        // three times as wide in x, about the same centre
        const float centre = (box.min.x + box.max.x) * 0.5f;
        // With x from 0 to 10 the centre is 5, and the wide box runs from -10 to 20.
        box.min.x = centre + (box.min.x - centre) * 3.0f;
        box.max.x = centre + (box.max.x - centre) * 3.0f;
        entity->SetCustomTraceBBox(box);
        entity->SetTraceAccuracy(kit::kTraceCustomBox);
        return;
    }
    entity->SetCustomTraceBBox(box);
    entity->SetTraceAccuracy(kit::kTracePolygons);
}

void EPerson::SyncFromPhysics()
{
    EGenericObject::SyncFromPhysics();
    // The rest count ends a ragdoll that has not been marked as settled.
    if (mPhysicsDriven && (mPhysicsSettled || GetRagdollRestCount() > 500))
        DisablePhysics();
}

void EPerson::DisablePhysics()
{
    // Read before the base class switches physics off; a call on a body that was not driven must
    // not push a stand-up or place a spot.
    const bool wasDriven = mPhysicsDriven;
    EGenericObject::DisablePhysics();
    if (!wasDriven)
        return;
    QOR::Game* game = RunningGame();
    kit::Entity* entity = GetEntity();
    if (mLifeState == kPersonHealthy)
    {
        // on its feet again; in the editor nothing more
        if (game == nullptr)
            return;
        if (entity != nullptr)
            entity->UpdateEntityChangedStatus();
        if (!IsNetworkClient())
        {
            mPlacementDirty = true;
            UpdatePlacement();
            PushStandUpAction(1, 3.0f);
        }
        return;
    }
    if (entity != nullptr)
    {
        // Kept because UpdatePlacement may change mPosition. If x goes from 100 to 103, the entity
        // is shifted by -3 to cancel the move.
        const kit::Vector old = mPosition;
        mPlacementDirty = true;
        UpdatePlacement();
        // the ragdoll stays where it came to rest
        entity->SetPosition(entity->GetPosition() + (old - mPosition));
        entity->SetTraceAccuracy(kit::kTracePolygons);
    }
    // The flag keeps a body that is thrown about again from leaving a second spot here.
    if (mLeavesBloodSpots && mBloodSpotPlaced == 0)
    {
        PlaceBloodSpot(this, 32.0f, game == nullptr);
        mBloodSpotPlaced = 1;
    }
}
