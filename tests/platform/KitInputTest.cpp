// The kit mouse's button notifications and the headless script's clicks.

#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class Recorder : public kit::MouseButtonListener
{
public:
    void OnMouseButtonDown(int32_t button) override { seen.push_back("down " + std::to_string(button)); }
    void OnMouseButtonUp(int32_t button) override { seen.push_back("up " + std::to_string(button)); }
    std::vector<std::string> seen;
};

TEST(KitInput, EveryButtonEventIsToldToEachListenerOnce)
{
    kit::Mouse mouse;
    Recorder first;
    Recorder second;
    mouse.AddButtonListener(&first);
    mouse.AddButtonListener(&first);
    mouse.AddButtonListener(&second);
    mouse.SetButtonDown(0, true);
    // an event for a button already down is told again
    mouse.SetButtonDown(0, true);
    mouse.SetButtonDown(2, false);
    // out of range: neither stored nor told
    mouse.SetButtonDown(3, true);
    mouse.SetButtonDown(-1, true);
    EXPECT_EQ(first.seen, (std::vector<std::string>{"down 0", "down 0", "up 2"}));
    EXPECT_EQ(second.seen, first.seen);
    EXPECT_TRUE(mouse.IsButtonDown(0));
    EXPECT_FALSE(mouse.IsButtonDown(3));

    mouse.RemoveButtonListener(&first);
    mouse.SetButtonDown(1, true);
    EXPECT_EQ(first.seen.size(), 3u);
    EXPECT_EQ(second.seen.back(), "down 1");
    mouse.RemoveButtonListener(&second);
}

TEST(KitInput, TheInputScriptClicksMouseButtonsForOneFrame)
{
    kit::HeadlessBackend backend;
    ASSERT_TRUE(backend.SetInputScript("2:MouseLeft,2:A,3:mouseright,4:MouseMiddle"));
    kit::InputDeviceManager input;
    Recorder recorder;
    input.GetMouse().AddButtonListener(&recorder);
    std::vector<std::string> perFrame;
    for (int64_t frame = 1; frame <= 5; ++frame)
    {
        recorder.seen.clear();
        EXPECT_TRUE(backend.PollEvents(input, frame));
        std::string line;
        for (const std::string& event : recorder.seen)
            line += event + ";";
        perFrame.push_back(line);
    }
    EXPECT_EQ(perFrame, (std::vector<std::string>{"", "down 0;", "up 0;down 1;", "up 1;down 2;", "up 2;"}));
    input.GetMouse().RemoveButtonListener(&recorder);

    std::string error;
    EXPECT_FALSE(backend.SetInputScript("2:MouseFourth", error));
    EXPECT_NE(error.find("unknown key \"MouseFourth\""), std::string::npos) << error;
}

} // namespace
