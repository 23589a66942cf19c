// The save record and network state of the technical rescue (102) and
// special-unit (301) helicopters: the helicopter's part, then the second
// rope's.

#include "RescueHelicopterFixture.h"

#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

using archivecuts::Cut;
using archivecuts::Readable;
using helitest::TwinRopeTest;

namespace
{

// High enough that an update treats the helicopter as flying. Receivers and loaded copies are
// placed 5000 along y from here, so a value taken from the record cannot be mistaken for one
// worked out from their own position.
const kit::Vector kAir(0.0f, 0.0f, 1000.0f);

// Bits of a delta: a byte mark, a bool, a float, an int, a vector, a matrix.
constexpr int32_t kMark = 8;
constexpr int32_t kBool = 1;
constexpr int32_t kFloat = 32;
constexpr int32_t kInt = 32;
constexpr int32_t kVector = 96;
// Nine floats, 9 * 32 = 288, as a vector is three, 3 * 32 = 96. Archive sizes and cut points in
// this file are counted in these bits, not in bytes.
constexpr int32_t kMatrix = 288;

} // namespace

// ---- Save record ----

TEST_F(TwinRopeTest, TheRecordCarriesTheSecondRopeAfterTheHelicoptersPart)
{
    // Both types must write and read the same second-rope fields, so one body runs for each.
    for (int32_t type : {102, 301})
    {
        SCOPED_TRACE(type);
        EVehicle* vehicle = AddTwin(type, kAir, {{kit::Vector(-10, 80, 35), 30.0f}});
        EVFTwinRopeHelicopter& heli = Twin(vehicle);
        EPerson* patient = AddPerson(kit::Vector(0, 0, 0));
        EPerson* a = AddPerson(kit::Vector(1, 2, 3));
        EPerson* b = AddPerson(kit::Vector(4, 5, 6));
        heli.LowerRope(kit::Vector(5, 6, 7));
        heli.AttachRopePerson(patient);
        // The lengths are set directly and differ from each other, so a reader that mixed up the
        // two ropes' fields would show.
        heli.mRopeLength = 123.0f;
        heli.mRope2Active = true;
        heli.mRope2Length = 456.0f;
        heli.mRope2Target = kit::Vector(7, 8, 9);
        heli.mRope2PersonAId = a->GetId();
        heli.mRope2PersonBId = b->GetId();
        // Works out the rope ends from the lengths just set. The ends are compared after loading,
        // so they have to be up to date before the record is written.
        heli.UpdateRopes();
        EMemoryArchive archive;
        ASSERT_TRUE(heli.SerializeTo(&archive));

        // a helicopter of the same type without a lift arm child
        EVehicle* other = AddTwin(type, kit::Vector(0, 5000, 1000), {});
        EVFTwinRopeHelicopter& fresh = Twin(other);
        auto readable = Readable(archive);
        ASSERT_TRUE(fresh.SerializeFrom(readable.get()));
        EXPECT_EQ(fresh.mRopePersonId, patient->GetId());
        EXPECT_FLOAT_EQ(fresh.mRopeLength, 123.0f);
        EXPECT_TRUE(fresh.mRopeActive);
        // the stretcher is made anew with a person on it
        EXPECT_TRUE(HasModel(fresh.GetStretcher(), type == 102 ? "fgr_t_stretcher02" : "rhc_stretcher_full"));
        EXPECT_TRUE(fresh.mRope2Active);
        EXPECT_FLOAT_EQ(fresh.mRope2Length, 456.0f);
        // The loading helicopter stands 5000 away, so ends equal to the saver's must have been
        // read and not computed from its own place.
        EXPECT_TRUE(fresh.mRope2Top.IsNear(heli.mRope2Top, 1e-4f));
        EXPECT_TRUE(fresh.mRope2Bottom.IsNear(heli.mRope2Bottom, 1e-4f));
        EXPECT_TRUE(fresh.mRope2Target.IsNear(kit::Vector(7, 8, 9), 1e-5f));
        // Both vehicles share one scene, so the stored identifier leads back to the very same
        // person object.
        EXPECT_EQ(fresh.GetRope2PersonA(), a);
        EXPECT_EQ(fresh.GetRope2PersonB(), b);
        // Without a lift arm child this helicopter has no arm placement of its own. The place and
        // the 30 degree turn can only have come from the record.
        EXPECT_TRUE(fresh.mLiftArmPosition.IsNear(kit::Vector(-10, 80, 35), 1e-5f));
        EXPECT_TRUE(fresh.mLiftArmRotation.IsNear(kit::EulerToMatrix(30.0f, 0.0f, 0.0f), 1e-5f));
    }
}

// The person fields hold identifiers, and the getters look the person up in the scene when called.
// A field can therefore hold a number that leads to nobody, and the getter then gives null while
// the field keeps its value.
TEST_F(TwinRopeTest, APersonTheSceneNoLongerKnowsIsSavedAsNoneAndReadAsNone)
{
    EVehicle* vehicle = AddTwin(102, kAir);
    EVFRescueHelicopter& heli = Rescue(vehicle);
    heli.mRope2Active = true;
    heli.mRope2PersonAId = 99999;
    heli.mRope2PersonBId = -1;
    EXPECT_EQ(heli.GetRope2PersonA(), nullptr);
    EMemoryArchive archive;
    ASSERT_TRUE(heli.SerializeTo(&archive));
    EVehicle* other = AddTwin(102, kit::Vector(0, 5000, 1000));
    EVFRescueHelicopter& fresh = Rescue(other);
    auto readable = Readable(archive);
    ASSERT_TRUE(fresh.SerializeFrom(readable.get()));
    // The stale 99999 comes back as -1, not as itself, so it cannot later match a person who
    // happens to be given that number.
    EXPECT_EQ(fresh.mRope2PersonAId, -1);
    EXPECT_EQ(fresh.GetRope2PersonA(), nullptr);

    // the identifier of a person who left the scene moves nobody
    EPerson* later = AddPerson(kit::Vector(0, 5000, 0));
    // Read while the person is still in the scene; the pointer is not used again after the
    // removal.
    const int32_t id = later->GetId();
    mScene->RemoveActor(later);
    fresh.mRope2PersonAId = id;
    // With an engineer action at the head and the second rope active from the loaded record, the
    // update has a rope to move and a person to look up. It has to carry on when that lookup finds
    // nobody.
    SetHead<helitest::TestLetDownEngineer>(other);
    EXPECT_TRUE(fresh.Update());
    EXPECT_EQ(fresh.GetRope2PersonA(), nullptr);
}

// Loading is all or nothing: a record that ends early gives false and leaves the fields checked
// here as they were. One helicopter takes all the cuts in turn, so a value leaking from one
// refused load would also spoil the following checks.
TEST_F(TwinRopeTest, ACutRecordIsRefusedAndChangesNothing)
{
    EVehicle* vehicle = AddTwin(102, kAir);
    EVFRescueHelicopter& heli = Rescue(vehicle);
    heli.LowerRope(kit::Vector(5, 6, 7));
    heli.mRopeLength = 123.0f;
    heli.mRope2Active = true;
    heli.mRope2Length = 456.0f;
    // Puts a running dust effect into the record. A load that applied the helicopter's part before
    // finding the cut would start an effect, which the effect count below would reveal.
    heli.StartRotorDust(kit::Vector(0, 0, 0));
    EMemoryArchive archive;
    ASSERT_TRUE(heli.SerializeTo(&archive));
    EMemoryArchive helicopterOnly;
    // The qualified call runs only the base class's writer, so its size is the bit position at
    // which the second rope's part begins.
    ASSERT_TRUE(heli.EVFHelicopter::SerializeTo(&helicopterOnly));
    const int32_t all = static_cast<int32_t>(archive.GetSize());
    const int32_t head = static_cast<int32_t>(helicopterOnly.GetSize());
    ASSERT_GT(all, head);

    EVFRescueHelicopter& fresh = Rescue(AddTwin(102, kit::Vector(0, 5000, 1000)));
    const kit::Vector armPosition = fresh.mLiftArmPosition;
    // Taken after the saving helicopter started its own dust, so that effect is already in the
    // count.
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    // inside the helicopter's part, right after it, and inside the last
    // field of the second rope's
    for (int32_t bits : {100, head - 8, head, head + 1, head + 40, all - 8})
    {
        SCOPED_TRACE(bits);
        auto cut = Cut(archive, bits);
        EXPECT_FALSE(fresh.SerializeFrom(cut.get()));
        // The saved rope was active with length 123, so false and 0 here show that the
        // helicopter's part was held back too, even where it had arrived whole.
        EXPECT_FALSE(fresh.mRopeActive);
        EXPECT_FLOAT_EQ(fresh.mRopeLength, 0.0f);
        EXPECT_EQ(fresh.mDustEffect, nullptr);
        EXPECT_FALSE(fresh.mRope2Active);
        EXPECT_FLOAT_EQ(fresh.mRope2Length, 0.0f);
        EXPECT_TRUE(fresh.mLiftArmPosition.IsNear(armPosition, 1e-6f));
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
    }
    auto whole = Readable(archive);
    // The same helicopter accepts the complete record after the refusals, so a failed load leaves
    // nothing behind that blocks a later one.
    EXPECT_TRUE(fresh.SerializeFrom(whole.get()));
    EXPECT_FLOAT_EQ(fresh.mRope2Length, 456.0f);
}

// ---- Network state ----

class TwinRopeNetTest : public TwinRopeTest
{
protected:
    // A helicopter with its last-sent copy: a vehicle of the same prototype
    // outside the scene, which deletes it with the vehicle.
    EVehicle* Replicated(int32_t type, const kit::Vector& at)
    {
        EVehicle* vehicle = AddTwin(type, at);
        // Nothing is copied into the new vehicle, so its equipment holds starting values and the
        // first delta is measured against those.
        vehicle->SetNetCopy(new EVehicle(vehicle->GetPrototype()));
        return vehicle;
    }
    static EVFTwinRopeHelicopter& Sent(EVehicle* vehicle)
    {
        // The copy carries equipment of its own, of the same class as the live one, so the last
        // values sent can be read through the same fields.
        return Twin(EActor::AsVehicle(vehicle->GetNetCopy()));
    }
};

// Mode 0 only measures. It returns how urgent the difference from the last-sent copy is, writes no
// bits and leaves the copy alone, so every step here is compared with the same starting values.
TEST_F(TwinRopeNetTest, TheProbeWeighsTheSecondRopeAfterTheHelicoptersFields)
{
    EVehicle* vehicle = Replicated(102, kAir);
    EVFTwinRopeHelicopter& heli = Twin(vehicle);
    EMemoryArchive probe;
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 0);
    struct Case
    {
        float change;
        int32_t priority;
    };
    // A length change of 1 is not worth sending, 30 and 50 give priority 1, and 60 gives 2. The
    // copy's length stays 0 throughout, so the value set is also the size of the change.
    for (const Case& c : {Case{1.0f, 0}, Case{30.0f, 1}, Case{50.0f, 1}, Case{60.0f, 2}})
    {
        heli.mRope2Length = c.change;
        EXPECT_EQ(heli.WriteNetworkState(&probe, 0), c.priority) << c.change;
    }
    heli.mRope2Length = 0.0f;
    heli.mRope2Active = true;
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 2);
    heli.mRope2Active = false;
    // Length and active flag are back at their starting values by now, so the person field is the
    // sole difference being weighed.
    EPerson* person = AddPerson(kit::Vector(0, 0, 0));
    for (int32_t* field : {&heli.mRope2PersonAId, &heli.mRope2PersonBId})
    {
        *field = person->GetId();
        EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 2);
        // one the scene does not know counts as none
        *field = 99999;
        EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 0);
        *field = -1;
    }
    // a small change of the helicopter's rope with a large one of the
    // second rope
    heli.mRopeLength = 30.0f;
    // Alone, 30 would give 1 and 60 would give 2. The answer is the larger of the two; adding them
    // would give 3, and stopping at the helicopter's own part would give 1.
    heli.mRope2Length = 60.0f;
    EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 2);
    EXPECT_EQ(probe.GetSize(), 0);
}

// Mode 1 writes the real delta and brings the last-sent copy up to date. The test follows one
// through the sender, the copy, the receiver and the smoothing, then does the same for a rope that
// is taken away.
TEST_F(TwinRopeNetTest, AModeOneDeltaCarriesEveryFieldWithThePersonsWhereabouts)
{
    for (int32_t type : {102, 301})
    {
        SCOPED_TRACE(type);
        EVehicle* sender = Replicated(type, kAir);
        EVFTwinRopeHelicopter& heli = Twin(sender);
        EPerson* a = AddPerson(kit::Vector(0, 0, 0));
        EPerson* b = AddPerson(kit::Vector(0, 0, 0));
        heli.LowerRope(kit::Vector(0, 0, 0));
        heli.mRopeLength = 300.0f;
        heli.mRope2Active = true;
        heli.mRope2Length = 400.0f;
        heli.mRope2PersonAId = a->GetId();
        heli.mRope2PersonBId = b->GetId();
        const kit::Matrix3 turnedA = kit::EulerToMatrix(45.0f, 0.0f, 0.0f);
        // Set after the identifiers and without another rope update, so the delta has to take the
        // persons' whereabouts from the scene as they stand now.
        a->SetTransformRaw(kit::Vector(10, 20, 500), turnedA);
        b->SetTransformRaw(kit::Vector(30, 40, 600), kit::Matrix3());

        EMemoryArchive full;
        EXPECT_EQ(heli.WriteNetworkState(&full, 1), 1);
        // the helicopter's marks, active, length, no person, no spot; then
        // the second rope's
        const int32_t helicopter = 4 * kMark + kBool + kFloat;
        // Here the helicopter's part is 32 + 1 + 32 = 65 bits. The second rope's is 65 + 2 * (32 +
        // 96 + 288) = 897, which makes 962 in all.
        const int32_t rope2 = 4 * kMark + kBool + kFloat + 2 * (kInt + kVector + kMatrix);
        EXPECT_EQ(full.GetSize(), helicopter + rope2);
        EXPECT_TRUE(Sent(sender).mRope2Active);
        EXPECT_FLOAT_EQ(Sent(sender).mRope2Length, 400.0f);
        EXPECT_EQ(Sent(sender).mRope2PersonAId, a->GetId());
        EXPECT_EQ(Sent(sender).mRope2PersonBId, b->GetId());
        EMemoryArchive again;
        EXPECT_EQ(heli.WriteNetworkState(&again, 1), 0);
        // An unchanged state still costs its eight marks, 64 bits, because a mark is written for
        // every field whether or not a value follows it.
        EXPECT_EQ(again.GetSize(), 8 * kMark);

        // the receiver: the persons go where the sender had them
        a->SetTransformRaw(kit::Vector(0, 0, 0), kit::Matrix3());
        // Sender and receiver share the scene and its persons. Without moving them back, the
        // position checks below would pass even if the reader did nothing.
        b->SetTransformRaw(kit::Vector(0, 0, 0), kit::Matrix3());
        EVehicle* receiver = Replicated(type, kit::Vector(0, 5000, 1000));
        EVFTwinRopeHelicopter& mirror = Twin(receiver);
        auto readable = Readable(full);
        mirror.ReadNetworkState(readable.get());
        // The reader must take no more bits than the writer put in; one field too many would run
        // past the end and set this flag.
        EXPECT_FALSE(readable->HasReadFailed());
        EXPECT_TRUE(mirror.mRopeActive);
        EXPECT_TRUE(mirror.mRope2Active);
        EXPECT_EQ(mirror.GetRope2PersonA(), a);
        EXPECT_EQ(mirror.GetRope2PersonB(), b);
        EXPECT_TRUE(a->GetPosition().IsNear(kit::Vector(10, 20, 500), 1e-4f));
        EXPECT_TRUE(a->GetRotation().IsNear(turnedA, 1e-5f));
        EXPECT_TRUE(b->GetPosition().IsNear(kit::Vector(30, 40, 600), 1e-4f));
        // the lengths approach the received ones
        EXPECT_FLOAT_EQ(Sent(receiver).mRope2Length, 400.0f);
        EXPECT_FLOAT_EQ(mirror.mRope2Length, 0.0f);
        // The loop compares floats exactly, so the interpolation has to land on the target and not
        // merely come close. The limit of 1000 frames turns a miss into a failed check instead of
        // an endless loop.
        for (int32_t frame = 0;
             frame < 1000 && (mirror.mRope2Length != 400.0f || mirror.mRopeLength != 300.0f); ++frame)
            mirror.InterpolateNetworkState();
        EXPECT_FLOAT_EQ(mirror.mRope2Length, 400.0f);
        EXPECT_FLOAT_EQ(mirror.mRopeLength, 300.0f);

        // the rope goes and the persons leave it: the receiver hides it
        mirror.UpdateReplica();
        // Confirms the rope is showing first; otherwise the hidden checks further down would prove
        // nothing.
        EXPECT_TRUE(mirror.IsRope2Visible());
        heli.HideRope2();
        heli.mRope2PersonAId = -1;
        heli.mRope2PersonBId = 99999;
        EMemoryArchive hidden;
        EXPECT_EQ(heli.WriteNetworkState(&hidden, 1), 1);
        // 64 bits of marks, one for the active flag and two identifiers make 129. A person who is
        // none, or whom the scene does not know, travels without position and rotation, and the
        // unchanged length sends only its mark.
        EXPECT_EQ(hidden.GetSize(), 8 * kMark + kBool + 2 * kInt);
        auto readHidden = Readable(hidden);
        mirror.ReadNetworkState(readHidden.get());
        EXPECT_FALSE(mirror.mRope2Active);
        // No replica update runs between the read and this check, so reading the delta must itself
        // hide the rope and the strap.
        EXPECT_FALSE(mirror.IsRope2Visible());
        EXPECT_TRUE(mirror.GetStrap()->HasFlags(kObjectFlagInvisible));
        EXPECT_EQ(mirror.GetRope2PersonA(), nullptr);
        EXPECT_EQ(mirror.GetRope2PersonB(), nullptr);
    }
}

TEST_F(TwinRopeNetTest, OutsideModeOneAChangedPersonSendsOnlyItsMark)
{
    EVehicle* sender = Replicated(102, kAir);
    EVFTwinRopeHelicopter& heli = Twin(sender);
    EPerson* b = AddPerson(kit::Vector(0, 0, 0));
    heli.mRope2PersonBId = b->GetId();
    EMemoryArchive marks;
    // The return value still reports a change, although the archive gets no more than the marks.
    EXPECT_EQ(heli.WriteNetworkState(&marks, 2), 1);
    EXPECT_EQ(marks.GetSize(), 8 * kMark);
    // the copy keeps the last identifier sent on the wire
    EXPECT_EQ(Sent(sender).mRope2PersonBId, -1);
    EMemoryArchive wire;
    EXPECT_EQ(heli.WriteNetworkState(&wire, 1), 1);
    // Since the copy still holds -1, mode 1 finds the same difference again and sends it in full:
    // 64 + 32 + 96 + 288 = 480 bits. Had mode 2 updated the copy, the person would never reach the
    // receiver.
    EXPECT_EQ(wire.GetSize(), 8 * kMark + kInt + kVector + kMatrix);
}

// Unlike the save record, a delta is applied field by field, so what arrived before the cut stays.
// A person is the exception and counts only once identifier, position and rotation are all there.
TEST_F(TwinRopeNetTest, ACutDeltaIsRefusedWhereItEnds)
{
    EVehicle* sender = Replicated(102, kAir);
    EVFTwinRopeHelicopter& heli = Twin(sender);
    EPerson* a = AddPerson(kit::Vector(0, 0, 0));
    heli.LowerRope(kit::Vector(0, 0, 0));
    heli.mRopeLength = 300.0f;
    heli.mRope2Active = true;
    heli.mRope2Length = 400.0f;
    heli.mRope2PersonAId = a->GetId();
    a->SetTransformRaw(kit::Vector(10, 20, 500), kit::Matrix3());
    EMemoryArchive full;
    ASSERT_EQ(heli.WriteNetworkState(&full, 1), 1);
    // Puts the person back at the origin, so that any movement caused by a cut delta would show.
    a->SetTransformRaw(kit::Vector(0, 0, 0), kit::Matrix3());
    const int32_t helicopter = 4 * kMark + kBool + kFloat;
    const int32_t size = static_cast<int32_t>(full.GetSize());

    struct Case
    {
        int32_t bits;
        bool rope2Active; // the second rope's flag arrived
        float length;     // the second rope's length arrived
    };
    // inside the helicopter's length, inside the second rope's mark, inside
    // its length, inside person A's position and its rotation
    for (const Case& c : {Case{kMark + kBool + 16, false, 0.0f}, Case{helicopter + 4, false, 0.0f},
                          Case{helicopter + kMark + kBool + 10, true, 0.0f},
                          Case{size - kMatrix - 40, true, 400.0f}, Case{size - 8, true, 400.0f}})
    {
        SCOPED_TRACE(c.bits);
        // A new receiver for each cut, because fields that did arrive remain set and would carry
        // over into the next case.
        EVehicle* receiver = Replicated(102, kit::Vector(0, 5000, 1000));
        EVFTwinRopeHelicopter& mirror = Twin(receiver);
        auto cut = Cut(full, c.bits);
        mirror.ReadNetworkState(cut.get());
        EXPECT_TRUE(cut->HasReadFailed());
        EXPECT_EQ(mirror.mRope2Active, c.rope2Active);
        // In the last two cases the identifier did arrive, yet it is not taken over, as the person
        // could not be placed from half a transform.
        EXPECT_EQ(mirror.GetRope2PersonA(), nullptr);
        EXPECT_TRUE(a->GetPosition().IsNear(kit::Vector(0, 0, 0), 1e-6f));
        EXPECT_FLOAT_EQ(Sent(receiver).mRope2Length, c.length);
    }
}

TEST_F(TwinRopeNetTest, TheScenesLastSentCopyHoldsTheSecondRopeAndNothingDiffers)
{
    for (int32_t type : {102, 301})
    {
        SCOPED_TRACE(type);
        EVehicle* vehicle = AddTwin(type, kAir, {{kit::Vector(-10, 80, 35), 30.0f}});
        EVFTwinRopeHelicopter& heli = Twin(vehicle);
        EPerson* a = AddPerson(kit::Vector(0, 0, 0));
        // The first update in the air starts the rotor sound, which the release of the copy at the
        // end must not stop.
        heli.Update();
        ASSERT_GT(heli.mRotorSound, 0);
        Play(heli.mRotorSound, kAir);
        heli.mRope2Active = true;
        heli.mRope2Length = 250.0f;
        heli.mRope2PersonAId = a->GetId();
        heli.UpdateRopes();

        // The scene builds this copy itself, from the live vehicle's current state, where the
        // Replicated helper starts from an empty one.
        mScene->MakeNetworkCopy(vehicle);
        ASSERT_NE(vehicle->GetNetCopy(), nullptr);
        EVFTwinRopeHelicopter& sent = Sent(vehicle);
        EXPECT_NE(&sent, &heli);
        EXPECT_EQ(sent.mType, type);
        EXPECT_TRUE(sent.mRope2Active);
        EXPECT_FLOAT_EQ(sent.mRope2Length, 250.0f);
        EXPECT_EQ(sent.mRope2PersonAId, a->GetId());
        EXPECT_TRUE(sent.mLiftArmRotation.IsNear(kit::EulerToMatrix(30.0f, 0.0f, 0.0f), 1e-5f));
        // the copy starts no sound of its own
        EXPECT_EQ(sent.mRotorSound, 0);
        EMemoryArchive probe;
        // Right after copying there is no difference left, so nothing would be sent. A field left
        // out of the copy would give a priority above 0 here.
        EXPECT_EQ(heli.WriteNetworkState(&probe, 0), 0);

        // letting the copy go leaves the live helicopter whole
        mScene->ReleaseNetworkCopy(vehicle);
        EXPECT_TRUE(AHelper::GetInstance()->IsSampleActive(heli.mRotorSound));
        ASSERT_NE(heli.GetLiftArm(), nullptr);
        EXPECT_NE(heli.GetLiftArm()->GetEntity(), nullptr);
        // The lift arm and the strap: releasing the copy must not take the live helicopter's parts
        // with it.
        EXPECT_EQ(heli.mParts.size(), 2u);
    }
}
