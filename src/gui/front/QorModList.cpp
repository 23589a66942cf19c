/*
 * Keeps a row-by-row copy of the mod manager's entry pointers and answers the rows' questions
 * about them, with every lookup checked against the row count. Fill has to run before any row can
 * find its entry, and again after the manager rebuilds its entries, because the pointers here are
 * not owned. Wheel events over the list become one-row scrolls; everything else goes to the base
 * list.
 */
#include "gui/front/QorModList.h"

#include "game/scene/EModManager.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

namespace
{

int32_t ProgramVersion(const char* name)
{
    ConfigManager* config = ConfigManager::GetExisting();
    const ConsoleVar* var = config != nullptr ? config->FindVar(name) : nullptr;
    return var != nullptr ? var->GetInt() : 0;
}

} // namespace

const char* UIQorModList::GetElementClassName(int32_t /*kind*/) const
{
    return "UIQorModListElement";
}

bool UIQorModList::SetDefaults()
{
    if (!UIList::SetDefaults())
        return false;
    StepRowsByOffset();
    return true;
}

void UIQorModList::Fill()
{
    mMods.clear();
    const EModManager* manager = EModManager::GetInstance();
    if (manager == nullptr)
        return;
    for (int32_t i = 0; i < manager->GetCount(); ++i)
    {
        if (const EModEntry* entry = manager->GetEntry(i))
            mMods.push_back(entry);
    }
}

const EModEntry* UIQorModList::GetMod(int32_t item) const
{
    return item >= 0 && item < GetItemCount() ? mMods[static_cast<size_t>(item)] : nullptr;
}

bool UIQorModList::IsCompatible(const EModEntry& mod)
{
    return ProgramVersion("k7_ver_major") >= mod.mMajor && ProgramVersion("k7_ver_minor") >= mod.mMinor;
}

bool UIQorModList::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    if (kind == kUIEventGame1000 || kind == kUIEventGame1001)
    {
        const UIBase* over = event.GetSource();
        const UIElement* element = over != nullptr ? over->AsElement() : nullptr;
        if (element != nullptr && (element == this || IsAncestorOf(element)))
        {
            const auto& wheel = static_cast<const UIWheelEvent&>(event);
            // A value of zero or less scrolls nothing, yet the event still counts as handled.
            if (wheel.GetValue() > 0.0f)
            {
                Scroll(kind == kUIEventGame1000 ? -1 : 1);
                if (UIManager* manager = UIManager::GetInstance())
                    manager->ResetHot();
            }
            return true;
        }
    }
    return UIList::OnEvent(event);
}
