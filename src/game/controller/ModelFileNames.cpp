/*
 * Repairs a path in place: the first lower-case match decides, and the upper-case spelling is
 * tried only without one.
 */
#include "game/controller/ModelFileNames.h"

#include "ge_baselib/BLConsole.h"

#include <string_view>

void FixModelExtension(BLWString& path)
{
    const char16_t* text = path.GetText();
    if (text == nullptr)
        return;
    std::u16string_view view(text);
    size_t at = view.find(u".v3o");
    if (at == std::u16string_view::npos)
        at = view.find(u".V3O");
    if (at == std::u16string_view::npos)
        return;
    ConsolePrintf("Warning! trying to load V3O (%S), replacing extension.", text);
    // Whatever follows the match goes too: "a.v3o.bak" becomes "a.MODEL".
    BLWString fixed = path.Left(static_cast<int32_t>(at));
    fixed += u".MODEL";
    path = fixed;
}
