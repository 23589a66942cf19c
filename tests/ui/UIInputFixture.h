#pragma once
// The started GUI driven through the kit's devices: the input manager made
// as the program makes it, the framework started (InitUIFramework, Start)
// with the hardware cursor, which follows the kit mouse, pictures served
// by name from memory, and a dialog in the root that records the events it
// receives and can act on them.

#include "UITestFixture.h"

#include "input/InputDevice.h"
#include "input/InputManager.h"
#include "input/MouseDevice.h"
#include "platform/kit/KitInput.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace uitest
{

// One received event: its kind, its source's id (or "-") and its argument
// (the button of a release, the action id of an action, else -1).
struct SeenEvent
{
    int32_t kind;
    std::string source;
    int32_t argument;

    bool operator==(const SeenEvent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SeenEvent& event);

// A dialog that records every event and hands it to `onEvent` afterwards
// (which may close the dialog). Handles nothing.
class RecordingDialog : public UIContainer
{
public:
    RecordingDialog() { SetRect(0.0f, 0.0f, 1024.0f, 768.0f); }
    bool OnEvent(const UIEvent& event) override;

    std::vector<SeenEvent> seen;
    std::function<void(const UIEvent&)> onEvent;
};

class UIInputTest : public UITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A general button of the dialog at the pixel rectangle, loaded from
    // the attributes and state nodes given (inside <GeneralButton ...>).
    UIGeneralButton* AddButton(const std::string& id, float left, float top, float width, float height,
                               const std::string& inner = "");
    // The kit mouse: position and buttons (0 left, 1 right, 2 middle).
    void MoveTo(float x, float y);
    void SetButton(int32_t button, bool down);
    // One frame: the input devices' update, then the GUI's.
    void Frame();
    // Press and release at the current position, a frame each.
    void Click(int32_t button = 0);
    void AddPicture(const std::string& name, uint32_t width, uint32_t height);

    UIManager& Manager() { return *UIManager::GetInstance(); }

    RecordingDialog* mDialog = nullptr;
    std::vector<std::string> mSounds;
    std::map<std::string, std::vector<uint8_t>> mFiles;
};

} // namespace uitest
