#pragma once
// The scene's terrain (render/Terrain.h): made with the scene, fed after
// every map or save-game load with the map's heights, floor file and
// specular values, deleted with the scene. The terrain reads the scene
// through the hooks installed here.

class EScene;

// Makes the terrain (when there is none) and installs its hooks.
void MakeSceneTerrain();
// Empties the hooks and deletes the terrain.
void DropSceneTerrain();
// After a load: the heights, the floor (with its techniques) and the marks.
void ApplySceneTerrain(const EScene& scene);
// The heights alone (the physics ground with them); a map load hands them
// over before anything samples the ground, and the floor after the load.
void ApplySceneTerrainHeights(const EScene& scene);
void ApplySceneTerrainFloor(const EScene& scene);
// The specular values changed: the techniques again.
void RefreshSceneTerrainTechniques();
// For the wiring table: the terrain's hooks are the scene's.
bool SceneTerrainHooksInstalled();
