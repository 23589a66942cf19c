#pragma once
// The grid of the scene that exists, for the map elements and objects that
// keep themselves registered in it.

class SceneGrid;

// Null while there is no scene.
SceneGrid* GetSceneGrid();
