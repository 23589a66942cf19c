/*
 * Stores a define's attributes as text pairs and hands them out by index or by name, while
 * BeginUse and EndUse bracket each application.
 */
#include "ui/UIDefine.h"

#include "ge_baselib/BLConsole.h"

UIDefine::~UIDefine()
{
    UIDefine::Clear();
}

bool UIDefine::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (!context.IsEmpty() || BLWString::CompareNoCase(name, u"id") == 0)
        return UIBase::ProcessAttribute(context, name, value);
    auto pair = std::make_unique<Attribute>();
    pair->name = name;
    pair->value = value;
    mAttributes.push_back(std::move(pair));
    return true;
}

void UIDefine::Clear()
{
    mAttributes.clear();
    UIBase::Clear();
}

// Each call that returned true needs an EndUse, or the define refuses every later use.
bool UIDefine::BeginUse()
{
    if (mInUse)
    {
        ConsolePrintf("?Recursive %s '%s' detected", GetClassName(), GetIdText());
        return false;
    }
    mInUse = true;
    return true;
}

void UIDefine::GetAttributeAt(int32_t index, BLWString& name, BLWString& value) const
{
    // An index out of range leaves name and value as the caller set them.
    if (index < 0 || index >= GetAttributeCount())
        return;
    name = mAttributes[static_cast<size_t>(index)]->name;
    value = mAttributes[static_cast<size_t>(index)]->value;
}

const char16_t* UIDefine::GetAttribute(const char16_t* name) const
{
    for (const auto& pair : mAttributes)
        if (BLWString::CompareNoCase(pair->name.GetText(), name) == 0)
            return pair->value.GetText() != nullptr ? pair->value.GetText() : u"";
    return nullptr;
}
