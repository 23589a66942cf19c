#pragma once
// What the game controller's frame update asks of the layers above it and
// of the parts that are not built yet: the application's owed physics time
// and camera snapshot, the network's version query and quality meter, the
// supervisor player, the strategic map view, the popup menu, the
// campaign progress and the save-game writer. The application and the
// interface fill these in at start-up and empty them at shutdown. Until
// then each call goes nowhere and each question answers no. Header only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

struct FrameHooks
{
    // ---- Application.
    // The physics step owes this much more simulated time.
    std::function<void(float seconds)> addPhysicsTime;
    // The camera's pose for this frame's render passes.
    std::function<void()> takeCameraSnapshot;

    // ---- Network.
    // The version query's per-frame step; true, with the text, when it holds
    // a master-server address that was not consumed yet. The controller
    // marks it consumed with consumeMasterServerAddress.
    std::function<bool(BLString* address)> updateVersionQuery;
    std::function<void()> consumeMasterServerAddress;
    // The network quality meter: its per-frame step, and one note per
    // simulation tick (true: the tick ran; false: it waited for the server).
    std::function<void()> updateNetQualityMeter;
    std::function<void(bool ran)> noteTick;

    // ---- Interface.
    // The supervisor's video and voice player.
    std::function<void()> updateSupervisor;
    // The strategic map view's timer advances (nothing without the view).
    std::function<void(float seconds)> advanceStrategicMapTimer;
    // Whether the in-game popup menu exists.
    std::function<bool()> popupMenuExists;

    // ---- Campaign progress.
    // Starts the campaign mission of that index; the flag is the campaign's
    // own (true for the automatic test run).
    std::function<void(int32_t index, bool flag)> startCampaignMission;
    // The mission the automatic test run plays next; -1 none.
    std::function<int32_t()> nextTestRunMission;

    // ---- Save games.
    // The comment a save game gets when its caller gives none.
    std::function<BLWString()> defaultSaveComment;
    // Writes the save game at the device path; false when it failed.
    std::function<bool(const char* path, const BLWString& comment)> saveGame;
};

inline FrameHooks& GetFrameHooks()
{
    static FrameHooks hooks;
    return hooks;
}
