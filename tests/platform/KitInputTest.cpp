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
    // tapped twice in one poll: two presses, each one frame long, with a
    // frame between them in which the key is up
    poll({{escape, true}, {escape, false}, {escape, true}, {escape, false}});
    EXPECT_TRUE(keys.IsKeyDown(escape));
    poll({});
    EXPECT_FALSE(keys.IsKeyDown(escape));
    poll({});
    EXPECT_TRUE(keys.IsKeyDown(escape));
    EXPECT_FALSE(keys.WasKeyDown(escape));
    poll({});
    EXPECT_FALSE(keys.IsKeyDown(escape));
    poll({});
    EXPECT_EQ(feed.GetPendingCount(), 0u);
    // pressed again in the poll after a tap: up for a frame, then held
    poll({{f5, true}, {f5, false}});
    poll({{f5, true}});
    EXPECT_FALSE(keys.IsKeyDown(f5));
    poll({});
    EXPECT_TRUE(keys.IsKeyDown(f5));
    poll({});
    EXPECT_TRUE(keys.IsKeyDown(f5));
    // a held key's repeats change nothing and hold nothing back
    poll({{f5, true}, {f5, true}, {f5, true}});
    EXPECT_TRUE(keys.IsKeyDown(f5));
    EXPECT_EQ(feed.GetPendingCount(), 0u);
    poll({{f5, false}});
    EXPECT_FALSE(keys.IsKeyDown(f5));
    // codes outside the table are ignored
    feed.Feed(keys, -1, true);
    feed.Feed(keys, kit::kKeyCodeCount, true);
}

// Text typed faster than the frames: a reader that takes each frame's new
// presses in key-code order (as the input layer does) sees the letters in
// the order they were typed, Shift included, and the focus loss drops what
// is still held back.
TEST(KitInput, KeysTypedWithinOneFrameComeOutInTheOrderTheyArrived)
{
    kit::Keyboard keys;
    kit::KeyEventFeed feed;
    const int32_t shift = kit::FindKeyCode("LShift");
    auto code = [](char c) { return kit::FindKeyCode(c == ' ' ? std::string("Space") : std::string(1, c)); };
    auto frame = [&](const std::vector<std::pair<int32_t, bool>>& events)
    {
        keys.BeginFrame();
        feed.BeginPoll(keys);
        for (const auto& [key, down] : events)
            feed.Feed(keys, key, down);
        // the reader: new presses this frame, by code
        std::string pressed;
        for (int32_t key = 0; key < kit::kKeyCodeCount; ++key)
        {
            if (!keys.IsKeyDown(key) || keys.WasKeyDown(key))
                continue;
            for (char c : std::string("FIREBGADNHT "))
                if (code(c) == key)
                    pressed += keys.IsKeyDown(shift) ? c : static_cast<char>(c == ' ' ? ' ' : c - 'A' + 'a');
        }
        return pressed;
    };
    const std::string typed = "Fire brigade night";
    // the whole text arrives in one poll: Shift held for the capital, every
    // key tapped (down and up)
    std::vector<std::pair<int32_t, bool>> events;
    for (char c : typed)
    {
        const bool capital = c >= 'A' && c <= 'Z';
        if (capital)
            events.emplace_back(shift, true);
        const int32_t key = code(capital || c == ' ' ? c : static_cast<char>(c - 'a' + 'A'));
        ASSERT_GE(key, 0) << c;
        events.emplace_back(key, true);
        events.emplace_back(key, false);
        if (capital)
            events.emplace_back(shift, false);
    }
    std::string seen = frame(events);
    for (int i = 0; i < 100 && feed.GetPendingCount() > 0; ++i)
        seen += frame({});
    EXPECT_EQ(seen, typed);
    for (int32_t key = 0; key < kit::kKeyCodeCount; ++key)
        EXPECT_FALSE(keys.IsKeyDown(key)) << key;

    // Shift goes down with the key it changes
    frame({{shift, true}, {code('G'), true}});
    EXPECT_TRUE(keys.IsKeyDown(shift) && keys.IsKeyDown(code('G')));
    frame({{code('G'), false}, {shift, false}});
    EXPECT_EQ(feed.GetPendingCount(), 0u);

    // two keys pressed together and held: both down from the second frame on
    const int32_t up = kit::FindKeyCode("Up");
    const int32_t left = kit::FindKeyCode("Left");
    frame({{left, true}, {up, true}});
    EXPECT_TRUE(keys.IsKeyDown(left));
    EXPECT_FALSE(keys.IsKeyDown(up));
    frame({});
    EXPECT_TRUE(keys.IsKeyDown(left) && keys.IsKeyDown(up));

    // what the window lost while unfocused is forgotten with the keys
    frame({{code('A'), true}, {code('B'), true}, {code('C'), true}});
    EXPECT_GT(feed.GetPendingCount(), 0u);
    keys.Reset();
    feed.Clear();
    EXPECT_EQ(frame({}), "");

    // a flood while frames stall is bounded and still applied in order
    for (size_t i = 0; i < 3 * kit::KeyEventFeed::kMaxPending; ++i)
        feed.Feed(keys, code(i % 2 == 0 ? 'A' : 'B'), i % 4 < 2);
    EXPECT_LE(feed.GetPendingCount(), kit::KeyEventFeed::kMaxPending);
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
