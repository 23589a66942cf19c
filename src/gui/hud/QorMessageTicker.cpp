/*
 * Queues text messages and scrolls them from right to left through a box in whichever dialog is
 * bound. New messages are looked up in the string table, measured and appended; Scroll joins the
 * texts of the started ones into one string, moves that element and drops messages that have left.
 * Started messages form the front of the list, and the displayed string is their texts in order,
 * so the two must change together. A small state machine in StepState opens the host dialog for
 * the first message and closes it after the last.
 */
#include "gui/hud/QorMessageTicker.h"

#include "game/controller/Game.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/missions/ECutsceneController.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLColor.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "render/CoreTime.h"
#include "render/TextManager.h"
#include "ui/UIContainer.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

CQorMessageTicker* g_ticker = nullptr;

// A saved record holds at least a bool, an empty text, an int, a bool and
// a float.
constexpr int64_t kMinSavedMessage = 1 + 4 + 4 + 1 + 4;

float Now()
{
    return GetCoreTime();
}

float FrameTime()
{
    const ICoreTime* source = GetCoreTimeSource();
    return source != nullptr ? source->GetFrameDelta() : 0.0f;
}

uint8_t ColorByte(float component)
{
    // Clamped before the cast, because converting a float outside the byte range is undefined. 0.5
    // gives 127, and infinity or NaN gives 0.
    const float scaled = std::isfinite(component) ? component * 255.0f : 0.0f;
    return static_cast<uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

bool CutsceneRunning()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr && mission->GetCutsceneController().IsCutsceneRunning();
}

bool Shown(const UIElement* dialog)
{
    return dialog != nullptr && QORInterface::IsAttached(dialog) && !dialog->IsSleeping();
}

UIContainer* ContainerOf(UIElement* element)
{
    return element != nullptr ? element->AsContainer() : nullptr;
}

// GetDisplayed returns a reference, so its empty answer has to live as long as the program.
const BLWString kEmpty;

} // namespace

CQorMessageTicker* CQorMessageTicker::Create()
{
    if (g_ticker == nullptr)
        g_ticker = new CQorMessageTicker();
    return g_ticker;
}

void CQorMessageTicker::Destroy()
{
    delete g_ticker;
    g_ticker = nullptr;
}

CQorMessageTicker* CQorMessageTicker::GetInstance()
{
    return g_ticker;
}

// ---------------------------------------------------------------- adding

int32_t CQorMessageTicker::AddMessage(const BLWString& textId, float red, float green, float blue)
{
    return PostMessage(textId, red, green, blue, -1);
}

int32_t CQorMessageTicker::AddMessage(const char* textId, float red, float green, float blue)
{
    return PostMessage(BLWString(textId != nullptr ? textId : ""), red, green, blue, -1);
}

int32_t CQorMessageTicker::AddMessageForPlayer(const BLWString& textId, int32_t player, float red,
                                               float green, float blue)
{
    return PostMessage(textId, red, green, blue, player);
}

// The player number chooses the receivers: -1 shows the message here and sends it to the clients,
// 0 shows it here only, and a positive number only sends it. The sending needs a host game. For a
// positive number the result is -1 even when the event was queued, since no local message exists.
int32_t CQorMessageTicker::PostMessage(const BLWString& textId, float red, float green, float blue,
                                       int32_t player)
{
    const StringsMetaList* strings = StringsMetaList::GetInstance();
    if (strings == nullptr)
        return -1;
    const BLWString& text = strings->Lookup(textId);
    // the table answers the key object itself for a key it lacks
    if (&text == &textId)
        return -1;
    int32_t id = -1;
    if (player <= 0)
        id = AddMessageAt(text, red, green, blue);
    QOR::Game* game = QOR::Game::GetInstance();
    if (player != 0 && game != nullptr && IsHostGameType(game->GetGameType()))
    {
        const BLColor color(ColorByte(red), ColorByte(green), ColorByte(blue), 255);
        // The key travels, not the text found here, so the lookup is left to the receiving side.
        game->QueueEventToClients(
            new MPGameMessageEvent(static_cast<int8_t>(std::clamp(player, -1, 3)), color, textId));
    }
    return id;
}

int32_t CQorMessageTicker::AddMessageAt(const BLWString& text, float red, float green, float blue)
{
    if (text.IsEmpty())
        return -1;
    Message message;
    message.text = text;
    message.width = Measure(text);
    message.id = mNextId++;
    message.color[0] = red;
    message.color[1] = green;
    message.color[2] = blue;
    mMessages.push_back(std::move(message));
    // The first message in an empty queue starts the machine. From rest (4) it goes to 2, which
    // opens the host; from any other state it goes to 3, which only waits for a slide to end
    // before scrolling.
    if (mMessages.size() == 1)
        mState = mState == 4 ? 2 : 3;
    return mMessages.back().id;
}

int32_t CQorMessageTicker::AddMessageLocal(const BLWString& textId, float red, float green, float blue)
{
    const StringsMetaList* strings = StringsMetaList::GetInstance();
    // Unlike PostMessage, a key missing from the table is accepted and its own text is shown.
    // Nothing is sent to clients.
    return AddMessageAt(strings != nullptr ? strings->Lookup(textId) : textId, red, green, blue);
}

bool CQorMessageTicker::RemoveMessage(int32_t id)
{
    if (id < 0 || id > mNextId)
        return false;
    for (auto it = mMessages.begin(); it != mMessages.end(); ++it)
    {
        if (it->id == id)
        {
            // The text of a started message is already part of the displayed string, so it can no
            // longer be taken out of the queue.
            if (it->started)
                return false;
            mMessages.erase(it);
            return true;
        }
    }
    return false;
}

bool CQorMessageTicker::IsMessageStarted(int32_t id) const
{
    for (const Message& message : mMessages)
    {
        if (message.id == id)
            return message.started;
    }
    return false;
}

// ---------------------------------------------------------------- binding

UIStaticText* CQorMessageTicker::GetText() const
{
    // The element belongs to its dialog and can vanish with it. The raw pointer is therefore used
    // only while the life token holds, and code elsewhere should go through this getter.
    return mTextLife.expired() ? nullptr : mText;
}

UIElement* CQorMessageTicker::GetBox() const
{
    return mBoxLife.expired() ? nullptr : mBox;
}

float CQorMessageTicker::GetTextLeft() const
{
    const UIStaticText* text = GetText();
    return text != nullptr ? text->GetOwnState().GetOffsetX() : mStartLeft;
}

const BLWString& CQorMessageTicker::GetDisplayed() const
{
    const UIStaticText* text = GetText();
    return text != nullptr ? text->GetText() : kEmpty;
}

void CQorMessageTicker::SetTextLeft(float x)
{
    if (UIStaticText* text = GetText())
        text->SetPosX(x, false, true);
}

void CQorMessageTicker::SetDisplayed(const BLWString& displayed)
{
    if (UIStaticText* text = GetText())
        text->SetText(displayed);
}

// Starts over with a new dialog: the old binding is dropped even if the new dialog lacks the
// elements, and the state returns to rest. The queue is kept. The life tokens are taken only when
// both elements fit, so a box without a usable text still counts as unbound.
void CQorMessageTicker::Bind(UIContainer* dialog, ITickerHost* host)
{
    mHost = host;
    mBox = nullptr;
    mText = nullptr;
    mBoxLife.reset();
    mTextLife.reset();
    UIBase* box = dialog != nullptr ? dialog->FindById(BLString("boxMessageTicker")) : nullptr;
    UIBase* text = dialog != nullptr ? dialog->FindById(BLString("messagetext")) : nullptr;
    if (box != nullptr && box->AsElement() != nullptr && text != nullptr)
    {
        mBox = box->AsElement();
        mText = dynamic_cast<UIStaticText*>(text);
        if (mText != nullptr)
        {
            mBoxLife = mBox->GetLife();
            mTextLife = mText->GetLife();
            // Read before the text is moved: this is the left edge that later positions refer to.
            // With a left edge of 10 and a box 300 wide, the text then waits at 310, just outside
            // on the right.
            mStartLeft = mText->GetOwnState().GetOffsetX();
        }
    }
    mState = 4;
    mScrolling = false;
    mLastTime = 0.0f;
    if (UIStaticText* bound = GetText())
    {
        bound->SetPosX(mStartLeft + GetBox()->GetWidth(), false, true);
        bound->SetPosY(0.0f, false, true);
        bound->SetSingleLine(true);
    }
}

void CQorMessageTicker::BindToDialog(UIContainer* dialog)
{
    if (dialog == nullptr)
        return;
    UIBase* box = dialog->FindById(BLString("boxMessageTicker"));
    UIBase* text = dialog->FindById(BLString("messagetext"));
    auto* staticText = dynamic_cast<UIStaticText*>(text);
    // Everything is checked before anything is assigned, so a dialog without the elements leaves
    // the present binding as it was. Host, queue and state are not changed in either case.
    if (box == nullptr || box->AsElement() == nullptr || staticText == nullptr)
        return;
    mBox = box->AsElement();
    mText = staticText;
    mBoxLife = mBox->GetLife();
    mTextLife = mText->GetLife();
    // Set to 0 before mStartLeft is read, so an offset left from earlier scrolling does not become
    // the new left edge.
    mText->SetPosX(0.0f, false, true);
    mText->SetSingleLine(true);
    mStartLeft = mText->GetOwnState().GetOffsetX();
    ResetPosition();
}

void CQorMessageTicker::BindToObjectives()
{
    BindToDialog(ContainerOf(QORInterface::GetIngameDialog(QorIngame::kObjectives)));
}

void CQorMessageTicker::BindToMedalReward()
{
    BindToDialog(ContainerOf(QORInterface::GetIngameDialog(QorIngame::kMedalReward)));
}

void CQorMessageTicker::BindToMissionFailed()
{
    BindToDialog(ContainerOf(QORInterface::GetGlobalDialog(QorGlobal::kMissionFailed)));
}

void CQorMessageTicker::BindToMissionSucceeded()
{
    BindToDialog(ContainerOf(QORInterface::GetGlobalDialog(QorGlobal::kMissionSucceeded)));
}

void CQorMessageTicker::ResetPosition()
{
    mScrolling = false;
    mLastTime = 0.0f;
    if (UIStaticText* text = GetText())
    {
        text->SetPosX(mStartLeft + GetBox()->GetWidth(), false, true);
        text->SetPosY(0.0f, false, true);
    }
}

void CQorMessageTicker::Clear()
{
    mMessages.clear();
    SetDisplayed(BLWString());
    ResetPosition();
    mState = 4;
    if (mHost != nullptr)
        mHost->CloseForTicker();
}

// ---------------------------------------------------------------- frame

float CQorMessageTicker::Measure(const BLWString& text) const
{
    // A measuring function, when set, replaces the text manager completely.
    if (mMeasure)
        return mMeasure(text);
    const UIStaticText* bound = GetText();
    TextManager* texts = TextManager::GetInstance();
    if (bound == nullptr || texts == nullptr)
        return 0.0f;
    // Widths are right only with the font, scale and spacing of the bound element. These are
    // settings of the shared text manager and stay changed after the call.
    texts->SetCurrentFont(texts->GetFont(bound->GetFont()));
    texts->SetTextScale(bound->GetTextHeightFactor());
    texts->SetCharSpacing(bound->GetCharSpaceH());
    return texts->GetTextWidth(text);
}

bool CQorMessageTicker::ResultDialogShown() const
{
    if (mResultShown)
        return mResultShown();
    return Shown(QORInterface::GetIngameDialog(QorIngame::kMedalReward)) ||
           Shown(QORInterface::GetGlobalDialog(QorGlobal::kMissionFailed)) ||
           Shown(QORInterface::GetGlobalDialog(QorGlobal::kMissionSucceeded));
}

void CQorMessageTicker::Update()
{
    // Scroll comes first, so when it finds the queue empty and sets state 1, StepState begins the
    // closing in the same frame. Scrolling that StepState switches on begins with the next Update.
    if (mScrolling)
        Scroll();
    StepState();
}

// Cuts a message so that its first part fits into room and queues the remainder directly behind
// it. The iterator still points to the first part, which keeps its id; the remainder gets a new
// one and is marked as a piece, so no separator is put before it. False means nothing was changed,
// including when the message is narrower than the room.
bool CQorMessageTicker::Split(std::list<Message>::iterator message, float room)
{
    const int32_t length = message->text.Length();
    if (length == 0 || room <= 0.0f || message->width <= 0.0f)
        return false;
    const float share = room / message->width;
    if (share > 1.0f)
        return false;
    // A first guess from the average character width: 40 characters, 200 wide, with room for 50
    // give 10. Characters differ in width, so the loop below shortens the part until its measured
    // width fits.
    auto k = static_cast<int32_t>(share * static_cast<float>(length));
    if (k <= 0)
        return false;
    k = std::min(k, length);
    while (k > 0 && Measure(message->text.Left(k)) > room)
        --k;
    if (k == 0)
        return false;
    Message rest;
    rest.text = message->text.Mid(k, length - k);
    rest.piece = true;
    rest.id = mNextId++;
    rest.width = Measure(rest.text);
    std::copy(std::begin(message->color), std::end(message->color), std::begin(rest.color));
    message->text = message->text.Left(k);
    message->width = Measure(message->text);
    mMessages.insert(std::next(message), std::move(rest));
    return true;
}

void CQorMessageTicker::Scroll()
{
    // While halted the text stands still and the queue is kept; StepState goes on running.
    if (mHalted)
    {
        mLastTime = Now();
        return;
    }
    if (mMessages.empty())
    {
        ResetPosition();
        mState = 1;
        // Only a host that was opened for the ticker is closed here.
        if (mHost != nullptr && mHost->IsOpenedForTicker())
        {
            mHost->SetWantedByTicker(false);
            mHost->CloseTickerView();
        }
        return;
    }
    UIStaticText* text = GetText();
    UIElement* box = GetBox();
    if (text == nullptr || box == nullptr)
        return;
    const float x0 = mStartLeft;
    const float boxWidth = box->GetWidth();
    const float textWidth = text->GetWidth();
    const float v = mSpeed;
    // Position and text are changed as local copies and written back together at the end of the
    // frame.
    float x = GetTextLeft();
    BLWString displayed = text->GetText();

    // a message that has left the box on the left goes
    const Message& first = mMessages.front();
    // x0 - x is how far the line has moved past the left edge. Once that exceeds the first
    // message's width, its characters are cut off and x moves right by the same width, so the rest
    // stays in place: with x0 0, x -121 and width 120, x becomes -1. If nothing else is displayed,
    // the line restarts at the right edge.
    if (x0 - x > 0.0f && x0 - x > first.width)
    {
        const int32_t shown = displayed.Length();
        const int32_t gone = first.text.Length();
        if (shown > gone)
        {
            displayed = displayed.Mid(gone, shown - gone);
            x += first.width;
        }
        else
        {
            displayed = BLWString();
            x = x0 + boxWidth;
        }
        // The reference first is dead after this, so its width has to be used before.
        mMessages.pop_front();
    }

    // the messages on the line
    size_t started = 0;
    float sum = 0.0f;
    auto last = mMessages.end();
    // Stops at the first message not yet started. sum becomes the width of the line and last its
    // final message, or end() when the line is empty.
    for (auto it = mMessages.begin(); it != mMessages.end() && it->started; ++it)
    {
        ++started;
        sum += it->width;
        last = it;
    }

    if (started < mMessages.size())
    {
        // a gap inside the box fills with spaces
        if (sum + x - x0 < boxWidth)
        {
            // sum + x - x0 is the right end of the line, measured from the left edge of the box.
            // With sum 200, x 50, x0 0 and a box 300 wide, the gap is 50.
            const float gap = boxWidth - (sum + x - x0);
            BLWString padding;
            float paddingWidth = 0.0f;
            do
            {
                padding += u"  ";
                // The length limit ends the loop when Measure returns 0, as it does without a text
                // manager.
                paddingWidth = Measure(padding);
            } while (paddingWidth < gap && padding.Length() < 4096);
            if (last != mMessages.end() && std::next(last) != mMessages.end())
            {
                // Padding goes to the last message if the text element is wide enough for it. It
                // is added to text, width, displayed and sum alike, because the later cut on the
                // left counts the characters of the message.
                if (textWidth >= sum + paddingWidth)
                {
                    last->text += padding;
                    last->width += paddingWidth;
                    displayed += padding;
                    sum += paddingWidth;
                }
                else if (auto next = std::next(last); !next->padded)
                {
                    // once: the gap does not grow while the message waits
                    next->text = padding + next->text;
                    next->width += paddingWidth;
                    next->padded = true;
                }
            }
        }

        if (last != mMessages.end())
        {
            auto next = std::next(last);
            // The next message joins once the last one has begun to enter the box and its right
            // end is at most 4 * v beyond the box. With a box of 300 and v 50, that end must be at
            // 500 or less.
            const bool entered = sum - last->width + x - x0 < boxWidth;
            const bool nearEnd = sum + x - x0 <= boxWidth + 4.0f * v;
            if (entered && nearEnd && next != mMessages.end())
            {
                // What the text element has left after taking the whole next message; negative
                // when it does not fit.
                const float room = textWidth - (sum + next->width);
                if (room > 50.0f)
                {
                    next->started = true;
                    if (!next->piece)
                    {
                        next->text = BLWString(kSeparator) + next->text;
                        // Measured again because the separator has changed the text.
                        next->width = Measure(next->text);
                    }
                    // Here next->width + room is the free width. With an element of 1000, sum 600
                    // and next 500, room is -100 and 400 are free, so the message is cut to fit
                    // 400. A message that would fit whole but leave 50 or less is not cut, and
                    // waits until older ones have gone.
                    displayed += next->text;
                }
                else if (next->width + room > 4.0f * v && Split(next, next->width + room))
                {
                    next->started = true;
                    displayed += next->text;
                }
            }
        }
        else
        {
            auto head = mMessages.begin();
            // With nothing on the line the whole element is available, so a cut is needed only for
            // a message wider than that. Its remainder follows later as the next message.
            if (head->width > textWidth)
                Split(head, textWidth);
            head->started = true;
            displayed += head->text;
        }
    }

    x -= FrameTime() * v;
    SetDisplayed(displayed);
    SetTextLeft(x);
}

// The usual round is 4 (rest), 2 (open the host), 3 (wait for its slide), 5 (scrolling), 1
// (close), 0 (wait for the slide) and back to 4. States 4 and 5 do nothing here: AddMessageAt
// leaves the first and Scroll the second. Without a host the steps run through without waiting for
// a slide.
void CQorMessageTicker::StepState()
{
    switch (mState)
    {
    case 2:
        // During a cutscene the state stays at 2, so the messages wait in the queue and the host
        // opens afterwards.
        if (CutsceneRunning())
            return;
        if (mHost != nullptr)
        {
            mHost->SetWantedByTicker(true);
            // A result dialog on screen keeps the host from being opened over it; the ticker
            // itself goes on.
            if (!mHost->IsTickerHostOpen() && !ResultDialogShown())
                mHost->OpenTickerView();
        }
        mStateTime = Now();
        mState = 3;
        return;
    case 3:
        if (mHost != nullptr && mHost->IsTickerHostSliding())
            return;
        mState = 5;
        mScrolling = true;
        mLastTime = Now();
        return;
    case 1:
        mState = 0;
        mStateTime = Now();
        if (mHost != nullptr)
        {
            mHost->SetWantedByTicker(false);
            if (!mHost->IsTickerHostOpen() && !ResultDialogShown())
                mHost->CloseForTicker();
        }
        return;
    case 0:
        if (mHost == nullptr || !mHost->IsTickerHostSliding())
            mState = 4;
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- saving

bool CQorMessageTicker::SerializeTo(EArchive* archive)
{
    // The order and types of the writes must match SerializeFrom exactly. After the first failed
    // write, ok stops all further ones and the result is false.
    if (archive == nullptr)
        return false;
    bool ok = archive->WriteBool(mHalted) > 0 && archive->WriteInt(mNextId) > 0 &&
              archive->WriteBool(mScrolling) > 0 && archive->WriteFloat(mSpeed) > 0 &&
              archive->WriteFloat(mStartLeft) > 0 && archive->WriteInt(mState) > 0 &&
              archive->WriteFloat(mStateTime) > 0 &&
              archive->WriteCount(static_cast<uint32_t>(mMessages.size())) > 0;
    for (const Message& message : mMessages)
    {
        ok = ok && archive->WriteBool(message.started) > 0 && archive->WriteString(message.text) > 0 &&
             archive->WriteInt(message.id) > 0 && archive->WriteBool(message.piece) > 0 &&
             archive->WriteFloat(message.width) > 0;
    }
    const UIStaticText* text = GetText();
    ok = ok && archive->WriteBool(text != nullptr) > 0;
    if (ok && text != nullptr)
    {
        ok = archive->WriteFloat(text->GetOwnState().GetOffsetX()) > 0 &&
             archive->WriteFloat(text->GetOwnState().GetOffsetY()) > 0 &&
             archive->WriteString(text->GetText()) > 0;
    }
    return ok;
}

bool CQorMessageTicker::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    bool halted = false;
    bool scrolling = false;
    int32_t nextId = 0;
    int32_t state = 0;
    float speed = 0.0f;
    float startLeft = 0.0f;
    float stateTime = 0.0f;
    uint32_t count = 0;
    // Everything is read into locals first, so a failure at any point returns false with the
    // ticker unchanged.
    if (archive->ReadBool(&halted) <= 0 || archive->ReadInt(&nextId) <= 0 ||
        archive->ReadBool(&scrolling) <= 0 || archive->ReadFloat(&speed) <= 0 ||
        archive->ReadFloat(&startLeft) <= 0 || archive->ReadInt(&state) <= 0 ||
        archive->ReadFloat(&stateTime) <= 0 || archive->ReadCount(&count) <= 0)
        return false;
    // The count is checked against the bytes left before the loop builds anything: at 14 bytes a
    // record, 1000 messages need at least 14000. The product is taken in 64 bits, so a huge count
    // cannot wrap round and pass.
    if (state < 0 || state > 5 || static_cast<int64_t>(count) * kMinSavedMessage > archive->GetBytesLeft())
        return false;
    std::list<Message> messages;
    for (uint32_t i = 0; i < count; ++i)
    {
        Message message;
        if (archive->ReadBool(&message.started) <= 0 || !archive->ReadStringChecked(&message.text) ||
            archive->ReadInt(&message.id) <= 0 || archive->ReadBool(&message.piece) <= 0 ||
            archive->ReadFloat(&message.width) <= 0)
            return false;
        messages.push_back(std::move(message));
    }
    bool bound = false;
    float left = 0.0f;
    float top = 0.0f;
    BLWString displayed;
    if (archive->ReadBool(&bound) <= 0)
        return false;
    // Position and text follow only if an element was bound when saving, so they are read even if
    // none is bound now; otherwise the archive would stand at the wrong place.
    if (bound && (archive->ReadFloat(&left) <= 0 || archive->ReadFloat(&top) <= 0 ||
                  !archive->ReadStringChecked(&displayed)))
        return false;

    // Has to come before the assignments, because Clear empties the queue and resets state and
    // scrolling.
    Clear();
    mHalted = halted;
    // Restored along with the messages, so that new ids continue after the saved ones.
    mNextId = nextId;
    mScrolling = scrolling;
    mSpeed = speed;
    mStartLeft = startLeft;
    mState = state;
    mStateTime = stateTime;
    mMessages = std::move(messages);
    if (bound)
    {
        if (UIStaticText* text = GetText())
        {
            text->SetPosX(left, false, true);
            text->SetPosY(top, false, true);
            text->SetText(displayed);
        }
    }
    mLastTime = Now();
    return true;
}
