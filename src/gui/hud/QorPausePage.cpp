/*
 * Shows the pause layout over the whole virtual screen and keeps the chat box and the music in
 * step with it: Show lends the box out and pauses the music, Hide takes the box back and resumes
 * the music, and Clear takes the box back before the elements go. Create fills the element
 * pointers that the other methods use, and they accept null for parts the layout lacks. A click on
 * the detector goes to the navigator when there is one, otherwise straight to the game. Menu mode
 * lasts until the next Show, Clear or Create.
 */
#include "gui/hud/QorPausePage.h"

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "ge_baselib/BLConsole.h"
#include "gui/hud/QorNavigator.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"

namespace
{

constexpr const char* kLayout = "base:gui/PausePage.xml";
// The pause text sits this far above the click text.
constexpr float kPauseTextRise = 25.0f;

CQorPausePage* g_pausePage = nullptr;

UIElement* Find(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsElement() : nullptr;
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

bool IsNetworkClient()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && game->IsClient();
}

} // namespace

PausePageChatHooks& GetPausePageChatHooks()
{
    static PausePageChatHooks hooks;
    return hooks;
}

CQorPausePage::CQorPausePage()
{
    g_pausePage = this;
}

CQorPausePage::~CQorPausePage()
{
    // A newer page may have registered itself before this one dies; the test keeps GetInstance
    // pointing at that newer page.
    if (g_pausePage == this)
        g_pausePage = nullptr;
}

CQorPausePage* CQorPausePage::GetInstance()
{
    return g_pausePage;
}

bool CQorPausePage::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?PausePage.xml failed");
        return false;
    }
    const float w = UIRenderState::kVirtualWidth;
    const float h = UIRenderState::kVirtualHeight;
    UIBase* detector = FindById(BLString("btnClickDetector"));
    mClickDetector = detector != nullptr ? detector->AsGeneralButton() : nullptr;
    mPitchBlack = Find(this, "bmpPitchBlack");
    mClick = Find(this, "click");
    mPause = Find(this, "pause");
    for (UIElement* element :
         {Find(this, "PausePage"), static_cast<UIElement*>(mClickDetector), Find(this, "pausebitmap")})
        if (element != nullptr)
            element->SetRect(0.0f, 0.0f, w, h);
    if (mClickDetector != nullptr)
        mClickDetector->SetLockExempt(true);
    SetVisible(mPitchBlack, false);
    for (UIElement* text : {mClick, mPause})
    {
        if (text == nullptr)
            continue;
        // With h at 600 and a text 40 high, the click text lands at y = 280 and the pause text at
        // 255.
        const float rise = text == mPause ? kPauseTextRise : 0.0f;
        // placed, not offset: the layout's own place would add to an offset
        text->SetSize(w, text->GetHeight());
        text->SetPos(0.0f, (h - text->GetHeight()) * 0.5f - rise);
    }
    mMenuMode = false;
    return true;
}

void CQorPausePage::Show()
{
    UIModalDialog::Show();
    mMenuMode = false;
    SetVisible(mClick, !IsNetworkClient());
    SetVisible(mPause, true);
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->FlushPendingOrders(true);
    // The hook receives null when the layout has no chatBox element.
    if (GetPausePageChatHooks().lendChatBox)
        GetPausePageChatHooks().lendChatBox(Find(this, "chatBox"));
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PauseAll();
}

void CQorPausePage::Hide()
{
    // the in-game set hides the page once when it makes it: nothing was
    // lent or paused then
    const bool wasShown = !IsSleeping();
    if (wasShown && GetPausePageChatHooks().takeChatBoxBack)
        GetPausePageChatHooks().takeChatBoxBack();
    UIModalDialog::Hide();
    if (!wasShown)
        return;
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->ResumeAll();
}

void CQorPausePage::SetMenuMode()
{
    mMenuMode = true;
    SetVisible(mClick, false);
    SetVisible(mPause, false);
}

int32_t CQorPausePage::Draw(const UIRenderState& parentState, int32_t order)
{
    // Hidden again before each draw, so a Show from elsewhere does not bring it into the picture.
    SetVisible(mPitchBlack, false);
    return UIModalDialog::Draw(parentState, order);
}

// Unlike Hide, this calls the take-back hook even when the page was not showing, so the hook must
// bear a call with nothing lent.
void CQorPausePage::Clear()
{
    // lent chat lines go home before the page's elements are destroyed
    if (GetPausePageChatHooks().takeChatBoxBack)
        GetPausePageChatHooks().takeChatBoxBack();
    UIModalDialog::Clear();
    mClickDetector = nullptr;
    mPitchBlack = nullptr;
    mClick = nullptr;
    mPause = nullptr;
    mMenuMode = false;
}

bool CQorPausePage::OnEvent(const UIEvent& event)
{
    // The source is tested for null first: without that, an event with no source would match a
    // detector the layout lacks.
    if (event.GetType() == kUIEventPress && event.GetSource() != nullptr &&
        event.GetSource() == mClickDetector && !mMenuMode)
    {
        // a client's game goes on when the host resumes it
        if (!IsNetworkClient())
        {
            if (CQorNavigator* navigator = CQorNavigator::GetInstance())
                navigator->ClosePauseMenu();
            else if (QOR::Game* game = QOR::Game::GetInstance())
            {
                game->Resume();
                Hide();
            }
        }
        return true;
    }
    return UIModalDialog::OnEvent(event);
}
