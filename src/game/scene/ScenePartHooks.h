#pragma once
// Parts of the scene's records that other subsystems own: they install
// their writers and readers here at start-up and empty them at shutdown.
// The map chunk carries the router's chunk and the weather values.
// - The router chunk has a format of the router's own: without an installed
//   router part a map can be neither written nor read, since the chunk's
//   length is not stored.
// - The weather values have a format of the map chunk's own: the chunk
//   reads them, clamps them and hands them over; without an installed
//   weather part the writer stores the values of a cleared scene and the
//   reader drops what it read.
// Header only, so that an owner above the game layer can install them.

#include <cstdint>
#include <functional>

class BLFile;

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

struct ScenePartHooks
{
    // The router's chunk of a map file; true on success.
    std::function<bool(BLFile* file)> writeRouterMapChunk;
    std::function<bool(BLFile* file)> readRouterMapChunk;

    // The weather's current values, and the values a map brings.
    std::function<MapWeatherValues()> getWeather;
    std::function<void(const MapWeatherValues& values)> applyWeather;
};

inline ScenePartHooks& GetScenePartHooks()
{
    static ScenePartHooks hooks;
    return hooks;
}
