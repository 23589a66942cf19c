#pragma once
// Entry and exit points: where units arrive on and leave the map. Plain
// records, not actors: the scene keeps them in its entry/exit list, stores
// them in the map file and the save game, and the editor draws them.
//
// Map record, little-endian:
//   int32 version (258 written; 259 and above are refused)
//   from 256: int32 mKind, int32 mMode, 3 floats mPosition, 3 floats
//             mDirection
//   from 257: float mLength
//   from 258: int32 mVehicleType (older records: 500, all squad vehicles)
// Save record, through the archive's typed values: count mKind, count
// mMode, vector mPosition, vector mDirection, float mLength, count
// mVehicleType.
// Main thread only.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class BLFile;

inline constexpr int32_t kEntryExitPointVersion = 258;
inline constexpr int32_t kEntryExitPointFirstWithFields = 256;
inline constexpr int32_t kEntryExitPointFirstWithLength = 257;
inline constexpr int32_t kEntryExitPointFirstWithVehicleType = 258;

class EntryExitPoint : public ISerializable
{
public:
    enum Kind : int32_t
    {
        kEntry = 0,
        kExit = 1,
    };
    enum Mode : int32_t
    {
        kLand = 0,
        kAir = 1,
        kSea = 2,
    };

    EntryExitPoint() = default;

    bool SerializeTo(EArchive* archive) override;
    // False when the archive runs short; the point is then unchanged.
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapRecord(BLFile* file) const;
    // A version of 259 or above, or a record cut short, gives false; the
    // point is then unchanged. The caller must not read on after a false:
    // the rest of the record would be taken for what follows it.
    bool ReadMapRecord(BLFile* file);

    // The editor's drawing of this frame: four circles, the arrow along the
    // direction and the mode's label.
    void DrawDebug(bool selected) const;

    // saved
    int32_t mKind = kEntry;
    int32_t mMode = kLand;
    // the squad vehicles that use the point; 500 all of them
    int32_t mVehicleType = 500;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    // travel direction, unit length
    kit::Vector mDirection{0.0f, 0.0f, 0.0f, 1.0f};
    // the drive-in stretch of an entry; until the editor sets it, none
    float mLength = 0.0f;
};
