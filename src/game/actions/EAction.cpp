#include "game/actions/EAction.h"

namespace
{

int32_t g_lastActionId = 0;

} // namespace

EAction::EAction() : mId(++g_lastActionId) {}

bool EAction::Init(EGenericObject* owner)
{
    mOwner = owner;
    return true;
}

void EAction::GetInfo(EActionInfo* info) const
{
    if (info != nullptr)
        info->mOwner = mOwner;
}

bool EAction::InitWithName(EGenericObject* owner, const char* name)
{
    EAction::Init(owner);
    mName = BLString(name != nullptr ? name : "");
    return true;
}

bool EAction::IsClass(const char* className) const
{
    return className != nullptr && BLString(GetClassName()).EqualsNoCase(className);
}

EActionTypeRegistry& EActionTypeRegistry::GetInstance()
{
    static EActionTypeRegistry registry;
    return registry;
}

uint8_t EActionTypeRegistry::Add(const char* className)
{
    mNames.emplace_back(className != nullptr ? className : "");
    return static_cast<uint8_t>(mNames.size());
}

uint8_t EActionTypeRegistry::FindByName(const char* className) const
{
    if (className == nullptr)
        return 0;
    for (size_t i = 0; i < mNames.size(); ++i)
    {
        if (BLString(mNames[i].c_str()).EqualsNoCase(className))
            return static_cast<uint8_t>(i + 1);
    }
    return 0;
}
