#pragma once
// BLClassFactory: makes objects by class name. Every class that data names
// (unit actions in save games, GUI elements in dialog files) has a creator, a
// NamedRegistration whose name is the class name; the factory answers
// CreateByName with a new object of that class, or null for a name nobody
// registered. Names are compared without regard to case and the first
// creator of a name wins.
//
// Registration pattern: a creator is a static local of a registration
// function, so it registers on first use, whatever the order of static
// initialisation, and leaves the factory when it is destroyed at exit:
//
//   void RegisterEMoveAction()
//   {
//       static BLClassCreator<EMoveAction> creator("EMoveAction");
//       BLClassFactory::GetInstance()->Register(&creator);
//   }
//
// The factory does not own the creators. Main thread only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

// The base of objects a creator makes: it carries the class name the object
// was made under (empty for an object constructed directly).
class NamedInstance
{
public:
    NamedInstance() = default;
    virtual ~NamedInstance() = default;

    const BLString& GetInstanceName() const { return mInstanceName; }
    void SetInstanceName(const BLString& name) { mInstanceName = name; }

private:
    BLString mInstanceName;
};

// A creator: one class per creatable class. The constructor only stores the
// name; the destructor takes the creator out of the factory when the factory
// still exists.
class NamedRegistration
{
public:
    explicit NamedRegistration(const char* name);
    virtual ~NamedRegistration();
    NamedRegistration(const NamedRegistration&) = delete;
    NamedRegistration& operator=(const NamedRegistration&) = delete;

    // A new object whose instance name is this creator's name, or null.
    virtual NamedInstance* Create() = 0;

    const BLString& GetName() const { return mName; }

private:
    BLString mName;
};

// The usual creator: default-constructs a T (derived from NamedInstance).
template <typename T>
class BLClassCreator : public NamedRegistration
{
public:
    explicit BLClassCreator(const char* name) : NamedRegistration(name) {}

    NamedInstance* Create() override
    {
        T* object = new T();
        object->SetInstanceName(GetName());
        return object;
    }
};

// Made on first use (creators may register before the base library starts);
// deleted once, by an explicit Destroy or by the exit holder.
class BLClassFactory : public BLSingletonOnFirstUse<BLClassFactory>
{
public:
    BLClassFactory() = default;
    virtual ~BLClassFactory();

    // Adds the creator under its name and returns it; when the name is taken
    // nothing changes and the creator that holds it is returned.
    NamedRegistration* Register(NamedRegistration* creator);
    // Removes the creator's entry when the entry is that creator (deferred
    // while the map is walked). True when it was removed.
    bool Unregister(NamedRegistration* creator);
    // The creator registered under the name, ignoring case, or null.
    NamedRegistration* FindCreator(const char* name);
    // A new object from the creator of that name, or null when nobody
    // registered it.
    NamedInstance* CreateByName(const char* name);
    // Prints every registered name on the console, in name order.
    void ListClasses();
    int32_t GetCount() const { return mCreators.GetCount(); }

private:
    BLMapTree<BLString, NamedRegistration*> mCreators;
};
