// The vehicle's stored forms: the map record (a round trip, every version
// from 256 to 272 built by hand, a cut record), the save record (a round
// trip field by field with parts, door movers, equipment, wagons and
// effects; archive 278; a mover key that names no door; effect names and
// siren files that are refused; hostile counts and cut records) and the
// network delta (the mode-0 probes, a mode-1 round trip of every field,
// mode-1 values, hostile counts).

#include "../SceneTestFixture.h"
#include "VehiclePartsFixture.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFDecontamination.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "render/ParticleManager.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Save() and Readable() both stamp this on an archive. The version is set again on the reading
// side, so writer and reader must be given the same number or they disagree about which fields the
// record holds.
constexpr int32_t kSaveVersion = 291;
// The casts of GetEquipment() to EVFDecontamination in these tests hold only for vehicles whose
// prototype was made with this type.
constexpr int32_t kDecontaminationType = 5;

// Returns a std::string of its own, so the result does not depend on how long the narrowed text
// lives. A null text becomes "", which lets the tests compare an unset name with an empty one.
std::string TextOf(const BLWString& text)
{
    return text.ToNarrow().GetText() != nullptr ? text.ToNarrow().GetText() : "";
}

// Shared ground of the record and delta tests: it makes prototypes a reader can find again, and
// moves vehicles through files or memory archives. Who deletes a vehicle depends on whether the
// scene took it; the rest is kept in mOwned.
class VehicleRecordsTest : public VehiclePartsTest
{
protected:
    void SetUp() override
    {
        VehiclePartsTest::SetUp();
        NetInstallBitStreamFactory();
    }

    void TearDown() override
    {
        // The owned vehicles are destroyed before the base fixture is taken down. Left to the
        // member's own destruction they would outlive TearDown() and run their destructors after
        // the base fixture has gone.
        mOwned.clear();
        VehiclePartsTest::TearDown();
    }

    // A vehicle prototype the prototype manager finds by its file.
    EVehiclePrototype* Known(int32_t type, const std::vector<vehicleparts::DoorSpec>& doors = {},
                             const std::vector<vehicleparts::WheelSpec>& wheels = {})
    {
        EVehiclePrototype* prototype = MakeVehiclePrototype(type, doors, wheels);
        // These values show where a reader falls back on the prototype: a map record older than
        // 264 has no smoke and reads back 2.5, and an empty vehicle gets 3 seats and 2 transport
        // places. The shot resistance is not taken over that way; records before 262 read back 0,
        // not 1.5.
        prototype->mSmokeLevelDuration = 2.5f;
        prototype->mPassengerCount = 3;
        prototype->mTransportCount = 2;
        prototype->mShotResistance = 1.5f;
        Know(TextOf(prototype->GetFileName()), prototype);
        return prototype;
    }

    // A vehicle the test keeps (never registered).
    EVehicle* Own(EVehicle* vehicle)
    {
        // The unique_ptr deletes the vehicle, so one that the scene also deletes must not be
        // passed in.
        mOwned.emplace_back(vehicle);
        return vehicle;
    }

    BLWString OsPath(const std::string& name) const { return FSDevice::FromOsPath(Path(name).string()); }

    // With genericOnly the result is just the part of EGenericObject. The tests use it as a
    // genuine prefix, either to append a hand-built vehicle part or to learn where the vehicle's
    // own bytes begin.
    std::string WriteRecord(EVehicle& vehicle, bool genericOnly = false)
    {
        BLFile* out = BLFileSystem::GetInstance()->Open(OsPath("record.bin"), BLFM_WRITE, false, 0);
        // The qualified call switches off virtual dispatch; without it the vehicle's override
        // would run and write the whole record.
        EXPECT_TRUE(genericOnly ? vehicle.EGenericObject::WriteMapData(out) : vehicle.WriteMapData(out));
        // Closed before the file is read back, so that the returned bytes are the complete record.
        BLFileSystem::GetInstance()->Close(out);
        return ReadFile("record.bin");
    }
    // Reads the bytes into a new empty vehicle, the scene's when the read
    // succeeded, the test's otherwise.
    EVehicle* ReadRecord(const std::string& bytes, bool* ok, int64_t* left = nullptr)
    {
        WriteFile("in.bin", bytes);
        BLFile* in = BLFileSystem::GetInstance()->Open(OsPath("in.bin"), BLFM_READ, false, 0);
        // Held by a plain pointer because the owner is known only after the read: the scene on
        // success, mOwned on failure.
        auto* vehicle = new EVehicle();
        *ok = vehicle->ReadMapData(in);
        // Asked before the file is closed. Zero bytes left means the reader consumed exactly what
        // the record holds, neither stopping early nor skipping a field.
        if (left != nullptr)
            *left = in->GetBytesLeft();
        BLFileSystem::GetInstance()->Close(in);
        // A vehicle whose read failed is deleted by the test. One that was read is in the scene
        // already, and owning it here too would delete it twice.
        if (!*ok)
            Own(vehicle);
        return vehicle;
    }

    static std::unique_ptr<EMemoryArchive> Save(EVehicle& vehicle, int32_t version = kSaveVersion)
    {
        auto archive = std::make_unique<EMemoryArchive>();
        // The version has to be set before SerializeTo(), because it decides what is written: 278,
        // for example, leaves out the siren file.
        archive->SetVersion(version);
        EXPECT_TRUE(vehicle.SerializeTo(archive.get()));
        return archive;
    }
    // Builds a second archive on the written stream, so reading starts at the first bit and the
    // written archive keeps its own state. That lets one save be read or cut several times.
    static std::unique_ptr<EMemoryArchive> Readable(EMemoryArchive& archive, int32_t version = kSaveVersion)
    {
        auto readable = std::make_unique<EMemoryArchive>(*archive.GetStream());
        readable->SetVersion(version);
        return readable;
    }
    // The first bits of a written archive, readable from their start.
    static std::unique_ptr<EMemoryArchive> Cut(EMemoryArchive& archive, int32_t bits)
    {
        // GetSize() counts bits, so it is rounded up to whole bytes with one spare: 13 bits give
        // (13 + 7) / 8 + 1 = 3 bytes.
        std::vector<uint8_t> bytes(static_cast<size_t>(archive.GetSize() + 7) / 8 + 1);
        archive.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
        EMemoryArchive cut;
        // Only the wanted bits are appended, so the cut may fall inside a byte. Cutting the byte
        // buffer instead could end a record only on byte borders.
        cut.AppendBits(bytes.data(), bits);
        auto readable = std::make_unique<EMemoryArchive>(*cut.GetStream());
        readable->SetVersion(kSaveVersion);
        return readable;
    }
    bool Load(EVehicle& vehicle, EMemoryArchive& archive)
    {
        // The scene is told that a save game is being read just for the length of this call. The
        // result is stored first, so the flag is lowered again after a failed read as well.
        mScene->SetReadingSaveGame(true);
        const bool ok = vehicle.SerializeFrom(&archive);
        mScene->SetReadingSaveGame(false);
        return ok;
    }

    // Vehicles the scene does not hold: sources, readers of saves, the delta tests' client, and
    // vehicles whose map read failed.
    std::vector<std::unique_ptr<EVehicle>> mOwned;
};

// ---- Map record

TEST_F(VehicleRecordsTest, AMapRecordReadsBackEveryField)
{
    EVehiclePrototype* prototype = Known(0);
    EVehicle* source = Own(new EVehicle(prototype));
    // The source is not registered in the scene, so the identifier 40 is free for the vehicle that
    // reads the record.
    source->SetId(40);
    source->mEnergy = 1234.0f;
    source->mMaxEnergy = 4000.0f;
    // A new vehicle's lights are off. Switching them on makes the field differ from its default,
    // so a reader that skipped it would be noticed.
    source->SetLightsOff(false);
    source->mStandardPath = BLWString(u"route");
    source->mEscapePath = BLWString(u"flee");
    source->mDriverName = BLWString(u"Hans");
    source->mShotResistance = 7.5f;
    source->mSmoke = 3.0f;
    source->mStartObjectId = 12;
    source->mStartDelay = 4.0f;
    source->mReturnDelay = 6.0f;
    source->mStayAtStart = 1;
    source->mSavedByteD = 1;
    const std::string bytes = WriteRecord(*source);

    bool ok = false;
    int64_t left = -1;
    EVehicle* read = ReadRecord(bytes, &ok, &left);
    ASSERT_TRUE(ok);
    EXPECT_EQ(left, 0);
    // A successful read registers the vehicle under the identifier from the record, which is why
    // ReadRecord() does not keep it.
    EXPECT_EQ(mScene->GetActor(40), read);
    EXPECT_EQ(read->GetPrototype(), prototype);
    EXPECT_FLOAT_EQ(read->mEnergy, 1234.0f);
    EXPECT_FLOAT_EQ(read->mMaxEnergy, 4000.0f);
    EXPECT_EQ(read->mDestroyed, 0);
    EXPECT_EQ(read->mLightsOff, 0);
    EXPECT_EQ(TextOf(read->mStandardPath), "route");
    EXPECT_EQ(TextOf(read->mEscapePath), "flee");
    EXPECT_EQ(TextOf(read->mDriverName), "Hans");
    EXPECT_FLOAT_EQ(read->mShotResistance, 7.5f);
    EXPECT_FLOAT_EQ(read->mSmoke, 3.0f);
    EXPECT_EQ(read->mStartObjectId, 12);
    EXPECT_FLOAT_EQ(read->mStartDelay, 4.0f);
    EXPECT_FLOAT_EQ(read->mReturnDelay, 6.0f);
    EXPECT_EQ(read->mStayAtStart, 1);
    EXPECT_EQ(read->mSavedByteD, 1);
    // no catalogue unit: the empty vehicle takes the prototype's counts
    EXPECT_EQ(read->mNumSeats, 3);
    EXPECT_EQ(read->mSeats.size(), 3u);
    EXPECT_EQ(read->mNumTransportPlaces, 2);
}

TEST_F(VehicleRecordsTest, EveryMapVersionReadsWhatItHolds)
{
    EVehiclePrototype* prototype = Known(0);
    EVehicle* source = Own(new EVehicle(prototype));
    // Set before the generic part is written, so each version starts from a record that carries
    // the flag. The vehicle's own part then decides whether it stays: it is cleared where no
    // driver name is read.
    source->SetFlags(EVehicle::kPersonEnclosedFlag);
    const std::string generic = WriteRecord(*source, true);

    for (int32_t v = 256; v <= 272; ++v)
    {
        SCOPED_TRACE(v);
        // Built in the order the reader expects, each block guarded by the versions that have it.
        // Version 259, for example, is the number, two energies, the destroyed byte, the dropped
        // int32, the lights byte and two narrow texts, and nothing after that.
        RecordBytes b;
        b.Int(v);
        if (v < 257)
            b.Narrow("old text");
        if (v >= 258)
        {
            // The maximum differs from the energy, so a reader that swapped the two floats would
            // fail the checks below.
            b.Float(1000.0f).Float(2000.0f).Byte(1);
            // the one dropped int32 of 258 to 260
            if (v <= 260)
                b.Int(0x5A5A5A5A);
            b.Byte(0);
            if (v >= 263)
                b.Wide("route").Wide("flee");
            else
                b.Narrow("route").Narrow("flee");
        }
        // the plain equipment's map data is empty
        if (v >= 263)
            b.Wide("Hans");
        else if (v >= 260)
            b.Narrow("Hans");
        if (v >= 262)
            b.Float(7.5f);
        if (v >= 264)
            b.Float(3.0f);
        // Start object, start delay, return delay and the stay-at-start byte came in together, so
        // a record has either all four or none.
        if (v >= 265)
            b.Int(12).Float(4.0f).Float(6.0f).Byte(1);
        if (v >= 272)
            b.Byte(1);

        bool ok = false;
        int64_t left = -1;
        EVehicle* read = ReadRecord(generic + b.Str(), &ok, &left);
        ASSERT_TRUE(ok);
        // Catches a field read under the wrong version even if its value looks right, since the
        // reader would then end short of the record's last byte or run past it.
        EXPECT_EQ(left, 0);
        // Before 258 the record has no energies and the vehicle keeps the 5000 it has from its
        // prototype.
        EXPECT_FLOAT_EQ(read->mEnergy, v >= 258 ? 1000.0f : 5000.0f);
        EXPECT_FLOAT_EQ(read->mMaxEnergy, v >= 258 ? 2000.0f : 5000.0f);
        EXPECT_EQ(read->mDestroyed, v >= 258 ? 1 : 0);
        // a new vehicle's lights are off
        EXPECT_EQ(read->mLightsOff, v >= 258 ? 0 : 1);
        EXPECT_EQ(TextOf(read->mStandardPath), v >= 258 ? "route" : "");
        EXPECT_EQ(TextOf(read->mEscapePath), v >= 258 ? "flee" : "");
        EXPECT_EQ(TextOf(read->mDriverName), v >= 260 ? "Hans" : "");
        // no enclosed person without a name
        EXPECT_EQ(read->HasFlags(EVehicle::kPersonEnclosedFlag), v >= 260);
        EXPECT_FLOAT_EQ(read->mShotResistance, v >= 262 ? 7.5f : 0.0f);
        // The fallback here is the prototype's smoke duration of 2.5 set in Known(), unlike the
        // shot resistance above, which falls back to 0.
        EXPECT_FLOAT_EQ(read->mSmoke, v >= 264 ? 3.0f : 2.5f);
        EXPECT_EQ(read->mStartObjectId, v >= 265 ? 12 : -1);
        EXPECT_FLOAT_EQ(read->mReturnDelay, v >= 265 ? 6.0f : 0.0f);
        EXPECT_EQ(read->mStayAtStart, v >= 265 ? 1 : 0);
        EXPECT_EQ(read->mSavedByteD, v >= 272 ? 1 : 0);
        // Every pass reads the same generic part, so the vehicle just read must leave the scene
        // before the next one arrives with the same identity.
        mScene->Clear();
    }
}

TEST_F(VehicleRecordsTest, ACutMapRecordFails)
{
    EVehicle* source = Own(new EVehicle(Known(0)));
    const std::string generic = WriteRecord(*source, true);
    const std::string bytes = WriteRecord(*source);
    // Without a vehicle part behind the generic one, the loop below would run zero times and the
    // test would pass without checking anything.
    ASSERT_GT(bytes.size(), generic.size());
    // Goes from a record with none of the vehicle's own bytes to one that lacks only its last
    // byte, so a cut falls at every byte of the vehicle's part. The generic part stays whole
    // throughout.
    for (size_t size = generic.size(); size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        bool ok = true;
        ReadRecord(bytes.substr(0, size), &ok);
        EXPECT_FALSE(ok);
    }
    EXPECT_TRUE(mConsole->Has("ends early"));
    // a legacy text longer than the file
    bool ok = true;
    // Version 256 starts with a narrow text. Its length claims 1000000 characters and the file
    // ends right behind it, so the length must be checked against what the file still holds.
    ReadRecord(generic + RecordBytes().Int(256).Int(1000000).Str(), &ok);
    EXPECT_FALSE(ok);
}

// ---- Save record

class VehicleSaveTest : public VehicleRecordsTest
{
protected:
    // A registered decontamination truck with two doors and a wheel, door
    // 1 opening, and every field of the record set.
    EVehicle* MakeSource()
    {
        // Part keys 1 and 2 are the doors and 10 is the wheel; the reading tests look the parts
        // and the door mover up by these keys.
        mPrototype = Known(kDecontaminationType, {{1, 1, 0, 0, u"Left"}, {2, 3, 0, 0, u"Back"}}, {{10}});
        EVehicle* source = MakeVehicle(mPrototype);
        // the companion fire object stays in the scene without its vehicle:
        // the readers of these tests would take it over
        if (EFireObject* fire = source->mFireObject)
        {
            source->mFireObject = nullptr;
            // The links back are cleared too, so the fire object keeps no pointer to a vehicle
            // that has let go of it.
            fire->SetOwner(nullptr);
            fire->SetHeatReceiver(nullptr);
        }
        source->PlayAnimOpenDoor(1, 2.0f, nullptr);
        // Makes sure the save really contains a mover. Without one the door mover checks of the
        // reading tests would have nothing to compare.
        EXPECT_EQ(source->mDoorMovers.count(1), 1u);
        // Two seats and three transport places, where the prototype has 3 and 2. A reader that
        // kept the prototype's counts instead of the saved ones would be caught. List and count
        // are set together so that they agree.
        source->mSeats = {7, 0};
        source->mNumSeats = 2;
        source->mTransportPlaces = {0, 9, 0};
        source->mNumTransportPlaces = 3;
        source->mEnergy = 3210.0f;
        source->mMaxEnergy = 4000.0f;
        source->mRocking = 1;
        source->mRockTime = 1.5f;
        static_cast<EVFDecontamination*>(source->GetEquipment())->mProgress = 0.75f;
        source->SetLightsOff(false);
        source->mStandardPath = BLWString(u"route");
        source->mEscapePath = BLWString(u"flee");
        source->mHopBaseZ = 11.0f;
        source->mHopTime = 0.25f;
        source->mHopping = 1;
        source->mDriverName = BLWString(u"Hans");
        source->mSirenSound = 4;
        source->mSirenTime = 2.5f;
        source->mWheelSpinPosY = kit::EulerToMatrix(0.0f, 30.0f, 0.0f);
        source->mWheelSpinNegY = kit::EulerToMatrix(0.0f, -30.0f, 0.0f);
        // Name and effect belong together: the reader makes a new effect from the saved name, and
        // the effect's state follows in the record.
        source->mCarFireEffectName = BLString("carburns01");
        source->mCarFireEffect = ParticleManager::GetInstance()->CreateEffect("carburns01");
        // The position is part of the effect's state; the test with a file archive looks for its y
        // of 6 again.
        source->mCarFireEffect->SetPosition(kit::Vector(5.0f, 6.0f, 7.0f));
        source->mPendingDamage = 12.0f;
        source->mRepairing = 1;
        source->mShotResistance = 3.5f;
        source->mKind10Hit = 1;
        source->mBrakeLightTime = 0.5f;
        source->mHazardLights = 1;
        source->mFireIntensity = 4.5f;
        source->mSmoke = 2.0f;
        source->mEmitterRates = {1.0f, 2.0f, 3.0f};
        source->mIncidentVehicle = 1;
        source->mWagons = {{31, kit::Vector(1.0f, 2.0f, 3.0f)}, {32, kit::Vector(4.0f, 5.0f, 6.0f)}};
        source->mSirenSoundFile = BLWString(u"mod:Audio/FX/Vehicles/siren9.wav");
        source->mSavedIntA = 44;
        source->SetBaseSlot(7);
        source->mStartObjectId = 5;
        source->mHomePosition = kit::Vector(100.0f, 200.0f, 0.0f);
        source->mHomeRotation = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
        source->mStartDelay = 8.0f;
        source->mReturnDelay = 9.0f;
        source->mStayAtStart = 1;
        source->mSavedByteD = 1;
        return source;
    }
    // A vehicle of the source's prototype to read into (the test's).
    EVehicle* Target() { return Own(new vehicleparts::PartsVehicle(mPrototype)); }

    // Set by MakeSource(). Target() builds its vehicle from it, so a test has to make the source
    // first.
    EVehiclePrototype* mPrototype = nullptr;
};

TEST_F(VehicleSaveTest, ASaveReadsBackFieldByField)
{
    EVehicle* source = MakeSource();
    auto* fire = EActor::AsFireObject(mScene->CreateFireObject(false));
    ASSERT_NE(fire, nullptr);
    // Attached only while the save is written. The fire object's own owner is not set here, so the
    // owner checked at the end can only come from the read.
    source->mFireObject = fire;
    auto written = Save(*source);
    // The source lets go before the read, because the reader takes over the same fire object from
    // the scene and two vehicles would otherwise hold it.
    source->mFireObject = nullptr;
    EVehicle* read = Target();
    auto in = Readable(*written);
    ASSERT_TRUE(Load(*read, *in));

    EXPECT_EQ(read->mDoorParts.size(), 2u);
    EXPECT_EQ(read->mWheelParts.count(10), 1u);
    EXPECT_NE(PartEntity(read->mDoorParts, 1), nullptr);
    ASSERT_EQ(read->mDoorMovers.count(1), 1u);
    EXPECT_EQ(read->mDoorMovers.at(1).GetState(), EDoorAnimator::kOpening);
    // The mover must drive the reader's own door entity, not the one of the vehicle that was
    // saved.
    EXPECT_EQ(read->mDoorMovers.at(1).GetEntity(), PartEntity(read->mDoorParts, 1));
    EXPECT_EQ(read->mSeats, (std::vector<int32_t>{7, 0}));
    EXPECT_EQ(read->mNumSeats, 2);
    EXPECT_EQ(read->mTransportPlaces, (std::vector<int32_t>{0, 9, 0}));
    EXPECT_EQ(read->mNumTransportPlaces, 3);
    EXPECT_FLOAT_EQ(read->mEnergy, 3210.0f);
    EXPECT_FLOAT_EQ(read->mMaxEnergy, 4000.0f);
    EXPECT_EQ(read->mRocking, 1);
    EXPECT_FLOAT_EQ(read->mRockTime, 1.5f);
    ASSERT_EQ(read->GetFunctionType(), kDecontaminationType);
    EXPECT_FLOAT_EQ(static_cast<EVFDecontamination*>(read->GetEquipment())->mProgress, 0.75f);
    EXPECT_EQ(read->mLightsOff, 0);
    EXPECT_EQ(TextOf(read->mStandardPath), "route");
    EXPECT_EQ(TextOf(read->mEscapePath), "flee");
    EXPECT_FLOAT_EQ(read->mHopBaseZ, 11.0f);
    EXPECT_FLOAT_EQ(read->mHopTime, 0.25f);
    EXPECT_EQ(read->mHopping, 1);
    EXPECT_EQ(TextOf(read->mDriverName), "Hans");
    EXPECT_EQ(read->mSirenSound, 4);
    EXPECT_FLOAT_EQ(read->mSirenTime, 2.5f);
    EXPECT_FLOAT_EQ(read->mWheelSpinPosY.m[1], source->mWheelSpinPosY.m[1]);
    EXPECT_FLOAT_EQ(read->mWheelSpinNegY.m[2], source->mWheelSpinNegY.m[2]);
    EXPECT_STREQ(read->mCarFireEffectName.GetText(), "carburns01");
    ASSERT_NE(read->mCarFireEffect, nullptr);
    // The reader has to make an effect of its own. Sharing the source's pointer would leave two
    // vehicles responsible for one effect.
    EXPECT_NE(read->mCarFireEffect, source->mCarFireEffect);
    EXPECT_EQ(read->mExplosionEffect, nullptr);
    EXPECT_FLOAT_EQ(read->mPendingDamage, 12.0f);
    EXPECT_EQ(read->mRepairing, 1);
    EXPECT_FLOAT_EQ(read->mShotResistance, 3.5f);
    EXPECT_EQ(read->mKind10Hit, 1);
    EXPECT_FLOAT_EQ(read->mBrakeLightTime, 0.5f);
    EXPECT_EQ(read->mHazardLights, 1);
    EXPECT_FLOAT_EQ(read->mFireIntensity, 4.5f);
    EXPECT_FLOAT_EQ(read->mSmoke, 2.0f);
    EXPECT_EQ(read->mEmitterRates, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(read->mIncidentVehicle, 1);
    ASSERT_EQ(read->mWagons.size(), 2u);
    EXPECT_EQ(read->mWagons[1].mId, 32);
    EXPECT_FLOAT_EQ(read->mWagons[1].mOffset.z, 6.0f);
    EXPECT_EQ(read->mTrainSound, -1);
    EXPECT_EQ(TextOf(read->mSirenSoundFile), "mod:Audio/FX/Vehicles/siren9.wav");
    EXPECT_EQ(read->mSavedIntA, 44);
    EXPECT_EQ(read->mBaseSlot, 7);
    EXPECT_EQ(read->mStartObjectId, 5);
    EXPECT_FLOAT_EQ(read->mHomePosition.y, 200.0f);
    EXPECT_FLOAT_EQ(read->mHomeRotation.m[1], source->mHomeRotation.m[1]);
    EXPECT_FLOAT_EQ(read->mStartDelay, 8.0f);
    EXPECT_FLOAT_EQ(read->mReturnDelay, 9.0f);
    EXPECT_EQ(read->mStayAtStart, 1);
    EXPECT_EQ(read->mSavedByteD, 1);
    // the companion fire object is the saved one, linked to the reader
    EXPECT_EQ(read->mFireObject, fire);
    EXPECT_EQ(fire->GetOwner(), read);
    // everything was read
    int32_t extra = 0;
    // A further read finds nothing and returns 0, which shows that the reader consumed the whole
    // record.
    EXPECT_EQ(in->ReadInt(&extra), 0);
}

TEST_F(VehicleSaveTest, AFileArchiveReadsBackAndAWreckTakesItsModel)
{
    EVehicle* source = MakeSource();
    // Set after the doors and the mover exist, so the record describes a wreck that still has
    // them. The reader must read past that data and end with the wreck's model and no door parts.
    source->mDestroyed = 1;
    {
        // The inner scope ends the writing archive before the same file is opened for reading.
        EArchive archive;
        ASSERT_TRUE(archive.Create(OsPath("vehicle.vsg").GetText(), nullptr, 0, 1));
        archive.SetVersion(kSaveVersion);
        ASSERT_TRUE(source->SerializeTo(&archive));
    }
    EArchive archive;
    ASSERT_TRUE(archive.Open(OsPath("vehicle.vsg").GetText(), nullptr, nullptr, 0, false));
    archive.SetVersion(kSaveVersion);
    EVehicle* read = Target();
    ASSERT_TRUE(read->SerializeFrom(&archive));
    EXPECT_EQ(archive.GetBytesLeft(), 0);
    EXPECT_EQ(read->mDestroyed, 1);
    EXPECT_EQ(read->GetBurnStage(), 4);
    EXPECT_TRUE(read->mDoorParts.empty());
    EXPECT_TRUE(read->mDoorMovers.empty());
    // The wagons lie behind the mover data, so finding both shows that dropping the doors did not
    // put the reader out of step.
    EXPECT_EQ(read->mWagons.size(), 2u);
    // a file keeps the effect's state
    ASSERT_NE(read->mCarFireEffect, nullptr);
    EXPECT_FLOAT_EQ(read->mCarFireEffect->GetPosition().y, 6.0f);
}

TEST_F(VehicleSaveTest, AnArchiveOf278HoldsNoSirenFile)
{
    EVehicle* source = MakeSource();
    auto current = Save(*source);
    auto old = Save(*source, 278);
    // the wide text: a 32-bit length and 16 bits per unit
    const int32_t sirenBits = 32 + 16 * static_cast<int32_t>(source->mSirenSoundFile.Length());
    // The siren file is the only difference between the two versions. Its name has 32 characters,
    // so the newer record is 32 + 16 * 32 = 544 bits longer.
    EXPECT_EQ(current->GetSize() - old->GetSize(), sirenBits);
    EVehicle* read = Target();
    auto in = Readable(*old, 278);
    ASSERT_TRUE(Load(*read, *in));
    EXPECT_TRUE(read->mSirenSoundFile.IsEmpty());
    // This field and mSavedByteD below are read after the place of the siren file. They come out
    // right only if the reader leaves that text out for 278 as the writer did.
    EXPECT_EQ(read->mSavedIntA, 44);
    EXPECT_EQ(read->mSavedByteD, 1);
}

TEST_F(VehicleSaveTest, AMoverKeyThatNamesNoDoorIsReadPast)
{
    EVehicle* source = MakeSource();
    // No door has the key 99, and the mover has no entity either. It is written like any other, so
    // the reader meets a complete mover record it cannot attach to a part.
    source->mDoorMovers.emplace(99, EDoorAnimator(source, nullptr, nullptr));
    auto written = Save(*source);
    EVehicle* read = Target();
    auto in = Readable(*written);
    ASSERT_TRUE(Load(*read, *in));
    EXPECT_EQ(read->mDoorMovers.count(99), 0u);
    EXPECT_EQ(read->mDoorMovers.count(1), 1u);
    // The fields checked from here on are not movers; they are right only if the unknown mover's
    // data was consumed in full before it was dropped.
    EXPECT_EQ(read->mRocking, 1);
    EXPECT_EQ(read->GetFunctionType(), kDecontaminationType);
    EXPECT_EQ(read->mSavedByteD, 1);
}

TEST_F(VehicleSaveTest, EffectNamesAndSirenFilesThatLeaveTheirPlaceAreDropped)
{
    struct Case
    {
        const char* effect;
        const char16_t* siren;
        bool effectMade;
        bool sirenKept;
    };
    // Each refused row spoils both names. For effects that means parent folders, a subfolder, a
    // drive-like prefix and a backslash. For sirens it means the save: and local: prefixes, a path
    // without a prefix, and a mod: path that climbs out of its folder.
    const Case cases[] = {
        {"carburns01", u"base:Audio/siren.wav", true, true},
        {"../../secret", u"save:../../etc/passwd", false, false},
        {"sub/carburns01", u"/etc/passwd", false, false},
        {"c:carburns01", u"mod:../../outside.wav", false, false},
        {"a\\b", u"local:siren.wav", false, false},
    };
    EVehicle* source = MakeSource();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.effect);
        // Only the name changes from case to case. The effect object is made once and always
        // written, so the record holds effect state even where the reader refuses to make an
        // effect from the name.
        source->mExplosionEffectName = BLString(c.effect);
        if (source->mExplosionEffect == nullptr)
            source->mExplosionEffect = ParticleManager::GetInstance()->CreateEffect("explosioncar01");
        source->mSirenSoundFile = BLWString(c.siren);
        auto written = Save(*source);
        EVehicle* read = Target();
        auto in = Readable(*written);
        // A refused name is not a failed read: the vehicle still loads, just without that effect
        // or siren.
        ASSERT_TRUE(Load(*read, *in));
        EXPECT_EQ(read->mExplosionEffect != nullptr, c.effectMade);
        // The two are dropped differently. A refused effect keeps its name and only the effect is
        // missing, while a refused siren file is emptied.
        EXPECT_STREQ(read->mExplosionEffectName.GetText(), c.effect);
        EXPECT_EQ(!read->mSirenSoundFile.IsEmpty(), c.sirenKept);
        // the fields after the effect's state are in step
        EXPECT_FLOAT_EQ(read->mPendingDamage, 12.0f);
        EXPECT_EQ(read->mSavedByteD, 1);
    }
}

TEST_F(VehicleSaveTest, CutRecordsFailAndLeaveTheVehiclesFields)
{
    EVehicle* source = MakeSource();
    auto written = Save(*source);
    const int32_t bits = written->GetSize();
    // One vehicle reads all the cuts, so anything a failed read left in it would still be there in
    // the next pass.
    EVehicle* read = Target();
    // Counted after the source has made its own effect, so only effects from the failed reads can
    // change the number.
    const int32_t effectsBefore = ParticleManager::GetInstance()->GetEffectCount();
    // Starts one bit short of the full record. A step of 37 is 5 more than a multiple of 8, so the
    // cuts move through all bit positions within a byte: a record of 1000 bits is cut at 999, 962,
    // 925 and so on.
    for (int32_t size = bits - 1; size > 0; size -= 37)
    {
        auto cut = Cut(*written, size);
        ASSERT_FALSE(Load(*read, *cut)) << size;
        EXPECT_TRUE(read->mWagons.empty());
        EXPECT_EQ(read->mStayAtStart, 0);
        // an effect read before the cut goes again
        EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effectsBefore);
    }
}

TEST_F(VehicleSaveTest, HostileCountsAreRefusedBeforeAnythingIsAllocated)
{
    EVehicle* source = MakeSource();
    // the generic part, then the vehicle's own part up to the hostile count
    enum Where
    {
        kParts,
        kSeatsBelowZero,
        kSeats,
        kPlaces,
        kMovers,
    };
    for (Where where : {kParts, kSeatsBelowZero, kSeats, kPlaces, kMovers})
    {
        SCOPED_TRACE(static_cast<int>(where));
        EMemoryArchive out;
        out.SetVersion(kSaveVersion);
        // Written through the base class alone, so the vehicle's part that follows can be composed
        // by hand. It must keep the order in which the vehicle reads, or the count would land in
        // another field.
        ASSERT_TRUE(source->EGenericObject::SerializeTo(&out));
        if (where == kParts)
        {
            out.WriteCount(0x7FFFFFFFu);
        }
        else
        {
            out.WriteCounts(0, 0);
            out.WriteCount(0);
            if (where == kSeatsBelowZero || where == kSeats)
            {
                // A seat is an int32_t, so 0x10000000 of them would ask for 1 GiB if the count
                // were believed. The value -1 covers the other side, a count below zero.
                out.WriteInt(where == kSeats ? 0x10000000 : -1);
            }
            else
            {
                out.WriteInt(0);
                out.WriteInt(0);
                if (where == kPlaces)
                {
                    out.WriteInt(0x10000000);
                }
                else
                {
                    // Harmless values for the fields between the transport places and the movers,
                    // so that the mover count is the first thing the reader can object to.
                    out.WriteInt(0);
                    out.WriteInt(0);
                    out.WriteInt(-1);
                    out.WriteFloat(1.0f);
                    out.WriteFloat(1.0f);
                    out.WriteBool(false);
                    out.WriteCount(0x40000000u);
                }
            }
        }
        // plenty of bits after it
        for (int32_t k = 0; k < 64; ++k)
            out.WriteInt(0);
        EVehicle* read = Target();
        auto in = Readable(out);
        EXPECT_FALSE(Load(*read, *in));
        // At most the three seats from the prototype may be there; the list must not have grown
        // towards the count in the record.
        EXPECT_TRUE(read->mSeats.size() <= 3u);
        EXPECT_TRUE(mConsole->Has("EVehicle::SerializeFrom failed"));
    }
}

TEST_F(VehicleSaveTest, TheLastSentCopyTakesNoFireObjectOrEffectOfItsOwn)
{
    EVehicle* source = MakeSource();
    auto* fire = EActor::AsFireObject(mScene->CreateFireObject(false));
    ASSERT_NE(fire, nullptr);
    // Here the fire object does belong to the source, so the owner check below shows whether
    // making the copy took it away.
    fire->SetOwner(source);
    source->mFireObject = fire;
    // Counted with the source's car fire effect already present; the copy must not add one of its
    // own.
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    mScene->MakeNetworkCopy(source);
    EVehicle* copy = EActor::AsVehicle(source->GetNetCopy());
    ASSERT_NE(copy, nullptr);
    // the copy names the fire object by its identifier only
    EXPECT_EQ(copy->mFireObject, nullptr);
    EXPECT_EQ(copy->mSentFireObjectId, fire->GetId());
    EXPECT_EQ(fire->GetOwner(), source);
    EXPECT_EQ(copy->mCarFireEffect, nullptr);
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
    // Plain values and lists are still copied in full, since later deltas are worked out by
    // comparing the vehicle with this copy.
    EXPECT_EQ(copy->mWagons.size(), 2u);
    EXPECT_EQ(copy->mBaseSlot, 7);
}

// ---- Network delta

class VehicleDeltaTest : public VehicleRecordsTest
{
protected:
    void SetUp() override
    {
        VehicleRecordsTest::SetUp();
        mPrototype = Known(kDecontaminationType);
        mServer = MakeVehicle(mPrototype);
        mClient = Own(new EVehicle(mPrototype));
        // NetWriteDelta() compares the server's vehicle with this copy, so the copy has to exist
        // before the first delta. The Flush() after it makes every test start with nothing left to
        // send.
        mScene->MakeNetworkCopy(mServer);
        Flush();
    }
    // Mode 0 only asks and must not write a bit. The answer is 0 for nothing to send, 1 for a
    // small change and 2 for a weighty one.
    int32_t Probe()
    {
        EMemoryArchive probe;
        const int32_t answer = mServer->NetWriteDelta(&probe, 0);
        EXPECT_EQ(probe.GetSize(), 0);
        return answer;
    }
    // Writes the server's delta in the mode and reads it into the client.
    int32_t Send(int32_t mode = 1)
    {
        EMemoryArchive out;
        const int32_t result = mServer->NetWriteDelta(&out, mode);
        // Writer and reader run in one process and share this single table. Clearing it between
        // the two keeps anything the write left there from reaching the read.
        if (EArchiveStringTable* table = EArchiveStringTable::GetInstance())
            table->Clear();
        EMemoryArchive in(*out.GetStream());
        mClient->NetReadDelta(&in);
        EXPECT_FALSE(in.HasReadFailed());
        return result;
    }
    // Looked up on each call, because MakeNetworkCopy() can be called again during a test.
    EVehicle* Copy() const { return EActor::AsVehicle(mServer->GetNetCopy()); }
    // A mode-1 write that reaches nobody: the copy is up to date after it.
    void Flush()
    {
        // The archive is thrown away; only the effect on the copy is wanted. The client sees
        // nothing of these changes.
        EMemoryArchive sink;
        mServer->NetWriteDelta(&sink, 1);
    }

    EVehiclePrototype* mPrototype = nullptr;
    EVehicle* mServer = nullptr;
    EVehicle* mClient = nullptr;
};

TEST_F(VehicleDeltaTest, TheProbeWeighsEachChange)
{
    struct Case
    {
        const char* what;
        void (*change)(EVehicle&);
        int32_t answer;
    };
    // With the copy at 5000, an energy of 4960 or 4950 is 40 or 50 away and weighs 1, while 4940
    // is 60 away and weighs 2. A fire intensity of 0.4 is too little to report, 0.6 weighs 1.
    const Case cases[] = {
        {"nothing", [](EVehicle&) {}, 0},
        {"energy 4960", [](EVehicle& v) { v.mEnergy = 4960.0f; }, 1},
        {"energy 4950", [](EVehicle& v) { v.mEnergy = 4950.0f; }, 1},
        {"energy 4940", [](EVehicle& v) { v.mEnergy = 4940.0f; }, 2},
        {"fire 0.4", [](EVehicle& v) { v.mFireIntensity = 0.4f; }, 0},
        {"fire 0.6", [](EVehicle& v) { v.mFireIntensity = 0.6f; }, 1},
        {"siren", [](EVehicle& v) { v.mSirenSound = 6; }, 1},
        {"destroyed", [](EVehicle& v) { v.mDestroyed = 1; }, 2},
        {"seats", [](EVehicle& v) { v.mSeats[0] = 5; }, 2},
        {"places", [](EVehicle& v) { v.mNumTransportPlaces = 4; }, 2},
        {"maximum", [](EVehicle& v) { v.mMaxEnergy = 10.0f; }, 2},
        {"lights", [](EVehicle& v) { v.mLightsOff = v.mLightsOff != 0 ? 0 : 1; }, 2},
        {"driver", [](EVehicle& v) { v.mDriverName = BLWString(u"Otto"); }, 2},
        {"wagons",
         [](EVehicle& v) {
             v.mWagons.push_back({3, kit::Vector()});
         },
         2},
        {"slot", [](EVehicle& v) { v.mBaseSlot = 12; }, 2},
        {"equipment", [](EVehicle& v) { static_cast<EVFDecontamination*>(v.GetEquipment())->mDeployed = 1; },
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Takes the change of the previous case into the copy, so that only the change of this
        // case is weighed.
        Flush();
        ASSERT_EQ(Probe(), 0);
        c.change(*mServer);
        EXPECT_EQ(Probe(), c.answer);
        // Put back because the next Flush() would make the changed value the new base. From 4950
        // the case of 4940 would be only 10 away and weigh 1 instead of 2.
        mServer->mEnergy = 5000.0f;
        mServer->mFireIntensity = 0.0f;
    }
}

TEST_F(VehicleDeltaTest, AModeOneDeltaCarriesEveryField)
{
    auto* fire = EActor::AsFireObject(mScene->CreateFireObject(false));
    ASSERT_NE(fire, nullptr);
    // The server's own fire object is remembered, since the test puts another in its place and
    // must give it back at the end.
    EFireObject* companion = mServer->mFireObject;
    // The client begins with three seats and the server sends four, so the read has to resize the
    // list and not just fill it.
    mClient->mSeats.assign(3, 0);
    mServer->mNumSeats = 4;
    mServer->mSeats = {0, 21, 0, 22};
    mServer->mNumTransportPlaces = 1;
    mServer->mTransportPlaces = {23};
    mServer->mEnergy = 4000.0f;
    mServer->mMaxEnergy = 4500.0f;
    mServer->mFireIntensity = 2.0f;
    // Chosen as the opposite of the client's value, so the lights really have to change on the
    // client.
    mServer->mLightsOff = mClient->mLightsOff != 0 ? 0 : 1;
    mServer->mIncidentVehicle = 1;
    mServer->mRocking = 1;
    mServer->mSirenSound = 8;
    mServer->mDriverName = BLWString(u"Otto");
    mServer->mWagons = {{41, kit::Vector(1.0f, 2.0f, 3.0f)}};
    mServer->mFireObject = fire;
    mServer->SetBaseSlot(42);
    static_cast<EVFDecontamination*>(mServer->GetEquipment())->mDeployed = 1;

    // The three checks follow one change through: it weighs 2 before it is sent, the write reports
    // 1, and afterwards the copy has caught up and nothing is left.
    EXPECT_EQ(Probe(), 2);
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(Probe(), 0);
    EXPECT_EQ(mClient->mNumSeats, 4);
    EXPECT_EQ(mClient->mSeats, (std::vector<int32_t>{0, 21, 0, 22}));
    EXPECT_EQ(mClient->mNumTransportPlaces, 1);
    EXPECT_EQ(mClient->mTransportPlaces, (std::vector<int32_t>{23}));
    EXPECT_FLOAT_EQ(mClient->mEnergy, 4000.0f);
    EXPECT_FLOAT_EQ(mClient->mMaxEnergy, 4500.0f);
    EXPECT_FLOAT_EQ(mClient->mFireIntensity, 2.0f);
    EXPECT_EQ(mClient->mLightsOff, mServer->mLightsOff);
    EXPECT_EQ(mClient->mIncidentVehicle, 1);
    EXPECT_EQ(mClient->mRocking, 1);
    EXPECT_EQ(mClient->mSirenSound, 8);
    EXPECT_EQ(TextOf(mClient->mDriverName), "Otto");
    ASSERT_EQ(mClient->mWagons.size(), 1u);
    EXPECT_EQ(mClient->mWagons[0].mId, 41);
    EXPECT_FLOAT_EQ(mClient->mWagons[0].mOffset.y, 2.0f);
    // The same pointer on both sides, because client and server share one scene in this test.
    EXPECT_EQ(mClient->mFireObject, fire);
    EXPECT_EQ(mClient->mBaseSlot, 42);
    EXPECT_EQ(static_cast<EVFDecontamination*>(mClient->GetEquipment())->mDeployed, 1);
    EXPECT_EQ(Copy()->mSeats, mServer->mSeats);
    // The copy keeps only the identifier of the fire object, so it can notice a change without
    // holding the object.
    EXPECT_EQ(Copy()->mSentFireObjectId, fire->GetId());

    // the rocking ends, the car fire starts through the defect switch, the
    // wreck through its own operation
    mServer->mRocking = 0;
    mServer->mCarFireActive = 1;
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(mClient->mRocking, 0);
    EXPECT_EQ(mClient->mCarFireActive, 1);
    // The server's mDefect is not set here. That it is set on the client shows that the read
    // switches the defect on and does not merely store the flag.
    EXPECT_EQ(mClient->mDefect, 1);
    mServer->mDestroyed = 1;
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(mClient->mDestroyed, 1);
    // The wreck's burn stage follows from the read as well; a client that only copied mDestroyed
    // would not have reached 4.
    EXPECT_EQ(mClient->GetBurnStage(), 4);
    // the client and the server named the fire object without owning it
    mClient->mFireObject = nullptr;
    mServer->mFireObject = companion;
}

TEST_F(VehicleDeltaTest, OtherModesMarkTheListsWithoutTheirValues)
{
    mServer->mSeats = {0, 5, 0};
    mServer->mWagons = {{41, kit::Vector()}};
    mServer->mBaseSlot = 3;
    {
        EMemoryArchive out;
        EXPECT_EQ(mServer->NetWriteDelta(&out, 2), 1);
    }
    // the plain field went into the copy, the lists did not
    EXPECT_EQ(Copy()->mBaseSlot, 3);
    // As the copy still has the old lists, the next probe finds them changed. Had it taken them
    // over here, the client would never be sent the values.
    EXPECT_NE(Copy()->mSeats, mServer->mSeats);
    EXPECT_TRUE(Copy()->mWagons.empty());
    EXPECT_EQ(Probe(), 2);
    // The archive of mode 2 was not read by anyone, so the client's seats can only come from this
    // mode-1 delta.
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(mClient->mSeats, mServer->mSeats);
    EXPECT_EQ(Probe(), 0);
}

TEST_F(VehicleDeltaTest, HostileCountsFailTheRead)
{
    struct Case
    {
        const char* what;
        // field marks before the count: destroyed, seat count, seats ...
        int32_t field;
        int32_t count;
    };
    // The field number says how many unchanged marks come first. For field 3 there are none and
    // the count follows the equipment at once; for the wagons, field 16, there are 13 marks, for
    // the fields 3 to 15.
    const Case cases[] = {
        {"seat count below 0", 3, -1},      {"seats below 0", 4, -2},
        {"seats beyond the bits", 4, 1000}, {"places beyond the bits", 6, 0x0FFFFFFF},
        {"place count below 0", 5, -7},     {"wagons beyond the bits", 16, 5000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EMemoryArchive out;
        // A fresh copy equals the server's vehicle, so the generic part and the equipment have no
        // changes to write and the count stands where the test means it to.
        mScene->MakeNetworkCopy(mServer);
        mServer->EGenericObject::NetWriteDelta(&out, 1);
        // field 1, then the equipment's marks, then the fields up to the
        // count
        out.WriteBool(false);
        static_cast<EVFDecontamination*>(mServer->GetEquipment())->WriteNetworkState(&out, 1);
        for (int32_t field = 3; field < c.field; ++field)
            out.WriteBool(false);
        // The mark that this field has changed makes the reader go on to the count behind it.
        out.WriteBool(true);
        // Only 256 bits follow, while 1000 seats would need 32000. The places count is a special
        // case: 0x0FFFFFFF times 32 bits does not fit in 32 bits and would wrap to -32, so a check
        // done in that width would let it pass.
        out.WriteInt(c.count);
        for (int32_t k = 0; k < 8; ++k)
            out.WriteInt(0);
        // Known values on the client, set anew for each case, show that a refused delta leaves the
        // seats and the base slot as they were.
        mClient->mNumSeats = 3;
        mClient->mSeats = {1, 2, 3};
        mClient->mBaseSlot = 9;
        EMemoryArchive in(*out.GetStream());
        mClient->NetReadDelta(&in);
        EXPECT_TRUE(in.HasReadFailed());
        EXPECT_EQ(mClient->mNumSeats, 3);
        EXPECT_EQ(mClient->mSeats.size(), 3u);
        EXPECT_EQ(mClient->mBaseSlot, 9);
    }
}

} // namespace
