#pragma once
// The full-screen pages of the front end that the frame loop asks about:
// the main menu, the loading page and the full-screen video dialog. While
// one of them shows, the game controller's update and the world tick wait
// and the 3D world is hidden. Only their shown state exists so far.

class MainMenuPage
{
public:
    void Show() { mActive = true; }
    void Hide() { mActive = false; }
    bool IsActive() const { return mActive; }

private:
    bool mActive = false;
};

class LoadingPage
{
public:
    void Show() { mActive = true; }
    void Hide() { mActive = false; }
    bool IsActive() const { return mActive; }

private:
    bool mActive = false;
};

class VideoDialog
{
public:
    void Show() { mShowing = true; }
    void Hide() { mShowing = false; }
    bool IsShowing() const { return mShowing; }

private:
    bool mShowing = false;
};
