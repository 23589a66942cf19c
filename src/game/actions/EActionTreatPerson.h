#pragma once
// EActionTreatPerson: a medic beside a patient treats it. Who treats is
// decided at every update: a paramedic (the role's paramedic flag) runs the
// paramedic's machine, anyone else the doctor's.
//
// Paramedic: kneels down facing the patient, heals it by its injured drain
// x 1.2 per second and calls for a doctor ("NEED_DOCTOR") once the energy
// is at most half its maximum; then gets up and is done. A patient above
// half energy is held and healed until another order comes.
//
// Doctor: puts the medical case "vxcase" down beside him, kneels and, by the
// patient's condition, defibrillates (critical or dead; 20 s of tick time
// for the dead, then "HINT_DEFIB_DEAD"), treats the injured until taken
// away, tends a squad member's health or decontaminates a biologically
// contaminated person. First aid only heals by the injured drain and does
// not defibrillate. With continue-with-next the doctor walks on to the next
// patient not yet examined once this one is at full energy. The mission
// hears once per treatment when the patient reached 75 % energy.
//
// A patient missing, carried, hidden or farther than 50 fails the action (a
// doctor past stages 0 and 9 stands up and closes the case first).
//
// Init marks the patient as having a medic; Stop undoes it, and so does the
// destructor of a treatment that never got that far (one cleared from the
// queue before it ran), so the patient is found by later searches again.
// The case and the defibrillator go with the action. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionTreatPerson : public EAction
{
    VX_ACTION_CLASS("EActionTreatPerson")

    static constexpr float kReach = 50.0f;
    static constexpr float kDefibrillationTime = 20.0f;
    static constexpr float kParamedicFactor = 1.2f;
    static constexpr float kDefibrillationHeal = 3.0f;
    static constexpr float kStabilisedShare = 0.75f;
    static constexpr float kDoctorNeededShare = 0.5f;
    static constexpr int32_t kEquipmentCase = 1024;
    // The archive versions from which the saved state holds the
    // defibrillation time, and the two flags.
    static constexpr int32_t kFirstVersionWithDefibrillation = 258;
    static constexpr int32_t kFirstVersionWithFlags = 264;

    EActionTreatPerson() = default;
    ~EActionTreatPerson() override;

    using EAction::Init;
    // False without a person owner or a patient; stores the patient and the
    // flags and marks the owner as the patient's medic.
    bool Init(EGenericObject* owner, EGenericObject* patient, bool firstAidOnly, bool continueWithNext);
    // The set-up of a push by class name (the idle medic): the patient,
    // first aid only and continue with next as 0 or not.
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;

    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner, the patient (word 0) and the stage (word 1).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the patient, the stage (a count), the case, the
    // defibrillation time, first aid only, continue with next and the
    // stabilised report.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetPatientId() const { return mPatientId; }
    int32_t GetStage() const { return mStage; }
    int32_t GetCaseId() const { return mCaseId; }
    float GetDefibrillationTimeLeft() const { return mDefibrillationTimeLeft; }
    bool IsFirstAidOnly() const { return mFirstAidOnly; }
    bool IsContinuingWithNext() const { return mContinueWithNext; }
    bool IsStabilisedReported() const { return mStabilisedReported; }

private:
    int32_t UpdateParamedic(EPerson& medic, EPerson& patient);
    int32_t UpdateDoctor(EPerson& doctor, EPerson& patient);
    int32_t UpdateContinuousTreatment(EPerson& doctor, EPerson& patient);
    int32_t UpdateDefibrillation(EPerson& doctor, EPerson& patient);
    void TurnPatientToDoctor(EPerson& doctor, EPerson& patient);
    void PutCaseDown(EPerson& doctor);
    void RemoveCase();
    void PlayCase(const char* animation, uint8_t looped);
    // The case back in the doctor's hands, the case object gone.
    void PackUp(EPerson& doctor);
    void ShowDefibrillator(EPerson& doctor);
    void HideDefibrillator(EPerson& doctor);
    // The patient's medic mark, when it still names the owner.
    void ReleasePatient(EPerson& patient) const;

    // saved
    int32_t mPatientId = 0;
    int32_t mStage = 0;
    int32_t mCaseId = -1;
    float mDefibrillationTimeLeft = kDefibrillationTime;
    bool mFirstAidOnly = false;
    bool mContinueWithNext = false;
    bool mStabilisedReported = false;
    // not saved: the owner's identifier, by which the destructor finds out
    // whether the owner still lives; set once Stop has released the patient
    int32_t mOwnerId = -1;
    bool mReleased = false;
};

// Pushed with the patient (required), first aid only and, optionally,
// continue with next (false).
template <>
struct EActionPushTraits<EActionTreatPerson> : EActionPushWithRequiredObject<EActionTreatPerson>
{
    static bool SetUp(EActionTreatPerson& action, EGenericObject* owner, EGenericObject* patient,
                      bool firstAidOnly, bool continueWithNext = false)
    {
        return action.Init(owner, patient, firstAidOnly, continueWithNext);
    }
};
