#pragma once
// The full-screen pages of the front end that the frame loop asks about:
// the main menu and the full-screen video dialog (the loading page is
// CQorLoadingPage itself). While
// one of them shows, the game controller's update and the world tick wait
// and the 3D world is hidden. A page knows whether it shows.

// The shown state that each page keeps.
class FrontPageState
{
public:
    void Show() { mActive = true; }
    void Hide() { mActive = false; }
    bool IsActive() const { return mActive; }

private:
    bool mActive = false;
};

class MainMenuPage : public FrontPageState
{
};

class VideoDialog : public FrontPageState
{
};
