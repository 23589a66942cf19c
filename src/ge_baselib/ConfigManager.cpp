/*
 * Keeps console variables in a map by name and change listeners in a queue. Variables enter and
 * leave the map through their own constructors and destructor, and their setters end in
 * NotifyChanged, which passes the change on to the listeners. Walks hold the map's iteration lock,
 * so an entry unregistered on the way is erased only when the walk ends.
 */
#include "ge_baselib/ConfigManager.h"

#include "ge_baselib/ConsoleVar.h"

namespace
{

// Deletes the registry at exit unless the base library's shutdown already
// has. Variables that outlive it find no registry and leave it alone.
BLSingletonExitHolder<ConfigManager> g_configManagerHolder;

constexpr int32_t kListenerGrowStep = 16;

} // namespace

ConfigManager::ConfigManager()
{
    // The count is shared by all registries and goes on from where it stood, so a pointer kept
    // from an earlier registry cannot pass for a current one.
    ++sRegistryChanges;
    mListeners.SetGrowStep(kListenerGrowStep);
}

ConfigManager::~ConfigManager()
{
    Clear();
    ++sRegistryChanges;
}

bool ConfigManager::Register(ConsoleVar* var)
{
    if (var == nullptr || var->GetName() == nullptr)
        return false;
    BLString name(var->GetName());
    if (mVars.Find(name) != nullptr)
        return false;
    mVars.Insert(name, var);
    ++sRegistryChanges;
    return true;
}

void ConfigManager::Unregister(ConsoleVar* var)
{
    if (var == nullptr || var->GetName() == nullptr)
        return;
    ++sRegistryChanges;
    BLString name(var->GetName());
    // a variable that lost its name to an earlier one must not take that
    // one's entry with it
    if (mVars.FindValue(name) == var)
        mVars.Remove(name);
}

ConsoleVar* ConfigManager::FindVar(const BLString& name)
{
    return mVars.FindValue(name);
}

ConsoleVar* ConfigManager::FindVar(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return FindVar(BLString(name));
}

void ConfigManager::AddListener(ConfigListener* listener)
{
    mListeners.Push(listener);
}

void ConfigManager::RemoveListener(ConfigListener* listener)
{
    // rebuild the queue without the first equal entry, keeping the order
    const int32_t count = mListeners.GetCount();
    BLRingBuffer<ConfigListener*> kept;
    kept.SetGrowStep(kListenerGrowStep);
    bool removed = false;
    for (int32_t i = 0; i < count; ++i)
    {
        ConfigListener* entry = mListeners.At(i);
        if (!removed && entry == listener)
        {
            removed = true;
            continue;
        }
        kept.Push(entry);
    }
    if (!removed)
        return;
    // The entries go back in their old order: with A, B, A queued, removing A leaves B, A.
    mListeners.Clear();
    for (int32_t i = 0; i < kept.GetCount(); ++i)
        mListeners.Push(kept.At(i));
}

void ConfigManager::NotifyChanged(ConsoleVar* var)
{
    // The count is read anew on each pass, so a listener added from OnVarChanged is told of this
    // change too.
    for (int32_t i = 0; i < mListeners.GetCount(); ++i)
        mListeners.At(i)->OnVarChanged(var);
}

void ConfigManager::CollectByFlags(BLList<ConsoleVar*>& out, uint32_t required, uint32_t excluded)
{
    out.Clear();
    ForEach(
        [&](const BLString&, ConsoleVar* var)
        {
            const uint32_t flags = var->GetFlags();
            // With required 3, flags 5 fail, since 5 & 3 is 1; a required of 0 asks for nothing.
            if ((flags & required) == required && (flags & excluded) == 0)
                out.PushBack(var);
            return true;
        });
}

void ConfigManager::RestoreAllForced()
{
    ForEach(
        [](const BLString&, ConsoleVar* var)
        {
            if (var->IsForced())
                var->RestoreValue();
            return true;
        });
}

void ConfigManager::Clear()
{
    mVars.LockIteration(true);
    for (auto* node = mVars.First(); node != nullptr; node = mVars.Next(node))
    {
        ConsoleVar* var = node->mValue;
        if ((var->GetFlags() & ConsoleVar::kFlagOwned) != 0)
        {
            // Unregister reads the name, so it has to run before the delete; under the lock it
            // only flags the node, which keeps Next usable.
            Unregister(var);
            delete var;
        }
    }
    mVars.LockIteration(false);
    mVars.Clear();
    ++sRegistryChanges;
}
