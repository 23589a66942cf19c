#include "ge_baselib/BLTokenizer.h"

#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"

#include <string>

namespace
{

const BLString& ErrorText()
{
    static const BLString text("Error");
    return text;
}

const BLWString& WideErrorText()
{
    static const BLWString text(u"Error");
    return text;
}

template <class S, class C>
void SplitWords(const C* text, BLVector<S>& out)
{
    if (text == nullptr)
        return;
    std::basic_string<C> word;
    bool inQuotes = false;
    for (; *text != 0; ++text)
    {
        const C c = *text;
        if (c == C('"'))
            inQuotes = !inQuotes;
        if (!inQuotes && (c == C(' ') || c == C(',')))
        {
            if (!word.empty())
            {
                out.PushBack(S(word.c_str()));
                word.clear();
            }
            continue;
        }
        word.push_back(c);
    }
    if (!word.empty())
        out.PushBack(S(word.c_str()));
}

// The statement splitter's state while it walks one command line.
class StatementSplitter
{
public:
    explicit StatementSplitter(BLVector<BLString>& out) : mOut(out) {}

    void Run(const char* line)
    {
        for (const char* p = line; *p != 0 && !mNameOverflow; ++p)
            Step(*p);
        if (mInVar && !mNameOverflow)
            CloseVariable();
        Finish();
    }

private:
    void Step(char c)
    {
        if (mInVar)
        {
            StepInVariable(c);
            return;
        }
        if (c == '"')
        {
            mInQuotes = !mInQuotes;
        }
        else if (c == '$' && !mInQuotes)
        {
            mInVar = true;
            mName.clear();
            return;
        }
        Append(c);
    }

    void StepInVariable(char c)
    {
        if (mName.empty() && c == ' ')
        {
            // "$ " ends the statement; its blank would only begin the next
            // one, where a leading blank is dropped anyway.
            mInVar = false;
            Finish();
            return;
        }
        if (mName.empty() && c == '$')
        {
            mInVar = false;
            Append('$');
            return;
        }
        if (static_cast<int32_t>(mName.size()) >= BLTokenizer::kMaxVarName)
        {
            // A name this long is no variable: the rest of the line goes.
            mNameOverflow = true;
            mInVar = false;
            return;
        }
        if (c == '$' || c == ' ')
        {
            CloseVariable();
            if (c == ' ')
                Append(c);
            return;
        }
        mName.push_back(c);
    }

    void CloseVariable()
    {
        mInVar = false;
        ConsoleVar* var = ConfigManager::GetInstance()->FindVar(mName.c_str());
        if (var == nullptr)
            return;
        const char* value = var->GetText().GetText();
        for (; value != nullptr && *value != 0; ++value)
            Append(*value);
    }

    void Append(char c)
    {
        if (mStatement.empty() && c == ' ')
            return;
        mStatement.push_back(c);
    }

    void Finish()
    {
        if (mStatement.empty())
            return;
        mOut.PushBack(BLString(mStatement.c_str()));
        mStatement.clear();
    }

    BLVector<BLString>& mOut;
    std::string mStatement;
    std::string mName;
    bool mInQuotes = false;
    bool mInVar = false;
    bool mNameOverflow = false;
};

} // namespace

BLTokenizer::BLTokenizer(const BLString& text)
{
    SplitWords<BLString, char>(text.GetText(), mTokens);
}

BLTokenizer::BLTokenizer(const BLString& line, StatementsTag)
{
    if (line.GetText() == nullptr)
        return;
    StatementSplitter(mTokens).Run(line.GetText());
}

const BLString& BLTokenizer::GetToken(int32_t index) const
{
    if (index < 0 || index >= Count())
        return ErrorText();
    return mTokens[index];
}

void BLTokenizer::ClearToken(int32_t index)
{
    if (index >= 0 && index < Count())
        mTokens[index] = "";
}

BLWTokenizer::BLWTokenizer(const BLWString& text)
{
    SplitWords<BLWString, char16_t>(text.GetText(), mTokens);
}

const BLWString& BLWTokenizer::GetToken(int32_t index) const
{
    if (index < 0 || index >= Count())
        return WideErrorText();
    return mTokens[index];
}

void BLWTokenizer::ClearToken(int32_t index)
{
    if (index >= 0 && index < Count())
        mTokens[index] = u"";
}
