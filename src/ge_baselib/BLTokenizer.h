#pragma once
// BLTokenizer: splits a text into words for command handlers, or a command
// line into statements for the command manager.
//
// Words: blanks and commas separate words; a double quote starts or ends a
// quoted stretch in which they do not, and the quotes stay in the word. Runs
// of separators make no empty words. So `set a, b` gives set, a and b, and
// `say "a, b"` gives say and "a, b" (quotes included).
//
// Statements: a dollar sign followed by a blank ends a statement. Outside
// double quotes "$name" is replaced by the narrow text of the console
// variable of that name (an unknown name vanishes); the name runs to the next
// blank, "$" or the end of the line, and a closing "$" is consumed, so
// "$a$!" is a's text followed by "!". "$$" is one literal dollar sign. A
// double quote inside a name is part of the name; a name longer than
// kMaxVarName drops the rest of the line. A blank that would begin a
// statement is dropped; trailing blanks stay.
//
// A token index out of range answers the shared text "Error".

#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class BLTokenizer
{
public:
    // Longest variable name that is still looked up.
    static constexpr int32_t kMaxVarName = 127;

    // Word splitting.
    explicit BLTokenizer(const BLString& text);
    // Statement splitting with variable substitution.
    struct StatementsTag
    {
    };
    static constexpr StatementsTag kStatements{};
    BLTokenizer(const BLString& line, StatementsTag);

    int32_t Count() const { return mTokens.GetCount(); }
    const BLString& GetToken(int32_t index) const;
    void ClearToken(int32_t index);

private:
    BLVector<BLString> mTokens;
};

class BLWTokenizer
{
public:
    explicit BLWTokenizer(const BLWString& text);

    int32_t Count() const { return mTokens.GetCount(); }
    const BLWString& GetToken(int32_t index) const;
    void ClearToken(int32_t index);

private:
    BLVector<BLWString> mTokens;
};
