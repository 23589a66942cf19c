/*
 * Saves and restores the radar's open flag and bookmarks as a plain run of values. No count or tag
 * is written here, so writer and reader must keep the same order and number of bookmarks.
 */
#include "game/scene/DefaultRadar.h"

#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

void DefaultRadar::Reset()
{
    *this = DefaultRadar();
}

bool DefaultRadar::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr || archive->WriteBool(mOpen) <= 0)
        return false;
    for (const Bookmark& bookmark : mBookmarks)
    {
        for (const kit::Vector* vector : {&bookmark.mPosition, &bookmark.mOrientation, &bookmark.mExtra})
        {
            // Only x, y and z are stored; w is not.
            const float v[3] = {vector->x, vector->y, vector->z};
            if (archive->WriteVector(v) <= 0)
                return false;
        }
        if (archive->WriteBool(bookmark.mValid) <= 0)
            return false;
    }
    return true;
}

bool DefaultRadar::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader in(archive);
    // Reading goes into a fresh radar, so a failed read leaves the current one unchanged.
    DefaultRadar read;
    in.Bool(read.mOpen);
    for (Bookmark& bookmark : read.mBookmarks)
    {
        in.Vector(bookmark.mPosition);
        in.Vector(bookmark.mOrientation);
        in.Vector(bookmark.mExtra);
        in.Bool(bookmark.mValid);
    }
    if (!in.Ok())
        return false;
    *this = read;
    return true;
}
