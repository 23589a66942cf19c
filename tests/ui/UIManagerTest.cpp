// The manager's part of the element tree: the element factory, attaching
// to and detaching from the root, and the frame step's update and draw.

#include "UITestFixture.h"

#include "ge_baselib/BLClassFactory.h"

namespace uitest
{
namespace
{

// A factory class under a "UI" name that is no GUI element.
class NotUI : public NamedInstance
{
};

// Each test gets a new manager that is created but not started, so a test that needs a working
// frame step calls Start itself.
class UIManagerTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        UIManager::Create();
        ASSERT_NE(UIManager::GetInstance(), nullptr);
    }
    void TearDown() override
    {
        // The manager goes before the base fixture is torn down, the reverse of SetUp.
        UIManager::Destroy();
        UITest::TearDown();
    }
    UIManager& Manager() { return *UIManager::GetInstance(); }
};

TEST_F(UIManagerTest, CreateElementMakesRegisteredClassesOnly)
{
    // The factory is handed the creator's address, so static storage keeps that address valid
    // after the test body returns.
    static BLClassCreator<NotUI> notUi("UINotAnElement");
    BLClassFactory::GetInstance()->Register(&notUi);

    struct Case
    {
        const char* name;
        bool quiet;
        const char* className; // null: nothing made
        std::vector<std::string> lines;
    };
    // The lower-case row shows that lookup ignores case and that the element reports the
    // registered spelling. The last row is registered but is no GUI element, and is refused with
    // the same line as an unknown name. The quiet flag drops the line, not the null result.
    const Case cases[] = {
        {"UIDefine", false, "UIDefine", {}},
        {"uitestbitmap", false, "UITestBitmap", {}},
        {"UINoSuchThing", true, nullptr, {}},
        {"UINoSuchThing", false, nullptr, {"?UIManager::CreateElement(): Could not create 'UINoSuchThing'"}},
        {"UINotAnElement",
         false,
         nullptr,
         {"?UIManager::CreateElement(): Could not create 'UINotAnElement'"}},
    };
    for (const Case& c : cases)
    {
        // Emptied for each row, so the comparison below sees the lines of one call.
        mConsole.Forget();
        UIBase* made = UIManager::CreateElement(c.name, c.quiet);
        if (c.className == nullptr)
        {
            EXPECT_EQ(made, nullptr) << c.name;
        }
        else
        {
            ASSERT_NE(made, nullptr) << c.name;
            EXPECT_STREQ(made->GetClassName(), c.className);
            EXPECT_STREQ(made->GetInstanceName().GetText(), c.className);
        }
        EXPECT_EQ(mConsole.Lines(), c.lines) << c.name;
        // The failing rows pass null here, which DestroyElement has to accept.
        UIManager::DestroyElement(made);
    }
    UIManager::DestroyElement(nullptr);
}

TEST_F(UIManagerTest, FrameDrawsTheTreeFromTheFirstOrderNumberFrontFirst)
{
    auto* back = new TestBitmap();
    back->SetSize(100.0f, 100.0f);
    auto* front = new TestBitmap();
    front->SetSize(100.0f, 100.0f);
    back->Attach(nullptr);
    front->Attach(nullptr);
    ASSERT_EQ(Manager().GetRoot().GetChildCount(), 2);
    // Attach(nullptr) puts an element at the front of the root, so the one attached last is the
    // first child.
    EXPECT_EQ(Manager().GetRoot().GetFirstChild(), front);

    // a box holding two more, attached behind
    auto* box = new TestBox();
    box->SetSize(1024.0f, 768.0f);
    auto* inner1 = new TestBitmap();
    auto* inner2 = new TestBitmap();
    inner1->SetSize(10.0f, 10.0f);
    inner2->SetSize(10.0f, 10.0f);
    // Attached in reverse: inner1 comes second and so stands ahead of inner2.
    inner2->Attach(box);
    inner1->Attach(box);
    Manager().AttachToRootBack(box);

    // nothing happens before the start
    EXPECT_TRUE(Manager().Update());
    EXPECT_EQ(front->updateCount, 0);
    Manager().Start();
    EXPECT_TRUE(Manager().Update());
    // One number per bitmap, counted upwards along the tree: front, back, then the box's children.
    // The box takes none ahead of them, so inner1 follows back directly.
    EXPECT_EQ(front->Bitmap().GetLayer(), UIManager::kFirstDrawOrder);
    EXPECT_EQ(front->Bitmap().GetLayer(), -30000);
    EXPECT_EQ(back->Bitmap().GetLayer(), -29999);
    EXPECT_EQ(inner1->Bitmap().GetLayer(), -29998);
    EXPECT_EQ(inner2->Bitmap().GetLayer(), -29997);
    EXPECT_EQ(front->updateCount, 1);
    EXPECT_EQ(inner2->updateCount, 1);

    // detaching takes the element out, whatever its container, and hides
    // what it drew; it is the caller's again
    EXPECT_TRUE(inner1->Bitmap().IsVisible());
    inner1->Detach();
    EXPECT_EQ(inner1->GetParent(), nullptr);
    EXPECT_FALSE(inner1->Bitmap().IsVisible());
    EXPECT_EQ(box->GetChildCount(), 1);
    delete inner1;

    front->Detach();
    Manager().Update();
    // Numbering starts again at each update, so back moves up into the number that front had.
    EXPECT_EQ(back->Bitmap().GetLayer(), -30000);
    EXPECT_EQ(front->updateCount, 1);
    delete front;
}

TEST_F(UIManagerTest, TheRootIsTheVirtualScreenAtEverySize)
{
    // The manager from SetUp is replaced so that the new root is built while the view is already
    // 800 x 600.
    UIManager::Destroy();
    SetScreen(800, 600);
    UIManager::Create();
    float left = 0, top = 0, width = 0, height = 0;
    Manager().GetRootState().GetRect(left, top, width, height);
    EXPECT_EQ(width, 1024.0f);
    EXPECT_EQ(height, 768.0f);
    EXPECT_EQ(Manager().GetRoot().GetWidth(), 1024.0f);
    EXPECT_EQ(Manager().GetRoot().GetHeight(), 768.0f);
}

} // namespace
} // namespace uitest
