/*
 * Drives a medic's treatment of one patient as a stage machine that Update steps, with separate
 * paths for paramedics and doctors over one shared stage number. Each update looks the patient up
 * again by identifier, so one that has vanished ends the action. Init marks the patient as taken
 * and leaving stage 0 marks it as under treatment; Stop takes both back, the destructor only the
 * first where Stop never ran. Animations pace the steps: one stage starts an animation and the
 * next waits for its end. The case on the ground is an object of its own, known here by its
 * identifier.
 */
#include "game/actions/EActionTreatPerson.h"

#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <cmath>

namespace
{

const char* const kCasePrototype = "mod:Prototypes/Objects/Equipment/vxcase.k7p";
const char16_t* const kNeedDoctorSample = u"mod:Audio/FX/Voices/Hints/NEED_DOCTOR.wav";
// Where the case stands, in the doctor's frame.
const kit::Vector kCaseOffset(8.0f, -30.0f, 35.0f);
// The case object carries the held flag.
constexpr uint32_t kCaseFlags = 0x80000000u;
// The walk to the next patient.
constexpr int32_t kNextApproachKind = 20;
constexpr int32_t kNextApproachNear = 50;
constexpr int32_t kNextApproachFar = 200;
// The biological contamination and its resistance (damage kind 5 + kind).
constexpr int32_t kBiological = kContaminationBiological;
constexpr int32_t kBiologicalResistance = 5 + kContaminationBiological;

void Play(EGenericObject& object, const char* animation, uint8_t looped = 1, uint8_t immediate = 0,
          uint8_t wait = 0)
{
    object.PlayAnimation(BLString(animation), looped, immediate, wait);
}

// Sets the owner again only while it is the current info object; for another object, or with the
// hooks unset, nothing happens.
void RefreshInfo(EGenericObject* owner)
{
    ObjectHooks& hooks = GetObjectHooks();
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == owner)
        hooks.setInfoObject(owner, true);
}

// Told by the prototype's command list: one that offers "bark" counts as a dog. Both machines
// refuse such a patient at stage 0.
bool IsDog(const EPerson& person)
{
    return PrototypeListsCommand(person.GetPrototype(), "bark");
}

bool IsBiologicallyContaminated(const EPerson& person)
{
    return person.mContaminated[kBiological] != 0;
}

void Decontaminate(EPerson& patient)
{
    patient.Decontaminate(kBiological);
    patient.mResistance[kBiologicalResistance] = 1.0f;
}

// The rotation about the vertical axis that faces along the offset.
kit::Matrix3 Heading(const kit::Vector& offset)
{
    // Only x and y count, so a height difference does not tilt the result: an offset of (0, 40, 5)
    // gives atan2(40, 0), a quarter turn.
    return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), std::atan2(offset.y, offset.x));
}

float Length3(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

EActionTreatPerson::~EActionTreatPerson()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // Stop sets mReleased after taking the marks back itself. Without this step a treatment
    // dropped before its Stop would leave its medic mark on the patient.
    if (!mReleased)
    {
        if (EPerson* patient = scene->GetPerson(mPatientId))
            ReleasePatient(*patient);
    }
    RemoveCase();
    // a dying owner is no longer in the scene; its role takes the paddles
    // away itself
    EPerson* owner = scene->GetPerson(mOwnerId);
    // The owner is found by the stored identifier and the pointers are only compared, so mOwner is
    // not dereferenced when the owner is gone.
    if (owner != nullptr && owner == mOwner)
        HideDefibrillator(*owner);
}

bool EActionTreatPerson::Init(EGenericObject* owner, EGenericObject* patient, bool firstAidOnly,
                              bool continueWithNext)
{
    if (!EAction::Init(owner) || patient == nullptr || EActor::AsPerson(owner) == nullptr)
        return false;
    EPerson* person = EActor::AsPerson(patient);
    mPatientId = patient->GetId();
    mFirstAidOnly = firstAidOnly;
    mContinueWithNext = continueWithNext;
    mOwnerId = owner->GetId();
    // A patient that is no person is accepted and its identifier stored, but it has no medic mark
    // to set.
    if (person != nullptr)
    {
        person->mMedicId = owner->GetId();
        person->mTreated = 1;
    }
    return true;
}

bool EActionTreatPerson::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                        int32_t value2)
{
    return Init(owner, object, value1 != 0, value2 != 0);
}

// Clears only a mark that still names this owner; if another medic has taken the patient over in
// the meantime, that medic's mark stays.
void EActionTreatPerson::ReleasePatient(EPerson& patient) const
{
    if (patient.mMedicId != mOwnerId)
        return;
    patient.mTreated = 0;
    patient.mMedicId = -1;
}

// ---- The case and the defibrillator

void EActionTreatPerson::RemoveCase()
{
    // -1 stands for no case. A case already deleted elsewhere is simply not found by its
    // identifier, and resetting the identifier makes a second call do nothing.
    if (mCaseId == -1)
        return;
    EScene* scene = EScene::GetInstance();
    if (EGenericObject* item = scene != nullptr ? scene->GetGenericObject(mCaseId) : nullptr)
        scene->DeleteActor(item);
    mCaseId = -1;
}

// Replaces an earlier case, empties the doctor's hands and creates the new one. If it cannot be
// created, mCaseId stays -1 and the treatment goes on without a case, since PlayCase and
// RemoveCase then do nothing.
void EActionTreatPerson::PutCaseDown(EPerson& doctor)
{
    RemoveCase();
    doctor.RemoveEquipment();
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* prototype =
        prototypes != nullptr ? prototypes->GetPrototype(BLWString(kCasePrototype)) : nullptr;
    EGenericObject* item = scene != nullptr && prototype != nullptr
                               ? EActor::AsGenericObject(scene->CreateObject(prototype, -1))
                               : nullptr;
    if (item == nullptr)
        return;
    mCaseId = item->GetId();
    item->SetFlags(kCaseFlags);
    const kit::Matrix3& rotation = doctor.GetRotation();
    // The offset turns with the doctor: unrotated at (100, 200, 0), he gets the case at (108, 170,
    // 35).
    kit::Vector spot = doctor.GetPosition() + rotation * kCaseOffset;
    spot.w = 1.0f;
    item->SetTransform(spot, rotation);
    Play(*item, "closed", 0);
}

void EActionTreatPerson::PlayCase(const char* animation, uint8_t looped)
{
    const EScene* scene = EScene::GetInstance();
    if (EGenericObject* item = mCaseId != -1 && scene != nullptr ? scene->GetGenericObject(mCaseId) : nullptr)
        Play(*item, animation, looped);
}

void EActionTreatPerson::PackUp(EPerson& doctor)
{
    RemoveCase();
    doctor.SetEquipment(kEquipmentCase);
}

void EActionTreatPerson::ShowDefibrillator(EPerson& doctor)
{
    // The cast has no check of its own, so IsSquad must come first; a medic outside the squad
    // shows no paddles.
    if (doctor.IsSquad())
        static_cast<PersonRoleSquad*>(doctor.GetRole())->ShowHandItems();
}

void EActionTreatPerson::HideDefibrillator(EPerson& doctor)
{
    if (doctor.IsSquad())
        static_cast<PersonRoleSquad*>(doctor.GetRole())->RemoveHandItems();
}

// ---- Update

int32_t EActionTreatPerson::Update()
{
    EPerson* medic = EActor::AsPerson(mOwner);
    if (medic == nullptr)
        return kActionFailed;
    // Done here rather than in Init, so a treatment still waiting in the queue leaves the medic's
    // patient alone.
    if (!medic->HasPatient())
        medic->SetPatient(mPatientId);
    const EScene* scene = EScene::GetInstance();
    EPerson* patient = scene != nullptr ? scene->GetPerson(mPatientId) : nullptr;
    if (patient == nullptr)
        return kActionFailed;
    if (medic->IsParamedic())
        return UpdateParamedic(*medic, *patient);
    return UpdateDoctor(*medic, *patient);
}

// The stages run 0, 12, 10, 13, 14: start kneeling, wait for that animation, heal, get up, done.
// Losing the patient leads through 13 as well, so the action then ends with kActionDone after the
// animation and not at once.
int32_t EActionTreatPerson::UpdateParamedic(EPerson& medic, EPerson& patient)
{
    const bool lost = medic.GetDistance(&patient) > kReach || patient.IsHidden() || patient.IsCarried();
    // At stage 0 the paramedic has not knelt yet. At 13 he is already getting up, and restarting
    // the animation at every update would keep that stage from finishing.
    if (lost && mStage != 0 && mStage != 13 && mStage != 14)
    {
        Play(medic, "paramedictreat_up");
        mStage = 13;
        return kActionRunning;
    }
    switch (mStage)
    {
    case 0:
    {
        // Refuses a patient somebody is already working on; SetUnderTreatment below makes the next
        // medic's check refuse this one in turn.
        if (patient.mUnderTreatment != 0 || IsDog(patient))
            return kActionFailed;
        const kit::Matrix3 rotation = kit::MatrixLookAt(medic.GetPosition(), patient.GetPosition()) *
                                      kit::EulerToMatrix(-90.0f, 0.0f, 0.0f);
        const ERouteFinder* finder = ERouteFinder::GetInstance();
        // The turn is skipped when the turned body would collide, and the treatment goes on in the
        // old direction. Without a route finder the turn is made unchecked.
        if (finder == nullptr || !finder->HasCollision(&medic, medic.GetPosition(), rotation, 0, 0))
            medic.SetRotation(rotation);
        Play(medic, "paramedictreat_down");
        patient.SetUnderTreatment(true);
        mStage = 12;
        return kActionRunning;
    }
    case 12:
        if (medic.IsAnimationFinished())
        {
            Play(medic, "paramedictreat");
            mStage = 10;
        }
        return kActionRunning;
    case 10:
        // With a maximum of 200 this triggers at 100 or less. The change to stage 13 keeps the
        // call from being repeated at the next update; the patient still gets this tick's healing.
        if (patient.mLife <= kDoctorNeededShare * patient.mMaxLife)
        {
            AddTickerMessageForPlayer(BLWString("NEED_DOCTOR"), medic.GetOwner(), 1.0f, 1.0f, 1.0f);
            if (!InNetworkGame())
            {
                if (EGameSound* sound = EGameSound::GetInstance())
                    sound->PlaySample2D(BLWString(kNeedDoctorSample), false);
            }
            Play(medic, "paramedictreat_up");
            mStage = 13;
        }
        // The rate is per second and is split over the ticks: a drain of 2 at 20 ticks per second
        // gives 2 / 20 * 1.2 = 0.12 per tick, a fifth more than the drain.
        patient.Heal(patient.mLifeLossRate / TicksPerSecond() * kParamedicFactor);
        return kActionRunning;
    case 13:
        if (medic.IsAnimationFinished())
        {
            patient.SetUnderTreatment(false);
            mStage = 14;
        }
        return kActionRunning;
    case 14:
        return kActionDone;
    default:
        return kActionRunning;
    }
}

// An injured, dying or dead patient runs through 1, 2 and 5 into 10 (steady treatment) or 11
// (defibrillation). A healthy one with lost energy or contamination runs through 3, 4, 6, 8 and 9,
// then 7, which packs up; stage 9 may cross over to 10 when the patient is no longer healthy. At
// 14 the doctor has already been told to stand up.
int32_t EActionTreatPerson::UpdateDoctor(EPerson& doctor, EPerson& patient)
{
    if (doctor.GetDistance(&patient) > kReach || patient.IsHidden() || patient.IsCarried())
    {
        // Stage 0 has no kneeling and no case to undo, and at stage 9 the doctor is already on his
        // feet.
        if (mStage != 0 && mStage != 9)
        {
            Play(doctor, "standup");
            PlayCase("closing", 0);
        }
        return kActionFailed;
    }
    const bool finished = doctor.IsAnimationFinished();
    // Taken before any healing of this tick; stage 9 reads mLifeState again after its Heal call,
    // which may have changed it.
    const int32_t life = patient.mLifeState;
    switch (mStage)
    {
    case 0:
        if (patient.mUnderTreatment != 0 || IsDog(patient))
            return kActionFailed;
        // Relies on the order of the life states: injured, dying and dead must lie within this
        // range and healthy outside it.
        if (life >= kPersonInjured && life <= kPersonDead)
        {
            // The doctor faces a point 30 along the patient's first axis, not its origin. For an
            // unrotated patient at (100, 0, 0) and a doctor at (130, -40, 0) the offset is (0, 40,
            // 0).
            const kit::Vector point = patient.GetPosition() + patient.GetRotation().Column(0) * 30.0f;
            const kit::Vector offset = point - doctor.GetPosition();
            // Standing on the point itself leaves no direction to face, so the old rotation stays.
            if (Length3(offset) > 0.01f)
                doctor.SetRotation(Heading(offset));
            Play(doctor, "putobj");
            patient.SetUnderTreatment(true);
            patient.mClassified = 1;
            patient.mTreated2 = 1;
            RefreshInfo(&doctor);
            mStage = 1;
            return kActionRunning;
        }
        if (life == kPersonHealthy && patient.IsSquad() && patient.mEnergy < patient.mMaxEnergy)
        {
            Play(doctor, "putobj");
            patient.SetUnderTreatment(true);
            TurnPatientToDoctor(doctor, patient);
            mStage = 3;
            return kActionRunning;
        }
        // A contaminated squad member with lost energy has already taken the branch above and gets
        // no waiting action; stage 9 still sees its contamination.
        if (life == kPersonHealthy && IsBiologicallyContaminated(patient))
        {
            Play(doctor, "putobj");
            patient.mClassified = 1;
            patient.SetUnderTreatment(true);
            TurnPatientToDoctor(doctor, patient);
            // the patient waits for the doctor
            patient.PushAction<EActionNOP>(0);
            mStage = 3;
            return kActionRunning;
        }
        return kActionFailed;
    case 1:
    case 3:
        if (finished)
        {
            Play(doctor, "putobj_b");
            PutCaseDown(doctor);
            // Both paths put the case down alike, and the stage number alone remembers which one
            // is running: 1 goes to 2, 3 goes to 4.
            mStage = mStage == 1 ? 2 : 4;
        }
        return kActionRunning;
    case 2:
    case 4:
        if (finished)
        {
            Play(doctor, "kneeldown");
            PlayCase("opening", 1);
            mStage = mStage == 2 ? 5 : 6;
        }
        return kActionRunning;
    case 5:
        if (!finished)
            return kActionRunning;
        // Judged by the condition now, not at the start, so a patient who sank from injured to
        // dying while the doctor knelt is defibrillated.
        if (life == kPersonDying || life == kPersonDead)
        {
            if (mFirstAidOnly)
            {
                PackUp(doctor);
                Play(doctor, "standup");
                mStage = 14;
                return kActionDone;
            }
            ShowDefibrillator(doctor);
            Play(doctor, "defib");
            mStage = 11;
        }
        else if (life == kPersonInjured)
        {
            Play(doctor, "treatinjured1");
            mStage = 10;
        }
        return kActionRunning;
    case 6:
        if (finished)
        {
            Play(doctor, "standup");
            mStage = 8;
        }
        return kActionRunning;
    case 7:
        if (!finished)
            return kActionRunning;
        // The case goes back once the kneeling has ended; the action is done at once, while the
        // doctor is still getting up.
        PackUp(doctor);
        Play(doctor, "standup");
        mStage = 14;
        return kActionDone;
    case 8:
        if (finished)
        {
            Play(doctor, "treatinjured2");
            mStage = 9;
        }
        return kActionRunning;
    case 9:
    {
        // A true result is taken to mean that the patient is still short of full. When it turns
        // false, an uncontaminated patient is finished; a contaminated one goes to the steady
        // treatment if worse than healthy, and is decontaminated here only when healthy and at
        // full energy.
        const bool below = patient.Heal(patient.mHealRate / TicksPerSecond());
        if (!IsBiologicallyContaminated(patient))
        {
            if (!below)
            {
                Play(doctor, "kneeldown");
                patient.SetUnderTreatment(false);
                mStage = 7;
            }
        }
        else if (!below && patient.mLifeState > kPersonHealthy)
        {
            Play(doctor, "kneeldown");
            mStage = 10;
        }
        else if (!below && patient.mLifeState == kPersonHealthy && patient.mEnergy >= patient.mMaxEnergy)
        {
            Play(doctor, "kneeldown");
            Decontaminate(patient);
            patient.SetUnderTreatment(false);
            mStage = 7;
        }
        return kActionRunning;
    }
    case 10:
        return UpdateContinuousTreatment(doctor, patient);
    case 11:
        return UpdateDefibrillation(doctor, patient);
    case 14:
        return kActionDone;
    default:
        return kActionRunning;
    }
}

void EActionTreatPerson::TurnPatientToDoctor(EPerson& doctor, EPerson& patient)
{
    // the patient turns to the doctor when it may
    const EAction* head = patient.GetCurrentAction();
    // A patient without a current action counts as free to turn.
    if (!patient.IsPhysicsDriven() && (head == nullptr || head->IsInterruptible()))
        patient.PushAction<EActionTurnTo>(4, static_cast<EGenericObject*>(&doctor));
}

int32_t EActionTreatPerson::UpdateContinuousTreatment(EPerson& doctor, EPerson& patient)
{
    // Checked before this tick's healing. With a maximum of 200 the report is due at 150. The flag
    // is set even when no mission runs, and it is saved, so a loaded treatment does not report
    // again.
    if (!mStabilisedReported && patient.mLifeState != kPersonDead && !patient.IsContaminated() &&
        patient.mLife >= kStabilisedShare * patient.mMaxLife)
    {
        if (EMission* mission = RunningMission())
            mission->OnPersonTreated(&patient);
        mStabilisedReported = true;
    }
    const float rate = mFirstAidOnly ? patient.mLifeLossRate : patient.mHealRate;
    patient.Heal(rate / TicksPerSecond());
    if (QOR::Game* game = RunningGame(); game != nullptr && IsHostGameType(game->GetGameType()))
    {
        // One point for each update spent in this stage, not for each patient; a doctor whose
        // owner has no player slot earns nothing.
        if (EPlayerInfo* player = game->GetPlayerSlot(doctor.GetOwner()))
            player->AddScore(1);
    }
    // Taken after the healing, so contamination goes in the same tick in which the patient becomes
    // full.
    const bool full = patient.mLife >= patient.mMaxLife;
    if (IsBiologicallyContaminated(patient) && full)
        Decontaminate(patient);
    if (!mContinueWithNext || !full)
        return kActionRunning;
    // With nobody else to treat, the doctor stays with this patient and searches again at the next
    // update.
    EPerson* next = doctor.FindNearestPatient(true);
    if (next == nullptr)
        return kActionRunning;
    PackUp(doctor);
    Play(doctor, "standup");
    // Must be set before the walk, which runs Stop: for stages 5 to 13 Stop plays "standup" and
    // would start it a second time.
    mStage = 14;
    // the walk replaces this treatment (its Stop runs now); the turn and
    // the next treatment follow the walk
    const bool firstAidOnly = mFirstAidOnly;
    doctor.GoToObject(4, next, kNextApproachKind, 0, kNextApproachNear, kNextApproachFar);
    doctor.PushAction<EActionTurnTo>(0, static_cast<EGenericObject*>(next));
    // Takes the local copy, since the walk has already replaced this treatment. The new action's
    // Init marks the next patient now, while the doctor is still on his way.
    doctor.PushAction<EActionTreatPerson>(0, static_cast<EGenericObject*>(next), firstAidOnly, true);
    return kActionDone;
}

// Dying and dead patients are healed alike, but the time left runs down only while the patient is
// dead. The healing comes first, so a patient it revives in this very tick is not given up.
int32_t EActionTreatPerson::UpdateDefibrillation(EPerson& doctor, EPerson& patient)
{
    patient.Heal(kDefibrillationHeal / TicksPerSecond());
    if (patient.mLifeState == kPersonDead)
        mDefibrillationTimeLeft -= TickSeconds();
    if (patient.mLifeState == kPersonDead && mDefibrillationTimeLeft < 0.0f)
    {
        HideDefibrillator(doctor);
        Play(doctor, "standup");
        PlayCase("closing", 1);
        // Keeps Stop from playing "standup" again. The case object stays on the ground until the
        // destructor removes it.
        mStage = 14;
        if (EMission* mission = RunningMission())
            mission->PlayHint(BLWString("HINT_DEFIB_DEAD"));
        return kActionDone;
    }
    // The doctor is still kneeling from the defibrillation, so stage 10 can follow directly.
    if (patient.mLifeState != kPersonDying && patient.mLifeState != kPersonDead)
    {
        HideDefibrillator(doctor);
        Play(doctor, "treatinjured1");
        mStage = 10;
    }
    return kActionRunning;
}

// ---- Stop

void EActionTreatPerson::Stop(bool aborted)
{
    (void)aborted;
    const EScene* scene = EScene::GetInstance();
    if (EPerson* patient = scene != nullptr ? scene->GetPerson(mPatientId) : nullptr)
    {
        // The under-treatment mark is set on leaving stage 0. Before that it may belong to another
        // medic, and the patient's actions are not this treatment's to clear; later, clearing them
        // also drops the turn and the wait pushed onto the patient.
        if (mStage != 0)
        {
            patient->SetUnderTreatment(false);
            patient->ClearActions();
        }
        patient->mTreated = 0;
        patient->mMedicId = -1;
    }
    // Tells the destructor that nothing is left to release.
    mReleased = true;
    mPatientId = -1;
    EPerson* medic = EActor::AsPerson(mOwner);
    if (medic == nullptr)
        return;
    medic->ClearPatient();
    if (medic->IsParamedic())
    {
        // Only at 12 and 10 is the paramedic down; at 13 he is already getting up.
        if (mStage == 12 || mStage == 10)
            Play(*medic, "paramedictreat_up", 1, 0, 1);
    }
    else
    {
        medic->SetEquipment(kEquipmentCase);
        // Stage 5 is the first one set after "kneeldown" was started, and at 14 "standup" is
        // already playing.
        if (mStage >= 5 && mStage <= 13)
            Play(*medic, "standup");
    }
    // Comes last, so the info is set again after both the patient and the equipment have changed.
    RefreshInfo(mOwner);
}

// ---- Info and saved state

void EActionTreatPerson::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mPatientId);
    info->SetInt(1, mStage);
}

// The order and the types must match SerializeFrom, which reads the values back one by one without
// any names.
bool EActionTreatPerson::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mPatientId);
    archive->WriteCount(static_cast<uint32_t>(mStage));
    archive->WriteInt(mCaseId);
    archive->WriteFloat(mDefibrillationTimeLeft);
    archive->WriteBool(mFirstAidOnly);
    archive->WriteBool(mContinueWithNext);
    archive->WriteBool(mStabilisedReported);
    return true;
}

bool EActionTreatPerson::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Older archives lack some values, which then keep the defaults below: version 260 holds the
    // defibrillation time but not the two flags, and version 250 neither, so it loads with the
    // full 20 seconds. The stabilised report is read for every version.
    const int32_t version = archive->GetVersion();
    int32_t patient = 0;
    uint32_t stage = 0;
    int32_t caseId = -1;
    float defibrillation = kDefibrillationTime;
    bool firstAidOnly = false;
    bool continueWithNext = false;
    bool stabilised = false;
    if (!maprecord::ReadInt(archive, patient) || !maprecord::ArchiveComplete(archive->ReadCount(&stage), 4) ||
        !maprecord::ReadInt(archive, caseId))
        return false;
    if (version >= kFirstVersionWithDefibrillation && !maprecord::ReadFloat(archive, defibrillation))
        return false;
    if (version >= kFirstVersionWithFlags &&
        (!maprecord::ReadBool(archive, firstAidOnly) || !maprecord::ReadBool(archive, continueWithNext)))
        return false;
    if (!maprecord::ReadBool(archive, stabilised))
        return false;
    // Assigned only after the last read, so a failed load leaves these members as they were.
    mPatientId = patient;
    mStage = static_cast<int32_t>(stage);
    mCaseId = caseId;
    mDefibrillationTimeLeft = defibrillation;
    mFirstAidOnly = firstAidOnly;
    mContinueWithNext = continueWithNext;
    mStabilisedReported = stabilised;
    // Not in the archive, so it is taken from the restored owner; without it the destructor could
    // neither find the owner nor match the patient's medic mark.
    if (mOwner != nullptr)
        mOwnerId = mOwner->GetId();
    return true;
}
