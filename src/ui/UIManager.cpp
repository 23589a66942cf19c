#include "ui/UIManager.h"

#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConsoleVar.h"
#include "input/InputManager.h"
#include "render/TextManager.h"
#include "ui/GuiFrame.h"
#include "ui/UIDefine.h"

void UIRegisterElementClasses()
{
    static BLClassCreator<UIDefine> define("UIDefine");
    BLClassFactory::GetInstance()->Register(&define);
}

UIManager::UIManager()
{
    UIRegisterElementClasses();
    const auto width = static_cast<float>(static_cast<int32_t>(UIScreenSetting("r_xres")));
    const auto height = static_cast<float>(static_cast<int32_t>(UIScreenSetting("r_yres")));
    mRootState.SetRect(0.0f, 0.0f, width, height);
    mRoot.SetRect(0.0f, 0.0f, width, height);
    if (InputManager* input = InputManager::GetInstance())
        input->SetActiveContext(BLString("ui"));
}

UIManager::~UIManager()
{
    // the elements still in the tree go now, while the manager that they
    // may call is still there
    mRoot.Clear();
    if (mCursor)
        mCursor->Release();
    mCursor.reset();
}

void UIManager::StartCursor()
{
    if (mCursor)
        mCursor->Release();
    mCursor.reset();
    if (ui_hardwarecursor.GetBool())
        mCursor = std::make_unique<HardwareMouseCursor>();
    else
        mCursor = std::make_unique<SoftwareMouseCursor>();
    mCursor->Init();
    if (mRoot.GetChildCount() > 0)
        mCursor->Show();
    else
        mCursor->Hide();
}

bool UIManager::Update()
{
    if (mCursor)
        mCursor->Update();
    mRoot.Update();
    if (TextManager* texts = TextManager::GetInstance())
        texts->ClearRegions();
    mRoot.Draw(mRootState, kFirstDrawOrder);
    return true;
}

UIBase* UIManager::CreateElement(const char* className, bool quiet)
{
    NamedInstance* made = BLClassFactory::GetInstance()->CreateByName(className);
    // a class of another kind under a "UI" name is no element
    auto* element = dynamic_cast<UIBase*>(made);
    if (element == nullptr)
    {
        delete made;
        if (!quiet)
            ConsolePrintf("?UIManager::CreateElement(): Could not create '%s'", className);
    }
    return element;
}

void UIManager::DestroyElement(UIBase* element)
{
    delete element;
}

void UIManager::AttachToRoot(UIElement* element)
{
    if (element != nullptr)
        mRoot.AddChildFront(element);
}

void UIManager::AttachToRootBack(UIElement* element)
{
    if (element != nullptr)
        mRoot.AddChild(element);
}

void UIManager::DetachFromRoot(UIElement* element)
{
    if (element == nullptr || element->GetParent() == nullptr)
        return;
    element->GetParent()->RemoveChild(element);
    element->HideDrawnObjects();
}
