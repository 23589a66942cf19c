// The GUI manager driven through the kit's mouse and keyboard: hover,
// presses and double clicks, the lock to blinking buttons, keyboard
// navigation, keyboard capture, start and stop, and dialogs that close
// from inside their buttons' events.

#include "UIInputFixture.h"

#include "game/controller/CameraControl.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/objects/ObjectHooks.h"
#include "ui/ActionDispatcher.h"
#include "ui/GuiFrame.h"
#include "ui/UIHudRegistry.h"

namespace uitest
{
namespace
{

using Events = std::vector<SeenEvent>;

// Events of the kinds the mouse produces, state changes left out.
Events WithoutStateChanges(const Events& events)
{
    Events out;
    for (const SeenEvent& e : events)
    {
        if (e.kind != kUIEventStateChanged)
            out.push_back(e);
    }
    return out;
}

TEST_F(UIInputTest, DoubleClickNeedsTwoPressesWithinAThirdOfASecond)
{
    UIGeneralButton* button = AddButton("b", 100, 100, 200, 50);
    ASSERT_NE(button, nullptr);
    MoveTo(150, 120);
    Frame();
    ASSERT_EQ(Manager().GetHot(), button);

    struct Case
    {
        double gap;
        int32_t doubleClicks;
    };
    const Case cases[] = {{0.29, 1}, {0.31, 0}};
    for (const Case& c : cases)
    {
        mClock.time = 10.0;
        Click();
        mClock.time = 10.0 + c.gap;
        mDialog->seen.clear();
        Click();
        const Events seen = WithoutStateChanges(mDialog->seen);
        int32_t presses = 0;
        int32_t doubles = 0;
        for (const SeenEvent& e : seen)
        {
            presses += e.kind == kUIEventPress;
            doubles += e.kind == kUIEventDoubleClick;
        }
        EXPECT_EQ(presses, 1) << c.gap;
        EXPECT_EQ(doubles, c.doubleClicks) << c.gap;
        mClock.time = 100.0;
    }
}

TEST_F(UIInputTest, APressedButtonKeepsTheMouseUntilTheRelease)
{
    UIGeneralButton* a = AddButton("a", 100, 100, 100, 50);
    UIGeneralButton* b = AddButton("b", 300, 100, 100, 50);
    MoveTo(150, 120);
    Frame();
    SetButton(0, true);
    Frame();
    EXPECT_EQ(a->GetState(), kUIStatePressed);
    // off the button and over another: a keeps the mouse
    MoveTo(350, 120);
    Frame();
    Frame();
    EXPECT_EQ(Manager().GetHot(), a);
    EXPECT_EQ(a->GetState(), kUIStatePressed);
    EXPECT_EQ(b->GetState(), kUIStateNormal);
    // the release reaches a wherever the mouse is: only a release for the
    // left button, the click came with the press
    mDialog->seen.clear();
    SetButton(0, false);
    Frame();
    EXPECT_EQ(WithoutStateChanges(mDialog->seen), (Events{{kUIEventRelease, "a", 0}}));
    // with the button up the frame hovers what lies under the mouse
    EXPECT_EQ(Manager().GetHot(), b);
    EXPECT_EQ(a->GetState(), kUIStateNormal);
    EXPECT_EQ(b->GetState(), kUIStateHighlighted);
}

TEST_F(UIInputTest, MouseButtonsOnAButton)
{
    UIGeneralButton* button = AddButton("b", 100, 100, 200, 50);
    MoveTo(150, 120);
    Frame();
    // far from the engine time 0 of the last press (no double click)
    mClock.time = 20.0;

    // right: kind 7 at the press, the state stays; kind 2 with button 1
    mDialog->seen.clear();
    Click(1);
    EXPECT_EQ(WithoutStateChanges(mDialog->seen),
              (Events{{kUIEventRightPress, "b", -1}, {kUIEventRelease, "b", 1}}));
    EXPECT_EQ(button->GetState(), kUIStateHighlighted);
    // middle: kind 8, then the release with button 2
    mDialog->seen.clear();
    Click(2);
    EXPECT_EQ(WithoutStateChanges(mDialog->seen),
              (Events{{kUIEventMiddlePress, "b", -1}, {kUIEventRelease, "b", 2}}));
    // left: the click at the press, with the state changes around it
    mDialog->seen.clear();
    SetButton(0, true);
    Frame();
    EXPECT_EQ(mDialog->seen, (Events{{kUIEventStateChanged, "b", -1}, {kUIEventPress, "b", -1}}));
    EXPECT_EQ(button->GetState(), kUIStatePressed);
    SetButton(0, false);
    Frame();
    EXPECT_EQ(button->GetState(), kUIStateHighlighted);

    // a disabled button ignores every button and the double click
    button->Disable();
    mDialog->seen.clear();
    mClock.time = 50.0;
    Click(0);
    Click(0);
    Click(1);
    Click(2);
    EXPECT_TRUE(mDialog->seen.empty());
    EXPECT_EQ(button->GetState(), kUIStateDisabled);
}

TEST_F(UIInputTest, TheLockLeavesOnlyBlinkingAndExemptButtonsHovered)
{
    UIGeneralButton* plain = AddButton("plain", 100, 100, 100, 50);
    UIGeneralButton* exempt = AddButton("exempt", 300, 100, 100, 50);
    UIGeneralButton* blinking = AddButton("blinking", 500, 100, 100, 50);
    exempt->SetLockExempt(true);
    blinking->SetBlinking(true, false);
    Manager().LockToBlinkingButtons();

    struct Case
    {
        float x;
        UISelectable* hot;
        UIElement* under;
    };
    const Case cases[] = {{150, nullptr, plain}, {350, exempt, exempt}, {550, blinking, blinking}};
    for (const Case& c : cases)
    {
        MoveTo(c.x, 120);
        Frame();
        EXPECT_EQ(Manager().GetHot(), c.hot) << c.x;
        EXPECT_EQ(Manager().GetUnderCursor(), c.under) << c.x;
    }
    // a press on the locked-out button does nothing either
    mDialog->seen.clear();
    plain->Press(0);
    EXPECT_TRUE(mDialog->seen.empty());
    EXPECT_EQ(plain->GetState(), kUIStateNormal);

    Manager().UnlockButtons();
    MoveTo(150, 121);
    Frame();
    EXPECT_EQ(Manager().GetHot(), plain);
}

TEST_F(UIInputTest, OutsideTheVirtualScreenNothingIsHovered)
{
    // a button reaching past the screen's edge
    UIGeneralButton* button = AddButton("b", 900, 700, 400, 200);
    MoveTo(1000, 750);
    Frame();
    EXPECT_EQ(Manager().GetHot(), button);
    const float outside[][2] = {{1030, 750}, {1000, 770}, {-1, 750}};
    for (const auto& p : outside)
    {
        Manager().HitTestHot(p[0], p[1]);
        EXPECT_EQ(Manager().GetHot(), nullptr) << p[0] << "," << p[1];
        EXPECT_EQ(Manager().GetUnderCursor(), nullptr);
        Manager().HitTestHot(1000, 750);
        EXPECT_EQ(Manager().GetHot(), button);
    }
}

TEST_F(UIInputTest, NavigationByPriorityWrapsAndSkipsEqualOnesBackward)
{
    UIGeneralButton* p5 = AddButton("p5", 0, 0, 10, 10, "");
    UIGeneralButton* p7a = AddButton("p7a", 20, 0, 10, 10);
    UIGeneralButton* p7b = AddButton("p7b", 40, 0, 10, 10);
    UIGeneralButton* p9 = AddButton("p9", 60, 0, 10, 10);
    UIGeneralButton* none = AddButton("none", 80, 0, 10, 10);
    UIGeneralButton* off = AddButton("off", 100, 0, 10, 10);
    p5->SetSelectionPriority(5);
    p7a->SetSelectionPriority(7);
    p7b->SetSelectionPriority(7);
    p9->SetSelectionPriority(9);
    off->SetSelectionPriority(6);
    off->Disable();
    (void)none;
    RegisterControlNavigation();
    ActionDispatcher& dispatcher = *ActionDispatcher::GetInstance();

    // the dialog's children are visited in their order: p7a before p7b
    ASSERT_EQ(mDialog->GetChildAt(1), p7a);
    ASSERT_EQ(mDialog->GetChildAt(2), p7b);
    struct Step
    {
        int32_t action;
        float value;
        UISelectable* from;
        UISelectable* to;
    };
    const Step steps[] = {
        {kActionNextControl, 1.0f, p7a, p9},  // next gives 9
        {kActionNextControl, 1.0f, p9, p5},   // and wraps to 5
        {kActionPrevControl, 1.0f, p7a, p5},  // previous from 7: the equal one is skipped
        {kActionPrevControl, 1.0f, p5, p9},   // and wraps to 9
        {kActionNextControl, 1.0f, p5, p7a},  // among equals: the first visited
        {kActionPrevControl, 1.0f, p9, p7b},  // and backward the last
        {kActionNextControl, 0.0f, p7a, p7a}, // a key release does nothing
    };
    for (const Step& s : steps)
    {
        Manager().SetHot(s.from);
        dispatcher.Execute(s.action, s.value);
        EXPECT_EQ(Manager().GetHot(), s.to) << s.action << " from " << s.from->GetIdText();
    }
    // nobody with a priority: nothing hovered
    for (UIGeneralButton* b : {p5, p7a, p7b, p9})
        b->SetSelectionPriority(UISelectable::kNoPriority);
    Manager().SetHot(p5);
    dispatcher.Execute(kActionNextControl, 1.0f);
    EXPECT_EQ(Manager().GetHot(), nullptr);
}

TEST_F(UIInputTest, NavigationOntoATextEditStartsItsEditing)
{
    // a selectable that answers as a text edit
    struct EditLike : public UIGeneralButton
    {
        bool IsTextEdit() const override { return true; }
    };
    auto* edit = new EditLike();
    edit->SetId(BLString("edit"));
    edit->SetSelectionPriority(3);
    mDialog->AddChild(edit);
    RegisterControlNavigation();
    mDialog->seen.clear();
    ActionDispatcher::GetInstance()->Execute(kActionNextControl, 1.0f);
    EXPECT_EQ(Manager().GetHot(), edit);
    EXPECT_EQ(WithoutStateChanges(mDialog->seen),
              (Events{{kUIEventPress, "edit", -1}, {kUIEventRelease, "edit", 0}}));
    EXPECT_EQ(edit->GetState(), kUIStateHighlighted);
}

TEST_F(UIInputTest, ClickControlPressesTheFocusAndOtherActionsTravelAsEvents)
{
    UIGeneralButton* button = AddButton("b", 100, 100, 100, 50);
    RegisterControlNavigation();
    ActionDispatcher& dispatcher = *ActionDispatcher::GetInstance();
    // the mouse rests away from the button
    Frame();
    Manager().SetHot(button);
    mDialog->seen.clear();
    dispatcher.Execute(kActionClickControl, 1.0f);
    dispatcher.Execute(kActionClickControl, -1.0f);
    EXPECT_EQ(WithoutStateChanges(mDialog->seen),
              (Events{{kUIEventPress, "b", -1}, {kUIEventRelease, "b", 0}}));
    // the keyboard's focus stays where it is when the mouse does not move
    Frame();
    EXPECT_EQ(Manager().GetHot(), button);

    mDialog->seen.clear();
    dispatcher.Add(4100, BLString("zoom"), [](float) {});
    dispatcher.Execute(4100, 0.5f);
    EXPECT_EQ(mDialog->seen, (Events{{kUIEventAction, "-", 4100}}));

    // an event of a kind nobody handles answers false
    EXPECT_FALSE(Manager().SendEvent(UIKindEvent(4711, button)));
}

TEST_F(UIInputTest, KeyboardReachesTheCaptureHolderOnly)
{
    struct KeyRecorder : public UIGeneralButton
    {
        void OnKey(int32_t code) override { log.push_back("key " + std::to_string(code)); }
        void OnKeyRelease(int32_t code) override { log.push_back("up " + std::to_string(code)); }
        void OnChar(char16_t c) override { log.push_back(std::string("char ") + static_cast<char>(c)); }
        void OnOtherPressed(UIElement* other) override
        {
            log.push_back(std::string("other ") + other->GetIdText());
        }
        std::vector<std::string> log;
    };
    auto* holder = new KeyRecorder();
    holder->SetId(BLString("holder"));
    mDialog->AddChild(holder);
    KeyboardDevice* keyboard = InputManager::GetInstance()->GetKeyboard();
    kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
    const int32_t a = kit::FindKeyCode("A");

    // without capture the queue is not read here
    keyboard->SetMode(2);
    keys.SetKeyDown(a, true);
    Frame();
    EXPECT_TRUE(holder->log.empty());
    keys.SetKeyDown(a, false);
    Frame();

    Manager().SetKeyboardCapture(holder);
    EXPECT_EQ(keyboard->GetMode(), 1);
    EXPECT_EQ(keyboard->GetEventCount(), 0);
    keys.SetKeyDown(a, true);
    Frame();
    keys.SetKeyDown(a, false);
    Frame();
    EXPECT_EQ(holder->log,
              (std::vector<std::string>{"key " + std::to_string(a), "char a", "up " + std::to_string(a)}));

    // a left press on another selectable tells the holder
    UIGeneralButton* other = AddButton("other", 300, 300, 50, 50);
    holder->log.clear();
    other->Press(0);
    EXPECT_EQ(holder->log, (std::vector<std::string>{"other other"}));

    // only the holder lets go
    Manager().ReleaseKeyboardCapture(mDialog);
    EXPECT_TRUE(Manager().HasKeyboardCapture());
    Manager().ReleaseKeyboardCapture(holder);
    EXPECT_FALSE(Manager().HasKeyboardCapture());
    EXPECT_EQ(keyboard->GetMode(), 2);

    // a holder that goes is forgotten, and the keyboard is normal again
    Manager().SetKeyboardCapture(holder);
    mDialog->RemoveChild(holder);
    delete holder;
    EXPECT_EQ(Manager().GetKeyboardCaptureElement(), nullptr);
    EXPECT_FALSE(Manager().HasKeyboardCapture());
    Frame();
}

TEST_F(UIInputTest, StopEmptiesTheTreeAndRestoresTheContext)
{
    struct Counting : public ActionContext
    {
        Counting() : ActionContext(BLString("game"), BLString("game")) {}
        void Execute(int32_t, float) override {}
    };
    Manager().Stop();
    Counting game;
    ActionDispatcher::GetInstance()->SetActiveContext(&game);
    Manager().Start();
    EXPECT_EQ(ActionDispatcher::GetInstance()->GetActiveContext(), UIContext::GetInstance());
    // the cursor shows only while the root has children
    ASSERT_NE(Manager().GetCursor(), nullptr);
    EXPECT_FALSE(Manager().GetCursor()->IsVisible());

    // four dialogs in the root
    std::vector<std::unique_ptr<RecordingDialog>> dialogs;
    int32_t detached = 0;
    for (int i = 0; i < 3; ++i)
    {
        dialogs.push_back(std::make_unique<RecordingDialog>());
        dialogs.back()->Attach(nullptr);
    }
    struct Watch : public UIContainer
    {
        int32_t* count;
        explicit Watch(int32_t* c) : count(c) {}
        void OnDetach() override { ++*count; }
    };
    Watch watch(&detached);
    watch.Attach(nullptr);
    EXPECT_EQ(Manager().GetRoot().GetChildCount(), 4);
    EXPECT_TRUE(Manager().GetCursor()->IsVisible());

    Manager().Stop();
    EXPECT_EQ(Manager().GetRoot().GetChildCount(), 0);
    EXPECT_EQ(detached, 1);
    EXPECT_EQ(Manager().GetCursor(), nullptr);
    EXPECT_FALSE(Manager().IsStarted());
    EXPECT_EQ(ActionDispatcher::GetInstance()->GetActiveContext(), &game);
    EXPECT_EQ(InputManager::GetInstance()->GetKeyboard()->GetMode(), 0);
    // stopped: a frame does nothing, a second stop neither
    Frame();
    Manager().Stop();
    ActionDispatcher::GetInstance()->UnregisterContext(&game);
    Manager().Start();
    mDialog->Attach(nullptr);
}

TEST_F(UIInputTest, TheFrameworkStartsOnceWithItsSingleInstances)
{
    UIManager* manager = UIManager::GetInstance();
    UIContext* context = UIContext::GetInstance();
    EXPECT_TRUE(InitUIFramework());
    EXPECT_EQ(UIManager::GetInstance(), manager);
    EXPECT_EQ(UIContext::GetInstance(), context);
    EXPECT_NE(UIHudRegistry::GetInstance(), nullptr);
    EXPECT_FALSE(UIHudRegistry::GetInstance()->IsVisible());
    EXPECT_TRUE(GuiHooksInstalled());
    // the framework's registered names make their classes
    UIBase* toggle = UIManager::CreateElement("UIToggleButton", false);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsToggleButton());
    EXPECT_TRUE(toggle->IsGeneralButton());
    EXPECT_TRUE(toggle->IsSelectable());
    UIManager::DestroyElement(toggle);
    EXPECT_EQ(UIManager::CreateElement("UIGeneralButton", true), nullptr);
}

// A dialog that closes (detaches and deletes its button) from inside the
// button's own event of one kind.
TEST_F(UIInputTest, ADialogClosesOnItsButtonsEvents)
{
    for (const int32_t closeOn : {kUIEventStateChanged, kUIEventPress, kUIEventRelease})
    {
        auto* dialog = new RecordingDialog();
        dialog->SetId(BLString("closing"));
        auto* button = new UIGeneralButton();
        button->SetId(BLString("b"));
        button->SetRect(100, 100, 100, 50);
        dialog->AddChild(button);
        dialog->Attach(nullptr);
        bool closed = false;
        dialog->onEvent = [&](const UIEvent& event)
        {
            if (closed || event.GetType() != closeOn || event.GetSource() != button)
                return;
            closed = true;
            dialog->Detach();
            dialog->Clear();
        };
        MoveTo(150, 120);
        Frame();
        // the hover's state change closes the first kind's dialog already
        if (!closed)
        {
            dialog->seen.clear();
            SetButton(0, true);
            Frame();
            SetButton(0, false);
            Frame();
        }
        EXPECT_TRUE(closed) << closeOn;
        EXPECT_EQ(Manager().GetHot(), nullptr) << closeOn;
        EXPECT_EQ(dialog->GetParent(), nullptr);
        Frame();
        SetButton(0, false);
        Frame();
        delete dialog;
    }
}

// A dialog detached while its button is pressed: the button's release
// event (posted as it lets go of the mouse) leads another listener to
// detach and delete the dialog in the middle of the detach.
TEST_F(UIInputTest, ADialogDeletedWhileItIsBeingDetached)
{
    auto* dialog = new RecordingDialog();
    auto* button = new UIGeneralButton();
    button->SetId(BLString("b"));
    button->SetRect(100, 100, 100, 50);
    dialog->AddChild(button);
    dialog->Attach(nullptr);
    MoveTo(150, 120);
    Frame();
    SetButton(0, true);
    Frame();
    ASSERT_EQ(button->GetState(), kUIStatePressed);

    bool deleted = false;
    mDialog->onEvent = [&](const UIEvent& event)
    {
        if (deleted || event.GetType() != kUIEventRelease)
            return;
        deleted = true;
        dialog->Detach();
        delete dialog;
    };
    dialog->Detach();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Manager().GetHot(), nullptr);
    EXPECT_EQ(Manager().GetUnderCursor(), nullptr);
    ASSERT_EQ(Manager().GetRoot().GetChildCount(), 1);
    EXPECT_EQ(Manager().GetRoot().GetFirstChild(), mDialog);
    mDialog->onEvent = nullptr;
    SetButton(0, false);
    Frame();
    Frame();
}

TEST_F(UIInputTest, TheControllersCursorQuestionsAreAnsweredByTheManager)
{
    UIGeneralButton* button = AddButton("b", 100, 100, 100, 50);
    // a picture of the dialog, no selectable, that hears its events
    struct Panel : public TestBitmap
    {
        bool OnEvent(const UIEvent& event) override
        {
            const auto* action = dynamic_cast<const UIActionEvent*>(&event);
            heard.push_back(action != nullptr ? action->GetActionId() : -event.GetType());
            return false;
        }
        std::vector<int32_t> heard;
    };
    auto* panel = new Panel();
    panel->SetRect(400, 400, 200, 200);
    mDialog->AddChild(panel);
    const ClickHooks& click = GetClickHooks();
    const InputHooks& input = GetInputHooks();
    ASSERT_TRUE(GuiHooksInstalled());

    // over nothing, over the dialog's picture (no selectable), then over
    // the button, then pressing it
    MoveTo(800, 50);
    Frame();
    EXPECT_FALSE(click.cursorOverHud());
    EXPECT_FALSE(input.isCursorOverGui());
    MoveTo(500, 500);
    Frame();
    EXPECT_TRUE(click.cursorOverHud());
    EXPECT_TRUE(input.isCursorOverGui());
    EXPECT_FALSE(click.hudCapturesCursor());
    MoveTo(150, 120);
    Frame();
    SetButton(0, true);
    Frame();
    EXPECT_TRUE(click.hudCapturesCursor());
    EXPECT_TRUE(QOR::GetCameraHooks().hudHoldsCursor());
    SetButton(0, false);
    Frame();
    EXPECT_FALSE(click.hudCapturesCursor());

    // the wheel goes to the element under the mouse as an action event
    mDialog->Detach();
    mDialog->Attach(nullptr);
    Frame();
    ASSERT_EQ(Manager().GetUnderCursor(), button);
    mDialog->seen.clear();
    input.sendWheelToGui(1000, 1.0f);
    EXPECT_TRUE(mDialog->seen.empty());
    MoveTo(500, 500);
    Frame();
    ASSERT_EQ(Manager().GetUnderCursor(), panel);
    panel->heard.clear();
    input.sendWheelToGui(1001, 1.0f);
    EXPECT_EQ(panel->heard, (std::vector<int32_t>{1001}));

    // a refresh hovers afresh what lies under the mouse
    MoveTo(150, 120);
    Frame();
    Manager().SetHot(nullptr);
    GetSessionHooks().refreshCursor();
    EXPECT_EQ(Manager().GetHot(), button);

    // pixels to virtual units
    SetScreen(2048, 1536);
    float x = 0.0f;
    float y = 0.0f;
    GetObjectHooks().guiScale(x, y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    SetScreen(1024, 768);

    ShutdownGui();
    EXPECT_FALSE(GuiHooksInstalled());
    EXPECT_FALSE(click.cursorOverHud);
    EXPECT_FALSE(GetObjectHooks().guiScale);
    mDialog = nullptr;
}

TEST_F(UIInputTest, AHiddenFullScreenWindowGetsNoDrawing)
{
    auto* picture = new TestBitmap();
    picture->SetSize(50.0f, 50.0f);
    mDialog->AddChild(picture);
    bool hidden = true;
    UIManager::SetWindowHiddenQuery([&hidden] { return hidden; });
    Frame();
    EXPECT_FALSE(picture->Bitmap().IsVisible());
    EXPECT_EQ(picture->updateCount, 1);
    hidden = false;
    Frame();
    EXPECT_TRUE(picture->Bitmap().IsVisible());
    UIManager::SetWindowHiddenQuery(nullptr);
}

} // namespace
} // namespace uitest
