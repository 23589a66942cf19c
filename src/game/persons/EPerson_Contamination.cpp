// Contamination of persons: atomic, chemical and biological, each by chance
// against the person's resistance, with an icon, damage every tick, the
// atomic spread, a cough, leaving a freeplay path, decontamination one kind
// at a time and the death of a contaminated person that is destroyed.

#include "game/persons/EPerson.h"

#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/missions/EMission.h"
#include "game/sound/EVoiceTable.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr uint32_t kIconRenderHook = 0x200000u;
constexpr int32_t kIconOrder = -2;

// By contamination kind.
const char16_t* const kIconTextures[3] = {
    u"mod:Textures/contam_atomic.dds",
    u"mod:Textures/contam_chemical.dds",
    u"mod:Textures/contam_biologic.dds",
};
const char16_t* const kSpecialIconTexture = u"mod:Textures/contam_plusara.dds";

// Contamination kind k does damage of kind 5 + k and is resisted by the
// resistance of that kind.
constexpr int32_t kFirstContaminationDamage = kDamageRadiation;

// A contaminated freeplay walker leaves its path with chance 1 in this per
// tick.
constexpr int32_t kLeavePathOdds = 100;

bool IsValidKind(int32_t kind)
{
    return kind >= kContaminationAtomic && kind <= kContaminationBiological;
}

std::unique_ptr<EScreenMask> MakeIcon(const char16_t* texture)
{
    auto icon = std::make_unique<EScreenMaskTextured>(BLWString(texture), kIconRenderHook, kIconOrder);
    icon->Show();
    return icon;
}

} // namespace

void EPerson::Contaminate(int32_t kind)
{
    // map, save and network readers pass stored values: an unknown kind
    // would index past the flags
    if (!IsValidKind(kind))
        return;
    if (EMission* mission = RunningMission())
        mission->OnContaminated(this, kind);
    mContaminated[kind] = 1;
    // one icon at a time: the latest kind
    mContaminationIcon = MakeIcon(kIconTextures[kind]);
}

void EPerson::Decontaminate(int32_t kind)
{
    if (!IsValidKind(kind) || mContaminated[kind] == 0)
        return;
    mContaminated[kind] = 0;
    if (IsContaminated())
        return;

    if (EMission* mission = RunningMission(); mission != nullptr && !CanOnlyExtinguish())
        mission->OnDecontaminated(this, kind);
    mContaminationIcon.reset();

    // a freeplay walker that left its path for the contamination goes back
    const QOR::Game* game = RunningGame();
    if (game != nullptr && game->IsFreeplay() && mCurrentPath == nullptr && !mPathName.IsEmpty() &&
        mLifeState < kPersonInjured)
        SetPathByWideName(mPathName, mPathForward, mPathSpeed);
}

void EPerson::TryContaminate(int32_t kind, int32_t causeId)
{
    if (IsAnimal() || IsRescueDog())
        return;
    if (!IsValidKind(kind) || mContaminated[kind] != 0)
        return;
    const float resistance = mResistance[kFirstContaminationDamage + kind];
    if (resistance < 1.0f && BLRand01() > resistance)
    {
        Contaminate(kind);
        // unlike an attacker of damage, a later cause replaces an earlier one
        if (causeId >= 0)
            mCulpritId = causeId;
    }
}

void EPerson::UpdateContamination(int32_t voiceSet)
{
    int32_t kind = kContaminationAtomic;
    while (kind <= kContaminationBiological && mContaminated[kind] == 0)
        ++kind;
    if (kind > kContaminationBiological)
        return;

    // the same spread as from the dead
    if (kind == kContaminationAtomic)
        SpreadAtomicContamination();

    const QOR::Game* game = RunningGame();
    if (game != nullptr && game->IsFreeplay() && mCurrentPath != nullptr)
    {
        const EFreeplay* freeplay = EFreeplay::GetController();
        const EFreeplayEvent* incident =
            freeplay != nullptr && mCulpritId >= 0 ? freeplay->FindEventByNumber(mCulpritId) : nullptr;
        bool leave = false;
        if (incident != nullptr && !incident->IsPositionAllowed(mPosition, false))
            leave = true;
        else
            leave = BLRand() % kLeavePathOdds == 0;
        if (leave)
        {
            ClearActions();
            AssignPath(nullptr, 1, 0.0f, 0);
        }
    }

    // only the first kind hurts, also when the path was left this tick
    ApplyDamage(kFirstContaminationDamage + kind, mContaminationDamageRate / TicksPerSecond(), -1, true);

    if (mSoundTimer <= mSoundInterval)
        return;
    if (IsInVehicle() || mLifeState >= kPersonInjured || mEnergy > 0.75f * mMaxEnergy ||
        GetRoleType() >= kPersonRoleDrowning || mInWater)
        return;

    if (EVoiceTable* voices = EVoiceTable::GetInstance())
        voices->PlayVoice3D("contamination", mGender, voiceSet, mPosition);
    mSoundTimer = 0.0f;
    mSoundInterval = 10.0f + 20.0f * BLRand01();

    // before a waiting head, after a walking one; any other head keeps the
    // person busy
    const BLString cough("cough");
    if (GetCurrentAction() == nullptr || IsCurrentAction("EActionWait"))
        PushInterruptAnimAction(1, cough, false);
    else if (IsCurrentAction("EActionMove") || IsCurrentAction("EActionFindPath"))
        PushInterruptAnimAction(2, cough, true);
}

void EPerson::ShowSpecialContaminationIcon(bool on)
{
    if (!on)
    {
        mSpecialContaminationIcon.reset();
        return;
    }
    if (mSpecialContaminationIcon == nullptr)
        mSpecialContaminationIcon = MakeIcon(kSpecialIconTexture);
}

void EPerson::OnDestroyed()
{
    EGenericObject::OnDestroyed();
    // the dying countdown booked the dead already (an atomic contamination
    // outlives death); a second destruction books nothing more
    if (!IsContaminated() || mLifeState == kPersonDead || mDestroyedDeathBooked)
        return;
    EMission* mission = RunningMission();
    if (mission == nullptr || mRole == nullptr)
        return;
    mDestroyedDeathBooked = true;
    CountDeath(*mission);
    mission->OnPersonDied(this);
}
