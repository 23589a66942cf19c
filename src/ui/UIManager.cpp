/*
 * Runs an element tree under one root from a per-frame call: button changes and queued key events
 * become calls on selectables, the tree is updated and drawn, and a tint overlay takes the draw
 * order the tree returns. Hit tests and focus moves both end in SetHot, so pointer and action
 * navigation share one hot element. The hot element, key capture holder, sensitive area and
 * element under the cursor are raw pointers, which ForgetElement clears when DestroyElement is
 * used. Handlers may delete elements, so pointers are cleared before calls and life tokens checked
 * after them. Frame does nothing until Start, and Stop empties the root and hands the action
 * context back.
 */
#include "ui/UIManager.h"

#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/StringsMetaList.h"
#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "input/MouseDevice.h"
#include "render/BitmapFont.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"
#include "render/TextManager.h"
#include "ui/ActionDispatcher.h"
#include "ui/GuiFrame.h"
#include "ui/UIBitmapAnim.h"
#include "ui/UIBox.h"
#include "ui/UIButton.h"
#include "ui/UIDefine.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIHudRegistry.h"
#include "ui/UIMultiImage.h"
#include "ui/UIPage.h"
#include "ui/UIRenderView.h"
#include "ui/UISelectable.h"
#include "ui/UISensitiveArea.h"
#include "ui/UISlider.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UIStaticVideo.h"
#include "ui/UIStyleSheet.h"
#include "ui/UITextEdit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace
{

// The query belongs to no manager object: it is built on first use and keeps its value when the
// manager is destroyed. While it is empty, Frame treats the window as visible.
std::function<bool()>& WindowHiddenQuery()
{
    static std::function<bool()> query;
    return query;
}

// Exact comparison (BLWString's own ignores case).
bool SameUnits(const BLWString& a, const BLWString& b)
{
    // A null text counts as empty, so a null string equals an empty one, and no string_view is
    // built from a null pointer.
    const std::u16string_view left = a.GetText() != nullptr ? a.GetText() : u"";
    const std::u16string_view right = b.GetText() != nullptr ? b.GetText() : u"";
    return left == right;
}

// The ranges are half open: 0 is inside, while kVirtualWidth and kVirtualHeight themselves are
// already outside.
bool InVirtualScreen(float x, float y)
{
    return x >= 0.0f && x < UIRenderState::kVirtualWidth && y >= 0.0f && y < UIRenderState::kVirtualHeight;
}

} // namespace

// Both InitUIFramework and the manager's constructor call this. The creators are function statics,
// so a repeat call hands the same objects to Register again instead of building new ones.
void UIRegisterElementClasses()
{
    // The framework's names in their order; each is registered once its
    // class exists.
    static BLClassCreator<UIDefine> define("UIDefine");
    static BLClassCreator<UIStyleSheet> styleSheet("UIStyleSheet");
    static BLClassCreator<UIBox> box("UIBox");
    static BLClassCreator<UIStaticBitmap> staticBitmap("UIStaticBitmap");
    static BLClassCreator<UIStaticText> staticText("UIStaticText");
    static BLClassCreator<UIButton> button("UIButton");
    static BLClassCreator<UIToggleButton> toggleButton("UIToggleButton");
    static BLClassCreator<UIDualButton> dualButton("UIDualButton");
    static BLClassCreator<UISlider> slider("UISlider");
    static BLClassCreator<UITextEdit> textEdit("UITextEdit");
    static BLClassCreator<UIStaticVideo> staticVideo("UIStaticVideo");
    static NamedRegistration* const kClasses[] = {&define,     &styleSheet, &box,          &staticBitmap,
                                                  &staticText, &button,     &toggleButton, &dualButton,
                                                  &slider,     &textEdit,   &staticVideo};
    for (NamedRegistration* creator : kClasses)
        BLClassFactory::GetInstance()->Register(creator);

    // frames and their parts
    static BLClassCreator<UIMultiImage> multiImage("UIMultiImage");
    static BLClassCreator<UIMultiImageContents> multiImageContents("UIMultiImageContents");
    static BLClassCreator<UIMultiImageCenterBitmap> multiImageCenter("UIMultiImageCenterBitmap");
    static BLClassCreator<UIMultiImageBitmap> multiImageBitmap("UIMultiImageBitmap");
    static BLClassCreator<UIBitmapAnim> bitmapAnim("UIBitmapAnim");
    static BLClassCreator<UIRenderView> renderView("UIRenderView");
    static NamedRegistration* const kFrameClasses[] = {
        &multiImage, &multiImageContents, &multiImageCenter, &multiImageBitmap, &bitmapAnim, &renderView};
    for (NamedRegistration* creator : kFrameClasses)
        BLClassFactory::GetInstance()->Register(creator);
}

bool InitUIFramework()
{
    // Each singleton is created only when absent, so a repeat call keeps the existing ones, though
    // it clears the HUD's visible flag and installs the hooks again. The result is always true.
    if (ActionDispatcher::GetInstance() == nullptr)
        ActionDispatcher::Create();
    UIRegisterElementClasses();
    if (UIContext::GetInstance() == nullptr)
        UIContext::Create();
    if (UIManager::GetInstance() == nullptr)
        UIManager::Create();
    if (UIHudRegistry::GetInstance() == nullptr)
        UIHudRegistry::Create();
    UIHudRegistry::GetInstance()->SetVisibleFlag(false);
    InstallGuiHooks();
    return true;
}

void UIManager::SetWindowHiddenQuery(std::function<bool()> query)
{
    WindowHiddenQuery() = std::move(query);
}

UIManager::UIManager()
{
    UIRegisterElementClasses();
    // the tree is laid out in GUI units: the root is the virtual screen at
    // every resolution
    mRootState.SetRect(0.0f, 0.0f, UIRenderState::kVirtualWidth, UIRenderState::kVirtualHeight);
    // The root and mRootState must keep the same rectangle, because drawing and hit testing both
    // start from this pair.
    mRoot.SetRect(0.0f, 0.0f, UIRenderState::kVirtualWidth, UIRenderState::kVirtualHeight);
}

UIManager::~UIManager()
{
    // the elements still in the tree go now, while the manager that they
    // may call is still there
    mRoot.Clear();
    if (mTipBackground != nullptr)
    {
        // The bitmap manager may already be gone at this point; then the pointer is only dropped.
        if (BitmapManager* bitmaps = BitmapManager::GetInstance())
            bitmaps->ReleaseBitmap(mTipBackground);
        mTipBackground = nullptr;
    }
    if (mOverlay != nullptr)
    {
        if (BitmapManager* bitmaps = BitmapManager::GetInstance())
            bitmaps->ReleaseBitmap(mOverlay);
        mOverlay = nullptr;
    }
    if (mCursor)
        mCursor->Release();
    mCursor.reset();
}

// ---- Start and stop

void UIManager::Start()
{
    mStarted = true;
    // Capture left over from an earlier run is dropped by hand, without ReleaseKeyboardCapture, so
    // the keyboard's mode is not touched here.
    mKeyCapture = false;
    mKeyCaptureElement = nullptr;
    if (mCursor)
        mCursor->Release();
    mCursor.reset();
    // The cursor kind is chosen here, so a change of ui_hardwarecursor takes effect at the next
    // Start.
    if (ui_hardwarecursor.GetBool())
        mCursor = std::make_unique<HardwareMouseCursor>();
    else
        mCursor = std::make_unique<SoftwareMouseCursor>();
    mCursor->Init();
    UpdateCursorVisibility();
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
    {
        // The context active until now is kept so that Stop can put it back.
        mSavedContext = dispatcher->GetActiveContext();
        dispatcher->SetActiveContext(UIContext::GetInstance());
    }
}

void UIManager::Stop(ActionContext* context)
{
    if (!mStarted)
        return;
    // The first child is fetched anew on each pass, because one Detach may remove or delete
    // several children. After Detach the child pointer is only compared, until the root itself
    // confirms that it still holds it.
    while (UIElement* child = mRoot.GetFirstChild())
    {
        child->Detach();
        // an element that does not leave on Detach is taken out here, so
        // the loop ends
        if (mRoot.GetFirstChild() == child)
            DetachFromRoot(child);
    }
    if (mCursor)
        mCursor->Release();
    mCursor.reset();
    if (mOverlay != nullptr)
        mOverlay->SetVisible(false);
    mStarted = false;
    if (ActionDispatcher* dispatcher = ActionDispatcher::GetInstance())
    {
        // The caller's context wins over the one saved by Start. If both are null, the active
        // context stays as it is.
        ActionContext* restored = context != nullptr ? context : mSavedContext;
        if (restored != nullptr)
            dispatcher->SetActiveContext(restored);
    }
    mSavedContext = nullptr;
    if (InputManager* input = InputManager::GetInstance())
    {
        for (int32_t id = 0; id < input->GetDeviceCount(); ++id)
        {
            if (InputDevice* device = input->GetDevice(id))
                device->SetMode(0);
        }
        input->ReleaseAll();
    }
}

// The cursor is shown exactly while the root has a direct child, so each attach and detach has to
// call this after changing the children.
void UIManager::UpdateCursorVisibility()
{
    if (!mCursor)
        return;
    if (mRoot.GetChildCount() > 0)
        mCursor->Show();
    else
        mCursor->Hide();
}

// ---- The frame

bool UIManager::Update()
{
    Frame();
    return true;
}

void UIManager::Frame()
{
    if (!mStarted)
        return;
    // Input runs before the tree's update and draw, so a press or hover change already shows in
    // the same frame.
    UIApplyTextScale();
    ProcessMouse();
    ProcessKeyboard();
    mRoot.Update();
    // The regions are cleared only after ProcessMouse, whose tooltip step looks them up. The
    // tooltip thus works with the regions left from the frame before.
    if (TextManager* texts = TextManager::GetInstance())
        texts->ClearRegions();
    // The first test asks whether a query is set, the second runs it. A hidden window skips only
    // the drawing; input, element updates and the cursor go on.
    const bool hidden = WindowHiddenQuery() && WindowHiddenQuery()();
    if (!hidden)
        DrawScreenOverlay(mRoot.Draw(mRootState, kFirstDrawOrder));
    if (mCursor)
        mCursor->Update();
}

// Hiding takes effect at once, while showing waits for the next DrawScreenOverlay.
void UIManager::SetScreenOverlayVisible(bool visible)
{
    mOverlayVisible = visible;
    if (!visible && mOverlay != nullptr)
        mOverlay->SetVisible(false);
}

void UIManager::DrawScreenOverlay(int32_t order)
{
    if (!mOverlayVisible)
        return;
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    // The picture is loaded on the first frame that needs it and then kept until the manager is
    // destroyed.
    if (mOverlay == nullptr && bitmaps != nullptr)
    {
        mOverlay = bitmaps->LoadBitmap(BLWString(u"base:gui/black4x4.dds"), 1, 2);
        // without its picture there is nothing to tint until the next
        // fade asks again
        if (mOverlay == nullptr)
            mOverlayVisible = false;
    }
    if (mOverlay == nullptr)
        return;
    mOverlay->SetPosition(0.0f, 0.0f);
    // The size is in screen pixels, not in the virtual units of the tree, so it is read from the
    // resolution settings every frame.
    mOverlay->SetSize(UIScreenSetting("r_xres"), UIScreenSetting("r_yres"));
    mOverlay->SetColor(mOverlayColor.GetRed(), mOverlayColor.GetGreen(), mOverlayColor.GetBlue());
    // The 0 to 255 alpha becomes a 0 to 1 blend factor: 128 gives about 0.502.
    mOverlay->SetBlend(2, static_cast<float>(mOverlayColor.GetAlpha()) / 255.0f);
    mOverlay->SetLayer(order);
    mOverlay->SetVisible(true);
}

// Turns the cursor's pixel position into virtual units. Without a cursor the result is 0, 0, which
// InVirtualScreen accepts as a point on the screen.
void UIManager::GetMousePosition(float& x, float& y) const
{
    x = 0.0f;
    y = 0.0f;
    if (!mCursor)
        return;
    int32_t px = 0;
    int32_t py = 0;
    mCursor->GetPosition(px, py);
    x = UIScreenToVirtualX(static_cast<float>(px));
    y = UIScreenToVirtualY(static_cast<float>(py));
}

// Routes a button change to the hot selectable; with none it is dropped. Any button other than
// left and middle is treated as the right one.
void UIManager::MouseButton(int32_t button, bool down, float x, float y)
{
    if (mHot == nullptr)
        return;
    if (down)
    {
        if (button == kUIButtonLeft)
            mHot->OnLeftButtonDown(x, y);
        else if (button == kUIButtonMiddle)
            mHot->OnMiddleButtonDown(x, y);
        else
            mHot->OnRightButtonDown(x, y);
        // the handler may have closed the dialog the selectable was in
        if (button == kUIButtonLeft && mHot != nullptr)
        {
            // The time runs from press to press and is stored even when a double click fires, so a
            // third quick press fires another one. The press handler has always run before
            // OnDoubleClick.
            const float now = GetCoreTime();
            const float since = now - mLastLeftPressTime;
            mLastLeftPressTime = now;
            if (since < kDoubleClickSeconds)
                mHot->OnDoubleClick(x, y);
        }
        return;
    }
    if (button == kUIButtonLeft)
        mHot->OnLeftButtonUp(x, y);
    else if (button == kUIButtonMiddle)
        mHot->OnMiddleButtonUp(x, y);
    else
        mHot->OnRightButtonUp(x, y);
}

void UIManager::ProcessMouse()
{
    InputManager* input = InputManager::GetInstance();
    MouseDevice* mouse = input != nullptr ? input->GetPrimaryMouse() : nullptr;
    // Without a mouse the whole step is skipped, the tooltip update included.
    if (mouse == nullptr)
        return;
    float x = 0.0f;
    float y = 0.0f;
    GetMousePosition(x, y);

    bool changed = false;
    // The device is polled, so a press or release is found by comparing the held state with that
    // of the previous frame.
    const bool left = mouse->IsButtonHeld(kUIButtonLeft);
    if (left != mLeftDown)
    {
        changed = true;
        mLeftDown = left;
        // The hit test comes before the press, so the press reaches what is under the pointer now
        // and not what was hot in the last frame. Middle and right presses go to the current hot
        // element.
        if (left)
            HitTestHot(x, y);
        MouseButton(kUIButtonLeft, left, x, y);
    }
    const bool middle = mouse->IsButtonHeld(kUIButtonMiddle);
    if (middle != mMiddleDown)
    {
        changed = true;
        mMiddleDown = middle;
        MouseButton(kUIButtonMiddle, middle, x, y);
    }
    const bool right = mouse->IsButtonHeld(kUIButtonRight);
    if (right != mRightDown)
    {
        changed = true;
        mRightDown = right;
        MouseButton(kUIButtonRight, right, x, y);
    }

    int32_t px = 0;
    int32_t py = 0;
    if (mCursor)
        mCursor->GetPosition(px, py);
    const bool moved = px != mLastMouseX || py != mLastMouseY;
    mLastMouseX = px;
    mLastMouseY = py;
    // The flag stays 1 after a hit test, so the test repeats each frame and hover follows elements
    // that move under a still mouse. Navigation actions set it to 0, which keeps a resting mouse
    // from taking the focus back.
    if (moved || changed)
        mNeedsHitTest = 1;

    const bool anyDown = mLeftDown || mMiddleDown || mRightDown;
    // While a button is down the hot element is kept, so a drag goes on after the pointer leaves
    // it. The pressed state is checked too, because kActionClickControl can press an element with
    // no mouse button held.
    if (mNeedsHitTest == 1 && !anyDown && (mHot == nullptr || mHot->GetState() != kUIStatePressed))
        HitTestHot(x, y);
    if (moved)
        RefreshHover();
    UpdateTooltip(x, y);
}

void UIManager::ProcessKeyboard()
{
    // Without a capture the queue is left untouched; events are popped only while someone captures
    // the keyboard.
    if (!mStarted || !mKeyCapture)
        return;
    InputManager* input = InputManager::GetInstance();
    KeyboardDevice* keyboard = input != nullptr ? input->GetKeyboard() : nullptr;
    if (keyboard == nullptr)
        return;
    while (keyboard->GetEventCount() > 0)
    {
        const KeyboardEvent event = keyboard->PopEvent();
        // The target is looked up again for each event, since the previous handler may have moved
        // the capture or the hot element. A capture without a holder sends its keys to the hot
        // element.
        UIElement* target = mKeyCaptureElement != nullptr ? mKeyCaptureElement : mHot;
        UISelectable* selectable = target != nullptr ? target->AsSelectable() : nullptr;
        // The event has already been popped, so one without a selectable target is lost and does
        // not wait for a later one.
        if (selectable == nullptr)
            continue;
        if (event.mType == KeyboardEvent::kKeyEvent)
        {
            if (event.mCode == 0)
                continue;
            if (event.mDown)
                selectable->OnKey(event.mCode);
            else
                selectable->OnKeyRelease(event.mCode);
        }
        else if (event.mChar != 0 && event.mDown)
            selectable->OnChar(event.mChar);
        // a key may end the capture (a text edit stops editing on Return)
        if (!mKeyCapture)
            break;
    }
}

// ---- Elements

UIBase* UIManager::CreateElement(const char* className, bool quiet)
{
    // Returns null when the factory gives nothing or when the object is not a UIBase; `quiet`
    // suppresses only the console message.
    NamedInstance* made = BLClassFactory::GetInstance()->CreateByName(className);
    // a class of another kind under a "UI" name is no element
    auto* element = dynamic_cast<UIBase*>(made);
    if (element == nullptr)
    {
        // Deleting null does nothing, so this also covers the case where the factory made no
        // object.
        delete made;
        if (!quiet)
            ConsolePrintf("?UIManager::CreateElement(): Could not create '%s'", className);
    }
    return element;
}

void UIManager::DestroyElement(UIBase* element)
{
    if (element == nullptr)
        return;
    // The manager must drop its pointers before the delete, or the next frame would call into
    // freed memory. Without a manager the element is simply deleted.
    if (UIManager* manager = GetInstance())
        manager->ForgetElement(element);
    delete element;
}

// Clears the raw pointers without sending Unhighlight or OnMouseLeave, as the element is about to
// go away.
void UIManager::ForgetElement(const UIBase* element)
{
    if (element == nullptr)
        return;
    if (static_cast<const void*>(mSensitiveArea) == static_cast<const void*>(element))
        mSensitiveArea = nullptr;
    if (mHot != nullptr && static_cast<const UIBase*>(mHot) == element)
        mHot = nullptr;
    if (mKeyCaptureElement != nullptr && static_cast<const UIBase*>(mKeyCaptureElement) == element)
    {
        // the keyboard goes back to normal with its holder
        mKeyCaptureElement = nullptr;
        // With the holder already cleared, the null argument passes the holder check in
        // ReleaseKeyboardCapture, so the capture really ends.
        if (mKeyCapture)
            ReleaseKeyboardCapture(nullptr);
    }
    if (mUnderCursor != nullptr && static_cast<const UIBase*>(mUnderCursor) == element)
        mUnderCursor = nullptr;
}

void UIManager::AttachToRoot(UIElement* element)
{
    if (element == nullptr)
        return;
    // the hovered selectable's last events may close the element's owner
    const std::weak_ptr<const char> life = element->GetLife();
    // The old hot element is let go before the tree changes, so its release events run while the
    // tree is still as it was.
    ResetHot();
    if (life.expired())
        return;
    if (element->IsPage())
    {
        // the pages on screen close (at once, or through their controller)
        std::vector<std::pair<UIPage*, std::weak_ptr<const char>>> pages;
        // The pages are copied with their life tokens first, because Close may change the child
        // list or delete further pages while the loop runs.
        for (int32_t i = 0; i < mRoot.GetChildCount(); ++i)
        {
            if (UIPage* page = mRoot.GetChildAt(i)->AsPage())
                pages.emplace_back(page, page->GetLife());
        }
        for (auto& [page, pageLife] : pages)
        {
            // A page deleted by an earlier Close is skipped, and the page being attached is never
            // closed, even if it is already in the root.
            if (!pageLife.expired() && page != element)
                page->Close();
        }
        if (life.expired())
            return;
        element->AsPage()->OnOpenRequested();
        if (life.expired())
            return;
    }
    mRoot.AddChildFront(element);
    UpdateCursorVisibility();
    ForgetMousePosition();
}

// Unlike AttachToRoot, this closes no pages and sends no OnOpenRequested, even when the element is
// a page.
void UIManager::AttachToRootBack(UIElement* element)
{
    if (element == nullptr)
        return;
    const std::weak_ptr<const char> life = element->GetLife();
    ResetHot();
    if (life.expired())
        return;
    mRoot.AddChild(element);
    UpdateCursorVisibility();
    ForgetMousePosition();
}

void UIManager::DetachFromRoot(UIElement* element)
{
    // The token is taken before any event is sent. A null element is allowed: the hot element is
    // then let go and nothing is removed.
    std::weak_ptr<const char> life;
    if (element != nullptr)
        life = element->GetLife();
    if (mHot != nullptr)
    {
        UISelectable* hot = mHot;
        mHot = nullptr;
        // its release event may delete the element being detached
        hot->Unhighlight();
    }
    // The life test must stand before GetParent, which would otherwise read a deleted element. An
    // element without a parent has nothing to be removed from.
    if (element == nullptr || life.expired() || element->GetParent() == nullptr)
        return;
    // The parent need not be the root; the element leaves whichever parent holds it.
    element->GetParent()->RemoveChild(element);
    UpdateCursorVisibility();
    // The tree's draw no longer reaches the element, so what it left visible has to be hidden
    // here.
    element->HideDrawnObjects();
    ForgetMousePosition();
}

bool UIManager::SendEvent(const UIEvent& event)
{
    return mRoot.OnEvent(event);
}

// ---- Hover

void UIManager::SetHot(UISelectable* selectable)
{
    // An unchanged selectable gets no new events, so the hit test can run every frame without
    // highlighting it again.
    if (selectable == mHot)
        return;
    if (mHot != nullptr)
    {
        UISelectable* old = mHot;
        // Cleared before the call, so that code run by Unhighlight finds no hot element and cannot
        // release the old one twice.
        mHot = nullptr;
        old->Unhighlight();
    }
    mHot = selectable;
    if (mHot != nullptr)
    {
        mHot->Highlight();
        // Highlight may destroy the element or change the focus, so the member is read again.
        if (mHot != nullptr)
        {
            float x = 0.0f;
            float y = 0.0f;
            // The sensitive area is tested at the selectable's own reference point, not at the
            // mouse, so a focus move by action enters and leaves areas too.
            mHot->GetReferencePoint(x, y);
            UpdateSensitiveArea(x, y);
        }
    }
}

void UIManager::ResetHot()
{
    if (mHot != nullptr)
    {
        UISelectable* old = mHot;
        mHot = nullptr;
        old->Unhighlight();
    }
    ForgetMousePosition();
}

// Drops the hot element and tests again at the cursor. An element that is still under it gets
// Unhighlight and then Highlight.
void UIManager::RefreshHot()
{
    ResetHot();
    float x = 0.0f;
    float y = 0.0f;
    GetMousePosition(x, y);
    HitTestHot(x, y);
}

void UIManager::HitTestHot(float x, float y)
{
    UIElement* found = nullptr;
    UISelectable* candidate = nullptr;
    if (InVirtualScreen(x, y))
    {
        mRoot.HitTest(x, y, mRootState, &found);
        candidate = found != nullptr ? found->AsSelectable() : nullptr;
        // While the lock is on, a general button that neither blinks nor is exempt cannot become
        // hot. Selectables that are no general button are not affected.
        if (candidate != nullptr && mLockedToBlinking)
        {
            const UIGeneralButton* button = candidate->AsGeneralButton();
            if (button != nullptr && !button->IsBlinking() && !button->IsLockExempt())
                candidate = nullptr;
        }
    }
    // The topmost find is kept even when it is not selectable or is locked out, so mUnderCursor
    // can be set while nothing is hot. Off the virtual screen both become null.
    mUnderCursor = found;
    SetHot(candidate);
}

// Sends leave, then enter, when the area changes, and move when it stays the same. Leaving the
// virtual screen counts as a change to no area.
void UIManager::UpdateSensitiveArea(float x, float y)
{
    UISensitiveAreaBase* area = nullptr;
    if (InVirtualScreen(x, y))
        mRoot.HitTestSensitive(x, y, mRootState, false, &area);
    if (area != mSensitiveArea)
    {
        UISensitiveAreaBase* old = mSensitiveArea;
        mSensitiveArea = area;
        if (old != nullptr)
            old->OnMouseLeave();
        // the old area's leave may have taken the new one away
        if (area != nullptr && mSensitiveArea == area)
            area->OnMouseEnter(x, y);
    }
    else if (area != nullptr)
        area->OnMouseMove(x, y);
}

void UIManager::ClearSensitiveArea()
{
    UISensitiveAreaBase* old = mSensitiveArea;
    mSensitiveArea = nullptr;
    if (old != nullptr)
        old->OnMouseLeave();
}

void UIManager::RefreshHover()
{
    float x = 0.0f;
    float y = 0.0f;
    GetMousePosition(x, y);
    // OnDrag goes only to a pressed element; the sensitive area is followed either way.
    if (mHot != nullptr && mHot->GetState() == kUIStatePressed)
        mHot->OnDrag(x, y);
    UpdateSensitiveArea(x, y);
}

// Tells the capture holder and the hot element that something else was pressed; the pressed
// element itself is not told. mHot is read after the holder's call, which may have changed it.
void UIManager::NotifyPressed(UIElement* element)
{
    if (mKeyCaptureElement != nullptr && mKeyCaptureElement != element)
    {
        if (UISelectable* holder = mKeyCaptureElement->AsSelectable())
            holder->OnOtherPressed(element);
    }
    if (mHot != nullptr && mHot != element)
        mHot->OnOtherPressed(element);
}

// ---- Keyboard

void UIManager::SetKeyboardCapture(UIElement* element)
{
    mKeyCapture = true;
    mKeyCaptureElement = element;
    InputManager* input = InputManager::GetInstance();
    if (KeyboardDevice* keyboard = input != nullptr ? input->GetKeyboard() : nullptr)
    {
        // Keys queued before the capture are thrown away, so they do not reach the new holder.
        keyboard->FlushEvents();
        keyboard->SetMode(1);
    }
}

void UIManager::ReleaseKeyboardCapture(UIElement* element)
{
    // Only the holder can end its capture: another element, or null, is ignored while a holder is
    // set. A capture without a holder can be ended by anyone.
    if (mKeyCaptureElement != nullptr && mKeyCaptureElement != element)
        return;
    mKeyCapture = false;
    mKeyCaptureElement = nullptr;
    InputManager* input = InputManager::GetInstance();
    if (KeyboardDevice* keyboard = input != nullptr ? input->GetKeyboard() : nullptr)
        keyboard->SetMode(2);
}

// ---- Navigation

void UIManager::OnInputAction(int32_t actionId, float value)
{
    if (!mStarted)
        return;
    // The hot element gets every action first; if it handles the action, neither navigation nor
    // the tree sees it.
    if (mHot != nullptr && mHot->HandleAction(UIActionEvent(kUIEventPress, actionId, value)))
        return;
    if (actionId == kActionNextControl)
    {
        mNeedsHitTest = 0;
        if (value > 0.0f)
            FocusNext();
    }
    else if (actionId == kActionClickControl)
    {
        mNeedsHitTest = 0;
        if (mHot != nullptr)
        {
            // A positive value is the press and anything else the release, so one action drives
            // both halves of a click.
            if (value > 0.0f)
                mHot->Press(kUIButtonLeft);
            else
                mHot->Release(kUIButtonLeft);
        }
    }
    else if (actionId == kActionPrevControl)
    {
        mNeedsHitTest = 0;
        if (value > 0.0f)
            FocusPrevious();
    }
    else
        SendEvent(UIActionEvent(kUIEventAction, actionId, value));
}

namespace
{

// After a move of the focus: a text edit starts editing as if clicked.
void PressIfTextEdit(UIManager& manager)
{
    UISelectable* hot = manager.GetHot();
    if (hot == nullptr || !hot->IsTextEdit())
        return;
    // The press may delete the text edit, so the release is sent only if it is still alive.
    const std::weak_ptr<const char> life = hot->GetLife();
    hot->PressSelectable(kUIButtonLeft);
    if (!life.expired())
        hot->ReleaseSelectable(kUIButtonLeft);
}

} // namespace

void UIManager::FocusNext()
{
    // With nothing hot the search starts below every priority and so finds the first element.
    const int32_t current = mHot != nullptr ? mHot->GetSelectionPriority() : INT32_MIN;
    int32_t best = INT32_MAX;
    UIElement* found = nullptr;
    mRoot.FindNextByPriority(current, best, found);
    if (found == nullptr)
    {
        // Wraps around: with priorities 10, 20 and 30 and the hot element at 30, the first search
        // finds nothing and the second starts over at 10.
        best = INT32_MAX;
        mRoot.FindNextByPriority(INT32_MIN, best, found);
    }
    SetHot(found != nullptr ? found->AsSelectable() : nullptr);
    PressIfTextEdit(*this);
}

// Mirrors FocusNext with the bounds swapped: nothing hot starts above every priority, and from the
// lowest one the search wraps to the highest.
void UIManager::FocusPrevious()
{
    const int32_t current = mHot != nullptr ? mHot->GetSelectionPriority() : INT32_MAX;
    int32_t best = INT32_MIN;
    UIElement* found = nullptr;
    mRoot.FindPreviousByPriority(current, best, found);
    if (found == nullptr)
    {
        best = INT32_MIN;
        mRoot.FindPreviousByPriority(INT32_MAX, best, found);
    }
    SetHot(found != nullptr ? found->AsSelectable() : nullptr);
    PressIfTextEdit(*this);
}

// ---- Tooltip

void UIManager::SetupTooltip(const BLWString& font, const BLColor& textColor, float /*size*/,
                             float charSpacing, float offsetX, float offsetY, const BLWString& background,
                             const BLColor& backgroundColor, float margin, float lineSpacing)
{
    // The size argument is unused; UpdateTooltip takes the text height from the font.
    mTipFont = font;
    mTipTextColor = textColor;
    mTipCharSpacing = charSpacing;
    mTipOffsetX = offsetX;
    mTipOffsetY = offsetY;
    mTipMargin = margin;
    mTipLineSpacing = lineSpacing;
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    if (mTipBackground != nullptr && bitmaps != nullptr)
        bitmaps->ReleaseBitmap(mTipBackground);
    // The background also serves as the on switch: if it cannot be loaded, UpdateTooltip returns
    // at once and no tooltip text is drawn either.
    mTipBackground = bitmaps != nullptr ? bitmaps->LoadBitmap(background, 1, 2) : nullptr;
    if (mTipBackground != nullptr)
    {
        mTipBackground->SetColor(backgroundColor.GetRed(), backgroundColor.GetGreen(),
                                 backgroundColor.GetBlue());
        mTipBackground->SetVisible(false);
    }
    mTipAlpha = 0.0f;
    mTipBackgroundAlpha = static_cast<float>(backgroundColor.GetAlpha()) / 255.0f;
}

void UIManager::UpdateTooltip(float x, float y)
{
    if (mTipBackground == nullptr)
        return;
    TextManager* texts = TextManager::GetInstance();
    if (mCursor && mCursor->IsVisible())
    {
        float target = 0.0f;
        // The sources are tried in order: the hot element's tooltip, the cursor tip while it is
        // young enough, then a text region under the pointer. If none applies, mTipText keeps its
        // old value, so the old text can fade out.
        const BLWString* tooltipId = mHot != nullptr ? &mHot->GetTooltip() : nullptr;
        if (ui_tooltips.GetBool() && tooltipId != nullptr && !tooltipId->IsEmpty())
        {
            target = 1.0f;
            mTipText = StringsMetaList::GetInstance()->Lookup(*tooltipId);
        }
        else if (ui_tooltips.GetBool() && !mCursorTipId.IsEmpty() && mCursorTipAge < kCursorTooltipHold)
        {
            target = 1.0f;
            mTipText = StringsMetaList::GetInstance()->Lookup(mCursorTipId);
        }
        else if (const char16_t* region = texts != nullptr ? texts->FindRegion(x, y, 0) : nullptr)
        {
            target = 1.0f;
            mTipText = StringsMetaList::GetInstance()->Lookup(BLWString(region));
        }
        if (mTipText.IsEmpty())
            target = 0.0f;
        const ICoreTime* clock = GetCoreTimeSource();
        const float frame = clock != nullptr ? clock->GetFrameDelta() : 0.0f;
        // The lower limit keeps a fade time of zero from dividing by zero. A frame of 0.016 s with
        // a fade time of 0.25 s gives a step of 0.064, so a full fade takes 16 frames.
        const float step = frame / std::max(ui_tooltipfadetime.GetFloat(), 0.01f);
        mCursorTipAge += frame;
        // Both directions are clamped to the target, so the alpha does not overshoot and swing
        // around it.
        if (mTipAlpha > target)
            mTipAlpha = std::max(mTipAlpha - step, target);
        else if (mTipAlpha < target)
            mTipAlpha = std::min(mTipAlpha + step, target);
    }
    else
        mTipAlpha = 0.0f;

    // A hidden cursor has set the alpha to 0 above, so the tooltip vanishes at once instead of
    // fading.
    if (mTipAlpha < 0.001f || texts == nullptr)
    {
        mTipBackground->SetVisible(false);
        return;
    }

    const float m = mTipMargin;
    float left = std::max(x + mTipOffsetX - m, 0.0f);
    float top = std::max(y + mTipOffsetY - m, 0.0f);

    BitmapFont* font = texts->GetFont(mTipFont);
    texts->SetCurrentFont(font);
    BLColor color = mTipTextColor;
    // The text's own alpha is scaled by the fade and rounded to nearest: 255 at half fade gives
    // 128.
    color.SetAlpha(static_cast<uint8_t>(std::floor(static_cast<float>(color.GetAlpha()) * mTipAlpha + 0.5f)));
    texts->SetTextColor(color);
    // the tooltip's font at its own line height, whatever height the text
    // drawn last left behind
    if (font != nullptr && font->GetLineHeight() > 0.0f)
        texts->SetTextHeight(font->GetLineHeight());
    else
        texts->SetTextHeight(texts->GetTextHeight());
    texts->SetCharSpacing(mTipCharSpacing);
    texts->SetLineSpacing(mTipLineSpacing);

    // The box is measured only when the text changes, and exactly, since a change of case can
    // change the width. The measuring uses the font, height and spacing set just above, so those
    // calls must come first.
    if (!SameUnits(mTipText, mTipLaidOutText))
    {
        mTipLaidOutText = mTipText;
        const float limit = kTooltipWrapWidth;
        // The margin counts on both sides: a text 100 wide with a margin of 4 needs a box of 108.
        // The wrapped case takes the same margins off the limit before measuring.
        const float width = texts->GetTextWidth(mTipText) + 2.0f * m;
        if (width > limit)
        {
            mTipWrapped = true;
            mTipWidth = limit;
            float height = 0.0f;
            int32_t lines = 0;
            texts->MeasureWrapped(mTipText, limit - 2.0f * m, height, lines);
            mTipHeight = height + 2.0f * m;
        }
        else
        {
            mTipWrapped = false;
            mTipWidth = width;
            mTipHeight = texts->GetTextHeight() + 2.0f * m;
        }
    }

    const float screenWidth = UIRenderState::kVirtualWidth;
    const float screenHeight = UIRenderState::kVirtualHeight;
    // A box past the right or bottom edge is moved back until it touches that edge. This comes
    // after the clamp to 0 above, so it has the last word.
    if (left + mTipWidth >= screenWidth)
        left = screenWidth - mTipWidth;
    if (top + mTipHeight >= screenHeight)
        top = screenHeight - mTipHeight;

    // a clip size below -1e11 stands for the whole screen
    constexpr float kWholeScreen = -2.0e11f;
    if (mTipWrapped)
        texts->DrawWrapped(mTipText, kTooltipTextOrder, left + m, top + m, mTipWidth - 2.0f * m, 0.0f, 0.0f,
                           kWholeScreen, kWholeScreen, 0.0f);
    else
        texts->DrawTextAt(left + m, top + m, kTooltipTextOrder, mTipText);

    mTipBackground->SetPosition(UIVirtualToScreenX(left), UIVirtualToScreenY(top));
    mTipBackground->SetSize(UIVirtualToScreenX(mTipWidth), UIVirtualToScreenY(mTipHeight));
    // The background's own alpha is multiplied by the fade, so box and text appear and vanish
    // together.
    mTipBackground->SetBlend(2, mTipBackgroundAlpha * mTipAlpha);
    mTipBackground->SetLayer(kTooltipBackgroundOrder);
    mTipBackground->SetVisible(true);
}
