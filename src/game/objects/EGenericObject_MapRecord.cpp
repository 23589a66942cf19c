// The generic object's map-file record, the remembered light states and the
// static flag's inputs that the record carries.
//
// Reading parses the whole record first, checking every count and length
// against the bytes left, and changes the object only once the record and
// its prototype (or the dummy that stands in for it) are known to be good.

#include "game/commands/ECommand.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/PrototypeLookup.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/EPrototypeFireChild.h"
#include "game/world/MapRecordIO.h"
#include "game/world/WorldBounds.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/FSDevice.h"
#include "platform/kit/KitMeshBuffer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

using maprecord::BytesLeft;
using maprecord::ReadByte;
using maprecord::ReadFloat;
using maprecord::ReadInt;
using maprecord::WriteByte;
using maprecord::WriteFloat;
using maprecord::WriteInt;

// WriteMapData writes this number ahead of the fields it governs, and ReadMapData refuses a record
// with a greater one. A new field needs a higher number here, a constant for its first version, a
// write at the end of WriteMapData and a gated read at the same place in ParseRecord.
constexpr int32_t kObjectMapVersion = 284;

// The first version of each field group.
constexpr int32_t kFirstWithHeightOffset = 257;
constexpr int32_t kFirstWithPrototype = 258;
constexpr int32_t kFirstWithChildren = 259;
constexpr int32_t kFirstWithStartAnimation = 260;
constexpr int32_t kFirstWithCommands = 261;
constexpr int32_t kFirstWithMatrix = 262;
constexpr int32_t kFirstWithHouse = 263;
constexpr int32_t kFirstWithBurnStage = 264;
constexpr int32_t kFirstWithDarkLights = 265;
constexpr int32_t kFirstWithTerrainClass = 266;
constexpr int32_t kFirstWithPhysicsDriven = 267;
constexpr int32_t kFirstWithFlags = 269;
// Versions 269 and 270 hold a flags word too, but ParseRecord replaces it with 0; from 271 on the
// stored value counts.
constexpr int32_t kFirstWithKeptFlags = 271;
constexpr int32_t kFirstWithCarrier = 272;
constexpr int32_t kFirstWithPrototypePhysics = 273;
// Compared with ==, not >=: the list stands in version 274 alone, and its values are read past and
// dropped.
constexpr int32_t kWithValueList = 274;
constexpr int32_t kFirstWithFireStates = 277;
constexpr int32_t kFirstWithOnlookers = 278;
constexpr int32_t kFirstWithLink = 279;
constexpr int32_t kFirstWithWideText = 280;
constexpr int32_t kFirstWithSecondLink = 281;
constexpr int32_t kFirstWithSavedByte = 282;
constexpr int32_t kFirstWithEffect = 283;

// A narrow or wide string holds at least its length and its terminator.
constexpr int64_t kMinNarrowBytes = 5;
constexpr int64_t kMinWideBytes = 6;
// A fire state: id, active, burning.
constexpr int64_t kFireStateBytes = 6;

// Both ends count: with 262 and 264 the versions 262, 263 and 264 all pass.
bool InRange(int32_t version, int32_t first, int32_t last)
{
    return version >= first && version <= last;
}

// Everything the record holds, as read.
struct ObjectMapRecord
{
    // The initial values below stand for fields that the record's version does not have.
    // ReadMapData tests the version again before it uses most of them, so that an older record
    // leaves the object's own value alone.
    int32_t version = 0;
    int32_t kind = 0;
    BLWString file;
    int32_t terrainClass = 0;
    kit::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 rotation;
    int32_t placement = 0;
    float heightOffset = 0.0f;
    std::vector<int32_t> childIds;
    // Used without a version test: an object from a record older than 260 gets "none" as its start
    // animation.
    BLString startAnimation{"none"};
    std::vector<BLString> commands;
    // Lights that are on, from versions 262 to 264. Later versions list the dark ones in
    // darkLights instead, so one record never fills both.
    std::vector<int32_t> litLights;
    int32_t houseId = -1;
    std::vector<int32_t> occupants;
    int32_t burnStage = 1;
    std::vector<int32_t> darkLights;
    uint8_t physicsDriven = 0;
    uint32_t flags = 0;
    int32_t carrierId = -1;
    uint8_t prototypePhysics = 1;
    BLString effect;
    // Child id, then the active byte and the burning byte, in the order they stand in the file.
    std::vector<std::pair<int32_t, std::pair<uint8_t, uint8_t>>> fireStates;
    uint8_t onlookers = 0;
    uint8_t hasLink = 0;
    BLWString linkName;
    uint8_t hasLink2 = 0;
    BLWString linkName2;
    uint8_t savedByteD = 0;
};

// A count of records of at least recordBytes each that the bytes left can
// hold.
bool ReadCount(BLFile* file, int64_t recordBytes, int32_t& count)
{
    int32_t read = 0;
    // The product is taken in 64 bits: a count of 1073741824 with 4 bytes each would wrap to 0 in
    // 32 bits and pass. With 10 bytes left, 2 ids are accepted and 3 are refused, since they need
    // 12. The count is read before BytesLeft is asked, so its own four bytes are already gone from
    // the sum.
    if (!ReadInt(file, read) || read < 0 || static_cast<int64_t>(read) * recordBytes > BytesLeft(file))
        return false;
    // Set on success only, so a refused count never reaches the caller.
    count = read;
    return true;
}

// The bytes left of a compressed map are only its header's claim: lists
// grow entry by entry with what really arrives, never by the count.
bool ReadIds(BLFile* file, std::vector<int32_t>& ids)
{
    int32_t count = 0;
    if (!ReadCount(file, 4, count))
        return false;
    ids.clear();
    for (int32_t k = 0; k < count; ++k)
    {
        int32_t id = 0;
        if (!ReadInt(file, id))
            return false;
        // A failure halfway leaves the ids read so far in the list. ParseRecord then fails as a
        // whole and ReadMapData throws the record away, so nobody uses them.
        ids.push_back(id);
    }
    return true;
}

bool ReadNarrow(BLFile* file, BLString& text)
{
    return ReadStringFromFile(file, text);
}

bool ReadText(BLFile* file, bool wide, BLWString& text)
{
    return maprecord::ReadName(file, wide, text);
}

// The part after the actor part; false on a short or damaged record.
bool ParseRecord(BLFile* file, int32_t version, ObjectMapRecord& r)
{
    // Fields carry no names or lengths of their own, so each one must be read or skipped exactly
    // where its version put it. One byte too many or too few shifts everything after it.
    r.version = version;
    const int32_t v = version;
    const bool wide = v >= kFirstWithWideText;
    if (v >= kFirstWithPrototype)
    {
        // The category is the directory string that WriteMapData puts between the kind and the
        // file name. It is read just to get past it; the prototype is looked up by file name and
        // kind.
        BLWString category;
        if (!ReadInt(file, r.kind) || !ReadText(file, wide, category) || !ReadText(file, wide, r.file))
            return false;
    }
    if (v >= kFirstWithTerrainClass && !ReadInt(file, r.terrainClass))
        return false;
    if (!maprecord::ReadXyz(file, r.position.x, r.position.y, r.position.z))
        return false;
    if (v >= kFirstWithMatrix)
    {
        // The elements come in the order of rotation.m, the same order in which WriteMapData walks
        // mRotation.m. Versions before 262 hold three angles, which are turned into a matrix below
        // so that the rest of the code deals with one form.
        for (float& value : r.rotation.m)
        {
            if (!ReadFloat(file, value))
                return false;
        }
    }
    else
    {
        float angles[3];
        if (!maprecord::ReadXyz(file, angles[0], angles[1], angles[2]))
            return false;
        r.rotation = kit::EulerToMatrix(angles[0], angles[1], angles[2]);
    }
    if (!ReadInt(file, r.placement))
        return false;
    if (v >= kFirstWithHeightOffset && !ReadFloat(file, r.heightOffset))
        return false;
    if (v >= kFirstWithChildren)
    {
        // WriteMapData puts a plain 0 after the child ids; it is consumed here and has no further
        // use.
        int32_t reserved = 0;
        if (!ReadIds(file, r.childIds) || !ReadInt(file, reserved))
            return false;
    }
    if (v >= kFirstWithStartAnimation && !ReadNarrow(file, r.startAnimation))
        return false;
    if (v >= kFirstWithCommands)
    {
        int32_t count = 0;
        if (!ReadCount(file, kMinNarrowBytes, count))
            return false;
        // The list grows by one name at a time, so a count that passed the check but is not backed
        // by data fails at the first missing name instead of reserving room for all of them.
        for (int32_t k = 0; k < count; ++k)
        {
            BLString name;
            if (!ReadNarrow(file, name))
                return false;
            r.commands.push_back(name);
        }
    }
    // These are the lit lights of versions 262 to 264. They stand before the house id, while the
    // dark lights of later versions stand after the burn stage.
    if (InRange(v, kFirstWithMatrix, kFirstWithBurnStage) && !ReadIds(file, r.litLights))
        return false;
    if (v >= kFirstWithHouse && (!ReadInt(file, r.houseId) || !ReadIds(file, r.occupants)))
        return false;
    if (v >= kFirstWithBurnStage && !ReadInt(file, r.burnStage))
        return false;
    if (v >= kFirstWithDarkLights && !ReadIds(file, r.darkLights))
        return false;
    if (v >= kFirstWithPhysicsDriven && !ReadByte(file, r.physicsDriven))
        return false;
    // Takes the bytes of fields that came and went: one in versions 268 to 276, and two more in
    // 270 to 275. A record of version 272, for example, has one before the flags and two after
    // them.
    uint8_t ignored = 0;
    if (InRange(v, 268, 276) && !ReadByte(file, ignored))
        return false;
    if (v >= kFirstWithFlags)
    {
        int32_t flags = 0;
        if (!ReadInt(file, flags))
            return false;
        // Yields 0 for versions 269 and 270. ReadMapData still assigns it for them, so such a
        // record clears the object's flags.
        r.flags = v >= kFirstWithKeptFlags ? static_cast<uint32_t>(flags) : 0u;
    }
    if (InRange(v, 270, 275) && (!ReadByte(file, ignored) || !ReadByte(file, ignored)))
        return false;
    if (v >= kFirstWithCarrier && !ReadInt(file, r.carrierId))
        return false;
    if (v >= kFirstWithPrototypePhysics && !ReadByte(file, r.prototypePhysics))
        return false;
    if (v >= kFirstWithEffect && !ReadNarrow(file, r.effect))
        return false;
    if (v == kWithValueList)
    {
        std::vector<int32_t> values;
        if (!ReadIds(file, values))
            return false;
    }
    if (v >= kFirstWithFireStates)
    {
        int32_t count = 0;
        if (!ReadCount(file, kFireStateBytes, count))
            return false;
        for (int32_t k = 0; k < count; ++k)
        {
            int32_t id = 0;
            uint8_t active = 0;
            uint8_t burning = 0;
            if (!ReadInt(file, id) || !ReadByte(file, active) || !ReadByte(file, burning))
                return false;
            r.fireStates.push_back({id, {active, burning}});
        }
    }
    if (v >= kFirstWithOnlookers && !ReadByte(file, r.onlookers))
        return false;
    // The name follows the byte even when the byte is 0, because WriteMapData writes both without
    // a condition.
    if (v >= kFirstWithLink && (!ReadByte(file, r.hasLink) || !ReadText(file, wide, r.linkName)))
        return false;
    // Always wide: this field begins with version 281, after the change to wide text in 280.
    if (v >= kFirstWithSecondLink && (!ReadByte(file, r.hasLink2) || !ReadText(file, true, r.linkName2)))
        return false;
    if (v >= kFirstWithSavedByte && !ReadByte(file, r.savedByteD))
        return false;
    return true;
}

} // namespace

// Writes the newest layout and no other, in the order in which ParseRecord reads it. The two must
// be changed together.
bool EGenericObject::WriteMapData(BLFile* file)
{
    if (!EActor::WriteMapData(file))
        return false;
    // an object standing in for a missing prototype keeps naming it
    const BLWString prototypeFile = !mMissingPrototypeFile.IsEmpty() ? mMissingPrototypeFile
                                    : mPrototype != nullptr          ? mPrototype->GetFileName()
                                                                     : BLWString(u"");
    WriteInt(file, kObjectMapVersion);
    // The kind is stored beside the file name so that ReadMapData can pick a dummy of the same
    // kind when the named prototype cannot be found.
    WriteInt(file, mPrototype != nullptr ? mPrototype->GetType() : 0);
    WriteWStringToFile(file, mPrototype != nullptr ? mPrototype->GetDirectory() : BLWString(u""));
    WriteWStringToFile(file, prototypeFile);
    WriteInt(file, mTerrainClass);
    maprecord::WriteXyz(file, mPosition.x, mPosition.y, mPosition.z);
    for (float value : mRotation.m)
        WriteFloat(file, value);
    WriteInt(file, mPlacement);
    WriteFloat(file, mHeightOffset);

    // Gathered first because the count must come before the ids. Disabled children are left out;
    // on reading, each listed id becomes an enabled entry, so an id that is absent means a child
    // that is off.
    std::vector<int32_t> children;
    for (const auto& [id, state] : mChildModels)
    {
        if (state.mEnabled)
            children.push_back(id);
    }
    WriteInt(file, static_cast<int32_t>(children.size()));
    for (int32_t id : children)
        WriteInt(file, id);
    // Fills the slot that ParseRecord reads as reserved. Leaving it out would shift every later
    // field.
    WriteInt(file, 0);
    WriteStringToFile(file, mCurrentAnimation != nullptr ? mCurrentAnimation->mName : BLString("none"));

    std::vector<BLString> commands;
    for (const CommandTable::Node* group = mCommands.First(); group != nullptr; group = mCommands.Next(group))
    {
        for (const CommandEntry& entry : group->mValue)
        {
            if (entry.mCommand != nullptr)
                commands.push_back(entry.mCommand->GetName());
        }
    }
    WriteInt(file, static_cast<int32_t>(commands.size()));
    for (const BLString& name : commands)
        WriteStringToFile(file, name);

    WriteInt(file, mHouseId);
    const EScene* scene = EScene::GetInstance();
    // Occupants whose actor is no longer in the scene are dropped, so that the map does not name
    // actors that are gone. Without a scene the list is written as empty, with a count of 0.
    std::vector<int32_t> occupants;
    for (int32_t id : mOccupantIds)
    {
        if (scene != nullptr && scene->GetActor(id) != nullptr)
            occupants.push_back(id);
    }
    WriteInt(file, static_cast<int32_t>(occupants.size()));
    for (int32_t id : occupants)
        WriteInt(file, id);
    WriteInt(file, mBurnStage);
    // Only the lights in state 0 are listed. On reading, CreateLights comes first and these ids
    // are then switched off, so the other lights keep the state that CreateLights gives them.
    std::vector<int32_t> dark;
    for (const auto& [id, state] : mLightStates)
    {
        if (state == 0)
            dark.push_back(id);
    }
    WriteInt(file, static_cast<int32_t>(dark.size()));
    for (int32_t id : dark)
        WriteInt(file, id);
    WriteByte(file, mPhysicsDriven ? 1 : 0);
    WriteInt(file, static_cast<int32_t>(mFlags));
    WriteInt(file, mCarrierId);
    WriteByte(file, mPrototypePhysics ? 1 : 0);
    WriteStringToFile(file, mEffectFile);

    // the fires that burn, and the ones switched off, are remembered
    mFireStates.clear();
    // Saving rebuilds mFireStates from the live fires, so this method changes the object. A fire
    // that is active and not burning is skipped, as that is the plain state. A switched off fire
    // is kept whatever its burning flag, and so is an active one that burns.
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr || (fire->IsActive() && !fire->IsFireBurning()))
            continue;
        mFireStates.emplace(fire->GetFireChildId(), std::make_pair(fire->IsActive(), fire->IsFireBurning()));
    }
    WriteInt(file, static_cast<int32_t>(mFireStates.size()));
    for (const auto& [id, state] : mFireStates)
    {
        WriteInt(file, id);
        WriteByte(file, state.first ? 1 : 0);
        WriteByte(file, state.second ? 1 : 0);
    }

    WriteByte(file, mOnlookersOnHurt ? 1 : 0);
    WriteByte(file, mHasLink ? 1 : 0);
    WriteWStringToFile(file, mLinkName);
    WriteByte(file, mHasLink2 ? 1 : 0);
    WriteWStringToFile(file, mLinkName2);
    WriteByte(file, mSavedByteD);
    return true;
}

bool EGenericObject::ReadMapData(BLFile* file)
{
    // the actor part is put back when the rest of the record is refused
    const int32_t oldType = mType;
    const int32_t oldId = mId;
    const BLWString oldName = mName;
    const kit::Vector oldMin = mBoxMin;
    const kit::Vector oldMax = mBoxMax;
    // Needed because EActor::ReadMapData writes straight into the object, before the version and
    // the rest of the record are known. Every refusal after that call must run this first, or the
    // object would keep the type, id, name and box of a rejected record.
    const auto restoreActor = [&]()
    {
        mType = oldType;
        mId = oldId;
        mName = oldName;
        mBoxMin = oldMin;
        mBoxMax = oldMax;
    };
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    if (!ReadInt(file, version))
    {
        restoreActor();
        return false;
    }
    // Older versions pass, and the version tests below deal with their missing fields. A newer one
    // has a layout that cannot be known here, so nothing after the number is read.
    if (version > kObjectMapVersion)
    {
        ConsolePrintf("?Invalid object version");
        restoreActor();
        return false;
    }
    ObjectMapRecord r;
    if (!ParseRecord(file, version, r))
    {
        ConsolePrintf("?Object record ends early or holds a bad count");
        restoreActor();
        return false;
    }

    // the prototype, or the dummy of its kind
    EPrototype* prototype = mPrototype;
    BLWString missing;
    if (version >= kFirstWithPrototype)
    {
        // If the file is found, missing stays empty. If a dummy takes its place, missing holds the
        // wanted name and goes into mMissingPrototypeFile, which WriteMapData writes instead of
        // the dummy's own name. Loading and saving a map therefore does not lose the reference.
        const BLWString requested = protolookup::WithCurrentExtension(r.file);
        prototype = protolookup::FindAcceptedPrototype(requested);
        if (prototype == nullptr)
        {
            prototype = protolookup::FindDummyPrototype(r.kind);
            if (prototype == nullptr)
            {
                restoreActor();
                return false;
            }
            missing = requested;
        }
    }

    // from here on nothing fails
    if (version >= kFirstWithPrototype)
    {
        mPrototype = prototype;
        mMissingPrototypeFile = missing;
        // The pointer cannot be null here: both lookups failing has already led to a refusal
        // above.
        mInGrid = prototype->mGridMember;
        UpdateKindMarkers();
    }
    if (version >= kFirstWithTerrainClass)
        mTerrainClass = r.terrainClass;
    // a position that is not a number, or lies beyond the world's reach,
    // puts the object above the map's centre
    if (!worldbounds::IsRecordPosition(r.position.x, r.position.y, r.position.z))
    {
        ConsolePrintf("Object with illegal position found! ID: %d", GetId());
        r.position = kit::Vector(0.0f, 0.0f, 800.0f);
        EScene* scene = EScene::GetInstance();
        if (IsEditorMode() && scene != nullptr)
            scene->AddToSelection(this, false);
    }
    // Position and rotation are set before the children, shadows and fires are handled, since all
    // of those are placed relative to them.
    mPosition = kit::Vector(r.position.x, r.position.y, r.position.z, 1.0f);
    mRotation = r.rotation;
    mPlacement = r.placement;
    if (version >= kFirstWithHeightOffset)
        mHeightOffset = r.heightOffset;
    mPlacementDirty = true;
    // Emptied so that no state from before the read mixes with the record's states, which are
    // added further down.
    mFireStates.clear();

    if (version >= kFirstWithChildren)
    {
        // Ids that the prototype does not have, and ids that already have an entry, are passed
        // over. A repeated id in the record therefore has no effect.
        for (int32_t id : r.childIds)
        {
            if (mPrototype != nullptr && mPrototype->FindChildById(id) != nullptr &&
                mChildModels.find(id) == mChildModels.end())
                mChildModels.emplace(id, NewChildState(id, true));
        }
        // In a game, false lets UpdateChildList spawn the children that are objects of their own.
        // Setting it to true right after the call keeps later updates from spawning them a second
        // time.
        mSeparateChildrenMade = false;
        UpdateChildModels();
        mSeparateChildrenMade = true;
    }
    mStartAnimation = r.startAnimation;
    if (version >= kFirstWithCommands)
    {
        // A differing number of commands is only reported; the names that the record does hold are
        // assigned all the same.
        const size_t expected = mPrototype != nullptr ? mPrototype->GetCommands().size() : 0;
        if (r.commands.size() != expected)
            ConsolePrintf("assert(numCommands == GetPrototype()->GetCommands().GetSize())");
        for (const BLString& name : r.commands)
            AssignCommand(name, 1);
    }
    // The lights are made before any stored state is applied. Take lights 1, 2 and 3 with 2 dark:
    // a record of version 262 to 264 lists 1 and 3, so all are switched off and those two on. From
    // 265 it lists 2, which is switched off alone.
    CreateLights();
    if (InRange(version, kFirstWithMatrix, kFirstWithBurnStage))
    {
        SwitchAllLightsOff();
        for (int32_t id : r.litLights)
            SetLightState(id, 1);
    }
    if (version >= kFirstWithHouse)
    {
        mHouseId = r.houseId;
        // Added to the list rather than replacing it, because UpdateChildModels above may already
        // have entered spawned children as occupants. The search keeps an id from standing there
        // twice.
        for (int32_t id : r.occupants)
        {
            if (std::find(mOccupantIds.begin(), mOccupantIds.end(), id) == mOccupantIds.end())
                mOccupantIds.push_back(id);
        }
    }
    if (version >= kFirstWithBurnStage)
        mBurnStage = r.burnStage;
    if (version >= kFirstWithDarkLights)
    {
        for (int32_t id : r.darkLights)
            SetLightState(id, 0);
    }
    if (version >= kFirstWithPhysicsDriven)
    {
        mPhysicsDriven = r.physicsDriven != 0;
        // In the editor a physics-driven object does not keep placement 0. This comes after
        // mPlacement was taken from the record, or it would be overwritten.
        if (IsEditorMode() && mPhysicsDriven && mPlacement == 0)
            mPlacement = 5;
    }
    if (version >= kFirstWithFlags)
        mFlags = r.flags;

    EScene* scene = EScene::GetInstance();
    if (scene != nullptr && k7_fakeshadow.GetBool() && mPrototype != nullptr && mPrototype->mFakeShadow &&
        !mPrototype->IsParticle())
    {
        const float ground = scene->GetGrid().GetGroundHeight(
            kit::Vector(mPosition.x, mPosition.y, mPosition.z + 10.0f, 1.0f));
        const float h = mPosition.z - ground;
        // The factor is 1/128: the value is 1 on the ground, 0.5 at a height of 64 and 0 at 128.
        // Below the ground it exceeds 1.
        UpdateGroundShadow(1.0f - h * 0.0078125f);
        // Buried means deeper under the ground than the box is high. With a box 40 high, h = -50
        // hides both shadow quads and h = -30 leaves them visible. An empty box gives no height to
        // compare, so it never counts as buried.
        const bool buried = !IsBoxEmpty() && -h > mBoxMax.z - mBoxMin.z;
        for (const auto& shadow : {mShadowQuad, mShadowQuad2})
        {
            if (shadow != nullptr)
                shadow->SetVisibleBitmask(buried ? 0u : 0xFFFFFFFFu);
        }
    }

    if (version >= kFirstWithCarrier)
        mCarrierId = r.carrierId;
    if (version >= kFirstWithPrototypePhysics)
        mPrototypePhysics = r.prototypePhysics != 0;
    if (version >= kFirstWithEffect)
        mEffectFile = r.effect;
    // Needs no version test, as the list is empty below version 277. It must come before the fire
    // objects are handled, because both branches below look their state up in mFireStates.
    for (const auto& [id, state] : r.fireStates)
        mFireStates.emplace(id, std::make_pair(state.first != 0, state.second != 0));
    if (version >= kFirstWithOnlookers)
        mOnlookersOnHurt = r.onlookers != 0;
    if (version >= kFirstWithLink)
    {
        mHasLink = r.hasLink != 0;
        mLinkName = r.linkName;
    }
    if (version >= kFirstWithSecondLink)
    {
        mHasLink2 = r.hasLink2 != 0;
        mLinkName2 = r.linkName2;
    }

    // An object read from a map has no fire objects yet (the model loading
    // leaves them to this record while a map loads): they are made here from
    // the prototype, with the stored states, before the object registers.
    if (mPrototype != nullptr && mPrototype->GetFireChildren().size() != mFireObjects.size())
        RebuildFireObjects();
    else
    {
        // Reached when the number of fires already matches, or when there is no prototype. The
        // existing fires are kept, moved to their place on the object and given the stored state;
        // a fire without a stored state is left as it is.
        for (EActor* actor : mFireObjects)
        {
            EFireObject* fire = EActor::AsFireObject(actor);
            if (fire == nullptr)
                continue;
            const EPrototypeFireChild* d =
                mPrototype != nullptr ? mPrototype->FindFireChildById(fire->GetFireChildId()) : nullptr;
            if (d != nullptr)
                fire->SetTransform(mRotation * d->mPosition + mPosition, mRotation);
            const auto state = mFireStates.find(fire->GetFireChildId());
            if (state != mFireStates.end())
            {
                fire->SetActive(state->second.first);
                // A fire is lit only when it is active as well, so a stored pair of inactive and
                // burning stays unlit.
                if (state->second.first && state->second.second)
                    fire->Ignite();
            }
        }
    }
    if (version >= kFirstWithSavedByte)
        mSavedByteD = r.savedByteD;
    return true;
}
