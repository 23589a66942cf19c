/*
 * Defines the console variables of the game GUI, a console command that destroys the interface,
 * and a few shared constants. Objects at namespace scope are constructed from top to bottom, so
 * moving a definition also changes the order in which the variables are registered. The ring is
 * built inside its function instead, so it exists as soon as someone asks for it, even during
 * static start-up.
 */
#include "gui/front/QorSettings.h"

#include "ge_baselib/CommandManager.h"
#include "gui/front/QORInterface.h"

namespace
{

constexpr uint32_t kPersistent = ConsoleVar::kFlagPersistent;

// The argument is ignored; the result is what DestroyInterface returns.
bool DestroyInterfaceCommand(const BLString&)
{
    return QORInterface::DestroyInterface();
}

} // namespace

ConsoleVar k7_createserver_numplayers("k7_createserver_numplayers", 4, 0);
ConsoleVar k7_createserver_servername("k7_createserver_servername", "", 0);
ConsoleVar k7_createserver_visibility("k7_createserver_visibility", 1, 0);
ConsoleVar k7_createserver_gamemode("k7_createserver_gamemode", 3, 0);
ConsoleVar v4100_multiplay_map("v4100_multiplay_map", 0, kPersistent);
ConsoleVar k7_poll_selinfo("k7_poll_selinfo", true, 0);
ConsoleVar k7_highlightnewvehicles("k7_highlightnewvehicles", true, kPersistent);
ConsoleVar k7_chatcolor0("k7_chatcolor0", "ff8080", kPersistent);
ConsoleVar k7_chatcolor1("k7_chatcolor1", "80ff80", kPersistent);
ConsoleVar k7_chatcolor2("k7_chatcolor2", "8080ff", kPersistent);
ConsoleVar k7_chatcolor3("k7_chatcolor3", "d0d0d0", kPersistent);
ConsoleVar vx4200_mode_active("vx4200_mode_active", false, kPersistent);
ConsoleVar k7_make_screenshot("k7_make_screenshot", true, kPersistent);
ConsoleVar k7_matchmakingmode("k7_matchmakingmode", 1, 0);
// nothing reads it; it is kept so that configuration files keep it
ConsoleVar k7_directip("k7_directip", "", 0);
ConsoleVar k7_vehicletext_fd("k7_vehicletext_fd", u"", kPersistent);
ConsoleVar k7_vehicletext_amb("k7_vehicletext_amb", u"", kPersistent);
ConsoleVar k7_vehicletext_pol("k7_vehicletext_pol", u"", kPersistent);
ConsoleVar k7_vehicletext_tec("k7_vehicletext_tec", u"", kPersistent);
ConsoleVar ui_showvehicleaddinfo("ui_showvehicleaddinfo", true, 0);
// nothing reads it; it is kept so that configuration files keep it
ConsoleVar gcamrot("gcamrot", 1, 0);
ConsoleVar v4100_freeplay_training("v4100_freeplay_training", false, kPersistent);
ConsoleVar v4100_freeplay_endless("v4100_freeplay_endless", true, kPersistent);

namespace
{
ConsoleCommand g_destroyInterface("DestroyInterface", DestroyInterfaceCommand);
} // namespace

// Reads the variable on each call, so a change to the setting counts from the next call on.
bool IsVx4200Mode()
{
    return vx4200_mode_active.GetBool();
}

const char* const kPersonKindWords[5] = {"Man", "Woman", "Kid", "Animal", "noGender"};

// Ends in a slash, so a file name can be appended directly.
const BLString g_missionSpecFolder("base:specs/missions/");

BLRingBuffer<int32_t>& GetServerListRing()
{
    // The lambda runs on the first call only. Later calls return the same ring, including whatever
    // callers have changed in it.
    static BLRingBuffer<int32_t> ring = []
    {
        BLRingBuffer<int32_t> made;
        for (int32_t i = 0; i < 6; ++i)
            made.Push(i);
        return made;
    }();
    return ring;
}

// The empty braces leave all 2 x 6 = 12 entries to their member initialisers.
const QorBrowserDefaultTable g_browserDefaults[2] = {};
