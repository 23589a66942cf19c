#pragma once
// The voice-command rules: what the spoken-word tokens do. The head of the
// token queue decides when a sentence is complete; the rules here select a
// vehicle by its number, send it home or empty it, move or fly it to a grid
// cell or a named location (or move the camera there when no vehicle can
// go), drive the HUD's vehicle browsers, transport menu and vehicle info
// dialog, keep three camera bookmarks, and answer each with a spoken reply.
//
// The rules reach the HUD through VoiceHud. Its answers default to "closed"
// and "refused", so the base class itself is the HUD as the rules see it
// while the in-game interface has none of these dialogs. Without a HUD at
// all (outside a game) every dialog counts as closed and the selection as
// empty. Main thread only.

#include "audio/VoiceTokenHooks.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <vector>

class VoiceHud
{
public:
    // The four services, in the order of the service words.
    enum Service : int32_t
    {
        kFireDepartment = 0,
        kPolice = 1,
        kAmbulance = 2,
        kTechnicalRelief = 3,
    };

    virtual ~VoiceHud() = default;

    // The transport menu: its service tab by name; picking, adding and
    // removing a vehicle type (by abbreviation) or a crew kind (by name);
    // sending its order.
    virtual bool IsTransportMenuOpen() { return false; }
    virtual void SetTransportTab(const char* /*service*/) {}
    virtual bool TransportPick(const char* /*name*/) { return false; }
    virtual bool TransportAddVehicle(const char* /*name*/) { return false; }
    virtual bool TransportRemoveVehicle(const char* /*name*/) { return false; }
    virtual bool TransportAddCrew(const char* /*name*/) { return false; }
    virtual bool TransportRemoveCrew(const char* /*name*/) { return false; }
    virtual void TransportSend() {}

    // The vehicle info dialog: placing its order now or waiting for a
    // target (true when it did), its crew slots, closing it.
    virtual bool IsVehicleInfoOpen() { return false; }
    virtual bool PlaceOrderNow() { return false; }
    virtual bool PlaceOrderWaiting() { return false; }
    virtual bool VehicleInfoKnowsCrew(const char* /*name*/) { return false; }
    virtual bool VehicleInfoAddCrew(const char* /*name*/) { return false; }
    virtual bool VehicleInfoRemoveCrew(const char* /*name*/) { return false; }
    virtual void CloseVehicleInfo() {}
    // The game is held by the vehicle info dialog's own pause.
    virtual bool IsHeldByVehicleInfo() { return false; }

    // The vehicle browsers and the navigator that opens them.
    virtual bool IsBrowserOpen(Service /*service*/) { return false; }
    virtual bool BrowserSelect(Service /*service*/, const char* /*unit*/) { return false; }
    virtual void CloseBrowsers() {}
    virtual void OpenBrowser(Service /*service*/) {}
    virtual bool AreServiceSwitchesLocked() { return false; }
    virtual void EnterPendingTargetMode() {}
    virtual void OpenMainMenu() {}

    // The sliding base window.
    virtual bool IsBaseWindowOpen() { return false; }
    virtual void CloseBaseWindow() {}

    // The radar's camera bookmarks, slots 0 to 2.
    virtual bool FlyToBookmark(int32_t /*slot*/) { return false; }
    virtual void SetBookmark(int32_t /*slot*/) {}
    virtual bool DeleteBookmark(int32_t /*slot*/) { return false; }
};

namespace voice
{

// The unit name of a vehicle type, empty outside 0..27.
const char* VehicleAbbreviation(int32_t type);
// The service whose browser shows the type (the type must be valid).
VoiceHud::Service VehicleService(int32_t type);
// The reply numbers of a type picked in a browser and in the transport
// menu; 0 outside 0..27.
int32_t VehicleBrowserReply(int32_t type);
int32_t VehicleMenuReply(int32_t type);
// The name and reply number of a crew kind; empty and 0 outside 0..12.
const char* CrewName(int32_t kind);
int32_t CrewReply(int32_t kind);

// "mod:Audio/FX/voices/Speech/speechN.wav", N with at least two digits.
BLWString SpeechFile(int32_t number);
BLWString ErrorFile();
BLWString UnknownNumberFile();
// The four samples that confirm a move to a grid cell: vehicle number,
// the fixed word, column and row, from the voice folder of the gender.
std::vector<BLWString> CellConfirmation(int32_t gender, int32_t vehicleNumber, int32_t column, int32_t row);

// Where the rules find the HUD (null: no in-game interface) and how they
// play a reply (one to four samples, one after the other). The default
// reply plays through the game's sound front end.
using HudSource = std::function<VoiceHud*()>;
using ReplySink = std::function<void(const std::vector<BLWString>& samples)>;

// Fills the rules of the voice token hooks; the release of waiting orders
// is the game controller's and stays as it is.
void InstallRules(HudSource hud, ReplySink replies = ReplySink());
void RemoveRules();
bool RulesInstalled();

// The two order helpers for the one selected vehicle.
bool IssueVehicleCommand(const char* command, bool acknowledge);
bool IssueVehicleCommandAt(const char* command, const kit::Vector& position);
// Flies the scene camera to look at the point from 2000 units back.
void FlyCameraTo(const kit::Vector& point);

} // namespace voice
