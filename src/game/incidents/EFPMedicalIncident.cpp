/*
 * Runs the one-person medical incidents from one member table, so most differences between them
 * are data and not code. The parameter pass fills a member's own values, Trigger picks a random
 * civilian, injures them and stores their identifier, and the per-tick status check follows that
 * identifier until the person is gone or has lain dead too long. The running number links both
 * sides: the incident owns it and the victim carries it as culprit id. Table rows and creators are
 * two parallel arrays in enum order, which lookup, creation and registration all index.
 */
#include "game/incidents/EFPMedicalIncident.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/freeplay/EFreeplay.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLRandom.h"

#include <iterator>
#include <memory>

namespace
{

using MedicalExtra = MedicalMemberInfo::Extra;

// The rows must stay in enum order, because GetMedicalMember indexes by the enum value and never
// compares mMember. The drill texts are null except in the MapType rows, and only the MapType
// branch of LoadParameters reads them. The life factor 0.0 of the LifeAndDrain rows is not used
// either, as Trigger takes the loaded life there.
constexpr MedicalMemberInfo kMedicalMembers[] = {
    {MedicalMember::HeartAttack, "EFPEventHeartAttack", u"ID_FREEPLAY_EVENT_HEARTATTACK",
     MedicalExtra::LifeAndDrain, true, true, true, 0.0f, "ScoreHeartAttack", nullptr, nullptr},
    {MedicalMember::Fall, "EFPEventFall", u"ID_FREEPLAY_EVENT_FALL", MedicalExtra::MapType, true, false,
     false, 0.75f, "ScoreFall", u"ID_FREEPLAY_EVENT_FALL_MAP_DRILL", u"ID_SUPERV_EVENT_92"},
    // the shock shows the cramp's text
    {MedicalMember::Shock, "EFPEventShock", u"ID_FREEPLAY_EVENT_CRAMP", MedicalExtra::MapType, true, false,
     false, 0.75f, "ScoreShock", u"ID_FREEPLAY_EVENT_SHOCK_MAP_DRILL", u"ID_SUPERV_EVENT_93"},
    {MedicalMember::CirculatoryCollapse, "EFPEventCirculatoryCollapse",
     u"ID_FREEPLAY_EVENT_CIRCULATORY_COLLAPSE", MedicalExtra::MapType, true, false, true, 0.6f,
     "ScoreCirculatoryCollapse", u"ID_FREEPLAY_EVENT_CIRCULATORYCOLLAPSE_MAP_DRILL", u"ID_SUPERV_EVENT_94"},
    {MedicalMember::FoodPoisoning, "EFPEventFoodPoisoning", u"ID_FREEPLAY_EVENT_FOOD_POISONING",
     MedicalExtra::MapType, true, false, false, 0.5f, "ScoreFoodPoisoning",
     u"ID_FREEPLAY_EVENT_FOOD_POISONING_MAP_DRILL", u"ID_SUPERV_EVENT_95"},
    {MedicalMember::Stroke, "EFPEventStroke", u"ID_FREEPLAY_EVENT_STROKE", MedicalExtra::None, false, false,
     true, 0.25f, "ScoreStroke", nullptr, nullptr},
    {MedicalMember::Cramp, "EFPCramp", u"ID_FREEPLAY_EVENT_CRAMP", MedicalExtra::None, false, false, false,
     0.75f, "ScoreCramp", nullptr, nullptr},
    {MedicalMember::SunStroke, "EFPSunStroke", u"ID_FREEPLAY_EVENT_SUN_STROKE", MedicalExtra::None, false,
     false, false, 0.6f, "ScoreSunStroke", nullptr, nullptr},
    {MedicalMember::HeatStroke, "EFPHeatStroke", u"ID_FREEPLAY_EVENT_HEAT_STROKE", MedicalExtra::None, false,
     false, false, 0.6f, "ScoreHeatStroke", nullptr, nullptr},
    {MedicalMember::SlippedPerson, "EFPSlippedPerson", u"ID_FREEPLAY_EVENT_SLIPPED_PERSON",
     MedicalExtra::None, false, false, false, 0.6f, "ScoreSlippedPerson", nullptr, nullptr},
    {MedicalMember::UnderCooling, "EFPUnderCooling", u"ID_FREEPLAY_EVENT_UNDER_COOLING", MedicalExtra::None,
     false, false, false, 0.75f, "ScoreUnderCooling", nullptr, nullptr},
    {MedicalMember::Frostbite, "EFPFrostbite", u"ID_FREEPLAY_EVENT_FROSTBITE", MedicalExtra::None, false,
     false, false, 0.5f, "ScoreFrostbite", nullptr, nullptr},
    {MedicalMember::Pneumonia, "EFPPneumonia", u"ID_FREEPLAY_EVENT_PNEUMONIA", MedicalExtra::LifeAndDrain,
     false, false, false, 0.0f, "ScorePneumonia", nullptr, nullptr},
    {MedicalMember::HitByDebris, "EFPHitByDebris", u"ID_FREEPLAY_EVENT_HIT_BY_DEBRIS", MedicalExtra::None,
     false, false, false, 0.35f, "ScoreHitByDebris", nullptr, nullptr},
};
// Checks the number of rows only; two swapped rows would still compile and give each member the
// other's data.
static_assert(std::size(kMedicalMembers) == static_cast<size_t>(MedicalMember::Count));

// the defaults of "Life" and "LifeDrain"
constexpr float kMedicalDefaultLife = 500.0f;
constexpr float kMedicalDefaultLifeDrain = 2.0f;
// the map type of the drill maps
constexpr int32_t kMedicalDrillMap = 2;
// the share of the cleanup wait after which a dead victim's incident fails
constexpr float kMedicalCountdownShare = 0.9f;
// the cleanup wait without a controller ("cleanup" "wait" "min")
constexpr float kMedicalDefaultCleanupWait = 300.0f;
// the score key's default
constexpr int32_t kMedicalDefaultScore = 1;
// the injury: general damage, no attacker
constexpr int32_t kMedicalInjuryKind = kDamageGeneral;
// push mode: abort everything queued, clear, append
constexpr int32_t kMedicalAbortAllAndAppend = 4;

// The class name is ignored because the type is already fixed by T; the parameter is there to fit
// the EventCreator signature.
template <typename T>
std::unique_ptr<EFreeplayEvent> MakeMedicalMember(const BLWString& className)
{
    (void)className;
    return std::make_unique<T>();
}

// Same order as kMedicalMembers: registration pairs name i with creator i, so a new member needs
// its row, its creator and its enum value at the same position.
constexpr EFreeplay::EventCreator kMedicalCreators[] = {
    MakeMedicalMember<EFPEventHeartAttack>,
    MakeMedicalMember<EFPEventFall>,
    MakeMedicalMember<EFPEventShock>,
    MakeMedicalMember<EFPEventCirculatoryCollapse>,
    MakeMedicalMember<EFPEventFoodPoisoning>,
    MakeMedicalMember<EFPEventStroke>,
    MakeMedicalMember<EFPCramp>,
    MakeMedicalMember<EFPSunStroke>,
    MakeMedicalMember<EFPHeatStroke>,
    MakeMedicalMember<EFPSlippedPerson>,
    MakeMedicalMember<EFPUnderCooling>,
    MakeMedicalMember<EFPFrostbite>,
    MakeMedicalMember<EFPPneumonia>,
    MakeMedicalMember<EFPHitByDebris>,
};
static_assert(std::size(kMedicalCreators) == static_cast<size_t>(MedicalMember::Count));

// The gender of the person's prototype (0 man, 1 woman, 2 kid, 3 animal);
// -1 without a person prototype.
int32_t MedicalVictimGender(const EPerson& person)
{
    const EPersonPrototype* prototype = AsPersonPrototype(person.GetPrototype());
    return prototype != nullptr ? prototype->mGender : -1;
}

} // namespace

std::span<const MedicalMemberInfo> GetMedicalMembers()
{
    return kMedicalMembers;
}

// No range check: the member must be below Count. CreateMedicalIncident, in contrast, accepts a
// bad value and returns null.
const MedicalMemberInfo& GetMedicalMember(MedicalMember member)
{
    return kMedicalMembers[static_cast<size_t>(member)];
}

// The base is constructed before mInfo is set, so its argument has to look up the row itself.
EFPMedicalIncident::EFPMedicalIncident(MedicalMember member)
    : EFreeplayEvent(BLWString(GetMedicalMember(member).mClassName)), mInfo(&GetMedicalMember(member))
{
    SetTextId(BLWString(mInfo->mTextId));
}

// ---- Parameters ----

void EFPMedicalIncident::Prepare()
{
    EFreeplayEvent::Prepare();
    // Forgets the victim of an earlier run; Trigger sets the identifier again once someone has
    // been struck.
    mVictimId = -1;
}

// Each key is read before the results are combined, so a missing "Life" does not keep "LifeDrain"
// from being read. A false result therefore does not mean that nothing was taken over.
bool EFPMedicalIncident::LoadParameters(const BLXmlElement* element, bool reset)
{
    const bool base = EFreeplayEvent::LoadParameters(element, reset);
    switch (mInfo->mExtra)
    {
    case MedicalExtra::LifeAndDrain:
    {
        if (reset)
        {
            mLife = kMedicalDefaultLife;
            mLifeDrain = kMedicalDefaultLifeDrain;
        }
        const bool life = ReadFloatParameter(element, "Life", mLife);
        const bool drain = ReadFloatParameter(element, "LifeDrain", mLifeDrain);
        return base && life && drain;
    }
    case MedicalExtra::MapType:
    {
        // no default: a file without the key keeps the earlier value
        const bool mapType = ReadIntParameter(element, "MapType", mMapType);
        // Tests the held value and not whether the key was found, so a 2 from an earlier file
        // applies the drill texts again. It runs after the base has read its keys.
        if (mMapType == kMedicalDrillMap)
        {
            SetTextId(BLWString(mInfo->mDrillTextId));
            SetSupervisorStart(BLWString(mInfo->mDrillSupervisorStart));
        }
        return base && mapType;
    }
    case MedicalExtra::None:
        break;
    }
    return base;
}

// Asks the controller on each call and keeps no copy, so the score follows the controller's
// current parameters.
int32_t EFPMedicalIncident::GetScore()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetEventScore(mInfo->mScoreKey) : kMedicalDefaultScore;
}

// ---- Start ----

bool EFPMedicalIncident::IsCandidate(const EPerson& person) const
{
    // Anyone already hurt, carried or inside a vehicle is out, whatever the member.
    if (person.mLifeState > kPersonHealthy || person.IsCarried() || person.IsInVehicle())
        return false;
    if (person.GetRoleType() != kPersonRoleCivilian)
        return false;
    // A culprit id of 0 or more is the number of another incident. Members without this flag may
    // take such a person, and Trigger then overwrites the number.
    if (mInfo->mFreeVictim && person.mCulpritId >= 0)
        return false;
    if (mInfo->mUnnamedOnly && !person.GetName().EqualsNoCase(u"Unnamed"))
        return false;
    if (mInfo->mAdultsOnly)
    {
        // A person without a person prototype gives -1 and is refused here, just like kids and
        // animals.
        const int32_t gender = MedicalVictimGender(person);
        if (gender != 0 && gender != 1)
            return false;
    }
    return IsPositionAllowed(person.GetPosition(), false);
}

// Returns 0 before anything is written when there is no scene, no person map or no candidate. The
// object parameter is left as the caller passed it; the victim is known through the position and
// the stored identifier.
int32_t EFPMedicalIncident::Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit)
{
    (void)object;
    (void)overLimit;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* persons = scene != nullptr ? scene->GetMapOfKind(kActorPerson) : nullptr;
    if (persons == nullptr)
        return 0;
    // one pass in identifier order: the k-th candidate replaces the choice
    // when the draw modulo k is 0
    EPerson* victim = nullptr;
    // Counts candidates, not persons, so those refused do not change the odds.
    int32_t seen = 0;
    for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        EPerson* person = EActor::AsPerson(node->mValue);
        if (person == nullptr || !IsCandidate(*person))
            continue;
        ++seen;
        // Gives every candidate the same chance without a list. With three, the first is always
        // taken, stays with 1/2 against the second and 2/3 against the third: 1 * 1/2 * 2/3 = 1/3.
        // One random number is used per candidate.
        if (BLRand() % seen == 0)
            victim = person;
    }
    if (victim == nullptr)
        return 0;

    // Comes before the life is set, so that the values below stand whatever the injury itself took
    // off.
    victim->Injure(kMedicalInjuryKind, false, -1);
    if (mInfo->mExtra == MedicalExtra::LifeAndDrain)
    {
        victim->mLife = mLife;
        // A negative drain from the file becomes 0, so the victim cannot gain life through it.
        victim->mLifeLossRate = mLifeDrain > 0.0f ? mLifeDrain : 0.0f;
    }
    else
    {
        // A share of the maximum and not of the present life: a fall (0.75) leaves a person with a
        // maximum of 100 at 75.
        victim->mLife = mInfo->mLifeFactor * victim->mMaxLife;
    }
    position = victim->GetPosition();
    mVictimId = victim->GetId();
    // Must come before the next line, which copies the new number to the victim.
    AssignRunningNumber();
    victim->mCulpritId = GetRunningNumber();
    return 2;
}

// ---- Each tick ----

void EFPMedicalIncident::CheckStatus()
{
    CheckVictimLeftLying(*this, mVictimId);
}

// Takes the event and the identifier instead of a medical incident, so other events that struck
// one person can use it. It is meant to be called again and again: each call looks the victim up
// afresh and takes at most one step. A victim who is alive keeps the incident open.
void CheckVictimLeftLying(EFreeplayEvent& incident, int32_t victimId)
{
    if (!incident.IsActive())
        return;
    const EScene* scene = EScene::GetInstance();
    EPerson* victim = scene != nullptr ? scene->GetPerson(victimId) : nullptr;
    if (victim == nullptr)
    {
        // taken away, whatever took it
        incident.Finish(true, true);
        return;
    }
    if (victim->mLifeState != kPersonDead)
        return;
    // A negative countdown means not started. The first call that finds the victim dead starts it
    // and leaves; with the default wait of 300 that is 0.9 * 300 = 270.
    if (incident.GetCountdown() < 0.0f)
    {
        const EFreeplay* freeplay = EFreeplay::GetController();
        const float wait = freeplay != nullptr ? freeplay->GetCleanup().mWaitMin : kMedicalDefaultCleanupWait;
        incident.SetCountdown(kMedicalCountdownShare * wait);
        return;
    }
    // Above 0 the wait is still running; only exactly 0 goes on. A body being carried or treated
    // at that moment only delays the end, since the countdown stays at 0 and the next call tests
    // again.
    if (incident.GetCountdown() != 0.0f)
        return;
    // a body that is being moved or looked after is not left lying
    if (victim->IsInVehicle() || victim->IsCarried() || victim->IsHidden() || victim->mUnderTreatment != 0)
        return;
    // The failure is recorded before the body is removed, because a missing victim would count as
    // solved.
    incident.Finish(false, true);
    const EAction* head = victim->GetCurrentAction();
    // The push below aborts whatever is queued, so a body whose current action may not be
    // interrupted is left where it is. The incident has failed all the same.
    if (head != nullptr && !head->IsInterruptible())
        return;
    victim->PushAction<EActionDeleteOwner>(kMedicalAbortAllAndAppend);
}

// ---- Save record ----

bool EFPMedicalIncident::SerializeTo(EArchive* archive)
{
    if (!EFreeplayEvent::SerializeTo(archive))
        return false;
    // The order and the choice of fields must match SerializeFrom; the record holds no tag that
    // says which extra fields follow.
    archive->WriteInt(mVictimId);
    switch (mInfo->mExtra)
    {
    case MedicalExtra::LifeAndDrain:
        archive->WriteFloat(mLife);
        archive->WriteFloat(mLifeDrain);
        break;
    case MedicalExtra::MapType:
        archive->WriteInt(mMapType);
        break;
    case MedicalExtra::None:
        break;
    }
    return true;
}

bool EFPMedicalIncident::SerializeFrom(EArchive* archive)
{
    // The base handles its own part and calls the lambda for the fields that follow it.
    return SerializeFromWithTail(archive,
                                 [&]
                                 {
                                     saverecord::Reader in(archive);
                                     int32_t victimId = -1;
                                     // The locals start from the held values, so fields this
                                     // member does not save come back unchanged when all of them
                                     // are assigned below.
                                     float life = mLife;
                                     float lifeDrain = mLifeDrain;
                                     int32_t mapType = mMapType;
                                     in.Int(victimId);
                                     if (mInfo->mExtra == MedicalExtra::LifeAndDrain)
                                     {
                                         in.Float(life);
                                         in.Float(lifeDrain);
                                     }
                                     else if (mInfo->mExtra == MedicalExtra::MapType)
                                     {
                                         in.Int(mapType);
                                     }
                                     // Tested once after all reads and before the first
                                     // assignment, so a short record leaves these four fields as
                                     // they were.
                                     if (!in.Ok())
                                         return false;
                                     mVictimId = victimId;
                                     mLife = life;
                                     mLifeDrain = lifeDrain;
                                     mMapType = mapType;
                                     return true;
                                 });
}

// ---- Factory ----

std::unique_ptr<EFPMedicalIncident> CreateMedicalIncident(MedicalMember member)
{
    // A negative value turns into a very large index, so this one comparison refuses both ends of
    // the range.
    const auto index = static_cast<size_t>(member);
    if (index >= std::size(kMedicalCreators))
        return nullptr;
    // The cast down holds because each creator in the table makes a class derived from
    // EFPMedicalIncident. Ownership passes from one pointer to the other without a gap that could
    // throw.
    std::unique_ptr<EFreeplayEvent> made = kMedicalCreators[index](BLWString());
    return std::unique_ptr<EFPMedicalIncident>(static_cast<EFPMedicalIncident*>(made.release()));
}

void RegisterMedicalIncidents()
{
    for (size_t i = 0; i < std::size(kMedicalMembers); ++i)
        EFreeplay::SetEventCreator(kMedicalMembers[i].mClassName, kMedicalCreators[i]);
}

// Sets a null creator under the same class names that registration used.
void UnregisterMedicalIncidents()
{
    for (const MedicalMemberInfo& info : kMedicalMembers)
        EFreeplay::SetEventCreator(info.mClassName, nullptr);
}
