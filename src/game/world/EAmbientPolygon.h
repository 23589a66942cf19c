#pragma once
// An ambient polygon: a closed outline on the ground in which an ambient
// sound plays, and the sound's file name (relative to the ambient sound
// folder). The scene grid keeps per cell which ambient sounds cover it; the
// polygon itself only holds and stores its data.
//
// Map record, after the actor's: int32 version (257 written; every version
// is read), the polygon's own record, the sound name (wide from 257, narrow
// before). Save record, after the actor's: the polygon's save record, the
// sound name as wide text.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

inline constexpr int32_t kAmbientPolygonMapVersion = 257;
inline constexpr int32_t kAmbientPolygonFirstWithWideName = 257;

class EAmbientPolygon : public EActor
{
public:
    EAmbientPolygon() : EActor(kActorAmbientPolygon) {}

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    // A polygon or name that cannot be read gives false and leaves the
    // points and the name as they were. In the editor the polygon joins the
    // editor's list of ambient polygons.
    bool ReadMapData(BLFile* file) override;

    EPolygon& GetPolygon() { return mPolygon; }
    const EPolygon& GetPolygon() const { return mPolygon; }
    const BLWString& GetSoundName() const { return mSoundName; }
    void SetSoundName(const BLWString& name) { mSoundName = name; }

private:
    // saved
    EPolygon mPolygon;
    BLWString mSoundName;
};
