#pragma once
// The full-screen page shown while the program downloads an update of
// itself: a text and a bar that fills with the download's progress. While
// it is open the mouse cursor is held in place and hidden. The download
// runs inside the frame loop, so every visible change of the bar renders a
// frame at once.

#include "gui/front/QorPage.h"

class UIStaticBitmap;
class UIStaticText;

class CQorDownload : public CQorPage
{
public:
    static constexpr const char* kLayout = "base:gui/loading/download.xml";

    CQorDownload() = default;
    ~CQorDownload() override;

    // UIBase
    void Clear() override;
    const char* GetClassName() const override { return "CQorDownload"; }
    // UIElement: Show empties the bar and holds and hides the cursor;
    // Detach lets the cursor go and shows it.
    void Show() override;
    void Detach() override;
    // UIPage
    bool Create() override;
    // CQorPage: opens the page, then holds and hides the cursor.
    void ShowInstantly() override;

    // The localised text of the id.
    void SetBriefingText(const char* textId);
    // Progress 0 to 1; changes under 0.01 are not drawn (1 always is).
    void SetProgress(float progress, bool noRender);
    void ShowCursor();
    void HideCursor();

    bool IsCreated() const { return mCreated; }
    float GetShownProgress() const { return mShownProgress; }
    float GetBarFullWidth() const { return mBarFullWidth; }
    UIStaticBitmap* GetBar() const { return mBar; }
    UIStaticText* GetBriefing() const { return mBriefing; }

private:
    bool mCreated = false;
    UIStaticText* mBriefing = nullptr;
    UIStaticBitmap* mBar = nullptr;
    float mBarFullWidth = 0.0f;
    float mShownProgress = -1.0f;
    UIElement* mBackground = nullptr;
};
