#pragma once
// The application object of the game: the start-up and shutdown of every
// manager and game system in their fixed orders, the game's frame hooks and
// the choice between the game and the editor.

#include "app/EngineApp.h"

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <string>

class FSDeviceMod;

class GameApp_cl : public EngineApp_cl
{
public:
    static constexpr int32_t kModeGame = 0;
    static constexpr int32_t kModeEditor = 1;
    static constexpr int32_t kModeNone = -1;

    // The first word of the command line ("-editor" in any case starts the
    // editor; "-game", any other word or none the game). Later words are
    // ignored: the game always starts at its main menu without a map.
    static int32_t ChooseMode(const BLString& commandLine);

    GameApp_cl() = default;
    ~GameApp_cl() override;

    // The whole start-up; false stops it (GetStartupError says why).
    bool InitApp(int32_t mode);
    void DeInitApp() override;

    bool GameTick() override;
    void PreRenderHook() override;
    void BetweenStepsHook() override;
    void DrawDebugOverlay() override;

    int32_t GetMode() const { return mMode; }
    FSDeviceMod* GetModDevice() const { return mModDevice; }

    // The steps of start-up and shutdown that callers outside InitApp use
    // too, in the order InitApp runs them. CreateGameSystems answers false
    // when a system cannot be created and names it in `failed`.
    static bool CreateGameSystems(std::string* failed = nullptr);
    static void StartEditor();
    static void StartGame(const BLWString& mapName);
    static void DestroyGameSystems();

    // Fixed key callbacks: a press sets k7_gamespeed to 1, 2 or 3.
    static void SetGameSpeed1(float value);
    static void SetGameSpeed2(float value);
    static void SetGameSpeed3(float value);

private:
    bool InitAppSteps(int32_t mode);
    void MountModDevice();
    static void BindGameSpeedKeys();
    void StartGameAtMainMenu();
    void UpdateWorldShown();

    int32_t mMode = kModeNone;
    FSDeviceMod* mModDevice = nullptr;
};

// The product identifier sent with the version query.
inline constexpr const char* kAppGuid = "6f1c2a57-93d4-4b8e-a0f2-5c7e19b4d3a8";
