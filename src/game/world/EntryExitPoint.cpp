/*
 * Moves an entry or exit point between memory and two storage forms, an archive and a map file,
 * and draws it for the editor. Each reader mirrors the field order of its writer, so a change to
 * one needs the same change in the other. Both readers gather a whole record before they touch the
 * point, so a failed read leaves it as it was. Drawing only reads the fields and turns kind, mode
 * and selection into colours, lines and a label.
 */
#include "game/world/EntryExitPoint.h"

#include "game/vehicles/VehicleTypeNames.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitRenderer.h"

#include <string>

using maprecord::ArchiveComplete;

namespace
{

} // namespace

bool EntryExitPoint::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    const float direction[3] = {mDirection.x, mDirection.y, mDirection.z};
    // The order of these six values is the save format, as no tag or version goes with them. The w
    // components are not stored.
    archive->WriteCount(static_cast<uint32_t>(mKind));
    archive->WriteCount(static_cast<uint32_t>(mMode));
    archive->WriteVector(position);
    archive->WriteVector(direction);
    archive->WriteFloat(mLength);
    archive->WriteCount(static_cast<uint32_t>(mVehicleType));
    return true;
}

bool EntryExitPoint::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    uint32_t kind = 0;
    uint32_t mode = 0;
    uint32_t vehicleType = 0;
    float position[3];
    float direction[3];
    float length = 0.0f;
    // Each value must arrive whole, counted in bytes or in bits: 4 or 32 for a count, 12 or 96 for
    // a vector. The values go to locals, so running short at the last one still changes nothing.
    if (!ArchiveComplete(archive->ReadCount(&kind), 4) || !ArchiveComplete(archive->ReadCount(&mode), 4) ||
        !ArchiveComplete(archive->ReadVector(position), 12) ||
        !ArchiveComplete(archive->ReadVector(direction), 12) ||
        !ArchiveComplete(archive->ReadFloat(&length), 4) ||
        !ArchiveComplete(archive->ReadCount(&vehicleType), 4))
        return false;
    mKind = static_cast<int32_t>(kind);
    mMode = static_cast<int32_t>(mode);
    // The archive holds no w, so the point keeps the one it has.
    mPosition = kit::Vector(position[0], position[1], position[2], mPosition.w);
    mDirection = kit::Vector(direction[0], direction[1], direction[2], mDirection.w);
    mLength = length;
    mVehicleType = static_cast<int32_t>(vehicleType);
    return true;
}

bool EntryExitPoint::WriteMapRecord(BLFile* file) const
{
    return maprecord::WriteInt(file, kEntryExitPointVersion) && maprecord::WriteInt(file, mKind) &&
           maprecord::WriteInt(file, mMode) &&
           maprecord::WriteXyz(file, mPosition.x, mPosition.y, mPosition.z) &&
           maprecord::WriteXyz(file, mDirection.x, mDirection.y, mDirection.z) &&
           maprecord::WriteFloat(file, mLength) && maprecord::WriteInt(file, mVehicleType);
}

bool EntryExitPoint::ReadMapRecord(BLFile* file)
{
    int32_t version = 0;
    if (!maprecord::ReadInt(file, version) || version > kEntryExitPointVersion)
        return false;
    // Reading goes into a copy, which also carries over whatever the record lacks: w, and mLength
    // for version 256.
    EntryExitPoint read = *this;
    // Set before the version tests, so that a point that held another vehicle type does not keep
    // it when a version 257 record, which has none, is read into it.
    read.mVehicleType = 500;
    // A version below 256 is only its number: for 255 nothing more is read and the call succeeds.
    if (version >= kEntryExitPointFirstWithFields)
    {
        if (!maprecord::ReadInt(file, read.mKind) || !maprecord::ReadInt(file, read.mMode) ||
            !maprecord::ReadPosition(file, read.mPosition.x, read.mPosition.y, read.mPosition.z,
                                     "Entry or exit point", -1) ||
            !maprecord::ReadXyz(file, read.mDirection.x, read.mDirection.y, read.mDirection.z))
            return false;
        if (version >= kEntryExitPointFirstWithLength && !maprecord::ReadFloat(file, read.mLength))
            return false;
        if (version >= kEntryExitPointFirstWithVehicleType && !maprecord::ReadInt(file, read.mVehicleType))
            return false;
    }
    *this = read;
    return true;
}

void EntryExitPoint::DrawDebug(bool selected) const
{
    // Any kind other than kEntry is drawn as an exit.
    const bool exit = mKind != kEntry;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    if (exit)
    {
        r = 255;
        g = selected ? 128 : 64;
        b = g;
    }
    else
    {
        g = 255;
        r = selected ? 128 : 64;
        b = r;
    }
    a = selected ? 255 : 128;
    // Packed as alpha, red, green, blue from the top byte down: a selected exit gives 0xFFFF8080,
    // an unselected entry 0x8040FF40.
    const uint32_t color = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
                           static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);

    const kit::Vector up(0.0f, 0.0f, 1.0f);
    for (int32_t level = 0; level < 4; ++level)
    {
        const kit::Vector centre(mPosition.x, mPosition.y, mPosition.z + 100.0f * static_cast<float>(level));
        DrawCircle3D(centre, kit::Vector(150.0f, 0.0f, 0.0f), up, color);
    }

    const BLWorldHooks& hooks = GetWorldHooks();
    if (hooks.drawLine3D)
    {
        const kit::Vector d(mDirection.x, mDirection.y, mDirection.z);
        // The shaft starts 140 behind the point. An entry with mLength 0 therefore still shows an
        // arrow, which ends at the point itself.
        const float length = exit ? 140.0f : mLength;
        const kit::Vector p(mPosition.x, mPosition.y, mPosition.z);
        const kit::Vector end = p + d * length;
        // For direction (1, 0, 0) the strokes start 20 behind the tip and 20 to either side. A
        // vertical direction has a zero cross product with up, so its head falls onto the shaft.
        const kit::Vector side = d.Cross(up) * 20.0f;
        const kit::Vector back = end - d * 20.0f;
        hooks.drawLine3D(p - d * 140.0f, end, r, g, b, a, 2.0f);
        hooks.drawLine3D(back + side, end, r, g, b, a, 2.0f);
        hooks.drawLine3D(back - side, end, r, g, b, a, 2.0f);
    }

    BLString label;
    if (mMode == kAir)
        label = "Air";
    else if (mMode == kSea)
        label = "Sea";
    else
        label.Format("Land, %s", GetVehicleTypeName(mVehicleType));
    kit::GetRenderer().DrawText3D(kit::Vector(mPosition.x, mPosition.y - 160.0f, mPosition.z),
                                  std::string(label.GetText() != nullptr ? label.GetText() : ""), color);
}
