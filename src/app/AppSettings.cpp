/*
 * Defines the application's console variables and binds its console commands to handlers, several
 * of which only forward to the kit's profiling display or keyboard. A change of the detail level
 * goes through a callback that rebuilds scene meshes. The listflags command walks the prototype
 * manager by type, directory and index, and writes one formatted line per prototype to a file
 * below the program folder. The direction helper stands apart and shares no state with the rest.
 */
#include "app/AppSettings.h"

#include "game/map/ELiquid.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/world/EDetailPolygon.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/CommandManager.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitProfiling.h"
#include "platform/system/SysFile.h"
#include "platform/system/SysPath.h"

#include <cmath>
#include <string_view>

namespace
{

// Compile-time constants, so the global variables below can use them whatever the order of static
// initialization.
constexpr uint32_t kPersistent = ConsoleVar::kFlagPersistent;
constexpr uint32_t kReadOnly = ConsoleVar::kFlagReadOnly;

// Every level is accepted. After a change the scene's liquids and detail
// polygons build or hide their meshes again.
bool OnDetailLevel(ConsoleVar*, int phase, const BLString&)
{
    // Only the kPhaseDone call rebuilds; a call in another phase just accepts the value.
    if (phase == ConsoleVar::kPhaseDone)
    {
        ELiquid::RebuildAllInScene();
        EDetailPolygon::RebuildAllInScene();
    }
    return true;
}

bool ProfilingCommand(const BLString&)
{
    kit::GetProfiling().Show();
    return true;
}

bool NextProfCommand(const BLString&)
{
    kit::GetProfiling().NextPage();
    return true;
}

bool PrevProfCommand(const BLString&)
{
    kit::GetProfiling().PreviousPage();
    return true;
}

// The kit's key module: the keyboard in mode 2, exclusive.
bool KeyModuleOpenCommand(const BLString&)
{
    kit::GetInputDeviceManager().GetKeyboard().Init(2, true);
    return true;
}

bool KeyModuleCloseCommand(const BLString&)
{
    return true;
}

bool ToggleFrameRateCommand(const BLString&)
{
    kit::GetProfiling().ToggleFrameRate();
    return true;
}

// The handlers of listflags and printshadercounters are defined further down and declared in the
// header; the others are local to this file.
ConsoleCommand g_profiling("profiling", ProfilingCommand);
ConsoleCommand g_nextprof("nextprof", NextProfCommand);
ConsoleCommand g_prevprof("prevprof", PrevProfCommand);
ConsoleCommand g_vulpopen("vulpopen", KeyModuleOpenCommand);
ConsoleCommand g_vulpclose("vulpclose", KeyModuleCloseCommand);
ConsoleCommand g_listflags("listflags", ListFlagsCommand);
ConsoleCommand g_toggleframerate("toggleframerate", ToggleFrameRateCommand);
ConsoleCommand g_printshadercounters("printshadercounters", PrintShaderCountersCommand);

// Conversion of radians to whole degrees for the editors' angle fields: a
// constant a little above 180 / pi.
constexpr double kDegreesPerRadian = 57.30659;

// Truncates toward zero. The slightly large factor keeps a right angle from falling to 89: asin(1)
// is about 1.5708, times 57.30659 gives 90.017, hence 90.
int32_t TruncDegrees(double radians)
{
    return static_cast<int32_t>(radians * kDegreesPerRadian);
}

} // namespace

// The arguments are name, default, flags and an optional change handler; flags of 0 mean neither
// persistent nor read-only.
ConsoleVar k7_devmode("k7_devmode", false, kReadOnly);
ConsoleVar k7_detaillevel("k7_detaillevel", 2, kPersistent, OnDetailLevel);
ConsoleVar k7_scrollspeed("k7_scrollspeed", 1, kPersistent);
ConsoleVar k7_tutorialenabled("k7_tutorialenabled", true, kPersistent);
ConsoleVar k7_novistest("k7_novistest", false, 0);
ConsoleVar k7_ver_major("k7_ver_major", 2, kReadOnly);
ConsoleVar k7_ver_minor("k7_ver_minor", 0, kReadOnly);
ConsoleVar k7_ver_type("k7_ver_type", "f", kReadOnly);
ConsoleVar k7_voiceactive("k7_voiceactive", false, 0);
ConsoleVar k7_voicevolume("k7_voicevolume", -1.0f, kPersistent);
ConsoleVar e_terrainthread("e_terrainthread", true, kPersistent);
ConsoleVar e_extinguish_bars("e_extinguish_bars", true, kPersistent);
ConsoleVar k7_jpegscreenshots("k7_jpegscreenshots", true, 0);

// Pitch is negated, so z = 0.5 gives -30. For yaw, the signs of x and y pick the quadrant and the
// arcsine of y gives the angle within it. The first matching branch takes the axes: (0, 1) gives
// 90, (-1, 0) gives 180, (0, -1) gives 270. A tiny negative y with positive x truncates to 0 and
// yields 360, so yaw runs from 0 to 360 inclusive.
void DirectionToAngles(float x, float y, float z, float& roll, int32_t& pitch, int32_t& yaw)
{
    pitch = -TruncDegrees(std::asin(static_cast<double>(z)));
    if (x >= 0.0f && y >= 0.0f)
        yaw = TruncDegrees(std::asin(static_cast<double>(y)));
    else if (x <= 0.0f && y >= 0.0f)
        yaw = 180 - TruncDegrees(std::asin(static_cast<double>(y)));
    else if (x <= 0.0f && y <= 0.0f)
        yaw = 180 + TruncDegrees(std::asin(static_cast<double>(-y)));
    else
        yaw = 360 - TruncDegrees(std::asin(static_cast<double>(-y)));
    roll = 0.0f;
}

void PrintLoadTimeProfile()
{
    ConsolePrintf("--- load time profile begin ---");
    ConsolePrintf("--- load time profile end ---");
}

BLString FormatPrototypeFlagsLine(const BLString& path, const BLString& name, uint32_t flags)
{
    const char* text = path.GetText();
    const char* slash = text;
    while (*slash != '\0' && *slash != '/')
        ++slash;
    // A path without a slash leaves the first column empty.
    BLString line(*slash == '/' ? slash + 1 : "");
    line += BLString::Formatted(";%s;", name.GetText());
    // Column n reads bit n + 16 for "ok" and bit n for the other word, and "ok" wins when both are
    // set. Flags 0x00010002 give "ok" in the first column, "unn\xF6tig" in the second and "-" in
    // the other four.
    for (int32_t n = 0; n < 6; ++n)
    {
        if ((flags & (0x10000u << n)) != 0)
            line += "ok";
        else if ((flags & (1u << n)) != 0)
            line += "unn\xF6tig";
        else
            line += "-";
        line += ";";
    }
    line += "\n";
    return line;
}

bool ListFlagsCommand(const BLString& args)
{
    if (args.Length() == 0)
    {
        if (BLConsole* console = BLConsole::GetCurrent())
            console->Print("Usage: LISTFLAGS <filename>");
        return true;
    }
    const BLString execDir(sys::Utf16ToUtf8(std::u16string_view(fs_execdir.GetWideText().GetText())).c_str());
    // Joined before the name is checked, so that the refusal message can show the full name.
    BLString fileName = execDir;
    fileName += args;
    // the name stays in the program folder: no way up out of it
    if (std::string_view(args.GetText()).find("..") != std::string_view::npos)
    {
        // The search is for a plain substring, so a name like "a..b" is refused as well.
        ConsolePrintf("?Could not open file %s for writing", fileName.GetText());
        return false;
    }
    sys::File file;
    if (!file.Open(fileName.GetText(), sys::FileMode::Write))
    {
        ConsolePrintf("?Could not open file %s for writing", fileName.GetText());
        return false;
    }
    // One flag for the whole table: after the first short write the && skips all further writes.
    bool written = true;
    auto write = [&](const BLString& text)
    {
        const size_t length = static_cast<size_t>(text.Length());
        written = written && file.Write(text.GetText(), length) == static_cast<int64_t>(length);
    };
    write(BLString("File;Prototype;Physics;Childred;Lights;Fire;Traits;General;\n"));
    // Without a manager the file holds just the heading line, and the command still succeeds.
    if (EPrototypeManager* prototypes = EPrototypeManager::GetInstance())
    {
        for (int32_t type = 0; type < EPrototypeManager::kTypeCount; ++type)
        {
            for (int32_t d = 0; d < prototypes->GetTypeCount(type); ++d)
            {
                // The directory's name, not its index d, is the key for the count and the lookup
                // below.
                const BLWString directory = prototypes->GetEntryName(type, d);
                for (int32_t i = 0; i < prototypes->GetDirectoryCount(type, directory); ++i)
                {
                    const EPrototype* prototype = prototypes->GetPrototypeAt(type, directory, i);
                    if (prototype == nullptr)
                        continue;
                    write(FormatPrototypeFlagsLine(prototype->GetFileName().ToNarrow(),
                                                   prototype->GetName().ToNarrow(),
                                                   static_cast<uint32_t>(prototype->mEditingNotes)));
                }
            }
        }
    }
    // Close receives the collected write result, and its answer decides between the error and the
    // success message.
    if (!file.Close(written))
    {
        ConsolePrintf("?Could not open file %s for writing", fileName.GetText());
        return false;
    }
    ConsolePrintf("Prototype editing flags written to %s", fileName.GetText());
    return true;
}

bool PrintShaderCountersCommand(const BLString&)
{
    return true;
}
