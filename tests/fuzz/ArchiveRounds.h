#pragma once
// One round of archive values, as the archive target reads them and the seed
// writer writes them: every kind of value with a length, and a few fixed ones.

#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "platform/kit/KitMemory.h"

namespace vxfuzz
{

inline void WriteRound(EArchive& archive, EArchiveStringTable& table, int32_t round)
{
    archive.WriteInt(round);
    archive.WriteString(BLString("unit"));
    archive.WriteString(BLWString(u"Fahrzeug \u00E4"));
    archive.WriteBlock("block", 5);
    const float v[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    archive.WriteFloat4(v);
    archive.WriteColor(BLColor(uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4}));
    archive.WritePosition(v);
    archive.WriteText("text");
    table.WriteString(&archive, round % 2 == 0 ? "first" : "second");
    archive.WriteBool(true);
}

// False once the archive runs dry.
inline bool ReadRound(EArchive& archive, EArchiveStringTable& table)
{
    int32_t i = 0;
    if (archive.ReadInt(&i) <= 0)
        return false;
    BLString narrow;
    archive.ReadString(&narrow);
    BLWString wide;
    archive.ReadString(&wide);
    void* block = nullptr;
    archive.ReadBlock(&block);
    kit::HeapFree(block);
    float v[4] = {};
    archive.ReadFloat4(v);
    BLColor color;
    archive.ReadColor(&color);
    archive.ReadPosition(v);
    char* text = nullptr;
    archive.ReadText(&text);
    kit::HeapFree(text);
    table.ReadString(&archive, &narrow);
    bool b = false;
    return archive.ReadBool(&b) > 0;
}

} // namespace vxfuzz
