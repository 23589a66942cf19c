#pragma once
// Parts of the scene's records that other subsystems own: they install
// their writers and readers here at start-up and empty them at shutdown.
// Header only, so that an owner above the game layer can install them.
//
// The map chunk carries the router's chunk, which has a format of the
// router's own: without an installed router part a map can be neither
// written nor read, since the chunk's length is not stored.
//
// The save-game body carries the router with its searches, the sun, the
// ambient sound emitters and the radar as parts in formats of their
// owners': without an installed part the body can be neither written nor
// read, since nothing marks where a part ends. The game controller's
// section sits among them (QOR::Game::SerializeTo). The music has a format
// of the body's own: without its owner the writer stores the value of a
// cleared scene and the reader drops what it read. The weather belongs to
// the scene (EScene_Weather.cpp).

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <functional>

class BLFile;
class EArchive;

// A part written and read through the archive; true on success.
struct SceneArchivePart
{
    std::function<bool(EArchive* archive)> write;
    std::function<bool(EArchive* archive)> read;
    bool IsInstalled() const { return write && read; }
};

struct ScenePartHooks
{
    // --- the map chunk ---
    // The router's chunk of a map file; true on success.
    std::function<bool(BLFile* file)> writeRouterMapChunk;
    std::function<bool(BLFile* file)> readRouterMapChunk;

    // --- the save-game body ---
    // The router with its running searches.
    SceneArchivePart router;
    // The sun.
    SceneArchivePart sun;
    // The ambient sound emitters.
    SceneArchivePart ambientEmitters;
    // The radar: the in-game interface's, or a default radar's when there
    // is no interface; the reader reads into a throw-away radar when there
    // is none.
    SceneArchivePart radar;

    // The soundtrack that plays (empty for none), and the start of a
    // soundtrack at a level.
    std::function<BLString()> getSoundtrack;
    std::function<void(const BLString& name, float level)> playSoundtrack;
};

inline ScenePartHooks& GetScenePartHooks()
{
    static ScenePartHooks hooks;
    return hooks;
}
