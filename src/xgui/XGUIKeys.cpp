/*
 * Maps key names to key codes in one shared map, which has to be filled before names can be found,
 * and shifts the brightness of packed colours.
 */
#include "xgui/XGUIKeys.h"

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLString.h"

#include <algorithm>

namespace
{

BLMapTree<BLString, int32_t>& KeyNames()
{
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static BLMapTree<BLString, int32_t> names;
    return names;
}

uint32_t ShiftChannels(uint32_t color, int32_t n)
{
    int32_t c[3] = {static_cast<int32_t>((color >> 16) & 0xffu) + n,
                    static_cast<int32_t>((color >> 8) & 0xffu) + n, static_cast<int32_t>(color & 0xffu) + n};
    const int32_t low = std::min({c[0], c[1], c[2]});
    const int32_t high = std::max({c[0], c[1], c[2]});
    // Brightening 0xff8090f0 by 32 gives 160, 176 and 272; back is -17, which makes 143, 159 and
    // 255, or 0xff8f9fff. Channels lie at most 255 apart, so correcting one end cannot push the
    // other out.
    const int32_t back = low < 0 ? -low : (high > 255 ? 255 - high : 0);
    uint32_t out = color & 0xff000000u;
    for (int32_t i = 0; i < 3; ++i)
        out |= static_cast<uint32_t>(std::clamp(c[i] + back, 0, 255)) << (16 - 8 * i);
    return out;
}

} // namespace

namespace xgui
{

void FillKeyNames()
{
    BLMapTree<BLString, int32_t>& names = KeyNames();
    auto add = [&](const char* name, int32_t code) { names.Insert(BLString(name), code); };
    add("esc", kKeyEsc);
    // The codes run on from 172 for "f1" to 183 for "f12".
    for (int32_t i = 1; i <= 12; ++i)
        add(BLString::Formatted("f%d", i).GetText(), 171 + i);
    for (int32_t i = 0; i <= 9; ++i)
        add(BLString::Formatted("%d", i).GetText(), 110 + i);
    for (char letter = 'a'; letter <= 'z'; ++letter)
    {
        const char name[2] = {letter, 0};
        add(name, 127 + (letter - 'a'));
    }
    add(",", 95);
    add(".", 96);
    add("-", 155);
    add("+", 156);
    add("enter", kKeyEnter);
}

void ClearKeyNames()
{
    KeyNames().Clear();
}

int32_t GetKeyNameCount()
{
    return KeyNames().GetCount();
}

bool FindKeyName(const BLString& name, int32_t& code)
{
    const auto* node = KeyNames().Find(name);
    // On a miss the caller's code stays as it was.
    if (node == nullptr)
        return false;
    code = node->mValue;
    return true;
}

} // namespace xgui

uint32_t ColorDarken(uint32_t color, int32_t n)
{
    return ShiftChannels(color, -n);
}

uint32_t ColorBrighten(uint32_t color, int32_t n)
{
    return ShiftChannels(color, n);
}
