#pragma once
// What game code asks of the editor, which sits above it: the editor fills
// these in when it starts and empties them when it shuts down. Until then
// every question answers "no editor" and every notification goes nowhere.
// Header only, so that the editor can install them without linking the game.

#include <cstdint>
#include <functional>

class BLWString;
class EActor;
class EPrototype;
struct MessagePool;
namespace kit
{
struct Vector;
}

struct EditorHooks
{
    // The editor exists (editor mode).
    std::function<bool()> editorExists;
    // The editor's object overview adds and removes an actor's entry.
    std::function<void(EActor*)> onActorAdded;
    std::function<void(EActor*)> onActorRemoved;
    // A map element read in the editor joins its editor's list (ambient
    // polygons, bridge install points); the editor picks the list by kind.
    std::function<void(EActor*)> onMapElementRead;

    // After a modification switch: the editor loads its default map again
    // and refreshes its dialogs.
    std::function<void()> loadDefaultMap;
    // The editor's map loader for a map file name (a script's load
    // request in the editor); false when the map was not loaded.
    std::function<bool(const BLWString& path)> loadMap;

    // The scene's clock moved: the editor copies it into its time fields
    // unless its display filter or its settings page says otherwise.
    std::function<void(int32_t hours, int32_t minutes, int32_t seconds)> onTimeOfDay;
    // The editor's own copy of the time of day (its map-properties fields),
    // which a saved map stores.
    std::function<void(int32_t& hours, int32_t& minutes, int32_t& seconds)> getTimeOfDay;

    // The editor's "Show Fire Chains" option: fire objects draw which
    // neighbours their heat reaches.
    std::function<bool()> showFireChains;

    // The position of the editor's own free camera while it is in use;
    // false when the main camera is the one to look through.
    std::function<bool(kit::Vector& position)> freeCameraPosition;

    // The editor's lock counter: above 0 its edge scrolling leaves the camera
    // alone.
    std::function<int32_t()> lockCounter;
    // The scene emptied its message pools: the message editor refreshes its
    // pool list.
    std::function<void()> onMessagePoolsCleared;

    // What the scene's world tick reads of the editor every frame.
    // The display-flag word: a set bit hides or stops something.
    std::function<uint32_t()> displayFlags;
    // The editor's mode (0x800 and 0x10000 edit ground overlays).
    std::function<int32_t()> mode;
    // The mouse in screen pixels, from the editor's input state.
    std::function<bool(float& x, float& y)> mousePosition;
    // The world point under a screen position; false when there is none.
    std::function<bool(float x, float y, kit::Vector& out)> pickWorldPosition;
    // The autosave option and the editor's map writer.
    std::function<bool()> autosaveEnabled;
    std::function<bool(const BLWString& path)> saveMap;
    // The voice-grid option.
    std::function<bool()> voiceGridEnabled;
    // The prototype of the overlay model that persons show (display flag
    // bit 24); null when there is none.
    std::function<EPrototype*()> overlayModel;

    // A message pool read from a map joins the message editor's list.
    std::function<void(MessagePool* pool)> onMessagePoolRead;

    // The editor's view flags: a set bit hides a kind of overlay (bit 0
    // stopping point areas, 0x1000 editor marker objects, 0x2000 paths).
    std::function<uint32_t()> viewFlags;
    // Whether the editor's current page lets paths show (they do without
    // an answer).
    std::function<bool()> pageShowsPaths;

    // The editor's current object (the one it edits now), or null.
    std::function<EActor*()> currentObject;

    // The stopping point selected in the stopping-point dialog, or null; it
    // draws its areas in the stronger red.
    std::function<EActor*()> selectedStoppingPoint;
    // A waiting point changed by an undo or redo: the waiting-point dialog
    // shows it again when it is open.
    std::function<void()> onWaitingPointEdited;

    // ---- Virtual objects
    // The virtual object selected in the virtual-object editor, or null;
    // the editor refuses to hide it.
    std::function<EActor*()> selectedVirtualObject;
    // ---- end of virtual objects
};

inline EditorHooks& GetEditorHooks()
{
    static EditorHooks hooks;
    return hooks;
}

// In the editor: the editor has installed itself and says it exists.
inline bool IsEditorMode()
{
    const EditorHooks& hooks = GetEditorHooks();
    return hooks.editorExists && hooks.editorExists();
}
