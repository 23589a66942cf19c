#include "ge_baselib/BLClassFactory.h"

#include "ge_baselib/BLConsole.h"

namespace
{

// Deletes the factory at exit unless it is gone already. Creators destroyed
// after it find no factory and leave it alone.
BLSingletonExitHolder<BLClassFactory> g_classFactoryHolder;

} // namespace

NamedRegistration::NamedRegistration(const char* name) : mName(name) {}

NamedRegistration::~NamedRegistration()
{
    if (BLClassFactory* factory = BLClassFactory::GetExisting())
        factory->Unregister(this);
}

BLClassFactory::~BLClassFactory()
{
    mCreators.Clear();
}

NamedRegistration* BLClassFactory::Register(NamedRegistration* creator)
{
    if (creator == nullptr)
        return nullptr;
    if (NamedRegistration* existing = mCreators.FindValue(creator->GetName()))
        return existing;
    mCreators.Insert(creator->GetName(), creator);
    return creator;
}

bool BLClassFactory::Unregister(NamedRegistration* creator)
{
    if (creator == nullptr)
        return false;
    // a creator that lost its name to an earlier one must not take that
    // one's entry with it
    if (mCreators.FindValue(creator->GetName()) != creator)
        return false;
    mCreators.Remove(creator->GetName());
    return true;
}

NamedRegistration* BLClassFactory::FindCreator(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return mCreators.FindValue(BLString(name));
}

NamedInstance* BLClassFactory::CreateByName(const char* name)
{
    NamedRegistration* creator = FindCreator(name);
    return creator != nullptr ? creator->Create() : nullptr;
}

void BLClassFactory::ListClasses()
{
    BLConsole* console = BLConsole::GetCurrent();
    if (console == nullptr)
        return;
    mCreators.LockIteration(true);
    for (auto* node = mCreators.First(); node != nullptr; node = mCreators.Next(node))
        console->Print("%s", node->mKey.GetText());
    mCreators.LockIteration(false);
}
