// The action type registry: the fixed ids by name, the creators and the
// class factory.

#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionPickUp.h"
#include "game/actions/EActionStopPulling.h"
#include "ge_baselib/BLClassFactory.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

TEST(EActionTypeRegistry, TheFixedNamesHaveTheirPositionsAsIds)
{
    EActionTypeRegistry* registry = EActionTypeRegistry::GetInstance();
    ASSERT_NE(registry, nullptr);
    const struct
    {
        const char* name;
        uint8_t id;
    } kCases[] = {
        {"EActionPrepareAim", 1},
        {"EActionFindPath", 51},
        {"EActionMove", 79},
        {"EActionNOP", 85},
        {"SetPositionAndRotationAndInterpolate", 105},
        {"EActionRemoveEquipment", 28},
        {"EActionAskPerson", 118},
        {"EActionWait", 137},
        {"EActionInstallAndSaveWithDLK", 144},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(registry->FindByName(c.name), c.id) << c.name;
        EXPECT_EQ(ActionTypeIdOf(c.name), c.id) << c.name;
        EXPECT_STREQ(registry->GetName(c.id), c.name);
    }
    // every name of the table is its own, once
    for (int32_t i = 0; i < kActionTypeCount; ++i)
        EXPECT_EQ(registry->FindByName(kActionTypeNames[static_cast<size_t>(i)]), i + 1) << i;
    EXPECT_GE(registry->GetCount(), kActionTypeCount);
}

TEST(EActionTypeRegistry, NamesAreFoundWithoutRegardToCase)
{
    EActionTypeRegistry* registry = EActionTypeRegistry::GetInstance();
    EXPECT_EQ(registry->FindByName("EActionNop"), 85);
    EXPECT_EQ(registry->FindByName("eactionprepareaim"), 1);
    EXPECT_EQ(registry->FindByName("SETPOSITIONANDROTATIONANDINTERPOLATE"), 105);
    // the class declarations match the exact spelling only
    EXPECT_EQ(ActionTypeIdOf("EActionNop"), 0);
}

TEST(EActionTypeRegistry, UnknownNamesAndIdsAnswerNothing)
{
    EActionTypeRegistry* registry = EActionTypeRegistry::GetInstance();
    EXPECT_EQ(registry->FindByName("EActionNoSuchClass"), 0);
    EXPECT_EQ(registry->FindByName(""), 0);
    EXPECT_EQ(registry->FindByName(nullptr), 0);
    // 105 is registered without its prefix
    EXPECT_EQ(registry->FindByName("EActionSetPositionAndRotationAndInterpolate"), 0);
    EXPECT_EQ(registry->GetName(0), nullptr);
    EXPECT_EQ(registry->GetName(255), nullptr);
    EXPECT_EQ(registry->GetCreator(0), nullptr);
    EXPECT_EQ(registry->CreateByName("EActionNoSuchClass"), nullptr);
    EXPECT_EQ(registry->CreateByName(nullptr), nullptr);
}

TEST(EActionTypeRegistry, ANameMakesAnActionOnlyOnceItsClassHasJoined)
{
    EActionTypeRegistry* registry = EActionTypeRegistry::GetInstance();
    for (uint8_t id = 1; id <= kActionTypeCount; ++id)
    {
        std::unique_ptr<EAction> made(registry->CreateByName(registry->GetName(id)));
        EXPECT_EQ(made != nullptr, registry->GetCreator(id) != nullptr) << registry->GetName(id);
        if (made != nullptr)
        {
            EXPECT_EQ(made->GetTypeId(), id);
            EXPECT_STREQ(made->GetClassName(), registry->GetName(id));
        }
    }
}

TEST(EActionTypeRegistry, ACreatorJoinsItsEntryAndTheClassFactory)
{
    // a registry of its own, so that the program's keeps its entries
    EActionTypeRegistry registry;
    const int32_t count = registry.GetCount();
    EXPECT_EQ(EActionStopPulling::StaticTypeId(), 114);
    EXPECT_STREQ(EActionStopPulling::StaticClassName(), "EActionStopPulling");

    // the class's creator joined when the registry was made; the same
    // creator again keeps its id
    EXPECT_EQ(RegisterAction<EActionStopPulling>(registry), 114);
    EXPECT_EQ(RegisterAction<EActionStopPulling>(registry), 114);
    EXPECT_EQ(registry.GetCount(), count);
    ASSERT_NE(registry.GetCreator(114), nullptr);

    std::unique_ptr<EAction> made(registry.CreateByName("eactionstoppulling"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassName(), "EActionStopPulling");
    EXPECT_EQ(made->GetTypeId(), 114);
    // made by its creator: the class name as instance name, the defaults,
    // no owner
    EXPECT_STREQ(made->GetInstanceName().GetText(), "EActionStopPulling");
    EXPECT_EQ(made->GetOwner(), nullptr);
    EXPECT_TRUE(made->IsInterruptible());
    EXPECT_FALSE(made->IsStarted());

    std::unique_ptr<NamedInstance> byFactory(
        BLClassFactory::GetInstance()->CreateByName("EActionStopPulling"));
    ASSERT_NE(byFactory, nullptr);
    auto* action = static_cast<EAction*>(byFactory.get());
    EXPECT_EQ(action->GetTypeId(), 114);
    EXPECT_NE(dynamic_cast<EActionStopPulling*>(action), nullptr);
    // one constructed directly keeps an empty instance name
    EActionStopPulling direct;
    EXPECT_TRUE(direct.GetInstanceName().IsEmpty());
}

// Stands in for a second class registered under a taken name.
class SecondUnderTakenName : public EActionCreator
{
public:
    SecondUnderTakenName() : EActionCreator("EActionPickUp") {}
    EAction* CreateAction() override { return nullptr; }
};

// Stands in for a class outside the table.
class OutsideTheTable : public EActionCreator
{
public:
    explicit OutsideTheTable(std::string name) : EActionCreator(name.c_str()) {}
    EAction* CreateAction() override { return nullptr; }
};

TEST(EActionTypeRegistry, OtherNamesAreAppendedAfterTheTable)
{
    EActionTypeRegistry registry;
    const int32_t count = registry.GetCount();
    OutsideTheTable outside("EActionToolForTest");
    const uint8_t outsideId = registry.Add(&outside);
    EXPECT_EQ(outsideId, count + 1);
    EXPECT_EQ(registry.FindByName("EActionToolForTest"), outsideId);
    EXPECT_EQ(registry.GetCreator(outsideId), &outside);

    // a second creator under a taken name gets an id of its own; look-up by
    // name still finds the table's entry, which keeps the class's creator
    const EActionCreator* real = registry.GetCreator(88);
    ASSERT_NE(real, nullptr);
    SecondUnderTakenName second;
    EXPECT_EQ(registry.Add(&second), count + 2);
    EXPECT_EQ(registry.FindByName("EActionPickUp"), 88);
    EXPECT_EQ(registry.GetCreator(88), real);
    std::unique_ptr<EAction> made(registry.CreateByName("EActionPickUp"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<EActionPickUp*>(made.get()), nullptr);
    EXPECT_EQ(made->GetTypeId(), 88);
    EXPECT_EQ(registry.Add(nullptr), 0);

    // ids are one byte: the 256th entry is refused
    std::vector<std::unique_ptr<OutsideTheTable>> fillers;
    while (registry.GetCount() < 255)
    {
        fillers.push_back(
            std::make_unique<OutsideTheTable>("EActionFillerForTest" + std::to_string(fillers.size())));
        ASSERT_NE(registry.Add(fillers.back().get()), 0);
    }
    OutsideTheTable oneTooMany("EActionOneTooMany");
    EXPECT_EQ(registry.Add(&oneTooMany), 0);
    EXPECT_EQ(registry.GetCount(), 255);
    EXPECT_EQ(registry.FindByName("EActionOneTooMany"), 0);
}

} // namespace
