#pragma once
// Parts of the scene's records that other subsystems own: they install
// their writers and readers here at start-up and empty them at shutdown.
// Header only, so that an owner above the game layer can install them.
//
// The map chunk carries the router's chunk and the weather values.
// - The router chunk has a format of the router's own: without an installed
//   router part a map can be neither written nor read, since the chunk's
//   length is not stored.
// - The weather values have a format of the map chunk's own: the chunk
//   reads them, clamps them and hands them over; without an installed
//   weather part the writer stores the values of a cleared scene and the
//   reader drops what it read.
//
// The save-game body carries the router with its searches, the weather's
// storm and flash, the sun, the ambient sound emitters and the radar as
// parts in formats of their owners': without an installed part the body
// can be neither written nor read, since nothing marks where a part ends.
// The game controller's section sits among them (QOR::Game::SerializeTo).
// The body's intensities, fog and wind and the music have a format of the
// body's own: without their owner the writer stores the values of a
// cleared scene and the reader drops what it read.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <functional>

class BLFile;
class EArchive;

// The map's weather as the map chunk stores it.
struct MapWeatherValues
{
    float rain = 0.0f;
    float hail = 0.0f;
    // 0: off
    uint8_t fogMode = 0;
    float fogStart = 0.0f;
    float fogRange = 0.0f;
    // Files older than the fog's mode byte store one density (0 to 2); the
    // fog then takes it through its density setter. -1: not such a file.
    float fogDensity = -1.0f;
    float storm = 0.0f;
    float stormSpeed = 2.0f;
    float snow = 0.0f;
    float windStrength = 0.0f;
    float windDirection = 0.0f;
    uint8_t fogColor[3] = {0, 0, 0};
    float flash = 0.0f;
};

// The weather as the save-game body stores it.
struct BodyWeatherValues
{
    float rain = 0.0f;
    float hail = 0.0f;
    float meteor = 0.0f;
    float snow = 0.0f;
    bool fogMode = false;
    float fogStart = 0.0f;
    float fogRange = 0.0f;
    uint8_t fogColor[3] = {0, 0, 0};
    float windStrength = 0.0f;
    float windDirection = 0.0f;
};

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

    // The weather's current values, and the values a map brings.
    std::function<MapWeatherValues()> getWeather;
    std::function<void(const MapWeatherValues& values)> applyWeather;

    // --- the save-game body ---
    // The router with its running searches.
    SceneArchivePart router;
    // The weather's storm and flash, and the sun.
    SceneArchivePart storm;
    SceneArchivePart flash;
    SceneArchivePart sun;
    // The ambient sound emitters.
    SceneArchivePart ambientEmitters;
    // The radar: the in-game interface's, or a default radar's when there
    // is no interface; the reader reads into a throw-away radar when there
    // is none.
    SceneArchivePart radar;

    // The weather's current values, and the values a body brings (the snow
    // clamped to 0..1, the fog's start and range to 0..10).
    std::function<BodyWeatherValues()> getBodyWeather;
    std::function<void(const BodyWeatherValues& values)> applyBodyWeather;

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
