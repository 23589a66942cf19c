#pragma once
// The message ticker: short game messages as one line that scrolls from
// right to left through the "boxMessageTicker" box of a host dialog (the
// objectives window; the mission result dialogs take it over while they
// show). Messages queue up and join the line with "   +++   " while there
// is room, a message wider than the text element goes on in pieces, and a
// message leaves once it has scrolled out on the left. While it has
// messages the ticker keeps its host dialog open, and lets it close once
// the line has run empty. On the host of a network game a message can go
// to every player or to one.
//
// One instance for the game (Create / Destroy, reached through
// GetInstance); the box and the text it binds belong to the host dialog
// and are let go when the dialog drops them. Main thread only.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

class EArchive;
class UIContainer;
class UIElement;
class UIStaticText;

// What the ticker asks of the dialog that hosts its box.
class ITickerHost
{
public:
    virtual ~ITickerHost() = default;
    virtual bool IsTickerHostOpen() const = 0;
    virtual bool IsTickerHostSliding() const = 0;
    virtual bool IsOpenedForTicker() const = 0;
    virtual void SetWantedByTicker(bool wanted) = 0;
    virtual void OpenTickerView() = 0;
    virtual void CloseTickerView() = 0;
    virtual void CloseForTicker() = 0;
};

class CQorMessageTicker
{
public:
    static constexpr float kSpeed = 70.0f;
    static constexpr const char16_t* kSeparator = u"   +++   ";

    struct Message
    {
        BLWString text;
        float width = 0.0f;
        bool started = false;
        bool piece = false;
        // the gap before it is filled already (not saved)
        bool padded = false;
        int32_t id = 0;
        float color[3] = {1.0f, 1.0f, 1.0f};
    };

    CQorMessageTicker() = default;
    CQorMessageTicker(const CQorMessageTicker&) = delete;
    CQorMessageTicker& operator=(const CQorMessageTicker&) = delete;

    static CQorMessageTicker* Create();
    static void Destroy();
    static CQorMessageTicker* GetInstance();

    // ---- Adding messages; each answers the new message's id or -1.
    int32_t AddMessage(const BLWString& textId, float red, float green, float blue);
    int32_t AddMessage(const char* textId, float red, float green, float blue);
    int32_t AddMessageForPlayer(const BLWString& textId, int32_t player, float red, float green, float blue);
    // An unknown text id answers -1. A player of 0 or less shows the
    // message here; the host of a network game sends it to the clients
    // unless the player is 0 (-1 every client, else that player's).
    int32_t PostMessage(const BLWString& textId, float red, float green, float blue, int32_t player);
    // A localised text, here only; -1 for an empty text.
    int32_t AddMessageAt(const BLWString& text, float red, float green, float blue);
    int32_t AddMessageLocal(const BLWString& textId, float red, float green, float blue);
    // Removes a message that is not on the line yet.
    bool RemoveMessage(int32_t id);
    bool IsMessageStarted(int32_t id) const;

    // ---- Binding and control.
    // The first binding, to the objectives window: idle, not scrolling, the
    // text just outside the box's right edge, single-line.
    void Bind(UIContainer* dialog, ITickerHost* host);
    // The objectives window or a mission result dialog takes the line; a
    // dialog without the box leaves it where it is.
    void BindToDialog(UIContainer* dialog);
    void BindToObjectives();
    void BindToMedalReward();
    void BindToMissionFailed();
    void BindToMissionSucceeded();
    void ResetPosition();
    // Every message goes, the line empties, idle; the host closes.
    void Clear();
    // The float option the scripts set.
    void SetFloatOption(float value) { mFloatOption = value; }
    float GetFloatOption() const { return mFloatOption; }
    // The frame's step: the scroll while scrolling, then the state machine.
    void Update();

    bool SerializeTo(EArchive* archive);
    // Fails on a damaged record and keeps the ticker as it was.
    bool SerializeFrom(EArchive* archive);

    // The width of a text in the bound text's font (virtual units); the
    // default measures with the text manager.
    void SetMeasure(std::function<float(const BLWString&)> measure) { mMeasure = std::move(measure); }
    // Whether a mission result dialog is shown (the default asks the GUI root).
    void SetResultShownQuery(std::function<bool()> query) { mResultShown = std::move(query); }
    void SetHost(ITickerHost* host) { mHost = host; }
    ITickerHost* GetHost() const { return mHost; }

    bool IsHalted() const { return mHalted; }
    void SetHalted(bool halted) { mHalted = halted; }
    bool IsScrolling() const { return mScrolling; }
    int32_t GetState() const { return mState; }
    float GetStartLeft() const { return mStartLeft; }
    int32_t GetNextId() const { return mNextId; }
    const std::list<Message>& GetMessages() const { return mMessages; }
    // The bound text, or null once its dialog dropped it.
    UIStaticText* GetText() const;
    UIElement* GetBox() const;
    float GetTextLeft() const;
    const BLWString& GetDisplayed() const;

private:
    void Scroll();
    void StepState();
    float Measure(const BLWString& text) const;
    void SetTextLeft(float x);
    void SetDisplayed(const BLWString& text);
    // Splits the message to fit the room; the rest follows it.
    bool Split(std::list<Message>::iterator message, float room);
    bool ResultDialogShown() const;

    bool mHalted = false;
    UIElement* mBox = nullptr;
    UIStaticText* mText = nullptr;
    std::weak_ptr<const char> mBoxLife;
    std::weak_ptr<const char> mTextLife;
    std::list<Message> mMessages;
    bool mScrolling = false;
    float mSpeed = kSpeed;
    float mLastTime = 0.0f;
    float mStartLeft = 0.0f;
    int32_t mState = 4;
    float mStateTime = 0.0f;
    int32_t mNextId = 0;

    ITickerHost* mHost = nullptr;
    std::function<float(const BLWString&)> mMeasure;
    std::function<bool()> mResultShown;
    float mFloatOption = 0.0f;
};
