#pragma once
// What a modification switch asks of the parts that sit above the game
// layer or do not exist yet: the voice tables, the transport and evacuation
// menu and the engine's file-stream manager. Their owners fill these in when
// they start and empty them when they shut down; an empty hook is skipped.
// Header only, so that the owners can install them without linking the game.

#include <functional>

struct ModReloadHooks
{
    // The unit voice command table and the scream table, from the files.
    std::function<void(const char16_t* path)> loadVoiceCommands;
    std::function<void(const char16_t* path)> loadVoiceScreams;
    // The transport and evacuation menu reads its table again.
    std::function<void()> loadTransAid;
    // The file-stream manager takes the current time as its reference; false
    // when there is no file-stream manager (the textures are then not asked
    // to reload).
    std::function<bool()> resetFileStreamTime;
};

inline ModReloadHooks& GetModReloadHooks()
{
    static ModReloadHooks hooks;
    return hooks;
}
