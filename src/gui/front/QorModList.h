#pragma once
// The list of the installed modifications in the modifications menu: one
// row (UIQorModListElement) per entry of the modification manager, the
// base game first. The list only points into the manager's entries, which
// stay as they are while the menu is open.

#include "ui/UIList.h"

#include <cstdint>
#include <vector>

struct EModEntry;

class UIQorModList : public UIList
{
public:
    UIQorModList() = default;

    // UIBase: the wheel over the list (or over anything inside it) scrolls
    // it by one row.
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "UIQorModList"; }
    // UIList
    const char* GetElementClassName(int32_t kind) const override;
    // The rows' children stand at the rows' own places: each row steps down
    // by its offset.
    bool SetDefaults() override;
    int32_t GetItemCount() const override { return static_cast<int32_t>(mMods.size()); }

    // Takes the manager's entries in its order.
    void Fill();
    // The entry of an item, or null.
    const EModEntry* GetMod(int32_t item) const;
    // The selected entry, or null.
    const EModEntry* GetSelectedMod() const { return GetMod(GetSelection()); }

    // Whether the program's version ("k7_ver_major", "k7_ver_minor") is at
    // least the one the entry asks for, each number on its own.
    static bool IsCompatible(const EModEntry& mod);

private:
    std::vector<const EModEntry*> mMods;
};
