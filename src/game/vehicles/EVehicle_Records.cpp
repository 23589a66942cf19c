// A vehicle's map record, save record and network delta, each after the
// generic object's own and each carrying the equipment's part.
//
// Map record (after the generic object's), little-endian raw fields:
//   version (int32, written 272)
//   below 257: a legacy narrow text, dropped
//   from 258: energy, maximum energy (float), destroyed (byte)
//   258 to 260: one int32, dropped
//   from 258: lights off (byte)
//   from 263: standard and escape path (wide); 258 to 262: narrow, widened
//   the equipment's map data (after the prototype's function type is set)
//   from 263: enclosed person's name (wide); 260 to 262: narrow; else empty
//   from 262: shot resistance; from 264: smoke (else the prototype's)
//   from 265: start object (int32), start and return delay (float), stay
//             at start (byte)
//   from 272: transport-wreck byte
//
// Save record (after the generic object's), typed archive values:
//   door, wheel and superstructure parts (count; per part key, part record)
//   seats (int size, ids, int count), transport places (the same)
//   fire object id, energy, maximum energy, destroyed
//   door movers (count; per mover door key, mover record)
//   rocking, rock time, 0, equipment type and record, lights off
//   standard path, escape path, defect, car fire, hop base, hop time,
//   hopping, enclosed person's name, siren handle, siren time, the two
//   wheel-spin matrices, car-fire and explosion effect names, each effect
//   (present; state), pending damage, repairing, shot resistance, kind-10
//   hit, brake-light time, hazard lights, fire intensity, smoke, emitter
//   rates (int count, floats), incident vehicle, wagons (int count; id,
//   offset), train sound, siren file (from archive 279), the generic
//   object's saved int, base slot, start object, home position and
//   rotation, start and return delay, stay at start, transport-wreck byte.
//
// Network delta (after the generic object's): per field a bool mark and,
// when set, the value; the lists and the fire object carry their value
// only in mode 1 (their mark goes out in every writing mode):
//   1 destroyed (bool)          2 the equipment's network state
//   3 seat count (int)          4 seats (int size, ids)
//   5 place count (int)         6 places (int size, ids)
//   7 energy (float)            8 maximum energy (float)
//   9 fire intensity (float, beyond 0.5)
//   10 car fire (bool)          11 lights off (bool)
//   12 incident vehicle (bool)  13 rocking (bool)
//   14 siren handle (int)       15 enclosed person's name (wide text)
//   16 wagons (int count; id, offset)
//   17 fire object (int id, -1 none)
//   18 base slot (int)

#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/missions/EMission.h"
#include "game/objects/ChildModelStateRecord.h"
#include "game/objects/PrototypeLookup.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EFireObject.h"
#include "game/world/MapRecordIO.h"
#include "game/world/NetDeltaStats.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

using maprecord::ReadByte;
using maprecord::ReadFloat;
using maprecord::ReadInt;
using maprecord::WriteByte;
using maprecord::WriteFloat;
using maprecord::WriteInt;

// The map record's version gates.
constexpr int32_t kFirstWithoutLegacyText = 257;
constexpr int32_t kFirstWithEnergy = 258;
constexpr int32_t kLastWithDroppedInt = 260;
constexpr int32_t kFirstWithNarrowDriver = 260;
constexpr int32_t kFirstWithShotResistance = 262;
constexpr int32_t kFirstWithWideNames = 263;
constexpr int32_t kFirstWithSmoke = 264;
constexpr int32_t kFirstWithStart = 265;
constexpr int32_t kFirstWithTransportWreck = 272;

// The smallest stored forms, for the count tests: a part entry (key and
// part record), an identifier, a door mover (key and four values), an
// emitter rate, a wagon (identifier and offset).
constexpr int64_t kPartBytes = 4 + childmodelrecord::kBytes;
constexpr int64_t kIdBytes = 4;
constexpr int64_t kMoverBytes = 4 + 16;
constexpr int64_t kRateBytes = 4;
constexpr int64_t kWagonBytes = 4 + 12;

// The fire intensity travels once it moved by more than this; the energy is
// urgent beyond the other.
constexpr float kFireIntensityTolerance = 0.5f;
constexpr float kEnergyUrgent = 50.0f;

// A type-4 vehicle with something loaded shows the loaded model.
constexpr int32_t kLoadedModelType = 4;
constexpr const char* kLoadedModel = "mod:/Models/Vehicles/TEC/asf2";
constexpr const char16_t* kTrainLoopSound = u"mod:Audio/FX/Vehicles/Train06.wav";

bool IsCopying()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

int32_t IdOf(const EActor* actor)
{
    return actor != nullptr ? actor->GetId() : -1;
}

const EVehiclePrototype* VehiclePrototypeOf(const EPrototype* prototype)
{
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypeVehicle)
        return nullptr;
    return dynamic_cast<const EVehiclePrototype*>(prototype);
}

// A saved effect name is created only when it is a plain name: the particle
// manager makes a file path of it, and a separator, a device colon or a
// parent step would lead it out of the effect folder.
bool IsPlainEffectName(const BLString& name)
{
    const char* text = name.GetText();
    if (text == nullptr || text[0] == '\0')
        return false;
    return std::strpbrk(text, "/\\:") == nullptr && std::strstr(text, "..") == nullptr;
}

// Whether count entries of at least minBytes each can still follow: the
// bytes left of a file, the bits of a memory stream.
bool CountFits(EArchive* archive, int32_t count, int64_t minBytes)
{
    return saverecord::CountFits(archive, count, minBytes);
}

// The list of identifiers behind a stored size, each read before it is
// kept; false for a size below 0, one the archive cannot hold, or a value
// that does not arrive.
bool ReadIdList(saverecord::Reader& in, std::vector<int32_t>& ids)
{
    int32_t size = 0;
    in.Int(size);
    if (!in.Ok() || !CountFits(in.Archive(), size, kIdBytes))
    {
        in.Fail();
        return false;
    }
    std::vector<int32_t> read;
    read.reserve(static_cast<size_t>(size));
    for (int32_t k = 0; k < size && in.Ok(); ++k)
    {
        int32_t id = 0;
        in.Int(id);
        read.push_back(id);
    }
    if (!in.Ok())
        return false;
    ids = std::move(read);
    return true;
}

bool ReadWagons(saverecord::Reader& in, std::vector<EVehicle::Wagon>& wagons)
{
    int32_t count = 0;
    in.Int(count);
    if (!in.Ok() || !CountFits(in.Archive(), count, kWagonBytes))
    {
        in.Fail();
        return false;
    }
    std::vector<EVehicle::Wagon> read(static_cast<size_t>(count));
    for (EVehicle::Wagon& wagon : read)
    {
        in.Int(wagon.mId);
        in.Vector(wagon.mOffset);
    }
    if (!in.Ok())
        return false;
    wagons = std::move(read);
    return true;
}

void WriteIdList(EArchive* archive, const std::vector<int32_t>& ids)
{
    archive->PutInt(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        archive->PutInt(id);
}

void WriteWagons(EArchive* archive, const std::vector<EVehicle::Wagon>& wagons)
{
    archive->PutInt(static_cast<int32_t>(wagons.size()));
    for (const EVehicle::Wagon& wagon : wagons)
    {
        archive->PutInt(wagon.mId);
        saverecord::WriteVector(archive, wagon.mOffset);
    }
}

void WriteParts(EArchive* archive, const EGenericObject::ChildModelMap& parts)
{
    archive->PutCount(static_cast<uint32_t>(parts.size()));
    for (const auto& [key, part] : parts)
    {
        archive->PutInt(key);
        childmodelrecord::Write(archive, part);
    }
}

// The fire object leaves the scene, unlinked from its vehicle first.
void DropFireObject(EFireObject* fire, const EGenericObject* vehicle)
{
    if (fire->GetOwner() == vehicle)
        fire->SetOwner(nullptr);
    if (fire->GetHeatReceiver() == vehicle)
        fire->SetHeatReceiver(nullptr);
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    scene->RemoveActor(fire);
    if (IsEditorMode())
        delete fire;
}

} // namespace

// ---- Map record

bool EVehicle::WriteMapData(BLFile* file)
{
    if (!EGenericObject::WriteMapData(file))
        return false;
    bool ok = WriteInt(file, kMapRecordVersion) && WriteFloat(file, mEnergy) &&
              WriteFloat(file, mMaxEnergy) && WriteByte(file, mDestroyed) && WriteByte(file, mLightsOff) &&
              WriteWStringToFile(file, mStandardPath) && WriteWStringToFile(file, mEscapePath);
    ok = ok && mEquipment != nullptr && mEquipment->WriteMapData(file);
    return ok && WriteWStringToFile(file, mDriverName) && WriteFloat(file, mShotResistance) &&
           WriteFloat(file, mSmoke) && WriteInt(file, mStartObjectId) && WriteFloat(file, mStartDelay) &&
           WriteFloat(file, mReturnDelay) && WriteByte(file, mStayAtStart) && WriteByte(file, mSavedByteD);
}

bool EVehicle::ReadMapData(BLFile* file)
{
    if (!EGenericObject::ReadMapData(file))
        return false;
    const auto cutShort = [this]()
    {
        ConsolePrintf("?Vehicle record %d ends early", mId);
        return false;
    };

    int32_t version = 0;
    if (!ReadInt(file, version))
        return cutShort();
    const int32_t v = version;
    if (v < kFirstWithoutLegacyText)
    {
        BLString dropped;
        if (!ReadStringFromFile(file, dropped))
            return cutShort();
    }
    float energy = mEnergy;
    float maxEnergy = mMaxEnergy;
    uint8_t destroyed = mDestroyed;
    uint8_t lightsOff = mLightsOff;
    BLWString standardPath = mStandardPath;
    BLWString escapePath = mEscapePath;
    if (v >= kFirstWithEnergy)
    {
        if (!ReadFloat(file, energy) || !ReadFloat(file, maxEnergy) || !ReadByte(file, destroyed))
            return cutShort();
        int32_t dropped = 0;
        if (v <= kLastWithDroppedInt && !ReadInt(file, dropped))
            return cutShort();
        if (!ReadByte(file, lightsOff))
            return cutShort();
        const bool wide = v >= kFirstWithWideNames;
        if (!maprecord::ReadName(file, wide, standardPath) || !maprecord::ReadName(file, wide, escapePath))
            return cutShort();
    }

    // the equipment of the prototype's type reads its own part
    const EVehiclePrototype* prototype = VehiclePrototypeOf(mPrototype);
    SetFunctionType(prototype != nullptr ? prototype->mTaskType : 0);
    if (mEquipment == nullptr || !mEquipment->ReadMapData(file))
        return cutShort();

    BLWString driverName;
    if (v >= kFirstWithNarrowDriver && !maprecord::ReadName(file, v >= kFirstWithWideNames, driverName))
        return cutShort();
    float shotResistance = mShotResistance;
    if (v >= kFirstWithShotResistance && !ReadFloat(file, shotResistance))
        return cutShort();
    float smoke = prototype != nullptr ? prototype->mSmokeLevelDuration : mSmoke;
    if (v >= kFirstWithSmoke && !ReadFloat(file, smoke))
        return cutShort();
    int32_t startObjectId = mStartObjectId;
    float startDelay = mStartDelay;
    float returnDelay = mReturnDelay;
    uint8_t stayAtStart = mStayAtStart;
    if (v >= kFirstWithStart && (!ReadInt(file, startObjectId) || !ReadFloat(file, startDelay) ||
                                 !ReadFloat(file, returnDelay) || !ReadByte(file, stayAtStart)))
        return cutShort();
    uint8_t transportWreck = mSavedByteD;
    if (v >= kFirstWithTransportWreck && !ReadByte(file, transportWreck))
        return cutShort();

    mEnergy = energy;
    mMaxEnergy = maxEnergy;
    mDestroyed = destroyed != 0 ? 1 : 0;
    SetLightsOff(lightsOff != 0);
    mStandardPath = standardPath;
    mEscapePath = escapePath;
    mDriverName = driverName;
    mShotResistance = shotResistance;
    mSmoke = smoke;
    mStartObjectId = startObjectId;
    mStartDelay = startDelay;
    mReturnDelay = returnDelay;
    mStayAtStart = stayAtStart != 0 ? 1 : 0;
    mSavedByteD = transportWreck;

    // no name, no enclosed person
    if (mDriverName.IsEmpty())
        ClearFlags(kPersonEnclosedFlag);

    LoadModel(static_cast<const char*>(nullptr));
    if (!RegisterSelf())
        return false;
    // the registration's set-up clears the byte
    mSavedByteD = transportWreck;

    QOR::Game* game = RunningGame();
    if (game != nullptr && mFireObject != nullptr)
        mFireObject->SetMaterial(prototype != nullptr ? prototype->mMaterial.GetText() : "Standard");
    if (mDestroyed != 0)
        LayBurnedSpot();

    // the unit's settings for this mission give the seats and places, the
    // persons already in them staying; else a count of 0 is the prototype's
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
    const VehicleUnit* unit = mission != nullptr && catalogue != nullptr && mPrototype != nullptr
                                  ? catalogue->FindVehicleByPrototype(mPrototype->GetFileName())
                                  : nullptr;
    const VehicleSettings* settings =
        unit != nullptr ? unit->GetSettings(mission->GetMissionNumber(), game->IsFreeplay()) : nullptr;
    if (settings != nullptr)
    {
        SetNumSeats(settings->mSpace, false);
        SetNumTransportPlaces(settings->mLoadSpace, false);
    }
    else if (prototype != nullptr)
    {
        if (mNumSeats == 0)
            SetNumSeats(prototype->mPassengerCount, false);
        if (mNumTransportPlaces == 0)
            SetNumTransportPlaces(prototype->mTransportCount, false);
    }

    BuildRenderEffect();
    return true;
}

// ---- Save record

struct EVehicle::SavedFields
{
    struct Part
    {
        int32_t key = 0;
        ChildModelState state;
    };
    // read before the equipment
    std::vector<Part> parts[3];
    std::vector<int32_t> seats;
    int32_t numSeats = 0;
    std::vector<int32_t> places;
    int32_t numPlaces = 0;
    int32_t fireId = -1;
    float energy = 0.0f;
    float maxEnergy = 0.0f;
    bool destroyed = false;
    std::vector<std::pair<int32_t, EDoorAnimator>> movers;
    bool rocking = false;
    float rockTime = 0.0f;
    // read after it
    bool lightsOff = false;
    BLWString standardPath;
    BLWString escapePath;
    bool defect = false;
    bool carFireActive = false;
    float hopBaseZ = 0.0f;
    float hopTime = 0.0f;
    bool hopping = false;
    BLWString driverName;
    int32_t sirenSound = -1;
    float sirenTime = 0.0f;
    kit::Matrix3 spinPosY;
    kit::Matrix3 spinNegY;
    BLString carFireEffectName;
    BLString explosionEffectName;
    ParticleEffect* carFireEffect = nullptr;
    ParticleEffect* explosionEffect = nullptr;
    float pendingDamage = 0.0f;
    bool repairing = false;
    float shotResistance = 0.0f;
    bool kind10Hit = false;
    float brakeLightTime = 0.0f;
    bool hazardLights = false;
    float fireIntensity = 0.0f;
    float smoke = 0.0f;
    std::vector<float> rates;
    bool incidentVehicle = false;
    std::vector<Wagon> wagons;
    int32_t trainSound = -1;
    BLWString sirenFile;
    int32_t savedIntA = -1;
    int32_t baseSlot = -1;
    int32_t startObjectId = -1;
    kit::Vector homePosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 homeRotation;
    float startDelay = 0.0f;
    float returnDelay = 0.0f;
    bool stayAtStart = false;
    bool transportWreck = false;

    // The effects made while reading go again when the record is refused.
    void DropEffects()
    {
        ParticleManager* particles = ParticleManager::GetInstance();
        for (ParticleEffect** effect : {&carFireEffect, &explosionEffect})
        {
            if (*effect != nullptr && particles != nullptr)
                particles->DestroyEffect(*effect);
            *effect = nullptr;
        }
    }
};

bool EVehicle::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EGenericObject::SerializeTo(archive))
        return false;
    WriteParts(archive, mDoorParts);
    WriteParts(archive, mWheelParts);
    WriteParts(archive, mSuperstructureParts);
    WriteIdList(archive, mSeats);
    archive->PutInt(mNumSeats);
    WriteIdList(archive, mTransportPlaces);
    archive->PutInt(mNumTransportPlaces);
    archive->PutInt(IdOf(mFireObject));
    archive->PutFloat(mEnergy);
    archive->PutFloat(mMaxEnergy);
    archive->PutBool(mDestroyed != 0);
    archive->PutCount(static_cast<uint32_t>(mDoorMovers.size()));
    for (auto& [key, mover] : mDoorMovers)
    {
        archive->PutInt(key);
        if (!mover.SerializeTo(archive))
            return false;
    }
    archive->PutBool(mRocking != 0);
    archive->PutFloat(mRockTime);
    archive->PutInt(0);
    if (!SerializeEquipmentTo(archive))
        return false;

    archive->PutBool(mLightsOff != 0);
    archive->WriteString(mStandardPath);
    archive->WriteString(mEscapePath);
    archive->PutBool(mDefect != 0);
    archive->PutBool(mCarFireActive != 0);
    archive->PutFloat(mHopBaseZ);
    archive->PutFloat(mHopTime);
    archive->PutBool(mHopping != 0);
    archive->WriteString(mDriverName);
    archive->PutInt(mSirenSound);
    archive->PutFloat(mSirenTime);
    archive->PutMatrix3x3(mWheelSpinPosY.m);
    archive->PutMatrix3x3(mWheelSpinNegY.m);
    archive->WriteString(mCarFireEffectName);
    archive->WriteString(mExplosionEffectName);
    for (ParticleEffect* effect : {mCarFireEffect, mExplosionEffect})
    {
        archive->PutBool(effect != nullptr);
        if (effect != nullptr)
            archive->WriteParticleEffect(effect);
    }
    archive->PutFloat(mPendingDamage);
    archive->PutBool(mRepairing != 0);
    archive->PutFloat(mShotResistance);
    archive->PutBool(mKind10Hit != 0);
    archive->PutFloat(mBrakeLightTime);
    archive->PutBool(mHazardLights != 0);
    archive->PutFloat(mFireIntensity);
    archive->PutFloat(mSmoke);
    archive->PutInt(static_cast<int32_t>(mEmitterRates.size()));
    for (float rate : mEmitterRates)
        archive->PutFloat(rate);
    archive->PutBool(mIncidentVehicle != 0);
    WriteWagons(archive, mWagons);
    archive->PutInt(mTrainSound);
    if (archive->GetVersion() >= kFirstSaveWithSirenFile)
        archive->WriteString(mSirenSoundFile);
    archive->PutInt(mSavedIntA);
    archive->PutInt(mBaseSlot);
    archive->PutInt(mStartObjectId);
    saverecord::WriteVector(archive, mHomePosition);
    archive->PutMatrix3x3(mHomeRotation.m);
    archive->PutFloat(mStartDelay);
    archive->PutFloat(mReturnDelay);
    archive->PutBool(mStayAtStart != 0);
    archive->PutBool(mSavedByteD != 0);
    return true;
}

bool EVehicle::ReadSavedHead(EArchive* archive, SavedFields& r)
{
    saverecord::Reader in(archive);
    for (std::vector<SavedFields::Part>& list : r.parts)
    {
        uint32_t count = 0;
        in.CountOf(count, kPartBytes);
        if (!in.Ok())
            return false;
        list.resize(count);
        for (SavedFields::Part& part : list)
        {
            in.Int(part.key);
            childmodelrecord::Read(in, part.state);
        }
        if (!in.Ok())
            return false;
    }
    if (!ReadIdList(in, r.seats))
        return false;
    in.Int(r.numSeats);
    if (!ReadIdList(in, r.places))
        return false;
    in.Int(r.numPlaces);
    in.Int(r.fireId);
    in.Float(r.energy);
    in.Float(r.maxEnergy);
    in.Bool(r.destroyed);
    uint32_t movers = 0;
    in.CountOf(movers, kMoverBytes);
    if (!in.Ok())
        return false;
    const EVehiclePrototype* prototype = VehiclePrototypeOf(mPrototype);
    for (uint32_t k = 0; k < movers; ++k)
    {
        int32_t key = 0;
        in.Int(key);
        if (!in.Ok())
            return false;
        EPrototypeDoor* door = nullptr;
        if (prototype != nullptr)
        {
            for (const auto& child : prototype->mDoors)
            {
                if (child != nullptr && child->mId == key)
                {
                    door = child->AsDoor();
                    break;
                }
            }
        }
        // a key that names no door of the prototype has nothing to swing:
        // its record is read past, and so is one of a key already held
        const bool held = mDoorMovers.find(key) != mDoorMovers.end() ||
                          std::any_of(r.movers.begin(), r.movers.end(),
                                      [key](const auto& entry) { return entry.first == key; });
        EDoorAnimator mover(this, door, nullptr);
        if (!mover.SerializeFrom(archive))
            return false;
        if (door != nullptr && !held)
            r.movers.emplace_back(key, mover);
    }
    in.Bool(r.rocking);
    in.Float(r.rockTime);
    int32_t reserved = 0;
    in.Int(reserved);
    return in.Ok();
}

bool EVehicle::ReadSavedEffect(EArchive* archive, const BLString& name, ParticleEffect*& effect)
{
    // a last-sent copy keeps no running effect of its own: it would burn a
    // second time beside the vehicle's
    ParticleManager* particles = ParticleManager::GetInstance();
    ParticleEffect* made = particles != nullptr && IsPlainEffectName(name) && !IsCopying()
                               ? particles->CreateEffect(name.GetText())
                               : nullptr;
    // a network stream carries no effect state: the effect starts afresh
    const bool stateCarried = dynamic_cast<EMemoryArchive*>(archive) == nullptr;
    if (made == nullptr)
    {
        ParticleEffect scratch{std::string()};
        return !stateCarried || archive->ReadParticleEffect(&scratch) > 0;
    }
    if (stateCarried && archive->ReadParticleEffect(made) <= 0)
    {
        particles->DestroyEffect(made);
        return false;
    }
    effect = made;
    return true;
}

bool EVehicle::ReadSavedTail(EArchive* archive, SavedFields& r)
{
    saverecord::Reader in(archive);
    in.Bool(r.lightsOff);
    in.Text(r.standardPath);
    in.Text(r.escapePath);
    in.Bool(r.defect);
    in.Bool(r.carFireActive);
    in.Float(r.hopBaseZ);
    in.Float(r.hopTime);
    in.Bool(r.hopping);
    in.Text(r.driverName);
    in.Int(r.sirenSound);
    in.Float(r.sirenTime);
    in.Matrix(r.spinPosY);
    in.Matrix(r.spinNegY);
    in.Text(r.carFireEffectName);
    in.Text(r.explosionEffectName);
    bool present = false;
    in.Bool(present);
    if (!in.Ok() || (present && !ReadSavedEffect(archive, r.carFireEffectName, r.carFireEffect)))
        return false;
    in.Bool(present);
    if (!in.Ok() || (present && !ReadSavedEffect(archive, r.explosionEffectName, r.explosionEffect)))
        return false;
    in.Float(r.pendingDamage);
    in.Bool(r.repairing);
    in.Float(r.shotResistance);
    in.Bool(r.kind10Hit);
    in.Float(r.brakeLightTime);
    in.Bool(r.hazardLights);
    in.Float(r.fireIntensity);
    in.Float(r.smoke);
    int32_t rates = 0;
    in.IntCountOf(rates, kRateBytes);
    if (!in.Ok())
        return false;
    r.rates.resize(static_cast<size_t>(rates));
    for (float& rate : r.rates)
        in.Float(rate);
    in.Bool(r.incidentVehicle);
    if (!in.Ok() || !ReadWagons(in, r.wagons))
        return false;
    in.Int(r.trainSound);
    if (archive->GetVersion() >= kFirstSaveWithSirenFile)
        in.Text(r.sirenFile);
    in.Int(r.savedIntA);
    in.Int(r.baseSlot);
    in.Int(r.startObjectId);
    in.Vector(r.homePosition);
    in.Matrix(r.homeRotation);
    in.Float(r.startDelay);
    in.Float(r.returnDelay);
    in.Bool(r.stayAtStart);
    in.Bool(r.transportWreck);
    return in.Ok();
}

bool EVehicle::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EGenericObject::SerializeFrom(archive))
        return false;
    const auto refuse = [this]()
    {
        ConsolePrintf("?EVehicle::SerializeFrom failed (ID = %d)", mId);
        return false;
    };
    SavedFields r;
    if (!ReadSavedHead(archive, r) || !SerializeEquipmentFrom(archive))
        return refuse();
    if (!ReadSavedTail(archive, r))
    {
        r.DropEffects();
        return refuse();
    }
    ApplySavedFields(r);
    return true;
}

void EVehicle::ApplySavedFields(SavedFields& r)
{
    const bool copying = IsCopying();
    EScene* scene = EScene::GetInstance();

    // the parts: built again from the record, or while re-creating only
    // the keys not held yet
    if (!copying)
        ReleaseParts();
    ChildModelMap* maps[3] = {&mDoorParts, &mWheelParts, &mSuperstructureParts};
    for (size_t k = 0; k < 3; ++k)
    {
        for (SavedFields::Part& part : r.parts[k])
        {
            const auto held = maps[k]->find(part.key);
            if (held != maps[k]->end())
            {
                if (copying)
                    continue;
                RemoveChildEntity(held->second);
                maps[k]->erase(held);
            }
            maps[k]->emplace(part.key, std::move(part.state));
        }
    }

    mSeats = std::move(r.seats);
    mNumSeats = r.numSeats;
    mTransportPlaces = std::move(r.places);
    mNumTransportPlaces = r.numPlaces;

    // the companion fire object: the saved one, linked both ways; a copy
    // only names the vehicle's own and never takes it over
    if (!copying && mFireObject != nullptr && mFireObject->GetId() != r.fireId)
    {
        EFireObject* old = mFireObject;
        mFireObject = nullptr;
        DropFireObject(old, this);
    }
    mSentFireObjectId = -1;
    if (r.fireId >= 0 && scene != nullptr && (!copying || !InClientGame()))
    {
        if (EFireObject* fire = EActor::AsFireObject(scene->GetActor(r.fireId)))
        {
            if (copying)
            {
                mSentFireObjectId = r.fireId;
            }
            else
            {
                mFireObject = fire;
                fire->SetOwner(this);
                fire->SetHeatReceiver(this);
            }
        }
    }
    mEnergy = r.energy;
    mMaxEnergy = r.maxEnergy;
    mDestroyed = r.destroyed ? 1 : 0;
    for (auto& [key, mover] : r.movers)
    {
        auto placed = mDoorMovers.emplace(key, mover).first;
        const auto part = mDoorParts.find(key);
        placed->second.SetEntity(part != mDoorParts.end() ? part->second.mEntity : nullptr);
    }
    mRocking = r.rocking ? 1 : 0;
    mRockTime = r.rockTime;
    if (!copying)
    {
        UpdateChildModels();
        RefreshRenderEffect();
    }

    // a loaded type-4 vehicle shows its load
    if (GetFunctionType() == kLoadedModelType && !mContainedIds.empty())
        ReplaceModel(kLoadedModel);
    SetLightsOff(r.lightsOff);
    mStandardPath = r.standardPath;
    mEscapePath = r.escapePath;
    mDefect = r.defect ? 1 : 0;
    mCarFireActive = r.carFireActive ? 1 : 0;
    mHopBaseZ = r.hopBaseZ;
    mHopTime = r.hopTime;
    mHopping = r.hopping ? 1 : 0;
    mDriverName = r.driverName;
    mSirenSound = r.sirenSound;
    mSirenTime = r.sirenTime;
    mWheelSpinPosY = r.spinPosY;
    mWheelSpinNegY = r.spinNegY;

    // the wreck as the damage makes it
    if (mDestroyed != 0 && !copying)
    {
        LoadWreckModel();
        mBurnStage = 4;
        RefreshRenderEffect();
        ReleaseParts();
        ReleaseDoorMovers();
    }

    mCarFireEffectName = r.carFireEffectName;
    mExplosionEffectName = r.explosionEffectName;
    ParticleManager* particles = ParticleManager::GetInstance();
    for (auto [held, loaded] : {std::make_pair(&mCarFireEffect, r.carFireEffect),
                                std::make_pair(&mExplosionEffect, r.explosionEffect)})
    {
        if (*held != nullptr && *held != loaded && particles != nullptr)
            particles->DestroyEffect(*held);
        *held = loaded;
    }
    r.carFireEffect = nullptr;
    r.explosionEffect = nullptr;

    mPendingDamage = r.pendingDamage;
    mRepairing = r.repairing ? 1 : 0;
    mShotResistance = r.shotResistance;
    mKind10Hit = r.kind10Hit ? 1 : 0;
    mBrakeLightTime = r.brakeLightTime;
    mHazardLights = r.hazardLights ? 1 : 0;
    mFireIntensity = r.fireIntensity;
    mSmoke = r.smoke;
    mEmitterRates = std::move(r.rates);
    mIncidentVehicle = r.incidentVehicle ? 1 : 0;
    mWagons = std::move(r.wagons);

    // the train's loop plays on at once; a copy shares the vehicle's sound
    mTrainSound = r.trainSound;
    if (mTrainSound >= 0 && !copying)
    {
        EGameSound* sound = EGameSound::GetInstance();
        mTrainSound = sound != nullptr ? sound->PlaySample3DLocal(BLWString(kTrainLoopSound), mPosition.x,
                                                                  mPosition.y, mPosition.z, true)
                                       : -1;
        if (mTrainSound >= 0)
            AttachSound(mTrainSound);
    }

    // a saved siren file plays only from the program's own devices
    mSirenSoundFile = protolookup::IsAcceptedPrototypePath(r.sirenFile) ? r.sirenFile : BLWString();
    mSavedIntA = r.savedIntA;
    if (copying)
        mBaseSlot = r.baseSlot;
    else
        SetBaseSlot(r.baseSlot);
    mStartObjectId = r.startObjectId;
    mHomePosition = r.homePosition;
    mHomeRotation = r.homeRotation;
    mStartDelay = r.startDelay;
    mReturnDelay = r.returnDelay;
    mStayAtStart = r.stayAtStart ? 1 : 0;
    mSavedByteD = r.transportWreck ? 1 : 0;
}

// ---- Network delta

int32_t EVehicle::NetWriteDelta(EArchive* stream, int32_t mode)
{
    EVehicle* copy = EActor::AsVehicle(GetNetCopy());
    // without a copy every field reads unchanged
    const bool hasCopy = copy != nullptr && copy != this;
    EVehicle* c = hasCopy ? copy : this;

    const bool destroyed = mDestroyed != c->mDestroyed;
    const bool numSeats = mNumSeats != c->mNumSeats;
    const bool seats = mSeats != c->mSeats;
    const bool numPlaces = mNumTransportPlaces != c->mNumTransportPlaces;
    const bool places = mTransportPlaces != c->mTransportPlaces;
    const float energyGap = std::fabs(mEnergy - c->mEnergy);
    const bool energy = mEnergy != c->mEnergy;
    const bool maxEnergy = mMaxEnergy != c->mMaxEnergy;
    const bool fireIntensity = std::fabs(mFireIntensity - c->mFireIntensity) > kFireIntensityTolerance;
    const bool carFire = mCarFireActive != c->mCarFireActive;
    const bool lightsOff = mLightsOff != c->mLightsOff;
    const bool incident = mIncidentVehicle != c->mIncidentVehicle;
    const bool rocking = mRocking != c->mRocking;
    const bool siren = mSirenSound != c->mSirenSound;
    const bool driver = !(mDriverName == c->mDriverName);
    const bool wagons = mWagons.size() != c->mWagons.size();
    const bool fireObject = hasCopy && IdOf(mFireObject) != c->mSentFireObjectId;
    const bool slot = mBaseSlot != c->mBaseSlot;

    if (mode == 0)
    {
        int32_t answer = EGenericObject::NetWriteDelta(stream, 0);
        if (mEquipment != nullptr)
            answer = std::max(answer, mEquipment->WriteNetworkState(stream, 0));
        if (destroyed || numSeats || seats || numPlaces || places || maxEnergy || carFire || lightsOff ||
            incident || rocking || driver || wagons || fireObject || slot || energyGap > kEnergyUrgent)
            return 2;
        if (energy || fireIntensity || siren)
            answer = std::max(answer, 1);
        return answer;
    }

    int32_t result = EGenericObject::NetWriteDelta(stream, mode);
    const bool full = mode == 1;
    // the mark of a field; answers whether the value follows
    const auto mark = [&](bool changed)
    {
        NetDeltaCountField(changed);
        stream->WriteBool(changed);
        if (changed)
        {
            result = std::max(result, 1);
            SetNetRoundsWaited(0);
        }
        return changed;
    };

    if (mark(destroyed))
    {
        stream->WriteBool(mDestroyed != 0);
        c->mDestroyed = mDestroyed;
    }
    if (mEquipment != nullptr)
        result = std::max(result, mEquipment->WriteNetworkState(stream, mode));
    if (mark(numSeats))
    {
        stream->WriteInt(mNumSeats);
        c->mNumSeats = mNumSeats;
    }
    if (mark(seats) && full)
    {
        WriteIdList(stream, mSeats);
        c->mSeats = mSeats;
    }
    if (mark(numPlaces))
    {
        stream->WriteInt(mNumTransportPlaces);
        c->mNumTransportPlaces = mNumTransportPlaces;
    }
    if (mark(places) && full)
    {
        WriteIdList(stream, mTransportPlaces);
        c->mTransportPlaces = mTransportPlaces;
    }
    if (mark(energy))
    {
        stream->WriteFloat(mEnergy);
        c->mEnergy = mEnergy;
    }
    if (mark(maxEnergy))
    {
        stream->WriteFloat(mMaxEnergy);
        c->mMaxEnergy = mMaxEnergy;
    }
    if (mark(fireIntensity))
    {
        stream->WriteFloat(mFireIntensity);
        c->mFireIntensity = mFireIntensity;
    }
    if (mark(carFire))
    {
        stream->WriteBool(mCarFireActive != 0);
        c->mCarFireActive = mCarFireActive;
    }
    if (mark(lightsOff))
    {
        stream->WriteBool(mLightsOff != 0);
        c->mLightsOff = mLightsOff;
    }
    if (mark(incident))
    {
        stream->WriteBool(mIncidentVehicle != 0);
        c->mIncidentVehicle = mIncidentVehicle;
    }
    if (mark(rocking))
    {
        stream->WriteBool(mRocking != 0);
        c->mRocking = mRocking;
    }
    if (mark(siren))
    {
        stream->WriteInt(mSirenSound);
        c->mSirenSound = mSirenSound;
    }
    if (mark(driver))
    {
        stream->WriteString(mDriverName);
        c->mDriverName = mDriverName;
    }
    if (mark(wagons) && full)
    {
        WriteWagons(stream, mWagons);
        c->mWagons = mWagons;
    }
    if (mark(fireObject) && full)
    {
        stream->WriteInt(IdOf(mFireObject));
        c->mSentFireObjectId = IdOf(mFireObject);
    }
    if (mark(slot))
    {
        stream->WriteInt(mBaseSlot);
        c->mBaseSlot = mBaseSlot;
    }
    return result;
}

void EVehicle::NetReadDelta(EArchive* stream)
{
    if (stream == nullptr)
        return;
    EGenericObject::NetReadDelta(stream);
    if (stream->HasReadFailed())
        return;
    const auto fail = [stream]() { stream->MarkReadFailed(); };
    saverecord::Reader in(stream);
    // a mark; false also when it could not be read
    const auto marked = [&in]()
    {
        bool changed = false;
        in.Bool(changed);
        return in.Ok() && changed;
    };
    // a seat or place count: never below 0
    const auto count = [&in](int32_t& value)
    {
        int32_t read = 0;
        in.Int(read);
        if (in.Ok() && read < 0)
            in.Fail();
        if (in.Ok())
            value = read;
    };

    // 1 destroyed
    if (marked())
    {
        bool destroyed = false;
        in.Bool(destroyed);
        if (!in.Ok())
            return fail();
        if (destroyed && mDestroyed == 0)
            BecomeWreck();
        else if (!destroyed)
            mDestroyed = 0;
    }
    if (!in.Ok())
        return fail();
    // 2 the equipment
    if (mEquipment != nullptr)
        mEquipment->ReadNetworkState(stream);
    if (stream->HasReadFailed())
        return;
    // 3-6 seats and places
    int32_t numSeats = mNumSeats;
    if (marked())
        count(numSeats);
    if (!in.Ok())
        return fail();
    mNumSeats = numSeats;
    if (marked() && !ReadIdList(in, mSeats))
        return fail();
    if (!in.Ok())
        return fail();
    int32_t numPlaces = mNumTransportPlaces;
    if (marked())
        count(numPlaces);
    if (!in.Ok())
        return fail();
    mNumTransportPlaces = numPlaces;
    if (marked() && !ReadIdList(in, mTransportPlaces))
        return fail();
    if (!in.Ok())
        return fail();
    // 7-9 energy and fire
    for (float* field : {&mEnergy, &mMaxEnergy, &mFireIntensity})
    {
        if (marked())
        {
            float value = 0.0f;
            in.Float(value);
            if (in.Ok())
                *field = value;
        }
        if (!in.Ok())
            return fail();
    }
    // 10-13 switches, each through its operation
    bool value = false;
    if (marked())
    {
        in.Bool(value);
        if (in.Ok())
            SetDefect(value);
    }
    if (!in.Ok())
        return fail();
    if (marked())
    {
        in.Bool(value);
        if (in.Ok())
            SetLightsOff(value);
    }
    if (!in.Ok())
        return fail();
    if (marked())
    {
        in.Bool(value);
        if (in.Ok())
            mIncidentVehicle = value ? 1 : 0;
    }
    if (!in.Ok())
        return fail();
    if (marked())
    {
        in.Bool(value);
        if (in.Ok())
        {
            if (value)
                StartRocking();
            else
                StopRocking();
        }
    }
    if (!in.Ok())
        return fail();
    // 14-15 siren and enclosed person
    if (marked())
    {
        int32_t handle = -1;
        in.Int(handle);
        if (in.Ok())
            mSirenSound = handle;
    }
    if (!in.Ok())
        return fail();
    if (marked())
    {
        BLWString name;
        in.Text(name);
        if (in.Ok())
            mDriverName = name;
    }
    if (!in.Ok())
        return fail();
    // 16-18 wagons, fire object, base slot
    if (marked() && !ReadWagons(in, mWagons))
        return fail();
    if (!in.Ok())
        return fail();
    if (marked())
    {
        int32_t id = -1;
        in.Int(id);
        if (in.Ok())
        {
            const EScene* scene = EScene::GetInstance();
            mFireObject = id >= 0 && scene != nullptr ? EActor::AsFireObject(scene->GetActor(id)) : nullptr;
        }
    }
    if (!in.Ok())
        return fail();
    if (marked())
    {
        int32_t slot = -1;
        in.Int(slot);
        if (in.Ok())
            SetBaseSlot(slot);
    }
    if (!in.Ok())
        return fail();
}
