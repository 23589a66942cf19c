// The text edit: loading, typing and keys through the manager's keyboard
// capture, the cursor and its scroll, clicks, and drawing the background.

#include "UIInputFixture.h"

#include "input/InputDevice.h"
#include "render/TextManager.h"
#include "support/TestPictures.h"
#include "ui/UITextEdit.h"

namespace uitest
{
namespace
{

// ".def" font records: code, left, top, right, bottom (16 bits each).
void AppendGlyph(std::vector<uint8_t>& bytes, uint16_t code, int16_t left, int16_t right)
{
    // Top is fixed at 0 and bottom at 16, so each record is five values, ten bytes long.
    for (const int32_t v : {int32_t(code), int32_t(left), 0, int32_t(right), 16})
    {
        // Low byte first: the code of 'A', 0x41, becomes 41 00.
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
}

using Events = std::vector<SeenEvent>;

class UITextEditTest : public UIInputTest
{
protected:
    void SetUp() override
    {
        UIInputTest::SetUp();
        // the font "base:Fonts/T": A and a 8 wide, B and b 4 wide, 16 high
        std::vector<uint8_t> def;
        AppendGlyph(def, 'A', 0, 8);
        AppendGlyph(def, 'a', 0, 8);
        AppendGlyph(def, 'B', 8, 12);
        AppendGlyph(def, 'b', 8, 12);
        // The file keys are lower case and carry an extension, while the fields ask for the font
        // as "base:Fonts/T".
        mFiles["base:fonts/t.def"] = def;
        mFiles["base:fonts/t.dds"] = vxtest::DdsHeader(64, 64);
        TextManager::Create();
        AddPicture("cursor.dds", 2, 16);
        AddPicture("bg.dds", 200, 32);
        AddPicture("cap.dds", 6, 16);
    }
    void TearDown() override
    {
        // the fonts' pages go back to the bitmap manager
        TextManager::Destroy();
        UIInputTest::TearDown();
    }
    // The dialog is the parent only while the element loads; LoadAs removes it again, so the
    // caller owns the result alone.
    std::unique_ptr<UITextEdit> Load(const std::string& xml) { return LoadAs<UITextEdit>(xml, mDialog); }
    // A field of the dialog at (100, 100), 200 x 32.
    UITextEdit* Add(const std::string& attributes = "", const std::string& inner = "")
    {
        auto edit = Load("<TextEdit id='e' x='100' y='100' width='200' height='32' font='base:Fonts/T' "
                         "cursorimage='cursor.dds' " +
                         attributes + ">" + inner + "</TextEdit>");
        if (!edit)
            return nullptr;
        // The pointer is released before the dialog takes the field as a child, so the tests use
        // it without freeing it.
        UITextEdit* raw = edit.release();
        mDialog->AddChild(raw);
        return raw;
    }
    void Key(int32_t code)
    {
        // The key is down for one frame and up for the next, so pressing the same key twice in a
        // row gives two separate presses.
        kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
        keys.SetKeyDown(code, true);
        Frame();
        keys.SetKeyDown(code, false);
        Frame();
    }
    // Types without Shift, so the key named "A" enters a lower-case a.
    void Type(const char* keyName) { Key(kit::FindKeyCode(keyName)); }
    void ClickAt(float x, float y)
    {
        // A frame passes between the move and the click, so that they do not fall into the same
        // update.
        MoveTo(x, y);
        Frame();
        Click();
    }
    void Draw() { mDialog->Draw(Manager().GetRootState(), UIManager::kFirstDrawOrder); }
    static std::string Text(const UITextEdit& edit) { return edit.GetText().ToNarrow().GetText(); }
};

TEST_F(UITextEditTest, LoadingAndItsFailures)
{
    struct Case
    {
        const char* xml;
        bool loads;
        // The complete console output expected, so an additional message fails the case as well as
        // a missing one. Failed loads report with a leading '?', the one that only warns with '!'.
        std::vector<std::string> lines;
    };
    // The font 'f' is none that SetUp provides, yet the first case loads silently: a font has to
    // be named, but its absence does not fail the load.
    const Case cases[] = {
        {"<TextEdit id='e' font='f' cursorimage='cursor.dds'/>", true, {}},
        {"<TextEdit id='e' cursorimage='cursor.dds'/>", false, {"?UITextEdit 'e': No font defined"}},
        {"<TextEdit id='e' font='f'/>", false, {"?UITextEdit 'e': No cursor image specified"}},
        {"<TextEdit id='e' font='f' cursorimage='none.dds'/>",
         false,
         {"?UITextEdit 'e': Could not create bitmap 'none.dds'"}},
        {"<TextEdit id='e' font='f' cursorimage='cursor.dds' textHeight='-1'/>",
         false,
         {"?UITextEdit 'e': Invalid textHeight -1.000000"}},
        {"<TextEdit id='e' font='f' cursorimage='cursor.dds' cursorwidth='0.5'/>",
         false,
         {"?UITextEdit 'e': Invalid cursorWidth 0.500000"}},
        {"<TextEdit id='e' font='f' cursorimage='cursor.dds' cursorheight='0'/>",
         false,
         {"?UITextEdit 'e': Invalid cursorHeight 0.000000"}},
        {"<TextEdit id='e' font='f' cursorimage='cursor.dds'><normal><left width='0'/></normal></TextEdit>",
         false,
         {"?UITextEdit 'e': Invalid image width '0'"}},
        {"<TextEdit id='e' font='f' cursorimage='cursor.dds'><pressed><right "
         "height='x'/></pressed></TextEdit>",
         false,
         {"?UITextEdit 'e': Invalid image height 'x'"}},
        {"<TextEdit id='e' font='f' cursorimage='cursor.dds'><normal><center activationMask='m'/></normal>"
         "</TextEdit>",
         true,
         {"!UITextEdit 'e': Unused activation mask 'm'"}},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        const auto edit = Load(c.xml);
        EXPECT_EQ(edit != nullptr, c.loads) << c.xml;
        EXPECT_EQ(mConsole.Lines(), c.lines) << c.xml;
    }
    // the prompt keeps its markup, the text follows the literal marker
    const auto edit = Load("<TextEdit id='e' font='f' cursorimage='cursor.dds' prompt='\\cName: '/>");
    ASSERT_NE(edit, nullptr);
    edit->SetText(BLWString(u"a\\b\u00a7"));
    // The expected literal is split after \x1b because the following a and b are hex digits and
    // would otherwise become part of the escape.
    EXPECT_EQ(std::u16string(edit->GetDisplay().GetText()), std::u16string(u"\\cName: \x1b"
                                                                           u"a\\b\u00a7"));
    // The cursor keeps its picture's proportions: 2 x 16 scaled to a height of 32 is 4 wide.
    EXPECT_FLOAT_EQ(edit->CursorWidthFor(32.0f), 4.0f);
}

TEST_F(UITextEditTest, TypingThroughTheCaptureReplacesThenEdits)
{
    UITextEdit* edit = Add();
    ASSERT_NE(edit, nullptr);
    edit->SetText(BLWString(u"old"));
    // a click presses the field, which starts editing
    ClickAt(150, 110);
    ASSERT_TRUE(edit->IsEditing());
    EXPECT_EQ(Manager().GetKeyboardCaptureElement(), edit);
    mDialog->seen.clear();

    // The first character after the click replaces the whole of "old" and ends the replace mode,
    // so the next one is appended.
    Type("A");
    EXPECT_EQ(Text(*edit), "a");
    EXPECT_FALSE(edit->IsReplaceOnInput());
    Type("B");
    EXPECT_EQ(Text(*edit), "ab");
    // Left moves the cursor from 2 to 1, where Delete removes the b behind it. Backspace then
    // removes the a before it.
    Key(UITextEdit::kKeyLeft);
    Key(UITextEdit::kKeyDelete);
    EXPECT_EQ(Text(*edit), "a");
    Key(UITextEdit::kKeyBackspace);
    EXPECT_EQ(Text(*edit), "");
    // Two characters, Delete and Backspace make four changes; moving the cursor reports nothing.
    EXPECT_EQ(mDialog->seen, (Events{{kUIEventTextChanged, "e", -1},
                                     {kUIEventTextChanged, "e", -1},
                                     {kUIEventTextChanged, "e", -1},
                                     {kUIEventTextChanged, "e", -1}}));

    // Enter: the release (button 0), then 11; the field still edits
    mDialog->seen.clear();
    Key(UITextEdit::kKeyReturn);
    ASSERT_GE(mDialog->seen.size(), 2u);
    // Counted from the end, since other events may come before these two.
    EXPECT_EQ(mDialog->seen[mDialog->seen.size() - 2], (SeenEvent{kUIEventRelease, "e", 0}));
    EXPECT_EQ(mDialog->seen.back(), (SeenEvent{kUIEventTextEdit11, "e", -1}));
    EXPECT_TRUE(edit->IsEditing());
    Key(UITextEdit::kKeyEscape);
    EXPECT_EQ(mDialog->seen.back(), (SeenEvent{kUIEventTextEdit12, "e", -1}));

    // pressing another element stops editing
    UIGeneralButton* other = AddButton("other", 400, 400, 50, 50);
    other->Press(0);
    EXPECT_FALSE(edit->IsEditing());
    // The keyboard capture has to go along with the editing, or the keys would still be sent to
    // this field.
    EXPECT_EQ(Manager().GetKeyboardCaptureElement(), nullptr);
}

TEST_F(UITextEditTest, ReplaceOnInputLengthAndForbiddenCharacters)
{
    UITextEdit* edit = Add();
    ASSERT_NE(edit, nullptr);
    struct Case
    {
        int32_t cursor;
        std::string after;
    };
    // Backspace on a preset text: at the start it empties it, after the
    // first character it deletes that one only
    for (const Case& c : {Case{0, ""}, Case{1, "ld"}})
    {
        edit->SetText(BLWString(u"old"));
        edit->EnableReplaceOnInput();
        edit->SetCursor(c.cursor);
        edit->OnKey(UITextEdit::kKeyBackspace);
        EXPECT_EQ(Text(*edit), c.after) << c.cursor;
        // Either way a single key uses up the replace mode.
        EXPECT_FALSE(edit->IsReplaceOnInput());
    }

    edit->SetText(BLWString(u""));
    edit->SetMaxTextLength(5);
    edit->SetInvalidChars(BLWString(u"#"));
    // Forgets the events of the steps above, so that the count below is of typed characters only.
    mDialog->seen.clear();
    for (const char16_t c : std::u16string(u"ab#\x07"
                                           u"babab"))
        edit->OnChar(c);
    // the forbidden, the control character and the sixth are ignored
    EXPECT_EQ(Text(*edit), "abbab");
    // Without # and the control character seven characters remain, abbabab, and the limit of 5
    // cuts them to abbab. Each accepted character sends one event, a refused one none.
    EXPECT_EQ(mDialog->seen.size(), 5u);
    // a set text is not cut; its forbidden characters are replaced
    edit->SetText(BLWString(u"a#cdefghij"));
    EXPECT_EQ(Text(*edit), "a_cdefghij");
    // Puts the cursor at the end of the ten characters, beyond the limit set next, so that it has
    // to move.
    edit->SetCursor(10);
    // a cut below the cursor keeps the cursor in the text
    edit->SetMaxTextLength(3);
    // Unlike SetText, lowering the limit does shorten the text already there.
    EXPECT_EQ(Text(*edit), "a_c");
    EXPECT_EQ(edit->GetCursor(), 3);
    edit->OnKey(UITextEdit::kKeyBackspace);
    EXPECT_EQ(Text(*edit), "a_");

    // the saved state comes back
    UITextEditState saved;
    // The state holds the text together with the cursor, which stands at 2 after the Backspace.
    edit->SaveState(saved);
    edit->SetText(BLWString(u"zz"));
    edit->RestoreState(saved);
    EXPECT_EQ(Text(*edit), "a_");
    EXPECT_EQ(edit->GetCursor(), 2);
}

TEST_F(UITextEditTest, KeysAtTheEndsDoNotRestartTheBlink)
{
    UITextEdit* edit = Add();
    ASSERT_NE(edit, nullptr);
    edit->SetText(BLWString(u"ab"));
    edit->StartEditing();
    mClock.time = 5.0;
    // The cursor is already at 0, so neither Home nor Left moves it, and the blink keeps its start
    // from StartEditing at time 0. End does move it, from 0 to 2, and restarts the blink at 5.
    edit->OnKey(UITextEdit::kKeyHome);
    edit->OnKey(UITextEdit::kKeyLeft);
    EXPECT_EQ(edit->GetCursor(), 0);
    EXPECT_DOUBLE_EQ(edit->GetBlinkStart(), 0.0);
    edit->OnKey(UITextEdit::kKeyEnd);
    EXPECT_EQ(edit->GetCursor(), 2);
    EXPECT_DOUBLE_EQ(edit->GetBlinkStart(), 5.0);
    mClock.time = 6.0;
    edit->OnKey(UITextEdit::kKeyRight);
    EXPECT_DOUBLE_EQ(edit->GetBlinkStart(), 5.0);

    // the cursor shows 0.4 s of every 0.75 s from the last move
    struct Case
    {
        double time;
        bool shown;
    };
    // Measured from the blink start at 5.0: 0.1 s is within the first 0.4 s and shows, 0.5 s does
    // not. 0.8 s is 0.05 s into the second period and shows again, 1.2 s is 0.45 s into it and
    // does not.
    for (const Case& c : {Case{5.1, true}, Case{5.5, false}, Case{5.8, true}, Case{6.2, false}})
    {
        mClock.time = c.time;
        Draw();
        EXPECT_EQ(edit->GetCursorImage()->IsVisible(), c.shown) << c.time;
    }
    edit->StopEditing();
    // The cursor was visible at this very time while editing, so it is the end of the editing that
    // hides it, not the blink.
    mClock.time = 5.1;
    Draw();
    EXPECT_FALSE(edit->GetCursorImage()->IsVisible());
}

TEST_F(UITextEditTest, ClicksPlaceTheCursorAndAlignmentsScroll)
{
    UITextEdit* edit = Add("prompt='B'");
    ASSERT_NE(edit, nullptr);
    edit->SetText(BLWString(u"AAAA"));
    // the prompt is 4 wide, each A 8: index 2 sits near x 4 + 16 + 1.8
    ClickAt(100 + 22, 110);
    // The click lies 22 into the field, 18 past the prompt; at 8 per character that is 2.25,
    // nearest to index 2.
    EXPECT_EQ(edit->GetCursor(), 2);
    // Only 1 into the field, so still on the prompt, which counts as the start of the text.
    ClickAt(101, 110);
    EXPECT_EQ(edit->GetCursor(), 0);

    // a long text: left alignment keeps the cursor inside and never
    // leaves a positive scroll; right alignment scrolls no further than
    // the cursor's width past the text's end
    UITextEdit* left = Add("textHAlign='left'");
    UITextEdit* right = Add("textHAlign='right'");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    for (UITextEdit* field : {left, right})
    {
        field->SetText(BLWString(u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
        // The cursor now stands 36 * 8 = 288 into the text, well outside the 200 wide field.
        field->SetCursor(36);
    }
    EXPECT_LE(left->GetCursorX() + 16.0f, 200.0f + 0.01f);
    // Keeping the cursor at least 16 before the right edge takes a shift of 288 + 16 - 200 = 104
    // to the left.
    EXPECT_LT(left->GetScroll(), -100.0f);
    // The text's end already lies at the right edge, so only room for the cursor is needed, 2 wide
    // at a height of 16.
    EXPECT_FLOAT_EQ(right->GetScroll(), -2.0f);
    left->SetCursor(0);
    EXPECT_FLOAT_EQ(left->GetScroll(), 0.0f);
    right->SetCursor(0);
    // Right-aligned, the text begins at 200 - 288 = -88, left of the field, so it has to move
    // right to show its start.
    EXPECT_GT(right->GetScroll(), 0.0f);
}

TEST_F(UITextEditTest, TabMovesOnOnlyWithTabbing)
{
    UITextEdit* edit = Add("selectionpriority='2'");
    ASSERT_NE(edit, nullptr);
    UIGeneralButton* before = AddButton("before", 400, 100, 50, 50, "");
    UIGeneralButton* after = AddButton("after", 400, 200, 50, 50, "");
    // The priorities 1, 2 and 3 place the field between the two buttons, so Tab and Shift+Tab have
    // different targets.
    before->SetSelectionPriority(1);
    after->SetSelectionPriority(3);
    edit->StartEditing();
    Key(UITextEdit::kKeyTab);
    EXPECT_TRUE(edit->IsEditing());
    EXPECT_NE(Manager().GetHot(), after);

    edit->EnableTabbing();
    edit->OnKey(UITextEdit::kKeyTab);
    EXPECT_EQ(Manager().GetHot(), after);

    // Tab has made the other button hot, so editing is started anew before the backward step is
    // tried.
    edit->StartEditing();
    kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
    keys.SetKeyDown(KeyboardDevice::kLeftShiftCode, true);
    // The frame lets the held Shift take effect before Tab is handed straight to the field.
    Frame();
    edit->OnKey(UITextEdit::kKeyTab);
    EXPECT_EQ(Manager().GetHot(), before);
    // The keyboard belongs to the global device manager, so a Shift left down would carry over
    // into later tests.
    keys.SetKeyDown(KeyboardDevice::kLeftShiftCode, false);
    Frame();
}

TEST_F(UITextEditTest, TheRightPartHangsFromTheBottom)
{
    UITextEdit* edit = Add("", "<normal><left image='cap.dds'/><right image='cap.dds'/></normal>");
    ASSERT_NE(edit, nullptr);
    Draw();
    // The positions and sizes below are results of the Draw call above, so they cannot be read
    // before it.
    const UITextEditLook& look = edit->GetLook(kUIStateNormal);
    float x = 0.0f;
    float y = 0.0f;
    look.mRight.mImage->GetPosition(&x, &y);
    float width = 0.0f;
    float height = 0.0f;
    look.mRight.mImage->GetSize(width, height);
    // on the screen: the field stands at (100, 100)
    EXPECT_FLOAT_EQ(x, 294.0f);
    // The field's bottom edge less the picture's height: 100 + 32 - 16 = 116. The x above follows
    // in the same way, 100 + 200 - 6 = 294.
    EXPECT_FLOAT_EQ(y, 116.0f);
    EXPECT_FLOAT_EQ(width, 6.0f);
    // the full height from there, clipped at the field's bottom
    EXPECT_FLOAT_EQ(height, 16.0f);
    look.mLeft.mImage->GetSize(width, height);
    // The left part starts at the top and is stretched from its 16 to the field's full height,
    // with nothing to clip.
    EXPECT_FLOAT_EQ(height, 32.0f);
    edit->HideDrawnObjects();
    EXPECT_FALSE(look.mLeft.mImage->IsVisible());
}

} // namespace
} // namespace uitest
