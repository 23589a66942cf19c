// Medical treatment: the paramedic's call for a doctor, the doctor's stages
// by the patient's condition (first aid only, defibrillation of the dead and
// the critical, the stabilised report, death during the treatment), the
// walk on to the next patient from inside the update, the patient released
// by a treatment that never ran, Stop, and the saved state with its version
// gates.

#include "PersonActionsFixture.h"
#include "game/actions/EActionTreatPerson.h"
#include "game/actions/EScriptActions.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"

#include <algorithm>

namespace
{

// Records the stabilised reports.
class TreatMission : public boarding::BoardingMission
{
public:
    // One entry is kept per report, so the size shows a repeated report and the pointer shows whom
    // it was about.
    void OnPersonTreated(EPerson* patient) override { treated.push_back(patient); }
    std::vector<EPerson*> treated;
};

// A treatment whose saved state is that of an archive before the
// defibrillation time and the two flags were saved.
class OldTreatment : public EActionTreatPerson
{
public:
    bool SerializeTo(EArchive* archive) override
    {
        // The base class's writer is called directly, because that of EActionTreatPerson would
        // also write the newer fields. What follows must keep the reader's order: the patient's
        // id, the stage (5), an id of -1 and the stabilised flag (true).
        if (!EAction::SerializeTo(archive))
            return false;
        archive->WriteInt(patient);
        archive->WriteCount(5);
        archive->WriteInt(-1);
        archive->WriteBool(true);
        return true;
    }
    int32_t patient = 0;
};

class TreatPersonTest : public PersonActionsTest
{
protected:
    void SetUp() override
    {
        PersonActionsTest::SetUp();
        mTreatMission = new TreatMission();
        // The base fixture's pointer is turned to the same mission, so that the hints read through
        // mMission and the reports read through mTreatMission come from one object, the one the
        // game uses.
        mMission = mTreatMission;
        mGame->SetMission(mTreatMission);
    }
    // An injured civilian at the point with the share of its maximum
    // energy.
    boarding::BoardingPerson* Patient(const kit::Vector& at, float share, int32_t lifeState = kPersonInjured)
    {
        auto* patient = AddCivilian(at);
        // The life state is set separately and not derived from the energy, so tests for a dying
        // or dead patient pass both, a share of 0 and the state.
        patient->mLifeState = lifeState;
        patient->mLife = share * patient->mMaxLife;
        return patient;
    }
    // Doctors and paramedics both start as a person with the Heal ability; only MakeParamedic
    // turns one into a paramedic.
    boarding::BoardingPerson* Doctor() { return AddPerson({"Heal"}); }
    // Updates until the stage is reached; false after 20 updates.
    static bool RunToStage(EActionTreatPerson& treat, int32_t stage)
    {
        // The stage is checked before each update, so the treatment stops right at the update that
        // reached it, and the caller can count further ticks from there. A treatment that ends on
        // the way gives false at once.
        for (int32_t n = 0; n < 20 && treat.GetStage() != stage; ++n)
        {
            if (treat.Update() != kActionRunning)
                return false;
        }
        return treat.GetStage() == stage;
    }
    // An archive of the version holding what the writer puts in.
    std::string RecordOfVersion(EAction& action, int32_t version)
    {
        {
            EArchive archive;
            EXPECT_TRUE(archive.Create(PathOf("old.vsg").GetText(), nullptr, 0, 1));
            // The version is set before anything is serialised, as it decides which fields belong
            // to the record.
            archive.SetVersion(version);
            EXPECT_TRUE(action.SerializeTo(&archive));
        }
        return vxtest::ReadFileBytes(mDir.Path() / "old.vsg");
    }
    // The version comes from the caller and not from the bytes, so one record can be read both as
    // an old one and as a current one.
    bool ReadRecordOfVersion(EAction& action, const std::string& bytes, int32_t version)
    {
        mDir.Write("old-load.vsg", bytes);
        EArchive archive;
        if (!archive.Open(PathOf("old-load.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(version);
        return action.SerializeFrom(&archive);
    }

    TreatMission* mTreatMission = nullptr;
};

// ---- Set-up

TEST_F(TreatPersonTest, TheSetUpNeedsAPersonOwnerAndAPatientAndMarksTheMedic)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.5f);
    EXPECT_EQ(doctor->PushAction<EActionTreatPerson>(0, static_cast<EGenericObject*>(nullptr), false),
              nullptr);
    auto* vehicle = AddVehicle(24);
    EActionTreatPerson byVehicle;
    // A refused set-up must leave the patient unmarked, or no medic would look for him any more.
    EXPECT_FALSE(byVehicle.Init(vehicle, patient, false, false));
    EXPECT_EQ(patient->mMedicId, -1);

    EActionTreatPerson* treat =
        doctor->PushAction<EActionTreatPerson>(0, static_cast<EGenericObject*>(patient), true);
    ASSERT_NE(treat, nullptr);
    EXPECT_EQ(treat->GetPatientId(), patient->GetId());
    EXPECT_TRUE(treat->IsFirstAidOnly());
    EXPECT_FALSE(treat->IsContinuingWithNext());
    EXPECT_EQ(treat->GetDefibrillationTimeLeft(), 20.0f);
    // The patient is marked by the set-up alone, before any update. Other searches therefore pass
    // him over from the moment the order is queued.
    EXPECT_EQ(patient->mMedicId, doctor->GetId());
    EXPECT_EQ(patient->mTreated, 1);
    EXPECT_TRUE(treat->IsInterruptible());
}

// ---- Paramedic

TEST_F(TreatPersonTest, AParamedicAtFortyPercentCallsForADoctorAndEnds)
{
    auto* medic = AddPerson({"Heal"});
    MakeParamedic(*medic);
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.4f);
    const float before = patient->mLife;
    EActionTreatPerson treat;
    ASSERT_TRUE(treat.Init(medic, patient, false, false));
    // The sound count is a running total, so the test keeps the value from before and checks the
    // difference.
    const int32_t sounds = SoundCount();

    // The stages run 12, 10, 13. The call goes out with the update that leaves stage 10, not with
    // the one that enters it, so the ticker is still empty after the second update and filled
    // after the third.
    EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.GetStage(), 12);
    EXPECT_EQ(patient->mUnderTreatment, 1);
    EXPECT_EQ(medic->GetPatient(), patient->GetId());
    EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.GetStage(), 10);
    EXPECT_TRUE(mTicker.empty());
    EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.GetStage(), 13);
    ASSERT_EQ(mTicker.size(), 1u);
    EXPECT_EQ(mTicker[0].textId, BLWString(u"NEED_DOCTOR"));
    EXPECT_EQ(mTicker[0].factors[0], 1.0f);
    EXPECT_EQ(SoundCount(), sounds + 1);
    // one tick of healing: the drain per second x 1.2 over four ticks
    EXPECT_FLOAT_EQ(patient->mLife, before + patient->mLifeLossRate / 4.0f * 1.2f);
    EXPECT_EQ(treat.Update(), kActionRunning);
    // The patient is let go one update before the action itself ends, so he is free while the
    // paramedic is still getting up.
    EXPECT_EQ(patient->mUnderTreatment, 0);
    EXPECT_EQ(treat.Update(), kActionDone);
    EXPECT_EQ(Played(*medic),
              (std::vector<std::string>{"paramedictreat_down", "paramedictreat", "paramedictreat_up"}));
}

TEST_F(TreatPersonTest, AParamedicHoldsAPatientAboveHalfEnergyAndRefusesADog)
{
    auto* medic = AddPerson({"Heal"});
    MakeParamedic(*medic);
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.6f);
    EActionTreatPerson treat;
    ASSERT_TRUE(treat.Init(medic, patient, false, false));
    // At 40 percent the whole treatment was over after five updates; here twelve pass without a
    // call, and the paramedic is still at stage 10.
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.GetStage(), 10);
    EXPECT_TRUE(mTicker.empty());

    auto* dog = AddDog(kit::Vector(0.0f, 40.0f, 0.0f));
    dog->mLifeState = kPersonInjured;
    EActionTreatPerson atDog;
    // The set-up accepts a dog as patient; it is the first update that refuses it.
    ASSERT_TRUE(atDog.Init(medic, dog, false, false));
    EXPECT_EQ(atDog.Update(), kActionFailed);
}

// ---- Doctor

TEST_F(TreatPersonTest, FirstAidOnlyAtACriticalPatientPacksUpWithoutDefibrillation)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.0f, kPersonDying);
    EActionTreatPerson treat;
    ASSERT_TRUE(treat.Init(doctor, patient, true, false));
    int32_t ticks = 0;
    EXPECT_EQ(RunToEnd(treat, &ticks), kActionDone);
    // Four updates cover putting the case down, kneeling and getting up again. The played list has
    // no "defib" in it, which shows that the treatment went to stage 14 without passing through
    // 11.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(treat.GetStage(), 14);
    EXPECT_EQ(Played(*doctor), (std::vector<std::string>{"putobj", "putobj_b", "kneeldown", "standup"}));
    EXPECT_EQ(doctor->GetEquipment(), 1024);
    EXPECT_EQ(patient->mTreated2, 1) << "examined";
    EXPECT_EQ(patient->mClassified, 1) << "treated by a doctor";
}

TEST_F(TreatPersonTest, ADeadPatientIsDefibrillatedForTwentySecondsThenTheHint)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.0f, kPersonDead);
    EActionTreatPerson treat;
    ASSERT_TRUE(treat.Init(doctor, patient, false, false));
    ASSERT_TRUE(RunToStage(treat, 11));
    // Played hands over the names collected so far and empties the list. The check at the end of
    // this test therefore sees only what came after the defibrillation began.
    EXPECT_EQ(Played(*doctor).back(), "defib");
    EXPECT_EQ(Squad(*doctor)->mHandItemsActive, 1);
    int32_t ticks = 0;
    // The limit of 200 leaves room for the 81 updates that twenty seconds take at four ticks a
    // second.
    EXPECT_EQ(RunToEnd(treat, &ticks, 200), kActionDone);
    // 80 ticks of a quarter second bring the time to 0, the next below
    EXPECT_EQ(ticks, 81);
    EXPECT_EQ(patient->mLifeState, kPersonDead);
    ASSERT_EQ(mMission->hints.size(), 1u);
    EXPECT_EQ(mMission->hints[0], BLWString(u"HINT_DEFIB_DEAD"));
    EXPECT_EQ(Squad(*doctor)->mHandItemsActive, 0);
    EXPECT_EQ(Played(*doctor), (std::vector<std::string>{"standup"}));
}

TEST_F(TreatPersonTest, ACriticalPatientBroughtBackBecomesInjuredAndIsTreated)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.0f, kPersonDying);
    // The drain is fixed so that the number of ticks can be worked out. Energy starts at 0 and
    // reaches 0.75, 1.5 and 2.25, and only the last is above 2.
    patient->mLifeLossRate = 2.0f;
    EActionTreatPerson treat;
    ASSERT_TRUE(treat.Init(doctor, patient, false, false));
    ASSERT_TRUE(RunToStage(treat, 11));
    // This call only empties the list, so that the later check finds nothing but the animation
    // that starts the normal treatment.
    Played(*doctor);
    // 3 per second: 0.75 a tick; above the drain of 2 on the third tick
    EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.GetStage(), 11);
    EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(patient->mLifeState, kPersonInjured);
    EXPECT_EQ(treat.GetStage(), 10);
    EXPECT_EQ(Played(*doctor), (std::vector<std::string>{"treatinjured1"}));
    EXPECT_EQ(Squad(*doctor)->mHandItemsActive, 0);
    EXPECT_EQ(treat.GetDefibrillationTimeLeft(), 20.0f) << "only the dead count the time";
}

TEST_F(TreatPersonTest, TheStabilisedReportComesOncePerTreatment)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.7f);
    EActionTreatPerson treat;
    ASSERT_TRUE(treat.Init(doctor, patient, false, false));
    ASSERT_TRUE(RunToStage(treat, 10));
    // This is just short of the share at which the report is due: the next update brings none and
    // the one after it does.
    patient->mLife = 0.749f * patient->mMaxLife;
    EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_TRUE(mTreatMission->treated.empty());
    EXPECT_EQ(treat.Update(), kActionRunning);
    ASSERT_EQ(mTreatMission->treated.size(), 1u);
    EXPECT_EQ(mTreatMission->treated[0], patient);
    EXPECT_TRUE(treat.IsStabilisedReported());
    // The energy falls and rises past the mark once more. The count stays at 1 because the
    // treatment remembers that it has reported.
    patient->mLife = 0.5f * patient->mMaxLife;
    EXPECT_EQ(treat.Update(), kActionRunning);
    patient->mLife = 0.8f * patient->mMaxLife;
    EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(mTreatMission->treated.size(), 1u);
}

TEST_F(TreatPersonTest, WithoutANextPatientOrAfterDeathTheDoctorStaysKneeling)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 1.0f);
    EActionTreatPerson treat;
    // The doctor is told to go on to the next patient, but there is none, so full energy alone
    // does not end the treatment.
    ASSERT_TRUE(treat.Init(doctor, patient, false, true));
    ASSERT_TRUE(RunToStage(treat, 10));
    Played(*doctor);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.GetStage(), 10);

    // the patient dies: no stage change, no animation, until taken away
    patient->mLifeState = kPersonDead;
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.GetStage(), 10);
    EXPECT_EQ(Played(*doctor), std::vector<std::string>{});
    // What ends the treatment is the distance, not the death: with the body moved away the next
    // update fails, and the doctor gets up.
    patient->SetPosition(kit::Vector(400.0f, 0.0f, 0.0f));
    EXPECT_EQ(treat.Update(), kActionFailed);
    EXPECT_EQ(Played(*doctor), (std::vector<std::string>{"standup"}));
}

TEST_F(TreatPersonTest, AtFullEnergyTheDoctorWalksOnToTheNextPatientFromInsideHisUpdate)
{
    mMission->SetCounter("Injured Persons", 2);
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 1.0f);
    auto* next = Patient(kit::Vector(300.0f, 0.0f, 0.0f), 0.3f);
    // The treatment has to run from the doctor's own action list here, since the walk puts new
    // actions into that list and aborts the running one. The stand-alone treatments of the other
    // tests are not in the list and could not show this.
    EActionTreatPerson* treat =
        doctor->PushAction<EActionTreatPerson>(0, static_cast<EGenericObject*>(patient), false, true);
    ASSERT_NE(treat, nullptr);
    for (int n = 0; n < 4; ++n)
        ASSERT_EQ(doctor->GetActionList().Update(), kActionRunning);
    ASSERT_EQ(treat->GetStage(), 10);
    Played(*doctor);

    // the walk in mode 4 aborts this treatment inside its own update
    EXPECT_EQ(doctor->GetActionList().Update(), kActionDone);
    const std::vector<std::string> actions = ActionNames(*doctor);
    // The walk, the turn and the new treatment make at least three actions, and the check also
    // protects the index of the last but one below.
    ASSERT_GE(actions.size(), 3u);
    EXPECT_EQ(actions[actions.size() - 2], "EActionTurnTo");
    ASSERT_EQ(actions.back(), "EActionTreatPerson");
    // Exactly one treatment is left in the list, the new one. The old one is gone from it, so the
    // test does not use its pointer again after that update.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "EActionTreatPerson"), 1);
    EActionList& list = doctor->GetActionList();
    // The cast is unchecked and relies on the name comparison above, which stops the test if the
    // last action is of another type.
    const auto* following = static_cast<const EActionTreatPerson*>(list.GetAt(list.GetCount() - 1));
    EXPECT_EQ(following->GetPatientId(), next->GetId());
    EXPECT_TRUE(following->IsContinuingWithNext());
    EXPECT_EQ(next->mMedicId, doctor->GetId());
    // the first patient is free again and the case back in hand
    EXPECT_EQ(patient->mUnderTreatment, 0);
    EXPECT_EQ(patient->mTreated, 0);
    EXPECT_EQ(patient->mMedicId, -1);
    EXPECT_EQ(doctor->GetEquipment(), 1024);
    EXPECT_EQ(Played(*doctor).front(), "standup");
}

TEST_F(TreatPersonTest, AQueuedTreatmentClearedBeforeItStartsLeavesThePatientFindable)
{
    mMission->SetCounter("Injured Persons", 1);
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(300.0f, 0.0f, 0.0f), 0.5f);
    // The wait keeps the treatment behind it from ever being updated. The patient is marked all
    // the same, and clearing the list must undo those marks although the treatment never began.
    doctor->PushAction<EActionWait>(0, 5.0f);
    ASSERT_NE(doctor->PushAction<EActionTreatPerson>(0, static_cast<EGenericObject*>(patient), false),
              nullptr);
    EXPECT_EQ(patient->mMedicId, doctor->GetId());
    EXPECT_EQ(doctor->FindNearestPatient(false), nullptr) << "a patient with a medic is not searched";

    doctor->ClearActions();
    EXPECT_EQ(patient->mTreated, 0);
    EXPECT_EQ(patient->mMedicId, -1);
    EXPECT_EQ(doctor->FindNearestPatient(false), patient);

    // a patient another medic took meanwhile keeps that medic
    auto* other = Doctor();
    ASSERT_NE(doctor->PushAction<EActionTreatPerson>(0, static_cast<EGenericObject*>(patient), false),
              nullptr);
    // Another medic takes over while the order is still queued. Clearing it may release the
    // patient only if the marks are still the doctor's own; otherwise the other medic would lose
    // him and two could go to the same patient.
    patient->mMedicId = other->GetId();
    doctor->ClearActions();
    EXPECT_EQ(patient->mMedicId, other->GetId());
    EXPECT_EQ(patient->mTreated, 1);
}

TEST_F(TreatPersonTest, StopReleasesThePatientAndStandsTheDoctorUp)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.5f);
    EActionTreatPerson* treat =
        doctor->PushAction<EActionTreatPerson>(0, static_cast<EGenericObject*>(patient), false);
    for (int n = 0; n < 5; ++n)
        ASSERT_EQ(doctor->GetActionList().Update(), kActionRunning);
    ASSERT_EQ(treat->GetStage(), 10);
    Played(*doctor);
    // Pushing in mode 4 aborts the running treatment, so its Stop is reached the way another order
    // would reach it, and the patient is free without a further update.
    doctor->PushAction<EActionWait>(4, 1.0f);
    EXPECT_EQ(patient->mUnderTreatment, 0);
    EXPECT_EQ(patient->mMedicId, -1);
    EXPECT_FALSE(doctor->HasPatient());
    EXPECT_EQ(doctor->GetEquipment(), 1024);
    EXPECT_EQ(Played(*doctor), (std::vector<std::string>{"standup"}));
}

// ---- The medical case

// The doctor's case is an object of its own prototype, known to the
// prototype manager under its file name.
class TreatPersonCaseTest : public TreatPersonTest
{
protected:
    // The same name is the prototype's file and its key in the directory of known prototypes, so
    // SetUp and TearDown must both use this constant to meet the same entry.
    static constexpr const char* kCaseFile = "mod:Prototypes/Objects/Equipment/vxcase.k7p";

    void SetUp() override
    {
        TreatPersonTest::SetUp();
        ASSERT_NE(EPrototypeManager::Create(), nullptr);
        mCase = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(u"vxcase"),
                                             BLWString(kCaseFile));
        // The directory only gets the raw pointer, while mCase keeps the ownership. The two must
        // be separated again before the manager is destroyed.
        EPrototypeManager::GetInstance()
            ->GetDirectory(EPrototype::kTypeObject, BLWString(u"known"))
            .Insert(BLWString(kCaseFile), mCase.get());
    }
    void TearDown() override
    {
        // The scene is emptied first because the cases in it still point to the prototype that is
        // freed further down.
        mScene->Clear();
        // The manager can be null when SetUp stopped at its assertion, since TearDown runs even
        // then.
        if (EPrototypeManager* manager = EPrototypeManager::GetInstance())
        {
            auto& known = manager->GetDirectory(EPrototype::kTypeObject, BLWString(u"known"));
            if (auto* entry = known.Find(BLWString(kCaseFile)))
                entry->mValue = nullptr;
        }
        EPrototypeManager::Destroy();
        mCase.reset();
        TreatPersonTest::TearDown();
    }
    // The objects of the case prototype in the scene.
    int32_t CasesInScene() const
    {
        int32_t count = 0;
        // The map can be null, in which case the loop does not run and the count is 0.
        const EScene::ActorMap* objects = mScene->GetMapOfKind(kActorObject);
        for (const auto* node = objects != nullptr ? objects->First() : nullptr; node != nullptr;
             node = objects->Next(node))
        {
            const EGenericObject* object = EActor::AsGenericObject(node->mValue);
            // The conditional covers the whole test before it, so this adds 1 for an object made
            // from the case prototype and 0 for anything else, null included.
            count += object != nullptr && object->GetPrototype() == mCase.get() ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<EPrototype> mCase;
};

TEST_F(TreatPersonCaseTest, TheCaseIsPutDownBesideTheDoctorAndTakenAgainWhenHePacksUp)
{
    auto* doctor = Doctor();
    doctor->SetEquipment(1024);
    // the doctor looks along +y
    doctor->SetTransformRaw(kit::Vector(0.0f, 0.0f, 0.0f),
                            kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), 1.5707963f));
    auto* patient = Patient(kit::Vector(0.0f, 40.0f, 0.0f), 0.0f, kPersonDying);
    EActionTreatPerson treat;
    ASSERT_TRUE(treat.Init(doctor, patient, true, false));
    // The case goes down with the second update, not the first, so the id is checked after each of
    // the two.
    ASSERT_EQ(treat.Update(), kActionRunning);
    EXPECT_EQ(treat.GetCaseId(), -1) << "put down with the second move";
    ASSERT_EQ(treat.Update(), kActionRunning);
    ASSERT_NE(treat.GetCaseId(), -1);
    const EGenericObject* item = mScene->GetGenericObject(treat.GetCaseId());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetPrototype(), mCase.get());
    EXPECT_TRUE(item->HasFlags(0x80000000u));
    EXPECT_EQ(doctor->GetEquipment(), 0) << "out of his hand";
    // (8, -30) in the doctor's frame, as he turned to the patient
    const kit::Vector expected =
        doctor->GetPosition() + doctor->GetRotation() * kit::Vector(8.0f, -30.0f, 35.0f);
    EXPECT_NEAR(item->GetPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(item->GetPosition().y, expected.y, 1e-3f);
    EXPECT_EQ(CasesInScene(), 1);

    // first aid only at a dying patient: opened, then packed up and gone
    EXPECT_EQ(RunToEnd(treat), kActionDone);
    // Packing up must do three things together: forget the id, take the object out of the scene
    // and put the case back in the doctor's hand.
    EXPECT_EQ(treat.GetCaseId(), -1);
    EXPECT_EQ(CasesInScene(), 0);
    EXPECT_EQ(doctor->GetEquipment(), 1024);
}

TEST_F(TreatPersonCaseTest, ACaseStillDownGoesWithTheTreatment)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.5f);
    auto* treat = doctor->PushAction<EActionTreatPerson>(0, static_cast<EGenericObject*>(patient), false);
    ASSERT_NE(treat, nullptr);
    for (int n = 0; n < 5; ++n)
        ASSERT_EQ(doctor->GetActionList().Update(), kActionRunning);
    ASSERT_EQ(treat->GetStage(), 10);
    // One case has to be in the scene before the abort, or the count of 0 after it would prove
    // nothing.
    ASSERT_EQ(CasesInScene(), 1);
    // aborted by another order
    doctor->PushAction<EActionWait>(4, 1.0f);
    EXPECT_EQ(CasesInScene(), 0);
}

// ---- Saved state

TEST_F(TreatPersonTest, TheSavedStateRoundTripsAndRefusesDamage)
{
    auto* doctor = Doctor();
    // A dead patient is chosen because only for the dead does the time run down. The one update
    // after reaching stage 11 takes it from 20 to 19.75, which a reader that fell back to the
    // starting value would not give.
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.0f, kPersonDead);
    EActionTreatPerson treat;
    ASSERT_TRUE(treat.Init(doctor, patient, false, true));
    ASSERT_TRUE(RunToStage(treat, 11));
    ASSERT_EQ(treat.Update(), kActionRunning);
    const std::string saved = SaveRecordOf(treat);
    auto loaded = Reload<EActionTreatPerson>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPatientId(), patient->GetId());
    EXPECT_EQ(loaded->GetStage(), 11);
    EXPECT_EQ(loaded->GetDefibrillationTimeLeft(), 19.75f);
    EXPECT_FALSE(loaded->IsFirstAidOnly());
    EXPECT_TRUE(loaded->IsContinuingWithNext());
    // Saving the loaded treatment again must give the same bytes, which also covers saved fields
    // that the checks above do not ask for one by one.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionTreatPerson>(saved);
}

TEST_F(TreatPersonTest, AVersion257RecordRestoresTwentySecondsAndBothFlagsOff)
{
    auto* doctor = Doctor();
    auto* patient = Patient(kit::Vector(40.0f, 0.0f, 0.0f), 0.5f);
    OldTreatment old;
    // Both flags are on in the treatment that is written, but its record does not hold them.
    // Finding them off after loading shows that the reader sets its own values for an old record.
    ASSERT_TRUE(old.Init(doctor, patient, true, true));
    old.patient = patient->GetId();
    const std::string bytes = RecordOfVersion(old, 257);
    EActionTreatPerson loaded;
    ASSERT_TRUE(ReadRecordOfVersion(loaded, bytes, 257));
    EXPECT_EQ(loaded.GetPatientId(), patient->GetId());
    // The 5 is the number that OldTreatment writes into the record, not a stage this treatment
    // reached, as it was never updated.
    EXPECT_EQ(loaded.GetStage(), 5);
    EXPECT_EQ(loaded.GetDefibrillationTimeLeft(), 20.0f);
    EXPECT_FALSE(loaded.IsFirstAidOnly());
    EXPECT_FALSE(loaded.IsContinuingWithNext());
    EXPECT_TRUE(loaded.IsStabilisedReported());
    // the same bytes under the current version are cut short
    EActionTreatPerson current;
    // Under the current version the reader also expects the time and the two flags, so the old
    // bytes run out and the record is refused.
    EXPECT_FALSE(ReadRecordOfVersion(current, bytes, EScene::kSaveBodyVersion));
}

} // namespace
