#pragma once
// The full-screen pages of the front end that the frame loop asks about:
// the main menu, the loading page and the full-screen video dialog. While
// one of them shows, the game controller's update and the world tick wait
// and the 3D world is hidden. Only their shown state exists so far.

// What each of them has so far: whether it shows.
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

class LoadingPage : public FrontPageState
{
};

class VideoDialog : public FrontPageState
{
};
