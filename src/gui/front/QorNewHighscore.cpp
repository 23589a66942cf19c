/*
 * Runs the name entry for a freeplay result and supplies the name and number helpers beside it.
 * ShowNewHighscore takes the table, points and seconds and decides whether publishing is possible;
 * Update then keeps the two buttons in step with the typed name, and OnEvent stores the name in
 * k7_playername before it goes on to Next or Publish. Next inserts into the local table and opens
 * that list. Publish sends the result first and opens the online list, or falls back to Next when
 * there is none. The child pointers may be null, so they are checked before use.
 */
#include "gui/front/QorNewHighscore.h"

#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EHighscores.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QorMedalReward.h"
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

// False without a game object, so a true answer also tells the caller that the instance exists.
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

// A null text counts as blank, as does " _ "; "_a" does not, because the first character that is
// neither a blank nor an underscore ends the search. Other white space, such as a tab, counts as a
// real character.
bool IsBlankHighscoreName(const BLWString& name)
{
    for (const char16_t* p = name.GetText(); p != nullptr && *p != u'\0'; ++p)
    {
        if (*p != u' ' && *p != u'_')
            return false;
    }
    return true;
}

// Replaces one character by one, so the length stays: "a,b{c}" becomes "a.b(c)". Publish uses the
// result for the request only; the local table gets the name as typed.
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

BLWString HighscoreNumberText(int32_t value)
{
    // FormatThousands changes the text in place, so the plain digits must be written first.
    BLWString text = BLWString::Formatted(u"%d", value);
    CQorMedalReward::FormatThousands(text);
    return text;
}

BLWString HighscorePointsText(int32_t points)
{
    return CQorMedalReward::FormatScore(points);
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
    // Hidden until ShowNewHighscore or Update finds that the result may be published.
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

// The pointers lead into the loaded layout, so they are dropped before the base class clears it;
// code that runs later finds null and skips the element.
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

    // Without a freeplay controller the sub-mode becomes -1, which matches neither challenge mode,
    // so publishing is off.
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
    // An entry opened just for publishing shows no message and leaves the text above the name
    // field as it was; other entries get the multiplayer or the challenge wording.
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
                // No null check is needed here: IsNetworkGame returned true, which it does only
                // with a game instance.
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
    // Must come after the comparison above. Set earlier, it would always equal the current kind of
    // game, and a name from a local game would stay in the field for a network game.
    mWasNetworkGame = network;
    // Lets Update manage the publish button again after an earlier entry was published.
    mPublished = false;
    BringToFront();
}

// Checks the name and the right to publish on each call, since both can change while the entry is
// open. A missing name field counts as a blank name. After publishing, the publish button is left
// as it is.
void CQorNewHighscore::Update()
{
    UIModalDialog::Update();
    const bool blank = mEditName == nullptr || IsBlankHighscoreName(mEditName->GetText());
    if (!mPublished && mBtnPublish != nullptr)
    {
        const bool offered = mPublishAllowed && !blank && highscorerequest::CanPublishFreeplay();
        // Acts only when the button differs from the wanted state: an offered button must be both
        // awake and blinking, a withdrawn one asleep and still. This avoids showing and blinking
        // it again on every update.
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
    // The null test matters because mBtnNext is null when the layout lacks the button; an event
    // without a source would otherwise match it.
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
    // An empty field keeps the name remembered before.
    if (mEditName != nullptr && !mEditName->GetText().IsEmpty())
        k7_playername.SetWideText(mEditName->GetText());
}

// The rank stays 0 when there is no table or the result did not rank, and then nothing is saved.
// The list opens in either case and receives the same rank, points and seconds.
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
    // Set before the check, so IsPublishRequested reports the wish even when publishing is not
    // allowed and nothing is sent.
    mPublishRequested = true;
    if (!mPublishAllowed)
        return;
    const BLWString name = mEditName != nullptr ? mEditName->GetText() : BLWString();
    const EFreeplay* freeplay = EFreeplay::GetController();
    const BLString payload =
        freeplay != nullptr ? freeplay->MakeResultLine(HighscoreNameForService(name), mSeconds) : BLString();
    // Returns only after the exchange has ended, so the online list can be read directly below.
    SendFreeplayHighscoreRequest(payload);
    mPublished = true;
    if (const EHighscores* online = GetOnlineFreeplayHighscores())
    {
        // The local table gets the result here because this branch returns before Next. Calling
        // Next as well would insert it a second time.
        if (mTable != nullptr && mTable->Insert(name, mPoints, mSeconds) > 0)
            mTable->Save();
        GetQorShowLocalHighscore().ShowList(online, 0, mPoints, mSeconds);
        Hide();
        return;
    }
    // Without an online list, Next does the local insert and opens the local list.
    Next();
}
