/*
 * Pins down how a ConsoleVar keeps one value as float, integer, boolean, narrow and wide text at
 * once, and when a change is taken. A setter first asks the callback, then stores the forms, then
 * tells the callback and the registry's listeners; a refusal or an active override stops it before
 * anything is stored. Take gathers the five forms into a Snapshot so that a test can compare them
 * together. The callbacks record into globals, which the fixture resets before each test.
 */
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/ConfigManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

// Building a std::string from null is undefined, so a null text is read as empty; tests using this
// can't tell the two apart.
std::string Narrow(const BLString& s)
{
    return s.GetText() != nullptr ? s.GetText() : "";
}
std::u16string Wide(const BLWString& s)
{
    return s.GetText() != nullptr ? s.GetText() : u"";
}

// What a callback was asked and told.
struct Call
{
    ConsoleVar* var;
    int phase;
    std::string text;
};
std::vector<Call> g_calls;
bool g_refuse = false;

// Refuses only while asked; the later call that reports a stored change gets true in any case. The
// text is copied because the reference need not last beyond the call.
bool RecordingCallback(ConsoleVar* var, int phase, const BLString& text)
{
    g_calls.push_back({var, phase, Narrow(text)});
    return !(g_refuse && phase == ConsoleVar::kPhaseAsk);
}

struct WideCall
{
    int phase;
    std::u16string text;
};
std::vector<WideCall> g_wideCalls;

void RecordingWideCallback(ConsoleVar*, int phase, const BLWString& text)
{
    g_wideCalls.push_back({phase, Wide(text)});
}

class ConsoleVarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_wideCalls.clear();
        // A test may end with g_refuse still true, and globals outlast the test, so a leftover
        // would refuse changes in the next one.
        g_refuse = false;
    }
};

struct Snapshot
{
    float f;
    int32_t i;
    bool b;
    std::string text;
    std::u16string wide;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const ConsoleVar& v)
{
    return {v.GetFloat(), v.GetInt(), v.GetBool(), Narrow(v.GetText()), Wide(v.GetWideText())};
}

} // namespace

TEST_F(ConsoleVarTest, ConstructorsStoreTheDefaultInEveryFormAndSetTheTypeLetter)
{
    ConsoleVar f("cvt_ctor_f", 2.5f);
    ConsoleVar i("cvt_ctor_i", -12);
    ConsoleVar b("cvt_ctor_b", true);
    ConsoleVar s("cvt_ctor_s", "7 dwarves");
    ConsoleVar w("cvt_ctor_w", u"3.5x");
    ConsoleVar u("cvt_ctor_u", ConsoleVar::kUntyped);

    EXPECT_EQ(f.GetType(), 'f');
    EXPECT_EQ(f.GetInt(), 2);
    EXPECT_TRUE(f.GetBool());
    EXPECT_EQ(BLAtof(f.GetText().GetText()), 2.5);
    EXPECT_EQ(Wide(f.GetWideText()), std::u16string(f.GetText().ToWide().GetText()));

    EXPECT_EQ(i.GetType(), 'i');
    EXPECT_EQ(Take(i), (Snapshot{-12.0f, -12, true, "-12", u"-12"}));

    EXPECT_EQ(b.GetType(), 'b');
    EXPECT_EQ(Take(b), (Snapshot{1.0f, 1, true, "1", u"1"}));

    EXPECT_EQ(s.GetType(), 's');
    // Text variables get their numbers from the start of the text: "7 dwarves" gives 7, and "3.5x"
    // below gives 3.5 and, cut toward zero, 3.
    EXPECT_EQ(Take(s), (Snapshot{7.0f, 7, true, "7 dwarves", u"7 dwarves"}));

    EXPECT_EQ(w.GetType(), 's');
    EXPECT_EQ(Take(w), (Snapshot{3.5f, 3, true, "3.5x", u"3.5x"}));

    EXPECT_EQ(u.GetType(), '?');
    EXPECT_EQ(Take(u), (Snapshot{0.0f, 0, false, "0", u"0"}));

    ConsoleVar empty;
    EXPECT_EQ(empty.GetType(), '?');
    EXPECT_EQ(empty.GetName(), nullptr);
}

TEST_F(ConsoleVarTest, SetFloatTruncatesTowardZeroAndItsTextReadsBack)
{
    ConsoleVar v("cvt_float", 0.0f);
    const struct
    {
        float value;
        int32_t i;
        // The boolean follows the truncated integer, not the float: 0.5 becomes 0 and so false,
        // while -1.7 becomes -1 and so true.
        bool b;
    } cases[] = {
        {0.5f, 0, false}, {-1.7f, -1, true}, {0.1f, 0, false}, {123456.75f, 123456, true}, {-0.0f, 0, false}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(v.SetFloat(c.value));
        EXPECT_EQ(v.GetFloat(), c.value);
        EXPECT_EQ(v.GetInt(), c.i) << c.value;
        EXPECT_EQ(v.GetBool(), c.b) << c.value;
        EXPECT_EQ(static_cast<float>(BLAtof(v.GetText().GetText())), c.value) << Narrow(v.GetText());
        EXPECT_EQ(static_cast<float>(BLWtof(v.GetWideText().GetText())), c.value);
    }
    // The text is the float's shortest form, not the expansion of its double.
    ASSERT_TRUE(v.SetFloat(0.0004f));
    EXPECT_EQ(Narrow(v.GetText()), "0.0004");
    ASSERT_TRUE(v.SetFloat(8000.0f));
    EXPECT_EQ(Narrow(v.GetText()), "8000");
}

TEST_F(ConsoleVarTest, SetFloatOutsideTheIntRangeGivesIntMin)
{
    ConsoleVar v("cvt_float_big", 0.0f);
    ASSERT_TRUE(v.SetFloat(1e30f));
    // 1e30 does not fit an int32_t, and a plain C++ cast of it is undefined, so the conversion has
    // to settle on a fixed answer. The float form keeps the value.
    EXPECT_EQ(v.GetInt(), INT32_MIN);
    EXPECT_EQ(v.GetFloat(), 1e30f);
}

TEST_F(ConsoleVarTest, SetIntAndSetBoolFillEveryForm)
{
    ConsoleVar v("cvt_int", 0);
    ASSERT_TRUE(v.SetInt(2147483647));
    EXPECT_EQ(Narrow(v.GetText()), "2147483647");
    // A float cannot hold 2147483647 and rounds it to 2147483648; the text, checked above, stays
    // exact.
    EXPECT_EQ(v.GetFloat(), 2147483647.0f);
    ASSERT_TRUE(v.SetInt(0));
    EXPECT_FALSE(v.GetBool());
    ASSERT_TRUE(v.SetBool(true));
    EXPECT_EQ(Take(v), (Snapshot{1.0f, 1, true, "1", u"1"}));
    ASSERT_TRUE(v.SetBool(false));
    EXPECT_EQ(Take(v), (Snapshot{0.0f, 0, false, "0", u"0"}));
}

TEST_F(ConsoleVarTest, SetTextOnAnIntegerKeepsTheTextAndReadsTheLeadingNumber)
{
    ConsoleVar v("cvt_text_int", 0);
    ASSERT_TRUE(v.SetText("12abc"));
    EXPECT_EQ(Take(v), (Snapshot{12.0f, 12, true, "12abc", u"12abc"}));
    // Text without a leading number is still taken and reads as 0. CheckStoredText is stricter and
    // gives a reason against such a text.
    ASSERT_TRUE(v.SetText("abc"));
    EXPECT_EQ(Take(v), (Snapshot{0.0f, 0, false, "abc", u"abc"}));
    ASSERT_TRUE(v.SetText(nullptr));
    EXPECT_EQ(Take(v), (Snapshot{0.0f, 0, false, "", u""}));
}

// The whole word decides: on, enabled, yes and 1 count as true, the words in any letter case. "2"
// and "TRUE" store 0, and so does "yes " because of its trailing blank.
TEST_F(ConsoleVarTest, BooleanTextIsNormalisedOnTheSetterSideOnly)
{
    ConsoleVar v("cvt_bool_words", false);
    const struct
    {
        const char* word;
        bool value;
    } cases[] = {{"on", true},    {"ON", true},   {"Enabled", true}, {"yes", true}, {"1", true},
                 {"TRUE", false}, {"off", false}, {"2", false},      {"", false},   {"yes ", false}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(v.SetText(c.word));
        EXPECT_EQ(v.GetBool(), c.value) << c.word;
        EXPECT_EQ(Narrow(v.GetText()), c.value ? "1" : "0") << c.word;
        EXPECT_EQ(v.GetInt(), c.value ? 1 : 0) << c.word;
        // the other width keeps the word as given
        EXPECT_EQ(Narrow(v.GetWideText().ToNarrow()), c.word);
    }

    // Set from the wide side, the roles swap: the wide text becomes "1" and the narrow one keeps
    // "Yes".
    ASSERT_TRUE(v.SetWideText(u"Yes"));
    EXPECT_TRUE(v.GetBool());
    EXPECT_EQ(Wide(v.GetWideText()), u"1");
    EXPECT_EQ(Narrow(v.GetText()), "Yes");
}

TEST_F(ConsoleVarTest, SetWideTextNarrowsUnitsAboveLatin1)
{
    ConsoleVar v("cvt_wide", u"");
    ASSERT_TRUE(v.SetWideText(u"42 \u00e9\u20ac"));
    EXPECT_EQ(v.GetInt(), 42);
    EXPECT_EQ(Wide(v.GetWideText()), u"42 \u00e9\u20ac");
    // U+00E9 fits in one byte and becomes 0xE9; U+20AC is above 0xFF and becomes a question mark.
    // The wide form loses nothing.
    EXPECT_EQ(Narrow(v.GetText()), "42 \xe9?");
}

TEST_F(ConsoleVarTest, CallbackIsAskedWithTheNewTextThenToldWithTheStoredText)
{
    ConsoleVar v("cvt_cb_order", false, 0, RecordingCallback);
    EXPECT_TRUE(g_calls.empty()) << "the constructor's default must not reach the callback";

    ASSERT_TRUE(v.SetText("Enabled"));
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].var, &v);
    EXPECT_EQ(g_calls[0].phase, ConsoleVar::kPhaseAsk);
    EXPECT_EQ(g_calls[0].text, "Enabled");
    EXPECT_EQ(g_calls[1].phase, ConsoleVar::kPhaseDone);
    // The question carries the text as given, "Enabled"; the report carries the normalised form
    // that was stored.
    EXPECT_EQ(g_calls[1].text, "1");
}

TEST_F(ConsoleVarTest, RefusalAtTheQuestionLeavesEveryFormUnchanged)
{
    ConsoleVar v("cvt_cb_refuse", 5, 0, RecordingCallback);
    const Snapshot before = Take(v);
    g_refuse = true;

    EXPECT_FALSE(v.SetInt(7));
    EXPECT_FALSE(v.SetFloat(7.5f));
    EXPECT_FALSE(v.SetBool(false));
    EXPECT_FALSE(v.SetText("9"));
    EXPECT_FALSE(v.SetWideText(u"9"));
    EXPECT_EQ(Take(v), before);
    // Each of the five setters asks once. The text is made before asking, so SetInt(7) shows "7"
    // and SetBool(false) shows "0".
    ASSERT_EQ(g_calls.size(), 5u);
    for (const Call& c : g_calls)
        EXPECT_EQ(c.phase, ConsoleVar::kPhaseAsk) << "a refused change is never told";
    EXPECT_EQ(g_calls[0].text, "7");
    EXPECT_EQ(g_calls[2].text, "0");
}

TEST_F(ConsoleVarTest, WideTextCallbackIsOnlyToldAndCannotRefuse)
{
    ConsoleVar v("cvt_cb_wide", u"a", 0, RecordingWideCallback);
    // A wide callback is kept apart from the narrow one, so GetCallback does not show it and no
    // kPhaseAsk call reaches it.
    EXPECT_EQ(v.GetCallback(), nullptr);
    EXPECT_TRUE(g_wideCalls.empty());

    ASSERT_TRUE(v.SetText("b"));
    ASSERT_TRUE(v.SetWideText(u"c"));
    ASSERT_EQ(g_wideCalls.size(), 2u);
    EXPECT_EQ(g_wideCalls[0].phase, ConsoleVar::kPhaseDone);
    EXPECT_EQ(g_wideCalls[0].text, u"b");
    EXPECT_EQ(g_wideCalls[1].text, u"c");
}

TEST_F(ConsoleVarTest, ForcedOverrideBlocksSettersAndKeepsTheFirstSavedValue)
{
    ConsoleVar v("cvt_force", "user");
    ASSERT_TRUE(v.ForceValue("first"));
    EXPECT_TRUE(v.IsForced());
    EXPECT_EQ(Narrow(v.GetText()), "first");
    // The persisted getters give the user's value while GetText gives the override, so code that
    // saves settings can leave the override out.
    EXPECT_EQ(Narrow(v.GetPersistedText()), "user");
    EXPECT_EQ(Wide(v.GetPersistedWideText()), u"user");

    EXPECT_FALSE(v.SetInt(1));
    EXPECT_FALSE(v.SetFloat(1.0f));
    EXPECT_FALSE(v.SetBool(true));
    EXPECT_FALSE(v.SetText("x"));
    EXPECT_FALSE(v.SetWideText(u"x"));
    v = "y";
    EXPECT_EQ(Narrow(v.GetText()), "first");

    // A second override replaces the active value but not the saved one; saving again would turn
    // "first" into the user's value.
    ASSERT_TRUE(v.ForceWideValue(u"second"));
    EXPECT_EQ(Narrow(v.GetText()), "second");
    EXPECT_EQ(Narrow(v.GetPersistedText()), "user");

    ASSERT_TRUE(v.RestoreValue());
    EXPECT_FALSE(v.IsForced());
    EXPECT_EQ(Narrow(v.GetText()), "user");
    EXPECT_EQ(Narrow(v.GetPersistedText()), "user");
    EXPECT_FALSE(v.RestoreValue()) << "nothing to restore any more";
    EXPECT_FALSE(v.RestoreWideValue());
}

TEST_F(ConsoleVarTest, ForcedOverrideStaysActiveWhenTheCallbackRefusesIt)
{
    ConsoleVar v("cvt_force_refused", 3, 0, RecordingCallback);
    g_refuse = true;
    EXPECT_FALSE(v.ForceValue("8"));
    // The override starts even though the callback refuses its value: 3 stays, but the variable
    // counts as forced until it is restored.
    EXPECT_TRUE(v.IsForced());
    EXPECT_EQ(v.GetInt(), 3);
    g_refuse = false;
    // Either width of restore ends an override, whichever width began it; this one began with
    // narrow text.
    EXPECT_TRUE(v.RestoreWideValue());
    EXPECT_EQ(v.GetInt(), 3);
}

TEST_F(ConsoleVarTest, AssignmentOperatorsForwardToTheSetters)
{
    ConsoleVar v("cvt_assign", 0);
    v = 4;
    EXPECT_EQ(v.GetInt(), 4);
    v = 2.75f;
    // The type letter does not limit the stored value: v was built as an integer and still holds
    // 2.75.
    EXPECT_EQ(v.GetFloat(), 2.75f);
    v = 1.5;
    EXPECT_EQ(v.GetFloat(), 1.5f);
    v = false;
    EXPECT_EQ(Narrow(v.GetText()), "0");
    // Needs an operator for const char*: without one, a string literal would convert to bool and
    // store 1.
    v = "11";
    EXPECT_EQ(v.GetInt(), 11);
    v = u"12";
    EXPECT_EQ(v.GetInt(), 12);

    ConsoleVar other("cvt_assign_other", "hello");
    v = other;
    EXPECT_EQ(Narrow(v.GetText()), "hello");
    EXPECT_STREQ(v.GetName(), "cvt_assign");
}

TEST_F(ConsoleVarTest, ComparisonsIgnoreCaseForTextAndCompareValuesOtherwise)
{
    ConsoleVar v("cvt_compare", "Hello");
    ConsoleVar same("cvt_compare_same", "HELLO");
    ConsoleVar other("cvt_compare_other", "world");
    EXPECT_TRUE(v == "hello");
    EXPECT_TRUE(v != "hell");
    EXPECT_TRUE(v == u"hELLO");
    EXPECT_TRUE(v == same);
    EXPECT_TRUE(v != other);

    ConsoleVar n("cvt_compare_n", 3);
    EXPECT_TRUE(n == 3);
    EXPECT_TRUE(n != 4);
    EXPECT_TRUE(n == 3.0f);
    // Compared through the boolean form: true turned into the number 1 would not equal 3.
    EXPECT_TRUE(n == true);
    n = 0;
    EXPECT_TRUE(n == false);
}

TEST_F(ConsoleVarTest, ConstructionRegistersAndDestructionLeavesTheRegistry)
{
    ConfigManager* registry = ConfigManager::GetInstance();
    {
        ConsoleVar v("cvt_reg_life", 1);
        EXPECT_EQ(registry->FindVar("CVT_REG_LIFE"), &v);
        {
            // a second variable of a taken name stays out, and going away
            // does not take the first one's entry
            ConsoleVar twin("Cvt_Reg_Life", 2);
            EXPECT_EQ(registry->FindVar("cvt_reg_life"), &v);
        }
        EXPECT_EQ(registry->FindVar("cvt_reg_life"), &v);
    }
    // An entry left behind would point to a destroyed variable.
    EXPECT_EQ(registry->FindVar("cvt_reg_life"), nullptr);
}

namespace
{

struct CountingListener : ConfigListener
{
    std::vector<ConsoleVar*> seen;
    void OnVarChanged(ConsoleVar* var) override { seen.push_back(var); }
};

} // namespace

TEST_F(ConsoleVarTest, ListenersHearOfTakenChangesOnly)
{
    ConsoleVar v("cvt_listen", 0, 0, RecordingCallback);
    CountingListener listener;
    ConfigManager::GetInstance()->AddListener(&listener);
    v.SetInt(1);
    g_refuse = true;
    v.SetInt(2);
    // The process-wide registry holds a plain pointer to the listener, so it must be removed
    // before the local object goes. That also keeps the third SetInt silent, leaving one call from
    // three changes.
    ConfigManager::GetInstance()->RemoveListener(&listener);
    g_refuse = false;
    v.SetInt(3);
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0], &v);
}

// CheckStoredText returns null for a text the type takes, otherwise the reason. The reasons rank
// as the table shows: no number at the start, then not finite, then out of range.
TEST_F(ConsoleVarTest, StoredTextIsCheckedAgainstWhatTheTypeCanHold)
{
    ConsoleVar number("cvt_check_int", 1);
    ConsoleVar real("cvt_check_float", 1.0f);
    ConsoleVar word("cvt_check_text", "a");
    ConsoleVar flag("cvt_check_bool", false);
    struct Case
    {
        const char16_t* text;
        const char* asInt;   // null: taken
        const char* asFloat; // null: taken
    };
    // The integer limit applies after truncation: 2147483647.9 is cut to 2147483647 and fits,
    // 2147483648 does not. 1e39 is finite but above the largest float, about 3.4e38, while 1e999
    // overflows even a double. 1e-999 underflows toward zero and is taken.
    const Case cases[] = {
        {u"7", nullptr, nullptr},
        {u"  -2147483648", nullptr, nullptr},
        {u"2147483647.9", nullptr, nullptr},
        {u"12abc", nullptr, nullptr},
        {u"0.5e1", nullptr, nullptr},
        {u"1e-999", nullptr, nullptr},
        {u"-3.4e38", "is out of the range of an integer", nullptr},
        {u"2147483648", "is out of the range of an integer", nullptr},
        {u"-99999999999", "is out of the range of an integer", nullptr},
        {u"1e39", "is out of the range of an integer", "is out of the range of a float"},
        {u"1e999", "is not finite", "is not finite"},
        {u"-1e999", "is not finite", "is not finite"},
        {u"nan", "is not a number", "is not a number"},
        {u"inf", "is not a number", "is not a number"},
        {u"-infinity", "is not a number", "is not a number"},
        {u"0x10", nullptr, nullptr},
        {u"", "is not a number", "is not a number"},
        {u"abc", "is not a number", "is not a number"},
        {u".", "is not a number", "is not a number"},
    };
    // Compares the words, not the addresses; null equals only null and never reaches std::string.
    auto same = [](const char* a, const char* b)
    { return a == nullptr || b == nullptr ? a == b : std::string(a) == std::string(b); };
    for (const Case& c : cases)
    {
        const std::string shown(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_TRUE(same(number.CheckStoredText(c.text), c.asInt)) << shown;
        EXPECT_TRUE(same(real.CheckStoredText(c.text), c.asFloat)) << shown;
        // text and boolean settings take every text
        EXPECT_EQ(word.CheckStoredText(c.text), nullptr) << shown;
        EXPECT_EQ(flag.CheckStoredText(c.text), nullptr) << shown;
    }
}
