// The kit mouse's button notifications and the headless script's clicks.

#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// One poll a frame: what each frame's reader sees of a key.
TEST(KitInput, AKeyTappedBetweenTwoPollsIsDownForOneFrame)
{
    kit::Keyboard keys;
    kit::KeyEventFeed feed;
    const int32_t escape = kit::FindKeyCode("Escape");
    const int32_t f5 = kit::FindKeyCode("F5");
    auto poll = [&](const std::vector<std::pair<int32_t, bool>>& events)
    {
        keys.BeginFrame();
        feed.BeginPoll(keys);
        for (const auto& [code, down] : events)
            feed.Feed(keys, code, down);
    };
    // a tap within one poll: down this frame, up the next
    poll({{escape, true}, {escape, false}});
    EXPECT_TRUE(keys.IsKeyDown(escape));
    poll({});
    EXPECT_FALSE(keys.IsKeyDown(escape));
    EXPECT_TRUE(keys.WasKeyDown(escape));
    // a key held over polls is released at once
    poll({{f5, true}});
    poll({{f5, false}});
    EXPECT_FALSE(keys.IsKeyDown(f5));
    // tapped twice in one poll: one press, released the next frame
    poll({{escape, true}, {escape, false}, {escape, true}, {escape, false}});
    EXPECT_TRUE(keys.IsKeyDown(escape));
    poll({});
    EXPECT_FALSE(keys.IsKeyDown(escape));
    // pressed again in the poll after a tap: it stays down
    poll({{f5, true}, {f5, false}});
    poll({{f5, true}});
    EXPECT_TRUE(keys.IsKeyDown(f5));
    poll({});
    EXPECT_TRUE(keys.IsKeyDown(f5));
    // codes outside the table are ignored
    feed.Feed(keys, -1, true);
    feed.Feed(keys, kit::kKeyCodeCount, true);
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

TEST(KitInput, TheInputScriptHoldsAButtonOrKeyUntilItsRelease)
{
    // a drag: the left button held from frame 2 over two moves to frame 5;
    // the A key held from 3 to 4; a click of a held button lets it up at
    // the next frame
    kit::HeadlessBackend backend;
    ASSERT_TRUE(backend.SetInputScript(
        "2:Move=10;10,2:Down=MouseLeft,3:Move=20;10,3:down=a,4:Move=30;10,4:Up=A,5:Up=MouseLeft,"
        "7:Down=MouseRight,8:MouseRight"));
    kit::InputDeviceManager input;
    Recorder recorder;
    input.GetMouse().AddButtonListener(&recorder);
    const int32_t a = kit::FindKeyCode("A");
    std::vector<std::string> perFrame;
    for (int64_t frame = 1; frame <= 10; ++frame)
    {
        recorder.seen.clear();
        EXPECT_TRUE(backend.PollEvents(input, frame));
        std::string line = std::to_string(static_cast<int>(input.GetMouse().GetX()));
        line += input.GetMouse().IsButtonDown(0) ? " L" : "";
        line += input.GetMouse().IsButtonDown(1) ? " R" : "";
        line += input.GetKeyboard().IsKeyDown(a) ? " A" : "";
        for (const std::string& event : recorder.seen)
            line += ";" + event;
        perFrame.push_back(line);
    }
    EXPECT_EQ(perFrame, (std::vector<std::string>{"0", "10 L;down 0", "20 L A", "30 L", "30;up 0", "30",
                                                  "30 R;down 1", "30 R;down 1", "30;up 1", "30"}));
    input.GetMouse().RemoveButtonListener(&recorder);
}

TEST(KitInput, TheInputScriptMovesThePointerTurnsTheWheelAndTypes)
{
    kit::HeadlessBackend backend;
    ASSERT_TRUE(backend.SetInputScript("2:Move=100;50,3:Wheel=2,4:Wheel=-1,5:Type=aA b"));
    kit::InputDeviceManager input;
    const int32_t a = kit::FindKeyCode("A");
    const int32_t shift = kit::FindKeyCode("LShift");
    const int32_t space = kit::FindKeyCode("Space");
    std::vector<std::string> perFrame;
    for (int64_t frame = 1; frame <= 12; ++frame)
    {
        EXPECT_TRUE(backend.PollEvents(input, frame));
        const kit::Mouse& mouse = input.GetMouse();
        const kit::Keyboard& keys = input.GetKeyboard();
        perFrame.push_back(std::to_string(static_cast<int>(mouse.GetX())) + "," +
                           std::to_string(static_cast<int>(mouse.GetY())) + " w" +
                           std::to_string(static_cast<int>(mouse.GetWheel())) +
                           (keys.IsKeyDown(a) ? " A" : "") + (keys.IsKeyDown(shift) ? " Shift" : "") +
                           (keys.IsKeyDown(space) ? " Space" : "") +
                           (keys.IsKeyDown(kit::FindKeyCode("B")) ? " B" : ""));
    }
    // one character every second frame; the capital holds the left Shift
    EXPECT_EQ(perFrame,
              (std::vector<std::string>{"0,0 w0", "100,50 w0", "100,50 w2", "100,50 w-1", "100,50 w0 A",
                                        "100,50 w0", "100,50 w0 A Shift", "100,50 w0", "100,50 w0 Space",
                                        "100,50 w0", "100,50 w0 B", "100,50 w0"}));

    struct Bad
    {
        const char* script;
        const char* part;
    };
    const Bad bad[] = {{"2:Move=10", "bad pointer position \"10\""},
                       {"2:Move=a;b", "bad pointer position"},
                       {"2:Wheel=0", "bad wheel steps \"0\""},
                       {"2:Wheel=x", "bad wheel steps"},
                       {"2:Type=", "bad text"},
                       {"2:Type=a!", "only letters, digits and spaces"},
                       {"2:Jump=1", "unknown key \"Jump=1\""},
                       {"2:Down=Jump", "unknown key \"Jump\""},
                       {"2:Up=", "unknown key \"\""}};
    for (const Bad& b : bad)
    {
        std::string error;
        EXPECT_FALSE(backend.SetInputScript(b.script, error)) << b.script;
        EXPECT_NE(error.find(b.part), std::string::npos) << error;
        EXPECT_NE(error.find("item 1"), std::string::npos) << error;
    }
}

} // namespace
