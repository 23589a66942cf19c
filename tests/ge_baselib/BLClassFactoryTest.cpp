/*
 * Checks that creators registered under a name can be looked up, ignoring case, and asked for new
 * objects. The factory holds pointers to creators it does not own, and a destroyed creator takes
 * itself out, so the tests can keep creators on the stack and still leave the shared factory as
 * they found it. The listing test uses a factory of its own.
 */
#include "ge_baselib/BLClassFactory.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

class Thing : public NamedInstance
{
public:
    virtual std::string Kind() const = 0;
};

class Widget : public Thing
{
public:
    std::string Kind() const override { return "widget"; }
};

class Gadget : public Thing
{
public:
    std::string Kind() const override { return "gadget"; }
};

// The cast has no run-time check: it holds only for objects made as a Widget or Gadget, and the
// object must not be null.
std::string KindOf(NamedInstance* object)
{
    return static_cast<Thing*>(object)->Kind();
}

// A creator that refuses to make anything.
class NullCreator : public NamedRegistration
{
public:
    explicit NullCreator(const char* name) : NamedRegistration(name) {}
    NamedInstance* Create() override { return nullptr; }
};

std::string InstanceName(const NamedInstance& object)
{
    return object.GetInstanceName().GetText();
}

} // namespace

TEST(BLClassFactory, CreateByNameIgnoresCaseAndNamesTheObjectAsRegistered)
{
    BLClassCreator<Widget> creator("UIDefine");
    BLClassFactory* factory = BLClassFactory::GetInstance();
    EXPECT_EQ(factory->Register(&creator), &creator);

    for (const char* asked : {"UIDefine", "uidefine", "UIDEFINE"})
    {
        std::unique_ptr<NamedInstance> object(factory->CreateByName(asked));
        ASSERT_NE(object, nullptr) << asked;
        EXPECT_EQ(KindOf(object.get()), "widget");
        EXPECT_EQ(InstanceName(*object), "UIDefine") << asked;
    }
    EXPECT_EQ(factory->FindCreator("uiDEFINE"), &creator);
}

TEST(BLClassFactory, ObjectMadeDirectlyHasNoInstanceName)
{
    Widget w;
    EXPECT_TRUE(w.GetInstanceName().IsEmpty());
}

TEST(BLClassFactory, FirstRegistrationOfANameWinsAndStaysWhenTheSecondGoes)
{
    BLClassFactory* factory = BLClassFactory::GetInstance();
    BLClassCreator<Widget> first("FactoryTwin");
    factory->Register(&first);
    {
        BLClassCreator<Gadget> second("FACTORYTWIN");
        EXPECT_EQ(factory->Register(&second), &first);
        std::unique_ptr<NamedInstance> object(factory->CreateByName("factorytwin"));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(KindOf(object.get()), "widget");
        EXPECT_EQ(InstanceName(*object), "FactoryTwin");
        // The names match when case is ignored, but the entry belongs to first. Removal therefore
        // depends on the creator itself, and false means that nothing was taken out.
        EXPECT_FALSE(factory->Unregister(&second));
    }
    // the ignored creator's end leaves the first one's entry alone
    EXPECT_EQ(factory->FindCreator("FactoryTwin"), &first);
    // registering again changes nothing
    EXPECT_EQ(factory->Register(&first), &first);
}

TEST(BLClassFactory, DestroyedCreatorLeavesTheFactory)
{
    BLClassFactory* factory = BLClassFactory::GetInstance();
    // Counted from a starting value, since creators registered elsewhere in the process may
    // already be in the shared factory.
    const int32_t before = factory->GetCount();
    {
        BLClassCreator<Widget> creator("ShortLived");
        factory->Register(&creator);
        EXPECT_EQ(factory->GetCount(), before + 1);
    }
    EXPECT_EQ(factory->CreateByName("ShortLived"), nullptr);
    EXPECT_EQ(factory->GetCount(), before);
}

TEST(BLClassFactory, UnknownOrNullNamesGiveNull)
{
    BLClassFactory* factory = BLClassFactory::GetInstance();
    EXPECT_EQ(factory->CreateByName("NobodyRegisteredThis"), nullptr);
    EXPECT_EQ(factory->CreateByName(nullptr), nullptr);
    EXPECT_EQ(factory->Register(nullptr), nullptr);

    // A creator's null is passed on by CreateByName, so a caller cannot tell a refusal from an
    // unknown name.
    NullCreator refusing("Refusing");
    factory->Register(&refusing);
    EXPECT_EQ(factory->CreateByName("refusing"), nullptr);
}

TEST(BLClassFactory, ListClassesPrintsEveryNameInOrderOnTheConsole)
{
    BLClassFactory factory;
    BLClassCreator<Widget> b("Bravo"), a("alpha"), c("Charlie");
    factory.Register(&b);
    factory.Register(&a);
    factory.Register(&c);

    std::vector<std::string> lines;
    {
        vxtest::ConsoleCapture console;
        factory.ListClasses();
        lines = console.Lines();
    }
    // The order ignores case. By character code 'B' (66) comes before 'a' (97), which would put
    // alpha last.
    EXPECT_EQ(lines, (std::vector<std::string>{"alpha", "Bravo", "Charlie"}));

    factory.Unregister(&a);
    factory.Unregister(&b);
    factory.Unregister(&c);
}

// Run in a child process: it takes the process-wide factory down.
TEST(BLClassFactoryDeathTest, CreatorsOutliveADestroyedFactory)
{
    // The exit code names the step that failed: 1 if a factory still exists after Destroy, 2 if
    // the next one still knows the name. The creator is on the heap so that it can be deleted
    // after the factory.
    EXPECT_EXIT(
        {
            auto* creator = new BLClassCreator<Widget>("Outliving");
            BLClassFactory::GetInstance()->Register(creator);
            BLClassFactory::Destroy();
            if (BLClassFactory::GetExisting() != nullptr)
                std::exit(1);
            delete creator; // no factory to leave
            std::exit(BLClassFactory::GetInstance()->CreateByName("Outliving") == nullptr ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}
