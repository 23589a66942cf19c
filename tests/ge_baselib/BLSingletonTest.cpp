#include "ge_baselib/BLSingleton.h"

#include <gtest/gtest.h>

namespace
{

int g_deleted = 0;
bool g_sawOwnPointerInDestructor = false;

class ByCreate : public BLSingleton<ByCreate>
{
public:
    ~ByCreate()
    {
        ++g_deleted;
        g_sawOwnPointerInDestructor = GetInstance() != nullptr;
    }
    int mValue = 0;
};

// Made on first use, with a constructor only the singleton form may call.
class OnFirstUse : public BLSingletonOnFirstUse<OnFirstUse>
{
public:
    ~OnFirstUse() { ++g_deleted; }

private:
    friend class BLSingleton<OnFirstUse>;
    OnFirstUse() = default;
};

class BLSingletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ByCreate::Destroy();
        OnFirstUse::Destroy();
        g_deleted = 0;
        g_sawOwnPointerInDestructor = false;
    }
    void TearDown() override
    {
        ByCreate::Destroy();
        OnFirstUse::Destroy();
    }
};

} // namespace

TEST_F(BLSingletonTest, CreateMakesOneInstanceAndDestroyDeletesIt)
{
    EXPECT_EQ(ByCreate::GetInstance(), nullptr);
    ByCreate* first = ByCreate::Create();
    ASSERT_NE(first, nullptr);
    first->mValue = 7;
    EXPECT_EQ(ByCreate::Create(), first);
    EXPECT_EQ(ByCreate::GetInstance(), first);
    EXPECT_FALSE(ByCreate::IsDestroyed());

    ByCreate::Destroy();
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(ByCreate::GetInstance(), nullptr);
    EXPECT_TRUE(ByCreate::IsDestroyed());
    // the destructor already finds no instance
    EXPECT_FALSE(g_sawOwnPointerInDestructor);

    ByCreate::Destroy();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(BLSingletonTest, TheExitStepDeletesOnlyWhatNothingDeletedBefore)
{
    // after the orderly shutdown the exit step does nothing
    ByCreate::Create();
    ByCreate::Destroy();
    ByCreate::DestroyAtExit();
    EXPECT_EQ(g_deleted, 1);

    // created again: the flag is clear and the exit step deletes it
    ByCreate::Create();
    EXPECT_FALSE(ByCreate::IsDestroyed());
    ByCreate::DestroyAtExit();
    EXPECT_EQ(g_deleted, 2);
    EXPECT_EQ(ByCreate::GetInstance(), nullptr);
    EXPECT_TRUE(ByCreate::IsDestroyed());

    // a holder at the end of its scope runs the same step
    ByCreate::Create();
    {
        BLSingletonExitHolder<ByCreate> holder;
        EXPECT_NE(ByCreate::GetInstance(), nullptr);
    }
    EXPECT_EQ(g_deleted, 3);
    EXPECT_EQ(ByCreate::GetInstance(), nullptr);
}

TEST_F(BLSingletonTest, AnInstanceDeletedDirectlyClearsThePointer)
{
    delete ByCreate::Create();
    EXPECT_EQ(ByCreate::GetInstance(), nullptr);
    ByCreate::Destroy();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(BLSingletonTest, OnFirstUseGetInstanceMakesItAndGetExistingNeverDoes)
{
    EXPECT_EQ(OnFirstUse::GetExisting(), nullptr);
    OnFirstUse* made = OnFirstUse::GetInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(OnFirstUse::GetInstance(), made);
    EXPECT_EQ(OnFirstUse::GetExisting(), made);

    OnFirstUse::Destroy();
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(OnFirstUse::GetExisting(), nullptr);
    EXPECT_TRUE(OnFirstUse::IsDestroyed());
    OnFirstUse::DestroyAtExit();
    EXPECT_EQ(g_deleted, 1);

    // a later use makes a new one, which the exit step deletes again
    ASSERT_NE(OnFirstUse::GetInstance(), nullptr);
    EXPECT_FALSE(OnFirstUse::IsDestroyed());
    OnFirstUse::DestroyAtExit();
    EXPECT_EQ(g_deleted, 2);
}

TEST_F(BLSingletonTest, EachClassHasItsOwnInstanceAndFlag)
{
    ByCreate::Create();
    OnFirstUse::GetInstance();
    OnFirstUse::Destroy();
    EXPECT_TRUE(OnFirstUse::IsDestroyed());
    EXPECT_FALSE(ByCreate::IsDestroyed());
    EXPECT_NE(ByCreate::GetInstance(), nullptr);
}
