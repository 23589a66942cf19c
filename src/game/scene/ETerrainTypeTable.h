#pragma once
// The terrain types (ETerrainType records) of the terrain description file.
// Load keeps the file's path and reads no record.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>
#include <string>

class ETerrainTypeTable : public BLSingleton<ETerrainTypeTable>
{
public:
    ETerrainTypeTable() = default;
    virtual ~ETerrainTypeTable() = default;

    bool Load(const char* path);
    const std::string& GetPath() const { return mPath; }

private:
    std::string mPath;
};
