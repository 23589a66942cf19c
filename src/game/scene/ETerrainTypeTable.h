#pragma once
// The terrain types (ETerrainType records) read from the terrain description file.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>
#include <string>

class ETerrainTypeTable : public BLSingleton<ETerrainTypeTable>
{
public:
    ETerrainTypeTable() = default;
    virtual ~ETerrainTypeTable() = default;
    ETerrainTypeTable(const ETerrainTypeTable&) = delete;
    ETerrainTypeTable& operator=(const ETerrainTypeTable&) = delete;

    bool Load(const char* path);
    const std::string& GetPath() const { return mPath; }

private:
    std::string mPath;
};
