// The person's three stored forms: the map chunk "Person", the save-game
// state (also the network shadow copy) and the network delta, each after the
// generic object's own part, with the role's part at its fixed place.
//
// Readers check every count and length against what remains before they
// allocate, take the values into locals and change the person once a block
// arrived whole. The role is read in the middle of each form by the role
// object that SetRole made, so a record that breaks after the role leaves a
// changed person: its loader discards it.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/objects/PrototypeLookup.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/EGroundSpots.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLSplitPath.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/FSDevice.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMemory.h"
#include "render/GameEntities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{

using maprecord::ArchiveComplete;
using maprecord::BytesLeft;
using maprecord::ReadBool;
using maprecord::ReadFloat;
using maprecord::ReadInt;

// WriteMapData stores this number and ReadMapData refuses a higher one, while lower ones are still
// read. A new chunk field therefore needs a higher number here and a first-version constant that
// its read is tested against.
constexpr int32_t kPersonMapVersion = 269;
// The first chunk version of each field group.
constexpr int32_t kFirstWithoutLegacyText = 257;
// Chunks of exactly this version keep life, damage and path fields as plain values without index
// pairs, so ReadMapData tests for equality. An older chunk such as 256 has neither this block nor
// the later one, and the person keeps the values it already had.
constexpr int32_t kOldLayoutVersion = 258;
// From this version on, the chunk holds counted index and value pairs followed by the role's own
// record.
constexpr int32_t kFirstWithFields = 259;
constexpr int32_t kFirstWithEquipment = 260;
constexpr int32_t kFirstWithMessagePool = 261;
constexpr int32_t kFirstWithAnimalRoleData = 262;
constexpr int32_t kFirstWithRoleVersion = 263;
constexpr int32_t kFirstWithJumpCount = 264;
constexpr int32_t kFirstWithAirborneCount = 265;
// Versions below a constant simply lack its field. A chunk of version 266, for example, has the
// jump and airborne counts and wide paths, but no keep-position byte, no house, and still the
// second block of contamination pairs.
constexpr int32_t kFirstWithWidePaths = 266;
constexpr int32_t kFirstWithKeepPosition = 267;
constexpr int32_t kFirstWithoutSecondPairs = 268;
constexpr int32_t kFirstWithHouse = 269;

// These two sizes must match the person's mContaminated and mResistance arrays: whole arrays are
// copied in both directions with std::copy, which checks no bounds.
constexpr int32_t kContaminationKinds = 3;
constexpr int32_t kResistanceKinds = 8;

// The chunk's life, damage and path fields, read whole before the person
// takes them (both layouts hold the same fields).
struct ChunkLifeFields
{
    int32_t lifeState = 0;
    float energy = 0.0f;
    float life = 0.0f;
    int32_t injuryKind = 0;
    uint8_t contaminated[kContaminationKinds] = {};
    float resistance[kResistanceKinds] = {};
    // The order is life loss, contamination damage, heal, the same in the chunk, in ApplyTo and in
    // the save-game record.
    float rates[3] = {};
    uint8_t bloodSpots = 0;
    BLWString pathName;
    BLWString escapePathName;

    // Assigns the values without any of their effects. The icon and statistics of a contamination
    // come only later in ReadMapData, when it calls Contaminate for each nonzero entry.
    void ApplyTo(EPerson& person) const
    {
        person.mLifeState = lifeState;
        person.mEnergy = energy;
        person.mLife = life;
        person.mInjuryKind = injuryKind;
        std::copy(std::begin(contaminated), std::end(contaminated), person.mContaminated);
        std::copy(std::begin(resistance), std::end(resistance), person.mResistance);
        person.mLifeLossRate = rates[0];
        person.mContaminationDamageRate = rates[1];
        person.mHealRate = rates[2];
        // The chunk stores a byte and any nonzero value counts as true.
        person.mLeavesBloodSpots = bloodSpots != 0;
        person.mPathName = pathName;
        person.mEscapePathName = escapePathName;
    }
};
// A contamination pair: index and byte; a resistance pair: index and float.
constexpr int64_t kContaminationPairBytes = 5;
constexpr int64_t kResistancePairBytes = 8;
// A danger entry: strength, direction, type and source.
constexpr int64_t kDangerBytes = 24;
// A blood spot under a person injured in the map.
constexpr float kMapBloodSpotSize = 32.0f;
constexpr float kMapBloodSpotLifetime = 60.0f;

// ---- Raw map values

bool ReadU32(BLFile* file, uint32_t& value)
{
    // The bits are kept as they are, so a stored -1 becomes 4294967295. As a pair count that would
    // need over 20 GB, and ReadPairCount turns it down.
    int32_t raw = 0;
    if (!maprecord::ReadInt(file, raw))
        return false;
    value = static_cast<uint32_t>(raw);
    return true;
}

// Skips exactly n bytes that the file still holds.
bool SkipBytes(BLFile* file, int64_t n)
{
    std::vector<uint8_t> dropped;
    // The length is compared with the bytes left first, so the buffer is never asked for more than
    // the file can deliver.
    return n <= BytesLeft(file) && maprecord::ReadBytes(file, n, dropped);
}

// A count of pairs of pairBytes each (times blocks) that the file can hold.
bool ReadPairCount(BLFile* file, int64_t pairBytes, int64_t blocks, uint32_t& count)
{
    uint32_t read = 0;
    // The product is formed in 64 bits, so a huge count cannot wrap round to a small size. With 3
    // contamination pairs of 5 bytes in 2 blocks, at least 30 bytes must remain. On failure count
    // keeps its earlier value.
    if (!ReadU32(file, read) || static_cast<int64_t>(read) * pairBytes * blocks > BytesLeft(file))
        return false;
    count = read;
    return true;
}

bool ReadPathName(BLFile* file, bool wide, BLWString& name)
{
    // Chunks from version 266 on hold wide names, which is also what WriteMapData stores; earlier
    // ones hold narrow names.
    return maprecord::ReadName(file, wide, name);
}

// ---- Archive values

bool ReadFlag(EArchive* archive, uint8_t& value)
{
    // Reads into a local bool, so the field stays untouched on failure and otherwise holds exactly
    // 0 or 1. Comparisons such as idle == 1 in NetReadDelta rely on that.
    bool read = false;
    if (!ReadBool(archive, read))
        return false;
    value = read ? 1 : 0;
    return true;
}

bool ReadByteValue(EArchive* archive, uint8_t& value)
{
    // The value is complete only if the archive reports exactly one byte taken.
    return ArchiveComplete(archive->TakeUChar(&value), 1);
}

bool ReadVec(EArchive* archive, kit::Vector& value)
{
    // Only x, y and z are in the archive. The w of the vector passed in is kept, so callers start
    // from the member's present value rather than from a blank vector.
    float xyz[3] = {value.x, value.y, value.z};
    if (!maprecord::ReadVector(archive, xyz))
        return false;
    value = kit::Vector(xyz[0], xyz[1], xyz[2], value.w);
    return true;
}

// A whole text, an empty one included; false (value unchanged) for one that
// could not be read.
template <typename String>
bool ReadText(EArchive* archive, String& value)
{
    String read;
    saverecord::Reader reader(archive);
    // The text alone cannot tell an empty string from a failed read, so the reader's state is
    // asked afterwards.
    reader.Text(read);
    if (!reader.Ok())
        return false;
    value = read;
    return true;
}

// Whether count records of at least minBytes each fit what the archive
// still holds: a file archive its bytes left, a memory archive (no file) its
// size in bits, which bounds what remains.
bool CountFits(EArchive* archive, int32_t count, int64_t minBytes)
{
    if (count < 0)
        return false;
    // Widened before multiplying: the largest count times 24 bytes is about 51 billion, which
    // overflows 32 bits.
    const int64_t need = static_cast<int64_t>(count) * minBytes;
    if (archive->GetFileSize() > 0)
        return need <= archive->GetBytesLeft();
    // The size is in bits, hence the factor 8: 10 dangers of 24 bytes need 1920 bits. It covers
    // the whole archive and not just the unread rest, so this is an upper bound, and the reads in
    // the loop still have to be checked one by one.
    return need * 8 <= static_cast<int64_t>(archive->GetSize());
}

// ---- Helpers

EScene* Scene()
{
    return EScene::GetInstance();
}

bool MakingShadowCopy()
{
    // Without a scene no copy is being built, and the record is then read as that of a live
    // person.
    const EScene* scene = Scene();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

// A new role of the type for the person, nothing else changed; null for a
// type outside 1..5.
std::unique_ptr<PersonRoleInfo> MakeRole(EPerson* person, int32_t type)
{
    // Used for the network copy, which must get a role object of the right class without the
    // effects that SetRole has on a person. The caller owns the result and has to test it for
    // null.
    switch (type)
    {
    case kPersonRoleCivilian:
        return std::make_unique<PersonRoleCivilian>(person, 0);
    case kPersonRoleSquad:
        return std::make_unique<PersonRoleSquad>(person, 0);
    case kPersonRoleGangster:
        return std::make_unique<PersonRoleGangster>(person);
    // Drowning has no class of its own here: the base role carries the type number.
    case kPersonRoleDrowning:
        return std::make_unique<PersonRoleInfo>(person, kPersonRoleDrowning);
    case kPersonRoleAnimal:
        return std::make_unique<PersonRoleAnimal>(person);
    default:
        return nullptr;
    }
}

} // namespace

// ---- The danger record

bool PersonDanger::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The order is strength, direction, type, source, and SerializeFrom reads it back the same
    // way. Together they take 4 + 12 + 4 + 4 = 24 bytes, the size that kDangerBytes uses to check
    // a danger count.
    archive->PutFloat(mStrength);
    saverecord::WriteVector(archive, mDirection);
    archive->PutInt(mType);
    archive->PutInt(mSourceId);
    return true;
}

// Takes all four values into locals first, so a danger whose record breaks off stays exactly as it
// was.
bool PersonDanger::SerializeFrom(EArchive* archive)
{
    float strength = 0.0f;
    kit::Vector direction = mDirection;
    int32_t type = 0;
    int32_t source = -1;
    if (archive == nullptr || !ReadFloat(archive, strength) || !ReadVec(archive, direction) ||
        !ReadInt(archive, type) || !ReadInt(archive, source))
        return false;
    mStrength = strength;
    mDirection = direction;
    mType = type;
    mSourceId = source;
    return true;
}

// ---- Names

bool EPerson::GetInjuredVariantFile(const BLWString& file, BLWString& out)
{
    // Puts "injured.k7p" in place of the extension: a name part "medic" becomes "medicinjured.k7p"
    // in the same folder. It returns false and leaves out unchanged if the name already ends in
    // "injured" or the result is not an accepted prototype path. The caller then keeps the
    // prototype it has.
    const BLWSplitPath parts(file);
    const int32_t n = parts.mName.Length();
    // Without this test a second call would append the word again. The length is checked first
    // because a name shorter than 7 characters cannot hold it; case does not matter.
    if (n >= 7 && parts.mName.Right(7).EqualsNoCase(u"injured"))
        return false;
    // a path without a folder keeps its device in the name part
    const BLWString device = parts.mDirectory.IsEmpty() ? BLWString() : parts.mDevice;
    const BLWString variant = device + parts.mDirectory + parts.mName + BLWString(u"injured.k7p");
    if (!protolookup::IsAcceptedPrototypePath(variant))
        return false;
    out = variant;
    return true;
}

// Accepts only relative paths that stay below their starting folder. Empty names, a leading
// separator, a colon anywhere and a part that is exactly two dots are refused. Whether the file
// exists is not looked at, and callers handle the empty name, which means no weapon, before
// asking.
bool EPerson::IsAcceptedWeaponName(const BLWString& name)
{
    const char16_t* text = name.GetText();
    if (text == nullptr || text[0] == 0 || text[0] == u'/' || text[0] == u'\\')
        return false;
    // each part between separators: no device and no way up
    int32_t start = 0;
    const int32_t n = name.Length();
    // Runs one step past the last character and treats the end as a separator, so the last part is
    // tested like the others.
    for (int32_t k = 0; k <= n; ++k)
    {
        const char16_t c = k < n ? text[k] : u'/';
        if (c == u':')
            return false;
        if (c != u'/' && c != u'\\')
            continue;
        // In "a/../b" the second slash is at k = 4 with start = 2, the part is two dots long, and
        // the name is refused. A name like "a..b" passes, because its only part has four
        // characters.
        if (k - start == 2 && text[start] == u'.' && text[start + 1] == u'.')
            return false;
        start = k + 1;
    }
    return true;
}

// ---- Map chunk

bool EPerson::WriteMapData(BLFile* file)
{
    // Writes the current chunk version only. The order of the writes must stay that of
    // ReadMapData's branch for version 259 and later, since apart from the counted pairs nothing
    // in the chunk says which field comes next. After a false return the file may hold part of a
    // chunk.
    if (!EGenericObject::WriteMapData(file))
        return false;
    using maprecord::WriteByte;
    using maprecord::WriteFloat;
    using maprecord::WriteInt;
    bool ok = WriteInt(file, kPersonMapVersion) && WriteInt(file, mEquipment) && WriteInt(file, mLifeState) &&
              WriteFloat(file, mEnergy) && WriteFloat(file, mLife) && WriteInt(file, mInjuryKind) &&
              WriteInt(file, kContaminationKinds);
    // Each value goes out with its index, so a reader that knows fewer or more kinds can still
    // match them up. Once a write fails, ok ends the loop.
    for (int32_t k = 0; ok && k < kContaminationKinds; ++k)
        ok = WriteInt(file, k) && WriteByte(file, mContaminated[k]);
    ok = ok && WriteInt(file, kResistanceKinds);
    for (int32_t k = 0; ok && k < kResistanceKinds; ++k)
        ok = WriteInt(file, k) && WriteFloat(file, mResistance[k]);
    ok = ok && WriteFloat(file, mLifeLossRate) && WriteFloat(file, mContaminationDamageRate) &&
         WriteFloat(file, mHealRate) && WriteByte(file, mLeavesBloodSpots ? 1 : 0) &&
         WriteWStringToFile(file, mPathName) && WriteWStringToFile(file, mEscapePathName) &&
         WriteInt(file, static_cast<int32_t>(kPersonRoleInfoVersion)) && WriteInt(file, GetRoleType());
    // The role type has just been written, and the role's own record must follow it directly,
    // because the reader creates the role from that type and lets it read on from there. A person
    // without a role cannot be stored.
    if (!ok || mRole == nullptr || !mRole->WriteMapData(file))
        return false;
    return WriteByte(file, mUseDefaultMessagePool) && WriteStringToFile(file, mMessagePool) &&
           WriteInt(file, mJumpCount) && WriteInt(file, mAirborneCount) && WriteByte(file, mKeepPosition) &&
           WriteInt(file, mHouseRef);
}

// Reads every chunk version up to the current one and then puts the person into the running scene.
// The second half depends on the first: registration, equipment, fire material, contaminations and
// trace box all use the fields, model and role read before them. False means that the person may
// be partly changed.
bool EPerson::ReadMapData(BLFile* file)
{
    using maprecord::ReadByte;
    using maprecord::ReadFloat;
    using maprecord::ReadInt;
    // 1. the generic chunk
    if (!EGenericObject::ReadMapData(file))
        return false;
    // Asked here, before the role is set, so it reflects the commands the person has right after
    // its generic part.
    mMayDive = HasCommand(BLString("Dive"));

    // 2. the version
    int32_t version = 0;
    // The version belongs to the person's part and is separate from anything the generic chunk
    // stores.
    if (!ReadInt(file, version))
        return false;
    if (version > kPersonMapVersion)
    {
        ConsolePrintf("?Invalid person version.");
        return false;
    }
    const int32_t v = version;
    // 3. a legacy text
    if (v < kFirstWithoutLegacyText)
    {
        // The text has to be consumed although it is not used, or every later read would start at
        // the wrong byte.
        BLString dropped;
        if (!ReadStringFromFile(file, dropped))
            return false;
    }
    // 4. the equipment, taken at the end
    int32_t heldEquipment = 0;
    // Chunks before version 260 carry no equipment, and the 0 is then handed to SetEquipment near
    // the end.
    if (v >= kFirstWithEquipment && !ReadInt(file, heldEquipment))
        return false;

    // 5. the older layout; its role data is dropped
    if (v == kOldLayoutVersion)
    {
        ChunkLifeFields f;
        int32_t roleType = 0;
        bool ok = ReadInt(file, f.lifeState) && ReadFloat(file, f.energy) && ReadFloat(file, f.life) &&
                  ReadInt(file, f.injuryKind);
        for (uint8_t& value : f.contaminated)
            ok = ok && ReadByte(file, value);
        // Three bytes between the contaminations and the resistances are passed over, so that the
        // first resistance is read from its proper place.
        ok = ok && SkipBytes(file, 3);
        for (float& value : f.resistance)
            ok = ok && ReadFloat(file, value);
        for (float& value : f.rates)
            ok = ok && ReadFloat(file, value);
        ok = ok && ReadByte(file, f.bloodSpots) && ReadPathName(file, false, f.pathName) &&
             ReadPathName(file, false, f.escapePathName) && ReadInt(file, roleType);
        // The role data is not interpreted here, but its length depends on the type: 16 bytes for
        // civilians and squad, 40 for gangsters, 12 for anything else. It must be skipped exactly,
        // as the reader stands on this person's last bytes of the old layout.
        const int64_t roleBytes = roleType == kPersonRoleCivilian || roleType == kPersonRoleSquad ? 16
                                  : roleType == kPersonRoleGangster                               ? 40
                                                                                                  : 12;
        if (!ok || !SkipBytes(file, roleBytes))
            return false;
        // Applied only after the role bytes could be skipped too, so a truncated old chunk leaves
        // these fields alone.
        f.ApplyTo(*this);
    }

    // 6. the model
    LoadModel(static_cast<const char*>(nullptr));

    // 7. the fields of 259 and later, with the role
    if (v >= kFirstWithFields)
    {
        ChunkLifeFields f;
        // The person's present values serve as defaults, because the chunk may name fewer kinds
        // than exist. A kind without a pair in the chunk keeps its value when ApplyTo copies the
        // arrays back.
        std::copy(std::begin(mContaminated), std::end(mContaminated), f.contaminated);
        std::copy(std::begin(mResistance), std::end(mResistance), f.resistance);
        if (!ReadInt(file, f.lifeState) || !ReadFloat(file, f.energy) || !ReadFloat(file, f.life) ||
            !ReadInt(file, f.injuryKind))
            return false;
        // pairs whose index the reader does not know are read and dropped
        uint32_t count = 0;
        // Before version 268 the contamination pairs came twice under a single count. Both blocks
        // must be read, but only the first is used: with version 267 and a count of 3, 30 bytes
        // are consumed and the last 15 dropped.
        const int64_t blocks = v < kFirstWithoutSecondPairs ? 2 : 1;
        if (!ReadPairCount(file, kContaminationPairBytes, blocks, count))
            return false;
        for (int64_t block = 0; block < blocks; ++block)
        {
            for (uint32_t k = 0; k < count; ++k)
            {
                uint32_t index = 0;
                uint8_t value = 0;
                if (!ReadU32(file, index) || !ReadByte(file, value))
                    return false;
                // With three kinds, index 2 is stored and index 3 is dropped. If an index occurs
                // twice in the first block, the later value wins.
                if (block == 0 && index < static_cast<uint32_t>(kContaminationKinds))
                    f.contaminated[index] = value;
            }
        }
        // The count variable is used again, this time for the resistances, which have one block in
        // every version.
        if (!ReadPairCount(file, kResistancePairBytes, 1, count))
            return false;
        for (uint32_t k = 0; k < count; ++k)
        {
            uint32_t index = 0;
            float value = 0.0f;
            if (!ReadU32(file, index) || !ReadFloat(file, value))
                return false;
            if (index < static_cast<uint32_t>(kResistanceKinds))
                f.resistance[index] = value;
        }
        // Stays 0 for chunks before version 263, and the role's reader receives that 0 as its
        // version.
        uint32_t roleVersion = 0;
        int32_t roleType = 0;
        const bool widePaths = v >= kFirstWithWidePaths;
        if (!ReadFloat(file, f.rates[0]) || !ReadFloat(file, f.rates[1]) || !ReadFloat(file, f.rates[2]) ||
            !ReadByte(file, f.bloodSpots) || !ReadPathName(file, widePaths, f.pathName) ||
            !ReadPathName(file, widePaths, f.escapePathName) ||
            (v >= kFirstWithRoleVersion && !ReadU32(file, roleVersion)) || !ReadInt(file, roleType))
            return false;
        // Tested before anything is applied or a role made, so a bad type leaves the person's life
        // and path fields as they were.
        if (roleType < kPersonRoleCivilian || roleType > kPersonRoleAnimal)
        {
            ConsolePrintf("?Invalid person role type %d.", roleType);
            return false;
        }
        f.ApplyTo(*this);

        SetRole(roleType, true);
        // What follows in the file was written by a role of this type. If SetRole has not produced
        // it, no other role could read those bytes correctly.
        if (GetRoleType() != roleType)
            return false;
        // Animals in chunks of versions 259 to 261 have a single escape mode byte in place of a
        // role record, so the role's own reader must not be called for them.
        if (IsAnimal() && v < kFirstWithAnimalRoleData)
        {
            uint8_t escapeMode = 0;
            if (!ReadByte(file, escapeMode))
                return false;
            mRole->mEscapeMode = escapeMode;
        }
        else if (!mRole->ReadMapData(file, roleVersion))
        {
            return false;
        }

        // The present values are the defaults for fields that the version lacks. All five are
        // assigned together after the last read, so a chunk that breaks off in between changes
        // none of them.
        uint8_t useDefaultPool = mUseDefaultMessagePool;
        BLString messagePool = mMessagePool;
        int32_t jumpCount = mJumpCount;
        int32_t airborneCount = mAirborneCount;
        uint8_t keepPosition = mKeepPosition;
        if (v >= kFirstWithMessagePool &&
            (!ReadByte(file, useDefaultPool) || !ReadStringFromFile(file, messagePool)))
            return false;
        // Each field has its own first version, and the tests follow the order in the file. A
        // version 264 chunk, for instance, supplies the jump count and leaves the airborne count
        // and the keep-position byte at their defaults.
        if ((v >= kFirstWithJumpCount && !ReadInt(file, jumpCount)) ||
            (v >= kFirstWithAirborneCount && !ReadInt(file, airborneCount)) ||
            (v >= kFirstWithKeepPosition && !ReadByte(file, keepPosition)))
            return false;
        mUseDefaultMessagePool = useDefaultPool;
        mMessagePool = messagePool;
        mJumpCount = jumpCount;
        mAirborneCount = airborneCount;
        mKeepPosition = keepPosition;
    }

    // 8. the house, resolved once every actor of the map is in
    if (v >= kFirstWithHouse)
    {
        // Only the identifier is kept, in mMapHouseId and not in mHouseRef, since the house itself
        // may not be loaded yet.
        int32_t houseId = -1;
        if (!ReadInt(file, houseId))
            return false;
        mMapHouseId = houseId;
    }

    // 9. flying animals
    if (IsAnimal() && mRole->IsFlyingAnimalBehaviour())
        ++mAirborneCount;

    // 10. registration: the scene must hand back this very person
    if (!RegisterSelf())
        return false;

    // 11. the equipment
    ReleaseHeldEntity(mEquipmentEntity);
    // Cleared so that SetEquipment starts from a person without equipment. It runs after
    // RegisterSelf, so the person is already known to the scene when the held object is set up.
    mEquipment = 0;
    SetEquipment(heldEquipment);

    // 12. the gender
    if (GetPrototype() == nullptr)
        mGender = "noGender";
    else if (const EPersonPrototype* source = AsPersonPrototype(GetPrototype()))
        mGender = PersonGenderName(source->mGender);

    // 13. a blood spot under a person injured in the map
    EScene* scene = Scene();
    // All conditions must hold: the person leaves spots, is visible, is injured or worse, and was
    // hurt by a kind of damage between fire and blow. The injury kinds are compared as a range, so
    // the order of that enumeration matters here.
    if (mLeavesBloodSpots && !IsHidden() && mLifeState >= kPersonInjured && mInjuryKind >= kDamageFire &&
        mInjuryKind <= kDamageBlow && scene != nullptr)
    {
        // The spot is placed before it is handed over with AddBloodSpot. Nothing in this method
        // keeps or deletes it afterwards.
        auto* spot = new EBloodSpot();
        spot->Place(this, GetPosition(), kMapBloodSpotSize, kMapBloodSpotLifetime, IsEditorMode());
        scene->AddBloodSpot(spot);
    }

    // 14. the own fire object's material
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && mFireObject != nullptr)
    {
        const EPersonPrototype* source = AsPersonPrototype(GetPrototype());
        // A person without a person prototype, or whose prototype names no material, burns as
        // "Standard".
        const char* material = source != nullptr && source->mMaterial.GetText() != nullptr
                                   ? source->mMaterial.GetText()
                                   : "Standard";
        mFireObject->SetMaterial(material);
        // The material's heat resistance replaces the fire resistance read from the chunk. This
        // has to come after ApplyTo, and if the material has no record the chunk's value stays.
        if (const EMaterial* record = mFireObject->GetMaterialRecord())
            mResistance[kDamageFire] = record->mHeatResistance;
    }

    // 15. the contaminations again, with their icon and statistics
    for (int32_t k = 0; k < kContaminationKinds; ++k)
    {
        // ApplyTo has already set the bytes, but only Contaminate brings in what belongs to them.
        if (mContaminated[k] != 0)
            Contaminate(k);
    }

    // 16. gangsters may be shot
    if (IsGangster())
        SetFlags(kObjectFlagShootable);
    else
        ClearFlags(kObjectFlagShootable);

    // 17. the campaign's upgrade level of the unit
    if (game != nullptr && GetPrototype() != nullptr)
    {
        // Set to 0 first, so a person whose prototype is not in the unit catalogue, or who is
        // loaded without campaign progress, ends at level 0 and not at some earlier value.
        mUpgradeLevel = 0;
        const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
        const PersonnelUnit* unit = catalogue != nullptr
                                        ? catalogue->FindPersonnelByPrototype(GetPrototype()->GetFileName())
                                        : nullptr;
        const ECampaignProgress* progress = ECampaignProgress::GetInstance();
        // A unit without an identifier is looked up under an empty text, because the raw pointer
        // may be null.
        if (unit != nullptr && progress != nullptr)
            mUpgradeLevel =
                progress->GetUnitLevel(unit->mId.GetText() != nullptr ? unit->mId.GetText() : u"");
    }

    // 18. onlookers gather when the person is hurt
    mOnlookersOnHurt = true;
    // A person loaded in any state other than healthy gets the lying trace box at once, since no
    // injury event will take place to set it.
    if (mLifeState != kPersonHealthy)
        SetLyingTraceBox(false);
    return true;
}

// ---- Save-game state

bool EPerson::SerializeTo(EArchive* archive)
{
    // Both conditions are tested before the first value is written, so a person without a role
    // leaves nothing in the archive.
    if (archive == nullptr || mRole == nullptr)
        return false;
    // These two values stand before the generic part, and SerializeFrom reads them there before it
    // calls the base class. The record carries no version or field marks of its own, so any change
    // of order or type here has to be made in the reader as well.
    archive->PutInt(mEquipment);
    archive->PutInt(mReserved2);
    if (!EGenericObject::SerializeTo(archive))
        return false;
    archive->PutInt(mLifeState);
    archive->PutFloat(mEnergy);
    archive->PutFloat(mMaxEnergy);
    archive->PutFloat(mLife);
    archive->PutFloat(mMaxLife);
    archive->PutInt(mInjuryKind);
    for (uint8_t contaminated : mContaminated)
        archive->PutBool(contaminated != 0);
    for (float resistance : mResistance)
        archive->PutFloat(resistance);
    archive->PutFloat(mLifeLossRate);
    archive->PutFloat(mContaminationDamageRate);
    archive->PutFloat(mHealRate);
    archive->PutBool(mLeavesBloodSpots);
    // The type goes before the role's state, because the reader must first create a role of that
    // type to read the rest.
    archive->PutInt(GetRoleType());
    if (!mRole->SerializeTo(archive))
        return false;
    // Objects are stored by identifier, with -1 for none. The reader looks the fire object up
    // again in its scene.
    archive->PutInt(mFireObject != nullptr ? mFireObject->GetId() : -1);
    archive->WriteString(mPathName);
    archive->WriteString(mEscapePathName);
    archive->PutBool(mCarried != 0);
    archive->PutBool(mUnderTreatment != 0);
    archive->PutFloat(mSoundTimer);
    archive->PutFloat(mSoundInterval);
    archive->PutInt(mVehicleId);
    archive->PutInt(mHouseRef);
    archive->PutBool(mBloodSpotPlaced != 0);
    archive->PutInt(mLinkedVehicleId);
    archive->WriteString(mGender);
    saverecord::WriteVector(archive, mFleeDirection);
    archive->PutFloat(mFleeStrength);
    // The count comes first so the reader can compare it with the remaining size before it builds
    // the list.
    archive->PutInt(static_cast<int32_t>(mDangers.size()));
    for (PersonDanger& danger : mDangers)
    {
        if (!danger.SerializeTo(archive))
            return false;
    }
    archive->PutInt(mAvoidanceFlags);
    archive->PutInt(mFleeMode);
    archive->PutBool(mUseDefaultMessagePool != 0);
    archive->WriteString(mMessagePool);
    archive->PutBool(mFoundByDog != 0);
    archive->PutBool(mCollapsing != 0);
    archive->WriteString(mWeaponModelName);
    archive->PutBool(mStunned != 0);
    archive->PutFloat(mStunnedUntil);
    archive->PutBool(mClassified != 0);
    archive->PutInt(mCarrierPersonId);
    archive->PutFloat(mIdleOffset);
    // The reader takes these four flags as one array in this order: rescue dog mark, idle playing,
    // treated, treated2.
    archive->PutBool(mRescueDogMark != 0);
    archive->PutBool(mIdlePlaying != 0);
    archive->PutBool(mTreated != 0);
    archive->PutBool(mTreated2 != 0);
    archive->PutFloat(mIdleTimer);
    archive->PutFloat(mFleeEnergyThreshold);
    archive->PutInt(mUpgradeLevel);
    archive->PutInt(mCulpritId);
    archive->PutBool(mReservedFlag != 0);
    archive->PutInt(mJumpCount);
    archive->PutInt(mAirborneCount);
    // Another group that is read as an array: keep position, suppressed escape icon, has messages.
    archive->PutBool(mKeepPosition != 0);
    archive->PutBool(mEscapeIconSuppressed != 0);
    archive->PutBool(mHasMessages != 0);
    archive->PutInt(mFollowedPersonId);
    // Only whether the icon exists is stored. A live person builds it anew on loading.
    archive->PutBool(mSpecialContaminationIcon != nullptr);
    return true;
}

// Restores a live person from a save or fills the network shadow copy, both from the same bytes.
// For a copy the steps that reach into the scene are left out: it owns no fire object, holds no
// weapon or equipment entities and shows no icon. False may leave the person partly changed.
bool EPerson::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    EScene* scene = Scene();
    const bool copying = MakingShadowCopy();

    // 1-2, the equipment held until the end
    int32_t heldEquipment = 0;
    int32_t reserved2 = 0;
    if (!ReadInt(archive, heldEquipment) || !ReadInt(archive, reserved2))
        return false;
    if (!EGenericObject::SerializeFrom(archive))
        return false;
    mReserved2 = reserved2;
    // The held equipment is applied at the very end, after role, prototype and weapon are settled.
    // Until then the person counts as having none.
    mEquipment = 0;

    {
        int32_t lifeState = 0;
        float values[4] = {};
        int32_t injuryKind = 0;
        uint8_t contaminated[kContaminationKinds] = {};
        float resistance[kResistanceKinds] = {};
        float rates[3] = {};
        bool bloodSpots = false;
        // Every later read is joined with ok, so the first failure stops all further reading and
        // the check after the chain is enough.
        bool ok = ReadInt(archive, lifeState);
        for (float& value : values)
            ok = ok && ReadFloat(archive, value);
        ok = ok && ReadInt(archive, injuryKind);
        for (uint8_t& value : contaminated)
            ok = ok && ReadFlag(archive, value);
        for (float& value : resistance)
            ok = ok && ReadFloat(archive, value);
        for (float& value : rates)
            ok = ok && ReadFloat(archive, value);
        ok = ok && ReadBool(archive, bloodSpots);
        if (!ok)
            return false;
        mLifeState = lifeState;
        mEnergy = values[0];
        mMaxEnergy = values[1];
        mLife = values[2];
        mMaxLife = values[3];
        mInjuryKind = injuryKind;
        std::copy(std::begin(contaminated), std::end(contaminated), mContaminated);
        std::copy(std::begin(resistance), std::end(resistance), mResistance);
        mLifeLossRate = rates[0];
        mContaminationDamageRate = rates[1];
        mHealRate = rates[2];
        mLeavesBloodSpots = bloodSpots;
    }

    // 11-12, the role under the scene's restoring flag
    int32_t roleType = 0;
    if (!ReadInt(archive, roleType))
        return false;
    if (roleType < kPersonRoleCivilian || roleType > kPersonRoleAnimal)
    {
        ConsolePrintf("?Invalid person role type %d.", roleType);
        return false;
    }
    // The role has to exist before its state can be read, and the type is compared afterwards so
    // that the state is not given to a role of another class.
    SetRole(roleType, false);
    if (GetRoleType() != roleType || !mRole->SerializeFrom(archive))
        return false;

    // the rest into locals
    int32_t fireId = -1;
    BLWString pathName;
    BLWString escapePathName;
    uint8_t carried = 0;
    uint8_t underTreatment = 0;
    float soundTimer = 0.0f;
    float soundInterval = 0.0f;
    int32_t vehicleId = -1;
    int32_t houseId = -1;
    uint8_t bloodSpotPlaced = 0;
    int32_t linkedVehicleId = -1;
    BLString gender;
    kit::Vector fleeDirection = mFleeDirection;
    float fleeStrength = 0.0f;
    int32_t dangerCount = 0;
    // Evaluated from left to right, so the order of this condition is the order of the record. It
    // must mirror SerializeTo from the fire object up to the danger count.
    if (!ReadInt(archive, fireId) || !ReadText(archive, pathName) || !ReadText(archive, escapePathName) ||
        !ReadFlag(archive, carried) || !ReadFlag(archive, underTreatment) ||
        !ReadFloat(archive, soundTimer) || !ReadFloat(archive, soundInterval) ||
        !ReadInt(archive, vehicleId) || !ReadInt(archive, houseId) || !ReadFlag(archive, bloodSpotPlaced) ||
        !ReadInt(archive, linkedVehicleId) || !ReadText(archive, gender) ||
        !ReadVec(archive, fleeDirection) || !ReadFloat(archive, fleeStrength) ||
        !ReadInt(archive, dangerCount))
        return false;
    // Refuses negative counts and counts that cannot fit before a single entry is made. A count of
    // 0 passes and leaves the person with an empty list.
    if (!CountFits(archive, dangerCount, kDangerBytes))
    {
        ConsolePrintf("?Person %d: %d dangers do not fit the record", GetId(), dangerCount);
        return false;
    }
    std::vector<PersonDanger> dangers;
    for (int32_t k = 0; k < dangerCount; ++k)
    {
        PersonDanger danger;
        if (!danger.SerializeFrom(archive))
            return false;
        dangers.push_back(danger);
    }
    int32_t avoidanceFlags = 0;
    int32_t fleeMode = 0;
    uint8_t useDefaultPool = 0;
    BLString messagePool;
    uint8_t foundByDog = 0;
    uint8_t collapsing = 0;
    BLWString weapon;
    uint8_t stunned = 0;
    float stunnedUntil = 0.0f;
    uint8_t classified = 0;
    int32_t carrierPersonId = -1;
    float idleOffset = 0.0f;
    uint8_t flags4[4] = {};
    float idleTimer = 0.0f;
    float fleeEnergyThreshold = 0.0f;
    int32_t upgradeLevel = 0;
    int32_t culpritId = -1;
    uint8_t reservedFlag = 0;
    int32_t jumpCount = 0;
    int32_t airborneCount = 0;
    uint8_t flags3[3] = {};
    int32_t followedPersonId = -1;
    bool specialIcon = false;
    bool ok =
        ReadInt(archive, avoidanceFlags) && ReadInt(archive, fleeMode) && ReadFlag(archive, useDefaultPool) &&
        ReadText(archive, messagePool) && ReadFlag(archive, foundByDog) && ReadFlag(archive, collapsing) &&
        ReadText(archive, weapon) && ReadFlag(archive, stunned) && ReadFloat(archive, stunnedUntil) &&
        ReadFlag(archive, classified) && ReadInt(archive, carrierPersonId) && ReadFloat(archive, idleOffset);
    // The array is filled in the order in which SerializeTo writes the flags, and its elements are
    // given to their members by index further down.
    for (uint8_t& value : flags4)
        ok = ok && ReadFlag(archive, value);
    ok = ok && ReadFloat(archive, idleTimer) && ReadFloat(archive, fleeEnergyThreshold) &&
         ReadInt(archive, upgradeLevel) && ReadInt(archive, culpritId) && ReadFlag(archive, reservedFlag) &&
         ReadInt(archive, jumpCount) && ReadInt(archive, airborneCount);
    for (uint8_t& value : flags3)
        ok = ok && ReadFlag(archive, value);
    ok = ok && ReadInt(archive, followedPersonId) && ReadBool(archive, specialIcon);
    // The last read that can fail. After this only an unusable fire object still ends the load
    // with false, and that is tested before any of the locals are assigned.
    if (!ok)
        return false;

    // the own fire object: a live person takes only a fire object that
    // exists and that no other object owns
    EFireObject* fire = fireId >= 0 && scene != nullptr ? scene->GetFireObject(fireId) : nullptr;
    // An object without an owner, or one that already names this person, is accepted. Taking one
    // that belongs to somebody else would leave two persons pointing at the same fire object. A
    // copy skips the test as it takes no ownership.
    if (!copying && fireId >= 0 &&
        (fire == nullptr || (fire->GetOwner() != nullptr && fire->GetOwner() != this)))
    {
        ConsolePrintf("?Person %d: fire object %d is missing or belongs to another object", GetId(), fireId);
        return false;
    }

    // 3. a paramedic carrying a patient walks with the stretcher
    if (!copying && GetPrototype() != nullptr && PrototypeHasAnimation(BLString("paramedicput")) &&
        mCarriedPersonId != -1)
    {
        BLWString variant;
        // If the prototype is already the injured variant, or no accepted variant can be formed,
        // the call returns false and the prototype stays.
        if (GetInjuredVariantFile(GetPrototype()->GetFileName(), variant))
            ChangePrototype(variant);
    }

    // 4. the fire object
    if (copying)
    {
        // the copy only remembers which fire object was sent; it owns none
        mSentFireObjectId =
            IsMatchRunningGameType(RunningGame() != nullptr ? RunningGame()->GetGameType() : 0)
                ? -1
                : (fire != nullptr ? fireId : -1);
    }
    else
    {
        // The fire object the person had before loading is destroyed unless the record names that
        // very one, in which case it is simply kept.
        if (mFireObject != nullptr && mFireObject != fire && scene != nullptr)
        {
            EFireObject* old = mFireObject;
            // The pointer is cleared before the object is destroyed, so the person never refers to
            // a fire object that is being taken down.
            mFireObject = nullptr;
            scene->DestroyActor(old);
        }
        mFireObject = fire;
        if (fire != nullptr)
        {
            // Owner and heat receiver are two separate links back to the person, and both are
            // needed. NetReadDelta releases both when it gives a fire object up.
            fire->SetOwner(this);
            fire->SetHeatReceiver(this);
        }
    }

    mPathName = pathName;
    mEscapePathName = escapePathName;
    mCarried = carried;
    mUnderTreatment = underTreatment;
    mSoundTimer = soundTimer;
    mSoundInterval = soundInterval;
    // 5. the vehicle and the house by identifier
    mVehicleId =
        vehicleId >= 0 && scene != nullptr && scene->GetVehicle(vehicleId) != nullptr ? vehicleId : -1;
    // An identifier that finds nothing in the scene becomes -1, so later code does not hold on to
    // a house that is not there. The linked vehicle below is taken as stored, without such a
    // lookup.
    mHouseRef = houseId >= 0 && scene != nullptr && scene->GetOpenHouse(houseId) != nullptr ? houseId : -1;
    mBloodSpotPlaced = bloodSpotPlaced;
    mLinkedVehicleId = linkedVehicleId;
    mGender = gender;
    mFleeDirection = fleeDirection;
    mFleeStrength = fleeStrength;
    // 6. the dangers and the avoidance flags
    mDangers = std::move(dangers);
    mAvoidanceFlags = avoidanceFlags;
    mFleeMode = fleeMode;
    mUseDefaultMessagePool = useDefaultPool;
    mMessagePool = messagePool;
    mFoundByDog = foundByDog;
    mCollapsing = collapsing;
    // 7. the weapon
    ReleaseHeldEntity(mWeaponEntity);
    // Cleared first, so a refused name leaves the person without a weapon while the load goes on.
    // SetWeapon gets the name for a live person, whereas a copy stores the bare text for
    // NetWriteDelta to compare with.
    mWeaponModelName = BLWString();
    if (!weapon.IsEmpty() && !IsAcceptedWeaponName(weapon))
        ConsolePrintf("!Person %d: weapon model %s is not taken", GetId(), weapon.ToNarrow().GetText());
    else if (copying)
        mWeaponModelName = weapon;
    else if (!weapon.IsEmpty())
        SetWeapon(weapon);
    mStunned = stunned;
    mStunnedUntil = stunnedUntil;
    mClassified = classified;
    mCarrierPersonId = carrierPersonId;
    mIdleOffset = idleOffset;
    mRescueDogMark = flags4[0];
    mIdlePlaying = flags4[1];
    mTreated = flags4[2];
    mTreated2 = flags4[3];
    mIdleTimer = idleTimer;
    mFleeEnergyThreshold = fleeEnergyThreshold;
    mUpgradeLevel = upgradeLevel;
    mCulpritId = culpritId;
    mReservedFlag = reservedFlag;
    // 8. the contaminations with their icon; the lying trace box
    if (!copying)
    {
        // The bytes were assigned far above; this adds their effects, which a copy must not cause.
        for (int32_t k = 0; k < kContaminationKinds; ++k)
        {
            if (mContaminated[k] != 0)
                Contaminate(k);
        }
        if (mLifeState >= kPersonInjured)
            SetLyingTraceBox(false);
    }
    mJumpCount = jumpCount;
    mAirborneCount = airborneCount;
    mKeepPosition = flags3[0];
    mEscapeIconSuppressed = flags3[1];
    mHasMessages = flags3[2];
    // 9. a suppressed escape icon goes
    if (mEscapeIconSuppressed != 0)
        mEscapeIcon.reset();
    mFollowedPersonId = followedPersonId;
    // 10. the special contamination icon (a copy shows none)
    if (specialIcon && !copying)
        ShowSpecialContaminationIcon(true);
    else
        mSpecialContaminationIcon.reset();

    // 1. the equipment again (a copy only keeps the value)
    ReleaseHeldEntity(mEquipmentEntity);
    // Reset again directly before the final value is set, so that nothing done since the start of
    // the load counts as equipment already held.
    mEquipment = 0;
    if (copying)
        mEquipment = heldEquipment;
    else
        SetEquipment(heldEquipment);
    // a walking or running person walks or runs on, in the prototype it
    // now has
    if (!copying)
        ResumeLoadedMoveAnimation();
    return true;
}

// ---- Network delta

int32_t EPerson::NetWriteDelta(EArchive* stream, int32_t mode)
{
    // Compares the person with its network copy, which holds what was last sent. Mode 0 only
    // answers how urgent an update is, from 0 for nothing up to at least 2 for urgent. Other modes
    // write the delta to the stream and bring the copy up to date with what went out.
    EPerson* copy = EActor::AsPerson(GetNetCopy());
    // The fire object is compared by identifier, with -1 for none, because the copy has no fire
    // object and only remembers the number.
    const int32_t fireId = mFireObject != nullptr ? mFireObject->GetId() : -1;

    // energy and life: beyond 5 minor, beyond 20 or on reaching below 0.1
    // urgent
    const auto level = [](float now, float sent)
    {
        // Measured against the value last sent, so small steps add up: from 50 to 46 is not sent,
        // and a further step to 44 makes 6 and counts as minor.
        const float moved = std::fabs(now - sent);
        // The inequality keeps a person resting at 0 from being urgent for ever: 3 to 0 gives 2,
        // but once 0 has been sent the answer is 0.
        if (moved > 20.0f || (now != sent && now < 0.1f))
            return 2;
        return moved > 5.0f ? 1 : 0;
    };
    bool contaminationChanged = false;
    if (copy != nullptr)
    {
        for (int32_t k = 0; k < kContaminationKinds; ++k)
            contaminationChanged = contaminationChanged || mContaminated[k] != copy->mContaminated[k];
    }
    // Without a copy there is nothing to compare with, so every change flag is false and no item
    // dereferences the null copy.
    const bool has = copy != nullptr;
    const bool vehicle = has && mVehicleId != copy->mVehicleId;
    const bool carried = has && mCarried != copy->mCarried;
    const bool lifeState = has && mLifeState != copy->mLifeState;
    const bool underTreatment = has && mUnderTreatment != copy->mUnderTreatment;
    const bool treated = has && mTreated != copy->mTreated;
    const bool treated2 = has && mTreated2 != copy->mTreated2;
    const bool classified = has && mClassified != copy->mClassified;
    const bool equipment = has && mEquipment != copy->mEquipment;
    const bool idle = has && mIdlePlaying != copy->mIdlePlaying;
    const bool weapon = has && !(mWeaponModelName == copy->mWeaponModelName);
    const bool fleeMode = has && mFleeMode != copy->mFleeMode;
    const bool injuryKind = has && mInjuryKind != copy->mInjuryKind;
    const int32_t energyLevel = has ? level(mEnergy, copy->mEnergy) : 0;
    const int32_t lifeLevel = has ? level(mLife, copy->mLife) : 0;
    const bool roleType = has && GetRoleType() != copy->GetRoleType();
    const bool repairTarget = has && mRepairTargetId != copy->mRepairTargetId;
    const bool patient = has && mPatientId != copy->mPatientId;
    const bool fireObject = has && fireId != copy->mSentFireObjectId;
    const bool aiming = has && mAiming != copy->mAiming;
    const bool followed = has && mFollowedPersonId != copy->mFollowedPersonId;

    if (mode == 0)
    {
        // The person's answer is the highest among the generic part, its own items and the role.
        // It can only rise from here.
        int32_t answer = EGenericObject::NetWriteDelta(stream, 0);
        const auto raise = [&answer](bool changed, int32_t priority)
        {
            if (changed)
                answer = std::max(answer, priority);
        };
        raise(vehicle || carried || lifeState || underTreatment || treated || treated2 || classified ||
                  equipment,
              2);
        // These changes are minor on their own and can wait, unlike the groups around them.
        raise(idle || weapon || contaminationChanged, 1);
        raise(fleeMode || injuryKind || roleType || repairTarget || patient || fireObject || aiming ||
                  followed,
              2);
        // The levels are already priorities of 0, 1 or 2 and need no translation.
        answer = std::max({answer, energyLevel, lifeLevel});
        if (mRole != nullptr)
            answer = std::max(answer, mRole->WriteNetworkState(stream, 0));
        return answer;
    }

    int32_t result = 0;
    const auto sent = [this, &result]()
    {
        // Called for each changed item, it makes the result at least 1 and starts the waiting
        // count again.
        result = std::max(result, 1);
        mNetRoundsWaited = 0;
    };
    // an item whose value (and the copy's) goes only with mode 1
    const auto modeOneInt = [&](bool changed, int32_t value, int32_t* copyField)
    {
        // The change bit goes out whether or not there is a change. In any mode but 1 the value is
        // held back and the copy stays as it is, so the same difference is found again in a later
        // round. A null copyField is never followed, because changed is then false.
        stream->WriteBool(changed);
        if (!changed)
            return;
        if (mode == 1)
        {
            stream->WriteInt(value);
            *copyField = value;
        }
        sent();
    };
    const auto flag = [&](bool changed, uint8_t value, uint8_t* copyField)
    {
        stream->WriteBool(changed);
        if (!changed)
            return;
        // Flags go out in every writing mode, and the copy takes the value at the same moment.
        stream->WriteBool(value != 0);
        *copyField = value;
        sent();
    };
    const auto plainInt = [&](bool changed, int32_t value, int32_t* copyField)
    {
        stream->WriteBool(changed);
        if (!changed)
            return;
        stream->WriteInt(value);
        *copyField = value;
        sent();
    };
    const auto level5 = [&](int32_t changeLevel, float value, float* copyField)
    {
        // The level decides only whether to send. The value itself is written in full and not as a
        // difference, so rounding cannot pile up at the receiver.
        stream->WriteBool(changeLevel > 0);
        if (changeLevel == 0)
            return;
        stream->WriteFloat(value);
        *copyField = value;
        sent();
    };

    // From here the order of the items is the format: vehicle, carried flag, the generic part,
    // then the person's other items and the role last. NetReadDelta must go through them in the
    // same order.
    modeOneInt(vehicle, mVehicleId, has ? &copy->mVehicleId : nullptr);
    flag(carried, mCarried, has ? &copy->mCarried : nullptr);
    result = std::max(result, EGenericObject::NetWriteDelta(stream, mode));
    stream->WriteBool(lifeState);
    if (lifeState)
    {
        if (mode == 1)
        {
            // Sent as one byte, so life states have to stay within 0 to 255.
            stream->WriteUChar(static_cast<uint8_t>(mLifeState));
            copy->mLifeState = mLifeState;
        }
        sent();
    }
    flag(underTreatment, mUnderTreatment, has ? &copy->mUnderTreatment : nullptr);
    flag(treated, mTreated, has ? &copy->mTreated : nullptr);
    flag(treated2, mTreated2, has ? &copy->mTreated2 : nullptr);
    flag(classified, mClassified, has ? &copy->mClassified : nullptr);
    modeOneInt(equipment, mEquipment, has ? &copy->mEquipment : nullptr);
    flag(idle, mIdlePlaying, has ? &copy->mIdlePlaying : nullptr);
    stream->WriteBool(weapon);
    if (weapon)
    {
        // An empty name is sent too; it tells the receiver to take the weapon away.
        stream->WriteString(mWeaponModelName);
        copy->mWeaponModelName = mWeaponModelName;
        sent();
    }
    stream->WriteBool(contaminationChanged);
    if (contaminationChanged)
    {
        if (mode == 1)
        {
            // If one kind has changed, all three flags are sent, because the single change bit
            // does not say which.
            for (int32_t k = 0; k < kContaminationKinds; ++k)
            {
                stream->WriteBool(mContaminated[k] != 0);
                copy->mContaminated[k] = mContaminated[k];
            }
        }
        sent();
    }
    modeOneInt(fleeMode, mFleeMode, has ? &copy->mFleeMode : nullptr);
    modeOneInt(injuryKind, mInjuryKind, has ? &copy->mInjuryKind : nullptr);
    level5(energyLevel, mEnergy, has ? &copy->mEnergy : nullptr);
    level5(lifeLevel, mLife, has ? &copy->mLife : nullptr);
    stream->WriteBool(roleType);
    if (roleType)
    {
        if (mode == 1)
        {
            stream->WriteUChar(static_cast<uint8_t>(GetRoleType()));
            // the copy takes a role of the type and nothing else: a role
            // change's effects (damage, commands) belong to the person
            if (std::unique_ptr<PersonRoleInfo> role = MakeRole(copy, GetRoleType()))
                copy->mRole = std::move(role);
        }
        sent();
    }
    plainInt(repairTarget, mRepairTargetId, has ? &copy->mRepairTargetId : nullptr);
    plainInt(patient, mPatientId, has ? &copy->mPatientId : nullptr);
    modeOneInt(fireObject, fireId, has ? &copy->mSentFireObjectId : nullptr);
    flag(aiming, mAiming, has ? &copy->mAiming : nullptr);
    plainInt(followed, mFollowedPersonId, has ? &copy->mFollowedPersonId : nullptr);
    // the role's state last
    if (mRole != nullptr)
        result = std::max(result, mRole->WriteNetworkState(stream, mode));
    else
        stream->WriteBool(false);
    return result;
}

// Takes a delta into a live person. Plain values are stored directly, while equipment, weapon,
// contaminations and role go through their methods so that their effects follow. A failed read
// stops at once and keeps what was already taken, since after it the position of later items is
// unknown.
void EPerson::NetReadDelta(EArchive* stream)
{
    if (stream == nullptr)
        return;
    EScene* scene = Scene();
    EPerson* copy = EActor::AsPerson(GetNetCopy());
    // every item: a change bit and, when set, its value; a read that fails
    // ends the delta where it broke
    bool changed = false;
    const auto item = [&]() { return ReadBool(stream, changed); };
    const auto storeFlag = [&](uint8_t& field)
    {
        if (!item())
            return false;
        // Returns false only for a failed read. An unchanged item is a success that leaves the
        // field alone, so these helpers can be chained with one test.
        return !changed || ReadFlag(stream, field);
    };
    const auto storeInt = [&](int32_t& field)
    {
        if (!item())
            return false;
        return !changed || ReadInt(stream, field);
    };
    const auto storeFloat = [&](float& field)
    {
        if (!item())
            return false;
        return !changed || ReadFloat(stream, field);
    };

    // 1. the vehicle
    if (!item())
        return;
    if (changed)
    {
        int32_t id = -1;
        if (!ReadInt(stream, id))
            return;
        // Every negative identifier is brought to -1, the one value that stands for no vehicle.
        mVehicleId = id >= 0 ? id : -1;
    }
    if (!storeFlag(mCarried))
        return;
    // The generic part sits between the carried flag and the life state, exactly where
    // NetWriteDelta puts it. It returns nothing, so a break in it can show here only through the
    // next read.
    EGenericObject::NetReadDelta(stream);
    // 4. the life state
    if (!item())
        return;
    if (changed)
    {
        uint8_t state = 0;
        if (!ReadByteValue(stream, state))
            return;
        mLifeState = state;
    }
    if (!storeFlag(mUnderTreatment) || !storeFlag(mTreated) || !storeFlag(mTreated2) ||
        !storeFlag(mClassified))
        return;
    // 9. the equipment
    if (!item())
        return;
    if (changed)
    {
        int32_t equipment = 0;
        if (!ReadInt(stream, equipment))
            return;
        SetEquipment(equipment);
    }
    // 10. the idle flag through the copy
    if (!item())
        return;
    if (changed)
    {
        uint8_t idle = 0;
        if (!ReadFlag(stream, idle))
            return;
        // The copy takes the received value as well, so the next NetWriteDelta does not see it as
        // a change of this side and send it back.
        if (copy != nullptr)
            copy->mIdlePlaying = idle;
        if (idle != mIdlePlaying)
        {
            // The animation starts only on a change from not idle to idle. A cleared flag is
            // stored without stopping anything here.
            if (idle == 1)
                PlayIdleAnimation();
            mIdlePlaying = idle;
        }
    }
    // 11. the weapon through the copy
    if (!item())
        return;
    if (changed)
    {
        BLWString name;
        if (!ReadText(stream, name))
            return;
        // A refused name has already been read from the stream, so the delta can go on with the
        // next item and the person keeps its present weapon.
        if (!name.IsEmpty() && !IsAcceptedWeaponName(name))
        {
            ConsolePrintf("!Person %d: weapon model %s is not taken", GetId(), name.ToNarrow().GetText());
        }
        else
        {
            if (copy != nullptr)
                copy->mWeaponModelName = name;
            // The same name again changes nothing, so the weapon is not removed and built anew.
            if (!(name == mWeaponModelName))
            {
                if (name.IsEmpty())
                    RemoveWeapon();
                else
                    SetWeapon(name);
            }
        }
    }
    // 12. the contaminations
    if (!item())
        return;
    if (changed)
    {
        uint8_t contaminated[kContaminationKinds] = {};
        // All flags are read before any is applied, so a delta that breaks off among them changes
        // no contamination.
        for (uint8_t& value : contaminated)
        {
            if (!ReadFlag(stream, value))
                return;
        }
        for (int32_t k = 0; k < kContaminationKinds; ++k)
        {
            // Compared as true or false, because a map chunk may have stored any nonzero byte.
            // Kinds whose state agrees are passed over, so their effects are not caused twice.
            if ((contaminated[k] != 0) == (mContaminated[k] != 0))
                continue;
            if (contaminated[k] != 0)
                Contaminate(k);
            else
                Decontaminate(k);
        }
    }
    if (!storeInt(mFleeMode) || !storeInt(mInjuryKind) || !storeFloat(mEnergy) || !storeFloat(mLife))
        return;
    // 17. the role type
    if (!item())
        return;
    if (changed)
    {
        uint8_t type = 0;
        if (!ReadByteValue(stream, type))
            return;
        // The person itself gets the full role change with its effects, whereas the sender only
        // swaps the role object in its copy. This comes before the role's state at the end, which
        // needs the new role to read it.
        SetRole(static_cast<int32_t>(type));
    }
    if (!storeInt(mRepairTargetId) || !storeInt(mPatientId))
        return;
    // 20. the fire object by identifier
    if (!item())
        return;
    if (changed)
    {
        int32_t id = -1;
        if (!ReadInt(stream, id))
            return;
        // A negative identifier or one unknown to the scene gives null, and the person then has no
        // fire object.
        EFireObject* fire = id >= 0 && scene != nullptr ? scene->GetFireObject(id) : nullptr;
        // a fire object given up keeps no link back to this person
        if (mFireObject != nullptr && mFireObject != fire)
        {
            // Each link is cleared only if it still names this person, so a fire object that has
            // since passed to another keeps its new owner and heat receiver. The object is let go
            // and not destroyed, unlike in SerializeFrom.
            if (mFireObject->GetOwner() == this)
                mFireObject->SetOwner(nullptr);
            if (mFireObject->GetHeatReceiver() == this)
                mFireObject->SetHeatReceiver(nullptr);
        }
        mFireObject = fire;
    }
    if (!storeFlag(mAiming) || !storeInt(mFollowedPersonId))
        return;
    // Read last, as it was written, by the role that the person has after a possible change above.
    if (mRole != nullptr)
        mRole->ReadNetworkState(stream);
}
