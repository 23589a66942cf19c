// The map chunk's fields of the scene's side registries: the entry and exit
// points, the camera locations, the message pools with the default pool,
// and the voice grid with its locations.

#include "game/scene/CameraLocation.h"
#include "game/scene/EScene.h"
#include "game/scene/EVoiceGrid.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneRegistries.h"
#include "game/world/EntryExitPoint.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"

#include <memory>

namespace
{

using maprecord::BytesLeft;
using maprecord::ReadFloat;
using maprecord::ReadInt;
using maprecord::ReadXyz;
using maprecord::WriteFloat;
using maprecord::WriteInt;
using maprecord::WriteXyz;

// Writes and reads the parts of the map chunk that hold the scene's entry points, camera
// locations, message pools and voice grid. Each writer has a reader that takes the same fields in
// the same order, so a change to one must be made in the other. The writers put out every part,
// while the reader of locations and pools skips what an older version lacks. Readers add entries
// to the scene as they go, and a failure leaves the earlier ones in place.
constexpr const char* kCutShort = "?Scene chunk ends early";

bool CutShort()
{
    ConsolePrintf("%s", kCutShort);
    return false;
}

// A count that the bytes left can hold at recordBytes each.
bool ReadCount(BLFile* file, int64_t recordBytes, int32_t& count)
{
    int32_t read = 0;
    // Widened to 64 bits before multiplying, so a large count cannot overflow and slip past the
    // check.
    if (!ReadInt(file, read) || read < 0 || static_cast<int64_t>(read) * recordBytes > BytesLeft(file))
        return false;
    count = read;
    return true;
}

// A narrow string holds at least its length and its terminator.
constexpr int64_t kMinString = 5;

} // namespace

bool EScene::WriteMapEntryPoints(BLFile* file) const
{
    // Once a write fails, ok stays false and the && keeps the remaining points from being written,
    // though the loop still runs to its end.
    bool ok = WriteInt(file, mEntryExitPoints.GetCount());
    for (const EntryExitPoint* point : mEntryExitPoints)
        ok = ok && point->WriteMapRecord(file);
    return ok;
}

bool EScene::WriteMapLocationsAndPools(BLFile* file) const
{
    // Three parts follow each other: locations, pools with their messages, and the default pool's
    // name, the same order in which ReadMapLocationsAndPools tests for versions 274, 275 and 276.
    bool ok = WriteInt(file, mCameraLocations.GetCount());
    for (auto* node = mCameraLocations.First(); node != nullptr; node = mCameraLocations.Next(node))
    {
        const CameraLocation& location = *node->mValue;
        ok = ok && WriteStringToFile(file, location.mName) &&
             WriteXyz(file, location.mPosition.x, location.mPosition.y, location.mPosition.z) &&
             WriteXyz(file, location.mRotation.x, location.mRotation.y, location.mRotation.z);
    }
    ok = ok && WriteInt(file, mMessagePools.GetCount());
    for (auto* node = mMessagePools.First(); node != nullptr; node = mMessagePools.Next(node))
    {
        const MessagePool& pool = *node->mValue;
        ok = ok && WriteStringToFile(file, pool.mName) && WriteInt(file, pool.mMessages.GetCount());
        for (const BLWString& message : pool.mMessages)
            ok = ok && WriteWStringToFile(file, message);
    }
    return ok && WriteStringToFile(file, mDefaultMessagePool);
}

bool EScene::WriteMapVoiceGrid(BLFile* file) const
{
    // The grid's shape goes first because the reader sets up the grid before it adds any location.
    bool ok = WriteXyz(file, mVoiceGridOrigin.x, mVoiceGridOrigin.y, mVoiceGridOrigin.z) &&
              WriteFloat(file, mVoiceGridCellSize) && WriteInt(file, mVoiceGridColumns) &&
              WriteInt(file, mVoiceGridRows);
    ok = ok && WriteInt(file, mVoiceLocations.GetCount());
    for (auto* node = mVoiceLocations.First(); node != nullptr; node = mVoiceLocations.Next(node))
    {
        const VoiceLocation& location = *node->mValue;
        ok = ok && WriteStringToFile(file, location.mName) &&
             WriteXyz(file, location.mPosition.x, location.mPosition.y, location.mPosition.z) &&
             WriteInt(file, location.mValue);
    }
    return ok;
}

bool EScene::ReadMapEntryPoints(BLFile* file)
{
    int32_t count = 0;
    // 4 bytes is only the least a record is taken to need; the record's own reader finds out
    // whether it is whole.
    if (!ReadCount(file, 4, count))
        return CutShort();
    for (int32_t i = 0; i < count; ++i)
    {
        // Held by the smart pointer until release below, so a record that fails is freed on
        // return.
        auto point = std::make_unique<EntryExitPoint>();
        // a record that fails leaves the rest misaligned
        if (!point->ReadMapRecord(file))
        {
            ConsolePrintf("?Invalid entry or exit point");
            return false;
        }
        AddEntryExitPoint(point.release());
    }
    return true;
}

bool EScene::ReadMapLocationsAndPools(BLFile* file, int32_t version)
{
    if (version >= 274)
    {
        int32_t count = 0;
        // A location takes at least 29 bytes: 5 for the name and 24 for two triples of floats.
        // With 60 bytes left a count of 2 passes (58) and 3 fails (87).
        if (!ReadCount(file, kMinString + 24, count))
            return CutShort();
        for (int32_t i = 0; i < count; ++i)
        {
            BLString name;
            kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
            kit::Vector rotation(0.0f, 0.0f, 0.0f, 1.0f);
            if (!ReadStringFromFile(file, name) || !ReadXyz(file, position.x, position.y, position.z) ||
                !ReadXyz(file, rotation.x, rotation.y, rotation.z))
                return CutShort();
            AddCameraLocation(name, position, rotation);
        }
    }
    if (version >= 275)
    {
        int32_t count = 0;
        // At least 9 bytes a pool: an empty name and the count of its messages.
        if (!ReadCount(file, kMinString + 4, count))
            return CutShort();
        const EditorHooks& editor = GetEditorHooks();
        for (int32_t i = 0; i < count; ++i)
        {
            BLString name;
            int32_t messages = 0;
            // a wide string holds at least its length and its terminator
            if (!ReadStringFromFile(file, name) || !ReadCount(file, 6, messages))
                return CutShort();
            MessagePool* pool = CreateMessagePool(name);
            // The messages are read even when no pool was made, as the next pool starts only after
            // them.
            for (int32_t k = 0; k < messages; ++k)
            {
                BLWString message;
                if (!ReadWStringFromFile(file, message))
                    return CutShort();
                if (pool != nullptr)
                    pool->mMessages.PushBack(message);
            }
            // The editor hears of a pool only after all its messages are in it.
            if (pool != nullptr && IsEditorMode() && editor.onMessagePoolRead)
                editor.onMessagePoolRead(pool);
        }
    }
    if (version >= 276)
    {
        BLString name;
        // Read into a local first, so a failed read leaves the scene's default pool name
        // unchanged.
        if (!ReadStringFromFile(file, name))
            return CutShort();
        mDefaultMessagePool = name;
    }
    return true;
}

bool EScene::ReadMapVoiceGrid(BLFile* file)
{
    kit::Vector origin(0.0f, 0.0f, 0.0f, 1.0f);
    float cellSize = 0.0f;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t count = 0;
    // The smallest location is 21 bytes: 5 for the name, 12 for the position and 4 for the value.
    // The count is read last, so the grid is set only if the whole header could be read.
    if (!ReadXyz(file, origin.x, origin.y, origin.z) || !ReadFloat(file, cellSize) ||
        !ReadInt(file, columns) || !ReadInt(file, rows) || !ReadCount(file, kMinString + 16, count))
        return CutShort();
    SetVoiceGrid(origin, cellSize, columns, rows);
    for (int32_t i = 0; i < count; ++i)
    {
        BLString name;
        kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        int32_t value = 0;
        if (!ReadStringFromFile(file, name) || !ReadXyz(file, position.x, position.y, position.z) ||
            !ReadInt(file, value))
            return CutShort();
        AddVoiceLocation(name, position, value);
    }
    // Rebuilt once, after the last location, instead of for each one; a list that breaks off
    // returns before this.
    mVoiceGrid->Rebuild();
    return true;
}
