// The keyboard: its key table, presses, repeats and releases per mode, and
// the queue of key and character events.

#include "InputTestFixture.h"

namespace inputtest
{
namespace
{

int32_t Code(const char* name)
{
    return kit::FindKeyCode(name);
}

KeyboardEvent KeyEvent(const char* name, bool down)
{
    return KeyboardEvent{KeyboardEvent::kKeyEvent, Code(name), 0, down};
}

// Character events carry -1 in place of a key code, and key events carry 0 in place of a
// character. Both fields count when whole events are compared.
KeyboardEvent CharEvent(char16_t ch, bool down)
{
    return KeyboardEvent{KeyboardEvent::kCharEvent, -1, ch, down};
}

// Popping removes the events, so a second call returns just what was queued since the first.
std::vector<KeyboardEvent> TakeEvents(KeyboardDevice& keyboard)
{
    std::vector<KeyboardEvent> events;
    while (keyboard.GetEventCount() > 0)
        events.push_back(keyboard.PopEvent());
    return events;
}

TEST_F(InputTest, TheKeyTableHasTheKitsKeysWithSerialAndDisplayNames)
{
    const std::vector<kit::KeyName>& keys = kit::GetKeyNames();
    // Must hold before the loop, which uses one index for both the kit's table and the device's
    // controls.
    ASSERT_EQ(static_cast<int32_t>(keys.size()), mKeyboard->GetControlCount());
    for (int32_t i = 0; i < mKeyboard->GetControlCount(); ++i)
    {
        const InputControl* control = mKeyboard->GetControl(i);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetType(), InputControl::kKey);
        EXPECT_EQ(control->GetCode(), keys[i].code);
        EXPECT_EQ(std::string(control->GetSerialName().GetText()), std::string("Keyboard0.") + keys[i].name);
        EXPECT_TRUE(control->GetShortName().IsEmpty());
    }
    EXPECT_STREQ(mKeyboard->GetControl(0)->GetSerialName().GetText(), "Keyboard0.Escape");
    // The display name is an identifier built from the key's name, not text ready to be shown.
    EXPECT_EQ(mKeyboard->GetControl(0)->GetDisplayName(), BLWString(u"ID_INPUTCODE_KEY_Escape"));
    EXPECT_STREQ(mKeyboard->GetControl(94)->GetSerialName().GetText(), "Keyboard0.PrintScreen");

    // the umlauts: one Windows-1252 byte in the serial name, its Latin-1
    // widening in the display name
    struct Umlaut
    {
        const char* serial;
        const char16_t* display;
        int32_t code;
    };
    // A hex escape in a string literal takes in every hex digit that follows it. These escapes end
    // at the closing quote, so each serial name ends in exactly one byte.
    const Umlaut umlauts[] = {
        {"Keyboard0.\xDC", u"ID_INPUTCODE_KEY_\u00DC", 204},
        {"Keyboard0.\xD6", u"ID_INPUTCODE_KEY_\u00D6", 206},
        {"Keyboard0.\xC4", u"ID_INPUTCODE_KEY_\u00C4", 207},
        {"Keyboard0.\xDF", u"ID_INPUTCODE_KEY_\u00DF", 202},
    };
    for (const Umlaut& u : umlauts)
    {
        const InputControl* control = mInput->FindControl(BLString(u.serial));
        ASSERT_NE(control, nullptr) << u.code;
        EXPECT_EQ(control->GetCode(), u.code);
        EXPECT_EQ(control->GetDisplayName(), BLWString(u.display)) << u.code;
        // Ten characters of "Keyboard0." plus one byte for the key. A two-byte encoding of the
        // umlaut would give 12.
        EXPECT_EQ(BLString(control->GetSerialName()).Length(), 11);
    }
}

TEST_F(InputTest, CodesOutsideTheKeyTableAnswerUp)
{
    SetKey("A", true);
    Frame();
    EXPECT_EQ(mKeyboard->IsKeyDown(Code("A")), 1);
    // -1 is a value callers can really hold, since GetRepeatKey returns it when no key repeats.
    // Codes below and beyond the table must answer 0 like a key that is up.
    for (int32_t code : {-1, -1000, 256, 4096})
        EXPECT_EQ(mKeyboard->IsKeyDown(code), 0) << code;
}

TEST_F(InputTest, AHeldKeyRepeatsAfterFourTenthsThenEveryTenth)
{
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.A"), BLString("ZoomIn")));
    // frames of 1/16 s: the first repeat in the first frame past 0.4 s
    // (the 7th, 0.4375 s), then in every frame past another 0.1 s (every
    // 2nd, 0.125 s)
    SetKey("A", true);
    std::vector<std::pair<int32_t, float>> seen;
    // Frame 0 is the press and its own length does not count towards the delay: after frame 6 the
    // key has been held for 0.375 s, after frame 7 for 0.4375 s. The time past the limit is
    // dropped at each repeat. If it were carried over, a repeat would come in frame 10 and not in
    // frame 11.
    for (int32_t frame = 0; frame <= 12; ++frame)
    {
        g_calls.clear();
        Frame(0.0625f);
        // Each value is stored with its frame number, so a repeat that comes one frame early or
        // late fails the comparison.
        for (const auto& call : g_calls)
            seen.emplace_back(frame, call.second);
    }
    SetKey("A", false);
    g_calls.clear();
    Frame(0.0625f);
    for (const auto& call : g_calls)
        seen.emplace_back(13, call.second);
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, float>>{
                        {0, 1.0f}, {7, 0.5f}, {9, 0.5f}, {11, 0.5f}, {13, -1.0f}}));

    // a long frame gives one repeat, not several
    g_calls.clear();
    SetKey("A", true);
    Frame(0.0f);
    Frame(2.0f);
    // Each 2 s frame is long enough for many repeats but yields one, because the rest of the time
    // is discarded.
    Frame(2.0f);
    EXPECT_EQ(g_calls, (Calls{{"A", 1.0f}, {"A", 0.5f}, {"A", 0.5f}}));
    EXPECT_EQ(mKeyboard->GetRepeatKey(), Code("A"));
}

TEST_F(InputTest, OnlyTheMostRecentKeyRepeats)
{
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.A"), BLString("ZoomIn")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.B"), BLString("Other")));
    SetKey("A", true);
    Frame(0.0f);
    SetKey("B", true);
    // B goes down before A has reached its 0.4 s and takes over the repeat. B's press frame does
    // not count, so B stands at 0.3 s and then 0.6 s, where it repeats; the last 0.3 s is past the
    // 0.1 s interval and gives the second repeat.
    Frame(0.3f);
    Frame(0.3f);
    Frame(0.3f);
    Frame(0.3f);
    EXPECT_EQ(g_calls, (Calls{{"A", 1.0f}, {"B", 1.0f}, {"B", 0.5f}, {"B", 0.5f}}));

    // B up while A is held: no repeats until a key goes down again
    g_calls.clear();
    SetKey("B", false);
    Frame(0.3f);
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_EQ(g_calls, (Calls{{"B", -1.0f}}));
    // -1 means that no key repeats. A is still held but does not get the repeat back.
    EXPECT_EQ(mKeyboard->GetRepeatKey(), -1);
}

TEST_F(InputTest, ModesChooseBetweenActionsAndTextEvents)
{
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.K"), BLString("ZoomIn")));
    ASSERT_TRUE(mInput->HardBind(BLString("Keyboard0.K"), RecordFixed));
    // The calls and events that one press, one repeat and one release must give in a mode.
    struct Case
    {
        int32_t mode;
        Calls calls;
        std::vector<KeyboardEvent> events;
    };
    // Mode 0 calls handlers and queues nothing, mode 1 calls just the fixed callback and queues
    // events, and mode 2 does both. A repeat queues the same pair as a press, so a reader of the
    // queue cannot tell them apart.
    const Case cases[] = {
        {0, {{"A", 1.0f}, {"fixed", 1.0f}, {"A", 0.5f}, {"fixed", 0.5f}, {"A", -1.0f}, {"fixed", -1.0f}}, {}},
        {1,
         {{"fixed", 1.0f}, {"fixed", 0.5f}, {"fixed", -1.0f}},
         {KeyEvent("K", true), CharEvent(u'k', true), KeyEvent("K", true), CharEvent(u'k', true),
          KeyEvent("K", false), CharEvent(u'k', false)}},
        {2,
         {{"A", 1.0f}, {"fixed", 1.0f}, {"A", 0.5f}, {"fixed", 0.5f}, {"A", -1.0f}, {"fixed", -1.0f}},
         {KeyEvent("K", true), CharEvent(u'k', true), KeyEvent("K", true), CharEvent(u'k', true),
          KeyEvent("K", false), CharEvent(u'k', false)}},
    };
    for (const Case& c : cases)
    {
        g_calls.clear();
        // Events left by an earlier row would otherwise be counted for this one.
        mKeyboard->FlushEvents();
        mInput->SetMode(c.mode);
        SetKey("K", true);
        Frame(0.0f);
        // 0.5 s is past the 0.4 s delay, so this frame gives exactly one repeat, with value 0.5.
        Frame(0.5f);
        SetKey("K", false);
        Frame(0.0f);
        EXPECT_EQ(g_calls, c.calls) << "mode " << c.mode;
        EXPECT_EQ(TakeEvents(*mKeyboard), c.events) << "mode " << c.mode;
    }
}

// An action that hands the keyboard to a text field, as a chat key does:
// the field's events start empty and the keyboard sends only text events.
KeyboardDevice* g_textKeyboard = nullptr;
void OpenTextField(float v)
{
    // The release arrives as -1 and must not empty the field again. The handler is a plain
    // function, so it gets its keyboard through the global, which may be null.
    if (v > 0.0f && g_textKeyboard != nullptr)
    {
        g_textKeyboard->FlushEvents();
        g_textKeyboard->SetMode(1);
    }
}

TEST_F(InputTest, TheKeyThatOpensATextFieldIsNotTypedIntoIt)
{
    g_textKeyboard = mKeyboard;
    mInput->RegisterAction(BLString("OpenField"), OpenTextField);
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.T"), BLString("OpenField")));
    // Mode 2 both runs the action and queues text, so without the flush in the handler a 't' could
    // reach the field.
    mInput->SetMode(2);
    SetKey("T", true);
    Frame();
    // The handler changed the mode on the device from inside Update, and the change holds after
    // the frame.
    EXPECT_EQ(mKeyboard->GetMode(), 1);
    EXPECT_EQ(TakeEvents(*mKeyboard), std::vector<KeyboardEvent>{}) << "no 't' in the field";
    // the letters typed next reach it, the key's release included
    SetKey("T", false);
    SetKey("F", true);
    Frame();
    // Both keys change in the same frame, and F's press is expected ahead of T's release.
    EXPECT_EQ(TakeEvents(*mKeyboard),
              (std::vector<KeyboardEvent>{KeyEvent("F", true), CharEvent(u'f', true), KeyEvent("T", false),
                                          CharEvent(u't', false)}));
    // a key pressed while the field has the keyboard is its text
    SetKey("F", false);
    Frame();
    mKeyboard->FlushEvents();
    // In mode 1 the bound OpenField is not called, so nothing empties the queue and the 't' stays
    // in it.
    SetKey("T", true);
    Frame();
    EXPECT_EQ(TakeEvents(*mKeyboard),
              (std::vector<KeyboardEvent>{KeyEvent("T", true), CharEvent(u't', true)}));
    // The global would otherwise keep pointing at this test's keyboard after TearDown.
    g_textKeyboard = nullptr;
}

TEST_F(InputTest, ShiftTwoQueuesBothKeysAndTheQuote)
{
    mInput->SetMode(2);
    SetKey("LShift", true);
    // Shift has no character of its own, so this frame queues a key event alone.
    Frame();
    SetKey("2", true);
    Frame();
    EXPECT_EQ(
        TakeEvents(*mKeyboard),
        (std::vector<KeyboardEvent>{KeyEvent("LShift", true), KeyEvent("2", true), CharEvent(u'"', true)}));

    // pressed in the same frame: Shift comes first in the table
    SetKey("LShift", false);
    SetKey("2", false);
    Frame();
    // Drops the events of the two releases, which are not part of the next comparison.
    mKeyboard->FlushEvents();
    SetKey("RShift", true);
    SetKey("7", true);
    // Keys are handled in table order. Shift already counts as down when 7 is reached, so 7 gives
    // '/' even though both went down together.
    Frame();
    EXPECT_EQ(
        TakeEvents(*mKeyboard),
        (std::vector<KeyboardEvent>{KeyEvent("RShift", true), KeyEvent("7", true), CharEvent(u'/', true)}));
    // Shift let go in the same frame as 7: 7's release reads Shift as up
    SetKey("RShift", false);
    SetKey("7", false);
    Frame();
    // The press gave '/' but the release gives '7'. The character is worked out anew for each
    // event, so a reader cannot match releases to presses by character.
    EXPECT_EQ(TakeEvents(*mKeyboard),
              (std::vector<KeyboardEvent>{KeyEvent("RShift", false), KeyEvent("7", false),
                                          CharEvent(u'7', false)}));
}

TEST_F(InputTest, TheQueueHoldsSixteenEventsAndDropsTheRest)
{
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.X"), BLString("ZoomIn")));
    mInput->SetMode(2);
    // seven letters (two events each) and Escape (one): fifteen
    for (const char* key : {"A", "B", "C", "D", "E", "F", "G", "Escape"})
    {
        SetKey(key, true);
        // One frame per key keeps the events in typing order, and its zero length keeps the held
        // keys from repeating.
        Frame();
    }
    // 7 × 2 + 1 = 15 leaves room for one more event, so the next key's pair is split at the limit.
    ASSERT_EQ(mKeyboard->GetEventCount(), 15);
    // X's key event is the 16th, its character the 17th and dropped
    SetKey("X", true);
    Frame();
    EXPECT_EQ(mKeyboard->GetEventCount(), 16);
    SetKey("X", false);
    Frame();
    // The release would add two events. The queue is full, so both are dropped and the count stays
    // at 16.
    EXPECT_EQ(mKeyboard->GetEventCount(), 16);
    std::vector<KeyboardEvent> events = TakeEvents(*mKeyboard);
    // The oldest events survive and the newest are lost: the queue does not overwrite its front.
    EXPECT_EQ(events.front(), KeyEvent("A", true));
    EXPECT_EQ(events[1], CharEvent(u'a', true));
    EXPECT_EQ(events.back(), KeyEvent("X", true));
    // actions (X is bound to the recorder A) and key states go on
    EXPECT_EQ(g_calls, (Calls{{"A", 1.0f}, {"A", -1.0f}}));
    EXPECT_EQ(mKeyboard->IsKeyDown(Code("Escape")), 1);
    // The queue was drained above; peeking into an empty one gives a default event.
    EXPECT_EQ(mKeyboard->PeekEvent(), KeyboardEvent());
}

TEST_F(InputTest, ReleaseAllLetsGoOfHeldKeysWithoutEvents)
{
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.A"), BLString("ZoomIn")));
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.B"), BLString("Other")));
    ASSERT_TRUE(mInput->HardBind(BLString("Keyboard0.B"), RecordFixed));
    mInput->SetMode(2);
    SetKey("A", true);
    SetKey("B", true);
    Frame();
    // Removes the press events, so a count of zero after ReleaseAll shows that the releases queued
    // nothing, although mode 2 queues ordinary ones.
    mKeyboard->FlushEvents();
    g_calls.clear();
    mInput->ReleaseAll();
    // The calls come straight from ReleaseAll, without a frame. For B the bound action is called
    // before the fixed callback, as in ordinary dispatch.
    EXPECT_EQ(g_calls, (Calls{{"A", -1.0f}, {"B", -1.0f}, {"fixed", -1.0f}}));
    EXPECT_EQ(mKeyboard->GetEventCount(), 0);
    EXPECT_EQ(mKeyboard->GetRepeatKey(), -1);

    // nothing more: no repeat, no second release
    g_calls.clear();
    SetKey("A", false);
    SetKey("B", false);
    // The kit's keys go up here, but the device already has them as up and sees no change. The
    // full second would also be long enough for a repeat if one were still pending.
    Frame(1.0f);
    EXPECT_TRUE(g_calls.empty());

    // in mode 1 only the fixed callbacks hear the release
    mInput->SetMode(1);
    SetKey("B", true);
    SetKey("A", true);
    Frame();
    g_calls.clear();
    mInput->ReleaseAll();
    // A has just a bound action, so its release is silent in mode 1; B is heard through its fixed
    // callback.
    EXPECT_EQ(g_calls, (Calls{{"fixed", -1.0f}}));
}

TEST_F(InputTest, TheCharacterTable)
{
    // A key with its characters without and with Shift. 0 means that the key types nothing and
    // therefore queues no character event.
    struct Case
    {
        const char* key;
        char16_t plain;
        char16_t shifted;
    };
    // Number pad digits stay the same under Shift, unlike the digits of the main row. Return,
    // Enter, Tab and Escape give 0, so a text field has to take them from key events.
    const Case cases[] = {
        {"A", u'a', u'A'},
        {"Z", u'z', u'Z'},
        {"M", u'm', u'M'},
        {"0", u'0', u'='},
        {"1", u'1', u'!'},
        {"2", u'2', u'"'},
        {"3", u'3', u'\u00A7'},
        {"4", u'4', u'$'},
        {"5", u'5', u'%'},
        {"6", u'6', u'&'},
        {"7", u'7', u'/'},
        {"8", u'8', u'('},
        {"9", u'9', u')'},
        {"NP0", u'0', u'0'},
        {"NP9", u'9', u'9'},
        {"NP5", u'5', u'5'},
        {"\xDC", u'\u00FC', u'\u00DC'},
        {"\xD6", u'\u00F6', u'\u00D6'},
        {"\xC4", u'\u00E4', u'\u00C4'},
        {"\xDF", u'\u00DF', u'?'},
        {"<", u'<', u'>'},
        {"-", u'-', u'_'},
        {",", u',', u';'},
        {".", u'.', u':'},
        {"Space", u' ', u' '},
        {"NP.", u'.', u'.'},
        {"=", u'=', u'='},
        {"NP-", u'-', u'-'},
        {"NP+", u'+', u'+'},
        {"Escape", 0, 0},
        {"Return", 0, 0},
        {"Enter", 0, 0},
        {"Tab", 0, 0},
        {"/", 0, 0},
        {"\\", 0, 0},
        {"NP/", 0, 0},
        {"F1", 0, 0},
        {"LShift", 0, 0},
        {"PrintScreen", 0, 0},
    };
    for (const Case& c : cases)
    {
        const int32_t code = Code(c.key);
        // A misspelt key name must stop the test here, before its code is looked up in the
        // character table.
        ASSERT_GE(code, 0) << c.key;
        EXPECT_EQ(KeyboardDevice::CharacterOf(code, false), c.plain) << c.key;
        EXPECT_EQ(KeyboardDevice::CharacterOf(code, true), c.shifted) << c.key;
    }
    // the table through the device: Shift+ß types '?'
    mInput->SetMode(1);
    SetKey("RShift", true);
    SetKey("\xDF", true);
    Frame();
    const std::vector<KeyboardEvent> events = TakeEvents(*mKeyboard);
    // Shift's key event, the key event of ß and its character. The count is asserted first because
    // the third event is then read by index.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], CharEvent(u'?', true));
}

} // namespace
} // namespace inputtest
