#include "UIInputFixture.h"

#include "ge_baselib/BLXmlDocument.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitTexture.h"
#include "render/BitmapManager.h"
#include "support/TestPictures.h"
#include "ui/ActionDispatcher.h"
#include "ui/GuiFrame.h"

#include <ostream>

namespace uitest
{

namespace
{

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

std::string IdOf(const UIBase* source)
{
    return source != nullptr ? std::string(source->GetIdText()) : std::string("-");
}

} // namespace

std::ostream& operator<<(std::ostream& out, const SeenEvent& event)
{
    return out << "{" << event.kind << ", " << event.source << ", " << event.argument << "}";
}

bool RecordingDialog::OnEvent(const UIEvent& event)
{
    int32_t argument = -1;
    if (const auto* release = dynamic_cast<const UIReleaseEvent*>(&event))
        argument = release->GetButton();
    else if (const auto* action = dynamic_cast<const UIActionEvent*>(&event))
        argument = action->GetActionId();
    // only sources among the children are read: a source elsewhere may be
    // gone already (a dialog in front deleted its own button)
    std::string source = event.GetSource() == nullptr ? "-" : "other";
    for (int32_t i = 0; i < GetChildCount(); ++i)
    {
        if (GetChildAt(i) == event.GetSource())
            source = IdOf(event.GetSource());
    }
    seen.push_back(SeenEvent{event.GetType(), source, argument});
    if (onEvent)
        onEvent(event);
    return false;
}

void UIInputTest::SetUp()
{
    UITest::SetUp();
    kit::GetInputDeviceManager().GetKeyboard().Reset();
    kit::GetInputDeviceManager().GetMouse().Reset();
    ASSERT_TRUE(InitInput());
    kit::GetTextureManager().Clear();
    kit::SetFileReader(
        [this](const std::string& name, std::vector<uint8_t>& bytes)
        {
            const auto found = mFiles.find(Lower(name));
            if (found == mFiles.end())
                return false;
            bytes = found->second;
            return true;
        });
    BitmapManager::Create();
    UISetButtonSoundPlayer([this](const BLWString& sample)
                           { mSounds.push_back(sample.ToNarrow().GetText()); });
    ASSERT_TRUE(InitUIFramework());
    Manager().Start();
    mDialog = new RecordingDialog();
    mDialog->SetId(BLString("dialog"));
    mDialog->Attach(nullptr);
    mConsole.Forget();
}

void UIInputTest::TearDown()
{
    if (UIManager* manager = UIManager::GetInstance())
        manager->Stop();
    delete mDialog;
    ShutdownGui();
    UISetButtonSoundPlayer(nullptr);
    BitmapManager::Destroy();
    kit::SetFileReader(nullptr);
    kit::GetTextureManager().Clear();
    DestroyInput();
    kit::GetInputDeviceManager().GetKeyboard().Reset();
    kit::GetInputDeviceManager().GetMouse().Reset();
    UITest::TearDown();
}

UIGeneralButton* UIInputTest::AddButton(const std::string& id, float left, float top, float width,
                                        float height, const std::string& inner)
{
    auto button =
        LoadAs<UIGeneralButton>("<GeneralButton id=\"" + id + "\">" + inner + "</GeneralButton>", mDialog);
    if (!button)
        return nullptr;
    button->SetRect(left, top, width, height);
    UIGeneralButton* raw = button.release();
    mDialog->AddChild(raw);
    return raw;
}

void UIInputTest::MoveTo(float x, float y)
{
    kit::GetInputDeviceManager().GetMouse().SetPosition(x, y);
}

void UIInputTest::SetButton(int32_t button, bool down)
{
    kit::GetInputDeviceManager().GetMouse().SetButtonDown(button, down);
}

void UIInputTest::Frame()
{
    InputManager* input = InputManager::GetInstance();
    for (int32_t id = 0; id < input->GetDeviceCount(); ++id)
        input->GetDevice(id)->Update();
    Manager().Frame();
}

void UIInputTest::Click(int32_t button)
{
    SetButton(button, true);
    Frame();
    SetButton(button, false);
    Frame();
}

void UIInputTest::AddPicture(const std::string& name, uint32_t width, uint32_t height)
{
    mFiles[Lower(name)] = vxtest::DdsHeader(width, height);
}

} // namespace uitest
