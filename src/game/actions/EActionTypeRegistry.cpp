/*
 * Keeps one list of action classes in which an entry's position plus one is its type id. The
 * constructor fills in the fixed names, then the registered classes attach their creators through
 * Add; lookups by name or id and creation by name all read that list. Entries are never removed or
 * reordered, so an id stays valid once given.
 */
#include "game/actions/EActionTypeRegistry.h"

#include "game/actions/EAction.h"

namespace
{

// Type ids are one byte on the wire.
constexpr size_t kMaxTypeIds = 255;

// The registry is made here, during static initialisation, so that every
// class of RegisterActionClasses is in the class factory before anything
// loads or replays an action.
const EActionTypeRegistry* const g_registry = EActionTypeRegistry::GetInstance();

} // namespace

NamedInstance* EActionCreator::Create()
{
    return CreateAction();
}

EActionTypeRegistry::EActionTypeRegistry()
{
    mEntries.reserve(kActionTypeCount);
    for (const char* name : kActionTypeNames)
        mEntries.push_back(Entry{BLString(name), nullptr});
    // Must follow the loop: Add indexes the entries by the fixed id and relies on all the table's
    // names being there.
    RegisterActionClasses(*this);
}

EActionTypeRegistry::~EActionTypeRegistry() = default;

uint8_t EActionTypeRegistry::Append(const char* className, EActionCreator* creator)
{
    if (mEntries.size() >= kMaxTypeIds)
        return 0;
    mEntries.push_back(Entry{BLString(className), creator});
    // The size after the push is the new entry's 1-based id; the first appended class gets 145.
    return static_cast<uint8_t>(mEntries.size());
}

uint8_t EActionTypeRegistry::Add(EActionCreator* creator)
{
    if (creator == nullptr)
        return 0;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        if (mEntries[i].mCreator == creator)
            return static_cast<uint8_t>(i + 1);
    }
    // This match is by exact case, unlike FindByName. "EActionWait" has id 137 and so joins entry
    // 136; a name in other case is appended.
    const uint8_t fixed = ActionTypeIdOf(creator->GetName().GetText());
    if (fixed != 0 && mEntries[fixed - 1].mCreator == nullptr)
    {
        mEntries[fixed - 1].mCreator = creator;
        return fixed;
    }
    return Append(creator->GetName().GetText(), creator);
}

uint8_t EActionTypeRegistry::FindByName(const char* className) const
{
    if (className == nullptr)
        return 0;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        if (mEntries[i].mName.EqualsNoCase(className))
            return static_cast<uint8_t>(i + 1);
    }
    return 0;
}

const char* EActionTypeRegistry::GetName(uint8_t typeId) const
{
    if (typeId == 0 || typeId > mEntries.size())
        return nullptr;
    return mEntries[typeId - 1].mName.GetText();
}

EActionCreator* EActionTypeRegistry::GetCreator(uint8_t typeId) const
{
    if (typeId == 0 || typeId > mEntries.size())
        return nullptr;
    return mEntries[typeId - 1].mCreator;
}

EAction* EActionTypeRegistry::CreateByName(const char* className) const
{
    // the first entry of the name that has a creator
    if (className == nullptr)
        return nullptr;
    // Entries without a creator are passed over, so a later entry of the same name can still
    // serve.
    for (const Entry& entry : mEntries)
    {
        if (entry.mCreator != nullptr && entry.mName.EqualsNoCase(className))
            return entry.mCreator->CreateAction();
    }
    return nullptr;
}
