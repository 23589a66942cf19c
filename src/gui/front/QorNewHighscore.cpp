#include "gui/front/QorNewHighscore.h"

#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EHighscores.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QorMultiplayerParts.h"
#include "gui/front/QorNewHighscoreRequest.h"
#include "gui/front/QorShowLocalHighscore.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <string>

namespace
{

const char16_t kDoubleQuote[] = u"\"";

bool IsNetworkGame()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

} // namespace

bool IsBlankHighscoreName(const BLWString& name)
{
    for (const char16_t* p = name.GetText(); p != nullptr && *p != u'\0'; ++p)
    {
        if (*p != u' ' && *p != u'_')
            return false;
    }
    return true;
}

BLString HighscoreNameForService(const BLWString& name)
{
    std::string text = name.ToNarrow().GetText() != nullptr ? name.ToNarrow().GetText() : "";
    for (char& c : text)
    {
        if (c == ',')
            c = '.';
        else if (c == '{')
            c = '(';
        else if (c == '}')
            c = ')';
    }
    return BLString(text.c_str());
}

// FIXME: the medal reward dialog's FormatThousands is the one grouping of
// the result dialogs; it is not in this tree yet, so its rule is applied
// here until it is: a dot before the last three digits from four digits
// on, one more before the last seven from seven on (so ten digits keep
// four in their first group); a minus sign does not count as a digit.
BLWString HighscoreNumberText(int32_t value)
{
    std::string digits = std::to_string(value);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    if (digits.size() > 3)
        digits.insert(digits.size() - 3, ".");
    if (digits.size() >= 8)
        digits.insert(digits.size() - 7, ".");
    return BLWString(((negative ? "-" : "") + digits).c_str());
}

BLWString HighscorePointsText(int32_t points)
{
    BLWString text = HighscoreNumberText(points);
    text += u" ";
    text += StringsMetaList::GetInstance()->Lookup(BLWString(u"ID_CHALLENGE_HIGHSCORE_SCORE"));
    return text;
}

CQorNewHighscore& GetQorNewHighscore()
{
    static CQorNewHighscore dialog;
    return dialog;
}

bool CQorNewHighscore::Create()
{
    if (!Load(kLayout))
        return false;
    mTextMessage = FindChildAs<UIStaticText>(*this, "textMessage");
    mTextEnterName = FindChildAs<UIStaticText>(*this, "textEnterName");
    mTextScore = FindChildAs<UIStaticText>(*this, "textScore");
    mEditName = FindChildAs<UITextEdit>(*this, "editName");
    mBtnNext = FindChildAs<UIGeneralButton>(*this, "btnNext");
    mBtnPublish = FindChildAs<UIGeneralButton>(*this, "btnPublishHighscore");
    mBox = FindChildAs<UIElement>(*this, "box");
    if (auto* frame = FindChildAs<UIElement>(*this, "NewHighscore"))
        frame->CenterOnScreen();
    if (mEditName != nullptr)
        mEditName->SetInvalidChars(BLWString(kDoubleQuote));
    SetVisible(mBtnPublish, false);
    return true;
}

void CQorNewHighscore::ForgetChildren()
{
    mTextMessage = nullptr;
    mTextEnterName = nullptr;
    mTextScore = nullptr;
    mEditName = nullptr;
    mBtnNext = nullptr;
    mBtnPublish = nullptr;
    mBox = nullptr;
}

void CQorNewHighscore::Clear()
{
    ForgetChildren();
    UIModalDialog::Clear();
}

void CQorNewHighscore::ShowNewHighscore(EHighscores* table, int32_t points, int32_t seconds, bool publishOnly)
{
    mTable = table;
    mPoints = points;
    mSeconds = seconds;
    mPublishRequested = publishOnly;

    const EFreeplay* freeplay = EFreeplay::GetController();
    const int32_t subMode = freeplay != nullptr ? freeplay->GetSubMode() : -1;
    mPublishAllowed = subMode == 1 || subMode == 4;
    if (mBtnPublish != nullptr)
    {
        mBtnPublish->SetBlinking(mPublishAllowed, true);
        SetVisible(mBtnPublish, mPublishAllowed);
    }

    if (mTextScore != nullptr)
        mTextScore->SetText(HighscorePointsText(points));

    const bool network = IsNetworkGame();
    if (mPublishAllowed && publishOnly)
        SetVisible(mTextMessage, false);
    else
    {
        SetVisible(mTextMessage, true);
        if (mTextMessage != nullptr)
            mTextMessage->SetTextId(BLWString(network ? u"ID_MULTIPLAYER_NEWHIGHSCORE_MESSAGE"
                                                      : u"ID_CHALLENGE_NEWHIGHSCORE_MESSAGE"));
        if (mTextEnterName != nullptr)
            mTextEnterName->SetTextId(BLWString(network ? u"ID_MULTIPLAYER_NEWHIGHSCORE_ENTERNAME"
                                                        : u"ID_CHALLENGE_NEWHIGHSCORE_ENTERNAME"));
    }

    Show();

    if (mEditName != nullptr)
    {
        mEditName->SetInvalidChars(BLWString(kDoubleQuote));
        // the name typed last time stays unless the kind of game changed
        if (mEditName->GetText().IsEmpty() || mWasNetworkGame != network)
        {
            if (network)
            {
                const QOR::Game* game = QOR::Game::GetInstance();
                mEditName->SetText(game->GetPlayerNames(false));
            }
            else
                mEditName->SetText(qormp::RememberedPlayerName());
        }
        if (mPublishAllowed && publishOnly)
            mEditName->SetMaxTextLength(kPublishNameLength);
        mEditName->StartEditing();
        mEditName->SetCursor(10000);
    }
    mWasNetworkGame = network;
    mPublished = false;
    BringToFront();
}

void CQorNewHighscore::Update()
{
    UIModalDialog::Update();
    const bool blank = mEditName == nullptr || IsBlankHighscoreName(mEditName->GetText());
    if (!mPublished && mBtnPublish != nullptr)
    {
        const bool offered = mPublishAllowed && !blank && highscorerequest::CanPublishFreeplay();
        if (offered != !mBtnPublish->IsSleeping() || offered != mBtnPublish->IsBlinking())
        {
            SetVisible(mBtnPublish, offered);
            mBtnPublish->SetBlinking(offered, true);
        }
    }
    if (mBtnNext != nullptr)
    {
        if (blank)
            mBtnNext->Disable();
        else if (mBtnNext->IsDisabled())
            mBtnNext->Enable();
    }
}

bool CQorNewHighscore::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (source != nullptr && kind == kUIEventRelease && source == mBtnNext)
    {
        RememberName();
        Next();
        return true;
    }
    if (source != nullptr && ((kind == kUIEventRelease && source == mBtnPublish) ||
                              (kind == kUIEventTextEdit11 && source == mEditName)))
    {
        RememberName();
        Publish();
        return true;
    }
    return UIModalDialog::OnEvent(event);
}

void CQorNewHighscore::RememberName()
{
    if (mEditName != nullptr && !mEditName->GetText().IsEmpty())
        k7_playername.SetWideText(mEditName->GetText());
}

void CQorNewHighscore::Next()
{
    const BLWString name = mEditName != nullptr ? mEditName->GetText() : BLWString();
    int32_t rank = 0;
    if (mTable != nullptr)
    {
        rank = mTable->Insert(name, mPoints, mSeconds);
        if (rank > 0)
            mTable->Save();
    }
    GetQorShowLocalHighscore().ShowList(mTable, rank, mPoints, mSeconds);
    Hide();
}

void CQorNewHighscore::Publish()
{
    mPublishRequested = true;
    if (!mPublishAllowed)
        return;
    const BLWString name = mEditName != nullptr ? mEditName->GetText() : BLWString();
    const EFreeplay* freeplay = EFreeplay::GetController();
    const BLString payload =
        freeplay != nullptr ? freeplay->MakeResultLine(HighscoreNameForService(name), mSeconds) : BLString();
    SendFreeplayHighscoreRequest(payload);
    mPublished = true;
    if (const EHighscores* online = GetOnlineFreeplayHighscores())
    {
        if (mTable != nullptr && mTable->Insert(name, mPoints, mSeconds) > 0)
            mTable->Save();
        GetQorShowLocalHighscore().ShowList(online, 0, mPoints, mSeconds);
        Hide();
        return;
    }
    Next();
}
