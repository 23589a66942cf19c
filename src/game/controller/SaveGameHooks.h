#pragma once
// What saving and loading a game ask of the in-game interface and the front
// end, which sit above the game controller: they install these at start-up
// and empty them at shutdown. Header only.
//
// The in-game dialogs keep their saved state in formats of their own, inside
// the controller's section of the save game. A dialog whose part is not
// installed (no interface: tests, the editor) has no block there: its part is
// neither written nor read. Until installed, the other calls go nowhere: no
// notice shows while saving, the thumbnail stays zero, and the loaded game's
// interface is not rebuilt.

#include "game/scene/ScenePartHooks.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

class EGenericObject;

struct SaveGameHooks
{
    // ---- The in-game dialogs' saved state, in the order the controller's
    // section holds them.
    SceneArchivePart objectives;
    SceneArchivePart baseWindow;
    SceneArchivePart messageTicker;
    SceneArchivePart infoBar;
    SceneArchivePart navigator;
    SceneArchivePart radar;
    // Part of save games from version 289 on.
    SceneArchivePart derrickProgress;

    // ---- The interface of a loaded game.
    // The objectives dialog's text id and the tips scroller's text id of a
    // campaign mission.
    std::function<void(const BLString& objectivesTextId, const BLWString& tipsTextId)> setMissionTexts;
    // The HUD shows the controller's state again.
    std::function<void()> refreshHud;
    // When the strategic map view exists, it takes the scene's point lists
    // and texts again.
    std::function<void()> restoreStrategicMap;
    // The info bar shows the object.
    std::function<void(EGenericObject* object)> showInfoObject;
    // The vehicle browser locks the unit of that name.
    std::function<void(const char* unit)> lockVehicleUnit;

    // ---- Saving.
    // The notice shown while the game is written (the front end picks the
    // main menu's or the in-game kind), drawn and presented at once; and
    // its end.
    std::function<void(const char* textId)> showSaveNotice;
    std::function<void()> closeSaveNotice;
    // The last captured frame of the 3D view scaled down into width x height
    // pixels of three bytes (blue, green, red), top row first; false when
    // there is no frame.
    std::function<bool(uint8_t* pixels, int32_t width, int32_t height)> captureThumbnail;
};

inline SaveGameHooks& GetSaveGameHooks()
{
    static SaveGameHooks hooks;
    return hooks;
}
