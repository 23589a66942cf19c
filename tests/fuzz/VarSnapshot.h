#pragma once
// The values of every registered console variable, taken before an input
// and set again after it, so that what a settings file or a "set" command
// changed does not reach the next input.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"

#include <utility>
#include <vector>

namespace vxfuzz
{

class VarSnapshot
{
public:
    VarSnapshot()
    {
        ConfigManager::GetInstance()->ForEach(
            [this](const BLString& /*name*/, ConsoleVar* var)
            {
                mValues.emplace_back(var, var->GetWideText());
                return true;
            });
    }
    // Ends any override and sets the values taken.
    void Restore()
    {
        ConfigManager::GetInstance()->RestoreAllForced();
        for (auto& [var, value] : mValues)
        {
            if (value.GetText() != nullptr)
                var->SetWideText(value);
        }
    }

private:
    std::vector<std::pair<ConsoleVar*, BLWString>> mValues;
};

} // namespace vxfuzz
