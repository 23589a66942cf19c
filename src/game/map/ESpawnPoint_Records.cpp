// The spawn point's map record and save record.

#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/objects/PrototypeLookup.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLSystemUtils.h"

namespace
{

// ReadMapData multiplies this by the entry count before it reads any entry: a count of 1000 needs
// at least 9000 bytes left. Being 64 bits wide, the product cannot overflow for a 32-bit count.
constexpr int64_t kMinMapEntryBytes = 9;  // a narrow text of no characters and a weight
constexpr int64_t kMinSaveEntryBytes = 8; // a text's length and a weight

// The scene's first path of that name; none for an empty name.
EPath* FindPathNamed(const BLWString& name)
{
    // The name must match exactly. The cast below relies on this map holding only actors of the
    // path kind.
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* paths = scene != nullptr ? scene->GetMapOfKind(kActorPath) : nullptr;
    if (paths == nullptr || name.IsEmpty())
        return nullptr;
    for (const EScene::ActorMap::Node* node = paths->First(); node != nullptr; node = paths->Next(node))
        if (node->mValue->GetName() == name)
            return static_cast<EPath*>(node->mValue);
    return nullptr;
}

// Both readers call this and then drop the entry, so a missing prototype shortens the list but
// does not fail the record.
void ReportMissingPrototype(const BLWString& file, const BLWString& point)
{
    ConsolePrintf("!Prototype \"%S\" used at spawnpoint \"%S\" not defined.", file.GetText(),
                  point.GetText());
}

} // namespace

bool ESpawnPoint::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // Paths go into the map by name, and ReadMapData finds them again by name. A path that is
    // unset or gone is written as an empty name.
    const EPath* standard = GetStandardPath();
    const EPath* escape = GetEscapePath();
    // The chain stops at the first failed write. Its order is the record's layout and must match
    // the reads in ReadMapData; the version precedes the point's own fields because it decides how
    // the names and the tail are read.
    if (!EActor::WriteMapData(file) || !WriteInt(file, kSpawnPointMapVersion) || !WriteInt(file, mCategory) ||
        !WriteFloat(file, mInterval) || !WriteFloat(file, mIntervalVariation) ||
        !WriteByte(file, mActive ? 1 : 0) || !WriteByte(file, mSpawnOnPath ? 1 : 0) ||
        !WriteWStringToFile(file, standard != nullptr ? standard->GetName() : BLWString()) ||
        !WriteWStringToFile(file, escape != nullptr ? escape->GetName() : BLWString()) ||
        !WriteXyz(file, mPosition.x, mPosition.y, mPosition.z) || !WriteFloat(file, mExtraDistance) ||
        !WriteInt(file, static_cast<int32_t>(mEntries.size())))
        return false;
    // Every entry must hold a prototype, since its file name is what identifies it in the record.
    for (const Entry& entry : mEntries)
        if (!WriteWStringToFile(file, entry.prototype->GetFileName()) || !WriteFloat(file, entry.weight))
            return false;
    // These two follow the entries because they exist only from versions 257 and 258 on; an older
    // record simply ends sooner.
    return WriteFloat(file, mInitialSpeed) && WriteInt(file, mCivilianBehaviour);
}

bool ESpawnPoint::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    // The base class read changes the actor's own fields, so they are kept here and put back if a
    // later part of the record fails.
    const MapRecordFields before = GetMapRecordFields();
    if (!EActor::ReadMapData(file))
        return false;
    // everything is read first: a damaged record fails the map and leaves
    // the spawn point as it was
    int32_t version = 0;
    int32_t category = mCategory;
    float interval = mInterval;
    float variation = mIntervalVariation;
    uint8_t active = mActive ? 1 : 0;
    uint8_t onPath = mSpawnOnPath ? 1 : 0;
    BLWString standardName;
    BLWString escapeName;
    kit::Vector position = mPosition;
    float extra = mExtraDistance;
    int32_t count = 0;
    // A record older than 257 has no speed and keeps the point's current one, while one older than
    // 258 gets behaviour 0.
    float speed = mInitialSpeed;
    int32_t behaviour = 0;
    bool ok = ReadInt(file, version) && ReadInt(file, category) && ReadFloat(file, interval) &&
              ReadFloat(file, variation) && ReadByte(file, active) && ReadByte(file, onPath);
    // Versions from 259 on store wide names. If the version could not be read, ok is already false
    // and no name is read.
    const bool wide = version >= kSpawnPointMapFirstWithWideNames;
    ok = ok && ReadName(file, wide, standardName) && ReadName(file, wide, escapeName) &&
         ReadPosition(file, position.x, position.y, position.z, "Spawn point", GetId()) &&
         ReadFloat(file, extra) && ReadInt(file, count);
    // Refuses a negative count, and one whose smallest possible entries would not fit in the rest
    // of the file, before the loop starts.
    ok = ok && count >= 0 && count * kMinMapEntryBytes <= BytesLeft(file);
    std::vector<std::pair<BLWString, float>> read;
    for (int32_t i = 0; ok && i < count; ++i)
    {
        BLWString name;
        float weight = 0.0f;
        ok = ReadName(file, wide, name) && ReadFloat(file, weight);
        read.emplace_back(name, weight);
    }
    if (ok && version >= kSpawnPointMapFirstWithSpeed)
        ok = ReadFloat(file, speed);
    if (ok && version >= kSpawnPointMapFirstWithBehaviour)
        ok = ReadInt(file, behaviour);
    if (!ok)
    {
        RestoreMapRecordFields(before);
        return false;
    }

    mCategory = category;
    mInterval = interval;
    mIntervalVariation = variation;
    mActive = active != 0;
    mSpawnOnPath = onPath != 0;
    mPosition = kit::Vector(position.x, position.y, position.z, 1.0f);
    mExtraDistance = extra;
    mInitialSpeed = speed;
    mCivilianBehaviour = behaviour;
    // Finds only paths already in the scene, so the paths must be loaded before the spawn points.
    // Without a match the message is printed and the point is still accepted, with no standard
    // path.
    EPath* standard = FindPathNamed(standardName);
    if (standard == nullptr)
        ConsolePrintf("!Illegal path \"%S\" defined for Spawnpoint \"%S\".", standardName.GetText(),
                      GetName().GetText());
    SetStandardPath(standard);
    SetEscapePath(FindPathNamed(escapeName));
    mEntries.clear();
    for (const auto& [name, weight] : read)
    {
        // The stored name first gets the current extension. SerializeFrom looks up its names as
        // they stand.
        EPrototype* prototype = protolookup::FindAcceptedPrototype(protolookup::WithCurrentExtension(name));
        if (prototype == nullptr)
        {
            ReportMissingPrototype(name, GetName());
            continue;
        }
        mEntries.push_back({prototype, weight});
    }
    // The position may be new, so the next freeplay spawn attempt looks for the house again.
    mHouseChecked = false;
    // Marks the path only for vehicle points; the category must already be assigned from the
    // record.
    if (standard != nullptr && mCategory == kCategoryVehicle)
        standard->mPreferred = true;
    return true;
}

// Writes the fields in the order SerializeFrom reads them; there is no version number, so a change
// to one side needs the same change to the other.
bool ESpawnPoint::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    archive->WriteInt(mCategory);
    archive->WriteFloat(mInterval);
    archive->WriteFloat(mIntervalVariation);
    // Unlike the map record, the save keeps the running countdown, so a loaded point continues its
    // wait.
    archive->WriteFloat(mTimer);
    archive->WriteBool(mActive);
    archive->WriteBool(mSpawnOnPath);
    const EPath* standard = GetStandardPath();
    const EPath* escape = GetEscapePath();
    // Saves name paths by identifier instead of by name. The getters resolve them first, so a path
    // that no longer exists is written as -1.
    archive->WriteInt(standard != nullptr ? standard->GetId() : -1);
    archive->WriteInt(escape != nullptr ? escape->GetId() : -1);
    saverecord::WriteVector(archive, mPosition);
    archive->WriteFloat(mExtraDistance);
    archive->WriteInt(static_cast<int32_t>(mEntries.size()));
    int32_t lastIndex = -1;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        archive->WriteString(mEntries[i].prototype->GetFileName());
        archive->WriteFloat(mEntries[i].weight);
        // Takes the first entry with the last spawned prototype: if entries 1 and 3 share it, 1 is
        // stored. It stays -1 when nothing was spawned or the prototype has left the list.
        if (lastIndex == -1 && mLastSpawned != nullptr && mEntries[i].prototype == mLastSpawned)
            lastIndex = static_cast<int32_t>(i);
    }
    archive->WriteInt(lastIndex);
    archive->WriteFloat(mInitialSpeed);
    archive->WriteInt(mCivilianBehaviour);
    archive->WriteInt(mHouseId);
    archive->WriteInt(mFireCheckId);
    archive->WriteBool(mHouseChecked);
    return true;
}

bool ESpawnPoint::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    // The values go into locals and in.Ok() is tested after the last one, so a record that fails
    // there leaves this class's own fields unchanged.
    saverecord::Reader in(archive);
    int32_t category = mCategory;
    float interval = mInterval;
    float variation = mIntervalVariation;
    float timer = mTimer;
    bool active = mActive;
    bool onPath = mSpawnOnPath;
    int32_t standardId = -1;
    int32_t escapeId = -1;
    kit::Vector position = mPosition;
    float extra = mExtraDistance;
    int32_t count = 0;
    in.Int(category);
    in.Float(interval);
    in.Float(variation);
    in.Float(timer);
    in.Bool(active);
    in.Bool(onPath);
    in.Int(standardId);
    in.Int(escapeId);
    in.Vector(position);
    in.Float(extra);
    // The smallest entry size goes along with the count, so the count can be judged against the
    // data before the entries are read.
    in.IntCountOf(count, kMinSaveEntryBytes);
    std::vector<std::pair<BLWString, float>> read;
    // Testing in.Ok() on each pass ends the loop at the first failed entry instead of running on
    // to the stored count.
    for (int32_t i = 0; in.Ok() && i < count; ++i)
    {
        BLWString name;
        float weight = 0.0f;
        in.Text(name);
        in.Float(weight);
        read.emplace_back(name, weight);
    }
    int32_t lastIndex = -1;
    float speed = mInitialSpeed;
    int32_t behaviour = mCivilianBehaviour;
    int32_t houseId = mHouseId;
    int32_t fireCheckId = mFireCheckId;
    bool houseChecked = mHouseChecked;
    in.Int(lastIndex);
    in.Float(speed);
    in.Int(behaviour);
    in.Int(houseId);
    in.Int(fireCheckId);
    in.Bool(houseChecked);
    if (!in.Ok())
        return false;

    mCategory = category;
    mInterval = interval;
    mIntervalVariation = variation;
    mTimer = timer;
    mActive = active;
    mSpawnOnPath = onPath;
    mPosition = position;
    mExtraDistance = extra;
    mInitialSpeed = speed;
    mCivilianBehaviour = behaviour;
    mHouseId = houseId;
    mFireCheckId = fireCheckId;
    // Restored together with the two house identifiers, so a point that had already searched keeps
    // its result and does not search again.
    mHouseChecked = houseChecked;
    const EScene* scene = EScene::GetInstance();
    const EPath* standard = scene != nullptr ? scene->GetPath(standardId) : nullptr;
    if (standard == nullptr)
        ConsolePrintf("!Illegal path id \"%d\" defined for Spawnpoint \"%S\".", standardId,
                      GetName().GetText());
    SetStandardPath(standard);
    SetEscapePath(scene != nullptr ? scene->GetPath(escapeId) : nullptr);
    // the index counts the entries as stored, the ones not found included
    mEntries.clear();
    // Stays null when the stored index is -1 or its prototype is not found; the next draw then has
    // nothing to avoid.
    mLastSpawned = nullptr;
    for (size_t i = 0; i < read.size(); ++i)
    {
        EPrototype* prototype = protolookup::FindAcceptedPrototype(read[i].first);
        if (prototype == nullptr)
        {
            ReportMissingPrototype(read[i].first, GetName());
            continue;
        }
        mEntries.push_back({prototype, read[i].second});
        // Compares the stored position, not the one in mEntries. With three stored entries, index
        // 2 and the second not found, the third still matches at i = 2 although it lands at
        // mEntries[1].
        if (static_cast<int32_t>(i) == lastIndex)
            mLastSpawned = prototype;
    }
    return true;
}
