/*
 * Exercises the registry that finds console variables by name: lookup, ordered walks, selection by
 * flags, restoring forced values, ownership and change listeners. Most tests build a local
 * ConfigManager and register variables by hand, so variables elsewhere in the process don't
 * disturb the counts. Tests of self-registration, of handles and of teardown use the process-wide
 * instance instead. A registry holds plain pointers, so a variable without the owned flag has to
 * leave it or outlive it.
 */
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A variable kept out of the global registry, for tests that fill a registry
// of their own.
class LooseVar : public ConsoleVar
{
public:
    // Goes through the base's default constructor, which has no name to register under; setting
    // the name afterwards does not register it either.
    LooseVar(const char* name, uint32_t flags, const char* value = "")
    {
        SetName(name);
        SetText(value);
        SetFlags(flags);
    }
};

// Counts its destructions, to see what Clear deletes.
class OwnedVar : public LooseVar
{
public:
    OwnedVar(const char* name, uint32_t flags, int* deaths) : LooseVar(name, flags), mDeaths(deaths) {}
    ~OwnedVar() override { ++*mDeaths; }

private:
    int* mDeaths;
};

std::vector<std::string> Names(ConfigManager& registry)
{
    std::vector<std::string> names;
    registry.ForEach(
        [&](const BLString& name, ConsoleVar*)
        {
            names.push_back(name.GetText());
            return true;
        });
    return names;
}

} // namespace

TEST(ConfigManager, FindVarIgnoresCase)
{
    ConsoleVar v("cm_Find_Me", 1);
    ConfigManager* registry = ConfigManager::GetInstance();
    EXPECT_EQ(registry->FindVar("cm_find_me"), &v);
    EXPECT_EQ(registry->FindVar(BLString("CM_FIND_ME")), &v);
    // A name must match in full: one letter short of "cm_find_me" finds nothing. A null name is a
    // plain miss too.
    EXPECT_EQ(registry->FindVar("cm_find_m"), nullptr);
    EXPECT_EQ(registry->FindVar(static_cast<const char*>(nullptr)), nullptr);
}

TEST(ConfigManager, ForEachWalksInNameOrderIgnoringCaseAndStopsOnFalse)
{
    // Declared ahead of the registry, so they are destroyed after it and its pointers stay valid
    // until it is gone.
    LooseVar b("Beta", 0), a("alpha", 0), u("_under", 0), g("GAMMA", 0);
    ConfigManager registry;
    for (ConsoleVar* v : {static_cast<ConsoleVar*>(&b), static_cast<ConsoleVar*>(&a),
                          static_cast<ConsoleVar*>(&u), static_cast<ConsoleVar*>(&g)})
        ASSERT_TRUE(registry.Register(v));
    // The underscore shows which case the names are compared in: '_' is 0x5F, below 'a' at 0x61
    // but above 'Z' at 0x5A, so folding to upper case would put "_under" last.
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"_under", "alpha", "Beta", "GAMMA"}));

    int visited = 0;
    registry.ForEach(
        [&](const BLString&, ConsoleVar*)
        {
            ++visited;
            return visited < 2;
        });
    EXPECT_EQ(visited, 2);
}

TEST(ConfigManager, RegisterKeepsTheFirstVariableOfANameAndUnregisterOnlyItsOwnEntry)
{
    LooseVar first("Speed", 0), second("SPEED", 0), nameless(nullptr, 0);
    ConfigManager registry;
    EXPECT_TRUE(registry.Register(&first));
    EXPECT_FALSE(registry.Register(&second));
    EXPECT_FALSE(registry.Register(&nameless));
    EXPECT_EQ(registry.GetCount(), 1);

    // Both names are equal but for case, so removing by name alone would drop the first variable's
    // entry. The pointer has to match as well.
    registry.Unregister(&second);
    EXPECT_EQ(registry.FindVar("speed"), &first);
    registry.Unregister(&first);
    EXPECT_EQ(registry.FindVar("speed"), nullptr);
    EXPECT_EQ(registry.GetCount(), 0);
}

// A caller that keeps a variable it found asks again once the count moved:
// every change of a registry's names moves it, a refused one does not.
TEST(ConfigManager, RegistryChangesMoveWithEveryRegistrationAndClear)
{
    LooseVar first("kept", 0), second("KEPT", 0);
    ConfigManager registry;
    // The count is shared by all registries, so the test looks at whether it moved, not at its
    // value.
    uint64_t before = ConfigManager::GetRegistryChanges();
    EXPECT_TRUE(registry.Register(&first));
    EXPECT_NE(ConfigManager::GetRegistryChanges(), before);
    before = ConfigManager::GetRegistryChanges();
    EXPECT_FALSE(registry.Register(&second));
    EXPECT_EQ(ConfigManager::GetRegistryChanges(), before);
    registry.Unregister(&first);
    EXPECT_NE(ConfigManager::GetRegistryChanges(), before);
    EXPECT_TRUE(registry.Register(&first));
    before = ConfigManager::GetRegistryChanges();
    registry.Clear();
    EXPECT_NE(ConfigManager::GetRegistryChanges(), before);
    EXPECT_EQ(registry.FindVar("kept"), nullptr);
}

// A handle looks its variable up again whenever a registry changed: a
// variable registered after a miss is found, one that went away is let go.
TEST(ConfigManager, HandleFollowsTheVariableOfItsNameAcrossRegistryChanges)
{
    // Made before any variable has the name: the miss must not be remembered past the next
    // registration.
    ConsoleVarHandle handle("cm_handle_kept");
    EXPECT_EQ(handle.Get(), nullptr);
    {
        ConsoleVar first("cm_Handle_Kept", 1);
        EXPECT_EQ(handle.Get(), &first);
        EXPECT_EQ(handle.Get(), &first);
    }
    // The first variable has just been destroyed, so a remembered pointer returned here would lead
    // to a dead object.
    EXPECT_EQ(handle.Get(), nullptr);
    ConsoleVar second("CM_HANDLE_KEPT", 1);
    EXPECT_EQ(handle.Get(), &second);
}

TEST(ConfigManager, VisitorMayUnregisterWhileTheWalkGoesOn)
{
    LooseVar a("a", 0), b("b", 0), c("c", 0);
    ConfigManager registry;
    registry.Register(&a);
    registry.Register(&b);
    registry.Register(&c);
    std::vector<std::string> seen;
    registry.ForEach(
        [&](const BLString& name, ConsoleVar* var)
        {
            seen.push_back(name.GetText());
            // The entry removed is the very next one. A walk that had fetched it before calling
            // the visitor would still report b or step through a removed entry.
            if (var == &a)
                registry.Unregister(&b);
            return true;
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"a", "c"}));
}

TEST(ConfigManager, CollectByFlagsNeedsAllRequiredAndNoExcludedBits)
{
    using CV = ConsoleVar;
    LooseVar plain("plain", 0), ro("ro", CV::kFlagReadOnly), pers("pers", CV::kFlagPersistent),
        both("both", CV::kFlagReadOnly | CV::kFlagPersistent);
    ConfigManager registry;
    for (ConsoleVar* v : {static_cast<ConsoleVar*>(&plain), static_cast<ConsoleVar*>(&ro),
                          static_cast<ConsoleVar*>(&pers), static_cast<ConsoleVar*>(&both)})
        registry.Register(v);

    BLList<ConsoleVar*> out;
    out.PushBack(&plain); // emptied first
    // Of the two persistent variables, "both" also has the excluded read-only bit, which leaves
    // pers.
    registry.CollectByFlags(out, CV::kFlagPersistent, CV::kFlagReadOnly);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(*out.begin(), &pers);

    registry.CollectByFlags(out, CV::kFlagPersistent, 0);
    std::vector<ConsoleVar*> got;
    for (ConsoleVar* v : out)
        got.push_back(v);
    EXPECT_EQ(got, (std::vector<ConsoleVar*>{&both, &pers}));

    // With no bits required and none excluded every variable qualifies, even plain with its flags
    // of 0.
    registry.CollectByFlags(out, 0, 0);
    EXPECT_EQ(out.GetCount(), 4);
}

TEST(ConfigManager, RestoreAllForcedBringsBackEveryUserValue)
{
    LooseVar a("fa", 0, "1"), b("fb", 0, "2"), c("fc", 0, "3");
    ConfigManager registry;
    registry.Register(&a);
    registry.Register(&b);
    registry.Register(&c);
    a.ForceValue("10");
    c.ForceValue("30");
    // The second override must not save "30" as the user's value; restoring has to go back to 3.
    c.ForceValue("31");

    registry.RestoreAllForced();
    EXPECT_FALSE(a.IsForced());
    EXPECT_FALSE(c.IsForced());
    EXPECT_EQ(a.GetInt(), 1);
    EXPECT_EQ(b.GetInt(), 2);
    EXPECT_EQ(c.GetInt(), 3);
}

TEST(ConfigManager, ClearDeletesOwnedVariablesOnlyAndEmptiesTheRegistry)
{
    int deaths = 0;
    // Lives on the stack without kFlagOwned, so a registry that deleted it would be freeing an
    // object never made with new.
    OwnedVar kept("kept", 0, &deaths);
    auto* owned1 = new OwnedVar("owned1", ConsoleVar::kFlagOwned, &deaths);
    auto* owned2 = new OwnedVar("owned2", ConsoleVar::kFlagOwned | ConsoleVar::kFlagPersistent, &deaths);
    {
        ConfigManager registry;
        registry.Register(owned1);
        registry.Register(&kept);
        registry.Register(owned2);
        registry.Clear();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(registry.GetCount(), 0);
        EXPECT_EQ(registry.FindVar("kept"), nullptr);
        registry.Register(&kept);
        EXPECT_EQ(registry.FindVar("kept"), &kept);
        registry.Unregister(&kept);
    }
    // Clear already dropped the pointers it deleted, so destroying the registry must not delete
    // them again. kept is still alive here and not counted.
    EXPECT_EQ(deaths, 2);
}

TEST(ConfigManager, DestructionDeletesOwnedVariables)
{
    int deaths = 0;
    {
        ConfigManager registry;
        // Registering hands this object over: nothing else deletes it, and no Clear is called
        // before the registry goes.
        registry.Register(new OwnedVar("owned", ConsoleVar::kFlagOwned, &deaths));
    }
    EXPECT_EQ(deaths, 1);
}

namespace
{

struct Listener : ConfigListener
{
    explicit Listener(std::vector<int>* log, int id) : mLog(log), mId(id) {}
    void OnVarChanged(ConsoleVar*) override { mLog->push_back(mId); }
    std::vector<int>* mLog;
    int mId;
};

} // namespace

TEST(ConfigManager, ListenersAreToldInOrderAndRemovedFirstMatchFirst)
{
    std::vector<int> log;
    Listener one(&log, 1), two(&log, 2);
    LooseVar v("v", 0);
    ConfigManager registry;
    registry.AddListener(&one);
    registry.AddListener(&two);
    registry.AddListener(&one);
    registry.NotifyChanged(&v);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1}));

    log.clear();
    // One listener may be added twice and is then told twice. Removal takes out the earliest
    // entry, so 1, 2, 1 becomes 2, 1.
    registry.RemoveListener(&one);
    registry.NotifyChanged(&v);
    EXPECT_EQ(log, (std::vector<int>{2, 1}));

    log.clear();
    registry.RemoveListener(&two);
    registry.RemoveListener(&two); // absent: nothing
    registry.NotifyChanged(&v);
    EXPECT_EQ(log, (std::vector<int>{1}));
}

// Run in a child process: it takes the process-wide registry down.
TEST(ConfigManagerDeathTest, VariablesOutliveADestroyedRegistry)
{
    // Exit codes tell the failures apart: 1 for a failed lookup, 2 for a registry still present or
    // a refused SetInt after Destroy, 3 for a new registry that still knows the name. The check
    // uses GetExisting because GetInstance would make a registry.
    EXPECT_EXIT(
        {
            auto* v = new ConsoleVar("cm_outlives", 1);
            if (ConfigManager::GetInstance()->FindVar("cm_outlives") != v)
                std::exit(1);
            ConfigManager::Destroy();
            if (ConfigManager::GetExisting() != nullptr || !v->SetInt(2))
                std::exit(2);
            delete v; // no registry to leave
            ConfigManager::Destroy();
            // a registry made afresh starts empty
            std::exit(ConfigManager::GetInstance()->FindVar("cm_outlives") == nullptr ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
